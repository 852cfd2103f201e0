// The rage controller as the controller's queries use it: the candidates
// of its two kinds and the three rage actions a fighter may pay for. Its
// menu previews and per-frame steps come with the battle interface.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/battle/battle_char_list.h"

class BattleCharWork;
class BattleProc;

class ValiantRageMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kKinds = 2;
    static constexpr std::uint32_t kSlots = 3;

    explicit ValiantRageMgr(BattleProc* owner) : owner(owner) {}
    virtual ~ValiantRageMgr() = default;

    // The damage of a group attack scaled by the members taking part; with
    // no valiant actor (none is bound before the rage scenes) unchanged.
    std::int32_t correctDamage(const BattleCharWork* attacker, std::int32_t damage) const {
        (void)attacker;
        return damage;
    }
    // The element byte of the master quartz in the character's first slot
    // (by its alias id, else its own), else the character table's value:
    // the element of the group moves 605-608.
    static std::uint8_t getMasterQuartzKind(const BattleCharWork* character);
    BattleCharList& candidates(std::uint32_t kind) { return m_candidates[kind < kKinds ? kind : 0]; }
    std::uint32_t candidateCount(std::uint32_t kind) const { return kind < kKinds ? m_candidates[kind].count() : 0; }
    // 600, 605 or 610 plus the game's work value 171; 0xFFFF for others.
    static std::uint16_t slotAction(std::uint32_t index);
    // The fighter can pay the slot's action (true without a fighter or
    // when the fighter has no such action).
    static bool slotUsable(const BattleCharWork* character, std::uint32_t index);
    // Some slot is usable for the fighter.
    static bool anySlotUsable(const BattleCharWork* character);
    // The shortcut taken from the press-command menu is previewed: its
    // action and slot stay until the preview ends.
    void showShortcutPreview(std::uint16_t action, std::int32_t slot);
    // The preview's end: the battle menu closed and hidden when open, the
    // previewed shortcut (and with it the link-point gauge's preview) gone.
    void endPreview();
    bool isPreviewing() const { return previewSlot >= 0; }
    // The Ridovov Iver sequence of a fighter: bound with its step at 0,
    // then stepped once a frame until it reports its end. Its scenes come
    // with the battle interface; until then the sequence ends in its first
    // step.
    void bindRage(BattleCharWork* character) {
        rageChar = character;
        rageStep = 0;
    }
    bool updateRage(float) {
        ++rageStep;
        return true;
    }
    BattleCharWork* rageChar = nullptr;
    std::int32_t rageStep = 0;
    // The battle's start (scenario flag 1037, outside giant-robot battles)
    // and its victory, as the battle reports them; the scenes that answer
    // them come with the battle interface.
    void startBattle() { battleStarted = 1; }
    void notifyWon() { battleWon = 1; }
    std::uint8_t battleStarted = 0;
    std::uint8_t battleWon = 0;
    // A battle's or a retry's start: the values cleared, the lists emptied.
    void reset() {
        battleStarted = battleWon = 0;
        values[0] = values[1] = 0;
        previewAction = 0xFFFF;
        previewSlot = -1;
        for (BattleCharList& list : m_candidates) {
            list.clear();
        }
    }

    BattleProc* owner = nullptr;
    void* objects[2] = {};
    struct Pair {
        void* object = nullptr;
        std::int32_t value = 0;
    };
    Pair pairs[4];
    void* further = nullptr;
    std::int32_t values[2] = {};
    std::uint16_t previewAction = 0xFFFF;
    std::int32_t previewSlot = -1;

private:
    BattleCharList m_candidates[kKinds];
};
