/*
 * Computes one photogate result from a passage's times, after bringing the stored width and
 * distance to metres: a width byte of 5 is 0.05 m on the handheld and 0.005 m on the desktop.
 */
#include "logger/PhotogateTiming.h"

#include "format/MissingValue.h"

#include <cmath>

double CalcTimingValue(int method, const PhotogateTimes& times, const PhotogateGeometry& geometry) {
    const double width = geometry.width * (geometry.onHandheld ? 0.01 : 0.001);
    const double distance = geometry.distance * (geometry.onHandheld ? 0.1 : 0.01);
    double result = 0.0;
    switch (method) {
    case static_cast<int>(TimingMethod::TimeAtOneGate):
        result = times.t1;
        break;
    case static_cast<int>(TimingMethod::SpeedAtOneGate):
        result = width / times.t1;
        break;
    case static_cast<int>(TimingMethod::TimeBetweenGates):
        result = times.t2;
        break;
    case static_cast<int>(TimingMethod::SpeedBetweenGates):
        result = distance / times.t2;
        break;
    case static_cast<int>(TimingMethod::Acceleration):
        // The middles of the blockings lie at t1/2 and t2 + t3/2. With 0.2, 1.0 and 0.1 s they are
        // 0.95 s apart.
        result = (width / times.t3 - width / times.t1) / ((2.0 * times.t2 + times.t3 - times.t1) * 0.5);
        break;
    default:
        return 0.0;
    }
    return std::isfinite(result) ? result : static_cast<double>(MissingValue);
}
