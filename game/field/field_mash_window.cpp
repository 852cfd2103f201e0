// The button-mashing window's slot of the field map: the HUD's window when
// its maker is installed (it stands in the field's UI script as item 3),
// else the plain window.
#include "game/camp/renda_window.h"
#include "game/field/field_map.h"

UIItem_RendaWindow* FieldMap::openMashWindow() {
    if (m_heap.mashWindow == nullptr) {
        const RendaWindowMaker make = getRendaWindowMaker();
        m_heap.mashWindow = make != nullptr ? make(this, m_heap.fieldUiScript) : new UIItem_RendaWindow();
    }
    return m_heap.mashWindow;
}

void FieldMap::closeMashWindow() {
    // The HUD's window takes itself out of the UI script as it goes.
    delete m_heap.mashWindow;
    m_heap.mashWindow = nullptr;
}

UIItem_RendaWindow* FieldMap::createRendaWindow() { return openMashWindow(); }

void FieldMap::releaseRendaWindow() { closeMashWindow(); }
