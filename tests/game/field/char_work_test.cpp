// The character actor on the model kit and the real model controller: its
// sizes, creation from a model, flag propagation to attached children,
// placement, readiness with partners, the phased update and the world matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "engine/scene/node.h"
#include "game/field/char_world.h"
#include "game/field/equip_object.h"
#include "engine/rendering/mesh_instance.h"
#include "tests/game/field/char_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

using CharTest::CharWorkTest;

// The character is built without create(), so each value checked here comes from the constructor
// alone, with no model bound.
TEST_F(CharWorkTest, ConstructionGivesTheCharacterDefaults) {
    CharWork character(7);
    EXPECT_EQ(character.getObjectKind(), 1);
    EXPECT_EQ(character.getClassWord(), 3u);
    EXPECT_EQ(character.getObjectFlags(), 0u) << "its meshes draw in the opaque character passes";
    EXPECT_EQ(character.getOption2(), 1);
    EXPECT_EQ(character.getCharFlags(), 0u);
    // With nothing overriding them, both derived ids fall back to the constructor's id.
    EXPECT_EQ(character.getEffectiveChrId(), 7);
    EXPECT_EQ(character.getIconChrId(), 7);
    // The look limits are in radians: -0.6981317 is -40 degrees and 0.8726646 is 50 degrees.
    EXPECT_FLOAT_EQ(character.m_lookLimits[0], -0.6981317f);
    EXPECT_FLOAT_EQ(character.m_lookLimits[3], 0.8726646f);
    EXPECT_FLOAT_EQ(character.m_moveGoal.getX(), -99999.0f);
    EXPECT_FLOAT_EQ(character.m_lookDamping.current, 0.5f);
    EXPECT_STREQ(character.getName(), "") << "never null";
}

TEST_F(CharWorkTest, ScaleDrivesHeightAndRadius) {
    CharWork* character = makeCharacter(1, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    // Three different factors show which axis drives which size: height takes y (1.8 x 3 = 5.4)
    // and radius takes x (0.4 x 2 = 0.8). The base height stays at the created 1.8, so a later
    // scale starts from it again instead of compounding.
    character->setScale(Vector3(2, 3, 4));
    EXPECT_FLOAT_EQ(character->getHeight(), 5.4f);
    EXPECT_FLOAT_EQ(character->getRadius(), 0.8f);
    EXPECT_FLOAT_EQ(character->getBaseHeight(), 1.8f);
    EXPECT_FLOAT_EQ(character->getScale().getZ(), 4.0f);
}

TEST_F(CharWorkTest, NegativeSizesComeFromTheModelBounds) {
    // A negative size asks create() to take it from the model: the bounding radius becomes the
    // base height and half of it the base radius.
    CharWork* character = makeCharacter(1, -1.0f, -1.0f);
    ASSERT_NE(character, nullptr);
    const float bound = character->getBounds().m_radius;
    // A zero bound would let the comparisons below pass as 0 == 0, so the kit has to have a real
    // extent first.
    ASSERT_GT(bound, 0.0f);
    EXPECT_FLOAT_EQ(character->getBaseHeight(), bound);
    EXPECT_FLOAT_EQ(character->getBaseRadius(), bound * 0.5f);
    character->setScale(Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(character->getHeight(), bound * 2.0f);
}

TEST_F(CharWorkTest, CreateFailsWhenTheModelCannotBeBound) {
    m_charWorld->m_bindWorks = false;
    // Built by hand because makeCharacter() drops a character whose create() fails, and this test
    // still needs to look at it afterwards.
    CharWork character(3);
    EXPECT_FALSE(character.create("kit", "x", Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1), 1, 1, 0, false, 1,
                                  1, true, 3));
    EXPECT_EQ(character.getModel(), nullptr);
    // Releasing has to cope with a character that never got a model.
    character.release();
}

TEST_F(CharWorkTest, DisplayNamesAreBoundedAndTheAlternativeWins) {
    CharWork character(1);
    character.setDisplayName(std::string(80, 'a').c_str());
    // 80 characters go in and 47 stay; strlen stopping there also shows that the cut name is still
    // terminated.
    EXPECT_EQ(std::strlen(character.getName()), 47u);
    character.setAltDisplayName("Joshua");
    EXPECT_STREQ(character.getName(), "Joshua");
}

TEST_F(CharWorkTest, OnlyInactiveAndHiddenReachChildrenThatInheritFlags) {
    CharWork* parent = makeCharacter(1);
    CharWork* special = makeCharacter(3400);
    CharWork* plain = makeCharacter(100);
    CharWork* loose = makeCharacter(101);
    ASSERT_TRUE(parent && special && plain && loose);
    // The last argument decides whether the child inherits flags: 1 for the first two, 0 for the
    // third. The ids matter as well, since 3400 falls in the range that is filtered when flags are
    // set.
    special->attachToParent(parent, "", "Body", 1);
    plain->attachToParent(parent, "", "Body", 1);
    loose->attachToParent(parent, "", "Body", 0);
    ASSERT_EQ(parent->getAttachmentCount(), 3u);

    // 0x20001 joins two bits that can be passed on, 0x1 and 0x20000. One call therefore shows the
    // plain child taking both, the 3400 child taking 0x1 alone and the loose child taking neither.
    parent->setFlags(0x20001, true);
    EXPECT_EQ(parent->getCharFlags(), 0x20001u);
    EXPECT_EQ(special->getCharFlags(), 0x1u) << "3400-3409 do not take 0x20000";
    EXPECT_EQ(plain->getCharFlags(), 0x20001u);
    EXPECT_EQ(loose->getCharFlags(), 0u) << "a child that does not inherit";

    parent->setFlags(0x20, true);
    EXPECT_EQ(plain->getCharFlags() & 0x20, 0u) << "0x20 is not passed on";
    parent->setFlags(0x40, false);
    EXPECT_EQ(plain->getCharFlags() & 0x40, 0u) << "no propagation asked";

    parent->clearFlags(0x20001, true);
    EXPECT_EQ(special->getCharFlags(), 0u);
    // Masked to the two cleared bits, so the check says nothing about others the child may hold.
    EXPECT_EQ(plain->getCharFlags() & 0x20001u, 0u) << "clearing passes every bit, with no id filter";
}

TEST_F(CharWorkTest, PlacementSnapsToTheGroundUnlessToldNotTo) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    // The test world's floor is at -2, so the ray cast from the requested height of 0 meets it and
    // the character lands at -2.
    character->place(Vector3(1, 0, 2), true);
    EXPECT_FLOAT_EQ(character->getPosition().getY(), -2.0f);
    // 6146 is 0x1802, the collision mask that place() hands to the ground ray; the test world
    // records it on each call.
    EXPECT_EQ(m_charWorld->m_lastMask, 6146);
    // The previous position takes the snapped height too, not the 0 that was asked for.
    EXPECT_FLOAT_EQ(character->m_prevPosition.getY(), -2.0f);

    // The flag wins over the argument: place() is still called with true, yet the height of 0.75
    // is kept.
    character->setFlags(CharWork::kFlagNoGroundSnap, false);
    character->place(Vector3(1, 0.75f, 2), true);
    EXPECT_EQ(character->getPosition().getY(), 0.75f);

    character->clearFlags(CharWork::kFlagNoGroundSnap, false);
    character->place(Vector3(3, 0.25f, 2), false);
    EXPECT_EQ(character->getPosition().getY(), 0.25f) << "no snap asked";
    // A floor at 5 is above the point where the ray starts, so the test world reports a miss and
    // place() has no height to snap to.
    m_charWorld->m_floor = 5.0f;
    character->place(Vector3(3, 0.25f, 2), true);
    EXPECT_EQ(character->getPosition().getY(), 0.25f) << "no ground below: the height stays";
}

TEST_F(CharWorkTest, ReadinessFollowsPartnersWithoutLooping) {
    CharWork* a = makeCharacter(1);
    CharWork* b = makeCharacter(2);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isReady());
    // Partners are looked up by id through the world, where makeCharacter() registered both. Each
    // one's readiness now asks the other's, so the check has to stop by itself instead of
    // recursing forever.
    a->m_readyPartnerId = 2;
    b->m_readyPartnerId = 1;
    EXPECT_TRUE(a->isReady()) << "two characters naming each other";
    a->m_readyPartnerId = 1;
    EXPECT_TRUE(a->isReady()) << "a self id names none";
    a->m_readyPartnerId = 55;
    EXPECT_TRUE(a->isReady()) << "a missing partner: the own result";

    a->m_readyPartnerId = 2;
    // Removing b's link back leaves the pending package as the one reason for b not being ready,
    // so a's result must come from its partner.
    b->m_readyPartnerId = CharWork::kNoId;
    b->addPendingPackage("pending", -1);  // no loader: never done
    EXPECT_FALSE(b->isReady());
    EXPECT_FALSE(a->isReady()) << "a partner still loading";
}

TEST_F(CharWorkTest, AnInactiveCharacterSkipsItsModelStepUnlessAsked) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    // The second argument picks the phase: further down, 0 drives the logic step and 1 the model
    // step, while 7 here reaches the controller update as well.
    character->update(1.0f / 30.0f, 7);
    EXPECT_EQ(character->m_controllerUpdated, 1);

    character->deactivate(true);
    EXPECT_EQ(character->getCharFlags() & 0x21u, 0x21u);
    // Without the immediate flag this sets a goal that the logic step eases towards, so the angle
    // stays 0 for as long as that step is skipped.
    character->setLean(1.0f, false);
    character->update(1.0f / 30.0f, 0);
    EXPECT_FLOAT_EQ(character->m_leanAngle, 0.0f) << "no logic step while inactive";
    // The new x is a probe: element 12 of the root matrix is the x translation, so it turns from 0
    // to 9 once a model step has really run.
    character->setPosition(Vector3(9, 0, 0));
    character->update(1.0f / 30.0f, 1);
    EXPECT_EQ(character->m_controllerUpdated, 0);
    EXPECT_FLOAT_EQ(character->getRootMatrix()->m_elements[12], 0.0f) << "no model step while inactive";

    character->m_updateWhenInactive = 1;
    character->lateUpdate(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(character->getRootMatrix()->m_elements[12], 9.0f) << "the model step runs when asked";
    EXPECT_EQ(character->m_controllerUpdated, 0) << "but the controller switches stay";

    character->activate(true);
    EXPECT_EQ(character->getCharFlags() & 0x21u, 0u);
    // The goal of 1 set while inactive is still there, and the first active logic step moves the
    // angle by 20 x 0.01 x (1 - 0) = 0.2.
    character->update(0.01f, 0);
    EXPECT_NEAR(character->m_leanAngle, 0.2f, 1e-6f) << "eases by 20 x dt of the difference";
}

TEST_F(CharWorkTest, WorldMatrixAppliesOffsetsLeanAndTheBikeForm) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(1, 2, 3));
    character->m_stepOffset = Vector3(0, 0.5f, 0);
    character->m_positionOffset.set(Vector3(0, 0, 1), 0.0f, 0);
    Matrix4 m;
    character->getWorldMatrix(m);
    // The step offset is subtracted, 2 - 0.5 = 1.5, while the position offset is added, 3 + 1 = 4.
    EXPECT_NEAR(m.getTranslation().getY(), 1.5f, 1e-6f);
    EXPECT_NEAR(m.getTranslation().getZ(), 4.0f, 1e-6f);

    // Turned a quarter: a local offset along +Z goes along +X.
    character->setRotation(Vector3(0, 1.5707964f, 0));
    // The same offset (0, 0, 1) is now turned with the character before it is added, so x becomes
    // 1 + 1 = 2 and z stays 3.
    character->m_offsetIsLocal = 1;
    character->getWorldMatrix(m);
    EXPECT_NEAR(m.getTranslation().getX(), 2.0f, 1e-5f);
    EXPECT_NEAR(m.getTranslation().getZ(), 3.0f, 1e-5f);

    character->setRotation(Vector3(0, 0, 0));
    // The immediate flag puts the lean in place at once, with no update needed before the matrix
    // is read.
    character->setLean(1.5707964f, true);
    character->getWorldMatrix(m);
    EXPECT_NEAR(m.getCol(0).getY(), 1.0f, 1e-5f) << "X turned towards Y";
    EXPECT_NEAR(m.getCol(1).getX(), -1.0f, 1e-5f);

    // The mount type is asked from the world whenever the matrix is built, so changing the row is
    // enough. Type 2 drops both offsets and the lean still set on the character: y is 2 rather
    // than 1.5, z is 3 rather than 4, and x goes from 1 to 0.5.
    m_charWorld->m_mounts[1] = 2;
    character->getWorldMatrix(m);
    EXPECT_NEAR(m.getTranslation().getX(), 0.5f, 1e-5f) << "a bike: half a width aside, no offsets";
    EXPECT_NEAR(m.getTranslation().getY(), 2.0f, 1e-5f);
    EXPECT_NEAR(m.getTranslation().getZ(), 3.0f, 1e-5f);
    EXPECT_NEAR(m.getCol(0).getX(), 1.0f, 1e-5f) << "no lean";
    m_charWorld->m_mounts[1] = 1;
    character->getWorldMatrix(m);
    EXPECT_NEAR(m.getCol(0).getY(), 1.0f, 1e-5f) << "a type-1 mount leans";
}

TEST_F(CharWorkTest, SpawnedCharactersAndFollowingSounds) {
    CharWork* character = makeCharacter(9);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->getSpawnedChar(1), CharWork::kNoId);
    // The first argument is the spawned character's id and the second the key it is looked up and
    // removed by.
    ASSERT_TRUE(character->addSpawnedChar(500, 1));
    ASSERT_TRUE(character->addSpawnedChar(501, 2));
    EXPECT_EQ(character->getSpawnedChar(2), 501);
    // Removal fills the gap with the last pair, so positions in the list may change; looking up by
    // key still finds 501.
    character->removeSpawnedChar(1);
    EXPECT_EQ(character->getSpawnedChar(2), 501) << "the last pair moved into the gap";
    character->removeSpawnedChar(2);
    EXPECT_EQ(character->getSpawnedCharCount(), 0u);

    ASSERT_TRUE(character->addFollowingSound(40));
    // Deactivating lets the sound go through the world, which receives the sound id together with
    // this character's id.
    character->deactivate(false);
    ASSERT_EQ(m_charWorld->m_released.size(), 1u);
    EXPECT_EQ(m_charWorld->m_released[0].first, 40);
    EXPECT_EQ(m_charWorld->m_released[0].second, 9);
    character->update(0.1f, 7);
    // The logic step that prunes the list is skipped while inactive, so the character has to be
    // activated before the phase 0 update can drop the sound.
    character->activate(true);
    character->update(0.1f, 0);
    EXPECT_EQ(character->getFollowingSoundCount(), 0u) << "a sound that stopped leaves the list";
}

TEST_F(CharWorkTest, ACollisionRecordNamesItsCharacter) {
    CharWork* character = makeCharacter(4);
    ASSERT_NE(character, nullptr);
    CollisionOwner record;
    EXPECT_EQ(CharWork::charFromHit(nullptr), nullptr);
    EXPECT_EQ(CharWork::charFromHit(&record), nullptr);
    record.m_character = character;
    EXPECT_EQ(CharWork::charFromHit(&record), character);
    // The record can point at any object, so charFromHit() has to check that it is a character
    // before handing it out as one.
    ObjectBase* object = makeBareObject();
    record.m_character = object;
    EXPECT_EQ(CharWork::charFromHit(&record), nullptr) << "not a character";
}

TEST_F(CharWorkTest, MountRowsDecideHorsesBikesAndWhatTheyAllow) {
    m_charWorld->m_mounts[10] = 0;
    m_charWorld->m_mounts[11] = 1;
    m_charWorld->m_mounts[12] = 2;
    struct Case {
        std::uint16_t id;
        bool horse;
        bool allowsWithFlag;
        bool allowsWithout;
    };
    // Id 9 has no row, which the test world answers with -1: neither horse nor allowed. Type 0 is
    // a horse and allows nothing, type 1 allows when the flag is false, and type 2 allows either
    // way.
    const Case cases[] = {{9, false, false, false}, {10, true, false, false}, {11, false, false, true}, {12, false, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharWork::isHorseId(c.id), c.horse) << c.id;
        EXPECT_EQ(CharWork::mountAllows(c.id, true), c.allowsWithFlag) << c.id;
        EXPECT_EQ(CharWork::mountAllows(c.id, false), c.allowsWithout) << c.id;
    }
}

// The kit's bike: its logic step turns the wheels about their x axes by
// speed x rate x dt (120 degrees a unit, 150 as the player's vehicle, whose
// front wheel takes the player's speed when that is faster), keeping each
// wheel where it sits; a horse's nodes are left alone.
TEST_F(CharWorkTest, ABikesWheelsTurnWithItsSpeed) {
    // The kit must be rebuilt with its wheels before makeCharacter(), because characters bind
    // their models from this source.
    m_source.releaseContents();
    ZizuzTools::ModelKitOptions options;
    options.m_bike = true;
    ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
    m_charWorld->m_mounts[12] = 1;
    // The horse is made from the same kit and so has wheel nodes too; if they stay still, it is
    // the mount type that decided it.
    m_charWorld->m_mounts[10] = 0;
    CharWork* bike = makeCharacter(12);
    CharWork* horse = makeCharacter(10);
    ASSERT_TRUE(bike && horse);
    Zizuz::PScene::PNode* front = bike->findNode("tire_01");
    Zizuz::PScene::PNode* rear[2] = {bike->findNode("tire_02"), bike->findNode("tire_03")};
    ASSERT_TRUE(front && rear[0] && rear[1]) << "the kit's wheels";
    // A turn about x leaves column 0 alone and gives column 1 (0, cos, sin) and column 2 (0, -sin,
    // cos); column 3 is the wheel's place.
    const auto turnedBy = [](const Zizuz::PScene::PNode* node, float degrees, const Vector3& at) {
        const float angle = degrees * 0.017453292f;
        const Matrix4 local = node->getLocalMatrix().toMatrix4();
        EXPECT_NEAR(local.getCol(0).getX(), 1.0f, 1e-5f);
        EXPECT_NEAR(local.getCol(1).getY(), std::cos(angle), 1e-4f) << degrees;
        EXPECT_NEAR(local.getCol(1).getZ(), std::sin(angle), 1e-4f) << degrees;
        EXPECT_NEAR(local.getCol(2).getY(), -std::sin(angle), 1e-4f) << degrees;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(local.getCol(3)[axis], at[axis], 1e-5f) << "the wheel stays in place";
        }
    };
    // 2 x 120 x 0.5 = 120 degrees for every wheel.
    bike->m_moveSpeed = 2.0f;
    bike->update(0.5f, 0);
    {
        SCOPED_TRACE("2 units a second for 0.5 s");
        turnedBy(front, 120.0f, Vector3(0.0f, 0.5f, 1.2f));
        turnedBy(rear[0], 120.0f, Vector3(-0.6f, 0.5f, -1.2f));
        turnedBy(rear[1], 120.0f, Vector3(0.6f, 0.5f, -1.2f));
    }
    m_charWorld->m_playerVehicle = bike;
    m_charWorld->m_playerSpeed = 3.0f;
    // Turns add up on the 120 already made: the front gains 3 x 150 x 0.5 = 225, and the rear, at
    // the bike's own speed, 2 x 150 x 0.5 = 150.
    bike->update(0.5f, 0);
    {
        SCOPED_TRACE("the player's: 150 a unit, the front at the player's 3");
        turnedBy(front, 120.0f + 225.0f, Vector3(0.0f, 0.5f, 1.2f));
        turnedBy(rear[0], 120.0f + 150.0f, Vector3(-0.6f, 0.5f, -1.2f));
    }
    horse->m_moveSpeed = 2.0f;
    horse->update(0.5f, 0);
    turnedBy(horse->findNode("tire_01"), 0.0f, Vector3(0.0f, 0.5f, 1.2f));
}

// Refreshing the materials writes the character's applied look into its
// model and its equipment models with the flag byte given (0x8 draws grey:
// draw flag 0x20); the equipment at a hand's attach point keeps its own
// when asked; the character's own flag byte stays and its next write
// restores the meshes.
TEST_F(CharWorkTest, RefreshingMaterialsWritesTheLookIntoTheModelAndItsEquipment) {
    constexpr std::uint32_t kDrawGrey = 0x20;
    CharWork* character = makeCharacter(7);
    ASSERT_NE(character, nullptr);
    // The hand node has to exist before the sword can be hung on it by name.
    ASSERT_NE(character->addLocatorNode("Root", "R_hand_point"), nullptr);
    // Both pieces are made alike except for their attach point, so any difference between them
    // after a refresh comes from that name.
    const auto wear = [this, character](const char* point) {
        auto* object = new EquipObject();
        EXPECT_TRUE(object->createModel(&m_source, "kit", nullptr, 0));
        std::strncpy(object->m_attachPointName, point, EquipObject::kPointNameLength);
        object->m_attachPoint = character->getModel()->addNodeHandle(point, object->getModel()->getRootNode());
        EXPECT_NE(object->m_attachPoint, nullptr) << point;
        EXPECT_TRUE(character->addEquipment(object));
        return object;
    };
    EquipObject* lamp = wear("Lamp");
    EquipObject* sword = wear("R_hand_point");
    // Green differs from red and blue, so reading 0.25 back also shows that the right channel was
    // written.
    character->setColor(Zizuz::Math::Vector4(0.5f, 0.25f, 1.0f, 1.0f), 0.0f, 0);
    ASSERT_TRUE(character->updateColors(0.0f));
    const auto instances = [](const ObjectBase& object) {
        std::vector<Zizuz::PRendering::PMeshInstance*> out;
        const FDaeController* model = object.getModel();
        for (std::uint32_t n = 0; model != nullptr && n < model->getModelInstanceCount(); ++n) {
            out.push_back(model->getModelInstance(n));
        }
        // An empty list would let the loops over it pass without checking anything.
        EXPECT_FALSE(out.empty());
        return out;
    };
    const auto greyAndTinted = [&instances](const ObjectBase& object, bool grey, float green) {
        for (Zizuz::PRendering::PMeshInstance* instance : instances(object)) {
            EXPECT_EQ((instance->m_exFlags & kDrawGrey) != 0, grey);
            // Compared with each mesh's own diffuse colour, since the tint multiplies it rather
            // than replacing it.
            EXPECT_FLOAT_EQ(instance->m_nodeMaterialDiffuseForShader.getY(), green * instance->m_nodeMaterialDiffuse.getY());
        }
    };
    greyAndTinted(*character, false, 0.25f);
    // updateColors() tints the character's own model alone; the lamp keeps its full green until
    // the materials are refreshed.
    greyAndTinted(*lamp, false, 1.0f);

    const std::uint32_t ownFlags = character->getObjectFlags();
    character->refreshMaterials(0x8, true);
    {
        SCOPED_TRACE("grey, the hand left out");
        greyAndTinted(*character, true, 0.25f);
        greyAndTinted(*lamp, true, 0.25f);
        // Leaving the hand out skips the tint as well as the grey, so the sword's meshes are not
        // written at all.
        greyAndTinted(*sword, false, 1.0f);
    }
    EXPECT_EQ(character->getObjectFlags(), ownFlags);
    character->refreshMaterials(0x8, false);
    {
        SCOPED_TRACE("grey, the hand too");
        greyAndTinted(*sword, true, 0.25f);
    }
    // The character's next write gives its own model its flag byte back.
    character->setColor(Zizuz::Math::Vector4(0.5f, 0.5f, 1.0f, 1.0f), 0.0f, 0);
    ASSERT_TRUE(character->updateColors(0.0f));
    greyAndTinted(*character, false, 0.5f);

    CharWork bare(8);
    bare.refreshMaterials(0x8, false);  // no model: nothing
    EXPECT_EQ(bare.getModel(), nullptr);
}

}  // namespace
