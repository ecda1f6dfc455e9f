#pragma once

#include "data/DataMapView.h"
#include "data/DataSetTracker.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class IDataTreeHost;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The data-tree pane: every folder, data series and saved graph that the document holds, each item
// carrying its node, with "Show" and "Hide" under the tree and a menu on each item ("Display On
// Graph", "Delete Data"). The document and the registry insert the items (IDataMapView); an item
// leaves the tree when its node is destroyed, so no item ever holds a node that is gone.
//
// Item handles (DataMapItem) are numbers that stay unique for the pane's life: a handle of a deleted
// item finds nothing. The main view makes the pane with the document and puts it in the strip
// beside the graph, the table or the meters. UI thread only.
class CDataMapView final : public QWidget, public IDataMapView {
    Q_OBJECT

public:
    explicit CDataMapView(IDataTreeHost& document, QWidget* parent = nullptr);
    ~CDataMapView() override;

    // IDataMapView
    DataMapItem InsertRootItem(const std::string& text, std::int32_t image) override;
    // Under parent after its last child; at the top level for kNoDataMapItem or a handle that finds
    // nothing. Sets the document's data-changed flag.
    DataMapItem InsertChildItem(DataMapItem parent, const std::string& text, std::int32_t image) override;
    void SetItemData(DataMapItem item, CDataNode* node) override;
    [[nodiscard]] CDataNode* GetItemData(DataMapItem item) const override;
    [[nodiscard]] DataMapItem FindDataItem(const CDataNode* node) const override;
    void SetItemImage(DataMapItem item, std::int32_t image) override;
    void ExpandItem(DataMapItem item) override;
    // The item and the items under it.
    void DeleteItem(DataMapItem item) override;
    void CollapseAll() override;
    // Deletes every item; "Show" and "Hide" are disabled.
    void ClearTree() override;
    void CreateGraphsFolder() override;
    void CreateEditedDataFolder() override;
    void ShowNode(CDataNode* node) override;

    // The node of the first item, in pre-order, whose node is named exactly so (case counts).
    [[nodiscard]] CDataNode* FindNodeByName(const std::string& name) const;
    // The image an item was given; -1 for a handle that finds nothing.
    [[nodiscard]] std::int32_t GetItemImage(DataMapItem item) const;
    // The node of the selected item, or null.
    [[nodiscard]] CDataNode* GetSelectedNode() const;
    // Selects the item (kNoDataMapItem: none).
    void SelectItem(DataMapItem item);
    // The item's menu: "Delete Data" for a folder; "Display On Graph" (checked while shown) and
    // "Delete Data" for the others. Null without a node. Its actions work on the node; the caller
    // runs the menu and deletes it.
    [[nodiscard]] std::unique_ptr<QMenu> MakeItemMenu(CDataNode* node);

    [[nodiscard]] QTreeWidget* GetTree() const { return m_tree; }
    [[nodiscard]] QPushButton* GetShowButton() const { return m_btnShow; }
    [[nodiscard]] QPushButton* GetHideButton() const { return m_btnHide; }

private:
    [[nodiscard]] QTreeWidgetItem* Item(DataMapItem item) const;
    [[nodiscard]] DataMapItem Handle(const QTreeWidgetItem* item) const;
    [[nodiscard]] static CDataNode* NodeOf(const QTreeWidgetItem* item);
    // Pre-order over every item: first child, else next sibling, else the next sibling of the
    // nearest ancestor that has one.
    [[nodiscard]] QTreeWidgetItem* NextItem(QTreeWidgetItem* item) const;
    [[nodiscard]] QTreeWidgetItem* FirstItem() const;
    DataMapItem Register(QTreeWidgetItem* item, const std::string& text, std::int32_t image);
    void Forget(QTreeWidgetItem* item);
    void NodeDestroyed(const CDataNode& gone);
    void SelectionChanged();
    void OpenItemMenu(const QPoint& position);
    void OnShow();
    void OnHide();
    void DisplayOnGraph(CDataNode* node);

    QPushButton* m_btnShow = nullptr;
    QPushButton* m_btnHide = nullptr;
    IDataTreeHost* m_pDocument;
    QTreeWidget* m_tree = nullptr;
    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> m_items; // by handle
    std::uintptr_t m_nextHandle = 1;
    CDataSetTracker::Subscription m_destroyedNodes;
};
