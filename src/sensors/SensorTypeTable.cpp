/*
 * Builds and serves the in-memory table of sensor types from constant rows, so that callers can
 * look up a sensor's quantities, units, texts and ranges by its number. BuildSensorTypeTable
 * copies the type rows, then the quantity rows, then the counter chosen for type 33, then the
 * codes of the user slots. It leaves the 10-bit texts in place, so SetResolutionTexts has to
 * follow a rebuild when the 12-bit texts are wanted. SetUserDefinedSensor and FindType change
 * entries afterwards, while GetType, GetQuantity and SortSensorNames read them. The build's
 * counter preference is remembered because the later switch of resolution depends on it.
 */
#include "sensors/SensorTypeTable.h"

#include "settings/AppSettings.h"

#include <algorithm>
#include <numeric>

namespace {

// One sensor type as constant data; its sensor number is its position in kTypeRows, not a field.
struct TypeRow {
    const char* name;
    // Has to agree with the rows that kQuantityRows holds for the type: 25 has 6 here and rows
    // with index 0 to 5 there, 48 has 8 and rows 0 to 7. Nothing checks this at compile time.
    std::int16_t quantityCount;
    // Lower end of the identification range; 0 here and in idCodeHigh means that the type has
    // none. The other ranges in this table and in kUserSlotIds have no code in common, even with
    // both ends counted, and a new range has to keep it so.
    std::int16_t idCodeLow;
    std::int16_t idCodeHigh;
    SampleFormat sampleFormat;
    // Stored in SensorType as 1 or 0.
    bool zeroPoint;
};

// Sensor numbers 0 to 50. Type 33's name follows the counter preference (kCounterKinds).
constexpr TypeRow kTypeRows[] = {
    {"Empty", 1, 0, 0, SampleFormat::None, false},                                // 0
    {"Voltage ±25V", 1, 86, 104, SampleFormat::AnalogWord, true},                 // 1
    {"Voltage 0 - 5V", 1, 167, 183, SampleFormat::AnalogWord, true},              // 2
    {"Voltage ±2.5V", 1, 208, 261, SampleFormat::AnalogWord, true},               // 3
    {"Voltage ±50mV", 1, 266, 286, SampleFormat::AnalogWord, true},               // 4
    {"Light 0 - 130Klx", 2, 336, 372, SampleFormat::AnalogWord, false},           // 5
    {"Light 0 - 6.6lx", 2, 388, 427, SampleFormat::AnalogWord, false},            // 6
    {"Microphone", 1, 448, 480, SampleFormat::AnalogWord, false},                 // 7
    {"Acceleration ±5g", 2, 526, 554, SampleFormat::AnalogWord, true},            // 8
    {"Force -6 - 20", 2, 559, 559, SampleFormat::AnalogWord, true},               // 9
    {"Current ±250mA", 1, 654, 700, SampleFormat::AnalogWord, true},              // 10
    {"Current ±2.5A", 1, 701, 742, SampleFormat::AnalogWord, true},               // 11
    {"Current 0 - 20mA", 1, 781, 820, SampleFormat::AnalogWord, true},            // 12
    {"pH 0 - 14pH", 1, 832, 878, SampleFormat::AnalogWord, false},                // 13
    {"Temperature -25 - 125°C", 2, 0, 0, SampleFormat::AnalogWord, false},        // 14
    {"Temperature -25 - 110°C", 2, 1922, 1984, SampleFormat::AnalogWord, false},  // 15
    {"Temperature -10 - 50°C", 2, 0, 0, SampleFormat::AnalogWord, false},         // 16
    {"Temperature -5 - 110°C", 2, 0, 0, SampleFormat::AnalogWord, false},         // 17
    {"Temperature -200 - 400°C", 2, 1096, 1145, SampleFormat::AnalogWord, false}, // 18
    {"Temperature 0 - 750°C", 2, 1155, 1205, SampleFormat::AnalogWord, false},    // 19
    {"Temperature 0 - 1200°C", 2, 1213, 1265, SampleFormat::AnalogWord, false},   // 20
    {"Heat Loss ±312W/m", 1, 0, 0, SampleFormat::AnalogWord, true},               // 21
    {"Flow 3m/s", 1, 0, 0, SampleFormat::Count32, false},                         // 22
    {"Pressure 150 - 1150mbar", 3, 1354, 1408, SampleFormat::AnalogWord, false},  // 23
    {"EKG 0 - 5V", 1, 1416, 1471, SampleFormat::AnalogWord, false},               // 24
    {"Distance 2m/10m", 6, 1472, 1528, SampleFormat::TimeOfFlight, false},        // 25
    {"Humidity 0 - 100% (5%)", 1, 1547, 1605, SampleFormat::AnalogWord, false},   // 26
    {"EEG 0 - 5V", 1, 1607, 1609, SampleFormat::AnalogWord, false},               // 27
    {"Oxygen DO2 0 - 100%", 1, 0, 0, SampleFormat::AnalogWord, false},            // 28
    {"Heart rate 0 - 200bpm", 2, 1730, 1790, SampleFormat::AnalogWord, false},    // 29
    {"Conductivity 0 - 20mS", 1, 1801, 1847, SampleFormat::AnalogWord, false},    // 30
    {"Spirometer ±315L/min", 2, 1848, 1861, SampleFormat::AnalogWord, true},      // 31
    {"GM counter 0 - 4095Bq", 1, 3820, 3822, SampleFormat::Count32, false},       // 32
    {"", 1, 0, 0, SampleFormat::Count32, false},                                  // 33
    {"Wind speed 0 - 280km/h", 1, 0, 0, SampleFormat::Count32, false},            // 34
    {"Wind direction 0 - 360°", 1, 0, 0, SampleFormat::AnalogWord, false},        // 35
    {"Smart pulley", 3, 0, 0, SampleFormat::PulleyPeriod, false},                 // 36
    {"Colorimeter 0 - 100%", 1, 2301, 2361, SampleFormat::AnalogWord, false},     // 37
    {"Force ± 10N", 2, 2368, 2434, SampleFormat::AnalogWord, true},               // 38
    {"Magnetic field ± 10mT", 2, 2442, 2500, SampleFormat::AnalogWord, true},     // 39
    {"Humidity 0 - 100% (2%)", 1, 0, 0, SampleFormat::AnalogWord, false},         // 40
    {"Pressure 0 - 700kPa", 3, 2556, 2613, SampleFormat::AnalogWord, false},      // 41
    {"Force ± 50N", 2, 2624, 2682, SampleFormat::AnalogWord, true},               // 42
    {"Magnetic field ± 0.2mT", 2, 2688, 2749, SampleFormat::AnalogWord, true},    // 43
    {"Light 0 - 300lx", 2, 2756, 2810, SampleFormat::AnalogWord, false},          // 44
    {"Oxygen DO2 0 - 12.5mg/L", 1, 2816, 2873, SampleFormat::AnalogWord, false},  // 45
    {"Oxygen O2 0 - 25%", 1, 0, 0, SampleFormat::AnalogWord, false},              // 46
    {"Force ± 80N", 2, 0, 0, SampleFormat::AnalogWord, true},                     // 47
    {"Rotary motion", 8, 3008, 3056, SampleFormat::AnalogWord, false},            // 48
    {"Pressure 0 - 10kPa", 5, 3059, 3122, SampleFormat::AnalogWord, false},       // 49
    {"Magnetic field ± 2000 gauss", 2, 0, 0, SampleFormat::AnalogWord, true},     // 50
};
// The build indexes kTypeRows by sensor number, so a row too few or too many would shift the types
// after it or run off the end. This catches a wrong number of rows, but not two rows that have
// changed places.
static_assert(std::size(kTypeRows) == CSensorTypeTable::kLastBuiltIn + 1);

// An identification range for a slot whose name and quantity are supplied at run time, which is
// why it carries nothing else.
struct IdRange {
    std::int16_t low;
    std::int16_t high;
};

// The identification codes of the user slots 51 to 60.
constexpr IdRange kUserSlotIds[] = {
    {3200, 3255}, // 51
    {3264, 3302}, // 52
    {3312, 3344}, // 53
    {3360, 3431}, // 54
    {3440, 3513}, // 55
    {3514, 3564}, // 56
    {3565, 3610}, // 57
    {3611, 3663}, // 58
    {3664, 3734}, // 59
    {3735, 3817}, // 60
};
// 61 types less the first slot number 51 gives the ten rows needed; row i belongs to sensor number
// 51 + i.
static_assert(std::size(kUserSlotIds) == CSensorTypeTable::kTypeCount - CSensorTypeTable::kFirstUserSlot);

// One measured quantity together with its place in the table. Since type and index address the
// target directly, the order of the rows does not matter, but both must stay within the bounds of
// the arrays, as neither the build nor SetResolutionTexts checks them.
struct QuantityRow {
    std::int8_t type;
    // Position within the type's quantities. Index 0 is the one that a build selects and whose
    // display range becomes the default range.
    std::int8_t index;
    const char* name;
    const char* unit;
    // Belongs to unit, and the display limits are given in the prefixed unit: the ±50mV row of
    // type 4 has unit V, prefix 2 and limits -50 to 50, not -0.05 to 0.05.
    std::int16_t unitPrefix;
    const char* range;        // the range text, with a 10-bit A/D where range12 is given
    // Set for the counters 32 and 34, whose step stays the same while the largest count grows:
    // wind speed goes from 370 to 1480 km/h, four times as far, at 0.23 km/h either way.
    const char* range12;      // nullptr: the range text does not change with the A/D
    // For a linear analog sensor this is the span divided by the number of A/D steps. ±25V spans
    // 50 V, so 50 / 1024 gives about 0.049 V here and 50 / 4096 about 0.012 V in resolution12.
    const char* resolution;   // with a 10-bit A/D
    const char* resolution12; // nullptr: the resolution text does not change with the A/D
    // The display limits do not follow the A/D resolution; SetResolutionTexts changes texts alone.
    float displayMin;
    float displayMax;
};

// The quantities of types 1 to 50 but 33. The texts are the ones users know from the sensors'
// labels and manuals, odd spellings included; type 25 shows its 2 m and 10 m modes side by side.
constexpr QuantityRow kQuantityRows[] = {
    {1, 0, "Voltage", "V", 0, "±25V", nullptr, "0.049V", "0.012V", -25.0f, 25.0f},
    {2, 0, "Voltage", "V", 0, "0 - 5V", nullptr, "0.0049V", "0.0012V", 0.0f, 5.0f},
    {3, 0, "Voltage", "V", 0, "±2.5V", nullptr, "0.0049V", "0.0012V", -2.5f, 2.5f},
    {4, 0, "Voltage", "V", 2, "±50mV", nullptr, "0.098mV", "0.025mV", -50.0f, 50.0f},
    {5, 0, "Light", "lx", 1, "0 - 130Klx", nullptr, "0.13Klx", "0.033", 0.0f, 130.0f},
    {5, 1, "Light", "W/m", 0, "0 - 190W/m", nullptr, "0.2W/m", "0.05W/m", 0.0f, 190.0f},
    {6, 0, "Light", "lx", 0, "0 - 6.6lx", nullptr, "0.0065lx", "0.0016lx", 0.0f, 6.6f},
    {6, 1, "Light", "W/m", 0, "0 - 0.01W/m", nullptr, "0.0000095W/m", "0.0000024W/m", 0.0f, 0.01f},
    {7, 0, "Microphone", "V", 0, "±2.5V", nullptr, "0.0049V", "0.0012V", -2.5f, 2.5f},
    {8, 0, "Acceleration", "g", 0, "±6.43g", nullptr, "0.012g", "0.003g", -5.0f, 5.0f},
    {8, 1, "Acceleration", "m/s^2", 0, "±63m/s^2", nullptr, "0.12m/s^2", "0.03m/s^2", -63.0f, 63.0f},
    {9, 0, "Force, Push - positive", "N", 0, "-6 - 20N", nullptr, "0.048N", "0.012N", -6.0f, 20.0f},
    {9, 1, "Force, Pull - positive", "N", 0, "-6 - 20N", nullptr, "0.048N", "0.012N", -6.0f, 20.0f},
    {10, 0, "Current", "A", 2, "±250mA", nullptr, "0.49mA", "0.12mA", -250.0f, 250.0f},
    {11, 0, "Current", "A", 0, "±2.5A", nullptr, "0.0049A", "0.0012A", -2.5f, 2.5f},
    {12, 0, "Current", "A", 2, "0 - 20mA", nullptr, "0.02mA", "0.005mA", 0.0f, 20.0f},
    {13, 0, "pH", "pH", 0, "0 - 14pH", nullptr, "0.02pH", "0.005pH", 0.0f, 14.0f},
    {14, 0, "Temperature", "°C", 0, "-25 - 125°C", nullptr, "0.16°C", "0.04°C", -25.0f, 125.0f},
    {14, 1, "Temperature", "°F", 0, "-13 - 257°F", nullptr, "0.29°F", "0.073°F", -13.0f, 257.0f},
    {15, 0, "Temperature", "°C", 0, "-25 - 110°C", nullptr, "0.13°C", "0.033°C", -25.0f, 110.0f},
    {15, 1, "Temperature", "°F", 0, "-13 - 230°F", nullptr, "0.24°F", "0.06°F", -13.0f, 230.0f},
    {16, 0, "Temperature", "°C", 0, "-10 - 50°C", nullptr, "0.06°C", "0.015°C", -10.0f, 50.0f},
    {16, 1, "Temperature", "°F", 0, "14 - 122°F", nullptr, "0.1°F", "0.025°F", 14.0f, 122.0f},
    {17, 0, "Temperature", "°C", 0, "-5 - 110°C", nullptr, "0.27°C", "0.068°C", -5.0f, 110.0f},
    {17, 1, "Temperature", "°F", 0, "23 - 230°F", nullptr, "0.48°F", "0.12°F", 23.0f, 230.0f},
    {18, 0, "Temperature", "°C", 0, "-200 - 400°C", nullptr, "0.73°C", "0.18°C", -200.0f, 400.0f},
    {18, 1, "Temperature", "°F", 0, "-328 - 752°F", nullptr, "1.31°F", "0.33°F", -328.0f, 752.0f},
    {19, 0, "Temperature", "°C", 0, "0 - 750°C", nullptr, "0.9°C", "0.23°C", 0.0f, 750.0f},
    {19, 1, "Temperature", "°F", 0, "32 - 1382°F", nullptr, "1.63°F", "0.41°F", 32.0f, 1382.0f},
    {20, 0, "Temperature", "°C", 0, "0 - 1200°C", nullptr, "1.2°C", "0.3°C", 0.0f, 1200.0f},
    {20, 1, "Temperature", "°F", 0, "32 - 2192°F", nullptr, "2.2°F", "0.55°F", 32.0f, 2192.0f},
    {21, 0, "Heat Loss", "W/m", 0, "±312W/m", nullptr, "1.22W/m", "0.31W/m", -312.0f, 312.0f},
    {22, 0, "Flow", "m/s", 0, "0 - 3m/s", nullptr, "0.003m/s", "0.000725m/s", 0.0f, 1023.0f},
    {23, 0, "Pressure", "bar", 2, "150 - 1150mbar", nullptr, "1mBar", "0.25mbar", 150.0f, 1150.0f},
    {23, 1, "Pressure", "atm", 0, "0.148 - 1.135atm", nullptr, "0.00099atm", "0.000247atm", 0.148f, 1.135f},
    {23, 2, "Pressure", "Pa", 1, "15 - 115kPa", nullptr, "0.1kPa", "0.025kPa", 15.0f, 115.0f},
    {24, 0, "EKG", "V", 0, "0 - 5V", nullptr, "0.0049V", "0.0012V", 0.0f, 5.0f},
    {25, 0, "Distance (Outgoing)", "m", 0, "0.4 - 2m   |  0.4 - 10m", nullptr, "0.0024m    |  0.02m", nullptr,
     -0.4f, 10.0f},
    {25, 1, "Velocity (Outgoing)", "m/s", 0, "±10m/s        |  ±10m/s", nullptr,
     "0.005 * Rate  |  0.001 * Rate", nullptr, -10.0f, 10.0f},
    {25, 2, "Acceleration (Outgoing)", "m/s^2", 0, "2m/²         |  2m/s^2", nullptr,
     "0.0003 * Rate²  |  0.0005 * Rate", nullptr, -12.0f, 12.0f},
    {25, 3, "Distance (Incoming)", "m", 0, "0.4 - 2m   |  0.4 - 10m", nullptr, "0.0024m    |  0.02m", nullptr,
     0.4f, 2.0f},
    {25, 4, "Velocity (Incoming)", "m/s", 0, "±10m/s        |  ±10m/s", nullptr,
     "0.005 * Rate  |  0.001 * Rate", nullptr, -10.0f, 10.0f},
    {25, 5, "Acceleration (Incoming)", "m/s^2", 0, "m//s^2", nullptr, "0.0003 * Rate²  |  0.0005 * Rate",
     nullptr, -12.0f, 12.0f},
    {26, 0, "Humidity", "%", 0, "0 - 100%", nullptr, "0.16%", "0.04%", 0.0f, 100.0f},
    {27, 0, "EEG", "V", 0, "0 - 5V", nullptr, "0.0049V", "0.0012V", 0.0f, 5.0f},
    {28, 0, "Oxygen DO2", "%", 0, "0 - 125%", nullptr, "0.25%", "0.063%", 0.0f, 100.0f},
    {29, 0, "Heart rate", "bpm", 0, "0 - 200bpm", nullptr, "0.2bpm", "0.2bpm", 0.0f, 200.0f},
    {29, 1, "Heart rate", "V", 0, "0 - 5V", nullptr, "0.0049V", "0.0012V", 0.0f, 5.0f},
    {30, 0, "Conductivity", "S", 2, "0 - 20mS", nullptr, "0.049mS", "0.012mS", 0.0f, 20.0f},
    {31, 0, "Spirometer", "L/min", 0, "±315L/min", nullptr, "1.2L/min", "0.3L/min", -315.0f, 315.0f},
    {31, 1, "Spirometer", "L/sec", 0, "±5.25L/sec", nullptr, "0.02L/sec", "0.005L/sec", -5.25f, 5.25f},
    {32, 0, "GM counter", "Bq", 0, "0 - 1024Bq", "0 - 4095Bq", "1Bq", nullptr, 0.0f, 1023.0f},
    {34, 0, "Wind speed", "m/h", 1, "0 - 370km/h", "0 - 1480km/h", "0.23km/h", nullptr, 0.0f, 200.0f},
    {35, 0, "Wind direction", "deg", 0, "0 - 360°", nullptr, "0.35 °", "0.088°", 0.0f, 360.0f},
    {36, 0, "Velocity", "m/s", 0, "0 - 6m/s", nullptr, " ", nullptr, 0.0f, 6.0f},
    {36, 1, "Distance", "m", 0, "infinite", nullptr, " ", nullptr, 0.0f, 2.0f},
    {36, 2, "Acceleration", "m/s^2", 0, "0 - 12m/s^2", nullptr, " ", nullptr, 0.0f, 12.0f},
    {37, 0, "Colorimeter", "%", 0, "0 - 100%", nullptr, "0.2%", "0.05%", 0.0f, 100.0f},
    {38, 0, "Force, Push - positive", "N", 0, "± 10N", nullptr, "0.024N", "0.006N", -10.0f, 10.0f},
    {38, 1, "Force, Pull - positive", "N", 0, "± 10N", nullptr, "0.024N", "0.006N", -10.0f, 10.0f},
    {39, 0, "Magnetic", "T", 2, "± 10mT", nullptr, "0.02mT", "0.005mT", -10.0f, 10.0f},
    {39, 1, "Magnetic", "gauss", 0, "± 100 gauss", nullptr, "0.2 gauss", "0.05 gauss", -100.0f, 100.0f},
    {40, 0, "Humidity", "%", 0, "0 - 100%", nullptr, "0.49%", "0.12%", 0.0f, 100.0f},
    {41, 0, "Pressure", "Pa", 1, "0 - 700 kPa", nullptr, "0.72 kPa", "0.18 kPa", 0.0f, 700.0f},
    {41, 1, "Pressure", "bar", 2, "0 - 7000mbar", nullptr, "7.2mbar", "1.8mbar", 0.0f, 7000.0f},
    {41, 2, "Pressure", "atm", 0, "0 - 6.9atm", nullptr, "0.007atm", "0.00175atm", 0.0f, 6.9f},
    {42, 0, "Force, Push - positive", "N", 0, "± 50N", nullptr, "0.11N", "0.028N", -50.0f, 50.0f},
    {42, 1, "Force, Pull - positive", "N", 0, "± 50N", nullptr, "0.11N", "0.028N", -50.0f, 50.0f},
    {43, 0, "Magnetic", "T", 2, "± 0.2mT", nullptr, "0.0004mT", "0.0001mT", -0.2f, 0.2f},
    {43, 1, "Magnetic", "gauss", 0, "± 2 gauss", nullptr, "0.004 gauss", "0.001 gauss", -2.0f, 2.0f},
    {44, 0, "Light", "lx", 0, "0 - 300lx", nullptr, "0.3lx", "0.075lx", 0.0f, 300.0f},
    {44, 1, "Light", "W/m", 0, "0 - 0.44W/m", nullptr, "0.00043W/m", "0.0001W/m", 0.0f, 0.44f},
    {45, 0, "Oxygen DO2", "g/L", 2, "0 - 14mg/L", nullptr, "0.15mg/L", "0.0375mg/L", 0.0f, 14.0f},
    {46, 0, "Oxygen O2", "%", 0, "0 - 25%", nullptr, "0.03%", "0.0075%", 0.0f, 25.0f},
    {47, 0, "Force, Push - positive", "N", 0, "± 80N", nullptr, "0.16N", "0.04N", -80.0f, 80.0f},
    {47, 1, "Force, Pull - positive", "N", 0, "± 80N", nullptr, "0.16N", "0.04N", -80.0f, 80.0f},
    {48, 0, "Angle", "deg", 0, "±8", nullptr, "0.25 deg", "0.063 deg", -128.0f, 128.0f},
    {48, 1, "Angle", "rad", 0, "±8", nullptr, "0.004 rad", "0.001 rad", -2.23f, 2.23f},
    {48, 2, "Distance", "m", 0, "±8", nullptr, "0.0044 * Rate", "0.0011 * Rate", -0.1f, 0.1f},
    {48, 3, "Angular velocity", "rad/s", 0, "±6 rad/s", nullptr, "0.0022 * Rate", "0.000505 * Rate", -6.0f,
     6.0f},
    {48, 4, "Angular acceleration", "rad/s^2", 0, "±3rad/s^2", nullptr, "0.0011 * Rate", "0.000275 * Rate",
     -3.0f, 3.0f},
    {48, 5, "Velocity", "m/s", 0, "±6m/s", nullptr, "0.000055 * Rate", "0.000014 * Rate", -3.0f, 3.0f},
    {48, 6, "Acceleration", "m/s^2", 0, "±3m/s^2", nullptr, "0.000027 * Rate", "0.0000068 * Rate", -6.0f,
     6.0f},
    {48, 7, "Voltage", "V", 0, "±2.5V", nullptr, "0.0049V", "0.0012V", -2.5f, 2.5f},
    {49, 0, "Pressure", "Pa", 1, "0 - 10kPa", nullptr, "0.01kPa", "0.0025kPa", 0.0f, 10.0f},
    {49, 1, "Pressure", "bar", 2, "0 - 100mbar", nullptr, "0.1mbar", "0.025mbar", 0.0f, 100.0f},
    {49, 2, "Pressure", "atm", 0, "0 - 0.1atm", nullptr, "0.0001atm", "0.000025atm", 0.0f, 0.1f},
    {49, 3, "Pressure", "cm H2O", 0, "0 - 100cm", nullptr, "0.1cm", "0.025cm", 0.0f, 100.0f},
    {49, 4, "Volume", "L", 0, "0 - 0.0785 * Diameter", nullptr, "0.0000767 * Diameter", "0.000019 * Diameter",
     0.0f, 0.0625f},
    {50, 0, "Magnetic", "gauss", 0, "± 2000 gauss", nullptr, "0.004 gauss", "0.001 gauss", -2000.0f, 2000.0f},
    {50, 1, "Magnetic", "T", 0, "±0.2T", nullptr, "0.0004T", "0.0001T", -0.2f, 0.2f},
};

// What type 33 becomes for one counter preference: the name of the type and its single quantity in
// one row. There is no 12-bit resolution text, because one count stands for the same amount with
// either A/D.
struct CounterKind {
    const char* typeName;
    const char* quantityName;
    const char* unit;
    std::int16_t unitPrefix;
    const char* range;
    // Must not be nullptr in the rain gauge's row, since SetResolutionTexts assigns that text
    // without testing it.
    const char* range12; // nullptr: the same with either A/D
    const char* resolution;
    float displayMin;
    float displayMax;
};

// Type 33 by the counter preference 0 to 3; the rain gauge in inches is its own row.
constexpr CounterKind kCounterKinds[] = {
    {"Rain 0 - 800mm", "Rain", "m", 2, "0 - 204mm", "0 - 816mm", "0.2mm", 0.0f, 800.0f},
    {"Drop Counter", "Drop Counter", "", 0, "0 - 1023", nullptr, "1", 0.0f, 100.0f},
    {"Volume", "Volume", "L", 2, "0 - 1023 * Drop Volume", nullptr, "Drop Volume", 0.0f, 5.0f},
    {"Generic Counter", "Generic Counter", "", 0, "0 - 1023", nullptr, "1", 0.0f, 100.0f},
};
// The inch scale stays on the millimetre texts; only the unit and the range change.
constexpr CounterKind kRainInInches = {"Rain 0 - 800mm",
                                       "Rain",
                                       "Inches",
                                       0,
                                       "0 - 204mm",
                                       "0 - 816mm",
                                       "0.2mm",
                                       0.0f,
                                       static_cast<float>(800.0 / 254.0)};

// The one built-in type whose names and texts come from kCounterKinds. Its row in kTypeRows has a
// blank name that the build skips, and kQuantityRows has no row for it.
constexpr int kCounterType = 33;

// Picks the row for type 33, or nullptr when the preference is outside 0 to 3, which tells the
// build to leave the names and texts alone.
const CounterKind* FindCounterKind(SensorTablePreferences preferences) {
    // Has to come first: the preference is used as an array index below, and a negative or too
    // large value would read outside kCounterKinds.
    if (preferences.counterSensor < 0 ||
        preferences.counterSensor >= static_cast<int>(std::size(kCounterKinds))) {
        return nullptr;
    }
    // The unit matters for the rain gauge alone. With counterSensor 2 and rainUnit 1 the result is
    // still the volume row, and a rainUnit other than 1, such as 5, gives the millimetre row.
    if (preferences.counterSensor == 0 && preferences.rainUnit == 1) {
        return &kRainInInches;
    }
    return &kCounterKinds[preferences.counterSensor];
}

// Overwrites what the constants define for a quantity and nothing else. The default range is
// deliberately not among the parameters: that is how it survives a rebuild.
void FillQuantity(SensorQuantity& quantity, const char* name, const char* unit, std::int16_t unitPrefix,
                  const char* range, const char* resolution, float displayMin, float displayMax, bool first) {
    quantity.name = name;
    quantity.unit = unit;
    quantity.unitPrefix = unitPrefix;
    quantity.rangeText = range;
    quantity.resolutionText = resolution;
    quantity.displayMin = displayMin;
    quantity.displayMax = displayMax;
    // Written for later quantities too, so a rebuild drops a selection made since the last one and
    // returns to the first quantity.
    quantity.selected = first ? 1 : 0;
}

// Written out rather than taken from the C library so that the result does not depend on the
// locale. Bytes of multi-byte UTF-8 characters lie outside 'A' to 'Z' whether char is signed or
// not, and pass through unchanged.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares character codes with ASCII letters folded to lower case; UTF-8 bytes keep the order of
// the characters they encode.
bool NameLess(const std::string& a, const std::string& b) {
    // When one name is the beginning of the other, the shorter one is the lesser, so an empty name
    // comes before all others.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts are needed where char is signed. The first byte of "±" is 0xC2, which would
        // count as -62 and sort before the ASCII characters; as 194 it sorts after them, so "Force
        // -6 - 20" comes before "Force ± 10N".
        return static_cast<unsigned char>(FoldCase(x)) < static_cast<unsigned char>(FoldCase(y));
    });
}

} // namespace

// Hands both values on unchecked; FindCounterKind deals with the ones it does not know.
SensorTablePreferences SensorTablePreferencesFrom(const CAppSettings& settings) {
    return {settings.m_counterSensor, settings.m_rainUnit};
}

CSensorTypeTable::CSensorTypeTable() : CSensorTypeTable(SensorTablePreferences{}) {}

// The build must run first, because the default range is copied from the display range it fills
// in. Type 1, for example, ends up with a default of -25 to 25. Later calls of
// BuildSensorTypeTable do not repeat the copy, so default ranges changed in the meantime are kept.
CSensorTypeTable::CSensorTypeTable(SensorTablePreferences preferences) {
    BuildSensorTypeTable(preferences);
    for (int n = 0; n <= kLastBuiltIn; ++n) {
        // A reference, not a copy; the two assignments below have to reach the table itself.
        SensorQuantity& first = m_types[static_cast<std::size_t>(n)].quantities[0];
        first.defaultMin = first.displayMin;
        first.defaultMax = first.displayMax;
    }
}

void CSensorTypeTable::BuildSensorTypeTable(SensorTablePreferences preferences) {
    // Covers the user slots as well, which the loop over kTypeRows does not reach. They get their
    // sample format here, and their codes are zero until the last loop of this method sets them.
    for (SensorType& type : m_types) {
        type.idCodeLow = 0;
        type.idCodeHigh = 0;
        type.sampleFormat = SampleFormat::AnalogWord;
        type.zeroPoint = 0;
    }
    for (int n = 0; n <= kLastBuiltIn; ++n) {
        const TypeRow& row = kTypeRows[n];
        SensorType& type = m_types[static_cast<std::size_t>(n)];
        // Copying the blank name of row 33 would wipe the name from the previous build, which has
        // to remain when the counter preference is unknown.
        if (n != kCounterType) {
            type.name = row.name;
        }
        type.quantityCount = row.quantityCount;
        type.idCodeLow = row.idCodeLow;
        type.idCodeHigh = row.idCodeHigh;
        type.sampleFormat = row.sampleFormat;
        type.zeroPoint = row.zeroPoint ? 1 : 0;
    }
    // Type 0 has no row in kQuantityRows, so it is filled by hand. It must be complete, because
    // GetQuantity returns this very entry for indexes outside the table.
    FillQuantity(m_types[0].quantities[0], "Empty", "", 0, "", "", 0.0f, 0.0f, true);
    // Relies on the constants alone for its indexes. A user-defined sensor that was copied onto a
    // number from 1 to 50 is replaced here by the built-in quantity, so such sensors have to be
    // copied in again after a build.
    for (const QuantityRow& row : kQuantityRows) {
        FillQuantity(
            m_types[static_cast<std::size_t>(row.type)].quantities[static_cast<std::size_t>(row.index)],
            row.name, row.unit, row.unitPrefix, row.range, row.resolution, row.displayMin, row.displayMax,
            row.index == 0);
    }

    // Type 33's format, missing identification range, single quantity and selection are the same for
    // every counter; they are set above even for an unknown preference, so that its samples are
    // still decoded as 32-bit counts.
    SensorType& counter = m_types[kCounterType];
    counter.quantities[0].selected = 1;
    // With preference 1 this turns type 33 into the drop counter; with preference 7 the result is
    // nullptr and the block is skipped.
    if (const CounterKind* kind = FindCounterKind(preferences)) {
        counter.name = kind->typeName;
        FillQuantity(counter.quantities[0], kind->quantityName, kind->unit, kind->unitPrefix, kind->range,
                     kind->resolution, kind->displayMin, kind->displayMax, true);
    }
    // Stored even when the preference is unknown. SetResolutionTexts then finds a value other than
    // 0 and leaves the range text of type 33 as it is.
    m_counterSensor = preferences.counterSensor;

    // Has to come after the first loop, which clears the codes of all types. Names, quantities and
    // ranges of the slots are not touched, so user-defined sensors copied there stay in place
    // through a rebuild.
    for (int i = 0; i < static_cast<int>(std::size(kUserSlotIds)); ++i) {
        SensorType& slot = m_types[static_cast<std::size_t>(kFirstUserSlot + i)];
        slot.idCodeLow = kUserSlotIds[i].low;
        slot.idCodeHigh = kUserSlotIds[i].high;
    }
}

// Takes both sets of texts from the constants instead of converting the current ones, so it can be
// called repeatedly and in either direction. Type 1 switches between "0.049V" and "0.012V" and
// nothing drifts.
void CSensorTypeTable::SetResolutionTexts(int twelveBit) {
    const bool wide = twelveBit != 0;
    for (const QuantityRow& row : kQuantityRows) {
        SensorQuantity& quantity =
            m_types[static_cast<std::size_t>(row.type)].quantities[static_cast<std::size_t>(row.index)];
        // Without a second text there is nothing to switch: the text from the build is right for
        // both resolutions.
        if (row.resolution12 != nullptr) {
            quantity.resolutionText = wide ? row.resolution12 : row.resolution;
        }
        if (row.range12 != nullptr) {
            quantity.rangeText = wide ? row.range12 : row.range;
        }
    }
    // Type 33 is missing from kQuantityRows and needs its own step. The other counter kinds have
    // no 12-bit range text, so the test also keeps a nullptr from being assigned.
    if (m_counterSensor == 0) {
        // Serves the inch scale too, as kRainInInches carries the same two range texts.
        const CounterKind& rain = kCounterKinds[0];
        m_types[kCounterType].quantities[0].rangeText = wide ? rain.range12 : rain.range;
    }
}

bool CSensorTypeTable::SetUserDefinedSensor(int sensorNumber, std::string_view name, std::string_view unit,
                                            float firstValue, float secondValue) {
    // Number 0 is refused although it is a valid sensor number: type 0 is what failed lookups
    // return, and renaming it would show up wherever a bad number is read.
    if (sensorNumber < 1 || sensorNumber >= kTypeCount) {
        return false;
    }
    SensorType& type = m_types[static_cast<std::size_t>(sensorNumber)];
    type.name = name;
    // The entries for further quantities are not cleared. On a number that had two, GetQuantity
    // still returns the old second one, so callers have to go by this count.
    type.quantityCount = 1;
    SensorQuantity& quantity = type.quantities[0];
    quantity.name = name;
    quantity.unit = unit;
    quantity.unitPrefix = 0;
    quantity.rangeText.clear();
    quantity.resolutionText.clear();
    // The two values are stored in the order given, without sorting them; the quantity's default
    // range is left alone.
    quantity.displayMin = firstValue;
    quantity.displayMax = secondValue;
    quantity.selected = 1;
    return true;
}

// The reference points into the table, so it shows later changes and must not outlive the table.
const SensorType& CSensorTypeTable::GetType(int sensorNumber) const {
    return m_types[IsValidSensorNumber(sensorNumber) ? static_cast<std::size_t>(sensorNumber) : 0];
}

// The second index is checked against the size of the array, not against the type's quantityCount.
// Asking type 1 for quantity 3 therefore returns its unused entry, not the "Empty" one.
const SensorQuantity& CSensorTypeTable::GetQuantity(int sensorNumber, int quantity) const {
    if (!IsValidSensorNumber(sensorNumber) || quantity < 0 || quantity >= SensorType::kMaxQuantities) {
        return m_types[0].quantities[0];
    }
    return m_types[static_cast<std::size_t>(sensorNumber)].quantities[static_cast<std::size_t>(quantity)];
}

// Returns nullptr where GetType would fall back to type 0, since a caller that writes through the
// result would otherwise change the entry shared by failed lookups.
SensorType* CSensorTypeTable::FindType(int sensorNumber) {
    return IsValidSensorNumber(sensorNumber) ? &m_types[static_cast<std::size_t>(sensorNumber)] : nullptr;
}

// Returns sensor numbers, not names, so the result can index the table directly; it is a snapshot
// and has to be made again after names change.
std::vector<std::uint8_t> SortSensorNames(const CSensorTypeTable& table, int typeCount) {
    // A negative count gives an empty list and a count of 100 gives 61, which also keeps the
    // numbers within a std::uint8_t.
    const int count = std::clamp(typeCount, 0, CSensorTypeTable::kTypeCount);
    std::vector<std::uint8_t> order(static_cast<std::size_t>(count));
    // Ascending numbers to start with; the stable sort keeps that order among equal names, such as
    // several user slots that have no name yet.
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    // With a count of 0, begin() + 1 would lie beyond the end of the empty vector, which is
    // undefined behaviour.
    if (count > 1) {
        // A stable sort gives what a bubble sort that swaps only strictly smaller names gives.
        std::stable_sort(order.begin() + 1, order.end(), [&table](std::uint8_t a, std::uint8_t b) {
            // The elements compared are sensor numbers, so the names are looked up through the
            // table, which must not change during the sort.
            return NameLess(table.GetType(a).name, table.GetType(b).name);
        });
    }
    return order;
}
