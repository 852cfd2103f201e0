/*
 * Checks how annotations hang on their holders and are found again. An annotation is itself a node
 * of its holder's list, so adding, clearing and destroying only change links, and the tests can
 * keep both sides on the stack. The last test looks at annotations that reflection attaches to the
 * count members of the engine's arrays.
 */
#include "engine/core/annotation.h"

#include <gtest/gtest.h>

#include "engine/core/class_descriptor.h"
#include "engine/core/engine_array_reflection.h"
#include "engine/core/type_default.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PAnnotatable;
using Zizuz::PAnnotation;
using Zizuz::PAnnotationKey;
using Zizuz::PAnnotationWithValue;

TEST(Annotation, AnnotationsAreFoundByTheirKeyObjectNotItsName) {
    PAnnotationKey key("Colour", 0, 0);
    // Equal to the first key in all its arguments, so only the address can tell the two apart.
    PAnnotationKey sameName("Colour", 0, 0);
    PAnnotatable holder;
    PAnnotationWithValue<unsigned int> colour(&key, Zizuz::PTypeDefault<unsigned int>::getInstance(), 0xFF8000u);
    PAnnotatable::addAnnotation(&holder, &colour);
    EXPECT_EQ(PAnnotatable::findAnnotation(&holder, &key), &colour);
    EXPECT_EQ(PAnnotatable::findAnnotation(&holder, &sameName), nullptr);
    EXPECT_EQ(*static_cast<unsigned int*>(colour.getValue()), 0xFF8000u);
    PAnnotation plain(&sameName, nullptr);
    EXPECT_EQ(plain.getValue(), nullptr);
}

TEST(Annotation, ClearingUnlinksWithoutFreeing) {
    PAnnotationKey key("Weight", 0, 0);
    PAnnotatable holder;
    PAnnotationWithValue<unsigned int> first(&key, Zizuz::PTypeDefault<unsigned int>::getInstance(), 1);
    PAnnotationWithValue<unsigned int> second(&key, Zizuz::PTypeDefault<unsigned int>::getInstance(), 2);
    PAnnotatable::addAnnotation(&holder, &first);
    PAnnotatable::addAnnotation(&holder, &second);
    EXPECT_EQ(PAnnotatable::findAnnotation(&holder, &key), &second) << "new annotations go to the head";
    PAnnotatable::clearAnnotations(&holder);
    EXPECT_EQ(PAnnotatable::findAnnotation(&holder, &key), nullptr);
    // Both objects are still alive after the clear and can be asked, since the list does not own
    // them.
    EXPECT_FALSE(first.isLinked());
    EXPECT_FALSE(second.isLinked());
    {
        // Destroyed at the end of this block; had it stayed linked, the holder would point into
        // dead stack memory.
        PAnnotationWithValue<unsigned int> scoped(&key, Zizuz::PTypeDefault<unsigned int>::getInstance(), 3);
        PAnnotatable::addAnnotation(&holder, &scoped);
    }
    EXPECT_EQ(PAnnotatable::findAnnotation(&holder, &key), nullptr) << "a destroyed annotation leaves its list";
}

TEST(Annotation, EngineArrayCountsCarryTheWriteMask) {
    ZizuzTest::ensureReflectionStarted();
    for (Zizuz::PClassDescriptor* arrayClass :
         {Zizuz::PClassOf<Zizuz::PArray<unsigned char>>::get(), Zizuz::PClassOf<Zizuz::PSharray<Zizuz::PString>>::get()}) {
        SCOPED_TRACE(arrayClass->m_name);
        Zizuz::PClassDataMember* count = Zizuz::PClassDescriptor::findDataMember(arrayClass, "m_count");
        ASSERT_NE(count, nullptr);
        PAnnotation* mask = PAnnotatable::findAnnotation(count, Zizuz::getWriteMaskAnnotationKey());
        ASSERT_NE(mask, nullptr);
        EXPECT_STREQ(mask->m_key->m_name, "WriteMask");
        EXPECT_STREQ(mask->m_type->m_name, "PUInt32");
        // The mask covers the low 31 bits and leaves out bit 31, which the arrays use to mark a
        // buffer they do not own.
        EXPECT_EQ(*static_cast<unsigned int*>(mask->getValue()), 0x7FFFFFFFu);
        // The list is a ring, so with one annotation two steps lead back to it; a second
        // registration would make the ring longer.
        EXPECT_EQ(mask->m_next->m_next, mask) << "registered once";
    }
}

}  // namespace
