/*
 * Finds the peaks or troughs of a series and builds either a joined envelope or a frequency curve
 * from them. ExtremeScan first lists the indices that hold a value; its Run then walks that list
 * and calls back for each accepted extreme, and the callback appends to a DerivedPoints that
 * finally becomes the series. Two kinds of number are in play: a position counts within the list,
 * an index counts within the source arrays, and Index() leads from the first to the second.
 */
#include "analysis/EnvelopeFrequency.h"

#include "analysis/AnalysisHost.h"
#include "analysis/DerivedDataSet.h"
#include "analysis/SampleValues.h"
#include "data/DataSeries.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

// The samples of the range that hold a value, walked by position; an accepted extreme is reported
// to `accept` with its position.
class ExtremeScan {
public:
    ExtremeScan(std::span<const float> x, std::span<const float> y, std::int32_t from, std::int32_t to) : m_y(y) {
        for (std::int32_t i = from; i <= to; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (IsSample(y[k]) && IsSample(x[k])) {
                m_index.push_back(i);
            }
        }
    }

    [[nodiscard]] std::int32_t Index(std::size_t p) const { return m_index[p]; }
    [[nodiscard]] float Y(std::size_t p) const { return m_y[static_cast<std::size_t>(m_index[p])]; }

    // Walks from one extreme to the next, calling accept(p) for each accepted one. shapeFloor(p) is
    // the position within three samples above which the shape test applies, below it is waived.
    template <class ShapeFloor, class Accept>
    void Run(double spacing, bool peaks, ShapeFloor shapeFloor, Accept accept) {
        // Besides having no extreme to offer, an empty list would make size() - 1 below wrap
        // round.
        if (m_index.size() < 2) {
            return;
        }
        const std::size_t end = m_index.size() - 1;
        // Compares in the direction of the extremes: "above" means higher for peaks, lower for troughs.
        const auto above = [this, peaks](std::size_t p, std::size_t q) { return peaks ? Y(p) > Y(q) : Y(p) < Y(q); };
        const auto atLeast = [this, peaks](std::size_t p, std::size_t q) { return peaks ? Y(p) >= Y(q) : Y(p) <= Y(q); };
        // A start far before index 0 lets the first candidate pass the spacing test for any
        // spacing up to 1000.
        double last = -1000.0;
        std::size_t p = 0;
        while (p < end) {
            const std::size_t start = p;
            // For peaks, this goes down and along flat stretches until the next value is higher;
            // the second loop climbs while the next is at least as high. With Y = 3, 1, 1, 4, 4, 2
            // the first stops at position 2 and the second at 4, so a flat top is reported at its
            // last sample.
            while (p < end && !above(p + 1, p)) {
                ++p;
            }
            while (p < end && atLeast(p + 1, p)) {
                ++p;
            }
            if (p == end) {
                break;
            }
            if (p == start) {
                ++p; // never stands still
                continue;
            }
            // Spacing is measured in source indices, so samples without a value count towards it.
            // A refused candidate leaves last unchanged, and the walk goes on from there. Written
            // as a negation, the test also refuses everything when spacing is NaN.
            if (!(last + spacing <= static_cast<double>(Index(p)))) {
                continue;
            }
            // Asked again for each candidate, because the envelope's floor moves with every
            // accepted extreme. With floor 0 and end 20 the shape test covers positions 4 to 16,
            // which also keeps the three neighbours on each side inside the list.
            const std::size_t floor = shapeFloor();
            if (p + 3 < end && p > floor + 3 && !StandsOut(p, atLeast, above)) {
                continue;
            }
            accept(p);
            last = static_cast<double>(Index(p));
        }
    }

private:
    template <class AtLeast, class Above>
    [[nodiscard]] bool StandsOut(std::size_t p, AtLeast atLeast, Above above) const {
        // The direct neighbours may tie with p, those two and three away may not: a flat top of
        // two samples passes, one of three fails.
        return atLeast(p, p - 1) && above(p, p - 2) && above(p, p - 3) && atLeast(p, p + 1) && above(p, p + 2) &&
               above(p, p + 3);
    }

    std::span<const float> m_y;
    std::vector<std::int32_t> m_index;
};

// The range normalised against G1's arrays; false when there is nothing to scan.
bool NormaliseOnSeries(const CDataSet& g1, std::int32_t& from, std::int32_t& to) {
    // The shorter array sets the limit, so one index is valid in both X and Y. Empty arrays give
    // (0, -1) and thus false.
    ClampIndexRange(from, to, std::min(g1.GetXCount(), g1.GetYCount()));
    return from <= to;
}

} // namespace

CDataSeries* CalcFnEnvelope(IAnalysisHost& host, const CDataSet* g1, double a, std::int32_t from, std::int32_t to,
                            bool upper, const std::string& name, const std::string& unit) {
    if (host.GetDerivedFolder() == nullptr || g1 == nullptr || !NormaliseOnSeries(*g1, from, to)) {
        return nullptr;
    }
    const std::span<const float> x = g1->XValues();
    ExtremeScan scan(x, g1->YValues(), from, to);
    DerivedPoints points;
    bool first = true;
    std::size_t last = 0; // position of the last accepted extreme, the start of the next segment
    scan.Run(
        a, upper, [&last] { return last; },
        [&](std::size_t p) {
            const std::int32_t index = scan.Index(p);
            if (first) {
                points.Append(x[static_cast<std::size_t>(index)], scan.Y(p));
                first = false;
            } else {
                const std::int32_t lastIndex = scan.Index(last);
                // The step per index: from Y = 2 at index 10 to Y = 5 at index 13 it is 1, giving
                // 3, 4 and 5 at 11, 12 and 13. The loop runs over source indices, so samples the
                // scan stepped over get a point too.
                const float slope = (scan.Y(p) - scan.Y(last)) / static_cast<float>(index - lastIndex);
                for (std::int32_t k = lastIndex + 1; k <= index; ++k) {
                    const float y = points.LastY() + slope;
                    points.Append(x[static_cast<std::size_t>(k)], y);
                }
            }
            last = p;
        });
    return points.MakeSeries(host, *g1, name, unit, g1->m_unitPrefix);
}

CDataSeries* CalcFnFrequency(IAnalysisHost& host, const CDataSet* g1, double a, std::int32_t from, std::int32_t to,
                             const std::string& name, const std::string& unit) {
    if (host.GetDerivedFolder() == nullptr || g1 == nullptr || !NormaliseOnSeries(*g1, from, to)) {
        return nullptr;
    }
    const double interval = SampleInterval(*g1, host.GetLoggerKind());
    const std::span<const float> x = g1->XValues();
    ExtremeScan scan(x, g1->YValues(), from, to);
    DerivedPoints points;
    bool first = true;
    float lastX = 0.0f;
    scan.Run(
        a, true, [] { return std::size_t{0}; },
        [&](std::size_t p) {
            const float peakX = x[static_cast<std::size_t>(scan.Index(p))];
            if (!first) {
                const float distance = peakX - lastX;
                // Peaks 50 samples apart at an interval of 0.02 s give 1 / (50 × 0.02) = 1. The
                // first peak only sets lastX, so a result needs at least three accepted peaks.
                if (distance != 0.0f) {
                    points.Append(peakX, 1.0 / (static_cast<double>(distance) * interval));
                }
            }
            first = false;
            lastX = peakX;
        });
    CDataSeries* result = points.MakeSeries(host, *g1, name, unit, g1->m_unitPrefix);
    if (result != nullptr) {
        result->m_rangeMin = 0.0f;
    }
    return result;
}
