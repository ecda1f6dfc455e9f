#pragma once

#include "platform/Result.h"

#include <string_view>

// The X value typed for a manual sample, read the same way in every locale: the whole text, blanks
// around it aside, must be one number with '.' as the decimal point ("12.5", "-3E-2", "+4") that a
// data series can hold. An empty text, a decimal comma, trailing letters or a unit, "nan", "inf",
// a value beyond the 32-bit float range and the missing-value mark are refused, with the message
// to show; the dialog then stays open and nothing is stored.
[[nodiscard]] Result<double> ParseManualValue(std::string_view text);
