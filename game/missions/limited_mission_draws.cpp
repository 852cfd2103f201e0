// The random draws that fill the empty limited-mission slots: a plan that
// keeps a mix of kinds on the board, then one creation per empty slot below
// the limit. Every choice among ids goes through randomChoice2 over the
// draw weights of the saved image.
#include <algorithm>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "game/missions/mission_mgr.h"

namespace {

// The three weight tables lie end to end in the array from getDrawWeights: characters at 0 to 63,
// groups at 64 to 95, missions at 96 to 195. Changing a count here means moving every offset after
// it.
constexpr std::uint32_t kCharacterWeights = 0;
constexpr std::uint32_t kCharacterWeightCount = 64;
constexpr std::uint32_t kGroupWeights = 64;
constexpr std::uint32_t kGroupWeightCount = 32;
constexpr std::uint32_t kMissionWeights = 96;
constexpr std::uint32_t kMissionWeightCount = 100;
// fill writes this state into a new mission; isBusy, holds and pairHolds take no notice of slots
// in another state.
constexpr std::uint8_t kInProgress = 1;
constexpr std::uint16_t kCraftCode = 262;
constexpr std::uint16_t kArtsCode = 1025;
// List limits of the candidate lists.
constexpr std::uint32_t kCharacterLimit = 64;
// These limits size the candidate lists. IdList::add drops ids past the limit without a signal, so
// larger tables need larger limits here.
constexpr std::uint32_t kGroupLimit = 32;
constexpr std::uint32_t kMissionLimit = 100;
constexpr std::uint32_t kArtsLimit = 128;
constexpr std::uint32_t kCraftSetLimit = 256;
// Kinds: 0 solo, 1 duo, 2 group, 3 general.
constexpr std::int32_t kSolo = 0;
constexpr std::int32_t kDuo = 1;
constexpr std::int32_t kGroup = 2;
constexpr std::int32_t kGeneral = 3;
// The planning tables by slot limit 1-10.
constexpr std::int32_t kGeneralMinimum[10] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4};
// Row is the slot limit minus 1. With a limit of 10 the board gets at least 4 general missions and
// the coin tosses in plan stop at 6.
constexpr std::int32_t kGeneralMaximum[10] = {1, 1, 1, 2, 3, 3, 4, 4, 6, 6};
constexpr std::int32_t kSoloMinimum[10] = {1, 1, 1, 1, 2, 2, 2, 3, 4, 4};
// Places the solo step tries to leave over for duo missions; the solo minimum goes before this
// reserve.
constexpr std::int32_t kSoloReserve[10] = {0, 0, 1, 0, 1, 1, 1, 1, 1, 1};
// Weights of the unplanned choice in the order solo, duo, group, general.
constexpr std::int32_t kKindOrder[4] = {kSolo, kDuo, kGroup, kGeneral};
// These are relative weights, not percentages: with the four kinds enabled they sum to 140, so
// solo has 50 chances in 140.
constexpr std::uint32_t kKindWeights[4] = {50, 20, 20, 50};
// The duo creator's ranking covers the five highest distinct levels.
constexpr std::uint32_t kRankedLevels = 5;
// The draw's common arguments.
constexpr std::int32_t kBaseWeight = 5;
constexpr std::int32_t kFactor = 1;
constexpr std::int32_t kLowest = -4;
constexpr std::int32_t kHighest = 4;

// A bounded list of ids built for one draw.
template <std::uint32_t N>
struct IdList {
    // Ids are kept unsigned, so -1 would be stored as 65535. contains casts its argument the same
    // way, which keeps the comparison consistent for negative ids.
    std::uint16_t ids[N] = {};
    std::uint32_t count = 0;
    void add(std::int32_t id) {
        if (count < N) {
            ids[count++] = static_cast<std::uint16_t>(id);
        }
    }
    bool contains(std::int32_t id) const {
        return std::find(ids, ids + count, static_cast<std::uint16_t>(id)) != ids + count;
    }
    // The entry at n leaves; the last takes its place.
    void removeAt(std::uint32_t n) {
        if (n < count) {
            // The order of the list is not kept: removing entry 0 of {4, 7, 9} leaves {9, 7}. A
            // loop that goes on after a removal would have to look at index n again; drawInto
            // stops instead.
            ids[n] = ids[--count];
        }
    }
};

}  // namespace

// ---- The draw ----

namespace {

// What one refresh plans and has created, by kind.
struct DrawPlan {
    // Both arrays are indexed by kind. fill keeps created from rising above planned, so created <
    // planned means that a planned mission of that kind is still owed.
    std::int32_t planned[4] = {};
    std::int32_t created[4] = {};
};

}  // namespace

// Does the work of one refresh or one planning call on the manager's own slots. The creators read
// the board afresh through getLimitedSlot and store through fill, so a later creation sees the
// earlier ones and its busy and duplicate tests hold.
class LimitedDraw {
public:
    explicit LimitedDraw(MissionMgr& set) : m_set(set) {}

    void refresh(bool clearAll, bool archive) {
        // Clearing comes before planning because plan counts what is still on the board and shares
        // out just the remaining places.
        m_set.clearLimitedSlots(clearAll, archive);
        plan();
        const std::uint32_t limit = m_set.getLimitedSlotLimit();
        std::uint32_t filled[MissionMgr::kLimitedSlots];
        std::uint32_t filledCount = 0;
        // usedSlots counts occupied slots past the limit too, so these take up room. Whenever the
        // count is below the limit, at least one slot under the limit is empty and the search
        // finds it.
        while (usedSlots() < limit) {
            std::uint32_t slot = limit;
            for (std::uint32_t n = 0; n < limit; ++n) {
                if (isEmpty(m_set.getLimitedSlot(n))) {
                    slot = n;
                    break;
                }
            }
            // A pass that creates nothing ends the loop. Without this break the same slot would be
            // found empty again and again when no kind has candidates.
            if (slot == limit || !createLimitedOne(slot)) {
                break;
            }
            filled[filledCount++] = slot;
        }
        // The first filled slot ends with the highest number.
        for (std::uint32_t n = filledCount; n-- > 0;) {
            MissionMgr::LimitedMissionState s = m_set.getLimitedSlot(filled[n]);
            s.createOrder = static_cast<std::uint16_t>(m_set.nextSequence());
            m_set.setLimitedSlot(filled[n], s);
        }
        m_set.renumberLimited();
    }

    const DrawPlan& getPlan() const { return m_plan; }

    // Shares the free places out by kind in the order group, general, solo, duo. u counts the
    // places used or already planned, and kinds counts missions on the board plus planned ones, so
    // the minimums and maximums apply to the whole board and not just to new missions. A full
    // board leaves the plan at zero.
    void plan() {
        m_plan = DrawPlan();
        const std::int32_t m = static_cast<std::int32_t>(m_set.getLimitedSlotLimit());
        std::int32_t u = static_cast<std::int32_t>(usedSlots());
        if (u >= m) {
            return;
        }
        std::int32_t kinds[4] = {};
        for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
            const MissionMgr::LimitedMissionState s = m_set.getLimitedSlot(n);
            const MissionMgr::LimitedMission* mission = isEmpty(s) ? nullptr : m_set.m_tables.findLimitedMission(s.id);
            // The range test protects the index into kinds. A mission of another kind, or one
            // without a table row, still takes a place in u but counts toward no kind.
            if (mission != nullptr && mission->kind >= 0 && mission->kind < 4) {
                ++kinds[mission->kind];
            }
        }
        // The early return above also covers a limit of 0, so row cannot become negative here. The
        // tables have ten rows, so the limit must not pass 10.
        const std::uint32_t row = static_cast<std::uint32_t>(m - 1);
        // At most one group mission, when a group can take one.
        if (m_set.m_tables.isLimitedKindEnabled(kGroup)) {
            std::int32_t drawable = 0;
            std::int32_t pending = 0;
            for (const MissionMgr::CharGroup& group : m_set.m_tables.getCharGroups()) {
                if (group.memberCount > 6 || !allMembersAvailable(group)) {
                    continue;
                }
                const bool first = m_set.isFirstMissionPending(group);
                pending += first ? 1 : 0;
                // A group whose first mission is pending counts in both totals; one with just
                // regular missions counts as drawable alone.
                drawable += first || hasRegularMission(group) ? 1 : 0;
            }
            // One pending first mission is enough to plan a group. Otherwise two drawable groups
            // are needed, so a lone group with regular missions is not planned. Limits of 1 and 2
            // get no group here.
            if (drawable > 0 && m > 2 && kinds[kGroup] == 0 && (pending > 0 || drawable > 1)) {
                ++m_plan.planned[kGroup];
                ++kinds[kGroup];
                ++u;
            }
        }
        // General missions between their minimum and maximum.
        while (u < m) {
            // Below the minimum nothing is rolled. From the minimum up to the maximum each further
            // mission has an even chance, since rolls of 50 to 99 stop the loop.
            if (kinds[kGeneral] >= kGeneralMinimum[row] &&
                (kinds[kGeneral] >= kGeneralMaximum[row] || randomIntRange(0, 100) > 49)) {
                break;
            }
            ++m_plan.planned[kGeneral];
            ++kinds[kGeneral];
            ++u;
        }
        // Solo missions, one fewer beside a group mission.
        if (u < m) {
            std::int32_t lo = kSoloMinimum[row];
            if (kinds[kGroup] > 0 && m > 3 && lo > 0) {
                --lo;
            }
            const std::int32_t free = m - u;
            // Worked example: limit 10, one group and four general missions planned on an empty
            // board. lo drops from 4 to 3, free is 5, the reserve is 1, so hi is max(3, 4) = 4.
            const std::int32_t hi = std::max(lo, free < kSoloReserve[row] ? 0 : free - kSoloReserve[row]);
            while (u < m) {
                // Past the minimum, rolls of 0 to 74 add another solo mission, a chance of three
                // in four, until hi is reached. In the example above that gives 3 or 4 solo
                // missions and leaves 2 or 1 for duos.
                if (kinds[kSolo] >= lo && (kinds[kSolo] >= hi || randomIntRange(0, 100) > 74)) {
                    break;
                }
                ++m_plan.planned[kSolo];
                ++kinds[kSolo];
                ++u;
            }
        }
        // Duo missions for every place left.
        m_plan.planned[kDuo] += m - u;
    }

private:
    static bool isEmpty(const MissionMgr::LimitedMissionState& s) { return s.id == -1; }

    std::uint32_t usedSlots() const {
        std::uint32_t used = 0;
        for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
            used += isEmpty(m_set.getLimitedSlot(n)) ? 0 : 1;
        }
        return used;
    }

    bool allMembersAvailable(const MissionMgr::CharGroup& group) const {
        // At most six members are read. Callers turn away groups with a larger memberCount first,
        // so a true result covers the whole group.
        for (std::uint32_t n = 0; n < group.memberCount && n < 6; ++n) {
            if (!m_set.isMissionCharAvailable(group.members[n])) {
                return false;
            }
        }
        return true;
    }

    static bool hasRegularMission(const MissionMgr::CharGroup& group) {
        return std::any_of(group.missions, group.missions + 4, [](std::int16_t id) { return id != -1; });
    }

    bool isEnabled(std::int16_t chr) const {
        const MissionMgr::CharPersonal* row = m_set.m_tables.findCharPersonal(chr);
        return row != nullptr && row->enabled != 0;
    }

    // chr1 or chr2 of a slot in progress.
    bool isBusy(std::int16_t chr) const {
        for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
            const MissionMgr::LimitedMissionState s = m_set.getLimitedSlot(n);
            if (!isEmpty(s) && s.state == kInProgress && (s.chr1 == chr || s.chr2 == chr)) {
                return true;
            }
        }
        return false;
    }

    // A slot in progress holds the mission (for the character, when given).
    bool holds(std::int16_t mission, std::int16_t chr = -1) const {
        for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
            const MissionMgr::LimitedMissionState s = m_set.getLimitedSlot(n);
            if (!isEmpty(s) && s.state == kInProgress && s.id == mission && (chr == -1 || s.chr1 == chr)) {
                return true;
            }
        }
        return false;
    }

    // The same test that createSolo uses to build its mission list, so a character that passes
    // here has at least one mission to draw from.
    bool hasFreePersonalMission(const MissionMgr::CharPersonal& row) const {
        return std::any_of(row.missions, row.missions + 4,
                           [&](std::int16_t id) { return id != -1 && !holds(id, row.chr); });
    }

    // table is the offset of the weight block for this sort of id and length its size; they must
    // be passed as a matching pair.
    std::int16_t draw(const std::uint16_t* ids, std::uint32_t count, std::uint32_t table, std::uint32_t length) {
        return static_cast<std::int16_t>(m_set.randomChoice2(ids, kBaseWeight, count, m_set.getDrawWeights() + table,
                                                             length, kFactor, kLowest, kHighest));
    }
    template <std::uint32_t N>
    std::int16_t drawCharacter(const IdList<N>& list) {
        return draw(list.ids, list.count, kCharacterWeights, kCharacterWeightCount);
    }
    template <std::uint32_t N>
    std::int16_t drawMission(const IdList<N>& list) {
        return draw(list.ids, list.count, kMissionWeights, kMissionWeightCount);
    }
    const MissionMgr::LimitedMission* missionAt(const std::uint16_t* ids, std::uint32_t n) const {
        return m_set.m_tables.findLimitedMission(static_cast<std::int16_t>(ids[n]));
    }
    // The first candidate of the code leaves when it cannot be given; then
    // the draw among the rest, its id and a random level into the state.
    template <std::uint32_t N>
    const MissionMgr::LimitedMission* drawInto(IdList<N>& missions, std::uint16_t code, bool unusable,
                                                    MissionMgr::LimitedMissionState& s) {
        // Just the first match is removed. createSolo and createGeneral therefore check the code
        // of the drawn mission again before they use it. Callers with nothing to exclude pass code
        // 0 and unusable false, which skips this loop.
        for (std::uint32_t n = 0; unusable && n < missions.count; ++n) {
            const MissionMgr::LimitedMission* m = missionAt(missions.ids, n);
            if (m != nullptr && m->code == code) {
                missions.removeAt(n);
                break;
            }
        }
        if (missions.count == 0) {
            return nullptr;
        }
        // The id is written before the table lookup, so on a null result s may be partly filled
        // and the caller must drop it.
        s.id = drawMission(missions);
        const MissionMgr::LimitedMission* mission = m_set.m_tables.findLimitedMission(s.id);
        if (mission != nullptr) {
            s.level = randomLevel(*mission);
        }
        return mission;
    }

    // Uniformly among the levels whose counts are not 0; 0 when none is.
    static std::uint16_t randomLevel(const MissionMgr::LimitedMission& mission) {
        std::uint16_t levels[kLimitedLevels];
        std::uint32_t count = 0;
        for (std::uint16_t level = 0; level < kLimitedLevels; ++level) {
            if (mission.counts[level] != 0) {
                levels[count++] = level;
            }
        }
        // The upper bound of randomIntRange is exclusive, as its use as an index here needs. With
        // counts other than 0 at levels 0 and 2 alone, each of the two has an even chance.
        return count != 0 ? levels[randomIntRange(0, count)] : 0;
    }

    // Uniformly among the character's craft sets that hold a craft it has
    // learned; -1 when none does.
    std::int16_t drawCraftSet(std::int16_t chr) const {
        IdList<kCraftSetLimit> sets;
        for (const MissionMgr::CraftSet& row : m_set.m_tables.getCraftSets()) {
            if (row.chr != chr) {
                continue;
            }
            // One learned craft out of the four is enough for the set to qualify; -1 marks an
            // unused place in the row.
            const bool learned = std::any_of(row.crafts, row.crafts + 4, [&](std::int16_t craft) {
                return craft != -1 && m_set.isCraftLearned(chr, craft);
            });
            if (learned) {
                sets.add(row.id);
            }
        }
        return sets.count != 0 ? static_cast<std::int16_t>(sets.ids[randomIntRange(0, sets.count)]) : -1;
    }

    // The character fallback list.
    IdList<kCharacterLimit> fallbackCharacters(bool allowDisabled, bool freeMission) const {
        IdList<kCharacterLimit> list;
        for (const MissionMgr::CharPersonal& row : m_set.m_tables.getCharPersonal()) {
            if (m_set.isMissionCharAvailable(row.chr) && (allowDisabled || row.enabled != 0) &&
                (!freeMission || hasFreePersonalMission(row))) {
                list.add(row.chr);
            }
        }
        return list;
    }

    // The last step of every creator, reached when nothing can fail any more. s comes by value and
    // is completed here. Setting the state to in progress is what makes the next creation see
    // these characters and this mission as taken.
    void fill(std::uint32_t slot, std::int32_t kind, MissionMgr::LimitedMissionState s) {
        s.itemRate = m_set.m_tables.getItemRate();
        s.flags |= kLimitedNewBit;
        s.state = kInProgress;
        s.createOrder = static_cast<std::uint16_t>(m_set.nextSequence());
        m_set.setLimitedSlot(slot, s);
        // A kind can be created beyond its plan when it stands in for one that failed. The cap
        // keeps such extras out of the count: with 2 planned and 2 created, a third leaves created
        // at 2.
        if (m_plan.created[kind] < m_plan.planned[kind]) {
            ++m_plan.created[kind];
        }
    }

    bool createSolo(std::uint32_t slot) {
        IdList<kCharacterLimit> characters;
        for (const MissionMgr::CharPersonal& row : m_set.m_tables.getCharPersonal()) {
            // No test of enabled here, which is why the fallback below is called with
            // allowDisabled set: it relaxes the busy test and nothing else.
            if (!isBusy(row.chr) && m_set.isMissionCharAvailable(row.chr) && hasFreePersonalMission(row)) {
                characters.add(row.chr);
            }
        }
        if (characters.count == 0) {
            characters = fallbackCharacters(true, true);
        }
        if (characters.count == 0) {
            return false;
        }
        const auto chr = drawCharacter(characters);
        const MissionMgr::CharPersonal* row = m_set.m_tables.findCharPersonal(chr);
        if (row == nullptr) {
            return false;
        }
        IdList<4> missions;
        for (std::int16_t id : row->missions) {
            // Skips missions this character already has in progress, so a busy character from the
            // fallback gets a different one.
            if (id != -1 && !holds(id, chr)) {
                missions.add(id);
            }
        }
        // Drawn before the mission, because the lack of a usable set decides whether craft
        // missions may stay among the candidates.
        const std::int16_t craftSet = drawCraftSet(chr);
        // A craft mission needs a craft set the character can use.
        MissionMgr::LimitedMissionState s;
        const MissionMgr::LimitedMission* mission = drawInto(missions, kCraftCode, craftSet == -1, s);
        if (mission == nullptr || (mission->code == kCraftCode && craftSet == -1)) {
            return false;
        }
        s.chr1 = chr;
        if (mission->code == kCraftCode) {
            s.craftSet = craftSet;
        }
        fill(slot, kSolo, s);
        return true;
    }

    // Works in three steps: a first character from the top levels, a partner for it, then a duo
    // mission the two do not already share. Each step has its own fallback or gives up without
    // touching the slot.
    bool createDuo(std::uint32_t slot) {
        // The characters of the five highest distinct levels.
        std::int16_t ranked[kCharacterLimit];
        std::int32_t levels[kCharacterLimit];
        std::uint32_t rankedCount = 0;
        for (const MissionMgr::CharPersonal& row : m_set.m_tables.getCharPersonal()) {
            if (row.enabled != 0 && m_set.isMissionCharAvailable(row.chr) && rankedCount < kCharacterLimit) {
                ranked[rankedCount] = row.chr;
                levels[rankedCount] = m_set.characterLevel(row.chr);
                ++rankedCount;
            }
        }
        // Bubble sort from the highest level down, moving both arrays together. Equal levels are
        // not swapped, so they stay side by side in table order, as the count of distinct levels
        // below requires.
        for (std::uint32_t pass = 0; pass + 1 < rankedCount; ++pass) {
            for (std::uint32_t n = 0; n + 1 < rankedCount - pass; ++n) {
                if (levels[n] < levels[n + 1]) {
                    std::swap(levels[n], levels[n + 1]);
                    std::swap(ranked[n], ranked[n + 1]);
                }
            }
        }
        bool marked[kCharacterLimit] = {};
        std::uint32_t distinct = 0;
        for (std::uint32_t n = 0; n < rankedCount; ++n) {
            // Levels 50, 50, 48, 47, 45, 44, 43 count as 1, 1, 2, 3, 4, 5, 6. The first six
            // characters are marked and the one at 43 ends the loop.
            if (n == 0 || levels[n] != levels[n - 1]) {
                ++distinct;
            }
            if (distinct > kRankedLevels) {
                break;
            }
            // marked is indexed by character id, not by rank, so ids outside 0 to 63 are left out
            // here and again when firsts is built.
            if (ranked[n] >= 0 && ranked[n] < static_cast<std::int16_t>(kCharacterLimit)) {
                marked[ranked[n]] = true;
            }
        }
        IdList<kCharacterLimit> firsts;
        for (const MissionMgr::CharPersonal& row : m_set.m_tables.getCharPersonal()) {
            if (row.chr >= 0 && row.chr < static_cast<std::int16_t>(kCharacterLimit) && marked[row.chr] &&
                !isBusy(row.chr) && row.enabled != 0 && m_set.isMissionCharAvailable(row.chr)) {
                firsts.add(row.chr);
            }
        }
        if (firsts.count == 0) {
            // Gives up the level ranking and the busy test but still asks for enabled, available
            // characters.
            firsts = fallbackCharacters(false, false);
        }
        if (firsts.count == 0) {
            return false;
        }
        const auto c = drawCharacter(firsts);
        // The partner by c's weights among the enabled, available, idle others.
        IdList<kCharacterLimit> partners;
        for (const MissionMgr::CharPersonal& row : m_set.m_tables.getCharPersonal()) {
            if (row.chr != c && row.enabled != 0 && m_set.isMissionCharAvailable(row.chr) && !isBusy(row.chr)) {
                partners.add(row.chr);
            }
        }
        std::int16_t partner = -1;
        const MissionMgr::DuoPartner* weights = m_set.m_tables.findDuoPartner(c);
        if (weights != nullptr && partners.count != 0) {
            std::uint32_t sum = 0;
            std::uint32_t each[kCharacterLimit];
            for (std::uint32_t n = 0; n < partners.count; ++n) {
                const std::uint16_t id = partners.ids[n];
                // Weights are read for ids up to 50; a higher id gets 0 and can be chosen here
                // only when the whole sum is 0.
                each[n] = id <= 50 && id != static_cast<std::uint16_t>(c) ? weights->weight[id] : 0;
                sum += each[n];
            }
            std::uint32_t chosen = 0;
            if (sum == 0) {
                chosen = randomIntRange(0, partners.count);
            } else {
                const std::uint32_t r = randomIntRange(0, sum);
                std::uint32_t running = 0;
                // Weights 10, 0, 30 give r from 0 to 39: 0 to 9 picks the first, 10 to 39 the
                // third. The entry with 0 adds nothing to the running sum and is passed over. The
                // last entry needs no test, as it takes what remains.
                for (chosen = 0; chosen + 1 < partners.count; ++chosen) {
                    running += each[chosen];
                    if (running > r) {
                        break;
                    }
                }
            }
            partner = static_cast<std::int16_t>(partners.ids[chosen]);
        }
        // Reached when c has no weight row or nobody else is idle. The busy test is dropped from
        // here on.
        if (partner == -1) {
            // Anyone not paired with c already, else anyone but c.
            IdList<kCharacterLimit> paired;
            // c goes into the list first so that the search below cannot pair it with itself.
            paired.add(c);
            for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
                const MissionMgr::LimitedMissionState s = m_set.getLimitedSlot(n);
                const MissionMgr::LimitedMission* m = isEmpty(s) ? nullptr : m_set.m_tables.findLimitedMission(s.id);
                if (m != nullptr && m->kind == kDuo && s.state == kInProgress && (s.chr1 == c || s.chr2 == c)) {
                    paired.add(s.chr1 == c ? s.chr2 : s.chr1);
                }
            }
            IdList<kCharacterLimit> others;
            for (const MissionMgr::CharPersonal& row : m_set.m_tables.getCharPersonal()) {
                if (row.enabled != 0 && m_set.isMissionCharAvailable(row.chr) && !paired.contains(row.chr)) {
                    others.add(row.chr);
                }
            }
            if (others.count == 0) {
                for (const MissionMgr::CharPersonal& row : m_set.m_tables.getCharPersonal()) {
                    if (row.chr != c && row.enabled != 0 && m_set.isMissionCharAvailable(row.chr)) {
                        others.add(row.chr);
                    }
                }
            }
            if (others.count != 0) {
                partner = drawCharacter(others);
            }
        }
        // Also covers a draw that found nobody, since partner then still holds -1.
        if (partner == -1 || partner == c) {
            return false;
        }
        IdList<kMissionLimit> missions;
        for (const MissionMgr::LimitedMission& m : m_set.m_tables.getLimitedMissions()) {
            if (m.id != -1 && m.kind == kDuo && m.drawable != 0 && !pairHolds(m.id, c, partner)) {
                missions.add(m.id);
            }
        }
        MissionMgr::LimitedMissionState s;
        if (drawInto(missions, 0, false, s) == nullptr) {
            return false;
        }
        s.chr1 = c;
        s.chr2 = partner;
        fill(slot, kDuo, s);
        return true;
    }

    // The order of the two does not matter: a mission held by 3 and 8 also counts as held by 8 and
    // 3.
    bool pairHolds(std::int16_t mission, std::int16_t a, std::int16_t b) const {
        for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
            const MissionMgr::LimitedMissionState s = m_set.getLimitedSlot(n);
            if (!isEmpty(s) && s.state == kInProgress && s.id == mission &&
                ((s.chr1 == a && s.chr2 == b) || (s.chr1 == b && s.chr2 == a))) {
                return true;
            }
        }
        return false;
    }

    bool createGroup(std::uint32_t slot) {
        IdList<MissionMgr::kLimitedSlots> onBoard;
        for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
            const MissionMgr::LimitedMissionState s = m_set.getLimitedSlot(n);
            // Any occupied slot with a group counts, whatever its state, so a group cannot be on
            // the board twice through this creator.
            if (!isEmpty(s) && s.group != -1) {
                onBoard.add(s.group);
            }
        }
        const auto candidates = [&](bool firstOnly) {
            IdList<kGroupLimit> list;
            for (const MissionMgr::CharGroup& group : m_set.m_tables.getCharGroups()) {
                if (onBoard.contains(group.id) || group.memberCount > 6 || !allMembersAvailable(group)) {
                    continue;
                }
                const bool first = m_set.isFirstMissionPending(group);
                if (first || (!firstOnly && hasRegularMission(group))) {
                    list.add(group.id);
                }
            }
            return list;
        };
        // Groups with a pending first mission go before the others. The wider list, which adds
        // groups with regular missions, is built when there are none.
        IdList<kGroupLimit> groups = candidates(true);
        if (groups.count == 0) {
            groups = candidates(false);
        }
        if (groups.count == 0) {
            return false;
        }
        const auto groupId = draw(groups.ids, groups.count, kGroupWeights, kGroupWeightCount);
        const MissionMgr::CharGroup* group = m_set.m_tables.findCharGroup(groupId);
        if (group == nullptr) {
            return false;
        }
        MissionMgr::LimitedMissionState s;
        s.group = groupId;
        if (m_set.isFirstMissionPending(*group)) {
            // A first mission skips the draw: its id and level come straight from the group's row,
            // and the flag marks it as the first.
            s.id = group->firstMission;
            s.level = group->firstLevel;
            s.flags |= kLimitedFirstPendingBit;
        } else {
            IdList<4> missions;
            for (std::int16_t id : group->missions) {
                if (id != -1 && !holds(id)) {
                    missions.add(id);
                }
            }
            // When all the group's regular missions are in progress elsewhere, a repeat is
            // accepted rather than leaving the group without one.
            if (missions.count == 0) {
                for (std::int16_t id : group->missions) {
                    if (id != -1) {
                        missions.add(id);
                    }
                }
            }
            if (drawInto(missions, 0, false, s) == nullptr) {
                return false;
            }
        }
        fill(slot, kGroup, s);
        return true;
    }

    bool createGeneral(std::uint32_t slot) {
        IdList<kMissionLimit> missions;
        for (const MissionMgr::LimitedMission& m : m_set.m_tables.getLimitedMissions()) {
            if (m.id != -1 && m.kind == kGeneral && m.drawable != 0 && !holds(m.id)) {
                missions.add(m.id);
            }
        }
        IdList<kArtsLimit> arts;
        for (const MissionMgr::ArtsPermission& row : m_set.m_tables.getArtsPermissions()) {
            // A row with flag 0 is permitted without a condition; otherwise its flag must be set.
            if (row.arts != -1 && (row.flag == 0 || m_set.flagSet(row.flag))) {
                arts.add(row.arts);
            }
        }
        // An arts mission needs a permitted arts.
        MissionMgr::LimitedMissionState s;
        const MissionMgr::LimitedMission* mission = drawInto(missions, kArtsCode, arts.count == 0, s);
        if (mission == nullptr || (mission->code == kArtsCode && arts.count == 0)) {
            return false;
        }
        if (mission->code == kArtsCode) {
            // Chosen uniformly, without the saved draw weights. The check above guarantees that
            // the list is not empty here.
            s.arts = static_cast<std::int16_t>(arts.ids[randomIntRange(0, arts.count)]);
        }
        fill(slot, kGeneral, s);
        return true;
    }

    bool create(std::int32_t kind, std::uint32_t slot) {
        switch (kind) {
        case kSolo: return createSolo(slot);
        case kDuo: return createDuo(slot);
        case kGroup: return createGroup(slot);
        case kGeneral: return createGeneral(slot);
        default: return false;
        }
    }

    std::int32_t chooseLimitedKind() {
        // Planned missions come first. A kind that failed stays owed, so it is tried first again
        // for the next slot.
        for (const std::int32_t kind : {kGroup, kGeneral, kSolo, kDuo}) {
            if (m_plan.created[kind] < m_plan.planned[kind]) {
                return kind;
            }
        }
        std::uint32_t sum = 0;
        for (std::uint32_t n = 0; n < 4; ++n) {
            sum += m_set.m_tables.isLimitedKindEnabled(static_cast<std::uint32_t>(kKindOrder[n])) ? kKindWeights[n] : 0;
        }
        if (sum == 0) {
            return -1;
        }
        // With just solo and general enabled the sum is 100: 0 to 49 gives solo and 50 to 99
        // general. Disabled kinds must be skipped in both loops, or the running sum would not
        // match the range of r.
        const std::uint32_t r = randomIntRange(0, sum);
        std::uint32_t running = 0;
        for (std::uint32_t n = 0; n < 4; ++n) {
            if (!m_set.m_tables.isLimitedKindEnabled(static_cast<std::uint32_t>(kKindOrder[n]))) {
                continue;
            }
            running += kKindWeights[n];
            if (running > r) {
                return kKindOrder[n];
            }
        }
        return -1;
    }

    bool createLimitedOne(std::uint32_t slot) {
        const std::int32_t kind = chooseLimitedKind();
        // kind is -1 when nothing is owed and no kind is enabled; the test keeps it from create.
        if (kind >= 0 && create(kind, slot)) {
            return true;
        }
        // The others in turn: solo, duo, general, group.
        for (const std::int32_t other : {kSolo, kDuo, kGeneral, kGroup}) {
            // The kind already tried is left out. False from here means that no kind could fill
            // the slot, which ends the loop in refresh.
            if (other != kind && m_set.m_tables.isLimitedKindEnabled(static_cast<std::uint32_t>(other)) && create(other, slot)) {
                return true;
            }
        }
        return false;
    }

    MissionMgr& m_set;
    DrawPlan m_plan;
};

void MissionMgr::refreshLimitedMissions(bool clearAll, bool archive) {
    LimitedDraw draw(*this);
    draw.refresh(clearAll, archive);
}

void MissionMgr::planLimitedDraw(std::int32_t planned[4]) {
    // Plans without clearing or creating, so the slots stay as they are. The plan contains random
    // rolls: two calls on the same board can differ, and refreshLimitedMissions makes a plan of
    // its own.
    LimitedDraw draw(*this);
    draw.plan();
    // planned must have room for four counts, in the order solo, duo, group, general.
    std::memcpy(planned, draw.getPlan().planned, sizeof(std::int32_t) * 4);
}
