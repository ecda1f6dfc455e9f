#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The entries and the selection of one of the main view's two plot lists (the graph plot list and
// the meter plot list), as the document fills them. The widget mirrors it in a drop-down list.
// UI thread only.
class CPlotList {
public:
    // Called after every change, for the widget to follow; none by default.
    void SetChangeHandler(std::function<void()> handler) { m_onChanged = std::move(handler); }

    void Clear() {
        m_entries.clear();
        m_selected = -1;
        Changed();
    }
    void Add(std::string label) {
        m_entries.push_back(std::move(label));
        Changed();
    }
    [[nodiscard]] std::int32_t GetCount() const { return static_cast<std::int32_t>(m_entries.size()); }
    [[nodiscard]] const std::vector<std::string>& Entries() const { return m_entries; }
    // Selects entry i; an index outside the list selects nothing (-1).
    void SetSelection(std::int32_t i) {
        m_selected = i >= 0 && i < GetCount() ? i : -1;
        Changed();
    }
    [[nodiscard]] std::int32_t GetSelection() const { return m_selected; }

private:
    void Changed() {
        if (m_onChanged) {
            m_onChanged();
        }
    }

    std::function<void()> m_onChanged;
    std::vector<std::string> m_entries;
    std::int32_t m_selected = -1;
};
