#pragma once

#include "data/DataMapView.h"

#include <string>
#include <vector>

// A data map that keeps its items as a plain tree, for tests of what the document and the registry
// show there. Handles are 1-based positions in `items`; deleted items stay in place, marked.
class FakeDataMapView final : public IDataMapView {
public:
    struct Item {
        DataMapItem parent = kNoDataMapItem;
        std::string text;
        std::int32_t image = 0;
        CDataNode* data = nullptr;
        bool expanded = false;
        bool deleted = false;
    };

    DataMapItem InsertRootItem(const std::string& text, std::int32_t image) override;
    DataMapItem InsertChildItem(DataMapItem parent, const std::string& text, std::int32_t image) override;
    void SetItemData(DataMapItem item, CDataNode* node) override;
    [[nodiscard]] CDataNode* GetItemData(DataMapItem item) const override;
    [[nodiscard]] DataMapItem FindDataItem(const CDataNode* node) const override;
    void SetItemImage(DataMapItem item, std::int32_t image) override;
    void ExpandItem(DataMapItem item) override;
    void DeleteItem(DataMapItem item) override;
    void CollapseAll() override;
    void ClearTree() override;
    void CreateGraphsFolder() override { ++graphsFoldersMade; }
    void CreateEditedDataFolder() override { ++editedFoldersMade; }
    void ShowNode(CDataNode* node) override { shownNodes.push_back(node); }

    // The live items under parent (kNoDataMapItem: the top level), in order.
    [[nodiscard]] std::vector<DataMapItem> Children(DataMapItem parent) const;
    [[nodiscard]] const Item& At(DataMapItem item) const;

    std::vector<Item> items;
    bool dataChanged = false; // the document's flag, as InsertChildItem sets it
    int collapseAllCalls = 0;
    int graphsFoldersMade = 0;
    int editedFoldersMade = 0;
    std::vector<CDataNode*> shownNodes;

private:
    [[nodiscard]] Item* Find(DataMapItem item);
    [[nodiscard]] DataMapItem FindUnder(DataMapItem parent, const CDataNode* node) const;
};
