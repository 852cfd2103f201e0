// Pick-up flights: the item's hop and homing, the points' screen flight and
// the rewards they grant on arrival.
#include "game/field/pickup_flight.h"

#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/objects/simple_particles.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kPi;

namespace {

constexpr float kHopTime = 0.6f;
constexpr float kHopHeight = 2.3f;
constexpr float kItemArrival = 0.3f;
constexpr float kPointArrival = 30.0f;
constexpr float kPointSpeed = 40.0f;
constexpr float kVelocityDecay = 0.98f;
constexpr std::uint16_t kItemArrivalSound = 35010;
constexpr std::uint16_t kPointArrivalSound = 14085;
constexpr std::uint16_t kFirstShardel = 310;
// Rewards 310 to 317 map to shardel kinds 0 to 7; 318 is passed on as kind 254.
constexpr std::uint16_t kLastShardel = 317;
constexpr std::uint16_t kAllShardel = 318;
constexpr std::int32_t kAllShardelKind = 254;
constexpr std::uint32_t kActiveVoiceItem = 0x800000;
constexpr std::int32_t kItemVoiceKind = 11;
constexpr std::int32_t kItemNotice = 1;
constexpr std::uint16_t kApVoiceThreshold = 100;

float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

float distanceBetween(const Vector3& a, const Vector3& b) { return length(b - a); }

// The point moved towards the target by step (at most onto it).
Vector3 moveTowards(const Vector3& from, const Vector3& to, float step) {
    const Vector3 delta = to - from;
    const float distance = length(delta);
    // Returning here avoids dividing by a zero distance. Otherwise the step becomes a share of the
    // way: step 4 over distance 10 moves 0.4 of it, step 15 moves all of it.
    if (distance <= 0.0f) {
        return to;
    }
    return from + delta * (std::fmin(step, distance) / distance);
}

}  // namespace

PickupFlight::~PickupFlight() { release(); }

Vector3 PickupFlight::cpTarget(std::uint32_t partySize) {
    static const float kTargets[4][2] = {{1643.0f, 977.0f}, {1684.0f, 890.0f}, {1718.0f, 802.0f}, {1746.0f, 709.0f}};
    // A party of 0 uses the first row and a party of 6 the fourth, so the index stays within the
    // table.
    const std::uint32_t n = partySize < 1 ? 1 : (partySize > 4 ? 4 : partySize);
    return Vector3(kTargets[n - 1][0], kTargets[n - 1][1], 0.0f);
}

void PickupFlight::addEmitter(std::uint32_t manager, const char* id, float interval, std::int32_t bursts) {
    SimpleParticleEmitRequest request;
    std::strncpy(request.m_name, id, sizeof request.m_name - 1);
    request.m_flags = SimpleParticleEmitRequest::kLoop;
    request.m_duration = 1.0f;
    request.m_interval = interval;
    request.m_count = 1;
    request.m_burstCount = bursts;
    request.m_position[0] = m_position.getX();
    request.m_position[1] = m_position.getY();
    request.m_position[2] = m_position.getZ();
    // A missing definition gives no emitter; the flight still flies and grants.
    SimpleParticleEmitter* emitter = m_field.getSimpleParticles(manager).emit(request);
    // start() asks for at most three emitters, which is what m_emitters holds. One that cannot be
    // stored is handed back to its manager, because release() only reaches stored ones.
    if (emitter == nullptr || m_emitterCount == kMaxEmitters) {
        m_field.getSimpleParticles(manager).removeEmitter(emitter);
        return;
    }
    // The emitter follows the flight through this pointer, so moving m_position is all an update
    // does to move the particles. The flight must stay at its address until release() has run.
    emitter->m_positionSource = &m_position;
    // start() leaves the paused flag as it was, so emitters added to a paused flight must begin
    // paused too.
    if (isPaused()) {
        emitter->m_flags |= SimpleParticleEmitRequest::kPaused;
    }
    m_emitters[m_emitterCount++] = emitter;
}

void PickupFlight::start(std::int32_t kind, std::uint16_t reward, std::uint32_t count, std::uint32_t scenarioFlag,
                         const Vector3& p, const Vector3& q) {
    // A flight may be started again: the emitters of the earlier run go first, which also empties
    // the slots for the new ones.
    release();
    m_kind = kind;
    m_reward = reward;
    m_count = count;
    m_scenarioFlag = scenarioFlag;
    m_elapsed = 0.0f;
    m_phase = kHop;
    if (kind == kItem) {
        // The target is only a placeholder here; updateItem() replaces it with the player's centre
        // on each call.
        m_start = q;
        m_position = q;
        m_target = q;
        addEmitter(0, "dropitem_main", 1.0f, 1);
        addEmitter(0, "dropitem_sub", 0.105f, -1);
        addEmitter(0, "dropitem_sub2", 0.015f, -1);
        return;
    }
    const KX3App* app = m_field.getApp();
    if (kind == kAP) {
        m_target = Vector3(kApTargetX, kApTargetY, 0.0f);
    } else {
        // Set once, so a party change during the flight does not move the target.
        m_target = cpTarget(app != nullptr ? app->getPartyList().m_count : 1);
    }
    const float point[3] = {p.getX(), p.getY(), p.getZ()};
    float screen[3] = {};
    const float* viewProjection = reinterpret_cast<const float*>(&m_field.getCamera().m_viewProjectionMatrix);
    const float w = worldToScreen(screen, point, viewProjection, false);
    // Behind the camera the point has no place on the screen: start at the gauge.
    m_position = w > 0.0f && std::isfinite(screen[0]) && std::isfinite(screen[1])
                     ? Vector3(screen[0], screen[1], 0.0f)
                     : m_target;
    const Vector3 toTarget = m_target - m_position;
    // The point is first thrown away from its gauge, 15 to 45 degrees off the straight line back.
    // With the gauge directly to the right, heading is 0; an offset of 30 gives 210 degrees and a
    // velocity of about (-34.6, -20).
    const float heading = std::atan2(toTarget.getY(), toTarget.getX()) * 180.0f / kPi;
    const float offset = randomFloatRange(15.0f, 45.0f) * (randomIntRange(0, 2) == 0 ? -1.0f : 1.0f);
    const float angle = (heading + 180.0f + offset) * kPi / 180.0f;
    m_velocity = Vector3(std::cos(angle), std::sin(angle), 0.0f) * kPointSpeed;
    // The time the pull towards the gauge takes to reach full strength, not a fixed flight time:
    // arrival is decided by distance.
    m_duration = randomFloatRange(2.4f, 3.6f);
    // Any kind other than kItem and kAP is flown and granted as CP.
    if (kind == kAP) {
        addEmitter(1, "ap_main", 1.0f, 1);
        addEmitter(1, "ap_sub", 0.015f, -1);
    } else {
        addEmitter(1, "cp_main", 1.0f, 1);
        addEmitter(1, "cp_sub", 0.015f, -1);
    }
}

std::int32_t PickupFlight::update(float dt) {
    // While paused or without a player the flight waits where it is and reports that it is still
    // flying. The update methods below rely on the player being there.
    if (isPaused() || m_field.getPlayerChara() == nullptr) {
        return 0;
    }
    // std::fmin ignores a NaN operand, so a NaN step would otherwise make the elapsed time jump
    // straight to its limit.
    dt = finiteOrZero(dt);
    return m_kind == kItem ? updateItem(dt) : updatePoints(dt);
}

std::int32_t PickupFlight::updateItem(float dt) {
    const CharWork* player = m_field.getPlayerChara();
    const ObjectBase::Bounds& bounds = player->getBounds();
    // The centre is in the model's own space; it is scaled and then added to the player's
    // position, without any rotation.
    const Vector3 centre = bounds.m_min + bounds.m_size * 0.5f;
    const Vector3& scale = player->getScale();
    m_target = player->getPosition() + mulPerElem(centre, scale);
    if (m_phase == kHoming) {
        const float distance = distanceBetween(m_position, m_target);
        // Arrival is tested before moving, so an item that lands in one update is granted in the
        // next, if the player is still within 0.3.
        if (distance < kItemArrival) {
            grantItem();
            return -1;
        }
        m_elapsed = std::fmin(m_elapsed + dt, 1.0f);
        // k is the share of the remaining distance covered in this update. It grows with the
        // elapsed time, so the item closes in even on a player who keeps moving.
        const float k = smoothStep(m_elapsed);
        KX3App* app = m_field.getApp();
        const float speed = app != nullptr ? app->getFrameTimer().getSpeedFactor() : 1.0f;
        // The speed scales the step before the cap, so that a fast game still
        // lands the item instead of overshooting it for ever.
        m_position = moveTowards(m_position, m_target, std::fmin(distance, k * distance * speed));
        return 0;
    }
    m_elapsed = std::fmin(m_elapsed + dt, kHopTime);
    const float h = m_elapsed / kHopTime;
    // The hop runs from the start point to the player's current centre with a sine arc on top. At
    // 0.3 of 0.6, h is 0.5: halfway along and 2.3 higher. At h = 1 the arc is back to about zero
    // and the item is at the target, so homing covers what the player moves afterwards.
    m_position = m_start + (m_target - m_start) * h + Vector3(0.0f, kHopHeight * std::sin(h * kPi), 0.0f);
    if (h >= 1.0f) {
        m_phase = kHoming;
        m_elapsed = 0.0f;
    }
    return 0;
}

std::int32_t PickupFlight::updatePoints(float dt) {
    m_elapsed = std::fmin(m_elapsed + dt, m_duration);
    const float distance = distanceBetween(m_position, m_target);
    // Returning below 30 also keeps the division by distance further down away from zero.
    if (distance < kPointArrival) {
        grantPoints();
        return -1;
    }
    // A duration of zero counts as finished, giving the full pull at once.
    const float k = smoothStep(std::fmax(0.0f, m_duration > 0.0f ? m_elapsed / m_duration : 1.0f));
    m_velocity = m_velocity * kVelocityDecay;
    // The pull covers share k of the way, then the decaying velocity is added, once per call and
    // not scaled by dt. With k at 1 the point lands on the gauge plus that velocity, whose length
    // falls below the arrival distance of 30 after 15 updates (40 * 0.98^15 is about 29.5).
    m_position = m_position + (m_target - m_position) * (std::fmin(distance, k * distance) / distance) + m_velocity;
    return 0;
}

void PickupFlight::grantItem() {
    KX3App* app = m_field.getApp();
    if (app == nullptr) {
        return;
    }
    (void)app->playSe(kItemArrivalSound, 1.0f);
    if (ItemManager* items = app->getItemManager()) {
        if (m_reward >= kFirstShardel && m_reward <= kLastShardel) {
            items->addShardel(m_reward - kFirstShardel, m_count);
        } else if (m_reward == kAllShardel) {
            items->addShardel(kAllShardelKind, m_count);
        } else {
            (void)items->addPartyItem(m_reward, m_count);
        }
        const ItemData* row = items->getItemData(m_reward);
        if (row != nullptr && (row->action.flags & kActiveVoiceItem) != 0) {
            app->triggerActiveVoice(kItemVoiceKind);
        }
    }
    (void)m_field.getNoticeLog().addNotice(kItemNotice, m_reward, static_cast<std::int32_t>(m_count));
    // A scenario flag of 0 means the item sets none.
    if (m_scenarioFlag != 0) {
        app->setFlag(static_cast<std::uint16_t>(m_scenarioFlag));
    }
    m_field.emitRewardParticles(0, m_field.getPlayerChara(), "NODE_CENTER", Vector3(0.0f, 0.0f, 0.0f));
}

void PickupFlight::grantPoints() {
    KX3App* app = m_field.getApp();
    if (app == nullptr) {
        return;
    }
    (void)app->playSe(kPointArrivalSound, 1.0f);
    // For points m_reward is the amount itself, and m_count is not used.
    if (m_kind == kAP) {
        ItemManager* items = app->getItemManager();
        if (items == nullptr) {
            return;
        }
        const std::uint16_t before = items->getAP();
        items->addAP(m_reward, false);
        const std::uint16_t after = items->getAP();
        const std::uint16_t cap = items->getMaxAP();
        // The voice plays only on the update that passes a mark: from 90 to 110 crosses 100 and
        // speaks, from 110 to 130 under a cap of 200 stays silent. AP is read back after adding,
        // so the test uses what was really stored.
        const bool crossed = before < kApVoiceThreshold && after >= kApVoiceThreshold;
        const bool capped = before < cap && after >= cap;
        if (crossed || capped) {
            const std::uint16_t chrId = m_field.getPlayerChrId();
            const CharDataTable* table = app->getTables().charData;
            const CharDataTable::Voice* row = table != nullptr ? table->findActive(chrId) : nullptr;
            if (row != nullptr) {
                (void)app->playVoice(static_cast<std::uint16_t>(row->voices[0]), chrId, 1.0f);
            }
        }
        return;
    }
    const CharacterList& party = app->getPartyList();
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        // Characters who are down get no CP.
        KX3App::CharacterStatus* status = app->isCharacterDown(id) ? nullptr : app->getCharacterStatus(id);
        if (status != nullptr) {
            const std::uint32_t sum = static_cast<std::uint32_t>(status->cp) + m_reward;
            // The sum is limited before it is narrowed to 16 bits: cp 950 plus 100 with maxCp 1000
            // gives 1000.
            status->cp = static_cast<std::uint16_t>(sum < status->maxCp ? sum : status->maxCp);
        }
    }
}

void PickupFlight::pause() {
    m_flags |= kPausedFlag;
    for (std::uint32_t n = 0; n < m_emitterCount; ++n) {
        // Stopping update() only holds the position; the emitters run in the field's managers and
        // need their own flag.
        m_emitters[n]->m_flags |= SimpleParticleEmitRequest::kPaused;
    }
}

void PickupFlight::resume() {
    m_flags &= ~kPausedFlag;
    for (std::uint32_t n = 0; n < m_emitterCount; ++n) {
        m_emitters[n]->m_flags &= ~static_cast<std::uint32_t>(SimpleParticleEmitRequest::kPaused);
    }
}

void PickupFlight::skipToHoming() {
    m_phase = kHoming;
    m_elapsed = 0.0f;
    // With the position on the target, a point flight arrives at its next update. An item
    // continues from the last computed target, which is still its start point if no update has
    // run.
    m_position = m_target;
}

void PickupFlight::release() {
    for (std::uint32_t n = 0; n < m_emitterCount; ++n) {
        // The flight does not record which manager made an emitter, so both are asked. Clearing
        // the count makes a second call, such as the destructor's, do nothing.
        m_field.getSimpleParticles(0).removeEmitter(m_emitters[n]);
        m_field.getSimpleParticles(1).removeEmitter(m_emitters[n]);
        m_emitters[n] = nullptr;
    }
    m_emitterCount = 0;
}
