#pragma once

#include "data/LineFields.h"
#include "data/VariantValue.h"

#include <array>
#include <cstdint>
#include <string>

class CDataSet;

// The display settings of one line that the graph or a meter shows: which data series, and its line
// fields (LineFields) with the further words that the graph and the document keep. The document's
// X-axis line uses the display unit prefix for its time unit (AxisTimeUnit). Default: no data set,
// empty texts and value, every number 0. Copies copy every field.
class CPlotLineInfo : public LineFields {
public:
    std::int16_t m_xPlotIndex = 0;  // X-axis line: index of the plot used as X axis, -1 for time
    CDataSet* m_pDataSet = nullptr; // the data series shown; non-owning
    VariantValue m_value;           // a saved graph keeps the plot's index in the graph here
    std::int32_t m_reserved = 0;
    std::string m_caption;                // title of the line; "Time" in the X-axis line after a reset
    std::int32_t m_selectedMark = 0;      // set on channel line 0 after a reset
    std::int32_t m_reservedAfterKind = 0; // 0 after reading from a file
    std::int16_t m_sensorIndex1 = 0;      // -1 after a reset
    std::int16_t m_wordCount = 0;         // valid entries of m_words
    std::array<std::int16_t, 16> m_words{};
    std::array<std::int16_t, 4> m_fourWords{}; // [1] and [2] are sensor-index words 2 and 3; [3] the
                                               // X-axis sensor number in the X-axis line
    float m_dragYMin = 0.0f;                   // Y range when the current axis drag began; not kept in files
    float m_dragYMax = 0.0f;
};
