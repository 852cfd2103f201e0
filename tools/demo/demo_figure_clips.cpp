/*
 * Computes joint rotations and a root position for a figure at a given time from sines and eased
 * ramps, then samples them into animation objects. figurePose looks the clip up by name, clamps
 * the time and passes a Poser to the pose function for the rig's kind, which writes into the pose
 * vector. buildFigureClip calls figurePose once per key and copies the stored poses into channels
 * that share one array of times. posedPosition reads a pose back, walking up the parents to place
 * a single joint. Angles are in radians, and Poser and buildFigureClip take joint 0 as the root.
 */
#include "tools/demo/demo_figure_clips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "tools/cluster/fixture_objects.h"

namespace DemoTool {
namespace {

// A full circle in radians. For a whole n, sin(n * kTurn * u) has the same value at u = 0 and u =
// 1, so a loop built from such terms joins up.
constexpr float kTurn = 6.2831853f;

using Quat = std::array<float, 4>;

// The quaternion product with w stored last. As a rotation the result applies b first and then a,
// so swapping the arguments changes the pose.
Quat multiply(const Quat& a, const Quat& b) {
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1], a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3], a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// The rotation by x about the x axis, then y about y, then z about z.
Quat turn(float x, float y, float z) {
    // A quaternion holds the sine and cosine of half the angle, hence the 0.5. With all three
    // angles 0 the product is (0, 0, 0, 1), the rest rotation.
    const Quat qx = {std::sin(0.5f * x), 0.0f, 0.0f, std::cos(0.5f * x)};
    const Quat qy = {0.0f, std::sin(0.5f * y), 0.0f, std::cos(0.5f * y)};
    const Quat qz = {0.0f, 0.0f, std::sin(0.5f * z), std::cos(0.5f * z)};
    return multiply(qz, multiply(qy, qx));
}

// Smoothly from 0 to 1 over [from, to].
float ease(float u, float from, float to) {
    // The clamp holds the result at 0 before from and at 1 after to, so a finished ramp stays
    // finished. to must differ from from, as their difference is the divisor. For ease(0.2, 0,
    // 0.8), s is 0.25 and the result 0.0625 * 2.5 = 0.156; the slope is 0 at both ends.
    const float s = std::clamp((u - from) / (to - from), 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

// Writes a pose joint by joint by name; names the rig lacks are skipped.
class Poser {
public:
    // Keeps references, so the rig and the pose vector must outlive the Poser, and the vector must
    // already hold one entry per joint.
    Poser(const FigureRig& rig, std::vector<FigureJointPose>& pose) : m_rig(rig), m_pose(pose) {}
    // Replaces the joint's rotation instead of adding to it: when a joint is set twice for one
    // pose, the later call wins.
    void set(const char* joint, float x, float y = 0.0f, float z = 0.0f) {
        const std::int32_t n = m_rig.find(joint);
        if (n >= 0) {
            m_pose[static_cast<std::size_t>(n)].rotation = turn(x, y, z);
        }
    }
    // Both sides of a pair: the left by (x, y, z), the right mirrored
    // across the figure (y and z turned the other way).
    void pair(const char* left, const char* right, float x, float y = 0.0f, float z = 0.0f) {
        set(left, x, y, z);
        set(right, x, -y, -z);
    }
    // The root moved from its rest place.
    void move(float dx, float dy, float dz) {
        // The offset is measured from the rig's rest place, not from the current translation, so a
        // second call discards the first. Needs at least one joint; figurePose returns early for
        // an empty rig.
        FigureJointPose& root = m_pose[0];
        root.translation = {m_rig.joints[0].offset[0] + dx, m_rig.joints[0].offset[1] + dy, m_rig.joints[0].offset[2] + dz};
    }

private:
    const FigureRig& m_rig;
    std::vector<FigureJointPose>& m_pose;
};

// Poses a walker. u runs from 0 to 1 over the clip and a through one full circle; looping clips
// use sines of a, one-shot clips use ease ramps or half a sine over u. Joints that a branch
// doesn't set keep the rest rotation.
void personPose(Poser& p, const std::string& clip, float t, float seconds) {
    const float u = t / seconds;
    const float a = kTurn * u;
    const float s = std::sin(a);
    const float c = std::cos(a);
    if (clip == "WAIT") {
        p.set("Spine", 0.03f * s);
        p.set("Chest", 0.02f * s);
        // The half-rate sine turns the head out to one side and back: it is 0 at u = 0, 1 at u =
        // 0.5 and 0 again at u = 1.
        p.set("Head", -0.03f * s, 0.05f * std::sin(0.5f * a));
        p.pair("LeftArm", "RightArm", 0.0f, 0.0f, 0.08f + 0.03f * s);
        p.pair("LeftForeArm", "RightForeArm", -0.15f);
        p.move(0.0f, -0.006f * (1.0f - c), 0.0f);
    } else if (clip == "WALK" || clip == "RUN") {
        const bool run = clip == "RUN";
        const float stride = run ? 0.8f : 0.45f;
        p.set("LeftUpLeg", -stride * s);
        p.set("RightUpLeg", stride * s);
        // max keeps the knee from going below its base bend: it ranges from 0.1 to 0.6 walking and
        // from 0.3 to 1.2 running. The right knee uses the negated sine, which puts it half a
        // cycle later.
        p.set("LeftLeg", (run ? 0.3f : 0.1f) + (run ? 0.9f : 0.5f) * std::max(0.0f, std::sin(a + 1.2f)));
        p.set("RightLeg", (run ? 0.3f : 0.1f) + (run ? 0.9f : 0.5f) * std::max(0.0f, -std::sin(a + 1.2f)));
        p.set("LeftFoot", 0.2f * std::max(0.0f, -s));
        p.set("RightFoot", 0.2f * std::max(0.0f, s));
        // Each arm swings against the leg on its own side. pair would give both arms the same x,
        // so the two sides are set separately and the z of 0.08 is mirrored by hand.
        p.set("LeftArm", (run ? 0.6f : 0.35f) * s, 0.0f, 0.08f);
        p.set("RightArm", -(run ? 0.6f : 0.35f) * s, 0.0f, -0.08f);
        p.pair("LeftForeArm", "RightForeArm", run ? -1.3f : -0.3f);
        p.set("Spine", run ? 0.18f : 0.04f, 0.08f * s);
        p.set("Chest", 0.0f, -0.06f * s);
        // Twice the frequency gives one bob per step, two per cycle. The height runs from -0.03 to
        // 0.01 walking and from -0.09 to -0.01 running.
        p.move(0.0f, (run ? 0.04f : 0.02f) * std::cos(2.0f * a) - (run ? 0.05f : 0.01f), 0.0f);
    } else if (clip == "TALK") {
        p.set("Spine", 0.03f * s);
        p.set("Head", 0.06f * std::sin(2.0f * a), 0.1f * s);
        // Cutting off the negative halves leaves six openings per clip with the jaw shut between
        // them.
        p.set("Jaw", 0.18f * std::max(0.0f, std::sin(6.0f * a)));
        p.set("RightArm", -0.5f - 0.2f * std::sin(2.0f * a), 0.0f, -0.2f);
        p.set("RightForeArm", -1.0f - 0.3f * std::sin(2.0f * a));
        p.set("LeftArm", 0.0f, 0.0f, 0.1f);
        p.set("LeftForeArm", -0.15f);
    } else if (clip == "ATTACK") {
        // Up and back, then down across the front, then back to rest.
        const float raise = ease(u, 0.0f, 0.35f);
        const float strike = ease(u, 0.35f, 0.55f);
        const float back = ease(u, 0.6f, 1.0f);
        // raise stays at 1 while strike runs, so the strike term has to outweigh it: the angle
        // goes from 0 to 2.6 at u = 0.35, to 2.6 - 3.5 = -0.9 at u = 0.55, holds until 0.6, and is
        // then scaled to 0 by (1 - back).
        p.set("RightArm", (2.6f * raise - 3.5f * strike) * (1.0f - back), 0.0f, -0.15f * raise * (1.0f - back));
        p.set("RightForeArm", -0.6f * raise * (1.0f - back));
        p.set("Spine", 0.2f * strike * (1.0f - back), (-0.3f * raise + 0.6f * strike) * (1.0f - back));
        p.set("LeftUpLeg", -0.5f * strike * (1.0f - back));
        p.set("LeftLeg", 0.4f * strike * (1.0f - back));
        p.set("RightUpLeg", 0.3f * strike * (1.0f - back));
        p.move(0.0f, -0.04f * strike * (1.0f - back), 0.15f * strike * (1.0f - back));
    } else if (clip == "DAMAGE") {
        // Half a sine: 0 at the start, 1 in the middle of the clip and 0 again at the end, so the
        // recoil returns to rest by itself.
        const float k = std::sin(3.1415927f * std::clamp(u, 0.0f, 1.0f));
        p.set("Spine", -0.35f * k);
        p.set("Head", -0.3f * k);
        p.pair("LeftArm", "RightArm", -0.3f * k, 0.0f, 0.5f * k);
        p.move(0.0f, -0.03f * k, -0.1f * k);
    } else if (clip == "DOWN") {
        // Backwards onto the ground (the root's fall is the rig's own
        // height: figurePose moves it).
        const float k = ease(u, 0.0f, 0.8f);
        // k reaches 1 at u = 0.8 and stays there, so the body lies still for the last fifth of the
        // clip, tipped by 1.45 radians, about 83 degrees.
        p.set("Hips", -1.45f * k);
        p.pair("LeftUpLeg", "RightUpLeg", -0.25f * k, 0.0f, 0.12f * k);
        p.pair("LeftLeg", "RightLeg", 0.3f * k);
        p.pair("LeftArm", "RightArm", -0.4f * k, 0.0f, 1.2f * k);
        p.set("Head", 0.2f * k);
    } else if (clip == "VICTORY") {
        const float raise = ease(u, 0.0f, 0.3f);
        // The jump fills u from 0.1 to 0.5 and peaks at 0.3. The sine is 0 at both edges of that
        // window, so switching to 0 outside it causes no jolt.
        const float jump = u > 0.1f && u < 0.5f ? std::sin(3.1415927f * (u - 0.1f) / 0.4f) : 0.0f;
        p.set("RightArm", 0.0f, 0.0f, -2.7f * raise);
        p.set("RightForeArm", 0.0f, 0.0f, -0.2f * raise);
        p.set("LeftArm", 0.0f, 0.0f, 0.3f * raise);
        p.set("LeftForeArm", -1.2f * raise);
        p.set("Head", -0.2f * raise);
        p.pair("LeftUpLeg", "RightUpLeg", -0.2f * jump);
        p.pair("LeftLeg", "RightLeg", 0.4f * jump);
        p.move(0.0f, 0.12f * jump, 0.0f);
    }
}

// Poses a four-legged figure with the same joint names as the walker, the arm joints serving as
// front legs.
void beastPose(Poser& p, const std::string& clip, float t, float seconds) {
    const float u = t / seconds;
    const float a = kTurn * u;
    const float s = std::sin(a);
    if (clip == "WAIT" || clip == "TALK") {
        p.set("Spine", 0.02f * s);
        p.set("Tail", 0.1f, 0.3f * std::sin(2.0f * a));
        p.set("Neck", 0.04f * s);
        p.set("Jaw", clip == "TALK" ? 0.3f * std::max(0.0f, std::sin(4.0f * a)) : 0.0f);
    } else if (clip == "WALK" || clip == "RUN") {
        const bool run = clip == "RUN";
        const float stride = run ? 0.8f : 0.4f;
        // Diagonal pairs together when walking; the front and the hind
        // pairs against each other when running.
        const float hind = run ? std::sin(a + 3.1415927f) : -s;
        p.set("LeftArm", -stride * s);
        p.set("RightArm", (run ? -stride * s : stride * s));
        p.set("LeftUpLeg", stride * hind);
        p.set("RightUpLeg", run ? stride * hind : -stride * hind);
        // The front lower legs fold in the first half of the cycle and the hind ones in the
        // second, as max cuts away the other half of the sine.
        p.pair("LeftForeArm", "RightForeArm", 0.3f * std::max(0.0f, s));
        p.pair("LeftLeg", "RightLeg", -0.3f * std::max(0.0f, -s));
        p.set("Spine", run ? 0.12f * s : 0.0f);
        p.set("Tail", 0.3f, 0.2f * s);
        p.move(0.0f, (run ? 0.04f : 0.015f) * std::cos(2.0f * a), 0.0f);
    } else if (clip == "ATTACK") {
        // The product of a rising and a falling ramp makes a window: 0 up to u = 0.2, 1 from 0.45
        // to 0.6, and back to 0 at the end.
        const float lunge = ease(u, 0.2f, 0.45f) * (1.0f - ease(u, 0.6f, 1.0f));
        p.move(0.0f, -0.05f * lunge, 0.35f * lunge);
        p.set("Neck", 0.35f * lunge);
        p.set("Jaw", 0.55f * lunge);
        p.pair("LeftArm", "RightArm", -0.5f * lunge);
        p.pair("LeftUpLeg", "RightUpLeg", 0.4f * lunge);
    } else if (clip == "DAMAGE") {
        const float k = std::sin(3.1415927f * std::clamp(u, 0.0f, 1.0f));
        p.move(0.0f, 0.0f, -0.15f * k);
        p.set("Neck", -0.4f * k);
        p.set("Tail", -0.5f * k);
    } else if (clip == "DOWN") {
        const float k = ease(u, 0.0f, 0.8f);
        // A turn about z rolls the body over sideways, where the walker tips about x. The drop in
        // the next line is a fixed distance, not one taken from the rig's height.
        p.set("Hips", 0.0f, 0.0f, 1.4f * k);
        p.move(0.0f, -0.3f * k, 0.0f);
        p.pair("LeftArm", "RightArm", -0.6f * k);
        p.set("Neck", 0.3f * k);
    } else if (clip == "VICTORY") {
        const float howl = ease(u, 0.0f, 0.3f);
        p.set("Neck", -0.7f * howl);
        p.set("Head", -0.3f * howl);
        p.set("Jaw", 0.5f * howl);
        p.set("Tail", 0.5f * howl, 0.4f * std::sin(3.0f * a));
    }
}

// Poses a fish. It never moves the root, which stays where figurePose put it, and clips without a
// branch of their own, such as ATTACK, swim at one beat.
void fishPose(Poser& p, const std::string& clip, float t, float seconds) {
    const float u = t / seconds;
    const float a = kTurn * u;
    if (clip == "DAMAGE") {
        // Hooked: a thrash, head and tail flung to one side and back.
        const float k = std::sin(3.1415927f * std::clamp(u, 0.0f, 1.0f));
        // k fades the two full swings in and out, so the thrash starts and ends at rest. Spine and
        // tail have opposite signs and bend against each other.
        p.set("Spine", 0.0f, 0.35f * k * std::sin(2.0f * a));
        p.set("Tail", 0.0f, -0.7f * k * std::sin(2.0f * a));
        p.set("Jaw", 0.4f * k);
    } else if (clip == "VICTORY" || clip == "DOWN") {
        // Held up out of the water: bent, the tail raised, still.
        const float k = ease(u, 0.0f, 0.5f);
        p.set("Tail", -0.4f * k);
        p.set("Spine", 0.15f * k);
    } else {
        // Swimming: the tail sweeps, the body against it; quicker the
        // faster the clip.
        const float beats = clip == "RUN" ? 3.0f : (clip == "WALK" ? 2.0f : 1.0f);
        const float s = std::sin(beats * a);
        p.set("Tail", 0.0f, 0.45f * s);
        // The 0.8 radian lag makes this joint follow the tail's sweep about an eighth of a beat
        // later. Whole beat counts keep the loop closed despite the lag.
        p.set("Tail1", 0.0f, 0.3f * std::sin(beats * a - 0.8f));
        p.set("Spine", 0.0f, -0.1f * s);
        p.set("Jaw", clip == "TALK" ? 0.25f * std::max(0.0f, std::sin(4.0f * a)) : 0.0f);
    }
}

void flyerPose(Poser& p, const std::string& clip, float t, float seconds) {
    const float u = t / seconds;
    const float a = kTurn * u;
    const bool fast = clip == "WALK" || clip == "RUN" || clip == "VICTORY";
    const float beats = fast ? 2.0f : 1.0f;
    const float flap = std::sin(beats * a);
    // Has to return here: the move at the end of the function would replace the fall with the
    // hover height.
    if (clip == "DOWN") {
        const float k = ease(u, 0.0f, 0.7f);
        p.move(0.0f, -0.85f * k, 0.0f);
        p.set("Hips", 1.2f * k);
        p.pair("LeftArm", "RightArm", 0.0f, 0.0f, -0.8f * k);
        return;
    }
    p.pair("LeftArm", "RightArm", 0.0f, 0.0f, 0.55f * flap);
    p.pair("LeftForeArm", "RightForeArm", 0.0f, 0.0f, 0.35f * std::sin(beats * a - 0.6f));
    p.pair("LeftUpLeg", "RightUpLeg", 0.2f);
    // lift and forward are collected in locals and applied by one move at the end, because every
    // move starts over from the rest place.
    float lift = 0.08f * std::sin(beats * a + 1.2f);
    float forward = 0.0f;
    if (clip == "WALK" || clip == "RUN") {
        p.set("Chest", clip == "RUN" ? 0.35f : 0.2f);
    } else if (clip == "ATTACK") {
        const float dive = ease(u, 0.2f, 0.5f) * (1.0f - ease(u, 0.6f, 1.0f));
        forward = 0.4f * dive;
        lift -= 0.3f * dive;
        // Replaces the wing rotation set above, so through the whole attack the flap is 0.2 wide
        // instead of 0.55, with a sweep about y added while dive is above 0.
        p.pair("LeftArm", "RightArm", 0.0f, 0.6f * dive, 0.2f * flap);
        p.set("Jaw", 0.4f * dive);
    } else if (clip == "DAMAGE") {
        const float k = std::sin(3.1415927f * std::clamp(u, 0.0f, 1.0f));
        forward = -0.15f * k;
        p.set("Chest", -0.4f * k);
    } else if (clip == "TALK") {
        p.set("Jaw", 0.3f * std::max(0.0f, std::sin(4.0f * a)));
    } else if (clip == "VICTORY") {
        lift += 0.15f * std::sin(0.5f * a);
    }
    p.move(0.0f, lift, forward);
}

}  // namespace

std::vector<FigureJointPose> figurePose(const FigureRig& rig, const char* clip, float t) {
    std::vector<FigureJointPose> pose(rig.joints.size());
    if (rig.joints.empty()) {
        return pose;
    }
    Poser poser(rig, pose);
    // Puts the root at its rest offset before the clip name is checked, so an unknown name still
    // yields a standing rest pose.
    poser.move(0.0f, 0.0f, 0.0f);
    float seconds = 1.0f;
    bool known = false;
    for (const FigureClip& figureClip : kFigureClips) {
        if (std::strcmp(figureClip.name, clip) == 0) {
            seconds = figureClip.seconds;
            known = true;
        }
    }
    if (!known) {
        return pose;
    }
    // Time past the end holds the last pose and does not wrap: WAIT at 2.5 gives the pose at 2.0.
    // Looping is up to the caller.
    const float time = std::clamp(t, 0.0f, seconds);
    if (rig.kind == FigureKind::kPerson) {
        personPose(poser, clip, time, seconds);
        if (std::strcmp(clip, "DOWN") == 0) {
            // Down to the ground: the hips a hand's breadth above it.
            const float k = ease(time / seconds, 0.0f, 0.8f);
            const float hips = rig.joints[0].offset[1];
            // The same 0 to 0.8 ramp as in personPose, so the fall and the tipping stay in step.
            // With hips resting at 0.94 the full move is 0.14 - 0.94 = -0.8, which leaves them at
            // 0.14.
            poser.move(0.0f, (0.14f - hips) * k, -0.3f * k);
        }
    } else if (rig.kind == FigureKind::kBeast) {
        beastPose(poser, clip, time, seconds);
    } else if (rig.kind == FigureKind::kFish) {
        fishPose(poser, clip, time, seconds);
    } else if (rig.kind == FigureKind::kFlyer) {
        flyerPose(poser, clip, time, seconds);
    }
    return pose;
}

std::array<float, 3> posedPosition(const FigureRig& rig, const std::vector<FigureJointPose>& pose, std::int32_t joint) {
    // From the joint up to the root: each step turns the point by the
    // parent's rotation and adds its translation.
    std::array<float, 3> point = {0.0f, 0.0f, 0.0f};
    // Starts at the joint's own origin, so the joint's own rotation has no effect on the result. A
    // negative joint skips the loop and returns (0, 0, 0).
    for (std::int32_t n = joint; n >= 0; n = rig.joints[static_cast<std::size_t>(n)].parent) {
        const FigureJointPose& local = pose[static_cast<std::size_t>(n)];
        const Quat& q = local.rotation;
        // point = rotate(q, point) + translation of n.
        const Quat v = {point[0], point[1], point[2], 0.0f};
        // q * v * conjugate(q) rotates the point. The conjugate stands in for the inverse only for
        // unit quaternions, which is what turn produces.
        const Quat turned = multiply(multiply(q, v), Quat{-q[0], -q[1], -q[2], q[3]});
        const float* offset = rig.joints[static_cast<std::size_t>(n)].offset;
        // Only the root's translation is filled in by the pose; the other joints take their offset
        // from the rig. Example: a child at (0, 1, 0) under a root at (0, 1, 0) turned 90 degrees
        // about x goes to (0, 0, 1) and ends at (0, 1, 1).
        const bool root = rig.joints[static_cast<std::size_t>(n)].parent < 0;
        for (int axis = 0; axis < 3; ++axis) {
            point[static_cast<std::size_t>(axis)] =
                turned[static_cast<std::size_t>(axis)] + (root ? local.translation[static_cast<std::size_t>(axis)] : offset[axis]);
        }
    }
    return point;
}

bool buildFigureClip(Zizuz::PCluster& cluster, const FigureRig& rig, const FigureClip& clip) {
    using namespace Zizuz;
    using namespace Zizuz::PAnimation;
    // One more key than intervals, so both ends get a key: RUN has 0.66 * 30 = 19.8, rounded to 20
    // intervals and 21 keys. The clip must be long enough for at least one interval, since keys -
    // 1 divides below.
    const std::uint32_t keys = static_cast<std::uint32_t>(std::lround(clip.seconds * kFigureClipRate)) + 1;
    auto* times = ZizuzTools::make<PAnimationChannelTimes>(cluster);
    auto* made = ZizuzTools::make<PAnimationClip>(cluster);
    if (times == nullptr || made == nullptr || times->m_timeKeys.resize(keys) != ZE_RESULT_NO_ERROR ||
        made->setName(clip.name) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    std::vector<std::vector<FigureJointPose>> poses;
    for (std::uint32_t key = 0; key < keys; ++key) {
        times->m_timeKeys[key] = clip.seconds * static_cast<float>(key) / static_cast<float>(keys - 1);
        // figurePose finds the clip by name in kFigureClips and uses the length listed there, so
        // the clip passed in should be one of those entries.
        poses.push_back(figurePose(rig, clip.name, times->m_timeKeys[key]));
    }
    times->m_keyCount = keys;
    // Makes one channel for one joint from the poses already sampled. All channels point to the
    // same times object, so their key counts must agree with it.
    const auto channel = [&](std::size_t joint, bool translation) -> bool {
        auto* built = ZizuzTools::make<PAnimationChannel>(cluster);
        const std::uint32_t width = translation ? 3 : 4;
        if (built == nullptr || built->m_valueKeys.resize(keys * width) != ZE_RESULT_NO_ERROR ||
            built->setTargetName(rig.joints[joint].name.c_str()) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        built->m_type = kTargetSceneNode;
        built->m_instanceObjectType = PScene::PNode::getStaticClassDescriptor();
        built->m_keyType = getKeyDataType(translation ? kKeyTranslation : kKeyRotation);
        built->m_interp = translation ? kInterpLinear : kInterpRotation;
        built->m_times = times;
        built->m_keyCount = keys;
        for (std::uint32_t key = 0; key < keys; ++key) {
            const FigureJointPose& pose = poses[key][joint];
            for (std::uint32_t n = 0; n < width; ++n) {
                // Values lie flat, width floats per key: key 2 of a rotation channel fills entries
                // 8 to 11.
                built->m_valueKeys[key * width + n] = translation ? pose.translation[n] : pose.rotation[n];
            }
        }
        return made->m_channels.pushBack(built) == ZE_RESULT_NO_ERROR;
    };
    // A channel for every joint the clip moves at some key, and the root's
    // place.
    for (std::size_t joint = 0; joint < rig.joints.size(); ++joint) {
        // The root counts as moved from the outset, so it gets a rotation channel even in a clip
        // that never turns it.
        bool moved = joint == 0;
        for (const auto& pose : poses) {
            const Quat& q = pose[joint].rotation;
            // This tests for a difference from rest, not for change over time: a forearm held at
            // -0.3 throughout WALK still needs its channel, while a jaw set to 0 at every key gets
            // none. w can be ignored, as a unit quaternion with x, y and z at 0 is no rotation.
            moved = moved || std::fabs(q[0]) > 1e-6f || std::fabs(q[1]) > 1e-6f || std::fabs(q[2]) > 1e-6f;
        }
        if (moved && !channel(joint, false)) {
            return false;
        }
    }
    // The translation channel comes last and reads joint 0, so the rig must have at least one
    // joint.
    return channel(0, true);
}

}  // namespace DemoTool
