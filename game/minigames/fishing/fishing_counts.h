// What the rest of the game counts of the fishing records: the fish kinds
// caught (for the party group in play or for all groups), the rod parts the
// party holds, and the collection's mission event and achievement.
#pragma once

#include <cstdint>

class KX3App;

// The registered fish kinds 0-47 with a catch in their record, or whose bit
// word shares a bit with the mask.
std::uint32_t countFishKindsForMask(const KX3App& app, std::uint32_t mask);
// For the current group mask (work 92 widened), or all groups (0x701).
std::int32_t countCaughtFishKinds(const KX3App& app, bool allGroups);
// How many of the items 3380-3391 the party holds.
std::int32_t countOwnedRodParts(const KX3App& app);
// Mission event 23 with the kinds caught by any group; achievement 9 once
// every registered kind is caught and all twelve rod parts are held.
void updateFishCollectionAchievement(KX3App& app);
