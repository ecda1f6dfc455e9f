/*
 * Tests how the document saves, opens, clears, exports and imports files, using real files in a
 * temporary data folder. Dialog choices and prompt answers are queued before a command and used up
 * in the order in which it asks, so their order in a test mirrors the command's own steps.
 * Afterwards a test looks at the recorded dialog requests and prompts, the file's content, and the
 * document's name, changed flag and data tree. The parameterised suites run one command through
 * the possible answers to its question.
 */
#include "data/SavedGraph.h"
#include "document/MainFrameBase.h"
#include "document/QuarlintDoc.h"
#include "files/ProjectFile.h"
#include "format/MissingValue.h"
#include "platform/FileBytes.h"
#include "support/DocumentData.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Day, month and year, then the time, all with dots, as the rig's fixed clock gives them. The
// tests compare it exactly, so it has to change together with that clock.
const char* const kDefaultProject = "Quarlint 17.12.26 10.57.18.wqd";
const char* const kSaveQuestion = "Data has changed. Do you want to save the changes?";
const char* const kRateQuestion =
    "Rate has changed. All data will be cleared. Do you want to save the existing data?";

std::string FileText(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes.ok() || !bytes.value().has_value()) {
        return "<none>";
    }
    return std::string(bytes.value()->begin(), bytes.value()->end());
}

// Binary mode keeps the "\r\n" of the CSV texts as written; in text mode Windows would add another
// "\r". The stream is a temporary, so the file is complete and closed when the statement ends.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A document that saves with its own file commands, with scripted dialogs, prompts and the wall
// clock at 17 December 2026, 10:57:18.
class DocumentFiles : public ::testing::Test {
protected:
    DocumentFiles() : doc(MakeDoc()), view(doc) {}

    CQuarlintDoc& MakeDoc() {
        // Has to be set before Reset(), so that the document is made to save with its own file
        // commands.
        rig.ownProjectFile = true;
        return rig.Reset();
    }
    [[nodiscard]] std::string DataFolder() const { return rig.folder.Path().string() + "/Quarlint Data/"; }

    CDataSet* AddFolder(const std::string& name) { return AddDocumentFolder(doc, name); }
    // The series goes straight into the tree, past the commands, so the changed flag is set by
    // hand here. Every test that calls MakeData therefore starts with unsaved data.
    CDataSeries* AddSeries(CDataSet* folder, const std::string& name, std::vector<float> y) {
        CDataSeries* series = AddDocumentSeries(doc, folder, name, std::move(y));
        doc.m_bDataChanged = 1;
        return series;
    }
    // A run "Mine" with one series: the data the commands must keep or save.
    CDataSeries* MakeData(const std::string& run = "Mine") {
        return AddSeries(AddFolder(run), "Voltage", {1.0f, 2.0f, 3.0f});
    }
    // A project file in the data folder holding one run with a saved graph of its series.
    std::string MakeOtherProject(const std::string& name) {
        // Uses a rig of its own, so building this project leaves the document under test alone.
        // That rig is gone on return, and only the file remains.
        DocumentRig other;
        other.ownProjectFile = true;
        CQuarlintDoc& o = other.Reset();
        CDataSeries* light = AddDocumentSeries(o, AddDocumentFolder(o, "Lesson"), "Light", {5.0f, 6.0f});
        auto graph = std::make_unique<CSavedGraph>();
        graph->m_name = "Graph 1";
        graph->m_plotCount = 1;
        // The plot points at the series itself, so the graph is saved with a reference that
        // opening the file has to restore.
        graph->m_plotLines[0].m_pDataSet = light;
        o.AddSavedGraph(std::move(graph));
        // Nothing may have been saved yet, so the data folder is not sure to exist.
        std::filesystem::create_directories(DataFolder());
        EXPECT_TRUE(WriteProjectFile(DataFolder(), name, o.GetProjectSource()).ok());
        return DataFolder() + name;
    }
    // Joins the names with commas in tree order, for example "Mine,Lesson"; an empty root gives
    // "".
    [[nodiscard]] std::string RootNames() const {
        std::string names;
        for (std::int32_t i = 0; i < doc.m_pDataRoot->GetChildCount(); ++i) {
            names += (i == 0 ? "" : ",") + doc.m_pDataRoot->GetChild(i)->m_name;
        }
        return names;
    }
    [[nodiscard]] std::vector<std::string> Warnings() const {
        // Leaves out the questions, which FakePrompts records in the same list, and keeps the
        // order in which the warnings came.
        std::vector<std::string> texts;
        for (const auto& box : prompts.shown) {
            if (box.kind == "warning") {
                texts.push_back(box.text);
            }
        }
        return texts;
    }

    DocumentRig rig;
    CQuarlintDoc& doc;
    TestMainView view;
    FakePrompts prompts;
};

// --- Save and Save As --------------------------------------------------------------------------

TEST_F(DocumentFiles, FirstSaveProposesTheDatedNameInTheDataFolder) {
    MakeData();
    rig.fileDialogs.Choose(DataFolder() + kDefaultProject);
    EXPECT_TRUE(doc.SaveProjectFile(false));

    FileDialogRequest expected;
    expected.kind = FileDialogRequest::Kind::Save;
    expected.filterName = "Quarlint Files (*.wqd)";
    expected.filterPattern = "*.wqd";
    expected.folder = DataFolder();
    expected.fileName = kDefaultProject;
    expected.confirmOverwrite = true;
    expected.defaultSuffix = "wqd";
    ASSERT_EQ(rig.fileDialogs.requests.size(), 1u);
    // Compares the whole request, so the fields not filled in above are checked to have their
    // defaults too.
    EXPECT_EQ(rig.fileDialogs.requests[0], expected);
    // The test itself does not create this folder, so the save must have done it.
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder()));
    EXPECT_TRUE(ReadProjectFile(DataFolder(), kDefaultProject, LoggerKind::External).ok());
    EXPECT_EQ(doc.m_bDataChanged, 0);
    EXPECT_EQ(doc.m_fileFolder, DataFolder());
    EXPECT_EQ(doc.m_fileName, kDefaultProject);
    EXPECT_EQ(rig.frame.GetStatusText(1), kDefaultProject);
}

TEST_F(DocumentFiles, CancelledFirstSaveKeepsTheNameForTheNextSaveWithoutADialog) {
    MakeData();
    rig.fileDialogs.Cancel();
    EXPECT_FALSE(doc.SaveProjectFile(false));
    // The proposed name is stored although the dialog was cancelled. The next save then treats the
    // document as named and writes without asking.
    EXPECT_EQ(doc.m_fileName, kDefaultProject);
    EXPECT_EQ(doc.m_bDataChanged, 1);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + kDefaultProject));

    EXPECT_TRUE(doc.SaveProjectFile(false));
    // No choice was queued for the second save, and the count of one shows that it asked for none.
    EXPECT_EQ(rig.fileDialogs.requests.size(), 1u);
    EXPECT_TRUE(ReadProjectFile(DataFolder(), kDefaultProject, LoggerKind::External).ok());
}

struct SaveAsCase {
    const char* name;
    std::string chosen; // under the data folder
    std::string written;
};

class DocumentSaveAs : public DocumentFiles, public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(DocumentSaveAs, GivesTheChosenNameTheProjectExtension) {
    const SaveAsCase& c = GetParam();
    MakeData();
    // The folder with a dot is for "v1.2/exp": a search for the last dot in the whole path would
    // take ".2/exp" for the extension.
    std::filesystem::create_directories(DataFolder() + "v1.2");
    rig.fileDialogs.Choose(DataFolder() + c.chosen);
    EXPECT_TRUE(doc.SaveProjectFile(true));
    EXPECT_TRUE(ReadProjectFile(DataFolder(), c.written, LoggerKind::External).ok());
    // Joined before comparing, because for "v1.2/exp.wqd" it does not matter here which of the two
    // fields holds the subfolder.
    EXPECT_EQ(doc.m_fileFolder + doc.m_fileName, DataFolder() + c.written);
}

INSTANTIATE_TEST_SUITE_P(Names, DocumentSaveAs,
                         testing::Values(SaveAsCase{"OtherExtension", "exp1.txt", "exp1.wqd"},
                                         SaveAsCase{"NoExtension", "exp1", "exp1.wqd"},
                                         SaveAsCase{"DotInTheFolder", "v1.2/exp", "v1.2/exp.wqd"},
                                         SaveAsCase{"TwoDots", "a.b.wqd", "a.b.wqd"}),
                         [](const testing::TestParamInfo<SaveAsCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(DocumentFiles, SaveAfterASaveWritesTheSameFileWithoutADialog) {
    MakeData();
    rig.fileDialogs.Choose(DataFolder() + "lesson.wqd");
    ASSERT_TRUE(doc.SaveProjectFile(false));
    // Adds a run and sets the changed flag again, which the first save had cleared.
    MakeData("Second");
    EXPECT_TRUE(doc.SaveProjectFile(false));
    EXPECT_EQ(rig.fileDialogs.requests.size(), 1u);
    auto read = ReadProjectFile(DataFolder(), "lesson.wqd", LoggerKind::External);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().folders.size(), 2u);
}

TEST_F(DocumentFiles, FailedSaveKeepsTheOldFileAndTheDataChanged) {
    MakeData();
    rig.fileDialogs.Choose(DataFolder() + "lesson.wqd");
    ASSERT_TRUE(doc.SaveProjectFile(false));
    // Taken before the failing saves, so that the old file can be compared byte for byte after
    // each of them.
    const std::string saved = FileText(DataFolder() + "lesson.wqd");

    // The project cannot be written (nothing in it): the file stays as it was.
    (void)doc.m_pDataRoot->DeleteChildren();
    // Set again because the successful save cleared it; the check below then shows that the failed
    // save left it alone.
    doc.m_bDataChanged = 1;
    EXPECT_FALSE(doc.SaveProjectFile(false));
    EXPECT_EQ(FileText(DataFolder() + "lesson.wqd"), saved);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Cannot save file"});
    EXPECT_EQ(doc.m_bDataChanged, 1);
    EXPECT_EQ(doc.m_fileName, "lesson.wqd");
    // The document keeps its name for the next attempt, but the status bar no longer shows it as
    // saved.
    EXPECT_EQ(rig.frame.GetStatusText(1), "");

    // A failed Save As forgets the name, so that the next save asks again.
    MakeData();
    rig.fileDialogs.Choose(DataFolder() + "no such folder/x.wqd");
    EXPECT_FALSE(doc.SaveProjectFile(true));
    EXPECT_EQ(doc.m_fileName, "");
    // One warning more than before: the list runs through the whole test.
    EXPECT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(doc.m_bDataChanged, 1);
    EXPECT_EQ(FileText(DataFolder() + "lesson.wqd"), saved);
}

TEST_F(DocumentFiles, SaveAndOpenAreRefusedDuringARun) {
    MakeData();
    // MakeData has set the changed flag, so the run is the only thing that can disable Save here.
    doc.m_bRunning = 1;
    EXPECT_FALSE(doc.IsSaveFileEnabled());
    EXPECT_FALSE(doc.IsSaveAsEnabled());
    EXPECT_FALSE(doc.SaveProjectFile(true));
    doc.OnFileOpen();
    // Both commands stop before their dialog, so the user is not asked for a file that would then
    // be refused.
    EXPECT_TRUE(rig.fileDialogs.requests.empty());
    EXPECT_EQ(rig.frame.GetStatusText(0), "The Logger is running. \tYou should stop the Logger first.");
    doc.m_bRunning = 0;
    EXPECT_TRUE(doc.IsSaveFileEnabled());
    doc.m_bDataChanged = 0;
    // Save needs changed data, while Save As stays enabled, since writing a copy under another
    // name makes sense without changes.
    EXPECT_FALSE(doc.IsSaveFileEnabled());
    EXPECT_TRUE(doc.IsSaveAsEnabled());
}

// --- Open -------------------------------------------------------------------------------------

TEST_F(DocumentFiles, OpenReplacesTheDataWithTheFileAndShowsItsFirstSavedGraph) {
    const std::string other = MakeOtherProject("other.wqd");
    MakeData();
    // The document holds unsaved data, so the question comes first; No lets "Mine" go, and the
    // open continues.
    prompts.Answer(kAnswerNo);
    rig.fileDialogs.Choose(other);
    doc.OnFileOpen();

    FileDialogRequest expected;
    expected.kind = FileDialogRequest::Kind::Open;
    expected.filterName = "Quarlint Files (*.wqd)";
    expected.filterPattern = "*.wqd";
    expected.folder = DataFolder();
    expected.defaultSuffix = "wqd";
    ASSERT_EQ(rig.fileDialogs.requests.size(), 1u);
    EXPECT_EQ(rig.fileDialogs.requests[0], expected);
    EXPECT_EQ(RootNames(), "Lesson");
    EXPECT_EQ(doc.m_fileFolder, DataFolder());
    EXPECT_EQ(doc.m_fileName, "other.wqd");
    EXPECT_EQ(rig.frame.GetStatusText(1), "other.wqd");
    EXPECT_EQ(doc.m_bDataChanged, 0);
    ASSERT_NE(doc.m_pGraphsFolder, nullptr);
    // Compared with the child of the graphs folder, not by name: the view must show the graph
    // object that was read from the file.
    EXPECT_EQ(view.graph.m_pShownSavedGraph, doc.m_pGraphsFolder->GetChild(0));
}

struct OpenQuestionCase {
    const char* name;
    int answer;
    std::optional<std::string> saveChoice; // the save dialog's choice after Yes
    bool opened;
};

class DocumentOpenOverChangedData : public DocumentFiles,
                                    public ::testing::WithParamInterface<OpenQuestionCase> {};

TEST_P(DocumentOpenOverChangedData, OpensOnlyWhenTheDataMayGo) {
    const OpenQuestionCase& c = GetParam();
    const std::string other = MakeOtherProject("other.wqd");
    MakeData();
    prompts.Answer(c.answer);
    // Queued for Yes alone, since the other answers open no save dialog; a choice queued for them
    // would be taken by the open dialog instead.
    if (c.answer == kAnswerYes) {
        rig.fileDialogs.Choose(c.saveChoice ? std::optional<std::string>(DataFolder() + *c.saveChoice)
                                            : std::nullopt);
    }
    // Left unused where the answer or a cancelled save stops the command before the open dialog.
    rig.fileDialogs.Choose(other);
    doc.OnFileOpen();
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].text, kSaveQuestion);
    // The root holds exactly one run either way: opening replaces the data and does not add to it.
    EXPECT_EQ(RootNames(), c.opened ? "Lesson" : "Mine");
    if (!c.opened) {
        EXPECT_EQ(doc.m_bDataChanged, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DocumentOpenOverChangedData,
    testing::Values(OpenQuestionCase{"Cancel", kAnswerCancel, std::nullopt, false},
                    OpenQuestionCase{"YesButTheSaveIsCancelled", kAnswerYes, std::nullopt, false},
                    OpenQuestionCase{"YesAndSaved", kAnswerYes, "mine.wqd", true},
                    OpenQuestionCase{"No", kAnswerNo, std::nullopt, true}),
    [](const testing::TestParamInfo<OpenQuestionCase>& c) { return std::string(c.param.name); });

TEST_F(DocumentFiles, OpenOfAFileThatCannotBeReadKeepsTheDocumentAndItsName) {
    MakeData();
    rig.fileDialogs.Choose(DataFolder() + "lesson.wqd");
    // Saved first, so the changed flag is clear and the opens below go to their dialog without a
    // question.
    ASSERT_TRUE(doc.SaveProjectFile(false));
    Put(DataFolder() + "bad.wqd", "not a project file at all");
    // One file exists with content that is no project, the other does not exist. Both must fail
    // before the current data is touched.
    for (const std::string name : {"bad.wqd", "missing.wqd"}) {
        rig.fileDialogs.Choose(DataFolder() + name);
        doc.OnFileOpen();
        // Warnings pile up over the two rounds, so the newest one is taken.
        EXPECT_EQ(Warnings().back(), "Cannot open file: " + DataFolder() + name);
        EXPECT_EQ(RootNames(), "Mine");
        EXPECT_EQ(doc.m_fileName, "lesson.wqd");
        EXPECT_EQ(rig.frame.GetStatusText(1), "lesson.wqd");
    }
}

TEST_F(DocumentFiles, LoadCurrentProjectFileReadsTheNamedFile) {
    // Folder and name are set by hand, as the command reads them and shows no dialog. The folder
    // does not exist yet in the first round.
    doc.m_fileFolder = DataFolder();
    doc.m_fileName = "missing.wqd";
    doc.LoadCurrentProjectFile();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Cannot open file: " + DataFolder() + "missing.wqd"});
    (void)MakeOtherProject("other.wqd");
    doc.m_fileName = "other.wqd";
    doc.LoadCurrentProjectFile();
    // The read works after a failed one, and a document just loaded counts as unchanged.
    EXPECT_EQ(RootNames(), "Lesson");
    EXPECT_EQ(doc.m_bDataChanged, 0);
}

TEST_F(DocumentFiles, CommandLineOpenTakesARelativePathFromTheWorkingFolder) {
    (void)MakeOtherProject("other.wqd");
    // The working folder belongs to the whole process. Both opens run inside it, and it is put
    // back before the checks, so other tests do not inherit it.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(DataFolder());
    const bool opened = doc.OpenProjectFile("other.wqd");
    const bool missing = doc.OpenProjectFile("missing.wqd");
    std::filesystem::current_path(before);

    EXPECT_TRUE(opened);
    EXPECT_EQ(RootNames(), "Lesson");
    EXPECT_EQ(doc.m_fileFolder, DataFolder());
    EXPECT_EQ(doc.m_fileName, "other.wqd");
    // The status bar gets the full path here, whereas an open through the dialog shows the file
    // name alone.
    EXPECT_EQ(rig.frame.GetStatusText(1), DataFolder() + "other.wqd");
    EXPECT_EQ(view.graph.m_pShownSavedGraph, doc.m_pGraphsFolder->GetChild(0));

    // A file that cannot be read leaves the name of the one before, so no save goes over it.
    EXPECT_FALSE(missing);
    // This way of opening warns with a shorter text that leaves out the path.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Cannot open file"});
    EXPECT_EQ(doc.m_fileName, "other.wqd");
}

// --- The save before a command that throws data away ----------------------------------------

struct ClearCase {
    const char* name;
    int answer;
    std::optional<std::string> saveChoice;
    bool cleared;
    bool saved;
};

class DocumentSaveBeforeClear : public DocumentFiles, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(DocumentSaveBeforeClear, SavesOrKeepsTheData) {
    const ClearCase& c = GetParam();
    MakeData();
    prompts.Answer(c.answer);
    // Queued in every case but used after Yes only; std::nullopt stands for a cancelled dialog.
    rig.fileDialogs.Choose(c.saveChoice ? std::optional<std::string>(DataFolder() + *c.saveChoice)
                                        : std::nullopt);
    // The result tells the calling command whether it may go on. It is false after a failed or
    // cancelled save, so the data is not lost to an answer of Yes.
    EXPECT_EQ(doc.ClearData(true), c.cleared);
    EXPECT_EQ(RootNames(), c.cleared ? "" : "Mine");
    // Reading the file also serves as the check that it exists. The case with a missing folder
    // ends in false here, as its save cannot be written.
    EXPECT_EQ(ReadProjectFile(DataFolder(), "kept.wqd", LoggerKind::External).ok(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DocumentSaveBeforeClear,
    testing::Values(ClearCase{"YesSaves", kAnswerYes, "kept.wqd", true, true},
                    ClearCase{"YesWithTheSaveCancelled", kAnswerYes, std::nullopt, false, false},
                    ClearCase{"YesWithAFailedSave", kAnswerYes, "no such folder/kept.wqd", false, false},
                    ClearCase{"No", kAnswerNo, std::nullopt, true, false},
                    ClearCase{"Cancel", kAnswerCancel, std::nullopt, false, false}),
    [](const testing::TestParamInfo<ClearCase>& c) { return std::string(c.param.name); });

// --- CSV export ---------------------------------------------------------------------------------

TEST_F(DocumentFiles, GraphExportWritesThePlotsAndOpensTheFile) {
    CDataSeries* a = MakeData();
    // One value shorter than the first series, so the last row of the export has a column without
    // data.
    CDataSeries* b = AddSeries(static_cast<CDataSet*>(a->GetParent()), "Current", {0.5f, 0.26f});
    view.graph.AddPlot(a);
    CPlotLine plot = view.graph.AddPlot(b);
    // AddPlot gave a copy, so the change takes effect through SetPlot below. With one decimal 0.26
    // is written as 0.3.
    plot.m_info.m_decimals = 1;
    view.graph.SetPlot(plot, 1);
    // The file must still give the time in seconds: the header stays "Time(s)" and the times are
    // 0, 1, 2 whatever prefix the axis shows.
    doc.m_xLine.m_displayPrefix = 3;
    rig.fileDialogs.Choose(DataFolder() + "out.txt");
    view.graph.ExportGraphCsv();

    ASSERT_EQ(rig.fileDialogs.requests.size(), 1u);
    const FileDialogRequest& request = rig.fileDialogs.requests[0];
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.filterName, "Comma Separated Files (*.csv)");
    EXPECT_EQ(request.filterPattern, "*.csv");
    EXPECT_EQ(request.folder, DataFolder());
    EXPECT_EQ(request.fileName, "Quarlint 17.12.26 10.57.18.csv");
    // The chosen "out.txt" becomes "out.csv". The third row, "2,3,", keeps its last comma, so the
    // missing Current value leaves an empty field and the columns stay in line.
    EXPECT_EQ(FileText(DataFolder() + "out.csv"),
              "Time(s),Voltage(V),Current(V)\r\n0,1,0.5\r\n1,2,0.3\r\n2,3,\r\n");
    EXPECT_EQ(rig.shellOpen.opened, std::vector<std::string>{DataFolder() + "out.csv"});
    // The decimals set on the plot have reached the series itself.
    EXPECT_EQ(b->m_decimals, 1);

    // An X series leads the file, which then has no time column.
    view.graph.SetXAxisDataSet(a, 0);
    rig.fileDialogs.Choose(DataFolder() + "xy.csv");
    view.graph.ExportGraphCsv();
    // Rows are matched by position: the first Voltage, 1, stands beside the first Current, 0.5.
    // Voltage now serves as X and is not repeated as a plot column.
    EXPECT_EQ(FileText(DataFolder() + "xy.csv"), "Voltage(V),Current(V)\r\n1,0.5\r\n2,0.3\r\n3,\r\n");
}

TEST_F(DocumentFiles, ExportThatIsCancelledOrFailsOpensNothingAndKeepsTheOldFile) {
    CDataSeries* a = MakeData();
    std::vector<CDataSet*> sets = {a};
    std::filesystem::create_directories(DataFolder());
    Put(DataFolder() + "old.csv", "old");

    rig.fileDialogs.Cancel();
    EXPECT_FALSE(doc.ExportCsv(sets, true));
    rig.fileDialogs.Choose(DataFolder() + "old.csv");
    // With no series the export fails even though a file was chosen, and that file must keep its
    // text.
    EXPECT_FALSE(doc.ExportCsv({}, true));
    rig.fileDialogs.Choose(DataFolder() + "no such folder/new.csv");
    EXPECT_FALSE(doc.ExportCsv(sets, true));
    // Three attempts returned false but only one warned; a cancelled dialog is no error to report.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Cannot save file"});
    EXPECT_EQ(FileText(DataFolder() + "old.csv"), "old");
    EXPECT_TRUE(rig.shellOpen.opened.empty());

    // Nothing is exported during a run.
    view.graph.AddPlot(a);
    doc.m_bRunning = 1;
    view.graph.ExportGraphCsv();
    // Still the three requests from above, so the export during a run stopped before its dialog.
    EXPECT_EQ(rig.fileDialogs.requests.size(), 3u);
}

TEST_F(DocumentFiles, ExportProposesTheProjectsNameWhenThereIsOne) {
    CDataSeries* a = MakeData();
    doc.m_fileName = "lesson.wqd";
    std::vector<CDataSet*> sets = {a};
    rig.fileDialogs.Cancel();
    (void)doc.ExportCsv(sets, true);
    // Only the extension is exchanged; without a project name the dated name would be proposed.
    // The cancelled dialog is enough, as its request is recorded all the same.
    EXPECT_EQ(rig.fileDialogs.requests.at(0).fileName, "lesson.csv");
}

// --- CSV import ---------------------------------------------------------------------------------

TEST_F(DocumentFiles, ImportMakesAFolderOfHiddenSeriesNamedByThePath) {
    std::filesystem::create_directories(DataFolder());
    const std::string path = DataFolder() + "cooling.csv";
    // The byte B0 is the degree sign in the Windows Latin code page. The literal is split after
    // it, because the C of the unit would otherwise be read as another hex digit.
    Put(path, "Time(s),Temp(\xB0"
              "C),Light(%)\r\n0,20.5,100\r\n1,21\r\n2,N/A,7\r\n");
    rig.fileDialogs.Choose(path);
    doc.ImportCsv();

    ASSERT_EQ(rig.fileDialogs.requests.size(), 1u);
    EXPECT_EQ(rig.fileDialogs.requests[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(rig.fileDialogs.requests[0].filterName, "Comma Separated Files (*.csv)");
    EXPECT_EQ(rig.fileDialogs.requests[0].fileName, "");
    ASSERT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
    const auto* folder = static_cast<const CDataSet*>(doc.m_pDataRoot->GetChild(0));
    EXPECT_EQ(folder->m_name, path);
    EXPECT_EQ(doc.m_pCurrentRun, folder);
    // The times 0, 1, 2 are one second apart, which is rate code 4, and the import stores it in
    // the session too.
    EXPECT_EQ(doc.m_session.GetStoredRateCode(), 4);
    // Three columns make two series: the time column supplies the X values and gets no series of
    // its own.
    ASSERT_EQ(folder->GetChildCount(), 2);
    const auto* temp = static_cast<const CDataSet*>(folder->GetChild(0));
    const auto* light = static_cast<const CDataSet*>(folder->GetChild(1));
    EXPECT_EQ(temp->m_name, "Temp");
    EXPECT_EQ(temp->m_unit, "\u00B0"
                            "C");
    EXPECT_EQ(light->m_unit, "%");
    EXPECT_EQ(std::vector<float>(temp->XValues().begin(), temp->XValues().end()),
              (std::vector<float>{0, 1, 2}));
    // The text "N/A" is no number, so it becomes a missing value and the series keeps its three
    // points.
    EXPECT_EQ(std::vector<float>(temp->YValues().begin(), temp->YValues().end()),
              (std::vector<float>{20.5f, 21.0f, MissingValue}));
    // The row "1,21" ends before the Light column, and that gap is filled the same way, so both
    // series stay aligned with the times.
    EXPECT_EQ(std::vector<float>(light->YValues().begin(), light->YValues().end()),
              (std::vector<float>{100.0f, MissingValue, 7.0f}));
    EXPECT_EQ(temp->m_bShown, 0);
    EXPECT_EQ(temp->m_rateCode, 4);
    EXPECT_EQ(temp->m_inputCount, 2);
    EXPECT_EQ(temp->m_sensorNumber, 255);
    EXPECT_EQ(temp->m_rangeMin, -0.0000001f);
    EXPECT_EQ(temp->m_autoscaleFloor, -1.0f);
    EXPECT_EQ(doc.m_registry.GetCount(), 2);
}

struct ImportQuestionCase {
    const char* name;
    // Compared with the rate of the imported file, which is code 3 in all cases; 255 means that no
    // rate is stored.
    std::int16_t storedRate;
    // Matters when the rates agree: 1 adds the new run beside the old, 0 asks and then clears. A
    // different rate asks even with 1, because the old data cannot stay.
    std::uint8_t keepData;
    std::vector<int> answers;
    std::optional<std::string> saveChoice;
    // One of three words: "old" for the data as it was, "new" for the import alone, "both" for the
    // two side by side.
    std::string rootAfter;
    std::vector<std::string> questions;
};

class DocumentImportOverData : public DocumentFiles,
                               public ::testing::WithParamInterface<ImportQuestionCase> {};

TEST_P(DocumentImportOverData, ClearsKeepsOrStopsAsAnswered) {
    const ImportQuestionCase& c = GetParam();
    MakeData();
    doc.m_session.SetStoredRateCode(c.storedRate);
    rig.settings.m_bKeepData = c.keepData;
    for (const int answer : c.answers) {
        prompts.Answer(answer);
    }
    const std::string path = DataFolder() + "ten.csv";
    std::filesystem::create_directories(DataFolder());
    Put(path, "Time(s),V(V)\r\n0,1\r\n10,2\r\n"); // every 10 seconds: rate code 3
    rig.fileDialogs.Choose(path);
    // Queued after the CSV file, because the import picks its file first and only then asks about
    // the old data. In the open command the save dialog comes first.
    rig.fileDialogs.Choose(c.saveChoice ? std::optional<std::string>(DataFolder() + *c.saveChoice)
                                        : std::nullopt);
    doc.ImportCsv();

    std::vector<std::string> questions;
    for (const auto& box : prompts.shown) {
        questions.push_back(box.text);
    }
    // Compares the full list, so a case with no expected questions fails if the import asks
    // anything.
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(RootNames(), c.rootAfter == "new" ? path : c.rootAfter == "both" ? "Mine," + path : "Mine");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DocumentImportOverData,
    testing::Values(
        ImportQuestionCase{"OtherRateCancel", 4, 1, {kAnswerCancel}, std::nullopt, "old", {kRateQuestion}},
        ImportQuestionCase{"OtherRateNoClears", 4, 1, {kAnswerNo}, std::nullopt, "new", {kRateQuestion}},
        ImportQuestionCase{
            "OtherRateYesSavesAndClears", 4, 1, {kAnswerYes}, "kept.wqd", "new", {kRateQuestion}},
        // Data that could not be saved stays, and nothing is imported.
        ImportQuestionCase{
            "OtherRateYesButTheSaveIsCancelled", 4, 1, {kAnswerYes}, std::nullopt, "old", {kRateQuestion}},
        ImportQuestionCase{"SameRateKeepsTheData", 3, 1, {}, std::nullopt, "both", {}},
        ImportQuestionCase{"NoStoredRateKeepsTheData", 255, 1, {}, std::nullopt, "both", {}},
        ImportQuestionCase{
            "SameRateClearsAfterAsking", 3, 0, {kAnswerNo}, std::nullopt, "new", {kSaveQuestion}},
        ImportQuestionCase{
            "SameRateClearCancelled", 3, 0, {kAnswerCancel}, std::nullopt, "old", {kSaveQuestion}}),
    [](const testing::TestParamInfo<ImportQuestionCase>& c) { return std::string(c.param.name); });

TEST_F(DocumentFiles, ImportThatIsCancelledOrBeyondTheLimitsImportsNothing) {
    MakeData();
    std::filesystem::create_directories(DataFolder());
    // Two thousand commas make 2001 columns, which is beyond what the import takes.
    Put(DataFolder() + "wide.csv", "Time" + std::string(2000, ',') + "\r\n");
    Put(DataFolder() + "empty.csv", "");
    Put(DataFolder() + "nocomma.csv", "Time\r\n1\r\n");
    rig.fileDialogs.Cancel();
    doc.ImportCsv();
    for (const std::string name : {"wide.csv", "empty.csv", "nocomma.csv", "missing.csv"}) {
        rig.fileDialogs.Choose(DataFolder() + name);
        doc.ImportCsv();
    }
    // No keeps the predict mode and ends the import, so the wide file chosen below brings no
    // second warning.
    view.graph.m_predictMode = 1;
    prompts.Answer(kAnswerNo);
    rig.fileDialogs.Choose(DataFolder() + "wide.csv");
    doc.ImportCsv();
    EXPECT_EQ(view.graph.m_predictMode, 1);

    EXPECT_EQ(RootNames(), "Mine");
    // One warning for the wide file and one question about the predict mode. The cancelled dialog
    // and the empty, comma-less and missing files added no box.
    ASSERT_EQ(prompts.shown.size(), 2u);
    // rfind with position 0 tests the start of the text alone; the message goes on after the line
    // break, and that part is left open.
    EXPECT_EQ(prompts.shown[0].text.rfind("Cannot open file: " + DataFolder() + "wide.csv\n", 0), 0u);
    EXPECT_EQ(prompts.shown[1].text, "End Predict mode?");
}

} // namespace
