/*
 * Builds one row of widgets per logger input and keeps them in arrays that share the input's index
 * with the sheet's own rows. What the user does goes straight to the sheet through handlers that
 * capture that index; state comes back when Mirror copies the sheet's fields into the widgets. The
 * handlers hang on clicked and activated, which Qt emits for user actions and not for values set
 * by code, so mirroring does not echo into the sheet. The sheet is held by reference and must
 * outlive the page.
 */
#include "sensors/ui/SetupSensors.h"

#include "sensors/SetupDialogBase.h"
#include "sensors/ui/SetupControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

SetupSensors::SetupSensors(SetupDialogBase& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet) {
    auto* layout = new QVBoxLayout(this);
    m_autoDetect = new QCheckBox("Auto Detect Sensors", this);
    m_autoDetect->setObjectName("autoDetect");
    layout->addWidget(m_autoDetect);
    connect(m_autoDetect, &QCheckBox::clicked, this, [this](bool checked) { m_sheet.OnAutoDetectClicked(checked); });

    auto* rows = new QGridLayout;
    layout->addLayout(rows);
    for (int i = 0; i < SetupDialogBase::kInputs; ++i) {
        // Object names count from 1 while the arrays and the sheet's handlers count from 0:
        // inputCombo1 reports as input 0.
        const QString number = QString::number(i + 1);
        auto* label = new QLabel(this);
        label->setObjectName("inputLabel" + number);
        auto* combo = new QComboBox(this);
        combo->setObjectName("inputCombo" + number);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(combo);
        auto* properties = new QToolButton(this);
        properties->setObjectName("propertyButton" + number);
        properties->setText("...");
        properties->setToolTip("Sensor properties");
        connect(combo, &QComboBox::activated, this, [this, i](int position) { m_sheet.OnInputSelChange(i, position); });
        // A row of the second connector of handheld model 3 stands in the place of input 3 or 4.
        const int gridRow = sheet.m_rows[static_cast<std::size_t>(i)].raised ? i - 2 : i;
        // With raised set, index 4 lands in grid row 2 and index 5 in row 3, cells that indexes 2
        // and 3 also occupy, so the sheet's shown flags have to pick one row for each cell. The
        // grid row is settled here once; raised must be set before the page is built, and Mirror
        // does not move anything.
        rows->addWidget(label, gridRow, 0);
        rows->addWidget(combo, gridRow, 1);
        rows->addWidget(properties, gridRow, 2);
        m_labels[static_cast<std::size_t>(i)] = label;
        m_combos[static_cast<std::size_t>(i)] = combo;
        m_properties[static_cast<std::size_t>(i)] = properties;
    }
    rows->setColumnStretch(1, 1);

    m_xAxis = new QPushButton("X-axis display properties", this);
    m_xAxis->setObjectName("xAxisButton");
    m_xAxis->setEnabled(false);
    layout->addWidget(m_xAxis);
    layout->addStretch(1);
}

void SetupSensors::Mirror() {
    MirrorCheck(*m_autoDetect, m_sheet.m_autoDetectCheck);
    // The loop runs over the widget arrays, so m_rows needs at least as many entries as they have.
    for (std::size_t i = 0; i < m_combos.size(); ++i) {
        const SetupInputRow& row = m_sheet.m_rows[i];
        m_labels[i]->setText(QString::fromStdString(row.label));
        MirrorCombo(*m_combos[i], row.combo);
        m_labels[i]->setVisible(row.shown);
        m_combos[i]->setVisible(row.shown);
        m_properties[i]->setVisible(row.shown);
        m_properties[i]->setEnabled(false);
    }
    m_xAxis->setVisible(m_sheet.m_xAxisButtonShown);
}
