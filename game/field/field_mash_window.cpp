// The button-mashing window's slot of the field map.
#include "game/field/field_map.h"

UIItem_RendaWindow* FieldMap::openMashWindow() {
    if (m_heap.mashWindow == nullptr) {
        m_heap.mashWindow = new UIItem_RendaWindow();
    }
    return m_heap.mashWindow;
}

void FieldMap::closeMashWindow() {
    // The field's UI script gets its close request with the window's screen.
    delete m_heap.mashWindow;
    m_heap.mashWindow = nullptr;
}
