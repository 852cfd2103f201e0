// The stage shooter's play record, handed to every character, HUD manager
// and combat routine: the party, the assists, the boss request, the score
// and damage, the switches the script sets and the camera composition.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"

class CharWork;
class ObjectWork;
class ScriptScn;

namespace Mg16 {

class Chr;
class DataTable;
struct KillParticle;

constexpr std::uint32_t kPartySlots = 4;
constexpr std::uint32_t kAssistSlots = 6;
constexpr std::int32_t kNoAssist = 99;
constexpr std::uint32_t kCompositionValues = 24;

// Field map objects the stage's events placed, freed together.
struct EventObjectNode {
    EventObjectNode* next = nullptr;
    Zizuz::PArray<ObjectWork*> objects;
};

struct PlayState {
    PlayState();

    // party[0] is the controlled character.
    Chr* player() const { return party[0]; }

    ScriptScn* script = nullptr;
    DataTable* dataTable = nullptr;
    Chr* party[kPartySlots] = {};
    // The cut-in clone the special move shows.
    CharWork* specialChara = nullptr;
    // The assist id of each slot (99 none), the order they are offered in,
    // the row whose effect plays (99 none) and what the slots last answered.
    std::int32_t assistSlot[kAssistSlots];
    std::int32_t assistOrder[kAssistSlots] = {};
    std::int32_t assistEffectRow = kNoAssist;
    std::int32_t lastAssistResult = 0;
    // Time gathered toward the next heal of the healing assist.
    float assistHealTime = 0.0f;
    // Which assists 0-5 the player owns and prefers, and how many slots the
    // assist set-up filled.
    std::uint8_t assistAvailable[kAssistSlots] = {};
    std::uint8_t assistPreferred[kAssistSlots] = {};
    std::int32_t assistCount = 0;
    Chr* boss = nullptr;
    std::int32_t difficulty = 1;
    // What the HUD shows (at most 99,999,999) and the second total.
    std::int32_t score = 0;
    std::int32_t scoreTotal = 0;
    std::int32_t damageTaken = 0;
    std::uint8_t pauseAllowed = 1;
    std::uint8_t controlsActive = 0;
    std::uint8_t floorsVisible = 0;
    // The boss appearance request and the ids it names.
    std::uint8_t bossRequest = 0;
    std::uint16_t bossRequestValue = 0xFFFF;
    std::uint16_t specialBossId = 0xFFFF;
    // The scenario flag set when the hint window closes.
    std::uint16_t pendingHintFlag = 0;
    EventObjectNode* eventObjects = nullptr;
    // The course's far end swayed sideways and up.
    float sway[2] = {};
    // The kill particles in flight, oldest first.
    KillParticle* killParticles = nullptr;
    // The blended composition values, the rows blended to and from, the
    // blend (0 the from-row, 1 the to-row) and the change the course's gate
    // starts.
    float compositionValues[kCompositionValues] = {};
    std::int32_t compositionTo = 0;
    std::int32_t compositionFrom = 0;
    LerpedValue<float> compositionBlend;
    std::int32_t nextCompositionId = 0;
    float nextCompositionTime = 0.0f;
};

}  // namespace Mg16
