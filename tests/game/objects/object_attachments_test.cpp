// Attachments between objects and mesh visibility by node, pattern, the
// time-of-day rows and the overrides, on the model kit.
#include <gtest/gtest.h>

#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using ObjectTest::ObjectFixture;

class ObjectAttachmentsTest : public ObjectFixture {
protected:
    // A mesh counts as shown while its bounds point back to a mesh instance; hiding it breaks that
    // link. An instance that is not found also gives false, so a misspelt node looks the same as a
    // hidden one.
    static bool linked(const ObjectBase& object, const char* node) {
        const Zizuz::PRendering::PMeshInstance* instance =
            object.getModel()->findMeshInstanceEntry(object.findTreeNode(node));
        return instance != nullptr && instance->m_bounds != nullptr && instance->m_bounds->m_meshInstance != nullptr;
    }
};

TEST_F(ObjectAttachmentsTest, AttachOnceAndDetachOnlyWhatIsAttached) {
    ObjectBase* parent = makeObject();
    ObjectBase* child = makeObject();
    ObjectBase* stranger = makeObject();
    ASSERT_NE(stranger, nullptr);
    // The arguments are the parent, the child's own node, the parent's node and the attach mode,
    // which the child keeps until it is detached.
    child->attachToParent(parent, "", "Body", 3);
    ASSERT_EQ(parent->getAttachmentCount(), 1u);
    EXPECT_EQ(child->getAttachMode(), 3);
    EXPECT_NE(parent->findAttachment(child), nullptr);
    child->attachToParent(stranger, "", "Body", 0);
    EXPECT_EQ(stranger->getAttachmentCount(), 0u) << "a second attach is refused";
    EXPECT_EQ(child->getParent(), parent);
    // The second argument must be the object the child is attached to. With the stranger the call
    // changes nothing on either side.
    ObjectBase::detachObject(child, stranger);
    EXPECT_EQ(child->getParent(), parent) << "not attached there: nothing happens";
    ObjectBase::detachObject(child, nullptr);
    ObjectBase::detachObject(child, parent);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getAttachMode(), 0);
    EXPECT_EQ(parent->getAttachmentCount(), 0u);
    // Attaching takes a handle on the node in the parent's model, and detaching has to give it
    // back, or handles would pile up with each attach.
    EXPECT_EQ(parent->getModel()->getNodeHandleCount(), 0u);
}

TEST_F(ObjectAttachmentsTest, MissingNodesAreReportedAndAttachNothing) {
    ObjectBase* parent = makeObject();
    ObjectBase* child = makeObject();
    ObjectBase* bare = makeBareObject();
    // addAttach names the parent's node first and the child's node third. This call fails on the
    // child's side and the next one on the parent's, each with its own message.
    parent->addAttach("Body", child, "NoSuchNode", nullptr, 0);
    EXPECT_TRUE(m_log.contains(1, "addAttach child()::\"kit\" of \"NoSuchNode\" is not found."));
    parent->addAttach("NoSuchParent", child, "", nullptr, 0);
    EXPECT_TRUE(m_log.contains(1, "addAttach parent()::\"kit\" of \"NoSuchParent\"  is not found."));
    parent->addAttach("Body", bare, "", nullptr, 0);
    // One count covers the three calls above: none of them may leave a record behind.
    EXPECT_EQ(parent->getAttachmentCount(), 0u);
    child->attachToParent(parent, "", "NoSuchParent", 0);
    EXPECT_EQ(child->getParent(), nullptr) << "a failed attach leaves no parent";
}

TEST_F(ObjectAttachmentsTest, TheOffsetMatrixPlacesTheChild) {
    ObjectBase* parent = makeObject();
    ObjectBase* child = makeObject();
    // The translation is in the last row, here 2 along y, and the rest is the identity. The z of
    // -3 checked below is not from this matrix but from where the parent's node stands.
    const float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1};
    parent->addAttach("Body", child, "", offset, 0);
    // The parent is updated before the child, whose position is derived from the parent's node.
    parent->update(1.0f / 30.0f, 0);
    child->update(1.0f / 30.0f, 0);
    EXPECT_NEAR(child->getPosition().getY(), 2.0f, 1e-4f);
    EXPECT_NEAR(child->getPosition().getZ(), -3.0f, 1e-4f);
}

// Releasing an attached child takes it out of its parent, whose record would
// otherwise point into the child's freed binding.
TEST_F(ObjectAttachmentsTest, ReleasingEitherSideLeavesTheOtherClean) {
    ObjectBase* parent = makeObject();
    ObjectBase* child = makeObject();
    child->attachToParent(parent, "", "Body", 0);
    child->release();
    EXPECT_EQ(parent->getAttachmentCount(), 0u);
    EXPECT_EQ(parent->getModel()->getNodeHandleCount(), 0u);
    // With a leftover record this update would follow the released child, so running it is part of
    // the test.
    parent->update(1.0f / 30.0f, 0);

    ObjectBase* second = makeObject();
    second->attachToParent(parent, "", "Body", 0);
    // Now the parent goes first. It has to clear the child's parent and binding, or the child's
    // next update would read the released parent.
    parent->release();
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(second->getAttachBinding(), nullptr);
    second->update(1.0f / 30.0f, 0);
    second->release();
}

TEST_F(ObjectAttachmentsTest, HiddenByNameStaysHiddenUntilShownByName) {
    ObjectBase* object = makeObject();
    ASSERT_TRUE(linked(*object, "Arm"));
    // Hiding by name also sets a mark on the node. Showing everything skips marked nodes, and only
    // showing the node by its own name lifts the mark here.
    object->setMeshVisible("Arm", 0, 0);
    EXPECT_FALSE(linked(*object, "Arm"));
    object->setMeshVisible("", 1, 1);
    EXPECT_FALSE(linked(*object, "Arm")) << "the mark keeps it hidden";
    EXPECT_TRUE(linked(*object, "CAbox"));
    object->setMeshVisible("Arm", 1, 0);
    EXPECT_TRUE(linked(*object, "Arm"));
    // Hides all meshes but marks none, so the next call that shows all brings them back.
    object->setMeshVisible(nullptr, 0, 1);
    EXPECT_FALSE(linked(*object, "CAbox"));
    object->setMeshVisible(nullptr, 1, 1);
    EXPECT_TRUE(linked(*object, "CAbox")) << "hiding all sets no marks";
}

TEST_F(ObjectAttachmentsTest, CheckNodeReportsWhatIsShown) {
    ObjectBase* object = makeObject();
    // A name that is not found turns the question into whether the object shows any mesh at all,
    // so the answer is 1 here and 0 once everything is hidden.
    EXPECT_EQ(object->checkNode("NoSuchNode", 0), 1) << "any mesh shown";
    EXPECT_EQ(object->checkNode("Arm", 0), 1);
    // With 1 as the second argument the node's children are asked too, so "Root" passes through a
    // child with a shown mesh.
    EXPECT_EQ(object->checkNode("Root", 1), 1);
    object->setMeshVisible("Arm", 0, 0);
    EXPECT_EQ(object->checkNode("Arm", 0), 0);
    // A node without a mesh counts as shown. Callers cannot take 1 as proof that something is
    // visible there.
    EXPECT_EQ(object->checkNode("CAwater_point", 0), 1) << "no mesh of its own";
    object->setMeshVisible(nullptr, 0, 1);
    EXPECT_EQ(object->checkNode("NoSuchNode", 0), 0) << "nothing shown";
    EXPECT_EQ(object->checkNode("Root", 1), 0) << "no child passes";
    EXPECT_EQ(object->checkNode("R", 0), 1) << "a short name is the root, which has no mesh";
}

TEST_F(ObjectAttachmentsTest, PatternsDescendTheWholeTree) {
    ObjectBase* object = makeObject();
    // The pattern matches part of a name, so "box" hides both CAbox and CSbox and leaves names
    // without it alone.
    object->setMeshVisibleByPattern(nullptr, "box", 0, 0);
    EXPECT_FALSE(linked(*object, "CAbox"));
    EXPECT_FALSE(linked(*object, "CSbox"));
    EXPECT_TRUE(linked(*object, "CAwater"));
    EXPECT_TRUE(linked(*object, "Arm"));
    object->setMeshVisibleByPattern(nullptr, "_night", 0, 0);
    EXPECT_FALSE(linked(*object, "Body_night")) << "found below a node that does not match";
    EXPECT_TRUE(linked(*object, "Body"));
    // Nothing contains "BOX" in capitals, so this call shows nothing and CAbox stays hidden from
    // the first call.
    object->setMeshVisibleByPattern(nullptr, "BOX", 1, 0);
    EXPECT_FALSE(linked(*object, "CAbox")) << "patterns are case-sensitive";
}

TEST_F(ObjectAttachmentsTest, TheVisibilityResetFollowsTheTimeOfDayColumn) {
    ObjectBase* object = makeObject();
    // Row "box": shown in column 0, hidden in column 3; row "wall" hidden in 0.
    m_world.addRow("box", {1, 1, 1, 0});
    // Each number belongs to one time-of-day column, 1 for shown and 0 for hidden: water is hidden
    // in column 0 and shown in columns 1 to 3.
    m_world.addRow("water", {0, 1, 1, 1});
    // The empty name ends the table, so the "Arm" row after it is not reached, though it would
    // hide the arm in each column.
    m_world.addRow("", {0, 0, 0, 0});
    m_world.addRow("Arm", {0, 0, 0, 0});
    object->resetMeshVisibility(3, 0);
    EXPECT_FALSE(linked(*object, "CAbox"));
    EXPECT_TRUE(linked(*object, "CAwater"));
    EXPECT_TRUE(linked(*object, "Arm")) << "the table ends at the empty row";
    // Column 0 shows "box", but the reset for column 3 left a mark on it. The second argument is 0
    // here and keeps the marks; 1 in the next reset clears them.
    object->resetMeshVisibility(0, 0);
    EXPECT_FALSE(linked(*object, "CAbox")) << "hidden by name: marked until the marks are cleared";
    EXPECT_FALSE(linked(*object, "CAwater"));
    object->resetMeshVisibility(0, 1);
    EXPECT_TRUE(linked(*object, "CAbox"));
    EXPECT_FALSE(linked(*object, "CAwater"));
    object->resetMeshVisibility(14, 1);
    EXPECT_TRUE(linked(*object, "CAbox")) << "column 14 skips the rows";
    EXPECT_TRUE(linked(*object, "CAwater"));
}

TEST_F(ObjectAttachmentsTest, OverridesKeptHiddenNodesAndTheAttachHideFlag) {
    ObjectBase* object = makeObject();
    m_world.addRow("box", {0});
    // This override has to win over the "box" row, which also matches CSbox and hides it.
    m_world.addOverride("CSbox", ObjectVisibilityOverride::kShow);
    m_world.addOverride("Arm", ObjectVisibilityOverride::kHide);
    // Kind 7 is neither show nor hide. It must not bring back CAwater, which is hidden by the kept
    // list below.
    m_world.addOverride("CAwater", 7);
    // With 0 the node goes on the kept list, and with 1, further down, it comes off. The list
    // outlasts a reset that clears the marks.
    object->keepNodeHidden("CAwater", 0);
    object->keepNodeHidden("CAwater", 0);
    EXPECT_EQ(object->getHiddenNodeCount(), 1u) << "kept once";
    object->resetMeshVisibility(0, 1);
    EXPECT_FALSE(linked(*object, "CAbox"));
    EXPECT_TRUE(linked(*object, "CSbox")) << "shown by its override";
    EXPECT_FALSE(linked(*object, "Arm"));
    EXPECT_FALSE(linked(*object, "CAwater")) << "kept hidden; kind 7 is skipped";
    object->keepNodeHidden("CAwater", 1);
    EXPECT_EQ(object->getHiddenNodeCount(), 0u);
    object->resetMeshVisibility(0, 1);
    EXPECT_TRUE(linked(*object, "CAwater"));

    ObjectBase* parent = makeObject();
    object->attachToParent(parent, "", "Body", 0);
    // The flag takes effect at the next visibility reset of the attached object. Column 14 skips
    // the rows, so the hiding below comes from the flag and not from the table.
    object->m_attachHide = 1;
    object->resetMeshVisibility(14, 1);
    EXPECT_FALSE(linked(*object, "CBbox")) << "attached with the hide flag: everything hidden";
    EXPECT_EQ(object->checkNode("NoSuchNode", 0), 0);
}

}  // namespace
