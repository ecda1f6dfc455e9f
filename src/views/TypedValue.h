#pragma once

#include <string>
#include <string_view>

// A value typed into a table cell, read the same way in every locale: an optional sign, digits with
// '.' as the decimal point and an optional exponent ("12.5", "-3E-2", "+4"), with blanks allowed
// around it. An empty (or all-blank) text means "no value". Anything else is refused, with the
// message to show: a decimal comma, trailing letters, "nan" and "inf", a value outside the range
// of the 32-bit floats that data series hold, and the number that data series use to mark a
// missing value.
struct TypedValue {
    enum class Kind {
        Number,  // value holds the number
        Empty,   // no value: the cell is cleared
        Refused, // message says why
    };
    // Why a text was refused, for a caller that words its own message.
    enum class Reason {
        None,
        NotANumber,
        OutOfRange,
        MissingMarker,
    };
    Kind kind = Kind::Empty;
    double value = 0.0;
    std::string message;
    Reason reason = Reason::None;
};

[[nodiscard]] TypedValue ParseTypedValue(std::string_view text);
