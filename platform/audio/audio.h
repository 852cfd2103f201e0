// Sound output: the process's one audio engine on one output device (48 kHz
// stereo, 16-bit), with a mastering volume, 16-bit PCM source voices that
// play queued buffers, two-channel submix voices with one reverb each, and
// looping buffers that the movie player refills. Results are 0 on success
// and negative system-style codes on failure.
#pragma once

#include <cstdint>

namespace Platform::Audio {

using Result = std::int32_t;
constexpr Result kOk = 0;
constexpr Result kFailed = static_cast<Result>(0x80004005);
constexpr Result kInvalidArgument = static_cast<Result>(0x80070057);
constexpr Result kInvalidCall = static_cast<Result>(0x88960001);
constexpr Result kOutOfMemory = static_cast<Result>(0x8007000E);

constexpr std::uint32_t kEngineRate = 48000;
constexpr std::uint32_t kEngineChannels = 2;
constexpr float kMaxFrequencyRatio = 2.0f;
// A loop count that never runs out.
constexpr std::uint32_t kLoopInfinite = 255;
constexpr std::uint32_t kMaxBuffersQueued = 64;
// Buffer flag: no buffer follows this one.
constexpr std::uint32_t kEndOfStream = 0x40;

struct Engine;
struct SourceVoice;
struct SubmixVoice;

enum class EngineMode {
    // The default device at its own pace; SDL's "dummy" driver when none opens.
    Device,
    // No device: the owner advances the mix frame by frame (fixed time steps).
    LockStep,
};

// One buffer of a source voice. Frames count samples of all channels.
struct VoiceBuffer {
    std::uint32_t flags = 0;
    std::uint32_t bytes = 0;
    // Not copied: it must stay until the buffer has ended.
    const std::uint8_t* data = nullptr;
    // Frames played: from playBegin, playLength of them (0: to the end).
    std::uint32_t playBegin = 0;
    std::uint32_t playLength = 0;
    // The loop region inside the play region (loopLength 0: to its end),
    // repeated loopCount more times (0 no loop, kLoopInfinite endless).
    std::uint32_t loopBegin = 0;
    std::uint32_t loopLength = 0;
    std::uint32_t loopCount = 0;
    void* context = nullptr;
};

struct VoiceState {
    std::uint32_t buffersQueued;
    std::uint64_t samplesPlayed;
    void* currentContext;
};

// Called once for each buffer that ended or was flushed, on the engine's
// callback thread (or the advancing thread in lock step): never inside the
// device's own callback and never under the mixer's lock, so it may call
// back into the engine and wait on other threads.
using BufferEndCallback = void (*)(void* user, void* bufferContext);

// The process's engine, created on the first acquire and released with the
// last; a mode asked while it exists is ignored. Null when SDL's audio
// cannot start even with the dummy driver.
Engine* acquireEngine(EngineMode mode);
void releaseEngine(Engine* engine);
EngineMode getEngineMode(const Engine* engine);
// The driver playing the output ("disk", "dummy", ...; "" in lock step).
const char* getDriverName(const Engine* engine);
// Whether the device's own driver failed and the dummy driver stands in.
bool isSilentFallback(const Engine* engine);
Result setMasterVolume(Engine* engine, float volume);
float getMasterVolume(const Engine* engine);
// Lock step only: mixes frames into out (interleaved stereo, may be null),
// then runs the buffer-end callbacks of what ended.
Result advanceEngine(Engine* engine, std::uint32_t frames, std::int16_t* out);
// Frames the engine has mixed since it was created.
std::uint64_t getMixedFrames(const Engine* engine);

// A voice of 1 or 2 channels, routed to the master; stopped, no buffer.
Result createSourceVoice(Engine* engine, std::uint16_t channels, float maxRatio, BufferEndCallback callback,
                         void* user, SourceVoice** voice);
// Waits for a running callback of the voice to return first.
void destroySourceVoice(SourceVoice* voice);
std::uint16_t getVoiceChannels(const SourceVoice* voice);
Result startVoice(SourceVoice* voice);
// Playing stops where it is; buffers stay queued.
Result stopVoice(SourceVoice* voice);
// Removes the queued buffers (a started voice keeps the one it plays); each
// removed buffer is reported ended.
Result flushBuffers(SourceVoice* voice);
Result submitBuffer(SourceVoice* voice, const VoiceBuffer& buffer);
Result getVoiceState(const SourceVoice* voice, VoiceState* state);
// Source frames per output frame, up to the voice's maximum.
Result setFrequencyRatio(SourceVoice* voice, float ratio);
Result setVoiceVolume(SourceVoice* voice, float volume);
Result setChannelVolumes(SourceVoice* voice, std::uint32_t count, const float* volumes);
// The voice sends to count destinations (0: the master alone), up to two.
Result setOutputVoices(SourceVoice* voice, SubmixVoice* const* destinations, std::uint32_t count);
// Levels from each source channel to each of the destination's two output
// channels, row by output channel: [out0 from in0, out0 from in1, ...].
// destination null means the master (when the voice sends to it).
Result setOutputMatrix(SourceVoice* voice, SubmixVoice* destination, std::uint32_t sourceChannels,
                       std::uint32_t destinationChannels, const float* matrix);

// The reverb's own parameters (see convertReverbParameters).
struct ReverbParameters {
    float wetDryMix = 100.0f;  // percent of the reverb's output that is wet
    float reflectionsGain = 0.0f;
    float reflectionsDelay = 0.0f;  // seconds
    float reverbGain = 0.0f;
    float reverbDelay = 0.0f;  // seconds after the reflections
    float decayTime = 1.0f;    // seconds to fall by 60 dB
    float decayHfRatio = 0.5f;
    float roomGain = 1.0f;
    float roomHfGain = 1.0f;
    float diffusion = 1.0f;  // 0 to 1
    float density = 1.0f;    // 0 to 1
    float hfReference = 5000.0f;
};

// A room description in millibels and seconds (room, room HF, decay time,
// decay HF ratio, reflections, reflections delay, reverb, reverb delay,
// diffusion and density in percent, HF reference in hertz) in the reverb's
// terms.
ReverbParameters convertReverbParameters(std::int32_t room, std::int32_t roomHf, float decayTime,
                                         float decayHfRatio, std::int32_t reflections, float reflectionsDelay,
                                         std::int32_t reverb, float reverbDelay, float diffusion, float density,
                                         float hfReference);

// A two-channel submix sending to the master; with a reverb it holds one,
// disabled (the submix then passes its input unchanged).
Result createSubmixVoice(Engine* engine, bool withReverb, SubmixVoice** voice);
void destroySubmixVoice(SubmixVoice* voice);
std::uint16_t getSubmixChannels(const SubmixVoice* voice);
Result setSubmixVolume(SubmixVoice* voice, float volume);
float getSubmixVolume(const SubmixVoice* voice);
Result enableReverb(SubmixVoice* voice, bool enabled);
Result setReverbParameters(SubmixVoice* voice, const ReverbParameters& parameters);

// A looping buffer plays a ring of PCM bytes on the engine at the device's
// pace, over and over, while its owner refills what has been played: the
// play cursor moves through the ring, and passing one of the notification
// positions signals that notification.
struct LoopingBuffer;

struct BufferFormat {
    std::uint32_t sampleRate;
    std::uint16_t channels;
    std::uint16_t bitsPerSample;  // 16: signed little-endian
};

constexpr std::uint32_t kMaxNotifications = 2;
constexpr int kWaitTimedOut = -1;
// What a wait answers when wakeWaiter ended it.
constexpr int kWaitWoken = -2;

// A silent ring of that many bytes (a whole number of sample frames) on the
// process's engine, not yet playing; null when no engine starts.
LoopingBuffer* createLoopingBuffer(const BufferFormat& format, std::uint32_t bytes);
void releaseLoopingBuffer(LoopingBuffer* buffer);

std::uint32_t getBufferSize(const LoopingBuffer* buffer);
// Passing ring offset positions[i] signals notification i; false for more
// than kMaxNotifications or an offset outside the ring.
bool setNotificationPositions(LoopingBuffer* buffer, const std::uint32_t* positions, std::uint32_t count);
// Starts looping from the play cursor; stop keeps the cursor. A stopped
// buffer plays silence and signals nothing.
bool play(LoopingBuffer* buffer);
bool stop(LoopingBuffer* buffer);
// The offset the device reads next.
bool getPlayCursor(const LoopingBuffer* buffer, std::uint32_t* offset);
// Opens bytes of the ring at offset for writing: the first region runs to
// the ring's end at most, the second (null, 0 bytes unless the range wraps)
// starts at offset 0. unlock closes them.
bool lock(LoopingBuffer* buffer, std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
          void** second, std::uint32_t* secondBytes);
bool unlock(LoopingBuffer* buffer);
// Takes the lowest signalled notification (each signal is taken once) and
// answers its index, or kWaitTimedOut when none comes within milliseconds,
// or kWaitWoken when wakeWaiter was called since the last wait.
int waitForNotification(LoopingBuffer* buffer, std::uint32_t milliseconds);
// Ends the buffer's current or next wait at once (kWaitWoken), from any
// thread: a thread that waits for the buffer can be told to look at what it
// should do next without waiting for the mix.
void wakeWaiter(LoopingBuffer* buffer);

}  // namespace Platform::Audio
