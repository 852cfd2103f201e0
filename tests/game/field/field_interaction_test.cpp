// Interaction targets on a running field: strict reach, a character's own
// look point, no reopening, the scale in ducts, popup types and the tables.
#include <gtest/gtest.h>

#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/minimap_marker.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// Stands a player on the ground in view of the camera and lets each test put look points and
// characters at chosen x offsets from it. A test then calls updateInteractionTargets(), or
// findTalkTarget() for the turning of heads, and reads the chosen target, the two popups and the
// interaction record. These persist from one call to the next, so the order of updates, moves and
// popup releases within a test matters. The last test needs no field and checks the lookup
// functions directly.
class FieldInteraction : public FieldTest::FieldOnMaps {
protected:
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would go on with a field that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        // Six units in front of the camera (its view direction points back at the eye).
        const KX3CameraMngr& camera = m_field->getCameraMngr();
        Vector3 ahead = -camera.getViewDirection();
        // Flattened and then normalised again, so the six units are measured along the ground
        // however steeply the camera looks down. It must not look straight down, which would leave
        // no length to normalise.
        ahead.setY(0.0f);
        ahead = Zizuz::Math::normalize(ahead);
        m_base = camera.getEye() + ahead * 6.0f;
        m_base.setY(0.0f);
        m_player = m_field->addCharacter(1);
        ASSERT_NE(m_player, nullptr);
        m_field->setPlayerChr(1);
        m_player->setPosition(m_base);
        // The same radius as talker() gives, so two characters' radii add up to 0.8 in the reach
        // tests.
        m_player->setCollisionRadius(0.4f);
    }
    void TearDown() override {
        m_field->ReleaseMap();
        FieldOnMaps::TearDown();
    }
    // A chrId of 0xFFFF binds the look point to no character. The reach is 1.5, and the mark sits
    // one unit above the point, which the balloon test reads back as its offset.
    LookPoint* look(const char* name, float dx, std::uint16_t type, std::uint16_t chrId = 0xFFFF) {
        const float at[3] = {m_base[0] + dx, 0.0f, m_base[2]};
        const float mark[3] = {0.0f, 1.0f, 0.0f};
        LookPoint* made = m_field->addLookPoint(name, type, name, chrId, at, mark, 1.5f, 0x1);
        if (made != nullptr) {
            // Makes the stored x exactly m_base[0] + dx, which matters to the test that stands
            // right on the edge of the reach.
            made->position[0] = at[0];
        }
        return made;
    }
    CharWork* talker(std::uint16_t id, float dx) {
        CharWork* c = m_field->addCharacter(id);
        if (c != nullptr) {
            c->setPosition(m_base + Vector3(dx, 0.0f, 0.0f));
            c->setCollisionRadius(0.4f);
        }
        return c;
    }
    Vector3 m_base = Vector3(0.0f, 0.0f, 0.0f);
    CharWork* m_player = nullptr;
};

TEST_F(FieldInteraction, ALookPointAtExactlyItsReachIsNotTheTarget) {
    look("edge", 1.5f, 2);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0xFFFF);
    EXPECT_FALSE(m_field->m_actionPopup.isOpen());
    // One hundredth closer leaves a distance of 1.49, below the reach of 1.5.
    m_player->setPosition(m_base + Vector3(0.01f, 0.0f, 0.0f));
    m_field->updateInteractionTargets();
    // Targets are numbered in the order the look points were added, so the first is 0; 0xFFFF
    // stands for none.
    EXPECT_EQ(m_field->m_lookPointTarget, 0);
    EXPECT_EQ(m_field->getInteraction().actionKind, 27);
    EXPECT_EQ(m_field->getInteraction().priority, 128);
    EXPECT_TRUE(m_field->m_buttonPopup.isOpen());
}

TEST_F(FieldInteraction, OnlyALookPointInFrontOfTheCameraIsTheTarget) {
    const KX3CameraMngr& camera = m_field->getCameraMngr();
    // Not negated as in SetUp, so this points away from the view, behind the eye.
    Vector3 back = camera.getViewDirection();
    back.setY(0.0f);
    back = Zizuz::Math::normalize(back);
    // A look point three units behind the eye, the player beside it.
    const Vector3 behind = camera.getEye() + back * 3.0f;
    const float at[3] = {behind[0], 0.0f, behind[2]};
    const float mark[3] = {0.0f, 1.0f, 0.0f};
    ASSERT_NE(m_field->addLookPoint("behind", 2, "behind", 0xFFFF, at, mark, 1.5f, 0x1), nullptr);
    // Half a unit is well within the reach of 1.5, so only the side of the camera can rule this
    // look point out.
    m_player->setPosition(Vector3(at[0] + 0.5f, 0.0f, at[2]));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0xFFFF) << "behind the eye";
    look("ahead", 0.0f, 2);
    // The player comes back to m_base, half a unit from the second look point, and leaves the
    // first one out of reach.
    m_player->setPosition(m_base + Vector3(0.5f, 0.0f, 0.0f));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 1) << "in front of the camera";
}

// The reach of a talk: both collision radii (0.4 each) and the character's
// contact margin, 0.4 unless a script set it.
TEST_F(FieldInteraction, ACharacterIsTalkedToWithinBothRadiiAndItsContactMargin) {
    // The position given here does not count, as each case sets its own.
    CharWork* other = talker(43, 1.1f);
    ASSERT_NE(other, nullptr);
    const struct {
        float margin;
        float dx;
        // The reach is 0.4 + 0.4 + margin: 1.2 for the default, 0.8 for a margin of 0 and 1.8 for
        // 1. Hits and misses alternate, so a target left over from the row before would fail the
        // next one.
        bool reached;
    } cases[] = {{0.4f, 1.1f, true}, {0.4f, 1.25f, false}, {0.0f, 0.7f, true}, {0.0f, 0.9f, false}, {1.0f, 1.7f, true}};
    for (const auto& c : cases) {
        other->setContactMargin(c.margin);
        other->setPosition(m_base + Vector3(c.dx, 0.0f, 0.0f));
        m_field->updateInteractionTargets();
        EXPECT_EQ(m_field->m_talkTargetId, c.reached ? 43 : 0xFFFF) << "margin " << c.margin << " at " << c.dx;
    }
}

TEST_F(FieldInteraction, TheCharactersOwnLookPointWinsOverTheCharacter) {
    ASSERT_NE(talker(40, 0.6f), nullptr);
    // At 1.4 it is still inside its own reach of 1.5, while the character at 0.6 is much nearer;
    // distance alone would pick the character.
    look("LP_40", 1.4f, 11, 40);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0) << "the look point is farther but belongs to the character";
    EXPECT_EQ(m_field->m_talkTargetId, 0xFFFF);
}

TEST_F(FieldInteraction, AKeptTalkTargetIsNotOpenedAgain) {
    ASSERT_NE(talker(41, 0.6f), nullptr);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_talkTargetId, 41);
    EXPECT_EQ(m_field->getInteraction().actionKind, 23);
    // The counter is compared instead of the popup's state, because a popup closed and opened
    // again within an update would look the same afterwards.
    const std::uint32_t opens = m_field->getInteraction().actionOpens;
    m_field->updateInteractionTargets();
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().actionOpens, opens) << "no reopening while both popups show";
    // Character 1 is the player; nine units away it is beyond the talk reach of 1.2.
    m_field->getCharacter(1)->setPosition(m_base + Vector3(9.0f, 0.0f, 0.0f));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_talkTargetId, 0xFFFF);
    EXPECT_TRUE(m_field->m_actionPopup.isFadingOut()) << "no target closes both over 0.2 s";
    EXPECT_TRUE(m_field->m_buttonPopup.isFadingOut());
    // A step of 0.25 s is longer than the 0.2 s fade, so one call finishes it. Until then the
    // popups are fading out, not closed.
    m_field->m_popups.updateDrawLayers(0.25f);
    EXPECT_FALSE(m_field->m_actionPopup.isOpen());
    EXPECT_FALSE(m_field->m_buttonPopup.isOpen());
}

TEST_F(FieldInteraction, InDuctsAnUnboundPopupIsHalfAsLarge) {
    look("vent", 0.5f, 3);
    // The bit is added to the flags already set, so the rest of the application state stays as it
    // was.
    m_app.setStateFlags(m_app.getStateFlags() | (1u << 28));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().scale, 0.5f);
    EXPECT_EQ(m_field->getInteraction().inWorld, 1);
}

TEST_F(FieldInteraction, PopupTypeThirtyOneHidesOnlyALookPointsActionPopup) {
    CharWork* shy = talker(42, 0.6f);
    ASSERT_NE(shy, nullptr);
    shy->m_fieldPopupType = 31;
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_talkTargetId, 42);
    EXPECT_EQ(m_field->getInteraction().actionKind, 23) << "31 is not in the talk list";
    EXPECT_TRUE(m_field->m_actionPopup.isOpen());
    // Bound to character 42 and within reach, so it takes the target over from the character,
    // whose popup type now applies to a look point.
    look("LP_42", 0.7f, 5, 42);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0);
    EXPECT_EQ(m_field->getInteraction().actionKind, 255);
    EXPECT_TRUE(m_field->m_actionPopup.isFadingOut()) << "kind 255 closes it over 0.2 s";
    m_field->m_popups.updateDrawLayers(0.25f);
    EXPECT_FALSE(m_field->m_actionPopup.isOpen());
    EXPECT_TRUE(m_field->m_buttonPopup.isOpen()) << "the button popup still opens";
    // Losing control does not close the button popup; it stays open and gets the disabled flag.
    m_field->m_playerControl.m_controlEnabled = 0;
    m_field->updateInteractionTargets();
    EXPECT_NE(m_field->m_buttonPopup.getFlags() & Popup::kDisabled, 0) << "no control: the popup shows it is unusable";
}

// The markers on characters are their balloons: the kind above the head at
// height 0.2 on the second overlay layer, on the mark of the character's
// look point; a hidden marker or an inactive character shows none.
TEST_F(FieldInteraction, AMarkerOnACharacterOpensItsBalloon) {
    // Five units is far beyond the talk reach, so the balloon has to come from the marker and not
    // from the character being a target.
    CharWork* merchant = talker(42, 5.0f);
    ASSERT_NE(merchant, nullptr);
    look("LP_42", 5.0f, 9, 42);
    // The 900 is the flag that hides this marker while it is set; it is switched on and off below.
    ASSERT_NE(m_field->addMinimapMarker(1, 7, 5, 0, 900, 0, 42, Vector3(0, 0, 0), ""), nullptr);
    m_field->updateInteractionTargets();
    ASSERT_NE(merchant->getPopup(), nullptr);
    const Popup& balloon = *merchant->getPopup();
    EXPECT_TRUE(balloon.isOpen());
    EXPECT_EQ(balloon.getKind(), 5);
    EXPECT_FLOAT_EQ(balloon.getHeightOffset(), 0.2f);
    EXPECT_EQ(balloon.getFlags() & 2048u, 2048u);
    EXPECT_FLOAT_EQ(balloon.getOffset().getY(), 1.0f) << "on the look point's mark";
    // Closed by hand first, so a balloon found open after the update could only have been opened
    // by that update.
    merchant->closePopup(255, true);
    m_app.setFlag(900);
    m_field->updateInteractionTargets();
    EXPECT_TRUE(merchant->getPopup() == nullptr || !merchant->getPopup()->isOpen()) << "the marker is hidden";
    // With the marker showing again, the inactive flag set next is the only thing left to keep the
    // balloon away.
    m_app.resetFlag(900);
    merchant->setFlags(CharWork::kFlagInactive, false);
    m_field->updateInteractionTargets();
    EXPECT_TRUE(merchant->getPopup() == nullptr || !merchant->getPopup()->isOpen()) << "inactive";
}

// A question balloon (marker kind 142) on a character makes its talk a
// question, as a type-11 look point does; a marker at a look point shows
// its kind in the look point's popup unless the look point's kind is 32.
TEST_F(FieldInteraction, BalloonsChangeTheActionPopupsKind) {
    CharWork* asker = talker(42, 0.6f);
    ASSERT_NE(asker, nullptr);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().actionKind, 23);
    ASSERT_NE(m_field->addMinimapMarker(1, 3, 142, 0, 0, 0, 42, Vector3(0, 0, 0), ""), nullptr);
    // The talk target is kept from the last update, and a kept target with both popups showing is
    // not opened again. Closing one lets the new marker's kind take effect.
    m_field->m_actionPopup.close(0.0f);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().actionKind, 31) << "talked to: 31";
    // Clears the talk away, marker and character both, so the look points below have no rival.
    m_field->removeMarkers(1, 42);
    asker->setPosition(m_base + Vector3(9.0f, 0.0f, 0.0f));

    look("sign", 0.7f, 2);
    // This marker has no character (0xFFFF) and finds its look point by the name "sign".
    ASSERT_NE(m_field->addMinimapMarker(4, 8, 9, 0, 0, 0, 0xFFFF, Vector3(0, 0, 0), "sign"), nullptr);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().actionKind, 9) << "the balloon's kind";
    // Only the action popup takes the marker's kind; the button keeps 27, the kind of type 2.
    EXPECT_EQ(m_field->getInteraction().buttonKind, 27);
    // At 0.6 it is nearer than the sign at 0.7 and becomes the target. Type 7 has action kind 32,
    // so the marker's 11 is not used.
    look("fish", 0.6f, 7);
    ASSERT_NE(m_field->addMinimapMarker(4, 9, 11, 0, 0, 0, 0xFFFF, Vector3(0, 0, 0), "fish"), nullptr);
    m_field->updateInteractionTargets();
    ASSERT_EQ(m_field->m_lookPointTarget, 1);
    EXPECT_EQ(m_field->getInteraction().actionKind, 32) << "kind 32 keeps its own";
}

// What makes the shown popups unusable, and what the priority lets through
// the application's interaction lock.
TEST_F(FieldInteraction, PopupsAreUnusableBesideAnEngagedMonsterOrUnderTheLock) {
    struct Case {
        const char* what;
        std::uint16_t type;
        std::uint16_t engaged;
        std::uint8_t control;
        std::uint8_t riding;
        std::uint8_t lock;
        std::int32_t lockMode;
        bool usable;
    };
    // Types 2, 0 and 16 stand for the priorities 128, 256 and 0. Only bit 0x8 of the lock counts:
    // it lets 128 and 256 through in mode 0 but stops 256 in mode 1, and with 0x7 even priority 0
    // stays usable.
    const Case cases[] = {
        {"nothing in the way", 2, 0xFFFF, 1, 0, 0, 0, true},
        {"an engaged monster", 2, 7, 1, 0, 0, 0, false},
        {"no control", 2, 0xFFFF, 0, 0, 0, 0, false},
        {"the locked riding state", 2, 0xFFFF, 1, 32, 0, 0, false},
        {"the lock passes priority 128", 2, 0xFFFF, 1, 0, 0x8, 1, true},
        {"the lock passes priority 256", 0, 0xFFFF, 1, 0, 0x8, 0, true},
        {"in lock mode 1 it stops 256", 0, 0xFFFF, 1, 0, 0x8, 1, false},
        {"priority 0 never passes", 16, 0xFFFF, 1, 0, 0x8, 0, false},
        {"other bits of the lock", 16, 0xFFFF, 1, 0, 0x7, 0, true},
    };
    LookPoint* spot = look("spot", 0.7f, 0);
    ASSERT_NE(spot, nullptr);
    for (const Case& c : cases) {
        // Both popups and the target are reset so that each row opens them afresh, with the type
        // written into the same look point below.
        m_field->m_actionPopup.release();
        m_field->m_buttonPopup.release();
        m_field->m_lookPointTarget = 0xFFFF;
        spot->type = c.type;
        m_field->m_engagedMonster = c.engaged;
        m_field->m_playerControl.m_controlEnabled = c.control;
        m_field->m_playerControl.m_ridingState = c.riding;
        m_app.m_interactionLock = c.lock;
        m_app.m_interactionLockMode = c.lockMode;
        m_field->updateInteractionTargets();
        // Open and usable are separate: the popup must open in every row, and only isPopupShown()
        // tells the rows apart.
        ASSERT_TRUE(m_field->m_buttonPopup.isOpen()) << c.what;
        EXPECT_EQ(FieldMap::isPopupShown(m_field->m_buttonPopup), c.usable) << c.what;
        EXPECT_EQ(FieldMap::isPopupShown(m_field->m_actionPopup), c.usable) << c.what;
    }
    m_field->m_engagedMonster = 0xFFFF;
    m_field->m_playerControl.m_ridingState = 0;
    m_field->m_playerControl.m_controlEnabled = 1;
    m_app.m_interactionLock = 0;
    m_app.m_interactionLockMode = 0;
    m_field->updateInteractionTargets();
    EXPECT_TRUE(FieldMap::isPopupShown(m_field->m_buttonPopup)) << "the lock's end makes it usable again";
}

// The talk-target pick turns heads: a townsperson who watches (flag
// 0x8000) and has the leader close in front looks at it for 2 s after it
// leaves; the leader looks at the one in front of it it could talk to.
TEST_F(FieldInteraction, TheTalkTargetPickTurnsHeads) {
    m_player->setRotation(Vector3(0.0f, 1.5707964f, 0.0f));  // facing +x
    CharWork* watcher = talker(42, 1.0f);
    ASSERT_NE(watcher, nullptr);
    watcher->setRotation(Vector3(0.0f, -1.5707964f, 0.0f));  // facing the leader
    watcher->setFlags(CharWork::kFlagLookHeld, false);
    // No talk target is returned, yet the call still turns both heads; the checks below read that
    // side effect.
    EXPECT_EQ(m_field->findTalkTarget(0.1f), nullptr);
    EXPECT_EQ(watcher->m_lookTarget, m_player);
    // The full 2 s remain although 0.1 s was passed in, so the time is renewed while the leader is
    // close in front.
    EXPECT_FLOAT_EQ(watcher->m_talkLookTime, 2.0f);
    EXPECT_EQ(m_player->m_lookTarget, watcher) << "the leader looks at the one it could talk to";

    // Three units away the time is no longer renewed. The 1.5 s of the next call leave 0.5 s, so
    // the watcher still looks; the 1.0 s after that use them up.
    watcher->setPosition(m_base + Vector3(3.0f, 0.0f, 0.0f));
    (void)m_field->findTalkTarget(1.5f);
    EXPECT_EQ(watcher->m_lookTarget, m_player) << "still turned for a while";
    EXPECT_EQ(m_player->m_lookTarget, nullptr) << "nobody close: the leader looks ahead";
    (void)m_field->findTalkTarget(1.0f);
    EXPECT_EQ(watcher->m_lookTarget, nullptr) << "the look time is over";

    // Behind the leader: no candidate; a party member (role 1) is no one to look at.
    watcher->setPosition(m_base - Vector3(1.0f, 0.0f, 0.0f));
    (void)m_field->findTalkTarget(0.1f);
    EXPECT_EQ(m_player->m_lookTarget, nullptr);
    // Back at the spot where the leader looked at it in the first call, so the role alone makes
    // the difference.
    watcher->setPosition(m_base + Vector3(1.0f, 0.0f, 0.0f));
    watcher->m_characterRole = CharWork::kRolePlayerSide;
    (void)m_field->findTalkTarget(0.1f);
    EXPECT_EQ(m_player->m_lookTarget, nullptr);
}

// A talk target's kind and priority: its own type-11 look point (out of use
// here, so the character stays the target) makes the talk a question, and
// its object flag 0x2000000 adds 0x80 to the priority.
TEST_F(FieldInteraction, ATalkTargetsKindAndPriorityComeFromItsLookPointAndFlags) {
    CharWork* other = talker(44, 0.6f);
    ASSERT_NE(other, nullptr);
    const float at[3] = {m_base[0] + 5.0f, 0.0f, m_base[2]};
    const float mark[3] = {0.0f, 1.0f, 0.0f};
    // Flags of 0 put it out of use, and five units away it is out of reach as well, so it can only
    // lend its type to the talk.
    LookPoint* own = m_field->addLookPoint("LP_44", 5, "LP_44", 44, at, mark, 1.5f, 0x0);
    ASSERT_NE(own, nullptr);
    struct Case {
        const char* what;
        std::uint16_t lookType;
        bool flagged;
        std::int32_t kind;
        std::int32_t priority;
    } const cases[] = {
        {"a plain talk", 5, false, 23, 256},
        {"a type-11 look point of the character", 11, false, 31, 256},
        {"object flag 0x2000000", 5, true, 23, 256 | 0x80},
        {"both", 11, true, 31, 256 | 0x80},
    };
    for (const Case& c : cases) {
        own->type = c.lookType;
        if (c.flagged) {
            other->setFlags(0x2000000u, false);
        } else {
            // All rows share one character, so a row without the flag has to clear it rather than
            // rely on the order of the rows.
            other->clearFlags(0x2000000u, false);
        }
        // Without the release the kept target would not open again, and the record would still
        // show the kind of the row before.
        m_field->m_actionPopup.release();
        m_field->updateInteractionTargets();
        ASSERT_EQ(m_field->m_talkTargetId, 44) << c.what;
        EXPECT_EQ(m_field->getInteraction().actionKind, c.kind) << c.what;
        // The button stays at 23 even where the action becomes a question.
        EXPECT_EQ(m_field->getInteraction().buttonKind, 23) << c.what;
        EXPECT_EQ(m_field->getInteraction().priority, c.priority) << c.what;
    }
}

// A plain TEST, since both functions work from their arguments alone and need neither map nor
// device.
TEST(InteractionTables, KindsAndPrioritiesByTypeWithTheOtherRows) {
    // Type 999 gets 25, 25 and 0, the same as 16 and 26, so an unknown type is harmless to look
    // up. Type 0 shares these kinds but has priority 256.
    struct Case {
        std::uint16_t type;
        std::int32_t action;
        std::int32_t button;
        std::int32_t priority;
    } const cases[] = {{2, 27, 27, 128}, {7, 32, 32, 256}, {18, 33, 25, 128}, {21, 37, 25, 256},
                       {16, 25, 25, 0},  {26, 25, 25, 0},  {999, 25, 25, 0},  {0, 25, 25, 256}};
    for (const Case& c : cases) {
        const InteractionKinds kinds = lookPointKinds(c.type, true);
        EXPECT_EQ(kinds.action, c.action) << c.type;
        EXPECT_EQ(kinds.button, c.button) << c.type;
        EXPECT_EQ(lookPointPriority(c.type, 0x1), c.priority) << c.type;
    }
    // The same type 16 has priority 0 in the loop above, where the flags are 0x1.
    EXPECT_EQ(lookPointPriority(16, 0x8), 128) << "flag bit 3 forces 128";
    // With false as the second argument, types 5 and 11 have action kinds of their own, 34 and 35.
    EXPECT_EQ(lookPointKinds(5, false).action, 34);
    EXPECT_EQ(lookPointKinds(11, false).action, 35);
}

}  // namespace
