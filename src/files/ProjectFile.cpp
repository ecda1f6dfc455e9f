#include "files/ProjectFile.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveVersion.h"
#include "archive/ArchiveWriter.h"
#include "data/DataNode.h"
#include "data/DataSetRegistry.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

using namespace project_file;

namespace {

constexpr std::string_view kMagicName = "ZimenFile";
constexpr std::string_view kOlderMagicName = "KTPRJFile";
// The magic's name is compared on this many characters, and its version starts after this many.
constexpr std::size_t kMagicNameLength = 9;
constexpr std::size_t kMagicVersionStart = 12;

constexpr CArchiveVersion kV1_1 = CArchiveVersion::Parse("1.1");
constexpr CArchiveVersion kV1_11 = CArchiveVersion::Parse("1.11");
constexpr CArchiveVersion kV1_2 = CArchiveVersion::Parse("1.2");
constexpr CArchiveVersion kV1_4 = CArchiveVersion::Parse("1.4");

constexpr const char* kEditedFolderName = "Edited data";
constexpr const char* kManualFitFolderName = "Manual curve fit";

// The smallest file forms, for bounding counts by the bytes left: an annotation (two doubles, two
// words, an empty text).
constexpr std::size_t kAnnotationMinBytes = 8 + 4 + 4 + 8 + 1;

// Variant type codes of the archive.
enum VariantType : std::uint16_t {
    kVariantEmpty = 0,
    kVariantI16 = 2,
    kVariantI32 = 3,
    kVariantFloat = 4,
    kVariantDouble = 5,
    kVariantBool = 11,
    kVariantByte = 17,
};

double LoadLittleDouble(const std::uint8_t* at) {
    std::uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, at, sizeof bits);
    } else {
        for (int i = 8; i-- > 0;) {
            bits = (bits << 8) | at[i];
        }
    }
    return std::bit_cast<double>(bits);
}

// The data set that a tree or computed entry writes as a data-series record, or null for a folder
// entry. A data series is one also while it has no values, so an empty column is not turned into
// a folder that would swallow the series after it.
const CDataSet* AsSeriesEntry(const CDataNode* node) {
    const auto* set = dynamic_cast<const CDataSet*>(node);
    if (set == nullptr || (set->GetType() != kNodeDataSeries && !set->HasYArray())) {
        return nullptr;
    }
    return set;
}

// ---------------------------------------------------------------------------------------------
// Writing

class CProjectWriter {
public:
    // With a sink, the bytes go on to it a piece at a time (the archive keeps only the latest
    // piece); without one, the archive receives the whole file.
    CProjectWriter(const ProjectSource& source, CArchiveWriter& out, const AtomicFileSink* sink = nullptr)
        : m_source(source), m_out(out), m_sink(sink) {}

    Status Write() {
        if (Status collected = Collect(); !collected.ok()) {
            return collected;
        }
        m_out.Reserve(m_sink != nullptr ? kPieceBytes + kPieceBytes / 4 : m_bulkBytes);
        m_out.WriteText(kMagic);
        m_out.WriteU16(static_cast<std::uint16_t>(m_tree.size()));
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

private:
    Status Collect() {
        const CDataNode& root = *m_source.root;
        for (std::int32_t i = 0; i < root.GetChildCount(); ++i) {
            const CDataNode* folder = root.GetChild(i);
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
                if (const auto* series =
                        dynamic_cast<const CDataSet*>(m_source.computedFolder->GetChild(i))) {
                    AddItem(series);
                    m_computed.push_back(series);
                }
            }
        }
        if (m_source.graphsFolder != nullptr) {
            for (std::int32_t i = 0; i < m_source.graphsFolder->GetChildCount(); ++i) {
                if (const auto* graph =
                        dynamic_cast<const CSavedGraph*>(m_source.graphsFolder->GetChild(i))) {
                    m_graphs.push_back(graph);
                }
            }
        }
        if (m_index.size() > kMaxItems) {
            return Fail("The project holds " + std::to_string(m_index.size()) +
                        " folders and data series; a project file holds at most " +
                        std::to_string(kMaxItems));
        }
        if (m_graphs.size() > kMaxSavedGraphs) {
            return Fail("The project holds " + std::to_string(m_graphs.size()) +
                        " saved graphs; a project file holds at most " + std::to_string(kMaxSavedGraphs));
        }
        return {};
    }

    void AddItem(const CDataNode* node) {
        m_index.emplace(node, static_cast<std::uint16_t>(m_index.size()));
        if (const auto* set = dynamic_cast<const CDataSet*>(node)) {
            m_bulkBytes += 8 * (static_cast<std::size_t>(set->GetXCount()) + set->GetYCount()) + 256;
        }
    }

    [[nodiscard]] std::uint16_t IndexOf(const CDataNode* node) const {
        const auto found = m_index.find(node);
        return found == m_index.end() ? kNoItem : found->second;
    }

    // count values widened to doubles, valueAt(i) giving value i, a block at a time rather than
    // value by value.
    template <class ValueAt>
    void WriteDoubles(std::size_t count, ValueAt valueAt) {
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
            Flush(false);
        }
    }

    // Hands the bytes so far to the sink once they make a piece, or at the end. After a failed
    // piece nothing more is handed on; the sink's owner reports the failure.
    void Flush(bool last) {
        if (m_sink == nullptr || (!last && m_out.Bytes().size() < kPieceBytes)) {
            return;
        }
        if (!m_sinkFailed) {
            m_sinkFailed = !(*m_sink)(m_out.Bytes());
        }
        m_out.Clear();
    }

    void WriteSeries(const CDataSet& series) {
        m_out.WriteText(series.m_name);
        m_out.WriteText(series.m_unit);
        m_out.WriteI16(series.m_unitPrefix);
        StoreDateTime(m_out, series.m_startTime);
        m_out.WriteU32(series.m_fileWord);
        m_out.WriteU32(series.m_colour);
        m_out.WriteI16(series.m_nodeKind);
        m_out.WriteU16(series.m_fileShort2);
        m_out.WriteU16(series.m_fileShort);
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
        WriteDoubles(x.size(), [&](std::size_t i) {
            return i < y.size() && y[i] == MissingValue ? static_cast<double>(i) : static_cast<double>(x[i]);
        });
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

    void WriteVariant(const VariantValue& value) {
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

    void WritePlotLine(const CPlotLineInfo& line) {
        m_out.WriteI32(line.m_autoscale);
        m_out.WriteU16(IndexOf(line.m_pDataSet));
        m_out.WriteI16(line.m_decimals);
        m_out.WriteI32(line.m_selectedMark);
        m_out.WriteText(line.m_numberFormat);
        m_out.WriteI32(line.m_lineWord5);
        m_out.WriteDouble(line.m_yMax);
        m_out.WriteDouble(line.m_yMin);
        WriteVariant(line.m_value);
        m_out.WriteU32(line.m_colour);
        m_out.WriteI32(line.m_lineWord1);
        m_out.WriteI32(line.m_visible);
        m_out.WriteI16(line.m_lineWord2);
        m_out.WriteI32(line.m_lineWord3);
        m_out.WriteI32(line.m_lineWord4);
        m_out.WriteI32(line.m_markers);
        m_out.WriteText(line.m_caption);
        m_out.WriteI16(line.m_displayPrefix);
        m_out.WriteI16(line.m_scientific);
        m_out.WriteU16(0); // the word list is not kept
    }

    void WriteSavedGraph(const CSavedGraph& graph) {
        const auto plots = static_cast<std::uint16_t>(
            std::clamp<std::int16_t>(graph.m_plotCount, 0, CSavedGraph::kMaxPlots));
        m_out.WriteText(graph.m_name);
        m_out.WriteI32(graph.m_xyFlag);
        m_out.WriteU16(plots);
        for (std::uint16_t i = 0; i < plots; ++i) {
            WritePlotLine(graph.m_plotLines[i]);
        }
        WritePlotLine(graph.m_xLine);
    }

    struct TreeEntry {
        const CDataNode* node;
        const CDataSet* series; // null for a folder entry
    };

    static constexpr std::size_t kPieceBytes = 1 << 20;

    const ProjectSource& m_source;
    CArchiveWriter& m_out;
    const AtomicFileSink* m_sink;
    bool m_sinkFailed = false;
    std::vector<TreeEntry> m_tree;
    std::vector<const CDataSet*> m_computed;
    std::vector<const CSavedGraph*> m_graphs;
    std::unordered_map<const CDataNode*, std::uint16_t> m_index;
    std::size_t m_bulkBytes = 1024;
};

// ---------------------------------------------------------------------------------------------
// Reading

// One data-series record as the file holds it.
struct SeriesRecord {
    std::string name;
    std::string unit;
    std::int16_t unitPrefix = 0;
    CDateTimeValue startTime;
    std::uint32_t fileWord = 0;
    std::uint32_t colour = 0;
    std::int16_t kind = 0;
    std::uint16_t fileShort2 = 0;
    std::uint16_t fileShort = 0;
    std::string videoName; // a plain name that names a file in the project's folder, or empty
    std::int32_t smoothWindow = 1;
    CDataSet* smoothSource = nullptr;
    std::int16_t smoothSourceIndex = 0;
    std::int16_t inputCount = 0;
    std::int16_t rateCode = 0;
    std::uint8_t loggerModel = 0;
    double modelValue = 0.0;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    std::int16_t sensorNumber = 0;
    std::vector<std::uint16_t> dependents;
    FloatArrayPtr x;
    FloatArrayPtr y;
    std::string fitText;
    std::vector<GraphAnnotation> annotations;
};

// The file name of a stored video name, or empty when it has none. Only the last component counts
// (older files may carry a Windows path), so a name from the file never reaches outside the
// project's folder.
std::string PlainFileName(std::string_view stored) {
    const std::size_t cut = stored.find_last_of("/\\");
    std::string_view name = cut == std::string_view::npos ? stored : stored.substr(cut + 1);
    if (name == "." || name == ".." || name.find('\0') != std::string_view::npos) {
        return {};
    }
    return std::string(name);
}

// The text after the first n characters of a UTF-8 text.
std::string_view AfterCharacters(std::string_view text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < n; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
    }
    return text.substr(at);
}

class CProjectReader {
public:
    CProjectReader(CArchiveReader& in, std::filesystem::path folder, LoggerKind kind)
        : m_in(in), m_folder(std::move(folder)), m_kind(kind) {}

    Result<ProjectContent> Read() {
        ReadMagic();
        ReadTree();
        ReadComputed();
        ResolveDependents();
        ReadGraphs();
        ReadTables();
        if (m_in.Ok() && m_content.version.IsPositive()) {
            ProjectViewWords words;
            words.firstViewWord = m_in.ReadI32();
            words.graphPaneState = m_in.ReadI32();
            words.tablePaneState = m_in.ReadI32();
            words.splitWord = m_in.ReadI32();
            m_content.viewWords = words;
            if (m_content.version >= kV1_11) {
                m_content.projectWord = m_in.ReadU32();
            }
        }
        if (!m_in.Ok()) {
            return Fail(m_in.GetStatus().error());
        }
        FindNamedFolders();
        return std::move(m_content);
    }

private:
    void ReadMagic() {
        const std::string magic = m_in.ReadText();
        if (!m_in.Ok()) {
            return;
        }
        const std::string_view name = std::string_view(magic).substr(0, kMagicNameLength);
        if (name == kOlderMagicName) {
            m_content.olderMagic = true;
        } else if (name != kMagicName) {
            m_in.SetFailed("not a project file: its magic is \"" + magic.substr(0, 40) + "\"");
            return;
        }
        const std::string_view version = AfterCharacters(magic, kMagicVersionStart);
        if (!version.empty()) {
            m_content.version = CArchiveVersion::Parse(version);
        }
    }

    // Takes the next item number; false, failing the read, when the file holds too many.
    bool AddItem(CDataSet* item) {
        if (m_items.size() >= kMaxItems) {
            m_in.SetFailed("more than " + std::to_string(kMaxItems) + " folders and data series at byte " +
                           std::to_string(m_in.Position()));
            return false;
        }
        m_items.push_back({item, {}});
        return true;
    }

    // The data series of an item number, or null for none, for a number not yet read and for a
    // folder.
    [[nodiscard]] CDataSet* SeriesItem(std::uint16_t index) const {
        if (index == kNoItem || index >= m_items.size() || m_items[index].set->GetType() != kNodeDataSeries) {
            return nullptr;
        }
        return m_items[index].set;
    }

    void ReadTree() {
        const std::uint16_t count = m_in.ReadU16();
        for (std::uint16_t i = 0; i < count && m_in.Ok(); ++i) {
            const std::uint32_t marker = m_in.ReadU32();
            std::string name = m_in.ReadText();
            if (!m_in.Ok()) {
                return;
            }
            if (marker != 0) {
                AddFolder(std::move(name));
                continue;
            }
            if (m_pFolder == nullptr) {
                m_in.SetFailed("a data series before the first folder at byte " +
                               std::to_string(m_in.Position()));
                return;
            }
            SeriesRecord record;
            record.name = std::move(name);
            ReadSeriesRecord(record);
            if (!m_in.Ok()) {
                return;
            }
            AddTreeSeries(std::move(record));
        }
    }

    void AddFolder(std::string name) {
        std::unique_ptr<CDataSet> folder = CDataSetRegistry::MakeFolder(std::move(name));
        if (!AddItem(folder.get())) {
            return;
        }
        m_pFolder = folder.get();
        m_content.folders.push_back(std::move(folder));
    }

    void ReadComputed() {
        const std::uint16_t count = m_in.ReadU16();
        for (std::uint16_t i = 0; i < count && m_in.Ok(); ++i) {
            SeriesRecord record;
            record.name = m_in.ReadText();
            ReadSeriesRecord(record);
            if (!m_in.Ok()) {
                return;
            }
            auto series = MakeSeries(std::move(record));
            series->m_yMin = series->m_rangeMin;
            series->m_yMax = series->m_rangeMax;
            if (!AddItem(series.get())) {
                return;
            }
            m_items.back().dependents = std::move(m_pendingDependents);
            m_content.computed.push_back(std::move(series));
        }
    }

    // FloatArray of a COUNT and that many doubles, read as one block.
    FloatArrayPtr ReadValues() {
        const std::uint32_t count = m_in.ReadCount(sizeof(double));
        const std::span<const std::uint8_t> bytes = m_in.ReadSpan(std::size_t{count} * sizeof(double));
        auto values = std::make_shared<FloatArray>();
        if (!m_in.Ok()) {
            return values;
        }
        values->resize(count);
        float* out = values->data();
        for (std::uint32_t i = 0; i < count; ++i) {
            out[i] = static_cast<float>(LoadLittleDouble(bytes.data() + std::size_t{i} * sizeof(double)));
        }
        return values;
    }

    void ReadSeriesRecord(SeriesRecord& r) {
        r.unit = m_in.ReadText();
        r.unitPrefix = m_in.ReadI16();
        LoadDateTime(m_in, r.startTime);
        r.fileWord = m_in.ReadU32();
        r.colour = m_in.ReadU32();
        r.kind = m_in.ReadI16();
        r.fileShort2 = m_in.ReadU16();
        r.fileShort = m_in.ReadU16();
        r.videoName = PlainFileName(m_in.ReadText());
        if (!r.videoName.empty()) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(m_folder / r.videoName, error)) {
                r.videoName.clear();
            }
        }
        r.smoothWindow = m_in.ReadI32();
        const std::uint16_t smoothIndex = m_in.ReadU16();
        // Only a series read before this one can be its source.
        if (CDataSet* source = SeriesItem(smoothIndex)) {
            r.smoothSource = source;
            r.smoothSourceIndex = static_cast<std::int16_t>(smoothIndex);
        }
        r.inputCount = m_in.ReadI16();
        r.rateCode = m_in.ReadI16();
        if (m_content.version < kV1_4) {
            r.loggerModel = m_in.ReadU8();
        } else {
            r.modelValue = m_in.ReadDouble();
        }
        r.rangeMin = static_cast<float>(m_in.ReadDouble());
        r.rangeMax = static_cast<float>(m_in.ReadDouble());
        r.sensorNumber = m_in.ReadI16();
        m_content.xTimeUnit =
            AxisTimeUnitForRate(GetRateDescriptor(r.rateCode, r.inputCount, m_kind).timeUnit);

        const std::uint16_t dependents = m_in.ReadU16();
        if (dependents > CDataSet::kMaxDependents) {
            m_in.SetFailed(std::to_string(dependents) + " dependents of the data series \"" + r.name +
                           "\"; a series has at most " + std::to_string(CDataSet::kMaxDependents));
            return;
        }
        m_pendingDependents.clear();
        for (std::uint16_t i = 0; i < dependents; ++i) {
            m_pendingDependents.push_back(m_in.ReadU16());
        }

        r.x = ReadValues();
        r.y = ReadValues();
        // Equally long arrays, as the data set's readers expect: a short X continues the sample
        // numbers, a short Y has no values at the points it lacks.
        if (r.x->size() < r.y->size()) {
            for (std::size_t i = r.x->size(); i < r.y->size(); ++i) {
                r.x->push_back(static_cast<float>(i));
            }
        } else {
            r.y->resize(r.x->size(), MissingValue);
        }

        if (m_content.version >= kV1_1) {
            r.fitText = m_in.ReadText();
        }
        if (m_content.version >= kV1_4) {
            const std::uint32_t count = m_in.ReadU32();
            if (count > m_in.Remaining() / kAnnotationMinBytes) {
                m_in.SetFailed(std::to_string(count) + " annotations of the data series \"" + r.name +
                               "\" are more than the file holds");
                return;
            }
            r.annotations.resize(count);
            for (GraphAnnotation& annotation : r.annotations) {
                annotation.distance = m_in.ReadDouble();
                annotation.sample = m_in.ReadI32();
                annotation.side = m_in.ReadI32();
                annotation.angle = m_in.ReadDouble();
                annotation.caption = m_in.ReadText();
            }
            m_content.annotationsExist = m_content.annotationsExist || count > 0;
        }
    }

    // A new data series with what both sections keep of a record.
    std::unique_ptr<CDataSeries> MakeSeries(SeriesRecord&& r) {
        auto series = std::make_unique<CDataSeries>();
        series->SetArrays(std::move(r.x), std::move(r.y));
        series->m_name = std::move(r.name);
        series->m_unit = std::move(r.unit);
        series->m_unitPrefix = r.unitPrefix;
        series->m_startTime = r.startTime;
        series->m_fileWord = r.fileWord;
        series->m_colour = r.colour;
        series->m_nodeKind = r.kind;
        series->m_fileShort2 = r.fileShort2;
        series->m_fileShort = r.fileShort;
        series->m_tag = -1;
        series->m_smoothWindow = r.smoothWindow;
        series->SetSmoothSource(r.smoothSource);
        series->m_smoothSourceIndex = r.smoothSourceIndex;
        series->m_inputCount = r.inputCount;
        series->m_rateCode = r.rateCode;
        series->m_loggerModel = r.loggerModel;
        series->m_modelValue = r.modelValue;
        series->m_rangeMin = r.rangeMin;
        series->m_rangeMax = r.rangeMax;
        series->m_sensorNumber = r.sensorNumber;
        series->m_fitText = std::move(r.fitText);
        series->m_annotations = std::move(r.annotations);
        series->m_bShown = 0;
        return series;
    }

    void AddTreeSeries(SeriesRecord&& record) {
        const std::string videoName = record.videoName;
        auto series = MakeSeries(std::move(record));
        series->m_videoFile = videoName;
        series->m_displayPrefix = series->m_unitPrefix;
        series->m_autoscaleFloor = series->m_rangeMin <= 0.0f ? series->m_rangeMin : 0.0f;
        if (!AddItem(series.get())) {
            return;
        }
        m_items.back().dependents = std::move(m_pendingDependents);

        // The file keeps no start time of its own for a folder; its first series has the run's.
        if (m_pFolder->GetChildCount() == 0) {
            m_pFolder->m_startTime = series->m_startTime;
        }
        m_pFolder->m_rateCode = series->m_rateCode;
        m_pFolder->m_inputCount = series->m_inputCount;
        m_content.storedRateCode = static_cast<std::int16_t>(series->m_rateCode & 0xFF);
        if (!videoName.empty()) {
            m_content.videoFile = (m_folder / videoName).string();
        }
        m_pFolder->AddChild(std::move(series));
    }

    // Links each series to its dependents once every item is known. A list with an entry that
    // names no series, or that would make a series derived from itself, is dropped whole.
    void ResolveDependents() {
        if (!m_in.Ok()) {
            return;
        }
        for (ItemSlot& item : m_items) {
            std::array<CDataSet*, CDataSet::kMaxDependents> dependents{};
            std::size_t count = 0;
            bool usable = true;
            for (const std::uint16_t index : item.dependents) {
                CDataSet* dependent = SeriesItem(index);
                if (dependent == nullptr || IsSourceOf(*dependent, *item.set)) {
                    usable = false;
                    break;
                }
                dependents[count++] = dependent;
            }
            for (std::size_t i = 0; usable && i < count; ++i) {
                (void)item.set->AddDependent(*dependents[i]);
            }
        }
    }

    // Whether candidate is source, or a source of source further up.
    [[nodiscard]] bool IsSourceOf(const CDataSet& candidate, const CDataSet& series) const {
        const CDataSet* at = &series;
        for (std::size_t steps = 0; at != nullptr && steps <= m_items.size(); ++steps) {
            if (at == &candidate) {
                return true;
            }
            at = at->GetSource();
        }
        return false;
    }

    VariantValue ReadVariant() {
        const std::uint16_t type = m_in.ReadU16();
        switch (type) {
        case kVariantEmpty:
            return std::monostate{};
        case kVariantI16:
            return m_in.ReadI16();
        case kVariantI32:
            return m_in.ReadI32();
        case kVariantFloat:
            return m_in.ReadFloat();
        case kVariantDouble:
            return m_in.ReadDouble();
        case kVariantBool:
            return VariantBool{m_in.ReadI16()};
        case kVariantByte:
            return m_in.ReadU8();
        default:
            m_in.SetFailed("a value of the unknown variant type " + std::to_string(type) + " at byte " +
                           std::to_string(m_in.Position()));
            return std::monostate{};
        }
    }

    // Skips count 16-bit words.
    void SkipWords(std::uint16_t count) { (void)m_in.ReadSpan(std::size_t{count} * 2); }

    void ReadPlotLine(CPlotLineInfo& line) {
        line.m_autoscale = m_in.ReadI32();
        line.m_pDataSet = SeriesItem(m_in.ReadU16());
        line.m_decimals = m_in.ReadI16();
        line.m_selectedMark = m_in.ReadI32();
        line.m_numberFormat = m_in.ReadText();
        line.m_lineWord5 = m_in.ReadI32();
        line.m_yMax = static_cast<float>(m_in.ReadDouble());
        line.m_yMin = static_cast<float>(m_in.ReadDouble());
        line.m_value = ReadVariant();
        line.m_colour = m_in.ReadU32();
        line.m_lineWord1 = m_in.ReadI32();
        line.m_visible = m_in.ReadI32();
        line.m_lineWord2 = m_in.ReadI16();
        line.m_lineWord3 = m_in.ReadI32();
        line.m_lineWord4 = m_in.ReadI32();
        line.m_markers = m_in.ReadI32();
        line.m_caption = m_in.ReadText();
        line.m_displayPrefix = m_in.ReadI16();
        line.m_scientific = m_in.ReadI16();
        SkipWords(m_in.ReadU16());
        line.m_reservedAfterKind = 0;
    }

    void ReadGraphs() {
        const std::uint16_t count = m_in.ReadU16();
        if (count > kMaxSavedGraphs) {
            m_in.SetFailed(std::to_string(count) + " saved graphs; a project file holds at most " +
                           std::to_string(kMaxSavedGraphs));
            return;
        }
        for (std::uint16_t i = 0; i < count && m_in.Ok(); ++i) {
            auto graph = std::make_unique<CSavedGraph>();
            graph->m_name = m_in.ReadText();
            graph->m_xyFlag = m_in.ReadI32();
            const std::uint16_t plots = m_in.ReadU16();
            if (plots > static_cast<std::uint16_t>(CSavedGraph::kMaxPlots)) {
                m_in.SetFailed(std::to_string(plots) + " plots in the saved graph \"" + graph->m_name +
                               "\"; a graph has at most " + std::to_string(CSavedGraph::kMaxPlots));
                return;
            }
            graph->m_plotCount = static_cast<std::int16_t>(plots);
            for (std::uint16_t p = 0; p < plots; ++p) {
                ReadPlotLine(graph->m_plotLines[p]);
            }
            ReadPlotLine(graph->m_xLine);
            graph->m_graphWord = 0;
            m_content.graphs.push_back(std::move(graph));
        }
    }

    // Saved tables are read past and dropped.
    void ReadTables() {
        const std::uint16_t count = m_in.ReadU16();
        for (std::uint16_t i = 0; i < count && m_in.Ok(); ++i) {
            (void)m_in.ReadU32();    // file word
            (void)m_in.ReadU16();    // word
            (void)m_in.ReadSpan(16); // two blocks
            (void)m_in.ReadText();   // title
            (void)m_in.ReadU16();
            (void)m_in.ReadU16();
            (void)m_in.ReadU16();  // time-column decimals
            (void)m_in.ReadText(); // time-column number format
            (void)m_in.ReadU16();  // time-column second word
            (void)m_in.ReadU16();  // time unit
            if (m_content.version > kV1_2) {
                (void)m_in.ReadU32(); // time-column word
            }
            (void)m_in.ReadText(); // time-column unit text
            // The font, its fields in the alphabetical order of their names.
            (void)m_in.ReadU8();   // character set
            (void)m_in.ReadU8();   // clip precision
            (void)m_in.ReadU32();  // escapement
            (void)m_in.ReadText(); // face name
            (void)m_in.ReadU32();  // height
            (void)m_in.ReadU8();   // italic
            (void)m_in.ReadU32();  // orientation
            (void)m_in.ReadU8();   // output precision
            (void)m_in.ReadU8();   // pitch and family
            (void)m_in.ReadU8();   // quality
            (void)m_in.ReadU8();   // strike-out
            (void)m_in.ReadU8();   // underline
            (void)m_in.ReadU32();  // weight
            (void)m_in.ReadU32();  // width
            const std::uint16_t columns = m_in.ReadU16();
            for (std::uint16_t c = 0; c < columns && m_in.Ok(); ++c) {
                SkipWords(5); // data set, word, unit prefix, decimals, number-format kind
                (void)m_in.ReadText();
            }
        }
    }

    // The folders that the document keeps pointers to are known by their names, the only thing a
    // folder entry holds; the first of each name is the one.
    void FindNamedFolders() {
        for (const auto& folder : m_content.folders) {
            if (m_content.editedFolder == nullptr && folder->m_name == kEditedFolderName) {
                m_content.editedFolder = folder.get();
                folder->m_bProtected = 1;
            } else if (m_content.manualFitFolder == nullptr && folder->m_name == kManualFitFolderName) {
                m_content.manualFitFolder = folder.get();
                folder->m_bProtected = 1;
            }
        }
        m_content.currentRun = m_pFolder;
    }

    struct ItemSlot {
        CDataSet* set;
        std::vector<std::uint16_t> dependents; // item numbers, resolved after both sections
    };

    CArchiveReader& m_in;
    std::filesystem::path m_folder;
    LoggerKind m_kind;
    ProjectContent m_content;
    std::vector<ItemSlot> m_items;
    std::vector<std::uint16_t> m_pendingDependents; // of the record just read
    CDataSet* m_pFolder = nullptr;                  // the folder that takes the next tree series
};

} // namespace

Status SerializeProject(const ProjectSource& source, CArchiveWriter& archive) {
    if (source.root == nullptr) {
        return Fail("There is no data tree to save");
    }
    return CProjectWriter(source, archive).Write();
}

Result<ProjectContent> SerializeProject(CArchiveReader& archive, const std::string& projectFolder,
                                        LoggerKind loggerKind) {
    return CProjectReader(archive, projectFolder, loggerKind).Read();
}

Status WriteProjectFile(const std::string& folder, const std::string& name, const ProjectSource& source) {
    if (source.root == nullptr || source.root->GetChildCount() == 0) {
        return Fail("The project holds no data to save");
    }
    // Streamed to the file, so that a large project needs no second copy of its values in memory.
    return WriteFileAtomicallyInPieces(folder + name, [&source](const AtomicFileSink& write) {
        CArchiveWriter out;
        return CProjectWriter(source, out, &write).Write();
    });
}

Result<ProjectContent> ReadProjectFile(const std::string& folder, const std::string& name,
                                       LoggerKind loggerKind) {
    const std::string path = folder + name;
    auto file = ReadFileBytes(path);
    if (!file.ok()) {
        return Fail(file.error());
    }
    if (!file.value().has_value()) {
        return Fail("There is no file " + path);
    }
    const std::vector<std::uint8_t>& bytes = *file.value();
    if (bytes.empty()) {
        return Fail("The file " + path + " is empty");
    }
    CArchiveReader in(bytes);
    auto content = SerializeProject(in, std::filesystem::path(path).parent_path().string(), loggerKind);
    if (!content.ok()) {
        return Fail("The project file " + path + " cannot be read: " + content.error());
    }
    return content;
}
