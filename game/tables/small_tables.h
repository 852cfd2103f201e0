// Places, title pictures, alternate-layout pictures, button-icon groups, the
// asset cache list, DLCs, mounts, carry-over entries and footstep frames.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class PlaceTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int32_t placeId = 0;
        TableString mapName;
        std::int32_t bannerNumber = 0;
        TableString subCaption;
        TableString name;
        TableString secondSubCaption;
        TableString nameVisualKey;
        TableString alternateName;
        std::uint8_t frameFlag = 0;
        bool used = false;
    };

    PlaceTable();
    const Record* find(std::int32_t placeId) const;
    const Record* findByMap(const char* mapName) const;
    std::int32_t getBannerNumber(std::int32_t placeId) const;
    std::int32_t getBannerNumberByMap(const char* mapName) const;
    const char* getName(std::int32_t placeId) const;
    const char* getNameByMap(const char* mapName) const;
    // Texts of one character or none count as absent.
    const char* getSubCaption(std::int32_t placeId) const;
    const char* getSubCaptionByMap(const char* mapName) const;
    const char* getSecondSubCaption(std::int32_t placeId) const;
    const char* getSecondSubCaptionByMap(const char* mapName) const;
    const char* getAlternateName(std::int32_t placeId) const;
    const char* getAlternateNameByMap(const char* mapName) const;
    bool hasAlternateFrame(std::int32_t placeId) const;
    bool hasAlternateFrameByMap(const char* mapName) const;

    Zizuz::PArray<Record> m_records;
    TableIdIndex m_index;
};

class TitleTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::uint8_t key = 0;
        std::uint8_t pictures[4] = {};
        std::uint8_t weights[4] = {};
        bool used = false;
    };

    TitleTable();
    // "I_TITLEIMG%02d" of a weighted pick; a weight-0 picture is never picked.
    bool getTitleName(std::int32_t key, char*& output) const;
    static bool getTitleMapName(char*& output);
    // The picture number a draw r in [0, total) picks.
    static std::uint8_t pickPicture(const Record& record, std::uint32_t r);

    Zizuz::PArray<Record> m_records;
};

class VisualImageTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    VisualImageTable();
    // On a match writes "<name>_X" into buffer (when given).
    const char* findImage(const char* name, char* buffer, std::uint32_t length) const;
    // The same lookup with the buffer first: null for a null or unlisted name.
    const char* findAlternateImageName(char* buffer, std::uint32_t size, const char* name) const {
        return findImage(name, buffer, size);
    }

    Zizuz::PArray<TableKindEntry> m_records;
    std::uint32_t m_filled = 0;
};

class ButtonIconPosition : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Entry {
        std::int16_t action = 0;
        std::int16_t x = 0;
        std::int16_t y = 0;
        std::int16_t condition = 0;
    };
    struct Group {
        TableString name;
        std::int16_t count = 0;
        std::uint32_t first = 0;
    };

    ButtonIconPosition();
    const Group* findGroup(const char* name) const;
    static bool isEntryVisible(const Entry& entry);

    Zizuz::PArray<Entry> m_entries;
    Zizuz::PArray<Group> m_groups;
};

class AssetCacheTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int16_t id = 0;
        TableString name;
        bool used = false;
    };

    AssetCacheTable();
    Zizuz::PArray<Record> m_records;
};

class DlcTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int16_t number = 0;
        std::uint16_t sortKey = 0;
        std::int32_t value1 = 0;
        std::int16_t related[4] = {};
        std::int32_t value2 = 0;
        TableString name;
        TableString description;
        struct {
            std::int16_t item = 9999;
            std::int16_t count = 0;
        } items[20];
        std::int32_t state = 0;
        bool used = false;
    };

    // Bit 0 of a row's state word: the DLC was found on disk and is available.
    static constexpr std::int32_t kAvailable = 1;

    DlcTable() = default;
    // Appends the "dlc" rows of one table file, keeping the records already
    // there; find keeps answering the first row of a number.
    void appendFrom(const char* name);
    // Stable, ascending by sort key.
    void sortByOrder();
    // The first row of the number (linear search), or null.
    const Record* find(std::int32_t number) const;

    Zizuz::PArray<Record> m_records;
};

class HorseTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int16_t id = 0;
        std::uint8_t slot = 0;
        std::uint8_t kind = 0;
        std::int32_t values[2] = {};
        bool used = false;
    };

    HorseTable();
    const Record* find(std::int32_t id) const;
    const Record* findBySlot(std::uint8_t slot, std::uint8_t kind) const;

    Zizuz::PArray<Record> m_records;
    TableIdIndex m_index;
};

class HikitugiDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int16_t id = 0;
        std::int16_t state = 0;
        TableString name;
        TableString description;
        bool used = false;
    };

    HikitugiDataTable();
    const Record* find(std::int32_t id) const;

    Zizuz::PArray<Record> m_records;
    TableIdIndex m_index;
};

class FootStepDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        TableString clip;
        std::uint8_t kind = 0;
        std::uint8_t frames[2] = {};
        bool used = false;
    };

    FootStepDataTable();
    const Record* find(const char* clip) const;

    Zizuz::PArray<Record> m_records;
};
