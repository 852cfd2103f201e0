// The process's audio engine on SDL2's audio: one device at 48 kHz stereo,
// its callback mixing every voice, and a thread that runs the buffer-end
// callbacks; in lock step no device, and the owner advances the mix.
// Implements: one engine per process, shared by every user; the dummy driver
// when no device opens.
// Does not: report the device's latency, or follow a device that goes away.
#include <cstring>

#include "platform/audio/linux/engine.h"

namespace Platform::Audio {

namespace {

// Guards g_engine and every change to an engine's references. It stays held while an engine is
// opened or closed, so a new acquire waits until the old device is gone.
std::mutex g_engineLock;
Engine* g_engine = nullptr;

// SDL calls this on its audio thread. It mixes under the mixer lock but runs no buffer-end
// callback itself: it only notes that some are waiting and wakes callbackThreadMain, so slow user
// code cannot hold up the sound.
void deviceCallback(void* user, Uint8* stream, int length) {
    auto* engine = static_cast<Engine*>(user);
    // SDL gives the length in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const auto frames = static_cast<std::uint32_t>(length) / (kEngineChannels * sizeof(std::int16_t));
    bool anyEnded = false;
    {
        std::lock_guard<std::mutex> guard(engine->mixer);
        mixFrames(*engine, reinterpret_cast<std::int16_t*>(stream), frames);
        anyEnded = !engine->ended.empty();
    }
    if (anyEnded) {
        engine->endedSignal.notify_one();
    }
}

// Holds the mixer lock except while waiting and while runBufferEnds calls out. Ends still queued
// when quit is set are run before the loop leaves.
void callbackThreadMain(Engine* engine) {
    std::unique_lock<std::mutex> lock(engine->mixer);
    while (!engine->quit) {
        engine->endedSignal.wait(lock, [engine] { return engine->quit || !engine->ended.empty(); });
        runBufferEnds(*engine, lock);
    }
}

// Opens the default device or the dummy one, and on failure undoes its own SDL start, so
// acquireEngine can try again with the other. The two started flags record which SDL shutdown call
// matches.
bool openDevice(Engine& engine, bool dummy) {
    if (dummy) {
        if (SDL_AudioInit("dummy") != 0) {
            return false;
        }
        engine.dummyStarted = true;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        engine.subsystemStarted = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kEngineRate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(kEngineChannels);
    // About 21 ms at 48 kHz.
    wanted.samples = 1024;
    wanted.callback = &deviceCallback;
    wanted.userdata = &engine;
    SDL_AudioSpec obtained{};
    // With no changes allowed, SDL converts to the hardware's format itself, so the callback can
    // rely on 16-bit stereo at the engine's rate.
    engine.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (engine.device == 0) {
        if (engine.subsystemStarted) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            engine.subsystemStarted = false;
        }
        if (engine.dummyStarted) {
            SDL_AudioQuit();
            engine.dummyStarted = false;
        }
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    engine.driver = name != nullptr ? name : "";
    return true;
}

void closeEngine(Engine* engine) {
    // The device goes first and without the mixer lock: closing waits for a running
    // deviceCallback, which needs that lock to finish.
    if (engine->device != 0) {
        SDL_CloseAudioDevice(engine->device);
    }
    {
        // Set under the lock so that the thread cannot test quit, miss the change and then sleep
        // through the notification.
        std::lock_guard<std::mutex> guard(engine->mixer);
        engine->quit = true;
    }
    engine->endedSignal.notify_all();
    if (engine->callbackThread.joinable()) {
        engine->callbackThread.join();
    }
    if (engine->subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (engine->dummyStarted) {
        SDL_AudioQuit();
    }
    delete engine;
}

}  // namespace

// The mode counts only for the call that creates the engine; later callers share the existing one
// whatever they ask for. Each successful call needs one releaseEngine.
Engine* acquireEngine(EngineMode mode) {
    std::lock_guard<std::mutex> guard(g_engineLock);
    if (g_engine != nullptr) {
        ++g_engine->references;
        return g_engine;
    }
    auto* engine = new Engine;
    engine->mode = mode;
    // Holds one chunk of the mixer, whose kChunkFrames must not exceed these 4096 frames.
    engine->master.assign(4096 * kEngineChannels, 0.0f);
    engine->direct.assign(4096 * kEngineChannels, 0.0f);
    // Room for every end a mix can report, so the device's callback never
    // allocates.
    engine->ended.reserve(4096);
    if (mode == EngineMode::Device) {
        if (!openDevice(*engine, false)) {
            if (!openDevice(*engine, true)) {
                delete engine;
                return nullptr;
            }
            engine->fallback = true;
        }
        engine->callbackThread = std::thread(callbackThreadMain, engine);
        engine->callbackThreadId = engine->callbackThread.get_id();
        // SDL opens devices paused, so no mix runs until this point, when the buffers and the
        // callback thread are ready.
        SDL_PauseAudioDevice(engine->device, 0);
    }
    engine->references = 1;
    g_engine = engine;
    return engine;
}

void releaseEngine(Engine* engine) {
    std::lock_guard<std::mutex> guard(g_engineLock);
    // The order of the tests matters: a null or foreign pointer returns before the count is
    // touched.
    if (engine == nullptr || engine != g_engine || --engine->references != 0) {
        return;
    }
    g_engine = nullptr;
    closeEngine(engine);
}

EngineMode getEngineMode(const Engine* engine) { return engine->mode; }
const char* getDriverName(const Engine* engine) { return engine->driver.c_str(); }
bool isSilentFallback(const Engine* engine) { return engine->fallback; }

Result setMasterVolume(Engine* engine, float volume) {
    // Written as a negated comparison so that NaN is refused too.
    if (engine == nullptr || !(volume >= 0.0f) || volume > 16777216.0f) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(engine->mixer);
    engine->masterVolume = volume;
    return kOk;
}

float getMasterVolume(const Engine* engine) {
    auto* mutableEngine = const_cast<Engine*>(engine);
    std::lock_guard<std::mutex> guard(mutableEngine->mixer);
    return engine->masterVolume;
}

std::uint64_t getMixedFrames(const Engine* engine) {
    auto* mutableEngine = const_cast<Engine*>(engine);
    std::lock_guard<std::mutex> guard(mutableEngine->mixer);
    return engine->mixedFrames;
}

// Mixes and then runs the buffer ends on the caller's thread, so every callback due has returned
// before this does. A null out still moves the voices on; the samples go to a scratch buffer.
Result advanceEngine(Engine* engine, std::uint32_t frames, std::int16_t* out) {
    if (engine == nullptr || engine->mode != EngineMode::LockStep) {
        return kInvalidCall;
    }
    std::vector<std::int16_t> discard;
    if (out == nullptr) {
        discard.resize(std::size_t{frames} * kEngineChannels);
        out = discard.data();
    }
    std::unique_lock<std::mutex> lock(engine->mixer);
    mixFrames(*engine, out, frames);
    runBufferEnds(*engine, lock);
    return kOk;
}

// Expects the lock held and returns with it held, but lets go of it around each callback, so a
// callback may call functions that take the mixer lock. The queue can grow meanwhile, which is why
// it is tested afresh each round.
void runBufferEnds(Engine& engine, std::unique_lock<std::mutex>& lock) {
    while (!engine.ended.empty()) {
        const BufferEnd end = engine.ended.front();
        engine.ended.erase(engine.ended.begin());
        if (end.voice->callback == nullptr) {
            continue;
        }
        engine.callingVoice = end.voice;
        // Copied while the lock is held, since the voice's fields may only be read under it.
        const BufferEndCallback callback = end.voice->callback;
        void* user = end.voice->user;
        lock.unlock();
        callback(user, end.context);
        lock.lock();
        engine.callingVoice = nullptr;
        engine.callDone.notify_all();
    }
}

// Only queues the end, as it is called in the middle of a mix; runBufferEnds makes the call later,
// in the order queued.
void reportBufferEnd(Engine& engine, SourceVoice& voice, void* context) {
    engine.ended.push_back({&voice, context});
}

}  // namespace Platform::Audio
