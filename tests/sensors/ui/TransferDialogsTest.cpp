// The transfer dialogs as the user meets them: the progress window over a download from the
// simulated logger, the experiment chooser and the averaging dialog, each answering through the
// logger link.
#include "document/LoggerOperation.h"
#include "logger/DownloadReceiver.h"
#include "sensors/ui/QtSensorDialogs.h"
#include "sensors/ui/TransferDialogs.h"
#include "support/ui/AppRig.h"
#include "support/ui/WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the next modal dialog of type D once it opens: the dialog opens in the middle of
// the logger's answer, so the look is repeated until it is there.
template <typename D>
void WhenShown(std::function<void(D&)> act) {
    // Owned by the application, because this function returns before the dialog opens. For the
    // same reason the lambda takes poll and act by value.
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, since act may process events in which a running timer would
            // call it again. The timer is inside its own signal here, so it is deleted later
            // rather than at once.
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start();
}

// Looks through the top-level widgets because the caller holds no pointer to the window. A hidden
// window counts as none, so null also serves the tests as the sign that it has closed.
CDownloadProgressDlg* ProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<CDownloadProgressDlg*>(widget); window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// The application on the simulated external logger, which holds one experiment of 3000 samples of
// two inputs (1500 blocks' worth of bytes would take long; 90 blocks show the progress well).
class TransferDialogs : public testing::Test {
protected:
    static SimStoredExperiment Experiment() {
        SimStatus setup;
        setup.inputsUsed = 2;
        // Inputs 1 and 3 carry sensors and input 2 is empty, which agrees with inputsUsed being 2.
        setup.sensors = {2, 0, 1};
        setup.inputWords = {0, 0, 2048};
        setup.rateCode = 4;
        setup.samples = 3000;
        std::vector<std::uint16_t> readings;
        // Each sample adds one reading per used input, 6000 in all. The first input climbs from 0
        // to 2999 and the second falls from 4095 to 1096, so both stay within 12 bits and cannot
        // be mistaken for each other.
        for (int s = 0; s < 3000; ++s) {
            readings.push_back(static_cast<std::uint16_t>(s & 0x0FFF));
            readings.push_back(static_cast<std::uint16_t>(4095 - s));
        }
        return {setup, readings};
    }
    TransferDialogs() {
        rig.logger.StoreExperiment(Experiment());
        // The averaging dialog is later expected to open at this level.
        rig.logger.Held().averaging = 4;
        // EXPECT rather than ASSERT, which cannot be used in a constructor.
        EXPECT_TRUE(rig.Start());
        rig.DriveTimers();
        EXPECT_TRUE(rig.RunUntil([this] { return rig.Doc().m_session.IsConnected(); }, 5000));
    }
    AppRig rig;
};

TEST_F(TransferDialogs, TheProgressWindowFollowsTheTransferAndItsCancelStopsIt) {
    rig.Doc().OnDownload();
    ASSERT_TRUE(rig.RunUntil([] { return ProgressWindow() != nullptr; }, 5000));
    CDownloadProgressDlg* window = ProgressWindow();
    EXPECT_EQ(window->windowTitle(), "Download");
    auto* percent = window->findChild<QLabel*>("percentLabel");
    auto* bar = window->findChild<QProgressBar*>();
    ASSERT_NE(percent, nullptr);
    ASSERT_NE(bar, nullptr);
    std::vector<int> seen;
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            // Only changes are recorded, so the number of entries tells how many steps the bar
            // made. Stopping at 40 leaves the transfer in progress for Cancel.
            if (seen.empty() || seen.back() != bar->value()) {
                seen.push_back(bar->value());
            }
            return bar->value() >= 40;
        },
        10000));
    EXPECT_GE(seen.size(), 3u) << "the bar moved on in steps";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(percent->text(), QString::number(bar->value()) + "%");
    EXPECT_FALSE(rig.Frame().menuBar()->isEnabled());

    Button(*window, "Cancel")->click();
    // Read after the click. Blocks may still go out after Cancel, so the check below allows up to
    // four more.
    const int blocksAtCancel = rig.logger.BlocksSent();
    // The click alone need not close the window, so the test keeps time running until it has gone.
    EXPECT_TRUE(rig.RunUntil([] { return ProgressWindow() == nullptr; }, 4000)) << "the watchdog closes it";
    EXPECT_LE(rig.logger.BlocksSent(), blocksAtCancel + 4) << "no block was acknowledged after Cancel";
    EXPECT_EQ(rig.Doc().m_runSeriesCount, 0) << "nothing of the transfer landed";
    EXPECT_TRUE(rig.prompts->shown.empty());
    EXPECT_TRUE(rig.Frame().menuBar()->isEnabled());
}

TEST_F(TransferDialogs, TheChooserListsTheLoggersExperimentsAndDownloadsThePick) {
    // With the one stored by the fixture this makes three experiments.
    rig.logger.StoreExperiment(Experiment());
    rig.logger.StoreExperiment(Experiment());
    QStringList entries;
    // Must be set up before the download command, which leads to the modal dialog. The lambda
    // fills entries by reference, so entries has to outlive the wait below.
    WhenShown<CSelectExperimentDialog>([&](CSelectExperimentDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Download");
        auto* list = dialog.findChild<QComboBox*>();
        for (int i = 0; i < list->count(); ++i) {
            entries << list->itemText(i);
        }
        EXPECT_EQ(list->currentIndex(), 0);
        list->setCurrentIndex(1);
        Button(dialog, "Download")->click();
    });
    rig.Doc().OnSelectiveDownload();
    // Either sign will do, as the download may already have ended when the condition is looked at.
    ASSERT_TRUE(rig.RunUntil([this] { return rig.logger.IsDownloading() || rig.logger.BlocksSent() > 0; }, 5000));
    EXPECT_EQ(entries, (QStringList{"1", "2", "3"}));
    // The last byte is the experiment's number as listed: position 1 in the list is experiment 2.
    const Bytes select{0xEB, 0x92, 0x5A, 2};
    EXPECT_NE(std::find(rig.logger.Commands().begin(), rig.logger.Commands().end(), select),
              rig.logger.Commands().end());
}

TEST(TransferChooser, ACountOutsideWhatItListsClosesItAsCancelled) {
    CQtSensorDialogs dialogs(nullptr);
    for (const int count : {-1, 100}) {
        int experiment = count;
        // Nothing is set up to answer a dialog here, so the call must return by itself. The count
        // is passed by reference and must come back unchanged.
        EXPECT_FALSE(dialogs.SelectExperiment(experiment));
        EXPECT_EQ(experiment, count);
    }
}

TEST_F(TransferDialogs, TheAveragingDialogSendsTheLevelChosen) {
    QString shownLevel;
    WhenShown<CAveragingDlg>([&](CAveragingDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Set Averaging");
        auto* slider = dialog.findChild<QSlider*>();
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 15);
        // Read before the slider moves, to catch the level the dialog opened with.
        shownLevel = dialog.findChild<QLabel*>("levelLabel")->text();
        slider->setValue(9);
        EXPECT_EQ(dialog.findChild<QLabel*>("levelLabel")->text(), "9");
        Button(dialog, "OK")->click();
    });
    rig.Doc().StartLoggerOperation(kOperationAveraging);
    ASSERT_TRUE(rig.RunUntil([this] { return rig.logger.Held().averaging == 9; }, 5000));
    EXPECT_EQ(shownLevel, "4") << "the dialog opened at the logger's level";
}

} // namespace
