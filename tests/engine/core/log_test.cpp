#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/recording_sink.h"

namespace {

TEST(Log, FormatsAndPassesLevelToSink) {
    InstalledSink installed;
    Zizuz::logPrintf(7, "AllocMem: %d bytes\n", 0x60000000);
    ASSERT_EQ(installed.sink.entries.size(), 1u);
    EXPECT_EQ(installed.sink.entries[0].level, 7u);
    EXPECT_EQ(installed.sink.entries[0].text, "AllocMem: 1610612736 bytes\n");
}

TEST(Log, LongMessageIsCutToBufferSize) {
    InstalledSink installed;
    std::string longText(20000, 'a');
    longText[16382] = 'b';
    longText[16383] = 'c';
    Zizuz::logPrintf(5, "%s", longText.c_str());
    ASSERT_EQ(installed.sink.entries.size(), 1u);
    const std::string& got = installed.sink.entries[0].text;
    EXPECT_EQ(got.size(), 16383u);
    EXPECT_EQ(got.back(), 'b');
    EXPECT_EQ(got, longText.substr(0, 16383));
}

TEST(Log, DisabledLevelReachesNothing) {
    InstalledSink installed;
    installed.sink.disabledLevel = 1;
    Zizuz::logPrintf(1, "warning %s\n", "x");
    Zizuz::logPrintf(0, "info\n");
    ASSERT_EQ(installed.sink.entries.size(), 1u);
    EXPECT_EQ(installed.sink.entries[0].level, 0u);
}

TEST(Log, DestroyingInstalledSinkReinstallsDefault) {
    Zizuz::PTTYCallback* before = Zizuz::currentTTYCallback();
    EXPECT_EQ(before, Zizuz::defaultTTYCallback());
    {
        RecordingSink sink;
        Zizuz::setTTYCallback(&sink);
        EXPECT_EQ(Zizuz::currentTTYCallback(), &sink);
    }
    EXPECT_EQ(Zizuz::currentTTYCallback(), Zizuz::defaultTTYCallback());
}

TEST(Log, DestroyingSinkThatIsNotInstalledKeepsCurrent) {
    InstalledSink installed;
    {
        RecordingSink other;
    }
    EXPECT_EQ(Zizuz::currentTTYCallback(), &installed.sink);
}

TEST(Log, SetReturnsPreviousSink) {
    RecordingSink a;
    RecordingSink b;
    Zizuz::PTTYCallback* original = Zizuz::setTTYCallback(&a);
    EXPECT_EQ(Zizuz::setTTYCallback(&b), &a);
    EXPECT_EQ(Zizuz::setTTYCallback(original), &b);
}

}  // namespace
