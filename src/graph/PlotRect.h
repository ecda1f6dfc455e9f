#pragma once

#include <cstdint>

// The plot area of the graph in client pixels. Right and bottom are the far edges; an empty
// rectangle (all zero) is the state before the first layout.
struct PlotRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const PlotRect&, const PlotRect&) = default;
};
