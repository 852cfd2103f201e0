// The fishing game's state machine: one state's action a step, the set-up
// of state 0, putting the view away and giving the field back.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/custom_sprite.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/fishing/fishing_bytes.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector3;

namespace {

// Multiply by this to turn degrees into the radians that turnTo and setAngles are given here: 90
// becomes about 1.571.
constexpr float kDegrees = FishingBytes::kPi / 180.0f;
// Both tutorial flags are tested just before their page is due and set as the page opens, so a
// page is shown while its flag is still clear and skipped from then on.
constexpr std::uint16_t kStrikeTutorialFlag = 28155;
constexpr std::uint16_t kReelTutorialFlag = 28156;
constexpr std::uint16_t kSpecialCaughtFlag = 28154;
constexpr std::uint16_t kRainModeFlag = 772;
// The fisher's flags while fishing: no ground snap, 0x80 and intangible.
constexpr std::uint32_t kFishingFlags = 0x2A0;

// Accepts a null character, so the states can call it without testing fisher first. The result of
// play_ani is dropped: a failed animation does not hold up the state machine.
void playAni(CharWork* character, const char* name) {
    if (character != nullptr) {
        (void)character->play_ani(0, name, true, false, true, -1.0f, 1.0f, 0.0f, 0);
    }
}

void fadeOut(KX3App& app) { app.fadeOut(0, 0, 0.3f, 1.0f); }
void fadeIn(KX3App& app) { app.fadeIn(0, 0, 0.3f, 1.0f); }
// Several states on one path may call this, for example 9 and then 18 after a miss. The repetition
// covers the different ways out of the game, since the sound started in state 3 runs on through
// the strike and the fight.
void stopReelSound(KX3App& app) { (void)app.stopSe(MiniGame01::kReelSe, 1.0f, 0); }
void se(KX3App& app, std::uint16_t id) { (void)app.playSe(id, 1.0f); }
bool actionPressed(KX3App& app) { return app.isPadAction(2, 1, false) || app.isPadAction(1, 1, false); }
// The fight's screen filter ends by easing back to the field's own speed:
// eased off to 0 it would pause the field, and with it the script frames
// that step this game, which then never leaves its state.
void endFightFilter(KX3App& app) { app.setFilterLerp(1.0f, false, 0.5f, 0); }

// A missing item counts as settled. Otherwise a state waiting for a sprite that was not created
// would wait for ever.
bool settled(const UIItem* item) { return item == nullptr || !UIItem::isAnimating(item); }

void fade(UIItem* item, float alpha, float time, std::int32_t curve) {
    if (item != nullptr) {
        item->fadeTo(alpha, time, curve);
    }
}

// Takes the yaw in degrees and reads the first three values of stand as the position. The model
// matrix is updated last, so that it is built from the new place and turn.
void placeAtStand(CharWork* character, const float stand[4], float yawDegrees) {
    character->place(Vector3(stand[0], stand[1], stand[2]), false);
    character->turnTo(Vector3(0.0f, yawDegrees * kDegrees, 0.0f), 0.0f, 0.0f);
    character->updateModelMatrix(1);
}

// Mesh and collision go off together, and showCharacter turns both on again; use the two as a pair
// so that no unseen character keeps blocking the way.
void hideCharacter(CharWork* character) {
    character->setMeshVisible("", 0, 1);
    character->disableCollision();
}

void showCharacter(CharWork* character) {
    character->setMeshVisible("", 1, 1);
    character->enableCollision();
}

}  // namespace

// Does not block. It notes the time and raises waitActive, and the calling state goes on to choose
// its successor in the same call.
void MiniGame01::wait(float seconds) {
    waitTime = seconds;
    waitActive = 1;
}

// Without a table, an app or a text for the number nothing is shown, and messagesShown counts just
// the messages that were handed over.
void MiniGame01::showMessage(std::uint16_t text) {
    KX3App* app = getApp();
    const char* message = table != nullptr ? table->getText(text) : nullptr;
    if (app != nullptr && message != nullptr) {
        (void)app->showSystemMessage(message, 3, true);
        ++messagesShown;
    }
}

// Runs one case a call; a new state number takes effect on a later call. A catch goes through 12,
// 13, 14 and 20 to 24, then by 28 and 29 for the special fish or 25 to 34 for the rest, to 35. A
// lost fish goes through 15 to 19, and a failed strike through 9 and 44 to 18 and 19. These paths
// meet in 36, which gives the field back. The app must exist here, while the field may be null.
void MiniGame01::runState(float dt) {
    KX3App* app = getApp();
    FieldMap* field = static_cast<FieldMap*>(app->getFieldMap());
    switch (state) {
        case 0:
            setUp();
            break;
        case 1:
            playAni(fisher, "AniFishStart");
            wait(0.8f);
            state = 2;
            break;
        case 2:
            playFishVoice(fisherCharId, 0);
            wait(1.0f);
            state = 3;
            break;
        case 3: {
            const Vector3 at(landingPoint[0], landingPoint[1], landingPoint[2]);
            if (effects[kLandingSplash] != nullptr) {
                (void)app->getEffectMgr().playEffect(nullptr, nullptr, &at, nullptr, nullptr, effects[kLandingSplash], -1,
                                                     nullptr, nullptr, nullptr, 0, 0, 0.0f);
            }
            se(*app, 12310);
            se(*app, kReelSe);
            wait(1.0f);
            state = 4;
            break;
        }
        case 4:
            // The sectors have to be built before state 6, which goes through wheelSectors to make
            // them visible.
            buildWheelSectors();
            state = 5;
            break;
        case 5:
            wait(0.6f);
            state = 6;
            break;
        case 6:
            fade(strikeLayer, 1.0f, 0.5f, 3);
            se(*app, 35923);
            for (CustomSprite* sector : wheelSectors) {
                if (sector != nullptr) {
                    sector->setColor(1.0f, 1.0f, 1.0f, 1.0f);
                }
            }
            // Drops what may be left of the wait from state 5, so that the next state starts
            // without one.
            waitActive = 0;
            // The first time, the detour 38, 39, 40 shows the tutorial page and comes back to 7.
            // With the flag set, 7 follows directly.
            state = app->checkFlag(kStrikeTutorialFlag) ? 7 : 38;
            break;
        case 7:
            if (UIItem_Sprite* prompt = uiSprites[kStrikePrompt]) {
                prompt->scaleTo(1.0f, 1.0f, 0.5f, 3);
                prompt->fadeTo(1.0f, 0.5f, 3);
            }
            playFishVoice(fisherCharId, 1);
            wait(0.5f);
            state = 8;
            break;
        case 8: {
            // A negative result means the strike is still undecided and the state stays 8; zero or
            // more is the number of the state to go to.
            const std::int32_t next = strike(dt);
            if (next >= 0) {
                state = next;
            }
            break;
        }
        case 9:
            // Both banners must have come to rest, whichever of them was shown; one that was not
            // moved counts as settled at once.
            if (settled(uiSprites[kBannerTimeout]) && settled(uiSprites[kBannerMiss])) {
                if (UIItem_Sprite* miss = uiSprites[kBannerMiss]) {
                    miss->moveTo(729.6f, 636.0f, 0.5f, 3);
                    miss->fadeTo(0.0f, 0.5f, 3);
                }
                // The layer and the sectors are cleared separately because the sectors are sprites
                // with a colour of their own. A time of 0 makes the fade immediate.
                fade(strikeLayer, 0.0f, 0.0f, 0);
                for (CustomSprite* sector : wheelSectors) {
                    if (sector != nullptr) {
                        sector->setColor(1.0f, 1.0f, 1.0f, 0.0f);
                    }
                }
                stopReelSound(*app);
                wait(0.5f);
                state = 44;
            }
            break;
        case 10:
            // This state is run again until the banner rests, so baitTaken makes sure that a
            // single bait is taken from the party and not one a step.
            if (baitTaken == 0) {
                baitTaken = 1;
                if (ItemManager* items = app->getItemManager()) {
                    items->subPartyItem(kBait, 1);
                }
            }
            if (settled(uiSprites[kBannerGrade3])) {
                wait(0.4f);
                state = 11;
            }
            break;
        case 11:
            if (UIItem_Sprite* banner = uiSprites[kBannerGrade3]) {
                banner->moveTo(960.0f, 690.0f, 0.5f, 3);
                banner->fadeTo(0.0f, 0.5f, 3);
            }
            fade(strikeLayer, 0.0f, 0.0f, 0);
            for (CustomSprite* sector : wheelSectors) {
                if (sector != nullptr) {
                    sector->setColor(1.0f, 1.0f, 1.0f, 0.0f);
                }
            }
            if (fightLayer != nullptr) {
                // The first move takes no time and just sets the starting point 150 units off; the
                // second then slides the layer to its place in half a second. Swapped, the layer
                // would end up displaced.
                fightLayer->moveTo(0.0f, 150.0f, 0.0f, 0);
                fightLayer->moveTo(0.0f, 0.0f, 0.5f, 3);
                fightLayer->fadeTo(1.0f, 0.5f, 3);
            }
            app->startScreenFilter(0.5f);
            if (fisher != nullptr) {
                // The old option must be read before it is overwritten. putViewAway sets it again
                // after the fight, whether the fish was landed or lost.
                savedModelOption = fisher->getModelOption();
                fisher->setModelOption(0);
            }
            playFishVoice(fisherCharId, 2);
            // Without the flag, 41 to 43 show the second tutorial page and lead into the fight at
            // 12, so updateFight is not run while the page is up.
            if (app->checkFlag(kReelTutorialFlag)) {
                wait(0.65f);
                state = 12;
            } else {
                wait(0.55f);
                state = 41;
            }
            break;
        case 12: {
            // Results other than kLanded and kEscaped leave the state at 12, and the fight goes on
            // with the next call.
            const std::int32_t r = updateFight(dt);
            if (r == kLanded) {
                if (fish != nullptr) {
                    (void)fish->play_ani(0, "AniHit", true, false, true, -1.0f, 1.0f, 0.0f, 0);
                }
                app->vibratePreset(1);
                recordCatch(kLanded);
                wait(0.8f);
                state = 13;
            } else if (r == kEscaped) {
                pullSoundPlayed = 0;
                recordCatch(kEscaped);
                wait(0.5f);
                state = 15;
            }
            break;
        }
        case 13:
            fadeOut(*app);
            fade(fightLayer, 0.0f, 0.125f, 0);
            // Has to happen on both ways out of the fight, here and in state 15, as state 11
            // started the filter for both.
            endFightFilter(*app);
            stopReelSound(*app);
            wait(0.5f);
            state = 14;
            break;
        case 14:
            // State 13 has faded the screen out and waited half a second, so the fisher's jump
            // back to the stand falls between fadeOut and fadeIn. State 16 does the same for a
            // lost fish.
            putViewAway();
            if (field != nullptr) {
                field->getCameraMngr().setFlags(KX3CameraMngr::kNoWallSweep);
            }
            playAni(fisher, "AniFishEnd");
            fadeIn(*app);
            state = 20;
            break;
        case 15:
            // A step without time is skipped entirely, so the fish does not swim on and the test
            // of slackTime is not made. The state ends once slackTime has passed 2.0.
            if (dt != 0.0f) {
                swimOff(dt);
                if (slackTime > 2.0f) {
                    stopReelSound(*app);
                    fadeOut(*app);
                    fade(fightLayer, 0.0f, 0.125f, 0);
                    endFightFilter(*app);
                    wait(0.4f);
                    state = 16;
                }
            }
            break;
        case 16:
            putViewAway();
            se(*app, 35926);
            fadeIn(*app);
            state = 17;
            break;
        case 17:
            playFishVoice(fisherCharId, 3);
            playAni(fisher, "AniFishWait");
            showMessage(24);
            state = 18;
            break;
        case 18:
            stopReelSound(*app);
            fadeOut(*app);
            state = 19;
            break;
        case 19:
            // Does nothing but pass on, which puts one more step between the fadeOut of state 18
            // and restoreField in 36.
            state = 36;
            break;
        case 20: {
            const Vector3 at(landingPoint[0], landingPoint[1], landingPoint[2]);
            if (effects[kCatchSplash] != nullptr) {
                (void)app->getEffectMgr().playEffect(nullptr, nullptr, &at, nullptr, nullptr, effects[kCatchSplash], -1,
                                                     nullptr, nullptr, nullptr, 0, 0, 0.0f);
            }
            se(*app, 12312);
            wait(2.0f);
            state = 21;
            break;
        }
        case 21:
            fadeOut(*app);
            state = 22;
            break;
        case 22:
            app->stopVibration();
            if (fish != nullptr) {
                (void)fish->play_ani(0, "AniAfter", true, false, true, -1.0f, 1.0f, 0.0f, 0);
                // The special fish is scaled before it is hung on the fisher's hand. The
                // attachment lasts until restoreField detaches it.
                if (fishRow != nullptr && fishRow->id == kSpecialFish) {
                    fish->setScale(Vector3(2.7f, 2.7f, 2.7f));
                }
                if (fisher != nullptr) {
                    fish->attachToParent(fisher, "", "L_hand_point", 0);
                }
            }
            state = 23;
            break;
        case 23:
            // The result animation and the fade in wait until the camera manager is no longer
            // busy. Without a field there is nothing to wait for, and the state goes on.
            if (field == nullptr || !field->getCameraMngr().isBusy(191)) {
                if (fisher != nullptr) {
                    fisher->stopScriptThread(0);
                }
                playAni(fisher, "AniFishResult");
                fadeIn(*app);
                wait(0.3f);
                state = 24;
            }
            break;
        case 24:
            // Sets both result layers to clear in no time, so that state 25 fades them up from
            // nothing.
            fade(resultLayer, 0.0f, 0.0f, 0);
            fade(resultLayer2, 0.0f, 0.0f, 0);
            playFishVoice(fisherCharId, resultVoiceSituation());
            wait(1.0f);
            // The special fish skips the result layers and giveReward: 28 gives its item and 29
            // sets its flag. Any other fish goes to 25.
            state = fishRow != nullptr && fishRow->id == kSpecialFish ? 28 : 25;
            break;
        case 25:
            fade(resultLayer, 1.0f, 0.5f, 3);
            fade(resultLayer2, 1.0f, 0.5f, 3);
            se(*app, 35010);
            state = 26;
            break;
        case 26:
            if (actionPressed(*app)) {
                state = 27;
            }
            break;
        case 27:
            fade(resultLayer, 0.0f, 0.25f, 3);
            fade(resultLayer2, 0.0f, 0.25f, 3);
            wait(0.25f);
            state = 30;
            break;
        case 28:
            showMessage(40);
            wait(0.225f);
            // The item is handed over here because this path does not pass through giveReward in
            // state 30.
            if (ItemManager* items = app->getItemManager(); items != nullptr && fishRow != nullptr) {
                (void)items->addPartyItem(fishRow->value2, 1);
            }
            state = 29;
            break;
        case 29:
            app->setFlag(kSpecialCaughtFlag);
            fadeOut(*app);
            wait(0.3f);
            state = 35;
            break;
        case 30:
            giveReward();
            wait(0.25f);
            state = 32;
            break;
        case 32: {
            // Work value 32 holds the id of a fish that is wanted, with -1 for none. Catching that
            // fish sets the same flag as the special fish does in state 29.
            const std::int32_t wanted = app->getWork(32);
            if (wanted != -1 && fishRow != nullptr && wanted == fishRow->id) {
                app->setFlag(kSpecialCaughtFlag);
            }
            state = 34;
            break;
        }
        case 34:
            fadeOut(*app);
            state = 35;
            break;
        case 35:
            stopReelSound(*app);
            state = 36;
            break;
        case 36:
            // Runs once, since 37 has no case of its own and falls to the default, where nothing
            // more happens.
            restoreField();
            state = 37;
            break;
        case 38:
            app->setFlag(kStrikeTutorialFlag);
            fade(uiSprites[kTutorialPage1], 1.0f, 0.5f, 3);
            state = 39;
            break;
        case 39:
            // The page must have finished fading in before a press counts, so a button still
            // pressed from earlier play does not close it while it appears.
            if (settled(uiSprites[kTutorialPage1]) && actionPressed(*app)) {
                fade(uiSprites[kTutorialPage1], 0.0f, 0.5f, 3);
                state = 40;
            }
            break;
        case 40:
            if (settled(uiSprites[kTutorialPage1])) {
                state = 7;
            }
            break;
        case 41:
            app->setFlag(kReelTutorialFlag);
            fade(uiSprites[kTutorialPage2], 1.0f, 0.3f, 0);
            wait(0.65f);
            state = 42;
            break;
        case 42:
            if (settled(uiSprites[kTutorialPage2]) && actionPressed(*app)) {
                fade(uiSprites[kTutorialPage2], 0.0f, 0.3f, 0);
                state = 43;
            }
            break;
        case 43:
            // Waits for the page to fade out before the fight starts or resumes its checks in
            // state 12.
            if (settled(uiSprites[kTutorialPage2])) {
                state = 12;
            }
            break;
        case 44:
            // The missed strike joins the path of the lost fish at 18. It differs in its message,
            // 23 instead of 24, and needs no putViewAway, because the fight was not reached.
            playFishVoice(fisherCharId, 3);
            se(*app, 35926);
            playAni(fisher, "AniFishWait");
            showMessage(23);
            state = 18;
            break;
        default:
            break;
    }
}

// Picks the fisher, puts him at the stand, hides a mount and chooses the fish, then starts with
// state 1. When something needed is missing it logs why and goes to kRestoreState, so that the
// changes made up to there are undone by the usual way out.
void MiniGame01::setUp() {
    KX3App* app = getApp();
    FieldMap* field = static_cast<FieldMap*>(app->getFieldMap());
    if (field == nullptr) {
        frameworkLog(1, "MiniGame01: no field to fish on\n");
        state = kRestoreState;
        return;
    }
    // Copied before the game touches the camera; updateCamera writes this copy back from state 36
    // on.
    savedCamera.copy(field->getCameraMngr().getParam());
    fisher = field->getControlledChara();
    if (fisher != nullptr) {
        // Without a table nobody can be looked up, and the controlled character fishes.
        if (table != nullptr && table->findChr(fisher->getId()) == nullptr) {
            // The controlled character cannot fish: the first party member
            // who can takes the rod while it waits unseen.
            CharWork* controlled = fisher;
            field->resetPlayer(false, true);
            hideCharacter(controlled);
            const CharacterList party = app->getPartyList();
            // Takes the first in party order who has both a row in the table and a character on
            // the field. One with a row but no character is passed over, and the search goes on.
            for (std::uint32_t n = 0; n < party.m_count; ++n) {
                if (table->findChr(party.m_ids[n]) != nullptr) {
                    if (CharWork* member = field->findChara(party.m_ids[n], 1)) {
                        fisher = member;
                        break;
                    }
                }
            }
            // If no member fits, fisher is still the controlled character hidden above, and this
            // call makes him visible again.
            showCharacter(fisher);
            fisher->clearFlags(CharWork::kFlagInactive, true);
        }
        fisherCharId = fisher->getId();
        placeAtStand(fisher, standPosition, standYaw);
        fisher->activate(true);
        // restoreField clears these same flags, so a flag added to kFishingFlags is undone there
        // too.
        fisher->setFlags(kFishingFlags, true);
        fisher->setLookAtObject(nullptr, 1.0f, false);
        if (app->checkFlag(kRainModeFlag)) {
            playAni(fisher, "AniEndRainMode");
        }
        fisher->updateModelMatrix(1);
        playAni(fisher, "Ani_MG1_Load");
        playAni(fisher, "AniAttachEQU321");
        playAni(fisher, "AniFishWait");
        rodObject = fisher->findAttachedAt("R_hand_point");
    }
    // Stops at the first horse or bike with none of the 0x61 flags. Just this one is remembered in
    // hiddenMount, which is why restoreField has a single mount to bring back.
    for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
        CharWork* character = field->getCharacter(n);
        if (character != nullptr && (character->getCharFlags() & 0x61) == 0 &&
            (character->isHorse() || character->isBike())) {
            character->deactivate(true);
            hiddenMount = character;
            mountHidden = 1;
            break;
        }
    }
    // Tested after the fisher was placed and before the fish is chosen, as pointRow is read below.
    // If both rod and spot are missing, the log names the rod.
    if (rod == nullptr || pointRow == nullptr || pointRecord == nullptr) {
        frameworkLog(1, "MiniGame01: %s; the game gives the field back\n",
                     rod == nullptr ? "no rod record for the current rod" : "no fishing spot");
        state = kRestoreState;
        fadeIn(*app);
        return;
    }
    PickUpFish();
    // A spot may yield no fish. setupFish is called only with a row chosen.
    if (fishRow == nullptr) {
        frameworkLog(1, "MiniGame01: spot %d has no fish to bite; the game gives the field back\n",
                     static_cast<int>(pointRow->id));
        state = kRestoreState;
        fadeIn(*app);
        return;
    }
    setupFish();
    fadeIn(*app);
    state = 1;
}

// Ends the fight's view after a catch or an escape. The fish's script is stopped but the fish
// itself is kept, since the result scene still hangs it on the fisher's hand.
void MiniGame01::putViewAway() {
    KX3App* app = getApp();
    if (viewTarget != nullptr) {
        // Has to come before the pointer is cleared, because the draw entry is removed by that
        // pointer.
        app->unregisterDrawEntry(1, viewTarget);
    }
    viewTarget = viewDepthTarget = nullptr;
    if (fish != nullptr) {
        fish->stopScriptThread(0);
    }
    if (fisher != nullptr) {
        fisher->setModelOption(savedModelOption);
        placeAtStand(fisher, standPosition, standYaw);
    }
}

// Undoes setUp. The fisher is put away first and the controlled character brought back second. The
// two can be the same character, and in the other order he would end up hidden and without
// collision.
void MiniGame01::restoreField() {
    KX3App* app = getApp();
    FieldMap* field = static_cast<FieldMap*>(app->getFieldMap());
    // The reel fight eased the screen filter off; the field runs again at
    // its own speed.
    app->setFilterLerp(1.0f, false, 0.0f, 0);
    CharWork* controlled = field != nullptr ? field->getControlledChara() : nullptr;
    // The filter is already reset at this point, so the field gets its speed back even when there
    // is no character to restore.
    if (controlled == nullptr) {
        return;
    }
    if (fisher != nullptr) {
        if (fish != nullptr) {
            ObjectBase::detachObject(fish, fisher);
        }
        playAni(fisher, "Ani_MG1_Release");
        playAni(fisher, "AniDetachEQU321");
        playAni(fisher, "AniWait");
        hideCharacter(fisher);
        fisher->setFlags(CharWork::kFlagInactive, true);
        fisher->clearFlags(kFishingFlags, true);
    }
    showCharacter(controlled);
    controlled->activate(true);
    controlled->clearFlags(0x80, true);
    field->resetPlayer(false, true);
    if (app->checkFlag(kRainModeFlag)) {
        playAni(controlled, "AniStartRainMode");
    }
    playAni(controlled, "AniWait");
    // Whoever fished, the player goes on from the fishing stand, turned the way the fisher stood.
    placeAtStand(controlled, standPosition, standYaw);
    controlled->resetLook(1.0f);
    if (mountHidden != 0 && hiddenMount != nullptr) {
        hiddenMount->activate(true);
    }
}

// Leaves the camera alone before state 23, frames the fisher for the result from 23 to 35, and
// from 36 on copies the saved parameters back with each call.
void MiniGame01::updateCamera() {
    KX3App* app = getApp();
    FieldMap* field = static_cast<FieldMap*>(app->getFieldMap());
    if (field == nullptr) {
        return;
    }
    KX3CameraMngr& camera = field->getCameraMngr();
    if (state >= 36) {
        camera.getParam().copy(savedCamera);
        return;
    }
    if (state < 23 || state > 35 || fisher == nullptr || table == nullptr) {
        return;
    }
    const FishDataTable::FishChr* r = table->findChr(fisherCharId);
    if (r == nullptr) {
        return;
    }
    camera.setDistanceDirect(2.0f);
    // In radians, about 20 degrees: a narrow view for the close shot from distance 2.
    camera.setFov(0.34906584f);
    // The row's angles and offset are relative to the way the fisher faces, so his yaw is added to
    // the middle angle and the offset is turned by it. A row yaw of 30 with the fisher at 90 gives
    // 120 degrees.
    const float a = normalizeAngle(fisher->getRotation().getY());
    camera.setAngles(Vector3(normalizeAngle(r->angles[0] * kDegrees), normalizeAngle(r->angles[1] * kDegrees + a),
                             normalizeAngle(r->angles[2] * kDegrees)),
                     0.0f, 0, 0);
    FMath::Vector3 offset(r->offset[0], r->offset[1], r->offset[2]);
    (void)rotateAroundY(offset, a);
    camera.setTarget(fisher->getPosition() + offset, 0.0f, 0, 0);
}
