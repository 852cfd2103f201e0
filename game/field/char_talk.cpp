// The character's talk script and names, the fixed-name ani calls, the
// setting function on thread 2 and the name of the function a thread runs.
#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/tables/text_tables.h"

// Keeps the character's talk script and the function names used with it, and makes a few ani calls
// by fixed name. A talk script is either owned, when loadTalkScript made it, or borrowed, when
// setTalkValue handed it over, and releaseTalkScript treats the two differently. The card game
// name is built from m_talkFunctionName, so that one must be set first. The fixed-name calls go
// through callAniFunction, and the setting function takes over thread 2.
const char* CharWork::getCurrentAniFunctionName(std::int32_t threadIndex) const {
    if (threadIndex < 0 || threadIndex >= static_cast<std::int32_t>(kThreadCount)) {
        return "";
    }
    const ScriptScnThread& thread = m_threads[threadIndex];
    // The index only has meaning within the thread's own image, which may be the common script's,
    // so the name is read from there and not from m_ownScript.
    if (thread.getImage() == nullptr || thread.m_functionIndex < 0) {
        return "";
    }
    const char* name = ScriptImage::functionName(thread.getImage(), static_cast<std::uint32_t>(thread.m_functionIndex));
    return name != nullptr ? name : "";
}

// Advances one thread alone, without the link talk thread; an index out of range does nothing.
void CharWork::updateScriptThread(std::int32_t threadIndex, float dt) {
    if (threadIndex >= 0 && threadIndex < static_cast<std::int32_t>(kThreadCount)) {
        m_threads[threadIndex].update(dt);
    }
}

// The gather flag covers just this one call, which finishes before the flag is lowered. It ends at
// 0, whatever it was before.
bool CharWork::callAniCvInit(bool gatherOnly) {
    m_gatherAssetsOnly = gatherOnly ? 1 : 0;
    const bool ran = callAniFunction("AniCvInit", 0);
    m_gatherAssetsOnly = 0;
    return ran;
}

// Only the lowest bit of the argument reaches the script: 3 arrives as 1, 2 as 0.
bool CharWork::callAniFieldAttackLoad(std::int32_t callArgument, bool gatherOnly) {
    m_gatherAssetsOnly = gatherOnly ? 1 : 0;
    const bool ran = callAniFunction("AniFieldAttack_Load", callArgument & 1);
    m_gatherAssetsOnly = 0;
    return ran;
}

bool CharWork::callAniFieldAttackRelease() { return callAniFunction("AniFieldAttack_Release", 0); }

// The function name comes from the character's row in the name table: a talk name "abc" gives
// "abc_setting". With a script given, the look settings are reset even if no row is found.
void CharWork::runSettingFunction(KX3Script* script, bool runNow) {
    if (script == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const NameTable* table = app != nullptr ? app->getNameTable() : nullptr;
    // A setting function starts the character's looks afresh.
    m_lookSettingCount = 0;
    const NameTableData* row = table != nullptr ? table->find(m_chrId) : nullptr;
    if (row == nullptr) {
        return;
    }
    // The setting function is named after the talk script, as "tk_" and "TK_" are.
    char name[64];
    if (snprintf_s(name, sizeof name, "%s_setting", row->m_talkName.c_str()) < 0) {
        return;
    }
    frameworkLog(2, "--- %s\n", name);
    // Whatever thread 2 was running is dropped. It is also one of the two threads that
    // faceTalkPartner pauses.
    ScriptScnThread& thread = m_threads[2];
    thread.init();
    thread.m_chrId = m_chrId;
    thread.attachScript(script);
    (void)startScriptFunction(script, &thread, name, runNow, true, true, false);
}

// Does nothing while a talk script is held, owned or borrowed; releaseTalkScript must come first
// to change it. Names of three characters or fewer are refused, so "tk1" loads nothing.
void CharWork::loadTalkScript(const char* name) {
    if (name == nullptr || std::strlen(name) <= 3 || m_talkScript != nullptr) {
        return;
    }
    char path[64];
    if (snprintf_s(path, sizeof path, "data/scripts/talk/dat/%s.dat", name) < 0) {
        return;
    }
    m_talkScript = new ScriptScn();
    if (m_talkScript != nullptr) {
        // A missing talk script is silent and leaves an empty script.
        (void)Script::Load(m_talkScript, path, -1, false);
    }
}

// A borrowed script is only forgotten, since its owner still uses it; an owned one is unloaded and
// deleted. Either way the pointer ends null and the borrowed flag 0, which loadTalkScript relies
// on, as it does not set the flag itself.
void CharWork::releaseTalkScript() {
    if (m_talkScript == nullptr) {
        return;
    }
    if (m_talkScriptBorrowed != 0) {
        m_talkScriptBorrowed = 0;
        m_talkScript = nullptr;
        return;
    }
    m_talkScript->unload();
    delete m_talkScript;
    m_talkScript = nullptr;
}

void CharWork::setTalkFunctionName(const char* name) {
    ObjectText::copyBounded(m_talkFunctionName, sizeof m_talkFunctionName - 1, name);
}

// The old choice is cleared first, so each early return leaves no card game function. "Foo"
// becomes "Foo_CardGame", kept only if the script has it.
void CharWork::selectCardGameTalkFunction(bool enable) {
    m_cardGameTalkFunctionName[0] = '\0';
    if (!enable || m_characterRole == 3) {
        return;
    }
    char name[32];
    const int length = snprintf_s(name, sizeof name, "%s_CardGame", m_talkFunctionName);
    // The suffix takes 9 of the 31 usable characters, so a talk name may have up to 22. A longer
    // one is given up instead of being looked up cut short.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof name) {
        return;
    }
    // A talk script hides the scene script completely: if it lacks the function, the scene script
    // is not asked.
    const KX3Script* script = m_talkScript != nullptr ? m_talkScript : getCharWorld().getSceneScript();
    if (script != nullptr && script->hasFunction(name)) {
        ObjectText::copyBounded(m_cardGameTalkFunctionName, sizeof m_cardGameTalkFunctionName - 1, name);
    }
}

// Looks the name up again, because the talk script may have been changed or released since the
// choice was made.
bool CharWork::hasCardGameTalkFunction() const {
    const KX3Script* script = m_talkScript != nullptr ? m_talkScript : getCharWorld().getSceneScript();
    return script != nullptr && m_cardGameTalkFunctionName[0] != '\0' && script->hasFunction(m_cardGameTalkFunctionName);
}
