/*
 * Builds, resets, updates, draws and frees the pieces of a battle's result screen, and keeps the
 * members of a group victory. The constructor makes the panels once; reset then blanks them
 * without replacing them, so one set serves battle after battle. Two flags steer a frame: active
 * gates everything but the tactical bonus panel, and skipping leaves several panels out of the
 * drawing while they still update. A piece whose creation failed may be null, so the shared loops
 * go through forEach, which passes over it.
 */
#include "game/battle/result/battle_result_manager.h"

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/link/battle_result_link_exp.h"
#include "game/battle/link/link_exp_window.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/missions/mission_mgr.h"
#include "game/tables/battle_table.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_level_up.h"
#include "game/battle/result/battle_result_master_quartz.h"
#include "game/battle/result/battle_result_master_quartz_exp_list.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/battle/result/battle_time.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_total_exp.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

// The banner strip's pieces: u start, u width, drawn width.
constexpr float kStripSegments[6][3] = {{1154, 384, 384}, {1538, 64, 64}, {1602, 320, 320},
                                        {322, 298, 452},  {620, 260, 260}, {880, 400, 380}};
constexpr float kPanelX = 1056.0f;
constexpr float kPanelY = 108.0f;
constexpr float kLinkExpY = 702.0f;
constexpr const char* kGameOverEffect = "battle_sys/gameover.eff";

// The update or draw of each item that was made.
template <class F>
void forEach(std::initializer_list<UIItem*> items, F&& f) {
    for (UIItem* item : items) {
        if (item != nullptr) {
            f(*item);
        }
    }
}

}  // namespace

BattleResultManager::BattleResultManager(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    // reset does not touch these records, so they get their blank start here.
    for (KX3App::CharacterStatus& record : savedStatus) {
        record = KX3App::CharacterStatus{};
    }
    // At this first call the panel pointers are still null, so only the manager's own fields are
    // set. The call at the end repeats it with the panels made and brings those to their hidden or
    // empty state too.
    reset();
    expPanel = new BattleResultExp(table, ui);
    shardelPanel = new BattleResultShardel(table, ui);
    itemPanel = new BattleResultItem(table, ui);
    tacticalBonusPanel = new BattleResultTacticalBonus();
    tacticalBonusPanel->buildPanels(table, ui);
    linkExpPanel = new BattleResultLinkExp(table, ui);
    levelUpPanel = new BattleResultLevelUp(table, ui);
    masterQuartzPanel = new BattleResultMasterQuartz(ui);
    masterQuartzExpList = new BattleResultMasterQuartzExpList(table, ui);
    linkExpWindow = new LinkExpWindow(true);
    Zizuz::PRendering::PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow4);
    frameStrip = new UIItem_LineMulti();
    frameStrip->setParent(this);
    frameStrip->lineTexture = sheet;
    frameStrip->imageV = 2.0f;
    frameStrip->texelHeight = 160.0f;
    frameStrip->sizeTo(0.0f, 160.0f, 0.0f, 0);
    for (const auto& segment : kStripSegments) {
        // The drawn width may differ from the texel width: the fourth piece stretches 298 texels
        // to 452 and the last squeezes 400 into 380, while the others keep their size. Together
        // they cover 1860.
        frameStrip->addSegment(segment[0], segment[1], segment[2]);
    }
    // The prompt bar: row 10502's texels with its end caps; without the row
    // an empty bar that never shows.
    const BattleUIData* barRow = find(table, 10502);
    if (barRow != nullptr) {
        const auto& v = barRow->layout;
        promptBar = UIItem_Line::create(this, width(barRow), height(barRow), v[kSourceLeft], v[kSourceTop],
                                        v[kSourceBottom], static_cast<std::int16_t>(v[kSourceRight] - v[kSourceLeft]),
                                        v[kSourceBottom], image(barRow, ui));
        if (promptBar != nullptr) {
            promptBar->moveTo(v[kPosX], v[kPosY], 0.0f, 0);
        }
    } else {
        // A bar is made even without the row, because both hint texts take it as their parent
        // further down and isBuilt asks for it.
        promptBar = UIItem_Line::create(this, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, nullptr);
    }
    if (promptBar != nullptr) {
        promptBar->fadeTo(0.0f, 0.0f, 0);
    }
    battleTime = new BattleTime(table, ui);
    battleTime->moveTo(1056.0f, 896.4f, 0.0f, 0);
    letterboxNode = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    totalExpPanel = new UIBtlResult_TotalExp(table, ui);
    totalExpPanel->moveTo(1920.0f - 0.9f * width(find(table, 10503)), 102.6f, 0.0f, 0);
    backdrop = UIItem_Sprite::create(this, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                     UIServices::systemTexture(UIServices::kImageWhite), 1.0f);
    if (backdrop != nullptr) {
        // The white texture is coloured black with alpha 0, so the full-screen sheet exists from
        // the start but covers nothing until its alpha is raised.
        backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    confirmHintText = UIItem_Text::create(promptBar, getSystemText(kConfirmHint), 32.0f, false, true, 0.0f, 0.0f, 0.0f);
    skipHintText = UIItem_Text::create(promptBar, getSystemText(kSkipHint), 32.0f, false, true, 0.0f, 0.0f, 0.0f);
    expPanel->moveTo(kPanelX, kPanelY, 0.0f, 0);
    shardelPanel->moveTo(kPanelX, kPanelY, 0.0f, 0);
    tacticalBonusPanel->moveTo(kPanelX, kPanelY, 0.0f, 0);
    linkExpPanel->moveTo(kPanelX, kLinkExpY, 0.0f, 0);
    itemPanel->moveTo(0.0f, kPanelY, 0.0f, 0);
    masterQuartzExpList->moveTo(0.0f, kPanelY, 0.0f, 0);
    if (KX3App* app = getApp()) {
        (void)app->getEffectMgr().loadEffectFile(&gameOverEffect, kGameOverEffect, true);
    }
    reset();
}

BattleResultManager::~BattleResultManager() {
    messageWindow.release();
    craftNameWindow.release();
    craftInfoWindow.release();
    delete expPanel;
    delete shardelPanel;
    delete itemPanel;
    delete tacticalBonusPanel;
    delete linkExpPanel;
    delete levelUpPanel;
    delete masterQuartzPanel;
    delete masterQuartzExpList;
    if (linkExpWindow != nullptr) {
        linkExpWindow->release();
    }
    delete linkExpWindow;
    delete frameStrip;
    // The hints are the bar's children.
    delete skipHintText;
    delete confirmHintText;
    delete promptBar;
    delete battleTime;
    delete letterboxNode;
    delete totalExpPanel;
    delete backdrop;
    // The effect is released through the effect manager that loaded it, not deleted here. When
    // there is no app only the pointer is dropped; a null pointer means that nothing was loaded.
    if (gameOverEffect != nullptr) {
        if (KX3App* app = getApp()) {
            app->getEffectMgr().releaseEffectFile(gameOverEffect, true);
        }
        gameOverEffect = nullptr;
    }
    clearGroupVictory();
}

// gameOverEffect is not part of the test: a manager whose effect did not load still counts as
// built.
bool BattleResultManager::isBuilt() const {
    return expPanel != nullptr && shardelPanel != nullptr && itemPanel != nullptr && tacticalBonusPanel != nullptr &&
           linkExpPanel != nullptr && linkExpWindow != nullptr && levelUpPanel != nullptr &&
           masterQuartzPanel != nullptr && masterQuartzExpList != nullptr && frameStrip != nullptr &&
           promptBar != nullptr && battleTime != nullptr && letterboxNode != nullptr && skipHintText != nullptr &&
           confirmHintText != nullptr && totalExpPanel != nullptr && backdrop != nullptr;
}

// The panels are tested for null because the constructor calls this before it has made them.
// Starting values are not all 0: no preset winner is -1, and both the result code and
// confirmEnabled start at 1.
void BattleResultManager::reset() {
    state = 0;
    stepDone = 0;
    timer = 0.0f;
    levelUpChar = nullptr;
    levelUpIndex = 0;
    craftIndex = 0;
    (void)levelUpList.reset();
    (void)learnedCrafts.reset();
    presetWinnerId = -1;
    groupSkipRunning = 0;
    statusChanged = 0;
    winScriptRunning = 0;
    confirmEnabled = 1;
    clearGroupVictory();
    if (expPanel != nullptr) {
        expPanel->state = BattleResultExp::kIdle;
        expPanel->instant = 0;
        for (UIBtlResult_Exp* row : expPanel->rows) {
            if (row != nullptr) {
                row->clearRow();
            }
        }
    }
    if (linkExpPanel != nullptr) {
        linkExpPanel->state = 0;
        for (UIBtlResult_LinkExp* row : {linkExpPanel->pairRowA, linkExpPanel->pairRowB, linkExpPanel->allRow}) {
            if (row != nullptr) {
                row->hide();
            }
        }
        if (linkExpPanel->pairRowA != nullptr && linkExpPanel->pairRowB != nullptr) {
            // Both ids of both pair rows go back to kNoSide so that no pair of the last battle
            // stays recorded; the third row is only hidden.
            linkExpPanel->pairRowA->idA = linkExpPanel->pairRowA->idB = UIBtlResult_LinkExp::kNoSide;
            linkExpPanel->pairRowB->idA = linkExpPanel->pairRowB->idB = UIBtlResult_LinkExp::kNoSide;
        }
    }
    if (shardelPanel != nullptr) {
        shardelPanel->resetCounts();
        shardelPanel->resetEffects();
    }
    if (itemPanel != nullptr) {
        itemPanel->clear();
    }
    if (tacticalBonusPanel != nullptr) {
        tacticalBonusPanel->state = BattleResultTacticalBonus::kHiddenState;
        tacticalBonusPanel->fadeTo(0.0f, 0.0f, 0);
        tacticalBonusPanel->reset();
    }
    if (masterQuartzPanel != nullptr) {
        masterQuartzPanel->reset();
    }
    if (masterQuartzExpList != nullptr) {
        masterQuartzExpList->state = BattleResultMasterQuartzExpList::kIdle;
        masterQuartzExpList->fadeTo(0.0f, 0.0f, 0);
    }
    forEach({battleTime, letterboxNode, backdrop}, [](UIItem& item) { item.fadeTo(0.0f, 0.0f, 0); });
    turnCount = 0;
    resultCode = 1;
    defeatedEnemies = 0;
    breaks.reset();
    itemWindowOpen = 0;
    itemEntryMarks = 0;
    battleOver = 0;
    resultChars.clear();
    skipping = 0;
    active = 0;
    // Like levelUpChar, this points to a character the manager does not own; kept over a reset, it
    // would still name a fighter of the battle before.
    winner = nullptr;
}

bool BattleResultManager::isSkipping() {
    const BattleProc* battle = getBattleProc();
    return battle != nullptr && battle->resultManager != nullptr && battle->resultManager->skipping != 0;
}

bool BattleResultManager::getTacticalPoint(std::uint32_t kind) {
    if (tacticalBonusPanel == nullptr || !tacticalBonusPanel->canAward(kind)) {
        return false;
    }
    tacticalBonusPanel->award(kind);
    return true;
}

void BattleResultManager::showApConditionCleared(std::int32_t value) {
    KX3App* app = getApp();
    // The scenario flag limits the banner to one showing: it is set below once the banner was
    // started, and a later call stops here. reset does not clear it. Without a panel the flag is
    // set all the same.
    if (value != 1 || app == nullptr || app->checkFlag(kApConditionFlag)) {
        return;
    }
    if (tacticalBonusPanel != nullptr) {
        tacticalBonusPanel->showApConditionCleared();
    }
    app->setFlag(kApConditionFlag);
    Zizuz::logPrintf(0, "ＡＰ獲得条件クリア\n");
}

bool BattleResultManager::update(float dt) {
    // Kept out of the list below so that it is not advanced twice in a frame where the result
    // screen is live.
    if (tacticalBonusPanel != nullptr) {
        (void)tacticalBonusPanel->update(dt);
    }
    if (active == 0) {
        return false;
    }
    forEach({expPanel, shardelPanel, itemPanel, linkExpPanel, levelUpPanel, masterQuartzPanel, masterQuartzExpList, frameStrip,
             promptBar, battleTime, letterboxNode, skipHintText, confirmHintText, totalExpPanel, backdrop},
            [dt](UIItem& item) { (void)item.update(dt); });
    return true;
}

void BattleResultManager::render() {
    const auto draw = [](UIItem& item) { item.render(); };
    if (active != 0) {
        if (skipping == 0) {
            forEach({expPanel, shardelPanel, itemPanel, linkExpPanel, masterQuartzExpList}, draw);
        }
        // These three stay visible while skipping, unlike the panels above.
        forEach({levelUpPanel, promptBar, battleTime}, draw);
    }
    if (skipping == 0 && tacticalBonusPanel != nullptr) {
        tacticalBonusPanel->render();
    }
    if (active == 0) {
        return;
    }
    if (skipping == 0 && totalExpPanel != nullptr) {
        totalExpPanel->render();
    }
    // Order matters here: the backdrop covers everything drawn so far, the hints included, while
    // the master quartz panel and the letterbox bars come on top of it.
    forEach({skipHintText, confirmHintText, backdrop, masterQuartzPanel}, draw);
    renderLetterbox();
}

void BattleResultManager::renderLetterbox() {
    // The node's alpha works as a height: at 0.5 the bars are 16 high, at y 0 and y 1064. A
    // missing node counts as 0 and nothing is drawn. The bars' opacity is the manager's own alpha.
    const float h = kLetterboxHeight * (letterboxNode != nullptr ? letterboxNode->getWorldAlpha(true) : 0.0f);
    if (!(h > 0.0f)) {
        return;
    }
    const float black[4] = {0.0f, 0.0f, 0.0f, getWorldAlpha(true)};
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Zizuz::PRendering::PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);
    drawTexelQuad(white, 0.0f, 0.0f, 1920.0f, h, 0.0f, 0.0f, 1.0f, 1.0f, black, none);
    drawTexelQuad(white, 0.0f, 1080.0f - h, 1920.0f, h, 0.0f, 0.0f, 1.0f, 1.0f, black, none);
}

// Without a battle the states alone decide. State 55 counts only once the timer has dropped below
// 0, so exactly 0 is still refused; 19 to 26 lie between the two ranges and cannot be skipped.
bool BattleResultManager::isSkippableState() const {
    const BattleProc* battle = getBattleProc();
    if (battle != nullptr && battle->isVardanBattle()) {
        return false;
    }
    return (state >= 6 && state <= 18) || (state >= 27 && state <= 29) || (state == 55 && timer < 0.0f);
}

void BattleResultManager::showPrompt(bool confirm, bool skipHint, float duration) {
    // Done before any layout, so that a dropped skip hint adds nothing to the bar's width.
    if (KX3App::getActionButton(kSkipAction) == kNoButton) {
        skipHint = false;
    }
    if (promptBar == nullptr || confirmHintText == nullptr || skipHintText == nullptr) {
        return;
    }
    confirmHintText->fadeTo(confirm ? 1.0f : 0.0f, duration, 0);
    skipHintText->fadeTo(skipHint ? 1.0f : 0.0f, duration, 0);
    const float barHeight = promptBar->getSize().getY();
    float x = static_cast<float>(promptBar->leftWidth) / 2.0f;
    float total = 0.0f;
    // An unwanted hint is not moved, so it fades out where it stood.
    if (confirm) {
        const Vector2 size = confirmHintText->getTextSize();
        confirmHintText->moveTo(x, (barHeight - size.getY()) / 2.0f, 0.0f, 0);
        x += size.getX() + 16.0f;
        total = size.getX();
    }
    if (skipHint) {
        const Vector2 size = skipHintText->getTextSize();
        skipHintText->moveTo(x, (barHeight - size.getY()) / 2.0f, 0.0f, 0);
        total += size.getX();
    }
    if (confirm || skipHint) {
        promptBar->fadeTo(1.0f, duration, 0);
        // With both caps 40 wide and hints of 200 and 150, the confirm hint starts at 20, the skip
        // hint at 236, and the bar becomes 430 wide. The gap of 16 is not added to total; it uses
        // up part of the caps' width.
        promptBar->setWidth(total + static_cast<float>(promptBar->leftWidth) + static_cast<float>(promptBar->rightWidth),
                            duration, 0);
    } else {
        promptBar->fadeTo(0.0f, duration, 0);
    }
}

void BattleResultManager::setGroupVictory(std::int16_t id) {
    KX3App* app = getApp();
    const MissionTableSet::CharGroup* group =
        app != nullptr && id != -1 ? app->getMissionTracker().tables().findCharGroup(id) : nullptr;
    if (group == nullptr) {
        return;
    }
    std::uint32_t count = group->memberCount;
    if (count > kGroupSlots) {
        Zizuz::logPrintf(1, "BattleResultManager::setGroupVictory: group %d lists %u members, %u kept\n", id, count,
                         kGroupSlots);
        // A group of 8 is logged and cut to its first 6 members, which keeps groupMembers within
        // kGroupSlots.
        count = kGroupSlots;
    }
    // The old members are dropped before the new ones are added, so a second call replaces the
    // group instead of extending it.
    groupId = id;
    (void)groupMembers.reset();
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)groupMembers.pushBack(static_cast<std::uint16_t>(group->members[n]));
    }
}

std::uint16_t BattleResultManager::getGroupVictoryChar(std::uint32_t ref) const {
    // Eight references are accepted, but setGroupVictory keeps at most six members, so 0xF0B6 and
    // 0xF0B7 end in 0xFFFF. With three members 0xF0B2 gives the third and 0xF0B3 gives 0xFFFF.
    if (ref < kFirstGroupRef || ref >= kFirstGroupRef + 8) {
        return 0xFFFF;
    }
    const std::uint32_t n = ref - kFirstGroupRef;
    return n < groupMembers.count() ? groupMembers[n] : 0xFFFF;
}

// Only the id and the lists are cleared: field characters made for the group are not released
// here.
void BattleResultManager::clearGroupVictory() {
    groupId = -1;
    (void)groupMembers.reset();
    (void)groupChars.reset();
}
