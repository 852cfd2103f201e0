// Shops (kinds, goods, price conversions, items with nested sub-shops, point
// items, random bargain picks) and item trades.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/app/kx3_app.h"
#include "game/tables/data_table_base.h"

class ItemTable;

struct ShopGoodsData {
    std::uint8_t kind = 0;
    std::uint16_t values[8] = {};
    bool used = false;
};

struct ShopTitleData {
    std::uint16_t id = 0;
    std::uint8_t kind = 0;
    std::uint16_t convId = 0;
    std::uint16_t values[3] = {};
    bool used = false;
};

struct ShopConvData {
    std::uint16_t id = 0;
    std::int32_t rates[8] = {};
    bool used = false;
};

struct ShopItemData {
    static constexpr std::uint16_t kInclude = 0xFFF0;

    std::uint16_t shopId = 0;
    std::uint16_t itemId = 0;
    std::uint16_t group = 0;
    std::uint16_t link = 0;
    std::uint8_t kind = 0;
    std::uint16_t hideFlag1 = 0;
    std::uint16_t hideFlag2 = 0;
    std::uint16_t recipeIndex = 0;
    std::int16_t weight = 0;
    bool used = false;
};

struct FPointItemData {
    std::uint16_t id = 0;
    std::uint16_t itemId = 0;
    std::uint16_t price = 0;
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
    std::uint16_t soldFlag = 0;
    bool used = false;
};

// The shop-item records a caller collects, with its expand switch: 0 keeps
// include rows as 0xFFF0 entries for the caller to expand.
struct ShopItemRecordList {
    Zizuz::PArray<ShopItemData> records;
    std::uint8_t expand = 0;
};

class TradeTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Pair {
        std::uint16_t itemId = 0;
        std::uint16_t count = 0;
    };
    struct TradeData {
        std::uint16_t id = 0;
        std::uint16_t productId = 0;
        std::int32_t price = 0;
        Pair materials[4];
        Pair returns[4];
        bool used = false;
    };

    TradeTable();
    const TradeData* find(std::uint16_t id) const;
    const TradeData* findByProduct(std::uint16_t itemId) const;

    Zizuz::PArray<TradeData> trades;
    TableIdIndex tradesIndex;
    TableIdIndex productsIndex;
};

class ShopTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kMaxDepth = 10;
    static constexpr std::uint16_t kNoItem = 9999;

    ShopTable();
    const ShopTitleData* findShop(std::uint16_t id) const;
    const ShopGoodsData* findGoods(std::uint8_t kind) const;
    const ShopConvData* findConv(std::uint16_t id) const;
    const FPointItemData* findPointItem(std::uint16_t itemId) const;
    const ShopItemData* findShopItem(std::uint16_t shopId, std::uint16_t itemId) const;
    bool isShopItemAvailable(const ShopItemData& record, const KX3App* app, const KX3App::ItemListEntry* list,
                             std::uint32_t listCount, bool trade) const;
    // Fills the item ids (and the records, when a record list is given) of
    // a shop's group (9999: every group); include chains stop at depth 10.
    void getShopItemData(std::uint16_t shopId, std::uint16_t group, Zizuz::PArray<std::uint16_t>& itemIds,
                         const KX3App* app, ShopItemRecordList* records, bool trade, std::uint32_t depth) const;
    std::uint16_t pickBargainItem(std::uint16_t shopId, const KX3App* app, ShopItemRecordList* records) const;
    // items: the item table, for the extraA rule of the Infinity candidates.
    std::uint16_t pickInfinityBargainItem(const KX3App* app, const ItemTable* items, ShopItemRecordList* records) const;

    Zizuz::PArray<ShopGoodsData> goods;
    Zizuz::PArray<ShopTitleData> shops;
    Zizuz::PArray<ShopConvData> conversions;
    TableIdIndex shopsIndex;
    TableIdIndex conversionsIndex;
    Zizuz::PArray<ShopItemData> shopItems;
    Zizuz::PArray<FPointItemData> pointItems;
    TableIdIndex pointItemsIndex;
};
