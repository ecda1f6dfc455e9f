#pragma once

#include <cstdint>

// The display settings of one plotted (input, quantity) pair of the Setup sheet, or of one of its
// two X-axis choices. A workbook page's launch header stores each record field by field in this
// order. The fixed words and line words 1 to 4 have no known meaning: they are copied unchanged
// between the channel lines, the settings and the launch header.
struct SetupDisplayRecord {
    std::int16_t m_input = -1;    // input 0 to 7, -1 none
    std::int16_t m_quantity = -1; // quantity of the input's sensor type, -1 none
    std::int16_t m_fixedA = 0;    // written 0
    std::int16_t m_xPlotIndex = 0; // X-axis records: the document's X plot index, -1 the time axis
    std::uint32_t m_colour = 0;    // 0x00BBGGRR
    std::uint32_t m_lineSetting1 = 0;
    std::int16_t m_lineSetting2 = 0;
    std::uint32_t m_visible = 0;
    std::uint32_t m_lineSetting3 = 0;
    std::uint32_t m_lineSetting4 = 0;
    std::uint32_t m_markers = 0;
    std::int32_t m_autoscale = 0;
    double m_displayMin = 0.0;
    double m_displayMax = 0.0;
    std::int16_t m_fixedB = 0; // written 0
    std::int16_t m_fixedC = 1; // written 1 (0 in the X-axis records)
    std::int16_t m_sensorNumber = 0; // the input's sensor; -1 in an X-axis record that is unset

    friend bool operator==(const SetupDisplayRecord&, const SetupDisplayRecord&) = default;
};
