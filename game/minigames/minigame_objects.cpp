// The manager's twelve game objects by id and what the field, the scripts
// and the chatter window ask of the running game.
#include "game/minigames/minigame_manager.h"

#include "game/minigames/minigame_host.h"

// Ids outside the twelve give null, and so do the 0 and -1 of an idle manager; hasCurrentGame()
// relies on that. The cases have to match those of setGameObject() and the ids minigameIndex()
// accepts.
void* MinigameMgr::getGameObject(std::int32_t id) const {
    switch (id) {
        case 101: return fishing;
        case 107: return game07;
        case 108: return game08;
        case 109: return game09;
        case 110: return game10;
        case 111: return game11;
        case 112: return game12;
        case 113: return game13;
        case 114: return game14;
        case 115: return game15;
        case 116: return game16;
        case 121: return game08Title;
        default: return nullptr;
    }
}

const MinigameRow* MinigameMgr::rowOf(std::int32_t id) const {
    const std::int32_t index = minigameIndex(id);
    // The index is tested first because -1 would read in front of m_objectRows.
    return index >= 0 && getGameObject(id) != nullptr ? m_objectRows[index] : nullptr;
}

// Writes the row and the typed pointer together so that the two stay in step; a null game drops
// the row whatever was passed.
void MinigameMgr::setGameObject(std::int32_t id, void* game, const MinigameRow* row) {
    if (const std::int32_t index = minigameIndex(id); index >= 0) {
        m_objectRows[index] = game != nullptr ? row : nullptr;
    }
    switch (id) {
        // A cast back from void* is valid only for the type the pointer came from, so create has
        // to hand over a pointer to exactly this class, not to a base of it.
        case 101: fishing = static_cast<MiniGame01*>(game); break;
        case 107: game07 = static_cast<MiniGame07*>(game); break;
        case 108: game08 = static_cast<MiniGame08*>(game); break;
        case 109: game09 = static_cast<MiniGame09*>(game); break;
        case 110: game10 = static_cast<MiniGame10*>(game); break;
        case 111: game11 = static_cast<MiniGame11*>(game); break;
        case 112: game12 = static_cast<MiniGame12*>(game); break;
        case 113: game13 = static_cast<MiniGame13*>(game); break;
        case 114: game14 = static_cast<MiniGame14*>(game); break;
        case 115: game15 = static_cast<MiniGame15*>(game); break;
        case 116: game16 = static_cast<MiniGame16*>(game); break;
        case 121: game08Title = static_cast<MiniGame08Title*>(game); break;
        default: break;
    }
}

void MinigameMgr::writeFrameState(FrameStateWriter& writer) const {
    const MinigameRow* row = nullptr;
    void* game = currentGame(&row);
    if (game != nullptr && row->writeFrameState != nullptr) {
        row->writeFrameState(game, writer);
    }
}

bool MinigameMgr::hasAnyGame() const {
    for (std::int32_t id : {101, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 121}) {
        // Counts a 114 or 116 kept after its end, which hasCurrentGame() does not.
        if (holdsGame(id)) {
            return true;
        }
    }
    return false;
}

bool MinigameMgr::isBusy() const {
    const MinigameRow* row = nullptr;
    void* game = fieldSideGame(&row);
    return game != nullptr && row->isBusy != nullptr && row->isBusy(game);
}

std::uint16_t MinigameMgr::mapCharId(std::uint16_t id, ScriptThread* thread) const {
    const MinigameRow* row = nullptr;
    void* game = fieldSideGame(&row);
    // Without a hook the id comes back unchanged, so callers can use the result directly.
    return game != nullptr && row->mapCharId != nullptr ? row->mapCharId(game, id, thread) : id;
}

bool MinigameMgr::hookEffect(EffectPlayWork* work) const {
    const MinigameRow* row = nullptr;
    void* game = fieldSideGame(&row);
    return game != nullptr && row->hookEffect != nullptr && row->hookEffect(game, work);
}

bool MinigameMgr::isShooterLayout() const {
    // Tests the object, not currentId, so a game 116 kept after its end still counts.
    if (game16 != nullptr) {
        return true;
    }
    if (m_host == nullptr || !m_host->checkFlag(826)) {
        return false;
    }
    // 108 is the number of a work value here, not the game id.
    const std::int32_t work = m_host->getWork(108);
    // Both ends count: with the flag set, 22, 23 and 24 give true, 21 and 25 give false.
    return work >= 22 && work <= 24;
}

namespace {

// A game's script side through its row, whether it runs or was kept.
template <class Side>
Side* scriptSide(const MinigameMgr& games, void* game, std::int32_t id, Side* (*MinigameRow::*entry)(void*)) {
    const MinigameRow* row = game != nullptr ? games.rowOf(id) : nullptr;
    // The entry picks which function of the row is called: with &MinigameRow::fishTable this runs
    // row->fishTable(game). An entry left null gives null, just as a missing object does.
    return row != nullptr && row->*entry != nullptr ? (row->*entry)(game) : nullptr;
}

}  // namespace

FishDataTable* MinigameMgr::getFishTable() const {
    return scriptSide(*this, fishing, 101, &MinigameRow::fishTable);
}

MiniGame13Script* MinigameMgr::getGame13Script() const {
    return scriptSide(*this, game13, 113, &MinigameRow::game13Script);
}

MiniGame14Script* MinigameMgr::getGame14Script() const {
    return scriptSide(*this, game14, 114, &MinigameRow::game14Script);
}

MiniGame16Script* MinigameMgr::getGame16Script() const {
    return scriptSide(*this, game16, 116, &MinigameRow::game16Script);
}

// Answers for a kept game 116 as well, since only the object and its row are asked, not whether it
// is current.
Zizuz::PRendering::PTexture2D* MinigameMgr::getGame16UiTexture() const {
    return scriptSide(*this, game16, 116, &MinigameRow::uiTexture);
}
