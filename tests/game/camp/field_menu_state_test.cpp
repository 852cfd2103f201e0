// What a menu opened over the field saves and changes when it begins and
// gives back when it ends, against a field that records what it is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/camp/field_menu_host.h"
#include "game/camp/field_menus.h"

namespace {

// Stands in for the field: questions these tests do not vary answer no or -1, values a menu saves
// and restores live in public members, and the other orders are logged in calls, where one
// comparison checks both what was asked and in what order.
class RecordingField : public FieldMenuHost {
public:
    bool checkFlag(std::uint32_t) const override { return false; }
    std::uint32_t getStateFlags() const override { return stateFlags; }
    bool isPadHeld(std::uint32_t) const override { return false; }
    bool isPadReleased(std::uint32_t) const override { return false; }
    void playSe(std::uint16_t) override {}
    bool startEventHook(const char*) override { return false; }
    bool isEventScriptRunning() const override { return false; }
    std::int32_t getControlledActionState() const override { return -1; }
    bool mayMount() const override { return false; }
    bool isRiding() const override { return false; }
    bool offersTrials() const override { return false; }
    bool canOpenTrialList() const override { return false; }
    bool openCampMenu(std::int32_t, std::int32_t) override { return false; }
    bool openTrialList() override { return false; }
    bool mount(bool) override { return false; }

    std::int32_t getModeWord() const override { return modeWord; }
    // Not logged, so a comparison of calls says nothing about when the mode word is written; the
    // same holds for the state flags and noMenuOpen.
    void setModeWord(std::int32_t value) override { modeWord = value; }
    void setStateFlags(std::uint32_t flags) override { stateFlags = flags; }
    void setNowLoadingMode(std::int32_t mode) override { calls.push_back("loading " + std::to_string(mode)); }
    void stopPartyChatter() override { calls.push_back("chatter"); }
    bool isFieldPaused() const override { return paused; }
    void pauseField() override {
        paused = true;
        calls.push_back("pause");
    }
    void resumeField() override {
        paused = false;
        calls.push_back("resume");
    }
    void closeFieldPrompts() override { calls.push_back("prompts"); }
    void setNoMenuOpen(bool value) override { noMenuOpen = value; }
    void latchInput() override { calls.push_back("latch"); }

    std::uint32_t stateFlags = 0x100;
    std::int32_t modeWord = 5;
    bool paused = false;
    bool noMenuOpen = true;
    std::vector<std::string> calls;
};

TEST(FieldMenuState, BeginSavesAndPausesEndGivesBack) {
    RecordingField field;
    PauseMenu menu;
    menu.clearSavedState();
    menu.beginMenu(field);
    EXPECT_EQ(field.modeWord, 0);
    // 0x100 with the two bits added is 0x112; the saved word checked below keeps the bare 0x100.
    EXPECT_EQ(field.stateFlags, 0x100u | 0x2u | 0x10u);
    EXPECT_TRUE(field.paused);
    EXPECT_FALSE(field.noMenuOpen);
    EXPECT_EQ(field.calls, (std::vector<std::string>{"loading 0", "chatter", "pause", "prompts", "latch"}));
    EXPECT_EQ(menu.getSavedModeWord(), 5);
    EXPECT_EQ(menu.getSavedStateFlags(), 0x100u);
    EXPECT_TRUE(menu.isPausedByMenu());

    // A bit set while the menu was open goes with the restore.
    field.stateFlags |= 0x4000;
    field.calls.clear();
    menu.endMenu(field);
    EXPECT_EQ(field.modeWord, 5);
    // The saved word is written back whole: 0x112 with 0x4000 is 0x4112, and it returns to 0x100
    // rather than to 0x4100.
    EXPECT_EQ(field.stateFlags, 0x100u);
    EXPECT_FALSE(field.paused);
    EXPECT_TRUE(field.noMenuOpen);
    EXPECT_EQ(field.calls, std::vector<std::string>{"resume"});
    EXPECT_EQ(menu.getSavedStateFlags(), 0u);
    EXPECT_EQ(menu.getSavedModeWord(), 5) << "kept until the next open clears it";
    // Ending leaves this mark set, so it cannot tell whether a menu is still open;
    // clearSavedState() is what drops it.
    EXPECT_TRUE(menu.isPausedByMenu());
    menu.clearSavedState();
    EXPECT_EQ(menu.getSavedModeWord(), 0);
    EXPECT_FALSE(menu.isPausedByMenu());
}

TEST(FieldMenuState, AFieldPausedBeforeTheMenuStaysPaused) {
    RecordingField field;
    field.paused = true;
    HelpMenu menu;
    menu.clearSavedState();
    menu.beginMenu(field);
    // The mark stays false because the field was paused already, and endMenu() then has nothing of
    // its own to resume.
    EXPECT_FALSE(menu.isPausedByMenu());
    menu.endMenu(field);
    EXPECT_TRUE(field.paused);
    // A field still paused at the end could also have been paused a second time, so the log must
    // hold neither order.
    for (const std::string& call : field.calls) {
        EXPECT_NE(call, "pause");
        EXPECT_NE(call, "resume");
    }
}

}  // namespace
