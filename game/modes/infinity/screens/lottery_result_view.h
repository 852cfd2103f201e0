// The lottery screen's result display: one card for each result the
// endless dungeon hands out, in order, at most ten, each framed by its
// item's rarity, with the card sound as it is dealt.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/modes/infinity/lottery_result_sink.h"

class FieldMenuHost;
class ItemManager;

class LotteryResultView : public LotteryResultSink, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kMaxCards = 10;
    static constexpr std::uint16_t kCardSound = 12056;

    struct Card {
        std::uint16_t id = 0;
        bool isNew = false;
        // The item's rarity, which picks the card's frame.
        std::uint32_t frame = 0;
    };

    // Either may be null: no sound, every frame the plain one.
    LotteryResultView(FieldMenuHost* host, const ItemManager* items) : m_host(host), m_items(items) {}

    // A card for the result; past the tenth the result is not shown.
    void addResult(std::uint16_t id, bool isNew, bool last) override;
    // The cards dealt, as they came; the list starts again with clear.
    std::uint32_t getCardCount() const { return m_count; }
    const Card& getCard(std::uint32_t n) const { return m_cards[n < m_count ? n : 0]; }
    // The last result has been dealt.
    bool isComplete() const { return m_complete; }
    void clear() {
        m_count = 0;
        m_complete = false;
    }

private:
    FieldMenuHost* m_host;
    const ItemManager* m_items;
    Card m_cards[kMaxCards];
    std::uint32_t m_count = 0;
    bool m_complete = false;
};
