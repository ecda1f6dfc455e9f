#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CSerialPort;

// Where a multi-byte read stops at a genuine external reply header: EB 90 followed by a status that
// a reply could carry (a body kind below 3 in the high nibble, and a body whose first bytes are
// small). Bytes that haven't arrived can't refute a header.
enum class HeaderStop {
    Never,         // the built-in dialect: EB 90 inside its frames is data
    AtAnyHeader,   // reads of more than one byte, judging a header also by the few bytes that came
    AtWholeHeader, // reads of more than 4 bytes, and only while more than 4 bytes wait
};

// How a multi-byte read ended.
enum class RingRead {
    Taken,    // all the bytes asked for
    TooFew,   // nothing taken: fewer bytes wait than asked for (or the buffer has no room for them)
    AtHeader, // stopped at a genuine reply header, which stays unread
};

// A frame read: the bytes when Taken, valid until the next frame read, and the additive sum of the
// bytes taken (also of those taken before a header).
struct FrameBytes {
    RingRead result = RingRead::TooFew;
    std::span<const std::uint8_t> bytes;
    std::int32_t sum = 0;
};

// The receive ring between the serial port and the parser: 132,000 bytes with a read and a write
// index. One place stays free so that a full ring can't look empty; what doesn't fit stays in the
// driver for a later poll, because overwriting unread bytes would lose them and leave the read index
// inside the overwritten stretch. UI thread only.
class CReceiveRing {
public:
    static constexpr std::uint32_t kSize = 132000;

    CReceiveRing() : m_bytes(kSize) {}

    // Moves the bytes waiting on the port into the ring, as many as there is room for, and returns how
    // many came.
    std::uint32_t FillFrom(CSerialPort& port);
    // Puts bytes into the ring as a poll would, as many as there is room for; returns how many.
    std::size_t Append(std::span<const std::uint8_t> bytes);
    // Empties the ring with both indexes at 0.
    void Clear();

    // The unread bytes, and the room left for more.
    [[nodiscard]] std::uint32_t Count() const;
    [[nodiscard]] std::uint32_t Room() const { return kSize - 1 - Count(); }
    [[nodiscard]] std::uint32_t ReadIndex() const { return m_read; }
    // The unread byte `offset` places after the read index; offset must be below Count().
    [[nodiscard]] std::uint8_t Peek(std::uint32_t offset) const { return m_bytes[(m_read + offset) % kSize]; }

    [[nodiscard]] std::optional<std::uint8_t> ReadByte();
    // Drops n bytes when at least n (n >= 1) wait; otherwise nothing.
    void Skip(int n);
    // Takes n bytes, stopping at a header as `stop` says. Frames arrive once per sample, so the bytes
    // share one buffer instead of one allocation each.
    [[nodiscard]] FrameBytes ReadFrame(int n, HeaderStop stop);
    // Copies n bytes into buffer[position...], advancing position by each byte copied, also by those
    // before a header it stops at; TooFew copies nothing. sum becomes the additive sum of the bytes
    // copied.
    [[nodiscard]] RingRead ReadBlock(int n, std::span<std::uint8_t> buffer, std::size_t& position,
                                     std::int32_t& sum, HeaderStop stop);

private:
    [[nodiscard]] bool IsGenuineHeaderAhead(int n) const;
    [[nodiscard]] bool StopsHere(int n, HeaderStop stop) const;
    // The one loop of both multi-byte reads: n bytes to out[index...], or up to a header.
    RingRead Take(int n, std::uint8_t* out, std::size_t& index, std::int32_t& sum, HeaderStop stop);

    std::vector<std::uint8_t> m_bytes;
    std::vector<std::uint8_t> m_frame; // the bytes of the last frame read
    std::uint32_t m_read = 0;
    std::uint32_t m_write = 0;
};
