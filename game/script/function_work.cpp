/*
 * Hands out the storage of script functions from a fixed array and takes it back. getFunctionWork
 * claims the first free slot, makes it the thread's current work and adds it to the thread's list,
 * while releaseFunctionWork gives back the current one or the whole list. A slot's script name
 * doubles as its in-use mark, so a claimed slot must never have an empty name. The static
 * functions of KX3Script reset the pool at the start and log slots that are still taken.
 */
#include "game/script/function_work.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/script/kx3_script.h"
#include "game/script/message_layout.h"
#include "game/script/script_thread.h"
#include "game/script/script_text.h"

namespace {

FunctionWork g_works[Script::kFunctionWorkCount];


}  // namespace

// Clearing the script name is what frees the slot for the next search, so pointers to it must not
// be used after this.
void FunctionWork::release() {
    std::memset(m_scriptName, 0, sizeof m_scriptName);
    std::memset(m_functionName, 0, sizeof m_functionName);
    m_returnOffset = 0;
    m_ints.reset();
    m_strings.reset();
}

namespace Script {

FunctionWork* functionWorkSlot(std::uint32_t index) { return index < kFunctionWorkCount ? &g_works[index] : nullptr; }

void resetFunctionWorks() {
    for (FunctionWork& work : g_works) {
        work.release();
    }
}

FunctionWork* getFunctionWork(ScriptThread* thread, const char* scriptName, const char* functionName,
                              std::int32_t returnOffset) {
    FunctionWork* slot = nullptr;
    for (FunctionWork& work : g_works) {
        if (!work.inUse()) {
            slot = &work;
            break;
        }
    }
    if (slot == nullptr) {
        frameworkLog(3, "Script::getFunctionWork() not enough work (%s: %s)  work max(%d)\n",
                     scriptName != nullptr ? scriptName : "", functionName != nullptr ? functionName : "",
                     static_cast<int>(kFunctionWorkCount));
    } else {
        // A slot is in use while its script name is set: an image without a
        // name still takes one.
        copyBounded(slot->m_scriptName, sizeof slot->m_scriptName,
                 scriptName != nullptr && scriptName[0] != '\0' ? scriptName : "?");
        copyBounded(slot->m_functionName, sizeof slot->m_functionName, functionName);
        slot->m_ints.reset();
        slot->m_strings.reset();
        slot->m_returnOffset = returnOffset;
    }
    if (thread != nullptr) {
        // With a full pool this sets the current work to null, so a caller has to test the result
        // before it stores values.
        thread->m_work = slot;
        if (slot != nullptr && thread->m_workCount < kFunctionWorkCount) {
            thread->m_works[thread->m_workCount++] = slot;
        }
    }
    return slot;
}

}  // namespace Script

void ScriptThread::releaseFunctionWork(bool all) {
    if (all) {
        for (std::uint32_t i = 0; i < m_workCount; ++i) {
            FunctionWork* work = m_works[i];
            if (work >= &g_works[0] && work < &g_works[Script::kFunctionWorkCount]) {
                work->release();
            }
            m_works[i] = nullptr;
        }
        m_workCount = 0;
        // The current work is released separately because a full list does not take it in, though
        // it still becomes the thread's current work.
        if (m_work != nullptr) {
            m_work->release();
        }
        m_work = nullptr;
        return;
    }
    if (m_work == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < m_workCount; ++i) {
        if (m_works[i] == m_work) {
            // The last entry fills the gap, so the list does not keep its order: removing B from
            // A, B, C, D leaves A, D, C.
            m_works[i] = m_works[m_workCount - 1];
            m_works[--m_workCount] = nullptr;
            break;
        }
    }
    m_work->release();
    // No earlier work from the list becomes current again; the thread has none until one is set.
    m_work = nullptr;
}

void KX3Script::CommonInit() {
    frameworkLog(2, "KX3Script::CommonInit()\n");
    Script::resetFunctionWorks();
    resetTimingClock();
    resetMessageLayout();
}

void KX3Script::CheckFunctionWork() {
    for (const FunctionWork& work : g_works) {
        if (work.inUse()) {
            frameworkLog(1, "KX3Script::CheckFunctionWork(): work is still used. [%s] WorkCount=%d  strWorkCount=%d\n",
                         work.m_scriptName, static_cast<int>(work.m_ints.count()),
                         static_cast<int>(work.m_strings.count()));
            // Stops at the first slot in use, unlike CommonRelease, which logs each one and
            // releases none.
            return;
        }
    }
}

void KX3Script::CommonRelease() {
    frameworkLog(2, "KX3Script::CommonRelease()\n");
    for (const FunctionWork& work : g_works) {
        if (work.inUse()) {
            frameworkLog(1, "KX3Script::functionWork memory leak. %s:%s\n", work.m_scriptName, work.m_functionName);
        }
    }
}
