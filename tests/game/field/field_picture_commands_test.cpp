// The picture-slot command's camera presets, effects and link-partner
// references on an entered field: presets from the field's face table
// (written by tools/tbl) by the kind's side, the character's own effect
// taking the picture, and the battle's link pair named by its references.
#include <filesystem>
#include <string>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/battle_proc_base.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/draw/popups/popup_fixture.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

using N = std::int64_t;

// A detail row whose values are base, base + 1, ...
TblTool::Row detail(N character, N kindA, N kindB, double base) {
    TblTool::NamedValues values{{"charaId", character}, {"kindA", kindA}, {"kindB", kindB}};
    for (int n = 0; n < 13; ++n) {
        values.push_back({"value" + std::to_string(n), base + n});
    }
    return TblTool::schemaRow("CutinCharDetailData", values);
}

class PictureCommands : public FieldMessageTest::FieldMessages {
protected:
    void writeFiles() override {
        FieldMessages::writeFiles();
        TblTool::Table faces;
        faces.rows = {TblTool::schemaRow("CutinCharData", {{"charaId", N{301}}}),
                      TblTool::schemaRow("CutinCharData", {{"charaId", N{-1}}}), detail(301, 3, 4, 10.0),
                      detail(-1, 5, 6, 100.0)};
        const TblTool::Bytes bytes = TblTool::writeTable(faces);
        writeText("data/text/dat/t_face.tbl", std::string(bytes.begin(), bytes.end()));
    }
    CharaCloneSlot& slot(std::int32_t id) { return *m_field->m_cloneSlots.findOrCreateSlot(id, false); }
};

// The preset's height, distance, pitch and yaw at once, the yaw of the
// side the kind names, the head pair and the bubble offset; the character
// without a row for the kind takes the -1 row; a kind of neither changes
// nothing.
TEST_F(PictureCommands, AFacePresetSetsTheViewByTheKindsSide) {
    const struct {
        const char* kind;
        float base;
        float yaw;
    } cases[] = {{"3", 10.0f, 13.0f}, {"4", 10.0f, 14.0f}, {"0x105", 100.0f, 103.0f}, {"6", 100.0f, 104.0f}};
    for (const auto& c : cases) {
        load(std::string("  chara_clone 11 0 301 ") + c.kind + "\n  set_int_var 63 [ 1 ]");
        EXPECT_EQ(m_script.getVar(63), 1);
        CharaCloneSlot& s = slot(301);
        EXPECT_FLOAT_EQ(s.view[CharaCloneSlot::kHeight].current, c.base) << c.kind;
        EXPECT_FLOAT_EQ(s.view[CharaCloneSlot::kLookDistance].current, c.base + 1.0f) << c.kind;
        EXPECT_FLOAT_EQ(s.view[CharaCloneSlot::kPitch].current, c.base + 2.0f) << c.kind;
        EXPECT_FLOAT_EQ(s.view[CharaCloneSlot::kYaw].current, c.yaw) << c.kind;
        EXPECT_FALSE(s.view[CharaCloneSlot::kYaw].isRunning()) << c.kind << ": at once";
        EXPECT_FLOAT_EQ(s.headYaw, c.base + 5.0f) << c.kind;
        EXPECT_FLOAT_EQ(s.headPitch, c.base + 6.0f) << c.kind;
        EXPECT_FLOAT_EQ(s.popupOffset[0], c.base + 9.0f) << c.kind;
        EXPECT_FLOAT_EQ(s.popupOffset[1], c.base + 10.0f) << c.kind;
    }
    load("  chara_clone 11 0 301 9");
    EXPECT_FLOAT_EQ(slot(301).view[CharaCloneSlot::kHeight].current, 100.0f) << "no row for kind 9";
}

// The head pair by variant (2 the second), mirrored on the other side.
TEST_F(PictureCommands, HeadAnglesTakeTheVariantsPairMirroredOnTheOtherSide) {
    const struct {
        const char* operands;
        float yaw;
        float pitch;
    } cases[] = {{"3 1 0", 15.0f, 16.0f}, {"3 2 250", 17.0f, 18.0f}, {"4 1 0", -15.0f, 16.0f},
                 {"0x204 0x302 0", -17.0f, 18.0f}};
    for (const auto& c : cases) {
        load(std::string("  chara_clone 16 0 301 ") + c.operands + "\n  set_int_var 63 [ 1 ]");
        EXPECT_EQ(m_script.getVar(63), 1);
        EXPECT_FLOAT_EQ(slot(301).headYaw, c.yaw) << c.operands;
        EXPECT_FLOAT_EQ(slot(301).headPitch, c.pitch) << c.operands;
    }
}

// While a battle with its link pair runs, the two link-partner references
// name the partners' slots; without the pair they stay plain numbers.
TEST_F(PictureCommands, LinkPartnerReferencesNameTheBattlesPair) {
    BattleProcBase* battle = m_app.getBattleProc();
    ASSERT_NE(battle, nullptr);
    CharaCloneSlots& slots = m_field->m_cloneSlots;
    battle->setLinkPartners(305, 306);
    load("  chara_clone 10 0 0xFFE4 1.0 2.0");
    EXPECT_EQ(slots.findOrCreateSlot(305, false), nullptr) << "no battle runs";
    battle->setupBattle(0, 0);
    load("  chara_clone 10 0 0xFFE4 3.0 4.0\n  chara_clone 10 0 0xFFE5 5.0 6.0");
    EXPECT_EQ(slot(305).popupOffset[0], 3.0f) << "the first partner";
    EXPECT_EQ(slot(306).popupOffset[0], 5.0f) << "the second partner";
    battle->setLinkPartners(BattleProcBase::kNoLinkPartner, BattleProcBase::kNoLinkPartner);
    load("  chara_clone 10 0 0xFFE4 7.0 8.0");
    EXPECT_EQ(slot(305).popupOffset[0], 3.0f) << "without the pair the reference names no partner";
    battle->finishBattle();
}

// A character's effect becomes the picture's (marked as a picture's) and
// a named node of it, or of an effect in the application's play slot, takes
// the picture's target as its first texture.
TEST_F(PictureCommands, ACharactersEffectTakesThePicture) {
    // The effect loader reads through the sprite renderer's buffers.
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    KX3EffectMgr& effects = m_app.getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    std::filesystem::create_directories("data/effects/popup");
    ASSERT_TRUE(EffTool::saveFile("data/effects/popup/mark1053.eff",
                                  EffTool::writeEffect(PopupTest::markEffect({1, 1, 1, 1}), {})));
    ASSERT_TRUE(effects.loadEffectFileWidtId(1053, "popup/mark1053.eff"));
    CharWork* owner = m_field->findChara(301);
    ASSERT_NE(owner, nullptr);
    const Zizuz::Math::Vector3 at(0.0f, 0.0f, 0.0f);
    EffectPlayWork* effect =
        effects.playEffectById(1053, nullptr, &at, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0.0f);
    ASSERT_NE(effect, nullptr);
    *owner->getEffectSlotPlace(4) = effect;
    Zizuz::PRendering::PTexture2D texture;
    Zizuz::PRendering::PRenderTarget target{&texture};
    load("  chara_clone 10 0 302 0.0 0.0");
    slot(302).target = &target;

    load("  chara_clone 22 0 301 4\n  chara_clone 22 0 301 5\n"
         "  chara_clone 15 0 302 301 4 \"disableMark\"\n  chara_clone 15 0 302 301 4 \"nothing\"\n"
         "  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(slot(301).effect, effect) << "an empty effect slot changes nothing";
    EXPECT_EQ(effect->playFlags & 0x880000u, 0x880000u);
    EffectNodeWork* node = effect->findNode("disableMark");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->overrideTextures[0], &texture);
    EXPECT_EQ(effect->findNode("anchor")->overrideTextures[0], nullptr) << "only the named node";

    // The owner 0xFFFF names the application's play slots (50-102); a
    // number outside them names nothing.
    *m_app.getScriptEffectSlotPlace(60) = effect;
    load("  chara_clone 15 0 302 0xFFFF 7 \"anchor\"\n  set_int_var 63 [ 2 ]");
    EXPECT_EQ(m_script.getVar(63), 2);
    EXPECT_EQ(effect->findNode("anchor")->overrideTextures[0], nullptr) << "no play slot 7 of the application";
    load("  chara_clone 15 0 302 0xFFFF 60 \"anchor\"");
    EXPECT_EQ(effect->findNode("anchor")->overrideTextures[0], &texture) << "the application's play slot 60";
    *m_app.getScriptEffectSlotPlace(60) = nullptr;

    slot(302).target = nullptr;
    *owner->getEffectSlotPlace(4) = nullptr;
    effects.stopAllEffects(true);
    effects.destroy();
    terminateSpriteRenderer();
}

}  // namespace
