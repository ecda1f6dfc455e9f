#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A fixed list of steps with pauses between them, for hardware waits that must keep their order
// and length without freezing the window: instead of sleeping, the sequence stops at a pause and
// goes on when Poll is called after the pause has run out.
//
// Steps run on the caller's thread (the UI thread), inside Start and Poll. A step may read the
// clock but must not start or poll its own sequence. Pauses are minimums: a late Poll runs the
// following steps late, never early.
class CTimedSequence {
public:
    // Asks the event loop to call Poll again after the given number of milliseconds.
    using WakeRequest = std::function<void(std::uint64_t ms)>;

    explicit CTimedSequence(const IClock& clock) : m_clock(clock) {}

    // Building the list; only while the sequence is not running.
    CTimedSequence& Then(std::function<void()> step);
    CTimedSequence& Pause(std::uint64_t ms);

    // Called each time the sequence stops at a pause, with the pause's length; none by default.
    void SetWakeRequest(WakeRequest wake) { m_wake = std::move(wake); }

    // Runs the steps from the first one up to the first pause (or to the end). A sequence that is
    // running is not restarted.
    void Start();
    // Runs the steps whose pause has run out. Returns true when the sequence has finished.
    bool Poll();
    // Runs every remaining step at once, skipping the pauses (for a shutdown that cannot wait).
    void Finish();
    // Drops the remaining steps; a step that is running finishes, and no later one runs.
    void Stop();

    [[nodiscard]] bool IsRunning() const { return m_running; }
    // Milliseconds until the current pause runs out; std::nullopt when not running.
    [[nodiscard]] std::optional<std::uint64_t> MsUntilDue() const;

private:
    struct Step {
        std::function<void()> action; // empty for a pause
        std::uint64_t pauseMs = 0;
    };
    void RunUntilPause();

    const IClock& m_clock;
    std::vector<Step> m_steps;
    WakeRequest m_wake;
    std::size_t m_next = 0;
    std::uint64_t m_dueMs = 0;
    bool m_running = false;
};
