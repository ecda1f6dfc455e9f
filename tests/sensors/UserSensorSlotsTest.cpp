/*
 * Checks how FillUserSensorSlot writes a user-defined sensor into one numbered slot, both in the
 * type table and in the calibration entry of the same number. Each case builds fresh tables, fills
 * a slot and then looks at both sides, because the two have to describe the same sensor. A number
 * outside the table must leave both as they were.
 */
#include "sensors/UserSensorSlots.h"

#include "sensors/SensorCalibrationFile.h"
#include "sensors/SensorTypeTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

UserSensorDefinition Turbidity() {
    UserSensorDefinition definition;
    definition.name = "Turbidity";
    definition.unit = "NTU";
    definition.firstVoltage = 1.0;
    definition.secondVoltage = 5.0;
    definition.firstValue = 0.1;
    definition.secondValue = 200.0;
    return definition;
}

TEST(UserSensorSlots, FillTheTypeAndTheCalibrationOfTheSlot) {
    CSensorTypeTable types;
    CSensorCalibrationFile calibration("unused");
    // Planted so that the fill has to clear the text, not just set the name and the unit.
    types.FindType(54)->quantities[0].rangeText = "left over";
    FillUserSensorSlot(54, Turbidity(), types, calibration);

    const SensorType& type = types.GetType(54);
    EXPECT_EQ(type.name, "Turbidity");
    EXPECT_EQ(type.quantityCount, 1);
    EXPECT_EQ(type.quantities[0].unit, "NTU");
    EXPECT_EQ(type.quantities[0].rangeText, "");
    // 0.1 has no exact binary form, so this holds only once the definition's double is narrowed to
    // float.
    EXPECT_EQ(type.quantities[0].displayMin, 0.1f);
    EXPECT_EQ(type.quantities[0].displayMax, 200.0f);
    EXPECT_EQ(type.idCodeLow, 3360) << "the slot keeps its identification range";
    EXPECT_EQ(calibration.m_entries[54], (SensorCalibration{0.0f, 0.1f, 200.0f, 1.0f, 0.0f}));
}

// The oldest logger generation puts its user sensors over built-in types 37 to 46.
TEST(UserSensorSlots, FillASlotOfTheOldestGenerationOverABuiltInType) {
    CSensorTypeTable types;
    CSensorCalibrationFile calibration("unused");
    // A gain other than 1 shows that the fill resets an earlier calibration.
    calibration.m_entries[40].gain = 2.0f;
    FillUserSensorSlot(40, Turbidity(), types, calibration);
    EXPECT_EQ(calibration.m_entries[40].gain, 1.0f);
    EXPECT_EQ(types.GetType(40).name, "Turbidity");
}

TEST(UserSensorSlots, ANumberOutsideTheTableChangesNothing) {
    CSensorTypeTable types;
    const CSensorTypeTable before = types;
    CSensorCalibrationFile calibration("unused");
    const auto entries = calibration.m_entries;
    // 0 and -1 lie below the accepted numbers, 61 above them.
    FillUserSensorSlot(0, Turbidity(), types, calibration);
    FillUserSensorSlot(61, Turbidity(), types, calibration);
    FillUserSensorSlot(-1, Turbidity(), types, calibration);
    EXPECT_TRUE(std::ranges::equal(types.Types(), before.Types()));
    EXPECT_EQ(calibration.m_entries, entries);
}

} // namespace
