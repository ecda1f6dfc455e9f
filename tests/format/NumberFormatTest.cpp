#include "format/NumberFormat.h"

#include "format/MissingValue.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Every number text is checked under "C" and under a locale whose decimal point is a comma, where
// printf would write "2,5".
class NumberTextTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_locale.Active()) << GetParam() << " is not installed";
        if (GetParam() != "C") {
            ASSERT_EQ(ScopedLocale::DecimalPoint(), ",") << "the test locale must use a decimal comma";
        }
    }

private:
    ScopedLocale m_locale{GetParam()};
};

struct NumberCase {
    float value;
    int decimals;
    bool withSign;
    bool exponentForm;
    const char* text;
};

constexpr NumberCase kNumberCases[] = {
    // The missing value, whatever else is asked.
    {MissingValue, 2, false, false, "N/A"},
    {MissingValue, 2, true, false, "N/A"},
    {MissingValue, 3, false, true, "N/A"},
    // Trailing zeros are dropped, the sign is forced on request.
    {2.5f, 3, false, false, "2.5"},
    {20.0f, 2, false, false, "20"},
    {3.14159f, 2, false, false, "3.14"},
    {-0.5f, 2, true, false, "-0.5"},
    {1.0f, 2, true, false, "+1"},
    {99.99f, 1, false, false, "100"}, // rounding up can drop every decimal
    {1234.5678f, 0, false, false, "1235"},
    // Zero is always fixed, unless the exponent form is asked for.
    {0.0f, 3, false, false, "0"},
    {0.0f, 3, false, true, "0.000E+00"},
    {1234.5678f, 2, false, true, "1.23E+03"},
    // Too small for the decimals: magnitude below 10^-(max(n, 2) + 1) with n up to 6.
    {0.0005f, 2, false, false, "5.00E-04"},
    {-0.0005f, 2, false, false, "-5.00E-04"},
    {0.0005f, 2, true, false, "+5.00E-04"},
    {0.00099f, 2, false, false, "9.90E-04"},
    {0.00099f, 0, false, false, "1E-03"},
    {0.001f, 2, false, false, "0"}, // not below 0.001 as a float, so fixed, and it rounds to 0
    {0.0005f, 4, false, false, "0.0005"},
    {0.00005f, 3, false, false, "5.000E-05"},
    {0.00005f, 4, false, false, "0"}, // fixed, and it rounds to 0
    {0.00005f, 6, false, false, "0.00005"},
    {0.0000005f, 5, false, false, "5.00000E-07"},
    {0.00000005f, 6, false, false, "5.000000E-08"},
    {0.00000005f, 7, false, false, "0.0000001"}, // with 7 decimals the exponent form is never chosen
    // A scaled value outside the 32-bit range keeps all decimals.
    {123456.0f, 5, false, false, "123456.00000"},
    {-123456.0f, 5, false, false, "-123456.00000"},
    {123456.0f, 4, false, false, "123456"},
    {3e9f, 0, false, false, "3000000000"},
    {3e9f, 2, false, false, "3000000000.00"},
    {0.5f, 20, false, false, "0.50000000000000000000"},
    // Negative decimals count as none; infinities print as words.
    {2.4f, -1, false, false, "2"},
    {kInf, 2, false, false, "inf"},
    {-kInf, 2, true, false, "-inf"},
};

TEST_P(NumberTextTest, FormatNumberDropsTrailingZerosAndSwitchesToTheExponentForm) {
    for (const NumberCase& c : kNumberCases) {
        EXPECT_EQ(FormatNumber(c.value, c.decimals, c.withSign, c.exponentForm), c.text)
            << c.value << " with " << c.decimals << " decimals, sign " << c.withSign << ", exponent "
            << c.exponentForm;
    }
}

TEST_P(NumberTextTest, FormatFixedKeepsEveryDecimal) {
    EXPECT_EQ(FormatFixed(2.0, 2), "2.00");
    EXPECT_EQ(FormatFixed(3.14159, 3), "3.142");
    EXPECT_EQ(FormatFixed(-1234.56, 1), "-1234.6");
    EXPECT_EQ(FormatFixed(1e-7, 3), "0.000");
    EXPECT_EQ(FormatFixed(2.0, -3), "2");
}

struct ValueCase {
    double value;
    bool withSign;
    int extraDecimals;
    const char* text;
};

constexpr ValueCase kValueCases[] = {
    {2.0, false, 2, "2"},
    {1.25, false, 2, "1.25"},
    {0.0123, false, 2, "0.012"}, // one zero after the point plus two
    {-3.5, true, 1, "-3.5"},
    {0.00001234, false, 2, "1.23E-05"}, // four zeros plus two is more than four decimals
    {-0.00001234, false, 2, "-1.23E-05"},
    {0.00001234, true, 2, "+1.23E-05"},
    {1e-7, false, 0, "1.00E-07"}, // at most five zeros are counted
    {0.0005, false, 0, "0.001"},  // three decimals: the counted decimals stand
    {2.5, true, 0, "+2"},         // no extra decimals and no zeros: rounded to an integer text
    // A negative coefficient keeps the decimals its positive twin keeps.
    {12.000012, false, 5, "12.000012000"},
    {-12.000012, false, 5, "-12.000012000"},
    {0.5, false, 5, "0.50000"},
    {-0.5, false, 5, "-0.50000"},
    // Whole values: the sign applies too, so that polynomial terms join; -0 has no sign.
    {3.0, true, 2, "+3"},
    {-3.0, true, 2, "-3"},
    {0.0, true, 2, "+0"},
    {-0.0, false, 2, "0"},
    {5e9, false, 2, "5000000000"}, // beyond the 32-bit range
    // A fit without spread hands over infinity or NaN; they print as words.
    {std::numeric_limits<double>::infinity(), true, 2, "+inf"},
    {std::numeric_limits<double>::quiet_NaN(), false, 2, "nan"},
};

TEST_P(NumberTextTest, FormatValueCountsTheZerosAfterThePoint) {
    for (const ValueCase& c : kValueCases) {
        EXPECT_EQ(FormatValue(c.value, c.withSign, c.extraDecimals), c.text)
            << c.value << ", sign " << c.withSign << ", " << c.extraDecimals << " extra";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTextTest, testing::ValuesIn(TestLocales()));

} // namespace
