// The run's flags of the devices on its floors: the four start flags of
// each floor's switch.
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"

namespace {

constexpr std::uint32_t kFirstSwitchFlag = 29536;
constexpr std::uint32_t kFlagsPerLayer = 40;
constexpr std::uint32_t kFlagsPerFloor = 4;

}  // namespace

void Infinity::setBridgeFlag(std::int32_t layer, std::int32_t floor, std::uint32_t i, bool on) {
    if (m_run == nullptr || m_run->app == nullptr || layer < 0 || layer >= static_cast<std::int32_t>(kLayerCount) ||
        floor < 0 || floor >= 10 || i >= kFlagsPerFloor) {
        return;
    }
    const auto flag = static_cast<std::uint16_t>(kFirstSwitchFlag + kFlagsPerLayer * static_cast<std::uint32_t>(layer) +
                                                 kFlagsPerFloor * static_cast<std::uint32_t>(floor) + i);
    on ? m_run->app->setFlag(flag) : m_run->app->resetFlag(flag);
}
