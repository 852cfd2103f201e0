// Vertex input layouts: the input elements a vertex program declares, the
// Direct3D input layout made from them and checked against the program's
// own code, and the member operations of the element array.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PGeometry {
class PRenderDataType;
}
namespace PRendering {

class PShaderVertexProgramD3D11;

// One input element. The semantic is the entry's leading string; an empty
// one marks an element that is not used.
class PStreamInputDescD3D11 : public PArrayStringEntry {
    ZIZUZ_REFLECTED_CLASS();

    const char* getSemantic() const { return m_string.c_str(); }
    // A copy with its own semantic text; the old owned text is freed. 13
    // when the text cannot be copied (the element is unchanged then).
    PResult assign(const PStreamInputDescD3D11& other);

    // Its per-instance flag makes the element per-instance data.
    PGeometry::PRenderDataType* m_renderType = nullptr;
    std::uint32_t m_semanticIndex = 0;
    // A DXGI format value, passed to the device unchanged.
    std::uint32_t m_d3dFormat = 0;
    std::uint32_t m_inputSlot = 0;
};
static_assert(sizeof(PStreamInputDescD3D11) == 32, "32-byte string entries");

class PStreamInputLayoutD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    // The input assembler's limit of elements in one layout.
    static constexpr std::uint32_t kMaxElements = D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT;

    PStreamInputLayoutD3D11() = default;
    // Frees the elements with their owned texts; the layout object belongs
    // to the vertex program, which releases it.
    ~PStreamInputLayoutD3D11() = default;
    PStreamInputLayoutD3D11(const PStreamInputLayoutD3D11&) = delete;
    PStreamInputLayoutD3D11& operator=(const PStreamInputLayoutD3D11&) = delete;

    // The layout of the program that holds this one, under the device-context
    // lock: 0 when it exists, without a device or without usable elements
    // (no layout then); 9 when the device refuses it, also for more usable
    // elements than the input assembler takes.
    PResult createInputLayout(PShaderVertexProgramD3D11& program);
    void releaseInputLayout();

    PArray<PStreamInputDescD3D11> m_streams;
    ID3D11InputLayout* m_d3dInputLayout = nullptr;
};

// The element array's resize: the first min(count, old count) elements are
// kept with owned copies of their texts, the rest are empty; the old
// elements go with their owned texts. Nothing for the current count; 13
// without memory (the array unchanged).
PResult resizeStreamInputs(PArray<PStreamInputDescD3D11>& streams, std::uint32_t count);
// Borrows the given elements; 5 for a negative count (the array unchanged).
PResult setStreamInputs(PArray<PStreamInputDescD3D11>& streams, PStreamInputDescD3D11* elements, std::int32_t count);

}  // namespace PRendering
}  // namespace Zizuz
