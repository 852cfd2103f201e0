// The result screen's frame: placed before the camera, one step of its
// sequence, the score lines stacked in their frame and the windows stacked
// below the banner, then every listed widget advanced.
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/common/minigame_result_windows.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

namespace {

constexpr std::int32_t kConfirm = 1000;
constexpr std::uint16_t kRewardMessageFlag = 815;

bool isSeparator(const UIItem_MgResultScoreElementBase* line) {
    return line->lineKind == UIItem_MgResultScoreElementBase::kKindSeparator;
}

// The kind tag stands in for a runtime type check. Null is passed through, so the result of
// findLine can be handed in directly.
UIItem_MgResultScoreElement* asScoreLine(UIItem_MgResultScoreElementBase* line) {
    return line != nullptr && line->lineKind == UIItem_MgResultScoreElementBase::kKindScore
               ? static_cast<UIItem_MgResultScoreElement*>(line)
               : nullptr;
}

void playSound(KX3App* app, std::int32_t id) {
    if (app != nullptr) {
        (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

}  // namespace

// Nodes fall by 10 as the rank rises, from 50 at rank 6 to 10 at rank 10. For 0 the caller skips
// play.
std::int32_t MinigameResult::rankEffectNode(std::int32_t rankValue) {
    switch (rankValue) {
        case 6:
            return 50;
        case 7:
            return 40;
        case 8:
            return 30;
        case 9:
            return 20;
        case 10:
            return 10;
        default:
            return 0;
    }
}


// A hidden screen returns before step, so its state and timers stand still until it is shown
// again. The sequence runs before the layout, and the inherited update comes last so that it works
// on this frame's targets.
bool MinigameResult::update(float dt) {
    if (isUIItemHidden(this)) {
        return false;
    }
    placeBeforeCamera(-1.0f, 0.0f);
    step(dt);
    layout(dt);
    (void)MiniGameUIMgrBase::update(dt);
    return true;
}

// Runs every frame, so the stack follows changes in row and frame heights. The score rows are
// advanced here too, ahead of the null check, and so keep running without the frames.
void MinigameResult::layout(float dt) {
    if (resultFrameLine != nullptr) {
        resultFrameLine->moveTo3D(Vector3(0.0f, 270.0f, 0.0f), 0.0f, 0);
    }
    float y = 32.0f;
    for (UIItem_MgResultScoreElementBase* line : lines) {
        if (isSeparator(line)) {
            // The 16-high bar moves up by half its height to centre on a strip 4 high: with y at
            // 76 the strip spans 76 to 80 and the bar starts at 70.
            line->moveTo(0.0f, y + 2.0f - 8.0f, 0.0f, 0);
            y += 4.0f;
        } else {
            line->moveTo(98.0f, y, 0.0f, 0);
        }
        // A 28-high row at y 32 puts the next one at 76.
        y += line->getSize().getY() + 16.0f;
        (void)line->update(dt);
    }
    if (scoreFrame == nullptr || resultFrameLine == nullptr) {
        return;
    }
    // Three 28-high rows bring y to 164 and the frame to 180; with no rows it is 48 high.
    scoreFrame->sizeTo(scoreFrame->getSize().getX(), y + 16.0f, 0.0f, 0);
    for (UIItem_MgResultScoreElementBase* line : lines) {
        if (isSeparator(line)) {
            line->setLength(scoreFrame->getSize().getX());
        }
    }
    // Each window overlaps the one above by 8.
    const Vector3 at = resultFrameLine->getPosition();
    const Vector2 size = resultFrameLine->getSize();
    const Vector2 frameSize = scoreFrame->getSize();
    scoreFrame->moveTo3D(Vector3(at.getX() + (size.getX() - frameSize.getX()) / 2.0f, at.getY() + size.getY() - 8.0f,
                                 at.getZ()),
                         0.0f, 0);
    // The reward window hangs below whichever window comes last. A negative bestScore means there
    // is no record to show, and the reward window then moves up under the score frame.
    UIItem* previous = scoreFrame;
    if (bestScoreWindow != nullptr && bestScore >= 0) {
        const Vector3 p = scoreFrame->getPosition();
        bestScoreWindow->moveTo3D(Vector3(p.getX(), p.getY() + frameSize.getY() - 8.0f, p.getZ()), 0.0f, 0);
        previous = bestScoreWindow;
    }
    if (rewardWindow != nullptr) {
        const Vector3 p = previous->getPosition();
        rewardWindow->moveTo3D(Vector3(0.0f, p.getY() + previous->getSize().getY() - 8.0f, p.getZ()), 0.0f, 0);
    }
}

// Advances the sequence by at most one state per frame. setState also clears subState, so each
// state starts at its first substep. messageOpen is sampled before the message can be closed, so
// the confirm that closes it still counts as open for this frame, and kReward ends on a later one.
void MinigameResult::step(float dt) {
    KX3App* app = getApp();
    const bool messageOpen = app != nullptr && app->isSystemMessageOpen(false);
    if (messageOpen && app->checkAction(kConfirm, 2)) {
        playSound(app, 35009);
        app->closeSystemMessage();
    }
    switch (state) {
        case kOpened: {
            setState(kSliding);
            if (container != nullptr) {
                container->fadeTo(1.0f, 0.0f, 0);
            }
            if (background != nullptr) {
                background->scaleTo(0.01f, 1.0f, 0.0f, 0);
                // This scales to the value already set, but over 0.7 against the slide's 0.5.
                // kSliding waits for the background's animation to end before it widens the panel.
                background->scaleTo(0.01f, 1.0f, 0.7f, 0);
                background->offsetTo(0.0f, 1080.0f, 0.0f, 0);
                background->offsetTo(0.0f, 0.0f, 0.5f, 2);
            }
            UIItem* windows[] = {resultFrameLine, scoreFrame, bestScoreWindow, rewardWindow};
            for (UIItem* item : windows) {
                if (item != nullptr) {
                    item->fadeTo(0.0f, 0.0f, 0);
                }
            }
            // Separators keep their alpha because stepLines skips them when it fades rows in; they
            // appear together with their frame.
            for (UIItem_MgResultScoreElementBase* line : lines) {
                if (!isSeparator(line)) {
                    line->fadeTo(0.0f, 0.0f, 0);
                }
            }
            waitTimer = 0.0f;
            nextLine = 0;
            if (bestScoreWindow != nullptr && bestScore >= 0) {
                bestScoreWindow->show();
                if (UIItem_MgResultScoreElement* best = bestScoreWindow->scoreLine; best != nullptr) {
                    best->startValue = bestScore;
                    char number[16];
                    (void)std::snprintf(number, sizeof number, "%d", static_cast<int>(bestScore));
                    best->setValueText(number);
                }
            }
            break;
        }
        case kSliding:
            if (background == nullptr || !UIItem::isAnimating(background)) {
                if (background != nullptr) {
                    background->scaleTo(1.0f, 1.0f, 0.25f, 3);
                }
                setState(kWidening);
            }
            break;
        case kWidening:
            if (background == nullptr || !UIItem::isAnimating(background)) {
                setState(kFadingIn);
            }
            break;
        case kFadingIn: {
            UIItem* windows[] = {resultFrameLine, scoreFrame, bestScoreWindow, rewardWindow};
            for (UIItem* item : windows) {
                if (item != nullptr) {
                    item->fadeTo(1.0f, 0.1f, 3);
                }
            }
            setState(kFirstLine);
            break;
        }
        case kFirstLine:
            // The count is tested first because lines[0] is not valid on an empty list.
            if (lines.count() == 0 || !UIItem::isAnimating(lines[0])) {
                waitTimer = 0.25f;
                setState(kLines);
            }
            break;
        case kLines:
            stepLines(dt);
            break;
        case kClosing:
            if (subState == 0) {
                if (container != nullptr) {
                    container->fadeTo(0.0f, 0.5f, 3);
                }
                setState(kFadingOut);
            }
            break;
        case kFadingOut:
            if (container == nullptr || !UIItem::isAnimating(container)) {
                // The state must be idle before hide(), since update does nothing more once the
                // screen is hidden.
                setState(kIdle);
                if (rankEffect != nullptr) {
                    rankEffect->stop();
                }
                hide();
            }
            break;
        case kReward:
            // The substep makes the grant happen once; later frames only wait for the message to
            // close. If no message was shown, the next frame finishes.
            if (subState == 0) {
                stepReward();
                subState = 1;
            } else if (!messageOpen) {
                setState(kFinished);
            }
            break;
        default:
            break;
    }
    // The timer runs down after the switch, so a wait set in this frame already loses dt: 0.5 at
    // dt 0.1 leaves 0.4. It stops at 0, which the waits test for.
    waitTimer = waitTimer - dt > 0.0f ? waitTimer - dt : 0.0f;
}

// Substeps run in order: 0 reveals the rows, 1 starts the total, 2 waits for its count, 3 applies
// the rank, 4 waits for the effect and checks the record, 5 waits for confirm.
void MinigameResult::stepLines(float dt) {
    (void)dt;
    KX3App* app = getApp();
    UIItem_MgResultScoreElement* total = asScoreLine(findLine(kTotalLine));
    switch (subState) {
        case 0: {
            if (waitTimer > 0.0f) {
                return;
            }
            // nextLine is the row to reveal next, so the one before it is still fading in. Only
            // its 0.25 fade is waited for, not its slide of 1.0, so the slides of neighbouring
            // rows overlap.
            if (nextLine > 0 && nextLine <= lines.count() && lines[nextLine - 1]->getColorValue().isRunning()) {
                return;
            }
            if (nextLine >= lines.count()) {
                subState = 1;
                return;
            }
            UIItem_MgResultScoreElementBase* line = lines[nextLine];
            if (!isSeparator(line)) {
                line->fadeTo(1.0f, 0.25f, 5);
                // The row jumps 56 to the right and glides back. An offset is used because layout
                // sets the position itself anew every frame.
                line->offsetTo(56.0f, 0.0f, 0.0f, 0);
                line->offsetTo(0.0f, 0.0f, 1.0f, 2);
                // The total appears without its final number, which is held back for the count-up
                // in substep 1.
                if (line->lineId != kTotalLine) {
                    line->startCount(0.0f);
                }
                playSound(app, 35008);
            }
            ++nextLine;
            return;
        }
        case 1:
            // The total's own slide has to end before it starts counting.
            if (total != nullptr && !UIItem::isAnimating(total)) {
                total->fadeTo(1.0f, 0.0f, 5);
                total->startCount(1.0f);
                subState = 2;
            }
            return;
        case 2:
            if (total == nullptr || !total->isCounting()) {
                subState = 3;
                waitTimer = 0.5f;
            }
            return;
        case 3:
            if (waitTimer > 0.0f) {
                return;
            }
            // Without a total row the score passed is -1, which yields rank 0 and therefore no
            // effect.
            applyRank(total != nullptr ? total->getTarget() : -1);
            if (rankEffect != nullptr && rank != 0) {
                rankEffect->show();
                rankEffect->stop();
                if (const std::int32_t node = rankEffectNode(rank); node != 0) {
                    rankEffect->play(node, nullptr, 0x800);
                    rankEffect->fadeTo(1.0f, 0.5f, 0);
                }
            }
            subState = 4;
            return;
        case 4:
            // The record check waits for the effect's 0.5 fade-in; with no effect it runs on the
            // next frame.
            if (rankEffect == nullptr || !UIItem::isAnimating(rankEffect)) {
                checkNewRecord();
                subState = 5;
            }
            return;
        case 5:
            if (app != nullptr && app->checkAction(kConfirm, 2)) {
                playSound(app, 35009);
                setState(kReward);
            }
            return;
        default:
            return;
    }
}

// Every lookup is checked before anything is shown or granted, so a missing text, rank row or item
// set leaves no half-done reward. The caller moves on to kFinished either way.
void MinigameResult::stepReward() {
    KX3App* app = getApp();
    const char* format = table != nullptr ? table->getTextData(16) : nullptr;
    const MGResultRewardDataTable::MGRank* row = table != nullptr ? table->findRank(gameId, stage, rank) : nullptr;
    const ItemTable* items = app != nullptr ? app->getTables().item : nullptr;
    if (format == nullptr || row == nullptr || items == nullptr || items->findItemSet(row->itemSetId) == nullptr) {
        return;
    }
    // The drawer puts the set's name in place of the three-byte tag.
    char tag[4];
    (void)std::snprintf(tag, sizeof tag, "%c%c%c", 0x10, row->itemSetId & 0xFF, row->itemSetId >> 8);
    // The tag carries the set id low byte first: id 0x1234 gives the bytes 0x10, 0x34, 0x12. The
    // format comes from the table and must take exactly one string.
    BoundedText<192> message;
    message.appendf(format, static_cast<const char*>(tag));
    playSound(app, 35010);
    // The flag is raised just for the call that shows the message and is cleared before the items
    // are added.
    app->setFlag(kRewardMessageFlag);
    (void)app->showSystemMessage(message.c_str(), 3, true);
    app->resetFlag(kRewardMessageFlag);
    // The counter goes up only when there was a manager to receive the set, so a message alone
    // does not count as a grant.
    if (ItemManager* manager = app->getItemManager(); manager != nullptr) {
        (void)manager->addPartyItem(row->itemSetId, 1, true, true);
        ++rewardsGranted;
    }
}
