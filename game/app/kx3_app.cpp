#include "game/app/kx3_app.h"

#include <cstring>

namespace {

KX3App* g_app = nullptr;

}  // namespace

KX3App* getApp() { return g_app; }

KX3App::KX3App() {
    for (std::uint16_t& slot : m_bargainSlots) {
        slot = kNoItem;
    }
    for (auto& list : m_crafts) {
        for (std::uint16_t& craft : list) {
            craft = 0xFFFF;
        }
    }
    g_app = this;
}

KX3App::~KX3App() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

bool KX3App::checkFlag(std::uint16_t flag) const { return (m_flags[flag >> 5] >> (flag & 31)) & 1u; }
void KX3App::setFlag(std::uint16_t flag) { m_flags[flag >> 5] |= 1u << (flag & 31); }
void KX3App::resetFlag(std::uint16_t flag) { m_flags[flag >> 5] &= ~(1u << (flag & 31)); }

void KX3App::setWork(std::uint32_t n, std::int32_t value) {
    if (n < kWorkCount) {
        m_works[n] = value;
    }
}

void KX3App::setCurrentMapName(const char* name) {
    std::memset(m_currentMapName, 0, sizeof m_currentMapName);
    for (std::uint32_t index = 0; name != nullptr && name[index] != '\0' && index < sizeof m_currentMapName - 1; ++index) {
        const char c = name[index];
        m_currentMapName[index] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

void KX3App::setBargainSlot(std::uint32_t slot, std::uint16_t item) {
    if (slot < kBargainSlotCount) {
        m_bargainSlots[slot] = item;
    }
}

void KX3App::setRecipeWord(std::uint32_t n, std::uint32_t word) {
    if (n < kRecipeCount) {
        m_recipeWords[n] = word;
    }
}

std::uint32_t KX3App::expandWorkMask(std::uint32_t mask) const {
    static constexpr std::uint32_t kGroupWorks[3] = {94, 95, 96};
    std::uint32_t widened = mask & 7u;
    for (std::uint32_t group = 0; group < 3; ++group) {
        if ((mask & (1u << group)) == 0) {
            continue;
        }
        for (std::uint32_t other = 0; other < 3; ++other) {
            if (getWork(kGroupWorks[other]) == getWork(kGroupWorks[group])) {
                widened |= 1u << other;
            }
        }
    }
    return widened;
}

std::int32_t KX3App::getPartyItemCount(std::uint16_t item) const { return item < kItemIdLimit ? m_itemCounts[item] : 0; }

void KX3App::setPartyItemCount(std::uint16_t item, std::int32_t count) {
    if (item < kItemIdLimit) {
        m_itemCounts[item] = count;
        if (count > 0) {
            m_itemObtained[item] = 1;
        }
    }
}

bool KX3App::isItemObtained(std::uint16_t item) const { return item < kItemIdLimit && m_itemObtained[item] != 0; }

bool KX3App::hasLearnedCraft(std::uint32_t character, std::uint16_t craft) const {
    // 0xFFFF marks a free slot, never a craft.
    if (character >= kCraftCharacters || craft == 0xFFFF) {
        return false;
    }
    for (std::uint16_t learned : m_crafts[character]) {
        if (learned == craft) {
            return true;
        }
    }
    return false;
}

void KX3App::learnCraft(std::uint32_t character, std::uint16_t craft) {
    if (character >= kCraftCharacters || craft == 0xFFFF || hasLearnedCraft(character, craft)) {
        return;
    }
    for (std::uint16_t& slot : m_crafts[character]) {
        if (slot == 0xFFFF) {
            slot = craft;
            return;
        }
    }
}

std::uint32_t KX3App::getItemList(ItemListEntry* out, std::uint32_t capacity, std::int32_t, std::int32_t,
                                  std::uint32_t) const {
    std::uint32_t n = 0;
    for (std::uint32_t item = 0; item < kItemIdLimit && n < capacity; ++item) {
        if (m_itemCounts[item] > 0) {
            out[n++] = {static_cast<std::uint16_t>(item), m_itemCounts[item]};
        }
    }
    return n;
}

std::int32_t KX3App::getItemCount(std::uint16_t item, const ItemListEntry* list, std::uint32_t n) {
    for (std::uint32_t index = 0; index < n; ++index) {
        if (list[index].item == item) {
            return list[index].count;
        }
    }
    return 0;
}
