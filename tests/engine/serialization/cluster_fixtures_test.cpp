// Hand-written cluster bytes, independent of the writer: the smallest file
// that describes its header and holds one PTestVector, in both byte orders.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

class Bytes {
public:
    explicit Bytes(bool big) : m_big(big) {}
    Bytes& u32(std::uint32_t value) {
        for (int index = 0; index < 4; ++index) {
            m_data.push_back(static_cast<std::uint8_t>(value >> (m_big ? (3 - index) * 8 : index * 8)));
        }
        return *this;
    }
    Bytes& text(const char* value) {
        m_data.insert(m_data.end(), value, value + std::strlen(value) + 1);
        return *this;
    }
    bool m_big;
    std::vector<std::uint8_t> m_data;
};

// Strings: "PUInt32" at 0, "float" at 8, "PClusterHeader" at 14,
// "m_platformID" at 29, "m_instanceListCount" at 42, "PTestVector" at 62,
// "m_x" at 74, "m_y" at 78, "m_z" at 82; 86 bytes.
// With a header of 80 bytes the texture size is left out and the namespace
// begins at byte 80.
std::vector<std::uint8_t> handWrittenCluster(bool big, std::uint32_t headerSize = 84) {
    const std::uint32_t namespaceSize = 32 + 2 * 4 + 2 * 36 + 5 * 24 + 86;
    Bytes file(big);
    file.u32(0x5A495A55)      // 0 marker "UZIZ"
        .u32(headerSize)      // 4 header size
        .u32(namespaceSize)   // 8 packed namespace size
        .u32(0x44583131)      // 12 platform: Direct3D 11
        .u32(1)               // 16 one instance list
        .u32(0).u32(0)        // 20 array fix-up size, count
        .u32(0).u32(0)        // 28 pointer fix-up size, count
        .u32(0).u32(0)        // 36 pointer-array fix-up size, count
        .u32(0)               // 44 pointers in arrays
        .u32(0).u32(0)        // 48 user fix-up count, data size
        .u32(12)              // 56 total data size
        .u32(0).u32(0)        // 60 header-class instances, children
        .u32(0)               // 68 physics engine
        .u32(0).u32(0);       // 72 index, vertex data size
    if (headerSize == 84) {
        file.u32(0);          // 80 largest texture size
    }
    // Packed namespace head.
    file.u32(0x01020304).u32(namespaceSize).u32(2).u32(2).u32(5).u32(86).u32(0).u32(0);
    file.u32(0).u32(8);  // type records: "PUInt32", "float"
    // Class 1, PClusterHeader: no parent, the header size, two members, no defaults.
    file.u32(0).u32(headerSize).u32(14).u32(2).u32(0).u32(0).u32(0).u32(0).u32(0);
    // Class 2, PTestVector: no parent, 12 bytes, three members.
    file.u32(0).u32(12).u32(62).u32(3).u32(0).u32(0).u32(0).u32(0).u32(0);
    // Members: name, type index, offset, element size, flags, element count.
    file.u32(29).u32(0).u32(12).u32(4).u32(0).u32(0);  // m_platformID
    file.u32(42).u32(0).u32(16).u32(4).u32(0).u32(0);  // m_instanceListCount
    file.u32(74).u32(1).u32(0).u32(4).u32(0).u32(0);   // m_x
    file.u32(78).u32(1).u32(4).u32(4).u32(0).u32(0);   // m_y
    file.u32(82).u32(1).u32(8).u32(4).u32(0).u32(0);   // m_z
    file.text("PUInt32").text("float").text("PClusterHeader").text("m_platformID").text("m_instanceListCount");
    file.text("PTestVector").text("m_x").text("m_y").text("m_z");
    // Instance list header: class 2, one object of 12 bytes, no arrays or fix-ups.
    file.u32(2).u32(1).u32(12).u32(12).u32(0).u32(0).u32(0).u32(0).u32(0);
    // The object: 1.0, 2.0, -0.5 as IEEE single precision.
    file.u32(0x3F800000).u32(0x40000000).u32(0xBF000000);
    return file.m_data;
}

TEST(ClusterFixtures, HandWrittenFilesLoadInBothByteOrders) {
    ZizuzTest::ensureClusterReading();
    for (auto [big, headerSize] : {std::pair{false, 84u}, {true, 84u}, {false, 80u}, {true, 80u}}) {
        SCOPED_TRACE(testing::Message() << (big ? "big-endian" : "little-endian") << ", header of " << headerSize);
        std::vector<std::uint8_t> bytes = handWrittenCluster(big, headerSize);
        ASSERT_EQ(bytes.size(), headerSize + 318 + 36 + 12);
        Zizuz::PCluster cluster;
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, cluster), Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PInstanceList* list = cluster.m_instanceLists.first();
        ASSERT_NE(list, nullptr);
        auto* vector = static_cast<ZizuzTest::PTestVector*>(list->getInstance(0));
        EXPECT_FLOAT_EQ(vector->m_x, 1.0f);
        EXPECT_FLOAT_EQ(vector->m_y, 2.0f);
        EXPECT_FLOAT_EQ(vector->m_z, -0.5f);
    }
}

TEST(ClusterFixtures, DamagedHeadersAreCorrupt) {
    ZizuzTest::ensureClusterReading();
    struct Patch {
        const char* m_what;
        std::size_t m_offset;
        std::uint8_t m_byte;
    };
    for (const Patch& patch : {
             // 318 is 0x13E: its low byte made one less.
             Patch{"namespace head size one short", 84 + 4, 0x3D},
             // A header of 60 bytes leaves 24 namespace bytes in the first read,
             // more than a namespace of 10 bytes.
             Patch{"leftover longer than the namespace", 8, 10},
             Patch{"namespace magic", 84, 0x05},
             Patch{"physics engine", 68, 1},
         }) {
        std::vector<std::uint8_t> bytes = handWrittenCluster(false);
        if (patch.m_offset == 8) {
            bytes[4] = 60;
        }
        bytes[patch.m_offset] = patch.m_byte;
        Zizuz::PCluster cluster;
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(Zizuz::PSerialization::readCluster(stream, cluster), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE)
            << patch.m_what;
    }
}

}  // namespace
