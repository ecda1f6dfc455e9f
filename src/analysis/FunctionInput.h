#pragma once

#include <cstdint>
#include <span>
#include <string>

class CDataSet;

// The input of a computed function of one data series: the series G1, whether its time takes the
// place of its values, the X array (sample numbers) and value array of equal length, the inclusive
// index range (-1 and -1: the whole array; normalised by ClampIndexRange), and the name and unit
// that the result takes unchanged. The arrays are G1's own, or the pairs of G1 with the graph's
// X-axis series; they are read, never changed, and must outlive the call.
struct FunctionInput {
    const CDataSet* g1 = nullptr;
    bool g1IsTime = false; // ignored by the computations that take no time
    std::span<const float> x;
    std::span<const float> values;
    std::int32_t from = -1;
    std::int32_t to = -1;
    std::string name;
    std::string unit;
};
