// Scene commands that start scripted movement: a move to a target chosen by
// a target code (move_), a path of points or a curve to follow (curve_), a
// random walk around a centre (chr_wander) and the binding of a character's
// movement to a node of its model (constrain_move). They start a movement
// and go on at once; a missing character still consumes every operand.
#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// Unless move_ supplies an end yaw and its code reaches the default case of resolveTarget, this is
// what startMove receives.
constexpr float kNoEndYaw = -1.0f;
constexpr float kDefaultRate = 10.0f;
constexpr std::uint32_t kMoveJump = 0x20;
constexpr std::uint32_t kMoveFollowPath = 0x8;
constexpr std::uint32_t kMoveFollowArea = 0x100;
// With this bit the first target operand is no coordinate: it goes to areaPoint, which fills in
// the target, and the y and z operands are read but not used.
constexpr std::uint32_t kMoveAreaPoint = 0x200;
// Means that no centre was given, but only when x, y and z all hold it. The exact comparison works
// because -9999 has an exact float form.
constexpr float kUnsetCentre = -9999.0f;

struct P3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

P3 pointOf(const ScriptCharacter& c) {
    float p[3];
    c.getPosition(p);
    return {p[0], p[1], p[2]};
}

// (x, y, z) turned about the vertical axis by yaw (radians).
P3 rotatedY(const P3& v, float yaw) {
    // At yaw 0 local +z stays +z; at 90 degrees (0, 0, 2) becomes (2, 0, 0). Callers therefore put
    // a forward distance in z.
    const float s = std::sin(yaw);
    const float c = std::cos(yaw);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

P3 plus(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The target and the move's extras as a target code gives them.
struct Move {
    P3 target;
    float speed = 0.0f;
    std::uint8_t kind = 0;
    std::uint32_t flags = 0;
    float jump = 0.0f;
    float endYaw = kNoEndYaw;
    std::uint8_t option = 0;
    float rate = kDefaultRate;
};

// Turns the code and its three operands into a world position in m.target and settles which extras
// stay in m. The meaning of xyz changes with the code: a point, an offset or separate distances.
void resolveTarget(ScriptFieldMap* field, KX3Script& script, ScriptThread& thread, ScriptCharacter& c,
                   std::uint16_t code, const P3& xyz, const char* objectName, Move& m) {
    const P3 p = pointOf(c);
    const float yaw = c.getRotationY();
    // The codes with their own target take the defaults for the extras.
    const float endYaw = m.endYaw;
    const std::uint8_t option = m.option;
    const float rate = m.rate;
    // The operands saved above come back only in the default case. With a code such as 0xFE00 the
    // script's end yaw, option and rate are read and then dropped.
    m.endYaw = kNoEndYaw;
    m.option = 0;
    m.rate = kDefaultRate;
    switch (code) {
        // Straight ahead: z is the distance along the facing, x and y are ignored and the height
        // is kept. From (10, 0, 5) with facing (1, 0) and z = 3 the target is (13, 0, 5).
        case 0xFE00: {
            float facing[2];
            c.getFacing(facing);
            m.target = {p.x + xyz.z * facing[0], p.y, p.z + xyz.z * facing[1]};
            m.flags |= 0x1;
            m.jump = 0.0f;
            break;
        }
        case 0xFE01: {
            float at[3];
            float objectYaw = 0.0f;
            std::int32_t kind = 0;
            if (field != nullptr && field->getInteractionObject(at, &objectYaw, &kind)) {
                // The offset lies along the object's yaw, not the character's. Kind 13 uses a
                // fixed 0.525 and ignores z.
                const P3 offset = rotatedY({0.0f, 0.0f, kind == 13 ? 0.525f : xyz.z}, objectYaw);
                m.target = plus({at[0], at[1], at[2]}, offset);
                // Measured flat, from the object itself and not from the offset target.
                // Differences of 0.3 in x and z give about 0.42, so the move kind becomes 0.
                if (std::hypot(p.x - at[0], p.z - at[2]) <= 0.5f) {
                    m.kind = 0;
                }
            } else {
                m.target = p;
            }
            m.jump = 0.0f;
            break;
        }
        case 0xFE02: {
            // An offset in the character's own frame, so z means ahead. 0xFE04 adds its offset
            // along the world axes instead and does no ground drop.
            m.target = plus(p, rotatedY(xyz, yaw));
            if (field != nullptr) {
                float at[3] = {m.target.x, m.target.y, m.target.z};
                field->dropToGround(at, &c);
                m.target = {at[0], at[1], at[2]};
            }
            m.flags |= kMoveJump;
            break;
        }
        case 0xFE03:
            m.target = xyz;
            m.flags |= kMoveJump;
            break;
        case 0xFE04:
            m.target = plus(p, xyz);
            m.flags |= kMoveJump;
            break;
        case 0xFE05: {
            float at[3];
            if (field != nullptr && objectName != nullptr && field->getMapObjectPosition(objectName, at)) {
                // Here x raises the aim point above the object, while y and z are distances along
                // the line to it.
                const P3 q = {at[0], at[1] + xyz.x, at[2]};
                P3 d = {q.x - p.x, q.y - p.y, q.z - p.z};
                const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                // When the character already stands on the aim point the length is 0 and dividing
                // would give NaN. d then stays zero, and both formulas below yield that same
                // point.
                if (length > 0.0f) {
                    d = {d.x / length, d.y / length, d.z / length};
                }
                // Below 1000, y is how far short of the aim point to stop; from 1000 up, z is how
                // far to go from the present position. For a point 10 away, y = 2 gives a move of
                // 8, and y = 1000 with z = 3 a move of 3.
                m.target = xyz.y < 1000.0f ? P3{q.x - d.x * xyz.y, q.y - d.y * xyz.y, q.z - d.z * xyz.y}
                                          : P3{p.x + d.x * xyz.z, p.y + d.y * xyz.z, p.z + d.z * xyz.z};
            } else {
                m.target = p;
            }
            m.jump = 0.0f;
            break;
        }
        case 0xFFFE:
            m.target = plus(p, xyz);
            m.jump = 0.0f;
            break;
        case 0xF016: {
            ScriptCharacter* other = script.resolveChara(0xF016, &thread, 0);
            P3 centre = p;
            if (other != nullptr) {
                float at[3];
                other->getCenterPoint(at);
                centre = {at[0], at[1], at[2]};
            }
            // The offset starts at the other character's centre point but turns with the moving
            // character's yaw. If no such character is found, the mover's own position serves as
            // centre.
            m.target = plus(centre, rotatedY(xyz, yaw));
            m.jump = 0.0f;
            break;
        }
        default:
            m.target = xyz;
            if ((m.flags & kMoveAreaPoint) != 0) {
                float at[3];
                c.areaPoint(xyz.x, at);
                m.target = {at[0], at[1], at[2]};
            }
            // May differ from 0 on the way in: 0xFE03 turned into 0xFFFF can still carry a jump
            // just under 0.01.
            m.jump = 0.0f;
            m.endYaw = endYaw;
            m.option = option;
            m.rate = rate;
            break;
    }
}

void start(ScriptCharacter& c, const Move& m) {
    const float target[3] = {m.target.x, m.target.y, m.target.z};
    c.startMove(target, m.speed, m.kind, m.flags, m.jump, m.endYaw, m.option, m.rate);
}

int moveCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    auto code = thread.readCode<std::uint16_t>(pos);
    Move m;
    P3 xyz;
    if (code == 0xFE15) {
        xyz.x = typedFloat(script, thread, pos);
        xyz.y = typedFloat(script, thread, pos);
        xyz.z = typedFloat(script, thread, pos);
        m.speed = typedFloat(script, thread, pos);
    } else {
        xyz.x = thread.readCode<float>(pos);
        xyz.y = thread.readCode<float>(pos);
        xyz.z = thread.readCode<float>(pos);
        // The jump operand is in the script for these three codes alone. Reading it for others
        // would shift speed and all that follows.
        if (code == 0xFE02 || code == 0xFE03 || code == 0xFE04) {
            m.jump = thread.readCode<float>(pos);
        }
        m.speed = thread.readCode<float>(pos);
    }
    m.kind = thread.readCode<std::uint8_t>(pos);
    m.flags = thread.readCode<std::uint16_t>(pos);
    m.endYaw = thread.readCode<float>(pos);
    m.rate = thread.readCode<float>(pos);
    m.option = thread.readCode<std::uint8_t>(pos);
    const char* objectName = code == 0xFE05 ? thread.readCodeString(pos) : nullptr;
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    // A jump too low to see is a plain move to the point.
    if (std::fabs(m.jump) < 0.01f) {
        // The change also decides the extras: as 0xFFFF the move falls to the default case and
        // keeps its end yaw, option and rate, while 0xFFFE has its own case and loses them. 0xFE02
        // is not converted.
        if (code == 0xFE03) {
            code = 0xFFFF;
        } else if (code == 0xFE04) {
            code = 0xFFFE;
        }
    }
    // With m_skip at 1 the move is still started, at speed 0, with target, flags and extras
    // unchanged.
    if (script.m_skip == 1) {
        m.speed = 0.0f;
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        frameworkLog(6, "move_系:いないキャラを指定しています。(%d)\n", static_cast<int>(id));
        return next(thread, pos);
    }
    resolveTarget(getFieldMap(), script, thread, *c, code, xyz, objectName, m);
    start(*c, m);
    return next(thread, pos);
}

// The follow moves of curve_: the path, or the curve to a target.
void followMove(ScriptCharacter& c, float speed, std::uint8_t kind, std::uint32_t flags) {
    // The target is just the present position; the route comes from the path points or the curve
    // given to the character before, and the flag bits select which.
    Move m;
    m.target = pointOf(c);
    m.speed = speed;
    m.kind = kind;
    m.flags = flags;
    start(c, m);
}

int curveCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto sub = thread.readCode<std::uint8_t>(pos);
    float values[6] = {};
    std::int32_t value = 0;
    float speed = 0.0f;
    std::uint8_t kind = 0;
    std::uint32_t flags = 0;
    // This switch only reads and the later one acts, so a code fault or a missing character leaves
    // path, curve and area as they were.
    switch (sub) {
        case 0:
        case 3:
        case 7:
            speed = sub == 7 ? typedFloat(script, thread, pos) : thread.readCode<float>(pos);
            kind = thread.readCode<std::uint8_t>(pos);
            flags = thread.readCode<std::uint16_t>(pos);
            break;
        case 2:
        case 6:
            for (float& v : values) {
                v = sub == 6 ? typedFloat(script, thread, pos) : thread.readCode<float>(pos);
            }
            value = thread.readCode<std::int32_t>(pos);
            break;
        case 4:
            for (std::uint32_t n = 0; n < 4; ++n) {
                values[n] = thread.readCode<float>(pos);
            }
            speed = thread.readCode<float>(pos);
            kind = thread.readCode<std::uint8_t>(pos);
            flags = thread.readCode<std::uint16_t>(pos);
            break;
        case 5:
            value = thread.readCode<std::int32_t>(pos);
            for (float& v : values) {
                v = thread.readCode<float>(pos);
            }
            break;
        // Has no operands, yet needs its case: the default leaves the command here, and the reset
        // below would not be reached.
        case 1: break;
        default: return next(thread, pos);
    }
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    if (script.m_skip == 1) {
        speed = 0.0f;
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        frameworkLog(6, "curve_系:いないキャラを指定しています。(%d)\n", static_cast<int>(id));
        return next(thread, pos);
    }
    switch (sub) {
        case 0:
        case 7: followMove(*c, speed, kind, flags | kMoveFollowPath); break;
        // 0x18 is kMoveFollowPath (0x8) with bit 0x10 added.
        case 3: followMove(*c, speed, kind, flags | 0x18); break;
        case 1: c->resetPath(); break;
        case 2:
        case 6: {
            const float rotation[3] = {values[3] * kDegreesToRadians, values[4] * kDegreesToRadians,
                                       values[5] * kDegreesToRadians};
            c->addPathPoint(values, rotation, value);
            break;
        }
        case 4: {
            float target[3] = {values[0], values[1], values[2]};
            if ((flags & kMoveAreaPoint) != 0) {
                c->areaPoint(values[0], target);
            }
            // Built before the follow move starts, since that move carries no route of its own.
            // When m_skip is 1, speed is already 0 here too.
            c->buildCurve(target, values[3], speed);
            followMove(*c, speed, kind, flags | kMoveFollowArea);
            break;
        }
        case 5: c->setArea(value, values); break;
        default: break;
    }
    return next(thread, pos);
}

int chrWanderCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    P3 centre;
    centre.x = thread.readCode<float>(pos);
    centre.y = thread.readCode<float>(pos);
    centre.z = thread.readCode<float>(pos);
    const float radius = thread.readCode<float>(pos);
    float speed = thread.readCode<float>(pos);
    const auto kind = thread.readCode<std::uint8_t>(pos);
    const auto flags = thread.readCode<std::uint16_t>(pos);
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    if (c == nullptr || sub > 1) {
        return next(thread, pos);
    }
    const bool unset = centre.x == kUnsetCentre && centre.y == kUnsetCentre && centre.z == kUnsetCentre;
    if (sub == 1) {
        // Sub 1 only stores the home position, and with an unset centre the present place becomes
        // it. Sub 0 reads that home back when its own centre is unset.
        const P3 home = unset ? pointOf(*c) : centre;
        const float at[3] = {home.x, home.y, home.z};
        c->setHomePosition(at);
        return next(thread, pos);
    }
    if (unset) {
        float home[3];
        c->getHomePosition(home);
        centre = {home[0], home[1], home[2]};
    }
    const P3 p = pointOf(*c);
    P3 candidate = centre;
    // Looks for a point at least 1 away from the character, height included. After ten misses the
    // last one is used: with radius 0.5 and the character at the centre no try can succeed, and
    // the tenth stands.
    for (int n = 0; n < 10; ++n) {
        const float r = randomFloatRange(0.0f, radius);
        const float turn = randomFloatRange(0.0f, 360.0f) * kDegreesToRadians;
        candidate = plus(centre, rotatedY({0.0f, 0.0f, r}, turn));
        const float distance = std::sqrt((candidate.x - p.x) * (candidate.x - p.x) +
                                         (candidate.y - p.y) * (candidate.y - p.y) +
                                         (candidate.z - p.z) * (candidate.z - p.z));
        if (distance >= 1.0f) {
            break;
        }
    }
    ScriptFieldMap* field = getFieldMap();
    // Characters with flag 0x200 or in a jump move keep the candidate's height, which is the
    // centre's.
    if (field != nullptr && (c->getFlags() & 0x200) == 0 && (c->getMoveFlags() & kMoveJump) == 0) {
        float at[3] = {candidate.x, candidate.y, candidate.z};
        field->dropToGround(at, c);
        candidate = {at[0], at[1], at[2]};
    }
    Move m;
    m.target = candidate;
    m.speed = script.m_skip == 1 ? 0.0f : speed;
    m.kind = kind;
    m.flags = flags | 0x4u;
    start(*c, m);
    return next(thread, pos);
}

int constrainMoveCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const char* node = thread.readCodeString(pos);
    const auto flags = thread.readCode<std::int32_t>(pos);
    const auto slot = thread.readCode<std::int32_t>(pos);
    ScriptCharacter* c = thread.m_codeFault ? nullptr : script.resolveChara(id, &thread, 0);
    if (c != nullptr) {
        c->setConstrainMove(node, flags, slot);
    }
    return next(thread, pos);
}

}  // namespace

// Fills slots up to 162, so scene must have at least 163 entries.
void registerChrMoveCommands(ScriptCommand* scene) {
    scene[64] = moveCommand;
    scene[66] = chrWanderCommand;
    scene[106] = curveCommand;
    scene[162] = constrainMoveCommand;
}

}  // namespace ScriptCommands
