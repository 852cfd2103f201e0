// Minimap markers: the characters' markers of object list 5.
#include "game/field/field_map.h"

void FieldMap::clearMarkers() {
    noteStep("clearMarkers");
    m_objectLists[5].reset();
}

void FieldMap::refreshMinimapMarkers() { noteStep("refreshMinimapMarkers"); }
