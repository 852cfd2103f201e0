/*
 * Runs the game's own settings reader on a real ObjectWork and prints the resulting state as text.
 * checkSettings silences the log, builds a SettingsBench, gives the object its model, records the
 * log during the read alone, then lists the object and appends the recorded lines. The bench and
 * the checker both change global state, the object world and the log callback, and put it back in
 * reverse order. Objects set up on a bench must be released while that bench still exists.
 */
#include "tools/inf/inf_check.h"


#include "engine/core/cluster.h"
#include "engine/core/worker_pool.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/spring_joint.h"
#include "framework/app/game_services.h"
#include "game/objects/clip_bound.h"
#include "game/objects/object_work.h"
#include "game/objects/object_world.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/model_controller_alone.h"
#include "tools/cluster/model_kit.h"
#include "tools/common/text_output.h"

namespace InfTool {
namespace {

using ZizuzTools::appendLine;

// A null node and a null name both give an empty string, so the result can go straight to a %s.
const char* nameOf(const Zizuz::PScene::PNode* node) {
    const char* name = node != nullptr ? node->getName().c_str() : nullptr;
    return name != nullptr ? name : "";
}

// Drops its input and reports each level as disabled.
class QuietSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return false; }
};

// The object world that the settings are read in: it reports a field map and hands out the bench's
// physics world. The pointer is not owned here; the destructor of SettingsBench deletes what it
// points to.
class CheckWorld : public ObjectWorld {
public:
    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const override { return m_physics; }
    bool hasFieldMap() const override { return true; }
    Zizuz::PPhysics::PPhysicsWorld* m_physics = nullptr;
};

// Bodies of every collision kind, their meshes kept.
constexpr std::uint32_t kModelFlags = FDaeController::kCollisionA | FDaeController::kCollisionK |
                                      FDaeController::kCollisionS | FDaeController::kCollisionB |
                                      FDaeController::kKeepCollisionMeshes;

// The static runs the start-up once per process and keeps its result, so a failed start is not
// tried again and later benches fail too. The worker count is set before the pool is initialised,
// and the model controller is started only if that succeeds.
bool start() {
    static const bool started = [] {
        Zizuz::PThreadPool::setWorkerCount(2);
        return Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR &&
               startModelControllerAlone();
    }();
    return started;
}

// Appends to out in a fixed order, with one line per list entry, so empty lists leave no trace.
// The object must have a model, since the pointer is used below without a test; checkSettings gets
// here only after setUp has succeeded.
void listObject(const ObjectWork& object, std::string& out) {
    appendLine(out, "flags 0x%x receiveShadow %u treasureOffset %g %g %g", object.getFlags(), object.m_receiveShadow,
         object.m_treasureMarkerOffset.getX(), object.m_treasureMarkerOffset.getY(),
         object.m_treasureMarkerOffset.getZ());
    appendLine(out, "break type %d sounds %d %d checkDist %g checkAngle %g", object.m_breakType, object.m_breakSound1,
         object.m_breakSound2, object.m_checkDistance, object.m_checkAngle);
    for (std::uint32_t n = 0; n < object.getAliasCount(); ++n) {
        const ObjectBase::AliasRow* row = object.getAlias(n);
        appendLine(out, "alias %d \"%s\" start %g end %g offset %g flags 0x%x sound %d timescale %g", row->m_id,
             row->m_name, row->m_start, row->m_end, row->m_offset, static_cast<unsigned>(row->m_flags),
             row->m_soundId, row->m_timescale);
    }
    // Alias 0 stands for no initial alias and prints nothing. A clip name that is null prints as
    // "".
    if (object.getInitialAlias() != 0) {
        appendLine(out, "initialAlias %d playing \"%s\"", object.getInitialAlias(),
             object.getClipName(0) != nullptr ? object.getClipName(0) : "");
    }
    for (std::uint32_t n = 0; n < object.getFrameSoundEventCount(); ++n) {
        const ObjectBase::FrameSoundEvent* event = object.getFrameSoundEvent(n);
        appendLine(out, "frameSound %d frame %d clip %s", event->m_soundId, event->m_frame,
             event->m_clipName != nullptr ? event->m_clipName : "(none)");
    }
    for (std::uint32_t n = 0; n < object.getNodeInfoCount(); ++n) {
        const CollisionOwner* record = object.getNodeInfo(n);
        appendLine(out,
             "nodeInfo \"%s\" flags 0x%x param0 %d param1 %d ride %d minimap %d offsetY %g pitchLimit %g "
             "mapcamera \"%s\"",
             nameOf(record->m_node), record->m_flags, record->m_param0, record->m_param1, record->m_rideRestriction,
             record->m_minimapIconOffset, record->m_heightOffset, record->m_billboardPitchLimit,
             record->getMapCamera() != nullptr ? record->getMapCamera() : "");
    }
    for (const BBClipBound* bound : object.getClipBounds()) {
        appendLine(out, "clipBound kind %d node \"%s\" extents %g %g %g", bound->m_kind, nameOf(bound->m_node),
             bound->m_extents[0], bound->m_extents[1], bound->m_extents[2]);
    }
    for (std::uint32_t n = 0; n < object.getAttachedLightCount(); ++n) {
        const ObjectBase::AttachedLight* light = object.getAttachedLight(n);
        // The handle may be null, and nameOf covers a handle without a target; either way the
        // light is still listed, with an empty name.
        appendLine(out, "light on \"%s\" range %g colour %g %g %g flags 0x%x",
             light->m_handle != nullptr ? nameOf(light->m_handle->m_target) : "", light->m_range,
             light->m_colour.getX(), light->m_colour.getY(), light->m_colour.getZ(), light->m_flags);
    }
    for (std::uint32_t n = 0; n < object.getHairControlCount(); ++n) {
        const ObjectBase::HairControl* hair = object.getHairControl(n);
        appendLine(out, "hair \"%s\" pitch %g %g offsetY %g %g %g %g",
             hair->m_joint != nullptr ? hair->m_joint->getName() : "", hair->m_pitchUpRate, hair->m_pitchDownRate,
             hair->m_heightUpRate, hair->m_heightDownRate, hair->m_heightLeftRate, hair->m_heightRightRate);
    }
    const FDaeController* model = object.getModel();
    for (const Zizuz::PPhysics::PPhysicsRigidBody* body : model->getPhysicsBodyList()) {
        appendLine(out, "body \"%s\" group %u type %u %s", nameOf(body->m_targetNode), body->m_collisionGroup,
             body->m_rigidBodyType, body->isEnabled() ? "in the world" : "out of the world");
    }
    for (const FDaeSpringJoint* spring : model->m_springJoints) {
        appendLine(out,
             "spring \"%s\" calc %d rot %d gravity %g wind %g freq %g strength %g damper %g blend %g force %g "
             "limit %g",
             spring->getJointName(), spring->m_calcType, spring->m_rotType, spring->m_gravity, spring->m_wind,
             spring->m_windFrequency, spring->m_strength, spring->m_damper, spring->m_blend, spring->m_forceScale,
             spring->m_angleLimit);
    }
    for (FDaeIkJoint* ik : model->m_ikChains) {
        appendLine(out, "ik goal \"%s\" links %u", ik->getGoalName(), ik->m_links.count());
        // The links are indented under their goal, and the same index fetches both the link and
        // its name.
        for (std::uint32_t n = 0; n < ik->m_links.count(); ++n) {
            const FDaeIkJoint::Link* link = ik->getLink(n);
            appendLine(out, "  link \"%s\" blend %g force %s %g %g %g", ik->getLinkName(n), link->m_linkBlend,
                 link->m_signMatch ? "sign" : "add", link->m_forceAngle.getX(), link->m_forceAngle.getY(),
                 link->m_forceAngle.getZ());
        }
    }
    for (const FDaeBillboard* billboard : model->m_billboards) {
        appendLine(out, "billboard pitchLimit %g", billboard->m_pitchLimit);
    }
    appendLine(out, "uniqueJoints %u controlJoints %u materialAnimations %u", model->m_uniqueJoints.count(),
         model->m_controlJoints.count(), model->m_uvAnimations.count());
    for (std::uint32_t n = 0; n < model->getModelInstanceCount(); ++n) {
        const Zizuz::PRendering::PMeshInstance* mesh = model->getModelInstance(n);
        // Bounds are optional, so they are tested before their flags are read.
        const bool glass = mesh->m_bounds != nullptr &&
                           (mesh->m_bounds->m_visibilityFlags &
                            Zizuz::PRendering::PMeshInstanceBounds::kVisibilityGlassBias) != 0;
        // Meshes with nothing special are skipped but still counted, so the printed numbers can
        // have gaps. If only mesh 2 has draw order 5, the one line is "mesh 2 drawOrder 5"; a
        // glass mesh with order 0 is listed too.
        if (mesh->m_drawOrder != 0 || glass) {
            appendLine(out, "mesh %u drawOrder %d%s", n, mesh->m_drawOrder, glass ? " glassBias" : "");
        }
    }
}

}  // namespace

// What the bench keeps alive for its objects. createModel is given the address of m_source, so
// Parts has to outlive each object that was set up from it.
struct SettingsBench::Parts {
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    CheckWorld m_world;
};

SettingsBench::SettingsBench() {
    // Leaves m_parts null and m_ready false, so setUp refuses and the destructor has nothing to
    // undo.
    if (!start()) {
        return;
    }
    m_parts = new Parts;
    ZizuzTools::ModelKitOptions options;
    options.m_objectNodes = true;
    options.m_leg = true;
    m_parts->m_world.m_physics = makeFrameworkPhysicsWorld();
    // The kit is built only when there is a physics world; if either fails, m_ready stays false.
    m_ready = m_parts->m_world.m_physics != nullptr && ZizuzTools::buildModelKit(m_parts->m_source, m_parts->m_kit, options);
    // Installed even when the bench is not ready; the destructor goes by m_parts and so removes it
    // in that case as well.
    setObjectWorld(&m_parts->m_world);
}

SettingsBench::~SettingsBench() {
    if (m_parts == nullptr) {
        return;
    }
    // The global pointer is cleared first, so that nothing finds the world during the teardown.
    // The physics world is deleted after the cluster's contents are released, and Parts goes last
    // because both calls reach through it.
    setObjectWorld(nullptr);
    m_parts->m_source.releaseContents();
    deleteFrameworkPhysicsWorld(m_parts->m_world.m_physics);
    delete m_parts;
}

// m_ready implies that m_parts exists, so testing it first guards the dereference. Bounds and
// collision groups are worked out afterwards because they need the model.
bool SettingsBench::setUp(ObjectWork& object) const {
    if (!m_ready || !object.createModel(&m_parts->m_source, "kit", nullptr, kModelFlags)) {
        return false;
    }
    object.computeBounds();
    object.assignCollisionGroups();
    return true;
}

bool checkSettings(const std::string& path, std::string& out) {
    // The start-up's and the model kit's own lines are not the reader's.
    QuietSink quiet;
    // quiet lives on this stack frame, so the previous callback must be back in place before the
    // function returns.
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&quiet);
    bool read = false;
    std::vector<std::string> lines;
    std::vector<std::uint32_t> levels;
    {
        // The bench is declared before the object and is therefore destroyed after it. This block
        // also ends before the callback is restored, which keeps the teardown's lines quiet.
        SettingsBench bench;
        ObjectWork object(nullptr, "check", ObjectWork::kFlagActive | ObjectWork::kFlagCollision);
        if (!bench.setUp(object)) {
            appendLine(out, "the model kit cannot be made");
        } else {
            {
                // The recorder exists only around the read, so lines from the set-up and the
                // listing stay out of it. Its lines and levels are copied out before it is
                // destroyed.
                ZizuzTest::RecordingSink log;
                read = object.readInfSettings(path.c_str(), nullptr);
                lines = log.lines();
                levels = log.levels();
            }
            if (read) {
                listObject(object, out);
            } else {
                appendLine(out, "%s cannot be opened (or its path is longer than 63 characters)", path.c_str());
            }
        }
        // Done by hand while the bench, its cluster and its physics world are still there, whether
        // or not the set-up worked.
        object.release();
    }
    Zizuz::setTTYCallback(previous);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string text = lines[n];
        // Strips trailing newlines and spaces, so "bad line \n" is listed as "bad line"; leading
        // spaces are kept.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        // Lines and levels come from the same recorder and are paired by index. They are listed
        // even when the read failed, after the message that says so.
        appendLine(out, "log %u: %s", levels[n], text.c_str());
    }
    return read;
}

}  // namespace InfTool
