#include "game/camp/mission_notifier.h"

#include <gtest/gtest.h>

namespace {

class Host : public MissionNoticeHost {
public:
    bool holdsNotices() const override { return held; }
    bool isBattleFrame() const override { return battle; }
    void playCompletionVoice() override { ++voices; }

    bool held = false;
    bool battle = false;
    int voices = 0;
};

// The voice is marked whenever none is due or the last mission was not a
// group's; a group mission's voice gives way only to another group's.
TEST(MissionNotifier, AGroupMissionsVoiceGivesWayOnlyToAnotherGroups) {
    struct Case {
        std::uint16_t slot, kind, due;
    };
    const Case steps[] = {
        {3, 0, 3},  // nothing due
        {4, 1, 4},  // the last was no group's
        {5, 2, 5},
        {6, 0, 5},  // a group's is due: kept
        {7, 2, 7},  // the last kind is now 0 again
        {8, 2, 8},  // group after group
    };
    MissionNotifier notifier;
    for (const Case& c : steps) {
        notifier.markCompletionVoice(c.slot, c.kind);
        EXPECT_EQ(notifier.getVoiceDue(), c.due) << c.slot;
        EXPECT_EQ(notifier.getLastMissionKind(), c.kind) << c.slot;
    }
}

// A completion in a battle is said once, back on the field, when nothing
// holds the notices; the party says it.
TEST(MissionNotifier, TheVoiceWaitsForTheFieldsOwnFrame) {
    MissionNotifier notifier;
    Host host;
    notifier.update(0.1f, host);
    EXPECT_EQ(host.voices, 0) << "nothing due";
    notifier.markCompletionVoice(0, 2);
    host.battle = true;
    notifier.update(0.1f, host);
    host.battle = false;
    host.held = true;
    notifier.update(0.1f, host);
    EXPECT_EQ(host.voices, 0);
    EXPECT_TRUE(notifier.isVoiceDue());
    host.held = false;
    notifier.update(0.1f, host);
    EXPECT_EQ(host.voices, 1);
    EXPECT_FALSE(notifier.isVoiceDue());
    EXPECT_EQ(notifier.getLastMissionKind(), 0);
    EXPECT_EQ(notifier.getMode(), MissionNotifier::kPartyWide);
    notifier.update(0.1f, host);
    EXPECT_EQ(host.voices, 1) << "once";
}

}  // namespace
