/*
 * Keeps the state of a script function as it runs: the script it belongs to, the offset of its
 * code, its call stack and its work records. A start looks the name up in the attached script's
 * image, turns the index into a code offset and marks the thread running; KX3Script::run is then
 * handed the thread. A nested call saves the caller in four stack entries and moves the thread to
 * the callee's script. The scene variant adds a character id, move and blend values, and an end
 * hook that runs on a temporary thread. A script must be attached before a start, because the
 * lookup reads the image pointer copied from it.
 */
#include "game/script/script_thread.h"

#include "framework/core/asset_loader.h"
#include "game/script/script_text.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/script/script_world.h"

namespace {

// Caller's work, script, function index and return offset.
constexpr std::uint32_t kCallFrameEntries = 4;

}  // namespace

bool ScriptStack::push(std::uint64_t value) {
    if (m_depth >= m_capacity) {
        frameworkLog(6, "ScriptStack push over[%d/%d]\n", m_depth + 1, m_capacity);
        return false;
    }
    m_entries[m_depth++] = value;
    return true;
}

std::uint64_t ScriptStack::pop() {
    if (m_depth == 0) {
        return 0;
    }
    return m_entries[--m_depth];
}

ScriptThread::ScriptThread() = default;

// Does not run the end hook; finish() has to be called for that.
ScriptThread::~ScriptThread() {
    cancelAssetRequest();
    releaseFunctionWork(true);
}

// One request is kept at a time, and the earlier one is cancelled first. Passing the request
// already kept would therefore cancel it.
void ScriptThread::keepAssetRequest(FAssetLoader* loader, FAssetLoadRequest* request) {
    cancelAssetRequest();
    m_assetLoader = loader;
    m_assetRequest = request;
}

// Both fields are emptied, so a second call does nothing; finish, init and the destructor can each
// call it without checking.
void ScriptThread::cancelAssetRequest() {
    if (m_assetLoader != nullptr && m_assetRequest != nullptr) {
        m_assetLoader->cancelAsyncLoad(m_assetRequest, false);
    }
    m_assetLoader = nullptr;
    m_assetRequest = nullptr;
}

void ScriptThread::init() {
    cancelAssetRequest();
    m_functionIndex = -1;
    m_functionScript = nullptr;
    m_script = nullptr;
    m_image = nullptr;
    m_imageSize = 0;
    m_kindId = 0;
    m_codeOffset = 0;
    m_flags = 0;
    m_lineTag = 0;
    m_line = 0;
    m_temporary = 0;
    m_codeFault = false;
    std::memset(m_functionName, 0, sizeof m_functionName);
    clearArguments();
    releaseFunctionWork(true);
}

// Also unbinds the script, so after a failed startFunction the thread must be attached again
// before the next start.
void ScriptThread::clear() {
    m_kindId = 0;
    m_script = nullptr;
    m_image = nullptr;
    m_imageSize = 0;
    m_codeOffset = 0;
    std::memset(m_scriptName, 0, sizeof m_scriptName);
    m_flags = 0;
    m_functionIndex = -1;
    m_functionScript = nullptr;
    std::memset(m_functionName, 0, sizeof m_functionName);
    m_stack.m_depth = 0;
}

void ScriptThread::finish() {
    cancelAssetRequest();
    // The hook goes before the state is cleared, while the thread still has its script and, in the
    // scene variant, its character id.
    runEndHook();
    releaseFunctionWork(true);
    m_functionIndex = -1;
    m_flags = 0;
    m_functionScript = nullptr;
    std::memset(m_functionName, 0, sizeof m_functionName);
    m_stack.m_depth = 0;
}

void ScriptThread::reportMissingFunction(const char* name) {
    frameworkLog(1, "ScriptThread: function( %s ) is none. %s\n", name, scriptNameForMessages());
}

// The image pointer and size are copies: a thread has to be attached again to see an image its
// script loads later.
void ScriptThread::attachScript(KX3Script* script) {
    if (script == nullptr) {
        m_script = nullptr;
        m_kindId = 0;
        m_codeOffset = 0;
        m_image = nullptr;
        m_imageSize = 0;
        std::memset(m_scriptName, 0, sizeof m_scriptName);
        return;
    }
    m_script = script;
    m_kindId = script->m_kindId;
    m_image = script->m_image;
    m_imageSize = script->m_imageSize;
    copyBounded(m_scriptName, sizeof m_scriptName, script->m_name);
}

bool ScriptThread::startFunctionByIndex(std::int32_t index, const char* name, bool restart, bool, bool resetMove) {
    // The same function of the same script simply goes on from where it is. The script is compared
    // too, since an equal index in another image means another function.
    if (!restart && m_functionIndex == index && m_functionScript == m_script) {
        return true;
    }
    // Any flag counts here, so a waiting or paused function is also ended through its hook before
    // the new one takes over.
    if (m_flags != 0) {
        cancelAssetRequest();
        runEndHook();
    }
    if (resetMove) {
        clearMoveState();
    }
    const std::uint32_t offset = GetFunctionByIndex(FunctionLookup{this, name}, m_image, index);
    m_codeOffset = offset;
    if (offset == 0) {
        return false;
    }
    m_functionScript = m_script;
    // A start abandons whatever calls were nested; their return frames are not used again.
    m_stack.m_depth = 0;
    m_functionIndex = index;
    // Assigned, not ORed: wait and pause bits of the old function are dropped.
    m_flags = kRunning;
    m_codeFault = false;
    return true;
}

bool ScriptThread::startFunction(const char* name, bool restart, bool spare, bool resetMove) {
    if (m_image == nullptr) {
        clear();
        return false;
    }
    const char* found = nullptr;
    const std::int32_t index = findFunctionIndex(m_image, name, &found);
    if (index < 0) {
        clear();
        return false;
    }
    // A running instance that simply continues keeps its work record (and
    // its values): a fresh one on every call would use up the pool.
    const bool continues = !restart && m_functionIndex == index && m_functionScript == m_script;
    // The continues test had to be made before this call, which overwrites the index and script it
    // compares.
    if (!startFunctionByIndex(index, name, restart, spare, resetMove)) {
        clear();
        return false;
    }
    copyBounded(m_functionName, sizeof m_functionName, found);
    if (!continues) {
        // Runs after the name copy because it is passed m_functionName. The 0 stands where
        // callFunction passes its return offset.
        Script::getFunctionWork(this, m_scriptName, m_functionName, 0);
    }
    return true;
}

// Every check precedes the first change, which is what lets a refused call leave the caller's
// function as it was.
bool ScriptThread::callFunction(KX3Script* script, const char* name, std::uint32_t returnOffset) {
    if (script == nullptr || script->m_image == nullptr || name == nullptr) {
        return false;
    }
    const char* found = nullptr;
    const std::int32_t index = findFunctionIndex(script->m_image, name, &found);
    if (index < 0) {
        return false;
    }
    const std::uint32_t code = GetFunctionByIndex(FunctionLookup{this, name}, script->m_image, index);
    if (code == 0) {
        return false;
    }
    // A frame that does not fit whole would send the return to the wrong
    // function and leak the callee's work: the call is skipped instead.
    if (!m_stack.hasRoom(kCallFrameEntries)) {
        frameworkLog(6, "ScriptStack push over[%d/%d]\n", m_stack.m_depth + 1, m_stack.m_capacity);
        return false;
    }
    // Popping gives these back in reverse: return offset, function index, script, work. With
    // nothing else on the stack, 32 entries hold eight such frames; at depth 28 a call still fits,
    // at 29 it does not.
    m_stack.push(reinterpret_cast<std::uintptr_t>(m_work));
    m_stack.push(reinterpret_cast<std::uintptr_t>(m_script));
    // Goes through 32 bits, so an index of -1 is stored as 0xFFFFFFFF and turns back into -1 when
    // narrowed to a signed 32-bit value.
    m_stack.push(static_cast<std::uint32_t>(m_functionIndex));
    m_stack.push(returnOffset);
    char callerName[32];
    // Copied out because attachScript overwrites m_scriptName with the callee's script name, while
    // the work record is asked for with the caller's.
    copyBounded(callerName, sizeof callerName, m_scriptName);
    attachScript(script);
    m_functionScript = script;
    m_functionIndex = index;
    copyBounded(m_functionName, sizeof m_functionName, found);
    m_codeOffset = code;
    // ORed, unlike in a fresh start, so a pause set on the thread survives the call.
    m_flags |= kRunning;
    Script::getFunctionWork(this, callerName, found, static_cast<std::int32_t>(returnOffset));
    return true;
}

// The wait and pause flags are not tested here; the script is handed the thread whatever they say.
void ScriptThread::update(float frameTime) {
    if (m_script != nullptr) {
        m_script->run(this, frameTime);
    }
}

// Unset slots hold a marker text, not an empty one, so an empty string can still be told apart as
// a given argument.
void ScriptThread::clearArguments() {
    for (ScriptArgument& argument : m_arguments) {
        argument.m_kind = 0;
        argument.m_value = 0;
        copyBounded(argument.m_text, sizeof argument.m_text, kUnsetText);
    }
}

const char* ScriptThread::getArgumentString(std::uint32_t index) const {
    // The marker is compared without regard to case, so an argument spelled efefef also reads as
    // unset.
    if (index >= kArgumentCount || _stricmp(m_arguments[index].m_text, kUnsetText) == 0) {
        return nullptr;
    }
    return m_arguments[index].m_text;
}

const char* ScriptThread::getCurrentFunctionName() const {
    if (m_image == nullptr || m_functionIndex < 0) {
        return "";
    }
    const char* name = ScriptImage::functionName(m_image, static_cast<std::uint32_t>(m_functionIndex));
    return name != nullptr ? name : "";
}

bool ScriptThread::isCurrentFunction(const char* name) const {
    // Without the -1 test an unknown name, whose lookup also gives -1, would match an idle thread.
    if (m_image == nullptr || m_functionIndex == -1) {
        return false;
    }
    return findFunctionIndex(m_image, name) == m_functionIndex;
}

const char* ScriptThread::readCodeString(std::uint32_t& pos) {
    if (!codeAvailable(pos, 1)) {
        m_codeFault = true;
        pos = m_imageSize;
        return "";
    }
    // The search covers just the bytes left in the image. For "abc" at 100 the NUL is at 103 and
    // pos becomes 104. The returned text points into the image and lasts no longer than it.
    const void* end = std::memchr(m_image + pos, 0, m_imageSize - pos);
    if (end == nullptr) {
        m_codeFault = true;
        pos = m_imageSize;
        return "";
    }
    const char* text = reinterpret_cast<const char*>(m_image + pos);
    pos = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(end) - m_image) + 1;
    return text;
}

// The word follows the one-byte opcode: the low 24 bits are the line, the high 8 the tag. With
// m_codeOffset 200 and the word 0x02000130 the line is 304, the tag 2 and the result 205.
// m_codeOffset itself does not move.
std::uint32_t ScriptThread::readLineWord() {
    std::uint32_t pos = m_codeOffset + 1;
    const std::uint32_t word = readCode<std::uint32_t>(pos);
    m_line = word & 0xFFFFFF;
    m_lineTag = word >> 24;
    return pos;
}

ScriptScnThread::ScriptScnThread() { m_threadKind = 1; }

ScriptScnThread::~ScriptScnThread() = default;

// Forgets the end hook without running it, so a hook that should still run needs finish() instead.
void ScriptScnThread::init() {
    m_chrId = 0xFFFF;
    std::memset(m_moveSettings, 0, sizeof m_moveSettings);
    m_endHookSelector = 0;
    m_endHookIndex = 0;
    m_speed = 1.0f;
    resetCallParameters();
    ScriptThread::init();
}

// Leaves the character id and the end hook alone, so a start with resetMove keeps both.
void ScriptScnThread::clearMoveState() {
    std::memset(m_moveSettings, 0, sizeof m_moveSettings);
    m_moveState[0] = m_moveState[1] = 0;
    m_moveState64[0] = m_moveState64[1] = 0;
    m_moveState3 = 0;
    m_moveState4 = 0;
    m_speed = 1.0f;
    resetCallParameters();
}

void ScriptScnThread::resetCallParameters() {
    m_callArgument = 0;
    m_blendTime = -1.0f;
    m_defaultBlendTime = 0.2f;
    m_startTime = 0.0f;
}

void ScriptScnThread::finish() {
    // The base part runs the hook, which needs the character id and script that init() then wipes.
    // Both must be set again before the thread is reused.
    ScriptThread::finish();
    init();
}

void ScriptScnThread::reportMissingFunction(const char* name) {
    frameworkLog(1, "ScriptScnThread: function( %s ) is none. %s chrId=%d\n", name, scriptNameForMessages(),
                 static_cast<int>(m_chrId));
}

KX3Script* ScriptScnThread::getScriptBySelector(std::uint32_t selector) {
    // Answered before the field map is asked for, so the thread's own script is found even without
    // a field.
    if (selector == 11) {
        return m_script;
    }
    ScriptFieldMap* field = getFieldMap();
    if (field == nullptr) {
        return nullptr;
    }
    if (selector == 15) {
        return field->getScript(7);
    }
    if (selector == 16 && m_script != nullptr) {
        ScriptCharacter* character = field->findChara(m_chrId, 1);
        return character != nullptr ? character->getAnimationScript() : nullptr;
    }
    return nullptr;
}

void ScriptScnThread::runEndHook() {
    // Index 0 means no hook, so function 0 of a script cannot serve as one.
    if (m_script != nullptr && m_endHookIndex != 0) {
        KX3Script* hookScript = getScriptBySelector(m_endHookSelector);
        const std::uint16_t index = m_endHookIndex;
        // Cleared first: a hook that ends its own temporary thread must not
        // find this thread's hook again.
        m_endHookIndex = 0;
        if (hookScript != nullptr && hookScript->m_image != nullptr) {
            ScriptScnThread temporary;
            temporary.init();
            // Set after init(), which resets the id, so that the hook acts for the same character.
            temporary.m_chrId = m_chrId;
            temporary.m_temporary = 1;
            temporary.attachScript(hookScript);
            temporary.clearMoveState();
            const std::uint32_t offset = GetFunctionByIndex(FunctionLookup{&temporary, nullptr}, hookScript->m_image, index);
            if (offset != 0) {
                temporary.m_codeOffset = offset;
                temporary.m_stack.m_depth = 0;
                temporary.m_flags = kRunning;
                temporary.m_functionIndex = index;
                temporary.m_functionScript = hookScript;
                // One run with time 0: a hook that yields is not resumed, as the temporary thread
                // ends with this block.
                hookScript->run(&temporary, 0.0f);
            }
        }
    }
    m_endHookIndex = 0;
    // Done with or without a hook; when a start replaces a running function, this is what releases
    // the old function's works.
    releaseFunctionWork(true);
}

bool startScriptFunction(KX3Script* script, ScriptThread* thread, const char* name, bool runNow, bool restart,
                         bool spare, bool resetMove) {
    if (script == nullptr || script->m_image == nullptr) {
        return false;
    }
    // Changes m_script but not m_functionScript, which still names the old function's script and
    // lets startFunction tell a continuation from a new start.
    thread->attachScript(script);
    if (!thread->startFunction(name, restart, spare, resetMove)) {
        return false;
    }
    if (runNow) {
        script->run(thread, 0.0f);
    }
    return true;
}

bool runScriptFunction(KX3Script* script, const char* name, std::uint16_t chrId) {
    if (script == nullptr) {
        return false;
    }
    ScriptScnThread thread;
    thread.init();
    thread.m_chrId = chrId;
    thread.m_temporary = 1;
    // Zeroed before the lookup, so a call that fails for want of an image or name does not leave
    // an earlier result behind.
    script->m_intResult = 0;
    if (script->m_image == nullptr) {
        return false;
    }
    thread.attachScript(script);
    if (!thread.startFunction(name, true, false, true)) {
        return false;
    }
    script->run(&thread, 0.0f);
    return true;
}
