/*
 * Works out where the ticks, labels and titles of the Y and X axes go and how much room the Y
 * labels need, without drawing. Planning and measuring a Y axis start from the same scale,
 * LinearYScale or LogYScale, so the reserved width and the labels rest on the same ticks and
 * number form. The X axis uses the recorded run, or the graph's time base when XTimeBase says so.
 * Results are not kept, so a plan holds for the ranges and plot rectangle it was made from.
 */
#include "graph/GraphAxes.h"

#include "data/DataSeries.h"
#include "data/PlotLine.h"
#include "format/NumberFormat.h"
#include "format/SamplingRates.h"
#include "format/Units.h"
#include "graph/AxisSteps.h"
#include "graph/GraphViewBase.h"
#include "graph/LineStyle.h"
#include "graph/PixelMapping.h"
#include "graph/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t kAxisColour = 0x000000; // black
// Doubling a step this often takes any float step beyond every float range.
constexpr int kMaxThinning = 300;
// Below this a Y label reads 0 (the single-precision constant nearest to 1e-6).
constexpr double kZeroLabel = 9.999999974752427e-07;

// The multiple of step beyond the upper end x of a range: above it. NextStepOut for x >= 0 (so an
// exact multiple moves one step up); the next multiple above a negative x, where NextStepOut would
// move below it and leave the top of the axis without labels.
float UpperTick(float x, float step) {
    if (x >= 0.0f || step == 0.0f)
        return NextStepOut(x, step);
    // Floor goes down for negative numbers, so the next multiple up is one more: -2.5 with step 1
    // gives -3 + 1 = -2, and an exact -3 gives -2 too.
    const double multiple = std::floor(static_cast<double>(x) / static_cast<double>(step)) + 1.0;
    return static_cast<float>(multiple * static_cast<double>(step));
}

// Ticks stand at first + k * step up to last. A step of 0 means there are none, and the callers
// test for that before they loop.
struct TickRange {
    float first = 0.0f;
    float last = 0.0f;
    float step = 0.0f;
};

// The first and last tick of lo..hi for a step, widened when both ends fall on the same multiple,
// then thinned by doubling the step until at most maxTicks steps lie between them.
TickRange ThinnedTicks(float lo, float hi, float step, std::int32_t maxTicks) {
    TickRange t{NextStepOut(lo, step), UpperTick(hi, step), step};
    // Without some width the axis would have a single tick: 1.2..1.4 with step 1 gives 2 at both
    // ends, widened to 1.8..2.2. Negative ends come out reversed, hence the swap.
    if (t.first == t.last) {
        t.first *= 0.9f;
        t.last *= 1.1f;
        if (t.first < 0.0f)
            std::swap(t.first, t.last);
    }
    // The ends are moved out with the current step before it doubles, so last need not lie on a
    // tick. For 0..100 with step 10 and 5 ticks at most, 0..110 at 20 is still 5.5 steps, then
    // 0..120 at 40 is 3 and the loop ends.
    for (int i = 0; i < kMaxThinning && (t.last - t.first) / t.step > static_cast<float>(maxTicks); ++i) {
        t.first = NextStepOut(lo, t.step);
        t.last = UpperTick(hi, t.step);
        t.step *= 2.0f;
    }
    return t;
}

// DecadeStep reports a range without ticks as 0; the test keeps that out of the divisions and
// loops that follow.
bool UsableStep(float step) {
    return step > 0.0f && std::isfinite(step);
}

// Pads on the left to five characters, so that the X label width measured from it does not shrink
// for short numbers.
std::string FixedWidthTwoDecimals(float v) {
    std::string text = FormatFixed(v, 2);
    if (text.size() < 5)
        text.insert(0, 5 - text.size(), ' ');
    return text;
}

} // namespace

// What planning and measuring a Y axis share. With shown false the rest means nothing; with
// logarithmic true only entry, set, lo and hi are filled in.
struct CGraphAxes::LinearScale {
    bool shown = false;
    bool logarithmic = false; // the series' own flag: the decade axis instead
    std::uint32_t colour = kAxisColour;
    float lo = 0.0f;
    float hi = 0.0f;
    TickRange ticks;
    std::int32_t maxTicks = 1;
    std::int32_t decimals = 0;
    float factor = 1.0f;
    bool exponent = false;
    bool logLabels = false; // the plot is drawn on a log scale while its series is not
    CPlotLine entry;
    const CDataSet* set = nullptr;
};

// A negative index stands for the graph's time base, which has no plot entry and takes its format
// from the data set. The decimals grow until one step is visible: a displayed step of 0.04 lifts 0
// decimals to 2, as it is below 1 and 0.1 but not below 0.01. Without a step they run up to 5.
CGraphAxes::LinearScale CGraphAxes::LinearYScale(std::int16_t plotIndex) const {
    LinearScale s;
    const CGraphViewBase& g = m_graph;
    if (plotIndex >= 0) {
        s.entry = g.GetPlot(plotIndex);
        s.set = s.entry.m_pOwner;
        s.lo = s.entry.m_info.m_yMin;
        s.hi = s.entry.m_info.m_yMax;
    } else {
        s.set = &g.GetTimeBase();
        s.lo = s.set->m_yMin;
        s.hi = s.set->m_yMax;
    }
    if (s.set == nullptr)
        return s;
    s.shown = true;
    // A stored range may be reversed; DecadeStep would give no ticks for a negative span.
    if (s.lo > s.hi)
        std::swap(s.lo, s.hi);
    // Leaves before any tick is set, so callers must test logarithmic before they use ticks or
    // decimals.
    if (plotIndex >= 0 && IsLogarithmic(*s.set)) {
        s.logarithmic = true;
        return s;
    }
    // With n = 5 and no spacing each tick gets 15 pixels, so a plot area 300 pixels high allows 20
    // steps.
    s.maxTicks =
        MaxTickCount(static_cast<float>(g.m_plotRect.top), static_cast<float>(g.m_plotRect.bottom), 5, 0.0f);
    const float step = DecadeStep(s.hi - s.lo);
    if (UsableStep(step))
        s.ticks = ThinnedTicks(s.lo, s.hi, step, s.maxTicks);
    if (plotIndex >= 0) {
        s.colour = s.entry.m_info.m_colour;
        s.decimals = s.entry.m_info.m_decimals;
        s.factor = UnitFactor(s.set->m_unitPrefix, s.entry.m_info.m_displayPrefix);
        s.exponent = s.entry.m_info.m_scientific != 0;
        s.logLabels = IsLogarithmic(s.entry.m_info);
    } else {
        s.decimals = s.set->m_decimals;
        s.factor = UnitFactor(kPrefixNone, s.set->m_displayPrefix);
        s.exponent = s.set->m_scientific != 0;
    }
    // Labels show at least enough decimals for one step, at most 5 unless the setting asks for more.
    while (static_cast<double>(s.factor * s.ticks.step) < std::pow(10.0, -s.decimals) && s.decimals <= 4)
        ++s.decimals;
    return s;
}

// Walks the ticks from the lowest value up and adds a major tick with its label and a minor one
// half a step below it. The two are tested against the plot area separately, so a tick beyond the
// top can still give a minor tick inside.
AxisPlan CGraphAxes::PlanYAxis(std::int16_t plotIndex) const {
    const LinearScale s = LinearYScale(plotIndex);
    AxisPlan plan;
    if (!s.shown)
        return plan;
    if (s.logarithmic)
        return PlanLogYAxis(s.entry, *s.set);
    plan.shown = true;
    plan.colour = s.colour;
    // The axis stays shown, with its colour but no ticks, when the range gives no usable step.
    if (!UsableStep(s.ticks.step))
        return plan;

    const CGraphViewBase& g = m_graph;
    const PlotRect& r = g.m_plotRect;
    const float tolerance = std::fabs(s.ticks.last - s.ticks.first) * 0.01f;
    // Thinning leaves at most maxTicks steps, so this bound lets every tick through and still ends
    // the loop if v stops growing because the step is too small for a float.
    for (std::int32_t k = 0; k <= s.maxTicks + 2; ++k) {
        // Multiplying by k avoids the rounding error that repeated adding would build up.
        const float v = s.ticks.first + static_cast<float>(k) * s.ticks.step;
        // Written as a negated test so that a NaN ends the loop too.
        if (!(v <= s.ticks.last + tolerance))
            break;
        const std::int32_t py = g.ValueToPixelY(v, s.lo, s.hi);
        // Higher values have smaller pixel Y, so the next tick is subtracted. At least 1 keeps the
        // minor tick below its major one when ticks share a pixel.
        const std::int32_t spacing = std::max(1, py - g.ValueToPixelY(v + s.ticks.step, s.lo, s.hi));
        if (r.top < py && py <= r.bottom) {
            float label = s.factor * v;
            // The factor is applied before the logarithm; the other order would scale the
            // exponent, not the value.
            if (s.logLabels)
                label = Log10f(label);
            // Rounding can leave a tick at zero slightly off, which in exponent form would be a
            // long odd number.
            if (std::fabs(static_cast<double>(label)) < kZeroLabel)
                label = 0.0f;
            plan.major.push_back({py, label, FormatNumber(label, s.decimals, false, s.exponent)});
        }
        const double minor = py + spacing * 0.5;
        if (r.top < minor && minor < r.bottom)
            plan.minor.push_back(TruncateToInt32(minor));
    }
    return plan;
}

std::int32_t CGraphAxes::MeasureYAxis(std::int16_t plotIndex) const {
    const LinearScale s = LinearYScale(plotIndex);
    if (!s.shown)
        return 0;
    if (s.logarithmic)
        return MeasureLogYAxis(s.entry, *s.set);
    const auto width = [&](float v) {
        return m_metrics.TextWidth(
            FormatNumber(WidestLabelValue(s.factor * v), s.decimals, false, s.exponent));
    };
    return std::max(width(s.ticks.first), width(s.ticks.last)) + 5;
}

namespace {

// The scale of a logarithmic Y axis. range and step are exponents of 10, while labelFactor applies
// to the value itself, after the power is taken.
struct LogScale {
    DecadeRange range;
    float step = 1.0f;
    float labelFactor = 1.0f;
    std::int32_t decimals = 0;
    bool exponent = false;
};

// The decades of a logarithmic plot; the same rule maps its points (PlotGeometryFor).
LogScale LogYScale(const CGraphViewBase& g, const CPlotLine& entry, const CDataSet& set) {
    LogScale s;
    // Values are brought to the unit without prefix first, so the exponents do not depend on the
    // stored prefix; labelFactor later converts from there to the display prefix.
    s.range = LogDecadeRange(set.YValues(), UnitFactor(kPrefixNone, set.m_unitPrefix), entry.m_info.m_yMax);
    const std::int32_t maxTicks =
        MaxTickCount(static_cast<float>(g.m_plotRect.top), static_cast<float>(g.m_plotRect.bottom), 5, 0.0f);
    // With more decades than ticks the step grows and may be fractional: 24 decades for 10 ticks
    // give 2.4, and labels are then not all whole powers of 10.
    if (s.range.hi - s.range.lo > static_cast<float>(maxTicks))
        s.step = (s.range.hi - s.range.lo) / static_cast<float>(maxTicks);
    s.labelFactor = UnitFactor(kPrefixNone, set.m_displayPrefix);
    s.decimals = set.m_decimals;
    s.exponent = set.m_scientific != 0;
    return s;
}

// Exponent 3 with a label factor of 0.001 gives the label value 1.
std::string LogLabel(const LogScale& s, float exponent) {
    const auto value = static_cast<float>(s.labelFactor * std::pow(10.0, exponent));
    const float shown = std::fabs(static_cast<double>(value)) < kZeroLabel ? 0.0f : value;
    return FormatNumber(shown, s.decimals, false, s.exponent);
}

} // namespace

// Works like the linear plan but maps exponents to pixels; the power of 10 is taken just for the
// label. Unlike there, a tick exactly on the top edge counts, so the upper end of the decades gets
// its label.
AxisPlan CGraphAxes::PlanLogYAxis(const CPlotLine& entry, const CDataSet& set) const {
    const CGraphViewBase& g = m_graph;
    const LogScale s = LogYScale(g, entry, set);
    AxisPlan plan;
    plan.shown = true;
    plan.colour = set.m_colour;
    const PlotRect& r = g.m_plotRect;
    // A fractional step can land just past hi through rounding; without this margin the top label
    // would be lost.
    const float tolerance = s.step * 1e-3f;
    for (std::int32_t k = 0;; ++k) {
        const float e = s.range.lo + static_cast<float>(k) * s.step;
        // The limit on k ends the loop should the exponents fail to pass hi.
        if (!(e <= s.range.hi + tolerance) || k > 4096)
            break;
        const std::int32_t py = g.ValueToPixelY(e, s.range.lo, s.range.hi);
        const std::int32_t spacing = std::max(1, py - g.ValueToPixelY(e + s.step, s.range.lo, s.range.hi));
        if (r.top <= py && py <= r.bottom) {
            const std::string text = LogLabel(s, e);
            plan.major.push_back({py, static_cast<float>(s.labelFactor * std::pow(10.0, e)), text});
        }
        const double minor = py + spacing * 0.5;
        if (r.top <= minor && minor <= r.bottom)
            plan.minor.push_back(TruncateToInt32(minor));
    }
    return plan;
}

// Measures the labels at the two ends of the range and takes the wider, as small exponents need
// decimals and large ones digits.
std::int32_t CGraphAxes::MeasureLogYAxis(const CPlotLine& entry, const CDataSet& set) const {
    const LogScale s = LogYScale(m_graph, entry, set);
    return std::max(m_metrics.TextWidth(LogLabel(s, s.range.lo)),
                    m_metrics.TextWidth(LogLabel(s, s.range.hi))) +
           5;
}

// Falls back to the width of the number 10 when no shown plot is selected, so the strip keeps a
// sensible width on an empty graph.
std::int16_t CGraphAxes::MeasureYLabelStrip() const {
    const CGraphViewBase& g = m_graph;
    const std::int32_t selected = g.m_selectedPlot;
    // The index is checked against the plot count before it is used to fetch the data set; the
    // order must stay.
    const bool selectedShown = selected >= 0 && selected < g.GetPlotCount() &&
                               g.IsPlotShown(g.GetPlotDataSet(static_cast<std::int16_t>(selected)));
    std::int32_t width = 0;
    if (g.GetPlotCount() > 0 && g.GetShownPlotCount() > 0 && selectedShown)
        width = MeasureYAxis(static_cast<std::int16_t>(selected)) + 8;
    else
        width = m_metrics.TextWidth(FormatNumber(10.0f, 0)) + 10 + 8;
    // Clamped before the cast, because a larger width would not fit 16 bits and could turn
    // negative.
    return static_cast<std::int16_t>(std::clamp(width, 0, 32767));
}

// The result is not null, and PlanXAxis compares it by address with the graph's time base to
// choose between two ways of making ticks.
const CDataSet* CGraphAxes::XTimeBase() const {
    const CGraphViewBase& g = m_graph;
    const IGraphHost& host = g.Host();
    const CDataSet* run = host.GetCurrentRun();
    if (g.GetPlotCount() == 0 || run == nullptr || (host.IsRunning() && host.IsLiveDataOff()))
        return &g.GetTimeBase();
    return run;
}

// Whole numbers without plots, two decimals for a data series or without a run, else the run's
// time format. The value passed in is already in the display unit.
std::string CGraphAxes::XTickText(float value) const {
    const CGraphViewBase& g = m_graph;
    const IGraphHost& host = g.Host();
    if (g.GetPlotCount() == 0)
        return FormatNumber(value, 0);
    const CDataSet* run = host.GetCurrentRun();
    if (run == nullptr || g.m_xAxisMode == XAxisMode::DataSeries)
        return FormatNumber(value, 2);
    const RateDescriptor rd = GetRateDescriptor(run->m_rateCode, run->m_inputCount, host.GetLoggerKind());
    return g.FormatXValue(run->m_startTime, rd, value, 0, 1, value, value);
}

AxisPlan CGraphAxes::PlanXAxis() const {
    const CGraphViewBase& g = m_graph;
    const IGraphHost& host = g.Host();
    const PlotRect& r = g.m_plotRect;
    const CDataSet* base = XTimeBase();
    const bool onTimeBase = base == &g.GetTimeBase();
    AxisPlan plan;
    plan.shown = true;
    plan.colour = g.m_xAxisColour;

    float xMin = g.m_xMin;
    float xMax = g.m_xMax;
    TickRange ticks;
    std::int32_t maxLabels = 0;
    float xFactor = 1.0f; // ticks are values in the X series' display unit, pixels in its stored one
    if (onTimeBase) {
        // The time base gives its own ends as ticks, one unit apart, with no thinning. Its range
        // replaces the graph's for the pixel mapping and goes out in xRange, so that the plan's
        // user can tell which range the pixels belong to.
        ticks = {base->m_yMin, base->m_yMax, 1.0f};
        xMin = base->m_yMin;
        xMax = base->m_yMax;
        plan.xRange = std::pair{xMin, xMax};
        // Both ends count: 0..10 gives 11 labels.
        maxLabels = TruncateToInt32(static_cast<double>(ticks.last) - ticks.first) + 1;
    } else {
        // The label at the right end stands for all of them when the available room is worked out.
        std::int32_t labelPx = 0;
        if (g.m_xAxisMode == XAxisMode::DataSeries) {
            labelPx = m_metrics.TextWidth(FixedWidthTwoDecimals(xMax)) + 10;
        } else {
            const RateDescriptor rd =
                GetRateDescriptor(base->m_rateCode, base->m_inputCount, host.GetLoggerKind());
            const auto whole = static_cast<float>(TruncateToInt32(xMax));
            labelPx =
                m_metrics.TextWidth(g.FormatXValue(base->m_startTime, rd, whole, 0, 1, whole, whole)) + 25;
        }
        if (const CDataSet* xSet = g.GetXDataSet(); xSet != nullptr)
            xFactor = UnitFactor(xSet->m_unitPrefix, xSet->m_displayPrefix);
        // The step is chosen in display units so that the labels, not the stored values, fall on
        // round numbers.
        const float a = xMin * xFactor;
        const float b = xMax * xFactor;
        // Each label takes its width and a gap of 10: 600 pixels with a label width of 40 give 600
        // / 50 + 1 = 13.
        maxLabels = (r.right - r.left) / (labelPx + 10) + 1;
        const float step = DecadeStep(b - a);
        if (UsableStep(step))
            ticks = ThinnedTicks(a, b, step, std::max(maxLabels, 1));
    }

    // The loop divides by xFactor to get back to stored values, so 0 must not reach it.
    if (UsableStep(ticks.step) && xFactor != 0.0f) {
        const float tolerance = ticks.step * 1e-3f;
        for (std::int32_t k = 0; k <= std::max(maxLabels, 1) + 2; ++k) {
            const float v = ticks.first + static_cast<float>(k) * ticks.step;
            if (!(v <= ticks.last + tolerance))
                break;
            const std::int32_t px = ValueToPixelX(r, v / xFactor, xMin, xMax);
            const std::int32_t spacing = ValueToPixelX(r, (v + ticks.step) / xFactor, xMin, xMax) - px;
            // The left edge counts and the right one does not, so a tick exactly at the right end
            // gets no label.
            if (r.left <= px && px < r.right)
                plan.major.push_back({px, v, XTickText(v)});
            // Lies half a step left of its tick, so the first tick beyond the right edge still
            // supplies the minor tick before it.
            const double minor = px - spacing * 0.5;
            if (r.left < minor && minor < r.right)
                plan.minor.push_back(TruncateToInt32(minor));
        }
    }

    // An empty graph has no title. Otherwise a title from the host replaces both the series name
    // and the word Time.
    if (g.GetPlotCount() > 0) {
        const CDataSet* xSet = g.GetXDataSet();
        plan.title = g.m_xAxisMode == XAxisMode::DataSeries && xSet != nullptr
                         ? xSet->m_name + " (" + xSet->m_unit + ")"
                         : std::string("Time");
        if (const std::string documentTitle = host.GetXAxisTitle(); !documentTitle.empty())
            plan.title = documentTitle;
    }
    return plan;
}
