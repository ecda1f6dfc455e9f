/*
 * Copies the preferences that affect a conversion out of the settings object, so the conversions
 * work on a snapshot; a later change of the settings needs another call.
 */
#include "logger/ConversionInputs.h"

#include "settings/AppSettings.h"

ConversionPreferences ConversionPreferencesFrom(const CAppSettings& settings) {
    ConversionPreferences p;
    p.temperatureUnit = settings.m_temperatureUnit;
    p.forceDirection = settings.m_forceDirection;
    p.distanceDirection = settings.m_distanceDirection;
    p.spirometerUnit = settings.m_spirometerUnit;
    p.counterSensor = settings.m_counterSensor;
    p.rainUnit = settings.m_rainUnit;
    p.colorimeterMode = settings.m_colorimeterMode;
    return p;
}
