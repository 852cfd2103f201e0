/*
 * Thin bridges from the shooter to the running application. Helpers that need the application
 * fetch it through getApp at each call and keep no pointer between calls. Without one, getters
 * give null, false or 0, and the commands do nothing. letterKeyHeld and finishThread bypass the
 * application and work on the keyboard and on the thread they are given.
 */
#include "game/minigames/mg16/mg16_world.h"

#include "engine/framework/input/input_device.h"
#include "framework/sound/sound_base.h"
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/script/script_thread.h"
#include "platform/input/input.h"

namespace Mg16 {

FieldMap* currentField() {
    KX3App* app = getApp();
    // The cast gives null both when no field map is loaded and when the loaded one is not a
    // FieldMap, so callers need a single null test.
    return app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

KX3CameraMngr* currentCamera() {
    KX3App* app = getApp();
    return app != nullptr ? app->getCameraMngr() : nullptr;
}

bool flagIsSet(std::uint16_t flag) {
    KX3App* app = getApp();
    return app != nullptr && app->checkFlag(flag);
}

void setFlag(std::uint16_t flag, bool on) {
    if (KX3App* app = getApp()) {
        if (on) {
            app->setFlag(flag);
        } else {
            app->resetFlag(flag);
        }
    }
}

bool actionPressed(std::uint32_t action) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, 1, false);
}

// Only capitals pass: 'C' reads table index 2, while 'c' is turned down before the table is
// indexed.
bool letterKeyHeld(char letter) {
    // The key table starts with the scan codes of A to Z.
    return letter >= 'A' && letter <= 'Z' &&
           Platform::isKeyHeld(Zizuz::PFramework::getKeyScanCodes()[static_cast<std::uint32_t>(letter - 'A')]);
}

bool fadeFinished(std::uint32_t channel) {
    KX3App* app = getApp();
    // No application counts as finished, so a caller that waits for a fade is not held up.
    return app == nullptr || (!app->isFadeState(channel, 1) && !app->isFadeState(channel, 2));
}

void fadeIn(std::uint32_t channel, float time) {
    if (KX3App* app = getApp()) {
        app->fadeIn(channel, 0, time, 1.0f);
    }
}

void fadeOut(std::uint32_t channel, float time) {
    if (KX3App* app = getApp()) {
        app->fadeOut(channel, 0, time, 1.0f);
    }
}

void stopAllSoundEffects() {
    KX3App* app = getApp();
    if (FSoundBase* sound = app != nullptr ? app->getSoundManager() : nullptr) {
        (void)sound->stopAllSe(0.0f, 0);
    }
}

void playSound(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

void playSound(std::uint16_t id, float volume) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, volume);
    }
}

void vibrate(float left, float right, float seconds) {
    if (KX3App* app = getApp()) {
        app->vibrate(left, right, seconds);
    }
}

void stopChatter() {
    KX3App* app = getApp();
    if (ActiveVoiceManager* voices = app != nullptr ? app->getActiveVoiceManager() : nullptr) {
        voices->stopAll();
    }
}

void finishThread(ScriptScnThread* thread) {
    // The running test keeps finish from being called on an idle thread.
    if (thread != nullptr && thread->isRunning()) {
        thread->finish();
    }
}

float rawFrameTime() {
    KX3App* app = getApp();
    return app != nullptr ? app->getFrameTime() : 0.0f;
}

}  // namespace Mg16
