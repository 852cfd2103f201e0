// The character's worn models made to match the items in its equipment
// slots 6 to 8, through the attach-equipment table's rows.
#pragma once

class CharWork;
class FieldMap;

// Reads and clears scenario flags 808 (force every row again) and 809 (keep
// the slots empty). Refused, with a line, while the character's own
// "AniAttachMainWeapon" runs.
void update_attached_equip(FieldMap& field, CharWork* chara);
