// The field's nine character picture slots: made with the field, their
// clones made on its map, and the scripts' picture commands.
#pragma once

#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/script/script_world.h"

class FieldMap;

// The slots with the field as their host (the caller owns them).
CharaCloneSlots* createFieldCloneSlots(FieldMap& field);
void releaseFieldCloneSlots(CharaCloneSlots* slots);
// True while the command's wait goes on.
bool runCloneCommand(CharaCloneSlots& slots, const ScriptCloneCommand& command);
