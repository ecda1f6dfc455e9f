/*
 * Supplies local time through one shared clock object, created on first use.
 */
#include "platform/WallClock.h"

LocalClockReading CSystemWallClock::LocalNow() const {
    return ReadLocalClock();
}

IWallClock& SystemWallClock() {
    static CSystemWallClock clock;
    return clock;
}
