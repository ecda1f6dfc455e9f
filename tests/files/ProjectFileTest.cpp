/*
 * Checks the project file from its exact bytes to its behaviour on disk. A small in-memory project
 * is written by the real writer, while a separate layout builder makes the expected or damaged
 * bytes, so reader and writer are also tested apart from each other. Folders, their series and the
 * computed series share one numbering in file order, starting at 0, and links between records are
 * such numbers; many expected values rest on counting them. Later tests take older versions,
 * damaged fields, unresolvable links, video names and saves that fail part way.
 */
#include "files/ProjectFile.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "data/DataNode.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"

#include "support/CaseName.h"
#include "support/MakeSeries.h"
#include "support/ProjectLayout.h"
#include "support/TempDir.h"

#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace pl = project_layout;
using Bytes = std::vector<std::uint8_t>;

// The document's side of a project: the tree, the computed-data folder and the "Graphs" folder.
struct Project {
    // These three own what the helpers below add to them. The references the helpers return point
    // into these trees and are good only while the project lives.
    CDataNode root;
    CDataSet computed;
    CDataSet graphs;
    ProjectViewWords words;
    std::uint32_t projectWord = 0;

    CDataSet& AddFolder(const std::string& name, std::int16_t kind = kKindRunFolder) {
        auto folder = std::make_unique<CDataSet>();
        folder->m_name = name;
        folder->m_nodeKind = kind;
        // The reference is taken before the move, because the unique pointer is null afterwards
        // while the folder itself stays where it is.
        CDataSet& added = *folder;
        root.AddChild(std::move(folder));
        return added;
    }
    // Needs no project of its own, since the series goes to the folder that is passed in; computed
    // series are added to their folder directly.
    static CDataSeries& Add(CDataSet& folder, std::unique_ptr<CDataSeries> series, const std::string& name) {
        series->m_name = name;
        CDataSeries& added = *series;
        folder.AddChild(std::move(series));
        return added;
    }
    CSavedGraph& AddGraph(const std::string& name) {
        auto graph = std::make_unique<CSavedGraph>();
        graph->m_name = name;
        CSavedGraph& added = *graph;
        graphs.AddChild(std::move(graph));
        return added;
    }
    // The source points at this project's members, so it must not be kept beyond the project's
    // life.
    [[nodiscard]] ProjectSource Source() const { return {&root, &computed, &graphs, words, projectWord}; }
    // Writes to memory with the same serializer that is checked for files. A failed write is
    // recorded as a test failure, but the bytes written so far are still returned.
    [[nodiscard]] Bytes Write() const {
        CArchiveWriter out;
        EXPECT_TRUE(SerializeProject(Source(), out).ok());
        return out.Bytes();
    }
};

// Reads from memory, so no file is involved; tests that do not care about the project's folder
// leave it at the current one.
Result<ProjectContent> Read(const Bytes& bytes, const std::string& folder = ".") {
    CArchiveReader in(bytes);
    return SerializeProject(in, folder, LoggerKind::External);
}

CDateTimeValue Time(std::int64_t ticks) {
    return CDateTimeValue{kDateTimeValid, ticks};
}

// The start time a data set has until its maker sets one: 2002-06-17 17:46:00.
std::int64_t DefaultStartTicks() {
    // This is the data sets' own default and differs from the CSV import's placeholder,
    // 2002-07-18.
    CDateTimeValue value;
    DateTimeSet(value, 2002, 6, 17, 17, 46, 0);
    return value.ticks;
}

// ---------------------------------------------------------------------------------------------
// The written bytes, built field by field in the project file's record order.

TEST(ProjectFileLayout, IsWrittenFieldByField) {
    // The project is built first and the expected file by hand after it, without using the reader.
    // A mistake made alike in reader and writer, which a round trip would not show, is caught
    // here.
    Project p;
    CDataSet& run = p.AddFolder("Exp. 1");
    // The missing middle point has X 7 while its index is 1, so the expected X values 0, 1, 2
    // prove that the index was written and not the 7.
    CDataSeries& a = Project::Add(run, MakeSeries({0, 7, 2}, {1.5f, MissingValue, 2.5f}), "Distance");
    a.m_unit = "m";
    a.m_startTime = Time(0x0000000112345678);
    a.m_fileWord = 0x11;
    a.m_colour = 0x0000FF;
    a.m_nodeKind = kKindLoggedSeries;
    a.m_fileShortAfterKind = 3;
    a.m_fileShortBeforeVideo = 4;
    a.m_inputCount = 2;
    a.m_rateCode = 4;
    a.m_rangeMin = -1.0f;
    a.m_rangeMax = 5.0f;
    a.m_sensorNumber = 25;
    CDataSeries& b = Project::Add(run, MakeTimeSeries({1, 2, 3}), "Distance smoothed");
    b.SetSmoothSource(&a);
    b.m_smoothWindow = 3;
    b.m_unitPrefix = -3;
    // An empty manual column stays a data series.
    auto emptyColumn = std::make_unique<CDataSeries>();
    emptyColumn->m_nodeKind = kKindManualColumn;
    emptyColumn->m_unit = "N";
    Project::Add(run, std::move(emptyColumn), "Column");
    // A preview folder is left out along with its series and takes no item number. The numbers are
    // therefore 0 for the run, 1 to 3 for its series, 4 for the edited data and 5 for the
    // derivative.
    CDataSet& preview = p.AddFolder("Preview", kKindPreviewRunFolder);
    Project::Add(preview, MakeTimeSeries({9}), "never written");
    p.AddFolder("Edited data", 0);
    auto d = MakeTimeSeries({0.5f, 0.25f});
    d->m_name = "Derivative";
    d->m_fitText = "y = 2x";
    // The two 9.0 values have no place in the file: the expected record begins with the distance
    // 12.5 and ends with the angle 0.75 and the caption.
    d->m_annotations.push_back({1, "peak", 0.75, 12.5, 1, 9.0, 9.0});
    // Taken before the move below, because the saved graph needs the address of the series once
    // the computed folder owns it.
    CDataSeries& derivative = *d;
    p.computed.AddChild(std::move(d));
    // A dependent that is no longer in the tree is left out of the list.
    auto deleted = MakeTimeSeries({1});
    ASSERT_TRUE(a.AddDependent(b));
    // This series belongs to no folder and so has no item number to write. The expected list holds
    // the number 2 alone, without a gap or a none entry.
    ASSERT_TRUE(a.AddDependent(*deleted));
    CSavedGraph& graph = p.AddGraph("Graph 1");
    graph.m_plotCount = 1;
    CPlotLineInfo& line = graph.m_plotLines[0];
    line.m_pDataSet = &derivative;
    line.m_autoscale = 1;
    line.m_decimals = 3;
    line.m_selectedMark = 1;
    line.m_numberFormat = "%.3f";
    line.m_yMax = 10.0f;
    line.m_yMin = -2.0f;
    line.m_value = std::int32_t{0};
    line.m_colour = 0xFF00;
    line.m_lineWord1 = 1;
    line.m_visible = 1;
    line.m_lineWidth = 1;
    line.m_markers = 1;
    line.m_caption = "Derivative";
    line.m_wordCount = 2; // the word list is not kept
    graph.m_xLine.m_caption = "Time";
    // The first word is not written as it stands: 5 is expected as 2 in the file, while the other
    // three are written unchanged. The round trip below shows that a 2 stays a 2.
    p.words = {5, 0, 3, 0};
    p.projectWord = 0x12345678;

    pl::File f;
    f.tree.push_back(pl::Folder("Exp. 1"));
    pl::Series sa;
    sa.name = "Distance";
    sa.unit = "m";
    sa.ticks = 0x0000000112345678;
    sa.fileWord = 0x11;
    sa.colour = 0x0000FF;
    // The kinds are stored as numbers: 1 for a logged series, 2 for a manual column, and 0 for the
    // series that were given no kind.
    sa.kind = 1;
    sa.fileShortAfterKind = 3;
    sa.fileShortBeforeVideo = 4;
    sa.inputs = 2;
    sa.rate = 4;
    sa.rangeMin = -1.0;
    sa.rangeMax = 5.0;
    sa.sensor = 25;
    sa.dependents = {2};
    sa.x = {0, 1, 2}; // the missing point's index stands in for its X
    sa.y = {1.5, MissingValue, 2.5};
    f.tree.push_back(pl::SeriesEntry(sa));
    pl::Series sb;
    sb.name = "Distance smoothed";
    sb.unitPrefix = -3;
    sb.ticks = DefaultStartTicks();
    sb.kind = 0;
    sb.smoothWindow = 3;
    // Item 1, the series "Distance", from which this one was smoothed. The link appears on both
    // sides, here and in the dependents of item 1.
    sb.unsmoothed = 1;
    sb.inputs = 0;
    sb.rate = 0;
    sb.x = {0, 1, 2};
    sb.y = {1, 2, 3};
    f.tree.push_back(pl::SeriesEntry(sb));
    pl::Series sc;
    sc.name = "Column";
    sc.unit = "N";
    sc.ticks = DefaultStartTicks();
    sc.kind = 2;
    sc.inputs = 0;
    sc.rate = 0;
    f.tree.push_back(pl::SeriesEntry(sc));
    f.tree.push_back(pl::Folder("Edited data"));
    // Computed series are kept apart from the tree, but their numbering goes on from its last
    // item.
    pl::Series sd;
    sd.name = "Derivative";
    sd.ticks = DefaultStartTicks();
    sd.kind = 0;
    sd.inputs = 0;
    sd.rate = 0;
    sd.x = {0, 1};
    sd.y = {0.5, 0.25};
    sd.fit = "y = 2x";
    sd.annotations = {{12.5, 1, 1, 0.75, "peak"}};
    f.computed.push_back(sd);
    pl::Graph g;
    g.name = "Graph 1";
    pl::PlotLine pd;
    pd.autoscale = 1;
    // The graph refers to the derivative by its item number: five records precede it, numbered 0
    // to 4.
    pd.dataSet = 5;
    pd.decimals = 3;
    pd.selectedMark = 1;
    pd.numberFormat = "%.3f";
    pd.yMax = 10.0;
    pd.yMin = -2.0;
    // Records which type the line's value has, and 3 goes with the 32-bit integer set above.
    pd.variantType = 3;
    pd.colour = 0xFF00;
    pd.lineWord1 = 1;
    pd.visible = 1;
    pd.lineWidth = 1;
    pd.markers = 1;
    pd.caption = "Derivative";
    g.plots.push_back(pd);
    pl::PlotLine px;
    px.caption = "Time";
    // A saved graph's X-axis line starts visible with line word 1 and the line width set.
    px.visible = 1;
    px.lineWord1 = 1;
    px.lineWidth = 1;
    g.xLine = px;
    f.graphs.push_back(g);
    f.viewWords[0] = 2;
    f.viewWords[1] = 0;
    f.viewWords[2] = 3;
    f.viewWords[3] = 0;
    f.projectWord = 0x12345678;

    // The byte vectors are compared whole, so an extra or missing field anywhere fails the test.
    EXPECT_EQ(p.Write(), pl::Bytes(f));
}

// ---------------------------------------------------------------------------------------------
// Round trip

void ExpectSameSeries(const CDataSet& a, const CDataSet& b) {
    // The comparison runs for many series, and the name tells which one a failure belongs to.
    SCOPED_TRACE(a.m_name);
    EXPECT_EQ(b.m_name, a.m_name);
    EXPECT_EQ(b.m_unit, a.m_unit);
    EXPECT_EQ(b.m_unitPrefix, a.m_unitPrefix);
    EXPECT_EQ(b.m_startTime.status, a.m_startTime.status);
    EXPECT_EQ(b.m_startTime.ticks, a.m_startTime.ticks);
    EXPECT_EQ(b.m_fileWord, a.m_fileWord);
    EXPECT_EQ(b.m_colour, a.m_colour);
    EXPECT_EQ(b.m_nodeKind, a.m_nodeKind);
    EXPECT_EQ(b.m_fileShortAfterKind, a.m_fileShortAfterKind);
    EXPECT_EQ(b.m_fileShortBeforeVideo, a.m_fileShortBeforeVideo);
    EXPECT_EQ(b.m_smoothWindow, a.m_smoothWindow);
    EXPECT_EQ(b.m_inputCount, a.m_inputCount);
    EXPECT_EQ(b.m_rateCode, a.m_rateCode);
    EXPECT_EQ(b.m_modelValue, a.m_modelValue);
    EXPECT_EQ(b.m_rangeMin, a.m_rangeMin);
    EXPECT_EQ(b.m_rangeMax, a.m_rangeMax);
    EXPECT_EQ(b.m_sensorNumber, a.m_sensorNumber);
    // Values are compared exactly. This works for missing points too, as MissingValue equals
    // itself, which a NaN would not. Their X survives because MakeTimeSeries numbers X from 0, so
    // putting the index in its place changes nothing.
    EXPECT_EQ(std::vector<float>(b.XValues().begin(), b.XValues().end()),
              std::vector<float>(a.XValues().begin(), a.XValues().end()));
    EXPECT_EQ(std::vector<float>(b.YValues().begin(), b.YValues().end()),
              std::vector<float>(a.YValues().begin(), a.YValues().end()));
    EXPECT_EQ(b.m_fitText, a.m_fitText);
    // Stops here when the sizes differ, since the loop uses the first list's size to index the
    // second.
    ASSERT_EQ(b.m_annotations.size(), a.m_annotations.size());
    for (std::size_t i = 0; i < a.m_annotations.size(); ++i) {
        const GraphAnnotation& x = a.m_annotations[i];
        const GraphAnnotation& y = b.m_annotations[i];
        EXPECT_EQ(y.sample, x.sample);
        EXPECT_EQ(y.caption, x.caption);
        EXPECT_EQ(y.angle, x.angle);
        EXPECT_EQ(y.distance, x.distance);
        EXPECT_EQ(y.side, x.side);
    }
    // Shown state and tag are not compared with the original: a series that has just been read has
    // fixed starting values for them.
    EXPECT_EQ(b.m_bShown, 0);
    EXPECT_EQ(b.m_tag, -1);
}

void ExpectSameLine(const CPlotLineInfo& a, const CPlotLineInfo& b,
                    const std::map<const CDataSet*, CDataSet*>& map) {
    // Reading creates new objects, so the pointers cannot be equal. The map leads from each
    // original to its counterpart, and at() throws if a series was never entered, so the map has
    // to be filled before any line is compared.
    EXPECT_EQ(b.m_pDataSet, a.m_pDataSet == nullptr ? nullptr : map.at(a.m_pDataSet));
    EXPECT_EQ(b.m_autoscale, a.m_autoscale);
    EXPECT_EQ(b.m_decimals, a.m_decimals);
    EXPECT_EQ(b.m_selectedMark, a.m_selectedMark);
    EXPECT_EQ(b.m_numberFormat, a.m_numberFormat);
    EXPECT_EQ(b.m_logScale, a.m_logScale);
    EXPECT_EQ(b.m_yMax, a.m_yMax);
    EXPECT_EQ(b.m_yMin, a.m_yMin);
    EXPECT_EQ(b.m_value, a.m_value);
    EXPECT_EQ(b.m_colour, a.m_colour);
    EXPECT_EQ(b.m_lineWord1, a.m_lineWord1);
    EXPECT_EQ(b.m_visible, a.m_visible);
    EXPECT_EQ(b.m_lineWidth, a.m_lineWidth);
    EXPECT_EQ(b.m_lineWord3, a.m_lineWord3);
    EXPECT_EQ(b.m_lineWord4, a.m_lineWord4);
    EXPECT_EQ(b.m_markers, a.m_markers);
    EXPECT_EQ(b.m_caption, a.m_caption);
    EXPECT_EQ(b.m_displayPrefix, a.m_displayPrefix);
    EXPECT_EQ(b.m_scientific, a.m_scientific);
}

// Writes a project with runs, computed series, links and graphs to disk, reads it back and
// compares it field by field. Values are chosen away from the defaults so that a field that was
// skipped shows up as a difference.
TEST(ProjectFileRoundTrip, GivesBackTheWholeExperiment) {
    Project p;
    CDataSet& run1 = p.AddFolder("Exp. 1");
    CDataSeries& a =
        Project::Add(run1, MakeTimeSeries({1.0f, MissingValue, 3.0f, MissingValue}), "Temperature");
    a.m_unit = "\xC2\xB0"
               "C";
    // The tick count does not fit in 32 bits, so both halves of the 64-bit value have to survive.
    a.m_startTime = Time(132'000'000'000'000'000);
    a.m_colour = 0x00FF8000;
    a.m_nodeKind = kKindLoggedSeries;
    a.m_rateCode = 12; // every 10 minutes: the X axis on the mm:ss clock
    a.m_inputCount = 3;
    // A negative lower range also becomes the autoscale floor of a run series, which is checked
    // further down together with the positive one.
    a.m_rangeMin = -20.0f;
    a.m_rangeMax = 110.0f;
    a.m_sensorNumber = 7;
    a.m_fileWord = 0xDEADBEEF;
    a.m_fileShortBeforeVideo = 9;
    a.m_fileShortAfterKind = 10;
    a.m_annotations.push_back({2, "boiling", 1.25, 30.0, 1, 0.0, 0.0});
    CDataSeries& a2 = Project::Add(run1, MakeTimeSeries({4, 5, 6, 7}, -3), "Pressure");
    a2.m_unit = "Pa";
    a2.m_startTime = a.m_startTime;
    a2.m_rateCode = 12;
    a2.m_inputCount = 3;
    a2.m_rangeMin = 2.0f; // a positive range floor is not an autoscale floor
    CDataSet& run2 = p.AddFolder("Exp. 2");
    CDataSeries& f = Project::Add(run2, MakeTimeSeries({0, 10, 20}), "Position");
    f.m_startTime = Time(132'000'000'600'000'000);
    f.m_rateCode = 4;
    f.m_inputCount = 1;
    CDataSet& edited = p.AddFolder("Edited data", 0);
    edited.m_bProtected = 1;
    Project::Add(edited, std::make_unique<CDataSeries>(), "Column 1").m_nodeKind = kKindManualColumn;

    auto d = MakeTimeSeries({2, MissingValue, 2});
    d->m_name = "Derivative of Temperature";
    d->m_fitText = "y = 2.00x + 1.00";
    d->m_rangeMin = -5.0f;
    d->m_rangeMax = 5.0f;
    d->m_rateCode = 5;
    d->m_annotations.push_back({0, "slope", 0.5, 20.0, 0, 0.0, 0.0});
    CDataSeries& derivative = *d;
    p.computed.AddChild(std::move(d));
    auto s = MakeTimeSeries({1, 2, 3, 3});
    s->m_name = "Temperature smoothed";
    s->m_smoothWindow = 5;
    s->SetSmoothSource(&a);
    s->m_rateCode = 5;
    CDataSeries& smoothed = *s;
    p.computed.AddChild(std::move(s));
    ASSERT_TRUE(a.AddDependent(derivative));
    ASSERT_TRUE(a.AddDependent(smoothed));

    CSavedGraph& graph = p.AddGraph("Heating");
    graph.m_xyFlag = 1;
    graph.m_plotCount = 2;
    graph.m_plotLines[0].m_pDataSet = &a;
    graph.m_plotLines[0].m_caption = "Temperature";
    // The lines hold values of different types, here a 16-bit integer, then a boolean and a
    // double, so each stored type is read back as itself and not just as an equal number.
    graph.m_plotLines[0].m_value = std::int16_t{0};
    graph.m_plotLines[0].m_colour = 0x123456;
    graph.m_plotLines[0].m_yMax = 100.0f;
    graph.m_plotLines[1].m_pDataSet = &derivative;
    graph.m_plotLines[1].m_value = VariantBool{-1};
    graph.m_plotLines[1].m_numberFormat = "%.1f";
    graph.m_plotLines[1].m_scientific = 1;
    graph.m_plotLines[1].m_displayPrefix = -3;
    graph.m_xLine.m_pDataSet = &f;
    graph.m_xLine.m_value = 2.5;
    p.AddGraph("Empty graph");
    p.words = {2, 0, 3, 1};
    p.projectWord = 42;

    TempDir dir;
    ASSERT_TRUE(WriteProjectFile(dir.Path().string() + "/", "heating.wqd", p.Source()).ok());
    auto read = ReadProjectFile(dir.Path().string() + "/", "heating.wqd", LoggerKind::External);
    ASSERT_TRUE(read.ok()) << read.error();
    const ProjectContent& c = read.value();

    ASSERT_EQ(c.folders.size(), 3u);
    std::map<const CDataSet*, CDataSet*> map;
    // In the order in which they were added, which the file keeps.
    const CDataSet* originals[] = {&run1, &run2, &edited};
    for (std::size_t i = 0; i < 3; ++i) {
        const CDataSet& original = *originals[i];
        const CDataSet& folder = *c.folders[i];
        EXPECT_EQ(folder.m_name, original.m_name);
        ASSERT_EQ(folder.GetChildCount(), original.GetChildCount());
        for (std::int32_t j = 0; j < original.GetChildCount(); ++j) {
            const auto* from = static_cast<const CDataSet*>(original.GetChild(j));
            auto* to = static_cast<CDataSet*>(folder.GetChild(j));
            ExpectSameSeries(*from, *to);
            EXPECT_EQ(to->GetParent(), &folder);
            // The prefix for display is not taken from the original's own display setting; it
            // starts out equal to the unit prefix.
            EXPECT_EQ(to->m_displayPrefix, from->m_unitPrefix);
            // Enters each pair as it is checked, for the link and graph checks that follow.
            map[from] = to;
        }
    }
    ASSERT_EQ(c.computed.size(), 2u);
    ExpectSameSeries(derivative, *c.computed[0]);
    ExpectSameSeries(smoothed, *c.computed[1]);
    // The computed series are in no folder, so the loop above did not enter them.
    map[&derivative] = c.computed[0].get();
    map[&smoothed] = c.computed[1].get();
    // The range of a computed series also becomes its Y limits after reading.
    EXPECT_EQ(c.computed[0]->m_yMin, -5.0f);
    EXPECT_EQ(c.computed[0]->m_yMax, 5.0f);

    // Links.
    const CDataSet& readA = *map.at(&a);
    // The order of the dependents is kept, and the count is asserted before they are indexed.
    ASSERT_EQ(readA.GetDependentCount(), 2);
    EXPECT_EQ(readA.GetDependents()[0], map.at(&derivative));
    EXPECT_EQ(readA.GetDependents()[1], map.at(&smoothed));
    // Only the list of dependents was set up for the derivative; the link back to its source comes
    // with it.
    EXPECT_EQ(map.at(&derivative)->GetSource(), &readA);
    EXPECT_EQ(map.at(&smoothed)->IsDerived(), 1);
    EXPECT_EQ(map.at(&smoothed)->GetSmoothSource(), &readA);

    // What only the run series keep: the autoscale floor, and the folder's time base.
    EXPECT_EQ(readA.m_autoscaleFloor, -20.0f);
    EXPECT_EQ(map.at(&a2)->m_autoscaleFloor, 0.0f);
    // The original folder was never given a time base. These values come from its series, which
    // agree on start time, rate 12 and 3 inputs.
    EXPECT_EQ(c.folders[0]->m_startTime.ticks, a.m_startTime.ticks);
    EXPECT_EQ(c.folders[0]->m_rateCode, 12);
    EXPECT_EQ(c.folders[0]->m_inputCount, 3);

    ASSERT_EQ(c.graphs.size(), 2u);
    const CSavedGraph& g = *c.graphs[0];
    EXPECT_EQ(g.m_name, "Heating");
    EXPECT_EQ(g.m_xyFlag, 1);
    ASSERT_EQ(g.m_plotCount, 2);
    ExpectSameLine(graph.m_plotLines[0], g.m_plotLines[0], map);
    ExpectSameLine(graph.m_plotLines[1], g.m_plotLines[1], map);
    ExpectSameLine(graph.m_xLine, g.m_xLine, map);
    EXPECT_EQ(c.graphs[1]->m_name, "Empty graph");
    EXPECT_EQ(c.graphs[1]->m_plotCount, 0);

    ASSERT_TRUE(c.viewWords.has_value());
    EXPECT_EQ(*c.viewWords, p.words);
    EXPECT_EQ(c.projectWord, 42u);
    // The current run and the edited folder are the same object here, the third folder. Both are
    // plain pointers into the folders that the content owns.
    EXPECT_EQ(c.currentRun, c.folders[2].get());
    EXPECT_EQ(c.editedFolder, c.folders[2].get());
    EXPECT_EQ(c.folders[2]->m_bProtected, 1);
    EXPECT_EQ(c.manualFitFolder, nullptr);
    EXPECT_EQ(c.storedRateCode, 0); // the manual column's
    EXPECT_EQ(c.xTimeUnit, AxisTimeUnitForRate(
                               GetRateDescriptor(5, 0, LoggerKind::External).timeUnit)); // the last record's
    EXPECT_TRUE(c.annotationsExist);
    // The writer produces version 1.4 under the current magic text, so the older-magic mark stays
    // off.
    EXPECT_EQ(c.version, CArchiveVersion::Parse("1.4"));
    EXPECT_FALSE(c.olderMagic);
}

// ---------------------------------------------------------------------------------------------
// Older versions

struct VersionCase {
    // The version's flags say which fields its files carry. They steer the bytes that are built
    // and the values that are expected, so both sides of a case follow from one description.
    const char* name;
    pl::Version version;
    bool olderMagic = false;
};

class ProjectFileVersions : public testing::TestWithParam<VersionCase> {};

// The same data is described for every version, and the builder leaves out what the version does
// not carry. A reader that took a field too many or too few would lose its place, so the words at
// the end of the file, and the saved table before them, also check the fields in the middle.
TEST_P(ProjectFileVersions, ReadTheFieldsTheirVersionCarries) {
    const pl::Version& v = GetParam().version;
    pl::File f;
    f.version = v;
    f.tree.push_back(pl::Folder("Exp. 1"));
    pl::Series s;
    s.name = "Light";
    // The model and the model value are both filled in, but a file carries one of them: the double
    // 2.0 from version 1.4 on, the number 3 before. The other is expected to stay 0.
    s.loggerModel = 3;
    s.modelValue = 2.0;
    s.x = {0, 1};
    s.y = {10, 20};
    s.fit = "y = x";
    s.annotations = {{5.0, 1, 0, 0.25, "bright"}};
    s.rate = 4;
    f.tree.push_back(pl::SeriesEntry(s));
    f.tables = 1; // a saved table is read past, its time-column word by version
    f.viewWords[1] = 0;
    f.viewWords[2] = 3;
    f.viewWords[3] = 0;
    f.projectWord = 77;

    auto read = Read(pl::Bytes(f));
    ASSERT_TRUE(read.ok()) << read.error();
    const ProjectContent& c = read.value();
    ASSERT_EQ(c.folders.size(), 1u);
    ASSERT_EQ(c.folders[0]->GetChildCount(), 1);
    const auto& series = *static_cast<const CDataSet*>(c.folders[0]->GetChild(0));
    EXPECT_EQ(series.m_name, "Light");
    EXPECT_EQ(series.GetY(1), 20.0f);
    EXPECT_EQ(series.m_fitText, v.fitText ? "y = x" : "");
    EXPECT_EQ(series.m_annotations.size(), v.annotations ? 1u : 0u);
    // Tells whether the version has annotations at all, not whether any were found.
    EXPECT_EQ(c.annotationsExist, v.annotations);
    EXPECT_EQ(series.m_loggerModel, v.modelAsDouble ? 0 : 3);
    EXPECT_EQ(series.m_modelValue, v.modelAsDouble ? 2.0 : 0.0);
    EXPECT_EQ(c.viewWords.has_value(), v.viewWords);
    if (v.viewWords) {
        EXPECT_EQ(*c.viewWords, (ProjectViewWords{2, 0, 3, 0}));
    }
    // An absent project word is an empty optional and not 0, so it can be told from a stored 0.
    EXPECT_EQ(c.projectWord.has_value(), v.projectWord);
    if (v.projectWord) {
        EXPECT_EQ(*c.projectWord, 77u);
    }
    EXPECT_EQ(c.olderMagic, GetParam().olderMagic);
}

// All versions before 1.4 store the model as a number and have no annotations; the remaining
// differences are passed in.
pl::Version Below1_4(const std::string& magic, bool fit, bool projectWord, bool tableWord) {
    pl::Version v;
    v.magic = magic;
    v.fitText = fit;
    v.modelAsDouble = false;
    v.annotations = false;
    v.projectWord = projectWord;
    v.tableTimeWord = tableWord;
    return v;
}

// A magic text without a version number is the oldest form. It has none of the optional fields and
// lacks the view words too.
pl::Version Unversioned() {
    pl::Version v = Below1_4("ZimenFile", false, false, false);
    v.viewWords = false;
    return v;
}

// Fit text begins with 1.1, the project word with 1.11 and the table's time word with 1.3. Since
// 1.2 also has the project word, versions must compare as decimals, with 1.11 between 1.1 and 1.2;
// comparing the parts as whole numbers would put 11 after 2. The older magic text changes the mark
// alone and carries the same fields as 1.3.
INSTANTIATE_TEST_SUITE_P(
    Gates, ProjectFileVersions,
    testing::Values(VersionCase{"v1_0", Below1_4("ZimenFile v.1.0", false, false, false)},
                    VersionCase{"v1_1", Below1_4("ZimenFile v.1.1", true, false, false)},
                    VersionCase{"v1_11", Below1_4("ZimenFile v.1.11", true, true, false)},
                    VersionCase{"v1_2", Below1_4("ZimenFile v.1.2", true, true, false)},
                    VersionCase{"v1_3", Below1_4("ZimenFile v.1.3", true, true, true)},
                    VersionCase{"v1_4", pl::Version{}},
                    VersionCase{"older_magic_v1_3", Below1_4("KTPRJFile v.1.3", true, true, true), true},
                    VersionCase{"no_version", Unversioned()}),
    CaseName());

// ---------------------------------------------------------------------------------------------
// Damaged and hostile files

// A valid file that has every kind of record.
pl::File FullFile() {
    // The items are the folder 0, series A 1 and the computed series B 2. A names B as its
    // dependent and B names A as its unsmoothed series, so both kinds of link resolve before any
    // damage is done.
    pl::File f;
    f.tree.push_back(pl::Folder("Exp. 1"));
    pl::Series a;
    a.name = "A";
    a.x = {0, 1, 2};
    a.y = {1, 2, 3};
    a.dependents = {2};
    a.annotations = {{1.0, 0, 0, 0.0, "a"}};
    f.tree.push_back(pl::SeriesEntry(a));
    pl::Series b = a;
    b.name = "B";
    // B starts as a copy of A, so the list has to be cleared; otherwise B would name itself.
    b.dependents = {};
    b.unsmoothed = 1;
    f.computed.push_back(b);
    pl::Graph g;
    g.name = "G";
    pl::PlotLine line;
    line.dataSet = 1;
    line.variantType = 2;
    line.words = {1, 2};
    g.plots.push_back(line);
    f.graphs.push_back(g);
    f.tables = 1;
    return f;
}

// Changes the described file before its bytes are made, so the result is well formed apart from
// the one altered value. Cases count as unreadable unless marked otherwise.
struct DamageCase {
    const char* name;
    std::function<void(pl::File&)> change;
    bool readable = false;
};

class ProjectFileDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(ProjectFileDamage, FailsTheReadOrReadsWithinTheLimits) {
    pl::File f = FullFile();
    GetParam().change(f);
    auto read = Read(pl::Bytes(f));
    // Checks both directions: a value just over a limit has to fail and a value at the limit has
    // to be read.
    EXPECT_EQ(read.ok(), GetParam().readable) << read.error();
    if (!read.ok()) {
        // A failed read must also give a reason.
        EXPECT_FALSE(read.error().empty());
    }
}

// Most limits come as a pair, eight against nine dependents or plots, and 9999 against 10000
// items. A series with no folder before it fails, because it would have nowhere to go, and so does
// a variant type the reader does not know.
INSTANTIATE_TEST_SUITE_P(
    Limits, ProjectFileDamage,
    testing::Values(
        DamageCase{"foreign_magic", [](pl::File& f) { f.version.magic = "Settings v.1.13"; }},
        DamageCase{"unknown_variant_type", [](pl::File& f) { f.graphs[0].plots[0].variantType = 8; }},
        DamageCase{"series_before_any_folder", [](pl::File& f) { f.tree.erase(f.tree.begin()); }},
        DamageCase{"nine_dependents", [](pl::File& f) { f.tree[1].series.dependents.assign(9, 2); }},
        DamageCase{"eight_dependents", [](pl::File& f) { f.tree[1].series.dependents.assign(8, 2); }, true},
        DamageCase{"nine_plots", [](pl::File& f) { f.graphs[0].plots.assign(9, f.graphs[0].plots[0]); }},
        DamageCase{"eight_plots", [](pl::File& f) { f.graphs[0].plots.assign(8, f.graphs[0].plots[0]); },
                   true},
        // Item numbers run up to 9998, since 9999 means none.
        DamageCase{"10000_items",
                   [](pl::File& f) {
                       // The tree becomes 9998 entries, folder included, and the computed series
                       // makes 9999, the most that can be numbered. The entry added next is the
                       // one too many.
                       f.tree.resize(9999 - 1, f.tree[1]); // with the folder and the computed series
                       f.tree.push_back(f.tree[1]);
                   }},
        DamageCase{"9999_items", [](pl::File& f) { f.tree.resize(9999 - 1, f.tree[1]); }, true},
        // A long lesson: more than 200 items and 400 saved graphs read as well.
        DamageCase{"201_items",
                   [](pl::File& f) {
                       // 199 tree entries, one more added below and the computed series make 201
                       // items.
                       f.tree.resize(200 - 1, f.tree[1]);
                       f.tree.push_back(f.tree[1]);
                   },
                   true},
        DamageCase{"401_saved_graphs", [](pl::File& f) { f.graphs.assign(401, f.graphs[0]); }, true}),
    CaseName());

// Damage at the byte level: each changes one field of FullFile's bytes.
struct ByteDamageCase {
    // Used for damage the layout builder cannot describe, such as a count that disagrees with the
    // data after it.
    const char* name;
    std::function<void(Bytes&)> change;
};

class ProjectFileByteDamage : public testing::TestWithParam<ByteDamageCase> {};

TEST_P(ProjectFileByteDamage, FailsTheRead) {
    // The bytes are made fresh for each case, so no change carries over to another.
    Bytes bytes = pl::Bytes(FullFile());
    GetParam().change(bytes);
    EXPECT_FALSE(Read(bytes).ok());
}

// The offset of the first occurrence of a sequence.
std::size_t Find(const Bytes& bytes, const Bytes& what) {
    // The sequence has to be present: without a match the result is the size of the bytes, which
    // is no valid position for the edits below.
    return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), what.begin(), what.end()) -
                                    bytes.begin());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ProjectFileByteDamage,
    testing::Values(
        // The X count of the first series (3, after the one dependent 2) made huge with the escape.
        ByteDamageCase{"huge_value_count",
                       [](Bytes& b) {
                           // The pattern is the 16-bit dependent count 1, the dependent 2 and the
                           // X count 3. Finding it this way avoids a fixed offset that would move
                           // with any change to FullFile.
                           const std::size_t at = Find(b, {1, 0, 2, 0, 3, 0});
                           // Removes the two bytes of the count at offset 4 and puts 0xFFFF there,
                           // followed by the 32-bit count 0x7FFFFFFF, over two billion values. The
                           // read must fail on this without first making room for them.
                           b.erase(b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                   b.begin() + static_cast<std::ptrdiff_t>(at) + 6);
                           b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
                       }},
        // The annotation count of the first series (1, then the distance 1.0).
        ByteDamageCase{"huge_annotation_count",
                       [](Bytes& b) {
                           // A 32-bit 1, low byte first, and then the eight bytes of the double
                           // 1.0.
                           const std::size_t at = Find(b, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
                           // Makes the count 0xFFFFFFFF, which is -1 if taken as signed, so
                           // neither reading of it may pass.
                           b[at] = b[at + 1] = b[at + 2] = b[at + 3] = 0xFF;
                       }},
        // The folder's name given a length far past the end.
        ByteDamageCase{"huge_text_length",
                       [](Bytes& b) {
                           // Three marker bytes, the length 6 and the first letter of "Exp. 1".
                           const std::size_t at = Find(b, {0xFF, 0xFE, 0xFF, 6, 'E'});
                           // A length byte of 0xFF says that a 16-bit length follows, and 0xFFFF
                           // there says that a 32-bit one follows. The inserted bytes therefore
                           // give the name a length of 0x7FFFFFFF characters.
                           b[at + 3] = 0xFF;
                           b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
                       }}),
    CaseName());

// Cuts the file after every possible number of bytes, from none up to all but the last. The whole
// file is read first, which shows that each failure comes from the cut. As even the last byte is
// needed, the reader must go right to the end.
TEST(ProjectFileDamage, EveryCutOffFileFails) {
    const Bytes bytes = pl::Bytes(FullFile());
    ASSERT_TRUE(Read(bytes).ok());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(Read(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))).ok())
            << "cut at " << size;
    }
}

// ---------------------------------------------------------------------------------------------
// Links that cannot be resolved

struct LinkCase {
    // The stored links use item numbers, where the folder is 0 and the series are 1 to 3. The
    // expected links use positions in the folder, so item 2 is position 1.
    const char* name;
    std::vector<std::vector<std::uint16_t>> dependents; // of the series 1, 2, 3 of one folder
    std::vector<std::uint16_t> unsmoothed;              // of the same
    std::vector<std::vector<int>> expectedDependents;   // as series positions 0, 1, 2
    std::vector<int> expectedSmoothSource;              // position or -1
};

class ProjectFileLinks : public testing::TestWithParam<LinkCase> {};

// A link that cannot be resolved does not fail the read: the file opens and the link is left out.
TEST_P(ProjectFileLinks, AreTakenOnlyWhenTheyNameEarlierOrLaterSeries) {
    const LinkCase& param = GetParam();
    pl::File f;
    f.tree.push_back(pl::Folder("Exp. 1"));
    for (std::size_t i = 0; i < 3; ++i) {
        pl::Series s;
        s.name = "S" + std::to_string(i);
        s.dependents = param.dependents[i];
        s.unsmoothed = param.unsmoothed[i];
        f.tree.push_back(pl::SeriesEntry(s));
    }
    auto read = Read(pl::Bytes(f));
    ASSERT_TRUE(read.ok()) << read.error();
    const CDataSet& folder = *read.value().folders[0];
    auto at = [&](int i) { return static_cast<const CDataSet*>(folder.GetChild(i)); };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::vector<const CDataSet*> expected;
        for (const int d : param.expectedDependents[i]) {
            expected.push_back(at(d));
        }
        const auto dependents = at(i)->GetDependents();
        EXPECT_EQ(std::vector<const CDataSet*>(dependents.begin(), dependents.end()), expected);
        // Each accepted dependent must also point back to the series that named it.
        for (const CDataSet* d : expected) {
            EXPECT_EQ(d->GetSource(), at(i));
        }
        const int source = param.expectedSmoothSource[i];
        EXPECT_EQ(at(i)->GetSmoothSource(), source < 0 ? nullptr : at(source));
    }
}

constexpr std::uint16_t kNo = pl::kNone;

// One bad entry drops the list, so {2, 4} loses the valid 2 as well, as the items end at 3. An
// unsmoothed series has to come earlier in the file than the series that names it, while a
// dependent comes later in the plain case. In the loop 1 to 2 to 3 to 1 the first two links are
// kept and the third, which would close the circle, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Resolution, ProjectFileLinks,
    testing::Values(
        LinkCase{"dependents_in_order", {{2, 3}, {}, {}}, {kNo, 1, 1}, {{1, 2}, {}, {}}, {-1, 0, 0}},
        LinkCase{"a_none_entry_drops_the_whole_list",
                 {{2, kNo}, {}, {}},
                 {kNo, kNo, kNo},
                 {{}, {}, {}},
                 {-1, -1, -1}},
        LinkCase{"an_entry_past_the_items_drops_the_list",
                 {{2, 4}, {}, {}},
                 {kNo, kNo, kNo},
                 {{}, {}, {}},
                 {-1, -1, -1}},
        LinkCase{"a_folder_is_no_dependent", {{0}, {}, {}}, {kNo, kNo, kNo}, {{}, {}, {}}, {-1, -1, -1}},
        LinkCase{"a_later_unsmoothed_series_is_none", {{}, {}, {}}, {2, 3, kNo}, {{}, {}, {}}, {-1, -1, -1}},
        LinkCase{"a_folder_is_no_unsmoothed_series", {{}, {}, {}}, {kNo, 0, kNo}, {{}, {}, {}}, {-1, -1, -1}},
        LinkCase{"a_loop_of_links_is_cut", {{2}, {3}, {1}}, {kNo, kNo, kNo}, {{1}, {2}, {}}, {-1, -1, -1}},
        LinkCase{
            "a_series_is_not_its_own_dependent", {{1}, {}, {}}, {kNo, kNo, kNo}, {{}, {}, {}}, {-1, -1, -1}}),
    CaseName());

// ---------------------------------------------------------------------------------------------
// Files and folders

struct VideoCase {
    // What the file stores may be a whole path; what is kept is a bare name or nothing.
    const char* name;
    const char* stored;
    const char* kept; // the series' video name after reading; empty for none
};

class ProjectFileVideo : public testing::TestWithParam<VideoCase> {};

TEST_P(ProjectFileVideo, IsOnlyANameInTheProjectsFolder) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "project";
    std::filesystem::create_directory(folder);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the project is read. The one above the folder exists as well, so its rejection cannot
    // come from a missing file.
    std::ofstream(folder / "clip.mp4") << "video";
    std::ofstream(dir.Path() / "elsewhere.mp4") << "video";
    // A folder with a video's name shows that existing is not enough: it has to be a file.
    std::filesystem::create_directory(folder / "sub.mp4");

    pl::File f;
    f.tree.push_back(pl::Folder("Exp. 1"));
    pl::Series s;
    s.video = GetParam().stored;
    f.tree.push_back(pl::SeriesEntry(s));
    const Bytes bytes = pl::Bytes(f);
    std::ofstream((folder / "p.wqd").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    // The folder comes from the path, whatever separators the caller split it with.
    auto read = ReadProjectFile("", (folder / "p.wqd").string(), LoggerKind::External);
    ASSERT_TRUE(read.ok()) << read.error();
    const auto& series = *static_cast<const CDataSet*>(read.value().folders[0]->GetChild(0));
    EXPECT_EQ(series.m_videoFile, GetParam().kept);
    const std::string kept = GetParam().kept;
    // The series keeps the bare name, whereas the content gives the full path, built from the
    // project's folder and not from the stored path.
    EXPECT_EQ(read.value().videoFile, kept.empty() ? "" : (folder / kept).string());
}

// Everything up to the last slash or backslash is dropped and the rest is looked up in the
// project's folder. So "sub/clip.mp4" finds clip.mp4 beside the project though no folder sub
// exists, and "../elsewhere.mp4" is reduced to a name that is not there and gives nothing. The
// read itself succeeds in every case.
INSTANTIATE_TEST_SUITE_P(Names, ProjectFileVideo,
                         testing::Values(VideoCase{"a_file_in_the_folder", "clip.mp4", "clip.mp4"},
                                         VideoCase{"a_windows_path_to_it", "C:\\My Documents\\clip.mp4",
                                                   "clip.mp4"},
                                         VideoCase{"a_path_to_it", "sub/clip.mp4", "clip.mp4"},
                                         VideoCase{"a_file_above_the_folder", "../elsewhere.mp4", ""},
                                         VideoCase{"an_absolute_path_outside", "/tmp/elsewhere.mp4", ""},
                                         VideoCase{"the_parent_folder", "..", ""},
                                         VideoCase{"a_folder_in_the_folder", "sub.mp4", ""},
                                         VideoCase{"no_such_file", "missing.mp4", ""}),
                         CaseName());

TEST(ProjectFileFiles, ThatCannotBeReadFailTheOpen) {
    TempDir dir;
    // Opening the stream creates the file, and nothing is written, so it has no bytes.
    std::ofstream(dir.File("empty.wqd"));
    std::filesystem::create_directory(dir.Path() / "folder.wqd");
    const std::string folder = dir.Path().string() + "/";
    // A folder can be opened on some systems like a file, so it is tested apart from a missing
    // name.
    for (const char* name : {"missing.wqd", "empty.wqd", "folder.wqd"}) {
        EXPECT_FALSE(ReadProjectFile(folder, name, LoggerKind::External).ok()) << name;
    }
}

TEST(ProjectFileFiles, AFailedSaveLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    Project small;
    Project::Add(small.AddFolder("Exp. 1"), MakeTimeSeries({1, 2}), "A");
    ASSERT_TRUE(WriteProjectFile(folder, "p.wqd", small.Source()).ok());
    const auto before = ReadFileBytes(folder + "p.wqd");

    Project tooMany; // 1 folder and 9999 series: one item more than a file numbers
    CDataSet& run = tooMany.AddFolder("Exp. 1");
    // The folder is item 0, so these would need the numbers 1 to 9999, and 9999 is the one that
    // means none.
    for (int i = 0; i < 9999; ++i) {
        Project::Add(run, MakeTimeSeries({1}), "S");
    }
    EXPECT_FALSE(WriteProjectFile(folder, "p.wqd", tooMany.Source()).ok());
    // A project without any folder is refused too, so an empty document cannot replace a saved
    // one.
    Project none;
    EXPECT_FALSE(WriteProjectFile(folder, "p.wqd", none.Source()).ok());
    EXPECT_EQ(ReadFileBytes(folder + "p.wqd").value(), before.value());

    EXPECT_FALSE(WriteProjectFile(folder + "no such folder/", "p.wqd", small.Source()).ok());
}

// A file-size limit makes the write fail at a chosen byte, as a full disk does.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so while an object of this class lives, every file
    // the process writes is subject to it. Keep its scope to the single save under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write return an error instead, which is what the save has to handle. It is set
        // before the limit so that there is no moment when the limit alone is active.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers the soft limit alone. The hard limit is kept from the saved values, because an
        // ordinary process may raise the soft limit again up to the hard one but could not undo a
        // lowered hard one.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // The old handler returns last, after the limit is lifted, in the reverse order of the
        // constructor.
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit a second time, at a moment of its own.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST(ProjectFileFiles, ASaveThatFailsAtAnyByteLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    Project old;
    Project::Add(old.AddFolder("Exp. 1"), MakeTimeSeries({1, 2}), "old");
    ASSERT_TRUE(WriteProjectFile(folder, "p.wqd", old.Source()).ok());
    const auto before = ReadFileBytes(folder + "p.wqd").value();

    // Large enough to go to the file in several pieces.
    Project big;
    CDataSet& run = big.AddFolder("Exp. 1");
    for (int s = 0; s < 3; ++s) {
        Project::Add(run, MakeTimeSeries(std::vector<float>(100'000, 1.5f)), "S" + std::to_string(s));
    }
    // Found by writing to memory, so that the cuts below can be placed relative to the true size.
    // Each cut has to be smaller than it, or the save would succeed.
    const std::size_t size = big.Write().size();
    // The cuts cover no byte at all, a point inside the first records, both sides of one mebibyte,
    // the middle, and the last byte missing.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{17}, std::size_t{1} << 20,
                                  (std::size_t{1} << 20) + 1, size / 2, size - 1}) {
        SCOPED_TRACE(cut);
        Status status;
        {
            // The inner block ends the limit before the checks, which could otherwise be disturbed
            // by it. The status is declared outside so that it outlives the block.
            const FileSizeLimit limit(cut);
            status = WriteProjectFile(folder, "p.wqd", big.Source());
        }
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(ReadFileBytes(folder + "p.wqd").value(), before);
        // One entry in the folder means that the failed save left no partial or temporary file
        // beside the old one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
    // Without the limit the same save succeeds, which shows that the limit was the cause of the
    // failures and that they did not block a later save.
    ASSERT_TRUE(WriteProjectFile(folder, "p.wqd", big.Source()).ok());
    EXPECT_EQ(*ReadFileBytes(folder + "p.wqd").value(), big.Write());
}

} // namespace
