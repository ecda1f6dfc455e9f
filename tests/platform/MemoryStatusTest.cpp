#include "platform/MemoryStatus.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseMemAvailable, ReadsTheFigureInBytesBeyondFourGigabytes) {
    const char* meminfo = "MemTotal:       24000000 kB\n"
                          "MemFree:         1000000 kB\n"
                          "MemAvailable:   16000000 kB\n"
                          "Buffers:           1000 kB\n";
    // A 32-bit figure would wrap to less than 2,000,000 bytes on some desktops and refuse every run.
    EXPECT_EQ(ParseMemAvailable(meminfo), std::uint64_t{16000000} * 1024);
}

TEST(ParseMemAvailable, RefusesAMissingOrMalformedLine) {
    EXPECT_EQ(ParseMemAvailable("MemTotal: 100 kB\n"), std::nullopt);
    EXPECT_EQ(ParseMemAvailable("MemAvailable: lots\n"), std::nullopt);
    EXPECT_EQ(ParseMemAvailable("MemAvailable: 100 pages\n"), std::nullopt);
    EXPECT_EQ(ParseMemAvailable(""), std::nullopt);
}

} // namespace
