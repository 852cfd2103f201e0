// Mounting and dismounting horses and bikes: choosing the riders from the
// ride configurations, seating them on the vehicle's seat nodes, the search
// for room to mount and for a place to step off, the ride restored at field
// start and the vehicle characters of a map.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/services/ray_test_callback.h"
#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/field/field_state_flags.h"
#include "game/objects/bounded_text.h"
#include "game/objects/collision_owner.h"
#include "game/tables/small_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::Vector3;
using FieldAngles::kPi;
using FieldAngles::stateFlag;

namespace {

constexpr std::uint16_t kMountMask = 1673;
constexpr std::uint16_t kHorseSound = 35164;
// mountVehicle gives the vehicle this kind, and dismountVehicle sets it back to 0.
constexpr std::uint8_t kControlledKind = 4;

// The status row's rear-seat value (1: the rear passenger sits at
// "point_rear"), its second small byte.
std::uint8_t rearSeatValue(const StatusData& row) { return row.byte2; }

// The saved seats are signed with -1 for an empty one, which this cast turns into 65535.
std::uint16_t asId(std::int16_t value) { return static_cast<std::uint16_t>(value); }

// The characters' collision switched off for the queries of a scope.
class IgnoredByQueries {
public:
    // Null is skipped, so callers can pass the result of findChara directly. Past the capacity a
    // character is not recorded and keeps its collision.
    void add(CharWork* character) {
        if (character != nullptr && m_count < kCapacity) {
            m_characters[m_count] = character;
            m_old[m_count] = character->m_disabled;
            character->m_disabled = 1;
            ++m_count;
        }
    }
    // Restoring in reverse order matters when a character was added twice. The second entry saved
    // the value 1 that the first one had set, and the first entry, restored last, brings back the
    // true old value. findDismountPlace can add the leader twice in this way.
    ~IgnoredByQueries() {
        while (m_count > 0) {
            --m_count;
            m_characters[m_count]->m_disabled = m_old[m_count];
        }
    }

private:
    static constexpr std::uint32_t kCapacity = 64;
    // These are plain pointers, so the characters must outlive the scope that holds this object.
    CharWork* m_characters[kCapacity] = {};
    std::uint8_t m_old[kCapacity] = {};
    std::uint32_t m_count = 0;
};

// Penetrating contacts with the bodies the field's ray filter accepts.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit OverlapCallback(std::uint16_t mask) {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The rays' own filter replaces Bullet's group and mask test, so an overlap query accepts
        // bodies by the same rule as the ray tests.
        return RayTestResultCallback::acceptsProxy(proxy, m_collisionFilterGroup, m_collisionFilterMask, 0);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // A contact can also be reported for shapes that only touch or come close. Only a negative
        // distance means that they run into each other.
        if (point.getDistance() < 0) {
            m_hit = true;
        }
        return 0;
    }
    bool m_hit = false;
};

// An upright capsule whose bottom stands at the point.
bool capsuleOverlaps(const KX3App& app, const Vector3& bottom, float radius, float height, std::uint16_t mask) {
    Zizuz::PPhysics::PPhysicsWorld* physics = app.getPhysicsWorld();
    // Without a physics world nothing can be hit, so the answer is that the place is free.
    if (physics == nullptr) {
        return false;
    }
    // A simulation step still running would change the world while contactTest reads it.
    physics->waitForPendingStep();
    btCollisionWorld* world = physics->m_bulletWorld;
    if (world == nullptr) {
        return false;
    }
    // Bullet's capsule height is the length between the centres of the two end spheres. With
    // radius 0.82 and height 0.5 the whole shape is 0.5 + 2 * 0.82 = 2.14 high.
    btCapsuleShape capsule(radius, height);
    btCollisionObject query;
    // The query object keeps only a pointer to the shape, so the capsule must stay alive until
    // contactTest has returned.
    query.setCollisionShape(&capsule);
    // The shape's origin is its middle, so it is raised by the radius and half the height: 0.82 +
    // 0.25 = 1.07 above the bottom for the mount search.
    const btVector3 centre(bottom.getX(), bottom.getY() + radius + height * 0.5f, bottom.getZ());
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
    OverlapCallback callback(mask);
    world->contactTest(&query, callback);
    return callback.m_hit;
}

// The seat node of a slot; null where the vehicle has no such seat.
const char* seatNode(bool bike, std::int32_t slot, bool rearValue) {
    // A horse has nodes for slots 0 and 1 only, and mountVehicle skips a slot whose node is null.
    // The rear value matters for slot 2 of a bike alone.
    switch (slot) {
        case 0:
            return bike ? "chr_locator" : "Jockey1_point";
        case 1:
            return bike ? "chr_locator" : "Jockey2_point";
        case 2:
            return bike ? (rearValue ? "point_rear" : "chr_locator") : nullptr;
        case 3:
            return bike ? "chr_locator" : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

// The area is an upright cylinder or a turned and scaled box. Points exactly on the border count
// as outside in both, and a disabled area contains nothing.
bool NoStopArea::contains(float x, float y, float z) const {
    if (enabled == 0) {
        return false;
    }
    if (kind == kCylinder) {
        const float dx = x - centre[0];
        const float dz = z - centre[2];
        const float r = diameter * 0.5f;
        // Squares are compared, which saves a root. With diameter 4 and a point 1.5 and 1 away,
        // 2.25 + 1 = 3.25 is below 4, so the point lies within the circle.
        return dx * dx + dz * dz < r * r && y > base && y < base + height;
    }
    // The inverse matrix, stored by columns with its translation in elements 12 to 14, brings the
    // point into the box's own space. There the box is a cube of side 1 around the origin.
    const float* m = inverse;
    const float local[3] = {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                            m[2] * x + m[6] * y + m[10] * z + m[14]};
    for (const float v : local) {
        // The negated form also rejects a coordinate that is not a number, since every comparison
        // with one is false.
        if (!(v > -0.5f && v < 0.5f)) {
            return false;
        }
    }
    return true;
}

bool FieldMap::isInNoStopArea(const Vector3& point) const {
    for (std::uint32_t n = 0; n < m_ride.noStopAreaCount; ++n) {
        if (m_ride.noStopAreas[n].contains(point.getX(), point.getY(), point.getZ())) {
            return true;
        }
    }
    return false;
}

bool FieldMap::addNoStopArea(const NoStopArea& area) {
    if (m_ride.noStopAreaCount >= FieldRideState::kNoStopAreaCount) {
        frameworkLog(1, "addNoStopArea: no room for more than %d areas\n",
                     static_cast<int>(FieldRideState::kNoStopAreaCount));
        return false;
    }
    // The area is copied into a fixed array, so the caller need not keep its own. Only entries
    // below the count are ever tested.
    m_ride.noStopAreas[m_ride.noStopAreaCount++] = area;
    return true;
}

// The result is -1 for an id that is not in the horse table, so callers use a negative value to
// tell other characters from vehicles. The riding code takes 0 as a horse and 1 or more as a bike.
std::int32_t FieldMap::getVehicleType(std::uint16_t id) const {
    const HorseTable* table = app != nullptr ? app->getTables().horse : nullptr;
    const HorseTable::Record* row = table != nullptr && id != kNoId ? table->find(id) : nullptr;
    return row != nullptr ? row->kind : -1;
}

// Null has two causes: no vehicle is set, or the one set is not on the map.
CharWork* FieldMap::getVehicleChara() const { return m_vehicleId != kNoId ? findChara(m_vehicleId) : nullptr; }

// This only records the request; mountVehicle does the seating later. It gives false only if room
// was asked for and none was found, and in that case nothing has been changed yet.
bool FieldMap::requestMount(std::uint16_t vehicleId, bool checkRoom, bool noFade) {
    CharWork* controlled = getControlledChara();
    float point[3] = {};
    if (checkRoom) {
        if (!findMountSpace(point)) {
            return false;
        }
    } else if (controlled != nullptr) {
        controlled->getPosition(point);
    }
    // mountVehicle puts the vehicle at this point if placeVehicle is set. Without a controlled
    // character and without the room check it is the origin.
    m_savedPlacement[0] = Vector3(point[0], point[1], point[2]);
    if (controlled != nullptr) {
        m_savedPlacement[1] = controlled->getRotation();
    }
    PlayerControlState& control = m_playerControl;
    // The riding state is 0 on foot, 1 when a mount is requested, 2 while riding and 3 when a
    // dismount is requested.
    control.m_ridingState = 1;
    control.m_gait = 0;
    control.m_distanceRidden = 0.0f;
    control.m_throttle = 0.0f;
    control.m_engineRev = 0.0f;
    m_vehicleId = vehicleId;
    // With the slots empty, mountVehicle finds no earlier riders to release or step off, and
    // selectRiders fills them anew.
    for (std::uint16_t& slot : m_riderSlots) {
        slot = kNoId;
    }
    m_ride.voiceFlag = 0;
    if (!noFade && app != nullptr) {
        app->fadeIn(0, 1, 0.3f, 1.0f);
        if (getVehicleType(vehicleId) == 0) {
            (void)app->playSe(kHorseSound, 1.0f);
        }
        // Only a mount with a fade gets voices; mountVehicle reads this flag and clears it.
        m_ride.voiceFlag = 1;
    }
    return true;
}

bool FieldMap::findMountSpace(float out[3]) {
    CharWork* c = getControlledChara();
    if (app == nullptr || stateFlag(app, 19) || m_engagedMonster != kNoId || c == nullptr ||
        c->m_groundObject == nullptr || c->m_groundObject->m_rideRestriction != 0) {
        return false;
    }
    // The controlled character and the vehicles would otherwise block the very place that is
    // tested. Their collision comes back when this object goes out of scope, on either return.
    IgnoredByQueries ignored;
    ignored.add(c);
    if (const HorseTable* table = app->getTables().horse; table != nullptr) {
        for (const HorseTable::Record& row : table->m_records) {
            if (row.used) {
                ignored.add(findChara(static_cast<std::uint16_t>(row.id)));
            }
        }
    }
    // The capsule starts a little above the point, so that the ground the character stands on does
    // not count as an obstacle.
    const Vector3 lift(0.0f, 0.2f, 0.0f);
    const Vector3 at = c->getPosition();
    // The first try, -1, is the character's own place. The next eight lie one unit around it in
    // steps of 45 degrees; n = 2 gives an angle of 90 degrees and an offset of (1, 0, 0).
    for (int n = -1; n < 8; ++n) {
        const float angle = static_cast<float>(n) * kPi / 4.0f;
        const Vector3 p = n < 0 ? at : at + Vector3(std::sin(angle), 0.0f, std::cos(angle));
        if (!capsuleOverlaps(*app, p + lift, 0.82f, 0.5f, kMountMask)) {
            // The point is returned without the lift, and out is left untouched when no place is
            // free.
            out[0] = p.getX();
            out[1] = p.getY();
            out[2] = p.getZ();
            return true;
        }
    }
    return false;
}

// The saved row that seats the current leader decides both the riders and the vehicle. Without
// save areas only the vehicle kind is set; the slots and m_vehicleId stay as they were.
void FieldMap::selectRiders(bool bike) {
    m_playerControl.m_vehicleKind = bike ? 1 : 0;
    RiderSeats* seats = app != nullptr && app->getSaveAreas() != nullptr ? &app->getSaveAreas()->riderSeats : nullptr;
    if (seats == nullptr) {
        return;
    }
    const std::int16_t leader = static_cast<std::int16_t>(getPlayerChrId());
    const int vehicle = bike ? RiderSeats::kBike : RiderSeats::kHorse;
    const int seatsUsed = bike ? 3 : 2;
    int chosen = 0;
    for (int row = 0; row < RiderSeats::rowCount(vehicle); ++row) {
        // A row with no driver counts as empty, even if its other seats are filled.
        if (seats->getValue(vehicle, row, 0) == -1) {
            continue;
        }
        bool holdsLeader = false;
        for (int seat = 0; seat < seatsUsed; ++seat) {
            holdsLeader = holdsLeader || seats->getValue(vehicle, row, seat) == leader;
        }
        if (holdsLeader) {
            chosen = row;
            break;
        }
    }
    // Only row 0 can get here without a driver, since a later row is chosen only if it has one.
    // The default driver is written into the save areas themselves, not just used for this ride.
    if (seats->getValue(vehicle, chosen, 0) == -1) {
        seats->setValue(vehicle, chosen, 0, bike ? 29 : 0);
    }
    for (int seat = 0; seat < seatsUsed; ++seat) {
        m_riderSlots[seat] = asId(seats->getValue(vehicle, chosen, seat));
    }
    std::uint8_t kind = 0;
    if (bike) {
        if (KX3Script* system = app->getSystemScript(); system != nullptr && system->hasFunction("CheckHorseMenuInfo")) {
            (void)runScriptFunction(system, "CheckHorseMenuInfo", 1);
        }
        const std::uint16_t side = m_riderSlots[1];
        const bool secondStory = app->getWork(35) == 1;
        // Slot 3 is not a saved seat but follows from the side rider and work value 35. Side rider
        // 4 with the value at 1 brings in character 3925, provided that it is on the map.
        if ((side == 4 && secondStory) || (side == 5 && !secondStory)) {
            m_riderSlots[3] = findChara(3925) != nullptr ? 3925 : kNoId;
        } else if (side != 4 && side != 5) {
            m_riderSlots[3] = kNoId;
        }
        // The kind is 0 for a horse, 1 for a bike with an empty side seat and 2 for a bike with a
        // side rider, so the same row can lead to different vehicle characters.
        kind = side == kNoId ? 1 : 2;
    }
    const HorseTable* table = app->getTables().horse;
    const HorseTable::Record* row = table != nullptr ? table->findBySlot(static_cast<std::uint8_t>(chosen), kind) : nullptr;
    // This replaces the vehicle id given to requestMount. Without a table or a matching row it
    // becomes kNoId, which mountVehicle handles as a missing vehicle.
    m_vehicleId = row != nullptr ? static_cast<std::uint16_t>(row->id) : kNoId;
}

// It works on the riders now in the slots, so it has to run before the slots are cleared or filled
// with others. In riding state 0 it does nothing.
void FieldMap::releaseRiderPoses() {
    if (m_playerControl.m_ridingState == 0) {
        return;
    }
    const bool bike = m_playerControl.m_vehicleKind != 0;
    CharWork* driver = m_riderSlots[0] != kNoId ? findChara(m_riderSlots[0]) : nullptr;
    CharWork* second = m_riderSlots[1] != kNoId ? findChara(m_riderSlots[1]) : nullptr;
    CharWork* rear = m_riderSlots[2] != kNoId ? findChara(m_riderSlots[2]) : nullptr;
    if (bike) {
        playAni(rear, "AniBikeRearEnd");
    } else {
        playAni(second, "AniHorseRearEnd");
    }
    // The driver's springs are switched off on mounting only if there is a second rider, so they
    // are switched on again under a like condition.
    if (second != nullptr) {
        callAni(driver, "SpringOn");
    }
    if (bike) {
        callAni(driver, "FootIKOn");
        callAni(second, "SpringOn");
        callAni(second, "FootIKOn");
        callAni(rear, "FootIKOn");
    }
}

// This carries out whatever the riding state asks for: state 3 finishes a dismount and state 1 a
// mount. State 2 returns at once unless reseat is set, so repeated calls do no harm. With reseat,
// any state but 0 seats the riders again. The return value is the riding state afterwards.
std::int32_t FieldMap::mountVehicle(bool reseat, bool replaceRiders) {
    PlayerControlState& control = m_playerControl;
    if (!reseat && control.m_ridingState == 3) {
        // requestDismount has already emptied m_vehicleId, so the vehicle is found through
        // leavingVehicle.
        CharWork* vehicle = findChara(m_ride.leavingVehicle);
        if (vehicle != nullptr) {
            vehicle->snapToGround();
            vehicle->m_moveSpeed = 0.0f;
            Vector3 rotation = vehicle->getRotation();
            // The sideways tilt from riding is dropped, so the vehicle is left standing upright.
            rotation.setZ(0.0f);
            vehicle->setRotation(rotation);
            setSpotlight(vehicle, false, false, false, false);
        }
        dismountVehicle(false);
        if (m_ride.cameraSaved != 0) {
            cameraMngr.getParam().copy(m_ride.savedCamera);
            cameraMngr.setFov(m_ride.savedFov);
            // Clearing the mark lets the next mount save the field camera again.
            m_ride.cameraSaved = 0;
        }
        cameraMngr.requestSnap();
        control.m_ridingState = 0;
        control.m_vehicleKind = 0;
        // This must wait until dismountVehicle is done, which itself falls back on leavingVehicle
        // to find the vehicle.
        m_ride.leavingVehicle = kNoId;
        for (std::uint16_t& slot : m_riderSlots) {
            slot = kNoId;
        }
        return 0;
    }
    if (control.m_ridingState == 0 || (!reseat && control.m_ridingState != 1)) {
        return control.m_ridingState;
    }
    noteStep("mountVehicle");
    // 2. The riders replaced.
    if (replaceRiders) {
        // As the slots are emptied here, the copy in previous holds no riders, and everyone seated
        // below counts as new and gets a start animation even on a reseat.
        for (std::uint16_t& slot : m_riderSlots) {
            if (CharWork* rider = slot != kNoId ? findChara(slot) : nullptr; rider != nullptr) {
                rider->deactivate(false);
            }
            slot = kNoId;
        }
    }
    // 3. The riders chosen.
    const bool bike = getVehicleType(m_vehicleId) >= 1 ||
                      (getVehicleType(m_vehicleId) < 0 && control.m_vehicleKind != 0);
    // A vehicle id that is not in the table gives type -1; the kind set earlier then decides
    // whether this is a bike.
    if (bike) {
        control.m_vehicleKind = 1;
        m_moveTuning.engineSound = 0;
    }
    // The old riders are released and copied before selectRiders overwrites the slots. The copy
    // later shows who lost a seat.
    releaseRiderPoses();
    std::uint16_t previous[4];
    for (int slot = 0; slot < 4; ++slot) {
        previous[slot] = m_riderSlots[slot];
    }
    selectRiders(bike);
    if (bike) {
        control.m_bikeMotionRow = -1;
    }
    // The lookup has to follow selectRiders, which may have set another vehicle id.
    CharWork* vehicle = getVehicleChara();
    if (vehicle == nullptr) {
        // Nothing to ride: back on foot rather than held in the request,
        // where the player step would wait for a ride that never comes.
        frameworkLog(1, "mountVehicle: the vehicle %d is not on the map\n", static_cast<int>(m_vehicleId));
        m_ride.voiceFlag = 0;
        clearRideState();
        return control.m_ridingState;
    }
    // 4. The player back to standing; the vehicle at the mount point.
    CharWork* leader = getPlayerChara();
    // The reset is skipped only when a horse, type 0, is already under control. A character on
    // foot has type -1 and is reset.
    if (const CharWork* controlled = getControlledChara();
        controlled != nullptr && getVehicleType(controlled->getId()) != 0) {
        resetPlayer(true, true);
    }
    // The mark is used up here, so a later reseat does not pull the vehicle back to the mount
    // point.
    if (m_ride.placeVehicle != 0) {
        m_ride.placeVehicle = 0;
        vehicle->setPosition(m_savedPlacement[0]);
        if (leader != nullptr) {
            vehicle->setRotation(leader->getRotation());
        }
    }
    // 5. Only this vehicle on the map; its bodies in the riders' group.
    const auto isRider = [this](std::uint16_t id) {
        for (const std::uint16_t slot : m_riderSlots) {
            // Empty slots hold kNoId, so without the second test a search for kNoId would find a
            // rider.
            if (slot == id && id != kNoId) {
                return true;
            }
        }
        return false;
    };
    if (leader != nullptr && !isRider(leader->getId())) {
        leader->deactivate(false);
    }
    vehicle->activate(false);
    if (FDaeController* model = vehicle->getModel(); model != nullptr) {
        // The bodies stay in group 2 for the length of the ride; dismountVehicle puts them back in
        // group 0.
        for (std::uint32_t n = 0; n < model->getPhysicsBodyCount(); ++n) {
            ObjectBase::applyCollisionGroup(model->getPhysicsBody(n), 2);
        }
    }
    if (reseat) {
        if (const char* current = vehicle->getCurrentAniFunctionName(0); current != nullptr && current[0] != '\0') {
            char name[64];
            ObjectText::copyBounded(name, sizeof name - 1, current);
            (void)vehicle->play_ani(0, name, true, true, false, -1.0f, 1.0f, 0.0f, 0);
        }
    }
    vehicle->snapToGround();
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* other = getCharacter(n);
        // A negative type means that the character is not a vehicle, so only the other horses and
        // bikes are put away.
        if (other == nullptr || other == vehicle || getVehicleType(other->getId()) < 0) {
            continue;
        }
        if (getVehicleType(other->getId()) >= 1) {
            other->clearFlags(0x20080, false);
        }
        other->deactivate(false);
    }
    // 6. The riders seated.
    const StatusTable* status = app->getTables().status;
    const StatusData* driverRow = status != nullptr && m_riderSlots[0] != kNoId ? status->find(m_riderSlots[0]) : nullptr;
    // The rear passenger's seat node depends on the status row of the driver, not on the
    // passenger's own.
    const bool rearValue = driverRow != nullptr && rearSeatValue(*driverRow) == 1;
    // A filled slot is not enough, because the character may not be on the map. The driver's
    // springs are switched off only for a second rider who is there.
    const bool hasSecond = m_riderSlots[1] != kNoId && findChara(m_riderSlots[1]) != nullptr;
    const bool voices = m_ride.voiceFlag != 0 && !replaceRiders;
    for (int slot = 0; slot < 4; ++slot) {
        CharWork* rider = m_riderSlots[slot] != kNoId ? findChara(m_riderSlots[slot]) : nullptr;
        const char* node = seatNode(bike, slot, rearValue);
        if (rider == nullptr || node == nullptr) {
            continue;
        }
        rider->activate(false);
        rider->setFlags(kRidingFlag, false);
        rider->setPosition(vehicle->getPosition());
        // A rider already on this vehicle keeps the attachment. Anyone else is first taken off the
        // old parent, so that nobody hangs on two.
        if (rider->getParent() != vehicle) {
            if (rider->getParent() != nullptr) {
                ObjectBase::detachObject(rider, rider->getParent());
            }
            rider->attachToParent(vehicle, "", node, 0);
        }
        rider->m_riderSlot = static_cast<std::int8_t>(slot);
        rider->m_riderVehicle = vehicle->getId();
        // On a reseat, a slot that was filled before keeps its running animation. On a fresh mount
        // every rider starts a new one.
        const bool wasSeated = reseat && previous[slot] != kNoId;
        if (!wasSeated) {
            switch (slot) {
                case 0:
                    if (bike) {
                        playAni(rider, "AniBikeWait");
                        callAni(rider, "FootIKOff");
                    } else {
                        playAni(rider, "AniHorse");
                    }
                    if (hasSecond) {
                        callAni(rider, "SpringOff");
                    }
                    if (voices) {
                        playAni(rider, bike ? "AniRideBikeVoice" : "AniHorseVoice", -1.0f, 1);
                    }
                    break;
                case 1:
                    if (bike) {
                        playAni(rider, "AniBikeSideWait");
                        callAni(rider, "SpringOff");
                        callAni(rider, "FootIKOff");
                    } else {
                        (void)rider->play_ani(0, "AniHorseRearStart", true, false, false, -1.0f, 1.0f, 0.0f,
                                              rearValue ? 8 : 0);
                    }
                    break;
                case 2: {
                    const std::uint16_t driver = m_riderSlots[0];
                    if (driver == 17 || driver == 31) {
                        (void)rider->play_ani(0, "AniBikeRearStart", true, false, false, -1.0f, 1.0f, 0.0f, 8);
                    }
                    playAni(rider, "AniBikeRearWait");
                    callAni(rider, "FootIKOff");
                    break;
                }
                default:
                    playAni(rider, "AniBikeSideWait");
                    break;
            }
        }
        // The rider has just been moved to the seat in one jump, so the spring joints start afresh
        // from the new pose.
        rider->resetSpringJoints();
    }
    // 7. The start voices.
    if (voices) {
        if (KX3Script* system = app->getSystemScript(); system != nullptr) {
            (void)startScriptFunction(system, &getFieldThread(2), bike ? "AniBikeStartVoice" : "AniHorseStartVoice",
                                      true, true, false, false);
        }
    }
    // 8. Riders that lost their seat step off.
    for (const std::uint16_t id : previous) {
        // A rider who only changed seats is still found in the new slots and stays. With 0 and 4
        // before and 0 and 5 now, only 4 steps off.
        if (id == kNoId || isRider(id)) {
            continue;
        }
        if (CharWork* rider = findChara(id); rider != nullptr) {
            rider->deactivate(false);
            rider->clearFlags(kRidingFlag, false);
            rider->m_riderSlot = -1;
            rider->m_riderVehicle = 0xFFFF;
            if (rider->getParent() != nullptr) {
                ObjectBase::detachObject(rider, rider->getParent());
            }
            // Only the heading is kept, so a lean taken over from the seat does not remain on a
            // character on foot.
            rider->setRotation(Vector3(0.0f, rider->getRotation().getY(), 0.0f));
        }
    }
    // 9. The vehicle under control.
    if (bike) {
        playAni(vehicle, "AniReset", 0.0f);
        playAni(vehicle, "AniRun", 0.0f);
    }
    vehicle->setKind(kControlledKind);
    if (!reseat) {
        // The camera is saved once per ride and before applyRidingCamera changes it. Otherwise the
        // riding camera would be restored on dismounting.
        if (m_ride.cameraSaved == 0) {
            m_ride.savedCamera = cameraMngr.getParam();
            m_ride.savedFov = cameraMngr.getParam().fov;
            m_ride.cameraSaved = 1;
        }
        applyRidingCamera();
        if (m_ride.cameraRestore != 0) {
            m_ride.cameraRestore = 0;
            // This has to come after applyRidingCamera, so that the settings of slot 0 win over
            // those it applied.
            cameraMngr.getParam().copy(cameraMngr.getSlot(0));
        }
    }
    control.m_ridingState = 2;
    m_ride.voiceFlag = 0;
    return control.m_ridingState;
}

// True means that nothing holds the player on the vehicle, which includes not riding at all. False
// is given only when no place to step off was found. The dismount itself is done by mountVehicle
// when it meets state 3.
bool FieldMap::requestDismount(bool force) {
    CharWork* vehicle = getVehicleChara();
    if (getControlledChara() == nullptr || m_playerControl.m_ridingState == 0 || vehicle == nullptr) {
        return true;
    }
    // With false the search only tests for a place and moves nobody.
    if (!force && !findDismountPlace(false)) {
        frameworkLog(2, "馬から降りれる場所検索：降りれる場所が見つかりません。\n");
        return false;
    }
    PlayerControlState& control = m_playerControl;
    // The kind is cleared just below, so the engine sound has to be stopped while it still tells
    // that this is a bike.
    if (control.m_vehicleKind != 0) {
        stopBikeEngineSound();
    }
    control.m_ridingState = 3;
    control.m_vehicleKind = 0;
    control.m_engineRev = 0.0f;
    // The id moves here before m_vehicleId is emptied, so the rest of the dismount can still find
    // the vehicle.
    m_ride.leavingVehicle = m_vehicleId;
    m_ride.forcedDismount = force ? 1 : 0;
    m_vehicleId = kNoId;
    if (!force && app != nullptr) {
        app->fadeIn(0, 1, 0.3f, 1.0f);
    }
    playAni(vehicle, "AniReset");
    return true;
}

// The same search serves two moments: requestDismount tests for a place, and dismountVehicle,
// passing true, puts the leader there.
bool FieldMap::findDismountPlace(bool place) {
    // Before the request the vehicle is still in m_vehicleId; afterwards it is known only as
    // leavingVehicle.
    const std::uint16_t vehicleId = m_vehicleId != kNoId ? m_vehicleId : m_ride.leavingVehicle;
    CharWork* vehicle = vehicleId != kNoId ? findChara(vehicleId) : nullptr;
    CharWork* leader = getPlayerChara();
    if (vehicle == nullptr || leader == nullptr) {
        return false;
    }
    IgnoredByQueries ignored;
    ignored.add(vehicle);
    // The riders sit within the vehicle's own space and would get in the way of the search around
    // it.
    for (const std::uint16_t slot : m_riderSlots) {
        ignored.add(slot != kNoId ? findChara(slot) : nullptr);
    }
    ignored.add(leader);
    // The leader's centre is set so far out that both circles clear each other by 0.1: radii of
    // 0.3 and 0.9 give a distance of 1.3.
    const float distance = leader->getRadius() + vehicle->getRadius() + 0.1f;
    return findFreeSpotAround(vehicle, leader, distance, kPi / 2.0f, place, place, true);
}

// The riders are let go, but the slots, the riding state and the camera are left for the caller to
// clear. With stayInPlace the leader's position, kind and active state are not touched.
void FieldMap::dismountVehicle(bool stayInPlace) {
    noteStep("dismountVehicle");
    const std::uint16_t vehicleId = m_vehicleId != kNoId ? m_vehicleId : m_ride.leavingVehicle;
    CharWork* vehicle = vehicleId != kNoId ? findChara(vehicleId) : nullptr;
    // The poses are released while the slots still name the riders and the riding state is not yet
    // 0.
    releaseRiderPoses();
    CharWork* leader = getPlayerChara();
    if (vehicle != nullptr && getVehicleType(vehicleId) >= 0 && vehicle->getModel() != nullptr) {
        if (FDaeController* model = vehicle->getModel(); model != nullptr) {
            for (std::uint32_t n = 0; n < model->getPhysicsBodyCount(); ++n) {
                ObjectBase::applyCollisionGroup(model->getPhysicsBody(n), 0);
            }
        }
    }
    if (!stayInPlace && leader != nullptr && vehicle != nullptr) {
        // Found again now that the riders are let go; forced without one,
        // the leader steps off where the vehicle stands.
        if (leader->getParent() != nullptr) {
            ObjectBase::detachObject(leader, leader->getParent());
        }
        if (!findDismountPlace(true)) {
            leader->setPosition(vehicle->getPosition());
            leader->snapToGround();
        }
    }
    for (const std::uint16_t id : m_riderSlots) {
        CharWork* rider = id != kNoId ? findChara(id) : nullptr;
        if (rider == nullptr) {
            continue;
        }
        if (rider->getParent() != nullptr) {
            ObjectBase::detachObject(rider, rider->getParent());
        }
        rider->setRotation(Vector3(0.0f, rider->getRotation().getY(), 0.0f));
        rider->clearFlags(kRidingFlag, false);
        rider->m_riderSlot = -1;
        rider->m_riderVehicle = kNoId;
        // Every rider but the leader is put away, since only the leader goes on walking in the
        // field.
        if (rider != leader) {
            rider->deactivate(false);
        }
    }
    // This also covers a leader who had no seat and was put away by mountVehicle.
    if (leader != nullptr) {
        if (!stayInPlace) {
            leader->setKind(1);
            leader->activate(false);
        }
    }
    if (vehicle != nullptr) {
        playAni(vehicle, "AniReset");
        playAni(vehicle, "AniWait");
        vehicle->setKind(0);
    }
}

// Only the stored values are reset. Riders already seated stay attached and a saved camera is not
// restored, so a real ride has to end through dismountVehicle.
void FieldMap::clearRideState() {
    noteStep("clearRideState");
    PlayerControlState& control = m_playerControl;
    control.m_ridingState = 0;
    control.m_vehicleKind = 0;
    control.m_gait = 0;
    control.m_dashVoiceTimer = 0.0f;
    control.m_engineRev = 0.0f;
    m_ride.placeVehicle = 0;
    m_vehicleId = kNoId;
    m_ride.leavingVehicle = kNoId;
    for (std::uint16_t& slot : m_riderSlots) {
        slot = kNoId;
    }
}

// A ride that was on when the field started is turned back into a mount request, which
// mountVehicle then carries out. If the ride cannot go on, its state is cleared and the party
// members are parked.
void FieldMap::restoreRideOnInit(bool keepVehiclePlace) {
    PlayerControlState& control = m_playerControl;
    if (control.m_ridingState == 0) {
        control.m_engineRev = 0.0f;
        return;
    }
    const bool battle = m_heap.battle != nullptr && m_heap.battle->isActive();
    // During a battle the riders and the vehicle id stay as they are. Otherwise they are chosen
    // again, and party members outside the first three slots are put away.
    if (!battle) {
        selectRiders(control.m_vehicleKind != 0);
        const auto& party = app->getPartyList();
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            const std::uint16_t id = party.m_ids[n];
            if (id == m_riderSlots[0] || id == m_riderSlots[1] || id == m_riderSlots[2]) {
                continue;
            }
            if (CharWork* member = findChara(id); member != nullptr) {
                member->deactivate(false);
            }
        }
    }
    CharWork* vehicle = getVehicleChara();
    CharWork* leader = getPlayerChara();
    // The ride goes on only if both characters are on the map and state flag 22 is set.
    if (vehicle != nullptr && leader != nullptr && stateFlag(app, 22)) {
        if (!keepVehiclePlace) {
            vehicle->setPosition(leader->getPosition());
            vehicle->setRotation(leader->getRotation());
            vehicle->snapToGround();
        }
        // requestMount sets the engine value to 0, so it has to be read before that call.
        const float oldRev = control.m_engineRev;
        const bool bike = control.m_vehicleKind != 0;
        (void)requestMount(m_vehicleId, false, true);
        control.m_vehicleKind = bike ? 1 : 0;
        // requestMount stored the controlled character's place here; the vehicle's own place
        // replaces it.
        m_savedPlacement[0] = vehicle->getPosition();
        vehicle->m_moveSpeed = 0.0f;
        // Half of the old engine value is kept as both speed and engine value, so 0.8 gives 0.4
        // for each. In other cases the vehicle starts from rest.
        if (!stateFlag(app, 1) && !isEventThreadRunning() && m_ride.keepHalfSpeed != 0) {
            vehicle->m_moveSpeed = oldRev * 0.5f;
            control.m_engineRev = oldRev * 0.5f;
        }
        return;
    }
    clearRideState();
    control.m_gait = 0;
    parkPartyMembers();
}

void FieldMap::createVehicleCharas() {
    noteStep("createVehicleCharas");
    if (app == nullptr || !app->checkFlag(786)) {
        return;
    }
    const HorseTable* table = app->getTables().horse;
    const NameTable* names = app->getNameTable();
    if (table == nullptr) {
        return;
    }
    for (const HorseTable::Record& row : table->m_records) {
        const auto id = static_cast<std::uint16_t>(row.id);
        // Vehicles already on the map are passed over, so a repeated call makes no second copy.
        if (!row.used || findChara(id) != nullptr) {
            continue;
        }
        const NameTableData* name = names != nullptr ? names->find(id) : nullptr;
        if (name == nullptr) {
            frameworkLog(1, "createVehicleCharas: no name row for %d\n", static_cast<int>(id));
            continue;
        }
        // The origin is only a first position. The character is deactivated below and gets its
        // real place when it is mounted or restored.
        CharWork* c = createChara(nullptr, nullptr, id, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f),
                                  Vector3(1.0f, 1.0f, 1.0f), -1.0f, -1.0f, 0, 1, 0, 0, true, 0, true);
        if (c == nullptr) {
            continue;
        }
        const char* model = text(name->m_model);
        (void)c->loadAniScript(model, false, false);
        c->loadTalkScript(model);
        c->setKind(0);
        c->deactivate(false);
    }
    // The paint is stored on the characters, so they have to exist before this call.
    HorseMenu::refreshVehicleLook(*this);
}

void HorseMenu::refreshVehicleLook(FieldMap& field) {
    KX3App* app = field.getApp();
    RiderSeats* seats = app != nullptr && app->getSaveAreas() != nullptr ? &app->getSaveAreas()->riderSeats : nullptr;
    if (seats == nullptr) {
        return;
    }
    // Each bike row's paint on both of its characters.
    for (int row = 0; row < 3; ++row) {
        // For a bike, value 3 of a row is its paint and not a rider, which is why selectRiders
        // reads only three seats.
        const std::int16_t paint = seats->getValue(RiderSeats::kBike, row, 3);
        // Row 1 stands for characters 3905 and 3908, and both get the same paint so that the look
        // stays when one takes the other's place.
        for (const std::uint16_t id : {static_cast<std::uint16_t>(3904 + row), static_cast<std::uint16_t>(3907 + row)}) {
            HorseMenu::SetBikePaint(field.findChara(id), paint, 0);
        }
    }
}

// The horse menu's least form keeps the paint on the bike character; its
// screens will draw it.
void HorseMenu::SetBikePaint(CharWork* bike, std::int32_t paintItem, std::int32_t) {
    // A bike that is not on the map arrives here as null and is passed over.
    if (bike != nullptr) {
        bike->m_bikePaint = static_cast<std::int16_t>(paintItem);
    }
}
