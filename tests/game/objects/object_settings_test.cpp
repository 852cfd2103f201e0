// The object settings file: the path beside the model asset, every element
// the reader knows on the model kit (written by tools/inf), the order in
// which attributes apply, the number quirks, and damaged files.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine_string.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/spring_joint.h"
#include "framework/animation/uv_animation.h"
#include "framework/core/asset_loader.h"
#include "game/objects/clip_bound.h"
#include "game/objects/object_work.h"
#include "tests/game/objects/object_test_support.h"
#include "tools/inf/inf_writer.h"

namespace {

using InfTool::Document;
using Zizuz::PPhysics::PPhysicsRigidBody;

// Writes small settings documents to disk, lets an object on the model kit read them, and checks
// what reached the object, its model, its bodies and the log. The usual path is read(), which
// makes an ObjectWork with collision bodies, assigns its flags, computes its bounds and only then
// parses the file. Many attributes take effect as they are read, so they depend on a name, joint
// or chain set up earlier, and several cases change the order to show this. Damaged files take the
// same path.
constexpr float kPi = 3.14159265f;
// Bodies of every collision kind, as the map's loader makes them.
constexpr std::uint32_t kBodies = FDaeController::kCollisionA | FDaeController::kCollisionK |
                                  FDaeController::kCollisionS | FDaeController::kCollisionB;

class ObjectSettingsTest : public ObjectTest::PhysicsObjectFixture {
protected:
    // The default name is the one an object looks for beside its asset, so loadInfSettings finds a
    // document written this way too. Documents share that name, so each has to be read before the
    // next one is written.
    std::string write(const Document& document, const InfTool::Damage& damage = {}, const char* name = "kit.inf") {
        return m_files.write(document, damage, name);
    }
    // A map object on the kit with collision on, read from the document.
    ObjectWork* read(const Document& document, std::uint32_t flags = ObjectWork::kFlagActive | ObjectWork::kFlagCollision,
                     const InfTool::Damage& damage = {}) {
        // kBodies asks for all four collision kinds, so nodes such as CAwater, CSbox and CBbox
        // already have a body for node_param to change.
        ObjectWork* object = makeObject<ObjectWork>(2, kBodies);
        EXPECT_NE(object, nullptr);
        // EXPECT_NE does not leave the function, and the ASSERT macros cannot be used in a
        // function that returns a value, so null has to be returned by hand before the calls
        // below.
        if (object == nullptr) {
            return nullptr;
        }
        // The flags have to be in place before the file is read: a BOX on a node is refused while
        // the object's collision is off.
        object->assignFlags(flags);
        object->computeBounds();
        // A file that breaks off part-way still counts as read, and the damaged files below pass
        // this check too. A missing file is what gives false.
        EXPECT_TRUE(object->readInfSettings(write(document, damage).c_str(), nullptr));
        return object;
    }
    // Gives null for a node without a body, which the tests use to show that an element made
    // nothing.
    PPhysicsRigidBody* bodyOn(ObjectBase* object, const char* node) const {
        return object->getModel()->findPhysicsBody(object->findTreeNode(node));
    }

    ObjectTest::SettingsFolder m_files;
};

// One entry path and what findInfPath makes of it; path is compared only in rows where found is
// true.
struct PathCase {
    const char* entry;
    bool found;
    const char* path;
};

// The path is built by cutting "D3D11" and one more character out of the entry and putting ".inf"
// in place of ".model.cluster": "data/" + "kit" + ".inf". With "D3D11_/" the underscore is the
// character lost, so the slash stays and doubles the one before it. An entry that lacks the D3D11
// folder or the ".model" part gives no path.
TEST_F(ObjectSettingsTest, TheSettingsPathComesFromTheModelsFirstEntry) {
    // With this folder the result would be 60 + 8 = 68 characters long, and the call refuses it
    // rather than return a cut path.
    const std::string longFolder(60, 'f');
    // Held in a variable of its own because the table stores only its c_str() pointer, which must
    // stay valid until the loop ends.
    const std::string longEntry = longFolder + "/D3D11/kit.model.cluster";
    const PathCase cases[] = {
        {"data/D3D11/kit.model.cluster", true, "data/kit.inf"},
        // The character after "D3D11" goes with it, whatever it is.
        {"data/D3D11_/kit.model.cluster", true, "data//kit.inf"},
        {"D3D11/kit.model.cluster", true, "kit.inf"},
        {"data/kit.model.cluster", false, ""},
        {"data/D3D11/kit.cluster", false, ""},
        {longEntry.c_str(), false, ""},
    };
    for (const PathCase& c : cases) {
        FAsset asset;
        auto* entry = new FClusterContainer;
        ASSERT_EQ(Zizuz::PString::assign(entry->m_path, c.entry), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(asset.m_clusters.pushBack(entry), Zizuz::ZE_RESULT_NO_ERROR);
        char path[ObjectBase::kInfPathCapacity] = {};
        EXPECT_EQ(ObjectBase::findInfPath(&asset, path, sizeof path), c.found) << c.entry;
        if (c.found) {
            EXPECT_STREQ(path, c.path) << c.entry;
        }
        delete entry;
    }
    // A null asset gives false, even when there is no buffer to write to.
    EXPECT_FALSE(ObjectBase::findInfPath(nullptr, nullptr, 0));

    // An object reads the file beside its asset; without an asset nothing.
    Document document;
    // The member starts at 1, so a 0 shows that the file was read and a 1 that it was not.
    document.add("receiveShadow").attr("enable", 0);
    write(document);
    // Made by hand, not through makeObject, because the test chooses the asset passed to
    // createModel: null first, then the folder's asset.
    auto object = std::make_unique<ObjectWork>();
    ASSERT_TRUE(object->createModel(&m_source, "kit", nullptr, 0));
    EXPECT_FALSE(object->loadInfSettings(nullptr));
    EXPECT_EQ(object->m_receiveShadow, 1);
    // The same object is used again: once released it can take a second model, this time with an
    // asset that leads to kit.inf.
    object->release();
    ASSERT_TRUE(object->createModel(&m_source, "kit", m_files.asset(), 0));
    EXPECT_TRUE(object->loadInfSettings(nullptr));
    EXPECT_EQ(object->m_receiveShadow, 0);
    object.reset();

    EXPECT_FALSE(makeObject<ObjectWork>()->readInfSettings((m_files.name() + "/none.inf").c_str(), nullptr))
        << "a missing file is no error: nothing is read";
}

TEST_F(ObjectSettingsTest, NamesIgnoreCaseAndOtherNamesAreSkipped) {
    Document document;
    document.add("Unknown").attr("collisionGroup", "GROUND");
    // The element, its attributes and the group name are all written in another case than
    // elsewhere, and the body still gets 11, the number of GROUND.
    document.add("bbcollision").attr("COLLISIONGROUP", "ground").attr("Whatever", 1).attr("param0", 1).attr("param1", 1).attr(
        "PARAM2", 1);
    ObjectWork* object = read(document);
    PPhysicsRigidBody* body = bodyOn(object, "");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_collisionGroup, 11);
}

TEST_F(ObjectSettingsTest, CollisionBodiesForTheWholeObject) {
    Document none;
    none.add("BBCollision").attr("shapeType", "BOX").attr("param0", 1);
    EXPECT_EQ(bodyOn(read(none), ""), nullptr) << "without a group nothing is made";

    Document unknown;
    unknown.add("BBCollision").attr("collisionGroup", "NOWHERE");
    EXPECT_EQ(bodyOn(read(unknown), ""), nullptr);
    // The message holds the file's path and the refused name in quotes, so a mistake in the data
    // can be traced from the log alone.
    EXPECT_TRUE(m_log.contains(1, "対応していない collisionGroup です: " + m_files.name() + "/kit.inf: \"NOWHERE\""));

    // DYNAMIC: the frictions, no offset and no node-info record.
    Document dynamic;
    dynamic.add("BBCollision")
        .attr("rigidType", "DYNAMIC")
        .attr("collisionGroup", "CHARACTER")
        .attr("param0", 0.5)
        .attr("param1", 0.5)
        .attr("param2", 0.5)
        .attr("offsetY", 5.0)
        .attr("dynamicFriction", 0.25)
        .attr("staticFriction", 0.75)
        .attr("createNodeInfo", 1);
    ObjectWork* moving = read(dynamic);
    PPhysicsRigidBody* body = bodyOn(moving, "");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(moving->hasDynamicBody());
    // The frictions exist only after a DYNAMIC body: the WALL element below gives a
    // dynamicFriction as well and still ends with null here, so callers must check the pointer.
    ASSERT_NE(moving->getFrictions(), nullptr);
    EXPECT_EQ(moving->getFrictions()->m_dynamicFriction, 0.25f);
    EXPECT_EQ(moving->getFrictions()->m_staticFriction, 0.75f);
    // The element has no restitution, and the value reads 0 rather than being left unset.
    EXPECT_EQ(moving->getFrictions()->m_restitution, 0.0f);
    EXPECT_EQ(body->m_shapes[0]->m_transform.toMatrix4().getTranslation().getY(), 0.0f) << "the offset is ignored";
    EXPECT_EQ(moving->getNodeInfoCount(), 0u);

    // Any other type: the offset, the scale and the record, no frictions.
    Document fixed;
    // There is no rigidType here, which is enough to take the path of the types other than
    // DYNAMIC.
    fixed.add("BBCollision")
        .attr("collisionGroup", "WALL")
        .attr("param0", 1.0)
        .attr("param1", 2.0)
        .attr("param2", 3.0)
        .attr("offsetY", 5.0)
        .attr("scaleX", 2.0)
        .attr("dynamicFriction", 0.25)
        .attr("createNodeInfo", 1);
    ObjectWork* wall = read(fixed);
    body = bodyOn(wall, "");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_collisionGroup, 9);
    // The element names no shapeType and gets a box. Its x half extent is 1.0 * 2.0 = 2, while z
    // has no scale of its own and stays 3.
    const auto* box = static_cast<const Zizuz::PPhysics::PPhysicsBox*>(body->m_shapes[0]);
    EXPECT_EQ(box->m_halfExtents.getX(), 2.0f) << "param0 times scaleX";
    EXPECT_EQ(box->m_halfExtents.getZ(), 3.0f);
    EXPECT_EQ(box->m_transform.toMatrix4().getTranslation().getY(), 5.0f);
    EXPECT_EQ(wall->getFrictions(), nullptr);
    ASSERT_EQ(wall->getNodeInfoCount(), 1u);
    // Starting from the body must lead back to the record, so making the two is not enough: they
    // have to be linked as well.
    EXPECT_EQ(findCollisionOwner(*body), wall->getNodeInfo(0));
}

TEST_F(ObjectSettingsTest, ClipBoundsShadowsMarkersAndBreakValues) {
    Document document;
    document.add("BBClipBound").attr("shapeType", "SPHERE").attr("param0", 2.0).attr("scale", 1.5).attr("attachPoint",
                                                                                                        "Body");
    document.add("BBClipBound").attr("param0", 1.0);
    document.add("breakObjType")
        .attr("type", 6)
        .attr("breakSE1", 11)
        .attr("breakSE2", 12)
        .attr("checkDist", 2.5)
        .attr("checkAngle", 30.0);
    document.add("receiveShadow").attr("enable", 2);
    document.add("obj_attr").attr("is_no_cull", 1);
    document.add("tbox_marker_param").attr("offset", "1e3, 2");
    ObjectWork* object = read(document);
    ASSERT_EQ(object->getClipBounds().count(), 1u) << "the second has no shape";
    EXPECT_TRUE(m_log.contains(1, "非対応の BBClipBound です。"));
    // param0 times scale: 2.0 * 1.5 = 3.0.
    EXPECT_EQ(object->getClipBounds()[0]->m_extents[0], 3.0f);
    EXPECT_EQ(object->getClipBounds()[0]->m_node, object->findTreeNode("Body"));
    EXPECT_EQ(object->m_breakType, 6);
    EXPECT_EQ(object->m_breakSound1, 11);
    EXPECT_EQ(object->m_breakSound2, 12);
    EXPECT_EQ(object->m_checkDistance, 2.5f);
    EXPECT_EQ(object->m_checkAngle, 30.0f);
    EXPECT_EQ(object->m_receiveShadow, 0) << "only 1 turns it on";
    EXPECT_NE(object->getFlags() & ObjectWork::kFlagNoCull, 0u);
    // A vector number ends at the 'e': "1e3" is 1, then 3, then 2.
    EXPECT_EQ(object->m_treasureMarkerOffset.getX(), 1.0f);
    EXPECT_EQ(object->m_treasureMarkerOffset.getY(), 3.0f);
    EXPECT_EQ(object->m_treasureMarkerOffset.getZ(), 2.0f);

    // The map-object elements mean nothing to other kinds.
    ObjectBase* other = makeObject();
    ASSERT_NE(other, nullptr);
    Document marker;
    marker.add("tbox_marker_param").attr("offset", "1E3,2,3");
    marker.add("receiveShadow").attr("enable", 0);
    // The receiveShadow in the same document is still applied, so the object's kind rules out the
    // marker element alone and not the rest of the file.
    other->readInfSettings(write(marker).c_str(), nullptr);
    EXPECT_EQ(other->m_treasureMarkerOffset.getX(), 0.0f);
    EXPECT_EQ(other->m_receiveShadow, 0);
    // A second file can be read into the same object: the x of 1 from the first is replaced, and
    // elements missing from the second are no hindrance.
    object->readInfSettings(write(marker).c_str(), nullptr);
    EXPECT_EQ(object->m_treasureMarkerOffset.getX(), 1000.0f) << "an upper-case E is part of the number";
}

TEST_F(ObjectSettingsTest, LightsBindUnderTheirNodeAndTakeTheFollowingAttributes) {
    Document document;
    document.add("attach_light").attr("color", {0.0, 1.0, 0.0}).attr("node", "Lamp").attr("range", 4.0).attr("flag", "0x12");
    document.add("attach_light").attr("node", "NoSuchNode").attr("color", {0.5, 0.5, 0.5});
    // The number is hexadecimal with or without a prefix: "0x12" gives 18 and "ff" gives 255.
    document.add("attach_light").attr("node", "Body").attr("flag", "ff");
    ObjectWork* object = read(document);
    // Three elements make two lights, because the one with the unknown node adds none.
    ASSERT_EQ(object->getAttachedLightCount(), 2u);
    const ObjectBase::AttachedLight* lamp = object->getAttachedLight(0);
    ASSERT_NE(lamp->m_handle, nullptr);
    // The light's target is a node of its own, named after the node in the file with two
    // underscores in front.
    EXPECT_STREQ(lamp->m_handle->m_target->getName().c_str(), "__Lamp");
    EXPECT_EQ(lamp->m_range, 4.0f);
    EXPECT_EQ(lamp->m_flags, 0x12);
    // The colour came before the node: the default stays; the failed
    // binding's colour went to the light made before it.
    EXPECT_EQ(lamp->m_colour.getX(), 0.5f);
    EXPECT_EQ(lamp->m_colour.getY(), 0.5f);
    EXPECT_EQ(object->getAttachedLight(1)->m_flags, 0xFF);
    // Body's element has no colour, so 1.0 is the default. It also shows that a new light does not
    // take over the 0.5 that went to the light before it.
    EXPECT_EQ(object->getAttachedLight(1)->m_colour.getX(), 1.0f);
}

TEST_F(ObjectSettingsTest, AliasRowsStartTheirClipAndFrameSoundsAreKept) {
    Document document;
    document.add("Animation").attr("animName", "idle").attr("start", 0).attr("end", 20).attr("offset", 15).attr(
        "loop", "1x");
    document.add("Animation").attr("animName", "walk").attr("loop", "01").attr("reverse", "1").attr("soundId", 7).attr(
        "timescale", 2.0);
    // No row has this name. The element is passed over, and the next PlayAnime still starts its
    // clip.
    document.add("PlayAnime").attr("animName", "nothing");
    document.add("PlayAnime").attr("animName", "idle");
    document.add("sound").attr("id", 3).attr("frame", 12).attr("clip", "idle");
    document.add("sound").attr("frame", 4);
    ObjectWork* object = read(document);
    ASSERT_EQ(object->getAliasCount(), 2u);
    const ObjectBase::AliasRow* idle = object->getAlias(0);
    // Ids count up from 10000 in file order, so idle gets 10000 and walk 10001. While an alias
    // plays, getClipIndex returns this same id.
    EXPECT_EQ(idle->m_id, 10000);
    EXPECT_EQ(idle->m_flags, ObjectBase::AliasRow::kFlagLoop);
    EXPECT_EQ(idle->m_end, 20.0f);
    // A row without a soundId reads 0, whereas a frame sound without an id reads -1 further down;
    // the two defaults must not be mixed up.
    EXPECT_EQ(idle->m_soundId, 0);
    const ObjectBase::AliasRow* walk = object->getAlias(1);
    EXPECT_EQ(walk->m_id, 10001);
    EXPECT_EQ(walk->m_flags, ObjectBase::AliasRow::kFlagReverse) << "only a first character '1' counts";
    // Frames that the row leaves out read -1, which keeps them apart from a real start at frame 0.
    EXPECT_EQ(walk->m_start, -1.0f);
    EXPECT_EQ(walk->m_offset, -1.0f);
    EXPECT_EQ(walk->m_soundId, 7);
    EXPECT_EQ(walk->m_timescale, 2.0f);
    EXPECT_EQ(object->getInitialAlias(), 10000);
    EXPECT_EQ(object->getClipIndex(0), 10000);
    // Frames turn into seconds at 30 a second: 15 / 30 = 0.5.
    EXPECT_NEAR(object->getCurrentTime(0, nullptr), 0.5f, 1e-4f) << "the row's offset of 15 frames";
    ASSERT_EQ(object->getFrameSoundEventCount(), 2u);
    EXPECT_EQ(object->getFrameSoundEvent(0)->m_soundId, 3);
    EXPECT_STREQ(object->getFrameSoundEvent(0)->m_clipName, "idle");
    EXPECT_EQ(object->getFrameSoundEvent(1)->m_soundId, -1);
    EXPECT_EQ(object->getFrameSoundEvent(1)->m_clipName, nullptr);

    // A random shift replaces the offset with a start in [0, shift) frames.
    Document shifted;
    shifted.add("Animation").attr("animName", "idle").attr("offset", 15);
    shifted.add("PlayAnime").attr("animName", "idle").attr("randomFrameShift", 6.0);
    ObjectWork* other = read(shifted);
    // Six frames are 6 / 30 = 0.2 seconds. Had the row's offset of 15 been used, the time would be
    // 0.5, so a value below 0.2 shows that it was replaced.
    EXPECT_LT(other->getCurrentTime(0, nullptr), 0.2f);
}

TEST_F(ObjectSettingsTest, DrawOrderAndGlassBiasReachTheNodesMesh) {
    Document document;
    // The value stands before the name and still counts, because this element is applied as a
    // whole when it ends, unlike the node_param attributes that need the name first.
    document.add("draw_order").attr("value", 5).attr("name", "Body");
    document.add("draw_order").attr("name", "NoSuchNode").attr("value", 9);
    // Naming the node is enough: no value is given, and the bit is set on the bounds of Lamp's
    // mesh while Body's stays clear.
    document.add("glass_bias").attr("name", "Lamp");
    ObjectWork* object = read(document);
    FDaeController* model = object->getModel();
    const Zizuz::PRendering::PMeshInstance* body = model->findMeshInstanceEntry(object->findTreeNode("Body"));
    const Zizuz::PRendering::PMeshInstance* lamp = model->findMeshInstanceEntry(object->findTreeNode("Lamp"));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(body->m_drawOrder, 5) << "applied at the element's end";
    EXPECT_NE(lamp->m_bounds->m_visibilityFlags & Zizuz::PRendering::PMeshInstanceBounds::kVisibilityGlassBias, 0u);
    EXPECT_EQ(body->m_bounds->m_visibilityFlags & Zizuz::PRendering::PMeshInstanceBounds::kVisibilityGlassBias, 0u);
}

// The attributes are a vector of pairs because their order is part of the case; a map would sort
// them and lose it.
struct NodeFlagCase {
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* node;
    std::uint32_t flags;
};

// Each attribute sees the name given so far.
TEST_F(ObjectSettingsTest, NodeParamFlagsFollowTheNameReadSoFar) {
    // Which attributes count depends on the node's name. On CAwater water sets 0x100, but the
    // second row gives it too early and ends at 0. On CKbox water, slip and cameraSlope set
    // nothing, while on CAfloor the result is 0x80 | 0x40 = 0xC0. Body takes blockFAttack and
    // disableHit, 0x4 | 0x1 = 0x5, and a value of "0" or "no" sets no bit.
    const NodeFlagCase cases[] = {
        {{{"name", "CAwater"}, {"water", "1"}}, "CAwater", 0x100},
        {{{"water", "1"}, {"name", "CAwater"}}, "CAwater", 0x0},
        {{{"name", "CKbox"}, {"water", "1"}, {"slip", "1"}, {"cameraSlope", "1"}}, "CKbox", 0x0},
        {{{"name", "CKbox"}, {"passPlayer", "1"}, {"passHorse", "2"}, {"passMonster", "1"}, {"monsterLostTarget", "1"}},
         "CKbox",
         0x238},
        {{{"name", "CAfloor"}, {"passPlayer", "1"}, {"slip", "1"}, {"cameraSlope", "1"}}, "CAfloor", 0xC0},
        {{{"name", "Body"}, {"blockFAttack", "1"}, {"disableHit", "1"}, {"water", "0"}}, "Body", 0x5},
        {{{"name", "Body"}, {"blockFAttack", "0"}, {"disableHit", "no"}}, "Body", 0x0},
    };
    for (const NodeFlagCase& c : cases) {
        Document document;
        InfTool::Element& element = document.add("node_param");
        for (const auto& [name, value] : c.attributes) {
            element.attr(name, value);
        }
        ObjectWork* object = read(document);
        const CollisionOwner* record = object->findNodeInfo(c.node);
        // Rows that end with no flags must have a record too: giving the name creates it, even
        // when no attribute follows.
        ASSERT_NE(record, nullptr) << c.node;
        EXPECT_EQ(record->m_flags, c.flags) << c.node << " " << c.attributes[0].first;
        EXPECT_EQ(record->m_character, object);
    }
}

// The offset comes from data: a value past an integer's range, an infinity or
// not a number gives the range's end or 0, never an undefined cast.
TEST_F(ObjectSettingsTest, AMinimapIconOffsetPastTheRangeStopsAtItsEnd) {
    // The value is multiplied by 1000 before it is stored. -3e9 becomes -3e12, far below the
    // range, and stops at INT32_MIN. -0.0015 becomes -1.5 and is cut towards zero to -1, not
    // rounded down to -2. A lower-case exponent is understood here, unlike in the vector numbers
    // of tbox_marker_param.
    const struct {
        const char* value;
        std::int32_t offset;
    } cases[] = {
        {"inf", INT32_MAX},
        {"-inf", INT32_MIN},
        {"1e30", INT32_MAX},
        {"-3e9", INT32_MIN},
        {"nan", 0},
        {"-0.0015", -1},
    };
    for (const auto& c : cases) {
        // Adds the value to any failure message from this round, since all rounds share the same
        // checks.
        SCOPED_TRACE(c.value);
        Document document;
        document.add("node_param").attr("name", "CAfloor").attr("minimapIconOffset", c.value);
        ObjectWork* object = read(document);
        const CollisionOwner* floor = object->findNodeInfo("CAfloor");
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->m_minimapIconOffset, c.offset);
    }
}

TEST_F(ObjectSettingsTest, NodeParamValuesOfGroundNodes) {
    Document document;
    document.add("node_param")
        .attr("minimapIconOffset", 9.0)
        .attr("name", "CAwater")
        .attr("param0", 3)
        .attr("northDir", "90")
        .attr("rideHorseNG", 2)
        .attr("mapcamera", "cam A")
        .attr("offsetY", 0.5);
    document.add("node_param").attr("name", "CAfloor").attr("minimapIconOffset", 1.2345);
    document.add("node_param").attr("name", "Body").attr("param1", 7).attr("northDir", 90).attr("mapcamera", "cam B");
    ObjectWork* object = read(document);
    const CollisionOwner* water = object->findNodeInfo("CAwater");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->m_param0, 3);
    // northDir is stored in the second parameter, the one that param1 also writes. On a ground
    // node the two therefore share one place.
    EXPECT_EQ(water->m_param1, 90);
    EXPECT_EQ(water->m_rideRestriction, 2);
    EXPECT_STREQ(water->getMapCamera(), "cam A");
    EXPECT_EQ(water->m_minimapIconOffset, 0) << "given before the name";
    EXPECT_EQ(water->m_heightOffset, 0.5f);
    EXPECT_EQ(findCollisionOwner(*bodyOn(object, "CAwater")), water) << "the record hangs on the node's body";
    EXPECT_EQ(object->findNodeInfo("CAfloor")->m_minimapIconOffset, 1234) << "times 1000, truncated";
    const CollisionOwner* body = object->findNodeInfo("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_param1, 7) << "northDir is for ground nodes only";
    // Body was given "cam B", but like northDir this attribute is dropped outside ground nodes,
    // and the getter returns null. Code that reads the camera name has to expect that.
    EXPECT_EQ(body->getMapCamera(), nullptr);
}

TEST_F(ObjectSettingsTest, NodeParamCollisionGroupsBoxesAndLocators) {
    Document document;
    document.add("node_param").attr("name", "CAwater").attr("collisionGroup", "DISABLE");
    document.add("node_param").attr("name", "CSbox").attr("collisionGroup", "WALL");
    document.add("node_param").attr("name", "CBbox").attr("collisionGroup", "NOWHERE");
    document.add("node_param").attr("name", "Body").attr("shapeType", "BOX").attr("rigidType", "STATIC").attr(
        "collisionGroup", "GROUND");
    // After the box, which sets every body's type.
    document.add("node_param").attr("name", "CAfloor").attr("rigidType", "KINEMATIC").attr("attachPoint", "CAfloorMark");
    document.add("node_param").attr("name", "Lamp").attr("shapeType", "SPHERE");
    // This node is hidden because of its name; the element has no other attribute. Lamp is named
    // in the same way and stays visible.
    document.add("node_param").attr("name", "minimap_icon");
    ObjectWork* object = read(document);
    EXPECT_FALSE(bodyOn(object, "CAwater")->isEnabled()) << "DISABLE takes the body out of the world";
    EXPECT_EQ(bodyOn(object, "CSbox")->m_collisionGroup, 9);
    EXPECT_TRUE(m_log.contains(1, "対応していない collisionGroup です"));
    // The expected group is taken from a second object made with the same arguments that read no
    // file, so the test does not depend on which group the model gives CBbox.
    EXPECT_EQ(bodyOn(object, "CBbox")->m_collisionGroup, bodyOn(makeObject(2, kBodies), "CBbox")->m_collisionGroup)
        << "an unknown name keeps the group";
    EXPECT_EQ(bodyOn(object, "CAfloor")->m_rigidBodyType, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC);
    Zizuz::PScene::PNode* mark = object->findTreeNode("CAfloorMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getParent(), object->findTreeNode("CAfloor"));
    ASSERT_NE(object->findNodeInfo("CAfloorMark"), nullptr) << "the record describes the locator";
    PPhysicsRigidBody* box = bodyOn(object, "Body");
    ASSERT_NE(box, nullptr) << "BOX fits a body to the node";
    EXPECT_EQ(box->m_collisionGroup, 11);
    EXPECT_EQ(bodyOn(object, "Lamp"), nullptr) << "other shapes make none";
    EXPECT_FALSE(object->getModel()->isNodeShown(object->findTreeNode("minimap_icon"), false));
    EXPECT_TRUE(object->getModel()->isNodeShown(object->findTreeNode("Lamp"), false));

    // Without collision on the box is refused.
    Document boxOnly;
    boxOnly.add("node_param").attr("name", "Body").attr("shapeType", "BOX");
    // kFlagActive alone replaces the default flags of read(), which include kFlagCollision.
    EXPECT_EQ(bodyOn(read(boxOnly, ObjectWork::kFlagActive), "Body"), nullptr);
}

TEST_F(ObjectSettingsTest, BillboardsTakeTheirPitchLimitInRadians) {
    Document document;
    document.add("node_param").attr("name", "Lamp").attr("billboard", "").attr("billboardPitchLimit", 30.0);
    // The attribute counts by being there: "yes" makes a billboard although it is not a 1.
    document.add("node_param").attr("name", "Body").attr("billboard", "yes");
    document.add("node_param").attr("billboard", "1").attr("name", "Body_night");
    ObjectWork* object = read(document);
    FDaeController* model = object->getModel();
    ASSERT_EQ(model->m_billboards.count(), 2u) << "a billboard before the name has no node";
    const CollisionOwner* lamp = object->findNodeInfo("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->m_flags, CollisionOwner::kFlagBillboard);
    // 30 degrees is pi / 6, and both the record and the model's billboard hold it in radians.
    EXPECT_NEAR(lamp->m_billboardPitchLimit, kPi / 6.0f, 1e-6f);
    EXPECT_NEAR(model->m_billboards[0]->m_pitchLimit, kPi / 6.0f, 1e-6f);
    // Without a limit the record reads -1 degrees, not the billboard's -1.
    EXPECT_NEAR(object->findNodeInfo("Body")->m_billboardPitchLimit, -kPi / 180.0f, 1e-7f);
    EXPECT_NEAR(model->m_billboards[1]->m_pitchLimit, -kPi / 180.0f, 1e-7f);
    // A billboard given before the name still marks the record, unlike water, which is lost in
    // that order. The model made no billboard for this node, so the flag alone does not prove that
    // there is one.
    EXPECT_EQ(object->findNodeInfo("Body_night")->m_flags, CollisionOwner::kFlagBillboard);
}

TEST_F(ObjectSettingsTest, JointsFromNodeParams) {
    Document document;
    document.add("node_param")
        .attr("name", "Elbow")
        .attr("springJointGravity", 5.0)
        .attr("springJoint", "")
        .attr("springJointWind", 2.0)
        .attr("springJointWindFreq", 0.001)
        .attr("springJointAngleLimit", 90.0)
        .attr("springJointCalcType", 2)
        .attr("springJointDamper", 0.5)
        .attr("springJointConstraint", "Elbow");
    document.add("node_param")
        .attr("name", "Shoulder")
        .attr("controlUniqueJoint", "")
        .attr("uniqueJointOffsetRot", "0,0 90");
    document.add("node_param")
        .attr("name", "Shoulder")
        .attr("controlJointAnime", "")
        .attr("controlHair", "")
        .attr("pitch_upRate", 0.5)
        .attr("offsetY_leftRate", 0.25)
        .attr("controlJoint", "");
    ObjectWork* object = read(document);
    FDaeController* model = object->getModel();
    FDaeSpringJoint* spring = model->findSpringJoint("Elbow");
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->m_gravity, 0.0f) << "set before springJoint: ignored";
    EXPECT_EQ(spring->m_wind, 2.0f);
    // The file says 0.001 but the joint holds 0.01, so this value is not stored as written.
    EXPECT_EQ(spring->m_windFrequency, 0.01f);
    // Given in degrees and kept in radians: 90 becomes pi / 2.
    EXPECT_NEAR(spring->m_angleLimit, kPi / 2.0f, 1e-6f);
    EXPECT_EQ(spring->m_calcType, 2);
    EXPECT_EQ(spring->m_damper, 0.5f);
    // The constraint names Elbow, the joint's own node, so the partner found is the joint itself.
    EXPECT_EQ(spring->m_partner, spring);
    ASSERT_EQ(model->m_uniqueJoints.count(), 1u);
    // "0,0 90" splits at the blank only: 0 (from "0,0") and 90 about y.
    const Zizuz::Math::Matrix4& offset = model->m_uniqueJoints[0]->m_offset;
    // A turn of 90 degrees about y carries the x axis to (0, 0, -1), so the first column has z =
    // -1. Had the comma split the text too, the angles would be 0, 0 and 90, a turn about z, and
    // this value would be 0.
    EXPECT_NEAR(offset.getCol(0).getZ(), -1.0f, 1e-5f);
    ASSERT_EQ(model->m_controlJoints.count(), 1u) << "controlJoint on a controlled joint adds none";
    EXPECT_NE(model->findTransformBlend("Shoulder"), nullptr) << "following its animation";
    ASSERT_EQ(object->getHairControlCount(), 1u);
    EXPECT_EQ(object->getHairControl(0)->m_pitchUpRate, 0.5f);
    EXPECT_EQ(object->getHairControl(0)->m_heightLeftRate, 0.25f);
    // A rate that the file leaves out keeps its default of 1, whichever other rates are given.
    EXPECT_EQ(object->getHairControl(0)->m_pitchDownRate, 1.0f);
}

TEST_F(ObjectSettingsTest, IkChainsAndTheirJoints) {
    Document document;
    document.add("ik_param").attr("goalName", "Elbow").attr("jointName", "Elbow").attr("blend", 0.25);
    // This element creates the chain from Shoulder to Elbow, with a link for each joint. The
    // ik_param elements after it look up the chain by goalName and the link by jointName.
    document.add("ik_joint").attr("goalName", "Elbow").attr("rootName", "Shoulder");
    document.add("ik_param").attr("goalName", "Elbow").attr("jointName", "Elbow").attr("blend", 0.5);
    document.add("ik_param")
        .attr("goalName", "Elbow")
        .attr("jointName", "Shoulder")
        .attr("forceAngle", {90.0, 0.0, 0.0})
        .attr("angleLimitMin", {-10.0, -20.0, -30.0});
    document.add("ik_param").attr("goalName", "Elbow").attr("jointName", "NoSuchJoint");
    ObjectWork* object = read(document);
    FDaeIkJoint* ik = object->findIk("Elbow");
    ASSERT_NE(ik, nullptr);
    const FDaeIkJoint::Link* elbow = ik->findLink("Elbow");
    const FDaeIkJoint::Link* shoulder = ik->findLink("Shoulder");
    ASSERT_NE(elbow, nullptr);
    ASSERT_NE(shoulder, nullptr);
    EXPECT_EQ(elbow->m_linkBlend, 0.5f) << "a param before its chain exists sets nothing";
    EXPECT_TRUE(elbow->m_signMatch) << "without forceAngle the switch stays on";
    // Elbow has no forceAngle in the file, so pi / 4, or 45 degrees, is the link's default.
    EXPECT_NEAR(elbow->m_forceAngle.getX(), kPi / 4.0f, 1e-6f);
    // Giving a forceAngle also turns this switch off; the 90 degrees from the file are kept as pi
    // / 2.
    EXPECT_FALSE(shoulder->m_signMatch);
    EXPECT_NEAR(shoulder->m_forceAngle.getX(), kPi / 2.0f, 1e-6f);
    // The third component is -30 degrees, which is -pi / 6.
    EXPECT_NEAR(shoulder->m_limitMin.getZ(), -kPi / 6.0f, 1e-6f);
    // Only the lower limit was given, so the upper one keeps its default of a full turn, 2 * pi.
    EXPECT_NEAR(shoulder->m_limitMax.getX(), 2.0f * kPi, 1e-5f);
    // An unknown joint costs a warning and nothing else: the links set by the other elements keep
    // their values.
    EXPECT_TRUE(m_log.contains(1, "Warning!: FDaeIkJoint::setLimitAngle(): joint \"NoSuchJoint\" is not found."));
}

TEST_F(ObjectSettingsTest, MaterialAnimationSetsGoToTheModel) {
    Document document;
    document.add("material_anim_set").attr("name", "flow").attr("applyani", "idle");
    ObjectWork* object = read(document);
    ASSERT_EQ(object->getModel()->m_uvAnimations.count(), 1u);
    EXPECT_STREQ(object->getModel()->m_uvAnimations[0]->m_name.c_str(), "flow");
}

TEST_F(ObjectSettingsTest, AnExtraReaderSeesEveryElementAfterTheBuiltInOne) {
    // Static, so that the lambda can use it without a capture. A lambda without captures can be
    // passed where a plain function pointer is expected.
    static std::vector<std::string> seen;
    static std::uint32_t aliasesWhenSeen = 0;
    // A static keeps its contents if the test is repeated in the same process, so the list has to
    // be emptied first.
    seen.clear();
    Document document;
    document.add("Animation").attr("animName", "idle");
    document.add("chr_param").attr("speed", 2);
    ObjectWork* object = makeObject<ObjectWork>();
    ASSERT_TRUE(object->readInfSettings(write(document).c_str(), [](ObjectBase& o, const char* element, const char**) {
        seen.emplace_back(element);
        aliasesWhenSeen = o.getAliasCount();
    }));
    // The root element that the writer puts around the document is reported as well, so an extra
    // reader has to ignore names it does not know.
    EXPECT_EQ(seen, (std::vector<std::string>{"Settings", "Animation", "chr_param"}));
    EXPECT_EQ(aliasesWhenSeen, 1u);
}

// Hand-written bytes: other cases, single quotes, a comment, line breaks
// inside a tag and CR LF line ends.
TEST_F(ObjectSettingsTest, AHandWrittenLampPost) {
    // Binary mode, here and for the copy below, keeps the CR LF line ends as they are stored; text
    // mode would change them on some platforms.
    std::ifstream in(KORVANE_SOURCE_DIR "/tests/data/inf/lamp_post.inf", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string path = m_files.name() + "/lamp_post.inf";
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before the object opens it.
    std::ofstream(path, std::ios::binary) << bytes.str();
    ObjectWork* object = makeObject<ObjectWork>();
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->readInfSettings(path.c_str(), nullptr));
    ASSERT_EQ(object->getAliasCount(), 2u);
    EXPECT_STREQ(object->getAlias(0)->m_name, "sway");
    EXPECT_EQ(object->getAlias(0)->m_soundId, 21);
    EXPECT_STREQ(object->getAlias(1)->m_name, "flicker");
    EXPECT_EQ(object->getAlias(1)->m_offset, 35.0f);
    EXPECT_EQ(object->getAlias(1)->m_flags, ObjectBase::AliasRow::kFlagReverse);
    EXPECT_EQ(object->getAlias(1)->m_timescale, 0.5f);
    // 10000 is the id of the first row, so sway is the alias that is playing.
    EXPECT_EQ(object->getClipIndex(0), 10000);
    const CollisionOwner* lamp = object->findNodeInfo("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_NEAR(lamp->m_billboardPitchLimit, kPi / 4.0f, 1e-6f);
    ASSERT_EQ(object->getModel()->m_billboards.count(), 1u);
    ASSERT_EQ(object->getFrameSoundEventCount(), 3u);
    EXPECT_EQ(object->getFrameSoundEvent(1)->m_frame, 40);
    EXPECT_EQ(object->getFrameSoundEvent(2)->m_soundId, -1);
    EXPECT_STREQ(object->getFrameSoundEvent(2)->m_clipName, "flicker");

    // The row's sound played when PlayAnime started it; the events fire on
    // their frames while the alias plays.
    ASSERT_EQ(m_world.m_sounds.size(), 1u);
    EXPECT_EQ(m_world.m_sounds[0].id, 21);
    // Frame 10 adds exactly one sound, id 22. The second event waits for frame 40, and the third
    // belongs to flicker, which is not playing.
    object->updateAnimationEvents(10);
    ASSERT_EQ(m_world.m_sounds.size(), 2u);
    EXPECT_EQ(m_world.m_sounds[1].id, 22);
}

// A cut or malformed file stops at the reader's line keeping what was read;
// overlong texts are cut at their bounds.
TEST_F(ObjectSettingsTest, DamagedFilesKeepWhatWasReadBeforeTheFault) {
    Document document;
    document.add("Animation").attr("animName", "idle");
    document.add("receiveShadow").attr("enable", 0);
    document.add("node_param").attr("name", "CAwater").attr("water", 1);
    const std::string whole = InfTool::writeDocument(document);
    InfTool::Damage cut;
    // Ten characters past the start of the tag leaves "<receiveSh", a tag that never closes. The
    // Animation element before it is complete and is kept, while receiveShadow stays at its
    // default of 1.
    cut.cutAt = static_cast<std::int64_t>(whole.find("<receiveShadow") + 10);
    ObjectWork* object = read(document, 0x3, cut);
    EXPECT_EQ(object->getAliasCount(), 1u);
    EXPECT_EQ(object->m_receiveShadow, 1);
    EXPECT_TRUE(m_log.contains(6, "XML_ParseBuffer() failed"));

    InfTool::Damage bytes;
    bytes.badUtf8 = true;
    // The cut file has already logged the same message; without clearing, the check below would
    // pass on that old line.
    m_log.clear();
    object = read(document, 0x3, bytes);
    EXPECT_EQ(object->getAliasCount(), 0u) << "the first text holds the bad byte";
    EXPECT_EQ(object->getNodeInfoCount(), 0u);
    EXPECT_TRUE(m_log.contains(6, "XML_ParseBuffer() failed"));

    Document names;
    names.add("Animation").attr("animName", "idle");
    // The name holds printf conversions, so code that formats or logs it must pass it as an
    // argument and not as the format itself.
    names.add("node_param").attr("name", "CA%s%s%n").attr("water", 1);
    names.add("sound").attr("clip", "idle");
    InfTool::Damage overlong;
    overlong.overlongTexts = 300;
    object = read(names, 0x3, overlong);
    ASSERT_EQ(object->getAliasCount(), 1u);
    // "idle" is 4 characters and the 27 that follow make 31, or 32 with the terminating null. The
    // rest of the long text is dropped, and the row itself is kept.
    EXPECT_EQ(std::string(object->getAlias(0)->m_name), "idle" + std::string(27, 'x'));
    // The clip name of a frame sound is held to the same 31 characters as the row's name.
    EXPECT_EQ(std::string(object->getFrameSoundEvent(0)->m_clipName).size(), 31u);
    EXPECT_EQ(object->getNodeInfoCount(), 0u) << "no node has the cut name";
}

}  // namespace
