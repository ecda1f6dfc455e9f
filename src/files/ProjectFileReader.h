#pragma once

#include "data/DataSeries.h"
#include "data/FloatArray.h"
#include "data/VariantValue.h"
#include "files/ProjectContent.h"
#include "format/LoggerKind.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CArchiveReader;
class CDataSet;
class CPlotLineInfo;

// Reads one project file's layout (ProjectFileLayout.h) from an archive into new nodes
// (ProjectContent). One reader serves one read. folder is the project file's folder, where stored
// video names are looked up; the logger kind chooses the sample intervals of the rate codes.
class CProjectFileReader {
public:
    CProjectFileReader(CArchiveReader& in, std::filesystem::path folder, LoggerKind kind);

    // The whole file, or the reason it cannot be read (SerializeProject in ProjectFile.h lists them).
    [[nodiscard]] Result<ProjectContent> Read();

private:
    void ReadMagic();

    // Takes the next item number; false, failing the read, when the file holds too many.
    bool AddItem(CDataSet* item);

    // The data series of an item number, or null for none, for a number not yet read and for a
    // folder.
    [[nodiscard]] CDataSet* SeriesItem(std::uint16_t index) const;

    void ReadTree();

    void AddFolder(std::string name);

    void ReadComputed();

    // FloatArray of a COUNT and that many doubles, read as one block.
    FloatArrayPtr ReadValues();

    // One data-series record as the file holds it.
    struct SeriesRecord;

    void ReadSeriesRecord(SeriesRecord& r);

    // A new data series with what both sections keep of a record.
    std::unique_ptr<CDataSeries> MakeSeries(SeriesRecord&& r);

    void AddTreeSeries(SeriesRecord&& record);

    // Links each series to its dependents once every item is known. A list with an entry that
    // names no series, or that would make a series derived from itself, is dropped whole.
    void ResolveDependents();

    // Whether candidate is source, or a source of source further up.
    [[nodiscard]] bool IsSourceOf(const CDataSet& candidate, const CDataSet& series) const;

    VariantValue ReadVariant();

    // Skips count 16-bit words.
    void SkipWords(std::uint16_t count);

    void ReadPlotLine(CPlotLineInfo& line);

    void ReadGraphs();

    // Saved tables are read past and dropped.
    void ReadTables();

    // The folders that the document keeps pointers to are known by their names, the only thing a
    // folder entry holds; the first of each name is the one.
    void FindNamedFolders();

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
