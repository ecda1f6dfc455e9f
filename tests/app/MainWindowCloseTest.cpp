#include "document/DocumentProjectFile.h"
#include "files/ProjectFile.h"
#include "platform/AppPaths.h"
#include "support/CaseName.h"
#include "support/SimulatedLoggerStops.h"
#include "support/ui/AppRig.h"

#include <QCloseEvent>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char kSaveQuestion[] = "Data has changed. Do you want to save the changes?";

// Gives the document an experiment folder and marks its data changed, as a run would.
void ChangeTheData(CQuarlintDoc& doc) {
    doc.m_pDataRoot->AddChild(doc.CreateFolder("Exp. 1"));
    doc.m_bDataChanged = 1;
}

// One answer to the save question and its outcome. saveWorks sets the result of the save, while
// saves counts the attempts, so a failed save still counts as 1 although the window stays open.
struct QuestionCase {
    const char* name;
    int answer;
    bool saveWorks;
    bool closes;
    int saves;
};

class MainWindowCloseQuestion : public testing::TestWithParam<QuestionCase> {};

TEST_P(MainWindowCloseQuestion, AskedWithUnsavedDataClosesOnlyWhenTheDataIsSafeOrGivenUp) {
    const QuestionCase& c = GetParam();
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    ChangeTheData(rig.Doc());
    rig.projectFile.succeeds = c.saveWorks;
    // The answer and the save result must be in place before close(), because the question is
    // asked and answered inside that call.
    rig.prompts->Answer(c.answer);

    // QWidget::close() returns whether the close was accepted, so a refusal must show both here
    // and in the window staying visible.
    EXPECT_EQ(rig.Frame().close(), c.closes);
    EXPECT_EQ(rig.Frame().isVisible(), !c.closes);
    ASSERT_EQ(rig.prompts->shown.size(), 1u);
    EXPECT_EQ(rig.prompts->shown[0].kind, "yesnocancel");
    EXPECT_EQ(rig.prompts->shown[0].text, kSaveQuestion);
    EXPECT_EQ(static_cast<int>(rig.projectFile.saves.size()), c.saves);
    EXPECT_EQ(rig.Doc().m_pDataRoot->GetChildCount(), 1) << "the data is never dropped by the question";
}

INSTANTIATE_TEST_SUITE_P(, MainWindowCloseQuestion,
                         testing::Values(QuestionCase{"Cancel", kAnswerCancel, true, false, 0},
                                         QuestionCase{"No", kAnswerNo, true, true, 0},
                                         QuestionCase{"YesAndSaved", kAnswerYes, true, true, 1},
                                         QuestionCase{"YesButTheSaveFailed", kAnswerYes, false, false, 1}),
                         CaseName());

TEST(MainWindowClose, WithoutUnsavedDataClosesAtOnceWithoutAQuestion) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    rig.View().SetViewMode(kViewTable); // a view change marks the document, with no data to lose
    // Takes back the mark that the change of view left, so the close finds a document without
    // changes.
    rig.Doc().m_bDataChanged = 0;
    EXPECT_TRUE(rig.Frame().close());
    EXPECT_TRUE(rig.prompts->shown.empty());
}

// The logger runs: connected, the document's run flag set and the close held, as a run's start
// leaves them.
void StartARun(AppRig& rig) {
    rig.DriveTimers();
    // The connection is made by the timers, so they must be driven first. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_session.IsConnected(); }));
    ChangeTheData(rig.Doc());
    rig.Doc().m_bRunning = 1;
    // While this is false the window refuses to close, which is why the first close() in the run
    // tests returns false.
    rig.Doc().Globals().closeAllowed = false;
}

struct RunCloseCase {
    const char* name;
    bool byExit; // Files > Exit, else the window's close button
};

class MainWindowCloseDuringARun : public testing::TestWithParam<RunCloseCase> {};

TEST_P(MainWindowCloseDuringARun, StopsTheRunFirstAndClosesWhenTheLoggerConfirmsItsEnd) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    StartARun(rig);
    if (GetParam().byExit) {
        // The Exit command gives back no result, so for this route only the window's visibility
        // can be checked.
        rig.Frame().Command(kCommandExit)[0]->trigger();
    } else {
        EXPECT_FALSE(rig.Frame().close());
    }
    EXPECT_TRUE(rig.Frame().isVisible());
    EXPECT_TRUE(rig.prompts->shown.empty()) << "nothing is asked while the run goes on";

    // The stop goes out with the queue's next tick; the logger's answer lets the window close, and
    // the close asks about the run's data.
    rig.prompts->Answer(kAnswerNo);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.Frame().isVisible(); }, 2000));
    EXPECT_EQ(StopRequests(rig.logger), 1u);
    ASSERT_EQ(rig.prompts->shown.size(), 1u);
    EXPECT_EQ(rig.prompts->shown[0].text, kSaveQuestion);
}

INSTANTIATE_TEST_SUITE_P(, MainWindowCloseDuringARun,
                         testing::Values(RunCloseCase{"CloseButton", false}, RunCloseCase{"FilesExit", true}),
                         CaseName());

TEST(MainWindowClose, ACancelledCloseAfterTheRunLeavesTheWindowForGood) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    StartARun(rig);
    EXPECT_FALSE(rig.Frame().close());
    // Cancel keeps the window and also withdraws the earlier wish to close; the rest of the test
    // depends on that second effect.
    rig.prompts->Answer(kAnswerCancel);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.prompts->shown.size() == 1; }, 2000));
    EXPECT_TRUE(rig.Frame().isVisible());

    // The next run's end does not close the window the user kept.
    rig.Doc().Globals().closeAllowed = false;
    // Called as at the end of a run. With the wish withdrawn it must neither close nor ask, and
    // the events are processed afterwards so that a posted close would show.
    rig.Doc().CloseIfExitRequested();
    QApplication::processEvents();
    EXPECT_TRUE(rig.Frame().isVisible());
    EXPECT_EQ(rig.prompts->shown.size(), 1u);
}

TEST(MainWindowClose, AnUnattendedEndKeepsTheUnsavedDataInAFileAndAsksNothing) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    ChangeTheData(rig.Doc());
    rig.app->OnTerminationRequest();
    QApplication::processEvents();
    EXPECT_FALSE(rig.Frame().isVisible());
    EXPECT_TRUE(rig.prompts->shown.empty());

    const std::filesystem::path folder = rig.home.Path() / "Quarlint Data";
    // Makes sure the application's data folder lies in the rig's home before its contents are
    // listed.
    ASSERT_EQ(DataFolderPath(), folder.string());
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".wqd");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(kept[0].filename().string().rfind("Quarlint ", 0), 0u);
    // Reads the kept file with the application's own reader, which shows that it is a complete
    // project and not just a file with the right name.
    const auto read =
        ReadProjectFile(folder.string() + "/", kept[0].filename().string(), LoggerKind::External);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.value().folders.size(), 1u);
    EXPECT_EQ(read.value().folders[0]->m_name, "Exp. 1");
}

TEST(MainWindowClose, AnUnattendedEndDuringARunWaitsForTheStopButNotForever) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    StartARun(rig);
    // With this command ignored the run's end is not confirmed, so the window can close only once
    // the waiting time is over.
    rig.logger.IgnoreCommand(0x44);
    // Read from the rig's clock before the request, so the difference below covers the whole wait.
    const std::uint64_t asked = rig.clock.NowMs();
    rig.app->OnTerminationRequest();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.Frame().isVisible(); }, 8000));
    EXPECT_GE(rig.clock.NowMs() - asked, CQuarlintDoc::kUnattendedStopWaitMs);
    // Only a lower bound, unlike the confirmed stop above, where exactly one request is expected.
    EXPECT_GE(StopRequests(rig.logger), 1u);
    EXPECT_TRUE(rig.prompts->shown.empty());
    EXPECT_TRUE(std::filesystem::exists(rig.home.Path() / "Quarlint Data"));
}

TEST(MainWindowClose, ASecondUnattendedRequestEndsTheWaitAtOnce) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    StartARun(rig);
    rig.logger.IgnoreCommand(0x44);
    rig.app->OnTerminationRequest();
    rig.app->OnTerminationRequest();
    // Only pending events are run, with no RunUntil, so the close cannot come from the waiting
    // time running out.
    QApplication::processEvents();
    EXPECT_FALSE(rig.Frame().isVisible());
}

} // namespace
