/*
 * Keeps the document's tree of data sets and the views on it in step: the code makes and deletes
 * folders and series, clears the project and puts saved graphs back on screen. Parent folders own
 * their nodes, while the document, graph, table and data map work with plain pointers, so a
 * deletion has to deal with those too. The views are reached through small accessors that give
 * null when there is no view. The plot lists are refilled from the inputs in use or from the
 * graph's shown plots, and the entry selected there in turn selects a plot on the graph.
 */
#include "document/QuarlintDoc.h"

#include "data/DataMapView.h"
#include "data/SavedGraph.h"
#include "document/MainFrameBase.h"
#include "document/QuarlintViewBase.h"
#include "files/ProjectFileSaver.h"
#include "format/SamplingRates.h"
#include "format/Units.h"
#include "graph/GraphViewBase.h"
#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"
#include "settings/AppSettings.h"
#include "views/TableView.h"
#include "views/VideoView.h"

#include <algorithm>
#include <string>

namespace {

// Free memory below this is low: runs are refused and a clear keeps the low-memory mark.
constexpr std::uint64_t kLowMemoryBytes = 2000000;
// An empty Y range: any value widens it.
constexpr float kEmptyRangeMin = 9999999.0f;
constexpr float kEmptyRangeMax = -100000000.0f;

} // namespace

// The experiment index counts from 0 and the name from 1, so index 0 gives "Exp. 1".
std::string CQuarlintDoc::CreateRunName() const {
    return "Exp. " + std::to_string(m_session.GetExperimentIndex() + 1);
}

// Puts the input lines and the X line back to their unbound state. Colours, line styles,
// visibility and markers of the inputs come from the settings; data set pointers are dropped
// without touching the sets themselves.
void CQuarlintDoc::ResetChannelLines(int /*bank*/) {
    const CAppSettings& settings = *m_services.settings;
    m_channelLineCount = 0;
    for (int i = 0; i < kInputs; ++i) {
        CPlotLineInfo& line = m_channelLines[i];
        const InputDisplayRecord& display = settings.m_inputDisplays[i];
        line.m_pDataSet = nullptr;
        line.m_reserved = 0;
        line.m_autoscale = 1;
        line.m_yMin = kEmptyRangeMin;
        line.m_yMax = kEmptyRangeMax;
        line.m_logScale = 0;
        // Just the first input starts out selected.
        line.m_selectedMark = i == 0 ? 1 : 0;
        line.m_colour = display.colour;
        line.m_lineWord1 = display.lineWord1;
        line.m_lineWidth = display.lineWidth;
        line.m_lineWord3 = display.lineWord3;
        line.m_lineWord4 = display.lineWord4;
        line.m_visible = display.visible;
        line.m_markers = display.markers;
        line.m_decimals = 2;
        line.m_numberFormat.clear();
        line.m_scientific = 0;
        line.m_reservedAfterKind = 0;
        line.m_channelIndex = -1;
        line.m_input = -1;
        line.m_quantity = -1;
    }

    const StatusInfo& status = m_session.GetStatus();
    CPlotLineInfo& x = m_xLine;
    x.m_xPlotIndex = -1;
    x.m_caption = "Time";
    // For the X line the display prefix holds a time unit, here the one that suits the current
    // rate and number of inputs.
    x.m_displayPrefix = static_cast<std::int16_t>(
        GetRateDescriptor(status.m_rateCode, status.m_inputsUsed, GetLoggerKind()).timeUnit);
    x.m_pDataSet = nullptr;
    x.m_reserved = 0;
    x.m_colour = 0;
    x.m_autoscale = 1;
    x.m_yMin = kEmptyRangeMin;
    x.m_yMax = kEmptyRangeMax;
    x.m_selectedMark = 1;
    x.m_lineWord1 = 0;
    x.m_lineWidth = 0;
    x.m_lineWord3 = 0;
    x.m_lineWord4 = 0;
    x.m_logScale = 0;
    x.m_visible = 1;
    x.m_markers = 0;
    x.m_decimals = 2;
    x.m_numberFormat.clear();
    x.m_scientific = 0;
    x.m_xSensorNumber = -1;
}

namespace {

const char* const kSaveQuestion = "Data has changed. Do you want to save the changes?";
// The registry's image of a saved graph, and of the one the graph shows.
constexpr std::int32_t kSavedGraphImage = kImageDataSeries;

} // namespace

// Sets the data root as parent but does not add the folder to the root's children. The caller owns
// the result and decides where it is kept, as AddProtectedFolder and EnsureGraphsFolder do in
// different ways.
std::unique_ptr<CDataSet> CQuarlintDoc::CreateFolder(std::string name) {
    std::unique_ptr<CDataSet> folder = m_registry.CreateFolder(std::move(name));
    folder->SetParent(m_pDataRoot.get());
    return folder;
}

// The folder in params becomes the owner of the new series; the returned pointer is borrowed and
// lasts as long as the folder keeps the series. Without a folder nothing is made and the result is
// null.
CDataSeries* CQuarlintDoc::CreateDataSet(DataSeriesParams params, std::int16_t quantity) {
    CDataSet* folder = params.folder;
    if (folder == nullptr) {
        DebugOutput("A data series needs a folder.\n");
        return nullptr;
    }
    // Sensor number 255 skips the sensor table and gets an inverted range, with the minimum above
    // the maximum.
    if (params.sensorNumber == 255) {
        params.rangeMin = 9999999.0;
        params.rangeMax = -9999999.0;
    } else {
        const CSensorTypeTable& table = m_session.GetSensorTypes();
        // A negative quantity reads the sensor's quantity 0 and leaves the range unscaled by the
        // unit prefix.
        const SensorQuantity& q = table.GetQuantity(params.sensorNumber, quantity < 0 ? 0 : quantity);
        const double factor = quantity < 0 ? 1.0 : static_cast<double>(UnitFactor(0, params.unitPrefix));
        params.rangeMin = 0.15 * static_cast<double>(q.displayMin) / factor;
        // With displayMax 100 and factor 1 the upper limit is 15; with factor 1000 it is 0.015, as
        // the limits are expressed in the prefixed unit.
        params.rangeMax = 0.15 * static_cast<double>(q.displayMax) / factor;
    }
    // params is moved from here, which is why the folder pointer was copied out at the start.
    std::unique_ptr<CDataSeries> series = m_registry.CreateDataSeries(std::move(params));
    CDataSeries* made = series.get();
    folder->AddChild(std::move(series));
    return made;
}

// Setting the same run again returns early, so the X range the graph shows is left alone. A real
// change, to null as well, resets that range and rescales the graph.
void CQuarlintDoc::SetCurrentRun(CDataSet* run) {
    if (run == m_pCurrentRun) {
        return;
    }
    m_pCurrentRun = run;
    if (CGraphViewBase* graph = Graph()) {
        graph->ResetXRange();
        graph->AutoScale(0);
    }
}

// True means the caller may discard the data: nothing has changed, the save succeeded, or the user
// answered No. Cancel and a failed save both give false.
bool CQuarlintDoc::AgreeToLoseChanges() {
    if (m_bDataChanged == 0) {
        return true;
    }
    switch (AskYesNoCancel(kSaveQuestion)) {
    case kAnswerYes:
        // An unnamed project asks for a name first; cancelling that dialog is a failed save too.
        return m_services.projectFile != nullptr && m_services.projectFile->SaveProjectFile(false);
    case kAnswerNo:
        return true;
    default:
        return false;
    }
}

// Both refusals, a running Logger and an unsuccessful save question, come before anything is
// touched, so false means the project is still whole. With askSave false, unsaved changes are
// discarded without a question, but a running Logger still blocks the clear.
bool CQuarlintDoc::ClearData(bool askSave) {
    CGraphViewBase* graph = Graph();
    if (m_bRunning != 0) {
        m_services.frame->SetStatusText(0, "The Logger is running. \tYou should stop the Logger first.");
        return false;
    }
    if (askSave && !AgreeToLoseChanges()) {
        return false;
    }

    // Graph, data map and table are emptied before the nodes are destroyed, because they were
    // given plain pointers to them.
    if (graph != nullptr) {
        graph->ResetGraph();
        graph->Redraw(RedrawReason::ModeChange);
    }
    if (IDataMapView* map = DataMap()) {
        map->ClearTree();
    }
    m_registry.RemoveAll();
    SetCurrentRun(nullptr);
    if (ITableView* table = Table()) {
        table->ResetTable();
        table->RedrawGrid();
    }

    // The data root and the derived folder are emptied but stay as objects. The graphs folder goes
    // altogether, and EnsureGraphsFolder makes a new one when it is next needed.
    if (m_pDataRoot) {
        (void)m_pDataRoot->DeleteChildren();
    }
    if (m_pDerivedFolder) {
        (void)m_pDerivedFolder->DeleteChildren();
    }
    if (m_pGraphsFolder) {
        (void)m_pGraphsFolder->DeleteChildren();
        m_pGraphsFolder.reset();
    }

    m_bDataChanged = 0;
    m_pEditedFolder = nullptr;
    // This folder was a child of the data root and has just been deleted with the others.
    m_pManualFitFolder = nullptr;
    m_session.SetStoredRateCode(255);
    if (FreeMemory() > kLowMemoryBytes) {
        m_globals.lowMemory = false;
    }
    m_fileName.clear();
    m_services.frame->SetFileNameText(m_fileName);
    m_videoFile.clear();
    if (IVideoView* video = Video()) {
        video->CloseVideo();
    }
    m_graphChangeLevel = 4;
    // A long run leaves large freed blocks behind; they go back to the system once, here, rather
    // than at each data set that goes.
    CompactHeap();
    if (m_services.model.onHandheld) {
        m_session.SetBuiltInExperimentIndex(0);
    }
    return true;
}

// Null and protected sets are ignored silently, while a set used by a saved graph gets a warning.
// These checks come before the save question, so the user is not asked about a deletion that
// cannot happen.
void CQuarlintDoc::DeleteDataSet(CDataSet* set, bool askSave) {
    if (set == nullptr || set->m_bProtected != 0) {
        return;
    }
    if (IsShownInSavedGraph(*set)) {
        ShowWarning("This data is in use...\nYou must first delete the saved graphs that contain the data.",
                    "Quarlint");
        return;
    }
    if (askSave && !AgreeToLoseChanges()) {
        return;
    }
    CDataNode* parent = m_registry.GetParent(*set);
    if (IDataMapView* map = DataMap()) {
        // The map item is found by the set's address, so it has to go while the set still exists.
        map->DeleteItem(map->FindDataItem(set));
    }
    if (parent != nullptr) {
        // Destroying the node tells the tracker, which drops every pointer to it and its children.
        (void)parent->RemoveChild(set);
        CompactHeap();
    }
}

// Tests the node against each saved graph, then calls itself for the children. A folder holding
// series A and B therefore counts as shown when a saved graph uses just B.
bool CQuarlintDoc::IsShownInSavedGraph(const CDataNode& node) const {
    if (m_pGraphsFolder) {
        const auto* set = dynamic_cast<const CDataSet*>(&node);
        for (std::int32_t i = 0; i < m_pGraphsFolder->GetChildCount(); ++i) {
            const auto* saved = dynamic_cast<const CSavedGraph*>(m_pGraphsFolder->GetChild(i));
            if (saved != nullptr && saved->UsesDataSet(set)) {
                return true;
            }
        }
    }
    // Deleting a folder deletes its series too, so a series of it in a saved graph keeps it.
    for (std::int32_t i = 0; i < node.GetChildCount(); ++i) {
        if (IsShownInSavedGraph(*node.GetChild(i))) {
            return true;
        }
    }
    return false;
}

void CQuarlintDoc::DeletePreviewRuns() {
    if (!m_pDataRoot) {
        return;
    }
    // Runs backwards so that a removal does not shift the children still to be visited: with
    // previews at 1 and 2, removing 2 first leaves 1 in its place.
    for (std::int32_t i = m_pDataRoot->GetChildCount() - 1; i >= 0; --i) {
        CDataNode* child = m_pDataRoot->GetChild(i);
        if (child->m_nodeKind != kKindPreviewRunFolder) {
            continue;
        }
        // DataSetDestroyed would merely null the pointer; SetCurrentRun also resets the graph's
        // range, and does so while the run still exists.
        if (child == m_pCurrentRun) {
            SetCurrentRun(nullptr);
        }
        (void)m_pDataRoot->RemoveChild(child);
    }
    CompactHeap();
}

void CQuarlintDoc::CreateManualFitFolder() {
    m_pManualFitFolder = AddProtectedFolder("Manual curve fit", kImageEditedFolder);
}

// The data root takes ownership and the returned pointer is borrowed. The protected mark makes
// DeleteDataSet refuse the folder, though ClearData still removes it. The data root must exist
// before this is called.
CDataSet* CQuarlintDoc::AddProtectedFolder(std::string name, std::int32_t image) {
    std::unique_ptr<CDataSet> folder = CreateFolder(std::move(name));
    folder->m_bProtected = 1;
    CDataSet* made = folder.get();
    SetDataItemImage(*folder, image);
    m_pDataRoot->AddChild(std::move(folder));
    return made;
}

// The document itself owns this folder and it is not among the data root's children, which is why
// ClearData and IsShownInSavedGraph handle it separately.
void CQuarlintDoc::EnsureGraphsFolder() {
    if (m_pGraphsFolder) {
        return;
    }
    m_pGraphsFolder = CreateFolder("Graphs");
    m_pGraphsFolder->m_bProtected = 1;
    SetDataItemImage(*m_pGraphsFolder, kImageGraphsFolder);
}

void CQuarlintDoc::AddSavedGraph(std::unique_ptr<CSavedGraph> graph) {
    if (!graph) {
        return;
    }
    EnsureGraphsFolder();
    // During a preview the graph is not kept: it is destroyed when this function returns, since
    // the parameter owns it.
    if (m_bPreview != 0) {
        return;
    }
    if (IDataMapView* map = DataMap()) {
        const DataMapItem item =
            map->InsertChildItem(map->FindDataItem(m_pGraphsFolder.get()), graph->m_name, kSavedGraphImage);
        // The item stores a plain pointer. It stays valid after the move below, which passes on
        // ownership without relocating the graph.
        map->SetItemData(item, graph.get());
    }
    graph->m_graphWord = 0;
    // The tracker is what lets the graph's lines lose their pointers to destroyed data sets;
    // ShowSavedGraph skips the lines left null.
    graph->AttachTracker(m_registry.GetTracker());
    m_pGraphsFolder->AddChild(std::move(graph));
}

// Replaces what graph and table show with the content of a saved graph; null leaves the saved
// graph and empties the graph view. The previous one is read at the start, because its map image
// must be restored after the graph has been pointed at the new one.
void CQuarlintDoc::ShowSavedGraph(CSavedGraph* saved) {
    CGraphViewBase* graph = Graph();
    if (graph == nullptr) {
        return;
    }
    CSavedGraph* previous = graph->m_pShownSavedGraph;
    if (saved == nullptr) {
        if (previous != nullptr) {
            previous->m_graphWord = 0;
            m_graphChangeLevel = 99;
            SetDataItemImage(*previous, kSavedGraphImage);
        }
        graph->m_pShownSavedGraph = nullptr;
        graph->ResetGraph();
        graph->Redraw(RedrawReason::ModeChange);
        return;
    }

    // The selection and the last drawn sample refer to the outgoing plots, so they are cleared
    // before the new ones are added.
    graph->m_pSelectedSet = nullptr;
    graph->m_selectedPlot = -1;
    graph->m_lastDrawnSample = -1;
    graph->ResetGraph();
    m_tableLayout.Reset();
    ITableView* table = Table();
    if (table != nullptr) {
        table->ResetTable();
    }

    // With any other word the lines, the X axis and the title are skipped, yet the graph is still
    // marked as the shown one.
    const bool wordAllowsPlots = saved->m_graphWord == 0 || saved->m_graphWord == 1;
    // Keeps the loop inside m_plotLines: a count of -1 loads no line, and one above kMaxPlots is
    // cut to it.
    const std::int16_t lines = std::clamp<std::int16_t>(saved->m_plotCount, 0, CSavedGraph::kMaxPlots);
    for (std::int16_t i = 0; wordAllowsPlots && i < lines; ++i) {
        const CPlotLineInfo& line = saved->m_plotLines[static_cast<std::size_t>(i)];
        CDataSet* set = line.m_pDataSet;
        if (set == nullptr) {
            continue; // its series has been deleted
        }
        // The data set itself takes on the saved colour and prefix and keeps them after another
        // graph is shown. PlotListLabel reads this prefix too.
        set->m_colour = line.m_colour;
        set->m_displayPrefix = line.m_displayPrefix;
        graph->AddPlotWithSettings(CPlotLine(line));
        if (set->m_nodeKind == kKindTimingResult) {
            graph->m_xAxisMode = XAxisMode::Timing;
        }
        const RateDescriptor rate = GetRateDescriptor(set->m_rateCode, set->m_inputCount, GetLoggerKind());
        // Unit and interval are overwritten for each line, so with sets of different rates the
        // last one loaded decides the table's time column.
        m_tableLayout.SetTimeUnit(static_cast<AxisTimeUnit>(rate.timeUnit));
        m_tableLayout.SetIntervalFormat(rate.interval);
        if (table != nullptr) {
            table->AddColumn(set, -1);
            table->UpdateRowCount();
        }
        UpdateTimeUnitFromRun(*set);
        if (!set->m_annotations.empty()) {
            m_globals.annotationsExist = true;
        }
    }
    if (saved->m_autoscale != 0) {
        graph->AutoScale(1);
    }
    if (wordAllowsPlots) {
        const CPlotLineInfo& xLine = saved->m_xLine;
        // Without an X data set the saved range and time unit are restored. This must follow the
        // loop, where UpdateTimeUnitFromRun has overwritten the unit in m_xLine.
        if (xLine.m_pDataSet == nullptr) {
            graph->SetAxisRange(-1, xLine.m_yMin, xLine.m_yMax, xLine.m_autoscale);
            m_xLine.m_displayPrefix = xLine.m_displayPrefix;
        } else {
            graph->SetXAxisDataSet(xLine.m_pDataSet, 0);
            graph->UpdateXAxisTitle();
            if (xLine.m_autoscale != 0) {
                graph->AutoScaleX(1);
            }
            // The loop adds columns for the plotted sets; a manual column that serves as X gets
            // its column here.
            if (xLine.m_pDataSet->m_nodeKind == kKindManualColumn && table != nullptr) {
                table->AddColumn(xLine.m_pDataSet, -1);
            }
        }
        graph->m_title = saved->m_name;
    }

    graph->Redraw(RedrawReason::ModeChange);
    if (table != nullptr) {
        table->RefreshColumns();
        table->RedrawGrid();
    }
    // The lists are read from the graph, so they are filled once its plots are in place.
    FillPlotLists(false);

    // Showing the same graph again skips this, so its word is not reset.
    if (previous != nullptr && previous != saved) {
        previous->m_graphWord = 0;
        SetDataItemImage(*previous, kSavedGraphImage);
    }
    graph->m_pShownSavedGraph = saved;
    SetDataItemImage(*saved, kImageShownGraph);
    m_graphChangeLevel = 1;
}

void CQuarlintDoc::UpdateTimeUnitFromRun(const CDataSet& run) {
    m_xLine.m_displayPrefix = static_cast<std::int16_t>(
        GetRateDescriptor(run.m_rateCode, run.m_inputCount, GetLoggerKind()).timeUnit);
    if (CGraphViewBase* graph = Graph()) {
        graph->UpdateXAxisTitle();
    }
}

// While stopped, i is an input number and one out of range gives an empty line. While running, i
// is a plot index on the graph. The result is returned by value.
CPlotLine CQuarlintDoc::GetMeterLine(int i) const {
    if (m_bRunning == 0) {
        return i >= 0 && i < kInputs ? m_channelPlots[i] : CPlotLine();
    }
    const CGraphViewBase* graph = Graph();
    return graph != nullptr ? graph->GetPlot(static_cast<std::int16_t>(i)) : CPlotLine();
}

// For series "Voltage" in run "Exp. 1", with prefix text "m" and unit "V", the label is "Exp.
// 1-Voltage (mV)". Without a named parent the part up to the hyphen is left out.
std::string CQuarlintDoc::PlotListLabel(const CDataSet& series) const {
    std::string label;
    if (const CDataNode* parent = series.GetParent(); parent != nullptr && !parent->m_name.empty()) {
        label = parent->m_name + "-";
    }
    return label + series.m_name + " (" + UnitPrefixText(series.m_displayPrefix) + series.m_unit + ")";
}

std::string CQuarlintDoc::InputPlotListLabel(int input) const {
    const StatusInfo& status = m_session.GetStatus();
    // An input number out of range is treated as sensor 0 rather than read past the array.
    const int sensor =
        input >= 0 && input < kInputs ? status.m_inputSensors[static_cast<std::size_t>(input)] : 0;
    const SensorQuantity& q = m_session.GetSensorTypes().GetQuantity(sensor, 0);
    // Temperature sensors show the unit chosen in the settings, not the one in the sensor table.
    const std::string unit = IsTemperatureSensor(sensor)
                                 ? TemperatureUnitText(m_services.settings->m_temperatureUnit)
                                 : UnitPrefixText(q.unitPrefix) + q.unit;
    return q.name + " (" + unit + ")";
}

void CQuarlintDoc::FillGraphPlotList() {
    if (m_pView == nullptr) {
        return;
    }
    CPlotList& list = m_pView->m_graphPlotList;
    list.Clear();
    if (const CGraphViewBase* graph = Graph()) {
        for (std::int16_t i = 0; i < graph->GetPlotCount(); ++i) {
            if (const CDataSet* set = graph->GetPlotDataSet(i); set != nullptr && graph->IsPlotShown(set)) {
                list.Add(PlotListLabel(*set));
            }
        }
    }
    if (list.GetCount() > 0) {
        list.SetSelection(0);
        ApplyPlotListSelection();
    }
}

// Fills both lists with the same labels. They name the inputs in use when the Logger is stopped
// and either the meters are in view or sensorsWanted is set; otherwise they name the graph's shown
// plots.
void CQuarlintDoc::FillPlotLists(bool sensorsWanted) {
    if (m_pView == nullptr) {
        return;
    }
    CPlotList& graphList = m_pView->m_graphPlotList;
    CPlotList& meterList = m_pView->m_meterPlotList;
    // Taken before the lists are cleared, for the comparison at the end.
    m_pView->m_meterListCount = meterList.GetCount();
    graphList.Clear();
    meterList.Clear();
    if (m_bRunning == 0 && (m_pView->GetViewMode() == kViewMeters || sensorsWanted)) {
        const int inputs = m_session.GetStatus().InputsInUse();
        for (int i = 0; i < inputs; ++i) {
            const std::string label = InputPlotListLabel(i);
            graphList.Add(label);
            meterList.Add(label);
        }
    } else if (const CGraphViewBase* graph = Graph()) {
        for (std::int16_t i = 0; i < graph->GetPlotCount(); ++i) {
            if (const CDataSet* set = graph->GetPlotDataSet(i); set != nullptr && graph->IsPlotShown(set)) {
                const std::string label = PlotListLabel(*set);
                graphList.Add(label);
                meterList.Add(label);
            }
        }
    }
    if (graphList.GetCount() > 0) {
        graphList.SetSelection(0);
        ApplyPlotListSelection();
        meterList.SetSelection(0);
        // The meters are told just when the number of entries differs: going from 3 to 4 counts,
        // while 3 other labels in place of 3 do not.
        if (meterList.GetCount() != m_pView->m_meterListCount) {
            m_pView->MetersFollowMeterList();
        }
    }
}

void CQuarlintDoc::ApplyPlotListSelection() {
    CGraphViewBase* graph = Graph();
    if (graph == nullptr || m_pView == nullptr) {
        return;
    }
    // The n-th shown plot, n being the selected entry: the list holds the shown plots only.
    const std::int32_t wanted = m_pView->m_graphPlotList.GetSelection();
    std::int32_t shown = 0;
    for (std::int16_t i = 0; i < graph->GetPlotCount(); ++i) {
        CDataSet* set = graph->GetPlotDataSet(i);
        if (set == nullptr || !graph->IsPlotShown(set)) {
            continue;
        }
        // With plots A hidden, B and C shown, entry 1 skips A, passes B as 0 and matches C, which
        // is selected by its graph index 2.
        if (shown++ == wanted) {
            graph->SelectPlot(set, i);
            break;
        }
    }
    m_pView->SetFocusToView();
    // Set, not requested: a hidden graph drops requests, and this one must wait for the next paint.
    graph->m_redrawReason = RedrawReason::ModeChange;
}

void CQuarlintDoc::SelectPlotInList(const CDataSet* set) {
    const CGraphViewBase* graph = Graph();
    if (set == nullptr || graph == nullptr) {
        return;
    }
    std::int32_t index = 0;
    // A line without an owner means that the set is not plotted, and the list selection then stays
    // as it is.
    if (graph->FindPlotIndex(set, &index).m_pOwner == nullptr) {
        return;
    }
    SelectPlotInListByIndex(index);
}

void CQuarlintDoc::SelectPlotInListByIndex(std::int32_t i) {
    if (m_pView == nullptr) {
        return;
    }
    CPlotList& list = m_pView->m_graphPlotList;
    // An index out of range is ignored, and so is the entry already selected, which spares the
    // graph a needless redraw.
    if (i >= 0 && i < list.GetCount() && i != list.GetSelection()) {
        list.SetSelection(i);
        ApplyPlotListSelection();
    }
}

void CQuarlintDoc::SetDataItemImage(const CDataSet& set, std::int32_t image) {
    if (IDataMapView* map = DataMap()) {
        map->SetItemImage(map->FindDataItem(&set), image);
    }
}

void CQuarlintDoc::EnableSmoothingCommands() {
    if (m_pView != nullptr) {
        m_pView->EnableSmoothingCommands();
    }
}

// This accessor and the three below return borrowed pointers that can be null, with or without a
// view, so callers test the result each time.
CGraphViewBase* CQuarlintDoc::Graph() const {
    return m_pView != nullptr ? m_pView->m_pGraph : nullptr;
}
IDataMapView* CQuarlintDoc::DataMap() const {
    return m_pView != nullptr ? m_pView->m_pDataMap : nullptr;
}
ITableView* CQuarlintDoc::Table() const {
    return m_pView != nullptr ? m_pView->m_pTable : nullptr;
}
IVideoView* CQuarlintDoc::Video() const {
    return m_pView != nullptr ? m_pView->m_pVideo : nullptr;
}

// Clears the document's pointers to a set that is going away. The set is compared by address and
// not read. A new plain data set pointer in the document needs its own drop here, or it would
// dangle after a deletion.
void CQuarlintDoc::DataSetDestroyed(const CDataSet& gone) {
    // Generic over the pointer type, so that one lambda serves folder and series pointers alike.
    const auto drop = [&gone](auto*& pointer) {
        if (pointer == &gone) {
            pointer = nullptr;
        }
    };
    drop(m_pCurrentRun);
    drop(m_pEditedFolder);
    drop(m_pManualFitFolder);
    drop(m_pManualXSet);
    for (auto& series : m_runSeries) {
        drop(series);
    }
    drop(m_xLine.m_pDataSet);
    for (auto& line : m_channelLines) {
        drop(line.m_pDataSet);
    }
}
