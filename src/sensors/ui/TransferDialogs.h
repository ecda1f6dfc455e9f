#pragma once

#include "sensors/DownloadProgressBase.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// The modeless download progress window: the percentage, a bar from 0 to 100 and Cancel. Cancel
// marks the link's cancel flag and leaves the window open; the document closes it.
class CDownloadProgressDlg final : public QDialog, public CDownloadProgressBase {
public:
    explicit CDownloadProgressDlg(QWidget* parent);

protected:
    void ShowPercent(std::int64_t percent, const std::string& text) override;
    void reject() override; // Escape and the window's close button act as Cancel

private:
    QLabel* m_lblPercent;
    QLabel* m_lblWait;
    QProgressBar* m_progress;
};

// "Selective Download": the logger's experiments "1" to "N"; the first is selected.
class CSelectExperimentDialog final : public QDialog {
public:
    CSelectExperimentDialog(const std::vector<std::string>& entries, QWidget* parent);
    // The chosen experiment, from 1.
    [[nodiscard]] int Experiment() const;

private:
    QComboBox* m_cmbExperiment;
};

// "Set Averaging": the logger's averaging level on a slider from 0 to 15.
class CAveragingDlg final : public QDialog {
public:
    CAveragingDlg(int level, QWidget* parent);
    [[nodiscard]] int Level() const;

private:
    QLabel* m_lblLevel;
    QSlider* m_sldLevel;
};
