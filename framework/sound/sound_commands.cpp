// The command ring's two ends: the public operations that queue commands on
// game threads, and the executor that runs them on the update thread.
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/serialization/utf8_text.h"
#include "framework/core/file_system.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_base.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_mix_settings.h"
#include "framework/sound/sound_source.h"

namespace {

// Packs each operation into a record of total size, command code and arguments, and later unpacks
// it in the same order. After argument checks, queue writes the record whole under m_cmdBufMutex.
// executeCommands moves one record at a time to the execution ring, lets go of that mutex and runs
// the command, with m_execMutex held throughout. A preload that starts a file read halts the loop,
// so the play queued behind it waits for a later pass. Where both mutexes are held, m_execMutex is
// taken first. A 0 from queue means queued, not done.
constexpr std::uint32_t kHeaderBytes = 8;
// Everything of a play command but its name and its source's points.
constexpr std::uint32_t kPlayFixedBytes = 143;
// Also the number of bytes copied per point, so it has to match the size of one element of
// SoundSource::points.
constexpr std::uint32_t kPointBytes = 16;
// Longest name the executor reads back; longer ones are refused on queueing
// by the command size already.
constexpr std::uint32_t kNameCapacity = FSoundBase::kExecRingBytes;

std::uint32_t textBytes(const char* text) {
    // Counts the NUL, and a null name as the lone NUL writeString puts out for it: "abc" takes 4
    // bytes, null takes 1.
    return text != nullptr ? static_cast<std::uint32_t>(std::strlen(text)) + 1 : 1;
}

std::uint32_t nameHash(const char* name) { return Zizuz::hashUTF8Name(name); }

void writeVector(SoundCommandRing& ring, const float* v) {
    for (int n = 0; n < 4; ++n) {
        // A null vector travels as four zeros, so the record keeps its length and the reader needs
        // no flag.
        ring.writeFloat(v != nullptr ? v[n] : 0.0f);
    }
}

void readVector(SoundCommandRing& ring, float* v) {
    for (int n = 0; n < 4; ++n) {
        v[n] = ring.readFloat();
    }
}

bool refuseCategory(const char* operation, std::int32_t category) {
    if (SoundMixSettings::isCategory(category)) {
        return false;
    }
    frameworkLog(1, "FSoundBase::%s(): invalid category: %d\n", operation, category);
    return true;
}

bool refuseBgmIndex(const char* operation, std::uint32_t index) {
    // The index is unsigned, so a caller's -1 arrives as 4294967295 and is refused as well.
    if (index < FSoundBase::kBgmChannels) {
        return false;
    }
    frameworkLog(1, "FSoundBase::%s(): invalid BGM index: %u\n", operation, index);
    return true;
}

}  // namespace

// Writes one record and returns 0, or 9 when there is no ring or too little room. fill runs before
// queue returns, so its lambda may capture by reference; it runs with m_cmdBufMutex held, so it
// should do nothing but write its arguments.
template <class Fill>
int FSoundBase::queue(std::uint32_t code, Fill fill) {
    if (m_commandRing.bytes == nullptr) {
        return 9;
    }
    m_cmdBufMutex.lock();
    const std::uint32_t queued = m_commandRing.count;
    // Asks for room for the largest command before fill has shown the real size, since nothing
    // here takes back a half-written record. With less than kExecRingBytes free, even a short
    // command is refused.
    if (m_commandRing.capacity - queued < kExecRingBytes) {
        frameworkLog(7, "command buffer was full: %d/%d\n", static_cast<int>(queued),
                     static_cast<int>(m_commandRing.capacity));
        m_cmdBufMutex.unlock();
        return 9;
    }
    const std::uint32_t start = m_commandRing.writePosition;
    m_commandRing.writeU32(0);
    m_commandRing.writeU32(code);
    fill(m_commandRing);
    // Covers the header too: stopAllSe writes 8 + 4 + 4 bytes, so its size is 16.
    const std::uint32_t size = m_commandRing.count - queued;
    for (std::uint32_t n = 0; n < 4; ++n) {
        // Patched least significant byte first, as readU32 expects, and wrapped byte by byte
        // because the size field itself may straddle the end of the ring.
        m_commandRing.bytes[(start + n) % m_commandRing.capacity] = static_cast<std::uint8_t>(size >> (8 * n));
    }
    m_cmdBufMutex.unlock();
    return 0;
}

namespace {

// A command too large for the execution ring would overrun it when moved.
bool refuseSize(std::uint64_t size, std::uint32_t code) {
    // The sum arrives in 64 bits so that a huge point count cannot wrap round to a small size:
    // 0x7FFFFFFF points of 16 bytes make 34359738352.
    if (size <= FSoundBase::kExecRingBytes) {
        return false;
    }
    frameworkLog(1, "FSoundBase: command %u too large: %llu bytes\n", code, static_cast<unsigned long long>(size));
    return true;
}

}  // namespace

int FSoundBase::preloadSound(const char* name) {
    if (refuseSize(kHeaderBytes + 4 + std::uint64_t{textBytes(name)}, kPreload)) {
        return 9;
    }
    return queue(kPreload, [&](SoundCommandRing& ring) {
        ring.writeU32(nameHash(name));
        ring.writeString(name);
    });
}

int FSoundBase::playSe(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                       float fadeInStart, float pan, float pitch, std::int32_t reverb, const SoundSource* source,
                       std::uint32_t maxInstances, bool steal, float minInterval) {
    // The top bit of pointCount is left out of the count; the same masked value serves the size
    // check, the loop and the stored count.
    const std::uint32_t points = source != nullptr ? (source->pointCount & 0x7FFFFFFF) : 0;
    // kPlayFixedBytes already holds the name's NUL, hence the - 1: "abc" with 2 points needs 143 +
    // 4 - 1 + 32 = 178 bytes.
    if (refuseCategory("playSe", category) ||
        refuseSize(kPlayFixedBytes + std::uint64_t{textBytes(name)} - 1 + std::uint64_t{points} * kPointBytes,
                   kPlaySe)) {
        return 9;
    }
    // Queued first so that the executor meets the preload before the play and can hold the play
    // back while the file loads.
    preloadSound(name);
    return queue(kPlaySe, [&](SoundCommandRing& ring) {
        ring.writeU32(nameHash(name));
        ring.writeString(name);
        ring.writeByte(loop ? 1 : 0);
        ring.writeI32(category);
        ring.writeFloat(volume);
        ring.writeFloat(fadeIn);
        ring.writeFloat(fadeInStart);
        ring.writeFloat(pan);
        ring.writeFloat(pitch);
        ring.writeI32(reverb);
        // A null source is sent as a default one with no points, so the record has the same fields
        // either way.
        const SoundSource none;
        const SoundSource& record = source != nullptr ? *source : none;
        ring.writeU32(record.kind);
        ring.writeU32(points);
        for (std::uint32_t n = 0; n < points; ++n) {
            ring.writeBytes(&record.points[n], kPointBytes);
        }
        ring.writeFloat(record.radius);
        for (float value : record.transform) {
            ring.writeFloat(value);
        }
        ring.writeFloat(record.volume);
        ring.writeU64(record.ownerKey);
        ring.writeU32(record.id);
        ring.writeU32(maxInstances);
        ring.writeByte(steal ? 1 : 0);
        ring.writeFloat(minInterval);
    });
}

// Waits on the calling thread for the play's result. It must not run on the update thread, which
// would then wait for commands it has to execute itself.
int FSoundBase::playSeAndWait(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                              float fadeInStart, float pan, float pitch, std::int32_t reverb,
                              const SoundSource* source, std::uint32_t maxInstances, bool steal, float minInterval) {
    // Without an update thread nothing would ever run the play.
    const bool waits = m_threadRunning && m_updateThread.m_handle != nullptr;
    if (waits) {
        // Game threads queue into the command ring under its own mutex.
        m_execMutex.lock();
        // Both rings empty under m_execMutex means that no earlier command is still running, so an
        // older play cannot overwrite the result once it is reset below.
        while (getQueuedBytes() != 0 || m_execRing.count != 0) {
            // Let go while sleeping, or executeCommands could not get in to empty the rings.
            m_execMutex.unlock();
            Zizuz::sleep(1);
            m_execMutex.lock();
        }
        m_execMutex.unlock();
    }
    // -2 stands for no result yet; it is set before queueing because the update thread may run the
    // play before playSe returns.
    m_lastPlayResult.store(-2);
    if (playSe(name, loop, category, volume, fadeIn, fadeInStart, pan, pitch, reverb, source, maxInstances, steal,
               minInterval) != 0) {
        return 9;
    }
    if (!waits) {
        return 0;
    }
    // The thread flag ends the wait if the update thread is shut down before it reaches the play.
    while (m_lastPlayResult.load() == -2 && m_threadRunning) {
        Zizuz::sleep(1);
    }
    return m_lastPlayResult.load() == -1 ? 9 : 0;
}

int FSoundBase::stopSe(const char* name, float fade, std::uint32_t sourceId) {
    if (refuseSize(kHeaderBytes + 8 + std::uint64_t{textBytes(name)}, kStopSe)) {
        return 9;
    }
    return queue(kStopSe, [&](SoundCommandRing& ring) {
        ring.writeString(name);
        ring.writeFloat(fade);
        ring.writeU32(sourceId);
    });
}

int FSoundBase::stopAllSe(float fade, std::int32_t filter) {
    return queue(kStopAllSe, [&](SoundCommandRing& ring) {
        ring.writeFloat(fade);
        ring.writeI32(filter);
    });
}

int FSoundBase::setSeVolume(const char* name, float volume, float time) {
    if (refuseSize(kHeaderBytes + 8 + std::uint64_t{textBytes(name)}, kSetSeVolume)) {
        return 9;
    }
    return queue(kSetSeVolume, [&](SoundCommandRing& ring) {
        ring.writeString(name);
        ring.writeFloat(volume);
        ring.writeFloat(time);
    });
}

int FSoundBase::setSePitch(const char* name, float semitones, float time, std::int32_t curve) {
    if (refuseSize(kHeaderBytes + 12 + std::uint64_t{textBytes(name)}, kSetSePitch)) {
        return 9;
    }
    return queue(kSetSePitch, [&](SoundCommandRing& ring) {
        ring.writeString(name);
        ring.writeFloat(semitones);
        ring.writeFloat(time);
        ring.writeI32(curve);
    });
}

int FSoundBase::playBgm(const char* name, std::uint32_t startOffset, std::int32_t category, float volume,
                        float fadeIn, float fadeOut, std::uint32_t index) {
    // The 28 bytes are the seven 4-byte fields beside the name. Unlike playSe, this queues no
    // preload ahead.
    if (refuseCategory("playBgm", category) || refuseBgmIndex("playBgm", index) ||
        refuseSize(kHeaderBytes + 28 + std::uint64_t{textBytes(name)}, kPlayBgm)) {
        return 9;
    }
    return queue(kPlayBgm, [&](SoundCommandRing& ring) {
        ring.writeU32(nameHash(name));
        ring.writeString(name);
        ring.writeU32(startOffset);
        ring.writeI32(category);
        ring.writeFloat(volume);
        ring.writeFloat(fadeIn);
        ring.writeFloat(fadeOut);
        ring.writeU32(index);
    });
}

int FSoundBase::stopBgm(float fade, std::uint32_t index) {
    if (refuseBgmIndex("stopBgm", index)) {
        return 9;
    }
    return queue(kStopBgm, [&](SoundCommandRing& ring) {
        ring.writeFloat(fade);
        ring.writeU32(index);
    });
}

int FSoundBase::setBgmVolume(float volume, float time, std::uint32_t index) {
    if (refuseBgmIndex("setBgmVolume", index)) {
        return 9;
    }
    return queue(kSetBgmVolume, [&](SoundCommandRing& ring) {
        ring.writeFloat(volume);
        ring.writeFloat(time);
        ring.writeU32(index);
    });
}

int FSoundBase::pauseAll() {
    return queue(kPauseAll, [](SoundCommandRing&) {});
}

int FSoundBase::resumeAll() {
    return queue(kResumeAll, [](SoundCommandRing&) {});
}

int FSoundBase::setMasterVolume(float volume) {
    return queue(kSetMasterVolume, [&](SoundCommandRing& ring) { ring.writeFloat(volume); });
}

int FSoundBase::setCategoryVolume(std::uint32_t category, float volume) {
    if (refuseCategory("setCategoryVolume", static_cast<std::int32_t>(category))) {
        return 9;
    }
    return queue(kSetCategoryVolume, [&](SoundCommandRing& ring) {
        ring.writeU32(category);
        ring.writeFloat(volume);
    });
}

int FSoundBase::fadeCategoryVolume(std::uint32_t category, float volume, float time) {
    if (refuseCategory("fadeCategoryVolume", static_cast<std::int32_t>(category))) {
        return 9;
    }
    return queue(kFadeCategoryVolume, [&](SoundCommandRing& ring) {
        ring.writeU32(category);
        ring.writeFloat(volume);
        ring.writeFloat(time);
    });
}

int FSoundBase::fadeLoopSeVolume(float volume, float time) {
    return queue(kFadeLoopSeVolume, [&](SoundCommandRing& ring) {
        ring.writeFloat(volume);
        ring.writeFloat(time);
    });
}

int FSoundBase::setListener(const float* position, const float* direction, float panScale) {
    return queue(kSetListener, [&](SoundCommandRing& ring) {
        writeVector(ring, position);
        writeVector(ring, direction);
        ring.writeFloat(panScale);
    });
}

int FSoundBase::moveSeSource(std::uint64_t ownerKey, const float* position) {
    return queue(kMoveSeSource, [&](SoundCommandRing& ring) {
        ring.writeU64(ownerKey);
        writeVector(ring, position);
    });
}

int FSoundBase::setReverb(const void* record, float wet, float dry, float unused) {
    float values[kReverbValues] = {};
    // A given record must hold kReverbValues floats; a null one is sent as zeros.
    if (record != nullptr) {
        std::memcpy(values, record, sizeof values);
    }
    return queue(kSetReverb, [&](SoundCommandRing& ring) {
        for (float value : values) {
            ring.writeFloat(value);
        }
        ring.writeFloat(wet);
        ring.writeFloat(dry);
        ring.writeFloat(unused);
    });
}

// Takes its turn among the queued commands, unlike unloadAllSounds, which acts at once on the
// calling thread.
int FSoundBase::unloadAllSoundsQueued() {
    return queue(kUnloadAll, [](SoundCommandRing&) {});
}

int FSoundBase::expireSe(const char* name, std::uint32_t sourceId) {
    if (refuseSize(kHeaderBytes + 4 + std::uint64_t{textBytes(name)}, kExpireSe)) {
        return 9;
    }
    return queue(kExpireSe, [&](SoundCommandRing& ring) {
        ring.writeString(name);
        ring.writeU32(sourceId);
    });
}

std::uint32_t FSoundBase::getQueuedBytes() {
    if (m_commandRing.bytes == nullptr) {
        return 0;
    }
    m_cmdBufMutex.lock();
    const std::uint32_t queued = m_commandRing.count;
    m_cmdBufMutex.unlock();
    return queued;
}

// Looks for a queued play by the hash of its name, so two names with one hash count as the same. A
// play already moved to the execution ring is not seen here.
bool FSoundBase::isPlayCmdExists(const char* name) {
    if (m_commandRing.bytes == nullptr) {
        return false;
    }
    const std::uint32_t hash = nameHash(name);
    m_cmdBufMutex.lock();
    // The walk reads a copy of the ring's positions: the ring itself never
    // shows a count other than the bytes queued, even for a moment.
    SoundCommandRing walk = m_commandRing;
    bool found = false;
    // The copy shares the ring's bytes, which is why the mutex stays held during the walk.
    while (walk.count >= kHeaderBytes) {
        const std::uint32_t size = walk.readU32();
        const std::uint32_t code = walk.readU32();
        // walk.count no longer includes the 8 header bytes, so it is compared with the payload
        // alone. Too small a size has to be caught first, as the subtraction would wrap.
        if (size < kHeaderBytes || size - kHeaderBytes > walk.count) {
            frameworkLog(3, "FSoundBase::isPlayCmdExists(): invalid command size: %d\n", static_cast<int>(size));
            break;
        }
        std::uint32_t rest = size - kHeaderBytes;
        if (code == kPlaySe && rest >= 4) {
            if (walk.readU32() == hash) {
                found = true;
                break;
            }
            rest -= 4;
        }
        walk.skip(rest);
    }
    m_cmdBufMutex.unlock();
    return found;
}

int FSoundBase::loadSound(const char* name) {
    // Runs at once on the calling thread, or from executeCommands after a file has arrived; the
    // result is 9 when there is no bank.
    lockAllSeChannels();
    const int result = m_bank != nullptr ? m_bank->loadSoundData(name, false) : 9;
    unlockAllSeChannels();
    return result;
}

int FSoundBase::unloadAllSounds() {
    lockAllSeChannels();
    if (m_bank != nullptr) {
        m_bank->makeRoom(kPoolBytes);
    }
    unlockAllSeChannels();
    return 0;
}

float FSoundBase::getSoundDuration(const char* name) {
    float duration = 0.0f;
    lockAllSeChannels();
    if (m_bank != nullptr) {
        m_bank->lockList();
        // The duration is read before unlockList, so the pointer is not used once the list may
        // change. An unknown name gives 0.
        if (const FSoundData* data = m_bank->findSound(name)) {
            duration = data->getDuration();
        }
        m_bank->unlockList();
    }
    unlockAllSeChannels();
    return duration;
}

void FSoundBase::executeCommands() {
    if (m_commandRing.bytes == nullptr || m_execRing.bytes == nullptr) {
        return;
    }
    m_execMutex.lock();
    // A preload from an earlier pass is settled before any further command runs, since the play
    // behind it needs the sound.
    if (m_pendingFileRequest != 0) {
        const std::int32_t state = getAsyncFileState(m_pendingFileRequest);
        // Still under way: the queued commands stay where they are, which keeps their order.
        if (state == 1) {
            m_execMutex.unlock();
            return;
        }
        if (state == 0) {
            char path[kNameCapacity];
            path[0] = '\0';
            if (const FFileRequest* request = findFileRequest(m_pendingFileRequest, false)) {
                std::strncpy(path, request->m_path != nullptr ? request->m_path : "", sizeof path - 1);
                path[sizeof path - 1] = '\0';
            }
            if (path[0] != '\0') {
                loadSound(path);
            }
        }
        // Reached whether or not the file was loaded, so a failed load lets the commands behind it
        // go on too.
        releaseAsyncFileRequest(m_pendingFileRequest);
        m_pendingFileRequest = 0;
    }
    std::uint8_t scratch[kExecRingBytes];
    for (;;) {
        m_cmdBufMutex.lock();
        if (m_commandRing.count == 0) {
            m_cmdBufMutex.unlock();
            break;
        }
        m_commandRing.readBytes(scratch, 4);
        const std::uint32_t size = static_cast<std::uint32_t>(scratch[0]) | (std::uint32_t{scratch[1]} << 8) |
                                   (std::uint32_t{scratch[2]} << 16) | (std::uint32_t{scratch[3]} << 24);
        // count has already dropped by the 4 size bytes, hence size - 4. The kExecRingBytes limit
        // also keeps the record inside scratch.
        if (size < kHeaderBytes || size > kExecRingBytes || size - 4 > m_commandRing.count) {
            // Only the queueing procedure writes here; a size it never
            // writes means the ring cannot be trusted any more.
            frameworkLog(3, "FSoundBase::executeCommands(): invalid command size: %d\n", static_cast<int>(size));
            m_commandRing.skip(m_commandRing.count);
            m_cmdBufMutex.unlock();
            break;
        }
        m_commandRing.readBytes(scratch + 4, size - 4);
        std::uint32_t code = 0;
        std::memcpy(&code, scratch + 4, 4);
        std::uint32_t playHash = 0;
        // For a play the hash is the first field after the header, at offset 8; 12 bytes are the
        // least that hold it.
        if (code == kPlaySe && size >= 12) {
            std::memcpy(&playHash, scratch + 8, 4);
        }
        // Stored before the mutex is released, so a play that has left the command ring is already
        // named here when another thread takes the mutex.
        m_executingPlayHash.store(playHash);
        // Running from a copy lets game threads queue again while the command executes, as its
        // record has left the command ring.
        m_execRing.writeBytes(scratch, size);
        m_cmdBufMutex.unlock();

        m_execRing.readU32();
        m_execRing.readU32();
        bool holdBack = false;
        if (code == kPreload) {
            char name[kNameCapacity];
            m_execRing.readU32();
            m_execRing.readString(name, sizeof name);
            // A sound already in the bank needs no file, and the loop goes on to the next command.
            if (m_bank != nullptr && m_bank->findSound(name) == nullptr) {
                const std::uint32_t id = requestAsyncFileLoad(name, 0, false);
                if (id != 0) {
                    m_pendingFileRequest = id;
                    holdBack = true;
                }
            }
        } else {
            runCommand(code);
        }
        // The execution ring holds one command at a time.
        if (m_execRing.count != 0) {
            m_execRing.skip(m_execRing.count);
        }
        if (holdBack) {
            break;
        }
    }
    m_execMutex.unlock();
}

// Decodes one command whose header has been read. Reads must follow the order of the matching
// queue call, field by field. Values go into locals, leaving at most one read among a call's
// arguments, because C++ does not fix the order in which arguments are evaluated.
void FSoundBase::runCommand(std::uint32_t code) {
    SoundCommandRing& ring = m_execRing;
    char name[kNameCapacity];
    switch (code) {
    case kPlaySe: {
        ring.readU32();
        ring.readString(name, sizeof name);
        const bool loop = ring.readByte() != 0;
        const std::int32_t category = ring.readI32();
        const float volume = ring.readFloat();
        const float fadeIn = ring.readFloat();
        const float fadeInStart = ring.readFloat();
        const float pan = ring.readFloat();
        const float pitch = ring.readFloat();
        const std::int32_t reverb = ring.readI32();
        SoundSource source;
        source.kind = ring.readU32();
        const std::uint32_t points = ring.readU32() & 0x7FFFFFFF;
        const bool placed = source.allocatePoints(points);
        for (std::uint32_t n = 0; n < points; ++n) {
            if (placed) {
                ring.readBytes(&source.points[n], kPointBytes);
            } else {
                // The points must leave the ring even without memory for them, or the later fields
                // would be read from the wrong place; 2 points skip 32 bytes.
                ring.skip(kPointBytes);
            }
        }
        source.radius = ring.readFloat();
        for (float& value : source.transform) {
            value = ring.readFloat();
        }
        source.volume = ring.readFloat();
        source.ownerKey = ring.readU64();
        source.id = ring.readU32();
        const std::uint32_t maxInstances = ring.readU32();
        const bool steal = ring.readByte() != 0;
        const float minInterval = ring.readFloat();
        // If its points could not be allocated, the source is left out and the play goes ahead
        // without one.
        const bool hasSource = source.kind != SoundSource::kNone && placed;
        const std::int32_t result = playSeNow(name, loop, category, volume, fadeIn, fadeInStart, pan, pitch, reverb,
                                              hasSource ? &source : nullptr, maxInstances, steal, minInterval);
        // Replaces -2 and so ends the wait in playSeAndWait.
        m_lastPlayResult.store(result);
        m_executingPlayHash.store(0);
        break;
    }
    case kStopSe: {
        ring.readString(name, sizeof name);
        const float fade = ring.readFloat();
        stopSeNow(name, fade, ring.readU32());
        break;
    }
    case kStopAllSe: {
        const float fade = ring.readFloat();
        stopAllSeNow(fade, ring.readI32());
        break;
    }
    case kSetSeVolume: {
        ring.readString(name, sizeof name);
        const float volume = ring.readFloat();
        setSeVolumeNow(name, volume, ring.readFloat());
        break;
    }
    case kSetSePitch: {
        ring.readString(name, sizeof name);
        const float semitones = ring.readFloat();
        const float time = ring.readFloat();
        setSePitchNow(name, semitones, time, ring.readI32());
        break;
    }
    case kPlayBgm: {
        ring.readU32();
        ring.readString(name, sizeof name);
        const std::uint32_t offset = ring.readU32();
        const std::int32_t category = ring.readI32();
        const float volume = ring.readFloat();
        const float fadeIn = ring.readFloat();
        const float fadeOut = ring.readFloat();
        playBgmNow(name, offset, category, volume, fadeIn, fadeOut, ring.readU32());
        break;
    }
    case kStopBgm: {
        const float fade = ring.readFloat();
        stopBgmNow(fade, ring.readU32());
        break;
    }
    case kSetBgmVolume: {
        const float volume = ring.readFloat();
        const float time = ring.readFloat();
        setBgmVolumeNow(volume, time, ring.readU32());
        break;
    }
    case kPauseAll:
        pauseAllNow();
        break;
    case kResumeAll:
        resumeAllNow();
        break;
    case kSetMasterVolume:
        setMasterVolumeNow(ring.readFloat());
        break;
    case kSetCategoryVolume: {
        const std::uint32_t category = ring.readU32();
        setCategoryVolumeNow(category, ring.readFloat());
        break;
    }
    case kFadeCategoryVolume: {
        const std::uint32_t category = ring.readU32();
        const float volume = ring.readFloat();
        fadeCategoryVolumeNow(category, volume, ring.readFloat());
        break;
    }
    case kFadeLoopSeVolume: {
        const float volume = ring.readFloat();
        fadeLoopSeVolumeNow(volume, ring.readFloat());
        break;
    }
    case kSetListener: {
        float position[4];
        float direction[4];
        readVector(ring, position);
        readVector(ring, direction);
        setListenerNow(position, direction, ring.readFloat());
        break;
    }
    case kMoveSeSource: {
        const std::uint64_t key = ring.readU64();
        float position[4];
        readVector(ring, position);
        moveSeSourceNow(key, position);
        break;
    }
    case kSetReverb: {
        float record[kReverbValues];
        for (float& value : record) {
            value = ring.readFloat();
        }
        const float wet = ring.readFloat();
        const float dry = ring.readFloat();
        // The caller's unused value still takes 4 bytes in the record; it is read and dropped.
        ring.readFloat();
        setReverbNow(record, wet, dry);
        break;
    }
    case kUnloadAll:
        // Locks the effect channels itself while m_execMutex is held, so on this path the channel
        // locks come second.
        unloadAllSounds();
        break;
    case kExpireSe: {
        ring.readString(name, sizeof name);
        expireSeNow(name, ring.readU32());
        break;
    }
    // An unknown code does nothing here, and executeCommands drops its arguments. kPreload is
    // handled there and does not get this far.
    default:
        break;
    }
}
