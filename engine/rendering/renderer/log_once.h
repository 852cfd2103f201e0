// Warnings the renderer gives once per run of the rendering module: each
// warning has its own flag, and the module's start begins a new run in
// which every one may be given again.
#pragma once

#include <atomic>
#include <cstdint>

namespace Zizuz {
namespace PRendering {

class PLogOnce {
public:
    // True for the first call of the current run.
    bool first();

private:
    std::atomic<std::uint32_t> m_run{0};
};

void beginLogOnceRun();
std::uint32_t getLogOnceRun();

}  // namespace PRendering
}  // namespace Zizuz
