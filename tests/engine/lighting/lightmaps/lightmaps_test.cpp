// The lightmaps module: the defaults of segments and settings, the two
// resolution calculators found by name while the module runs, and settings
// with their segments written to a cluster and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/lighting/lightmaps/lightmap_settings.h"
#include "engine/lighting/lightmaps/utility_lightmaps.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/rendering_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PLightmaps;

// Rendering and cluster reading are started before the lightmaps module. The teardown starts the
// module once more, since one test terminates it and the calculators would otherwise stay unlisted
// for what runs next.
class Lightmaps : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTools::startRenderingForClusters();
        ZizuzTest::ensureClusterReading();
        ASSERT_EQ(getUtilityLightmaps().initialize(), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override { (void)getUtilityLightmaps().initialize(); }
};

// A new segment already points at the calculator object named "TexelsPerUnit" and is 16 by 16, so
// it is usable before any field is set. Settings start without segments.
TEST_F(Lightmaps, DefaultsOfSegmentsAndSettings) {
    const PLightmapSegment segment;
    EXPECT_EQ(segment.m_lightmapResolutionCalculator, getTexelsPerUnitResolution());
    EXPECT_STREQ(segment.m_lightmapResolutionCalculator->m_name, "TexelsPerUnit");
    EXPECT_EQ(segment.m_width, 16u);
    EXPECT_EQ(segment.m_height, 16u);
    EXPECT_EQ(segment.m_texelsPerUnit, 16.0f);
    EXPECT_EQ(segment.m_meshInstance, nullptr);
    EXPECT_EQ(segment.m_segmentIndex, 0u);
    const PLightmapSettings settings;
    EXPECT_TRUE(settings.m_useForLightmapping);
    EXPECT_FALSE(settings.m_automaticallyUpdateLightmaps);
    EXPECT_EQ(settings.m_segments.count(), 0u);
    EXPECT_STREQ(getUtilityLightmaps().getName(), "Lightmaps");
    EXPECT_EQ(getUtilityLightmaps().getPriority(), 255u);
}

TEST_F(Lightmaps, CalculatorsAreFoundByTheirExactNamesWhileTheModuleRuns) {
    // The descriptor is fetched once and kept: it stays valid after the module has terminated and
    // then finds nothing.
    PNamedSemanticDescriptor* descriptor = getLightmapResolutionCalculatorDescriptor();
    EXPECT_STREQ(descriptor->displayName(), "PLightmapResolutionCalculator");
    EXPECT_EQ(descriptor->findValue("Fixed"), getFixedResolution());
    EXPECT_EQ(descriptor->findValue("TexelsPerUnit"), getTexelsPerUnitResolution());
    // Other letter case, the beginning of a name and the empty string all miss, so the comparison
    // covers the whole name exactly.
    for (const char* other : {"fixed", "TEXELSPERUNIT", "Texels", ""}) {
        EXPECT_EQ(descriptor->findValue(other), nullptr) << other;
    }
    EXPECT_EQ(descriptor->findValue(nullptr), nullptr);
    // A second start lists each value once; the list runs from the last
    // registered.
    ASSERT_EQ(getUtilityLightmaps().initialize(), ZE_RESULT_NO_ERROR);
    std::vector<const char*> names;
    // The listed calculators form a linked chain, walked by first and next until null. A second
    // registration of the same value would show up here as a third name.
    for (PLightmapResolutionCalculator* value = PLightmapResolutionCalculator::first(); value != nullptr;
         value = PLightmapResolutionCalculator::next(value)) {
        names.push_back(value->m_name);
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0], "TexelsPerUnit");
    EXPECT_STREQ(names[1], "Fixed");
    ASSERT_EQ(getUtilityLightmaps().terminate(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(descriptor->findValue("Fixed"), nullptr);
    EXPECT_EQ(descriptor->findValue("TexelsPerUnit"), nullptr);
    EXPECT_EQ(getUtilityLightmaps().terminate(), ZE_RESULT_NO_ERROR) << "nothing listed: nothing to do";
    EXPECT_EQ(PLightmapResolutionCalculator::first(), nullptr);
}

// Builds settings in one cluster, writes that cluster to bytes in memory, reads them into another
// and compares the fields. The calculators must come back as the same global objects, not as
// copies, so the module has to be running while the cluster is loaded.
TEST_F(Lightmaps, SettingsAndTheirSegmentsGoThroughAClusterFile) {
    PCluster written;
    auto* settings = static_cast<PLightmapSettings*>(
        static_cast<PBase*>(written.create(1, PLightmapSettings::getStaticClassDescriptor(), 0)));
    ASSERT_NE(settings, nullptr);
    settings->m_automaticallyUpdateLightmaps = true;
    ASSERT_EQ(settings->m_segments.resize(2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(settings->m_segments[1].m_lightmapResolutionCalculator, getTexelsPerUnitResolution()) << "grown with the defaults";
    // The values written here differ from the defaults of 16, 16, 16 and 0, so a field lost on the
    // way would come back as its default and fail the comparison. Fields left alone, such as the
    // second segment's calculator, check that defaults survive too.
    settings->m_segments[0].m_lightmapResolutionCalculator = getFixedResolution();
    settings->m_segments[0].m_width = 32;
    settings->m_segments[0].m_height = 8;
    settings->m_segments[1].m_texelsPerUnit = 2.5f;
    settings->m_segments[1].m_segmentIndex = 3;
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(written, ZizuzTools::ByteOrder::kLittle, &problems);
    // A problem reported by the writer ends the test here, before bytes that may be incomplete are
    // read.
    ASSERT_TRUE(problems.empty()) << problems.front();

    PCluster loaded;
    PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(PSerialization::readCluster(stream, loaded), ZE_RESULT_NO_ERROR);
    // Runs after the read and before any object is looked at, since the settings refer to other
    // objects through pointers.
    ASSERT_EQ(loaded.runFixups(), ZE_RESULT_NO_ERROR);
    PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &loaded, PLightmapSettings::getStaticClassDescriptor());
    // Guards the next line, which takes the iterator's current object without a check of its own.
    ASSERT_GT(iterator.m_remaining, 0u);
    const auto* read = static_cast<PLightmapSettings*>(static_cast<PBase*>(iterator.object()));
    EXPECT_TRUE(read->m_useForLightmapping);
    EXPECT_TRUE(read->m_automaticallyUpdateLightmaps);
    ASSERT_EQ(read->m_segments.count(), 2u);
    EXPECT_EQ(read->m_segments[0].m_lightmapResolutionCalculator, getFixedResolution());
    EXPECT_EQ(read->m_segments[0].m_width, 32u);
    EXPECT_EQ(read->m_segments[0].m_height, 8u);
    EXPECT_EQ(read->m_segments[1].m_lightmapResolutionCalculator, getTexelsPerUnitResolution());
    EXPECT_EQ(read->m_segments[1].m_texelsPerUnit, 2.5f);
    EXPECT_EQ(read->m_segments[1].m_segmentIndex, 3u);
}

}  // namespace
