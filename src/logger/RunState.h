#pragma once

#include "format/SamplingRates.h"
#include "logger/StatusInfo.h"

#include <array>
#include <cstdint>

// The current run and the current transfer as the link keeps them: written by the parser, the
// request sending and the run and download handling, read by the conversions and the document's
// accessors of the link. UI thread only.
struct RunState {
    static constexpr int kMaxPlots = 50;

    // The run.
    std::int32_t m_fastRun = 0;                // the data stream is a flagged fast run of a model-9 logger
    std::int32_t m_arraysFresh = 1;            // no run has made its arrays yet
    std::int32_t m_frameCounter = 0;           // -1 before a timing run's first result
    std::int32_t m_sampleCounter = 0;          // samples appended in the current run
    std::int32_t m_builtInExperimentIndex = 0; // the built-in logger's experiment counter, 0-based
    std::int16_t m_runPlotCount = 0;
    RateDescriptor m_rate{};                                    // the sample interval of the current run
    std::array<double, StatusInfo::kInputs> m_zeroOffsets{};    // per channel, in final units
    std::array<double, StatusInfo::kInputs> m_decodedSamples{}; // the built-in logger's last sample
    // The selected (channel, quantity) pairs of the run's plots.
    std::int16_t m_plotCount = 0;
    std::array<std::int16_t, kMaxPlots> m_plotChannel{};
    std::array<std::int16_t, kMaxPlots> m_plotQuantity{};

    // The transfer.
    std::int32_t m_busy = 0;           // a transfer runs; the request queue waits
    std::int32_t m_runPending = 0;     // a run request was sent and waits for the logger
    std::int32_t m_stopSent = 0;       // a stop frame went out
    std::int32_t m_downloading = 0;    // a download runs
    std::int32_t m_selectiveArmed = 0; // the logger's experiment count came: a selective download may follow
};
