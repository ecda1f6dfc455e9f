/*
 * Replaces the plotted series with cut copies of themselves. The cursors' X values are first
 * turned into whole numbers, then CropSpanOf turns those into an index range for each series, and
 * CopyOf cuts X and Y with the same range so that the pairs stay together. Cursors, scale and
 * drawing are brought up to date once, after the last copy.
 */
#include "graph/GraphCrop.h"

#include "data/DataSeries.h"
#include "data/DataSetRegistry.h"
#include "graph/AxisSteps.h"
#include "graph/GraphViewBase.h"

#include <algorithm>
#include <vector>

namespace {

const char* const kCroppedFolder = "Cropped data";

// Both ends are cut to the array's real length, so a short array gives fewer values instead of a
// read past its end: 5 values with first 3 and count 4 give the two at 3 and 4.
FloatArrayPtr CopyOf(std::span<const float> values, const CropSpan& span) {
    const auto from = std::min(static_cast<std::size_t>(span.first), values.size());
    const auto to = std::min(from + static_cast<std::size_t>(span.count), values.size());
    return std::make_shared<FloatArray>(values.begin() + static_cast<std::ptrdiff_t>(from),
                                        values.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

CropSpan CropSpanOf(float firstX, std::int32_t count, std::int32_t from, std::optional<std::int32_t> to) {
    if (count <= 0)
        return {};
    // 64 bits keep the subtractions below from overflowing. Example: firstX 10, count 5, from 12,
    // to 20 give first 2 and last min(10, 4) = 4, so the result is {2, 3}.
    std::int64_t lo = from;
    std::int64_t hi = to.value_or(from);
    if (to && hi < lo)
        std::swap(lo, hi);
    const std::int64_t offset = TruncateToInt32(firstX);
    const std::int64_t first = std::max<std::int64_t>(lo - offset, 0);
    const std::int64_t last = to ? std::min<std::int64_t>(hi - offset, count - 1) : count - 1;
    if (first > last)
        return {static_cast<std::int32_t>(std::min<std::int64_t>(first, count)), 0};
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last - first + 1)};
}

void CropBetweenCursors(CGraphViewBase& g) {
    g.KeepCursorsOnSamples();
    if (g.m_pCursor1Set == nullptr || g.m_xAxisMode != XAxisMode::Time)
        return;
    const std::int32_t from = TruncateToInt32(g.m_cursor1X);
    std::optional<std::int32_t> to;
    if (g.m_pCursor2Set != nullptr)
        to = TruncateToInt32(g.m_cursor2X);

    std::vector<CDataSet*> sources;
    // The list is complete before the first RemovePlot, which changes the plots being walked here.
    // A series plotted twice is taken once.
    for (std::int16_t i = 0; i < g.GetPlotCount(); ++i) {
        CDataSet* set = g.GetPlotDataSet(i);
        if (set != nullptr && std::find(sources.begin(), sources.end(), set) == sources.end())
            sources.push_back(set);
    }
    IGraphHost& host = g.Host();
    host.ResetTable();
    for (CDataSet* source : sources) {
        g.RemovePlot(source);
        const CropSpan span = CropSpanOf(source->GetX(0), source->GetXCount(), from, to);
        CDataSet* folder = host.GetNamedFolder(kCroppedFolder);
        if (folder == nullptr)
            continue;
        DataSeriesParams params;
        params.folder = folder;
        params.x = CopyOf(source->XValues(), span);
        params.y = CopyOf(source->YValues(), span);
        params.loggerModel = source->m_loggerModel;
        params.name = source->m_name;
        params.rateCode = source->m_rateCode;
        params.inputCount = source->m_inputCount;
        params.unit = source->m_unit;
        params.startTime = source->m_startTime;
        CDataSeries* copy = host.CreateDataSet(std::move(params), 0);
        if (copy == nullptr)
            continue;
        // X becomes the sample's index, replacing the values copied from the source.
        for (std::int32_t i = 0; i < copy->GetXCount(); ++i)
            copy->SetX(i, static_cast<float>(i));
        copy->m_colour = source->m_colour;
        copy->m_nodeKind = source->m_nodeKind;
        copy->m_autoscaleFloor = source->m_autoscaleFloor;
        copy->m_unitPrefix = source->m_unitPrefix;
        copy->m_displayPrefix = source->m_displayPrefix;
        copy->m_bShown = 0;
        host.ShowDataNode(copy);
    }
    g.PlaceCursor1(0, nullptr);
    g.PlaceCursor2(1);
    g.AutoScale(0);
    g.Redraw(RedrawReason::Full);
}
