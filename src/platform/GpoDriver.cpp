/*
 * Remembers values for codes 0 to 15; a higher code is still printed and accepted, but reads back
 * as std::nullopt.
 */
#include "platform/GpoDriver.h"

#include "platform/DebugOutput.h"

bool CGpoStandIn::Control(std::uint32_t code, std::uint32_t value) {
    DebugPrintf("GPO0: line %u set to %u\n", code, value);
    if (code < kCodes) {
        m_lines[code] = value;
    }
    return true;
}

std::optional<std::uint32_t> CGpoStandIn::Line(std::uint32_t code) const {
    return code < kCodes ? m_lines[code] : std::nullopt;
}
