#pragma once

#include "sensors/UserSensorDefinition.h"

class CSensorCalibrationFile;
class CSensorTypeTable;

// Puts one user-defined sensor into sensor number `slot` (51 to 60, or 37 to 46 for the oldest
// logger generation) of the sensor types and the calibrations: the type takes the definition's name
// and one quantity with its name and unit, no prefix, no range or resolution texts, the display
// range from its first to its second value, selected; the calibration entry the two values as its
// references, gain 1 and offset 0, no parameter. The values are taken in single precision. Nothing
// changes for a number outside 1 to 60.
void FillUserSensorSlot(int slot, const UserSensorDefinition& definition, CSensorTypeTable& types,
                        CSensorCalibrationFile& calibration);
