#pragma once

#include <cstdint>

// What the next paint of the graph must rebuild. A paint handles the pending reason and then leaves
// it at CursorsOnly, so that a later cursor-only request can repaint from the off-screen picture.
enum class RedrawReason : std::int32_t {
    Full = 1,        // data, plots, ranges or settings changed
    ModeChange = 2,  // a full redraw that stays pending until a paint has handled it
    Incremental = 3, // never requested: set while new samples are drawn straight into the window
    CursorLayer = 4, // a cursor placed, grabbed or dragged while idle
    RubberBand = 5,  // the zoom box moved
    AxisDragX = 6,   // the X label strip is dragged
    Selection = 7,   // the selected plot changed, or a Y label strip is dragged
    CursorsOnly = 8, // the off-screen picture with the cursors on top
    Annotations = 9, // an annotation label moved, or the annotation-move tool went off
    Prediction = 10, // a prediction point was added
    ManualFit = 11,  // the manual curve fit changed its curve
};
