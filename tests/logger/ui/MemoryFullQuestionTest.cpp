// The memory-full question through the real message box: a garbled reply may ask it at any moment,
// so a stray Return or Escape must keep the experiments stored in the logger.
#include "LoggerReplies.h"
#include "platform/ui/QtPromptHandler.h"
#include "support/CaseName.h"
#include "support/LinkRig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct AnswerCase {
    const char* name;
    std::function<void(QMessageBox&)> answer;
    std::vector<RequestCode> queued; // the requests in the queue afterwards
};

void PressKey(QMessageBox& box, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

const AnswerCase kAnswers[] = {
    {"return_keeps_the_memory", [](QMessageBox& box) { PressKey(box, Qt::Key_Return); }, {RequestCode::Run}},
    {"enter_keeps_the_memory", [](QMessageBox& box) { PressKey(box, Qt::Key_Enter); }, {RequestCode::Run}},
    {"escape_keeps_the_memory", [](QMessageBox& box) { PressKey(box, Qt::Key_Escape); }, {RequestCode::Run}},
    {"no_keeps_the_memory", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, {RequestCode::Run}},
    {"yes_clears_it_before_the_run",
     [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); },
     {RequestCode::Run, RequestCode::ClearMemory, RequestCode::Run}},
};

class MemoryFullQuestion : public testing::TestWithParam<AnswerCase> {};

TEST_P(MemoryFullQuestion, DefaultsToNoAndClearsOnlyOnYes) {
    LinkRig rig;
    CQtPromptHandler prompts;
    // A connected link that has sent a run request at a timed rate.
    rig.link->StartDetection(rig.host);
    rig.link->Search().MarkConnected();
    rig.link->Decoder().Status().m_rateCode = 5;
    rig.link->QueueRun();
    rig.link->StartRequestQueue();
    rig.link->ProcessRequestQueue();

    QString text;
    bool noIsDefault = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        GetParam().answer(*box);
    });
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(SimStatus{}, 0xCF, 0)));

    EXPECT_EQ(text, "Memory Full!\nDo you want to clear the Logger's memory?");
    EXPECT_TRUE(noIsDefault);
    std::vector<RequestCode> codes;
    for (const LoggerRequest& request : rig.link->GetRequestQueue().Requests()) {
        codes.push_back(request.code);
    }
    EXPECT_EQ(codes, GetParam().queued);
}

INSTANTIATE_TEST_SUITE_P(, MemoryFullQuestion, testing::ValuesIn(kAnswers), CaseName());

} // namespace
