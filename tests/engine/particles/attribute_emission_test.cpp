// Attribute emissions: what each writes, from which counter values, the
// tile grid and its refusal without columns, and the two parameters.
#include "engine/particles/emit_attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/particle_process_header.h"
#include "engine/particles/particle_random.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::Math::Vector4;

// New records of twelve floats, the element at offset 16 behind a guard.
struct Fresh {
    // Twelve floats of 4 bytes make the stride of 48. The block points into the vector's own
    // storage, so m_floats must keep its size, and a copy of a Fresh would still point at the
    // floats of the first one. The fill of -5 marks what no emission has written.
    explicit Fresh(std::uint32_t count) : m_floats(count * 12, -5.0f) {
        m_block.m_stride = 48;
        m_block.m_particles = reinterpret_cast<unsigned char*>(m_floats.data());
        m_block.m_particleCapacity = count;
    }
    // Skips four floats, the 16 bytes of kOffset, so index -1 reads the last guard float and 0 to
    // 7 are the element. For record 1 that is float 16 of the vector.
    const float* at(std::uint32_t index) const { return m_floats.data() + index * 12 + 4; }
    std::vector<float> m_floats;
    PParticleProcessBlock m_block;
};

// In bytes, while Fresh::at counts in floats; the two must change together.
constexpr std::uint32_t kOffset = 16;

// Emits five particles into six records with a null state, so the untouched sixth record shows a
// write past the count.
TEST(AttributeEmitters, EachUsesItsCounterValuesAndLeavesTheRestOfItsElement) {
    ZizuzTest::ensureParticleTestsStarted();
    struct Row {
        const char* m_name;
        const PParticleEmissionType* m_type;
        std::uint32_t m_values;
        // Floats of the element written; those after stay as they were.
        std::uint32_t m_written;
    };
    // The counter values taken and the floats written are separate numbers: a tile draws a single
    // value and writes four floats from it.
    const Row rows[] = {
        {"colour", &getEmitColor(), 4, 4},
        {"size", &getEmitSize(), 1, 1},
        {"2D", &getEmitOrientation2D(), 2, 2},
        {"tile", &getEmitTexCoordTile(), 1, 4},
        {"envelope", &getEmitEnvelopeInterpolators(), 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_name);
        Fresh fresh(6);
        std::uint32_t seed = 77;
        EXPECT_EQ(row.m_type->emit(fresh.m_block, 5, seed, nullptr, kOffset), 5u) << "the defaults, count returned";
        // The seed is passed by reference and moves on by the values used: from 77 to 97 for the
        // colour, to 82 for the size.
        EXPECT_EQ(seed, 77u + 5 * row.m_values);
        for (std::uint32_t index = 0; index < 5; ++index) {
            EXPECT_EQ(fresh.at(index)[-1], -5.0f) << "nothing before the element";
            // For the size this checks words 1 to 3. Rows that write all four floats skip the
            // loop.
            for (std::uint32_t word = row.m_written; word < 4; ++word) {
                EXPECT_EQ(fresh.at(index)[word], -5.0f) << word;
            }
        }
        EXPECT_EQ(fresh.at(5)[0], -5.0f) << "nothing past the count";
    }
    // The 3D orientation stands outside the table because its use of the counter is not fixed.
    // Each particle gets two quaternions and each takes one or more tries, so four particles need
    // at least 4 * 8 = 32 values, and every further try adds four.
    Fresh spun(4);
    std::uint32_t seed = 5;
    EXPECT_EQ(getEmitOrientation3D().emit(spun.m_block, 4, seed, nullptr, kOffset), 4u);
    EXPECT_GE(seed, 5u + 4 * 8);
    EXPECT_EQ((seed - 5u) % 4, 0u) << "four values a try";
    for (std::uint32_t index = 0; index < 4; ++index) {
        for (std::uint32_t quaternion = 0; quaternion < 2; ++quaternion) {
            // The two quaternions fill floats 0 to 7 of the element, which is the rest of the
            // twelve-float record.
            const float* q = spun.at(index) + 4 * quaternion;
            EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
        }
    }
}

// Recomputes the expected draws from the counter value that each float should have used, so a
// change in the order or number of draws fails here even when the results stay in range.
TEST(AttributeEmitters, DrawsAreThoseOfTheirStates) {
    ZizuzTest::ensureParticleTestsStarted();
    PEmitColorState colour;
    colour.m_color = Vector4(0.1f, 0.2f, 0.3f, 0.4f);
    colour.m_colorVariance = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    Fresh fresh(3);
    std::uint32_t seed = 10;
    getEmitColor().emit(fresh.m_block, 3, seed, &colour, kOffset);
    // 10 + 3 * 4 = 22. The advance depends on the count alone, so changing a variance does not
    // shift the values drawn after it.
    EXPECT_EQ(seed, 22u) << "four a particle even without variance";
    for (std::uint32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(std::vector<float>(fresh.at(index), fresh.at(index) + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    }
    colour.m_colorVariance = Vector4(2.0f, 0.0f, 0.0f, 0.0f);
    // Back to 10, so that red of the first particle is drawn with counter value 10. Its range is
    // -1.9 to 2.1, wider than a colour's usual 0 to 1.
    seed = 10;
    getEmitColor().emit(fresh.m_block, 1, seed, &colour, kOffset);
    EXPECT_EQ(fresh.at(0)[0], randomInRange(10, 0.1f - 2.0f, 0.1f + 2.0f)) << "not clamped";

    PEmitSizeState size;
    size.m_size = 2.5f;
    seed = 0;
    getEmitSize().emit(fresh.m_block, 3, seed, &size, kOffset);
    EXPECT_EQ(fresh.at(2)[0], 2.5f);
    size.m_sizeVariance = 4.0f;
    seed = 0;
    getEmitSize().emit(fresh.m_block, 3, seed, &size, kOffset);
    // One value a particle, so particle 1 drew with counter value 1.
    EXPECT_EQ(fresh.at(1)[0], randomAround(1, 2.5f, 4.0f));
    // The bound is the size's magnitude plus the variance: 2.5 + 4 = 6.5, and for -3 it is 3 + 4 =
    // 7. A null state gives 0.
    EXPECT_EQ(getEmitSize().getMaxSize(&size), 6.5f);
    size.m_size = -3.0f;
    EXPECT_EQ(getEmitSize().getMaxSize(&size), 7.0f);
    EXPECT_EQ(getEmitSize().getMaxSize(nullptr), 0.0f);

    PEmitOrientation2DState spin;
    spin.m_orientation = 10.0f;
    spin.m_orientationVariance = 0.0f;
    seed = 4;
    // Two values a particle from 4 on: particle 0 takes 4 and 5, particle 1 takes 6 and 7. The
    // second float of particle 1 is therefore drawn with 7.
    getEmitOrientation2D().emit(fresh.m_block, 2, seed, &spin, kOffset);
    EXPECT_EQ(fresh.at(1)[0], 10.0f) << "not wrapped here";
    EXPECT_EQ(fresh.at(1)[1], randomAround(7, 0.0f, 1.0f));

    seed = 0;
    getEmitEnvelopeInterpolators().emit(fresh.m_block, 3, seed, nullptr, kOffset);
    for (std::uint32_t index = 0; index < 3; ++index) {
        for (std::uint32_t word = 0; word < 4; ++word) {
            EXPECT_GE(fresh.at(index)[word], 0.0f);
            EXPECT_LE(fresh.at(index)[word], 1.0f);
            // Four consecutive values a particle, in word order: the last word of particle 2 uses
            // 2 * 4 + 3 = 11.
            EXPECT_EQ(fresh.at(index)[word], randomInRange(index * 4 + word, 0.0f, 1.0f));
        }
    }

    // The two accepted parameters, and nothing else.
    const PEmissionParameter ids[] = {kEmissionColor, kEmissionSize, kEmissionVelocity};
    const float rgba[4] = {0.9f, 0.8f, 0.7f, 0.6f};
    const float one = 1.5f;
    // Parallel to ids. The pointers carry no type, so the id alone tells how many floats lie
    // behind one: four for the colour, one for the size.
    const void* values[] = {rgba, &one, &one};
    getEmitColor().setParameters(&colour, ids, values, 3);
    EXPECT_EQ(colour.m_color.getW(), 0.6f);
    getEmitSize().setParameters(&size, ids, values, 3);
    EXPECT_EQ(size.m_size, 1.5f);
    // Nothing is expected of the result; the call only has to get through without a state to write
    // to.
    getEmitSize().setParameters(nullptr, ids, values, 3);
}

TEST(AttributeEmitters, TilesComeFromTheHashAndAGridWithoutColumnsIsRefused) {
    ZizuzTest::ensureParticleTestsStarted();
    PEmitTexCoordTileState tiles;
    Fresh fresh(16);
    std::uint32_t seed = 300;
    getEmitTexCoordTile().emit(fresh.m_block, 16, seed, &tiles, kOffset);
    // With the default state each particle gets the whole range from 0 to 1 in both directions.
    EXPECT_EQ(std::vector<float>(fresh.at(9), fresh.at(9) + 4), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    tiles.m_tilesU = 4;
    tiles.m_tilesV = 4;
    seed = 300;
    getEmitTexCoordTile().emit(fresh.m_block, 16, seed, &tiles, kOffset);
    for (std::uint32_t index = 0; index < 16; ++index) {
        // The column comes from the low bits of the hash and the row from its upper half. A hash
        // of 0x00060005 would give column 5 % 4 = 1, so u from 0.25 to 0.5, and row 6 % 4 = 2, so
        // v from 0.5 to 0.75. Multiples of 0.25 are exact in a float, which is why plain equality
        // works.
        const std::uint32_t h = particleHash(300 + index);
        const float* uv = fresh.at(index);
        EXPECT_EQ(uv[0], static_cast<float>(h % 4) * 0.25f) << index;
        EXPECT_EQ(uv[1], uv[0] + 0.25f);
        EXPECT_EQ(uv[2], static_cast<float>((h >> 16) % 4) * 0.25f) << index;
        EXPECT_EQ(uv[3], uv[2] + 0.25f);
    }

    for (auto [u, v] : {std::pair{0u, 3u}, std::pair{3u, 0u}}) {
        tiles.m_tilesU = u;
        tiles.m_tilesV = v;
        EXPECT_FALSE(getEmitTexCoordTile().acceptsState(&tiles));
        seed = 0;
        // Emitting has to survive a state that acceptsState refuses: an integer remainder by zero
        // is undefined, and a float division by zero would show as a value that is not finite.
        EXPECT_EQ(getEmitTexCoordTile().emit(fresh.m_block, 2, seed, &tiles, kOffset), 2u) << "no division by zero";
        EXPECT_TRUE(std::isfinite(fresh.at(0)[1]));
    }
    EXPECT_TRUE(getEmitTexCoordTile().acceptsState(nullptr));

    // Set up with such a state, the emitter says so and its job leaves the
    // operation out.
    Zizuz::PCluster cluster;
    PEmitter* emitter = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement(), getTexCoordsElement()}, 4);
    ZizuzTest::setEmissions(cluster, *emitter, {&getEmitSize(), &getEmitTexCoordTile()});
    // Index 1 follows the order of the list above, where the tile comes second; the cast relies on
    // it. The zero has to be in place before the instance is made, since the message is expected
    // from that set-up.
    static_cast<PEmitTexCoordTileState*>(emitter->m_emissionState->getStateObject(1))->m_tilesV = 0;
    ZizuzTest::RecordingSink sink;
    PEmitterInstance* instance = ZizuzTest::makeInstance(cluster, *emitter);
    ASSERT_FALSE(sink.lines().empty());
    EXPECT_EQ(sink.lines()[0], "Emitter emission 'EmitTexCoordTile' has a state it cannot run with; the operation is "
                               "left out\n");
    EXPECT_EQ(sink.levels()[0], 3u);
    PParticleBudgetBlock block;
    ASSERT_EQ(block.addEmitterInstance(instance), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.layOut(&cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PParticleProcessHeader* header = block.m_emitterInstancePortions[0].m_processHeader;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->emissions()[0].m_type, &getEmitSize());
    // The operation left out keeps its slot with a null type, so the position in the header still
    // matches the position in the emitter's list.
    EXPECT_EQ(header->emissions()[1].m_type, nullptr);
    block.removeEmitterInstance(instance);
}

}  // namespace
