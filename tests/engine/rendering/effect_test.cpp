// Effects and effect variants: the context-variant search over sorted keys,
// the pass lookup a loaded list of variants gets from its trailing block,
// and the pass search for types the lookup does not hold.
#include "engine/rendering/effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/rendering/scene_render_pass_type.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// A switch that writes given words and answers a given result, counting
// how often it is asked.
class ScriptedSwitch : public PContextSwitch {
public:
    // Passes 2 as the word count to the base for each switch, however many words the script holds.
    // The scripts in these tests hold at most one word, so a switch stays within what it declares,
    // while the overrun test can reach a large declared total with little data.
    ScriptedSwitch(const char* name, std::vector<std::uint32_t> words, PResult result = ZE_RESULT_NO_ERROR)
        : PContextSwitch(name, 2, true), m_words(std::move(words)), m_result(result) {}
    // Writes through the caller's cursor and moves it on, so the next switch continues where this
    // one ended. There is no bound check here: the caller must have room for the words before it
    // asks. The words are written before the result is returned, so a script with a non-zero
    // result could still leave words behind.
    PResult appendKey(PEffect*, const PMeshInstance*, const PRendererSettings*, std::uint32_t** cursor,
                      PMeshSegmentContext*, const PRenderContext*) override {
        ++m_asked;
        for (std::uint32_t word : m_words) {
            *(*cursor)++ = word;
        }
        return m_result;
    }

    // Public so that a test can change the script between two searches on the same effect.
    std::vector<std::uint32_t> m_words;
    PResult m_result;
    int m_asked = 0;
};

// Stores the keys in the order given, without sorting. The search expects sorted keys, so callers
// list shorter keys first and equal lengths by word. The position in the list is the number that
// findContextVariant returns. A failed ASSERT leaves only this helper, not the test that called
// it.
void setKeys(PEffect& effect, const std::vector<std::vector<std::uint32_t>>& keys) {
    ASSERT_EQ(effect.m_contextVariantSwitches.resize(static_cast<std::uint32_t>(keys.size())), ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(effect.m_contextVariantSwitches[i].setWords(keys[i].data(), static_cast<std::uint32_t>(keys[i].size())),
                  ZE_RESULT_NO_ERROR);
    }
}

// The effect gets bare pointers, so the tests declare their switches before the effect and the
// switches outlive it. Null entries are passed on as they are.
void setSwitches(PEffect& effect, std::vector<PContextSwitch*> switches) {
    ASSERT_EQ(effect.m_contextSwitches.resize(static_cast<std::uint32_t>(switches.size())), ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < switches.size(); ++i) {
        effect.m_contextSwitches[i] = switches[i];
    }
}

// The effect has a switch but no keys, so no key built from it could match. The count of 0 shows
// that the search gives up before it asks for words.
TEST(ContextVariantSearch, AnEffectWithoutKeysAsksNoSwitch) {
    ScriptedSwitch first("TEST_KEYLESS_A", {1});
    PEffect effect;
    setSwitches(effect, {&first});
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), kNoContextVariant);
    EXPECT_EQ(first.m_asked, 0);
}

// Without switches the built key has zero words. It equals the empty key, which sorts before {1}
// and so stands first. The 0 is a found position here and must not be read as a failure.
TEST(ContextVariantSearch, TheEmptyKeyMatchesAnEffectWithoutSwitchesAtPositionZero) {
    PEffect effect;
    setKeys(effect, {{}, {1}});
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), 0u);
}

// Covers the comparison alone, then the search that depends on the same order.
TEST(ContextVariantSearch, KeysSortByLengthThenByWordsAsUnsignedNumbers) {
    const std::uint32_t five[] = {5};
    const std::uint32_t oneNine[] = {1, 9};
    const std::uint32_t twoZero[] = {2, 0};
    // Read as a signed number, 0x80000000 would be negative and come before 2; as an unsigned one
    // it comes after.
    const std::uint32_t high[] = {0x80000000u, 0};
    EXPECT_LT(compareContextKeys(five, 1, oneNine, 2), 0) << "fewer words first";
    EXPECT_LT(compareContextKeys(oneNine, 2, twoZero, 2), 0);
    EXPECT_GT(compareContextKeys(high, 2, twoZero, 2), 0) << "unsigned, not signed";
    EXPECT_EQ(compareContextKeys(twoZero, 2, twoZero, 2), 0);

    ScriptedSwitch first("TEST_SORT_A", {2});
    ScriptedSwitch second("TEST_SORT_B", {0});
    PEffect effect;
    // The null entry sits between two real switches, so a search that stopped at it would build
    // {2} instead of {2, 0} and find nothing.
    setSwitches(effect, {&first, nullptr, &second});
    // Already in search order: the single word first, although 5 is larger than 1 and 2, then the
    // pairs by first word 1, 2 and 0x80000000. The built key {2, 0} is at position 2.
    setKeys(effect, {{5}, {1, 9}, {2, 0}, {0x80000000u, 0}});
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), 2u) << "null entries are skipped";
    // The key is built anew on each call, so the changed scripts give {1, 9}, at position 1.
    first.m_words = {1};
    second.m_words = {9};
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), 1u);
    first.m_words = {0x80000000u};
    second.m_words = {0};
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), 3u);
    // {3, 0} would belong between positions 2 and 3. A search that returned the nearest key
    // instead of an equal one would show up here.
    first.m_words = {3};
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), kNoContextVariant);
}

// The words gathered before the stop still form a key. Here 5 is written and the second switch
// then reports non-zero, so the key is {5}, at position 0. Had the third switch been asked as
// well, {5, 7} would have matched position 1, so the result tells the two behaviours apart.
TEST(ContextVariantSearch, ASwitchReportingNonZeroCutsTheKey) {
    ScriptedSwitch first("TEST_CUT_A", {5});
    ScriptedSwitch stopper("TEST_CUT_B", {}, ZE_RESULT_OBJECT_NOT_FOUND);
    ScriptedSwitch last("TEST_CUT_C", {7});
    PEffect effect;
    setSwitches(effect, {&first, &stopper, &last});
    setKeys(effect, {{5}, {5, 7}});
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(last.m_asked, 0) << "no switch after the one that stopped";
}

TEST(ContextVariantSearch, SwitchesThatCouldOverrunTheKeyBufferMatchNothing) {
    // 33 switches of 2 declared words: 66 words, more than a key holds.
    std::vector<std::string> names;
    // All names are built before the first c_str() is taken, since a growing vector may move its
    // strings and leave earlier pointers stale.
    for (int i = 0; i < 33; ++i) {
        names.push_back("TEST_OVERRUN_" + std::to_string(i));
    }
    // The switches are held by pointer, so they stay in place while the vector grows and the
    // addresses in entries remain good.
    std::vector<std::unique_ptr<ScriptedSwitch>> many;
    std::vector<PContextSwitch*> entries;
    for (const std::string& name : names) {
        many.push_back(std::make_unique<ScriptedSwitch>(name.c_str(), std::vector<std::uint32_t>{0}));
        entries.push_back(many.back().get());
    }
    PEffect effect;
    setSwitches(effect, entries);
    setKeys(effect, {{}});
    // Each switch would write one word, 33 in all, so it is the declared total of 66 that rules
    // the search out. A 33-word key would not equal the empty key either; the zero count below is
    // what shows that the refusal comes before any writing.
    EXPECT_EQ(effect.findContextVariant(nullptr, nullptr, nullptr, nullptr), kNoContextVariant);
    EXPECT_EQ(many[0]->m_asked, 0);
}

// Variants in one instance list, as a load leaves them, with N pass types
// numbered for the trailing block.
class VariantFixup : public ::testing::Test {
protected:
    // Also the length of the run each variant takes from the trailing block: with 5 types, variant
    // 1 starts at entry 5.
    static constexpr std::uint32_t kTypes = 5;

    // The list of pass types is shared by the whole process, so it has to be empty here or the
    // count and the indices would include foreign types. Numbering comes last, when all five types
    // are listed. The names are members because the types are given bare character pointers, which
    // must stay good as long as the types do.
    void SetUp() override {
        ASSERT_EQ(PSceneRenderPassType::first(), nullptr) << "another test left types listed";
        for (std::uint32_t i = 0; i < kTypes; ++i) {
            m_names[i] = "FixupType" + std::to_string(i);
            initSceneRenderPassType(&m_types[i], m_names[i].c_str(), false, 0);
        }
        ASSERT_EQ(numberSceneRenderPassTypes(), ZE_RESULT_NO_ERROR);
    }
    // Goes from users to used: first the variants, whose passes point at the types, then the
    // numbering, then the types themselves. Unregistering is needed because the types are members
    // of this fixture, and the shared list would otherwise keep pointers to them after the test.
    void TearDown() override {
        m_cluster.releaseContents();
        releaseSceneRenderPassTypes();
        for (PSceneRenderPassType& type : m_types) {
            unregisterSceneRenderPassType(&type);
        }
    }

    // The type that numbering gave index i.
    PSceneRenderPassType* typeAt(std::int32_t index) {
        // Searches by m_index instead of indexing m_types, so the tests don't depend on the order
        // in which numbering walks the types. An index that no type holds gives null.
        for (PSceneRenderPassType& type : m_types) {
            if (type.m_index == index) {
                return &type;
            }
        }
        return nullptr;
    }

    // Builds the variants side by side in one list of the cluster, constructing each in place. The
    // step between objects is the descriptor's m_size, so variant 1 begins m_size bytes after
    // variant 0. If the allocation fails, the loop is skipped and null is returned, which callers
    // must check.
    PInstanceList* makeVariants(std::uint32_t count) {
        PClassDescriptor* descriptor = PEffectVariant::getStaticClassDescriptor();
        PInstanceList* list = m_cluster.allocateInstances(count, descriptor, 0);
        for (std::uint32_t i = 0; list != nullptr && i < count; ++i) {
            ::new (static_cast<unsigned char*>(descriptor->objectStart(list->m_firstInstance)) + i * descriptor->m_size)
                PEffectVariant(&m_effect);
        }
        return list;
    }
    // Goes down from PBase, so that the cast applies any offset between the base and the variant.
    // The index is not checked here.
    static PEffectVariant& variantOf(PInstanceList* list, std::uint32_t index) {
        return *static_cast<PEffectVariant*>(static_cast<PBase*>(list->getInstance(index)));
    }
    // Sets only the type of each pass; the tests tell passes apart by address. It has to run
    // before fixupLoaded, which stores the addresses of these elements: a later resize could move
    // them.
    static void givePasses(PEffectVariant& variant, std::vector<PSceneRenderPassType*> types) {
        ASSERT_EQ(variant.m_sceneRenderPasses.resize(static_cast<std::uint32_t>(types.size())), ZE_RESULT_NO_ERROR);
        for (std::uint32_t i = 0; i < types.size(); ++i) {
            variant.m_sceneRenderPasses[i].m_passType = types[i];
        }
    }

    PCluster m_cluster;
    PEffect m_effect;
    std::string m_names[kTypes];
    PSceneRenderPassType m_types[kTypes];
};

TEST_F(VariantFixup, PassesEnterTheEntriesOfTheirTypeIndices) {
    ASSERT_EQ(getSceneRenderPassTypeCount(), kTypes);
    PInstanceList* list = makeVariants(1);
    ASSERT_NE(list, nullptr);
    // Filled with a non-null marker so that the null entries expected below must have been written
    // by the fixup and not merely left over.
    PSceneRenderPass* block[kTypes];
    for (PSceneRenderPass*& entry : block) {
        entry = reinterpret_cast<PSceneRenderPass*>(0x1);
    }
    // m_reserved is where the fixup finds the trailing block.
    list->m_reserved = block;
    PEffectVariant& variant = variantOf(list, 0);
    // Pass 0 has type 3 and pass 1 has type 0, so entry 3 must point to pass 0 and entry 0 to pass
    // 1. The order of passes and the order of entries differ on purpose.
    givePasses(variant, {typeAt(3), typeAt(0)});
    EXPECT_EQ(PEffectVariant::fixupLoaded(list), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(areEffectVariantsLoaded());
    ASSERT_EQ(variant.m_sceneRenderPassLookup.count(), kTypes);
    // The lookup is a view into the block, so the variant must not free it.
    EXPECT_FALSE(variant.m_sceneRenderPassLookup.isOwned());
    EXPECT_EQ(variant.m_sceneRenderPassLookup.m_els, block);
    const PSceneRenderPass* expected[kTypes] = {&variant.m_sceneRenderPasses[1], nullptr, nullptr,
                                                &variant.m_sceneRenderPasses[0], nullptr};
    for (std::uint32_t i = 0; i < kTypes; ++i) {
        EXPECT_EQ(block[i], expected[i]) << i;
    }
    EXPECT_EQ(variant.findSceneRenderPass(typeAt(3)), &variant.m_sceneRenderPasses[0]);
    EXPECT_EQ(variant.findSceneRenderPass(typeAt(1)), nullptr);
    // The list lives on until TearDown while the block is a local, so the list's pointer to it is
    // cleared first.
    list->m_reserved = nullptr;
}

// Variant 0 takes entries 0 to 4 and variant 1 entries 5 to 9. In variant 1, type 1 goes to entry
// 6, written first for pass 0 and then again for pass 2, which stays; type 4 goes to entry 9 for
// pass 1.
TEST_F(VariantFixup, VariantsOfOneListTakeDisjointRunsAndTheLaterPassOfATypeWins) {
    PInstanceList* list = makeVariants(2);
    ASSERT_NE(list, nullptr);
    PSceneRenderPass* block[2 * kTypes] = {};
    list->m_reserved = block;
    givePasses(variantOf(list, 0), {typeAt(1)});
    givePasses(variantOf(list, 1), {typeAt(1), typeAt(4), typeAt(1)});
    ASSERT_EQ(PEffectVariant::fixupLoaded(list), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(variantOf(list, 0).m_sceneRenderPassLookup.m_els, block);
    EXPECT_EQ(variantOf(list, 1).m_sceneRenderPassLookup.m_els, block + kTypes);
    EXPECT_EQ(block[1], &variantOf(list, 0).m_sceneRenderPasses[0]);
    EXPECT_EQ(block[kTypes + 1], &variantOf(list, 1).m_sceneRenderPasses[2]);
    EXPECT_EQ(block[kTypes + 4], &variantOf(list, 1).m_sceneRenderPasses[1]);
    list->m_reserved = nullptr;
}

// The list is used as allocated, with no block set. With five types numbered a lookup needs five
// entries, so the fixup reports an error instead of leaving the variant without one.
TEST_F(VariantFixup, WithoutATrailingBlockTheLoadFailsWhileTypesAreNumbered) {
    PInstanceList* list = makeVariants(1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(PEffectVariant::fixupLoaded(list), ZE_RESULT_INSUFFICIENT_INFORMATION);
}

TEST_F(VariantFixup, WithoutNumberedTypesEveryLookupIsEmptyAndPassesAreFoundBySearch) {
    releaseSceneRenderPassTypes();
    ASSERT_EQ(getSceneRenderPassTypeCount(), 0u);
    PInstanceList* list = makeVariants(1);
    ASSERT_NE(list, nullptr);
    PEffectVariant& variant = variantOf(list, 0);
    // Gives the lookup storage of its own, so that the fixup has something to free when it empties
    // the lookup.
    ASSERT_EQ(variant.m_sceneRenderPassLookup.resize(3), ZE_RESULT_NO_ERROR);
    // typeAt still has to find index 2 here, so the test relies on the types keeping m_index after
    // the numbering is released.
    givePasses(variant, {typeAt(2), typeAt(2)});
    EXPECT_EQ(PEffectVariant::fixupLoaded(list), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(variant.m_sceneRenderPassLookup.count(), 0u) << "an owned block is freed first";
    // The search runs forward and takes pass 0, whereas in a filled lookup the last pass of a type
    // wins. Two passes of one type can therefore give different answers on the two paths.
    EXPECT_EQ(variant.findSceneRenderPass(typeAt(2)), &variant.m_sceneRenderPasses[0]) << "the first of its type";
    EXPECT_EQ(variant.findSceneRenderPass(nullptr), nullptr);
}

// "Tint" stands in both lists, so the address returned shows which list was searched first; "Far"
// is only in the second and shows that the search goes on. The free function gives the same
// answers and also accepts a null variant.
TEST(EffectVariantParameters, TweakableDefinitionsAreFoundBeforeUntweakableOnes) {
    PEffect effect;
    PEffectVariant variant(&effect);
    ASSERT_EQ(variant.m_tweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(variant.m_untweakableShaderParameterDefinitions.resize(2), ZE_RESULT_NO_ERROR);
    PString::assign(variant.m_tweakableShaderParameterDefinitions[0].m_string.m_buffer, "Tint");
    PString::assign(variant.m_untweakableShaderParameterDefinitions[0].m_string.m_buffer, "Tint");
    PString::assign(variant.m_untweakableShaderParameterDefinitions[1].m_string.m_buffer, "Far");
    EXPECT_EQ(variant.findParameter("Tint"), &variant.m_tweakableShaderParameterDefinitions[0]);
    EXPECT_EQ(findMaterialParameter(&variant, "Far"), &variant.m_untweakableShaderParameterDefinitions[1]);
    EXPECT_EQ(variant.findParameter("far"), nullptr) << "names compare exactly";
    EXPECT_EQ(variant.findParameter(nullptr), nullptr);
    EXPECT_EQ(findMaterialParameter(nullptr, "Tint"), nullptr);
}

}  // namespace
