// The field as the HUD's quick menu and the party-switch object see it,
// and the player's inputs that go to them.
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menu_host.h"
#include "game/camp/field_menus.h"
#include "game/camp/short_cut_trial.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_state_flags.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/msg_log.h"

namespace {

// Passes the menus' questions and requests on to the field and the app, so that menu code depends
// on FieldMenuHost alone. It owns nothing and keeps no state beyond two references. The methods
// below build one on the stack for a single call, so a menu must not hold on to it after that call
// returns.
class FieldMenuLink : public FieldMenuHost {
public:
    FieldMenuLink(FieldMap& field, KX3App& app) : m_field(field), m_app(app) {}

    bool checkFlag(std::uint32_t flag) const override { return m_app.checkFlag(flag); }
    std::uint32_t getStateFlags() const override { return m_app.getStateFlags(); }
    bool isPadHeld(std::uint32_t action) const override { return m_app.isPadAction(action, 0, false); }
    bool isPadReleased(std::uint32_t action) const override { return m_app.isActionReleased(action); }
    void playSe(std::uint16_t id) override { (void)m_app.playSe(id, 1.0f); }
    bool startEventHook(const char* name) override { return m_field.startEventFunction(m_app.getSystemScript(), name); }
    bool isEventScriptRunning() const override { return m_field.isEventScriptRunning(); }
    std::int32_t getControlledActionState() const override {
        // There may be no controlled character; -1 then stands in for an action state.
        const CharWork* c = m_field.getControlledChara();
        return c != nullptr ? c->getActionState() : -1;
    }
    bool mayMount() const override {
        // findMountSpace needs somewhere to put the place it finds. Only its yes or no matters
        // here, so the point is thrown away.
        float point[3] = {};
        return m_field.findMountSpace(point);
    }
    bool isRiding() const override { return m_field.m_playerControl.m_ridingState != 0; }
    // Either the master missions (when there are any) or a limited kind
    // is offered.
    bool offersTrials() const override {
        // The two offers are independent. The master missions need both records in the table and
        // the enabled state, so being enabled with a count of 0 offers nothing by itself.
        const MissionMgr& missions = m_app.getMissionTracker();
        return (missions.tables().getMasterMissions().count() != 0 && missions.isMasterEnabled()) ||
               missions.anyLimitedKindEnabled();
    }
    bool canOpenTrialList() const override { return m_app.canOpenTrialList(); }
    std::int32_t getModeWord() const override { return m_app.getModeWord(); }
    void setModeWord(std::int32_t value) override { m_app.setModeWord(value); }
    void setStateFlags(std::uint32_t flags) override { m_app.setStateFlags(flags); }
    void setNowLoadingMode(std::int32_t mode) override { m_app.getNowLoadingRenderer().setMode(mode); }
    void stopPartyChatter() override {
        // Without a voice manager there is no chatter to stop, and the request is simply ignored.
        if (ActiveVoiceManager* chatter = m_app.getActiveVoiceManager(); chatter != nullptr) {
            chatter->stopVoice(false);
        }
    }
    bool isFieldPaused() const override { return m_field.isWorldPaused(); }
    void pauseField() override { m_field.pauseWorld(true); }
    void resumeField() override { m_field.resumeWorld(); }
    void closeFieldPrompts() override {
        clearFieldPromptPair(m_field.m_actionMenu.getPromptPair(), -1, 0);
        m_field.setFocusEffect(nullptr, false);
        m_field.closeCharaPopups();
    }
    // The field keeps this as a number, so the bool is stored as exactly 1 or 0.
    void setNoMenuOpen(bool value) override { m_field.m_noMenuOpen = value ? 1 : 0; }
    void latchInput() override { m_app.latchInput(); }
    bool openCampMenu(std::int32_t page, std::int32_t option) override {
        return m_field.openCampMenu(page, option);
    }
    bool openTrialList() override { return ShortCutTrial::open(&m_field, 4, 1, 0); }
    bool mount(bool bike) override {
        // The riders are chosen first because the vehicle character and the vehicle id are read
        // only afterwards. When no vehicle character is found the call fails, but the choice of
        // riders just made is not taken back.
        m_field.selectRiders(bike);
        if (m_field.getVehicleChara() == nullptr) {
            return false;
        }
        return m_field.requestMount(m_field.m_vehicleId, true, false);
    }

private:
    FieldMap& m_field;
    KX3App& m_app;
};

}  // namespace

// False also covers the case without an app, where the menu is not asked at all.
bool FieldMap::handleActMenuInput(float dt) {
    if (app == nullptr) {
        return false;
    }
    FieldMenuLink link(*this, *app);
    return m_actionMenu.getActMenu().handleInput(dt, link);
}

// Gives 0 when there is no party-switch object or no app; otherwise the answer is that object's
// own.
std::int32_t FieldMap::openFieldTeamSetting() {
    PartySwitchObject* party = m_heap.partySwitch;
    if (party == nullptr || app == nullptr) {
        return 0;
    }
    FieldMenuLink link(*this, *app);
    return party->openFieldTeamSetting(link);
}

// Without an app the menu's beginMenu is not called at all. endMenu has the same condition, so as
// long as the app stays the same, the menu gets both calls or neither.
void FieldMap::beginMenu(FieldMenuBase& menu) {
    if (app != nullptr) {
        FieldMenuLink link(*this, *app);
        menu.beginMenu(link);
    }
}

void FieldMap::endMenu(FieldMenuBase& menu) {
    if (app != nullptr) {
        FieldMenuLink link(*this, *app);
        menu.endMenu(link);
    }
}

// A log that has not been created counts as closed, so callers need no null check of their own.
bool FieldMap::logTakesInput() const { return m_msgLog != nullptr && m_msgLog->isOpen(); }

// Calls come in pairs: true when the log takes over the field, false when it gives it back. The
// prompts and marks cleared on the way in are not restored on the way out.
void FieldMap::holdFieldForLog(bool hold) {
    if (hold) {
        m_actionPopup.close(0.2f);
        m_buttonPopup.close(0.2f);
        stopCharaMarks();
        // Cleared before beginMenu, so that the menu does not start out with state saved from an
        // earlier opening.
        m_logMenu.clearSavedState();
        beginMenu(m_logMenu);
        return;
    }
    // Forgets the look point the field had as its target before the log menu is ended, so play
    // does not resume with the old one.
    m_lookPointTarget = 0xFFFF;
    endMenu(m_logMenu);
}
