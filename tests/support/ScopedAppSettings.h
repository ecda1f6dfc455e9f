#pragma once

#include "settings/AppSettings.h"

#include <string>

// A settings object of the test's own, handed out by AppSettings() for the life of the object.
class ScopedAppSettings {
public:
    explicit ScopedAppSettings(std::string settingsPath) : settings(std::move(settingsPath)) {
        m_previous = SetAppSettings(&settings);
    }
    ~ScopedAppSettings() { SetAppSettings(m_previous); }
    ScopedAppSettings(const ScopedAppSettings&) = delete;
    ScopedAppSettings& operator=(const ScopedAppSettings&) = delete;

    CAppSettings settings;

private:
    CAppSettings* m_previous = nullptr;
};
