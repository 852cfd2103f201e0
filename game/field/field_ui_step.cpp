// The field's UI step, once per application sub-step after the field's own:
// the UI scripts (the mini-games bring their own UI step with them), the
// effect manager on the field's scaled time, the application's screen
// drawables, the quest screens and the character popups.
#include "game/app/kx3_app.h"
#include "game/field/field_clone_slots.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/field/field_model_widgets.h"
#include "game/field/field_render_scopes.h"
#include "game/field/field_ui_script_chain.h"

namespace {

UiScriptChainStep g_uiScriptChainStep = nullptr;
UiScriptChainRender g_uiScriptChainRender = nullptr;
UiScriptChainLink g_uiScriptChainLink = nullptr;
UiScriptMaker g_uiScriptMaker = nullptr;
UiScriptReleaser g_uiScriptReleaser = nullptr;

}  // namespace

void setUiScriptChainStep(UiScriptChainStep step) { g_uiScriptChainStep = step; }

UiScriptChainStep getUiScriptChainStep() { return g_uiScriptChainStep; }

void setUiScriptChainRender(UiScriptChainRender render) { g_uiScriptChainRender = render; }

UiScriptChainRender getUiScriptChainRender() { return g_uiScriptChainRender; }

void setUiScriptChainLink(UiScriptChainLink link) { g_uiScriptChainLink = link; }

UiScriptChainLink getUiScriptChainLink() { return g_uiScriptChainLink; }

void setUiScriptMaker(UiScriptMaker make, UiScriptReleaser release) {
    g_uiScriptMaker = make;
    g_uiScriptReleaser = release;
}

UiScriptMaker getUiScriptMaker() { return g_uiScriptMaker; }

UiScriptReleaser getUiScriptReleaser() { return g_uiScriptReleaser; }

bool FieldMap::isModelWidgetBusy() const { return m_modelWidgets != nullptr && m_modelWidgets->isBusy(); }

void FieldMap::updateUiScripts(float dt) {
    ++m_uiScriptUpdates;
    if (app == nullptr) {
        return;
    }
    FieldRenderScopes scopes(*this);
    scopes.open("__UpdateUIScript", nullptr);
    if (g_uiScriptChainStep != nullptr) {
        g_uiScriptChainStep(m_uiScriptChain0, dt);
        g_uiScriptChainStep(m_uiScriptChain, dt);
    }
    if (m_modelWidgets != nullptr) {
        m_modelWidgets->update(dt);
    }
    m_actionMenu.update(dt);
    updateScreenEffects(m_screenEffects, dt);
    if (m_itemExplainView != nullptr) {
        m_itemExplainView->updateWindow(dt);
    }
    // The running game's result screen, after the field's own widgets.
    app->getMinigameMgr().updateResult(dt);
    scopes.close();

    scopes.open("__UpdateParticle", nullptr);
    app->getEffectMgr().update(dt * app->getGameSpeed() * app->getSlowMotionFactor());
    scopes.close();

    for (DrawList& list : app->windowLists) {
        updateDrawList(list, dt);
    }
    QuestMgr& quests = app->getQuestManager();
    if (quests.getBoard().isActive()) {
        quests.getBoard().update(dt);
    }
    if (quests.getReport().isActive()) {
        quests.getReport().update(dt);
    }
    m_popups.updateDrawLayers(dt);
    updateMonitors();
    m_cloneSlots.update(dt);
    m_renderSlots.update(dt);
    (void)m_waitMarker.update(dt);
}

// The monitors place their characters' talk windows at their screens.
void FieldMap::updateMonitors() {
    MonitorFieldView view;
    view.field = this;
    view.popupWindow = [](void* field, std::uint16_t id) { return static_cast<FieldMap*>(field)->getPopupWindow(id); };
    view.viewProjection = reinterpret_cast<const float*>(&getCamera().m_viewProjectionMatrix);
    m_monitors.update(view);
}
