// A list drawn in many passes through its pass masks records exactly what
// the array draws record: the same instances and segments in the same order,
// in order and reversed, with the partition, missing materials, remapped
// materials and the array draws' attribute test on the whole list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/mesh_drawing_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// One record as the comparison sees it.
struct Drawn {
    // Both pointers are compared by address, so two segments of one mesh count as different draws
    // even when they share a variant.
    const void* segment;
    const void* variant;
    bool operator==(const Drawn& other) const { return segment == other.segment && variant == other.variant; }
};

// The base fixture's own material draws in "Opaque". This class adds a second effect whose pass is
// "Transparent" and a third whose material sends one pass to another, so that one list can mix
// instances of different passes.
class PassMasks : public ZizuzTest::MeshDrawingFixture {
protected:
    void SetUp() override {
        MeshDrawingFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before the cluster is used.
        if (HasFatalFailure()) {
            return;
        }
        ZizuzTools::DrawEffectOptions transparent;
        transparent.m_passName = "Transparent";
        ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, m_transparent, transparent));
        ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, m_remapped));
        // A draw in "OpaqueChr" looks for this material's "Opaque" pass instead. It is therefore
        // drawn in both passes, which is the 0x5 (bits 0 and 2) expected of it at the end of the
        // first test.
        m_remapped.m_material->m_remapFrom = findOrCreateSceneRenderPassType("OpaqueChr");
        m_remapped.m_material->m_remapTo = findOrCreateSceneRenderPassType("Opaque");
    }

    // Builds a cube mesh with one segment for each material and places it at x. It returns a
    // value, so it cannot use ASSERT: a failure is added to the test and null comes back, and
    // callers have to check for it.
    PMeshInstance* instanceOf(PMaterial* const* materials, std::uint32_t count, float x) {
        PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture, count);
        EXPECT_NE(mesh, nullptr);
        if (mesh == nullptr || !ZizuzTools::setMeshMaterials(*mesh, materials, count)) {
            ADD_FAILURE() << "no mesh";
            return nullptr;
        }
        // Segment n uses material n, so with {transparent, opaque} the two segments of one
        // instance belong to different passes.
        for (std::uint32_t n = 0; n < count; ++n) {
            mesh->m_meshSegments[n].m_materialIndex = n;
        }
        return ZizuzTools::buildInstance(m_cluster, mesh, x);
    }

    // Reads the records waiting since the last run(), in recording order. A caller that wants the
    // records of one draw has to call run() before it.
    std::vector<Drawn> recorded() const {
        std::vector<Drawn> found;
        for (PRenderCommand* command : recordedInstances()) {
            const PRenderInstanceFields fields = readRenderInstanceRecord(*command);
            found.push_back(Drawn{fields.m_meshSegment, fields.m_effectVariant});
        }
        return found;
    }

    ZizuzTools::DrawFixture m_transparent;
    ZizuzTools::DrawFixture m_remapped;
};

// Matches the part of the message after the mesh's name, and counts a line once however often the
// text occurs in it.
std::size_t missingMaterialLines(ZizuzTest::RecordingSink& sink) {
    std::size_t count = 0;
    for (const std::string& line : sink.lines()) {
        count += line.find("does not have a material") != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST_F(PassMasks, DrawingByMaskRecordsWhatTheArrayDrawsRecord) {
    PMaterial* opaque = m_fixture.m_material;
    PMaterial* transparent = m_transparent.m_material;
    PMaterial* remapped = m_remapped.m_material;
    PMaterial* const one[] = {opaque};
    PMaterial* const see[] = {transparent};
    PMaterial* const both[] = {transparent, opaque};
    PMaterial* const chr[] = {remapped};
    // These four start as the same opaque cube and differ in x. Each then gets one change, so a
    // difference in its mask comes from that change.
    PMeshInstance* translucent = instanceOf(one, 1, 2.0f);
    PMeshInstance* missing = instanceOf(one, 1, 3.0f);
    PMeshInstance* noAttributes = instanceOf(one, 1, 6.0f);
    PMeshInstance* noSet = instanceOf(one, 1, 7.0f);
    ASSERT_TRUE(translucent != nullptr && missing != nullptr && noAttributes != nullptr && noSet != nullptr);
    translucent->m_exFlags = PMeshInstance::kExFlagTranslucent;
    // The set holds one material, so index 5 names none.
    missing->m_mesh->m_meshSegments[0].m_materialIndex = 5;
    // With no attribute bits the instance fails a pass word that is not zero, but it still passes
    // a word of 0.
    noAttributes->m_renderPassAttr = 0;
    noSet->m_materialSet = nullptr;
    // The null entry keeps its place: masks are matched to instances by position, so it needs a
    // mask too, and that mask has to be 0.
    std::vector<PMeshInstance*> list = {instanceOf(one, 1, 0.0f), nullptr,      instanceOf(see, 1, 1.0f), translucent,
                                        missing,                  instanceOf(both, 2, 4.0f), instanceOf(chr, 1, 5.0f),
                                        noAttributes,             noSet};
    for (PMeshInstance* instance : list) {
        ASSERT_TRUE(instance != nullptr || instance == list[1]);
    }
    // A translucent pass, and a pass nothing of the list has.
    PSceneRenderPassType* glass = findOrCreateSceneRenderPassType("PassMasksGlass");
    // With this word the pass takes translucent instances. The translucent cube passes the
    // partition here, but its material has no pass of this type, so it is still not drawn.
    glass->m_mask = PMeshInstance::kPassAttributeTranslucent;
    // The index in this table is the bit number in the masks: "Opaque" 0x1, "Transparent" 0x2,
    // "OpaqueChr" 0x4, glass 0x8 and "PassMasksNone" 0x10. A change of order changes the expected
    // masks below.
    PSceneRenderPassType* types[] = {findOrCreateSceneRenderPassType("Opaque"), findOrCreateSceneRenderPassType("Transparent"),
                                     findOrCreateSceneRenderPassType("OpaqueChr"), glass,
                                     findOrCreateSceneRenderPassType("PassMasksNone")};
    constexpr std::uint32_t kTypes = sizeof types / sizeof types[0];
    // The attribute test on the whole list: a pass word of 4 that only the
    // instance without attributes fails.
    const std::uint32_t savedMask = types[0]->m_mask;

    struct Case {
        std::vector<PMeshInstance*> list;
        std::uint32_t opaqueMask;
    };
    // The short lists reach the edges: a list whose one instance fails the word, the same instance
    // beside a null entry with a word it passes, and a list with nothing but a null entry.
    const Case cases[] = {{list, 0}, {list, 4}, {{noAttributes}, 4}, {{noAttributes, nullptr}, 0}, {{nullptr}, 0}};
    std::size_t drawnSomewhere = 0;
    std::size_t emptyCases = 0;
    for (const Case& test : cases) {
        // The word is set before the masks are found and stays the same for both draws, so the
        // masks and the array draws answer to the same word.
        types[0]->m_mask = test.opaqueMask;
        PMeshInstance* const* first = test.list.data();
        PMeshInstance* const* end = first + test.list.size();
        // Filled with ones, so an entry that findPassMasks left unwritten would claim every pass
        // and show up as a wrong draw.
        std::vector<std::uint16_t> masks(test.list.size(), 0xffff);
        const std::uint32_t listMasks = findPassMasks(first, end, types, kTypes, masks.data());
        for (std::uint32_t type = 0; type < kTypes; ++type) {
            for (bool reversed : {false, true}) {
                // The array draws take the pass from the renderer. The draw by mask gets its bit
                // number as an argument and still refuses when the renderer has no pass, so both
                // have to name the same type.
                m_renderer.m_sceneRenderPass = types[type];
                ZizuzTest::RecordingSink arraySink;
                // Executes what the previous round recorded, so that recorded() below finds the
                // records of this draw alone.
                run();
                ASSERT_EQ(reversed ? renderMeshInstances(m_renderer, first, end, nullptr, nullptr)
                                   : renderMeshInstancesInOrder(m_renderer, first, end, nullptr, nullptr),
                          ZE_RESULT_NO_ERROR);
                const std::vector<Drawn> byArray = recorded();
                // Counted before the second sink exists and before the draw by mask, so lines of
                // that draw cannot enter this number.
                const std::size_t arrayLines = missingMaterialLines(arraySink);
                ZizuzTest::RecordingSink maskSink;
                run();
                ASSERT_EQ(renderMeshInstancesByMask(m_renderer, first, end, masks.data(), listMasks, type, reversed),
                          ZE_RESULT_NO_ERROR);
                const std::vector<Drawn> byMask = recorded();
                EXPECT_EQ(byMask, byArray) << "list of " << test.list.size() << ", pass " << types[type]->getName()
                                           << (reversed ? " reversed" : "") << ", word " << test.opaqueMask;
                // A missing material has to be reported as often by mask as by array. Equal
                // records alone would not show a lost or doubled report.
                EXPECT_EQ(missingMaterialLines(maskSink), arrayLines) << types[type]->getName();
                drawnSomewhere += byArray.size();
                emptyCases += byArray.empty() ? 1 : 0;
            }
        }
    }
    // The pass type is found by name and outlives this loop, so the word has to be put back for
    // later users. The masks checked below also depend on it.
    types[0]->m_mask = savedMask;
    // The table reaches both outcomes.
    EXPECT_GT(drawnSomewhere, 20u);
    // The list with just a null entry gives ten empty draws, five passes in two orders, so a bound
    // of more than ten needs empty draws from another list as well.
    EXPECT_GT(emptyCases, 10u);

    // The masks themselves for the full list with "Opaque"'s own word: the
    // missing material and the missing set in every pass of their partition
    // (where they are reported), the remapped material also in "OpaqueChr",
    // the translucent cube nowhere (its material has no translucent pass).
    std::vector<std::uint16_t> masks(list.size(), 0);
    const std::uint32_t listMasks = findPassMasks(list.data(), list.data() + list.size(), types, kTypes, masks.data());
    // The 0x17 of the missing material and the missing set is every bit but glass (0x8), as
    // neither instance is translucent. The mesh with both materials has 0x1 | 0x2 = 0x3.
    const std::vector<std::uint16_t> expected = {0x1, 0, 0x2, 0, 0x17, 0x3, 0x5, 0x1, 0x17};
    EXPECT_EQ(masks, expected);
    // This is not the OR of the masks above, which is 0x17. The bit for glass is set too, although
    // no single instance has it, so a set bit here does not promise a draw.
    EXPECT_EQ(listMasks, 0x1fu);
}

// The masks are found while scene and pass are both valid. Each refusal below then comes from the
// renderer's state at the time of the draw and not from the masks.
TEST_F(PassMasks, OutsideASceneOrWithoutAPassTheCallsRefuseAsTheArrayDrawsDo) {
    PMaterial* const one[] = {m_fixture.m_material};
    PMeshInstance* list[] = {instanceOf(one, 1, 0.0f)};
    ASSERT_NE(list[0], nullptr);
    PSceneRenderPassType* types[] = {m_renderer.m_sceneRenderPass};
    std::uint16_t masks[1] = {};
    const std::uint32_t listMasks = findPassMasks(list, list + 1, types, 1, masks);
    EXPECT_EQ(masks[0], 1u);
    m_renderer.m_sceneRenderPass = nullptr;
    EXPECT_EQ(renderMeshInstancesByMask(m_renderer, list, list + 1, masks, listMasks, 0, false), ZE_RESULT_NOT_INITIALIZED);
    // The pass is put back before the scene ends, so the next refusal can come from the missing
    // scene alone.
    m_renderer.m_sceneRenderPass = types[0];
    (void)m_renderer.endScene();
    EXPECT_EQ(renderMeshInstancesByMask(m_renderer, list, list + 1, masks, listMasks, 0, false), ZE_RESULT_ALREADY_SET);
    // An empty list is no error even outside a scene.
    EXPECT_EQ(renderMeshInstancesByMask(m_renderer, list, list, masks, listMasks, 0, false), ZE_RESULT_NO_ERROR);
}

}  // namespace
