/*
 * Checks how the logger link takes received bytes out of its ring: where a read stops at a reply
 * header, what a full ring does and when the parser may run. Some tests work on a bare ring;
 * others drive a link through a rig, calling its reads directly or letting bytes arrive at the
 * port and polling. The header tables give the bytes taken as well as the result, because a
 * stopped read still consumes the data in front of the header. The last tests use a fake clock and
 * a prompt that polls while its question is open.
 */
#include "LoggerReplies.h"
#include "platform/PromptHandler.h"
#include "support/LinkRig.h"
#include "support/RecordingParserEvents.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class ReceiveRing : public testing::Test {
protected:
    // Detection starts here, so the body of a test begins with a link that is already searching.
    // The model goes to the rig; without one the rig gets an empty optional.
    explicit ReceiveRing(std::optional<std::string> model = std::nullopt)
        : rig(std::move(model)),
          events(*rig.link, &rig.host.calls, RecordingParserEvents::Decoding::SteeringFieldsOnly) {
        rig.link->StartDetection(rig.host);
    }
    // Must stay declared before events, which is built from this rig's link and call list and has
    // to be destroyed first.
    LinkRig rig;
    RecordingParserEvents events;
};

// A candidate header is judged by as many of its bytes as have arrived. With the body byte
// present, status and body both count; with three or four unread bytes the status alone decides;
// with two, EB 90 is enough. So a body byte of 0x09 rejects the header in the row with six unread
// bytes, but not in the row with four.
TEST_F(ReceiveRing, AMultiByteReadStopsAtAGenuineReplyHeaderOnly) {
    const struct {
        const char* name;
        Bytes ring;
        int n;
        // Also true for the last row, where no header is involved: too few bytes wait, and the
        // read gives no value there either.
        bool stops;        // the read ends at a header, the parser back at its start
        // Data in front of the header is consumed even when the read stops: in the row with two
        // data bytes, 2 of 7 are taken and the 5 header bytes stay.
        std::size_t taken; // bytes taken out of the ring either way
    } cases[] = {
        {"header with a plausible status and body", {0xEB, 0x90, 0x12, 0x00, 0x03, 0x55}, 6, true, 0},
        {"status byte too high", {0xEB, 0x90, 0x30, 0x00, 0x03, 0x55}, 6, false, 6},
        {"body byte too high", {0xEB, 0x90, 0x12, 0x00, 0x09, 0x55}, 6, false, 6},
        {"header after two data bytes", {0x01, 0x02, 0xEB, 0x90, 0x12, 0x00, 0x00}, 7, true, 2},
        {"four unread: only the status byte counts", {0x07, 0xEB, 0x90, 0x12, 0x09}, 5, true, 1},
        {"three unread with a high status byte", {0x07, 0x08, 0xEB, 0x90, 0x40}, 5, false, 5},
        {"two unread: a header by its two bytes", {0x07, 0x08, 0x09, 0xEB, 0x90}, 5, true, 3},
        {"0xEB as the last byte", {0x07, 0x08, 0xEB}, 3, false, 3},
        {"one-byte read at a header", {0xEB, 0x90, 0x12, 0x00, 0x00}, 1, false, 1},
        {"fewer bytes than asked", {0x01, 0x02}, 3, true, 0},
    };
    for (const auto& c : cases) {
        // A new link for each row, because a stop leaves unread bytes and a changed parser state
        // that would spoil the next row.
        LinkRig fresh;
        fresh.link->StartDetection(fresh.host);
        // A starting state that differs from the one after a header stop, so that the return to
        // ExternalHeader can be seen.
        fresh.link->Parser().SetState(ParserState::StatusBody, 45);
        fresh.link->Ring().Append(c.ring);
        std::int32_t sum = -1;
        const auto bytes = fresh.link->ReadFrameBytes(c.n, sum);
        EXPECT_EQ(!bytes.has_value(), c.stops) << c.name;
        EXPECT_EQ(fresh.link->GetReceivedCount(), c.ring.size() - c.taken) << c.name;
        if (bytes) {
            EXPECT_EQ(Bytes(bytes->begin(), bytes->end()), Bytes(c.ring.begin(), c.ring.begin() + c.n))
                << c.name;
            // The sum is a full integer and not cut to a byte: the row with the high status byte
            // gives 235 + 144 + 48 + 0 + 3 + 85 = 515.
            int expected = 0;
            for (int i = 0; i < c.n; ++i) {
                expected += c.ring[i];
            }
            EXPECT_EQ(sum, expected) << c.name;
        } else if (c.taken != 0 || c.ring.size() >= static_cast<std::size_t>(c.n)) {
            // Not reached when fewer bytes wait than were asked for, as with 2 of 3: the read must
            // then take nothing, and the parser state is left unchecked.
            EXPECT_EQ(fresh.link->GetParserState(), ParserState::ExternalHeader) << c.name;
            EXPECT_EQ(fresh.link->GetExpectedBytes(), 1) << c.name;
        }
    }
}

TEST_F(ReceiveRing, ABlockReadKeepsToItsBufferAndStopsAtAHeaderWithThePrefixCounted) {
    rig.link->Parser().SetState(ParserState::DownloadBlock, 8);
    rig.link->Ring().Append(Bytes{0x01, 0x02, 0x03, 0xEB, 0x90, 0x12, 0x00, 0x00});
    std::array<std::uint8_t, 8> buffer{};
    std::size_t position = 2;
    std::int32_t sum = 0;
    // 2 + 7 is 9, one more than the buffer holds. The request is refused as a whole before a byte
    // leaves the ring, so the count below is still 8.
    EXPECT_FALSE(rig.link->ReadBlockBytes(7, buffer, position, sum))
        << "no room for 7 bytes after position 2";
    EXPECT_EQ(rig.link->GetReceivedCount(), 8u);
    position = 0;
    EXPECT_FALSE(rig.link->ReadBlockBytes(9, buffer, position, sum)) << "fewer bytes than asked";

    // From position 1 six bytes fit, but the header begins after three. Those three are stored at
    // 1 to 3 and position moves to 4, although the read returns false, so a caller must use
    // position and not the result to know what was stored.
    position = 1;
    EXPECT_FALSE(rig.link->ReadBlockBytes(6, buffer, position, sum));
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{0, 1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(rig.link->GetReceivedCount(), 5u) << "the header stays unread";
    EXPECT_EQ(rig.link->GetParserState(), ParserState::ExternalHeader);

    // A skip is all or nothing: asking for 6 when 5 wait must not throw away the 5.
    rig.link->SkipReceivedBytes(6);
    EXPECT_EQ(rig.link->GetReceivedCount(), 5u) << "more than wait: nothing";
    rig.link->SkipReceivedBytes(0);
    EXPECT_EQ(rig.link->GetReceivedCount(), 5u);
    rig.link->SkipReceivedBytes(5);
    EXPECT_EQ(rig.link->GetReceivedCount(), 0u);
}

// Both reads of the ring share one loop: for every header rule they stop at the same byte and take
// the same bytes, the frame read giving them only when it took them all.
TEST(ReceiveRingReads, FrameAndBlockReadsStopAtAHeaderAsTheirRuleSays) {
    // A whole header is five bytes long. Here five are unread when the read reaches 0xEB; the next
    // two rings leave three and four, which is where AtAnyHeader and AtWholeHeader part ways.
    const Bytes dataThenHeader{0x01, 0xEB, 0x90, 0x12, 0x00, 0x00};
    const Bytes headerInTheLastThree{0x01, 0x02, 0xEB, 0x90, 0x12};
    const Bytes headerOfFour{0xEB, 0x90, 0x12, 0x00};
    const struct {
        const char* name;
        Bytes ring;
        HeaderStop stop;
        RingRead result;
        std::size_t taken;
    } cases[] = {
        {"built-in data keeps EB 90", dataThenHeader, HeaderStop::Never, RingRead::Taken, 6},
        {"frame read at a whole header", dataThenHeader, HeaderStop::AtAnyHeader, RingRead::AtHeader, 1},
        {"block read at a whole header", dataThenHeader, HeaderStop::AtWholeHeader, RingRead::AtHeader, 1},
        {"frame read at a header cut short", headerInTheLastThree, HeaderStop::AtAnyHeader,
         RingRead::AtHeader, 2},
        {"block read over a header cut short", headerInTheLastThree, HeaderStop::AtWholeHeader,
         RingRead::Taken, 5},
        {"frame read of four at a header", headerOfFour, HeaderStop::AtAnyHeader, RingRead::AtHeader, 0},
        {"block read of four over a header", headerOfFour, HeaderStop::AtWholeHeader, RingRead::Taken, 4},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.ring.size());
        CReceiveRing frameRing;
        ASSERT_EQ(frameRing.Append(c.ring), c.ring.size());
        const FrameBytes frame = frameRing.ReadFrame(n, c.stop);
        EXPECT_EQ(frame.result, c.result) << c.name;
        EXPECT_EQ(frameRing.Count(), c.ring.size() - c.taken) << c.name;
        // A stopped frame read hands out no bytes, yet the ring has lost the prefix; what remains
        // of it is its sum, checked at the end of the loop.
        EXPECT_EQ(frame.bytes.size(), c.result == RingRead::Taken ? c.ring.size() : 0u) << c.name;

        CReceiveRing blockRing;
        blockRing.Append(c.ring);
        // One spare byte in front and a start at position 1 show that the read stores from the
        // given position and advances it, instead of starting at 0.
        Bytes buffer(c.ring.size() + 1, 0xFF);
        std::size_t position = 1;
        // The read must set the sum and not add to it: in the row that stops at once the result is
        // 0, not -1.
        std::int32_t sum = -1;
        EXPECT_EQ(blockRing.ReadBlock(n, buffer, position, sum, c.stop), c.result) << c.name;
        EXPECT_EQ(position, 1 + c.taken) << c.name;
        EXPECT_EQ(Bytes(buffer.begin() + 1, buffer.begin() + 1 + static_cast<long>(c.taken)),
                  Bytes(c.ring.begin(), c.ring.begin() + static_cast<long>(c.taken)))
            << c.name;
        int expectedSum = 0;
        for (std::size_t i = 0; i < c.taken; ++i) {
            expectedSum += c.ring[i];
        }
        EXPECT_EQ(sum, expectedSum) << c.name;
        EXPECT_EQ(frame.sum, expectedSum) << c.name;
    }
}

// Equal read and write indexes mean an empty ring, so one place has to stay unused and the most it
// can hold is kSize - 1.
TEST(ReceiveRingReads, KeepOnePlaceFreeAndGoRoundTheEnd) {
    CReceiveRing ring;
    EXPECT_EQ(ring.Append(Bytes(CReceiveRing::kSize + 10, 0x00)), CReceiveRing::kSize - 1)
        << "a full ring must not look empty";
    EXPECT_EQ(ring.Room(), 0u);
    // Leaves two of the zeros at the end. Of the four new bytes the first goes into the last place
    // and the other three to the start, so the read of six crosses the end and leaves the read
    // index at 3.
    ring.Skip(static_cast<int>(CReceiveRing::kSize - 3));
    ASSERT_EQ(ring.Append(Bytes{0x01, 0x02, 0x03, 0x04}), 4u);
    const FrameBytes read = ring.ReadFrame(6, HeaderStop::AtAnyHeader);
    ASSERT_EQ(read.result, RingRead::Taken);
    EXPECT_EQ(Bytes(read.bytes.begin(), read.bytes.end()), (Bytes{0x00, 0x00, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_LT(ring.ReadIndex(), 10u) << "the read index went round";
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0u);
    EXPECT_EQ(ring.ReadFrame(1, HeaderStop::Never).result, RingRead::TooFew);
}

// The blank follows the last byte too, so the text is three characters for each byte.
TEST(HexDump, WritesTwoUpperCaseDigitsAndABlankPerByte) {
    EXPECT_EQ(CLoggerLink::HexDump(Bytes{0x01, 0xAB, 0xFF}), "01 AB FF ");
    EXPECT_EQ(CLoggerLink::HexDump(Bytes{}), "");
}

TEST_F(ReceiveRing, AReplyAcrossTheEndOfTheRingIsReadWhole) {
    // Noise that the parser drops moves both indexes to just before the end of the ring.
    const std::size_t before = CReceiveRing::kSize - 20;
    rig.Receive(Bytes(before, 0x00));
    ASSERT_EQ(rig.link->Ring().ReadIndex(), before);
    const SimStatus status;
    const Bytes body = BuildLongStatusBody(status, 0xF0, 0);
    rig.Receive(BuildExternalReply(0x12, body));
    EXPECT_LT(rig.link->Ring().ReadIndex(), 40u) << "the indexes went round";
    ASSERT_FALSE(rig.host.calls.empty());
    EXPECT_EQ(rig.host.calls[0], HookCall("DecodeLongStatus", body));
    EXPECT_EQ(rig.link->GetConnectionState(), ConnectionState::ExternalAnswered);
}

// Answers a question after running the nested event loop's ticks.
class NestedLoopPrompts final : public IPromptHandler {
public:
    // Replaces the global prompt handler for the life of the object. The destructor puts the
    // earlier one back, so such objects must be destroyed in the reverse order of their creation.
    explicit NestedLoopPrompts(std::function<void()> duringQuestion) : m_during(std::move(duringQuestion)) {
        m_previous = SetPromptHandler(this);
    }
    ~NestedLoopPrompts() override { SetPromptHandler(m_previous); }
    void Warning(const std::string&, const std::string&) override { m_during(); }
    int YesNo(const std::string&) override {
        m_during();
        return kAnswerNo;
    }
    int YesNoCancel(const std::string&) override { return kAnswerCancel; }

private:
    std::function<void()> m_during;
    IPromptHandler* m_previous;
};

TEST_F(ReceiveRing, DuringAQuestionTheReceivePollOnlyFillsTheRingAndNothingIsLostWhenItIsFull) {
    // While the memory-full question is open the logger goes on sending: more than the ring holds,
    // ending with an identify echo.
    Bytes flood(CReceiveRing::kSize + 5000, 0x00);
    const Bytes echo = BuildIdentifyEcho();
    flood.insert(flood.end(), echo.begin(), echo.end());
    std::vector<std::size_t> callsDuringQuestion;
    std::size_t callsAtQuestion = 0;
    NestedLoopPrompts prompts([&] {
        callsAtQuestion = rig.host.calls.size();
        rig.port->Receive(flood);
        for (int tick = 0; tick < 3; ++tick) {
            rig.link->PollPort();
            callsDuringQuestion.push_back(rig.host.calls.size());
        }
    });
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(SimStatus{}, 0xCF, 0)));

    // Comparing whole vectors also proves that the question came up exactly once: without it the
    // vector would be empty, and a second one would leave six entries.
    EXPECT_EQ(callsDuringQuestion, std::vector<std::size_t>(3, callsAtQuestion))
        << "the parser did not run again";
    EXPECT_EQ(rig.link->GetReceivedCount(), 0u) << "after the question the parser drained the ring";
    // The ring took kSize - 1 bytes, so 5001 zeros and the echo still wait in the port. The three
    // polls could not fetch more, because nothing was read out of the ring between them.
    EXPECT_EQ(rig.port->incoming.size(), flood.size() - (CReceiveRing::kSize - 1))
        << "what did not fit stayed in the driver";
    EXPECT_NE(rig.link->GetConnectionState(), ConnectionState::ExternalAnswered);

    rig.link->PollPort();
    rig.link->PollPort();
    EXPECT_TRUE(rig.port->incoming.empty());
    EXPECT_EQ(rig.link->GetConnectionState(), ConnectionState::ExternalAnswered)
        << "the echo at the end of the flood arrived whole";
}

class BuiltInReceiveRing : public ReceiveRing {
protected:
    BuiltInReceiveRing() : ReceiveRing("7") {}
};

TEST_F(BuiltInReceiveRing, AStateThatTakesNoBytesCannotHoldTheParser) {
    // A chunk handler that reads nothing would run on the same bytes for ever.
    int chunkCalls = 0;
    // The hook counts and takes no bytes, so the parser has to move on by itself; otherwise the
    // count would go on rising.
    events.onBuiltInChunk = [&] { ++chunkCalls; };
    const Bytes info = BuildBuiltInReply(0x08, BuildInfoBlock(1, 20, 4095, 2047));
    Bytes bytes = BuildBuiltInReply(0xAA, {0x00, 0x10});
    bytes.insert(bytes.end(), info.begin(), info.end());
    rig.Receive(bytes);
    EXPECT_EQ(chunkCalls, 1);
    EXPECT_EQ(rig.link->GetConnectionState(), ConnectionState::BuiltInAnswered)
        << "the next frame was parsed";
    EXPECT_EQ(rig.link->GetReceivedCount(), 0u);
}

TEST_F(BuiltInReceiveRing, TheEndOfARunHoldsTheParserForASecondWithoutHoldingTheWindow) {
    // Both frames arrive in one receive, so the second already lies in the ring when the first one
    // starts the pause.
    Bytes bytes = BuildBuiltInReply(0x02, {});
    const Bytes frame = BuildBuiltInReply(0x09, {0x01, 0x02});
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    rig.Receive(bytes);
    const Strings endOfRun{"EndBuiltInRun", "OnExperimentEnded", "CloseIfExitRequested"};
    EXPECT_EQ(rig.host.calls, endOfRun);
    EXPECT_TRUE(rig.link->IsReplyReceived());

    // 980 ms is still inside the pause and 20 ms more reaches exactly 1000, the first moment at
    // which the waiting frame may be parsed.
    rig.clock.Advance(980);
    rig.link->PollPort();
    EXPECT_EQ(rig.host.calls, endOfRun);
    rig.clock.Advance(20);
    rig.link->PollPort();
    Strings afterPause = endOfRun;
    afterPause.push_back("HandleBuiltInDataFrame(01 02)");
    EXPECT_EQ(rig.host.calls, afterPause)
        << "the waiting frame is parsed once the pause is over, without new bytes";
}

} // namespace
