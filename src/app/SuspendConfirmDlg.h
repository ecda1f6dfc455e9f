#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The modeless warning that the machine is about to suspend during a run: a message, an OK and a
// Cancel button. OK (its text "Yes" by default) and Cancel (or Escape) end the dialog and then tell
// the owner, with true for OK; closing the window counts as Cancel. The owner destroys the dialog
// (deleteLater: never from inside its own handler).
class CSuspendConfirmDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CSuspendConfirmDlg(QWidget* parent = nullptr);

    // Who hears the answer.
    void SetOwnerView(std::function<void(bool yes)> owner) { m_owner = std::move(owner); }
    // The message into the static; a non-empty button text becomes its caption, an empty one hides
    // the button.
    void SetTexts(QString message, QString okText, QString cancelText);

    [[nodiscard]] QLabel* Message() const { return m_message; }
    [[nodiscard]] QPushButton* OkButton() const { return m_ok; }
    [[nodiscard]] QPushButton* CancelButton() const { return m_cancel; }

    void accept() override;
    void reject() override;

private:
    void Answer(bool yes);

    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_message = nullptr;
    std::function<void(bool yes)> m_owner;
    bool m_answered = false;
};
