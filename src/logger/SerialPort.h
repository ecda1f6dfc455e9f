#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The one serial line to the data logger: a POSIX terminal device in raw mode without flow control.
// The logger link owns one for the whole run and opens and closes it during the logger search. Not
// thread-safe; the UI thread makes every call. Reads, writes and the waiting-byte count return 0 on
// a closed port without touching the system.
class CSerialPort {
public:
    // The speed after construction, for the external logger.
    static constexpr std::uint32_t kDefaultBaudRate = 19200;

    CSerialPort() = default;
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Writes all the bytes unless the line stays blocked past a deadline of 10 ms plus twice the
    // bytes' transmission time at the port's speed. Returns the number written.
    virtual std::size_t Write(std::span<const std::uint8_t> bytes);
    // Reads what has arrived, up to bytes.size(), waiting at most 10 ms for the first byte. Returns
    // the number read, 0 when nothing came.
    virtual std::size_t Read(std::span<std::uint8_t> bytes);
    // Writes one whole frame; false (and a debug text) when the port is closed or the frame did not
    // go out whole.
    bool WriteFrame(std::span<const std::uint8_t> frame);

    [[nodiscard]] virtual bool IsOpen() const;
    // Closes an open port; nothing when it is closed.
    virtual void Close();
    // Closes the port if open, then opens the device and configures it: the given speed, byte size
    // (5 to 8), parity (0 none, 1 odd, 2 even) and stop bits (0 one, 2 two); raw bytes with no
    // translation, echo or signal characters; no hardware or XON/XOFF flow control; DTR and RTS
    // cleared; both queues purged. Only a terminal device is taken: anything else at the path (a
    // file, a folder, a pipe, a character device with no serial line such as /dev/null) is refused
    // before a byte reaches it. False when the device can't be opened or is refused; GetOpenError
    // says why. A configuration step that the device refuses (a pseudo-terminal has no modem lines)
    // does not make the opening fail.
    virtual bool Open(const std::string& device, std::uint32_t baudRate, std::uint8_t byteSize,
                      std::uint8_t parity, std::uint8_t stopBits);
    // Number of received bytes waiting in the driver.
    [[nodiscard]] virtual std::uint32_t BytesWaiting() const;

    // Keeps the speed for later openings; on an open port also changes its speed, and nothing else.
    void SetBaudRate(std::uint32_t baudRate);
    [[nodiscard]] std::uint32_t GetBaudRate() const { return m_baudRate; }

    // Opens the device at the kept speed, 8 data bits, no parity, one stop bit, unless the port is
    // open already (true then).
    bool Connect(const std::string& device);
    // The device that Connect last tried.
    [[nodiscard]] const std::string& GetDevice() const { return m_device; }

    // Why the last Open failed: the system's reason ("No such file or directory"), or for a refused
    // path what it is ("not a terminal device (a regular file)"). Empty after a successful opening.
    [[nodiscard]] const std::string& GetOpenError() const { return m_openError; }
    // True when the last Open refused what it found at the path, rather than failing to open it.
    [[nodiscard]] bool OpenWasRefused() const { return m_openRefused; }

protected:
    // Changes the speed of the open port.
    virtual void ApplyBaudRate(std::uint32_t baudRate);
    // Records why an opening failed (an empty reason for a successful one).
    void SetOpenFailure(bool refused, std::string reason) {
        m_openRefused = refused;
        m_openError = std::move(reason);
    }

private:
    // Opens the device when it is a terminal; -1 otherwise, with the failure recorded.
    int OpenTerminal(const std::string& device);

    std::uint32_t m_baudRate = kDefaultBaudRate;
    int m_fd = -1;
    std::string m_device;
    std::string m_openError;
    bool m_openRefused = false;
};

// The device the logger is on: the discovered device (see FindSerialDevice), else the device of the
// settings' port name (see DeviceForPortName).
[[nodiscard]] std::string SelectPortDevice(std::string_view settingsPortName);
