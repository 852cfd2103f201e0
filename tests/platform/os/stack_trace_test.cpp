/*
 * Captures the running call stack and checks that its frames turn into function names, module
 * names and source lines. The helpers are kept out of line so that the stack holds known frames,
 * and the fixture supplies a symbol engine that is initialized before each of its tests. The last
 * test checks the name filters on plain strings.
 */
#include "platform/os/stack_trace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CapturedTrace {
    void* frames[16] = {};
    std::uint32_t count = 0;
    int line = 0;
};

class Capturer {
public:
    __attribute__((noinline)) static CapturedTrace capture(int skip) {
        CapturedTrace captured;
        // This line must stay directly above the capture call, as __LINE__ + 1 is compared with
        // the line found for the first frame; even a comment in between would break it.
        captured.line = __LINE__ + 1;
        captured.count = Platform::captureStackBackTrace(static_cast<std::uint32_t>(skip), 16, captured.frames);
        return captured;
    }
};

__attribute__((noinline)) CapturedTrace captureFromCaller() {
    // Skipping one frame leaves out Capturer::capture, so this function comes first.
    CapturedTrace captured = Capturer::capture(1);
    // Keeps the call from becoming a jump, so this frame stays on the stack.
    asm volatile("" ::: "memory");
    return captured;
}

class StackTraceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_symbols.initialize()); }

    Platform::SymbolEngine m_symbols;
    char m_name[260] = {};
};

TEST_F(StackTraceTest, CallersFrameComesFirstWithNameModuleAndLine) {
    CapturedTrace captured = Capturer::capture(0);
    ASSERT_GT(captured.count, 1u);
    Platform::SymbolEngine& symbols = m_symbols;
    char* name = m_name;
    const std::size_t nameSize = sizeof(m_name);
    ASSERT_TRUE(symbols.getSymbolName(captured.frames[0], name, nameSize));
    EXPECT_STREQ(name, "(anonymous namespace)::Capturer::capture");
    ASSERT_TRUE(symbols.getModuleName(captured.frames[0], name, nameSize));
    EXPECT_STREQ(name, "platform_os_tests");
    std::uint32_t line = 0;
    ASSERT_TRUE(symbols.getSourceLine(captured.frames[0], &line));
    EXPECT_EQ(line, static_cast<std::uint32_t>(captured.line));
    // Frames in the system's libraries have their own module names.
    bool sawOtherModule = false;
    // Frame 0 is known to be in the test program, so the search starts with its callers.
    for (std::uint32_t i = 1; i < captured.count; ++i) {
        if (symbols.getModuleName(captured.frames[i], name, nameSize) &&
            std::string(name) != "platform_os_tests") {
            sawOtherModule = true;
        }
    }
    EXPECT_TRUE(sawOtherModule);
    symbols.cleanup();
    // After cleanup the same frame no longer resolves.
    EXPECT_FALSE(symbols.getSourceLine(captured.frames[0], &line));
}

TEST_F(StackTraceTest, SkipsTheAskedFramesAndCutsNames) {
    CapturedTrace captured = captureFromCaller();
    ASSERT_GT(captured.count, 0u);
    ASSERT_TRUE(m_symbols.getSymbolName(captured.frames[0], m_name, sizeof(m_name)));
    EXPECT_STREQ(m_name, "(anonymous namespace)::captureFromCaller");
    char cut[8];
    ASSERT_TRUE(m_symbols.getSymbolName(captured.frames[0], cut, sizeof(cut)));
    // Seven characters and the terminator fill the eight bytes.
    EXPECT_STREQ(cut, "(anonym");
}

TEST(StackTrace, NamesTheStartUpAndPlatformFunctions) {
    EXPECT_TRUE(Platform::isRuntimeStartupSymbol("_start"));
    EXPECT_TRUE(Platform::isRuntimeStartupSymbol("__libc_start_call_main"));
    EXPECT_FALSE(Platform::isRuntimeStartupSymbol("main"));
    // A known name followed by more text doesn't match.
    EXPECT_FALSE(Platform::isRuntimeStartupSymbol("_start2"));
    EXPECT_FALSE(Platform::isRuntimeStartupSymbol(nullptr));
    EXPECT_TRUE(Platform::isPlatformSymbol("Platform::runGuarded"));
    EXPECT_TRUE(Platform::isPlatformSymbol("Platform::(anonymous namespace)::threadStart"));
    // Platform:: counts only at the start of the name.
    EXPECT_FALSE(Platform::isPlatformSymbol("Zizuz::Platform::x"));
    EXPECT_FALSE(Platform::isPlatformSymbol(nullptr));
}

}  // namespace
