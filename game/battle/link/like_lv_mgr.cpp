/*
 * Turns like points into levels and stages, and runs the panel that moves pending points into the
 * shown ones. A level is not stored: it is worked out from the points and the character's row each
 * time it is asked for. openWindow picks one slot with pending points, update then steps the panel
 * through its states, and countPoints does the moving. When a panel has faded out, openWindow is
 * tried again, so several characters follow one another. The point indicator runs beside this with
 * its own state and fade, and the render methods just read what the updates left.
 */
#include "game/battle/link/like_lv_mgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/log.h"
#include "game/battle/link/link_data_services.h"

namespace {

constexpr float kFadeTime = 0.2f;
constexpr std::int32_t kFadeCurve = 2;
constexpr float kTickTime = 0.05f;
constexpr float kPipFlashTime = 0.5f;
constexpr std::uint16_t kLevelSe = 35753;
constexpr std::uint16_t kTickSe = 35754;
constexpr std::uint16_t kConfirmSe = 35009;
constexpr std::uint32_t kCountWork = 10;
constexpr float kPointInfoRise = 82.0f;

LinkDataServices& services() { return getLinkDataServices(); }

// Flag 0 in a row means that no flag is named, so it counts as not set and the services are not
// asked.
bool flagSet(std::int16_t flag) { return flag != 0 && services().checkFlag(static_cast<std::uint16_t>(flag)); }

// A row whose slot lies past the points is refused.
bool usableRow(const LikeCharaRow& row) {
    // The slot indexes the point arrays directly, so a row past them must not reach the callers.
    if (row.slot >= LikeLvMgr::kSlots) {
        Zizuz::logPrintf(1, "LikeChara: character %d names slot %d past the %d slots\n", static_cast<int>(row.chrId),
                         static_cast<int>(row.slot), static_cast<int>(LikeLvMgr::kSlots));
        return false;
    }
    return true;
}

// The row that serves the slot, false when none does.
bool rowOfSlot(std::uint32_t slot, LikeCharaRow& out) {
    const std::uint32_t count = services().getLikeCharaCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        LikeCharaRow row;
        if (services().getLikeChara(n, row) && row.slot == slot) {
            out = row;
            return true;
        }
    }
    return false;
}

}  // namespace

// The manager owns both panels and deletes them in its destructor, which is why it can't be
// copied.
LikeLvMgr::LikeLvMgr() : window(new LikeLvWindow(this)), pointInfo(new PointInfo()) {}

LikeLvMgr::~LikeLvMgr() {
    delete window;
    delete pointInfo;
}

void LikeLvMgr::clearPoints() {
    std::memset(likePoints, 0, sizeof likePoints);
    std::memset(pendingLikePoints, 0, sizeof pendingLikePoints);
}

// The first row with the character decides: if its slot is refused, the search ends without trying
// later rows. Callers may index the points by the returned slot without a further check.
bool LikeLvMgr::findRow(std::uint16_t charId, LikeCharaRow& out) const {
    const std::uint32_t count = services().getLikeCharaCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        LikeCharaRow row;
        if (services().getLikeChara(n, row) && row.chrId == static_cast<std::int16_t>(charId)) {
            if (!usableRow(row)) {
                return false;
            }
            out = row;
            // The cap keeps the level within the five entries of pipFlash.
            out.maxLevel = std::min(row.maxLevel, kTopLevel);
            return true;
        }
    }
    return false;
}

// The table is asked with a byte, so a level above 255 gives 0 instead of wrapping to a low one. A
// negative table value also counts as 0, which keeps the unsigned sums sound.
std::uint32_t LikeLvMgr::likeLevelPoints(std::uint32_t level) {
    return level > 0xFF ? 0
                        : static_cast<std::uint32_t>(
                              std::max(0, services().getLikeLevelPoints(static_cast<std::uint8_t>(level))));
}

std::uint32_t LikeLvMgr::pointsOfLevel(std::uint32_t level) {
    std::uint32_t total = 0;
    for (std::uint32_t l = 0; l <= level; ++l) {
        total += likeLevelPoints(l);
    }
    return total;
}

// Pays for one level after another until the points run out or the row's highest level is reached.
// With needs of 100 and 150, 260 points give level 2 and the 10 left over count towards level 3. A
// need of 0 is passed at once.
std::uint8_t LikeLvMgr::levelOf(const LikeCharaRow& row, std::uint32_t points) {
    std::uint8_t level = 0;
    std::uint32_t left = points;
    while (level < row.maxLevel) {
        const std::uint32_t need = likeLevelPoints(level + 1u);
        if (left < need) {
            break;
        }
        left -= need;
        ++level;
    }
    return level;
}

// Counts the points already moved over, not the pending ones. Level 0 is also the answer for a
// character without a usable row.
std::uint8_t LikeLvMgr::getLikeLevel(std::uint16_t charId) const {
    LikeCharaRow row;
    return findRow(charId, row) ? levelOf(row, likePoints[row.slot]) : 0;
}

std::uint32_t LikeLvMgr::getLikePoints(std::uint16_t charId) const {
    LikeCharaRow row;
    return findRow(charId, row) ? likePoints[row.slot] : 0;
}

std::uint32_t LikeLvMgr::getPendingLikePoints(std::uint16_t charId) const {
    LikeCharaRow row;
    return findRow(charId, row) ? pendingLikePoints[row.slot] : 0;
}

std::uint8_t LikeLvMgr::getMaxLikeLevel(std::uint16_t charId) const {
    LikeCharaRow row;
    return findRow(charId, row) ? row.maxLevel : 0;
}

// Pending points are not taken off, and points beyond the highest level give 0 instead of
// wrapping.
std::uint32_t LikeLvMgr::getPointsToMax(std::uint16_t charId) const {
    LikeCharaRow row;
    if (!findRow(charId, row)) {
        return 0;
    }
    const std::uint32_t total = pointsOfLevel(row.maxLevel);
    return total > likePoints[row.slot] ? total - likePoints[row.slot] : 0;
}

void LikeLvMgr::setLikePoints(std::uint16_t charId, std::uint32_t n) {
    LikeCharaRow row;
    if (findRow(charId, row)) {
        likePoints[row.slot] = n;
    }
}

void LikeLvMgr::setPendingLikePoints(std::uint16_t charId, std::uint32_t n) {
    LikeCharaRow row;
    if (findRow(charId, row)) {
        pendingLikePoints[row.slot] = n;
    }
}

void LikeLvMgr::setLikeLevel(std::uint16_t charId, std::uint32_t level) {
    LikeCharaRow row;
    if (findRow(charId, row)) {
        // Progress within a level is lost, since the points become exactly the level's total.
        // Pending points stay as they are.
        likePoints[row.slot] = pointsOfLevel(std::min<std::uint32_t>(level, row.maxLevel));
    }
}

// Replaces the pending amount instead of adding to it, and measures from the points already shown.
// If levels 1 to 3 need 100, 150 and 200 and level 0 needs nothing, a character with 120 points
// and n = 2 aims at 450, so 330 become pending.
void LikeLvMgr::addPendingLevels(std::uint16_t charId, std::uint32_t n) {
    LikeCharaRow row;
    if (n == 0 || !findRow(charId, row)) {
        return;
    }
    const std::uint8_t level = levelOf(row, likePoints[row.slot]);
    if (level >= row.maxLevel) {
        return;
    }
    const std::uint32_t target = pointsOfLevel(std::min<std::uint32_t>(level + n, row.maxLevel));
    pendingLikePoints[row.slot] = target > likePoints[row.slot] ? target - likePoints[row.slot] : 0;
}

// The stages build on each other: with the second flag set but not the first, the result is still
// 0.
std::uint32_t LikeLvMgr::getLikeStageOfRow(const LikeCharaRow* row) {
    if (row == nullptr || (row->stage1Flag == 0 && row->stage2Flag == 0) || !flagSet(row->stage1Flag)) {
        return 0;
    }
    return flagSet(row->stage2Flag) ? 2 : 1;
}

std::uint32_t LikeLvMgr::getLikeStage(std::uint16_t charId) const {
    LikeCharaRow row;
    return findRow(charId, row) ? getLikeStageOfRow(&row) : 0;
}

bool LikeLvMgr::hasLikeStages(std::uint16_t charId) const {
    LikeCharaRow row;
    return findRow(charId, row) && (row.stage1Flag != 0 || row.stage2Flag != 0);
}

bool LikeLvMgr::isStage2(const LikeCharaRow* row) {
    return row != nullptr && flagSet(row->stage1Flag) && flagSet(row->stage2Flag);
}

bool LikeLvMgr::isMarked(const LikeCharaRow* row) { return row != nullptr && flagSet(row->markFlag); }

std::uint16_t LikeLvMgr::findActiveCharacter() const {
    const std::uint32_t count = services().getLikeCharaCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        LikeCharaRow row;
        if (services().getLikeChara(n, row) && flagSet(row.activeFlag)) {
            return static_cast<std::uint16_t>(row.chrId);
        }
    }
    return kNoCharacter;
}

// Takes the lowest slot that qualifies and prepares the panel for it. A slot that no row serves
// keeps its pending points and is passed over.
bool LikeLvMgr::openWindow(bool instant) {
    LikeLvWindow& w = *window;
    w.instant = instant ? 1 : 0;
    w.hasRow = false;
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
        if (pendingLikePoints[slot] == 0) {
            continue;
        }
        LikeCharaRow row;
        if (!rowOfSlot(slot, row)) {
            continue;
        }
        // rowOfSlot gives the row as the table has it, and countPoints uses this level as the
        // bound for pipFlash.
        row.maxLevel = std::min(row.maxLevel, kTopLevel);
        const std::uint8_t level = levelOf(row, likePoints[slot]);
        if (level < row.maxLevel) {
            w.hasRow = true;
            w.row = row;
            // Kept as it was before the count, so that countPoints can tell which levels are new
            // and whether a message is due.
            w.startLevel = level;
            // Clears the flashes of the character shown before; -1 lets each new level flash and
            // sound once.
            std::fill(std::begin(w.pipFlash), std::end(w.pipFlash), -1.0f);
            w.state = 1;
            w.alpha.set(1.0f, kFadeTime, kFadeCurve);
            return true;
        }
        // Already at the top: taken silently.
        likePoints[slot] += pendingLikePoints[slot];
        pendingLikePoints[slot] = 0;
    }
    w.state = 0;
    return false;
}

void LikeLvMgr::startFadeOut() {
    window->state = 4;
    window->alpha.set(0.0f, kFadeTime, kFadeCurve);
}

void LikeLvMgr::countPoints(float dt) {
    LikeLvWindow& w = *window;
    LinkDataServices& s = services();
    const std::uint32_t slot = w.row.slot;
    // Taken before the points move, so the frame that finishes a normal count does not also accept
    // a confirm press. That waits until the next frame.
    const bool pendingAtStart = pendingLikePoints[slot] != 0;
    if (pendingAtStart) {
        if (w.instant != 0) {
            likePoints[slot] += pendingLikePoints[slot];
            pendingLikePoints[slot] = 0;
        } else {
            // One point moves per millisecond: a frame of 0.016 s moves 16. The last step takes
            // what is left, so the pending amount can't wrap below 0.
            const auto step = static_cast<std::uint32_t>(std::lround(dt * 1000.0f));
            if (pendingLikePoints[slot] <= step) {
                likePoints[slot] += pendingLikePoints[slot];
                pendingLikePoints[slot] = 0;
                if (s.isMessageAutoMode()) {
                    s.setAutoWaitTimer(1.0f);
                }
            } else {
                likePoints[slot] += step;
                pendingLikePoints[slot] -= step;
            }
        }
    }
    // Read after the move, so levels reached in this frame flash at once. One frame may pass
    // several levels, and each gets its own flash and sound.
    const std::uint8_t reached = levelOf(w.row, likePoints[slot]);
    for (std::uint32_t i = w.startLevel; i < w.row.maxLevel && i < reached; ++i) {
        if (w.pipFlash[i] == -1.0f) {
            w.pipFlash[i] = kPipFlashTime;
            s.playSe(kLevelSe);
        }
    }
    // An instant panel gets here in the same frame as its move; a counted one once nothing was
    // pending at the start of the frame.
    if (!pendingAtStart || w.instant != 0) {
        if (s.toggleAutoMode()) {
            s.setAutoWaitTimer(1.0f);
        }
        // In auto mode the run-out timer stands in for the button, which is why the timer is set
        // when the count ends.
        const bool confirmed = s.isConfirmPressed() || (s.isMessageAutoMode() && s.getAutoWaitTimer() <= 0.0f);
        if (!confirmed) {
            return;
        }
        s.playSe(kConfirmSe);
        // No level was gained, so the panel closes without a message.
        if (w.startLevel >= reached) {
            startFadeOut();
            return;
        }
        // A true result hands over to state 3, which waits for the message to be closed; otherwise
        // the panel fades out directly.
        if (s.showLikeLevelMessage(static_cast<std::uint16_t>(w.row.chrId), reached, reached >= w.row.maxLevel,
                                   w.instant != 0)) {
            if (s.isMessageAutoMode()) {
                s.setAutoWaitTimer(1.5f);
            }
            w.state = 3;
            return;
        }
        startFadeOut();
        return;
    }
    if (pendingLikePoints[slot] != 0) {
        // The timer was set to the same interval when counting began, so the first tick sounds
        // after about 0.05 s and not at once.
        w.tickTimer -= dt;
        if (w.tickTimer < 0.0f) {
            w.tickTimer = kTickTime;
            s.playSe(kTickSe);
        }
        // Either press skips the rest of the count. Levels reached by the skip flash in the next
        // frame, because the level was worked out above with the points before it.
        if (s.isPadPressed(2) || s.isPadPressed(1)) {
            likePoints[slot] += pendingLikePoints[slot];
            pendingLikePoints[slot] = 0;
            if (s.isMessageAutoMode()) {
                s.setAutoWaitTimer(1.0f);
            }
        }
    }
}

void LikeLvMgr::updateWindow(float dt) {
    LikeLvWindow& w = *window;
    LinkDataServices& s = services();
    for (float& flash : w.pipFlash) {
        // Levels not reached yet stay at -1, and a finished flash stops at 0, so it can't be taken
        // for a new one and start again.
        if (flash > 0.0f) {
            flash = std::max(0.0f, flash - dt);
        }
    }
    (void)w.alpha.update(dt);
    switch (w.state) {
    case 1:
        if (!w.alpha.isRunning()) {
            w.state = 2;
            w.tickTimer = kTickTime;
        }
        break;
    case 2:
        if (!w.hasRow) {
            startFadeOut();
        } else {
            countPoints(dt);
        }
        break;
    case 3:
        if (s.toggleAutoMode()) {
            s.setAutoWaitTimer(1.5f);
        }
        // A button press counts once the message is no longer busy; the auto timer closes it
        // without that test.
        if ((!s.isLikeMessageBusy() && s.isConfirmPressed()) ||
            (s.isMessageAutoMode() && s.getAutoWaitTimer() <= 0.0f)) {
            s.playSe(kConfirmSe);
            s.closeLikeMessage();
            startFadeOut();
        }
        break;
    case 4:
        // Once faded out, the next waiting character takes over with the same instant setting. The
        // sprites are released when none is left, as the following panel still draws with them.
        if (!w.alpha.isRunning() && !openWindow(w.instant != 0)) {
            w.state = 0;
            s.releaseLikeSprites();
        }
        break;
    default:
        break;
    }
}

void LikeLvMgr::showPointInfo(std::uint16_t charId, std::uint8_t stageMode, std::uint8_t variant) {
    PointInfo& p = *pointInfo;
    // As a signed number 0xFFFF is -1 and could match a row with that character, so it is ruled
    // out before the search. Without a row the indicator still shows its counts.
    p.hasRow = charId != kNoCharacter && findRow(charId, p.row);
    // Set to 0 with no time first, so that the fade-in starts from there whatever an earlier
    // showing left.
    p.alpha.set(0.0f, 0.0f, 0);
    p.alpha.set(1.0f, kFadeTime, kFadeCurve);
    p.state = 1;
    // Read once here, so a later change of the work value does not alter the numbers on show.
    p.count = services().getWork(kCountWork);
    p.stageMode = stageMode;
    p.variant = variant;
}

void LikeLvMgr::hidePointInfo(bool immediately) {
    PointInfo& p = *pointInfo;
    if (immediately) {
        p.state = 0;
        p.alpha.set(0.0f, 0.0f, 0);
        return;
    }
    p.alpha.set(1.0f, 0.0f, 0);
    p.alpha.set(0.0f, kFadeTime, kFadeCurve);
    p.state = 3;
}

void LikeLvMgr::update(float dt) {
    if (isWindowActive()) {
        updateWindow(dt);
    }
    PointInfo& p = *pointInfo;
    (void)p.alpha.update(dt);
    if (p.state == 1) {
        // The height follows the message window during the fade-in and then stays where it was.
        p.y = services().getMessageWindowBottom() - kPointInfoRise;
        if (!p.alpha.isRunning()) {
            p.state = 2;
        }
    } else if (p.state == 3 && !p.alpha.isRunning()) {
        p.state = 0;
    }
}

// ---- Drawing ----

void LikeLvMgr::renderWindow() const {
    // An instant panel runs through its states without being drawn.
    if (!isWindowActive() || window->instant != 0 || !window->hasRow) {
        return;
    }
    const LikeLvWindow& w = *window;
    const float a = w.alpha.current;
    if (a <= 0.0f) {
        return;
    }
    LinkDataServices& s = services();
    const std::uint8_t top = w.row.maxLevel;
    // Five levels need the wide panel. Centred on 1920, it starts at x = 610, and the narrow one
    // at 691.
    const bool wide = top >= kTopLevel;
    const float width = wide ? 700.0f : 538.0f;
    const float x0 = (1920.0f - width) / 2.0f;
    s.drawLikeBackdrop(x0, 445.0f, width, 190.0f, a);
    s.drawLikePiece(x0 + (wide ? 274.0f : 182.0f), 485.0f, 256.0f, 32.0f, 120.0f, 528.0f, 376.0f, 560.0f, a, 0.0f);
    s.drawLikePiece(x0 + 40.0f, 461.0f, 232.0f, 158.0f, 0.0f, 562.0f, 232.0f, 720.0f, a, 0.0f);
    // Each middle piece is 88 wide and they start at 272, so three end at 536 and one at 360,
    // where the right end piece is drawn.
    const std::uint32_t middles = wide ? 3 : 1;
    for (std::uint32_t n = 0; n < middles; ++n) {
        s.drawLikePiece(x0 + 272.0f + 88.0f * static_cast<float>(n), 461.0f, 88.0f, 158.0f, 232.0f, 562.0f, 320.0f,
                        720.0f, a, 0.0f);
    }
    s.drawLikePiece(x0 + (wide ? 536.0f : 360.0f), 461.0f, 112.0f, 158.0f, 320.0f, 562.0f, 432.0f, 720.0f, a, 0.0f);
    s.drawLikeFace(static_cast<std::uint16_t>(w.row.chrId), x0 + 40.0f, 451.0f, a);
    const std::uint32_t slot = w.row.slot;
    if (w.state == 2 && pendingLikePoints[slot] == 0) {
        s.drawLikeWaitMarker(x0 + width - 24.0f, 611.0f, a);
    }
    const std::uint32_t points = likePoints[slot];
    const std::uint8_t level = levelOf(w.row, points);
    // The left edge of the pip picture, chosen by level. With a top of 5, levels 0 to 2 use 436, 3
    // and 4 use 520, and 5 uses 604; with a top of 3, level 2 already uses 520.
    float g = 520.0f;
    if (level >= top) {
        g = 604.0f;
    } else if (level < (top == kTopLevel ? 3 : 2)) {
        g = 436.0f;
    }
    for (std::uint32_t i = 0; i < level && i < kTopLevel; ++i) {
        const float flash = std::max(0.0f, w.pipFlash[i]);
        // A fresh flash of 0.5 draws the pip at 1.2 times its size, 100.8 wide instead of 84. It
        // shrinks about its centre as the flash runs out.
        const float scale = 1.0f + 0.4f * flash;
        const float cx = x0 + 186.0f + 87.0f * static_cast<float>(i) + 42.0f;
        const float pw = 84.0f * scale;
        const float ph = 112.0f * scale;
        s.drawLikePiece(cx - pw / 2.0f, 563.0f - ph / 2.0f, pw, ph, g, 560.0f, g + 84.0f, 672.0f, a, flash);
    }
    if (level < top) {
        const std::uint32_t reachedPoints = pointsOfLevel(level);
        const std::uint32_t need = likeLevelPoints(level + 1u);
        float progress = 0.0f;
        if (points > reachedPoints && need != 0) {
            // The share of the next level's need, scaled to 0.9. With the 0.05 added below, the
            // partial pip is 4.2 wide at no progress, 42 at half and 79.8 at most, so it can't
            // look like a full one.
            progress = 0.9f * std::min(1.0f, static_cast<float>(points - reachedPoints) / static_cast<float>(need));
        }
        const float pw = (progress + 0.05f) * 84.0f;
        // The picture is cut to the same width as the piece, so the pip is uncovered from the left
        // and not squeezed.
        s.drawLikePiece(x0 + 186.0f + 87.0f * static_cast<float>(level), 507.0f, pw, 112.0f, g, 560.0f, g + pw,
                        672.0f, a, 0.0f);
    }
    const std::uint32_t stage = getLikeStageOfRow(&w.row);
    if (stage == 1 || stage == 2) {
        s.drawLikeIcon(stage == 1 ? 347u : 348u, x0 + 20.0f, 571.0f, a);
    }
}

void LikeLvMgr::renderPointInfo() const {
    if (!isPointInfoActive() || pointInfo->alpha.current <= 0.0f) {
        return;
    }
    const PointInfo& p = *pointInfo;
    LinkDataServices& s = services();
    const float a = p.alpha.current;
    const float y = p.y;
    const auto digits = [&](std::int32_t value, float x) {
        // Held to two digits, as there are just two cells. 42 takes its 4 from u = 96 and its 2
        // from u = 48, and the pair is set 16 apart.
        const std::int32_t v = std::clamp(value, 0, 99);
        const auto cell = [&](std::int32_t d, float at) {
            const float u = 24.0f * static_cast<float>(d);
            s.drawLikePiece(at, y + 15.0f, 24.0f, 32.0f, u, 336.0f, u + 24.0f, 368.0f, a, 0.0f);
        };
        if (v < 10) {
            cell(v, x);
        } else {
            cell(v / 10, x - 13.0f);
            cell(v % 10, x + 3.0f);
        }
    };
    const float iconU = p.variant != 0 ? 408.0f : 352.0f;
    s.drawLikePiece(840.0f, y, 56.0f, 56.0f, iconU, 288.0f, iconU + 56.0f, 344.0f, a, 0.0f);
    digits(p.count, 910.0f);
    s.drawLikePiece(950.0f, y + 15.0f, 30.0f, 30.0f, 635.0f, 345.0f, 665.0f, 375.0f, a, 0.0f);
    // The second number is one less than the count and stays at 0 when the count is 0.
    digits(std::max(0, p.count - 1), 995.0f);
    if (p.stageMode == 0 || !p.hasRow || (p.row.stage1Flag == 0 && p.row.stage2Flag == 0)) {
        return;
    }
    // The pair of icons shows a step between stages: 346 to 347 by default, 347 to 348 for mode 2.
    // The latter is left out until the first stage's flag is set.
    std::uint32_t before = 346;
    if (p.stageMode == 2) {
        if (!flagSet(p.row.stage1Flag)) {
            return;
        }
        before = 347;
    }
    s.drawLikeIcon(before, 1053.0f, y, a);
    s.drawLikePiece(1106.0f, y + 15.0f, 30.0f, 30.0f, 635.0f, 345.0f, 665.0f, 375.0f, a, 0.0f);
    s.drawLikeIcon(before + 1, 1141.0f, y, a);
}
