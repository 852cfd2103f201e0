// The recording sound layer.
#include "framework/sound/sound_base.h"

#include <cmath>
#include <cstring>

namespace {

void copyName(char* out, const char* name) {
    std::strncpy(out, name != nullptr ? name : "", 47);
    out[47] = '\0';
}

bool validStream(std::int32_t stream) { return stream >= 0 && stream < static_cast<std::int32_t>(FSoundBase::kStreams); }

}  // namespace

void FSoundBase::add(Operation operation, const char* name, float a, float b, float c, std::int32_t stream) {
    Record& record = m_records[m_recordCount % kRecordCapacity];
    record.m_operation = operation;
    copyName(record.m_name, name);
    record.m_values[0] = a;
    record.m_values[1] = b;
    record.m_values[2] = c;
    record.m_stream = stream;
    m_recordCount += 1;
}

const FSoundBase::Record& FSoundBase::record(std::uint32_t index) const {
    const std::uint32_t first = m_recordCount > kRecordCapacity ? m_recordCount - kRecordCapacity : 0;
    return m_records[(first + index) % kRecordCapacity];
}

int FSoundBase::init() {
    m_running = true;
    add(Operation::Init, nullptr);
    return 0;
}

int FSoundBase::terminate() {
    m_running = false;
    add(Operation::Terminate, nullptr);
    return 0;
}

void FSoundBase::setMasterVolume(float volume) {
    m_masterVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    add(Operation::SetMasterVolume, nullptr, m_masterVolume);
}

std::int32_t FSoundBase::getBgmPosition(std::int32_t) const { return 0; }

std::int32_t FSoundBase::getBgmState(std::int32_t stream, const char* name) const {
    if (name == nullptr || !validStream(stream) || m_bgm[stream][0] == '\0' || std::strcmp(m_bgm[stream], name) != 0) {
        return 0;
    }
    return m_bgmStopping[stream] ? 2 : 1;
}

bool FSoundBase::isSoundActive(const char*) const { return false; }

int FSoundBase::playBgm(const char* name, std::int32_t start, std::int32_t, float volume, float fadeIn, float,
                        std::int32_t stream) {
    if (!validStream(stream) || !m_running) {
        return 9;
    }
    copyName(m_bgm[stream], name);
    m_bgmStopping[stream] = false;
    add(Operation::PlayBgm, name, volume, fadeIn, static_cast<float>(start), stream);
    return 0;
}

int FSoundBase::playSe(const char* name, bool loop, std::int32_t kind, float volume, std::int32_t, std::int32_t,
                       std::int32_t, float, std::int32_t, const void*, std::int32_t group, bool, float seconds) {
    if (!m_running) {
        return 9;
    }
    add(Operation::PlaySe, name, volume, seconds, loop ? 1.0f : 0.0f, kind * 1000 + group);
    return 0;
}

int FSoundBase::playSeAndWait(const char* name, bool loop, std::int32_t kind, float volume, std::int32_t,
                              std::int32_t, std::int32_t, float, std::int32_t, const void*, std::int32_t group, bool,
                              float seconds) {
    if (!m_running) {
        return 9;
    }
    add(Operation::PlaySeAndWait, name, volume, seconds, loop ? 1.0f : 0.0f, kind * 1000 + group);
    return 0;
}

void FSoundBase::preloadSound(const char* name) { add(Operation::PreloadSound, name); }

void FSoundBase::setBgmVolume(float volume, float seconds, std::int32_t stream) {
    // A stream fading out to stop keeps its fade.
    if (validStream(stream) && m_bgmStopping[stream]) {
        return;
    }
    add(Operation::SetBgmVolume, nullptr, volume, seconds, 0.0f, stream);
}

void FSoundBase::setPlaybackRate(float rate) {
    if (std::fabs(rate - m_playbackRate) < 1.19e-7f) {
        return;
    }
    m_playbackRate = rate;
    add(Operation::SetPlaybackRate, nullptr, rate);
}

void FSoundBase::setReverb(const void*, float a, float b, float c) { add(Operation::SetReverb, nullptr, a, b, c); }

void FSoundBase::setSePitch(const char* name, float semitones, float seconds, std::uint8_t curve) {
    const float up = semitones / 12.0f;
    const float down = -semitones / 24.0f;
    const float ratio = semitones >= 0.0f ? 1.0f + (up < 1.0f ? up : 1.0f) : 1.0f - (down < 0.5f ? down : 0.5f);
    add(Operation::SetSePitch, name, ratio, seconds, curve);
}

void FSoundBase::setSeVolume(const char* name, float volume, float seconds) {
    add(Operation::SetSeVolume, name, volume, seconds);
}

void FSoundBase::stopBgm(float fadeSeconds, std::int32_t stream) {
    if (validStream(stream)) {
        if (fadeSeconds > 0.0f) {
            m_bgmStopping[stream] = true;
        } else {
            m_bgm[stream][0] = '\0';
            m_bgmStopping[stream] = false;
        }
    }
    add(Operation::StopBgm, nullptr, fadeSeconds, 0.0f, 0.0f, stream);
}

void FSoundBase::stopSe(const char* name, float fadeSeconds, std::uint16_t instanceFilter) {
    add(Operation::StopSe, name, fadeSeconds, instanceFilter);
}

void FSoundBase::fadeMixLevel(std::int32_t level, float target, float seconds) {
    add(Operation::FadeMixLevel, nullptr, target, seconds, 0.0f, level);
}

void FSoundBase::setCategoryVolume(std::int32_t category, float volume) {
    if (category >= 0 && category < 3) {
        m_categoryVolumes[category] = volume;
    }
    add(Operation::SetCategoryVolume, nullptr, volume, 0.0f, 0.0f, category);
}

float FSoundBase::categoryVolume(std::int32_t category) const {
    return category >= 0 && category < 3 ? m_categoryVolumes[category] : 0.0f;
}

void FSoundBase::pauseAll() { add(Operation::PauseAll, nullptr); }
void FSoundBase::resumeAll() { add(Operation::ResumeAll, nullptr); }
float FSoundBase::getSoundLength(const char*) const { return 0.0f; }

int FSoundBase::requestUnload(const char* name, std::uint32_t instance) {
    add(Operation::UnloadRequest, name, static_cast<float>(instance));
    return 0;
}
