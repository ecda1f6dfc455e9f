/*
 * Keeps the ownership of the data tree: each node holds its children in a list of unique_ptr, and
 * the parent pointer only points back. Children enter through AddChild and leave through
 * RemoveChild or DeleteChildren, which pass ownership to the caller or destroy them.
 */
#include "data/DataNode.h"

#include <algorithm>
#include <utility>

CDataNode::~CDataNode() {
    (void)DeleteChildren();
}

// If except is not a child, everything is destroyed and null returned. A kept child still has this
// node as its parent pointer.
std::unique_ptr<CDataNode> CDataNode::DeleteChildren(const CDataNode* except) {
    std::unique_ptr<CDataNode> kept;
    // Last child first. Each child leaves the list before it is destroyed, so that nothing reached
    // from its destruction sees a half-destroyed node in the list.
    while (!m_children.empty()) {
        std::unique_ptr<CDataNode> child = std::move(m_children.back());
        m_children.pop_back();
        if (except != nullptr && child.get() == except) {
            // Otherwise child still owns the node and destroys it at the end of this pass.
            kept = std::move(child);
        }
    }
    m_children.shrink_to_fit();
    return kept;
}

void CDataNode::AddChild(std::unique_ptr<CDataNode> child) {
    if (child == nullptr) {
        return;
    }
    // Does not touch a former parent's list; the caller must already own the child, for instance
    // from RemoveChild.
    child->m_pParent = this;
    m_children.push_back(std::move(child));
}

std::unique_ptr<CDataNode> CDataNode::RemoveChild(const CDataNode* child) {
    const auto it =
        std::find_if(m_children.begin(), m_children.end(),
                     [child](const std::unique_ptr<CDataNode>& entry) { return entry.get() == child; });
    if (child == nullptr || it == m_children.end()) {
        return nullptr;
    }
    // Moved out first, because erasing the entry would otherwise destroy the node.
    std::unique_ptr<CDataNode> removed = std::move(*it);
    m_children.erase(it);
    return removed;
}

CDataNode* CDataNode::GetChild(std::int32_t index) const {
    if (index < 0 || index >= GetChildCount()) {
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)].get();
}
