/*
 * Checks how a COM-style port name is turned into a Linux serial device path, and how a device is
 * picked from a folder of adapter entries. The name conversion is tested from a table of plain
 * strings. The folder tests fill a temporary directory with entries and set or clear QUARLINT_PORT
 * before asking, because that variable takes precedence over the folder.
 */
#include "platform/SerialPortDiscovery.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// COMn: becomes /dev/ttyS(n-1), so COM12: gives /dev/ttyS11. The colon is required and the number
// starts at 1; anything else comes back unchanged.
TEST(DeviceForPortName, MapsComNamesToTheirSerialDeviceAndLeavesOtherNames) {
    const struct {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM1:", "/dev/ttyS0"},
        {"COM3:", "/dev/ttyS2"},
        {"COM12:", "/dev/ttyS11"},
        {"COM0:", "COM0:"},
        {"COM3", "COM3"},
        {"COM:", "COM:"},
        {"COMx:", "COMx:"},
        {"COM-1:", "COM-1:"},
        {"COM3 :", "COM3 :"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceForPortName(c.name), c.device) << c.name;
    }
}

class FindSerialDeviceTest : public testing::Test {
protected:
    void AddEntry(const std::string& name) { std::ofstream(folder.File(name)).put('x'); }
    TempDir folder;
};

TEST_F(FindSerialDeviceTest, TakesTheFirstAdapterByNameWhenNoPortIsGiven) {
    // Cleared so that a port set in the environment of the test run cannot win over the folder.
    ScopedEnv port("QUARLINT_PORT", std::nullopt);
    // B is created before A, so taking entries in order of creation would give the wrong answer.
    AddEntry("usb-FTDI_Logger_B-if00-port0");
    AddEntry("usb-FTDI_Logger_A-if00-port0");
    AddEntry("usb-Prolific_C-if00-port0");
    EXPECT_EQ(FindSerialDevice(folder.Path()), folder.File("usb-FTDI_Logger_A-if00-port0"));
}

TEST_F(FindSerialDeviceTest, ThePortVariableWinsUnlessItIsEmpty) {
    AddEntry("usb-FTDI_Logger_A-if00-port0");
    {
        ScopedEnv port("QUARLINT_PORT", "/dev/pts/7");
        EXPECT_EQ(FindSerialDevice(folder.Path()), "/dev/pts/7");
    }
    // An empty value counts as no value, and the folder decides again.
    ScopedEnv port("QUARLINT_PORT", "");
    EXPECT_EQ(FindSerialDevice(folder.Path()), folder.File("usb-FTDI_Logger_A-if00-port0"));
}

TEST_F(FindSerialDeviceTest, FindsNothingInAnEmptyOrMissingFolder) {
    ScopedEnv port("QUARLINT_PORT", std::nullopt);
    EXPECT_EQ(FindSerialDevice(folder.Path()), std::nullopt);
    EXPECT_EQ(FindSerialDevice(folder.Path() / "missing"), std::nullopt);
}

} // namespace
