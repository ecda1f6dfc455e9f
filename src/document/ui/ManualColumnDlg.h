#pragma once

#include "document/ManualColumnPrompt.h"

#include <QDialog>

class QLineEdit;

// "Insert manual column": the title and unit of a new manual column (or of the manual X axis).
// The boxes start with the texts given; OK hands back what they hold, Cancel leaves the texts.
class CManualColumnDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CManualColumnDlg(ManualColumnTexts texts, QWidget* parent = nullptr);

    // What the boxes hold.
    [[nodiscard]] ManualColumnTexts Texts() const;
    [[nodiscard]] QLineEdit* TitleBox() const { return m_title; }
    [[nodiscard]] QLineEdit* UnitBox() const { return m_unit; }

private:
    QLineEdit* m_title = nullptr;
    QLineEdit* m_unit = nullptr;
};
