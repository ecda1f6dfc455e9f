/*
 * Checks when a logger's reported status confirms the set-up it was sent. A case starts from a
 * matching pair, a request made from an experiment set-up and the status that answers it, then
 * changes either side and states whether SetupEchoConfirms must still accept the pair. Both sides
 * are built afresh for each case, so no change carries over to the next one.
 */
#include "logger/SetupEcho.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Input 2 is left empty between the two sensors, so channel numbers and input indexes part ways:
// channel 1 is input index 2. A check that took one for the other would fail the unchanged case.
LoggerRequest SetupOnInputs1And3() {
    ExperimentSetup a;
    a.inputCount = 8;
    a.sensorNumbers = {5, 0, 9, 0, 0, 0, 0, 0};
    a.rateCode = 4;
    a.samplesIndex = 5; // 500 samples
    a.triggerType = 1;
    a.triggerLevel = 20;
    a.triggerSource = 2;
    return MakeSetupRequest(a, LoggerKind::External);
}

// The status a logger reports once it holds that set-up: its inputs 1 and 3 carry the sensors, so
// its channels 0 and 1 map to inputs 0 and 2.
StatusInfo StatusOfThatSetup() {
    StatusInfo s;
    s.m_inputsUsed = 2;
    s.m_channelCount = 2;
    s.m_channelInput = {0, 2};
    s.m_inputSensors = {5, 0, 9, 0, 0, 0, 0, 0};
    s.m_rateCode = 4;
    s.m_samples = 500;
    s.m_triggerType = 1;
    s.m_triggerLevel = 20;
    s.m_triggerSource = 2;
    return s;
}

// The changes are plain function pointers, so the lambdas in the table must capture nothing.
struct EchoCase {
    const char* name;
    void (*changeRequest)(LoggerRequest&);
    void (*changeStatus)(StatusInfo&);
    bool confirms;
};

class SetupEchoTest : public testing::TestWithParam<EchoCase> {};

TEST_P(SetupEchoTest, ConfirmsOnlyASetupTheLoggerHolds) {
    const EchoCase& c = GetParam();
    LoggerRequest request = SetupOnInputs1And3();
    StatusInfo status = StatusOfThatSetup();
    c.changeRequest(request);
    c.changeStatus(status);
    EXPECT_EQ(SetupEchoConfirms(request, status), c.confirms);
}

// The parameter type of the EchoCase field picks the overload, so one name serves for both sides.
void Keep(LoggerRequest&) {}
void Keep(StatusInfo&) {}

INSTANTIATE_TEST_SUITE_P(
    Echoes, SetupEchoTest,
    testing::Values(
        EchoCase{"inputs with a gap between them", Keep, Keep, true},
        EchoCase{"another sensor on input 3", Keep, [](StatusInfo& s) { s.m_inputSensors[2] = 8; }, false},
        EchoCase{"a sensor the set-up left out", Keep,
                 [](StatusInfo& s) {
                     // Sensor, channel map and both counts change together, so the status stays
                     // consistent and the extra sensor is the one reason to refuse it.
                     s.m_inputSensors[7] = 2;
                     s.m_channelInput[2] = 7;
                     s.m_channelCount = 3;
                     s.m_inputsUsed = 3;
                 },
                 false},
        // With auto-detect the logger reports only what is plugged in.
        EchoCase{"a set-up sensor on an input the logger reports empty", Keep,
                 [](StatusInfo& s) {
                     s.m_inputSensors[2] = 0;
                     s.m_channelCount = 1;
                     s.m_inputsUsed = 1;
                 },
                 true},
        EchoCase{"another rate", Keep, [](StatusInfo& s) { s.m_rateCode = 5; }, false},
        EchoCase{"another sample count", Keep, [](StatusInfo& s) { s.m_samples = 200; }, false},
        EchoCase{"another trigger type", Keep, [](StatusInfo& s) { s.m_triggerType = 2; }, false},
        EchoCase{"another trigger level", Keep, [](StatusInfo& s) { s.m_triggerLevel = 21; }, false},
        EchoCase{"another trigger source", Keep, [](StatusInfo& s) { s.m_triggerSource = 0; }, false},
        // The status's count is capped at 50000, so 52000 and 104000 come back as 50000.
        EchoCase{"52000 samples reported as 50000", [](LoggerRequest& r) { r.sampleCount = 52000; },
                 [](StatusInfo& s) { s.m_samples = 50000; }, true},
        EchoCase{"104000 samples reported as 50000", [](LoggerRequest& r) { r.sampleCount = 104000; },
                 [](StatusInfo& s) { s.m_samples = 50000; }, true},
        EchoCase{"continuous recording", [](LoggerRequest& r) { r.sampleCount = 89; },
                 [](StatusInfo& s) { s.m_samples = 89; }, true},
        EchoCase{"a logger sensor beyond the set-up's inputs", [](LoggerRequest& r) { r.inputCount = 3; },
                 [](StatusInfo& s) {
                     // The request now covers input indexes 0 to 2, so index 7 lies past its end.
                     // The extra sensor must still be refused, not passed over.
                     s.m_inputSensors[7] = 2;
                     s.m_channelInput[2] = 7;
                     s.m_channelCount = 3;
                     s.m_inputsUsed = 3;
                 },
                 false},
        EchoCase{"a channel naming no valid input is skipped", Keep,
                 [](StatusInfo& s) {
                     // m_inputSensors has eight entries, so 12 must not be used as an index into
                     // it. Channels 0 and 1 still match, which is enough to confirm.
                     s.m_channelInput[2] = 12;
                     s.m_channelCount = 3;
                 },
                 true},
        EchoCase{"the current request is no set-up", [](LoggerRequest& r) { r.code = RequestCode::Run; },
                 Keep, false}),
    CaseName());

} // namespace
