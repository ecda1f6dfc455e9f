#pragma once

// The machine's suspend lock, taken while the logger records: a suspend the user asks for then
// waits for an answer instead of stopping the experiment. UI thread only.
class ISuspendLock {
public:
    virtual ~ISuspendLock() = default;
    // Each returns false when the machine has no such service.
    virtual bool Lock() = 0;
    virtual bool Unlock() = 0;
    // Cancels the suspend the user asked for.
    virtual bool Cancel() = 0;
    // Whether Cancel can keep the machine awake once it has asked to suspend. Where it cannot, the
    // lock only delays the suspend, and a run must be stopped before the lock is let go.
    [[nodiscard]] virtual bool CanCancel() const { return true; }
};

// Where no suspend lock service exists: each call fails, writing "<function>() is not
// implemented.\n\r" to the debug output.
class CNoSuspendLock final : public ISuspendLock {
public:
    bool Lock() override;
    bool Unlock() override;
    bool Cancel() override;
};
