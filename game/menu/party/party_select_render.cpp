// The party menu's drawing: the captured scene and the camp effect behind
// it, the rows with their size frames, team plates, extra slots and member
// cards, the pool arrows, the side panels, the header with its plates and
// key help, the cursor and the dim behind dialogs.
#include "game/menu/party/party_select_menu.h"

#include <cstdio>

#include "engine/rendering/texture_base.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_extra_order.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_save_raid.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// A texel rectangle of the sheet drawn into (x, y, w, h).
void cell(PTexture2D* sheet, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
          const float* colour, const float* addColour = nullptr, std::uint32_t flags = 0) {
    // A missing sheet is drawn as the failure image, so the cell stays visible on screen instead
    // of vanishing.
    if (sheet == nullptr) {
        sheet = UIServices::systemTexture(UIServices::kImageFailCheck);
    }
    // A missing or zero-sized texture counts as one texel wide and high, which keeps the divisions
    // below away from zero.
    const float tw = sheet != nullptr && sheet->m_width > 0 ? static_cast<float>(sheet->m_width) : 1.0f;
    const float th = sheet != nullptr && sheet->m_height > 0 ? static_cast<float>(sheet->m_height) : 1.0f;
    (void)UIDraw::textureRect(sheet, x, y, x + w, y + h, u0 / tw, v0 / th, u1 / tw, v1 / th, 0.0f, colour, addColour,
                              nullptr, flags);
}

// Dims the three colour channels and copies alpha unchanged, so a dimmed item does not turn
// transparent. Each element is read before it is written, so in and out may be the same array, as
// render passes them.
void scaled(const float* in, float factor, float* out) {
    out[0] = in[0] * factor;
    out[1] = in[1] * factor;
    out[2] = in[2] * factor;
    out[3] = in[3];
}

}  // namespace

// Two negative ids select plain tiles from the sheets: -2 has no greyed look, and -1 serves as the
// backing that render puts under a face. Other ids go to the face drawing, with small marks on top
// for some of them.
void PartySelectMenuScreen::drawFaceTile(float x, float y, std::int32_t id, bool greyed, const float* colour,
                                         const float* addColour) {
    if (id == -2) {
        cell(m_menuImage0, x, y, 128, 72, 592, 952, 720, 1024, colour, addColour);
        return;
    }
    if (id == -1) {
        cell(systemSheet(), x, y, 128, 72, 0, 600, 128, 672, colour, addColour, greyed ? 32u : 0u);
        return;
    }
    CampMenu::renderChrFace(static_cast<std::int16_t>(id), x + 15.0f, y + 1.0f, colour, addColour, 8, 1.0f, 1.0f,
                            false, greyed ? 32u : 0u);
    // The id is compared with kCharacters before it indexes m_chrState, because the caller may
    // pass an id outside the table.
    if (flag(910) && m_otherWorldShown == 0 && id >= 0 && id < static_cast<std::int32_t>(kCharacters)) {
        const std::int32_t bits = m_chrState[id];
        // Both bits of a mask must be set, so 0x10 alone shows nothing. A state of 0x1A matches
        // both masks: the first mark sits at y + 36 and the second moves up 30 to y + 6.
        const bool first = (bits & 0x12) == 0x12;
        if (first) {
            cell(m_menuImage0, x + 9, y + 36, 32, 32, 32, 688, 64, 720, colour);
        }
        if ((bits & 0x18) == 0x18) {
            cell(m_menuImage0, x + 9, y + 36 - (first ? 30.0f : 0.0f), 32, 32, 64, 688, 96, 720, colour);
        }
    }
}

// Draws the label for the value kind and then the number over it. The labels lie 32 texels apart
// in the sheet, so kind 3 starts at 96; a negative kind borrows the first label. An empty id or
// kind -1 gets the label without a number.
void PartySelectMenuScreen::drawStatPanel(float x, float y, std::uint16_t id, std::int32_t kind,
                                          const float* colour, const float* addColour) {
    const float v = 32.0f * static_cast<float>(kind < 0 ? 0 : kind);
    cell(m_menuImage0, x, y, 128, 32, 288, v, 416, v + 32, colour, addColour);
    if (id == kNone || kind == -1) {
        return;
    }
    KX3App* a = app();
    // No game object or an id outside the table leaves status null, and the panel then shows 0.
    const KX3App::CharacterStatus* status = a != nullptr && id < kCharacters ? a->getCharacterStatus(id) : nullptr;
    std::int64_t value = 0;
    if (status != nullptr) {
        switch (kind) {
            case 0: value = status->level; break;
            case 1: value = status->maxHp; break;
            case 2: value = status->str; break;
            case 3: value = status->def; break;
            case 4: value = status->ats; break;
            case 5: value = status->adf; break;
            default: value = 0; break;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%5lld", static_cast<long long>(value));
    // The measured width is subtracted so that the number ends at x + 104 whatever its length.
    // Only alpha is taken from colour, so a greyed card keeps a white number.
    UIDraw::text(x + 104.0f - UIDraw::textWidth(text, 24.0f), y, text, 0xFFFFFFFFu, colour != nullptr ? colour[3] : 1.0f,
                 24.0f, 1.0f);
}

// A kind outside 0..2 would read past the two tables and draws nothing. The colour must not be
// null, since it is scaled without a check, while addColour is just passed on.
void PartySelectMenuScreen::drawSizeFrame(float x, float y, float width, std::int32_t kind, bool dimmed,
                                          const float* colour, const float* addColour) {
    static constexpr float kRows[3] = {656.0f, 704.0f, 752.0f};
    static constexpr float kCaps[3] = {16.0f, 42.0f, 94.0f};
    if (kind < 0 || kind > 2) {
        return;
    }
    float shown[4];
    scaled(colour, dimmed ? 0.4f : 1.0f, shown);
    PTexture2D* sheet = systemSheet();
    UIDraw::threeSlice(sheet, x, y, width, 36.0f, 0.0f, kRows[kind], kCaps[kind], 16.0f, 16.0f, shown, addColour, 36.0f,
                       1.0f, 0);
    // The label is drawn after the stretched strip and starts 8 higher, so it overlaps the strip's
    // top edge.
    cell(sheet, x + 20, y - 8, 256, 48, 1312, kRows[kind], 1568, kRows[kind] + 48, shown, addColour);
}

// Draws one card from a record that render has filled in, without looking at the menu's rows
// itself. The backing comes first in all cases, then one of three: a character, the add-here slot
// or a plain empty slot. A record with none of them set leaves the bare backing.
void PartySelectMenuScreen::drawMemberCard(const CardRecord& c) {
    PTexture2D* sheet = m_menuImage0;
    const float cx = c.x + 7.0f;
    const float cy = c.y + 15.0f;
    cell(sheet, cx, cy, 132, 132, 0, 720, 144, 864, c.colour, c.addColour);
    if (c.id != kNone) {
        // A possible move target hides the frame of a chosen card, as just one of the two frames
        // is drawn.
        if (c.target != 0) {
            cell(sheet, cx, cy, 132, 132, 144, 720, 288, 864, c.colour, c.addColour);
        } else if (c.chosenFrame != 0) {
            cell(sheet, cx, cy, 132, 132, 288, 576, 432, 720, c.colour, c.addColour);
        }
        // Greying reaches the face, the marks and the value panel through this copy, while the
        // backing and frame above keep the card's own colour.
        float colour[4];
        scaled(c.colour, c.greyed != 0 ? 0.4f : 1.0f, colour);
        CampMenu::renderChrFace(static_cast<std::int16_t>(c.id), c.x, c.y, colour, c.addColour, 0, 0.9166667f,
                                0.9166667f, false, 0);
        if (c.fixed != 0) {
            cell(sheet, c.x + 102, c.y + 97, 32, 32, 160, 864, 192, 896, colour);
        } else if (c.locked != 0) {
            cell(sheet, c.x + 102, c.y + 97, 32, 32, 192, 864, 224, 896, colour);
        }
        if (c.heldHere != 0) {
            cell(sheet, c.x + 50, c.y - 1, 48, 32, 224, 864, 272, 896, colour);
        }
        if (c.chosen != 0) {
            cell(sheet, c.x + 2, c.y + 24, 48, 48, 0, 640, 48, 688, colour);
        }
        // Alone, either mark sits at 8, 88. When both are set, the first shifts right to 12 and
        // the second goes to 3, 66, so that they don't fully cover each other.
        if (c.dungeonMarkA != 0) {
            cell(sheet, c.x + 8 + (c.dungeonMarkB != 0 ? 4.0f : 0.0f), c.y + 88, 48, 48, 48, 640, 96, 688, colour);
        }
        if (c.dungeonMarkB != 0) {
            const bool a = c.dungeonMarkA != 0;
            cell(sheet, c.x + (a ? 3.0f : 8.0f), c.y + (a ? 66.0f : 88.0f), 48, 48, 128, 896, 176, 944, colour);
        }
        if (c.inSupport != 0) {
            cell(sheet, c.x - 16, c.y + 4, 96, 48, 96, 640, 192, 688, colour);
        }
        drawStatPanel(c.x + 10, c.y + 119, c.id, c.valueKind, colour, c.addColour);
        return;
    }
    if (c.addHere != 0) {
        // The glow takes the row's alpha times the blink value, not the card's alpha, so it fades
        // with m_addHereBlink and ignores the slot's appear fade.
        const float glow[4] = {1.0f, 1.0f, 1.0f, c.rowColour[3] * c.blink};
        cell(sheet, cx, cy, 132, 132, 288, 864, 432, 1008, glow);
        cell(sheet, cx, cy, 132, 132, 288, 720, 432, 864, c.colour, c.addColour);
        // The caption for this slot is queued instead of drawn, because cards drawn later would
        // cover it. It rides the cursor's wave: an offset of 12 lifts it by 4 and raises its alpha
        // from 0.2 to 0.4.
        const float wave = cursorSprite() != nullptr ? cursorSprite()->waveOffsetX : 0.0f;
        (void)m_tempList.pushBack(Overlay{c.x + 16.0f, c.y + 112.0f - 4.0f * wave / 12.0f, 0.2f + 0.2f * wave / 12.0f});
    } else if (c.emptySlot != 0) {
        cell(sheet, cx, cy, 132, 132, 288, 720, 432, 864, c.colour, c.addColour);
    }
}

// Works out how wide the frames above a team row are, for render to draw when a width is above
// zero. It returns the untouched defaults for pool rows, under flag 903, and for rows after the
// first once a pool has been laid out.
PartySelectMenuScreen::SizeFrames PartySelectMenuScreen::planSizeFrames(std::int32_t i) const {
    SizeFrames frames;
    if (i < 0 || i >= m_rowCount || isPoolRow(i, false) || flag(903) || !(i == 0 || m_scrollGroupSize < 1)) {
        return frames;
    }
    std::int32_t o = 4;
    const std::int32_t count = rowSize(i);
    bool reserve = count > 4;
    if (flag(911)) {
        const std::int32_t group = getGroupTeam(m_rowTeam[i]);
        // Each group team has its own work value. Any other team gives -1, which matches no case
        // below and keeps the usual four cells plus reserve.
        const std::int32_t value = group == 9 ? work(168) : group == 10 ? work(167) : group == 11 ? work(169) : -1;
        if (value == 1) {
            return frames;
        }
        if (value == 0) {
            const std::int32_t size = work(41 + static_cast<std::uint32_t>(m_rowTeam[i]));
            // Applies when the row has more slots than its configured size, as when team_menu
            // appended group members. A size of 3 in a row of 5 gives a frame of three cells
            // without reserve; a size below 2 gives no frame at all.
            if (!(size > 4 || size >= count)) {
                o = size < 2 ? 0 : size;
                reserve = false;
            }
        } else if (value >= 2) {
            o = value > 8 ? 8 : value;
            reserve = false;
        }
    }
    // Fixed members and empty slots don't count towards a reserve. A row of six with two fixed
    // members has four movable ones, so the reserve frame is dropped and the main frame gets its
    // wider margin.
    if (reserve) {
        std::int32_t movable = 0;
        for (std::int32_t s = 0; s < count; ++s) {
            const std::uint16_t id = slotId(i, s);
            movable += id != kNone && !isFixed(id) ? 1 : 0;
        }
        reserve = movable > 4;
    }
    if (o > 0) {
        // Four cells give 528 + 32 = 560 beside a reserve frame, or 596 alone. Drawn from x - 18,
        // the 560 ends at x + 542, just short of the reserve frame at x + 548.
        frames.mainWidth = 132.0f * static_cast<float>(o) + (reserve ? 32.0f : 68.0f);
    }
    const std::int32_t f = getReserveCount(i);
    if (reserve && f > 0) {
        frames.reserveWidth = 132.0f * static_cast<float>(f) + (f == 1 ? 32.0f : 10.0f);
    }
    return frames;
}

// Paints back to front: background, rows with their cards, queued captions, scroll arrows, side
// widgets, header and at last the dialog dim. The sequence decides what covers what, so moving a
// block changes the picture. It also finishes a pending close and starts the add-here blink.
void PartySelectMenuScreen::render(std::int32_t layer) {
    if (m_state == kClosed) {
        return;
    }
    if (m_state == kCloseAtRender) {
        // A pending close is completed here, and this call already draws nothing.
        m_state = kClosed;
        return;
    }
    // Under flag 903 the menu draws on layer 1 alone. Fade state 2 suppresses drawing on every
    // layer, after the close handling above has had its turn.
    if ((flag(903) && layer != 1) || m_fadeState == 2) {
        return;
    }
    KX3App* a = app();
    (void)m_tempList.reset();
    if (!flag(903)) {
        if (m_captureBackground != 0) {
            if (PTexture2D* capture = UIServices::sceneCaptureTexture()) {
                (void)UIDraw::textureRect(capture, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, nullptr, nullptr, nullptr, 0);
            }
            // The fade goes over the captured scene but under the menu, so it has to stay between
            // the two.
            if (a != nullptr) {
                a->drawFade(0);
            }
        }
        if (m_backgroundSprite != nullptr) {
            m_backgroundSprite->render();
        }
        if (UIItem_Effect* effect = m_otherWorldShown != 0 ? m_effectB : m_effectA) {
            effect->render();
        }
    }
    // Cells drawn straight from the sheets belong to no UI item, so the root's fade has to be
    // multiplied into their alpha by hand.
    const float rootAlpha = m_rootItem != nullptr ? m_rootItem->getWorldAlpha(true) : 1.0f;
    const float wave = cursorSprite() != nullptr ? cursorSprite()->waveOffsetX : 0.0f;
    const bool pool = hasPool();
    const std::int32_t firstEmpty = m_rowCount > 0 ? findEmptySlot(0) : -1;
    bool addHereShown = false;
    std::int32_t arrowRow = -1;
    for (std::int32_t i = 0; i < m_rowCount; ++i) {
        UIItem_Frame* frame = rowFrame(i);
        if (frame == nullptr) {
            continue;
        }
        // Everything in the row is placed from the frame's world position, so plates and cards
        // travel with the panel while it slides.
        const Zizuz::Math::Vector2 at = frame->getWorldPosition(true, true);
        const float x = at.getX();
        const float y = at.getY();
        const bool poolRow = isPoolRow(i, false);
        float u = 1.0f;
        if (poolRow) {
            u = m_fadeC.current;
        } else if (!pool && m_rowCount >= 4) {
            // Without a pool, three rows starting at the scroll position are fully visible. A row
            // half a step outside gets 1 - 0.5 * 1.333 = 0.33, and from three quarters of a step
            // on it is gone.
            const float s = m_rowScroll.current;
            const float fi = static_cast<float>(i);
            if (fi < s) {
                u = 1.0f - (s - fi) * 1.3333334f;
            } else if (fi > s + 2.0f) {
                u = 1.0f - (fi - (s + 2.0f)) * 1.3333334f;
            }
            u = u < 0.0f ? 0.0f : u;
        }
        if (poolRow && flag(904) && m_changesCaptionShown == 0) {
            u = 0.0f;
        }
        float rowColour[4] = {1.0f, 1.0f, 1.0f, u * rootAlpha};
        // While a character is held under flag 912, all rows but its own are darkened. Alpha is
        // kept, so the u > 0 tests below still work.
        if (flag(912) && m_pickedChrId != -1 && i != m_pickedRow) {
            scaled(rowColour, 0.4f, rowColour);
        }
        // The size frames of a team row.
        if (!poolRow && u > 0.0f) {
            const SizeFrames frames = planSizeFrames(i);
            if (frames.mainWidth > 0.0f) {
                drawSizeFrame(x - 18.0f, y - 36.0f, frames.mainWidth, 0, false, rowColour, nullptr);
            }
            if (frames.reserveWidth > 0.0f) {
                drawSizeFrame(x + 548.0f, y - 36.0f, frames.reserveWidth, 1, false, rowColour, nullptr);
            }
        }
        // All visible pool rows share the head's frame, which layoutRows makes tall enough for
        // them, so the later pool rows must not draw one of their own.
        if (!poolRow || isPoolHead(i)) {
            frame->render();
            if (isPoolHead(i)) {
                if (m_scrollBarA != nullptr) {
                    m_scrollBarA->render();
                }
                if (m_scrollGroupSize > m_visiblePoolRows) {
                    // Just the row is remembered here, since the arrows have to be drawn after the
                    // cards.
                    arrowRow = i;
                }
            }
        }
        // The team plate.
        if (!poolRow && !flag(904) && u > 0.0f && !flag(913)) {
            std::int32_t n = m_rowTeam[i];
            if (flag(911)) {
                n = getGroupTeam(m_rowTeam[i]);
            } else if (flag(910)) {
                n = 8;
            }
            if (n >= 0) {
                const float col = static_cast<float>(n % 5) * 80.0f;
                const float line = static_cast<float>(n / 5) * 128.0f;
                cell(m_menuImage0, x - 88.0f, y + 24.0f, 80, 128, col, line, col + 80, line + 128, rowColour);
            }
            if (flag(911) && m_rowTeam[i] == getCurrentGroup()) {
                cell(m_menuImage0, x - 96.0f, y + 128.0f, 96, 40, 192, 968, 288, 1008, rowColour);
            }
        }
        // The extra slots.
        if (m_hasExtraSlots != 0 && !poolRow && u > 0.0f) {
            // The heading appears once above the first row if there is a pool, and above every
            // team row if there is none.
            if (i == 0 || m_scrollGroupSize < 1) {
                cell(m_menuImage0, x + m_rowWidth, y - 36.0f, 136, 40, 720, 952, 856, 992, rowColour);
            }
            const ExtraSlotPair& pair = m_extraSlots[i];
            for (std::int32_t j = 0; j < pair.count && j < 2; ++j) {
                float colour[4] = {rowColour[0], rowColour[1], rowColour[2], rowColour[3]};
                // The extra slot under the cursor turns white and pulses between alpha 0.4 and 0.5
                // as the wave goes from 0 to 12. It uses rootAlpha directly, so the row's own fade
                // doesn't touch it.
                if (m_extraRow == i && m_extraSlot == j) {
                    colour[0] = colour[1] = colour[2] = 1.0f;
                    colour[3] = (0.4f + wave * 0.1f / 12.0f) * rootAlpha;
                }
                // Extra slots are darkened while a roster character is held. With the candidate
                // list open, the slot it was opened for stays bright.
                if (m_pickedChrId != -1 || (m_state == kCandidateList && !(m_extraRow == i && m_extraSlot == j))) {
                    scaled(colour, 0.4f, colour);
                }
                const float ty = y + 16.0f + 72.0f * static_cast<float>(j);
                // The plain tile is drawn first and the face fades in over it, so the slot doesn't
                // blink empty while a new member appears.
                drawFaceTile(x + m_rowWidth, ty, -1, pair.enabled[j] == 0, colour, nullptr);
                if (pair.id[j] != kNone) {
                    float face[4] = {colour[0], colour[1], colour[2], colour[3] * pair.appear[j].current};
                    drawFaceTile(x + m_rowWidth, ty, pair.id[j], false, face, nullptr);
                }
            }
        }
        // The member cards.
        for (std::int32_t j = 0; j < rowSize(i); ++j) {
            const MemberSlot& slot = m_rows[i][static_cast<std::uint32_t>(j)];
            CardRecord card;
            card.x = x + 12.0f + 132.0f * static_cast<float>(j);
            // One step of pool scrolling moves the cards by 147, the same distance layoutRows puts
            // between pool rows. The two numbers have to change together.
            card.y = y + 8.0f - (poolRow ? m_poolScroll.current * 147.0f : 0.0f);
            const float alpha = slot.appear.current * rowColour[3];
            for (std::uint32_t k = 0; k < 3; ++k) {
                card.colour[k] = rowColour[k];
                card.rowColour[k] = rowColour[k];
            }
            card.colour[3] = alpha;
            card.rowColour[3] = rowColour[3];
            const bool underCursor = m_extraRow == -1 && m_cursorRow == i && m_cursorSlot == j;
            const bool held = m_pickedChrId != -1 && m_pickedRow == i && m_pickedSlot == j;
            // Full white undoes the darkening of flag 912 for the card under the cursor and for
            // the held one.
            if (underCursor || held) {
                card.colour[0] = card.colour[1] = card.colour[2] = 1.0f;
            }
            card.blink = m_addHereBlink.current;
            card.valueKind = m_itemEffectKind;
            card.id = slot.id;
            if (slot.id != kNone) {
                // The question changes with the hand: with nothing held it is whether this card
                // can be used, otherwise whether the held character's move is refused here. An
                // open candidate list greys all cards regardless.
                const bool refused = m_pickedChrId == -1 ? isUnavailable(j, i, slot.id, false)
                                                         : isMoveRefused(i, slot.id);
                if (refused || m_state == kCandidateList) {
                    card.greyed = 1;
                } else if (m_pickedChrId != -1) {
                    card.target = 1;
                } else if (flag(902) && isChosenSlot(j, i)) {
                    card.chosenFrame = 1;
                }
                // The tick is set apart from the frame above, so a chosen card keeps its tick even
                // when it is greyed or a possible target.
                card.chosen = flag(902) && isChosenSlot(j, i) ? 1 : 0;
                card.fixed = isFixed(slot.id) ? 1 : 0;
                card.locked = card.fixed == 0 && isLocked(slot.id) ? 1 : 0;
                card.heldHere = held ? 1 : 0;
                if (!flag(903) && !flag(904) && m_otherWorldShown == 0 && flag(910) && slot.id < kCharacters) {
                    card.dungeonMarkA = (m_chrState[slot.id] & 1) != 0 ? 1 : 0;
                    card.dungeonMarkB = (m_chrState[slot.id] & 4) != 0 ? 1 : 0;
                }
                for (std::int32_t r = 0; r < m_rowCount && card.inSupport == 0; ++r) {
                    const ExtraSlotPair& pair = m_extraSlots[r];
                    // Each id is compared only if the pair's count covers it, so a leftover id in
                    // an unused place can't raise the mark.
                    card.inSupport = (pair.count > 0 && pair.id[0] == slot.id) || (pair.count > 1 && pair.id[1] == slot.id)
                                         ? 1
                                         : 0;
                }
            } else if (pool && i < m_scrollGroupFirst) {
                // The first free slot of row 0 invites an addition, and other gaps above the pool
                // are plain. With gaps at slots 2 and 3, slot 2 gets the add-here look. Without a
                // pool neither flag is set and the bare backing remains.
                if (i == 0 && j == firstEmpty) {
                    card.addHere = 1;
                    addHereShown = addHereShown ||
                                   (m_pickedChrId == -1 && m_scrollGroupFirst >= 0 && m_cursorRow >= m_scrollGroupFirst);
                } else {
                    card.emptySlot = 1;
                }
            }
            drawMemberCard(card);
        }
    }
    // Drawn after all rows are done, so no card can cover a queued caption.
    for (const Overlay& overlay : m_tempList) {
        const float colour[4] = {1.0f, 1.0f, 1.0f, overlay.alpha * rootAlpha};
        cell(m_menuImage0, overlay.x, overlay.y, 112, 72, 176, 896, 288, 968, colour);
    }
    if (m_widgets[11] != nullptr) {
        m_widgets[11]->render();
    }
    if (m_widgets[12] != nullptr) {
        m_widgets[12]->render();
    }
    // arrowRow is still -1 when the pool fits on screen, and the block relies on rowFrame giving
    // null for that.
    if (UIItem_Frame* frame = rowFrame(arrowRow)) {
        const Zizuz::Math::Vector2 at = frame->getWorldPosition(true, true);
        float v = 2.0f * (1.0f - m_wavePhase);
        // Shapes the phase into an alpha that rises over the first quarter, stays full until the
        // half and falls to zero at 1. Phase 0.125 gives 1.75, folded to 0.5. Being invisible at
        // both ends hides the jump of the bob from +8 back to -8.
        v = v > 1.5f ? 2.0f * (2.0f - v) : v;
        const float colour[4] = {1.0f, 1.0f, 1.0f, (v < 1.0f ? v : 1.0f) * rootAlpha};
        const float bob = (m_wavePhase - 0.5f) * 16.0f;
        const float ax = at.getX() + 4.0f + (m_rowWidth - 64.0f) / 2.0f;
        const float height = static_cast<float>(m_visiblePoolRows - 1) * 147.0f + 99.0f;
        // The scroll target is tested, not the current position, so an arrow disappears as soon as
        // the last step starts.
        if (m_poolScroll.target > 0.0f) {
            cell(m_menuImage0, ax, at.getY() - 32.0f - bob, 64, 32, 0, 992, 64, 1024, colour);
        }
        if (m_poolScroll.target < static_cast<float>(m_scrollGroupSize - m_visiblePoolRows)) {
            cell(m_menuImage0, ax, at.getY() + height + bob, 64, 32, 64, 992, 128, 1024, colour);
        }
    }
    if (m_scrollGroupSize < 1 && m_scrollBarB != nullptr) {
        m_scrollBarB->render();
    }
    for (std::uint32_t n : {10u, 13u, 14u, 15u}) {
        if (m_widgets[n] != nullptr) {
            m_widgets[n]->render();
        }
    }
    const float blink = addHereShown ? 1.0f : 0.0f;
    // Comparing with the target starts the fade once per change. Calling set on every draw would
    // restart it again and again.
    if (m_addHereBlink.target != blink) {
        m_addHereBlink.set(blink, 0.15f, 2);
    }
    if (!flag(903)) {
        // m_slideB runs from -48 to 0 while the menu opens, which makes this 0 to 1: at -24 the
        // header is half visible.
        const float progress = 1.0f - m_slideB.current / -48.0f;
        const float header[4] = {1.0f, 1.0f, 1.0f, rootAlpha * progress};
        for (UIItem* band : {m_widgets[17], m_widgets[18]}) {
            if (band != nullptr) {
                band->render();
            }
        }
        PTexture2D* sheet = systemSheet();
        if (flag(904)) {
            cell(m_menuImage1, 96.0f, m_slideA.current - 16.0f, 192, 160, 128, 544, 320, 704, header);
            cell(m_menuImage1, m_slideB.current + 240.0f, m_slideA.current + 44.0f, 288, 80, 320, 544, 608, 624, header);
        } else {
            cell(sheet, 102.0f, m_slideA.current - 13.0f, 184, 152, 1440, 864, 1624, 1016, header);
            if (flag(913)) {
                cell(sheet, m_slideB.current + 266.0f, m_slideA.current + 61.0f, 480, 64, 672, 800, 1152, 864, header);
            } else {
                cell(sheet, m_slideB.current + 266.0f, m_slideA.current + 61.0f, 480, 64, 1568, 480, 2048, 544, header);
            }
        }
        if (UIItem_Text* help = helpText()) {
            // The help text is moved on every draw so that it follows the header's vertical slide.
            help->moveTo(1808.0f, m_slideA.current + 88.0f, 0.0f, 0);
            help->render();
        }
    }
    if (m_widgets[8] != nullptr) {
        m_widgets[8]->render();
    }
    if (m_widgets[19] != nullptr) {
        m_widgets[19]->render();
    }
    if (m_widgets[20] != nullptr) {
        m_widgets[20]->render();
    }
    // Drawn last so that it darkens everything painted above, over the full 1920 by 1080 screen.
    if (m_dialogFade.current > 0.0f) {
        const float black[4] = {0.0f, 0.0f, 0.0f, m_dialogFade.current};
        cell(UIServices::defaultTexture(), 0, 0, 1920, 1080, 0, 0, 1, 1, black);
    }
}
