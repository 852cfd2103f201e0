// The boxes of the floor being entered made the field's treasure boxes.
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"

namespace {

// The opened flags of the run's boxes: 16 a floor, two flags a box.
constexpr std::int32_t kFirstBoxFlag = 34976;

}  // namespace

void MazeMaker::placeFloorBoxes(std::int32_t layer, std::int32_t floor) {
    InfinityRun* run = owner != nullptr ? owner->getRun() : nullptr;
    KX3App* app = run != nullptr ? run->app : nullptr;
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    if (field == nullptr || layer < 0 || layer >= static_cast<std::int32_t>(kLayerCount) || floor < 0 ||
        floor >= static_cast<std::int32_t>(MazeLayer::kFloorCount)) {
        return;
    }
    MazeFloor& current = layers[layer].floors[floor];
    for (std::uint32_t n = 0; n < current.treasures.count(); ++n) {
        if (n >= MazeFloor::kMostTreasures) {
            frameworkLog(1, "tbox ippai!\n");
            return;
        }
        MazeTboxPlacement& box = current.treasures[n];
        const auto place = (layer * 10 + floor) * 16 + static_cast<std::int32_t>(n);
        box.openedFlag = static_cast<std::uint16_t>(kFirstBoxFlag + 2 * place);
        const auto id = static_cast<std::uint16_t>(box.boxId);
        field->setTreasureBox(box.name.text(), "", box.openedFlag, id < kBoxCapacity ? boxItems[id] : kNoItem);
    }
}
