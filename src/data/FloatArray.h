#pragma once

#include <memory>
#include <vector>

// The X or Y values of a data set: 32-bit floats, Y in the base unit of the quantity.
//
// A data set holds each array through a shared pointer, so that the logger link, which appends a
// run's samples, and the run's data series fill and read the same array without a copy: the link
// makes the arrays at run start, the series takes them, and both keep them alive for as long as
// either needs them. Appending is amortised O(1). All access is on the UI thread; a span or pointer
// into an array is valid only until the next append.
using FloatArray = std::vector<float>;
using FloatArrayPtr = std::shared_ptr<FloatArray>;

[[nodiscard]] inline FloatArrayPtr MakeFloatArray() {
    return std::make_shared<FloatArray>();
}
