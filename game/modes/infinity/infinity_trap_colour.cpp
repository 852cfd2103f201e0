// The colour of a generated floor while one of its traps is active: the
// screen, the main light, the field colour, the fog, the monsters and the
// map objects fade towards the trap row's colours and back, a trap sound
// plays, and the trap walls can be hidden with the fade parked.
#include <bit>
#include <cstring>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// A channel whose first word is this large or larger is not used by the row.
constexpr float kUnusedChannel = 1000000.0f;
// The fade stops here during a battle, so some of the map's own colours remain.
constexpr float kBattleLimit = 0.85f;
// Fade per unit of dt: a full fade from 0 to 1 takes a third of a unit.
constexpr float kFadeRate = 3.0f;
// As dt this moves the fade by 3000, far past either end, so the clamp brings it to its final
// value in one call.
constexpr float kWholeFade = 1000.0f;
constexpr std::uint16_t kNoSound = 0xFFFF;
constexpr const char* kTrapWall = "eff_trapwall";

// Channel n's first value in the row's words and in trapColourValues, and
// how many values it has in each.
struct TrapChannel {
    std::uint32_t rowFirst;
    std::uint32_t rowCount;
    // Three-value channels still take four places here, the fourth being set to 1. That is why the
    // channel at 17 is followed by one at 21.
    std::uint32_t valueFirst;
};
// Words 0 and 1 of a row belong to no channel; updateTrapColour passes them to the sound calls.
constexpr TrapChannel kChannels[6] = {{2, 4, 0}, {6, 3, 4}, {9, 3, 8}, {12, 5, 12}, {17, 3, 17}, {20, 3, 21}};

float rowValue(const InfinityTrapColorData& row, std::uint32_t n) { return std::bit_cast<float>(row.values[n]); }

// v = 0 gives the map's value and v = 1 the trap's.
float blend(float map, float trap, float v) { return map * (1.0f - v) + trap * v; }

}  // namespace

// Reads m_run without a check, so the caller must have one. The id is forgotten afterwards, which
// makes a repeated call harmless and lets updateTrapColour start a sound again.
void Infinity::stopTrapSound(float value) {
    if (m_run->trapSoundId != kNoSound && m_run->app != nullptr) {
        m_run->app->changeSeParam(m_run->trapSoundId, 0, value);
    }
    m_run->trapSoundId = kNoSound;
}

void Infinity::updateTrapColour(float dt) {
    // m_run is used right after this test, so isOnFloorMap must be false when there is no run.
    if (!isOnFloorMap() || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    FieldScene* field = app.getFieldMap();
    const bool battle = field != nullptr && field->isBattleRunning();
    const float limit = battle ? kBattleLimit : 1.0f;
    const InfinityTrapColorData* active = nullptr;
    if (m_run->table != nullptr) {
        // The first used row whose flag is set wins, so the table order decides between two active
        // traps.
        for (const InfinityTrapColorData& row : m_run->table->trapColors) {
            if (row.used && app.checkFlag(row.key1)) {
                active = &row;
                break;
            }
        }
    }
    if (active != nullptr) {
        for (std::uint32_t c = 0; c < 6; ++c) {
            const TrapChannel& channel = kChannels[c];
            // Written as a negated less-than so that NaN also counts as unused.
            if (!(rowValue(*active, channel.rowFirst) < kUnusedChannel)) {
                continue;
            }
            for (std::uint32_t n = 0; n < channel.rowCount; ++n) {
                // Copied into the run because the colours are still needed after the flag goes
                // off, when no row is active and the fade runs back.
                m_run->trapColourValues[channel.valueFirst + n] = rowValue(*active, channel.rowFirst + n);
            }
            if (channel.rowCount == 3) {
                m_run->trapColourValues[channel.valueFirst + 3] = 1.0f;
            }
            // Stays set when the trap ends, or the channel would jump back to the map's colour and
            // not fade.
            m_run->trapChannelSwitches[c] = 1;
        }
        if (battle) {
            // A battle silences the trap sound. As the id is cleared, the branch below can start
            // it again after the battle if the trap is still active.
            stopTrapSound(rowValue(*active, 0));
        } else if (active->key2 != m_run->trapSoundId && m_run->trapSoundId == kNoSound) {
            (void)app.playSe(active->key2, 1.0f, rowValue(*active, 1), 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1,
                             false);
            m_run->trapSoundId = active->key2;
        }
    } else if (m_run->trapSoundId != kNoSound) {
        stopTrapSound(1.0f);
    }
    // Parked while the trap walls are hidden.
    if (m_run->trapWallSaved == 0.0f) {
        float& v = m_run->trapWallValue;
        v = active != nullptr ? v + kFadeRate * dt : v - kFadeRate * dt;
        // A fade of 1 drops to 0.85 at the first update of a battle.
        v = v > limit ? limit : v < 0.0f ? 0.0f : v;
    }
    applyTrapBlend(battle);
}

// Sets the colours for the current fade without changing it. It expects a run with an app, which
// updateTrapColour has checked.
void Infinity::applyTrapBlend(bool battle) {
    FieldScene* field = m_run->app->getFieldMap();
    if (field == nullptr) {
        return;
    }
    const float v = m_run->trapWallValue;
    const float* t = m_run->trapColourValues;
    const std::uint8_t* on = m_run->trapChannelSwitches;
    FieldScene::TrapLighting map;
    if ((on[0] | on[1] | on[2] | on[3]) != 0 && field->getMapLighting(map)) {
        // Starts from the map's lighting read on this call, so members that are not blended keep
        // the map's values and the fade does not build on its own result.
        FieldScene::TrapLighting lit = map;
        std::uint32_t channels = 0;
        for (std::uint32_t n = 0; n < 4; ++n) {
            lit.screen[n] = blend(map.screen[n], t[n], v);
            lit.light[n] = blend(map.light[n], t[4 + n], v);
            lit.field[n] = blend(map.field[n], t[8 + n], v);
        }
        for (std::uint32_t n = 0; n < 3; ++n) {
            lit.fog[n] = blend(map.fog[n], t[12 + n], v);
        }
        lit.fogNear = blend(map.fogNear, t[15], v);
        lit.fogFar = blend(map.fogFar, t[16], v);
        // All four groups are blended above, and these bits tell which of them to apply: switches
        // 1, 1, 0, 0 give 3.
        for (std::uint32_t c = 0; c < 4; ++c) {
            channels |= on[c] != 0 ? 1u << c : 0u;
        }
        // Bit 1 is the main light, dropped on a map that has none; 3 then becomes 1.
        if (!map.hasLight) {
            channels &= ~2u;
        }
        field->applyTrapLighting(lit, channels);
    }
    // Monsters and objects keep their last tint while a battle runs.
    if (battle) {
        return;
    }
    for (std::uint32_t c = 4; c < 6; ++c) {
        if (on[c] == 0) {
            continue;
        }
        float tint[4];
        for (std::uint32_t n = 0; n < 4; ++n) {
            // Tints start from white, not from a map colour: a trap value of 0.2 at half fade
            // gives 0.6.
            tint[n] = blend(1.0f, t[kChannels[c].valueFirst + n], v);
        }
        c == 4 ? field->tintTrapMonsters(tint) : field->tintTrapObjects(tint);
    }
}

// Shows the colour at once, with no visible fade, and then sets up the floor's chips.
void Infinity::applyTrapColour() {
    if (!isOnFloorMap()) {
        return;
    }
    updateTrapColour(kWholeFade);
    m_run->maker.setupFloorChips(m_run->layer, m_run->floor);
}

// The calls belong in pairs, hiding first, because showing takes the fade back from trapWallSaved.
void Infinity::setTrapWallsHidden(bool hidden) {
    if (m_run == nullptr) {
        return;
    }
    if (hidden) {
        // Saved before it is zeroed. A nonzero saved value is also what stops updateTrapColour
        // from moving the fade.
        m_run->trapWallSaved = m_run->trapWallValue;
        m_run->trapWallValue = 0.0f;
    } else {
        m_run->trapWallValue = m_run->trapWallSaved;
        // Back to 0, which lets the fade move again.
        m_run->trapWallSaved = 0.0f;
    }
    FieldScene* field = m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
    if (field != nullptr) {
        // Only the fourth component changes; the effects keep plain white either way.
        const float colour[4] = {1.0f, 1.0f, 1.0f, hidden ? 0.0f : 1.0f};
        field->setPlacedEffectsColour(kTrapWall, colour);
    }
}
