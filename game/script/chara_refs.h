// Character references of scene scripts: the mapped id ranges of the party
// and teams, and the acting character of a thread.
#pragma once

#include <cstdint>

class ScriptThread;
class ScriptCharacter;
class KX3Script;

// 0xFD00-0xFD3F party slots, 0xFD40-0xFD7F party members outside the
// exclusion list, 0xF0A0-0xF0A7 team leaders; other ids unchanged.
std::uint16_t mapCharaId(std::uint16_t id);

// The id of the given character; else a scene thread's character id; else -1.
std::int32_t getActingChrId(ScriptCharacter* character, ScriptThread* thread);

// The position reference: the offset turned about the vertical axis by the
// character's facing and added to its position (a missing character leaves
// the offset as it is); the rotation's y, when given, gets the facing added.
// While a battle runs, 0xFFDB and 0xFFEB are the battle stage's centre plus
// the offset, and the rotation's y gets the stage's facing added; outside a
// battle they are plain references. The other battle positions (0xFFDE,
// 0xFFDF, 0xFFE3, 0xFFF2, 0xFFF3, 0xFFF5) are plain references too.
// out: x, y, z and 1.
void getCharaPosition(KX3Script* script, float out[4], void* battleCharacter, std::uint16_t id,
                      const float offset[3], float* rotation, ScriptThread* thread);

// The reference resolved through the field map (no clone replacement).
ScriptCharacter* resolveCharaRef(std::uint16_t id, ScriptThread* thread);
