// The full map over the frozen field: the captured field picture and the
// rendered map, the header band with the place name and the help line, the
// legend of the icon kinds drawn this frame, the to-do rows, and inside the
// map pass the place labels and the compass needle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/rendering/camera.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/panel_strips.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/map_records.h"
#include "game/missions/minimap/minimap_screen.h"
#include "game/missions/minimap_work.h"
#include "game/tables/quest_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector3;
using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kMapRadians = 0.017453292f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGrey = 0xFF808080u;
// Alpha 160, red 32, green 16, blue 0.
constexpr std::uint32_t kTextShadow = 0xA0201000u;
constexpr std::uint32_t kBlackShadow = 0xFF000000u;
constexpr std::int32_t kHelpText = 37;
// The five header pieces are cut from the texture at these positions and widths. The second is
// squeezed from 298 to 256 and the fourth stretched from 400 to 464, so the drawn widths add up to
// the full 1920.
constexpr float kHeaderSrcX[5] = {2.0f, 322.0f, 620.0f, 880.0f, 1300.0f};
constexpr float kHeaderSrcWidth[5] = {320.0f, 298.0f, 260.0f, 400.0f, 620.0f};
constexpr float kHeaderWidth[5] = {320.0f, 256.0f, 260.0f, 464.0f, 620.0f};
constexpr std::uint32_t kWaitingReport = 394;
constexpr std::uint32_t kNoReport = 399;

const char* tableText(const KX3App& app, std::int32_t id) {
    const TextTable* texts = app.getTables().text;
    return texts != nullptr ? texts->find(id) : nullptr;
}

PTexture2D* targetTexture(const PostProcessTargets::Target* target) {
    return target != nullptr ? static_cast<PTexture2D*>(target->m_texture) : nullptr;
}

// Stretches a texture region over the whole 1920 by 1080 screen. A null texture becomes the white
// image, so a missing capture still gives a flat fill in the given colour instead of a hole.
void screenQuad(PTexture2D* texture, const float* colour, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f,
                float v1 = 1.0f) {
    if (texture == nullptr) {
        texture = UIServices::systemTexture(UIServices::kImageWhite);
    }
    (void)UIDraw::textureRect(texture, 0.0f, 0.0f, 1920.0f, 1080.0f, u0, v0, u1, v1, 0.0f, colour, nullptr, nullptr,
                              0);
}

}  // namespace

// Each row holds a bit of iconKinds, a text id and an icon number. Table order is the order down
// the screen, not bit order. Bits 4 and 5 share text 44 with different icons, so both set give two
// lines. Bits must stay below 32, because they shift a 32-bit one.
const MinimapScreen::LegendRow MinimapScreen::kLegendRows[kLegendRowCount] = {
    {0, 38, 144},   {4, 44, 396},   {5, 44, 154},   {6, 45, 155},   {7, 46, 156},   {8, 47, 129},
    {9, 48, 145},   {17, 50, 130},  {19, 63, 391},  {20, 64, 392},  {21, 59, 399},  {22, 62, 133},
    {2, 40, 149},   {18, 58, 132},  {29, 60, 397},  {30, 61, 398},  {27, 68, 211},  {28, 69, 212},
    {25, 66, 209},  {26, 57, 134},  {23, 65, 208},  {24, 67, 210},  {31, 70, 213},  {15, 43, 142},
    {14, 56, 153},  {1, 39, 159},   {13, 55, 158},  {11, 51, 128},  {12, 52, 137},  {3, 41, 147},
    {10, 71, 148},
};

// Draws back to front, so the order of the calls is the layering. The fade value drives the alpha
// of the backgrounds, legend and to-do rows, while the slide value moves the header band and its
// two texts vertically together.
void MinimapScreen::drawFullMapOverlay() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float a = m_work.fullMapFade.current;
    const float s = m_work.fullMapSlide.current;
    const PostProcessTargets& targets = app->getPostProcessTargets();
    const float grey[4] = {0.35f, 0.35f, 0.35f, a};
    screenQuad(targetTexture(targets.capture[1]), grey);
    screenQuad(targetTexture(targets.capture[0]), grey);
    const float faded[4] = {1.0f, 1.0f, 1.0f, a};
    // Checked here because screenQuad would turn a null texture into a white sheet over the field
    // picture.
    if (m_fullMapColour != nullptr) {
        screenQuad(Zizuz::PPostProcessing::getTargetTexture(m_fullMapColour), faded);
    }
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    const float w1 = UIDraw::textureWidth(window1);
    const float h1 = UIDraw::textureHeight(window1);
    const float tint[4] = {1.0f, 1.0f, 1.0f, a / 2.0f};
    // Stretches a 30 by 30 texel patch of the window texture over everything drawn so far, at half
    // the fade's alpha.
    screenQuad(window1, tint, 249.0f / w1, 345.0f / h1, 279.0f / w1, 375.0f / h1);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    drawSegmentRow(UIServices::systemTexture(UIServices::kImageWindow4), 0.0f, s, 160.0f, 2.0f, 160.0f, 5,
                   kHeaderSrcX, kHeaderSrcWidth, kHeaderWidth, white, nullptr);
    if (const char* place = app->getPlaceName(); place != nullptr && place[0] != '\0') {
        const float width = UIDraw::textWidth(place, 64.0f);
        // Names wider than 484 are scaled to fit: a width of 605 gives a factor of 0.8.
        UIDraw::text(188.0f, s + 58.0f, place, kWhite, 1.0f, 64.0f, width > 484.0f ? 484.0f / width : 1.0f);
    }
    if (const char* help = tableText(*app, kHelpText); help != nullptr) {
        char expanded[512];
        if (app->expandButtonTags(expanded, sizeof expanded, help, false)) {
            const float width = UIDraw::textWidth(expanded, 36.0f);
            // Right-aligned to x 1808. The width is capped at 980, so a long line starts at 828
            // and is shrunk to end at the same edge.
            UIDraw::text(1808.0f - std::min(width, 980.0f), s + 88.0f, expanded, kWhite, 1.0f, 36.0f,
                         width > 980.0f ? 980.0f / width : 1.0f, kTextShadow);
        }
    }
    const bool report = hasReportWaiting(*app);
    float y = 160.0f;
    for (const LegendRow& row : kLegendRows) {
        // Kinds not drawn this frame, or without a text, are skipped before y advances, so the
        // remaining rows close up without gaps.
        const char* text = (m_work.iconKinds & (1u << row.bit)) != 0 ? tableText(*app, row.text) : nullptr;
        if (text == nullptr) {
            continue;
        }
        char line[96];
        // Only the row whose icon is 399 changes: it shows 394 while a report is waiting.
        const std::uint32_t icon = row.icon == kNoReport && report ? kWaitingReport : row.icon;
        // The icon is written as an inline tag before the text, such as "#144I " for the first
        // row, and is drawn by the tagged text call. A longer line is cut to 95 bytes.
        std::snprintf(line, sizeof line, "#%uI %s", static_cast<unsigned>(icon), text);
        const float colour[4] = {1.0f, 1.0f, 1.0f, a};
        app->drawTaggedTextAt(96, static_cast<std::int32_t>(y), line, colour, nullptr, a, 36.0f, 1.0f, 0.0f, 1.0f,
                              0.0f, 0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, 3);
        y += 40.0f;
    }
    const FieldMap* map = field();
    const NaviTextTable* navi = app->getTables().naviText;
    // The to-do rows come last because they alone need the field and its text table; the header
    // and legend are already drawn by now.
    if (map == nullptr || navi == nullptr) {
        return;
    }
    const UIItem_ActiveTodo& todo = map->getActiveTodo();
    for (std::uint32_t i = 0; i < UIItem_ActiveTodo::kCapacity; ++i) {
        const NaviTextTable::NaviTextData* row = todo.at(i) != 0 ? navi->find(todo.at(i)) : nullptr;
        if (row == nullptr || row->text.empty()) {
            continue;
        }
        // The position follows the slot and not the number of rows drawn, so an empty slot leaves
        // a gap. Slot 2 sits at 452. Plates are 48 high but 42 apart, so neighbours overlap by 6.
        const float top = 368.0f + 42.0f * static_cast<float>(i);
        const float plate[4] = {1.0f, 1.0f, 1.0f, a};
        UIDraw::threeSlice(window1, 1464.0f, top, 420.0f, 48.0f, 480.0f, 336.0f, 24.0f, 48.0f, 24.0f, plate, nullptr,
                           48.0f, 1.0f, 0);
        const bool done = (row->flags & 0x2u) != 0;
        // Flag 0x2 wins over 0x4: with both set the done icon at 336 is used and the text turns
        // grey.
        const float iconX = done ? 336.0f : (row->flags & 0x4u) != 0 ? 432.0f : 384.0f;
        (void)UIDraw::textureRect(window1, 1483.0f, top + 1.0f, 1531.0f, top + 49.0f, iconX / w1, 336.0f / h1,
                                  (iconX + 48.0f) / w1, 384.0f / h1, 0.0f, plate, nullptr, nullptr, 0);
        const char* text = row->text.c_str();
        const float width = UIDraw::textWidth(text, 26.0f);
        UIDraw::text(1519.0f, top + 12.0f, text, done ? kGrey : kWhite, a, 26.0f,
                     width > 280.0f ? 280.0f / width : 1.0f, kTextShadow);
    }
}

// Places each label by turning the box's mark offset into world space, scaling it to the map and
// projecting it with camera 0. The cheaper tests on the box come before the projection, and the
// height tests after it.
void MinimapScreen::drawFullMapLabels() {
    KX3App* app = getApp();
    FieldMap* map = field();
    const PlaceTable* places = app != nullptr ? app->getTables().place : nullptr;
    if (map == nullptr) {
        return;
    }
    const CharWork* player = map->getPlayerChara();
    const float playerHeight = player != nullptr ? player->getPosition().getY() : 0.0f;
    float viewProjection[16];
    const Zizuz::Math::Matrix4 vp = Zizuz::PRendering::getDeviceViewProjection(*app->renderer.m_cameras[0]);
    for (int column = 0; column < 4; ++column) {
        for (int n = 0; n < 4; ++n) {
            // Flattened column by column, so element n of a column lands at column * 4 + n.
            viewProjection[column * 4 + n] = vp.getCol(column)[n];
        }
    }
    for (const EntryBox* box : map->getEntryBoxes()) {
        if (box == nullptr || box->kind != EntryBox::kPlain || (box->flags & (1u << 8)) != 0) {
            continue;
        }
        Vector3 o(box->markPos[0], box->markPos[1], box->markPos[2]);
        if (o.getX() == 0.0f && o.getY() == 0.0f && o.getZ() == 0.0f) {
            // A mark offset of exactly zero counts as unset and becomes 5 units along the box's
            // own negative z, before the rotation below is applied.
            o = Vector3(0.0f, 0.0f, -5.0f);
        }
        const float c = std::cos(box->rotation[1]);
        const float sn = std::sin(box->rotation[1]);
        // Turns the offset about the y axis by the box's yaw. At 90 degrees the default (0, 0, -5)
        // becomes (-5, 0, 0).
        o = Vector3(o.getX() * c + o.getZ() * sn, o.getY(), -o.getX() * sn + o.getZ() * c);
        const Vector3 position(box->position[0], box->position[1], box->position[2]);
        if (m_work.areaOnly) {
            const float half = box->scale[2] * 0.5f;
            // Tests a point half the box's z scale along its turned z axis, in unscaled world
            // units, and not the label's own position.
            if (!m_work.isInShownArea(position + Vector3(sn * half, 0.0f, c * half))) {
                continue;
            }
        }
        // The ground height is added before scaling, so it must be in world units like the box
        // position.
        const Vector3 l = (position + o + Vector3(0.0f, m_ground, 0.0f)) * m_work.scale;
        const float point[3] = {l.getX(), l.getY(), l.getZ()};
        // x, y and the depth: the projection writes all three.
        float screen[3] = {0.0f, 0.0f, 0.0f};
        if (worldToScreen(screen, point, viewProjection, false) <= 0.0f) {
            continue;
        }
        const PlaceTable::Record* row = places != nullptr ? places->find(box->placeId) : nullptr;
        // A missing place table skips every label here instead of returning, so the compass needle
        // is still drawn.
        if (row == nullptr || box->onMinimap == 0) {
            continue;
        }
        // A sub-caption of at most one byte counts as empty and falls back to the place name.
        const char* text = std::strlen(row->secondSubCaption.text()) > 1 ? row->secondSubCaption.text() : row->name.text();
        const float width = UIDraw::textWidth(text, 24.0f);
        if (!isLabelOnScreen(screen[0], screen[1])) {
            continue;
        }
        const float h = std::fabs(playerHeight - (position.getY() + o.getY() + m_ground));
        // The fade only decides whether the label appears. A label that passes is drawn fully
        // opaque, and its height difference from the player shows as brightness.
        if (!(std::max(0.0f, heightFade(h, m_work.heightLow, m_work.heightHigh)) > 0.01f)) {
            continue;
        }
        // Brightness must stay within 0 to 1, or the value would spill into the next colour
        // channel. For example, 0.5 gives 127 and the grey 0xFF7F7F7F.
        const auto g = static_cast<std::uint32_t>(heightBrightness(h) * 255.0f);
        const std::uint32_t colour = 0xFF000000u | (g << 16) | (g << 8) | g;
        UIDraw::text(screen[0] - width / 2.0f, screen[1], text, colour, 1.0f, 24.0f, 1.0f, kBlackShadow);
    }
    if (!isPlaceFlagged()) {
        PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
        const float w1 = UIDraw::textureWidth(window1);
        const float h1 = UIDraw::textureHeight(window1);
        const KX3CameraMngr* cam = camera();
        // The map heading and the map's own yaw are in degrees and are converted, while the camera
        // yaw is used as radians. Heading 90, camera 0 and map yaw 30 give 60 degrees, about
        // 1.047.
        const float angle = map->getMapHeading() * kMapRadians -
                            ((cam != nullptr ? cam->getParam().yaw() : 0.0f) + m_work.yaw * kMapRadians);
        // The quad's corners run from -24 to 24 and -48 to 48 around (1786, 264), so the needle
        // turns about its centre.
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        (void)UIDraw::texture(window1, 1786.0f, 264.0f, -24.0f, -48.0f, 24.0f, 48.0f, 144.0f / w1, 384.0f / h1,
                              192.0f / w1, 480.0f / h1, angle, white, nullptr, 0);
    }
}
