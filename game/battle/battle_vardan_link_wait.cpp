// The giant-robot battles' link moves: the burst, the rush and the chase
// play no cut-scene there. The actor plays its action where it stands under
// a captured cross-fade, the targets of an enemy link move take their
// S-craft waiting pose, a chase (task 20) gives its side a brave point, and
// the scene is put back.
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_link_scene.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/field/char_work.h"

namespace BattleTasks {

namespace {

constexpr std::uint8_t kChaseTask = 20;
// Bit in the owner's ownerFlags that stands while the link move runs; the last step of the task
// clears it.
constexpr std::uint32_t kOwnerLinkMove = 0x10;

// Tells by the category of the current action, 11 or 12. A character without AI work or without a
// current action counts as no.
bool isEnemyLinkMove(const BattleCharWork& c) {
    const BattleActionRow* row = c.aiWork != nullptr ? c.aiWork->current : nullptr;
    return row != nullptr && (row->data.category == 11 || row->data.category == 12);
}

// Changes the lines of owners only, skipping entries that belong to another character.
void setOwnersLinkLines(BattleProc& battle, bool visible) {
    if (battle.linkMgr == nullptr) {
        return;
    }
    for (BattleCharWork* o : battle.chars) {
        if (o->isOwnEntry()) {
            battle.linkMgr->setLinkLinesVisible(o, visible);
        }
    }
}

}  // namespace

// Runs as a chain of steps, 0 to 4, one per call at most. A step that has to wait returns without
// changing taskStep and is tried again on the next call.
void taskVardanLinkWait(BattleCharWork& c, float) {
    BattleProc* battle = c.battle;
    if (battle == nullptr) {
        c.startNextTask();
        return;
    }
    switch (c.taskStep) {
        case 0:
            startCapturedFade();
            c.taskStep = 1;
            c.clearSecondTargets();
            return;
        case 1:
            // The title, pose and view changes wait until the capture is taken, so that the
            // cross-fade starts from the picture before them.
            if (!captureTaken()) {
                return;
            }
            linkSceneFlag = 1;
            battle->runViewMinMax();
            LinkScene::showTitle(*battle, c);
            (void)c.playAni(0, LinkScene::actionFunction(c), false, false, false);
            // For an enemy's move the link lines of each owner are hidden, but only those among
            // its targets change to the waiting pose.
            if (isEnemyLinkMove(c)) {
                for (BattleCharWork* o : battle->chars) {
                    if (battle->getOwnerChar(o) != o) {
                        continue;
                    }
                    if (battle->linkMgr != nullptr) {
                        battle->linkMgr->setLinkLinesVisible(o, false);
                    }
                    if (c.magicWork != nullptr && c.magicWork->targets.contains(o)) {
                        (void)o->playAni(0, "AniBtlWait_SCraft", true, false, false);
                    }
                }
            }
            battle->requestQuickDisplay(&c, 1.0f / 12.0f);
            c.taskStep = 2;
            return;
        case 2:
            // Holds the scene until the actor's action has ended; the brave point of a chase is
            // therefore given once, on the way to step 3.
            if (c.isAniRunning(0, nullptr)) {
                return;
            }
            if (c.taskId == kChaseTask) {
                battle->addBravePoints(&c, 1);
            }
            c.taskStep = 3;
            return;
        case 3: {
            if (!captureTaken()) {
                return;
            }
            if (battle->view != nullptr) {
                battle->view->restore();
                // The view is restored first and then turned to the current target, so the restore
                // does not undo the new look direction.
                BattleCharWork* target = c.magicWork != nullptr ? c.magicWork->currentTarget : nullptr;
                if (target != nullptr) {
                    battle->view->setLookAt(target->getPosition(), 0.0f, 0);
                }
            }
            LinkScene::clearSceneMarks(*battle);
            setOwnersLinkLines(*battle, true);
            (void)c.playAni(0, "AniBtlWait", false, false, false);
            LinkScene::returnToPlace(c, true);
            // Followers are placed after the actor has returned, because their places depend on
            // where the others stand.
            for (BattleCharWork* o : battle->chars) {
                o->placeFollower();
            }
            c.taskStep = 4;
            return;
        }
        case 4: {
            if (c.chara != nullptr) {
                c.chara->clearFlags(LinkScene::kParticipant, true);
            }
            // The owner is fetched before the task ends, and its link flag is cleared afterwards.
            BattleCharWork* owner = c.getOwnerEntry();
            c.endTask();
            owner->ownerFlags &= ~kOwnerLinkMove;
            // A party actor keeps its current target as the saved one; an enemy's saved target is
            // left alone.
            if (!c.isEnemy() && c.magicWork != nullptr) {
                c.magicWork->savedTarget = c.magicWork->currentTarget;
            }
            linkSceneFlag = 0;
            return;
        }
        default:
            return;
    }
}

}  // namespace BattleTasks
