// The field's part of a frame's recorded state: what decides the road from
// the title into the field, through talk, the box and the battle, and the
// saves and loads of its save screens.
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/field_menus.h"
#include "game/field/field_map.h"
#include "game/minigames/mg08_select_menu.h"

namespace {

void writeProgress(FrameStateWriter& w, const FieldScreenBase* screen) {
    const FieldScreenBase::Progress progress = screen != nullptr ? screen->getProgress() : FieldScreenBase::Progress();
    w.addU32("screenState", static_cast<std::uint32_t>(progress.state));
    w.addU32("screenStep", static_cast<std::uint32_t>(progress.step));
    w.addU32("screenSubState", static_cast<std::uint32_t>(progress.subState));
    w.addU32("screenPending", static_cast<std::uint32_t>(progress.pendingAction));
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
    // The fast-travel screen while it is open: its state, region and group,
    // the cursors of both lists, the destination chosen and the overview.
    if (const MapJump* travel = m_heap.mapJump; travel != nullptr && travel->state != 0) {
        w.addU32("mapJumpState", travel->state);
        w.addU32("mapJumpRegion", static_cast<std::uint32_t>(travel->region) << 16 | travel->group);
        w.addU32("mapJumpCursors", static_cast<std::uint32_t>(travel->cursorGroup) << 16 | travel->cursorDestination);
        w.addU32("mapJumpSecondList", travel->secondListOpen);
        w.addU32("mapJumpChosen", travel->chosenDestination);
        w.addU32("mapJumpOverview", travel->overviewOpen);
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
