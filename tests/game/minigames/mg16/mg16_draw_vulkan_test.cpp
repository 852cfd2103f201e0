// What a player sees of the stage shooter on the Vulkan device (Mesa's
// software driver), drawn by the real field frame through the mini-game
// manager: stage 1's floor strip along the course, tinted toward the fog's
// colour with its depth and fading out at the far row; the reticle closed
// on an enemy ahead; a three-digit damage number with its ones at the left
// and a kind-2 number on the player. The sheets are the test's own, every
// cell in a colour of its own, so each quad shows which rectangle it cut.
// Each frame matches a golden picture; the frames are written into the
// build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_view_basis.h"
#include "game/field/field_widget_camera.h"
#include "game/objects/object_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_title.h"
#include "game/minigames/mg16/mg16_windows.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/minigames/minigame_manager.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/game/minigames/test_games.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_assets.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;
using N = std::int64_t;
using S = std::string;

// The floor's sheet is filled with this one colour, so a tint or a blend shows as a plain change
// of the sampled pixel, here from (96, 128, 160).
constexpr std::uint32_t kFloorColour = 0x6080A0;
// Goes into the course's composition values, and the tests sample the floor at the negative of it,
// y = -1.5. The gate's expected height is lowered by the same amount.
constexpr float kFloorDrop = 1.5f;
// The time step for the course, combat, popup and HUD updates; 30 of them make one second.
constexpr float kFrame = 1.0f / 30.0f;

// Stage 2's one floor strip, drawn with each blend kind in turn.
constexpr std::uint32_t kBlendStripColour = 0x305070;

// The damage digits' colour: digit d of the band (0 the first row, 1 the
// band kind 2 shows, 2 below it).
std::uint32_t digitColour(std::uint32_t band, std::uint32_t d) {
    // Digit 0 gives 40 and digit 9 gives 220, so the step stays within one byte for digits 0 to 9.
    // Band 0 puts it in red under a fixed green of 224, band 1 puts it in green under a fixed red
    // of 224. The last band has one colour for its ten digits, so it can show which band was cut
    // but not which digit.
    const std::uint32_t step = 40 + 20 * d;
    switch (band) {
        case 0: return (step << 16) | (0xE0u << 8) | 0x40u;
        case 1: return (0xE0u << 16) | (step << 8) | 0x40u;
        default: return 0x4040E0u;
    }
}

// The reticle's sheet: each sprite's rectangle of each set in a colour of
// its own, transparent outside; the ring (sprite 0) only within its band.
constexpr std::uint32_t kRingColour = 0xF0D020;
// Sprite 9 of each set gets this colour, which is how the reticle test finds the centre dot.
constexpr std::uint32_t kDotColour = 0x20F0F0;

// The rectangles come from the game's own reticleRect, as x, y, width and height, so the painted
// cells follow the layout that the sprites are cut by. What lies outside them stays transparent.
DemoTool::Picture reticleSheet() {
    DemoTool::Picture sheet(1152, 1664);
    sheet.fill(0x00000000u);
    for (std::uint32_t set = 0; set < Mg16::LockOn::kSets; ++set) {
        for (std::uint32_t n = 0; n < Mg16::LockOn::kSprites; ++n) {
            float rect[4];
            float corners[4];
            Mg16::reticleRect(set, n, rect, corners);
            const auto x0 = static_cast<std::uint32_t>(rect[0]);
            const auto y0 = static_cast<std::uint32_t>(rect[1]);
            for (std::uint32_t y = y0; y < y0 + static_cast<std::uint32_t>(rect[3]); ++y) {
                for (std::uint32_t x = x0; x < x0 + static_cast<std::uint32_t>(rect[2]); ++x) {
                    // Set 2 gets a darker grey than the other sets, so a golden picture shows a
                    // change of set even where the sprite keeps its place.
                    std::uint32_t colour = 0xFF000000u | (set == 2 ? 0x404040u : 0x808080u);
                    if (n == 0) {
                        const float dx = static_cast<float>(x - x0) - 144.0f;
                        const float dy = static_cast<float>(y - y0) - 144.0f;
                        // Distance from the ring's centre, 144 texels in from the cell's corner
                        // both ways. The painted band runs from 112 to 136, so its middle lies 124
                        // texels out; the reticle test samples at that radius, and the two must
                        // change together.
                        const float r = std::sqrt(dx * dx + dy * dy);
                        colour = r > 112.0f && r < 136.0f ? 0xFF000000u | kRingColour : 0u;
                    } else if (n == 9) {
                        colour = 0xFF000000u | kDotColour;
                    }
                    sheet.set(x, y, colour);
                }
            }
        }
    }
    return sheet;
}

// The windows' pattern: a checker of two blues.
DemoTool::Picture patternSheet() {
    DemoTool::Picture sheet(128, 128);
    for (std::uint32_t y = 0; y < 128; ++y) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            // The squares are 16 texels wide: at (0, 0) the sum is 0, even, giving the darker
            // blue; at (16, 0) it is 1, giving the lighter; at (16, 16) it is 2 and dark again.
            sheet.set(x, y, ((x / 16 + y / 16) % 2 == 0) ? 0xFF203060u : 0xFF304880u);
        }
    }
    return sheet;
}

// Cells are 32 by 48 texels, starting at (1000, 208). Digit 3 of band 1 fills x 1100 to 1123 and y
// 260 to 299. The last cell ends exactly at the sheet's size, 1000 + 320 = 1320 and 208 + 144 =
// 352, so another band or digit needs a larger sheet.
DemoTool::Picture digitSheet() {
    DemoTool::Picture sheet(1320, 352);
    sheet.fill(0x00000000u);
    for (std::uint32_t band = 0; band < 3; ++band) {
        for (std::uint32_t d = 0; d < 10; ++d) {
            // A clear border of four texels keeps the digits apart.
            for (std::uint32_t y = 208 + 48 * band + 4; y < 208 + 48 * band + 44; ++y) {
                for (std::uint32_t x = 1000 + 32 * d + 4; x < 1000 + 32 * d + 28; ++x) {
                    sheet.set(x, y, 0xFF000000u | digitColour(band, d));
                }
            }
        }
    }
    return sheet;
}

// Starts the real game through the manager with tables and pictures written for the test, then
// forces it into play, so a test needs only a course, characters or popups before it renders. A
// derived fixture swaps the main sheet by overriding atlas().
class Mg16DrawVulkan : public FieldLayerPixels {
protected:
    // The sheet "I_MG16_00" the game loads.
    virtual DemoTool::Picture atlas() const { return digitSheet(); }
    // The order matters: tables and picture packages are written first, the loader is put in place
    // next, and the game is started last, because starting it loads them.
    void SetUp() override {
        FieldLayerPixels::SetUp();
        // A fatal assertion in the base's SetUp returns from that function alone, so without this
        // check the rest would run on a half-made fixture.
        if (HasFatalFailure()) {
            return;
        }
        // Every random draw of a test starts from the same counter, whatever
        // ran before it in this program.
        setRandomCounter(1);
        // The rows the game reads in place of its full data. "quill" has charaKind 1 and becomes
        // the player, "enemy_a" has kind 2; stage 1 has one floor strip and one map object. The
        // tests' expected numbers are worked out from these values, such as fog from 100 to 900
        // and a half width of 12, so a change here needs a change there.
        std::vector<TblTool::Row> rows = {
            TblTool::schemaRow("MG16Chara", {{"key", S{"quill"}}, {"scale", 1.0}, {"height", 2.0},
                                             {"maxHp0", N{800}}, {"charaKind", N{1}}, {"charaId", N{1}},
                                             {"knockbackRate", 1.0}}),
            TblTool::schemaRow("MG16Chara", {{"key", S{"enemy_a"}}, {"scale", 1.0}, {"height", 2.0},
                                             {"maxHp0", N{60}}, {"charaKind", N{2}}, {"charaId", N{4400}}}),
            TblTool::schemaRow("MG16Atari", {{"key", S{"enemy_a"}}, {"radius", 1.5}}),
            TblTool::schemaRow("MG16Shot", {{"owner", S{"quill"}}, {"shotFlags", N{0x1}}, {"power", 1.0},
                                            {"hitRadius", 0.6}, {"speed", 40.0}}),
            TblTool::schemaRow("MG16MapSet", {{"stageId", N{1}}, {"rowCount", N{21}}, {"rowSpacing", 50.0},
                                              {"nearDepth", -20.0}, {"farDepth", 1000.0}}),
            TblTool::schemaRow("MG16MapColor", {{"stageId", N{1}}, {"fogColor0", 0.7}, {"fogColor1", 0.8},
                                                {"fogColor2", 0.9}, {"fogNear", 100.0}, {"fogFar", 900.0},
                                                {"fogRate", 1.0}}),
            // The gate: the course's first object, a map object of the name.
            TblTool::schemaRow("MG16MapObj", {{"stageId", N{1}}, {"pieceName", S{"gate"}}, {"offset0", 8.0},
                                              {"offset1", 4.0}, {"offset2", 150.0}, {"scale0", 4.0},
                                              {"scale1", 6.0}, {"scale2", 1.0}, {"speed", -1.0}}),
            TblTool::schemaRow("MG16MapFloor", {{"stageId", N{1}}, {"pieceName", S{"I_MG16_FLOOR0"}},
                                                {"blendKind", N{1}}, {"color0", 1.0}, {"color1", 1.0},
                                                {"color2", 1.0}, {"color3", 1.0}, {"halfWidth", 12.0},
                                                {"uSpan", 1.0}, {"vStep", 0.25}, {"speed", 0.5}}),
        };
        // Stage 2: one strip whose blend kind the test changes.
        rows.push_back(TblTool::schemaRow("MG16MapSet", {{"stageId", N{2}}, {"rowCount", N{21}}, {"rowSpacing", 50.0},
                                                          {"nearDepth", -20.0}, {"farDepth", 1000.0}}));
        // The fog starts at depth 900, far beyond the point at z = 20 that the blend test samples,
        // so the blended colours there are compared without any tint.
        rows.push_back(TblTool::schemaRow("MG16MapColor", {{"stageId", N{2}}, {"fogColor0", 0.5}, {"fogColor1", 0.5},
                                                            {"fogColor2", 0.5}, {"fogNear", 900.0}, {"fogFar", 1000.0},
                                                            {"fogRate", 1.0}}));
        // Speed 0 keeps the strip's texture from scrolling, and the blend kind written here is
        // just a start value: the blend test overwrites it in the loaded table before each frame.
        rows.push_back(TblTool::schemaRow("MG16MapFloor", {{"stageId", N{2}}, {"pieceName", S{"I_MG16_FLOOR_K"}},
                                                            {"blendKind", N{0}}, {"color0", 1.0}, {"color1", 1.0},
                                                            {"color2", 1.0}, {"color3", 1.0}, {"halfWidth", 4.0},
                                                            {"uSpan", 1.0}, {"vStep", 0.25}, {"speed", 0.0}}));
        writeBytes("data/text/dat/t_mg16.tbl", TblTool::writeTable(TblTool::Table{rows}));
        writeBytes("data/text/dat/t_mg_result.tbl",
                   TblTool::writeTable(TblTool::Table{{TblTool::schemaRow("MGText", {{"id", N{1}}, {"text", S{"-"}}})}}));
        DemoTool::Picture floor(64, 64);
        floor.fill(0xFF000000u | kFloorColour);
        // atlas() is virtual and is called from SetUp, after the object is fully constructed, so a
        // derived fixture's sheet is used here. The same call in the constructor would pick this
        // class's version.
        std::vector<std::pair<const char*, DemoTool::Picture>> pictures = {
            {"I_MG16_00", atlas()}, {"I_MG16_01", reticleSheet()}, {"I_MG16_FLOOR0", floor}};
        DemoTool::Picture strip(64, 64);
        strip.fill(0xFF000000u | kBlendStripColour);
        pictures.emplace_back("I_MG16_FLOOR_K", std::move(strip));
        pictures.emplace_back("I_MG16_05", patternSheet());
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::addPicturePackages(files, pictures, DemoTool::TextureFormat::Rgba8, &problem)) << problem;
        for (const DemoTool::DemoFile& file : files) {
            writeBytes(file.path, file.bytes);
        }
        // The application and its texture manager share this one loader. TearDown takes it from
        // the texture manager again before the base fixture is torn down.
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_app.getTextureMgr().setAssetLoader(m_loader);

        MinigameMgr& games = m_app.getMinigameMgr();
        // 116 is the id that m_row puts the MiniGame16 row under. The static_cast below is
        // unchecked and is right only while both use the same id.
        ASSERT_TRUE(games.start(116, 0));
        m_shooter = static_cast<MiniGame16*>(games.getGameObject(116));
        ASSERT_NE(m_shooter, nullptr);
        // Checked here because a sheet that failed to load would otherwise show up much later, as
        // wrong pixels with no hint of the cause.
        ASSERT_NE(game().textures[0], nullptr) << "the digits' sheet";
        ASSERT_NE(game().textures[1], nullptr) << "the reticle's sheet";
        // The field's step runs the game once before its passes draw it.
        games.stepField(0.0f);
        ASSERT_TRUE(games.hasStepped);
        // Play is entered directly, without passing through the title.
        game().state = MG16::PLAY;
        game().playing = 1;
        game().play.difficulty = 1;
        float* c = game().play.compositionValues;
        c[11] = 1.0f;
        // Sets how far the floor lies below the path; map objects are lowered with it, so the gate
        // with a height offset of 4 ends at 2.5.
        c[12] = kFloorDrop;
        c[17] = c[18] = c[19] = 1.0f;
        c[21] = 60.0f;
        c[22] = 1.0f;
        c[23] = 1.0f;
        // Runs the screen fades until none is busy, so that none lies over the pictures. The limit
        // of 120 steps, two seconds, keeps a fade that does not end from hanging the test.
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
        // The projection reaches the course's far end.
        m_projection = Matrix4::perspective(0.8f, 16.0f / 9.0f, 0.5f, 2000.0f);
        // The eye stands 8 behind and 2 above the origin, where the tests put the player, and
        // looks along +z. Player, enemy and course are thus in view together. The golden pictures
        // depend on these two points.
        placeCamera(Vector3(0.0f, 2.0f, -8.0f), Vector3(0.0f, 0.0f, 30.0f));
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        // The bodies belong to m_charas or to the field, not to the game's characters. Clearing
        // the pointers first means that releasing the games cannot reach a body through a
        // character.
        for (Mg16::Chr* c : m_made) {
            c->charWork = nullptr;
        }
        // Comes after the render thread's sync and before m_charas is cleared, so the game goes
        // while the bodies still exist.
        m_app.getMinigameMgr().releaseGames();
        m_shooter = nullptr;
        m_charas.clear();
        // The loader is still null when SetUp stopped early, and then the texture manager was
        // given nothing to take back.
        if (m_loader != nullptr) {
            m_app.getTextureMgr().setAssetLoader(nullptr);
        }
        FieldLayerPixels::TearDown();
    }
    // Valid between a successful start in SetUp and the release in TearDown; it follows both
    // pointers without a check.
    MG16& game() { return *m_shooter->game; }

    // A character of the row on a bare field character (no model), in chars.
    Mg16::Chr& character(const char* key, std::uint16_t id, const Vector3& at) {
        // A function that returns a value cannot use gtest's ASSERT macros, so a missing row is
        // reported with EXPECT.
        const MG16Chara* row = game().dataTable->findChara(-1, key);
        EXPECT_NE(row, nullptr) << key;
        // The vector holds pointers, so when it grows the bodies stay where they are and earlier
        // references to them remain good.
        m_charas.push_back(std::make_unique<CharWork>(id));
        CharWork* body = m_charas.back().get();
        // The qualified name calls ObjectBase's own version even if a derived class overrides it.
        body->ObjectBase::setPosition(at);
        std::snprintf(body->m_keyName, sizeof body->m_keyName, "%s", key);
        // The row's charaKind picks the class: 1, as for "quill", makes a ChrPlayer, while
        // "enemy_a" with 2 makes a ChrEnemy.
        Mg16::Chr* chr = row != nullptr && row->charaKind == 1 ? static_cast<Mg16::Chr*>(new Mg16::ChrPlayer())
                                                               : new Mg16::ChrEnemy();
        chr->charWork = body;
        chr->init(row, game().play);
        game().buildHitSpheres(body, chr->hitRows, chr->hitNodes);
        // Gives the character the shots whose owner is its row. The comparison is by pointer, so
        // the row must come from this same data table. "quill" gets its one shot and "enemy_a"
        // gets none.
        for (const MG16Shot& shot : game().dataTable->shots) {
            if (shot.used && shot.owner == row) {
                (void)chr->shots.pushBack(&shot);
            }
        }
        (void)game().chars.pushBack(chr);
        // Remembered so that TearDown can detach the body. A test that builds a character by hand
        // has to add it here too.
        m_made.push_back(chr);
        return *chr;
    }
    // The stage's course built and run a few frames with the sway held.
    void runCourse(int frames) {
        (void)game().loadStage(1);
        // A failed assertion here leaves this helper but not the test that called it. The checks
        // mainly say early which part of the strip is absent: its mesh or its sheet.
        ASSERT_EQ(game().play.floorsVisible, 1);
        ASSERT_EQ(game().course.pieces[0].count(), 1u);
        ASSERT_NE(game().course.pieces[0][0].meshInstance, nullptr);
        ASSERT_NE(game().course.pieces[0][0].texture, nullptr) << "the floor's sheet";
        // Far longer than the frames run here, three of which last 0.1 seconds, so the sway does
        // not start and the floor stays where the tests sample it.
        game().course.holdTime = 1000.0f;
        for (int n = 0; n < frames; ++n) {
            game().updateCourse(kFrame, game().play, true);
        }
    }
    // Reads the pixel that a world point falls on. A point outside the image is reported and gives
    // black, so the image is not read out of bounds and the test can go on.
    Vector3 at(const ZizuzTest::DrawnImage& image, const Vector3& point) const {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(point, column, row);
        EXPECT_LT(column, kWidth);
        EXPECT_LT(row, kHeight);
        return column < kWidth && row < kHeight ? pixel(image, column, row) : Vector3(0.0f, 0.0f, 0.0f);
    }
    // Compares each channel by itself on the 0 to 255 scale, with the tolerance included. For
    // 0x6080A0 and 10, a red from 86 to 106 passes, but one channel out of range fails the whole
    // pixel.
    static bool near(const Vector3& p, std::uint32_t rgb, float tolerance) {
        return std::fabs(p.getX() - static_cast<float>((rgb >> 16) & 0xFF)) <= tolerance &&
               std::fabs(p.getY() - static_cast<float>((rgb >> 8) & 0xFF)) <= tolerance &&
               std::fabs(p.getZ() - static_cast<float>(rgb & 0xFF)) <= tolerance;
    }
    // Cuts a rectangle out of the image, three bytes a pixel with no padding, and compares that
    // alone. It copies by offset, so callers must keep the rectangle inside the image; a row
    // starts at (y * kWidth + x0) * 3.
    void expectGolden(const std::string& name, const ZizuzTest::DrawnImage& image, std::uint32_t x0, std::uint32_t y0,
                      std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> rows;
        for (std::uint32_t y = y0; y < y0 + height; ++y) {
            const std::uint8_t* row = image.data() + (std::size_t{y} * kWidth + x0) * 3;
            rows.insert(rows.end(), row, row + std::size_t{width} * 3);
        }
        ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", name, rows, width,
                                       height, 8);
    }

    MiniGame16* m_shooter = nullptr;
    // Owns the bodies made by character(). The pointers in m_made below are plain references to
    // characters that were handed to the game's list.
    std::vector<std::unique_ptr<CharWork>> m_charas;
    std::vector<Mg16::Chr*> m_made;
    // As a member it is constructed before SetUp runs, so the row is there when the manager is
    // asked for 116. The row itself is a function's static, which keeps its address valid for the
    // rest of the program.
    MinigameTest::ScopedRow m_row{116, []() {
                                      static const MinigameRow row = minigameBaseRow<MiniGame16>();
                                      return &row;
                                  }()};
};

TEST_F(Mg16DrawVulkan, TheFloorStripRunsAlongTheCourseTintedByTheFogWithTheGateOnIt) {
    // The box must carry the name in the MG16MapObj row, since that is how the course finds it and
    // makes it pieces[1][0]. It starts at the origin, so its later place proves that the course
    // moved it.
    ObjectWork* gate = addMapBox("gate", Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f),
                                 Vector4(0.8f, 0.2f, 0.2f, 1.0f));
    ASSERT_NE(gate, nullptr);
    runCourse(3);
    ASSERT_EQ(game().course.pieces[1].count(), 1u);
    ASSERT_EQ(game().course.pieces[1][0].object, gate);
    // Not armed: it stands at 4 x 150 / 1000 on the course, its row's side
    // offset and height off the path.
    EXPECT_FLOAT_EQ(game().course.pieces[1][0].param, 0.6f);
    // The course has moved the gate, so its matrix and model are refreshed before the frame is
    // drawn.
    gate->updateModelMatrix(0);
    gate->updateModel(0.0f);
    const ZizuzTest::DrawnImage image = renderField("mg16_floor");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
    const float y = -kFloorDrop;
    // Near the player, before the fog starts: the sheet's own colour.
    const Vector3 nearFloor = at(image, Vector3(0.0f, y, 20.0f));
    // The sample at z = 20 lies well before the fog's start at 100.
    EXPECT_TRUE(near(nearFloor, kFloorColour, 10.0f))
        << nearFloor.getX() << " " << nearFloor.getY() << " " << nearFloor.getZ();
    // Three quarters into the fog: 1 + 0.75 (tint - 0.5) of it.
    const Vector3 deep = at(image, Vector3(0.0f, y, 700.0f));
    // At z = 700 the fog is (700 - 100) / (900 - 100) = 0.75 deep. Red with fog colour 0.7 gets 1
    // + 0.75 * 0.2 = 1.15, green with 0.8 gets 1.225 and blue with 0.9 gets 1.3, so (96, 128, 160)
    // becomes about (110, 157, 208).
    const Vector3 tinted(0x60 * 1.15f, 0x80 * 1.225f, 0xA0 * 1.3f);
    EXPECT_NEAR(deep.getX(), tinted.getX(), 12.0f);
    EXPECT_NEAR(deep.getY(), tinted.getY(), 12.0f);
    EXPECT_NEAR(deep.getZ(), tinted.getZ(), 12.0f);
    // Beside the strip (its half width is 12) the floor is not drawn.
    const Vector3 beside = at(image, Vector3(20.0f, y, 20.0f));
    EXPECT_FALSE(near(beside, kFloorColour, 20.0f)) << "the strip ends at its half width";
    // The gate stands on the course where the path puts it.
    const Vector3 gateAt = gate->getPosition();
    // An offset of 150 out of 1000 is 0.15 of the way from depth -20 to 1000, a length of 1020.
    // That is 153, which equals 0.6 * 255, and puts the gate at z = 133.
    EXPECT_NEAR(gateAt.getZ(), -20.0f + 0.6f * 255.0f, 1.0f);
    EXPECT_NEAR(gateAt.getX(), 8.0f, 0.01f);
    EXPECT_NEAR(gateAt.getY(), 4.0f - kFloorDrop, 0.01f);
    const Vector3 gatePixel = at(image, gateAt);
    // Compares red with green instead of matching a fixed colour, because lighting and fog change
    // how bright the box looks but leave it clearly red.
    EXPECT_GT(gatePixel.getX(), gatePixel.getY() + 40.0f) << "the red gate " << gatePixel.getX() << " "
                                                          << gatePixel.getY() << " " << gatePixel.getZ();
    expectGolden("mg16_floor", image, 0, 300, kWidth, 780);
}

TEST_F(Mg16DrawVulkan, FloorStripsBlendByTheirRowsKinds) {
    // A grey ground below the floor's plane, for the strip to blend with.
    ASSERT_NE(addMapBox("ground", Vector3(0.0f, -8.0f, 60.0f), Vector3(80.0f, 2.0f, 160.0f),
                        Vector4(0.55f, 0.5f, 0.45f, 1.0f)),
              nullptr);
    // Drawn before stage 2 is loaded, so it shows the ground without the strip. The expected
    // blends are worked out from this picture, which saves the test from knowing how the ground is
    // lit.
    const ZizuzTest::DrawnImage bare = renderField("mg16_floor_bare");
    (void)game().loadStage(2);
    ASSERT_EQ(game().course.pieces[0].count(), 1u);
    game().course.holdTime = 1000.0f;
    for (int n = 0; n < 3; ++n) {
        game().updateCourse(kFrame, game().play, true);
    }
    // Finds stage 2's piece in the loaded table. The test writes to this row itself, and the
    // course draws by the new kind in the next frame without a reload, as no update runs between
    // the frames below.
    MG16MapPiece* row = nullptr;
    for (MG16MapPiece& piece : game().dataTable->mapPieces) {
        row = piece.used && piece.stageId == 2 ? &piece : row;
    }
    ASSERT_NE(row, nullptr);
    const Vector3 point(0.0f, -kFloorDrop, 20.0f);
    const Vector3 under = at(bare, point);
    // On nearly black ground, multiplying and subtracting would both give about black and could
    // not be told apart.
    ASSERT_GT(under.getX(), 40.0f) << "the ground shows under the strip";
    // The four kinds' pictures of the strip's near end, one above the other.
    std::uint32_t cx = 0;
    std::uint32_t cy = 0;
    project(point, cx, cy);
    // The coordinates are unsigned, so cutting 200 columns and 60 rows before the point would wrap
    // round to a huge offset if it lay closer to the edge.
    ASSERT_GE(cx, 200u);
    ASSERT_GE(cy, 60u);
    std::vector<std::uint8_t> strips;
    for (const std::int32_t kind : {0, 2, 3, 4}) {
        row->blendKind = static_cast<std::uint8_t>(kind);
        const ZizuzTest::DrawnImage image = renderField("mg16_floor_kind" + std::to_string(kind));
        ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
        const Vector3 got = at(image, point);
        for (int c = 0; c < 3; ++c) {
            // The shift is 16, 8 and 0 for red, green and blue, which takes 48, 80 and 112 out of
            // the strip's colour.
            const float t = static_cast<float>((kBlendStripColour >> (16 - 8 * c)) & 0xFF);
            const float b = under[c];
            // Kind 0 replaces the ground, 2 adds to it up to 255, 3 multiplies and 4 takes the
            // strip away from the ground down to 0. With ground 100 and strip 80 the results are
            // 80, 180, about 31 and 20.
            const float want = kind == 2 ? std::min(255.0f, b + t) : kind == 3 ? b * t / 255.0f
                             : kind == 4 ? std::max(0.0f, b - t) : t;
            EXPECT_NEAR(got[c], want, 10.0f) << "kind " << kind << " channel " << c << " over " << b;
        }
        // Each kind adds 120 rows of 400 pixels to one buffer, so the golden picture is 400 by
        // 480, in the order of the kinds in the loop.
        for (std::uint32_t y = cy - 60; y < cy + 60; ++y) {
            const std::uint8_t* line = image.data() + (std::size_t{y} * kWidth + (cx - 200)) * 3;
            strips.insert(strips.end(), line, line + 400 * 3);
        }
    }
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "mg16_floor_kinds",
                                   strips, 400, 4 * 120, 8);
}

TEST_F(Mg16DrawVulkan, TheReticleClosesOnTheEnemyAhead) {
    runCourse(1);
    Mg16::Chr& player = character("quill", 1, Vector3(0.0f, 0.0f, 0.0f));
    game().play.party[0] = &player;
    player.setOnStage(true);
    Mg16::Chr& enemy = character("enemy_a", 4400, Vector3(1.0f, 1.0f, 24.0f));
    enemy.setOnStage(true);
    enemy.hp = enemy.maxHp;
    // The combat's pass places the spheres and moves the reticle.
    for (int n = 0; n < 30; ++n) {
        // Thirty frames are one second, enough for the reticle to close; the assertions below
        // check that before any pixel is looked at.
        game().updateCombat(kFrame);
    }
    const Mg16::LockOn& lock = game().lockOn;
    ASSERT_EQ(lock.target, &enemy);
    ASSERT_EQ(lock.lockState, 1) << "closed: the locked style";
    ASSERT_EQ(lock.reticleSet, 2) << "and the closing one";
    const ZizuzTest::DrawnImage image = renderField("mg16_reticle");
    // The first index is the set, here 1 for the locked style, and the second is the sprite that
    // reticleSheet() painted in the dot's colour.
    const Mg16::Sprite3D& dot = lock.reticleSprites[1][9];
    EXPECT_TRUE(near(at(image, dot.position.current), kDotColour, 12.0f)) << "the centre dot on the enemy";
    // The ring of the locked style around it: 124 texels out, two quad
    // units a texel, at the sprite's scale.
    const Mg16::Sprite3D& ring = lock.reticleSprites[1][0];
    // The painted band is 24 texels wide and this radius meets its middle, so each sample has
    // about 12 texels to spare on both sides.
    const float r = 248.0f * ring.scale.current.getX();
    int ringHits = 0;
    for (const Vector3& d : {Vector3(r, 0, 0), Vector3(-r, 0, 0), Vector3(0, r, 0), Vector3(0, -r, 0)}) {
        ringHits += near(at(image, ring.position.current + d), kRingColour, 24.0f) ? 1 : 0;
    }
    EXPECT_EQ(ringHits, 4) << "the ring stands on all four sides";
    std::uint32_t cx = 0;
    std::uint32_t cy = 0;
    project(dot.position.current, cx, cy);
    // Keeps the unsigned corner of the crop, 200 pixels up and left of the dot, from wrapping
    // below zero.
    ASSERT_GT(cx, 200u);
    ASSERT_GT(cy, 200u);
    expectGolden("mg16_reticle", image, cx - 200, cy - 200, 400, 400);
}

TEST_F(Mg16DrawVulkan, DamageNumbersShowTheirDigitsOnesFirstAndKindTwoOnThePlayer) {
    runCourse(1);
    Mg16::Chr& player = character("quill", 1, Vector3(0.0f, 0.0f, 0.0f));
    game().play.party[0] = &player;
    player.setOnStage(true);
    Mg16::Popup* big = game().firstFreePopup();
    ASSERT_NE(big, nullptr);
    game().spawnPopup(*big, 123, Vector3(-2.0f, 1.5f, 24.0f), 1.5f, 0, nullptr);
    // Asked for after the first number has been spawned, so that its slot is taken and a second
    // popup is returned.
    Mg16::Popup* hurt = game().firstFreePopup();
    ASSERT_NE(hurt, nullptr);
    game().spawnPopup(*hurt, 70, Vector3(0.0f, 0.0f, 0.0f), 1.0f, 2, &player);
    // Advances both numbers by 0.4 seconds, so their digits are placed and still showing when the
    // frame is drawn.
    for (int n = 0; n < 12; ++n) {
        game().updatePopups(kFrame);
    }
    const ZizuzTest::DrawnImage image = renderField("mg16_numbers");
    // 123: the ones (3) at the smallest x, the hundreds (1) at the largest.
    const std::uint32_t digits[3] = {3, 2, 1};
    for (std::uint32_t place = 0; place < 3; ++place) {
        const Mg16::Sprite3D& sprite = big->digitSprites[0][place];
        const Vector3 p = at(image, sprite.position.current);
        const std::uint32_t expected = digitColour(0, digits[place]);
        // The first row's colour brightens the sheet's a little early on.
        EXPECT_GT(p.getY(), p.getX()) << "a first-band digit is green, place " << place;
        // In this band red carries the digit: 100 for 3, 80 for 2 and 60 for 1. Shifting by 16 is
        // enough, because digitColour() leaves the top byte at zero.
        EXPECT_NEAR(p.getX(), static_cast<float>(expected >> 16), 40.0f) << "digit " << digits[place];
    }
    EXPECT_LT(big->digitSprites[0][0].position.current.getX(), big->digitSprites[0][2].position.current.getX());
    // 70 on the player: the band below, the ones (0) left of the tens (7).
    const Vector3 ones = at(image, hurt->digitSprites[0][0].position.current);
    const Vector3 tens = at(image, hurt->digitSprites[0][1].position.current);
    // Red is 224 in this band, while green is 40 for the digit 0 and 180 for 7. So red stays above
    // green for both digits, and green alone tells them apart.
    EXPECT_GT(ones.getX(), ones.getY()) << "the kind-2 band is red";
    EXPECT_GT(tens.getX(), tens.getY());
    EXPECT_GT(tens.getY(), ones.getY()) << "7 is greener than 0 in that band";
    // Both numbers, with a margin.
    std::uint32_t bx = 0;
    std::uint32_t by = 0;
    std::uint32_t hx = 0;
    std::uint32_t hy = 0;
    project(big->position, bx, by);
    project(hurt->position, hx, hy);
    const std::uint32_t x0 = std::min(bx, hx) - 120;
    const std::uint32_t y0 = std::min(by, hy) - 80;
    const std::uint32_t x1 = std::max(bx, hx) + 120;
    const std::uint32_t y1 = std::max(by, hy) + 80;
    ASSERT_LT(x1, kWidth);
    ASSERT_LT(y1, kHeight);
    expectGolden("mg16_numbers", image, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

namespace {

// The summed channels of a pixel.
float brightnessOf(const Vector3& p) { return p.getX() + p.getY() + p.getZ(); }

}  // namespace

// A rolling party member toward +2 pi dims to 0.6 at roll pi, on the kit's
// figure drawn by the field.
TEST_F(Mg16DrawVulkan, TheRollDimsThePlayer) {
    // The figure package gives this character a model, which the bodies from character() lack;
    // there would be no figure to measure otherwise.
    writeFigurePackage("CHR_MG16FIG");
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* body = m_field->createChara("CHR_MG16FIG", "fig", 1, Vector3(0.0f, -2.0f, 6.0f), zero, one, 0.48f,
                                          1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->getModel(), nullptr);
    // Does by hand what character() does, but around a body that the field created.
    auto* player = new Mg16::ChrPlayer();
    player->charWork = body;
    player->init(game().dataTable->findChara(-1, "quill"), game().play);
    player->hp = player->maxHp;
    (void)game().chars.pushBack(player);
    // TearDown then detaches this body as well, though m_charas does not own it.
    m_made.push_back(player);
    game().play.party[0] = player;
    // A point inside the figure, a third of the way up its height.
    const Vector3 point = body->getPosition() + Vector3(0.0f, 1.5f, 0.0f);
    (void)body->updateColors(0.0f);
    const ZizuzTest::DrawnImage before = renderField("mg16_figure");
    const float shown = brightnessOf(at(before, point));
    // The sum of three channels runs up to 765. A figure that is absent or nearly black would make
    // the comparison of brightness below worthless.
    ASSERT_GT(shown, 60.0f) << "the figure stands there";

    player->roll.current = 3.1415927f;
    // A step of zero seconds works out the brightness from the roll without moving the roll on.
    // updateFlash and updateColors must follow, in that order, to carry it to the drawn figure.
    game().updatePlayerControl(0.0f);
    EXPECT_NEAR(player->brightness, 0.6f, 1e-5f);
    player->updateFlash(0.0f, true);
    (void)body->updateColors(0.0f);
    const ZizuzTest::DrawnImage after = renderField("mg16_roll_dip");
    // The allowance grows with the measured brightness: a figure at 300 should drop to 180, give
    // or take 30.
    EXPECT_NEAR(brightnessOf(at(after, point)), shown * 0.6f, shown * 0.08f + 6.0f) << "the roll's dip";
    // Toward -2 pi the figure keeps its brightness.
    player->roll.current = -3.1415927f;
    // Put back to full, so that the 0.6 from the first half cannot carry over into this one.
    player->brightness = 1.0f;
    game().updatePlayerControl(0.0f);
    player->updateFlash(0.0f, true);
    (void)body->updateColors(0.0f);
    const ZizuzTest::DrawnImage other = renderField("mg16_roll_other_way");
    EXPECT_NEAR(brightnessOf(at(other, point)), shown, 8.0f);
}

// ---- The HUD ----

// The HUD's atlas: every rectangle the HUD cuts in a colour of its own.
constexpr std::uint32_t kBarFill = 0x30C040;
// Far from the party bars' green, so a count of one fill does not pick up the other.
constexpr std::uint32_t kBossFill = 0xE08020;

// Red carries the digit, from 40 for 0 to 220 for 9, while green and blue stay fixed at 128 and
// 240.
std::uint32_t scoreDigitColour(std::uint32_t d) { return ((40 + 20 * d) << 16) | (0x80u << 8) | 0xF0u; }

DemoTool::Picture hudSheet() {
    DemoTool::Picture sheet(2048, 1024);
    sheet.fill(0x00000000u);
    // Fills a rectangle whose right and lower edges are not included, cuts it off at the sheet's
    // size, and makes it fully opaque.
    const auto paint = [&sheet](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                                std::uint32_t rgb) {
        for (std::uint32_t y = y0; y < y1 && y < sheet.height; ++y) {
            for (std::uint32_t x = x0; x < x1 && x < sheet.width; ++x) {
                sheet.set(x, y, 0xFF000000u | rgb);
            }
        }
    };
    // Assist rows (both layers, the tiles and the running bar's backs).
    for (std::uint32_t id = 0; id < 6; ++id) {
        // Each id adds another step to the base colours, so the six rows differ from each other.
        // The last row of tiles ends at 624 + 80 * 5 = 1024, the sheet's height.
        const std::uint32_t tint = 0x202020u * (id + 1);
        paint(0, 544 + 80 * id, 456, 624 + 80 * id, 0x2060A0u + tint);
        paint(456, 544 + 80 * id, 912, 624 + 80 * id, 0x602080u + tint);
        paint(1392, 736 + 48 * id, 1544, 784 + 48 * id, 0x806020u + tint);
        paint(912, 448 + 96 * id, 1392, 544 + 96 * id, 0x204040u + tint);
    }
    paint(456, 784, 808, 840, 0x303030);
    paint(456, 840, 808, 896, 0x505050);
    paint(476, 896, 788, 952, 0x40E0E0);
    // Bars: frames, strips below them, warnings.
    paint(0, 0, 376, 64, 0xFF3030);
    paint(0, 64, 376, 128, 0x404850);
    paint(22, 128, 358, 192, kBarFill);
    paint(416, 232, 512, 264, 0xFF3030);
    paint(416, 264, 512, 296, 0x404850);
    // The same fill colour as the larger bar above, so the party's bars are counted together
    // whichever of the two frames they use.
    paint(430, 296, 501, 328, kBarFill);
    paint(832, 0, 1896, 40, 0x503030);
    paint(844, 40, 1884, 80, kBossFill);
    paint(1904, 56, 1912, 72, 0xFFFFFF);
    paint(1896, 0, 1992, 24, 0x404850);
    paint(1904, 24, 1984, 48, 0xD02020);
    paint(376, 48, 752, 88, 0x606020);
    paint(396, 88, 732, 128, 0xF0F040);
    paint(376, 128, 752, 168, 0xFFFFA0);
    // Labels, the score's digits and the faces.
    paint(832, 256, 880, 288, 0xC0C0FF);
    paint(880, 256, 928, 288, 0xE0E0E0);
    paint(832, 288, 928, 320, 0xF0F0F0);
    for (std::uint32_t d = 0; d < 10; ++d) {
        // Two clear texels on each side keep a neighbour from bleeding in; digit 3 fills x 1026 to
        // 1053 and y 306 to 341.
        paint(928 + 32 * d + 2, 304 + 2, 960 + 32 * d - 2, 344 - 2, scoreDigitColour(d));
    }
    // The windows' frame (its middle darker), highlight line and arrow; the
    // plates of the title's menus, normal and selected.
    paint(512, 184, 656, 328, 0x8090A0);
    // The middle 48 by 48 of the 144 by 144 frame is overwritten with alpha 0x40, about a quarter,
    // so what is drawn behind shows through. It is set directly because paint() forces full
    // opacity, and it must come after the frame is painted.
    for (std::uint32_t y = 232; y < 280; ++y) {
        for (std::uint32_t x = 560; x < 608; ++x) {
            sheet.set(x, y, 0x40101828u);
        }
    }
    paint(656, 280, 800, 328, 0xE0C040);
    paint(1448, 216, 1552, 320, 0xFF8000);
    paint(1552, 216, 1968, 312, 0x3050A0);
    paint(1552, 312, 1968, 408, 0x50A0F0);
    paint(1496, 512, 2048, 608, 0x305040);
    paint(1496, 608, 2048, 704, 0x50F080);
    for (std::uint32_t c = 0; c < 4; ++c) {
        // Cell c of the large row and cell c of the small row below share a colour.
        paint(216 * c, 328, 216 * c + 216, 544, 0xA08060u + 0x100010u * c);
        paint(104 * c, 224, 104 * c + 104, 328, 0xA08060u + 0x100010u * c);
    }
    return sheet;
}

// Runs the same started game with the HUD's atlas as its main sheet, and adds the camera that
// widgets are drawn with.
class Mg16HudVulkan : public Mg16DrawVulkan {
protected:
    DemoTool::Picture atlas() const override { return hudSheet(); }
    // The widgets' camera is the field's, as the field's step gives it.
    void SetUp() override {
        Mg16DrawVulkan::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        KX3CameraMngr& camera = m_field->getCameraMngr();
        // The eye and target repeat those given to placeCamera in the base fixture, so widgets and
        // world are seen from the same place; change them together.
        camera.setView(fieldViewBasis(Vector3(0.0f, 2.0f, -8.0f), Vector3(0.0f, 0.0f, 30.0f), 1.0f, 0.0f),
                       camera.m_viewProjectionMatrix);
        FieldWidgetCamera::install(camera);
    }
    void TearDown() override {
        // Removed while the field that owns the camera still exists, before the base fixture takes
        // it down.
        FieldWidgetCamera::remove();
        Mg16DrawVulkan::TearDown();
    }
    // Pixels of the image within tolerance of the colour.
    static std::uint32_t count(const ZizuzTest::DrawnImage& image, std::uint32_t rgb, float tolerance) {
        std::uint32_t n = 0;
        for (std::size_t i = 0; i + 2 < image.size(); i += 3) {
            n += near(Vector3(image[i], image[i + 1], image[i + 2]), rgb, tolerance) ? 1u : 0u;
        }
        return n;
    }
};

TEST_F(Mg16HudVulkan, TheHudShowsThePartyTheScoreTheBombTheAssistsAndTheBoss) {
    Mg16::UIMgr& hud = *game().uiMgr;
    hud.build();
    for (std::uint16_t k = 0; k < 4; ++k) {
        Mg16::Chr& member = character("quill", static_cast<std::uint16_t>(1 + k), Vector3(0.0f, 0.0f, 0.0f));
        // One member has 600 of 800, so one bar is three quarters full beside three full ones.
        member.hp = k == 0 ? 600 : member.maxHp;
        game().play.party[k] = &member;
        hud.setHpBar(member, game().play, true);
    }
    // The slots are given the addresses of these two, so they have to stay in place until the
    // frame is drawn.
    MG16Assist assists[2];
    assists[0].assistId = 1;
    assists[1].assistId = 3;
    game().play.assistCount = 2;
    game().play.assistOrder[1] = 1;
    hud.request = 1;
    // A frame of zero length lets the HUD take up the request and the assist order before the
    // slots are filled by hand.
    hud.updateFrame(0.0f, game().play, false);
    for (std::uint32_t k = 0; k < 2; ++k) {
        assists[k].gaugeAmount = 10.0f;
        assists[k].used = true;
        // The assist comes first, as it sets the maximum that the value is shown against: 10 of 10
        // for the first slot and 4 of 10 for the second.
        hud.assistSlots[k]->setAssistAndMax(&assists[k]);
        (void)hud.assistSlots[k]->setValue(k == 0 ? 10.0f : 4.0f, 0.0f);
    }
    (void)hud.bombGauge->setValue(280.0f, 0.0f);
    hud.bombGauge->setBombName("BOMB");
    // Set before the value, so that 60 means six tenths of the bar.
    hud.bossBar->maxValue = 100.0f;
    hud.bossBar->setValue(60.0f, 0.0f);
    hud.bossBar->show();
    hud.bossBar->appear(0.0f, 0.0f, 0.0f);
    game().play.score = 1234;
    // Two seconds, which lets the HUD's movements settle before the picture is taken.
    for (int n = 0; n < 60; ++n) {
        hud.updateFrame(kFrame, game().play, false);
    }
    // Set after the settling frames, which would have moved it on, and followed by a frame of zero
    // length that applies it to the digits while it is still 0.5.
    hud.scorePulse.set(0.5f, 0.0f, 0);
    hud.updateFrame(0.0f, game().play, false);
    ASSERT_FALSE(isUIItemHidden(hud.partyBars[3]));
    ASSERT_TRUE(hud.isBombReady());
    const ZizuzTest::DrawnImage image = renderField("mg16_hud");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
    EXPECT_GT(count(image, kBarFill, 12.0f), 2000u) << "the party bars' fill";
    EXPECT_GT(count(image, kBossFill, 12.0f), 5000u) << "the boss bar";
    // Lit digits take the pulse's additive colour (0.8 p, 0.6 p, 0) at p 0.5.
    for (const std::uint32_t d : {1u, 2u, 3u, 4u}) {
        const std::uint32_t base = scoreDigitColour(d);
        // At 0.5 the pulse adds 0.4 * 255 = 102 to red and 0.3 * 255, about 77, to green. The
        // digit 1 goes from (60, 128, 240) to (162, 205, 240).
        const std::uint32_t lit = (std::min(255u, ((base >> 16) & 0xFF) + 102u) << 16) |
                                  (std::min(255u, ((base >> 8) & 0xFF) + 77u) << 8) | (base & 0xFF);
        EXPECT_GT(count(image, lit, 20.0f), 100u) << "the lit digit " << d;
        EXPECT_LT(count(image, base, 12.0f), 20u) << "no digit " << d << " without the pulse";
    }
    const std::uint32_t zero = scoreDigitColour(0);
    // Leading zeros are drawn at 0.65 of the sheet's colour: (40, 128, 240) becomes (26, 83, 156).
    // An unlit 1234 would leave them grey all the same, since the pulse is for the lit digits.
    const std::uint32_t grey = (static_cast<std::uint32_t>(((zero >> 16) & 0xFF) * 0.65f) << 16) |
                               (static_cast<std::uint32_t>(((zero >> 8) & 0xFF) * 0.65f) << 8) |
                               static_cast<std::uint32_t>((zero & 0xFF) * 0.65f);
    EXPECT_GT(count(image, grey, 12.0f), 400u) << "four grey leading zeros";
    EXPECT_LT(count(image, zero, 12.0f), 50u) << "no lit zero";
    expectGolden("mg16_hud", image, 0, 0, kWidth, kHeight);
}

TEST_F(Mg16HudVulkan, AWindowShowsItsRowsAndChoicesOverItsPattern) {
    Mg16::UIMgrFront& front = *game().uiFront;
    front.build();
    Mg16::UIItem_MG16Window& window = *front.windows[0];
    ASSERT_NE(window.pattern, nullptr) << "the pattern sheet";
    window.clear();
    const char* homing[] = {"Homing", "Off", "On"};
    const char* invert[] = {"Invert", "Off", "On"};
    const char* leave[] = {"Leave"};
    // The first string is the row's label and the rest are its choices, and the count takes in the
    // label. "Leave" has a count of 1 and so no choices.
    window.addRow(0, homing, 3, 1);
    window.addRow(1, invert, 3, 0);
    window.addRow(2, leave, 1, 0);
    window.open(0.0f, 0.0f, true);
    window.show();
    window.list.cursorRow = 0;
    // Two thirds of a second, by which the window's fade must have reached 1; colours counted in a
    // half-faded window would be off.
    for (int n = 0; n < 20; ++n) {
        front.updateFrame(kFrame, game().play, false);
    }
    ASSERT_FLOAT_EQ(window.fade.current, 1.0f);
    const ZizuzTest::DrawnImage image = renderField("mg16_window");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
    EXPECT_GT(count(image, 0x8090A0, 16.0f), 2000u) << "the frame";
    EXPECT_GT(count(image, 0xE0C040, 16.0f), 2000u) << "the cursor row's line";
    EXPECT_GT(count(image, 0xFF8000, 16.0f), 1000u) << "the arrow";
    // The pattern (at alpha 0.6, added) shows through the frame's middle.
    std::uint32_t blue = 0;
    // The pattern is added to whatever lies behind it, so there is no single colour to look for.
    // Pixels are taken by hue instead: blue more than 30 above red, and between 60 and 200.
    for (std::size_t i = 0; i + 2 < image.size(); i += 3) {
        blue += image[i + 2] > image[i] + 30 && image[i + 2] > 60 && image[i + 2] < 200 ? 1u : 0u;
    }
    EXPECT_GT(blue, 5000u) << "the pattern";
    expectGolden("mg16_window", image, 0, 0, kWidth, kHeight);
}

TEST_F(Mg16HudVulkan, TheTitleOpensOnItsMainMenu) {
    Mg16::Title& title = *game().title;
    title.show();
    // Goes straight to the main menu, past the title's earlier states.
    title.titleState = Mg16::Title::kMain;
    // Runs 2.5 seconds, so that the intro time has run down to 0 and the plates stand still in the
    // golden picture.
    for (int n = 0; n < 75; ++n) {
        (void)title.update(kFrame);
    }
    ASSERT_EQ(title.screenPhase, 1);
    ASSERT_FLOAT_EQ(title.introTime, 0.0f);
    ASSERT_EQ(title.mainMenu->plateCount, 5u);
    const ZizuzTest::DrawnImage image = renderField("mg16_title");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
    EXPECT_GT(count(image, 0x3050A0, 16.0f), 5000u) << "the main menu's plates";
    // The wider tolerance does not mix the two plates: a normal plate's green reaches 96 at most
    // within its tolerance, while a selected one's starts at 120.
    EXPECT_GT(count(image, 0x50A0F0, 40.0f), 1000u) << "its selected plate";
    expectGolden("mg16_title", image, 0, 0, kWidth, kHeight);
}
