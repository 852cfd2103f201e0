// The mission screen frame by frame: browsing the four lists, reading a
// mission in full, receiving rewards one by one or all at once, the
// refreshes behind a fade and the closing.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/mission_menu.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/missions/screen/ui_mission_info.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_tabs.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint16_t kRefreshLimitedFlag = 26899;
constexpr std::uint16_t kPointItem = 303;
constexpr std::uint16_t kConfirmSound = 35002;
constexpr std::uint16_t kCancelSound = 35003;
constexpr std::uint16_t kRefuseSound = 35004;
constexpr std::uint16_t kSwitchSound = 35006;
constexpr std::uint32_t kFadeChannel = 2;
constexpr std::int32_t kFadedState = 3;
// Serves both as the length of most fades and cursor moves here and as the time inputTime must
// reach before a press counts in the message and receiving steps.
constexpr float kStep = 0.2f;

KX3App* menuApp() { return getApp(); }

bool pressed(std::uint32_t action) {
    KX3App* app = menuApp();
    return app != nullptr && app->isPadAction(action, 1, false);
}

// The game's confirm and cancel, as the button layout binds them.
bool gameAction(std::int32_t action) {
    KX3App* app = menuApp();
    return app != nullptr && app->checkAction(action, 1);
}

bool repeating(std::uint32_t action) {
    KX3App* app = menuApp();
    return app != nullptr && app->isPadAction(action, 2, true);
}

void sound(std::uint16_t id) {
    if (KX3App* app = menuApp(); app != nullptr) {
        (void)app->playSe(id, 1.0f);
    }
}

// List 0 and the other limited lists keep their states apart from the master missions, so the same
// id can mean two missions and the list must be given with it. Needs a running app.
std::uint8_t entryState(std::int16_t list, std::uint16_t id) {
    const MissionMgr& missions = menuApp()->getMissionTracker();
    return UIItem_MissionList::isLimitedTab(list) ? missions.getLimitedState(id) : missions.getMasterState(id);
}

}  // namespace

// Keeps the buttons dead while the screen appears: 0.5 with the wipe, 0.2 without. At 60 frames a
// second that is about 30 or 12 frames.
bool MissionMenu::inputReady() const { return openTime >= (openedWithWipe != 0 ? 0.5f : 0.2f); }

// Runs in a fixed order: widgets and timers first, then the checks that may hold back input, then
// one step of the current state. The visuals therefore keep moving while input is blocked, and a
// state set by a step gets its own step on the next frame at the earliest.
void MissionMenu::update(float dt) {
    KX3App* app = menuApp();
    if (app == nullptr || state == kClosed) {
        return;
    }
    UIItem_MissionList* list = currentListItem();
    if (list != nullptr && list->count > 0 && waveCursor != nullptr) {
        // The row glows in time with the wave cursor. An offset of 12 gives highlight 1.0 and
        // opacity 1.0; an offset of 0 gives highlight 0.0 and opacity 0.65.
        list->highlight = waveCursor->waveOffsetX / 12.0f;
        rowHighlight->fadeTo(list->highlight * 0.35f + 0.65f, 0.0f, 0);
    } else if (rowHighlight != nullptr) {
        rowHighlight->fadeTo(0.0f, 0.0f, 0);
    }
    if (rewardNumber != nullptr) {
        const ItemManager* items = app->getItemManager();
        rewardNumber->setNumber(items != nullptr ? static_cast<std::int32_t>(items->getPartyItemCount(kPointItem)) : 0);
    }
    if (title != nullptr) {
        title->setText(MissionScreenText::text(historyView != 0 ? 1374 : 1373, &missedText), 484.0f);
    }
    // Runs after the highlight, counter and title are set, so the widgets' own update already
    // works with this frame's values.
    for (std::uint32_t n = 0; n < drawCount; ++n) {
        (void)drawList[n]->update(dt);
    }
    if (buttonPrompt != nullptr) {
        buttonPrompt->moveTo(1410.0f, 838.0f, 0.0f, 0);
    }
    if (openedWithWipe != 0 && wipeEffect != nullptr && !wipeEffect->isPlaying(false)) {
        stopWipe();
    }
    blinkTime += 3.5f * dt;
    inputTime += dt;
    openTime += dt;
    for (UIItem_MissionList* each : lists) {
        // blinkTime runs 3.5 times as fast as dt, so dividing gives plain elapsed time, and fmod
        // keeps its fraction. A blinkTime of 8.75 gives 2.5 and so 0.5: the arrows loop once per
        // second, and start over when blinkTime is zeroed.
        each->arrowTime = std::fmod(blinkTime / 3.5f, 1.0f);
    }
    if (!inputReady()) {
        return;
    }
    // An open message holds back every state step. updateReceiveAllStart relies on this: it raises
    // the refusal and sets kClosing at once, yet the closing waits here until the message is
    // dismissed.
    if (app->isSystemMessageOpen(false)) {
        // refuse zeroes inputTime, so the press that raised the message cannot also dismiss it;
        // 0.2 must pass first.
        if (inputTime >= kStep && (pressed(2) || pressed(1))) {
            app->closeSystemMessage();
            inputTime = 0.0f;
        }
        // Also returns on the frame the message closes, so the state step does not read the same
        // press as a command.
        return;
    }
    switch (state) {
        case kBrowsing: updateBrowsing(); break;
        case kReading: updateReading(); break;
        case kReceiving: updateReceiving(false); break;
        case kClosing: updateClosing(); break;
        case kRefreshing: updateRefreshing(); break;
        case kReceiveAll: updateReceiveAllStart(); break;
        case kReceivingAll: updateReceiving(true); break;
        default: break;
    }
}

// Shows the message and restarts inputTime, which the message check in update reads before it
// accepts a press.
void MissionMenu::refuse(std::int32_t text) {
    sound(kRefuseSound);
    (void)menuApp()->showSystemMessage(MissionScreenText::text(text, &missedText), 3);
    blinkTime = 0.0f;
    inputTime = 0.0f;
}

// Appends to receiveQueue without clearing it, so callers reset it first and can chain several
// lists. The list must exist.
void MissionMenu::fillQueueFromList(std::int16_t list) {
    Zizuz::PArray<std::uint64_t> done;
    lists[list]->collectCompleted(done);
    for (const std::uint64_t value : done) {
        // The id is in bits 0 to 15, the list in bits 16 to 31 and the row from bit 32 up. The
        // value 0x0000000300010045 gives row 3, list 1 and id 69.
        const ReceiveEntry entry{static_cast<std::int16_t>((value >> 16) & 0xFFFF),
                                 static_cast<std::int16_t>(value >> 32), static_cast<std::uint16_t>(value & 0xFFFF)};
        (void)receiveQueue.pushBack(entry);
    }
}

// Browsing calls this on each frame it steps, so the queue always matches the lists when a receive
// command arrives. Anything queued before is dropped, which is why it must not run while rewards
// are being given.
MissionMenu::Receivable MissionMenu::checkReceivable() {
    Receivable result;
    const UIItem_MissionList* list = currentListItem();
    // Only lists 0 and 1 can hold something to receive; 2 and 3 are the history page. The id
    // 0xFFFF stands for no mission and is not looked up.
    if (list != nullptr && currentList <= 1 && list->count > 0) {
        const std::uint16_t id = list->currentId();
        result.current = id != 0xFFFF && entryState(currentList, id) == MissionMgr::kCleared;
    }
    (void)receiveQueue.reset();
    // Limited missions are queued ahead of master ones, so their rewards are shown first. With the
    // limited tab off they are left out.
    if (limitedEnabled != 0 && lists[0] != nullptr) {
        fillQueueFromList(0);
    }
    if (lists[1] != nullptr) {
        fillQueueFromList(1);
    }
    result.waiting = receiveQueue.count() != 0;
    return result;
}

void MissionMenu::startReceiveEffect() {
    if (clearEffect != nullptr) {
        // Stopped first so that the effect starts over for each entry of the queue.
        clearEffect->stop();
        clearEffect->playScreen(-1, nullptr, MissionScreenText::kScreenEffectFlag);
    }
    if (detailPanel != nullptr && detailPanel->badge != nullptr) {
        // The jump to 2.5 takes no time, and the second call then shrinks the badge to normal size
        // over 0.25, like a stamp coming down.
        detailPanel->badge->scaleTo(2.5f, 2.5f, 0.0f, 0);
        detailPanel->badge->scaleTo(1.0f, 1.0f, 0.25f, 2);
    }
}

// Brings the effects to their final look when the player presses before the reveal has ended.
// updateReceiving pairs it with animateRewards(true) for the panel's own lines.
void MissionMenu::finishReceiveEffects() {
    if (clearEffect != nullptr) {
        clearEffect->advance(kStep);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        UIItem_Effect* effect = itemEffects[n];
        if (effect == nullptr) {
            continue;
        }
        // An effect whose line had not started yet is started here and moved on by 0.2, so it does
        // not begin from its first frame.
        if (!effect->isPlaying()) {
            effect->playScreen(-1, nullptr, MissionScreenText::kScreenEffectFlag);
            effect->advance(kStep);
        }
        effect->moveTo(556.0f, 712.0f + 42.0f * static_cast<float>(n), 0.0f, 0);
        effect->fadeTo(1.0f, 0.0f, 0);
    }
    if (detailPanel != nullptr && detailPanel->badge != nullptr) {
        detailPanel->badge->scaleTo(1.0f, 1.0f, 0.0f, 0);
    }
}

// Has three uses: set up the reveal of the queue entry at receiveIndex, show the row under the
// cursor, or hide the panel. receiveIndex and receiveQueue must be set before a call with
// receiving true; past the end of the queue the call falls through to the other two cases.
void MissionMenu::showInfo(bool visible, bool receiving) {
    // Opened from a menu, the black cover stays at 1.0 even while the panel hides. Otherwise it
    // dims the lists to 0.5 behind the panel and clears when the panel goes.
    const float target = openedFromMenu != 0 ? 1.0f : visible ? 0.5f : 0.0f;
    UIItem_MissionList* list = currentListItem();
    if (receiving && receiveIndex < receiveQueue.count()) {
        const ReceiveEntry& entry = receiveQueue[receiveIndex];
        detailPanel->show(entry.list, true, entry.id, true);
        for (std::uint32_t n = 0; n < 3; ++n) {
            const bool line = static_cast<std::int32_t>(n) < detailPanel->rewardCount;
            UIItem_Text* text = detailPanel->rewardTexts[n];
            UIItem_Effect* effect = itemEffects[n];
            const float y = 487.0f + 42.0f * static_cast<float>(n);
            if (text != nullptr) {
                // Lines that hold a reward start 160 to the right of their resting place (830
                // against 670 for the text, 716 against 556 for the effect). Unused lines are put
                // straight at rest.
                text->moveTo(line ? 830.0f : 670.0f, y, 0.0f, 0);
                text->fadeTo(0.0f, 0.0f, 0);
            }
            if (effect != nullptr) {
                effect->moveTo(line ? 716.0f : 556.0f, 712.0f + 42.0f * static_cast<float>(n), 0.0f, 0);
                effect->stop();
                effect->fadeTo(1.0f, 0.0f, 0);
            }
            detailPanel->pendingSounds[n] = line ? 1 : 0;
            detailPanel->lineStates[n] = line ? UIItem_MissionInfo::kLineWaiting : UIItem_MissionInfo::kNoLine;
        }
    } else if (visible) {
        if (list != nullptr && list->count > 0) {
            detailPanel->show(currentList, true, list->currentId(), false);
        }
    } else {
        // After receiving, the panel still shows the last queue entry, whose list may differ from
        // the current one. The test reads state, so updateReceiving hides the panel before it
        // changes state.
        const bool lastEntry = (state == kReceiving || state == kReceivingAll) && receiveQueue.count() != 0;
        const std::int16_t kind =
            lastEntry ? receiveQueue[receiveQueue.count() - 1].list : currentList;
        if (kind >= 0 && kind < 4 && lists[kind]->count > 0) {
            detailPanel->show(kind, false, detailPanel->missionNumber, false);
        }
        buttonPrompt->fadeTo(target, kStep, 2);
    }
    blackCover->fadeTo(target, kStep, 2);
}

void MissionMenu::refreshTabs() {
    if (tabNewMarks[0] == nullptr || tabNewMarks[1] == nullptr) {
        return;
    }
    if (historyView != 0) {
        tabNewMarks[0]->fadeTo(0.0f, kStep, 2);
        tabNewMarks[1]->fadeTo(0.0f, kStep, 2);
        return;
    }
    // A list that does not exist counts as having nothing to receive.
    const auto waiting = [this](std::int16_t list) {
        Zizuz::PArray<std::uint64_t> done;
        if (lists[list] != nullptr) {
            lists[list]->collectCompleted(done);
        }
        return done.count() != 0;
    };
    if (limitedEnabled != 0) {
        const bool limited = waiting(0);
        // The mark of the tab that is not selected sits 14 lower: with list 1 current, this one is
        // at 174 and the other at 160.
        tabNewMarks[0]->moveTo(620.0f, currentList == 1 ? 174.0f : 160.0f, 0.0f, 0);
        // A mark appears at once but fades out over 0.2.
        tabNewMarks[0]->fadeTo(limited ? 1.0f : 0.0f, limited ? 0.0f : kStep, 2);
        const bool master = waiting(1);
        tabNewMarks[1]->moveTo(976.0f, currentList == 0 ? 174.0f : 160.0f, 0.0f, 0);
        tabNewMarks[1]->fadeTo(master ? 1.0f : 0.0f, master ? 0.0f : kStep, 2);
        return;
    }
    // Without the limited tab only the master tab remains, and its mark goes to 798, halfway
    // between 620 and 976.
    tabNewMarks[0]->fadeTo(0.0f, kStep, 2);
    const bool master = waiting(1);
    tabNewMarks[1]->moveTo(798.0f, 160.0f, 0.0f, 0);
    tabNewMarks[1]->fadeTo(master ? 1.0f : 0.0f, master ? 0.0f : kStep, 2);
}

// Moves the wave cursor and the row highlight to the list's cursor row. With always false, an
// empty list only fades the wave cursor, and states other than browsing, reading and refreshing
// leave both where they are.
void MissionMenu::placeCursor(float time, bool always) {
    UIItem_MissionList* list = currentListItem();
    if (list == nullptr || waveCursor == nullptr) {
        return;
    }
    if (list->count == 0) {
        waveCursor->fadeTo(0.0f, time, 2);
        if (!always) {
            return;
        }
    } else {
        waveCursor->fadeTo(1.0f, time, 2);
    }
    list->clampCursor();
    if (!always && state != kBrowsing && state != kReading && state != kRefreshing) {
        return;
    }
    const std::int16_t row = list->cursor < 0 ? 0 : list->cursor;
    // Rows are 169 apart. Row 2 gives y = 597, so the wave cursor goes to 645 and the highlight to
    // 581. The wave cursor glides there over time while the highlight jumps.
    const float y = 169.0f * static_cast<float>(row) + 259.0f;
    waveCursor->moveTo(352.0f, y + 48.0f, time, 2);
    rowHighlight->moveTo(394.0f, y - 16.0f, 0.0f, 0);
}

// The old list has to fade out before currentList changes, because currentListItem looks it up by
// that index. historyView is also switched before refreshTabs, which hides both marks on the
// history page.
void MissionMenu::changeList(std::int16_t list, bool toggleHistory) {
    sound(kSwitchSound);
    currentListItem()->fadeTo(0.0f, kStep, 2);
    currentList = list;
    if (toggleHistory) {
        historyView = historyView != 0 ? 0 : 1;
        const float shown = historyView != 0 ? 0.0f : 1.0f;
        bottomTextA->fadeTo(shown, kStep, 2);
        bottomTextB->fadeTo(shown, kStep, 2);
        counterPlate->fadeTo(shown, kStep, 2);
        pageFrames[0]->fadeTo(shown, kStep, 2);
        pageFrames[1]->fadeTo(1.0f - shown, kStep, 2);
    } else {
        // Both tab bars get the same tab, so switching pages later lands on the matching one:
        // lists 1 and 3 both give tab 1. With the limited tab off there is a single tab, 0.
        const std::int32_t tab = limitedEnabled != 0 ? (list & 1) : 0;
        tabBars[0]->setCurrent(tab);
        tabBars[1]->setCurrent(tab);
    }
    refreshTabs();
    placeCursor(kStep, false);
    currentListItem()->fadeTo(1.0f, kStep, 2);
}

// With wholeQueue the queue that checkReceivable built earlier in the same frame is used as it is;
// otherwise it is replaced by the row under the cursor. The queue and receiveIndex must be ready
// before showInfo reads them.
void MissionMenu::beginReceiving(bool wholeQueue, std::int32_t nextState) {
    UIItem_MissionList* list = currentListItem();
    sound(kConfirmSound);
    receiveIndex = 0;
    if (!wholeQueue) {
        (void)receiveQueue.reset();
        // The cursor counts from the first visible row, so the scroll position is added: top 3 and
        // cursor 1 give row 4.
        const ReceiveEntry entry{currentList, static_cast<std::int16_t>(list->top + list->cursor), list->currentId()};
        (void)receiveQueue.pushBack(entry);
    }
    startReceiveEffect();
    showInfo(true, true);
    rewardStage = 0;
    previousState = state;
    state = nextState;
    blinkTime = 0.0f;
    inputTime = 0.0f;
}

// Takes one command per frame, the first that matches, so cancel wins over everything else.
// Receiving works on the active page only, while reading, moving and switching work on both.
void MissionMenu::updateBrowsing() {
    KX3App* app = menuApp();
    const Receivable receivable = checkReceivable();
    // The two command texts stay visible at half opacity when they would be refused: one stands
    // for the mission under the cursor, the other for the whole queue.
    bottomTextB->setColorMultiplier(1.0f, 1.0f, 1.0f, receivable.current ? 1.0f : 0.5f);
    bottomTextA->setColorMultiplier(1.0f, 1.0f, 1.0f, receivable.waiting ? 1.0f : 0.5f);
    scriptThread.update(1.0f / 60.0f);
    // Input waits until the script thread has finished.
    if (scriptThread.isRunning()) {
        return;
    }
    if (app->checkFlag(kTutorialFlag)) {
        // Cleared before the script starts, so one reward leads to one run.
        app->resetFlag(kTutorialFlag);
        (void)startScriptFunction(app->getSystemScript(), &scriptThread, "TU_LostArts", true, false, false, false);
        return;
    }
    UIItem_MissionList* list = currentListItem();
    if (gameAction(kCancel)) {
        sound(kCancelSound);
        state = kClosing;
    } else if (gameAction(kConfirm)) {
        if (historyView != 0) {
            return;
        }
        if (list->count == 0) {
            refuse(1398);
        } else if (receivable.current) {
            beginReceiving(false, kReceiving);
        } else {
            refuse(1392);
        }
    } else if (pressed(3)) {
        if (historyView != 0) {
            return;
        }
        if (receivable.waiting) {
            beginReceiving(true, kReceiving);
        } else {
            refuse(1398);
        }
    } else if (pressed(0)) {
        if (list->count == 0) {
            sound(kRefuseSound);
            return;
        }
        showInfo(true, false);
        sound(kConfirmSound);
        state = kReading;
    } else if (repeating(12) || repeating(14) || repeating(15) || repeating(13)) {
        if (repeating(12)) {
            list->cursorUp();
        } else if (repeating(14)) {
            list->cursorDown();
        } else if (repeating(15)) {
            list->pageUp();
        } else {
            list->pageDown();
        }
        placeCursor(kStep, false);
    } else if (pressed(9)) {
        // Adding 2 keeps the tab and changes the page: 1 goes to 3, and 3 goes back to 1.
        changeList(static_cast<std::int16_t>((currentList + 2) % 4), true);
    } else if (limitedEnabled != 0 && (repeating(5) || repeating(4))) {
        // Flipping the lowest bit keeps the page and changes the tab: 0 and 1 swap, as do 2 and 3.
        changeList(static_cast<std::int16_t>((currentList ^ 1)), false);
    }
}

void MissionMenu::updateReading() {
    if (gameAction(kCancel) || gameAction(kConfirm)) {
        buttonPrompt->fadeTo(0.0f, kStep, 2);
        sound(kCancelSound);
        showInfo(false, false);
        state = kBrowsing;
    }
}

// Adds one mission's rewards to the party. They are found by row, so the lists must not be rebuilt
// until the last entry has been given; both endings of updateReceiving keep to that.
void MissionMenu::giveRewards(const ReceiveEntry& entry) {
    KX3App* app = menuApp();
    ItemManager* items = app->getItemManager();
    const UIItem_MissionList* list = entry.list >= 0 && entry.list < 4 ? lists[entry.list] : nullptr;
    if (items == nullptr || list == nullptr) {
        return;
    }
    Zizuz::PArray<std::uint32_t> rewards;
    (void)list->appendRowRewards(entry.row, rewards);
    for (const std::uint32_t packed : rewards) {
        // The item is in the low 16 bits and the count above them: 0x0005012F is item 303, five
        // times.
        const auto item = static_cast<std::uint16_t>(packed & 0xFFFF);
        const std::uint32_t count = packed >> 16;
        if (item >= ItemManager::kShardelFirst && item <= ItemManager::kShardelLast) {
            items->addShardel(item - ItemManager::kShardelFirst, count);
        } else if (item == ItemManager::kShardelLast + 1) {
            // The item just after the last shardel stands for all seven kinds, and each kind gets
            // the full count.
            for (std::int32_t kind = 0; kind < 7; ++kind) {
                items->addShardel(kind, count);
            }
        } else {
            (void)items->addPartyItem(item, count);
        }
        const ItemData* row = items->getItemData(item);
        // Only kReceiving returns to browsing, where the flag is consumed; kReceivingAll closes
        // the screen instead.
        if (state == kReceiving && row != nullptr && row->action.category >= 10 && row->action.category <= 15) {
            app->setFlag(kTutorialFlag);
        }
    }
}

// Steps each entry through rewardStage: 0 waits for the panel to settle, 1 lets the reward lines
// land, 2 waits for a press. A press before stage 2 only completes the reveal; the next one gives
// the rewards and moves on.
void MissionMenu::updateReceiving(bool all) {
    if (inputTime > kStep && rewardStage == 0) {
        detailPanel->animateRewards(false);
        rewardStage = 1;
    }
    if (rewardStage == 1 && !detailPanel->anyLandingPending()) {
        rewardStage = 2;
    }
    if (rewardStage == 2) {
        buttonPrompt->fadeTo(1.0f, 0.0f, 0);
    }
    if (!(pressed(2) || pressed(1)) || inputTime < kStep) {
        return;
    }
    if (rewardStage != 2) {
        finishReceiveEffects();
        detailPanel->animateRewards(true);
        rewardStage = 2;
        return;
    }
    // The rewards are added when the entry is dismissed, not when it is shown.
    if (receiveIndex < receiveQueue.count()) {
        giveRewards(receiveQueue[receiveIndex]);
    }
    buttonPrompt->fadeTo(0.0f, 0.0f, 0);
    ++receiveIndex;
    sound(kConfirmSound);
    if (receiveIndex < receiveQueue.count()) {
        startReceiveEffect();
        showInfo(true, true);
        rewardStage = 0;
        inputTime = 0.0f;
        return;
    }
    stopRewardEffects();
    showInfo(false, false);
    rewardStage = -1;
    if (all) {
        // Marked before the refill, so the rebuilt lists already reflect the finished missions.
        markReceived();
        refillLists();
        previousState = kReceivingAll;
        state = kClosing;
        return;
    }
    // The marking and the rebuild wait in updateRefreshing until the fade has covered the screen,
    // so the rows are not seen changing.
    menuApp()->fadeOut(kFadeChannel, 0, 0.1f, 1.0f);
    previousState = kReceiving;
    state = kRefreshing;
}

void MissionMenu::markReceived() {
    MissionMgr& missions = menuApp()->getMissionTracker();
    // receiveIndex has moved past each entry given, so it is the number of missions to mark; the
    // queue's count bounds it.
    for (std::uint32_t n = 0; n < receiveIndex && n < receiveQueue.count(); ++n) {
        const ReceiveEntry& entry = receiveQueue[n];
        if (UIItem_MissionList::isLimitedTab(entry.list)) {
            missions.finishLimited(entry.id, true);
        } else {
            (void)missions.finishMaster(entry.id);
        }
    }
}

// Each list is rebuilt before its rows are filled. The current list also has its cursor clamped,
// since received missions may have left it shorter. The tab marks come last because they read the
// rebuilt lists.
void MissionMenu::refillLists() {
    KX3App* app = menuApp();
    for (std::int16_t n = 0; n < static_cast<std::int16_t>(kListCount); ++n) {
        if (n == 0 && app->checkFlag(kRefreshLimitedFlag)) {
            // Done before list 0 is rebuilt, so that the rebuild picks up the refreshed missions.
            app->getMissionTracker().refreshLimitedMissions(false, true);
        }
        lists[n]->rebuild();
        lists[n]->fillRows();
        if (n == currentList) {
            lists[n]->clampCursor();
            placeCursor(0.0f, false);
        }
    }
    refreshTabs();
}

void MissionMenu::updateRefreshing() {
    KX3App* app = menuApp();
    if (!app->isFadeState(kFadeChannel, kFadedState)) {
        return;
    }
    // Missions are marked only when the refresh follows receiving. previousState is overwritten
    // below, so the same queue is not marked twice.
    if (previousState == kReceiving) {
        markReceived();
    }
    refillLists();
    placeCursor(0.0f, false);
    app->fadeIn(kFadeChannel, 0, 0.3f, 1.0f);
    previousState = kRefreshing;
    state = kBrowsing;
}

// The first step when the screen opens to receive everything. Only list 0 is queued, whatever
// limitedEnabled says.
void MissionMenu::updateReceiveAllStart() {
    (void)receiveQueue.reset();
    if (lists[0] != nullptr) {
        fillQueueFromList(0);
    }
    if (receiveQueue.count() != 0) {
        sound(kConfirmSound);
        receiveIndex = 0;
        startReceiveEffect();
        showInfo(true, true);
        rewardStage = 0;
        previousState = kReceiveAll;
        state = kReceivingAll;
    } else {
        // Nothing to receive: the refusal, then the screen closes once it is
        // dismissed (the state would refuse again on every frame).
        refuse(1398);
        previousState = kReceiveAll;
        state = kClosing;
    }
    blinkTime = 0.0f;
    inputTime = 0.0f;
}

void MissionMenu::updateClosing() {
    KX3App* app = menuApp();
    stopRewardEffects();
    resetScreen();
    stopWipe();
    // Only a screen opened with the wipe releases its widgets here and tells the field map that
    // its menu has ended.
    if (openedWithWipe != 0) {
        release();
        if (auto* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
            field->endMenu(*this);
        }
    }
    m_open = false;
}
