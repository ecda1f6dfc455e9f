// The sensor types in use: the built-in types rebuilt for the logger, the user-defined sensors in
// their slots of the sensor types, calibrations and conversion coefficients, and the order of the
// sensor lists.
#include "logger/LoggerLink.h"

#include "LoggerReplies.h"
#include "support/CaseName.h"
#include "support/CoefficientEntry.h"
#include "support/LinkRig.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Coefficients = CoefficientEntry;

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A document that counts the refreshes it hears of.
class RefreshHost final : public ILinkHost {
public:
    void SetStatusText(const std::string&) override {}
    void OnSensorTablesRefreshed() override { ++refreshes; }
    int refreshes = 0;
};

// A link with the ten built-in user sensors of which the first three are defined, after a status
// of the logger model the case names.
class SensorTableRefreshTest : public testing::Test {
protected:
    SensorTableRefreshTest() {
        rig.link->SetDocument(host);
        rig.port->open = true;
        CSensorsDefinitionFile& users = rig.link->GetUserSensors();
        users.SetDefaultUserSensors();
        users.m_counts[0] = 3;
    }

    // A long status of this model byte (high nibble).
    void StatusOfModel(std::uint8_t model) {
        SimStatus status;
        status.model = model;
        rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));
    }

    CLoggerLink& Link() { return *rig.link; }
    const CSensorTables& Tables() { return Link().GetSensorTables(); }

    LinkRig rig;
    RefreshHost host;
};

TEST_F(SensorTableRefreshTest, FillsTheTenSlotsFrom51AndCountsTheUserSensorsInUse) {
    StatusOfModel(10);
    Link().RefreshSensorTables();
    EXPECT_EQ(Link().GetFirstUserSensor(), 51);
    EXPECT_EQ(Link().GetSensorTypeCount(), 54);

    // "Sound", dB, 0.45 V → 45 and 1.2 V → 120; coefficients 83, 17, 1, 0.
    const SensorType& sound = Link().GetSensorTypes().GetType(51);
    EXPECT_EQ(sound.name, "Sound");
    EXPECT_EQ(sound.quantityCount, 1);
    SensorQuantity expected;
    expected.name = "Sound";
    expected.unit = "dB";
    expected.displayMin = 45.0f;
    expected.displayMax = 120.0f;
    expected.selected = 1;
    EXPECT_EQ(sound.quantities[0], expected);
    EXPECT_EQ(Link().GetCalibration().m_entries[51], (SensorCalibration{0.0f, 45.0f, 120.0f, 1.0f, 0.0f}));
    // The zero term is the zero count, p the span, q the divisor, the decimal scale / 10 the decimal.
    EXPECT_EQ(EntryOf(Tables(), 51), (Coefficients{0, 83, 17, 1}));
    EXPECT_EQ(EntryOf(Tables(), 53), (Coefficients{2048, 104, 213, 100}));
    // Slots past the three in use are filled all the same: "Charge ±0.025" in slot 10.
    EXPECT_EQ(Link().GetSensorTypes().GetType(60).name, "Charge ±0.025");
    EXPECT_EQ(EntryOf(Tables(), 60), (Coefficients{2048, 2, 41, 100}));
    // The identification ranges of the slots stay.
    EXPECT_EQ(Link().GetSensorTypes().GetType(51).idCodeLow, 3200);
}

TEST_F(SensorTableRefreshTest, Model9ReadsTwelveBitsSoEachUserDivisorIsFourTimesLarger) {
    StatusOfModel(9);
    EXPECT_EQ(EntryOf(Tables(), 51), (Coefficients{0, 83, 68, 1}));
    EXPECT_EQ(EntryOf(Tables(), 53), (Coefficients{2048, 104, 852, 100}));
    // Sound at raw 3000: 3000 / 68 × 83 / 10 dB (the product passes 65536).
    EXPECT_DOUBLE_EQ(Link().ConvertSensorValue(51, 3000), 366.17647058823525);
}

TEST_F(SensorTableRefreshTest, Model6PutsTheUserSensorsAtTheNumbersFrom37) {
    StatusOfModel(6);
    Link().RefreshSensorTables();
    EXPECT_EQ(Link().GetFirstUserSensor(), 37);
    EXPECT_EQ(Link().GetSensorTypeCount(), 40);
    EXPECT_EQ(Link().GetSensorTypes().GetType(37).name, "Sound");
    EXPECT_EQ(Link().GetSensorTypes().GetType(46).name, "Charge ±0.025");
    EXPECT_EQ(Link().GetSensorTypes().GetType(47).name, "Force ± 80N");
    EXPECT_EQ(EntryOf(Tables(), 37), (Coefficients{0, 83, 17, 1}));
    EXPECT_EQ(Link().GetCalibration().m_entries[37].secondReference, 120.0f);
    // Slot 37 converts with Sound's coefficients, as a user-defined sensor.
    EXPECT_DOUBLE_EQ(Link().ConvertSensorValue(37, 1000), 1000.0 * 83.0 / 17.0 / 10.0);
}

struct VersionCase {
    std::string name;
    double version;
    int firstSlot;
    std::int32_t soundDivisor;
};

class LoadSensorDefinitionsTest : public SensorTableRefreshTest,
                                  public testing::WithParamInterface<VersionCase> {};

TEST_P(LoadSensorDefinitionsTest, GoesByTheLoggerVersion) {
    const VersionCase& c = GetParam();
    StatusOfModel(10);
    const std::vector<std::uint8_t> sorted(Link().GetSortedSensors().begin(), Link().GetSortedSensors().end());
    host.refreshes = 0;
    Link().Decoder().Status().m_loggerVersion = c.version;
    Link().LoadSensorDefinitions();
    EXPECT_EQ(Link().GetFirstUserSensor(), c.firstSlot);
    EXPECT_EQ(Link().GetSensorTypeCount(), c.firstSlot + 3);
    EXPECT_EQ(Link().GetSensorTypes().GetType(c.firstSlot).name, "Sound");
    EXPECT_EQ(Tables().m_divisors[static_cast<std::size_t>(c.firstSlot)], c.soundDivisor);
    // Neither sorted again nor told to the document.
    EXPECT_EQ(std::vector<std::uint8_t>(Link().GetSortedSensors().begin(), Link().GetSortedSensors().end()),
              sorted);
    EXPECT_EQ(host.refreshes, 0);
}

const VersionCase kVersionCases[] = {
    {"version_6_is_the_oldest_generation", 6.0, 37, 17},
    {"version_7", 7.0, 51, 17},
    {"version_9", 9.0, 51, 68},
    {"version_9_5", 9.5, 51, 68},
    {"version_11", 11.0, 51, 68},
    {"the_built_in_logger_version_12", 12.0, 51, 68},
};

INSTANTIATE_TEST_SUITE_P(, LoadSensorDefinitionsTest, testing::ValuesIn(kVersionCases), CaseName());

TEST_F(SensorTableRefreshTest, SortsTheTypesInUseByNameWithEmptyFirstAndTellsTheDocument) {
    StatusOfModel(10);
    EXPECT_EQ(host.refreshes, 1) << "the status's new model refilled the tables";
    const std::span<const std::uint8_t> sorted = Link().GetSortedSensors();
    ASSERT_EQ(sorted.size(), 54u);
    EXPECT_EQ(sorted[0], 0);
    const CSensorTypeTable& types = Link().GetSensorTypes();
    EXPECT_TRUE(std::is_sorted(sorted.begin() + 1, sorted.end(), [&](std::uint8_t a, std::uint8_t b) {
        return Lower(types.GetType(a).name) < Lower(types.GetType(b).name);
    }));
    std::vector<std::uint8_t> numbers(sorted.begin(), sorted.end());
    std::ranges::sort(numbers);
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        EXPECT_EQ(numbers[n], n) << "every type in use once, and none beyond";
    }
}

TEST_F(SensorTableRefreshTest, RebuildsTheBuiltInTypesForTheLoggersResolution) {
    StatusOfModel(10);
    CSensorTypeTable& types = Link().GetSensorTypes();
    types.FindType(5)->quantities[1].selected = 1;
    Link().Decoder().Status().m_twelveBit = 1;
    Link().RefreshSensorTables();
    EXPECT_EQ(types.GetType(5).quantities[1].selected, 0) << "a rebuild selects quantity 0 alone";
    EXPECT_EQ(types.GetType(1).quantities[0].resolutionText, "0.012V");
    Link().Decoder().Status().m_twelveBit = 0;
    Link().RefreshSensorTables();
    EXPECT_EQ(types.GetType(1).quantities[0].resolutionText, "0.049V");
}

TEST_F(SensorTableRefreshTest, AFileDivisorTooLargeToQuadrupleIsHeldAtThe32BitEnd) {
    Link().GetUserSensors().m_definitions[0].coefficients = {1, std::numeric_limits<std::int32_t>::max() / 2, 0, 0};
    StatusOfModel(9);
    EXPECT_EQ(Tables().m_divisors[51], std::numeric_limits<std::int32_t>::max());
}

TEST_F(SensorTableRefreshTest, ALinkThatHasNotReadItsFilesKeepsItsCalibrationsInMemory) {
    Link().GetCalibration().m_entries[2].gain = 5.0f;
    Link().RefreshSensorTables();
    EXPECT_EQ(Link().GetCalibration().m_entries[2].gain, 5.0f);
}

// A link whose files live in a folder of the test's own.
TEST(SensorTableRefreshFiles, ReadingTheFilesFillsTheSlotsAndARefreshReadsTheCalibrationAgain) {
    TempDir folder;
    FakeClock clock{0};
    RecordingGpo gpo{clock};
    FakeWallClock wallClock{{.year = 2025, .month = 3, .day = 9}};
    CAppSettings settings(folder.File("QuarlintSettings"));
    LinkServices services = TestLinkServices(clock, gpo, std::make_unique<FakeSerialPort>(clock), settings,
                                             kDesktopModelFlags, wallClock);
    services.appFolder = folder.Path().string() + "/";
    CLoggerLink link(std::move(services));

    link.LoadSensorFiles();
    EXPECT_EQ(link.GetSensorTypeCount(), 61) << "a new file holds the ten built-in user sensors";
    EXPECT_EQ(link.GetSensorTypes().GetType(51).name, "Sound");
    EXPECT_EQ(link.GetCalibration().m_entries[51].gain, 1.0f);

    // Another program's calibration of sensor 2 on disk is what the next refresh uses.
    CSensorCalibrationFile onDisk(folder.File(CSensorCalibrationFile::kFileName));
    onDisk.m_entries[2].gain = 3.0f;
    ASSERT_TRUE(onDisk.SaveCalibration());
    link.RefreshSensorTables();
    EXPECT_EQ(link.GetCalibration().m_entries[2].gain, 3.0f);
    EXPECT_EQ(link.GetCalibration().m_entries[51].gain, 1.0f) << "the slots are filled after the reading";
}

} // namespace
