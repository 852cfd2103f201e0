/*
 * Exercises UV animations on a model controller, from the key and value pairs that build an entry
 * to the bytes that land in material parameter buffers. The model tests give the kit's arm three
 * materials with known ids, create a controller that copies them, add entries, step time and then
 * read the copies' buffers at fixed offsets. A snapshot of the source buffers is taken before the
 * controller exists, and it serves both as the expected value for untouched copies and as the
 * check that the source was never written. The program file tests need no model: they write small
 * binary files and load them into a bare entry.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/model_nodes.h"
#include "framework/animation/uv_animation.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/fixture_objects.h"

namespace {

using Zizuz::PRendering::PEffect;
using Zizuz::PRendering::PEffectVariant;
using Zizuz::PRendering::PMaterial;
using Zizuz::PRendering::PMeshInstance;

constexpr float kOneFrame = 1.0f / 30.0f;

// The slots of the materials' buffers.
constexpr std::uint32_t kTexcoord = 48;
constexpr std::uint32_t kColour = 64;
constexpr std::uint32_t kDuDv = 80;
constexpr std::uint32_t kProjection = 96;
// Offsets count from the start of the buffer, head included. The id takes bytes 32 to 36, the
// three 16-byte blocks run from 48 to 96 and the projection block from 96 to 104, so 112 covers
// them all.
constexpr std::uint32_t kBufferBytes = 112;

// A variant whose materials carry the animation's parameters: a game
// material id, three UV blocks and the colour, an 8-byte projection block
// and a multi-UV block laid over the buffer's own head.
PEffectVariant* buildUvVariant(Zizuz::PCluster& cluster) {
    using ZizuzTools::defineParameter;
    auto* effect = ZizuzTools::make<PEffect>(cluster);
    Zizuz::PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
    // This gives raw room for one variant inside the cluster; the object itself is constructed in
    // place further down, once the effect has a slot to point to it.
    Zizuz::PInstanceList* variants = cluster.allocateInstances(1, variantClass, 0);
    if (effect == nullptr || variants == nullptr || effect->m_effectVariants.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    auto* variant =
        ::new (ZizuzTools::objectAt<unsigned char>(variantClass, variants->m_firstInstance)) PEffectVariant(effect);
    effect->m_effectVariants[0] = variant;
    auto& definitions = variant->m_tweakableShaderParameterDefinitions;
    // The last two arguments are byte offset and size. The sixth definition covers bytes 8 to 24,
    // so it overlaps the head on purpose, and a test relies on that slot being skipped.
    if (definitions.resize(6) != Zizuz::ZE_RESULT_NO_ERROR ||
        !defineParameter(definitions[0], "GameMaterialID", 64, 0, 32, 4) ||
        !defineParameter(definitions[1], "GameMaterialTexcoord", 64, 3, kTexcoord, 16) ||
        !defineParameter(definitions[2], "UVaMUvColor", 64, 3, kColour, 16) ||
        !defineParameter(definitions[3], "UVaDuDvTexcoord", 64, 3, kDuDv, 16) ||
        !defineParameter(definitions[4], "UVaProjTexcoord", 64, 1, kProjection, 8) ||
        !defineParameter(definitions[5], "UVaMUvTexcoord", 64, 3, 8, 16)) {
        return nullptr;
    }
    // `bufferBytes` reads up to `kBufferBytes`, so the buffers made from this variant must be at
    // least that long.
    variant->m_tweakableParameterBufferSize = kBufferBytes;
    return variant;
}

// `offset` is in bytes from the start of the buffer, while `count` is in floats: an offset of 48
// and a count of 4 copy bytes 48 to 64.
std::vector<float> floatsAt(const PMaterial* material, std::uint32_t offset, std::uint32_t count) {
    std::vector<float> values(count);
    std::memcpy(values.data(), material->m_parameterBuffer->bytes() + offset, count * sizeof(float));
    return values;
}

// The value area behind the buffer's own head.
std::vector<std::uint8_t> bufferBytes(const PMaterial* material) {
    // The head is left out, so two buffers compare equal when their values agree, whatever their
    // heads hold.
    const auto* bytes = material->m_parameterBuffer->bytes();
    return std::vector<std::uint8_t>(bytes + Zizuz::PRendering::PParameterBuffer::kFixedPartSize, bytes + kBufferBytes);
}

// The arm of the model kit with three materials: game material ids 5, 9
// and none (0).
class UvAnimationModel : public ::testing::Test {
protected:
    // Materials, ids and material set must all be on the source arm before `create` runs, because
    // the controller's instance takes its own copies of them there.
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit));
        PEffectVariant* variant = buildUvVariant(m_source);
        ASSERT_NE(variant, nullptr);
        const float ids[3] = {5.0f, 9.0f, 0.0f};
        for (int index = 0; index < 3; ++index) {
            m_materials[index] = variant->createMaterial(&m_source);
            ASSERT_NE(m_materials[index], nullptr);
            // The third material never has its id set, so it stands for a material without one.
            if (ids[index] != 0.0f) {
                m_materials[index]->setParameterFloat("GameMaterialID", ids[index]);
            }
        }
        Zizuz::PGeometry::PMesh* mesh = m_kit.m_arm->m_mesh;
        ASSERT_TRUE(ZizuzTools::setMeshMaterials(*mesh, m_materials, 3));
        // The arm's ids as binding the mesh reads them.
        ASSERT_EQ(m_kit.m_arm->m_gameMaterialIDs.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
        for (std::uint32_t index = 0; index < 3; ++index) {
            // The id starts at 0 for each material and a failed read also stores 0, so no id leaks
            // over from the material before.
            std::uint32_t id = 0;
            m_kit.m_arm->m_gameMaterialIDs[index] = readGameMaterialID(m_materials[index], &id) ? id : 0;
        }
        m_kit.m_arm->m_materialSet = &mesh->m_defaultMaterials;
        // Taken before the controller exists, so the bytes are those of untouched materials.
        for (PMaterial* material : m_materials) {
            m_sourceBytes.push_back(bufferBytes(material));
        }
        m_model = FDaeController::create(&m_source, &m_cluster, nullptr, 0, 2, 1, "kit");
        ASSERT_NE(m_model, nullptr);
        // The controller's instance shares the mesh with the source arm, so the mesh pointer
        // identifies the copy.
        for (std::uint32_t index = 0; index < m_model->getModelInstanceCount(); ++index) {
            if (m_model->getModelInstance(index)->m_mesh == mesh) {
                m_arm = m_model->getModelInstance(index);
            }
        }
        ASSERT_NE(m_arm, nullptr);
    }
    // The model is released before the source bytes are compared, so writes made during release
    // would show too. The loop runs over the snapshots, so a `SetUp` that stopped before taking
    // them compares nothing. The clusters are emptied last because the comparison still reads
    // `m_materials`.
    void TearDown() override {
        if (m_model != nullptr) {
            EXPECT_EQ(m_model->release(), 0);
            delete m_model;
            // The copied materials and their buffers went with the instances.
            EXPECT_EQ(countClusterObjects(&m_cluster), 0u);
        }
        // Nothing the animation wrote reached the model's own materials.
        for (std::size_t index = 0; index < m_sourceBytes.size(); ++index) {
            EXPECT_EQ(bufferBytes(m_materials[index]), m_sourceBytes[index]) << "source material " << index;
        }
        m_cluster.releaseContents();
        m_source.releaseContents();
    }

    // Names and values alternate in `pairs`, and the null appended here ends the list. The vector
    // is passed by value, so the caller's list is not changed.
    FDaeUvAnimation* add(std::vector<const char*> pairs, const char* directory = nullptr) {
        pairs.push_back(nullptr);
        return FDaeUvAnimation::create(directory, m_model, pairs.data());
    }
    // The controller's copy of a material, as opposed to `m_materials`, which holds the source's.
    PMaterial* mine(std::uint32_t slot) const { return m_arm->m_materialSet->getMaterial(slot); }

    Zizuz::PCluster m_source;
    Zizuz::PCluster m_cluster;
    ZizuzTools::ModelKit m_kit;
    PMaterial* m_materials[3] = {};
    std::vector<std::vector<std::uint8_t>> m_sourceBytes;
    FDaeController* m_model = nullptr;
    PMeshInstance* m_arm = nullptr;
};

// Each copy must equal its source in value but differ in address. Shared storage would let an
// animation on one model show up on the source and on other models made from it.
TEST_F(UvAnimationModel, ClonedInstancesOwnTheirMaterialsPoseAndIds) {
    ASSERT_NE(m_arm->m_materialSet, m_kit.m_arm->m_materialSet);
    ASSERT_EQ(m_arm->m_materialSet->getMaterialCount(), 3u);
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        PMaterial* copy = mine(slot);
        ASSERT_NE(copy, m_materials[slot]);
        EXPECT_EQ(copy->m_effectVariant, m_materials[slot]->m_effectVariant);
        EXPECT_NE(copy->m_parameterBuffer, m_materials[slot]->m_parameterBuffer);
        EXPECT_EQ(bufferBytes(copy), m_sourceBytes[slot]) << "the values are copied";
        EXPECT_TRUE(copy->m_parameterBuffer->areDefinitionsBound());
    }
    ASSERT_EQ(m_arm->m_gameMaterialIDs.count(), 3u);
    EXPECT_NE(m_arm->m_gameMaterialIDs.begin(), m_kit.m_arm->m_gameMaterialIDs.begin());
    EXPECT_EQ(m_arm->m_gameMaterialIDs[1], 9u);
    // Posing the copy leaves the model's pose alone.
    ASSERT_GE(m_arm->m_currentPose.count(), 2u);
    // A copy of the matrix, not a reference, since a reference would follow any change and the
    // comparison would always hold.
    const Zizuz::PMatrix4 before = m_kit.m_arm->m_currentPose[1];
    m_arm->m_currentPose[1] = Zizuz::PMatrix4::identity();
    EXPECT_EQ(std::memcmp(&m_kit.m_arm->m_currentPose[1], &before, sizeof before), 0);
}

TEST_F(UvAnimationModel, TheBuilderReadsItsKeysInOrderOnceAnAlgorithmIsChosen) {
    // The order of the pairs is the point here. A first `uv_ofs_dt` comes before any `algo`, the
    // second belongs to the scroll, and the last one follows the switch to the pattern.
    // `UV_target` is written with capitals and still counts.
    FDaeUvAnimation* entry = add({"NAME", "water", "applyani", "run*", "suspended", "1, 0", "gameMateiralIDs",
                                  "5, 0, 200, -1, 9 1 2,3,4,6,7", "uv_ofs_dt", "9 9", "algo", "scroll", "UV_target",
                                  "tex;\"wind\" junk", "uv_ofs_dt", "0.5", "uv_minmax", "0 0.25 2 4", "algo", "spiral",
                                  "uv_ofs_set", "0.125 0.25", "algo", "pattern", "pat_size", "4, 2", "pat_frames",
                                  "5 2,1\t3", "pat_looping", "1", "timestop", "", "uv_ofs_dt", "7 7"});
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(m_model->m_uvAnimations.count(), 1u);
    FDaeUvAnimationState& state = *m_model->m_uvAnimationStates[0];
    EXPECT_STREQ(entry->m_name.c_str(), "water");
    EXPECT_STREQ(entry->m_applyAni.c_str(), "run*");
    EXPECT_TRUE(entry->m_suspended);
    // 5, 0, 9, 1, 2, 3, 4, 6 (the first eight from 0 to 127): 0 never matches.
    ASSERT_EQ(entry->m_materialMask.count(), 10u);
    // 200 and -1 fall outside the range, which leaves 5, 0, 9, 1, 2, 3, 4 and 6 as the first
    // eight; 7 would be the ninth and is dropped. The highest id kept is 9, so the mask has 10
    // entries, with 0 at index 7 and also at index 0 although 0 was listed.
    const std::uint8_t mask[10] = {0, 1, 1, 1, 1, 1, 1, 0, 0, 1};
    EXPECT_EQ(std::memcmp(entry->m_materialMask.begin(), mask, 10), 0);

    ASSERT_NE(state.m_scroll, nullptr);
    EXPECT_FLOAT_EQ(state.m_scroll->m_speed[0], 0.5f) << "the speed before algo is ignored";
    EXPECT_FLOAT_EQ(state.m_scroll->m_speed[1], 0.0f) << "a missing value reads 0";
    EXPECT_FLOAT_EQ(state.m_scroll->m_range[3], 4.0f);
    EXPECT_FLOAT_EQ(state.m_scroll->m_offset[1], 0.25f) << "an unknown algo keeps the current one";
    // The two known names, `tex` and `wind`, give the two set bits; `junk` adds none.
    EXPECT_EQ(state.m_scroll->m_targets, 0x11);
    EXPECT_TRUE(state.m_scroll->m_timeStop) << "timestop goes to both records";
    ASSERT_NE(state.m_pattern, nullptr);
    EXPECT_EQ(state.m_pattern->m_targets, 1) << "uv_target came before the pattern";
    EXPECT_TRUE(state.m_pattern->m_timeStop);
    EXPECT_EQ(state.m_pattern->m_columns, 4);
    EXPECT_EQ(state.m_pattern->m_rows, 2);
    // Two rows make each cell 1 / 2 = 0.5 high.
    EXPECT_FLOAT_EQ(state.m_pattern->m_cellSize[1], 0.5f);
    EXPECT_TRUE(state.m_pattern->m_looping);
    // Space, comma and tab all separate frames, so "5 2,1\t3" gives 5, 2, 1 and 3.
    ASSERT_EQ(state.m_pattern->m_frames.count(), 4u);
    EXPECT_EQ(state.m_pattern->m_frames[3], 3);
    EXPECT_FLOAT_EQ(state.m_scroll->m_speed[0], 0.5f) << "scroll keys go nowhere once pattern is current";
}

TEST_F(UvAnimationModel, ASheetSizeBelowOneIsLoggedAndReadsAsOneCell) {
    ZizuzTest::RecordingSink sink;
    // One bad number resets both: "4 0.5" has a usable column count, yet it must read as a single
    // column too. The nan case matters because a plain `< 1` comparison is false for it.
    for (const char* size : {"0 4", "4 0.5", "-3 2", "nan 2"}) {
        sink.clear();
        add({"name", "eyes", "algo", "pattern", "pat_size", size});
        // Entries pile up across the loop, so the last state is the one just added.
        const FDaeUvPattern& pattern = *m_model->m_uvAnimationStates[m_model->m_uvAnimationStates.count() - 1]->m_pattern;
        EXPECT_EQ(pattern.m_columns, 1) << size;
        EXPECT_EQ(pattern.m_rows, 1) << size;
        EXPECT_EQ(pattern.m_cellSize[0], 1.0f) << size;
        EXPECT_EQ(pattern.m_cellSize[1], 1.0f) << size;
        EXPECT_TRUE(sink.contains(1, "pat_size")) << size;
    }
}

// Patterns are comma-separated and case-sensitive. "run*,!run_end" accepts run_fast but not
// run_end, because the `!` pattern excludes what the wildcard lets in, and RUN_FAST matches
// neither list.
TEST_F(UvAnimationModel, ApplyAniPatternsSwitchEntriesAndRestartThem) {
    FDaeUvAnimation* running = add({"applyani", "run*,!run_end"});
    FDaeUvAnimation* always = add({"applyani", ""});
    FDaeUvAnimation* kept = add({"applyani", "@walk, run*"});
    struct Case {
        const char* name;
        bool running;
        bool kept;
    };
    const Case cases[] = {{"run_fast", true, true}, {"run_end", false, true}, {"walk", false, true},
                          {"RUN_FAST", false, false}, {nullptr, false, false}};
    for (const Case& c : cases) {
        for (FDaeUvAnimationState* state : m_model->m_uvAnimationStates) {
            // Any value other than 0 would do. After the call 0 means the entry was restarted and
            // 7 means its state was left alone.
            state->m_pc = 7;
        }
        m_model->playUvAnimations(c.name);
        const char* name = c.name != nullptr ? c.name : "(null)";
        EXPECT_EQ(running->m_suspended, !c.running) << name;
        EXPECT_EQ(m_model->m_uvAnimationStates[0]->m_pc, c.running ? 0u : 7u) << name;
        EXPECT_FALSE(always->m_suspended) << name;
        EXPECT_EQ(m_model->m_uvAnimationStates[1]->m_pc, 0u) << "an empty list restarts on every call";
        EXPECT_EQ(kept->m_suspended, !c.kept) << name;
        // This holds for run_fast as well, which matches through `run*` and not through `@walk`,
        // so one `@` keeps the state for the whole list.
        EXPECT_EQ(m_model->m_uvAnimationStates[2]->m_pc, 7u) << "'@' keeps the running state";
    }
}

TEST_F(UvAnimationModel, ASheetCellReachesTheMaterialsOfItsIdsOnly) {
    add({"name", "eyes", "gameMateiralIDs", "5", "algo", "pattern", "pat_size", "4 4", "pat_frames", "5 10"});
    // Goes through the model's whole update, where most tests here call `updateUvAnimations`
    // directly, so it also proves that `update` drives the UV animations.
    m_model->update(kOneFrame);
    // Frame 5 on a 4 by 4 sheet is column 1, row 1. The offset is then 1 * 0.25 = 0.25 across and
    // 1 - 1 * 0.25 = 0.75 down the sheet; the last two floats stay at 1.
    EXPECT_EQ(floatsAt(mine(0), kTexcoord, 4), (std::vector<float>{0.25f, 0.75f, 1.0f, 1.0f}));
    EXPECT_EQ(floatsAt(mine(0), kColour, 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(floatsAt(mine(0), kDuDv, 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f})) << "not a target";
    EXPECT_EQ(bufferBytes(mine(1)), m_sourceBytes[1]) << "id 9 is not named";
    EXPECT_EQ(bufferBytes(mine(2)), m_sourceBytes[2]);
    EXPECT_TRUE(m_model->hasActiveUvAnimation());
}

TEST_F(UvAnimationModel, IdZeroAndNoIdsMatchNothing) {
    add({"gameMateiralIDs", "0", "algo", "scroll", "uv_ofs_set", "0.5 0.5"});
    add({"algo", "scroll", "uv_ofs_set", "0.5 0.5"});
    // A listed 0 still gives the mask one entry, but that entry is not set. The third material has
    // id 0 and would be written if it were.
    EXPECT_EQ(m_model->m_uvAnimations[0]->m_materialMask.count(), 1u);
    m_model->updateUvAnimations(kOneFrame);
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(bufferBytes(mine(slot)), m_sourceBytes[slot]) << slot;
    }
    EXPECT_FALSE(m_model->hasActiveUvAnimation());
}

TEST_F(UvAnimationModel, ASourceIdAbove255IsLoggedAndTheCopyMatchesNothingWithIt) {
    // Changed after the fixture's own model was made, so a second controller with a cluster of its
    // own is needed to copy the damaged id.
    m_kit.m_arm->m_gameMaterialIDs[1] = 300;
    // Must exist before `create`, which is where the message is logged.
    ZizuzTest::RecordingSink sink;
    Zizuz::PCluster cluster;
    FDaeController* model = FDaeController::create(&m_source, &cluster, nullptr, 0, 2, 1, "kit");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(sink.contains(1, "GameMaterialID 300 of "));
    PMeshInstance* arm = nullptr;
    for (std::uint32_t index = 0; index < model->getModelInstanceCount(); ++index) {
        if (model->getModelInstance(index)->m_mesh == m_kit.m_arm->m_mesh) {
            arm = model->getModelInstance(index);
        }
    }
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->m_gameMaterialIDs.count(), 3u);
    EXPECT_EQ(arm->m_gameMaterialIDs[0], 5u);
    EXPECT_EQ(arm->m_gameMaterialIDs[1], 0u) << "the damaged id";
    EXPECT_EQ(arm->m_gameMaterialIDs[2], 0u);
    // Neither its low byte nor any id reaches the damaged material.
    for (const char* id : {"44", "255"}) {
        const char* pairs[] = {"gameMateiralIDs", id, "algo", "scroll", "uv_ofs_set", "0.5 0.5", nullptr};
        ASSERT_NE(FDaeUvAnimation::create(nullptr, model, pairs), nullptr) << id;
    }
    model->updateUvAnimations(kOneFrame);
    EXPECT_EQ(bufferBytes(arm->m_materialSet->getMaterial(1)), m_sourceBytes[1]);
    // The second controller is not covered by `TearDown`, so the test releases and deletes it,
    // checks that its cluster is empty and only then frees the cluster's contents.
    EXPECT_EQ(model->release(), 0);
    delete model;
    EXPECT_EQ(countClusterObjects(&cluster), 0u);
    cluster.releaseContents();
}

TEST_F(UvAnimationModel, EveryTargetSlotThatFitsTakesTheBlock) {
    // Comma, space and tab all separate targets. The speed of 0 0 keeps the offset at exactly 0.5
    // and 0.25 after the step, so the blocks can be compared for equality.
    add({"gameMateiralIDs", "9", "algo", "scroll", "uv_target", "tex,proj muv\tdudv", "uv_ofs_set", "0.5 0.25",
         "uv_ofs_dt", "0 0"});
    m_model->updateUvAnimations(kOneFrame);
    const std::vector<float> block{0.5f, 0.25f, 1.0f, 1.0f};
    EXPECT_EQ(floatsAt(mine(1), kTexcoord, 4), block);
    EXPECT_EQ(floatsAt(mine(1), kDuDv, 4), block);
    // The 8-byte slot takes the offset; the one over the head is left alone.
    EXPECT_EQ(floatsAt(mine(1), kProjection, 2), (std::vector<float>{0.5f, 0.25f}));
    // A block written to the slot at offset 8 would land in the head, so the head's size and its
    // binding to the definitions are checked afterwards.
    EXPECT_EQ(mine(1)->m_parameterBuffer->m_parameterBufferSize, kBufferBytes);
    EXPECT_TRUE(mine(1)->m_parameterBuffer->areDefinitionsBound());
    EXPECT_EQ(bufferBytes(mine(0)), m_sourceBytes[0]);
}

TEST_F(UvAnimationModel, AProgramFromItsFileFadesTheInstanceColoursAndTheMaterialColour) {
    // Colour A to 0.5s, B to 0.25s and C to 0.75s at once, then wait 5 frames.
    std::vector<std::uint32_t> words{0, 21};
    auto colour = [&words](std::uint32_t op, float value) {
        words.push_back(op);
        words.push_back(0);
        for (int i = 0; i < 4; ++i) {
            std::uint32_t word = 0;
            // Stores the float's bit pattern in the word, not its value rounded to an integer.
            std::memcpy(&word, &value, 4);
            words.push_back(word);
        }
    };
    colour(11, 0.5f);
    colour(12, 0.25f);
    colour(18, 0.75f);
    words.insert(words.end(), {2, 5, 0});
    // Three colour steps of 6 words and a wait of 3 make 3 * 6 + 3 = 21, and the header adds 2.
    ASSERT_EQ(words.size(), 23u);
    const std::string directory = ::testing::TempDir();
    const std::string path = directory + "/glow.uva";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(words.data(), 4, words.size(), file);
    std::fclose(file);

    add({"name", "glow", "gameMateiralIDs", "5", "source", "glow.uva"}, directory.c_str());
    EXPECT_EQ(m_model->m_uvAnimations[0]->m_program.count(), 21u);
    // A single step is enough, since all three colour steps take effect before the wait holds the
    // program.
    m_model->updateUvAnimations(kOneFrame);
    // Each step has its own value, so a mix-up would show: 0.5 goes to the instance's diffuse,
    // 0.25 to its emission and 0.75 to the material's colour block.
    EXPECT_EQ(floatsAt(mine(0), kColour, 4), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f}));
    EXPECT_FLOAT_EQ(m_arm->m_nodeMaterialDiffuse.getX(), 0.5f);
    EXPECT_FLOAT_EQ(m_arm->m_nodeMaterialEmission.getW(), 0.25f);
    EXPECT_EQ(floatsAt(mine(0), kTexcoord, 4), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    std::remove(path.c_str());
}

TEST_F(UvAnimationModel, SwitchedOffOrSuspendedNothingAdvancesOrIsWritten) {
    add({"gameMateiralIDs", "5", "algo", "pattern", "pat_frames", "0 1"});
    FDaeUvAnimationState& state = *m_model->m_uvAnimationStates[0];
    m_model->m_uvAnimationOff = 1;
    EXPECT_FALSE(m_model->hasActiveUvAnimation());
    // Ten seconds is far longer than a frame, so any advance behind the switch would show in
    // `m_started`.
    m_model->updateUvAnimations(10.0f);
    EXPECT_FALSE(state.m_pattern->m_started);
    EXPECT_EQ(bufferBytes(mine(0)), m_sourceBytes[0]);

    m_model->m_uvAnimationOff = 0;
    m_model->m_uvAnimations[0]->m_suspended = true;
    EXPECT_FALSE(m_model->hasActiveUvAnimation());
    m_model->updateUvAnimations(kOneFrame);
    EXPECT_FALSE(state.m_pattern->m_started);
    EXPECT_EQ(bufferBytes(mine(0)), m_sourceBytes[0]);

    // The entry has no `applyani` key, so any clip name wakes it from suspension.
    m_model->playUvAnimations("any");
    EXPECT_TRUE(m_model->hasActiveUvAnimation());
    m_model->updateUvAnimations(kOneFrame);
    // The first frame is 0, which is column 0, row 0, so the offset is 0 across and 1 - 0 = 1
    // down.
    EXPECT_EQ(floatsAt(mine(0), kTexcoord, 2), (std::vector<float>{0.0f, 1.0f}));
}

class UvProgramFile : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& path : m_written) {
            std::remove(path.c_str());
        }
    }
    void write(const char* name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = m_directory + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        // Recorded only once the file has been written, so `TearDown` removes just the files this
        // test made.
        m_written.push_back(path);
    }

    std::string m_directory = ::testing::TempDir();
    std::vector<std::string> m_written;
    // One entry is kept through a whole test, so a refused load can be checked against the program
    // loaded before it.
    FDaeUvAnimation m_entry;
    ZizuzTest::RecordingSink m_sink;
};

TEST_F(UvProgramFile, LoadsTheWordsAndRefusesASizeThatDisagreesWithItsCount) {
    // N = 2: words 0x00000014 and 0x04030201, little-endian.
    write("two.uva", {9, 9, 9, 9, 2, 0, 0, 0, 20, 0, 0, 0, 1, 2, 3, 4});
    ASSERT_TRUE(m_entry.loadProgram(m_directory.c_str(), "two.uva"));
    ASSERT_EQ(m_entry.m_program.count(), 2u);
    EXPECT_EQ(m_entry.m_program[0], 20u);
    EXPECT_EQ(m_entry.m_program[1], 0x04030201u);
    const std::uint32_t* storage = m_entry.m_program.begin();
    write("same.uva", {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0});
    ASSERT_TRUE(m_entry.loadProgram(m_directory.c_str(), "same.uva"));
    EXPECT_EQ(m_entry.m_program.begin(), storage) << "the same count keeps the storage";
    EXPECT_EQ(m_entry.m_program[1], 5u);

    // With N = 2 the cut file has 13 bytes where 16 are needed, and with N = 1 the long one has 16
    // where 12 are right. The huge count 0x3FFFFFFF makes 8 + 4 * N equal 0x100000004, which would
    // wrap to 4 in 32 bits. The last file ends inside its 8-byte header.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"cut.uva", {0, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0, 1}},
        {"long.uva", {0, 0, 0, 0, 1, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0}},
        {"huge.uva", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 20, 0, 0, 0}},
        {"header.uva", {0, 0, 0, 0, 0}},
    };
    for (const auto& r : refused) {
        write(r.name, r.bytes);
        m_sink.clear();
        EXPECT_FALSE(m_entry.loadProgram(m_directory.c_str(), r.name)) << r.name;
        EXPECT_TRUE(m_sink.contains(1, "UVa: file cannot load: " + m_directory + "/" + r.name + "\n")) << r.name;
        // A refused load leaves the earlier program whole, both its count and its words.
        EXPECT_EQ(m_entry.m_program.count(), 2u) << r.name;
        EXPECT_EQ(m_entry.m_program[1], 5u) << r.name;
    }
    m_sink.clear();
    EXPECT_FALSE(m_entry.loadProgram(m_directory.c_str(), "missing.uva"));
    EXPECT_TRUE(m_sink.contains(1, "UVa: file cannot load: "));

    // An empty program.
    write("empty.uva", {0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(m_entry.loadProgram(m_directory.c_str(), "empty.uva"));
    EXPECT_EQ(m_entry.m_program.count(), 0u);
}

TEST_F(UvProgramFile, APathIsCutAtSixtyThreeCharacters) {
    const std::string name(80, 'a');
    m_sink.clear();
    EXPECT_FALSE(m_entry.loadProgram("dir", name.c_str()));
    // "dir/" takes 4 of the 63 characters, which leaves 59 of the 80 letters. The newline right
    // after them shows that nothing beyond the cut is printed.
    const std::string cut = "dir/" + std::string(59, 'a') + "\n";
    EXPECT_TRUE(m_sink.contains(1, "UVa: file cannot load: " + cut));
}

}  // namespace
