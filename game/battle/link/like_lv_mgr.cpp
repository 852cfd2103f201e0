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

bool flagSet(std::int16_t flag) { return flag != 0 && services().checkFlag(static_cast<std::uint16_t>(flag)); }

// A row whose slot lies past the points is refused.
bool usableRow(const LikeCharaRow& row) {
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

LikeLvMgr::LikeLvMgr() : window(new LikeLvWindow(this)), pointInfo(new PointInfo()) {}

LikeLvMgr::~LikeLvMgr() {
    delete window;
    delete pointInfo;
}

void LikeLvMgr::clearPoints() {
    std::memset(likePoints, 0, sizeof likePoints);
    std::memset(pendingLikePoints, 0, sizeof pendingLikePoints);
}

bool LikeLvMgr::findRow(std::uint16_t charId, LikeCharaRow& out) const {
    const std::uint32_t count = services().getLikeCharaCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        LikeCharaRow row;
        if (services().getLikeChara(n, row) && row.chrId == static_cast<std::int16_t>(charId)) {
            if (!usableRow(row)) {
                return false;
            }
            out = row;
            out.maxLevel = std::min(row.maxLevel, kTopLevel);
            return true;
        }
    }
    return false;
}

std::uint32_t LikeLvMgr::pointsOfLevel(std::uint32_t level) {
    std::uint32_t total = 0;
    for (std::uint32_t l = 0; l <= level; ++l) {
        total += static_cast<std::uint32_t>(std::max(0, services().getLikeLevelPoints(static_cast<std::uint8_t>(l))));
    }
    return total;
}

std::uint8_t LikeLvMgr::levelOf(const LikeCharaRow& row, std::uint32_t points) {
    std::uint8_t level = 0;
    std::uint32_t left = points;
    while (level < row.maxLevel) {
        const auto need = static_cast<std::uint32_t>(
            std::max(0, services().getLikeLevelPoints(static_cast<std::uint8_t>(level + 1))));
        if (left < need) {
            break;
        }
        left -= need;
        ++level;
    }
    return level;
}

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
        likePoints[row.slot] = pointsOfLevel(std::min<std::uint32_t>(level, row.maxLevel));
    }
}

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
        row.maxLevel = std::min(row.maxLevel, kTopLevel);
        const std::uint8_t level = levelOf(row, likePoints[slot]);
        if (level < row.maxLevel) {
            w.hasRow = true;
            w.row = row;
            w.startLevel = level;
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
    const bool pendingAtStart = pendingLikePoints[slot] != 0;
    if (pendingAtStart) {
        if (w.instant != 0) {
            likePoints[slot] += pendingLikePoints[slot];
            pendingLikePoints[slot] = 0;
        } else {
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
    const std::uint8_t reached = levelOf(w.row, likePoints[slot]);
    for (std::uint32_t i = w.startLevel; i < w.row.maxLevel && i < reached; ++i) {
        if (w.pipFlash[i] == -1.0f) {
            w.pipFlash[i] = kPipFlashTime;
            s.playSe(kLevelSe);
        }
    }
    if (!pendingAtStart || w.instant != 0) {
        if (s.toggleAutoMode()) {
            s.setAutoWaitTimer(1.0f);
        }
        const bool confirmed = s.isConfirmPressed() || (s.isMessageAutoMode() && s.getAutoWaitTimer() <= 0.0f);
        if (!confirmed) {
            return;
        }
        s.playSe(kConfirmSe);
        if (w.startLevel >= reached) {
            startFadeOut();
            return;
        }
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
        w.tickTimer -= dt;
        if (w.tickTimer < 0.0f) {
            w.tickTimer = kTickTime;
            s.playSe(kTickSe);
        }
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
        if ((!s.isLikeMessageBusy() && s.isConfirmPressed()) ||
            (s.isMessageAutoMode() && s.getAutoWaitTimer() <= 0.0f)) {
            s.playSe(kConfirmSe);
            s.closeLikeMessage();
            startFadeOut();
        }
        break;
    case 4:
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
    p.hasRow = charId != kNoCharacter && findRow(charId, p.row);
    p.alpha.set(0.0f, 0.0f, 0);
    p.alpha.set(1.0f, kFadeTime, kFadeCurve);
    p.state = 1;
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
        p.y = services().getMessageWindowBottom() - kPointInfoRise;
        if (!p.alpha.isRunning()) {
            p.state = 2;
        }
    } else if (p.state == 3 && !p.alpha.isRunning()) {
        p.state = 0;
    }
}
