// Post effects over a running renderer: the rendering and post-processing
// modules started, the shared full-screen resources made, a camera in view
// slot 0, a cluster for the tests' objects, and the draws a test recorded
// read back as technique names with the material values each draw took.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace ZizuzTest {

// Bit 1 of a target's flags: its contents are stored upside down.
constexpr std::int32_t kStoredInverted = 0x2;

// One recorded full-screen draw.
struct RecordedDraw {
    // Name of the scene pass type whose shader pass the draw used; empty when the draw has no
    // variant or its pass is not found in it.
    std::string m_technique;
    // The material values as the draw took them.
    const std::uint8_t* m_values = nullptr;
};

// Derived fixtures call this SetUp first and this TearDown last, because their objects lean on the
// shared resources and clusters kept here. Tear-down is order-bound: finish the scene, run the
// commands, then release the shared resources, the textures and the two clusters, since each
// earlier step may still use what a later one frees.
class PostEffectFixture : public RenderingModuleFixture {
protected:
    void SetUp() override {
        RenderingModuleFixture::SetUp();
        ASSERT_EQ(Zizuz::PPostProcessing::getUtilityPostProcessing().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PPostProcessing::createSharedResources(), Zizuz::ZE_RESULT_NO_ERROR);
        m_camera.m_projectionMatrix = Zizuz::Math::Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
        m_renderer.setCamera(&m_camera, 0);
    }
    void TearDown() override {
        // A test can stop in the middle of a scene, for instance on a failed assertion, so the
        // scene is closed before the commands run.
        if (m_renderer.isInsideScene()) {
            (void)m_renderer.endScene();
        }
        run();
        Zizuz::PPostProcessing::releaseSharedResources();
        {
            Zizuz::PDeviceContextLockGuard lock;
            // The pointers belong to textures in m_cluster, so their resources are released while
            // those objects still exist, under the device context lock.
            for (Zizuz::PRendering::PTexture2D* texture : m_textures) {
                texture->releaseResources();
            }
        }
        // Materials made in this cluster can name a variant that lives in m_cluster, so it is
        // emptied first, while the variant is still there.
        Zizuz::PPostProcessing::getPostProcessingCluster()->releaseContents();
        m_cluster.releaseContents();
        RenderingModuleFixture::TearDown();
    }

    // A 2D target of the test's own in the cluster; its texture's resources
    // go at tear-down.
    Zizuz::PRendering::PRenderTarget* makeTarget(std::uint32_t width, std::uint32_t height, const char* format = "RGBA8") {
        Zizuz::PRendering::PRenderTarget* target = Zizuz::PPostProcessing::createRenderTarget(
            &m_cluster, width, height, Zizuz::PRendering::findTextureFormat(format), 0, 0, nullptr);
        // A target that could not be made is not listed for tear-down; the caller gets the null
        // back.
        if (target != nullptr) {
            m_textures.push_back(Zizuz::PPostProcessing::getTargetTexture(target));
        }
        return target;
    }

    // The draws recorded since the last kick, in order.
    std::vector<RecordedDraw> recordedDraws() const {
        using namespace Zizuz::PRendering;
        std::vector<RecordedDraw> draws;
        // m_listEnd is one past the last command, and a null m_listFirst gives an empty result.
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode != kOpcodeRenderInstance) {
                continue;
            }
            const PRenderInstanceFields fields = readRenderInstanceRecord(*command);
            RecordedDraw draw;
            // A borrowed pointer to the recorded values, not a copy: read them with valueAt before
            // the list is run or released.
            draw.m_values = static_cast<const std::uint8_t*>(fields.m_parameterSets[kParameterSetMaterial]);
            if (fields.m_effectVariant != nullptr) {
                for (PSceneRenderPass& scenePass : fields.m_effectVariant->m_sceneRenderPasses) {
                    for (PShader& shader : scenePass.m_shaders) {
                        for (PShaderPass& pass : shader.m_passes) {
                            // The record holds the shader pass, not a name. The pass is matched by
                            // address within the variant, and the scene pass around it supplies
                            // the name.
                            if (&pass == fields.m_shaderPass && scenePass.m_passType != nullptr) {
                                draw.m_technique = scenePass.m_passType->getName();
                            }
                        }
                    }
                }
            }
            // Added even without a name, so the result has one entry per render-instance command.
            // recordedEvents counts on that.
            draws.push_back(draw);
        }
        return draws;
    }
    std::vector<std::string> recordedTechniques() const {
        std::vector<std::string> names;
        for (const RecordedDraw& draw : recordedDraws()) {
            names.push_back(draw.m_technique);
        }
        return names;
    }

    // The recorded draws (their techniques), dispatches, clears and
    // structure-count commands, as words.
    std::vector<std::string> recordedEvents() const {
        using namespace Zizuz::PRendering;
        std::vector<std::string> events;
        const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
        std::size_t draw = 0;
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            switch (command->m_opcode) {
                case kOpcodeRenderInstance:
                    // Both walks cover the same list with the same opcode, so the n-th
                    // render-instance command belongs to draws[n] and the index cannot run past
                    // the end.
                    events.push_back(draws[draw++].m_technique);
                    break;
                case kOpcodeDispatch:
                    // The variant pointer is read at 8 and the pass pointer at 16. The word
                    // becomes "dispatch " and the technique, or "dispatch ?" when the variant does
                    // not hold the pass.
                    events.push_back("dispatch " + techniqueOfPass(command->get<PEffectVariant*>(8), command->get<PShaderPass*>(16)));
                    break;
                case kOpcodeClear:
                    events.push_back("clear " + std::to_string(command->get<std::uint32_t>(8)));
                    break;
                case kOpcodeSetStructuredBufferCounter:
                    events.push_back("counter");
                    break;
                case kOpcodeCopyStructureCount:
                    events.push_back("copy count");
                    break;
                // Other commands are passed over, so expected lists in tests stay free of state
                // changes.
                default:
                    break;
            }
        }
        return events;
    }
    std::vector<Zizuz::PRendering::PRenderCommand*> dispatches() const {
        using namespace Zizuz::PRendering;
        std::vector<PRenderCommand*> found;
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == kOpcodeDispatch) {
                // Points into the live command list, so the result is to be used before the list
                // is run.
                found.push_back(command);
            }
        }
        return found;
    }
    // The same search by address as in recordedDraws, but variant and the matching scene pass's
    // type are used without a null test, so both must exist.
    static std::string techniqueOfPass(Zizuz::PRendering::PEffectVariant* variant, Zizuz::PRendering::PShaderPass* pass) {
        using namespace Zizuz::PRendering;
        for (PSceneRenderPass& scenePass : variant->m_sceneRenderPasses) {
            for (PShader& shader : scenePass.m_shaders) {
                for (PShaderPass& candidate : shader.m_passes) {
                    if (&candidate == pass) {
                        return scenePass.m_passType->getName();
                    }
                }
            }
        }
        return "?";
    }
    // A value of a draw's material snapshot at a parameter's slot.
    template <class T>
    static T valueAt(const RecordedDraw& draw, const Zizuz::PRendering::PShaderParameterDefinition* parameter,
                     std::uint32_t index = 0) {
        // Stays zero when the draw has no values or the parameter was not found, so a test that
        // expects a value other than zero also proves that both were there.
        T value{};
        if (draw.m_values != nullptr && parameter != nullptr) {
            // index counts in units of T from the parameter's slot: float 5 lies 5 * 4 = 20 bytes
            // in. There is no check against the parameter's size. Copying the bytes works whatever
            // the alignment of the slot.
            std::memcpy(&value, draw.m_values + parameter->m_bufferLoc.m_offset + index * sizeof(T), sizeof(T));
        }
        return value;
    }

    Zizuz::PCluster m_cluster;
    Zizuz::PCamera m_camera;
    // Filled by makeTarget and not owning: the textures go with m_cluster, and this list just lets
    // TearDown release their resources first.
    std::vector<Zizuz::PRendering::PTexture2D*> m_textures;
};

}  // namespace ZizuzTest
