// The minimap's life, its two views with the fades and the full map's
// controls, the trail of footsteps and the icon queue's order.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/missions/minimap_view.h"
#include "game/missions/minimap_work.h"

using Zizuz::Math::Vector3;

namespace {

constexpr float kMinimapDegrees = 57.295776f;
constexpr float kMinimapRadians = 0.017453292f;
constexpr std::uint32_t kFullMapStateBits = 0x2 | 0x10;
constexpr std::uint16_t kFullMapOpenSound = 35001;
constexpr std::uint16_t kFullMapCloseSound = 35003;
constexpr std::int32_t kFullMapCapture = 2;
constexpr std::uint32_t kFullMapCloseAction = 9;
constexpr std::uint32_t kFullMapZoomIn = 5;
constexpr std::uint32_t kFullMapZoomOut = 4;
constexpr float kFullMapMinZoom = 0.5f;
constexpr float kFullMapMaxZoom = 2.5f;

constexpr std::uint32_t kMinimapPriorityIcons[] = {130, 145, 129, 156, 155, 146, 154, 396};

struct MinimapKindBit {
    std::uint32_t icon;
    std::int32_t bit;
};
constexpr MinimapKindBit kMinimapKindBits[] = {
    {128, 11}, {129, 8},  {130, 17}, {132, 18}, {133, 22}, {134, 26}, {136, 9},  {145, 9},  {137, 12}, {142, 15},
    {396, 4},  {146, 6},  {155, 6},  {147, 3},  {148, 10}, {149, 2},  {150, 2},  {153, 14}, {154, 5},  {156, 7},
    {158, 13}, {159, 1},  {397, 29}, {208, 23}, {209, 25}, {210, 24}, {211, 27}, {212, 28}, {213, 31}, {391, 19},
    {392, 20}, {394, 21}, {399, 21}, {398, 30},
};

float clampFullMapZoom(float zoom) { return std::min(std::max(zoom, kFullMapMinZoom), kFullMapMaxZoom); }

}  // namespace

MinimapWork::MinimapWork() {
    initLayout();
    resetTrail();
    clearAreas();
    view = makeMinimapView(*this);
}

MinimapWork::~MinimapWork() {
    delete view;
    view = nullptr;
    releaseMap();
}

void MinimapWork::renderTargets() {
    if (view != nullptr && shownState == 2) {
        view->renderTargets();
    }
}

void MinimapWork::drawFullMapOverlay() {
    if (view != nullptr && viewMode == kFullMapView) {
        view->drawFullMapOverlay();
    }
}

void MinimapWork::drawItem() {
    if (view != nullptr && viewMode == kMinimapView && shownState == 2) {
        view->drawItem();
    }
}

void MinimapWork::forgetCharacters() {
    if (view != nullptr) {
        view->forgetCharacters();
    }
}

void MinimapWork::initLayout() {
    screenPos[0] = 1700.0f;
    screenPos[1] = 184.0f;
    fade.set(0.0f, 0.0f, 0);
    fullMapFade.set(0.0f, 0.0f, 0);
    (void)excludedNodes.reset();
    modelCount = 0;
    areaCount = 0;
    releaseSearch();
    fullMapState = 0;
}

void MinimapWork::resetTrail() {
    for (TrailPoint& point : trail) {
        point = TrailPoint{};
    }
    lastTrailPos = Vector3(kNoTrail, kNoTrail, kNoTrail);
}

void MinimapWork::clearAreas() {
    modelCount = 0;
    for (AreaEntry& area : areas) {
        area = AreaEntry{};
    }
    areaCount = 0;
    releaseSearch();
}

void MinimapWork::show() {
    viewMode = kMinimapView;
    shownState = 2;
    fade.set(1.0f, 0.8f, 3);
}

void MinimapWork::hide() { fade.set(0.0f, 0.2f, fade.kind); }

void MinimapWork::openFullMap() {
    KX3App* app = getApp();
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    if (field != nullptr) {
        field->holdFieldForFullMap(true);
    }
    const KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    if (camera != nullptr) {
        panTarget = camera->getLiveTarget();
    }
    zoom = clampFullMapZoom(zoomDefault);
    pitch = 30.0f;
    yaw = 0.0f;
    if (app != nullptr && app->getMinimapOrientation() == 1 && field != nullptr && camera != nullptr) {
        yaw = field->getMapHeading() + 360.0f - camera->getParam().yaw() * kMinimapDegrees;
    }
    fullMapFade.start = 0.0f;
    fullMapFade.target = 1.0f;
    fullMapFade.current = 0.0f;
    fullMapFade.elapsed = 0.0f;
    fullMapFade.duration = 0.2f;
    fullMapFade.kind = 0;
    fullMapSlide.start = -128.0f;
    fullMapSlide.target = 0.0f;
    fullMapSlide.current = -128.0f;
    fullMapSlide.elapsed = 0.0f;
    fullMapSlide.duration = 0.2f;
    fullMapSlide.kind = 2;
    if (app != nullptr) {
        app->setStateFlags(app->getStateFlags() | kFullMapStateBits);
        app->requestSceneCapture(kFullMapCapture);
        (void)app->playSe(kFullMapOpenSound, 1.0f);
    }
    fullMapState = 1;
    viewMode = kFullMapView;
}

void MinimapWork::closeFullMap() {
    KX3App* app = getApp();
    if (app != nullptr) {
        app->setStateFlags(app->getStateFlags() & ~kFullMapStateBits);
        if (FieldScene* field = app->getFieldMap(); field != nullptr) {
            field->holdFieldForFullMap(false);
        }
    }
    panTarget = Vector3::zero();
    zoom = 1.3f;
    pitch = 45.0f;
    yaw = 0.0f;
    viewMode = kMinimapView;
}

void MinimapWork::changeMode(std::int32_t mode, std::uint32_t model) {
    if (mode == viewMode || model >= modelCount || models[model].areaRoot == nullptr) {
        return;
    }
    if (mode == kFullMapView) {
        openFullMap();
    } else if (mode == kMinimapView) {
        closeFullMap();
    }
}

void MinimapWork::updateFullMapControls(float dt) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (app->isPadAction(kFullMapCloseAction, 1, false) || app->checkAction(1001, 1)) {
        changeMode(kMinimapView, 0);
        (void)app->playSe(kFullMapCloseSound, 1.0f);
        return;
    }
    if (app->isPadAction(kFullMapZoomIn, 0, false)) {
        zoom = std::max(zoom - dt, kFullMapMinZoom);
        zoomDefault = zoom;
    } else if (app->isPadAction(kFullMapZoomOut, 0, false)) {
        zoom = std::min(zoom + dt, kFullMapMaxZoom);
        zoomDefault = zoom;
    }
    Vector3 turn;
    bool fromStick = false;
    (void)app->getStickVector(turn, 1, false, 0, &fromStick);
    float x = turn.getX();
    float y = turn.getY();
    float rate = 100.0f;
    if (x == 0.0f && y == 0.0f && app->getSettings().m_mouseCamera) {
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        app->getMouseDelta(&dx, &dy);
        x = static_cast<float>(dx);
        y = -static_cast<float>(dy);
        rate = app->getSettings().m_cameraSpeed * 0.25f / 40.0f * 100.0f;
    }
    pitch = std::min(std::max(pitch + y * dt * rate, 45.0f), 89.0f);
    yaw -= x * dt * rate;

    Vector3 pan;
    (void)app->getStickVector(pan, 0, false, 0, &fromStick);
    float length = std::sqrt(pan.getX() * pan.getX() + pan.getY() * pan.getY());
    const float s = scale != 0.0f ? scale : 1.0f;
    Vector3 step(pan.getX() * dt * 50.0f / s, 0.0f, -pan.getY() * dt * 50.0f / s);
    const KX3CameraMngr* camera = app->getCameraMngr();
    (void)rotateAroundY(step, yaw * kMinimapRadians + (camera != nullptr ? camera->getParam().yaw() : 0.0f));
    if (zoom > 1.3f) {
        length *= zoom / 1.3f;
    }
    panTarget = panTarget + step * length;
    panTarget[0] = std::max(std::min(panTarget[0], boundsMax[0]), boundsMin[0]);
    panTarget[2] = std::max(std::min(panTarget[2], boundsMax[2]), boundsMin[2]);
}

void MinimapWork::update(float dt) {
    if (viewMode == kFullMapView) {
        (void)fullMapSlide.update(dt);
        if (fullMapState == 1) {
            (void)fullMapFade.update(dt);
            if (fullMapFade.elapsed == fullMapFade.duration) {
                fullMapState = 2;
            }
        }
        if (fullMapState == 2) {
            updateFullMapControls(dt);
        }
    } else if (viewMode == kMinimapView) {
        (void)fade.update(dt);
        if (fade.current == 0.0f) {
            shownState = 0;
        }
    }
    if (view != nullptr) {
        view->update(dt);
    }
}

void MinimapWork::updateTrail() {
    KX3App* app = getApp();
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    FieldCharacterState player;
    if (field == nullptr || field->isEventScriptRunning() || !field->findCharacterState(field->getPlayerChrId(), player)) {
        return;
    }
    const Vector3 position(player.position[0], player.position[1], player.position[2]);
    const float d = scale != 0.0f ? 3.0f / scale : 3.0f;
    const Vector3 delta = position - lastTrailPos;
    if (!(delta.getX() * delta.getX() + delta.getY() * delta.getY() + delta.getZ() * delta.getZ() > d * d)) {
        return;
    }
    for (TrailPoint& point : trail) {
        if (point.life <= 0.0f) {
            point.position = position;
            point.life = 1.0f;
            lastTrailPos = position;
            break;
        }
    }
    for (TrailPoint& point : trail) {
        if (point.life != 0.0f) {
            point.life = std::max(point.life - 0.03125f, 0.0f);
        }
    }
}

namespace {

// Icon ids below 400 looked up at once: the icon pass asks for every icon.
constexpr std::uint32_t kMinimapIconTableSize = 400;

struct MinimapIconTables {
    std::int8_t priority[kMinimapIconTableSize] = {};
    std::int8_t kindBit[kMinimapIconTableSize] = {};
    constexpr MinimapIconTables() {
        for (std::int8_t& bit : kindBit) {
            bit = -1;
        }
        for (std::uint32_t n = 0; n < std::size(kMinimapPriorityIcons); ++n) {
            priority[kMinimapPriorityIcons[n]] = static_cast<std::int8_t>(n + 1);
        }
        for (const MinimapKindBit& entry : kMinimapKindBits) {
            kindBit[entry.icon] = static_cast<std::int8_t>(entry.bit);
        }
    }
};
constexpr MinimapIconTables kMinimapIconTables;

}  // namespace

std::int32_t MinimapWork::minimapIconPriority(std::uint32_t icon) {
    return icon < kMinimapIconTableSize ? kMinimapIconTables.priority[icon] : 0;
}

std::int32_t MinimapWork::iconKindBit(std::uint32_t icon) {
    return icon < kMinimapIconTableSize ? kMinimapIconTables.kindBit[icon] : -1;
}

void MinimapWork::queueIcon(std::uint32_t icon, const Zizuz::Math::Matrix4& matrix, float alpha, float minAlpha,
                            const Vector3& eye) {
    if (icon == 0) {
        return;
    }
    if (queuedCount >= kQueueCount) {
        char text[1024];
        convertToUtf8(text, sizeof text, "ミニマップのアイコン描画限界\n");
        Zizuz::logPrintf(1, "%s", text);
        return;
    }
    QueuedIcon& entry = queuedIcons[queuedCount++];
    entry.icon = icon;
    entry.matrix = matrix;
    entry.alpha = alpha;
    entry.minAlpha = minAlpha;
    const Vector3 d = matrix.getTranslation() - eye;
    entry.distanceSq = d.getX() * d.getX() + d.getY() * d.getY() + d.getZ() * d.getZ();
}

namespace {

// One queued icon's place in the drawing order: priority in bits 39-42, the
// inverted bits of its distance (far first) in bits 7-38, its queue index
// below.
constexpr std::uint32_t kQueueIndexBits = 7;
static_assert(MinimapWork::kQueueCount <= (1u << kQueueIndexBits));
static_assert(std::size(kMinimapPriorityIcons) < 16, "priorities fit in bits 39-42");

std::uint64_t drawOrderKey(std::int32_t priority, std::uint32_t bits, std::uint32_t index) {
    return (static_cast<std::uint64_t>(priority) << 39) | (static_cast<std::uint64_t>(~bits) << kQueueIndexBits) |
           index;
}

std::uint32_t keyIndex(std::uint64_t key) { return static_cast<std::uint32_t>(key & ((1u << kQueueIndexBits) - 1)); }
std::uint64_t keyOrder(std::uint64_t key) { return key >> kQueueIndexBits; }

}  // namespace

void MinimapWork::sortQueuedIcons() {
    // The order is the exchange sort's: for each place i, every later entry
    // j that comes before entry i (lower priority, or the same and farther)
    // is swapped into place i. Entries of different keys end in key order;
    // the exchanges reorder only entries of equal keys, and in a way that
    // depends only on where the entries of smaller keys stand (placeTies).
    // So the keys are sorted at once and only classes of two or more
    // members are placed again.
    const std::uint32_t count = std::min(queuedCount, kQueueCount);
    std::uint64_t keys[kQueueCount];
    // NaN or a negative distance (its bits above those of +inf) do not
    // order as their bits: the exchanges themselves then.
    bool unordered = false;
    for (std::uint32_t n = 0; n < count; ++n) {
        const QueuedIcon& entry = queuedIcons[n];
        std::uint32_t bits = 0;
        std::memcpy(&bits, &entry.distanceSq, sizeof bits);
        unordered |= bits > 0x7F800000u;
        keys[n] = drawOrderKey(minimapIconPriority(entry.icon), bits, n);
    }
    if (unordered) {
        m_keptOrderCount = 0;
        sortQueuedIconsByExchange();
        return;
    }
    // Which order comes out depends only on how the keys of the queue
    // places compare with one another: while each neighbour in the last
    // pass's order still compares as it did there (less, or equal), the
    // order holds, and a frame whose monsters kept their ranks sorts
    // nothing.
    if (!keepsOrder(keys, count)) {
        orderKeys(keys, count);
    }
    // Each entry moved once, cycle by cycle: place n takes the entry from
    // place from[n].
    std::uint8_t from[kQueueCount];
    std::memcpy(from, m_keptOrder, count);
    for (std::uint32_t start = 0; start < count; ++start) {
        if (from[start] == start) {
            continue;
        }
        const QueuedIcon held = queuedIcons[start];
        std::uint32_t place = start;
        while (from[place] != start) {
            const std::uint32_t next = from[place];
            queuedIcons[place] = queuedIcons[next];
            from[place] = static_cast<std::uint8_t>(place);
            place = next;
        }
        queuedIcons[place] = held;
        from[place] = static_cast<std::uint8_t>(place);
    }
}

bool MinimapWork::keepsOrder(const std::uint64_t* keys, std::uint32_t count) const {
    if (count != m_keptOrderCount) {
        return false;
    }
    // Every neighbour compared, without a branch on the outcome.
    bool kept = true;
    for (std::uint32_t n = 0; n + 1 < count; ++n) {
        const std::uint64_t a = keyOrder(keys[m_keptOrder[n]]);
        const std::uint64_t b = keyOrder(keys[m_keptOrder[n + 1]]);
        const bool tie = ((m_keptTies[n / 64] >> (n % 64)) & 1u) != 0;
        kept &= tie ? a == b : a < b;
    }
    return kept;
}

void MinimapWork::orderKeys(std::uint64_t* keys, std::uint32_t count) {
    std::sort(keys, keys + count);
    // Queue places of the entries of the keys below the current class, the
    // two words kept in registers.
    static_assert(kQueueCount == 128, "two words of queue places");
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (std::uint32_t first = 0; first < count;) {
        std::uint32_t last = first + 1;
        while (last < count && keyOrder(keys[last]) == keyOrder(keys[first])) {
            ++last;
        }
        if (last - first > 1) {
            const std::uint64_t before[2] = {low, high};
            placeTies(keys + first, last - first, before, count);
        }
        for (std::uint32_t n = first; n < last; ++n) {
            const std::uint32_t index = keyIndex(keys[n]);
            const std::uint64_t bit = 1ull << (index % 64);
            low |= index < 64 ? bit : 0;
            high |= index < 64 ? 0 : bit;
        }
        first = last;
    }
    m_keptTies[0] = 0;
    m_keptTies[1] = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        m_keptOrder[n] = static_cast<std::uint8_t>(keyIndex(keys[n]));
        if (n + 1 < count && keyOrder(keys[n]) == keyOrder(keys[n + 1])) {
            m_keptTies[n / 64] |= 1ull << (n % 64);
        }
    }
    m_keptOrderCount = count;
}

namespace {

// Without a population-count instruction in the build's target: in place
// of a library call.
std::uint32_t markedBitCount(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::uint32_t>((bits * 0x0101010101010101ull) >> 56);
}

// The entries marked in `marks` at queue places from `low` up to, not
// including, `high`.
std::uint32_t countMarked(const std::uint64_t* marks, std::uint32_t low, std::uint32_t high) {
    std::uint32_t count = 0;
    for (std::uint32_t word = low / 64; low < high; ++word) {
        const std::uint32_t end = std::min(high, (word + 1) * 64);
        const std::uint32_t width = end - low;
        const std::uint64_t bits = width == 64 ? ~0ull : ((1ull << width) - 1) << (low % 64);
        count += markedBitCount(marks[word] & bits);
        low = end;
    }
    return count;
}

}  // namespace

void MinimapWork::placeTies(std::uint64_t* members, std::uint32_t memberCount, const std::uint64_t* before,
                            std::uint32_t count) {
    // Seen from one class, a pass of the exchange sort that starts on a
    // member moves it to the first entry of a smaller key after it, past the
    // members between; any other pass leaves the class as it is. So the
    // members form a row from the first one on, and every entry of a smaller
    // key after the row began moves the row's first member to its end. The
    // members come in queue order (the key's low bits).
    if (memberCount == 2) {
        // The common class, a pair: the second joins the row, and an odd
        // number of entries of smaller keys after it turns the row once.
        if ((countMarked(before, keyIndex(members[1]) + 1, count) & 1) != 0) {
            std::swap(members[0], members[1]);
        }
        return;
    }
    std::uint64_t row[kQueueCount];
    std::uint32_t length = 0;
    for (std::uint32_t n = 0; n < memberCount; ++n) {
        row[length++] = members[n];
        const std::uint32_t from = keyIndex(members[n]) + 1;
        const std::uint32_t to = n + 1 < memberCount ? keyIndex(members[n + 1]) : count;
        // A row of one never turns, and a whole number of turns leaves the
        // row as it is: no division for those.
        std::uint32_t turns = length > 1 ? countMarked(before, from, to) : 0;
        if (turns >= length) {
            turns = (length & (length - 1)) == 0 ? turns & (length - 1) : turns % length;
        }
        std::rotate(row, row + turns, row + length);
    }
    std::copy(row, row + memberCount, members);
}

void MinimapWork::sortQueuedIconsByExchange() {
    const std::uint32_t count = std::min(queuedCount, kQueueCount);
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t j = i + 1; j < count; ++j) {
            const std::int32_t pi = minimapIconPriority(queuedIcons[i].icon);
            const std::int32_t pj = minimapIconPriority(queuedIcons[j].icon);
            if (pj < pi || (pj == pi && queuedIcons[j].distanceSq > queuedIcons[i].distanceSq)) {
                std::swap(queuedIcons[i], queuedIcons[j]);
            }
        }
    }
}
