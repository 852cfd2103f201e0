// The minimap models a real field loads with a map: the "_MI" asset that the
// main model's package carries, found after the map's objects are loaded,
// one on a normal map, placed where its map object stands; other objects'
// "_MI" assets and a second main model are passed over, and a map without
// one leaves the minimap without models.
#include <span>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/asset_loader.h"
#include "game/field/field_state_flags.h"
#include "game/missions/minimap_work.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/cluster/minimap_model.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using ZizuzTools::MinimapArea;

class FieldMinimapModels : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        writeMap("m0300", "Ops version=1\n  MapSetting\n  MapObjects\n"
                          "    AssetObject asset=\"O_ROCK\" name=\"rock\" flag=0x1 pos=1.0,0.0,1.0\n"
                          "    AssetObject asset=\"M_T0300\" name=\"M_T0300\" flag=0x1 pos=4.0,0.0,-2.0 "
                          "rot=0.0,1.5707964,0.0\n"
                          "    AssetObject asset=\"M_T0301\" name=\"M_T0301\" flag=0x1 pos=0.0,0.0,0.0\n");
        writeMap("m0400", "Ops version=1\n  MapSetting\n  MapObjects\n"
                          "    AssetObject asset=\"O_ROCK\" name=\"rock\" flag=0x1\n");
        ZizuzTest::ensureDaeTestsStarted();
        const MinimapArea body[] = {{"body", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, nullptr}};
        const MinimapArea rooms[] = {{"room00", {0.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 6.0f}, nullptr},
                                     {"hall01", {6.0f, 0.0f, 2.0f}, {8.0f, 2.0f, 2.0f}, nullptr}};
        const MinimapArea other[] = {{"other00", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, nullptr}};
        // Each package: its object's own model and, but for the last, an "_MI".
        writePackage("M_T0300", {{"M_T0300", body}, {"M_T0300_MI", rooms}});
        writePackage("M_T0301", {{"M_T0301", body}, {"M_T0301_MI", other}});
        writePackage("O_ROCK", {{"O_ROCK", body}, {"rock_MI", other}});
    }
    struct Model {
        const char* asset;
        std::span<const MinimapArea> areas;
    };
    void writePackage(const std::string& name, const std::vector<Model>& models) {
        std::vector<PkgTool::Entry> entries;
        std::vector<PkgTool::IndexAsset> assets;
        for (const Model& model : models) {
            Zizuz::PCluster cluster;
            ZizuzTools::DrawFixture fixture;
            ASSERT_TRUE(ZizuzTools::buildMinimapModel(cluster, fixture, model.areas.data(),
                                                      static_cast<std::uint32_t>(model.areas.size())));
            std::vector<std::string> problems;
            const PkgTool::Bytes scene = ZizuzTools::writeObjectGraph(cluster, ZizuzTools::ByteOrder::kLittle, &problems);
            cluster.releaseContents();
            ASSERT_TRUE(problems.empty()) << problems.front();
            const std::string file = std::string(model.asset) + ".scene.clu";
            entries.push_back({file, scene, PkgTool::Method::Zstd});
            assets.push_back({model.asset, {{"data/map/D3D11/" + file, "p_scene"}}});
        }
        entries.push_back(PkgTool::assetIndexEntry(assets));
        const PkgTool::Bytes package = PkgTool::writePackage(entries);
        writeText("data/asset/D3D11/" + name + ".pkg", std::string(package.begin(), package.end()));
    }
    void TearDown() override {
        if (m_loader != nullptr) {
            m_app.useAssetLoader(nullptr);
        }
        FieldChrCommands::TearDown();
        if (m_loader != nullptr) {
            m_loader->processUnloadRequests(true);
            delete m_loader;
        }
    }
    void useLoader() {
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
    }

    FAssetLoader* m_loader = nullptr;
};

TEST_F(FieldMinimapModels, TheMainModelsMinimapIsLoadedOnceWhereItsObjectStands) {
    useLoader();
    enter("m0300", "DefaultEntry");
    MinimapWork* work = m_field->getMinimapWork();
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->modelCount, 1u) << "one minimap model on a normal map";
    const MinimapWork::ModelEntry& model = work->models[0];
    ASSERT_NE(model.controller, nullptr);
    EXPECT_NE(model.controller->findNode("room00"), nullptr) << "the main model's \"_MI\" asset";
    EXPECT_EQ(model.controller->findNode("other00"), nullptr) << "neither the rock's nor the second main model's";
    EXPECT_FLOAT_EQ(model.position.getX(), 4.0f);
    EXPECT_FLOAT_EQ(model.position.getZ(), -2.0f);
    EXPECT_NEAR(model.rotation.getY(), 1.5707964f, 1e-6f);
    ASSERT_NE(model.areaRoot, nullptr);
    EXPECT_EQ(work->areaCount, 2u);
    EXPECT_NE(work->findArea("hall01"), nullptr);

    // A map whose objects carry no main model's minimap leaves none: the
    // last map's is released with it.
    enter("m0400", "DefaultEntry");
    EXPECT_EQ(work->modelCount, 0u);
    EXPECT_EQ(work->areaCount, 0u);
}

// The field's hide and show of the minimap reach the corner map itself: it
// fades out and, once gone, is no longer drawn; shown again it fades in,
// but not while the HUD is off.
TEST_F(FieldMinimapModels, HidingTheMinimapFadesTheCornerMapOutUntilItIsShownAgain) {
    useLoader();
    enter("m0300", "DefaultEntry");
    MinimapWork* work = m_field->getMinimapWork();
    ASSERT_NE(work, nullptr);
    const auto stepFor = [this](float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        }
    };
    stepFor(1.0f);
    ASSERT_EQ(work->viewMode, MinimapWork::kMinimapView);
    ASSERT_EQ(work->shownState, 2) << "shown with the map";
    EXPECT_FLOAT_EQ(work->fade.current, 1.0f);

    m_field->hideMinimap();
    stepFor(0.1f);
    EXPECT_GT(work->fade.current, 0.0f) << "fading over 0.2 s";
    EXPECT_LT(work->fade.current, 1.0f);
    EXPECT_EQ(work->shownState, 2);
    stepFor(0.2f);
    EXPECT_EQ(work->fade.current, 0.0f);
    EXPECT_EQ(work->shownState, 0) << "gone: neither its target nor its item is drawn";

    m_app.setStateFlags(m_app.getStateFlags() | StateFlag::kHudHidden.mask);
    m_field->showMinimap();
    stepFor(0.2f);
    EXPECT_EQ(work->shownState, 0) << "not with the HUD off";
    m_app.setStateFlags(m_app.getStateFlags() & ~StateFlag::kHudHidden.mask);
    m_field->showMinimap();
    EXPECT_EQ(work->shownState, 2);
    stepFor(1.0f);
    EXPECT_FLOAT_EQ(work->fade.current, 1.0f);
}

}  // namespace
