// The result screen's table "t_mg_result": per mini-game and stage the score
// thresholds of the ranks with the item set each grants, the stage titles
// and the screen's texts, in file order (the first match counts).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class MGResultRewardDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct MGRank {
        std::int32_t gameId = 0;
        std::int32_t stage = 0;
        std::int32_t rank = 0;
        std::int32_t minScore = 0;
        std::uint16_t itemSetId = 0;
        bool used = false;
    };
    struct MGStage {
        std::int32_t gameId = 0;
        std::int32_t stage = 0;
        TableString title;
        bool used = false;
    };
    struct MGText {
        std::int16_t id = 0;
        TableString text;
        bool used = false;
    };

    // MGRank payloads are 18 bytes; the others carry a text after their keys.
    static constexpr std::uint32_t kRankSize = 18;

    MGResultRewardDataTable() = default;
    // False when "t_mg_result" cannot be read (the table stays empty).
    bool load();
    // The first text whose id equals the low 16 bits of id; null (and a
    // line) when none.
    const char* getTextData(std::int32_t id) const;
    // The first rank row with all three equal, or null.
    const MGRank* findRank(std::int32_t gameId, std::int32_t stage, std::int32_t rank) const;
    // The rank a score reaches: the first row of the game and stage whose
    // threshold the score reaches; 0 when none.
    std::int32_t rankForScore(std::int32_t gameId, std::int32_t stage, std::int32_t score) const;
    // The first stage row of the game and stage, or null.
    const MGStage* findStage(std::int32_t gameId, std::int32_t stage) const;

    Zizuz::PArray<MGRank> ranks;
    Zizuz::PArray<MGStage> stages;
    Zizuz::PArray<MGText> texts;
};
