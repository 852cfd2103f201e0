// One condition's truth and progress, and the update step that evaluates the
// missions again when something changed.
#include <algorithm>
#include <cstring>

#include "game/missions/mission_mgr.h"

namespace {

constexpr std::uint32_t kOpenCountOffset = 4800;

// Clamping before the cast matters: 65,536 would otherwise narrow to 0 and fail a condition that
// it meets.
std::uint16_t held(std::int64_t value) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, 65535)); }

bool isCounterCode(std::uint16_t code) {
    for (std::uint32_t kind = 0; kind < MissionMgr::kConditionKinds; ++kind) {
        if (MissionMgr::counterCode(kind) == code) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Reads state without changing it. The result and the progress are worked out separately, and a
// code that is neither handled here nor a counter code gives false without progress. Counter
// conditions keep their required amount in a, while works, items and master missions use a as the
// number to look up and b as the amount.
MissionMgr::Evaluation MissionMgr::evaluate(const Condition& condition) const {
    // Flag number 0 means no flag is named and counts as met, whichever state is wanted.
    const auto flagOrZero = [this](std::uint16_t flag, bool wanted) { return flag == 0 || flagSet(flag) == wanted; };
    bool result = false;
    Progress progress;
    bool hasProgress = true;
    switch (condition.code) {
    case 0:
        result = true;
        progress = {1, 1};
        break;
    case 1: progress = {0, 1}; break;
    case 16:
    case 17:
    case 18:
        result = condition.code == 16   ? flagOrZero(condition.a, true)
                 : condition.code == 17 ? flagOrZero(condition.a, false)
                                        : flagOrZero(condition.a, true) && flagOrZero(condition.b, false);
        progress = {static_cast<std::uint16_t>(result ? 1 : 0), 1};
        break;
    case 32:
    case 48: {
        std::int64_t value = 0;
        if (condition.code == 32) {
            value = m_works.get != nullptr ? m_works.get(m_works.owner, condition.a) : 0;
        } else {
            value = m_works.itemCount != nullptr ? m_works.itemCount(m_works.owner, condition.a) : 0;
        }
        const std::uint16_t have = held(value);
        // With b at 10, a value of 25 gives true and 10/10, and a value of 7 gives false and 7/10.
        result = have >= condition.b;
        progress = {std::min(have, condition.b), condition.b};
        break;
    }
    // Measures another master mission. An open one supplies its last stored progress, so the
    // answer can lag until that mission is evaluated again; a cleared or rewarded one counts as
    // the full amount, and a closed one as 0. An id outside the table fails with 0 progress.
    case 256: {
        const std::uint16_t id = condition.a;
        if (id >= kMasterMissions || m_tables.findMasterMission(static_cast<std::int16_t>(id)) == nullptr) {
            progress = {0, condition.b};
            break;
        }
        const std::uint8_t state = getMasterState(id);
        std::uint16_t value = 0;
        if (state == kOpen) {
            value = m_masterProgress[id].current;
        } else if (state == kCleared || state == kRewarded) {
            value = condition.b;
        }
        result = value >= condition.b;
        progress = {std::min(value, condition.b), condition.b};
        break;
    }
    default:
        if (isCounterCode(condition.code)) {
            const std::uint16_t counter = held(getCounter(condition.code));
            result = counter >= condition.a;
            progress = {std::min(counter, condition.a), condition.a};
        } else {
            hasProgress = false;
        }
        break;
    }
    if (hasProgress) {
        // A required amount of 0 is met at once but would give 0/0. The target becomes 1, so such
        // a condition reports true with progress 0/1; completion must be taken from the result,
        // not from the progress.
        if (progress.target == 0) {
            progress.target = 1;
        }
        progress.current = std::min(progress.current, progress.target);
    }
    return Evaluation::of(progress, result, hasProgress);
}

// progressOut keeps its old contents when the condition has no progress, so the caller must have
// set it beforehand.
bool MissionMgr::evaluateCondition(const Condition& condition, Progress* progressOut) const {
    const Evaluation evaluation = evaluate(condition);
    if (progressOut != nullptr && evaluation.hasProgress()) {
        *progressOut = evaluation.progress();
    }
    return evaluation.result();
}

// One pass over the masters, returning true if a state or a progress value moved. The enabled
// switch holds back opening only; missions already open are still tested for clearing. A mission
// whose prerequisite comes later in the walk may need another pass, which is why update keeps the
// dirty flag after a change.
bool MissionMgr::evaluateMasters() {
    bool changed = false;
    const bool enabled = isMasterEnabled();
    forEachMaster(*this, [&](const MasterMission& mission, std::uint32_t id) {
        if (getMasterState(id) == kClosed && enabled) {
            const std::int16_t before = mission.prerequisite;
            // -1 means no prerequisite, and other negative ids block the mission. The earlier
            // mission need only have left the closed state; it does not have to be cleared.
            const bool mayOpen = before == -1 || (before >= 0 && before < static_cast<std::int16_t>(kMasterMissions) &&
                                                  getMasterState(static_cast<std::uint32_t>(before)) != kClosed);
            if (mayOpen && evaluateCondition(mission.unlock[0], nullptr) &&
                evaluateCondition(mission.unlock[1], nullptr)) {
                setMasterFlags(id, kMasterNewBit);
                setMasterState(id, kOpen);
                // An order already given is kept. Otherwise the mission takes the next place: with
                // 4 opened so far it gets 5, and the count becomes 5.
                if (getMasterOpenOrder(id) == 0) {
                    const std::int32_t order = getOpenCount() + 1;
                    setMasterOpenOrder(id, static_cast<std::uint16_t>(order));
                    setOpenCount(order);
                }
                changed = true;
            }
        }
        // The state is read again, so a mission opened just above can be cleared in the same pass.
        if (getMasterState(id) == kOpen) {
            const Evaluation clear = evaluate(mission.clear);
            if (clear.result()) {
                setMasterState(id, kCleared);
                changed = true;
            } else if (clear.hasProgress() && !(clear.progress() == m_masterProgress[id])) {
                changed = true;
            }
            if (clear.hasProgress()) {
                m_masterProgress[id] = clear.progress();
            }
        }
    });
    return changed;
}

void MissionMgr::rebuildMasterProgress() {
    std::uint32_t rows = 0;
    for (const MasterMission& mission : m_tables.getMasterMissions()) {
        if (rows++ >= kMasterMissions) {
            break;
        }
        // The unsigned cast turns a negative id into a large one, so the single range check
        // rejects both ends.
        const std::uint32_t id = static_cast<std::uint16_t>(mission.id);
        if (id >= kMasterMissions || getMasterState(id) == kClosed) {
            continue;
        }
        (void)evaluateCondition(mission.clear, &m_masterProgress[id]);
        // A finished mission stays full even if its source has dropped since: a clear condition of
        // 10 items with 3 left is stored as 10/10, not 3/10.
        if (getMasterState(id) == kCleared || getMasterState(id) == kRewarded) {
            m_masterProgress[id].current = m_masterProgress[id].target;
        }
    }
}

// Closes gaps so that orders run from 1 to the count, as evaluateMasters needs to hand out count +
// 1 without a clash. Orders 2, 5 and 9 become 1, 2 and 3, and the count becomes 3. The row cap
// also keeps the local array from overflowing.
void MissionMgr::renumberOpenOrders() {
    struct Opened {
        std::uint16_t order;
        std::uint16_t id;
        std::uint16_t row;
    };
    Opened opened[kMasterMissions];
    std::uint32_t count = 0;
    std::uint32_t rows = 0;
    for (const MasterMission& mission : m_tables.getMasterMissions()) {
        if (rows++ >= kMasterMissions) {
            break;
        }
        const std::uint32_t id = static_cast<std::uint16_t>(mission.id);
        if (id < kMasterMissions && getMasterOpenOrder(id) != 0) {
            opened[count] = {getMasterOpenOrder(id), static_cast<std::uint16_t>(id), static_cast<std::uint16_t>(count)};
            ++count;
        }
    }
    // Equal orders (a damaged image) keep their table order.
    std::sort(opened, opened + count,
              [](const Opened& a, const Opened& b) { return a.order != b.order ? a.order < b.order : a.row < b.row; });
    for (std::uint32_t n = 0; n < count; ++n) {
        setMasterOpenOrder(opened[n].id, static_cast<std::uint16_t>(n + 1));
    }
    setOpenCount(static_cast<std::int32_t>(count));
}

// A plain call makes one pass, so a chain of unlocks may spread over several calls; a full call
// repeats until a pass changes nothing. Renumbering has to come before the passes because newly
// opened missions take their order from the open count.
void MissionMgr::update(bool full) {
    if (full) {
        rebuildMasterProgress();
        renumberOpenOrders();
        renumberLimited();
    }
    bool changed = true;
    // Every pass that changes something opens, clears or advances a mission,
    // so a full evaluation settles; the bound keeps a damaged table from
    // holding the frame.
    for (std::uint32_t pass = 0; changed && pass < 4 * kMasterMissions + 64; ++pass) {
        changed = false;
        if (m_masterDirty) {
            if (evaluateMasters()) {
                changed = true;
            } else {
                // Cleared only after a pass that found nothing to change. If the loop stops
                // earlier, the flag stays set and the next update carries on.
                m_masterDirty = false;
            }
        }
        if (m_limitedDirty) {
            if (checkLimitedCompletion()) {
                changed = true;
            } else {
                m_limitedDirty = false;
            }
        }
        if (!full) {
            break;
        }
    }
}

// The count lives inside the byte image, so it is saved and restored with it. Copying with memcpy
// avoids reading the bytes through an int32 pointer.
std::int32_t MissionMgr::getOpenCount() const {
    std::int32_t count;
    std::memcpy(&count, m_data + kOpenCountOffset, sizeof count);
    return count;
}

void MissionMgr::setOpenCount(std::int32_t count) { std::memcpy(m_data + kOpenCountOffset, &count, sizeof count); }
