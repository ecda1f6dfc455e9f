/*
 * Turns a project's tree, computed series and saved graphs into one byte stream, in two passes.
 * Collect walks the source first and gives folders and series numbers in the order of writing;
 * Write then puts out counts, records and view words, with IndexOf turning pointers between nodes
 * into those numbers. The numbers must be complete before the first record, because a series can
 * name one that comes later. With a sink, WriteDoubles lets Flush hand on full pieces along the
 * way, and Write sends the rest at the end.
 */
#include "files/ProjectFileWriter.h"

#include "archive/ArchiveWriter.h"
#include "data/DataNode.h"
#include "data/SavedGraph.h"
#include "files/ProjectFileLayout.h"
#include "format/MissingValue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <variant>

using namespace project_file;

namespace {

// The data set that a tree or computed entry writes as a data-series record, or null for a folder
// entry. A data series is one also while it has no values, so an empty column is not turned into
// a folder that would swallow the series after it.
const CDataSet* AsSeriesEntry(const CDataNode* node) {
    const auto* set = dynamic_cast<const CDataSet*>(node);
    // A set of another kind counts as a series once it has a Y array; one with neither, like a
    // node that is no data set, becomes a folder entry.
    if (set == nullptr || (set->GetType() != kNodeDataSeries && !set->HasYArray())) {
        return nullptr;
    }
    return set;
}

} // namespace

// Source, archive and sink are kept by reference or pointer, so they must outlive the writer.
CProjectFileWriter::CProjectFileWriter(const ProjectSource& source, CArchiveWriter& out,
                                       const AtomicFileSink* sink)
    : m_source(source), m_out(out), m_sink(sink) {}

// Collect runs before the first byte goes out, so a project over the limits fails with the archive
// untouched. A failed sink does not show in the returned status.
Status CProjectFileWriter::Write() {
    if (Status collected = Collect(); !collected.ok()) {
        return collected;
    }
    // Without a sink the room comes from Collect's estimate of the whole file. With one it is a
    // piece and a quarter, 1,310,720 bytes, since the archive can run past a full piece before
    // Flush empties it.
    m_out.Reserve(m_sink != nullptr ? kPieceBytes + kPieceBytes / 4 : m_bulkBytes);
    m_out.WriteText(kMagic);
    m_out.WriteU16(static_cast<std::uint16_t>(m_tree.size()));
    // The leading word tells which record follows: 0 for a series, 1 for a folder, of which only
    // the name is kept. The series after a folder entry belong to it, so the order of the entries
    // carries the tree's shape.
    for (const TreeEntry& entry : m_tree) {
        if (entry.series != nullptr) {
            m_out.WriteU32(0);
            WriteSeries(*entry.series);
        } else {
            m_out.WriteU32(1);
            m_out.WriteText(entry.node->m_name);
        }
    }
    m_out.WriteU16(static_cast<std::uint16_t>(m_computed.size()));
    for (const CDataSet* series : m_computed) {
        WriteSeries(*series);
    }
    m_out.WriteU16(static_cast<std::uint16_t>(m_graphs.size()));
    for (const CSavedGraph* graph : m_graphs) {
        WriteSavedGraph(*graph);
    }
    m_out.WriteU16(0); // saved tables are not kept
    const ProjectViewWords& words = m_source.viewWords;
    m_out.WriteI32(2);
    m_out.WriteI32(words.graphPaneState);
    m_out.WriteI32(words.tablePaneState);
    m_out.WriteI32(words.splitWord);
    m_out.WriteU32(m_source.projectWord);
    Flush(true);
    return {};
}

// Needs a root; the computed and graphs folders may be null. AddItem and the push to a list go in
// step because an item's number is its place in the file: a folder with two series takes 0, 1 and
// 2, and the next folder takes 3.
Status CProjectFileWriter::Collect() {
    const CDataNode& root = *m_source.root;
    for (std::int32_t i = 0; i < root.GetChildCount(); ++i) {
        const CDataNode* folder = root.GetChild(i);
        // Skipping the folder here also leaves its children without numbers, so links to them come
        // out as kNoItem or are left out of a dependents list.
        if (folder->m_nodeKind == kKindPreviewRunFolder) {
            continue;
        }
        // The root's children are the folders, whatever they hold.
        AddItem(folder);
        m_tree.push_back({folder, nullptr});
        for (std::int32_t j = 0; j < folder->GetChildCount(); ++j) {
            const CDataNode* child = folder->GetChild(j);
            AddItem(child);
            m_tree.push_back({child, AsSeriesEntry(child)});
        }
    }
    if (m_source.computedFolder != nullptr) {
        for (std::int32_t i = 0; i < m_source.computedFolder->GetChildCount(); ++i) {
            if (const auto* series = dynamic_cast<const CDataSet*>(m_source.computedFolder->GetChild(i))) {
                AddItem(series);
                m_computed.push_back(series);
            }
        }
    }
    if (m_source.graphsFolder != nullptr) {
        for (std::int32_t i = 0; i < m_source.graphsFolder->GetChildCount(); ++i) {
            if (const auto* graph = dynamic_cast<const CSavedGraph*>(m_source.graphsFolder->GetChild(i))) {
                m_graphs.push_back(graph);
            }
        }
    }
    // AddItem cuts the numbers to 16 bits, so the limit is checked here, before a number or count
    // is written.
    if (m_index.size() > kMaxItems) {
        return Fail("The project holds " + std::to_string(m_index.size()) +
                    " folders and data series; a project file holds at most " + std::to_string(kMaxItems));
    }
    if (m_graphs.size() > kMaxSavedGraphs) {
        return Fail("The project holds " + std::to_string(m_graphs.size()) +
                    " saved graphs; a project file holds at most " + std::to_string(kMaxSavedGraphs));
    }
    return {};
}

// A node already numbered keeps its first number. The byte estimate takes 8 for each X and Y value
// and 256 for the rest of a record: 1000 points with X and Y add 16,256.
void CProjectFileWriter::AddItem(const CDataNode* node) {
    m_index.emplace(node, static_cast<std::uint16_t>(m_index.size()));
    if (const auto* set = dynamic_cast<const CDataSet*>(node)) {
        m_bulkBytes += 8 * (static_cast<std::size_t>(set->GetXCount()) + set->GetYCount()) + 256;
    }
}

// Null and nodes that Collect did not number both give kNoItem.
std::uint16_t CProjectFileWriter::IndexOf(const CDataNode* node) const {
    const auto found = m_index.find(node);
    return found == m_index.end() ? kNoItem : found->second;
}

// Writes the count, then the values as little-endian doubles in blocks of 1024: 2500 values go out
// as 1024, 1024 and 452. A count of zero writes only the count.
template <class ValueAt>
void CProjectFileWriter::WriteDoubles(std::size_t count, ValueAt valueAt) {
    m_out.WriteCount(count);
    constexpr std::size_t kBlock = 1024;
    std::array<double, kBlock> values;
    std::array<std::uint8_t, kBlock * sizeof(double)> bytes;
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t n = std::min(kBlock, count - start);
        for (std::size_t k = 0; k < n; ++k) {
            values[k] = valueAt(start + k);
        }
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes.data(), values.data(), n * sizeof(double));
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                const auto bits = std::bit_cast<std::uint64_t>(values[k]);
                for (std::size_t b = 0; b < sizeof(double); ++b) {
                    bytes[k * sizeof(double) + b] = static_cast<std::uint8_t>(bits >> (8 * b));
                }
            }
        }
        m_out.WriteBytes(std::span<const std::uint8_t>(bytes.data(), n * sizeof(double)));
        // Flushing after each block of at most 8192 bytes keeps a long series from piling up in
        // the archive.
        Flush(false);
    }
}

void CProjectFileWriter::Flush(bool last) {
    if (m_sink == nullptr || (!last && m_out.Bytes().size() < kPieceBytes)) {
        return;
    }
    if (!m_sinkFailed) {
        m_sinkFailed = !(*m_sink)(m_out.Bytes());
    }
    // Cleared after a failure too, so the rest of the write does not gather in memory.
    m_out.Clear();
}

void CProjectFileWriter::WriteSeries(const CDataSet& series) {
    m_out.WriteText(series.m_name);
    m_out.WriteText(series.m_unit);
    m_out.WriteI16(series.m_unitPrefix);
    StoreDateTime(m_out, series.m_startTime);
    m_out.WriteU32(series.m_fileWord);
    m_out.WriteU32(series.m_colour);
    m_out.WriteI16(series.m_nodeKind);
    m_out.WriteU16(series.m_fileShortAfterKind);
    m_out.WriteU16(series.m_fileShortBeforeVideo);
    m_out.WriteText(series.m_videoFile);
    m_out.WriteI32(series.m_smoothWindow);
    m_out.WriteU16(IndexOf(series.GetSmoothSource()));
    m_out.WriteI16(series.m_inputCount);
    m_out.WriteI16(series.m_rateCode);
    m_out.WriteDouble(series.m_modelValue);
    m_out.WriteDouble(series.m_rangeMin);
    m_out.WriteDouble(series.m_rangeMax);
    m_out.WriteI16(series.m_sensorNumber);

    // Only the dependents that the file holds: the reader drops a whole list for one entry it
    // cannot resolve, so a dependent outside the file (deleted from the tree but alive) would
    // cost every other link of this series.
    std::array<std::uint16_t, CDataSet::kMaxDependents> dependents{};
    // The count goes before the list, so the entries are gathered first: dependents numbered 4,
    // none and 7 are written as 2, 4, 7.
    std::size_t dependentCount = 0;
    for (const CDataSet* dependent : series.GetDependents()) {
        const std::uint16_t index = IndexOf(dependent);
        if (index != kNoItem && dependentCount < dependents.size()) {
            dependents[dependentCount++] = index;
        }
    }
    m_out.WriteU16(static_cast<std::uint16_t>(dependentCount));
    for (std::size_t i = 0; i < dependentCount; ++i) {
        m_out.WriteU16(dependents[i]);
    }

    // Where a point has no value, its index stands in for its X.
    const std::span<const float> x = series.XValues();
    const std::span<const float> y = series.YValues();
    // Y may be shorter than X, hence the bounds test; X values past its end go out as they are.
    // With X 0, 0.5, 1 and the middle Y missing, the file gets 0, 1, 1.
    WriteDoubles(x.size(), [&](std::size_t i) {
        return i < y.size() && y[i] == MissingValue ? static_cast<double>(i) : static_cast<double>(x[i]);
    });
    // Missing Y values go out as the marker itself, which survives the widening because a float
    // converts to double exactly.
    WriteDoubles(y.size(), [&](std::size_t i) { return static_cast<double>(y[i]); });

    m_out.WriteText(series.m_fitText);
    m_out.WriteU32(static_cast<std::uint32_t>(series.m_annotations.size()));
    for (const GraphAnnotation& annotation : series.m_annotations) {
        m_out.WriteDouble(annotation.distance);
        m_out.WriteI32(annotation.sample);
        m_out.WriteI32(annotation.side);
        m_out.WriteDouble(annotation.angle);
        m_out.WriteText(annotation.caption);
    }
}

// The type code goes first so that a reader knows what follows. A type that no branch matches
// writes its code alone, so a new type with a payload needs its own branch here.
void CProjectFileWriter::WriteVariant(const VariantValue& value) {
    m_out.WriteU16(VariantTypeCode(value));
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int16_t>) {
                m_out.WriteI16(v);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                m_out.WriteI32(v);
            } else if constexpr (std::is_same_v<T, float>) {
                m_out.WriteFloat(v);
            } else if constexpr (std::is_same_v<T, double>) {
                m_out.WriteDouble(v);
            } else if constexpr (std::is_same_v<T, VariantBool>) {
                m_out.WriteI16(v.value);
            } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                m_out.WriteU8(v);
            }
        },
        value);
}

void CProjectFileWriter::WritePlotLine(const CPlotLineInfo& line) {
    m_out.WriteI32(line.m_autoscale);
    // kNoItem when the line has no data set or one outside the file.
    m_out.WriteU16(IndexOf(line.m_pDataSet));
    m_out.WriteI16(line.m_decimals);
    m_out.WriteI32(line.m_selectedMark);
    m_out.WriteText(line.m_numberFormat);
    m_out.WriteI32(line.m_logScale);
    m_out.WriteDouble(line.m_yMax);
    m_out.WriteDouble(line.m_yMin);
    WriteVariant(line.m_value);
    m_out.WriteU32(line.m_colour);
    m_out.WriteI32(line.m_lineWord1);
    m_out.WriteI32(line.m_visible);
    m_out.WriteI16(line.m_lineWidth);
    m_out.WriteI32(line.m_lineWord3);
    m_out.WriteI32(line.m_lineWord4);
    m_out.WriteI32(line.m_markers);
    m_out.WriteText(line.m_caption);
    m_out.WriteI16(line.m_displayPrefix);
    m_out.WriteI16(line.m_scientific);
    m_out.WriteU16(0); // the word list is not kept
}

void CProjectFileWriter::WriteSavedGraph(const CSavedGraph& graph) {
    // The clamp keeps the loop inside m_plotLines and the written count equal to the lines that
    // follow: a count of -1 is written as 0. The X line comes after them, is written even with no
    // plots, and is not in the count.
    const auto plots =
        static_cast<std::uint16_t>(std::clamp<std::int16_t>(graph.m_plotCount, 0, CSavedGraph::kMaxPlots));
    m_out.WriteText(graph.m_name);
    m_out.WriteI32(graph.m_xyFlag);
    m_out.WriteU16(plots);
    for (std::uint16_t i = 0; i < plots; ++i) {
        WritePlotLine(graph.m_plotLines[i]);
    }
    WritePlotLine(graph.m_xLine);
}
