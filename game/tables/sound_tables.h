// Music, sound effects and voices by id, reverb presets, voice mouth timing,
// flag-gated voice substitutions and the music of each map.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

struct SoundTableData {
    SoundTableData() { fileName.assign(""); }
    SoundTableData(const SoundTableData&) = default;
    SoundTableData& operator=(const SoundTableData&) = default;
    virtual ~SoundTableData() = default;

    std::int16_t id = 0;
    TableString fileName;
    bool used = false;
};

struct BgmTableData : SoundTableData {
    // "data/bgm/opus/<name>.opus", or the ".wav" when that is not on the disk
    // (packages are not looked into). One buffer, overwritten by every call.
    const char* getPath() const;

    std::int16_t unread = 0;
    float volumeScale = 0.0f;
};

struct SeTableData : SoundTableData {
    SeTableData() {
        label.assign("");
        extraText.assign("");
    }
    // The voice or SE folder by the voice marker; its own shared buffer.
    const char* getPath() const;

    TableString label;
    std::int16_t flags = 0;
    float volumeScale = 0.0f;
    float defaultValue = 0.0f;
    std::int16_t value = 0;
    std::uint16_t timeValue = 0;
    float distance = 0.0f;
    std::int16_t voiceMarker = 0;
    TableString extraText;
};

struct ReverbPresetTableData : SoundTableData {
    std::uint32_t params[13] = {};
};

// Records by row (empty records for rows of other kinds), found by id.
template <class T>
class SoundTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    const T* find(std::int32_t id) const {
        const auto key = static_cast<std::int16_t>(id);
        for (const T& r : m_records) {
            if (r.used && r.id == key) {
                return &r;
            }
        }
        return nullptr;
    }

    Zizuz::PArray<T> m_records;
};

class BgmTable : public SoundTable<BgmTableData> {
public:
    BgmTable();
};

class SeTable : public SoundTable<SeTableData> {
public:
    // 0: sound effects ("t_se"), 1: voices ("t_voice").
    explicit SeTable(std::int32_t voices);
    // 0xFFFF when no label matches; with report set that is logged.
    std::uint16_t findIdByLabel(const char* label, bool report) const;
};

class ReverbPresetTable : public SoundTable<ReverbPresetTableData> {
public:
    ReverbPresetTable();
};

class VoiceTimingTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        Record() = default;
        Record(const Record& other) { *this = other; }
        Record& operator=(const Record& other);
        ~Record() { Zizuz::PMemoryBase::operator delete(bits); }

        std::uint8_t* bits = nullptr;
        std::int16_t voiceId = 0;
        std::uint8_t byteCount = 10;
        std::uint8_t zero = 0;
        bool used = false;
    };

    VoiceTimingTable();
    const Record* find(std::int32_t voiceId) const;
    // Whether the voice's mouth is open seconds after its start.
    bool isSpeaking(const Record& record, float seconds) const;

    Zizuz::PArray<Record> m_records;
    TableIdIndex m_index;
    std::int32_t m_interval = 200;
};

class ReplaceVoiceTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int16_t first = 0;
        std::int16_t voiceA = 0;
        std::int16_t voiceB = 0;
        std::int16_t flagA = 0;
        std::int16_t flagB = 0;
        bool used = false;
    };

    ReplaceVoiceTable();
    std::int32_t replace(std::int32_t voiceId) const;

    Zizuz::PArray<Record> m_records;
};

class MapBgmTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int32_t mapNumber = 0;
        std::uint16_t bgmId = 0;
        std::int16_t requiredFlag = 0;
        std::int16_t excludingFlag = 0;
        bool used = false;
    };

    MapBgmTable();
    // 0 when no row of the map is allowed by its flags.
    std::uint16_t getBgm(std::int32_t mapNumber) const;

    Zizuz::PArray<Record> m_records;
};
