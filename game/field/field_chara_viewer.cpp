// The field's character viewer: made on first use and started for the
// scripts, asked whether it is done, deleted once it has finished.
#include "game/field/field_map.h"
#include "game/title/chara_viewer.h"

void FieldMap::startCharaViewer() {
    if (m_charaViewer == nullptr) {
        m_charaViewer = new CharaViewer::Viewer();
    }
    if (m_charaViewer != nullptr) {
        m_charaViewer->start();
    }
}

bool FieldMap::isCharaViewerDone() const { return m_charaViewer == nullptr || m_charaViewer->isFinished(); }

bool FieldMap::finishCharaViewer() {
    if (m_charaViewer == nullptr) {
        return true;
    }
    if (!m_charaViewer->isFinished()) {
        return false;
    }
    delete m_charaViewer;
    m_charaViewer = nullptr;
    return true;
}
