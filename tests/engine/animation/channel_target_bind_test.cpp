// The binds: scene nodes by name, joints, member paths, methods, functions,
// shader parameters, and the gathering for an entity's objects.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/animation/blender_controllers.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/scene/node.h"
#include "tests/engine/animation/animation_test_support.h"
#include "tests/engine/core/recording_sink.h"

namespace ZizuzTest {

// A plain reflected value held inside PBindTestTarget, so a dotted path such as "color.x" has a
// member to step into and a float to end on.
class PBindTestColor : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();
    float x = 0, y = 0, z = 0, w = 0;
};

// Each member stands for one case the binds must tell apart: a nested value, an array, a member
// larger than 16 bytes, a pointer, a method with a fitting signature, one without, and a static
// function.
class PBindTestTarget : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();
    // Keeps x, so the test can see that a call made through a record reached this very object.
    void tint(const Zizuz::Math::Vector4* value) { m_tinted = value->getX(); }
    // The extra float is the whole point: it makes the signature one that the method bind has to
    // refuse.
    void tintWithScale(const Zizuz::Math::Vector4*, float) {}
    // Keeps y where tint keeps x, so one argument vector gives the two callees different results
    // and a mixed-up call shows.
    static void globalTint(const Zizuz::Math::Vector4* value) { s_global = value->getY(); }

    PBindTestColor color;
    // Five elements make 4 the last index that binds and 5 the first that does not.
    float values[5] = {};
    Zizuz::PMatrix4 matrix;
    PBindTestColor* pointer = nullptr;
    float m_tinted = 0;
    // Static, as globalTint has no object to write to. The value outlives a test, so a new test
    // that reads it must set it first.
    inline static float s_global = 0;
};

ZIZUZ_DEFINE_CLASS(PBindTestColor, PClassDescriptorConcrete, Zizuz::PBase, "PBindTestColor")
void PBindTestColor::describeClass(Zizuz::PClassDescriptor* descriptor) {
    // Paths are resolved through these registrations: the part of "color.x" after the dot is
    // looked up among them.
    ZIZUZ_DATA_MEMBER(PBindTestColor, x, 0);
    ZIZUZ_DATA_MEMBER(PBindTestColor, y, 0);
    ZIZUZ_DATA_MEMBER(PBindTestColor, z, 0);
    ZIZUZ_DATA_MEMBER(PBindTestColor, w, 0);
}

ZIZUZ_DEFINE_CLASS(PBindTestTarget, PClassDescriptorConcrete, Zizuz::PBase, "PBindTestTarget")
void PBindTestTarget::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBindTestTarget, color, 0);
    ZIZUZ_DATA_MEMBER(PBindTestTarget, values, 0);
    ZIZUZ_DATA_MEMBER(PBindTestTarget, matrix, 0);
    ZIZUZ_DATA_MEMBER(PBindTestTarget, pointer, 0);
    // The string is the name a method target must carry. A name that is not registered here, such
    // as "nothing" in the test below, stays unbound.
    ZIZUZ_SCRIPT_METHOD(descriptor, "tint", &PBindTestTarget::tint);
    ZIZUZ_SCRIPT_METHOD(descriptor, "tintWithScale", &PBindTestTarget::tintWithScale);
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "globalTint", &PBindTestTarget::globalTint);
}

}  // namespace ZizuzTest

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PAnimation;
using Zizuz::PScene::PNode;

class ChannelTargetBind : public ::testing::Test {
protected:
    // Runs before each test, but the descriptors may be set up only once per process, so a
    // function-local static guards that step. The engine is started first.
    void SetUp() override {
        ensureAnimationTestsStarted();
        static const bool registered = [] {
            Zizuz::PClassDescriptor* classes[] = {PBindTestColor::getStaticClassDescriptor(),
                                                  PBindTestTarget::getStaticClassDescriptor()};
            Zizuz::initializeClasses(classes);
            return true;
        }();
        (void)registered;
    }

    // Takes the node from the fixture's cluster and returns a plain pointer that nobody has to
    // delete. A null parent makes a root.
    PNode* node(const char* name, PNode* parent) {
        auto* made = createObjects<PNode>(m_cluster);
        made->setName(name);
        if (parent != nullptr) {
            parent->addChild(*made);
        }
        return made;
    }
    // Appends one target. Its position in m_targets is also the position of its record after
    // bindAll, so the order of these calls fixes the indices the tests check. The object matters
    // only to binds that take it from the target.
    void target(const char* name, std::int32_t type, Zizuz::PClassDescriptor* objectType = nullptr,
                std::uint32_t index = 0, Zizuz::PBase* object = nullptr) {
        m_targets.emplace_back();
        nameTarget(m_targets.back(), name, type, objectType);
        m_targets.back().m_index = index;
        m_targets.back().m_instanceObject = object;
    }
    // Binds every collected target in one call. The records start out value-initialized and lie
    // parallel to the targets: records[i] answers for m_targets[i]. A failing bind is reported,
    // but the records are still returned.
    std::vector<PAnimationNetworkInstanceTarget> bindAll(PAnimationChannelTargetBind& bind) {
        std::vector<PAnimationNetworkInstanceTarget> records(m_targets.size());
        EXPECT_EQ(bind.bind(records.data(), m_targets.data(), static_cast<std::uint32_t>(m_targets.size())),
                  Zizuz::ZE_RESULT_NO_ERROR);
        return records;
    }

    Zizuz::PCluster m_cluster;
    std::vector<PAnimationChannelTarget> m_targets;
};

// The targets are bound in one pass and influence each other: a target that has taken a node's key
// leaves nothing for a later one of the same name.
TEST_F(ChannelTargetBind, SceneNodesMatchByNameUpToTheirMark) {
    PNode* root = node("Root", nullptr);
    PNode* arm = node("Arm_L", root);
    PNode* marked = node("Leg#2", root);
    PNode* inner = node("Head", arm);
    PNode* outer = node("Head", root);
    // Pre-order: the node, its first child, then the next sibling.
    PNode* head = nullptr;
    // Finds which "Head" pre-order meets first without assuming where addChild puts a new child.
    // If the walk reaches arm before outer, arm's child inner comes first; otherwise outer does.
    for (PNode* walk = root->m_firstChild; walk != nullptr && head == nullptr; walk = walk->m_next) {
        head = walk == outer ? outer : (walk == arm ? inner : nullptr);
    }
    // The part before # is compared, so this finds the node "Arm_L". It must stand before the
    // plain "Arm_L" target, which is then expected to come away empty.
    target("Arm_L#2", kTargetSceneNode);
    target("#hidden", kTargetSceneNode);
    // The cut at # applies to the target's name and not to the node's: "Leg" does not find the
    // node "Leg#2".
    target("Leg", kTargetSceneNode);
    target("Head", kTargetSceneNode);
    target("Arm_L", kTargetSceneNode);
    // A node of this name exists, so only the target's type can keep the record unbound.
    target("Root", kTargetDataMember);
    PAnimationChannelTargetBindScene bind(root);
    std::vector<PAnimationNetworkInstanceTarget> records = bindAll(bind);
    EXPECT_EQ(records[0].m_address, arm->m_localMatrix.m_elements);
    // A node binds its whole local matrix: 16 floats of 4 bytes.
    EXPECT_EQ(records[0].m_byteLength, 64u);
    EXPECT_EQ(records[1].m_kind, kRecordUnbound) << "names from # on are hidden";
    EXPECT_EQ(records[2].m_kind, kRecordUnbound) << "a node's whole name counts";
    EXPECT_EQ(records[3].m_address, head->m_localMatrix.m_elements) << "the first in pre-order";
    EXPECT_EQ(records[4].m_kind, kRecordUnbound) << "Arm_L's key was taken by Arm_L#2";
    EXPECT_EQ(records[5].m_kind, kRecordUnbound) << "another kind";
    (void)marked;
    // A null record array is refused with an error code, even though the target array and the
    // count are valid.
    EXPECT_EQ(bind.bind(nullptr, m_targets.data(), 1), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST_F(ChannelTargetBind, MemberPathsReachPlainMembersOnly) {
    PBindTestTarget object;
    Zizuz::PClassDescriptor* type = PBindTestTarget::getStaticClassDescriptor();
    target("color.x", kTargetDataMember, type);
    // Index 5 is one past the end and index 4 the last element. The pair pins the limit down from
    // both sides.
    target("values", kTargetDataMember, type, 5);
    target("values", kTargetDataMember, type, 4);
    target("matrix", kTargetDataMember, type);
    target("pointer", kTargetDataMember, type);
    target("pointer.x", kTargetDataMember, type);
    target("color.missing", kTargetDataMember, type);
    // The target names only the base class, which has no member "color". The path is still
    // resolved, because the bind looks it up in the class of its own object.
    target("color.y", kTargetDataMember, Zizuz::PClassOf<Zizuz::PBase>::get());
    // Must exist before bindAll runs, as it records the messages logged from then on.
    RecordingSink sink;
    PAnimationChannelTargetBindDataMember bind(type, &object);
    std::vector<PAnimationNetworkInstanceTarget> records = bindAll(bind);
    EXPECT_EQ(records[0].m_address, &object.color.x);
    EXPECT_EQ(records[0].m_byteLength, 4u);
    EXPECT_EQ(records[1].m_kind, kRecordUnbound) << "index 5 of 5";
    // Only the index past the array is logged. The pointer, the path through it and the missing
    // member stay unbound without a message.
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.levels()[0], 2u);
    EXPECT_EQ(sink.lines()[0], "Not binding PBindTestTarget:values because array index (5) exceeds array size (5)\n");
    // The index is applied to the address: element 4 lies 16 bytes into the array.
    EXPECT_EQ(records[2].m_address, &object.values[4]);
    EXPECT_EQ(records[3].m_byteLength, 16u) << "a 64-byte member binds 16 bytes";
    EXPECT_EQ(records[4].m_kind, kRecordUnbound) << "a pointer is no value to write";
    EXPECT_EQ(records[5].m_kind, kRecordUnbound) << "a path does not lead through a pointer";
    EXPECT_EQ(records[6].m_kind, kRecordUnbound);
    EXPECT_EQ(records[7].m_address, &object.color.y) << "a target of an ancestor class matches";
}

TEST_F(ChannelTargetBind, MethodsAndFunctionsNeedOneVectorParameter) {
    PBindTestTarget object;
    Zizuz::PClassDescriptor* type = PBindTestTarget::getStaticClassDescriptor();
    target("tint", kTargetMethod, type);
    target("tintWithScale", kTargetMethod, type);
    target("nothing", kTargetMethod, type);
    target("globalTint", kTargetFunction, type);
    RecordingSink sink;
    PAnimationChannelTargetBindMethod methods(type, &object);
    PAnimationChannelTargetBindFunction functions(type);
    // Both binds work on this one array. Each fills the records of its own target type and leaves
    // the others alone, so the method record must still stand after the function bind has run.
    std::vector<PAnimationNetworkInstanceTarget> records(m_targets.size());
    ASSERT_EQ(methods.bind(records.data(), m_targets.data(), 4), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(functions.bind(records.data(), m_targets.data(), 4), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(records[0].m_kind, kRecordCallMethod);
    EXPECT_EQ(records[0].m_object, &object);
    EXPECT_EQ(records[1].m_kind, kRecordUnbound);
    EXPECT_EQ(records[2].m_kind, kRecordUnbound);
    EXPECT_EQ(records[3].m_kind, kRecordCallFunction);
    // One line for four targets: the wrong signature is reported, while the unknown name "nothing"
    // is passed over silently.
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.levels()[0], 1u);
    EXPECT_NE(sink.lines()[0].find("Bound method tintWithScale does not take a single const Zizuz::Math::Vector4 *"),
              std::string::npos);
    // The records call through the engine's callers.
    const float value[4] = {0.5f, 0.25f, 0, 0};
    // One entry per parameter. As the parameter is itself a pointer, the entry is that pointer and
    // not the address of one. The cast only drops const for the array's type; both callees just
    // read.
    void* arguments[1] = {const_cast<float*>(value)};
    records[0].m_method->m_caller->callWithArguments(records[0].m_object, arguments, nullptr);
    // A static function has no object, so null is passed in its place.
    records[3].m_function->m_caller->callWithArguments(nullptr, arguments, nullptr);
    EXPECT_EQ(object.m_tinted, 0.5f);
    EXPECT_EQ(PBindTestTarget::s_global, 0.25f);
}

// Five parameters probe the edges of one 64-byte buffer. A parameter binds only if its bytes lie
// behind the buffer's own header and end no later than byte 64.
TEST_F(ChannelTargetBind, ShaderParametersLieInsideTheirBuffer) {
    Zizuz::PRendering::PEffect effect;
    Zizuz::PRendering::PEffectVariant variantObject(&effect);
    Zizuz::PRendering::PEffectVariant* variant = &variantObject;
    ASSERT_EQ(variant->m_tweakableShaderParameterDefinitions.resize(4), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(variant->m_untweakableShaderParameterDefinitions.resize(1), Zizuz::ZE_RESULT_NO_ERROR);
    auto define = [](Zizuz::PRendering::PShaderParameterDefinition& definition, const char* name,
                     std::uint16_t offset, std::uint16_t size) {
        Zizuz::PString::assign(definition.m_string.m_buffer, name);
        definition.m_bufferLoc.m_offset = offset;
        // Each size is stored with its top bit set, so 16 becomes 0x8010. The record is expected
        // to hold 16 bytes, so that bit must not be counted as part of the length.
        definition.m_bufferLoc.m_size = static_cast<std::uint16_t>(size | 0x8000);
    };
    define(variant->m_tweakableShaderParameterDefinitions[0], "Tint", 32, 16);
    define(variant->m_tweakableShaderParameterDefinitions[1], "Header", 0, 4);
    define(variant->m_tweakableShaderParameterDefinitions[2], "OverVariant", 8, 8);
    define(variant->m_tweakableShaderParameterDefinitions[3], "Last", 48, 16);
    // Put in the untweakable list, so that this list is searched too. Its 60 + 16 = 76 runs past
    // the 64 bytes.
    define(variant->m_untweakableShaderParameterDefinitions[0], "Far", 60, 16);
    Zizuz::PClassDescriptor* bufferClass = Zizuz::PRendering::PParameterBuffer::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = m_cluster.allocateInstances(1, bufferClass, 64);
    ASSERT_NE(list, nullptr);
    // The buffer is constructed in place in the instance's memory, because its parameter bytes lie
    // in the same block as the object. An ordinary local would have no room behind it.
    auto* buffer = ::new (bufferClass->objectStart(list->m_firstInstance)) Zizuz::PRendering::PParameterBuffer();
    // The bind takes the end of the buffer from this field, so it has to agree with the 64 given
    // to allocateInstances.
    buffer->m_parameterBufferSize = 64;
    buffer->m_effectVariant = variant;
    Zizuz::PRendering::PMaterial materialObject(variant, buffer);
    Zizuz::PRendering::PMaterial* material = &materialObject;
    // Names the material, while the other targets name the buffer. The bind has to go from the
    // material to its buffer to reach the same bytes.
    target("Tint", kTargetShaderParameter, Zizuz::PRendering::PMaterial::getStaticClassDescriptor(), 0, material);
    target("Header", kTargetShaderParameter, Zizuz::PRendering::PParameterBuffer::getStaticClassDescriptor(), 0, buffer);
    target("Far", kTargetShaderParameter, Zizuz::PRendering::PParameterBuffer::getStaticClassDescriptor(), 0, buffer);
    target("OverVariant", kTargetShaderParameter, Zizuz::PRendering::PParameterBuffer::getStaticClassDescriptor(), 0,
           buffer);
    target("Last", kTargetShaderParameter, Zizuz::PRendering::PParameterBuffer::getStaticClassDescriptor(), 0, buffer);
    // Given no object of its own: each target brings one in m_instanceObject.
    PAnimationChannelTargetBindShaderParameter bind(nullptr);
    std::vector<PAnimationNetworkInstanceTarget> records = bindAll(bind);
    EXPECT_EQ(records[0].m_address, buffer->bytes() + 32) << "through the material";
    EXPECT_EQ(records[0].m_byteLength, 16u);
    EXPECT_EQ(records[1].m_kind, kRecordUnbound) << "offsets 0 to 3 hold the size";
    EXPECT_EQ(records[2].m_kind, kRecordUnbound) << "60 + 16 is past the buffer";
    EXPECT_EQ(records[3].m_kind, kRecordUnbound) << "bytes 4 to 31 hold the variant and definitions";
    // Here 48 + 16 is exactly 64, so an end equal to the buffer's size is still accepted.
    EXPECT_EQ(records[4].m_address, buffer->bytes() + 48) << "ending on the buffer's last byte";
}

// Joint names come from the mesh, while poses and flag words belong to the mesh instance. A joint
// can bind only if its index lies below the count of each of these arrays.
TEST_F(ChannelTargetBind, JointsBindBelowEveryCountAndNodesComeFirst) {
    auto* mesh = createObjects<Zizuz::PRendering::PMesh>(m_cluster);
    ASSERT_EQ(mesh->m_defaultPose.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(mesh->m_matrixNames.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
    const char* joints[] = {"Hips", "Spine", "Hand"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        Zizuz::PString::assign(mesh->m_matrixNames[i].m_buffer, joints[i]);
    }
    auto* instance = createObjects<Zizuz::PRendering::PMeshInstance>(m_cluster);
    instance->m_mesh = mesh;
    ASSERT_EQ(instance->m_currentPose.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
    // Poses and names have three entries, flags two, so indices 0 and 1 may bind and index 2 may
    // not.
    ASSERT_EQ(instance->m_jointFlags.resize(2), Zizuz::ZE_RESULT_NO_ERROR) << "one flag word short";
    PNode* root = node("Root", nullptr);
    // Shares its name with the first joint, so the target "Hips" has two candidates.
    PNode* hips = node("Hips", root);
    target("Hips", kTargetSceneNode);
    target("Spine", kTargetSceneNode);
    target("Hand", kTargetSceneNode);
    PAnimationSet set;
    ASSERT_EQ(set.m_targets.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < 3; ++i) {
        set.m_targets[i] = m_targets[i];
    }
    PAnimationTargetBlenderController blender;
    blender.m_animationSet = &set;
    // The mesh instance is listed before the node tree, so the node's win below cannot come from
    // the order of the objects.
    Zizuz::PTypedObject objects[] = {
        Zizuz::PTypedObject(instance, Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor()),
        Zizuz::PTypedObject(root, PNode::getStaticClassDescriptor()),
    };
    PAnimationNetworkInstance network;
    ASSERT_EQ(bindToObjects(network, &blender, &set, objects, 2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(network.m_instanceTargetNodes.count(), 3u);
    EXPECT_EQ(network.m_instanceTargetNodes[0].m_address, hips->m_localMatrix.m_elements) << "the node beats the joint";
    EXPECT_EQ(network.m_instanceTargetNodes[1].m_address, instance->m_currentPose[1].m_elements);
    // A joint's record also points to its flag word, which is why a joint without one cannot bind.
    EXPECT_EQ(network.m_instanceTargetNodes[1].m_flags, &instance->m_jointFlags[1]);
    EXPECT_EQ(network.m_instanceTargetNodes[2].m_kind, kRecordUnbound) << "no flag word for the third joint";
    // The same set again keeps the ties; another set of as many targets is bound afresh.
    network.m_instanceTargetNodes[2].m_kind = 7;
    // The 7 written just before is a marker: binding afresh would overwrite it, so finding it
    // again shows that the records were left alone.
    ASSERT_EQ(bindToObjects(network, &blender, &set, objects, 2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(network.m_instanceTargetNodes[2].m_kind, 7);
    // Same targets and same count as the first set. Only the identity of the set differs, so a
    // check by count alone would wrongly keep the old records.
    PAnimationSet second;
    ASSERT_EQ(second.m_targets.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < 3; ++i) {
        second.m_targets[i] = m_targets[i];
    }
    blender.m_animationSet = &second;
    ASSERT_EQ(bindToObjects(network, &blender, &second, objects, 2), Zizuz::ZE_RESULT_NO_ERROR);
    // The marker is gone: the third target was looked up again and, as before, found no flag word.
    EXPECT_EQ(network.m_instanceTargetNodes[2].m_kind, kRecordUnbound);
}

}  // namespace
