/*
 * Places the cursors and their arrows in pixels and words the read-out line for them.
 * CursorReadoutText settles the units, factor and number form first, then handles cursor 1 alone,
 * and past that point both cursors are set. Within each part the X data series is tested before
 * the time axis, and sample numbers come last. Nothing is stored, so the text holds for the
 * graph's state at the call.
 */
#include "graph/CursorReadout.h"

#include "data/DataSet.h"
#include "format/MissingValue.h"
#include "format/NumberFormat.h"
#include "format/SamplingRates.h"
#include "format/Units.h"
#include "graph/AxisSteps.h"
#include "graph/GraphCursors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kStem = 15;
constexpr std::int32_t kHeadAcross = 3;
constexpr std::int32_t kHeadAlong = 6;

// The value in the display prefix; the missing value stays missing.
float Shown(float value, float factor) {
    // The test comes before the scaling, since a scaled marker would no longer equal MissingValue
    // and would be shown as a number.
    return value == MissingValue ? MissingValue : value * factor;
}

} // namespace

std::optional<CursorMark> LocateCursor(const CGraphViewBase& g, std::int32_t which) {
    // Any number other than 2 is taken as cursor 1.
    const CDataSet* set = which == 2 ? g.m_pCursor2Set : g.m_pCursor1Set;
    if (set == nullptr || !g.IsPlotShown(set))
        return std::nullopt;
    const float x = which == 2 ? g.m_cursor2X : g.m_cursor1X;
    const float y = which == 2 ? g.m_cursor2Y : g.m_cursor1Y;
    CursorMark mark;
    // X and Y are mapped separately: X on the graph's own range, Y through the plot that shows the
    // series, so two cursors on different plots can use different Y scales.
    mark.tip = {g.ValueToPixelX(x, g.m_xMin, g.m_xMax), PlotValueToPixelY(g, g.FindPlot(set), y)};
    const PlotRect& r = g.m_plotRect;
    mark.inside =
        mark.tip.x >= r.left && mark.tip.x <= r.right && mark.tip.y >= r.top && mark.tip.y <= r.bottom;
    return mark;
}

std::array<PixelSegment, 3> CursorArrow(PixelPoint tip, bool pointsDown) {
    // Pixel Y grows downward, so -1 puts the arrow above its tip. A tip at (100, 50) pointing down
    // has its stem end at (100, 35) and its head ends at (103, 44) and (97, 44).
    const std::int32_t up = pointsDown ? -1 : 1; // the side the arrow stands on
    return {PixelSegment{tip, {tip.x, tip.y + up * kStem}},
            PixelSegment{tip, {tip.x + kHeadAcross, tip.y + up * kHeadAlong}},
            PixelSegment{tip, {tip.x - kHeadAcross, tip.y + up * kHeadAlong}}};
}

std::string CursorReadoutText(const CGraphViewBase& g) {
    const CDataSet* s = g.m_pCursor1Set;
    if (s == nullptr || !g.IsPlotShown(s))
        return {};
    if (!s->m_fitText.empty())
        return s->m_fitText;

    const IGraphHost& host = g.Host();
    const float factor = UnitFactor(s->m_unitPrefix, s->m_displayPrefix);
    const std::string yUnit = "(" + UnitPrefixText(s->m_displayPrefix) + s->m_unit + ")";
    // Stays null when the axis is set to a data series but none is chosen; the text then falls
    // through to the time or sample forms.
    const CDataSet* xSeries = g.m_xAxisMode == XAxisMode::DataSeries ? g.GetXDataSet() : nullptr;
    const std::string timeTitle = host.GetXLineTimeTitle();
    const bool time = timeTitle == "Time";
    std::string xUnit;
    if (xSeries != nullptr)
        xUnit = UnitPrefixText(xSeries->m_unitPrefix) + xSeries->m_unit;
    else if (time)
        xUnit = CGraphViewBase::GetTimeUnitSuffix(host.GetXLineTimeUnit());
    else
        xUnit = "(Samples)";
    const bool xExponent = host.GetXLineExponentForm() != 0;
    const bool yExponent = s->m_scientific != 0;
    const RateDescriptor rd = GetRateDescriptor(s->m_rateCode, s->m_inputCount, host.GetLoggerKind());
    const float x1 = g.m_cursor1X;
    const float y1 = Shown(g.m_cursor1Y, factor);
    // Drops the part of a cursor's X after the point, so FormatXValue gets whole sample numbers as
    // its reference: 12.7 becomes 12.
    const auto sample = [](float x) { return static_cast<float>(TruncateToInt32(x)); };

    if (g.m_pCursor2Set == nullptr) {
        const std::string y = FormatNumber(y1, s->m_decimals, false, yExponent) + " " + yUnit;
        if (xSeries != nullptr)
            return "X = " + FormatNumber(x1, 2, false, xExponent) + " " + xUnit + " Y = " + y;
        if (time)
            return "X = " + g.FormatXValue(s->m_startTime, rd, x1, 0, 1, sample(x1), 0.0f) + " " + xUnit +
                   "  Y = " + y;
        // The range 0..10 asks for the decimals of ten samples: an interval of 0.02 spans 0.2 and
        // gives 2.
        const std::int32_t decimals = GetDecimalsForScale(static_cast<float>(rd.interval), 0.0f, 10.0f);
        return "X = " + FormatNumber(x1, decimals, false, yExponent) + " " + xUnit + " Y = " + y;
    }

    const float x2 = g.m_cursor2X;
    const float y2 = Shown(g.m_cursor2Y, factor);
    // A difference with a missing end is itself missing; subtracting the marker would give a
    // plausible but meaningless number.
    const float dy = y1 == MissingValue || y2 == MissingValue ? MissingValue : y2 - y1;
    const std::string dY = " dY = " + FormatNumber(dy, s->m_decimals, false, yExponent) + " " + yUnit;
    if (xSeries != nullptr)
        return "dX = " + FormatNumber(x2 - x1, 2, false, xExponent) + " " + xUnit + dY;
    if (time) {
        std::string text =
            "dX = " + g.FormatXValue(s->m_startTime, rd, x2, 0, 2, sample(x1), sample(x2)) + " " + xUnit + dY;
        // Two cursors on one sample have no time between them to divide by.
        if (x1 != x2) {
            // X counts samples, so the interval turns the distance into time: 50 samples at 0.01
            // are 0.5, which gives 2. An interval of 0 gives infinity, and the frequency is left
            // out.
            const double hz = 1.0 / (std::fabs(static_cast<double>(x2) - x1) * rd.interval);
            if (std::isfinite(hz))
                text += "  1/dt = " + FormatNumber(static_cast<float>(hz), 2, false, xExponent) + "Hz";
        }
        return text;
    }
    if (timeTitle == "Samples") {
        // The host's decimals are an upper limit here; a coarse interval can still show fewer.
        const std::int32_t decimals = std::min<std::int32_t>(
            GetDecimalsForScale(static_cast<float>(rd.interval), 0.0f, 10.0f), host.GetXLineDecimals());
        return "dX = " + FormatNumber(x2 - x1, decimals, false, xExponent) + " " + xUnit + dY;
    }
    return {};
}
