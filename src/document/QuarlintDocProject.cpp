/*
 * Passes the document's content to and from its project form. GetProjectSource lends pointers to
 * the data root and two folders with copies of the view words, and gives up no ownership.
 * TakeProjectContent goes the other way: it moves folders, computed series and saved graphs into
 * the document, registers the folders and series, and then applies the optional values. The
 * objects are in place before the current run and the view are set.
 */
#include "document/QuarlintDoc.h"

#include "data/DataMapView.h"
#include "document/QuarlintViewBase.h"
#include "files/ProjectContent.h"
#include "files/ProjectFile.h"
#include "settings/AppSettings.h"

#include <utility>

namespace {

// Registers a series as if the registry had made it, keeping the colour the file gave it while the
// colour cycle moves on as for every series made.
void Register(CDataSetRegistry& registry, CDataSeries& series) {
    const std::uint32_t colour = series.m_colour;
    registry.RegisterDataSeries(series);
    series.m_colour = colour;
}

} // namespace

ProjectSource CQuarlintDoc::GetProjectSource() const {
    const CAppSettings& settings = *m_services.settings;
    ProjectSource source;
    source.root = m_pDataRoot.get();
    source.computedFolder = m_pDerivedFolder.get();
    source.graphsFolder = m_pGraphsFolder.get();
    // Filled by position: first view word, graph pane, table pane, then the video split, which
    // TakeProjectContent reads back as splitWord.
    source.viewWords = {settings.m_firstViewWord, settings.m_graphPaneState, settings.m_tablePaneState,
                        settings.m_bVideoPane};
    source.projectWord = m_projectWord;
    return source;
}

void CQuarlintDoc::TakeProjectContent(ProjectContent&& content) {
    for (std::unique_ptr<CDataSet>& folder : content.folders) {
        // The folder's data-map item first: its series' items go under it.
        m_registry.RegisterFolder(*folder);
        for (std::int32_t i = 0; i < folder->GetChildCount(); ++i) {
            if (auto* series = dynamic_cast<CDataSeries*>(folder->GetChild(i))) {
                Register(m_registry, *series);
            }
        }
        // The folder is registered while the pointer still holds it; after the move it is null.
        // Raw pointers into the folder stay good, because only its ownership moves.
        m_pDataRoot->AddChild(std::move(folder));
    }
    for (CDataSet* named : {content.editedFolder, content.manualFitFolder}) {
        if (named != nullptr) {
            SetDataItemImage(*named, kImageEditedFolder);
        }
    }
    if (content.editedFolder != nullptr) {
        m_pEditedFolder = content.editedFolder;
    }
    if (content.manualFitFolder != nullptr) {
        m_pManualFitFolder = content.manualFitFolder;
    }
    for (std::unique_ptr<CDataSeries>& series : content.computed) {
        // The reference is taken first because the move empties the pointer. The series is
        // attached before it is registered, so it already has its parent by then.
        CDataSeries& added = *series;
        m_pDerivedFolder->AddChild(std::move(series));
        Register(m_registry, added);
    }
    for (std::unique_ptr<CSavedGraph>& graph : content.graphs) {
        AddSavedGraph(std::move(graph));
    }
    if (content.currentRun != nullptr) {
        SetCurrentRun(content.currentRun);
    }

    if (content.storedRateCode) {
        m_session.SetStoredRateCode(*content.storedRateCode);
        m_tableLayout.m_rateCode = static_cast<std::uint16_t>(*content.storedRateCode);
    }
    if (content.xTimeUnit) {
        m_xLine.m_displayPrefix = static_cast<std::int16_t>(*content.xTimeUnit);
    }
    if (!content.videoFile.empty()) {
        m_videoFile = content.videoFile;
    }
    if (content.annotationsExist) {
        m_globals.annotationsExist = true;
    }
    if (content.viewWords) {
        CAppSettings& settings = *m_services.settings;
        settings.m_firstViewWord = content.viewWords->firstViewWord;
        settings.m_graphPaneState = content.viewWords->graphPaneState;
        settings.m_tablePaneState = content.viewWords->tablePaneState;
        settings.m_bVideoPane = content.viewWords->splitWord;
        if (m_pView != nullptr) {
            // A nonzero graph word opens graph mode. The mode's rule then writes its own words: a
            // file with 1 and 2 ends with 3 and 0, unless graph mode was already shown, when
            // SetViewMode returns at once and 1 and 2 stay.
            m_pView->SetViewMode(content.viewWords->graphPaneState != 0 ? kViewGraph : kViewTable);
            m_pView->SplitPanes(content.viewWords->splitWord != 0);
        }
    }
    if (content.projectWord) {
        m_projectWord = *content.projectWord;
    }
}
