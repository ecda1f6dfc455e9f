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
// Single-threaded: Pump does all the work, on the caller's thread. Its replies contain no byte
// that starts a reply header by chance.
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

    // Reads what has arrived and answers every complete command. When waitMs > 0 and no complete
    // command has come yet, waits up to that long for one. Returns the number of commands handled.
    int Pump(int waitMs = 0);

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
};
