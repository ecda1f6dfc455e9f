/*
 * Checks the plan made for one attempt at a request: which frame goes out or which sender builds
 * it, which status text is shown, and which flags go with it. PlanRequestAttempt gets the request,
 * the attempt number and the context, and the tests look at nothing but the plan it returns. A
 * table runs the request codes through attempts 1 and 2, while the separate tests cover flags and
 * a frame that the table does not compare.
 */
#include "logger/RequestPlan.h"

#include "logger/BuiltInFrames.h"
#include "logger/ExternalFrames.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The values show up in the expected frames: averaging 6 is the last byte of the set-averaging
// frame, EB 92 96 06. The rate code is not 0, which would make a run count as answered at once.
constexpr RequestContext kExternal{
    .onHandheld = false, .builtInDialect = false, .loggerModel = 7, .rateCode = 4, .averaging = 6};
// Sets both onHandheld and builtInDialect, so the handheld rows do not tell which of the two
// decides the frame.
constexpr RequestContext kHandheld{
    .onHandheld = true, .builtInDialect = true, .loggerModel = 9, .rateCode = 4, .averaging = 0};

// The rows are filled by position, so a field that is moved or inserted here changes the meaning
// of every row below.
struct PlanCase {
    const char* name;
    LoggerRequest request;
    // The context does not always choose the dialect. Clear memory is planned as EB 92 CC even
    // with the handheld context, and the built-in auto-detect as a BC 9E frame even with the
    // external one. Rows that give just a logger model leave the other members at their defaults.
    RequestContext context;
    // An empty optional means that the plan carries no text at all, which is not the same as an
    // empty text.
    std::optional<std::string> firstText; // the status text of attempt 1
    RequestSender sender;                 // attempt 1
    // Compared for FixedFrame alone. Rows with another sender leave it empty, and that says
    // nothing about the frame in their plan.
    Bytes frame;                          // attempt 1
    // Differs from the first sender for the full download and the live values, whose later
    // attempts send nothing. The selective download keeps its frame on the second attempt.
    RequestSender laterSender;            // attempts 2 to 7
};

class RequestPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(RequestPlanTest, ChoosesTheFrameAndTheText) {
    const PlanCase& c = GetParam();
    const RequestAttemptPlan first = PlanRequestAttempt(c.request, 1, c.context);
    EXPECT_EQ(first.statusText, c.firstText) << c.name;
    EXPECT_EQ(first.sender, c.sender) << c.name;
    // For the other senders the row holds no frame to compare with; the external stop does have
    // one in its plan, checked by a test of its own below.
    if (c.sender == RequestSender::FixedFrame) {
        EXPECT_EQ(first.frame, c.frame) << c.name;
    }
    // Attempt 2 stands for all the later ones; higher numbers are not tried here.
    const RequestAttemptPlan later = PlanRequestAttempt(c.request, 2, c.context);
    EXPECT_EQ(later.sender, c.laterSender) << c.name;
    // The manual sample is the exception: its plan still carries the text on attempt 2.
    if (c.request.code != RequestCode::ManualSample) {
        EXPECT_FALSE(later.statusText.has_value()) << c.name << ": the text is set on the first attempt only";
    }
}

// Keeps the rows short for requests without a value of their own; those with one use their own
// Make functions.
LoggerRequest Code(RequestCode code) {
    return MakeRequest(code);
}

using S = RequestSender;

// Values are changed on their way into a frame. Auto-detect sends 0x81 for 5 and 0x80 for 0, so
// any other number than 0 would not show up as itself. The built-in auto-detect puts the low byte
// of 0x100 into its frame, which is 0x00. For set timing, {12, 1, 30, 10} goes to the external
// logger as 01 01 1E 0A, the 12 becoming 1, while the handheld frame made from {3, 7, 30, 10}
// carries the 7 alone after its command byte 0C. Model 6 gets no frame for request 2 or the
// experiment count.
INSTANTIATE_TEST_SUITE_P(
    Codes, RequestPlanTest,
    testing::Values(
        PlanCase{"run, external",
                 Code(RequestCode::Run),
                 kExternal,
                 "Run",
                 S::FixedFrame,
                 {0xEB, 0x92, 0xAA},
                 S::FixedFrame},
        PlanCase{"run, handheld",
                 Code(RequestCode::Run),
                 kHandheld,
                 "Run",
                 S::FixedFrame,
                 {0xBC, 0x9E, 0x03, 0x01},
                 S::FixedFrame},
        PlanCase{"request 2",
                 Code(RequestCode::Request2),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xEB, 0x92, 0x98},
                 S::FixedFrame},
        PlanCase{"request 2 to model 6",
                 Code(RequestCode::Request2),
                 {.loggerModel = 6},
                 std::nullopt,
                 S::None,
                 {},
                 S::None},
        PlanCase{"set-up, external",
                 Code(RequestCode::Setup),
                 kExternal,
                 "Setup Logger",
                 S::ExternalSetup,
                 {},
                 S::ExternalSetup},
        PlanCase{"set-up, handheld",
                 Code(RequestCode::Setup),
                 kHandheld,
                 "Setup Logger",
                 S::BuiltInSetup,
                 {},
                 S::BuiltInSetup},
        PlanCase{"download, external",
                 Code(RequestCode::Download),
                 kExternal,
                 "Download",
                 S::FixedFrame,
                 {0xEB, 0x92, 0x55},
                 S::None},
        PlanCase{"download, handheld",
                 Code(RequestCode::Download),
                 kHandheld,
                 "Download",
                 S::FixedFrame,
                 {0xBC, 0x9E, 0x03, 0xAA},
                 S::None},
        PlanCase{"stop, external",
                 Code(RequestCode::Stop),
                 kExternal,
                 "Stopping Logger",
                 S::ExternalStop,
                 {},
                 S::ExternalStop},
        PlanCase{"stop, handheld",
                 Code(RequestCode::Stop),
                 kHandheld,
                 "Stopping Logger",
                 S::FixedFrame,
                 {0xBC, 0x9E, 0x03, 0x02},
                 S::FixedFrame},
        PlanCase{"clear memory",
                 Code(RequestCode::ClearMemory),
                 kHandheld,
                 "Clear memory",
                 S::FixedFrame,
                 {0xEB, 0x92, 0xCC},
                 S::FixedFrame},
        PlanCase{"experiment count",
                 Code(RequestCode::GetExperimentCount),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xEB, 0x92, 0x85},
                 S::FixedFrame},
        PlanCase{"experiment count to model 6",
                 Code(RequestCode::GetExperimentCount),
                 {.loggerModel = 6},
                 std::nullopt,
                 S::None,
                 {},
                 S::None},
        PlanCase{"selective download",
                 MakeSelectiveDownloadRequest(2),
                 kExternal,
                 "Selective download",
                 S::FixedFrame,
                 {0xEB, 0x92, 0x5A, 0x02},
                 S::FixedFrame},
        PlanCase{"user sensor",
                 MakeUserSensorRequest(3),
                 kExternal,
                 "Updating user defined sensors (3)",
                 S::UserSensor,
                 {},
                 S::UserSensor},
        PlanCase{"auto-detect on",
                 MakeSetAutoDetectRequest(5),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xEB, 0x92, 0x65, 0x81},
                 S::FixedFrame},
        PlanCase{"auto-detect off",
                 MakeSetAutoDetectRequest(0),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xEB, 0x92, 0x65, 0x80},
                 S::FixedFrame},
        PlanCase{"get timing",
                 Code(RequestCode::GetTimingParameters),
                 kExternal,
                 "Get Timing Parameters",
                 S::FixedFrame,
                 {0xEB, 0x92, 0x61},
                 S::FixedFrame},
        PlanCase{"set timing, external",
                 MakeSetTimingParametersRequest({12, 1, 30, 10}),
                 kExternal,
                 "Set Timing Parameters",
                 S::FixedFrame,
                 {0xEB, 0x92, 0x62, 0x01, 0x01, 0x1E, 0x0A},
                 S::FixedFrame},
        PlanCase{"set timing, handheld",
                 MakeSetTimingParametersRequest({3, 7, 30, 10}),
                 kHandheld,
                 "Set Timing Parameters",
                 S::FixedFrame,
                 {0xBC, 0x9E, 0x04, 0x0C, 0x07},
                 S::FixedFrame},
        PlanCase{"timing run",
                 Code(RequestCode::TimingRun),
                 kExternal,
                 "Timing Run",
                 S::FixedFrame,
                 {0xEB, 0x92, 0x63},
                 S::FixedFrame},
        PlanCase{"live values, external",
                 Code(RequestCode::GetLiveValues),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xEB, 0x92, 0x77},
                 S::None},
        PlanCase{"live values, built-in",
                 Code(RequestCode::GetLiveValues),
                 kHandheld,
                 std::nullopt,
                 S::FixedFrame,
                 {0xBC, 0x9E, 0x03, 0x03},
                 S::None},
        PlanCase{"get averaging",
                 Code(RequestCode::GetAveraging),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xEB, 0x92, 0x95},
                 S::FixedFrame},
        PlanCase{"set averaging",
                 Code(RequestCode::SetAveraging),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xEB, 0x92, 0x96, 0x06},
                 S::FixedFrame},
        PlanCase{"manual sample, external",
                 Code(RequestCode::ManualSample),
                 kExternal,
                 "Manual",
                 S::FixedFrame,
                 {0xEB, 0x92, 0xAA},
                 S::FixedFrame},
        PlanCase{"manual sample, built-in",
                 Code(RequestCode::ManualSample),
                 kHandheld,
                 "Manual",
                 S::FixedFrame,
                 {0xBC, 0x9E, 0x03, 0x03},
                 S::FixedFrame},
        PlanCase{"built-in auto-detect",
                 MakeSetBuiltInAutoDetectRequest(0x100),
                 kExternal,
                 std::nullopt,
                 S::FixedFrame,
                 {0xBC, 0x9E, 0x04, 0x0A, 0x00},
                 S::FixedFrame},
        PlanCase{"unused code", Code(RequestCode::None), kExternal, std::nullopt, S::None, {}, S::None}),
    CaseName());

// Rate code 0 alone makes the difference: the context is a copy of kExternal with that one member
// changed, and the same run at rate 4 has to wait for a reply.
TEST(RequestPlan, ARunAtTheManualRateCountsAsAnsweredOnceSent) {
    RequestContext manual = kExternal;
    manual.rateCode = 0;
    const RequestAttemptPlan plan = PlanRequestAttempt(MakeRequest(RequestCode::Run), 1, manual);
    EXPECT_TRUE(plan.replyAtOnce);
    // The run is still marked as pending although its request already counts as answered, so the
    // two flags must not be merged into one.
    EXPECT_TRUE(plan.setRunPending);
    EXPECT_FALSE(PlanRequestAttempt(MakeRequest(RequestCode::Run), 1, kExternal).replyAtOnce);
}

// Covers both kinds of download, because they differ on attempt 2: the selective one sends its
// frame again and the full one sends nothing. In neither case may the preparation run a second
// time.
TEST(RequestPlan, DownloadsAreMadeReadyOnTheFirstAttemptOnly) {
    for (const LoggerRequest& r : {MakeRequest(RequestCode::Download), MakeSelectiveDownloadRequest(1)}) {
        EXPECT_TRUE(PlanRequestAttempt(r, 1, kExternal).prepareDownload);
        EXPECT_FALSE(PlanRequestAttempt(r, 2, kExternal).prepareDownload);
    }
}

// The limit lies in the sendOnce flag and not in the later plan: attempt 2 would still give the
// same frame and text, unlike the full download, whose second plan has no sender. Code that
// carries out a plan therefore has to look at this flag.
TEST(RequestPlan, AManualSampleGoesOutOnce) {
    EXPECT_TRUE(PlanRequestAttempt(MakeRequest(RequestCode::ManualSample), 1, kExternal).sendOnce);
    EXPECT_EQ(PlanRequestAttempt(MakeRequest(RequestCode::ManualSample), 2, kExternal).statusText, "Manual");
}

// The sender here is ExternalStop, so the table test passes over the frame; this is the one place
// that compares its bytes.
TEST(RequestPlan, TheExternalStopRepeatsTheStopFrame) {
    EXPECT_EQ(PlanRequestAttempt(MakeRequest(RequestCode::Stop), 1, kExternal).frame,
              (Bytes{0xEB, 0x92, 0x44}));
}

} // namespace
