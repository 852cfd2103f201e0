// The lottery's results as the scripts hand them out one by one, and which
// lotteries can be drawn. Until the candidate lists of the characters and
// episodes come, those kinds have nothing to draw.
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"

namespace {

constexpr std::uint16_t kNoLotteryItem = 9999;
constexpr std::uint32_t kLotteryResultWork = 88;
constexpr std::uint16_t kEpisodesOnlyFlag = 29351;
constexpr std::uint8_t kCharacterDraw = 12;
constexpr std::uint8_t kEpisodeDraw = 13;
constexpr std::uint8_t kOtherEpisodeDraw = 15;

}  // namespace

std::uint8_t Infinity::getDrawKind() const { return m_run != nullptr ? m_run->drawKind : 0; }

void Infinity::giveNextLotteryResult() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    FieldScene* field = app.getFieldMap();
    if (m_run->drawIndex >= m_run->drawList.count()) {
        if (field != nullptr) {
            field->setItemToShow(kNoLotteryItem);
        }
        return;
    }
    const std::uint16_t id = m_run->drawList[m_run->drawIndex].id;
    // Characters and episodes join with their lotteries; the rest are items.
    if (m_run->drawKind < kCharacterDraw) {
        if (ItemManager* items = app.getItemManager()) {
            (void)items->addPartyItem(id, 1, true, true);
        }
        if (field != nullptr) {
            field->setItemToShow(id);
        }
    }
    app.setWork(kLotteryResultWork, id);
    ++m_run->drawIndex;
}

std::int32_t Infinity::isLotteryAvailable(std::uint8_t kind) const {
    if (m_run == nullptr || m_run->app == nullptr) {
        return 0;
    }
    if (m_run->app->checkFlag(kEpisodesOnlyFlag) && kind != kEpisodeDraw) {
        return 0;
    }
    return kind == kCharacterDraw || kind == kEpisodeDraw || kind == kOtherEpisodeDraw ? 0 : 1;
}
