// A marker of the field's minimap (the field map's object list 5): on a
// character, at a point, at an entry box or look point, or on a character
// for a quest, shown by its flags. Each marker owns its popup, the drawable
// the minimap draws it through; the list holds the markers by pointer, so
// that reordering it never copies a popup to a second owner.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/draw/window_family.h"

class KX3App;

struct MinimapMarker : Zizuz::PMemoryBase {
    enum Placement : std::int32_t { kOnCharacter = 1, kAtPoint = 2, kAtEntryBox = 3, kAtLookPoint = 4, kQuest = 5 };
    std::int32_t placement = 0;
    std::uint16_t iconKind = 0;
    std::uint16_t markerId = 0;
    std::uint16_t enabled = 1;
    // For placement 5 the quest number.
    std::uint16_t showFlag = 0;
    std::uint16_t hideFlag1 = 0;
    std::uint16_t hideFlag2 = 0;
    std::uint16_t charaId = 0xFFFF;
    const void* anchor = nullptr;
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::int32_t priority = 0;
    Popup popup;

    // questState gives a quest's state (2: done) for placement 5.
    bool isShown(const KX3App* app, std::int32_t (*questState)(std::uint16_t quest)) const;
    // The drawing priority of the icon kind, as the minimap ranks it.
    void updatePriority();
    // The minimap icon of the marker's kind (255: none); quest markers
    // (placement 5) fall back to icon 30.
    std::uint8_t getIconIndex() const;
    // The place of the kind among the minimap's ranked kinds (1 to 8; 0 for
    // a kind not ranked) into kindIndex.
    void updateKindIndex();
    std::uint8_t kindIndex = 0;
    void closePopup(bool atOnce);
    // Every field but the popup and the priority.
    bool sameAs(const MinimapMarker& other) const;
};
// The field's markers are the minimap's: isShown is their visibility test
// and closePopup their close.
using FieldMarker = MinimapMarker;
