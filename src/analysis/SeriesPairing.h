#pragma once

#include "data/FloatArray.h"
#include "format/LoggerKind.h"

#include <cstdint>
#include <span>

class CDataSet;

// Time values of a series, and the pairing of a series with the data series that the graph uses as
// its X axis. The out arrays belong to the caller and are emptied first. UI thread only.

// out = each sample number of x times the sample interval of g1's time base, in seconds; a sample
// number that is not a sample (MissingValue) gives MissingValue.
void MakeTimeValues(const CDataSet& g1, LoggerKind kind, std::span<const float> x, FloatArray& out);

// Pairs each sample i with the X-axis value at its sample number k = x[i] (truncated): outX gets that
// X-axis value, outY values[i] and outIndex k. Stops at the first sample whose sample number is no
// index of the X-axis values; a pair whose X-axis value is missing is left out, since it has no place
// on the X axis. The pairs are sorted by X-axis value, pairs of equal value in their order. Returns
// the number of pairs.
std::int32_t BuildXYPairsByIndex(std::span<const float> values, std::span<const float> x,
                                 std::span<const float> xAxisValues, FloatArray& outIndex, FloatArray& outX,
                                 FloatArray& outY);

// Sorts both arrays by x ascending, elements with equal x in their order; y must be at least as long
// as x (elements past x's length stay). A NaN counts as larger than any number.
void SortByX(FloatArray& x, FloatArray& y);

// Keeps the samples of two series that share a sample number: x1 and x2 must each be ascending.
// outX gets the shared sample numbers, outValues2 and outValues1 the two series' values there; a pair
// whose X-axis value (values2) or sample number is missing is left out. The three are then sorted by
// outValues2 ascending, equal values in their order. Returns the number of pairs. One merge over both
// series.
std::int32_t IntersectSeriesOnX(std::span<const float> values1, std::span<const float> x1,
                                std::span<const float> values2, std::span<const float> x2, FloatArray& outX,
                                FloatArray& outValues2, FloatArray& outValues1);
