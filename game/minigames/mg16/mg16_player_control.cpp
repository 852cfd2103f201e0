// The player's side of a stage shooter frame: the bomb's name, the healing
// assist's ticks, the charge with its effects and rumble, the roll, the two
// assist buttons, the character change, the bomb with its cut-in, rapid
// fire and the charge's release, then the steering.
#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::Vector3;

namespace {

// Pad actions, pressed, and the game's held actions.
constexpr std::uint32_t kFirstAssist = 0;
constexpr std::uint32_t kSecondAssist = 3;
constexpr std::uint32_t kChange = 4;
// These indexes are read through actionPressed, while kRapidFire and kCharge below go through
// held(). The two sets of numbers belong to different calls and can't be swapped.
constexpr std::uint32_t kRoll = 5;
constexpr std::uint32_t kBomb = 7;
constexpr std::int32_t kRapidFire = 1000;
constexpr std::int32_t kCharge = 1001;
constexpr const char* kHandNode = "R_hand_point:NODE_EFFECT01";

// Without an app nothing counts as held, so updatePlayerControl then sees neither rapid fire nor a
// charge.
bool held(std::int32_t action) {
    KX3App* app = getApp();
    return app != nullptr && app->checkAction(action, 0);
}

std::int16_t charaIdOf(const Mg16::Chr& c) { return c.chara != nullptr ? c.chara->charaId : -1; }

// The effect, from its first node, attached to the character's node (its
// place when the node is missing), following the node.
EffectPlayWork* playAtNode(std::int32_t id, CharWork* body, const char* node, std::uint32_t attachMode) {
    KX3EffectMgr* effects = getEffectMgr();
    KX3EffectData* effect = effects != nullptr ? effects->findEffectById(static_cast<std::uint32_t>(id)) : nullptr;
    // Null means that nothing was started. Callers pass the result straight to makeHandle and test
    // isValid before using the work.
    if (effect == nullptr || body == nullptr) {
        return nullptr;
    }
    const Zizuz::PScene::PNode* at = body->findNodeByPath(node);
    const Zizuz::PWorldMatrix* world = at != nullptr ? at->getLocalToWorldMatrix() : nullptr;
    const Zizuz::Math::Matrix4 now =
        world != nullptr ? world->getMatrix().toMatrix4() : Zizuz::Math::Matrix4::identity();
    const Vector3 size(1.0f, 1.0f, 1.0f);
    EffectPlayWork* work = effects->playEffect(nullptr, nullptr, nullptr, nullptr, &size, effect, 0, nullptr, body,
                                               world != nullptr ? &now : nullptr, attachMode, 0, 0.0f);
    // Binding is what makes the effect follow the node, so it is done only when the node gave a
    // matrix. Otherwise the effect just gets the body and no start matrix.
    if (work != nullptr && world != nullptr) {
        work->bindWorldMatrix(world);
    }
    return work;
}

// The bomb's effect and how long the buttons wait after it, by character id.
struct BombKind {
    std::int32_t effect;
    float lock;
};
// The lock ends up in inputDelay[0] and inputDelay[2] when startBomb runs. Character 12, for
// example, plays effect 2337 and blocks those inputs for 6.7, while characters not listed wait
// only 0.8.
BombKind bombOf(std::int16_t charaId) {
    switch (charaId) {
        case 1: return {2338, 8.0f};
        case 12: return {2337, 6.7f};
        case 13: return {2336, 8.7f};
        default: return {2335, 0.8f};
    }
}

// 0 means no name: the caller then skips the text lookup and shows an empty string.
std::int32_t bombNameText(std::int16_t charaId) {
    switch (charaId) {
        case 1: return 1568;
        case 10: return 1565;
        case 12: return 1567;
        case 13: return 1566;
        default: return 0;
    }
}

// Spoken when a full charge is released, not when it starts building. 0 means the character stays
// silent.
std::uint16_t chargeVoice(std::int16_t charaId) {
    switch (charaId) {
        case 1: return 5209;
        case 10: return 3134;
        case 12: return 3508;
        case 13: return 3709;
        default: return 0;
    }
}

}  // namespace

// Runs once per frame in a fixed order, because earlier steps gate later ones: a roll or an assist
// clears the flag that lets the change, bomb and fire buttons be looked at. While the game is
// inactive only the steering runs. If the controlled character isn't a ChrPlayer, nothing runs at
// all.
void MG16::updatePlayerControl(float dt) {
    auto* p = dynamic_cast<Mg16::ChrPlayer*>(play.player());
    if (p == nullptr) {
        return;
    }
    KX3App* app = getApp();
    const std::int16_t charaId = charaIdOf(*p);
    // Read once, before the buttons. An assist started later in this call leaves this pointer as
    // it is, so the steering at the end still uses the row found here.
    const MG16Assist* assist = runningAssistRow();
    if (isActive()) {
        if (uiMgr != nullptr) {
            const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
            const std::int32_t id = bombNameText(charaId);
            const char* name = id != 0 && texts != nullptr ? texts->find(id) : nullptr;
            if (uiMgr->bombGauge != nullptr) {
                uiMgr->bombGauge->setBombName(name != nullptr ? name : "");
            }
        }
        // A heal interval of 0 or less would tick for ever: no heal then.
        if (assistRunning(2) && assist != nullptr && assist->shotPowerScale > 0.0f) {
            play.assistHealTime += dt;
            // A loop rather than a single test, so a long frame pays out each tick it covers and
            // carries the remainder. With an interval of 0.5, a stored 0.4 and a dt of 0.7, the
            // total of 1.1 gives two ticks and leaves 0.1. The row's moveSpeedScale serves as the
            // amount healed per tick.
            while (play.assistHealTime > assist->shotPowerScale) {
                play.assistHealTime -= assist->shotPowerScale;
                for (Mg16::Chr* member : play.party) {
                    if (member != nullptr) {
                        (void)changeHp(*member, static_cast<std::int32_t>(assist->moveSpeedScale), true, true, false);
                    }
                }
            }
        }
        // The same row field, shotPowerScale, changes meaning with the running assist: heal
        // interval for 2, opacity for 0, rate of fire for 4. Check each use before changing a
        // value in the table.
        p->alpha = assistRunning(0) && assist != nullptr ? assist->shotPowerScale : 1.0f;
        if (p->roll.current > 0.0f && p->roll.current < Mg16::ChrPlayer::kRollIntangibleEnd) {
            // Dims the character during the first part of a roll: at roll.current 1.0 the result
            // is 1 - 0.479 * 0.4, about 0.81. Outside this range the brightness isn't written
            // here.
            p->brightness = 1.0f - std::sin(p->roll.current / 2.0f) * 0.4f;
        }
        const bool rapid = held(kRapidFire);
        const bool charging = held(kCharge);
        // Rapid fire wins when both are held. The delay is compared with exactly 0, so any
        // remainder keeps the charge from building.
        if (inputDelay[2] == 0.0f && charging && !rapid) {
            // A chargeTime of exactly 0 marks the first frame of a charge; the addition at the end
            // of this block moves it on, so the start sound and effect play once.
            if (chargeTime == 0.0f) {
                Mg16::playSound(4323, 0.85f);
                // The old effect is stopped before its handle is overwritten, since afterwards
                // nothing here could reach it.
                Mg16::stopHandle(chargeEffect, true);
                chargeEffect = Mg16::makeHandle(playAtNode(2342, p->charWork, kHandNode, 3));
                if (Mg16::isValid(chargeEffect)) {
                    // Skips into the effect so that its 2.5 mark meets the full charge. With a
                    // chargeFullTime of 1.5 it starts 1.0 in and gets there 1.5 later.
                    chargeEffect.work->advance(2.5f - p->chargeFullTime);
                }
            } else if (chargeTime >= p->chargeFullTime && chargeFull == 0) {
                // A latch: it makes the full-charge sounds and effect play once, ends the light
                // rumble of the building charge, and selects the charge volley on release.
                chargeFull = 1;
                if (app != nullptr) {
                    app->changeSeParam(4323, 0, 0.25f);
                }
                Mg16::playSound(30522, 0.9f);
                Mg16::playSound(4311, 0.85f);
                Mg16::vibrate(0.0f, 0.6f, 0.15f);
                Mg16::stopHandle(chargeFullEffect, true);
                chargeFullEffect = Mg16::makeHandle(playAtNode(2343, p->charWork, kHandNode, 3));
            } else if (chargeFull == 0) {
                Mg16::vibrate(0.02f, 0.12f, 0.05f);
            }
            chargeTime += dt;
        }
        bool buttons = true;
        // The three delays gate different inputs: [0] the change, bomb and fire block, [1] the
        // roll and assists, [2] the building of a charge.
        if (inputDelay[1] == 0.0f) {
            if (Mg16::actionPressed(kRoll) && !p->isRolling()) {
                p->startRoll(specialSticks[0]);
                // max keeps a longer wait that is already running, such as the one left by a bomb.
                inputDelay[0] = std::max(inputDelay[0], 0.3f);
                buttons = false;
            } else if (Mg16::actionPressed(kFirstAssist)) {
                // Not ready: the second assist is not looked at this frame.
                if (play.assistEffectRow == Mg16::kNoAssist && uiMgr != nullptr && uiMgr->isAssistReady(0)) {
                    startAssistOfSlot(0);
                    buttons = false;
                }
            } else if (Mg16::actionPressed(kSecondAssist) && play.assistEffectRow == Mg16::kNoAssist &&
                       uiMgr != nullptr && uiMgr->isAssistReady(1)) {
                startAssistOfSlot(1);
                buttons = false;
            }
        }
        // A charge let go while inputDelay[0] still runs, during a roll for example, isn't
        // dropped: chargeTime waits, and the release is handled once the delay reaches 0.
        if (buttons && inputDelay[0] == 0.0f) {
            // A new bomb needs both the bomb's own script thread and the last user's thread 2 to
            // be finished. The character change is tested first and ignores both.
            const bool bombFree = specialThread == nullptr || !specialThread->isRunning();
            const bool userFree = bombUser == nullptr || bombUser->charWork == nullptr ||
                                  !bombUser->charWork->isScriptThreadRunning(2);
            if (Mg16::actionPressed(kChange)) {
                if (!changeCharacter()) {
                    Mg16::playSound(35004);
                } else if (Mg16::Chr* q = play.player()) {
                    // q is read again after the switch, because p still points to the character
                    // fetched at the start of the frame.
                    Mg16::vibrate(0.0f, 0.3f, 0.05f);
                    resetCharge();
                    endBomb(2);
                    Mg16::playSound(35012);
                    if (q->charWork != nullptr) {
                        (void)q->charWork->play_ani(1, "AniStgVoiceChange", true, true, false, -1.0f, 1.0f, 0.0f, 0);
                        // Order matters here: the first call sets the tint at once, the second
                        // fades it back to nothing over 0.3, which gives a short flash.
                        q->charWork->setAddColor(Vector3(0.35f, 0.4f, 0.45f), 0.0f, 0);
                        q->charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.3f, 0);
                    }
                    q->invulnerableTime = 0.0f;
                    (void)playAtNode(2332, q->charWork, "NODE_CENTER", 3);
                    inputDelay[0] = inputDelay[1] = inputDelay[2] = 0.2f;
                }
            } else if (Mg16::actionPressed(kBomb) && uiMgr != nullptr && uiMgr->isBombReady() && bombFree &&
                       userFree) {
                // The bomb's frame ends here, without the steering.
                (void)startBomb(*p, dt);
                return;
            } else if (rapid) {
                // The assist divides the firing interval: with moveScale 0.2 and shotPowerScale 2
                // a volley may leave every 0.1. The test for more than 0 also avoids dividing by
                // zero.
                const float f = assistRunning(4) && assist != nullptr && assist->shotPowerScale > 0.0f
                                    ? 1.0f / assist->shotPowerScale
                                    : 1.0f;
                const float interval = p->chara != nullptr ? p->chara->moveScale : 0.0f;
                if (f * interval <= p->timeSinceShot) {
                    // Starting rapid fire throws away any charge built so far, so it can't be
                    // released afterwards.
                    resetCharge();
                    firePlayerShots(false, 0.0f);
                }
            } else if (!charging) {
                // With neither button held there are three outcomes: a full charge fires the
                // charge rows, a partial one fires the normal rows enlarged by r, and one under 5
                // percent fires nothing. With a chargeFullTime of 2.0, a chargeTime of 0.5 gives r
                // 0.25, while 0.08 gives 0.04 and no shot.
                if (chargeFull == 0) {
                    const float r = p->chargeFullTime > 0.0f ? chargeTime / p->chargeFullTime : 0.0f;
                    if (r >= 0.05f) {
                        firePlayerShots(false, r);
                    }
                } else {
                    const std::uint16_t voice = chargeVoice(charaId);
                    if (voice != 0 && app != nullptr) {
                        (void)app->playVoice(voice, -1, 1.0f);
                    }
                    firePlayerShots(true, 0.0f);
                }
                // Also reached on idle frames, when there was no charge to release.
                resetCharge();
            }
        }
    }
    p->steer(dt, isActive(), play, specialSticks[0],
             assistRunning(3) && assist != nullptr ? assist->moveSpeedScale : 1.0f);
}

// Expects slot 0 or 1, since it indexes assistSlot unchecked, and expects the caller to have
// tested isAssistReady. The row is stored before the cut-in, which is chosen from it.
void MG16::startAssistOfSlot(std::int32_t slot) {
    resetCharge();
    if (uiMgr != nullptr) {
        uiMgr->runningAssistSlot = slot;
    }
    play.assistEffectRow = play.assistSlot[slot];
    // Starting from zero puts the first heal a full interval after the button press.
    play.assistHealTime = 0.0f;
    Mg16::playSound(14055, 1.0f);
    startAssist(slot);
    if (uiMgr != nullptr) {
        uiMgr->playAssistCutIn(play.assistEffectRow);
    }
}

void MG16::startAssist(std::int32_t slot) {
    // Tests readiness again for itself and leaves the display untouched when the slot can't be
    // used.
    if (uiMgr == nullptr || slot < 0 || slot > 1 || !uiMgr->isAssistReady(slot)) {
        return;
    }
    const MG16Assist* row = uiMgr->assistSlots[slot] != nullptr ? uiMgr->assistSlots[slot]->assistRow : nullptr;
    uiMgr->assistTime = row != nullptr ? row->duration : 0.0f;
    if (row != nullptr) {
        if (KX3App* app = getApp()) {
            (void)app->playVoice(static_cast<std::uint16_t>(row->voiceId), -1, 1.0f);
        }
    }
    if (Mg16::UIItem_assistUse* bar = uiMgr->assistUse) {
        bar->show();
        if (bar->bar != nullptr) {
            // The maximum is set before the value, so the bar starts full and measures against
            // this assist's duration.
            bar->bar->maxValue = uiMgr->assistTime;
        }
        bar->setValue(uiMgr->assistTime, 0.0f);
        bar->showAssist(row != nullptr ? row->assistId : 0);
    }
    uiMgr->endEffectShown = false;
    uiMgr->assistStartTime = 0.85f;
    // Each pair first jumps to a start value with duration 0 and then eases to the end value.
    // Without the jump the slide would begin wherever the last one stopped.
    uiMgr->slotSlideX.set(0.0f, 0.0f, 0);
    uiMgr->slotSlideX.set(1.2f, 0.5f, 2);
    uiMgr->useSlideX.set(1.0f, 0.0f, 0);
    uiMgr->useSlideX.set(0.0f, 0.2f, 2);
    uiMgr->useSlideY.set(0.0f, 0.0f, 0);
}

// Returns false before changing anything when the effect is missing, so the gauge isn't spent and
// the charge survives.
bool MG16::startBomb(Mg16::ChrPlayer& p, float dt) {
    const BombKind kind = bombOf(charaIdOf(p));
    KX3EffectMgr* effects = getEffectMgr();
    KX3EffectData* effect = effects != nullptr ? effects->findEffectById(static_cast<std::uint32_t>(kind.effect)) : nullptr;
    if (effect == nullptr) {
        return false;
    }
    resetCharge();
    // Closes an earlier bomb before bombUser, the clone and the effect handle are replaced below.
    endBomb(0);
    Mg16::playSound(14059, 1.0f);
    if (uiMgr != nullptr && uiMgr->isBombReady()) {
        (void)uiMgr->bombGauge->setValue(0.0f, 2.0f);
    }
    bombUser = &p;
    FieldMap* field = Mg16::currentField();
    CharaCloneSlots* clones = field != nullptr ? &field->getCharaCloneSlots() : nullptr;
    if (clones != nullptr && play.specialChara != nullptr) {
        // The clones of party members are released before a new one is created, and only if an
        // earlier bomb left one.
        for (Mg16::Chr* c : chars) {
            if (c != nullptr && c->isPartyKind()) {
                clones->release(c->fieldId());
            }
        }
    }
    play.specialChara = clones != nullptr ? clones->create(p.fieldId(), 1) : nullptr;
    if (play.specialChara != nullptr) {
        play.specialChara->add_chr_animeclip(p.clipSet, "", nullptr, 0, 0, 0);
        play.specialChara->replayAnimations();
    }
    Mg16::stopHandle(specialEffect, true);
    inputDelay[0] = inputDelay[2] = kind.lock;
    // Leaves the roll and the assists usable while the bomb locks the other buttons.
    inputDelay[1] = 0.0f;
    const float pixel[2] = {960.0f, 540.0f};
    const float angles[3] = {0.0f, 0.0f, 0.0f};
    const float scale[3] = {1.0f, 1.0f, 1.0f};
    specialEffect = Mg16::makeHandle(effects->playEffect2DMatrix(nullptr, pixel, angles, scale, effect, 0, 0, -1));
    if (Mg16::isValid(specialEffect) && clones != nullptr) {
        if (EffectNodeWork* cutin = specialEffect.work->findNode("cutin")) {
            // The cut-in picture is the clone's live texture, so the clone has to exist before
            // this step.
            cutin->setOverrideTexture(0, clones->getTexture(p.fieldId()));
        }
    }
    if (script != nullptr && specialThread != nullptr) {
        (void)startScriptFunction(script, specialThread, "MG16_Bomb", true, true, true, true);
    }
    // Set before the call, so that updatePause already sees the new step in this frame.
    pauseStep = 2;
    updatePause(dt);
    return true;
}
