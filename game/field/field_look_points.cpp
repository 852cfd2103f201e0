// Look points added and updated at run time, map objects made breakable or
// treasure boxes with their look points, the fade of the current look
// point's object, the move to it and the slope between two ground points.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;

namespace {

// Look points are created, overwritten and read here, and the map objects tied to them are
// prepared. Records enter m_lookPoints through addLookPoint or appendLookPoint, each after a bound
// check, and a record the list rejects is deleted. Objects keep a pointer to their record, while
// records refer back by object name or character id. The LookPoint methods turn stored offsets
// into world positions at the time of the query, so a linked character's movement is followed.
constexpr float kKeepPosition = 999999.0f;
constexpr std::uint16_t kLookRelative = 0x4;
constexpr std::uint16_t kLookWasRelative = 0x2;

// One coordinate at or above the limit is enough to keep the old position. addLookPoint tests the
// caller's values, before any rotation could alter them.
bool keepsPosition(const float position[3]) {
    return position[0] >= kKeepPosition || position[1] >= kKeepPosition || position[2] >= kKeepPosition;
}

}  // namespace

// Adds a point or updates one already there, taking the first record that matches by character id
// or by name. Returns null when the list has no room, so callers must check before using the
// record.
LookPoint* FieldMap::addLookPoint(const char* name, std::uint16_t kind, const char* objName, std::uint16_t chrId,
                                  const float position[3], const float markPos[3], float radius, std::uint16_t flags) {
    float place[3];
    copy3(place, position);
    const bool keep = keepsPosition(position);
    if (chrId != 0xFFFF) {
        if (const CharWork* character = findChara(chrId); character != nullptr && (flags & kLookRelative) != 0) {
            const float yaw = character->getRotation()[1];
            const float c = std::cos(yaw);
            const float s = std::sin(yaw);
            const Vector3& at = character->getPosition();
            // Turns the offset by the character's yaw, in radians, and adds its position. At a yaw
            // of a quarter turn the offset (0, 0, 1) becomes (1, 0, 0) from the character.
            place[0] = position[0] * c + position[2] * s + at[0];
            place[1] = position[1] + at[1];
            place[2] = -position[0] * s + position[2] * c + at[2];
            flags |= kLookWasRelative;
        }
    }
    for (LookPoint* record : m_lookPoints) {
        // A character has one point at most, so a second call overwrites it. Here name fills both
        // name fields and objName is ignored; a null name, a kept position and a radius of 0 or
        // less leave the old values.
        if (chrId != 0xFFFF && record->chrId == chrId) {
            frameworkLog(0, "addLookPoint( name=”%s”, chrId=%d ): 既にルックポイントを持っているキャラなため上書きしました。\n",
                         name != nullptr ? name : "", static_cast<int>(chrId));
            if (name != nullptr) {
                ObjectText::copyBounded(record->name, 31, name);
                ObjectText::copyBounded(record->objName, 31, name);
            }
            record->type = kind;
            if (!keep) {
                copy3(record->position, place);
            }
            copy3(record->markPos, markPos);
            record->flags = flags;
            if (radius > 0.0f) {
                record->radius = radius;
            }
            record->chrId = chrId;
            return record;
        }
        // A name match changes the flags alone; position, radius and type stay as first given.
        // Empty names never match, so unnamed points can coexist.
        if (name != nullptr && name[0] != '\0' && std::strcmp(record->name, name) == 0) {
            frameworkLog(1, "addLookPoint( name=”%s” ): 同じ名前のルックポイントあります。フラグのみ上書きします。\n", name);
            record->flags = flags;
            return record;
        }
    }
    if (!m_lookPointBound.admits(m_lookPoints.count(), "addLookPoint")) {
        return nullptr;
    }
    auto* record = new LookPoint();
    if (record == nullptr) {
        return nullptr;
    }
    if (name != nullptr) {
        ObjectText::copyBounded(record->name, 31, name);
    }
    if (objName != nullptr) {
        ObjectText::copyBounded(record->objName, 31, objName);
    }
    copy3(record->position, place);
    copy3(record->markPos, markPos);
    std::memset(record->lookPos, 0, sizeof record->lookPos);
    record->markScale = 1.0f;
    record->rotY = 0.0f;
    record->radius = radius;
    record->flags = flags;
    record->type = kind;
    record->chrId = chrId;
    record->cameraAlignment = 0.0f;
    // The record belongs to this method until the list accepts it, hence the delete on failure.
    if (m_lookPoints.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete record;
        return nullptr;
    }
    return record;
}

// Returns the length of object list 2, not an index, and 0 when the object isn't found. The length
// is unchanged when the list has no room.
std::uint32_t FieldMap::addObjectLookPoint(const char* objectName, const char* lookPointName) {
    ObjectWork* object = findMapObject(objectName);
    if (object == nullptr) {
        return 0;
    }
    const float mark[3] = {0.0f, 1.3f, 0.0f};
    (void)addLookPoint(lookPointName, 10, objectName, 0xFFFF, object->getPosition().m_elements, mark, 1.2f, 1);
    if (m_objectLookBound.admits(m_objectLists[2].count(), "addObjectLookPoint")) {
        (void)m_objectLists[2].pushBack(object);
    }
    return m_objectLists[2].count();
}

void set_breakobject(FieldMap* field, const char* objectName, const char* lookPointName, std::uint16_t hits,
                     std::int16_t value, std::int32_t breakKind, std::uint16_t flagA, std::uint16_t flagB,
                     std::uint8_t flagsByte) {
    if (field == nullptr) {
        return;
    }
    ObjectWork* object = field->findMapObject(objectName);
    if (object == nullptr) {
        frameworkLog(1, "set_breakobject()::%s はありません。\n", objectName != nullptr ? objectName : "");
        return;
    }
    ObjectWork::FieldBreak& state = object->m_fieldBreak;
    state.hits = hits;
    state.startHits = hits;
    state.breakValue = value;
    state.breakKind = breakKind;
    // Zero means no new flag, so a repeated call can change the hits and keep the flags set
    // earlier.
    if (flagA != 0) {
        state.brokenFlag = flagA;
    }
    if (flagB != 0) {
        state.dropFlag = flagB;
    }
    state.flagsByte = flagsByte;
    object->setFlags(ObjectWork::kFlagBreakable);
    // The object is breakable from here on, even if no look point follows. Only the low 16 bits of
    // breakKind are compared, so 75534 (65536 + 9998) counts as 9998 too.
    if (static_cast<std::int16_t>(breakKind) == 9998 || !field->admitsLookPoint("set_breakobject")) {
        return;
    }
    // The record is built directly, without addLookPoint's search for an equal name, so each
    // successful call appends another one and the object points to the newest.
    auto* record = new LookPoint();
    if (record == nullptr) {
        return;
    }
    ObjectText::copyBounded(record->name, 31, lookPointName);
    ObjectText::copyBounded(record->objName, 31, objectName);
    copy3(record->position, object->getPosition().m_elements);
    const float mark[3] = {0.0f, 0.2f, 0.0f};
    copy3(record->markPos, mark);
    record->radius = 0.8f;
    record->flags = 0x10;
    record->type = 6;
    record->chrId = 0xFFFF;
    if (!field->appendLookPoint(record)) {
        return;
    }
    object->m_lookPoint = record;
    if (static_cast<std::int16_t>(breakKind) != 128) {
        field->spawnBreakPieces(object, lookPointName);
    }
    field->playBreakEffect(object);
}

bool FieldMap::admitsLookPoint(const char* what) { return m_lookPointBound.admits(m_lookPoints.count(), what); }

// Takes ownership of the record. After false it's already deleted and the caller must not touch
// it.
bool FieldMap::appendLookPoint(LookPoint* record) {
    if (m_lookPoints.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete record;
        return false;
    }
    return true;
}

// Stores the box's flags on the object, appends a treasure record and then gives the object a type
// 4 look point. If the record can't be added, there is no look point either.
void FieldMap::setTreasureBox(const char* objectName, const char* boxName, std::uint16_t flagNumber,
                              std::int32_t value) {
    ObjectWork* object = findMapObject(objectName);
    if (object == nullptr) {
        return;
    }
    // Even numbers are required because the next number is used as the found flag: 10 gives opened
    // 10 and found 11. An odd number is logged and leaves both flags as they were, but the box is
    // still set up.
    if ((flagNumber & 1u) != 0) {
        frameworkLog(1,
                     "t_box(%s, %s):宝箱に指定したGFが間違っています。GFは偶数である必要があります。"
                     "(奇数はフラグを発見判定に使うことに注意)\n",
                     object->getName(), boxName != nullptr ? boxName : "");
    } else {
        object->m_openedFlag = flagNumber;
        if (flagNumber != 0) {
            object->m_foundFlag = static_cast<std::uint16_t>(flagNumber + 1);
        }
    }
    if (!m_treasureBound.admits(m_objectLists[1].count(), "setTreasureBox")) {
        return;
    }
    auto* record = new TreasureBoxRecord();
    if (record == nullptr) {
        return;
    }
    ObjectText::copyBounded(record->name, 15, boxName);
    record->itemId = value;
    record->object = object;
    if (m_objectLists[1].pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete record;
        return;
    }
    const ObjectBase::Bounds& bounds = object->getBounds();
    // Puts the mark half the object's height above its top: a minimum of 0 and a height of 1 give
    // 1.5.
    const float h = bounds.m_min[1] + bounds.m_size[1] * 0.5f + bounds.m_size[1];
    const float mark[3] = {0.0f, h, 0.0f};
    LookPoint* look = addLookPoint(boxName, 4, objectName, 0xFFFF, object->getPosition().m_elements, mark, 1.5f, 9);
    object->m_lookPoint = look;
    // A box whose flag is already set is shown open, and its point loses bit 1, going from 9 to 8.
    if (app != nullptr && app->checkFlag(flagNumber)) {
        (void)object->playAnimation("open_c", 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
        if (look != nullptr) {
            look->flags &= static_cast<std::uint16_t>(~0x1u);
        }
    }
    playBreakEffect(object);
}

TreasureBoxRecord* FieldMap::getTreasureRecord(std::uint32_t n) const {
    return n < m_objectLists[1].count() ? static_cast<TreasureBoxRecord*>(m_objectLists[1][n]) : nullptr;
}

// A target of 0xFFFF means none and fails the range check. Bit 0x200 stays set until
// restoreLookPointObject clears it.
void FieldMap::fadeLookPointObject() {
    if (m_lookPointTarget >= m_lookPoints.count()) {
        return;
    }
    ObjectWork* object = findMapObject(m_lookPoints[m_lookPointTarget]->objName);
    if (object == nullptr) {
        return;
    }
    object->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.125f, 0);
    object->setFlags(0x200);
}

// The player moves only if there is a valid target; the time type and the camera are reset in
// either case. With rotY at 90 degrees the player lands 2 units lower in x than the point.
void FieldMap::warpToLookPoint(float blendTime) {
    CharWork* player = getPlayerChara();
    if (player != nullptr && m_lookPointTarget < m_lookPoints.count()) {
        const LookPoint& look = *m_lookPoints[m_lookPointTarget];
        // Two units back along the look point's facing.
        const float yaw = look.rotY * 0.017453292f;
        const Vector3 back(std::sin(yaw), 0.0f, std::cos(yaw));
        const Vector3 at(look.position[0], look.position[1], look.position[2]);
        player->setPosition(at - back * 2.0f);
        player->snapToGround();
    }
    changeTimeType(m_environment.timeType, 0, 0, 0);
    (void)blendTime;
    resetCamera();
}

// Changes both arguments: their heights drop to the ground found below, or stay if the ray misses.
// Pitch is positive when b is higher, while yaw points from b to a. On a miss, a at the origin and
// b at (0, 3, 4) give a pitch of asin(3 / 5), about 0.64, and a yaw of pi.
Vector3 FieldMap::getSlopeAngles(Vector3& a, Vector3& b) const {
    for (Vector3* point : {&a, &b}) {
        KX3App::RayHitResult hit{};
        const Vector3 from = *point + Vector3(0.0f, 1.5f, 0.0f);
        const Vector3 to = *point - Vector3(0.0f, 1000.0f, 0.0f);
        if (app != nullptr && app->rayTest(&hit, nullptr, from, to, 6146, 0)) {
            point->setY(hit.point[1]);
        }
    }
    const Vector3 d = b - a;
    const float length = Zizuz::Math::length(d);
    const float dy = d.getY();
    // Equal points have length 0; using dy itself, also 0, avoids the division and gives a pitch
    // of 0.
    const float pitch = std::asin(length != 0.0f ? dy / length : dy);
    Vector3 flat(a.getX() - b.getX(), 0.0f, a.getZ() - b.getZ());
    if (Zizuz::Math::length(flat) != 0.0f) {
        flat = Zizuz::Math::normalize(flat);
    }
    return Vector3(pitch, std::atan2(flat.getX(), flat.getZ()), 0.0f);
}

// Offsets turn with the point unless the flag marks them as world coordinates. rotY is in degrees,
// so at 90 the offset (0, 0, 1) lands one unit along x from the position.
Vector3 LookPoint::placed(const float vector[3]) const {
    if ((flags & kAbsoluteVectors) != 0) {
        return Vector3(vector[0], vector[1], vector[2]);
    }
    const float yaw = rotY * 0.017453292f;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return Vector3(position[0] + vector[0] * c + vector[2] * s, position[1] + vector[1],
                   position[2] - vector[0] * s + vector[2] * c);
}

// A linked character's current position wins, without the mark offset. If the character can't be
// found, the stored position and mark are used.
Vector3 LookPoint::getTargetPosition(const FieldMap& field) const {
    if (chrId != 0xFFFF) {
        if (const CharWork* linked = field.findChara(chrId)) {
            return linked->getPosition();
        }
    }
    return placed(markPos);
}

Vector3 LookPoint::getActionPosition(const FieldMap& field) const {
    // All zeros mean that no action position is set, which is how addLookPoint leaves new records.
    if (lookPos[0] == 0.0f && lookPos[1] == 0.0f && lookPos[2] == 0.0f) {
        return getTargetPosition(field);
    }
    return placed(lookPos);
}

Vector3 LookPoint::getMapPosition(const FieldMap& field) const {
    if (type == kPlaceKind) {
        return Vector3(position[0], position[1], position[2]);
    }
    return getTargetPosition(field);
}
