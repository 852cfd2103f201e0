// The two lists of the log window: the logged messages with their names and
// voice icons, and the heard party lines with their faces, grouped by
// conversation.
#include <algorithm>
#include <cmath>
#include <memory>

#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/text_window.h"
#include "game/missions/log/msg_log_art.h"
#include "game/missions/log/msg_log_screen.h"
#include "game/missions/msg_log.h"
#include "game/tables/active_voice_table.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_voice_image.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Nine-slice box with the corner and middle sizes common to the log image's boxes, so it stretches
// without distorting the corners.
void box(PTexture2D* sheet, const MsgLogArt::Rect& r, float x, float y, float w, float h, const float* colour) {
    drawNineSlice(sheet, x, y, w, h, static_cast<float>(r.left), static_cast<float>(r.top), MsgLogArt::kBoxCorner,
                  MsgLogArt::kBoxCorner, MsgLogArt::kBoxMiddle, MsgLogArt::kBoxMiddle, colour, nullptr);
}

void piece(PTexture2D* sheet, float x, float y, float w, float h, const MsgLogArt::Rect& r, const float* colour,
           const float* addColour = nullptr) {
    drawTexelQuad(sheet, x, y, w, h, static_cast<float>(r.left), static_cast<float>(r.top),
                  static_cast<float>(r.width), static_cast<float>(r.height), colour, addColour);
}

// A line opens its conversation's group on the screen when the row above is
// of another conversation or the line is a conversation's first; it closes
// the group on the last row, before another conversation or on the
// conversation's last line.
bool opensGroup(const ActiveVoiceManager::Entry& line, const ActiveVoiceManager::Entry* above) {
    // Testing for order 0 also separates two conversations with the same group number that stand
    // directly after each other.
    return above == nullptr || above->group != line.group || line.order == 0;
}
bool closesGroup(const ActiveVoiceManager::Entry& line, const ActiveVoiceManager::Entry* below) {
    // The last-line flag plays the same part at the lower end: the group is closed even if the row
    // below has the same number.
    return below == nullptr || below->group != line.group || (line.lineFlags & ActiveVoiceTable::kLastLine) != 0;
}

}  // namespace

// Walks the messages in index order, adding up y for the place and total for the list's length.
// Rows differ in height, so even rows out of sight must be passed through; the pointer and the
// scroll bar follow once the walk is done.
void MsgLogScreen::drawLogTab(float alpha) {
    KX3App* app = getApp();
    const MsgLog::WindowState& state = m_log.getWindowState();
    PTexture2D* sheet = getLogImage();
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    const float nameColour[4] = {1.0f, 0.976f, 0.71f, alpha};
    const float p = getPulse();
    // One window serves all rows; its ruby lines are replaced before each text is drawn.
    const auto window = std::make_unique<TextWindow>();
    char page[MsgLog::kPageSize];
    // The scroll value is added to the list's top, so it turns negative as the list moves up.
    float y = state.scroll[0].current + MsgLog::kListTop;
    float total = 0.0f;
    bool aimed = false;
    float aimY = 0.0f;
    const std::uint32_t count = m_log.getCount();
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t slot = m_log.slotOf(index);
        const MsgLogEntry& entry = m_log.getSlot(slot);
        // An entry with a link below kNoLink has no row of its own and adds nothing to y or total.
        if (entry.link < MsgLog::kNoLink) {
            continue;
        }
        const MsgLogLayout& layout = m_log.getLayout(slot);
        const MsgLog::RowMetrics row = MsgLog::messageRow(layout);
        // Rows outside the screen or without text width are not painted but still count, so later
        // rows and the scroll bar keep their places. This also keeps a zero width from the
        // division further down.
        if (layout.textWidth == 0 || y + row.rowHeight < 1.0f || y > 1079.0f) {
            y += row.rowHeight;
            total += row.rowHeight;
            continue;
        }
        box(sheet, MsgLogArt::kListBox, kBoxX, y - 14.0f, kBoxWidth, row.boxHeight, white);
        if (index == state.cursor && state.tab == 0) {
            // The glow waits until the scrolling has stopped, while the pointer keeps aiming at
            // the row in the meantime.
            if (!state.scroll[0].isRunning()) {
                drawHighlight(kBoxX, y - 14.0f, kBoxWidth, row.boxHeight, white);
            }
            aimed = true;
            // Brings the 64-pixel pointer to the box's middle, within a pixel: a box 160 high
            // reaches from y - 14 to y + 146 with its middle at y + 66, and the pointer from y +
            // 35 to y + 99.
            aimY = y - 45.0f + row.boxHeight / 2.0f;
        }
        const bool named = layout.nameHeight > 0;
        if (entry.name[0] != '\0') {
            app->drawTaggedTextAt(static_cast<std::int32_t>(kTextX), static_cast<std::int32_t>(y + 16.0f), entry.name,
                                  nameColour, nullptr, alpha, MsgLog::kNameFontSize, 1.0f, 0.0f, 1.0f, 0.0f, 0,
                                  false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, 3);
        }
        if (entry.voice != 0) {
            // Both conditions are needed: the cursor number alone would also mark a row when no
            // voice is being replayed.
            const bool playing = state.replayVoice != 0 && state.replayCursor == index;
            piece(sheet, 436.0f, y + 24.0f, 60.0f, 44.0f,
                  playing ? MsgLogArt::kVoiceIconPlaying : MsgLogArt::kVoiceIcon, white);
        }
        // Below a name 40 high the text starts at y + 64. Without a name it starts at y + 16 plus
        // half the padding, which centres it in the padded space.
        const float textTop = named ? y + static_cast<float>(layout.nameHeight) + 24.0f : y + 16.0f + row.pad / 2.0f;
        const float width = static_cast<float>(layout.textWidth);
        // Text that is too wide is narrowed, not wrapped: 1220 pixels give 976 / 1220 = 0.8.
        // Shorter text keeps its full width.
        const float squeeze = std::min(kMessageTextWidth / width, 1.0f);
        m_log.joinText(slot, page);
        // Must come before the draw call, which receives the window; otherwise the previous row's
        // ruby lines would still be in it.
        std::copy(std::begin(layout.lines), std::end(layout.lines), window->m_rubyLines);
        app->drawTaggedTextAt(static_cast<std::int32_t>(kTextX), static_cast<std::int32_t>(textTop), page, white,
                              nullptr, alpha, MsgLog::kTextFontSize, squeeze, 0.0f, 1.0f, 0.0f, 0, false, false,
                              nullptr, nullptr, nullptr, nullptr, window.get(), nullptr, nullptr, nullptr, nullptr,
                              3);
        // The separator's top. A row thus takes nameHeight + textHeight + pad + 44 with a name and
        // textHeight + pad + 36 without. The rowHeight from messageRow has to agree, because
        // unpainted rows advance by that value and the list would otherwise jump as rows enter the
        // screen.
        const float q = (named ? y + static_cast<float>(layout.nameHeight) + 24.0f : y + 16.0f) +
                        static_cast<float>(layout.textHeight) + row.pad + 16.0f;
        if (index + 1 != count) {
            piece(sheet, 354.0f, q, 1212.0f, 4.0f, MsgLogArt::kSeparator, white);
        }
        // Rounded down so the next row starts on a whole pixel and fractions don't add up along
        // the list.
        y = std::floor(q + 4.0f);
        total += row.rowHeight;
    }
    // Drawn after the loop so no later row covers the pointer.
    if (aimed) {
        drawPointer(331.0f + 3.0f * p, aimY, alpha);
    }
    if (total > kViewHeight) {
        // The scroll value is negative for a list moved up, while the bar expects a distance from
        // the top, hence the sign change.
        drawScrollBar(-state.scroll[0].current, total);
    }
}

// All rows have the same height, so a row's place follows directly from its number and rows out of
// sight can simply be skipped. Needs the face manager, which also knows the replaying row.
void MsgLogScreen::drawActiveVoiceTab(float alpha) {
    KX3App* app = getApp();
    const ActiveVoiceManager* voices = app != nullptr ? app->getActiveVoiceManager() : nullptr;
    if (m_faces == nullptr || voices == nullptr) {
        return;
    }
    const MsgLog::WindowState& state = m_log.getWindowState();
    PTexture2D* sheet = getLogImage();
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    const float black[4] = {0.0f, 0.0f, 0.0f, alpha};
    const float shadowAdd[4] = {0.417f, 0.42f, 0.427f, 1.0f};
    const float p = getPulse();
    const std::int32_t count = static_cast<std::int32_t>(voices->getHistoryCount());
    const float y0 = state.scroll[1].current + MsgLog::kVoiceListTop;
    const auto lineOfRow = [&](std::int32_t r) {
        // Turns the history round: with five lines, row 0 is index 4 and row 4 is index 0. Rows
        // beyond either end give null, which opensGroup and closesGroup take as the list's edge.
        return r >= 0 && r < count ? voices->getHistoryRow(static_cast<std::uint32_t>(count - 1 - r)) : nullptr;
    };
    bool aimed = false;
    float aimY = 0.0f;
    for (std::int32_t r = 0; r < count; ++r) {
        const float g = y0 + MsgLog::kVoiceRowHeight * static_cast<float>(r);
        // The height of the row's text; the box begins 34 pixels above it and is 168 high.
        const float h = g - 34.0f;
        if (h + 168.0f < 0.0f || g >= 1080.0f) {
            continue;
        }
        const ActiveVoiceManager::Entry* line = lineOfRow(r);
        if (line == nullptr) {
            continue;
        }
        const ActiveVoiceManager::Entry* above = lineOfRow(r - 1);
        const ActiveVoiceManager::Entry* below = lineOfRow(r + 1);
        const bool opens = opensGroup(*line, above);
        // Both pieces are centred on the box's upper edge: the opening one, 16 high, starts 8
        // above it and the link, 24 high, starts 12 above it.
        piece(sheet, 354.0f, opens ? h - 8.0f : h - 12.0f, 1212.0f, opens ? 16.0f : 24.0f,
              opens ? MsgLogArt::kGroupOpen : MsgLogArt::kGroupLink, white);
        if (closesGroup(*line, below)) {
            // Centred on the box's lower edge at h + 168.
            piece(sheet, 354.0f, h + 160.0f, 1212.0f, 16.0f, MsgLogArt::kGroupClose, white);
        }
        box(sheet, MsgLogArt::kListBox, 394.0f, h, kBoxWidth, 168.0f, white);
        piece(sheet, 402.0f, h + 16.0f, 92.0f, 140.0f, MsgLogArt::kPlate, white);
        // replayEntry holds a row number of this list, not a history index, so it is compared with
        // r. A voice id of 0 shows the idle icon.
        if (m_faces->replayEntry == r && m_faces->replayVoiceId != 0) {
            const float* glow = m_faces->glowColour;
            const float tint[4] = {glow[0], glow[1], glow[2], alpha};
            piece(sheet, 402.0f, h + 65.0f, 92.0f, 44.0f, MsgLogArt::kLineVoiceIconPlaying, white, tint);
        } else {
            piece(sheet, 402.0f, h + 65.0f, 92.0f, 44.0f, MsgLogArt::kLineVoiceIcon, white);
        }
        // A line whose picture isn't loaded gets neither face nor frame; the rest of the row is
        // drawn as usual.
        if (PTexture2D* face = m_faces->findImage(line->face.c_str()); face != nullptr) {
            const float fw = UIDraw::textureWidth(face);
            const float fh = UIDraw::textureHeight(face);
            // The same picture in black with grey added serves as a shadow. It lies 10 pixels to
            // the right and is drawn first, so the face covers all but its edge.
            drawTexelQuad(face, 1304.0f, g - 16.0f, 256.0f, 132.0f, 0.0f, 0.0f, fw, fh, black, shadowAdd);
            drawTexelQuad(face, 1294.0f, g - 16.0f, 256.0f, 132.0f, 0.0f, 0.0f, fw, fh, white, nullptr);
            piece(sheet, 1278.0f, g - 22.0f, 160.0f, 160.0f, MsgLogArt::kFaceFrame, white);
        }
        const char* text = line->text.text();
        const float width = UIDraw::textWidth(text, MsgLog::kTextFontSize);
        // Measured here, unlike in the message list, so an empty text must be kept from the
        // division. A width of 990 gives 792 / 990 = 0.8.
        const float squeeze = width > 0.0f ? std::min(kLineTextWidth / width, 1.0f) : 1.0f;
        app->drawTaggedTextAt(static_cast<std::int32_t>(kLineTextX), static_cast<std::int32_t>(g), text, white,
                              nullptr, alpha, MsgLog::kTextFontSize, squeeze, 0.0f, 1.0f, 0.0f, 0, false, false,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3);
        if (r == state.voiceCursor && state.tab == 1) {
            // Comes after the row's other pieces, so the glow lies over them.
            drawHighlight(394.0f, h, kBoxWidth, 168.0f, white);
            aimed = true;
            // Centres the 64-pixel pointer on the box within a pixel: its middle is at h + 85, the
            // box's at h + 84.
            aimY = h + 53.0f;
        }
    }
    if (aimed) {
        drawPointer(329.0f + 3.0f * p, aimY, alpha);
    }
    const float total = static_cast<float>(count) * MsgLog::kVoiceRowHeight;
    // A list that fits into the 692-pixel view needs no bar.
    if (total > kViewHeight) {
        drawScrollBar(-state.scroll[1].current, total);
    }
}
