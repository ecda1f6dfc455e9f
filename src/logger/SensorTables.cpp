/*
 * Holds the numbers for converting raw counts and switches them between a twelve-bit and a ten-bit
 * count scale. Constant defaults are copied into working tables that may then be changed in place,
 * and a rebuild starts from a fresh copy. On top of the defaults it applies the ten-bit scaling,
 * the remembered distance range and the entries of one logger version, in that order, so a later
 * step overrides an earlier one. The user slots come out of a rebuild as zeros, so the sensor
 * refresh has to write them again afterwards.
 */
#include "logger/SensorTables.h"

#include <algorithm>

namespace {

// The rows of the default table are filled by position, so the order of these fields fixes the
// meaning of the four numbers in a row.
struct Coefficients {
    std::int32_t zeroCount;
    std::int32_t span;
    std::int32_t divisor;
    std::int32_t decimal;
};

// Sensor numbers 0 to 50; the user-defined slots 51 to 60 default to 0 in all four tables.
constexpr std::array<Coefficients, kLastBuiltInSensor + 1> kDefaults = {{
    {0, 0, 4, 0},       {2048, 98, 80, 10},  {0, 83, 68, 100},    {2048, 83, 68, 100},  {2048, 39, 16, 10},
    {0, 27, 8, 10},     {0, 33, 204, 10},    {2048, 83, 68, 100}, {2048, 49, 156, 10},  {796, 24, 20, 10},
    {2048, 83, 68, 1},  {2048, 83, 68, 100}, {0, 39, 80, 10},     {2048, 82, 160, 10},  {624, 16, 4, 10},
    {0, 61, 28, 10},    {656, 97, 64, 10},   {260, 111, 16, 10},  {0, 34, 600, 1},      {0, 55, 200, 0},
    {0, 79, 200, 0},    {2048, 61, 20, 1},   {0, 29, 4, 100},     {0, 50, 184, 0},      {0, 83, 68, 100},
    {0, 10, 41, 10},    {0, 33, 84, 1},      {0, 83, 68, 100},    {0, 49, 80, 1},       {0, 83, 17, 100},
    {152, 50, 92, 10},  {2048, 17, 56, 0},   {0, 1, 1, 0},        {0, 2, 1, 1},         {0, 15, 13, 0},
    {0, 71, 80, 1},     {0, 99, 25, 10},     {0, 50, 164, 1},     {2048, 50, 84, 10},   {2048, 49, 100, 10},
    {0, 63, 52, 1},     {208, 50, 28, 1},    {2048, 71, 24, 10},  {2048, 25, 256, 100}, {0, 50, 68, 1},
    {0, 25, 80, 10},    {0, 100, 132, 10},   {2048, 49, 12, 10},  {2048, 25, 40, 1},    {124, 1, 4, 10},
    {2048, 99, 100, 0},
}};

// These points fall as the index rises, so a search through them has to compare the other way
// round than for the other three tables.
constexpr std::array<std::int32_t, 14> kSensor15Points = {4092, 3580, 3312, 2976, 2584, 2172, 1776,
                                                          1416, 1112, 864,  668,  516,  56,   0};
// Slope i belongs to point i. An initializer that is one number short still compiles and leaves a
// zero at the end, so count both lists after an edit.
constexpr std::array<std::int32_t, 14> kSensor15Slopes = {146, 104, 83,  71,  68, 71, 78,
                                                          92,  113, 143, 184, 55, 0,  0};

// The points and slopes of sensors 18 (Pt100), 19 (type J) and 20 (type K) follow the elements'
// reference characteristics on the converter's 10-bit grid; tools/segment-tables/derive.py derives
// them and says how.
constexpr std::array<std::int32_t, 60> kSensor18Points = {
    72,   128,  188,  244,  304,  360,  416,  472,  528,  584,  640,  696,  752,  804,  860,
    916,  968,  1024, 1076, 1128, 1184, 1236, 1288, 1344, 1396, 1448, 1500, 1552, 1604, 1656,
    1708, 1760, 1812, 1864, 1916, 1968, 2016, 2068, 2120, 2168, 2220, 2268, 2320, 2368, 2420,
    2468, 2520, 2568, 2616, 2664, 2716, 2764, 2812, 2860, 2908, 2956, 3004, 3052, 3100, 3148,
};
constexpr std::array<std::int32_t, 60> kSensor18Slopes = {
    102, 103, 104, 104, 105, 106, 106, 107, 108, 108, 109, 109, 110, 110, 110, 111, 111, 112, 112, 112,
    113, 113, 113, 114, 114, 114, 115, 115, 115, 116, 116, 116, 117, 117, 117, 118, 118, 118, 119, 119,
    120, 120, 120, 121, 121, 122, 122, 122, 123, 123, 123, 124, 124, 125, 125, 126, 126, 126, 127, 127,
};
constexpr std::array<std::int32_t, 76> kSensor19Points = {
    0,    36,   76,   116,  156,  192,  232,  272,  312,  352,  396,  436,  476,  516,  560,  600,
    640,  684,  724,  764,  808,  848,  888,  932,  972,  1016, 1056, 1096, 1140, 1180, 1220, 1264,
    1304, 1344, 1388, 1428, 1468, 1512, 1552, 1592, 1636, 1676, 1716, 1760, 1800, 1840, 1884, 1924,
    1968, 2008, 2048, 2092, 2132, 2176, 2220, 2260, 2304, 2348, 2392, 2432, 2476, 2520, 2564, 2608,
    2656, 2700, 2744, 2792, 2836, 2880, 2928, 2976, 3020, 3068, 3116, 3164,
};
// Slope and point spacing move against each other: points 40 counts apart go with slope 50, points
// 48 apart with slope 44, and the product stays near 2000. Changing a point without its slope
// breaks that relation.
constexpr std::array<std::int32_t, 76> kSensor19Slopes = {
    55, 55, 54, 54, 53, 53, 52, 52, 52, 52, 51, 51, 51, 51, 51, 51, 51, 51, 50, 50, 50, 50, 50, 50, 50, 50,
    50, 50, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 50, 50, 50, 50, 50, 50, 50,
    50, 49, 49, 49, 49, 48, 48, 48, 48, 47, 47, 47, 47, 46, 46, 46, 45, 45, 45, 45, 44, 44, 44, 44,
};
// With 136 entries this is the longest table and fills a SegmentTable completely; a longer one
// needs a larger kMaxPoints.
constexpr std::array<std::int32_t, 136> kSensor20Points = {
    0,    28,   52,   80,   108,  132,  160,  188,  216,  244,  272,  296,  324,  352,  380,  404,  432,
    460,  484,  512,  536,  564,  592,  616,  644,  672,  696,  724,  752,  780,  804,  832,  860,  888,
    916,  944,  972,  1000, 1028, 1056, 1084, 1112, 1140, 1168, 1196, 1224, 1252, 1280, 1308, 1336, 1364,
    1392, 1420, 1448, 1476, 1504, 1532, 1560, 1588, 1616, 1644, 1672, 1700, 1728, 1756, 1784, 1812, 1840,
    1868, 1896, 1924, 1952, 1976, 2004, 2032, 2060, 2088, 2116, 2140, 2168, 2196, 2224, 2252, 2276, 2304,
    2332, 2356, 2384, 2412, 2436, 2464, 2488, 2516, 2544, 2568, 2596, 2620, 2648, 2672, 2700, 2724, 2748,
    2776, 2800, 2828, 2852, 2876, 2904, 2928, 2952, 2976, 3004, 3028, 3052, 3076, 3100, 3128, 3152, 3176,
    3200, 3224, 3248, 3272, 3296, 3320, 3344, 3368, 3388, 3412, 3436, 3460, 3484, 3504, 3528, 3552, 3572,
};
constexpr std::array<std::int32_t, 136> kSensor20Slopes = {
    80, 79, 78, 78, 77, 77, 76, 76, 76, 77, 77, 77, 78, 78, 79, 79, 79, 79, 79, 79, 79, 79, 79,
    78, 78, 78, 77, 77, 77, 77, 76, 76, 76, 76, 76, 76, 76, 75, 75, 75, 75, 75, 75, 75, 75, 75,
    75, 75, 74, 74, 74, 74, 74, 74, 74, 74, 74, 75, 75, 75, 75, 75, 75, 75, 75, 75, 75, 75, 76,
    76, 76, 76, 76, 76, 76, 77, 77, 77, 77, 77, 77, 78, 78, 78, 78, 78, 79, 79, 79, 79, 79, 80,
    80, 80, 80, 80, 81, 81, 81, 81, 82, 82, 82, 82, 82, 83, 83, 83, 83, 84, 84, 84, 85, 85, 85,
    85, 86, 86, 86, 87, 87, 87, 88, 88, 89, 89, 89, 90, 90, 91, 91, 91, 92, 93, 93, 93,
};

// Both arrays share the one N, so lists of different declared length do not compile, and the
// static_assert stops a table that would overrun the fixed storage. Entries behind count stay zero
// and are not data, which is why readers should go through Points() and Slopes().
template <std::size_t N>
SegmentTable MakeSegments(const std::array<std::int32_t, N>& points,
                          const std::array<std::int32_t, N>& slopes) {
    static_assert(N <= SegmentTable::kMaxPoints);
    SegmentTable table;
    std::copy(points.begin(), points.end(), table.points.begin());
    std::copy(slopes.begin(), slopes.end(), table.slopes.begin());
    table.count = static_cast<int>(N);
    return table;
}

// Brings the points to the ten-bit scale and leaves the slopes as they are. The default points are
// multiples of four, so the division loses nothing: 3580 becomes 895. It must run once per refill,
// since a second pass would shrink them again.
void QuarterPoints(SegmentTable& table) {
    for (int i = 0; i < table.count; ++i) {
        table.points[static_cast<std::size_t>(i)] /= 4;
    }
}

} // namespace

// The remembered model stays 0 here, so the first status with another model number still counts as
// a change.
CSensorTables::CSensorTables() {
    FillDefaults();
}

// Clearing comes first because the defaults end at sensor 50: without it the slots 51 to 60 would
// keep old user coefficients. The remembered model, ten-bit flag and distance range are not
// touched.
void CSensorTables::FillDefaults() {
    m_zeroCounts.fill(0);
    m_spans.fill(0);
    m_divisors.fill(0);
    m_decimals.fill(0);
    for (std::size_t n = 0; n < kDefaults.size(); ++n) {
        m_zeroCounts[n] = kDefaults[n].zeroCount;
        m_spans[n] = kDefaults[n].span;
        m_divisors[n] = kDefaults[n].divisor;
        m_decimals[n] = kDefaults[n].decimal;
    }
    m_sensor15Segments = MakeSegments(kSensor15Points, kSensor15Slopes);
    m_sensor18Segments = MakeSegments(kSensor18Points, kSensor18Slopes);
    m_sensor19Segments = MakeSegments(kSensor19Points, kSensor19Slopes);
    m_sensor20Segments = MakeSegments(kSensor20Points, kSensor20Slopes);
    m_adcFullScale = 4096;
}

// The pointer leads into this object, so it sees a later refill or quartering in place and must
// not outlive the tables.
const SegmentTable* CSensorTables::SegmentsOf(int sensor) const {
    switch (sensor) {
    case 15:
        return &m_sensor15Segments;
    case 18:
        return &m_sensor18Segments;
    case 19:
        return &m_sensor19Segments;
    case 20:
        return &m_sensor20Segments;
    default:
        return nullptr;
    }
}

bool CSensorTables::Rebuild(std::uint8_t model, std::int16_t rateCode, double loggerVersion) {
    const bool tenBit = model == 9 && rateCode == 14;
    // Only a new model or a change of the ten-bit condition refills: a rebuild also refreshes the
    // sensor types, which resets the quantities the user selected.
    if (model == m_lastModel && tenBit == m_tenBitMode) {
        return false;
    }
    // Remembered before the check for models without tables, so such a model counts as the last
    // one too: a status for model 9, then 6, then 9 again refills on the third.
    m_lastModel = model;
    m_tenBitMode = tenBit;
    if (model != 7 && model != 8 && model != 9 && model != 10 && model != 12) {
        return false;
    }
    // Starting from the defaults keeps the ten-bit division from being applied to values that were
    // already divided.
    FillDefaults();
    if (tenBit) {
        for (int n = 0; n <= kLastBuiltInSensor; ++n) {
            // A ten-bit count is a quarter of the twelve-bit one, so the zero point moves from
            // 2048 to 512. Dividing the divisor as well keeps the result: 400 counts over 80 equal
            // 100 counts over 20. Spans and decimal entries therefore stay.
            m_zeroCounts[static_cast<std::size_t>(n)] /= 4;
            m_divisors[static_cast<std::size_t>(n)] /= 4;
        }
        QuarterPoints(m_sensor15Segments);
        QuarterPoints(m_sensor18Segments);
        QuarterPoints(m_sensor19Segments);
        QuarterPoints(m_sensor20Segments);
        m_adcFullScale = 1024;
    }
    // The status that caused this rebuild has already written the range; the defaults must not undo it.
    if (m_distanceRange && !IsModel9Generation(loggerVersion)) {
        WriteDistanceRange(*m_distanceRange);
    }
    // Span and divisor change together, from the default ratio 10/41, about 0.244, to 19/77, about
    // 0.247; the zero count and the decimal entry stay.
    if (loggerVersion == 9.5) {
        m_spans[25] = 19;
        m_divisors[25] = 77;
    }
    return true;
}

void CSensorTables::SetDistanceRange(std::optional<bool> longRange) {
    // An empty value is stored too: the present entries stay, but the next refill no longer
    // restores an earlier range and sensor 25 goes back to its defaults.
    m_distanceRange = longRange;
    if (longRange) {
        WriteDistanceRange(*longRange);
    }
}

void CSensorTables::WriteDistanceRange(bool longRange) {
    // The values form two sets that must not be mixed: the span of one range with the divisor of
    // the other would scale by 62/50 or 51/25 instead of 62/25 or 51/50.
    SetCoefficients(25, 0, longRange ? 62 : 51, longRange ? 25 : 50, longRange ? 100 : 10);
}

void CSensorTables::SetCoefficients(int sensor, std::int32_t zeroCount, std::int32_t span,
                                    std::int32_t divisor, std::int32_t decimal) {
    // A number outside 0 to 60 is dropped without a sign to the caller. The last user slot, 51 +
    // 9, is just inside.
    if (sensor < 0 || sensor >= kSensorNumberCount) {
        return;
    }
    const auto n = static_cast<std::size_t>(sensor);
    m_zeroCounts[n] = zeroCount;
    m_spans[n] = span;
    m_divisors[n] = divisor;
    m_decimals[n] = decimal;
}

std::int32_t CSensorTables::NominalZeroCount(int sensor) {
    if (sensor < 0 || sensor > kLastBuiltInSensor) {
        return 0;
    }
    // Read from the constants, so changes to the working tables do not show: sensor 1 gives 2048
    // even while its working entry is 512.
    return kDefaults[static_cast<std::size_t>(sensor)].zeroCount;
}
