#pragma once

#include "logger/LoggerRequest.h"
#include "logger/StatusInfo.h"

#include <cstdint>

// Whether the status that echoed a set-up shows the set-up applied: the current request is a
// set-up, and the logger reports its rate code, its sample count (as far as a status can carry one:
// counts above 50000 read as 50000), its trigger type, level and source, and, for every input on
// which it reports a sensor, the set-up's sensor number on that input.
[[nodiscard]] bool SetupEchoConfirms(const LoggerRequest& current, const StatusInfo& status);
