#pragma once

#include "format/LoggerKind.h"
#include "platform/PlatformHelpers.h"

// The kind of logger the handheld model flags give: the built-in logger on the handheld, else the
// external one.
[[nodiscard]] constexpr LoggerKind LoggerKindOf(const HandheldModelFlags& model) {
    return model.onHandheld ? LoggerKind::BuiltIn : LoggerKind::External;
}
