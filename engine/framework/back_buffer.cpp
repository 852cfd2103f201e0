// The swap chain as the framework sees it, through the render interface.
#include "engine/framework/back_buffer.h"

#include <cstring>

#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PFramework {

PResult getBackBufferSize(std::uint32_t& width, std::uint32_t& height) {
    return PRendering::getRenderInterfaceLocked().getBackBufferSize(&width, &height, nullptr);
}

PResult resizeBackBuffer(std::uint32_t width, std::uint32_t height) {
    return PRendering::getRenderInterfaceLocked().resize(width, height);
}

PResult captureBackBuffer(std::uint8_t* rows, std::uint32_t stride) {
    PRendering::PRenderInterface& renderInterface = PRendering::getRenderInterfaceLocked();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t rowBytes = 0;
    PResult result = renderInterface.getBackBufferSize(&width, &height, &rowBytes);
    if (result != ZE_RESULT_NO_ERROR || stride < rowBytes) {
        return result != ZE_RESULT_NO_ERROR ? result : ZE_RESULT_INVALID_ARGUMENT;
    }
    if ((result = renderInterface.captureBackBuffer(rows)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The rows came packed; spread them to the stride from the last one back,
    // so no row is overwritten before it moved.
    if (stride != rowBytes) {
        for (std::uint32_t row = height; row-- > 0;) {
            std::memmove(rows + std::uint64_t{row} * stride, rows + std::uint64_t{row} * rowBytes, rowBytes);
            std::memset(rows + std::uint64_t{row} * stride + rowBytes, 0, stride - rowBytes);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PFramework
}  // namespace Zizuz
