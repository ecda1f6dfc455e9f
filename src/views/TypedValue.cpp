/*
 * Turns the text of a table cell into a number, an empty value or a refusal with a message.
 * ParseTypedValue trims the text, screens its characters, converts it with std::from_chars and
 * then checks the result, returning at the first test that fails. The range test has to come
 * before the marker test, because the marker test narrows to float and that is only defined for
 * values a float can span.
 */
#include "views/TypedValue.h"

#include "format/MissingValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <system_error>

namespace {

// The result points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

TypedValue Refused(TypedValue::Reason reason, std::string message) {
    return TypedValue{TypedValue::Kind::Refused, 0.0, std::move(message), reason};
}

} // namespace

TypedValue ParseTypedValue(std::string_view text) {
    const std::string_view number = Trimmed(text);
    if (number.empty()) {
        return TypedValue{};
    }
    // Appended piece by piece: g++ 12 takes "literal" + string for an overlapping copy (-Wrestrict).
    std::string notANumber(1, '"');
    notANumber.append(number);
    notANumber.append("\" is not a number.\nType a number such as 12.5 or -3E-2, with a point before the "
                      "decimals, or clear the cell for no value.");
    std::string_view digits = number;
    // from_chars takes a leading '-' but not '+'; "+-1" is no number either.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        // Without the '-' test, "+-1" would reach from_chars as "-1" and pass.
        if (digits.empty() || digits.front() == '-') {
            return Refused(TypedValue::Reason::NotANumber, notANumber);
        }
    }
    // Only digits, the point, signs and an exponent: from_chars would also take "inf", "nan" and,
    // after "0x", hexadecimal digits as far as they go.
    for (const char c : digits) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
        if (!allowed) {
            return Refused(TypedValue::Reason::NotANumber, notANumber);
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use: "1.2.3" yields 1.2 with end at the
    // second point, so leftovers mean a refusal.
    if (error == std::errc::invalid_argument || end != digits.data() + digits.size()) {
        return Refused(TypedValue::Reason::NotANumber, notANumber);
    }
    // 1E400 overflows the double and sets the error; 1E39 converts cleanly and is caught by the
    // float limit.
    if (error == std::errc::result_out_of_range ||
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return Refused(TypedValue::Reason::OutOfRange, std::string(number) +
                       " is out of the table's range.\nType a number between -3.4E+38 and 3.4E+38.");
    }
    // Compared as float, the precision that data series hold: -9999999.2 rounds to the marker and
    // is refused too.
    if (static_cast<float>(value) == MissingValue) {
        return Refused(TypedValue::Reason::MissingMarker, "-9999999 marks a missing value and cannot be typed.\nClear the cell for no value.");
    }
    return TypedValue{TypedValue::Kind::Number, value, {}};
}
