/*
 * Decodes a battle set's raw header into an encounter group and derives the battle map's position,
 * facings and size from it. Values that cannot be used become the not-given or default marks while
 * copying, so the later steps test only those marks. battleMapFrame and applyBattleMapSize read
 * the group without changing it.
 */
#include "game/battle/battle_encount.h"

#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_map.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kEncountDegrees = 0.017453292f;
constexpr float kEncountPi = 3.14159265f;

// Copies the bytes out, because the header is a plain byte buffer and need not be aligned for T.
template <typename T>
T read(const std::uint8_t* header, std::uint32_t offset) {
    T value{};
    std::memcpy(&value, header + offset, sizeof value);
    return value;
}

float coordinate(const std::uint8_t* header, std::uint32_t offset) {
    const float value = read<float>(header, offset);
    return std::isfinite(value) ? value : BattleEncount::kNotGiven;
}

}  // namespace

// Starts from a fresh record, so nothing of an earlier group remains. setHeader must hold 92
// bytes: the last field read is the script name, 32 bytes from offset 60.
void BattleEncount::copyFrom(const std::uint8_t* setHeader, const char (*monsters)[16], std::uint32_t monsterCount) {
    *this = BattleEncount();
    std::memcpy(header, setHeader, sizeof header);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        centre[axis] = coordinate(setHeader, 16 + 4 * axis);
    }
    facing = coordinate(setHeader, 28);
    width = read<float>(setHeader, 32);
    if (!std::isfinite(width) || (width <= 0.0f && width != kDefaultSize)) {
        width = kDefaultSize;
    }
    depth = read<float>(setHeader, 36);
    if (!std::isfinite(depth) || depth <= 0.0f) {
        depth = kDefaultSize;
    }
    battleId = read<std::uint16_t>(setHeader, 40);
    groupFlags = read<std::uint32_t>(setHeader, 44);
    bgm = read<std::uint16_t>(setHeader, 48);
    pinchBgm = read<std::uint16_t>(setHeader, 50);
    atBonus = read<std::uint16_t>(setHeader, 52);
    value4 = read<std::uint16_t>(setHeader, 54);
    value = read<std::uint32_t>(setHeader, 56);
    std::memcpy(scriptName, setHeader + 60, kScriptNameLength);
    scriptName[kScriptNameLength] = '\0';
    nameCount = monsterCount < kNames ? monsterCount : kNames;
    for (std::uint32_t n = 0; n < nameCount; ++n) {
        // A name that fills all 16 bytes without a NUL is cut to 15 characters, which leaves room
        // for the terminator.
        const std::size_t length = strnlen(monsters[n], kNameLength);
        std::memcpy(monsterNames[n], monsters[n], length);
        monsterNames[n][length] = '\0';
    }
}

BattleMapFrame battleMapFrame(const BattleEncount& group, const Vector3& encounterPoint, float encounterFacing,
                              const Vector3& approachDirection) {
    BattleMapFrame frame;
    const float given = group.facing * kEncountDegrees;
    if (group.hasCentre()) {
        frame.centre = Vector3(group.centre[0], group.centre[1], group.centre[2]);
        frame.rotation = frame.facing = given;
        return frame;
    }
    frame.centre = encounterPoint;
    float turned = encounterFacing;
    // (0, 0, 1) turned about Y by the facing, against the direction's own
    // unit vector: facing away from the player turns the battle round.
    const float dot = std::sin(encounterFacing) * approachDirection.getX() +
                      std::cos(encounterFacing) * approachDirection.getZ();
    // Written as a negation so that a dot product of 0 or NaN also turns the facing. With facing 0
    // and direction (0, 0, -1) the dot is -1 and the facing turns by pi.
    if (!(dot > 0.0f)) {
        turned += kEncountPi;
    }
    turned = normalizeAngle(turned);
    // The rotation keeps the encounter facing as it was; only the second facing takes the turned
    // angle.
    frame.rotation = group.hasFacing() ? given : encounterFacing;
    frame.facing = group.hasFacing() ? given : turned;
    return frame;
}

void applyBattleMapSize(const BattleEncount& group, BattleMap& map) {
    if (group.width == BattleEncount::kDefaultSize) {
        return;
    }
    if (group.depth != BattleEncount::kDefaultSize) {
        map.setRectangle(group.width, group.depth);
    } else {
        // The width is a diameter: a width of 20 without a depth gives a radius of 10.
        map.setCircle(0.5f * group.width);
    }
}
