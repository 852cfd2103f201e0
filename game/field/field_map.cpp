#include "game/field/field_map.h"

#include "game/app/kx3_app.h"

FieldMap::FieldMap(std::int32_t mode, KX3App* app) : m_app(app), m_mode(mode) {}

int FieldMap::initialize() {
    if (m_app == nullptr) {
        return 0;
    }
    int result = m_app->setupGameData();
    if (result != 0) {
        return result;
    }
    return m_app->loadSystemEffects();
}

int FieldMap::render() {
    if (m_app == nullptr) {
        return 0;
    }
    Zizuz::PRendering::PRenderer& renderer = m_app->renderer;
    (void)renderer.setClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    Zizuz::PResult result = renderer.beginScene(3);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return static_cast<int>(result);
    }
    return static_cast<int>(renderer.endScene());
}

void FieldMap::update(float) { ++m_updates; }

void FieldMap::updateUiScripts(float) { ++m_uiScriptUpdates; }
