// The field's camp menu as the field makes, steps, draws and releases it:
// each hook goes to the behaviour the camp menu's library installed, and
// without it the menu is a plain one that opens, stays open until asked to
// close and draws nothing.
#include "game/camp/chr_face.h"
#include "game/camp/field_menus.h"

namespace {

CampMenuPages* s_campPages = nullptr;

}  // namespace

CampMenu::CampMenu() = default;

CampMenu::~CampMenu() {
    for (Zizuz::PArray<std::uint16_t>& list : m_reactionMembers) {
        (void)list.reset();
    }
    for (std::uint32_t n = 0; n < m_itemTextLines.count(); ++n) {
        delete[] m_itemTextLines[n];
    }
    (void)m_itemTextLines.reset();
}

void CampMenu::setPages(CampMenuPages* pages) { s_campPages = pages; }

int CampMenu::setup() { return s_campPages != nullptr ? s_campPages->create(*this) : 0; }

void CampMenu::open(std::int32_t kind, std::int32_t flags) {
    if (s_campPages != nullptr) {
        s_campPages->open(*this, kind, static_cast<std::uint32_t>(flags));
        return;
    }
    m_page = kind;
    m_lastSubPage = kind;
    m_openFlags = static_cast<std::uint32_t>(flags);
    m_pageState = 0;
    m_mainCursor = 0;
    FieldMenuBase::open();
}

int CampMenu::close() {
    int result = 0;
    if (s_campPages != nullptr) {
        result = s_campPages->releaseResources(*this);
    }
    m_page = kClosed;
    ChrFaces::releaseOnDemand();
    (void)FieldMenuBase::close();
    return result;
}

void CampMenu::update(float dt) {
    if (s_campPages != nullptr) {
        s_campPages->update(*this, dt);
        return;
    }
    const bool wasOpen = m_open;
    FieldMenuBase::update(dt);
    if (wasOpen && !m_open) {
        m_page = kClosed;
        ChrFaces::releaseOnDemand();
    }
}

void CampMenu::render() {
    if (s_campPages != nullptr) {
        s_campPages->render(*this);
    }
}

void CampMenu::render3D() {
    if (s_campPages != nullptr) {
        s_campPages->render3D(*this);
    }
}
