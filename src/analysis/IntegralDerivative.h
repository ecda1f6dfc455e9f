#pragma once

#include "analysis/FunctionInput.h"

#include <span>

class CDataSet;
class CDataSeries;
class IAnalysisHost;

// The running integral, the central-difference derivative and the offset from the first sample.
//
// Two modes for the integral and the derivative. Time mode (xAxis null): in.x holds G1's sample
// numbers, and steps are sample-number differences times the sample interval of G1's time base.
// Paired mode (xAxis the graph's X-axis series): in.x holds the X-axis value of each pair,
// sampleNumbers the pair's sample number (at least as long as the range), and steps are differences
// of the X-axis values; the time flag belongs to time mode only.
//
// A sample without a value gives a gap in the result. Null when the host has no computed-data
// folder, G1 is null, an array is shorter than the range, or fewer than 2 points hold a value.

// Right-endpoint rectangles: the first point is A, each later one adds value × step × B (in paired
// mode the step and its product with the value in single precision). The sum runs in double and
// each point stores it as a float, so a long run keeps its digits. A gap adds nothing. An empty
// name becomes "Integral(<G1>)" and the unit "<G1 unit>*s" (or "*<X-axis unit>"); a name given
// keeps both. Unit prefix: none under the time flag, else G1's.
CDataSeries* CalcFnIntegral(IAnalysisHost& host, const FunctionInput& in, const CDataSet* xAxis,
                            std::span<const float> sampleNumbers, double a, double b);

// (value[i+1] - value[i-1]) / step, the difference in single precision; the first and last sample
// of the range and a zero step give no point. An empty name becomes "d(<G1>) / dt" with the unit
// "<G1 unit>/s", or in paired mode "d(<G1>) / d(<X-axis>)" with "<G1 unit>/<X-axis unit>".
CDataSeries* CalcFnDerivative(IAnalysisHost& host, const FunctionInput& in, const CDataSet* xAxis,
                              std::span<const float> sampleNumbers);

// value[i] minus the first value of the range that holds one, so the result starts at 0. The time
// flag is not taken; the result keeps G1's unit prefix.
CDataSeries* CalcFnDeltaY(IAnalysisHost& host, const FunctionInput& in);
