/*
 * Keeps a script's state, finds its functions by name and runs its threads. The run loop reads the
 * opcode at the thread's code offset and hands it to the virtual dispatch, which picks the command
 * table by script class; it goes on until a handler returns 0 or the thread stops running. The
 * lookups return pointers into the loaded image, so they are valid only until unload frees it.
 */
#include "game/script/kx3_script.h"
#include "game/script/script_text.h"

#include <cstring>

#include "engine/core/timer.h"
#include "framework/core/text_helpers.h"
#include "game/script/command_table.h"
#include "game/script/script_image.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"

namespace {

double g_clockStart = 0.0;
double g_clockSecond = 0.0;

}  // namespace

double timingClockSeconds() { return Zizuz::PTimer::getAbsoluteTime() - g_clockStart; }

void resetTimingClock() {
    g_clockStart = Zizuz::PTimer::getAbsoluteTime();
    g_clockSecond = 0.0;
}

KX3Script::KX3Script() { KX3Script::reset(); }

KX3Script::~KX3Script() { unload(); }

// The image pointer is dropped without being freed, so a script that holds an image needs unload
// first. The command budget is not touched and outlasts a reset.
void KX3Script::reset() {
    m_disabled = 0;
    m_frameTime = 0.0f;
    m_kindId = 0;
    m_image = nullptr;
    m_imageSize = 0;
    std::memset(m_name, 0, sizeof m_name);
    std::memset(m_strResult, 0, sizeof m_strResult);
    m_intResult = 0;
    m_skip = 0;
    m_handlerWords[0] = m_handlerWords[1] = 0;
    m_eventMode = 0;
    std::memset(m_vars, 0, sizeof m_vars);
    std::memset(m_strVars, 0, sizeof m_strVars);
}

void KX3Script::resetVariables() {
    clearResults();
    std::memset(m_strResult, 0, sizeof m_strResult);
    std::memset(m_vars, 0, sizeof m_vars);
    std::memset(m_strVars, 0, sizeof m_strVars);
}

void KX3Script::unload() {
    Zizuz::PMemoryBase::operator delete(m_image);
    // Cleared so that a later unload, such as the destructor's, does not free the same block
    // again.
    m_image = nullptr;
    m_imageSize = 0;
}

void KX3Script::setStrResult(const char* text) {
    copyBounded(m_strResult, sizeof m_strResult, text);
}

const std::uint8_t* KX3Script::getFunctionCode(std::int32_t index, const char* name) const {
    if (m_image == nullptr || index < 0) {
        return nullptr;
    }
    const std::uint32_t offset = GetFunctionByIndex(FunctionLookup{nullptr, name}, m_image, index);
    // Offset 0 stands for not found, so no function can begin at the first byte of the image.
    return offset != 0 ? m_image + offset : nullptr;
}

const std::uint8_t* KX3Script::findFunction(const char* name) const {
    const std::int32_t index = findFunctionIndex(m_image, name);
    return index < 0 ? nullptr : getFunctionCode(index, name);
}

bool KX3Script::hasFunction(const char* name) const { return findFunctionIndex(m_image, name) >= 0; }

const std::uint8_t* KX3Script::findDataEntry(const char* name, std::uint32_t* length) const {
    const std::uint8_t* data = findFunction(name);
    const std::uint32_t bytes =
        data != nullptr ? ScriptImage::entryLength(m_image, m_imageSize, static_cast<std::uint32_t>(data - m_image)) : 0;
    if (length != nullptr) {
        *length = bytes;
    }
    // An entry that holds no bytes is treated like a missing one: null, with a length of 0.
    return bytes != 0 ? data : nullptr;
}

ScriptCharacter* KX3Script::resolveChara(std::uint16_t, ScriptThread*, int) { return nullptr; }

std::int32_t KX3Script::getCharaValue(std::uint16_t, std::uint32_t, ScriptThread*) { return 0; }

int KX3Script::dispatch(ScriptThread* thread, std::uint8_t opcode) {
    return dispatchCommand(baseCommandTable(), *this, *thread, opcode);
}

void KX3Script::run(ScriptThread* thread, float frameTime) {
    if ((thread->m_flags & ScriptThread::kRunning) == 0 || (thread->m_flags & ScriptThread::kPaused) != 0) {
        return;
    }
    m_frameTime = frameTime;
    for (std::uint32_t commands = 0;; ++commands) {
        // Read again for each command, because a handler may move the thread to another script.
        // The commands then go to that script, while the budget remains that of the script whose
        // run was called.
        KX3Script* current = thread->m_script;
        if (current == nullptr) {
            return;
        }
        // Tested before the opcode is read, so the code offset still points at the command not yet
        // run and the next call resumes there. With a budget of 3, commands 0, 1 and 2 run and the
        // fourth pass stops.
        if (commands == m_commandBudget) {
            frameworkLog(1, "%s(%d): %u commands without a yield; the thread waits for the next frame\n",
                         thread->scriptNameForMessages(), static_cast<int>(thread->m_line), m_commandBudget);
            return;
        }
        // Handlers are dispatched on the current script, so it needs the frame time as well as the
        // script that run was called on.
        current->m_frameTime = frameTime;
        // Covers the opcode byte only; the operands after it are not checked here.
        if (!thread->codeAvailable(thread->m_codeOffset, 1)) {
            frameworkLog(1, "%s(%d): the code offset %u lies outside the script\n", thread->scriptNameForMessages(),
                         static_cast<int>(thread->m_line), thread->m_codeOffset);
            thread->finish();
            return;
        }
        const std::uint8_t opcode = thread->m_image[thread->m_codeOffset];
        thread->m_opcode = opcode;
        if (ScriptEventControl* control = getEventControl()) {
            control->watch(opcode, thread);
        }
        // A handler that ended the thread returns 0; a damaged image must
        // not make one that went on run a finished thread.
        if (current->dispatch(thread, opcode) == 0 || (thread->m_flags & ScriptThread::kRunning) == 0) {
            return;
        }
    }
}

ScriptScn::~ScriptScn() = default;

int ScriptScn::dispatch(ScriptThread* thread, std::uint8_t opcode) {
    return dispatchCommand(sceneCommandTable(), *this, *thread, opcode);
}
