#include "document/QuarlintDoc.h"

#include "platform/DebugOutput.h"
#include "settings/AppSettings.h"

#include <filesystem>

void CQuarlintDoc::LoadSettingsFile() {
    const SettingsLoad loaded = m_services.settings->LoadSettings();
    if (!loaded) {
        DebugPrintf("Can't load the settings: %s\n", loaded.error().c_str());
    }
    if (!loaded.keptAsidePath.empty()) {
        // At the start the settings in memory are the defaults; a reload keeps those read before.
        SetStatusText("The settings file could not be used and was kept as " +
                      std::filesystem::path(loaded.keptAsidePath).filename().string() +
                      (m_bReady ? "; the settings in use stay as they were." : "; the defaults are in use."));
    }
}
