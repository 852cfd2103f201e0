// Parameter buffers: the member visit over the value slots, the post-load
// binding of definitions with its size checks, and the head classes.
#include "engine/rendering/parameter_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// One recorded call: the source address, the value count and element type, and the context
// pointer. A null target can mean a plain visit as well as a visitWithContext call whose context
// was null, so the tests read it as "no place to write".
struct Visit {
    void* first;
    std::uint32_t count;
    PType* type;
    void* target;
};

// Stands in for a real visitor by writing down what it is shown and touching no value. With
// m_second left without elements it reports no second layout, and the expected target is then the
// slot itself; with m_second filled it plays a visitor that converts into another layout.
class RecordingVisitor : public PIChildClassVisitor {
public:
    RecordingVisitor() : PIChildClassVisitor(nullptr) {}
    void visit(void* first, std::uint32_t count, PType* type, std::uint32_t) override {
        m_visits.push_back({first, count, type, nullptr});
    }
    void visitWithContext(void* first, std::uint32_t count, PType* type, std::uint32_t, void* context) override {
        m_visits.push_back({first, count, type, context});
    }
    bool getSecondLayoutArray(void*, const char* memberName, PSecondLayoutArray* array) override {
        if (m_second.m_elements == nullptr) {
            return false;
        }
        // The name is noted just on the path that hands over an array, so an empty m_askedFor
        // means that no second layout was given out.
        m_askedFor = memberName;
        *array = m_second;
        return true;
    }

    std::vector<Visit> m_visits;
    PSecondLayoutArray m_second;
    std::string m_askedFor;
};

// Fills one definition in place. An element count of 0 stands for a single value, so Tint with 16
// bytes is one group of four floats, while Colours with 3 elements spans 48 bytes. The name goes
// through PString::assign, so a definition outside the variant has to have its name released by
// hand.
void defineParameter(PShaderParameterDefinition& definition, const char* name, std::uint16_t offset, std::uint16_t size,
            std::uint8_t dataType, std::uint16_t elements = 0, std::uint8_t parameterType = 64) {
    PString::assign(definition.m_string.m_buffer, name);
    definition.m_bufferLoc.m_offset = offset;
    definition.m_bufferLoc.m_size = size;
    definition.m_dataType = dataType;
    definition.m_arrayElementCount = elements;
    definition.m_parameterType = parameterType;
}

class ParameterBuffers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_variant.m_tweakableShaderParameterDefinitions.resize(7), ZE_RESULT_NO_ERROR);
        PShaderParameterDefinition* definitions = m_variant.m_tweakableShaderParameterDefinitions.m_els;
        // Against a buffer of 112 bytes with a head of 32, Colours fills 32..80, Tint 80..96 and
        // Mask 96..100. Odd fits at 100..104 but has a type the visit can't present, PastTheEnd
        // would end at 116, and InTheHead starts at 8. The order matters to the tests, which
        // expect the visits in this sequence and look up Texture at index 6.
        defineParameter(definitions[0], "Colours", 32, 48, 3, 3);
        defineParameter(definitions[1], "Tint", 80, 16, 3);
        defineParameter(definitions[2], "Mask", 96, 4, 50);
        defineParameter(definitions[3], "Odd", 100, 4, 52);
        defineParameter(definitions[4], "PastTheEnd", 108, 8, 1);
        defineParameter(definitions[5], "InTheHead", 8, 8, 1);
        defineParameter(definitions[6], "Texture", 112, 16, kShaderDataTypeNone, 0, 66);
        m_variant.m_tweakableParameterBufferSize = 112;
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so m_variant would go before m_cluster.
        // Releasing the contents here lets the buffers go while the variant they point at still
        // exists.
        m_cluster.releaseContents();
        getUtilityRendering().terminate();
    }

    // A buffer as a load leaves it: stored size, the variant, its own
    // definition array, and storage behind it.
    PParameterBuffer* loadedBuffer(std::uint32_t storedSize, std::uint32_t storage, std::uint32_t ownDefinitions) {
        // Each call overwrites m_list, so a following fixupLoaded(m_list) works on the latest
        // buffer. storage counts the head as well and must be no smaller than kFixedPartSize,
        // because the subtraction is unsigned and would wrap to a huge size.
        PClassDescriptor* descriptor = PParameterBuffer::getStaticClassDescriptor();
        m_list = m_cluster.allocateInstances(1, descriptor, storage - PParameterBuffer::kFixedPartSize);
        if (m_list == nullptr) {
            return nullptr;
        }
        // The constructor covers just the head; the value bytes behind it are zeroed separately,
        // which is what lets a later test read 0.0f from a slot that must stay unwritten.
        auto* buffer = ::new (descriptor->objectStart(m_list->m_firstInstance)) PParameterBuffer();
        std::memset(buffer->bytes() + PParameterBuffer::kFixedPartSize, 0, storage - PParameterBuffer::kFixedPartSize);
        buffer->m_parameterBufferSize = storedSize;
        buffer->m_effectVariant = &m_variant;
        // These elements belong to the buffer's own array, unlike the variant's, which the fix-up
        // puts in their place.
        if (ownDefinitions != 0 && buffer->m_tweakableShaderParameterDefinitions.resize(ownDefinitions) != ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
        return buffer;
    }

    PCluster m_cluster;
    PEffect m_effect;
    // Holds the address of m_effect, so it is declared after it and destroyed before it.
    PEffectVariant m_variant{&m_effect};
    PInstanceList* m_list = nullptr;
};

TEST_F(ParameterBuffers, TheHeadClassesHaveTheirSizes) {
    // The head size is part of the layout: Colours at offset 32 starts on the first byte behind
    // it.
    EXPECT_EQ(sizeof(PParameterBuffer), 32u);
    EXPECT_EQ(sizeof(PSceneWideParameterBuffer), 8u);
    EXPECT_EQ(PParameterBuffer::getStaticClassDescriptor()->m_parent, PParameterBufferBase::getStaticClassDescriptor());
    EXPECT_EQ(PSceneWideParameterBuffer::getStaticClassDescriptor()->m_parent,
              PParameterBufferBase::getStaticClassDescriptor());
    EXPECT_TRUE(PParameterBuffer::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagHeader));
}

TEST_F(ParameterBuffers, TheVisitPresentsEveryValidSlotInItsElementType) {
    PParameterBuffer* buffer = m_variant.createParameterBuffer(&m_cluster);
    ASSERT_NE(buffer, nullptr);
    ZizuzTest::RecordingSink sink;
    RecordingVisitor visitor;
    PParameterBuffer::getStaticClassDescriptor()->visitChildClasses(static_cast<PBase*>(
                                                                        static_cast<PParameterBufferBase*>(buffer)),
                                                                    &visitor);
    ASSERT_EQ(visitor.m_visits.size(), 3u) << "the slots past the end or in the head, and the odd type, are left out";
    EXPECT_EQ(visitor.m_visits[0].first, buffer->bytes() + 32);
    // The count is in values of the element type, not in array elements: 3 elements of 4 floats
    // give 12, which matches 48 bytes of 4 each.
    EXPECT_EQ(visitor.m_visits[0].count, 12u) << "three float4 elements";
    EXPECT_EQ(visitor.m_visits[0].type, PTypeOf<float>::get());
    EXPECT_EQ(visitor.m_visits[0].target, visitor.m_visits[0].first);
    EXPECT_EQ(visitor.m_visits[1].first, buffer->bytes() + 80);
    EXPECT_EQ(visitor.m_visits[1].count, 4u) << "an element count of 0 is one value";
    EXPECT_EQ(visitor.m_visits[2].count, 1u);
    EXPECT_EQ(visitor.m_visits[2].type, PTypeOf<std::uint32_t>::get());
    const std::vector<std::string> lines = sink.lines();
    // One line for Odd alone: slots with bad bounds, and Texture with no data type, are passed
    // over without a message.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Unknown parameter type and element count for Odd\n");
}

TEST_F(ParameterBuffers, AConvertingVisitReadsTheBoundedSlotAndWritesInsideTheSecondLayout) {
    PParameterBuffer* buffer = m_variant.createParameterBuffer(&m_cluster);
    ASSERT_NE(buffer, nullptr);
    // The second layout moves each slot, so source and target addresses can be told apart. Only
    // Colours has a valid place in it: 40 + 48 is 88, within the 112 bytes.
    PShaderParameterDefinition other[3];
    defineParameter(other[0], "Colours", 40, 48, 3, 3);
    defineParameter(other[1], "Tint", 100, 16, 3);
    defineParameter(other[2], "Mask", 4, 4, 50);
    RecordingVisitor visitor;
    // The last value is the size of the second layout's buffer, the bound that the targets are
    // checked against.
    visitor.m_second = {other, 3, PShaderParameterDefinition::getStaticClassDescriptor(), 112};
    PParameterBuffer::getStaticClassDescriptor()->visitChildClasses(
        static_cast<PBase*>(static_cast<PParameterBufferBase*>(buffer)), &visitor);
    EXPECT_EQ(visitor.m_askedFor, "m_tweakableShaderParameterDefinitions");
    ASSERT_EQ(visitor.m_visits.size(), 3u);
    EXPECT_EQ(visitor.m_visits[0].first, buffer->bytes() + 32) << "the source is this layout's slot";
    EXPECT_EQ(visitor.m_visits[0].target, buffer->bytes() + 40);
    EXPECT_EQ(visitor.m_visits[1].first, buffer->bytes() + 80);
    EXPECT_EQ(visitor.m_visits[1].target, nullptr) << "100 + 16 runs past the second layout's 112 bytes";
    EXPECT_EQ(visitor.m_visits[2].target, nullptr) << "the second layout's slot lies in its head";
    // These definitions live on the stack and got their names from defineParameter, so the names
    // are given back here.
    for (PShaderParameterDefinition& definition : other) {
        PString::release(definition.m_string.m_buffer);
    }
}

TEST_F(ParameterBuffers, AnUnboundBufferPresentsNothing) {
    // Two definitions are present in the buffer's own array, so an empty result can't come from an
    // empty array.
    PParameterBuffer* buffer = loadedBuffer(112, 112, 2);
    ASSERT_NE(buffer, nullptr);
    RecordingVisitor visitor;
    PParameterBuffer::getStaticClassDescriptor()->visitChildClasses(
        static_cast<PBase*>(static_cast<PParameterBufferBase*>(buffer)), &visitor);
    EXPECT_TRUE(visitor.m_visits.empty()) << "stored definitions are not read before the fix-up";
}

TEST_F(ParameterBuffers, StoredBytesBehindTheSizeNeverMarkABufferBound) {
    // A damaged file may bring any bytes into the padding behind the size
    // word, among them the mark of another, bound buffer.
    PParameterBuffer bound;
    bound.bindDefinitions(&m_variant);
    ASSERT_TRUE(bound.areDefinitionsBound());
    PParameterBuffer* buffer = loadedBuffer(112, 112, 0);
    ASSERT_NE(buffer, nullptr);
    // Stored definition bytes: a count with no elements behind it.
    buffer->m_tweakableShaderParameterDefinitions.m_count = 5;
    // Tries a small value, all bits set, and a mark that is valid in another buffer. The last one
    // shows that a mark can't be a constant shared by all buffers: copied elsewhere, it must not
    // count.
    for (std::uint32_t stored : {1u, 0xFFFFFFFFu, bound.m_state}) {
        buffer->m_state = stored;
        EXPECT_FALSE(buffer->areDefinitionsBound()) << stored;
        RecordingVisitor visitor;
        PParameterBuffer::getStaticClassDescriptor()->visitChildClasses(
            static_cast<PBase*>(static_cast<PParameterBufferBase*>(buffer)), &visitor);
        EXPECT_TRUE(visitor.m_visits.empty()) << stored;
    }
    // Makes the array consistent again before TearDown releases the cluster, so that its cleanup
    // doesn't see five elements that don't exist.
    buffer->m_tweakableShaderParameterDefinitions.m_count = 0;
}

TEST_F(ParameterBuffers, TheFixupBindsTheVariantsDefinitionsWithoutOwningThem) {
    PParameterBuffer* buffer = loadedBuffer(112, 112, 2);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(PParameterBuffer::fixupLoaded(m_list), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(buffer->m_tweakableShaderParameterDefinitions.m_els, m_variant.m_tweakableShaderParameterDefinitions.m_els);
    EXPECT_EQ(buffer->m_tweakableShaderParameterDefinitions.count(), 7u);
    EXPECT_FALSE(buffer->m_tweakableShaderParameterDefinitions.isOwned());
    // Deleting the buffer is the real test of isOwned: an array that took itself for the owner
    // would free the variant's elements, and the name read below would be gone.
    ASSERT_EQ(m_cluster.deleteObject(static_cast<PBase*>(static_cast<PParameterBufferBase*>(buffer))),
              ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(m_variant.m_tweakableShaderParameterDefinitions[6].getName(), "Texture")
        << "the variant's definitions outlive the buffer";
}

TEST_F(ParameterBuffers, SizesThatDisagreeReport6AndLeaveTheBufferUsable) {
    ZizuzTest::RecordingSink sink;
    PParameterBuffer* shorter = loadedBuffer(64, 112, 0);
    ASSERT_NE(shorter, nullptr);
    // The stored 64 disagrees with the variant's 112. The smaller size stays in force although the
    // storage is larger, so the buffer can still be used within it.
    EXPECT_EQ(PParameterBuffer::fixupLoaded(m_list), ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_EQ(shorter->m_parameterBufferSize, 64u);
    PMaterial material(&m_variant, shorter);
    material.setParameterFloat("Tint", 1.0f);
    float tint = 0.0f;
    // Reading at 80 is within the 112 bytes allocated, even though it lies outside the stated
    // size, so a stray write would show up here.
    std::memcpy(&tint, shorter->bytes() + 80, sizeof(tint));
    EXPECT_EQ(tint, 0.0f) << "80 + 16 lies beyond the 64 bytes the buffer states";

    // A stated size beyond the storage is cut to the storage.
    PParameterBuffer* longer = loadedBuffer(4096, 112, 0);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(PParameterBuffer::fixupLoaded(m_list), ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_EQ(longer->m_parameterBufferSize, 112u);
    // With the size cut to 112, a slot of 8 bytes at 108 would end at 116 and is refused; the
    // stored 4096 would have let it through.
    EXPECT_FALSE(longer->isSlotValid(108, 8));
    EXPECT_FALSE(sink.lines().empty());
}

}  // namespace
