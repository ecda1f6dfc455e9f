#pragma once

#include <optional>
#include <string_view>

// The handheld's model query. The model number comes from QUARLINT_HANDHELD_MODEL; an unset or
// unreadable value is a failed query (std::nullopt).
[[nodiscard]] std::optional<long> QueryHandheldModel();

// Parses the text of the variable: a whole decimal number, nothing else.
[[nodiscard]] std::optional<long> ParseHandheldModel(std::string_view text);
