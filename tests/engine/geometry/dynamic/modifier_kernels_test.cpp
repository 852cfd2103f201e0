/*
 * Runs the morph and skin kernels on small inputs, along with the state block writers that prepare
 * their constants and the network instances that hold user data. A writer turns weights or bone
 * matrices into a packed block, and a kernel reads arrays of that kind next to its vertex streams;
 * here the two halves are tested apart. Expected values are worked out by hand or by plain scalar
 * loops. Output buffers are filled beforehand, or given guard bytes, wherever a missing or
 * overlong store has to show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "tests/engine/geometry/dynamic/network_builder.h"

namespace {

using namespace DynamicTest;

// Compares floats by representation: == holds -0.0 and 0.0 equal and a NaN unequal to itself, so
// it can't prove an exact copy. memcpy reads the bits without breaking the aliasing rules.
std::uint32_t bits(float value) {
    std::uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

class ModifierKernels : public testing::Test {
protected:
    // Runs ahead of each test body, so the tests can use the modifiers and clusters without
    // starting anything themselves.
    void SetUp() override { ensureDynamicGeometryStarted(); }
};

TEST_F(ModifierKernels, MorphsSkipZeroWeightsAndCopyASingleOneBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN makes skipping visible: 0 * NaN is NaN, so an input of weight 0 that was multiplied
    // in would spoil the third float.
    std::vector<float> a = {1.5f, -0.0f, nan, 1e-40f, 3.0f, 4.0f};
    std::vector<float> b = {2.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f};
    std::vector<float> c = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
    struct Case {
        const char* m_name;
        std::vector<float> m_weights;
        std::vector<float> m_expected;
    };
    // In the last case the first float is 0.5 * 2 + 0.5 * 100 = 51. All the expected values are
    // exact in binary, so they are compared without a tolerance.
    const Case cases[] = {
        {"(0, 2) doubles input 1", {0.0f, 2.0f, 0.0f}, {4, 8, 12, 16, 20, 24}},
        {"(0, 0, 0) writes zeros", {0.0f, 0.0f, 0.0f}, {0, 0, 0, 0, 0, 0}},
        {"(0, 0.5, 0.5) averages", {0.0f, 0.5f, 0.5f}, {51, 52, 53, 54, 55, 56}},
    };
    for (const Case& test : cases) {
        // The -1 shows floats that were never written, which matters most for the all-zero
        // weights: there the kernel must store zeros and not just return.
        std::vector<float> out(6, -1.0f);
        const void* inputs[] = {a.data(), b.data(), c.data()};
        // The arguments are three inputs, three floats per element, the weights and two elements,
        // hence six floats in each array.
        processMorph(3, 3, test.m_weights.data(), 2, inputs, out.data());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(out[i], test.m_expected[i]) << test.m_name << " at " << i;
        }
    }
    // (1, 0, 0) copies input 0 bit for bit: negative zero, NaN and subnormals.
    std::vector<float> out(6, -1.0f);
    const void* inputs[] = {a.data(), b.data(), c.data()};
    const float one[] = {1.0f, 0.0f, 0.0f};
    processMorph(3, 3, one, 2, inputs, out.data());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bits(out[i]), bits(a[i])) << i;
    }
    // A NaN weight is kept, not skipped.
    const float withNan[] = {0.0f, nan, 0.0f};
    processMorph(3, 3, withNan, 2, inputs, out.data());
    // Had the weight been skipped as if it were zero, no input would be left and the output would
    // be 0.
    EXPECT_TRUE(std::isnan(out[0]));
}

TEST_F(ModifierKernels, MorphWeightsComeFromTheInstanceByTheInputsInfo) {
    PCluster cluster;
    NetworkSpec spec;
    spec.m_uses.push_back({&g_modifierMorph33, {{-1, 0}, {-1, 1}, {0, 0}}, {0, 1, 2, 3}});
    // The second number of each pair is the input's m_info, which serves as an index into the
    // weights: 4 is out of range and 1 picks 0.2.
    spec.m_inputs = {{12, 4}, {12, 1}};
    spec.m_outputs = {12};
    PModifierNetwork* network = buildNetwork(cluster, spec);
    ASSERT_NE(network, nullptr);
    PModifierNetworkInstance instance;
    ASSERT_EQ(instance.setModifierNetwork(network), ZE_RESULT_NO_ERROR);
    PMorphModifierWeightsUserDataObject weights;
    ASSERT_EQ(weights.m_weights.resize(3), ZE_RESULT_NO_ERROR);
    weights.m_weights[0] = 0.1f;
    weights.m_weights[1] = 0.2f;
    weights.m_weights[2] = 0.3f;
    ASSERT_EQ(instance.setUserData(0, &weights), ZE_RESULT_NO_ERROR);
    // The last number is the index of the modifier in the network, which selects the user data
    // slot filled above.
    PModifierSetupContext setup{nullptr, nullptr, &instance, 0};
    float written[3] = {-1, -1, -1};
    // With a null destination the writer just reports the size it needs: three weights of 4 bytes
    // make 12. The next call then fills the block.
    EXPECT_EQ(g_modifierMorph33.m_writeStateBlock(nullptr, &setup), 12u);
    EXPECT_EQ(g_modifierMorph33.m_writeStateBlock(written, &setup), 12u);
    EXPECT_EQ(written[0], 0.0f) << "m_info 4 lies past the three weights";
    EXPECT_EQ(written[1], 0.2f);
    EXPECT_EQ(written[2], 1.0f) << "an earlier modifier's output";
    // Removing the user data changes the rule for input 0: its m_info of 4 gave weight 0 while
    // there were weights to look in, and gives 1 without them.
    ASSERT_EQ(instance.setUserData(0, nullptr), ZE_RESULT_NO_ERROR);
    g_modifierMorph33.m_writeStateBlock(written, &setup);
    EXPECT_EQ(written[0], 1.0f) << "without user data every weight is 1";
    instance.m_modifierNetwork = nullptr;
    // Without a network there are no inputs to look up, so the size comes back as 0.
    EXPECT_EQ(g_modifierMorph33.m_writeStateBlock(written, &setup), 0u);
}

// Positions, normals, weights and indices of n vertices.
struct SkinInput {
    // Sizes are per vertex: 3 floats of position and normal, 4 weights and 4 bone indices. The
    // vectors start at zero, and tests that fill just some entries rely on this for unused
    // influences.
    explicit SkinInput(std::uint32_t n) : m_positions(3 * n), m_normals(3 * n), m_weights(4 * n), m_indices(4 * n) {}
    std::vector<float> m_positions, m_normals, m_weights;
    std::vector<std::uint8_t> m_indices;
};

TEST_F(ModifierKernels, SkinningWeighsFourInfluencesAndTurnsNormalsByTheFirst) {
    // Bone 0 identity, bone 1 a quarter turn about z.
    float bones[32] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SkinInput in(3);
    // Matrices are stored for row vectors, so bone 1 takes (1, 0, 0) to (0, 1, 0).
    const float positions[] = {2, 4, 6, 2, 4, 6, 1, 0, 0};
    std::memcpy(in.m_positions.data(), positions, sizeof positions);
    // Vertex 1 has weights that sum to 0.5, and the kernel does not normalise them: (2, 4, 6)
    // becomes (1, 2, 3).
    const float weights[] = {1, 0, 0, 0, 0.25f, 0.25f, 0, 0, 0, 1, 0, 0};
    std::memcpy(in.m_weights.data(), weights, sizeof weights);
    // Vertex 2 names bone 1 first with weight 0 and bone 0 second with weight 1. Its position
    // therefore follows bone 0 while its normal follows bone 1, which tells the two rules apart.
    const std::uint8_t indices[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(in.m_indices.data(), indices, sizeof indices);
    const float normals[] = {0, 0, 1, 0, 0, 1, 1, 0, 0};
    std::memcpy(in.m_normals.data(), normals, sizeof normals);
    // Three elements: the last one's 16-byte store reaches 4 bytes past it.
    std::vector<float> outPositions(10), outNormals(10);
    // Direction streams are passed as an array of pointers with a count, one here, and each has a
    // matching output pointer.
    const float* directions[] = {in.m_normals.data()};
    float* directionsOut[] = {outNormals.data()};
    processSkin(bones, 3, in.m_positions.data(), directions, 1, in.m_weights.data(), in.m_indices.data(),
                outPositions.data(), directionsOut);
    EXPECT_EQ(outPositions[0], 2.0f);
    EXPECT_EQ(outPositions[2], 6.0f) << "weights (1, 0, 0, 0) leave the vertex";
    EXPECT_EQ(outPositions[3], 1.0f);
    EXPECT_EQ(outPositions[5], 3.0f) << "weights (0.25, 0.25, 0, 0) halve it";
    EXPECT_EQ(outPositions[6], 1.0f) << "bone 1 at weight 0 does not move the position";
    EXPECT_NEAR(outNormals[6], 0.0f, 1e-7f);
    EXPECT_NEAR(outNormals[7], 1.0f, 1e-7f) << "the normal follows the first influence even at weight 0";
}

TEST_F(ModifierKernels, EightSkinnedElementsWriteExactly96Bytes) {
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SkinInput in(8);
    // Just x, the first weight and the zero indices matter here: with weight 1 on the identity
    // bone each position comes out as it went in.
    for (std::uint32_t v = 0; v < 8; ++v) {
        in.m_positions[3 * v] = static_cast<float>(v);
        in.m_weights[4 * v] = 1.0f;
    }
    // Guard bytes behind each output catch stores past the last element.
    std::vector<unsigned char> positions(96 + 16, 0xAB), normals(96 + 16, 0xAB);
    const float* directions[] = {in.m_normals.data()};
    float* directionsOut[] = {reinterpret_cast<float*>(normals.data())};
    processSkin(identity, 8, in.m_positions.data(), directions, 1, in.m_weights.data(), in.m_indices.data(),
                reinterpret_cast<float*>(positions.data()), directionsOut);
    for (std::size_t b = 96; b < positions.size(); ++b) {
        EXPECT_EQ(positions[b], 0xAB) << b;
        EXPECT_EQ(normals[b], 0xAB) << b;
    }
    float last;
    // Byte 84 is 7 * 12, the x of the last vertex, which was set to 7. The final element must be
    // written although nothing may be stored behind it.
    std::memcpy(&last, positions.data() + 84, 4);
    EXPECT_EQ(last, 7.0f);
}

// The executor's scratch slot of an output is a whole multiple of 8
// elements: the 16-byte stores of a partial batch stay within 4 bytes of its
// last element, and a batch that is a multiple of 4 writes no byte past it.
TEST_F(ModifierKernels, SkinnedStoresStayWithinFourBytesOfTheLastElement) {
    // Bone 1 turns about z and also moves by 3 along x, so a normal that wrongly took in the
    // translation would differ.
    float bones[32] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
    for (std::uint32_t count = 1; count <= 17; ++count) {
        SCOPED_TRACE(count);
        SkinInput in(count);
        for (std::uint32_t v = 0; v < count; ++v) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                in.m_positions[3 * v + c] = static_cast<float>(v + c);
                // Gives vertex v the unit axis v % 3, so the normals exercise all three rows of
                // the rotation.
                in.m_normals[3 * v + c] = c == v % 3 ? 1.0f : 0.0f;
            }
            // 0.75 and 0.25 are exact in binary, as are the small whole positions, so the results
            // below can be compared for equality.
            in.m_weights[4 * v] = 0.75f;
            in.m_weights[4 * v + 1] = 0.25f;
            // The leading bone alternates, bone 0 for even vertices and bone 1 for odd ones.
            // Mixing up neighbouring vertices would therefore show.
            in.m_indices[4 * v] = static_cast<std::uint8_t>(v % 2);
            in.m_indices[4 * v + 1] = static_cast<std::uint8_t>(1 - v % 2);
        }
        // Rounds the count up to a multiple of 8: 9 elements give (9 + 7) / 8 * 8 = 16, a slot of
        // 192 bytes.
        const std::uint32_t slot = 12 * ((count + 7) / 8 * 8);
        std::vector<unsigned char> positions(slot + 16, 0xAB), normals(slot + 16, 0xAB);
        const float* directions[] = {in.m_normals.data()};
        float* directionsOut[] = {reinterpret_cast<float*>(normals.data())};
        processSkin(bones, count, in.m_positions.data(), directions, 1, in.m_weights.data(), in.m_indices.data(),
                    reinterpret_cast<float*>(positions.data()), directionsOut);
        // First byte that must stay untouched. Five elements end at byte 60 and may spill to 64,
        // while four end at 48 with no spill.
        const std::uint32_t reach = 12 * count + (count % 4 == 0 ? 0 : 4);
        for (std::uint32_t b = reach; b < positions.size(); ++b) {
            ASSERT_EQ(positions[b], 0xAB) << "byte " << b;
            ASSERT_EQ(normals[b], 0xAB) << "byte " << b;
        }
        // Every element holds its own result, the last one's included.
        for (std::uint32_t v = 0; v < count; ++v) {
            const float* m0 = bones + 16 * (v % 2);
            const float* m1 = bones + 16 * (1 - v % 2);
            for (std::uint32_t c = 0; c < 3; ++c) {
                const float* p = &in.m_positions[3 * v];
                // For vertex 1, position (1, 2, 3), bone 1 gives (1, 1, 3) and bone 0 leaves (1,
                // 2, 3). Weighted 0.75 and 0.25 this makes (1, 1.25, 3).
                const float expected = 0.75f * (p[0] * m0[c] + p[1] * m0[4 + c] + p[2] * m0[8 + c] + m0[12 + c]) +
                                       0.25f * (p[0] * m1[c] + p[1] * m1[4 + c] + p[2] * m1[8 + c] + m1[12 + c]);
                float written;
                std::memcpy(&written, positions.data() + 12 * v + 4 * c, 4);
                EXPECT_EQ(written, expected) << v << "." << c;
                float normal;
                std::memcpy(&normal, normals.data() + 12 * v + 4 * c, 4);
                const float* n = &in.m_normals[3 * v];
                // Normals use the first influence alone, unweighted and without the translation
                // row: vertex 1 has (0, 1, 0), which bone 1 turns to (-1, 0, 0).
                EXPECT_EQ(normal, n[0] * m0[c] + n[1] * m0[4 + c] + n[2] * m0[8 + c]) << v << "." << c;
            }
        }
    }
}

// Vector groups of 4 floats, 16 at a time for a single scale, and the last
// 1 to 3 floats one by one, all equal to the plain sums.
TEST_F(ModifierKernels, MorphGroupsAndTheirRemaindersMatchThePlainSums) {
    // The products cover all remainders: 7 elements of 3 floats are 21 = 16 + 4 + 1, 5 of 3 are 15
    // = 12 + 3, 11 of 2 are 22 = 16 + 4 + 2, and 7 of 4 leave none.
    for (std::uint32_t elements : {1u, 5u, 6u, 7u, 11u}) {
        for (std::uint32_t floatsPerElement : {2u, 3u, 4u}) {
            const std::uint32_t floats = elements * floatsPerElement;
            std::vector<float> inputs[4];
            for (std::uint32_t k = 0; k < 4; ++k) {
                inputs[k].resize(floats);
                for (std::uint32_t f = 0; f < floats; ++f) {
                    // The shift of 13 per input gives each one different values, so reading the
                    // wrong input changes the sum.
                    inputs[k][f] = std::sin(0.7f * static_cast<float>(f + 13 * k));
                }
            }
            const void* pointers[] = {inputs[0].data(), inputs[1].data(), inputs[2].data(), inputs[3].data()};
            // The first set has a single non-zero weight and so takes the scaling path. The second
            // has a zero between used inputs, and the third uses all four.
            const float weightSets[][4] = {{0.0f, -2.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.25f, 2.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
            for (const float* weights : weightSets) {
                std::vector<float> out(floats, -7.0f);
                processMorph(4, floatsPerElement, weights, elements, pointers, out.data());
                for (std::uint32_t f = 0; f < floats; ++f) {
                    float expected = 0.0f;
                    bool first = true;
                    for (std::uint32_t k = 0; k < 4; ++k) {
                        if (weights[k] != 0.0f) {
                            // Adds in input order, since float addition rounds differently in
                            // another order and the comparison is exact. Weights (0.5, 0, 0.25, 2)
                            // give (0.5 * a + 0.25 * c) + 2 * d for inputs a to d.
                            expected = first ? weights[k] * inputs[k][f] : expected + weights[k] * inputs[k][f];
                            first = false;
                        }
                    }
                    ASSERT_EQ(out[f], expected) << elements << " x " << floatsPerElement << " at " << f;
                }
            }
        }
    }
}

TEST_F(ModifierKernels, TheLocalWriterReturnsBindPoseForTheBonesCommonWorld) {
    PGeometry::PMesh mesh;
    ASSERT_EQ(mesh.m_meshSegments.resize(1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(mesh.m_meshSegments[0].m_skinBones.resize(2), ZE_RESULT_NO_ERROR);
    // Each bone pairs a skeleton matrix with the joint of the same number.
    mesh.m_meshSegments[0].m_skinBones[0] = {0, 0};
    mesh.m_meshSegments[0].m_skinBones[1] = {1, 1};
    ASSERT_EQ(mesh.m_skeletonMatrices.resize(2), ZE_RESULT_NO_ERROR);
    // World and joint matrices: a turn about z and a move.
    PMatrix4 matrices[3];
    const float world[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    for (PMatrix4& matrix : matrices) {
        std::memcpy(matrix.m_elements, world, sizeof world);
    }
    // Skeleton matrices are the joints' inverse bind matrices: the inverse of the world.
    for (std::uint32_t bone = 0; bone < 2; ++bone) {
        // With this turn and the move (5, 6, 7), the inverse has (-6, 5, -7) in its translation
        // row.
        matrixInverseAffine(world, mesh.m_skeletonMatrices[bone].m_elements);
    }
    PModifierRenderContext record{&mesh.m_meshSegments[0], matrices + 1, 2, &mesh};
    // The skin writers work from the render record, so the instance stays null here; the morph
    // writer's setup was the reverse.
    PModifierSetupContext setup{&record, nullptr, nullptr, 0};
    float state[32];
    // Two bones of 16 floats at 4 bytes each make 128 bytes, which is what the 32 floats of state
    // hold.
    ASSERT_EQ(g_modifierSkinLocal.m_writeStateBlock(nullptr, &setup), 128u);
    ASSERT_EQ(g_modifierSkinLocal.m_writeStateBlock(state, &setup), 128u);
    // Bind followed by world followed by the world's inverse is the bind matrix.
    float expected[16];
    matrixInverseAffine(world, expected);
    for (int cell = 0; cell < 16; ++cell) {
        EXPECT_NEAR(state[cell], expected[cell], 1e-5f) << cell;
    }
    ASSERT_EQ(g_modifierSkin.m_writeStateBlock(state, &setup), 128u);
    for (int cell = 0; cell < 16; ++cell) {
        // Looks at bone 1, whose matrix starts at float 16. Inverse bind followed by the equal
        // joint matrix is the identity, and cell % 5 == 0 picks its diagonal: 0, 5, 10 and 15.
        EXPECT_NEAR(state[16 + cell], cell % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << "the world writer gives bind then joint";
    }
}

TEST_F(ModifierKernels, NetworkInstancesResizeIntoOwnedStorage) {
    PCluster cluster;
    PModifierNetwork* network = buildNetwork(cluster, morphThenSkin());
    ASSERT_NE(network, nullptr);
    // Set before the network is given to the instance, which sizes its persistent state from it at
    // that moment.
    network->m_totalPersistentStateSize = 20;
    PModifierNetworkInstance instance;
    PModifierUserData* borrowed[2] = {reinterpret_cast<PModifierUserData*>(&cluster), nullptr};
    // Count and ownership share one value: 2 is the number of entries, and the flag tells the
    // array not to free storage that lives on this stack.
    instance.m_modifierUserData.adopt(borrowed, 2 | PArray<PModifierUserData*>::kNotOwned);
    ASSERT_EQ(instance.setModifierNetwork(network), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(instance.m_modifierUserData.isOwned()) << "borrowed storage is copied even at the same count";
    EXPECT_EQ(instance.getUserData(0), borrowed[0]);
    EXPECT_EQ(instance.m_persistentState.count(), 2u);
    // The two slots are 0 and 1, so 2 is the first index refused.
    EXPECT_EQ(instance.setUserData(2, nullptr), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_TRUE(instance.hasUserData());
    ASSERT_EQ(instance.setUserData(0, nullptr), ZE_RESULT_NO_ERROR);
    // Slot 1 was null from the start, so clearing slot 0 leaves no user data, although both slots
    // still exist.
    EXPECT_FALSE(instance.hasUserData());
    network->m_totalPersistentStateSize = 0;
    // Taking the network away empties both arrays, so slot indices used before are no longer
    // valid.
    ASSERT_EQ(instance.setModifierNetwork(nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance.m_modifierUserData.count(), 0u);
    EXPECT_EQ(instance.m_persistentState.count(), 0u);
    EXPECT_FALSE(instance.hasUserData());
}

TEST_F(ModifierKernels, ClonedWeightsAreIndependent) {
    PCluster cluster;
    auto* weights = create<PMorphModifierWeightsUserDataObject>(cluster);
    ASSERT_NE(weights, nullptr);
    ASSERT_EQ(weights->m_weights.resize(12), ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < 12; ++i) {
        weights->m_weights[i] = static_cast<float>(i) * 0.5f;
    }
    // clone() returns a more general pointer type, so the result is cast back to reach the
    // weights.
    auto* copy = static_cast<PMorphModifierWeightsUserDataObject*>(weights->clone(&cluster));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_weights.count(), 12u);
    // Changing the copy must leave the original at 3 * 0.5 = 1.5. If both shared one array, the 99
    // would show up there.
    copy->m_weights[3] = 99.0f;
    EXPECT_EQ(weights->m_weights[3], 1.5f);
    EXPECT_EQ(copy->m_weights[11], 5.5f);
    // The clone needs a cluster to be created in; without one the call returns null.
    EXPECT_EQ(weights->clone(nullptr), nullptr);
}

}  // namespace
