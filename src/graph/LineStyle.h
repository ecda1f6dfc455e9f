#pragma once

#include "data/LineFields.h"

#include <cstdint>

// The line settings that the drawing reads: the Y axis of the line is logarithmic while its
// logarithmic flag is set, and the line is drawn that many pixels wide (1 by default), centred.
[[nodiscard]] inline bool IsLogarithmic(const LineFields& line) {
    return line.m_logScale != 0;
}

[[nodiscard]] inline std::int32_t LineWidth(const LineFields& line) {
    return line.m_lineWidth;
}
