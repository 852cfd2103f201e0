// The figures' clips, made from the rig by formula rather than recorded:
// each clip turns the joints (and moves the root, "Hips") as a function of
// time, sampled 30 times a second into one clip of rotation channels per
// moved joint and a translation channel of the root. Every clip ends in the
// pose it starts with ("ATTACK" and "DAMAGE", played once, as much as the
// loops) but "DOWN", which falls and stays down, and a walker's "VICTORY",
// which raises an arm (or the head) and holds it; a flyer cheers by
// flapping faster.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/demo/demo_figure_rig.h"

namespace Zizuz {
class PCluster;
}

namespace DemoTool {

struct FigureClip {
    const char* name;
    float seconds;
};
// The clips every figure has, by the names its ani script binds.
constexpr FigureClip kFigureClips[] = {
    {"WAIT", 2.0f},   {"WALK", 1.0f},   {"RUN", 0.66f}, {"TALK", 2.0f},
    {"ATTACK", 0.8f}, {"DAMAGE", 0.5f}, {"DOWN", 1.0f}, {"VICTORY", 1.6f},
};
constexpr std::uint32_t kFigureClipRate = 30;

// A joint's local transform in a pose: its rotation (x, y, z, w) and, for
// the root, its translation.
struct FigureJointPose {
    std::array<float, 4> rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 3> translation = {0.0f, 0.0f, 0.0f};
};

// The pose at time t (seconds) of the named clip, one entry per joint of
// the rig (the rest pose for a name no clip has). Every joint but the root
// keeps its rest offset; the root's translation is where it stands.
std::vector<FigureJointPose> figurePose(const FigureRig& rig, const char* clip, float t);
// The rest position of a joint in a pose, in model space.
std::array<float, 3> posedPosition(const FigureRig& rig, const std::vector<FigureJointPose>& pose, std::int32_t joint);

// The clip as animation objects in the cluster (keys at kFigureClipRate a
// second over its length); false when an object cannot be made.
bool buildFigureClip(Zizuz::PCluster& cluster, const FigureRig& rig, const FigureClip& clip);

}  // namespace DemoTool
