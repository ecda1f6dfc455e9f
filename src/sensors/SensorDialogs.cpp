/*
 * Decides by sensor number who gets the zero page: a fixed list, plus every number from 49 up.
 */
#include "sensors/SensorDialogs.h"

bool HasSetZeroPage(int sensorNumber) {
    switch (sensorNumber) {
    case 5:
    case 6:
    case 9:
    case 23:
    case 25:
    case 31:
    case 38:
    case 39:
    case 41:
    case 42:
    case 43:
    case 44:
    case 47:
        return true;
    default:
        return sensorNumber >= 49;
    }
}
