// Help-text templates and graded words of items and actions; attachments a
// character shows per equipment slot and item, with their transforms.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class ItemHelpTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct ItemHelpData {
        std::uint16_t id = 0;
        std::uint16_t sub = 0;
        TableString text;
        std::uint16_t args[4] = {};
        std::uint8_t mode = 0;
        bool used = false;
    };
    struct CompHelpData {
        std::uint16_t kind = 0;
        TableString text;
        std::int32_t threshold = 0;
        bool used = false;
    };

    ItemHelpTable();
    const ItemHelpData* getData(std::uint16_t id, bool report) const;
    // The last row of the kind whose threshold the value reaches.
    const CompHelpData* findCompare(std::uint16_t kind, std::int32_t value) const;

    Zizuz::PArray<ItemHelpData> helpRows;
    Zizuz::PArray<CompHelpData> compareRows;
};

class AttachEquipTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct AttachTableData {
        std::uint16_t chrId = 0;
        std::uint32_t slotKind = 0;
        std::uint32_t itemId = 0;
        std::uint32_t condFlag = 0;
        std::uint32_t flags = 0;
        std::uint32_t wornFlag = 0;
        std::uint32_t attachParam = 0;
        // Null when the row's text is "null" (any case) or shorter than 4 characters.
        TableString textA;
        TableString textB;
        TableString textC;
        bool used = false;
    };
    struct AttachTransformData {
        std::uint16_t id = 0;
        TableString pointName;
        TableString modelName;
        // Row by row, row vectors: scale x rotation x translation.
        float matrix[16] = {};
        bool used = false;
    };
    struct AttachSameChangeData {
        std::uint16_t srcChrId = 0;
        std::uint32_t slotKind = 0;
        std::uint16_t srcItemId = 0;
        std::uint16_t chrId = 0;
        std::uint16_t itemId = 0;
        bool used = false;
    };

    AttachEquipTable();
    // Reads the named table file (a DLC's "t_attach") and appends its rows.
    void appendFrom(const char* name);
    const AttachTableData* find(std::uint16_t chrId, const char* name, std::uint16_t itemId, std::uint16_t slotKind) const;
    const AttachTableData* findForCharacter(std::uint16_t chrId, const char* name, std::uint16_t slotKind,
                                            std::uint32_t mode, std::uint32_t excludeBits) const;
    const AttachSameChangeData* findSameChange(std::uint16_t chrId, std::uint16_t itemId, std::uint16_t slotKind) const;
    const AttachTransformData* findTransform(std::uint16_t id, const char* pointName, const char* modelName) const;
    void clearWornFlags(std::uint16_t chrId) const;
    void setWornFlag(std::uint16_t chrId, const char* name, std::uint16_t slotKind) const;

    // The transform of translation, Euler angles in degrees (x, then y, then z) and scale.
    static void buildTransform(float matrix[16], const float translation[3], const float degrees[3], const float scale[3]);

    Zizuz::PArray<AttachTableData> attachRows;
    Zizuz::PArray<AttachTransformData> transformRows;
    Zizuz::PArray<AttachSameChangeData> sameChangeRows;
};
