// The movie player: the back end by extension, the sound thread's start and
// stop, and the owner's per-frame calls.
#include "engine/framework/video/video_player.h"

#include <cstring>

#include "engine/framework/video/video_audio_output.h"
#include "engine/framework/video/video_stream_direct_show.h"
#include "engine/framework/video/video_stream_webm.h"

namespace Zizuz {
namespace PVideo {

bool PVideoPlayer::open(const char* path) {
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr) {
        return false;
    }
    // Reached only when the path has an extension: a null path or one without a dot leaves the
    // current movie open.
    close();
    // Only the first four characters are compared, so a longer extension that begins this way is
    // taken as well.
    if (std::strncmp(dot, ".mp4", 4) == 0 || std::strncmp(dot, ".avi", 4) == 0) {
        m_directShow = new PVideoStreamDirectShow;
        m_audioThreadWanted = 0;
        if (!m_directShow->open(path)) {
            // A failed open leaves no stream behind.
            delete m_directShow;
            m_directShow = nullptr;
            return false;
        }
        m_directShow->update(0.0f);
        return true;
    }
    if (std::strncmp(dot, ".webm", 5) != 0) {
        return false;
    }
    m_webm = new PVideoStreamWebM;
    m_audioThreadWanted = 1;
    const bool opened = m_webm->open(path);
    if (opened) {
        // Decodes the first picture.
        m_webm->readFrame(0.0f);
    }
    // Started also after a failed open: the thread then ends at once.
    stopAudioThread();
    // Must come before the thread is created: threadMain moves the state from created to running
    // by compare-exchange, and a finished state left from the last movie would make it end at
    // once.
    m_audioThreadState.store(kAudioCreated);
    PThreadCreateParams params(&PVideoAudioOutput::threadMain);
    params.m_userData = this;
    params.m_priority = 0;
    params.m_name = "AudioOutput";
    // When creation fails the flag stays false, so stopAudioThread does not wait for a finished
    // state that no thread would store.
    m_audioThreadStarted = PThread::create(&m_audioThread, params) == ZE_RESULT_NO_ERROR;
    return opened;
}

// The sound thread calls this too, as the condition of its loop.
bool PVideoPlayer::isPlaying() const {
    if (m_directShow != nullptr) {
        return m_directShow->isRunning();
    }
    return m_webm != nullptr && m_webm->isPlaying();
}

// A WebM stream closes itself at the end of the movie, so the object can exist while nothing is
// open; the demuxer decides.
bool PVideoPlayer::isOpen() const {
    return m_directShow != nullptr || (m_webm != nullptr && m_webm->hasDemuxer());
}

bool PVideoPlayer::update(float elapsedSeconds) {
    if (m_directShow != nullptr) {
        return m_directShow->update(elapsedSeconds);
    }
    if (m_webm != nullptr) {
        return m_webm->readFrame(elapsedSeconds);
    }
    return true;
}

bool PVideoPlayer::uploadFrame(PRendering::PTexture2D& luma, PRendering::PTexture2D& chroma) {
    if (m_directShow != nullptr) {
        return m_directShow->uploadFrame(luma, chroma);
    }
    return m_webm != nullptr && m_webm->uploadFrame(luma, chroma);
}

// The WebM stream is emptied but not deleted, because the sound thread may still call into it.
// That thread leaves its loop once the stream no longer plays, and close joins it later.
bool PVideoPlayer::stop() {
    if (m_directShow != nullptr) {
        m_directShow->release();
        return true;
    }
    if (m_webm != nullptr && m_webm->hasDemuxer()) {
        m_webm->close();
        return true;
    }
    return false;
}

void PVideoPlayer::stopAudioThread() {
    if (!m_audioThreadStarted) {
        return;
    }
    if (m_audioThreadState.load() != kAudioFinished) {
        m_audioThreadState.store(kAudioStopRequested);
        // Without this the thread could sleep up to 2000 ms in its wait for the next half of the
        // buffer.
        PVideoAudioOutput::wake();
        while (m_audioThreadState.load() != kAudioFinished) {
            Zizuz::sleep(1);
        }
    }
    // The finished state is stored just before the thread's function returns, so the thread itself
    // still has to be joined before m_audioThread is used again.
    PThread::waitForExit(&m_audioThread);
    m_audioThreadStarted = false;
}

void PVideoPlayer::close() {
    if (m_directShow != nullptr) {
        m_directShow->release();
        delete m_directShow;
        m_directShow = nullptr;
    }
    // The sound thread reads m_webm without a lock, so it must be gone before the stream is
    // deleted below.
    stopAudioThread();
    if (m_webm != nullptr) {
        m_webm->close();
        delete m_webm;
        m_webm = nullptr;
    }
}

// Counts single samples, not stereo frames, and may return fewer than asked for.
std::uint32_t PVideoPlayer::popAudioSamples(std::int16_t* buffer, std::uint32_t count) {
    return m_webm != nullptr ? m_webm->popAudioSamples(buffer, count) : 0;
}

std::uint32_t PVideoPlayer::getQueuedAudioSampleCount() {
    return m_webm != nullptr ? m_webm->getQueuedAudioSampleCount() : 0;
}

}  // namespace PVideo
}  // namespace Zizuz
