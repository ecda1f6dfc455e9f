#pragma once

#include <cstdint>

// The display defaults of one logger input's channel line, in the order the channel line
// (CPlotLineInfo) carries them; each field means what the field of the same name there means. In
// the settings file each record takes 26 bytes: colour, line word 1, line width (16-bit), visible,
// line words 3 and 4, markers.
struct InputDisplayRecord {
    std::uint32_t colour = 0; // COLORREF, 0x00BBGGRR
    std::int32_t lineWord1 = 0;
    std::int16_t lineWidth = 0;
    std::int32_t visible = 0;
    std::int32_t lineWord3 = 0;
    std::int32_t lineWord4 = 0;
    std::int32_t markers = 0;

    friend bool operator==(const InputDisplayRecord&, const InputDisplayRecord&) = default;
};
