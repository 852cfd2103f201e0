// The texts the mission screen's rows and detail panel share: a text of the
// table, a title put into its one-string format, the reward line, and the
// progress gauge with its "current/total" text.
#pragma once

#include <cstdint>

#include "game/missions/mission_mgr.h"

class UIItem_Sprite2;
class UIItem_Text;

namespace MissionScreenText {

// Wide enough that no text is squeezed.
constexpr float kNoFit = 1.0e6f;
// The effect flag of a play on the screen.
constexpr std::uint32_t kScreenEffectFlag = 1u << 24;

// The text-table entry, "" when missing.
const char* text(std::int32_t id);
// format with its first "%s" replaced by value ("%%" prints '%'); nothing
// else of the format is read as a conversion.
void formatString(char* out, std::uint32_t size, const char* format, const char* value);
// "#<icon>I<name><text 1390><count>" per reward, text 1389 between them;
// the name is left out for item 303 (the points themselves).
void rewardLine(char* out, std::uint32_t size, const MissionTableSet::ItemCount& reward);
void rewardText(char* out, std::uint32_t size, const MissionTableSet::ItemCount* rewards, std::uint32_t count);
// The gauge 148 × c / t units wide showing as much of its strip; the text
// 1387 formatted with c and t.
void setProgress(UIItem_Sprite2* gauge, UIItem_Text* text, std::int32_t current, std::int32_t total);

}  // namespace MissionScreenText
