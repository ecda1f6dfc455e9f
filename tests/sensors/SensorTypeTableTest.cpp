/*
 * Pins the contents and rules of the table that describes sensor numbers 0 to 60: identification
 * codes, sample formats, quantity texts, ranges and name order. Each test builds its own table, so
 * a change made in one cannot reach the next. BuildSensorTypeTable picks the counter behind number
 * 33 from the preferences and resets the selections, while SetResolutionTexts swaps texts between
 * 10-bit and 12-bit wording; several tests run one after the other to show what survives. GetType
 * and GetQuantity answer a bad number with entry 0, which is checked by address. SortSensorNames
 * reads the finished table and returns sensor numbers, not names.
 */
#include "sensors/SensorTypeTable.h"

#include "settings/AppSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The rain gauge in millimetres; the tests give the preferences so as not to read the program's
// settings object.
constexpr SensorTablePreferences kNoPreferences{};

// A pair of zeros stands for a type without an identification range, as for 0, 14, 33 and 50. Both
// ends belong to a range, so sensor 1 covers the codes 86 to 104 inclusive.
TEST(SensorTypeTable, IdentificationRangesMapCodesToSensorNumbers) {
    struct Case {
        int sensor;
        std::int16_t low, high;
    };
    const Case cases[] = {
        {0, 0, 0},        {1, 86, 104}, {9, 559, 559}, // a one-code range
        {13, 832, 878},   {14, 0, 0},   {15, 1922, 1984}, {25, 1472, 1528}, {32, 3820, 3822}, {33, 0, 0},
        {48, 3008, 3056}, {50, 0, 0},   {51, 3200, 3255}, {56, 3514, 3564}, {60, 3735, 3817},
    };
    const CSensorTypeTable table{kNoPreferences};
    for (const Case& c : cases) {
        const SensorType& type = table.GetType(c.sensor);
        EXPECT_EQ(type.idCodeLow, c.low) << c.sensor;
        EXPECT_EQ(type.idCodeHigh, c.high) << c.sensor;
    }
}

TEST(SensorTypeTable, NoIdentificationCodeNamesTwoTypes) {
    const CSensorTypeTable table{kNoPreferences};
    // Pointers into the table are collected and sorted, so the types are neither copied nor moved.
    // They stay valid because the table is const and outlives the vector.
    std::vector<const SensorType*> ranged;
    for (const SensorType& type : table.Types()) {
        if (type.HasIdRange()) {
            EXPECT_LE(type.idCodeLow, type.idCodeHigh) << type.name;
            ranged.push_back(&type);
        }
    }
    // The table has 61 types, so 15 of them have no range. A fixed count also catches a type that
    // loses its range, which the overlap check below would silently skip.
    EXPECT_EQ(ranged.size(), 46u); // 36 built-in types and the ten user slots
    std::sort(ranged.begin(), ranged.end(), [](auto* a, auto* b) { return a->idCodeLow < b->idCodeLow; });
    // After sorting by low code, comparing neighbours is enough: if each range ends before the
    // next begins, no two ranges anywhere can share a code. This relies on low not exceeding high,
    // which the loop above has checked. The comparison is strict because the ends are inclusive;
    // ranges 86 to 104 and 104 to 110 would both claim 104.
    for (std::size_t i = 1; i < ranged.size(); ++i) {
        EXPECT_LT(ranged[i - 1]->idCodeHigh, ranged[i]->idCodeLow)
            << ranged[i - 1]->name << " / " << ranged[i]->name;
    }
}

// The cases include neighbours that differ, such as 21 and 22 in format and 50 and 51 in zero
// point, so a table shifted by one entry fails here.
TEST(SensorTypeTable, SampleFormatsAndZeroPointsFollowTheKindOfSensor) {
    struct Case {
        int sensor;
        SampleFormat format;
        int zeroPoint;
    };
    const Case cases[] = {
        {0, SampleFormat::None, 0},          {1, SampleFormat::AnalogWord, 1},
        {5, SampleFormat::AnalogWord, 0},    {21, SampleFormat::AnalogWord, 1},
        {22, SampleFormat::Count32, 0},      {25, SampleFormat::TimeOfFlight, 0},
        {31, SampleFormat::AnalogWord, 1},   {32, SampleFormat::Count32, 0},
        {33, SampleFormat::Count32, 0},      {34, SampleFormat::Count32, 0},
        {36, SampleFormat::PulleyPeriod, 0}, {48, SampleFormat::AnalogWord, 0},
        {50, SampleFormat::AnalogWord, 1},   {51, SampleFormat::AnalogWord, 0},
        {60, SampleFormat::AnalogWord, 0},
    };
    const CSensorTypeTable table{kNoPreferences};
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetType(c.sensor).sampleFormat, c.format) << c.sensor;
        EXPECT_EQ(table.GetType(c.sensor).zeroPoint, c.zeroPoint) << c.sensor;
    }
}

TEST(SensorTypeTable, TypesCarryTheirQuantitiesAsLabelled) {
    struct Case {
        int sensor;
        const char* typeName;
        int count;
        int quantity;
        const char* name;
        const char* unit;
        // A prefix of 2 goes with the milli units. Sensor 4 has the unit V with prefix 2, and its
        // display limits of -50 and 50 are the millivolts of its range text, not volts.
        std::int16_t prefix;
        const char* range;
        const char* resolution;
        // The display limits are stored apart from the range text and need not agree with it:
        // sensor 28 reads "0 - 125%" but is displayed from 0 to 100.
        float displayMin, displayMax;
    };
    const Case cases[] = {
        {0, "Empty", 1, 0, "Empty", "", 0, "", "", 0.0f, 0.0f},
        {4, "Voltage ±50mV", 1, 0, "Voltage", "V", 2, "±50mV", "0.098mV", -50.0f, 50.0f},
        {8, "Acceleration ±5g", 2, 0, "Acceleration", "g", 0, "±6.43g", "0.012g", -5.0f, 5.0f},
        {8, "Acceleration ±5g", 2, 1, "Acceleration", "m/s^2", 0, "±63m/s^2", "0.12m/s^2", -63.0f, 63.0f},
        {9, "Force -6 - 20", 2, 1, "Force, Pull - positive", "N", 0, "-6 - 20N", "0.048N", -6.0f, 20.0f},
        {14, "Temperature -25 - 125°C", 2, 1, "Temperature", "°F", 0, "-13 - 257°F", "0.29°F", -13.0f,
         257.0f},
        {22, "Flow 3m/s", 1, 0, "Flow", "m/s", 0, "0 - 3m/s", "0.003m/s", 0.0f, 1023.0f},
        {23, "Pressure 150 - 1150mbar", 3, 0, "Pressure", "bar", 2, "150 - 1150mbar", "1mBar", 150.0f,
         1150.0f},
        {23, "Pressure 150 - 1150mbar", 3, 1, "Pressure", "atm", 0, "0.148 - 1.135atm", "0.00099atm", 0.148f,
         1.135f},
        {25, "Distance 2m/10m", 6, 0, "Distance (Outgoing)", "m", 0, "0.4 - 2m   |  0.4 - 10m",
         "0.0024m    |  0.02m", -0.4f, 10.0f},
        {25, "Distance 2m/10m", 6, 2, "Acceleration (Outgoing)", "m/s^2", 0, "2m/²         |  2m/s^2",
         "0.0003 * Rate²  |  0.0005 * Rate", -12.0f, 12.0f},
        {25, "Distance 2m/10m", 6, 5, "Acceleration (Incoming)", "m/s^2", 0, "m//s^2",
         "0.0003 * Rate²  |  0.0005 * Rate", -12.0f, 12.0f},
        {28, "Oxygen DO2 0 - 100%", 1, 0, "Oxygen DO2", "%", 0, "0 - 125%", "0.25%", 0.0f, 100.0f},
        {35, "Wind direction 0 - 360°", 1, 0, "Wind direction", "deg", 0, "0 - 360°", "0.35 °", 0.0f, 360.0f},
        {36, "Smart pulley", 3, 1, "Distance", "m", 0, "infinite", " ", 0.0f, 2.0f},
        {45, "Oxygen DO2 0 - 12.5mg/L", 1, 0, "Oxygen DO2", "g/L", 2, "0 - 14mg/L", "0.15mg/L", 0.0f, 14.0f},
        {48, "Rotary motion", 8, 5, "Velocity", "m/s", 0, "±6m/s", "0.000055 * Rate", -3.0f, 3.0f},
        {48, "Rotary motion", 8, 7, "Voltage", "V", 0, "±2.5V", "0.0049V", -2.5f, 2.5f},
        {49, "Pressure 0 - 10kPa", 5, 4, "Volume", "L", 0, "0 - 0.0785 * Diameter", "0.0000767 * Diameter",
         0.0f, 0.0625f},
        {50, "Magnetic field ± 2000 gauss", 2, 1, "Magnetic", "T", 0, "±0.2T", "0.0004T", -0.2f, 0.2f},
    };
    const CSensorTypeTable table{kNoPreferences};
    for (const Case& c : cases) {
        // Labels a failure with sensor and quantity, for example 8.1 for the second quantity of
        // sensor 8, since one sensor can appear in several cases.
        SCOPED_TRACE(testing::Message() << c.sensor << "." << c.quantity);
        const SensorType& type = table.GetType(c.sensor);
        EXPECT_EQ(type.name, c.typeName);
        EXPECT_EQ(type.quantityCount, c.count);
        // The array is indexed directly, so the case must name a quantity from 0 to 7. GetQuantity
        // would turn a bad index into the quantity of "Empty" instead.
        const SensorQuantity& q = type.quantities[static_cast<std::size_t>(c.quantity)];
        EXPECT_EQ(q.name, c.name);
        EXPECT_EQ(q.unit, c.unit);
        EXPECT_EQ(q.unitPrefix, c.prefix);
        EXPECT_EQ(q.rangeText, c.range);
        EXPECT_EQ(q.resolutionText, c.resolution);
        EXPECT_EQ(q.displayMin, c.displayMin);
        EXPECT_EQ(q.displayMax, c.displayMax);
        // A freshly built type has its first quantity selected and the others off, even for sensor
        // 48 with its eight quantities.
        EXPECT_EQ(q.selected, c.quantity == 0 ? 1 : 0);
    }
}

TEST(SensorTypeTable, DefaultRangesAreTheDisplayRangesOfTheFirstBuiltInQuantities) {
    const CSensorTypeTable table{kNoPreferences};
    const SensorQuantity& magnetic = table.GetQuantity(50, 0);
    EXPECT_EQ(magnetic.defaultMin, -2000.0f);
    EXPECT_EQ(magnetic.defaultMax, 2000.0f);
    // Covers "Empty" and the built-in numbers up to 50; the user slots that start at 51 are left
    // out because their defaults stay at zero. Quantity 1 of sensor 8 is the contrast below: it is
    // displayed up to 63, yet its default maximum is 0.
    for (int n = 0; n <= 50; ++n) {
        EXPECT_EQ(table.GetQuantity(n, 0).defaultMin, table.GetQuantity(n, 0).displayMin) << n;
        EXPECT_EQ(table.GetQuantity(n, 0).defaultMax, table.GetQuantity(n, 0).displayMax) << n;
    }
    // Further quantities and the user slots have none.
    EXPECT_EQ(table.GetQuantity(8, 1).defaultMax, 0.0f);
    EXPECT_EQ(table.GetQuantity(51, 0).defaultMax, 0.0f);
}

// Expected texts of one quantity under both logger resolutions. Two more bits make a step four
// times finer: ±25V spans 50 V, which is about 0.049 V in 1024 steps and 0.012 V in 4096.
struct ResolutionCase {
    int sensor;
    int quantity;
    const char* range10;
    const char* range12;
    const char* resolution10;
    const char* resolution12;
};

// For the counters the extra bits extend the range instead of refining the step: rain goes from
// 204mm to 816mm and type 34 from 370km/h to 1480km/h, both four times as far at an unchanged
// resolution. Sensor 29 is an analog example whose texts are the same in both modes.
constexpr ResolutionCase kResolutionCases[] = {
    {1, 0, "±25V", "±25V", "0.049V", "0.012V"},
    {5, 0, "0 - 130Klx", "0 - 130Klx", "0.13Klx", "0.033"},
    {6, 1, "0 - 0.01W/m", "0 - 0.01W/m", "0.0000095W/m", "0.0000024W/m"},
    {22, 0, "0 - 3m/s", "0 - 3m/s", "0.003m/s", "0.000725m/s"},
    {23, 0, "150 - 1150mbar", "150 - 1150mbar", "1mBar", "0.25mbar"},
    {29, 0, "0 - 200bpm", "0 - 200bpm", "0.2bpm", "0.2bpm"},
    {35, 0, "0 - 360°", "0 - 360°", "0.35 °", "0.088°"},
    {48, 6, "±3m/s^2", "±3m/s^2", "0.000027 * Rate", "0.0000068 * Rate"},
    // The counters change their range texts, not their resolutions.
    {32, 0, "0 - 1024Bq", "0 - 4095Bq", "1Bq", "1Bq"},
    {33, 0, "0 - 204mm", "0 - 816mm", "0.2mm", "0.2mm"},
    {34, 0, "0 - 370km/h", "0 - 1480km/h", "0.23km/h", "0.23km/h"},
    // Neither the distance sensor nor the smart pulley changes.
    {25, 1, "±10m/s        |  ±10m/s", "±10m/s        |  ±10m/s", "0.005 * Rate  |  0.001 * Rate",
     "0.005 * Rate  |  0.001 * Rate"},
    {36, 2, "0 - 12m/s^2", "0 - 12m/s^2", " ", " "},
};

TEST(SensorTypeTable, ResolutionTextsFollowTheLoggersAnalogResolution) {
    CSensorTypeTable table{kNoPreferences};
    // The 7 shows that any nonzero flag means 12-bit, not just 1. The closing 0 checks the way
    // back, which would fail if the 10-bit texts were lost when the 12-bit ones were written.
    for (int twelveBit : {0, 1, 7, 0}) {
        table.SetResolutionTexts(twelveBit);
        for (const ResolutionCase& c : kResolutionCases) {
            SCOPED_TRACE(testing::Message()
                         << c.sensor << "." << c.quantity << ", 12-bit flag " << twelveBit);
            const SensorQuantity& q = table.GetQuantity(c.sensor, c.quantity);
            EXPECT_EQ(q.rangeText, twelveBit ? c.range12 : c.range10);
            EXPECT_EQ(q.resolutionText, twelveBit ? c.resolution12 : c.resolution10);
        }
    }
}

// Compares whole types rather than selected texts, so a field that the switch forgets to restore
// is found even if no case above lists it.
TEST(SensorTypeTable, BackToTenBitGivesExactlyTheBuiltTexts) {
    const CSensorTypeTable built{kNoPreferences};
    CSensorTypeTable switched{kNoPreferences};
    switched.SetResolutionTexts(1);
    // Proves that the switch changed something; without this the final equality would also hold
    // for a SetResolutionTexts that does nothing. The three-iterator form of std::equal needs a
    // second range at least as long as the first, which two tables of the same class provide.
    EXPECT_FALSE(std::equal(built.Types().begin(), built.Types().end(), switched.Types().begin()));
    switched.SetResolutionTexts(0);
    EXPECT_TRUE(std::equal(built.Types().begin(), built.Types().end(), switched.Types().begin()));
}

// What type 33 must look like under one pair of preferences. There is one resolution text but two
// range texts, because a counter gains range and not precision from 12 bits. The rain unit matters
// for the rain gauge alone, so the drop counter is listed with both units and equal results.
struct CounterCase {
    SensorTablePreferences preferences;
    const char* typeName;
    const char* quantityName;
    const char* unit;
    std::int16_t prefix;
    const char* range10;
    const char* range12;
    const char* resolution;
    float displayMax;
};

const CounterCase kCounterCases[] = {
    {{0, 0}, "Rain 0 - 800mm", "Rain", "m", 2, "0 - 204mm", "0 - 816mm", "0.2mm", 800.0f},
    // In inches the texts stay in millimetres.
    {{0, 1}, "Rain 0 - 800mm", "Rain", "Inches", 0, "0 - 204mm", "0 - 816mm", "0.2mm", 3.149606f},
    {{1, 0}, "Drop Counter", "Drop Counter", "", 0, "0 - 1023", "0 - 1023", "1", 100.0f},
    {{1, 1}, "Drop Counter", "Drop Counter", "", 0, "0 - 1023", "0 - 1023", "1", 100.0f},
    {{2, 0},
     "Volume",
     "Volume",
     "L",
     2,
     "0 - 1023 * Drop Volume",
     "0 - 1023 * Drop Volume",
     "Drop Volume",
     5.0f},
    {{3, 0}, "Generic Counter", "Generic Counter", "", 0, "0 - 1023", "0 - 1023", "1", 100.0f},
};

// The texts are switched after construction for each counter, since SetResolutionTexts has to know
// which counter sits at 33: rain must become "0 - 816mm" while the drop counter keeps "0 - 1023".
TEST(SensorTypeTable, Type33IsTheCounterThePreferencesName) {
    for (const CounterCase& c : kCounterCases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.preferences.counterSensor << ", rain unit "
                                        << c.preferences.rainUnit);
        CSensorTypeTable table(c.preferences);
        for (int twelveBit : {0, 1}) {
            table.SetResolutionTexts(twelveBit);
            const SensorType& type = table.GetType(33);
            EXPECT_EQ(type.name, c.typeName);
            EXPECT_EQ(type.quantityCount, 1);
            EXPECT_EQ(type.sampleFormat, SampleFormat::Count32);
            // Type 33 has no identification range whichever counter it holds, so an identification
            // code never leads to it.
            EXPECT_FALSE(type.HasIdRange());
            const SensorQuantity& q = type.quantities[0];
            EXPECT_EQ(q.name, c.quantityName);
            EXPECT_EQ(q.unit, c.unit);
            EXPECT_EQ(q.unitPrefix, c.prefix);
            EXPECT_EQ(q.rangeText, twelveBit ? c.range12 : c.range10);
            EXPECT_EQ(q.resolutionText, c.resolution);
            EXPECT_EQ(q.displayMin, 0.0f);
            EXPECT_FLOAT_EQ(q.displayMax, c.displayMax);
            EXPECT_EQ(q.selected, 1);
        }
    }
}

// The table starts with counter 1, and the rebuild asks for 9, which names no counter. Name and
// texts must then stay those of the drop counter, and the later 12-bit switch must not write the
// rain text "0 - 816mm" over them.
TEST(SensorTypeTable, AnUnknownCounterPreferenceKeepsTheLastCounterButStillCounts) {
    CSensorTypeTable table(SensorTablePreferences{1, 0});
    table.BuildSensorTypeTable(SensorTablePreferences{9, 0});
    table.SetResolutionTexts(1);
    const SensorType& type = table.GetType(33);
    EXPECT_EQ(type.name, "Drop Counter");
    EXPECT_EQ(type.quantities[0].rangeText, "0 - 1023");
    EXPECT_EQ(type.sampleFormat, SampleFormat::Count32);
    EXPECT_EQ(type.quantities[0].selected, 1);
}

// Separates what a rebuild owns from what it leaves alone. The selection goes back to the first
// quantity, while default ranges, smoothing and user-defined slots survive, so callers need not
// set them again after a preference change.
TEST(SensorTypeTable, ARebuildSelectsOnlyTheFirstQuantityAndKeepsWhatOthersSet) {
    CSensorTypeTable table{kNoPreferences};
    SensorType* rotary = table.FindType(48);
    ASSERT_NE(rotary, nullptr);
    // Moves the selection from quantity 0 to quantity 3, so the rebuild has to set one flag and
    // clear another; resetting the first alone would leave two selected.
    rotary->quantities[0].selected = 0;
    rotary->quantities[3].selected = 1;
    rotary->quantities[3].defaultMax = 42.0f;
    rotary->smoothingHalfWidth = 2;
    ASSERT_TRUE(table.SetUserDefinedSensor(52, "Wind chill", "K", -40.0f, 10.0f));

    table.BuildSensorTypeTable({});

    for (int q = 0; q < 8; ++q) {
        EXPECT_EQ(table.GetQuantity(48, q).selected, q == 0 ? 1 : 0) << q;
    }
    EXPECT_EQ(table.GetQuantity(48, 3).defaultMax, 42.0f);
    EXPECT_EQ(table.GetType(48).smoothingHalfWidth, 2);
    EXPECT_EQ(table.GetType(52).name, "Wind chill");
    EXPECT_EQ(table.GetQuantity(52, 0).displayMax, 10.0f);
}

// The identification range belongs to the slot and not to the sensor put into it, so 51 keeps the
// codes 3200 to 3255 under its new name. The name given is used for both the type and its single
// quantity, and the range and resolution texts end up empty.
TEST(SensorTypeTable, UserDefinedSensorsFillASlotAndKeepItsIdentification) {
    CSensorTypeTable table{kNoPreferences};
    ASSERT_TRUE(table.SetUserDefinedSensor(51, "Soil moisture", "%", 0.0f, 100.0f));
    const SensorType& slot = table.GetType(51);
    EXPECT_EQ(slot.name, "Soil moisture");
    EXPECT_EQ(slot.quantityCount, 1);
    EXPECT_EQ(slot.idCodeLow, 3200);
    EXPECT_EQ(slot.idCodeHigh, 3255);
    EXPECT_EQ(slot.sampleFormat, SampleFormat::AnalogWord);
    const SensorQuantity& q = slot.quantities[0];
    EXPECT_EQ(q.name, "Soil moisture");
    EXPECT_EQ(q.unit, "%");
    EXPECT_EQ(q.unitPrefix, 0);
    EXPECT_EQ(q.rangeText, "");
    EXPECT_EQ(q.resolutionText, "");
    EXPECT_EQ(q.displayMin, 0.0f);
    EXPECT_EQ(q.displayMax, 100.0f);
    EXPECT_EQ(q.selected, 1);
    // The oldest logger generation puts its user sensors at 37 to 46.
    EXPECT_TRUE(table.SetUserDefinedSensor(37, "Probe", "V", 0.0f, 5.0f));
    EXPECT_EQ(table.GetType(37).name, "Probe");
}

// GetType and GetQuantity return a reference and so need an entry to fall back on, whereas
// FindType can return null and SetUserDefinedSensor false. Callers that write must therefore go
// through FindType.
TEST(SensorTypeTable, SensorNumbersOutsideTheTableReadAsEmptyAndWriteNothing) {
    CSensorTypeTable table{kNoPreferences};
    const CSensorTypeTable untouched{kNoPreferences};
    // 61 is the first number past the end. 256 would become 0 if it were narrowed to eight bits
    // before the range check, and FindType would then return "Empty" instead of null.
    for (int n : {-1, 61, 255, 256, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(n);
        // Comparing addresses shows that entry 0 itself is returned, not merely a type with equal
        // contents.
        EXPECT_EQ(&table.GetType(n), &table.GetType(0));
        EXPECT_EQ(table.FindType(n), nullptr);
        EXPECT_FALSE(table.SetUserDefinedSensor(n, "x", "V", 0.0f, 1.0f));
        EXPECT_EQ(&table.GetQuantity(n, 0), &table.GetType(0).quantities[0]);
    }
    // A type has eight quantity places, 0 to 7, so 8 is the first bad index even for the rotary
    // sensor, which uses them all.
    for (int q : {-1, 8, 100}) {
        EXPECT_EQ(&table.GetQuantity(48, q), &table.GetType(0).quantities[0]) << q;
    }
    EXPECT_FALSE(table.SetUserDefinedSensor(0, "x", "V", 0.0f, 1.0f)); // "Empty" is not a slot
    // The refused calls above must have left no trace, so the whole table is compared with one
    // that was never written to.
    EXPECT_TRUE(std::equal(table.Types().begin(), table.Types().end(), untouched.Types().begin()));
}

TEST(SensorTypeTable, TheCounterFollowsThePreferencesOfTheSettingsObjectItIsGiven) {
    CAppSettings settings("/nonexistent/QuarlintSettings");
    settings.m_counterSensor = 2;
    CSensorTypeTable table(SensorTablePreferencesFrom(settings));
    EXPECT_EQ(table.GetType(33).name, "Volume");
    settings.m_counterSensor = 0;
    settings.m_rainUnit = 1;
    // The preferences are taken from the settings again and handed to the rebuild, which replaces
    // "Volume" with the rain gauge in inches.
    table.BuildSensorTypeTable(SensorTablePreferencesFrom(settings));
    EXPECT_EQ(table.GetQuantity(33, 0).unit, "Inches");
}

TEST(SensorTypeTable, WithoutPreferencesItIsTheTableOfSettingsWhoseFileIsNotReadYet) {
    const CAppSettings unread("/nonexistent/QuarlintSettings");
    const CSensorTypeTable table;
    const CSensorTypeTable fromSettings(SensorTablePreferencesFrom(unread));
    EXPECT_TRUE(std::equal(table.Types().begin(), table.Types().end(), fromSettings.Types().begin()));
    // Equality alone would also hold if both tables had picked the same wrong counter, so the name
    // of type 33 is checked too.
    EXPECT_EQ(table.GetType(33).name, "Rain 0 - 800mm");
}

// The count says how many numbers from 0 up take part, so 4 sorts the sensors 0 to 3. Ignoring
// case, "A" and "a" tie and stay in number order: 2, 3, and then 1 for "b".
TEST(SortSensorNames, SortsByNameIgnoringCaseWithEmptyFirst) {
    CSensorTypeTable table{kNoPreferences};
    const char* names[] = {"b", "A", "a"};
    for (int n = 1; n <= 3; ++n) {
        table.FindType(n)->name = names[n - 1];
    }
    EXPECT_EQ(SortSensorNames(table, 4), (std::vector<std::uint8_t>{0, 2, 3, 1}));

    // Equal names keep ascending numbers; "Empty" stays first even when another name sorts before it.
    table.FindType(1)->name = "a";
    table.FindType(2)->name = "A";
    table.FindType(4)->name = "Zeta";
    // "Alpha" comes before "Empty" in the alphabet, yet 0 must stay in front. The three equal
    // names 1, 2 and 3 precede it, which gives 0, 1, 2, 3, 5, 4.
    table.FindType(5)->name = "Alpha";
    EXPECT_EQ(SortSensorNames(table, 6), (std::vector<std::uint8_t>{0, 1, 2, 3, 5, 4}));

    EXPECT_TRUE(SortSensorNames(table, 0).empty());
    EXPECT_EQ(SortSensorNames(table, 1), (std::vector<std::uint8_t>{0}));
}

TEST(SortSensorNames, OrdersTheWholeTableAndNeverReachesPastIt) {
    CSensorTypeTable table{kNoPreferences};
    for (int n = 51; n <= 60; ++n) {
        // Number 51 becomes "user 9" and 60 becomes "user 0", so name order runs against number
        // order and the slots cannot pass by simply staying where they were.
        table.SetUserDefinedSensor(n, "user " + std::to_string(60 - n), "V", 0.0f, 1.0f);
    }
    // Asking for 200 must be cut to the 61 entries of the table.
    const std::vector<std::uint8_t> order = SortSensorNames(table, 200);
    ASSERT_EQ(order.size(), 61u);
    EXPECT_EQ(order[0], 0);
    // Sorting a copy and comparing it with 0 to 60 shows that each number occurs exactly once; a
    // name order with a repeated or dropped sensor would pass the comparison of neighbours below.
    std::vector<std::uint8_t> seen = order;
    std::sort(seen.begin(), seen.end());
    for (int n = 0; n < 61; ++n) {
        EXPECT_EQ(seen[n], n);
    }
    // Folds a name to lower case for the comparison. The lambda takes unsigned char because names
    // hold bytes above 127, such as those of "±", and std::tolower is undefined for negative
    // values other than EOF.
    auto folded = [&table](std::uint8_t n) {
        std::string name = table.GetType(n).name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return name;
    };
    // Starts at 2 because entry 0 is "Empty", which is placed first regardless of its name and so
    // takes no part in the order.
    for (std::size_t i = 2; i < order.size(); ++i) {
        EXPECT_LE(folded(order[i - 1]), folded(order[i])) << int(order[i - 1]) << " before " << int(order[i]);
    }
    // "Acceleration ±5g" leads the built-in names; "pH 0 - 14pH" sorts among the p's.
    EXPECT_EQ(order[1], 8);
}

} // namespace
