#pragma once

#include <array>
#include <cstdint>

// The logger set-up record: what the Setup sheet hands to the document and what the settings keep
// of the set-up last sent to the built-in logger. Copied by value. In the settings file it takes 28
// bytes, the fields in this order.
struct ExperimentSetup {
    std::int16_t inputCount = 0;                 // always 8 when the document fills it
    std::array<std::uint8_t, 8> sensorNumbers{}; // per input, 0 for none
    std::int16_t rateCode = 0;                   // see GetRateDescriptor
    std::int16_t samplesIndex = 0;               // into the sample-count table; 16 continuous
    std::int16_t triggerType = 0;                // 0 none, 1 above, 2 below, 3 event, 4 control level
    std::int16_t triggerLevel = 0;               // level step
    std::int16_t triggerSource = 0;              // input that triggers
    std::int32_t powerSaving = 0;
    std::int32_t autoDetect = 0;

    friend bool operator==(const ExperimentSetup&, const ExperimentSetup&) = default;
};
