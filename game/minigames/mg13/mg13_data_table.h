// Mini-game 13's table "t_mg13": the dial and ring values (the last
// "GameParam" row), the scoring rules and the per-character rows, kinds
// matched by their whole names.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

namespace Mg13 {

class DataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct GameParam {
        float needleSpeed = 0.0f;
        float centerAngle = 0.0f;
        float sideAngle = 0.0f;
        float ringSpeed = 0.0f;
        float ringPower = 0.0f;
        float ringLimitA = 0.0f;
        float ringLimitB = 0.0f;
        float ringLimitC = 0.0f;
        float ringLimitD = 0.0f;
        float ringScaleEnd = 0.0f;
        float ringScaleStart = 0.0f;
    };
    struct ScoreParam {
        std::uint16_t mask = 0;
        std::uint16_t points = 0;
        bool used = false;
    };
    struct CharaParam {
        std::int16_t charId = 0;
        std::int16_t eyewearItem = 0;
        std::int16_t clearFlag = 0;
        bool used = false;
    };
    static constexpr std::uint32_t kGameParamSize = 44;
    static constexpr const char* kDefaultEyewear = "C_EQU741";

    // False when "t_mg13" cannot be read (no rules, no rows, zero values).
    bool load();
    // The first row of the character, or null.
    const CharaParam* findChara(std::int32_t charId) const;
    // The attachment model the character wears in the game.
    const char* eyewearModelFor(std::int32_t charId) const;

    // The sum of the rules sharing a bit with the key: the miss bit alone
    // after a miss, else the whole word.
    std::uint32_t pointsOf(std::uint32_t word) const;
    // The result lines: the direction part (low four bits, the miss bit
    // alone after a miss) and the strength part (high four bits).
    std::uint32_t directionPoints(std::uint32_t word) const;
    std::uint32_t strengthPoints(std::uint32_t word) const;
    std::uint32_t pointsForKey(std::uint32_t key) const;

    GameParam game;
    Zizuz::PArray<ScoreParam> scores;
    Zizuz::PArray<CharaParam> charas;
};

}  // namespace Mg13
