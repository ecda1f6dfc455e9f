#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class SetupDialogBase;

// The Rate page of the Setup sheet: "Rate:" with the rate list and the "Power saving mode" check,
// which the built-in logger does not have. It mirrors the sheet's state and hands the user's choices
// to it.
class SetupRate final : public QWidget {
    Q_OBJECT
public:
    SetupRate(SetupDialogBase& sheet, QWidget* parent);

    void Mirror();

private:
    SetupDialogBase& m_sheet;
    QComboBox* m_rate;
    QCheckBox* m_powerSaving;
};
