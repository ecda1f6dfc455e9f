/*
 * Turns one series into its running sum, its slope or its offset from a base value. The three
 * calculations share one path: a FunctionFrame checks the input and fixes the index range, a loop
 * over that range adds points and gaps to a DerivedPoints, and the frame's MakeSeries makes the
 * result from them. The frame must be found valid before the arrays or G1 are read. Nothing is
 * kept between calls.
 */
#include "analysis/IntegralDerivative.h"

#include "analysis/DerivedDataSet.h"
#include "analysis/FunctionFrame.h"
#include "analysis/SampleValues.h"
#include "data/DataSet.h"

#include <optional>
#include <string>

namespace {

struct Naming {
    std::string name;
    std::string unit;
};

// In paired mode the sample numbers must cover the range too.
std::optional<std::span<const float>> PairedSampleNumbers(const CDataSet* xAxis,
                                                          std::span<const float> sampleNumbers) {
    // The sample numbers are read in paired mode only, so in time mode the frame gets no further
    // array to check.
    if (xAxis == nullptr) {
        return std::nullopt;
    }
    return sampleNumbers;
}

// The name and unit given, or, for an empty name, the ones that make(g1 name, g1 unit) forms.
template <class Make>
Naming NameOrDefault(const FunctionInput& in, Make make) {
    // A given name keeps the given unit as well, even an empty one. G1 is dereferenced here, so
    // the frame must have been found valid first.
    return in.name.empty() ? make(in.g1->m_name, in.g1->m_unit) : Naming{in.name, in.unit};
}

} // namespace

CDataSeries* CalcFnIntegral(IAnalysisHost& host, const FunctionInput& in, const CDataSet* xAxis,
                            std::span<const float> sampleNumbers, double a, double b) {
    const FunctionFrame frame(host, in, true, PairedSampleNumbers(xAxis, sampleNumbers));
    if (!frame.Valid()) {
        return nullptr;
    }
    Naming naming = NameOrDefault(in, [xAxis](const std::string& g1, const std::string& g1Unit) {
        return Naming{"Integral(" + g1 + ")", g1Unit + "*" + (xAxis != nullptr ? xAxis->m_unit : std::string("s"))};
    });

    const auto at = [](std::span<const float> values, std::int32_t i) { return values[static_cast<std::size_t>(i)]; };
    // In paired mode in.x holds the X-axis values, which serve for the steps, so the points are
    // placed by sample number instead.
    const std::span<const float> pointX = xAxis != nullptr ? sampleNumbers : in.x;
    DerivedPoints points;
    points.Reserve(frame.Count());
    double sum = a;
    // The first sample only opens the sum and its value is not added. With A = 1, B = 1, an
    // interval of 0.5 and values 2, 3, 4 the points are 1, 2.5 and 4.5.
    points.Append(at(pointX, frame.From()), sum);
    for (std::int32_t i = frame.From() + 1; i <= frame.To(); ++i) {
        const float v = frame.Value(i);
        if (!IsSample(v)) {
            points.AppendGap(at(pointX, i));
            continue;
        }
        if (xAxis == nullptr) {
            sum += static_cast<double>(v) * frame.Interval() * b;
        } else {
            const float x0 = at(in.x, i - 1);
            const float x1 = at(in.x, i);
            // A step needs both of its ends, so one missing X value gives two gaps, at its own
            // pair and at the next.
            if (!IsSample(x0) || !IsSample(x1)) {
                points.AppendGap(at(pointX, i));
                continue;
            }
            const float step = x1 - x0;
            const float product = step * v;
            sum += static_cast<double>(product) * b;
        }
        points.Append(at(pointX, i), sum);
    }
    return frame.MakeSeries(points, std::move(naming.name), std::move(naming.unit), frame.UnitPrefix());
}

CDataSeries* CalcFnDerivative(IAnalysisHost& host, const FunctionInput& in, const CDataSet* xAxis,
                              std::span<const float> sampleNumbers) {
    const FunctionFrame frame(host, in, true, PairedSampleNumbers(xAxis, sampleNumbers));
    if (!frame.Valid()) {
        return nullptr;
    }
    Naming naming = NameOrDefault(in, [xAxis](const std::string& g1, const std::string& g1Unit) {
        if (xAxis != nullptr) {
            return Naming{"d(" + g1 + ") / d(" + xAxis->m_name + ")", g1Unit + "/" + xAxis->m_unit};
        }
        return Naming{"d(" + g1 + ") / dt", g1Unit + "/s"};
    });

    DerivedPoints points;
    points.Reserve(frame.Count());
    // Both neighbours must lie inside the range, so a range of 3 samples yields one point at most,
    // too few for a series.
    for (std::int32_t i = frame.From() + 1; i < frame.To(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float before = frame.Value(i - 1);
        const float after = frame.Value(i + 1);
        const float x0 = in.x[k - 1];
        const float x1 = in.x[k + 1];
        const float pointX = xAxis != nullptr ? sampleNumbers[k] : in.x[k];
        // The sample at i itself is not tested: if only it is missing, i still gets a slope, while
        // i - 1 and i + 1 become gaps.
        if (!IsSample(before) || !IsSample(after) || !IsSample(x0) || !IsSample(x1)) {
            points.AppendGap(pointX);
            continue;
        }
        const float difference = x1 - x0;
        // The step spans two samples. Sample numbers 4 and 6 at an interval of 0.5 give 1.0, so
        // values 3 and 7 give a slope of 4.
        const double step = xAxis != nullptr ? static_cast<double>(difference)
                                             : static_cast<double>(difference) * frame.Interval();
        // Neighbours with equal X have no slope; the sample is left out without a gap, and the
        // division below never sees zero.
        if (step == 0.0) {
            continue;
        }
        const float rise = after - before;
        points.Append(pointX, static_cast<double>(rise) / step);
    }
    return frame.MakeSeries(points, std::move(naming.name), std::move(naming.unit), frame.UnitPrefix());
}

CDataSeries* CalcFnDeltaY(IAnalysisHost& host, const FunctionInput& in) {
    const FunctionFrame frame(host, in, false);
    if (!frame.Valid()) {
        return nullptr;
    }
    // The first value of the range is the base; a gap there is no base.
    std::int32_t first = frame.From();
    while (first <= frame.To() && !IsSample(frame.Value(first))) {
        ++first;
    }
    // The whole range is gaps, so there is no base to subtract.
    if (first > frame.To()) {
        return nullptr;
    }
    const double base = frame.Value(first);
    DerivedPoints points;
    points.Reserve(frame.Count());
    // The loop starts at the range's start, not at the base, so leading gaps stay in the result:
    // gap, 5, 8 becomes gap, 0, 3.
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        const float v = frame.Value(i);
        const float x = in.x[static_cast<std::size_t>(i)];
        if (IsSample(v)) {
            points.Append(x, static_cast<double>(v) - base);
        } else {
            points.AppendGap(x);
        }
    }
    return frame.MakeSeries(points);
}
