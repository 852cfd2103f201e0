// The boxes of the floor being entered made the field's treasure boxes; on
// the layer's hills map the marker objects choose where the start, the goal
// and the boxes stand.
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_map_markers.h"
#include "game/modes/infinity/maze_maker.h"

namespace {

// The opened flags of the run's boxes: 16 a floor, two flags a box.
constexpr std::int32_t kFirstBoxFlag = 34976;
constexpr std::uint8_t kGoalBoxKind = 3;

// The hills map's marker lists, in the order the names are tested.
enum MarkerList : std::uint32_t { kHeal, kStart, kGoal, kStartBox, kGoalBox, kLooseGoalBox, kLooseBox, kListCount };
constexpr const char* kMarkerPrefixes[kListCount] = {"HealObj", "start", "goal", "tbox_s", "gbox_g", "gbox", "tbox"};

void showMarker(FieldScene& field, const Zizuz::PArray<MapMarker>& list, std::uint32_t n, bool shown) {
    if (n < list.count()) {
        field.showMapObject(list[n].name, shown);
    }
}

// One of the parallel positions chosen: its marker (and heal object) shown,
// its box marker hidden; the other positions the other way round, their
// box markers naming the first box of the group.
void choosePosition(FieldScene& field, RandMgr& stream, Zizuz::PArray<MapMarker>* lists, std::uint32_t markers,
                    std::uint32_t boxMarkers, const Zizuz::PArray<MazeTboxPlacement*>& group, bool withHeal) {
    const std::uint32_t r = stream.next();
    const Zizuz::PArray<MapMarker>& positions = lists[markers];
    if (positions.count() == 0) {
        return;
    }
    const std::uint32_t chosen = r % positions.count();
    for (std::uint32_t n = 0; n < positions.count(); ++n) {
        const bool here = n == chosen;
        showMarker(field, positions, n, here);
        if (withHeal) {
            showMarker(field, lists[kHeal], n, here);
        }
        showMarker(field, lists[boxMarkers], n, !here);
        if (!here && n < lists[boxMarkers].count() && group.count() != 0) {
            (void)group[0]->name.assign(lists[boxMarkers][n].name);
        }
    }
}

// The group's other boxes on markers drawn from the loose list; the
// markers not drawn are hidden.
void drawLooseBoxes(FieldScene& field, RandMgr& stream, const Zizuz::PArray<MapMarker>& loose,
                    const Zizuz::PArray<MazeTboxPlacement*>& group) {
    if (loose.count() == 0 || group.count() == 0) {
        return;
    }
    LotteryList<std::uint32_t> markers;
    for (std::uint32_t n = 0; n < loose.count(); ++n) {
        (void)markers.add(n, 1.0f);
    }
    markers.draw(group.count() - 1, &stream);
    const std::uint32_t drawn = group.count() - 1 < markers.count() ? group.count() - 1 : markers.count();
    for (std::uint32_t k = 0; k < drawn; ++k) {
        (void)group[k + 1]->name.assign(loose[markers.items[k]].name);
    }
    for (std::uint32_t n = 0; n < loose.count(); ++n) {
        bool shown = false;
        for (std::uint32_t k = 0; k < drawn && !shown; ++k) {
            shown = markers.items[k] == n;
        }
        showMarker(field, loose, n, shown);
    }
}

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
    if (nameBeginsWith(app->getCurrentMapName(), "d81")) {
        Zizuz::PArray<MazeTboxPlacement*> goalBoxes;
        Zizuz::PArray<MazeTboxPlacement*> boxesB0;
        for (MazeTboxPlacement& box : current.treasures) {
            const auto id = static_cast<std::uint16_t>(box.boxId);
            const bool goal = id < boxes.count() && boxes[id].kind == kGoalBoxKind;
            (void)(goal ? goalBoxes : boxesB0).pushBack(&box);
        }
        Zizuz::PArray<MapMarker> lists[kListCount];
        collectMapMarkers(*field, kMarkerPrefixes, kListCount, lists);
        RandMgr& stream = run->streams[kFirstHillsStream + layer];
        choosePosition(*field, stream, lists, kStart, kStartBox, boxesB0, true);
        choosePosition(*field, stream, lists, kGoal, kGoalBox, goalBoxes, false);
        drawLooseBoxes(*field, stream, lists[kLooseGoalBox], goalBoxes);
        drawLooseBoxes(*field, stream, lists[kLooseBox], boxesB0);
    }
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
