// What the field control command asks of the field map beyond its records:
// the kind of mount ridden now and the mounts cleared from the player's spot.
#pragma once

#include <cstdint>

class FieldMap;

namespace FieldControlRows {

// 0 on foot, 1 on a horse, 2 on a bike.
std::int32_t getMountKind(const FieldMap& field);
// On foot only: every shown horse or bike within 3 units of the player that
// is neither the player nor linked to it is put to rest, each logged.
void clearMountsNearPlayer(FieldMap& field);

}  // namespace FieldControlRows
