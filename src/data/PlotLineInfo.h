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
//
// The reserved fields and the word list have no known meaning: they are copied with the line, and
// the project file writes an empty word list and skips the one it reads.
class CPlotLineInfo : public LineFields {
public:
    std::int16_t m_xPlotIndex = 0;  // X-axis line: index of the plot used as X axis, -1 for time
    CDataSet* m_pDataSet = nullptr; // the data series shown; non-owning
    VariantValue m_value;           // a saved graph keeps the plot's index in the graph here
    std::int32_t m_reserved = 0;
    std::string m_caption;                // title of the line; "Time" in the X-axis line after a reset
    std::int32_t m_selectedMark = 0;      // set on channel line 0 after a reset
    std::int32_t m_reservedAfterKind = 0; // 0 after reading from a file
    // A channel line's place in the logger's channel list, its logger input and the quantity of the
    // input's sensor; -1 each after a reset.
    std::int16_t m_channelIndex = 0;
    std::int16_t m_wordCount = 0; // valid entries of m_words
    std::array<std::int16_t, 16> m_words{};
    std::int16_t m_reservedBeforeInput = 0;
    std::int16_t m_input = 0;
    std::int16_t m_quantity = 0;
    // The X-axis line: the sensor number of the input used as X axis, which a run's series of that
    // sensor is matched with; -1 after a reset.
    std::int16_t m_xSensorNumber = 0;
    float m_dragYMin = 0.0f; // Y range when the current axis drag began; not kept in files
    float m_dragYMax = 0.0f;
};
