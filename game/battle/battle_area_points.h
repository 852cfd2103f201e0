// The best places to aim an action: for single-target kinds the characters
// it may take, ordered by how many the action would hit; for area kinds the
// points, found by a walk over the battle grid outward from the user that
// tests the means of groups of characters and single cells, best first.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"

class BattleCharList;
class BattleMagic;
struct MagicData;

namespace BattleAreaPoints {

// The most characters whose groups the subset walk takes (the nearest to
// the user, in their order): the walk's means grow as 2 to the count.
constexpr std::uint32_t kMostChars = 12;

// The search for the user's work with the action (null: its current one).
// Single-target kinds fill chars, point kinds points (emptied first); a
// candidate must hit at least minimum characters; firstOnly stops at the
// best. The user's action, target and point are as before afterwards.
// The number of cells the walk tested.
std::uint32_t getMoreTargetPoint(BattleMagic& user, const MagicData* action, BattleCharList& chars,
                                 Zizuz::PArray<Zizuz::Math::Vector3>& points, std::uint32_t minimum, bool firstOnly);

// The means of every subset of two or more of the characters' positions,
// depth first, taking a character before leaving it out: for A, B, C the
// means of {A, B, C}, {A, B}, {A, C}, {B, C}.
void collectSubsetMeans(const Zizuz::Math::Vector3* positions, std::uint32_t count,
                        Zizuz::PArray<Zizuz::Math::Vector3>& out);

}  // namespace BattleAreaPoints
