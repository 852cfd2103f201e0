// The per-link state of an IK chain's passes, shared by the solve and the
// side-by-side passes of two chains.
#pragma once

#include <emmintrin.h>

#include "engine/core/vector_math.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/tracked_angles.h"

// A link's IK angles while the passes run; m_angles holds their value
// while exact is set.
struct FDaeIkJoint::TrackedAngles {
    FDaeTrackedAngles angles;
    bool moved;
    bool exact;
    // The link's limits as the additions read them, taken before the passes.
    FDaeTrackedAngles::Limits limits;
    // Over rigid frames: the target in the link's frame for the pass, and
    // the rows of the link's animated rotation (its transpose's columns),
    // taken once for all passes.
    __m128 target;
    __m128 animatedRows[3];
    // Over rigid frames, for a sign-matched link: the signs of its animated
    // rotation's Euler angles, taken before the passes so that the first
    // pass's bend does not wait on them.
    Zizuz::Math::Vector3 animatedSigns;
};
