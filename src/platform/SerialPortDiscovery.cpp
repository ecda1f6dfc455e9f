/*
 * Chooses the serial device from the environment or the adapter folder, and separately translates
 * port names into device paths. Neither function opens the device or checks that it exists.
 */
#include "platform/SerialPortDiscovery.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <vector>

std::optional<std::string> FindSerialDevice(const std::filesystem::path& byIdFolder) {
    if (const char* port = std::getenv("QUARLINT_PORT"); port != nullptr && *port != '\0') {
        return std::string(port);
    }
    std::error_code error;
    std::vector<std::string> entries;
    // The error code replaces exceptions: a missing folder just yields no entries, and a failure
    // midway ends the loop with the names read so far.
    for (std::filesystem::directory_iterator it(byIdFolder, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(it->path().string());
    }
    if (entries.empty()) {
        return std::nullopt;
    }
    // The directory's own order changes with every plug-in; by name the choice stays the same.
    return *std::min_element(entries.begin(), entries.end());
}

std::string DeviceForPortName(std::string_view portName) {
    constexpr std::string_view kPrefix = "COM";
    // The size test demands at least one character between the prefix and the colon, so "COM:" is
    // returned unchanged.
    if (portName.size() > kPrefix.size() + 1 && portName.substr(0, kPrefix.size()) == kPrefix &&
        portName.back() == ':') {
        const std::string_view digits = portName.substr(kPrefix.size(), portName.size() - kPrefix.size() - 1);
        int number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole text must be a number: "COM1:" gives /dev/ttyS0, while "COM1x:" and "COM0:"
        // are returned unchanged.
        if (error == std::errc() && end == digits.data() + digits.size() && number >= 1) {
            return "/dev/ttyS" + std::to_string(number - 1);
        }
    }
    return std::string(portName);
}
