// The roll of the market-stock (bargain) slots at field start.
#include "game/app/kx3_app.h"
#include "game/tables/shop_tables.h"

namespace {

// Rolls new goods for the bargain slots whose flags are set. Each roll first empties slots 0 to 2
// and 6 to 15, then fills them from two sources, the market shop's row and the infinity pick, and
// clears each flag it has used. Slots 3 to 5 are left as they are.
constexpr std::uint16_t kMarketShopRow = 46;
constexpr std::uint32_t kShopFlagFirst = 1232;
constexpr std::uint32_t kShopFlagLast = 1234;
constexpr std::uint32_t kInfinityFlagFirst = 1237;
constexpr std::uint32_t kInfinityFlagLast = 1246;
constexpr std::uint32_t kInfinitySlotFirst = 6;

}  // namespace

void KX3App::fillBargainSlot(std::uint32_t slot, std::uint16_t item, std::uint16_t flag, std::uint16_t source) {
    if (slot < kBargainSlotCount) {
        m_bargainSlots[slot] = item;
        m_bargainSlotFlags[slot] = flag;
        m_bargainSlotKinds[slot] = source;
    }
}

void KX3App::rollMarketStock() {
    for (std::uint32_t slot = 0; slot < 16; ++slot) {
        if (slot < 3 || slot >= kInfinitySlotFirst) {
            m_bargainSlots[slot] = kNoItem;
            m_bargainSlotFlags[slot] = 0;
            m_bargainSlotKinds[slot] = 0;
        }
    }
    const ShopTable* shop = m_tables.shop;
    // Resetting the flag spends it, so a later roll leaves the slot empty unless the flag is set
    // again; the slot keeps the flag's number.
    const auto fill = [this](std::uint32_t slot, std::uint16_t item, std::uint32_t flag, std::uint16_t kind) {
        fillBargainSlot(slot, item, static_cast<std::uint16_t>(flag), kind);
        resetFlag(static_cast<std::uint16_t>(flag));
    };
    if (shop != nullptr && shop->findShop(kMarketShopRow) != nullptr) {
        for (std::uint32_t flag = kShopFlagFirst; flag <= kShopFlagLast; ++flag) {
            if (checkFlag(static_cast<std::uint16_t>(flag))) {
                // Flags 1232 to 1234 map to slots 0 to 2, so 1233 fills slot 1.
                fill(flag - kShopFlagFirst, shop->pickBargainItem(kMarketShopRow, this, nullptr), flag, 0);
            }
        }
    }
    std::uint32_t stock = 0;
    if (shop != nullptr && getItemRecords(&stock) != nullptr && stock != 0) {
        for (std::uint32_t flag = kInfinityFlagFirst; flag <= kInfinityFlagLast; ++flag) {
            if (checkFlag(static_cast<std::uint16_t>(flag))) {
                // Flag 1237 lands in slot 6 and 1246 in slot 15; kind 1 marks this source.
                fill(flag - kInfinityFlagFirst + kInfinitySlotFirst, shop->pickInfinityBargainItem(this, m_tables.item, nullptr),
                     flag, 1);
            }
        }
    }
}
