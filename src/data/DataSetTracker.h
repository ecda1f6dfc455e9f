#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class CDataSet;

// Keeps non-owning data-set pointers from dangling. Data sets attached to a tracker
// (CDataSet::AttachTracker; the registry attaches every folder and data series it makes) report
// their destruction here. The tracker then
//   1. has every other tracked data set drop its pointers to the one that goes
//      (CDataSet::ForgetDataSet: parent, source, dependents, smoothing source, function inputs,
//      saved-graph plot lines), and
//   2. calls each subscriber, which drops its own pointers (plot lists, table columns, cursors).
// A subscriber receives the data set while its destructor runs: compare its address, read nothing.
//
// The tracker lives as long as the longest of its owner and the data sets attached to it, so
// destruction order does not matter. UI thread only; a subscriber may subscribe, unsubscribe and
// destroy other data sets from its callback.
class CDataSetTracker : public std::enable_shared_from_this<CDataSetTracker> {
public:
    using Listener = std::function<void(const CDataSet& gone)>;

    // Ends its subscription when destroyed (or reset); move-only.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Reset();

    private:
        friend class CDataSetTracker;
        Subscription(std::weak_ptr<CDataSetTracker> tracker, std::uint64_t id)
            : m_tracker(std::move(tracker)), m_id(id) {}
        std::weak_ptr<CDataSetTracker> m_tracker;
        std::uint64_t m_id = 0;
    };

    [[nodiscard]] static std::shared_ptr<CDataSetTracker> Create();

    [[nodiscard]] Subscription Subscribe(Listener listener);
    [[nodiscard]] std::size_t GetTrackedCount() const { return m_tracked.size(); }

private:
    friend class CDataSet;
    // Only Create makes a tracker: subscriptions need it to be held by a shared pointer.
    struct Token {
        explicit Token() = default;
    };

public:
    explicit CDataSetTracker(Token) {}

private:
    void Track(CDataSet& set) { m_tracked.insert(&set); }
    void Untrack(CDataSet& set) { m_tracked.erase(&set); }
    void Destroying(CDataSet& set);
    void Unsubscribe(std::uint64_t id);

    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    std::unordered_set<CDataSet*> m_tracked;
    std::vector<Entry> m_listeners;
    std::uint64_t m_nextId = 1;
    int m_notifying = 0; // nesting depth of Destroying's listener calls
};
