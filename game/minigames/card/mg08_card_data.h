// The card game's records as its table file holds them: the card catalogue,
// its numbered texts, the ready-made decks, the title screen's opponents and
// what each opponent plays, how its model is framed and what it says.
#pragma once

#include <cstdint>

#include "game/tables/table_string.h"

enum class Mg08CardKind : std::int16_t { Unit = 0, Spell = 1, Leader = 2 };

namespace Mg08Cards {

// The blank card: an empty cell, hand or deck slot, never drawn.
constexpr std::uint8_t kBlank = 99;
// The power-up token the rules put on free cells.
constexpr std::uint8_t kToken = 24;
constexpr std::uint8_t kFirstLeader = 34;
constexpr std::uint8_t kLastLeader = 47;
constexpr std::uint32_t kDeckCards = 20;

constexpr bool isLeader(std::int32_t id) { return id >= kFirstLeader && id <= kLastLeader; }
// A leader id outside 34..47 stands for the first leader.
constexpr std::uint8_t validLeader(std::int32_t id) {
    return isLeader(id) ? static_cast<std::uint8_t>(id) : kFirstLeader;
}

}  // namespace Mg08Cards

struct Mg08CardData {
    std::int16_t id = 0;
    std::int16_t kind = 0;
    std::int16_t element = 0;
    TableString name;
    std::int16_t itemId = 0;
    std::int16_t startMana = 0;
    std::int16_t cost = 0;
    std::int16_t attack = 0;
    std::int16_t hp = 0;
    std::int16_t reserved26 = 0;
    // 2: long reach.
    std::int16_t range = 0;
    TableString rangeText;
    // 2: may act on the turn it enters.
    std::int16_t haste = 0;
    TableString hasteText;
    std::uint16_t skillKind = 0;
    TableString skillName;
    std::uint16_t skillCost = 0;
    std::int16_t skillPower = 0;
    TableString skillText;
    std::uint16_t passiveKind = 0;
    std::int16_t passivePower = 0;
    TableString passiveText;
    std::uint16_t spellKind = 0;
    std::int16_t spellParam = 0;
    std::int16_t spellPower = 0;
    std::int16_t spellPower2 = 0;
    TableString spellText;
    bool used = false;

    bool isUnit() const { return kind == static_cast<std::int16_t>(Mg08CardKind::Unit); }
    bool isSpell() const { return kind == static_cast<std::int16_t>(Mg08CardKind::Spell); }
    bool isLeader() const { return kind == static_cast<std::int16_t>(Mg08CardKind::Leader); }
};

struct Mg08TextData {
    std::int16_t id = 0;
    TableString text;
    bool used = false;
};

// 22 bytes as stored.
struct Mg08PresetDeckData {
    std::uint8_t presetId = 0;
    std::uint8_t leaderId = 0;
    std::uint8_t cards[Mg08Cards::kDeckCards] = {};
    bool used = false;
};

// 8 bytes as stored.
struct Mg08ChrListData {
    std::int16_t chrId = 0;
    std::int16_t showFlag = 0;
    std::int16_t markFlag = 0;
    std::int16_t nameFlag = 0;
    bool used = false;
};

// 54 bytes as stored (27 16-bit values).
struct Mg08EnemyAiData {
    std::int16_t chrId = 0;
    std::int16_t variant = 0;
    std::int16_t targetMode = 0;
    // 2: the leader is attacked first.
    std::int16_t leaderFocus = 0;
    std::int16_t swapCard1 = 0;
    std::int16_t swapCard2 = 0;
    std::int16_t leaderCardId = 0;
    std::int16_t deck[Mg08Cards::kDeckCards] = {};
    bool used = false;

    // The leader's card: the low byte, 34 when outside the leaders.
    std::uint8_t leader() const { return Mg08Cards::validLeader(leaderCardId & 0xFF); }
    std::uint8_t deckCard(std::uint32_t i) const { return static_cast<std::uint8_t>(deck[i] & 0xFF); }
};

struct Mg08TitleData {
    static constexpr std::uint32_t kMotions = 5;
    std::int16_t chrId = 0;
    float heightOffset = 0.0f;
    float distanceScale = 0.0f;
    TableString motions[kMotions];
    bool used = false;
};

struct Mg08CharMsgData {
    static constexpr std::uint32_t kVoices = 3;
    std::int16_t chrId = 0;
    std::int16_t situation = 0;
    std::int16_t reserved4 = 0;
    TableString text;
    // -1: none.
    std::int16_t voices[kVoices] = {-1, -1, -1};
    bool used = false;
};
