#pragma once

#include "graph/GraphViewBase.h"

#include <cstdint>

class CDataSet;
class CPlotLine;

// The pixel row at which plot entry `entry` draws a value: on the entry's Y range, or, on a
// logarithmic plot, log10 of the value on the plot's decades (the scale its axis shows).
[[nodiscard]] std::int32_t PlotValueToPixelY(const CGraphViewBase& graph, const CPlotLine& entry,
                                             float value);

// The shown plot whose value at the tapped X lies nearest to the tap vertically (the first of equal
// distances), with the sample found there in *index (may be null). Plots without samples take no
// part. Null without a current run or a shown plot.
[[nodiscard]] CDataSet* FindPlotAt(const CGraphViewBase& graph, PixelPoint at, std::int32_t* index);

// The graph's two cursors: each sits on a sample of a plotted series and keeps that sample's index,
// X value (the X-axis value: the series' own X, or the X data series' value in XY mode) and Y value
// (scaled as GetY scales). Cursor 2 is only ever on cursor 1's series, and m_cursorSpacing is its
// index less cursor 1's whenever it is on.
//
// In XY mode with a manual column as the X axis, the column's sample i stands for the plotted
// series' sample i - o, o being the series' first X; the cursor index then counts the column's
// samples.
//
// Works on the graph's own members and keeps nothing itself, so it is made for each operation.
// UI thread only.
class CGraphCursors {
public:
    explicit CGraphCursors(CGraphViewBase& graph) : m_g(graph) {}

    // See CGraphViewBase::PlaceCursor1, PlaceCursor2, DragCursor and StepCursor.
    void PlaceCursor1(std::int32_t place, const PixelPoint* at);
    void PlaceCursor2(std::int32_t remove);
    void DragCursor(std::int32_t x, std::int32_t y);
    std::int32_t StepCursor(std::int32_t direction);
    // The press of a tap with any tool but the zoom box and the annotation mover: places cursor 1
    // when it is off, then grabs cursor 1 when the tap is within 5 pixels across and 10 below to 20
    // above its sample (its arrow stands above it), else cursor 2 within 5 across and 5 above to 20
    // below its sample.
    void TapCursors(std::int32_t x, std::int32_t y);
    // See CGraphViewBase::KeepCursorsOnSamples.
    void KeepOnSamples();

private:
    // One cursor's members.
    struct Cursor {
        CDataSet*& set;
        std::int32_t& index;
        float& x;
        float& y;
    };
    [[nodiscard]] Cursor CursorNumber(std::int32_t which);
    static void Put(Cursor cursor, CDataSet* set, std::int32_t index, float x, float y);
    void RemoveBoth();
    void PlaceByCommand();
    void PlaceAtTap(PixelPoint at);
    void Grab(std::int32_t which, std::int32_t x, std::int32_t y);
    // Whether the cursor had to move.
    bool KeepOnSample(Cursor cursor);
    void UpdateSpacing();
    // Redraws the cursor layer, or the whole graph while a run records or playback runs.
    void RedrawCursorLayer();

    CGraphViewBase& m_g;
};
