#pragma once

#include "BuiltInSimState.h"
#include "LoggerReplies.h"
#include "PseudoTerminal.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A data logger on a pseudo-terminal, for the end-to-end tests and by hand. It reads the commands
// the program writes to the device at DevicePath() and answers in the dialect of each command:
// the external logger's identify frame EB 92 F0 with a long status (reply kind 2, the echoed F0),
// the built-in logger's identify frame BC 9E 04 08 01 (or 02) with its info block, and every
// further command as the logger answers it (see SimulatedLoggerCommands.cpp): a set-up is held and
// echoed with a status that reports it. It can stay silent, leave chosen commands unanswered,
// answer late, answer a set-up with a status that reports something else, or answer every identify
// frame with noise, and put noise before its replies.
//
// It runs experiments as the loggers do (see SimulatedRun.cpp), paced by its clock: the external
// logger's slow runs (a status and one packed frame per sample), fast runs (one status, then a
// stream of packed or word frames), manual samples, live values and photogate timing results; the
// built-in logger's runs of data frames that stop at the sample count, its manual samples, live
// values and timing results. The raw readings are the test's choice, and a run can carry noise, a
// cut or a lost frame, fall silent or hang up the line at a chosen sample.
//
// Single-threaded: Pump does all the work, on the caller's thread. Its replies contain no byte
// that starts a reply header by chance.
// One passage of a photogate timing run: the times in units of 0.1 ms (external) and the four
// counts of the built-in logger's 18.432 MHz clock.
struct SimPassage {
    std::uint16_t t1 = 0;
    std::uint16_t t2 = 0;
    std::uint16_t t3 = 0;
    std::array<std::uint32_t, 4> counts{};
};

// What can go wrong in a run, each at a sample index from 0 (-1: never).
struct SimRunFaults {
    int noiseBefore = -1; // noise bytes ahead of this sample's status (slow runs)
    std::size_t noiseBytes = 12;
    int cutFrame = -1;   // only the first half of this sample's frame goes out
    int dropSample = -1; // this sample goes out not at all
    int silentFrom = -1; // from this sample on, nothing is sent or answered
    int hangUpAt = -1;   // the line hangs up at this sample
};

// An experiment the logger recorded on its own and holds for a download. The external logger's
// blocks report `setup` in their status (inputs, sensors, rate, sample count, model, trigger); the
// built-in logger packs the readings by its own set-up (SimBuiltInState). Readings are raw 12-bit
// values sample by sample, `setup.inputsUsed` to a sample, in input order.
struct SimStoredExperiment {
    SimStatus setup;
    std::vector<std::uint16_t> readings;
};

// The external logger's stored form of an experiment's readings: 2 bytes per value at rate codes
// 8 to 10 and 14, 3 bytes per 2 values on model 9, 5 bytes per 4 values on the other models.
[[nodiscard]] Bytes BuildStoredExperiment(const SimStatus& setup, const std::vector<std::uint16_t>& readings);

// The acknowledgement the external logger expects after a block: the status byte, the additive
// sums of the status body and of the block's bytes and the protocol's fixed offset, modulo 256.
inline constexpr std::uint8_t kSimAckOffset = 0x21;

// What can go wrong in a download, at a block (external) or chunk (built-in) index from 0 (-1: never).
struct SimDownloadFaults {
    int repeatBlock = -1;   // this block goes out a second time after it was acknowledged
    int stallAt = -1;       // from this block or chunk on nothing more is sent
    int hangUpAt = -1;      // the line hangs up instead of sending this block or chunk
    bool corruptSum = false; // the built-in image ends with a wrong 16-bit sum
};

class CSimulatedLogger {
public:
    enum class Behaviour {
        Answer, // replies as a logger does
        Silent, // reads every command and answers none
        Noise,  // answers each identify frame with noise only
    };

    // Throws std::runtime_error when no pseudo-terminal can be had.
    CSimulatedLogger();

    [[nodiscard]] const std::string& DevicePath() const { return m_pty.SlavePath(); }
    void SetBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    // Noise bytes written before every reply.
    void SetNoiseBeforeReplies(std::size_t count) { m_noiseBefore = count; }
    // The status its external replies report.
    [[nodiscard]] SimStatus& Status() { return m_status; }
    // Receives a line per command and reply, for a watching user.
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }
    // Commands with this command byte (external) or type byte (built-in) go unanswered.
    void IgnoreCommand(std::uint8_t command) { m_ignored.insert(command); }
    void AnswerCommand(std::uint8_t command) { m_ignored.erase(command); }
    // Every reply goes out only after this many further calls of Pump.
    void SetReplyDelay(int pumps) { m_replyDelayPumps = pumps; }
    // Changes the status a set-up is echoed with, after the set-up was taken: a logger that answers
    // wrongly.
    void SetSetupEchoChange(std::function<void(SimStatus&)> change) { m_setupEchoChange = std::move(change); }
    // What the logger holds and reports besides its status.
    [[nodiscard]] SimHeld& Held() { return m_held; }
    [[nodiscard]] SimBuiltInState& BuiltIn() { return m_builtIn; }
    // See CPseudoTerminal::SetAwaitDelivery; off when the program runs in another process.
    void SetAwaitDelivery(bool await) { m_pty.SetAwaitDelivery(await); }

    // Reads what has arrived and answers every complete command, then sends what a run has due by
    // the clock. When waitMs > 0 and no complete command has come yet, waits up to that long for one.
    // Returns the number of commands handled.
    int Pump(int waitMs = 0);

    // --- Runs ---
    // The time in milliseconds that paces a run; the steady clock unless set.
    void SetClock(std::function<std::uint64_t()> nowMs) { m_nowMs = std::move(nowMs); }
    // The raw 12-bit reading of active channel k (in input order) at sample s (from 0); by default
    // 100 + 400 × k + s, rounded to 12 bits.
    void SetReadings(std::function<std::uint16_t(int channel, int sample)> readings) {
        m_readings = std::move(readings);
    }
    [[nodiscard]] SimRunFaults& Faults() { return m_faults; }

    // --- Downloads (SimulatedDownload.cpp) ---
    // The experiments the logger holds: EB 92 85 reports their count, EB 92 55 (and the built-in
    // BC 9E 03 AA) sends the last one, EB 92 5A n experiment n from 1. While an external download
    // runs, every byte the program writes is an acknowledgement; Commands() lists each as one byte.
    void StoreExperiment(SimStoredExperiment experiment) { m_stored.push_back(std::move(experiment)); }
    [[nodiscard]] SimDownloadFaults& DownloadFaults() { return m_downloadFaults; }
    [[nodiscard]] bool IsDownloading() const { return m_transfer.on; }
    // External blocks sent (repeats included) and the acknowledgements received, in order.
    [[nodiscard]] int BlocksSent() const { return m_transfer.blocksSent; }
    [[nodiscard]] const Bytes& AcksReceived() const { return m_transfer.acks; }
    // The built-in chunk requests received, and the byte count each chunk carries at most.
    [[nodiscard]] int ChunkRequests() const { return m_transfer.chunkRequests; }
    static constexpr std::size_t kChunkBytes = 256;
    // The passages a timing run reports, all at once after it starts.
    void SetPassages(std::vector<SimPassage> passages) { m_passages = std::move(passages); }
    [[nodiscard]] bool IsRunning() const { return m_run.on; }
    // The samples of the current or last run that went out whole.
    [[nodiscard]] int SamplesSent() const { return m_run.sent; }
    // Closes the line as an unplugged cable does: nothing more goes either way.
    void HangUp();
    [[nodiscard]] bool IsHungUp() const { return m_hungUp; }

    // Every complete command received, in order, as its bytes.
    [[nodiscard]] const std::vector<Bytes>& Commands() const { return m_commands; }
    [[nodiscard]] int IdentifyCount() const { return m_identifyCount; }
    // The speed the program set the line to.
    [[nodiscard]] std::uint32_t LineSpeed() const { return m_pty.LineSpeed(); }

private:
    int HandleInput();
    void Answer(const Bytes& command);
    void Reply(const Bytes& reply);
    void SendNoise(std::size_t count);
    // "what" and the bytes in hexadecimal, to the log when one is set; nothing is formatted without.
    void Log(const char* what, const Bytes& bytes) const;
    void AnswerFurtherCommand(const Bytes& command);
    void AnswerExternal(const Bytes& command);
    void AnswerBuiltIn(const Bytes& command);
    void TakeExternalSetup(const Bytes& command);
    void ReplyExternal(std::uint8_t statusByte, const SimStatus& status, std::uint8_t echo,
                       const Bytes& tail = {});
    void ReleaseDelayedReplies();

    // SimulatedRun.cpp
    struct SimRun {
        bool on = false;
        bool builtIn = false;
        bool fast = false;       // a stream of frames after one status
        bool wordFrames = false; // the fastest model-9 rates
        bool continuous = false; // records until stopped
        std::size_t inputs = 0;
        std::uint64_t startMs = 0;
        double intervalMs = 0.0;
        int next = 0;  // the sample due next
        int count = 0; // samples of a counted run
        int sent = 0;
        int manualSamples = 0;
    };
    [[nodiscard]] std::uint64_t NowMs() const;
    [[nodiscard]] std::vector<std::uint16_t> Readings(int sample) const;
    void StartExternalRun();
    void StartBuiltInRun();
    void StopRun();
    void SendExternalManualSample();
    void SendBuiltInManualSample();
    void SendDueSamples();
    void SendExternalSample(int sample);
    void SendBuiltInSample(int sample);
    // The sample's frame with the cut fault applied; false when the whole sample is dropped.
    bool ApplyFaults(int sample, Bytes& frame);
    void SendTimingResults(bool builtIn);
    void SendRaw(const Bytes& bytes);

    // SimulatedDownload.cpp
    struct SimTransfer {
        bool on = false;
        bool builtIn = false;
        Bytes data;         // the stored bytes, or the built-in image with its sum
        SimStatus setup;    // what the external blocks' statuses report
        std::size_t next = 0; // the block (external) or chunk (built-in) index due
        std::size_t offset = 0; // built-in: the image's bytes sent
        std::uint8_t expectedAck = 0;
        int acksAwaited = 0;
        int wrongAcks = 0;
        bool repeated = false;
        int blocksSent = 0;
        int chunkRequests = 0;
        Bytes acks;
    };
    void StartExternalDownload(std::size_t experiment);
    void SendBlock(std::size_t block);
    void TakeAck(std::uint8_t ack);
    void StartBuiltInDownload();
    void SendChunk();

    CPseudoTerminal m_pty;
    Behaviour m_behaviour = Behaviour::Answer;
    std::size_t m_noiseBefore = 0;
    SimStatus m_status;
    std::function<void(const std::string&)> m_log;
    Bytes m_input;
    std::vector<Bytes> m_commands;
    int m_identifyCount = 0;
    std::uint32_t m_noiseSeed = 12345;

    std::set<std::uint8_t> m_ignored;
    int m_replyDelayPumps = 0;
    long m_pumps = 0;
    std::deque<std::pair<long, Bytes>> m_delayed; // replies and the pump that releases them
    std::function<void(SimStatus&)> m_setupEchoChange;
    SimHeld m_held;
    SimBuiltInState m_builtIn;
    std::uint8_t m_lastCommand = 0; // the command byte of the previous external command

    std::function<std::uint64_t()> m_nowMs;
    std::function<std::uint16_t(int, int)> m_readings;
    SimRunFaults m_faults;
    std::vector<SimPassage> m_passages;
    SimRun m_run;
    bool m_hungUp = false;
    std::vector<SimStoredExperiment> m_stored;
    SimDownloadFaults m_downloadFaults;
    SimTransfer m_transfer;
};
