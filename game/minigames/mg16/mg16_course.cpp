// The course streaming toward the player: pieces travel along a five-point
// path whose far end sways from side to side, pass the near end and come
// round again, fade in at the far end; the gate opens as it nears and
// starts the next composition; floor strips are rebuilt along the path
// every frame, tinted by the field's fog.
#include <algorithm>
#include <cmath>

#include "framework/app/primitive_util.h"
#include "framework/core/math_helpers.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Each frame updateCourse scrolls the floor texture, moves objects and effects along the path left
// by the previous frame, then runs updateSway, buildCoursePath and placeCoursePieces; that order
// matters, because the path is built from the sway and the placing reads the path. Path parameters
// run from 0 at the near end to 4 at the far end, and pieces travel by lowering theirs. Of the
// three piece lists, 0 holds floor strips, 1 objects and 2 effects; object 0 is the gate and
// object 1 is held at a fixed parameter. Composition values 11, 12 and 13 scale speed, lower the
// course and spread side objects.
constexpr float kCourseDegree = 3.14159265f / 180.0f;
// Share of the sway taken by each path point: none at the near end and all of it at the far end,
// so the course bends instead of sliding sideways.
constexpr float kPathFactors[Mg16::Course::kPathPoints] = {0.0f, 0.0333333f, 0.2166667f, 0.5416666f, 1.0f};
// The second object never fades and always stands at this parameter.
constexpr float kFixedParam = 3.2f;
constexpr float kFadeStart = 3.2f;

// Zero counts as positive, so an axis whose target did not change keeps its drawn sign.
float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Pitch and yaw of the course at A looking from B.
void courseAngles(const Vector3& a, const Vector3& b, float& pitch, float& yaw) {
    // Both angles use ratios over dz, so swapping a and b gives the same result. With a at (10, 0,
    // 100) and b at the origin, dz is -100 and yaw is -atan(-0.1), about 0.1 radian.
    const float dz = -(a.getZ() - b.getZ());
    // Equal depths would divide by zero. The last floor row is compared with itself and so comes
    // out unturned.
    if (dz == 0.0f) {
        pitch = yaw = 0.0f;
        return;
    }
    yaw = -std::atan((a.getX() - b.getX()) / dz);
    pitch = -std::atan((a.getY() - b.getY()) / dz);
}

Vector3 turned(const Vector3& v, float pitch, float yaw) {
    Vector3 out = v;
    rotateByEuler(out, Vector3(pitch, yaw, 0.0f));
    return out;
}

}  // namespace

void MG16::updateCourse(float dt, Mg16::PlayState&, bool countHold) {
    if (dt == 0.0f) {
        return;
    }
    float ds = dt;
    // The roll varies the step between half and one and a half times dt; without a ChrPlayer the
    // plain dt is used.
    if (const auto* roller = dynamic_cast<const Mg16::ChrPlayer*>(play.player())) {
        ds = dt * (1.0f + 0.5f * std::sin(roller->roll.current / 2.0f));
    }
    // moveGate, updateSway, buildCoursePath and placeCoursePieces dereference course.mapSet
    // unchecked, so this test has to come first.
    if (play.floorsVisible == 0 || course.mapSet == nullptr) {
        return;
    }
    const MG16MapSet& set = *course.mapSet;
    const float w = play.compositionValues[11];
    for (Mg16::CoursePiece& floor : course.pieces[0]) {
        floor.scrollU += ds * w * floor.row->uScrollSpeed;
        floor.scrollV() += ds * w * floor.row->speed;
    }
    // Objects and effects take their pace from the first floor strip, so changing that row's speed
    // changes theirs too.
    const float b = course.pieces[0].count() != 0 ? course.pieces[0][0].row->speed : 0.2f;
    for (std::uint32_t k = 1; k <= 2; ++k) {
        for (std::uint32_t j = 0; j < course.pieces[k].count(); ++j) {
            Mg16::CoursePiece& piece = course.pieces[k][j];
            const float s = piece.row->speed;
            // releaseCourse empties the path, so on the first update after a build the pieces keep
            // their start parameter until buildCoursePath has run.
            if (s != 0.0f && course.path.count() != 0) {
                // A strip speed of 0.2, a row spacing of 100, a piece speed of 1, a step of 0.5
                // and a composition factor of 1 give a distance of 10.
                const float d = b * set.rowSpacing * s * ds * w;
                const float next = course.path.advanceByDistance(d, piece.param);
                if (k == 1 && j == 0) {
                    moveGate(piece, next);
                } else {
                    // Adding the path's full length keeps the overshoot: with a wrapParam of 0,
                    // -0.1 becomes 3.9, not exactly 4.
                    piece.param = next < piece.row->wrapParam ? next + 4.0f : next;
                }
            }
            // Opacity falls from 1 at 3.2 to 0 at 4; a parameter of 3.6 gives 0.5.
            const float a = piece.param > kFadeStart ? 1.0f - std::clamp((piece.param - kFadeStart) / 0.8f, 0.0f, 1.0f)
                                                     : 1.0f;
            if (k == 1 && piece.object != nullptr && j != 1) {
                piece.object->setColor(Vector4(a, a, a, a), 0.0f, 0);
            } else if (k == 2 && piece.effect != nullptr) {
                LerpedValue<Vector4>& colour = piece.effect->colour;
                colour.start = colour.target = colour.current = Vector4(a, a, a, a);
                colour.duration = 0.0f;
            }
        }
    }
    updateSway(ds, countHold);
    buildCoursePath();
    placeCoursePieces();
}

// While neither armed nor open, the gate ignores next and stays put. Armed, it travels until it
// opens; open, it travels on until the near limit closes it again. The limits are depths of 100
// and 1 on startParameter's scale: with a farDepth of 1000 they are 0.4 and 0.004.
void MG16::moveGate(Mg16::CoursePiece& gate, float next) {
    const float far = course.mapSet->farDepth;
    if (!course.gateArmed && !course.gateOpen) {
        if (gate.object != nullptr) {
            gate.object->setOption1(1);
        }
        return;
    }
    gate.param = next;
    if (course.gateOpen && next < 4.0f / far) {
        course.gateOpen = false;
        if (gate.object != nullptr) {
            gate.object->setOption1(0);
        }
    } else if (course.gateArmed && next < 400.0f / far) {
        // Clearing the armed flag makes the composition change happen once per arming, although
        // later frames are still below the limit.
        course.gateArmed = false;
        course.gateOpen = true;
        setComposition(play.nextCompositionId, play.nextCompositionTime);
        blendComposition(0.0f);
        if (gate.object != nullptr) {
            (void)gate.object->playAnimation("open2", 0.0f, 0, 1, -1.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0, 0);
            gate.object->setOption1(0);
        }
    }
}

void MG16::updateSway(float dt, bool countHold) {
    const MG16MapSet& set = *course.mapSet;
    // During a hold the sway is pinned, and the time runs down only when countHold is set, so the
    // hold can last across frames that do not count it.
    if (course.holdTime > 0.0f) {
        if (countHold) {
            course.holdTime -= dt;
        }
        play.sway[0] = 0.0f;
        play.sway[1] = set.swayHoldY;
        return;
    }
    if (course.swaySigns.count() != 0) {
        const float dx = course.swayTarget[0] - play.sway[0];
        const float dy = course.swayTarget[1] - play.sway[1];
        const float vx = set.swaySpeed * dx;
        const float vy = set.swaySpeed * dy;
        const float v = std::sqrt(vx * vx + vy * vy);
        // The limit caps the length, which then multiplies the velocity again, so movement slows
        // as the target nears. With a swaySpeed of 0.5, dx 20, dy 0, a limit of 5 and dt 0.02,
        // step is 0.1 and the sway moves by 1.
        const float step = std::min(set.swaySpeedLimit, v) * dt;
        play.sway[0] += vx * step;
        play.sway[1] += vy * step;
        // The distance is the one measured before this step; within 10 units a new target is drawn
        // below.
        if (std::sqrt(dx * dx + dy * dy) > 10.0f) {
            return;
        }
    }
    float sx = randomUint() % 2u == 0 ? 1.0f : -1.0f;
    float sy = randomUint() % 2u == 0 ? 1.0f : -1.0f;
    sx *= signOf(course.swayTarget[0] - course.swayFrom[0]);
    sy *= signOf(course.swayTarget[1] - course.swayFrom[1]);
    course.swayFrom[0] = course.swayTarget[0];
    course.swayFrom[1] = course.swayTarget[1];
    // Gives a whole number from 0 up to one less than the span's whole part; a span below 1 gives
    // 0, which also avoids a modulo by zero. Limits of 20 and 50 yield 20 to 49.
    const auto below = [](float span) {
        // A table row can hold any float: the span is bounded before it becomes an integer.
        return span >= 1.0f ? static_cast<float>(randomUint() % static_cast<std::uint32_t>(std::min(span, 16777216.0f)))
                            : 0.0f;
    };
    const float rx = below(set.swayMaxX - set.swayMinX) + set.swayMinX;
    const float ry = below(set.swayMaxY - set.swayMinY) + set.swayMinY;
    if (course.swaySigns.count() == 0) {
        (void)course.swaySigns.pushBack(Mg16::SwaySign{sx, sy});
    } else {
        // Each new target lies on the other side of the last one.
        Mg16::SwaySign& last = course.swaySigns[0];
        if (sx == last.x) {
            sx = -sx;
        }
        if (sy == last.y) {
            sy = -sy;
        }
        last = Mg16::SwaySign{sx, sy};
    }
    // The offset is added after the sign, so vertical targets alternate around swayOffsetY and
    // horizontal ones around zero.
    course.swayTarget[0] = rx * sx;
    course.swayTarget[1] = ry * sy + set.swayOffsetY;
}

void MG16::buildCoursePath() {
    const MG16MapSet& set = *course.mapSet;
    const float q = (set.farDepth - set.nearDepth) / 4.0f;
    Zizuz::Math::Vector4 points[Mg16::Course::kPathPoints];
    for (std::uint32_t k = 0; k < Mg16::Course::kPathPoints; ++k) {
        const float f = kPathFactors[k];
        // Points are evenly spaced in depth. With depths of 0 and 400 and a horizontal sway of 60,
        // point 2 lies at z 200 and x -13.
        points[k] = Vector4(-play.sway[0] * f, play.sway[1] * f, set.nearDepth + static_cast<float>(k) * q, 0.0f);
    }
    course.path.build(points, Mg16::Course::kPathPoints);
}

void MG16::placeCoursePieces() {
    const MG16MapSet& set = *course.mapSet;
    const std::uint32_t vertices = Mg16::floorVertexCount(set);
    float* scratch = nullptr;
    if (course.pieces[0].count() != 0) {
        scratch = reinterpret_cast<float*>(borrowSpriteTemporaryBuffer(vertices * Mg16::kFloorFloats * sizeof(float)));
        if (scratch == nullptr) {
            // No scratch buffer: everything keeps last frame's place.
            return;
        }
    }
    const float* v = play.compositionValues;
    // In parameter units this is a quarter of a floor row, close enough behind a piece to give the
    // path's local direction.
    const float back = set.rowSpacing / set.farDepth;
    for (std::uint32_t k = 0; k < 3; ++k) {
        for (std::uint32_t j = 0; j < course.pieces[k].count(); ++j) {
            Mg16::CoursePiece& piece = course.pieces[k][j];
            const MG16MapPiece& row = *piece.row;
            if (k == 0) {
                if (piece.meshInstance != nullptr || piece.mesh != nullptr || scratch != nullptr) {
                    fillFloor(piece, scratch);
                }
                continue;
            }
            const bool fixed = k == 1 && j == 1;
            const float p = fixed ? kFixedParam : piece.param;
            const Vector3 a = course.path.evaluate(p, false);
            const Vector3 b = course.path.evaluate(fixed ? -2.0f : p - back, false);
            float pitch = 0.0f;
            float yaw = 0.0f;
            courseAngles(a, b, pitch, yaw);
            if (k == 1 && piece.object != nullptr) {
                // Value 13 pushes both sides outward: with 5, a rightSide of 30 gives 35 and a
                // leftSide of 30 gives -35. A row with neither uses its plain offset.
                const float side = row.rightSide != 0.0f  ? row.rightSide + v[13]
                                   : row.leftSide != 0.0f ? -(v[13] + row.leftSide)
                                                          : row.offset[0];
                const float height = row.offset[1] - v[12];
                piece.object->setPosition(a + turned(Vector3(side, height, 0.0f), pitch, yaw));
                piece.object->setRotation(
                    Vector3(pitch, yaw + 180.0f * kCourseDegree + row.yawDegrees * kCourseDegree, 0.0f));
                piece.object->setScale(Vector3(row.scale[0], row.scale[1], row.scale[2]));
            } else if (k == 2 && piece.effect != nullptr) {
                // Effects add their offset along the world axes, while an object's offset is
                // turned with the path.
                piece.effect->setPosition(
                    Vector3(a.getX() + row.offset[0], a.getY() + row.offset[1] - v[12], a.getZ()));
                piece.effect->setRotation(pitch, yaw + 180.0f * kCourseDegree, 0.0f);
                piece.effect->setScale(Vector3(row.scale[0], row.scale[0], row.scale[0]));
            }
        }
    }
    if (scratch != nullptr) {
        returnSpriteTemporaryBuffer(reinterpret_cast<std::uint8_t*>(scratch));
    }
}

// The buffer must hold floorVertexCount vertices, which is what the loop writes: 11 rows make 10
// gaps of 12 vertices, 120 in all.
void MG16::fillFloor(Mg16::CoursePiece& piece, float* out) {
    const MG16MapSet& set = *course.mapSet;
    const MG16MapPiece& row = *piece.row;
    const std::uint32_t n = static_cast<std::uint32_t>(set.rowCount);
    const float drop = play.compositionValues[12];
    float fogNear = 0.0f;
    float fogFar = 0.0f;
    Vector3 tint(0.5f, 0.5f, 0.5f);
    if (const FieldMap* field = Mg16::currentField()) {
        fogNear = field->m_fogRange.current.getX();
        fogFar = field->m_fogRange.current.getY();
        tint = field->m_fogColour.current;
    }
    const auto rowPoint = [&](std::uint32_t k) {
        // Row 0 is the far end and later rows come nearer: with a farDepth of 400 and a spacing of
        // 20, row 5 has parameter 3.
        return course.path.evaluate(4.0f * (set.farDepth - static_cast<float>(k) * set.rowSpacing) / set.farDepth,
                                    false);
    };
    const auto edges = [&](std::uint32_t k, Vector3& left, Vector3& right) {
        const Vector3 c = rowPoint(k);
        const Vector3 next = rowPoint(k + 1 < n ? k + 1 : k);
        float pitch = 0.0f;
        float yaw = 0.0f;
        courseAngles(next, c, pitch, yaw);
        left = c + turned(Vector3(-row.halfWidth, -drop, 0.0f), pitch, yaw);
        right = c + turned(Vector3(row.halfWidth, -drop, 0.0f), pitch, yaw);
    };
    const auto put = [&](float*& at, const Vector3& p, float u, float v, std::uint32_t k) {
        float tintAmount = 0.0f;
        if (fogFar != fogNear) {
            tintAmount = (p.getZ() - fogNear) / (fogFar - fogNear);
        }
        float colour[3] = {1.0f, 1.0f, 1.0f};
        if (tintAmount > 0.0f) {
            tintAmount = std::min(tintAmount, 1.0f);
            for (int c = 0; c < 3; ++c) {
                // A tint channel of 0.5 is neutral and higher ones brighten past 1: 0.9 at half
                // fog gives 1.2.
                colour[c] = 1.0f + tintAmount * (tint[c] - 0.5f);
            }
        }
        // The last value is 0 only on the far row, so the strip fades in across its first gap.
        const float vertex[Mg16::kFloorFloats] = {p.getX(), p.getY(), p.getZ(), 0.0f, 0.0f, 0.0f, u, v,
                                            colour[0], colour[1], colour[2], k == 0 ? 0.0f : 1.0f};
        std::copy(vertex, vertex + Mg16::kFloorFloats, at);
        at += Mg16::kFloorFloats;
    };
    float* at = out;
    float v = piece.scrollV();
    const float u0 = piece.scrollU;
    const float u1 = piece.scrollU + row.uSpan;
    for (std::uint32_t k = 0; k + 1 < n; ++k) {
        Vector3 l0, r0, l1, r1;
        edges(k, l0, r0);
        edges(k + 1, l1, r1);
        // The same quad is written twice with left and right swapped, which reverses the winding
        // for the second face.
        for (int face = 0; face < 2; ++face) {
            const Vector3& e1k = face == 0 ? l0 : r0;
            const Vector3& e1n = face == 0 ? l1 : r1;
            const Vector3& e2k = face == 0 ? r0 : l0;
            const Vector3& e2n = face == 0 ? r1 : l1;
            // V runs on through both faces, so a gap uses two steps: with a vStep of 0.25 the
            // faces cover 0 to 0.25 and 0.25 to 0.5.
            const float vn = v + row.vStep;
            put(at, e1k, u0, v, k);
            put(at, e1n, u0, vn, k + 1);
            put(at, e2n, u1, vn, k + 1);
            put(at, e1k, u0, v, k);
            put(at, e2n, u1, vn, k + 1);
            put(at, e2k, u1, v, k);
            v = vn;
        }
    }
    if (piece.meshInstance != nullptr) {
        (void)updateDynamicPrimitive(piece.meshInstance, Mg16::kFloorFormat, out, Mg16::floorVertexCount(set), nullptr, 0);
    }
}
