#pragma once

#include <functional>

// Notifications that the machine has resumed from suspend. The source delivers them on the UI
// thread, so the handler may touch the document and the link directly. On Linux the source is
// logind's PrepareForSleep(false) signal where the system bus has logind; elsewhere there is none.
class IPowerNotifications {
public:
    virtual ~IPowerNotifications() = default;
    // Starts delivering each resume to onResume, replacing an earlier handler. Returns false when
    // the system has no source of resume notifications; then the handler is never called.
    virtual bool Start(std::function<void()> onResume) = 0;
    // Ends the delivery; no handler is called after it returns. Harmless when not started.
    virtual void Stop() = 0;
};

// The source where the system has none: Start fails and nothing is ever delivered.
class CNoPowerNotifications final : public IPowerNotifications {
public:
    bool Start(std::function<void()>) override { return false; }
    void Stop() override {}
};
