// The fishing game's own table "t_fish": its texts, the rods, the rod parts,
// the fishers' voices and the camera set-up of each character who fishes.
// The fishing game builds one at its set-up; the scene scripts build one to
// ask whether a party member fishes. The file's fishing-point rows are the
// notebook's (FishPointDataTable) and are skipped here.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class FishDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct FishText {
        std::uint16_t id = 0;
        TableString text;
        bool used = false;
    };
    struct RodBase {
        std::uint16_t id = 0;
        // Seconds for one turn of the sector wheel (also the strike limit's base).
        float wheelTurnTime = 0.0f;
        // Base seconds for one turn of the needle.
        float needleTurnTime = 0.0f;
        // Metres per unit of reel progress (also the near-landing threshold).
        float distanceScale = 0.0f;
        // Base factor of the reel speed.
        float reelPower = 0.0f;
        bool used = false;
    };
    // Part kind k is the inventory item 3380 + k.
    struct RodParts {
        std::uint16_t kind = 0;
        float value = 0.0f;
        bool used = false;
    };
    struct FishVoice {
        std::uint16_t chrId = 0;
        std::uint16_t situation = 0;
        // 0: none.
        std::uint16_t voices[3] = {};
        bool used = false;
    };
    struct FishChr {
        std::uint16_t id = 0;
        // The camera's target offset in the character's frame (metres).
        float offset[3] = {};
        // The camera's angles in degrees; the second is added to the facing.
        float angles[3] = {};
        bool used = false;
    };

    // The fixed payload sizes of the four kinds without a text.
    static constexpr std::uint32_t kRodBaseSize = 18;
    static constexpr std::uint32_t kRodPartsSize = 6;
    static constexpr std::uint32_t kVoiceSize = 10;
    static constexpr std::uint32_t kChrSize = 26;

    // Loads "t_fish"; a missing file leaves every array empty.
    FishDataTable();
    // The first fisher row of the character, or null.
    const FishChr* findChr(std::uint16_t id) const;
    // The text of the first text row of the id, or null.
    const char* getText(std::uint16_t id) const;

    Zizuz::PArray<FishText> texts;
    Zizuz::PArray<RodBase> rods;
    Zizuz::PArray<RodParts> rodParts;
    Zizuz::PArray<FishVoice> voices;
    Zizuz::PArray<FishChr> characters;
};
