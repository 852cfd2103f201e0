// The scene render pass type registry: lookup by name, registration,
// numbering, the variants-loaded refusal and shutdown.
#include "engine/rendering/scene_render_pass_type.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/class_descriptor.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Checks the list of scene render pass types, which is shared by the whole process. Each
// registration puts a type at the head, so listing, lookup and numbering all meet the newest
// first. Numbering gives each listed type an index and sets how many trailing bytes an effect
// variant gets. Releasing drops the dynamic types and resets the count, but leaves the static ones
// listed, so the fixture unregisters those itself.
std::uint32_t listedCount() {
    PArray<PSceneRenderPassType*> types;
    // A failed listing reads as 0, which fails the comparisons with the engine type count.
    return listSceneRenderPassTypes(types) == ZE_RESULT_NO_ERROR ? types.count() : 0;
}

// Reads the size from the static class descriptor, which outlives a test: numbering sets it to 8
// bytes per type and releasing sets it back to 0.
std::uint32_t variantTrailingBytes() {
    return PEffectVariant::getStaticClassDescriptor()->m_extraSizePerInstance;
}

// Each test starts from the engine's fourteen types, listed in table order,
// and leaves the registry empty.
class SceneRenderPassTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests rely on exact positions and indices, and a type left over from another test
        // would shift them.
        ASSERT_EQ(PSceneRenderPassType::first(), nullptr) << "another test left types listed";
        for (std::uint32_t i = 0; i < kEngineSceneRenderPassTypeCount; ++i) {
            ASSERT_EQ(registerSceneRenderPassType(getEngineSceneRenderPassType(i)), ZE_RESULT_NO_ERROR);
        }
    }
    void TearDown() override {
        // Released first to remove types a test created by lookup; the loop then takes out the
        // static records, which this call leaves listed.
        releaseSceneRenderPassTypes();
        for (std::uint32_t i = 0; i < kEngineSceneRenderPassTypeCount; ++i) {
            unregisterSceneRenderPassType(getEngineSceneRenderPassType(i));
        }
    }
};

TEST_F(SceneRenderPassTypes, TheEngineTypesCarryTheirAttributeWords) {
    const struct {
        const char* name;
        std::uint32_t mask;
    } rows[] = {{"Opaque", 1},     {"Transparent", 16}, {"Shadow", 256}, {"ShadowTransparent", 512},
                {"ZPrePass", 4096}, {"NULL", 0},         {"SAOBlur", 0}};
    for (const auto& row : rows) {
        // A missing name would be created here instead of failing, with mask 0 and m_dynamic set.
        // For the rows with mask 0, only the m_dynamic check and the count below can tell the
        // difference.
        PSceneRenderPassType* type = findOrCreateSceneRenderPassType(row.name);
        ASSERT_NE(type, nullptr) << row.name;
        EXPECT_STREQ(type->getName(), row.name);
        EXPECT_EQ(type->m_mask, row.mask) << row.name;
        EXPECT_FALSE(type->m_dynamic) << row.name;
    }
    EXPECT_EQ(listedCount(), kEngineSceneRenderPassTypeCount) << "the lookups created nothing";
    EXPECT_EQ(getNullSceneRenderPassType(), PSceneRenderPassType::find("NULL"));

    PNamedSemanticDescriptor* descriptor = getSceneRenderPassTypeDescriptor();
    EXPECT_STREQ(descriptor->m_name, "PSceneRenderPassType");
    EXPECT_EQ(descriptor->m_size, 32u);
    EXPECT_EQ(descriptor->m_alignment, 8u);
}

TEST_F(SceneRenderPassTypes, LookupIgnoresCaseWhileRegistrationComparesExactly) {
    PSceneRenderPassType* opaque = getOpaqueSceneRenderPassType();
    EXPECT_EQ(findOrCreateSceneRenderPassType("opaque"), opaque);

    // New types go to the head, so an unchanged head shows that neither refused record was linked
    // in.
    PSceneRenderPassType* const head = PSceneRenderPassType::first();
    PSceneRenderPassType nameless;
    EXPECT_EQ(registerSceneRenderPassType(&nameless), ZE_RESULT_INSUFFICIENT_DATA);
    PSceneRenderPassType twin("Opaque", false, 1);
    EXPECT_EQ(registerSceneRenderPassType(&twin), ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(PSceneRenderPassType::first(), head) << "refusals leave the list unchanged";

    PSceneRenderPassType shouted;
    // The name differs from "Opaque" only in case, and the record is still listed. Its index stays
    // -1 until the next numbering.
    initSceneRenderPassType(&shouted, "OPAQUE", false, 2);
    EXPECT_EQ(PSceneRenderPassType::first(), &shouted);
    EXPECT_EQ(shouted.m_index, -1);
    // The newest record is met first, so it wins for every spelling.
    EXPECT_EQ(findOrCreateSceneRenderPassType("opaque"), &shouted);
    EXPECT_EQ(findOrCreateSceneRenderPassType("Opaque"), &shouted);
    // The record lives on the stack, so it must be unlinked before the test returns. With it gone,
    // the lookup reaches the engine's type again.
    unregisterSceneRenderPassType(&shouted);
    EXPECT_EQ(findOrCreateSceneRenderPassType("Opaque"), opaque);
}

TEST_F(SceneRenderPassTypes, NumberingCountsFromTheNewestAndReservesOnePassPerTypeInVariants) {
    ASSERT_EQ(numberSceneRenderPassTypes(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getSceneRenderPassTypeCount(), 14u);
    EXPECT_EQ(getEngineSceneRenderPassType(13)->m_index, 0) << "the last registered";
    EXPECT_EQ(getOpaqueSceneRenderPassType()->m_index, 13) << "the first registered";
    // One 8-byte slot per numbered type: 14 x 8 = 112 bytes.
    EXPECT_EQ(variantTrailingBytes(), 14u * 8u);

    // Made after numbering: no index, yet found by search.
    PSceneRenderPassType* late = findOrCreateSceneRenderPassType("BloomComposite");
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->m_dynamic);
    EXPECT_EQ(late->m_index, -1);
    EXPECT_EQ(late->m_mask, 0u);
    EXPECT_EQ(findOrCreateSceneRenderPassType("bloomcomposite"), late);
    // The count is the one fixed by the last numbering, so a type added since does not raise it.
    EXPECT_EQ(getSceneRenderPassTypeCount(), 14u);

    // A second numbering without the list changing gives the same indices.
    unregisterSceneRenderPassType(late);
    std::int32_t before[kEngineSceneRenderPassTypeCount];
    for (std::uint32_t i = 0; i < kEngineSceneRenderPassTypeCount; ++i) {
        before[i] = getEngineSceneRenderPassType(i)->m_index;
    }
    ASSERT_EQ(numberSceneRenderPassTypes(), ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < kEngineSceneRenderPassTypeCount; ++i) {
        EXPECT_EQ(getEngineSceneRenderPassType(i)->m_index, before[i]) << i;
    }
}

TEST_F(SceneRenderPassTypes, NumberingIsRefusedOnceVariantsAreLoadedUntilShutdown) {
    ASSERT_EQ(numberSceneRenderPassTypes(), ZE_RESULT_NO_ERROR);
    PSceneRenderPassType* late = findOrCreateSceneRenderPassType("Outline");
    ASSERT_NE(late, nullptr);
    // From here numbering is refused, since a new count would no longer match the trailing table
    // of variants already loaded.
    markEffectVariantsLoaded();
    // The same code that registration returns for a duplicate name, so here it does not point to a
    // name clash.
    EXPECT_EQ(numberSceneRenderPassTypes(), ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(late->m_index, -1) << "nothing renumbered";
    EXPECT_EQ(getSceneRenderPassTypeCount(), 14u);

    // Also clears the variants-loaded mark, which is why the numbering at the end of the test
    // succeeds.
    releaseSceneRenderPassTypes();
    EXPECT_EQ(getSceneRenderPassTypeCount(), 0u);
    EXPECT_EQ(variantTrailingBytes(), 0u) << "variants loaded next get no lookup table";
    EXPECT_FALSE(areEffectVariantsLoaded());
    EXPECT_EQ(PSceneRenderPassType::find("Outline"), nullptr) << "dynamic types are gone";
    EXPECT_EQ(listedCount(), kEngineSceneRenderPassTypeCount);
    // The count is 0 while the index still reads 13, so an index alone does not show that
    // numbering is in force.
    EXPECT_EQ(getOpaqueSceneRenderPassType()->m_index, 13) << "static records keep their last index";
    EXPECT_EQ(numberSceneRenderPassTypes(), ZE_RESULT_NO_ERROR);
}

// Names come from cluster data; the name block holds 63 characters and the NUL.
TEST_F(SceneRenderPassTypes, NamesTooLongForTheirBlockAreRefusedAndResolveToNotFound) {
    const std::string longest(63, 'a');
    PSceneRenderPassType* kept = findOrCreateSceneRenderPassType(longest.c_str());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::string(kept->getName()), longest);

    ZizuzTest::RecordingSink sink;
    // 64 is the first length refused, since its NUL would need a 65th byte; the others lie further
    // past the limit.
    for (std::size_t length : {64u, 65u, 300u}) {
        const std::string tooLong(length, 'b');
        EXPECT_EQ(findOrCreateSceneRenderPassType(tooLong.c_str()), nullptr) << length;
        // Starts as a valid pointer, so the null check below proves that a failed resolve clears
        // the output instead of leaving it untouched.
        PType* resolved = reinterpret_cast<PType*>(kept);
        EXPECT_EQ(getSceneRenderPassTypeDescriptor()->m_resolveReferenceName(&resolved, tooLong.c_str()),
                  ZE_RESULT_OBJECT_NOT_FOUND);
        EXPECT_EQ(resolved, nullptr);
    }
    EXPECT_FALSE(sink.lines().empty());
    // Also rules out that a long name was cut to 63 characters and listed in that form.
    EXPECT_EQ(PSceneRenderPassType::first(), kept) << "nothing was added";
    EXPECT_EQ(findOrCreateSceneRenderPassType(nullptr), nullptr);
}

TEST_F(SceneRenderPassTypes, NothingIsAddedWhenThePoolsHaveNoMemory) {
    PSceneRenderPassType* const head = PSceneRenderPassType::first();
    {
        // Memory is short only within this block. The same name is created afterwards, which shows
        // that the failed attempt left nothing in its way.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(findOrCreateSceneRenderPassType("Exhausted"), nullptr);
    }
    EXPECT_EQ(PSceneRenderPassType::first(), head);
    EXPECT_NE(findOrCreateSceneRenderPassType("Exhausted"), nullptr);
}

TEST_F(SceneRenderPassTypes, EnumerationFollowsTheListAndReusesARightSizedArray) {
    PArray<PSceneRenderPassType*> types;
    ASSERT_EQ(listSceneRenderPassTypes(types), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(types.count(), kEngineSceneRenderPassTypeCount);
    EXPECT_EQ(types[0], getEngineSceneRenderPassType(13));
    EXPECT_EQ(types[13], getOpaqueSceneRenderPassType());
    // The second listing has the same number of entries, so it must refill this block rather than
    // allocate another.
    PSceneRenderPassType** const block = types.begin();
    ASSERT_EQ(listSceneRenderPassTypes(types), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(types.begin(), block);

    PSceneRenderPassType* added = findOrCreateSceneRenderPassType("Glow");
    PArray<void*> values;
    // The descriptor lists the values in the same order as the registry, so the type just added
    // comes first of 15.
    ASSERT_EQ(getSceneRenderPassTypeDescriptor()->getAllValues(values), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(values.count(), kEngineSceneRenderPassTypeCount + 1);
    EXPECT_EQ(values[0], added);
}

}  // namespace
