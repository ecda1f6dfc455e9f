#pragma once

#include "data/DataSeries.h"
#include "format/MissingValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <span>
#include <sstream>
#include <vector>

// The analyses' one comparison of computed arrays with expected values: each value lies within
// tolerance × max(1, |expected|) of the expected one, and a MissingValue stands exactly where a
// MissingValue is expected (a gap is never "near" a number).
inline testing::AssertionResult NearValues(std::span<const float> actual, const std::vector<double>& expected,
                                           double tolerance) {
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure() << "has " << actual.size() << " values, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const bool gapWanted = expected[i] == static_cast<double>(MissingValue);
        const bool gapFound = actual[i] == MissingValue;
        const bool near = !gapWanted && !gapFound &&
                          std::fabs(static_cast<double>(actual[i]) - expected[i]) <=
                              tolerance * std::fmax(1.0, std::fabs(expected[i]));
        if (gapWanted != gapFound || (!gapWanted && !near)) {
            std::ostringstream text;
            text.precision(9);
            text << "value " << i << " is " << actual[i] << ", expected " << expected[i];
            return testing::AssertionFailure() << text.str();
        }
    }
    return testing::AssertionSuccess();
}

inline std::vector<float> Values(std::span<const float> values) {
    return {values.begin(), values.end()};
}

// An analysis result against the expected points: none (null) when wantX is empty, else a series
// with exactly the X values wantX and Y values NearValues wantY.
inline testing::AssertionResult IsSeries(const CDataSeries* result, const std::vector<float>& wantX,
                                         const std::vector<double>& wantY, double tolerance) {
    if (wantX.empty()) {
        return result == nullptr ? testing::AssertionSuccess() : testing::AssertionFailure() << "made a result";
    }
    if (result == nullptr) {
        return testing::AssertionFailure() << "made no result";
    }
    if (Values(result->XValues()) != wantX) {
        return testing::AssertionFailure() << "has other X values";
    }
    return NearValues(result->YValues(), wantY, tolerance);
}
