// The scramble raid's battlefield: the party in rows of four facing the
// enemy group, the group in rows of its entry's size, each member placed by
// the widths of the members before it.
#include <algorithm>
#include <numbers>

#include "game/app/battle_proc_base.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/monster_table.h"
#include "game/tables/status_table.h"

namespace {

// Works out where one raid character stands and hands that position to the field scene, starting
// from scratch for each call. Both sides share the row arithmetic: widths are summed per row, the
// widest member sets the row's depth, and a member's place follows from those before it. The enemy
// group comes from drawRaidGroup, which restarts its random stream, so separate calls for separate
// slots agree on one group while flags and history stay unchanged.
constexpr std::uint32_t kFormationRows = 4;
constexpr std::uint32_t kPartyPerRow = 4;
constexpr float kPartyWidth = 2.0f;
constexpr float kEnemyRowGap = 2.0f;
constexpr float kGroundHeight = 19.0f;
constexpr float kFieldDepth = 52.0f;
constexpr float kBackRowStep = 0.75f;
// The party's slots by place in the rows: slot 2 leads.
constexpr std::uint8_t kPartySlotOrder[8] = {1, 2, 0, 3, 4, 5, 6, 7};

}  // namespace

void Infinity::placeInFormation(bool partySide, std::uint16_t chara, std::uint8_t slot) {
    if (m_run == nullptr || m_run->app == nullptr || slot >= 8) {
        return;
    }
    KX3App& app = *m_run->app;
    Zizuz::PArray<std::uint8_t> members;
    // Drawn for the party side too. Passing true stores the group's mark in partyMark, which
    // setRunOption later moves into the raid history.
    const MonsterEntry* group = drawRaidGroup(nullptr, &members, true);

    std::uint32_t count = 0;
    std::uint32_t perRow = 0;
    float depthOffset = 0.0f;
    float widths[8] = {};
    std::uint32_t member = slot;
    if (partySide) {
        count = raidPartySize();
        perRow = kPartyPerRow;
        std::fill(std::begin(widths), std::end(widths), kPartyWidth);
        member = kPartySlotOrder[slot];
    } else {
        if (group == nullptr) {
            return;
        }
        count = members.count();
        perRow = group->minCount;
        depthOffset = -static_cast<float>(group->levelOffset);
        const StatusTable* status = app.getTables().status;
        for (std::uint32_t n = 0; n < count && n < 8; ++n) {
            // A member with no status row still gets a width of 1.
            const StatusData* row = status != nullptr ? status->findByName(group->names[members[n]]) : nullptr;
            widths[n] = (row != nullptr ? row->paramFloat(StatusData::kWidthFactor) * row->paramFloat(StatusData::kScale)
                                        : 0.0f) +
                        1.0f;
        }
    }
    count = std::min<std::uint32_t>(count, 8);
    // Up to four rows of perRow members; a member past them has no place.
    if (slot >= count || perRow == 0 || member >= std::min(count, kFormationRows * perRow)) {
        return;
    }
    float rowWidth[kFormationRows] = {};
    float rowDepth[kFormationRows] = {};
    float total = 0.0f;
    for (std::uint32_t n = 0; n < count && n < kFormationRows * perRow; ++n) {
        rowWidth[n / perRow] += widths[n];
        rowDepth[n / perRow] = std::max(rowDepth[n / perRow], widths[n]);
    }
    for (const float depth : rowDepth) {
        total += depth;
    }
    // A party of eight has two rows of depth 2: total is 4, z is 2 - 4.5 = -2.5 and flips to 2.5,
    // and the second row starts at 4.5.
    float z = total * 0.5f - 4.5f + depthOffset;
    float yaw = 0.0f;
    if (partySide) {
        yaw = std::numbers::pi_v<float>;
        z = -z;
    }
    const std::uint32_t row = member / perRow;
    for (std::uint32_t r = 0; r < row; ++r) {
        z += partySide ? rowDepth[r] : -(rowDepth[r] + kEnemyRowGap);
    }
    // In a party of four the row is 8 wide and starts at -4; slot 0 is member 1, so x = -4 + 2 + 1
    // = -1.
    float x = -0.5f * rowWidth[row];
    for (std::uint32_t n = row * perRow; n < member; ++n) {
        x += widths[n];
    }
    x += 0.5f * widths[member];
    z += 0.5f * widths[member];
    if (partySide && slot >= 2) {
        z += kBackRowStep;
    }
    const float position[4] = {x, kGroundHeight, z - kFieldDepth, 0.0f};
    const float rotation[4] = {0.0f, yaw, 0.0f, 0.0f};
    FieldScene* field = app.getFieldMap();
    if (field == nullptr) {
        return;
    }
    (void)field->placeCharacter(chara, position, rotation);
    if (BattleProcBase* battle = field->getBattleProc(); battle != nullptr && field->isBattleRunning()) {
        battle->setBattleCharDirection(chara, yaw, 1);
    }
}
