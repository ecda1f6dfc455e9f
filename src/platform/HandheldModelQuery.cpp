/*
 * Turns an environment variable into machine flags by reading, parsing and mapping it; a failure
 * in the first two steps travels on as std::nullopt.
 */
#include "platform/HandheldModelQuery.h"

#include <charconv>
#include <cstdlib>

std::optional<long> ParseHandheldModel(std::string_view text) {
    long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Text after the number fails the parse, so "3x" is no model.
    if (error != std::errc() || end != last || first == last) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> QueryHandheldModel() {
    const char* text = std::getenv("QUARLINT_HANDHELD_MODEL");
    if (text == nullptr) {
        return std::nullopt;
    }
    return ParseHandheldModel(text);
}

HandheldModelFlags ModelFlagsFromAnswer(std::optional<long> model) {
    if (!model || *model == 15) {
        return kDesktopModelFlags;
    }
    // Any other number means a handheld: 3 gives {true, true}, 7 gives {true, false}.
    return {true, *model == 3};
}

HandheldModelFlags QueryHandheldModelFlags() {
    return ModelFlagsFromAnswer(QueryHandheldModel());
}
