/*
 * Queries the platform anew on each call; no result is kept here.
 */
#include "format/LoggerKind.h"

#include "platform/PlatformHelpers.h"

LoggerKind CurrentLoggerKind() {
    return IsOnHandheld() ? LoggerKind::BuiltIn : LoggerKind::External;
}
