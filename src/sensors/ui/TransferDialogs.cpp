/*
 * Provides three small dialogs for moving data from the logger: a progress window, an experiment
 * chooser and an averaging slider. The chooser and the averaging dialog share AddButtons, end
 * through accept or reject, and keep the selection in their widget, from which the caller reads it
 * afterwards. The progress window differs: it is fed from outside through ShowPercent, and its
 * button, Escape and close box all lead to the inherited Cancel without ending the dialog.
 */
#include "sensors/ui/TransferDialogs.h"

#include "sensors/TransferChoices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The button box is a child of the dialog, which deletes it. Accept and reject only set the
// dialog's result and hide it, so the widgets can still be read after either.
QDialogButtonBox* AddButtons(QDialog& dialog, QVBoxLayout& layout, const QString& okText) {
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(okText, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    layout.addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// --- The progress window --------------------------------------------------------------------------

CDownloadProgressDlg::CDownloadProgressDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Download");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_lblWait = new QLabel("Please wait...", this);
    m_lblPercent = new QLabel("0%", this);
    m_lblPercent->setObjectName("percentLabel");
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    auto* row = new QHBoxLayout;
    row->addWidget(m_lblWait);
    row->addStretch();
    row->addWidget(m_lblPercent);
    layout->addLayout(row);
    layout->addWidget(m_progress);
    auto* cancel = new QPushButton("Cancel", this);
    // Push buttons in a QDialog are auto-default, so without this Enter could press Cancel and
    // stop the download.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

// The label shows the text as given while the bar is limited: 130 fills it to 100 and -5 leaves it
// at 0. Clamping happens in 64 bits before the cast; the other way round, 4294967301 would be cut
// down to 5.
void CDownloadProgressDlg::ShowPercent(std::int64_t percent, const std::string& text) {
    m_lblPercent->setText(QString::fromStdString(text));
    m_progress->setValue(static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100)));
}

// Leaves out QDialog::reject, which would hide the window. QDialog's close handling calls reject
// too and ignores the close event if the window is still visible afterwards.
void CDownloadProgressDlg::reject() {
    Cancel();
}

// --- The experiment chooser -----------------------------------------------------------------------

CSelectExperimentDialog::CSelectExperimentDialog(const std::vector<std::string>& entries, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Download");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_cmbExperiment = new QComboBox(this);
    for (const std::string& entry : entries) {
        m_cmbExperiment->addItem(QString::fromStdString(entry));
    }
    // An empty list has no selection, and Experiment then returns 0.
    m_cmbExperiment->setCurrentIndex(entries.empty() ? -1 : 0);
    form->addRow("Experiment number:", m_cmbExperiment);
    layout->addLayout(form);
    AddButtons(*this, *layout, "Download");
}

// Derived from the position, not from the entry's text: the third entry gives 3 whatever it says.
// The entries must therefore be passed in experiment order, without gaps.
int CSelectExperimentDialog::Experiment() const {
    return m_cmbExperiment->currentIndex() + 1;
}

// --- The averaging dialog -------------------------------------------------------------------------

CAveragingDlg::CAveragingDlg(int level, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Set Averaging");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel("Averaging Level:", this));
    m_lblLevel = new QLabel(this);
    m_lblLevel->setObjectName("levelLabel");
    heading->addWidget(m_lblLevel);
    heading->addStretch();
    layout->addLayout(heading);
    auto* sliderRow = new QHBoxLayout;
    m_sldLevel = new QSlider(Qt::Horizontal, this);
    // Set before the value, since a slider limits setValue to its current range.
    m_sldLevel->setRange(0, kMaxAveragingLevel);
    m_sldLevel->setTickPosition(QSlider::TicksBelow);
    m_sldLevel->setTickInterval(1);
    m_sldLevel->setPageStep(1);
    sliderRow->addWidget(new QLabel("0", this));
    sliderRow->addWidget(m_sldLevel, 1);
    // This end label is fixed text and has to be changed together with kMaxAveragingLevel.
    sliderRow->addWidget(new QLabel("15", this));
    layout->addLayout(sliderRow);
    AddButtons(*this, *layout, "OK");
    connect(m_sldLevel, &QSlider::valueChanged, this,
            [this](int value) { m_lblLevel->setText(QString::number(value)); });
    m_sldLevel->setValue(AveragingLevelOf(level));
    // valueChanged fires only on a real change. The slider starts at 0, so for level 0 the
    // setValue above emits nothing and the label would stay empty without this line.
    m_lblLevel->setText(QString::number(m_sldLevel->value()));
}

// Gives the slider's position after Cancel as well, so the caller must check the dialog's result
// first.
int CAveragingDlg::Level() const {
    return m_sldLevel->value();
}
