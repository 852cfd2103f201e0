// The model kit written as a cluster file, packed by the pkg tool, loaded by
// the asset loader and driven by a model controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/framework/core/archive_fixture.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using Zizuz::PAnimation::PAnimationEvent;

// Answers frame 0 on each call, so the loader gets a frame number without a device that presents
// anything.
std::uint16_t noFrame(void*) { return 0; }

TEST(ModelKitPackage, APackedKitLoadsAndItsControllerPlaysWithEvents) {
    ZizuzTest::ensureDaeTestsStarted();
    Zizuz::PCluster source;
    ZizuzTools::ModelKit kit;
    ZizuzTools::ModelKitOptions options;
    // The IK joint made further down runs from Foot to Hip, so the kit is built with its leg.
    options.m_leg = true;
    ASSERT_TRUE(ZizuzTools::buildModelKit(source, kit, options));
    std::vector<std::string> problems;
    const PkgTool::Bytes file = ZizuzTools::writeObjectGraph(source, ZizuzTools::ByteOrder::kLittle, &problems);
    // The problems are listed before the fatal check, so a failed write shows all its reasons and
    // not just that there were some.
    for (const std::string& p : problems) ADD_FAILURE() << p;
    ASSERT_TRUE(problems.empty());
    // The source is emptied as soon as its bytes are written, so what is loaded below can come
    // from the package alone.
    source.releaseContents();

    FrameworkTest::ScratchFolder folder;
    // The index names the cluster by a longer path than the package entry does: only the last
    // part, kit.scene.clu, is the same in both.
    const std::vector<PkgTool::IndexAsset> assets = {{"chr_kit", {{"data/chr/D3D11/kit.scene.clu", "p_scene"}}}};
    folder.write("kit.pkg", PkgTool::writePackage({{"kit.scene.clu", file, PkgTool::Method::Zstd},
                                                   PkgTool::assetIndexEntry(assets)}));
    ASSERT_EQ(initFileSystem(), 0);
    auto* loader = new FAssetLoader();
    loader->setPresentedFrameSource(noFrame, nullptr);
    std::uint32_t group = 0;
    // The loader fills the name into the pattern: "kit" and "%s.pkg" give the kit.pkg written
    // above.
    ASSERT_EQ(loader->load("kit", &group, nullptr, folder.file("%s.pkg").c_str()), 0);
    FAsset* asset = loader->findAsset("chr_kit");
    ASSERT_NE(asset, nullptr);
    FClusterContainer* scene = asset->findClusterByType(kClusterScene);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->m_cluster, nullptr);

    Zizuz::PCluster own;
    // Objects the controller makes for itself go into own, apart from the loaded scene. It gets no
    // physics world and no collision flags, as only the pose matters here.
    FDaeController* model = FDaeController::create(scene->m_cluster, &own, nullptr, 0, 2, 1, "kit");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getModelInstanceCount(), 6u);
    ASSERT_NE(model->createIkJoint("Foot", "Hip", true, 3), nullptr);
    // The joint was created as "Foot" and is found as "foot", so this lookup ignores case.
    EXPECT_EQ(model->findIkJoint("foot")->m_links.count(), 3u);

    FAnimationController* slots = model->getAnimationController();
    ASSERT_NE(slots, nullptr);
    const std::uint32_t bent = slots->findClipIndex("bent");
    ASSERT_NE(bent, FAnimationController::kNoClip);
    // The events came through the file with their times, ids and names.
    Zizuz::PAnimation::PAnimationClip* clip = slots->getAnimationSet()->getAnimationClip(bent);
    ASSERT_NE(clip, nullptr);
    const Zizuz::PArray<PAnimationEvent>& events = clip->getEventList().m_events;
    // The count check is fatal because both events are indexed below.
    ASSERT_EQ(events.count(), 2u);
    EXPECT_FLOAT_EQ(events[0].m_time, 0.25f);
    EXPECT_EQ(events[0].m_id, 1u);
    ASSERT_NE(events[0].m_info, nullptr);
    EXPECT_STREQ(events[0].m_info->m_name.c_str(), ZizuzTools::kModelKitStepEvent);
    EXPECT_FLOAT_EQ(events[1].m_time, 0.75f);
    // An event may have no info: the null pointer must come back from the file as null.
    EXPECT_EQ(events[1].m_info, nullptr);

    // The loaded model plays: the elbow bends and a handle follows it.
    Zizuz::PScene::PNode* target = model->addNode(nullptr, "Handle");
    ASSERT_NE(model->addNodeHandle("Elbow", target), nullptr);
    // With a blend time of 0 the clip takes over at once, so a single update is enough to reach
    // its pose.
    slots->play(bent, 0.0f, 0, -1.0f, -1.0f, 0.0f, false, false, false, false, 0);
    model->update(0.1f);
    // A quarter turn about z takes the y axis (0, 1, 0) to (-1, 0, 0), so the x of column 1 is -1.
    EXPECT_NEAR(target->m_localMatrix.toMatrix4().getCol(1).getX(), -1.0f, 1e-4f);

    // The controller goes first, while the cluster it was created from is still loaded. The unload
    // request is then processed before the loader is deleted, and the file system ends last.
    EXPECT_EQ(model->release(), 0);
    delete model;
    EXPECT_EQ(loader->unload(group, 0), 0);
    loader->processUnloadRequests(true);
    delete loader;
    termFileSystem();
}

}  // namespace
