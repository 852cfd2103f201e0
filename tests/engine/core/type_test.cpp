/*
 * Checks the type objects behind reflection: the scalar singletons with their names, sizes and
 * alignments, byte swapping, the fallbacks of the plain type, and the callbacks that turn a type
 * pointer into a name and back. Tests that look types up by name first make sure reflection has
 * started, since the lookup goes through a shared tree. Types built on the stack here are never
 * inserted into it.
 */
#include "engine/core/type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/type_default.h"
#include "engine/core/type_of.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PType;
using Zizuz::PTypeDefault;

struct ScalarCase {
    PType* type;
    const char* name;
    std::uint32_t size;
    std::uint32_t alignment;
};

TEST(Type, ScalarTypesHaveTheirRegisteredNamesSizesAndAlignments) {
    const ScalarCase cases[] = {
        {PTypeDefault<bool>::getInstance(), "bool", 1, 1},
        {PTypeDefault<char>::getInstance(), "PChar", 1, 1},
        {PTypeDefault<unsigned char>::getInstance(), "PUInt8", 1, 1},
        {PTypeDefault<short>::getInstance(), "PInt16", 2, 2},
        {PTypeDefault<unsigned short>::getInstance(), "PUInt16", 2, 2},
        {PTypeDefault<int>::getInstance(), "PInt32", 4, 4},
        {PTypeDefault<unsigned int>::getInstance(), "PUInt32", 4, 4},
        {PTypeDefault<long long>::getInstance(), "PInt64", 8, 8},
        {PTypeDefault<unsigned long long>::getInstance(), "PUInt64", 8, 8},
        {PTypeDefault<float>::getInstance(), "float", 4, 4},
        {PTypeDefault<double>::getInstance(), "double", 8, 8},
        {PTypeDefault<Zizuz::PQWord>::getInstance(), "PUInt128", 16, 16},
    };
    // The table above only collects pointers; the names, sizes and tree entries behind them are
    // read after this call.
    ZizuzTest::ensureReflectionStarted();
    for (const ScalarCase& scalar : cases) {
        SCOPED_TRACE(scalar.name);
        EXPECT_STREQ(scalar.type->m_name, scalar.name);
        EXPECT_EQ(scalar.type->m_size, scalar.size);
        EXPECT_EQ(scalar.type->m_alignment, scalar.alignment);
        EXPECT_EQ(scalar.type->asClassDescriptor(), nullptr);
        // Compares addresses: a lookup by name must give the singleton itself, not an equal type.
        EXPECT_EQ(PType::findType(scalar.name), scalar.type) << "registered as a built-in type";
    }
}

// C++ treats long and long long, and char and signed char, as distinct types even where they have
// the same width. PTypeOf has to map such spellings to one object, or pointer comparison between
// types would fail.
TEST(Type, NativeIntegerSpellingsShareOneScalarType) {
    EXPECT_EQ(Zizuz::PTypeOf<std::int64_t>::get(), PTypeDefault<long long>::getInstance());
    EXPECT_EQ(Zizuz::PTypeOf<std::uint64_t>::get(), PTypeDefault<unsigned long long>::getInstance());
    EXPECT_EQ(Zizuz::PTypeOf<signed char>::get(), PTypeDefault<char>::getInstance());
}

TEST(Type, EndianSwapReversesEachWidthAndLeavesBytesAlone) {
    unsigned char word[16];
    for (int i = 0; i < 16; ++i) {
        word[i] = static_cast<unsigned char>(i);
    }
    EXPECT_TRUE(PTypeDefault<Zizuz::PQWord>::getInstance()->endianSwap(word, true));
    // Bytes 0 to 15 were stored in order, so after a full reversal position 0 holds 15 and
    // position 15 holds 0.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(word[i], 15 - i);
    }
    std::uint32_t value = 0x11223344;
    EXPECT_TRUE(PTypeDefault<unsigned int>::getInstance()->endianSwap(&value, false));
    EXPECT_EQ(value, 0x44332211u);
    // The signed 16-bit type is given unsigned storage, so the swapped pattern compares without
    // sign extension.
    std::uint16_t half = 0xA1B2;
    EXPECT_TRUE(PTypeDefault<short>::getInstance()->endianSwap(&half, true));
    EXPECT_EQ(half, 0xB2A1);
    double number = 1.5;
    // The double is compared through its bits, because a swapped pattern is no longer a meaningful
    // number and could even be a NaN, which never equals itself.
    std::uint64_t bits;
    std::memcpy(&bits, &number, 8);
    EXPECT_TRUE(PTypeDefault<double>::getInstance()->endianSwap(&number, true));
    std::uint64_t swapped;
    std::memcpy(&swapped, &number, 8);
    EXPECT_EQ(swapped, __builtin_bswap64(bits));
    // With a single byte there is nothing to reverse, but the call still reports success. False is
    // the answer of a type that cannot swap, as the plain type below shows.
    for (PType* oneByte : {static_cast<PType*>(PTypeDefault<bool>::getInstance()),
                           static_cast<PType*>(PTypeDefault<char>::getInstance()),
                           static_cast<PType*>(PTypeDefault<unsigned char>::getInstance())}) {
        unsigned char byte = 0x5A;
        EXPECT_TRUE(oneByte->endianSwap(&byte, true));
        EXPECT_EQ(byte, 0x5A);
    }
}

TEST(Type, ThePlainTypeCannotSwapOrConvertForScripts) {
    PType plain("PTestPlainType", 4, 4);
    std::uint32_t value = 0x01020304;
    EXPECT_FALSE(plain.endianSwap(&value, true));
    EXPECT_EQ(value, 0x01020304u);
    // Created after the refused swap, so the three lines counted below come from the script calls
    // alone.
    ZizuzTest::RecordingSink sink;
    plain.getValueFromScriptContext(nullptr, &value);
    plain.putPointerToScriptContext(nullptr, nullptr);
    // A type without a name must still give a readable message, so 'Unnamed' stands in for the
    // null pointer.
    PType unnamed(nullptr, 4, 4);
    unnamed.putValueToScriptContext(nullptr, &value);
    ASSERT_EQ(sink.lines().size(), 3u);
    EXPECT_EQ(sink.lines()[0], "Type::getValueFromScriptContext: Not implemented for 'PTestPlainType' type");
    EXPECT_EQ(sink.lines()[1], "Type::putPointerToScriptContext: Not implemented for 'PTestPlainType' type");
    EXPECT_EQ(sink.lines()[2], "Type::putValueToScriptContext: Not implemented for 'Unnamed' type");
    EXPECT_EQ(sink.levels()[0], 3u);
}

TEST(Type, SpecialTypesDescribeTypePointersAndResultCodes) {
    ZizuzTest::ensureReflectionStarted();
    PType* typeType = Zizuz::getPTypeType();
    EXPECT_STREQ(typeType->m_name, "PType");
    EXPECT_EQ(typeType->m_size, sizeof(PType));
    EXPECT_EQ(typeType->m_alignment, 8u);
    EXPECT_EQ(PType::findType("PType"), typeType);
    PType* resultType = Zizuz::getPResultType();
    EXPECT_STREQ(resultType->m_name, "Zizuz::PResult");
    EXPECT_EQ(resultType->m_size, 4u);
    EXPECT_EQ(PType::findType("Zizuz::PResult"), nullptr) << "the result type is in no tree";
}

TEST(Type, ReferenceCallbacksStoreTypesByNameExceptClassesCreatedAtLoad) {
    ZizuzTest::ensureReflectionStarted();
    PType* typeType = Zizuz::getPTypeType();
    Zizuz::PClassDescriptor* classType = Zizuz::PClassDescriptor::getStaticClassDescriptor();
    PType* stored = ZizuzTest::PTestCircle::getStaticClassDescriptor();
    const char* name = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(typeType->m_getReferenceName(stored, &name, &length), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(name, "PTestCircle");
    // The length includes the terminating zero: 11 characters give 12.
    EXPECT_EQ(length, std::strlen("PTestCircle") + 1);
    PType* resolved = nullptr;
    EXPECT_EQ(typeType->m_resolveReferenceName(&resolved, "PTestCircle"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(resolved, stored);
    EXPECT_EQ(classType->m_resolveReferenceName(&resolved, "NoSuchClass"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    // The pointer still held PTestCircle from the call before, so null here proves that a failed
    // lookup clears it.
    EXPECT_EQ(resolved, nullptr);

    // Declared before the class that refers to it, so it is destroyed after that class.
    Zizuz::PNamespace scratch;
    Zizuz::PClassDescriptorDynamic loaded(&scratch, "PTestLoadedShape", ZizuzTest::PTestCircle::getStaticClassDescriptor());
    // A marker value: both refusals below must leave the caller's pointer as it was.
    name = "untouched";
    // The same loaded class is refused with different codes, depending on whether the general type
    // or the class type is asked.
    EXPECT_EQ(typeType->m_getReferenceName(&loaded, &name, &length), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(classType->m_getReferenceName(&loaded, &name, &length), Zizuz::ZE_RESULT_WRONG_TYPE);
    EXPECT_STREQ(name, "untouched");
}

// Code that walks types must test these pointers before calling them.
TEST(Type, AResolverIsMissingOnTypesThatAreNotReferences) {
    EXPECT_EQ(PTypeDefault<int>::getInstance()->m_resolveReferenceName, nullptr);
    EXPECT_EQ(PTypeDefault<int>::getInstance()->m_getReferenceName, nullptr);
}

}  // namespace
