// Balloons over a created effect manager: an application with the sound
// layer in lock step (its queued plays are the record the tests read), the
// sound-effect table written by tools/tbl and balloon effects written by
// tools/eff and registered under the kinds' effect ids.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"
#include "framework/sound/sound.h"
#include "game/camera_effects/camera_functions.h"
#include "game/app/kx3_app.h"
#include "game/draw/popups/popup_pool.h"
#include "game/draw/sprite_renderer.h"
#include "game/tables/sound_tables.h"
#include "tests/support/sound_command_reader.h"
#include "tests/test_folder.h"
#include "tools/eff/eff_presets.h"
#include "tools/eff/eff_writer.h"
#include "tools/tbl/tbl_writer.h"

namespace PopupTest {

// A plain sprite living `life` seconds (an effect that ends by itself).
inline EffTool::EffectModel shortEffect(float life) {
    EffTool::EffectModel effect;
    (void)EffTool::presetEffect("sprite", effect);
    effect.nodes[0].life = life;
    return effect;
}

// A lasting mark of a colour, unfogged: an undrawn root that spawns the mark
// and a red "disableMark" node, smaller, over it; life 0 keeps the nodes
// until the effect is stopped.
inline EffTool::EffectModel markEffect(const std::array<float, 4>& colour) {
    const float life = 0.0f;
    EffTool::EffectModel effect;
    (void)EffTool::presetEffect("sprite", effect);
    EffTool::NodeModel flash = effect.nodes[0];
    flash.life = life;
    // The drawn nodes follow the root, which follows the effect; their
    // colours stay out of the field's fog, so that a picture tells them apart.
    flash.instanceFlags = 0x1000;
    flash.nodeFlags |= 0x2000;
    flash.keys[4] = {EffTool::trackKey(0.0f, colour)};
    EffTool::NodeModel root = flash;
    root.name = "anchor";
    root.modeFlags |= 0x1;
    root.instanceFlags = 0;
    root.keys[14] = {EffTool::spawnRecord(0, 1, 1, 1, 0, 0, 0.0f, 0.0f),
                     EffTool::spawnRecord(0, 2, 1, 1, 0, 0, 0.0f, 0.0f)};
    EffTool::NodeModel mark = flash;
    mark.name = "disableMark";
    mark.keys[4] = {EffTool::trackKey(0.0f, {1, 0, 0, 1})};
    mark.keys[2] = {EffTool::trackKey(0.0f, {0.4f, 0.4f, 0.4f, 0})};
    effect.nodes = {root, flash, mark};
    return effect;
}

class PopupApp {
public:
    // Effect ids and the files registered under them.
    struct Registered {
        std::uint32_t id;
        // 0: a lasting mark; otherwise a plain sprite ending after that long.
        float life;
        std::array<float, 4> colour;
    };

    // ownSprites: the sprite renderer's buffers are the test's own (a
    // device fixture that keeps them passes false).
    void setUp(const char* folder, const std::vector<Registered>& effects, bool ownSprites = true) {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>(folder);
        m_ownSprites = ownSprites;
        if (ownSprites) {
            ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        }
        std::vector<TblTool::Row> rows;
        for (std::int64_t id : {12050, 12052, 12062}) {
            rows.push_back(TblTool::schemaRow("se", {{"id", id},
                                                     {"label", std::string("popup")},
                                                     {"fileName", "se" + std::to_string(id)},
                                                     {"flags", std::int64_t{0}},
                                                     {"volumeScale", 1.0},
                                                     {"defaultValue", 0.0},
                                                     {"value", std::int64_t{0}},
                                                     {"timeValue", std::int64_t{0}},
                                                     {"distance", 15.0}}));
        }
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = m_scratch->path() / "data/text/dat/t_se.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
        m_app = std::make_unique<KX3App>();
        m_app->getTables().se = new SeTable(0);
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app->m_soundManager = &m_sound;
        ASSERT_EQ(m_app->getEffectMgr().create(m_defaultTexture), Zizuz::ZE_RESULT_NO_ERROR);
        // The manager steps its effects only while it has a camera.
        createPerspectiveCamera(m_camera, &m_transform, &m_basis, Zizuz::Math::Vector3(0, 0, 0),
                                Zizuz::Math::Vector3(0, 0, 4), 0.8f, 480.0f / 270.0f, 0.5f, 50.0f);
        m_camera.m_localToWorldMatrix = &m_transform;
        m_app->getEffectMgr().setEffectCamera(&m_camera, false);
        std::filesystem::create_directories("data/effects/popup");
        for (const Registered& r : effects) {
            const std::string name = "popup/mark" + std::to_string(r.id) + ".eff";
            ASSERT_TRUE(EffTool::saveFile("data/effects/" + name,
                                          EffTool::writeEffect(r.life != 0.0f ? shortEffect(r.life) : markEffect(r.colour), {})));
            ASSERT_TRUE(m_app->getEffectMgr().loadEffectFileWidtId(r.id, name.c_str())) << r.id;
        }
    }
    void tearDown() {
        if (m_app != nullptr) {
            m_app->getEffectMgr().stopAllEffects(true);
            m_app->getEffectMgr().setEffectCamera(nullptr, false);
            m_app->getEffectMgr().destroy();
            m_app->m_soundManager = nullptr;
            m_app->getTables().destroy();
            m_app.reset();
        }
        m_sound.terminate();
        if (m_ownSprites) {
            terminateSpriteRenderer();
        }
        m_scratch.reset();
    }
    // The sound effects queued since the last call, by id.
    std::vector<int> takeSounds() { return takePlayedSoundEffects(m_sound, 1.0f / 60.0f); }
    KX3EffectMgr& effects() { return m_app->getEffectMgr(); }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    std::unique_ptr<KX3App> m_app;
    FSound m_sound;
    Zizuz::PRendering::PTexture2D* m_defaultTexture = nullptr;
    bool m_ownSprites = true;
    // The effects' camera: 4 in front of the origin, 480 x 270.
    Zizuz::PCameraPerspective m_camera;
    Zizuz::PWorldMatrix m_transform;
    Zizuz::Math::Matrix4 m_basis;
};

}  // namespace PopupTest
