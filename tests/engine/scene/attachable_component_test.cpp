/*
 * Exercises a component that makes an entity, or a chosen node, follow another object. The attach
 * calls look up a target by name and store the object to follow together with its class
 * descriptor; update then picks by that descriptor how to read a world matrix, multiplies it by
 * the offset and writes the result. Some tests fill in the stored object or the bone index
 * directly to reach states the attach calls do not produce. The fixture's entity starts at (7, 7,
 * 7), a place no attachment here leads to, so an entity left untouched is easy to recognise.
 */
#include "engine/scene/attachable_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PMatrix4;
using Zizuz::PWorldMatrix;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PGameplay::PAttachableComponent;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

// Compares all 16 elements with an absolute tolerance, because the rotations and matrix products
// round in single precision.
void expectNear(const Matrix4& actual, const Matrix4& expected) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual.getElem(column, row), expected.getElem(column, row), 1e-5f)
                << "column " << column << " row " << row;
        }
    }
}

Matrix4 translation(float x, float y, float z) {
    return Matrix4::translation(Vector3(x, y, z));
}

// A three-bone chain root -> "arm" -> "hand" with a fourth unnamed matrix.
struct Skeleton {
    // Fills parallel arrays in which one index stands for the same matrix throughout. A parent of
    // -1 marks the root, and here each parent comes before its children. The default pose and the
    // current pose start out equal, so a test that has to tell them apart must change one. The
    // instance keeps pointers to members of this object, so a Skeleton must not be copied or
    // moved.
    Skeleton() {
        mesh.m_defaultPose.resize(4);
        mesh.m_matrixNames.resize(4);
        mesh.m_matrixParents.resize(4);
        const char* names[] = {"root", "arm", "hand", nullptr};
        const std::int32_t parents[] = {-1, 0, 1, 0};
        const Matrix4 locals[] = {translation(1, 0, 0), Matrix4::rotationZ(1.5707963f), translation(0, 2, 0),
                                  translation(0, 0, 5)};
        instance.m_currentPose.resize(4);
        for (std::uint32_t index = 0; index < 4; ++index) {
            Zizuz::PString::assign(mesh.m_matrixNames[index].m_buffer, names[index]);
            mesh.m_matrixParents[index] = parents[index];
            mesh.m_defaultPose[index] = PMatrix4(locals[index]);
            instance.m_currentPose[index] = PMatrix4(locals[index]);
        }
        // Puts the instance at z = 10, an offset the bones do not have, so a result shows whether
        // the instance's own matrix took part.
        instanceMatrix.setMatrix(translation(0, 0, 10));
        instance.m_mesh = &mesh;
        instance.m_localToWorldMatrix = &instanceMatrix;
    }
    // The mesh is a plain member here, so the pointer to it is taken out before the instance's
    // destructor runs and can find it.
    ~Skeleton() { instance.m_mesh = nullptr; }

    Zizuz::PGeometry::PMesh mesh;
    PWorldMatrix instanceMatrix;
    // Declared last and therefore destroyed first, while the matrix it points to still exists.
    PMeshInstance instance;
};

class Attachable : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        m_entityMatrix.setMatrix(translation(7, 7, 7));
        // The entity works through this pointer, which is why entityMatrix can read the outcome of
        // update straight from m_entityMatrix. The matrix is declared before the entity and so
        // outlives it.
        m_entity.setWorldMatrix(&m_entityMatrix);
        ASSERT_EQ(m_entity.addComponent(m_component), Zizuz::ZE_RESULT_NO_ERROR);
    }

    Matrix4 entityMatrix() const { return m_entityMatrix.getMatrix().toMatrix4(); }

    PWorldMatrix m_entityMatrix;
    Zizuz::PEntity m_entity;
    PAttachableComponent m_component;
};

TEST_F(Attachable, StartsUnattachedAndRegistersItsMembersInOrder) {
    EXPECT_TRUE(m_component.getIsEnabled());
    // -1 means no bone. An unattached component still has a class descriptor for its target, and
    // its name is an empty string, not null.
    EXPECT_EQ(m_component.m_boneIndex, -1);
    EXPECT_EQ(m_component.m_attachedObject.m_object, nullptr);
    EXPECT_EQ(m_component.m_targetObject.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    EXPECT_STREQ(m_component.getTargetName(), "");
    expectNear(m_component.getOffsetMatrix().toMatrix4(), Matrix4::identity());

    std::vector<std::string> names;
    Zizuz::PClassDescriptor* descriptor = PAttachableComponent::getStaticClassDescriptor();
    for (Zizuz::PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
         member = descriptor->m_dataMembers.next(member)) {
        names.push_back(member->m_name);
    }
    // The whole vector is compared, so a member that is added, renamed or moved in the
    // registration fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"m_offsetMatrix", "m_targetObject", "m_targetName", "m_nodeToUpdate",
                                               "m_boneIndex", "m_attachedObject", "m_isEnabled"}));
}

TEST_F(Attachable, AnEmptyBoneNameFollowsTheInstancesWorldMatrixWithTheOffset) {
    Skeleton skeleton;
    ASSERT_EQ(m_component.attachToBoneInMeshInstance(&skeleton.instance, ""), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(m_component.getTargetName(), "");
    EXPECT_EQ(m_component.getTargetObject().m_object, static_cast<Zizuz::PBase*>(&skeleton.instance));
    // With an empty name the component follows the instance's world matrix itself, while the
    // target stays the instance. That is why moving the matrix later takes effect without
    // attaching again.
    EXPECT_EQ(m_component.m_attachedObject.m_object, static_cast<Zizuz::PBase*>(&skeleton.instanceMatrix));
    EXPECT_EQ(m_component.m_attachedObject.m_classDescriptor, PWorldMatrix::getStaticClassDescriptor());

    m_component.setOffsetMatrix(PMatrix4(Matrix4::rotationZ(0.5f) * translation(1, 0, 0)));
    m_component.update();
    expectNear(entityMatrix(), translation(0, 0, 10) * Matrix4::rotationZ(0.5f) * translation(1, 0, 0));

    skeleton.instanceMatrix.setMatrix(translation(3, 0, 0));
    m_component.update();
    // Only this position shows the order of the product, because a shift along z commutes with the
    // offset. World times offset puts x at 3 + cos 0.5, about 3.88; offset times world would give
    // 4 cos 0.5, about 3.51.
    expectNear(entityMatrix(), translation(3, 0, 0) * Matrix4::rotationZ(0.5f) * translation(1, 0, 0));
}

TEST_F(Attachable, ABoneFollowsItsGlobalPoseMatrix) {
    Skeleton skeleton;
    ASSERT_EQ(m_component.attachToBoneInMeshInstance(&skeleton.instance, "hand"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.m_boneIndex, 2);
    EXPECT_STREQ(m_component.getTargetName(), "hand");
    // For a bone the stored object is the instance, and this descriptor is what leads update to
    // the pose and m_boneIndex.
    EXPECT_EQ(m_component.m_attachedObject.m_classDescriptor, PMeshInstance::getStaticClassDescriptor());

    m_component.setOffsetMatrix(PMatrix4(translation(0, 1, 0)));
    m_component.update();
    // World x root x arm x hand x offset: (1, 0, 10) then a quarter turn
    // maps the hand's (0, 3) onto (-3, 0).
    const Matrix4 expected = translation(0, 0, 10) * translation(1, 0, 0) * Matrix4::rotationZ(1.5707963f) *
                             translation(0, 2, 0) * translation(0, 1, 0);
    expectNear(entityMatrix(), expected);
    EXPECT_NEAR(entityMatrix().getTranslation().getX(), -2.0f, 1e-5f);

    // The pose drives it, not the mesh's default pose.
    skeleton.instance.m_currentPose[0] = PMatrix4(translation(4, 0, 0));
    m_component.update();
    EXPECT_NEAR(entityMatrix().getTranslation().getX(), 1.0f, 1e-5f);
}

TEST_F(Attachable, ABoneIndexOutsideThePoseGivesTheOffsetAlone) {
    Skeleton skeleton;
    ASSERT_EQ(m_component.attachToBoneInMeshInstance(&skeleton.instance, "arm"), Zizuz::ZE_RESULT_NO_ERROR);
    m_component.setOffsetMatrix(PMatrix4(translation(0, 0, 2)));
    // Scripts may write the index: at the count and below zero both read as identity.
    for (std::int32_t index : {4, 99, -1, -7}) {
        // Reset for each index, so that the result of the one before cannot pass for this one's.
        m_entityMatrix.setMatrix(translation(7, 7, 7));
        m_component.m_boneIndex = index;
        m_component.update();
        // The instance's own matrix drops out along with the bone; if it still counted, z would be
        // 12 and not 2. With four matrices, index 4 is the first one outside.
        expectNear(entityMatrix(), translation(0, 0, 2));
    }
}

TEST_F(Attachable, FailedAttachmentsKeepThePreviousOne) {
    Skeleton skeleton;
    PNode node;
    node.setName("body");
    ASSERT_EQ(m_component.attachToBoneInMeshInstance(&skeleton.instance, "arm"), Zizuz::ZE_RESULT_NO_ERROR);

    // Has no world matrix, so even the empty name, which needs no bone, finds nothing to follow.
    PMeshInstance unplaced;
    EXPECT_EQ(m_component.attachToBoneInMeshInstance(&unplaced, ""), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_component.attachToBoneInMeshInstance(&skeleton.instance, "tail"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    // Names are compared exactly.
    EXPECT_EQ(m_component.attachToBoneInMeshInstance(&skeleton.instance, "ARM"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_component.attachToNode(&node, "missing"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_component.attachToNode(nullptr, nullptr), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);

    // Index, name and object all still belong to "arm", so an attach call must finish its lookup
    // before it writes any of them.
    EXPECT_EQ(m_component.m_boneIndex, 1);
    EXPECT_STREQ(m_component.getTargetName(), "arm");
    EXPECT_EQ(m_component.m_attachedObject.m_object, static_cast<Zizuz::PBase*>(&skeleton.instance));
}

TEST_F(Attachable, AttachToNodeFollowsTheLastNodeOfTheNameInDepthFirstOrder) {
    PNode root, first, second, grandChild;
    root.setName("root");
    first.setName("hand");
    second.setName("arm");
    grandChild.setName("hand");
    root.addChild(first);
    // addChild puts the new child in front, so the order of the siblings is the reverse of the
    // order of the calls.
    root.addChild(second);  // first child now; "first" is its next sibling
    second.addChild(grandChild);
    first.setLocalMatrix(PMatrix4(translation(1, 0, 0)));
    second.setLocalMatrix(PMatrix4(translation(0, 5, 0)));
    grandChild.setLocalMatrix(PMatrix4(translation(0, 0, 3)));
    root.setLocalMatrix(PMatrix4(Matrix4::rotationZ(3.14159265f)));

    ASSERT_EQ(m_component.attachToNode(&root, "hand"), Zizuz::ZE_RESULT_NO_ERROR);
    // Depth first visits root, arm, its child, then the sibling: the sibling is last.
    EXPECT_EQ(m_component.m_attachedObject.m_object, static_cast<Zizuz::PBase*>(&first));
    EXPECT_EQ(m_component.getTargetObject().m_object, static_cast<Zizuz::PBase*>(&root));
    EXPECT_STREQ(m_component.getTargetName(), "hand");
    m_component.update();
    // The root's half turn carries (1, 0, 0) to (-1, 0, 0), so the parent's matrix is part of the
    // result. Following the grandchild, the other "hand", would have given (0, -5, 3).
    expectNear(entityMatrix(), Matrix4::rotationZ(3.14159265f) * translation(1, 0, 0));

    // Without a name the given node itself is followed, and its parent still counts: (0, 5, 0)
    // becomes (0, -5, 0).
    ASSERT_EQ(m_component.attachToNode(&second, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.m_attachedObject.m_object, static_cast<Zizuz::PBase*>(&second));
    EXPECT_STREQ(m_component.getTargetName(), "");
    m_component.update();
    expectNear(entityMatrix(), Matrix4::rotationZ(3.14159265f) * translation(0, 5, 0));
}

TEST_F(Attachable, ANodeToUpdateTakesTheResultInsteadOfTheEntity) {
    PWorldMatrix followed;
    followed.setMatrix(translation(2, 3, 4));
    // Stored directly, so no attach call or name is involved and the offset is still the identity.
    m_component.m_attachedObject = Zizuz::PTypedObject(&followed, PWorldMatrix::getStaticClassDescriptor());

    PNode parent, child;
    PWorldMatrix childMatrix;
    parent.addChild(child);
    parent.setLocalMatrix(PMatrix4(translation(1, 0, 0)));
    child.setLocalToWorldMatrix(&childMatrix);
    m_component.m_nodeToUpdate = &child;
    m_component.update();

    expectNear(entityMatrix(), translation(7, 7, 7));
    expectNear(childMatrix.getMatrix().toMatrix4(), translation(2, 3, 4));
    // The local matrix is the result relative to the parent.
    expectNear(child.getLocalMatrix().toMatrix4(), translation(1, 3, 4));
}

TEST_F(Attachable, NothingChangesWhenDisabledDetachedOrWithoutDestination) {
    PWorldMatrix followed;
    followed.setMatrix(translation(2, 3, 4));
    PNode node;
    // Gives the component a target, so that the check after detach has something to see cleared.
    ASSERT_EQ(m_component.attachToNode(&node, ""), Zizuz::ZE_RESULT_NO_ERROR);
    // From here an update that went through would move the entity to (2, 3, 4).
    m_component.m_attachedObject = Zizuz::PTypedObject(&followed, PWorldMatrix::getStaticClassDescriptor());

    m_component.setIsEnabled(false);
    m_component.update();
    expectNear(entityMatrix(), translation(7, 7, 7));
    // Enabled again, since otherwise the checks below would pass merely because the component is
    // off.
    m_component.setIsEnabled(true);

    m_component.detach();
    EXPECT_EQ(m_component.m_attachedObject.m_object, nullptr);
    EXPECT_EQ(m_component.getTargetObject().m_object, nullptr);
    EXPECT_EQ(m_component.m_boneIndex, -1);
    m_component.update();
    expectNear(entityMatrix(), translation(7, 7, 7));

    // An object of a class the update does not know is ignored.
    m_component.m_attachedObject = Zizuz::PTypedObject(&node, Zizuz::PEntity::getStaticClassDescriptor());
    m_component.update();
    expectNear(entityMatrix(), translation(7, 7, 7));

    // Belongs to no entity and has no node to update, so there is nowhere to write. update has to
    // return without following a null pointer, and the followed matrix must stay as it is.
    PAttachableComponent loose;
    loose.m_attachedObject = Zizuz::PTypedObject(&followed, PWorldMatrix::getStaticClassDescriptor());
    loose.update();
    expectNear(followed.getMatrix().toMatrix4(), translation(2, 3, 4));
}

TEST_F(Attachable, ScriptsAttachByNameAndUpdate) {
    PNode root, hand;
    root.setName("root");
    hand.setName("hand");
    root.addChild(hand);
    hand.setLocalMatrix(PMatrix4(translation(0, 4, 0)));

    // The context is created from a raw pointer to this script, so the script is held until the
    // end of the test, after the context is destroyed.
    std::unique_ptr<Zizuz::PScripting::PScript> script = makeScript("function tick(self) end", "attach.lua");
    lua_State* context = Zizuz::PScripting::createScriptContext(script.get());
    ASSERT_NE(context, nullptr);
    // Objects are handed over as PBase pointers, so the descriptor passed along is what tells the
    // script side which class, and so which methods, the object has.
    Zizuz::PScripting::pushZizuzObject(context, static_cast<Zizuz::PBase*>(&m_component),
                                       PAttachableComponent::getStaticClassDescriptor());
    lua_setglobal(context, "attachable");
    Zizuz::PScripting::pushZizuzObject(context, static_cast<Zizuz::PBase*>(&root), PNode::getStaticClassDescriptor());
    lua_setglobal(context, "root");
    ASSERT_EQ(luaL_dostring(context,
                            "local r = attachable:attachToNode(root, 'hand')\n"
                            "attachable:update()\n"
                            "return r, attachable:getTargetName(), attachable:getIsEnabled()"),
              LUA_OK)
        << lua_tostring(context, -1);
    // The chunk's three results lie on the stack in order, so -3 is the result code, with 0 for
    // success, -2 the name and -1 the enabled state. They are read before the context is
    // destroyed, because the string belongs to it.
    EXPECT_EQ(lua_tointeger(context, -3), 0);
    EXPECT_STREQ(lua_tostring(context, -2), "hand");
    EXPECT_TRUE(lua_toboolean(context, -1));
    Zizuz::PScripting::destroyScriptContext(context);
    expectNear(entityMatrix(), translation(0, 4, 0));
}

}  // namespace
