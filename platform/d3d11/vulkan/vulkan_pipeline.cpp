// Pipelines of the Vulkan device.
// Implements: one push-descriptor set per pipeline with the bindings of all
// its shaders; Direct3D's rasterizer rules (fill and cull modes,
// FrontCounterClockwise, depth bias, depth clip as its own switch), blend
// factors and operations per target (or target 0 for all), alpha to
// coverage, the sample mask, depth and stencil tests with both faces;
// strips restart at the all-ones index as Direct3D's do; vertex inputs
// matched to the layout by semantic and index; viewports, scissors, blend
// constants, stencil reference and vertex strides as dynamic state.
// Does not: stream output; patch lists get tessellation state only with hull and domain shaders.
#include "platform/d3d11/vulkan/vulkan_pipeline.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/d3d11/vulkan/pipeline_plan.h"
#include "platform/d3d11/vulkan/vulkan_format.h"
#include "platform/d3d11/vulkan/vulkan_queue.h"
#include "platform/d3d11/vulkan/vulkan_state.h"

namespace Platform::D3D11 {
namespace {

// Turns Direct3D state and shaders into Vulkan pipelines and keeps them for reuse. A draw or
// dispatch looks up its pipeline under a lock; on a miss, the shaders' bindings give a shared
// pipeline layout, the state descriptions are translated field by field, and the finished pipeline
// is stored with a pointer to its layout. When a shader or input layout goes away, forget removes
// the pipelines built from it and leaves their destruction to the queue, since the GPU may still
// use them. Layouts stay until the cache itself is destroyed, because several pipelines can share
// one.
VkBlendFactor blendFactor(D3D11_BLEND blend) {
    switch (blend) {
        case D3D11_BLEND_ZERO: return VK_BLEND_FACTOR_ZERO;
        case D3D11_BLEND_ONE: return VK_BLEND_FACTOR_ONE;
        case D3D11_BLEND_SRC_COLOR: return VK_BLEND_FACTOR_SRC_COLOR;
        case D3D11_BLEND_INV_SRC_COLOR: return VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR;
        case D3D11_BLEND_SRC_ALPHA: return VK_BLEND_FACTOR_SRC_ALPHA;
        case D3D11_BLEND_INV_SRC_ALPHA: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        case D3D11_BLEND_DEST_ALPHA: return VK_BLEND_FACTOR_DST_ALPHA;
        case D3D11_BLEND_INV_DEST_ALPHA: return VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
        case D3D11_BLEND_DEST_COLOR: return VK_BLEND_FACTOR_DST_COLOR;
        case D3D11_BLEND_INV_DEST_COLOR: return VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR;
        case D3D11_BLEND_SRC_ALPHA_SAT: return VK_BLEND_FACTOR_SRC_ALPHA_SATURATE;
        // Serves the alpha slots too: there Vulkan reads the constant colour factor as the alpha
        // of the blend constants.
        case D3D11_BLEND_BLEND_FACTOR: return VK_BLEND_FACTOR_CONSTANT_COLOR;
        case D3D11_BLEND_INV_BLEND_FACTOR: return VK_BLEND_FACTOR_ONE_MINUS_CONSTANT_COLOR;
        case D3D11_BLEND_SRC1_COLOR: return VK_BLEND_FACTOR_SRC1_COLOR;
        case D3D11_BLEND_INV_SRC1_COLOR: return VK_BLEND_FACTOR_ONE_MINUS_SRC1_COLOR;
        case D3D11_BLEND_SRC1_ALPHA: return VK_BLEND_FACTOR_SRC1_ALPHA;
        case D3D11_BLEND_INV_SRC1_ALPHA: return VK_BLEND_FACTOR_ONE_MINUS_SRC1_ALPHA;
        // Values outside the enumeration, such as the 0 of a zeroed description, become a factor
        // of one.
        default: return VK_BLEND_FACTOR_ONE;
    }
}

// Direct3D's stencil operations and comparisons start at 1 and Vulkan's at 0, in the same order,
// so subtracting 1 converts them: KEEP goes from 1 to 0, INCR_SAT from 4 to 3 (increment and
// clamp), ALWAYS from 8 to 7. The fields must hold valid values, as a 0 would wrap below the
// range. The reference stays 0 here because it is dynamic state.
VkStencilOpState stencilFace(const D3D11_DEPTH_STENCILOP_DESC& face, UINT8 readMask, UINT8 writeMask) {
    VkStencilOpState state{};
    state.failOp = static_cast<VkStencilOp>(face.StencilFailOp - 1);
    state.passOp = static_cast<VkStencilOp>(face.StencilPassOp - 1);
    state.depthFailOp = static_cast<VkStencilOp>(face.StencilDepthFailOp - 1);
    state.compareOp = static_cast<VkCompareOp>(face.StencilFunc - 1);
    state.compareMask = readMask;
    state.writeMask = writeMask;
    return state;
}

VkPrimitiveTopology topologyOf(std::uint32_t topology) {
    switch (topology) {
        case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST: return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
        case D3D11_PRIMITIVE_TOPOLOGY_LINELIST: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
        case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP: return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
        case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
        case D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST_WITH_ADJACENCY;
        case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP_ADJ: return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP_WITH_ADJACENCY;
        case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST_ADJ: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST_WITH_ADJACENCY;
        case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP_ADJ: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP_WITH_ADJACENCY;
        default:
            // Patch lists are numbered from 33 (one control point) up to 64, so a single
            // comparison catches them all. Whatever is left, including the triangle list and an
            // undefined topology, is drawn as a triangle list.
            return topology >= D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST ? VK_PRIMITIVE_TOPOLOGY_PATCH_LIST
                                                                                 : VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    }
}

// List topologies are left out because the all-ones index is an ordinary index in Direct3D lists,
// and Vulkan does not allow restart on them without an extra feature.
bool restarts(VkPrimitiveTopology topology) {
    return topology == VK_PRIMITIVE_TOPOLOGY_LINE_STRIP || topology == VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP ||
           topology == VK_PRIMITIVE_TOPOLOGY_LINE_STRIP_WITH_ADJACENCY || topology == VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP_WITH_ADJACENCY;
}

// What Direct3D uses when no rasterizer state is bound. The fields left at zero mean clockwise
// front faces and no depth bias.
D3D11_RASTERIZER_DESC defaultRasterizer() {
    D3D11_RASTERIZER_DESC d{};
    d.FillMode = D3D11_FILL_SOLID;
    d.CullMode = D3D11_CULL_BACK;
    d.DepthClipEnable = TRUE;
    return d;
}

// What applies with no depth-stencil state bound: depth is tested with LESS and written, stencil
// is off. The faces still get valid operations, because stencilFace subtracts 1 from them even
// while stencil is off.
D3D11_DEPTH_STENCIL_DESC defaultDepthStencil() {
    D3D11_DEPTH_STENCIL_DESC d{};
    d.DepthEnable = TRUE;
    d.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    d.DepthFunc = D3D11_COMPARISON_LESS;
    d.StencilReadMask = 0xFF;
    d.StencilWriteMask = 0xFF;
    d.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
    d.BackFace = d.FrontFace;
    return d;
}

// What applies with no blend state bound: each target is overwritten in all channels. Independent
// blending stays off, so graphics reads target 0 for them all.
D3D11_BLEND_DESC defaultBlend() {
    D3D11_BLEND_DESC d{};
    for (D3D11_RENDER_TARGET_BLEND_DESC& target : d.RenderTarget) {
        target = {FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
                  D3D11_COLOR_WRITE_ENABLE_ALL};
    }
    return d;
}

}  // namespace

// Orders keys by their raw bytes, which gives the map a consistent order but no meaningful one.
// Padding and unused array slots take part, so a key must be zeroed before it is filled; otherwise
// equal states would miss the cache and build duplicate pipelines.
bool GraphicsPipelineKey::operator<(const GraphicsPipelineKey& other) const { return std::memcmp(this, &other, sizeof *this) < 0; }

// Does not wait for the GPU, so the owner must have made the queue idle, as VulkanDevice's
// destructor does. Each layout is destroyed once, through m_layouts, and not through the pipelines
// that point to it.
VulkanPipelines::~VulkanPipelines() {
    for (auto& [key, entry] : m_graphics) {
        vkDestroyPipeline(m_runtime.device, entry.first, nullptr);
    }
    for (auto& [key, entry] : m_compute) {
        vkDestroyPipeline(m_runtime.device, entry.first, nullptr);
    }
    for (auto& [key, layout] : m_layouts) {
        vkDestroyPipelineLayout(m_runtime.device, layout->layout, nullptr);
        vkDestroyDescriptorSetLayout(m_runtime.device, layout->set, nullptr);
    }
}

// Finds or makes the layout for a set of shaders. It takes no lock itself: graphics and compute
// call it with m_lock held. Shader sets whose plans have equal keys share one layout. The result
// belongs to m_layouts and stays valid until the cache is destroyed.
const VulkanPipelineLayout* VulkanPipelines::layoutFor(VulkanShaderBase* const* shaders, std::size_t count) {
    const PreparedShader* codes[kShaderStageCount] = {};
    for (std::size_t i = 0; i < count && i < kShaderStageCount; ++i) {
        // Absent stages keep their slot as null, so the position in the array still tells the
        // stage.
        codes[i] = shaders[i] != nullptr ? &shaders[i]->code : nullptr;
    }
    PipelineBindingPlan plan = planPipelineBindings(codes, std::min<std::size_t>(count, kShaderStageCount));
    std::vector<VkDescriptorSetLayoutBinding>& bindings = plan.bindings;
    std::vector<std::uint32_t>& key = plan.key;
    auto found = m_layouts.find(key);
    if (found != m_layouts.end()) {
        return found->second.get();
    }
    auto layout = std::make_unique<VulkanPipelineLayout>();
    layout->bindings = bindings;
    VkDescriptorSetLayoutCreateInfo setInfo = vulkanInfo<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
    // Push descriptors are written straight into the command buffer, so no descriptor pool or
    // allocated set is needed. The price is a device limit on how many one set may hold.
    setInfo.flags = VK_DESCRIPTOR_SET_LAYOUT_CREATE_PUSH_DESCRIPTOR_BIT_KHR;
    setInfo.bindingCount = static_cast<std::uint32_t>(bindings.size());
    setInfo.pBindings = bindings.data();
    if (vkCreateDescriptorSetLayout(m_runtime.device, &setInfo, nullptr, &layout->set) != VK_SUCCESS) {
        vulkanLog("Vulkan device: the shaders bind more than a push-descriptor set can hold");
        // Nothing has been stored yet, so a later call with the same shaders tries again.
        return nullptr;
    }
    VkPipelineLayoutCreateInfo layoutInfo = vulkanInfo<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
    layoutInfo.setLayoutCount = 1;
    layoutInfo.pSetLayouts = &layout->set;
    vkCreatePipelineLayout(m_runtime.device, &layoutInfo, nullptr, &layout->layout);
    // Taken before the move; handing the unique_ptr to the map does not move the object it owns,
    // so the pointer stays good.
    const VulkanPipelineLayout* result = layout.get();
    m_layouts.emplace(std::move(key), std::move(layout));
    return result;
}

// Returns the cached pipeline for the key or builds one from parts. The parts are read only on a
// miss, so the key has to identify everything in them that affects the pipeline. On failure the
// result is VK_NULL_HANDLE, the layout output is left unwritten and nothing is cached, so the next
// such draw tries again.
VkPipeline VulkanPipelines::graphics(const GraphicsPipelineKey& key, const GraphicsPipelineParts& parts, const VulkanPipelineLayout** layout) {
    // Held during creation too, so two threads cannot build the same pipeline twice; a slow
    // compile therefore blocks other lookups.
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_graphics.find(key);
    if (found != m_graphics.end()) {
        *layout = found->second.second;
        return found->second.first;
    }
    if (parts.shaders[0] == nullptr) {
        vulkanLog("Vulkan device: a draw without a vertex shader is dropped");
        return VK_NULL_HANDLE;
    }
    const VulkanPipelineLayout* pipelineLayout = layoutFor(parts.shaders, 5);
    if (pipelineLayout == nullptr) {
        return VK_NULL_HANDLE;
    }
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    for (VulkanShaderBase* shader : parts.shaders) {
        if (shader == nullptr) {
            continue;
        }
        VkPipelineShaderStageCreateInfo stage = vulkanInfo<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO);
        stage.stage = vulkanStageBit(shader->code.stage);
        stage.module = shader->module;
        stage.pName = "main";
        stages.push_back(stage);
    }

    // Vertex inputs: each non-system input of the vertex shader from the layout element of its semantic.
    VertexInputPlan inputs;
    // Without an input layout the plan receives a null pointer and a count of zero.
    const std::vector<VulkanInputElement>* elements = parts.inputLayout != nullptr ? &parts.inputLayout->elements : nullptr;
    if (!planVertexInputs(parts.shaders[0]->code, elements != nullptr ? elements->data() : nullptr,
                          elements != nullptr ? elements->size() : 0, inputs)) {
        vulkanLog("Vulkan device: the input layout lacks the vertex input %s; the draw is dropped", inputs.missing.c_str());
        return VK_NULL_HANDLE;
    }
    // These refer into inputs, and the create info points at their data, so inputs has to live
    // until vkCreateGraphicsPipelines returns. The same goes for the other local structures and
    // arrays linked below.
    const std::vector<VkVertexInputAttributeDescription>& attributes = inputs.attributes;
    const std::vector<VkVertexInputBindingDescription>& bindings = inputs.bindings;
    VkPipelineVertexInputStateCreateInfo vertexInput =
        vulkanInfo<VkPipelineVertexInputStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
    vertexInput.vertexBindingDescriptionCount = static_cast<std::uint32_t>(bindings.size());
    vertexInput.pVertexBindingDescriptions = bindings.data();
    vertexInput.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
    vertexInput.pVertexAttributeDescriptions = attributes.data();

    const VkPrimitiveTopology topology = topologyOf(key.topology);
    VkPipelineInputAssemblyStateCreateInfo assembly =
        vulkanInfo<VkPipelineInputAssemblyStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
    assembly.topology = topology;
    assembly.primitiveRestartEnable = restarts(topology) ? VK_TRUE : VK_FALSE;
    VkPipelineTessellationStateCreateInfo tessellation =
        vulkanInfo<VkPipelineTessellationStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_TESSELLATION_STATE_CREATE_INFO);
    // The patch topologies carry their control point count as an offset from 32: 35 means 3
    // points. For other topologies the value is a filler, as the structure is not attached to the
    // pipeline.
    tessellation.patchControlPoints = topology == VK_PRIMITIVE_TOPOLOGY_PATCH_LIST ? key.topology - 32 : 1;
    // Viewport and scissor counts stay zero, as Vulkan requires when both are set dynamically
    // together with their counts.
    VkPipelineViewportStateCreateInfo viewport = vulkanInfo<VkPipelineViewportStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);

    const D3D11_RASTERIZER_DESC rasterDesc = parts.rasterizer != nullptr ? *parts.rasterizer : defaultRasterizer();
    VkPipelineRasterizationDepthClipStateCreateInfoEXT depthClip =
        vulkanInfo<VkPipelineRasterizationDepthClipStateCreateInfoEXT>(VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_DEPTH_CLIP_STATE_CREATE_INFO_EXT);
    // Without this chained structure, Vulkan would derive clipping from depthClampEnable and turn
    // it off whenever clamping is on. With it, the two are independent.
    depthClip.depthClipEnable = rasterDesc.DepthClipEnable ? VK_TRUE : VK_FALSE;
    VkPipelineRasterizationStateCreateInfo raster =
        vulkanInfo<VkPipelineRasterizationStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO, &depthClip);
    // Direct3D clamps depth to the viewport's range whatever DepthClipEnable says, so this follows
    // the device feature and not the description.
    raster.depthClampEnable = m_runtime.features.depthClamp ? VK_TRUE : VK_FALSE;
    raster.polygonMode = rasterDesc.FillMode == D3D11_FILL_WIREFRAME ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL;
    raster.cullMode = rasterDesc.CullMode == D3D11_CULL_FRONT  ? VK_CULL_MODE_FRONT_BIT
                      : rasterDesc.CullMode == D3D11_CULL_BACK ? VK_CULL_MODE_BACK_BIT
                                                               : VK_CULL_MODE_NONE;
    raster.frontFace = rasterDesc.FrontCounterClockwise ? VK_FRONT_FACE_COUNTER_CLOCKWISE : VK_FRONT_FACE_CLOCKWISE;
    // Either a constant or a slope bias switches biasing on; a clamp alone has nothing to limit
    // and does not.
    raster.depthBiasEnable = rasterDesc.DepthBias != 0 || rasterDesc.SlopeScaledDepthBias != 0.0f ? VK_TRUE : VK_FALSE;
    raster.depthBiasConstantFactor = static_cast<float>(rasterDesc.DepthBias);
    raster.depthBiasClamp = rasterDesc.DepthBiasClamp;
    raster.depthBiasSlopeFactor = rasterDesc.SlopeScaledDepthBias;
    // Vulkan requires exactly 1.0 unless the wide lines feature is enabled.
    raster.lineWidth = 1.0f;

    const D3D11_BLEND_DESC blendDesc = parts.blend != nullptr ? *parts.blend : defaultBlend();
    VkPipelineMultisampleStateCreateInfo multisample =
        vulkanInfo<VkPipelineMultisampleStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
    // Vulkan's sample count bits have the value of the count itself, so 4 samples cast to the
    // 4-sample bit. The key must hold a supported power of two, and 0 is not valid.
    multisample.rasterizationSamples = static_cast<VkSampleCountFlagBits>(key.samples);
    const VkSampleMask sampleMask = key.sampleMask;
    // A single 32-bit word covers up to 32 samples, so one mask is enough.
    multisample.pSampleMask = &sampleMask;
    multisample.alphaToCoverageEnable = blendDesc.AlphaToCoverageEnable ? VK_TRUE : VK_FALSE;

    const D3D11_DEPTH_STENCIL_DESC depthDesc = parts.depthStencil != nullptr ? *parts.depthStencil : defaultDepthStencil();
    VkPipelineDepthStencilStateCreateInfo depth =
        vulkanInfo<VkPipelineDepthStencilStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO);
    const bool hasDepth = (key.depthAspects & VK_IMAGE_ASPECT_DEPTH_BIT) != 0;
    const bool hasStencil = (key.depthAspects & VK_IMAGE_ASPECT_STENCIL_BIT) != 0;
    // State that asks for a test is ignored if the bound depth view lacks that aspect; a D16
    // target, for example, never gets a stencil test.
    depth.depthTestEnable = hasDepth && depthDesc.DepthEnable ? VK_TRUE : VK_FALSE;
    // DepthEnable gates writes as well as the test: with it off, Direct3D writes no depth even
    // under a write mask of ALL.
    depth.depthWriteEnable = hasDepth && depthDesc.DepthEnable && depthDesc.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL ? VK_TRUE : VK_FALSE;
    // The comparison values are offset by one like those in stencilFace: LESS goes from 2 to 1.
    // The field has to be valid even with the test off.
    depth.depthCompareOp = static_cast<VkCompareOp>(depthDesc.DepthFunc - 1);
    depth.stencilTestEnable = hasStencil && depthDesc.StencilEnable ? VK_TRUE : VK_FALSE;
    depth.front = stencilFace(depthDesc.FrontFace, depthDesc.StencilReadMask, depthDesc.StencilWriteMask);
    depth.back = stencilFace(depthDesc.BackFace, depthDesc.StencilReadMask, depthDesc.StencilWriteMask);
    depth.maxDepthBounds = 1.0f;

    VkPipelineColorBlendAttachmentState attachments[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT]{};
    // The array holds 8 entries, Direct3D's limit on simultaneous targets, and colourCount must
    // not exceed it.
    for (std::uint32_t i = 0; i < key.colourCount; ++i) {
        const D3D11_RENDER_TARGET_BLEND_DESC& target = blendDesc.RenderTarget[blendDesc.IndependentBlendEnable ? i : 0];
        VkPipelineColorBlendAttachmentState& state = attachments[i];
        state.blendEnable = target.BlendEnable ? VK_TRUE : VK_FALSE;
        state.srcColorBlendFactor = blendFactor(target.SrcBlend);
        state.dstColorBlendFactor = blendFactor(target.DestBlend);
        // Blend operations are also numbered from 1 in Direct3D and from 0 in Vulkan, in the same
        // order: ADD goes from 1 to 0, MAX from 5 to 4.
        state.colorBlendOp = static_cast<VkBlendOp>(target.BlendOp - 1);
        state.srcAlphaBlendFactor = blendFactor(target.SrcBlendAlpha);
        state.dstAlphaBlendFactor = blendFactor(target.DestBlendAlpha);
        state.alphaBlendOp = static_cast<VkBlendOp>(target.BlendOpAlpha - 1);
        // The channel bits agree in both APIs (red 1, green 2, blue 4, alpha 8), so the mask needs
        // no translation.
        state.colorWriteMask = target.RenderTargetWriteMask;
        // With blending off, the description's factors and operations have no effect and may be
        // unset; a BlendOp of 0 would have wrapped in the subtraction above. Fixed values for a
        // plain overwrite replace them, while the write mask still applies.
        if (!target.BlendEnable) {
            state.srcColorBlendFactor = state.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
            state.dstColorBlendFactor = state.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
            state.colorBlendOp = state.alphaBlendOp = VK_BLEND_OP_ADD;
        }
    }
    VkPipelineColorBlendStateCreateInfo blend = vulkanInfo<VkPipelineColorBlendStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
    blend.attachmentCount = key.colourCount;
    blend.pAttachments = attachments;

    // The vertex stride must stay last: the count below leaves it out by dropping the final entry,
    // passing 4 of the 5 states when there are no vertex bindings. What is listed here has to be
    // set on the command buffer before a draw.
    const VkDynamicState dynamicStates[] = {VK_DYNAMIC_STATE_VIEWPORT_WITH_COUNT, VK_DYNAMIC_STATE_SCISSOR_WITH_COUNT,
                                            VK_DYNAMIC_STATE_BLEND_CONSTANTS, VK_DYNAMIC_STATE_STENCIL_REFERENCE,
                                            VK_DYNAMIC_STATE_VERTEX_INPUT_BINDING_STRIDE};
    VkPipelineDynamicStateCreateInfo dynamic = vulkanInfo<VkPipelineDynamicStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO);
    // Strides come with the vertex buffers; a pipeline without vertex inputs binds none.
    dynamic.dynamicStateCount = sizeof dynamicStates / sizeof dynamicStates[0] - (bindings.empty() ? 1 : 0);
    dynamic.pDynamicStates = dynamicStates;

    // Chained to the create info in place of a render pass, so the pipeline is for dynamic
    // rendering and its attachment formats must match those of the rendering it is used in.
    VkPipelineRenderingCreateInfo rendering = vulkanInfo<VkPipelineRenderingCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO);
    rendering.colorAttachmentCount = key.colourCount;
    rendering.pColorAttachmentFormats = key.colours;
    // Both aspects come from one image, so they name the same format; an aspect the view lacks is
    // given as undefined.
    rendering.depthAttachmentFormat = hasDepth ? key.depthFormat : VK_FORMAT_UNDEFINED;
    rendering.stencilAttachmentFormat = hasStencil ? key.depthFormat : VK_FORMAT_UNDEFINED;

    VkGraphicsPipelineCreateInfo info = vulkanInfo<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO, &rendering);
    info.stageCount = static_cast<std::uint32_t>(stages.size());
    info.pStages = stages.data();
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &assembly;
    info.pTessellationState = topology == VK_PRIMITIVE_TOPOLOGY_PATCH_LIST ? &tessellation : nullptr;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depth;
    info.pColorBlendState = &blend;
    info.pDynamicState = &dynamic;
    info.layout = pipelineLayout->layout;
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (vkCreateGraphicsPipelines(m_runtime.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS) {
        vulkanLog("Vulkan device: a graphics pipeline could not be made; the draw is dropped");
        return VK_NULL_HANDLE;
    }
    // The key cannot have appeared since the lookup, because the lock was held throughout, so this
    // insert always takes effect.
    m_graphics.emplace(key, std::make_pair(pipeline, pipelineLayout));
    *layout = pipelineLayout;
    return pipeline;
}

// Like graphics, but the shader's id alone is the key, since no other state goes into a compute
// pipeline. Failure again gives VK_NULL_HANDLE, caches nothing and leaves the layout output
// unwritten.
VkPipeline VulkanPipelines::compute(VulkanShaderBase& shader, const VulkanPipelineLayout** layout) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_compute.find(shader.id);
    if (found != m_compute.end()) {
        *layout = found->second.second;
        return found->second.first;
    }
    VulkanShaderBase* shaders[1] = {&shader};
    const VulkanPipelineLayout* pipelineLayout = layoutFor(shaders, 1);
    if (pipelineLayout == nullptr) {
        return VK_NULL_HANDLE;
    }
    VkComputePipelineCreateInfo info = vulkanInfo<VkComputePipelineCreateInfo>(VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO);
    info.stage = vulkanInfo<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO);
    info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
    info.stage.module = shader.module;
    info.stage.pName = "main";
    info.layout = pipelineLayout->layout;
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (vkCreateComputePipelines(m_runtime.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS) {
        vulkanLog("Vulkan device: a compute pipeline could not be made; the dispatch is dropped");
        return VK_NULL_HANDLE;
    }
    m_compute.emplace(shader.id, std::make_pair(pipeline, pipelineLayout));
    *layout = pipelineLayout;
    return pipeline;
}

// Drops the pipelines built from the shader or input layout with this id. They leave the maps at
// once, so no later lookup returns them, while the Vulkan objects are destroyed through the queue
// because recorded or running work may still refer to them. Their layouts remain for other
// pipelines.
void VulkanPipelines::forget(std::uint64_t objectId, VulkanQueue& queue) {
    std::vector<VkPipeline> dropped;
    {
        // The block ends the lock before the queue is called, so m_lock is not held while
        // deferRelease runs.
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto entry = m_graphics.begin(); entry != m_graphics.end();) {
            const GraphicsPipelineKey& key = entry->first;
            const bool uses = key.inputLayout == objectId || std::find(std::begin(key.shaders), std::end(key.shaders), objectId) != std::end(key.shaders);
            if (uses) {
                dropped.push_back(entry->second.first);
                // Erasing returns the next entry, so the loop advances here and not in its header.
                entry = m_graphics.erase(entry);
            } else {
                ++entry;
            }
        }
        // The id does not say what kind of object it names, so the compute map is searched as
        // well; it can hold at most one match.
        auto computed = m_compute.find(objectId);
        if (computed != m_compute.end()) {
            dropped.push_back(computed->second.first);
            m_compute.erase(computed);
        }
    }
    if (dropped.empty()) {
        return;
    }
    VkDevice device = m_runtime.device;
    // Captures copies of the device handle and the pipeline list and not this object, so the
    // release does not depend on the cache still existing when it runs.
    queue.deferRelease([device, dropped]() {
        for (VkPipeline pipeline : dropped) {
            vkDestroyPipeline(device, pipeline, nullptr);
        }
    });
}

// Counts the cached pipelines of both kinds, without the layouts. It locks as well, because
// another thread may be inserting.
std::size_t VulkanPipelines::size() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_graphics.size() + m_compute.size();
}

}  // namespace Platform::D3D11
