#pragma once

#include <cstdint>
#include <string>

class CDataNode;

// An item of the data map's tree; kNoDataMapItem is none.
enum class DataMapItem : std::uintptr_t {};
inline constexpr DataMapItem kNoDataMapItem{};

// Images of data-map items (normal and selected image alike).
enum DataMapImage : std::int32_t {
    kImageGraphsFolder = 0,
    kImageFolder = 2,
    kImageEditedFolder = 3, // "Edited data" and "Manual curve fit"
    kImageShownGraph = 4,   // the saved graph that the graph shows
    kImageDataSeries = 11,  // data series and saved graphs
};

// What the document and the registry need of the data-tree pane. Each item carries, as its data,
// the node it shows (non-owning). UI thread only.
class IDataMapView {
public:
    virtual ~IDataMapView() = default;

    // A top-level item after the last one.
    virtual DataMapItem InsertRootItem(const std::string& text, std::int32_t image) = 0;
    // An item under parent after its last child (kNoDataMapItem: at the top level), without state
    // image. Sets the document's data-changed flag.
    virtual DataMapItem InsertChildItem(DataMapItem parent, const std::string& text, std::int32_t image) = 0;
    virtual void SetItemData(DataMapItem item, CDataNode* node) = 0;
    // The node an item carries; null for none.
    [[nodiscard]] virtual CDataNode* GetItemData(DataMapItem item) const = 0;
    // The item whose data is the node (a pre-order walk over all items), or kNoDataMapItem.
    [[nodiscard]] virtual DataMapItem FindDataItem(const CDataNode* node) const = 0;
    // No effect for kNoDataMapItem.
    virtual void SetItemImage(DataMapItem item, std::int32_t image) = 0;
    virtual void ExpandItem(DataMapItem item) = 0;
    virtual void DeleteItem(DataMapItem item) = 0;
    // Collapses the root item and every item of a pre-order walk.
    virtual void CollapseAll() = 0;
    // Deletes all items.
    virtual void ClearTree() = 0;

    // Makes the document's protected "Graphs" folder (image 0, not a child of the root).
    virtual void CreateGraphsFolder() = 0;
    // Makes the document's protected "Edited data" folder (image 3, a child of the root).
    virtual void CreateEditedDataFolder() = 0;
    // Shows a run's data sets, or one hidden data set, on the graph and in the table.
    virtual void ShowNode(CDataNode* node) = 0;
};
