/*
 * Computes a new series from two others at the X values they share. The walk in CombineOnX matches
 * samples, records gaps and passes each pair of values to a callback, which appends points to a
 * DerivedPoints object that finally makes the series. Add, subtract and multiply go through
 * CombineEverywhere, which appends a point for each such pair and then sets the display range.
 * Divide brings its own callback, which can abandon the whole result. The walk never steps back,
 * so it depends on both X arrays being ascending.
 */
#include "analysis/TwoInputFunctions.h"

#include "analysis/AnalysisHost.h"
#include "analysis/DerivedDataSet.h"
#include "analysis/SampleValues.h"
#include "analysis/SeriesPairing.h"
#include "data/DataSeries.h"

#include <algorithm>
#include <span>

namespace {

// The values of one input: its own, or its time values under the time flag.
class InputValues {
public:
    // Holds views, not copies, so the data set must outlive this object.
    InputValues(const CDataSet& set, bool isTime, LoggerKind kind) : m_x(set.XValues()), m_values(set.YValues()) {
        if (isTime) {
            MakeTimeValues(set, kind, m_x, m_time);
            // m_values now views this object's own buffer. A copy of the object would still point
            // into the original's m_time, so instances stay where they are created.
            m_values = m_time;
        }
    }
    // Cut to the shorter of the two arrays, so an index within X() also fits Value(). With 4 X
    // values and 3 values it has 3 elements.
    [[nodiscard]] std::span<const float> X() const { return m_x.first(Count()); }
    [[nodiscard]] float Value(std::size_t i) const { return m_values[i]; }

private:
    [[nodiscard]] std::size_t Count() const { return std::min(m_x.size(), m_values.size()); }

    std::span<const float> m_x;
    std::span<const float> m_values;
    FloatArray m_time;
};

// Walks G1's samples in [xFrom, xTo] and finds each one's partner in G2 by a merge. For a pair of
// values, pair(v1, v2, x, points) appends the pair's point, or returns false to end the computation
// with none.
template <class Pair>
CDataSeries* CombineOnX(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2, bool g2IsTime,
                        double xFrom, double xTo, const std::string& name, const std::string& unit, Pair pair) {
    // Tested before the inputs are dereferenced just below.
    if (host.GetDerivedFolder() == nullptr || g1 == nullptr || g2 == nullptr) {
        return nullptr;
    }
    const InputValues in1(*g1, g1IsTime, host.GetLoggerKind());
    const InputValues in2(*g2, g2IsTime, host.GetLoggerKind());
    const std::span<const float> x1 = in1.X();
    const std::span<const float> x2 = in2.X();

    DerivedPoints points;
    std::size_t i = 0;
    // The X values ascend, so once one reaches xFrom no later one can lie below it.
    while (i < x1.size() && static_cast<double>(x1[i]) < xFrom) {
        ++i;
    }
    std::size_t j = 0;
    for (; i < x1.size() && static_cast<double>(x1[i]) <= xTo; ++i) {
        // j keeps its place between samples of G1, which makes this one pass over both arrays.
        // With x1 = 1, 3, 5 and x2 = 3, 4, 5, sample 1 finds no partner, 3 matches at j = 0 and 5
        // moves j to 2. Equal X values in G1 meet the same G2 sample.
        while (j < x2.size() && x1[i] > x2[j]) {
            ++j;
        }
        // G2 is used up, so no later and larger X of G1 can find a partner.
        if (j == x2.size()) {
            break;
        }
        if (x1[i] != x2[j]) {
            continue;
        }
        const float v1 = in1.Value(i);
        const float v2 = in2.Value(j);
        if (!IsSample(v1) || !IsSample(v2)) {
            // A matched pair without a value still leaves a gap at its X, whereas an unmatched X
            // leaves nothing.
            points.AppendGap(x1[i]);
        } else if (!pair(static_cast<double>(v1), static_cast<double>(v2), x1[i], points)) {
            // The points gathered so far are dropped with the local object, and the host has not
            // been asked for a series yet.
            return nullptr;
        }
    }
    return points.MakeSeries(host, *g1, name, unit, g1->m_unitPrefix);
}

// The display range of a sum, difference or product: the larger of the scaled maxima and the
// smaller of the scaled minima.
CDataSeries* WithInputRange(CDataSeries* result, const CDataSet& g1, const CDataSet& g2, double a, double b) {
    if (result != nullptr) {
        const double max1 = static_cast<double>(g1.m_rangeMax) * a;
        const double max2 = static_cast<double>(g2.m_rangeMax) * b;
        // Taken from the inputs' display ranges, not from the computed points. Maxima 10 and 4
        // with a = 1 and b = 3 scale to 10 and 12, so 12 is used.
        result->m_rangeMax = static_cast<float>(max1 > max2 ? max1 : max2);
        const double min1 = static_cast<double>(g1.m_rangeMin) * a;
        const double min2 = static_cast<double>(g2.m_rangeMin) * b;
        result->m_rangeMin = static_cast<float>(min1 < min2 ? min1 : min2);
    }
    return result;
}

template <class Formula>
CDataSeries* CombineEverywhere(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2,
                               bool g2IsTime, double a, double b, double xFrom, double xTo, const std::string& name,
                               const std::string& unit, Formula formula) {
    // The formula can be captured by reference because the callback is not used after CombineOnX
    // returns.
    CDataSeries* result = CombineOnX(host, g1, g1IsTime, g2, g2IsTime, xFrom, xTo, name, unit,
                                     [&formula](double v1, double v2, float x, DerivedPoints& points) {
                                         points.Append(x, formula(v1, v2));
                                         return true;
                                     });
    // A result proves that g1 and g2 passed the null check, so they are dereferenced only in that
    // case.
    return result != nullptr ? WithInputRange(result, *g1, *g2, a, b) : nullptr;
}

} // namespace

CDataSeries* CalcFnAdd(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2, bool g2IsTime,
                       double a, double b, double xFrom, double xTo, const std::string& name,
                       const std::string& unit) {
    // The coefficients go two ways: the lambda applies them to the values, and the arguments scale
    // the display range.
    return CombineEverywhere(host, g1, g1IsTime, g2, g2IsTime, a, b, xFrom, xTo, name, unit,
                             [=](double v1, double v2) { return v1 * a + v2 * b; });
}

CDataSeries* CalcFnSubtract(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2,
                            bool g2IsTime, double a, double b, double xFrom, double xTo, const std::string& name,
                            const std::string& unit) {
    return CombineEverywhere(host, g1, g1IsTime, g2, g2IsTime, a, b, xFrom, xTo, name, unit,
                             [=](double v1, double v2) { return v1 * a - v2 * b; });
}

CDataSeries* CalcFnMultiply(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2,
                            bool g2IsTime, double a, double b, double xFrom, double xTo, const std::string& name,
                            const std::string& unit) {
    return CombineEverywhere(host, g1, g1IsTime, g2, g2IsTime, a, b, xFrom, xTo, name, unit,
                             [=](double v1, double v2) { return v1 * v2 * a * b; });
}

CDataSeries* CalcFnDivide(IAnalysisHost& host, const CDataSet* g1, bool g1IsTime, const CDataSet* g2, bool g2IsTime,
                          double a, double b, double xFrom, double xTo, const std::string& name,
                          const std::string& unit) {
    // The count of points with a value when the first zero denominator after a point came.
    std::int32_t marker = 0;
    // marker is captured by reference because it must last from one pair to the next.
    return CombineOnX(host, g1, g1IsTime, g2, g2IsTime, xFrom, xTo, name, unit,
                      [&marker, a, b](double v1, double v2, float x, DerivedPoints& points) {
                          const double denominator = v2 * b;
                          // Tested after the scaling, so b = 0 makes every denominator zero and
                          // leaves no valued point.
                          if (denominator == 0.0) {
                              // Before the first valued point the count is 0, so leading zeros
                              // leave marker unset.
                              if (marker == 0) {
                                  marker = points.ValueCount();
                              }
                              return true;
                          }
                          // Denominators 0, 2, 4, 0 set marker to 2 at the end and keep both
                          // points. With 0, 2, 0, 4 marker is 1 when the 4 arrives, and the result
                          // is dropped.
                          if (marker != 0) {
                              return false;
                          }
                          points.Append(x, v1 * a / denominator);
                          return true;
                      });
}
