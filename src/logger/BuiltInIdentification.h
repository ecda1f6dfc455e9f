#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class CLinkNotices;
class CLoggerRequests;
class CLoggerSearch;
class CSensorTableRefresh;
class CSensorTypeTable;
struct StatusInfo;

// The identification block's length, and the code from which on an input holds no sensor.
inline constexpr std::size_t kIdentificationBlockSize = 47;
inline constexpr std::uint16_t kFirstEmptyInputCode = 3840;

// The sensor number that the built-in logger's identification word of one input names, or 0 for
// none. The low 12 bits are the code; 3840 and above is an empty input. A code inside a type's
// identification range (inclusive at both ends) names that type, the codes 151 to 160 the voltage
// 0 - 5 V type; any other code names a type by its band: the code corrected by the logger's
// gain and offset, divided by 64, mapped to the numbers of the types without a range. A number
// outside the types in use (typeCount) names none: it would index tables it has no entry in.
//
// The band mapping has no band for sensor 21 (heat loss): its band is 22's (flow), and a code
// carries nothing else that tells the two apart, so band 20 identifies flow.
[[nodiscard]] std::uint8_t SensorOfIdentificationWord(std::uint16_t word, const CSensorTypeTable& types,
                                                      int typeCount, double gain, double offset);

// The link's records and collaborators that an identification block changes. Each must outlive it.
struct IdentificationContext {
    StatusInfo& status;
    const CSensorTypeTable& types;
    const CSensorTableRefresh& sensorTables; // the number of sensor types in use
    CLinkNotices& notices;
    CLoggerRequests& requests; // the status query's timer and the rate record in effect
    CLoggerSearch& search;     // the stage of the live set-ups after the built-in logger answered
};

// The built-in logger's identification block (47 bytes, words high byte first): its auto-detect and
// fast-rate flags, the sensor number of each input with the active channels, the rate record, sample
// count and rate code it holds, its trigger, and the zero reading of each input whose type uses it.
// It tells the document what changed in the order a document relies on: the sensors before the
// rate and trigger fields are stored, the status after all of them, and the second live set-up
// after the first identification. UI thread only.
class CBuiltInIdentification {
public:
    explicit CBuiltInIdentification(IdentificationContext context) : m_context(context) {}

    // A block shorter than 47 bytes changes nothing.
    void ParseBuiltInIdentify(std::span<const std::uint8_t> body);

private:
    // Steps through the eight inputs; true when a sensor number changed.
    bool IdentifyInputs(std::span<const std::uint8_t> body);
    void TakeTrigger(std::span<const std::uint8_t> body);
    void TakeZeroReadings(std::span<const std::uint8_t> body);

    IdentificationContext m_context;
};
