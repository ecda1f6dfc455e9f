#pragma once

#include "data/FloatArray.h"
#include "format/LoggerKind.h"

#include <cstdint>
#include <optional>
#include <string>

class CDataSet;

// The statistics of one data series over an inclusive index range, as two texts for the
// statistics dialog. Nothing is stored. UI thread only.

// qsort-style order of two floats: -1, 0 or 1.
[[nodiscard]] int CompareFloatsAscending(float a, float b);

// The area under the series over the range.
// - Without X values: the right-endpoint rectangles Σ Y[i] × dt for i = from + 1 .. to, dt the
//   sample interval of the series' rate code; the range stays as it is.
// - With X values (the Y values of the graph's X-axis series): the series is paired with them by
//   sample number (BuildXYPairsByIndex) and yOut receives the pairs' Y values, ordered by X. For the
//   whole series the range becomes every pair; else from and to become the first pairs whose X
//   equals the X-axis value of sample from and of sample to (taken in ascending order). The area is
//   Σ (x[k] - x[k-1]) × y[k] over those positions.
// Samples without a value add nothing. Summed in double. nullopt when an end of the range has no
// pair, or the series has no arrays.
[[nodiscard]] std::optional<double> ComputeRangeArea(const CDataSet& series, std::int32_t& from, std::int32_t& to,
                                                     const FloatArray* xValues, LoggerKind kind, FloatArray& yOut);

// Fills first with "Average = ..\rMedian = ..\rMode = ..\rStDev = ..\rMin = ..\rMax = .." and
// second with "Sum = ..\rArea = ..\rRate = <rate name>\rSamples = <n>", every number with at most 2
// decimals and shown in the series' display unit (the area in its square). The range -1, -1 is the
// whole series. Samples without a value are left out of everything and of the count; with none left
// the statistics read "N/A". The median of an even count is the mean of the two middle values; the
// mode is the smallest of the most frequent values; the standard deviation divides by n.
// Returns false, with both texts untouched, when there is no series, it holds no value, or (with X
// values) an end of the range has no pair.
bool ComputeRangeStatistics(const CDataSet* series, std::int32_t from, std::int32_t to, const FloatArray* xValues,
                            LoggerKind kind, std::string& first, std::string& second);
