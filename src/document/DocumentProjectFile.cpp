#include "document/DocumentProjectFile.h"

#include "data/DataMapView.h"
#include "document/MainFrameBase.h"
#include "document/QuarlintDoc.h"
#include "settings/AppSettings.h"

#include <utility>

namespace {

// The wait cursor for the length of a read or a write.
class WaitCursor {
public:
    explicit WaitCursor(CMainFrameBase& frame) : m_frame(frame) { m_frame.BeginWaitCursor(); }
    ~WaitCursor() { m_frame.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CMainFrameBase& m_frame;
};

// Registers a series as if the registry had made it, keeping the colour the file gave it while the
// colour cycle moves on as for every series made.
void Register(CQuarlintDoc& doc, CDataSeries& series) {
    const std::uint32_t colour = series.m_colour;
    doc.m_registry.RegisterDataSeries(series);
    series.m_colour = colour;
}

} // namespace

ProjectSource GetProjectSource(CQuarlintDoc& doc) {
    const CAppSettings& settings = doc.Settings();
    ProjectSource source;
    source.root = doc.m_pDataRoot.get();
    source.computedFolder = doc.m_pDerivedFolder.get();
    source.graphsFolder = doc.m_pGraphsFolder.get();
    source.viewWords = {settings.m_firstViewWord, settings.m_graphPaneState, settings.m_tablePaneState,
                        settings.m_bVideoPane};
    source.projectWord = doc.m_projectWord;
    return source;
}

Status WriteProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc) {
    const WaitCursor wait(doc.Frame());
    return WriteProjectFile(folder, name, GetProjectSource(doc));
}

Status ReadProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc) {
    if (doc.m_pDataRoot == nullptr || doc.m_pDerivedFolder == nullptr) {
        return Fail("The document has no data tree yet");
    }
    const WaitCursor wait(doc.Frame());
    auto content = ReadProjectFile(folder, name);
    if (!content.ok()) {
        return Fail(content.error());
    }
    TakeProjectContent(doc, std::move(content).value());
    return {};
}

void TakeProjectContent(CQuarlintDoc& doc, ProjectContent&& content) {
    CDataNode& root = *doc.m_pDataRoot;
    for (std::unique_ptr<CDataSet>& folder : content.folders) {
        // The folder's data-map item first: its series' items go under it.
        doc.m_registry.RegisterFolder(*folder);
        for (std::int32_t i = 0; i < folder->GetChildCount(); ++i) {
            if (auto* series = dynamic_cast<CDataSeries*>(folder->GetChild(i))) {
                Register(doc, *series);
            }
        }
        root.AddChild(std::move(folder));
    }
    for (CDataSet* named : {content.editedFolder, content.manualFitFolder}) {
        if (named != nullptr) {
            doc.SetDataItemImage(*named, kImageEditedFolder);
        }
    }
    if (content.editedFolder != nullptr) {
        doc.m_pEditedFolder = content.editedFolder;
    }
    if (content.manualFitFolder != nullptr) {
        doc.m_pManualFitFolder = content.manualFitFolder;
    }
    for (std::unique_ptr<CDataSeries>& series : content.computed) {
        CDataSeries& added = *series;
        doc.m_pDerivedFolder->AddChild(std::move(series));
        Register(doc, added);
    }
    for (std::unique_ptr<CSavedGraph>& graph : content.graphs) {
        doc.AddSavedGraph(std::move(graph));
    }
    if (content.currentRun != nullptr) {
        doc.SetCurrentRun(content.currentRun);
    }

    if (content.storedRateCode) {
        doc.m_session.SetStoredRateCode(*content.storedRateCode);
        doc.m_tableLayout.m_rateCode = static_cast<std::uint16_t>(*content.storedRateCode);
    }
    if (content.xTimeUnit) {
        doc.m_xLine.m_displayPrefix = static_cast<std::int16_t>(*content.xTimeUnit);
    }
    if (!content.videoFile.empty()) {
        doc.m_videoFile = content.videoFile;
    }
    if (content.annotationsExist) {
        doc.Globals().annotationsExist = true;
    }
    if (content.viewWords) {
        CAppSettings& settings = doc.Settings();
        settings.m_firstViewWord = content.viewWords->firstViewWord;
        settings.m_graphPaneState = content.viewWords->graphPaneState;
        settings.m_tablePaneState = content.viewWords->tablePaneState;
        settings.m_bVideoPane = content.viewWords->splitWord;
    }
    if (content.projectWord) {
        doc.m_projectWord = *content.projectWord;
    }
}
