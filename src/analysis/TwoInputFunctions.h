#pragma once

#include <string>

class CDataSet;
class CDataSeries;
class IAnalysisHost;

// The computed functions of two data series G1 and G2: a point wherever both have a sample at the
// same X value (sample number) inside the inclusive X range [xFrom, xTo]. Each series' X array must
// be ascending. Under a series' time flag its time values in seconds take the place of its values.
// A holds for G1, B for G2. Evaluated in double, stored as float; the result lies at G1's X values,
// in G1's order, and takes G1's recording fields and unit prefix.
//
// A pair where either sample holds no value gives a gap (a MissingValue point), as does a result
// that is not finite as a float. Null when the host has no computed-data folder, G1 or G2 is null,
// or fewer than 2 points hold a value.
//
// Add, Subtract and Multiply set the result's display range from the inputs' ranges times their
// coefficients: the larger of the two maxima, the smaller of the two minima.

// V1 A + V2 B
CDataSeries* CalcFnAdd(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2, bool g2IsTime,
                       double a, double b, double xFrom, double xTo, const std::string& name,
                       const std::string& unit);
// V1 A - V2 B
CDataSeries* CalcFnSubtract(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2,
                            bool g2IsTime, double a, double b, double xFrom, double xTo, const std::string& name,
                            const std::string& unit);
// V1 V2 A B
CDataSeries* CalcFnMultiply(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2,
                            bool g2IsTime, double a, double b, double xFrom, double xTo, const std::string& name,
                            const std::string& unit);
// (V1 A) / (V2 B). A zero denominator gives no point; zero denominators before the first point and
// after the last are skipped, one between two points makes the result null. The display range is
// the factory's.
CDataSeries* CalcFnDivide(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2, bool g2IsTime,
                          double a, double b, double xFrom, double xTo, const std::string& name,
                          const std::string& unit);
