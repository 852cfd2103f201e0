// The WebM movie stream: open, the once-a-frame step, the picture upload
// and the sound queue.
#include "engine/framework/video/video_stream_webm.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/framework/video/movie_textures.h"
#include "engine/framework/video/video_decoder_audio.h"

namespace Zizuz {
namespace PVideo {

PVideoStreamWebM::~PVideoStreamWebM() { close(); }

bool PVideoStreamWebM::hasAudioDecoder() const { return m_audioDecoder != nullptr; }

bool PVideoStreamWebM::open(const char* path) { return openReader(new MkvReader(path), path); }

// Here the name serves only the log lines; nothing is opened by it.
bool PVideoStreamWebM::open(const std::uint8_t* bytes, std::uint64_t size, const char* name) {
    return openReader(new MkvReader(bytes, size), name);
}

bool PVideoStreamWebM::openReader(MkvReader* reader, const char* name) {
    close();
    m_demuxer = new PVideoWebMDemuxer;
    m_demuxer->selectTracks(reader, 0, 0);
    if (!m_demuxer->hasTrack()) {
        close();
        return false;
    }
    const char* shown = name != nullptr ? name : "";
    // The textures take the picture's size: without a picture there is
    // nothing to show and nothing to size them by.
    if (m_demuxer->getVideoCodec() == kVideoCodecNone) {
        logPrintf(2, "The movie has no VP8 or VP9 picture: %s\n", shown);
        close();
        return false;
    }
    const std::uint32_t width = m_demuxer->getVideoWidth();
    const std::uint32_t height = m_demuxer->getVideoHeight();
    // The product is taken in 64 bits, so that two large sides cannot wrap round to a small area.
    // The test runs before any decoder is made for that size.
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        std::uint64_t{width} * height > kMaxPictureArea) {
        logPrintf(2, "The movie's picture of %u x %u cannot be shown: %s\n", width, height, shown);
        close();
        return false;
    }
    m_videoDecoder = new PVideoDecoderVpx(*m_demuxer, kDecoderThreads);
    m_audioDecoder = new PVideoDecoderAudio(*m_demuxer);
    // A sound track that cannot be decoded leaves the movie silent.
    if (!m_audioDecoder->hasDecoder()) {
        delete m_audioDecoder;
        m_audioDecoder = nullptr;
    }
    logPrintf(2, "Width: %d\nHeight: %d\nLength: %f\n", static_cast<int>(width), static_cast<int>(height),
              m_demuxer->getDuration());
    m_clock = 0.0f;
    m_refusalLogged = false;
    m_width = width;
    m_height = height;
    if (m_audioDecoder != nullptr) {
        // Room for one full decode: stereo Vorbis needs 2048 * 2 = 4096 samples, or 8192 bytes;
        // stereo Opus at 48000 Hz needs 2880 * 2 = 5760 samples, or 11520 bytes.
        const std::uint64_t samples =
            std::uint64_t{m_audioDecoder->getFrameCapacity()} * m_audioDecoder->getChannels();
        m_decodeBuffer = static_cast<std::int16_t*>(memAlignedAlloc(samples * sizeof(std::int16_t), 16));
        if (m_decodeBuffer == nullptr) {
            // Without the buffer decode has nowhere to write, so the movie goes on silent instead
            // of failing to open.
            delete m_audioDecoder;
            m_audioDecoder = nullptr;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_audioQueue.clear();
    }
    // Comes last, so that the stream counts as playing only once its decoders, buffer and empty
    // queue are in place.
    m_playing.store(true, std::memory_order_release);
    return true;
}

// Also called by openReader before each open and by readFrame at the end of the movie or on a
// failed picture, so it must cope with a stream that is partly set up or already closed. The
// playing flag drops first, which lets the sound thread leave its loop.
void PVideoStreamWebM::close() {
    m_playing.store(false, std::memory_order_release);
    delete m_demuxer;
    m_demuxer = nullptr;
    delete m_videoDecoder;
    m_videoDecoder = nullptr;
    delete m_audioDecoder;
    m_audioDecoder = nullptr;
    PMemoryBase::operator delete(m_decodeBuffer);
    m_decodeBuffer = nullptr;
    m_width = 0;
    m_height = 0;
    // m_picture still holds pointers into the decoder just deleted; this flag keeps uploadFrame
    // from following them.
    m_hasPicture = false;
    m_lastReadHadVideo = false;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_audioQueue.clear();
    }
    m_position = 0.0f;
}

void PVideoStreamWebM::queueAudio(const std::int16_t* samples, std::uint32_t count) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_audioQueue.insert(m_audioQueue.end(), samples, samples + count);
}

// Decodes at most one picture per call, and only when the clock has reached the last picture's
// time. With the position at 0.040 and the clock at 0.050 it reads on; if the new picture is
// stamped 0.080, a call at 0.066 returns early. After a long frame the movie catches up by one
// picture per call.
bool PVideoStreamWebM::readFrame(float elapsedSeconds) {
    if (m_demuxer == nullptr || m_videoDecoder == nullptr || !m_videoDecoder->hasContext()) {
        return false;
    }
    // Cleared before the early return, so that uploadFrame does not copy an unchanged picture
    // again.
    m_lastReadHadVideo = false;
    m_clock += elapsedSeconds;
    logPrintf(2, "movie time=%f / pos=%f\n", m_clock, m_position);
    if (m_position > m_clock) {
        return true;
    }
    // The end of the file alone does not end the movie: the queue must be empty too, so that the
    // sound thread can fetch the last samples.
    if (getQueuedAudioSampleCount() == 0 && m_demuxer->isEndOfStream()) {
        close();
        return true;
    }
    // Runs until a picture turns up; sound packets met on the way are decoded and queued.
    for (;;) {
        const bool read = m_demuxer->readNextPacket(m_videoPacket, m_audioPacket);
        logPrintf(2, "movie readFrame\n");
        if (m_audioDecoder != nullptr && !m_audioPacket.isEmpty()) {
            std::uint32_t frames = 0;
            if (m_audioDecoder->decode(m_audioPacket, m_decodeBuffer, &frames)) {
                logPrintf(2, "AudioFrame %d\n", static_cast<int>(frames));
                if (frames > 0) {
                    queueAudio(m_decodeBuffer, frames * m_audioDecoder->getChannels());
                }
            } else {
                logPrintf(2, "Audio decode error\n");
            }
        }
        // Tested before the read's result, so a picture that came with the last read is still
        // shown.
        if (!m_videoPacket.isEmpty()) {
            break;
        }
        // The stream is not closed here; a later call does that once the queued sound has been
        // taken.
        if (!read) {
            return true;
        }
    }
    // The picture points into the decoder's frame buffers, which a decode
    // may free or reuse (a change of size, a frame that is not shown).
    m_hasPicture = false;
    // A packet that does not decode ends the movie, while one that decodes without giving a usable
    // picture, further down, only leaves this step without one.
    if (!m_videoDecoder->decode(m_videoPacket)) {
        logPrintf(2, "Video decode error\n");
        close();
        return true;
    }
    PVideoPicture picture;
    if (m_videoDecoder->getPicture(picture) == 0) {
        m_picture = picture;
        m_hasPicture = true;
    } else {
        logPrintf(2, "Video decode error\n");
    }
    m_lastReadHadVideo = true;
    // Moves on even when no picture came out, so the next call waits for this packet's time as
    // usual.
    m_position = static_cast<float>(m_videoPacket.m_time);
    return true;
}

bool PVideoStreamWebM::uploadFrame(PRendering::PTexture2D& luma, PRendering::PTexture2D& chroma) {
    if (m_demuxer == nullptr) {
        return false;
    }
    prepareMovieTextures(luma, chroma, m_width, m_height);
    // Nothing new to copy is still a success: the textures have been prepared and no copy is
    // mapped.
    if (!m_lastReadHadVideo || !m_hasPicture) {
        return true;
    }
    // The chroma texture holds one texel per 2 x 2 pixels.
    if (m_picture.m_chromaShiftX != 1 || m_picture.m_chromaShiftY != 1) {
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            logPrintf(2, "The movie's pictures are not 4:2:0 and are not shown.\n");
        }
        return false;
    }
    // Limited by both sizes, so that a smaller picture is not read past its end and a larger one
    // does not overrun the texture.
    const std::uint32_t rows = std::min(m_height, m_picture.m_height);
    const std::uint32_t columns = std::min(m_width, m_picture.m_width);
    PMappedMovieTexture mapped;
    if (mapMovieTexture(luma, mapped)) {
        for (std::uint32_t row = 0; row < rows; ++row) {
            // The offset is signed because a pitch is a signed value.
            const std::uint8_t* source = m_picture.m_planes[0] + std::ptrdiff_t{m_picture.m_pitches[0]} * row;
            std::copy(source, source + columns, mapped.m_data + std::size_t{mapped.m_rowPitch} * row);
        }
        unmapMovieTexture(luma, mapped);
    }
    // The texture's half size is rounded down and the picture's up, so the smaller counts: a movie
    // 853 pixels wide has 426 texels against 427 chroma samples, and 426 are copied.
    const std::uint32_t chromaRows = std::min(m_height >> 1, (m_picture.m_height + 1) >> 1);
    const std::uint32_t chromaColumns = std::min(m_width >> 1, (m_picture.m_width + 1) >> 1);
    if (mapMovieTexture(chroma, mapped)) {
        for (std::uint32_t row = 0; row < chromaRows; ++row) {
            const std::uint8_t* u = m_picture.m_planes[1] + std::ptrdiff_t{m_picture.m_pitches[1]} * row;
            const std::uint8_t* v = m_picture.m_planes[2] + std::ptrdiff_t{m_picture.m_pitches[2]} * row;
            std::uint8_t* out = mapped.m_data + std::size_t{mapped.m_rowPitch} * row;
            for (std::uint32_t column = 0; column < chromaColumns; ++column) {
                out[column * 2] = u[column];
                out[column * 2 + 1] = v[column];
            }
        }
        unmapMovieTexture(chroma, mapped);
    }
    return true;
}

// Samples past the returned count are not written: with 100 asked for and 60 queued, the last 40
// places keep what they held. The sound thread therefore zeroes its buffer first when the queue is
// short.
std::uint32_t PVideoStreamWebM::popAudioSamples(std::int16_t* buffer, std::uint32_t count) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    const std::uint32_t taken =
        static_cast<std::uint32_t>(std::min<std::size_t>(count, m_audioQueue.size()));
    std::copy(m_audioQueue.begin(), m_audioQueue.begin() + taken, buffer);
    m_audioQueue.erase(m_audioQueue.begin(), m_audioQueue.begin() + taken);
    return taken;
}

// The figure may be outdated once the lock is released, since readFrame can add samples and close
// can clear them; rely on popAudioSamples' own result for what was really taken.
std::uint32_t PVideoStreamWebM::getQueuedAudioSampleCount() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    return static_cast<std::uint32_t>(m_audioQueue.size());
}

}  // namespace PVideo
}  // namespace Zizuz
