#pragma once

#include "data/LineFields.h"

#include <cstdint>

// The line settings that the drawing reads, under their meaning: the Y axis of the line is
// logarithmic while line word 5 is set, and line word 2 is its line width in pixels (1 by default),
// by which the drawn line is centred.
[[nodiscard]] inline bool IsLogarithmic(const LineFields& line) {
    return line.m_lineWord5 != 0;
}

[[nodiscard]] inline std::int32_t LineWidth(const LineFields& line) {
    return line.m_lineWord2;
}
