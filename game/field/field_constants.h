// Numbers that several field sources share: flag numbers, state bits,
// collision masks, action states and marks of "none".
#pragma once

#include <cstdint>

#include "game/field/char_work.h"
#include "game/objects/object_work.h"

// The 16-bit id that names no character, row or slot.
constexpr std::uint16_t kNoId = 0xFFFF;
// No item in an equipment slot.
constexpr std::uint16_t kNoItem = 9999;
// A monster's goal coordinate when it has none.
constexpr float kNoGoal = -99999.0f;

// Game flags of equipment attachment.
constexpr std::uint16_t kFlagForceAttach = 808;
constexpr std::uint16_t kFlagEmptySlots = 809;
// How often detaching equipment walks the attachments before giving up.
constexpr std::uint32_t kDetachPasses = 100;
// The game flags of the eight trap areas, in area order.
constexpr std::uint16_t kTrapAreaFlags[] = {816, 817, 818, 819, 822, 823, 821, 820};

// State bits: riding, crawling through a duct (the application's), an
// aggressive or a defeated monster (a character's second flags).
constexpr std::uint32_t kRidingFlag = 0x200000;
constexpr std::uint32_t kDuct = 1u << 28;
constexpr std::uint32_t kFlags2Aggressive = 0x4000000;
constexpr std::uint32_t kDefeated = CharWork::kFlags2Defeated;
// The data flags of a strong monster.
constexpr std::uint32_t kDataStrong = 0x80000 | 0x1000;
// The flags of a door: active and kinematic.
constexpr std::uint32_t kDoor = ObjectWork::kFlagActive | ObjectWork::kFlagKinematic;
// A character of the mount kind.
constexpr std::uint8_t kKindMount = 5;

// Player action states: free control, the field attack, the trap's damage.
constexpr std::int32_t kFreeControl = 100;
constexpr std::int32_t kFieldAttack = 102;
constexpr std::int32_t kTrapDamage = 106;

// Collision group masks: the ground, and what blocks an attack's line.
constexpr std::uint16_t kGroundMask = 6146;
constexpr std::uint16_t kLineMask = 7712;

// The menus that cover the whole screen (a menu-open mask).
constexpr std::int32_t kFullScreenMenus = 0x1714AAB;
// A mesh instance flag: instancing and plants pass such meshes over.
constexpr std::uint32_t kSkippedMesh = 0x10;
// Blend modes of the field's layers.
constexpr std::uint32_t kBlendSourceAlpha = 6;
constexpr std::uint32_t kBlendInverseSourceAlpha = 7;
// The portrait and clone cameras' vertical field of view (35 degrees).
constexpr float kFieldOfView = 0.6108652f;
// How near two script points count as one.
constexpr float kPointTolerance = 1.1920929e-7f;
// The header of a monster set in the battle-set data.
constexpr std::uint32_t kMonsterSetHeaderSize = 92;
