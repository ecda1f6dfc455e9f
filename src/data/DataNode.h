#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// `GetType` of the nodes of the experiment data tree.
enum DataNodeType : std::int32_t {
    kNodeRoot = 1,
    kNodeDataSet = 2, // folders, the computed-data folder, the channel data sets, the file reader's scratch
    kNodeDataSeries = 3,
    kNodeSavedGraph = 4,
    kNodeSavedTable = 5,
};

// `DataNodeKind`: the 16-bit kind that the makers give a node and the project file keeps. Other
// values are stored unchanged.
enum DataNodeKind : std::int16_t {
    kKindLoggedSeries = 1,
    kKindManualColumn = 2,
    kKindRunFolder = 5,
    kKindPreviewRunFolder = 6, // never saved
    kKindTimingResult = 7,
};

// A node of the experiment data tree; as itself, the tree's root.
//
// A node owns its children; destroying a node, through a pointer of any node type, destroys its
// children first. The parent pointer is non-owning: `AddChild` sets it, `RemoveChild` leaves it, and
// it is cleared when the parent, being a tracked data set, is destroyed (see DataSetTracker.h).
// UI thread only.
class CDataNode {
public:
    CDataNode() = default;
    virtual ~CDataNode();
    CDataNode(const CDataNode&) = delete;
    CDataNode& operator=(const CDataNode&) = delete;

    [[nodiscard]] virtual std::int32_t GetId() const { return m_id; }
    [[nodiscard]] virtual std::int32_t GetType() const { return kNodeRoot; }
    // Destroys every child except `except` (none destroys all) and empties the child list. The
    // excepted child, when it was a child, is handed back to the caller.
    [[nodiscard]] std::unique_ptr<CDataNode> DeleteChildren(const CDataNode* except = nullptr);
    // The root shows nothing; data sets set their visible and shown flags.
    virtual void SetShown(std::int32_t /*value*/) {}

    // Appends the child and makes this node its parent. A null child is ignored.
    void AddChild(std::unique_ptr<CDataNode> child);
    // Takes the child out of the child list and hands it to the caller, who decides whether it
    // lives on; null when it is not a child. The child keeps its parent pointer.
    [[nodiscard]] std::unique_ptr<CDataNode> RemoveChild(const CDataNode* child);
    // The child at index, or null when the index is below 0 or not below the count.
    [[nodiscard]] CDataNode* GetChild(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetChildCount() const { return static_cast<std::int32_t>(m_children.size()); }

    [[nodiscard]] CDataNode* GetParent() const { return m_pParent; }
    // Makers set the parent of a node before it is added to the tree (it may never be).
    void SetParent(CDataNode* parent) { m_pParent = parent; }

    std::string m_name;    // shown in the data map and the plot lists
    std::int32_t m_id = 0; // answered by GetId of the root and of plain data sets
    // No known meaning: m_reservedNodeText and m_reserved are kept with the node and nothing reads
    // them; the project file keeps m_fileWord and m_fileShortBeforeVideo (written before the video
    // file name) of a data series.
    std::string m_reservedNodeText;
    std::int32_t m_reserved = 0;
    std::int32_t m_bProtected = 0; // "Graphs", "Edited data", "Manual curve fit": deleting data leaves them
    std::int16_t m_nodeKind = 0;   // DataNodeKind
    std::uint32_t m_fileWord = 0;
    std::uint16_t m_fileShortBeforeVideo = 0;
    std::string m_videoFile; // video of the data, relative to the project file's folder

private:
    std::vector<std::unique_ptr<CDataNode>> m_children;
    CDataNode* m_pParent = nullptr;
};
