#pragma once

#include <cstdint>

class CDataSet;

// How the Functions dialog computed a data series: the function and its inputs. The pointers are
// non-owning and are cleared when the data set they point at is destroyed.
struct OnlineFunctionRecord {
    std::int16_t functionIndex = 0;
    CDataSet* g1 = nullptr;
    std::uint8_t g1TimeFlag = 0;
    CDataSet* pairedX = nullptr;
    CDataSet* g2 = nullptr;
    std::uint8_t g2TimeFlag = 0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};
