#pragma once

#include "graph/GraphViewBase.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Where a cursor stands on the graph: the pixel of its sample, and whether its mark is drawn there
// (the pixel lies in the plot area widened by one pixel to the right and below).
struct CursorMark {
    PixelPoint tip;
    bool inside = false;
};

// Cursor `which` (1 or 2): its X on the X range and its Y on its plot's Y scale (log10 of the
// value on the decades of a logarithmic plot). None while the cursor is off or its series is not
// shown.
[[nodiscard]] std::optional<CursorMark> LocateCursor(const CGraphViewBase& graph, std::int32_t which);

// One stroke of a mark, from `from` up to but not including `to`.
struct PixelSegment {
    PixelPoint from;
    PixelPoint to;
    friend bool operator==(const PixelSegment&, const PixelSegment&) = default;
};

// A cursor's arrow onto its sample at tip: a 15-pixel stem and two head strokes 3 pixels across and
// 6 along. Cursor 1's stands above the sample pointing down, cursor 2's below it pointing up.
[[nodiscard]] std::array<PixelSegment, 3> CursorArrow(PixelPoint tip, bool pointsDown);

// The read-out line under the plot area. With cursor 1 alone: its X and Y, "X = <x> <x unit>  Y = <y>
// (<y unit>)" on a time axis (the X as the axis shows time), with one blank before "Y" for sample
// numbers or an X data series. With both cursors: "dX = <dx> <x unit> dY = <dy> (<y unit>)", and on
// a time axis "  1/dt = <f>Hz" when the cursors' X differ. Y values are shown in the series' display
// prefix with its decimals; the missing value shows "N/A". A series with a fit text shows that
// instead. Empty while cursor 1 is off or its series not shown, and for two cursors on an axis whose
// time title is neither "Time" nor "Samples".
[[nodiscard]] std::string CursorReadoutText(const CGraphViewBase& graph);
