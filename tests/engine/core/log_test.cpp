#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
