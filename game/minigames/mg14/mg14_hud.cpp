#include "game/minigames/mg14/mg14_hud.h"

#include "game/minigames/mg14/mg14_chr.h"

namespace MG14 {

void AlertMgr::play(std::uint32_t alert) {
    if (alert >= kSlotCount || m_left[alert] > 0.0f) {
        return;
    }
    m_left[alert] = kShowTime;
    ++m_starts[alert];
}

void AlertMgr::update(float dt) {
    for (float& left : m_left) {
        left = left > dt ? left - dt : 0.0f;
    }
}

void AlertMgr::reset() {
    for (float& left : m_left) {
        left = 0.0f;
    }
}

}  // namespace MG14

void MiniGame14UIMgr::resetHud() {
    playerHp = Bar();
    ep = Bar();
    heatBar = Bar();
    enemyHp = enemyHpMax = 0;
    ammo = ammoMax = 0;
    gunGauge = UIItem_GunGauge();
    lockTarget = nullptr;
    lockMarker = nullptr;
    lockMarkerHidden = false;
    alerts.reset();
}

void MiniGame14UIMgr::setHpBar(const MG14::Chr& chr) {
    ++hpRefreshes;
    if (chr.isPlayerSide()) {
        playerHp.max = static_cast<float>(chr.hpMax);
        playerHp.value = static_cast<float>(chr.hp);
        playerHp.changed = true;
    } else {
        enemyHp = chr.hp;
        enemyHpMax = chr.hpMax;
    }
}

void MiniGame14UIMgr::setAmmoGauge(const MG14::Chr& chr) {
    ammo = chr.ammo;
    ammoMax = chr.ammoMax;
    gunGauge.setValue(chr.ammo);
}

void MiniGame14UIMgr::setHeatBar(float max, float value, bool changed, bool overheated) {
    heatBar.max = max;
    heatBar.value = value;
    heatBar.changed = changed;
    heatBar.overheated = overheated;
}

void MiniGame14UIMgr::setEpBar(float max, float value, float easeTime) {
    ep.max = max;
    ep.value = value;
    ep.easeTime = easeTime;
    ep.changed = true;
}

void MiniGame14UIMgr::setLockMarker(MG14::Chr* target) { lockMarker = target; }

void MiniGame14UIMgr::showMonitor(std::uint32_t slot, std::uint16_t speakerId) {
    if (slot < kMonitorCount) {
        monitors[slot] = Monitor();
        monitors[slot].speakerId = speakerId;
    }
}

std::int32_t MiniGame14UIMgr::monitorOf(std::uint16_t speakerId) const {
    for (std::uint32_t n = 0; n < kMonitorCount; ++n) {
        if (monitors[n].speakerId != 0xFFFF && monitors[n].speakerId == speakerId) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

bool MiniGame14UIMgr::showMonitorMessage(std::uint16_t speakerId, const MG14CharMsg* message, std::int16_t voice) {
    std::int32_t slot = monitorOf(speakerId);
    if (slot < 0) {
        // The first empty monitor takes the speaker, else the first one.
        slot = monitors[0].speakerId == 0xFFFF || monitors[1].speakerId != 0xFFFF ? 0 : 1;
        showMonitor(static_cast<std::uint32_t>(slot), speakerId);
    }
    monitors[slot].message = message;
    monitors[slot].voice = voice;
    return true;
}

void MiniGame14UIMgr::shakeMonitors(std::uint16_t speakerId) {
    for (Monitor& m : monitors) {
        if (m.speakerId != 0xFFFF && m.speakerId == speakerId) {
            m.shake = 1.0f;
        }
    }
}

bool MiniGame14UIMgr::update(float dt) {
    alerts.update(dt);
    for (Monitor& m : monitors) {
        m.shake = m.shake > dt ? m.shake - dt : 0.0f;
    }
    return MiniGameUIMgrBase::update(dt);
}
