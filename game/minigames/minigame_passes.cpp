// The manager's parts of the field's render: the four draw passes of the
// running game, each only after its first step, and the fishing spot's
// prompt with the bait count.
#include <cstdio>

#include "game/minigames/minigame_host.h"
#include "game/minigames/minigame_manager.h"

namespace {

// Measuring and drawing share this size and the format below, so the measured width fits the text
// drawn.
constexpr float kPromptSize = 40.0f;
constexpr std::int32_t kPromptFormat = 3;

}  // namespace

void MinigameMgr::drawScene(Zizuz::PRendering::PRenderer* renderer) {
    const MinigameRow* row = nullptr;
    // currentGame() is called only when all three conditions hold; otherwise game is null and row
    // is not read.
    void* game = hasStepped && renderer != nullptr && currentId == 116 ? currentGame(&row) : nullptr;
    if (game != nullptr && row->drawScene != nullptr) {
        row->drawScene(game, renderer);
    }
}

void MinigameMgr::drawUnderMenus() {
    const MinigameRow* row = nullptr;
    void* game = hasStepped && currentId == 101 ? currentGame(&row) : nullptr;
    if (game != nullptr && row->drawUnderMenus != nullptr) {
        row->drawUnderMenus(game);
    }
}

void MinigameMgr::draw() {
    const MinigameRow* row = nullptr;
    // Any current id may draw here, while the other three passes name their ids.
    void* game = hasStepped ? currentGame(&row) : nullptr;
    if (game != nullptr && row->draw != nullptr) {
        row->draw(game);
    }
}

void MinigameMgr::render3D() {
    // For other ids the pass is skipped even if their row has a render3D entry.
    const bool ownPass = currentId == 108 || currentId == 109 || currentId == 110 || currentId == 114 || currentId == 116;
    const MinigameRow* row = nullptr;
    void* game = hasStepped && ownPass ? currentGame(&row) : nullptr;
    if (game != nullptr && row->render3D != nullptr) {
        row->render3D(game);
    }
}

// Depends on the host alone, not on currentId or hasStepped, so it can draw with no game running.
void MinigameMgr::drawFishingItemCount() {
    if (m_host == nullptr) {
        return;
    }
    const std::uint32_t baits = m_host->getPartyItemCount(kBaitItem);
    // Half alpha applies with 0 baits or while riding; 3 baits on foot give 1.0.
    const float dim = baits == 0 || m_host->isPlayerRiding() ? 0.5f : 1.0f;
    char count[32];
    (void)std::snprintf(count, sizeof count, "%d", static_cast<int>(baits));
    const float width = m_host->measureTextWidth(count, kPromptSize, kPromptFormat);
    // A measured width of 20 puts x at 160.
    m_host->drawText(140.0f + width, 926.0f, count, kPromptSize, dim, kPromptFormat);
    std::int32_t icon = 0;
    if (m_host->findItemIcon(kBaitItem, &icon)) {
        m_host->drawIcon(icon, 104.0f, 916.0f, 48.0f, 48.0f, 1.0f);
    }
    if (const char* text = m_host->findText(kSpotTextFirst); text != nullptr) {
        m_host->drawText(104.0f, 984.0f, text, kPromptSize, dim, kPromptFormat);
    }
    if (const char* text = m_host->findText(kSpotTextSecond); text != nullptr) {
        // Stays at full alpha, unlike the count and the first text.
        m_host->drawText(318.0f, 984.0f, text, kPromptSize, 1.0f, kPromptFormat);
    }
}
