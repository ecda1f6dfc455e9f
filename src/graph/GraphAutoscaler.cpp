#include "graph/GraphAutoscaler.h"

#include "data/DataSet.h"
#include "format/Units.h"
#include "graph/AxisSteps.h"
#include "graph/GraphViewBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Where a scan starts: above every value and below every value.
constexpr float kScanMin = 9999999.0f;
constexpr float kScanMax = -9999999.0f;

constexpr std::int16_t kPrefixKiloCode = 1;

struct Range {
    float min = 0.0f;
    float max = 0.0f;
};

// The values from .. to - 1 (cut to the array), missing values skipped, times factor; none when no
// value is there.
std::optional<Range> Scan(std::span<const float> values, std::int32_t from, std::int32_t to, float factor) {
    float min = kScanMin;
    float max = kScanMax;
    RangeMinMax(values, from, to, min, max, 1.0f);
    if (max < min)
        return std::nullopt;
    return Range{min * factor, max * factor};
}

float ScaleFactor(const CDataSet& set) {
    return UnitFactor(kPrefixNone, set.m_unitPrefix);
}

bool Usable(const Range& r) {
    return std::isfinite(r.min) && std::isfinite(r.max) && r.min < r.max;
}

// A constant range around its value: 0 becomes -1..1, any other v 0.9v..1.1v in order.
Range WidenFlat(Range r) {
    if (r.min != r.max)
        return r;
    if (r.min == 0.0f)
        return {-1.0f, 1.0f};
    Range widened{r.min * 0.9f, r.max * 1.1f};
    if (widened.min > widened.max)
        std::swap(widened.min, widened.max);
    return widened;
}

// The fitted Y range of data spanning r, for a series of the given nominal range.
Range FitY(Range r, float nominalMin, float nominalMax) {
    r = WidenFlat(r);
    const double half = (static_cast<double>(r.max) - static_cast<double>(r.min)) * 0.5;
    r.min = static_cast<float>(r.min - half);
    r.max = static_cast<float>(r.max + half);
    // A series without a sensor range carries a reversed one (9999999 .. -9999999): no span then.
    const float span = (nominalMax - nominalMin) * 0.1f;
    if (std::isfinite(span) && span > 0.0f && r.max - r.min < span) {
        r.min -= span * 0.5f;
        r.max += span * 0.5f;
    }
    if (r.min > r.max)
        std::swap(r.min, r.max);
    return r;
}

} // namespace

void CGraphAutoscaler::FitPlot(std::int16_t plot, std::int32_t first, std::int32_t end, std::int32_t alone,
                               std::int32_t force) {
    CPlotLine entry = m_graph.GetPlot(plot);
    CDataSet* set = entry.m_pOwner;
    if (set == nullptr || (entry.m_info.m_autoscale == 0 && force == 0))
        return;

    // A derived series takes its range from its source's fit, which covers it too. Without a plot of
    // the source it is fitted by itself.
    if (CDataSet* source = set->GetSource(); source != nullptr && alone == 0) {
        std::int32_t sourcePlot = 0;
        if (m_graph.FindPlotIndex(source, &sourcePlot).m_pOwner != nullptr) {
            m_graph.AutoScalePlot(static_cast<std::int16_t>(sourcePlot), first, end, 0, 0);
            return;
        }
    }

    const std::span<const float> values = set->YValues();
    const auto count = static_cast<std::int32_t>(values.size());
    if (end == 0 || end > count)
        end = count;
    // No value at all (or only missing ones) counts as the value 0.
    Range data = Scan(values, first, end, ScaleFactor(*set)).value_or(Range{});

    // Each dependent's own values widen the range. Their display is in kilo when the plot's series
    // is shown in kilo.
    const float dependentFactor = set->m_displayPrefix == kPrefixKiloCode ? 0.001f : 1.0f;
    for (CDataSet* dependent : set->GetDependents()) {
        if (dependent == nullptr || !dependent->HasYArray())
            continue;
        const std::span<const float> more = dependent->YValues();
        const std::int32_t dependentEnd = std::min(end, static_cast<std::int32_t>(more.size()));
        if (const std::optional<Range> d = Scan(more, first, dependentEnd, dependentFactor)) {
            data.min = std::min(data.min, d->min);
            data.max = std::max(data.max, d->max);
        }
    }

    Range fitted = FitY(data, set->m_rangeMin, set->m_rangeMax);
    m_graph.m_lastDrawnSample = -1;
    if (!Usable(fitted))
        return;
    m_graph.SetAxisRange(plot, fitted.min, fitted.max, 1);
    // The floor only lifts a minimum that stays below the maximum.
    const float floor = set->m_autoscaleFloor;
    if (floor >= 0.0f && fitted.min <= floor && floor < fitted.max)
        fitted.min = floor;
    entry.m_info.m_yMin = fitted.min;
    entry.m_info.m_yMax = fitted.max;
    m_graph.SetPlot(entry, plot);

    for (CDataSet* dependent : set->GetDependents()) {
        std::int32_t dependentPlot = 0;
        const CPlotLine shown = m_graph.FindPlotIndex(dependent, &dependentPlot);
        if (dependent != nullptr && shown.m_pOwner != nullptr)
            m_graph.SetAxisRange(static_cast<std::int16_t>(dependentPlot), fitted.min, fitted.max,
                                 shown.m_info.m_autoscale);
    }
}

void CGraphAutoscaler::FitX(std::int32_t live) {
    if (live != 0)
        FitXLive();
    else
        FitXNormal();
}

void CGraphAutoscaler::FitXNormal() {
    CGraphViewBase& g = m_graph;
    if (g.GetPlotCount() == 0)
        return;
    Range r;
    const CDataSet* xSet = g.GetXDataSet();
    if (g.m_xAxisMode == XAxisMode::DataSeries && xSet != nullptr) {
        if (xSet->m_autoscale == 0)
            return;
        const std::optional<Range> scanned = Scan(xSet->YValues(), 0, xSet->GetYCount(), ScaleFactor(*xSet));
        if (!scanned)
            return;
        r = *scanned;
    } else {
        const CDataSet* firstShown = g.GetFirstShownPlot();
        if (firstShown == nullptr || firstShown->GetXCount() < 2) {
            g.SetAxisRange(-1, 0.0f, 10.0f, 1);
            return;
        }
        // The longest shown plot; of equal lengths the first.
        const CDataSet* longest = nullptr;
        for (std::int16_t i = 0; i < g.GetPlotCount(); ++i) {
            const CDataSet* set = g.GetPlotDataSet(i);
            if (g.IsPlotShown(set) && (longest == nullptr || set->GetXCount() > longest->GetXCount()))
                longest = set;
        }
        r = {longest->GetX(0), longest->GetX(longest->GetXCount() - 1)};
    }
    if (r.min == r.max)
        r = r.min == 0.0f ? Range{-1.0f, 1.0f} : Range{r.min * 0.9f, r.max * 1.1f};
    if (g.m_xAxisMode == XAxisMode::Timing)
        r.max += 1.0f;
    g.SetAxisRange(-1, r.min, r.max, 1);
}

void CGraphAutoscaler::FitXLive() {
    CGraphViewBase& g = m_graph;
    if (g.GetPlotCount() == 0) {
        g.SetAxisRange(-1, 0.0f, 11.0f, 1);
        return;
    }
    constexpr std::int32_t kWindow = 10;

    if (g.m_xAxisMode != XAxisMode::DataSeries) {
        const CDataSet* longest = g.GetLongestShownPlot();
        std::int32_t end = 0;
        bool playback = false;
        if (longest != nullptr && longest->GetXCount() == 1) {
            end = 11;
        } else if (g.m_playbackMode != 0) {
            end = std::max(g.m_playbackLimit, kWindow);
            playback = true;
        } else if (longest != nullptr) {
            end = TruncateToInt32(longest->GetX(longest->GetXCount() - 1));
        }
        if (!playback && end < kWindow)
            g.SetAxisRange(-1, 0.0f, static_cast<float>(kWindow), 1);
        // Seven times the last X value; a recording that has not passed X 0 keeps the window.
        if (end > 0 && g.m_xMin <= static_cast<float>(end))
            g.SetAxisRange(-1, 0.0f, 7.0f * static_cast<float>(end), g.m_xAutoScale);
        return;
    }

    const CDataSet* xSet = g.GetXDataSet();
    if (xSet == nullptr)
        return;
    Range r{xSet->m_yMin, xSet->m_yMax + 1.0f};
    if (xSet->GetYCount() > 1) {
        if (const std::optional<Range> scanned =
                Scan(xSet->YValues(), 0, xSet->GetYCount(), ScaleFactor(*xSet)))
            r = *scanned;
    }
    if (r.min == r.max) {
        if (r.min == 0.0f) {
            r = {-1.0f, 1.0f};
        } else {
            r.max = static_cast<float>(static_cast<double>(r.max) * 1.2);
            r.min = static_cast<float>(static_cast<double>(r.min) - static_cast<double>(r.min) * 0.2);
        }
    }
    g.SetAxisRange(-1, r.min, r.max, g.m_xAutoScale);
}

void CGraphAutoscaler::FitAll(std::int32_t live) {
    CGraphViewBase& g = m_graph;
    for (std::int16_t i = 0; i < g.GetPlotCount(); ++i) {
        if (g.IsPlotShown(g.GetPlotDataSet(i)))
            g.AutoScalePlot(i, 0, 0, 0, 1);
    }
    if (live == 0)
        g.m_xAutoScale = 1;
    g.AutoScaleX(live);
    g.m_lastDrawnSample = -1;
}
