// The riders on the towed float, as real characters of the model kit with
// an animation script: the player's pose follows the stick, the partner's
// the float's roll beyond 15 degrees; a pose starts on thread 0 with its
// rider's blend, is not started again while it runs, and is not started
// once the clip of slot 0 has come to its end.
#include <gtest/gtest.h>

#include <string>

#include "game/field/char_work.h"
#include "framework/animation/dae_controller.h"
#include "game/minigames/boat/mg12_banana.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tests/game/minigames/boat/mg12_course_support.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRad = 0.017453292f;
const char* const kPoses[] = {"AniMG12LeanRight", "AniMG12LeanLeft", "AniMG12Wait", "AniWait"};

class Mg12RiderPoseTest : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        // Each pose runs until it is replaced.
        std::string source = ".script mg12_riders\n";
        std::string bodies;
        for (int n = 0; n < 4; ++n) {
            source += ".function \"" + std::string(kPoses[n]) + "\" @p" + std::to_string(n) + "\n";
            bodies += "p" + std::to_string(n) + ":\n  wait 100000\n  return\n";
        }
        writeScript("scripts/ani/dat/mg12_riders.dat", source + bodies);
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_player = rider(0);
        m_partner = rider(1);
        m_float.useModels(nullptr, nullptr, m_player, m_partner, nullptr);
        m_float.momentum = Vector3(0.0f, 0.0f, 4.0f);
    }
    CharWork* rider(std::uint16_t id) {
        CharWork* made = m_field->createChara("CH_KIT", "kit", id, Vector3(0, 0, 0), Vector3(0, 0, 0),
                                              Vector3(1, 1, 1), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
        EXPECT_NE(made, nullptr);
        if (made != nullptr) {
            EXPECT_TRUE(made->loadAniScript("mg12_riders", false, false));
            // The kit's clips, as a motion package would bind them.
            EXPECT_EQ(made->getModel()->createAnimationController(m_kit.m_set, 1, 2), 0);
            EXPECT_TRUE(made->playAnimation("bent", 0.0f, 1, 0, -1, -1, -1, 0, 0, 0, 1.0f, 0, 0, 0));
        }
        return made;
    }
    static const char* pose(const CharWork* c) {
        for (const char* name : kPoses) {
            if (c->isAniFunctionRunning(0, name)) {
                return name;
            }
        }
        return "";
    }

    Mg12Test::RecordingHost m_host;
    Mg12::Banana m_float{&m_host};
    CharWork* m_player = nullptr;
    CharWork* m_partner = nullptr;
};

TEST_F(Mg12RiderPoseTest, ThePlayerFollowsTheStickAndThePartnerTheRoll) {
    struct Case {
        float stickX;
        float rollDegrees;
        const char* player;
        const char* partner;
    } cases[] = {
        {1.0f, 0.0f, "AniMG12LeanRight", "AniMG12Wait"},
        {-1.0f, 15.5f, "AniMG12LeanLeft", "AniMG12LeanRight"},
        {0.0f, -15.5f, "AniMG12Wait", "AniMG12LeanLeft"},
        {0.0f, 14.5f, "AniMG12Wait", "AniMG12Wait"},  // within 15 degrees the partner waits
    };
    for (const Case& c : cases) {
        m_host.stickX = c.stickX;
        m_float.roll = c.rollDegrees * kRad;
        m_float.steer(kDt);
        EXPECT_STREQ(pose(m_player), c.player) << c.stickX << " " << c.rollDegrees;
        EXPECT_STREQ(pose(m_partner), c.partner) << c.stickX << " " << c.rollDegrees;
    }
    EXPECT_FLOAT_EQ(m_player->getThread(0).m_blendTime, 0.25f);
    EXPECT_FLOAT_EQ(m_partner->getThread(0).m_blendTime, 0.5f);
    EXPECT_FLOAT_EQ(m_player->getThread(0).m_startTime, 0.0f);
}

TEST_F(Mg12RiderPoseTest, ARunningPoseIsKeptAndAnEndedClipStartsNone) {
    m_host.stickX = 1.0f;
    m_float.steer(kDt);
    ASSERT_STREQ(pose(m_player), "AniMG12LeanRight");
    // Marked, the running pose would lose the mark if it were started again.
    m_player->getThread(0).m_callArgument = 77;
    m_float.steer(kDt);
    EXPECT_EQ(m_player->getThread(0).m_callArgument, 77) << "not started again while it runs";

    // A one-shot clip that has run out on slot 0: no pose starts.
    ASSERT_TRUE(m_player->playAnimation("straight", 0.0f, 0, 1, -1, -1, -1, 0, 0, 0, 1.0f, 0, 0, 0));
    m_player->update(2.0f, 1);
    ASSERT_TRUE(m_player->isSlotFinished(0));
    m_host.stickX = -1.0f;
    m_float.steer(kDt);
    EXPECT_STREQ(pose(m_player), "AniMG12LeanRight") << "the old pose stays";
}

// Seated, both wait at once without a blend; unseated, both stand.
TEST_F(Mg12RiderPoseTest, SeatingAndUnseatingStartTheirPosesWithoutABlend) {
    m_player->getThread(0).m_blendTime = 0.7f;
    m_partner->getThread(0).m_blendTime = 0.7f;
    m_float.seatRiders();
    for (CharWork* rider : {m_player, m_partner}) {
        EXPECT_STREQ(pose(rider), "AniMG12Wait");
        EXPECT_FLOAT_EQ(rider->getThread(0).m_blendTime, 0.0f);
    }
    m_float.unseatRiders();
    for (CharWork* rider : {m_player, m_partner}) {
        EXPECT_STREQ(pose(rider), "AniWait");
        EXPECT_FLOAT_EQ(rider->getThread(0).m_blendTime, 0.0f);
    }
}

}  // namespace
