/*
 * Checks the tables of named input values, the semantics, that tie a name such as Key_A to a
 * channel number. The first tests call the static lookups of the semantic classes directly: by
 * name, by enumeration and, for types, by kind. The descriptor tests then reach the same values
 * through callbacks that know them only as untyped pointers, which is how names stored in a
 * cluster turn into values and back. Where both routes give a value, the two addresses must be
 * equal. The last test looks the descriptors up in the type tree and needs the input classes
 * started first.
 */
#include "engine/scene/input_semantic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/type.h"
#include "tests/engine/scene/input_test_support.h"

namespace {

using namespace Zizuz::PInputs;
using Zizuz::PArray;
using Zizuz::PNamedSemanticDescriptor;

// A value as the reference callbacks carry it.
Zizuz::PType* asType(void* value) {
    // The address passes through void* unchanged, so the result merely carries a semantic value.
    // Nothing here reads PType members through it.
    return static_cast<Zizuz::PType*>(value);
}

// T is one of the semantic classes. A missing name is reported and then yields 0xFFFFFFFF, which
// equals none of the channels expected below, so the caller's comparison fails as well and no null
// pointer is read.
template <class T>
std::uint32_t channelOfName(const char* name) {
    T* value = T::findByName(name);
    EXPECT_NE(value, nullptr) << name;
    return value != nullptr ? value->getChannel() : 0xFFFFFFFFu;
}

template <class T>
std::uint32_t countValues() {
    PArray<T*> values;
    // EXPECT is used because googletest's ASSERT macros return without a value and so cannot stand
    // in a function that returns a count.
    EXPECT_EQ(T::enumerate(values), Zizuz::ZE_RESULT_NO_ERROR);
    return values.count();
}

TEST(InputSemantic, NamesFindTheirChannels) {
    // Joypad aliases share a channel; keys follow their listed order.
    EXPECT_EQ(channelOfName<PInputJoypadButtonSemantic>("Button_A"), 12u);
    EXPECT_EQ(channelOfName<PInputJoypadButtonSemantic>("Button_Cross"), 12u);
    EXPECT_EQ(channelOfName<PInputJoypadButtonSemantic>("Button_1"), 12u);
    // An alias is a value of its own. Code that asks whether two names mean the same button has to
    // compare channels, not pointers.
    EXPECT_NE(PInputJoypadButtonSemantic::findByName("Button_A"), PInputJoypadButtonSemantic::findByName("Button_Cross"));
    EXPECT_EQ(channelOfName<PInputJoypadButtonSemantic>("Button_RT"), 18u);
    EXPECT_EQ(channelOfName<PInputJoypadButtonSemantic>("Button_Start"), 20u);
    EXPECT_EQ(channelOfName<PInputJoypadButtonSemantic>("Button_Left"), 26u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_A"), 30u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_Z"), 55u);
    // The digits run from 1 to 9 with 0 last: Key_Z is 55, so Key_9 lies nine places on at 64 and
    // Key_0 follows at 65. The numpad digits end the same way, on 111 and 112.
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_9"), 64u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_0"), 65u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_Escape"), 66u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_F12"), 78u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_Slash"), 92u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_Delete"), 102u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_Numpad_9"), 111u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_Numpad_0"), 112u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_Numpad_Period"), 118u);
    EXPECT_EQ(channelOfName<PInputKeySemantic>("Key_AccentGrave"), 125u);
    EXPECT_EQ(channelOfName<PInputAxisSemantic>("XAxis_0"), 1u);
    EXPECT_EQ(channelOfName<PInputAxisSemantic>("Gyro"), 10u);
    EXPECT_EQ(channelOfName<PInputMouseButtonSemantic>("Button_RightMB"), 13u);
    EXPECT_EQ(channelOfName<PInputMotionControllerButtonSemantic>("Button_MotionTrigger"), 29u);
    EXPECT_EQ(channelOfName<PInputMotionControllerButtonSemantic>("Button_Start"), 20u);
    EXPECT_EQ(channelOfName<PInputChannelSemantic>("Button_Triangle"), 14u);
    // Channel 12 is also that of Button_A. Mouse and joypad buttons share numbers, so a channel
    // has a meaning only together with the kind of device it is read from.
    EXPECT_EQ(channelOfName<PInputChannelSemantic>("Button_MiddleMB"), 12u);
    EXPECT_EQ(channelOfName<PInputChannelSemantic>("Key_Right_Alt"), 124u);
}

TEST(InputSemantic, LookupsAreExact) {
    EXPECT_EQ(PInputKeySemantic::findByName("key_a"), nullptr);
    // Names are compared whole: the trailing space makes this a miss, as the lower case does
    // above.
    EXPECT_EQ(PInputKeySemantic::findByName("Key_A "), nullptr);
    EXPECT_EQ(PInputKeySemantic::findByName(nullptr), nullptr);
    EXPECT_EQ(PInputAxisSemantic::findByName("Empty"), nullptr) << "axes have no Empty";
    EXPECT_EQ(PInputKeySemantic::findByName("Button_A"), nullptr) << "each semantic holds its own names";
    // The channel names cover joypad buttons, mouse buttons and keys. Axis names and the motion
    // controller's own button names stay out.
    EXPECT_EQ(PInputChannelSemantic::findByName("XAxis_0"), nullptr);
    EXPECT_EQ(PInputChannelSemantic::findByName("Button_MotionMain"), nullptr);
    EXPECT_EQ(PInputTypeSemantic::findByName("key"), nullptr);
}

TEST(InputSemantic, EnumerationCountsAndOrder) {
    EXPECT_EQ(countValues<PInputTypeSemantic>(), 27u);
    EXPECT_EQ(countValues<PInputAxisSemantic>(), 10u);
    EXPECT_EQ(countValues<PInputJoypadButtonSemantic>(), 44u);
    // 96 keys on channels 30 to 125, plus Empty.
    EXPECT_EQ(countValues<PInputKeySemantic>(), 97u);
    EXPECT_EQ(countValues<PInputMouseButtonSemantic>(), 4u);
    EXPECT_EQ(countValues<PInputMotionControllerButtonSemantic>(), 9u);
    // The joypad, mouse and key counts add up to 145. A total of 143 fits one Empty entry standing
    // in for three.
    EXPECT_EQ(countValues<PInputChannelSemantic>(), 143u);

    PArray<PInputKeySemantic*> keys;
    ASSERT_EQ(PInputKeySemantic::enumerate(keys), Zizuz::ZE_RESULT_NO_ERROR);
    std::set<std::string> names;
    std::uint32_t previous = 0;
    for (std::uint32_t index = 0; index < keys.count(); ++index) {
        names.insert(keys[index]->m_name);
        if (index > 0) {
            // The first entry is Empty on channel 0, so the step to index 1 is 30 and lands on
            // Key_A. After that each key is one above the last, which brings index 96 to 30 + 95 =
            // 125. A key inserted in the middle of the table shifts the channels of those after
            // it.
            EXPECT_EQ(keys[index]->getChannel(), previous + (index == 1 ? 30u : 1u)) << keys[index]->m_name;
        }
        previous = keys[index]->getChannel();
    }
    EXPECT_EQ(names.size(), 97u) << "every name once";
    EXPECT_EQ(keys[0], PInputKeySemantic::getEmpty());

    // Every button and key name of the other semantics is a channel name on the same channel.
    PArray<PInputChannelSemantic*> channels;
    ASSERT_EQ(PInputChannelSemantic::enumerate(channels), Zizuz::ZE_RESULT_NO_ERROR);
    for (PInputChannelSemantic* channel : channels) {
        PInputJoypadButtonSemantic* button = PInputJoypadButtonSemantic::findByName(channel->m_name);
        PInputMouseButtonSemantic* mouse = PInputMouseButtonSemantic::findByName(channel->m_name);
        PInputKeySemantic* key = PInputKeySemantic::findByName(channel->m_name);
        // This also guards the choice below, which reads key when neither of the other two lookups
        // found the name.
        ASSERT_TRUE(button != nullptr || mouse != nullptr || key != nullptr) << channel->m_name;
        // If a name is in more than one table, the joypad value decides, then the mouse value.
        std::uint32_t expected = button != nullptr ? button->getChannel()
                                 : mouse != nullptr ? mouse->getChannel()
                                                    : key->getChannel();
        EXPECT_EQ(channel->getChannel(), expected) << channel->m_name;
    }
}

TEST(InputSemantic, EnumerationReplacesTheArrayContents) {
    PArray<PInputMouseButtonSemantic*> values;
    // Nine null slots are more than the four values to come, so entries left over from before
    // would show up in the count or as nulls in the loop.
    ASSERT_EQ(values.resize(9), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PInputMouseButtonSemantic::enumerate(values), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(values.count(), 4u);
    EXPECT_TRUE(values.isOwned());
    for (PInputMouseButtonSemantic* value : values) {
        EXPECT_NE(value, nullptr);
    }
}

TEST(InputSemantic, TypeValuesStandForTheirKinds) {
    for (std::uint32_t index = 0; index < static_cast<std::uint32_t>(PInputType::Count); ++index) {
        auto type = static_cast<PInputType>(index);
        PInputTypeSemantic* value = PInputTypeSemantic::get(type);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(PInputTypeSemantic::typeOf(value), type);
        // The name leads back to the same table entry, so the kind, the value and the name can
        // each be turned into the others without loss.
        EXPECT_EQ(PInputTypeSemantic::findByName(value->m_name), value);
    }
    EXPECT_STREQ(PInputTypeSemantic::get(PInputType::Key)->m_name, "Key");
    EXPECT_STREQ(PInputTypeSemantic::get(PInputType::CameraTrackerZ)->m_name, "CameraTrackerZ");
    // Count is one past the last kind. It has no value of its own, and typeOf uses it as the
    // answer for "no kind".
    EXPECT_EQ(PInputTypeSemantic::get(PInputType::Count), nullptr);
    EXPECT_EQ(PInputTypeSemantic::typeOf(nullptr), PInputType::Count);
    // A type value that is not one of the table's (a copy elsewhere) is no kind.
    PInputTypeSemantic stray("Key");
    // The stray has the name of a real kind and is still refused, so typeOf goes by the address of
    // the value and not by its name.
    EXPECT_EQ(PInputTypeSemantic::typeOf(&stray), PInputType::Count);
}

TEST(InputSemanticDescriptor, FormatsAndParsesNames) {
    PNamedSemanticDescriptor* mouse = PInputMouseButtonSemantic::getNamedSemanticDescriptor();
    EXPECT_STREQ(mouse->m_name, "PInputMouseButtonSemantic");
    EXPECT_EQ(mouse->m_size, sizeof(PInputMouseButtonSemantic));
    EXPECT_EQ(mouse->asNamedSemanticDescriptor(), mouse);

    const char* name = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(mouse->m_getReferenceName(asType(PInputMouseButtonSemantic::findByName("Button_LeftMB")), &name, &length),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(name, "Button_LeftMB");
    // The length includes the terminating zero: Button_LeftMB has 13 letters and gives 14.
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(mouse->m_getReferenceName(nullptr, &name, &length), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);

    // A non-null start value shows that a failed lookup clears the output and does not leave the
    // old pointer in place. The address is never read.
    Zizuz::PType* value = reinterpret_cast<Zizuz::PType*>(1);
    EXPECT_EQ(PInputAxisSemantic::getNamedSemanticDescriptor()->m_resolveReferenceName(&value, "Empty"),
              Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(value, nullptr);
    ASSERT_EQ(PInputAxisSemantic::getNamedSemanticDescriptor()->m_resolveReferenceName(&value, "YAxis_1"),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(static_cast<void*>(value), PInputAxisSemantic::findByName("YAxis_1"));

    // The descriptor does not know the semantic's class at compile time, so it fills an array of
    // untyped pointers.
    PArray<void*> all;
    ASSERT_EQ(PInputMotionControllerButtonSemantic::getNamedSemanticDescriptor()->getAllValues(all),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(all.count(), 9u);
    EXPECT_EQ(PInputKeySemantic::getNamedSemanticDescriptor()->findValue("Key_Q"),
              PInputKeySemantic::findByName("Key_Q"));
}

TEST(InputSemanticDescriptor, StoredReferencesResolveToTheValues) {
    // The callbacks through which a cluster's stored names become values and back.
    PNamedSemanticDescriptor* keys = PInputKeySemantic::getNamedSemanticDescriptor();
    // This is the round trip of one reference: the name gives a value, and that value gives the
    // name again.
    Zizuz::PType* resolved = nullptr;
    ASSERT_EQ(keys->m_resolveReferenceName(&resolved, "Key_Space"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(static_cast<void*>(resolved), PInputKeySemantic::findByName("Key_Space"));
    const char* name = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(keys->m_getReferenceName(resolved, &name, &length), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(name, "Key_Space");
    EXPECT_EQ(length, 10u);
    // resolved still points at Key_Space from the lookup above, so the null check that follows
    // shows a miss overwriting an earlier hit.
    EXPECT_EQ(keys->m_resolveReferenceName(&resolved, "Key_Nothing"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(resolved, nullptr);
}

TEST(InputSemanticDescriptor, RegistrationEntersEveryTypeIntoTheTypeTree) {
    // This has to come before the lookups by type name, which depend on the descriptors being
    // registered.
    ZizuzTest::ensureInputClassesStarted();
    const char* names[] = {"PInputTypeSemantic", "PInputAxisSemantic", "PInputJoypadButtonSemantic",
                           "PInputKeySemantic", "PInputMouseButtonSemantic",
                           "PInputMotionControllerButtonSemantic", "PInputChannelSemantic"};
    std::set<PNamedSemanticDescriptor*> listed;
    auto& descriptors = PNamedSemanticDescriptor::getDescriptorList();
    for (PNamedSemanticDescriptor* descriptor = descriptors.first(); descriptor != nullptr;
         descriptor = descriptors.next(descriptor)) {
        // The descriptors are linked in a list that is walked node by node. Collecting them first
        // lets each name below be checked with one set lookup.
        listed.insert(descriptor);
    }
    for (const char* name : names) {
        Zizuz::PType* type = Zizuz::PType::findType(name);
        ASSERT_NE(type, nullptr) << name;
        ASSERT_NE(type->asNamedSemanticDescriptor(), nullptr) << name;
        // A type must be reachable both ways, by name in the type tree and as a member of the
        // descriptor list.
        EXPECT_EQ(listed.count(type->asNamedSemanticDescriptor()), 1u) << name;
    }
}

}  // namespace
