/*
 * Exercises the modifier registry and the networks built from it, from the stored packet to the
 * finished run. A network is built from a spec, checked, given a context block whose size depends
 * on its modifiers and on the draw, and executed over pointers placed in that block. Other tests
 * damage the packet or the network's own arrays and expect the check to refuse them, in memory as
 * well as after a cluster has been written and read. The last one compares packet bytes with
 * stored fixtures. The registry is shared by all tests, so none of them adds to it.
 */
#include "engine/geometry/dynamic/modifier_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/cluster_iterator.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/geometry/dynamic/network_builder.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace DynamicTest;
using ZizuzTools::PacketDamage;

class ModifierNetworks : public testing::Test {
protected:
    void SetUp() override { ensureDynamicGeometryStarted(); }
    PCluster m_cluster;
};

TEST_F(ModifierNetworks, TheRegistryHoldsTheFourteenBuiltInsNewestFirst) {
    PArray<PModifier*> modifiers;
    ASSERT_EQ(enumerateModifiers(modifiers), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(modifiers.count(), 14u);
    // The list starts with the modifier registered last, so entry 0 is the newest and entry 13 the
    // first one registered.
    EXPECT_STREQ(modifiers[0]->m_name, "SkinVertexLocal");
    EXPECT_STREQ(modifiers[13]->m_name, "Morph22");
    EXPECT_EQ(registerModifier(&g_modifierSkin), ZE_RESULT_NAME_EXISTS);
    // Neither of the two stack objects gets into the list, which would otherwise point at dead
    // memory after this test: one is refused for its null name, the other is only passed to
    // unregisterModifier, which accepts a modifier that was not listed.
    PModifier nameless(nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(registerModifier(&nameless), ZE_RESULT_INSUFFICIENT_DATA);
    PModifier unlisted("UnlistedForTest", nullptr, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(unregisterModifier(&unlisted), ZE_RESULT_NO_ERROR);
    // Starts as a valid pointer to show that a failed parse resets it to null.
    PModifier* found = &g_modifierSkin;
    EXPECT_EQ(parseModifier("NoSuchModifier", &found), ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(parseModifier("Morph43", &found), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(found, &g_modifierMorph43);
    EXPECT_EQ(getModifierDescriptor()->findValue("SkinLocal"), &g_modifierSkinLocal);
    EXPECT_EQ(findModifier(nullptr), nullptr);
    EXPECT_EQ(g_modifierSkinLocalTangent.m_inputStreams.count(), 5u);
    EXPECT_EQ(g_modifierSkinLocalTangent.m_outputStreams.count(), 3u);
    EXPECT_EQ(g_modifierMorph42.m_inputStreams.count(), 4u);
    EXPECT_EQ(g_modifierMorph42.m_outputStreams[0].m_dataType, 1);
}

TEST_F(ModifierNetworks, TheBatchKeepsEveryStagedElementInTheScratchArea) {
    struct Case {
        std::uint64_t m_bytes;
        std::uint32_t m_batch;
    };
    // The results are 2097152 divided by the bytes per element, rounded down to a multiple of 8.
    // For 100 bytes that is 20971, then 20968; for 12 it is 174762, then 174760. 262144 bytes
    // leave exactly 8 elements, and one byte more leaves 7, which rounds to 0. Zero bytes count as
    // 1, which avoids a division by zero.
    const Case cases[] = {{100, 20968}, {0, 2097152}, {1, 2097152}, {262144, 8}, {262145, 0}, {12, 174760}};
    for (const Case& c : cases) {
        EXPECT_EQ(PModifierNetwork::batchSize(c.m_bytes), c.m_batch) << c.m_bytes;
    }
}

TEST_F(ModifierNetworks, TheContextSizeIsTheFixedPartStateBlocksAndOutputPointers) {
    PModifierNetwork empty;
    ASSERT_EQ(empty.m_outputs.resize(3), ZE_RESULT_NO_ERROR);
    PModifierSetupContext setup{nullptr, nullptr, nullptr, 0};
    // Without modifiers there are no offsets and no state blocks, only the 64 fixed bytes and 3 *
    // 8 for the pointers.
    EXPECT_EQ(empty.getExecutionContextSize(&setup), 64u + 24u);

    PModifierNetwork* network = buildNetwork(m_cluster, morphThenSkin());
    ASSERT_NE(network, nullptr);
    PGeometry::PMeshSegment segment;
    // The skin state grows with the segment's bones at 64 bytes each, so the size holds only for
    // the segment it was asked for.
    ASSERT_EQ(segment.m_skinBones.resize(3), ZE_RESULT_NO_ERROR);
    PModifierRenderContext record{&segment, nullptr, 0, nullptr};
    PModifierNetworkInstance instance;
    ASSERT_EQ(instance.setModifierNetwork(network), ZE_RESULT_NO_ERROR);
    PModifierSetupContext full{&record, nullptr, &instance, 0};
    // 80 for the fixed part with two offsets, 16 for three weights, 192 for
    // three bones, 24 for the output pointers.
    EXPECT_EQ(network->getExecutionContextSize(&full), 80u + 16u + 192u + 24u);
    // The call leaves the index of the last modifier in the setup. The same setup is used again
    // for the second size call and for the initialisation, so both have to start counting afresh.
    EXPECT_EQ(full.m_modifierIndex, 1u);
    ContextBlock block(network->getExecutionContextSize(&full));
    network->initExecutionContext(block.get(), &full);
    PModifierNetworkExecutionContext* context = block.context();
    EXPECT_EQ(context->m_infoPacket, network->m_infoPacket);
    // State blocks follow one another: the weights at 80, the bones at 80 + 16 = 96, and the
    // output pointers at 96 + 192 = 288.
    EXPECT_EQ(context->stateBlockOffsets()[0], 80);
    EXPECT_EQ(context->stateBlockOffsets()[1], 96);
    // Two modifiers use two of the eight offset slots in front of byte 80; the unused ones hold
    // 0xFFFF, which no state block here has as its offset.
    for (std::uint32_t index = 2; index < 8; ++index) {
        EXPECT_EQ(context->stateBlockOffsets()[index], 0xFFFF) << index;
    }
    EXPECT_EQ(context->m_outputPointersOffset, 288);
    EXPECT_EQ(context->m_pendingWordAddress, static_cast<std::uint64_t*>(block.get()) + 1);
    EXPECT_EQ(context->m_persistentState, nullptr) << "no persistent state words for a size of 0";
    for (std::uint32_t output = 0; output < 3; ++output) {
        EXPECT_EQ(context->outputPointers()[output], nullptr);
    }
    const float* weights = static_cast<const float*>(context->stateBlock(0));
    EXPECT_EQ(weights[0], 1.0f) << "no user data: every weight is 1";
}

// Runs the network over count elements with the given input arrays;
// outputs with a destination get one.
struct Run {
    std::vector<std::vector<float>> m_inputs;
    std::vector<std::uint8_t> m_indices;
    std::vector<std::vector<float>> m_outputs;
};

// Runs a network without a mesh: sizes and initialises a block, fills in what a segment fill would
// supply, and executes it. The run finishes before the call returns, which is why a local block
// and the by-value vectors are enough.
void execute(PModifierNetwork& network, std::uint32_t count, std::vector<void*> inputs,
             std::vector<void*> destinations, PModifierNetworkInstance* instance, std::uint32_t* completion,
             const PModifierRenderContext* record) {
    PModifierSetupContext setup{record, nullptr, instance, 0};
    ContextBlock block(network.getExecutionContextSize(&setup));
    network.initExecutionContext(block.get(), &setup);
    PModifierNetworkExecutionContext* context = block.context();
    context->m_inputPointers = inputs.data();
    // The size is in bytes, 8 for a pointer, so two inputs give 16.
    context->m_inputPointersSize = static_cast<std::uint16_t>(8 * inputs.size());
    context->m_elementCount = count;
    context->m_completionWord = completion;
    context->m_completionValue = 77;
    // A null destination leaves that output in scratch. Outputs beyond the list keep the null the
    // initialisation gave them.
    for (std::size_t output = 0; output < destinations.size(); ++output) {
        context->outputPointers()[output] = destinations[output];
    }
    EXPECT_EQ(PModifierNetwork::execute(block.get()), block.get());
}

TEST_F(ModifierNetworks, ScratchOutputsFeedLaterModifiersAndZeroElementsStillComplete) {
    // Morph22 of inputs 0 and 1 into output 0 (scratch), then Morph22 of
    // output 0 and input 1 into output 1.
    NetworkSpec spec;
    // An input is a source and a stream, where source -1 means the network's own inputs and 0 the
    // first modifier. The last list numbers the buffers, inputs first and then outputs: here 0 and
    // 1 are read and 2 is written, and the next use reads 2 and 1 and writes 3.
    spec.m_uses.push_back({&g_modifierMorph22, {{-1, 0}, {-1, 1}}, {0, 1, 2}});
    spec.m_uses.push_back({&g_modifierMorph22, {{0, 0}, {-1, 1}}, {2, 1, 3}});
    spec.m_inputs = {{8, 0}, {8, 1}};
    spec.m_outputs = {8, 8};
    PModifierNetwork* network = buildNetwork(m_cluster, spec);
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(network->checkLoadedNetwork(&m_cluster), ZE_RESULT_NO_ERROR);
    std::vector<float> a = {1, 2, 3, 4, 5, 6};
    std::vector<float> b = {10, 20, 30, 40, 50, 60};
    // Three elements of 8 bytes are six floats; the two extra ones keep their -7 unless the run
    // writes too far.
    std::vector<float> out(6 + 2, -7.0f);
    std::uint32_t completion = 0;
    execute(*network, 3, {a.data(), b.data()}, {nullptr, out.data()}, nullptr, &completion, nullptr);
    EXPECT_EQ(completion, 77u);
    for (int i = 0; i < 6; ++i) {
        // Without user data the weights are 1, so the first use gives a + b and the second adds b
        // again: 1 + 2 * 10 = 21 for the first float.
        EXPECT_FLOAT_EQ(out[i], a[i] + 2 * b[i]) << i;
    }
    EXPECT_EQ(out[6], -7.0f) << "nothing past the destination";
    completion = 0;
    std::fill(out.begin(), out.end(), -7.0f);
    execute(*network, 0, {a.data(), b.data()}, {nullptr, out.data()}, nullptr, &completion, nullptr);
    EXPECT_EQ(completion, 77u);
    EXPECT_EQ(out[0], -7.0f) << "no modifier ran";
}

TEST_F(ModifierNetworks, ANetworkTooWideForTheScratchRunsNothingButCompletes) {
    NetworkSpec spec;
    spec.m_uses.push_back({&g_modifierMorph44, {{-1, 0}, {-1, 1}, {-1, 2}, {-1, 3}}, {0, 1, 2, 3, 4}});
    spec.m_inputs = {{16, 0}, {16, 1}, {16, 2}, {16, 3}};
    spec.m_outputs = {16};
    PModifierNetwork* network = buildNetwork(m_cluster, spec);
    ASSERT_NE(network, nullptr);
    // Widen the buffers past what one element of scratch allows.
    for (std::uint32_t buffer = 0; buffer < 5; ++buffer) {
        // Five buffers of 60000 bytes make 300000 an element, more than the 262144 that still
        // allow a batch of 8, so the batch is 0. The inputs really hold 16 bytes each, so this
        // works only because no modifier reads them.
        network->m_infoPacket->buffers()[buffer].m_elementSize = 60000;
    }
    std::vector<float> input(4, 1.0f);
    std::vector<float> out(4, -7.0f);
    std::uint32_t completion = 0;
    ZizuzTest::RecordingSink sink;
    execute(*network, 1, {input.data(), input.data(), input.data(), input.data()}, {out.data()}, nullptr, &completion,
            nullptr);
    EXPECT_EQ(completion, 77u);
    EXPECT_EQ(out[0], -7.0f);
    // The warning comes once per run, so a repeated test sees it only the
    // first time.
    static bool firstInThisRun = true;
    auto warnings = [&sink] {
        std::size_t count = 0;
        for (const std::string& line : sink.lines()) {
            count += line.find("scratch") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(warnings(), firstInThisRun ? 1u : 0u);
    firstInThisRun = false;
    // The second run has to complete as well, but may not add a warning to this count.
    const std::size_t before = warnings();
    completion = 0;
    execute(*network, 1, {input.data(), input.data(), input.data(), input.data()}, {out.data()}, nullptr, &completion,
            nullptr);
    EXPECT_EQ(completion, 77u);
    EXPECT_EQ(warnings(), before) << "given once";
}

TEST_F(ModifierNetworks, TheChecksAfterLoadRefuseBrokenNetworks) {
    struct Case {
        const char* m_name;
        PacketDamage m_damage;
        const char* m_rule;
    };
    // A wrong input count is reported under the same m_size rule as a short size, so those two
    // cases expect the same text.
    const Case cases[] = {
        {"short size", PacketDamage::kSizeShort, "m_size"},
        {"code index", PacketDamage::kCodeIndex, "uses code"},
        {"too many streams", PacketDamage::kTooManyStreams, "more than 23"},
        {"buffer index", PacketDamage::kBufferIndex, "uses buffer"},
        {"input count", PacketDamage::kInputCount, "m_size"},
        {"code counts", PacketDamage::kCodeCounts, "declares"},
    };
    for (const Case& c : cases) {
        // The cluster is new for each case, as the damage is built into the packet.
        PCluster cluster;
        PModifierNetwork* network = buildNetwork(cluster, morphThenSkin(), &c.m_damage);
        ASSERT_NE(network, nullptr);
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(network->checkLoadedNetwork(&cluster), ZE_RESULT_CORRUPT_DATA_SOURCE) << c.m_name;
        ASSERT_EQ(sink.lines().size(), 1u) << c.m_name;
        EXPECT_NE(sink.lines()[0].find("PModifierNetwork"), std::string::npos) << sink.lines()[0];
        EXPECT_NE(sink.lines()[0].find(c.m_rule), std::string::npos) << sink.lines()[0];
    }
    // Rules of the network's own arrays.
    {
        PCluster cluster;
        PModifierNetwork* network = buildNetwork(cluster, morphThenSkin());
        ASSERT_EQ(network->checkLoadedNetwork(&cluster), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(network->m_infoPacket->codes()[1].m_modifier, &g_modifierSkin) << "codes take the network's modifiers";
        // The network has inputs 0 to 5, so stream 6 is one past the end. The value is put back to
        // 3 before the next damage; otherwise the second refusal could still be due to this one.
        network->m_modifiers[1].m_inputs[1].m_stream = 6;
        EXPECT_EQ(network->checkLoadedNetwork(&cluster), ZE_RESULT_CORRUPT_DATA_SOURCE) << "m_stream past the inputs";
        network->m_modifiers[1].m_inputs[1].m_stream = 3;
        network->m_modifiers[1].m_inputs.resize(3);
        EXPECT_EQ(network->checkLoadedNetwork(&cluster), ZE_RESULT_CORRUPT_DATA_SOURCE) << "three inputs for Skin";
    }
    {
        PCluster cluster;
        PModifierNetwork* network = buildNetwork(cluster, morphThenSkin());
        // The packet still counts three outputs, so the shortened array disagrees with it.
        network->m_outputs.resize(2);
        EXPECT_EQ(network->checkLoadedNetwork(&cluster), ZE_RESULT_CORRUPT_DATA_SOURCE) << "output counts differ";
    }
    {
        PCluster cluster;
        NetworkSpec spec = morphThenSkin();
        // Input 4 carries the skin weights, four floats and thus 16 bytes; at 12 an element would
        // lack its fourth weight.
        spec.m_inputs[4].first = 12;
        PModifierNetwork* network = buildNetwork(cluster, spec);
        EXPECT_EQ(network->checkLoadedNetwork(&cluster), ZE_RESULT_CORRUPT_DATA_SOURCE) << "12-byte skin weights";
    }
    {
        // A modifier that is not one of the registered list is never read.
        PCluster cluster;
        PModifierNetwork* network = buildNetwork(cluster, morphThenSkin());
        // It bears the name of a built-in modifier, so a comparison by name would let it through;
        // the check has to compare addresses with the registered list.
        PModifier stranger("Skin", nullptr, 0, nullptr, 0, nullptr, nullptr);
        network->m_modifiers[1].m_modifier = &stranger;
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(network->checkLoadedNetwork(&cluster), ZE_RESULT_CORRUPT_DATA_SOURCE) << "an unregistered modifier";
        EXPECT_TRUE(sink.contains(3, "modifier 1 names no registered modifier"));
    }
    {
        PCluster cluster;
        PCluster elsewhere;
        PModifierNetwork* network = buildNetwork(cluster, morphThenSkin());
        // The packet lies in the memory of the cluster it was built in, so checking it against
        // another one must refuse it.
        EXPECT_EQ(network->checkLoadedNetwork(&elsewhere), ZE_RESULT_CORRUPT_DATA_SOURCE) << "a packet outside the cluster";
    }
}

}  // namespace

namespace {

using namespace DynamicTest;
using ZizuzTools::PacketDamage;


// Networks written by the object-graph writer and read back: the packet
// arrives as a header object with its records, and the check after load
// completes or refuses it.
std::unique_ptr<PCluster> writeAndLoad(PCluster& source, ZizuzTools::ByteOrder order, PResult* fixups) {
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(source, order, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto loaded = std::make_unique<PCluster>();
    PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    // Reading must succeed even for damaged networks. The result of the fix-ups is handed out
    // instead of being checked here, since callers expect different outcomes.
    EXPECT_EQ(PSerialization::readCluster(stream, *loaded), ZE_RESULT_NO_ERROR);
    *fixups = loaded->runFixups();
    return loaded;
}

// Gives null when the cluster holds no object of the class, so callers assert on the result before
// using it.
template <class T>
T* firstOf(PCluster& cluster) {
    PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor());
    return iterator.atEnd() ? nullptr : static_cast<T*>(static_cast<PBase*>(iterator.object()));
}

TEST_F(ModifierNetworks, AWrittenNetworkLoadsInBothByteOrdersAndRunsAsBuilt) {
    PModifierNetwork* network = buildNetwork(m_cluster, morphThenSkin());
    ASSERT_NE(network, nullptr);
    for (ZizuzTools::ByteOrder order : {ZizuzTools::ByteOrder::kLittle, ZizuzTools::ByteOrder::kBig}) {
        SCOPED_TRACE(order == ZizuzTools::ByteOrder::kLittle ? "little" : "big");
        // Starts as an error, so success has to be stored by the call; the damage test below
        // starts from success for the same reason.
        PResult fixups = ZE_RESULT_UNKNOWN_ERROR;
        std::unique_ptr<PCluster> loaded = writeAndLoad(m_cluster, order, &fixups);
        EXPECT_EQ(fixups, ZE_RESULT_NO_ERROR);
        PModifierNetwork* read = firstOf<PModifierNetwork>(*loaded);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->m_infoPacket, nullptr);
        const PModifierNetworkInfoPacket& packet = *read->m_infoPacket;
        EXPECT_EQ(packet.m_size, network->m_infoPacket->m_size);
        EXPECT_EQ(packet.m_inputCount, 6);
        EXPECT_EQ(packet.m_outputCount, 3);
        ASSERT_EQ(read->m_modifiers.count(), 2u);
        // The file cannot hold an address, so the loaded entry has to be matched to this process's
        // own modifier object.
        EXPECT_EQ(read->m_modifiers[1].m_modifier, &g_modifierSkin);
        EXPECT_EQ(read->m_modifiers[1].m_inputs[0].m_source, 0);
        auto* codes = const_cast<PModifierNetworkInfoPacket&>(packet).codes();
        EXPECT_EQ(codes[0].m_modifier, &g_modifierMorph33) << "the check names each code's modifier";
        EXPECT_EQ(codes[1].m_inputCount, 4u);
        auto* instances = const_cast<PModifierNetworkInfoPacket&>(packet).instances();
        // Skin lists four inputs and then two outputs, so entry 5 is its second output. Buffers 0
        // to 5 are the network's inputs and 6 to 8 its outputs, which makes that one 8.
        EXPECT_EQ(instances[1].m_inputOutputIndices[5], 8);
        EXPECT_EQ(const_cast<PModifierNetworkInfoPacket&>(packet).buffers()[4].m_elementSize, 16);
        EXPECT_EQ(read->m_inputs[1].m_info, 1u);
    }
}

TEST_F(ModifierNetworks, ADamagedWrittenNetworkFailsTheLoad) {
    const PacketDamage damages[] = {PacketDamage::kCodeIndex, PacketDamage::kBufferIndex, PacketDamage::kCodeCounts};
    for (PacketDamage damage : damages) {
        PCluster source;
        // The writer stores the damaged packet without complaint; only the check after load
        // refuses it.
        ASSERT_NE(buildNetwork(source, morphThenSkin(), &damage), nullptr);
        ZizuzTest::RecordingSink sink;
        PResult fixups = ZE_RESULT_NO_ERROR;
        std::unique_ptr<PCluster> loaded = writeAndLoad(source, ZizuzTools::ByteOrder::kBig, &fixups);
        EXPECT_EQ(fixups, ZE_RESULT_CORRUPT_DATA_SOURCE) << static_cast<int>(damage);
        bool named = false;
        for (const std::string& line : sink.lines()) {
            named = named || line.find("PModifierNetwork at") != std::string::npos;
        }
        EXPECT_TRUE(named);
    }
}

// The two hand-written packets: a Morph22 and the morph-then-skin network,
// in this platform's byte order, as the layout describes them.
std::vector<std::uint8_t> readFixture(const char* name) {
    std::string path = std::string(ZIZUZ_TEST_DATA_DIR) + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<std::uint8_t> bytes;
    // A file that cannot be opened gives an empty vector, so the comparison with the built packet
    // fails instead of passing unnoticed.
    if (file == nullptr) {
        return bytes;
    }
    unsigned char buffer[512];
    for (std::size_t read = std::fread(buffer, 1, sizeof buffer, file); read != 0;
         read = std::fread(buffer, 1, sizeof buffer, file)) {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    std::fclose(file);
    return bytes;
}

TEST_F(ModifierNetworks, ThePacketBuilderMatchesTheHandWrittenFixtures) {
    NetworkSpec morph;
    morph.m_uses.push_back({&g_modifierMorph22, {{-1, 0}, {-1, 1}}, {0, 1, 2}});
    morph.m_inputs = {{8, 0}, {8, 1}};
    morph.m_outputs = {8};
    // The comparison covers the whole packet byte for byte, so a change to the builder's layout,
    // counts or padding shows here even if builder and check were changed together.
    EXPECT_EQ(ZizuzTools::modifierPacketBytes(packetOf(morph), ZizuzTools::ByteOrder::kLittle),
              readFixture("modifier_packet_morph22.bin"));
    EXPECT_EQ(ZizuzTools::modifierPacketBytes(packetOf(morphThenSkin()), ZizuzTools::ByteOrder::kLittle),
              readFixture("modifier_packet_morph_skin.bin"));
}

}  // namespace
