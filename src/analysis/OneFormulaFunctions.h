#pragma once

#include "analysis/FunctionInput.h"

class CDataSeries;
class IAnalysisHost;

// The computed functions that apply one formula to each sample v of the value array (or, with the
// time flag, to the sample's time in seconds). Each returns a new data series in the host's
// computed-data folder, with a point (X[i], f(v)) for each sample of the range, or null.
//
// Evaluated in double from the float sample and the double coefficients, stored as float; angles
// in radians. A sample that holds no value (MissingValue) gives a gap (a MissingValue point), and so
// does a result that is not finite as a float.
//
// Domain rules of the functions that have one: a sample whose argument is outside the domain gives
// no point. Undefined samples before the first point and after the last are skipped; one between
// two points makes the computation return null (the logarithm ln alone may skip one run of them
// after its first point). Gaps count neither way.
//
// Null also when the host has no computed-data folder, G1 is null, the X array is shorter than the
// range, or fewer than 2 points hold a value. The result takes G1's unit prefix, or none when the
// time flag is set (the four functions without a time flag always take G1's).

CDataSeries* CalcFnAbsolute(IAnalysisHost& host, const FunctionInput& in, double a, double b); // A|vB|
CDataSeries* CalcFnArccosine(IAnalysisHost& host, const FunctionInput& in, double a, double b); // A acos(vB)
CDataSeries* CalcFnArcsine(IAnalysisHost& host, const FunctionInput& in, double a, double b);   // A asin(vB)
CDataSeries* CalcFnCosine(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c);
CDataSeries* CalcFnExp(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c); // A e^(vB) + C
CDataSeries* CalcFnKineticEnergy(IAnalysisHost& host, const FunctionInput& in, double a);        // v²A/2
CDataSeries* CalcFnLinear(IAnalysisHost& host, const FunctionInput& in, double a, double b);     // vA + B
CDataSeries* CalcFnLn(IAnalysisHost& host, const FunctionInput& in, double a, double b);         // A ln(vB)
CDataSeries* CalcFnLog10(IAnalysisHost& host, const FunctionInput& in, double a, double b);      // A log10(vB)
CDataSeries* CalcFnQuadratic(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c);
CDataSeries* CalcFnReciprocal(IAnalysisHost& host, const FunctionInput& in, double a, double b,
                              double c); // A / (v + B) + C
CDataSeries* CalcFnSine(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c);
CDataSeries* CalcFnSquare(IAnalysisHost& host, const FunctionInput& in, double a, double b); // A (vB)²
CDataSeries* CalcFnSquareRoot(IAnalysisHost& host, const FunctionInput& in, double a, double b,
                              double c); // A sqrt(vB + C)
// A tan(vB + C); an argument whose sine is exactly 1 or -1 is a pole and undefined.
CDataSeries* CalcFnTan(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c);
