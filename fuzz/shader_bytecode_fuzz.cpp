// Fuzz target of the shader bytecode reader: any bytes, as a container or
// a SPIR-V module, with the signature check run on what was read. The bytes
// then go to the null device as a shader of every stage and as the input
// signature of a two-element layout, and what it made is bound and drawn
// with, so that a refused program never reaches a draw and an accepted one
// is held and released cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/d3d11/null_device.h"
#include "platform/d3d11/shader_bytecode.h"

namespace {

template <class T>
void release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Every stage's shader and the layout made from the bytes, bound and drawn with.
void makeAndDraw(ID3D11Device& device, ID3D11DeviceContext& context, const std::uint8_t* data, std::size_t size) {
    ID3D11VertexShader* vertex = nullptr;
    ID3D11PixelShader* pixel = nullptr;
    ID3D11GeometryShader* geometry = nullptr;
    ID3D11HullShader* hull = nullptr;
    ID3D11DomainShader* domain = nullptr;
    ID3D11ComputeShader* compute = nullptr;
    ID3D11InputLayout* layout = nullptr;
    const bool vertexMade = SUCCEEDED(device.CreateVertexShader(data, size, nullptr, &vertex));
    if (vertexMade != (vertex != nullptr)) {
        std::abort();
    }
    (void)device.CreatePixelShader(data, size, nullptr, &pixel);
    (void)device.CreateGeometryShader(data, size, nullptr, &geometry);
    (void)device.CreateHullShader(data, size, nullptr, &hull);
    (void)device.CreateDomainShader(data, size, nullptr, &domain);
    (void)device.CreateComputeShader(data, size, nullptr, &compute);
    const D3D11_INPUT_ELEMENT_DESC elements[2] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    (void)device.CreateInputLayout(elements, 2, data, size, &layout);

    context.IASetInputLayout(layout);
    context.IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context.VSSetShader(vertex, nullptr, 0);
    context.PSSetShader(pixel, nullptr, 0);
    context.GSSetShader(geometry, nullptr, 0);
    context.HSSetShader(hull, nullptr, 0);
    context.DSSetShader(domain, nullptr, 0);
    context.Draw(3, 0);
    context.CSSetShader(compute, nullptr, 0);
    context.Dispatch(1, 1, 1);
    context.ClearState();
    release(vertex);
    release(pixel);
    release(geometry);
    release(hull);
    release(domain);
    release(compute);
    release(layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ID3D11Device* device = nullptr;
    static ID3D11DeviceContext* context = nullptr;
    static const bool made =
        SUCCEEDED(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, &device, &context));
    if (!made) {
        std::abort();
    }
    Platform::D3D11::BytecodeInfo info;
    if (Platform::D3D11::readBytecode(data, size, &info)) {
        const Platform::D3D11::InputElementName names[2] = {{"POSITION", 0}, {"TEXCOORD", 1}};
        Platform::D3D11::layoutMatchesSignature(names, 2, info.inputSignature);
        for (std::uint32_t index = 0; index < info.inputSignature.count; ++index) {
            volatile char first = info.inputSignature.elements[index].semanticName[0];
            (void)first;
        }
    }
    makeAndDraw(*device, *context, data, size);
    return 0;
}
