#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "tests/engine/core/recording_sink.h"

namespace {

// A sink that is not installed by being constructed.
struct PlainSink : Zizuz::PTTYCallback {};

TEST(Log, FormatsAndPassesLevelToSink) {
    ZizuzTest::RecordingSink sink;
    Zizuz::logPrintf(7, "AllocMem: %d bytes\n", 0x40000000);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.levels()[0], 7u);
    EXPECT_EQ(sink.lines()[0], "AllocMem: 1073741824 bytes\n");
}

TEST(Log, LongMessageIsCutToBufferSize) {
    ZizuzTest::RecordingSink sink;
    std::string longText(20000, 'a');
    longText[16382] = 'b';
    longText[16383] = 'c';
    Zizuz::logPrintf(5, "%s", longText.c_str());
    ASSERT_EQ(sink.lines().size(), 1u);
    const std::string got = sink.lines()[0];
    EXPECT_EQ(got.size(), 16383u);
    EXPECT_EQ(got.back(), 'b');
    EXPECT_EQ(got, longText.substr(0, 16383));
}

TEST(Log, DisabledLevelReachesNothing) {
    ZizuzTest::RecordingSink sink;
    sink.disableLevel(1);
    Zizuz::logPrintf(1, "warning %s\n", "x");
    Zizuz::logPrintf(0, "info\n");
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.levels()[0], 0u);
}

TEST(Log, DestroyingInstalledSinkReinstallsDefault) {
    EXPECT_EQ(Zizuz::currentTTYCallback(), Zizuz::defaultTTYCallback());
    {
        PlainSink sink;
        Zizuz::setTTYCallback(&sink);
        EXPECT_EQ(Zizuz::currentTTYCallback(), &sink);
    }
    EXPECT_EQ(Zizuz::currentTTYCallback(), Zizuz::defaultTTYCallback());
}

TEST(Log, DestroyingSinkThatIsNotInstalledKeepsCurrent) {
    ZizuzTest::RecordingSink installed;
    {
        PlainSink other;
    }
    EXPECT_EQ(Zizuz::currentTTYCallback(), &installed);
}

TEST(Log, SetReturnsPreviousSink) {
    PlainSink a;
    PlainSink b;
    Zizuz::PTTYCallback* original = Zizuz::setTTYCallback(&a);
    EXPECT_EQ(Zizuz::setTTYCallback(&b), &a);
    EXPECT_EQ(Zizuz::setTTYCallback(original), &b);
}

// A sink that holds the message it is given until it is let go.
struct HoldingSink : Zizuz::PTTYCallback {
    void output(std::uint32_t, const char*) override {
        entered.store(true);
        while (!released.load()) {
            std::this_thread::yield();
        }
        finished.store(true);
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::atomic<bool> finished{false};
};

// A sink may be destroyed as soon as it is replaced, so the replacement
// waits until a message another thread is writing into it is through.
TEST(Log, ReplacingASinkWaitsForAMessageAnotherThreadIsWriting) {
    HoldingSink holding;
    Zizuz::PTTYCallback* original = Zizuz::setTTYCallback(&holding);
    std::thread writer([] { Zizuz::logPrintf(1, "held\n"); });
    while (!holding.entered.load()) {
        std::this_thread::yield();
    }
    std::future<Zizuz::PTTYCallback*> replaced =
        std::async(std::launch::async, [original] { return Zizuz::setTTYCallback(original); });
    EXPECT_EQ(replaced.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the replacement returned while the old sink was still writing";
    holding.released.store(true);
    EXPECT_EQ(replaced.get(), &holding);
    EXPECT_TRUE(holding.finished.load());
    writer.join();
    EXPECT_EQ(Zizuz::currentTTYCallback(), original);
}

// A sink that puts another in its place from inside its own output does not
// wait for itself.
TEST(Log, ASinkReplacingItselfWhileWritingGoesOn) {
    struct HandingOver : Zizuz::PTTYCallback {
        void output(std::uint32_t, const char*) override { previous = Zizuz::setTTYCallback(next); }
        Zizuz::PTTYCallback* next = nullptr;
        Zizuz::PTTYCallback* previous = nullptr;
    };
    ZizuzTest::RecordingSink recording;
    HandingOver handing;
    handing.next = &recording;
    Zizuz::setTTYCallback(&handing);
    Zizuz::logPrintf(1, "first\n");
    Zizuz::logPrintf(1, "second\n");
    EXPECT_EQ(handing.previous, &handing);
    ASSERT_EQ(recording.lines().size(), 1u);
    EXPECT_EQ(recording.lines()[0], "second\n");
}

}  // namespace
