#pragma once

#include <cstdint>

// How the graph draws X values.
enum class XAxisMode : std::int32_t {
    Time = 1,       // the plotted series' own X values (sample numbers), labelled as time
    DataSeries = 2, // point i of each plot is drawn at value i of the X data series
    Timing = 3,     // like Time, with the plots drawn as bars
};
