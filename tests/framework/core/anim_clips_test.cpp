/*
 * Checks cloning an animation clip out of a loaded asset into another cluster, and removing clips
 * from an animation set. The cloning tests write a package into a scratch folder, load it through
 * the asset loader and look assets up by name; failures are recognised by a null result together
 * with an exact log line. The removal test needs no package and works directly on a cluster built
 * in memory.
 */
#include "framework/core/anim_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "tests/engine/animation/animation_cluster_fixture.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace Zizuz::PAnimation;
using PkgTool::Method;

// Compares whole lines, so the text has to include the line end that the logger was given.
bool logged(ZizuzTest::RecordingSink& sink, const std::string& text) {
    const auto lines = sink.lines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// A package whose asset "CHR_A" has a texture cluster first and the animation
// cluster second, and whose asset "CHR_B" has no clip at all.
class AnimClips : public ::testing::Test {
protected:
    // Cluster reading and animation are started before any cluster is built, and the file system
    // before the loader opens the package.
    void SetUp() override {
        ZizuzTest::ensureClusterReading();
        ZizuzTest::startAnimationForClusters();
        ASSERT_EQ(initFileSystem(), 0);
        Zizuz::PCluster source;
        ASSERT_TRUE(ZizuzTest::buildAnimationCluster(source).m_complete);
        const PkgTool::Bytes animation = ZizuzTools::writeObjectGraph(source, ZizuzTools::ByteOrder::kLittle);
        const PkgTool::Bytes other = ZizuzTest::makeSampleCluster().write(ZizuzTools::ByteOrder::kLittle);
        // In "chr_a" the texture cluster comes first, so a clone that looked at the first cluster
        // alone would find no clip. The index holds names in lower case while the tests ask for
        // upper case, so the lookup has to ignore case.
        const std::vector<PkgTool::IndexAsset> assets = {
            {"chr_a", {{"data/tex/t.clu", "p_texture"}, {"data/chr/D3D11/walk.scene.clu", "p_scene"}}},
            {"chr_b", {{"data/chr/D3D11/other.scene.clu", "p_scene"}}},
        };
        // One entry is compressed and the others are stored, so loading passes through both ways
        // of reading.
        m_folder.write("anim.pkg", PkgTool::writePackage({{"walk.scene.clu", animation, Method::Lz4},
                                                          {"t.clu", other, Method::Stored},
                                                          {"other.scene.clu", other, Method::Stored},
                                                          PkgTool::assetIndexEntry(assets, Method::Stored)}));
        m_loader = new FAssetLoader();
        ASSERT_EQ(m_loader->load("anim", &m_group, nullptr, m_folder.file("%s.pkg").c_str()), 0);
    }
    // unload files a request that processUnloadRequests carries out, so both have to come before
    // the loader is deleted. The file system ends last.
    void TearDown() override {
        m_loader->unload(m_group, 0);
        m_loader->processUnloadRequests(true);
        delete m_loader;
        termFileSystem();
    }
    FrameworkTest::ScratchFolder m_folder;
    FAssetLoader* m_loader = nullptr;
    std::uint32_t m_group = 0;
};

TEST_F(AnimClips, CloneCopiesTheFirstClipOfASceneClusterIntoItsOwnCluster) {
    ZizuzTest::RecordingSink sink;
    Zizuz::PCluster destination;
    PAnimationClip* copy = cloneAnimClip(&destination, m_loader->findAsset("CHR_A"));
    ASSERT_NE(copy, nullptr);
    // The copy may lie in the destination's memory block or in one of its instance lists; either
    // one shows that the destination owns it.
    EXPECT_TRUE(destination.isInMemoryBlock(copy) || destination.findInstanceList(copy) != nullptr);
    EXPECT_STREQ(copy->getName().c_str(), "walk");
    EXPECT_EQ(copy->m_binding, nullptr) << "the set the copy joins binds it";
    EXPECT_EQ(copy->getAnimationChannelCount(), 2u);
    EXPECT_EQ(copy->getAnimationConstantChannelCount(), 1u);
    ASSERT_EQ(copy->m_events.m_events.count(), 2u);
    const PAnimationEvent* named = nullptr;
    // Two events are expected and the one with an info record is wanted, wherever it stands in the
    // array.
    for (const PAnimationEvent& event : copy->m_events.m_events) {
        if (event.m_info != nullptr) {
            named = &event;
        }
    }
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(destination.findInstanceList(named->m_info) != nullptr, true) << "the event's name is the copy's own";
    EXPECT_STREQ(named->m_info->m_name.c_str(), "Footstep_L");
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
    EXPECT_TRUE(sink.lines().empty());
}

TEST_F(AnimClips, AnAssetWithoutAClipAnswersNull) {
    ZizuzTest::RecordingSink sink;
    Zizuz::PCluster destination;
    // Shows that the asset exists, so the null below comes from the missing clip and not from a
    // failed lookup.
    ASSERT_NE(m_loader->findAsset("CHR_B"), nullptr);
    EXPECT_EQ(cloneAnimClip(&destination, m_loader->findAsset("CHR_B")), nullptr);
    EXPECT_TRUE(logged(sink, "no animClip found: chr_b in anim\n")) << (sink.lines().empty() ? "" : sink.lines().back());
    EXPECT_EQ(cloneAnimClip(&destination, nullptr), nullptr);
}

TEST_F(AnimClips, ACopyThatCannotBeMadeIsReported) {
    Zizuz::PCluster destination;
    // Looked up before the heap is exhausted, so that the clone is the step that fails.
    const FAsset* asset = m_loader->findAsset("CHR_A");
    PAnimationClip* copy = nullptr;
    bool reported = false;
    {
        ZizuzTest::HeapExhaustion exhausted;
        copy = cloneAnimClip(&destination, asset);
        // Read inside the block because the sink belongs to the guard. The results leave in plain
        // variables and are checked once the guard is gone.
        reported = logged(exhausted.m_sink, "animClip cloning failed: chr_a in anim\n");
    }
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(reported);
}

TEST(AnimClipRemoval, RemovesByNameThenDeletesTheWholeSet) {
    ZizuzTest::ensureClusterReading();
    ZizuzTest::startAnimationForClusters();
    Zizuz::PCluster cluster;
    ZizuzTest::AnimationClusterFixture fixture = ZizuzTest::buildAnimationCluster(cluster);
    ASSERT_TRUE(fixture.m_complete);
    PAnimationSet* set = fixture.m_set;
    ASSERT_EQ(set->getClipCount(), 2u);
    ASSERT_NE(fixture.m_walk->m_binding, nullptr);
    // Kept because the clip can't be asked for it after removal. It serves as an address to search
    // for and is not dereferenced.
    PAnimationClipBinding* binding = fixture.m_walk->m_binding;

    EXPECT_EQ(removeAnimClip(&cluster, *set, "run"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(removeAnimClip(&cluster, *set, "walk"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(set->getClipCount(), 1u);
    EXPECT_EQ(set->findAnimationClip("walk"), nullptr);
    EXPECT_EQ(cluster.findInstanceList(binding), nullptr) << "the clip's binding went with it";
    EXPECT_EQ(removeAnimClip(&cluster, *set, "walk"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);

    deleteAnimClips(&cluster, &set);
    // deleteAnimClips takes the address of the pointer and clears it, so the caller keeps no
    // dangling set.
    EXPECT_EQ(set, nullptr);
    Zizuz::PClusterObjectIterator iterator;
    // The clip that was still in the set has to be gone from the cluster too, not just the set
    // that listed it.
    Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, PAnimationClip::getStaticClassDescriptor());
    EXPECT_TRUE(iterator.atEnd());
    Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, PAnimationSet::getStaticClassDescriptor());
    EXPECT_TRUE(iterator.atEnd());
    // The pointer is null by now, so this repeats the call with nothing left to delete.
    deleteAnimClips(&cluster, &set);
}

}  // namespace
