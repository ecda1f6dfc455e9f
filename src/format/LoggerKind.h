#pragma once

#include "platform/HandheldModelQuery.h"

// The two kinds of data logger the program serves. They differ in dialect, baud rate, highest
// sample rates and the samples value that means continuous recording.
enum class LoggerKind {
    External, // an external logger on a serial port
    BuiltIn,  // the logger built into the handheld
};

// The kind that the machine's model flags give: BuiltIn on the handheld, External otherwise.
[[nodiscard]] constexpr LoggerKind LoggerKindOf(const HandheldModelFlags& model) {
    return model.onHandheld ? LoggerKind::BuiltIn : LoggerKind::External;
}
