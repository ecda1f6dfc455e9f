/*
 * Checks how the document keeps its data tree and whatever points into it in step: the registry of
 * series, the view's data map, the graph's plots, the table's columns, the meters and the plot
 * lists. Tests build runs, series and saved graphs through the document, then clear, delete or
 * show them and look at each of these places. Clearing and deleting share one rule, that changed
 * data goes only after the user agreed and a wanted save worked. Later cases show saved graphs on
 * the graph and in the table, and compare the rates of the two kinds of logger.
 */
#include "document/QuarlintDoc.h"

#include "data/SavedGraph.h"
#include "format/Units.h"
#include "platform/HandheldModelQuery.h"
#include "platform/PlatformHelpers.h"
#include "support/CaseName.h"
#include "support/DocumentRig.h"
#include "support/DocumentSeries.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kSaveQuestion = "Data has changed. Do you want to save the changes?";

// The logger's status as the status decoders would have left it.
StatusInfo& LinkStatus(CQuarlintDoc& doc) {
    // The session hands its status out as const; the cast lets a test fill it in without a logger.
    return const_cast<StatusInfo&>(doc.m_session.GetStatus());
}

// The document comes from the rig and the view is attached to the document, so the declaration
// order of these members has to stay. No answer is prepared for prompts; a test that expects a
// question gives its answer first.
class DocumentData : public ::testing::Test {
protected:
    DocumentData() : doc(rig.Reset()), view(doc) {}

    CDataSet* AddRun(const std::string& name, std::int16_t kind = kKindRunFolder) {
        return AddRunFolder(doc, name, kind);
    }
    // Sensor number 255 stands for a series without a sensor type.
    CDataSeries* AddSeries(CDataSet* folder, const std::string& name, std::int16_t sensor = 255) {
        return AddLoggedSeries(doc, folder, name, sensor);
    }
    // A saved graph in the "Graphs" folder that shows the series.
    CSavedGraph* SaveGraphOf(CDataSet* series, const std::string& name = "Graph 1") {
        return AddSavedGraphOf(doc, series, name);
    }

    DocumentRig rig;
    CQuarlintDoc& doc;
    TestMainView view;
    FakePrompts prompts;
};

// The index counts from 0 and the names from 1, so index 2 gives "Exp. 3". A second run may
// therefore carry the same name, as the logger's numbering wins over uniqueness.
TEST_F(DocumentData, RunNamesFollowTheLoggersExperimentIndexEvenWhenTheNameIsTaken) {
    LinkStatus(doc).m_experimentIndex = 2;
    EXPECT_EQ(doc.CreateRunName(), "Exp. 3");
    AddRun("Exp. 3");
    EXPECT_EQ(doc.CreateRunName(), "Exp. 3");
}

struct RangeCase {
    const char* name;
    std::int16_t sensor;
    std::int16_t quantity;
    std::int16_t unitPrefix;
};

class DocumentDataSetRange : public DocumentData, public ::testing::WithParamInterface<RangeCase> {};

// The range is 15 percent of the quantity's display limits, divided by the factor of the unit
// prefix. A quantity of -1 falls back to the first quantity and ignores the prefix, so the factor
// is then 1.
TEST_P(DocumentDataSetRange, TakesTheSensorRangeFromTheSensorsQuantity) {
    const RangeCase& c = GetParam();
    DataSeriesParams params;
    params.folder = AddRun("Exp. 1");
    params.name = "Series";
    params.sensorNumber = c.sensor;
    params.unitPrefix = c.unitPrefix;
    params.rangeMin = 1.0; // never read
    params.rangeMax = 2.0;
    const CDataSeries* series = doc.CreateDataSet(params, c.quantity);
    ASSERT_NE(series, nullptr);

    // Without a sensor type the range is inverted, with the minimum far above the maximum, so it
    // cannot be mistaken for a real one.
    float min = 9999999.0f;
    float max = -9999999.0f;
    if (c.sensor != 255) {
        const SensorQuantity& q =
            doc.m_session.GetSensorTypes().GetQuantity(c.sensor, c.quantity < 0 ? 0 : c.quantity);
        const double factor = c.quantity < 0 ? 1.0 : UnitFactor(0, c.unitPrefix);
        min = static_cast<float>(0.15 * q.displayMin / factor);
        max = static_cast<float>(0.15 * q.displayMax / factor);
        // Equal limits would let the comparison below pass without showing which of them was used.
        ASSERT_NE(min, max) << "the case needs a sensor with a range";
    }
    EXPECT_FLOAT_EQ(series->m_rangeMin, min);
    EXPECT_FLOAT_EQ(series->m_rangeMax, max);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentDataSetRange,
                         ::testing::Values(RangeCase{"NoSensorType", 255, 0, 0},
                                           RangeCase{"NoQuantityTakesTheFirst", 14, -1, kPrefixMilli},
                                           RangeCase{"QuantityWithoutPrefix", 14, 0, 0},
                                           RangeCase{"MilliPrefixDividesByTheFactor", 14, 0, kPrefixMilli},
                                           RangeCase{"KiloPrefix", 23, 0, kPrefixKilo}),
                         CaseName());

TEST_F(DocumentData, ANewSeriesIsListedFiledInItsFolderAndShownUnderItsItem) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* series = AddSeries(run, "Voltage");
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(run->GetChild(0), series);
    EXPECT_EQ(series->GetParent(), run);
    // The first series stands at index 0 although a run folder was made before it, so the registry
    // lists series and not folders.
    EXPECT_EQ(doc.m_registry.GetAt(0), series);
    const DataMapItem runItem = view.dataMap.FindDataItem(run);
    const DataMapItem item = view.dataMap.FindDataItem(series);
    ASSERT_NE(item, kNoDataMapItem);
    EXPECT_EQ(view.dataMap.At(item).parent, runItem);
    EXPECT_EQ(view.dataMap.At(item).text, "Voltage");

    // These parameters name no folder. The call must return null, since a series has to be filed
    // somewhere.
    DataSeriesParams orphan;
    EXPECT_EQ(doc.CreateDataSet(orphan, 0), nullptr);
}

// A change of run sets the X axis back to 0 to 10, whatever it was before, and asks for one
// autoscale.
TEST_F(DocumentData, ChangingTheCurrentRunResetsTheXRangeAndAutoscalesOnce) {
    CDataSet* run = AddRun("Exp. 1");
    view.graph.m_xMin = 3.0f;
    view.graph.m_xMax = 70.0f;
    doc.SetCurrentRun(run);
    EXPECT_EQ(doc.GetCurrentRun(), run);
    EXPECT_EQ(view.graph.m_xMin, 0.0f);
    EXPECT_EQ(view.graph.m_xMax, 10.0f);
    EXPECT_EQ(view.graph.autoScaleXLive, (std::vector<std::int32_t>{0}));

    // The maximum is moved by hand so that a second reset would show. Setting the run that is
    // already current must leave the user's view of it alone.
    view.graph.m_xMax = 70.0f;
    doc.SetCurrentRun(run);
    EXPECT_EQ(view.graph.m_xMax, 70.0f);
    EXPECT_EQ(view.graph.autoScaleXLive.size(), 1u);
}

struct ClearCase {
    const char* name;
    bool changed;
    int answer; // 0: no question expected
    bool saveSucceeds;
    bool cleared;
    std::size_t saves;
};

class DocumentClear : public DocumentData, public ::testing::WithParamInterface<ClearCase> {};

// Fills each place that a clear has to empty, then gives one answer and checks either that it is
// all gone or that it is all still there. A yes clears only if the save succeeded, so a failed
// save ends like a cancel.
TEST_P(DocumentClear, ClearsOnlyDataTheUserAgreedToLose) {
    const ClearCase& c = GetParam();
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* series = AddSeries(run, "Voltage");
    view.graph.AddPlot(series);
    doc.SetCurrentRun(run);
    SaveGraphOf(series);
    doc.CreateManualFitFolder();
    auto computed = std::make_unique<CDataSeries>();
    doc.m_pDerivedFolder->AddChild(std::move(computed));
    doc.m_fileName = "lesson.wqd";
    doc.m_videoFile = "drop.mp4";
    doc.m_session.SetStoredRateCode(4);
    // The question depends on this flag. A case without changed data prepares no answer, and a
    // prompt there would fail the count below.
    doc.m_bDataChanged = c.changed ? 1 : 0;
    // The document's other modified flag (IsModified) says the opposite: the question must not
    // read it.
    doc.SetModifiedFlag(!c.changed);
    rig.projectFile.succeeds = c.saveSucceeds;
    if (c.answer != 0) {
        prompts.Answer(c.answer);
    }

    EXPECT_EQ(doc.ClearData(true), c.cleared);

    EXPECT_EQ(prompts.shown.size(), c.answer != 0 ? 1u : 0u);
    if (c.answer != 0) {
        EXPECT_EQ(prompts.shown[0].kind, "yesnocancel");
        EXPECT_EQ(prompts.shown[0].text, kSaveQuestion);
    }
    // Compares the number of saves together with the flag each was called with, which is false for
    // a save made from this question.
    EXPECT_EQ(rig.projectFile.saves, std::vector<bool>(c.saves, false));
    if (c.cleared) {
        EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 0);
        EXPECT_EQ(doc.m_pDerivedFolder->GetChildCount(), 0);
        EXPECT_EQ(doc.m_pGraphsFolder, nullptr);
        // The pointer must be null and not just the folder gone, because CreateManualFitFolder is
        // called again below and has to make a new one.
        EXPECT_EQ(doc.m_pManualFitFolder, nullptr);
        EXPECT_EQ(doc.GetCurrentRun(), nullptr);
        EXPECT_EQ(doc.m_registry.GetCount(), 0);
        EXPECT_EQ(view.graph.GetPlotCount(), 0);
        EXPECT_EQ(view.table.resets, 1);
        EXPECT_EQ(view.video.closes, 1);
        EXPECT_EQ(doc.m_fileName, "");
        EXPECT_EQ(rig.frame.GetStatusText(1), "");
        EXPECT_EQ(doc.m_videoFile, "");
        EXPECT_EQ(doc.m_bDataChanged, 0);
        EXPECT_EQ(doc.m_graphChangeLevel, 4);
        // 255 is the code for no stored rate, so the next run meets no rate to differ from.
        EXPECT_EQ(doc.m_session.GetStoredRateCode(), 255);
        // The next manual fit makes its folder again.
        doc.CreateManualFitFolder();
        EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
    } else {
        // The two children are the run and the manual fit folder. The graphs folder is not
        // counted, as it is kept outside the root's children.
        EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 2);
        EXPECT_EQ(run->GetChild(0), series);
        EXPECT_EQ(doc.GetCurrentRun(), run);
        EXPECT_NE(doc.m_pGraphsFolder, nullptr);
        EXPECT_EQ(view.graph.GetPlotCount(), 1);
        EXPECT_EQ(view.table.resets, 0);
        EXPECT_EQ(doc.m_fileName, "lesson.wqd");
        // The data is still unsaved, so the flag stays set and the next clear asks again.
        EXPECT_EQ(doc.m_bDataChanged, 1);
        EXPECT_EQ(doc.m_session.GetStoredRateCode(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DocumentClear,
                         ::testing::Values(ClearCase{"Unchanged", false, 0, true, true, 0},
                                           ClearCase{"No", true, kAnswerNo, true, true, 0},
                                           ClearCase{"Cancel", true, kAnswerCancel, true, false, 0},
                                           ClearCase{"YesAndSaved", true, kAnswerYes, true, true, 1},
                                           ClearCase{"YesButTheSaveFailed", true, kAnswerYes, false, false,
                                                     1}),
                         CaseName());

// Even a clear that skips the question is refused, since a run is still adding to the data.
TEST_F(DocumentData, ClearIsRefusedWhileARunIsOn) {
    AddRun("Exp. 1");
    doc.m_bRunning = 1;
    EXPECT_FALSE(doc.ClearData(false));
    EXPECT_EQ(rig.frame.GetStatusText(0), "The Logger is running. \tYou should stop the Logger first.");
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
}

TEST_F(DocumentData, ClearWithoutTheQuestionForgetsChangedDataAndTheLowMemoryMarkWhenMemoryAllows) {
    AddRun("Exp. 1");
    doc.m_bDataChanged = 1;
    doc.Globals().lowMemory = true;
    EXPECT_TRUE(doc.ClearData(false));
    EXPECT_TRUE(prompts.shown.empty());
    // The expected value is worked out from the machine's real free memory: the mark goes if more
    // than 2,000,000 is free and stays otherwise.
    EXPECT_EQ(doc.Globals().lowMemory, GetFreeMemory() <= 2000000);
}

// The saved graph's plot line points at the series, so deleting the series would leave that
// pointer dangling. The user is told to delete the graph first.
TEST_F(DocumentData, DeletingASeriesThatASavedGraphShowsIsRefused) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* series = AddSeries(run, "Voltage");
    SaveGraphOf(series);
    doc.DeleteDataSet(series, true);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "warning");
    EXPECT_EQ(prompts.shown[0].text,
              "This data is in use...\nYou must first delete the saved graphs that contain the data.");
    EXPECT_EQ(run->GetChild(0), series);
    // The folder that holds it is in use as well.
    doc.DeleteDataSet(run, false);
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
}

TEST_F(DocumentData, ProtectedFoldersAndNoneAreLeftAloneWithoutAQuestion) {
    doc.CreateManualFitFolder();
    // With changed data a deletion would normally ask. No prompt therefore shows that protected
    // folders and null are turned away before the question.
    doc.m_bDataChanged = 1;
    doc.DeleteDataSet(doc.m_pManualFitFolder, true);
    doc.DeleteDataSet(nullptr, true);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
    EXPECT_NE(doc.m_pManualFitFolder, nullptr);
}

// The document, graph, table and data map hold plain pointers to runs and series. Deleting the run
// destroys its series too, so each of these pointers must be cleared or the next paint or sample
// would use freed memory.
TEST_F(DocumentData, ADeletedRunLeavesNothingThatPointsAtIt) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* series = AddSeries(run, "Voltage");
    view.graph.AddPlot(series);
    doc.m_tableLayout.AddColumn(series, -1);
    doc.SetCurrentRun(run);
    // The series is also entered as the run's first channel, the manual X set, the X line and the
    // line of channel 3, places that do not own it.
    doc.m_runSeries[0] = series;
    doc.m_runSeriesCount = 1;
    doc.m_pManualXSet = series;
    doc.m_xLine.m_pDataSet = series;
    doc.m_channelLines[2].m_pDataSet = series;
    const std::int32_t listed = doc.m_registry.GetCount();

    doc.DeleteDataSet(run, true); // unchanged data: nothing to ask
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 0);
    EXPECT_EQ(doc.GetCurrentRun(), nullptr);
    EXPECT_EQ(doc.m_runSeries[0], nullptr);
    EXPECT_EQ(doc.m_pManualXSet, nullptr);
    EXPECT_EQ(doc.m_xLine.m_pDataSet, nullptr);
    EXPECT_EQ(doc.m_channelLines[2].m_pDataSet, nullptr);
    EXPECT_EQ(view.graph.GetPlotCount(), 0);
    EXPECT_EQ(doc.m_tableLayout.GetColumnCount(), 0);
    EXPECT_EQ(doc.m_tableLayout.GetMaxRowCount(), 0);
    // One entry goes, for the series; the run folder has none of its own.
    EXPECT_EQ(doc.m_registry.GetCount(), listed - 1);
    EXPECT_EQ(view.dataMap.FindDataItem(run), kNoDataMapItem);
}

// Three attempts on the same run: cancel keeps it, a yes with a failed save keeps it, and a yes
// with a working save deletes it.
TEST_F(DocumentData, DeletingChangedDataAsksAndKeepsItUnlessTheSaveWorked) {
    CDataSet* run = AddRun("Exp. 1");
    doc.m_bDataChanged = 1;
    prompts.Answer(kAnswerCancel);
    doc.DeleteDataSet(run, true);
    rig.projectFile.succeeds = false;
    prompts.Answer(kAnswerYes);
    doc.DeleteDataSet(run, true);
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);

    rig.projectFile.succeeds = true;
    prompts.Answer(kAnswerYes);
    doc.DeleteDataSet(run, true);
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 0);
    // The question came each time, so the two failed attempts left the data marked as changed.
    EXPECT_EQ(prompts.shown.size(), 3u);
}

TEST_F(DocumentData, PreviewRunsGoAndTheCurrentOneStopsBeingCurrent) {
    CDataSet* kept = AddRun("Exp. 1");
    CDataSet* preview = AddRun("Exp. 2", kKindPreviewRunFolder);
    AddSeries(preview, "Voltage");
    // Two preview runs stand side by side, so a loop that stepped over the next child after a
    // removal would leave this one behind.
    AddRun("Exp. 3", kKindPreviewRunFolder);
    doc.SetCurrentRun(preview);
    doc.DeletePreviewRuns();
    ASSERT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
    EXPECT_EQ(doc.m_pDataRoot->GetChild(0), kept);
    // The current run was one of those deleted, so the pointer to it must not survive.
    EXPECT_EQ(doc.GetCurrentRun(), nullptr);
}

// The graphs folder names the root as its parent without being among the root's children. Code
// that walks the children does not meet it, and a clear or a search has to deal with it
// separately.
TEST_F(DocumentData, SavedGraphsGoIntoAProtectedGraphsFolderOutsideTheRootsChildren) {
    CDataSeries* series = AddSeries(AddRun("Exp. 1"), "Voltage");
    CSavedGraph* saved = SaveGraphOf(series);
    ASSERT_NE(doc.m_pGraphsFolder, nullptr);
    EXPECT_EQ(doc.m_pGraphsFolder->m_name, "Graphs");
    EXPECT_EQ(doc.m_pGraphsFolder->m_bProtected, 1);
    EXPECT_EQ(doc.m_pGraphsFolder->GetParent(), doc.m_pDataRoot.get());
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
    EXPECT_EQ(doc.m_pGraphsFolder->GetChild(0), saved);
    EXPECT_EQ(saved->m_graphWord, 0);
    const DataMapItem item = view.dataMap.FindDataItem(saved);
    ASSERT_NE(item, kNoDataMapItem);
    EXPECT_EQ(view.dataMap.At(item).image, kImageDataSeries);
    EXPECT_EQ(view.dataMap.At(item).parent, view.dataMap.FindDataItem(doc.m_pGraphsFolder.get()));
    EXPECT_EQ(view.dataMap.At(view.dataMap.FindDataItem(doc.m_pGraphsFolder.get())).image,
              kImageGraphsFolder);

    // In preview the document takes no saved graph, so the folder still holds just the first.
    doc.m_bPreview = 1;
    SaveGraphOf(series, "Graph 2");
    EXPECT_EQ(doc.m_pGraphsFolder->GetChildCount(), 1);
}

// The label is built as folder, dash, series, then prefix and unit in brackets. An empty folder
// name drops the dash as well, which gives "Force (N)".
TEST_F(DocumentData, PlotListLabelsNameTheFolderTheSeriesAndItsDisplayedUnit) {
    CDataSeries* series = AddSeries(AddRun("Exp. 1"), "Voltage");
    series->m_displayPrefix = kPrefixMilli;
    EXPECT_EQ(doc.PlotListLabel(*series), "Exp. 1-Voltage (mV)");
    series->m_displayPrefix = kPrefixNone;
    CDataSeries* unnamed = AddSeries(AddRun(""), "Force");
    unnamed->m_unit = "N";
    EXPECT_EQ(doc.PlotListLabel(*unnamed), "Force (N)");
}

// Only the temperature sensor's unit is replaced by the user's choice; the other input keeps the
// prefix and unit of its own quantity.
TEST_F(DocumentData, InputLabelsNameTheSensorsFirstQuantityInTheUsersTemperatureUnit) {
    StatusInfo& status = LinkStatus(doc);
    status.m_inputSensors[0] = 14; // a temperature sensor
    status.m_inputSensors[1] = 23;
    rig.settings.m_temperatureUnit = kFahrenheit;
    const SensorQuantity& temperature = doc.m_session.GetSensorTypes().GetQuantity(14, 0);
    const SensorQuantity& other = doc.m_session.GetSensorTypes().GetQuantity(23, 0);
    EXPECT_EQ(doc.InputPlotListLabel(0), temperature.name + " (\u00B0F)");
    EXPECT_EQ(doc.InputPlotListLabel(1),
              other.name + " (" + UnitPrefixText(other.unitPrefix) + other.unit + ")");
}

// The argument asks for the sensor inputs, but a run overrides it: with the same true, the lists
// show the inputs before the run and the graph's plots during it.
TEST_F(DocumentData, PlotListsOfferTheInputsWhenSensorsAreWantedAndTheGraphsPlotsOtherwise) {
    LinkStatus(doc).m_inputsUsed = 2;
    LinkStatus(doc).m_inputSensors = {14, 23};
    CDataSeries* first = AddSeries(AddRun("Exp. 1"), "Voltage");
    CDataSeries* second = AddSeries(AddRun("Exp. 2"), "Current");
    view.graph.AddPlot(first);
    view.graph.AddPlot(second);

    doc.FillPlotLists(true);
    const std::vector<std::string> inputs{doc.InputPlotListLabel(0), doc.InputPlotListLabel(1)};
    EXPECT_EQ(view.m_graphPlotList.Entries(), inputs);
    EXPECT_EQ(view.m_meterPlotList.Entries(), inputs);

    doc.m_bRunning = 1;
    // A hidden graph cannot redraw at once. A reason of cursors only would leave the new selection
    // undrawn, so the reason has to be raised.
    view.graph.visible = false;
    view.graph.m_redrawReason = RedrawReason::CursorsOnly;
    doc.FillPlotLists(true);
    // Chosen while hidden, the plot is drawn in full at the next paint.
    EXPECT_EQ(view.graph.m_redrawReason, RedrawReason::ModeChange);
    const std::vector<std::string> plots{"Exp. 1-Voltage (V)", "Exp. 2-Current (V)"};
    EXPECT_EQ(view.m_graphPlotList.Entries(), plots);
    // Filling the lists also selects the first plot, and the graph and both lists must agree on
    // it.
    EXPECT_EQ(view.m_graphPlotList.GetSelection(), 0);
    EXPECT_EQ(view.m_meterPlotList.GetSelection(), 0);
    EXPECT_EQ(view.graph.m_pSelectedSet, first);

    // The choice goes from the series to the list and on to the graph, which holds it both as a
    // pointer and as an index.
    doc.SelectPlotInList(second);
    EXPECT_EQ(view.m_graphPlotList.GetSelection(), 1);
    EXPECT_EQ(view.graph.m_pSelectedSet, second);
    EXPECT_EQ(view.graph.m_selectedPlot, 1);
}

// The owner of the line tells where a meter reads from: without a run it is the channel's own set,
// during a run the series on the graph.
TEST_F(DocumentData, MetersShowTheChannelPlotsWithoutARunAndTheGraphsPlotsDuringOne) {
    CDataSeries* series = AddSeries(AddRun("Exp. 1"), "Voltage");
    view.graph.AddPlot(series);
    EXPECT_EQ(doc.GetMeterLine(0).m_pOwner, doc.m_channelSets[0].get());
    doc.m_bRunning = 1;
    EXPECT_EQ(doc.GetMeterLine(0).m_pOwner, series);
}

} // namespace

namespace {

// Builds saved graphs whose lines can be told apart, and reads the tree image by which the user
// sees which saved graph is on display.
class DocumentSavedGraph : public DocumentData {
protected:
    // A saved graph with the given number of plot lines, each on a series of its own.
    CSavedGraph* SavedGraphWith(int lines, const std::string& name) {
        CDataSet* run = AddRun("Exp. 1");
        auto graph = std::make_unique<CSavedGraph>();
        graph->m_name = name;
        // The second bound keeps the loop inside the fixed array of plot lines.
        for (int i = 0; i < lines && i < CSavedGraph::kMaxPlots; ++i) {
            CDataSeries* series = AddSeries(run, "Series " + std::to_string(i));
            series->m_rateCode = 4; // every second
            series->m_inputCount = 1;
            CPlotLineInfo& line = graph->m_plotLines[static_cast<std::size_t>(i)];
            line.m_pDataSet = series;
            // Each line gets a colour of its own, 0x000100 for the first and 0x000800 for the
            // eighth, so a line shown in the wrong place is noticed.
            line.m_colour = 0x000100u * static_cast<std::uint32_t>(i + 1);
            line.m_displayPrefix = kPrefixMilli;
            line.m_visible = 1;
            series->m_bShown = 1;
        }
        graph->m_plotCount = static_cast<std::int16_t>(lines);
        // On the X line the fields for the Y range hold the range of the X axis, so showing the
        // graph must set it to 2 to 30.
        graph->m_xLine.m_yMin = 2.0f;
        graph->m_xLine.m_yMax = 30.0f;
        graph->m_xLine.m_displayPrefix = static_cast<std::int16_t>(AxisTimeUnit::Seconds);
        // The plain pointer is taken before the move, because afterwards the document owns the
        // graph and the local pointer is empty.
        CSavedGraph* made = graph.get();
        doc.AddSavedGraph(std::move(graph));
        return made;
    }
    [[nodiscard]] int ImageOf(const CDataNode* node) const {
        return view.dataMap.At(view.dataMap.FindDataItem(node)).image;
    }
};

// Ten lines are saved and eight shown, the first eight in their saved order. The colour and prefix
// kept with each line are written to its series on the way.
TEST_F(DocumentSavedGraph, ShowsAtMostEightLinesOnTheGraphAndInTheTable) {
    CSavedGraph* saved = SavedGraphWith(10, "Falling");
    doc.ShowSavedGraph(saved);
    ASSERT_EQ(view.graph.GetPlotCount(), 8);
    EXPECT_EQ(view.table.columns.size(), 8u);
    for (std::int16_t i = 0; i < 8; ++i) {
        const CDataSet* set = view.graph.GetPlotDataSet(i);
        EXPECT_EQ(set, saved->m_plotLines[static_cast<std::size_t>(i)].m_pDataSet);
        EXPECT_EQ(set->m_colour, 0x000100u * static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(set->m_displayPrefix, kPrefixMilli);
    }
    EXPECT_EQ(view.graph.m_title, "Falling");
    EXPECT_EQ(view.graph.m_xMin, 2.0f);
    EXPECT_EQ(view.graph.m_xMax, 30.0f);
    EXPECT_EQ(view.graph.m_pShownSavedGraph, saved);
    EXPECT_EQ(ImageOf(saved), kImageShownGraph);
    EXPECT_EQ(doc.m_graphChangeLevel, 1);
    EXPECT_EQ(view.m_graphPlotList.GetCount(), 8);
}

TEST_F(DocumentSavedGraph, AnotherSavedGraphTakesOverAndHidingForgetsIt) {
    CSavedGraph* first = SavedGraphWith(1, "First");
    CSavedGraph* second = SavedGraphWith(2, "Second");
    doc.ShowSavedGraph(first);
    // Set by hand so that the 0 checked below must come from another graph taking over.
    first->m_graphWord = 1;
    doc.ShowSavedGraph(second);
    EXPECT_EQ(first->m_graphWord, 0);
    EXPECT_EQ(ImageOf(first), kImageDataSeries);
    EXPECT_EQ(ImageOf(second), kImageShownGraph);
    EXPECT_EQ(view.graph.GetPlotCount(), 2);

    // Null means show no saved graph: the plots go, the tree image falls back, and the graph
    // forgets the pointer.
    doc.ShowSavedGraph(nullptr);
    EXPECT_EQ(view.graph.m_pShownSavedGraph, nullptr);
    EXPECT_EQ(ImageOf(second), kImageDataSeries);
    EXPECT_EQ(view.graph.GetPlotCount(), 0);
}

TEST_F(DocumentSavedGraph, ATimingResultPutsTheGraphIntoTimingMode) {
    CSavedGraph* saved = SavedGraphWith(1, "Gate");
    // The kind of the series on the graph's only line is enough to switch the X axis to timing.
    saved->m_plotLines[0].m_pDataSet->m_nodeKind = kKindTimingResult;
    doc.ShowSavedGraph(saved);
    EXPECT_EQ(view.graph.m_xAxisMode, XAxisMode::Timing);
}

} // namespace

namespace {

struct MachineCase {
    const char* name;
    HandheldModelFlags model;
    const char* timeFormat; // of a series at rate code 15 on one input
};

class DocumentMachine : public ::testing::TestWithParam<MachineCase> {};

// Rate code 15 on one input is 10000 samples per second on the built-in logger and 11200 on an
// external one; the table's time column shows the interval to its last digit.
TEST_P(DocumentMachine, RatesAreTheRatesOfTheLoggerOfTheMachineItWasGiven) {
    DocumentRig rig;
    // The model has to be set before Reset, which creates the document with its kind of logger.
    rig.model = GetParam().model;
    CQuarlintDoc& doc = rig.Reset();
    TestMainView view(doc);
    EXPECT_EQ(doc.GetLoggerKind(), LoggerKindOf(GetParam().model));

    std::unique_ptr<CDataSet> folder = doc.CreateFolder("Exp. 1");
    DataSeriesParams params;
    params.folder = folder.get();
    params.x = MakeFloatArray();
    params.y = MakeFloatArray();
    params.name = "Voltage";
    params.sensorNumber = 255;
    params.rateCode = 15;
    params.inputCount = 1;
    CDataSeries* series = doc.CreateDataSet(std::move(params), 0);
    // The folder is filled while the test still owns it. Moving it into the root hands over
    // ownership but not the address, so the series pointer stays valid.
    doc.m_pDataRoot->AddChild(std::move(folder));
    auto graph = std::make_unique<CSavedGraph>();
    graph->m_plotLines[0].m_pDataSet = series;
    graph->m_plotCount = 1;
    CSavedGraph* saved = graph.get();
    doc.AddSavedGraph(std::move(graph));

    doc.ShowSavedGraph(saved);
    // The rate reaches the table by way of the shown graph: the time column takes its format from
    // the rate code and input count of the series.
    EXPECT_EQ(doc.m_tableLayout.m_timeColumn.numberFormat, GetParam().timeFormat);
}

INSTANTIATE_TEST_SUITE_P(Machines, DocumentMachine,
                         ::testing::Values(MachineCase{"Desktop", kDesktopModelFlags, "%.5f"},
                                           MachineCase{"Handheld", {true, false}, "%.4f"}),
                         CaseName());

} // namespace
