// The mission list's rows filled from the missions: title, condition,
// rewards, progress, the completed, receivable and new marks, and the faces
// of a limited mission's characters.
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

using MissionScreenText::kNoFit;
// A group mission under way whose slot has this flag names its group first.
constexpr std::uint16_t kGroupPendingFlag = 0x2;

// The cast is unchecked, so T has to be the class the widget in that array was made with. A row
// beyond the array gives null, which the callers test before use.
template <class T>
T* rowItem(const Zizuz::PArray<UIItem*>& widgets, std::uint32_t row) {
    return row < widgets.count() ? static_cast<T*>(widgets[row]) : nullptr;
}

// The rewards as the row's list keeps them, for the screen to give.
void storeRewards(UIItem_MissionList& list, std::uint32_t row, const Zizuz::PArray<MissionTableSet::ItemCount>& rewards) {
    // At most eight rewards are stored, in the order they come; the counter stops the loop from
    // writing past the array.
    std::uint32_t packed[8];
    std::uint32_t n = 0;
    for (const MissionTableSet::ItemCount& reward : rewards) {
        if (n < 8) {
            // Item 5 with a count of 3 is kept as 5 + (3 << 16) = 196613.
            packed[n++] = UIItem_MissionList::packReward(reward.item, reward.count);
        }
    }
    list.setRowRewards(static_cast<std::int32_t>(row), packed, n);
}

// Visibility is done through the alpha with a zero duration, so a mark changes at once instead of
// blending when the rows are filled again.
void showIf(UIItem* widget, bool shown) {
    if (widget != nullptr) {
        widget->fadeTo(shown ? 1.0f : 0.0f, 0.0f, 0);
    }
}

}  // namespace

// Both number arrays are emptied first because showRowCommon appends to them: entry n belongs to
// row n only while the rows are filled once each, in rising order. After an early return they stay
// empty, and rowCurrent and rowTotal answer 0.
void UIItem_MissionList::fillRows() {
    KX3App* app = listApp();
    (void)currentValues.reset();
    (void)totalValues.reset();
    if (app == nullptr || !growRowLists(static_cast<std::uint32_t>(count))) {
        return;
    }
    // The rows end at the smaller of count and the number of ids, so a count larger than the id
    // list reads nothing beyond it.
    for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(count) && row < ids.count(); ++row) {
        if (isLimitedTab(tab)) {
            fillLimitedRow(row, ids[row]);
        } else {
            fillMasterRow(row, ids[row]);
        }
    }
}

// Has to run exactly once per row, since its two pushes carry no row index. For a master row
// badgeTab is 1 and plainTab 3: a completed mission gets stamp and badge on tab 1, but on tab 3
// the stamp alone and no new mark.
void UIItem_MissionList::showRowCommon(std::uint32_t row, std::uint16_t current, std::uint16_t target,
                                       const char* name, std::uint8_t state, bool isNew, std::int16_t badgeTab,
                                       std::int16_t plainTab) {
    (void)currentValues.pushBack(current);
    (void)totalValues.pushBack(target);
    MissionScreenText::setProgress(rowItem<UIItem_Sprite2>(rowWidgets[kGauge], row),
                                   rowItem<UIItem_Text>(rowWidgets[kCountText], row), current, target, &m_missedText);
    MissionScreenText::ScreenText line;
    // The mission's name goes in as an argument of text 1383, so the wording around it stays in
    // the table.
    const TableTextArg args[] = {TableTextArg::of(name)};
    MissionScreenText::formatText(line, 1383, args, 1, &m_missedText);
    if (auto* title = rowItem<UIItem_Text>(rowWidgets[kTitle], row)) {
        title->setText(line.c_str(), 650.0f);
    }
    // A mission whose reward was already given still counts as done and keeps its stamp; the tab
    // alone decides about the badge.
    const bool done = state == MissionMgr::kCleared || state == MissionMgr::kRewarded;
    showIf(rowItem<UIItem>(rowWidgets[kStamp], row), done);
    showIf(rowItem<UIItem>(rowWidgets[kBadge], row), done && tab == badgeTab);
    showIf(rowItem<UIItem>(rowWidgets[kNewMark], row), isNew && tab != plainTab);
}

// Here the list's id is the master mission's own number, while fillLimitedRow is given a slot.
void UIItem_MissionList::fillMasterRow(std::uint32_t row, std::uint16_t id) {
    const MissionMgr& missions = listApp()->getMissionTracker();
    MissionMgr::Progress progress;
    missions.getMasterProgress(id, &progress);
    char name[128];
    missions.getMasterTitle(static_cast<std::int16_t>(id), name, sizeof name, 0);
    showRowCommon(row, progress.current, progress.target, name, missions.getMasterState(id), missions.isMasterNew(id), 1, 3);
    char line[512];
    missions.getMasterDescription(static_cast<std::int16_t>(id), line, sizeof line, 0);
    if (auto* description = rowItem<UIItem_Text>(rowWidgets[kSecondLine], row)) {
        description->setText(line, kNoFit);
    }
    Zizuz::PArray<MissionTableSet::ItemCount> rewards;
    missions.getMasterRewards(static_cast<std::int16_t>(id), rewards);
    storeRewards(*this, row, rewards);
    MissionScreenText::ScreenText rewardLine;
    MissionScreenText::rewardText(rewardLine, rewards.begin(), rewards.count(), &m_missedText);
    if (auto* text = rowItem<UIItem_Text>(rowWidgets[kThirdLine], row)) {
        text->setText(rewardLine.c_str(), kNoFit);
    }
}

void UIItem_MissionList::fillLimitedRow(std::uint32_t row, std::uint16_t slot) {
    const MissionMgr& missions = listApp()->getMissionTracker();
    // Indexed without a check: fillRows calls this only after growRowLists has succeeded for count
    // rows.
    Zizuz::PArray<std::int16_t>& faces = m_faceLists[row];
    (void)faces.reset();
    missions.getLimitedCharacters(slot, faces);
    // The kNoFace entry, -8 as a signed number, tells a mission without characters from a row that
    // was not filled.
    if (faces.count() == 0) {
        (void)faces.pushBack(kNoFace);
    }
    MissionMgr::Progress progress;
    missions.getLimitedProgress(slot, &progress);
    char name[128];
    missions.getLimitedTitle(slot, name, sizeof name, 0);
    const std::uint8_t state = missions.getLimitedState(slot);
    showRowCommon(row, progress.current, progress.target, name, state, missions.isLimitedNew(slot), 0, 2);
    char line[512];
    missions.getLimitedDescription(slot, line, sizeof line, 0);
    if (auto* description = rowItem<UIItem_Text>(rowWidgets[kSecondLine], row)) {
        description->setText(line, 640.0f);
    }
    Zizuz::PArray<MissionTableSet::ItemCount> rewards;
    missions.getLimitedRewards(slot, rewards);
    storeRewards(*this, row, rewards);
    const MissionMgr::LimitedMissionState record = missions.getLimitedSlot(slot);
    // All three conditions are needed: the slot has a group, the mission is still open and the
    // flag bit is set. Flags of 0x3 pass the last test, 0x1 do not; once the mission is cleared
    // the line shows the rewards alone.
    const bool groupPending =
        record.group >= 0 && state == MissionMgr::kOpen && (record.flags & kGroupPendingFlag) != 0;
    MissionScreenText::ScreenText rewardLine;
    if (groupPending) {
        // Goes into the line before the rewards, which share the same text and its limit.
        rewardLine.append(MissionScreenText::text(1391, &m_missedText));
    }
    MissionScreenText::rewardText(rewardLine, rewards.begin(), rewards.count(), &m_missedText);
    if (auto* text = rowItem<UIItem_Text>(rowWidgets[kThirdLine], row)) {
        text->setText(rewardLine.c_str(), 630.0f);
    }
}
