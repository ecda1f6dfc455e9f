#pragma once

#include <cstdint>
#include <string>

// A caption that the user attached to one sample of a data series; the data series keeps its
// annotations in the order they were added.
struct GraphAnnotation {
    std::int32_t sample = 0; // index of the annotated sample in its data series
    std::string caption;
    double angle = 0.0;        // direction from the sample to the label, radians, from straight up, clockwise
    double distance = 0.0;     // from the sample to the label's anchor, pixels
    std::int32_t side = 0;     // 1 when made with cursor 1 in the right half of the X range
    double dragAngle = 0.0;    // angle when the current label drag began; not kept in files
    double dragDistance = 0.0; // distance when the current label drag began; not kept in files

    bool operator==(const GraphAnnotation&) const = default;
};
