// Engine start-up and shutdown, and the media directory.
#include "engine/core/engine_startup.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/object_model.h"
#include "engine/core/profiler.h"
#include "engine/core/timer.h"
#include "engine/core/utility.h"
#include "engine/core/worker_pool.h"

namespace Zizuz {
namespace {

// Just the pointer is kept and it is read again at shutdown, so the stop step comes from the table
// installed at that moment.
const PEngineStartupSteps* g_steps = nullptr;
// Set after the last start-up step has succeeded and cleared after the last shutdown step; it
// turns repeated calls of either function into no-ops.
bool g_engineInitialized = false;
bool g_exitHandlerRegistered = false;

char g_mediaDirectoryBuffer[kMediaDirectoryCapacity] = {};
// Either null or the address of the buffer above, never the caller's text.
const char* g_mediaDirectory = nullptr;

void terminateAtExit() {
    terminateEngineUtilities();
}

}  // namespace

void setEngineStartupSteps(const PEngineStartupSteps* steps) {
    g_steps = steps;
}

PResult initializeEngineUtilities() {
    if (g_engineInitialized) {
        return ZE_RESULT_NO_ERROR;
    }
    if (g_steps != nullptr && g_steps->m_startAssetReferences != nullptr) {
        g_steps->m_startAssetReferences();
    }
    PProfiling::initializeProfiler();
    // A table may be installed with this step null; the object model's own set-up then runs, as it
    // does without a table.
    if (g_steps != nullptr && g_steps->m_initializeCoreClasses != nullptr) {
        g_steps->m_initializeCoreClasses();
    } else {
        initializeObjectModelClasses();
    }
    for (PUtility* module = getFirstUtility(); module != nullptr; module = module->getNext()) {
        PResult result = module->initialize();
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if (g_steps != nullptr && g_steps->m_registerRenderingClasses != nullptr) {
        PResult result = g_steps->m_registerRenderingClasses();
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    PResult result = PTimer::initialize();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The clock has to be running before its current time can be taken as the start time.
    PTimer::setStartTime(PTimer::getAbsoluteTime());
    // The sizes are set before the default pool is initialised below.
    PThreadPool::setScratchSize(kEngineWorkerScratchSize);
    PThreadPool::setWorkerStackSize(kEngineWorkerStackSize);
    PThreadPool::setJobCapacity(kEngineJobCapacity);
    result = PThreadPool::getDefault()->initialize();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    result = finishTypeSystem();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // One registration serves every start-up of the process: a second start
    // after a shutdown needs no second handler.
    if (!g_exitHandlerRegistered) {
        // atexit returns 0 on success. A refused registration does not fail start-up; the flag
        // stays false and the next start-up tries again.
        g_exitHandlerRegistered = std::atexit(&terminateAtExit) == 0;
    }
    g_engineInitialized = true;
    return ZE_RESULT_NO_ERROR;
}

void terminateEngineUtilities() {
    // This makes the exit handler harmless after an explicit shutdown.
    if (!g_engineInitialized) {
        return;
    }
    for (PUtility* module = getFirstUtility(); module != nullptr; module = module->getNext()) {
        module->terminate();
    }
    PTimer::terminate();
    PThreadPool::getDefault()->terminate();
    terminateTypeSystem();
    if (g_steps != nullptr && g_steps->m_stopAssetReferences != nullptr) {
        g_steps->m_stopAssetReferences();
    }
    PProfiling::terminateProfiler();
    // Cleared last, so isEngineInitialized still answers true to code that runs during the
    // shutdown steps.
    g_engineInitialized = false;
}

bool isEngineInitialized() {
    return g_engineInitialized;
}

PResult setMediaDirectory(const char* directory) {
    if (directory == nullptr) {
        // Only the pointer is cleared; the buffer keeps its old characters.
        g_mediaDirectory = nullptr;
        return ZE_RESULT_NO_ERROR;
    }
    const std::size_t length = std::strlen(directory);
    // The length leaves out the terminator, so with a capacity of 260 a name of 259 characters
    // fits and one of 260 is refused.
    if (length >= kMediaDirectoryCapacity) {
        logPrintf(3, "Media directory of %u characters refused; at most %u fit: %.64s...\n",
                  static_cast<unsigned>(length), kMediaDirectoryCapacity - 1, directory);
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // The buffer may hold the current directory: move, not copy.
    std::memmove(g_mediaDirectoryBuffer, directory, length + 1);
    g_mediaDirectory = g_mediaDirectoryBuffer;
    return ZE_RESULT_NO_ERROR;
}

const char* getMediaDirectory() {
    // The result points into the shared buffer, so a later setMediaDirectory changes the text seen
    // through a pointer fetched earlier.
    return g_mediaDirectory;
}

}  // namespace Zizuz
