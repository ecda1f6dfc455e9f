/*
 * Builds the request values that the link queues. Each maker starts from MakeRequest, which leaves
 * all fields but the code at their defaults, and then fills in those its code uses. Arguments are
 * converted here, so the queue holds finished values and no reference to the caller's data.
 */
#include "logger/LoggerRequest.h"

#include "format/SamplingRates.h"

#include <algorithm>

LoggerRequest MakeRequest(RequestCode code) {
    LoggerRequest r;
    r.code = code;
    return r;
}

LoggerRequest MakeSetupRequest(const ExperimentSetup& a, LoggerKind kind) {
    LoggerRequest r = MakeRequest(RequestCode::Setup);
    r.inputCount = a.inputCount;
    // Limits the copy to the array: a count of 10 keeps 8 sensors, and a negative one keeps none.
    const auto kept =
        static_cast<std::size_t>(std::clamp<int>(a.inputCount, 0, static_cast<int>(r.sensors.size())));
    std::copy_n(a.sensorNumbers.begin(), kept, r.sensors.begin());
    // Counts only within the kept inputs: sensors 5, 0, 7 with an input count of 3 give 2 used
    // inputs.
    r.usedInputs = static_cast<std::uint8_t>(std::count_if(r.sensors.begin(),
                                                           r.sensors.begin() + static_cast<long>(kept),
                                                           [](std::uint8_t s) { return s != 0; }));
    r.rateCode = static_cast<std::uint16_t>(a.rateCode);
    r.samplesIndex = a.samplesIndex;
    r.sampleCount = SampleCountByIndex(static_cast<std::uint8_t>(a.samplesIndex), kind);
    r.triggerType = a.triggerType;
    r.triggerLevel = a.triggerLevel;
    r.triggerSource = a.triggerSource;
    r.powerSaving = a.powerSaving;
    r.autoDetectFlag = a.autoDetect;
    return r;
}

LoggerRequest MakeSelectiveDownloadRequest(std::uint8_t experimentNumber) {
    LoggerRequest r = MakeRequest(RequestCode::SelectiveDownload);
    r.experimentNumber = experimentNumber;
    return r;
}

LoggerRequest MakeUserSensorRequest(std::uint8_t index) {
    LoggerRequest r = MakeRequest(RequestCode::UserSensor);
    r.userSensorIndex = index;
    return r;
}

LoggerRequest MakeSetAutoDetectRequest(std::int32_t flag) {
    LoggerRequest r = MakeRequest(RequestCode::SetAutoDetect);
    r.autoDetectArgument = flag != 0 ? 0x81 : 0x80;
    return r;
}

LoggerRequest MakeSetTimingParametersRequest(const std::array<std::uint8_t, 4>& parameters) {
    LoggerRequest r = MakeRequest(RequestCode::SetTimingParameters);
    // A first parameter of 12 becomes 1, while 11 becomes 0.
    r.timingParams = {static_cast<std::uint8_t>(parameters[0] == 12 ? 1 : 0), parameters[1], parameters[2],
                      parameters[3]};
    return r;
}

LoggerRequest MakeSetBuiltInAutoDetectRequest(std::int32_t flag) {
    LoggerRequest r = MakeRequest(RequestCode::SetBuiltInAutoDetect);
    r.autoDetectFlag = flag & 0xFF;
    return r;
}
