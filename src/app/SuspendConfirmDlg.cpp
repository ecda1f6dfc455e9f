/*
 * Builds the message box and turns its two ways of closing into one yes or no for the owner. Both
 * buttons run through accept or reject into Answer, which passes on the first answer only. The
 * owner must be set before that: an answer with no owner is still used up.
 */
#include "app/SuspendConfirmDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSuspendConfirmDlg::CSuspendConfirmDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Quarlint");
    setModal(false);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(320);
    m_ok = new QPushButton("OK", this);
    m_cancel = new QPushButton("Cancel", this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CSuspendConfirmDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CSuspendConfirmDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
}

void CSuspendConfirmDlg::SetTexts(QString message, QString okText, QString cancelText) {
    m_message->setText(message);
    setAccessibleDescription(message);
    // An empty text leaves the old caption on the hidden button; a later non-empty one shows the
    // button again.
    const auto caption = [](QPushButton* button, const QString& text) {
        button->setVisible(!text.isEmpty());
        if (!text.isEmpty()) {
            button->setText(text);
        }
    };
    caption(m_ok, okText);
    caption(m_cancel, cancelText);
}

void CSuspendConfirmDlg::accept() {
    // Closed first, so the owner's handler finds the dialog already hidden.
    QDialog::accept();
    Answer(true);
}

void CSuspendConfirmDlg::reject() {
    QDialog::reject();
    Answer(false);
}

void CSuspendConfirmDlg::Answer(bool yes) {
    if (m_answered) {
        return;
    }
    m_answered = true;
    // Copied: the owner's answer may clear it while it runs.
    if (const std::function<void(bool)> owner = m_owner) {
        owner(yes);
    }
}
