#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SetupDialogBase;

// The Samples page of the Setup sheet: "Samples:" with the samples list, the "Triggering" button,
// the "Clear memory" check and the text that tells how long the experiment records. It mirrors the
// sheet's state and hands the user's choices to it.
class SetupSamples final : public QWidget {
    Q_OBJECT
public:
    SetupSamples(SetupDialogBase& sheet, QWidget* parent);

    void Mirror();

private:
    SetupDialogBase& m_sheet;
    QComboBox* m_samples;
    QPushButton* m_triggering;
    QCheckBox* m_clearMemory;
    QLabel* m_duration;
};
