/*
 * Lays out the rate list and the power saving check, passes the user's input to the sheet, and on
 * Mirror copies the sheet's state back into both widgets.
 */
#include "sensors/ui/SetupRate.h"

#include "sensors/SetupDialogBase.h"
#include "sensors/ui/SetupControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

SetupRate::SetupRate(SetupDialogBase& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_rate = AddListRow(*form, this, "Rate:", "rateCombo");
    m_powerSaving = new QCheckBox("Power saving mode", this);
    m_powerSaving->setObjectName("powerSaving");
    layout->addWidget(m_powerSaving);
    layout->addStretch(1);
    // Qt sends activated only for a user's choice, even when the same entry is picked again, so
    // setting the index in Mirror does not call OnRateChosen.
    connect(m_rate, &QComboBox::activated, this, [this](int position) { m_sheet.OnRateChosen(position); });
    connect(m_powerSaving, &QCheckBox::clicked, this, [this](bool checked) { m_sheet.OnPowerSavingClicked(checked); });
}

void SetupRate::Mirror() {
    MirrorCombo(*m_rate, m_sheet.m_rateCombo);
    MirrorCheck(*m_powerSaving, m_sheet.m_powerSavingCheck);
}
