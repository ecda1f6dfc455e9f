/*
 * Builds the reply frames of both logger dialects as plain byte vectors. Status bodies, info
 * blocks and sample frames are laid out at fixed offsets in zero-filled buffers, and the two reply
 * functions put the sync bytes and header in front. Nothing is kept between calls, so a reply
 * depends only on its arguments.
 */
#include "LoggerReplies.h"

#include <initializer_list>

namespace {

// Puts the tens in the high nibble and the units in the low one, so 59 becomes 0x59. Only the last
// two decimal digits survive.
std::uint8_t Bcd(std::uint8_t value) {
    return static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10);
}

std::uint8_t ClockByte(std::uint8_t value, bool binary) {
    return binary ? value : Bcd(value);
}

// Model 9 with auto-detect off gives 0x94. The short status passes false for withPowerSaving, so
// its bit 0 stays clear even when power saving is on.
std::uint8_t ModelByte(const SimStatus& status, bool withPowerSaving) {
    return static_cast<std::uint8_t>(status.model << 4 | (status.distanceLongRange ? 0x08 : 0) |
                                     (status.autoDetectOff ? 0x04 : 0) |
                                     (withPowerSaving && status.powerSaving ? 0x01 : 0));
}

// The head bytes, then each part. Reserved whole first: a reply initialised from its head and then
// grown makes g++ 12 warn about the reallocation copy it cannot follow.
Bytes Joined(std::initializer_list<std::uint8_t> head, const Bytes& first, const Bytes& second = {}) {
    Bytes reply;
    reply.reserve(head.size() + first.size() + second.size());
    reply.insert(reply.end(), head.begin(), head.end());
    reply.insert(reply.end(), first.begin(), first.end());
    reply.insert(reply.end(), second.begin(), second.end());
    return reply;
}

} // namespace

// Overwrites two bytes that must already exist and never grows the vector, so callers size their
// buffer first.
void PutWord(Bytes& bytes, std::size_t offset, std::uint16_t word) {
    bytes[offset] = static_cast<std::uint8_t>(word >> 8);
    bytes[offset + 1] = static_cast<std::uint8_t>(word);
}

Bytes BuildShortStatusBody(const SimStatus& status, std::uint8_t echoedCommand, std::uint8_t dataLength) {
    // Bytes 28, 30 and 34 are not written below and stay zero.
    Bytes body(kShortStatusBytes, 0);
    body[0] = status.sequence;
    body[1] = status.inputsUsed;
    for (int i = 0; i < 6; ++i) {
        body[2 + i] = status.sensors[i];
    }
    body[8] = status.rateCode;
    PutWord(body, 9, status.samples);
    // The echoed command, trigger type and model byte come in this order here, but in the reverse
    // order in the long status, so offsets can't be carried over from one body to the other.
    body[11] = echoedCommand;
    body[12] = status.triggerType;
    body[13] = ModelByte(status, false);
    body[14] = status.triggerLevel;
    body[15] = status.triggerSource;
    for (int i = 0; i < 6; ++i) {
        PutWord(body, 16 + 2 * i, status.inputWords[i]);
    }
    body[29] = status.experimentIndex;
    body[31] = ClockByte(status.second, false);
    body[32] = ClockByte(status.minute, false);
    body[33] = ClockByte(status.hour, false);
    body[35] = ClockByte(status.day, false);
    body[36] = ClockByte(status.month, false);
    body[37] = ClockByte(status.yearSince2000, false);
    body[38] = dataLength;
    return body;
}

Bytes BuildLongStatusBody(const SimStatus& status, std::uint8_t echoedCommand, std::uint8_t dataLength) {
    // Two more sensors and two more input words shift the later fields; bytes 34, 36 and 40 stay
    // zero.
    Bytes body(kLongStatusBytes, 0);
    body[0] = status.sequence;
    body[1] = status.inputsUsed;
    for (int i = 0; i < 8; ++i) {
        body[2 + i] = status.sensors[i];
    }
    body[10] = status.rateCode;
    PutWord(body, 11, status.samples);
    body[13] = ModelByte(status, true);
    body[14] = status.triggerType;
    body[15] = echoedCommand;
    body[16] = status.triggerLevel;
    body[17] = status.triggerSource;
    for (int i = 0; i < 8; ++i) {
        PutWord(body, 18 + 2 * i, status.inputWords[i]);
    }
    body[35] = status.experimentIndex;
    body[37] = ClockByte(status.second, status.binaryClock);
    body[38] = ClockByte(status.minute, status.binaryClock);
    body[39] = ClockByte(status.hour, status.binaryClock);
    body[41] = ClockByte(status.day, status.binaryClock);
    body[42] = ClockByte(status.month, status.binaryClock);
    body[43] = ClockByte(status.yearSince2000, status.binaryClock);
    body[44] = dataLength;
    return body;
}

Bytes BuildExternalReply(std::uint8_t statusByte, const Bytes& body, const Bytes& tail) {
    return Joined({0xEB, 0x90, statusByte}, body, tail);
}

Bytes BuildIdentifyEcho(const SimStatus& status) {
    // The data length is 0 because no tail follows, which makes the whole reply 3 + 45 = 48 bytes.
    return BuildExternalReply(0x12, BuildLongStatusBody(status, 0xF0, 0));
}

Bytes BuildBuiltInReply(std::uint8_t type, const Bytes& payload) {
    constexpr std::uint8_t kTimingResultType = 0x11;
    // The 4 stands for the two sync bytes, the length byte and the type byte. A 13-byte info block
    // gives 17, while a 16-byte timing result gives 16. The field is one byte, so an ordinary
    // payload may have at most 251 bytes.
    const std::size_t length = type == kTimingResultType ? payload.size() : payload.size() + 4;
    return Joined({0x3D, 0xB7, static_cast<std::uint8_t>(length), type}, payload);
}

Bytes BuildInfoBlock(std::uint8_t versionUnits, std::uint8_t versionHundredths, std::int16_t fullScale,
                     std::int16_t halfScale) {
    // Bytes 0 to 2 and 5 to 8 stay zero.
    Bytes block(13, 0);
    block[3] = versionUnits;
    block[4] = versionHundredths;
    PutWord(block, 9, static_cast<std::uint16_t>(fullScale));
    PutWord(block, 11, static_cast<std::uint16_t>(halfScale));
    return block;
}

std::size_t PackedFrameLength(std::size_t readings, bool longForm) {
    if (readings == 0 || readings > 8) {
        return 0;
    }
    // Rounds up, so an odd count gets a group for its last reading. Three readings need two
    // groups: 5 bytes in the short form and 6 in the long one.
    const std::size_t groups = (readings + 1) / 2;
    const bool odd = readings % 2 != 0;
    // The short form of an odd count leaves the last group without its third byte.
    return odd && !longForm ? 3 * groups - 1 : 3 * groups;
}

Bytes BuildPackedFrame(const std::vector<std::uint16_t>& readings, bool longForm) {
    const std::size_t n = readings.size();
    Bytes frame(PackedFrameLength(n, longForm), 0);
    // The long form of an odd count skips the first A slot by shifting each reading one place. A
    // single reading 0x123 is sent as 01 23 in the short form and as 10 00 23 in the long one.
    const std::size_t first = n % 2 != 0 && longForm ? 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = first + i;
        const std::size_t g = r / 2 * 3;
        const std::uint16_t value = readings[i] & 0x0FFF;
        // Even places are A and odd ones B. They share the group's first byte, so each branch
        // keeps the other's nibble: 0x123 and 0x456 give 41 23 56.
        if (r % 2 == 0) {
            frame[g] = static_cast<std::uint8_t>((frame[g] & 0xF0) | value >> 8);
            frame[g + 1] = static_cast<std::uint8_t>(value);
        } else {
            frame[g] = static_cast<std::uint8_t>((frame[g] & 0x0F) | (value >> 8) << 4);
            frame[g + 2] = static_cast<std::uint8_t>(value);
        }
    }
    return frame;
}

Bytes BuildWordFrame(const std::vector<std::uint16_t>& readings) {
    Bytes frame(2 * readings.size(), 0);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // The shift leaves the low four bits zero, so 0x123 is sent as 12 30.
        PutWord(frame, 2 * i, static_cast<std::uint16_t>((readings[i] & 0x0FFF) << 4));
    }
    return frame;
}

Bytes BuildTimingResult(const std::array<std::uint8_t, 4>& parameters, std::uint16_t t1, std::uint16_t t2,
                        std::uint16_t t3) {
    Bytes frame(parameters.begin(), parameters.end());
    // Makes room for the three words behind the four parameters, as PutWord needs existing bytes.
    frame.resize(10, 0);
    PutWord(frame, 4, t1);
    PutWord(frame, 6, t2);
    PutWord(frame, 8, t3);
    return frame;
}

Bytes BuildBuiltInTimingPayload(const std::array<std::uint32_t, 4>& counts) {
    Bytes payload(16, 0);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // The high half goes first. One second is 18432000 counts, or 0x01194000, and is sent as
        // 01 19 40 00.
        PutWord(payload, 4 * i, static_cast<std::uint16_t>(counts[i] >> 16));
        PutWord(payload, 4 * i + 2, static_cast<std::uint16_t>(counts[i]));
    }
    return payload;
}
