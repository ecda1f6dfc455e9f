#pragma once

#include "format/LoggerKind.h"
#include "settings/ExperimentSetup.h"

#include <array>
#include <cstdint>

// What a queued logger request asks for. The code decides which frame is sent (see the senders of
// CLoggerLink); codes 0, 9 and 11 are not used.
enum class RequestCode : std::uint8_t {
    None = 0,
    Run = 1,
    Request2 = 2,
    Setup = 3,
    Download = 4,
    Stop = 5,
    ClearMemory = 6,
    GetExperimentCount = 7,
    SelectiveDownload = 8,
    UserSensor = 10,
    SetAutoDetect = 12,
    GetTimingParameters = 13,
    SetTimingParameters = 14,
    TimingRun = 15,
    GetLiveValues = 16,
    GetAveraging = 17,
    SetAveraging = 18,
    ManualSample = 19,
    SetBuiltInAutoDetect = 20,
    // Left as the current code when the queue runs empty after a stop request.
    StopFinished = 99,
};

// One queued logger operation, copied by value into the queue and into the link's current request.
// Each field is used only by the codes named beside it; the others stay zero.
struct LoggerRequest {
    RequestCode code = RequestCode::None;
    std::uint8_t usedInputs = 0;           // Setup: non-zero sensor numbers among the first inputCount
    std::int16_t inputCount = 0;           // Setup: 0 to 8
    std::array<std::uint8_t, 8> sensors{}; // Setup: sensor number per input, 0 = none
    std::uint16_t rateCode = 0;            // Setup
    std::int16_t samplesIndex = 0;         // Setup: index into the sample-count table
    // Setup: the count of samplesIndex. Wider than the 16 bits the built-in frame carries, because the
    // table goes up to 104000.
    std::int32_t sampleCount = 0;
    std::int16_t triggerType = 0;               // Setup
    std::int32_t triggerLevel = 0;              // Setup
    std::int16_t triggerSource = 0;             // Setup: input index 0 to 7
    std::int32_t powerSaving = 0;               // Setup
    std::uint8_t experimentNumber = 0;          // SelectiveDownload: counted from 1
    std::uint8_t userSensorIndex = 0;           // UserSensor: counted from 0
    std::uint8_t autoDetectArgument = 0;        // SetAutoDetect: 0x80 off, 0x81 on
    std::int32_t autoDetectFlag = 0;            // Setup, SetBuiltInAutoDetect
    std::array<std::uint8_t, 4> timingParams{}; // SetTimingParameters

    friend bool operator==(const LoggerRequest&, const LoggerRequest&) = default;
};

// A request of a code that takes no arguments.
[[nodiscard]] LoggerRequest MakeRequest(RequestCode code);

// The set-up request from a set-up record: the first inputCount sensor numbers (at most 8 are
// kept), the used-input count among them, and the sample count of the samples index's low byte for
// the given logger kind.
[[nodiscard]] LoggerRequest MakeSetupRequest(const ExperimentSetup& setup, LoggerKind kind);

[[nodiscard]] LoggerRequest MakeSelectiveDownloadRequest(std::uint8_t experimentNumber);
[[nodiscard]] LoggerRequest MakeUserSensorRequest(std::uint8_t index);
// The argument byte becomes 0x81 for a non-zero flag, else 0x80.
[[nodiscard]] LoggerRequest MakeSetAutoDetectRequest(std::int32_t flag);
// The first timing parameter is sent as 1 when it was 12, else 0; the other three as they are.
[[nodiscard]] LoggerRequest MakeSetTimingParametersRequest(const std::array<std::uint8_t, 4>& parameters);
// Only the flag's low byte is kept.
[[nodiscard]] LoggerRequest MakeSetBuiltInAutoDetectRequest(std::int32_t flag);
