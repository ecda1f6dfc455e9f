#pragma once

#include "graph/GraphViewBase.h"
#include "graph/PlotRect.h"
#include "graph/XAxisMode.h"

#include <cstdint>
#include <span>
#include <vector>

// Where one plot's values land: the plot area with the X range and the Y range that the transforms
// map into (decade exponents on a logarithmic axis, whose values are mapped as their log10).
struct PlotGeometry {
    PlotRect rect;
    float xMin = 0.0f;
    float xMax = 10.0f;
    float yMin = 0.0f;
    float yMax = 10.0f;
    bool logY = false;
};

// The values of one plot, read in place. A point of sample k has the stored Y y[k] times yFactor
// (a stored missing value stays missing) and, on the time axis, the X x[k]; against a data series
// as X axis, the X is xAxis[j] times xAxisFactor with j = k plus the whole part of x[0] (j = the X
// series' last index from its length on).
struct PlotValues {
    std::span<const float> x;
    std::span<const float> y;
    float yFactor = 1.0f;
    std::int32_t sampleCount = 0; // the length of the X array
    std::span<const float> xAxis;
    float xAxisFactor = 1.0f;
};

// How the points are drawn: joined (line), dotted (markers) or as bars down to the plot bottom
// (timing data); the line is centred by half its width. While live (a run records or playback
// runs) points beyond the ranges ask for an autoscale; a point right of xPendingFraction of the
// plot width asks for an X autoscale.
struct PlotStyle {
    XAxisMode mode = XAxisMode::Time;
    bool line = true;
    bool markers = false;
    std::int32_t lineWidth = 1;
    bool live = false;
    double xPendingFraction = 0.8;
};

// What to draw for one plot. The line's points are joined in order; markers are centres of 4 x 4
// dots; bars are (left, top, right, bottom) with right and bottom exclusive.
struct PlotPath {
    std::vector<PixelPoint> line;
    std::vector<PixelPoint> markers;
    std::vector<PlotRect> bars;
    bool yAutoScaleDue = false;
    bool xAutoScaleDue = false;
    std::int32_t lastDrawn = -1; // the last sample of the range, last - 1
};

// The points of samples first .. last - 1 (last below 0 or past the sample count: up to the count;
// first below 0: 0). A sample whose Y is missing or not a number of the axis (not finite; not
// positive on a logarithmic axis) is skipped, and so is one without a finite X: the line runs on
// from the point before to the point after it. The first point drawn asks for a Y autoscale when
// the series has fewer than 4 samples.
//
// With reduce, points that share a pixel column of the plot area (after centring) are cut to the
// column's first, lowest, highest and last point, and points left or right of the plot area to the
// first and last of each stretch: the same pixels as every segment, in time that grows with the
// pixel columns. On the time axis with sorted X values a column is found by binary search and its
// values are scanned for their extremes only.
[[nodiscard]] PlotPath PlanPlotPath(const PlotGeometry& geometry, const PlotValues& values,
                                    const PlotStyle& style, std::int32_t first, std::int32_t last,
                                    bool reduce);

// The minimum and maximum of values, and whether every value is finite and above MissingValue (so
// that none of them is to be skipped). The scan the reduced drawing makes of a pixel column;
// min is +infinity and max -infinity for no values.
struct ValueScan {
    float min;
    float max;
    bool clean;
};
[[nodiscard]] ValueScan ScanValues(std::span<const float> values);
