// The particle fixture: a live cluster of two emitters with their operation
// lists and state blocks, an instance of each and a budget block laid out
// over both (portions and process headers in the cluster), an effect factory
// of both emitters and an effect instance; and damaged forms of it, written
// as cluster files by the object-graph writer.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace Zizuz {
class PCluster;
namespace PParticle {
class PEmitter;
class PEmitterInstance;
class PParticleBudgetBlock;
class PParticleFxFactory;
class PParticleFxInstance;
}  // namespace PParticle
}  // namespace Zizuz

namespace ZizuzTools {

enum class ParticleFixtureDamage {
    kNone,
    // The first emitter's first emission state entry points past its block.
    kStateEntryPastItsBlock,
    // The block's layout places Size past the record's stride.
    kOffsetPastTheStride,
    // The second emitter asks for more records than any buffer may hold.
    kOverflowingCapacity,
    // The second emitter's update list names a type that is not registered
    // when the file is read.
    kUnregisteredOperation,
    // The first emitter instance's emission state block claims a megabyte
    // more payload than the file carries behind it.
    kPayloadPastItsStorage,
    // Not damaged: embers thrown where sparks die and ash where embers die,
    // with every attribute emitter and curve update between them.
    kDeathChain,
    // The death chain with states no kernel can run with: a tile grid
    // without columns and an envelope choosing the tenth factor.
    kDeathChainWithBadStates,
};
// The last form, for loops over all of them.
constexpr ParticleFixtureDamage kLastParticleFixtureForm = ParticleFixtureDamage::kDeathChainWithBadStates;

struct ParticleFixture {
    // Sparks: box emission, ballistic and 2D orientation updates, camera
    // quads; smoke: cone emission, ballistic and plane updates, velocity
    // quads and colours.
    Zizuz::PParticle::PEmitter* m_sparks = nullptr;
    Zizuz::PParticle::PEmitter* m_smoke = nullptr;
    Zizuz::PParticle::PEmitterInstance* m_sparksInstance = nullptr;
    Zizuz::PParticle::PEmitterInstance* m_smokeInstance = nullptr;
    // The death chain's emitters and instances, in the block after the two.
    Zizuz::PParticle::PEmitter* m_embers = nullptr;
    Zizuz::PParticle::PEmitter* m_ash = nullptr;
    Zizuz::PParticle::PEmitterInstance* m_embersInstance = nullptr;
    Zizuz::PParticle::PEmitterInstance* m_ashInstance = nullptr;
    Zizuz::PParticle::PParticleBudgetBlock* m_block = nullptr;
    // An effect of both emitters over a one-segment mesh, and its instance.
    Zizuz::PParticle::PParticleFxFactory* m_factory = nullptr;
    Zizuz::PParticle::PParticleFxInstance* m_effect = nullptr;
    bool m_complete = false;
};

// Builds the fixture in the cluster; the particle module must have started.
ParticleFixture buildParticleFixture(Zizuz::PCluster& cluster, ParticleFixtureDamage damage = ParticleFixtureDamage::kNone);
// The fixture as a cluster file; problems of the writer go to the vector.
std::vector<std::uint8_t> writeParticleFixture(ByteOrder order, ParticleFixtureDamage damage,
                                               std::vector<std::string>* problems = nullptr);

}  // namespace ZizuzTools
