// The shadow-map pass on the null device: map begins and ends, tile
// viewports, the split callback, the refusal inside a scene, and the state
// the renderer is left in, also when a step fails.
#include "engine/rendering/shadows/shadow_map_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/shadows/shadow_split_fitting.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"
#include "tests/engine/rendering/shadows/shadow_pass_suite.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tools/cluster/draw_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Rect = std::array<std::int32_t, 4>;

// What the pass handed the split callback, with the renderer's state then.
struct CallbackEntry {
    // True for the call that hands over a split's camera, false for the calls made with null while
    // the split's passes are rendered.
    bool m_withCamera;
    PSceneRenderPassType* m_pass;
    PCamera* m_view0;
    // View 0's projection then: the split camera lives only during the pass.
    Matrix4 m_view0Projection;
    // Shows where the call falls relative to the map's begin: an atlas stays open from one split
    // to the next, separate maps do not.
    bool m_insideScene;
};

// Passed to the pass as the callback's user pointer. m_renderer must be set first, because
// recordCallback reads through it. The split cameras are kept as addresses to compare; they must
// not be read through once the pass has returned.
struct CallbackLog {
    PRenderer* m_renderer = nullptr;
    std::vector<CallbackEntry> m_entries;
    std::vector<PCamera*> m_splitCameras;
};

// Takes the renderer's state at the moment of the call, since later steps of the pass change it.
// View 0's projection is copied by value, with the identity in its place when slot 0 holds no
// camera.
void recordCallback(void* user, PCamera* splitCamera) {
    auto* log = static_cast<CallbackLog*>(user);
    PCamera* view0 = log->m_renderer->m_cameras[0];
    log->m_entries.push_back({splitCamera != nullptr, log->m_renderer->m_sceneRenderPass, view0,
                              view0 != nullptr ? view0->m_projectionMatrix : Matrix4::identity(),
                              log->m_renderer->isInsideScene()});
    if (splitCamera != nullptr) {
        log->m_splitCameras.push_back(splitCamera);
    }
}

PSceneRenderPassType* shadowPass() {
    return getEngineSceneRenderPassType(2);
}
PSceneRenderPassType* shadowTransparentPass() {
    return getEngineSceneRenderPassType(3);
}

// Reads x, y, width and height from byte offsets 8 to 20. It fits viewport and scissor commands,
// which share this layout; on another opcode the numbers would mean something else.
Rect rectOf(const PRenderCommand& command) {
    return {command.get<std::int32_t>(8), command.get<std::int32_t>(12), command.get<std::int32_t>(16),
            command.get<std::int32_t>(20)};
}

// Copies the bytes instead of casting the address, so the offset need not be aligned for a matrix.
Matrix4 matrixAt(const void* block, std::uint32_t offset) {
    Matrix4 matrix;
    std::memcpy(static_cast<void*>(&matrix), static_cast<const std::uint8_t*>(block) + offset, sizeof matrix);
    return matrix;
}

// The command holds a pointer to the binding, not the binding itself, so that must still be alive
// here. A null binding selects the default depth target and gives null.
PRenderTarget* depthTargetOf(const PRenderCommand& command) {
    const auto* binding = command.get<const PRenderTargetBinding*>(8);
    return binding != nullptr ? binding->m_renderTarget : nullptr;
}

// Builds a camera, a sun and a caster around the renderer, and reads the pass's work back from the
// command buffer. A test binds the sun, assigns maps, may add boxes and then calls render. The
// helpers below look at the commands from that render's mark onward, so they are of use only after
// it.
class ShadowMapPass : public ZizuzTest::ShadowPassSuite {
protected:

    // The base set-up runs first, because the camera is handed to the renderer at the end. The
    // camera stands at (5, 2, 30) unrotated and looks along negative z, so a box at z 20 is 10
    // units ahead of it.
    void SetUp() override {
        ZizuzTest::RendererFixture::SetUp();
        // The settings live outside the fixture, so they are reset here to keep values from an
        // earlier test out of this one.
        getShadowSettings() = PShadowSettings();
        m_cameraMatrix.setMatrix(Matrix4::translation(Vector3(5.0f, 2.0f, 30.0f)));
        m_camera.m_localToWorldMatrix = &m_cameraMatrix;
        m_camera.m_nearPlane = 1.0f;
        // The near distance repeats m_nearPlane and must be changed with it. The far distance of
        // 500 lies beyond the last split distance in bindSun, 400.
        m_camera.m_projectionMatrix = Matrix4::perspective(0.9f, 1.5f, 1.0f, 500.0f);
        m_camera.updateFromTransform();
        // The sun looks down and a little sideways.
        m_sunMatrix.setMatrix(Matrix4::rotationX(-1.2f) * Matrix4::rotationY(0.4f));
        m_sun.m_lightType = getDirectionalLightType();
        m_sun.setLocalToWorldMatrix(&m_sunMatrix);
        m_log.m_renderer = &m_renderer;
        m_renderer.setCamera(&m_camera, 0);
    }
    // The caster drops its light while both still exist, and the light's pointer back is cleared
    // too. The cluster is emptied last, after the base tear-down, because the renderer may still
    // refer to targets and meshes made in it.
    void TearDown() override {
        m_caster.setLight(nullptr, nullptr, 0);
        m_sun.m_shadowCaster = nullptr;
        ZizuzTest::RendererFixture::TearDown();
        m_cluster.releaseContents();
    }

    // The light is set before the far planes, which are written into the splits of the bound
    // caster. Three splits end at 20, 60 and 150. There are four distances, so splits must not
    // exceed four.
    void bindSun(const char* type, std::uint32_t splits) {
        ASSERT_EQ(m_caster.setLight(&m_sun, PShadowCasterType::find(type), splits), ZE_RESULT_NO_ERROR);
        const float distances[] = {20.0f, 60.0f, 150.0f, 400.0f};
        for (std::uint32_t split = 0; split < splits; ++split) {
            m_caster.m_splits[split].m_farPlane = distances[split];
        }
    }
    // Starts from the first texture. An atlas caster puts its splits into one texture; a cascaded
    // one takes a texture for each split, and a split beyond count is left with a null map. A
    // failed assertion leaves this helper, not the calling test.
    void assign(PRenderTarget* const* textures, std::uint32_t count) {
        std::uint32_t index = 0;
        ASSERT_EQ(assignShadowMaps(m_caster, index, m_camera, textures, count), ZE_RESULT_NO_ERROR);
    }

    // A box of the given size centred at the point, listed in the bounds source.
    void addBox(const Vector3& centre, float size) {
        const std::size_t index = m_boxCount++;
        ASSERT_LT(index, kMaxBoxes);
        m_boxMatrices[index].setMatrix(Matrix4::translation(centre));
        PMeshInstanceBounds& bounds = m_bounds[index];
        bounds.m_worldMatrix = &m_boxMatrices[index];
        bounds.m_meshInstance = &m_instances[index];
        for (int axis = 0; axis < 3; ++axis) {
            // The box is given in its own space by its lowest corner and its size: size 2 runs
            // from -1 to 1, and the translation then moves it to the centre.
            bounds.m_min[axis] = -0.5f * size;
            bounds.m_size[axis] = size;
        }
        m_instances[index].m_bounds = &bounds;
        // A resize hands a fresh buffer: the list is written again whole.
        ASSERT_EQ(m_boundsSource.resize(static_cast<std::uint32_t>(m_boxCount)), ZE_RESULT_NO_ERROR);
        for (std::size_t n = 0; n < m_boxCount; ++n) {
            m_boundsSource[static_cast<std::uint32_t>(n)] = &m_bounds[n];
        }
    }

    // Marks the next free command slot before the pass starts, so commands from set-up are left
    // out. Commands a test records afterwards would be counted as well.
    PResult render() {
        m_mark = m_renderer.m_commandNext;
        return renderShadowMaps(m_caster, m_boundsSource, m_renderer, nullptr, &m_camera, &recordCallback, &m_log);
    }
    // The commands the last render recorded, in order.
    std::vector<const PRenderCommand*> recorded() const {
        std::vector<const PRenderCommand*> commands;
        // Commands sit in slots of one fixed size, so the walk steps from the mark to the
        // renderer's write position. The list holds pointers into the renderer's buffer, not
        // copies, and is only good while that buffer is untouched.
        for (const std::uint8_t* slot = m_mark; slot < m_renderer.m_commandNext; slot += PRenderCommand::kSize) {
            commands.push_back(reinterpret_cast<const PRenderCommand*>(slot));
        }
        return commands;
    }
    std::vector<std::uint32_t> opcodes() const {
        std::vector<std::uint32_t> result;
        for (const PRenderCommand* command : recorded()) {
            result.push_back(command->m_opcode);
        }
        return result;
    }
    // The rectangles of the viewports set between each begin and its end.
    std::vector<Rect> tileViewports() const {
        std::vector<Rect> tiles;
        // The viewport covering the whole map is set before the begin and is therefore skipped.
        // Those set after it are the tiles, in the order the splits are rendered.
        bool inside = false;
        for (const PRenderCommand* command : recorded()) {
            if (command->m_opcode == kOpcodeBeginScene || command->m_opcode == kOpcodeEndScene) {
                inside = command->m_opcode == kOpcodeBeginScene;
            } else if (inside && command->m_opcode == kOpcodeSetViewport) {
                tiles.push_back(rectOf(*command));
            }
        }
        return tiles;
    }
    // The viewport and scissor recorded just before each begin, and its depth target.
    struct Begin {
        Rect m_viewport;
        Rect m_scissor;
        PRenderTarget* m_target;
        std::uint32_t m_clearFlags;
    };
    std::vector<Begin> begins() const {
        std::vector<Begin> result;
        // Carried along and not reset after a begin, so each entry shows the latest viewport,
        // scissor and target at that point, even ones set before an earlier begin. What has not
        // been set yet stays zero or null.
        Begin current{};
        for (const PRenderCommand* command : recorded()) {
            switch (command->m_opcode) {
                case kOpcodeSetViewport: current.m_viewport = rectOf(*command); break;
                case kOpcodeSetScissor: current.m_scissor = rectOf(*command); break;
                case kOpcodeSetDepthTarget: current.m_target = depthTargetOf(*command); break;
                case kOpcodeBeginScene:
                    current.m_clearFlags = command->get<std::uint32_t>(8);
                    result.push_back(current);
                    break;
                default: break;
            }
        }
        return result;
    }

    // The state the pass leaves: outside a scene, no colour target in slot
    // 0, the default depth target, the remembered viewport and scissor as
    // the last commands, and view 0's camera.
    void expectRestored(const Rect& viewport) {
        EXPECT_FALSE(m_renderer.isInsideScene());
        // Bit 0 stands for colour slot 0; the other slots are not looked at.
        EXPECT_EQ(m_renderer.m_boundColourSlots & 1u, 0u);
        EXPECT_EQ(m_renderer.m_depthTargetBound, 0u);
        EXPECT_EQ(m_renderer.m_depthTarget.m_renderTarget, nullptr);
        EXPECT_EQ((Rect{m_renderer.m_viewport[0], m_renderer.m_viewport[1], m_renderer.m_viewport[2],
                        m_renderer.m_viewport[3]}),
                  viewport);
        EXPECT_EQ(m_renderer.m_cameras[0], &m_camera);
        const std::vector<const PRenderCommand*> commands = recorded();
        // Must stop the helper here: with fewer than four commands, n - 4 would wrap round to a
        // huge index.
        ASSERT_GE(commands.size(), 4u);
        const std::size_t n = commands.size();
        // These checks count from the end, so the order is fixed as colour target, depth target,
        // viewport, scissor. A command added after the scissor would shift all of them.
        EXPECT_EQ(commands[n - 4]->m_opcode, kOpcodeSetColourTarget);
        EXPECT_EQ(commands[n - 4]->get<void*>(8), nullptr);
        EXPECT_EQ(commands[n - 3]->m_opcode, kOpcodeSetDepthTarget);
        EXPECT_EQ(commands[n - 3]->get<void*>(8), nullptr);
        EXPECT_EQ(commands[n - 2]->m_opcode, kOpcodeSetViewport);
        EXPECT_EQ(rectOf(*commands[n - 2]), viewport);
        EXPECT_EQ(commands[n - 1]->m_opcode, kOpcodeSetScissor);
        // The tests set at most a viewport and no scissor of their own, and the scissor is still
        // expected to match that viewport.
        EXPECT_EQ(rectOf(*commands[n - 1]), viewport);
        const std::vector<std::uint32_t> codes = opcodes();
        // Catches a map left open, or ended twice, on a path where a step failed.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kOpcodeBeginScene),
                  std::count(codes.begin(), codes.end(), kOpcodeEndScene));
    }

    // The box arrays have a fixed size because the bounds source and the instances keep pointers
    // into them, which a growing container would break. One test uses all eight places.
    static constexpr std::size_t kMaxBoxes = 8;

    PCluster m_cluster;
    PWorldMatrix m_cameraMatrix;
    PCamera m_camera;
    PWorldMatrix m_sunMatrix;
    PLight m_sun;
    PShadowCaster m_caster;
    std::array<PWorldMatrix, kMaxBoxes> m_boxMatrices;
    std::array<PMeshInstanceBounds, kMaxBoxes> m_bounds;
    std::array<PMeshInstance, kMaxBoxes> m_instances;
    std::size_t m_boxCount = 0;
    PArray<PMeshInstanceBounds*> m_boundsSource;
    CallbackLog m_log;
    // Null until render has run. A test that calls renderShadowMaps itself does not set it and
    // cannot use recorded or the helpers built on it.
    const std::uint8_t* m_mark = nullptr;
};

// Three splits in a 1024 atlas get tiles of 512: two side by side at y 0 and the third at y 512.
// The begin clears the atlas, so a second begin for a later split would wipe the tiles already
// drawn.
TEST_F(ShadowMapPass, SplitsSharingAnAtlasShareOneBeginThatClearsTheWholeTexture) {
    PRenderTarget* atlas = createShadowTarget(&m_cluster, 1024);
    ASSERT_NE(atlas, nullptr);
    bindSun("CombinedCascadedShadowMap", 3);
    assign(&atlas, 1);
    ASSERT_EQ(m_renderer.setViewport(0, 0, 1280, 720), ZE_RESULT_NO_ERROR);

    ASSERT_EQ(render(), ZE_RESULT_NO_ERROR);
    const std::vector<std::uint32_t> codes = opcodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kOpcodeBeginScene), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kOpcodeEndScene), 1);
    const std::vector<Begin> begun = begins();
    ASSERT_EQ(begun.size(), 1u);
    // The whole atlas, not one tile's height of it: the upper row of tiles
    // must hold the clear depth as well.
    EXPECT_EQ(begun[0].m_viewport, (Rect{0, 0, 1024, 1024}));
    EXPECT_EQ(begun[0].m_scissor, (Rect{0, 0, 1024, 1024}));
    EXPECT_EQ(begun[0].m_target, atlas);
    // The same value that fillDepth passes to beginScene in the Vulkan test; on the device it
    // comes out as the depth clear checked below.
    EXPECT_EQ(begun[0].m_clearFlags, 2u);
    EXPECT_EQ(tileViewports(), (std::vector<Rect>{{0, 0, 512, 512}, {512, 0, 512, 512}, {0, 512, 512, 512}}));
    expectRestored({0, 0, 1280, 720});

    // On the device the begin is one depth clear of the atlas to 1.0, not a
    // clear drawn over part of it.
    commandLog().clear();
    // Until now the pass has only recorded commands. They reach the null device here, so its log
    // has to be read after this call.
    run();
    EXPECT_EQ(commandLog().count(Platform::D3D11::NullCommandKind::ClearDepthStencilView), 1u);
    EXPECT_EQ(commandLog().count(Platform::D3D11::NullCommandKind::Draw), 0u);
    const Platform::D3D11::NullCommand* clear = commandLog().last(Platform::D3D11::NullCommandKind::ClearDepthStencilView);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->objects[0], atlas->getDepthView(0));
    // The log keeps the bits of the float: sign 0, exponent field 127 and fraction 0 make 1.0.
    EXPECT_EQ(clear->args[1], 0x3F800000u) << "cleared to depth 1.0";
}

// With a map for each split, the open scene must be ended before another depth target is bound.
// The two sizes differ, so a viewport carried over from the first map would show up in the second.
TEST_F(ShadowMapPass, SeparateMapsAreEndedBeforeTheNextIsBegun) {
    PRenderTarget* maps[] = {createShadowTarget(&m_cluster, 2048), createShadowTarget(&m_cluster, 512)};
    ASSERT_NE(maps[0], nullptr);
    ASSERT_NE(maps[1], nullptr);
    bindSun("CascadedShadowMap", 3);
    // The third split gets no map and is passed over.
    assign(maps, 2);
    ASSERT_EQ(m_caster.m_splits[2].m_shadowMap, nullptr);
    // An origin away from zero shows that the position is restored along with the size.
    ASSERT_EQ(m_renderer.setViewport(16, 8, 640, 360), ZE_RESULT_NO_ERROR);

    ASSERT_EQ(render(), ZE_RESULT_NO_ERROR);
    std::vector<std::uint32_t> brackets;
    // Keeps just the commands that bracket a map. Viewports, scissors and colour targets lie
    // between them and have checks of their own.
    for (std::uint32_t code : opcodes()) {
        if (code == kOpcodeBeginScene || code == kOpcodeEndScene || code == kOpcodeSetDepthTarget) {
            brackets.push_back(code);
        }
    }
    // Bind, begin and end for each of the two maps, then one last bind that returns to the default
    // depth target.
    EXPECT_EQ(brackets, (std::vector<std::uint32_t>{kOpcodeSetDepthTarget, kOpcodeBeginScene, kOpcodeEndScene,
                                                    kOpcodeSetDepthTarget, kOpcodeBeginScene, kOpcodeEndScene,
                                                    kOpcodeSetDepthTarget}));
    const std::vector<Begin> begun = begins();
    ASSERT_EQ(begun.size(), 2u);
    EXPECT_EQ(begun[0].m_target, maps[0]);
    EXPECT_EQ(begun[0].m_viewport, (Rect{0, 0, 2048, 2048}));
    EXPECT_EQ(begun[1].m_target, maps[1]);
    EXPECT_EQ(begun[1].m_viewport, (Rect{0, 0, 512, 512}));
    EXPECT_EQ(tileViewports(), (std::vector<Rect>{{0, 0, 2048, 2048}, {0, 0, 512, 512}}));
    expectRestored({16, 8, 640, 360});
    // Callbacks only for the splits with a map.
    EXPECT_EQ(m_log.m_splitCameras.size(), 2u);
}

// Each split calls back three times: with its camera, then with null in the shadow pass and again
// in the transparent one. Two splits make six entries, and an empty cull must not drop any of
// them, as a callback may have drawing of its own to add.
TEST_F(ShadowMapPass, ASplitWithoutVisibleCastersStillCallsBackInBothPasses) {
    PRenderTarget* atlas = createShadowTarget(&m_cluster, 1024);
    bindSun("CombinedCascadedShadowMap", 2);
    assign(&atlas, 1);
    // Far below and away from every split.
    addBox(Vector3(5000.0f, -4000.0f, 9000.0f), 1.0f);

    ASSERT_EQ(render(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_log.m_entries.size(), 6u);
    for (std::size_t split = 0; split < 2; ++split) {
        // Split s starts at entry s * 3, so split 1 has entries 3 to 5. Both splits share the
        // atlas's one scene: split 0's camera call comes before the begin, split 1's while the
        // scene is open.
        const CallbackEntry* entries = &m_log.m_entries[split * 3];
        EXPECT_TRUE(entries[0].m_withCamera);
        // Called before its map is begun or its tile set.
        EXPECT_EQ(entries[0].m_insideScene, split == 1);
        EXPECT_FALSE(entries[1].m_withCamera);
        EXPECT_EQ(entries[1].m_pass, shadowPass());
        EXPECT_TRUE(entries[1].m_insideScene);
        EXPECT_FALSE(entries[2].m_withCamera);
        EXPECT_EQ(entries[2].m_pass, shadowTransparentPass());
        // Nothing was visible, so view 0 never became the split camera.
        EXPECT_EQ(entries[1].m_view0, &m_camera);
    }
    // The top bit must stay clear on a box that no split's cull found visible.
    EXPECT_EQ(m_bounds[0].m_visibilityFlags & 0x80000000u, 0u);
    // The scene render pass is not among the things put back: the one set last, for the final
    // split's transparent casters, remains.
    EXPECT_EQ(m_renderer.m_sceneRenderPass, shadowTransparentPass());
    expectRestored({0, 0, 1280, 720});
}

// The box is 10 units in front of the camera, and split 0 reaches to 20. One visible caster is
// enough to make the pass fit the projection and switch view 0 to the split's camera.
TEST_F(ShadowMapPass, VisibleCastersNarrowTheSplitAndViewThroughItsCamera) {
    PRenderTarget* atlas = createShadowTarget(&m_cluster, 1024);
    bindSun("CombinedCascadedShadowMap", 2);
    assign(&atlas, 1);
    // In the first slice of the view, well inside the split's box.
    addBox(Vector3(5.0f, 0.0f, 20.0f), 2.0f);
    // Copied now because the pass writes the fitted projection back into the split.
    const Matrix4 before = m_caster.m_splits[0].m_projectionMatrix;

    ASSERT_EQ(render(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_log.m_entries.size(), 6u);
    // The split's passes view through its camera, now fitted to the box.
    PCamera* splitCamera = m_log.m_splitCameras[0];
    // Only addresses are compared, as the camera itself is gone by now.
    EXPECT_EQ(m_log.m_entries[1].m_view0, splitCamera);
    EXPECT_EQ(m_log.m_entries[2].m_view0, splitCamera);
    const Matrix4 fitted = m_caster.m_splits[0].m_projectionMatrix;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Compared exactly: the camera is expected to carry the very matrix stored in the
            // split, with no arithmetic between the two.
            EXPECT_EQ(m_log.m_entries[1].m_view0Projection.getElem(column, row), fitted.getElem(column, row));
        }
    }
    // The box fills the fitted split: its corners reach the clip edges on x.
    const Matrix4 toClip = fitted * m_caster.m_lightViewMatrix.toMatrix4();
    // Both start values lie outside the clip range on the wrong side, so the first corner replaces
    // each of them.
    float minimum = 10.0f;
    float maximum = -10.0f;
    // Bits 0, 1 and 2 pick the side on x, y and z. Corner 5 has bits 0 and 2 set and gives (6, -1,
    // 21).
    for (int corner = 0; corner < 8; ++corner) {
        const Math::Point3 point(5.0f + ((corner & 1) != 0 ? 1.0f : -1.0f), (corner & 2) != 0 ? 1.0f : -1.0f,
                                 20.0f + ((corner & 4) != 0 ? 1.0f : -1.0f));
        const Math::Vector4 clip = toClip * point;
        minimum = std::min(minimum, clip.getX() / clip.getW());
        maximum = std::max(maximum, clip.getX() / clip.getW());
    }
    EXPECT_NEAR(minimum, -1.0f, 1e-3f);
    EXPECT_NEAR(maximum, 1.0f, 1e-3f);
    // Before the fit the split held the whole slice, so the box was narrower than the clip range.
    const Matrix4 unfitted = before * m_caster.m_lightViewMatrix.toMatrix4();
    const Math::Vector4 left = unfitted * Math::Point3(4.0f, 0.0f, 20.0f);
    const Math::Vector4 right = unfitted * Math::Point3(6.0f, 0.0f, 20.0f);
    // The points are 2 apart, the width of the box. The clip range is 2 wide, so before the fit
    // the box must take up less than a quarter of it.
    EXPECT_LT(std::fabs(right.getX() - left.getX()), 0.5f);
    expectRestored({0, 0, 1280, 720});
}

// The pass fits each cascaded split to the box its cull's jobs take; that
// must be bit for bit the fit of the casters' own walk over the culled list.
struct OwnFit {
    PShadowCaster* m_caster = nullptr;
    const PArray<PMeshInstanceBounds*>* m_source = nullptr;
    // The callback is not told which split it is called for, so it counts its camera calls here.
    // This holds as long as the splits come in order and none is passed over.
    std::uint32_t m_split = 0;
    std::vector<Matrix4> m_fitted;
    std::vector<std::size_t> m_visible;
};

// Runs at each split's camera call, which comes before the pass makes its own fit. It culls the
// same source with the same camera, fits the split by walking the visible instances and stores the
// result. The split's projection is then put back, so both fits start from the same matrix.
void fitAsTheCastersWalkDoes(void* user, PCamera* camera) {
    auto* own = static_cast<OwnFit*>(user);
    // Calls without a camera come during the split's render passes, when the fit is already done.
    if (camera == nullptr) {
        return;
    }
    PVisibleBoundsCollector collector;
    collector.initialize(camera, 1);
    ASSERT_EQ(collector.addMeshInstances(own->m_source->begin(), own->m_source->count()), ZE_RESULT_NO_ERROR);
    // The jobs must have finished before the count is known, and the count sizes the list that
    // collectVisible fills.
    const std::uint32_t count = collector.waitForJobs();
    // One place more than needed, so the list has storage even when nothing is visible.
    std::vector<PMeshInstance*> list(count + 1);
    const PVisibleRange range = collector.collectVisible(list.data(), count);
    PShadowCaster::PShadowSplit& split = own->m_caster->m_splits[own->m_split];
    const Matrix4 unfitted = split.m_projectionMatrix;
    // Overwrites the split's projection through the caster, which is why a copy was taken just
    // before.
    fitSplitToCasters(range.m_first, range.m_end, *own->m_caster, own->m_split);
    own->m_fitted.push_back(split.m_projectionMatrix);
    own->m_visible.push_back(count);
    // The pass fits from where the split stood.
    split.m_projectionMatrix = unfitted;
    ++own->m_split;
}

// Each split is fitted twice from one starting matrix, first in the callback and then by the pass.
// A tolerance would hide a change in the order of the float operations, so the bits are compared.
TEST_F(ShadowMapPass, TheJobsBoxFitsEachSplitAsTheCastersOwnWalkDoes) {
    PRenderTarget* atlas = createShadowTarget(&m_cluster, 1024);
    bindSun("CombinedCascadedShadowMap", 2);
    assign(&atlas, 1);
    // Boxes across both slices, one behind the camera, one far out, of
    // different sizes.
    const float boxes[][4] = {{5.0f, 0.0f, 20.0f, 2.0f},  {9.0f, 1.0f, 12.0f, 1.0f},  {1.0f, -2.0f, 5.0f, 3.0f},
                              {6.0f, 0.5f, -10.0f, 4.0f}, {-3.0f, 0.0f, 25.0f, 0.5f}, {5.0f, 0.0f, 40.0f, 1.5f},
                              {40.0f, 3.0f, -200.0f, 6.0f}, {5.5f, 2.0f, 60.0f, 2.5f}};
    for (const auto& box : boxes) {
        addBox(Vector3(box[0], box[1], box[2]), box[3]);
    }
    OwnFit own;
    own.m_caster = &m_caster;
    own.m_source = &m_boundsSource;
    // Called directly because render always passes recordCallback and the fixture's log.
    ASSERT_EQ(renderShadowMaps(m_caster, m_boundsSource, m_renderer, nullptr, &m_camera, &fitAsTheCastersWalkDoes, &own),
              ZE_RESULT_NO_ERROR);
    ASSERT_EQ(own.m_fitted.size(), 2u);
    for (std::uint32_t split = 0; split < 2; ++split) {
        // With a single visible caster there would be no boxes to join, and the two ways could
        // agree without showing much.
        EXPECT_GT(own.m_visible[split], 1u) << split;
        const Matrix4 fitted = m_caster.m_splits[split].m_projectionMatrix;
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                const float pass = fitted.getElem(column, row);
                const float walk = own.m_fitted[split].getElem(column, row);
                // Comparing bytes tells 0.0 from -0.0, which == would treat as equal.
                EXPECT_EQ(std::memcmp(&pass, &walk, sizeof pass), 0) << split << ": " << column << "," << row << " " << pass
                                                                     << " against " << walk;
            }
        }
    }
}

// Uses a real cube and effect so the pass records draws. The command list is then replayed by hand
// to tie each draw to the tile, and so to the split, it was recorded for.
TEST_F(ShadowMapPass, VisibleCastersAreDrawnIntoTheirSplitsTileThroughTheSplitCamera) {
    ZizuzTools::DrawFixture fixture;
    ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, fixture));
    // The fixture's effect has an opaque pass only; its material casts with it.
    fixture.m_material->m_remapFrom = shadowPass();
    // Sends the shadow pass to the effect's "Opaque" pass. The transparent shadow pass is not
    // remapped, so the cube is not drawn a second time there.
    fixture.m_material->m_remapTo = findOrCreateSceneRenderPassType("Opaque");
    PMeshInstance* instance =
        ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildCubeMesh(m_cluster, fixture), 5.0f, 0.0f, 20.0f);
    ASSERT_NE(instance, nullptr);
    PMeshInstanceBounds& bounds = m_bounds[0];
    // The bounds are filled in by hand because addBox attaches an instance of its own that has no
    // mesh to draw.
    bounds.attachTo(*instance);
    for (int axis = 0; axis < 3; ++axis) {
        bounds.m_min[axis] = -0.5f;
        bounds.m_size[axis] = 1.0f;
    }
    ASSERT_EQ(m_boundsSource.resize(1), ZE_RESULT_NO_ERROR);
    m_boundsSource[0] = &bounds;
    PRenderTarget* atlas = createShadowTarget(&m_cluster, 1024);
    bindSun("CombinedCascadedShadowMap", 2);
    assign(&atlas, 1);

    ASSERT_EQ(render(), ZE_RESULT_NO_ERROR);
    // Each draw lies inside the map's scene, after the tile of the split it
    // was culled for, and projects through that split's fitted camera.
    const Matrix4 world = Matrix4::translation(Vector3(5.0f, 0.0f, 20.0f));
    std::vector<std::uint32_t> drawsPerSplit(2, 0);
    // Stays at -1 until the first viewport inside the scene. Each further one moves on to the next
    // split, so a draw recorded before any tile was set fails the check below.
    int split = -1;
    bool inside = false;
    for (const PRenderCommand* command : recorded()) {
        switch (command->m_opcode) {
            case kOpcodeBeginScene: inside = true; break;
            case kOpcodeEndScene: inside = false; break;
            case kOpcodeSetViewport:
                if (inside) {
                    ++split;
                }
                break;
            case kOpcodeRenderInstance: {
                ASSERT_TRUE(inside);
                ASSERT_GE(split, 0);
                ++drawsPerSplit[static_cast<std::size_t>(split)];
                const PShadowCaster::PShadowSplit& entry = m_caster.m_splits[static_cast<std::uint32_t>(split)];
                // The pass's own camera no longer exists, so an equal one is built from the
                // caster. The near and far distances must be the split's projection ones, not its
                // place in the view.
                PCamera splitCamera;
                splitCamera.m_viewMatrix = m_caster.m_lightViewMatrix;
                splitCamera.m_projectionMatrix = entry.m_projectionMatrix;
                splitCamera.m_nearPlane = entry.m_projectionNear;
                splitCamera.m_farPlane = entry.m_projectionFar;
                const Matrix4 expected = getDeviceViewProjection(splitCamera) * world;
                const PRenderInstanceFields fields = readRenderInstanceRecord(*command);
                // Read from the block the draw itself points to, so a draw recorded with another
                // split's transforms is caught even when its tile is right.
                const Matrix4 actual = matrixAt(fields.m_parameterSets[kParameterSetTransforms],
                                                ZizuzTools::DrawFixtureLayout::kModelViewProjection);
                for (int column = 0; column < 4; ++column) {
                    for (int row = 0; row < 4; ++row) {
                        // The expected product is worked out separately here, so small rounding
                        // differences are allowed.
                        EXPECT_NEAR(actual.getElem(column, row), expected.getElem(column, row), 1e-4f)
                            << "split " << split << ", " << column << "," << row;
                    }
                }
                break;
            }
            default: break;
        }
    }
    // The cube stands in the first slice; only "Shadow" draws it, once.
    EXPECT_EQ(drawsPerSplit[0], 1u);
    EXPECT_EQ(m_log.m_entries[1].m_view0, m_log.m_splitCameras[0]);
    expectRestored({0, 0, 1280, 720});
    // The render thread gives back what the draws hold before the cluster goes.
    run();
}

// A refused pass must leave nothing behind: no command, no callback and no change of camera. The
// test's own begin is not counted, because render takes its mark after it.
TEST_F(ShadowMapPass, InsideASceneNothingIsRecorded) {
    PRenderTarget* atlas = createShadowTarget(&m_cluster, 1024);
    bindSun("CombinedCascadedShadowMap", 3);
    assign(&atlas, 1);
    addBox(Vector3(5.0f, 0.0f, 20.0f), 2.0f);
    ASSERT_EQ(m_renderer.beginScene(1), ZE_RESULT_NO_ERROR);

    EXPECT_EQ(render(), ZE_RESULT_ALREADY_SET);
    EXPECT_TRUE(recorded().empty());
    EXPECT_TRUE(m_log.m_entries.empty());
    // The caller's scene is the caller's to end.
    EXPECT_TRUE(m_renderer.isInsideScene());
    EXPECT_EQ(m_renderer.m_cameras[0], &m_camera);
    EXPECT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
}

// Breaks the pass at the second map and then at the first. Either way the caller gets the error of
// the failed step, and the renderer must be back in its usual state.
TEST_F(ShadowMapPass, AFailedStepEndsTheBegunMapAndRestoresTheRenderer) {
    PRenderTarget* maps[] = {createShadowTarget(&m_cluster, 1024), createShadowTarget(&m_cluster, 1024)};
    bindSun("CascadedShadowMap", 2);
    assign(maps, 2);
    addBox(Vector3(5.0f, 0.0f, 20.0f), 2.0f);
    // The second map has lost its texture: binding it is refused with 21
    // while the first map's scene is still open, on the split camera.
    PTextureCommonBase* texture = maps[1]->m_texture;
    maps[1]->m_texture = nullptr;
    ASSERT_EQ(m_renderer.setViewport(0, 0, 800, 600), ZE_RESULT_NO_ERROR);

    EXPECT_EQ(render(), ZE_RESULT_NOT_INITIALIZED);
    // Put back before the assertions, since a failed one would leave the test with the target
    // still stripped of its texture.
    maps[1]->m_texture = texture;
    const std::vector<Begin> begun = begins();
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].m_target, maps[0]);
    // The second split's camera was handed out although its map never began, because that call
    // comes before the map is bound.
    EXPECT_EQ(m_log.m_splitCameras.size(), 2u);
    expectRestored({0, 0, 800, 600});

    // Failing at the first map leaves nothing begun, and restores all the same.
    m_log = CallbackLog{&m_renderer, {}, {}};
    maps[0]->m_texture = nullptr;
    EXPECT_EQ(render(), ZE_RESULT_NOT_INITIALIZED);
    maps[0]->m_texture = texture;
    // Nothing was begun, yet the restoring commands must still be there: expectRestored needs at
    // least four of them.
    EXPECT_TRUE(begins().empty());
    expectRestored({0, 0, 800, 600});
}

// The casters draw on one list of textures in turn. The first packs three splits into texture 0;
// the second needs a map for each of its two splits and takes textures 1 and 2.
TEST_F(ShadowMapPass, SceneCastersTakeTheirMapsInClusterOrder) {
    // Created in the cluster because assignSceneShadowMaps is given the cluster to look in, not a
    // list of casters.
    PShadowCaster* casters = ZizuzTest::createObjects<PShadowCaster>(m_cluster, 2);
    ASSERT_NE(casters, nullptr);
    // Declared before the light that points to it, so it is destroyed after that light.
    PWorldMatrix otherSunMatrix;
    otherSunMatrix.setMatrix(Matrix4::rotationX(-0.9f));
    PLight otherSun;
    otherSun.m_lightType = getDirectionalLightType();
    otherSun.setLocalToWorldMatrix(&otherSunMatrix);
    ASSERT_EQ(casters[0].setLight(&m_sun, PShadowCasterType::find("CombinedCascadedShadowMap"), 3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(casters[1].setLight(&otherSun, PShadowCasterType::find("CascadedShadowMap"), 2), ZE_RESULT_NO_ERROR);
    PRenderTarget* textures[] = {createShadowTarget(&m_cluster, 1024), createShadowTarget(&m_cluster, 512),
                                 createShadowTarget(&m_cluster, 256)};

    assignSceneShadowMaps(textures, 3, &m_cluster, m_camera);
    for (std::uint32_t split = 0; split < 3; ++split) {
        EXPECT_EQ(casters[0].m_splits[split].m_shadowMap, textures[0]) << split;
    }
    EXPECT_EQ(casters[1].m_splits[0].m_shadowMap, textures[1]);
    EXPECT_EQ(casters[1].m_splits[1].m_shadowMap, textures[2]);

    // With too few textures the later caster goes without.
    assignSceneShadowMaps(textures, 2, &m_cluster, m_camera);
    EXPECT_EQ(casters[1].m_splits[0].m_shadowMap, textures[1]);
    // This split held textures[2] from the first assignment, so a null here shows that the old map
    // is taken away and not just left unassigned.
    EXPECT_EQ(casters[1].m_splits[1].m_shadowMap, nullptr);

    // The casters belong to the cluster and outlive otherSun, a local of this test, so they must
    // let go of their lights before it returns.
    casters[0].setLight(nullptr, nullptr, 0);
    casters[1].setLight(nullptr, nullptr, 0);
    m_sun.m_shadowCaster = nullptr;
}

}  // namespace
