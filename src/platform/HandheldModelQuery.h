#pragma once

#include <optional>
#include <string_view>

// The handheld's model query. The model number comes from QUARLINT_HANDHELD_MODEL; an unset or
// unreadable value is a failed query (std::nullopt).
[[nodiscard]] std::optional<long> QueryHandheldModel();

// Parses the text of the variable: a whole decimal number, nothing else.
[[nodiscard]] std::optional<long> ParseHandheldModel(std::string_view text);

// What the model answer says about the machine: whether the program runs on the handheld with its
// built-in logger, and whether that handheld is model 3. A default-made value reads on-handheld and
// not model 3, as the flags of the logger link read before it detects the model.
struct HandheldModelFlags {
    bool onHandheld = true;
    bool model3 = false;

    friend bool operator==(const HandheldModelFlags&, const HandheldModelFlags&) = default;
};
// The desktop with an external logger: the answer 15, and every failed query.
inline constexpr HandheldModelFlags kDesktopModelFlags{false, false};

// The flags that a model answer gives; std::nullopt is a failed query.
[[nodiscard]] HandheldModelFlags ModelFlagsFromAnswer(std::optional<long> model);

// Asks the model query and gives its flags. main asks once and hands the flags to the parts that
// depend on the machine.
[[nodiscard]] HandheldModelFlags QueryHandheldModelFlags();
