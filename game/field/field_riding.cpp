// Riding horses and bikes: the horse's throttle and gaits, the bike's
// engine, brake, reverse and lean, both moved by the sliding vehicle sweep;
// the riders' motions and the bike's engine sound.
#include <algorithm>
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/objects/collision_owner.h"
#include "game/tables/character_tables.h"

using Zizuz::Math::Vector3;
using FieldAngles::kDegreesToRadians;
using FieldAngles::kPi;
using FieldAngles::wrapPi;
using FieldAngles::stateFlag;

namespace {

// Moves the ridden horse or bike by one update and keeps its riders' motions and engine sound in
// step. readRideInput gathers the pad, updateHorse or updateBike turns it into a speed and
// heading, and the vehicle's slide sweep decides where the step really ends. tryRespawnRide can
// replace that end with a route point. The gait, throttle, revs and motion rows live in
// PlayerControlState between updates, so each update starts from what the last one stored. The
// sound methods work from the revs that updateBike leaves and share m_moveTuning.engineSound as
// their state.
constexpr std::uint16_t kCrashSound = 30197;
constexpr float kBikeTurnLimit = 0.0261799f;
constexpr float kMaxLean = 20.0f;

// The engine loops by level: 0 none, 1-3 the three loops.
struct EngineSound {
    std::int32_t id;
    std::int32_t parameter;
};
// Indexed by the engine level. An id of -1 marks the silent level, and the loops over this table
// test for it.
constexpr EngineSound kEngineSounds[4] = {{-1, 0}, {30543, 0}, {30544, 0}, {30545, 0}};

// The driver's riding calls in its active voice set (the character table's
// voice rows): the crash into a wall and the gallop.
constexpr std::uint32_t kCrashVoiceColumn = 6;
constexpr std::uint32_t kGallopVoiceColumn = 7;

// The driver's riding call of the column, unless the driver or the pillion
// is speaking; a row without the call (0 or below) plays nothing.
void playRideVoice(KX3App& app, const CharWork* driver, const CharWork* pillion, std::uint32_t column) {
    if (driver == nullptr) {
        return;
    }
    // Both riders are checked before anything plays, so a call is dropped, not queued, when either
    // of them is talking.
    for (const CharWork* rider : {driver, pillion}) {
        if (rider != nullptr && app.getCharacterVoiceState(rider->getId(), false) != 0) {
            return;
        }
    }
    const CharDataTable* table = app.getTables().charData;
    const CharDataTable::Voice* row = table != nullptr ? table->findActive(driver->getId()) : nullptr;
    if (row != nullptr && row->voices[column] > 0) {
        (void)app.playVoice(static_cast<std::uint16_t>(row->voices[column]), driver->getId(), 1.0f);
    }
}

// The chosen row is compared with the one kept in m_rideRow, so motions start on a change and not
// on every update.
enum HorseRow : std::int32_t { kWait, kWalk, kRun, kTurnLeft, kTurnRight, kStop, kIdle };

// A null character is accepted, so callers can pass the result of slotChara for an empty seat
// directly.
void playBlended(CharWork* c, const char* name, float blend, bool runNow = true, bool restart = false) {
    if (c != nullptr) {
        (void)c->play_ani(0, name, runNow, restart, false, blend, 1.0f, 0.0f, 0);
    }
}

// A lean clip on an animation slot: over its whole length, or held at a time.
void leanClip(CharWork* c, const char* name, std::uint32_t slot, float heldAt = -1.0f) {
    // A heldAt of 0 or more freezes the clip by passing that one time for all three of its time
    // arguments.
    if (c == nullptr) {
        return;
    }
    if (heldAt < 0.0f) {
        (void)c->playAnimation(name, 0.0f, 1, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, slot, 0, 0);
    } else {
        (void)c->playAnimation(name, 0.0f, 0, 1, heldAt, heldAt, heldAt, 0, 0, 0, 0.0f, slot, 0, 0);
    }
}

// Slot 0 carries the riding motion, slot 1 the lean to the right and slot 2 the lean to the left.
void leanWeights(CharWork* c, float w0, float w1, float w2) {
    if (c != nullptr) {
        c->setSlotBlendWeight(0, w0, 0.0f, 0);
        c->setSlotBlendWeight(1, w1, 0.0f, 0);
        c->setSlotBlendWeight(2, w2, 0.0f, 0);
    }
}

// Gives null both for an empty seat and for an id the field no longer finds. The slot is not
// range-checked; the callers here use 0 to 3.
CharWork* slotChara(const FieldMap& field, std::uint32_t slot) {
    const std::uint16_t id = field.m_riderSlots[slot];
    return id != kNoId ? field.findChara(id) : nullptr;
}

// The camera's heading as the on-foot step reads it.
float cameraYaw(FieldMap& field) {
    const KX3CameraMngr& camera = field.getCameraMngr();
    const Vector3 look = camera.getLiveTarget() - camera.getEye();
    return angleOfVector2(look.getX(), look.getZ());
}

}  // namespace

PlayerControlState::RideInput PlayerControlState::readRideInput() const {
    RideInput input;
    KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr;
    // While control is off or locked the neutral input is returned. The updates still run on it,
    // so the vehicle slows down by itself instead of freezing at its speed.
    if (app == nullptr || m_controlEnabled == 0 || m_inputLock > 0.0f) {
        return input;
    }
    Vector3 stick(0.0f, 0.0f, 0.0f);
    bool fromStick = false;
    (void)app->getStickVector(stick, 0, false, 0, &fromStick);
    input.stick[0] = stick.getX();
    input.stick[1] = stick.getY();
    input.brake = app->isPadAction(4, 0, false);
    input.throttle = app->isPadAction(5, 0, false);
    // Dash counts from gait 2 on, the full run; in the other gaits the dash input is not even
    // read.
    input.dash = m_gait == 2 && m_field->readDashInput(false, true);
    return input;
}

bool FieldMap::tryRespawnRide(CharWork& vehicle, const VehicleSlideHit& hit) {
    const CollisionOwner* record = hit.m_record;
    if (record == nullptr || (record->m_flags & CollisionOwner::kFlagPassPlayer) == 0 ||
        (record->m_flags & CollisionOwner::kFlagPassHorse) != 0 || m_ride.respawnCooldown > 0.0f) {
        return false;
    }
    const RoutePoint* point = findNearestRoutePoint(hit.m_position.getX(), hit.m_position.getZ());
    if (point == nullptr) {
        return false;
    }
    Vector3 at(point->x, hit.m_position.getY(), point->z);
    float ground[3] = {at.getX(), at.getY(), at.getZ()};
    KX3App::RayHitResult ray{};
    // The search for ground goes 10 units down from the height of the hit. The vehicle is set 1.8
    // above what is found, and keeps the height of the hit when there is none.
    if (app != nullptr && app->rayTest(&ray, nullptr, at, at - Vector3(0.0f, 10.0f, 0.0f), kGroundMask, 0)) {
        ground[1] = ray.point[1] + 1.8f;
        at.setY(ground[1]);
    }
    vehicle.setPosition(at);
    vehicle.setRotation(Vector3(0.0f, point->yaw, 0.0f));
    stopRideEffect();
    startRideEffect(at, point->yaw);
    m_ride.respawnCooldown = 1.5f;
    return true;
}

// Reads the pad and passes it on; the other overload takes any input, so the same step can be
// driven without a pad.
void PlayerControlState::updateHorse(float dt) { updateHorse(dt, readRideInput()); }

// The stick sets the throttle (0 to 1), the throttle sets the speed, and the sweep may cut that
// speed. The gait is then set from what is left: 0 standing, 1 moving, 2 at running speed or more.
// That gait steers the next update, which is why steps 2 to 5 work with the value from before the
// sweep.
void PlayerControlState::updateHorse(float dt, const RideInput& input) {
    FieldMap& field = *m_field;
    KX3App* app = field.getApp();
    CharWork* h = field.getVehicleChara();
    if (h == nullptr || app == nullptr) {
        return;
    }
    const FieldMap::MoveTuning& tuning = field.m_moveTuning;
    CharWork* driver = slotChara(field, 0);
    CharWork* pillion = slotChara(field, 1);

    // 1. The stick.
    m_stick.filter(input.stick[0], input.stick[1], dt);
    const float level = m_stick.m_level;
    // Step 8 sets the gait to 1 or 2 for as long as the horse still moves, so it has to be cleared
    // here on each update without stick. Step 5 then takes the throttle down by 2 a second, from 1
    // to 0 in half a second.
    if (level == 0.0f) {
        m_gait = 0;
        m_waitTime += dt;
    }
    const bool stopping = h->isAniFunctionRunning(0, "AniStop");
    // During the stop motion the stick adds no throttle, so after a crash, which leaves the
    // throttle at 0, the horse stays put until the motion has ended.
    float throttleLevel = stopping ? 0.0f : level;

    // 2-3. Dash and the turn limit.
    const bool dash = m_gait == 2 && input.dash && !stateFlag(app, 24) && !(stateFlag(app, 1) && m_climbState == 0);
    // Degrees per update: slowest on the spot, widest when moving, and narrower again in a dash.
    float limit = m_gait == 0 ? 1.8f : 3.6f;
    if (dash) {
        limit = 2.7f;
    }

    // 4. Turning.
    bool turnLeft = false;
    bool turnRight = false;
    float yaw = h->getRotation().getY();
    if (level != 0.0f) {
        const float target = wrapPi(angleOfVector2(m_stick.m_direction[0], m_stick.m_direction[1]) - cameraYaw(field));
        // Wrapping the difference makes the horse turn the short way: from 170 degrees to -170 it
        // is 20 and not -340.
        const float d = wrapPi(target - yaw) / kDegreesToRadians;
        if (m_gait == 0 && m_throttle == 0.0f) {
            // From a standstill the horse sets off only when it roughly faces the wanted way. With
            // the stick 90 degrees off it turns on the spot by 1.8 an update, about 25 updates,
            // until 45 degrees are left.
            if (std::fabs(d) <= 45.0f) {
                m_gait = 1;
            } else {
                turnLeft = d >= 0.0f;
                turnRight = !turnLeft;
                throttleLevel = 0.0f;
            }
        }
        const float speed = h->m_moveSpeed;
        // Turning is weaker at a very low speed, by the square of its share of 0.3: at 0.2 the
        // limit of 3.6 falls to 1.6.
        if ((m_gait == 1 || m_gait == 2) && speed < 0.3f && !(speed < -0.000001f)) {
            limit *= (speed / 0.3f) * (speed / 0.3f);
        }
        yaw = wrapPi(yaw + std::clamp(d, -limit, limit) * kDegreesToRadians);
        h->setRotation(Vector3(0.0f, yaw, 0.0f));
    }

    // 5. Throttle.
    if (m_gait == 1 || m_gait == 2) {
        // A stick below 0.45 is capped at a throttle of 0.3, which stays under the 0.45 where the
        // run begins. Easing the stick from full to 0.4 therefore drops the throttle to 0.3 at
        // once.
        m_throttle = std::min(m_throttle + 2.0f * dt * throttleLevel, throttleLevel < 0.45f ? 0.3f : 1.0f);
    } else {
        m_throttle = std::max(0.0f, m_throttle - 2.0f * dt);
    }

    // 6. Speed and motion row.
    std::int32_t row = kWait;
    float rate = 1.0f;
    float speed = 0.0f;
    if (m_throttle > 0.0f) {
        if (m_throttle < 0.45f) {
            row = kWalk;
            // The walk motion quickens with the throttle: at 0.3 the sine is that of 60 degrees,
            // and the rate is about 1.87.
            rate = 1.0f + std::sin((m_throttle / 0.45f) * kPi * 0.5f);
        } else {
            row = kRun;
        }
        // The speed starts at 0.2 and reaches horseRun at a throttle of 1.
        speed = 0.2f + (tuning.horseRun - 0.2f) * m_throttle;
        if (dash) {
            // A dash builds on the stored speed by 20 a second up to horseGallop, so it ignores
            // the throttle's speed just worked out.
            speed = std::min(h->m_moveSpeed + 20.0f * dt, tuning.horseGallop);
            row = kRun;
            rate = 1.0f;
        }
    } else if (turnLeft || turnRight) {
        row = turnLeft ? kTurnLeft : kTurnRight;
        rate = 1.5f;
    } else if (stopping) {
        row = kStop;
    } else {
        row = kWait;
        // 0 means that no wait has been drawn yet. After that an idle motion comes every 15 to 30
        // seconds of standing; step 12 clears the count whenever the horse moves.
        if (m_nextIdleTime == 0.0f) {
            m_nextIdleTime = randomFloatRange(15.0f, 30.0f);
        } else if (m_nextIdleTime < m_waitTime) {
            m_waitTime = 0.0f;
            m_nextIdleTime = randomFloatRange(15.0f, 30.0f);
            row = kIdle;
        }
    }

    // 7. The sweep.
    const Vector3 from = h->getPosition();
    const Vector3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    Vector3 to = from + forward * (speed * dt);
    if (speed * dt != 0.0f) {
        Vector3 newRotation(0.0f, yaw, 0.0f);
        CharWork::SlideHit hit;
        const Vector3 shape(0.8f, h->getHeight() * 0.5f, 0.8f);
        if (h->moveWithSlide(2, shape, from, to, h->getRotation(), newRotation, &hit)) {
            if (hit.m_other != nullptr) {
                (void)field.registerStrike(h, hit.m_other);
            }
            if (field.tryRespawnRide(*h, hit)) {
                to = h->getPosition();
            }
            // The crash test needs the speed from before the cut: 1.8 counts as a crash, but the
            // 1.44 left after it would not.
            const float before = speed;
            speed *= 0.8f;
            Vector3 normal = hit.m_normal;
            normal.setY(0.0f);
            const float normalLength = Zizuz::Math::length(normal);
            // The normal is flattened, so a floor does not count as a wall, and one pointing
            // straight up is ruled out before the division. A dot product below -0.2 means the
            // horse runs within about 78 degrees of straight into it.
            const bool headOn = normalLength > 0.0f && Zizuz::Math::dot(normal / normalLength, forward) < -0.2f;
            // The last update's gallop counts too, so a dash released just before the wall still
            // crashes. The 10 units ridden keep a short start from doing so.
            if ((dash || m_dashing != 0) && before >= 1.5f && m_distanceRidden > 10.0f && headOn) {
                app->vibratePreset(2);
                playRideVoice(*app, driver, pillion, kCrashVoiceColumn);
                (void)app->playSe(kCrashSound, 1.0f);
                row = kStop;
                speed = 0.0f;
                to = hit.m_position;
            }
        }
    }
    const float moved = Zizuz::Math::length(to - from);
    // Short steps are not counted: at 30 updates a second, 0.23 is a speed of 6.9.
    if (moved > 0.23f) {
        m_distanceRidden += moved;
    }

    // 8. Cooldown and gait.
    field.m_ride.respawnCooldown -= dt;
    // Uses the speed after the sweep, so a hit that takes it below horseRun also ends the dash on
    // the next update.
    if (speed >= tuning.horseRun) {
        m_gait = 2;
    } else if (speed != 0.0f) {
        m_gait = 1;
        // Held against something: walk on the spot.
        if (dt > 0.0f && moved / dt < 0.1f && row != kStop) {
            row = kWalk;
            speed = 0.2f;
        }
    } else {
        m_gait = 0;
        m_distanceRidden = 0.0f;
        m_throttle = 0.0f;
    }

    // 9. Speeds and the dash state.
    h->m_moveSpeed = speed;
    m_rideRate = rate;
    // The riders take the heading and speed here; their position is not set in this step.
    for (CharWork* rider : {driver, pillion}) {
        if (rider != nullptr) {
            rider->setRotation(h->getRotation());
            rider->m_moveSpeed = speed;
        }
    }
    // Compared in whole thousandths, so the gallop counts only at its full speed: building up to
    // it, or losing a fifth of it in a hit, does not.
    const bool galloping = static_cast<std::int32_t>(1000.0f * tuning.horseGallop) ==
                           static_cast<std::int32_t>(1000.0f * speed);
    m_dashing = galloping ? 1 : 0;
    if (speed == 0.0f) {
        field.clearDashToggle();
    }

    // 10. The dash voice timer.
    if (!galloping) {
        // The timer runs down outside the gallop only. One long gallop thus gives one call, and
        // the next needs 5 seconds without galloping in between.
        m_dashVoiceTimer = std::max(0.0f, m_dashVoiceTimer - dt);
    } else if (m_dashVoiceTimer == 0.0f) {
        m_dashVoiceTimer = 5.0f;
        playRideVoice(*app, driver, pillion, kGallopVoiceColumn);
    }

    // 11. Motions.
    if (row != m_rideRow || (row == kRun && galloping != (m_rideGalloping != 0))) {
        // Driver, pillion and horse in this order. The waiting motions stand for every row the
        // switch leaves alone; the idle row changes just the horse's.
        const char* names[3] = {"AniHorse", "AniHorseRearWait", "AniWait"};
        switch (row) {
            case kWalk:
                names[0] = "AniHorseWalk", names[1] = "AniHorseRearWalk", names[2] = "AniWalk";
                break;
            case kRun:
                if (galloping) {
                    names[0] = "AniHorseDash", names[1] = "AniHorseRearDash", names[2] = "AniDash";
                } else {
                    names[0] = "AniHorseRun", names[1] = "AniHorseRearRun", names[2] = "AniRun";
                }
                break;
            case kTurnLeft:
                names[0] = "AniHorseTurnLeft", names[1] = "AniHorseRearTurnLeft", names[2] = "AniTurnLeft";
                break;
            case kTurnRight:
                names[0] = "AniHorseTurnRight", names[1] = "AniHorseRearTurnRight", names[2] = "AniTurnRight";
                break;
            case kStop:
                names[0] = "AniHorseStop", names[1] = "AniHorseRearStop", names[2] = "AniStop";
                break;
            case kIdle:
                names[2] = "AniIdle";
                break;
            default:
                break;
        }
        if (row == kTurnLeft || row == kTurnRight) {
            for (std::int32_t thread = 1; thread < 4; ++thread) {
                h->stopScriptThread(thread);
            }
        }
        // A stop motion that was already running at the start of the update is left to finish. A
        // crash finds none running and starts it.
        if (!(row == kStop && stopping)) {
            playBlended(driver, names[0], -1.0f);
            playBlended(pillion, names[1], -1.0f);
            playBlended(h, names[2], -1.0f, row != kRun, row == kStop);
        }
        m_rideRow = row;
        m_rideGalloping = galloping ? 1 : 0;
    }
    h->setAnimationSlotSpeed(rate, -1);

    // 12. Placement and the dash effect.
    if (speed != 0.0f) {
        m_waitTime = 0.0f;
    }
    h->setPosition(to);
    field.setSpotlight(h, galloping, true, true, false);
}

void PlayerControlState::updateBike(float dt) { updateBike(dt, readRideInput()); }

// Speed and engine revs are kept apart: a hit slows the bike but not the engine, whose revs the
// sound follows. m_vehicleKind is 1 for driving forward and 2 for reversing; 0 is what the other
// methods take for a horse.
void PlayerControlState::updateBike(float dt, const RideInput& input) {
    FieldMap& field = *m_field;
    CharWork* b = field.getVehicleChara();
    if (b == nullptr) {
        return;
    }
    const float top = field.m_moveTuning.bikeTop;
    // A type of 2 or more sweeps with another shape and does not lean into curves.
    const bool sideSeat = field.getVehicleType(b->getId()) >= 2;

    // 1-4. Brake, throttle or coasting.
    const float x = input.stick[0];
    const float y = input.stick[1];
    const float g = 20.0f * dt;
    float speed = b->m_moveSpeed;
    bool idle = false;
    if (input.brake) {
        // The brake first stops the bike at 40 a second, a speed of 8 in 0.2 seconds. Only after
        // more than 0.4 seconds at rest, counted in step 8, does holding it reverse the bike, so
        // that braking does not run straight into backing up. Letting go of the brake returns to
        // kind 1.
        if (m_waitTime > 0.4f) {
            m_vehicleKind = 2;
        }
        if (m_vehicleKind == 2) {
            speed -= g;
            m_engineRev -= g;
        } else {
            if (speed > 0.0f) {
                speed -= 40.0f * dt;
            }
            if (m_engineRev > 0.0f) {
                m_engineRev -= 40.0f * dt;
            }
        }
        speed = std::max(speed, -3.0f);
        m_engineRev = std::max(m_engineRev, -3.0f);
    } else if (input.throttle) {
        m_engineRev = std::min(m_engineRev + g, top);
        speed = std::min(speed + g, top);
        m_vehicleKind = 1;
    } else {
        m_vehicleKind = 1;
        idle = true;
    }

    // 5. Steering.
    float rate = 0.0f;
    if (x * x + y * y > 0.0001f) {
        // The faster the bike, the less the stick turns it. Full stick stays at the limit up to a
        // speed of about 19; half stick at 10 gives about 0.025, just under it. In reverse the
        // half angle lies above the limit, so the clamp decides.
        rate = std::fabs(speed) > 0.001f ? 0.5f * std::atan2(-x, speed) : 0.0f;
        rate = std::clamp(rate, -kBikeTurnLimit, kBikeTurnLimit);
        // Fades the steering out towards a standstill, where a bike cannot turn: at 0.75 half of
        // it is left.
        if (std::fabs(speed) < 1.5f) {
            rate *= std::fabs(speed) / 1.5f;
        }
        if (m_vehicleKind == 2) {
            rate *= 0.5f;
        }
    }
    b->m_pushOff = 0;
    // With neither pedal pressed a sideways stick pushes the bike along at 0.8, so that it can be
    // turned round from rest. Step 11 asks for more than 0.8, so the riders keep their waiting
    // motion. The revs gain 30 a second here and lose 20 in step 6, so they rise by 10.
    if (idle && speed <= 0.8f && std::fabs(x) > 0.3f) {
        m_engineRev = std::min(m_engineRev + 30.0f * dt, top);
        b->m_pushOff = 1;
        speed = 0.8f;
        rate = x * -kBikeTurnLimit;
    }
    const Vector3 rotation = b->getRotation();
    // The rate is an angle per sixtieth of a second: the limit of 0.0261799 is 1.5 degrees, or 90
    // degrees a second.
    const float yaw = wrapPi(rotation.getY() + dt * rate * 60.0f);

    // 6. Coasting.
    if (idle) {
        // The bounds at 0 keep a large dt from carrying the speed or the revs over to the other
        // sign.
        speed = speed > 0.0f ? std::max(0.0f, speed - 4.0f * dt) : std::min(0.0f, speed + dt);
        m_engineRev = m_engineRev > 0.0f ? std::max(0.0f, m_engineRev - g) : std::min(0.0f, m_engineRev + g);
    }

    // 7. The sweep, with the riders out of the way.
    const Vector3 from = b->getPosition();
    Vector3 to = from + Vector3(std::sin(yaw), 0.0f, std::cos(yaw)) * (speed * dt);
    Vector3 newRotation(rotation.getX(), yaw, 0.0f);
    float lean = rotation.getZ() / kDegreesToRadians;
    if (speed * dt != 0.0f) {
        // The riders sit inside the swept shape and would stop it. Only those whose collision was
        // on are noted, so one who had it off before keeps it off afterwards.
        CharWork* riders[4] = {};
        for (std::uint32_t slot = 0; slot < 4; ++slot) {
            CharWork* rider = slotChara(field, slot);
            if (rider != nullptr && rider->isCollisionEnabled()) {
                rider->disableCollision();
                riders[slot] = rider;
            }
        }
        CharWork::SlideHit hit;
        const bool hitSomething = sideSeat ? b->moveWithSlide(2, Vector3(1.0f, 0.5f, 1.0f), from, to, rotation,
                                                              newRotation, &hit)
                                           : b->moveWithSlide(3, Vector3(0.4f, 1.5f, 0.0f), from, to, rotation,
                                                              newRotation, &hit);
        for (CharWork* rider : riders) {
            if (rider != nullptr) {
                rider->enableCollision();
            }
        }
        if (hitSomething) {
            if (field.tryRespawnRide(*b, hit)) {
                to = b->getPosition();
            }
            if (hit.m_other != nullptr) {
                (void)field.registerStrike(b, hit.m_other);
            }
            const Vector3 moved = to - from;
            // After a slide the bike faces the way it really went, along the wall. A step of
            // length 0 has no direction, hence the test.
            if (Zizuz::Math::length(moved) > 0.0f && speed > 0.8f) {
                newRotation.setY(std::atan2(moved.getX(), moved.getZ()));
            }
            lean *= 0.5f;
            // A hit costs a tenth of the speed for each update with a pedal pressed, but half of
            // it when coasting.
            speed *= input.throttle || input.brake ? 0.9f : 0.5f;
        } else {
            newRotation = Vector3(rotation.getX(), yaw, 0.0f);
        }
    }
    const float step = Zizuz::Math::length(to - from);

    // 8. The final speed and the time stood still.
    const float t = m_vehicleKind == 2 ? std::max(speed, -3.0f) : std::clamp(speed, 0.0f, top);
    // Counts time at exactly 0, which is what lets the brake change to reverse in step 1.
    m_waitTime = t == 0.0f ? m_waitTime + dt : 0.0f;

    // 9. Leaning into the curve.
    if (!sideSeat) {
        // Here both the rate and the lean are in degrees. At a speed of 8 with a rate of 1 and a
        // dt of 1/60 the change is about 33, so the clamp holds it at 20 in a single update.
        // Otherwise the lean loses 25 x dt of itself, about 42 percent per update at that dt.
        const float l = rate / kDegreesToRadians;
        if (step > 0.1f && std::fabs(l) > 0.5f) {
            lean += -t * l * 2.5f * dt * 100.0f;
        } else {
            lean -= lean * 0.5f * 2.5f * dt * 20.0f;
        }
        lean = std::clamp(lean, -kMaxLean, kMaxLean);
        newRotation.setZ(lean * kDegreesToRadians);
    }

    // 10. Placement.
    b->turnTo(newRotation, 0.0f, 0.0f);
    b->setRotation(newRotation);
    b->setPosition(to);
    b->m_moveSpeed = t;

    // 11. Motion rows.
    const std::int32_t row = t < 0.0f ? 2 : t > 0.8f ? 1 : 0;
    if (row != m_bikeMotionRow) {
        // A row of -1 means no motion was chosen yet, and the first one starts without a blend.
        const float riderBlend = m_bikeMotionRow == -1 ? 0.0f : 0.4f;
        playBlended(b, "AniRun", 0.0f);
        static const char* const kDriver[3] = {"AniBikeWait", "AniBikeRun", "AniBikeBack"};
        static const char* const kSide[3] = {"AniBikeSideWait", "AniBikeSideRun", "AniBikeSideWait"};
        static const char* const kRear[3] = {"AniBikeRearWait", "AniBikeRearRun", "AniBikeRearBack"};
        playBlended(slotChara(field, 0), kDriver[row], riderBlend);
        playBlended(slotChara(field, 1), kSide[row], riderBlend);
        playBlended(slotChara(field, 2), kRear[row], riderBlend);
        // The fourth seat's motion depends on who has the second: beside characters 4 and 19 it
        // takes a variant of its own.
        const std::uint16_t side = field.m_riderSlots[1];
        const char* fourth = kSide[row];
        if (side == 4) {
            fourth = row == 1 ? "AniBikeSideRun2" : "AniBikeSideWait2";
        } else if (side == 19) {
            fourth = row == 1 ? "AniBikeSideRun3" : "AniBikeSideWait3";
        }
        playBlended(slotChara(field, 3), fourth, riderBlend);
        CharWork* driver = slotChara(field, 0);
        CharWork* rear = slotChara(field, 2);
        // Loads the two lean clips into slots 1 and 2 for the new row. They start at weight 0;
        // step 12 mixes them in.
        if (row == 1 && !sideSeat) {
            leanClip(driver, "BIKE_TILT_R", 1);
            leanClip(driver, "BIKE_TILT_L", 2);
        } else if (row == 1) {
            leanClip(driver, "BIKE_HANDLE", 1, 20.666f);
            leanClip(driver, "BIKE_HANDLE", 2, 20.0f);
        } else {
            leanClip(driver, "BIKE_HANDLE_WAIT", 1, 17.333f);
            leanClip(driver, "BIKE_HANDLE_WAIT", 2, 16.666f);
        }
        if (row == 1) {
            leanClip(rear, "BIKE_REAR_TILT_R", 1);
            leanClip(rear, "BIKE_REAR_TILT_L", 2);
        } else {
            leanClip(rear, "BIKE_REAR_HANDLE_WAIT", 1, 17.333f);
            leanClip(rear, "BIKE_REAR_HANDLE_WAIT", 2, 16.666f);
        }
        leanWeights(driver, 1.0f, 0.0f, 0.0f);
        leanWeights(rear, 1.0f, 0.0f, 0.0f);
        m_bikeMotionRow = row;
    }

    // 12. The lean blend the riders' tilt follows.
    const float m = std::clamp(newRotation.getZ() / 0.34906584f, -1.0f, 1.0f);
    // Without stick the lean returns to the middle; with it, the stronger of stick and bike roll
    // in the stick's direction counts. A stick of 0.3 with a roll of 0.8 gives 0.8, and with a
    // roll of -0.5 stays 0.3.
    const float target = x == 0.0f ? x : x > 0.0f ? std::max(x, m) : std::min(x, m);
    // An eighth of the way per update: from 0 towards 1 it goes to 0.125, then to about 0.234. The
    // smallest step of 0.0001 keeps it from stalling close to the target; the swing this leaves
    // round 0 lies within the dead band below.
    float change = (target - m_lean) * 0.125f;
    if (std::fabs(change) < 0.0001f) {
        change = change < 0.0f ? -0.0001f : 0.0001f;
    }
    m_lean = std::clamp(m_lean + change, -1.0f, 1.0f);
    if (m_lean > 0.001f || m_lean < -0.001f) {
        // Rescaled so that the weight begins at 0 on the edge of the dead band and still reaches 1
        // at full lean. The bike's pose runs alike, from 7 upright to about 7.33 at full right and
        // 6.67 at full left.
        const float side = (std::fabs(m_lean) - 0.001f) / 0.999f;
        const bool right = m_lean > 0.0f;
        for (CharWork* rider : {slotChara(field, 0), slotChara(field, 2)}) {
            leanWeights(rider, 1.0f - side, right ? side : 0.0f, right ? 0.0f : side);
        }
        // The bike's lean pose on its second slot, beside the run motion.
        leanClip(b, "ROT", 1, (210.0f + (right ? 10.0f : -10.0f) * side) / 30.0f);
    }

    // 13. The camera behind a moving bike.
    if (t > 1.0f) {
        KX3CameraMngr& camera = field.getCameraMngr();
        // The added pi puts the camera behind the bike instead of in front; its pitch is kept. At
        // a speed of 1 or less the camera is left alone.
        camera.setAngles(Vector3(camera.getParam().pitch(), wrapPi(newRotation.getY() + kPi), 0.0f), 0.1f, 0, 0);
    }

    // 14. The dash state.
    m_dashing = t >= top ? 1 : 0;
    field.setSpotlight(b, m_dashing != 0, true, false, false);
}

// Restarts the riding motions at once, without a blend, and only for a bike faster than 0.8, the
// speed at which updateBike uses them too. m_bikeMotionRow is not changed.
void FieldMap::setRiderRunAnimations() {
    CharWork* vehicle = getVehicleChara();
    if (vehicle == nullptr || m_playerControl.m_vehicleKind == 0 || vehicle->m_moveSpeed <= 0.8f) {
        return;
    }
    playBlended(slotChara(*this, 0), "AniBikeRun", 0.0f);
    playBlended(slotChara(*this, 1), "AniBikeSideRun", 0.0f);
    playBlended(slotChara(*this, 2), "AniBikeRearRun", 0.0f);
    playBlended(slotChara(*this, 3), "AniBikeSideRun", 0.0f);
    playBlended(vehicle, "AniRun", 0.0f);
}

// Brings the vehicle and riders to rest: waiting motions, no speed, no roll, and the control
// values that would otherwise carry on the old ride cleared. A vehicle kind of 0 selects the
// horse's motions.
void FieldMap::setRiderWaitAnimations() {
    CharWork* vehicle = getVehicleChara();
    if (m_playerControl.m_vehicleKind != 0) {
        playBlended(slotChara(*this, 0), "AniBikeWait", -1.0f);
        playBlended(slotChara(*this, 1), "AniBikeSideWait", -1.0f);
        playBlended(slotChara(*this, 2), "AniBikeRearWait", -1.0f);
        playBlended(slotChara(*this, 3), "AniBikeSideWait", -1.0f);
        playBlended(vehicle, "AniRun", -1.0f);
    } else {
        playBlended(slotChara(*this, 0), "AniHorse", -1.0f);
        playBlended(slotChara(*this, 1), "AniHorseRearWait", -1.0f);
        playBlended(vehicle, "AniWait", -1.0f);
    }
    if (vehicle != nullptr) {
        vehicle->m_moveSpeed = 0.0f;
        const Vector3 r = vehicle->getRotation();
        vehicle->setRotation(Vector3(r.getX(), r.getY(), 0.0f));
    }
    PlayerControlState& control = m_playerControl;
    control.m_gait = 0;
    control.m_distanceRidden = 0.0f;
    control.m_throttle = 0.0f;
    control.m_engineRev = 0.0f;
    control.m_dashing = 0;
    setSpotlight(vehicle, false, false, false, false);
}

void FieldMap::settleVehicle() {
    // Nothing to settle when nobody rides and no bike kind is set.
    if (m_playerControl.m_ridingState == 0 && m_playerControl.m_vehicleKind == 0) {
        return;
    }
    setRiderWaitAnimations();
}

void FieldMap::updateBikeEngineSound(float, std::int32_t mode) {
    noteStep("updateBikeEngineSound");
    // An engineSound of 100 means switched off by stopBikeEngineSound; this method then does
    // nothing until the value is set anew elsewhere.
    if (app == nullptr || getControlledChara() == nullptr || (m_heap.battle != nullptr && m_heap.battle->isActive()) ||
        m_playerControl.m_ridingState == 0 || getVehicleType(m_vehicleId) < 1 || m_moveTuning.engineSound == 100) {
        return;
    }
    const bool silence = mode == 100 || app->m_paused != 0;
    const float rev = m_playerControl.m_engineRev;
    // Revs of 1 or less still give level 1, so a standing bike is heard idling.
    std::uint8_t level = rev > 8.0f ? 3 : rev > 1.0f ? 2 : 1;
    // An open menu gives level 0 as well, but without the full silence below, which stops all the
    // loops on each call.
    if (silence || isMenuOpen(-1)) {
        level = 0;
    }
    const std::uint8_t old = m_moveTuning.engineSound;
    if (level != old) {
        // The range test guards the table, which has four entries.
        if (old < 4 && kEngineSounds[old].id >= 0) {
            (void)app->stopSe(kEngineSounds[old].id, silence ? 0.5f : 0.2f, 0);
        }
        if (const EngineSound& loop = kEngineSounds[level]; loop.id >= 0) {
            const bool quiet = isEventThreadRunning() && app->m_fieldOverlays[2] == nullptr;
            // A loop that is still sounding is cut off first, so that two copies never overlap.
            if (app->isSePlaying(loop.id)) {
                (void)app->stopSe(loop.id, 0.0f, 0);
            }
            (void)app->playSe(loop.id, quiet ? 0.1f : 1.0f, quiet ? 0.5f : 0.2f, static_cast<float>(loop.parameter),
                              0.0f, 0, nullptr, 0.0f, nullptr, -1, false);
        }
        // Remembered so that an unchanged level leaves its loop running on the next call.
        m_moveTuning.engineSound = level;
    }
    if (silence) {
        for (const EngineSound& loop : kEngineSounds) {
            if (loop.id >= 0) {
                (void)app->stopSe(loop.id, 0.5f, 0);
            }
        }
    }
}

void FieldMap::setBikeEngineSoundParam(float value) {
    const std::uint8_t level = m_moveTuning.engineSound;
    // Level 0 has no loop to change, and 100 would read past the table.
    if (app != nullptr && level >= 1 && level <= 3) {
        (void)app->setSeVolume(kEngineSounds[level].id, value, 0.5f);
    }
}

void FieldMap::stopBikeEngineSound() {
    noteStep("stopBikeEngineSound");
    if (app != nullptr) {
        for (const EngineSound& loop : kEngineSounds) {
            if (loop.id >= 0 && app->isSePlaying(loop.id)) {
                (void)app->stopSe(loop.id, 0.5f, 0);
            }
        }
    }
    // Not 0: at level 0 the next updateBikeEngineSound would start a loop again.
    m_moveTuning.engineSound = 100;
}
