// The character viewer's table "t_charaviewer": the characters it can show,
// the maps that serve as its stage and the actions each character can play.
// Read once at start-up; the application refreshes the viewer's unlock
// bits in the system save data from the rows' flags.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

namespace CharaViewer {

class DataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct ActionParam {
        std::int16_t charaId = 0;
        std::uint8_t vrWarning = 0;
        TableString aniFunction;
        TableString displayName;
        std::uint16_t unlockFlag = 0;
    };
    struct CharaParam {
        std::int16_t id = 0;
        TableString name;
        TableString altName;
        float cameraHigh = 0.0f;
        float cameraLow = 0.0f;
        float vrRadius = 0.0f;
        std::uint16_t unlockFlag = 0;
        std::uint16_t altNameFlag = 0;
        // The ActionParam rows of this character, in table order.
        Zizuz::PArray<const ActionParam*> actions;
    };
    struct MapParam {
        TableString mapName;
        TableString displayName;
        float maxDistance = 0.0f;
        float focusDistance = 0.0f;
        std::int32_t blurLevel = 0;
        float blurStrength = 0.0f;
        std::uint16_t unlockFlag = 0;
    };

    DataTable();
    const CharaParam* findChara(std::int32_t id) const;
    std::int32_t indexOfChara(std::int32_t id) const;
    // Exact, case-sensitive.
    const MapParam* findMap(const char* name) const;

    Zizuz::PArray<CharaParam> charaParams;
    Zizuz::PArray<MapParam> mapParams;
    Zizuz::PArray<ActionParam> actionParams;

private:
    void linkActions();
};

}  // namespace CharaViewer
