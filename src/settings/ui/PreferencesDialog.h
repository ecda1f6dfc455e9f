#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class CAppSettings;
class QComboBox;

// The Preferences dialog: seven boxes for the directions, units, counter sensor and colorimeter
// mode of a settings object. OK stores the selections into the settings and saves the file (a
// failed save is reported with a warning; the new values stay in memory); Cancel changes nothing.
// The settings must outlive the dialog.
class CPreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit CPreferencesDialog(CAppSettings& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    void UpdateRainUnitEnabled();

    // The boxes in the order of kPreferences in the .cpp; each box's object name is its member's
    // name without the m_ prefix ("temperatureUnit").
    std::array<QComboBox*, 7> m_boxes{};
    CAppSettings& m_settings;
};
