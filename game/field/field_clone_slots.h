// The field's nine character picture slots: made with the field, their
// clones made on its map, and the scripts' picture commands.
#pragma once

#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/script/script_world.h"

class FieldMap;

// The field's slots get the field as their host and answer the bubbles'
// anchors, until the field goes.
void installFieldCloneSlots(FieldMap& field);
void uninstallFieldCloneSlots(FieldMap& field);
// True while the command's wait goes on.
bool runCloneCommand(FieldMap& field, const ScriptCloneCommand& command);
