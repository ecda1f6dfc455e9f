#pragma once

#include "LoggerReplies.h"
#include "PseudoTerminal.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A data logger on a pseudo-terminal, for the end-to-end tests and by hand. It reads the commands
// the program writes to the device at DevicePath() and answers in the dialect of each command:
// the external logger's identify frame EB 92 F0 with a long status (reply kind 2, the echoed F0),
// the built-in logger's identify frame BC 9E 04 08 01 (or 02) with its info block. It can stay
// silent, or answer every identify frame with noise, and put noise before its replies.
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
    void Log(const std::string& line) const;

    CPseudoTerminal m_pty;
    Behaviour m_behaviour = Behaviour::Answer;
    std::size_t m_noiseBefore = 0;
    SimStatus m_status;
    std::function<void(const std::string&)> m_log;
    Bytes m_input;
    std::vector<Bytes> m_commands;
    int m_identifyCount = 0;
    std::uint32_t m_noiseSeed = 12345;
};
