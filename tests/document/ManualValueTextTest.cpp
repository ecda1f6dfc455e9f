/*
 * Checks the parser that turns a typed X value into a number or into a message for the user. Text
 * is taken whole or refused, so a partly readable entry cannot become a wrong sample. The result
 * does not depend on the locale's decimal sign.
 */
#include "document/ManualValueText.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ManualValueText, NumbersWithAPointAreTakenWhole) {
    const struct {
        const char* text;
        double value;
    } accepted[] = {
        {"12.5", 12.5}, {"  -3E-2 ", -0.03}, {"+4", 4.0}, {"0", 0.0}, {"1e38", 1e38}, {"-0.000001", -0.000001},
    };
    for (const auto& each : accepted) {
        const Result<double> parsed = ParseManualValue(each.text);
        // The value may be read only from a result that is ok, so a refusal ends the test here and
        // shows its message.
        ASSERT_TRUE(parsed.ok()) << each.text << ": " << parsed.error();
        EXPECT_DOUBLE_EQ(parsed.value(), each.value) << each.text;
    }
}

TEST(ManualValueText, AnythingElseIsRefusedWithTheReasonToShow) {
    const struct {
        const char* text;
        const char* reasonHas;
    } refused[] = {
        {"", "Type the X value"},
        {"   ", "Type the X value"},
        {"abc", "not a number"},
        {"12,5", "not a number"},    // a decimal comma must not become 12
        {"12.5 cm", "not a number"}, // nor a unit a wrong sample
        {"nan", "not a number"},
        {"inf", "not a number"},
        {"0x10", "not a number"},
        {"+-1", "not a number"},
        {"1e39", "too large"},    // beyond the float that the series stores
        {"-1e400", "too large"},  // would be minus infinity
        {"-9999999", "missing value"},
    };
    for (const auto& each : refused) {
        const Result<double> parsed = ParseManualValue(each.text);
        ASSERT_FALSE(parsed.ok()) << each.text;
        // Only a part of the message is compared, enough to tell the kinds of refusal apart.
        EXPECT_NE(parsed.error().find(each.reasonHas), std::string::npos) << each.text << ": " << parsed.error();
    }
}

TEST(ManualValueText, ADecimalCommaLocaleChangesNothing) {
    const ScopedLocale comma("de_DE.UTF-8");
    // Without the locale the checks below would pass and prove nothing, so a machine that lacks it
    // fails here.
    ASSERT_TRUE(comma.Active()) << "de_DE.UTF-8 is not installed";
    ASSERT_TRUE(ParseManualValue("2.25").ok());
    EXPECT_DOUBLE_EQ(ParseManualValue("2.25").value(), 2.25);
    EXPECT_FALSE(ParseManualValue("2,25").ok());
}

} // namespace
