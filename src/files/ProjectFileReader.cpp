/*
 * Turns a project archive into detached nodes in one forward pass through magic, folder tree,
 * computed series, saved graphs, tables and view words. Folders and series are numbered in m_items
 * as they are read, and other records refer to them by these numbers. Dependents may point
 * forward, so their links wait until all items exist. A failure stays in the archive reader: the
 * loops stop on it, and Read tests it once more before it gives the content away.
 */
#include "files/ProjectFileReader.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveVersion.h"
#include "data/DataNode.h"
#include "data/DataSetRegistry.h"
#include "data/SavedGraph.h"
#include "files/ProjectFileLayout.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

using namespace project_file;

namespace {

constexpr const char* kEditedFolderName = "Edited data";
constexpr const char* kManualFitFolderName = "Manual curve fit";

// The smallest file forms, for bounding counts by the bytes left: an annotation (two doubles, two
// words, an empty text).
constexpr std::size_t kAnnotationMinBytes = 8 + 4 + 4 + 8 + 1;

// Takes eight bytes at any alignment, which is why they are copied and not read through a cast
// pointer. On other hosts the loop begins with byte 7, the most significant.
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

// The file name of a stored video name, or empty when it has none. Only the last component counts
// (older files may carry a Windows path), so a name from the file never reaches outside the
// project's folder.
std::string PlainFileName(std::string_view stored) {
    const std::size_t cut = stored.find_last_of("/\\");
    std::string_view name = cut == std::string_view::npos ? stored : stored.substr(cut + 1);
    // "." and ".." would name a folder instead of a file, and a byte 0 would end the path early in
    // system calls.
    if (name == "." || name == ".." || name.find('\0') != std::string_view::npos) {
        return {};
    }
    return std::string(name);
}

// The text after the first n characters of a UTF-8 text.
std::string_view AfterCharacters(std::string_view text, std::size_t n) {
    std::size_t at = 0;
    // Each round steps over one lead byte and its continuation bytes (10xxxxxx), so a two-byte
    // character counts once. A text of n characters or fewer leaves an empty rest.
    for (std::size_t seen = 0; at < text.size() && seen < n; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
    }
    return text.substr(at);
}

} // namespace

// One series record as read, kept apart from the node so that a record that breaks off midway
// makes no series. The defaults stand in for what a version lacks: modelValue below 1.4,
// loggerModel from 1.4 on.
struct CProjectFileReader::SeriesRecord {
    std::string name;
    std::string unit;
    std::int16_t unitPrefix = 0;
    CDateTimeValue startTime;
    std::uint32_t fileWord = 0;
    std::uint32_t colour = 0;
    std::int16_t kind = 0;
    std::uint16_t fileShortAfterKind = 0;
    std::uint16_t fileShortBeforeVideo = 0;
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

CProjectFileReader::CProjectFileReader(CArchiveReader& in, std::filesystem::path folder, LoggerKind kind)
    : m_in(in), m_folder(std::move(folder)), m_kind(kind) {}

Result<ProjectContent> CProjectFileReader::Read() {
    ReadMagic();
    ReadTree();
    ReadComputed();
    // This step reads nothing from the archive. It has to follow ReadComputed, because a tree
    // series may name a computed series, and those get the last numbers.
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

void CProjectFileReader::ReadMagic() {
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
    // In "ZimenFile v.1.4" the first 12 characters end with "v.", which leaves "1.4". They are
    // counted as characters, since a multi-byte one before the version would shift a byte offset.
    const std::string_view version = AfterCharacters(magic, kMagicVersionStart);
    if (!version.empty()) {
        m_content.version = CArchiveVersion::Parse(version);
    }
}

// Gives the item the next file number, its index in m_items. Folders and series must all pass here
// in file order, or later references would hit the wrong item. The limit keeps numbers below
// kNoItem: the 9999th item gets 9998, and one more fails the archive. The slot does not own the
// item.
bool CProjectFileReader::AddItem(CDataSet* item) {
    if (m_items.size() >= kMaxItems) {
        m_in.SetFailed("more than " + std::to_string(kMaxItems) + " folders and data series at byte " +
                       std::to_string(m_in.Position()));
        return false;
    }
    m_items.push_back({item, {}});
    return true;
}

// Looks up a number among the items read so far. kNoItem, a number not reached yet and a folder's
// number all give null, so such a reference is dropped without failing the read.
CDataSet* CProjectFileReader::SeriesItem(std::uint16_t index) const {
    if (index == kNoItem || index >= m_items.size() || m_items[index].set->GetType() != kNodeDataSeries) {
        return nullptr;
    }
    return m_items[index].set;
}

void CProjectFileReader::ReadTree() {
    const std::uint16_t count = m_in.ReadU16();
    for (std::uint16_t i = 0; i < count && m_in.Ok(); ++i) {
        const std::uint32_t marker = m_in.ReadU32();
        std::string name = m_in.ReadText();
        if (!m_in.Ok()) {
            return;
        }
        // A nonzero marker makes the entry a folder, which has a name and nothing more. With 0 a
        // full series record follows, which belongs to the latest folder.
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

void CProjectFileReader::AddFolder(std::string name) {
    std::unique_ptr<CDataSet> folder = CDataSetRegistry::MakeFolder(std::move(name));
    if (!AddItem(folder.get())) {
        return;
    }
    m_pFolder = folder.get();
    m_content.folders.push_back(std::move(folder));
}

void CProjectFileReader::ReadComputed() {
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

// Reads a count and that many doubles, stored as floats. After a failed read the result is an
// empty array and not null, because ReadSeriesRecord compares the sizes of both arrays without
// testing the archive first.
FloatArrayPtr CProjectFileReader::ReadValues() {
    const std::uint32_t count = m_in.ReadCount(sizeof(double));
    const std::span<const std::uint8_t> bytes = m_in.ReadSpan(std::size_t{count} * sizeof(double));
    auto values = std::make_shared<FloatArray>();
    if (!m_in.Ok()) {
        return values;
    }
    // The values go into the series' array block by block through a small buffer that stays in the
    // cache, so the array is written once and never zero-filled first.
    values->reserve(count);
    constexpr std::uint32_t kBlock = 2048;
    std::array<float, kBlock> block;
    const std::uint8_t* at = bytes.data();
    for (std::uint32_t start = 0; start < count; start += kBlock) {
        const std::uint32_t n = std::min(kBlock, count - start);
        for (std::uint32_t k = 0; k < n; ++k, at += sizeof(double)) {
            block[k] = static_cast<float>(LoadLittleDouble(at));
        }
        values->insert(values->end(), block.begin(), block.begin() + n);
    }
    return values;
}

// The order and width of these reads are the file format, so a field can change only together with
// a version test. Callers must check the archive afterwards. The dependents' numbers are left in
// m_pendingDependents, which the caller has to move into the item's slot before the next record
// clears it.
void CProjectFileReader::ReadSeriesRecord(SeriesRecord& r) {
    r.unit = m_in.ReadText();
    r.unitPrefix = m_in.ReadI16();
    LoadDateTime(m_in, r.startTime);
    r.fileWord = m_in.ReadU32();
    r.colour = m_in.ReadU32();
    r.kind = m_in.ReadI16();
    r.fileShortAfterKind = m_in.ReadU16();
    r.fileShortBeforeVideo = m_in.ReadU16();
    r.videoName = PlainFileName(m_in.ReadText());
    if (!r.videoName.empty()) {
        std::error_code error;
        // With the error argument a lookup that fails counts as no file instead of throwing, so a
        // missing video only clears the name.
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
    // From 1.4 on an eight-byte double stands where older files have one byte; the wrong branch
    // would shift all later fields by seven bytes.
    if (m_content.version < kV1_4) {
        r.loggerModel = m_in.ReadU8();
    } else {
        r.modelValue = m_in.ReadDouble();
    }
    r.rangeMin = static_cast<float>(m_in.ReadDouble());
    r.rangeMax = static_cast<float>(m_in.ReadDouble());
    r.sensorNumber = m_in.ReadI16();
    // Each series overwrites this, computed ones included, so the last one read decides. The
    // stored rate code, in contrast, comes from tree series alone.
    m_content.xTimeUnit = AxisTimeUnitForRate(GetRateDescriptor(r.rateCode, r.inputCount, m_kind).timeUnit);

    const std::uint16_t dependents = m_in.ReadU16();
    // Tested before the list is read, since ResolveDependents collects the dependents in an array
    // of this fixed size.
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
        // An annotation takes at least 25 bytes, so 1000 bytes left allow a count of 40. The test
        // must precede resize, which would otherwise allocate for whatever number the file gives.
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

// Does the part common to tree and computed series; the callers add what differs, such as the
// video file or the Y limits. Arrays, texts and annotations are moved out of the record. The node
// has no parent and no item number yet.
std::unique_ptr<CDataSeries> CProjectFileReader::MakeSeries(SeriesRecord&& r) {
    auto series = std::make_unique<CDataSeries>();
    series->SetArrays(std::move(r.x), std::move(r.y));
    series->m_name = std::move(r.name);
    series->m_unit = std::move(r.unit);
    series->m_unitPrefix = r.unitPrefix;
    series->m_startTime = r.startTime;
    series->m_fileWord = r.fileWord;
    series->m_colour = r.colour;
    series->m_nodeKind = r.kind;
    series->m_fileShortAfterKind = r.fileShortAfterKind;
    series->m_fileShortBeforeVideo = r.fileShortBeforeVideo;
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

void CProjectFileReader::AddTreeSeries(SeriesRecord&& record) {
    const std::string videoName = record.videoName;
    auto series = MakeSeries(std::move(record));
    series->m_videoFile = videoName;
    series->m_displayPrefix = series->m_unitPrefix;
    // A range starting at -5 gives the floor -5, one starting at 10 gives 0: the floor is never
    // above 0.
    series->m_autoscaleFloor = series->m_rangeMin <= 0.0f ? series->m_rangeMin : 0.0f;
    if (!AddItem(series.get())) {
        return;
    }
    m_items.back().dependents = std::move(m_pendingDependents);

    // The file keeps no start time of its own for a folder; its first series has the run's.
    if (m_pFolder->GetChildCount() == 0) {
        m_pFolder->m_startTime = series->m_startTime;
    }
    // Every series overwrites these two, so the folder ends with the codes of its last series,
    // while its start time stays that of the first.
    m_pFolder->m_rateCode = series->m_rateCode;
    m_pFolder->m_inputCount = series->m_inputCount;
    // A rate code of 259 becomes 3, and -1 becomes 255.
    m_content.storedRateCode = static_cast<std::int16_t>(series->m_rateCode & 0xFF);
    if (!videoName.empty()) {
        m_content.videoFile = (m_folder / videoName).string();
    }
    // Done last, because the test for the folder's first series above must not count this one.
    m_pFolder->AddChild(std::move(series));
}

// Links each series to its dependents, all or none. The first loop only collects: one number that
// is no series, or that names the series itself or one of its sources, leaves the series without
// dependents, and the file still loads.
void CProjectFileReader::ResolveDependents() {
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

// Follows the sources upward, beginning with series itself, so a series listed as its own
// dependent is caught. The step limit ends the walk even if the links already form a ring, which
// would otherwise never reach null.
bool CProjectFileReader::IsSourceOf(const CDataSet& candidate, const CDataSet& series) const {
    const CDataSet* at = &series;
    for (std::size_t steps = 0; at != nullptr && steps <= m_items.size(); ++steps) {
        if (at == &candidate) {
            return true;
        }
        at = at->GetSource();
    }
    return false;
}

// The type decides how many bytes follow, so an unknown one cannot be skipped and fails the
// archive. A bool takes 16 bits in the file, like kVariantI16, and VariantBool keeps the two
// apart.
VariantValue CProjectFileReader::ReadVariant() {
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

void CProjectFileReader::SkipWords(std::uint16_t count) {
    (void)m_in.ReadSpan(std::size_t{count} * 2);
}

// Serves the plot lines and the X line, which share one layout. A number that names no series
// leaves the line with a null data set, which is not an error.
void CProjectFileReader::ReadPlotLine(CPlotLineInfo& line) {
    line.m_autoscale = m_in.ReadI32();
    line.m_pDataSet = SeriesItem(m_in.ReadU16());
    line.m_decimals = m_in.ReadI16();
    line.m_selectedMark = m_in.ReadI32();
    line.m_numberFormat = m_in.ReadText();
    line.m_logScale = m_in.ReadI32();
    // The maximum comes before the minimum here, the reverse of a series record's range.
    line.m_yMax = static_cast<float>(m_in.ReadDouble());
    line.m_yMin = static_cast<float>(m_in.ReadDouble());
    line.m_value = ReadVariant();
    line.m_colour = m_in.ReadU32();
    line.m_lineWord1 = m_in.ReadI32();
    line.m_visible = m_in.ReadI32();
    line.m_lineWidth = m_in.ReadI16();
    line.m_lineWord3 = m_in.ReadI32();
    line.m_lineWord4 = m_in.ReadI32();
    line.m_markers = m_in.ReadI32();
    line.m_caption = m_in.ReadText();
    line.m_displayPrefix = m_in.ReadI16();
    line.m_scientific = m_in.ReadI16();
    SkipWords(m_in.ReadU16());
    line.m_reservedAfterKind = 0;
}

void CProjectFileReader::ReadGraphs() {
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
        // Tested before the loop, because p indexes m_plotLines directly.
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

// The tables are read and dropped, yet each field must be taken at its exact width, because the
// view words follow. A wrong width would give them false values, possibly without any failure.
void CProjectFileReader::ReadTables() {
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
        // Strictly above: a file of version 1.2 itself has no such word, while the >= tests
        // elsewhere include their version.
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

// Of several folders with the same special name, the first in file order is taken and protected;
// later ones stay ordinary folders. Without any folder in the file, currentRun becomes null.
void CProjectFileReader::FindNamedFolders() {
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
