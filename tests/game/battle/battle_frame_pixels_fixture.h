// A battle drawn by the field's frame on the Vulkan device (Mesa's software
// driver): the field pixel fixture's application and post-process chain,
// a map entered whose battle set brings three monsters against the party of
// three, every fighter a figure of the model kit from its own package on a
// Bullet ground (top at 0) under a grey floor box, the battle set up from the
// field's record of the encounter and run by the field's own update (the
// battle camera moves the field's). Each fighter wears a colour of its own so
// that a frame shows who stands where.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/demo/demo_battle.h"
#include "tools/ops/ops_writer.h"
#include "tools/script/script_assembler.h"

namespace BattleTest {

using FieldPixelTest::kBlack;
using FieldPixelTest::kHeight;
using FieldPixelTest::kWidth;

class BattleFramePixels : public FieldPixelTest::FieldRenderPixels {
protected:
    using N = std::int64_t;
    using S = std::string;
    using Vector3 = Zizuz::Math::Vector3;
    using Vector4 = Zizuz::Math::Vector4;

    // The fighters' figures: 0.4 wide and deep (half the room a fighter
    // takes, so that the party standing close shows each one), 1.6 high,
    // feet at the place.
    static constexpr float kFigureWidth = 0.4f;
    static constexpr float kFigureHeight = 1.6f;
    static constexpr std::uint16_t kParty[3] = {0, 1, 2};
    static constexpr const char* kMonsters[3] = {"mons_a", "mons_b", "mons_c"};
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        // The working folder is the fixture's own before the application starts.
        writeBattleFiles();
        if (HasFatalFailure()) {
            return;
        }
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app.getLogConsole().forwardTo(&m_sink);
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(m_app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.getEffectMgr().setEffectCamera(&m_field->getCamera(nullptr), false);
        // The figures are written once the rendering classes are registered.
        for (const std::uint16_t id : kParty) {
            writeFigurePackage("CHR_BTL_P" + std::to_string(id), "OpaqueChr", {kFigureWidth, kFigureHeight, kFigureWidth});
        }
        for (const char* name : kMonsters) {
            writeFigurePackage(std::string("CHR_BTL_") + name, "OpaqueChr", {kFigureWidth, kFigureHeight, kFigureWidth});
        }
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_boxes = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_boxes->addBox(btVector3(0, -1, 0), btVector3(40, 1, 40), 2);
        m_boxes->world()->updateAabbs();
        ASSERT_TRUE(m_app.requestMapChange("m0100", "DefaultEntry", 0, false, false));
        for (int step = 0; step < 10 && m_app.isMapChangeRequested(); ++step) {
            ASSERT_EQ(m_field->update(kFrame), 0);
        }
        ASSERT_FALSE(m_app.isMapChangeRequested()) << "the battle's map is entered";
        m_battle = asBattleProc(m_field->getBattleProc());
        ASSERT_NE(m_battle, nullptr) << "the field makes the battle's controller";
        m_floor = addMapBox("floor", Vector3(0.0f, -1.0f, 0.0f), Vector3(20.0f, 1.0f, 20.0f), kFloorColour);
        ASSERT_NE(m_floor, nullptr);
        for (const std::uint16_t id : kParty) {
            ASSERT_TRUE(m_app.addPartyMember(id));
            m_app.getCharacterStatus(id)->hp = 100;
            m_app.getCharacterStatus(id)->maxHp = 100;
        }
    }
    void TearDown() override {
        if (m_battle != nullptr) {
            (void)Zizuz::PRendering::getRenderThread().sync();
            m_battle->finishBattle();
        }
        if (m_field != nullptr) {
            m_field->m_player = nullptr;
            while (m_field->getCharacterCount() != 0) {
                m_field->releaseCharacter(m_field->getCharacter(m_field->getCharacterCount() - 1));
            }
        }
        m_app.getEffectMgr().stopAllEffects(true);
        m_app.getEffectMgr().update(0.0f);
        m_app.getEffectMgr().setEffectCamera(nullptr, false);
        m_app.getEffectMgr().destroy();
        terminateSpriteRenderer();
        FieldRenderPixels::TearDown();
        m_boxes.reset();
    }

    // The map, its battle set, the rows, scripts and figures; a subclass adds
    // its own after these.
    virtual void writeBattleFiles() {
        OpsTool::Element root;
        std::string error;
        ASSERT_TRUE(OpsTool::parseSource("Ops version=1\n  MapSetting\n", root, &error)) << error;
        const std::string ops = OpsTool::writeDocument(root);
        writeBytes("data/ops/m0100.ops", std::vector<std::uint8_t>(ops.begin(), ops.end()));
        std::vector<TblTool::Row> party;
        std::vector<TblTool::Row> monsters;
        for (const std::uint16_t id : kParty) {
            const std::string model = "CHR_BTL_P" + std::to_string(id);
            party.push_back(TblTool::schemaRow(
                "status_p", {{"chrId", N{id}}, {"name", S("member") + std::to_string(id)}, {"text2", model},
                             {"dword1", N{500}}, {"words0", N{20}}, {"param0", 1.0}, {"param1", 1.6}, {"param2", 0.4}}));
        }
        for (const char* name : kMonsters) {
            const std::string model = std::string("CHR_BTL_") + name;
            monsters.push_back(TblTool::schemaRow(
                "status", {{"name", S(name)}, {"text2", model}, {"text3", S("")}, {"param0", 1.0}, {"param1", 1.6},
                           {"param2", 0.4}, {"dword1", N{300}}, {"words0", N{10}}, {"scaleA", 1.0}, {"scaleB", 1.0},
                           {"flags", S("M")}, {"chrId", N{0xFFFF}}, {"dwordB7", N{5}}, {"revise0", N{-1}}}));
            writeScript("data/scripts/battle/dat/al" + std::string(name) + ".dat", ".script al" + std::string(name) + "\n");
        }
        writeTable("t_status", party);
        writeTable("t_mons", monsters);
        writeBytes("data/text/dat/t_btlsys.tbl", DemoTool::demoBattleLayoutTable());
        writeBytes("data/text/dat/t_battle.tbl", DemoTool::demoBattleBonusTable());
        writeScript("data/scripts/scena/dat/m0100.dat",
                    ".script m0100\n"
                    ".battleset 0 \"\" 11 0 script=btl_px\n"
                    ".monster_set 0 \"mons_a\" 100 \"mons_b\" 100 \"mons_c\" 100\n.battleset_end\n");
        writeScript("data/scripts/battle/dat/btlsys.dat", ".script btlsys\n");
        writeScript("data/scripts/battle/dat/btl_px.dat", ".script btl_px\n");
    }

    // The battle from the field's record of the encounter: the monster met
    // at the place, turned to +x, the party coming from +x.
    void startBattle(const Vector3& at = Vector3(0.0f, 0.0f, 0.0f)) {
        m_field->clearEncounterSets();
        ASSERT_NE(m_field->setBattle(0, 0, 0), 0xFFFF);
        m_field->m_enemyPlacement = at;
        m_field->m_enemyFacing = 0.5f * 3.14159265f;
        m_field->m_approachDirection = Vector3(1.0f, 0.0f, 0.0f);
        m_battle->setupBattle(0, 0);
        ASSERT_TRUE(m_battle->isActive());
        std::size_t n = 0;
        for (BattleCharWork* fighter : m_battle->chars) {
            if (fighter->chara != nullptr) {
                fighter->chara->setColor(kFighterColours[n % std::size(kFighterColours)], 0.0f, 0);
                m_colours.push_back({fighter, kFighterColours[n % std::size(kFighterColours)]});
                ++n;
            }
        }
    }
    // Frames of the field (the battle, its camera, the characters); the
    // battle's result of the last.
    std::int32_t runFrames(int frames) {
        for (int n = 0; n < frames; ++n) {
            EXPECT_EQ(m_field->update(kFrame), 0);
            m_battle->updateInterface(kFrame);
        }
        return m_field->m_battleResult;
    }
    // The frame as the field's camera sees it; the fixture's projection then
    // follows that camera.
    ZizuzTest::DrawnImage renderBattle(const std::string& name) {
        const Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
        m_projection = camera.m_projectionMatrix;
        m_view = camera.m_viewMatrix.toMatrix4();
        return renderField(name);
    }
    // The colour a fighter was given.
    Vector4 colourOf(const BattleCharWork* fighter) const {
        for (const auto& [who, colour] : m_colours) {
            if (who == fighter) {
                return colour;
            }
        }
        return kBlack;
    }
    // The pixel a point of the fighter's figure (offset from its feet) lands on.
    Vector3 pixelOf(const ZizuzTest::DrawnImage& image, const BattleCharWork& fighter, const Vector3& offset,
                    bool* inside = nullptr) const {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(fighter.chara->getPosition() + offset, column, row);
        const bool in = column < kWidth && row < kHeight;
        if (inside != nullptr) {
            *inside = in;
        }
        return in ? pixel(image, column, row) : Vector3(-1.0f, -1.0f, -1.0f);
    }
    void writeTable(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        writeBytes("data/text/dat/" + name + ".tbl", TblTool::writeTable(table));
    }
    void writeScript(const std::string& path, const std::string& source) {
        ScriptTool::Bytes image;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(source, image, &error)) << error;
        writeBytes(path, image);
    }

    inline static const Vector4 kFloorColour{0.5f, 0.5f, 0.5f, 1.0f};
    inline static const Vector4 kFighterColours[6] = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f}};

    ZizuzTest::RecordingSink m_sink;
    std::unique_ptr<GameAppTest::BulletBoxes> m_boxes;
    BattleProc* m_battle = nullptr;
    ObjectWork* m_floor = nullptr;
    std::vector<std::pair<const BattleCharWork*, Vector4>> m_colours;
};

}  // namespace BattleTest
