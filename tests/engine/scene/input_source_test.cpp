/*
 * Checks the input source objects themselves: the defaults they are built with, how their
 * semantics become channel numbers, cloning into a cluster, the cluster's pass over loaded sources
 * and the class descriptions behind them. A source keeps semantic pointers for what was chosen and
 * plain channels for reading devices. Setting a semantic does not touch the channels;
 * resolveChannels, a clone or the cluster pass brings them up to date. That step also corrects
 * semantics that do not suit the source, so it may change the pointers as well.
 */
#include "engine/scene/input_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/cluster.h"
#include "tests/engine/scene/input_test_support.h"

namespace {

using namespace Zizuz::PInputs;
using Zizuz::PClassDescriptor;

// The classes are started before each test because create and clone work through the class
// descriptors.
class InputSource : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureInputClassesStarted(); }

    // Makes one object of T inside m_cluster, which is how the tests get sources that the
    // cluster's pass can find. The tests never delete what it returns.
    template <class T>
    T* create() {
        return static_cast<T*>(static_cast<Zizuz::PBase*>(m_cluster.create(1, T::getStaticClassDescriptor(), 0)));
    }

    Zizuz::PCluster m_cluster;
};

// Lists the members a class declares itself, in list order. Those of the parent are not included,
// so m_typeSemantic shows up for PInputSource but not for PInputSourceKey.
std::vector<std::string> memberNames(PClassDescriptor* descriptor) {
    std::vector<std::string> names;
    for (Zizuz::PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
         member = descriptor->m_dataMembers.next(member)) {
        names.push_back(member->m_name);
    }
    return names;
}

TEST_F(InputSource, NewSourcesHoldTheirKindsDefaults) {
    PInputSourceKey key;
    EXPECT_EQ(key.m_classDescriptor, PInputSourceKey::getStaticClassDescriptor());
    EXPECT_EQ(key.m_typeSemantic, PInputTypeSemantic::get(PInputType::Key));
    EXPECT_EQ(key.m_id, 0u);
    EXPECT_FALSE(key.m_invert);
    EXPECT_EQ(key.m_scale, 1.0f);
    // Keys and mouse buttons start as the Empty value, whereas joypad buttons, motion buttons and
    // the axis further down start as null. Code that reads a semantic straight from a new source
    // has to allow for both.
    EXPECT_EQ(key.m_positiveKeySemantic, PInputKeySemantic::getEmpty());
    EXPECT_EQ(key.m_negativeKeySemantic, PInputKeySemantic::getEmpty());
    EXPECT_EQ(key.m_firstChannel, 0u);
    EXPECT_EQ(key.m_secondChannel, 0u);

    PInputSourceMouseButton mouse;
    EXPECT_EQ(mouse.m_mouseButtonSemantic, PInputMouseButtonSemantic::getEmpty());
    PInputSourceMouseDeltaWheel wheel;
    EXPECT_EQ(wheel.m_typeSemantic, PInputTypeSemantic::get(PInputType::MouseDeltaWheel));
    EXPECT_EQ(wheel.m_modifierButtonSemantic, PInputMouseButtonSemantic::getEmpty());
    EXPECT_EQ(wheel.m_modifierKeySemantic, PInputKeySemantic::getEmpty());
    PInputSourceJoypadButton button;
    EXPECT_EQ(button.m_positiveButtonSemantic, nullptr);
    EXPECT_EQ(button.m_negativeButtonSemantic, nullptr);
    PInputSourceMotionControllerButton motion;
    EXPECT_EQ(motion.m_positiveButtonSemantic, nullptr);
    PInputSourceJoypadAxis axis;
    EXPECT_EQ(axis.m_joypadAxisSemantic, nullptr);
    // With no axis chosen the channel is 0, which no axis uses, since the first one has channel 1.
    EXPECT_EQ(axis.m_firstChannel, 0u);
    PInputSourceCameraTrackerY tracker;
    EXPECT_EQ(tracker.m_typeSemantic, PInputTypeSemantic::get(PInputType::CameraTrackerY));
    EXPECT_EQ(tracker.m_classDescriptor, PInputSourceCameraTrackerY::getStaticClassDescriptor());
}

TEST_F(InputSource, ChannelsResolveFromTheSemantics) {
    // The positive semantic sets the first channel and the negative one the second: Key_A gives 30
    // and Key_D gives 33.
    PInputSourceKey key;
    key.m_positiveKeySemantic = PInputKeySemantic::findByName("Key_A");
    key.m_negativeKeySemantic = PInputKeySemantic::findByName("Key_D");
    key.resolveChannels();
    EXPECT_EQ(key.m_firstChannel, 30u);
    EXPECT_EQ(key.m_secondChannel, 33u);

    PInputSourceJoypadButton button;
    button.m_positiveButtonSemantic = PInputJoypadButtonSemantic::findByName("Button_R2");
    button.resolveChannels();
    EXPECT_EQ(button.m_firstChannel, 18u);
    // A null joypad button is kept as null with channel 0, in contrast to a null key, which is
    // replaced by Empty.
    EXPECT_EQ(button.m_negativeButtonSemantic, nullptr) << "a missing button stays missing";
    EXPECT_EQ(button.m_secondChannel, 0u);

    PInputSourceJoypadAxis axis;
    axis.m_joypadAxisSemantic = PInputAxisSemantic::findByName("YAxis_1");
    axis.resolveChannels();
    EXPECT_EQ(axis.m_firstChannel, 5u);

    PInputSourceMouseDeltaX delta;
    // A mouse movement has no button or key to report, so its two channels hold the modifiers:
    // button first, key second.
    delta.m_modifierButtonSemantic = PInputMouseButtonSemantic::findByName("Button_RightMB");
    delta.m_modifierKeySemantic = PInputKeySemantic::findByName("Key_Left_Shift");
    delta.resolveChannels();
    EXPECT_EQ(delta.m_firstChannel, 13u);
    EXPECT_EQ(delta.m_secondChannel, 120u);
    // The modifiers were set a moment ago, so this shows that clearing them by hand and resolving
    // again ends in Empty and not in null.
    delta.m_modifierButtonSemantic = nullptr;
    delta.m_modifierKeySemantic = nullptr;
    delta.resolveChannels();
    EXPECT_EQ(delta.m_modifierButtonSemantic, PInputMouseButtonSemantic::getEmpty());
    EXPECT_EQ(delta.m_modifierKeySemantic, PInputKeySemantic::getEmpty());

    PInputSourceMotionControllerButton motion;
    motion.m_positiveButtonSemantic = PInputMotionControllerButtonSemantic::findByName("Button_MotionTrigger");
    // A motion controller takes names it shares with the joypad as well as its own, hence 12 for
    // Button_Cross next to 29 for the trigger.
    motion.m_negativeButtonSemantic = PInputMotionControllerButtonSemantic::findByName("Button_Cross");
    motion.resolveChannels();
    EXPECT_EQ(motion.m_firstChannel, 29u);
    EXPECT_EQ(motion.m_secondChannel, 12u);
}

TEST_F(InputSource, SemanticsOutsideTheirKindsRangeBecomeEmpty) {
    // Values with channels of another kind, as a mislabelled name table would give.
    PInputKeySemantic buttonAsKey("Key_LooksLikeAButton", 12);
    PInputJoypadButtonSemantic motionAsButton("Button_LooksLikeMotion", 28);
    PInputMouseButtonSemantic padAsMouse("Button_LooksLikePad", 14);
    PInputMotionControllerButtonSemantic keyAsMotion("Button_LooksLikeKey", 30);

    PInputSourceKey key;
    key.m_positiveKeySemantic = &buttonAsKey;
    key.m_negativeKeySemantic = nullptr;
    key.resolveChannels();
    // The pointer itself is replaced, not just the channel. A wrong semantic and a null one
    // therefore look the same after resolving.
    EXPECT_EQ(key.m_positiveKeySemantic, PInputKeySemantic::getEmpty());
    EXPECT_EQ(key.m_negativeKeySemantic, PInputKeySemantic::getEmpty());
    EXPECT_EQ(key.m_firstChannel, 0u);

    PInputSourceJoypadButton button;
    button.m_positiveButtonSemantic = &motionAsButton;
    button.resolveChannels();
    // A joypad button out of range becomes Empty, although a null one would have stayed null.
    EXPECT_EQ(button.m_positiveButtonSemantic, PInputJoypadButtonSemantic::getEmpty());
    EXPECT_EQ(button.m_firstChannel, 0u);

    PInputSourceMouseButton mouse;
    mouse.m_mouseButtonSemantic = &padAsMouse;
    mouse.resolveChannels();
    EXPECT_EQ(mouse.m_mouseButtonSemantic, PInputMouseButtonSemantic::getEmpty());

    PInputSourceMotionControllerButton motion;
    motion.m_positiveButtonSemantic = &keyAsMotion;
    motion.resolveChannels();
    EXPECT_EQ(motion.m_positiveButtonSemantic, PInputMotionControllerButtonSemantic::getEmpty());
}

TEST_F(InputSource, ClonesCopyTheInputAndResolveItsChannels) {
    PInputSourceKey key;
    key.m_id = 3;
    key.m_invert = true;
    key.m_scale = 2.5f;
    key.m_positiveKeySemantic = PInputKeySemantic::findByName("Key_W");
    key.m_negativeKeySemantic = PInputKeySemantic::findByName("Key_S");
    // Neither the channels nor the type value travel with a clone.
    key.m_typeSemantic = PInputTypeSemantic::get(PInputType::MouseButton);

    // resolveChannels was never called on key, so its channels are still 0. The clone's 52 and 48
    // can only come from resolving the copied semantics: W is 22 places after A at 30, and S is
    // 18.
    PInputSource* copy = key.clone(&m_cluster);
    ASSERT_NE(copy, nullptr);
    // Finding an instance list for the clone shows that it was made inside the given cluster and
    // not on its own.
    EXPECT_NE(m_cluster.findInstanceList(static_cast<Zizuz::PBase*>(copy)), nullptr);
    EXPECT_EQ(copy->m_classDescriptor, PInputSourceKey::getStaticClassDescriptor());
    EXPECT_EQ(copy->m_typeSemantic, PInputTypeSemantic::get(PInputType::Key));
    EXPECT_EQ(copy->m_id, 3u);
    EXPECT_TRUE(copy->m_invert);
    EXPECT_EQ(copy->m_scale, 2.5f);
    // The class descriptor checked above is that of PInputSourceKey, which makes this downcast
    // valid.
    auto* keyCopy = static_cast<PInputSourceKey*>(copy);
    EXPECT_EQ(keyCopy->m_positiveKeySemantic, key.m_positiveKeySemantic);
    EXPECT_EQ(keyCopy->m_firstChannel, 52u);
    EXPECT_EQ(keyCopy->m_secondChannel, 48u);

    PInputSourceMotionControllerButton motion;
    motion.m_positiveButtonSemantic = PInputMotionControllerButtonSemantic::findByName("Button_Square");
    // The negative button is not among the members this class stores, so a copy driven by the
    // member list alone would lose it.
    motion.m_negativeButtonSemantic = PInputMotionControllerButtonSemantic::findByName("Button_Circle");
    auto* motionCopy = static_cast<PInputSourceMotionControllerButton*>(motion.clone(&m_cluster));
    ASSERT_NE(motionCopy, nullptr);
    EXPECT_EQ(motionCopy->m_negativeButtonSemantic, motion.m_negativeButtonSemantic) << "both buttons are copied";
    EXPECT_EQ(motionCopy->m_secondChannel, 13u);

    // A pinch has no buttons, keys or axes to choose, so just the common settings and the class
    // are checked.
    PInputSourceTouchPinch pinch;
    pinch.m_scale = -1.0f;
    PInputSource* pinchCopy = pinch.clone(&m_cluster);
    ASSERT_NE(pinchCopy, nullptr);
    EXPECT_EQ(pinchCopy->m_classDescriptor, PInputSourceTouchPinch::getStaticClassDescriptor());
    EXPECT_EQ(pinchCopy->m_scale, -1.0f);

    EXPECT_EQ(key.clone(nullptr), nullptr) << "no cluster, no clone";
}

TEST_F(InputSource, ClusterPassResolvesLoadedSources) {
    // Loaded sources hold their stored semantics and the default's channels
    // until the cluster's pass after the load.
    auto* key = create<PInputSourceKey>();
    auto* axis = create<PInputSourceJoypadAxis>();
    auto* button = create<PInputSourceJoypadButton>();
    ASSERT_NE(key, nullptr);
    ASSERT_NE(axis, nullptr);
    ASSERT_NE(button, nullptr);
    key->m_positiveKeySemantic = PInputKeySemantic::findByName("Key_Up");
    // The null stands for a name that was not found on loading.
    key->m_negativeKeySemantic = nullptr;
    axis->m_joypadAxisSemantic = PInputAxisSemantic::findByName("XAxis_1");
    button->m_positiveButtonSemantic = PInputJoypadButtonSemantic::findByName("Button_Circle");
    EXPECT_EQ(key->m_firstChannel, 0u);

    // Clearing the flag marks the pass as still to be done, so that runFixups takes these
    // hand-made objects for freshly loaded ones.
    m_cluster.m_stateFlags &= ~Zizuz::PCluster::kStateFixupsDone;
    ASSERT_EQ(m_cluster.runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    // Up, XAxis_1 and Circle resolve to 95, 4 and 13, so one run covers the lists of all three
    // classes.
    EXPECT_EQ(key->m_firstChannel, 95u);
    EXPECT_EQ(key->m_negativeKeySemantic, PInputKeySemantic::getEmpty());
    EXPECT_EQ(axis->m_firstChannel, 4u);
    EXPECT_EQ(button->m_firstChannel, 13u);

    // A list of another class is left to its own class.
    key->m_positiveKeySemantic = PInputKeySemantic::findByName("Key_Down");
    Zizuz::PInstanceList* list = m_cluster.findInstanceList(static_cast<Zizuz::PBase*>(key));
    ASSERT_NE(list, nullptr);
    // A class that does not match the list is no error: the call succeeds and changes nothing. A
    // pass for one class can thus be handed any list.
    EXPECT_EQ(resolveLoadedSourceChannels(list, PInputSourceJoypadAxis::getStaticClassDescriptor()),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(key->m_firstChannel, 95u);
    EXPECT_EQ(resolveLoadedSourceChannels(list, PInputSourceKey::getStaticClassDescriptor()),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(key->m_firstChannel, 96u);
}

TEST_F(InputSource, ClassesAreRegisteredWithTheirStoredMembers) {
    // The array must have room for kInputSourceClassCount entries, as the function gets no length.
    // The abstract parent comes first, so the loop below starts at 1.
    PClassDescriptor* classes[kInputSourceClassCount];
    getInputSourceClasses(classes);
    EXPECT_STREQ(classes[0]->m_name, "PInputSource");
    EXPECT_TRUE(classes[0]->hasFlag(PClassDescriptor::kFlagAbstract));
    // The order of the classes is fixed here at a few places. A class added in the middle moves
    // the ones after it and needs these indices changed.
    EXPECT_STREQ(classes[7]->m_name, "PInputSourceMouseDeltaWheel");
    EXPECT_STREQ(classes[8]->m_name, "PInputSourceTouchRotate");
    EXPECT_STREQ(classes[kInputSourceClassCount - 1]->m_name, "PInputSourceMotionControllerButton");
    for (std::uint32_t index = 1; index < kInputSourceClassCount; ++index) {
        EXPECT_EQ(classes[index]->m_parent, classes[0]) << classes[index]->m_name;
        EXPECT_FALSE(classes[index]->hasFlag(PClassDescriptor::kFlagAbstract)) << classes[index]->m_name;
        EXPECT_TRUE(classes[index]->hasFlag(PClassDescriptor::kFlagRegistered)) << classes[index]->m_name;
    }
    // These names and their order describe what a cluster stores. The channels are absent because
    // they are worked out again after loading.
    EXPECT_EQ(memberNames(classes[0]), (std::vector<std::string>{"m_typeSemantic", "m_id", "m_invert", "m_scale"}));
    EXPECT_EQ(memberNames(PInputSourceKey::getStaticClassDescriptor()),
              (std::vector<std::string>{"m_positiveKeySemantic", "m_negativeKeySemantic"}));
    EXPECT_EQ(memberNames(PInputSourceMouseDeltaY::getStaticClassDescriptor()),
              (std::vector<std::string>{"m_modifierButtonSemantic", "m_modifierKeySemantic"}));
    EXPECT_EQ(memberNames(PInputSourceMotionControllerButton::getStaticClassDescriptor()),
              (std::vector<std::string>{"m_positiveButtonSemantic"}))
        << "the negative button is not stored";
    // A kind without semantics of its own adds no members, so an empty list is right here.
    EXPECT_TRUE(memberNames(PInputSourceMotionQuatW::getStaticClassDescriptor()).empty());

    auto* positive = Zizuz::PClassDescriptor::findDataMember(PInputSourceKey::getStaticClassDescriptor(),
                                                              "m_positiveKeySemantic");
    ASSERT_NE(positive, nullptr);
    // The member's type is the semantic's descriptor. Through it a stored name is looked up in the
    // table of keys and in no other.
    EXPECT_EQ(positive->m_type, PInputKeySemantic::getNamedSemanticDescriptor());
    EXPECT_TRUE(positive->isPointer());
    // The search starts at the key class and still finds a member of the parent, unlike
    // memberNames above.
    EXPECT_EQ(Zizuz::PClassDescriptor::findDataMember(PInputSourceKey::getStaticClassDescriptor(), "m_typeSemantic")
                  ->m_type,
              PInputTypeSemantic::getNamedSemanticDescriptor());
}

}  // namespace
