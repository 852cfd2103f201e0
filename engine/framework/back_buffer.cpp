// The swap chain as the framework sees it. The window's swap chain is not
// made yet: the size follows the last resize, and reading it back is not
// supported.
#include "engine/framework/back_buffer.h"

namespace Zizuz {
namespace PFramework {

namespace {
std::uint32_t s_width = 0;
std::uint32_t s_height = 0;
}  // namespace

PResult getBackBufferSize(std::uint32_t& width, std::uint32_t& height) {
    width = s_width;
    height = s_height;
    return ZE_RESULT_NO_ERROR;
}

PResult resizeBackBuffer(std::uint32_t width, std::uint32_t height) {
    s_width = width;
    s_height = height;
    return ZE_RESULT_NO_ERROR;
}

PResult captureBackBuffer(std::uint8_t*, std::uint32_t) { return ZE_RESULT_UNSUPPORTED; }

}  // namespace PFramework
}  // namespace Zizuz
