/*
 * Checks how the link names and labels the plots of a run. Each test feeds a simulated long status
 * through the rig's Receive, which tells the link the inputs in use and their sensor types, and
 * then changes preferences or selects quantities. CollectSelectedQuantities turns those selections
 * into a plot count, and GetChannelInfo describes one plot by its zero-based number. For an
 * ordinary run its second argument is 0; the timing test passes 3, and the name and unit then
 * follow the chosen timing method.
 */
#include "logger/LoggerLink.h"

#include "LoggerReplies.h"
#include "support/CaseName.h"
#include "support/LinkRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Sensors = std::array<std::uint8_t, 8>;

// The plots of a run for the sensors a status reports, with the user's preferences.
struct PlotsCase {
    const char* name;
    std::uint8_t inputsUsed;
    Sensors sensors;
    // Runs after the status has been received and may be null when a case needs no preference or
    // selection.
    std::function<void(CAppSettings&, CSensorTypeTable&)> prepare;
    std::vector<ChannelInfo> plots;
    // Reaches the rig unchanged; without a value the rig is built for no particular handheld
    // model.
    std::optional<std::string> handheldModel = std::nullopt;
};

class ChannelInfoTest : public testing::TestWithParam<PlotsCase> {};

// Checks the plots in order and then asks for one number past the last, so both ends of the valid
// range are covered.
TEST_P(ChannelInfoTest, DescribesEverySelectedQuantity) {
    const PlotsCase& c = GetParam();
    LinkRig rig(c.handheldModel);
    SimStatus status;
    status.inputsUsed = c.inputsUsed;
    status.sensors = c.sensors;
    rig.port->open = true;
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));
    // The first status rebuilt the sensor types for the logger's model; quantities are selected
    // after it, as the Setup sheet does.
    if (c.prepare) {
        c.prepare(rig.settings, rig.link->GetSensorTypes());
    }

    // Asserted rather than expected, since the loop below takes its plot numbers from the expected
    // list and would report misleading differences after a wrong count.
    ASSERT_EQ(rig.link->CollectSelectedQuantities(), static_cast<int>(c.plots.size()));
    for (std::size_t p = 0; p < c.plots.size(); ++p) {
        ChannelInfo info;
        ASSERT_TRUE(rig.link->GetChannelInfo(static_cast<int>(p), 0, info)) << p;
        EXPECT_EQ(info, c.plots[p]) << "plot " << p << ": " << info.name << " in " << info.unit;
    }
    // Filled with recognisable values to show that a refused plot number leaves the caller's
    // structure untouched.
    ChannelInfo beyond{"kept", "kept", 1, 1, 1};
    EXPECT_FALSE(rig.link->GetChannelInfo(static_cast<int>(c.plots.size()), 0, beyond));
    EXPECT_EQ(beyond, (ChannelInfo{"kept", "kept", 1, 1, 1}));
}

// With this preference at 1 a force sensor is labelled as pull positive; left alone, the first
// case shows push positive.
void PullPositive(CAppSettings& s, CSensorTypeTable&) {
    s.m_forceDirection = 1;
}

// Each expected plot reads name, unit, prefix, sensor type and quantity index. The last case has
// no inputs: the count must be 0 and even plot 0 must be refused.
const PlotsCase kPlotCases[] = {
    // Sensors on inputs 2 and 5: the labels count the active channels.
    {"labels count active channels",
     2,
     {0, 9, 0, 0, 1},
     nullptr,
     {{"Force, Push - positive I/O-1", "N", 0, 9, 0}, {"Voltage I/O-2", "V", 0, 1, 0}}},
    {"force pulled positive on the second channel",
     2,
     {1, 0, 38},
     PullPositive,
     {{"Voltage I/O-1", "V", 0, 1, 0}, {"Force, Pull - positive I/O-2", "N", 0, 38, 0}}},
    {"incoming distance",
     1,
     {25},
     [](CAppSettings& s, CSensorTypeTable&) { s.m_distanceDirection = 1; },
     {{"Distance (Incoming) I/O-1", "m", 0, 25, 0}}},
    {"spirometer in litres per second",
     1,
     {31},
     [](CAppSettings& s, CSensorTypeTable&) { s.m_spirometerUnit = 1; },
     {{"Spirometer I/O-1", "L/min", 0, 31, 0}}},
    {"absorbance",
     1,
     {37},
     [](CAppSettings& s, CSensorTypeTable&) { s.m_colorimeterMode = 1; },
     {{"Absorbance  I/O-1", "%", 0, 37, 0}}},
    // A second selected quantity adds a plot on the same channel, with its own unit.
    {"two quantities of one sensor",
     2,
     {5, 14},
     [](CAppSettings&, CSensorTypeTable& types) { types.FindType(5)->quantities[1].selected = 1; },
     {{"Light I/O-1", "lx", 1, 5, 0},
      {"Light I/O-1", "W/m", 0, 5, 1},
      {"Temperature I/O-2", "°C", 0, 14, 0}}},
    // On handheld model 3 the plots from number 4 on take the label of the entry two before.
    {"handheld model 3 labels",
     6,
     {1, 2, 3, 1, 2, 3},
     nullptr,
     {{"Voltage I/O-1", "V", 0, 1, 0},
      {"Voltage I/O-2", "V", 0, 2, 0},
      {"Voltage I/O-3", "V", 0, 3, 0},
      {"Voltage I/O-4", "V", 0, 1, 0},
      {"Voltage I/O-3", "V", 0, 2, 0},
      {"Voltage I/O-4", "V", 0, 3, 0}},
     "3"},
    {"no sensors", 0, {}, nullptr, {}},
};

INSTANTIATE_TEST_SUITE_P(Plots, ChannelInfoTest, testing::ValuesIn(kPlotCases), CaseName());

TEST(ChannelInfoTimingTest, TimingRunIsNamedByTheTimingMethod) {
    LinkRig rig;
    SimStatus status;
    status.inputsUsed = 1;
    status.sensors = {9};
    rig.port->open = true;
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));

    const std::array<std::pair<std::uint8_t, ChannelInfo>, 4> cases{{
        {0, {"Time", "s", 0, 9, 0}},
        {11, {"Speed", "m/s", 0, 9, 0}},
        {12, {"Acceleration", "m/s^2", 0, 9, 0}},
        // Another method keeps what the caller passed, with prefix and quantity 0.
        {5, {"given", "unit", 0, 9, 0}},
    }};
    for (const auto& [method, expected] : cases) {
        rig.settings.m_timerWizardChoice = method;
        // Built anew for each method, so a name set by an earlier method cannot pass for the
        // caller's own text in the last case. The nonzero prefix and quantity show that both are
        // reset.
        ChannelInfo info{"given", "unit", 2, 0, 3};
        ASSERT_TRUE(rig.link->GetChannelInfo(0, 3, info));
        EXPECT_EQ(info, expected) << "method " << int{method};
    }
}

TEST(ChannelInfoTimingTest, AtMostFiftyPlots) {
    LinkRig rig;
    SimStatus status;
    status.inputsUsed = 8;
    status.sensors = {48, 48, 48, 48, 48, 48, 48, 48}; // 8 × 8 selected quantities
    rig.port->open = true;
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));
    // Quantities belong to the sensor type, not to a channel, so marking them once selects all of
    // them on the eight channels that share type 48.
    for (SensorQuantity& q : rig.link->GetSensorTypes().FindType(48)->quantities) {
        q.selected = 1;
    }
    EXPECT_EQ(rig.link->CollectSelectedQuantities(), CLoggerLink::kMaxPlots);
    ChannelInfo last;
    // Plot 49 is the last of the fifty. With eight quantities a channel, 49 = 6 × 8 + 1, which is
    // quantity 1 of the seventh channel, hence I/O-7.
    ASSERT_TRUE(rig.link->GetChannelInfo(49, 0, last));
    EXPECT_EQ(last, (ChannelInfo{"Angle I/O-7", "rad", 0, 48, 1}));
}

} // namespace
