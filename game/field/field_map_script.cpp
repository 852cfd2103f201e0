// The map's scene script and the hooks the field runs by name.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_ui_script_chain.h"
#include "game/modes/infinity/infinity.h"

// A name the script does not define is skipped quietly, so a map may leave out hooks it has no use
// for. The result of the run is dropped too, which means callers cannot tell a missing hook from
// one that ran.
void FieldMap::runHook(KX3Script& script, const char* name, std::uint16_t chrId) {
    // Hooks run for one resume: a hook that yields stops there.
    if (script.hasFunction(name)) {
        (void)runScriptFunction(&script, name, chrId);
    }
}

void FieldMap::loadMapScript() {
    const char* map = app->getCurrentMapName();
    // Infinity floors have no scene script file.
    const Infinity* infinity = app->getInfinity();
    // Returning here also passes by the music stop at the end, so on these floors this function
    // leaves the current music alone.
    if (infinity != nullptr && infinity->isInInfinityMap()) {
        return;
    }
    // A name of four characters or fewer is not looked up at all: "abcd" goes straight to the
    // music stop, "abcde" is tried as a file.
    if (std::strlen(map) > 4) {
        // The fixed parts of the path take 22 characters and the terminator one, so a map name of
        // up to 41 characters fits.
        char relative[64];
        (void)snprintf_s(relative, sizeof relative, "scripts/scena/dat/%s.dat", map);
        char path[80];
        (void)snprintf_s(path, sizeof path, "%s", makeDataPath(relative));
        // This has to stay ahead of the load, so that anything the compile step writes to the path
        // is what gets loaded.
        if (app->isCompileOn()) {
            ScriptScn::autoComplie(path, ".scn", "scn_compile.bat");
        }
        // Only a successful load leaves early. A failed one is treated like a map with a short
        // name and falls through to the music stop.
        if (Script::Load(&m_scripts[kMapScript], path, 2, true)) {
            return;
        }
    }
    // A map without a script of its own runs without map hooks or music.
    if (FSoundBase* sound = app->getSoundManager(); sound != nullptr) {
        (void)sound->stopBgm(0.5f, 0);
    }
}

bool FieldMap::startBattleCommandFunction(const char* name, std::uint16_t chrId, bool runNow) {
    ScriptScnThread& thread = m_standaloneThreads[1];
    // The id is set before the start because the function may already run inside that call when
    // runNow is true, and it must then see the right character. It stays set even if the start is
    // refused.
    thread.m_chrId = chrId;
    return startScriptFunction(&m_scripts[kBattleCommandScript], &thread, name, runNow, true, true, true);
}

// Runs on the transition thread, so it does not compete with startBattleScript, which uses the
// same script on the first field thread.
bool FieldMap::startBattleSystemFunction(const char* name) {
    return startScriptFunction(&m_scripts[kBattleSystemScript], &m_transitionThread, name, false, true, true, true);
}

// The first field thread is shared with startCharaEvent and startLiftEvent, so a change to how one
// of them uses it affects the other two.
bool FieldMap::startBattleScript(const char* name) {
    return startScriptFunction(&m_scripts[kBattleSystemScript], &m_fieldThreads[0], name, false, true, true, true);
}

bool FieldMap::startBattleWindowFunction(const char* name) {
    return startScriptFunction(&m_scripts[kBattleWindowScript], &m_standaloneThreads[0], name, false, true, true,
                               true);
}

// Takes the last field thread, at the far end from the slot that character and lift events use.
bool FieldMap::startInfinityFunction(const char* name) {
    return startScriptFunction(&m_scripts[kInfinityScript], &m_fieldThreads[kFieldThreadCount - 1], name, false, true,
                               true, true);
}

bool FieldMap::startMenuScript(const char* name) {
    return startScriptFunction(&m_scripts[kMapScript], &m_menuScriptThread, name, false, true, true, true);
}

void FieldMap::startCharaEvent(CharWork* character, const char* name) {
    if (character == nullptr) {
        return;
    }
    // The character's own script wins over the map's. The name is then looked up in that one
    // script only; there is no second try in the map script.
    KX3Script* script = character->getAniScript() != nullptr ? character->getAniScript() : &m_scripts[kMapScript];
    // Restart 0: talking again to a character whose event runs lets it go on.
    if (startScriptFunction(script, &m_fieldThreads[0], name, false, false, true, true)) {
        // Set only after a successful start: if the start is refused, an event still on this
        // thread keeps the character it was started with.
        m_fieldThreads[0].m_chrId = character->getId();
    }
}

void FieldMap::runPreInit() {
    runHook(m_scripts[kMapScript], "PreInit");
    runInfinityStep();
    if (Infinity* mode = app != nullptr ? app->getInfinity() : nullptr) {
        mode->onPreInit();
    }
    // Comes last, so the script function sees the mode as onPreInit left it.
    runHook(m_scripts[kInfinityScript], "FC_updateInfinity");
}

void FieldMap::runInit() {
    runHook(m_scripts[kMapScript], "Init", 0xFFFF);
    runInfinityStep();
    if (Infinity* mode = app != nullptr ? app->getInfinity() : nullptr) {
        mode->onInit();
        // Asked after onInit, so it is the state the mode has just set up that decides whether the
        // pending voice is dropped.
        if (mode->isActive() && mode->isInDungeonArea()) {
            mode->setVoicePending(false);
        }
    }
}

void FieldMap::runDungeonFunction(const char* name) { runHook(m_scripts[kInfinityScript], name, 0xFFFF); }

void FieldMap::runSystemFunction(const char* name) {
    // This goes to runScriptFunction directly and not through runHook, so the name is not checked
    // with hasFunction first.
    if (app != nullptr && app->getSystemScript() != nullptr) {
        (void)runScriptFunction(app->getSystemScript(), name, 0xFFFF);
    }
}

void FieldMap::startLiftEvent(const char* name, bool dungeonScript) {
    ScriptScnThread& thread = m_fieldThreads[0];
    // The thread is prepared by hand here. init comes first so that it cannot undo the id and the
    // script set after it, and the script must be attached before a function of it can be started
    // by name.
    thread.init();
    thread.m_chrId = 0xFFFF;
    thread.attachScript(&m_scripts[dungeonScript ? kInfinityScript : kMapScript]);
    (void)thread.startFunction(name, true, true, true);
}

void FieldMap::runInfinityStep() { noteStep("infinityStep"); }

void FieldMap::runReinit() {
    if (app != nullptr) {
        // Done ahead of the hook, so that Reinit already works with the refreshed party state.
        app->refreshPartyState();
    }
    runHook(m_scripts[kMapScript], "Reinit");
    runInfinityStep();
    if (Infinity* mode = app != nullptr ? app->getInfinity() : nullptr) {
        mode->onReinit();
    }
}

void FieldMap::createFieldUiScript() {
    const UiScriptMaker make = getUiScriptMaker();
    const UiScriptChainLink link = getUiScriptChainLink();
    // Both installed functions are needed, one to make the script and one to reach its link. A
    // script that already exists is kept, so a second call changes nothing.
    if (make == nullptr || link == nullptr || m_heap.fieldUiScript != nullptr) {
        return;
    }
    UIScript* script = make(kFieldUiScriptKind, "FieldMap");
    if (script == nullptr) {
        return;
    }
    // After the scripts already in the chain; it ends the chain.
    UIScript** at = &m_uiScriptChain;
    // The walk holds the address of a link, not a script, so an empty chain needs no special case:
    // with none, it stays at the head; with A and B, it ends at B's link.
    while (*at != nullptr) {
        at = link(*at);
    }
    *at = script;
    *link(script) = nullptr;
    m_heap.fieldUiScript = script;
}

void FieldMap::deleteFieldUiScript() {
    UIScript* script = m_heap.fieldUiScript;
    if (script == nullptr) {
        return;
    }
    // Out of the chain first: the step must not reach it once it is gone.
    unlinkUiScript(script, 1);
    if (const UiScriptReleaser release = getUiScriptReleaser(); release != nullptr) {
        release(script);
    }
    // With the slot empty, a repeated delete returns at once and createFieldUiScript can make a
    // new script.
    m_heap.fieldUiScript = nullptr;
}

void FieldMap::unlinkUiScript(UIScript* script, std::int32_t chain) {
    // Chain 1 is the one createFieldUiScript appends to, and 0 is the other; any other number
    // leaves both untouched.
    UIScript** head = chain == 1 ? &m_uiScriptChain : chain == 0 ? &m_uiScriptChain0 : nullptr;
    const UiScriptChainLink link = getUiScriptChainLink();
    if (head == nullptr || script == nullptr || link == nullptr) {
        return;
    }
    for (UIScript** at = head; *at != nullptr; at = link(*at)) {
        // Here at is the address of the link that leads to the script, be it the head or the link
        // of the one before. Taking B out of A, B, C writes C into A's link. B's own link is
        // cleared only afterwards, or C would be lost from the chain.
        if (*at == script) {
            *at = *link(script);
            *link(script) = nullptr;
            return;
        }
    }
}
