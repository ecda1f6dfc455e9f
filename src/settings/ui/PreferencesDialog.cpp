/*
 * Builds a form from one table of rows and writes the choices back through the same table. The
 * constructor makes one combo box per row, selects the item that the settings member names and
 * keeps the box at the row's index, so the table and m_boxes run in parallel. accept walks both
 * again, writes the indices to the members and saves the file. Nothing is written before that, so
 * cancelling has nothing to undo.
 */
#include "settings/ui/PreferencesDialog.h"

#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"
#include "settings/AppSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Preference {
    const char* label;
    const char* objectName;
    std::int16_t CAppSettings::*member;
    // Refers to an array it does not own. That array lasts as long as the row because the rows are
    // aggregates initialised in place; a row assigned from a temporary would be left with dangling
    // items.
    std::initializer_list<const char*> items;
    bool inCounterGroup;
};

// The stored number is an item's position, so reordering items changes what saved values mean. A
// new row also needs a longer m_boxes, and the two indices below must follow the rows they name.
const Preference kPreferences[] = {
    {"Distance positive direction",
     "distanceDirection",
     &CAppSettings::m_distanceDirection,
     {"Distance (Outgoing)", "Distance (Incoming)"},
     false},
    {"Force positive direction",
     "forceDirection",
     &CAppSettings::m_forceDirection,
     {"Force, Push - positive", "Force, Pull - positive"},
     false},
    {"Temperature unit",
     "temperatureUnit",
     &CAppSettings::m_temperatureUnit,
     {"Celsius", "Fahrenheit", "Kelvin"},
     false},
    {"Spirometer unit", "spirometerUnit", &CAppSettings::m_spirometerUnit, {"L/min", "L/sec"}, false},
    {"Colorimeter",
     "colorimeterMode",
     &CAppSettings::m_colorimeterMode,
     {"Transmittance", "Absorbance "},
     false},
    {"Counter Sensor",
     "counterSensor",
     &CAppSettings::m_counterSensor,
     {"Rain 0 - 800mm", "Drop Counter", "Volume", "Generic Counter"},
     true},
    {"Unit", "rainUnit", &CAppSettings::m_rainUnit, {"mm", "Inches"}, true},
};
constexpr std::size_t kCounterBox = 5;
constexpr std::size_t kRainUnitBox = 6;

} // namespace

CPreferencesDialog::CPreferencesDialog(CAppSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle("Preferences");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* counterGroup = new QGroupBox(this);
    auto* counterForm = new QFormLayout(counterGroup);
    layout->addWidget(counterGroup);

    for (std::size_t i = 0; i < std::size(kPreferences); ++i) {
        const Preference& preference = kPreferences[i];
        auto* box = new QComboBox(this);
        box->setObjectName(preference.objectName);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const char* item : preference.items) {
            box->addItem(item);
        }
        // A value that names no item (from a damaged or newer file) leaves the box without a
        // selection, as it was.
        const int value = settings.*preference.member;
        box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
        (preference.inCounterGroup ? counterForm : form)->addRow(preference.label, box);
        m_boxes[i] = box;
    }
    // Connected only after the loop: the slot reads two boxes, and while the form is being filled
    // one of them does not exist yet.
    connect(m_boxes[kCounterBox], &QComboBox::currentIndexChanged, this,
            &CPreferencesDialog::UpdateRainUnitEnabled);
    UpdateRainUnitEnabled();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Item 0 or no selection enables the unit box, items 1 to 3 disable it. A disabled box keeps its
// selection, which accept stores all the same.
void CPreferencesDialog::UpdateRainUnitEnabled() {
    // The unit applies to the rain gauge only; no selection counts as the rain gauge.
    m_boxes[kRainUnitBox]->setEnabled(m_boxes[kCounterBox]->currentIndex() < 1);
}

void CPreferencesDialog::accept() {
    for (std::size_t i = 0; i < std::size(kPreferences); ++i) {
        // A box left without a selection stores its first item rather than -1, which no reader of
        // the preference knows.
        const int index = m_boxes[i]->currentIndex();
        m_settings.*kPreferences[i].member = static_cast<std::int16_t>(index < 0 ? 0 : index);
    }
    // A failed save does not keep the dialog open: the base call below runs either way.
    if (const Status saved = m_settings.SaveSettings(); !saved.ok()) {
        DebugOutput(saved.error() + "\n");
        ShowWarning("Cannot save file", "Quarlint");
    }
    QDialog::accept();
}
