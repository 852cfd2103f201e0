// The field map's own tables: the event table "t_evtable", the face table
// "t_face" and the marker table "t_marker". Their strings point into the
// table's row area, which lives as long as the table.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class EventTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Group {
        std::uint16_t groupId = 0;
        const char* name = "";
    };
    struct Event {
        std::int16_t id = 0;
        const char* function = "";
        std::uint16_t exemptTag = 0;
        std::uint16_t unread = 0;
        const char* text1 = "";
        const char* text2 = "";
        std::uint16_t endFlag = 0;
        std::uint16_t lastFlag = 0;
        const char* map = "";
        std::uint16_t type = 0;
        std::uint16_t nextEvent = 0;
        std::uint16_t chrId = 0xFFFF;
        const char* checkFunction = "";
        std::uint16_t systemFlag = 0;
        std::uint16_t requiredFlag = 0;
        std::uint16_t forbiddenFlag = 0;
        std::uint16_t checkValue = 0;
        std::uint16_t forbiddenFlag2 = 0;
        std::uint16_t timeType = 255;
        std::uint16_t option1 = 0;
        std::uint16_t option2 = 0;
    };

    EventTable();
    const Event* findEvent(std::int16_t id) const;
    const Event* findEventByName(const char* text) const;

    Zizuz::PArray<Group> groups;
    Zizuz::PArray<Event> events;
};

class FaceTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kDetailSlots = 32;
    struct PopupFace {
        std::int16_t charaId = 0;
        const char* faceName = "";
        float params[11] = {};
    };
    struct Detail {
        std::int8_t kindA = -1;
        std::int8_t kindB = -1;
        float values[13] = {};
    };
    struct Cutin {
        std::int16_t charaId = 0;
        float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        Detail details[kDetailSlots];
    };

    FaceTable();
    // The character's popup face, or null (callers take the -1 row then).
    const PopupFace* findFace(std::int16_t charaId) const;
    const Cutin* findCutin(std::int16_t charaId) const;
    // The character's first detail slot whose kindA or kindB is the kind
    // (as bytes); null without a record or a matching slot (callers ask for
    // the -1 row then).
    const Detail* findCutinDetail(std::int16_t charaId, std::int32_t kind) const;

    Zizuz::PArray<PopupFace> popupFaces;
    Zizuz::PArray<Cutin> cutins;
};

class MarkerTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Marker {
        bool filled = false;
        std::uint16_t markerId = 0;
        std::uint16_t stage = 0;
        std::uint16_t value1 = 0;
        const char* mapName = "";
        std::uint16_t value2 = 0;
        std::uint16_t value3 = 0;
        std::uint16_t value4 = 0;
        std::uint8_t placement = 0;
        std::int16_t charaId = -1;
        const char* label = "";
        float position[3] = {};
    };

    MarkerTable();

    Zizuz::PArray<Marker> markers;
};
