/*
 * Keeps the tree as one flat vector in which each item holds its parent's handle, and finds
 * children by scanning for that handle. Deletion only marks an item, so positions never shift and
 * a handle stays tied to its item for good. Find serves the changing calls and ignores unknown or
 * deleted handles, while At throws on unknown ones and still returns deleted items.
 */
#include "support/FakeDataMapView.h"

#include <cstddef>
#include <stdexcept>

namespace {
// The first item sits at position 0 and has handle 1.
std::size_t Position(DataMapItem item) {
    return static_cast<std::size_t>(item) - 1;
}
DataMapItem Handle(std::size_t position) {
    return static_cast<DataMapItem>(position + 1);
}
} // namespace

DataMapItem FakeDataMapView::InsertRootItem(const std::string& text, std::int32_t image) {
    items.push_back(Item{kNoDataMapItem, text, image});
    return Handle(items.size() - 1);
}

DataMapItem FakeDataMapView::InsertChildItem(DataMapItem parent, const std::string& text,
                                             std::int32_t image) {
    items.push_back(Item{parent, text, image});
    dataChanged = true;
    return Handle(items.size() - 1);
}

// The pointer goes into items, so an insertion may invalidate it; use it at once and don't keep
// it.
FakeDataMapView::Item* FakeDataMapView::Find(DataMapItem item) {
    if (item == kNoDataMapItem || Position(item) >= items.size() || items[Position(item)].deleted) {
        return nullptr;
    }
    return &items[Position(item)];
}

const FakeDataMapView::Item& FakeDataMapView::At(DataMapItem item) const {
    if (item == kNoDataMapItem || Position(item) >= items.size()) {
        throw std::out_of_range("no such data-map item");
    }
    return items[Position(item)];
}

void FakeDataMapView::SetItemData(DataMapItem item, CDataNode* node) {
    if (Item* entry = Find(item)) {
        entry->data = node;
    }
}

CDataNode* FakeDataMapView::GetItemData(DataMapItem item) const {
    return item == kNoDataMapItem || Position(item) >= items.size() || items[Position(item)].deleted
               ? nullptr
               : items[Position(item)].data;
}

std::vector<DataMapItem> FakeDataMapView::Children(DataMapItem parent) const {
    std::vector<DataMapItem> children;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].deleted && items[i].parent == parent) {
            children.push_back(Handle(i));
        }
    }
    return children;
}

// Searches depth first: a child's whole subtree is tried before its next sibling, and the first
// match wins.
DataMapItem FakeDataMapView::FindUnder(DataMapItem parent, const CDataNode* node) const {
    for (const DataMapItem child : Children(parent)) {
        if (At(child).data == node) {
            return child;
        }
        if (const DataMapItem found = FindUnder(child, node); found != kNoDataMapItem) {
            return found;
        }
    }
    return kNoDataMapItem;
}

DataMapItem FakeDataMapView::FindDataItem(const CDataNode* node) const {
    return FindUnder(kNoDataMapItem, node);
}

void FakeDataMapView::SetItemImage(DataMapItem item, std::int32_t image) {
    if (Item* entry = Find(item)) {
        entry->image = image;
    }
}

void FakeDataMapView::ExpandItem(DataMapItem item) {
    if (Item* entry = Find(item)) {
        entry->expanded = true;
    }
}

void FakeDataMapView::DeleteItem(DataMapItem item) {
    if (Item* entry = Find(item)) {
        entry->deleted = true;
        // Children matches on the parent handle alone, so it still finds them although their
        // parent is already marked deleted.
        for (const DataMapItem child : Children(item)) {
            DeleteItem(child);
        }
    }
}

void FakeDataMapView::CollapseAll() {
    ++collapseAllCalls;
    for (Item& item : items) {
        item.expanded = false;
    }
}

// Entries stay in the vector, so handles go on counting: after clearing three items, the next
// insertion gets handle 4.
void FakeDataMapView::ClearTree() {
    for (Item& item : items) {
        item.deleted = true;
    }
}
