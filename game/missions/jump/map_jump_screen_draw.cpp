// The map-jump screen's drawing in the 1920 x 1080 virtual screen: the
// captured field and the region pictures, markers, previews, icons and the
// pointer, the header, the tab bar, the title and the help strips.
#include <algorithm>
#include "game/draw/play_time_phase.h"
#include <cmath>
#include <cstdio>

#include "game/app/app_now_loading_host.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"
#include "game/field/field_map.h"
#include "game/missions/jump/map_jump_art.h"
#include "game/missions/jump/map_jump_screen.h"
#include "game/missions/map_jump_table.h"
#include "game/tables/text_tables.h"

using namespace MapJumpScreenValues;

namespace {

using MapJumpArt::drawCell;
using MapJumpArt::drawPicture;
using MapJumpArt::fillScreen;
using MapJumpArt::textureOf;

constexpr std::uint16_t kTabsHiddenFlag = 10488;
constexpr std::uint16_t kRegionChangeOffFlag = 10493;
constexpr std::uint32_t kWhiteImage = 0;
constexpr std::uint32_t kWindowSheet = 3;
constexpr std::uint32_t kPatternImage = 11;
constexpr float kPi = 3.14159265f;
// The field marker value an icon's badge shows for.
constexpr std::uint16_t kMarkerBadgeValue = 146;

// The marker kind of an icon kind's badge (kinds 0-19).
constexpr std::uint16_t kMarkerKinds[20] = {1, 2, 3, 4, 5, 6, 7, 8, 23, 3925, 11, 10, 12, 13, 14, 15, 37, 35, 38, 39};

}  // namespace

// The range check keeps kinds of 20 and above from reading past the table; kind 8 gives 23.
std::uint16_t mapJumpMarkerKind(std::uint16_t iconKind) { return iconKind < 20 ? kMarkerKinds[iconKind] : 0; }

// Layers go from back to front: background, overview, previews and icons, lists, header, tabs,
// title, help strips and finally the dimming. Parts that belong to the map view fade by b while
// the overview fades in by c.
void MapJumpScreen::render() {
    if (state == kClosed) {
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // The background fades in over the first 0.2 of the open time, so 0.05 gives 0.25. A region
    // change holds it at full, since the screen is already up.
    const float a = state == kRegionChange ? 1.0f : std::min(m_openTime, 0.2f) / 0.2f;
    const float c = overviewOpen != 0 ? m_overviewFade.current : 0.0f;
    const float b = 1.0f - c;
    if (displayMode == 0) {
        drawBackground(a, b);
    }
    if (overviewOpen != 0) {
        m_overview.render();
        if (!m_overview.isFinished()) {
            // The pointer stays at the middle of the screen because the overview camera aims at
            // the target; panning moves the picture beneath it.
            renderCursor(960.0f, 540.0f, m_overview.opacity.current);
        }
    }
    if (c < 1.0f) {
        drawPreviewsAndIcons(b);
    }
    for (ShortCutMenu& list : m_lists) {
        // Art and wave value are handed over before each draw, so the lists follow the sheet as it
        // is now, including when it has no texture.
        list.setArt(textureOf(m_sheet), app->getSystemTexture(kWindowSheet), getWave());
        list.render();
    }
    drawHeader();
    if (c < 1.0f) {
        renderRegionTabs(getWave(), b);
    }
    if (displayMode == 0) {
        drawTitle();
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float s = m_headerSlide.current;
    if (c < 1.0f) {
        if (displayMode != 0) {
            const TextTable* texts = app->getTables().text;
            const char* caption = texts != nullptr ? texts->find(displayMode == 1 ? 497 : 498) : nullptr;
            if (caption != nullptr) {
                (void)app->drawPlainTextAt(188.0f, 58.0f, caption, 0xFFFFFFFFu, 0.0f, 1.0f, 36.0f, 1.0f, 0xA0201000u, 0,
                                           0);
            }
        } else {
            // The two help strips pass each other during the overview fade. At c = 0.25 this one
            // stands at x 282 and the overview's at 218 with a quarter of its opacity. This one
            // stays opaque until c reaches 1 and it is skipped.
            drawCell(textureOf(m_sheet), 0.0f, flag(kLocalModeFlag) ? 0.0f : 128.0f, 480.0f, 64.0f, 266.0f + 64.0f * c,
                     s + 61.0f, 480.0f, 64.0f, white);
        }
    }
    if (state == kOverview) {
        const float strip[4] = {1.0f, 1.0f, 1.0f, c};
        drawCell(textureOf(m_sheet), 0.0f, 64.0f, 480.0f, 64.0f, 266.0f - 64.0f * b, s + 61.0f, 480.0f, 64.0f, strip);
    }
    // Drawn last so that it darkens everything above, the header and title included.
    if (m_dimming.current > 0.0f) {
        fillScreen(0.0f, 0.0f, 0.0f, m_dimming.current);
    }
}

void MapJumpScreen::drawBackground(float a, float b) {
    KX3App* app = getApp();
    // If there is no capture of the field, the white system image fills its place.
    Zizuz::PRendering::PTexture2D* capture = app->getNowLoadingHost().getCaptureTexture();
    const float full[4] = {1.0f, 1.0f, 1.0f, a};
    (void)drawTexture(capture != nullptr ? capture : app->getSystemTexture(kWhiteImage), 0.0f, 0.0f, 0.0f, 0.0f,
                      1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, full, nullptr, 0);
    fillScreen(0.0f, 0.0f, 0.0f, 0.2f * a);
    // The pattern scrolls by at most two whole repeats: a phase of 5000 gives -1, and 9999 nearly
    // -2. The jump back to 0 therefore lands on the same picture.
    const float offset = -0.0002f * static_cast<float>(playTimePhaseMs(app->getPlayTime(), 10.0) % 10000);
    const float pattern[4] = {0.0f, 0.0f, 0.0f, 0.15f};
    (void)drawTexture(app->getSystemTexture(kPatternImage), 0.0f, 0.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, offset,
                      21.0f, 6.3f + offset, 0.0f, pattern, nullptr, 0);
    const float f = m_frontOpacity.current;
    const bool overlay = m_overlay != nullptr && textureOf(m_overlay) != nullptr;
    // The region pictures are left out only when the local mode flag is set and the overlay has a
    // texture; while the overlay has none they still fill the screen.
    if (!flag(kLocalModeFlag) || !overlay) {
        if (f < 1.0f) {
            const float back[4] = {1.0f, 1.0f, 1.0f, (1.0f - f) * b};
            // The two picture slots cross-fade, the XOR picking the one not in front, so the index
            // has to be 0 or 1. At f = 0.25 the front has a quarter of the opacity and the back
            // three quarters.
            drawPicture(m_regionPictures[frontPicture ^ 1u], 0.0f, 0.0f, 2048.0f, 2048.0f, back);
        }
        const float front[4] = {1.0f, 1.0f, 1.0f, f * b};
        // Drawn 2048 square from the screen's corner, so the right and lower parts fall outside
        // the 1920 by 1080 area. Map points are used as screen coordinates without scaling, so a
        // change of this size or position would shift pictures against markers and pointer.
        drawPicture(m_regionPictures[frontPicture], 0.0f, 0.0f, 2048.0f, 2048.0f, front);
    }
    const float markers[4] = {1.0f, 1.0f, 1.0f, f};
    for (const RegionMarker& m : regionMarkers) {
        // Id 0 marks an unused entry; ids start at 1.
        if (m.region != region || m.id == 0) {
            continue;
        }
        // The sheet holds five cells to a row: id 7 becomes index 6, which is column 1, row 1, at
        // texel (192, 192).
        const float cx = static_cast<float>((m.id - 1) % 5) * 192.0f;
        const float cy = static_cast<float>((m.id - 1) / 5) * 192.0f;
        drawCell(textureOf(m_markerSheet), cx, cy, 192.0f, 192.0f, m.x - 96.0f, m.y - 96.0f, 192.0f, 192.0f, markers);
    }
    renderHereMarker(f);
    if (overlay) {
        const float o = m_overlayOpacity.current;
        // Outside local mode the region picture is still visible below, so it is darkened in step
        // with the overlay's own fade.
        if (!flag(kLocalModeFlag)) {
            fillScreen(0.0f, 0.0f, 0.0f, 0.5f * f * b * o);
        }
        const float colour[4] = {1.0f, 1.0f, 1.0f, f * b * o};
        drawPicture(m_overlay, 0.0f, 0.0f, 2048.0f, 2048.0f, colour);
    }
}

void MapJumpScreen::drawPreviewsAndIcons(float b) {
    const bool flat = isFlatList();
    const float s = m_headerSlide.current;
    // Ties the previews to the header slide at half its distance in the opposite direction: 732
    // with the header at 0, and 796 when it is at -128.
    const float y = 732.0f + 64.0f * (-s / 128.0f);
    const float fadeIn = std::min(m_previewClock, 0.2f) / 0.2f;
    KX3App* app = getApp();
    Zizuz::PRendering::PTexture2D* frame = app->getSystemTexture(kWhiteImage);
    // The dark frame does not take the fade-in, so it is at its full strength for v while the
    // picture still appears on top of it.
    const auto preview = [&](TextureEntry* picture, float x, float py, float v) {
        const float frameColour[4] = {0.0f, 0.0f, 0.0f, 0.6f * v};
        (void)fillRect(frame, x, py, 480.0f, 320.0f, frameColour);
        const float colour[4] = {1.0f, 1.0f, 1.0f, v * fadeIn};
        drawPicture(picture, x, py, 512.0f, 512.0f, colour);
    };
    if (!flat && textureOf(m_groupPreview) != nullptr) {
        preview(m_groupPreview, 106.0f, y, b);
    }
    // In regions 7 and 10 the flat list shows no map icons, and their layout is not run either.
    if (flat && region != 7 && region != 10) {
        renderNaviIcons(false, b);
    }
    if (textureOf(m_destinationPreview) != nullptr) {
        // With two lists, the destination preview fades with the second list and sits 48 right of
        // and 40 above the group preview, which it partly covers.
        const float v = flat ? b : b * m_lists[1].opacity.current;
        preview(m_destinationPreview, flat ? 106.0f : 154.0f, flat ? y : y - 40.0f, v);
    }
    // The legend comes after the previews because its rows lie on top of them.
    if (!flat) {
        renderNaviIcons(true, b);
    }
    drawMapCursor(b);
}

// Finds the map point for the list cursors and lets the pointer glide there. The first list gives
// a point and the second may replace it with a more precise one.
void MapJumpScreen::drawMapCursor(float b) {
    const MapJumpTable* table = getTable();
    if (table == nullptr) {
        return;
    }
    const bool flat = isFlatList();
    std::int32_t px = 0;
    std::int32_t py = 0;
    const ListMenuEntry* first = m_lists[0].isShown() ? m_lists[0].getCursorEntry() : nullptr;
    // Entries with a negative value have no destination and give no point.
    if (first != nullptr && first->value >= 0) {
        const auto id = static_cast<std::uint16_t>(first->extra);
        // The same id is looked up among destinations in a flat list, but among group headers when
        // the first list holds groups.
        if (const MapJumpData* d = flat ? table->findDestination(id) : table->findGroupHeader(id)) {
            px = d->mapX;
            py = d->mapY;
        }
    }
    const ListMenuEntry* second = !flat && secondListOpen != 0 ? m_lists[1].getCursorEntry() : nullptr;
    if (second != nullptr && second->value >= 0) {
        const MapJumpData* d = table->findDestination(static_cast<std::uint16_t>(second->value));
        const MapJumpRegionData* r = table->findRegionByGroup(cursorGroup);
        // The destination replaces the group's point only if both its coordinates are set and its
        // region is not marked as lacking a detail map. Otherwise the pointer stays on the group.
        if (d != nullptr && !(r != nullptr && r->detailMap == 0) && d->mapX != MapJumpTable::kNoMapPoint &&
            d->mapY != MapJumpTable::kNoMapPoint) {
            px = d->mapX;
            py = d->mapY;
        }
    }
    // A point of (0, 0) stands for none. Clearing the valid flag makes the next point appear in
    // place instead of gliding in from the old one.
    if (px == 0 && py == 0) {
        m_cursorValid = false;
        return;
    }
    const float tx = static_cast<float>(px) + 3.0f;
    const float ty = static_cast<float>(py) + 16.0f;
    // Each call covers half the remaining way: from 100 towards 200 the pointer goes to 150, 175,
    // 187.5. The speed thus follows the frame rate.
    if (m_cursorValid) {
        m_cursorPoint[0] += (tx - m_cursorPoint[0]) * 0.5f;
        m_cursorPoint[1] += (ty - m_cursorPoint[1]) * 0.5f;
    } else {
        m_cursorPoint[0] = tx;
        m_cursorPoint[1] = ty;
    }
    m_cursorValid = true;
    renderCursor(m_cursorPoint[0], m_cursorPoint[1], b);
}

void MapJumpScreen::renderCursor(float x, float y, float opacity) {
    // The absolute sine gives a hop of 0 to 6 that repeats with every whole unit of the animation
    // clock.
    const float bob = std::fabs(std::sin(kPi * m_animationClock)) * 6.0f;
    const float shadow[4] = {0.0f, 0.0f, 0.0f, opacity * 0.5f};
    const float angle = 20.0f * kPi / 180.0f;
    // The shadow moves away as the pointer rises: at the top of the hop it lies about 4 to the
    // left and 11 lower than at rest. The offset needs the angle in radians, while drawCell takes
    // the same 20 in degrees.
    const float sx = x - std::sin(angle) * 2.0f * bob;
    const float sy = y - 8.0f + std::cos(angle) * 2.0f * bob;
    // The cell is squashed to half height and turned about its bottom centre, which lands exactly
    // on (sx, sy).
    drawCell(textureOf(m_sheet), 224.0f, 224.0f, 80.0f, 96.0f, sx - 40.0f, sy - 48.0f, 80.0f, 48.0f, shadow, 20.0f,
             40.0f, 48.0f);
    const float colour[4] = {1.0f, 1.0f, 1.0f, opacity};
    drawCell(textureOf(m_sheet), 224.0f, 224.0f, 80.0f, 96.0f, x - 40.0f, y - bob - 96.0f, 80.0f, 96.0f, colour);
}

void MapJumpScreen::renderHereMarker(float opacity) {
    const MapJumpTable* table = getTable();
    // Kind 0 means there is no marker to show, and flat lists never show it.
    if (hereMarker.kind == 0 || isFlatList() || table == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    // A marker with a group stands at the group header's map point, and only in that header's
    // region. Without a group it uses its own coordinates, provided its region is the shown one
    // and has an overview position.
    if (hereMarker.group != 0) {
        const MapJumpData* h = table->findGroupHeader(hereMarker.group);
        if (h == nullptr || h->region != region) {
            return;
        }
        x = h->mapX;
        y = h->mapY;
    } else if (hereMarker.region == region && table->hasOverviewPosition(hereMarker.region)) {
        x = hereMarker.x;
        y = hereMarker.y;
    } else {
        return;
    }
    const double t = getApp() != nullptr ? getApp()->getPlayTime() : 0.0;
    // Shifts the sine into 0 to 1, one pulse taking about 1.57 seconds of play time.
    const float e = (static_cast<float>(std::sin(4.0 * t)) + 1.0f) / 2.0f;
    // Kinds start at 1 and lie side by side: kind 1 at 736, kind 2 at 864.
    const float cellX = static_cast<float>(hereMarker.kind - 1) * 128.0f + 736.0f;
    const float base[4] = {1.0f, 1.0f, 1.0f, (0.7f + 0.3f * e) * opacity};
    drawCell(textureOf(m_sheet), cellX, 352.0f, 128.0f, 64.0f, x - 64.0f, y - 64.0f, 128.0f, 64.0f, base);
    const float arrow[4] = {1.0f, 1.0f, 1.0f, opacity};
    // The arrow sinks by up to 8 while the base below brightens, both following the same pulse.
    drawCell(textureOf(m_sheet), cellX, 288.0f, 128.0f, 64.0f, x - 64.0f, y - 122.0f + 8.0f * e, 128.0f, 64.0f, arrow);
}

// Serves two views of the same slots: icons placed on the map, or the legend row for the
// destination under the cursor.
void MapJumpScreen::renderNaviIcons(bool legend, float opacity) {
    KX3App* app = getApp();
    if (!legend) {
        // The map view reads slot positions, so they have to be laid out before the loop; the
        // legend works out its own.
        layoutNaviIcons(cursorGroup);
    }
    const float angle = getWave() * 2.5f;
    std::uint32_t drawn = 0;
    // Runs from the last slot down, so lower slots are drawn over higher ones. The counter is
    // signed because the loop ends at -1.
    for (std::int32_t n = static_cast<std::int32_t>(kIconSlotCount) - 1; n >= 0; --n) {
        const NaviIconSlot& icon = getNaviIcon(static_cast<std::uint32_t>(n));
        if (icon.active == 0) {
            continue;
        }
        float x = 0.0f;
        float y = 0.0f;
        if (legend) {
            if (icon.destination != cursorDestination || icon.kind >= 20) {
                continue;
            }
            // Six icons fill a row and further rows stack upwards: the seventh starts again at x
            // 220, with y 896.
            x = 220.0f + 64.0f * static_cast<float>(drawn % 6);
            y = 952.0f - 56.0f * static_cast<float>(drawn / 6);
        } else {
            if (icon.group != cursorGroup) {
                continue;
            }
            if (flag(kLocalModeFlag) && shownImage != 0 && getTable() != nullptr) {
                const MapJumpData* d = getTable()->findDestination(icon.destination);
                // In local mode, icons whose destination lies on a different map image are
                // skipped; an image of 0 does not exclude an icon.
                if (d != nullptr && d->mapImage != 0 && d->mapImage != shownImage) {
                    continue;
                }
            }
            x = static_cast<float>(icon.x) + 36.0f;
            y = static_cast<float>(icon.y) + 10.0f;
        }
        // Counted only after the filters, so skipped slots leave no gaps in the legend.
        ++drawn;
        float cellX = 0.0f;
        float cellY = 0.0f;
        if (icon.kind < 20) {
            // Kinds below 20 sit ten to a row with 192 between rows: kind 13 is at (288, 832).
            // Kinds from 20 on have their own row, kind 21 at (576, 448).
            cellX = 96.0f * static_cast<float>(icon.kind % 10);
            cellY = 640.0f + 96.0f * 2.0f * static_cast<float>(icon.kind / 10);
        } else {
            cellX = 480.0f + 96.0f * static_cast<float>(icon.kind - 20);
            cellY = 448.0f;
        }
        // The second form of an icon lies 96 below the first and is used in the legend and for
        // icons with a spread count.
        if (legend || icon.spreadCount != 0) {
            cellY += 96.0f;
        }
        const float colour[4] = {1.0f, 1.0f, 1.0f, opacity};
        // The pivot (48, 64) falls on the point (x, y). The badges below choose theirs to hit the
        // same point, so they swing together with the icon.
        drawCell(textureOf(m_sheet), cellX, cellY, 96.0f, 96.0f, x - 48.0f, y - 64.0f, 96.0f, 96.0f, colour, angle,
                 48.0f, 64.0f);
        const std::uint32_t badge = icon.getBadgeState(app);
        if (badge == 1) {
            drawCell(textureOf(m_sheet), 864.0f, 448.0f, 96.0f, 96.0f, x - 48.0f, y - 64.0f, 96.0f, 96.0f, colour,
                     angle, 48.0f, 64.0f);
        } else if (badge >= 2) {
            // State 3 shows the badge at 35 percent brightness, state 2 at full.
            const float k = badge == 3 ? 0.35f : 1.0f;
            const float tint[4] = {k, k, k, opacity};
            drawCell(textureOf(m_sheet), 864.0f, 544.0f, 96.0f, 96.0f, x - 48.0f, y - 64.0f, 96.0f, 96.0f, tint,
                     angle, 48.0f, 64.0f);
            // Tested only in these states, since it collects the field's markers anew for each
            // icon drawn.
            if (icon.kind < 20 && hasMarkerBadge(mapJumpMarkerKind(icon.kind))) {
                drawCell(textureOf(m_sheet), 400.0f, 224.0f, 48.0f, 48.0f, x - 4.0f, y - 64.0f, 48.0f, 48.0f, tint,
                         angle, 4.0f, 64.0f);
            }
        }
    }
}

bool MapJumpScreen::hasMarkerBadge(std::uint16_t markerKind) const {
    const FieldMap* field = fieldMap();
    if (field == nullptr) {
        return false;
    }
    Zizuz::PArray<std::uint16_t> values;
    field->collectCharaMarkerIcons(markerKind, values);
    for (const std::uint16_t value : values) {
        if (value == kMarkerBadgeValue) {
            return true;
        }
    }
    return false;
}

void MapJumpScreen::drawHeader() {
    KX3App* app = getApp();
    const float s = m_headerSlide.current;
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The header takes the smaller value when no tab row is shown below it, in the overview or
    // with the tabs-hidden flag set.
    const float height = state == kOverview || flag(kTabsHiddenFlag) ? 180.0f : 216.0f;
    if (Zizuz::PRendering::PTexture2D* sheet = app->getSystemTexture(kWindowSheet)) {
        drawThreeSliceSymmetric(sheet, 0.0f, s - 32.0f, 1920.0f, 64.0f, 0.0f, 0.0f, 32.0f, 32.0f, white, nullptr, height,
                                1.0f, 0);
    }
    if (displayMode == 0) {
        drawCell(textureOf(m_sheet), 752.0f, 288.0f, 240.0f, 152.0f, 46.0f, s - 13.0f, 240.0f, 152.0f, white);
    }
}

void MapJumpScreen::drawTitle() {
    KX3App* app = getApp();
    const TextTable* texts = app->getTables().text;
    const float s = m_headerSlide.current;
    const bool hidden = flag(kTabsHiddenFlag);
    char text[512] = {};
    float y = 0.0f;
    float maxWidth = 320.0f;
    if (state == kOverview) {
        // The overview's text contains button tags that have to be expanded, while the other title
        // is copied as it stands.
        const char* source = texts != nullptr ? texts->find(499) : nullptr;
        (void)app->expandButtonTags(text, sizeof text, source != nullptr ? source : "", false);
        y = 90.0f + s;
        maxWidth = 980.0f;
    } else {
        const char* source = texts != nullptr ? texts->find(487) : nullptr;
        // The table text goes in as an argument, so a percent sign in it is not read as a format.
        // Anything beyond 511 characters is cut off.
        std::snprintf(text, sizeof text, "%s", source != nullptr ? source : "");
        y = (hidden ? 90.0f : 180.0f) + s;
    }
    std::int32_t width = 0;
    (void)app->getTextSize(text, 36.0f, 0, &width, nullptr);
    // Text that is too wide is shrunk to fit: 640 measured against a limit of 320 gives 0.5. A
    // width of zero keeps the scale at 1 and avoids the division.
    const float scale = width > 0 && static_cast<float>(width) > maxWidth ? maxWidth / static_cast<float>(width) : 1.0f;
    const float w = static_cast<float>(width) * scale;
    if (state != kOverview && !hidden) {
        const float plate[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (Zizuz::PRendering::PTexture2D* sheet = app->getSystemTexture(kWindowSheet)) {
            // The plate starts 32 left of the text and ends 32 past the screen's right edge,
            // hiding its end cap. For w = 320 it runs from 1456 to 1952.
            drawThreeSliceSymmetric(sheet, 1808.0f - w - 32.0f, y - 4.0f, 1920.0f - (1808.0f - w - 32.0f) + 32.0f, 64.0f,
                                    0.0f, 64.0f, 32.0f, 32.0f, plate, nullptr, 48.0f, 1.0f, 0);
        }
    }
    // The title turns grey while the confirmation is open.
    const std::uint32_t colour = confirmOpen != 0 ? 0xFF7F7F7Fu : 0xFFFFFFFFu;
    (void)app->drawPlainTextAt(1808.0f - w, y, text, colour, 0.0f, 1.0f, 36.0f, scale, 0xA0201000u, 0, 0);
}

// Draws the tab bar and also advances the tabs' animated offsets, so it changes state and should
// run once per frame.
void MapJumpScreen::renderRegionTabs(float wave, float opacity) {
    KX3App* app = getApp();
    const MapJumpRegionTabs& tabs = regionTabs;
    if (flag(kTabsHiddenFlag) || tabs.currentRegion < 1 || tabs.currentRegion > 13 || tabs.tabCount == 0 ||
        opacity == 0.0f) {
        return;
    }
    const float s = m_headerSlide.current;
    const float white[4] = {1.0f, 1.0f, 1.0f, opacity};
    if (Zizuz::PRendering::PTexture2D* sheet = textureOf(m_sheet)) {
        drawThreeSliceSymmetric(sheet, 816.0f - 816.0f, s + 120.0f, 1632.0f, 72.0f, 480.0f, 0.0f, 32.0f, 32.0f, white,
                                nullptr, 72.0f, 1.0f, 0);
    }
    for (std::uint16_t i = 0; i < tabs.tabCount; ++i) {
        // The cursor's tab stands 14 higher than the others. Offsets cover 35 percent of the gap
        // per call, 103 going to 98.1 and onwards; before the first draw they are set directly.
        const float target = i == tabs.cursor ? 89.0f : 103.0f;
        float& offset = regionTabs.offsets[i];
        offset = regionTabs.offsetsSet ? offset + (target - offset) * 0.35f : target;
        const std::uint16_t r = tabs.tabs[i];
        const float x = 898.0f + 240.0f * static_cast<float>(i);
        // Tab cells lie two to a row: region 5 is at (752, 144). Cell 0 is the highlight laid over
        // the cursor's tab.
        drawCell(textureOf(m_sheet), static_cast<float>(r % 2) * 272.0f + 480.0f, static_cast<float>(r / 2) * 72.0f,
                 272.0f, 72.0f, x - 136.0f, s + offset, 272.0f, 72.0f, white);
        if (i == tabs.cursor) {
            drawCell(textureOf(m_sheet), 480.0f, 0.0f, 272.0f, 72.0f, x - 136.0f, s + offset, 272.0f, 72.0f, white);
        }
    }
    // Set after the loop, so that on the first draw every tab takes its target and none eases from
    // an old value.
    regionTabs.offsetsSet = true;
    if (tabs.canSwitch(app)) {
        const bool grey = flag(kTabsHiddenFlag) || overviewOpen != 0 || flag(kRegionChangeOffFlag);
        // The two arrows sway in opposite directions, and stand still while region changes are
        // switched off.
        const float w = flag(kRegionChangeOffFlag) ? 0.0f : wave;
        const float k = grey ? 0.45f : 1.0f;
        float colour[4] = {k, k, k, opacity};
        (void)app->drawIcon(196, 844.0f + w, s + 92.0f, 72.0f, 48.0f, colour, 1.0f);
        (void)app->drawIcon(198, 900.0f + 240.0f * static_cast<float>(tabs.tabCount) - w, s + 92.0f, 72.0f, 48.0f,
                            colour, 1.0f);
    }
}
