/*
 * Takes over the information block of the built-in logger: it keeps the raw bytes, derives
 * version, gain and offset from them, and marks the link as answered. Readings out of tolerance
 * raise a warning but stop nothing, while a short block changes no state. The sensor tables are
 * built last, after the status fields are set.
 */
#include "logger/LoggerLink.h"

#include "logger/BigEndian.h"
#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::size_t kInfoBytes = 13;
constexpr int kFullScale = 4095;
constexpr int kHalfScale = 2047;
constexpr int kFullScaleTolerance = 128;
constexpr int kHalfScaleTolerance = 80;

int SignedWordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(BigEndian16(bytes, offset));
}

} // namespace

void CLoggerLink::ApplyBuiltInLoggerInfo(std::span<const std::uint8_t> body) {
    if (body.size() < kInfoBytes) {
        DebugPrintf("Built-in logger info block of %zu bytes ignored\n", body.size());
        return;
    }
    std::copy_n(body.begin(), kInfoBytes, m_status.m_builtInInfo.begin());
    m_status.m_builtInVersion = body[3] + body[4] * 0.01;
    const int fullScale = SignedWordAt(body, 9);
    const int halfScale = SignedWordAt(body, 11);
    // Equal readings give no correction at all; the previous gain and offset stay, and the warning
    // below reports the readings (equal ones are always out of tolerance).
    if (fullScale != halfScale) {
        // Gain and offset map the two readings onto 4095 and 2047. Readings of 4000 and 2000 give
        // a gain of 2048 / 2000 = 1.024 and an offset of -1, so 4000 becomes 4095 and 2000 becomes
        // 2047.
        const double span = fullScale - halfScale;
        m_status.m_builtInGain = 2048.0 / span;
        m_status.m_builtInOffset = (fullScale * 2047.0 - halfScale * 4095.0) / span;
    }
    if (std::abs(kFullScale - fullScale) > kFullScaleTolerance ||
        std::abs(kHalfScale - halfScale) > kHalfScaleTolerance) {
        ShowWarning("Dorvent Calibration Error\n" + HexDump(body), "Quarlint");
    }
    m_status.m_loggerVersion = 12.0;
    m_status.m_sequence = -1;
    m_status.m_twelveBit = 1;
    m_status.m_builtInDialect = 1;
    m_connectionState = kBuiltInAnswered;
    BuildSensorTables();
}
