#include "logger/ExtendedConversions.h"

bool CExtendedConversions::HandlesLive(int sensor) {
    switch (sensor) {
    case 15:
    case 18:
    case 19:
    case 20:
    case 31:
    case 33:
        return true;
    default:
        return false;
    }
}

bool CExtendedConversions::HandlesRecording(int sensor, int quantity) {
    switch (sensor) {
    case 13:
    case 15:
    case 18:
    case 19:
    case 20:
    case 25:
    case 31:
    case 33:
    case 36:
    case 48:
        return true;
    case 29:
        return quantity == 0;
    default:
        return false;
    }
}

SpecialResult CExtendedConversions::Live(int /*sensor*/, double /*raw*/, const ConversionEnvironment& /*env*/,
                                        const CalibrationValues& /*calibration*/) {
    (void)m_tables;
    return {};
}

SpecialResult CExtendedConversions::Recording(const SpecialRecordingCall& /*call*/,
                                             const ConversionEnvironment& /*env*/,
                                             const CalibrationValues& /*calibration*/) {
    return {};
}
