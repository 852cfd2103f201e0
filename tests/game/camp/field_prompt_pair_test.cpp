// The field HUD's prompt pair: entries cleared one at a time or both, each
// widget released with the caller's mode before it is deleted, and an
// entry the pair does not have refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/camp/field_prompt_pair.h"
#include "tests/engine/core/recording_sink.h"

namespace {

// Records "release <name> <mode>" and "delete <name>" in order.
class RecordingPrompt : public FieldPromptWidget {
public:
    RecordingPrompt(std::vector<std::string>& events, std::string name) : m_events(events), m_name(std::move(name)) {}
    ~RecordingPrompt() override { m_events.push_back("delete " + m_name); }
    void release(std::int32_t mode) override { m_events.push_back("release " + m_name + " " + std::to_string(mode)); }

private:
    std::vector<std::string>& m_events;
    std::string m_name;
};

TEST(FieldPromptPair, EntriesAreReleasedThenDeletedOneOrBoth) {
    std::vector<std::string> events;
    FieldPromptPair pair;
    ASSERT_TRUE(setFieldPrompt(pair, 0, new RecordingPrompt(events, "a"), 11));
    ASSERT_TRUE(setFieldPrompt(pair, 1, new RecordingPrompt(events, "b"), 12));

    clearFieldPromptPair(pair, 1, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"release b 3", "delete b"}));
    EXPECT_EQ(pair.widgets[1], nullptr);
    EXPECT_EQ(pair.ids[1], -1);
    EXPECT_NE(pair.widgets[0], nullptr) << "entry 0 stays";
    EXPECT_EQ(pair.ids[0], 11);

    // Setting an entry that holds a prompt clears the old one first.
    ASSERT_TRUE(setFieldPrompt(pair, 0, new RecordingPrompt(events, "c"), 13));
    ASSERT_TRUE(setFieldPrompt(pair, 1, new RecordingPrompt(events, "d"), 14));
    events.clear();
    clearFieldPromptPair(pair, -1, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"release c 1", "delete c", "release d 1", "delete d"}));
    EXPECT_EQ(pair.widgets[0], nullptr);
    EXPECT_EQ(pair.ids[0], -1);

    events.clear();
    clearFieldPromptPair(pair, -1, 0);
    EXPECT_TRUE(events.empty()) << "empty entries release nothing";
}

TEST(FieldPromptPair, AnEntryThePairLacksIsRefused) {
    ZizuzTest::RecordingSink log;
    std::vector<std::string> events;
    {
        FieldPromptPair pair;
        ASSERT_TRUE(setFieldPrompt(pair, 0, new RecordingPrompt(events, "a"), 1));
        clearFieldPromptPair(pair, 2, 0);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(log.contains(1, "clearFieldPromptPair(): entry 2 of the prompt pair does not exist"));
        EXPECT_FALSE(setFieldPrompt(pair, 2, new RecordingPrompt(events, "x"), 2));
        EXPECT_EQ(events, (std::vector<std::string>{"delete x"})) << "a refused prompt is not leaked";
        events.clear();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"release a 0", "delete a"})) << "the pair owns what it holds";
}

}  // namespace
