// The application's side of the mini-game manager: its mode word, flags and
// works, the party's items, the field's riding state, and the texts, icons
// and text drawing of the fishing spot's prompt.
#pragma once

#include "game/minigames/minigame_host.h"

class KX3App;

class AppMinigameHost : public MinigameHost {
public:
    explicit AppMinigameHost(KX3App& app) : m_app(app) {}
    std::int32_t getModeWord() const override;
    void setModeWord(std::int32_t value) override;
    bool checkFlag(std::uint16_t flag) const override;
    std::int32_t getWork(std::uint32_t work) const override;
    std::uint32_t getPartyItemCount(std::uint16_t item) const override;
    bool isPlayerRiding() const override;
    bool findItemIcon(std::uint16_t item, std::int32_t* icon) const override;
    const char* findText(std::uint16_t id) const override;
    float measureTextWidth(const char* text, float size, std::int32_t formatFlags) override;
    void drawText(float x, float y, const char* text, float size, float alpha, std::int32_t formatFlags) override;
    void drawIcon(std::int32_t icon, float x, float y, float width, float height, float scale) override;

private:
    KX3App& m_app;
};
