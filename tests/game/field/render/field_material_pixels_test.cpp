// The map's material through the real field frame on the Vulkan device:
// the three scene targets it writes while "USE_MRT" is on, instanced
// copies where their transforms put them and plants where their placement
// file puts them. Each case writes its frame (and targets) into the build
// folder as PNGs.
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/plt/plt_writer.h"

namespace {

using namespace FieldPixelTest;

const Vector4 kBlue(0.0f, 0.0f, 1.0f, 1.0f);

using MapMaterialPixels = FieldRenderPixels;

// The depth slot 2 holds, unpacked: red and green hold whole steps of 1/256
// and 1/65536 (stored in 8 bits of 1/255), blue the rest.
float unpackDepth(const Vector3& texel) {
    const float red = std::round(texel.getX() * 256.0f / 255.0f);
    const float green = std::round(texel.getY() * 256.0f / 255.0f);
    return red / 256.0f + green / 65536.0f + texel.getZ() / 255.0f / 65536.0f;
}

TEST_F(MapMaterialPixels, TheOpaquePassWritesColourNormalAndDepthIntoTheThreeSceneTargets) {
    const Vector3 at(0.0f, 0.0f, 2.0f);
    const Vector3 farAt(-3.0f, 0.0f, -2.0f);
    addMapBox("box", at, Vector3(1.0f, 1.0f, 1.0f), kRed);
    addMapBox("far", farAt, Vector3(1.0f, 1.0f, 1.0f), kGreen);
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage frame = renderField("map_material");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    std::vector<std::uint8_t> lightValues;
    const ZizuzTest::DrawnImage normals = readTarget(t.sceneAuxiliary[1], "field_scene_target_1", &lightValues);
    const ZizuzTest::DrawnImage depths = readTarget(t.sceneAuxiliary[2], "field_scene_target_2");
    ASSERT_EQ(normals.size(), frame.size());
    ASSERT_EQ(depths.size(), frame.size());

    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(at + Vector3(0.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(frame, column, row), kRed, 2.0f)) << "the colour keeps its value";
    EXPECT_TRUE(near(pixel(normals, column, row), Vector4(0.5f, 0.5f, 1.0f, 0.0f), 2.0f))
        << "the front face's normal, packed";
    EXPECT_NEAR(lightValues[row * kWidth + column], 119, 1) << "the light value";
    const float nearDepth = unpackDepth(pixel(depths, column, row));
    project(farAt + Vector3(-0.5f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(frame, column, row), kGreen, 2.0f)) << "the farther box";
    const float farDepth = unpackDepth(pixel(depths, column, row));
    EXPECT_GT(nearDepth, 0.5f);
    EXPECT_LT(nearDepth, farDepth) << "the nearer face packs the smaller depth";
    EXPECT_LT(farDepth, 0.999f);
    // The front faces stand 7 and 11 units from the camera, far inside its
    // far plane: a perspective depth leaves 1 - depth in proportion to
    // 1 / distance.
    EXPECT_NEAR((1.0f - nearDepth) / (1.0f - farDepth), 11.0f / 7.0f, 0.05f);

    // Where nothing stands the clear values show: (0, 1, 0) and 1.0 packed.
    EXPECT_TRUE(near(pixel(frame, 4, 4), kBlack, 2.0f));
    EXPECT_TRUE(near(pixel(normals, 4, 4), Vector4(0.0f, 1.0f, 0.0f, 0.0f), 2.0f));
    EXPECT_NEAR(lightValues[4 * kWidth + 4], 119, 1);
    EXPECT_TRUE(near(pixel(depths, 4, 4), Vector4(1.0f, 0.0f, 0.0f, 0.0f), 2.0f));
}

TEST_F(MapMaterialPixels, InstancedCopiesStandWhereTheirTransformsPutThem) {
    // Three objects of one model with the instancing flag make one group
    // drawn from the first one's place; a fourth object is drawn alone.
    const Vector3 places[3] = {Vector3(-4.0f, 1.5f, 0.0f), Vector3(0.0f, -1.5f, 0.0f), Vector3(4.0f, 1.5f, -2.0f)};
    for (std::uint32_t n = 0; n < 3; ++n) {
        const std::string name = "copy" + std::to_string(n);
        addMapBox(name.c_str(), places[n], Vector3(0.75f, 0.75f, 0.75f), kGreen, 0x2000);
    }
    const Vector3 single(0.0f, 2.0f, -1.0f);
    addMapBox("single", single, Vector3(0.5f, 0.5f, 0.5f), kBlue);
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage frame = renderField("instanced_copies");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);

    std::uint32_t groups = 0;
    for (const InstanceGroup& group : m_field->getInstancing().groups) {
        groups += group.count != 0 ? 1 : 0;
        if (group.count != 0) {
            EXPECT_EQ(group.count, 3u);
            EXPECT_EQ(group.visibleCount, 3u);
        }
    }
    EXPECT_EQ(groups, 1u) << "the copies share one group";
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    for (const Vector3& place : places) {
        project(place + Vector3(0.0f, 0.0f, 0.75f), column, row);
        EXPECT_TRUE(near(pixel(frame, column, row), kGreen, 2.0f)) << "a copy at " << place.getX() << ", " << place.getY();
        // Beside each copy's outer edge the background shows: the copy is
        // where its transform puts it, of its own size.
        project(place + Vector3(place.getX() < 0.0f ? -1.0f : 1.0f, 0.0f, 0.75f), column, row);
        EXPECT_TRUE(near(pixel(frame, column, row), kBlack, 2.0f)) << "beside the copy at " << place.getX();
    }
    project(single + Vector3(0.0f, 0.0f, 0.5f), column, row);
    EXPECT_TRUE(near(pixel(frame, column, row), kBlue, 2.0f)) << "the single object";
}

TEST_F(MapMaterialPixels, PlantsStandWhereTheirPlacementFilePutsThemUntilHidden) {
    // One record of two transforms (a quarter smaller), read from the map's
    // placement file; far fades, so that nothing fades at this distance.
    std::vector<PltTool::Plant> plants;
    std::string error;
    ASSERT_TRUE(PltTool::parseSource("plant Bush kit 0 100 200\n"
                                     "t 0.75 0 0 -3  0 0.75 0 1  0 0 0.75 0  0 0 0 1\n"
                                     "t 0.75 0 0 3  0 0.75 0 -1  0 0 0.75 -1  0 0 0 1\n",
                                     plants, &error))
        << error;
    const std::string folder = "data/plt";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + m_app.getCurrentMapName() + ".plt", std::ios::binary) << PltTool::writeFile(plants);
    ASSERT_EQ(m_field->loadPlantFile(), 0);
    ASSERT_EQ(m_field->getInstancing().plants.count(), 1u);
    // The record's object is the map material's box; hidden as a map
    // object, it draws only through the plant's stream.
    const Vector3 own(0.0f, 3.0f, -1.0f);
    ObjectWork* object = addMapBox("plant", own, Vector3(1.0f, 1.0f, 1.0f), kGreen);
    ASSERT_NE(object, nullptr);
    object->setShown(false);
    PlantRecord& record = m_field->getInstancing().plants[0];
    record.object = object;
    ASSERT_TRUE(m_field->preparePlantStream(0));

    const Vector3 places[2] = {Vector3(-3.0f, 1.0f, 0.0f), Vector3(3.0f, -1.0f, -1.0f)};
    const struct {
        const char* name;
        bool shown;
    } cases[] = {{"plants", true}, {"plants_hidden", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_field->showPlants("BUSH", c.shown);
        const ZizuzTest::DrawnImage frame = renderField(c.name);
        ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        for (const Vector3& place : places) {
            project(place + Vector3(0.0f, 0.0f, 0.75f), column, row);
            EXPECT_TRUE(near(pixel(frame, column, row), c.shown ? kGreen : kBlack, 2.0f))
                << "the plant at " << place.getX() << ", " << place.getY();
            project(place + Vector3(place.getX() < 0.0f ? -1.0f : 1.0f, 0.0f, 0.75f), column, row);
            EXPECT_TRUE(near(pixel(frame, column, row), kBlack, 2.0f)) << "beside the plant at " << place.getX();
        }
        project(own + Vector3(0.0f, 0.0f, 1.0f), column, row);
        EXPECT_TRUE(near(pixel(frame, column, row), kBlack, 2.0f)) << "the hidden map object itself";
    }
    // The object is the map's: the plant gives it back before its release.
    record.object = nullptr;
    m_field->releasePlants();
}

}  // namespace
