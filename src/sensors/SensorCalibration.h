#pragma once

// One two-point calibration entry of a sensor number. The conversion applies gain and offset, and
// for a few types the parameter (pulley radius of type 48, diameter of type 49, drop volume of
// type 33). A value-initialised entry is all zero, as the user slots are before the link fills them.
struct SensorCalibration {
    float parameter = 0.0f;
    float firstReference = 0.0f;  // default: the lower end of the type's range
    float secondReference = 0.0f; // default: the upper end
    float gain = 0.0f;
    float offset = 0.0f;

    friend bool operator==(const SensorCalibration&, const SensorCalibration&) = default;
};
