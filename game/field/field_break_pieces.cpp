// Break pieces and effects: the field play's operations these contents
// call, empty until field play fills them.
#include "game/field/field_map.h"

void FieldMap::spawnBreakPieces(ObjectWork*, const char*) { noteStep("spawnBreakPieces"); }

void FieldMap::playBreakEffect(ObjectWork*) { noteStep("playBreakEffect"); }

void FieldMap::addBreakPiece(const Zizuz::Math::Vector3&, std::int32_t, float) { noteStep("addBreakPiece"); }
