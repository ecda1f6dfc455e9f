#pragma once

#include <cstdint>

// What a tap or drag on the graph does (the graph's m_tool), and the tool-switch actions of
// CGraphViewBase::SetTool that leave the tool as it is.
enum GraphTool : std::int32_t {
    kToolNone = 0,           // a tap places or grabs a cursor
    kToolZoomBox = 1,        // a drag draws a rubber band; the release zooms to it
    kToolZoomIn = 2,         // action
    kToolZoomOut = 3,        // action
    kToolCursors = 5,        // taps place or grab cursors; SetTool(5, on) also switches cursor 1
    kToolCursor2 = 6,        // SetTool(6, on) switches cursor 2; the tool becomes kToolCursors
    kToolAutoscale = 7,      // action
    kToolPredict = 8,        // a tap adds a prediction point
    kToolPredictErase = 9,   // a tap erases prediction points
    kToolAnnotationMove = 10 // a drag moves an annotation label
};

// What CGraphViewBase::HitTestAxisStrip answers besides a plot index (the Y strip of that plot).
inline constexpr std::int32_t kStripX = -1;    // the X label strip
inline constexpr std::int32_t kStripNone = -2; // m_dragStrip between drags: no strip grabbed
inline constexpr std::int32_t kStripElsewhere = -9;
