// The field's character viewer: made on first use and started for the
// scripts, asked whether it is done, finished and deleted once it is over.
#include "game/field/field_map.h"
#include "game/title/chara_viewer.h"

namespace CharaViewer {
namespace {

// A viewer reads this once, in its constructor, so a maker set later does not reach a viewer that
// already exists.
Viewer::ImplMaker s_implMaker = nullptr;

}  // namespace

void Viewer::setImplMaker(ImplMaker maker) { s_implMaker = maker; }

Viewer::Viewer(FieldMap* field) : m_impl(s_implMaker != nullptr ? s_implMaker(field) : nullptr) {}

Viewer::~Viewer() { delete m_impl; }

void Viewer::start() {
    if (m_impl != nullptr) {
        m_impl->start();
    } else {
        // With no implementation there is nothing to run, so getProgress reports kFinished
        // straight after the start.
        m_state = kFinished;
    }
}

// False means the implementation still needs time and the caller must ask again; without one the
// state returns to kIdle and the answer is true at once.
bool Viewer::finish() {
    if (m_impl != nullptr) {
        return m_impl->finish();
    }
    m_state = kIdle;
    return true;
}

void Viewer::update(float dt) {
    if (m_impl != nullptr) {
        m_impl->update(dt);
    }
}

void Viewer::render() {
    if (m_impl != nullptr) {
        m_impl->render();
    }
}

Viewer::Impl::Progress Viewer::getProgress() const {
    if (m_impl != nullptr) {
        return m_impl->getProgress();
    }
    Impl::Progress progress;
    progress.state = m_state;
    return progress;
}

}  // namespace CharaViewer

void FieldMap::startCharaViewer() {
    if (m_charaViewer == nullptr) {
        m_charaViewer = new CharaViewer::Viewer(this);
    }
    if (m_charaViewer != nullptr) {
        m_charaViewer->start();
    }
}

// A viewer that was never made, or is already deleted, counts as done.
bool FieldMap::isCharaViewerDone() const { return m_charaViewer == nullptr || m_charaViewer->isDone(); }

bool FieldMap::finishCharaViewer() {
    if (m_charaViewer == nullptr) {
        return true;
    }
    // The viewer is kept until its finish succeeds, so callers repeat this call until it returns
    // true.
    if (!m_charaViewer->finish()) {
        return false;
    }
    delete m_charaViewer;
    m_charaViewer = nullptr;
    return true;
}
