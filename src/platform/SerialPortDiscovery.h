#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the logger's serial device is. QUARLINT_PORT (a device path) wins when it is set and not
// empty; else the first entry, by name, of the folder that lists the serial adapters by id; else
// std::nullopt, and the caller falls back to the settings' port name.
[[nodiscard]] std::optional<std::string>
FindSerialDevice(const std::filesystem::path& byIdFolder = "/dev/serial/by-id");

// The device of a port name: "COMn:" with n >= 1 is /dev/ttyS(n-1); any other name is already a
// device path and is returned unchanged.
[[nodiscard]] std::string DeviceForPortName(std::string_view portName);
