// Minimap markers: added from the marker table when a map is entered and by
// scene commands, found for the minimap and the map-jump screen, removed
// with the map. One character's markers stand in falling priority.
#include <cmath>
#include <cstring>
#include <iterator>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/missions/field_windows.h"
#include "game/missions/minimap_work.h"

using Zizuz::Math::Vector3;

namespace {

// Flag number 0 means that no flag was given, and it reads as off, as does any flag without an
// app. An unused hide flag therefore never hides a marker.
bool flagOn(const KX3App* app, std::uint16_t flag) { return app != nullptr && flag != 0 && app->checkFlag(flag); }

}  // namespace

// The tests run in a fixed order: the enabled bit, then the quest rule, then the hide flags, which
// win over the show flag. Markers of quest placement never reach the flag tests.
bool MinimapMarker::isShown(const KX3App* app, std::int32_t (*questState)(std::uint16_t quest)) const {
    if ((enabled & 1u) == 0) {
        return false;
    }
    if (placement == kQuest) {
        // For this placement showFlag holds a quest number, not a flag number. State 2 hides the
        // marker, and without a questState function the marker counts as shown.
        return questState == nullptr || questState(showFlag) != 2;
    }
    if (flagOn(app, hideFlag1) || flagOn(app, hideFlag2)) {
        return false;
    }
    // Zero is tested on its own because flagOn gives false for it, while a marker with no show
    // flag has to be visible.
    return showFlag == 0 || flagOn(app, showFlag);
}

// The priority is stored, not worked out on reading, so this has to run again whenever iconKind
// changes and before the marker is sorted into the list.
void MinimapMarker::updatePriority() { priority = MinimapWork::minimapIconPriority(iconKind); }

// Quest placement changes the result only for kinds 154 and 155 and for unlisted ones. Kind 155
// gives 29, or 30 on a quest marker, while 129 gives 36 on both. An unlisted kind gives 255
// outside quests.
std::uint8_t MinimapMarker::getIconIndex() const {
    const bool quest = placement == kQuest;
    switch (iconKind) {
        case 129:
            return 36;
        case 145:
            return 37;
        case 146:
            return 38;
        case 396:
            return 39;
        case 130:
            return 24;
        case 154:
            return quest ? 30 : 28;
        case 155:
            return quest ? 30 : 29;
        case 156:
            return 30;
        default:
            return quest ? 30 : 255;
    }
}

// The result is the kind's place in kRanked counted from 1, so 130 gives 1 and 396 gives 8. Zero
// is left for a kind that is not in the list.
void MinimapMarker::updateKindIndex() {
    static constexpr std::uint16_t kRanked[] = {130, 145, 129, 156, 155, 146, 154, 396};
    kindIndex = 0;
    for (std::uint8_t n = 0; n < std::size(kRanked); ++n) {
        if (kRanked[n] == iconKind) {
            kindIndex = static_cast<std::uint8_t>(n + 1);
            return;
        }
    }
}

void MinimapMarker::closePopup(bool atOnce) {
    popup.close(atOnce ? 0.0f : 0.2f);
}

// Positions must match exactly. The priority and kindIndex need no test because they follow from
// iconKind; the anchor is not compared either.
bool MinimapMarker::sameAs(const MinimapMarker& o) const {
    return placement == o.placement && iconKind == o.iconKind && markerId == o.markerId && enabled == o.enabled &&
           showFlag == o.showFlag && hideFlag1 == o.hideFlag1 && hideFlag2 == o.hideFlag2 && charaId == o.charaId &&
           position[0] == o.position[0] && position[1] == o.position[1] && position[2] == o.position[2];
}

// List 5 stores untyped pointers, so the cast holds only while nothing but markers is pushed
// there. An index past the end gives null.
MinimapMarker* FieldMap::getMarker(std::uint32_t n) const {
    return n < m_objectLists[5].count() ? static_cast<MinimapMarker*>(m_objectLists[5][n]) : nullptr;
}

// The list owns the marker that is returned, so callers must not delete it. Null means that it was
// refused as a duplicate, that its named anchor was not found, or that memory or the list failed.
MinimapMarker* FieldMap::addMinimapMarker(std::int32_t placement, std::uint16_t markerId, std::uint16_t iconKind,
                                          std::uint16_t showFlag, std::uint16_t hideFlag1, std::uint16_t hideFlag2,
                                          std::uint16_t charaId, const Vector3& point, const char* name) {
    Zizuz::PArray<void*>& list = m_objectLists[5];
    if (charaId != 0xFFFF) {
        for (std::uint32_t n = 0; n < list.count(); ++n) {
            const MinimapMarker* first = getMarker(n);
            if (first->charaId != charaId) {
                continue;
            }
            if (first->markerId == markerId) {
                frameworkLog(0, "キャラID[%d]　には既に同じミニマップマーカー[%d]が登録されています。\n",
                             static_cast<int>(charaId), static_cast<int>(markerId));
                return nullptr;
            }
            break;
        }
    }
    auto* marker = new MinimapMarker();
    if (marker == nullptr) {
        return nullptr;
    }
    marker->placement = placement;
    switch (placement) {
        case MinimapMarker::kOnCharacter:
            marker->charaId = charaId;
            // A character that is not on the map does not stop the marker from being made; only
            // the copy of its position is skipped.
            if (const CharWork* c = findChara(charaId); c != nullptr) {
                marker->position = c->getPosition();
            }
            break;
        case MinimapMarker::kAtPoint:
            marker->position = point;
            break;
        case MinimapMarker::kAtEntryBox: {
            const EntryBox* box = name != nullptr ? findEntryBox(name) : nullptr;
            if (box == nullptr) {
                delete marker;
                return nullptr;
            }
            marker->anchor = box;
            const float yaw = box->rotation[1];
            const float c = std::cos(yaw);
            const float s = std::sin(yaw);
            // The point is an offset in the box's own frame, turned by the box's yaw. With a yaw
            // of 90 degrees, a box at (10, 0, 5) and a point of (1, 0, 0), the marker stands at
            // (10, 0, 4).
            marker->position = Vector3(box->position[0] + point[0] * c + point[2] * s, box->position[1] + point[1],
                                       box->position[2] - point[0] * s + point[2] * c);
            break;
        }
        case MinimapMarker::kAtLookPoint: {
            const LookPoint* look = name != nullptr ? findLookPoint(name) : nullptr;
            if (look == nullptr) {
                delete marker;
                return nullptr;
            }
            marker->anchor = look;
            // The look point brings its own mark position, so the point argument has no effect for
            // this placement.
            marker->position = Vector3(look->markPos[0], look->markPos[1], look->markPos[2]);
            break;
        }
        case MinimapMarker::kQuest:
            marker->charaId = charaId;
            break;
        default:
            break;
    }
    marker->iconKind = iconKind;
    marker->markerId = markerId;
    marker->enabled = 1;
    marker->showFlag = showFlag;
    marker->hideFlag1 = hideFlag1;
    marker->hideFlag2 = hideFlag2;
    marker->updatePriority();
    marker->updateKindIndex();
    // This has to follow the field assignments, since sameAs reads the flags and the enabled
    // value, and come before pushBack, or the marker would match itself.
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        if (getMarker(n)->sameAs(*marker)) {
            delete marker;
            return nullptr;
        }
    }
    if (list.pushBack(marker) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete marker;
        return nullptr;
    }
    // The new marker moves up to stand before the character's first marker of lower priority. With
    // priorities 5 and 2 at places 0 and 1 and a new 3 at place 2, the 2 shifts to place 2 and the
    // 3 takes place 1. Equal priorities keep the order of adding.
    if (marker->charaId != 0xFFFF && list.count() > 1) {
        const std::uint32_t last = list.count() - 1;
        for (std::uint32_t n = 0; n < last; ++n) {
            const MinimapMarker* other = getMarker(n);
            if (other->charaId == marker->charaId && other->priority < marker->priority) {
                // Copying from the end downwards moves each pointer before its place is
                // overwritten.
                for (std::uint32_t k = last; k > n; --k) {
                    list[k] = list[k - 1];
                }
                list[n] = marker;
                break;
            }
        }
    }
    return marker;
}

void FieldMap::addMarkersFromTable() {
    if (app == nullptr || m_markerTable == nullptr || !app->checkFlag(768)) {
        return;
    }
    const std::int32_t stage = app->getWork(3);
    const bool epilogue = app->checkFlag(826);
    for (const MarkerTable::Marker& row : m_markerTable->markers) {
        // Rows of stage 7 also pass while flag 826 is on, whatever the current stage. The map name
        // must match in full.
        if (!row.filled || (row.stage != stage && !(row.stage == 7 && epilogue)) ||
            std::strcmp(row.mapName, app->getCurrentMapName()) != 0) {
            continue;
        }
        (void)addMinimapMarker(row.placement, row.markerId, row.value1, row.value2, row.value3, row.value4,
                               static_cast<std::uint16_t>(row.charaId),
                               Vector3(row.position[0], row.position[1], row.position[2]), row.label);
    }
}

MinimapMarker* FieldMap::findMarker(std::uint16_t charaId, std::uint16_t iconKind) const {
    if (charaId == 0xFFFF) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < m_objectLists[5].count(); ++n) {
        MinimapMarker* marker = getMarker(n);
        // An iconKind of 0 accepts any icon, and the first match in list order is returned.
        if (marker->charaId == charaId && (iconKind == 0 || marker->iconKind == iconKind)) {
            return marker;
        }
    }
    return nullptr;
}

MinimapMarker* FieldMap::findLookPointMarker(const LookPoint* look) const {
    if (look == nullptr) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < m_objectLists[5].count(); ++n) {
        MinimapMarker* marker = getMarker(n);
        if (marker->placement == MinimapMarker::kAtLookPoint && marker->anchor == look &&
            marker->isShown(app, nullptr)) {
            return marker;
        }
    }
    return nullptr;
}

// This reads the table and not the live list, so it also finds icons of characters without a
// marker object. The map name is not tested, so rows of other maps count too. The output is
// emptied first and stays empty without a table.
void FieldMap::collectCharaMarkerIcons(std::uint16_t charaId, Zizuz::PArray<std::uint16_t>& out) const {
    out.reset();
    if (app == nullptr || m_markerTable == nullptr) {
        return;
    }
    const std::int32_t stage = app->getWork(3);
    for (const MarkerTable::Marker& row : m_markerTable->markers) {
        if (!row.filled || row.stage != stage || row.placement != MinimapMarker::kOnCharacter ||
            static_cast<std::uint16_t>(row.charaId) != charaId || flagOn(app, row.value3) || flagOn(app, row.value4) ||
            (row.value2 != 0 && !flagOn(app, row.value2))) {
            continue;
        }
        (void)out.pushBack(row.value1);
    }
}

void FieldMap::removeMarkers(std::int32_t placement, std::uint16_t charaId) {
    Zizuz::PArray<void*>& list = m_objectLists[5];
    std::uint32_t count = list.count();
    for (std::uint32_t n = 0; n < count;) {
        MinimapMarker* marker = getMarker(n);
        if (marker->placement != placement || marker->charaId != charaId) {
            ++n;
            continue;
        }
        marker->closePopup(true);
        delete marker;
        // The last pointer fills the gap and n stays, so the moved marker is tested next. Removing
        // X from X, A, B leaves B, A with n still 0.
        list[n] = list[count - 1];
        --count;
    }
    if (count == 0) {
        list.reset();
        return;
    }
    // The same buffer with the shorter count: nothing to allocate, nothing to fail.
    list.adopt(list.begin(), count);
}

// Marker pointers that callers still hold from addMinimapMarker or the find methods are invalid
// after this.
void FieldMap::clearMarkers() {
    noteStep("clearMarkers");
    for (void* entry : m_objectLists[5]) {
        auto* marker = static_cast<MinimapMarker*>(entry);
        marker->closePopup(true);
        delete marker;
    }
    m_objectLists[5].reset();
}

void FieldMap::refreshMinimapMarkers() {
    noteStep("refreshMinimapMarkers");
    addMarkersFromTable();
}
