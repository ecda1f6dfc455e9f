/*
 * Reports each suspend lock call as unavailable through one helper, which logs the service
 * function's name and supplies the false that the caller returns.
 */
#include "platform/SuspendLock.h"

#include "platform/DebugOutput.h"

namespace {

bool NotImplemented(const char* function) {
    DebugPrintf("%s() is not implemented.\n\r", function);
    return false;
}

} // namespace

bool CNoSuspendLock::Lock() {
    return NotImplemented("SystemSuspendLock");
}

bool CNoSuspendLock::Unlock() {
    return NotImplemented("SystemSuspendUnlock");
}

bool CNoSuspendLock::Cancel() {
    return NotImplemented("SystemSuspendCancel");
}
