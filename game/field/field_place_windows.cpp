// The field's place names: the banner on reaching a place, the next-place
// text at a map link, and the place overrides scripts set by link name.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/map_records.h"
#include "game/field/place_windows.h"
#include "game/tables/small_tables.h"

namespace {

FieldPlaceWindowsMaker s_placeMaker = nullptr;
FieldPlaceWindowsReleaser s_placeReleaser = nullptr;

// Field-state bit: no place names while it is set.
constexpr std::uint32_t kNoPlaceNames = 0x10000;
constexpr float kNameVisualX = 280.0f;
constexpr float kNameVisualY = 64.0f;
// A link flag: the link's own place id names its place.
constexpr std::uint32_t kUsePlaceId = 0x200;

// Exact comparison: two links count as one spot when their stored coordinates are equal, with no
// tolerance.
bool samePosition(const EntryBox& a, const EntryBox& b) {
    return a.position[0] == b.position[0] && a.position[1] == b.position[1] && a.position[2] == b.position[2];
}

}  // namespace

void setFieldPlaceWindowsMaker(FieldPlaceWindowsMaker maker, FieldPlaceWindowsReleaser releaser) {
    s_placeMaker = maker;
    s_placeReleaser = releaser;
}

void FieldMap::createPlaceWindows() {
    // Does nothing while windows exist, so repeated calls keep the first ones.
    if (s_placeMaker != nullptr && m_placeWindows == nullptr) {
        m_placeWindows = s_placeMaker(this, m_heap.fieldUiScript);
    }
}

void FieldMap::releasePlaceWindows() {
    FieldPlaceWindows* windows = m_placeWindows;
    // The member is cleared before the releaser runs, so a second release finds nothing to free.
    m_placeWindows = nullptr;
    if (windows != nullptr && s_placeReleaser != nullptr) {
        s_placeReleaser(m_heap.fieldUiScript, windows);
    }
}

const EntryBox* FieldMap::getMapLink(std::int32_t objectIndex) const {
    // Negative indices, such as the -2 that showPlaceName accepts, are turned away before the cast
    // to unsigned, which would make them huge.
    return objectIndex >= 0 && static_cast<std::uint32_t>(objectIndex) < m_entryBoxes.count()
               ? m_entryBoxes[static_cast<std::uint32_t>(objectIndex)]
               : nullptr;
}

void FieldMap::setPlaceOverride(const char* objectName, std::int32_t placeId) {
    // findPlaceForObject reads 0 as no override, so storing place id 0 has the same effect there
    // as setting none.
    m_placeOverrides.set(objectName, static_cast<std::uint32_t>(placeId));
}

void FieldMap::clearPlaceOverrides() { m_placeOverrides.clear(); }

// Finds the place a link leads to, and the first choice that applies decides: a script's override,
// the link's own placeId if flagged, its nextPlaceId, then the map in next. When the chosen id has
// no row, the later choices are not tried.
const PlaceTable::Record* FieldMap::findPlaceForObject(const EntryBox* object) const {
    const PlaceTable* places = app != nullptr ? app->getTables().place : nullptr;
    if (object == nullptr || places == nullptr) {
        return nullptr;
    }
    if (const std::int32_t id = m_placeOverrides.find(object->name); id != 0) {
        return places->find(id);
    }
    if ((object->flags & kUsePlaceId) != 0) {
        return places->find(object->placeId);
    }
    if (object->nextPlaceId != 0) {
        return places->find(object->nextPlaceId);
    }
    return places->findByMap(object->next);
}

void FieldMap::hidePlaceWindows(float duration) {
    if (m_placeWindows == nullptr) {
        return;
    }
    m_placeWindows->fadeOutBanner(duration);
    m_placeWindows->hideBanner();
    m_placeWindows->hideNext();
}

// Serves both windows: banner picks the arrival banner, otherwise the next-place text. An
// objectIndex of -2 means no link and goes on without one, while another index with no link behind
// it is recorded and ends the call, after fading the banner in the banner case. A silent banner
// call still records its index but opens no text or visual.
void FieldMap::showPlaceName(std::int32_t objectIndex, bool banner, bool silent) {
    if (app == nullptr || m_placeWindows == nullptr || (app->getStateFlags() & kNoPlaceNames) != 0 ||
        app->m_placeBannerBlocked != 0) {
        return;
    }
    FieldPlaceWindows& windows = *m_placeWindows;
    const bool showText = !silent;
    const EntryBox* object = getMapLink(objectIndex);
    const PlaceTable* places = app->getTables().place;
    if (banner) {
        if (objectIndex != -2 && object == nullptr) {
            windows.fadeOutBanner(0.5f);
            windows.setBannerObject(objectIndex);
            return;
        }
        bool bannerText = true;
        if (object != nullptr) {
            // The banner names the link's own place, not the one it leads to; without a placeId
            // the current map's row serves.
            const PlaceTable::Record* row = places == nullptr ? nullptr
                                            : object->placeId != 0 ? places->find(object->placeId)
                                                                   : places->findByMap(app->getCurrentMapName());
            const char* visual = row != nullptr ? row->nameVisualKey.c_str() : nullptr;
            // A key of one character counts as no visual, and the text banner is used. A longer
            // key shows the visual in its place.
            if (visual != nullptr && std::strlen(visual) > 1) {
                if (showText) {
                    (void)app->nameVisual.open(static_cast<std::int32_t>(kNameVisualX),
                                               static_cast<std::int32_t>(kNameVisualY), visual, 0.0f);
                }
                bannerText = false;
            }
        }
        windows.setBannerObject(objectIndex);
        if (showText && bannerText) {
            windows.showBanner();
            windows.setBannerTexts(app->getPlaceName(), app->getPlaceBannerTextA(), app->getPlaceBannerTextB(),
                                   app->getPlaceNumber(), objectIndex);
            windows.popBanner();
        }
    } else {
        if (objectIndex != -2 && object == nullptr) {
            windows.setNextObject(objectIndex);
            return;
        }
        // With -2 there is no link, so there is no destination and no name, and this branch shows
        // nothing.
        const PlaceTable::Record* destination = findPlaceForObject(object);
        const PlaceTable::Record* here = places == nullptr ? nullptr
                                         : app->getPlaceId() != 0 ? places->find(app->getPlaceId())
                                                                  : places->findByMap(app->getCurrentMapName());
        // A link whose destination is the current place gets no text: with both ids 12, name stays
        // null.
        const std::int32_t currentPlace = here != nullptr ? here->placeId : app->getPlaceId();
        const char* name = destination != nullptr && destination->placeId != currentPlace
                               ? destination->name.c_str()
                               : nullptr;
        if (showText && name != nullptr && name[0] != '\0') {
            const EntryBox* shown = getMapLink(windows.getNextObject());
            // showNext is skipped while the link recorded in the windows is enabled and stands at
            // the same spot as the new one; otherwise it runs with the new index.
            const bool refresh = shown == nullptr || (shown->flags & EntryBox::kEnabled) == 0 ||
                                 object == nullptr || !samePosition(*shown, *object);
            if (refresh) {
                windows.showNext(name, objectIndex);
            }
        }
    }
    // A banner asked for without a link or the map to name goes; the map's
    // own banner stays unless it was asked for silently.
    if (banner && !windows.isBannerHidden() && windows.getBannerObject() < 0 &&
        (windows.getBannerObject() != -2 || !showText)) {
        windows.hideBanner();
    }
}
