#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Manual X value": the X value of one manual sample, with the manual X unit beside the box. OK
// takes the value only when the text is a number a data series can hold (ParseManualValue);
// otherwise the reason shows under the box and the dialog stays open. Cancel, labelled
// "Skip Value", means the sample has no X value.
class CManualXValueDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CManualXValueDlg(QWidget* parent = nullptr);

    // The unit shown beside the box; set before the dialog runs.
    void SetUnit(const QString& unit);
    // The value entered, valid after OK.
    [[nodiscard]] double Value() const { return m_value; }

    [[nodiscard]] QLineEdit* ValueBox() const { return m_edit; }
    [[nodiscard]] QLabel* Refusal() const { return m_refusal; }
    [[nodiscard]] QPushButton* OkButton() const { return m_ok; }
    [[nodiscard]] QPushButton* SkipButton() const { return m_skip; }

    void accept() override;

private:
    QLabel* m_prompt = nullptr;
    QLineEdit* m_edit = nullptr;
    QLabel* m_unit = nullptr;
    QLabel* m_refusal = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_skip = nullptr;
    double m_value = 0.0;
};
