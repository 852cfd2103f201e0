// Map objects: their flag word, updates, render switches, breaking, world
// matrix and release, and a map object placed as the field map places one
// from a model and settings file of our own, seen by the application's ray.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_rigid_body.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "game/app/kx3_app.h"
#include "game/objects/object_work.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PPhysics::PPhysicsRigidBody;

// The default model flags of mapObject. Tests that add their own bodies, or need none, pass 0
// instead.
constexpr std::uint32_t kWorkBodies = FDaeController::kCollisionA | FDaeController::kCollisionK |
                                  FDaeController::kCollisionS | FDaeController::kCollisionB;

class ObjectWorkTest : public ObjectTest::PhysicsObjectFixture {
protected:
    // Flags are set before the model is created, as the field map does it. On failure the object
    // is destroyed and null returned; otherwise the fixture owns it and the raw pointer holds
    // until TearDown.
    ObjectWork* mapObject(const char* asset, const char* name, std::uint32_t flags, std::uint32_t modelFlags = kWorkBodies,
                          FAsset* modelAsset = nullptr) {
        auto object = std::make_unique<ObjectWork>(asset, name, 0);
        object->setObjFlag(flags);
        if (!object->createModel(&m_source, asset, modelAsset, modelFlags)) {
            return nullptr;
        }
        ObjectWork* raw = object.get();
        m_objects.push_back(std::move(object));
        return raw;
    }
    // Gives null when the node has no body, which the collision slot test relies on. The object
    // must still have its model.
    PPhysicsRigidBody* bodyOn(ObjectBase* object, const char* node) const {
        return object->getModel()->findPhysicsBody(object->findTreeNode(node));
    }
};

TEST_F(ObjectWorkTest, NamesRolesAndDefaults) {
    ObjectWork named("M_field_with_a_long_asset_name", "a_name_of_more_than_thirty-one_characters", 0x5);
    // Asset names are cut to 25 characters and object names to 31.
    EXPECT_STREQ(named.getAssetName(), "M_field_with_a_long_asset");
    EXPECT_STREQ(named.getName(), "a_name_of_more_than_thirty-one_");
    EXPECT_TRUE(named.isMainModel());
    EXPECT_EQ(named.getFlags(), 0x5u) << "stored as given";
    EXPECT_EQ(named.getObjectKind(), ObjectBase::kKindMapObject);
    EXPECT_EQ(named.getOption2(), 1);
    EXPECT_EQ(named.m_slotCount, 2u);
    EXPECT_EQ(named.m_breakRecordIndex, 9999);
    // The object name "map" is enough to make a main model, even when the asset name does not
    // start with "M_".
    EXPECT_TRUE(ObjectWork("prop", "map", 0).isMainModel());
    EXPECT_EQ(ObjectWork("prop", "door", 0).m_role, ObjectBase::kRoleMapObject);
    // Only the "atari" part differs in meaning between these two names, and it decides the result.
    EXPECT_TRUE(ObjectWork("prop", "crystal_atari_02", 0).isCrystalHitObject());
    EXPECT_FALSE(ObjectWork("prop", "crystal_02", 0).isCrystalHitObject());
    // fromBase is a checked downcast: it hands back the same object for a map object and null for
    // a plain ObjectBase.
    EXPECT_EQ(ObjectWork::fromBase(&named), &named);
    ObjectBase plain;
    EXPECT_EQ(ObjectWork::fromBase(&plain), nullptr);
}

TEST_F(ObjectWorkTest, FlagsHideMeshesAndMoveBodiesInAndOut) {
    ObjectWork* object = mapObject("kit", "door", ObjectWork::kFlagActive);
    ASSERT_NE(object, nullptr);
    FDaeController* model = object->getModel();
    object->setObjFlag(ObjectWork::kFlagHidden);
    EXPECT_FALSE(model->isNodeShown(object->findTreeNode("Body"), false));
    EXPECT_EQ(object->getFlags(), ObjectWork::kFlagActive | ObjectWork::kFlagHidden);
    object->resetObjFlag(ObjectWork::kFlagHidden);
    EXPECT_TRUE(model->isNodeShown(object->findTreeNode("Body"), false));
    // The collision flag was never set on this object, yet clearing it must still leave the bodies
    // disabled.
    object->resetObjFlag(ObjectWork::kFlagCollision);
    EXPECT_FALSE(bodyOn(object, "CAwater")->isEnabled());
    EXPECT_FALSE(object->isCollisionEnabled());
    object->setObjFlag(ObjectWork::kFlagCollision);
    EXPECT_TRUE(bodyOn(object, "CAwater")->isEnabled());
    // Hidden is gone, collision has been added and active has survived each change, so setting and
    // resetting touch only the bits they are given.
    EXPECT_EQ(object->getFlags(), ObjectWork::kFlagActive | ObjectWork::kFlagCollision);
}

// What each flag word lets through: wholeBody is the result of createCollision, nodeBody that of
// addNodeCollision on a single node.
struct SlotCase {
    std::uint32_t flags;
    bool wholeBody;
    bool nodeBody;
};

TEST_F(ObjectWorkTest, CollisionSlotsWorkOnlyUnderTheirFlags) {
    // The clip group flag alone admits a collision for the whole object but not one for a node;
    // the collision flag admits both.
    const SlotCase cases[] = {
        {0x0, false, false},
        {ObjectWork::kFlagCollision, true, true},
        {ObjectWork::kFlagClipGroups, true, false},
    };
    const float size[3] = {0.5f, 0.5f, 0.5f};
    for (const SlotCase& c : cases) {
        // Model flags of 0 keep the kit's own collision bodies out, so a body found on "Lamp"
        // comes from the calls below.
        ObjectWork* object = mapObject("kit", "prop", c.flags, 0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->createCollision(ObjectBase::kShapeBox, 0, 11, nullptr, size, nullptr, nullptr, 1, 0, 0) !=
                      nullptr,
                  c.wholeBody)
            << c.flags;
        object->addNodeCollision(object->findTreeNode("Lamp"), 0, ObjectBase::kShapeBox, 0, 11);
        EXPECT_EQ(bodyOn(object, "Lamp") != nullptr, c.nodeBody) << c.flags;
    }
}

// The group expected for a node's body without and with kFlagClipGroups.
struct GroupCase {
    const char* node;
    std::uint8_t plain;
    std::uint8_t clip;
};

TEST_F(ObjectWorkTest, GroupsByTheFirstTwoLettersOfTheNode) {
    // Only the CS and CK prefixes depend on the clip flag: "CSbox" goes to 4 or 8, "CKbox" to 9 or
    // 7. CA stays at 11 and CB at 6 in both.
    const GroupCase cases[] = {
        {"CSbox", 4, 8}, {"CKbox", 9, 7}, {"CAwater", 11, 11}, {"CAfloor", 11, 11}, {"CBbox", 6, 6}, {"CAbox", 11, 11},
    };
    ObjectWork* plain = mapObject("kit", "a", ObjectWork::kFlagCollision);
    ObjectWork* clip = mapObject("kit", "b", ObjectWork::kFlagCollision | ObjectWork::kFlagClipGroups);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(clip, nullptr);
    plain->assignCollisionGroups();
    clip->assignCollisionGroups();
    for (const GroupCase& c : cases) {
        EXPECT_EQ(bodyOn(plain, c.node)->m_collisionGroup, c.plain) << c.node;
        EXPECT_EQ(bodyOn(clip, c.node)->m_collisionGroup, c.clip) << c.node << " with 0x100";
    }
    // "CP" nodes go to 13; other names keep theirs.
    ObjectWork* proxy = mapObject("kit", "c", ObjectWork::kFlagCollision, 0);
    const float size[3] = {0.5f, 0.5f, 0.5f};
    ASSERT_NE(proxy->addLocatorNode("", "CPproxy"), nullptr);
    // Both bodies start in group 3. The first must move to 13 by its prefix, while "Lamp" staying
    // at 3 shows that unmatched names are left alone.
    ASSERT_NE(proxy->createRigidBody("CPproxy", ObjectBase::kShapeBox, 0, 3, nullptr, size, nullptr, nullptr, 1), nullptr);
    ASSERT_NE(proxy->createRigidBody("Lamp", ObjectBase::kShapeBox, 0, 3, nullptr, size, nullptr, nullptr, 1), nullptr);
    proxy->assignCollisionGroups();
    EXPECT_EQ(bodyOn(proxy, "CPproxy")->m_collisionGroup, 13);
    EXPECT_EQ(bodyOn(proxy, "Lamp")->m_collisionGroup, 3);
}

// Phase 0 the main update, 1 the break update, others both.
TEST_F(ObjectWorkTest, UpdatePhases) {
    // Each phase gets a fresh object, so the timers start full. The hit timer and the model belong
    // to the main update, the shake timer to the break update, and phase 2 moves all of them.
    for (const std::int32_t phase : {0, 1, 2}) {
        ObjectWork* object = mapObject("kit", "rock", ObjectWork::kFlagActive | ObjectWork::kFlagBreakable, 0);
        ASSERT_NE(object, nullptr);
        object->startHitTimer();
        object->startShake(1.0f);
        object->update(0.1f, phase);
        EXPECT_EQ(object->getHitTimer() < ObjectWork::kHitTime, phase != 1) << phase;
        EXPECT_EQ(object->getShakeTimer() < 1.0f, phase != 0) << phase;
        EXPECT_EQ(object->isModelUpdated(), phase != 1) << phase;
    }
    // Without kFlagActive neither update may run, even in phase 2, so both timers must keep their
    // exact starting values.
    ObjectWork* idle = mapObject("kit", "rock", ObjectWork::kFlagBreakable, 0);
    idle->startHitTimer();
    idle->startShake(1.0f);
    idle->update(0.1f, 2);
    idle->lateUpdate(0.1f);
    EXPECT_EQ(idle->getHitTimer(), ObjectWork::kHitTime) << "inactive objects stand still";
    EXPECT_EQ(idle->getShakeTimer(), 1.0f);
    EXPECT_FALSE(idle->isModelUpdated());
    EXPECT_FALSE(idle->updateColors(0.1f));
}

TEST_F(ObjectWorkTest, TheWorldMatrixAddsSwayAndShake) {
    ObjectWork* object = mapObject("kit", "tree", ObjectWork::kFlagActive | ObjectWork::kFlagBreakable, 0);
    ASSERT_NE(object, nullptr);
    object->setPosition(Vector3(1, 2, 3));
    m_world.m_sway = Vector3(1, 0, -1);
    Matrix4 m;
    EXPECT_EQ(object->getWorldMatrix(m).getTranslation().getX(), 1.0f) << "no sway without a factor";
    // The sway vector is scaled by the factor and added to the position: x is 1 + 1 * 0.5 = 1.5
    // and z is 3 - 1 * 0.5 = 2.5.
    object->setSwayFactor(0.5f);
    object->getWorldMatrix(m);
    EXPECT_EQ(m.getTranslation().getX(), 1.5f);
    EXPECT_EQ(m.getTranslation().getZ(), 2.5f);
    // The factor goes back to 0 so that the shift measured next comes from the shake alone.
    object->setSwayFactor(0.0f);
    object->startShake(0.5f);
    // Phase 1 runs the break update, which is where the shake offset is worked out; startShake by
    // itself only sets the timer going.
    object->update(0.1f, 1);
    const Vector3 shake = object->getShakeOffset();
    EXPECT_LE(std::fabs(shake.getX()), 0.02f);
    EXPECT_LE(std::fabs(shake.getY()), 0.02f);
    EXPECT_GT(Zizuz::Math::length(shake), 0.0f);
    object->getWorldMatrix(m);
    EXPECT_EQ(m.getTranslation().getX(), 1.0f + shake.getX());
    // With 0.1 already spent of 0.5, another 0.5 overshoots. The timer must stop at 0, not go
    // negative, and the offset must be cleared so the object returns to its place.
    object->update(0.5f, 1);
    EXPECT_EQ(object->getShakeTimer(), 0.0f);
    EXPECT_EQ(Zizuz::Math::length(object->getShakeOffset()), 0.0f) << "the timer ran out";
}

TEST_F(ObjectWorkTest, VisibilityOfMainModelsAlwaysVisibleObjectsAndAliases) {
    // The objects stand at the origin, and 0 is not below -100, so the view test fails for all
    // four. Whatever is still visible owes it to an exemption.
    m_world.m_viewLimitX = -100.0f;  // nothing is in view
    ObjectWork* prop = mapObject("kit", "prop", ObjectWork::kFlagActive, 0);
    ObjectWork* always = mapObject("kit", "prop", ObjectWork::kFlagActive | ObjectWork::kFlagAlwaysVisible, 0);
    ObjectWork* main = mapObject("M_kit", "field", ObjectWork::kFlagActive, 0);
    ObjectWork* animated = mapObject("kit", "prop", ObjectWork::kFlagActive, 0);
    // Having an alias is enough to exempt the object; no clip is started here.
    ASSERT_NE(animated->addAnimationAlias("idle"), nullptr);
    for (ObjectWork* object : {prop, always, main, animated}) {
        // Bounds are computed before the visibility update, since the view test works on a sphere
        // around the object.
        object->computeBounds();
        object->updateVisibility();
    }
    EXPECT_FALSE(prop->isVisible());
    EXPECT_TRUE(always->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(animated->isVisible());
}

// One row of input (flags, asset, height) and the switches expected after updateController;
// updated stands for m_controllerUpdated.
struct SwitchCase {
    std::uint32_t flags;
    const char* asset;
    float height;
    bool updated;
    bool castShadow;
    bool noCull;
    bool reflected;
};

TEST_F(ObjectWorkTest, TheControllerUpdateSetsTheRenderSwitches) {
    m_world.m_shadowHeightLimit = 5.0f;
    // With a height limit of 5, an object at 6 loses its shadow, but a main model at 6 keeps it.
    // Flag 0x400 takes the shadow even from a main model. 0x8000 and 0x10000 together turn culling
    // off and reflection off. Flag 0x4, or a missing 0x1, stops the controller update.
    const SwitchCase cases[] = {
        {0x1, "kit", 0.0f, true, true, false, true},
        {0x1, "kit", 6.0f, true, false, false, true},
        {0x1, "M_kit", 6.0f, true, true, false, true},
        {0x1 | 0x400, "M_kit", 0.0f, true, false, false, true},
        {0x1 | 0x8000 | 0x10000, "kit", 0.0f, true, true, true, false},
        {0x1 | 0x4, "kit", 0.0f, false, true, false, true},
        {0x0, "kit", 0.0f, false, true, false, true},
    };
    for (const SwitchCase& c : cases) {
        ObjectWork* object = mapObject(c.asset, "prop", c.flags, 0);
        ASSERT_NE(object, nullptr);
        object->setPosition(Vector3(0, c.height, 0));
        object->updateController();
        FDaeController* model = object->getModel();
        EXPECT_EQ(object->m_controllerUpdated != 0, c.updated) << c.flags << " " << c.height;
        EXPECT_EQ(model->m_shadowCasting, c.castShadow) << c.flags << " " << c.height;
        // Bit 0x1 of the model's render flags is the one that turns culling off.
        EXPECT_EQ((model->m_renderFlags & 0x1) != 0, c.noCull) << c.flags;
        EXPECT_EQ(model->m_reflected, c.reflected) << c.flags;
    }
    // An option, a far object and a faded-out colour.
    ObjectWork* far = mapObject("kit", "prop", 0x1, 0);
    m_world.m_drawRange = 1.0f;
    m_world.m_eye = Vector3(500, 0, 0);
    // The object is at the origin, 500 from the eye with a draw range of 1. The main update has to
    // run first for isFar to take this in; a time step of 0 is enough.
    far->update(0.0f, 0);
    EXPECT_TRUE(far->isFar());
    EXPECT_FALSE(far->getModel()->m_shadowCasting) << "far objects cast none";
    far->setOption1(1);
    far->updateController();
    EXPECT_EQ(far->m_controllerUpdated, 0);
    ObjectWork* faded = mapObject("kit", "prop", 0x1, 0);
    // A duration of 0 lets the next updateColors reach alpha 0 at once, so the controller update
    // already finds the object fully transparent.
    faded->setColor(Vector4(1, 1, 1, 0), 0.0f, 0);
    faded->updateColors(0.0f);
    faded->updateController();
    EXPECT_EQ(faded->m_controllerUpdated, 0);
}

TEST_F(ObjectWorkTest, ABreakFadeHidesTheObjectWhenItsClipHasEnded) {
    ObjectWork* object =
        mapObject("kit", "vase", ObjectWork::kFlagActive | ObjectWork::kFlagBreakable | ObjectWork::kFlagBreakFade, 0);
    ASSERT_NE(object, nullptr);
    // The first update only sets the fade's target alpha to 0. The object must stay active
    // meanwhile, or it would vanish without fading.
    object->update(1.0f / 30.0f, 2);
    EXPECT_EQ(object->getColor().target.getW(), 0.0f) << "no clip plays: the fade starts";
    EXPECT_NE(object->getFlags() & ObjectWork::kFlagActive, 0u);
    // Six more frames make 0.2 seconds, enough for the fade to finish. Only then is the active
    // flag cleared and the mesh hidden.
    for (int frame = 0; frame < 6; ++frame) {
        object->update(1.0f / 30.0f, 2);
    }
    EXPECT_EQ(object->getFlags() & ObjectWork::kFlagActive, 0u);
    EXPECT_FALSE(object->getModel()->isNodeShown(object->findTreeNode("Body"), false));

    // Break type 6 has no break update.
    ObjectWork* still =
        mapObject("kit", "vase", ObjectWork::kFlagActive | ObjectWork::kFlagBreakable | ObjectWork::kFlagBreakFade, 0);
    // The flags are the same as before, so the target alpha staying at 1 is due to the break type
    // alone.
    still->m_breakType = ObjectWork::kBreakTypeNoUpdate;
    still->update(1.0f / 30.0f, 2);
    EXPECT_EQ(still->getColor().target.getW(), 1.0f);
}

// breakableAny is the answer to isBreakable(1), breakable the answer to isBreakable(0).
struct BreakCase {
    std::uint32_t flags;
    bool breakableAny;
    bool breakable;
};

TEST_F(ObjectWorkTest, BreakParametersAndTheBrokenTest) {
    // 0x800 makes an object breakable. 0x1000 takes that back for isBreakable(0) but not for
    // isBreakable(1), and means nothing by itself.
    const BreakCase cases[] = {
        {0x0, false, false}, {0x800, true, true}, {0x800 | 0x1000, true, false}, {0x1000, false, false}};
    for (const BreakCase& c : cases) {
        ObjectWork object("kit", "jar", c.flags);
        EXPECT_EQ(object.isBreakable(1), c.breakableAny) << c.flags;
        EXPECT_EQ(object.isBreakable(0), c.breakable) << c.flags;
    }
    ObjectWork jar("kit", "jar", 0x800);
    // The third number becomes the record index and the fourth the scenario flag; the others end
    // up in m_breakValues, here as 1, 1, 2, 5, 6.
    jar.setBreakParams("jar", 1, 2, 3, 40, 5, 6);
    EXPECT_EQ(jar.m_breakRecordIndex, 3);
    EXPECT_EQ(jar.m_breakScenarioFlag, 40);
    const std::int16_t values[5] = {1, 1, 2, 5, 6};
    EXPECT_TRUE(std::equal(values, values + 5, jar.m_breakValues));
    // A fifth number of 0 must not overwrite the 5 stored by the call before.
    jar.setBreakParams("jar", 1, 2, 3, 40, 0, 6);
    EXPECT_EQ(jar.m_breakValues[3], 5) << "e is kept only when not 0";
    EXPECT_FALSE(jar.isBroken(0)) << "no record";
    ObjectBreakRecord record;
    // The jar keeps a pointer, not a copy: the state changed below is seen without setting the
    // record again. The record therefore has to stay alive as long as isBroken is asked.
    jar.setBreakRecord(&record);
    EXPECT_FALSE(jar.isBroken(0));
    record.m_state = ObjectBreakRecord::kStateBroken;
    EXPECT_TRUE(jar.isBroken(0));
    EXPECT_TRUE(jar.isBroken(1));
    // 40 is the scenario flag given to setBreakParams. isBroken(1) asks the world about it and
    // answers false once it is set; isBroken(0) goes by the record alone.
    m_world.m_flags.push_back(40);
    EXPECT_FALSE(jar.isBroken(1)) << "the scenario flag is set";
    EXPECT_TRUE(jar.isBroken(0));
}

TEST_F(ObjectWorkTest, ReleaseGivesBackTheModelAndStopsTheEffectOnce) {
    ObjectTest::SettingsFolder files;
    ObjectWork* object = mapObject("kit", "torch", 0x1, 0, files.asset());
    ASSERT_NE(object, nullptr);
    int effect = 0;
    // The address of a local serves as the effect handle. The test world only stores the pointer,
    // so nothing reads through it.
    object->setEffect(&effect);
    object->release();
    // A second release must do nothing: a repeated unload or stop would show in the counts below.
    object->release();
    EXPECT_EQ(m_world.m_unloadedHashes.size(), 1u);
    ASSERT_EQ(m_world.m_stoppedEffects.size(), 1u);
    EXPECT_EQ(m_world.m_stoppedEffects[0], &effect);
    EXPECT_EQ(object->getModel(), nullptr);
    // Created without an asset, so its release has no package to unload and the count stays at 1.
    ObjectWork* bare = mapObject("kit", "torch", 0x1, 0);
    bare->release();
    EXPECT_EQ(m_world.m_unloadedHashes.size(), 1u) << "a model made without an asset is not given back";
}

// The field map's order: flags, placement, model, then the set-up with
// groups by prefix before the settings file; the application's ray sees the
// water node only under surface filter 0x100, and neither a DISABLE'd node
// nor one flagged 0x4.
TEST_F(ObjectWorkTest, AMapObjectPlacedFromAModelAndItsSettings) {
    ObjectTest::SettingsFolder files;
    // The settings cover three things: a node marked as water, a node whose collision is switched
    // off, and an animation alias that is defined and then played.
    InfTool::Document document;
    document.add("node_param").attr("name", "CAwater").attr("water", 1);
    document.add("node_param").attr("name", "CKbox").attr("collisionGroup", "DISABLE");
    document.add("Animation").attr("animName", "idle").attr("loop", 1);
    document.add("PlayAnime").attr("animName", "idle");
    files.write(document);
    KX3App app;
    // The application only borrows the fixture's physics world, so that its rays meet the bodies
    // of the objects made here.
    app.m_gamePhysicsWorld = m_world.m_physicsWorld;
    // Runs once without and once with the clip groups. Rays and settings must behave the same in
    // both; only the CS and CK groups differ.
    for (const std::uint32_t clip : {0u, ObjectWork::kFlagClipGroups}) {
        ObjectWork* object = mapObject("kit", "gate", ObjectWork::kFlagActive | ObjectWork::kFlagCollision | clip,
                                       kWorkBodies, files.asset());
        ASSERT_NE(object, nullptr);
        const float position[3] = {0, 0, 0};
        const float rotation[3] = {0, 0, 0};
        const float scale[3] = {1, 1, 1};
        object->setPlacement(position, rotation, scale);
        // Placement and flags have to be in place by now, because this step assigns the groups and
        // then applies the settings file.
        object->setUpLoadedModel(0);
        EXPECT_EQ(bodyOn(object, "CSbox")->m_collisionGroup, clip != 0 ? 8 : 4);
        EXPECT_EQ(bodyOn(object, "CKbox")->m_collisionGroup, clip != 0 ? 7 : 9);
        // DISABLE switches the body off but leaves the group its prefix gave it, 9 or 7, as the
        // line above checks.
        EXPECT_FALSE(bodyOn(object, "CKbox")->isEnabled());
        EXPECT_EQ(object->getClipIndex(0), 10000) << "the settings started the alias";
        EXPECT_EQ(object->getNodeInfoCount(), 3u) << "two node_params and the root's record";

        KX3App::RayHitResult hit{};
        CollisionOwner* owner = nullptr;
        // The ray runs from the origin along negative x. With filter 0x100 it stops at the water
        // at -2.5; with filter 0 it goes on to the floor at -5.5.
        ASSERT_TRUE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(-10, 0, 0), 0xFFFF, 0x100));
        EXPECT_NEAR(hit.point[0], -2.5f, 1e-3f) << "the water surface";
        // The owner reported by a hit is the node's own info record, the one found by name.
        EXPECT_EQ(owner, object->findNodeInfo("CAwater"));
        ASSERT_TRUE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(-10, 0, 0), 0xFFFF, 0));
        EXPECT_NEAR(hit.point[0], -5.5f, 1e-3f) << "through the water onto the floor";
        // Rays through the disabled wall find nothing behind it.
        EXPECT_FALSE(app.rayTest(&hit, nullptr, Vector3(6, 5, 0), Vector3(6, -5, 0), 0xFFFF, 0));
        object->setNodeFlag("CAwater", CollisionOwner::kFlagDisableHit);
        // The floor at -5.5 still lies on this ray, so a miss also shows that filter 0x100 does
        // not report ordinary surfaces.
        EXPECT_FALSE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(-10, 0, 0), 0xFFFF, 0x100))
            << "a node flagged 0x4 lets rays pass";
        // The fixture keeps the object until TearDown, so it is released here. Otherwise the
        // bodies of this pass would stand in the way of the next one's rays, and the model would
        // outlast the local asset.
        object->release();
    }
    // The fixture owns the world and deletes it in TearDown, so the application lets go of it
    // before it is destroyed.
    app.m_gamePhysicsWorld = nullptr;
}

}  // namespace
