#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The handheld's general-purpose output lines. Each control code takes one 32-bit value.
inline constexpr std::uint32_t kGpoLoggerPower = 1; // 0 logger power off, 1 on
inline constexpr std::uint32_t kGpoLine8 = 8;
inline constexpr std::uint32_t kGpoLine9 = 9;

// The output-line driver as the logger power logic uses it. UI thread only.
class IGpoDriver {
public:
    virtual ~IGpoDriver() = default;
    // Sends one control code with its value; true when the driver took it.
    virtual bool Control(std::uint32_t code, std::uint32_t value) = 0;
};

// The stand-in on a desktop: there are no output lines, so it keeps the value last set on each line
// and writes every setting to the debug output. Every call succeeds.
class CGpoStandIn final : public IGpoDriver {
public:
    bool Control(std::uint32_t code, std::uint32_t value) override;
    // The value last set with the code, or std::nullopt when none was.
    [[nodiscard]] std::optional<std::uint32_t> Line(std::uint32_t code) const;

private:
    static constexpr std::size_t kCodes = 16;
    std::array<std::optional<std::uint32_t>, kCodes> m_lines{};
};
