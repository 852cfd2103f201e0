// One frame of 100 walking characters over the model kit's leg on a Bullet
// floor: each walks toward a far point (its contact test and ground ray),
// then runs its phased update (head look, a LEG chain put on the ground by
// its ray, the model step); against 100 bare model controllers of the same
// kit updated one after another plus the same two ground rays each. Prints
// the medians and their ratio.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/cluster.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_globals.h"
#include "framework/app/game_services.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/object_world.h"
#include "tests/framework/animation/model_controller_alone.h"
#include "tools/cluster/model_kit.h"

namespace {

using Zizuz::Math::Vector3;

// Characters, bare controllers and clusters all use this count, and the second benchmark pairs
// controller n with character n, so the lists must stay equally long.
constexpr std::uint32_t kCharacters = 100;
constexpr float kFrame = 1.0f / 60.0f;

// Hands the physics world made by Crowd to code that asks the object world for it. The pointer is
// not owned; Crowd deletes the world itself.
class BenchObjectWorld : public ObjectWorld {
public:
    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const override { return m_physics; }
    Zizuz::PPhysics::PPhysicsWorld* m_physics = nullptr;
};

// Makes a character's model straight from the kit's cluster. The last two arguments are ignored,
// and m_source must point to a filled cluster before a model is requested.
class BenchCharWorld : public CharWorld {
public:
    bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t, std::uint16_t) override {
        return character.createModel(m_source, modelName, nullptr, 0);
    }
    Zizuz::PCluster* m_source = nullptr;
};

// Builds the whole scene once and keeps it for both benchmarks. The order matters: physics and the
// object world first, then the kit, then the character world, and only then the characters that
// depend on them. A setup step that is checked and fails ends the process, as a half-built crowd
// would give meaningless times.
struct Crowd {
    Crowd() {
        if (!startModelControllerAlone()) {
            std::fprintf(stderr, "the model controller's modules did not start\n");
            std::exit(1);
        }
        resetJointGlobals();
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        // The physics interface is shared by the process, so it is initialized only if that has
        // not happened yet. The flag becomes 1 on success and stays 0 otherwise.
        if (physics.m_initialized == 0) {
            physics.m_initialized = Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(
                                        &physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{}) == Zizuz::ZE_RESULT_NO_ERROR
                                        ? 1
                                        : 0;
        }
        m_objectWorld.m_physics = makeFrameworkPhysicsWorld();
        if (m_objectWorld.m_physics == nullptr) {
            std::fprintf(stderr, "no physics world\n");
            std::exit(1);
        }
        setObjectWorld(&m_objectWorld);
        m_floor.setCollisionShape(&m_floorShape);
        // The box is half a unit high each way from its centre, so lowering it by 0.5 puts its top
        // face at y = 0, the height at which the characters are placed.
        m_floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        // The floor's group is bit 11, or 2048. A ray finds it only if its mask includes that bit.
        m_objectWorld.m_physics->m_bulletWorld->addCollisionObject(&m_floor, 1 << 11, 0xFFFF);

        ZizuzTools::ModelKitOptions options;
        options.m_leg = true;
        // Fills m_source, from which the characters and the bare controllers both take their
        // models, so they animate the same kit. The leg option is set beforehand because the Foot
        // and Hip joints are needed below.
        if (!ZizuzTools::buildModelKit(m_source, m_kit, options)) {
            std::fprintf(stderr, "the model kit could not be built\n");
            std::exit(1);
        }
        m_charWorld.m_source = &m_source;
        setCharWorld(&m_charWorld);
        for (std::uint32_t n = 0; n < kCharacters; ++n) {
            auto character = std::make_unique<CharWork>(static_cast<std::uint16_t>(n));
            // A grid of ten by ten, three units apart: character 47 stands at x = 21, z = 12.
            const Vector3 at(static_cast<float>(n % 10) * 3.0f, 0.0f, static_cast<float>(n / 10) * 3.0f);
            // The order of the test matters: the leg chain is added only once create has
            // succeeded, since it needs the character's model.
            if (!character->create("kit", "walker", at, Vector3(0, 0, 0), Vector3(1, 1, 1), 1.8f, 0.4f, 0, false, 1, 1,
                                   true, static_cast<std::uint16_t>(n)) ||
                !addLegChain(*character)) {
                std::fprintf(stderr, "character %u could not be set up\n", n);
                std::exit(1);
            }
            // The goal lies 1000 units ahead in z, at most z = 1027, while the floor reaches z =
            // 2000. The walkers therefore have ground under them all the way.
            character->moveTo(at + Vector3(0.0f, 0.0f, 1000.0f), 1.5f, 0, 0, 0.0f, -1.0f, 0, 0.0f);
            m_characters.push_back(std::move(character));
        }
        // Each bare controller gets a cluster of its own to be created in, while the source
        // cluster is shared.
        m_clusters = std::make_unique<Zizuz::PCluster[]>(kCharacters);
        for (std::uint32_t n = 0; n < kCharacters; ++n) {
            FDaeController* model = FDaeController::create(&m_source, &m_clusters[n], nullptr, 0, 1, 1, "kit");
            // The same two joints as the characters' chains, so both sides solve a leg. The flag
            // set below matches the one addLegChain sets on a character's model.
            if (model == nullptr || model->createIkJoint("Foot", "Hip", true, 10) == nullptr) {
                std::fprintf(stderr, "controller %u could not be set up\n", n);
                std::exit(1);
            }
            model->m_ikEnabled = true;
            m_models.push_back(model);
        }
    }

    // Creates the chain, wraps it in a foot entry and hands that to the character's list. Returns
    // false if the chain or the list entry cannot be made.
    static bool addLegChain(CharWork& character) {
        FDaeIkJoint* chain = character.createIk("Foot", "Hip");
        if (chain == nullptr) {
            return false;
        }
        auto* entry = new CharFootIk;
        entry->m_chain = chain;
        entry->m_type = CharFootIk::kLeg;
        // On failure the list has not taken the entry, so it is deleted here. On success it is
        // left to the character.
        if (character.m_footIk.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete entry;
            return false;
        }
        character.getModel()->m_ikEnabled = true;
        return true;
    }

    // Takes things down in the reverse of their dependence. Characters go while both worlds are
    // still registered, controllers before the clusters they were created in, and the floor leaves
    // the physics world before that is deleted. The source cluster is released last, after the
    // models made from it.
    ~Crowd() {
        m_characters.clear();
        for (FDaeController* model : m_models) {
            model->release();
            delete model;
        }
        for (std::uint32_t n = 0; n < kCharacters; ++n) {
            m_clusters[n].releaseContents();
        }
        setCharWorld(nullptr);
        m_objectWorld.m_physics->m_bulletWorld->removeCollisionObject(&m_floor);
        deleteFrameworkPhysicsWorld(m_objectWorld.m_physics);
        setObjectWorld(nullptr);
        m_source.releaseContents();
    }

    BenchObjectWorld m_objectWorld;
    BenchCharWorld m_charWorld;
    // Declared before m_floor, which keeps a plain pointer to it, so the shape is destroyed after
    // the object that uses it.
    btBoxShape m_floorShape{btVector3(500, 0.5f, 2000)};
    btCollisionObject m_floor;
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    std::vector<std::unique_ptr<CharWork>> m_characters;
    std::unique_ptr<Zizuz::PCluster[]> m_clusters;
    std::vector<FDaeController*> m_models;
};

Crowd& crowd() {
    static Crowd made;
    return made;
}

void BM_WalkingCharacters(benchmark::State& state) {
    Crowd& c = crowd();
    for (auto _ : state) {
        for (const auto& character : c.m_characters) {
            // The move comes first, so that the update works from this frame's position. The
            // walkers keep their progress from one iteration to the next.
            character->updateMove(kFrame);
            character->update(kFrame, 7);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_WalkingCharacters)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The baseline moves no one: its rays start from wherever the walkers currently stand, so they
// meet the same floor.
void BM_BareControllersAndRays(benchmark::State& state) {
    Crowd& c = crowd();
    for (auto _ : state) {
        for (std::uint32_t n = 0; n < kCharacters; ++n) {
            c.m_models[n]->update(kFrame);
            const Vector3& at = c.m_characters[n]->getPosition();
            CharGroundHit hit;
            // Starts 1.5 above the character's position and reaches 1000 below it. The second ray
            // has the same start but ends 0.5 below, a length of 2 units.
            benchmark::DoNotOptimize(CharPhysics::rayTest(at + Vector3(0, 1.5f, 0), at - Vector3(0, 1000.0f, 0),
                                                          CharWorld::kGroundMask, hit));
            benchmark::DoNotOptimize(CharPhysics::rayTest(at + Vector3(0, 1.5f, 0), at - Vector3(0, 0.5f, 0),
                                                          CharWorld::kGroundMask, hit));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_BareControllersAndRays)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Prints nothing unless both medians are above zero, which also protects the division. Times are
// for all characters together: 300 us against 200 us would give a ratio of 1.50.
void summarize(const ZizuzBench::MedianReporter& reporter) {
    const double walking = reporter.nanoseconds("BM_WalkingCharacters", "");
    const double bare = reporter.nanoseconds("BM_BareControllersAndRays", "");
    if (walking <= 0.0 || bare <= 0.0) {
        return;
    }
    std::printf("\n%u walking characters %.1f us, bare controllers plus rays %.1f us: ratio %.2f (goal below 1.5)\n",
                kCharacters, walking / 1000.0, bare / 1000.0, walking / bare);
}

}  // namespace

int main(int argc, char** argv) { return ZizuzBench::runWithMedians(argc, argv, &summarize); }
