// Debug-draw and clear objects of the render interface and their draws.
#include "engine/d3d11/debug_draw.h"

#include <cstring>

#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/d3d11/shaders/embedded_shaders.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Draws debug primitives and quads, and clears targets by drawing a triangle. The create functions
// fill m_debugDraw and m_clearObjects, and must succeed before a draw. A debug draw goes through
// prepareDebugDraw for constants and pass state, writes vertices to the next buffer of the ring,
// and ends in issueDebugDraw, which binds and draws. A clear instead picks one of eight state
// records by its flags and needs no vertex buffer. Both paths bind shaders through the shared
// PBoundState.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Both debug draws pass this as the constant colour; a caller's own colour travels in the
// vertices.
constexpr float kWhite[4] = {1, 1, 1, 1};

// The draws here use only the vertex and pixel stages. A geometry, hull or domain shader left
// bound by an earlier pass would still take part in them.
void unbindOtherStages(PBoundState& bound, ID3D11DeviceContext* context) {
    bound.setShader(context, PBindingStage::Compute, nullptr);
    bound.setShader(context, PBindingStage::Geometry, nullptr);
    bound.setShader(context, PBindingStage::Hull, nullptr);
    bound.setShader(context, PBindingStage::Domain, nullptr);
}

// Gives the index into m_pixelShaders, which is not the enumeration's own value: CubeMap has value
// 4 but index 3, because Texture3D has no shader here. Texture3D, None and a missing texture all
// give 0, the untextured shader.
std::uint32_t pixelShaderOf(PDebugTextureKind kind, bool textured) {
    if (!textured) {
        return 0;
    }
    switch (kind) {
        case PDebugTextureKind::Texture2D:
            return 1;
        case PDebugTextureKind::Texture2DArray:
            return 2;
        case PDebugTextureKind::CubeMap:
            return 3;
        case PDebugTextureKind::CubeMapArray:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

void buildDebugDrawConstants(const float transform[16], const float colour[4], float out[20]) {
    // Transposes the input: the element at transform[12], column 3 of row 0, lands in out[3].
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out[row * 4 + column] = transform[column * 4 + row];
        }
    }
    // Turns z into (z + w) / 2, so with w = 1 a z of -1 gives 0 and a z of 1 gives 1. Row 3 must
    // already be filled in, and it stays unchanged.
    for (int column = 0; column < 4; ++column) {
        out[8 + column] = 0.5f * out[8 + column] + 0.5f * out[12 + column];
    }
    std::memcpy(out + 16, colour, 16);
}

// Objects that already exist are kept, so a call after a partial failure resumes where the last
// one stopped. The constant buffer is created last, which lets the draws test that one pointer to
// know that the others exist.
PResult PRenderInterface::createDebugDrawObjects() {
    PDebugDrawObjects& debug = m_debugDraw;
    // 4096 vertices of 48 bytes make 196608 bytes a buffer. Dynamic usage with CPU write access is
    // what Map with WRITE_DISCARD requires.
    D3D11_BUFFER_DESC vertices{PDebugDrawObjects::kVerticesPerBuffer * PDebugDrawObjects::kVertexBytes, D3D11_USAGE_DYNAMIC,
                               D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    for (ID3D11Buffer*& buffer : debug.m_vertexBuffers) {
        if (buffer == nullptr && FAILED(m_device->CreateBuffer(&vertices, nullptr, &buffer))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    if (debug.m_vertexShader == nullptr &&
        FAILED(m_device->CreateVertexShader(kDebugDrawVertexShader.m_bytes, kDebugDrawVertexShader.codeLength(), nullptr,
                                            &debug.m_vertexShader))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    for (std::uint32_t index = 0; index < 5; ++index) {
        const PEmbeddedShader& code = kDebugDrawPixelShaders[index];
        if (debug.m_pixelShaders[index] == nullptr &&
            FAILED(m_device->CreatePixelShader(code.m_bytes, code.codeLength(), nullptr, &debug.m_pixelShaders[index]))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    // Each element has an input slot of its own at offset 0. The three slots later receive the
    // same buffer at offsets 0, 16 and 32, so this table and issueDebugDraw must change together.
    const D3D11_INPUT_ELEMENT_DESC elements[3] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 2, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    if (debug.m_inputLayout == nullptr &&
        FAILED(m_device->CreateInputLayout(elements, 3, kDebugDrawVertexShader.m_bytes, kDebugDrawVertexShader.codeLength(),
                                           &debug.m_inputLayout))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (debug.m_constantBuffer == nullptr) {
        // 80 bytes hold the 20 floats of buildDebugDrawConstants, and constant buffer sizes must
        // be multiples of 16. Default usage fits the update by UpdateSubresource, which does not
        // work on dynamic buffers.
        D3D11_BUFFER_DESC constants{80, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        if (FAILED(m_device->CreateBuffer(&constants, nullptr, &debug.m_constantBuffer))) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        setDebugName(debug.m_constantBuffer, "DebugDrawConstantBuffer", debug.m_constantBuffer);
    }
    debug.m_ringIndex = 0;
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderInterface::createClearObjects() {
    PClearObjects& clear = m_clearObjects;
    // A failure is only noted here, so that the remaining shaders are still tried before the
    // function returns an error.
    bool failed = clear.m_vertexShader == nullptr &&
                  (FAILED(m_device->CreateVertexShader(kClearVertexShader.m_bytes, kClearVertexShader.codeLength(), nullptr,
                                                       &clear.m_vertexShader)) ||
                   clear.m_vertexShader == nullptr);
    for (std::uint32_t index = 0; index < 8; ++index) {
        const PEmbeddedShader& code = kClearPixelShaders[index];
        if (clear.m_pixelShaders[index] == nullptr &&
            (FAILED(m_device->CreatePixelShader(code.m_bytes, code.codeLength(), nullptr, &clear.m_pixelShaders[index])) ||
             clear.m_pixelShaders[index] == nullptr)) {
            failed = true;
        }
    }
    if (failed) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (clear.m_constantBuffer == nullptr) {
        // Two groups of four floats: the colour, then the depth repeated four times.
        D3D11_BUFFER_DESC constants{32, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
        if (FAILED(m_device->CreateBuffer(&constants, nullptr, &clear.m_constantBuffer))) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        setDebugName(clear.m_constantBuffer, "DrawClearConstantBuffer", clear.m_constantBuffer);
    }
    // The index is the low three bits of the clear flags. Record 3, for example, writes colour and
    // depth. Records 4 to 7 start with the same descriptions as 0 to 3; clearByDrawing turns the
    // stencil on when a stencil clear is asked for.
    for (std::uint32_t record = 0; record < 8; ++record) {
        PShaderPassStateD3D11& state = clear.m_states[record];
        D3D11_DEPTH_STENCIL_DESC& depth = state.m_depthDesc;
        // Direct3D writes no depth while the depth test is off, so the test stays on and the
        // ALWAYS comparison lets each pixel pass.
        depth.DepthEnable = TRUE;
        depth.DepthFunc = D3D11_COMPARISON_ALWAYS;
        depth.DepthWriteMask = (record & 2) != 0 ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
        depth.StencilEnable = FALSE;
        depth.StencilReadMask = 0xFF;
        depth.StencilWriteMask = 0xFF;
        depth.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
        depth.BackFace = depth.FrontFace;
        // Direct3D applies entry 0 to all render targets while IndependentBlendEnable is off.
        state.m_blendDesc.RenderTarget[0].RenderTargetWriteMask = (record & 1) != 0 ? D3D11_COLOR_WRITE_ENABLE_ALL : 0;
        PResult result = state.createStateObjects();
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Releases the debug objects and the clear objects together. releaseObject also nulls each
// pointer, so the create functions can build these objects again.
void PRenderInterface::releaseDebugDrawObjects() {
    PDebugDrawObjects& debug = m_debugDraw;
    debug.m_passState.releaseStateObjects();
    for (ID3D11Buffer*& buffer : debug.m_vertexBuffers) {
        releaseObject(buffer);
    }
    releaseObject(debug.m_inputLayout);
    releaseObject(debug.m_constantBuffer);
    releaseObject(debug.m_vertexShader);
    for (ID3D11PixelShader*& shader : debug.m_pixelShaders) {
        releaseObject(shader);
    }
    // The view and the sampler are borrowed from the last draw's caller or sampler state, so they
    // are forgotten without a Release.
    debug.m_textureView = nullptr;
    debug.m_sampler = nullptr;
    PClearObjects& clear = m_clearObjects;
    for (PShaderPassStateD3D11& state : clear.m_states) {
        state.releaseStateObjects();
    }
    releaseObject(clear.m_vertexShader);
    for (ID3D11PixelShader*& shader : clear.m_pixelShaders) {
        releaseObject(shader);
    }
    releaseObject(clear.m_constantBuffer);
}

// Uploads the constants and rebuilds the pass state from m_overrideState for each debug call. A
// null transform means identity; the colour must point to four floats.
PResult PRenderInterface::prepareDebugDraw(const float transform[16], const float colour[4]) {
    float constants[20];
    buildDebugDrawConstants(transform != nullptr ? transform : kIdentity, colour, constants);
    m_context->UpdateSubresource(m_debugDraw.m_constantBuffer, 0, nullptr, constants, 0, 0);
    PShaderPassStateD3D11& pass = m_debugDraw.m_passState;
    std::memcpy(static_cast<void*>(&pass.m_rasterDesc), &m_overrideState.m_rasterDesc, sizeof pass.m_rasterDesc);
    std::memcpy(static_cast<void*>(&pass.m_depthDesc), &m_overrideState.m_depthDesc, sizeof pass.m_depthDesc);
    std::memcpy(static_cast<void*>(&pass.m_blendDesc), &m_overrideState.m_blendDesc, sizeof pass.m_blendDesc);
    pass.m_stencilRef = m_overrideState.m_stencilRef;
    // Direct3D state objects cannot be changed once made, so the old ones go before new ones are
    // created from the copied descriptions.
    pass.releaseStateObjects();
    return pass.createStateObjects();
}

PResult PRenderInterface::issueDebugDraw(ID3D11Buffer* buffer, std::uint32_t kind, std::uint32_t vertexCount) {
    PBoundState& bound = getBoundState();
    const D3D11_PRIMITIVE_TOPOLOGY topology = toPrimitiveTopology(kind, bound.getShader(PBindingStage::Hull) != nullptr);
    // An unknown kind is turned down before any binding changes.
    if (topology == D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PDebugDrawObjects& debug = m_debugDraw;
    applyPassState(debug.m_passState, 0);
    unbindOtherStages(bound, m_context);
    // Direct3D does not let a resource be read by a shader while it is still bound as an unordered
    // access view. The flag skips the reset while it stays non-zero.
    if (bound.m_computeUavsReset == 0) {
        ID3D11UnorderedAccessView* none[D3D11_PS_CS_UAV_REGISTER_COUNT] = {};
        bound.setComputeUnorderedAccessViews(m_context, m_featureLevel, none, nullptr);
        bound.m_computeUavsReset = 1;
    }
    bound.setInputLayout(m_context, debug.m_inputLayout);
    bound.setShader(m_context, PBindingStage::Vertex, debug.m_vertexShader);
    bound.setShader(m_context, PBindingStage::Pixel,
                    debug.m_pixelShaders[pixelShaderOf(debug.m_textureKind, debug.m_textureView != nullptr)]);
    PShaderStageBindings& vertex = bound.bindings(PBindingStage::Vertex);
    PShaderStageBindings& pixel = bound.bindings(PBindingStage::Pixel);
    // setPending is given no context; the bindings reach Direct3D through the two flush calls,
    // which must therefore come before the draw. A null view or sampler is set as well, so that
    // slot 0 does not keep an earlier pass's texture.
    vertex.m_constantBuffers.setPending(0, debug.m_constantBuffer);
    pixel.m_constantBuffers.setPending(0, debug.m_constantBuffer);
    pixel.m_views.setPending(0, debug.m_textureView);
    pixel.m_samplers.setPending(0, debug.m_sampler);
    vertex.flush(m_context);
    pixel.flush(m_context);
    // One interleaved buffer feeds all three slots. With a stride of 48, the second vertex has its
    // position at byte 48, its colour at 64 and its texture coordinates at 80.
    ID3D11Buffer* buffers[3] = {buffer, buffer, buffer};
    const UINT strides[3] = {PDebugDrawObjects::kVertexBytes, PDebugDrawObjects::kVertexBytes, PDebugDrawObjects::kVertexBytes};
    const UINT offsets[3] = {0, 16, 32};
    m_context->IASetVertexBuffers(0, 3, buffers, strides, offsets);
    // Empties the slots that an earlier draw used beyond the first three: with a count of 5, slots
    // 3 and 4 are cleared. The stored count then becomes 3 to match.
    if (bound.m_vertexBufferSlotCount > 3) {
        static ID3D11Buffer* const kNone[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
        static const UINT kZeros[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
        m_context->IASetVertexBuffers(3, bound.m_vertexBufferSlotCount - 3, kNone, kZeros, kZeros);
    }
    bound.m_vertexBufferSlotCount = 3;
    bound.setTopology(m_context, topology);
    // Skipping leaves out only the Draw call; the bindings are still made and the statistics still
    // count it.
    if (!m_drawsSkipped) {
        m_context->Draw(vertexCount, 0);
    }
    bound.m_statistics.m_vertexCount += vertexCount;
    bound.m_statistics.m_drawCalls += 1;
    return ZE_RESULT_NO_ERROR;
}

// Positions are four floats each. With indices, count is the number of indices; without them,
// points are taken in order. A count of 0 still prepares the pass state, then returns without
// drawing.
PResult PRenderInterface::drawDebugPrimitives(std::uint32_t kind, const float* positions, const float colour[4],
                                              const std::uint32_t* indices, std::uint32_t count, const float transform[16]) {
    if (m_context == nullptr || m_debugDraw.m_constantBuffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PResult result = prepareDebugDraw(transform, kWhite);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PDebugDrawObjects& debug = m_debugDraw;
    debug.m_textureView = nullptr;
    debug.m_sampler = nullptr;
    debug.m_textureKind = PDebugTextureKind::Texture2D;
    for (std::uint32_t first = 0; first < count; first += PDebugDrawObjects::kVerticesPerBuffer) {
        // A count of 5000 gives one chunk of 4096 and one of 904. The subtraction cannot wrap,
        // because first is below count inside the loop.
        const std::uint32_t chunk =
            count - first < PDebugDrawObjects::kVerticesPerBuffer ? count - first : PDebugDrawObjects::kVerticesPerBuffer;
        ID3D11Buffer* buffer = debug.m_vertexBuffers[debug.m_ringIndex];
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (FAILED(m_context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || mapped.pData == nullptr) {
            continue;
        }
        auto* out = static_cast<std::uint8_t*>(mapped.pData);
        for (std::uint32_t vertex = 0; vertex < chunk; ++vertex) {
            const std::uint32_t point = indices != nullptr ? indices[first + vertex] : first + vertex;
            // The widening to size_t keeps the multiplication by 4 from wrapping in 32 bits for
            // large indices.
            std::memcpy(out + vertex * PDebugDrawObjects::kVertexBytes, positions + std::size_t{point} * 4, 16);
            std::memcpy(out + vertex * PDebugDrawObjects::kVertexBytes + 16, colour, 16);
        }
        // Direct3D does not allow a draw from a buffer that is still mapped, so this comes before
        // issueDebugDraw.
        m_context->Unmap(buffer, 0);
        debug.m_ringIndex = (debug.m_ringIndex + 1) % PDebugDrawObjects::kRingSize;
        result = issueDebugDraw(buffer, kind, chunk);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Corners are given in 0 .. 1 across the viewport, with y growing upward. The view and sampler are
// stored without a new reference, so they must stay alive until the draw is issued.
PResult PRenderInterface::drawDebugQuad(ID3D11ShaderResourceView* view, PDebugTextureKind kind, bool renderTargetTexture, float x0,
                                        float y0, float x1, float y1, PSamplerState* sampler) {
    if (m_context == nullptr || m_debugDraw.m_constantBuffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The corners below are computed in clip space already, hence no transform. Their z of 0
    // becomes depth 0.5 through the constants.
    PResult result = prepareDebugDraw(nullptr, kWhite);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PDebugDrawObjects& debug = m_debugDraw;
    debug.m_textureView = view;
    debug.m_textureKind = kind;
    PSamplerState* used = sampler != nullptr ? sampler : &m_defaultSampler;
    // The sampler, the default one included, is created on first use.
    if (!used->isCreated()) {
        used->createResource();
    }
    debug.m_sampler = used->m_samplerState;
    ID3D11Buffer* buffer = debug.m_vertexBuffers[debug.m_ringIndex];
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(m_context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || mapped.pData == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Render-target textures are stored upside down against loaded ones.
    const float v0 = renderTargetTexture ? 1.0f : 0.0f;
    const float v1 = renderTargetTexture ? 0.0f : 1.0f;
    struct Corner {
        float x, y, u, v;
    };
    // Two triangles sharing the diagonal from (x0, y0) to (x1, y1). Both wind the same way, so
    // culling treats them alike.
    const Corner corners[6] = {{x0, y1, 0, v1}, {x0, y0, 0, v0}, {x1, y1, 1, v1}, {x1, y1, 1, v1}, {x0, y0, 0, v0}, {x1, y0, 1, v0}};
    auto* out = static_cast<float*>(mapped.pData);
    for (const Corner& corner : corners) {
        // Position, white colour and texture coordinates, 12 floats or 48 bytes, which must equal
        // kVertexBytes. A corner x of 0.25 becomes 2 * 0.25 - 1 = -0.5.
        const float vertex[12] = {2 * corner.x - 1, 2 * corner.y - 1, 0, 1, 1, 1, 1, 1, corner.u, corner.v, 1, 0};
        std::memcpy(out, vertex, sizeof vertex);
        out += 12;
    }
    m_context->Unmap(buffer, 0);
    debug.m_ringIndex = (debug.m_ringIndex + 1) % PDebugDrawObjects::kRingSize;
    return issueDebugDraw(buffer, 2, 6);
}

PResult PRenderInterface::clearByDrawing(std::uint32_t flags, const float colour[4], float depth, std::uint8_t stencil,
                                         std::uint32_t colourTargetCount) {
    if (flags == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    PClearObjects& clear = m_clearObjects;
    if (m_context == nullptr || clear.m_constantBuffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // A stencil-only clear needs no constants, so colour may be null there. A depth-only clear
    // still reads all four colour values.
    if ((flags & (kClearColour | kClearDepth)) != 0) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (FAILED(m_context->Map(clear.m_constantBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || mapped.pData == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        const float constants[8] = {colour[0], colour[1], colour[2], colour[3], depth, depth, depth, depth};
        std::memcpy(mapped.pData, constants, sizeof constants);
        m_context->Unmap(clear.m_constantBuffer, 0);
    }
    // The mask keeps the index within the eight records, whatever higher bits the flags carry.
    PShaderPassStateD3D11& record = clear.m_states[flags & 7];
    if ((flags & kClearStencil) != 0) {
        // The record keeps writing the stencil for later clears.
        record.m_stencilRef = stencil;
        D3D11_DEPTH_STENCIL_DESC& description = record.m_depthDesc;
        description.StencilEnable = TRUE;
        description.StencilReadMask = 0xFF;
        description.StencilWriteMask = 0xFF;
        // REPLACE writes the reference value set above. Using it for all three outcomes stores
        // that value whatever the tests give.
        description.FrontFace = {D3D11_STENCIL_OP_REPLACE, D3D11_STENCIL_OP_REPLACE, D3D11_STENCIL_OP_REPLACE, D3D11_COMPARISON_ALWAYS};
        description.BackFace = description.FrontFace;
        record.releaseStateObjects();
        PResult result = record.createStateObjects();
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if (record.m_rasterState != nullptr) {
        m_context->RSSetState(record.m_rasterState);
    }
    if (record.m_blendState != nullptr) {
        const FLOAT factor[4] = {0, 0, 0, 0};
        m_context->OMSetBlendState(record.m_blendState, factor, 0xFFFFFFFFu);
    }
    if (record.m_depthStencilState != nullptr) {
        m_context->OMSetDepthStencilState(record.m_depthStencilState, record.m_stencilRef);
    }
    PBoundState& bound = getBoundState();
    // The states above were set straight on the context, not through applyPassState, so the shared
    // record no longer matches what is bound.
    bound.m_forceStateApply = 1;
    unbindOtherStages(bound, m_context);
    // Without an input layout the vertex shader gets no vertex data and can work only from system
    // values such as the vertex number.
    bound.setInputLayout(m_context, nullptr);
    bound.setShader(m_context, PBindingStage::Vertex, clear.m_vertexShader);
    // Limits the count to 1 .. 8: 0 becomes 1 and 12 becomes 8. A count of 3 then picks shader 2,
    // which writes three targets.
    const std::uint32_t targets = colourTargetCount == 0 ? 1 : (colourTargetCount > 8 ? 8 : colourTargetCount);
    // Depth and stencil are written without a pixel shader too, so a clear without colour binds
    // none.
    bound.setShader(m_context, PBindingStage::Pixel, (flags & kClearColour) != 0 ? clear.m_pixelShaders[targets - 1] : nullptr);
    PShaderStageBindings& vertex = bound.bindings(PBindingStage::Vertex);
    PShaderStageBindings& pixel = bound.bindings(PBindingStage::Pixel);
    vertex.m_constantBuffers.setPending(0, clear.m_constantBuffer);
    pixel.m_constantBuffers.setPending(0, clear.m_constantBuffer);
    vertex.flush(m_context);
    pixel.flush(m_context);
    bound.unbindVertexBuffers(m_context);
    bound.setTopology(m_context, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    if (!m_drawsSkipped) {
        // The viewport is not changed here, so the one in force bounds the cleared area.
        m_context->Draw(3, 0);
    }
    bound.m_statistics.m_vertexCount += 3;
    bound.m_statistics.m_drawCalls += 1;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
