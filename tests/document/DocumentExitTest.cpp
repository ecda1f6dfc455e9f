/*
 * Follows the document from an exit request to the close posted to the frame window. With no run
 * the close is posted at once, and QueryCloseMainWindow then asks about changed data. During a run
 * with a connected logger the close waits for the logger to confirm the stop; an unattended exit
 * also limits that wait, asks nothing, and keeps changed data in a new file. One fixture has a
 * document without a logger, the other a simulated logger that RunUntil drives.
 */
#include "document/QuarlintDoc.h"

#include "files/ProjectFile.h"
#include "format/DateTimeValue.h"
#include "support/CaseName.h"
#include "support/SimulatedLoggerStops.h"
#include "support/DocumentLoggerRig.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

const char kSaveQuestion[] = "Data has changed. Do you want to save the changes?";

// Does two things on purpose: the flag makes the document ask, and the folder gives it something
// to save. The flag alone stands for a view change, for which an unattended exit writes nothing.
void ChangeTheData(CQuarlintDoc& doc) {
    doc.m_pDataRoot->AddChild(doc.CreateFolder("Exp. 1"));
    doc.m_bDataChanged = 1;
}

class DocumentExit : public ::testing::Test {
protected:
    // Forgets the power changes made while the document was set up, so that an empty list later
    // means the exit itself changed nothing.
    DocumentExit() : doc(rig.Reset()) { rig.gpo.changes.clear(); }
    // Must stay declared before doc, whose initialiser calls Reset() on it.
    DocumentRig rig;
    CQuarlintDoc& doc;
    FakePrompts prompts;
};

TEST_F(DocumentExit, ExitWithNoRunAsksTheWindowToCloseAndLeavesTheLoggerPoweredUntilItHas) {
    doc.OnExit();
    EXPECT_EQ(rig.frame.ClosesPosted(), 1);
    EXPECT_TRUE(rig.gpo.changes.empty()) << "a close that the question cancels must leave the logger on";

    // Cancel in the close question: the window, the data and the logger's power stay.
    ChangeTheData(doc);
    prompts.Answer(kAnswerCancel);
    EXPECT_FALSE(doc.QueryCloseMainWindow());
    EXPECT_TRUE(rig.gpo.changes.empty());
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
}

TEST_F(DocumentExit, DuringARunWithoutALoggerTheExitClosesAtOnce) {
    doc.m_bRunning = 1;
    doc.Globals().closeAllowed = false;
    // The first query is refused, but it sets closeAllowed and posts a new close, so the window
    // comes back and gets through.
    EXPECT_FALSE(doc.QueryCloseMainWindow()) << "the close waits for the exit sequence";
    EXPECT_TRUE(doc.Globals().closeAllowed);
    EXPECT_TRUE(doc.Globals().exitRequested);
    EXPECT_EQ(rig.frame.ClosesPosted(), 1);
    // With no logger connected there is nobody to confirm a stop, so no request may be left in the
    // queue.
    EXPECT_TRUE(doc.m_session.GetRequestQueue().Requests().empty());
}

TEST_F(DocumentExit, TheCloseQuestionIsAskedOnceEvenWhenAskedAgainWhileItIsOpen) {
    ChangeTheData(doc);
    // Starts as true, so the false expected at the end proves that the inner query ran and was
    // refused.
    bool nested = true;
    struct NestingPrompts final : IPromptHandler {
        void Warning(const std::string&, const std::string&) override {}
        int YesNo(const std::string&) override { return kAnswerNo; }
        int YesNoCancel(const std::string&) override {
            ++asked;
            // A second close request arrives while the box waits, as from the session's end.
            *nested = doc->QueryCloseMainWindow();
            return kAnswerNo;
        }
        CQuarlintDoc* doc = nullptr;
        bool* nested = nullptr;
        int asked = 0;
    } nesting;
    nesting.doc = &doc;
    nesting.nested = &nested;
    // The handler is a local object, so the previous one is put back before it goes out of scope.
    IPromptHandler* previous = SetPromptHandler(&nesting);
    EXPECT_TRUE(doc.QueryCloseMainWindow());
    SetPromptHandler(previous);
    EXPECT_EQ(nesting.asked, 1);
    EXPECT_FALSE(nested);
}

TEST_F(DocumentExit, AnUnattendedEndWithNoRunClosesAtOnceAndKeepsChangedDataInANewFile) {
    ChangeTheData(doc);
    const std::filesystem::path folder = rig.folder.Path() / "recovered";
    // Files of the user's with the names of this second and the next are never written over.
    std::filesystem::create_directories(folder);
    std::set<std::string> theirs;
    CDateTimeValue now = DateTimeNow();
    // Ten million ticks make one second. Names for two seconds are taken, so the test still holds
    // if the clock moves on between here and the save.
    for (int second = 0; second < 2; ++second, now.ticks += 10'000'000) {
        theirs.insert("Quarlint " + FormatDateTimeDots(now) + ".wqd");
        std::ofstream(folder / *theirs.rbegin()) << "theirs";
    }
    doc.RequestUnattendedExit(folder.string());
    EXPECT_EQ(rig.frame.ClosesPosted(), 1);
    // Stands for the window reacting to the posted close: the query lets it through without a
    // question, although the data had changed.
    EXPECT_TRUE(doc.QueryCloseMainWindow());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(doc.m_bDataChanged, 0);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (theirs.contains(name)) {
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "theirs") << name;
        } else {
            kept.push_back(name);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    // The plain dated name belongs to one of the user's files, so the save has to move on to the
    // same name with " (2)".
    EXPECT_TRUE(kept[0].starts_with("Quarlint ") && kept[0].ends_with(" (2).wqd")) << kept[0];
    const auto read = ReadProjectFile(folder.string() + "/", kept[0], LoggerKind::External);
    ASSERT_TRUE(read.ok()) << read.error();
    // Reads the file back to show that it is a whole project, with the one folder that
    // ChangeTheData added.
    EXPECT_EQ(read.value().folders.size(), 1u);
}

TEST_F(DocumentExit, AnUnattendedEndWithOnlyTheViewChangedWritesNothing) {
    doc.m_bDataChanged = 1; // a view switch, no data
    const std::filesystem::path folder = rig.folder.Path() / "recovered";
    doc.RequestUnattendedExit(folder.string());
    EXPECT_TRUE(doc.QueryCloseMainWindow());
    // Accepts a folder that was not made as well as one that is empty; what matters is that no
    // file appears.
    EXPECT_FALSE(std::filesystem::exists(folder) && !std::filesystem::is_empty(folder));
}


class DocumentExitDuringARun : public ::testing::Test {
protected:
    DocumentExitDuringARun() {
        // The connection must stand before the run is marked: without a logger the exit would
        // close at once, and these tests would not see the wait.
        EXPECT_TRUE(logger.RunUntil([&] { return Doc().m_session.IsConnected(); }));
        ChangeTheData(Doc());
        Doc().m_bRunning = 1;
        Doc().Globals().closeAllowed = false;
    }
    CQuarlintDoc& Doc() { return logger.Doc(); }
    DocumentLoggerRig logger;
    FakePrompts prompts;
};

TEST_F(DocumentExitDuringARun, TheExitStopsTheRunAndTheLoggersConfirmationClosesTheWindow) {
    Doc().OnExit();
    // OnExit has returned and no close is posted yet; it comes while RunUntil lets the logger
    // answer.
    EXPECT_EQ(logger.rig.frame.ClosesPosted(), 0);
    ASSERT_TRUE(logger.RunUntil([&] { return logger.rig.frame.ClosesPosted() == 1; }, 2000));
    EXPECT_EQ(StopRequests(logger.logger), 1u);
    EXPECT_TRUE(Doc().Globals().closeAllowed);
}

TEST_F(DocumentExitDuringARun, WithTheDownloadWindowOpenNoStopIsQueued) {
    Doc().m_bProgressOpen = 1;
    Doc().ExitSequence();
    // The condition is never true, so the whole 2000 ms pass and a late stop or close would still
    // be caught.
    logger.RunUntil([] { return false; }, 2000);
    EXPECT_EQ(StopRequests(logger.logger), 0u);
    EXPECT_EQ(logger.rig.frame.ClosesPosted(), 0);
}

TEST_F(DocumentExitDuringARun, AnUnattendedEndWaitsForTheStopAtMostItsTime) {
    // With this command ignored no confirmation comes, and the wait can end only at its time
    // limit, as the exact time below shows.
    logger.logger.IgnoreCommand(0x44);
    const std::uint64_t asked = logger.rig.clock.NowMs();
    Doc().RequestUnattendedExit((logger.rig.folder.Path() / "recovered").string());
    ASSERT_TRUE(logger.RunUntil([&] { return logger.rig.frame.ClosesPosted() == 1; }, 8000));
    EXPECT_EQ(logger.rig.clock.NowMs() - asked, CQuarlintDoc::kUnattendedStopWaitMs);
    // At least one, because an unanswered request may be repeated; when the logger confirms, the
    // other tests expect exactly one.
    EXPECT_GE(StopRequests(logger.logger), 1u);
    EXPECT_TRUE(Doc().QueryCloseMainWindow());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DocumentExitDuringARun, AnUnattendedEndClosesAsSoonAsTheLoggerConfirms) {
    const std::uint64_t asked = logger.rig.clock.NowMs();
    Doc().RequestUnattendedExit((logger.rig.folder.Path() / "recovered").string());
    ASSERT_TRUE(logger.RunUntil([&] { return logger.rig.frame.ClosesPosted() == 1; }, 8000));
    // Far below the 8000 ms allowed above, which shows that the confirmation and not a time limit
    // ended the wait.
    EXPECT_LT(logger.rig.clock.NowMs() - asked, 1000u);
    EXPECT_EQ(StopRequests(logger.logger), 1u);
}

} // namespace
