#pragma once

#include <cstdint>

// The document's operations on the logger. Each first asks the logger for its status; the answer
// dispatches it (CLoggerOperations::OnLoggerTick). Codes 3, 8, 9 and 11 are not used.
enum LoggerOperation : std::int16_t {
    kOperationRun = 1,
    kOperationSendSetup = 2,
    kOperationDownload = 4,
    kOperationSelectiveDownload = 5,
    kOperationClearMemory = 6,
    kOperationRequest2 = 7,
    kOperationDefineSensors = 10,
    kOperationSetupSheet = 12,
    kOperationWorkbookSetup = 13,
    kOperationTimingParameters = 14,
    kOperationLiveValues = 15,
    kOperationAveraging = 16,
};
