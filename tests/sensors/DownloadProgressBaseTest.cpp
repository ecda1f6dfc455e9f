/*
 * Checks the arithmetic and the state behind a download progress display. SetTotal begins the
 * display and shows 0%, SetProgress shows the share done so far, and Cancel ends the display and
 * sets a flag that the caller supplied. A small subclass records the texts that would be shown, so
 * no window is needed.
 */
#include "sensors/DownloadProgressBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

class RecordingProgress final : public CDownloadProgressBase {
public:
    std::vector<std::string> shown;

protected:
    // Keeps the text and drops the number, since the texts are what the tests compare.
    void ShowPercent(std::int64_t, const std::string& text) override { shown.push_back(text); }
};

struct ProgressCase {
    std::int32_t total;
    std::int32_t done;
    const char* text;
};

class DownloadProgressPercent : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(DownloadProgressPercent, ShowsDoneTimesHundredOverTotal) {
    RecordingProgress progress;
    progress.SetTotal(GetParam().total);
    progress.SetProgress(GetParam().done);
    // The leading 0% comes from SetTotal. The division drops the remainder: 1 * 100 / 3 shows 33%.
    EXPECT_EQ(progress.shown, (std::vector<std::string>{"0%", GetParam().text}));
}

// In the last case 1073741823 * 100 does not fit in 32 bits, so the product needs a wider type.
// Divided by 2147483647 it is just under 50 and is cut to 49. A total of 0 with 1 done is worked
// out as 1 * 100 / 1.
INSTANTIATE_TEST_SUITE_P(Cases, DownloadProgressPercent,
                         ::testing::Values(ProgressCase{10, 5, "50%"}, ProgressCase{3, 1, "33%"},
                                           ProgressCase{3, 3, "100%"},
                                           // a total below 1 counts as 1
                                           ProgressCase{0, 1, "100%"}, ProgressCase{-4, 0, "0%"},
                                           // no wrap-around for large block counts
                                           ProgressCase{INT_MAX, INT_MAX / 2, "49%"}));

TEST(DownloadProgress, CancelSetsTheGivenFlagOnly) {
    CDownloadProgressBase progress;
    progress.Cancel(); // no flag yet: nothing to set, nothing breaks
    std::int32_t flag = 0;
    // The progress object writes through this pointer, so the flag has to live as long as Cancel
    // may be called.
    progress.SetCancelFlag(&flag);
    progress.Cancel();
    EXPECT_EQ(flag, 1);
}

TEST(DownloadProgress, ShowsProgressOnlyBetweenItsTotalAndCancel) {
    RecordingProgress progress;
    progress.SetProgress(5); // before the total: nothing to show it against
    EXPECT_TRUE(progress.shown.empty());
    std::int32_t flag = 0;
    progress.SetCancelFlag(&flag);
    progress.SetTotal(250);
    // 125 * 100 / 250 = 50.
    progress.SetProgress(125);
    progress.Cancel();
    progress.SetProgress(250); // cancelled: the window waits to be closed and shows no more
    EXPECT_EQ(progress.shown, (std::vector<std::string>{"0%", "50%"}));
    EXPECT_FALSE(progress.IsActive());
    EXPECT_EQ(flag, 1);
}

} // namespace
