// The camp link pages: pages 1-7 of up to eleven characters each, a
// character on one page at most.
#include "game/battle/link/link_data_mgr.h"

namespace {

bool validPage(std::int32_t page) { return page >= 1 && page <= static_cast<std::int32_t>(LinkDataMgr::kCampPages); }

}  // namespace

std::uint32_t LinkDataMgr::findCampLinkPage(std::uint16_t id) const {
    // The cast below turns 0xFFFF into -1, the value of a free slot, so without this test an empty
    // id would be found on the first page with room.
    if (id == kNoPartner) {
        return 0;  // an empty slot lists no one
    }
    for (std::uint32_t page = 1; page <= kCampPages; ++page) {
        for (std::uint32_t slot = 0; slot < kCampPageSlots; ++slot) {
            if (campLinkPages[page - 1][slot] == static_cast<std::int16_t>(id)) {
                return page;
            }
        }
    }
    return 0;
}

std::uint16_t LinkDataMgr::getCampLinkPageMember(std::uint32_t page, std::uint32_t slot) const {
    if (page < 1 || page > kCampPages || slot >= kCampPageSlots) {
        return kNoPartner;
    }
    // A free slot's -1 becomes 0xFFFF here, so callers read it as kNoPartner, the same answer as
    // for a place out of range.
    return static_cast<std::uint16_t>(campLinkPages[page - 1][slot]);
}

void LinkDataMgr::resetCampLinkPages() {
    for (auto& row : campLinkPages) {
        for (auto& slot : row) {
            slot = -1;
        }
    }
}

int LinkDataMgr::addToCampLinkPage(std::int32_t page, std::uint16_t id) {
    // Tested before the page number, so an id already listed gives kPageHolds even for page 0 or
    // 9.
    if (findCampLinkPage(id) != 0) {
        return kPageHolds;
    }
    if (!validPage(page)) {
        return kPageInvalid;
    }
    std::int16_t* row = campLinkPages[page - 1];
    for (std::uint32_t slot = 0; slot < kCampPageSlots; ++slot) {
        if (row[slot] == -1) {
            row[slot] = static_cast<std::int16_t>(id);
            return kPageAdded;
        }
    }
    return kPageFull;
}

void LinkDataMgr::removeFromCampLinkPages(std::uint16_t id) {
    // Each row is packed in place: kept never passes slot, so no unread entry is overwritten.
    // Removing 5 from 3, 5, 9 leaves 3, 9 and then -1 in the rest of the eleven slots, which keeps
    // the free ones last.
    for (auto& row : campLinkPages) {
        std::uint32_t kept = 0;
        for (std::uint32_t slot = 0; slot < kCampPageSlots; ++slot) {
            if (row[slot] != static_cast<std::int16_t>(id)) {
                row[kept++] = row[slot];
            }
        }
        while (kept < kCampPageSlots) {
            row[kept++] = -1;
        }
    }
}

void LinkDataMgr::selectCampLinkPage(std::int32_t page) {
    if (validPage(page)) {
        m_selectedPage = page;
    }
}
