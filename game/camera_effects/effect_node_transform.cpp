// The geometric and visual half of a node instance's frame: the transform
// from its tracks, motion, attachment and billboarding, the ground snap, the
// colour with tint and fog, the texture scroll, culling and the cull sphere.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_mesh_entry.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/effect_trail_work.h"
#include "game/camera_effects/effect_world.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::lengthSqr;
using Zizuz::Math::normalize;
using Zizuz::Math::kPi;

namespace {

Matrix4 eulerMatrix(const Vector3& r) {
    // Most nodes never turn: no sines for them.
    if (r.getX() == 0.0f && r.getY() == 0.0f && r.getZ() == 0.0f) {
        return Matrix4::identity();
    }
    Matrix4 m;
    (void)eulerToMatrix4(m, r.getX(), r.getY(), r.getZ());
    return m;
}

// A bytewise test: a matrix holding -0.0 counts as different, which costs a multiplication but
// does not change the result.
bool isIdentity(const Matrix4& m) {
    static const Matrix4 kIdentity = Matrix4::identity();
    return std::memcmp(&m, &kIdentity, sizeof m) == 0;
}

// Gives a times b, so b acts first on a point. Only a is tested for identity.
Matrix4 affine(const Matrix4& a, const Matrix4& b) {
    // Most placements leave the matrix as it is.
    if (isIdentity(a)) {
        return b;
    }
    Matrix4 out;
    (void)multiplyAffine(a, out, b);
    return out;
}

// Drops translation and scale, so that attaching to another matrix passes on its orientation
// alone.
Matrix4 rotationOnly(const Matrix4& m) {
    return isIdentity(m) ? m : Matrix4(normalizedRotation(m), Vector3::zero());
}

// A rotation whose third axis is the direction.
Matrix4 facing(const Vector3& forward) {
    // A zero direction cannot be normalized, so it gives no rotation.
    if (lengthSqr(forward) <= 0.0f) {
        return Matrix4::identity();
    }
    const Vector3 f = normalize(forward);
    // Close to vertical, the cross product with the Y axis would nearly vanish, so Z serves as the
    // up axis there.
    const Vector3 up = std::fabs(f.getY()) > 0.999f ? Vector3::zAxis() : Vector3::yAxis();
    const Vector3 side = normalize(Zizuz::Math::cross(up, f));
    return Matrix4(Matrix3(side, Zizuz::Math::cross(f, side), f), Vector3::zero());
}

// The sign of the limit chooses the side it bounds, and 0 means no limit. With -5, a value of -8
// becomes -5 while 8 stays 8.
float clampLimit(float value, float limit) {
    if (limit > 0.0f && value > limit) {
        return limit;
    }
    if (limit < 0.0f && value < limit) {
        return limit;
    }
    return value;
}

// The first texture layer blends by multiplication (or subtraction).
std::uint16_t firstLayerMode(const EffectNode& node, const KX3EffectMgr& manager) {
    return node.textureLayers.count() != 0 ? node.textureLayers[0].mode : manager.getDefaultTextureLayer().mode;
}

}  // namespace

// Works from the inside out: track values, scale, rotation, revolution, displacement, attachment,
// ground, then billboarding, pivot and layout. The parent's world values are read as they stand,
// so a parent has to be updated before its children. Work, its manager and the node are used
// without a null check.
void EffectNodeWork::updateTransform(float dt) {
    EffectPlayWork& owner = *work;
    KX3EffectMgr& manager = *owner.manager;
    const EffectWorld& world = manager.getWorld();
    const bool mirrored = (owner.playFlags & EffectPlayWork::kMirror) != 0;
    Vector3 p = trackValue(kTrackPosition).getXYZ();
    Vector3 r = trackValue(kTrackRotation).getXYZ() * FMath::kDegreesToRadians;
    Vector3 s = trackValue(kTrackScale).getXYZ();
    const Vector3 v = trackValue(kTrackRevolution).getXYZ() * FMath::kDegreesToRadians;
    const Vector3 lastPosition = worldPosition;
    const bool firstFrame = age == 0.0f;
    // A node without scale keys gets unit size instead of the value held by its track.
    if (node->keys[kTrackScale].count() == 0) {
        s = Vector3(1.0f, 1.0f, 1.0f);
    }
    if (mirrored) {
        r = -r;
    }
    // Jump.
    currentVerticalSpeed = verticalSpeed;
    if (gravity != 0.0f) {
        // The arc is worked out from the time since the last bounce and not summed frame by frame.
        // With speed 4, gravity 10 and 0.5 elapsed, the height gains 2 - 1.25 = 0.75 and the
        // current speed is -1.
        p.setY(p.getY() + verticalSpeed * sinceBounce - gravity * sinceBounce * sinceBounce * 0.5f);
        currentVerticalSpeed = verticalSpeed - gravity * sinceBounce;
    }
    // The parent's present scale is used with 0x4000; otherwise 0x20000 selects the scale stored
    // at spawn. The two are never combined.
    if ((instanceFlags & 0x4000) != 0 && parent != nullptr) {
        p = Zizuz::Math::mulPerElem(p, parent->worldScale);
        s = Zizuz::Math::mulPerElem(s, parent->worldScale);
    } else if ((instanceFlags & 0x20000) != 0) {
        p = Zizuz::Math::mulPerElem(p, spawnScale);
        s = Zizuz::Math::mulPerElem(s, spawnScale);
    }
    // The work's scale goes into this copy only. s is stored later as worldScale without it, so a
    // child that inherits worldScale does not get the work's scale twice.
    Vector3 scaled = s;
    for (int axis = 0; axis < 3; ++axis) {
        // Flags 0x100000, 0x200000 and 0x400000 exempt x, y and z in turn from the work's scale.
        if ((instanceFlags & (0x100000u << axis)) == 0) {
            // The work's x is already negative when mirrored.
            scaled[axis] *= owner.scale[axis];
        }
    }
    localMatrix = Matrix4::scale(scaled);
    // moveDirection is refreshed further down, so the node faces along an earlier frame's
    // movement.
    rotationMatrix = (instanceFlags & 0x400) != 0 ? facing(moveDirection) : eulerMatrix(r);
    localMatrix = affine(rotationMatrix, localMatrix);
    const Matrix4 h = eulerMatrix(v);
    // The revolution always swings the position around the origin; only with this flag does it
    // turn the node itself as well.
    if ((instanceFlags & 0x80000) != 0) {
        rotationMatrix = affine(h, rotationMatrix);
        localMatrix = affine(h, localMatrix);
    }
    if ((instanceFlags & 0x800000) == 0) {
        // The x scale is negative for a mirrored work, and fabs keeps that sign out of the offset.
        p = Zizuz::Math::mulPerElem(p, Vector3(std::fabs(owner.scale[0]), owner.scale[1], owner.scale[2]));
    }
    // No motion on the first frame, so the node appears at its starting offset before it moves.
    if (!firstFrame) {
        if (node->motionBlock != nullptr) {
            acceleration += jerk * dt;
            for (int c = 0; c < 3; ++c) {
                // The limits for the three axes sit at 64, 68 and 72 in the motion block.
                acceleration[c] = clampLimit(acceleration[c], node->motionBlock->floatAt(64 + 4 * c));
            }
        }
        // With a move hook the displacement is left entirely to the hook; the built-in step is not
        // added on top.
        if ((node->instanceFlags & 0x8) != 0 && owner.moveHook != nullptr) {
            float step = dt;
            owner.moveHook(this, &step, nullptr);
        } else {
            displacement += velocity * dt + acceleration * dt;
        }
    }
    p += displacement;
    Vector3 translation = (h * p).getXYZ() + h.getTranslation();
    // Takes the height from before the revolution, so the node circles without rising or sinking.
    if ((instanceFlags & 0x40000) != 0) {
        translation.setY(p.getY());
    }
    // Follows a live orientation, taken from the external matrix first, then the parent, then the
    // work. The 0x10000 branch uses the rotation stored at spawn instead. r gathers the added
    // angles too, because billboards take their roll from it.
    if ((instanceFlags & 0x2000) != 0) {
        Matrix4 base = owner.rotation;
        if (externalMatrix != nullptr) {
            base = rotationOnly(*externalMatrix);
        } else if (parent != nullptr) {
            base = parent->rotationMatrix;
            r += parent->worldRotation;
        } else {
            base = rotationOnly(owner.rotation);
        }
        rotationMatrix = affine(base, rotationMatrix);
        localMatrix = affine(base, localMatrix);
        translation = (base * translation).getXYZ();
    } else if ((instanceFlags & 0x10000) != 0) {
        rotationMatrix = affine(spawnRotation, rotationMatrix);
        localMatrix = affine(spawnRotation, localMatrix);
        translation = (spawnRotation * translation).getXYZ();
        r += spawnEuler;
    }
    if (mirrored) {
        localMatrix.setCol(0, -localMatrix.getCol(0));
    }
    // 0x1000 follows the current position of whatever the node is attached to, while 0x8000 stays
    // at the spawn point unless an external matrix is set.
    if ((instanceFlags & 0x1000) != 0) {
        translation += externalMatrix != nullptr ? externalMatrix->getTranslation()
                       : parent != nullptr       ? parent->worldPosition
                                                 : owner.position;
    } else if ((instanceFlags & 0x8000) != 0) {
        translation += externalMatrix != nullptr ? externalMatrix->getTranslation() : spawnPosition;
    }
    worldPosition = translation;
    worldRotation = r;
    worldScale = s;
    // Landing.
    if (gravity != 0.0f) {
        float floor = owner.groundHeight;
        const float bounce = effectNodeParam(*node, 5);
        // The ground query is skipped while a node that has not landed is rising and has no
        // bounce, since such a node is not coming down yet. Without the query the work's ground
        // height serves as floor.
        if ((instanceFlags & 0x1000000) != 0 &&
            !(currentVerticalSpeed >= 0.0f && (frameBits & kLanded) == 0 && bounce == 0.0f)) {
            EffectGroundProbe probe;
            probe.point = translation;
            // The hint takes its height from the previous position, which lies above the ground
            // even when this step has carried the node below it.
            probe.hint = Vector3(translation.getX(), lastPosition.getY(), translation.getZ());
            if (manager.queryGroundAt(probe)) {
                floor = probe.point.getY();
            }
        }
        if (translation.getY() <= floor) {
            frameBits |= kLanded;
            // A sticking node never bounces, whatever its bounce parameter says.
            if ((instanceFlags & 0x800) != 0) {
                frameBits |= kLanded | kStuck;
            } else if (bounce != 0.0f) {
                // Falling at 5 with a bounce of 0.5 starts a new arc at 2.5. Falling at 0.6 gives
                // 0.3, which is under 0.4, so gravity is switched off and the hopping ends.
                verticalSpeed = -currentVerticalSpeed * bounce;
                sinceBounce = 0.0f;
                if (verticalSpeed < 0.4f) {
                    gravity = 0.0f;
                }
                spawnPosition.setY(owner.groundHeight);
                if (parent == nullptr) {
                    // Without this flag a parentless node no longer follows the work, and 0x8000,
                    // if set, places it from the spawn position changed above.
                    instanceFlags &= ~0x1000u;
                }
            }
        }
    } else if (node->groundBlock != nullptr) {
        // updateGroundSnap reads and moves the matrix translation, so it is written before the
        // call and read back after it.
        localMatrix.setTranslation(translation);
        updateGroundSnap();
        translation = localMatrix.getTranslation();
        worldPosition = translation;
    }
    // A node that hardly moves keeps its last direction, as a tiny step would give a random
    // heading.
    if ((instanceFlags & 0x400) != 0 && lengthSqr(translation - lastPosition) > 9.999999e-9f) {
        moveDirection = translation - lastPosition;
    }
    const bool screenSpace = isScreenSpace();
    KX3CameraMngr* camera = world.getCameraMngr();
    // Turns and stretches the offset by the work's place relative to the camera target, seen in
    // the view. For a work at (3, 4) the distance is 5, and an offset of (0, 1) becomes (3, 4)
    // before x is widened by 16/9 to about 5.33.
    if (node->screenMode == 2 && (nodeFlags & 0x10) != 0 && camera != nullptr) {
        const Matrix4 view = camera->getRotationMatrix();
        const Vector3 a = (view * (owner.position - camera->getTargetTarget())).getXYZ();
        const float angle = std::atan2(a.getX(), a.getY());
        const float distance = std::sqrt(a.getX() * a.getX() + a.getY() * a.getY());
        const float c = std::cos(-angle), sn = std::sin(-angle);
        translation = Vector3((translation.getX() * c - translation.getY() * sn) * distance * 1.7777778f,
                              (translation.getX() * sn + translation.getY() * c) * distance, translation.getZ());
    }
    // Billboarding builds the matrix anew, so the x and y turns made above are lost; only the z
    // angle, the scale and the translation are carried over.
    if ((nodeFlags & 0xC) != 0) {
        Matrix4 base;
        if (screenSpace) {
            base = world.getScreenMatrix();
        } else if ((nodeFlags & 0x8) != 0) {
            if (world.isVrMode() && camera != nullptr) {
                // Only the heading is taken from the view direction, so the node stays upright
                // when the head tilts.
                const Vector3 f = camera->getViewDirection();
                base = Matrix4::rotationY(std::atan2(-f.getX(), -f.getZ()));
            } else {
                base = camera != nullptr ? camera->getYawMatrix() : Matrix4::identity();
            }
        } else if (node->nodeType == 0 || node->nodeType == 3 || node->nodeType == 12 || node->nodeType == 13) {
            // These types share one orientation for the whole view; the others turn towards the
            // camera from their own position.
            base = manager.getBillboardMatrix();
        } else {
            base = facing(manager.getCameraPosition() - translation);
        }
        float roll = r.getZ();
        if ((instanceFlags & 0x400) != 0) {
            const Vector3 moved = (matrixInverseAffine(rotationOnly(base)) * moveDirection).getXYZ();
            // Measures the movement in the billboard's plane. Moving right gives an angle of pi/2
            // and a roll of 3pi/2, which turns the node's y axis to the right.
            roll = lengthSqr(moved) > 0.0f ? 2.0f * kPi - std::atan2(moved.getX(), moved.getY()) : 0.0f;
        }
        Matrix4 built = affine(rotationOnly(base), Matrix4::rotationZ(roll));
        // Recovers the full scale, including the work's share and the mirror sign: s = 2 and
        // scaled = 6 give 2 * 6 / 2 = 6. An axis of size zero is divided by 1 and stays zero.
        const Vector3 ws = Zizuz::Math::mulPerElem(
            worldScale, Vector3(scaled.getX() / (s.getX() != 0.0f ? s.getX() : 1.0f),
                                scaled.getY() / (s.getY() != 0.0f ? s.getY() : 1.0f),
                                scaled.getZ() / (s.getZ() != 0.0f ? s.getZ() : 1.0f)));
        if (!(ws.getX() == 1.0f && ws.getY() == 1.0f && ws.getZ() == 1.0f)) {
            built = affine(built, Matrix4::scale(ws));
        }
        built.setTranslation(translation);
        localMatrix = built;
    } else {
        localMatrix.setTranslation(translation);
    }
    worldPosition = translation;
    Matrix4 result = localMatrix;
    // A zero in the last element marks a pivot that is not in use. The pivot is applied inside the
    // node's own space, before rotation and placement.
    if (pivot.getElem(3, 3) != 0.0f) {
        result = affine(result, pivot);
    }
    // Taken ahead of the layout matrix and the camera offset, so the fog in updateColour does not
    // see either of them.
    finalPosition = result.getTranslation();
    if (owner.layoutMatrix != nullptr) {
        result = affine(*owner.layoutMatrix, result);
    }
    worldMatrix = result;
    // Shifts only the drawn matrix along the line to the camera, towards it for a positive offset.
    // worldPosition stays put, so children do not inherit the shift.
    if (isAlive() && !isDummy() && !screenSpace) {
        const float z = owner.nodeCameraOffset + node->cameraOffset;
        const Vector3 toCamera = manager.getCameraPosition() - worldMatrix.getTranslation();
        if (z != 0.0f && lengthSqr(toCamera) > 0.0f) {
            worldMatrix.setTranslation(worldMatrix.getTranslation() + normalize(toCamera) * z);
        }
    }
    // On the first frame lastPosition is not yet a position of this node's path, so both ends are
    // made equal.
    previousPosition = firstFrame ? worldPosition : lastPosition;
    if (node->extentBlock != nullptr && node->extentBlock->word0 < 3) {
        // Shapes 0 to 2; the index 3 the block allows has no row.
        static constexpr float kShapes[3][2] = {{0.5f, 0.5f}, {0.5f, 1.0f}, {0.5f, 1.0f}};
        const float* shape = kShapes[node->extentBlock->word0];
        hookExtent = Vector3(shape[0] * worldScale.getX(), shape[1] * worldScale.getY(),
                             node->pivotOffset[1] * worldScale.getY());
    }
    // Comes last because the sphere is derived from the matrices and position settled above.
    if (isVisible()) {
        updateBounds();
    }
}

// Bit 0x1 of the block's first byte enables the snap, 0x2 repeats it each frame, 0x4 aligns to the
// slope, 0x8 moves the height and 0x10 averages several probes. The query result is kept in the
// node, so frames without a new probe still apply the stored offset and rotation.
void EffectNodeWork::updateGroundSnap() {
    const std::uint8_t* block = node->groundBlock != nullptr ? node->groundBlock->bytes : nullptr;
    if (block == nullptr || (block[0] & 0x1) == 0) {
        return;
    }
    KX3EffectMgr& manager = *work->manager;
    const Vector3 at = localMatrix.getTranslation();
    if ((state & kSnapPending) != 0) {
        state &= ~kSnapPending;
        // With ground collision off, the node is treated as standing on level ground at its own
        // height.
        if (!manager.isGroundCollisionEnabled()) {
            groundPoint = at;
            groundNormal = Vector3::yAxis();
            heightOffset = 0.0f;
            alignRotation = Matrix4::identity();
            probeMatrix = Matrix4::identity();
            return;
        }
        frameBits |= kSnapped | kSmoothing;
        // An unmoved node reuses its last result; the comparison uses the matrix as it was before
        // snapping.
        if (probed == 0 || !matrixEquals(probeMatrix, localMatrix)) {
            EffectGroundProbe probe;
            probe.point = at;
            // The hint lies 1 above the last snapped height: at y = 10 with an offset of 2 it is
            // 13.
            probe.hint = Vector3(at.getX(), at.getY() + heightOffset + 1.0f, at.getZ());
            // If the query finds nothing, the node's own height and a vertical normal remain,
            // which gives an offset of 0.
            float height = at.getY();
            Vector3 normal = Vector3::yAxis();
            if (manager.queryGroundAt(probe)) {
                height = probe.point.getY();
                normal = probe.normal;
            }
            if ((block[0] & 0x10) != 0) {
                // Four more probes sit 0.45 from the centre, turned with the node. Those that miss
                // are left out of the mean, while the centre always counts: 1.0 with hits at 1.2
                // and 1.4 gives 3.6 / 3 = 1.2.
                float sum = height;
                Vector3 normals = normal;
                std::uint32_t hits = 1;
                for (int k = 0; k < 4; ++k) {
                    const float a = static_cast<float>(k) * kPi * 0.5f;
                    const Vector3 offset = (rotationOnly(localMatrix) *
                                            Vector3(0.45f * std::sin(a), 0.0f, 0.45f * std::cos(a))).getXYZ();
                    EffectGroundProbe around;
                    around.point = at + offset;
                    around.hint = Vector3(around.point.getX(), probe.hint.getY(), around.point.getZ());
                    if (manager.queryGroundAt(around)) {
                        sum += around.point.getY();
                        normals += around.normal;
                        ++hits;
                    }
                }
                height = sum / static_cast<float>(hits);
                normal = lengthSqr(normals) > 0.0f ? normalize(normals) : normal;
            }
            const std::int8_t limitByte = static_cast<std::int8_t>(block[1]);
            // The steepest tilt in degrees: a byte of 0 means 22, and -1 turns the limit off.
            const float limit = limitByte == 0 ? 22.0f : static_cast<float>(limitByte);
            if (limitByte != -1 && lengthSqr(normal) > 0.0f) {
                const float angle = clampedAcos(normal.getY()) * FMath::kRadiansToDegrees;
                if (angle > limit) {
                    const Vector3 axis = Zizuz::Math::cross(Vector3::yAxis(), normal);
                    if (lengthSqr(axis) > 0.0f) {
                        // Tilts the normal back towards vertical by the excess only, so a slope of
                        // 30 degrees under a limit of 22 is turned back by 8.
                        const Matrix3 back =
                            Matrix3::rotation(-(angle - limit) * FMath::kDegreesToRadians, normalize(axis));
                        normal = normalize(back * normal);
                    }
                }
            }
            groundNormal = normal;
            groundPoint = Vector3(at.getX(), height, at.getZ());
            probeMatrix = localMatrix;
            probed = 1;
        }
        // Measured again even when the probe was reused, against the height of this frame.
        heightOffset = groundPoint.getY() - at.getY();
    }
    if ((block[0] & 0x8) != 0) {
        localMatrix.setTranslation(at + Vector3(0.0f, heightOffset, 0.0f));
    }
    if ((frameBits & kSmoothing) != 0) {
        // With no earlier normal to blend from, the first one is taken as it is.
        if (lengthSqr(smoothedNormal) < 1e-4f) {
            smoothedNormal = groundNormal;
        } else {
            const float d = lengthSqr(groundNormal - smoothedNormal);
            // k is the share of the gap closed in this call, so k = 0.1 moves a tenth of the way.
            // A step that would be one unit or longer goes straight to the target and ends the
            // smoothing.
            const float k = 8.0f * work->timeStep;
            if (d * k * k < 1.0f) {
                smoothedNormal = smoothedNormal + (groundNormal - smoothedNormal) * k;
            } else {
                smoothedNormal = groundNormal;
                frameBits &= ~kSmoothing;
            }
        }
    }
    if ((block[0] & 0x4) != 0) {
        // The rotation is rebuilt only on request; otherwise the stored one is applied again,
        // because localMatrix is made anew each frame.
        if ((state & kAlignPending) != 0) {
            state &= ~kAlignPending;
            const Vector3 n = lengthSqr(smoothedNormal) > 0.0f ? normalize(smoothedNormal) : Vector3::yAxis();
            alignRotation = Matrix4(Matrix3(Zizuz::Math::Quat::rotationBetween(Vector3::yAxis(), n)), Vector3::zero());
        }
        // Multiplying from the left would also swing the position around the origin, so the
        // translation is put back and the node tilts in place.
        const Vector3 keep = localMatrix.getTranslation();
        localMatrix = affine(alignRotation, localMatrix);
        localMatrix.setTranslation(keep);
        rotationMatrix = affine(alignRotation, rotationMatrix);
    }
    if ((block[0] & 0x2) != 0) {
        // Asks for a fresh probe and alignment next time; without this bit the first result is
        // kept.
        state |= kSnapPending | kAlignPending;
    }
}

// Starts from the tracks, then applies the parent, the work's colour, the environment tint, fog
// and finally the hook. The parent's node colours are read directly, so the parent has to be
// updated first.
void EffectNodeWork::updateColour() {
    EffectPlayWork& owner = *work;
    KX3EffectMgr& manager = *owner.manager;
    if (!isDummy()) {
        updateTextureScroll(owner.timeStep);
    }
    // A node without colour keys is opaque white.
    const Vector4& colourTrack =
        node->keys[kTrackColour].count() != 0 ? trackValue(kTrackColour) : Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    const Vector4& addTrack = trackValue(kTrackAddColour);
    nodeAlpha = colourTrack.getW();
    nodeColour = colourTrack.getXYZ();
    nodeAddColour = addTrack;
    // Alpha and colour are inherited under separate flags, and the additive colour follows the
    // colour flag.
    if (parent != nullptr && (instanceFlags & 0x2000000) != 0) {
        nodeAlpha *= parent->nodeAlpha;
    }
    if (parent != nullptr && (instanceFlags & 0x4000000) != 0) {
        nodeColour = Zizuz::Math::mulPerElem(nodeColour, parent->nodeColour);
        nodeAddColour = nodeAddColour + parent->nodeAddColour;
    }
    // A dummy draws nothing itself, so it gets final colours only when one of these flags asks for
    // them.
    if (!isDummy() || (instanceFlags & 0xE000000) != 0) {
        const std::uint16_t mode = firstLayerMode(*node, manager);
        // Layers of mode 3 take neither the work's colour nor tint nor fog, though the work's
        // alpha still applies.
        const bool multiply = mode == 3;
        Vector3 rgb = nodeColour;
        Vector3 add = nodeAddColour.getXYZ();
        if ((nodeFlags & 0x20000) == 0 && !multiply) {
            rgb = Zizuz::Math::mulPerElem(rgb, owner.finalColour.getXYZ());
            add = Zizuz::Math::mulPerElem(add, owner.finalColour.getXYZ());
        }
        if ((owner.playFlags & EffectPlayWork::kEnvironmentTint) != 0 && (nodeFlags & 0x2000) == 0 && !multiply) {
            for (int c = 0; c < 3; ++c) {
                // Blends from no change to the full tint: a tint of 0.5 at an amount of 0.5 gives
                // a factor of 0.75.
                const float factor = 1.0f + (owner.environmentTint[c] - 1.0f) * owner.tintAmount;
                rgb[c] *= factor;
                add[c] *= factor;
            }
        }
        finalColour = Vector4(rgb, nodeAlpha * owner.finalColour.getW());
        finalAddColour = Vector4(add, nodeAddColour.getW());
        if ((nodeFlags & 0x40000) == 0) {
            finalAddColour = finalAddColour + owner.finalAddColour;
        }
        const EffectFog fog = manager.getWorld().getFog();
        if (fog.enabled && !multiply && (nodeFlags & 0x2000) == 0 && (owner.playFlags & EffectPlayWork::kNoFog) == 0 &&
            !isScreenSpace()) {
            const float f = effectFogAmount(fog, manager.viewDepth(finalPosition), finalPosition.getY(),
                                            (nodeFlags & 0x10000) != 0);
            if (f > 0.0f) {
                // Mode 4 fades towards black, the others towards the fog colour.
                if (mode == 4) {
                    for (int c = 0; c < 3; ++c) {
                        finalColour[c] *= 1.0f - f;
                        finalAddColour[c] *= 1.0f - f;
                    }
                } else {
                    for (int c = 0; c < 3; ++c) {
                        // With colour 1.0, fog 0.2 and f = 0.5 the result is 0.6. The additive
                        // part heads for half the fog colour, so 0 becomes 0.05.
                        finalColour[c] += (fog.colour[c] - finalColour[c]) * f;
                        finalAddColour[c] += (fog.colour[c] * 0.5f - finalAddColour[c]) * f;
                    }
                }
            }
        }
        // Called after the final colours are set, so the hook has the last word on them.
        if (owner.colorHook != nullptr) {
            owner.colorHook(this, nullptr, nullptr);
        }
    }
    if ((nodeFlags & 0x8000) != 0 && subject != nullptr) {
        // The subject gets the node's own track colours with alpha multiplied in, without the
        // parent, work or fog.
        subject->setColorScale(Vector4(colourTrack.getXYZ() * colourTrack.getW(), 1.0f));
        subject->setColorOffset(addTrack.getXYZ() * addTrack.getW());
    }
}

// Rect and offset are set afresh on each call; only the cell animation of case 2 carries state
// over, in its timer, column, row and frame count.
void EffectNodeWork::updateTextureScroll(float dt) {
    for (std::uint32_t n = 0; n < kUvSlots && n < node->textureLayers.count(); ++n) {
        const EffectTextureLayer& layer = node->textureLayers[n];
        EffectUvState& uvState = uv[n];
        for (int c = 0; c < 4; ++c) {
            uvState.rect[c] = layer.uvRect[c];
        }
        uvState.wrapU = (layer.flags & 0x80) != 0 ? 1 : 0;
        uvState.wrapV = (layer.flags & 0x200) != 0 ? 1 : 0;
        uvState.u = 0.0f;
        uvState.v = 0.0f;
        switch (layer.param16) {
            case 1: {
                // Speeds per hundredth of a second; only the fraction of the
                // distance matters.
                const float hundredths = 100.0f * age;
                // Capping the tick count bounds very long ages. With speed 0.03 at age 0.5 there
                // are 50 ticks, and 1.5 - 1 leaves an offset of 0.5.
                const float ticks = hundredths < 2.0e9f ? std::trunc(hundredths) : 2.0e9f;
                for (int c = 0; c < 2; ++c) {
                    const float speed = layer.params[c];
                    const float offset = speed * ticks - std::trunc(speed * hundredths);
                    (c == 0 ? uvState.u : uvState.v) = std::isfinite(offset) ? offset : 0.0f;
                }
                break;
            }
            case 2: {
                const float frameTime = layer.params[2];
                if (!(frameTime > 0.0f)) {
                    break;
                }
                const float cellWidth = layer.uvRect[2] - layer.uvRect[0];
                const float cellHeight = layer.uvRect[3] - layer.uvRect[1];
                uvState.timer -= dt;
                if (uvState.timer <= 0.0f) {
                    // The timer restarts at a full frame time, so a long step advances one cell at
                    // most, and a zero step advances none.
                    uvState.timer = frameTime;
                    if (dt != 0.0f) {
                        ++uvState.column;
                        if (static_cast<float>(uvState.column + 1) * cellWidth + layer.uvRect[0] >= 1.0f) {
                            ++uvState.row;
                            uvState.column = 0;
                        }
                        ++uvState.frames;
                        // Frame numbers run from 0 to param8a, so a value of 7 plays eight frames
                        // before starting over.
                        if (uvState.frames > static_cast<std::int32_t>(layer.param8a)) {
                            uvState.row = uvState.column = uvState.frames = 0;
                        }
                    }
                }
                uvState.u = static_cast<float>(uvState.column) * cellWidth;
                uvState.v = static_cast<float>(uvState.row) * cellHeight;
                break;
            }
            case 3:
                // The track supplies the whole rectangle in place of the layer's; only the first
                // three layers have a scroll track.
                if (n < 3) {
                    const Vector4& rect = trackValue(static_cast<Track>(kTrackScroll0 + n));
                    for (int c = 0; c < 4; ++c) {
                        uvState.rect[c] = rect[c];
                    }
                }
                break;
            default:
                break;
        }
    }
}

// Tests the sphere left by updateBounds against distance and view. It only ever sets culled and
// never clears it. A node whose radius is not positive is not culled here.
void EffectNodeWork::updateCulling() {
    if (node == nullptr || work == nullptr || isScreenSpace() || isDummy()) {
        return;
    }
    if ((work->state & EffectPlayWork::kStateHidden) != 0 || work->excluded != 0) {
        return;
    }
    if (localMatrix.getElem(3, 3) == 0.0f || !(cullRadius > 0.0f) ||
        (work->playFlags & EffectPlayWork::kNeverCulled) != 0) {
        return;
    }
    KX3EffectMgr& manager = *work->manager;
    // 999999 stands for no limit, so the smaller of the two limits wins and the distance test is
    // skipped when neither is set.
    const float managerLimit = manager.getDistanceLimit() > 0.0f ? manager.getDistanceLimit() : 999999.0f;
    const float workLimit = work->drawDistance > 0.0f ? work->drawDistance : 999999.0f;
    const float limit = managerLimit < workLimit ? managerLimit : workLimit;
    if (limit < 999999.0f) {
        // The radius is added so that a node goes only once its whole sphere is out of range: a
        // limit of 50 with radius 2 culls beyond 52.
        const float reach = limit + cullRadius;
        if (lengthSqr(cullCentre - manager.getCameraPosition()) > reach * reach) {
            culled = 1;
        }
    }
    const KX3CameraMngr* camera = manager.getWorld().getCameraMngr();
    if (camera != nullptr && camera->hasView() && !camera->isSphereVisible(cullCentre, cullRadius)) {
        culled = 1;
    }
}

// Derives a sphere that encloses the mesh at its present size; a trail brings its own.
void EffectNodeWork::updateBounds() {
    if (trail != nullptr) {
        cullCentre = trail->sphereCentre;
        cullRadius = trail->sphereRadius;
        return;
    }
    float radius = 0.0f;
    Vector3 centreOffset(0.0f, 0.0f, 0.0f);
    switch (node->nodeType) {
        case 0:
        case 12:
        case 13:
            // Half the diagonal of a unit square, so the corners stay inside the sphere at any
            // rotation.
            radius = 0.707107f;
            break;
        case 25:
        case 26:
            // Half the diagonal of a unit cube.
            radius = 0.866025f;
            break;
        default:
            if (node->meshEntry != nullptr && node->meshEntry->information.radius > 0.0f) {
                radius = node->meshEntry->information.radius;
                // Elements 12 to 14 hold the translation of the bounds matrix, which is the centre
                // of the mesh.
                const float* centre = node->meshEntry->information.localMatrix + 12;
                centreOffset = Vector3(centre[0], centre[1], centre[2]);
            } else {
                // Without known bounds the previous sphere stays, and while its radius is still 0
                // updateCulling leaves the node alone.
                return;
            }
            break;
    }
    Vector3 lengths;
    columnLengths3(lengths, localMatrix);
    float longest = lengths.getX() > lengths.getY() ? lengths.getX() : lengths.getY();
    longest = longest > lengths.getZ() ? longest : lengths.getZ();
    // The longest axis covers the others: scales of 1, 3 and 2 with radius 0.5 give 1.5.
    cullRadius = longest * radius;
    cullCentre = lengthSqr(centreOffset) != 0.0f ? (worldMatrix * Vector4(centreOffset, 1.0f)).getXYZ()
                                                 : worldPosition;
}
