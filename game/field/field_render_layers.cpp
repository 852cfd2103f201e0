// The field's 2D layers over the composed scene, in their stacking order:
// later layers cover earlier ones. The field draws its own windows, popups
// and screen particles; the layers of subsystems the field does not hold
// yet are named steps in their places.
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_tint.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/app/battle_proc_base.h"
#include "game/draw/draw_object.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/draw/popups/popup_overlay_state.h"
#include "game/field/field_constants.h"
#include "game/field/field_full_map.h"
#include "game/camp/field_menus.h"
#include "game/field/field_map.h"
#include "game/missions/map_jump.h"
#include "game/missions/minimap_work.h"
#include "game/title/chara_viewer.h"
#include "game/title/quest_mgr.h"
#include "game/missions/msg_log.h"
#include "game/field/field_screen_effects.h"
#include "game/field/field_ui_script_chain.h"

namespace {

// Binds the main target (the back buffer's depth) and begins drawing into
// it without clearing.
Zizuz::PResult beginMainTarget(Zizuz::PRendering::PRenderer& renderer, Zizuz::PRendering::PRenderTarget* main) {
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PResult result = main != nullptr
                                ? renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, main, 0), 0)
                                : renderer.setColourTarget(nullptr, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.beginScene(0);
    }
    return result;
}

void set2DStates(Zizuz::PRendering::PRenderer& renderer) {
    (void)renderer.setCullMode(1);
    (void)renderer.setDepthTest(false, 7);
    (void)renderer.setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
    (void)renderer.setAlphaTest(true, 7, 0.0f);
}

void restore3DStates(Zizuz::PRendering::PRenderer& renderer) {
    (void)renderer.setAlphaTest(false, 7, 0.0f);
    (void)renderer.setBlendMode(false, kBlendSourceAlpha, kBlendInverseSourceAlpha);
    (void)renderer.setDepthTest(true, FieldRenderState::kDepthLessEqual);
}

}  // namespace

void FieldMap::drawParticles2Once() {
    if (m_render.particles2Drawn != 0) {
        return;
    }
    m_render.particles2Drawn = 1;
    noteStep("particles2");
    m_screenParticles.draw(true);
}

void FieldMap::drawUiScriptChain(UIScript* first, bool pass3D) {
    if (const UiScriptChainRender render = getUiScriptChainRender(); render != nullptr && first != nullptr) {
        render(first, pass3D);
    }
}

void FieldMap::drawUiScriptLayer() {
    noteStep("___UIScript");
    noteStep("uiScriptChain0:0");
    drawUiScriptChain(m_uiScriptChain0, false);
    const bool battle = app->getBattleProc() != nullptr && app->getBattleProc()->isActive();
    if (battle) {
        noteStep("battleHud:0");
        app->getBattleProc()->drawUi(0);
        noteStep("battleUi:0");
        app->getBattleProc()->drawBattleMenus3D(0);
    }
    noteStep("menuScreens");
    // The fast-travel screen, under the other menus; it draws only while open.
    if (m_heap.mapJump != nullptr) {
        m_heap.mapJump->render();
    }
    // The DLC screen, the save point's question, the save menu and the
    // communication event draw themselves only while they have something to
    // show.
    if (m_heap.dlcCheckDialog != nullptr) {
        m_heap.dlcCheckDialog->render();
    }
    if (m_heap.scpSaveMenu != nullptr && m_heap.scpSaveMenu->isOpen()) {
        m_heap.scpSaveMenu->render();
    }
    if (m_heap.saveMenu != nullptr) {
        m_heap.saveMenu->render();
    }
    if (m_commuEvent != nullptr) {
        m_commuEvent->render();
    }
    if (m_heap.extraMenuSet != nullptr) {
        m_heap.extraMenuSet->render();
    }
    if (m_heap.noticePlate != nullptr) {
        m_heap.noticePlate->render();
    }
    if (m_heap.vardanPartyMenu != nullptr && m_heap.vardanPartyMenu->isOpen()) {
        m_heap.vardanPartyMenu->render();
    }
    if (m_heap.route != nullptr && m_heap.route->isActive()) {
        m_heap.route->render();
    }
    // The character viewer's widgets, over the field and under the fades.
    if (m_charaViewer != nullptr) {
        m_charaViewer->render();
    }
    // The quest manager's board and report, each with the message window on top.
    app->getQuestManager().getBoard().render();
    app->getQuestManager().getReport().render();
    // The cross-story marker stands where the interaction prompt shows.
    if (m_heap.crossStory != nullptr && !isPopupShown(m_actionPopup)) {
        m_heap.crossStory->render();
    }
    // The like panel and the like point indicator.
    if (const LikeLvMgr* likes = app->getLikeLvMgr()) {
        likes->renderWindow();
        likes->renderPointInfo();
    }
    drawPromptBar();
    noteStep("fade:1");
    app->drawFade(1);
    if (battle) {
        noteStep("battleUi:1");
        app->getBattleProc()->drawBattleMenus3D(1);
    }
    noteStep("drawEntries:1");
    renderDrawList(app->windowLists[1]);
    noteStep("fade:3");
    app->drawFade(3);
    (void)app->renderer.setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
    noteStep("calendar");
    m_calendar.render();
}

// Above the windows and the scripts' layer: the veil covers them too.
void FieldMap::drawScreenFade() {
    noteStep("screenFade");
    set2DStates(app->renderer);
    m_screenFade.draw();
}

void FieldMap::drawPopupWindowLayer() {
    noteStep("popupWindows");
    for (PopupMsgWindow& window : m_popupWindows) {
        if (window.isShown()) {
            window.render();
        }
    }
    noteStep("battleHudWindows");
}

int FieldMap::drawLayers2D(RenderTarget* main) {
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    const bool battle = app->getBattleProc() != nullptr && app->getBattleProc()->isActive();
    // 1-3: what renders before the main target is bound for the layers
    // after them. The bubbles, the lowest layer, draw into it in a scene
    // of their own: with no target bound they would reach nothing.
    bool bubbles = false;
    for (const PopupMsgWindow& window : m_popupWindows) {
        bubbles = bubbles || window.isShown();
    }
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Transparent");
    // A running mini-game's picture covers the screen (the casino tables):
    // its speakers' lines then go over it, drawn after the game.
    const bool popupsOverGame = app->minigameActive != 0;
    if (!popupsOverGame) {
        if (bubbles && beginMainTarget(renderer, main) == Zizuz::ZE_RESULT_NO_ERROR) {
            set2DStates(renderer);
            drawPopupWindowLayer();
            (void)renderer.endScene();
            restore3DStates(renderer);
            (void)renderer.setColourTarget(nullptr, 0);
        } else {
            drawPopupWindowLayer();
        }
    }
    // The full map covers the field's other UI while it is open.
    const bool fullMapShown = isFullMapCovering(m_render, m_minimap);
    if (!battle && !isMenuOpen(0x1)) {
        noteStep("___Minimap");
        if (m_minimap != nullptr) {
            (void)renderer.pushDebugMarker("___Minimap");
            m_minimap->renderTargets();
            (void)renderer.popDebugMarker();
        }
    }
    noteStep("preUiRenders");
    // Chain 0's widgets render their models into their own targets first.
    noteStep("uiScriptChain0:1");
    drawUiScriptChain(m_uiScriptChain0, true);
    if (battle) {
        noteStep("battleHud:1");
        app->getBattleProc()->drawUi(1);
    }
    m_calendar.render3D();
    app->getMinigameMgr().render3D();
    // The camp menu's stage models render into their targets.
    if (m_heap.campMenu != nullptr) {
        m_heap.campMenu->render3D();
    }
    if (m_heap.shopMenu != nullptr) {
        m_heap.shopMenu->render3D();
    }
    // The running game's own view renders into its own target in a scene of
    // its own, before the main target's scene begins; its main draw puts
    // the picture under the field's menus.
    noteStep("miniGameDraw");
    app->getMinigameMgr().drawUnderMenus();
    m_render.particles2Drawn = 0;
    m_screenParticles.fillInstances();
    // 4: the main target over the back buffer's depth.
    if (const Zizuz::PResult result = beginMainTarget(renderer, main); result != Zizuz::ZE_RESULT_NO_ERROR) {
        return static_cast<int>(result);
    }
    // 5-7: the overlay balloons, soft against the scene's depth.
    {
        const PopupOverlayState overlay;
        noteStep("popups:3");
        m_popups.renderDrawLayer(3);
        drawTalkTargetNameTag(getCameraMngr());
    }
    drawEffectGroup(2);
    set2DStates(renderer);
    // 8, 9.
    if (!battle) {
        noteStep("minimapHud");
        if (m_minimap != nullptr) {
            m_minimap->drawFullMapOverlay();
        }
    }
    if (!fullMapShown) {
        noteStep("drawEntries:2");
        renderDrawList(app->windowLists[2]);
        noteStep("popups:0");
        m_popups.renderDrawLayer(0);
        noteStep("battleHud:1");
        noteStep("windowFamily:2");
        noteStep("___UIScript");
        noteStep("uiScriptChain:0");
        drawUiScriptChain(m_uiScriptChain, false);
        noteStep("minimapOverlay");
        if (m_minimap != nullptr && !battle) {
            m_minimap->drawItem();
        }
    }
    // 10-13.
    noteStep("captureOverlay");
    noteStep("fade:4");
    app->drawFade(4);
    noteStep("screens");
    // The running game under the field's message window and menus, which
    // its tables and questions use.
    app->getMinigameMgr().draw();
    if (popupsOverGame) {
        set2DStates(renderer);
        drawPopupWindowLayer();
    }
    if (m_heap.titleScreen != nullptr) {
        m_heap.titleScreen->render();
    }
    if (m_heap.campMenu != nullptr) {
        m_heap.campMenu->render();
    }
    if (m_heap.shopMenu != nullptr) {
        m_heap.shopMenu->render();
    }
    if (m_heap.pauseMenu != nullptr) {
        m_heap.pauseMenu->render();
    }
    if (m_heap.noteMenu != nullptr) {
        m_heap.noteMenu->render();
    }
    if (m_heap.helpMenu != nullptr) {
        m_heap.helpMenu->render();
    }
    if (m_heap.partySelectMenu != nullptr) {
        m_heap.partySelectMenu->render(0);
    }
    drawParticles2Once();
    // 14, 15: the field's message window and menus are the first
    // window-family manager's layer 0.
    drawScreenTint(*app);
    // The dim darkens the field under the windows that follow.
    drawScreenDim(*app);
    noteStep("fade:0");
    app->drawFade(0);
    app->drawLetterbox();
    app->drawEventBand();
    // The characters' layers and pictures under the windows, by their
    // draw layers.
    m_renderSlots.draw(0);
    for (std::int32_t layer = 0; layer < 3; ++layer) {
        m_cloneSlots.draw(layer);
    }
    noteStep("windowFamily:0");
    if (m_msgWindow.isShown()) {
        m_msgWindow.render();
    }
    if (ActiveVoiceManager* chatter = app->getActiveVoiceManager(); chatter != nullptr) {
        chatter->render();
    }
    for (ListMenu& menu : m_listMenus) {
        if (menu.isShown()) {
            menu.render();
        }
    }
    for (ButtonMenu& menu : m_buttonMenus) {
        if (menu.isShown()) {
            menu.render();
        }
    }
    m_waitMarker.draw();
    // The deck menu over the card game's title that opened it.
    if (m_heap.mg08SelectMenu != nullptr && m_heap.mg08SelectMenu->isOpen()) {
        m_heap.mg08SelectMenu->draw();
    }
    if (m_heap.highSpeedMode != nullptr) {
        m_heap.highSpeedMode->render();
    }
    // 16-21.
    drawEffectGroup(7);
    drawUiScriptLayer();
    drawScreenFade();
    drawEffectGroup(3);
    // The HUD's full-screen effects over the screen's own.
    drawScreenEffects(m_screenEffects);
    if (m_itemExplainView != nullptr) {
        m_itemExplainView->draw();
    }
    drawCornerHints();
    // The chatter line stays readable over an event's menus.
    if (ActiveVoiceManager* chatter = app->getActiveVoiceManager(); chatter != nullptr) {
        chatter->drawOverlay();
    }
    noteStep("backlog");
    if (m_msgLog != nullptr) {
        m_msgLog->render();
    }
    noteStep("fade:2");
    app->drawFade(2);
    // The event-skip menu over everything while the event is paused for it.
    noteStep("eventSkipMenu");
    app->drawEventSkipMenu();
    // 22.
    const Zizuz::PResult ended = renderer.endScene();
    restore3DStates(renderer);
    (void)renderer.setColourTarget(nullptr, 0);
    return static_cast<int>(ended);
}
