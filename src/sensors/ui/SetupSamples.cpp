/*
 * Lays out the sample settings and links them to the sheet. User actions go straight to the
 * sheet's methods, and what the page shows follows when Mirror reads the sheet's state again.
 */
#include "sensors/ui/SetupSamples.h"

#include "sensors/SetupDialogBase.h"
#include "sensors/ui/SetupControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SetupSamples::SetupSamples(SetupDialogBase& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_samples = AddListRow(*form, this, "Samples:", "samplesCombo");
    m_samples->setMaxVisibleItems(8);
    m_duration = new QLabel(this);
    m_duration->setObjectName("duration");
    layout->addWidget(m_duration);
    m_triggering = new QPushButton("Triggering", this);
    m_triggering->setObjectName("triggering");
    layout->addWidget(m_triggering);
    m_clearMemory = new QCheckBox("Clear memory", this);
    m_clearMemory->setObjectName("clearMemory");
    layout->addWidget(m_clearMemory);
    layout->addStretch(1);
    // These signals come from user actions, not from setCurrentIndex or setChecked, so Mirror does
    // not loop back into the sheet.
    connect(m_samples, &QComboBox::activated, this, [this](int position) { m_sheet.OnSamplesChosen(position); });
    connect(m_triggering, &QPushButton::clicked, this, [this] { m_sheet.OpenTriggerDialog(); });
    connect(m_clearMemory, &QCheckBox::clicked, this, [this](bool checked) { m_sheet.OnClearMemoryClicked(checked); });
}

void SetupSamples::Mirror() {
    MirrorCombo(*m_samples, m_sheet.m_samplesCombo);
    MirrorCheck(*m_clearMemory, m_sheet.m_clearMemoryCheck);
    // A label reports nothing to the sheet, so its text is set without a signal blocker.
    m_duration->setText(QString::fromStdString(m_sheet.m_durationText));
}
