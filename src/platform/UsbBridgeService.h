#pragma once

#include <cstdint>

// The handheld's USB-to-serial bridge service, which may hold the serial line. The program tells it
// when it takes the line over and when it gives it back. On a desktop the service is absent: it
// reports not activated and its notifications do nothing.
class IUsbBridgeService {
public:
    virtual ~IUsbBridgeService() = default;
    // Whether the service is activated (its "ServiceActivated" value has a non-zero low byte).
    [[nodiscard]] virtual bool IsActive() = 0;
    // Writes one message to the service's queue: kBridgeGiveBack when resume is true (the program
    // gives the line back), kBridgeTakeOver when it is false. Returns the write's result; false when
    // the queue could not be opened. After a successful write the caller gives the service
    // kBridgeSettleMs before going on.
    virtual bool Notify(bool resume) = 0;
};

inline constexpr std::uint32_t kBridgeTakeOver = 4;
inline constexpr std::uint32_t kBridgeGiveBack = 3;
inline constexpr std::uint64_t kBridgeSettleMs = 500;

// The message a notification writes.
[[nodiscard]] constexpr std::uint32_t BridgeMessage(bool resume) {
    return resume ? kBridgeGiveBack : kBridgeTakeOver;
}

// The stand-in on this platform: never active, every notification fails without waiting.
class CAbsentUsbBridgeService final : public IUsbBridgeService {
public:
    [[nodiscard]] bool IsActive() override { return false; }
    bool Notify(bool) override { return false; }
};

// The service the application runs with.
[[nodiscard]] IUsbBridgeService& SystemUsbBridgeService();

// The program's names for the two operations, on the application's service.
[[nodiscard]] bool IsUsbComServiceActive();
bool NotifyUsbComService(bool resume);
