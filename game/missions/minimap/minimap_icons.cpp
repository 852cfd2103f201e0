// The minimap's icon pass: the trail, look-point objects, characters and
// monsters, treasure boxes and switches, the field's markers and the
// player's arrow, faded by height and distance, sorted and drawn in the
// minimap scene through the instanced quad batcher.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <emmintrin.h>

#include "engine/core/array.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/instance_draw_mesh_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_list_records.h"
#include "game/field/field_map.h"
#include "game/field/minimap_marker.h"
#include "game/missions/minimap/minimap_screen.h"
#include "game/missions/minimap_work.h"
#include "game/missions/mission_mgr.h"
#include "game/modes/infinity/infinity.h"
#include "game/objects/object_work.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kIconPi = 3.1415927f;
constexpr std::uint32_t kTrailIcon = 157;
constexpr std::uint32_t kLookObjectIcon = 159;
constexpr std::uint32_t kCharacterIcon = 141;
constexpr std::uint32_t kPlayerArrow = 376;
constexpr std::uint32_t kBoxClosed = 149;
constexpr std::uint32_t kBoxOpened = 150;
constexpr std::uint32_t kSwitchIcon = 137;
constexpr std::uint32_t kIconsImage = UIServices::kImageIcons;
constexpr float kSwitchMinAlpha = 0.5f;
constexpr std::int32_t kSwitchRole = 6;
// These icons skip the visited-cell test of isIconShown while the radar is on. Other icons in an
// unvisited cell of an infinity map stay hidden, apart from the player's arrow.
constexpr std::uint32_t kRadarIcons[] = {136, 147, 148, 149, 150, 152};

bool isRadarIcon(std::uint32_t icon) {
    return std::find(std::begin(kRadarIcons), std::end(kRadarIcons), icon) != std::end(kRadarIcons);
}

// Works on a copy, so the shared m_flat and m_facing keep their zero translation and serve for the
// next icon.
Matrix4 placed(const Matrix4& base, const Vector3& at) {
    Matrix4 m = base;
    m.setTranslation(at);
    return m;
}

// composeTransform (no translation, rotation (-pi/2, yaw, 0), uniform
// size) term by term, with the quarter turn's sine and cosine taken once:
// the pass turns every monster.
[[gnu::always_inline]] inline Matrix4 turnedFlat(float sy, float cy, float size) {
    // Function-local statics, worked out on the first call and then reused. They stay the float
    // results of sin and cos rather than -1 and 0, so the cosine is a tiny number and not exactly
    // zero.
    static const float sx = std::sin(-1.5707964f);
    static const float cx = std::cos(-1.5707964f);
    // The roll is zero, which reduces the columns to (cy, 0, -sy), (sx*sy, cx, sx*cy) and (cx*sy,
    // -sx, cx*cy). At yaw 0 that is x along x, y along -z and z pointing up, so the quad lies flat
    // with its face upwards.
    const float sz = 0.0f;
    const float cz = 1.0f;
    return Matrix4(Zizuz::Math::Vector4(cy * cz, cy * sz, -sy, 0.0f) * size,
                   Zizuz::Math::Vector4(sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, 0.0f) * size,
                   Zizuz::Math::Vector4(cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, 0.0f) * size,
                   Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// For callers with no stored sine and cosine: the player's arrow, and monsters that found no room
// in the table of seen monsters.
Matrix4 turnedFlat(float yaw, float size) { return turnedFlat(std::sin(yaw), std::cos(yaw), size); }

// Left squared, since MonsterFadeRange sets its limits in squared distance and no root is needed.
float squaredLength(const Vector3& v) { return v.getX() * v.getX() + v.getY() * v.getY() + v.getZ() * v.getZ(); }

// The pass reads four places of each character, far apart in a large
// object: asked for a few characters ahead, they arrive while the ones
// before are worked on.
constexpr std::uint32_t kCharacterLookAhead = 4;

// The character list can hold empty slots, and forming the member addresses below needs a real
// character, so null returns first.
void prefetchCharacter(const CharWork* character) {
    if (character == nullptr) {
        return;
    }
    _mm_prefetch(reinterpret_cast<const char*>(character), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(&character->getPosition()), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(&character->m_charFlags2), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(&character->m_characterRole), _MM_HINT_T0);
}

}  // namespace

// Expects the absolute height difference, so icons above and below the player darken alike. A
// difference of 5 gives 1 - 5 / 25 = 0.8; from 12.5 on the result stays at 0.5.
float MinimapScreen::heightBrightness(float h) {
    // At the player's height and from 12.5 up the result is known (1 and
    // 0.5 exactly as the division gives them): most icons need none.
    if (h == 0.0f) {
        return 1.0f;
    }
    if (h >= 12.5f) {
        return 0.5f;
    }
    return std::clamp(1.0f - h / 25.0f, 0.5f, 1.0f);
}

namespace {

// The lower limit keeps the divisor positive when both heights are equal or stand in the wrong
// order; the fade then drops almost at once above heightLow.
float heightRange(float heightLow, float heightHigh) { return std::clamp(heightHigh - heightLow, 0.0001f, 100.0f); }

}  // namespace

float MinimapScreen::heightFade(float h, float heightLow, float heightHigh) {
    // Up to heightLow 1 - (h - heightLow) / range is at least 1.
    if (h <= heightLow) {
        return 1.0f;
    }
    return std::min(1.0f - (h - heightLow) / heightRange(heightLow, heightHigh), 1.0f);
}

// Works in whole blocks of four: a count of 5 reads and writes 8 floats. The three arrays must
// therefore have room up to the next multiple of four, and the input lanes past the count must
// hold readable values. They need no special alignment, as the loads and stores are the unaligned
// ones.
void MinimapScreen::shadeByHeight(const float* h, float* brightness, float* fade, std::uint32_t count, float heightLow,
                                  float heightHigh) {
    // Lane by lane the arithmetic of heightBrightness and heightFade, the
    // minimum and maximum taken in the order std::clamp and std::min compare
    // (a NaN height shades as it does there): four divisions cost what one
    // does.
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 steps = _mm_set1_ps(25.0f);
    const __m128 low = _mm_set1_ps(heightLow);
    const __m128 range = _mm_set1_ps(heightRange(heightLow, heightHigh));
    for (std::uint32_t n = 0; n < count; n += 4) {
        const __m128 height = _mm_loadu_ps(h + n);
        const __m128 c = _mm_sub_ps(one, _mm_div_ps(height, steps));
        // The SSE minimum and maximum return their second operand when either one is NaN. With the
        // limit first and the value second a NaN passes through; swapped, it would turn into the
        // limit.
        _mm_storeu_ps(brightness + n, _mm_max_ps(half, _mm_min_ps(one, c)));
        const __m128 f = _mm_sub_ps(one, _mm_div_ps(_mm_sub_ps(height, low), range));
        _mm_storeu_ps(fade + n, _mm_min_ps(one, f));
    }
}

namespace {

// The distance fade's start and width for a map scale.
struct MonsterFadeRange {
    explicit MonsterFadeRange(float scale) {
        // A scale of 0 counts as 1 instead of dividing by zero. At scale 1 a monster is fully
        // visible up to a squared distance of 100 (10 units) and gone from 5725 (about 75.7
        // units). At scale 2 both limits are halved, to 50 and 2862.5.
        const float s = scale != 0.0f ? 1.0f / scale : 1.0f;
        start = 100.0f * s;
        width = 5625.0f * s;
    }
    // Takes the squared distance. At scale 1 a d2 of 2912.5 gives 1 - 2812.5 / 5625 = 0.5.
    float at(float d2) const {
        // std::clamp (1 - (d2 - start) / width, 0, 1) without a branch (a
        // NaN stays NaN as there): monsters on either side of the range's
        // ends come in any order, and a mispredicted test costs more than
        // the division.
        const __m128 v = _mm_set_ss(1.0f - (d2 - start) / width);
        return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(1.0f), _mm_max_ss(_mm_setzero_ps(), v)));
    }
    float start;
    float width;
};

}  // namespace

// Builds the range for one question; addCharacterIcons keeps one range for its whole loop instead.
float MinimapScreen::monsterFade(float d2, float scale) { return MonsterFadeRange(scale).at(d2); }

// The master list is asked only when the limited list gave nothing, with the same 1u << 2 filter.
// The array is still empty at that point, so it can be handed to the second query as it is.
bool MinimapScreen::hasReportWaiting(const KX3App& app) {
    Zizuz::PArray<std::uint16_t> found;
    const MissionMgr& missions = app.getMissionTracker();
    missions.getLimitedList(found, 0, 1, 1u << 2, 0, false);
    if (found.count() != 0) {
        return true;
    }
    missions.getMasterList(found, 1, 1u << 2, 0, false);
    return found.count() != 0;
}

// A plain search that leaves the cursor alone, so asking does not disturb the order seenMonster
// relies on. A character without an entry answers 0.
float MinimapScreen::getSeenAlpha(const CharWork* character) const {
    for (std::uint32_t n = 0; n < m_seenCount; ++n) {
        if (m_seen[n].character == character) {
            return m_seen[n].alpha;
        }
    }
    return 0.0f;
}

// Entries are recognised by the character's address alone. Without this reset, a new character
// placed at an old address would take over the remembered alpha, which otherwise only rises.
void MinimapScreen::forgetCharacters() {
    for (SeenMonster& seen : m_seen) {
        seen = SeenMonster{};
    }
    m_seenCount = 0;
    m_seenCursor = 0;
}

// Finds or creates the entry of a monster. Monsters normally come in the same order pass after
// pass, so the entry at the cursor is tried before the table is searched. With entries A, B, C and
// B gone from the field, C misses at the cursor, is found by the search, and the cursor moves on
// behind it. The pointer leads into m_seen and is not owned by the caller.
MinimapScreen::SeenMonster* MinimapScreen::seenMonster(const CharWork* character) {
    // kSeenMonsterCount doubles as the mark for not found, being one past the last valid index.
    std::uint32_t found = m_seenCursor < m_seenCount && m_seen[m_seenCursor].character == character
                              ? m_seenCursor
                              : kSeenMonsterCount;
    for (std::uint32_t n = 0; found == kSeenMonsterCount && n < m_seenCount; ++n) {
        if (m_seen[n].character == character) {
            found = n;
        }
    }
    if (found == kSeenMonsterCount) {
        // With the table full the monster goes without memory. The caller has to accept null and
        // then uses the plain distance fade and a freshly computed turn.
        if (m_seenCount == kSeenMonsterCount) {
            return nullptr;
        }
        found = m_seenCount++;
        m_seen[found] = SeenMonster{};
        m_seen[found].character = character;
        // No turn taken yet.
        m_seen[found].turn = std::numeric_limits<float>::quiet_NaN();
    }
    m_seenCursor = found + 1;
    return &m_seen[found];
}

bool MinimapScreen::isInstancing() const {
    KX3App* app = getApp();
    return app != nullptr && app->getInstanceDrawMeshMgr().isEnabled() && !app->getInstanceDrawMeshMgr().isLocked();
}

// Gathers once what each icon of the pass would otherwise ask for again, and empties the cache of
// icon cells by resetting m_pass. Without an app the pass stays empty, and isIconShown then
// refuses every icon before anything uses the missing app.
void MinimapScreen::beginIconPass() {
    m_pass = IconPass{};
    m_pass.app = getApp();
    if (m_pass.app == nullptr) {
        return;
    }
    const Infinity* infinity = m_pass.app->getInfinity();
    // Kept only while the infinity map is the current one, so a null pointer also means that no
    // visited-cell test applies.
    m_pass.infinity = infinity != nullptr && infinity->isInInfinityMap() ? infinity : nullptr;
    m_pass.instancing = isInstancing();
    m_pass.dimmedNavigation = m_pass.app->getWork(10) == 0;
    m_pass.quad = getSpriteBuiltInInstance(SpriteBuiltInMesh::kCentredQuad);
    // The quad is the same for the whole pass and is set here once; placeIcon does not write it
    // again.
    m_pass.record.meshInstance = m_pass.quad;
}

// A small cache with one place per remainder of the icon number. Two icons with the same remainder
// push each other out, so the reference is good only until the next icon is looked up.
const MinimapScreen::IconCell& MinimapScreen::iconCell(std::uint32_t icon) {
    // Icon 0 is never drawn: an empty cache entry cannot be taken for one.
    IconCell& cell = m_pass.cells[icon % kIconCellCache];
    return cell.icon == icon && icon != 0 ? cell : fillIconCell(cell, icon);
}

const MinimapScreen::IconCell& MinimapScreen::fillIconCell(IconCell& cell, std::uint32_t icon) {
    cell = IconCell{};
    // The rectangle starts as the whole texture, from (0, 0) to (1, 1), before the icon lookup
    // receives its four values.
    cell.rect[2] = 1.0f;
    cell.rect[3] = 1.0f;
    const float size = icon == kPlayerArrow ? 192.0f : 0.0f;
    cell.sheet = m_pass.app->getIconTexture(static_cast<std::int32_t>(icon), &cell.rect[0], &cell.rect[1],
                                            &cell.rect[2], &cell.rect[3], size, size != 0.0f ? 96.0f : 0.0f, false);
    // An icon without a texture of its own is drawn from the common icon image, so placeIcon does
    // not have to deal with a failed lookup.
    if (cell.sheet == nullptr) {
        cell.sheet = UIServices::systemTexture(kIconsImage);
    }
    cell.kindBit = MinimapWork::iconKindBit(icon);
    cell.icon = icon;
    return cell;
}

bool MinimapScreen::isIconShown(std::uint32_t icon, const Vector3& world) const {
    // The area test comes first and applies to the player's arrow and the radar icons too; their
    // exemptions below concern the visited cells only.
    if (m_pass.app == nullptr || (m_work.areaOnly && !m_work.isInShownArea(world))) {
        return false;
    }
    if (m_pass.infinity != nullptr) {
        const bool radarIcon = m_radar && isRadarIcon(icon);
        const float at[3] = {world.getX(), world.getY(), world.getZ()};
        if (!radarIcon && !m_pass.infinity->isPointInVisitedCell(at) && icon != kPlayerArrow) {
            return false;
        }
    }
    return true;
}

// Expects the icon's world position in the matrix and leaves the scene position there, so the same
// matrix must not be passed twice. Called outside drawIcons it starts a pass of its own for this
// one icon, so that app, quad and cell cache are set.
void MinimapScreen::drawIcon(std::uint32_t icon, Matrix4& matrix, float alpha, float minAlpha, std::uint32_t order) {
    if (!m_inIconPass) {
        beginIconPass();
    }
    const Vector3 world = matrix.getTranslation();
    if (!isIconShown(icon, world)) {
        return;
    }
    const float h = std::fabs(m_playerHeight - world.getY());
    placeIcon(icon, matrix, heightBrightness(h), heightFade(h, m_work.heightLow, m_work.heightHigh), alpha, minAlpha,
              order);
}

// Draws an icon that has already passed isIconShown, and needs a begun pass. Brightness darkens
// the colour while fade and alpha make up the opacity.
void MinimapScreen::placeIcon(std::uint32_t icon, Matrix4& matrix, float brightness, float fade, float alpha,
                              float minAlpha, std::uint32_t order) {
    const IconCell& cell = iconCell(icon);
    float c = brightness;
    // The floor holds against the height fade but not against alpha. A fade of -0.5 with minAlpha
    // 0.5 and alpha 0.8 ends at 0.4.
    const float a = std::max(minAlpha, fade) * alpha;
    if ((icon == 146 || icon == 155) && m_pass.dimmedNavigation) {
        c *= 0.65f;
    }
    // The scene position x * scale + back * lift lane by lane, the
    // translation's w kept. Every field but the quad and the specular is
    // written for each icon, the axes, the translation and the colour in
    // blocks of four floats: the batcher reads them back in such blocks,
    // which stores of one float at a time would hold up. The caller's
    // matrix takes the same translation.
    InstanceDrawRecord& record = m_pass.record;
    static_assert(sizeof(Matrix4) == sizeof record.world, "the columns one after another");
    float* const translation = matrix.getCol(3).m_elements;
    const __m128 world = _mm_loadu_ps(translation);
    // A higher order moves the icon further along m_back, in steps of 0.01: order 0 gives a lift
    // of 1.0 and order 30 one of 1.3. Icons at the same spot therefore get different depths.
    const __m128 lift = _mm_set1_ps(1.0f + 0.01f * static_cast<float>(order));
    const __m128 scene = _mm_add_ps(_mm_mul_ps(world, _mm_set1_ps(m_work.scale)),
                                    _mm_mul_ps(_mm_loadu_ps(m_back.m_elements), lift));
    // Selects the first three lanes from the scene position and the fourth from the old
    // translation, because the sum above has also scaled and shifted w.
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 placedAt = _mm_or_ps(_mm_and_ps(xyz, scene), _mm_andnot_ps(xyz, world));
    // Twelve floats are the three axis columns; the last column follows as one block from
    // placedAt.
    std::memcpy(record.world, &matrix, 12 * sizeof(float));
    _mm_storeu_ps(record.world + 12, placedAt);
    _mm_storeu_ps(translation, placedAt);
    _mm_storeu_ps(record.colour, _mm_setr_ps(c, c, c, a));
    record.texture = cell.sheet;
    std::memcpy(record.rect, cell.rect, sizeof record.rect);
    // When batching is off or the batcher does not take the record, the quad is drawn at once from
    // the same values, so the icon is not lost.
    if (!m_pass.instancing || !m_pass.app->getInstanceDrawMeshMgr().add(record, nullptr)) {
        (void)drawQuad3D(cell.sheet, cell.rect[0], cell.rect[1], cell.rect[2], cell.rect[3], record.colour, nullptr,
                         record.world, 5);
    }
    // Notes which kinds of icon were really placed. A negative bit means that the icon belongs to
    // no kind, and shifting by it would be undefined.
    if (cell.kindBit >= 0) {
        m_work.iconKinds |= 1u << cell.kindBit;
    }
}

// Sorting has to come first: the brightness and fade arrays are matched to the queue by index, and
// a later sort would give icons the shade of others. Placing an entry turns its matrix into scene
// units, so a filled queue can be drawn only once.
void MinimapScreen::drawQueuedIcons() {
    m_work.sortQueuedIcons();
    if (!m_inIconPass) {
        beginIconPass();
    }
    // Keeps the loops inside the fixed arrays below, whatever the counter says.
    const std::uint32_t count = std::min(m_work.queuedCount, MinimapWork::kQueueCount);
    // The heights shaded four at a time first; lanes past the last entry
    // hold zeros.
    float h[MinimapWork::kQueueCount] = {};
    float brightness[MinimapWork::kQueueCount];
    float fade[MinimapWork::kQueueCount];
    for (std::uint32_t n = 0; n < count; ++n) {
        h[n] = std::fabs(m_playerHeight - m_work.queuedIcons[n].matrix.getTranslation().getY());
    }
    shadeByHeight(h, brightness, fade, count, m_work.heightLow, m_work.heightHigh);
    for (std::uint32_t n = 0; n < count; ++n) {
        MinimapWork::QueuedIcon& entry = m_work.queuedIcons[n];
        if (isIconShown(entry.icon, entry.matrix.getTranslation())) {
            placeIcon(entry.icon, entry.matrix, brightness[n], fade[n], entry.alpha, entry.minAlpha, 30);
        }
    }
}

// The first call collects the icons, uploads them and flushes with false. The second adds nothing
// and only flushes with true what the batcher holds, after the caller has changed the render
// states.
void MinimapScreen::drawIcons(bool second) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    InstanceDrawMeshMgr& batcher = app->getInstanceDrawMeshMgr();
    if (second) {
        batcher.flush(true);
        return;
    }
    // Starts with bit 0 set; placeIcon adds the bits of the kinds it draws.
    m_work.iconKinds = 1;
    m_work.queuedCount = 0;
    // Only the cursor goes back to the start. The entries and their alphas live on from pass to
    // pass, which is how a monster stays visible once it has been seen.
    m_seenCursor = 0;
    FieldMap* map = field();
    const CharWork* player = map != nullptr ? map->getPlayerChara() : nullptr;
    // All height shading of the pass is measured from here, so it must be set before the first
    // icon. Without a player the heights count from 0.
    m_playerHeight = player != nullptr ? player->getPosition().getY() : 0.0f;
    const ItemManager* items = app->getItemManager();
    // 9999 answers an item without a row: no radar then.
    const std::uint32_t radars = items != nullptr ? items->getEquippedCount(kRadarItem) : 0;
    m_radar = radars != 0 && radars != ItemManager::kNoItem;
    m_ground = 0.0f;
    batcher.reset();
    // Must come before beginIconPass, which asks isInstancing once and keeps the answer for the
    // whole pass.
    batcher.setEnabled(true);
    beginIconPass();
    m_inIconPass = true;
    std::uint32_t counter = 0;
    for (const MinimapWork::TrailPoint& point : m_work.trail) {
        // A life of 0 marks a point with nothing to draw. The remaining life is used directly as
        // the alpha, so a point fades out as it runs down. The counter goes on into
        // addCharacterIcons, giving each later icon a slightly higher order.
        if (point.life != 0.0f) {
            Matrix4 m = placed(m_flat, point.position);
            drawIcon(kTrailIcon, m, point.life, 0.0f, counter++);
        }
    }
    if (map != nullptr) {
        for (std::uint32_t n = 0; n < map->getLookObjectCount(); ++n) {
            if (const ObjectWork* object = map->getLookObject(n); object != nullptr) {
                Matrix4 m = placed(m_facing, object->getPosition() + Vector3(0.0f, 1.0f + m_ground, 0.0f));
                drawIcon(kLookObjectIcon, m, 1.0f, 0.0f, 0);
            }
        }
        addCharacterIcons(counter);
        addObjectIcons();
        addMarkerIcons();
        addPlayerIcon();
    }
    // Monsters, boxes, switches and markers were only queued above, so they go to the batcher
    // after the trail, the other characters and the player's arrow.
    drawQueuedIcons();
    // Cleared so that a later single drawIcon starts a fresh pass instead of using the data of
    // this one.
    m_inIconPass = false;
    batcher.upload();
    batcher.flush(false);
}

// Kind 2 goes into the queue with its remembered alpha and its turn; the other accepted kinds are
// drawn straight away as flat icons. The caller has checked that the map exists.
void MinimapScreen::addCharacterIcons(std::uint32_t& counter) {
    FieldMap* map = field();
    const CharWork* player = map->getPlayerChara();
    // Icon size follows the map scale only between 0.8 and 1.2: a scale of 2 gives 3 * 1.2 = 3.6
    // units, not 6.
    const float k = std::clamp(m_work.scale, 0.8f, 1.2f);
    const MonsterFadeRange fadeRange(m_work.scale);
    const Zizuz::PArray<void*>& characters = map->getCharaList();
    for (std::uint32_t slot = 0; slot < characters.count(); ++slot) {
        if (slot + kCharacterLookAhead < characters.count()) {
            prefetchCharacter(static_cast<const CharWork*>(characters[slot + kCharacterLookAhead]));
        }
        auto* character = static_cast<CharWork*>(characters[slot]);
        if (character == nullptr) {
            continue;
        }
        // The character's own answers, not through the table of virtual
        // functions: one load each.
        const std::uint8_t kind = character->CharWork::getKind();
        if (kind == 1 || kind == 4 ||
            (character->CharWork::getFlags() & ((1u << 0) | (1u << 6) | (1u << 23))) != 0) {
            continue;
        }
        const Vector3 at = character->getPosition() + Vector3(0.0f, m_ground, 0.0f);
        if (kind != 2) {
            Matrix4 m = placed(m_flat, at);
            drawIcon(kCharacterIcon, m, 1.0f, 0.0f, counter++);
            continue;
        }
        const std::uint32_t flags2 = character->CharWork::getFlags2();
        if ((flags2 & 0x2u) != 0) {
            continue;
        }
        const WantedMonsterRecord* wanted = map->findWantedMonster(character);
        std::uint32_t icon = 152;
        // The wanted mark wins over the two flag bits, so a monster with both gets icon 145 and
        // not 147.
        if (wanted != nullptr && (wanted->flag & 0x2u) != 0) {
            icon = 145;
        } else if ((flags2 & ((1u << 27) | (1u << 30))) != 0) {
            icon = 147;
        }
        // Icon 152 may fade out completely; 145 and 147 keep at least half. The same value is
        // queued as minAlpha, so it also limits the fade by height.
        const float u = icon == 152 ? 0.0f : 0.5f;
        const Vector3 toPlayer = at - (player != nullptr ? player->getPosition() : Vector3::zero());
        float fade = fadeRange.at(squaredLength(toPlayer));
        // Kept apart from fade, so that the radar's floor is not written into the monster's
        // memory. With a distance fade of 0.2 and a remembered 0.3, icon 152 is queued at 0.5 with
        // the radar while the entry stays at 0.3.
        const float radarFloor = m_radar ? std::max(fade, 0.5f) : 0.0f;
        SeenMonster* seen = seenMonster(character);
        fade = std::max(fade, u);
        if (seen != nullptr) {
            // The remembered alpha only goes up: a monster approached once keeps its best
            // visibility after the player walks away.
            seen->alpha = std::max(seen->alpha, fade);
            fade = seen->alpha;
        }
        // Made where it is queued from: the matrix is copied once, into the
        // queue.
        const auto iconMatrix = [&]() -> Matrix4 {
            // Icon 145 faces the viewer; the others lie flat and follow the monster's heading,
            // turned by half a circle.
            if (icon == 145) {
                return m_facing;
            }
            const float turn = character->getRotation().getY() + kIconPi;
            if (seen == nullptr) {
                return turnedFlat(turn, 3.0f * k);
            }
            // Written as a negated equality because a new entry holds NaN, which equals nothing,
            // so the first pass computes the sine and cosine. Afterwards a monster that does not
            // turn costs neither.
            if (!(seen->turn == turn)) {
                seen->turn = turn;
                seen->turnSine = std::sin(turn);
                seen->turnCosine = std::cos(turn);
            }
            return turnedFlat(seen->turnSine, seen->turnCosine, 3.0f * k);
        };
        Matrix4 matrix = iconMatrix();
        matrix.setTranslation(at);
        m_work.queueIcon(icon, matrix, std::max(fade, radarFloor), u, m_eye);
    }
}

// Handles treasure boxes and switches in one loop. An object that a treasure record points to is a
// box; anything else must pass the switch test.
void MinimapScreen::addObjectIcons() {
    FieldMap* map = field();
    KX3App* app = getApp();
    for (ObjectWork* object : map->getMapObjectList()) {
        if (object == nullptr || (object->getFlags() & 0x1u) == 0) {
            continue;
        }
        bool box = false;
        for (std::uint32_t n = 0; n < map->getTreasureCount() && !box; ++n) {
            const TreasureBoxRecord* record = map->getTreasureRecord(n);
            box = record != nullptr && record->object == object;
        }
        std::uint32_t icon = 0;
        float minAlpha = 0.0f;
        if (box) {
            // The radar shows a box before it is found and keeps it at half strength at any
            // height. Without it the box needs a found flag that is both non-zero and set.
            if (m_radar) {
                minAlpha = 0.5f;
            } else if (object->m_foundFlag == 0 || !app->checkFlag(object->m_foundFlag)) {
                continue;
            }
            // An opened flag of 0 means the box has none, so it keeps the closed icon.
            icon = object->m_openedFlag != 0 && app->checkFlag(object->m_openedFlag) ? kBoxOpened : kBoxClosed;
        } else {
            // A switch needs bit 11 set, bit 12 clear, and either the switch role or a name
            // beginning with "switch". Only the first six characters are compared, so "switch_01"
            // passes and "Switch" does not.
            const std::uint32_t flags = object->getFlags();
            const char* name = object->getName();
            // The kind the map's description gives the object, not its
            // collision kind (2 for every map object).
            if ((flags & (1u << 11)) == 0 || (flags & (1u << 12)) != 0 ||
                (object->m_role != kSwitchRole && (name == nullptr || std::strncmp(name, "switch", 6) != 0))) {
                continue;
            }
            icon = kSwitchIcon;
            minAlpha = kSwitchMinAlpha;
        }
        m_work.queueIcon(icon, placed(m_facing, object->getPosition() + Vector3(0.0f, 1.0f + m_ground, 0.0f)), 1.0f,
                         minAlpha, m_eye);
    }
}

void MinimapScreen::addMarkerIcons() {
    FieldMap* map = field();
    KX3App* app = getApp();
    for (std::uint32_t n = 0; n < map->getMarkerCount(); ++n) {
        const MinimapMarker* marker = map->getMarker(n);
        if (marker == nullptr || !marker->isShown(app, nullptr)) {
            continue;
        }
        std::uint32_t icon = marker->iconKind;
        Vector3 at = marker->position;
        float minAlpha = 0.5f;
        // Such a marker follows its character: the stored position is replaced by the current one,
        // and the marker is left out while the character is absent or has one of the two flags.
        if (marker->placement == MinimapMarker::kOnCharacter || marker->placement == MinimapMarker::kQuest) {
            const CharWork* character = map->findChara(marker->charaId);
            if (character == nullptr || (character->getFlags() & ((1u << 6) | 1u)) != 0) {
                continue;
            }
            at = character->getPosition();
            // On a character, icon 142 may fade out with height; elsewhere it keeps the floor of
            // 0.5 like the others.
            minAlpha = icon == 142 ? 0.0f : 0.5f;
        }
        float y = at.getY() + m_ground;
        // Look-point markers keep their given height and the rest are raised by 1, icon 142 by
        // another 0.5. With m_ground at 0, icon 142 on a character at height 2 ends at 3.5.
        if (marker->placement != MinimapMarker::kAtLookPoint) {
            y += 1.0f;
        }
        if (icon == 142) {
            y += 0.5f;
        }
        at.setY(y);
        // Icons with a priority are moved a little along m_back, which renderView must have set
        // for the current view. The shift is in field units and is scaled with the position later.
        if (MinimapWork::minimapIconPriority(icon) != 0) {
            at = at + m_back * 0.1f;
        }
        m_work.queueIcon(icon, placed(m_facing, at), 1.0f, minAlpha, m_eye);
    }
}

void MinimapScreen::addPlayerIcon() {
    const CharWork* player = field()->getPlayerChara();
    if (player == nullptr) {
        return;
    }
    const float k = std::clamp(m_work.scale, 0.8f, 1.2f);
    // Beside the half turn the monsters get, the arrow takes another quarter turn. The scale
    // stands on the right and so stretches the quad along its own x axis before the turn: at k = 1
    // it measures 18 by 9 units.
    Matrix4 m = turnedFlat(player->getRotation().getY() + kIconPi + kIconPi / 2.0f, 9.0f * k) *
                Matrix4::scale(Vector3(2.0f, 1.0f, 1.0f));
    // Set after the product, whose translation is zero. The 0.3 counts as a height difference too,
    // so the arrow's brightness is 1 - 0.3 / 25 = 0.988.
    m.setTranslation(player->getPosition() + Vector3(0.0f, 0.3f, 0.0f));
    drawIcon(kPlayerArrow, m, 1.0f, 0.0f, 0);
}
