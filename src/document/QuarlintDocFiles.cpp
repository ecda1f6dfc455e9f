/*
 * Saves, opens, exports and imports the document's data through file dialogs that the services
 * supply. A save writes first and clears the changed flag only on success, while an open goes
 * through the unsaved-data question, the read and the clearing of old data before the new content
 * is taken. Opened projects end in one shared display step that refreshes lists, graph and table
 * and leaves the document unchanged. The current folder and name are shared state: an empty name
 * makes the next save ask for a file. CSV import builds new series under a folder of their own and
 * may first clear data recorded at another rate.
 */
#include "document/QuarlintDoc.h"

#include "document/DocumentProjectFile.h"
#include "document/MainFrameBase.h"
#include "files/CsvExport.h"
#include "files/CsvImport.h"
#include "files/FileNames.h"
#include "files/ProjectContent.h"
#include "files/ProjectFile.h"
#include "graph/GraphViewBase.h"
#include "platform/DebugOutput.h"
#include "platform/FileBytes.h"
#include "platform/FileDialogs.h"
#include "platform/PlatformHelpers.h"
#include "platform/ShellOpen.h"
#include "platform/WallClock.h"
#include "settings/AppSettings.h"
#include "views/TableView.h"

#include <filesystem>
#include <new>
#include <utility>
#include <vector>

namespace {

const char* const kRunningText = "The Logger is running. \tYou should stop the Logger first.";
const char* const kSaveQuestion = "Data has changed. Do you want to save the changes?";
const char* const kRateQuestion = "Rate has changed. All data will be cleared. Do you want to save the existing data?";
const char* const kCannotSave = "Cannot save file";
const char* const kCannotOpen = "Cannot open file";
const char* const kCaption = "Quarlint";
const char* const kProjectFilter = "Quarlint Files (*.wqd)";
// Pattern and extension must agree: the dialog's suffix is cut from the pattern, but the saving
// code adds the extension. If they differed, the overwrite question would be about another file
// than the one written.
const char* const kProjectPattern = "*.wqd";
const char* const kProjectExtension = ".wqd";
const char* const kCsvFilter = "Comma Separated Files (*.csv)";
const char* const kCsvPattern = "*.csv";
const char* const kCsvExtension = ".csv";

// The "%s: %s%s" warning of a project or CSV file that could not be read.
void ShowCannotOpen(const std::string& folder, const std::string& name, const std::string& reason = {}) {
    std::string text = std::string(kCannotOpen) + ": " + folder + name;
    if (!reason.empty()) {
        text += "\n" + reason;
    }
    ShowWarning(text, kCaption);
}

} // namespace

// Reads the wall clock service rather than the system directly. The result dates default file
// names and is handed to the CSV reader along with the file's bytes.
CDateTimeValue CQuarlintDoc::LocalNow() const {
    const LocalClockReading now = m_services.wallClock->LocalNow();
    CDateTimeValue value;
    DateTimeSet(value, now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
    return value;
}

// Returns no value when there is no dialog service, which callers handle just like a dialog
// without a choice. The start folder is always the data folder, even when the current project lies
// elsewhere.
std::optional<std::string> CQuarlintDoc::ChooseFile(bool save, const char* filter, const char* pattern,
                                                    std::string fileName) {
    if (m_services.fileDialogs == nullptr) {
        return std::nullopt;
    }
    FileDialogRequest request;
    request.kind = save ? FileDialogRequest::Kind::Save : FileDialogRequest::Kind::Open;
    request.filterName = filter;
    request.filterPattern = pattern;
    request.folder = GetDataFolder();
    request.fileName = std::move(fileName);
    request.confirmOverwrite = save;
    // The suffix the file gets anyway, so that the dialog asks about the file that will be replaced.
    request.defaultSuffix = std::string(pattern).substr(2);
    return m_services.fileDialogs->ChooseFile(request);
}

// Returns true only once the data is written; a running logger, a dialog without a choice and a
// failed write all give false. Code that clears data after a save relies on this.
bool CQuarlintDoc::SaveProjectFile(bool saveAs) {
    if (m_bRunning != 0) {
        SetStatusText(kRunningText);
        return false;
    }
    const std::string dataFolder = GetDataFolder();
    // A document without a name gets a dated default as the dialog's proposal, and saveAs is
    // forced so that the user still picks the place.
    if (m_fileName.empty()) {
        m_fileFolder = dataFolder;
        m_fileName = DefaultFileName(LocalNow(), kProjectExtension);
        saveAs = true;
    }
    if (saveAs) {
        const auto chosen = ChooseFile(true, kProjectFilter, kProjectPattern, m_fileName);
        return chosen.has_value() && SaveProjectFileAs(*chosen);
    }
    // A failed write here empties the name shown in the frame but keeps m_fileName, so the next
    // plain save tries the same file again. The changed flag stays set.
    if (const Status written = WriteProjectFile(m_fileFolder, m_fileName, *this); !written.ok()) {
        DebugPrintf("%s\n", written.error().c_str());
        Frame().SetFileNameText({});
        ShowWarning(kCannotSave, kCaption);
        return false;
    }
    m_bDataChanged = 0;
    Frame().SetFileNameText(m_fileName);
    return true;
}

// Takes the whole path from the dialog, so the writer gets an empty folder. Folder and name are
// split off and stored only after the write succeeds, which makes this file the target of later
// plain saves.
bool CQuarlintDoc::SaveProjectFileAs(const std::string& chosen) {
    const std::string path = WithExtension(chosen, kProjectExtension);
    if (const Status written = WriteProjectFile({}, path, *this); !written.ok()) {
        DebugPrintf("%s\n", written.error().c_str());
        // The next save asks for a file again.
        m_fileName.clear();
        Frame().SetFileNameText({});
        ShowWarning(kCannotSave, kCaption);
        return false;
    }
    m_bDataChanged = 0;
    FolderAndName parts = SplitFolderAndName(path);
    m_fileFolder = std::move(parts.folder);
    m_fileName = std::move(parts.name);
    Frame().SetFileNameText(m_fileName);
    return true;
}

// Opens a project over the current one. Each early return before ClearData leaves the present data
// in place, so the order of question, dialog, read and clearing matters.
void CQuarlintDoc::OnFileOpen() {
    if (m_bRunning != 0) {
        SetStatusText(kRunningText);
        return;
    }
    if (m_bDataChanged != 0) {
        switch (AskYesNoCancel(kSaveQuestion)) {
        case kAnswerYes:
            if (!m_services.projectFile->SaveProjectFile(false)) {
                return;
            }
            break;
        case kAnswerNo:
            break;
        // Any answer other than yes or no counts as a cancel, so an unexpected value can't lead to
        // lost data.
        default:
            return;
        }
    }
    const auto chosen = ChooseFile(false, kProjectFilter, kProjectPattern, {});
    if (!chosen) {
        return;
    }
    FolderAndName parts = SplitFolderAndName(*chosen);
    // Read whole before anything goes: a file that cannot be read leaves the data as it is.
    auto content = ::ReadProjectFile(parts.folder, parts.name, GetLoggerKind());
    if (!content.ok()) {
        DebugPrintf("%s\n", content.error().c_str());
        ShowCannotOpen(parts.folder, parts.name);
        return;
    }
    // The content is already held in memory here, and a refused clearing drops it, leaving the old
    // data with its old file name.
    if (!ClearData(false)) {
        return;
    }
    m_fileFolder = std::move(parts.folder);
    m_fileName = std::move(parts.name);
    TakeProjectContent(std::move(content).value());
    ShowOpenedProject(m_fileName, false);
}

// Reads the file that m_fileFolder and m_fileName already point to, straight into the document and
// without a question or dialog. It does nothing unless both are set.
void CQuarlintDoc::LoadCurrentProjectFile() {
    if (m_fileName.empty() || m_fileFolder.empty()) {
        return;
    }
    if (const Status read = ReadProjectFile(m_fileFolder, m_fileName, *this); !read.ok()) {
        DebugPrintf("%s\n", read.error().c_str());
        ShowCannotOpen(m_fileFolder, m_fileName);
        return;
    }
    ShowOpenedProject(m_fileName, false);
}

// Brings the views in line with data that has just been read. With atStart set, the graph is not
// rescaled and the table is left alone.
void CQuarlintDoc::ShowOpenedProject(const std::string& paneText, bool atStart) {
    m_bDataChanged = 0;
    FillPlotLists(false);
    if (CGraphViewBase* graph = Graph()) {
        // At start the views are fresh: only the X-axis title needs the file's time unit.
        if (atStart) {
            graph->UpdateXAxisTitle();
        } else {
            graph->AutoScale(0);
        }
    }
    if (ITableView* table = Table(); table != nullptr && !atStart) {
        table->UpdateRowCount();
        table->RefreshColumns();
    }
    // Only the first saved graph is shown. The plot lists are filled again afterwards, since
    // showing it can change what they have to reflect.
    if (m_pGraphsFolder && m_pGraphsFolder->GetChildCount() > 0) {
        ShowSavedGraph(static_cast<CSavedGraph*>(m_pGraphsFolder->GetChild(0)));
    }
    FillPlotLists(false);
    Frame().SetFileNameText(paneText);
    // Filing the opened folders and series in the data map marks the data changed; it is not.
    m_bDataChanged = 0;
}

// Opens a project by path, without a dialog. The path is made absolute first so that the stored
// folder doesn't depend on the working directory: started in /home/lab, "../run.wqd" becomes
// /home/run.wqd. If that conversion fails, the path is used as given.
bool CQuarlintDoc::OpenProjectFile(std::string path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error) {
        path = absolute.lexically_normal().string();
    }
    FolderAndName parts = SplitFolderAndName(path);
    if (const Status read = ReadProjectFile(parts.folder, parts.name, *this); !read.ok()) {
        DebugPrintf("%s\n", read.error().c_str());
        ShowWarning(kCannotOpen, kCaption);
        return false;
    }
    m_fileFolder = std::move(parts.folder);
    m_fileName = std::move(parts.name);
    // The frame gets the full path here, whereas the other ways of opening pass the bare name.
    ShowOpenedProject(path, true);
    return true;
}

// Writes the given sets to a CSV file and then asks the shell to open it. The return value tells
// only whether the file was written; a failure to open it is ignored.
bool CQuarlintDoc::ExportCsv(std::span<CDataSet* const> sets, bool withTime) {
    const std::string proposed =
        m_fileName.empty() ? DefaultFileName(LocalNow(), kCsvExtension) : WithExtension(m_fileName, kCsvExtension);
    const auto chosen = ChooseFile(true, kCsvFilter, kCsvPattern, proposed);
    if (!chosen || sets.empty()) {
        return false;
    }
    const std::string path = WithExtension(*chosen, kCsvExtension);
    try {
        std::optional<CsvTimeColumn> time;
        // The time column is built from the first set alone and uses the X axis's prefix and
        // number style, so the file's times match the graph's. If that set is null, the file is
        // written without times.
        if (withTime && sets.front() != nullptr) {
            time = MakeCsvTimeColumn(*sets.front(), m_xLine.m_displayPrefix, m_xLine.m_scientific != 0,
                                     CGraphViewBase::GetTimeUnitSuffix(m_xLine.m_displayPrefix), GetLoggerKind());
        }
        const std::span<const CDataSet* const> list(sets.data(), sets.size());
        const auto written = WriteCsvFile(path, list, time ? &*time : nullptr);
        if (!written.ok()) {
            DebugPrintf("%s\n", written.error().c_str());
            ShowWarning(kCannotSave, kCaption);
            return false;
        }
        // Values that found no line are reported in the debug output only, and the export still
        // counts as done.
        if (written.value().unplaced > 0) {
            DebugPrintf("%lld values have no line of their own in %s and were not written\n",
                        static_cast<long long>(written.value().unplaced), path.c_str());
        }
    } catch (const std::bad_alloc&) {
        ShowWarning(kCannotSave, kCaption);
        return false;
    }
    if (m_services.shellOpen != nullptr) {
        (void)m_services.shellOpen->OpenFile(path);
    }
    return true;
}

// Works in two stages: reading, parsing and allocating come first, then the questions, the
// clearing and the building of series. Predict mode is the exception, as it ends before the file
// is read and stays off if the import stops later.
void CQuarlintDoc::ImportCsv() {
    const auto chosen = ChooseFile(false, kCsvFilter, kCsvPattern, {});
    if (!chosen) {
        return;
    }
    CGraphViewBase* graph = Graph();
    if (graph != nullptr && graph->m_predictMode != 0) {
        if (AskYesNo("End Predict mode?") != kAnswerYes) {
            return;
        }
        graph->m_predictMode = 0;
        graph->m_predictErase = 0;
        graph->Redraw(RedrawReason::ModeChange);
    }
    try {
        auto file = ReadFileBytes(*chosen);
        if (!file.ok() || !file.value().has_value()) {
            return;
        }
        auto read = ReadCsvTable(*file.value(), GetLoggerKind(), LocalNow());
        // The file's bytes are no longer needed once its values are read.
        file.value().reset();
        if (!read.ok()) {
            const FolderAndName parts = SplitFolderAndName(*chosen);
            ShowCannotOpen(parts.folder, parts.name, read.error());
            return;
        }
        if (!read.value().has_value()) {
            return;
        }
        CsvTable& table = *read.value();
        // The sample numbers of every column, made before anything changes, so that a lack of
        // memory stops the import before it has cleared or added anything.
        std::vector<FloatArrayPtr> xArrays;
        xArrays.reserve(table.columns.size());
        for (const CsvColumn& column : table.columns) {
            // The X values are plain indices, so a column of four values gets 0, 1, 2 and 3. This
            // has to happen while the column still owns its values, because they are moved into
            // the series later.
            auto x = std::make_shared<FloatArray>(column.values->size());
            for (std::size_t i = 0; i < x->size(); ++i) {
                (*x)[i] = static_cast<float>(i);
            }
            xArrays.push_back(std::move(x));
        }

        const std::int16_t stored = m_session.GetStoredRateCode();
        // A stored code of 255 is never compared, so no rate question appears. With 3 stored and 5
        // in the file, the user is asked, and yes or no both clear the data whatever m_bKeepData
        // says.
        if (stored != 255 && stored != table.rateCode) {
            switch (AskYesNoCancel(kRateQuestion)) {
            case kAnswerYes:
                // Data that could not be saved is not cleared.
                if (!m_services.projectFile->SaveProjectFile(false) || !ClearData(false)) {
                    return;
                }
                break;
            case kAnswerNo:
                if (!ClearData(false)) {
                    return;
                }
                break;
            default:
                return;
            }
        } else if (Settings().m_bKeepData == 0) {
            if (!ClearData(true)) {
                return;
            }
        } else if (Settings().m_bKeepData == 1 && graph != nullptr) {
            graph->ResetGraph();
        }
        // Set only after the last early return, so a cancelled import keeps the earlier rate code
        // for the next comparison.
        m_session.SetStoredRateCode(table.rateCode);

        const auto inputs = static_cast<std::int16_t>(table.columns.size());
        std::unique_ptr<CDataSet> made = CreateFolder(*chosen);
        // The plain pointer is taken before the move, which leaves made empty. The data root owns
        // the folder from then on, and the series below refer to it.
        CDataSet* folder = made.get();
        m_pDataRoot->AddChild(std::move(made));
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            CsvColumn& column = table.columns[c];
            DataSeriesParams params;
            params.folder = folder;
            // Column c and xArrays[c] belong together and have equal lengths, since both follow
            // the table's column order. The moves avoid copying the samples and leave the table's
            // columns used up.
            params.x = std::move(xArrays[c]);
            params.y = std::move(column.values);
            params.loggerModel = table.loggerModel;
            params.name = std::move(column.name);
            params.rateCode = table.rateCode;
            params.inputCount = inputs;
            params.unit = std::move(column.unit);
            params.unitPrefix = 0;
            params.startTime = table.startTime;
            params.nodeKind = 0;
            params.tag = -1;
            params.sensorNumber = 255;
            CDataSeries* series = CreateDataSet(std::move(params), -1);
            series->m_bShown = 0;
            series->m_rangeMin = -0.0000001f;
            series->m_autoscaleFloor = -1.0f;
        }
        // The new folder becomes the current run once all its series exist, and the lists are
        // filled before the graph is scaled.
        SetCurrentRun(folder);
        FillPlotLists(false);
        if (graph != nullptr) {
            graph->AutoScale(0);
        }
        RefreshViewsIfDue();
    } catch (const std::bad_alloc&) {
        const FolderAndName parts = SplitFolderAndName(*chosen);
        ShowCannotOpen(parts.folder, parts.name, "There is not enough memory for its values.");
    }
}
