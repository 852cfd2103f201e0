// A character's effect slots and files, addressed as the field's commands
// address them and stopped and let go through the effect manager's side, and
// its balloon taken from the field's pool.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "game/camera_effects/effect_data.h"
#include "tests/game/field/char_test_support.h"

namespace {

using Zizuz::Math::Vector3;

// Adds nothing to the shared fixture. The tests drive a character directly and then read what
// m_charWorld recorded: stopped works, released files, stops by owner, draw lists and footprints.
// Effect works and files are locals whose addresses go into the character's slots, so they must
// leave the slots, or the character must go, before the test body ends.
class CharEffectTest : public CharTest::CharWorkTest {};

TEST_F(CharEffectTest, SlotsAndFilesByTheirNumbers) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    // A local of this test, so the last line empties slot 25 again. The character lives on in the
    // fixture and would otherwise keep a pointer to a dead object.
    EffectPlayWork work;
    *character->getEffectSlotPlace(25) = &work;
    EXPECT_EQ(character->getEffectSlot(25), &work);
    // 25 is the last slot number. 26 and -1 are the first numbers outside the range on either
    // side, and both give null instead of reading past the slots.
    EXPECT_EQ(character->getEffectSlot(26), nullptr);
    EXPECT_EQ(character->getEffectSlot(-1), nullptr);
    EXPECT_EQ(character->getEffectSlotPlace(26), nullptr);
    // File numbers 32 to 63 are second names for 0 to 31: 44 - 32 = 12 and 32 - 32 = 0, so both
    // calls return the same place.
    EXPECT_EQ(character->getEffectFileSlot(44), character->getEffectFileSlot(12));
    EXPECT_EQ(character->getEffectFileSlot(32), character->getEffectFileSlot(0));
    EXPECT_NE(character->getEffectFileSlot(63), nullptr);
    EXPECT_EQ(character->getEffectFileSlot(64), nullptr) << "script numbers past 63 name no file";
    EXPECT_EQ(character->getEffectFileSlot(-1), nullptr);
    *character->getEffectSlotPlace(25) = nullptr;
}

TEST_F(CharEffectTest, StoppingAndReleasingKeepsWhatIsNotAsked) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    KX3EffectData lower;
    KX3EffectData upper;
    EffectPlayWork lowerWork;
    EffectPlayWork upperWork;
    EffectPlayWork action;
    // The work's effect pointer ties it to its file. Stopping by file finds the works in the slots
    // through it.
    lowerWork.effect = &lower;
    upperWork.effect = &upper;
    *character->getEffectFileSlot(3) = &lower;
    *character->getEffectFileSlot(32 + 20) = &upper;
    *character->getEffectSlotPlace(1) = &lowerWork;
    *character->getEffectSlotPlace(2) = &upperWork;

    // With true, files 0-15 are kept. File 3 stays, while the file stored under 52 sits in slot 52
    // - 32 = 20 and is released, after which both its file slot and its effect slot are empty.
    character->releaseEffectFiles(true);
    EXPECT_EQ(*character->getEffectFileSlot(3), &lower) << "files 0-15 stay loaded";
    EXPECT_EQ(character->getEffectSlot(1), &lowerWork) << "and their effects play on";
    EXPECT_EQ(*character->getEffectFileSlot(20), nullptr);
    EXPECT_EQ(character->getEffectSlot(2), nullptr);
    ASSERT_EQ(m_charWorld->m_stopped.size(), 1u);
    // The second value is the flag of the stop. A release passes true, and the stop by file
    // further down hands on its own false.
    EXPECT_EQ(m_charWorld->m_stopped[0], std::make_pair(&upperWork, true));
    ASSERT_EQ(m_charWorld->m_releasedFiles.size(), 1u);
    EXPECT_EQ(m_charWorld->m_releasedFiles[0], &upper);
    ASSERT_EQ(m_charWorld->m_ownerStops.size(), 1u);
    // Besides the work in the slot, the manager is also asked to stop by owner, with the file as
    // the key.
    EXPECT_EQ(m_charWorld->m_ownerStops[0].first, &upper);

    // m_ownerStops is not cleared here. It goes from 1 to 2 with the stop of the lower file, and
    // must still be 2 after the call with null.
    m_charWorld->m_stopped.clear();
    character->stopEffectsOfFile(&lower, false);
    ASSERT_EQ(m_charWorld->m_stopped.size(), 1u);
    EXPECT_EQ(m_charWorld->m_stopped[0], std::make_pair(&lowerWork, false)) << "let to end";
    EXPECT_EQ(character->getEffectSlot(1), nullptr);
    character->stopEffectsOfFile(nullptr, true);
    EXPECT_EQ(m_charWorld->m_ownerStops.size(), 2u) << "no file, nothing asked";

    *character->getEffectSlotPlace(7) = &lowerWork;
    character->m_actionFx = &action;
    // upperWork can be used again because the release above took it out of slot 2.
    character->m_actionFx2 = &upperWork;
    m_charWorld->m_stopped.clear();
    character->stopAllEffects();
    for (std::int32_t n = 0; n < CharWork::kEffectSlotCount; ++n) {
        EXPECT_EQ(character->getEffectSlot(n), nullptr);
    }
    EXPECT_EQ(character->m_actionFx, nullptr);
    EXPECT_EQ(character->m_actionFx2, nullptr);
    // The three are lowerWork from slot 7, then action, then upperWork.
    ASSERT_EQ(m_charWorld->m_stopped.size(), 3u);
    EXPECT_EQ(m_charWorld->m_stopped[1].first, &action) << "the slots, then the action effects in turn";
    // A null file is passed on by owner here, though stopEffectsOfFile with null asks nothing.
    EXPECT_EQ(m_charWorld->m_ownerStops.back(), std::make_pair(static_cast<const KX3EffectData*>(nullptr), true));
    EXPECT_EQ(*character->getEffectFileSlot(3), &lower) << "the files stay loaded";

    // The release lets the rest go.
    m_characters.clear();
    // File 3 was still loaded, so the end of the character releases it. The characters are cleared
    // here and not left to the fixture, because the file and the works are locals that end before
    // its teardown.
    EXPECT_EQ(m_charWorld->m_releasedFiles.back(), &lower);
}

TEST_F(CharEffectTest, BalloonKindsAndTheirClosing) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    const Vector3 offset(0.0f, 0.5f, 0.0f);
    character->openPopup(5, offset, 0.2f, 1.5f, 0x8);
    Popup* popup = character->getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), 5);
    EXPECT_EQ(popup->getTarget(), character);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.5f);
    ASSERT_EQ(m_charWorld->m_drawLists.size(), 1u);
    // The flags choose this value: 0x8 gives 1, and 0x810 below gives 3. A refused opening adds no
    // entry to the list.
    EXPECT_EQ(m_charWorld->m_drawLists[0].second, 1u);

    character->openPopup(5, offset, 0.2f, 3.0f, 0x810);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.5f) << "the same kind changes nothing";
    EXPECT_EQ(m_charWorld->m_drawLists.size(), 1u);
    character->openPopup(14, offset, 0.0f, 1.0f, 0x810);
    // The same pool object is kept and changes its kind in place, so pointers to it stay usable.
    EXPECT_EQ(character->getPopup(), popup);
    EXPECT_EQ(popup->getKind(), 14) << "another kind replaces it";
    EXPECT_EQ(m_charWorld->m_drawLists.back().second, 3u);
    character->closePopup(5, false);
    EXPECT_TRUE(popup->isOpen()) << "closing another kind leaves it";
    // With true the balloon closes at once. With false it fades first, as the next part shows.
    character->closePopup(14, true);
    EXPECT_EQ(character->getPopup(), nullptr) << "a closed balloon lets its owner go";
    EXPECT_FALSE(popup->isOpen());

    character->openPopup(28, offset, 0.0f, 1.0f, 0);
    character->openPopup(5, offset, 0.0f, 1.0f, 0);
    EXPECT_EQ(character->getPopup()->getKind(), 28) << "kind 28 is not replaced";
    // kAnyPopup matches whatever kind is open, even kind 28, which another opening cannot replace.
    character->closePopup(CharWork::kAnyPopup, false);
    Popup* fading = character->getPopup();
    ASSERT_NE(fading, nullptr);
    EXPECT_TRUE(fading->isFadingOut());
    // Alpha falls evenly from 1: after 0.1 s of 0.2 s it is 1 - 0.1 / 0.2 = 0.5. The owner keeps
    // the balloon until the fade ends.
    fading->update(0.1f);
    EXPECT_EQ(character->getPopup(), fading);
    EXPECT_NEAR(fading->getAlpha(), 0.5f, 1e-4f) << "halfway through the 0.2 s fade";
    character->openPopup(28, offset, 0.0f, 1.0f, 0);
    EXPECT_TRUE(fading->isFadingOut()) << "its own kind asked again while fading: nothing";
    // The total is now 0.21 s, a little past the end, so rounding cannot leave the fade
    // unfinished.
    fading->update(0.11f);
    EXPECT_EQ(character->getPopup(), nullptr) << "gone after 0.2 s";

    // Both popups of the pool taken by others: nothing opens.
    CharWork* other = makeCharacter(9);
    CharWork* third = makeCharacter(10);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(third, nullptr);
    // The pool holds two, and these two characters take both, so the third opening finds none and
    // leaves its character without a balloon.
    other->openPopup(1, offset, 0.0f, 1.0f, 0);
    third->openPopup(1, offset, 0.0f, 1.0f, 0);
    character->openPopup(1, offset, 0.0f, 1.0f, 0);
    EXPECT_EQ(character->getPopup(), nullptr);
}

TEST_F(CharEffectTest, TheBalloonStandsOverTheHeadAndScalesWithTheRadius) {
    CharWork* character = makeCharacter(8, 1.8f, 0.5f);
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(1.0f, 2.0f, 3.0f));
    const Vector3 anchor = character->getPopupAnchor(5);
    // Position height 2.0 plus character height 1.8.
    EXPECT_FLOAT_EQ(anchor.getY(), 3.8f) << "no emotion or head node: over the height";
    EXPECT_FLOAT_EQ(anchor.getX(), 1.0f);
    // A head locator, then an emotion node above it.
    for (const auto& [name, height] : {std::make_pair("NODE_HEAD", 1.6f), std::make_pair("NODE_EMOTION", 2.1f)}) {
        Zizuz::PScene::PNode* node = character->addLocatorNode("Root", name);
        ASSERT_NE(node, nullptr);
        node->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Vector3(0, height, 0))));
        // The locator is new, so the nodes are looked up again and one update runs before the
        // position is read.
        character->findCharNodes();
        character->update(1.0f / 60.0f, 7);
        EXPECT_NEAR(character->getEmotionPosition().getY(), 2.0f + height, 1e-4f) << name;
        EXPECT_NEAR(character->getEmotionPosition().getZ(), 3.0f, 1e-4f) << name;
    }
    // Entered under the character's id, 8. The emotion node at 4.1 still exists but is passed over
    // for 2.0 + 1.8.
    m_charWorld->m_mounts[8] = 0;
    EXPECT_FLOAT_EQ(character->getEmotionPosition().getY(), 3.8f) << "a mount's balloon stands over its height";
    // The three radii fit twice the radius held between 2 and 6: 0.5 gives 1, raised to 2; 1.5
    // gives 3; 4 gives 8, cut to 6.
    EXPECT_FLOAT_EQ(character->getSwoonBalloonScale(), 2.0f);
    character->setCollisionRadius(4.0f);
    EXPECT_FLOAT_EQ(character->getSwoonBalloonScale(), 6.0f);
    character->setCollisionRadius(1.5f);
    EXPECT_FLOAT_EQ(character->getSwoonBalloonScale(), 3.0f);
}

TEST_F(CharEffectTest, AFootprintAtOnceAndTheFootstepReset) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    character->emitFootprintNow(0xFFFF);
    ASSERT_EQ(m_charWorld->m_footprints.size(), 1u);
    const std::vector<std::int32_t>& footprint = m_charWorld->m_footprints[0];
    // The variant is compared with the character's own because the test does not fix which one
    // comes up, just that it is below 4.
    EXPECT_EQ(footprint[0], character->m_footstepVariant);
    EXPECT_LT(footprint[0], 4);
    EXPECT_EQ(footprint[2], -1) << "kind 0xFFFF is none";
    EXPECT_EQ(footprint[1], 0);
    // Values other than the reset ones go in first, so the reset has something to change. The last
    // frame goes back to 99999, not to 0.
    character->m_footstepTimer = 0.3f;
    character->m_lastFootstepFrame = 12;
    character->resetFootsteps();
    EXPECT_EQ(character->m_footstepTimer, 0.0f);
    EXPECT_EQ(character->m_footstepVariant, 0);
    EXPECT_EQ(character->m_lastFootstepFrame, 99999);
}

}  // namespace
