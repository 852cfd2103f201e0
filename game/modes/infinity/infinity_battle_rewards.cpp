// The rewards of won battles in the dungeon as the scripts reach them: the
// prize pools, the prize battle's draw kept in works 68 and 109, the kept
// item handed out and the half's reward mark. The draw itself hands out
// nothing until the prize and material draws come.
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/prize_entry.h"

namespace {

constexpr std::uint16_t kNoRewardItem = 9999;
constexpr std::uint32_t kRewardItemWork = 68;
constexpr std::uint32_t kRewardCountWork = 109;
constexpr std::uint16_t kPrizeBattleFlag = 29267;
constexpr std::uint16_t kFirstPrizeFlag = 29276;
constexpr std::uint16_t kHalfRewardFlag = 37616;

// A prize kind's numbers, their flags and the defines that hand them out
// to the layer groups.
struct PrizeKind {
    std::uint8_t kind;
    std::uint16_t firstFlag;
    std::int32_t firstDefine;
    std::uint32_t groups;
    std::uint32_t limit;  // numbers 0 to limit - 1
};
constexpr PrizeKind kPrizeKinds[] = {
    {2, 29200, 110, 4, 10},
    {4, 29238, 126, 8, 10},
    {8, 29214, 118, 8, 21},
};

}  // namespace

void Infinity::buildPrizePool(std::uint32_t kindMask, Zizuz::PArray<PrizeEntry>& pool) const {
    (void)pool.reset();
    const KX3App* app = m_run != nullptr ? m_run->app : nullptr;
    for (const PrizeKind& k : kPrizeKinds) {
        if ((kindMask & k.kind) == 0) {
            continue;
        }
        std::uint32_t index = 0;
        for (std::uint32_t group = 0; group < k.groups; ++group) {
            const std::int32_t n = static_cast<std::int32_t>(getDefine(k.firstDefine + static_cast<std::int32_t>(group)));
            for (std::int32_t m = 0; m < n && index < k.limit; ++m, ++index) {
                PrizeEntry entry;
                entry.kind = k.kind;
                entry.index = static_cast<std::uint16_t>(index);
                entry.flag = static_cast<std::uint16_t>(k.firstFlag + index);
                entry.taken = app != nullptr && app->checkFlag(entry.flag) ? 1 : 0;
                entry.layers[0] = static_cast<std::uint8_t>(group);
                entry.layerCount = 1;
                (void)pool.pushBack(entry);
            }
        }
    }
}

void Infinity::drawBattleReward(std::uint16_t& outItem, std::uint32_t& outCount, Zizuz::PArray<std::uint16_t>* list1,
                                Zizuz::PArray<std::uint16_t>* list2) {
    if (list1 != nullptr) {
        list1->reset();
    }
    if (list2 != nullptr) {
        list2->reset();
    }
    outItem = kNoRewardItem;
    outCount = 1;
}

void Infinity::drawRewardForScript() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    app.setFlag(kPrizeBattleFlag);
    app.setWork(kRewardItemWork, kNoRewardItem);
    std::uint16_t item = kNoRewardItem;
    std::uint32_t count = 1;
    drawBattleReward(item, count, nullptr, nullptr);
    if (item != kNoRewardItem) {
        if (FieldScene* field = app.getFieldMap()) {
            field->setItemToShow(item);
        }
        app.setWork(kRewardItemWork, item);
        app.setWork(kRewardCountWork, static_cast<std::int32_t>(count));
    }
    app.resetFlag(kPrizeBattleFlag);
    app.resetFlag(kFirstPrizeFlag);
}

void Infinity::giveDrawnReward() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    const std::int32_t item = app.getWork(kRewardItemWork);
    if (item != kNoRewardItem) {
        if (ItemManager* items = app.getItemManager()) {
            (void)items->addPartyItem(static_cast<std::uint16_t>(item), 1, true, true);
        }
        app.setWork(kRewardItemWork, kNoRewardItem);
    }
    app.setFlag(static_cast<std::uint16_t>(kHalfRewardFlag + 2 * m_run->layer + m_run->half));
}

bool Infinity::isHalfRewardTaken() const {
    return m_run != nullptr && m_run->app != nullptr &&
           m_run->app->checkFlag(static_cast<std::uint16_t>(kHalfRewardFlag + 2 * m_run->layer + m_run->half));
}
