/*
 * Builds a small form with two text boxes filled from the given texts and hands back their
 * contents on request; the texts are not checked.
 */
#include "document/ui/ManualColumnDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CManualColumnDlg::CManualColumnDlg(ManualColumnTexts texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Insert manual column");
    m_title = new QLineEdit(QString::fromStdString(texts.title), this);
    m_unit = new QLineEdit(QString::fromStdString(texts.unit), this);
    m_title->setAccessibleName("Column title");
    m_unit->setAccessibleName("Column unit");
    auto* buttons = new QDialogButtonBox(this);
    // As the default button, OK is also triggered by Enter in either text box.
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow("Column title:", m_title);
    form->addRow("Column unit:", m_unit);
    form->addRow(buttons);
}

// Reads the boxes at the time of the call, so after Cancel it would still return edited text;
// callers must check the dialog's result first.
ManualColumnTexts CManualColumnDlg::Texts() const {
    return {m_title->text().toStdString(), m_unit->text().toStdString()};
}
