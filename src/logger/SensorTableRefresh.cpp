/*
 * Puts the sensor types in use together: built-in types first, user sensors over or behind them,
 * then the count that the name sorting works from. Two entry points, one keyed on the logger's
 * model and one on its version, choose the first user slot and the divisor scaling and hand both
 * to the same private rebuild.
 */
#include "logger/SensorTableRefresh.h"

#include "logger/LinkNotices.h"
#include "logger/SensorTables.h"
#include "logger/StatusInfo.h"
#include "platform/DebugOutput.h"
#include "sensors/SensorCalibrationFile.h"
#include "sensors/SensorTypeTable.h"
#include "sensors/SensorsDefinitionFile.h"
#include "sensors/UserSensorSlots.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint8_t kOldestModel = 6;
constexpr std::uint8_t kTwelveBitModel = 9;

// A user sensor's coefficients come from a file; four times one must still be a 32-bit number.
std::int32_t Quadrupled(std::int32_t divisor) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    // The product is formed in 64 bits and then limited: 600000000 gives 2400000000, which is
    // stored as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{divisor} * 4, kLow, kHigh));
}

bool IsTwelveBitVersion(double version) {
    return version == 9.0 || version == 9.5 || version == 11.0 || version == 12.0;
}

} // namespace

CSensorTableRefresh::CSensorTableRefresh(SensorTableRefreshContext context)
    : m_context(context), m_sensorTypeCount(kFirstUserSlot) {
    SortSensorNames();
}

void CSensorTableRefresh::RefreshSensorTables(bool reloadCalibration) {
    const std::uint8_t model = m_context.status.m_loggerModel;
    Rebuild(reloadCalibration, model == kOldestModel ? kFirstUserSlotOfModel6 : kFirstUserSlot,
            model == kTwelveBitModel);
    // Sorting needs the new names and count, and the notice goes last so that its receiver finds
    // both finished.
    SortSensorNames();
    m_context.notices.Host().OnSensorTablesRefreshed();
}

void CSensorTableRefresh::LoadSensorDefinitions(bool reloadCalibration) {
    const double version = m_context.status.m_loggerVersion;
    // The sorted list still holds the order made for the previous types until SortSensorNames is
    // called.
    Rebuild(reloadCalibration, version == 6.0 ? kFirstUserSlotOfModel6 : kFirstUserSlot,
            IsTwelveBitVersion(version));
}

void CSensorTableRefresh::Rebuild(bool reloadCalibration, int firstSlot, bool quadrupleDivisor) {
    if (reloadCalibration) {
        // A failed load is logged and the rebuild goes on.
        if (const auto loaded = m_context.calibration.LoadCalibration(); !loaded) {
            DebugOutput(loaded.error() + "\n");
        }
    }
    // On model 6 the slots 37 to 46 are also numbers of built-in types, so the built-in types must
    // be in place before the user sensors are written over them.
    m_context.types.BuildSensorTypeTable(SensorTablePreferencesFrom(m_context.settings));
    m_context.types.SetResolutionTexts(m_context.status.m_twelveBit);
    m_firstUserSensor = firstSlot;
    m_sensorTypeCount = firstSlot;
    // All ten slots, also those past the count: a slot keeps the last definition it was given.
    for (int i = 0; i < kUserSlots; ++i) {
        const UserSensorDefinition definition = m_context.userSensors.CopyEntry(i);
        const std::array<std::int32_t, 4>& c = definition.coefficients;
        const int slot = firstSlot + i;
        // The definition's order is span, divisor, decimal, zero count, hence the shuffled
        // indices.
        m_context.tables.SetCoefficients(slot, c[3], c[0], quadrupleDivisor ? Quadrupled(c[1]) : c[1], c[2]);
        FillUserSensorSlot(slot, definition, m_context.types, m_context.calibration);
    }
    // Three user sensors behind slot 51 give 54; a count outside 0 to 10 is limited.
    m_sensorTypeCount = firstSlot + std::clamp(m_context.userSensors.GetCount(), 0, kUserSlots);
}

void CSensorTableRefresh::SortSensorNames() {
    // The leading :: picks the free function, which the member of the same name hides.
    m_sortedSensors = ::SortSensorNames(m_context.types, m_sensorTypeCount);
}
