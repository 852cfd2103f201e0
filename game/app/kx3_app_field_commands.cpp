// What the field commands keep in the application: the quest manager's view
// of the game data (work values, flags, money and items, the mission tracker
// and the achievements), the guest battle members and the cooking notebook.
#include <utility>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/services/save_progress_overlay.h"
#include "framework/app/save_data_manager.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/text_tables.h"
#include "game/draw/font_mgr.h"
#include "game/app/field_scene.h"
#include "game/missions/mission_mgr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/tables/item_table.h"

namespace {

// Quest code reaches the game through AppQuestServices, an adapter that forwards each call to the
// application and turns absent managers, rows and texts into harmless defaults.
// createQuestServices builds it and attaches it to the quest manager with the saved quest records
// and a view; releaseQuestServices undoes this in reverse. The remaining methods edit application
// state directly: the sorted guest list, the recipe words and the save overlay, which is made on
// first use.
class AppQuestServices : public QuestServices, public Zizuz::PMemoryBase {
public:
    explicit AppQuestServices(KX3App& app) : m_app(app) {}

    std::int32_t getWork(std::uint32_t n) const override { return m_app.getWork(n); }
    void setWork(std::uint32_t n, std::int32_t value) override { m_app.setWork(n, value); }
    bool checkFlag(std::uint16_t flag) const override { return m_app.checkFlag(flag); }
    // Without an item manager the reward is dropped silently; addPartyItem does the same.
    void addVuve(std::uint32_t amount) override {
        if (ItemManager* items = m_app.getItemManager()) {
            items->addVuve(amount);
        }
    }
    void addPartyItem(std::uint16_t item) override {
        if (ItemManager* items = m_app.getItemManager()) {
            items->addPartyItem(item, 1, true, true);
        }
    }
    void setMissionCondition(std::uint32_t kind, std::int32_t value) override {
        m_app.getMissionTracker().setCondValue(kind, value);
    }
    void unlockTrophy(std::uint32_t n) override { m_app.unlockTrophy(n); }
    // The rewarded missions not yet in the journal, by sort key, with their
    // points; those without points are left out.
    std::uint32_t listReportableMissionPoints(std::uint32_t* points, std::uint32_t capacity) override {
        Zizuz::PArray<std::uint16_t> ids;
        const MissionMgr& missions = m_app.getMissionTracker();
        missions.getMasterList(ids, 1, 8, MissionMgr::kMasterJournalBit, true);
        std::uint32_t n = 0;
        for (const std::uint16_t id : ids) {
            const std::int16_t value = missions.getMasterJournalKind(static_cast<std::int16_t>(id));
            // Missions past the capacity are skipped, so the count returned is the number of
            // entries written and never exceeds the array.
            if (value != 0 && n < capacity) {
                // Going through uint16 keeps the low 16 bits alone: a stored -1 comes out as 65535
                // and isn't sign-extended to 32 bits.
                points[n++] = static_cast<std::uint32_t>(static_cast<std::uint16_t>(value));
            }
        }
        return n;
    }
    bool isGameAction(std::int32_t action) override { return m_app.checkAction(action, 1); }
    bool isPadAction(std::uint32_t action, std::uint32_t mode) override {
        // Mode 2 alone passes true as the last argument, the one updateAutoMode passes as false to
        // leave the stick out.
        return m_app.isPadAction(action, mode, mode == 2);
    }
    bool isEventBusy() const override {
        const FieldScene* field = m_app.getFieldMap();
        return field != nullptr && field->isEventControlBusy();
    }
    void playSe(std::int32_t id) override {
        (void)m_app.playSe(id, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false);
    }
    // A text id that isn't found still opens a message, with an empty line.
    void showMessage(std::int32_t text) override {
        const TextTable* texts = m_app.getTables().text;
        const char* line = texts != nullptr ? texts->find(text) : nullptr;
        (void)m_app.showSystemMessage(line != nullptr ? line : "", 3, true);
    }
    bool isMessageOpen() const override { return m_app.isSystemMessageOpen(false); }
    void closeMessage() override { m_app.closeSystemMessage(); }
    bool isUtf8Text(const char* text) const override { return detectTextEncoding(text) == 3; }

    // Uses the same list and the same filter as listReportableMissionPoints, so both give the
    // missions in one order. A change to the filter in one must be made in the other.
    std::uint32_t listReportableMissions(std::uint16_t* ids, std::uint32_t* points, std::uint32_t capacity) override {
        Zizuz::PArray<std::uint16_t> listed;
        const MissionMgr& missions = m_app.getMissionTracker();
        missions.getMasterList(listed, 1, 8, MissionMgr::kMasterJournalBit, true);
        std::uint32_t n = 0;
        for (const std::uint16_t id : listed) {
            const std::int16_t value = missions.getMasterJournalKind(static_cast<std::int16_t>(id));
            if (value != 0 && n < capacity) {
                ids[n] = id;
                // The index moves on here, after both arrays are written, so ids[n] and points[n]
                // describe the same mission.
                points[n++] = static_cast<std::uint32_t>(static_cast<std::uint16_t>(value));
            }
        }
        return n;
    }
    void setMissionFlag(std::uint16_t mission, std::uint32_t flag) override {
        m_app.getMissionTracker().setMasterFlags(mission, static_cast<std::uint16_t>(flag));
    }
    // The pointer returned leads into one buffer that the next call overwrites; a caller that
    // needs two names at once must copy the first.
    const char* getMissionName(std::uint16_t mission) const override {
        m_app.getMissionTracker().getMasterTitle(static_cast<std::int16_t>(mission), m_missionName,
                                                 sizeof m_missionName, 0);
        return m_missionName;
    }
    // Returns an empty string, never null, when the table or the text is absent.
    const char* findText(std::int32_t text) const override {
        const TextTable* texts = m_app.getTables().text;
        const char* line = texts != nullptr ? texts->find(text) : nullptr;
        return line != nullptr ? line : "";
    }
    void showMessageText(const char* text) override { (void)m_app.showSystemMessage(text, 3, true); }
    std::int32_t getModeWord() const override { return m_app.getModeWord(); }
    void setModeWord(std::int32_t value) override { m_app.setModeWord(value); }
    // The application takes the voice before the speaker, the other way round from here, and its
    // result of 0 becomes true.
    bool playVoice(std::uint16_t speaker, std::uint16_t voice) override {
        return m_app.playVoice(voice, speaker, 1.0f) == 0;
    }
    bool isVoicePlaying(std::uint16_t voice) override { return m_app.isVoicePlaying(voice); }
    void runSystemFunction(const char* name) override {
        if (FieldScene* field = m_app.getFieldMap()) {
            field->runSystemFunction(name);
        }
    }
    // Tells whether the item has a data row; it doesn't ask how many the party holds.
    bool hasItem(std::uint16_t item) const override { return itemRow(item) != nullptr; }
    const char* getItemName(std::uint16_t item) const override {
        const ItemData* row = itemRow(item);
        return row != nullptr ? row->action.name.text() : "";
    }
    // Gives 0 when there is no row or no item manager.
    std::int32_t getItemIcon(std::uint16_t item) const override {
        const ItemData* row = itemRow(item);
        const ItemManager* items = m_app.getItemManager();
        return row != nullptr && items != nullptr ? items->getItemIconId(row->action.category, row) : 0;
    }
    // Raises but never lowers: asking for level 3 on an item at level 5 changes nothing.
    void raiseMasterQuartzLevel(std::uint16_t item, std::uint32_t level) override {
        ItemManager* items = m_app.getItemManager();
        if (items != nullptr && items->getMasterQuartzLevel(item) < level) {
            items->setMasterQuartzLevel(item, level, true);
        }
    }
    // Fills the slots that are still empty, so calling it again loads nothing twice. While the
    // effect manager isn't created it does nothing, and a later call can still load.
    void loadReportEffects() override {
        KX3EffectMgr& effects = m_app.getEffectMgr();
        static const char* const kNames[2] = {"system/qsre0000.eff", "system/qsre0001.eff"};
        for (std::uint32_t n = 0; n < 2; ++n) {
            if (effects.isCreated() && m_effects[n] == nullptr) {
                (void)effects.loadEffectFile(&m_effects[n], kNames[n], true);
            }
        }
    }
    // Clears the file pointers so that loadReportEffects can fill them again.
    void releaseReportEffects() override {
        KX3EffectMgr& effects = m_app.getEffectMgr();
        for (KX3EffectData*& effect : m_effects) {
            if (effect != nullptr) {
                effects.releaseEffectFile(effect, true);
                effect = nullptr;
            }
        }
        // The play handles are dropped too; otherwise isReportEffectPlaying would go on asking
        // works whose effect files have been released.
        m_playing[0] = m_playing[1] = nullptr;
    }
    // Needs loadReportEffects first: an index above 1 or an empty slot is ignored. The handle goes
    // to m_playing[n], where isReportEffectPlaying looks for it.
    void playReportEffect(std::uint32_t n, float x, float y) override {
        if (n < 2 && m_effects[n] != nullptr) {
            (void)m_app.getEffectMgr().playEffect2D(&m_playing[n], x, y, 0.0f, 1.0f, m_effects[n], 0, 0);
        }
    }
    bool isReportEffectPlaying() const override {
        return (m_playing[0] != nullptr && m_playing[0]->isPlaying(false)) ||
               (m_playing[1] != nullptr && m_playing[1]->isPlaying(false));
    }

private:
    const ItemData* itemRow(std::uint16_t item) const {
        const ItemManager* items = m_app.getItemManager();
        return items != nullptr ? items->getItemData(item) : nullptr;
    }

    KX3App& m_app;
    // Mutable because the const getMissionName writes the title here.
    mutable char m_missionName[256] = {};
    KX3EffectData* m_effects[2] = {};
    EffectPlayWork* m_playing[2] = {};
};

}  // namespace

// The services are made first because attach takes them. Without save areas the quest manager gets
// null in place of its records.
void KX3App::createQuestServices() {
    m_questServices = new AppQuestServices(*this);
    m_questMgr.attach(m_questServices, m_saveAreas != nullptr ? m_saveAreas->questRecords : nullptr);
    m_questMgr.setView(makeQuestScreenView());
}

// The order matters: the manager releases its things while the services are still attached, the
// view is deleted and its pointer cleared, and the services are detached before they are deleted.
void KX3App::releaseQuestServices() {
    m_questMgr.release();
    delete m_questMgr.getView();
    m_questMgr.setView(nullptr);
    m_questMgr.attach(nullptr, nullptr);
    // Cast back to the class that was created, so that delete works on the same type as new.
    delete static_cast<AppQuestServices*>(m_questServices);
    m_questServices = nullptr;
}

// Adds a guest and keeps the list sorted by the order value of the character table. Returns false
// for an id with no row, one already a guest or in the other party, or one the list won't take.
bool KX3App::addGuestMember(std::uint16_t id) {
    const CharDataTable* characters = m_tables.charData;
    const CharDataTable::CharData* row = characters != nullptr ? characters->find(id) : nullptr;
    // The add comes last in the chain, so an id refused by an earlier test never enters the list.
    if (row == nullptr || m_guestMembers.contains(id) || m_altParty.contains(id) || !m_guestMembers.add(id)) {
        return false;
    }
    // The new id moves forward past every guest that sorts after it.
    for (std::uint32_t n = m_guestMembers.m_count - 1; n > 0; --n) {
        const CharDataTable::CharData* before = characters->find(m_guestMembers.m_ids[n - 1]);
        // Orders 10 and 30 with a new 20 give 10, 30, 20 and, after one swap, 10, 20, 30. An equal
        // order stops the move, so the newcomer stays behind guests with the same value.
        if (before == nullptr || before->order <= row->order) {
            break;
        }
        std::swap(m_guestMembers.m_ids[n - 1], m_guestMembers.m_ids[n]);
    }
    return true;
}

// An entry of 0xFFFF clears all the words; any other number that matches no recipe clears nothing.
void KX3App::clearCookNote(std::uint32_t entry) {
    for (std::uint32_t n = 0; n < kRecipeCount; ++n) {
        if (entry == 0xFFFF || entry == n) {
            m_recipeWords[n] = 0;
        }
    }
}

// A word with none of the bits 0x7000 is state 0, whatever else it holds. Otherwise both bits of
// 0x300 are needed for state 2: 0x1100 gives 1 and 0x1300 gives 2.
std::uint32_t KX3App::getCookNoteState(std::uint32_t entry) const {
    const std::uint32_t word = getRecipeWord(entry);
    if ((word & 0x7000) == 0) {
        return 0;
    }
    return (word & 0x300) == 0x300 ? 2 : 1;
}

// Creates the overlay on the first call and binds the save manager in that same call. updateTick
// reads m_saveOverlay directly, so a frame doesn't create one.
SaveProgressOverlay* KX3App::getSaveOverlay() {
    if (m_saveOverlay == nullptr) {
        m_saveOverlay = new SaveProgressOverlay(*this);
        if (m_saveOverlay != nullptr && getSaveDataManager() != nullptr) {
            (void)m_saveOverlay->bindSaveManager(getSaveDataManager());
        }
    }
    return m_saveOverlay;
}
