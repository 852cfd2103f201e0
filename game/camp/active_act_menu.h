// The field's quick action menu: while the player holds pad action 6 a
// panel slides up with up to four entries placed like the face buttons,
// and releasing an entry's button runs it (the camp menu on page 3 or 2,
// the trial list, getting on the horse or the bike).
#pragma once

#include <cstdint>

class FieldMenuHost;

class UIItem_ActiveActMenu {
public:
    static constexpr std::uint32_t kEntryCount = 4;
    // The face-button pad action that chooses each entry.
    static constexpr std::uint32_t kEntryPadAction[kEntryCount] = {2, 3, 0, 1};
    static constexpr std::uint32_t kHoldAction = 6;
    static constexpr float kFullOpen = 0.1f;
    // Below this much hold a release runs nothing (a short tap).
    static constexpr float kChooseLevel = 0.05f;

    // A frame in which pad action 6 is pressed, or held while the menu is
    // open; true when an entry ran.
    bool handleInput(float dt, FieldMenuHost& host);
    // The open level falls back and the panel follows it.
    void update(float dt);

    bool isOpen() const { return m_isOpen != 0; }
    float getOpenLevel() const { return m_openLevel; }
    float getSlide() const { return m_slide; }
    float getPanelX() const { return m_panelX; }
    float getPanelY() const { return m_panelY; }
    bool isPresent(std::uint32_t entry) const { return entry < kEntryCount && m_present[entry] != 0; }
    bool isEnabled(std::uint32_t entry) const { return entry < kEntryCount && m_enabled[entry] != 0; }
    bool isHeld(std::uint32_t entry) const { return entry < kEntryCount && m_held[entry] != 0; }
    std::uint16_t getLabel(std::uint32_t entry) const { return entry < kEntryCount ? m_labels[entry] : 0; }

private:
    void offerEntries(FieldMenuHost& host);
    void decideEnabled(FieldMenuHost& host);
    bool runEntry(std::uint32_t entry, FieldMenuHost& host);

    float m_openLevel = 0.0f;
    float m_slide = 0.0f;
    float m_panelX = 0.0f;
    float m_panelY = 0.0f;
    std::uint8_t m_isOpen = 0;
    // The text id each entry's label shows.
    std::uint16_t m_labels[kEntryCount] = {};
    std::uint8_t m_present[kEntryCount] = {};
    std::uint8_t m_enabled[kEntryCount] = {};
    std::uint8_t m_held[kEntryCount] = {};
};
