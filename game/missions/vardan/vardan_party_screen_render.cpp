// The giant-robot party menu's drawing: the captured background, the group
// headings, the pilot cards with their status and deltas, the partner
// slots, the pool, the partner panels, the help bar, the cursor and the dim.
#include <algorithm>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/missions/vardan/vardan_partner_info.h"
#include "game/missions/vardan/vardan_party_screen.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

using Zizuz::PRendering::PTexture2D;

// The pieces inside "I_VARDAN_MENU".
constexpr float kMainBackU = 0.0f, kReserveBackU = 288.0f, kBackV = 0.0f;
constexpr float kSlotU = 576.0f, kSlotV = 0.0f;
// Two cells on the sheet, the plate here and the name art below; heading() in renderCards lays the
// second over the first.
constexpr float kHeadingU = 576.0f, kHeadingV = 72.0f;
// Four labels of 48 texels stand one under the other from here. renderCards takes those at +0, +48
// and +96 for its three groups, renderPool the one at +144.
constexpr float kLabelU = 576.0f, kLabelV = 108.0f;
constexpr float kSlotLabelU = 832.0f, kSlotLabelV = 108.0f;
constexpr float kMarkU = 960.0f, kMarkV = 0.0f;
constexpr float kPoolPlateU = 576.0f, kPoolPlateV = 160.0f;
constexpr float kArtsBackU = 1024.0f, kArtsBackV = 0.0f;
constexpr float kBarU = 0.0f, kBarV = 1040.0f;
constexpr float kCursorFrameU = 1440.0f, kPoolFrameU = 1504.0f, kFrameCellV = 0.0f;
constexpr std::uint32_t kPilotFace = 6;
constexpr std::uint32_t kPartnerFace = 7;

PTexture2D* sheet(TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

// The cell read from the sheet has the size of the rectangle drawn, so callers give only its
// corner and the art is never stretched. The colour multiplies, the optional add brightens.
void quad(PTexture2D* tex, float x, float y, float w, float h, float u, float v, const float* colour,
          const float* add = nullptr) {
    drawTexelQuad(tex, x, y, w, h, u, v, w, h, colour, add);
}

// Null when the table is absent or holds no row for the pilot; renderCards then leaves that card
// without name, face or figures.
const char* pilotName(const KX3App& app, std::uint16_t pilot) {
    const CharDataTable* table = app.getTables().charData;
    const CharDataTable::Pilot* row = table != nullptr ? table->findPilot(pilot) : nullptr;
    return row != nullptr ? row->secondName.text() : nullptr;
}

// A frame widget around (x, y, w, h), its nine slices from the menu sheet's
// cell at u; the mesh is built again only when the size changes.
void frameAround(UIItem_Frame* frame, PTexture2D* tex, float u, float x, float y, float w, float h, float alpha) {
    if (frame == nullptr || tex == nullptr) {
        return;
    }
    // Sizes are cut to whole units before the comparison, so a fractional width does not rebuild
    // the mesh on every frame. The cell's u is not compared: each frame widget has to keep to one
    // cell, as cursorFrame and poolFrame do.
    const auto width = static_cast<std::int16_t>(w);
    const auto height = static_cast<std::int16_t>(h);
    if (frame->frameTexture != tex || frame->frameWidth != width || frame->frameHeight != height) {
        frame->setFrame(width, height, static_cast<std::int32_t>(u), static_cast<std::int32_t>(kFrameCellV), 24, 24, 16,
                        16, tex, false);
    }
    frame->moveTo(x, y, 0.0f, 0);
    frame->setColorMultiplier(1.0f, 1.0f, 1.0f, alpha);
    (void)frame->update(0.0f);
    frame->render();
}

// The colour is used as given, without the menu's tint, so a caller that wants its rectangle to
// fade with something must put that alpha into a.
void fill(float x, float y, float w, float h, float r, float g, float b, float a) {
    PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);
    const float colour[4] = {r, g, b, a};
    drawTexelQuad(white, x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f, colour, nullptr);
}

}  // namespace

// The kStatX positions are right edges: the measured width is taken off, so a figure grows to the
// left as it gains digits. The first value is drawn at twice the size of the others.
void VardanCard::drawStats(const CharacterStatus& status, float x, float top, float alpha) {
    std::int32_t values[kStatCount];
    statValues(status, values);
    for (std::uint32_t j = 0; j < kStatCount; ++j) {
        const std::uint32_t colour = j == 1 ? 0xFFFFE700u : j == 2 ? 0xFF00DBF1u : 0xFFFFFFFFu;
        // Enough for any 32-bit value: at most a sign, ten digits and the terminator, 12 bytes.
        char text[16];
        std::snprintf(text, sizeof text, "%d", values[j]);
        const float size = j == 0 ? 56.0f : 28.0f;
        UIDraw::text(x + kStatX[j] - UIDraw::textWidth(text, size), top + kStatY[j], text, colour, alpha, size, 1.0f);
    }
}

// Drawn strictly back to front, since each piece covers what came before it. It also ends the
// closing: the first call in kClosing draws nothing and moves the state to kClosed.
void VardanPartyScreen::render() {
    if (state == kClosing) {
        setState(kClosed);
        return;
    }
    if (state == kClosed || root == nullptr) {
        return;
    }
    float x0 = 0.0f;
    float y0 = 0.0f;
    origin(x0, y0);
    // The root's colour is read once and handed down by hand, because the quads are not widgets
    // and would not inherit it.
    const UIItem::Vector4 world = root->getWorldColor(true);
    const float tint[4] = {world.getX(), world.getY(), world.getZ(), world.getW()};
    const float alpha = tint[3];
    if (background != nullptr) {
        background->render();
    }
    if (effect != nullptr) {
        effect->render();
    }
    renderCards(x0, y0, alpha, tint);
    if (anyPartner) {
        renderPartnerSlots(x0, y0, alpha, tint);
    }
    if (poolPresent) {
        renderPool(x0, y0, alpha, tint);
    }
    for (std::int32_t i = 0; i < cardCount; ++i) {
        for (UIItem_Num* number : deltas[i]) {
            // Skipped numbers must not leave their dark plate behind, so the test comes before the
            // fill.
            if (number == nullptr || (number->getFlags() & UIItem::kHidden) != 0 || number->getWorldAlpha(true) <= 0.0f) {
                continue;
            }
            const UIItem::Vector2 at = number->getWorldPosition(true, true);
            // snprintf without a buffer only returns the length. The sign is dropped first, so
            // +120 and -120 get the same plate: 3 digits, (3 + 3) x 12 = 72 wide.
            const float digits = static_cast<float>(std::snprintf(nullptr, 0, "%d", std::abs(number->value)));
            fill(at.getX() - 6.0f, at.getY() - 4.0f, (digits + 3.0f) * 12.0f, 36.0f, 0.0f, 0.0f, 0.0f,
                 0.5f * number->getWorldAlpha(true));
            number->render();
        }
    }
    PTexture2D* tex = sheet(menuTexture);
    if (anyPartner && partnerPanel != nullptr) {
        // Only the slot and pool rows name a partner; on the pilot row the id is -1 and the panel
        // stays undrawn.
        partnerPanel->partner = cursorRow > 0 ? cursorId : -1;
        if (poolPresent) {
            // Clear of the pool's last column: that slot ends at 12 + 288 = 300 from its column's
            // left edge, the panel starts at 288 + 40 = 328.
            partnerPanel->moveTo(static_cast<float>(poolColumns) * cardWidth - cardWidth + 288.0f + x0 + 40.0f,
                                 y0 + 492.0f, 0.0f, 0);
        } else {
            // Without a pool the panel goes under the last card, 16 below the slot row, which ends
            // at 384 + 72 = 456.
            partnerPanel->moveTo(static_cast<float>(cardCount - 1) * cardWidth + x0 - 6.0f, y0 + 472.0f, 0.0f, 0);
        }
        if (partnerPanel->partner != -1) {
            partnerPanel->renderWith(tex);
        }
        if (artsPanel != nullptr) {
            // The arts panel holds a 16-bit id, so "no partner" changes from -1 to 0xFFFF here.
            artsPanel->setPartner(partnerPanel->partner == -1 ? 0xFFFF : static_cast<std::uint16_t>(partnerPanel->partner));
            // The texts are made at the first real partner, not before. The partner is put back
            // afterwards, so createTexts cannot change which one is shown.
            if (artsPanel->texts[0] == nullptr && artsPanel->partner != 0xFFFF) {
                const std::uint16_t keep = artsPanel->partner;
                artsPanel->createTexts();
                artsPanel->partner = keep;
            }
        }
    }
    // The button guide's bar with the help line.
    const float bar[4] = {tint[0], tint[1], tint[2], alpha};
    // Placed in screen units, not from the origin: it fills the bottom 100 of 1080 whatever the
    // layout of the cards.
    quad(tex, 0.0f, 980.0f, 1920.0f, 100.0f, kBarU, kBarV, bar);
    if (helpLine != nullptr) {
        helpLine->render();
    }
    if (cursorRow > 0 && artsHeld && artsPanel != nullptr) {
        // The menu's own fade times the panel's, used for both the backing and the panel so that
        // they appear together.
        const float shown = alpha * artsAlpha;
        const float back[4] = {tint[0], tint[1], tint[2], shown};
        quad(tex, 20.0f, 200.0f, 404.0f, 598.0f, kArtsBackU, kArtsBackV, back);
        artsPanel->moveTo(540.0f, 600.0f, 0.0f, 0);
        artsPanel->fadeTo(shown, 0.0f, 0);
        artsPanel->renderWith(tex);
    }
    if (cursorSprite != nullptr) {
        cursorSprite->render();
    }
    // Last of all, so the dim covers the cursor and the help bar too.
    if (dim.current > 0.0f) {
        fill(0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 0.0f, dim.current);
    }
}

void VardanPartyScreen::renderCards(float x0, float y0, float alpha, const float* tint) {
    KX3App* app = getApp();
    PTexture2D* tex = sheet(menuTexture);
    // The cursor's wave also drives the glow of a marked card, so both move in step; without a
    // cursor the glow rests at 0.3.
    const float sway = cursorSprite != nullptr ? cursorSprite->waveOffsetX : 0.0f;
    // The headings: the first three main cards, the other main cards, the
    // reserve.
    const auto heading = [&](std::int32_t first, std::int32_t span, float labelV) {
        if (span <= 0 || first >= cardCount) {
            return;
        }
        const float x = x0 + static_cast<float>(first) * cardWidth;
        const float colour[4] = {tint[0], tint[1], tint[2], alpha};
        UIDraw::threeSlice(tex, x + 8.0f, y0, static_cast<float>(span) * cardWidth - 16.0f, 36.0f, kHeadingU,
                           kHeadingV, 24.0f, 16.0f, 24.0f, colour, nullptr, 36.0f, 1.0f, 0);
        quad(tex, x + 28.0f, y0 - 8.0f, 256.0f, 48.0f, kLabelU, kLabelV + labelV, colour);
    };
    // With 5 main cards of 8 the headings cover cards 0-2, 3-4 and 5-7. With 3 or fewer the second
    // is left out, and an empty reserve draws none.
    heading(0, std::min<std::int32_t>(mainCount, 3), 0.0f);
    if (mainCount > 3) {
        heading(3, mainCount - 3, 48.0f);
    }
    heading(mainCount, cardCount - mainCount, 96.0f);
    for (std::int32_t i = 0; i < cardCount; ++i) {
        const float xi = x0 + static_cast<float>(i) * cardWidth;
        const float ease = pilotEntries[i].ease.current;
        // The cards fall back to 0.6 while a partner is marked; renderPartnerSlots does the
        // reverse while a pilot is.
        const float dimmed = markMode == kPartnerMarked ? 0.6f : 1.0f;
        const float back[4] = {tint[0] * dimmed, tint[1] * dimmed, tint[2] * dimmed, alpha * ease};
        const bool marked = markMode == kPilotMarked && markedColumn == i;
        // A sway of 12 gives 0.5, one of -12 gives 0.1.
        const float glow = marked ? 0.3f + 0.2f * sway / 12.0f : 0.0f;
        const float add[4] = {glow, glow, glow, 0.0f};
        quad(tex, xi + 12.0f, y0 + 36.0f, 288.0f, 356.0f, i < mainCount ? kMainBackU : kReserveBackU, kBackV, back, add);
        if (app == nullptr) {
            continue;
        }
        const char* name = pilotName(*app, working[i].pilot);
        if (name == nullptr) {
            // A pilot without its row: the card alone.
            continue;
        }
        // The text takes no tint, so the dimming is in the colour itself: 0x99 / 0xFF is the same
        // 0.6.
        const std::uint32_t nameColour = markMode == kPartnerMarked ? 0xFF999999u : 0xFFFFFFFFu;
        (void)drawFittedText(xi + 40.0f, y0 + 56.0f, name, nameColour, alpha * ease, 40.0f, 224.0f);
        const float face[4] = {tint[0] * dimmed, tint[1] * dimmed, tint[2] * dimmed, alpha * ease};
        CampMenu::renderChrFace(pilotEntries[i].id, xi + 14.0f, y0 + 172.0f, face, nullptr, kPilotFace, 1.0f, 1.0f,
                                false, 0);
        VardanCard::drawStats(statusCache[i], xi, y0 + 24.0f, alpha * ease);
        if (app->check_menu_chr_flag(working[i].pilot, 0x40, -1)) {
            quad(tex, xi + 220.0f, y0 + 40.0f, 64.0f, 64.0f, kMarkU, kMarkV, back);
        }
        // Drawn after the card's contents and on the back's own rectangle, so the frame lies on
        // top of them.
        if (cursorRow == 0 && cursorColumn == i) {
            frameAround(cursorFrame, tex, kCursorFrameU, xi + 12.0f, y0 + 36.0f, 288.0f, 356.0f, 1.0f);
        }
    }
}

void VardanPartyScreen::renderPartnerSlots(float x0, float y0, float alpha, const float* tint) {
    PTexture2D* tex = sheet(menuTexture);
    const float sway = cursorSprite != nullptr ? cursorSprite->waveOffsetX : 0.0f;
    // Reserve cards have no partner slot; the smaller count keeps the index within the cards
    // shown.
    for (std::int32_t i = 0; i < std::min<std::int32_t>(mainCount, cardCount); ++i) {
        const float xi = x0 + static_cast<float>(i) * cardWidth;
        const float ease = partnerEntries[i].ease.current;
        const float dimmed = markMode == kPilotMarked ? 0.6f : 1.0f;
        const float colour[4] = {tint[0] * dimmed, tint[1] * dimmed, tint[2] * dimmed, alpha * ease};
        const bool marked = markMode == kPartnerMarked && markedColumn == i;
        const float glow = marked ? 0.3f + 0.2f * sway / 12.0f : 0.0f;
        const float add[4] = {glow, glow, glow, 0.0f};
        // The slot starts at 384 while the card back ends at 36 + 356 = 392, so it overlaps by 8
        // and has to be drawn after renderCards.
        quad(tex, xi + 12.0f, y0 + 24.0f + 360.0f, 288.0f, 72.0f, kSlotU, kSlotV, colour, add);
        // An id of -1 is an empty slot: plate and label without a face.
        if (partnerEntries[i].id != -1) {
            CampMenu::renderChrFace(partnerEntries[i].id, xi + 96.0f, y0 + 378.0f, colour, nullptr, kPartnerFace, 1.0f,
                                    1.0f, false, 0);
        }
        quad(tex, xi + 20.0f, y0 + 392.0f, 128.0f, 32.0f, kSlotLabelU, kSlotLabelV, colour);
        if (cursorRow == 1 && cursorColumn == i) {
            // The frame pulses with the cursor: alpha 1.0 at a sway of 12, 0.2 at -12.
            frameAround(cursorFrame, tex, kCursorFrameU, xi + 12.0f, y0 + 384.0f, 288.0f, 72.0f,
                        0.6f + 0.4f * sway / 12.0f);
        }
    }
}

void VardanPartyScreen::renderPool(float x0, float y0, float alpha, const float* tint) {
    PTexture2D* tex = sheet(menuTexture);
    const float plate[4] = {tint[0], tint[1], tint[2], alpha};
    const float top = y0 + 24.0f + 504.0f;
    quad(tex, x0 - 280.0f, top, 256.0f, 72.0f, kPoolPlateU, kPoolPlateV, plate);
    quad(tex, x0 - 280.0f, top - 48.0f, 256.0f, 48.0f, kLabelU, kLabelV + 144.0f, plate);
    // Sized to enclose the grid: with 2 rows the slots end 70 + 72 = 142 below top and the frame
    // ends at 152 - 6 = 146.
    frameAround(poolFrame, tex, kPoolFrameU, x0 + 4.0f, top - 6.0f, static_cast<float>(poolColumns) * cardWidth + 12.0f,
                static_cast<float>(poolRows) * 70.0f + 12.0f, 1.0f);
    const float sway = cursorSprite != nullptr ? cursorSprite->waveOffsetX : 0.0f;
    for (std::int32_t k = 0; k < poolEntryCount(); ++k) {
        // The first cardCount entries belong to the cards; the pool's follow them in the same
        // array.
        const VardanMenuEntry& entry = partnerEntries[cardCount + k];
        // Filled row by row, which needs poolColumns above zero. With 4 columns entry 5 stands in
        // column 1, row 1.
        const std::int32_t column = k % poolColumns;
        const std::int32_t row = k / poolColumns;
        const float x = x0 + static_cast<float>(column) * cardWidth + 12.0f;
        const float y = top + static_cast<float>(row) * 70.0f;
        // The other way round from the cards: the pool is bright only while a partner is marked,
        // and dim at all other times.
        const float dimmed = markMode == kPartnerMarked ? 1.0f : 0.6f;
        const float colour[4] = {tint[0] * dimmed, tint[1] * dimmed, tint[2] * dimmed, alpha * entry.ease.current};
        quad(tex, x, y, 288.0f, 72.0f, kSlotU, kSlotV, colour);
        if (entry.id != -1) {
            CampMenu::renderChrFace(entry.id, x + 84.0f, y - 6.0f, colour, nullptr, kPartnerFace, 1.0f, 1.0f, false, 0);
        }
        // Cursor row 0 is the cards and row 1 their slots, so the pool's rows start at 2.
        if (cursorRow == row + 2 && cursorColumn == column) {
            frameAround(cursorFrame, tex, kCursorFrameU, x, y, 288.0f, 72.0f, 0.6f + 0.4f * sway / 12.0f);
        }
    }
}
