#pragma once

#include <cstdint>
#include <string>

// The sixteen display settings of one line that move between a data series, a plot line and the
// plot lines of a saved graph. They are listed here and nowhere else: `CDataSet` and `CPlotLineInfo`
// both carry them by deriving from this record, so copying a line's settings is assigning `Line()`.
// Line words 1, 3 and 4 and line text 2 have no known meaning: they are copied with the line; the
// settings file and the project file keep the three words, and no file keeps the text.
struct LineFields {
    std::int32_t m_autoscale = 0; // the Y range follows the data
    float m_yMin = 0.0f;          // lower end of the Y range (the Y-axis minimum of a data series)
    float m_yMax = 0.0f;          // upper end of the Y range
    std::int32_t m_logScale = 0;  // the Y axis is logarithmic: the graph maps log10 of the values
    std::int16_t m_displayPrefix = 0; // unit prefix in which values are shown
    std::int16_t m_decimals = 0;      // decimals shown
    std::int16_t m_scientific = 0;    // number-format kind (exponent form)
    std::string m_lineText2;
    std::string m_numberFormat; // number format text of the display-units settings
    std::uint32_t m_colour = 0; // 0x00BBGGRR
    std::int32_t m_lineWord1 = 0;
    std::int16_t m_lineWidth = 0; // pixels; the graph centres the line on its points by it
    std::int32_t m_lineWord3 = 0;
    std::int32_t m_lineWord4 = 0;
    std::int32_t m_visible = 0;
    std::int32_t m_markers = 0; // sample markers drawn

    [[nodiscard]] LineFields& Line() { return *this; }
    [[nodiscard]] const LineFields& Line() const { return *this; }
};
