// The game's own start-up on a freshly generated folder: every system
// package, image, shader and table it reads is there, and each required file
// removed or damaged in turn ends start-up with its code while shutdown
// releases what exists.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "framework/app/service_bases.h"
#include "game/battle/battle_effect_table.h"
#include "framework/core/packed_file.h"
#include "engine/core/thread.h"
#include "framework/sound/sound_base.h"
#include "game/tables/sound_tables.h"
#include "game/draw/generic_shader.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/battle/battle_actor_widgets.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/field/field_map.h"
#include "game/ui/ui_script.h"
#include "tools/demo/demo_battle.h"
#include "game/field/field_list_records.h"
#include "game/field/field_map_tables.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/missions/item_manager.h"
#include "game/objects/object_work.h"
#include "game/field/char_work.h"
#include "tools/demo/demo_characters.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "platform/os/process.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/app/system_data.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tests/tools/demo/demo_data_copy.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_damage.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_tables.h"

namespace {

using DemoTool::Bytes;

// The slot of each system image the demo draws.
struct ImageSlot {
    const char* name;
    std::uint32_t slot;
};
constexpr ImageSlot kDrawnSlots[] = {{"I_WHITE", 0},         {"I_FAILCHECK", 1},    {"I_BLACK", 25},
                                     {"I_DITHER_MATRIX", 33}, {"I_FLT_001", 21},     {"I_FLT_BLACK_A0", 22},
                                     {"I_FLT_BLACK_A1", 23},  {"I_SIMPLE_PARTICLE", 24}, {"I_WINDOW1", 3},
                                     {"I_WINDOW2", 4},
                                     {"I_R_SHADOW", 20},      {"I_ICONS", 18},       {"I_WINDOW3", 5},
                                     {"I_STEAMKEY", 39},      {"I_WINDOW5", 7},      {"I_WINDOW7", 9},
                                     {"I_WINDOW4", 6},        {"I_WINDOW6", 8},      {"I_TXLINE", 11},
                                     {"I_ICONS2", 19},        {"I_LINKMENU", 28},    {"I_SELECT", 26},
                                     {"I_WHEEL", 14},         {"I_TXRHOMBUS", 13},   {"I_WHEEL2", 15}};

class DemoStartUp : public D3D11Test::NullDeviceTest {
protected:
    static void SetUpTestSuite() { DemoTool::startDemoAssetWriting(); }
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        // Read-backs go through the device the game's resources were made on.
        Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterface();
        ASSERT_NE(renderInterface.m_device, nullptr);
        renderInterface.m_device->AddRef();
        *m_device.put() = renderInterface.m_device;
        renderInterface.m_context->AddRef();
        *m_context.put() = renderInterface.m_context;
        ASSERT_TRUE(Platform::getCurrentDirectory(m_previousDirectory, sizeof m_previousDirectory));
        m_root = m_user.folder().path().string() + "/game/";
        regenerate();
        overrideGameRootPath(m_root.c_str());
    }
    void TearDown() override {
        overrideGameRootPath(nullptr);
        ASSERT_TRUE(Platform::setCurrentDirectory(m_previousDirectory));
    }
    // Written by the command, whose engine start-up registers every class the
    // clusters name before this process's game does.
    void regenerate() { ASSERT_TRUE(m_demoData.writeData(m_root)); }
    // A requested map change taken by the field's updates.
    static void enterMap(GameAppTest::TestApp& app, FieldMap& field, const char* map, const char* entry) {
        ASSERT_TRUE(app.requestMapChange(map, entry, 0, false, false));
        for (int step = 0; step < 10 && app.isMapChangeRequested(); ++step) {
            EXPECT_EQ(field.update(1.0f / 60.0f), 0);
        }
        EXPECT_FALSE(app.isMapChangeRequested()) << map;
    }
    Bytes read(const std::string& relative) {
        Bytes bytes;
        EXPECT_TRUE(PkgTool::readFileBytes(m_root + relative, bytes)) << relative;
        return bytes;
    }

    GameAppTest::UserFolder m_user;
    DemoTest::DemoDataCopy m_demoData{KORVANE_DEMO_COMMAND};
    ZizuzTest::RecordingSink m_sink;
    std::string m_root;
    char m_previousDirectory[4096] = {};
};

TEST_F(DemoStartUp, TheGameStartsAndStopsOnTheGeneratedFolder) {
    GameAppTest::TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);

    EXPECT_EQ(app.getSystemAssetHandles().count(), 5u);
    for (std::uint32_t n = 0; n < std::size(DemoTool::kDemoSaveIcons); ++n) {
        EXPECT_EQ(app.getSaveIcon(n).size, read(std::string(DemoTool::kDemoSystemFolder) + DemoTool::kDemoSaveIcons[n]).size());
    }
    bool drawn[KX3App::kSystemImageCount] = {};
    for (const ImageSlot& image : kDrawnSlots) {
        SCOPED_TRACE(image.name);
        drawn[image.slot] = true;
        const DemoTool::Picture picture = DemoTool::systemImagePicture(image.name);
        ASSERT_NE(app.getSystemImage(image.slot).texture, nullptr);
        EXPECT_EQ(app.getSystemImage(image.slot).width, static_cast<float>(picture.width));
        EXPECT_EQ(app.getSystemImage(image.slot).height, static_cast<float>(picture.height));
        ID3D11Texture2D* texture = app.getSystemImage(image.slot).texture->getTexture(0);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(readBack(texture, 0) == picture.rgba) << "the pixels on the device are the generated ones";
    }
    Zizuz::PRendering::PTexture2D* fallback = app.getSystemImage(KX3App::kFallbackImage).texture;
    for (std::uint32_t slot = 0; slot < KX3App::kSystemImageCount; ++slot) {
        if (!drawn[slot]) {
            EXPECT_EQ(app.getSystemImage(slot).texture, nullptr) << slot;
            EXPECT_EQ(app.getSystemTexture(slot), fallback) << slot << " falls back";
        }
    }
    EXPECT_EQ(app.m_ditherTexture, app.getSystemImage(33).texture) << "the demo's own dither pattern";
    EXPECT_TRUE(getGenericShader().isInitialized());
    EXPECT_TRUE(app.getPostFx().isInitialized());
    // FXAA drew its material from the demo's FXAA_SHADER, with its techniques.
    ASSERT_NE(app.getFxaa().getMaterial(), nullptr);
    ASSERT_NE(app.getFxaa().getLuminanceTarget(), nullptr);
    EXPECT_NE(app.getFxaa().getMaterial()->m_effectVariant->findSceneRenderPass(
                  Zizuz::PRendering::findOrCreateSceneRenderPassType("RenderFXAA")),
              nullptr);
    ASSERT_NE(app.getSharedMeshInstance(), nullptr);
    const Zizuz::PGeometry::PMesh* box = app.getSharedMeshInstance()->getMesh();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->m_meshSegments.count(), 1u);
    Zizuz::PGeometry::PMeshSegment& faces = const_cast<Zizuz::PGeometry::PMesh*>(box)->m_meshSegments[0];
    ASSERT_EQ(faces.m_vertexData.count(), 1u);
    EXPECT_EQ(faces.m_vertexData[0].m_elementCount, DemoTool::kBoxVertexCount);
    EXPECT_EQ(faces.m_vertexData[0].m_stride, DemoTool::kBoxVertexStride);
    EXPECT_EQ(faces.m_vertexData[0].m_streams.count(), 3u);
    EXPECT_EQ(faces.m_indexData.m_elementCount, DemoTool::kBoxIndexCount);
    ASSERT_NE(faces.m_vertexData[0].getBuffer(0), nullptr);
    ASSERT_NE(faces.m_indexData.getBuffer(0), nullptr);
    EXPECT_TRUE(readBack(faces.m_vertexData[0].getBuffer(0), 0) == DemoTool::boxVertexBytes());
    EXPECT_TRUE(readBack(faces.m_indexData.getBuffer(0), 0) == DemoTool::boxIndexBytes());
    // The box's material draws with SPIR-V programs the device made.
    ASSERT_EQ(faces.m_materialIndex, 0u);
    ASSERT_EQ(box->m_defaultMaterials.m_materials.count(), 1u);
    const Zizuz::PRendering::PMaterial* boxMaterial = const_cast<Zizuz::PGeometry::PMesh*>(box)->m_defaultMaterials.m_materials[0];
    ASSERT_TRUE(boxMaterial != nullptr && boxMaterial->m_effectVariant != nullptr);
    // The map's material: "Opaque", "OpaqueAlphaTest" and the shadow pass.
    ASSERT_EQ(boxMaterial->m_effectVariant->m_sceneRenderPasses.count(), 3u);
    for (const Zizuz::PRendering::PSceneRenderPass& scenePass : boxMaterial->m_effectVariant->m_sceneRenderPasses) {
        ASSERT_NE(scenePass.m_shaders.count(), 0u);
        const Zizuz::PRendering::PShaderPass& boxPass = scenePass.m_shaders[0].m_passes[0];
        for (const Zizuz::PRendering::PShaderProgramD3D11* program :
             {static_cast<const Zizuz::PRendering::PShaderProgramD3D11*>(boxPass.m_vertexProgram),
              static_cast<const Zizuz::PRendering::PShaderProgramD3D11*>(boxPass.m_fragmentProgram)}) {
            ASSERT_NE(program, nullptr);
            ASSERT_GE(program->m_compiledCode.count(), 20u);
            std::uint32_t magic = 0;
            std::memcpy(&magic, program->m_compiledCode.begin(), sizeof magic);
            EXPECT_EQ(magic, 0x07230203u) << "SPIR-V";
            EXPECT_NE(program->m_shader, nullptr) << "the device took the program";
        }
    }
    EXPECT_EQ(findMountedPackage("bin/Win64/dev.pkg"), nullptr) << "the map and character folders exist";
    EXPECT_FALSE(m_sink.contains(1, "\"dev.pkg\" is mounted."));

    ASSERT_EQ(app.setupGameData(), 0);
    GameDataTables& tables = app.getTables();
    ASSERT_NE(tables.text, nullptr);
    EXPECT_STREQ(tables.text->find(862), DemoTool::demoText(862).c_str());
    ASSERT_NE(tables.place, nullptr);
    EXPECT_NE(tables.place->findByMap(DemoTool::kDemoFirstMap), nullptr);
    ASSERT_NE(app.getSoundManager(), nullptr);
    // The sound thread carries the queued preset out within a few passes.
    const ReverbPresetTableData* preset = tables.reverbPreset != nullptr ? tables.reverbPreset->find(0) : nullptr;
    ASSERT_NE(preset, nullptr);
    bool reverbApplied = false;
    for (int wait = 0; wait < 2000 && !reverbApplied; ++wait) {
        reverbApplied = std::memcmp(app.getSoundManager()->getReverbRecord(), preset->params, sizeof preset->params) == 0;
        Zizuz::sleep(1);
    }
    EXPECT_TRUE(reverbApplied) << "the usable reverb preset is applied";
    ASSERT_NE(app.getSystemScript(), nullptr);
    for (const char* function : DemoTool::kDemoSystemFunctions) {
        EXPECT_NE(app.getSystemScript()->findFunction(function), nullptr) << function;
    }
    EXPECT_FALSE(m_sink.contains(1, "Script::load"));
    // A missing table is an error line, which ends the program: start-up
    // finds every table file it opens.
    std::string errors;
    const std::vector<std::string> lines = m_sink.lines();
    const std::vector<std::uint32_t> levels = m_sink.levels();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (levels[n] == 3) {
            errors += lines[n];
        }
    }
    EXPECT_EQ(errors, "");

    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.getSystemAssetHandles().count(), 0u);
    EXPECT_EQ(app.getSystemImage(0).texture, nullptr);
    EXPECT_FALSE(getGenericShader().isInitialized());
}

// The digits the demo's map hooks append, in the order given.
std::int32_t hookDigits(std::initializer_list<const char*> hooks) {
    std::int32_t value = 0;
    for (const char* hook : hooks) {
        for (const DemoTool::DemoHookDigit& digit : DemoTool::kDemoHookDigits) {
            if (std::strcmp(digit.hook, hook) == 0) {
                value = value * 10 + digit.digit;
            }
        }
    }
    return value;
}

// The scene set-up enters the logo map; a requested change enters the
// walkable map at its entry, another request re-enters it; the hooks of each
// map ran in entry's order, and nothing on the way is an error or a warning.
TEST_F(DemoStartUp, TheFieldEntersTheLogoMapThenTheWalkableMapOnARequest) {
    GameAppTest::TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    app.requestScene(0);
    ASSERT_EQ(app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* field = static_cast<FieldMap*>(app.getFieldMap());
    ASSERT_NE(field, nullptr);
    const std::uint8_t logoWork = DemoTool::kDemoMaps[0].hookWork;
    const std::uint8_t fieldWork = DemoTool::kDemoMaps[1].hookWork;
    EXPECT_STREQ(app.getCurrentMapName(), "tlogo");
    EXPECT_EQ(app.getWork(logoWork), hookDigits({"PreInit", "Init", "Reinit", "InitFieldEnd"}));
    EXPECT_EQ(field->getEntryBoxes().count(), 2u);
    ASSERT_NE(field->getHeapMembers().startupSequence, nullptr);
    ASSERT_NE(field->getEventTable(), nullptr);
    EXPECT_EQ(field->getEventTable()->events.count(), 1u);
    // The scene set-up loaded every system effect the demo writes, each
    // showing the texture of its own package; the field's battle preloaded
    // the battle's own effects beside them.
    std::uint32_t battlePreloads = 0;
    for (const BattleEffectRow& row : kBattleEffectRows) {
        battlePreloads += row.preload != 0 ? 1u : 0u;
    }
    EXPECT_EQ(app.getEffectMgr().getIdCount(), kSystemEffectCount + battlePreloads);
    for (std::uint32_t n = 0; n < kSystemEffectCount; ++n) {
        const KX3EffectData* effect = app.getEffectMgr().findEffectById(static_cast<std::uint32_t>(getSystemEffect(n).id));
        ASSERT_NE(effect, nullptr) << getSystemEffect(n).name;
        // The route screen's wipe has a node for each way of opening.
        const bool wipe = std::string(getSystemEffect(n).name) == DemoTool::kDemoRouteWipeEffect;
        EXPECT_EQ(effect->nodes.count(), wipe ? 2u : 1u) << getSystemEffect(n).name;
        if (wipe) {
            EXPECT_EQ(effect->findNodeIndexByName("wipe"), 0);
            EXPECT_EQ(effect->findNodeIndexByName("nowipe"), 1);
        }
    }
    EXPECT_NE(app.getEffectMgr().findTexture(DemoTool::kDemoEffectTexture), nullptr);
    for (std::uint32_t n = 0; n < kSystemEffectCount; ++n) {
        EXPECT_FALSE(m_sink.contains(1, std::string("存在しないエフェクトファイルを読み込もうとしました: data/effects/") +
                                            getSystemEffect(n).name));
    }
    EXPECT_FALSE(m_sink.contains(1, std::string("KX3EffectMgr::loadTexture( ") + DemoTool::kDemoEffectTexture));

    const auto enter = [&](const char* map, const char* entry) { enterMap(app, *field, map, entry); };
    ASSERT_TRUE(app.addPartyMember(DemoTool::kDemoLeader));
    // The new game's first story stage: the stage table places the map's
    // character, her setting function runs from the next update on.
    app.setFlag(DemoTool::kDemoStageFlag);
    enter(DemoTool::kDemoFieldMap, "EN_start");
    ASSERT_NE(field->getPlayerChara(), nullptr) << "the entry makes the party's leader";
    // Where the entry put the player, before the field monster behind it
    // pushes it.
    const float entryZ = field->getPlayerChara()->getPosition().getZ();
    EXPECT_EQ(field->update(1.0f / 60.0f), 0);
    EXPECT_STREQ(app.getCurrentMapName(), DemoTool::kDemoFieldMap);
    // The party's leader and the map's character stand on the map, each its
    // own figure, which its ani script leaves untinted (the body's palette
    // holds its colours); the map character talks through its name row's
    // talk script.
    CharWork* player = field->getPlayerChara();
    ASSERT_NE(player, nullptr) << "the entry makes the party's leader";
    EXPECT_EQ(player->getId(), DemoTool::kDemoPlayer.id);
    CharWork* other = field->findChara(DemoTool::kDemoMapCharacter.id);
    ASSERT_NE(other, nullptr) << "the map script's Init creates its character";
    for (const auto& [character, demo] : {std::pair{player, &DemoTool::kDemoPlayer},
                                          std::pair{other, &DemoTool::kDemoMapCharacter}}) {
        EXPECT_NE(character->getModel(), nullptr) << demo->model;
        const Zizuz::Math::Vector4 colour = character->getColor().current;
        EXPECT_NEAR(colour.getX(), 1.0f, 1e-3f) << demo->model;
        EXPECT_NEAR(colour.getY(), 1.0f, 1e-3f) << demo->model;
        EXPECT_NEAR(colour.getZ(), 1.0f, 1e-3f) << demo->model;
    }
    EXPECT_NEAR(other->getPosition().getZ(), DemoTool::kDemoMapCharacterPosition[2], 1e-3f)
        << "\"Merel_setting\" put her in her place";
    EXPECT_TRUE(m_sink.contains(2, "--- Merel_setting\n"));
    EXPECT_NEAR(entryZ, -1.5f, 1e-3f) << "the player stands a unit beyond its entry's +Z face";
    EXPECT_STREQ(other->getTalkFunctionName(), (std::string("TK_") + DemoTool::kDemoTalkName).c_str());
    ASSERT_NE(other->getTalkScript(), nullptr);
    EXPECT_NE(other->getTalkScript()->findFunction(other->getTalkFunctionName()), nullptr);
    EXPECT_EQ(app.getWork(fieldWork), hookDigits({"PreInit", "Init", "Reinit", "InitFieldEnd"}));
    ASSERT_EQ(field->getEntryBoxes().count(), 7u) << "the trap is the fourth, the arrival from the mech arena last";
    EXPECT_EQ(field->getEntryBoxes()[2]->nextPlaceId, DemoTool::kDemoFirstPlaceId)
        << "the neighbour's arrival place id comes from the logo map's description";
    EXPECT_STREQ(field->getEntryBoxes()[5]->next, DemoTool::kDemoSecondFieldMap);
    EXPECT_EQ(field->getEntryBoxes()[5]->nextPlaceId, DemoTool::kDemoSecondFieldPlaceId)
        << "and the way to the second map's from its description";
    EXPECT_EQ(field->m_placeId, DemoTool::kDemoFieldPlaceId);
    EXPECT_NEAR(field->m_entryFacing, 1.5f * 3.14159265f, 1e-4f) << "flag 0x4 faces the camera direction plus pi";
    // The map script's "Init" made the box a treasure box holding the item,
    // opened by its flag; its look point names it with one character.
    ASSERT_EQ(field->getTreasureCount(), 1u);
    const TreasureBoxRecord* box = field->getTreasureRecord(0);
    EXPECT_STREQ(box->name, DemoTool::kDemoBoxLookPoint);
    EXPECT_EQ(box->itemId, DemoTool::kDemoBoxItem.id);
    ASSERT_NE(box->object, nullptr);
    EXPECT_STREQ(box->object->getName(), DemoTool::kDemoBoxObject);
    EXPECT_EQ(box->object->m_openedFlag, DemoTool::kDemoBoxFlag);
    // At its look point the system script's "LP_tbox" opens it: the item
    // goes to the party, the box's flag is set and its look point is off.
    std::uint16_t boxPoint = 0xFFFF;
    for (std::uint32_t n = 0; n < field->getLookPoints().count(); ++n) {
        if (std::strcmp(field->getLookPoints()[n]->name, DemoTool::kDemoBoxLookPoint) == 0) {
            boxPoint = static_cast<std::uint16_t>(n);
        }
    }
    ASSERT_NE(boxPoint, 0xFFFF);
    EXPECT_EQ(field->getLookPoints()[boxPoint]->type, 4u);
    field->m_lookPointTarget = boxPoint;
    ASSERT_NE(app.getItemManager(), nullptr);
    EXPECT_EQ(app.getItemManager()->getPartyItemCount(DemoTool::kDemoBoxItem.id), 0u);
    EXPECT_TRUE(runScriptFunction(app.getSystemScript(), "LP_tbox", 0xFFFF));
    EXPECT_EQ(app.getItemManager()->getPartyItemCount(DemoTool::kDemoBoxItem.id), 1u);
    EXPECT_TRUE(app.checkFlag(DemoTool::kDemoBoxFlag));
    EXPECT_EQ(field->getLastTreasureItem(), DemoTool::kDemoBoxItem.id);
    EXPECT_EQ(field->getLookPoints()[boxPoint]->flags & 1u, 0u) << "the opened box is no longer a look point";

    enter(DemoTool::kDemoFieldMap, "DefaultEntry");
    EXPECT_EQ(app.getWork(fieldWork), hookDigits({"PreInit", "Init", "Reinit", "InitFieldEnd", "InitEnt", "InitFieldEnd"}))
        << "re-entering the same map runs only its entry hooks";
    EXPECT_EQ(app.getWork(logoWork), hookDigits({"PreInit", "Init", "Reinit", "InitFieldEnd"}));

    std::string problems;
    const std::vector<std::string> lines = m_sink.lines();
    const std::vector<std::uint32_t> levels = m_sink.levels();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const bool field = lines[n].find("FieldMap") != std::string::npos || lines[n].find("Script::load") != std::string::npos ||
                           lines[n].find("LoadTableData") != std::string::npos;
        if (field && levels[n] <= 1) {
            problems += lines[n];
        }
    }
    EXPECT_EQ(problems, "") << "no error or warning on the way";
    EXPECT_EQ(app.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
    // This game runs no render thread: releasing its characters and objects
    // waits for none and takes no mutex that was never made.
    EXPECT_FALSE(m_sink.contains(7, "ERROR: WaitForSingleObject()"));
    EXPECT_FALSE(m_sink.contains(7, "ERROR: ReleaseMutex()"));
    EXPECT_FALSE(m_sink.contains(1, "Render thread running without initialize() being called."));
}

// Each required file removed or damaged in turn: start-up stops with the
// step's code and its log line, and shutdown releases what was loaded.
TEST_F(DemoStartUp, ARemovedOrDamagedRequiredFileStopsStartUpWithItsCode) {
    struct Case {
        DemoTool::DemoDamage damage;
        int code;
        std::uint32_t level;
        const char* line;
    };
    const Case cases[] = {
        {DemoTool::DemoDamage::kMissingAutoIcon, 9, 2, "Load SaveIcon(Auto) Failed."},
        {DemoTool::DemoDamage::kSystemPackageCut, 9, 3, "entry past the end of the archive: asset_D3D11.xml"},
        {DemoTool::DemoDamage::kMalformedIndex, 6, 1, "malformed asset index of I_SYSTEM"},
        {DemoTool::DemoDamage::kFlippedTextureField, 9, 3, "failed to load file: data/asset/D3D11/I_WHITE.tex.clu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        regenerate();
        std::string problem;
        ASSERT_TRUE(DemoTool::damageDemoData(m_root, c.damage, &problem)) << problem;
        m_sink.clear();
        GameAppTest::TestApp app;
        app.getLogConsole().forwardTo(&m_sink);
        EXPECT_EQ(static_cast<int>(app.initApplication(nullptr, 0)), c.code);
        EXPECT_TRUE(m_sink.contains(c.level, c.line));
        EXPECT_EQ(app.getSystemAssetHandles().count(), 0u);
        EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(getGenericShader().isInitialized());
    }
}

// The walkable map's files damaged one at a time: the field still enters the
// map with its player, logs the failure and goes on as its failure path says.
// A cut figure package makes no character; a cut talk script stops where
// its code ends; a box whose item has no row stays closed when its look
// point is used: no item, no flag, the look point on.
TEST_F(DemoStartUp, DamagedFilesOfTheWalkableMapLeaveTheFieldPlayable) {
    struct Case {
        DemoTool::DemoDamage damage;
        std::uint32_t level;
        const char* line;
    };
    const std::string figure = std::string("data/asset/D3D11/") + DemoTool::kDemoMapCharacter.model + ".pkg";
    const std::string missingRow = "add_item( " + std::to_string(DemoTool::kDemoBoxItem.id) + " ): itemdata is not found";
    const Case cases[] = {
        {DemoTool::DemoDamage::kCharacterPackageCut, 3, "entry past the end of the archive"},
        {DemoTool::DemoDamage::kTalkScriptCut, 1, "reads past the end of the script"},
        {DemoTool::DemoDamage::kMissingBoxItemRow, 1, missingRow.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        regenerate();
        std::string problem;
        ASSERT_TRUE(DemoTool::damageDemoData(m_root, c.damage, &problem)) << problem;
        m_sink.clear();
        auto app = std::make_unique<GameAppTest::TestApp>();
        app->getLogConsole().forwardTo(&m_sink);
        ASSERT_EQ(app->initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
        app->requestScene(0);
        ASSERT_EQ(app->initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        auto* field = static_cast<FieldMap*>(app->getFieldMap());
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(app->addPartyMember(DemoTool::kDemoLeader));
        app->setFlag(DemoTool::kDemoStageFlag);
        enterMap(*app, *field, DemoTool::kDemoFieldMap, "EN_start");
        EXPECT_STREQ(app->getCurrentMapName(), DemoTool::kDemoFieldMap);
        ASSERT_NE(field->getPlayerChara(), nullptr) << "the player stands on the map";
        CharWork* other = field->findChara(DemoTool::kDemoMapCharacter.id);
        switch (c.damage) {
            case DemoTool::DemoDamage::kCharacterPackageCut:
                EXPECT_TRUE(other == nullptr || other->getModel() == nullptr) << "no figure from a cut package";
                break;
            case DemoTool::DemoDamage::kTalkScriptCut: {
                // The image's tables lie before its code, so the cut one
                // loads; talking runs into its end, which ends the talk.
                ASSERT_NE(other, nullptr);
                ASSERT_NE(other->getTalkScript(), nullptr);
                // Started as the action at her starts it, on the event
                // thread, and run by the field's updates: the talk ends by
                // itself, leaving no window open for a key that would never
                // close it.
                ScriptScnThread& thread = field->getFieldThread(0);
                ASSERT_TRUE(startScriptFunction(other->getTalkScript(), &thread, other->getTalkFunctionName(), false,
                                                false, true, true));
                thread.m_chrId = other->getId();
                EXPECT_TRUE(field->isEventThreadRunning());
                int updates = 0;
                for (; updates < 90 && field->isEventThreadRunning(); ++updates) {
                    EXPECT_EQ(field->update(1.0f / 30.0f), 0);
                }
                EXPECT_FALSE(field->isEventThreadRunning()) << "the talk ended (" << updates << " updates)";
                EXPECT_FALSE(field->m_msgWindow.isOpen()) << "no window waits for the cut page";
                break;
            }
            default: {
                ASSERT_EQ(field->getTreasureCount(), 1u);
                std::uint16_t boxPoint = 0xFFFF;
                for (std::uint32_t n = 0; n < field->getLookPoints().count(); ++n) {
                    if (std::strcmp(field->getLookPoints()[n]->name, DemoTool::kDemoBoxLookPoint) == 0) {
                        boxPoint = static_cast<std::uint16_t>(n);
                    }
                }
                ASSERT_NE(boxPoint, 0xFFFF);
                field->m_lookPointTarget = boxPoint;
                EXPECT_TRUE(runScriptFunction(app->getSystemScript(), "LP_tbox", 0xFFFF));
                EXPECT_EQ(app->getItemManager()->getPartyItemCount(DemoTool::kDemoBoxItem.id), 0u);
                EXPECT_FALSE(app->checkFlag(DemoTool::kDemoBoxFlag)) << "the box stays closed in the game data";
                EXPECT_EQ(field->getLookPoints()[boxPoint]->flags & 1u, 1u) << "its look point stays on";
                break;
            }
        }
        EXPECT_TRUE(m_sink.contains(c.level, c.line));
        EXPECT_EQ(app->exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(app->exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

}  // namespace

namespace {

// The battle HUD's registered widgets: their items and tags.
struct HudItem {
    std::int32_t item;
    const char* tag;  // null: no tag
};
constexpr HudItem kHudItems[] = {
    {10, "BattleAtManager"},  {9, nullptr},          {24, "BattleVardanPartnerChar"}, {21, "BattleVardanPartnerChar"},
    {20, nullptr},            {1, "BattleMiniStatusMeter"}, {13, "BattleStatusManager"}, {25, nullptr},
    {12, nullptr},            {19, "UIBtlActionTitle"}, {16, "UIBtlCutIn"},   {26, "BattleSBreak"},
    {6, "BattlePopup"},       {22, "BattleHelp"},       {17, "BattleLinkPoint"}, {15, "BattleBreakStance"},
    {27, "BattleResultManager"}, {4, "VardanTargetLineMgr"}, {7, "BattleChangeModeNamePlate"}, {14, nullptr},
};
constexpr std::int32_t kHudImages[] = {1, 4, 6, 15, 13, 9, 20, 22, 23, 7, 10, 25, 12, 3, 26, 27, 28, 29, 30, 31, 32, 33};

TEST_F(DemoStartUp, EveryDemoMapBuildsTheBattleHudHidden) {
    GameAppTest::TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    app.requestScene(0);
    ASSERT_EQ(app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* field = static_cast<FieldMap*>(app.getFieldMap());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(app.addPartyMember(DemoTool::kDemoLeader));
    for (const DemoTool::DemoMap& map : DemoTool::kDemoMaps) {
        if (std::strcmp(map.name, app.getCurrentMapName()) != 0) {
            enterMap(app, *field, map.name,
                     std::strcmp(map.name, DemoTool::kDemoFieldMap) == 0 ? "EN_start" : "DefaultEntry");
        }
        const BattleProc* battle = asBattleProc(field->getBattleProc());
        ASSERT_NE(battle, nullptr) << map.name;
        ASSERT_NE(battle->ui, nullptr) << map.name;
        EXPECT_STREQ(battle->ui->getName(), "Battle");
        EXPECT_EQ(battle->ui->getCount(), 32);
        for (std::int32_t slot : kHudImages) {
            EXPECT_NE(battle->ui->getImage(slot), nullptr) << map.name << " image " << slot;
        }
        std::int32_t registered = 0;
        for (std::int32_t n = 0; n < 32; ++n) {
            registered += battle->ui->getItem(n) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(registered, static_cast<std::int32_t>(std::size(kHudItems))) << map.name;
        for (const HudItem& item : kHudItems) {
            const UIItem* widget = battle->ui->getItem(item.item);
            ASSERT_NE(widget, nullptr) << map.name << " item " << item.item;
            if (item.tag != nullptr) {
                EXPECT_STREQ(widget->getTag(), item.tag) << item.item;
            }
        }
        // A lookup by the partner displays' tag never finds the assist display.
        EXPECT_EQ(battle->ui->getItem(20), static_cast<const UIItem*>(battle->assistChar));
        const char* assistTag = battle->assistChar->getTag();
        EXPECT_TRUE(assistTag == nullptr || std::strcmp(assistTag, "BattleVardanPartnerChar") != 0);
        for (std::int32_t n = 0; n < 32; ++n) {
            const UIItem* widget = battle->ui->getItem(n);
            if (widget != nullptr && widget->getTag() != nullptr &&
                std::strcmp(widget->getTag(), "BattleVardanPartnerChar") == 0) {
                EXPECT_TRUE(widget == static_cast<const UIItem*>(battle->vardanPartnerA) ||
                            widget == static_cast<const UIItem*>(battle->vardanPartnerB));
            }
        }
        // The ones their users drive are not in the script; nothing of it is
        // in the field's drawing chain outside a battle.
        for (const UIItem* own : {static_cast<const UIItem*>(battle->conditionRender),
                                  static_cast<const UIItem*>(battle->marker), static_cast<const UIItem*>(battle->autoModeSprite),
                                  static_cast<const UIItem*>(battle->objective)}) {
            ASSERT_NE(own, nullptr);
            for (std::int32_t n = 0; n < 32; ++n) {
                EXPECT_NE(battle->ui->getItem(n), own);
            }
        }
        for (const UIScript* chained = field->m_uiScriptChain; chained != nullptr; chained = chained->m_next) {
            EXPECT_NE(chained, battle->ui) << map.name;
        }
        EXPECT_TRUE(battle->fadeSprite->isHiddenInTree());
        EXPECT_TRUE(battle->autoModeSprite->isHiddenInTree());
        EXPECT_NE(battle->targetLineMgr, nullptr);
        EXPECT_NE(battle->braveOrder, nullptr);
        EXPECT_NE(battle->magicAniScript, nullptr);
    }
    EXPECT_FALSE(m_sink.contains(1, "UIScript::loadImage("));
    EXPECT_EQ(app.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
}

// The demo's giant-robot battle: the new game's crew rows, the walkable
// map's battle set of id 1000 and the units' and crew's rows make a battle
// whose units, pilots and partner the set-up makes from the demo's data.
TEST_F(DemoStartUp, TheGiantRobotBattleSetsUpTheDemosUnitsAndCrew) {
    GameAppTest::TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    app.requestScene(0);
    ASSERT_EQ(app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* field = static_cast<FieldMap*>(app.getFieldMap());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(app.addPartyMember(DemoTool::kDemoLeader));
    // What the new game's "startGame" joins.
    for (const DemoTool::DemoCrewRow& crew : DemoTool::kDemoCrew) {
        app.join_vardan_party(crew.pilot, crew.partner);
        EXPECT_EQ(app.getVardanUnitOf(crew.pilot), crew.unit) << "the character table names the unit";
    }
    EXPECT_FALSE(m_sink.contains(1, "invalid pilot"));
    // The new game's first stage: the crew's figures stand on the map, where
    // the battle takes them.
    app.setFlag(DemoTool::kDemoStageFlag);
    enterMap(app, *field, DemoTool::kDemoFieldMap, "EN_start");
    (void)field->update(1.0f / 60.0f);
    EXPECT_EQ(field->setBattle(0, DemoTool::kDemoRobotBattleSet, 0), DemoTool::kDemoRobotBattleId);
    BattleProc* battle = asBattleProc(field->getBattleProc());
    ASSERT_NE(battle, nullptr);
    battle->setupBattle(0, 0);
    ASSERT_TRUE(battle->isVardanBattle());
    ASSERT_EQ(battle->activeParty.count(), std::size(DemoTool::kDemoRobotUnits));
    for (std::size_t n = 0; n < std::size(DemoTool::kDemoRobotUnits); ++n) {
        const BattleCharWork* unit = battle->activeParty[static_cast<std::uint32_t>(n)];
        EXPECT_EQ(unit->getModelId(), DemoTool::kDemoRobotUnits[n].id);
        EXPECT_NE(unit->chara, nullptr) << "the unit stands on its figure";
        const BattleCharWork* pilot = battle->findBattleChar(DemoTool::kDemoCrew[n].pilot);
        ASSERT_NE(pilot, nullptr) << n;
        EXPECT_EQ(pilot->ownerId, static_cast<std::int16_t>(DemoTool::kDemoCrew[n].unit));
    }
    const BattleCharWork* partner = battle->findBattleChar(DemoTool::kDemoCrew[0].partner);
    ASSERT_NE(partner, nullptr);
    EXPECT_TRUE(battle->partyChars.contains(partner));
    ASSERT_EQ(partner->sCraftIds.count(), 1u);
    EXPECT_EQ(partner->sCraftIds[0], DemoTool::kDemoPartnerCrafts[0]);
    EXPECT_TRUE(battle->vardanPartnerB->isShowingChar(DemoTool::kDemoCrew[0].partner));
    EXPECT_FALSE(m_sink.contains(6, "t_status"));
    battle->finishBattle();
    EXPECT_TRUE(battle->chars.empty());
    EXPECT_EQ(app.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
