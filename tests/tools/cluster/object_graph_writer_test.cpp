// Live object graphs written by the graph writer and read back by the
// cluster reader, in both byte orders; the dump of such a file.
#include "tools/cluster/object_graph_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/cluster.h"
#include "engine/core/engine_string.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/tools/cluster/object_graph_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/cluster_dump.h"

namespace {

using namespace ZizuzTest;
using ZizuzTools::ByteOrder;

// Builds a small graph of live nodes in one cluster, writes it with writeObjectGraph, reads the
// bytes into another cluster and checks that the pointers there form the same graph. Addresses
// differ after loading, so nodes are found again by their names and pointers are compared with the
// loaded nodes. The graph contains cycles, a pointer to the node itself and pointers into embedded
// objects and array elements. Further tests write a loaded graph again, add a pointer that leaves
// the graph, and search the dump's text. create makes count adjacent objects of a class in one
// call.
template <class T>
T* create(Zizuz::PCluster& cluster, std::uint32_t count = 1) {
    return static_cast<T*>(cluster.create(count, T::getStaticClassDescriptor(), 0));
}

// The array is resized before it is indexed. A failed assertion leaves this helper but not its
// caller, and it is the reason the function returns void.
template <class T>
void fill(Zizuz::PArray<T>& array, std::initializer_list<T> values) {
    ASSERT_EQ(array.resize(static_cast<std::uint32_t>(values.size())), Zizuz::ZE_RESULT_NO_ERROR);
    std::uint32_t index = 0;
    for (const T& value : values) {
        array[index++] = value;
    }
}

// Three nodes (two in one list) that reach each other through every kind of
// member, and a header chunk with two children.
class ObjectGraph : public ::testing::Test {
protected:
    void SetUp() override {
        ensureObjectGraphTestClasses();
        ensureClusterReading();
        // One call makes both nodes, so they lie next to each other in list 0 as #0 and #1. The
        // third node comes from a second call and is list 1 #0, and the dump test expects these
        // numbers.
        PGraphNode* pair = create<PGraphNode>(m_cluster, 2);
        ASSERT_NE(pair, nullptr);
        m_a = pair;
        m_b = pair + 1;
        m_c = create<PGraphNode>(m_cluster);
        ASSERT_NE(m_c, nullptr);
        Zizuz::PString::assign(m_a->m_name.m_buffer, "a");
        Zizuz::PString::assign(m_b->m_name.m_buffer, "b");
        Zizuz::PString::assign(m_c->m_name.m_buffer, "c");
        m_a->m_next = m_b;
        m_b->m_next = m_a;
        // This points at a class descriptor and not at an object of the cluster, so it has to be
        // written as a reference to a type.
        m_a->m_kind = PTestVector::getStaticClassDescriptor();
        fill<PGraphNode*>(m_a->m_children, {m_b, m_c});
        // The array must be empty, because the next lines set its fields directly and would lose
        // elements it already had. A count of one keeps the pointer in the array itself, in
        // m_single, without a separate block.
        ASSERT_EQ(m_a->m_shared.elements(), nullptr);
        m_a->m_shared.m_count = 1;
        m_a->m_shared.m_u.m_single = m_c;
        fill(m_a->m_weights, {0.5f, 1.5f, -2.0f});
        fill(m_a->m_words, {Zizuz::PQWord{0x0102030405060708ull, 0x1112131415161718ull}});
        // The entries get their final size before m_entryOffset takes an address inside the second
        // one; a later resize could move them and leave that pointer dangling.
        ASSERT_EQ(m_a->m_entries.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
        m_a->m_entries[0].m_node = m_c;
        Zizuz::PString::assign(m_a->m_entries[0].m_label.m_buffer, "left");
        m_a->m_entries[0].m_offset.m_x = 1.0f;
        Zizuz::PString::assign(m_a->m_entries[1].m_label.m_buffer, "right");
        m_a->m_entries[1].m_weight = 7;
        m_a->m_inner.m_owner = m_a;
        fill<std::uint16_t>(m_a->m_inner.m_codes, {7, 8, 9});
        m_a->m_fixed[0] = m_c;
        m_b->m_innerOfOther = &m_a->m_inner;
        m_c->m_entryOffset = &m_a->m_entries[1].m_offset;
        ASSERT_EQ(m_b->m_shared.elements(), nullptr);
        // Static, because m_b refers to this storage after SetUp has returned, up to the
        // destruction of the cluster.
        static PGraphNode* twoShared[2];
        twoShared[0] = m_a;
        twoShared[1] = m_c;
        // The flag shares the count field with the number 2 and marks the elements as not owned,
        // so that the static array is not freed with the node.
        m_b->m_shared.m_count = 2 | Zizuz::PSharray<PGraphNode*>::kNotOwned;
        m_b->m_shared.m_u.m_els = twoShared;

        Zizuz::PClassDescriptor* chunkClass = PTestChunk::getStaticClassDescriptor();
        // The third argument reserves room behind the chunk for its two children, so m_childCount
        // below must not exceed 2.
        m_chunk = static_cast<PTestChunk*>(m_cluster.create(1, chunkClass, 2 * sizeof(PTestChild)));
        ASSERT_NE(m_chunk, nullptr);
        m_chunk->m_childCount = 2;
        m_chunk->children()[0].m_value = 70;
        m_chunk->children()[1].m_value = 71;
    }

    // The nodes live inside the returned cluster, so callers have to keep it for as long as they
    // use them. This load ends with readCluster and does not run the post-load fix-ups.
    std::unique_ptr<Zizuz::PCluster> load(const std::vector<std::uint8_t>& bytes) {
        auto loaded = std::make_unique<Zizuz::PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(Zizuz::PSerialization::readCluster(stream, *loaded), Zizuz::ZE_RESULT_NO_ERROR);
        return loaded;
    }

    static PGraphNode* named(Zizuz::PCluster& cluster, const char* name) {
        Zizuz::PClusterObjectIterator iterator;
        for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, PGraphNode::getStaticClassDescriptor());
             !iterator.atEnd(); iterator.advance()) {
            auto* node = static_cast<PGraphNode*>(iterator.object());
            // A node without a name can have a null string, which strcmp must not be given.
            if (node->m_name.c_str() != nullptr && std::strcmp(node->m_name.c_str(), name) == 0) {
                return node;
            }
        }
        // Null means that no node has the name; the tests assert on that before they follow the
        // pointer.
        return nullptr;
    }

    // It holds the objects the pointers below refer to, which are valid for as long as it exists.
    Zizuz::PCluster m_cluster;
    PGraphNode* m_a = nullptr;
    PGraphNode* m_b = nullptr;
    PGraphNode* m_c = nullptr;
    PTestChunk* m_chunk = nullptr;
};

TEST_F(ObjectGraph, EveryMemberKindComesBackInBothByteOrders) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        std::vector<std::string> problems;
        std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(m_cluster, order, &problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        std::unique_ptr<Zizuz::PCluster> loaded = load(bytes);
        PGraphNode* a = named(*loaded, "a");
        PGraphNode* b = named(*loaded, "b");
        PGraphNode* c = named(*loaded, "c");
        ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
        EXPECT_EQ(a->m_next, b);
        EXPECT_EQ(b->m_next, a);
        EXPECT_EQ(a->m_kind, PTestVector::getStaticClassDescriptor());
        ASSERT_EQ(a->m_children.count(), 2u);
        EXPECT_EQ(a->m_children[0], b);
        EXPECT_EQ(a->m_children[1], c);
        ASSERT_EQ(a->m_shared.count(), 1u);
        // A single pointer must come back in the in-place form, while the two of b are reached
        // through the array's elements.
        EXPECT_EQ(a->m_shared.m_u.m_single, c) << "one pointer in place";
        ASSERT_EQ(b->m_shared.count(), 2u);
        EXPECT_EQ(b->m_shared[0], a);
        EXPECT_EQ(b->m_shared[1], c);
        ASSERT_EQ(a->m_weights.count(), 3u);
        EXPECT_EQ(a->m_weights[1], 1.5f);
        EXPECT_EQ(a->m_weights[2], -2.0f);
        ASSERT_EQ(a->m_words.count(), 1u);
        // All sixteen bytes differ, so swapping over the wrong width or exchanging the halves
        // would show.
        EXPECT_EQ(a->m_words[0].m_low, 0x0102030405060708ull);
        EXPECT_EQ(a->m_words[0].m_high, 0x1112131415161718ull);
        ASSERT_EQ(a->m_entries.count(), 2u);
        EXPECT_EQ(a->m_entries[0].m_node, c);
        EXPECT_STREQ(a->m_entries[0].m_label.c_str(), "left");
        EXPECT_EQ(a->m_entries[0].m_offset.m_x, 1.0f);
        EXPECT_STREQ(a->m_entries[1].m_label.c_str(), "right");
        EXPECT_EQ(a->m_entries[1].m_weight, 7u);
        EXPECT_EQ(a->m_inner.m_owner, a);
        ASSERT_EQ(a->m_inner.m_codes.count(), 3u);
        EXPECT_EQ(a->m_inner.m_codes[2], 9u);
        EXPECT_EQ(a->m_fixed[0], c);
        EXPECT_EQ(a->m_fixed[1], nullptr);
        // The address must lie inside the loaded a: a separate copy of the embedded object with
        // equal values would fail here.
        EXPECT_EQ(b->m_innerOfOther, &a->m_inner) << "a pointer into an embedded object";
        EXPECT_EQ(c->m_entryOffset, &a->m_entries[1].m_offset) << "a pointer into an array element";
        EXPECT_EQ(c->m_next, nullptr);
        Zizuz::PClusterObjectIterator chunks;
        Zizuz::PCluster::beginObjectsOfType(chunks, loaded.get(), PTestChunk::getStaticClassDescriptor());
        ASSERT_FALSE(chunks.atEnd());
        auto* chunk = static_cast<PTestChunk*>(chunks.object());
        ASSERT_EQ(chunk->m_childCount, 2u);
        EXPECT_EQ(chunk->children()[0].m_value, 70u);
        EXPECT_EQ(chunk->children()[1].m_value, 71u);
    }
}

// The second write starts from a cluster the reader made, whose arrays are stored differently from
// those SetUp allocated. It also changes the byte order between the two writes.
TEST_F(ObjectGraph, ALoadedGraphWritesAgainToTheSameObjects) {
    std::unique_ptr<Zizuz::PCluster> loaded = load(ZizuzTools::writeObjectGraph(m_cluster, ByteOrder::kLittle));
    std::vector<std::string> problems;
    std::unique_ptr<Zizuz::PCluster> again = load(ZizuzTools::writeObjectGraph(*loaded, ByteOrder::kBig, &problems));
    EXPECT_TRUE(problems.empty());
    PGraphNode* a = named(*again, "a");
    PGraphNode* c = named(*again, "c");
    ASSERT_TRUE(a != nullptr && c != nullptr);
    ASSERT_EQ(a->m_entries.count(), 2u) << "elements stored in a list of the loaded cluster";
    EXPECT_EQ(a->m_entries[0].m_node, c);
    EXPECT_EQ(c->m_entryOffset, &a->m_entries[1].m_offset);
    EXPECT_EQ(a->m_shared.m_u.m_single, c);
}

TEST_F(ObjectGraph, PointersOutOfTheGraphAreReportedAndWrittenAsNull) {
    // This node is on the stack and belongs to no list of the cluster, so the writer has no place
    // in the file to point to.
    PGraphNode outside;
    m_c->m_next = &outside;
    std::vector<std::string> problems;
    std::unique_ptr<Zizuz::PCluster> loaded = load(ZizuzTools::writeObjectGraph(m_cluster, ByteOrder::kLittle, &problems));
    ASSERT_EQ(problems.size(), 1u);
    // The message names the source of the pointer, not its target: c is the first object of list
    // 1.
    EXPECT_NE(problems[0].find("list 1 PGraphNode#0 m_next"), std::string::npos) << problems[0];
    PGraphNode* c = named(*loaded, "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_next, nullptr);
    // The local node is destroyed before the fixture's cluster, which must not be left with a
    // pointer to it.
    m_c->m_next = nullptr;
}

std::string dumpOf(const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(ZizuzTools::dumpCluster(bytes, out), 0);
    std::string text;
    // Back to the start before reading, as the dump left the position at its end.
    std::rewind(out);
    for (int character = std::fgetc(out); character != EOF; character = std::fgetc(out)) {
        text.push_back(static_cast<char>(character));
    }
    std::fclose(out);
    return text;
}

TEST_F(ObjectGraph, TheDumpShowsArrayElementsAndPayloads) {
    std::string text = dumpOf(ZizuzTools::writeObjectGraph(m_cluster, ByteOrder::kBig));
    // Lists 0 to 2 are the pair, the single node and the chunk, in order of creation. The entries
    // of a follow as list 3, so its second entry is list 3 #1. Texts that end in "byte " leave out
    // the offset, which depends on the class layout.
    for (const char* expected : {
             "m_children = [2] -> PGraphNode object in this cluster (list 0 #1), -> PGraphNode object in this "
             "cluster (list 1 #0)",
             "m_shared = [1] -> PGraphNode object in this cluster (list 1 #0)",
             "m_kind = -> class PTestVector",
             "m_weights = [3] 0.5 1.5 -2",
             "m_entries = [2] PGraphEntry\n      [0]\n        m_node = -> PGraphNode object in this cluster (list 1 #0)",
             "m_label = \"right\"",
             "m_innerOfOther = -> PGraphNode object in this cluster (list 0 #0, byte ",
             "m_entryOffset = -> PGraphEntry object in this cluster (list 3 #1, byte ",
             "payload: [2] PTestChild\n      [0]\n        m_value = 70\n      [1]\n        m_value = 71",
         }) {
        // The whole dump goes into the failure message, because the missing text alone would not
        // show what was printed in its place.
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

}  // namespace
