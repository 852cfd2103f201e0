// The arithmetic of the character rules: the EXP curve and the level it
// gives, enemy and master-quartz experience, the master-quartz level
// threshold, the difficulty's level offset and the status-rank percentage.
// The application object feeds them its tables' values.
#pragma once

#include <cstdint>

namespace CharacterRules {

// Total experience for level L with growth factor g:
// L(L+3)100 plus the nearest integer (halves away from zero) of its growth.
std::int32_t expForLevel(std::uint32_t level, float growth);
// The level an EXP total gives: the last L (1 to cap) whose expForLevel it
// reaches; previousLevel when it is below that of level 1.
std::uint16_t levelForExp(std::uint32_t exp, std::uint16_t cap, float growth, std::uint16_t previousLevel);

// Experience an enemy with reward m at level enemyLevel gives a character of
// receiverLevel; percentages are the status table's four (floors and ceilings
// at 0 and 1, steps per level at 2 and 3). Never 0 for a non-zero reward.
std::int32_t scaledEnemyExp(std::int32_t receiverLevel, std::int32_t enemyLevel, std::int32_t m,
                            const std::int32_t percentages[4]);

// Master-quartz experience from an enemy: the experience corrected by the
// level difference between the enemy and the quartz's character level, a
// tenth of it (a quarter first with quarter set), at least 1. corrected,
// when given, receives the level-corrected experience. Logs the computation.
std::int32_t masterQuartzExp(std::int32_t exp, std::int32_t quartzLevel, std::int32_t characterLevel,
                             std::int32_t enemyLevel, bool quarter, std::int32_t* corrected);
// Experience a master quartz needs for a level: the EXP difference between
// the character levels of that level and of level 1, a tenth of it.
std::int32_t expDifference(std::uint32_t characterLevel, std::uint32_t firstCharacterLevel, float growth);

// -(difficulty value) / 5, toward zero.
std::int32_t difficultyLevelOffset(std::int32_t difficultyValue);

// A stat scaled by a status rank: stats 0-7 lose 5 % per rank (to 10 % at
// least), stat 8 gains 5 % per rank, others stay; increases are weighted by
// the difficulty's and the given row's percentages. Null rows leave value.
std::uint32_t scaleStatByRank(std::uint8_t stat, std::int8_t rank, std::uint32_t value,
                              const std::uint16_t* difficultyRow, const std::uint16_t* row);
// The difficulty rule's percentage for a table and a step, with the
// difficulty row's and the character's rate words (either null: the
// default): tables 0-7 100 - 5 x step (at least 10), the part above 104
// weighted by both rates of the table; table 8 100 + 5 x step for a step
// of 0 or less, else 100 plus 5 x step times the weighted rate; other
// tables 100. Never below 0.
std::uint32_t difficultyRate(std::uint32_t table, std::int32_t step, std::uint32_t defaultRate,
                             const std::uint16_t* difficultyRow, const std::uint16_t* row);

}  // namespace CharacterRules
