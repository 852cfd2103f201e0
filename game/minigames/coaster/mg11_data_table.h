// The coaster ride's design data "t_mg11", read once at the game's set-up:
// the targets along the ride, the main and the event timeline, the riders'
// camera heights and voices, and a short text list. The string fields of
// the target and timeline records point into the file image, which the
// table keeps while it lives; the texts are copies of their own.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

struct MG11MonsData {
    const char* modelName = "";
    // Ids count from 4103 in row order; 4172 marks a big target, 4173 the gargoyle.
    std::int16_t charaId = 0;
    const char* aniScript = "";
    float startPos[3] = {};
    // Degrees.
    float rotation[3] = {};
    // 3, 4, 5 or 6; any other a straight line.
    std::int16_t motionKind = 0;
    // Units a second along the path.
    float speed = 0.0f;
    float targetPos[3] = {};
    float scale = 1.0f;
    std::int16_t hitPoints = 0;
    std::int16_t points = 0;
};

// One event of the main timeline (MG11Time) or of the event timeline
// (MG11EVTime); both kinds share the layout.
struct MG11TimeData {
    // Ride seconds at which the event fires.
    float time = 0.0f;
    // 0 to 6.
    std::int16_t type = 0;
    // On the main timeline's last row: the score a ride must exceed to pass.
    std::int16_t passScore = 0;
    // Type 0: 0 speaks the rider's voice; type 5: the sound effect.
    std::int16_t soundId = 0;
    // Type 1: the target that comes into play.
    std::int16_t targetCharaId = 0;
    // Type 1: from when the target shows and can be hit, and after when an
    // unhit one leaves (-1 never).
    float appearTime = 0.0f;
    float leaveTime = 0.0f;
    // Type 2: the map object to open and the speed of its "open1".
    const char* objectName = "";
    float animSpeed = 0.0f;
    // Type 4: the scene's new playback speed and the seconds to reach it.
    float playSpeed = 0.0f;
    float speedTime = 0.0f;
};
using MG11Time = MG11TimeData;
using MG11EVTime = MG11TimeData;

struct MG11Chara {
    std::int16_t charaId = 0;
    // Eye and target height of one platform camera preset.
    float cameraHeight = 0.0f;
    // The voice type-0 events play for this rider.
    std::int16_t voiceId = 0;
    // Kept as read; the ride does not use them.
    std::int16_t reserved[4] = {};
};

struct MG11Text {
    std::int16_t id = 0;
    TableString text;
};

class Mg11DataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // Loads "t_mg11"; a missing or unreadable file leaves every array empty.
    Mg11DataTable();
    ~Mg11DataTable() override;

    // Sized by the kinds' counts in the file's kind list; only the first
    // stored-count records hold rows.
    Zizuz::PArray<MG11MonsData> targets;
    Zizuz::PArray<MG11Text> texts;
    Zizuz::PArray<MG11Time> mainTimeline;
    Zizuz::PArray<MG11EVTime> eventTimeline;
    Zizuz::PArray<MG11Chara> characters;
    std::uint16_t targetCount = 0;
    std::uint16_t textCount = 0;
    std::uint16_t mainTimeCount = 0;
    std::uint16_t eventTimeCount = 0;
    std::uint16_t charaCount = 0;
};
