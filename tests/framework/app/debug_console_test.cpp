/*
 * Checks that log lines reach the debug console through a ring in shared memory, and that error
 * levels raise a message box. The fixture starts a separate process that announces itself as the
 * console; a test then writes through a sink and runs the reader again to print and empty the
 * ring. Nothing is written until the sink has been told that the game window is open. Some tests
 * read or damage the ring's header directly: the pending byte count at offset 0 and the write
 * position at offset 4.
 */
#include "framework/app/debug_console.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/diagnostics.h"
#include "platform/os/shared_memory.h"

namespace {

// Reading also takes the messages, since the reader sets the pending count to zero before it ends.
// Output longer than one chunk is joined, and a pipe that cannot be opened gives a text that no
// test expects.
std::string runReader(const char* mode) {
    const std::string command = std::string(KORVANE_CONSOLE_READER) + " " + mode;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "<no reader>";
    }
    std::string out;
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
        out += chunk;
    }
    // Waits for the reader to end, so it no longer runs when the test writes its next line.
    pclose(pipe);
    return out;
}

// The console's names in a namespace of this test alone, and an announced
// stand-in console for the test's duration.
class DebugConsole : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string scope = "test" + std::to_string(getpid()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Set before the fork and before any sink exists, so that the child and the readers
        // inherit it and all of them use the same names.
        setenv("KORVANE_OBJECT_NAMESPACE", scope.c_str(), 1);
        for (const char* name : {kConsoleMutexName, kConsoleMemoryName, "DebugConsole", kConsoleHandOverName}) {
            // Clears objects left behind by a run that was killed before its TearDown.
            Platform::unlinkSharedMemory(name);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        m_console = fork();
        if (m_console == 0) {
            dup2(fds[1], 1);
            execl(KORVANE_CONSOLE_READER, KORVANE_CONSOLE_READER, "announce", static_cast<char*>(nullptr));
            // Reached only if the exec failed. Ends the child at once, so that it does not go on
            // running the tests as a second copy.
            _exit(127);
        }
        // With the parent's write end closed, a child that dies early makes the read below return
        // 0 instead of blocking for good.
        close(fds[1]);
        char ready[8] = {};
        // Blocks until the child prints its ready line, which it does only after announcing
        // itself.
        ASSERT_GT(read(fds[0], ready, sizeof ready), 0);
        close(fds[0]);
        ASSERT_TRUE(Platform::isProcessAnnounced("DebugConsole"));
    }
    void TearDown() override {
        // The check also covers a failed fork: kill with -1 would signal every process this user
        // may signal.
        if (m_console > 0) {
            kill(m_console, SIGKILL);
            waitpid(m_console, nullptr, 0);
        }
        for (const char* name : {kConsoleMutexName, kConsoleMemoryName, "DebugConsole", kConsoleHandOverName}) {
            Platform::unlinkSharedMemory(name);
        }
        unsetenv("KORVANE_OBJECT_NAMESPACE");
    }
    pid_t m_console = -1;
};

TEST_F(DebugConsole, KindBytesByLevel) {
    FTTYCallback sink;
    ASSERT_TRUE(sink.isConnected());
    sink.setGameWindowOpen(true);
    for (std::uint32_t level : {0u, 1u, 2u, 4u, 5u, 7u}) {
        sink.output(level, ("line " + std::to_string(level)).c_str());
    }
    EXPECT_EQ(runReader("read"), "81 6 line 0\n82 6 line 1\n80 6 line 2\n83 6 line 4\n80 6 line 5\n80 6 line 7\n");
    // Levels 3 and 6 are checked through the function alone, because sending them to the sink
    // would raise a message box.
    EXPECT_EQ(consoleKindForLevel(3), 0x83);
    EXPECT_EQ(consoleKindForLevel(6), 0x83);
}

TEST_F(DebugConsole, ExactFitAndOneByteMoreIsDropped) {
    FTTYCallback sink;
    sink.setGameWindowOpen(true);
    // A message takes its text plus a kind byte and a closing zero, so this one fills the ring of
    // 131060 bytes with 131058 characters. The reader prints only the first 64.
    const std::string exact(kConsoleRingSize - 2, 'x');
    sink.output(0, exact.c_str());
    sink.output(0, "y");  // the ring is full now
    std::uint32_t pending = 0;
    std::memcpy(&pending, sink.m_view, 4);
    EXPECT_EQ(pending, kConsoleRingSize);
    EXPECT_EQ(runReader("read"), "81 131058 " + std::string(64, 'x') + "\n");
    // One byte more than the whole ring, so it is dropped even though the ring is empty, and the
    // pending count stays 0.
    const std::string tooLong(kConsoleRingSize - 1, 'z');
    sink.output(0, tooLong.c_str());
    std::memcpy(&pending, sink.m_view, 4);
    EXPECT_EQ(pending, 0u);
}

TEST_F(DebugConsole, MessagesWrapToTheRingStart) {
    FTTYCallback sink;
    sink.setGameWindowOpen(true);
    const std::uint32_t nearEnd = kConsoleRingSize - 3;
    // Moves the write position while nothing is pending. The 9 bytes of the message then split:
    // the kind byte, 'w' and 'r' fill the last three places, and 'a' lands at the start.
    std::memcpy(sink.m_view + 4, &nearEnd, 4);
    sink.output(1, "wrapped");
    std::uint32_t position = 0;
    std::memcpy(&position, sink.m_view + 4, 4);
    EXPECT_EQ(position, 9u - 3u);
    EXPECT_EQ(sink.m_view[kConsoleRingOffset + kConsoleRingSize - 3], 0x82);
    EXPECT_EQ(sink.m_view[kConsoleRingOffset + 0], 'a');
    EXPECT_EQ(runReader("read"), "82 7 wrapped\n");
}

TEST_F(DebugConsole, DamagedCountersNeverWriteOutOfRange) {
    FTTYCallback sink;
    sink.setGameWindowOpen(true);
    // Both header words are out of range: the pending count, then the write position.
    const std::uint32_t wild[2] = {0xFFFFFFF0u, 0x7FFFFFFFu};
    std::memcpy(sink.m_view, wild, 8);
    sink.output(0, "ignored");
    std::uint32_t pending = 0;
    std::memcpy(&pending, sink.m_view, 4);
    EXPECT_EQ(pending, 0xFFFFFFF0u) << "a count beyond the ring is a full ring";
    // With nothing pending the message fits, so only the wild position is left to be brought back
    // into the ring.
    const std::uint32_t reset[2] = {0, 0x7FFFFFFFu};
    std::memcpy(sink.m_view, reset, 8);
    sink.output(0, "ok");
    EXPECT_EQ(runReader("read"), "81 2 ok\n");
}

TEST_F(DebugConsole, ASecondRunKeepsTheRing) {
    {
        // The inner scope destroys the first sink before the second opens. Its message has to
        // outlive it, and the second sink has to append to the ring instead of clearing it.
        FTTYCallback first;
        first.setGameWindowOpen(true);
        first.output(0, "from the first run");
    }
    FTTYCallback second;
    second.setGameWindowOpen(true);
    second.output(0, "second");
    EXPECT_EQ(runReader("read"), "81 18 from the first run\n81 6 second\n");
}

TEST_F(DebugConsole, WithoutAnnouncedConsoleOrWindowNothingIsWritten) {
    FTTYCallback sink;
    // Fails on the window alone, as the console is still announced; the later line fails on the
    // console alone.
    sink.output(0, "no window yet");
    sink.setGameWindowOpen(true);
    kill(m_console, SIGKILL);
    waitpid(m_console, nullptr, 0);
    // The process is already reaped, so TearDown must not signal its number again.
    m_console = -1;
    EXPECT_FALSE(Platform::isProcessAnnounced("DebugConsole"));
    sink.output(0, "console gone");
    // Starts at 1 so that the 0 expected below can only come from the shared memory.
    std::uint32_t pending = 1;
    std::memcpy(&pending, sink.m_view, 4);
    EXPECT_EQ(pending, 0u);
}

TEST_F(DebugConsole, AConsoleDyingWithTheLockDoesNotHangTheGame) {
    FTTYCallback sink;
    sink.setGameWindowOpen(true);
    // The reader takes the lock and exits without releasing it. It has ended by the time this
    // returns, so the next line meets a lock whose holder is dead.
    ASSERT_EQ(runReader("hold"), "");
    sink.output(0, "after the holder died");
    EXPECT_EQ(runReader("read"), "81 21 after the holder died\n");
}

TEST_F(DebugConsole, RecoverableErrorAsksAndGoesOn) {
    struct Box {
        // The handler is a plain function pointer, so the box to fill in arrives through the
        // context argument.
        static int answer(void* context, const char* text, const char* caption, std::uint32_t flags) {
            auto* box = static_cast<Box*>(context);
            box->text = text;
            box->caption = caption;
            box->flags = flags;
            return Platform::kAnswerNo;
        }
        std::string text, caption;
        std::uint32_t flags = 0;
    } box;
    Platform::setMessageBoxHandler(Box::answer, &box);
    FTTYCallback sink;
    sink.output(6, "recoverable\n");
    // Removed before the box goes out of scope, since the handler holds a pointer to it.
    Platform::setMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(box.text, "recoverable\n");
    EXPECT_EQ(box.caption, "An error has occurred. Click 'OK' to continue.");
    EXPECT_NE(box.flags & Platform::kMessageBoxYesNo, 0u);
    EXPECT_NE(box.flags & Platform::kMessageBoxIconError, 0u);
}

// An error line shows its box and returns, so that the caller's own failure
// path (an empty table, a refused load) runs; later lines still arrive.
TEST(DebugConsoleErrors, AnErrorShowsTheBoxAndTheProgramGoesOn) {
    struct Boxes {
        static int answer(void* context, const char* text, const char* caption, std::uint32_t flags) {
            auto* boxes = static_cast<Boxes*>(context);
            // Joining every box into one string lets a single comparison check their number,
            // order, captions and texts.
            boxes->shown += std::string(caption) + ": " + text + "|";
            boxes->flags = flags;
            return Platform::kAnswerOk;
        }
        std::string shown;
        std::uint32_t flags = 0;
    } boxes;
    Platform::setMessageBoxHandler(Boxes::answer, &boxes);
    {
        FTTYCallback sink;
        // The previous callback is put back before the sink's scope ends, or the logger would keep
        // a pointer to a destroyed sink.
        Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&sink);
        Zizuz::logPrintf(3, "table %s is missing\n", "t_active");
        Zizuz::logPrintf(4, "level four shows nothing\n");
        Zizuz::logPrintf(3, "second error\n");
        (void)Zizuz::setTTYCallback(previous);
    }
    Platform::setMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(boxes.shown,
              "An error has occurred: table t_active is missing\n|An error has occurred: second error\n|");
    EXPECT_NE(boxes.flags & Platform::kMessageBoxIconError, 0u);
    EXPECT_NE(boxes.flags & Platform::kMessageBoxSystemModal, 0u);
    EXPECT_EQ(boxes.flags & Platform::kMessageBoxYesNo, 0u) << "an error box only informs";
}

}  // namespace
