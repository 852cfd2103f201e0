/*
 * Draws the trial list's rows, their cleared marks and an eased pointer on top of ListMenu. render
 * stores the two animated values as the window's alpha and x before the base renders, and drawText
 * takes both from there. The mark texture and the cursor sprite belong to the screen and are only
 * borrowed through pointers; while either is null, the marks or the bobbing are left out.
 */
#include "game/menu/extra/short_cut_trial.h"

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/missions/jump/map_jump_art.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::uint32_t kEnabledColour = 0xFFFFFFFFu;
constexpr std::uint32_t kDisabledColour = 0xFF777777u;
constexpr std::uint32_t kShadow = 0xFF000000u;
// The pointer's sheet: the system window sheet.
constexpr std::uint32_t kPointerSheet = 3;
constexpr float kRowPitch = 32.0f;

}  // namespace

// The owning screen's destroy has already released the list by the time this runs, so the release
// here can be a second one.
ShortCutTrial::~ShortCutTrial() {
    listAlpha.set(0.0f, 0.0f, 0);
    listX.set(0.0f, 0.0f, 0);
    ListMenu::release();
}

void ShortCutTrial::render() {
    // The list gives way to the fast-travel screen's own lists; that screen
    // keeps no fade of its menus the list could follow, so it stays as set.
    m_colour[3] = listAlpha.current;
    m_position[0] = listX.current;
    ListMenu::render();
}

void ShortCutTrial::clearItems() {
    ListMenu::clearItems();
    cursorY = kRowPitch * static_cast<float>(cursorRow) + m_position[1] + 12.0f;
}

void ShortCutTrial::layoutItems() {
    marginRight = kItemSpacing;
    ListMenu::layoutItems();
}

// Steps by the fixed pitch of 32: row 2 in a window at y 160 with a marginTop of 28 gives 64 + 160
// + 12 + 28 - 28 = 236.
float ShortCutTrial::cursorTarget() const {
    return kRowPitch * static_cast<float>(cursorRow) + m_position[1] + 12.0f + marginTop - 28.0f;
}

void ShortCutTrial::drawText() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float x0 = m_position[0];
    const float y0 = m_position[1];
    const float alpha = m_colour[3];
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    const SCraftLvTable* trials = app->getTables().sCraftLv;
    // The slot is read anew on each draw, so the marks stop as soon as the screen clears its
    // texture pointer.
    Zizuz::PRendering::PTexture2D* marks =
        markTexture != nullptr && *markTexture != nullptr ? (*markTexture)->texture : nullptr;
    const ListMenuEntry* entries = getEntries();
    const float pitch = rowPitch > 0 ? static_cast<float>(rowPitch) : kRowPitch;
    for (std::int32_t r = 0; r < visibleRows; ++r) {
        const std::int32_t index = scrollTop + r;
        if (entries == nullptr || index < 0 || index >= getCount()) {
            break;
        }
        const ListMenuEntry& entry = entries[index];
        const bool disabled = entry.value == -1 || (entry.flags & ListMenuEntry::kDimmed) != 0;
        const float textX = x0 + marginLeft;
        const float textY = y0 + marginTop + pitch * static_cast<float>(r);
        (void)app->drawPlainTextAt(textX, textY, entry.text != nullptr ? entry.text : "",
                                   disabled ? kDisabledColour : kEnabledColour, 0.0f, alpha, textSize, 1.0f, kShadow, 0,
                                   0);
        // The row's value is the key item, which leads back to the trial record; the record's
        // order is the number of the flag tested for the mark.
        if (marks != nullptr && entry.value != kNoKeyItem && trials != nullptr) {
            const SCraftLvTable::SCraftLvBoxData* trial = trials->findByItem(static_cast<std::uint16_t>(entry.value));
            if (trial != nullptr && app->checkFlag(trial->order)) {
                MapJumpArt::drawCell(marks, 352.0f, 272.0f, 48.0f, 48.0f, textX - 40.0f, textY - 8.0f, 48.0f, 48.0f,
                                     white);
            }
        }
    }
    if ((m_flags & kActive) != 0) {
        // Halves the remaining distance per call, whatever time has passed: from 0 towards 160 it
        // goes through 80, 120 and 140.
        cursorY += (cursorTarget() - cursorY) * 0.5f;
        // A frozen list hides the pointer, but its y keeps easing.
        if (!isFrozen()) {
            // The sprite's vertical wave, tripled, is added to x and so sways the pointer
            // sideways.
            const float bob = cursorSprite != nullptr ? 3.0f * cursorSprite->waveOffsetY : 0.0f;
            MapJumpArt::drawCell(app->getSystemTexture(kPointerSheet), 0.0f, 384.0f, 96.0f, 64.0f, x0 - 60.0f + bob,
                                 cursorY, 96.0f, 64.0f, white);
        }
    }
}
