// The scramble raid's enemy group: one of the raid floor's candidate groups
// drawn by weight, recent groups of the layer half left out, its members'
// chances rolled and its "shadow" members replaced by strong characters in
// place; the group's strength as the battle set-up asks it.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/monster_table.h"
#include "game/tables/maze_make_data_table.h"
#include "game/tables/status_table.h"

namespace {

// Picks the raid's enemy group and settles its members inside the monster table entry itself, so
// later draws of that entry see the result. A draw restarts the stream of its layer half, filters
// the floor's candidates by flags, weight and history, picks one, then rolls chances and fills in
// shadows. getRaidGroup and getRaidGroupStrength go through the same draw but leave partyMark
// alone. Replaced shadows take the average level that drawRaidParty reports, kept in the run's
// override arrays.
constexpr std::uint32_t kGroupStreamBase = 32;
// Point set 5 of the first family names the floor's raid groups.
constexpr std::uint32_t kGroupPointSet = 5;
// Matches the four bytes that layerHalfBytes holds for each layer half, which setRunOption shifts.
constexpr std::uint32_t kHistoryLength = 4;
constexpr std::int32_t kShadowKind = 1;
constexpr const char* kShadowName = "shadow";

// Flag 0 means no condition and counts as met.
bool flagMet(const KX3App& app, std::uint16_t flag) { return flag == 0 || app.checkFlag(flag); }

const StatusData* statusRowOf(const KX3App& app, const char* name) {
    const StatusTable* status = app.getTables().status;
    return status != nullptr && name != nullptr && name[0] != '\0' ? status->findByName(name) : nullptr;
}

}  // namespace

// A layer out of range, such as the -1 held outside the dungeon, falls back to 0, so the result
// can index the layer arrays. m_run is not checked here; callers do that first.
std::int32_t Infinity::raidLayer() const {
    const std::int32_t layer = m_run->layer;
    return layer >= 0 && layer < static_cast<std::int32_t>(kLayerCount) ? layer : 0;
}

// Gives null when the floor's record has no columns, which drawRaidGroup treats as having no
// candidates. Like raidLayer, it needs a non-null m_run.
MazeFloor* Infinity::raidFloor() const {
    const std::int32_t floor = m_run->floor;
    const std::int32_t index = floor >= 0 && floor < static_cast<std::int32_t>(MazeLayer::kFloorCount) ? floor : 0;
    MazeFloor& record = m_run->maker.layers[raidLayer()].floors[index];
    return record.columns != 0 ? &record : nullptr;
}

// Returns the table's own entry, not a copy, and edits it on the way: rolled chances and replaced
// names stay there for the next call. Null means there is no run or app, or no group could be
// drawn; outMembers is empty then.
MonsterEntry* Infinity::drawRaidGroup(RaidOverrides* outOverrides, Zizuz::PArray<std::uint8_t>* outMembers,
                                      bool writeMark) {
    if (outMembers != nullptr) {
        outMembers->reset();
    }
    if (m_run == nullptr || m_run->app == nullptr) {
        return nullptr;
    }
    KX3App& app = *m_run->app;
    const std::int32_t layer = raidLayer();
    // Layer 3, half 1 uses stream 32 + 6 + 1 = 39.
    RandMgr& stream = m_run->streams[kGroupStreamBase + 2 * static_cast<std::uint32_t>(layer) + (m_run->half & 1u)];
    // Seeding the stream with its own seed rewinds it, so repeated calls pick the same group until
    // the seed, the flags or the history change.
    stream.seed(stream.getSeed());

    // The floor's candidate groups index the monster table as it was filled
    // for that floor: on another map (the hub) it is filled again for it.
    const std::int32_t floorIndex = m_run->floor >= 0 && m_run->floor < 10 ? m_run->floor : 0;
    MonsterTable& table = m_run->maker.monsterTable;
    if (table.filledLayer != layer || table.filledFloor != floorIndex || table.filledBits != 0) {
        table.reset(m_run->maker.table);
        table.fill(layer, floorIndex, 0);
    }
    const MazeFloor* floor = raidFloor();
    std::uint8_t* history = raidHistory();
    LotteryList<std::uint32_t> candidates;
    // The second pass runs only if the first found nothing, after the history was cleared. If
    // flags or weights rule out every group, it ends empty as well and the draw returns null.
    for (std::uint32_t pass = 0; pass < 2 && floor != nullptr && candidates.count() == 0; ++pass) {
        const Zizuz::PArray<std::uint8_t>& groups = floor->candidateGroups[kGroupPointSet];
        const Zizuz::PArray<std::uint8_t>& entries = floor->candidateEntries[kGroupPointSet];
        for (std::uint32_t j = 0; j < groups.count() && j < entries.count(); ++j) {
            const MonsterEntry* entry = table.tableEntry(groups[j], entries[j]);
            if (entry == nullptr || entry->weight == 0 || !flagMet(app, entry->conditionFlags[0]) ||
                !flagMet(app, entry->conditionFlags[1])) {
                continue;
            }
            bool recent = false;
            for (std::uint32_t n = 0; history != nullptr && n < kHistoryLength; ++n) {
                // History bytes hold the candidate index plus 1, so a cleared byte of 0 matches no
                // group.
                recent = recent || history[n] == j + 1;
            }
            if (!recent) {
                (void)candidates.add(j, static_cast<float>(entry->weight));
            }
        }
        // Every group was fought lately: the half starts over, once.
        if (candidates.count() == 0 && history != nullptr) {
            std::memset(history, 0, kHistoryLength);
        }
    }

    LotteryList<const ScrambleRaidStrongData*> shadows;
    if (m_run->table != nullptr) {
        for (const ScrambleRaidStrongData& row : m_run->table->getRaidStrong()) {
            if (row.used && row.value1 == kShadowKind && flagMet(app, row.value2)) {
                (void)shadows.add(&row, 1.0f);
            }
        }
    }
    // These refer to the run's arrays, so the names and levels written further down reach the
    // caller too. They are set before the early return and are usable even when no group comes
    // back.
    if (outOverrides != nullptr) {
        outOverrides->names = m_run->raidOverrideNames;
        outOverrides->levels = m_run->raidOverrideLevels;
    }
    std::uint16_t average = 0;
    // The party draw has its own stream, so it does not shift the numbers used for the group.
    drawRaidParty(false, nullptr, &average);

    if (candidates.count() == 0) {
        return nullptr;
    }
    const std::uint32_t j = candidates.items[LotteryList<std::uint32_t>::pickIndex(candidates.weights, &stream)];
    if (writeMark) {
        m_run->partyMark = static_cast<std::uint8_t>(j + 1);
    }
    MonsterEntry* group =
        table.tableEntry(floor->candidateGroups[kGroupPointSet][j], floor->candidateEntries[kGroupPointSet][j]);
    // The overrides are those of the draw that replaced the shadows: a later
    // draw of the same group (its shadows replaced in place) keeps them, so
    // the strong members go on standing at the party's level.
    bool hasShadow = false;
    // Only a draw that still finds a shadow may wipe the stored overrides. Levels are recorded
    // just by the call that replaces the name, and only if it passed outOverrides.
    for (const auto& name : group->names) {
        hasShadow = hasShadow || std::strcmp(name, kShadowName) == 0;
    }
    if (outOverrides != nullptr && hasShadow) {
        std::memset(m_run->raidOverrideNames, 0, sizeof m_run->raidOverrideNames);
        std::memset(m_run->raidOverrideLevels, 0, sizeof m_run->raidOverrideLevels);
    }
    std::uint32_t overrides = 0;
    for (std::uint32_t k = 0; k < MonsterEntry::kNames; ++k) {
        char* name = group->names[k];
        // Names of three characters or fewer count as empty places; they use up no random number.
        if (std::strlen(name) <= 3) {
            continue;
        }
        std::uint8_t& chance = group->chances[k];
        // The roll is written back as 100 or 0, which this test then skips, so a member's presence
        // is decided once per filled entry. A chance of 30 becomes 100 for a remainder of 29 and 0
        // for 30.
        if (chance >= 1 && chance <= 99) {
            chance = stream.next() % 100 < chance ? 100 : 0;
        }
        // Happens whatever the chance came to, so a shadow that stays away still uses up a strong
        // character. Once none are left, further shadows keep their name.
        if (std::strcmp(name, kShadowName) == 0 && shadows.count() != 0) {
            const std::uint32_t pick = LotteryList<const ScrambleRaidStrongData*>::pickIndex(shadows.weights, &stream);
            const ScrambleRaidStrongData* row = shadows.items[pick];
            // The drawn strong character leaves the candidates.
            for (std::uint32_t n = pick + 1; n < shadows.count(); ++n) {
                shadows.items[n - 1] = shadows.items[n];
                shadows.weights[n - 1] = shadows.weights[n];
            }
            // Both arrays must shrink together, since pickIndex works on the weights and its
            // result indexes the items.
            shadows.items.m_count = shadows.count() - 1;
            shadows.weights.m_count = shadows.items.count();
            (void)snprintf_s(name, MonsterEntry::kNameLength, "%s", row->name.c_str());
            // Shadows beyond the fourth are still replaced, but no level is recorded for them.
            if (outOverrides != nullptr && overrides < InfinityRun::kRaidOverrides) {
                (void)snprintf_s(m_run->raidOverrideNames[overrides], sizeof m_run->raidOverrideNames[overrides],
                                 "%s", name);
                m_run->raidOverrideLevels[overrides] = average;
                ++overrides;
            }
        }
        // Members are stored as indices into the entry's names, and the status lookup sees the
        // name after any replacement.
        if (outMembers != nullptr && chance == 100 && statusRowOf(app, name) != nullptr) {
            (void)outMembers->pushBack(static_cast<std::uint8_t>(k));
        }
    }
    return group;
}

MonsterEntry* Infinity::getRaidGroup(RaidOverrides* outOverrides) { return drawRaidGroup(outOverrides, nullptr, false); }

// Averages the levels of the members present and lists those found among the strong characters.
// out receives pointers, not copies. outAverage keeps its old value when there is no group or no
// member has a level.
void Infinity::getRaidGroupStrength(Zizuz::PArray<const ScrambleRaidStrongData*>& out, std::uint16_t* outAverage) {
    out.reset();
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    RaidOverrides overrides;
    Zizuz::PArray<std::uint8_t> members;
    const MonsterEntry* group = drawRaidGroup(&overrides, &members, false);
    if (group == nullptr) {
        return;
    }
    std::uint16_t sum = 0;
    std::uint16_t count = 0;
    for (const std::uint8_t k : members) {
        const char* name = group->names[k];
        if (std::strlen(name) < 3) {
            continue;
        }
        std::uint16_t level = 0;
        // A recorded override wins over the status table; level 0 means none was found, and the
        // status row is asked instead.
        for (std::uint32_t n = 0; n < InfinityRun::kRaidOverrides; ++n) {
            if (std::strcmp(overrides.names[n], name) == 0) {
                level = overrides.levels[n];
                break;
            }
        }
        if (level == 0) {
            const StatusData* row = statusRowOf(*m_run->app, name);
            level = row != nullptr ? static_cast<std::uint16_t>(row->enemyLevel()) : 0;
        }
        // A member without a level is left out of both the average and the list.
        if (level == 0) {
            continue;
        }
        sum = static_cast<std::uint16_t>(sum + level);
        count = static_cast<std::uint16_t>(count + 1);
        if (m_run->table != nullptr) {
            for (const ScrambleRaidStrongData& row : m_run->table->getRaidStrong()) {
                if (row.used && std::strcmp(row.name.c_str(), name) == 0) {
                    (void)out.pushBack(&row);
                    break;
                }
            }
        }
    }
    // The fraction is dropped: levels 10, 11, 12 and 12 sum to 45, and 45 / 4 gives 11.
    if (outAverage != nullptr && count != 0) {
        *outAverage = static_cast<std::uint16_t>(static_cast<float>(sum) / static_cast<float>(count));
    }
}
