// The battle's valiant manager: the rage command's controller, one per
// field map. It answers which fighters may join and which rage actions a
// fighter can pay, previews a shortcut taken from the press-command menu,
// runs the Ridovov Iver sequence for the fighter that calls it, corrects the
// damage of the group moves by the members taking part, gives the group
// moves their element and moves the party's AP for the battle. The command
// phase knows it as ValiantRageMgr.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/battle/battle_char_list.h"

class BattleCharWork;
class BattleProc;

class BattleValiantMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kKinds = 2;
    static constexpr std::uint32_t kSlots = 3;

    explicit BattleValiantMgr(BattleProc* owner) : owner(owner) {}
    virtual ~BattleValiantMgr() = default;

    // ---- Damage, element and AP ----
    // The damage of a group move while the bound fighter's current action
    // is a rage action (category 33), by the members taking part (the
    // battle's participant list, c): r = 0.5 - 2.5 / c from five members
    // on (0 below). Attacks 600-603 lose r of it; arts 605-608 first gain
    // (c - 4) / 4 of it, then lose r. Each correction writes its trace line;
    // any other action, or no bound fighter, leaves the damage as it is.
    std::int32_t scaleDamage(std::int32_t damage) const;
    // The element of the group arts 605-608 for their user: the element byte
    // of the master quartz the item manager holds in the character's first
    // slot (by its alias id, else its own), else the character table's value.
    static std::uint8_t getCharElement(const BattleCharWork* character);
    // The same lookup under the name the scene script's command asks it by.
    static std::uint8_t getMasterQuartzKind(const BattleCharWork* character) { return getCharElement(character); }
    // The party's AP through the item manager (shown on the charge gauge);
    // a negative amount removes AP.
    static void addAp(std::int32_t amount);

    // ---- The command's offer ----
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

    // ---- The Ridovov Iver sequence ----
    // Task 80 binds its fighter with the step at 0, then steps the sequence
    // once a frame until it reports its end. The staged scenes come with the
    // battle's camera; until they do the sequence has nothing to wait for:
    // its first step ends it and lets the fighter go (the damage correction
    // with it).
    void bindRage(BattleCharWork* character) {
        rageChar = character;
        rageStep = 0;
    }
    // True when the sequence has ended (the fighter released).
    bool updateRage(float dt);
    bool isRunning() const { return rageChar != nullptr; }
    BattleCharWork* rageChar = nullptr;
    std::int32_t rageStep = 0;

    // ---- Battle events ----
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

using ValiantRageMgr = BattleValiantMgr;
