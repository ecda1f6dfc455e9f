#pragma once

#include <cstdint>

// The photogate timing methods of a timing run, as the timing wizard's last choice holds them: the
// tens digit the gates (0 one, 1 two), the units digit the measurement (0 time, 1 speed, 2
// acceleration).
enum class TimingMethod : std::uint8_t {
    TimeAtOneGate = 0,
    SpeedAtOneGate = 1,
    TimeBetweenGates = 10,
    SpeedBetweenGates = 11,
    Acceleration = 12,
};

// The flag width and the gate distance as the logger keeps them (the third and fourth timing
// parameter bytes), with the machine that chooses their units: the handheld keeps the width in
// centimetres and the distance in decimetres, the desktop in millimetres and centimetres.
struct PhotogateGeometry {
    std::uint8_t width = 0;
    std::uint8_t distance = 0;
    bool onHandheld = false;
};

// One passage of a timing run, in seconds: t1 the time the flag blocks the first gate, t2 from the
// start of that blocking to the start of the second, t3 the time it blocks the second gate.
struct PhotogateTimes {
    double t1 = 0.0;
    double t2 = 0.0;
    double t3 = 0.0;
};

// The result the method asks for: t1 or t2 in seconds, a speed in m/s (width / t1, distance / t2) or
// the acceleration in m/s² between the two passages (the change of speed over the time between
// their middles). A method outside the five gives 0.0. A time that makes the result infinite or
// undefined (a zero time) gives the missing value, so that the point shows as a gap.
[[nodiscard]] double CalcTimingValue(int method, const PhotogateTimes& times,
                                     const PhotogateGeometry& geometry);
