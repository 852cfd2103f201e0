// Materials: the parameter setters under the slot rule, materials and
// buffers made from a variant, and the material selectors.
#include "engine/rendering/material.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/heap_exhaustion.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Fills in the fields the setters depend on: the name they search for and the byte range they may
// write. Assigning again replaces the name, so one definition can be used for several cases. A
// definition that stands alone must have its name released by the test.
void define(PShaderParameterDefinition& definition, const char* name, std::uint16_t offset, std::uint16_t size,
            std::uint8_t dataType = 0) {
    PString::assign(definition.m_string.m_buffer, name);
    definition.m_bufferLoc.m_offset = offset;
    definition.m_bufferLoc.m_size = size;
    definition.m_dataType = dataType;
    definition.m_parameterType = 64;
}

class Materials : public ::testing::Test {
protected:
    // The definitions are laid out against this size, some of them ending exactly at it or just
    // past it.
    static constexpr std::uint16_t kBufferSize = 128;

    void SetUp() override {
        ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_variant.m_tweakableShaderParameterDefinitions.resize(9), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_variant.m_untweakableShaderParameterDefinitions.resize(2), ZE_RESULT_NO_ERROR);
        PShaderParameterDefinition* tweakable = m_variant.m_tweakableShaderParameterDefinitions.m_els;
        // The same name has offset 48 here and 52 in the untweakable list, so the bytes that
        // change show which definition a setter picked.
        define(tweakable[0], "Shared", 48, 4);
        define(tweakable[1], "Tint", 32, 16, 3);
        // Bytes 124 to 127, the last four that fit. The next one starts at 125 and would end at
        // 129, one byte too far.
        define(tweakable[2], "Edge", kBufferSize - 4, 4);
        define(tweakable[3], "Beyond", kBufferSize - 3, 4);
        // The buffer object's own fields lie at the front of the same bytes. This slot and
        // "Pointers" fall wholly inside that fixed part, and a write there would destroy the
        // buffer's size or its pointers.
        define(tweakable[4], "Head", 0, 4);
        define(tweakable[5], "Pointers", 8, 8);
        define(tweakable[6], "Count", 60, 4, 8);
        // 48 bytes are twelve floats, three columns of four, so a full 4x4 matrix has to be cut to
        // fit.
        define(tweakable[7], "Bones", 64, 48, 48);
        // Covers bytes 28 to 35: it begins inside the fixed part and ends outside it. A check of
        // the end alone would let it through.
        define(tweakable[8], "Straddle", 28, 8);
        define(m_variant.m_untweakableShaderParameterDefinitions[0], "Shared", 52, 4);
        define(m_variant.m_untweakableShaderParameterDefinitions[1], "Far", 56, 4);
        // Must be set before createMaterial, which takes the size of the buffer from it.
        m_variant.m_tweakableParameterBufferSize = kBufferSize;
        m_material = m_variant.createMaterial(&m_cluster);
        ASSERT_NE(m_material, nullptr);
    }
    // The buffers use the variant's definition array, so they have to go before the variant.
    // Member order would not see to that: m_cluster is declared first and so destroyed last. Hence
    // the explicit release here.
    void TearDown() override {
        m_cluster.releaseContents();
        getUtilityRendering().terminate();
    }

    // Copies the whole buffer, fixed part included, so that a stray write to the front is noticed
    // too.
    std::vector<unsigned char> snapshot() const {
        const unsigned char* bytes = m_material->m_parameterBuffer->bytes();
        return std::vector<unsigned char>(bytes, bytes + kBufferSize);
    }
    // Copies the bytes out, which avoids reading them through a pointer of another type or
    // alignment. The caller must keep offset plus the size of T within the buffer.
    template <class T>
    T read(std::uint32_t offset) const {
        T value;
        std::memcpy(&value, m_material->m_parameterBuffer->bytes() + offset, sizeof(T));
        return value;
    }

    PCluster m_cluster;
    PEffect m_effect;
    PEffectVariant m_variant{&m_effect};
    PMaterial* m_material = nullptr;
};

TEST_F(Materials, AMadeMaterialHasAZeroedBufferLaidOutByTheVariant) {
    PParameterBuffer* buffer = m_material->m_parameterBuffer;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(m_material->m_effectVariant, &m_variant);
    EXPECT_EQ(m_material->m_remapFrom, nullptr);
    EXPECT_EQ(m_material->m_remapTo, nullptr);
    EXPECT_EQ(buffer->m_parameterBufferSize, kBufferSize);
    EXPECT_EQ(buffer->m_effectVariant, &m_variant);
    // The same address on both sides: the buffer borrows the variant's array and does not copy or
    // own it. This is why the variant has to outlive the buffer.
    EXPECT_EQ(buffer->m_tweakableShaderParameterDefinitions.m_els, m_variant.m_tweakableShaderParameterDefinitions.m_els);
    EXPECT_FALSE(buffer->m_tweakableShaderParameterDefinitions.isOwned());
    // Starts after the fixed part, whose bytes hold the size and pointers checked above and so are
    // not zero.
    for (std::uint32_t offset = PParameterBuffer::kFixedPartSize; offset < kBufferSize; ++offset) {
        ASSERT_EQ(buffer->bytes()[offset], 0u) << offset;
    }
}

TEST_F(Materials, SettersWriteOnlyValidSlotsOfTheFirstDefinitionOfTheName) {
    Math::Matrix4 matrix;
    // Element r of column c is 4c + r, so the floats count up from 0 in memory order and a
    // misplaced one can be recognised by its value.
    for (int column = 0; column < 4; ++column) {
        matrix.setCol(column, Math::Vector4(float(4 * column), float(4 * column + 1), float(4 * column + 2),
                                            float(4 * column + 3)));
    }
    // One row for each setter call, with the byte range it may change. A refused call has offset
    // kBufferSize and 0 bytes, an empty range, so every byte must stay. The lambdas capture
    // nothing and therefore convert to plain function pointers; the matrix is handed in as an
    // argument.
    const struct {
        const char* what;
        void (*set)(PMaterial&, const Math::Matrix4&);
        std::uint32_t offset;  // first changed byte, or kBufferSize for none
        std::uint32_t bytes;
    } rows[] = {
        {"tweakable before untweakable", [](PMaterial& m, const Math::Matrix4&) { m.setParameterFloat("Shared", 2.0f); },
         48, 4},
        {"untweakable only", [](PMaterial& m, const Math::Matrix4&) { m.setParameterFloat("Far", 3.0f); }, 56, 4},
        {"ends at the buffer end", [](PMaterial& m, const Math::Matrix4&) { m.setParameterUInt32("Edge", 7); },
         kBufferSize - 4, 4},
        {"ends one byte beyond", [](PMaterial& m, const Math::Matrix4&) { m.setParameterUInt32("Beyond", 7); },
         kBufferSize, 0},
        {"offset 0", [](PMaterial& m, const Math::Matrix4&) { m.setParameterUInt32("Head", 7); }, kBufferSize, 0},
        {"the variant pointer", [](PMaterial& m, const Math::Matrix4&) { m.setParameterUInt32("Pointers", 7); },
         kBufferSize, 0},
        {"over the fixed part's end", [](PMaterial& m, const Math::Matrix4&) { m.setParameterUInt32("Straddle", 7); },
         kBufferSize, 0},
        {"unknown name", [](PMaterial& m, const Math::Matrix4&) { m.setParameterFloat("Nothing", 1.0f); },
         kBufferSize, 0},
        {"null value", [](PMaterial& m, const Math::Matrix4&) { m.setParameterBytes("Shared", nullptr, 4); },
         kBufferSize, 0},
        {"float on an integer slot", [](PMaterial& m, const Math::Matrix4&) { m.setParameterFloat("Count", 1.0f); },
         60, 4},
        {"a 48-byte matrix", [](PMaterial& m, const Math::Matrix4& value) { m.setParameterMatrix4("Bones", value); },
         64, 48},
        {"a float into 16 bytes", [](PMaterial& m, const Math::Matrix4&) { m.setParameterFloat("Tint", 5.0f); }, 32,
         4},
        {"a vector", [](PMaterial& m, const Math::Matrix4&) { m.setParameterVector4("Tint", {1, 2, 3, 4}); }, 32, 16},
    };
    // Every row starts from the same 0xEE bytes, so rows don't depend on each other. The fill
    // spares the fixed part, which the setters need to find the variant and the size.
    for (const auto& row : rows) {
        std::memset(m_material->m_parameterBuffer->bytes() + PParameterBuffer::kFixedPartSize, 0xEE,
                    kBufferSize - PParameterBuffer::kFixedPartSize);
        const std::vector<unsigned char> before = snapshot();
        row.set(*m_material, matrix);
        const std::vector<unsigned char> after = snapshot();
        for (std::uint32_t offset = 0; offset < kBufferSize; ++offset) {
            // Only bytes outside the range are compared, so the loop proves that nothing else was
            // touched. It does not prove that the slot itself was written; the reads after the
            // loop do that for several setters.
            const bool inSlot = offset >= row.offset && offset < row.offset + row.bytes;
            if (!inSlot) {
                ASSERT_EQ(after[offset], before[offset]) << row.what << ": byte " << offset;
            }
        }
    }
    // The fill of the last row wiped what the "Count" row had written, and the vector setter
    // covers only bytes 32 to 47.
    EXPECT_EQ(read<std::uint32_t>(60), 0xEEEEEEEEu) << "the last row wrote only the tint";
    // The data type of the slot is not consulted: the float's bits are stored unchanged. 1.0f is
    // 0x3F800000, whereas a conversion to an integer would have left 1.
    m_material->setParameterFloat("Count", 1.0f);
    EXPECT_EQ(read<std::uint32_t>(60), 0x3F800000u);
    m_material->setParameterMatrix4("Bones", matrix);
    // Twelve floats fill bytes 64 to 111. The fourth column, 12 to 15, is dropped because the
    // slot's size limits the copy.
    for (std::uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(read<float>(64 + 4 * i), float(i)) << i;
    }
    m_material->setParameterFloat("Shared", 2.0f);
    EXPECT_EQ(read<float>(48), 2.0f);
    EXPECT_EQ(read<std::uint32_t>(52), 0xEEEEEEEEu) << "the untweakable slot of that name is not written";
    EXPECT_EQ(m_material->m_parameterBuffer->m_effectVariant, &m_variant) << "the fixed part is intact";
    EXPECT_EQ(m_material->m_parameterBuffer->m_parameterBufferSize, kBufferSize);
}

// The material setters return nothing, so the reason for a refusal can only be seen here, on the
// free function.
TEST_F(Materials, TheSlotRuleOfTheFreeWriter) {
    PParameterBuffer* buffer = m_material->m_parameterBuffer;
    const std::uint32_t value = 9;
    PShaderParameterDefinition definition;
    // Bytes 40 to 43 lie past the fixed part and inside the buffer, so the write succeeds. The
    // null value is then tried on the same good slot, which leaves the pointer as the only cause
    // of the error.
    define(definition, "Free", 40, 4);
    EXPECT_EQ(setMaterialParameter(buffer, &definition, &value), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(setMaterialParameter(buffer, &definition, nullptr), ZE_RESULT_NULL_POINTER_ARGUMENT);
    // Inside the fixed part, so refused although it is well within the buffer's size.
    define(definition, "Free", 4, 4);
    EXPECT_EQ(setMaterialParameter(buffer, &definition, &value), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    // Starts at 126 and would end at 130, past the 128 bytes.
    define(definition, "Free", kBufferSize - 2, 4);
    EXPECT_EQ(setMaterialParameter(buffer, &definition, &value), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    // The definition is a local that no variant owns, so its name is given back by hand.
    PString::release(definition.m_string.m_buffer);
}

TEST_F(Materials, AVariantWithoutBufferBytesMakesABufferWithoutSlots) {
    // No tweakable buffer size is set on this variant, and the buffer made from it reports 0
    // bytes. The definition at offset 32 still exists, so its name is found and it is the slot
    // check that has to refuse the write.
    PEffectVariant empty(&m_effect);
    ASSERT_EQ(empty.m_tweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
    define(empty.m_tweakableShaderParameterDefinitions[0], "Tint", 32, 4);
    PMaterial* material = empty.createMaterial(&m_cluster);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->m_parameterBuffer->m_parameterBufferSize, 0u);
    EXPECT_FALSE(material->m_parameterBuffer->isSlotValid(32, 4));
    material->setParameterFloat("Tint", 1.0f);
    // The size is one of the buffer's own fields, so reading it again shows that the refused write
    // did not spill into them.
    EXPECT_EQ(material->m_parameterBuffer->m_parameterBufferSize, 0u);
    EXPECT_EQ(empty.createMaterial(nullptr), nullptr);
    // Buffers read their variant's definitions: they go before it.
    m_cluster.releaseContents();
}

TEST_F(Materials, AMaterialThatCannotBeMadeTakesItsBufferWithIt) {
    PEffectVariant large(&m_effect);
    // Makes the buffer's data block large, so that a heap limit can be set between one block and
    // two.
    large.m_tweakableParameterBufferSize = 4096;
    // Warm the cluster's list headers, so that only the two data blocks are
    // asked of the heap.
    PMaterial* warm = large.createMaterial(&m_cluster);
    ASSERT_NE(warm, nullptr);
    // The buffer is deleted first because its address is read from the material.
    ASSERT_EQ(m_cluster.deleteObject(static_cast<PBase*>(static_cast<PParameterBufferBase*>(warm->m_parameterBuffer))),
              ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_cluster.deleteObject(static_cast<PBase*>(warm)), ZE_RESULT_NO_ERROR);
    // Taken after the warm-up objects are gone and before the limit is set, so it is the number
    // the cluster must return to.
    std::uint32_t before = 0;
    for (auto* list = m_cluster.m_instanceLists.first(); list != nullptr; list = m_cluster.m_instanceLists.next(list)) {
        ++before;
    }
    std::uint32_t lists = 0;
    {
        // The limit leaves room for the buffer's 4096 bytes and little more. The buffer can be
        // made, the material after it cannot, and createMaterial must then delete the buffer
        // before it returns null. Otherwise each failed call would leave a buffer in the cluster
        // that nobody holds.
        ZizuzTest::HeapExhaustion exhausted(4096 + 64);
        EXPECT_EQ(large.createMaterial(&m_cluster), nullptr);
        for (auto* list = m_cluster.m_instanceLists.first(); list != nullptr; list = m_cluster.m_instanceLists.next(list)) {
            // An orphaned buffer would appear as one more instance list than before.
            ++lists;
        }
    }
    EXPECT_EQ(lists, before) << "the buffer was deleted again";
    // The limit ended with the inner scope, so the same call now succeeds and shows that the
    // failure left the cluster usable.
    EXPECT_NE(large.createMaterial(&m_cluster), nullptr) << "with memory both are made";
    // The variant is a local of this test and would go before TearDown, so what was made from it
    // is released here. The fixture's own material goes with it and must not be used afterwards.
    m_cluster.releaseContents();
}

TEST(MaterialSelectors, TheSetSelectorReadsTheSegmentsMaterialIndex) {
    PEffect effect;
    PEffectVariant variant(&effect);
    PMaterial first(&variant, nullptr), second(&variant, nullptr), third(&variant, nullptr);
    PGeometry::PMaterialSet set;
    // With no materials in the set, any index is out of range, so the segment's untouched default
    // must give null as well.
    PMaterialSelectorMaterialSet empty(&set);
    PGeometry::PMeshSegment segment;
    EXPECT_EQ(empty.selectMaterial(segment), nullptr) << "an empty set";
    PMaterial* materials[] = {&first, &second, &third};
    // Points the set at the local array. The set is declared earlier and therefore outlives that
    // array, which is why its count is put back to 0 once the checks are done.
    ASSERT_EQ(PEngineArrayStorage::adoptSharray(&set.m_materials, materials, 3, false), ZE_RESULT_NO_ERROR);
    PMaterialSelectorMaterialSet selector(&set);
    segment.m_materialIndex = 2;
    EXPECT_EQ(selector.selectMaterial(segment), &third);
    // Equal to the count, so the first index that is out of range: the answer is null, not the
    // last material.
    segment.m_materialIndex = 3;
    EXPECT_EQ(selector.selectMaterial(segment), nullptr);
    set.m_materials.m_count = 0;

    PMaterialSelectorSingleMaterial single(&second);
    // Called through the base, as code that doesn't know the kind of selector would do it.
    PMaterialSelectorBase& base = single;
    EXPECT_EQ(base.selectMaterial(segment), &second);
    // The index was 3 before and is 0 now, yet the answer stays the same: this selector ignores
    // the segment.
    segment.m_materialIndex = 0;
    EXPECT_EQ(base.selectMaterial(segment), &second);
    // A selector without a material hands its null on, so callers must expect null from either
    // kind.
    PMaterialSelectorSingleMaterial none(nullptr);
    EXPECT_EQ(none.selectMaterial(segment), nullptr);
}

}  // namespace
