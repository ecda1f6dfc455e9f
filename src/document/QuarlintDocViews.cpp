// The document's side of the table and the data tree: what their cells and items read, and the
// Show, Hide and Delete commands of the data tree.
#include "document/QuarlintDoc.h"

#include "data/DataMapView.h"
#include "data/SavedGraph.h"
#include "graph/GraphViewBase.h"
#include "platform/PlatformHelpers.h"
#include "views/TableView.h"

#include <algorithm>

namespace {

constexpr std::int32_t kPlotsChanged = 3;
const char* const kInUseWarning =
    "This data is in use...\nYou must first delete the saved graphs that contain the data.";

bool IsFolder(const CDataNode& node) {
    return node.GetType() == kNodeDataSet;
}

bool IsSeries(const CDataNode& node) {
    return node.GetType() == kNodeDataSeries;
}

} // namespace

RateDescriptor CQuarlintDoc::GetRunRate(const CDataSet& run) const {
    return GetRateDescriptor(run.m_rateCode, run.m_inputCount, GetLoggerKind());
}

const CDataSet* CQuarlintDoc::GetManualXTarget() const {
    // The set is given out only while the manual x axis is on and the question is open; at other
    // times the result is null even if m_pManualXSet is set.
    return m_bManualXAxis != 0 && m_bAskingManualX != 0 ? m_pManualXSet : nullptr;
}

void CQuarlintDoc::CreateEditedDataFolder() {
    // A folder taken from a project already fills the pointer, so no second one is made.
    if (m_pEditedFolder == nullptr && m_pDataRoot) {
        m_pEditedFolder = AddProtectedFolder("Edited data", kImageEditedFolder);
    }
}

// --- Show ------------------------------------------------------------------------------------

void CQuarlintDoc::ShowTreeNode(CDataNode* node) {
    // Commands are off while the Setup sheet is open, so the tree can't change what is shown
    // behind it.
    if (node == nullptr || m_bCommandsEnabled == 0) {
        return;
    }
    // Tried first, because ShowNode returns without doing anything for a saved graph.
    if (auto* saved = dynamic_cast<CSavedGraph*>(node)) {
        ShowSavedGraph(saved);
        return;
    }
    ShowNode(node);
}

// Replaces what is shown: the graph and the table are emptied, then each series of the run goes to
// both in child order. Either view may be absent, and the other is still filled.
void CQuarlintDoc::ShowRun(CDataSet& run) {
    CGraphViewBase* graph = Graph();
    ITableView* table = Table();
    const RateDescriptor rate = GetRunRate(run);
    SetCurrentRun(&run);
    if (graph != nullptr) {
        graph->RemoveAllPlots();
    }
    if (table != nullptr) {
        table->ResetTable();
    }
    m_tableLayout.SetIntervalFormat(rate.interval);
    for (std::int32_t i = 0; i < run.GetChildCount(); ++i) {
        // Only data series: the "Graphs" folder holds saved graphs, which are no plots.
        auto* series = dynamic_cast<CDataSet*>(run.GetChild(i));
        if (series == nullptr || !IsSeries(*series)) {
            continue;
        }
        if (graph != nullptr) {
            graph->AddPlot(series);
        }
        if (table != nullptr) {
            table->AddColumn(series, -1);
        }
    }
    if (graph != nullptr) {
        // Once, after the last plot, so the scale can take in all of them.
        graph->AutoScale(0);
    }
    if (IDataMapView* map = DataMap()) {
        // The tree is collapsed only when the run has an item to open in it; then that item is the
        // one opened again.
        if (const DataMapItem item = map->FindDataItem(&run); item != kNoDataMapItem) {
            map->CollapseAll();
            map->ExpandItem(item);
        }
    }
}

// Adds to what is shown, where ShowRun replaces it: this code takes no other plot or column away.
void CQuarlintDoc::ShowSeries(CDataSet& series) {
    CGraphViewBase* graph = Graph();
    series.m_bShown = 1;
    auto* folder = dynamic_cast<CDataSet*>(series.GetParent());
    if (folder != nullptr) {
        SetCurrentRun(folder);
    }
    if (graph != nullptr) {
        graph->AddPlot(&series);
        graph->AutoScale(0);
    }
    if (folder != nullptr) {
        SetCurrentRun(folder);
    }
    const RateDescriptor rate = GetRunRate(series);
    m_tableLayout.SetTimeUnit(AxisTimeUnitForRate(rate.timeUnit));
    m_tableLayout.SetIntervalFormat(rate.interval);
    if (ITableView* table = Table()) {
        table->AddColumn(&series, -1);
    }
}

void CQuarlintDoc::ShowNode(CDataNode* node) {
    auto* set = dynamic_cast<CDataSet*>(node);
    if (set == nullptr || node->GetType() == kNodeSavedGraph) {
        return;
    }
    // A folder is laid out anew each time, while a series already shown is not added again. The
    // refresh below runs in both cases.
    if (IsFolder(*set)) {
        ShowRun(*set);
    } else if (IsSeries(*set) && set->m_bShown == 0) {
        ShowSeries(*set);
    }
    if (ITableView* table = Table()) {
        table->RefreshColumns();
        table->RedrawGrid();
    }
    if (CGraphViewBase* graph = Graph()) {
        // A picture still marked whole could be copied as it is by the next change to graph mode,
        // without the new plots.
        graph->m_pictureComplete = 0;
    }
    UpdateTimeUnitFromRun(*set);
    FillPlotLists(false);
    // A higher level already noted is kept: 1 becomes 3, 5 stays 5.
    m_graphChangeLevel = std::max(m_graphChangeLevel, kPlotsChanged);
}

// --- Hide ------------------------------------------------------------------------------------

void CQuarlintDoc::HideTreeNode(CDataNode* node) {
    if (m_bCommandsEnabled != 0) {
        HideNode(node);
    }
}

// Works by the kind of node: a folder takes all its child sets off the views, a shown series only
// itself, and a saved graph is left when it is the one on the graph. It doesn't look at
// m_bCommandsEnabled, so DeleteTreeNode can use it whatever that flag says.
void CQuarlintDoc::HideNode(CDataNode* node) {
    auto* set = dynamic_cast<CDataSet*>(node);
    if (set == nullptr) {
        return;
    }
    CGraphViewBase* graph = Graph();
    ITableView* table = Table();
    if (IsFolder(*set)) {
        for (std::int32_t i = 0; i < set->GetChildCount(); ++i) {
            auto* child = dynamic_cast<CDataSet*>(set->GetChild(i));
            if (child == nullptr) {
                continue;
            }
            if (graph != nullptr) {
                graph->RemovePlot(child);
            }
            if (table != nullptr) {
                table->RemoveColumn(child);
            }
        }
        if (table != nullptr) {
            table->RefreshColumns();
        }
        if (graph != nullptr) {
            graph->m_pictureComplete = 0;
            graph->Redraw(RedrawReason::Full);
        }
    } else if (IsSeries(*set) && set->m_bShown != 0) {
        set->m_bShown = 0;
        if (graph != nullptr) {
            graph->RemovePlot(set);
            graph->AutoScale(0);
        }
        if (table != nullptr) {
            table->RemoveColumn(set);
            table->RefreshColumns();
            table->RedrawGrid();
        }
        if (graph != nullptr) {
            graph->m_pictureComplete = 0;
            graph->Redraw(RedrawReason::Full);
        }
        FillPlotLists(false);
    } else if (graph != nullptr && graph->m_pShownSavedGraph == set) {
        ShowSavedGraph(nullptr);
    }
}

bool CQuarlintDoc::IsTreeNodeDisplayed(const CDataNode* node) const {
    if (node == nullptr) {
        return false;
    }
    // A saved graph counts as displayed when the graph points at it, a series by its own flag; a
    // folder never does.
    if (node->GetType() == kNodeSavedGraph) {
        const CGraphViewBase* graph = Graph();
        return graph != nullptr && graph->m_pShownSavedGraph == node;
    }
    const auto* set = dynamic_cast<const CDataSet*>(node);
    return set != nullptr && IsSeries(*set) && set->m_bShown != 0;
}

// --- Delete ----------------------------------------------------------------------------------

bool CQuarlintDoc::CanDeleteTreeNode(const CDataNode* node) const {
    // The cast comes first because it also turns away null, before node is dereferenced.
    return dynamic_cast<const CDataSet*>(node) != nullptr && node->m_bProtected == 0 &&
           node != m_pDerivedFolder.get() && node != m_pGraphsFolder.get();
}

void CQuarlintDoc::DeleteTreeNode(CDataNode* node) {
    if (!CanDeleteTreeNode(node) || AskYesNo("Are you sure?", DefaultAnswer::No) != kAnswerYes) {
        return;
    }
    if (IsShownInSavedGraph(*node)) {
        ShowWarning(kInUseWarning, "Quarlint");
        return;
    }
    // Nothing on the graph or in the table may refer to it any more, whatever the command state.
    HideNode(node);
    // CanDeleteTreeNode has proved this cast. The kind and the parent are read now, since set must
    // not be used once DeleteDataSet has run.
    auto* set = static_cast<CDataSet*>(node);
    const bool folder = IsFolder(*set);
    auto* parent = dynamic_cast<CDataSet*>(set->GetParent());
    DeleteDataSet(set, false);
    m_bDataChanged = 1;
    // A run folder whose last series went goes with it; the folders the document keeps stay.
    if (!folder && parent != nullptr && parent->GetChildCount() == 0 && CanDeleteTreeNode(parent)) {
        // With two series in a run, deleting the first leaves a count of 1 and the run stays;
        // deleting the second leaves 0, and a run that may be deleted goes without another
        // question.
        DeleteDataSet(parent, false);
    }
    FillPlotLists(false);
}
