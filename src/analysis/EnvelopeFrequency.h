#pragma once

#include <cstdint>
#include <string>

class CDataSet;
class CDataSeries;
class IAnalysisHost;

// Extremes of a data series: its envelopes and its cycle-by-cycle frequency. Both read G1's own X
// and Y arrays over the inclusive index range (normalised by ClampIndexRange).
//
// An extreme is found by walking down (for peaks; up for troughs) and then up (down) from the last
// one. Samples without a value are stepped over: the walk compares each sample with the next one
// that holds a value. The end of the range is no extreme, since what follows it is unknown. A
// candidate must lie at least A samples after the last accepted extreme; and, unless it lies within
// three samples of the start (for the envelope: of the last accepted extreme) or of the end of the
// range, it must stand out from its three neighbours on each side.
//
// Null when the host has no computed-data folder, G1 is null, or fewer than 2 points result.

// Joins the accepted peaks (upper) or troughs (lower) with straight lines: a point at every sample
// from the first accepted extreme to the last, each the one before plus the segment's slope in
// float arithmetic. The result keeps G1's unit prefix.
CDataSeries* CalcFnEnvelope(IAnalysisHost& host, const CDataSet* g1, double a, std::int32_t from, std::int32_t to,
                            bool upper, const std::string& name, const std::string& unit);

// At each accepted peak after the first, 1 / (X distance to the peak before × sample interval):
// the frequency of the cycle that ends there, in cycles per second for sample-number X. A is the
// least number of samples in one cycle. Peaks at zero X distance give no point. The result's display
// range starts at 0.
CDataSeries* CalcFnFrequency(IAnalysisHost& host, const CDataSet* g1, double a, std::int32_t from, std::int32_t to,
                             const std::string& name, const std::string& unit);
