/*
 * Enters a user's sensor in two tables under one slot number, so that both carry the same two
 * reference values.
 */
#include "sensors/UserSensorSlots.h"

#include "sensors/SensorCalibrationFile.h"
#include "sensors/SensorTypeTable.h"

void FillUserSensorSlot(int slot, const UserSensorDefinition& definition, CSensorTypeTable& types,
                        CSensorCalibrationFile& calibration) {
    const auto firstValue = static_cast<float>(definition.firstValue);
    const auto secondValue = static_cast<float>(definition.secondValue);
    // The type table goes first and decides whether the slot is accepted; on refusal the
    // calibration stays untouched, so no calibration is stored without its type.
    if (!types.SetUserDefinedSensor(slot, definition.name, definition.unit, firstValue, secondValue)) {
        return;
    }
    calibration.FillUserSlot(slot, SensorCalibration{.parameter = 0.0f,
                                                     .firstReference = firstValue,
                                                     .secondReference = secondValue,
                                                     .gain = 1.0f,
                                                     .offset = 0.0f});
}
