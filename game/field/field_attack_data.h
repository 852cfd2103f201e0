// What the field attacks read of the status table: a character's field
// attack record, its reaches and its two attack entries.
#pragma once

#include <cstdint>

class EffectPlayWork;
class KX3App;
class ObjectBase;
struct FieldAttackData;

// Null without a record.
const FieldAttackData* fieldAttackDataOf(const KX3App* app, std::uint16_t chrId);
// The normal or the assault reach; 0 without a record.
float fieldAttackReach(const FieldAttackData* data, bool assault);

// One attack entry: knock-back strength, extra kind (1 stun chance, 4
// instant-defeat chance) and its chance in percent.
struct FieldAttackEntry {
    float knockBack = 0.0f;
    std::uint8_t extraKind = 0;
    std::uint8_t chance = 0;
};
// False (entry cleared) without a record or for an index other than 0 and 1.
bool fieldAttackEntry(const FieldAttackData* data, std::uint32_t comboIndex, FieldAttackEntry& out);

// The hit callback the scene script's effect command installs on effects it
// plays: the field map tests the effect's sphere each frame; returns 0.
std::int32_t fieldEffectHitCallback(EffectPlayWork* effect, ObjectBase* owner, std::uint64_t value);
