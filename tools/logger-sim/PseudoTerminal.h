#pragma once

#include <cstdint>
#include <string>

// A pseudo-terminal pair whose slave end stands in for the logger's serial device. The simulator
// talks on the master end; the program under test opens the slave by its path. The object keeps a
// slave descriptor of its own open for its whole life, so that the program may close and reopen the
// device without the master seeing a hang-up in between. Both ends are raw from the start.
class CPseudoTerminal {
public:
    // Throws std::runtime_error when the system has no pseudo-terminals to give.
    CPseudoTerminal();
    ~CPseudoTerminal();
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    [[nodiscard]] const std::string& SlavePath() const { return m_slavePath; }
    [[nodiscard]] int MasterFd() const { return m_master; }
    [[nodiscard]] int SlaveFd() const { return m_slave; }

    // Writes all bytes to the master end. With delivery awaited (the default), also waits (at most a
    // second) until the slave end can read them, so that a reader stepping in turn with the
    // simulator finds them at once; a reader on another thread or process must not be awaited.
    // Returns false when they could not be written.
    bool WriteToSlave(const std::uint8_t* bytes, std::size_t count);
    void SetAwaitDelivery(bool await) { m_awaitDelivery = await; }
    // Bytes the slave end holds unread.
    [[nodiscard]] int SlaveWaiting() const;
    // The speed the line is set to, in baud; 0 when unknown.
    [[nodiscard]] std::uint32_t LineSpeed() const;
    // Closes both ends this object holds: the program's end sees the line hang up.
    void HangUp();

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    bool m_awaitDelivery = true;
};

// Puts a terminal into raw mode: no echo, no line editing, no signal characters, no CR or LF
// translation, no flow control.
void MakeTerminalRaw(int fd);
