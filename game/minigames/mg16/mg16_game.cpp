// The stage shooter's state object: construction with its pools and
// sprites, the set-up of a start, the per-frame step in its fixed order,
// the end hook and the release, ending shots and the charge.
#include "game/minigames/mg16/mg16_game.h"

#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace Mg16 {

void reticleRect(std::uint32_t set, std::uint32_t sprite, float rect[4], float corners[4]) {
    static const float kRects[LockOn::kSprites][4] = {
        {0, 1128, 288, 288}, {136, 1560, 112, 32}, {144, 1552, 32, 112}, {72, 1560, 112, 32}, {144, 1488, 32, 112},
        {72, 1416, 72, 72},  {0, 1416, 72, 72},    {72, 1488, 72, 72},   {0, 1488, 72, 72},   {176, 1528, 32, 32}};
    // The quads are twice their texture rectangle in both directions: sprite 1 is cut 112 by 32
    // and drawn 224 by 64. Keep that ratio when a row changes in either table.
    static const float kCorners[LockOn::kSprites][4] = {
        {-288, -288, 288, 288}, {-224, -32, 0, 32}, {-32, -224, 32, 0}, {0, -32, 224, 32}, {-32, 0, 32, 224},
        {-72, -72, 72, 72},     {-72, -72, 72, 72}, {-72, -72, 72, 72}, {-72, -72, 72, 72}, {-32, -32, 32, 32}};
    // A sprite number past the table takes row 0, so the two outputs are filled for any input.
    const std::uint32_t n = sprite < LockOn::kSprites ? sprite : 0;
    for (int i = 0; i < 4; ++i) {
        rect[i] = kRects[n][i];
        corners[i] = kCorners[n][i];
    }
    // Sets lie side by side in the texture, 288 pixels apart, so only x moves: sprite 5 of set 2
    // starts at 72 + 576 = 648. The corners are the same for each set.
    rect[0] += 288.0f * static_cast<float>(set);
}

}  // namespace Mg16

namespace {

using Mg16::Chr;

// Takes the pointer by reference so that the owner's own copy becomes null. A second call then
// deletes null, which does nothing, and this is what lets release() run twice.
template <class T>
void deleteOnce(T*& part) {
    delete part;
    part = nullptr;
}

// The null test matters because release() deletes the threads and leaves their pointers null.
void stepThread(ScriptScnThread* thread, float dt) {
    if (thread != nullptr) {
        thread->update(dt);
    }
}

// The texture's size in pixels (a 2048-square page while it is not loaded).
void textureSize(const TextureEntry* entry, float& width, float& height) {
    // Both sizes stay at 2048 if either dimension is 0, so a caller never gets one real side and
    // one assumed side, nor a zero to divide by.
    width = height = 2048.0f;
    if (entry != nullptr && entry->texture != nullptr && entry->texture->m_width != 0 &&
        entry->texture->m_height != 0) {
        width = static_cast<float>(entry->texture->m_width);
        height = static_cast<float>(entry->texture->m_height);
    }
}

}  // namespace

// The order matters: the textures are requested first because the interface objects, the title,
// the reticle sprites and the digit quads are all built from them. The script and the table are
// only created here; init() loads them.
MG16::MG16(MiniGame16* game) : owner(game) {
    for (std::int32_t& slot : partySlot) {
        slot = -1;
    }
    for (std::int32_t& id : assistIds) {
        id = Mg16::kNoAssist;
    }
    savedCamera.init();
    lockOn.depth = 50.0f;
    course.reset();
    // Both pools have a fixed size and live as long as this object. The destructor frees them, not
    // release().
    shots = new Mg16::Shot[kShotCount];
    popups = new Mg16::Popup[kPopupCount];
    static const char* const kTextures[4] = {"I_MG16_00", "I_MG16_01", "I_MG16_05", "I_MG16_30"};
    KX3App* app = getApp();
    for (std::uint32_t n = 0; n < 4; ++n) {
        textures[n] = app != nullptr ? app->getTextureMgr().loadTexture(kTextures[n], nullptr, 0, -1) : nullptr;
    }
    script = new ScriptScn();
    if (script != nullptr) {
        script->reset();
    }
    subThreadA = new ScriptScnThread();
    subThreadB = new ScriptScnThread();
    stageThread = new ScriptScnThread();
    specialThread = new ScriptScnThread();
    dataTable = new Mg16::DataTable();
    stageCamera = new StageCamera();
    // Gives null for a texture that has no entry, so the interface constructors can be handed a
    // null image.
    const auto image = [this](std::uint32_t n) { return textures[n] != nullptr ? textures[n]->texture : nullptr; };
    uiMgr = new Mg16::UIMgr(image(0));
    uiFront = new Mg16::UIMgrFront(image(0), image(2));
    title = new Mg16::Title(image(0), image(1), image(2));
    float width = 0.0f;
    float height = 0.0f;
    textureSize(textures[1], width, height);
    for (std::uint32_t s = 0; s < Mg16::LockOn::kSets; ++s) {
        for (std::uint32_t n = 0; n < Mg16::LockOn::kSprites; ++n) {
            float rect[4];
            float corners[4];
            Mg16::reticleRect(s, n, rect, corners);
            lockOn.reticleSprites[s][n].build(textures[1], width, height, rect, corners);
            // Unseen until the sight first lays it out.
            lockOn.reticleSprites[s][n].colour.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
        }
    }
    lockOn.lockState = 0;
    lockOn.reticleSet = 5;
    textureSize(textures[0], width, height);
    // Every digit of a row is cut alike: the 4608 digits share two quads.
    for (std::uint32_t r = 0; r < Mg16::Popup::kRows; ++r) {
        // The second row of digits is cut one digit height lower, at y = 208 + 48 = 256.
        const float rect[4] = {1000.0f, 208.0f + 48.0f * static_cast<float>(r), 32.0f, 48.0f};
        const float corners[4] = {-32.0f, -48.0f, 32.0f, 48.0f};
        digitQuads[r].build(textures[0], width, height, rect, corners);
    }
    for (std::uint32_t p = 0; p < kPopupCount && popups != nullptr; ++p) {
        for (std::uint32_t r = 0; r < Mg16::Popup::kRows; ++r) {
            for (Mg16::Sprite3D& digit : popups[p].digitSprites[r]) {
                digit.buildShared(digitQuads[r]);
            }
        }
        popups[p].shownRow = 0;
        popups[p].textureWidth = width > 0.0f ? width : 2048.0f;
        popups[p].textureHeight = height > 0.0f ? height : 2048.0f;
    }
    if (owner != nullptr) {
        owner->createResult(116);
    }
    if (app != nullptr) {
        // release() writes these two values back. They are taken here, before any stage can change
        // the glow.
        savedLightA = app->getGlow().strength;
        savedLightB = app->getGlow().scale;
    }
}

// release() takes down the working parts and the characters first. What follows is what release()
// leaves alone: the textures, the course, the two pools and the sprite meshes.
MG16::~MG16() {
    (void)release();
    if (KX3App* app = getApp()) {
        for (TextureEntry*& texture : textures) {
            if (texture != nullptr) {
                app->getTextureMgr().releaseTexture(texture);
            }
            texture = nullptr;
        }
    }
    freeKillParticles();
    // The course's meshes, pieces, effect ids and textures go with it.
    releaseCourse();
    // The numbers go before digitQuads because their digits were built to share those quads'
    // meshes.
    delete[] popups;
    popups = nullptr;
    for (Mg16::Sprite3D& quad : digitQuads) {
        quad.releaseMesh();
    }
    for (auto& style : lockOn.reticleSprites) {
        for (Mg16::Sprite3D& sprite : style) {
            sprite.releaseMesh();
        }
    }
    (void)shotGroups.reset();
    delete[] shots;
    shots = nullptr;
    (void)effectIds.reset();
    (void)chars.reset();
}

// The argument is ignored. After a release() the script pointer is null, so a later init() would
// load neither the table nor the script and would only do the camera and field part.
void MG16::init(std::int32_t) {
    frameworkLog(2, "Mg16::init()\n");
    initialised = 1;
    if (script != nullptr) {
        if (dataTable != nullptr) {
            (void)dataTable->load();
        }
        char path[64];
        // The path is 34 characters long and fits with its terminator; snprintf would cut a longer
        // one at 63 instead of writing past the buffer.
        std::snprintf(path, sizeof path, "%s", kScriptPath);
        (void)Script::Load(script, path, -1, true);
        // These are plain copies of pointers this object owns, so release() has to clear them too.
        play.script = script;
        play.dataTable = dataTable;
    }
    play.pendingHintFlag = 0;
    KX3CameraMngr* camera = Mg16::currentCamera();
    if (stageCamera != nullptr) {
        stageCamera->camera = camera;
        if (camera != nullptr) {
            // This copy belongs to stageCamera and is deleted with it. The one release() restores
            // from is savedCamera, filled further down.
            stageCamera->saved = camera->getFollowParam();
        }
    }
    FieldMap* field = Mg16::currentField();
    if (field != nullptr) {
        field->hideFieldHud(0.4f, 0xFFFFFFFFu);
        field->hideMinimap();
    }
    // While this is 0, step() skips its pause and hint handling and isActive() is false.
    playing = 0;
    if (camera != nullptr) {
        savedCamera = camera->getFollowParam();
    }
    if (field != nullptr) {
        savedPlayerId = static_cast<std::int16_t>(field->getPlayerChrId(false));
    }
}

// An event overlaps play while the fade runs. In EVENT with the fade at 0.4 play is still active,
// and it stops at 0. In EVENT_END it is the reverse: 0.3 holds play, and 0 lets it go on.
bool MG16::isActive() const {
    if (playing == 0 || state == RESULT) {
        return false;
    }
    if (state == EVENT && stateFade.current == 0.0f) {
        return false;
    }
    return !(state == EVENT_END && stateFade.current > 0.0f);
}

// specialThread is left out because step() drives it itself during the freeze.
void MG16::stepThreads(float dt) {
    stepThread(subThreadA, dt);
    stepThread(stageThread, dt);
}

// Every path returns 1. The early exits run from the strongest hold to the weakest: application
// paused, event or result, frozen, pause menu, newly opened pause or hint. Only a frame that
// passes them all reaches the characters, the shots and the combat.
std::int32_t MG16::step(float dt) {
    KX3App* app = getApp();
    if (app != nullptr && app->m_paused != 0) {
        return 1;
    }
    // The same state tests as in isActive(), but without the one on playing. The scripts and the
    // state machine must keep running here or the event could never finish. stateTime does not
    // advance on this path.
    if (state == RESULT || (state == EVENT && stateFade.current == 0.0f) ||
        (state == EVENT_END && stateFade.current > 0.0f)) {
        noteStep("runState");
        runState(dt);
        noteStep("stepThreads");
        stepThreads(dt);
        // The fade still runs: the event's end waits for it to reach 0.
        stateFade.update(dt);
        return 1;
    }
    if (playing != 0) {
        // The frozen and open-menu paths advance by this time and not by the dt the caller passed.
        const float rdt = Mg16::rawFrameTime();
        if (frozen != 0) {
            if (pauseStep == 6) {
                stepThread(specialThread, rdt);
                if (FieldMap* field = Mg16::currentField()) {
                    // The special move's clones.
                    for (std::uint16_t id = 1990; id <= 1998; ++id) {
                        if (CharWork* c = field->findChara(id, 1)) {
                            if (ScriptScnThread* thread = c->getScriptThread(0)) {
                                // The thread runs before its character, so whatever the script
                                // changes is in place for the character's own update in the same
                                // frame.
                                thread->update(rdt);
                            }
                            c->update(rdt, -1);
                        }
                    }
                }
                if (Mg16::isPlaying(specialEffect)) {
                    specialEffect.work->update(rdt);
                }
            }
            noteStep("updatePause");
            updatePause(rdt);
            return 1;
        }
        if (pauseOpen != 0) {
            noteStep("updatePause");
            updatePause(rdt);
            // Set again on each frame the menu is open, so the first two delays start counting
            // down only after it closes. With dt = 0.125 they go from 0.2 to 0.075 and then to 0.
            inputDelay[0] = inputDelay[1] = 0.2f;
            return 1;
        }
        // Opening the pause uses up the frame: nothing below runs, so the characters and shots
        // stay as the last full frame left them.
        if (play.pauseAllowed != 0 && Mg16::actionPressed(9)) {
            pauseStep = 0;
            updatePause(dt);
            return 1;
        }
        // A hint opens only if its own flag, 28046 here, and 27997 are both clear. Returning here
        // skips the clearing below, so if 28016 is raised as well it stays raised, and this hint
        // goes first.
        if (Mg16::flagIsSet(28047) && !Mg16::flagIsSet(28046) && !Mg16::flagIsSet(27997)) {
            pauseStep = 13;
            play.pendingHintFlag = 28046;
            updatePause(dt);
            return 1;
        }
        if (Mg16::flagIsSet(28016) && !Mg16::flagIsSet(28015) && !Mg16::flagIsSet(27997)) {
            pauseStep = 13;
            play.pendingHintFlag = 28015;
            updatePause(dt);
            return 1;
        }
        // One-frame requests: the bomb gauge raises 28016 when it fills.
        Mg16::setFlag(28016, false);
        Mg16::setFlag(28047, false);
    }
    for (float& delay : inputDelay) {
        // Stops at exactly 0: a delay of 0.05 with dt = 0.1 becomes 0, not -0.05.
        delay = delay > dt ? delay - dt : 0.0f;
    }
    noteStep("blendComposition");
    blendComposition(dt);
    if (isActive()) {
        noteStep("updateCourse");
        updateCourse(dt, play, true);
    }
    // Cleared once a frame, ahead of the assists, the state machine and the characters' actions,
    // so the firing sound can play again this frame.
    shotSoundPlayed = 0;
    if (isActive()) {
        noteStep("updateAppearance");
        updateAppearance(dt);
        if (play.controlsActive != 0) {
            noteStep("readSpecialSticks");
            readSpecialSticks();
        }
        noteStep("updateAssistSlot");
        for (std::uint32_t slot = 0; slot < Mg16::kAssistSlots; ++slot) {
            const std::int32_t result = updateAssistSlot(uiMgr, slot, dt, play);
            // A result of 0 does not overwrite an earlier one: a 2 from slot 0 survives a 0 from
            // slot 1. If both report something, the later slot wins.
            if (result != 0) {
                play.lastAssistResult = result;
            }
            if (result == 2) {
                // The old effect is stopped before the row is looked up. If there is no row or no
                // player, none replaces it.
                Mg16::stopHandle(assistEffect, true);
                const MG16Assist* row = dataTable != nullptr ? dataTable->findAssist(play.assistEffectRow) : nullptr;
                if (row != nullptr && play.player() != nullptr) {
                    const Zizuz::Math::Vector3 at = play.player()->aimPoint();
                    assistEffect = Mg16::makeHandle(Mg16::playEffect(row->column7, &at, nullptr, 1.0f, nullptr, 0, -1));
                }
            } else if (result == 6) {
                Mg16::endEffectHandle(assistEffect);
            }
        }
    }
    noteStep("runState");
    runState(dt);
    noteStep("stepThreads");
    stepThreads(dt);
    noteStep("update");
    // Walked by index with the count read again on each pass, so the loop stays in bounds if the
    // list changes length during an update.
    for (std::uint32_t n = 0; n < chars.count(); ++n) {
        if (Chr* c = chars[n]) {
            // isActive() is asked again here because runState() may just have changed the state.
            c->update(dt, isActive(), play, chars);
        }
    }
    if (play.controlsActive != 0) {
        noteStep("updatePlayerControl");
        updatePlayerControl(dt);
    }
    // Tested again because the character updates or the player's controls may have set it since
    // the check at the top. Actions, hits and deaths then wait until the freeze is over.
    if (frozen == 0) {
        noteStep("act");
        for (std::uint32_t n = 0; n < chars.count(); ++n) {
            if (Chr* c = chars[n]) {
                c->timeSinceShot += dt;
                c->act(dt, isActive(), play);
            }
        }
        noteStep("updateCombat");
        updateCombat(dt);
        noteStep("setHighlight");
        for (Chr* c : chars) {
            // Party members are passed over, so their highlight is never touched here. The others
            // are set on each of these frames, which is how a former target loses its mark.
            if (c == nullptr || c->isPartyKind()) {
                continue;
            }
            if (c == lockOn.target) {
                c->setHighlight(c->isInvincible() ? 2 : 1);
            } else {
                c->setHighlight(0);
            }
        }
        if (isActive()) {
            noteStep("processDeaths");
            // Comes after the combat and the highlights, so deaths caused by this frame's hits are
            // handled in the same frame.
            processDeaths();
            if (stageCamera != nullptr) {
                noteStep("placeStageCamera");
                placeStageCamera();
            }
        }
    }
    noteStep("stateFade");
    // The fade moves last, so runState() and the isActive() calls above all worked with one value,
    // the one left by the previous frame, unless a step set the fade itself.
    stateFade.update(dt);
    stateTime += dt;
    return 1;
}

// Under the pause menu the interface is still updated, but with a time of 0, so its state stays
// current while its animations stand still. During a freeze it gets the full dt, even if pauseOpen
// is set too.
void MG16::updateUi(float dt) {
    const bool paused = pauseOpen != 0 && frozen == 0;
    const float hudDt = paused ? 0.0f : dt;
    if (owner != nullptr && owner->resultScreen != nullptr) {
        (void)owner->resultScreen->update(hudDt);
    }
    if (title != nullptr) {
        (void)title->update(hudDt);
    }
    if (uiMgr != nullptr) {
        uiMgr->updateFrame(hudDt, play, paused);
    }
    if (uiFront != nullptr) {
        uiFront->updateFrame(hudDt, play, paused);
    }
}

// Ids 4566 and 4567 are aliases for the controlled and the special character. If there is no such
// character, the alias itself comes back unchanged, so a caller can still receive 4566 or 4567.
std::uint16_t MG16::mapCharId(std::uint16_t id) const {
    if (id == 4566 && play.player() != nullptr && play.player()->charWork != nullptr) {
        return play.player()->charWork->getId();
    }
    if (id == 4567 && play.specialChara != nullptr) {
        return play.specialChara->getId();
    }
    return id;
}

void MG16::releaseEventObjects() {
    // The head moves on and the node is cut from the list before it is deleted, so the list is
    // valid at each step and the node's destructor cannot reach the rest through next.
    while (Mg16::EventObjectNode* node = play.eventObjects) {
        play.eventObjects = node->next;
        node->next = nullptr;
        delete node;
    }
}

// A false result means nothing was released and the object is still whole. The field thread is
// finished and the event objects are freed before that test, so both have happened even then.
bool MG16::end() {
    FieldMap* field = Mg16::currentField();
    if (field != nullptr) {
        field->getFieldThread(1).finish();
        field->m_modeWord = 0;
    }
    releaseEventObjects();
    // Without a field the id counts as 0, so in FIELD_EVENT a savedEventId of 0 also gives false.
    const std::uint32_t eventId = field != nullptr ? field->m_runningEventId : 0;
    if (state == FIELD_EVENT && eventId == savedEventId) {
        return false;
    }
    if (KX3App* app = getApp()) {
        app->setSuspendByte(1);
    }
    return release();
}

// The survivors are gathered in their old order and replace the list at the end. With keepParty
// false the list ends up empty.
void MG16::releaseChars(bool keepParty) {
    Zizuz::PArray<Chr*> kept;
    for (Chr* c : chars) {
        if (c == nullptr) {
            continue;
        }
        if (keepParty && c->isPartyKind()) {
            (void)kept.pushBack(c);
            continue;
        }
        if (c->charWork != nullptr) {
            // The talk animation is cleared before the character goes.
            c->charWork->remove_chr_animeclip("", "", -1, 0u);
        }
        // The party slots, the boss and the lock-on target are cleared before the delete, as later
        // steps would otherwise follow them to a freed character.
        for (Chr*& slot : play.party) {
            if (slot == c) {
                slot = nullptr;
            }
        }
        if (play.boss == c) {
            play.boss = nullptr;
        }
        if (lockOn.target == c) {
            lockOn.target = nullptr;
        }
        // Until the assign after the loop, chars still holds the deleted pointers, so nothing in
        // between may walk it.
        delete c;
    }
    (void)chars.assign(kept);
}

bool MG16::release() {
    freeKillParticles();
    deleteOnce(script);
    deleteOnce(subThreadA);
    deleteOnce(subThreadB);
    deleteOnce(stageThread);
    deleteOnce(specialThread);
    deleteOnce(dataTable);
    deleteOnce(stageCamera);
    deleteOnce(uiMgr);
    deleteOnce(uiFront);
    deleteOnce(title);
    play.script = nullptr;
    play.dataTable = nullptr;
    KX3App* app = getApp();
    if (KX3EffectMgr* effects = app != nullptr ? getEffectMgr() : nullptr) {
        for (std::int32_t id : effectIds) {
            effects->releaseEffectById(static_cast<std::uint32_t>(id));
        }
    }
    if (app != nullptr) {
        // Puts back what the constructor read, undoing any glow a stage has set.
        app->getGlow().strength = savedLightA;
        app->getGlow().scale = savedLightB;
        // The field's own depth of field again once a stage set its own.
        if (dofOverridden != 0) {
            app->resetDepthOfField();
        }
    }
    // Cleared so that a second release() does not reset the depth of field again.
    dofOverridden = 0;
    // The script and the table are already deleted at this point, so a character's destructor must
    // not use them.
    releaseChars(false);
    if (KX3CameraMngr* camera = Mg16::currentCamera()) {
        // The set init() took from the follow parameters goes into both of the camera's sets.
        camera->getFollowParam() = savedCamera;
        camera->getParam() = savedCamera;
    }
    if (FieldMap* field = Mg16::currentField()) {
        field->m_backlogEnabled = 1;
    }
    // Keeps the log to one line: a second release() finds both flags at 0 and is silent.
    if (initialised != 0 || resourcesLoaded != 0) {
        frameworkLog(0, "MiniGame16::release()\n");
    }
    initialised = 0;
    resourcesLoaded = 0;
    return true;
}

// Mode 2 fades the shot out over 0.2 seconds and leaves it active with its effects and owner. The
// other modes take it out at once: 0 ends the body effect, any other value stops it.
void MG16::endShot(Mg16::Shot& shot, std::int32_t mode, bool member, bool withGroup) {
    if (mode == 2) {
        shot.fade.set(1.0f, 0.0f, 0);
        shot.fade.set(0.0f, 0.2f, 2);
    } else {
        shot.fade.set(0.0f, 0.0f, 0);
        if (mode == 0) {
            Mg16::endEffectHandle(shot.bodyEffect);
        } else {
            Mg16::stopHandle(shot.bodyEffect, true);
        }
        Mg16::stopHandle(shot.shadowEffect, true);
        shot.active = false;
        shot.delay = 0.0f;
    }
    // Only the shot the call began with walks its group. The others are ended with member set, so
    // shots that list each other cannot recurse without end.
    if (withGroup && !member && shot.row != nullptr && shot.group.count() != 0) {
        // Copied: ending a member may not change the list being walked.
        Zizuz::PArray<Mg16::Shot*> group;
        (void)group.assign(shot.group);
        for (Mg16::Shot* other : group) {
            if (other != nullptr) {
                endShot(*other, mode, true, true);
            }
        }
    }
    shot.spent = true;
    // A fading shot is still active and keeps its owner; one taken out at once drops the pointer,
    // so it cannot outlive the character.
    if (mode != 2) {
        shot.owner = nullptr;
    }
}

// The flag, the time and both effects are reset together so that no full-charge sign remains at
// zero charge. Only the sound parameters depend on the application.
void MG16::resetCharge() {
    chargeFull = 0;
    chargeTime = 0.0f;
    if (KX3App* app = getApp()) {
        app->changeSeParam(30522, 0, 0.5f);
        app->changeSeParam(4323, 0, 0.25f);
    }
    Mg16::endEffectHandle(chargeEffect);
    Mg16::endEffectHandle(chargeFullEffect);
}
