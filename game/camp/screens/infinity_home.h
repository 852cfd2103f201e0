// The one-person party's home on an Infinity map, kept in the field's
// record: the camp menu stores who leads and where it stands when it opens,
// and puts the leader chosen inside back there when it closes.
#pragma once

#include <cstdint>

class FieldMap;

// While the alternative party list is in use: the controlled character's
// id, position and rotation into the record.
void storeInfinityHome(FieldMap& map);
// While the alternative party list is in use and the leader is not -1: the
// leader leads the one-person party and is the controlled character,
// standing where the record says. False when nothing was done.
bool restoreInfinityHome(FieldMap& map, std::int16_t leader);
