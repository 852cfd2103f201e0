// The route screen's drawing on the 1920 x 1080 screen: backdrop, lanes,
// nodes, chapter marks, scroll bar, to-do panels, the bottom panel and the
// Infinity prompt, between the two wipes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/draw/texture_entry.h"
#include "game/missions/mission_mgr.h"
#include "game/tables/text_tables.h"
#include "game/title/screens/route/route_menu.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

using Zizuz::PRendering::PTexture2D;
using Section = RouteMenuTable::SectionData;

// Paints one frame of the screen back to front, with render deriving a common alpha and sideways
// shift from screenSlide and handing them to the lane, node and mark drawing. drawNodes also
// reports where each lane's current section landed, and drawTodoPanels hangs its panels there, so
// it has to run later. Sheet pictures go through cell, which ignores a missing texture or an alpha
// of zero. The layout follows one slant, 38 pixels left per 140 down, which is the ratio in this
// constant.
constexpr float kSlope = 0.27142859f;
// Draw flag for dulled pictures, mostly paired with a tone of 0.4.
constexpr std::uint32_t kGrey = 0x20;
constexpr std::uint32_t kGreyText = 0xFF808080u;

PTexture2D* sheetOf(TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

// Falls back to an empty string at each missing link, so callers can pass the result on without a
// null check.
const char* screenText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

// A cell of a sheet (u, v, w, h in texels) drawn w x h (or dw x dh) with its
// top left at (x, y), or centred there, turned by the angle about its pivot.
void cell(PTexture2D* tex, float u, float v, float w, float h, float x, float y, float dw, float dh, float r, float g,
          float b, float a, std::uint32_t flags, bool centred = false, float angle = 0.0f) {
    // Callers lean on this: a glow or fade that works out at zero or below is dropped here instead
    // of at the call.
    if (tex == nullptr || a <= 0.0f) {
        return;
    }
    const float tw = UIDraw::textureWidth(tex);
    const float th = UIDraw::textureHeight(tex);
    const float colour[4] = {r, g, b, a};
    // Corners are relative to the pivot (x, y): a centred 384 x 96 cell runs from -192, -48 to
    // 192, 48, so scaling keeps its middle in place.
    const float left = centred ? -dw / 2.0f : 0.0f;
    const float top = centred ? -dh / 2.0f : 0.0f;
    (void)UIDraw::texture(tex, x, y, left, top, left + dw, top + dh, u / tw, v / th, (u + w) / tw, (v + h) / th, angle,
                          colour, nullptr, flags);
}

// The text drawn at the size, narrowed to fit the width.
void fittedText(float x, float y, const char* text, float size, float width, std::uint32_t colour, float alpha) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    const float w = UIDraw::textWidth(text, size);
    // Shrinks but does not stretch: a text 1250 wide gets 0.8 in a width of 1000, a shorter one
    // stays at 1.
    const float scale = w > width && w > 0.0f ? width / w : 1.0f;
    UIDraw::text(x, y, text, colour, alpha, size, scale);
}

// Section picture cell by its number.
void pictureCell(std::uint16_t p, std::uint32_t& sheet, float& u, float& v) {
    // The tests run from the highest range down, so each needs just its lower bound. 102 is sheet
    // 0 at v 192, 60 is sheet 1 at v 864 and 45 is sheet 0 at v 480. Below 40 the pictures fill
    // columns of eight: 13 is column 1, row 5, at u 384, v 1760.
    if (p >= 100) {
        sheet = 0, u = 1184.0f, v = 96.0f * static_cast<float>(p - 100);
    } else if (p >= 51) {
        sheet = 1, u = 516.0f, v = 96.0f * static_cast<float>(p - 51);
    } else if (p >= 40) {
        sheet = 0, u = 1664.0f, v = 96.0f * static_cast<float>(p - 40);
    } else {
        sheet = 0, u = 384.0f * static_cast<float>(p / 8), v = 1280.0f + 96.0f * static_cast<float>(p % 8);
    }
}

}  // namespace

void RouteMenu::render() {
    if (state == Closed) {
        return;
    }
    // A slide of 0 is the resting position and -128 is fully transparent. At -64 the alpha is 0.5
    // and the shift -384, which puts the left panels at x 384 and the right one at 1280, so the
    // two sides move apart as the slide returns to 0.
    const float slide = screenSlide.current;
    const float baseAlpha = 1.0f + slide / 128.0f;
    const float shift = 6.0f * slide;
    PTexture2D* sheet0 = sheetOf(sheets[0]);
    PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);
    if (background != nullptr) {
        background->render();
    }
    // Covers the background with white and further layers as baseAlpha rises; with nowipe set, the
    // background stays visible behind the lanes.
    if (nowipe == 0) {
        cell(white, 0, 0, UIDraw::textureWidth(white), UIDraw::textureHeight(white), 0, 0, 1920, 1080, 1, 1, 1,
             baseAlpha, 0);
        cell(sheet0, 8, 4, 16, 1080, 0, 0, 1920, 1080, 1, 1, 1, 0.85f * baseAlpha, 0);
        if (captureSprite != nullptr) {
            captureSprite->render();
        }
    }
    if (routeEffect != nullptr) {
        routeEffect->render();
    }
    cell(sheet0, 672, 4, 256, 1080, -shift, 0, 256, 1080, 1, 1, 1, baseAlpha, 0);
    cell(sheet0, 32, 4, 640, 1080, -shift, 0, 640, 1080, 1, 1, 1, baseAlpha, 0);
    cell(sheet0, 928, 4, 256, 1080, 1664.0f + shift, 0, 256, 1080, 1, 1, 1, baseAlpha, 0);
    drawLanes(baseAlpha, shift);
    // Drawn between lanes and nodes, so this wipe covers the lanes but not the nodes and panels;
    // the other one closes the frame on top of everything.
    if (wipes[1] != nullptr) {
        wipes[1]->drawImmediate(15);
    }
    float todoAt[kLaneCapacity][2];
    // -1 marks a lane without a reported node, which drawTodoPanels skips, so the reset has to
    // precede drawNodes.
    for (auto& at : todoAt) {
        at[0] = at[1] = -1.0f;
    }
    drawNodes(baseAlpha, shift, todoAt);
    drawChapterMarks(baseAlpha, shift);
    if (cursor != nullptr) {
        cursor->fadeTo(baseAlpha * panelAlpha, 0.0f, 0);
        cursor->render();
    }
    // The bar appears from five steps on. The thumb stands for four steps of a 550-pixel track:
    // with ten steps it is 220 high and moves 55 per step, so a scroll of 6 brings it exactly to
    // the end.
    if (stepExtent >= 5 && scrollTrack != nullptr && scrollThumb != nullptr) {
        const float extent = static_cast<float>(stepExtent);
        scrollThumb->sizeTo(24.0f, 4.0f * 550.0f / extent, 0.0f, 0);
        scrollThumb->moveTo(0.0f, 550.0f / extent * scroll.current, 0.0f, 0);
        scrollTrack->fadeTo(baseAlpha, 0.0f, 0);
        scrollTrack->render();
        scrollThumb->render();
    }
    drawTodoPanels(baseAlpha, todoAt);
    // Gets no baseAlpha or shift, so this panel stays in place at full strength while the lanes
    // slide.
    drawBottomPanel();
    if (infinityPromptShown != 0) {
        drawInfinityPrompt();
    }
    if (dim.current > 0.0f) {
        cell(white, 0, 0, UIDraw::textureWidth(white), UIDraw::textureHeight(white), 0, 0, 1920, 1080, 0, 0, 0,
             dim.current, 0);
    }
    if (wipes[0] != nullptr) {
        wipes[0]->drawImmediate(15);
    }
}

void RouteMenu::drawLanes(float baseAlpha, float shift) {
    PTexture2D* sheet1 = sheetOf(sheets[1]);
    const float n = static_cast<float>(lanes.count());
    const float w = n * 976.0f - (n - 1.0f) * 576.0f;
    // Negative screenFade values are held at 0, so the parts multiplied by fade stay hidden until
    // it rises above zero.
    const float fade = std::clamp(screenFade, 0.0f, 1.0f);
    const std::int32_t current = static_cast<std::int32_t>(getApp() != nullptr ? getApp()->getWork(92) : 0);
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        PTexture2D* strip = sheetOf(laneTextures[i]);
        PTexture2D* high = sheetOf(highlightTextures[i]);
        if (strip == nullptr || high == nullptr) {
            continue;
        }
        const std::uint16_t route = lanes[i].route;
        const bool atCursor = i == cursorLane;
        const bool locked = isLaneLockedOut(route);
        const float grey = atCursor ? 1.0f : 0.5f;
        const float alpha = (atCursor ? 0.85f : 0.7f) * baseAlpha;
        // Left edge of the lane picture: 66, 466 and 866 with three lanes. The node formulas share
        // the width and the pitch of 400 but start from 1275.
        const float base = 954.0f - w / 2.0f + 400.0f * static_cast<float>(i);
        const float ref = base + shift;
        // Moves the strip along the slant: an offset of 140 goes with 38 pixels to the left. The
        // cell at the lane's head further down uses laneSlide alone and so does not follow
        // laneOffset.
        const float offset = laneSlide[i].current + laneOffset[i];
        // Full colour needs both the cursor and a lane that is not locked out; a locked lane under
        // the cursor is still dulled.
        const bool plain = atCursor && !locked;
        const std::uint32_t flags = plain ? 0 : kGrey;
        const float tone = plain ? 1.0f : 0.4f;
        cell(sheet1, atCursor ? 48.0f : 28.0f, 0, 4, 1840, ref + 643.0f - kSlope * offset, offset + 100.0f, 340,
             1840, grey, grey, grey, alpha, 0, false, std::atan(-kSlope));
        cell(strip, 48, 0, 976, 2040, ref - kSlope * offset, offset, 976, 2040, plain ? grey : tone,
             plain ? grey : tone, plain ? grey : tone, alpha, flags);
        // Row of the head cell: route 1 keeps 0, route 0 takes 1 and route 2 takes 2, 3 or 4.
        // Stage 3 is asked first so that it wins when both stage checks hold.
        std::uint32_t variant = 0;
        if (route == 0) {
            variant = 1;
        } else if (route == 2) {
            variant = isRoute2Stage3() ? 4 : (!isRoute2Stage2() ? 2 : 3);
        }
        cell(sheet1, 96, 1808.0f + 48.0f * static_cast<float>(variant), 416, 48,
             ref + 558.0f - kSlope * laneSlide[i].current, laneSlide[i].current + 56.0f, 416, 48, tone, tone, tone,
             baseAlpha, flags);
        // Work 92 is the route bit mask that buildTodoLists also writes, so route 2 tests the
        // value 4. Flag 26899 turns this cell off for all lanes.
        if (!getApp()->checkFlag(26899) && route < 3 && (current & (1 << route)) != 0) {
            cell(sheet1, 112, 112, 400, 64, base + 486.0f, 60, 400, 64, tone, tone, tone, baseAlpha * fade, flags);
        }
        if (atCursor) {
            // highlightPhase scrolls the window over the picture: 0 starts at texel 1024, 0.5 at
            // 1536.
            const float v = 1024.0f * (highlightPhase + 1.0f);
            cell(high, 0, v, 476, 2048, base + 589.0f, -160.0f, 476, 2048, 1, 1, 1, baseAlpha * fade, 0, false,
                 std::atan(-kSlope));
        }
    }
}

void RouteMenu::drawNodes(float baseAlpha, float shift, float (*todoAt)[2]) {
    PTexture2D* sheet[2] = {sheetOf(sheets[0]), sheetOf(sheets[1])};
    const float n = static_cast<float>(lanes.count());
    // Has to match the formula in layoutNodes, or the drawn nodes and the cursor's positions drift
    // apart.
    const float base = 1275.0f - (n * 976.0f - (n - 1.0f) * 576.0f) / 2.0f;
    const float fade = std::clamp(screenFade, 0.0f, 1.0f);
    // Ties the pulse to the cursor's wave: an offset of 12 gives 0.5 of baseAlpha, 0 gives 0.25
    // and -12 gives 0.
    const float pulse = cursor != nullptr ? (cursor->waveOffsetX * 0.25f / 12.0f + 0.25f) * baseAlpha : 0.0f;
    bool anyHeld = false;
    for (const RouteEntry& lane : lanes) {
        anyHeld = anyHeld || heldBack[lane.route] != 0;
    }
    // The animated value, so nodes can glide between rows while layoutNodes works with the
    // whole-numbered scrollStep.
    const float sv = scroll.current;
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        const std::uint16_t r = lanes[i].route;
        const bool locked = isLaneLockedOut(r);
        const float laneA = laneAlpha[i] * baseAlpha;
        for (std::uint32_t j = 0; j < steps.count(); ++j) {
            RouteNode& node = steps[j].nodes[r];
            const Section* s = node.section;
            if (s == nullptr) {
                continue;
            }
            // Steps ascend by order, so the first section beyond progress ends the lane.
            if (isBeyondProgress(r, s->order)) {
                break;
            }
            // A shared section is drawn once, by its first node met.
            bool earlier = false;
            for (std::uint32_t k = 0; k < node.linkCount; ++k) {
                const std::int32_t other = laneOf(node.links[k]->laneRoute);
                earlier = earlier || (other >= 0 && static_cast<std::uint32_t>(other) < i);
            }
            if (earlier) {
                continue;
            }
            const float row = static_cast<float>(j) - sv;
            float x = base + 400.0f * static_cast<float>(i) + 383.0f;
            float scale = node.scale;
            bool isCurrent = &node == currentNode;
            if (node.linkCount != 0) {
                // The leftmost lane draws a shared node, so a pair needs just the step to the
                // right; layoutNodes visits both partners and has to choose a direction.
                x = node.linkCount > 1 ? 1170.0f : x + 202.0f;
                for (std::uint32_t k = 0; k < node.linkCount; ++k) {
                    // Each slot of a shared section has its own scale; the largest wins, so the
                    // node shows enlarged whichever slot was scaled up.
                    scale = std::max(scale, node.links[k]->scale);
                    isCurrent = isCurrent || node.links[k] == currentNode;
                }
            }
            // Keeps the node on the slanted lane: with three lanes, no shift and no scroll, row 2
            // of lane 0 sits at 694, 602.
            const float sx = x - 38.0f * row + shift;
            const float sy = 322.0f + 140.0f * row;
            float alpha = laneA;
            // Rows scrolled above the first one fade over one row height: at y 252 half the alpha
            // is left, at 182 and above none.
            if (sy < 322.0f) {
                alpha *= std::max(0.0f, 1.0f - std::fabs((sy - 322.0f) / 140.0f));
            }
            const std::uint32_t status = nodeStatus(r, s->order);
            // Drawn first so that it lies behind the node. Scale 1.075 gives full strength; scale
            // 1 gives zero, which cell drops.
            cell(sheet[1], 112, 0, 400, 112, sx, sy, 400.0f * scale, 112.0f * scale, 1, 1, 1,
                 (scale - 1.0f) / 0.075f * alpha * fade, 0, true);
            // Tested before hidden, so a held-back section shows this fixed frame and a second
            // cell instead of its picture.
            if (status == 2) {
                cell(sheet[0], 1188, 96.0f * 2.0f, 384, 96, sx, sy, 384.0f * scale, 96.0f * scale, 1, 1, 1, alpha, 0,
                     true);
                cell(sheet[0], 1572, 96, 92, 96, sx + 144.0f, sy - 12.0f, 92.0f * scale, 96.0f * scale, 1, 1, 1,
                     alpha, 0, true);
            } else if (status != 1 && isHidden(*s)) {
                cell(sheet[0], 1184, 288, 384, 96, sx - 4.0f, sy, 384.0f * scale, 96.0f * scale, 1, 1, 1, alpha,
                     isLaneClosed(r) ? kGrey : 0, true);
            } else {
                // A past section arrives here even if it is hidden, so its picture is shown,
                // dulled. Flag 934 dulls the current and coming ones as well.
                const bool dull = status == 1 || getApp()->checkFlag(934) || locked;
                const float tone = dull ? 0.4f : 1.0f;
                const std::uint32_t flags = dull ? kGrey : 0;
                // The status picks the frame's row: 0 gives v 0, 1 gives 96 and 3 gives 288; 2 was
                // handled above.
                cell(sheet[0], 1188, 96.0f * static_cast<float>(status), 384, 96, sx, sy, 384.0f * scale,
                     96.0f * scale, tone, tone, tone, alpha, flags, true);
                std::uint32_t which = 0;
                float u = 0.0f;
                float v = 0.0f;
                pictureCell(s->picture, which, u, v);
                cell(sheet[which], u, v, 384, 96, sx, sy, 384.0f * scale, 96.0f * scale, tone, tone, tone, alpha,
                     flags, true);
                // Repeats the frame over the picture at the pulse alpha. Hidden sections ahead and
                // held-back ones take the other branches and do not pulse.
                if (isCurrent) {
                    cell(sheet[0], 1188, 96.0f * static_cast<float>(status), 384, 96, sx, sy, 384.0f * scale,
                         96.0f * scale, 1, 1, 1, pulse, flags, true);
                }
            }
            // Reported under the lane that draws the node, so a shared current section anchors the
            // to-do panel of its leftmost lane.
            if (status == 0) {
                todoAt[i][0] = sx;
                todoAt[i][1] = sy;
                // anyHeld spans all lanes: one held-back route turns on the effect at the current
                // sections of the other lanes too.
                if (anyHeld && selectEffects[i] != nullptr) {
                    selectEffects[i]->moveTo(sx, sy, 0.0f, 0);
                    selectEffects[i]->scaleTo(scale, scale, 0.0f, 0);
                    selectEffects[i]->fadeTo(alpha, 0.0f, 0);
                    (void)selectEffects[i]->update(0.0f);
                    selectEffects[i]->render();
                }
            }
        }
    }
}

void RouteMenu::drawChapterMarks(float baseAlpha, float shift) {
    PTexture2D* sheet0 = sheetOf(sheets[0]);
    struct Mark {
        std::uint16_t chapter;
        std::int32_t previous;
        float x, y;
    };
    Mark marks[64];
    std::uint32_t count = 0;
    std::int32_t last = -1;
    const float sv = scroll.current;
    // stepExtent keeps out steps that no lane has reached, and the limit of 64 protects the marks
    // array.
    for (std::uint32_t j = 0; j < stepExtent && j < steps.count() && count < 64; ++j) {
        std::uint16_t chapter = 0;
        for (std::uint32_t slot = 0; slot <= lanes.count() && slot < 3; ++slot) {
            if (steps[j].nodes[slot].section != nullptr) {
                chapter = steps[j].nodes[slot].chapter;
                break;
            }
        }
        // Chapters must rise and stay within lowestChapter: with a limit of 2, steps of chapters
        // 1, 1, 2, 1, 3 give marks at the first 1 and at the 2.
        if (chapter == last || static_cast<std::int32_t>(chapter) < last || chapter > lowestChapter) {
            continue;
        }
        const float row = static_cast<float>(j) - sv;
        marks[count++] = {chapter, last, 383.0f - (shift + 252.0f) - 38.0f * row, 276.0f + 140.0f * row};
        last = chapter;
    }
    // Runs backwards so that an earlier mark is painted over a later one where they overlap.
    for (std::uint32_t m = count; m-- > 0;) {
        const Mark& mark = marks[m];
        float alpha = baseAlpha;
        if (mark.y < 276.0f) {
            alpha *= std::max(0.0f, 1.0f - std::fabs((mark.y - 276.0f) / 140.0f));
        }
        // The first mark has previous -1 and gets no strip above it.
        if (mark.previous >= 0) {
            cell(sheet0, 0, 1200, 1760, 64, mark.x, mark.y - 54.0f, 1760, 64, 1, 1, 1, alpha, 0);
        }
        cell(sheet0, 1184, 400, 464, 80, mark.x, mark.y, 464, 80, 1, 1, 1, alpha, 0);
        cell(sheet0, 1184, 676.0f + 52.0f * static_cast<float>(mark.chapter), 240, 52, mark.x + 40.0f, mark.y + 8.0f,
             240, 52, 1, 1, 1, alpha, 0);
        if (table == nullptr) {
            continue;
        }
        for (const RouteMenuTable::ChapterData& c : table->chapters) {
            if (c.chapter != mark.chapter) {
                continue;
            }
            // Two two-digit numbers with glyph cell 10 between them. For 3 and 12 the glyphs are
            // 0, 3, 10, 1, 2; the leading zero is skipped without advancing, so four glyphs stand
            // 18 pixels apart. The split expects numbers from 0 to 99.
            const std::int32_t glyphs[5] = {c.firstNumber / 10, c.firstNumber % 10, 10, c.secondNumber / 10,
                                            c.secondNumber % 10};
            float gx = mark.x + 290.0f;
            for (std::uint32_t k = 0; k < 5; ++k) {
                if ((k == 0 || k == 3) && glyphs[k] == 0) {
                    continue;
                }
                cell(sheet0, 1184.0f + 24.0f * static_cast<float>(glyphs[k]), 584, 24, 32, gx, mark.y + 25.0f, 24, 32,
                     1, 1, 1, alpha, 0);
                gx += 18.0f;
            }
        }
    }
}

void RouteMenu::drawTodoPanels(float baseAlpha, const float (*todoAt)[2]) {
    PTexture2D* sheet1 = sheetOf(sheets[1]);
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        const RouteEntry& lane = lanes[i];
        const std::uint32_t count = lane.todoCount;
        // The count test also protects the count - 1 below. The height test drops lanes without a
        // reported node and those whose node has scrolled to the top edge or past it.
        if (count == 0 || todoAt[i][1] <= 0.0f) {
            continue;
        }
        const float x = std::min(laneAlpha[i] * 10.0f, 1.0f) * baseAlpha * lane.panelAlpha;
        // The panel settles along the slant as it fades in: with laneAlpha 1 and x 0.5 it stands
        // 12 pixels higher and about 3 to the right, and at x 1 it is in place.
        const float d = laneAlpha[i] * -24.0f * (1.0f - x);
        const float px = todoAt[i][0] - 250.0f - kSlope * d;
        const float py = todoAt[i][1] + 52.0f + d;
        // The sheet has a separate panel picture for each number of rows, 152 texels apart: three
        // rows use v 488.
        cell(sheet1, 80, 184.0f + 152.0f * static_cast<float>(std::min(count, 8u) - 1), 432, 152, px, py, 432, 152, 1,
             1, 1, x, 0);
        bool greyed = false;
        for (std::uint32_t k = 0; k < count; ++k) {
            const NaviTextTable::NaviTextData* row = lane.todo[k];
            const bool priority = (row->flags & 2) != 0;
            const float bx = px + 32.0f + 19.0f - kSlope * 38.0f * static_cast<float>(k);
            const float by = py + 10.0f + 38.0f * static_cast<float>(k);
            cell(sheet1, priority ? 336.0f : 384.0f, 336, 48, 48, bx, by, 48, 48, 1, 1, 1, x, 0);
            fittedText(bx + 36.0f, by + 12.0f, row->text.text(), 26.0f, 280.0f, greyed ? kGreyText : 0xFFFFFFFFu, x);
            // Set after the row is drawn, so the first priority row stays white and those below it
            // turn grey: with priority on the second of four, the third and fourth are grey.
            greyed = greyed || priority;
        }
    }
}

void RouteMenu::drawBottomPanel() {
    const RouteNode* node = currentNode;
    if (node == nullptr || node->section == nullptr) {
        return;
    }
    const Section& s = *node->section;
    // Status depends on the route, and a shared section can be past on one route and ahead on
    // another, so the cursor's lane decides.
    const std::uint16_t route = cursorLane < lanes.count() ? lanes[cursorLane].route : currentRoute;
    const std::uint32_t status = nodeStatus(route, s.order);
    const bool hidden = isHidden(s);
    cell(sheetOf(sheets[0]), 0, 1088, 1728, 112, 96, 928, 1728, 112, 1, 1, 1, 1, 0);
    fittedText(422, 952, status == 2 || hidden ? screenText(511) : s.title.text(), 36.0f, 1000.0f, 0xFFFFFFFFu, 1.0f);
    std::int32_t label = 507;
    // Tested before the status, so with flag 26899 set the section of order 55 gets the label of a
    // past one in any case.
    if (s.order == 55 && getApp()->checkFlag(26899)) {
        label = 509;
    } else if (status == 1) {
        label = 509;
    } else if (status == 2) {
        label = 510;
    } else if (hidden) {
        label = 508;
    }
    UIDraw::text(1550, 952, screenText(label), 0xFFFFFFFFu, 1.0f, 36.0f, 1.0f);
    if (status == 2 || hidden) {
        fittedText(322, 992, screenText(512), 36.0f, 1300.0f, 0xFFFFFFFFu, 1.0f);
    } else if (!s.subtitle.empty()) {
        fittedText(322, 992, s.subtitle.text(), 36.0f, 1300.0f, 0xFFFFFFFFu, 1.0f);
    }
}

void RouteMenu::drawInfinityPrompt() {
    KX3App* app = getApp();
    const float t = std::min(2.5f * openTime, 1.0f);
    // Eases in from the left until openTime reaches 0.4: x starts at -260, is 115 at half the time
    // and stops at 240.
    const float x = 240.0f - 500.0f * (1.0f - t) * (1.0f - t);
    if (infinityEffect != nullptr) {
        infinityEffect->moveTo(x, 845.0f, 0.0f, 0);
        infinityEffect->render();
    }
    float white[4] = {1, 1, 1, 1};
    (void)app->drawIcon(app->getButtonIcon(3, 0), x + 143.0f, 827.0f, 39.0f, 39.0f, white, 1.0f);
    if (app->getMissionTracker().anyMasterCleared()) {
        (void)app->drawIcon(207, x + 143.0f + 39.0f + 27.3f, 829.5f, 33.54f, 33.54f, white, 1.0f);
    }
}
