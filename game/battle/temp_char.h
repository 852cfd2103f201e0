// The battle's temporary characters: a weapon, a summoned figure or a double
// a battle script makes for a scene inside an action, in one of the ten
// slots of the controller's holder on behalf of an owner fighter. Each gets
// its own field character and animation script, is set up like its owner
// and aims where its owner aims.
#pragma once

#include <cstdint>

class BattleCharWork;
class TempCharHolder;

namespace TempChar {

// The field characters made from a model name take ids 2920 + slot.
inline constexpr std::uint16_t kFirstModelCharId = 2920;
inline constexpr std::uint16_t kNoCharId = 0xFFFF;
inline constexpr const char* kKindName = "BattleTempChar";

// A temporary character for the owner in the slot (cut into 0-9). A new
// owner first empties every slot; an occupied slot is left as it is. With
// id 0xFFFF the field makes a character from the model name, else the id's
// character on the map or one made from its name-table row; an id already
// fighting, an id without a row or a failed creation is logged and refused.
void create(TempCharHolder& store, BattleCharWork* owner, std::int16_t slot, std::uint16_t id, const char* model,
            const char* script);
// Releases the slot's character (every slot with -1); with no slot left
// occupied the holder forgets its owner.
void release(TempCharHolder& store, std::int32_t slot);
// The frame of every held character whose field character is active.
void update(TempCharHolder& store, float dt);

}  // namespace TempChar
