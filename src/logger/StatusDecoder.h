#pragma once

#include "logger/SensorTables.h"
#include "logger/StatusInfo.h"

#include <cstdint>
#include <span>

class CLinkNotices;

// The logger's status as last reported, with the conversion tables of its model. Decodes the
// external logger's status bodies and the built-in logger's info block into the status fields,
// bounding every count and number that indexes the link's tables, maps the active channels to their
// inputs, and tells the document when the sensors or the rate changed. UI thread only.
class CStatusDecoder {
public:
    explicit CStatusDecoder(CLinkNotices& notices);
    CStatusDecoder(const CStatusDecoder&) = delete;
    CStatusDecoder& operator=(const CStatusDecoder&) = delete;

    // The status fields; the parser and the link's other parts write some of them too.
    [[nodiscard]] StatusInfo& Status() { return m_status; }
    [[nodiscard]] const StatusInfo& Status() const { return m_status; }
    [[nodiscard]] CSensorTables& Tables() { return m_tables; }
    [[nodiscard]] const CSensorTables& Tables() const { return m_tables; }

    // A status body of at least 39 (short) or 45 (long) bytes; a shorter one changes nothing. The
    // long status also follows the temperature sensor whose readings the logger averages: true when
    // the averaging the status holds changed with it and must be sent to the logger.
    void DecodeShortStatus(std::span<const std::uint8_t> body);
    [[nodiscard]] bool DecodeLongStatus(std::span<const std::uint8_t> body);
    // Maps the active channels to the inputs of the n sensor numbers that carry a sensor, up to the
    // inputs in use, and takes each mapped input's zero count from its big-endian word.
    void BuildChannelMap(std::span<const std::uint8_t> words, std::span<const std::uint8_t> sensors, int n);
    // Refills the conversion tables for the logger's model when it changed; true when they were
    // refilled, after which the sensor types are refreshed.
    [[nodiscard]] bool RebuildTables();
    // The built-in logger's info block, at least 13 bytes: the firmware version, the A/D gain and
    // offset from the two reference readings (a warning when they are out of tolerance), the 12-bit
    // readings and the built-in dialect. False, and nothing changed, for a shorter block.
    [[nodiscard]] bool DecodeBuiltInInfo(std::span<const std::uint8_t> body);

private:
    CLinkNotices& m_notices;
    StatusInfo m_status;
    CSensorTables m_tables;
};
