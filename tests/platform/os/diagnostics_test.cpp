/*
 * Checks the message box and debugger helpers without showing a window. An installed handler
 * receives text, caption and flags and decides the answer; without one, the default handler prints
 * to stderr and takes its answer from the flags or an environment variable. The first test removes
 * its handler again because the later ones rely on the default.
 */
#include "platform/os/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Captured {
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
};

int capturingHandler(void* context, const char* text, const char* caption, std::uint32_t flags) {
    auto* captured = static_cast<Captured*>(context);
    // Copied into strings, so the checks after the call do not depend on how long the pointers
    // stay valid.
    captured->text = text;
    captured->caption = caption;
    captured->flags = flags;
    return Platform::kAnswerNo;
}

TEST(MessageBox, InstalledHandlerAnswers) {
    Captured captured;
    Platform::setMessageBoxHandler(capturingHandler, &captured);
    int answer = Platform::messageBox("text", "Error", Platform::kMessageBoxYesNo | Platform::kMessageBoxIconError);
    Platform::setMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(answer, Platform::kAnswerNo);
    EXPECT_EQ(captured.text, "text");
    EXPECT_EQ(captured.caption, "Error");
    EXPECT_EQ(captured.flags, 0x14u);
}

TEST(MessageBox, DefaultHandlerUsesConfiguredAnswer) {
    ::unsetenv("KORVANE_MESSAGEBOX_ANSWER");
    EXPECT_EQ(Platform::messageBox("t", "c", Platform::kMessageBoxOk), Platform::kAnswerOk);
    EXPECT_EQ(Platform::messageBox("t", "c", Platform::kMessageBoxYesNo), Platform::kAnswerYes);
    ::setenv("KORVANE_MESSAGEBOX_ANSWER", "no", 1);
    // The variable changes between calls in one process, so the answer has to be looked up per
    // call.
    EXPECT_EQ(Platform::messageBox("t", "c", Platform::kMessageBoxYesNo), Platform::kAnswerNo);
    ::unsetenv("KORVANE_MESSAGEBOX_ANSWER");
}

TEST(MessageBox, DefaultHandlerBreaksLinesAsABoxDoes) {
    testing::internal::CaptureStderr();
    // A lone \r becomes \n while the \r\n of the second box stays as it is. This text already ends
    // in a break, so the newline closing the box leaves an empty line.
    Platform::messageBox("StackBackTrace:\n- a(3)\r- b()\r", "Error", Platform::kMessageBoxIconError);
    Platform::messageBox("one\r\ntwo", "Note", Platform::kMessageBoxOk);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[message box] Error: StackBackTrace:\n- a(3)\n- b()\n\n[message box] Note: one\r\ntwo\n");
}

TEST(Debugger, NotPresentUnderTestRunner) {
    // The test runner is not traced; a break must then do nothing.
    if (Platform::isDebuggerPresent()) {
        GTEST_SKIP() << "running under a debugger";
    }
    Platform::debugBreak();
    SUCCEED();
}

}  // namespace
