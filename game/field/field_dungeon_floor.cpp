// What a floor of the endless dungeon asks of the field at map load: the
// map's objects by place and their showing, and field monsters made of
// status rows with the marks the floor's placement gives them.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint8_t kMonsterRole = 2;
constexpr std::uint32_t kFlags2Monster = 0x4;
constexpr std::uint32_t kFlags2Defeated = 0x80000002u;
constexpr std::uint32_t kMonsterRest = 0x60;
// showMapObject sets and clears these bits together, always opposite to the hidden flag.
constexpr std::uint32_t kShownBits = ObjectWork::kFlagActive | ObjectWork::kFlagCollision;
constexpr float kWanderValue = 25.0f;
constexpr float kNoticeValue = 50.0f;

// The animation script of a monster: its row's, else the name rows' (by id,
// then by model); names of 3 characters or less load nothing.
const char* monsterScriptName(const StatusData& row, std::uint16_t id, const NameTable* names) {
    // A row with its own text settles the matter: if that text is 3 characters or less, nothing is
    // loaded and the name rows are not asked.
    if (!row.text3.empty()) {
        return std::strlen(row.text3.text()) > 3 ? row.text3.text() : nullptr;
    }
    const NameTableData* base = names != nullptr ? names->findBaseEntry(id) : nullptr;
    // The entry found by id wins; the search by the row's model name is made just when there is
    // none, and without a name table both give nothing.
    const NameTableData* named = base != nullptr ? base : names != nullptr ? names->findByName(row.text2.text()) : nullptr;
    const char* name = named != nullptr ? named->m_animationScript.c_str() : "";
    return std::strlen(name) > 3 ? name : nullptr;
}

}  // namespace

std::uint32_t FieldMap::getMapObjectCount() const { return m_mapObjects.count(); }

bool FieldMap::getMapObjectPlace(std::uint32_t n, MapObjectPlace& out) const {
    // An index past the end and an empty entry both end in false, with the caller's place left as
    // it was.
    const ObjectWork* object = n < m_mapObjects.count() ? m_mapObjects[n] : nullptr;
    if (object == nullptr) {
        return false;
    }
    // An object without a name gets an empty string, so a reader of the place can compare names
    // without a null test.
    out.name = object->getName() != nullptr ? object->getName() : "";
    out.position[0] = object->getPosition().getX();
    out.position[1] = object->getPosition().getY();
    out.position[2] = object->getPosition().getZ();
    out.angle = object->getRotation().getY();
    return true;
}

void FieldMap::showMapObject(const char* name, bool shown) {
    ObjectWork* object = name != nullptr ? findMapObject(name) : nullptr;
    if (object == nullptr) {
        return;
    }
    // Both sides change all the bits, because other code reads them singly: the hills devices and
    // the floor return point test just the hidden flag.
    if (shown) {
        object->setObjFlag(kShownBits);
        object->resetObjFlag(ObjectWork::kFlagHidden);
    } else {
        object->resetObjFlag(kShownBits);
        object->setObjFlag(ObjectWork::kFlagHidden);
    }
}

// Makes the character, records how it was made, grounds and turns it, sets up its behaviour, then
// loads its script and settles whether it is active. A null row or a failed creation gives null
// before anything else is touched.
const void* FieldMap::createFieldMonster(const FieldMonsterRequest& request) {
    if (request.row == nullptr) {
        return nullptr;
    }
    const StatusData& row = *request.row;
    // The row's scale times the request's factor, used on all three axes: 1.2 with a factor of 1.5
    // gives 1.8. The factor alone goes into the creation record below.
    const float scale = row.paramFloat(StatusData::kScale) * request.sizeFactor;
    const Vector3 rotation(0.0f, request.angle, 0.0f);
    CharWork* monster =
        createChara(row.text2.text(), row.text4.text(), request.id,
                    Vector3(request.position[0], request.position[1], request.position[2]), rotation,
                    Vector3(scale, scale, scale), row.paramFloat(StatusData::kWidthFactor),
                    row.paramFloat(StatusData::kHeightFactor), 0, 1, 3, 8, true, 0, false);
    if (monster == nullptr) {
        return nullptr;
    }
    monster->setCreationRecord(kMonsterRole, request.sizeFactor, &row, row.paramFloat(StatusData::kMoveSpeed),
                               request.monsterName != nullptr ? request.monsterName : "");
    // A monster with this move bit keeps the height the request gave it; the others are put on the
    // ground.
    if ((monster->getMoveFlags() & 0x20) == 0) {
        monster->dropToGround();
    }
    // Set again after the drop, so the requested heading is the one the setup below starts from.
    monster->setRotation(rotation.getX(), rotation.getY(), rotation.getZ());
    monster->setFlags2(kFlags2Monster);
    const float values[2] = {kWanderValue, kNoticeValue};
    // The row's turn speed is multiplied by the character's vertical scale, which is why this has
    // to follow the creation.
    monster->setupFieldMonster(values, row.paramFloat(StatusData::kTurnSpeed) * monster->getVerticalScale(), 0,
                               request.battleSet, request.monsterSet);
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    // The script has to be loaded before InitFieldMonster is called, as that function is looked
    // for in the monster's animation script. A monster without a script name skips the loading but
    // still gets the call.
    if (const char* script = monsterScriptName(row, request.id, names)) {
        (void)monster->loadAnimationScript(script);
    }
    (void)monster->callAnimationFunction("InitFieldMonster");
    // Tested after the script's init function has run, so a change that function makes to the
    // inactive flag decides which of the two calls is made.
    if (monster->hasFlags(CharWork::kFlagInactive)) {
        monster->deactivate();
    } else {
        monster->activate();
    }
    // Comes last, so that the matrix takes in the position and rotation set above.
    monster->refreshModelMatrix();
    return monster;
}

// Makes a figure from the same row columns as a field monster, but with no creation record,
// grounding or behaviour. It is placed far out at x 10000 and put to rest at the end, so whoever
// wants it seen must move and activate it.
bool FieldMap::createStandingFigure(std::uint16_t id, const StatusData& row, const char* name) {
    const float scale = row.paramFloat(StatusData::kScale);
    CharWork* figure =
        createChara(row.text2.text(), row.text4.text(), id, Vector3(10000.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f),
                    Vector3(scale, scale, scale), row.paramFloat(StatusData::kWidthFactor),
                    row.paramFloat(StatusData::kHeightFactor), 0, 1, 3, 8, true, 0, false);
    if (figure == nullptr) {
        return false;
    }
    figure->setKind(kMonsterRole);
    // Here the row's own text is the sole source of a script; the name rows are not searched.
    if (!row.text3.empty()) {
        (void)figure->loadAnimationScript(row.text3.text());
    }
    figure->setDisplayName(name != nullptr ? name : "");
    figure->deactivate(true);
    return true;
}

// Meant for a monster that already exists: an id the field does not find is passed over silently,
// so it must run after createFieldMonster.
void FieldMap::markFieldMonster(std::uint16_t id, const FieldMonsterMarks& marks) {
    CharWork* monster = findChara(id);
    if (monster == nullptr) {
        return;
    }
    monster->setFlags2(marks.flags2);
    if (marks.stayHome) {
        monster->m_creation.behaviour[0] = 0.0f;
    }
    // Overwritten even when the mark's number is 0, so an earlier flag number does not survive
    // this call.
    monster->m_creation.resetFlag = marks.defeatFlag;
    // A monster beaten before is still created, but gets the defeated and resting bits, so it
    // stays in the character list and can be found by its id.
    if (marks.defeated) {
        monster->setFlags2(kFlags2Defeated);
        monster->setFlags(kMonsterRest);
    }
}
