// attach_chr, chr_mesh_node and chr_node_override on real characters of the
// model kit: the attach transform by a point it moves, re-parenting in one
// command, the attach lines, the IK fades, meshes remembered through a
// visibility reset, exact special targets, added nodes and node overrides.
#include <string>

#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "game/field/equip_object.h"
#include "game/missions/field_windows.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Runs attach, mesh and node commands as script text against three kit characters and reads the
// outcome from the live objects, the log sink or the script's integer result. Each call to run
// rewrites and reloads the map's scene script and expects the thread to have ended by the time it
// returns, so checks can follow directly without stepping frames. Effects pile up from one run to
// the next within a test, which makes the order of the commands part of what is tested. Worn
// models are put on directly by wear, because the field's own attachment needs a loaded asset.
class FieldChrEquipment : public FieldTest::FieldChrCommands {
protected:
    // The base class calls this while it builds the kit in SetUp, before any character exists. It
    // extends the base options instead of starting afresh, so the object nodes stay switched on
    // beside the leg.
    ZizuzTools::ModelKitOptions kitOptions() const override {
        ZizuzTools::ModelKitOptions options = FieldChrCommands::kitOptions();
        options.m_leg = true;
        return options;
    }
    void SetUp() override {
        // Has to come first: it builds the kit, installs the character world and enters the map,
        // all of which make relies on.
        FieldChrCommands::SetUp();
        // The script lines in the tests name these three by id: 5 is m_a, 6 is m_b and 7 is m_c.
        // With m_a at the origin, world positions on it can be read as plain offsets.
        m_a = make(5, Vector3(0, 0, 0));
        m_b = make(6, Vector3(4, 0, 0));
        m_c = make(7, Vector3(-4, 0, 0));
    }
    CharWork* make(std::uint16_t id, const Vector3& at) {
        // Both names return in the expected log lines: CH_KIT in those of addAttach, kit in those
        // of attach_equip.
        CharWork* c = m_field->createChara("CH_KIT", "kit", id, at, Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f, 1.6f, 0,
                                           1, 3, 8, true, 0, false);
        // An EXPECT, since the ASSERT macros return without a value and so can't be used in a
        // function that returns one.
        EXPECT_NE(c, nullptr);
        return c;
    }
    // A kit model worn at the node of the character, as the field's
    // attachment makes one from a loaded asset.
    EquipObject* wear(CharWork& c, const char* node, const char* asset = "W_LAMP", std::uint16_t itemId = 0) {
        auto* object = new EquipObject();
        EXPECT_TRUE(object->createModel(&m_source, "kit", nullptr, 0));
        ObjectText::copyBounded(object->m_attachPointName, EquipObject::kPointNameLength, node);
        ObjectText::copyBounded(object->m_assetName, EquipObject::kAssetNameLength, asset);
        object->m_itemId = itemId;
        // Ties the root of the worn model to the character's node. It needs the model made above,
        // as the root node comes from there.
        object->m_attachPoint = c.getModel()->addNodeHandle(node, object->getModel()->getRootNode());
        EXPECT_NE(object->m_attachPoint, nullptr) << node;
        // From here on the character holds the object; the tests drop it through releaseEquipment,
        // a detach or the event's end and never delete it themselves.
        EXPECT_TRUE(c.addEquipment(object));
        return object;
    }
    // Asks the model for the node's present state, so it shows the combined result of commands and
    // resets. The tests pass only nodes the kit has, Lamp and Body.
    static bool meshShown(const ObjectBase& object, const char* node) {
        return object.getModel()->isNodeShown(object.findNode(node), false);
    }
    CharWork* m_a = nullptr;
    CharWork* m_b = nullptr;
    CharWork* m_c = nullptr;
};

// Scale 2, the third angle 90 degrees about X, then (1, 2, 3): the child's
// point (0, 1, 0) goes to (0, 2, 0), (0, 0, 2) and (1, 2, 5) from the node.
// Had the third angle turned about Z the point would lie at (-1, 2, 3).
TEST_F(FieldChrEquipment, TheAttachTransformScalesTurnsThenMoves) {
    // Command 0 names the child first, then the parent, the child's node and the parent's node.
    // Command 3 names the child and the parent's id is absent: what follows is the move, the three
    // angles in degrees and the scale.
    run("  attach_chr 0 7 5 \"\" \"Lamp\" 0\n  attach_chr 3 7 1.0 2.0 3.0 0.0 0.0 90.0 2.0 2.0 2.0");
    ASSERT_EQ(m_c->getParent(), m_a);
    ASSERT_NE(m_c->getAttachBinding(), nullptr);
    // No frame runs here, so the parent's matrices are brought up to date by hand, with a step of
    // 0 so that no animation time passes.
    m_a->updateModelMatrix(1);
    m_a->updateModel(0.0f);
    // The fourth component is 1 so that the matrix's translation counts; with 0 the point would be
    // only scaled and turned.
    const Vector4 moved = m_c->getAttachBinding()->getWorldMatrix() * Vector4(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(moved.getX(), 1.0f, 1e-4f);
    EXPECT_NEAR(moved.getY(), 6.0f + 2.0f, 1e-4f) << "the kit's Lamp stands 6 up";
    EXPECT_NEAR(moved.getZ(), 5.0f, 1e-4f);
}

TEST_F(FieldChrEquipment, AttachmentMovesBetweenParentsAndAnswersWhoHoldsWhom) {
    run("  attach_chr 0 7 5 \"\" \"Lamp\" 0\n  attach_chr 0 7 6 \"\" \"Body\" 0");
    EXPECT_EQ(m_c->getParent(), m_b) << "one command takes it from the old parent";
    EXPECT_EQ(m_a->findAttachment(m_c), nullptr);
    EXPECT_NE(m_b->findAttachment(m_c), nullptr);
    struct Case {
        const char* query;
        int result;
    };
    // Here the holder comes first and the held one second, the reverse of command 0. 7 hangs on 6,
    // so "6 7" gives 1 and "7 6" gives 0; the fixture makes no character 99.
    for (const Case& c : {Case{"attach_chr 2 6 7", 1}, Case{"attach_chr 2 7 6", 0}, Case{"attach_chr 2 6 99", 0}}) {
        // Neither answer is -1, so a command that stored nothing can't pass for a 0.
        m_script.m_intResult = -1;
        run(std::string("  ") + c.query);
        EXPECT_EQ(m_script.m_intResult, c.result) << c.query;
    }
    run("  attach_chr 1 7 6");
    EXPECT_EQ(m_c->getParent(), nullptr);
    EXPECT_EQ(m_b->getAttachmentCount(), 0u);
}

TEST_F(FieldChrEquipment, AMissingNodeOnEitherSideIsLoggedAndAttachesNothing) {
    run("  attach_chr 0 7 5 \"NoSuchChild\" \"Lamp\" 0");
    // Both characters are CH_KIT, so only the words child or parent and the node name tell the two
    // messages apart. The parent's text has two spaces before "is", and the match needs them.
    EXPECT_TRUE(m_sink.contains(1, "addAttach child()::\"CH_KIT\" of \"NoSuchChild\" is not found.\n"));
    run("  attach_chr 0 7 5 \"\" \"NoSuchParent\" 0");
    EXPECT_TRUE(m_sink.contains(1, "addAttach parent()::\"CH_KIT\" of \"NoSuchParent\"  is not found.\n"));
    EXPECT_EQ(m_c->getParent(), nullptr);
    EXPECT_EQ(m_a->getAttachmentCount(), 0u);
}

TEST_F(FieldChrEquipment, MapObjectsHangOnCharactersAndCharactersOnMapObjects) {
    ObjectWork* cart = addMapObject("cart01");
    ObjectWork* lamp = addMapObject("lamp01");
    ASSERT_TRUE(cart != nullptr && lamp != nullptr);
    // Commands 10 and 12 both give the character's id before the object's name, whichever of the
    // two is the parent. To detach, 11 takes the character's id and 13 the object's name.
    run("  attach_chr 10 7 \"CART01\" \"\" \"Body\" 0");
    EXPECT_EQ(m_c->getParent(), cart) << "the object's name in any case";
    run("  attach_chr 11 7");
    EXPECT_EQ(m_c->getParent(), nullptr);
    run("  attach_chr 12 5 \"lamp01\" \"Lamp\" \"\" 0");
    EXPECT_EQ(lamp->getParent(), m_a);
    run("  attach_chr 13 \"lamp01\"");
    EXPECT_EQ(lamp->getParent(), nullptr);
    EXPECT_EQ(m_a->getAttachmentCount(), 0u);
}

// At 60 frames a second a fade over 0.5 s moves 1/30 a frame.
TEST_F(FieldChrEquipment, IkJointsFadeInAndOutOverTheSeconds) {
    FDaeIkJoint* joint = m_a->createIk("Foot", "Hip");
    ASSERT_NE(joint, nullptr);
    // Starts the joint switched off at once and with no hold time, so the values below come from
    // the commands alone.
    joint->setEnabled(false, 0.0f);
    joint->m_holdTime = 0.0f;
    // Nothing updates the character between the command and the checks, so the blend is still at 0
    // while its target is already 1. A jump would show 1 in both.
    run("  attach_chr 254 5 \"Foot\" 0.5");
    EXPECT_FLOAT_EQ(joint->m_blend.target, 1.0f);
    EXPECT_FLOAT_EQ(joint->m_blend.duration, 0.5f) << "a fade, not a jump";
    EXPECT_FLOAT_EQ(joint->m_blend.current, 0.0f);
    run("  attach_chr 255 5 \"Foot\" 0.0");
    EXPECT_FLOAT_EQ(joint->m_blend.target, 0.0f);
    EXPECT_FLOAT_EQ(joint->m_blend.current, 0.0f) << "0 seconds: at once";
    // Relies on the target of 0 left by the command before: had "foot" matched the joint, the
    // target would now be 1.
    run("  attach_chr 254 5 \"foot\" 0.0");
    EXPECT_FLOAT_EQ(joint->m_blend.target, 0.0f) << "the node name is exact";
}

TEST_F(FieldChrEquipment, HiddenMeshesOutlastAVisibilityReset) {
    run("  chr_mesh_node 0 5 \"\" \"Lamp\" 0");
    EXPECT_FALSE(meshShown(*m_a, "Lamp"));
    // Hiding alone would pass the first check; the reset is what shows that the choice was stored
    // on the character.
    m_a->resetMeshVisibility(0, 1);
    EXPECT_FALSE(meshShown(*m_a, "Lamp")) << "remembered";
    // Showing the mesh has to undo the stored choice too, or the reset that follows would hide it
    // again.
    run("  chr_mesh_node 0 5 \"\" \"Lamp\" 1");
    m_a->resetMeshVisibility(0, 1);
    EXPECT_TRUE(meshShown(*m_a, "Lamp"));
}

TEST_F(FieldChrEquipment, TheSpecialTargetsMatchExactly) {
    ObjectWork* lamp = addMapObject("lamp01");
    ObjectWork* upper = addMapObject("__MAP__");
    ASSERT_TRUE(lamp != nullptr && upper != nullptr);
    run("  chr_mesh_node 0 0xFFFF \"__MAP__\" \"Lamp\" 0");
    EXPECT_TRUE(meshShown(*lamp, "Body")) << "capitals name an object";
    EXPECT_FALSE(meshShown(*upper, "Lamp"));
    EXPECT_TRUE(meshShown(*upper, "Body"));
    // In small letters the name stands for the map's objects together, and the empty node name
    // reaches their Body meshes as well.
    run("  chr_mesh_node 0 0xFFFF \"__map__\" \"\" 0");
    EXPECT_FALSE(meshShown(*lamp, "Body"));
    EXPECT_FALSE(meshShown(*upper, "Body"));
    // On the minimap, 0 hides the node, 1 sets flag bits and 2 clears them: 6 is binary 110, and
    // taking out 2 (010) leaves 100, the 4 expected below.
    run("  chr_mesh_node 0 0xFFFF \"__mmp__\" \"arrow\" 0\n  chr_mesh_node 1 0xFFFF \"__mmp__\" \"arrow\" 6\n"
        "  chr_mesh_node 2 0xFFFF \"__mmp__\" \"arrow\" 2");
    const FieldMinimapSettings::NodeSetting* arrow = m_field->getHeapMembers().minimap->getNodeSetting("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->hidden);
    EXPECT_EQ(arrow->flags, 4);
}

// "face" names the face double when there is one, and then the character
// keeps its mesh; without a double the character itself shows or hides it.
TEST_F(FieldChrEquipment, TheFaceTargetIsTheFaceDoubleAlone) {
    // Uses m_b, which gets no face double in this test, so the command falls back to the
    // character.
    run("  chr_mesh_node 0 6 \"face\" \"Lamp\" 0");
    EXPECT_FALSE(meshShown(*m_b, "Lamp")) << "no double: the character";
    CharWork* face = m_field->createFaceModel(*m_a);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(m_a->getPartnerObject(), face);
    run("  chr_mesh_node 0 5 \"face\" \"Lamp\" 0");
    EXPECT_FALSE(meshShown(*face, "Lamp"));
    EXPECT_TRUE(meshShown(*m_a, "Lamp"));
    // Leaves the mesh hidden on both, so that the next command, which shows it on the double only,
    // tells the two apart.
    run("  chr_mesh_node 0 5 \"\" \"Lamp\" 0");
    EXPECT_FALSE(meshShown(*m_a, "Lamp")) << "any other target is the character";
    EXPECT_FALSE(meshShown(*face, "Lamp"));
    run("  chr_mesh_node 0 5 \"face\" \"Lamp\" 1");
    EXPECT_TRUE(meshShown(*face, "Lamp"));
    EXPECT_FALSE(meshShown(*m_a, "Lamp"));
}

TEST_F(FieldChrEquipment, AddedNodesNeedLongNamesAndGoWithTheirChildren) {
    run("  chr_mesh_node 4 5 \"\" \"abcd\" \"Lamp\"");
    EXPECT_EQ(m_a->findNode("abcd"), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "addNode:: node name abcd is too short\n"));
    // The point has to be added before its child. An unknown parent puts a node under the root, as
    // extra_root shows below, and then removing extra_point would not take extra_child along.
    run("  chr_mesh_node 4 5 \"\" \"extra_point\" \"Lamp\"\n  chr_mesh_node 4 5 \"\" \"extra_child\" \"extra_point\"");
    ASSERT_NE(m_a->findNode("extra_child"), nullptr);
    EXPECT_EQ(m_a->findNode("extra_point")->m_parent, m_a->findNode("Lamp"));
    run("  chr_mesh_node 4 5 \"\" \"extra_root\" \"NoSuchNode\"");
    EXPECT_EQ(m_a->findNode("extra_root")->m_parent, m_a->getModel()->getRootNode()) << "the root without the parent";
    m_a->setDeferPackageLoads(1);
    run("  chr_mesh_node 4 5 \"\" \"extra_later\" \"\"");
    EXPECT_EQ(m_a->findNode("extra_later"), nullptr) << "refused while loads are queued";
    m_a->setDeferPackageLoads(0);
    run("  chr_mesh_node 5 5 \"\" \"extra_point\"");
    EXPECT_EQ(m_a->findNode("extra_point"), nullptr);
    EXPECT_EQ(m_a->findNode("extra_child"), nullptr);
}

TEST_F(FieldChrEquipment, NodeOverridesCollapseRestoreAndGo) {
    FDaeController* model = m_a->getModel();
    run("  chr_node_override 5 101 \"Elbow\"");
    EXPECT_EQ(model->findControlJoint("Elbow"), nullptr) << "101 needs an override";
    run("  chr_node_override 5 100 \"Elbow\"");
    // The pointer is used across the next commands because 101 and 0 keep the same override; after
    // command 1 removes it, it must not be read again.
    FDaeControlJoint* control = model->findControlJoint("Elbow");
    ASSERT_NE(control, nullptr);
    // Collapsed means the scale part is 0 while the last diagonal element stays 1, so the matrix
    // still works on points.
    EXPECT_FLOAT_EQ(control->m_control.getElem(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(control->m_control.getElem(3, 3), 1.0f);
    EXPECT_EQ(model->findTransformBlend("Elbow"), nullptr) << "100 makes no blend";
    run("  chr_node_override 5 101 \"Elbow\"");
    EXPECT_FLOAT_EQ(control->m_control.getElem(0, 0), 1.0f);
    run("  chr_node_override 5 0 \"Elbow\"");
    EXPECT_EQ(model->findControlJoint("Elbow"), control) << "one override a node";
    run("  chr_node_override 5 1 \"Elbow\"\n  chr_node_override 5 0 \"Shoulder\"");
    EXPECT_EQ(model->findControlJoint("Elbow"), nullptr);
    EXPECT_NE(model->findTransformBlend("Shoulder"), nullptr) << "0 makes the override with its blend";

    // The named entries are the hair controls on the overridden joints.
    ASSERT_NE(m_a->controlHair("Shoulder", ""), nullptr);
    // The hair commands find the joint in any case, as the small letters show, unlike the IK
    // commands.
    run("  chr_node_override 5 110 \"shoulder\"");
    EXPECT_EQ(m_a->getHairControl(0)->m_enabled, 0);
    run("  chr_node_override 5 111 \"Shoulder\"");
    EXPECT_EQ(m_a->getHairControl(0)->m_enabled, 1);
}

// The models worn at the named node (in any case) play the clip, the
// others go on as they were.
TEST_F(FieldChrEquipment, WornModelsAtTheNodePlayTheClip) {
    EquipObject* first = wear(*m_a, "Lamp");
    EquipObject* second = wear(*m_a, "Lamp");
    EquipObject* other = wear(*m_a, "Body");
    // Copied into a string, so the later comparison doesn't depend on the clip's old pointer; a
    // null name can't be given to std::string and is replaced first.
    const std::string before = other->getClipName(0) != nullptr ? other->getClipName(0) : "";
    ASSERT_NE(before, "bent");
    run("  play_equip_animeclip 5 \"LAMP\" \"bent\" 1 0 0.0 -1 -1 -1");
    EXPECT_STREQ(first->getClipName(0), "bent");
    EXPECT_STREQ(second->getClipName(0), "bent");
    EXPECT_EQ(other->getClipName(0) != nullptr ? other->getClipName(0) : "", before);
    // The second line asks for "straight" at Lamp on a character that doesn't exist; first would
    // show that clip if the command reached anybody else.
    run("  play_equip_animeclip 5 \"Body\" \"straight\" 0 0 0.0 -1 -1 -1\n"
        "  play_equip_animeclip 99 \"Lamp\" \"straight\" 0 0 0.0 -1 -1 -1");
    EXPECT_STREQ(other->getClipName(0), "straight");
    EXPECT_STREQ(first->getClipName(0), "bent") << "no such character";
}

// The end of an event takes every worn model from its event characters and
// tells their scripts, unless the characters are kept; others keep theirs.
TEST_F(FieldChrEquipment, AnEventsEndTakesTheWornModelsOfItsCharacters) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        m_app.m_eventStarted = 1;
        // This flag is what makes m_a a character of the event; m_b goes without it and keeps its
        // model in both passes.
        m_a->setFlags(0x20000, true);
        (void)wear(*m_a, "Lamp");
        (void)wear(*m_a, "Body");
        (void)wear(*m_b, "Lamp");
        // Serves as a trace of the script hook: still set when the characters are kept, cleared
        // when their models are taken.
        m_app.setFlag(808);
        m_field->m_eventControl.finalizeEvent(keep);
        EXPECT_EQ(m_a->getEquipmentCount(), keep ? 2u : 0u);
        EXPECT_EQ(m_b->getEquipmentCount(), 1u) << "not an event character";
        EXPECT_EQ(m_app.checkFlag(808), keep) << "the attach hook ran with its flags cleared";
        // Clears what the pass left over. After the pass that keeps them, m_a still wears two and
        // m_b one, and m_b would otherwise count 2 in the next pass.
        m_a->releaseEquipment();
        m_b->releaseEquipment();
    }
}

// attach_equip on worn models: an asset already at the node stays as it is
// (logged), another one there goes first; a detach without an asset takes
// everything at the node silently, one naming an asset not there is
// logged; the id and the presence queries compare names in any case.
TEST_F(FieldChrEquipment, AttachEquipActsOnTheModelsWornAtTheNode) {
    // No move, no turn and a scale of 1; the tail goes on every attach_equip line here, queries
    // and detaches included.
    const std::string nine = " 0.0 0.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0";
    EquipObject* lamp = wear(*m_a, "Lamp", "W_LAMP", 42);
    run("  attach_equip 0 5 \"w_lamp\" \"lamp\"" + nine);
    // The text says it is already attached, and it repeats the names as the script wrote them, not
    // as the object stores them.
    EXPECT_TRUE(m_sink.contains(2, "attach_equip kit lamp w_lamp 既にアタッチ済み\n"));
    ASSERT_EQ(m_a->getEquipmentCount(), 1u);
    // The count alone would also be 1 if the lamp had been replaced; the same pointer proves it
    // was left.
    EXPECT_EQ(m_a->getEquipment(0), lamp) << "left as it is";

    struct Query {
        const char* line;
        int result;
    };
    // Command 3 gives the item id worn at the node, 42 from wear above, or 9999 when nothing is
    // there. Command 4 gives 1 or 0 for the named asset.
    for (const Query& q : {Query{"attach_equip 3 5 \"\" \"LAMP\"", 42}, Query{"attach_equip 3 5 \"\" \"Body\"", 9999},
                           Query{"attach_equip 4 5 \"W_LAMP\" \"Lamp\"", 1},
                           Query{"attach_equip 4 5 \"W_SWORD\" \"Lamp\"", 0}}) {
        m_script.m_intResult = -1;
        run(std::string("  ") + q.line + nine);
        EXPECT_EQ(m_script.m_intResult, q.result) << q.line;
    }

    m_sink.clear();
    run("  attach_equip 1 5 \"W_SWORD\" \"Lamp\"" + nine);
    EXPECT_TRUE(m_sink.contains(1, "detach_equip ノード Lamp に W_SWORD は付いていません。キャラ(kit)(5)\n"));
    EXPECT_EQ(m_a->getEquipmentCount(), 1u);
    (void)wear(*m_a, "Lamp", "W_OIL");
    // Needed for the check of silence below: the message of the failed detach also contains
    // "detach_equip".
    m_sink.clear();
    run("  attach_equip 1 5 \"\" \"Lamp\"" + nine);
    EXPECT_EQ(m_a->getEquipmentCount(), 0u) << "everything at the node";
    EXPECT_FALSE(m_sink.contains(1, "detach_equip"));

    // Another asset at the node goes before the new one is made (here it
    // cannot be: nothing is loaded).
    (void)wear(*m_a, "Lamp", "W_LAMP");
    run("  attach_equip 0 5 \"W_SWORD\" \"Lamp\"" + nine);
    // A count of 1 would mean that the old lamp had outlived the failed attachment.
    EXPECT_EQ(m_a->getEquipmentCount(), 0u);
}

}  // namespace
