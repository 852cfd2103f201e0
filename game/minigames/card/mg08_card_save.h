// The card game's block of the saved game: the first 288 bytes of the
// mini-game record (decks, current deck, leaders, quick mode, card flags,
// wins and losses), read and changed in place.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/title/minigame_record.h"

class Mg08CardSave {
public:
    static constexpr std::uint32_t kSize = 288;
    static constexpr std::uint32_t kCurrentDeck = 80;
    static constexpr std::uint32_t kLeaders = 81;
    static constexpr std::uint32_t kQuickMode = 85;
    static constexpr std::uint32_t kCardFlags = 88;
    static constexpr std::uint32_t kWins = 280;
    static constexpr std::uint32_t kLosses = 284;
    // The decks the deck menu keeps (the fourth is not offered).
    static constexpr std::uint8_t kPlayerDecks = 3;

    explicit Mg08CardSave(std::uint8_t* bytes) : m_bytes(bytes) {}
    // The running game's block; null without an application or game data.
    static std::uint8_t* current();

    std::uint8_t getSlot(std::uint8_t deck, std::uint8_t slot) const {
        return MinigameRecord(m_bytes).getDeckCard(deck, slot);
    }
    void setSlot(std::uint8_t deck, std::uint8_t slot, std::uint8_t card) {
        (void)MinigameRecord(m_bytes).setDeckCard(deck, slot, card);
    }
    std::uint8_t currentDeck() const { return m_bytes[kCurrentDeck]; }
    // The deck a match plays: a current deck outside 0..2 reads deck 0.
    std::uint8_t playedDeck() const { return currentDeck() < kPlayerDecks ? currentDeck() : 0; }
    std::uint8_t leader(std::uint8_t deck) const { return m_bytes[kLeaders + (deck & 3u)]; }
    void setLeader(std::uint8_t deck, std::uint8_t card) { m_bytes[kLeaders + (deck & 3u)] = card; }
    bool quickMode() const { return m_bytes[kQuickMode] != 0; }
    void setQuickMode(bool on) { m_bytes[kQuickMode] = on ? 1 : 0; }
    std::int32_t wins() const { return word(kWins); }
    std::int32_t losses() const { return word(kLosses); }
    void setWins(std::int32_t n) { setWord(kWins, n); }
    void setLosses(std::int32_t n) { setWord(kLosses, n); }

private:
    std::int32_t word(std::uint32_t at) const {
        std::int32_t value;
        std::memcpy(&value, m_bytes + at, sizeof value);
        return value;
    }
    void setWord(std::uint32_t at, std::int32_t value) { std::memcpy(m_bytes + at, &value, sizeof value); }

    std::uint8_t* m_bytes;
};
