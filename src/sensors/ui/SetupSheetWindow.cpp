/*
 * Hosts the three pages in a tab widget and turns every way of leaving the window into a call on
 * the sheet. OK, Cancel, Escape and the close box do not close the dialog themselves; the sheet
 * decides, and calls Release before the window may really close. State flows the other way through
 * Mirror and ShowPage.
 */
#include "sensors/ui/SetupSheetWindow.h"

#include "sensors/SetupDialogBase.h"
#include "sensors/ui/SetupRate.h"
#include "sensors/ui/SetupSamples.h"
#include "sensors/ui/SetupSensors.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

CSetupSheetWindow::CSetupSheetWindow(SetupDialogBase& sheet, QWidget* parent)
    : QDialog(parent), m_sheet(sheet) {
    setWindowTitle(QString::fromStdString(sheet.Caption()));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    // Closing must not delete the object, because its lifetime belongs to the sheet.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_sensors = new SetupSensors(sheet, m_tabs);
    m_rate = new SetupRate(sheet, m_tabs);
    m_samples = new SetupSamples(sheet, m_tabs);
    m_tabs->addTab(m_sensors, "Sensors");
    m_tabs->addTab(m_rate, "Rate");
    m_tabs->addTab(m_samples, "Samples");
    layout->addWidget(m_tabs);
    // Connected after the tabs are added: the first addTab makes page 0 current and emits
    // currentChanged, which would otherwise reach the sheet as a page change.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) { m_sheet.ActivatePage(page); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Goes to the sheet instead of QDialog::accept, so the window stays open when the sheet does
    // not take the set-up.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { m_sheet.OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { m_sheet.OnClose(); });
}

void CSetupSheetWindow::Mirror() {
    m_sensors->Mirror();
    m_rate->Mirror();
    m_samples->Mirror();
}

void CSetupSheetWindow::ShowPage(int page) {
    // Blocks only the tab widget's own signals; its inner tab bar still switches the page.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(page);
}

void CSetupSheetWindow::Release() {
    // The flag is not cleared again, so a released window lets every later close through.
    m_released = true;
    hide();
}

void CSetupSheetWindow::closeEvent(QCloseEvent* event) {
    if (!m_released) {
        // The close box: the sheet closes as with Cancel, and destroys this window.
        event->ignore();
        // The window may be gone after this call, so no member is touched afterwards.
        m_sheet.OnClose();
        return;
    }
    QDialog::closeEvent(event);
}

void CSetupSheetWindow::keyPressEvent(QKeyEvent* event) {
    // Escape would only hide a modeless dialog; it cancels the sheet instead.
    if (event->key() == Qt::Key_Escape) {
        m_sheet.OnClose();
        return;
    }
    QDialog::keyPressEvent(event);
}
