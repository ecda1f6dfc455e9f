/*
 * Matches samples of two series, either by using a sample number as an index into X-axis values or
 * by merging two ascending lists of sample numbers. Both pairings end in StableSortCarrying, which
 * orders one array and moves its companions along. Output arrays are emptied before the inputs are
 * read, so an input span must not view an output array.
 */
#include "analysis/SeriesPairing.h"

#include "analysis/SampleValues.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// A strict weak order on floats in which NaN is the largest value, so that sorting never meets an
// inconsistent comparison.
bool Less(float a, float b) {
    // Less(1, NaN) is true, while Less(NaN, 1) and Less(NaN, NaN) are false.
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

// Sorts key ascending, stable, and moves the first key.size() elements of each carried array along.
template <class... Carried>
void StableSortCarrying(std::span<float> key, Carried&... carried) {
    if (std::is_sorted(key.begin(), key.end(), Less)) {
        return;
    }
    std::vector<std::uint32_t> order(key.size());
    std::iota(order.begin(), order.end(), 0u);
    // Indices are sorted instead of values, because one order must serve several arrays. Key 3, 1,
    // 2 gives order 1, 2, 0, and a carried a, b, c becomes b, c, a. Each carried array must be at
    // least as long as the key.
    std::stable_sort(order.begin(), order.end(), [&key](std::uint32_t a, std::uint32_t b) {
        return Less(key[a], key[b]);
    });
    std::vector<float> scratch(key.size());
    const auto apply = [&order, &scratch](std::span<float> values) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            scratch[i] = values[order[i]];
        }
        std::copy(scratch.begin(), scratch.end(), values.begin());
    };
    (apply(std::span<float>(carried.data(), key.size())), ...);
    apply(key);
}

} // namespace

void MakeTimeValues(const CDataSet& g1, LoggerKind kind, std::span<const float> x, FloatArray& out) {
    out.clear();
    out.reserve(x.size());
    const double interval = SampleInterval(g1, kind);
    for (const float sample : x) {
        // A gap keeps its place, so out has the length of x and the indices of both agree.
        out.push_back(IsSample(sample) ? ToStoredValue(static_cast<double>(sample) * interval) : MissingValue);
    }
}

std::int32_t BuildXYPairsByIndex(std::span<const float> values, std::span<const float> x,
                                 std::span<const float> xAxisValues, FloatArray& outIndex, FloatArray& outX,
                                 FloatArray& outY) {
    outIndex.clear();
    outX.clear();
    outY.clear();
    const std::size_t n = std::min({x.size(), xAxisValues.size(), values.size()});
    outIndex.reserve(n);
    outX.reserve(n);
    outY.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Compared before the truncation, which is undefined for NaN and out-of-range values.
        if (!(x[i] >= 0.0f && x[i] < static_cast<float>(xAxisValues.size()))) {
            break;
        }
        const auto k = static_cast<std::size_t>(x[i]);
        // Only the X-axis value is tested. values[i] may itself be a gap and still makes a pair,
        // so users of outY must check it.
        if (!IsSample(xAxisValues[k])) {
            continue;
        }
        outX.push_back(xAxisValues[k]);
        outY.push_back(values[i]);
        outIndex.push_back(static_cast<float>(k));
    }
    StableSortCarrying(std::span<float>(outX), outY, outIndex);
    return static_cast<std::int32_t>(outX.size());
}

void SortByX(FloatArray& x, FloatArray& y) {
    // With a shorter y the sort would read past its end, so both arrays stay unsorted.
    if (y.size() < x.size()) {
        return;
    }
    StableSortCarrying(std::span<float>(x), y);
}

std::int32_t IntersectSeriesOnX(std::span<const float> values1, std::span<const float> x1,
                                std::span<const float> values2, std::span<const float> x2, FloatArray& outX,
                                FloatArray& outValues2, FloatArray& outValues1) {
    outX.clear();
    outValues2.clear();
    outValues1.clear();
    const std::size_t n1 = std::min(values1.size(), x1.size());
    const std::size_t n2 = std::min(values2.size(), x2.size());
    std::size_t i1 = 0;
    std::size_t i2 = 0;
    while (i1 < n1 && i2 < n2) {
        // The side with the smaller sample number moves on, and on a match both do. x1 = 1, 2, 4
        // and x2 = 2, 3, 4 meet at 2 and 4. values1 is copied unchecked and may be a gap.
        if (x1[i1] == x2[i2]) {
            if (IsSample(x2[i2]) && IsSample(values2[i2])) {
                outX.push_back(x2[i2]);
                outValues2.push_back(values2[i2]);
                outValues1.push_back(values1[i1]);
            }
            ++i1;
            ++i2;
        } else if (x1[i1] < x2[i2]) {
            ++i1;
        } else {
            ++i2;
        }
    }
    // Sorting has to wait until here, since the merge relies on sample-number order.
    StableSortCarrying(std::span<float>(outValues2), outX, outValues1);
    return static_cast<std::int32_t>(outX.size());
}
