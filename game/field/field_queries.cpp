// The field's queries of its characters and placed records: what each one
// searches, how it matches, and null (or the stated marker) when nothing does.
#include <cmath>
#include <cstring>

#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"

namespace {

// Returns the first figure with the id; empty places in the list are skipped.
CharWork* findFigure(const Zizuz::PArray<CharWork*>& figures, std::uint16_t id) {
    for (CharWork* figure : figures) {
        if (figure != nullptr && figure->getId() == id) {
            return figure;
        }
    }
    return nullptr;
}

// The horizontal facing of a yaw.
void facingOf(const CharWork& character, float& x, float& z) {
    // Yaw 0 faces along +z, giving (0, 1), and a quarter turn faces along +x, giving (1, 0). The
    // result has length 1, so dot products with it are cosines.
    const float yaw = character.getRotation().getY();
    x = std::sin(yaw);
    z = std::cos(yaw);
}

constexpr std::uint32_t kWantedMonsterFlag = 0x40000000;
constexpr std::uint32_t kRareMonsterFlag = 0x20000000;

}  // namespace

// Searches the open menu first when kFindInMenu is given, and then the map. An open menu's answer
// is final: if the id isn't among its figures the result is null, even when the character stands
// on the map. The camp menu goes before the shop menu.
CharWork* FieldMap::findChara(std::uint16_t id, std::uint32_t flags) const {
    if (id == 0xFFFF) {
        return nullptr;
    }
    if ((flags & kFindInMenu) != 0) {
        if (m_heap.campMenu != nullptr && m_heap.campMenu->isOpen()) {
            return findFigure(m_heap.campMenu->m_figures, id);
        }
        if (m_heap.shopMenu != nullptr && m_heap.shopMenu->isOpen()) {
            return findFigure(m_heap.shopMenu->m_figures, id);
        }
    }
    if ((flags & (kFindOnMap | kFindAlias)) == 0) {
        return nullptr;
    }
    for (void* slot : m_objectLists[0]) {
        auto* character = static_cast<CharWork*>(slot);
        if (character == nullptr) {
            continue;
        }
        if (character->getId() == id) {
            return character;
        }
        // The alias is tested slot by slot together with the exact id, so an aliased character
        // early in the list wins over an exact match further on.
        if ((flags & kFindAlias) != 0 && CharWork::isChrId3400Range(character->getId()) &&
            character->getModelChrId() == id) {
            return character;
        }
    }
    return nullptr;
}

// Tells whether a pointer still belongs to a listed character. Only addresses are compared and the
// argument is never read through, so a pointer to a character that has left the list gives null
// unless a new one has taken the same address.
CharWork* FieldMap::hasChara(const CharWork* character) const {
    if (character == nullptr) {
        return nullptr;
    }
    for (void* slot : m_objectLists[0]) {
        if (slot == character) {
            return static_cast<CharWork*>(slot);
        }
    }
    return nullptr;
}

// While riding, a caller that asks for the vehicle gets whoever holds the first rider slot, who
// need not be the player character.
std::uint16_t FieldMap::getPlayerChrId(bool askVehicle) const {
    if (askVehicle && m_playerControl.m_ridingState != 0) {
        return m_riderSlots[0];
    }
    return getPlayerChrId();
}

// The id 0xFFF8 asks whether anyone is riding at all, and 0xFFFF matches nobody.
bool FieldMap::isRider(std::uint16_t id) const {
    if (id == 0xFFFF) {
        return false;
    }
    for (const CharWork* rider : m_riders) {
        if (rider != nullptr && (id == 0xFFF8 || rider->getId() == id)) {
            return true;
        }
    }
    return false;
}

// Walks round the party from the leader's place to the next front member that the menu flag
// doesn't bar. The leader's own id comes back when there is no other choice or the leader isn't in
// the list.
std::uint16_t FieldMap::getNextLeaderChrId(std::int32_t direction) const {
    const std::uint16_t leader = getPlayerChrId();
    if (app == nullptr) {
        return leader;
    }
    const CharacterList& party = app->getPartyList();
    const std::uint32_t count = party.m_count < CharacterList::kCapacity ? party.m_count : CharacterList::kCapacity;
    // Starting at count marks the leader as not found. For an empty party it also returns before
    // the modulo below could divide by zero.
    std::uint32_t at = count;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (party.m_ids[n] == leader) {
            at = n;
            break;
        }
    }
    if (at == count) {
        return leader;
    }
    for (std::uint32_t step = 0; step < count; ++step) {
        // Direction 1 goes backwards and any other value forwards. Adding count first keeps the
        // unsigned index from wrapping below zero: from place 0 of 3, backwards gives (0 + 3 - 1)
        // % 3 = 2.
        at = direction == 1 ? (at + count - 1) % count : (at + 1) % count;
        const std::uint16_t id = party.m_ids[at];
        if (id != leader && app->isFrontMember(id) && !app->check_menu_chr_flag(id, 0x80000000u, 1)) {
            return id;
        }
    }
    return leader;
}

// Works out how a battle starts from where the two stand and face. Role 6 gives 2, or 3 with a
// delayed strike; mode 1 gives 0 or 1; other modes give 0, 1 or 4. Wanted and rare monsters
// override all of these at the end.
std::int32_t FieldMap::getEncounterKind(std::int32_t mode, const CharWork* monster, bool delayedStrike) const {
    const CharWork* player = getPlayerChara();
    if (monster == nullptr) {
        return 0;
    }
    std::int32_t kind = 0;
    if (monster->m_characterRole == 6) {
        kind = 2 + (delayedStrike ? 1 : 0);
    } else if (player != nullptr) {
        const Zizuz::Math::Vector3& p = player->getPosition();
        const Zizuz::Math::Vector3& m = monster->getPosition();
        float mx = 0.0f;
        float mz = 0.0f;
        facingOf(*monster, mx, mz);
        if (mode == 1) {
            // Behind: the way from the player to the monster runs along the monster's facing.
            float dx = m.getX() - p.getX();
            float dz = m.getZ() - p.getZ();
            const float length = std::sqrt(dx * dx + dz * dz);
            // With both on the same spot the offset stays zero, the dot product is 0 and the kind
            // is 0.
            if (length > 0.0f) {
                dx /= length;
                dz /= length;
            }
            // A monster facing +z with the player 2 units away on its -z side gives the direction
            // (0, 1) and a dot product of 1, so the kind is 1. Here any angle under 90 degrees is
            // enough.
            kind = dx * mx + dz * mz > 0.0f ? 1 : 0;
        } else {
            const Zizuz::Math::Vector3 d = p - m;
            // This length includes height, unlike the one for mode 1, so a difference in height
            // weakens the horizontal parts: an offset of (0, 4, 3) has length 5 and leaves dz at
            // 0.6, which no longer passes the limits below.
            const float distance = Zizuz::Math::length(d);
            const float dx = distance > 0.0f ? d.getX() / distance : 0.0f;
            const float dz = distance > 0.0f ? d.getZ() / distance : 0.0f;
            float px = 0.0f;
            float pz = 0.0f;
            facingOf(*player, px, pz);
            const float dp = dx * px + dz * pz;
            const float dm = dx * mx + dz * mz;
            // The direction runs from the monster to the player. Kind 1 needs the player to face
            // the monster while it faces away; kind 4 is the reverse. At equal height 0.6 allows
            // about 53 degrees to either side.
            if (-dp > 0.6f && -dm > 0.6f) {
                kind = 1;
            } else if (dp > 0.6f && dm > 0.6f) {
                kind = 4;
            }
        }
    }
    // Tested last so that it replaces whatever kind was found above, including that of role 6.
    if ((monster->m_charFlags2 & kWantedMonsterFlag) != 0 || (monster->m_charDataFlags & kRareMonsterFlag) != 0) {
        frameworkLog(2, "■手配魔獣系は強制通常エンカウント\n");
        kind = 0;
    }
    return kind;
}

// Gives 1 whenever no event runs. During an event it gives 1 only for a listed kind or with the
// state flag set, and then only for a character that is neither the player nor looking at the
// player.
std::int32_t FieldMap::checkPopupPlacement(const CharWork* chara) const {
    const CharWork* player = getPlayerChara();
    if (chara == nullptr || player == nullptr) {
        return 0;
    }
    if (m_eventKind == 0) {
        return 1;
    }
    static constexpr std::uint16_t kEventKinds[] = {10, 11, 12, 13, 20, 21, 22, 30};
    bool listed = app != nullptr && (app->getStateFlags() & 0x2000000u) != 0;
    for (const std::uint16_t kind : kEventKinds) {
        listed = listed || m_eventKind == kind;
    }
    return listed && chara->m_lookTarget != player && chara != player ? 1 : 0;
}

// Matches by address against the records in list 3. A null monster gives null, so a record whose
// monster is empty can't be returned for it.
WantedMonsterRecord* FieldMap::findWantedMonster(const CharWork* monster) const {
    for (void* slot : m_objectLists[3]) {
        auto* record = static_cast<WantedMonsterRecord*>(slot);
        if (record != nullptr && monster != nullptr && record->monster == monster) {
            return record;
        }
    }
    return nullptr;
}

// Works like findWantedMonster, but on list 4 and by the record's character.
ProximityTriggerRecord* FieldMap::findProximityTrigger(const CharWork* character) const {
    for (void* slot : m_objectLists[4]) {
        auto* record = static_cast<ProximityTriggerRecord*>(slot);
        if (record != nullptr && character != nullptr && record->character == character) {
            return record;
        }
    }
    return nullptr;
}

// Names are compared without regard to case and the first match in list order wins; objects
// without a name are skipped.
ObjectWork* FieldMap::findMapObject(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (ObjectWork* object : m_mapObjects) {
        const char* own = object != nullptr ? object->getName() : nullptr;
        if (own != nullptr && _stricmp(own, name) == 0) {
            return object;
        }
    }
    return nullptr;
}

// Copies the objects whose names fit the pattern into out. The last search is kept, and the same
// pattern, whatever its case, is answered from it, so objects added or removed since then go
// unnoticed until forgetCollectedMapObjects is called.
Zizuz::PArray<ObjectWork*>& FieldMap::collectMapObjects(Zizuz::PArray<ObjectWork*>& out, const char* pattern) {
    if (pattern == nullptr) {
        pattern = "";
    }
    char wanted[32] = {};
    // Patterns are cut to 31 characters; the zeroed array supplies the terminator.
    std::memcpy(wanted, pattern, strnlen(pattern, sizeof wanted - 1));
    // An empty stored pattern means that nothing is kept, so an empty request is searched anew
    // each time.
    if (m_collectPattern[0] == '\0' || _stricmp(wanted, m_collectPattern) != 0) {
        // The size is that of the member, so m_collectPattern must not be larger than the 32 bytes
        // of wanted.
        std::memcpy(m_collectPattern, wanted, sizeof m_collectPattern);
        (void)m_collectedObjects.reset();
        for (ObjectWork* object : m_mapObjects) {
            const char* own = object != nullptr ? object->getName() : nullptr;
            if (own != nullptr && wildcardMatch(wanted, own)) {
                (void)m_collectedObjects.pushBack(object);
            }
        }
    }
    if (out.assign(m_collectedObjects) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "FieldMap::collectMapObjects: no room for %u objects\n", m_collectedObjects.count());
    }
    return out;
}

// Emptying the first character is what forces the next search; the list is dropped along with it
// so that no old object pointers stay behind.
void FieldMap::forgetCollectedMapObjects() {
    m_collectPattern[0] = '\0';
    (void)m_collectedObjects.reset();
}

// The argument is only compared by address with the objects recorded in list 1, which is why an
// untyped pointer will do.
bool FieldMap::isTreasureObject(const void* object) const {
    if (object == nullptr) {
        return false;
    }
    for (void* slot : m_objectLists[1]) {
        const auto* record = static_cast<const TreasureBoxRecord*>(slot);
        if (record != nullptr && record->object == object) {
            return true;
        }
    }
    return false;
}

FAsset* FieldMap::findAsset(const char* name) const {
    const FAssetLoader* loader = getAssetLoader();
    return loader != nullptr && name != nullptr ? loader->findAsset(name) : nullptr;
}

EntryBox* FieldMap::getEntryBox(std::uint32_t index) const {
    return index < m_entryBoxes.count() ? m_entryBoxes[index] : nullptr;
}

// Finds a box by its exact name, case included, and optionally reports its index. indexOut is
// written only on success, so callers should look at the returned pointer first.
EntryBox* FieldMap::findEntryBox(const char* name, std::uint32_t* indexOut) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < m_entryBoxes.count(); ++n) {
        // Bounded by the size of the field, so a stored name that fills it without a terminator is
        // still compared correctly.
        if (std::strncmp(m_entryBoxes[n]->name, name, sizeof m_entryBoxes[n]->name) == 0) {
            if (indexOut != nullptr) {
                *indexOut = n;
            }
            return m_entryBoxes[n];
        }
    }
    // Reached only when no box carries the name, so a box really called "DefaultEntry" is
    // preferred to the first one.
    if (std::strcmp(name, "DefaultEntry") == 0 && m_entryBoxes.count() != 0) {
        if (indexOut != nullptr) {
            *indexOut = 0;
        }
        return m_entryBoxes[0];
    }
    return nullptr;
}

LookPoint* FieldMap::getLookPoint(std::uint16_t index) const {
    return index < m_lookPoints.count() ? m_lookPoints[index] : nullptr;
}

LookPoint* FieldMap::findLookPoint(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (LookPoint* point : m_lookPoints) {
        if (std::strncmp(point->name, name, sizeof point->name) == 0) {
            return point;
        }
    }
    return nullptr;
}

LookPoint* FieldMap::findLookPointByChr(std::uint16_t id) const {
    if (id == 0xFFFF) {
        return nullptr;
    }
    for (LookPoint* point : m_lookPoints) {
        if (point->chrId == id) {
            return point;
        }
    }
    return nullptr;
}

// Ignores case, unlike the entry box and look point searches by name.
EffectObject* FieldMap::findEffectObject(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (EffectObject* effect : m_effectObjects) {
        if (_stricmp(effect->name, name) == 0) {
            return effect;
        }
    }
    return nullptr;
}

// Measures on the horizontal plane only. Null comes back only when list 8 holds no points.
RoutePoint* FieldMap::findNearestRoutePoint(float x, float z) const {
    RoutePoint* best = nullptr;
    float bestDistance = 1000000.0f;
    for (void* slot : m_objectLists[8]) {
        auto* point = static_cast<RoutePoint*>(slot);
        if (point == nullptr) {
            continue;
        }
        const float dx = point->x - x;
        const float dz = point->z - z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        // bestDistance is left alone here, so a later point within the limit still takes over:
        // distances of 2000000 and then 400 give the second point.
        if (best == nullptr && distance >= bestDistance) {
            best = point;  // all too far: the first one
        }
        if (distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

void FieldMap::clearEntryBoxFlags(const char* name, std::uint16_t bits) {
    if (EntryBox* box = findEntryBox(name); box != nullptr) {
        // The bits are widened before they are inverted so that the upper half of the flags
        // survives: 3 becomes the mask 0xFFFFFFFC.
        box->flags &= ~static_cast<std::uint32_t>(bits);
    }
}

// Drops the first look point tied to the id and returns the index it had. An id of 0xFFFF or an
// empty list gives 0xFFFF, and an id that isn't found gives the count, so callers have two values
// for nothing removed.
std::uint32_t FieldMap::removeLookPointByChr(std::uint16_t id) {
    const std::uint32_t count = m_lookPoints.count();
    if (id == 0xFFFF || count == 0) {
        return 0xFFFF;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        if (m_lookPoints[n]->chrId != id) {
            continue;
        }
        // Later points move down one place; the record stays with its owner.
        Zizuz::PArray<LookPoint*> kept;
        // The shorter list is built aside, so running out of memory here leaves m_lookPoints
        // whole. With a single point, kept stays empty and the assignment empties the list.
        if (count > 1 && kept.resize(count - 1) != Zizuz::ZE_RESULT_NO_ERROR) {
            return n;
        }
        for (std::uint32_t k = 0, out = 0; k < count; ++k) {
            if (k != n) {
                kept[out++] = m_lookPoints[k];
            }
        }
        (void)m_lookPoints.assign(kept);
        return n;
    }
    return count;
}

// Gives the window whose speaker has the id. The id 0xFFFF also asks for a free window if no
// speaker matches; any other id without a window gets null and takes none.
PopupMsgWindow* FieldMap::getPopupWindow(std::uint16_t id) {
    for (PopupMsgWindow& window : m_popupWindows) {
        if (window.speaker != nullptr && window.speaker->getId() == id) {
            return &window;
        }
    }
    if (id != 0xFFFF) {
        return nullptr;
    }
    for (PopupMsgWindow& window : m_popupWindows) {
        // A window is free only when it is neither opening, open nor closing, so one that is still
        // fading away isn't handed out.
        if ((window.m_flags & (Window::kOpening | Window::kOpen | Window::kClosing)) == 0) {
            return &window;
        }
    }
    frameworkLog(1, "popupウィンドウが足りないため表示できません。最大%d個\n", static_cast<int>(kPopupWindowCount));
    return nullptr;
}
