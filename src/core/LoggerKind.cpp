/*
 * Picks the built-in logger on a handheld and the external one elsewhere.
 */
#include "core/LoggerKind.h"

#include "core/PlatformHelpers.h"

LoggerKind CurrentLoggerKind() {
    return IsOnHandheld() ? LoggerKind::BuiltIn : LoggerKind::External;
}
