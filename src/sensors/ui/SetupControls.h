#pragma once

#include "sensors/SetupDialogBase.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QString;
class QWidget;

// Puts the state of a list box or a check box of the Setup sheet's logic into its widget, without
// the widget reporting the change back as the user's.
void MirrorCombo(QComboBox& combo, const SetupComboState& state);
void MirrorCheck(QCheckBox& check, const SetupCheckState& state);

// A drop-down list named objectName, sized to its entries, as a labelled row of the form.
QComboBox* AddListRow(QFormLayout& form, QWidget* parent, const QString& label, const char* objectName);
