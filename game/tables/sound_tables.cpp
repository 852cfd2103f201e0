/*
 * Loads the sound tables (music, effects, voices, reverb presets, voice timing, voice replacement
 * and music per map) and answers questions on them. Each constructor reads its table into records
 * and then releases the raw buffer. Voice timing also builds an index, while the other lookups
 * scan in row order, so the order of rows decides between duplicates. Voice replacement and map
 * music test game flags at the time of the call, so their answers can change during play without a
 * reload.
 */
#include "game/tables/sound_tables.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/tables/character_tables.h"
#include "platform/os/file_system.h"

namespace {

// Builds the path in two steps: folder "bgm" first gives the format "%s/bgm/opus/%s.opus", since
// each doubled percent sign becomes a single one, and the second step fills in "data" and the
// name. The folder becomes part of a format, so it must not contain a percent sign. Only the opus
// file is checked for; the wav path is returned even if no such file exists.
const char* soundPath(char* buffer, std::uint32_t capacity, const char* folder, const char* name) {
    char opus[64];
    snprintf_s(opus, sizeof opus, "%%s/%s/opus/%%s.opus", folder);
    snprintf_s(buffer, capacity, opus, "data", name);
    if (!Platform::fileExists(buffer)) {
        char wav[64];
        snprintf_s(wav, sizeof wav, "%%s/%s/wav/%%s.wav", folder);
        snprintf_s(buffer, capacity, wav, "data", name);
    }
    return buffer;
}

}  // namespace

const char* BgmTableData::getPath() const {
    // One buffer serves all records, so the next call overwrites the text. Copy the path if it
    // must outlast that call.
    static char s_path[256];
    return soundPath(s_path, sizeof s_path, "bgm", fileName.text());
}

const char* SeTableData::getPath() const {
    static char s_path[256];
    // voiceMarker is set only while the voice table is loaded, so the record itself knows its
    // folder. Voices and effects share this buffer.
    return soundPath(s_path, sizeof s_path, voiceMarker != 0 ? "voice" : "se", fileName.text());
}

BgmTable::BgmTable() {
    LoadTableData("t_bgm");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "BgmTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "bgm")) {
            continue;
        }
        BgmTableData& r = m_records[rows.rowIndex()];
        r.used = true;
        r.id = rows.i16();
        rows.str(r.fileName);
        r.unread = rows.i16();
        r.volumeScale = rows.f32();
    }
    releaseBuffer();
}

// One reader serves both tables, as their columns agree up to distance. Voice rows carry one more
// text at the end, which is read only in voice mode.
SeTable::SeTable(std::int32_t voices) {
    LoadTableData(voices != 0 ? "t_voice" : "t_se");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, voices != 0 ? "SeTable(voice)" : "SeTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), voices != 0 ? "voice" : "se")) {
            continue;
        }
        SeTableData& r = m_records[rows.rowIndex()];
        r.used = true;
        r.id = rows.i16();
        rows.str(r.label);
        rows.str(r.fileName);
        r.flags = rows.i16();
        r.volumeScale = rows.f32();
        r.defaultValue = rows.f32();
        r.value = rows.i16();
        r.timeValue = rows.u16();
        r.distance = rows.f32();
        if (voices != 0) {
            rows.str(r.extraText);
            r.voiceMarker = 1;
        }
    }
    releaseBuffer();
}

std::uint16_t SeTable::findIdByLabel(const char* label, bool report) const {
    if (label != nullptr) {
        for (const SeTableData& r : m_records) {
            // Comparing the pointers first saves the text compare when the caller passes the
            // record's own label.
            if (r.used && (r.label.c_str() == label || std::strcmp(r.label.text(), label) == 0)) {
                return static_cast<std::uint16_t>(r.id);
            }
        }
    }
    if (report) {
        frameworkLog(1, "SEラベル \"%s\" は t_se.csv に見つかりません。\n", label != nullptr ? label : "");
    }
    // Ids go out as unsigned 16-bit values, and 0xFFFF means not found. A null label also ends
    // here, and is logged if report is set.
    return 0xFFFF;
}

ReverbPresetTable::ReverbPresetTable() {
    LoadTableData("t_reverb");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "ReverbPresetTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "preset")) {
            continue;
        }
        ReverbPresetTableData& r = m_records[rows.rowIndex()];
        r.used = true;
        r.id = rows.i16();
        for (std::uint32_t& v : r.params) {
            v = rows.u32();
        }
    }
    releaseBuffer();
}

// Each record owns its bits block, so assignment makes a copy; sharing the pointer would leave two
// records owning one block. The new block is filled before the old one is released. If the
// allocation fails, bits is null while byteCount keeps its value, so readers must test bits.
VoiceTimingTable::Record& VoiceTimingTable::Record::operator=(const Record& other) {
    if (this == &other) {
        return *this;
    }
    std::uint8_t* copy = nullptr;
    if (other.bits != nullptr && other.byteCount > 0) {
        copy = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(other.byteCount, 1));
        if (copy != nullptr) {
            std::memcpy(copy, other.bits, other.byteCount);
        }
    }
    Zizuz::PMemoryBase::operator delete(bits);
    bits = copy;
    voiceId = other.voiceId;
    byteCount = other.byteCount;
    zero = other.zero;
    used = other.used;
    return *this;
}

VoiceTimingTable::VoiceTimingTable() {
    LoadTableData("t_vctiming");
    resizeRecords(m_records, kindRows(*this, "VoiceTiming"));
    std::uint32_t next = 0;
    std::int32_t stride = 0;
    TableRowReader rows(*this, "VoiceTimingTable");
    while (rows.next()) {
        // The info row sets the stride for the timing rows after it, so it must come first. With
        // the stride still 0, no bytes are copied and the bits stay all zero.
        if (tableKindMatches(rows.kind(), "VoiceTimingInfo")) {
            m_interval = rows.i32(m_interval);
            stride = rows.i32();
            // A negative stride would become a huge number in the unsigned cast below, and the
            // limit on the copy would then be lost.
            if (stride < 0) {
                stride = 0;
            }
        } else if (tableKindMatches(rows.kind(), "VoiceTiming")) {
            Record* r = takeRecord(m_records, next);
            if (r == nullptr) {
                frameworkLog(1, "VoiceTimingTable():構造体件数をオーバーした。\n");
                continue;
            }
            r->used = true;
            r->voiceId = rows.i16();
            r->byteCount = rows.u8();
            if (r->byteCount > 0) {
                r->bits = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(r->byteCount, 1));
            }
            const std::uint32_t s = static_cast<std::uint32_t>(stride);
            // Copies no more than the record holds or the row supplies. With byteCount 8 and
            // stride 5, five bytes are copied and the last three stay 0; with byteCount 4, four
            // are copied.
            const std::uint32_t copied = r->byteCount < s ? r->byteCount : s;
            if (r->bits != nullptr) {
                std::memset(r->bits, 0, r->byteCount);
                rows.bytes(r->bits, copied);
            }
        }
    }
    releaseBuffer();
    // Ids are indexed as unsigned 16-bit values, which leaves -1 free for unused records: id -2 is
    // stored as 65534. find must convert its key in the same way.
    indexRecords(m_records, m_index, [](const Record& r) { return r.used ? static_cast<std::uint16_t>(r.voiceId) : -1; });
}

const VoiceTimingTable::Record* VoiceTimingTable::find(std::int32_t voiceId) const {
    const auto key = static_cast<std::int16_t>(voiceId);
    return findIndexedRecord(m_records, m_index, static_cast<std::uint16_t>(key),
                             [key](const Record& r) { return r.used && r.voiceId == key; });
}

bool VoiceTimingTable::isSpeaking(const Record& record, float seconds) const {
    if (record.bits == nullptr || seconds < 0.0f) {
        return false;
    }
    const std::uint32_t index =
        m_interval > 0 ? static_cast<std::uint32_t>(seconds * 1000.0f / static_cast<float>(m_interval)) : 0u;
    return index / 8 < record.byteCount && ((record.bits[index / 8] >> (index % 8)) & 1u) != 0;
}

ReplaceVoiceTable::ReplaceVoiceTable() {
    LoadTableData("t_voicereplace");
    resizeRecords(m_records, kindRows(*this, "ReplaceVoiceData"));
    std::uint32_t next = 0;
    TableRowReader rows(*this, "ReplaceVoiceTable");
    while (rows.next()) {
        if (!tableKindMatches(rows.kind(), "ReplaceVoiceData", true)) {
            continue;
        }
        Record* r = takeRecord(m_records, next);
        if (r == nullptr) {
            continue;
        }
        r->used = true;
        r->first = rows.i16();
        r->voiceA = rows.i16();
        r->voiceB = rows.i16();
        r->flagA = rows.i16();
        r->flagB = rows.i16();
    }
    releaseBuffer();
}

// Works in both directions, each with its own flag. With voiceA 10, voiceB 20, flagA set in the
// game and flagB 0, voice 10 becomes 20 and voice 20 stays. The first record naming the voice
// decides, even when its flag is off, and the result is not looked up again.
std::int32_t ReplaceVoiceTable::replace(std::int32_t voiceId) const {
    const auto key = static_cast<std::int16_t>(voiceId);
    for (const Record& r : m_records) {
        if (!r.used) {
            continue;
        }
        if (r.voiceA == key) {
            return r.flagA != 0 && tableFlagIsSet(r.flagA) ? r.voiceB : voiceId;
        }
        if (r.voiceB == key) {
            return r.flagB != 0 && tableFlagIsSet(r.flagB) ? r.voiceA : voiceId;
        }
    }
    return voiceId;
}

MapBgmTable::MapBgmTable() {
    LoadTableData("t_mapbgm");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "MapBgmTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "MapBgmTableData")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.used = true;
        r.mapNumber = rows.i32();
        r.bgmId = rows.u16();
        r.requiredFlag = rows.i16();
        r.excludingFlag = rows.i16();
    }
    releaseBuffer();
}

// The first row that fits the map and passes both flag tests wins, so a row for a special state
// must stand before the map's general row. 0 means no row applied.
std::uint16_t MapBgmTable::getBgm(std::int32_t mapNumber) const {
    for (const Record& r : m_records) {
        if (r.used && r.mapNumber == mapNumber && requiredFlagPasses(r.requiredFlag) &&
            excludingFlagPasses(r.excludingFlag)) {
            return r.bgmId;
        }
    }
    return 0;
}
