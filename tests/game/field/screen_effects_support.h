// The effect manager of an entered field made ready to play the HUD's four
// screen effects (written by tools/eff under the test's data folder), and
// given back after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "tools/eff/field_system_effects.h"

namespace FieldTest {

inline void startScreenEffects(KX3App& app, FieldMap& field, const std::string& effectsFolder) {
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    ASSERT_EQ(app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    app.getEffectMgr().setEffectCamera(&field.getCamera(nullptr), false);
    ASSERT_TRUE(EffTool::writeFieldScreenEffects(effectsFolder));
    ASSERT_EQ(app.loadSystemEffects(), 0);
}

inline void endScreenEffects(KX3App& app) {
    app.getEffectMgr().stopAllEffects(true);
    app.getEffectMgr().update(0.0f);
    app.getEffectMgr().setEffectCamera(nullptr, false);
    app.getEffectMgr().destroy();
    terminateSpriteRenderer();
}

}  // namespace FieldTest
