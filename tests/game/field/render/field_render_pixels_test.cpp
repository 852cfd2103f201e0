// The field's frame on the Vulkan device (Mesa's software driver): map
// objects on the model kit's cube, wound counter-clockwise outwards as the
// field's meshes are, drawn through the real scene recorder, the
// composition and gamma correction; the frame target is read back and
// written into the build folder as a PNG.
#include "game/field/field_environment.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/demo/demo_treasure_box.h"

namespace {

using namespace FieldPixelTest;

class FieldRenderDrawOrder : public FieldRenderPixels, public ::testing::WithParamInterface<bool> {};

TEST_P(FieldRenderDrawOrder, TheNearerBoxCoversTheFartherInEitherDrawOrder) {
    const bool nearFirst = GetParam();
    const Vector3 nearAt(0.0f, 0.0f, 2.0f);
    const Vector3 farAt(-1.5f, 0.0f, -2.0f);
    if (nearFirst) {
        addBox("near", nearAt, 1.0f, kRed);
        addBox("far", farAt, 1.0f, kGreen);
    } else {
        addBox("far", farAt, 1.0f, kGreen);
        addBox("near", nearAt, 1.0f, kRed);
    }
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage image = renderField(nearFirst ? "near_first" : "far_first");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(nearAt, column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kRed, 2.0f)) << "the near box's middle";
    project(farAt + Vector3(-0.5f, 0.0f, 0.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kGreen, 2.0f)) << "the far box beside the near one";
    project(nearAt + Vector3(-0.8f, 0.0f, 0.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kRed, 2.0f)) << "the near box over the far one";
    EXPECT_TRUE(near(pixel(image, 4, 4), kBlack, 2.0f)) << "the background's clear colour";
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, FieldRenderDrawOrder, ::testing::Bool());

TEST_F(FieldRenderPixels, FromInsideABoxItsFacesAreCulled) {
    addBox("room", Vector3(0.0f, 0.0f, 8.0f), 4.0f, kRed);
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage image = renderField("inside");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), kBlack, 2.0f)) << "the inner faces are back faces";
}

TEST_F(FieldRenderPixels, TheBoxesAreCastIntoTheApplicationsShadowMap) {
    addBox("caster", Vector3(0.0f, 0.0f, 0.0f), 1.0f, kRed);
    ASSERT_FALSE(HasFatalFailure());
    m_field->getEnvironment().shadowHorizontal.set(40.0f);
    const ZizuzTest::DrawnImage image = renderField("shadow_caster");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    const ShadowMapObject& shadow = m_app.getShadowMap();
    ASSERT_EQ(shadow.caster.m_splits.count(), 1u);
    EXPECT_EQ(shadow.caster.m_splits[0].m_shadowMap, m_app.getPostProcessTargets().shadowMap)
        << "the split draws into the application's map";
    EXPECT_EQ(shadow.range, 40.0f);
    EXPECT_EQ(shadow.quarterRange, 10.0f);
    EXPECT_FLOAT_EQ(shadow.constants[0], 2.0f / 8192.0f);
    EXPECT_FLOAT_EQ(shadow.constants[2], 0.7f);
    EXPECT_FLOAT_EQ(shadow.constants[5], 0.2f);
    EXPECT_EQ(Zizuz::PRendering::getVisibilitySettings().m_exclusionMask, 0u);
}

TEST_F(FieldRenderPixels, FourSamplesGiveTheSamePictureButForTheEdges) {
    addBox("near", Vector3(0.0f, 0.0f, 2.0f), 1.0f, kRed);
    addBox("far", Vector3(-1.5f, 0.0f, -2.0f), 1.0f, kGreen);
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage single = renderField("one_sample");
    ASSERT_EQ(single.size(), kWidth * kHeight * 3);
    (void)Zizuz::PRendering::getRenderThread().sync();
    ASSERT_EQ(m_app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    m_app.m_settings.m_antiAliasing = 4;
    ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.getPostProcessTargets().sceneDepth->m_msaaType, 4);
    ASSERT_NE(m_app.getPostProcessTargets().resolvedDepth, nullptr);
    const ZizuzTest::DrawnImage multi = renderField("four_samples");
    ASSERT_EQ(multi.size(), single.size());
    // Pixels that differ by more than 4 in a channel must lie on an edge of
    // the single-sample picture: one of their eight neighbours differs.
    std::size_t inner = 0;
    std::size_t edges = 0;
    for (std::uint32_t y = 1; y + 1 < kHeight; ++y) {
        for (std::uint32_t x = 1; x + 1 < kWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 3;
            bool differs = false;
            for (std::size_t c = 0; c < 3; ++c) {
                differs = differs || std::abs(int(single[at + c]) - int(multi[at + c])) > 4;
            }
            if (!differs) {
                continue;
            }
            bool edge = false;
            for (std::uint32_t ny = y - 1; ny <= y + 1; ++ny) {
                for (std::uint32_t nx = x - 1; nx <= x + 1; ++nx) {
                    const std::size_t next = (static_cast<std::size_t>(ny) * kWidth + nx) * 3;
                    edge = edge || std::memcmp(&single[at], &single[next], 3) != 0;
                }
            }
            (edge ? edges : inner) += 1;
        }
    }
    EXPECT_EQ(inner, 0u) << "only edges may differ";
    EXPECT_GT(edges, 0u) << "four samples smooth the boxes' edges";
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(0.0f, 0.0f, 2.0f), column, row);
    EXPECT_TRUE(near(pixel(multi, column, row), kRed, 2.0f)) << "the near box keeps its colour";
}

// An occlusion box of the map draws nothing itself: what stands wholly
// behind it is culled, what stands beside it or only partly behind it
// still draws, and without the box everything draws.
TEST_F(FieldRenderPixels, AnOcclusionBoxCullsOnlyWhatStandsWhollyBehindIt) {
    const Vector3 hiddenAt(0.0f, 0.0f, -4.0f);
    const Vector3 besideAt(7.0f, 0.0f, -4.0f);
    const Vector3 partlyAt(-4.4f, 0.0f, -4.0f);
    // The occluders are chosen from the camera's own placement.
    placeCamera(Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f, 0.0f, 0.0f));
    addMapBox("hidden", hiddenAt, Vector3(1.0f, 1.0f, 1.0f), kRed);
    addMapBox("beside", besideAt, Vector3(1.0f, 1.0f, 1.0f), kGreen);
    addMapBox("partly", partlyAt, Vector3(1.0f, 1.0f, 1.0f), kGreen);
    ASSERT_FALSE(HasFatalFailure());
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    const auto expectShown = [&](const ZizuzTest::DrawnImage& image, const Vector3& at, const Vector4& colour,
                                 bool shown, const char* what) {
        project(at + Vector3(0.0f, 0.0f, 1.0f), column, row);
        EXPECT_TRUE(near(pixel(image, column, row), shown ? colour : kBlack, 2.0f)) << what;
    };
    const ZizuzTest::DrawnImage open = renderField("occluder_none");
    ASSERT_EQ(open.size(), kWidth * kHeight * 3);
    expectShown(open, hiddenAt, kRed, true, "without a box the far box draws");

    // 5 wide, 5 high and thin, 6 units in front of the far boxes; it covers
    // the middle box whole and only the inner half of the left one.
    const char* attributes[] = {"pos", "0.0,0.0,2.0", "scl", "5.0,5.0,0.2", nullptr};
    FieldMap::onOpsElementStart(m_field, "OcclusionBox", attributes);
    ASSERT_EQ(m_field->getOcclusionBoxes().count(), 1u);
    const ZizuzTest::DrawnImage occluded = renderField("occluder_box");
    ASSERT_EQ(occluded.size(), kWidth * kHeight * 3);
    expectShown(occluded, hiddenAt, kRed, false, "the box wholly behind the occluder is culled");
    expectShown(occluded, besideAt, kGreen, true, "the box beside the occluder");
    project(partlyAt + Vector3(-0.8f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(occluded, column, row), kGreen, 2.0f)) << "the box only partly behind it";
}

// Map objects take their models from the map's packages as the map places
// them: the demo's box (its own programs and picture) drawn where placed
// with its outer faces, hidden by the hidden flag, and nothing for a
// missing asset, an inactive object or while the models are switched off.
TEST_F(FieldRenderPixels, MapObjectsDrawTheModelsOfTheirPackages) {
    writeBoxPackage("O_DEMOBOX");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    ZizuzTest::RecordingSink sink;
    m_app.getLogConsole().forwardTo(&sink);
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float two[3] = {2.0f, 2.0f, 2.0f};
    const float hiddenAt[3] = {-4.0f, 0.0f, 0.0f};
    const float othersAt[3] = {4.0f, 0.0f, 0.0f};
    ObjectWork* shown = m_field->createMapObject("O_DEMOBOX", "shown", 0x1, zero, zero, two);
    ObjectWork* hidden = m_field->createMapObject("O_DEMOBOX", "hidden", 0x5, hiddenAt, zero, two);
    ObjectWork* lost = m_field->createMapObject("O_MISSING", "lost", 0x1, othersAt, zero, two);
    m_app.setFlag(773);
    ObjectWork* blocked = m_field->createMapObject("O_DEMOBOX", "blocked", 0x1, othersAt, zero, two);
    m_app.resetFlag(773);
    ObjectWork* inactive = m_field->createMapObject("O_DEMOBOX", "inactive", 0x0, othersAt, zero, two);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(lost, nullptr);
    ASSERT_NE(blocked, nullptr);
    ASSERT_NE(inactive, nullptr);
    ASSERT_NE(shown->getModel(), nullptr);
    ASSERT_NE(hidden->getModel(), nullptr);
    EXPECT_EQ(shown->getModelAsset(), hidden->getModelAsset()) << "one asset serves both";
    EXPECT_TRUE(hidden->areNodesHidden());
    EXPECT_EQ(lost->getModel(), nullptr);
    EXPECT_TRUE(sink.contains(1, "O_MISSING を読み込めませんでした。")) << "the missing asset is reported";
    EXPECT_EQ(blocked->getModel(), nullptr) << "flag 773 keeps the models away";
    EXPECT_EQ(inactive->getModel(), nullptr) << "without flag 0x1 nothing loads";
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 2) << "each bound model holds the map's reference";

    const ZizuzTest::DrawnImage image = renderField("map_object_models");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    // The front face (z = 1) shows the picture as its texture coordinates
    // put it; the inside of the box would show the back face, mirrored.
    expectBoxFront(image, Vector3(0.0f, 0.0f, 0.0f), 1.0f, "the shown box");
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(-4.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "the hidden box";
    project(Vector3(4.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "no model where the others stand";

    // Each released model gives its own reference back, the other's stays.
    (void)Zizuz::PRendering::getRenderThread().sync();
    hidden->release();
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 1);
    ASSERT_EQ(m_loader->processUnloadRequests(true), 0);
    ASSERT_NE(m_loader->findAsset("O_DEMOBOX"), nullptr) << "the shown box still holds it";
    shown->release();
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore);
    ASSERT_EQ(m_loader->processUnloadRequests(true), 0);
    EXPECT_EQ(m_loader->findAsset("O_DEMOBOX"), nullptr) << "the last reference unloads the asset";
}

// The demo's treasure box as the map places it, seen from above its front
// (-z): closed, its body and its lid on top in the outside colour; its clip
// "open" swings the lid up and back, and the body's top, the inside
// colour, shows.
TEST_F(FieldRenderPixels, TheTreasureBoxsOpenClipSwingsItsLidOffTheInside) {
    {
        DemoTool::DemoPackage package;
        package.add(DemoTool::kDemoBoxAsset, "o_s00box01.scene.clu", "p_scene", DemoTool::treasureBoxCluster(),
                    PkgTool::Method::Zstd);
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + DemoTool::kDemoBoxAsset + ".pkg", package.write());
    }
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const float at[3] = {0.0f, -1.0f, 0.0f};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float two[3] = {2.0f, 2.0f, 2.0f};
    ObjectWork* box = m_field->createMapObject(DemoTool::kDemoBoxAsset, "tbox01", 0x1, at, zero, two);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getModel(), nullptr);
    placeCamera(Vector3(0.0f, 5.0f, -6.0f), Vector3(0.0f, -1.0f, 0.0f));
    // The sun behind the camera: the faces seen are not in the box's own
    // shadow.
    float* toSun = m_field->getEnvironment().activeColorSet.lightDirection;
    toSun[0] = 0.0f;
    toSun[1] = 1.0f;
    toSun[2] = -1.0f;
    m_field->applyMapLighting(false);
    const auto colour = [](const std::uint8_t (&rgb)[3]) {
        return Vector4(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
    };
    const Vector4 outside = colour(DemoTool::kDemoBoxOutsideColour);
    // The middle of the body's top and of its front, scaled by 2 from the
    // box's feet.
    const Vector3 bodyTop(0.0f, -1.0f + 2.0f * DemoTool::kDemoBoxBodyHeight, 0.0f);
    const Vector3 bodyFront(0.0f, -1.0f + DemoTool::kDemoBoxBodyHeight, -1.0f);
    std::uint32_t top[2] = {};
    std::uint32_t front[2] = {};
    project(bodyTop, top[0], top[1]);
    project(bodyFront, front[0], front[1]);

    // As the map starts its objects (also after an event): on the first clip.
    box->playAnimationByIndex(0, -1.0f, 1, 1, 0.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0);
    box->update(1.0f / 30.0f, -1);
    const ZizuzTest::DrawnImage closed = renderField("treasure_box_closed");
    ASSERT_EQ(closed.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(closed, front[0], front[1]), outside, 3.0f)) << "the body's front";
    EXPECT_TRUE(near(pixel(closed, top[0], top[1]), outside, 3.0f)) << "the closed lid over the inside";

    ASSERT_TRUE(box->playAnimation(DemoTool::kDemoBoxOpenClip, 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0));
    for (int frame = 0; frame < 30; ++frame) {
        box->update(1.0f / 30.0f, -1);
    }
    const ZizuzTest::DrawnImage opened = renderField("treasure_box_open");
    ASSERT_EQ(opened.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(opened, front[0], front[1]), outside, 3.0f)) << "the body stays";
    const Vector3 seen = pixel(opened, top[0], top[1]);
    EXPECT_TRUE(near(seen, colour(DemoTool::kDemoBoxInsideColour), 3.0f))
        << "the inside under the raised lid: " << seen.getX() << "," << seen.getY() << "," << seen.getZ();
    (void)Zizuz::PRendering::getRenderThread().sync();
    box->release();
}

}  // namespace
