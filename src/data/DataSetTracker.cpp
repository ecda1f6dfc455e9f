/*
 * Hands out subscriptions under rising ids and reports a data set's destruction first to the sets
 * still tracked, then to the listeners in subscription order. A subscription holds the tracker
 * weakly and ends itself by id, so it may outlive the tracker. While listeners are being called, a
 * removal only blanks its entry; the outermost call sweeps the blanks afterwards.
 */
#include "data/DataSetTracker.h"

#include "data/DataSet.h"

#include <algorithm>
#include <utility>

CDataSetTracker::Subscription::Subscription(Subscription&& other) noexcept
    : m_tracker(std::move(other.m_tracker)), m_id(std::exchange(other.m_id, 0)) {}

CDataSetTracker::Subscription& CDataSetTracker::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The subscription held so far ends first; otherwise its listener would stay registered
        // with no handle left to remove it.
        Reset();
        m_tracker = std::move(other.m_tracker);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void CDataSetTracker::Subscription::Reset() {
    if (const std::shared_ptr<CDataSetTracker> tracker = m_tracker.lock()) {
        tracker->Unsubscribe(m_id);
    }
    m_tracker.reset();
    m_id = 0;
}

std::shared_ptr<CDataSetTracker> CDataSetTracker::Create() {
    return std::make_shared<CDataSetTracker>(Token{});
}

CDataSetTracker::Subscription CDataSetTracker::Subscribe(Listener listener) {
    const std::uint64_t id = m_nextId++;
    m_listeners.push_back(Entry{id, std::move(listener)});
    return Subscription(weak_from_this(), id);
}

void CDataSetTracker::Unsubscribe(std::uint64_t id) {
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                 [id](const Entry& entry) { return entry.id == id; });
    if (it == m_listeners.end()) {
        return;
    }
    if (m_notifying > 0) {
        // Destroying walks the list by index; an erase would skip the entry after this one.
        it->listener = nullptr;
    } else {
        m_listeners.erase(it);
    }
}

void CDataSetTracker::Destroying(CDataSet& set) {
    // Erased before the walk, so the dying set is not asked to forget itself.
    m_tracked.erase(&set);
    for (CDataSet* other : m_tracked) {
        other->ForgetDataSet(set);
    }
    ++m_notifying;
    // Entries subscribed from a callback are appended and see this destruction too.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners[i].listener) {
            // A copy: the callback may unsubscribe itself, which empties the entry.
            const Listener listener = m_listeners[i].listener;
            // The callback may also subscribe, and the growing vector would then move a function
            // that is still running.
            listener(set);
        }
    }
    // A listener that destroys another set re-enters here; at depth 2 the inner call leaves the
    // blanks, because the outer loop still holds an index.
    if (--m_notifying == 0) {
        std::erase_if(m_listeners, [](const Entry& entry) { return !entry.listener; });
    }
}
