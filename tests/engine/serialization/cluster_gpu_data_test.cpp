/*
 * Checks how the index, vertex and texture sizes of a cluster reach the platform's GPU step.
 * setGPUDataSizes fills a PClusterGPUDataSizes, and loadGPUData hands it to the function installed
 * by setClusterGPUDataLoader. That function is a shared setting, so the loader test starts from
 * null and puts null back at its end.
 */
#include "engine/serialization/cluster_gpu_data.h"

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::PSerialization::PClusterGPUDataSizes;

TEST(ClusterGPUDataSizes, TheHeaderSizesAreTakenWhenAnyIsSet) {
    PClusterGPUDataSizes sizes;
    EXPECT_EQ(Zizuz::PSerialization::setGPUDataSizes(sizes, 0, 0, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(sizes.m_indexDataSize + sizes.m_vertexDataSize + sizes.m_maxTextureImageSize, 0u);
    // Set beforehand so that a texture size of 0 written over it would show.
    sizes.m_maxTextureImageSize = 77;
    EXPECT_EQ(Zizuz::PSerialization::setGPUDataSizes(sizes, 10, 20, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(sizes.m_indexDataSize, 10u);
    EXPECT_EQ(sizes.m_vertexDataSize, 20u);
    EXPECT_EQ(sizes.m_maxTextureImageSize, 77u) << "a texture size of 0 keeps the one set";
    EXPECT_EQ(Zizuz::PSerialization::getPlatformID(), 0x44583131u);
}

int g_loaderCalls = 0;
// An index size of 1 asks for a failure, so a test picks the loader's result through the sizes it
// passes.
Zizuz::PResult countingLoader(const PClusterGPUDataSizes& sizes, Zizuz::PSerialization::PStreamReader&,
                              Zizuz::PCluster&) {
    ++g_loaderCalls;
    return sizes.m_indexDataSize == 1 ? Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE : Zizuz::ZE_RESULT_NO_ERROR;
}

TEST(ClusterGPUData, GoesToTheInstalledPlatformStep) {
    Zizuz::PCluster cluster;
    Zizuz::PSerialization::PStreamReaderMemory stream("", 0);
    ZizuzTest::RecordingSink sink;

    Zizuz::PSerialization::setClusterGPUDataLoader(nullptr);
    EXPECT_EQ(Zizuz::PSerialization::loadGPUData(PClusterGPUDataSizes{}, stream, cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(sink.lines().empty());
    // Without a loader, sizes of zero succeed silently, while 4 bytes of vertex data have nowhere
    // to go and cost an error and one log line.
    EXPECT_EQ(Zizuz::PSerialization::loadGPUData(PClusterGPUDataSizes{0, 4, 0}, stream, cluster),
              Zizuz::ZE_RESULT_UNSUPPORTED);
    EXPECT_EQ(sink.lines().size(), 1u);

    g_loaderCalls = 0;
    Zizuz::PSerialization::setClusterGPUDataLoader(countingLoader);
    EXPECT_EQ(Zizuz::PSerialization::loadGPUData(PClusterGPUDataSizes{}, stream, cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(g_loaderCalls, 0) << "a cluster without GPU data never reaches the platform";
    EXPECT_EQ(Zizuz::PSerialization::loadGPUData(PClusterGPUDataSizes{1, 0, 0}, stream, cluster),
              Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_EQ(g_loaderCalls, 1);
    Zizuz::PSerialization::setClusterGPUDataLoader(nullptr);
}

}  // namespace
