// What the script fuzz targets share: the application with the mini-games
// the scripts reach, and a run of a loaded script's first two functions on a
// scene thread (one resume each) against a recording field map, with a
// budget of 30,000 commands a resume (the game's 10^6 take ten seconds and
// more under the sanitizers; a loop is a loop at either).
#pragma once

#include <cstdint>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/menu/extra/field_notice_plate.h"
#include "game/menu/extra/trial_info_menu.h"
#include "game/minigames/mg13/minigame13.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "game/script/random_pick.h"
#include "game/script/script_image.h"
#include "tests/game/script/fake_world.h"

namespace ScriptFuzz {

inline constexpr std::uint32_t kCommandBudget = 30000;

// The process's application, its log dropped, the games installed as the
// program installs them.
inline KX3App& application() {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    static const bool started = (Zizuz::setTTYCallback(&sink), KX3Script::CommonInit(), installMiniGame13(),
                                 installMiniGame14(), installMiniGame16(), installTrialInfoMenu(),
                                 installFieldNoticePlate(), true);
    (void)started;
    return app;
}

// Sets up the recording field, gives load a fresh script to load (as the
// field's scene script, character 1's animation script and the system
// script) and, when it loaded, runs the first two functions; then clears
// every thread that may point into the script and what the run left in the
// application.
template <class Load>
void runLoaded(KX3App& app, Load&& load) {
    ScriptTest::FakeFieldMap field;
    ScriptTest::FakeEventControl events;
    for (std::uint16_t id : {0, 1, 2, 3}) {
        field.addCharacter(id);
    }
    field.m_player = field.findChara(0, 1);
    for (std::uint16_t id : {0, 1, 2}) {
        app.addPartyMember(id);
    }
    setFieldMap(&field);
    setEventControl(&events);
    {
        ScriptScn script;
        field.m_scripts[2] = &script;
        static_cast<ScriptTest::FakeCharacter*>(field.findChara(1, 1))->m_animationScript = &script;
        app.setSystemScript(&script);
        if (load(script)) {
            script.setCommandBudget(kCommandBudget);
            const std::uint32_t count = ScriptImage::nameCount(script.m_image);
            for (std::uint32_t index = 0; index < count && index < 2; ++index) {
                ScriptScnThread thread;
                thread.init();
                thread.m_chrId = 1;
                if (!startScriptFunction(&script, &thread, ScriptImage::functionName(script.m_image, index), true,
                                         true, false, true)) {
                    continue;
                }
                thread.finish();
            }
        }
        // The other threads the script may have started hold pointers into it.
        for (ScriptScnThread& thread : field.m_sceneThreads) {
            thread.init();
        }
        for (std::uint32_t i = 0; i < field.getCharacterCount(); ++i) {
            for (ScriptScnThread& thread : static_cast<ScriptTest::FakeCharacter*>(field.getCharacter(i))->m_threads) {
                thread.init();
            }
        }
        app.setSystemScript(nullptr);
    }
    // The games a script started go with its run.
    app.getMinigameMgr().releaseGames();
    setFieldMap(nullptr);
    setEventControl(nullptr);
    Script::resetFunctionWorks();
    ScriptPickList::clear();
    app.initGameData(0);
}

}  // namespace ScriptFuzz
