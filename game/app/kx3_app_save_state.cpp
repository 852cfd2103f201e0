// The save image and the save areas of the application: made with it in the
// engine heap, released with it, and the accessors of the managers inside.
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image.h"
#include "game/tables/small_tables.h"

// Holds the save image and the SaveAreas object, with the managers inside it, through two plain
// pointers. createSaveState has to run before the accessors give anything, and releaseSaveState
// leaves both pointers null. Without the areas, getters return null, 0, false or an empty list and
// setters do nothing. Pointers handed out point into the SaveAreas object and are invalid once it
// is deleted.
void KX3App::createSaveState() {
    m_saveImage = createSaveImage();
    m_saveAreas = new SaveAreas(*this);
    if (m_saveAreas != nullptr) {
        Infinity::create(m_saveAreas->infinity, this);
        setLinkDataServices(&m_saveAreas->linkFacts);
    }
    createQuestServices();
}

void KX3App::releaseSaveState() {
    releaseQuestServices();
    releaseSaveImage(m_saveImage);
    m_saveImage = nullptr;
    // The link services are shared state outside this object. They are cleared just when they
    // still point at these areas, so a set installed by someone else stays, and this must happen
    // before the delete.
    if (m_saveAreas != nullptr && &getLinkDataServices() == &m_saveAreas->linkFacts) {
        setLinkDataServices(nullptr);
    }
    delete m_saveAreas;
    m_saveAreas = nullptr;
}

ItemManager* KX3App::getItemManager() const { return m_saveAreas != nullptr ? &m_saveAreas->itemManager : nullptr; }
LinkDataMgr* KX3App::getLinkDataMgr() const { return m_saveAreas != nullptr ? &m_saveAreas->linkData : nullptr; }
LikeLvMgr* KX3App::getLikeLvMgr() const { return m_saveAreas != nullptr ? &m_saveAreas->likeLv : nullptr; }
MonsDataInfoManager* KX3App::getMonsDataInfoManager() const {
    return m_saveAreas != nullptr ? &m_saveAreas->monsInfo : nullptr;
}
Infinity* KX3App::getInfinity() const { return m_saveAreas != nullptr ? &m_saveAreas->infinity : nullptr; }

const InfinityItemData* KX3App::getItemRecords(std::uint32_t* countOut) const {
    *countOut = 0;
    return m_saveAreas != nullptr ? m_saveAreas->infinity.getItemRows(countOut) : nullptr;
}

std::int32_t KX3App::getItemRank() const { return m_saveAreas != nullptr ? m_saveAreas->infinity.getItemRank() : 0; }

bool KX3App::isLotteryEntryObtained(std::uint32_t list, std::uint32_t entry) const {
    if (m_saveAreas == nullptr || list >= kLotteryListCount || entry >= kLotteryListEntries) {
        return false;
    }
    // Eight entries per byte, lowest bit first: entry 13 is bit 5 of byte 1.
    return (m_saveAreas->lotteryObtainedBits[list][entry / 8] >> (entry % 8) & 1u) != 0;
}

void KX3App::setLotteryEntryObtained(std::uint32_t list, std::uint32_t entry) {
    if (m_saveAreas != nullptr && list < kLotteryListCount && entry < kLotteryListEntries) {
        m_saveAreas->lotteryObtainedBits[list][entry / 8] |= static_cast<std::uint8_t>(1u << (entry % 8));
    }
}
TeamRoster* KX3App::getTeamRoster() const { return m_saveAreas != nullptr ? &m_saveAreas->teamRoster : nullptr; }

TeamSupportSlots* KX3App::getTeamSupportSlots() const {
    return m_saveAreas != nullptr ? &m_saveAreas->supportSlots : nullptr;
}

std::int32_t KX3App::getPlaceId() const { return m_saveAreas != nullptr ? m_saveAreas->placeId : 0; }

// A non-zero id is stored as given. With 0, a table without the current map gives 0, and so does
// an absent table.
void KX3App::setPlaceId(std::int32_t id) {
    if (m_saveAreas == nullptr) {
        return;
    }
    // 0 takes the place of the current map, when the place table has one.
    if (id == 0 && m_tables.place != nullptr) {
        const PlaceTable::Record* place = m_tables.place->findByMap(m_currentMapName);
        id = place != nullptr ? place->placeId : 0;
    }
    m_saveAreas->placeId = id;
}

const CharacterList& KX3App::getAltFixedMemberList() const {
    // The getter returns a reference, so the empty list has to outlive the call.
    static const CharacterList kNone;
    return m_saveAreas != nullptr ? m_saveAreas->altFixedMembers : kNone;
}

void KX3App::setAltFixedMemberList(const CharacterList& list) {
    if (m_saveAreas != nullptr) {
        m_saveAreas->altFixedMembers = list;
    }
}
