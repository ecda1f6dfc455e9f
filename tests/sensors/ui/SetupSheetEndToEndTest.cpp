// The set-up made with the Setup sheet's widgets reaches the simulated logger, in either dialect:
// the document's Setup command opens the sheet's window, the user picks the sensor of input 3, a
// rate, a sample count and a trigger with the widgets, and OK sends the set-up, which the logger
// echoes and the link confirms. The logger's timers run on the fake clock.
#include "sensors/ui/QtSensorDialogs.h"
#include "sensors/ui/SetupDialog.h"
#include "sensors/ui/TriggerDialog.h"

#include "support/CaseName.h"
#include "support/SetupLoggerRig.h"
#include "support/ui/WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint8_t kTemperature = 15;
constexpr std::uint8_t kLight = 5;
constexpr std::uint8_t kDistance = 25;

void Pick(QComboBox& combo, int position) {
    combo.setCurrentIndex(position);
    emit combo.activated(position);
}

QComboBox& Combo(const QWidget& window, const char* name) {
    auto* combo = window.findChild<QComboBox*>(name);
    EXPECT_NE(combo, nullptr) << name;
    return *combo;
}

struct Dialect {
    const char* name;
    const char* handheldModel;
    std::uint8_t setupCommand;
};

class SetupSheetEndToEnd : public testing::TestWithParam<Dialect> {
protected:
    SetupSheetEndToEnd()
        : dialogs(nullptr),
          rig(GetParam().handheldModel != nullptr ? std::optional<std::string>(GetParam().handheldModel)
                                                  : std::nullopt,
              dialogs) {
        rig.PlugSensors({kTemperature, 0, kLight, 0, 0, 0, 0, 0});
    }
    ~SetupSheetEndToEnd() override {
        rig.Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CQtSensorDialogs dialogs;
    SetupLoggerRig rig;
};

TEST_P(SetupSheetEndToEnd, ASetUpPickedWithTheWidgetsIsSentEchoedAndConfirmed) {
    ASSERT_TRUE(rig.Connect());
    rig.doc->OnSetup();
    rig.RunFor(1000);
    auto* sheet = dynamic_cast<SetupDialog*>(rig.doc->m_pSetupSheet.get());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->Window(), nullptr);
    QWidget& window = *sheet->Window();
    EXPECT_TRUE(window.isVisible());

    Pick(Combo(window, "inputCombo3"), sheet->FindOfferedSensor(kDistance));
    auto* tabs = window.findChild<QTabWidget*>();
    tabs->setCurrentIndex(1);
    Pick(Combo(window, "rateCombo"), 6); // every second
    tabs->setCurrentIndex(2);
    Pick(Combo(window, "samplesCombo"), 3); // 100 samples
    QTimer::singleShot(0, [] {
        auto* trigger = qobject_cast<CTriggerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(trigger, nullptr);
        Pick(Combo(*trigger, "typeCombo"), 1);
        Pick(Combo(*trigger, "sourceCombo"), 1);
        Pick(Combo(*trigger, "levelCombo"), 10); // step 30 of the distance sensor
        Button(*trigger, "OK")->click();
    });
    Button(window, "Triggering")->click();
    Button(window, "OK")->click();
    EXPECT_EQ(sheet->Window(), nullptr);
    rig.RunFor(3000);

    const std::vector<Bytes> frames = rig.UserSetupFrames(GetParam().setupCommand);
    ASSERT_EQ(frames.size(), 1u);
    const CRequestQueue& queue = rig.doc->m_session.GetRequestQueue();
    EXPECT_FALSE(queue.TimedOut());
    EXPECT_FALSE(queue.IsActive());
    EXPECT_TRUE(queue.Requests().empty());
    EXPECT_NE(std::find(rig.frame.texts.begin(), rig.frame.texts.end(), "Setup Logger"),
              rig.frame.texts.end());

    ExperimentSetup expected;
    expected.inputCount = 8;
    expected.sensorNumbers = {kTemperature, 0, kDistance, 0, 0, 0, 0, 0};
    expected.rateCode = 4;
    expected.samplesIndex = 3;
    expected.triggerType = 1;
    expected.triggerLevel = 30;
    expected.triggerSource = 2;
    // The built-in logger's live set-up switched its sensor detection on, and the sheet keeps it.
    expected.autoDetect = GetParam().handheldModel == nullptr ? 0 : 1;
    EXPECT_EQ(rig.doc->m_setup, expected);
    if (GetParam().handheldModel == nullptr) {
        EXPECT_EQ(frames[0], (Bytes{0xEB, 0x92, 0x0F, 2, kTemperature, 0, kDistance, 0, 0, 0, 0, 0, 4, 3, 1,
                                    30,   2,    0,    0, 30,           5, 14,        1, 9, 3, 25}));
    } else {
        EXPECT_EQ(frames[0][29], 4) << "rate code";
        EXPECT_EQ(frames[0][28], 100) << "sample count, low byte";
        EXPECT_EQ(frames[0][34], 2 + 16 * 1) << "source input 3, above level";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, SetupSheetEndToEnd,
                         testing::Values(Dialect{"external_logger", nullptr, 0x0F},
                                         Dialect{"built_in_logger", "7", 0xFA}),
                         CaseName());

} // namespace
