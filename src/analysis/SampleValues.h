#pragma once

#include "data/DataSet.h"
#include "format/LoggerKind.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"

#include <cmath>
#include <limits>

// How the analyses read and store sample values.
//
// A stored value is a sample when it is finite and not MissingValue; MissingValue (a gap in the
// recording) and anything non-finite carry no value and never enter a sum, a difference or a fit.
// A computed value is stored as the nearest float when that is finite, else as MissingValue: no
// infinity or NaN is ever stored as data.

[[nodiscard]] inline bool IsSample(float value) {
    return value != MissingValue && std::isfinite(value);
}

[[nodiscard]] inline float ToStoredValue(double value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return MissingValue;
    }
    return static_cast<float>(value);
}

// The seconds between two samples of the series' time base.
[[nodiscard]] inline double SampleInterval(const CDataSet& series, LoggerKind kind) {
    return GetRateDescriptor(series.m_rateCode, series.m_inputCount, kind).interval;
}
