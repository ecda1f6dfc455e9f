/*
 * Turns an index range of one data series into two multi-line texts of statistics.
 * ComputeRangeStatistics clamps the range and passes it by reference to ComputeRangeArea, which
 * integrates over it. With X values, that call also fills a list of paired Y values and rewrites
 * the range as positions in that list, so the range may be cut out for Summarise only afterwards.
 * Summarise works on a sorted copy of the samples, and unit scaling waits until the numbers become
 * text.
 */
#include "analysis/RangeStatistics.h"

#include "analysis/DerivedDataSet.h"
#include "analysis/SampleValues.h"
#include "analysis/SeriesPairing.h"
#include "data/DataSet.h"
#include "format/NumberFormat.h"
#include "format/Units.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

// The first pair position whose X equals value; -1 for none.
std::int32_t FindPosition(const FloatArray& x, float value) {
    const auto it = std::find(x.begin(), x.end(), value);
    return it == x.end() ? -1 : static_cast<std::int32_t>(it - x.begin());
}

// The X-axis value that sample i of the series is paired with, when there is one.
std::optional<float> PairedX(const CDataSet& series, std::int32_t i, const FloatArray& xValues) {
    const float sampleNumber = series.GetX(i);
    // Written as a negated test so that NaN is refused too. With 3 X values, 2.9 passes and is
    // truncated to index 2, while 3.0 is refused.
    if (!(sampleNumber >= 0.0f && sampleNumber < static_cast<float>(xValues.size()))) {
        return std::nullopt;
    }
    const float x = xValues[static_cast<std::size_t>(sampleNumber)];
    return IsSample(x) ? std::optional<float>(x) : std::nullopt;
}

std::string Shown(double value, double factor) {
    // The missing marker is recognised before scaling, because multiplied by the factor it would
    // look like an ordinary number.
    return FormatNumber(value == static_cast<double>(MissingValue) ? MissingValue : static_cast<float>(factor * value), 2);
}

struct Summary {
    // sum and count start at zero while the other fields start as missing, which is what a range
    // without samples returns.
    double sum = 0.0;
    double average = MissingValue;
    double median = MissingValue;
    double mode = MissingValue;
    double deviation = MissingValue;
    double min = MissingValue;
    double max = MissingValue;
    std::int32_t count = 0;
};

Summary Summarise(std::span<const float> range) {
    std::vector<float> values;
    values.reserve(range.size());
    // Gaps and NaN go before the sort, as CompareFloatsAscending cannot order a NaN.
    std::copy_if(range.begin(), range.end(), std::back_inserter(values), IsSample);
    Summary s;
    s.count = static_cast<std::int32_t>(values.size());
    if (values.empty()) {
        return s;
    }
    for (const float v : values) {
        s.sum += v;
    }
    std::sort(values.begin(), values.end(), [](float a, float b) { return CompareFloatsAscending(a, b) < 0; });
    const std::size_t n = values.size();
    s.min = values.front();
    s.max = values.back();
    // Widened to double before adding, so two large floats cannot overflow. For 1, 2, 4, 9 the
    // middle pair is values[1] and values[2], giving 3.
    s.median = n % 2 == 1 ? values[n / 2] : (static_cast<double>(values[n / 2 - 1]) + values[n / 2]) / 2.0;
    std::size_t bestRun = 0;
    // Equal values are neighbours after the sort, so each pass measures one run and jumps past it.
    // The strict comparison keeps the earlier run on a tie: 1, 2, 2, 3, 3 gives mode 2.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && values[j] == values[i]) {
            ++j;
        }
        if (j - i > bestRun) {
            bestRun = j - i;
            s.mode = values[i];
        }
        i = j;
    }
    s.average = s.sum / static_cast<double>(n);
    double squares = 0.0;
    for (const float v : values) {
        // Needs the finished average, hence the second pass. For 1 and 3 the average is 2, the
        // squares add up to 2 and the deviation is 1.
        squares += (v - s.average) * (v - s.average);
    }
    s.deviation = std::sqrt(squares / static_cast<double>(n));
    return s;
}

} // namespace

int CompareFloatsAscending(float a, float b) {
    // A NaN on either side fails both comparisons and yields 0.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Without X values the range is used as an index unchecked, so the caller must clamp it first.
// After nullopt, from and to may already hold pair positions or -1.
std::optional<double> ComputeRangeArea(const CDataSet& series, std::int32_t& from, std::int32_t& to,
                                       const FloatArray* xValues, LoggerKind kind, FloatArray& yOut) {
    yOut.clear();
    if (!series.HasYArray() || to < from) {
        return std::nullopt;
    }
    double area = 0.0;
    if (xValues == nullptr) {
        const std::span<const float> y = series.YValues();
        const double dt = SampleInterval(series, kind);
        // Each rectangle reaches back to the sample before it, so the first sample adds no area. Y
        // values 1, 2, 3 with dt 0.5 give (2 + 3) × 0.5 = 2.5, and a single sample gives 0.
        for (std::int32_t i = from + 1; i <= to; ++i) {
            const float v = y[static_cast<std::size_t>(i)];
            if (IsSample(v)) {
                area += static_cast<double>(v) * dt;
            }
        }
        return area;
    }

    FloatArray index;
    FloatArray x;
    const std::int32_t pairs = BuildXYPairsByIndex(series.YValues(), series.XValues(), *xValues, index, x, yOut);
    // The whole series is recognised by its length alone. With no pairs, to becomes -1 and the
    // check below rejects the range.
    if (to - from + 1 == series.GetXCount()) {
        from = 0;
        to = pairs - 1;
    } else {
        std::optional<float> xFrom = PairedX(series, from, *xValues);
        std::optional<float> xTo = PairedX(series, to, *xValues);
        if (!xFrom || !xTo) {
            return std::nullopt;
        }
        // X may fall while the sample number rises, but the pairs are sorted by X, so the ends are
        // put in that order too.
        if (*xFrom > *xTo) {
            std::swap(xFrom, xTo);
        }
        // Both ends take the first match. With x = 1, 2, 2, 3 and ends 1 and 2, the range is
        // positions 0 to 1 and the second 2 stays outside.
        from = FindPosition(x, *xFrom);
        to = FindPosition(x, *xTo);
    }
    if (from < 0 || to < from || to >= pairs) {
        return std::nullopt;
    }
    for (std::int32_t k = from + 1; k <= to; ++k) {
        const float v = yOut[static_cast<std::size_t>(k)];
        if (IsSample(v)) {
            area += static_cast<double>(x[static_cast<std::size_t>(k)] - x[static_cast<std::size_t>(k - 1)]) * v;
        }
    }
    return area;
}

bool ComputeRangeStatistics(const CDataSet* series, std::int32_t from, std::int32_t to, const FloatArray* xValues,
                            LoggerKind kind, std::string& first, std::string& second) {
    if (series == nullptr || series->GetYCount() == 0) {
        return false;
    }
    const double f = UnitFactor(0, series->m_displayPrefix);
    ClampIndexRange(from, to, series->GetYCount());
    FloatArray pairedY;
    const std::optional<double> area = ComputeRangeArea(*series, from, to, xValues, kind, pairedY);
    if (!area) {
        return false;
    }
    // The range now counts positions in whichever array ComputeRangeArea used, so the values must
    // come from that same array.
    const std::span<const float> values = xValues == nullptr ? series->YValues() : std::span<const float>(pairedY);
    const Summary s = Summarise(values.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1)));

    // Assigned after the last failing return, which leaves the caller's texts alone on false.
    first = "Average = " + Shown(s.average, f) + "\rMedian = " + Shown(s.median, f) + "\rMode = " + Shown(s.mode, f) +
            "\rStDev = " + Shown(s.deviation, f) + "\rMin = " + Shown(s.min, f) + "\rMax = " + Shown(s.max, f);
    second = "Sum = " + Shown(s.sum, f) + "\rArea = " + Shown(*area, f * f) +
             "\rRate = " + GetRateName(series->m_rateCode, series->m_inputCount, kind) +
             "\rSamples = " + std::to_string(s.count);
    return true;
}
