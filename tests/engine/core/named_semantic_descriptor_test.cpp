/*
 * Checks the descriptor that represents a whole named semantic as a type. A small test semantic
 * lists its own values, and its descriptor is asked to enumerate them, find them by name and
 * resolve a reference to them. Descriptors also form a global list of their own, which they join
 * when constructed and leave when destroyed.
 */
#include "engine/core/named_semantic_descriptor.h"

#include <gtest/gtest.h>

#include "engine/core/named_semantic.h"
#include "engine/core/type_of.h"

namespace {

using Zizuz::PNamedSemanticDescriptor;

// The self-listing tag makes construction register the value, so declaring a local shade is enough
// for the descriptor to see it.
class PTestShade : public Zizuz::PNamedSemantic<PTestShade> {
public:
    explicit PTestShade(const char* name) : PNamedSemantic(name, Zizuz::PSelfListing{}) {}
    static PTestShade* findByName(const char* name) { return find(name); }
    static PNamedSemanticDescriptor* getNamedSemanticDescriptor() {
        // Built on the first call and kept until the program ends, so each caller gets the same
        // descriptor and it stays in the global list between tests.
        static Zizuz::PNamedSemanticDescriptorForType<PTestShade> descriptor("PTestShade");
        return &descriptor;
    }
};

// Compares addresses, not names, so another descriptor with the same name would not count.
bool isListed(PNamedSemanticDescriptor* wanted) {
    for (PNamedSemanticDescriptor* descriptor = PNamedSemanticDescriptor::getFirst(); descriptor != nullptr;
         descriptor = descriptor->getNext()) {
        if (descriptor == wanted) {
            return true;
        }
    }
    return false;
}

TEST(NamedSemanticDescriptor, ValuesOfTheSemanticAreItsType) {
    EXPECT_EQ(Zizuz::PTypeOf<PTestShade>::get(), PTestShade::getNamedSemanticDescriptor());
    EXPECT_EQ(PTestShade::getNamedSemanticDescriptor()->m_size, sizeof(PTestShade));
    EXPECT_EQ(PTestShade::getNamedSemanticDescriptor()->asClassDescriptor(), nullptr);
}

TEST(NamedSemanticDescriptor, EnumeratesFindsAndResolvesTheListedValues) {
    PTestShade dark("Dark");
    PTestShade light("Light");
    PNamedSemanticDescriptor* descriptor = PTestShade::getNamedSemanticDescriptor();
    Zizuz::PArray<void*> values;
    ASSERT_EQ(descriptor->enumerateValues(values), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(values.count(), 2u);
    EXPECT_EQ(values[0], &light) << "newest first";
    EXPECT_EQ(values[1], &dark);
    EXPECT_EQ(descriptor->findValueByName("Dark"), &dark);
    EXPECT_EQ(descriptor->findValueByName("dark"), nullptr);
    Zizuz::PType* resolved = nullptr;
    EXPECT_EQ(descriptor->m_resolveReferenceName(&resolved, "Light"), Zizuz::ZE_RESULT_NO_ERROR);
    // The resolver hands back the value's address through a PType pointer, although a shade is no
    // PType. Only the address is compared; the pointer must not be used as a type.
    EXPECT_EQ(static_cast<void*>(resolved), &light);
}

TEST(NamedSemanticDescriptor, DescriptorsLeaveTheListWhenDestroyed) {
    PNamedSemanticDescriptor* kept = PTestShade::getNamedSemanticDescriptor();
    {
        Zizuz::PNamedSemanticDescriptorForType<PTestShade> passing("PTestShadePassing");
        EXPECT_EQ(PNamedSemanticDescriptor::getFirst(), &passing);
        EXPECT_TRUE(isListed(kept));
    }
    EXPECT_TRUE(isListed(kept));
    EXPECT_NE(PNamedSemanticDescriptor::getFirst(), nullptr);
    // The descriptor is gone by now, so the walk looks for its name instead of its address.
    // Reaching the end also shows that the remaining links are intact.
    for (PNamedSemanticDescriptor* descriptor = PNamedSemanticDescriptor::getFirst(); descriptor != nullptr;
         descriptor = descriptor->getNext()) {
        EXPECT_STRNE(descriptor->m_name, "PTestShadePassing");
    }
}

}  // namespace
