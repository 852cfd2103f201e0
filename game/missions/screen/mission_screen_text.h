// The texts the mission screen's rows and detail panel share: a text of the
// table, a title put into its one-string format, the reward line, and the
// progress gauge with its "current/total" text.
#pragma once

#include <cstdint>

#include "game/missions/mission_mgr.h"
#include "game/missions/table_text_format.h"

class UIItem_Sprite2;
class UIItem_Text;

namespace MissionScreenText {

// Wide enough that no text is squeezed.
constexpr float kNoFit = 1.0e6f;
// The effect flag of a play on the screen.
constexpr std::uint32_t kScreenEffectFlag = 1u << 24;

// The texts a screen's widgets build are held to this many bytes.
constexpr std::uint32_t kTextCapacity = 1600;
using ScreenText = BoundedText<kTextCapacity>;

// What a widget remembers of the texts it missed, so that a text it reads
// every frame is reported once: the first few missing ids (past them, the
// last one).
struct MissedText {
    static constexpr std::uint32_t kKept = 8;
    std::int32_t ids[kKept] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::uint32_t count = 0;
    // True the first time the id is missed.
    bool record(std::int32_t id);
};

// The text-table entry; a missing one is "" with one level-1 line (once
// per id while missed is given).
const char* text(std::int32_t id, MissedText* missed = nullptr);
// The table text used as a format, its conversions taking the arguments in
// order (see table_text_format.h), appended to out.
void formatText(BoundedTextBase& out, std::int32_t id, const TableTextArg* args, std::uint32_t count,
                MissedText* missed = nullptr);
// "#<icon>I<name><text 1390><count>" per reward, text 1389 between them;
// the name is left out for item 303 (the points themselves).
void rewardLine(BoundedTextBase& out, const MissionTableSet::ItemCount& reward, MissedText* missed = nullptr);
void rewardText(BoundedTextBase& out, const MissionTableSet::ItemCount* rewards, std::uint32_t count,
                MissedText* missed = nullptr);
// The gauge 148 × c / t units wide showing as much of its strip; the text
// 1387 formatted with c and t.
void setProgress(UIItem_Sprite2* gauge, UIItem_Text* text, std::int32_t current, std::int32_t total,
                 MissedText* missed = nullptr);

}  // namespace MissionScreenText
