// The field's part of a frame's recorded state: what decides the road from
// the title into the field, through talk, the box and the battle, the saves
// and loads of its save screens, and the story screens while they are up.
#include <cmath>

#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/active_menu.h"
#include "game/camp/active_notice_log.h"
#include "game/camp/field_menus.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/minimap_work.h"
#include "game/missions/msg_log.h"
#include "game/modes/infinity/infinity.h"
#include "game/minigames/mg08_select_menu.h"
#include "game/title/chara_viewer.h"
#include "game/title/field_screens.h"
#include "game/title/quest_mgr.h"
#include "game/title/quest_report.h"

namespace {

void writeProgress(FrameStateWriter& w, const FieldScreenBase* screen) {
    const FieldScreenBase::Progress progress = screen != nullptr ? screen->getProgress() : FieldScreenBase::Progress();
    w.addU32("screenState", static_cast<std::uint32_t>(progress.state));
    w.addU32("screenStep", static_cast<std::uint32_t>(progress.step));
    w.addU32("screenSubState", static_cast<std::uint32_t>(progress.subState));
    w.addU32("screenPending", static_cast<std::uint32_t>(progress.pendingAction));
}

// The HUD while it shows: the root's alpha (in thousandths) and the party
// windows' characters; the notice ring's read and write places while a
// notice waits or a line shows; the to-do entries while any is listed; the
// field timer's work while one runs. A frame with none of them records
// nothing of the HUD.
void writeHudState(FrameStateWriter& w, const FieldHudRoot* hud, const UIItem_ActiveNoticeLog& notices,
                   const UIItem_ActiveTodo& todo, const MgTimer& timer, const KX3App* app) {
    if (hud != nullptr && hud->getShownAlpha() > 0.0f) {
        w.addU32("hudAlpha", static_cast<std::uint32_t>(std::lround(hud->getShownAlpha() * 1000.0f)));
        for (std::uint32_t n = 0; n < FieldHudRoot::kPanelWindows; ++n) {
            if (const std::uint16_t id = hud->getWindowCharacter(n); id != 0xFFFF) {
                w.addU32("hudPanelSlot", n << 16 | id);
            }
        }
    }
    bool showing = notices.readIndex != notices.writeIndex;
    for (const UIItem_ActiveNoticeLog::Line& line : notices.lines) {
        showing = showing || line.life > 0.0f;
    }
    if (showing) {
        w.addU32("noticeIndices", static_cast<std::uint32_t>(notices.readIndex) << 16 | notices.writeIndex);
        for (const UIItem_ActiveNoticeLog::Line& line : notices.lines) {
            w.addU32("noticeLine", line.life > 0.0f ? static_cast<std::uint32_t>(line.age) << 16 |
                                                          static_cast<std::uint32_t>(line.notice.kind & 0xFFFF)
                                                    : 0xFFFFFFFFu);
        }
    }
    if (todo.count != 0) {
        for (std::uint32_t n = 0; n < todo.count; ++n) {
            w.addU32("todoId", todo.entryId[n]);
        }
    }
    if (timer.workIndex != -1 && app != nullptr) {
        w.addU32("timerWork", static_cast<std::uint32_t>(timer.workIndex));
        w.addU32("timerValue", static_cast<std::uint32_t>(app->getWork(static_cast<std::uint32_t>(timer.workIndex))));
    }
}

}  // namespace

void FieldMap::writeFrameState(FrameStateWriter& w) const {
    writeProgress(w, m_heap.startupSequence);
    writeProgress(w, m_heap.titleScreen);
    // The save menu, the save point's question and the camp menu's page.
    writeProgress(w, m_heap.saveMenu);
    writeProgress(w, m_heap.scpSaveMenu);
    const CampMenu* camp = m_heap.campMenu;
    const bool campOpen = camp != nullptr && camp->isOpen();
    w.addU32("campPage", campOpen ? static_cast<std::uint32_t>(camp->m_page) : 0xFFFFFFFFu);
    w.addU32("campPageState", campOpen ? static_cast<std::uint32_t>(camp->m_pageState) : 0u);
    w.addU32("campCursor", campOpen ? static_cast<std::uint32_t>(camp->m_mainCursor) : 0u);
    // The open camp menu's member row: cursors, the swap, the open flags,
    // the leader and the party as it now stands.
    if (campOpen) {
        w.addU32("campMemberCursor", static_cast<std::uint32_t>(camp->m_memberScroll) << 16 |
                                         (static_cast<std::uint32_t>(camp->m_memberCursor) & 0xFFFFu));
        w.addU32("campSwap", static_cast<std::uint32_t>(camp->m_swapState) << 16 |
                                 (static_cast<std::uint32_t>(camp->m_swapFirst) & 0xFFFFu));
        w.addU32("campOpenFlags", camp->m_openFlags);
        w.addU32("campLeader", static_cast<std::uint32_t>(static_cast<std::uint16_t>(camp->m_leader)));
        std::uint32_t hash = 2166136261u;
        if (app != nullptr) {
            const CharacterList& party = app->getPartyList();
            for (std::uint32_t n = 0; n < party.m_count; ++n) {
                hash = (hash ^ party.m_ids[n]) * 16777619u;
            }
        }
        w.addU32("campParty", hash);
        // The character stage: its state, the slot cursor, the character
        // shown and what the party wears.
        const CampCharStage& stage = camp->m_stage;
        w.addU32("campStageState", static_cast<std::uint32_t>(stage.m_stageState));
        w.addU32("campSlotCursor", static_cast<std::uint32_t>(stage.m_slotCursor));
        w.addU32("campShownChar", static_cast<std::uint32_t>(static_cast<std::uint16_t>(camp->m_shownChar)));
        std::uint32_t equipment = 2166136261u;
        if (const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr) {
            for (std::uint32_t id = 0; id < CampCharStage::kCharacters; ++id) {
                for (std::uint32_t slotNo = 0; slotNo < CampCharStage::kEquipSlots; ++slotNo) {
                    equipment = (equipment ^ items->getEquip(id, slotNo)) * 16777619u;
                }
            }
        }
        w.addU32("campEquipment", equipment);
    }
    // The pause, the notebook and the help menu while they are up: the
    // pause's state and cursor, the notebook's page, focus and cooking,
    // the help menu's page.
    if (const PauseMenu* pause = m_heap.pauseMenu; pause != nullptr && pause->isOpen()) {
        w.addU32("pauseState", pause->getRecordedState());
        w.addU32("pauseCursor", pause->getRecordedCursor());
    }
    if (const NoteMenu* notes = m_heap.noteMenu; notes != nullptr && notes->isOpen()) {
        w.addU32("notePage", static_cast<std::uint32_t>(static_cast<std::uint16_t>(notes->m_page)));
        w.addU32("noteFocus", static_cast<std::uint32_t>(notes->getPageFocus()));
        w.addU32("cookState", static_cast<std::uint32_t>(notes->getCookState()));
    }
    if (const HelpMenu* help = m_heap.helpMenu; help != nullptr && help->isOpen()) {
        w.addU32("helpPage", static_cast<std::uint32_t>(static_cast<std::uint16_t>(help->m_page)));
    }
    // The shop while it is up: its page, step, command cursor and counter,
    // and the equip offer's step.
    if (const ShopMenu* shop = m_heap.shopMenu; shop != nullptr && shop->isOpen()) {
        const ShopMenu::Progress progress = shop->getProgress();
        w.addU32("shopState", static_cast<std::uint32_t>(progress.state));
        w.addU32("shopStep", progress.step);
        w.addU32("shopCommand", progress.commandCursor);
        w.addU32("shopQuantity", progress.quantity);
        w.addU32("shopMoney", progress.money);
        w.addU32("shopGoodsHeld", progress.goodsHeld);
        w.addU32("shopTargetStep", static_cast<std::uint32_t>(progress.targetStep));
    }
    // The party menu while it is up: its state, cursor, held character and
    // rows, and the works it reads and answers in.
    if (const PartySelectMenu* party = m_heap.partySelectMenu; party != nullptr && party->isOpen()) {
        const PartySelectMenu::Progress progress = party->getProgress();
        w.addU32("partyState", static_cast<std::uint32_t>(progress.state));
        w.addU32("partyCursor", static_cast<std::uint32_t>(progress.cursor));
        w.addU32("partyHeld", static_cast<std::uint32_t>(progress.heldId));
        w.addU32("partyRows", progress.rowsHash);
        if (app != nullptr) {
            std::uint32_t works = 2166136261u;
            for (std::uint32_t n = 41; n <= 48; ++n) {
                works = (works ^ static_cast<std::uint32_t>(app->getWork(n))) * 16777619u;
            }
            w.addU32("partyWorks", works);
            w.addU32("partyAnswer", static_cast<std::uint32_t>(app->getWork(246)));
        }
    }
    w.addU32("talkTarget", m_talkTargetId);
    w.addU32("eventThread", isEventThreadRunning() ? 1u : 0u);
    w.addU32("messageWindow", m_msgWindow.isOpen() ? 1u : 0u);
    w.addU32("messagePage", static_cast<std::uint32_t>(m_msgWindow.pageStart));
    std::uint32_t popups = 0;
    for (const PopupMsgWindow& popup : m_popupWindows) {
        popups = popups << 1 | (popup.isOpen() ? 1u : 0u);
    }
    w.addU32("popupWindows", popups);
    w.addU32("battleResult", static_cast<std::uint32_t>(m_battleResult));
    // The mission screen, while the extra set holds one.
    const MissionScreenBase* missions =
        m_heap.extraMenuSet != nullptr ? m_heap.extraMenuSet->getMissionScreen() : nullptr;
    w.addU32("missionScreenState", missions != nullptr ? static_cast<std::uint32_t>(missions->getScreenState()) : 0xFFFFFFFFu);
    w.addU32("missionList", missions != nullptr ? static_cast<std::uint32_t>(missions->getCurrentList()) : 0xFFFFFFFFu);
    // The character viewer while the field holds one: its state, its
    // character's and menu's states, the menu row, and the orbit camera.
    if (m_charaViewer != nullptr) {
        const CharaViewer::Viewer::Impl::Progress viewer = m_charaViewer->getProgress();
        w.addU32("viewerState", static_cast<std::uint32_t>(viewer.state));
        w.addU32("viewerChara", static_cast<std::uint32_t>(viewer.charaState));
        w.addU32("viewerMenu", static_cast<std::uint32_t>(viewer.menuState) << 16 |
                                   (static_cast<std::uint32_t>(viewer.menuRow) & 0xFFFFu));
        w.addFloat("viewerYaw", viewer.yaw);
        w.addFloat("viewerPitch", viewer.pitch);
        w.addFloat("viewerDistance", viewer.distance);
    }
    // The giant-robot party menu and equipment screen, each while it is
    // up: its state, its cursor and (the party menu) its mark.
    if (const VardanPartyMenu* party = m_heap.vardanPartyMenu; party != nullptr && party->isOpen()) {
        const VardanPartyMenu::Progress progress = party->getProgress();
        w.addU32("vardanParty", static_cast<std::uint32_t>(progress.state) << 24 |
                                    (static_cast<std::uint32_t>(progress.mark) & 0xFFu) << 16 |
                                    (static_cast<std::uint32_t>(progress.cursor) & 0xFFFFu));
    }
    if (const ExtraScreenBase* equip = m_heap.extraMenuSet != nullptr ? m_heap.extraMenuSet->getExtraScreen(0) : nullptr;
        equip != nullptr) {
        w.addU32("vardanEquip", static_cast<std::uint32_t>(equip->getScreenState()) << 16 |
                                    (static_cast<std::uint32_t>(equip->getScreenCursor()) & 0xFFFFu));
    }
    // The endless dungeon's reward menu while the extra set holds it: its
    // state, then its result phase, list top and cursor row.
    if (const ExtraScreenBase* rewards =
            m_heap.extraMenuSet != nullptr ? m_heap.extraMenuSet->getExtraScreen(ExtraMenuSet::kRewardScreen) : nullptr;
        rewards != nullptr) {
        w.addU32("infRfMenu", static_cast<std::uint32_t>(rewards->getScreenState()) << 24 |
                                  (static_cast<std::uint32_t>(rewards->getScreenCursor()) & 0xFFFFFFu));
    }
    // The trial screen while the extra set holds it: its state and cursor;
    // and the menu screens' hook while it runs.
    if (const ExtraScreenBase* trials =
            m_heap.extraMenuSet != nullptr ? m_heap.extraMenuSet->getExtraScreen(ExtraMenuSet::kTrialScreen) : nullptr;
        trials != nullptr) {
        w.addU32("trialMenu", static_cast<std::uint32_t>(trials->getScreenState()) << 24 |
                                  (static_cast<std::uint32_t>(trials->getScreenCursor()) & 0xFFFFFFu));
    }
    if (m_menuScriptThread.isRunning()) {
        w.addU32("menuScript", 1);
    }
    // The route screen, the quest board and the quest report, each while it
    // is up: where the screen stands (the route screen's cursor lane and
    // step and its open question), and the quest rank, rank points and
    // route in play that they read and change.
    bool storyScreen = false;
    if (const RouteMenuBase* route = m_heap.route; route != nullptr && route->isActive()) {
        const FieldScreenBase::Progress progress = route->getProgress();
        w.addU32("routeState", static_cast<std::uint32_t>(progress.state));
        w.addU32("routeCursor", static_cast<std::uint32_t>(progress.subState) << 16 |
                                    (static_cast<std::uint32_t>(progress.step) & 0xFFFFu));
        w.addU32("routeQuestion", static_cast<std::uint32_t>(progress.pendingAction));
        storyScreen = true;
    }
    if (app != nullptr) {
        QuestMgr& quests = app->getQuestManager();
        if (const QuestBoard& board = quests.getBoard(); board.isActive()) {
            w.addU32("questBoardState", board.getState());
            w.addU32("questBoardCursor", board.getCursor());
            storyScreen = true;
        }
        if (const QuestReport& report = quests.getReport(); report.isActive()) {
            w.addU32("questReportState", report.getState());
            w.addU32("questReportPoints", static_cast<std::uint32_t>(report.getEarnedPoints()) << 16 |
                                              report.getCountingDisplay());
            storyScreen = true;
        }
        if (storyScreen) {
            for (const std::uint32_t work : {14u, 15u, 92u}) {
                w.addU32("storyWork", static_cast<std::uint32_t>(app->getWork(work)));
            }
        }
    }
    // The fast-travel screen while it is open: its state, region and group,
    // the cursors of both lists, the destination chosen and the overview
    // with its own state while it is open.
    if (const MapJump* travel = m_heap.mapJump; travel != nullptr && travel->state != 0) {
        w.addU32("mapJumpState", travel->state);
        w.addU32("mapJumpRegion", static_cast<std::uint32_t>(travel->region) << 16 | travel->group);
        w.addU32("mapJumpCursors", static_cast<std::uint32_t>(travel->cursorGroup) << 16 | travel->cursorDestination);
        w.addU32("mapJumpSecondList", travel->secondListOpen);
        w.addU32("mapJumpChosen", travel->chosenDestination);
        w.addU32("mapJumpOverview", travel->overviewOpen);
        travel->writeOverviewState(w);
    }
    // The message log while it is open: how many pages it holds, its head,
    // the tab and both cursors and the replayed voice's row.
    if (m_msgLog != nullptr && m_msgLog->isOpen()) {
        const MsgLog::WindowState& window = m_msgLog->getWindowState();
        w.addU32("logOpen", 1u);
        w.addU32("logCount", m_msgLog->getCount());
        w.addU32("logHead", m_msgLog->getHead());
        w.addU32("logTab", static_cast<std::uint32_t>(window.tab));
        w.addU32("logCursors", static_cast<std::uint32_t>(window.cursor) << 16 |
                                   (static_cast<std::uint32_t>(window.voiceCursor) & 0xFFFFu));
        w.addU32("logReplay", static_cast<std::uint32_t>(window.replayVoice));
    }
    // The full map while it is open: the view mode and its state, the view
    // values the player turns, the pan target and the areas shown.
    if (m_minimap != nullptr && m_minimap->viewMode == MinimapWork::kFullMapView) {
        w.addU32("minimapView", static_cast<std::uint32_t>(m_minimap->viewMode));
        w.addU32("fullMapState", m_minimap->fullMapState);
        w.addFloat("fullMapZoom", m_minimap->zoom);
        w.addFloat("fullMapPitch", m_minimap->pitch);
        w.addFloat("fullMapYaw", m_minimap->yaw);
        for (int axis = 0; axis < 3; ++axis) {
            w.addFloat("fullMapPan", m_minimap->panTarget[axis]);
        }
        std::uint32_t shown = 0;
        for (std::uint32_t n = 0; n < m_minimap->modelCount; ++n) {
            const MinimapWork::ModelEntry& model = m_minimap->models[n];
            for (std::uint32_t a = 0; a < m_minimap->areaCount && model.controller != nullptr; ++a) {
                shown += m_minimap->areas[a].node != nullptr &&
                                 model.controller->isNodeShown(m_minimap->areas[a].node, false)
                             ? 1u
                             : 0u;
            }
        }
        w.addU32("minimapShownAreas", shown);
    }
    // The animated scenes while any is loaded: which are, and for each its
    // clip's time, whether it drives the camera and has played out, and how
    // many nodes it tracks.
    std::uint32_t loadedScenes = 0;
    for (std::uint32_t n = 0; n < kMayaSceneCount; ++n) {
        loadedScenes |= m_mayaScenes[n].isLoaded() ? 1u << n : 0u;
    }
    if (loadedScenes != 0) {
        w.addU32("scenesLoaded", loadedScenes);
        for (const MayaScene& scene : m_mayaScenes) {
            if (!scene.isLoaded()) {
                continue;
            }
            const FAnimationController* clips = scene.getController()->getAnimationController();
            w.addFloat("sceneTime", clips != nullptr ? clips->getCurrentTime(0) : 0.0f);
            std::uint32_t tracked = 0;
            for (const MayaSceneAttachment* a = scene.getAttachments(); a != nullptr; a = a->next) {
                ++tracked;
            }
            w.addU32("sceneState", (scene.isCameraAttached() ? 1u << 24 : 0u) | (scene.isFinished() ? 1u << 16 : 0u) |
                                       tracked);
        }
    }
    writeHudState(w, m_actionMenu.getRoot(), m_noticeLog, m_activeTodo, m_timer, app);
    // The endless dungeon's run while the mode is on.
    if (const Infinity* mode = app != nullptr ? app->getInfinity() : nullptr; mode != nullptr) {
        mode->writeFrameState(w);
    }
    // The card game's deck menu while it is open: where its screens stand,
    // the deck shown and the decks, current deck and leaders it keeps.
    if (const Mg08SelectMenu* deck = m_heap.mg08SelectMenu; deck != nullptr && deck->isOpen()) {
        w.addU32("deckMode", deck->mode);
        w.addU32("deckArea", static_cast<std::uint32_t>(deck->area));
        w.addU32("deckEditState", static_cast<std::uint32_t>(deck->editState));
        w.addU32("deckSelectState", static_cast<std::uint32_t>(deck->selectState));
        w.addU32("deckSubMenu", static_cast<std::uint32_t>(deck->subMenuState));
        w.addU32("deckFilter", static_cast<std::uint32_t>(deck->filter));
        w.addU32("deckList", static_cast<std::uint32_t>(deck->listIndex) << 16 |
                                 (static_cast<std::uint32_t>(deck->listScroll) & 0xFFFFu));
        w.addU32("deckCursor", static_cast<std::uint32_t>(deck->deckRow * 10 + deck->deckColumn));
        w.addU32("deckIndex", deck->deckIndex);
        if (const KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr; areas != nullptr) {
            w.addBytes("deckBlock", areas->cardDecks, 85);
        }
    }
}
