#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class SetupDialogBase;

// The Sensors page of the Setup sheet: the "Auto Detect Sensors" check, one row per logger input
// (its label, its list of sensors and its property button) and, in workbook mode, the "X-axis
// display properties" button. It mirrors the sheet's state and hands the user's choices to it. The
// property and X-axis buttons open dialogs that do not exist yet and stay disabled.
class SetupSensors final : public QWidget {
    Q_OBJECT
public:
    SetupSensors(SetupDialogBase& sheet, QWidget* parent);

    // Shows the sheet's state.
    void Mirror();

private:
    SetupDialogBase& m_sheet;
    QCheckBox* m_autoDetect;
    std::array<QLabel*, 8> m_labels{};
    std::array<QComboBox*, 8> m_combos{};
    std::array<QToolButton*, 8> m_properties{};
    QPushButton* m_xAxis;
};
