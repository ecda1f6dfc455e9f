/*
 * Copies list and check states into Qt widgets and builds labelled list rows; the copying runs one
 * way, from state to widget.
 */
#include "sensors/ui/SetupControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>

void MirrorCombo(QComboBox& combo, const SetupComboState& state) {
    const QSignalBlocker blocker(combo);
    // The entries are rebuilt only on a difference, so a refresh with the same items leaves them
    // in place. Comparing the counts first keeps the index valid for state.items.
    bool same = combo.count() == static_cast<int>(state.items.size());
    for (int i = 0; same && i < combo.count(); ++i) {
        same = combo.itemText(i) == QString::fromStdString(state.items[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        combo.clear();
        for (const std::string& item : state.items) {
            combo.addItem(QString::fromStdString(item));
        }
    }
    // Set after any refill, since clear() drops the current entry; -1 shows none.
    combo.setCurrentIndex(state.HasSelection() ? state.selected : -1);
    combo.setEnabled(state.enabled);
}

void MirrorCheck(QCheckBox& check, const SetupCheckState& state) {
    const QSignalBlocker blocker(check);
    check.setChecked(state.checked);
    check.setEnabled(state.enabled);
    check.setVisible(state.shown);
}

QComboBox* AddListRow(QFormLayout& form, QWidget* parent, const QString& label, const char* objectName) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form.addRow(label, combo);
    return combo;
}
