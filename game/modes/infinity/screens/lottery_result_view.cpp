/*
 * Deals each lottery result into the next card slot; completion latches before the full check, so
 * a last result past the tenth still counts.
 */
#include "game/modes/infinity/screens/lottery_result_view.h"

#include "game/camp/field_menu_host.h"
#include "game/missions/item_manager.h"

void LotteryResultView::addResult(std::uint16_t id, bool isNew, bool last) {
    m_complete = m_complete || last;
    if (m_count >= kMaxCards) {
        return;
    }
    Card& card = m_cards[m_count++];
    card.id = id;
    card.isNew = isNew;
    card.frame = m_items != nullptr ? m_items->getItemKindMax(id) : 0;
    if (m_host != nullptr) {
        m_host->playSe(kCardSound);
    }
}
