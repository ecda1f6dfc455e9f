#pragma once

#include <cstdint>
#include <optional>

class CGraphViewBase;

// The samples of one series that a crop keeps: indexes first .. first + count - 1.
struct CropSpan {
    std::int32_t first = 0;
    std::int32_t count = 0;
    friend bool operator==(const CropSpan&, const CropSpan&) = default;
};

// For a series of `count` samples on the time axis whose first X value is firstX (so sample i has X
// firstX + i): the samples from X `from` through X `to`, both whole sample numbers taken in either
// order, or without `to` from `from` to the last sample. Cut to the series; empty when nothing of
// it lies in the range.
[[nodiscard]] CropSpan CropSpanOf(float firstX, std::int32_t count, std::int32_t from,
                                  std::optional<std::int32_t> to);

// The crop of CGraphViewBase::Crop: with cursor 1 on and the time axis, every plotted series'
// samples between the cursors (from cursor 1 to the end without cursor 2) are copied into a new
// series of the folder "Cropped data" (made once) with the source's name, unit, rate, inputs,
// logger model, start time, colour, kind, autoscale floor and unit prefixes, its X values renumbered
// 0, 1, 2 ...; the graph takes the sources off and shows the copies. The sources stay as they are.
// The table loses its columns, the cursors go and the graph autoscales.
void CropBetweenCursors(CGraphViewBase& graph);
