/*
 * Asks for one number and closes with acceptance only once the text parses; until then the reason
 * for the refusal is shown in the dialog. Skipping closes it without parsing.
 */
#include "document/ui/ManualXValueDlg.h"

#include "document/ManualValueText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CManualXValueDlg::CManualXValueDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Manual X value");
    m_prompt = new QLabel("Enter X axis value for this sample:", this);
    m_edit = new QLineEdit(this);
    m_edit->setAccessibleName("X axis value");
    m_prompt->setBuddy(m_edit);
    m_unit = new QLabel(this);
    m_refusal = new QLabel(this);
    m_refusal->setWordWrap(true);
    m_refusal->setAccessibleName("Why the value was refused");
    m_refusal->hide();
    m_ok = new QPushButton("OK", this);
    m_ok->setDefault(true);
    m_skip = new QPushButton("Skip Value", this);
    connect(m_ok, &QPushButton::clicked, this, &CManualXValueDlg::accept);
    connect(m_skip, &QPushButton::clicked, this, &CManualXValueDlg::reject);
    // textEdited fires only for the user's own changes, so the refusal stays until the text is
    // really edited.
    connect(m_edit, &QLineEdit::textEdited, m_refusal, &QLabel::hide);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_prompt, 0, 0, 1, 2);
    layout->addWidget(m_edit, 1, 0);
    layout->addWidget(m_unit, 1, 1);
    layout->addWidget(m_refusal, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_skip);
    layout->addLayout(buttons, 3, 0, 1, 2);
}

void CManualXValueDlg::SetUnit(const QString& unit) {
    m_unit->setText(unit);
    m_edit->setAccessibleDescription(unit);
}

// Overrides QDialog's accept, so Enter and OK both pass the parser.
void CManualXValueDlg::accept() {
    const Result<double> parsed = ParseManualValue(m_edit->text().toStdString());
    if (!parsed) {
        m_refusal->setText(QString::fromStdString(parsed.error()));
        m_refusal->show();
        m_edit->setFocus();
        // With the focus back and the text selected, typing replaces the refused entry.
        m_edit->selectAll();
        return;
    }
    // Stored before the base call closes the dialog, so the value is ready when the caller
    // resumes.
    m_value = parsed.value();
    QDialog::accept();
}
