#pragma once

#include <QDialog>

class QTabWidget;
class SetupDialogBase;
class SetupRate;
class SetupSamples;
class SetupSensors;

// The window of the Setup sheet, made each time the sheet is shown: the pages Sensors, Rate and
// Samples in a tab widget, and OK and Cancel. Modeless. OK hands the set-up over (the sheet
// destroys the window when it was taken); Cancel and the close box close the sheet. The sheet
// (the logic) outlives the window.
class CSetupSheetWindow final : public QDialog {
    Q_OBJECT
public:
    CSetupSheetWindow(SetupDialogBase& sheet, QWidget* parent);

    // Shows the sheet's state on every page.
    void Mirror();
    // Makes the page current without reporting it back to the sheet.
    void ShowPage(int page);
    // The window goes because the sheet is done with it: its closing is no Cancel.
    void Release();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SetupDialogBase& m_sheet;
    QTabWidget* m_tabs;
    SetupSensors* m_sensors;
    SetupRate* m_rate;
    SetupSamples* m_samples;
    bool m_released = false;
};
