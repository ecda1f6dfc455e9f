#pragma once

#include <QDialog>

class CTriggerDialogBase;
class QComboBox;

// "Triggering": the three lists of the trigger dialog ("Type:", "Level:", "Based on sensor:") over
// its logic, which the opener has given the sheet's trigger fields. Modal; OK leaves the choices in
// the logic for the opener to take, Cancel leaves them unused (control levels already chosen stay in
// the document).
class CTriggerDialog final : public QDialog {
    Q_OBJECT
public:
    CTriggerDialog(CTriggerDialogBase& logic, QWidget* parent);

    // Shows the logic's lists.
    void Mirror();

private:
    CTriggerDialogBase& m_logic;
    QComboBox* m_type;
    QComboBox* m_level;
    QComboBox* m_source;
};
