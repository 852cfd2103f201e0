// The battle controller: the one object per field map that holds what its
// battles need (the fighters and their lists, the statistics and music
// state, the battle script with its threads, the HUD and auxiliary objects,
// the encounter entries) and the lookups every battle operation uses. The
// field map makes it through the maker installed at start-up, keeps it for
// its whole life and runs any number of battles through it; set-up, the
// per-frame update, the phase machine and the final release come with the
// battle flow (until then the base's least form of a battle runs).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_deferred_hits.h"
#include "game/battle/battle_encount.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_scene.h"
#include "game/battle/battle_targets.h"
#include "game/battle/order_menu.h"
#include "game/battle/vardan_crew_lists.h"
#include "game/missions/item_area.h"
#include "game/missions/mission_tracker.h"
#include "game/objects/object_base.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

class BattleArea;
class BattleAssistChar;
class BattleAtManager;
class BattleMagic;
class BattleBreakStance;
class BattleBraveOrder;
class BattleCharWork;
class BattleChangeModeNamePlate;
class BattleHelp;
class BattleSBreak;
class BattleLinkMgr;
class BattleLinkPoint;
class BattleMapGimmick;
class BattleMenu;
class BattleObjective;
class BattleStatusManager;
class BattleTurnCounter;
class UIBtlMarker;
class BattleMarkerMgr;
class BattleMiniStatusMeter;
class BattlePopup;
class BattleResultManager;
class BattleTable;
class BattleTargetInfo;
class BattleValiantMgr;
class BattleVardanPartnerChar;
class BattleView;
class CharWork;
class FieldMap;
class KX3App;
class MonsDataInfoManager;
class TempCharHolder;
class UIBtlCutIn;
class UIItem;
class UIItem_BtlPressCmd;
class UIScript;
class VardanTargetLineMgr;
struct BraveOrderRecord;
struct MagicData;
struct StatusData;

namespace Zizuz::PRendering {
class PRenderTarget;
}

class BattleProc : public BattleProcBase, public KX3Interface {
public:
    using RenderTarget = Zizuz::PRendering::PRenderTarget;
    static constexpr std::uint32_t kRecordCount = 24;
    static constexpr std::uint32_t kEncountCount = 5;
    static constexpr std::uint32_t kNameSlots = 4;

    // battleFlags bits the controller tests.
    static constexpr std::uint32_t kKeepMusic = 0x100;
    static constexpr std::uint32_t kAutoBattle = 0x200;
    static constexpr std::uint32_t kForceStartKind5 = 0x400;
    static constexpr std::uint32_t kDefeatIsWin = 0x40000;
    static constexpr std::uint32_t kKeepMusicToo = 0x80000;
    static constexpr std::uint32_t kPinch = 0x100000;
    static constexpr std::uint32_t kNeverSettled = 0x200000;
    static constexpr std::uint32_t kNeverSettledToo = 0x400000;
    static constexpr std::uint32_t kEscapeAlways = 0x1000000;
    static constexpr std::uint32_t kNoReserveTakeOver = 0x10000000;
    // The application's field-state bit while a quick display runs.
    static constexpr std::uint32_t kQuickDisplayBit = 0x4000;
    // The quick display's battle time factor once its sheet is opaque.
    static constexpr float kQuickSpeed = 1600.0f;

    explicit BattleProc(FieldMap* field);
    // Frees the member arrays and the embedded script and threads; the
    // characters, widgets and sub-objects are released by the end of the
    // battle and the final release before. Fighters still listed are
    // deleted without their figures, which may be gone by then.
    ~BattleProc() override;

    // ---- Drive (what the least form adds to the base's) ----
    // The fighters a battle left behind go first: every battle starts
    // from an empty character list.
    // The long-lived objects and the HUD (battle_sub_objects.cpp): 0 when
    // all were made, else a line naming the map and a non-zero code; the
    // final release deletes what was made either way.
    std::int32_t createSubObjects() override;
    std::int32_t createUI();
    void release() override;
    void releaseSubObjects();
    // The battle of the field's encounter (battle_setup.cpp): every
    // per-battle value reset, the groups copied, the party built, the game
    // data's records taken, the hooks run, the battle map laid round the
    // centre and the first wave placed; state 1, step 0.
    void setupBattle(std::int32_t kind, std::int32_t option) override;
    // The field's encounter slots with monsters as the battle's groups; the
    // caller's flags into the first, whose battle id leads; a giant-robot
    // battle when slot 0 holds one of its ids.
    void copyEncounters(std::uint32_t flags);
    // A back attack's formation: the party drawn in a random order, the
    // first one able to act, and every link broken.
    void drawBackAttackFormation();
    // The battle map's size, centre and facings from the first group and
    // the field's recorded encounter.
    void placeBattleMap();
    // The fighters the result screen shows: a giant-robot battle's units,
    // else every party member.
    void prepareResultChars();
    // A script function run to completion when the script has it.
    static void runHook(KX3Script& script, const char* name);
    // ---- Waves (battle_waves.cpp) ----
    // The wave of waveIndex set up: from the first group on restart or a
    // retry, else the next one; its monsters and summons made, the script
    // run, everybody placed with their first AT values.
    void nextBattle(bool restart);
    // The automatic battle switched on or off as the application's two
    // toggle values hand it on (not in scripted, never-settled or
    // giant-robot battles).
    void carryToggleMode();
    // The wave's monsters and the monsters for summoning made anew.
    void createWaveMonsters(const BattleEncount& group);
    void createSummonMonsters();
    // ---- First AT values (battle_start_at.cpp) ----
    void setStartAt(std::uint32_t kind, bool refresh);
    // ---- Placement (battle_placement.cpp) ----
    void placeCharacters(std::uint32_t kind, bool savePositions);
    void placeEnemies(std::uint32_t kind);
    // The nearest free cell reachable from the centre where the body
    // touches nothing: the character moved there onto the ground, its cell
    // occupied; false (with a line unless flag 0x2000000) when none.
    bool findStandPlace(BattleCharWork* character);
    // The random counter, the main state, its step, the wave, the turn
    // count, the result code and the quick display's stage and, for each of
    // the first 16 fighters, its id, position, HP, EP, CP, break gauge, both
    // condition words, AI state, prepared action, task id and step and AT
    // value (battle_frame_state.cpp).
    void writeFrameState(FrameStateWriter& writer) const override;

    // ---- The frame (battle_update.cpp) ----
    // The battle's frame: the state machine, then while it runs the script
    // threads, the fighters, the view, the voices and the HUD; its result
    // the machine's (0 with no battle, 1 while it runs, else the end code).
    std::int32_t update(float dt) override;
    // The fighters' frame: their steps and colours, the view's blockers and
    // the separation.
    void updateChars(float dt);
    // The battle view's mode for the state, before the view's own update.
    void chooseViewMode();
    // The voice queue (effectRequests: character, voice, no-wait flag).
    void updateVoiceQueue(float dt);
    // The automatic battle's speed (the application's game speed).
    void updateAutoSpeed(float dt);
    void updateAutoIndicator(float dt);
    // ---- The in-battle scene view (battle_scene_view.cpp) ----
    // The map's look replaced by the scene's fixed one (time type 0 and
    // then 103, the default colours, clips 0.4 and 1000), the map objects'
    // option 1 set, work 1678 kept and zeroed, the gimmick's effect hidden,
    // the foot placement off. A second enter before a leave keeps the first
    // backup: the map's own values are never overwritten by the scene's.
    void enterSceneView();
    // The backup put back (whatever it holds when no enter came first),
    // the camera's clips from it, "BattleMapColor" run again.
    void leaveSceneView();
    // Application state bits 0x2 and 0x10 set; restoreFieldDisplay clears
    // each unless the battle found it set at its start.
    void setFieldDisplayOff();
    void restoreFieldDisplay();
    // Bit 0x2 puts the view's side offset to the left; a non-zero mode
    // selects the turn and victory cameras; the party's models lose flag 128.
    void setTurnCameraMode(std::uint32_t mode);
    // ---- The state machine (battle_state_machine.cpp) ----
    std::int32_t runStateMachine(float dt);
    // A function of the battle script started on its thread when idle.
    bool runBattleScript(const char* name);
    // ---- Queued script calls (battle_script_queue.cpp) ----
    // A named call for when the scripts are free: kind 1 the battle system
    // script on the field's event thread, kind 2 the map's scene script
    // there, any other on the battle script's thread. A name already
    // queued is not queued again; with the queue full the call is dropped.
    void queueScriptCall(std::int32_t kind, const char* name);
    // Starts the first queued call once the threads are free: true while
    // they are busy or a call was taken, false with the queue empty.
    bool runQueuedScriptCall();
    // The battle camera for the current actor (the field's "BattleCamera"
    // in giant-robot battles).
    void setBattleCamera();
    // Enters a state: states 2, 3, 4, 9, 10 and 11 start at step 0 (3 and 4
    // with the timer at 0 too); the others keep their step.
    void enterState(std::int32_t next);
    // The player's command input of states 2 to 5 (runCommandPhase).
    void updateCommandInput(float dt);
    // ---- The player's command phase (battle_command_phase.cpp) ----
    // One frame of the player's side of a turn (phases 2 to 5).
    void runCommandPhase(float dt);
    // The command menu's frame: the buttons of the page shown and enabled,
    // step 22 on to 23 once the actor's action waits for its target.
    void updateCommandMenu();
    bool handleFastForwardInput();
    void closeBattleMenu();
    // The actor's action record of the id made its current and prepared
    // action (false without a record); dropping it clears both.
    bool takeAction(BattleCharWork* actor, std::uint16_t id);
    void dropAction(BattleCharWork* actor);
    // The field map's scene-script function run now (a tutorial).
    bool startSceneFunction(const char* name);
    // The S-break request of the current actor resolved: true when the
    // frame goes on (the S-craft prepared or nothing to do).
    bool resolveSBreakRequest(BattleCharWork* actor);
    // A turn lost (a failed S-break or escape): the actor's icon waits the
    // delay of its action 4; without that action it stays, with a line
    // naming why.
    void waitLostTurn(BattleCharWork* actor, const char* why);
    // Every fighter on the field that takes part: its mini meter's held
    // state, and while held its meters of kinds 0 and 3 shown.
    void showHeldMeters(bool held);
    void runCommandStep(BattleCharWork* actor, float dt);
    void runReadyStep(BattleCharWork* actor);
    void runTurnStartStep(BattleCharWork* actor);
    void runTopMenuStep(BattleCharWork* actor);
    void runListStep(BattleCharWork* actor);
    void runMoveStep(BattleCharWork* actor);
    void runStyleStep(BattleCharWork* actor);
    // ---- Command lists (battle_command_lists.cpp) ----
    struct CommandEntry {
        std::int16_t owner = -1;
        std::uint16_t id = 0xFFFF;
        std::int32_t count = 0;
        std::int32_t grantKind = 0;
        std::uint32_t spare = 0;
    };
    using CommandList = Zizuz::PArray<CommandEntry>;
    // The game text of the id: null when it is missing, or "" with orEmpty.
    static const char* findText(std::int32_t id, bool orEmpty);
    // The list of a kind (1 crafts, 2 items, 5 arts, 7 brave orders, 12
    // robot variants) for the current actor.
    void buildCommandList(std::int32_t kind, CommandList& out);
    void openCommandList(std::int32_t kind, const CommandList& list);
    std::int32_t handleCommandList(std::int32_t kind, const CommandList& list);
    void showCommandHelp(std::int32_t kind, const CommandList& list);
    // ---- Automatic mode, S-break and link inputs (battle_command_inputs.cpp) ----
    bool toggleAutoMode();
    // The automatic mode off (sound and remembered state as asked).
    void switchAutoModeOff(bool withSound, bool remember);
    void autoFastForward();
    bool handleSBreakInput();
    void handleLinkInput();
    // ---- Target selection and delay preview (battle_target_select.cpp) ----
    void previewActionDelay();
    bool moveTargetCursor(float dt);
    void runTargetStep(BattleCharWork* actor, float dt);
    // ---- Escape and member change (battle_escape.cpp, battle_member_change.cpp) ----
    void runEscapeStep(BattleCharWork* actor, float dt);
    void runMemberChangeStep(BattleCharWork* actor);
    // The automatic-battle toggle (game action 7): true when it switched.
    bool toggleAutoBattle();
    void updateStartState(float dt);
    void updateActionState();
    void updateChainBattle(float dt);
    // ---- The support swap (battle_support_swap.cpp) ----
    // State 11: the fallen front line handed over to the reserve, back to
    // state 2 when the newcomers stand, linked and strengthened.
    void updateSupportSwap(float dt);
    // The model flags of a member the swap sends out (no body, left to the
    // battle); the newcomers lose them once they stand.
    static constexpr std::uint32_t kSupportSwapModelFlags = 0x220;
    struct SupportSwapEntry {
        BattleCharWork* outgoing = nullptr;
        BattleCharWork* incoming = nullptr;
        // The outgoing member's AT place: its icon's delay and extra delay.
        std::int32_t iconDelay = -1;
        std::int32_t iconExtraDelay = -1;
    };
    // The pairs: the last of the fallen (or standing-aside) front members,
    // in order, with the first reserve members able to fight.
    void buildSupportSwapList();
    // The place of incoming member i of the entries beside the stand
    // point, before the battle's facing turns it.
    static Zizuz::Math::Vector3 supportSwapOffset(std::uint32_t i, std::uint32_t entries);
    void sendOutFallen(SupportSwapEntry& entry);
    void placeIncomingMembers();
    void bringInSupport(SupportSwapEntry& entry);
    void linkIncomingMembers();
    // Every fighter's death check, without a killer (battle_dead_check.cpp).
    void deadCheck();
    // ---- The HUD pass (battle_hud_pass.cpp, battle_help_guide.cpp, battle_command_buttons.cpp) ----
    // Which help-guide items show and which are dimmed, once a frame.
    void updateHelpGuide();
    // The HUD items, the press-command menu and the previews of the
    // command phase, once a frame with the real frame time.
    void updateHud(float realDt);
    // The press-command menu's buttons for the actor and the previews of
    // the command stage.
    void updateCommandButtons(float dt);
    // The buttons of the top menu (stages 0 to 2) for the actor, the menu
    // opened.
    void setCommandButtons(BattleCharWork& actor);
    // The stage-23 previews: gauges, area marker and target info.
    void previewAim(BattleCharWork* actor);
    // The tests behind the help items and the command menu.
    bool testAutoToggle() const;
    bool testLinkChange() const;
    bool testSCraftInterrupt(std::int32_t* reason) const;
    bool testCharacterItem() const;
    bool testValiantMarker() const;
    bool testValiantCommand() const;
    // ---- Knock-out services (battle_knock_out_services.cpp) ----
    // The first member whose character id (alias, else shown) is the id; in
    // a giant-robot battle only its units, by their game-data id.
    BattleCharWork* findMemberByCharId(std::uint16_t id) const;
    void registerEntering(BattleCharWork* character);
    bool isEntering(const BattleCharWork* character) const { return enteringChars.contains(character); }
    // The active fighters the summoner called in one of the groups of the mask.
    void collectSummonable(const BattleCharWork* summoner, std::uint32_t mask, BattleCharList& out) const;
    // A fighter leaving the field is no longer aimed at, marked or current.
    void forgetLeavingChar(BattleCharWork* character);
    // ---- The turn cycle (battle_turn_cycle.cpp) ----
    void updateTurnCycle(float dt);
    bool turnWaitsForQuiet(float dt);
    void startTurn(bool bonus);
    // A fighter able to act at the start of a full turn: its master quartz'
    // CP, EP and HP (kinds 2, 10, 9), with their trace block.
    void applyTurnStartMasterQuartz(BattleCharWork& c);
    // The result check of step 4 with the battle script's say, then what
    // its code does: 1 the next actor, 2 victory, 3 and 6 defeat, 5 and 10
    // the hand-over, 14 the next wave, 15 the support swap, 17 the party
    // switch; other codes wait for the next frame.
    void checkTurnResult(bool bonus);
    void applyTurnResult(std::int32_t code, bool bonus);
    void beginActorTurn(bool bonus);
    std::int32_t checkResult() const { return judgeBattle(); }
    // ---- The quick display (battle_quick_display.cpp) ----
    void requestQuickDisplay(BattleCharWork* requester, float delay);
    void startQuickDisplay();
    void endQuickDisplay(BattleCharWork* requester);
    // The fast run is on and its sheet opaque: the battle runs x1600.
    bool isQuickFastRun() const;
    // ---- Write-back, effects and release (battle_write_back.cpp, battle_effects.cpp) ----
    void writeBack(KX3App* gameData) override;
    // The result manager's victory link scene (none without it).
    void startWinLink() override;
    void endWinLink() override;
    // Its steps (battle_write_back.cpp, battle_write_back_links.cpp): the
    // battle-only conditions and flags; the party's status, crafts and
    // quartz; the pair tables of the links; the brave points and AP in the
    // route's slots; the party's order, links, reserve and leader; the
    // enemy notes merged into the game's.
    void cleanUpBattleOnlyState(KX3App& app);
    void writePartyStatus(KX3App& app);
    void writeLinkPairs(KX3App& app);
    void writeBravePoints(KX3App& app);
    void writePartyOrder(KX3App& app);
    void writePartyLinks(KX3App& app);
    void writeEnemyNotes(KX3App& app);
    void loadEffect(std::uint32_t key);
    void releaseEffect(std::uint32_t id);
    void destroyBattleChar(BattleCharWork* character);
    // The end of the battle (endBattle), which runs "BattleRelease" itself.
    void finishBattle() override;
    bool runsReleaseHook() const override { return true; }
    void updateInterface(float dt) override;
    // The field's afterimage sets one frame (from the field's frame outside
    // battles, from the battle's inside them).
    void updateFieldClones(float dt) override;

    // ---- The fighters by id, for the libraries below ----
    const std::uint8_t* findBattleCharStatus(std::uint16_t id) const override;
    void refreshBattleCharStatus(std::uint16_t id) override;
    void setBattleCharDirection(std::uint16_t id, float facing, std::int32_t mode) override;
    void setBattleCharCrafts(std::uint16_t id, const std::uint16_t* crafts, std::uint32_t count,
                             std::uint16_t sBreakCraft) override;
    void addBattleCharExtraCraft(std::uint16_t id, std::uint16_t craft) override;
    void addBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) override;
    void removeBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) override;
    // The battle script command's target, allowed-effect and character-list
    // sub-commands (battle_script_targets.cpp).
    void scriptSetTargets(std::uint16_t id, std::uint8_t mode, const char* letters, std::uint16_t kind, float reach,
                          float area) override;
    // bt_damage (battle_script_damage.cpp).
    void scriptDamage(std::uint16_t acting, std::uint16_t target, std::uint16_t attacker, std::int8_t percent,
                      bool flag) override;
    void scriptEnableDamageEffects(std::uint16_t id, const std::int32_t* kinds, std::uint32_t count) override;
    bool scriptSelectList(std::uint16_t id, std::uint8_t mode, std::int32_t group) override;
    std::uint16_t scriptListCharacter(std::uint16_t id) const override;
    // The other sub-commands by group (battle_script_calls.cpp and the
    // battle_script_*.cpp of each group).
    bool runScriptCall(BattleScriptCall& call) override;
    std::uint16_t scriptRoleCharacter(std::uint16_t id, std::uint16_t acting) const override;
    KX3Script* scriptOfSelector(std::int32_t selector) const override;
    bool scriptLink(std::uint8_t op, std::uint16_t a, std::uint16_t b, std::uint16_t c, const std::uint8_t* bytes,
                    std::int32_t& result) override;
    LinkLevelData* scriptLinkLevels() override;
    bool runScriptHitCall(BattleScriptCall& call);
    bool runScriptMoveCall(BattleScriptCall& call);
    bool runScriptStateCall(BattleScriptCall& call);
    bool runScriptAnimationCall(BattleScriptCall& call);
    bool runScriptControllerCall(BattleScriptCall& call);
    // Afterimages, the scripted knock-out, follow flags and saved animations
    // (battle_script_looks.cpp); the HUD, the result screen's values and
    // the controller's phases (battle_script_hud.cpp).
    bool runScriptLookCall(BattleScriptCall& call);
    bool runScriptHudCall(BattleScriptCall& call);
    CharWork* scriptFieldChara(const BattleScriptCall& call, std::uint32_t n) const;
    void scriptKnockOut(BattleCharWork& fighter);
    void scriptOrderMenu(BattleScriptCall& call);
    // Circles, knock-backs, human sizes and pulls (battle_script_places.cpp).
    bool runScriptPlaceCall(BattleScriptCall& call);
    void scriptPull(BattleScriptCall& call);
    // bt_walk_route and its batches of waypoints (battle_script_routes.cpp).
    bool runScriptRouteCall(BattleScriptCall& call);
    void scriptStartRouteBatch(BattleCharWork& fighter);
    // The hit effect and the camera's distance (battle_script_effects.cpp).
    bool runScriptEffectCall(BattleScriptCall& call);
    // The fighter a sub-command's character operand names (null: none).
    BattleCharWork* scriptFighter(const BattleScriptCall& call, std::uint32_t n) const;
    // The acting character's action work: its leader's when it acts with
    // its leader's (record flag bit 19) and its AI work names one.
    BattleMagic* scriptActingMagic(const BattleScriptCall& call) const;
    // The fighter of character operand 0, or a copy of the work's targets
    // for 0xFFF9.
    void scriptTargets(const BattleScriptCall& call, const BattleMagic* work, BattleCharList& out) const;
    // bt_set_status and bt_get_status by kind (battle_script_state.cpp).
    void scriptSetStatus(BattleCharWork& fighter, std::int32_t kind, std::int32_t value);
    std::int32_t scriptGetStatus(const BattleCharWork& fighter, std::int32_t kind) const;
    // The point a movement sub-command's reference operand n names for the
    // mover (false: 0xFFFF, the numbers are absolute), with the radius of a
    // character or of the targets' widest (battle_script_moves.cpp).
    bool scriptReferencePoint(const BattleScriptCall& call, std::uint32_t n, const BattleCharWork& mover,
                              Zizuz::Math::Vector3& out, float* radius) const;
    // bt_move_wait and bt_move.
    void scriptMove(BattleScriptCall& call);
    // bt_turn's opponents: the nearest, or the centre of those no farther
    // than their mean distance.
    Zizuz::Math::Vector3 scriptOpponentPoint(const BattleCharWork& fighter, bool nearest) const;
    // The camera's zoom and look targets (battle_script_animation.cpp).
    void scriptCamera(BattleScriptCall& call);
    // bt_query's answer by kind, -1 for a kind it does not know
    // (battle_script_controller.cpp).
    std::int32_t scriptQuery(std::int32_t kind) const;
    // The 7-entry table the scripts store 16-bit values in.
    std::uint16_t scriptTable16[7] = {};
    // The flag a script sets for query 12.
    std::uint8_t scriptQueryFlag = 0;
    // The result screen's values the scripts keep (91 kinds 1 and 19, 92
    // kinds 0 and 1).
    std::int32_t scriptResultValues[2] = {};
    std::uint16_t scriptResultValue16 = 0;
    // The order menu and the scene object the scripts steer.
    OrderMenu orderMenu;
    BattleScene battleScene;

    // ---- Lookups (battle_proc_lookups.cpp); -1 never matches ----
    // The fighter in chars whose model carries the id, else the battle work
    // of the field character with the id.
    BattleCharWork* findBattleChar(std::uint16_t id) const;
    BattleCharWork* findActiveMember(std::uint16_t id) const;
    BattleCharWork* findPartyChar(std::uint16_t id) const;
    // The fighter named by the character's owner id; itself without one.
    BattleCharWork* getOwnerChar(BattleCharWork* character) const;
    BattleCharWork* findBattleCharOf(const BattleCharWork* character) const;
    // The ids of the lists in list order (proxy, else model, else -1).
    Zizuz::PArray<std::uint16_t>& getActivePartyIds(Zizuz::PArray<std::uint16_t>& out) const;
    Zizuz::PArray<std::uint16_t>& getReserveIds(Zizuz::PArray<std::uint16_t>& out) const;
    void listPartyCharIds(Zizuz::PArray<std::uint16_t>& out) const override;
    // No mission notices in phase 4, nor in phase 5 once the result
    // sequence is past its first step; the group is the result's to pose.
    bool holdsMissionNotices() const override;
    void setMissionGroupVictory(std::int16_t group) override;
    // True when the character must not be counted as a participant.
    bool findCharInLists(const BattleCharWork* character, bool testParked, bool testReserve, bool testSide) const;
    void resetEscapeRate() { escapeRate = baseEscapeRate; }
    void restoreBravePoints();
    void restorePartyLists();

    // ---- Battle characters (battle_characters.cpp, battle_parts.cpp) ----
    static BattleCharWork* createBattleCharacter(BattleProc* battle, std::uint16_t id, const char* name,
                                                 const float position[4], float facingDegrees, ScriptScn* aiScript,
                                                 std::int16_t ownerId, const char* attachNode, float randomScale,
                                                 bool proxyLink);
    BattleCharWork* spawnChar(std::uint16_t id, const char* name, const float position[4], float facingDegrees,
                              std::int16_t ownerId, const char* attachNode, float randomScale);
    BattleCharWork* spawnPartyChar(std::uint16_t id, bool addToChars);
    void setupParty();
    static void AddPart(BattleProc* battle, BattleCharWork* owner, const ScriptScn* script);
    void toggleLeftFight(BattleCharWork* character);
    // Before the character is placed: the cell states built again with every
    // shown, counted fighter (not in its alternate form) widened by the
    // character's radius and 0.05.
    void makeRoomAround(BattleCharWork* character);
    void registerPartyWithHud();
    // The fighter set up from the row at the level and size, its AI tables
    // read from the script (none: empty), and with addParts its parts made.
    void setupCharFromScript(BattleCharWork* character, const ScriptScn* script, const StatusData& row,
                             std::uint16_t level, float size, bool addParts);
    // Every fighter deleted (its battle-made model released) and every list
    // emptied: what the end of a battle takes down of its characters.
    void releaseChars();
    // One fighter deleted: out of every list, its model unlinked (and
    // released when the battle made it) and its parts with it.
    void releaseChar(BattleCharWork* character);

    // ---- Action start and services for single fighters (battle_action_start.cpp) ----
    // A fighter's action starts: its title (for the crafts, arts and
    // S-crafts, or flag 0x10000000, with a name), every marker cleared and
    // effect 1006 stopped, the link lines hidden for arts and S-crafts, and
    // every fighter's meter hidden, tint and colours reset; the popups reset.
    void beginAction(BattleCharWork* character, const char* name);
    // Whether the current action can hit something: its targets at its
    // point, else (area actions of categories 10 to 13 and 19) a candidate
    // point with targets and a route to it. False leaves no targets.
    bool canReachActionTarget(BattleCharWork* character);
    // The fighter listed as removed (once), with knockOut its leave
    // sequence, its AT icons gone and out of its link.
    std::int32_t removeFromBattle(BattleCharWork* character, bool knockOut);
    // A party member's field attacks released, a front member's loaded (for
    // one fighter, or for every fighter with null).
    void loadFieldAttacks(BattleCharWork* character);
    void refreshCharHud(BattleCharWork* character);
    // The giant-robot crew rows written back as the battle found them.
    void restorePilotTable();
    // The party's status windows back as the set-up left them (a retry).
    void restoreStatusWindows();
    // With 0x200000 (no skipping) the quick display's requester is kept and
    // its display ended; clearing the bit asks for it again.
    void setBattleFlags(std::uint32_t bits);
    void clearBattleFlags(std::uint32_t bits);
    // The AI's trace texts go nowhere.
    void aiTrace(const char*) const {}
    // Every fighter's colours, follower, facing and look after an action's display.
    void endActionDisplay();
    // The ending states: the main states 2 and 11 (the turn's sub-state 15
    // lies within state 2).
    bool isEndingState() const { return phase == 2 || phase == 11; }
    // The quick display's requester kept while skipping is forbidden.
    BattleCharWork* savedQuickRequester = nullptr;
    // A record of a 32-bit and a 16-bit id.
    struct IdPair {
        std::int32_t first = -1;
        std::int16_t second = -1;
    };
    // The array at the size with every record (-1, -1); 0 frees it. 13 (the
    // array unchanged) when memory is short, else 0.
    static std::int32_t resizeIdPairs(Zizuz::PArray<IdPair>& pairs, std::uint32_t count);

    // ---- Battle voices and the party's poses (battle_voices.cpp) ----
    // The id a character speaks as: its alias, else its field character's
    // (0xFFFF none); a giant-robot unit's pilot; with scripted, an id of 64
    // or more as its script says.
    std::uint16_t getVoiceCharId(BattleCharWork* character, bool scripted) const;
    // A voice for the update to play (clearFirst empties the queue first);
    // the queue's count, 0 when it could not grow.
    std::uint32_t queueVoice(std::uint16_t charId, std::uint16_t voice, bool clearFirst, std::uint8_t flag);
    std::uint16_t findVoice(std::int32_t speaker, std::int32_t partner, std::uint32_t kind,
                            std::uint32_t situation) const;
    // A random member of the active party able to speak says a kind-7
    // line at once; always 0xFFFF.
    std::uint16_t playRandomPartyVoice();
    // The speaker's kind-5 line about the partner queued (none when either
    // speaks as an id of 1000 to 65534).
    void queuePairVoice(BattleCharWork* speaker, BattleCharWork* partner, std::uint16_t situation);
    // The burst's and the rush's lines: single, the speaker's own line
    // (the rush's about the partner) with the queue cleared first; else the
    // pair line of situation 4 or 3.
    void queueBurstVoice(BattleCharWork* speaker, BattleCharWork* partner, bool single);
    void queueRushVoice(BattleCharWork* speaker, BattleCharWork* partner, bool single);
    // The partner reacts to the speaker at once: code 1 hurt (kind 0), 2
    // down (kind 1), 0 acting (kind 2, 6 in giant-robot battles; never to
    // itself); nothing for code 3 or a silenced or possessed partner.
    void playReactionVoice(BattleCharWork* speaker, BattleCharWork* partner, std::int32_t code);
    void playCharVoice(BattleCharWork* character, std::uint32_t kind);
    // "AniBtlEscapeVoice0-2" of a party character outside giant-robot battles.
    void playEscapeVoice(BattleCharWork* character, std::uint32_t number);
    void playLinkAttackVoice(BattleCharWork* character);
    // A random able member plays "AniBtlStart" (remembered) or
    // "AniBtlChain"; nobody able, no pose.
    void playStartPose();
    void playChainPose();
    // The field character id of the last start pose (0xFFFF none).
    std::uint16_t startPoseCharId = 0xFFFF;

    // ---- Records, pinch and music (battle_records.cpp, battle_music.cpp) ----
    void countBattleRecord(std::uint32_t index) override;
    std::uint32_t getBattleRecord(std::uint32_t index) const { return index < kRecordCount ? battleRecords[index] : 0; }
    void updatePinch();
    std::int32_t updateBgmState(bool checkRequest, bool testOnly);

    // ---- Judgement and turn queries (battle_judgement.cpp, battle_turn_queries.cpp) ----
    std::int32_t judgeBattle() const;
    bool isSettled() const;
    bool canStartTurn(std::int32_t* reason) const;
    bool hasActiveOpponent() const;
    bool isEnemySBreakRunning() const;
    bool updateLinkHint();
    bool canSwapIn() const;
    bool canChangeStyle() const;
    bool canOfferValiantRage() const;
    bool canTriggerValiantRage() const;
    std::uint8_t countActiveFighters() const;
    std::int32_t getStartKind() const;
    bool isForcedStartKind5() const;
    std::int32_t getEscapeChance() const;
    std::int32_t countEnemies(bool livingOnly) const;
    // The character whose turn it is (the AT bar's current actor), or null.
    BattleCharWork* getCurrentActor() const;
    // The frame's separation (battle_char_separation.cpp): unless the actor
    // runs an S-craft or an action of category 11 or 12, every fighter may
    // turn again, every pair outside the special lists is pushed apart
    // (separatePairs) and every fighter is brought back inside the area.
    void separateChars(float dt);
    void separatePairs(float dt);

    // ---- Cut-in slots and script-facing operations (battle_cutin_slots.cpp, battle_script_services.cpp) ----
    RenderTarget* getBustshotTarget();
    RenderTarget* getFaceTarget();
    void addVardanCutin(UIBtlCutIn* cutIn, BattleCharWork* character);
    void showStyleName(BattleCharWork* character, bool showPlate);
    // The escape command's help: the menu hands over its item's state.
    std::int32_t showEscapeHelp(std::int32_t itemState) const;
    bool askUnitCommandConfirm(std::uint16_t actionId);
    // The id "AniBtlGetChrId" leaves when the character's animation script
    // has it, else the default (battle_voices.cpp).
    std::uint16_t getScriptCharId(BattleCharWork* character, std::uint16_t defaultId) const;
    void addBravePoints(BattleCharWork* character, std::int32_t amount);
    void refreshMiniMeters(BattleCharWork* character, std::int32_t flag);
    void refreshMiniMeter(BattleCharWork* character, std::int32_t gauge, std::int32_t flagA, std::int32_t flagB);
    void showPopup(BattleCharWork* character, std::int32_t kind, std::int32_t a, std::int32_t b);
    std::uint16_t getSelectedSCraft(const BattleCharWork* character) const;
    // The stick's direction; (0, 0, 0) while pad input is ignored (0x80).
    Zizuz::Math::Vector3& getStickInput(Zizuz::Math::Vector3& out, std::int32_t stick, std::int32_t mode,
                                        std::int32_t index) const;
    std::uint16_t getFieldProxyId(std::uint16_t id) const;
    struct QueuedRequest {
        std::int32_t id = 0;
        BattleCharWork* character = nullptr;
        void* data = nullptr;
    };
    void queueRequest(std::int32_t id, BattleCharWork* character, void* data);
    // A small id set of the condition rules: element 1 the count (at most
    // 8), elements 3 to 10 the ids.
    static void addToIdSet(std::uint16_t* set, std::uint16_t id);
    static bool idSetContains(const std::uint16_t* set, std::uint16_t id);
    struct EffectRequest {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        std::uint8_t flag = 0;
    };
    std::uint32_t addEffectRequest(std::uint16_t first, std::uint16_t second, bool reset, std::uint8_t flag);
    std::uint32_t resetCharsToHome();

    // ---- Character lists and script-requested effects (battle_char_lists.cpp) ----
    struct CharSortSpec {
        // The fighter distances are measured from (none: every distance 0).
        const BattleCharWork* reference = nullptr;
        // 0 nearest, 1 lowest HP share, 2 lowest EP share, 3 lowest CP share,
        // 4 earliest AT place, 5 farthest; other keys leave the list alone.
        std::uint8_t key = 0;
    };
    // Every pair i < j exchanged when j strictly comes first: equal keys
    // keep the order the earlier exchanges left (not a stable sort).
    void sortChars(BattleCharList& list, const CharSortSpec& spec) const;
    // Each side's fighters numbered 0 up by their distance to a far point
    // across the line between the two sides' centres.
    void assignSideOrder();
    // The script's effect of the kind on the last marked fighter, which then
    // leaves the list: the list's count before, or 0.
    std::uint32_t applyToLastMarked(std::int32_t kind, bool flag);
    void unsealAction(std::uint16_t charId, std::uint16_t actionId);
    void useBattleItem(std::uint16_t item, std::uint32_t count, bool sort);
    // Only item 40 is granted, and only once.
    void addPendingItem(std::uint16_t item);
    void showMeterPreview(BattleCharWork* character, std::uint8_t kind, std::int32_t a, std::int32_t b);
    // The item out of the first or second cut-in list (the last entry takes
    // its place; an emptied list frees its storage).
    void removeCutInChar(UIItem* item);
    void removeCutInChar2(UIItem* item);

    // ---- Target lists and brave-order collection (battle_target_lists.cpp) ----
    // The action's targets: the counted characters the rules accept, the
    // master quartz's draw for an enemy actor, then sorted, the locked
    // target or the first incapacitated or curable one put first. A stat
    // effect may change the request's sort kind.
    void collectTargets(BattleCharList& out, TargetRequest& request) const;
    void collectSummoned(BattleCharWork* summoner, std::uint32_t bits, BattleCharList& out, bool fromAll) const;
    void collectActiveMembers(BattleCharList& out) const;
    void collectLivingEnemies(BattleCharList& out) const;
    void collectAllies(BattleCharList& out, BattleCharWork* character) const;
    // The counted, standing and shown members of a side: the enemies, or
    // the front party members that are not linked proxies.
    void collectSide(BattleCharList& out, bool enemies, bool includeDown) const;
    // 1 to 7 from the action's stat effects (100 to 124), 9 for none.
    static std::uint32_t classifyStatEffects(const MagicData* action);
    // Order -1 grants every order the item manager lists for the character.
    void grantOrder(std::int16_t charId, std::int16_t orderId, std::int32_t value) {
        grantInto(orderGrantsA, charId, orderId, value);
    }
    void grantOrderB(std::int16_t charId, std::int16_t orderId, std::int32_t value) {
        grantInto(orderGrantsB, charId, orderId, value);
    }
    struct OrderGrant;
    // The first grant of list A matching both (-1 any), or null.
    const OrderGrant* findOrderGrant(std::int16_t charId, std::int16_t orderId) const;
    void clearOrderGrants();
    // One order the battle offers: source 0 own, 1 list B or a supporting
    // outsider, 2 list A, 3 a support member, 4 the fixed order 580.
    struct AvailableOrder {
        std::int16_t charId = -1;
        std::int16_t orderId = -1;
        std::uint32_t mark = 0;
        std::int32_t source = 0;
        std::int32_t value = 0;
    };
    Zizuz::PArray<AvailableOrder>& collectBraveOrders(Zizuz::PArray<AvailableOrder>& out) const;
    Zizuz::PArray<std::uint16_t>& getTeamSupportIds(Zizuz::PArray<std::uint16_t>& out) const;
    void sealCraft(std::uint16_t charId, std::uint16_t craftId);
    // Craft 0xFFFF seals every craft of the character.
    void sealCraftAll(std::uint16_t charId, std::uint16_t craftId) { sealCraft(charId, craftId); }

    // ---- Controller queries (battle_controller_queries.cpp) ----
    bool isScriptBusy() const;
    bool isBattleScriptRunning() const;
    bool isBetweenActions() const;
    bool hasFollowUpAllies() const;
    bool isPartyWipedOut() const;
    bool isPartyChar(const BattleCharWork* c) const { return partyChars.contains(c); }
    bool isReserveMember(const BattleCharWork* c) const { return reserveParty.contains(c); }
    bool hasOrderGrant(std::int16_t charId, std::int16_t orderId) const;
    bool hasEffectRequests() const { return effectRequests.count() != 0; }
    bool isEffectRequestActive() const;
    bool isPresentationIdle() const;
    bool areCandidatesAllParty() const;
    // Kind 0 the enemies not left, 1 the standing front, 2 also the
    // standing reserve; other kinds leave the list empty.
    void gatherTargetCandidates(std::int32_t kind);
    void rearmCurrentAction();
    // Kinds 3 and 2 (extra 100) hit their target; every request is dropped.
    void flushRequestQueue();
    void runViewMinMax();

    // ---- Giant-robot battles (battle_vardan_slots.cpp, battle_vardan_enemies.cpp) ----
    static bool isVardanBattleId(std::uint32_t id) { return id >= 1000 && id <= 1099; }
    void buildVardanSlots();
    void refreshVardanSlots(bool refreshUnits, bool refreshPartners, bool requireListed);
    BattleCharWork* getCurrentPartner(bool refresh = false);
    // The partner of the slot after the current one; the index is kept.
    BattleCharWork* peekNextPartner();
    void advanceVardanSlot(bool requireListed);
    BattleCharWork* findPartnerOfUnit(const BattleCharWork* unit) const;
    void swapVardanSlots(const BattleCharWork* a, const BattleCharWork* b);
    std::uint16_t handOverPartnerIcons(BattleCharWork* from, BattleCharWork* to, std::uint16_t faceSlot, bool store);
    void resolvePartnerToUnit(BattleCharWork*& ref) const;
    void countPartnerPreview(bool entering);
    void updatePartnerPreview(BattleCharWork*& ref);
    // The preview swap undone for the partner's own turn.
    void clearPreviewForPartnerTurn();
    bool isPreviewSwapped(const BattleCharWork* c) const;
    void listPartners(Zizuz::PArray<std::uint16_t>& out, bool assigned) const;
    // At most 7 living enemies on the field in side order; with pickDefault
    // the second is picked first when there are more than 2. The count.
    std::uint32_t buildEnemyOrder(bool pickDefault);
    BattleCharWork* getDefaultTarget() const;
    bool isVardanPilot(const BattleCharWork* c) const;
    // The battle character of the unit's partner in the crew rows, or null.
    BattleCharWork* findVardanPartner(const BattleCharWork* unit) const;

    // ---- The giant-robot crew (battle_vardan_crew.cpp) ----
    // A party member of the id, else a pilot or assist character made for
    // the battle (null for -1, without a status row or when it cannot be made).
    BattleCharWork* addVardanCrewChar(std::uint16_t id);
    // The pilot of every unit (kept out of the count, owned by its unit).
    void setupVardanPilots();
    // Every partner of the game's partner list not in the party already.
    void setupVardanPartners();
    // The unit's status from its pilot and its names from the name table.
    void setupVardanUnit(BattleCharWork* unit);
    // The game's crew rows as this battle found them (vardanRows).
    void copyVardanRows();
    // A giant-robot battle's set-up after its party: the crew rows kept,
    // pilots and partners made, the slots built and bound, the crew lists
    // gathered and the current partner joined to the party characters.
    void setupVardanBattle();
    // After a unit fell: the slots, icons and partner display re-arranged;
    // the count of the enemy order built again.
    std::uint32_t onVardanDown(BattleCharWork* unit);
    // The pilots and partners given their own equipment, crafts and status back.
    void restoreVardanCrew();
    // The status row's model name of the id; false with a line without one.
    bool getStatusName(char* out, std::uint32_t size, std::uint16_t id) const;
    void resetCrewPose(BattleCharWork* c);
    void showLeadPilot();
    void showCurrentPartner();
    void showAssistChar(std::int32_t layout, std::uint16_t id, float angle, float offsetA, float offsetB, float scale);
    void triggerAssistDisplay(std::uint16_t id);
    void dismissPartnerDisplay();

    // ---- Stand positions and the turn camera (battle_stand_positions.cpp) ----
    // A free place near the position, on the ground and in sight of the
    // other character: true with the place written back.
    bool findStandPosition(BattleCharWork* character, Zizuz::Math::Vector3& position,
                           const BattleCharWork* other) const;
    // True when the line is blocked; both points are raised by 1 (the
    // caller's points change).
    bool testLineOfSight(KX3App::RayHitResult* result, Zizuz::Math::Vector3& from, Zizuz::Math::Vector3& to) const;
    static bool isWithinHeightBand(const Zizuz::Math::Vector3& point, const Zizuz::Math::Vector3& reference,
                                   float upper, float lower);
    Zizuz::Math::Vector3& getSideCentre(Zizuz::Math::Vector3& out, bool enemies, bool withHeight, bool includeDown,
                                        const BattleCharWork* character) const;
    Zizuz::Math::Vector3& getPartyCentre(Zizuz::Math::Vector3& out) const;
    Zizuz::Math::Vector3& getAimPitch(Zizuz::Math::Vector3& out, const CharWork* model) const;
    void clearMarkers(const BattleCharWork* character);
    // The markers of the character's prepared action: one on each of its
    // targets.
    void showActionMarkers(BattleCharWork* character);
    FieldMap* setupTurnCamera();
    // Before an in-battle scene (battle_scene_positions.cpp): with store
    // every place and facing kept; the poses, icon marks, markers and view
    // reset. After it: with restore everyone put back where kept.
    void storeCharPositions(bool store);
    void restoreCharPositions(bool restore);
    // The target lines' groups shown or hidden (of one source, or all).
    void setTargetLinesVisible(bool on, const BattleCharWork* source);
    // The field's drawing hooks.
    void drawBattleOverlay() override;
    void drawLinkLines() override;
    void drawMarkers() override;
    // The HUD: on pass 0 the automatic-mode mark, the UI script's widgets
    // and the status windows last; on pass 1 the widgets' 3-D part.
    void drawUi(std::int32_t pass) override;
    void drawBattleMenus3D(std::int32_t pass) override;
    // The angles and look-at point the last turn camera turned to.
    Zizuz::Math::Vector3 lastTurnAngles = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 lastTurnLook = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);

    // ---- End of battle (battle_end.cpp) ----
    // Everything of one battle taken down; harmless twice and on a
    // controller that never ran a battle.
    void endBattle();
    void releaseAssistChar();
    void releasePartnerA();
    void releasePartnerB();
    void takeInventoryCopy();
    // The item, or every member of a set, times the count into resultItems:
    // the item manager's count added.
    std::uint32_t addResultItems(std::uint16_t item, std::uint32_t count, bool sort);
    // carriedRecords written back into the game data's list.
    void returnCarriedRecords();
    // The pilot of every front and reserve unit back in its pose.
    void resetPilotPoses();
    // Giant-robot battles: the partners revived and reset, the current one
    // shown and given the first robot-linked icon of the AT bar.
    void restoreUnitPilots();
    // With drops pending: the result manager's item window opened, or its
    // list's entry 15 marked.
    void showDropWindow();
    void flagDropResult();
    Zizuz::Math::Vector3& getZeroOffset(Zizuz::Math::Vector3& out) const;

    // ---- Deferred hits (battle_deferred_hits.cpp) ----
    void addDeferredHit(BattleCharWork* actor, BattleCharWork* target, std::uint8_t fixedValue, const MagicData* action,
                        std::int32_t damageParamA, std::int32_t damageParamB, std::uint8_t fixedExtra,
                        std::uint8_t clearOnly);
    // Stages 3, 5 and 4 of the quick display for the requester: true while
    // the caller must still wait (false in state 7 or for another requester).
    bool hasQuickDisplayWork(BattleCharWork* requester, bool focus);
    // Quick display off: stage 0, no requester, delay -1, speed and effects back.
    void resetQuickDisplay();
    // The battle's time skip: requested with the fade of the black sheet
    // (1), started behind the sheet (2, read by the fighters' turning and
    // the victory), ended (0).
    static constexpr std::uint8_t kTimeSkipRequested = 1;
    static constexpr std::uint8_t kTimeSkipRunning = 2;
    void requestTimeSkip(std::int32_t data, float fade);
    void startTimeSkip();
    void endTimeSkip(std::int32_t data);
    std::uint8_t timeSkipMode = 0;
    float timeSkipFade = 0.0f;
    std::int32_t timeSkipData = 0;

    // ---- Services of the damage pass (battle_damage_services.cpp) ----
    // The pass of the quick resolution: recorded as a deferred hit.
    void quickDamage(BattleCharWork* attacker, BattleCharWork* target, std::int8_t share, const MagicData& action,
                     float knockBack, float knockLift, bool reflected);
    // A reflected or nullified action shown on the target.
    void showDeflection(BattleCharWork* attacker, BattleCharWork* target, bool withEffect);
    // A giant-robot fighter in its guard stance (its owner entry's 0x1).
    bool isGuarding(const BattleCharWork* character) const;
    // Cleared by the damage pass before a giant-robot break is asked.
    std::uint8_t vardanBreakFlag = 0;

    // ---- Giant-robot combat rules (battle_vardan_rules.cpp) ----
    // The enemies still standing on the field, the target among them;
    // none while the attacker is in a special list.
    std::uint32_t countRemainingEnemies(const BattleCharWork* attacker) const;
    // 5 nothing, 6 the finishing link attack, else the break's code.
    std::int32_t checkVardanBreak(BattleCharWork* attacker, BattleCharWork* target, bool critical, bool marked,
                                  std::uint32_t damage);
    bool isLastEnemyBlow(std::uint32_t damage, const BattleCharWork* attacker, const BattleCharWork* target) const;
    void copyTargets(BattleCharWork* c, BattleCharWork* source);
    void restoreTargets(BattleCharWork* c);
    // The giant-robot target lines of the character (up to three targets)
    // shown again, fading in over the seconds, held by the mode's time.
    void vardanAim(float fade, BattleCharWork* c, float mode);
    // The units' slots and partners taken again from the party lists after
    // a unit's stance turn.
    void rebuildVardanTurnLists();
    void recheckLineTargets();
    // The AI's target choice in a mode (9 again, 10 afresh).
    void chooseAiTargets(BattleCharWork* s, std::int32_t mode);
    bool isPartyBusy() const;
    void playReactionHit(BattleCharWork* attacker, BattleCharWork* target, bool withEffect);
    void playBreakHit(BattleCharWork* target, bool withEffect, bool withPopup);
    bool hasBreakMark(BattleCharWork* c) const;
    void scriptHeal(BattleCharWork* c, std::int32_t value, std::int32_t amount);
    void resetCharacterForScript(BattleCharWork* c);

    // ---- Members ----
    // The step of the main state (phase) and its countdown (phaseTime).
    std::int32_t phaseStep = 0;
    std::int32_t phaseValue = 0;
    float phaseTime = 0.0f;
    FieldMap* fieldMap = nullptr;
    std::uint32_t battleId = 0xFFFFFFFFu;
    std::int32_t escapeRate = 0;
    std::int32_t baseEscapeRate = 0;
    std::uint8_t startBravePoints = 0;
    std::int32_t phaseValue2 = 0;
    std::uint32_t battleFlags = 0;
    BattleView* view = nullptr;
    // The view's battle mode value: at 2 a giant-robot battle's hits keep
    // their critical rate and roll their evasion as an ordinary battle's.
    std::int32_t viewBattleMode = 0;
    BattleArea* battleArea = nullptr;
    BattleTable* battleTable = nullptr;
    BattleResultManager* resultManager = nullptr;
    BattleMarkerMgr* markerMgr = nullptr;
    MonsDataInfoManager* monsInfo = nullptr;
    Zizuz::PArray<QueuedRequest>* requestQueue = nullptr;
    void* gameDataBlock = nullptr;
    std::uint32_t battleRecords[kRecordCount] = {};
    BattleCharList chars;
    // The damage and scaling step of the difficulty, set at set-up.
    std::uint8_t difficultyStep = 0;
    // While set no fighter turns to face its opponent by itself.
    std::uint8_t facingLock = 0;
    BattleCharList partyChars;
    BattleCharList activeParty;
    BattleCharList reserveParty;
    BattleCharList leftChars;
    BattleCharList excludedListC;
    BattleCharList replacedChars;
    BattleCharList excludedListE;
    BattleCharList rageChars;
    BattleCharList phaseChars;
    // Characters being brought into the battle (summons on their way): the
    // grid treats them as standing at their reserved stand positions.
    BattleCharList incomingChars;
    // Brave orders granted to characters for this battle only.
    struct OrderGrant {
        std::int16_t orderId = -1;
        std::int16_t charId = -1;
        std::int32_t value = 0;
    };
    Zizuz::PArray<OrderGrant> orderGrantsA;
    Zizuz::PArray<OrderGrant> orderGrantsB;
    BattleCharList savedActiveParty;
    BattleCharList savedReserveParty;
    // A list of the game data copied in at set-up and written back by the
    // result flow (its records' bytes; their form comes with the set-up).
    Zizuz::PArray<std::uint8_t> carriedRecords;
    // Candidates of the command phase's target choice.
    BattleCharList targetCandidates;
    std::int16_t phaseShort = -1;
    // Music (the battle's normal and pinch music and the check after a switch).
    std::uint16_t fieldBgm = 0;
    std::uint16_t normalBgm = 0;
    std::uint8_t hpRaised = 0;
    std::uint16_t pinchBgm = 0;
    std::uint8_t pinchCheckRequest = 0;
    std::int32_t savedBgmPosition = 0;
    std::int32_t bgmState = 0;
    std::uint8_t bgmCheckArmed = 0;
    std::int32_t lastBgmTrack = 0;
    std::int32_t bgmChangeCount = 0;
    std::int32_t bgmIdleFrames = 0;
    Zizuz::PArray<EffectRequest> effectRequests;
    std::uint32_t effectRequestIndex = 0;
    float effectRequestTimer = 0.0f;
    std::uint32_t damageFlags = 0;
    struct NameSlot {
        char text[32] = {};
        std::int32_t value = 0;
    };
    NameSlot nameSlots[kNameSlots];
    ScriptScn script;
    ScriptScnThread scriptThread;
    ScriptScn* magicAniScript = nullptr;
    ScriptScn* itemAniScript = nullptr;
    ScriptScnThread aniThreadsA[4];
    ScriptScnThread aniThreadsB[4];
    // The quick display (battle_quick_display.cpp, battle_deferred_hits.cpp):
    // 0 off, 1 requested, 2 fast run, 3 screen returning, 5 analysis, 4
    // queued hits applied; its requester (null: the whole battle), the
    // delay before it may start (-1 idle) and the hits held back.
    std::int32_t quickStage = 0;
    std::uint32_t quickIndex = 0;
    BattleCharWork* quickRequester = nullptr;
    BattleCharWork* deferSecond = nullptr;
    Zizuz::PArray<DeferredHit> queuedHits;
    float quickDelay = -1.0f;
    // A hold of the phase machine: the fade back in waits.
    std::uint8_t phaseHold = 0;
    // HUD and auxiliary objects (made by the sub-object set-up).
    UIScript* ui = nullptr;
    UIItem* fadeSprite = nullptr;
    UIItem* flashSprite = nullptr;
    UIItem_BtlPressCmd* pressCmd = nullptr;
    UIItem* actionTitle = nullptr;
    BattleMiniStatusMeter* miniMeters = nullptr;
    BattleAtManager* atManager = nullptr;
    // The battle area around the centre.
    BattleMap battleMap{this};
    BattleStatusManager* statusManager = nullptr;
    UIItem* conditionRender = nullptr;
    BattleTurnCounter* turnCounter = nullptr;
    BattleMenu* battleMenu = nullptr;
    BattleTargetInfo* targetInfo = nullptr;
    BattleChangeModeNamePlate* modeNamePlate = nullptr;
    UIBtlCutIn* cutIn = nullptr;
    UIBtlMarker* marker = nullptr;
    BattleLinkMgr* linkMgr = nullptr;
    BattleLinkPoint* linkPoint = nullptr;
    BattleBraveOrder* braveOrder = nullptr;
    BattleMapGimmick* mapGimmick = nullptr;
    BattleBreakStance* breakStance = nullptr;
    // The character whose break follow-up runs (the break stance sets it).
    BattleCharWork* breakStanceChar = nullptr;
    // Giant-robot battles: the link mode the break stance upgrades its
    // choices under; the enemies an enemy's burst takes along.
    std::uint8_t vardanLinkMode = 0;
    BattleCharList burstMembers;
    BattleValiantMgr* valiantRage = nullptr;
    BattleSBreak* sBreak = nullptr;
    BattlePopup* popup = nullptr;
    BattleHelp* help = nullptr;
    BattleObjective* objective = nullptr;
    TempCharHolder* tempChars = nullptr;
    VardanTargetLineMgr* targetLineMgr = nullptr;
    BattleAssistChar* assistChar = nullptr;
    BattleVardanPartnerChar* vardanPartnerA = nullptr;
    BattleVardanPartnerChar* vardanPartnerB = nullptr;
    std::int32_t turnHoldFrames = -1;
    std::int32_t commandStep = -1;
    std::int32_t linkHintIndex = -1;
    std::uint8_t turnHookEnabled = 0;
    std::uint8_t sBreakWindowOpen = 0;
    std::uint8_t linkWindowOpen = 0;
    std::uint8_t swapWindowOpen = 0;
    std::uint8_t extraWindowOpen = 0;
    BattleEncount encounts[kEncountCount];
    std::int32_t encountCount = 0;
    std::int32_t waveIndex = 0;
    // The battle id of the first copied group.
    std::uint16_t leadBattleId = 0;
    // Set by the result flow when the player retries a lost battle.
    std::uint8_t retryPending = 0;
    // The brave points shown in the battle.
    std::uint32_t bravePoints = 0;
    // The monsters made in advance for summoning (ids from 2800).
    BattleCharList summonChars;
    // The current turn's attack chain: the attacker's id, then the struck
    // ones (0xFFFF free), made once and reset at every turn's start.
    struct TurnChainRecord {
        static constexpr std::uint32_t kIds = 9;
        std::uint8_t active = 0;
        std::uint16_t count = 0;
        std::uint16_t ids[kIds] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        // Adds the id unless it is -1, already there or the record is full.
        void add(std::uint16_t id);
        bool contains(std::uint16_t id) const;
    };
    TurnChainRecord* turnChainRecord = nullptr;
    // The absolute time of the set-up, in the timer's seconds.
    double battleStartTime = 0.0;
    // Two index members and a distance of the phase machine.
    std::int32_t phaseIndexA = -1;
    std::int32_t phaseIndexB = -1;
    float phaseDistance = 100000.0f;
    std::uint8_t phaseMark = 1;
    std::uint64_t markerState[6] = {};
    // Giant-robot battles: one slot per unit of the party lists, pairing a
    // unit with its partner, and the preview swap of the partners' icons.
    struct VardanSlot {
        std::int16_t index = 0;
        std::uint16_t atFaceSlot = 0;
        std::int16_t partnerSpeed = 0;
        BattleCharWork* partner = nullptr;
        BattleCharWork* unit = nullptr;
    };
    static constexpr std::uint32_t kVardanSlots = 8;
    VardanSlot vardanSlots[kVardanSlots];
    std::uint32_t vardanSlotCount = 0;
    std::uint32_t vardanSlotIndex = 0;
    std::uint8_t partnerPreviewSwapped = 0;
    std::uint8_t reserveTakeOver = 0;
    // Set when the finishing link attack fires.
    std::uint8_t finishingLinkFired = 0;
    std::uint8_t partnerPreviewRequest = 0;
    std::uint8_t partnerPreviewDepth = 0;
    BattleCharWork* previewSavedChar = nullptr;
    BattleCharWork* previewPartner = nullptr;
    VardanCrewLists vardanCrew;
    // The game's crew rows copied by set-up; a retry writes them back.
    struct VardanRow {
        std::uint16_t pilot = 0xFFFF;
        std::uint16_t unit = 0xFFFF;
        std::uint16_t partner = 0xFFFF;
    };
    Zizuz::PArray<VardanRow> vardanRows;
    std::uint32_t defaultTargetIndex = 0;
    Zizuz::PArray<BattleCharWork*> enemyOrder;
    // The command phase's cursor.
    std::int32_t commandCursor = 0;
    // ---- The player's command phase (battle_command_*.cpp) ----
    // The step target selection's cancel goes back to (-1 none), the
    // press-command button of the last command taken and its copy made
    // when a command is taken (a cancelled list puts it back).
    std::int32_t commandReturnStep = -1;
    std::int32_t lastCommand = 0;
    std::int32_t savedCommand = 0;
    // Giant-robot battles: the target under the cursor when a basic
    // attack's target choice was cancelled.
    BattleCharWork* rememberedTarget = nullptr;
    // A giant-robot command with a one-line variant list is being targeted.
    std::uint8_t robotArtsMode = 0;
    std::uint8_t robotCraftMode = 0;
    // The S-break and link inputs are armed once found idle past phase 2.
    std::uint8_t sBreakArmed = 0;
    std::uint8_t linkArmed = 0;
    // A link was made or broken this frame.
    std::uint8_t linkChanged = 0;
    // The character id of the last ready pose (0xFFFF none).
    std::uint16_t readyPoseCharId = 0xFFFF;
    // The member change: the chosen reserve member, the leaving member's
    // link partner, the change under way, the cursor (-1 closed) and the
    // candidates (the actor first).
    BattleCharWork* swapChosen = nullptr;
    BattleCharWork* swapLinkPartner = nullptr;
    std::uint8_t swapPending = 0;
    std::int32_t swapCursor = -1;
    BattleCharList swapCandidates;
    // The support swap's pairs and the entry it brings in next.
    Zizuz::PArray<SupportSwapEntry> swapList;
    std::int32_t swapIndex = 0;
    // The per-frame update's own busy flag of the command menu.
    std::uint8_t commandMenuBusy = 0;
    double startTime = 0.0;
    Zizuz::PArray<RenderTarget*> bustshotInUse;
    Zizuz::PArray<RenderTarget*> faceInUse;
    Zizuz::PArray<std::uint32_t> pendingDrops;
    // The items the result screen lists (a copy of the inventory first).
    Zizuz::PArray<ItemStack> resultItems;
    // ---- State machine and frame ----
    // The start: the battle script's own "BattleStart" ran; a retry.
    std::uint8_t battleStartFromScript = 0;
    std::uint8_t startFollowByte = 0;
    std::uint8_t retryBattle = 0;
    // The automatic battle's speed factor: its run time, 0 to 3 seconds.
    float autoSpeed = 0.0f;
    // Per-frame blocks of the command buttons, cleared at each frame.
    std::uint8_t inputBlocks[4] = {};
    std::uint8_t menuHold = 0;
    std::uint8_t turnCameraMode = 0;
    // The turn: assist request, skip allowed, the actor's mark, the
    // turn-started, action-in-turn and view turn bytes.
    std::uint8_t assistRequest = 0;
    std::uint8_t skipAllowed = 1;
    std::int16_t currentActorMark = -1;
    std::uint8_t turnStarted = 0;
    std::uint8_t actionThisTurn = 0;
    std::uint8_t turnByte = 0;
    // The bonus bit of the current actor as the frame began.
    std::uint8_t bonusTurn = 0;
    std::uint8_t tutorialStarted = 0;
    struct QueuedScriptCall {
        char name[32] = {};
        std::int32_t kind = 0;
    };
    static constexpr std::uint32_t kScriptCallQueue = 4;
    QueuedScriptCall scriptCalls[kScriptCallQueue];
    // The scene view: work 1678 as entering found it, whether a backup is
    // held, and the display bits 0x2 and 0x10 as the battle started.
    std::int32_t sceneViewWork = 0;
    std::uint8_t sceneViewEntered = 0;
    std::uint32_t startDisplayBits = 0;
    // The automatic-mode indicator and its timer.
    UIItem* autoModeSprite = nullptr;
    float autoModeTimer = 0.0f;

    // The fighters the scripts marked, the last one first to take an effect.
    BattleCharList markedChars;
    // The byte script effects 4 (1) and 5 (0) set.
    std::uint8_t markedSwitch = 0;
    // The 3D cut-in items registered with the battle.
    Zizuz::PArray<UIItem*> cutInChars;
    Zizuz::PArray<UIItem*> cutInChars2;

    // The HUD pass: where the area marker was last drawn (x 100000 none).
    Zizuz::Math::Vector3 savedAimPoint = Zizuz::Math::Vector3(100000.0f, 0.0f, 0.0f);
    // The second flag word (0x1 blocks the support swap, 0x2 a sudden end
    // of the dead task).
    std::uint32_t battleFlags2 = 0;
    // The fighters registered as entering the battle (summon replacements).
    BattleCharList enteringChars;
    // The mission events of the battle (knock-outs by crafts, linked wins).
    MissionTracker missionTracker;

    // Set when the UI script is the controller's own (made by createUI).
    std::uint8_t ownsUi = 0;
    // Set by createSubObjects: the final release deletes what it made.
    std::uint8_t subObjectsMade = 0;

    // ---- The same members under the names the battle flow reads them by ----
    // The command input's stage.
    std::int32_t& commandStage() { return commandStep; }
    std::int32_t commandStage() const { return commandStep; }
    // The music: the one on entry, the battle's and its pinch music.
    std::uint16_t& fieldBgmId() { return fieldBgm; }
    std::uint16_t& battleBgmId() { return normalBgm; }
    std::uint16_t& pinchBgmId() { return pinchBgm; }
    // The battle's record counters and the items it grants at its end.
    std::uint32_t (&recordCounters())[kRecordCount] { return battleRecords; }
    Zizuz::PArray<std::uint32_t>& pendingItems() { return pendingDrops; }
    // The deferred-hit display's stage, actor and waiting time: the quick
    // display's own.
    std::int32_t& deferStep() { return quickStage; }
    std::int32_t deferStep() const { return quickStage; }
    BattleCharWork*& deferActor() { return quickRequester; }
    float& deferTimer() { return quickDelay; }
    float deferTimer() const { return quickDelay; }

private:
    bool registerWidget(UIItem* widget, const char* tagText, std::int32_t item);
    // A crew character of the status row of the id, in chars (partner: made
    // as a linked proxy with the partner row's special crafts).
    BattleCharWork* makeCrewChar(std::uint16_t id, bool partner);
    std::int32_t failSubObject(const char* what);
    void grantInto(Zizuz::PArray<OrderGrant>& list, std::int16_t charId, std::int16_t orderId, std::int32_t value);
    // The fighter of the id among chars, or the field character's work.
    BattleCharWork* fighterOf(std::uint16_t id) const { return id != 0xFFFF ? findBattleChar(id) : nullptr; }
};

// The current field map's battle controller, null when none runs the map.
BattleProc* getBattleProc();
BattleProc* asBattleProc(BattleProcBase* battle);
// Makes the field's battle controller the battle's own: what the program's
// start-up installs.
void installBattleProc();
