// The field characters' own overlays, drawn over the opaque scene with the
// depth test on and blending before the characters themselves: each shown
// character's blob shadow.
#include "game/field/char_work.h"
#include "game/field/field_map.h"

void FieldMap::drawCharacterOverlays() {
    for (void* entry : m_objectLists[0]) {
        auto* character = static_cast<CharWork*>(entry);
        if (character == nullptr || character->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden) ||
            character->hasFlags(CharWork::kFlagNoGroundSnap)) {
            continue;
        }
        character->drawShadow();
    }
}
