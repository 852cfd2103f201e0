/*
 * Checks the registry of render data types and the search for a vertex stream by such a type.
 * Types are linked into one global list when the geometry module starts, and the built-in ones are
 * unlinked when it terminates. Lookups by name, the descriptor and the enumeration are all
 * compared against the same global objects. Since that list outlives a test, the fixture starts
 * the module before each test and again after it.
 */
#include "engine/geometry/render_data_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/type.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/geometry/vertex_stream.h"
#include "tests/engine/geometry/geometry_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PGeometry;

class RenderDataTypes : public testing::Test {
protected:
    // The start after a test matters for the one that terminates the module, which would otherwise
    // leave the built-in types unlisted. Starting a running module again adds no second copies, so
    // the other tests can share the same teardown.
    void SetUp() override { GeometryTest::ensureGeometryStarted(); }
    // Each test leaves the module started as it found it.
    void TearDown() override { getUtilityGeometry().initialize(); }
};

TEST_F(RenderDataTypes, StartUpListsThirtyEntriesNewestFirst) {
    PArray<PRenderDataType*> entries;
    ASSERT_EQ(enumerateRenderDataTypes(entries), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(entries.count(), 30u);
    EXPECT_STREQ(entries[0]->m_name, "NULL");
    EXPECT_STREQ(entries[29]->m_name, "ScreenVertex");
    PRenderDataType* const* table = getBuiltInRenderDataTypes();
    for (std::uint32_t index = 0; index < kBuiltInRenderDataTypeCount; ++index) {
        // The table is in registration order and the list is the reverse of it: table entry 0 is
        // list entry 29, table entry 29 is list entry 0.
        EXPECT_EQ(entries[29 - index], table[index]) << table[index]->m_name;
        // The expected flag is derived from the name: a type whose name begins with "Instance"
        // must be marked per instance and the others must not.
        const bool perInstance = std::strncmp(table[index]->m_name, "Instance", 8) == 0;
        EXPECT_EQ(table[index]->m_perInstance, perInstance ? 1 : 0) << table[index]->m_name;
    }
}

TEST_F(RenderDataTypes, LookupsAreExactAndTheRestartTypeIsNeverListed) {
    struct Case {
        const char* m_name;
        PRenderDataType* m_expected;
    };
    const Case cases[] = {
        {"ST", &g_renderDataTypeST},
        {"InstanceColor", &g_renderDataTypeInstanceColor},
        {"Vertex", &g_renderDataTypeVertex},
        {"vertex", nullptr},
        {"VertexIndexWithRestart", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Starts at a real entry, so that a null afterwards proves that a failed lookup overwrites
        // the caller's pointer.
        PRenderDataType* parsed = &g_renderDataTypeNULL;
        const PResult result = parseRenderDataType(c.m_name, &parsed);
        EXPECT_EQ(parsed, c.m_expected) << (c.m_name != nullptr ? c.m_name : "(null)");
        EXPECT_EQ(result, c.m_expected != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND);
        EXPECT_EQ(getRenderDataTypeDescriptor()->findValue(c.m_name != nullptr ? c.m_name : ""),
                  c.m_name != nullptr ? c.m_expected : nullptr);
    }
    EXPECT_STREQ(getRenderDataTypeDescriptor()->getValueName(&g_renderDataTypeSkinIndices), "SkinIndices");
}

TEST_F(RenderDataTypes, RegistrationRefusesDuplicatesAndNamelessEntries) {
    // This object lives on the stack and has the name of a built-in type. It must be refused,
    // because an accepted entry would leave the global list pointing at it after the test ends.
    PRenderDataType again("Vertex", 0);
    EXPECT_EQ(registerRenderDataType(&again), ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(findRenderDataType("Vertex"), &g_renderDataTypeVertex);
    // Registering the listed object itself a second time is refused in the same way as another
    // object with its name.
    EXPECT_EQ(registerRenderDataType(&g_renderDataTypeVertex), ZE_RESULT_NAME_EXISTS);
    PRenderDataType nameless(nullptr, 0);
    EXPECT_EQ(registerRenderDataType(&nameless), ZE_RESULT_INSUFFICIENT_DATA);
    PArray<PRenderDataType*> entries;
    ASSERT_EQ(enumerateRenderDataTypes(entries), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entries.count(), 30u) << "a second start-up added nothing either";
}

TEST_F(RenderDataTypes, TerminateUnlinksTheBuiltInsAndKeepsOthers) {
    // A type from outside the built-in table. Terminating must leave it listed, and because it is
    // a local object the test has to unregister it before it goes out of scope.
    PRenderDataType extra("ExtraForTest", 0);
    ASSERT_EQ(registerRenderDataType(&extra), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(getUtilityGeometry().terminate(), ZE_RESULT_NO_ERROR);
    PRenderDataType* const* table = getBuiltInRenderDataTypes();
    for (std::uint32_t index = 0; index < kBuiltInRenderDataTypeCount; ++index) {
        PRenderDataType* found = nullptr;
        EXPECT_EQ(parseRenderDataType(table[index]->m_name, &found), ZE_RESULT_OBJECT_NOT_FOUND);
    }
    EXPECT_EQ(findRenderDataType("ExtraForTest"), &extra);
    unregisterRenderDataType(&extra);
}

TEST_F(RenderDataTypes, TheDescriptorIsATypeNamedPRenderDataType) {
    EXPECT_STREQ(getRenderDataTypeDescriptor()->m_name, "PRenderDataType");
    EXPECT_EQ(PTypeOf<PRenderDataType>::get(), getRenderDataTypeDescriptor());
}

// Streams: lookups over blocks in order.
TEST_F(RenderDataTypes, FindVertexStreamTakesTheFirstMatchInBlockOrder) {
    // The first block has the vertex type in stream set 1, the second has it in set 0. Set -1
    // accepts any set and so finds the first block's stream, while set 0 passes it over and
    // reaches the second block. The returned pointers are compared with these arrays, so the
    // blocks refer to them and the arrays must outlive the blocks.
    PVertexStream firstStreams[2];
    firstStreams[0].m_renderDataType = &g_renderDataTypeNormal;
    firstStreams[1].m_renderDataType = &g_renderDataTypeVertex;
    firstStreams[1].m_streamSet = 1;
    firstStreams[1].m_offset = 12;
    PVertexStream secondStreams[1];
    secondStreams[0].m_renderDataType = &g_renderDataTypeVertex;
    secondStreams[0].m_streamSet = 0;
    PDataBlock blocks[2];
    ASSERT_EQ(blocks[0].initialize(24, 3, 2, firstStreams), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(blocks[1].initialize(12, 3, 1, secondStreams), ZE_RESULT_NO_ERROR);
    PDataBlockD3D11* list[] = {&blocks[0], &blocks[1]};
    PDataBlockD3D11* holder = nullptr;
    EXPECT_EQ(findVertexStream(list, 2, &g_renderDataTypeVertex, -1, &holder), &firstStreams[1]);
    EXPECT_EQ(holder, &blocks[0]);
    EXPECT_EQ(findVertexStream(list, 2, &g_renderDataTypeVertex, 0, &holder), &secondStreams[0]);
    EXPECT_EQ(holder, &blocks[1]);
    // A miss also clears the holder, which still pointed at the second block from the call before.
    EXPECT_EQ(findVertexStream(list, 2, &g_renderDataTypeST, -1, &holder), nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_TRUE(hasVertexStream(list, 2, &g_renderDataTypeNormal));
    EXPECT_FALSE(hasVertexStream(list, 2, &g_renderDataTypeSkinnableVertex));
}

}  // namespace
