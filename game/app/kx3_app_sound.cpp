// Music, sound effects and voices by table id: the rows of the sound tables
// turned into the sound layer's requests, the current piece of each BGM
// stream with the resume after a battle, and the voice channels that tie a
// voice to its speaker and its lip timing.
#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_base.h"
#include "framework/sound/sound_source.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"

namespace {

// Turns table ids into requests to the sound manager. Effects and voices meet in playSoundEntry,
// which merges the caller's values with the table row; playVoice adds the replacement of ids, the
// lip timing and a channel that names the owner. advanceVoiceTimes has to run every frame for the
// lip timing to move, and getCharacterVoiceState frees a channel when it finds its voice ended.
// Music remembers one id for each of two streams in m_currentBgmIds, which decides whether a piece
// is started again. Without a sound manager, requests give up with 9, 0 or false.
constexpr std::uint32_t kSilentFlag = 0x4000;
// While this state flag is set, a row's flag 2 no longer turns mode 0 into mode 1 in
// playSoundEntry.
constexpr std::uint32_t kDefaultPlacementFlag = 0x200;

// Guards m_currentBgmIds, which has the stream as its index. playBgm and stopBgm still pass other
// stream numbers on to the sound layer, but keep no id for them.
bool isStream(std::int32_t stream) { return stream == 0 || stream == 1; }

}  // namespace

const SeTableData* KX3App::findSeRow(std::int32_t id) const {
    const SeTableData* row = m_tables.se != nullptr ? m_tables.se->find(id) : nullptr;
    // A row with an empty file name counts as missing. Nothing is logged, unlike in findVoiceRow.
    return row != nullptr && row->fileName.text()[0] != '\0' ? row : nullptr;
}

const SeTableData* KX3App::findVoiceRow(std::int32_t id) const {
    const SeTableData* row = m_tables.voice != nullptr ? m_tables.voice->find(id) : nullptr;
    if (row == nullptr || row->fileName.text()[0] == '\0') {
        frameworkLog(1, "未定義のボイスを参照しました: %d\n", id);
        return nullptr;
    }
    return row;
}

int KX3App::playBgm(std::int32_t id, float volumeScale, float fadeIn, std::int32_t start, std::int32_t stream,
                    bool force, float fadeOut) {
    if (id == 0) {
        return 0;
    }
    const BgmTableData* row = m_tables.bgm != nullptr ? m_tables.bgm->find(id) : nullptr;
    if (row == nullptr) {
        frameworkLog(1, "未定義のBGMを参照しました: %d\n", id);
        return 0;
    }
    FSoundBase* sound = getSoundManager();
    const char* path = row->getPath();
    // A state other than 0 means that the stream already holds this file, so only the id is noted
    // and the piece runs on. The force argument skips this test but not the next one.
    if (sound != nullptr && sound->getBgmState(static_cast<std::uint32_t>(stream), path) != 0 && !force) {
        if (isStream(stream)) {
            m_currentBgmIds[stream] = id;
        }
        return 0;
    }
    // The remembered id blocks a restart, so the same piece starts again only after stopBgm has
    // reset the id to -1.
    if (isStream(stream) && m_currentBgmIds[stream] == id) {
        return 0;
    }
    // The resume point serves once: it replaces the caller's start and fade-in and is then
    // cleared. Standing after the early returns, it survives a call that starts nothing. The id
    // cannot be 0 here, so a stored 0 means no resume.
    if (id == m_bgmResumeId) {
        start = m_bgmResumePosition;
        fadeIn = 1.0f;
        m_bgmResumeId = 0;
        m_bgmResumePosition = 0;
    }
    if (isStream(stream)) {
        m_currentBgmIds[stream] = id;
    }
    frameworkLog(2, " -- playBgm id[%d] stream[%d] offset[%d][%d] fadein[%f] fadeout[%f]\n", id, stream, start,
                 m_bgmResumePosition, static_cast<double>(fadeIn), static_cast<double>(fadeOut));
    if (sound == nullptr) {
        return 9;
    }
    // A negative start plays from the beginning. The volume is the product of both scales: 0.5
    // from the caller and 0.8 from the row give 0.4.
    return sound->playBgm(path, static_cast<std::uint32_t>(start < 0 ? 0 : start), 0, volumeScale * row->volumeScale,
                          fadeIn, fadeOut, static_cast<std::uint32_t>(stream));
}

int KX3App::stopBgm(float fade, std::int32_t stream, std::uint8_t stopByte) {
    if (isStream(stream)) {
        // Marks the stream as holding nothing, which lets playBgm start the same id again.
        m_currentBgmIds[stream] = -1;
    }
    m_bgmStopping = stopByte;
    FSoundBase* sound = getSoundManager();
    return sound != nullptr ? sound->stopBgm(fade, static_cast<std::uint32_t>(stream)) : 9;
}

int KX3App::fadeBgmVolume(float volume, float time, std::int32_t stream) {
    // Covers both the -1 left by stopBgm and an id of 0.
    if (!isStream(stream) || m_currentBgmIds[stream] <= 0) {
        return 0;
    }
    const BgmTableData* row = m_tables.bgm != nullptr ? m_tables.bgm->find(m_currentBgmIds[stream]) : nullptr;
    if (row == nullptr) {
        frameworkLog(1, "未定義のBGMを参照しました: %d\n", m_currentBgmIds[stream]);
        return 0;
    }
    FSoundBase* sound = getSoundManager();
    const char* path = row->getPath();
    // The remembered id alone is not enough; the stream must really hold that file before its
    // volume is changed.
    if (sound == nullptr || sound->getBgmState(static_cast<std::uint32_t>(stream), path) == 0) {
        return 0;
    }
    // The row's scale is applied as in playBgm, so a volume of 1 returns to the table's level.
    return sound->setBgmVolume(volume * row->volumeScale, time, static_cast<std::uint32_t>(stream));
}

bool KX3App::isBgmPlaying(std::int32_t stream) const {
    FSoundBase* sound = getSoundManager();
    // A null path asks about the stream itself, not about one piece. A piece that is fading out,
    // state 2, still counts as playing.
    return sound != nullptr && sound->getBgmState(static_cast<std::uint32_t>(stream), nullptr) != 0;
}

bool KX3App::isBgmFadingOut(std::int32_t stream) const {
    FSoundBase* sound = getSoundManager();
    return sound != nullptr && sound->getBgmState(static_cast<std::uint32_t>(stream), nullptr) == 2;
}

int KX3App::playSe(std::int32_t id, float volumeScale, float p1, float p3, float p4, std::uint8_t mode,
                   const float* position, float radius, const char* objectName, std::int32_t character, bool wait) {
    // Both 0 and 0xFFFF stand for no sound and return 9, without a search of the table.
    if (id == 0 || id == 0xFFFF) {
        return 9;
    }
    const SeTableData* row = findSeRow(id);
    if (row == nullptr) {
        return 9;
    }
    return playSoundEntry(*row, volumeScale, p1, 0.0f, p3, p4, mode, position, radius, objectName, character, wait);
}

int KX3App::playSoundEntry(const SeTableData& row, float volumeScale, float p1, float p2, float p3, float p4,
                           std::uint8_t mode, const float* position, float radius, const char* objectName,
                           std::int32_t character, bool wait) {
    FieldScene* field = getFieldMap();
    // While event control is busy, neither effects nor voices start. The refusal is 9, which
    // playVoice takes as a sign not to claim a channel.
    if (field != nullptr && field->isEventControlBusy()) {
        return 9;
    }
    if ((m_stateFlags & kSilentFlag) != 0) {
        return 9;
    }
    // Bit 1 makes the sound loop, bit 2 turns mode 0 into mode 1, and bit 4 is passed on as the
    // steal argument.
    const std::uint32_t flags = static_cast<std::uint16_t>(row.flags);
    const bool loop = (flags & 1u) != 0;
    // The row decides only when the caller left the mode at 0. The mode later goes out reduced by
    // one, so 0 becomes -1 and 1 becomes 0.
    if (mode == 0 && (flags & 2u) != 0 && (m_stateFlags & kDefaultPlacementFlag) == 0) {
        mode = 1;
    }
    SoundSource placement;
    bool placed = false;
    // A named object wins over a position. Without a field the name cannot be resolved, and the
    // position is used if there is one.
    if (objectName != nullptr && field != nullptr) {
        placed = field->fillSoundPlacement(objectName, placement);
    } else if (position != nullptr && placement.allocatePoints(1)) {
        placement.kind = SoundSource::kPoint;
        // Reads four floats, so the caller's array must hold at least four.
        placement.points[0] = {position[0], position[1], position[2], position[3]};
        // A radius of 0 or less takes the distance from the table row.
        placement.radius = radius > 0.0f ? radius : row.distance;
        placed = true;
        if (loop && character >= 0) {
            // The character's own emitter: moved with it by its key, removed
            // by its id.
            placement.ownerKey = static_cast<std::uint64_t>(character);
            // One more than the character, so that character 0 does not end up with id 0.
            placement.id = static_cast<std::uint32_t>(character) + 1;
            if (field != nullptr) {
                field->addCharacterLoopSound(character, static_cast<std::uint16_t>(row.id));
            }
        }
    }
    // Zero means not given, so a caller cannot ask for 0 when the row's default is something else.
    if (p4 == 0.0f) {
        p4 = row.defaultValue;
    }
    FSoundBase* sound = getSoundManager();
    if (sound == nullptr) {
        return 9;
    }
    const std::int32_t category = row.voiceMarker != 0 ? 2 : 1;
    // A row value of 0 becomes all ones. The others are cut to 16 bits, so none of them can
    // collide with it.
    const std::uint32_t group = row.value != 0 ? static_cast<std::uint16_t>(row.value) : 0xFFFFFFFFu;
    // The row counts in sixtieths of a second, less a tenth of one: 6 gives 5.9 / 60, about 0.098
    // seconds, just short of six frames. A value of 0 would give -0.1 and is raised to 0.
    const float frames = static_cast<float>(row.timeValue) - 0.1f;
    const float interval = (frames > 0.0f ? frames : 0.0f) / 60.0f;
    const bool steal = (flags & 4u) != 0;
    const char* path = row.getPath();
    // Points to a local object, so it is good only until this function returns; null means a sound
    // without a place.
    const SoundSource* source = placed ? &placement : nullptr;
    const float volume = volumeScale * row.volumeScale;
    const std::int32_t reverb = static_cast<std::int32_t>(mode) - 1;
    return wait ? sound->playSeAndWait(path, loop, category, volume, p1, p2, p3, p4, reverb, source, group, steal,
                                       interval)
                : sound->playSe(path, loop, category, volume, p1, p2, p3, p4, reverb, source, group, steal,
                                interval);
}

int KX3App::stopSe(std::int32_t id, float fade, std::uint16_t filter) {
    if (id == 0 || id == 0xFFFF) {
        return 9;
    }
    const SeTableData* row = findSeRow(id);
    FSoundBase* sound = getSoundManager();
    if (row == nullptr || sound == nullptr) {
        return 0;
    }
    // The sound layer is told the path, not the id, so two ids that share a file cannot be told
    // apart here.
    return sound->stopSe(row->getPath(), fade, filter);
}

bool KX3App::isSePlaying(std::int32_t id) const {
    const SeTableData* row = findSeRow(id);
    FSoundBase* sound = getSoundManager();
    return row != nullptr && sound != nullptr && sound->isSePlaying(row->getPath());
}

int KX3App::preloadSe(std::int32_t id) {
    const SeTableData* row = findSeRow(id);
    FSoundBase* sound = getSoundManager();
    // A missing row gives 0 here, while playSe answers it with 9.
    return row != nullptr && sound != nullptr ? sound->preloadSound(row->getPath()) : 0;
}

int KX3App::setSeVolume(std::int32_t id, float volume, float time) {
    const SeTableData* row = findSeRow(id);
    FSoundBase* sound = getSoundManager();
    // The volume goes out as given; the row's volumeScale, which playSoundEntry multiplies in, is
    // not applied.
    return row != nullptr && sound != nullptr ? sound->setSeVolume(row->getPath(), volume, time) : 0;
}

int KX3App::setSePitch(std::int32_t id, float semitones, float time, std::uint8_t curve) {
    const SeTableData* row = findSeRow(id);
    FSoundBase* sound = getSoundManager();
    return row != nullptr && sound != nullptr ? sound->setSePitch(row->getPath(), semitones, time, curve) : 0;
}

int KX3App::playVoice(std::int32_t id, std::int32_t owner, float volumeScale, float p1, float p3, float p4,
                      std::uint8_t mode, const float* position, float radius, const char* objectName,
                      std::int32_t character, bool wait) {
    // Comes before the test of the id, so an id of 0 serves to silence the owner.
    stopCharacterVoice(owner, 0.0f);
    FieldScene* field = getFieldMap();
    if (id == 0 || (field != nullptr && field->isEventControlBusy())) {
        return 0;
    }
    if (m_tables.replaceVoice != nullptr) {
        // Replaced before both lookups, so the timing, the row and the id kept in the channel all
        // belong to the voice that is really played.
        id = m_tables.replaceVoice->replace(id);
    }
    const VoiceTimingTable::Record* timing =
        m_tables.voiceTiming != nullptr ? m_tables.voiceTiming->find(id) : nullptr;
    const SeTableData* row = findVoiceRow(id);
    if (row == nullptr) {
        return 9;
    }
    const int result =
        playSoundEntry(*row, volumeScale, p1, 0.0f, p3, p4, mode, position, radius, objectName, character, wait);
    // A voice that did not start takes no channel, and neither does one with owner -1, which plays
    // without being tied to anyone.
    if (result != 0 || owner == -1) {
        return result;
    }
    stopCharacterVoice(owner, 0.0f);
    for (VoiceChannel& channel : m_voiceChannels) {
        // A voiceId of 0 marks a free channel. The first free one is taken; without a timing
        // record, its timing fields stay as they were.
        if (channel.voiceId == 0) {
            channel.voiceId = static_cast<std::uint16_t>(id);
            channel.owner = owner;
            if (timing != nullptr) {
                channel.timing = timing;
                channel.time = 0.0f;
            }
            return result;
        }
    }
    // Reached when every channel is in use. The voice still plays, but getCharacterVoiceState
    // cannot find it by its owner.
    frameworkLog(1, "setVoiceChannel is not enoght.\n");
    return result;
}

void KX3App::playRandomVoice(std::int32_t owner, std::int32_t first, std::int32_t second, std::int32_t third,
                             std::int32_t fourth) {
    const std::int32_t places[4] = {first, second, third, fourth};
    std::uint32_t count = 0;
    for (std::int32_t id : places) {
        count += id != 0 ? 1 : 0;
    }
    if (count == 0) {
        return;
    }
    // The range comes from the number of ids that are not 0, so they have to fill the places from
    // the front: 10, 20, 0, 0 gives a count of 2 and picks place 0 or 1.
    const std::int32_t chosen = places[randomUint() % count];
    m_lastRandomVoiceId = chosen;
    playVoice(chosen, owner, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1, false);
}

int KX3App::stopVoice(std::int32_t id, float fade) {
    const SeTableData* row = findVoiceRow(id);
    FSoundBase* sound = getSoundManager();
    return row != nullptr && sound != nullptr ? sound->stopSe(row->getPath(), fade, 0) : 0;
}

void KX3App::stopCharacterVoice(std::int32_t owner, float fade) {
    if (owner == -1) {
        return;
    }
    if (FieldScene* field = getFieldMap(); field != nullptr && owner >= 0) {
        field->resetCharacterMouth(owner);
    }
    for (VoiceChannel& channel : m_voiceChannels) {
        // An owner of 0 or more matches its own channels only. A negative owner other than -1,
        // which returned above, matches every channel, so -2 stops all tied voices.
        if (channel.owner != owner && owner >= 0) {
            continue;
        }
        if (channel.voiceId != 0) {
            stopVoice(channel.voiceId, fade);
        }
        channel = VoiceChannel{};
    }
}

bool KX3App::isVoicePlaying(std::int32_t id) {
    const SeTableData* row = findVoiceRow(id);
    FSoundBase* sound = getSoundManager();
    return row != nullptr && sound != nullptr && sound->isSePlaying(row->getPath());
}

// Returns 0 when the owner has no voice playing, 1 while it sounds and 2 when the voice plays but
// the lip timing has a pause. Without timing data, a playing voice is always 1.
std::int32_t KX3App::getCharacterVoiceState(std::int32_t owner, bool useLipTiming) {
    if (owner < 0) {
        return 0;
    }
    for (VoiceChannel& channel : m_voiceChannels) {
        if (channel.owner != owner || channel.voiceId == 0) {
            continue;
        }
        const SeTableData* row = findVoiceRow(channel.voiceId);
        FSoundBase* sound = getSoundManager();
        if (row == nullptr || sound == nullptr || !sound->isSePlaying(row->getPath())) {
            // The voice has ended, or can no longer be checked, so the channel is freed here for
            // the next playVoice.
            channel = VoiceChannel{};
            return 0;
        }
        if (!useLipTiming || m_tables.voiceTiming == nullptr || channel.timing == nullptr ||
            channel.timing->bits == nullptr) {
            return 1;
        }
        const std::int32_t length = m_tables.voiceTiming->m_interval;
        const auto milliseconds = static_cast<std::uint32_t>(std::floor(channel.time * 1000.0f));
        const std::uint32_t step = length > 0 ? milliseconds / static_cast<std::uint32_t>(length) : 0;
        // One bit for each interval, lowest bit first. At 0.5 seconds with an interval of 20 the
        // step is 500 / 20 = 25, which is bit 1 of byte 3. A step past the last byte counts as a
        // pause, and that test must come first to keep the read within the data.
        if (step / 8 >= channel.timing->byteCount || ((channel.timing->bits[step / 8] >> (step % 8)) & 1u) == 0) {
            return 2;
        }
        return 1;
    }
    return 0;
}

int KX3App::preloadVoice(std::int32_t id) {
    const SeTableData* row = findVoiceRow(id);
    FSoundBase* sound = getSoundManager();
    // The id is looked up as given, without the replacement that playVoice makes first.
    return row != nullptr && sound != nullptr ? sound->preloadSound(row->getPath()) : 0;
}

int KX3App::setVoiceVolume(std::int32_t id, float volume, float time) {
    const SeTableData* row = findVoiceRow(id);
    FSoundBase* sound = getSoundManager();
    return row != nullptr && sound != nullptr ? sound->setSeVolume(row->getPath(), volume, time) : 0;
}

int KX3App::setVoicePitch(std::int32_t id, float semitones, float time, std::uint8_t curve) {
    const SeTableData* row = findVoiceRow(id);
    FSoundBase* sound = getSoundManager();
    return row != nullptr && sound != nullptr ? sound->setSePitch(row->getPath(), semitones, time, curve) : 0;
}

// Adds the whole frame's time on each call, so it must run once a frame; a second call would push
// the lip timing ahead of the sound.
void KX3App::advanceVoiceTimes() {
    const auto step = static_cast<float>(elapsedTime);
    for (VoiceChannel& channel : m_voiceChannels) {
        if (channel.voiceId != 0) {
            channel.time += step;
        }
    }
}

void KX3App::setReverbPreset(std::int32_t id, float a, float b) {
    const ReverbPresetTableData* row = m_tables.reverbPreset != nullptr ? m_tables.reverbPreset->find(id) : nullptr;
    // An unknown preset leaves the current reverb as it is.
    if (row != nullptr && getSoundManager() != nullptr) {
        getSoundManager()->setReverb(row->params, a, 1.0f, b);
    }
}

// Only forgets the ties: unlike stopCharacterVoice, it neither stops the sounds nor resets a
// character's mouth.
void KX3App::clearVoiceChannels() {
    for (VoiceChannel& channel : m_voiceChannels) {
        channel = VoiceChannel{};
    }
}
