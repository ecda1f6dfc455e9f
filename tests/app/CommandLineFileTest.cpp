/*
 * Opens project files named on a command line, first in the application run inside the test, then
 * through a second program process that hands its file over to it. WriteLesson makes a real
 * project file with WriteProjectFile, and StartSecondProgram keeps the test's event loop turning
 * while the other process waits for an answer. The working folder belongs to the whole process, so
 * it is changed only around a start and put back afterwards.
 */
#include "data/DataNode.h"
#include "data/SavedGraph.h"
#include "files/ProjectFile.h"
#include "graph/GraphViewBase.h"
#include "support/CaseName.h"
#include "support/MakeSeries.h"
#include "support/TempDir.h"
#include "support/ui/AppRig.h"

#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A lesson as a project file: the run "Exp. 1" with the series "Voltage", and a saved graph of it.
void WriteLesson(const std::string& folder, const std::string& name) {
    CDataNode root;
    auto run = std::make_unique<CDataSet>();
    run->m_name = "Exp. 1";
    auto series = MakeTimeSeries({1.0f, 2.0f, 4.0f});
    series->m_name = "Voltage";
    series->m_unit = "V";
    // Taken before the move, because the saved graph below refers to the series by address. Moving
    // the unique_ptr passes on ownership and leaves the object where it is.
    CDataSeries* voltage = series.get();
    run->AddChild(std::move(series));
    root.AddChild(std::move(run));
    CDataSet graphs;
    auto graph = std::make_unique<CSavedGraph>();
    graph->m_name = "Graph 1";
    graph->m_plotCount = 1;
    graph->m_plotLines[0].m_pDataSet = voltage;
    graphs.AddChild(std::move(graph));
    ProjectSource source;
    // The source only points at the local trees, so the file has to be written before this
    // function returns.
    source.root = &root;
    source.graphsFolder = &graphs;
    const Status written = WriteProjectFile(folder, name, source);
    // A failure here leaves only this helper; the calling test records it and runs on.
    ASSERT_TRUE(written.ok()) << written.error();
}

// The working folder for the length of a test.
class ScopedWorkingFolder {
public:
    // The old folder is read in the initialiser, before the body changes it. The destructor then
    // puts it back even when a failed ASSERT leaves the test early.
    explicit ScopedWorkingFolder(const std::filesystem::path& folder) : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

struct FileCase {
    const char* name;
    const char* argument; // as given on the command line, in the files' folder
    bool opens;
};

class CommandLineFile : public testing::TestWithParam<FileCase> {};

TEST_P(CommandLineFile, OpensAfterTheWindowShowsOrSaysItCannotAndLeavesTheDocumentEmpty) {
    const FileCase& c = GetParam();
    // Declared first so that it is destroyed last, after the application and the working folder
    // have let go of it.
    TempDir files;
    WriteLesson(files.Path().string() + "/", "lesson.wqd");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the application reads it.
    std::ofstream(files.File("notes.wqd")) << "not a project file\n";
    const std::string path = (files.Path() / "lesson.wqd").string();

    AppRig rig;
    // Optional, so that reset can end the folder change straight after the start. The relative
    // arguments resolve during Start, and the later checks run in the old folder.
    std::optional<ScopedWorkingFolder> working;
    working.emplace(files.Path());
    ASSERT_TRUE(rig.Start(std::string(c.argument)));
    working.reset();
    CQuarlintDoc& doc = rig.Doc();
    EXPECT_EQ(rig.View().GetViewMode(), kViewGraph) << "the first update ran before the open";

    if (c.opens) {
        EXPECT_TRUE(rig.prompts->shown.empty());
        ASSERT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
        EXPECT_EQ(static_cast<CDataSet*>(doc.m_pDataRoot->GetChild(0))->m_name, "Exp. 1");
        // Opening a file must not count as a change, or closing would ask to save it.
        EXPECT_EQ(doc.m_bDataChanged, 0);
        // The argument was relative, but the status bar shows the full path.
        EXPECT_EQ(rig.Frame().StatusText(1).toStdString(), path);
        // Joined without a separator, so the folder part has to end with one.
        EXPECT_EQ(doc.m_fileFolder + doc.m_fileName, path);
        // The saved graph is shown and its plot listed.
        EXPECT_EQ(rig.View().m_pGraph->GetPlotCount(), 1);
        ASSERT_EQ(rig.View().m_graphPlotList.GetCount(), 1);
        // Built from the run's name, the series' name and the unit.
        EXPECT_EQ(rig.View().m_graphPlotList.Entries()[0], "Exp. 1-Voltage (V)");
    } else {
        // ASSERT, because the next lines index the first prompt.
        ASSERT_EQ(rig.prompts->shown.size(), 1u);
        EXPECT_EQ(rig.prompts->shown[0].kind, "warning");
        EXPECT_EQ(rig.prompts->shown[0].text, "Cannot open file");
        EXPECT_EQ(rig.prompts->shown[0].caption, "Quarlint");
        EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 0);
        EXPECT_TRUE(doc.m_fileName.empty()) << "a later save must not go over the file";
        EXPECT_TRUE(rig.Frame().StatusText(1).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(, CommandLineFile,
                         testing::Values(FileCase{"InTheWorkingFolder", "lesson.wqd", true},
                                         FileCase{"ByARelativePath", "./lesson.wqd", true},
                                         FileCase{"Missing", "lesson2.wqd", false},
                                         FileCase{"NotAProjectFile", "notes.wqd", false}),
                         CaseName());

// Runs the program itself with the same application folder, as a second start; the test's own
// instance answers it from its event loop meanwhile.
int StartSecondProgram(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the second program run without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    // The second program's output appears among the test's own.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QUARLINT_PROGRAM, arguments);
    // Negative results mark failures of this helper: -1 not started, -2 timed out, -3 ended
    // abnormally.
    if (!program.waitForStarted(10000)) {
        return -1;
    }
    // Waits in slices of 10 ms with the events handled in between. One long wait would block the
    // loop that answers the second program, and both would stand still. It gives up after 3000
    // turns.
    for (int waited = 0; program.state() != QProcess::NotRunning && waited < 30000; waited += 10) {
        QApplication::processEvents();
        program.waitForFinished(10);
    }
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        return -2;
    }
    // The exit code means something only after a normal exit.
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -3;
}

TEST(SecondStart, HandsItsFileToTheRunningWindowWhichOpensItAndEndsItself) {
    TempDir files;
    WriteLesson(files.Path().string() + "/", "lesson.wqd");
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    ASSERT_EQ(rig.Doc().m_pDataRoot->GetChildCount(), 0);

    // A relative path, from the second program's working folder.
    const std::filesystem::path old = std::filesystem::current_path();
    // The second program inherits this folder when it starts, so the relative path is resolved
    // there.
    std::filesystem::current_path(files.Path());
    const int exitCode = StartSecondProgram({"lesson.wqd"});
    std::filesystem::current_path(old);
    EXPECT_EQ(exitCode, 0);
    // Runs whatever the handover posted that was still waiting when the second program ended.
    QApplication::processEvents();

    EXPECT_TRUE(rig.Frame().isVisible());
    ASSERT_EQ(rig.Doc().m_pDataRoot->GetChildCount(), 1);
    EXPECT_EQ(rig.Frame().StatusText(1).toStdString(), (files.Path() / "lesson.wqd").string());
    EXPECT_TRUE(rig.prompts->shown.empty());
}

TEST(SecondStart, OverChangedDataTheRunningWindowAsksFirstAndCancelKeepsItsData) {
    TempDir files;
    WriteLesson(files.Path().string() + "/", "lesson.wqd");
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    rig.Doc().m_pDataRoot->AddChild(rig.Doc().CreateFolder("Mine"));
    rig.Doc().m_bDataChanged = 1;
    // Queued beforehand, because the question comes up inside StartSecondProgram, while it handles
    // events. The second program still ends with 0, as cancelling concerns only the running
    // window.
    rig.prompts->Answer(kAnswerCancel);

    EXPECT_EQ(StartSecondProgram({(files.Path() / "lesson.wqd").c_str()}), 0);
    QApplication::processEvents();
    ASSERT_EQ(rig.prompts->shown.size(), 1u);
    EXPECT_EQ(rig.prompts->shown[0].text, "Data has changed. Do you want to save the changes?");
    ASSERT_EQ(rig.Doc().m_pDataRoot->GetChildCount(), 1);
    EXPECT_EQ(static_cast<CDataSet*>(rig.Doc().m_pDataRoot->GetChild(0))->m_name, "Mine");
}

TEST(SecondStart, WithoutAFileOnlyRaisesTheRunningWindow) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    // Minimised first, so that being raised can be seen.
    rig.Frame().showMinimized();
    EXPECT_EQ(StartSecondProgram({}), 0);
    QApplication::processEvents();
    EXPECT_FALSE(rig.Frame().isMinimized());
    EXPECT_TRUE(rig.prompts->shown.empty());
}

} // namespace
