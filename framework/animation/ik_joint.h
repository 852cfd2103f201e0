// An IK chain of one model instance's skeleton: from a goal joint (a foot,
// a hand) up its parents to a named root. Each frame, after the animation,
// cyclic coordinate descent bends the chain so that the goal reaches a
// target within per-joint angle limits; the result is blended with the
// animated pose by a fading weight and smoothed over frames.
#pragma once

#include <cstdint>

#include <xmmintrin.h>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

namespace Zizuz::PRendering {
class PMeshInstance;
}

class FDaeIkJoint : public Zizuz::PMemoryBase {
public:
    // Marks a link's saved local matrix as never saved.
    static constexpr float kNeverSaved = 99999.0f;

    struct Link {
        std::int32_t m_joint = -1;
        float m_effectiveBlend = 1.0f;
        float m_linkBlend = 1.0f;
        // True: the first pass makes the IK angles agree in sign with the
        // animated rotation; false: it adds m_forceAngle.
        bool m_signMatch = true;
        Zizuz::Math::Vector3 m_angles = Zizuz::Math::Vector3::zero();
        Zizuz::Math::Vector3 m_previousAngles = Zizuz::Math::Vector3::zero();
        Zizuz::Math::Vector3 m_limitMin = Zizuz::Math::Vector3(-6.2831855f, -6.2831855f, -6.2831855f);
        Zizuz::Math::Vector3 m_limitMax = Zizuz::Math::Vector3(6.2831855f, 6.2831855f, 6.2831855f);
        Zizuz::Math::Vector3 m_forceAngle = Zizuz::Math::Vector3(0.7853982f, 0.0f, 0.0f);
        Zizuz::Math::Matrix4 m_savedLocal =
            Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(kNeverSaved, kNeverSaved, kNeverSaved));
        // Absolute (placement x model space); link 0's translation is the
        // goal's position before IK.
        Zizuz::Math::Matrix4 m_worldBeforeIk = Zizuz::Math::Matrix4::identity();
        Zizuz::Math::Matrix4 m_localBeforeIk = Zizuz::Math::Matrix4::identity();
        // The local matrix while the solve bends it; it goes back into the
        // pose once the passes end.
        Zizuz::Math::Matrix4 m_solvedLocal = Zizuz::Math::Matrix4::identity();
        // Over rigid frames, the bend of the animated rotation while the
        // passes run.
        Zizuz::Math::Matrix3 m_bend = Zizuz::Math::Matrix3::identity();
    };

    FDaeIkJoint(Zizuz::PRendering::PMeshInstance* instance, std::uint32_t goalJoint, Zizuz::Math::Matrix4* worldMatrices);

    // Links from the goal up to the joint named rootName (any case), at most
    // 100; false with a warning and no links when the root is not met.
    bool createRootJoint(const char* rootName, std::int32_t iterations);
    // Names compared without regard to case.
    Link* findLink(const char* jointName);
    void setBlend(const char* jointName, float blend);
    // The angles are given in degrees and turned into radians in place.
    void setForceAngle(const char* jointName, float* degrees);
    void setIsForceAngle(const char* jointName, bool flag);
    void setLimitAngle(const char* jointName, float* minDegrees, float* maxDegrees);

    void setEnabled(bool on, float duration);
    bool isEnabled() const { return m_blend.current >= 0.00001f; }
    // Snaps the fade to its end and holds for half a second: fades are
    // instant and smoothing is off meanwhile.
    void reset();

    Link* getLink(std::uint32_t index);
    const char* getLinkName(std::uint32_t index) const;
    const char* getGoalName() const;
    // Null switches the goal orientation off.
    void setGoalOrientation(const Zizuz::Math::Matrix4* matrix);

    // The pose bookkeeping around the animation: the saved local matrices
    // go back into the pose (the default pose for links never saved), and
    // the animated pose is saved again after the animation ran.
    void restorePose();
    void savePose();
    // One frame's solve with m_timeStep; true when it built the worlds of
    // the links and the goal's subtree (each from its parent's), false when
    // it left the pose and the palette as they stood.
    bool solve();
    // Whether either chain's solve reads nothing the other's writes (the
    // links, the matrix above the root, the goal's subtree, a target read
    // through a pointer): then solving them in either order, or together,
    // gives the same poses.
    static bool independent(const FDaeIkJoint& a, const FDaeIkJoint& b);
    // a.solve() and b.solve() of two independent chains, their answers in
    // solved; over rigid frames the two chains' passes run link by link in
    // turn, so that the processor overlaps one chain's square roots and
    // divisions with the other's work. The same poses as one after the other.
    static void solvePair(FDaeIkJoint& a, FDaeIkJoint& b, bool (&solved)[2]);

    Zizuz::PArray<Link, 16> m_links;
    Zizuz::PArray<std::uint32_t> m_followers;
    Zizuz::PRendering::PMeshInstance* m_instance = nullptr;
    std::uint32_t m_goalJoint = 0;
    // The instance's model-space world palette; index -1 is the identity.
    Zizuz::Math::Matrix4* m_worldMatrices = nullptr;
    const float* m_targetPointer = nullptr;
    Zizuz::Math::Vector3 m_target = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Matrix4 m_goalOrientation = Zizuz::Math::Matrix4::identity();
    std::int32_t m_iterations = 1;
    std::int32_t m_iterationsDone = 0;
    float m_holdTime = 0.0f;
    bool m_goalOrientationOn = false;
    float m_tolerance = 0.01f;
    float m_followRate = 0.5f;
    float m_timeStep = 0.0f;
    LerpedValue<float> m_blend;

    struct TrackedAngles;
    // The turn of a link for a pass.
    struct Turn;

private:
    // The most links of a chain solved beside another.
    static constexpr std::uint32_t kPairedLinks = 16;

    // The placement the last solve inverted and its inverse: a model that
    // stands still keeps its placement from frame to frame.
    Zizuz::Math::Matrix4 m_invertedPlacement = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 m_placementInverse = Zizuz::Math::Matrix4::identity();
    bool m_placementInverted = false;

    const char* jointName(std::int32_t joint) const;
    std::int32_t parentOf(std::int32_t joint) const;
    Zizuz::Math::Matrix4 local(std::int32_t joint) const;
    void setLocal(std::int32_t joint, const Zizuz::Math::Matrix4& matrix);
    // world[joint] = world[parent] x local[joint].
    void rebuildWorld(std::int32_t joint);
    // The passes of cyclic coordinate descent towards target (model space)
    // over the links' m_solvedLocal; the links' worlds stand for the result.
    void runPasses(const Zizuz::Math::Vector3& target);
    // solve's parts before and after the passes: beginSolve false when the
    // chain is too short or faded out (the pose left as it stood), else the
    // target in model space.
    bool beginSolve(Zizuz::Math::Vector3& target);
    void endSolve();
    // The links' tracked angles reset; false for a chain of more than
    // capacity links (tracked by none).
    bool startTracking(TrackedAngles* tracking, std::uint32_t capacity) const;
    // The tracked angles (null: none) read back and the links' worlds built.
    void endPasses(const TrackedAngles* tracking);
    // Joints 0-127 by bit.
    struct JointSet {
        std::uint64_t m_bits[2] = {0, 0};
    };
    // What a solve writes (the links, the goal's subtree) and reads (those
    // and the matrix above the root); false when a joint is past the sets.
    bool jointSets(JointSet& written, JointSet& read) const;
    // jointSets as createRootJoint left the links and followers: they
    // change only there, and independent runs for every pair every frame.
    JointSet m_written;
    JointSet m_read;
    bool m_setsKnown = false;
    // One link, whose world is up to date, turned so that the effector
    // points at target; false when it has no frame to turn in. Its angles
    // are tracked while the passes run (null: m_angles only).
    bool bendLink(std::uint32_t index, std::int32_t pass, const Zizuz::Math::Vector3& effector,
                  const Zizuz::Math::Vector3& target, TrackedAngles* tracked);
    // The link's bend for a pass: the turn (null: none) added to its angles,
    // with the first pass's rules, the limits and the blend; rigid when the
    // animated local is known to be (so has Euler angles).
    void bendAngles(Zizuz::Math::Matrix3& bend, Link& link, std::int32_t pass, const Turn* turn,
                    TrackedAngles* tracked, bool rigid);
    // The link's solved local: its animated rotation turned by bend.
    static void turnLocal(Link& link, const Zizuz::Math::Matrix3& bend);
    // Whether the root's parent and the links' animated locals are rigid.
    bool rigidFrames() const;
    // The passes in model space over the worlds, for any frames; and in
    // each link's own frame, for rigid ones.
    void runWorldPasses(const Zizuz::Math::Vector3& target, TrackedAngles* tracking);
    void runRigidPasses(const Zizuz::Math::Vector3& target, TrackedAngles* tracking);
    // runRigidPasses in parts, so two chains can take turns: the set-up
    // (the target in the root's animated frame, before its bend), a pass's
    // start (the target in each link's frame; the goal's offset), one link's turn (false when
    // the goal has reached the target) and its bend (the goal's offset
    // carried into the next link's frame), and the end.
    struct RigidTurn;
    __m128 beginRigidPasses(const Zizuz::Math::Vector3& target, TrackedAngles* tracking);
    __m128 startRigidPass(__m128 inRootFrame, TrackedAngles* tracking);
    bool turnRigidLink(std::uint32_t index, const TrackedAngles& tracked, float tolerance2, __m128 goal,
                       RigidTurn& step) const;
    void bendRigidLink(std::uint32_t index, std::int32_t pass, TrackedAngles& tracked, const RigidTurn& step,
                       __m128& goal);
    void endRigidPasses(TrackedAngles* tracking);
    // The passes of two chains of as many links over rigid frames, after
    // beginRigidPasses (inRootFrame its answers), in the lanes of shared
    // registers: lane 0 a's, lane 1 b's, each taking the operations of the
    // passes above in their order. Their results go into the links' bends,
    // the tracking and the pass counts; false, leaving all three as they
    // stood, when a step needs what only the passes above take (a blend
    // below 1, a forced first angle, a turn near the gimbal, limits that
    // could act).
    static bool runRigidPassesInLanes(FDaeIkJoint& a, FDaeIkJoint& b, TrackedAngles (&tracking)[2][kPairedLinks],
                                      const __m128 (&inRootFrame)[2]);
    // The worlds of the links from the root down to link lowest.
    void rebuildLinkWorlds(std::uint32_t lowest);
    void applyGoalOrientation();
    void smooth();
};
