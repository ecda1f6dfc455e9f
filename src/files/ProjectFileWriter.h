#pragma once

#include "files/ProjectFile.h"
#include "platform/AtomicFile.h"
#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CArchiveWriter;
class CDataNode;
class CDataSet;
class CPlotLineInfo;
class CSavedGraph;

// Writes one project (ProjectSource) in the project file's layout (ProjectFileLayout.h). One writer
// serves one write; the source must not change during it.
class CProjectFileWriter {
public:
    // With a sink, the bytes go on to it a piece at a time (the archive keeps only the latest
    // piece); without one, the archive receives the whole file.
    CProjectFileWriter(const ProjectSource& source, CArchiveWriter& out,
                       const AtomicFileSink* sink = nullptr);

    // The whole file. Fails, having written nothing that counts, when the project holds more folders
    // and series or saved graphs than the file can number.
    [[nodiscard]] Status Write();

private:
    Status Collect();

    void AddItem(const CDataNode* node);

    [[nodiscard]] std::uint16_t IndexOf(const CDataNode* node) const;

    // count values widened to doubles, valueAt(i) giving value i, a block at a time rather than
    // value by value.
    template <class ValueAt>
    void WriteDoubles(std::size_t count, ValueAt valueAt);

    // Hands the bytes so far to the sink once they make a piece, or at the end. After a failed
    // piece nothing more is handed on; the sink's owner reports the failure.
    void Flush(bool last);

    void WriteSeries(const CDataSet& series);

    void WriteVariant(const VariantValue& value);

    void WritePlotLine(const CPlotLineInfo& line);

    void WriteSavedGraph(const CSavedGraph& graph);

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
