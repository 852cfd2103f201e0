// Inputs that once broke the cluster reader under the fuzz target, run
// through the same steps: load, resolve, fix up and delete.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/serialization/asset_test_support.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, which is why the test asserts
// that there are bytes before it uses them.
std::vector<std::uint8_t> finding(const std::string& name) {
    std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ClusterFindings : public ::testing::TestWithParam<const char*> {};

TEST_P(ClusterFindings, LoadAndGoWithoutTouchingFreedMemory) {
    ZizuzTest::ensureClusterReading();
    ZizuzTest::ensureAssetClassesStarted();
    Zizuz::PAssetReference::initializeRegistryLock();
    std::vector<std::uint8_t> bytes = finding(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();
    ZizuzTest::HeapAnchor heap;
    ZizuzTest::RecordingSink sink;
    {
        auto* cluster = new Zizuz::PCluster();
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        // Being refused is a good outcome too, so the result is not checked. Only a cluster that
        // loaded goes on to be resolved and fixed up.
        if (Zizuz::PSerialization::readCluster(stream, *cluster) == Zizuz::ZE_RESULT_NO_ERROR) {
            cluster->resolveAssetReferences();
            cluster->runFixups();
        }
        // Runs after a failed load as well, since tearing down a half-filled cluster is part of
        // what these inputs try. The inner scope ends the stream before the heap is counted.
        delete cluster;
    }
    EXPECT_EQ(heap.liveBlocks(), 0) << "the cluster leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(Fuzzing, ClusterFindings, ::testing::Values("cluster-dynamic-member-use-after-free.bin",
                                                              "animation-network-wrong-type.bin"));

}  // namespace
