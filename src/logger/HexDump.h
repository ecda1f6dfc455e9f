#pragma once

#include <cstdint>
#include <span>
#include <string>

// Each byte as two upper-case hexadecimal digits and a blank (a trailing blank included): the form
// in which the link shows logger bytes in its warnings and debug texts.
[[nodiscard]] std::string HexDump(std::span<const std::uint8_t> bytes);
