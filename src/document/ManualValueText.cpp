/*
 * Maps the outcome of ParseTypedValue to a number or to the message for the user, first by kind
 * and then, for refused text, by reason.
 */
#include "document/ManualValueText.h"

#include "views/TypedValue.h"

#include <string>

Result<double> ParseManualValue(std::string_view text) {
    const TypedValue typed = ParseTypedValue(text);
    switch (typed.kind) {
    case TypedValue::Kind::Number:
        return typed.value;
    case TypedValue::Kind::Empty:
        return Fail("Type the X value of this sample, or choose \"Skip Value\".");
    // A refused text has no result yet; its reason picks the message in the next switch.
    case TypedValue::Kind::Refused:
        break;
    }
    switch (typed.reason) {
    case TypedValue::Reason::OutOfRange:
        return Fail("This value is too large to be stored.\nType a number between -3.4E+38 and 3.4E+38.");
    case TypedValue::Reason::MissingMarker:
        return Fail("-9999999 marks a missing value and cannot be typed.\nChoose \"Skip Value\" for a sample "
                    "without an X value.");
    case TypedValue::Reason::NotANumber:
    // A refusal that gives no reason still ends in an error, with the general message.
    case TypedValue::Reason::None:
        break;
    }
    return Fail("This is not a number.\nType a number such as 12.5 or -3E-2, with a point before the decimals.");
}
