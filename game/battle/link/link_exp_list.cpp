/*
 * Holds the pairs whose link experience is to be shown and reaches the window that shows them
 * through one shared maker pointer, so nothing here depends on drawing code.
 */
#include "game/battle/link/link_exp_list.h"

namespace {

LinkExpWindowMaker g_maker = nullptr;

}  // namespace

int LinkExpList::addEntry(std::uint16_t charA, std::uint16_t charB, std::uint8_t level, std::uint32_t experience,
                          std::uint32_t gain) {
    LinkExpEntry entry;
    entry.charA = charA;
    entry.charB = charB;
    entry.level = level;
    // Time zero puts the old total on display at once; counting towards target() starts later.
    entry.shownExp.set(experience, 0.0f, 0);
    entry.baseExp = experience;
    entry.gain = gain;
    return entries.pushBack(entry) == Zizuz::ZE_RESULT_NO_ERROR ? 0 : 13;
}

void LinkExpList::reset() {
    current = 0;
    (void)entries.reset();
    levelled = 0;
    state = kIdle;
}

bool LinkExpList::isNewLink(std::uint16_t a, std::uint16_t b) const {
    for (std::uint32_t n = 0; n < newLinks.count(); ++n) {
        const LinkExpEntry& pair = newLinks[n];
        // A pair has no order: 3 and 5 also match 5 and 3.
        if ((pair.charA == a && pair.charB == b) || (pair.charA == b && pair.charB == a)) {
            return true;
        }
    }
    return false;
}

void setLinkExpWindowMaker(LinkExpWindowMaker maker) { g_maker = maker; }

LinkExpList* makeLinkExpWindow(bool embedded) { return g_maker != nullptr ? g_maker(embedded) : nullptr; }
