// The lookup of a master quartz's effect of one kind at a level, as every
// battle, heal and reward rule asks it.
#pragma once

#include <cstdint>

#include "game/tables/master_quartz_table.h"

// The first present effect (some value above -1) of the kind in the level's
// entries: a main quartz (slot 0) offers all three, a sub quartz (slot 1)
// only the first, other slots none. A level without its entry logs and uses
// the first entry. The entry's index goes to index when one is given.
const MasterQuartzEffect* findMasterQuartzEffect(const MasterQuartzRecord* row, std::uint16_t level, std::uint32_t slot,
                                                 std::int32_t kind, std::int32_t* index = nullptr);
