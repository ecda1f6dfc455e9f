#include "sensors/ui/SetupDialog.h"

#include "sensors/ui/SetupSheetWindow.h"
#include "sensors/ui/TriggerDialog.h"

#include <QLayout>

SetupDialog::SetupDialog(std::string caption, int startPage, QWidget* parent)
    : SetupDialogBase(std::move(caption), startPage), m_parent(parent) {}

SetupDialog::~SetupDialog() {
    delete m_window.data();
}

bool SetupDialog::Create() {
    if (!SetupDialogBase::Create()) {
        return false;
    }
    delete m_window.data();
    m_window = new CSetupSheetWindow(*this, m_parent);
    m_window->ShowPage(StartPage());
    ControlsChanged();
    return true;
}

void SetupDialog::DestroyWindow() {
    SetupDialogBase::DestroyWindow();
    if (m_window) {
        // The window may be destroyed from one of its own buttons: it goes once that has returned.
        m_window->Release();
        m_window->deleteLater();
        m_window = nullptr;
    }
}

void SetupDialog::Show() {
    SetupDialogBase::Show();
    if (m_window) {
        // The lists were filled after the pages were laid out: the window takes the size they ask.
        for (QLayout* layout : m_window->findChildren<QLayout*>()) {
            layout->invalidate();
        }
        m_window->adjustSize();
        m_window->show();
        m_window->raise();
    }
}

void SetupDialog::ControlsChanged() {
    if (m_window) {
        m_window->Mirror();
    }
}

void SetupDialog::ShowPage(int page) {
    if (m_window) {
        m_window->ShowPage(page);
    }
}

bool SetupDialog::RunTriggerDialog(CTriggerDialogBase& dialog) {
    CTriggerDialog window(dialog, m_window);
    return window.exec() == QDialog::Accepted;
}
