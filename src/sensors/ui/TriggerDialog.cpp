/*
 * Shows the trigger logic's three lists and passes each choice to it at once. After every choice
 * all three lists are copied back from the logic, so a change that one choice causes in another
 * list becomes visible. OK therefore has nothing to collect: accept and reject only tell the
 * opener whether to use what the logic holds. The logic is held by reference and must outlive the
 * dialog.
 */
#include "sensors/ui/TriggerDialog.h"

#include "sensors/TriggerDialogBase.h"
#include "sensors/ui/SetupControls.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

CTriggerDialog::CTriggerDialog(CTriggerDialogBase& logic, QWidget* parent) : QDialog(parent), m_logic(logic) {
    setWindowTitle("Triggering");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_type = AddListRow(*form, this, "Type:", "typeCombo");
    m_source = AddListRow(*form, this, "Based on sensor:", "sourceCombo");
    m_level = AddListRow(*form, this, "Level:", "levelCombo");
    m_level->setMaxVisibleItems(10);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // activated fires for user choices only, so the Mirror call inside the handler does not
    // trigger it again.
    connect(m_type, &QComboBox::activated, this, [this](int position) {
        m_logic.OnTypeChanged(position);
        Mirror();
    });
    connect(m_source, &QComboBox::activated, this, [this](int position) {
        m_logic.OnSourceChanged(position);
        Mirror();
    });
    connect(m_level, &QComboBox::activated, this, [this](int position) {
        m_logic.OnLevelChanged(position);
        Mirror();
    });
    // Fills the lists for the first time; it needs all three combo boxes to exist.
    Mirror();
}

void CTriggerDialog::Mirror() {
    MirrorCombo(*m_type, m_logic.m_typeCombo);
    MirrorCombo(*m_source, m_logic.m_sourceCombo);
    MirrorCombo(*m_level, m_logic.m_levelCombo);
}
