// The link-ability cut-scenes between a supporter (the fighter running the
// task) and its link partner: taskLinkSupport steps up to the partner and
// acts on it, taskLinkSelf acts where it stands, taskLinkCounter strikes the
// partner's attacker, taskBoostArts shows the boost cut-in while the partner
// casts its arts. Two scenes of the first three never overlap.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_link_scene.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"

namespace BattleTasks {

using Zizuz::Math::Vector3;
using LinkScene::degrees;
using LinkScene::radians;

namespace {

// Plays short cut-scenes as step machines that the battle calls again and again, each call doing
// at most one step. runScene drives support, self and counter scenes alike: it waits its turn,
// starts a captured fade, arranges fighters and camera, waits for the animation, then fades again
// and puts everything back. The frame functions differ only in where they place the fighter and
// the camera. Positions must be stored before a frame function moves anyone, since the closing
// step restores them. taskBoostArts follows the same pattern with its own steps and stays active
// until the partner has finished.
enum class Scene { kSupport, kSelf, kCounter };

constexpr std::uint8_t kSceneTasks[] = {32, 33, 34, 35, 36, 40, 41, 43, 44, 45, 46, 47, 51, 52, 53, 54, 57, 58, 62};
constexpr std::uint8_t kScriptWaitTask = 72;
constexpr std::uint8_t kActionTask = 70;
constexpr std::uint16_t kFarCounterCharacter = 9;
constexpr std::int32_t kBoostShow = 23;
constexpr std::int32_t kBoostShown = 25;
constexpr std::int32_t kBoostClose = 26;

bool isSceneTask(std::uint8_t id) {
    for (std::uint8_t task : kSceneTasks) {
        if (task == id) {
            return true;
        }
    }
    return false;
}

// Another fighter's scene blocks this one only once it is past step 0. Two fighters both waiting
// at step 0 therefore do not block each other: the first to be run moves to step 1 and holds the
// second back. A support scene also waits for a script-wait task, whatever its step.
bool mustWait(const BattleCharWork& c, Scene scene) {
    const BattleProc& battle = *c.battle;
    if (battle.quickStage > 1) {
        return true;
    }
    for (const BattleCharWork* o : battle.chars) {
        if (o == &c) {
            continue;
        }
        if ((isSceneTask(o->taskId) && o->taskStep > 0) || (scene == Scene::kSupport && o->taskId == kScriptWaitTask)) {
            return true;
        }
    }
    return false;
}

// The height the camera looks at: 0.85 of the figure's height above its feet.
float headHeight(const BattleCharWork& c) { return c.getPosition().getY() + 0.85f * c.getHeight(); }

// The unit direction on the ground from a to b; the facing's on one point.
Vector3 groundDirection(const Vector3& from, const Vector3& to, float facing, float* length) {
    // Height is ignored. An offset of 3 in x and 4 in z has length 5 and gives the direction (0.6,
    // 0, 0.8).
    const float dx = to.getX() - from.getX();
    const float dz = to.getZ() - from.getZ();
    const float g = std::sqrt(dx * dx + dz * dz);
    if (length != nullptr) {
        *length = g;
    }
    // Dividing by a length near zero would give a useless direction, so the facing is used
    // instead. Written as a negation, the test also catches a length that is not a number.
    if (!(g > 1e-6f)) {
        return Vector3(std::sin(facing), 0.0f, std::cos(facing));
    }
    return Vector3(dx / g, 0.0f, dz / g);
}

void faceAlong(BattleCharWork& c, const Vector3& direction) {
    // Angles are measured from the z axis towards x, hence x comes first. This matches the sine
    // and cosine that groundDirection uses for a facing.
    const float facing = std::atan2(direction.getX(), direction.getZ());
    c.setDirection(facing, false);
    if (c.chara != nullptr) {
        const Vector3 rotation = c.chara->getRotation();
        c.chara->setRotation(Vector3(rotation.getX(), facing, rotation.getZ()));
    }
}

// Hides everyone except the up to three fighters named; null stands for nobody. With markAll the
// hidden ones get the participant mark as well. Fighters who have left the battle or have no
// character are passed over.
void flagScene(BattleProc& battle, const BattleCharWork* a, const BattleCharWork* b, const BattleCharWork* d,
               bool markAll) {
    for (BattleCharWork* o : battle.chars) {
        if (battle.findCharInLists(o, false, true, true) || o->chara == nullptr) {
            continue;
        }
        if (markAll) {
            o->chara->setFlags(LinkScene::kParticipant, true);
        }
        if (o != a && o != b && o != d) {
            o->chara->setFlags(LinkScene::kHidden, true);
        }
    }
}

// Undoes flagScene for the scenes run by runScene. Colours are reset only on request, which the
// counter scene makes.
void clearSceneFlags(BattleProc& battle, bool resetColours) {
    LinkScene::clearSceneMarks(battle);
    for (BattleCharWork* o : battle.chars) {
        if (resetColours && !battle.findCharInLists(o, false, true, true)) {
            LinkScene::resetColour(*o);
        }
    }
}

void startView(BattleProc& battle) {
    if (BattleView* view = battle.view) {
        view->restore();
        // The mode is saved after the restore and before the switch to 13, so what is kept is the
        // mode from before the scene.
        view->savedMode = view->mode;
        view->setMode(13);
    }
}

void frameSupport(BattleCharWork& c, BattleCharWork& partner) {
    BattleProc& battle = *c.battle;
    flagScene(battle, &c, &partner, nullptr, true);
    float g = 0.0f;
    const Vector3 d = groundDirection(c.getPosition(), partner.getPosition(), c.facing, &g);
    // The supporter ends 3 units from the partner, or 2 if they were less than 3 apart. From 10
    // units away it moves up 7; from 1 unit away it is moved back to 2.
    const Vector3 at = partner.getPosition() - d * (g < 3.0f ? 2.0f : 3.0f);
    if (c.chara != nullptr) {
        // Only x and z change; the supporter keeps its own height.
        c.chara->place(Vector3(at.getX(), c.getPosition().getY(), at.getZ()), false);
    }
    faceAlong(c, d);
    const Vector3 partnerAt = partner.getPosition();
    const Vector3 look((at.getX() + partnerAt.getX()) * 0.5f, headHeight(c), (at.getZ() + partnerAt.getZ()) * 0.5f);
    const float dx = partnerAt.getX() - at.getX();
    const float dz = partnerAt.getZ() - at.getZ();
    // The camera's distance grows with the gap: at 3 units apart it is 4, or 6 for a supporter
    // whose radius is above 1.
    float distance = std::sqrt(dx * dx + dz * dz) + 1.0f;
    float yaw = degrees(c.facing) + 205.0f;
    if (c.getRadius() > 1.0f) {
        yaw += 20.0f;
        distance += 2.0f;
    }
    if (BattleView* view = battle.view) {
        view->setLookAt(look, 0.0f, 0);
        view->moveDistance(distance, 0.0f, 0);
        // The first call sets the angles at once, the second starts a slow turn of 20 degrees from
        // there. In the other order the turn would be cut off.
        view->setAngles(10.0f, yaw, 4.0f, 0.0f, 0);
        view->setAngles(10.0f, yaw + 20.0f, 4.0f, 10.0f, 3);
    }
}

// Only the acting fighter is marked and shown, and it is not moved. That is why runScene skips
// keepPlace and returnToPlace for this scene.
void frameSelf(BattleCharWork& c) {
    BattleProc& battle = *c.battle;
    flagScene(battle, &c, nullptr, nullptr, false);
    if (c.chara != nullptr) {
        c.chara->setFlags(LinkScene::kParticipant, true);
    }
    const Vector3 at = c.getPosition();
    if (BattleView* view = battle.view) {
        view->setLookAt(Vector3(at.getX(), headHeight(c), at.getZ()), 0.0f, 0);
        view->moveDistance(3.0f, 0.0f, 0);
        view->setAngles(10.0f, degrees(c.facing) + 25.0f, 0.0f, 0.0f, 0);
        view->setAngles(10.0f, degrees(c.facing) + 45.0f, 0.0f, 10.0f, 3);
    }
}

void frameCounter(BattleCharWork& c, BattleCharWork& partner) {
    BattleProc& battle = *c.battle;
    BattleCharWork* struck = c.magicWork != nullptr ? c.magicWork->currentTarget : nullptr;
    flagScene(battle, &c, &partner, struck, true);
    // Without a target the partner's own position stands in. The direction below then has no
    // length and falls back to the fighter's facing.
    const Vector3 t = struck != nullptr ? struck->getPosition() : partner.getPosition();
    const Vector3 u = groundDirection(t, partner.getPosition(), c.facing, nullptr);
    const float reach = static_cast<float>(c.getStatus().sizeA);
    const float strikeRadius = struck != nullptr ? struck->getRadius() : 0.0f;
    // The point lies on the line from the target towards the partner, far enough out for both
    // bodies and the reach. Radii of 0.5 and 1 with a sizeA of 2 put it 3.5 units from the target.
    const Vector3 p = t + u * (c.getRadius() + strikeRadius + reach);
    const float angle = std::atan2(u.getX(), u.getZ());
    // A vector at right angles to u on the ground, long enough to keep the fighter clear of the
    // partner, who may stand on the same line.
    const Vector3 side = Vector3(std::cos(angle), 0.0f, -std::sin(angle)) * (2.0f * (partner.getRadius() + c.getRadius()));
    const Vector3 centre = battle.battleMap.toWorld(Vector3(0.0f, 0.0f, 0.0f));
    auto far = [&](const Vector3& at) {
        const float dx = at.getX() - centre.getX();
        const float dz = at.getZ() - centre.getZ();
        return dx * dx + dz * dz;
    };
    // Of the two sides the one farther from the centre of the battle map is taken; on a tie it is
    // p - side. Squared distances are enough for the comparison.
    const Vector3 stand = far(p + side) < far(p - side) ? p + side : p - side;
    if (c.chara != nullptr) {
        c.chara->place(stand, false);
        c.chara->setFlags(LinkScene::kParticipant, true);
    }
    faceAlong(c, groundDirection(stand, t, c.facing, nullptr));
    const Vector3 look((stand.getX() + t.getX()) * 0.5f, headHeight(c), (stand.getZ() + t.getZ()) * 0.5f);
    const Vector3 high(stand.getX(), stand.getY() + 0.9f * c.getHeight(), stand.getZ());
    const Vector3 off = high - look;
    float v = std::sqrt(off.getX() * off.getX() + off.getY() * off.getY() + off.getZ() * off.getZ()) + 4.0f;
    if (c.getCharId() == kFarCounterCharacter) {
        v += 0.5f;
    }
    // The pitch is worked out for v - 1, the distance at which the camera comes to rest, and is
    // held at 0 or more so that it never looks up from below.
    const float pitch = std::fmax(0.0f, degrees(std::atan2(high.getY() - look.getY(), v - 1.0f)));
    const float yaw = degrees(std::atan2(stand.getX() - look.getX(), stand.getZ() - look.getZ())) + 25.0f;
    if (BattleView* view = battle.view) {
        view->setLookAt(look, 0.0f, 0);
        // The camera starts at v and closes in by one unit, so the immediate move must come before
        // the timed one.
        view->moveDistance(v, 0.0f, 0);
        view->moveDistance(v - 1.0f, 0.5f, 2);
        view->setAngles(pitch, yaw, 3.0f, 0.0f, 0);
    }
}

// The steps run 0, 1, 3, 6, 7. The partner is looked up again at each call, and without one the
// fighter goes straight on to its next task.
void runScene(BattleCharWork& c, Scene scene) {
    BattleProc* battle = c.battle;
    BattleCharWork* partner = LinkScene::linkPartner(c);
    if (partner == nullptr) {
        c.startNextTask();
        return;
    }
    switch (c.taskStep) {
        case 0:
            if (mustWait(c, scene)) {
                return;
            }
            // From here until step 7 the flag keeps drawMarksOverMeter from drawing icons over the
            // fighters' meters. The other two scenes leave it alone.
            if (scene == Scene::kCounter) {
                linkSceneFlag = 1;
            }
            startCapturedFade();
            c.taskStep = 1;
            return;
        case 1:
            // Fighters and camera may be moved only after the old picture has been captured;
            // otherwise the jump would show in the fade. Step 6 waits for the same reason.
            if (!captureTaken()) {
                return;
            }
            LinkScene::showTitle(*battle, c);
            // This must precede the frame functions, which move the fighter. A scene that moves it
            // also keeps its place separately, for returnToPlace in step 6.
            battle->storeCharPositions(false);
            if (scene != Scene::kSelf) {
                LinkScene::keepPlace(c);
            }
            (void)c.playAni(0, LinkScene::actionFunction(c), false, false, false);
            startView(*battle);
            if (scene == Scene::kSupport) {
                frameSupport(c, *partner);
            } else if (scene == Scene::kSelf) {
                frameSelf(c);
            } else {
                frameCounter(c, *partner);
            }
            LinkScene::playFlash();
            battle->requestQuickDisplay(&c, 1.0f / 12.0f);
            c.taskStep = 3;
            return;
        case 3:
            // The scene lasts as long as the action's animation; there is no timer.
            if (!c.isAniRunning(0, nullptr)) {
                startCapturedFade();
                c.taskStep = 6;
            }
            return;
        case 6:
            if (!captureTaken()) {
                return;
            }
            // All positions come back first, then the moved fighter returns to its kept place, and
            // only after that is the camera aimed, so it follows fighters who already stand where
            // they belong.
            battle->restoreCharPositions(false);
            if (scene != Scene::kSelf) {
                LinkScene::returnToPlace(c, true);
            }
            if (BattleView* view = battle->view) {
                view->restore();
                // The current actor may be missing, in which case the camera follows the partner
                // alone.
                if (BattleCharWork* actor = battle->getCurrentActor()) {
                    (void)view->addLookTarget(actor, 1.0f);
                }
                (void)view->addLookTarget(partner, 1.0f);
                view->setZoomRange(0.0f, 6.5f);
                view->zoomFollow = 15.0f;
                view->setMode(12);
            }
            clearSceneFlags(*battle, scene == Scene::kCounter);
            c.taskStep = 7;
            return;
        case 7:
            c.endTask();
            // The counter scene alone has more to undo: the icon flag set in step 0, the camera's
            // follow flag and the look targets given in step 6.
            if (scene == Scene::kCounter) {
                linkSceneFlag = 0;
                LinkScene::clearCameraFlags(KX3CameraMngr::kFollowOff);
                if (battle->view != nullptr) {
                    battle->view->resetLookTargets();
                }
            }
            return;
        default:
            return;
    }
}

}  // namespace

void taskLinkSupport(BattleCharWork& c, float) { runScene(c, Scene::kSupport); }
void taskLinkSelf(BattleCharWork& c, float) { runScene(c, Scene::kSelf); }
void taskLinkCounter(BattleCharWork& c, float) { runScene(c, Scene::kCounter); }

// Unlike runScene this does not call mustWait, so it starts at once even if another scene is
// running. Its camera is on the partner, while the supporter appears only in the cut-in.
void taskBoostArts(BattleCharWork& c, float) {
    BattleProc* battle = c.battle;
    BattleCharWork* partner = LinkScene::linkPartner(c);
    if (partner == nullptr) {
        c.startNextTask();
        return;
    }
    switch (c.taskStep) {
        case 0:
            startCapturedFade();
            c.taskStep = 1;
            return;
        case 1: {
            if (!captureTaken()) {
                return;
            }
            battle->storeCharPositions(false);
            // Both fighters are spared here, but the supporter is hidden separately at the end of
            // this step, once its animation has started and it faces the partner. No participant
            // marks are set.
            flagScene(*battle, &c, partner, nullptr, false);
            LinkScene::showTitle(*battle, c);
            if (battle->cutIn != nullptr) {
                battle->cutIn->setStripChar(&c);
                battle->cutIn->setPhase(kBoostShow);
            }
            (void)c.playAni(0, LinkScene::actionFunction(c), false, false, false);
            const Vector3 at = partner->getPosition();
            if (BattleView* view = battle->view) {
                view->setLookAt(Vector3(at.getX(), headHeight(*partner), at.getZ()), 0.0f, 0);
                view->moveDistance(2.5f, 0.0f, 0);
                view->setAngles(10.0f, degrees(partner->facing) + 20.0f, 0.0f, 0.0f, 0);
                view->setAngles(10.0f, degrees(partner->facing) + 40.0f, 0.0f, 10.0f, 3);
            }
            LinkScene::playFlash();
            c.facePoint(at, true);
            LinkScene::keepPlace(c);
            if (c.chara != nullptr) {
                c.chara->setFlags(LinkScene::kHidden, true);
            }
            c.taskStep = 3;
            return;
        }
        case 3:
            if (c.isAniRunning(0, nullptr)) {
                return;
            }
            // The cut-in is told to close only when it is fully shown, and the scene goes on only
            // when its state is back at 0. updateHud advances that state between calls. Without a
            // cut-in the fade starts as soon as the animation ends.
            if (battle->cutIn != nullptr && battle->cutIn->state == kBoostShown) {
                battle->cutIn->setPhase(kBoostClose);
            }
            if (battle->cutIn == nullptr || battle->cutIn->state == 0) {
                startCapturedFade();
                c.taskStep = 4;
            }
            return;
        case 4:
            if (!captureTaken()) {
                return;
            }
            battle->restoreCharPositions(false);
            // Clearing the hidden flag is enough, since this scene gave out no participant marks.
            for (BattleCharWork* o : battle->chars) {
                if (!battle->findCharInLists(o, false, true, true) && o->chara != nullptr) {
                    o->chara->clearFlags(LinkScene::kHidden, true);
                }
            }
            LinkScene::returnToPlace(c, true);
            if (battle->view != nullptr) {
                battle->view->restore();
                battle->view->setMode(15);
            }
            c.taskStep = 5;
            return;
        case 5:
            // The task stays open until the partner has left its action task and no queued hits
            // remain, so the supporter does not move on while the arts are still landing.
            if (partner->taskId != kActionTask && battle->queuedHits.count() == 0) {
                c.taskStep = 7;
            }
            return;
        case 7:
            c.endTask();
            return;
        default:
            return;
    }
}

}  // namespace BattleTasks
