// The event control over a real field: the event's asset records and their
// release (with the report of what could not be released), saved character
// flags, talk scripts, random ids and the finalization with and without
// keeping the characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/rendering/scene_settings.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/app/timed_vector.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/draw_object.h"
#include "game/field/char_work.h"
#include "game/field/field_script_map_params.h"
#include "game/field/field_sprite_placement.h"
#include "game/objects/object_work.h"
#include "game/script/kx3_script.h"
#include "game/script/menu_selection.h"
#include "game/script/timed_sounds.h"
#include "game/ui/model_widget_holder.h"
#include "game/ui/ui_item.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Puts an event's traces on a real field and checks what the event control records, reports,
// frames and puts back. The fixture writes one map with its scripts, enters it, marks an event as
// started and adds characters 300 and 301. Many tests then follow one pattern: they set a state as
// an event would leave it, call finalizeEvent with or without keeping the characters, and read the
// state back. Others call the control's lists, skip, camera, look and turn functions directly. The
// system script's hook counts its runs in work 250, which shows whether a finalization got as far
// as calling it.
constexpr const char* kEventControlSystem = R"(.script system
.function "FC_EventFinalize" @Final
Final:
  set_work 250 [ work:250 1 + ]
  return
)";

// EV_Side jumps back after every wait, so its thread stops only when something outside ends it.
// EV_Model sets work 215 only once its wait for the 3D items is over.
constexpr const char* kEventControlMapScript = R"(.script m0100
.function "EV_Side" @Side
.function "EV_Model" @Model
Side:
  wait 1000
  jump @Side
Model:
  wait_model_widget
  set_work 215 [ 1 ]
  return
)";

class EventControlOnMap : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeScript("scripts/scena/dat/system.dat", kEventControlSystem);
        writeScript("scripts/scena/dat/m0100.dat", kEventControlMapScript);
        // The numbers are the expected results of the tests on the map's look. The night set has
        // another character light, 70,80 against 10,20, so picking the wrong set shows. The two
        // boxes differ in their placement flag: with 0x14 one starts hidden with second option 1,
        // and with 0x0 the other starts shown.
        writeMap("m0100", "Ops version=1\n  MapSetting\n    MapColor\n      Type type=\"daylight\"\n"
                          "      Fog near=5.0 far=45.0 rate=0.5 heightNear=2.0 heightFar=12.0 heightDepthBias=0.25 "
                          "heightCamRate=0.5 color=0.2,0.3,0.4\n"
                          "      DefaultLight ambient=0.1,0.2,0.3,1.0 hsAmbientSky=0.6,0.7,0.8,1.0 "
                          "hsAmbientAxis=0.0,0.0,1.0\n      ChrLight rotation=10.0,20.0,0.0\n"
                          "    MapColor\n      Type type=\"night\"\n      ChrLight rotation=70.0,80.0,0.0\n"
                          "  MapObjects\n"
                          "    AssetObject asset=\"O_BOX\" name=\"hidden_box\" flag=0x14\n"
                          "    AssetObject asset=\"O_BOX\" name=\"plain_box\" flag=0x0\n");
        // Only AniTurn is defined. The missing AniReset and AniWait matter: the test of the
        // animation's end looks for the report that AniWait was not found.
        writeScript("scripts/ani/dat/chr_turner.dat", ".script chr_turner\n.function \"AniTurn\" @Turn\n"
                                                      "Turn:\n  wait 1000\n  return\n");
    }
    void SetUp() override {
        // The widget library gives the field its holder of 3D items, as the
        // program's start-up does.
        installModelWidgetHolder();
        FieldOnMaps::SetUp();
        enter("m0100", "DefaultEntry");
        // Asset records are taken only while an event has started; with 0 here recordEventAsset
        // would store nothing.
        m_app.m_eventStarted = 1;
        // Kept as plain pointers, so a test that releases a character must fetch it again before
        // it uses it.
        m_a = m_field->addCharacter(300);
        m_b = m_field->addCharacter(301);
        ASSERT_NE(m_a, nullptr);
        ASSERT_NE(m_b, nullptr);
    }
    EventControl& control() { return m_field->m_eventControl; }
    // The cast holds because SetUp installs this kind of holder before the field is made.
    ModelWidgetHolder& modelWidgets() { return *static_cast<ModelWidgetHolder*>(m_field->getModelWidgets()); }
    // A 3D item of a screen, easing to (x, 0) over the time.
    void showModelWidget(float x, float time) {
        UIItem* item = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
        ASSERT_NE(item, nullptr);
        // A time of 0 puts the item at its place at once, so it is shown but not easing; a longer
        // time keeps the field's 3D items busy until it has passed.
        item->moveTo(x, 0.0f, time, 0);
        ASSERT_TRUE(modelWidgets().add(item));
    }
    CharWork* m_a = nullptr;
    CharWork* m_b = nullptr;
};

TEST_F(EventControlOnMap, AssetRecordsAreOnePerAssetAndComeBack) {
    control().recordEventAsset(m_a, 255, "pkg_a", nullptr);
    control().recordEventAsset(m_a, 255, "pkg_a", nullptr);
    ASSERT_EQ(control().getEventAssetCount(), 1u) << "the same asset twice is one record";
    control().unrecordEventAsset(m_a, 255, "pkg_a", nullptr);
    // Taking a record back only marks it inactive. It keeps its place, which is why recording the
    // same asset again finds it and the count stays 1.
    EXPECT_EQ(control().getEventAsset(0).active, 0);
    control().recordEventAsset(m_a, 255, "pkg_a", nullptr);
    EXPECT_EQ(control().getEventAssetCount(), 1u);
    EXPECT_EQ(control().getEventAsset(0).active, 1) << "made active again";

    // Group 255 matches only by name; a real group matches by itself.
    control().recordEventAsset(m_a, 3, nullptr, "clip_x");
    control().unrecordEventAsset(m_a, 255, "other", "other");
    EXPECT_EQ(control().getEventAsset(1).active, 1);
    // No name is given here: group 3 and the character are enough to find the record.
    control().unrecordEventAsset(m_a, 3, nullptr, nullptr);
    EXPECT_EQ(control().getEventAsset(1).active, 0);
    control().unrecordEventAsset(m_b, 255, "pkg_a", nullptr);
    EXPECT_EQ(control().getEventAsset(0).active, 1) << "another character's record";

    // Nothing is recorded outside an event or while frozen, nor for nobody.
    control().freezeRecords(true);
    control().recordEventAsset(m_b, 255, "pkg_b", nullptr);
    control().freezeRecords(false);
    m_app.m_eventStarted = 0;
    control().recordEventAsset(m_b, 255, "pkg_b", nullptr);
    m_app.m_eventStarted = 1;
    control().recordEventAsset(nullptr, 255, "pkg_b", nullptr);
    EXPECT_EQ(control().getEventAssetCount(), 2u);
}

TEST_F(EventControlOnMap, ACharacterReleasedMidEventIsReportedAndTheOthersReleased) {
    control().recordEventAsset(m_a, 255, "pkg_a", nullptr);
    control().recordEventAsset(m_b, 255, "pkg_b", "clip_b");
    // Without names; the report prints them as empty text and not as a null pointer.
    control().recordEventAsset(m_b, 2, nullptr, nullptr);
    // Character 300 is made anew (as the party sync does): its record acts
    // on the new one; 301 is gone.
    m_field->releaseCharacter(m_a);
    m_field->releaseCharacter(m_b);
    // A new object with the same id. The records find their character by id at release time, so
    // the stale m_a is never needed.
    CharWork* again = m_field->addCharacter(300);
    ASSERT_NE(again, nullptr);
    m_sink.clear();
    control().releaseEventAssets();
    const std::string footer = "└" + std::string(67, '-') + "\n";
    // The total of 3 includes pkg_a's record, which was released and gets no line. Groups are
    // printed with three digits, 255 and 002.
    const std::vector<std::string> expected = {
        "┌ 自動開放出来なかったデータがあります。イベントの途中で release を行うと発生します。\n",
        "│1/3  chrid:301  group:255  assetName:pkg_b  clipName:clip_b\n",
        "│2/3  chrid:301  group:002  assetName:  clipName:\n", footer};
    std::vector<std::string> reported;
    const std::vector<std::string> lines = m_sink.lines();
    const std::vector<std::uint32_t> levels = m_sink.levels();
    // lines and levels run in parallel, entry for entry. Picking out level 6 leaves the report
    // alone, so its header, order and footer must match exactly.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (levels[n] == 6) {
            reported.push_back(lines[n]);
        }
    }
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(control().getEventAssetCount(), 0u) << "emptied all the same";
}

TEST_F(EventControlOnMap, SavedFlagsComeBackKeepingOnlyTheEventBit) {
    // Neither id belongs to a character of the field, so nothing is saved and nothing fails.
    control().saveCharacterFlagsById(0xFFFF);
    control().saveCharacterFlagsById(999);
    EXPECT_EQ(control().getSavedFlagCount(), 0u);
    m_a->setFlags(0x1000, false);
    m_a->m_charFlags2 = 0x5;
    control().saveCharacterFlagsById(300);
    // Saving by id writes over the id's earlier record. Saving through the character pointer adds
    // a record at each call, as the capacity test shows.
    control().saveCharacterFlagsById(300);
    EXPECT_EQ(control().getSavedFlagCount(), 1u) << "the record of the id is written again";
    m_b->m_charFlags2 = 0x9;
    control().saveCharacterFlags(m_b);
    // The event changes them; the event bit set meanwhile survives.
    m_a->clearFlags(0x1000, false);
    // 0x20000 is the event bit and 0x8000 stands for any other change. After the restore the first
    // word has the saved 0x1000 and the 0x20000 set since, but not 0x8000.
    m_a->setFlags(0x20000 | 0x8000, false);
    m_a->m_charFlags2 = 0x40;
    m_b->m_charFlags2 = 0;
    control().restoreCharacterFlags();
    EXPECT_TRUE(m_a->hasFlags(0x1000));
    EXPECT_TRUE(m_a->hasFlags(0x20000));
    EXPECT_FALSE(m_a->hasFlags(0x8000));
    // The second word has no such exception: 0x40 is replaced whole by the saved 0x5.
    EXPECT_EQ(m_a->m_charFlags2, 0x5u);
    EXPECT_EQ(m_b->m_charFlags2, 0x9u);
    // Restoring uses the records up, so a second restore could not bring old flags back over newer
    // ones.
    EXPECT_EQ(control().getSavedFlagCount(), 0u);
}

TEST_F(EventControlOnMap, TalkTextsNameTheFunctionAndTheScript) {
    struct Case {
        const char* text;
        const char* row;
        const char* function;
        bool script;
    };
    // Text before the colon names the function and text after it the script; without a colon there
    // is no script. "null" means no function. With an empty text the row's name is used: "kuro"
    // gives the function TK_kuro and a script.
    const Case cases[] = {
        {"TK_first:tk_second", nullptr, "TK_first", true},
        {"TK_only", nullptr, "TK_only", false},
        {"null", nullptr, "", false},
        {"", "kuro", "TK_kuro", true},
        {nullptr, "null", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(none)");
        // A name is set first, so the rows expecting an empty one show that it was cleared. The
        // script left by the first row likewise has to be gone in the second.
        m_a->setTalkFunctionName("before");
        control().setTalkScript(m_a, c.text, c.row);
        EXPECT_STREQ(m_a->getTalkFunctionName(), c.function);
        EXPECT_EQ(m_a->getTalkScript() != nullptr, c.script);
    }
    control().clearIdCandidates();
    control().pickRandomId();
    // -1 stands for no pick, so a caller can tell it from id 0.
    EXPECT_EQ(control().getPickedId(), -1) << "no candidates";
    control().addIdCandidate(64);
    control().addIdCandidate(9);
    // With 64 refused, 9 is the only candidate left, which makes the random pick predictable.
    control().pickRandomId();
    EXPECT_EQ(control().getPickedId(), 9) << "ids of 64 and above are ignored";
    control().addParticipant(m_a);
    control().addParticipant(m_a);
    // Adding a participant again changes nothing, so a character can't count twice when a group is
    // framed.
    EXPECT_EQ(control().getParticipantCount(), 1u);
}

// Scripts feed the event's lists a record a command: a loop meets each
// list's capacity, told once, and the records kept still work.
TEST_F(EventControlOnMap, TheListsScriptsFeedStopAtTheirCapacity) {
    m_sink.clear();
    // 300 is 44 more than the lists hold. The asset names differ because equal ones would share a
    // record; candidates and flags saved by pointer are added again even when equal.
    for (int n = 0; n < 300; ++n) {
        control().saveCharacterFlags(m_b);
        control().addIdCandidate(9);
        control().recordEventAsset(m_a, 255, ("pkg_" + std::to_string(n)).c_str(), nullptr);
    }
    EXPECT_EQ(control().getSavedFlagCount(), 256u);
    EXPECT_EQ(control().getEventAssetCount(), 256u);
    control().pickRandomId();
    // All the candidates kept are 9, so any index picked within the list gives 9.
    EXPECT_EQ(control().getPickedId(), 9);
    const char* lists[] = {"EventControl::saveCharacterFlags: the list holds 256 records",
                           "EventControl::addIdCandidate: the list holds 256 records",
                           "EventControl::recordEventAsset: the list holds 256 records"};
    for (const char* list : lists) {
        // 44 additions were refused for each list, yet its line may appear only once, or a looping
        // script would flood the log.
        std::size_t told = 0;
        for (const std::string& line : m_sink.lines()) {
            told += line.find(list) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(told, 1u) << list;
    }
    control().restoreCharacterFlags();
    EXPECT_EQ(control().getSavedFlagCount(), 0u);
    control().saveCharacterFlags(m_b);
    EXPECT_EQ(control().getSavedFlagCount(), 1u) << "room again once restored";
    control().clearEventAssets();
    control().clearIdCandidates();
}

// A skip runs while the field's event thread runs, whichever thread
// registered the event as skippable.
TEST_F(EventControlOnMap, ASkipEndsWithTheFieldsEventThread) {
    // Thread 0 is the field's event thread; thread 3 plays the part of a script beside it that
    // registered the skip.
    ScriptScnThread& event = m_field->getFieldThread(0);
    ScriptScnThread& side = m_field->getFieldThread(3);
    struct Case {
        const char* what;
        ScriptScnThread* stops;
        bool ends;
    };
    const Case cases[] = {
        {"the registering thread stops: the event goes on", &side, false},
        {"the event thread stops", &event, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ScriptScnThread* thread : {&event, &side}) {
            // Both threads loop for ever, so the only thing that can stop one of them is finish()
            // below.
            ASSERT_TRUE(startScriptFunction(&m_field->getSceneScript(), thread, "EV_Side", false, true, false, true));
        }
        // One sub-step a frame keeps the field's steps few.
        m_app.setFlag(843);
        control().setSkipThread(&side, 0, 0, 0);
        control().beginSkip();
        ASSERT_TRUE(control().isBusy());
        // Two updates with both threads running show that the skip doesn't end by itself, so what
        // follows is due to the thread that was stopped.
        control().updateSkip(1.0f / 60.0f);
        control().updateSkip(1.0f / 60.0f);
        ASSERT_TRUE(control().isBusy());
        c.stops->finish();
        control().updateSkip(1.0f / 60.0f);
        EXPECT_EQ(control().isBusy(), !c.ends);
        // In the first row the skip is still going on; it is ended here so that the second row
        // starts without one.
        control().endSkip();
        event.finish();
        side.finish();
    }
}

TEST_F(EventControlOnMap, FinalizingKeepsTheCharactersOnlyWhenAsked) {
    // Each pass sets the whole state anew, the started mark included, because the finalization
    // before it has cleared that mark.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        m_app.m_eventStarted = 1;
        m_a->setColor(Vector4(0.5f, 0.5f, 0.5f, 0.5f), 0.0f, 0);
        // The event's own character loses the name the event gave it; the
        // other keeps its name.
        m_a->setFlags(0x20000, true);
        m_a->setDisplayName("Aldo");
        m_a->setAltDisplayName("Stranger");
        m_b->setAltDisplayName("Guard");
        // Set on the character without the event mark: the script's model is forgotten for it too,
        // unlike the name and the tint.
        m_b->m_scriptModel = 1;
        // A tint the event laid over its own character, and over the other.
        m_a->setOutlineColorOverride(Vector4(1.0f, 0.0f, 0.0f, 0.4f));
        m_b->setOutlineColorOverride(Vector4(0.0f, 1.0f, 0.0f, 0.4f));
        control().recordEventAsset(m_a, 255, "pkg_a", nullptr);
        control().markEffectSlot(nullptr, 70);
        ScriptScnThread& side = m_field->getFieldThread(3);
        // Thread 3 comes after the event thread 0, so it has to end whether the characters are
        // kept or not.
        ASSERT_TRUE(startScriptFunction(&m_field->getSceneScript(), &side, "EV_Side", false, true, false, true));
        // Read anew in each pass, since the hook adds to the same work value every time.
        const std::int32_t finals = m_app.getWork(250);
        control().finalizeEvent(keep);
        EXPECT_EQ(m_a->getColor().current.getX(), keep ? 0.5f : 1.0f);
        // Without its alternative name the character shows its display name again. m_b keeps
        // "Guard" in both passes because it isn't the event's own.
        EXPECT_STREQ(m_a->getName(), keep ? "Stranger" : "Aldo");
        EXPECT_STREQ(m_b->getName(), "Guard");
        EXPECT_FLOAT_EQ(m_a->getOutlineColorOverride().getW(), keep ? 0.4f : 0.0f) << "the event's tint is off";
        // Taken off, the tint goes to 0.5 with strength 0 and not to black; kept, it stays at the
        // red of 1.0 set above.
        EXPECT_FLOAT_EQ(m_a->getOutlineColorOverride().getX(), keep ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(m_b->getOutlineColorOverride().getW(), 0.4f) << "only on the event's own characters";
        EXPECT_EQ(m_b->m_scriptModel, keep ? 1 : 0) << "the script's model is forgotten";
        EXPECT_FALSE(side.isRunning()) << "the threads after the event thread end";
        EXPECT_EQ(control().getEventAssetCount(), 0u);
        EXPECT_FALSE(control().isEffectSlotMarked(70));
        EXPECT_EQ(m_app.m_eventStarted, 0);
        EXPECT_EQ(m_app.getWork(250), finals + 1) << "FC_EventFinalize";
    }
    // A new game's first event that has not started: nothing to end.
    m_app.m_eventPending = 1;
    const std::int32_t finals = m_app.getWork(250);
    control().finalizeEvent(false);
    EXPECT_EQ(m_app.getWork(250), finals);
}

// The event's animation stops at its end unless the characters are kept:
// a script without "AniReset" and "AniWait" reports them and its thread ends.
TEST_F(EventControlOnMap, AnEventsAnimationEndsWithItUnlessTheCharactersAreKept) {
    ASSERT_TRUE(m_a->loadAniScript("chr_turner", false, false));
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        m_app.m_eventStarted = 1;
        // AniTurn waits a second and no time passes before the finalization, so if it isn't
        // running afterwards, the finalization stopped it.
        ASSERT_TRUE(m_a->play_ani(0, "AniTurn", true, true, true, -1.0f, 1.0f, 0.0f, 0));
        m_sink.clear();
        control().finalizeEvent(keep);
        EXPECT_EQ(m_a->isAniFunctionRunning(0, "AniTurn"), keep);
        // The report appears only when the characters are reset, because only then is the
        // character's animation started over.
        EXPECT_EQ(m_sink.contains(1, "AniWait): function is not found."), !keep);
    }
}

// The system's hook runs after the field is put back: what it sets stays.
TEST_F(EventControlOnMap, TheFinalizeHookRunsLast) {
    writeScript("scripts/scena/dat/system.dat", ".script system\n.function \"FC_EventFinalize\" @Final\n"
                                                "Final:\n  set_map_param 5002 0.25\n  return\n");
    // The file was rewritten after the field's start-up, so it is loaded again into the
    // application's system script; until then the counting hook would still run.
    ASSERT_NE(Script::Load(m_app.getSystemScript(), "data/scripts/scena/dat/system.dat", 3, true), nullptr);
    // 0.5 is neither the reset value 1.0 nor the hook's 0.25, so each wrong order or omission
    // would leave a different number.
    m_field->getScriptMapSettings().screenColourFactor = 0.5f;
    control().finalizeEvent(false);
    EXPECT_EQ(m_field->getScriptMapSettings().screenColourFactor, 0.25f) << "set by the hook after the reset";
}

// The windows, script references, clones and camera an event leaves, each
// row's state set before and read back after the finalization, which puts
// them back whether the characters are kept or not.
TEST_F(EventControlOnMap, FinalizingClosesTheWindowsAndFreesTheClonesAndTheCamera) {
    CharaCloneSlots& clones = m_field->getCharaCloneSlots();
    KX3CameraMngr& camera = m_field->getCameraMngr();
    // The popup links its sprites into this local list, so they have to be out of it before the
    // test returns.
    DrawList list = nullptr;
    struct Row {
        const char* step;
        std::function<void()> leave;
        std::function<bool()> isBack;
    };
    // leave sets one state as an event would leave it and isBack tells whether it is gone. One
    // finalization has to answer for all the rows together.
    const Row rows[] = {
        {"an open popup closes and frees its sprites",
         [&] {
             ASSERT_TRUE(m_field->m_popupWindows[4].prepare(&list));
             ASSERT_EQ(m_field->m_popupWindows[4].open(0.0f), 0);
         },
         [&] { return !m_field->m_popupWindows[4].isShown() && list == nullptr; }},
        {"the message window closes", [&] { ASSERT_EQ(m_field->m_msgWindow.open(0.0f), 0); },
         [&] { return !m_field->m_msgWindow.isOpen(); }},
        {"an open list menu closes", [&] { m_field->m_listMenus[2].openAt(100, 100, false); },
         [&] { return !m_field->m_listMenus[2].isOpen(); }},
        {"the speaker's name goes", [&] { m_field->m_msgWindow.setSpeakerName("Aldo"); },
         [&] { return m_field->m_msgWindow.getSpeaker()[0] == '\0'; }},
        {"the scripts' extra character ids go",
         [&] {
             CharacterList extra;
             ASSERT_TRUE(extra.add(300));
             m_app.setExclusionList(extra);
         },
         [&] { return m_app.getExclusionList().m_count == 0; }},
        {"the clone slots are free and not busy",
         [&] {
             // The source is 301. The busy mark is set separately, so freeing the slot alone isn't
             // enough.
             ASSERT_NE(clones.takeSlot(301), CharaCloneSlots::kNone);
             clones.m_busy = 1;
         },
         [&] { return clones.getReplacement(301) == CharaCloneSlots::kNone && clones.m_busy == 0; }},
        {"the game speed and the slow motion at once, the camera no longer following them",
         [&] {
             // The time of 0 applies both factors at once. The second argument makes the camera
             // follow them, and that link has to go as well as the factor.
             m_app.setFilterLerp(0.25f, true, 0.0f, 0);
             m_app.setSlowMotion(0.5f, true, 0.0f, 0);
         },
         [&] {
             return m_app.getGameSpeed() == 1.0f && m_app.getSlowMotionFactor() == 1.0f &&
                    !m_app.cameraFollowsSpeed() && !m_app.cameraFollowsSlowMotion();
         }},
        {"the 3D items a screen showed go", [&] { showModelWidget(40.0f, 0.0f); },
         [&] { return modelWidgets().getCount() == 0 && !m_field->isModelWidgetBusy(); }},
        {"the camera's shake stops",
         [&] { camera.shake(Vector4(0.2f, 0.2f, 0.0f, 0.0f), 0.05f, 10.0f, 0.0f, 0.0f, 0, 1); },
         [&] { return camera.getShakeChannel(1).isIdle(); }},
        {"the view loses the offset the shake left",
         [&] {
             // Another channel than the row above, so the two rows don't disturb each other.
             camera.shake(Vector4(0.2f, 0.2f, 0.0f, 0.0f), 0.05f, 10.0f, 0.0f, 0.0f, 0, 2);
             // The camera is advanced so that the shake really moves the view. Stopping the
             // channel would not by itself take away an offset already there.
             camera.advanceAnimations(0.2f);
         },
         [&] {
             const Vector4& offset = camera.getShakeOffset();
             return offset.getX() == 0.0f && offset.getY() == 0.0f && offset.getZ() == 0.0f && offset.getW() == 0.0f;
         }},
    };
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "characters kept" : "characters reset");
        m_app.m_eventStarted = 1;
        for (const Row& row : rows) {
            row.leave();
            // An ASSERT inside a lambda leaves only the lambda; without this check the test would
            // go on with a state that was never set up.
            ASSERT_FALSE(HasFatalFailure()) << row.step;
            // A row that already reads as back would pass later without the finalization doing
            // anything.
            EXPECT_FALSE(row.isBack()) << row.step << ": the event's state is set";
        }
        control().finalizeEvent(keep);
        for (const Row& row : rows) {
            EXPECT_TRUE(row.isBack()) << row.step;
        }
    }
}

// A script waiting on the field's 3D items goes on once none of them eases
// any longer: the items step with the field's UI, frame by frame.
TEST_F(EventControlOnMap, AScriptWaitsWhileAThreeDItemEases) {
    ASSERT_NE(m_field->getModelWidgets(), nullptr);
    ScriptScnThread& thread = m_field->getFieldThread(2);
    struct Case {
        const char* what;
        float easeTime;       // of the item shown; below 0 none
        std::uint32_t frames;  // after which the script has gone on
    };
    // 0.25 seconds at 60 steps a second is 15 frames; the first two rows have nothing to wait for.
    const Case cases[] = {
        {"no item", -1.0f, 0},
        {"an item placed at once", 0.0f, 0},
        {"an item easing over a quarter second", 0.25f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the item of the row before, which would otherwise still be in the holder.
        modelWidgets().reset();
        if (c.easeTime >= 0.0f) {
            showModelWidget(100.0f, c.easeTime);
            ASSERT_FALSE(HasFatalFailure());
        }
        // Cleared because the loop below watches it; the 1 from the row before would end that loop
        // at once.
        m_app.setWork(215, 0);
        ASSERT_TRUE(startScriptFunction(&m_field->getSceneScript(), &thread, "EV_Model", true, true, false, true));
        std::uint32_t frames = 0;
        while (m_app.getWork(215) == 0 && frames < 60) {
            // The whole application is stepped, so items and script threads advance in the order
            // they have in play.
            ASSERT_EQ(m_app.runSubStep(1.0f / 60.0f), 0);
            ++frames;
        }
        EXPECT_EQ(m_app.getWork(215), 1) << "the script went on";
        // Held while the ease ran, and not long past its end.
        EXPECT_GE(frames, c.frames);
        // Two frames of slack for the order in which items and threads step: the easing row may
        // take 15 to 17 frames, the others 0 to 2.
        EXPECT_LE(frames, c.frames + 2);
        EXPECT_FALSE(m_field->isModelWidgetBusy());
    }
}

// The map's look that an event's scripts changed goes back with it: the
// renderer's scene values take the map's fog, ambient and lights again,
// and the depth of field, the glow and the final image's colour matrix the
// scripts set are as a field start leaves them. Each row's state is set
// before and read back after the finalization.
TEST_F(EventControlOnMap, FinalizingPutsTheMapsLookBackIntoTheRenderer) {
    // Local settings lent to the renderer, so the values the finalization writes can be read
    // without a drawing device.
    Zizuz::PRendering::PRendererSettings scene;
    m_app.renderer.m_sceneSettings = &scene;
    // The height fog is measured from the camera's height, so the expected range needs the height
    // in force when the finalization writes it.
    const float eye = m_field->getCameraMngr().getWorldMatrix().getCol(3).getY();
    struct Row {
        const char* step;
        std::function<void()> leave;
        std::function<bool()> isBack;
    };
    // Compares only as many values as the list holds, within 1e-5, so an array with a spare fourth
    // component can be checked by its first three.
    const auto equal = [](const float* values, std::initializer_list<float> want) {
        std::size_t n = 0;
        for (const float w : want) {
            if (std::abs(values[n++] - w) > 1e-5f) {
                return false;
            }
        }
        return true;
    };
    const Row rows[] = {
        {"the fog's colour", [&] { scene.m_fogColour[1] = 9.0f; }, [&] { return equal(scene.m_fogColour, {0.2f, 0.3f, 0.4f}); }},
        {"the fog's range with its rate", [&] { scene.m_fogRange[3] = 9.0f; },
         [&] { return equal(scene.m_fogRange, {5.0f, 45.0f, 1.0f / 40.0f, 0.5f}); }},
        {"the height fog over the camera's height", [&] { scene.m_heightFogRange[0] = 99.0f; },
         [&] { return equal(scene.m_heightFogRange, {2.0f + 0.5f * eye, 0.1f, 0.25f, 0.0f}); }},
        {"the ambient light", [&] { scene.m_ambientColour[0] = 9.0f; },
         [&] {
             // The light goes to two places, the renderer's scene and the field's light colour,
             // and both have to hold the map's values.
             const Vector4& light = m_field->getLightColour().current;
             return equal(scene.m_ambientColour, {0.1f, 0.2f, 0.3f}) && light.getX() == 0.1f && light.getZ() == 0.3f;
         }},
        {"the hemisphere ambient", [&] { scene.m_hemisphereAxis[1] = 1.0f; },
         [&] { return equal(scene.m_hemisphereAxis, {0.0f, 0.0f, 1.0f}) && equal(scene.m_hemisphereSkyColour, {0.6f, 0.7f, 0.8f}); }},
        {"the characters' light as the map turns it at this time of day",
         [&] {
             // The rotation 30,60 differs from both sets of the map, 10,20 by day and 70,80 by
             // night, so neither can be taken for the script's.
             const float turned[3] = {30.0f, 60.0f, 0.0f};
             float out[3] = {};
             ASSERT_TRUE(m_field->changeCharaLight(6, turned, out));
         },
         [&] {
             const MapColorSet& set = m_field->getEnvironment().activeColorSet;
             const Vector3 direction(set.chrLightDirection[0], set.chrLightDirection[1], set.chrLightDirection[2]);
             // The direction has to be worked out again along with the rotation; its squared
             // length of 1 shows that it is a unit vector.
             return equal(set.chrLightRotation, {10.0f, 20.0f, 0.0f}) &&
                    std::abs(Zizuz::Math::lengthSqr(direction) - 1.0f) < 1e-5f;
         }},
        {"the characters' light", [&] { scene.m_characterLightDirection[0] = 1.0f; },
         [&] {
             // The renderer takes the normalised direction, so the map's is normalised before the
             // two are compared.
             const float* d = m_field->getEnvironment().activeColorSet.getCharaLightDirection();
             const Vector3 want = Zizuz::Math::normalize(Vector3(d[0], d[1], d[2]));
             return equal(scene.m_characterLightDirection, {want.getX(), want.getY(), want.getZ()});
         }},
        {"the scripts' depth of field", [&] { m_app.getDepthOfField().overrideSwitch = 1; m_app.getDepthOfField().focusDistance = 3.0f; },
         [&] { return m_app.getDepthOfField().overrideSwitch == 0 && m_app.getDepthOfField().focusDistance == 50.0f; }},
        {"the scripts' glow", [&] { m_app.getGlow().strength = 4.0f; }, [&] { return m_app.getGlow().strength == 1.5f; }},
        {"the colour matrix of the final image", [&] { ASSERT_TRUE(m_app.applyColorMatrixPreset(2)); },
         [&] { return m_app.m_colorMatrixA[3] == 0.0f && m_app.m_colorMatrixB[0] == 0.0f; }},
        {"the scripts' screen filter", [&] { m_app.setColourFilter(1, 1, 1.0f, 0.0f, 0.0f, 0.8f, 0.0f, 0); },
         [&] {
             // Blend kind, image kind and the first colour component all have to be 0; a filter
             // merely faded out would still have its kinds set.
             const ColourFilter& filter = m_app.getColourFilter();
             return filter.blendKind() == 0 && filter.imageKind() == 0 && filter.current()[0] == 0.0f;
         }},
    };
    for (const Row& row : rows) {
        row.leave();
        ASSERT_FALSE(HasFatalFailure()) << row.step;
        EXPECT_FALSE(row.isBack()) << row.step << ": the event's state is set";
    }
    // The characters are kept here, which shows that the map's look goes back in that case too.
    control().finalizeEvent(true);
    for (const Row& row : rows) {
        EXPECT_TRUE(row.isBack()) << row.step;
    }
    // The settings are local to this test, so the renderer must let go of them before they go out
    // of scope.
    m_app.renderer.m_sceneSettings = nullptr;
}

// A clone slot stands in for its source in the scripts' references while
// the clone mode is on; releasing the slot forgets the clone's event assets.
TEST_F(EventControlOnMap, AReleasedCloneForgetsItsEventAssets) {
    CharaCloneSlots& clones = m_field->getCharaCloneSlots();
    const std::uint16_t cloneId = clones.takeSlot(300);
    ASSERT_EQ(cloneId, CharaCloneSlots::kFirstCloneId);
    EXPECT_EQ(clones.takeSlot(300), cloneId) << "the source keeps its slot";
    CharWork* clone = m_field->addCharacter(cloneId);
    ASSERT_NE(clone, nullptr);
    ScriptScnThread& thread = m_field->getFieldThread(2);
    // The same id gives the original while the mode is off, although the slot is already taken and
    // the clone exists.
    EXPECT_EQ(m_field->getSceneScript().resolveChara(300, &thread, 0), m_a) << "clone mode off";
    clones.setActive(true);
    EXPECT_EQ(m_field->getSceneScript().resolveChara(300, &thread, 0), clone) << "clone mode on";
    clones.setActive(false);

    control().recordEventAsset(clone, 255, "pkg_clone", nullptr);
    control().recordEventAsset(m_a, 255, "pkg_a", nullptr);
    // The record is emptied in place: inactive and with the id 0xFFFF. The count stays 2 and m_a's
    // record keeps index 1.
    clones.release(cloneId);
    EXPECT_EQ(clones.findSlot(300), -1);
    ASSERT_EQ(control().getEventAssetCount(), 2u);
    EXPECT_EQ(control().getEventAsset(0).active, 0) << "the clone's record is forgotten";
    EXPECT_EQ(control().getEventAsset(0).characterId, 0xFFFF);
    EXPECT_EQ(control().getEventAsset(1).active, 1);

    // All nine slots, then none is left.
    for (std::uint16_t source = 0; source < CharaCloneSlots::kSlotCount; ++source) {
        EXPECT_EQ(clones.takeSlot(source), CharaCloneSlots::kFirstCloneId + source);
    }
    EXPECT_EQ(clones.takeSlot(99), CharaCloneSlots::kNone);
    // Giving kNone is no empty call: source 99, refused just before because the slots were full,
    // now gets the first slot.
    clones.release(CharaCloneSlots::kNone);
    EXPECT_EQ(clones.takeSlot(99), CharaCloneSlots::kFirstCloneId);
}

// What the event did to the map objects' flags goes: each stands again as
// the map places it, its meshes hidden or shown through the flag's
// operation, and a kinematic one with its second option.
TEST_F(EventControlOnMap, FinalizingPutsTheMapObjectsBackAsPlaced) {
    ObjectWork* hidden = m_field->findMapObject("hidden_box");
    ObjectWork* plain = m_field->findMapObject("plain_box");
    ASSERT_TRUE(hidden != nullptr && plain != nullptr);
    // Each box is turned into the opposite of its placement, the hidden one shown with its second
    // option at 0 and the plain one hidden, so that both directions are tested.
    hidden->resetObjFlag(ObjectWork::kFlagHidden);
    hidden->setOption2(0);
    plain->setObjFlag(ObjectWork::kFlagHidden);
    ASSERT_FALSE(hidden->areNodesHidden());
    control().finalizeEvent(true);
    EXPECT_TRUE(hidden->areNodesHidden());
    EXPECT_NE(hidden->getFlags() & ObjectWork::kFlagHidden, 0u);
    // Placed hidden with second option 1; the finalization has to set the option again as well as
    // the flag.
    EXPECT_EQ(hidden->getOption2(), 1);
    EXPECT_FALSE(plain->areNodesHidden());
    EXPECT_EQ(plain->getFlags() & ObjectWork::kFlagHidden, 0u);
}

TEST_F(EventControlOnMap, FinalizingPutsTheScreenAndTheSoundsBack) {
    struct Case {
        const char* what;
        bool keepSounds;   // scenario flag 812
        bool fadingIn;     // channel 0 already in its falling phase
    };
    const Case cases[] = {
        {"plain", false, false},
        {"sounds kept, a fade-in running", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is shared by the rows; a sound left by one of them would make the last check on
        // it meaningless.
        clearTimedSounds();
        m_app.m_eventStarted = 1;
        m_app.getFadeChannels().state[0] = c.fadingIn ? 2 : 0;
        if (c.keepSounds) {
            // Flag 812 makes the finalization leave the timed sounds alone; it is set or cleared
            // in each row, since it outlives the row.
            m_app.setFlag(812);
        } else {
            m_app.resetFlag(812);
        }
        setTimedVector4(m_app.getScreenEffect(0), 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0);
        // The second effect gets a time of 500 and the first none, so one change is still under
        // way when the event ends. A running change has to be replaced just as a finished one.
        setTimedVector4(m_app.getScreenEffect(1), 0.25f, 0.5f, 0.0f, 0.0f, 500.0f, 0);
        ASSERT_NE(addTimedSound(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 0, nullptr, 10, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr,
                                0.0f, nullptr, nullptr),
                  nullptr);
        m_a->setStealth(0.5f, 0.0f, 0);
        m_app.setFlag(804);
        const float turned[3] = {1.0f, 0.0f, 0.0f};
        m_app.setCharacterLightDirection(turned);
        m_app.showEventBand(3.0f);
        m_field->getScriptMapSettings().screenColourFactor = 0.25f;

        // Forgets the steps noted so far, so that the one looked for below comes from this
        // finalization.
        m_steps.clear();
        control().finalizeEvent(false);
        EXPECT_TRUE(recorded("stopMayaScenes")) << "the animated scenes stop";
        // Black at once unless the channel was already fading in.
        EXPECT_EQ(m_app.getFadeChannels().state[0], c.fadingIn ? 2 : 3);
        const float wantA[4] = {0, 0, 1, 0};
        const float wantB[4] = {0, 0, 1, 1};
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_FLOAT_EQ(m_app.getScreenEffect(0).current[n], wantA[n]) << n;
            EXPECT_FLOAT_EQ(m_app.getScreenEffect(1).current[n], wantB[n]) << n;
        }
        EXPECT_EQ(getTimedSounds() != nullptr, c.keepSounds);
        // Read right after the call, without a step: the character is fully visible again at once
        // and doesn't ease back.
        EXPECT_EQ(m_a->getStealthTarget(), 0.0f);
        EXPECT_FALSE(m_app.checkFlag(804));
        EXPECT_EQ(m_app.getEventBand().value, 0.0f) << "the event band is hidden at once";
        EXPECT_EQ(m_app.getEventBand().target, 0.0f);
        EXPECT_EQ(m_field->getScriptMapSettings().screenColourFactor, 1.0f);
        // The map's own light for the characters again.
        const float* mapLight = m_field->getEnvironment().activeColorSet.getCharaLightDirection();
        const Vector3 want = Zizuz::Math::normalize(Vector3(mapLight[0], mapLight[1], mapLight[2]));
        for (std::uint32_t n = 0; n < 3; ++n) {
            EXPECT_NEAR(m_app.getCharacterLightDirection()[n], want[n], 1e-6f) << n;
        }
    }
    // The second row keeps its sound on purpose; the list is shared with other tests, so it is
    // emptied here.
    clearTimedSounds();
    m_app.resetFlag(812);
}

// A picture of a chain that notes its closing.
class ClosingPicture : public DrawObject {
public:
    // Only notes the call. Unlinking the picture from its chain is left to the finalization, which
    // the test checks through the list and the next link.
    void close(float time) override {
        closedAt = time;
        ++closes;
    }
    // Starts below zero, so a close at time 0 can be told from no close at all.
    float closedAt = -1.0f;
    int closes = 0;
};

// The values the application, the field, the camera and the scripts' menus
// hold for an event go back with its end: the picture chains stopped and
// emptied, the screen record, markers, names and angles of the field, the
// menu selection and the camera's values.
TEST_F(EventControlOnMap, FinalizingPutsTheHeldValuesBack) {
    // The pictures live in this local array while the application's chains point at them, so they
    // must be unlinked by the time the test returns.
    ClosingPicture pictures[3];
    for (std::uint32_t n = 0; n < 3; ++n) {
        // The first two share chain 0 and the third is alone in chain 2, which covers a chain with
        // links between pictures as well as a single one.
        ASSERT_TRUE(addToDrawList(&pictures[n], &m_app.pictureChains[n == 2 ? 2 : 0]));
    }
    EventResetValues& app = m_app.eventResetValues;
    app.screenValue = 0.25f;
    app.screenByte = 7;
    app.eventByte = 9;
    for (float& value : app.cameraValues) {
        value = 3.0f;
    }
    // The default is itself a stored value, so 8.0 has to become 1.5 and not some fixed number.
    app.storedDefault = 1.5f;
    app.defaultedValue = 8.0f;
    FieldEventResetValues& field = m_field->getEventResetValues();
    field.screenRecord.coordinates[0] = field.screenRecord.coordinates[1] = 12.0f;
    field.screenRecord.fields[2] = 4.0f;
    field.markers[3].chrId = 300;
    field.markers[3].value = 2.0f;
    field.names[9].chrId = 301;
    std::snprintf(field.names[9].name, sizeof field.names[9].name, "%s", "Rhen");
    // The saved pair is the source of the reset and has two different values, so swapped or
    // doubled angles would show.
    field.savedAngles[0] = 0.5f;
    field.savedAngles[1] = -0.25f;
    field.angles[0] = field.angles[1] = 2.0f;
    // The selection is reached through a free function and not through the field, so no new map or
    // field would clear it in the event's place.
    MenuSelection& menu = getMenuSelection();
    menu.ids[8] = 41;
    menu.bytes[1] = 1;
    menu.count = 3;
    KX3CameraMngr& camera = m_field->getCameraMngr();
    camera.m_eventValues[1] = 6.0f;

    control().finalizeEvent(true);
    for (const ClosingPicture& picture : pictures) {
        EXPECT_EQ(picture.closes, 1);
        EXPECT_FLOAT_EQ(picture.closedAt, 0.0f) << "at once";
        EXPECT_EQ(picture.getList(), nullptr);
        EXPECT_EQ(picture.getNext(), nullptr);
    }
    for (const DrawList& chain : m_app.pictureChains) {
        EXPECT_EQ(chain, nullptr);
    }
    EXPECT_FLOAT_EQ(app.screenValue, 1.0f);
    EXPECT_EQ(app.screenByte, 0);
    EXPECT_EQ(app.eventByte, 0);
    for (const float value : app.cameraValues) {
        EXPECT_FLOAT_EQ(value, 0.0f);
    }
    EXPECT_FLOAT_EQ(app.defaultedValue, 1.5f) << "its stored default";
    EXPECT_FLOAT_EQ(field.screenRecord.coordinates[0], -1.0f);
    EXPECT_FLOAT_EQ(field.screenRecord.coordinates[1], -1.0f);
    EXPECT_FLOAT_EQ(field.screenRecord.fields[2], 0.0f);
    EXPECT_EQ(field.markers[3].chrId, 0xFFFF);
    EXPECT_FLOAT_EQ(field.markers[3].value, 0.0f);
    EXPECT_EQ(field.names[9].chrId, 0xFFFF);
    EXPECT_STREQ(field.names[9].name, "");
    EXPECT_FLOAT_EQ(field.angles[0], 0.5f) << "from its saved twin";
    EXPECT_FLOAT_EQ(field.angles[1], -0.25f);
    // The empty selection has ids of -1 but a count of 10, not 0.
    EXPECT_EQ(menu.ids[8], -1);
    EXPECT_EQ(menu.bytes[1], 0);
    EXPECT_EQ(menu.count, 10);
    EXPECT_FLOAT_EQ(camera.m_eventValues[1], 0.0f);
}

TEST_F(EventControlOnMap, AConversationTakesTheFirstClearYawBesideAWall) {
    GameAppTest::BulletBoxes boxes(m_app);
    KX3CameraMngr& camera = m_field->getCameraMngr();
    m_a->setPosition(Vector3(0, 0, 0));
    m_a->setSize(0, 1.6f);
    m_b->setPosition(Vector3(0.5f, 0, 2));
    m_b->setSize(0, 1.6f);
    const Vector3 before = camera.getTargetAngles();
    // -1 as the last value asks for the automatic angle. With no participant there is nothing to
    // frame, so the yaw must stay exactly as it was.
    control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
    EXPECT_EQ(camera.getTargetAngles().getY(), before.getY()) << "no participants: the camera stays";

    control().addParticipant(m_a);
    // The wall sweep is off while the undisturbed yaw is found; the walls below are placed from
    // that result.
    camera.setFlags(KX3CameraMngr::kNoWallSweep);
    control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
    const Vector3 angles = camera.getTargetAngles();
    const Vector3 target = camera.getTargetTarget();
    EXPECT_NEAR(camera.getTargetDistance(), 10.0f, 1e-5f);
    // Walls where the eye of that yaw and of yaw + 0.1 would stand.
    for (const float turn : {0.0f, 0.1f}) {
        // At a distance of 10 a turn of 0.1 radians moves the eye by about 1, while the boxes
        // reach only 0.15 from their centres. The eye at yaw - 0.1 therefore stays clear of both.
        const Vector3 eye = KX3CameraMngr::calcEyePosition(target, 10.0f, angles.getY() + turn, angles.getX());
        boxes.addBox(btVector3(eye.getX(), eye.getY(), eye.getZ()), btVector3(0.15f, 0.15f, 0.15f), 2);
    }
    // The boxes were just added; their bounds have to be brought up to date before a sweep can
    // meet them.
    boxes.world()->updateAabbs();
    control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
    EXPECT_NEAR(camera.getTargetAngles().getY(), angles.getY(), 1e-5f) << "the fixed camera sweeps nothing";
    camera.clearFlags(KX3CameraMngr::kNoWallSweep);
    // The yaws are tried in the order 0, +0.1, -0.1, so with the first two walled the result is
    // 0.1 less.
    control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
    EXPECT_NEAR(camera.getTargetAngles().getY(), angles.getY() - 0.1f, 1e-5f) << "+0.1 is walled too: -0.1";
    EXPECT_NEAR(camera.getParam().fov, 0.6038839f, 1e-6f);

    // An explicit angle: its yaw in radians, swept the same way.
    control().frameConversation(m_b, 10.0f, 0.0f, 90.0f);
    // 90 degrees is 1.5707963 radians. The boxes stand around the automatic yaw, so this one is
    // clear at the first try.
    EXPECT_NEAR(camera.getTargetAngles().getY(), 1.5707963f, 1e-5f);

    // Two-shots of kinds 12 and 13 leave the camera.
    const Vector3 eye = camera.getLiveEye();
    const float a[3] = {0, 0, 0};
    const float b[3] = {2, 0, 0};
    const float c[3] = {0, 0, 3};
    // Both kinds have to return without touching the camera, although the three points would allow
    // a view.
    for (const std::int32_t kind : {12, 13}) {
        control().frameTwoShot(kind, a, b, c);
        EXPECT_EQ(camera.getLiveEye().getX(), eye.getX()) << kind;
    }
}

TEST_F(EventControlOnMap, AMarkedPartnerIsNeverFramedFromBehind) {
    GameAppTest::BulletBoxes boxes(m_app);
    KX3CameraMngr& camera = m_field->getCameraMngr();
    constexpr float kDegree = 0.017453292f;
    m_a->setPosition(Vector3(0, 0, 0));
    m_a->setRotation(Vector3(0, 0, 0));
    m_a->setSize(0, 1.6f);
    m_b->setPosition(Vector3(0.3f, 0, -2));  // behind the partner, to its right
    m_b->setSize(0, 1.6f);
    control().addParticipant(m_a);
    camera.setFlags(KX3CameraMngr::kNoWallSweep);

    // Unmarked, the camera stands behind the partner, on the subject's side.
    m_a->setCharFlagsWord(0);
    control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
    const float behind = camera.getTargetAngles().getY();
    EXPECT_LT(behind, -120.0f * kDegree);
    // Marked (either bit), 45 degrees off its facing on the same side.
    for (const std::uint32_t mark : {0x2000u, 0x8000000u}) {
        m_a->setCharFlagsWord(mark);
        control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
        EXPECT_NEAR(camera.getTargetAngles().getY(), -45.0f * kDegree, 1e-5f) << mark;
    }
    // With an explicit angle that already sees its face nothing turns.
    control().frameConversation(m_b, 10.0f, 0.0f, 10.0f);
    // 10 degrees is well within view of the face, so the angle is kept as given and not moved to
    // 45.
    EXPECT_NEAR(camera.getTargetAngles().getY(), 10.0f * kDegree, 1e-5f);

    // A wall where that eye would stand: the next try turns back towards the
    // first angle by a ninth of the way.
    control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
    const Vector3 target = camera.getTargetTarget();
    const Vector3 eye = KX3CameraMngr::calcEyePosition(target, 10.0f, -45.0f * kDegree, camera.getTargetAngles().getX());
    const Vector3 wall = eye + (target - eye) * 0.1f;  // a sweep starting inside it would not see it
    // The box stands a tenth of the way from the eye to the target, 1 unit at a distance of 10, so
    // the sweep meets it on its way out.
    boxes.addBox(btVector3(wall.getX(), wall.getY(), wall.getZ()), btVector3(0.15f, 0.15f, 0.15f), 2);
    boxes.world()->updateAabbs();
    camera.clearFlags(KX3CameraMngr::kNoWallSweep);
    control().frameConversation(m_b, 10.0f, 0.0f, -1.0f);
    const float turned = camera.getTargetAngles().getY();
    EXPECT_LT(turned, -50.0f * kDegree);
    EXPECT_GT(turned, behind);
    // If the first angle were -135 degrees, a ninth of the way from -45 would be (-135 + 45) / 9 =
    // -10, which gives -55. The tolerance is 2 degrees.
    EXPECT_NEAR(turned + 45.0f * kDegree, (behind + 45.0f * kDegree) / 9.0f, 2.0f * kDegree);
}

// Alone with the subject, the partner is framed from its look point: two of
// one height two apart are seen level, not from below the partner's feet.
TEST_F(EventControlOnMap, ASinglePartnerIsFramedFromItsLookPoint) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    camera.setFlags(KX3CameraMngr::kNoWallSweep);
    m_a->setPosition(Vector3(0, 0, 0));
    m_a->setRotation(Vector3(0, 0, 0));
    m_a->setSize(0, 1.6f);
    m_b->setPosition(Vector3(0, 0, 2));
    m_b->setSize(0, 1.6f);
    control().addParticipant(m_a);
    float look[3] = {};
    m_a->getLookPoint(0.0f, look);
    ASSERT_GT(look[1], 1.0f) << "the look point is the partner's head";
    // The automatic angle and an explicit one are both tried, since the point the partner is
    // framed from must not depend on which is used.
    for (const float angle : {-1.0f, 30.0f}) {
        control().frameConversation(m_b, 4.0f, 0.0f, angle);
        // 0.15 radians is about 8.6 degrees, enough for small differences between the two look
        // points but not for a view up from the feet.
        EXPECT_LT(std::fabs(camera.getTargetAngles().getX()), 0.15f) << "pitch " << camera.getTargetAngles().getX()
                                                                     << " at angle " << angle;
    }
}

TEST_F(EventControlOnMap, AGroupIsNotFramedAgainAlongTheLineTheCameraLooksAlong) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    camera.setFlags(KX3CameraMngr::kNoWallSweep);
    CharWork* subject = m_field->addCharacter(302);
    ASSERT_NE(subject, nullptr);
    // The two participants stand at -1 and 1, so the group's centre is the origin, and the subject
    // looks at it from 4 away along the z axis.
    m_a->setPosition(Vector3(-1, 0, 0));
    m_b->setPosition(Vector3(1, 0, 0));
    subject->setPosition(Vector3(0, 0, 4));
    control().addParticipant(m_a);
    control().addParticipant(m_b);
    // The camera looks elsewhere: the automatic angle as it comes.
    camera.setTarget(Vector3(20, 0, 4), 0.0f, 0, 0);
    control().frameConversation(subject, 8.0f, 0.0f, -1.0f);
    // Seen from the subject, the camera's target lay off to the side, so this yaw comes without
    // the extra turn.
    const float first = camera.getTargetAngles().getY();
    // Now it looks at the group's centre from the subject: 20 degrees further.
    camera.setTarget(Vector3(0, 0, 0), 0.0f, 0, 0);
    control().frameConversation(subject, 8.0f, 0.0f, -1.0f);
    // Only the size of the turn is checked, not its side.
    EXPECT_NEAR(std::fabs(camera.getTargetAngles().getY() - first), 20.0f * 0.017453292f, 1e-4f);
}

TEST_F(EventControlOnMap, OnlyFreeEventCharactersLoseTheirLook) {
    CharWork* hidden = m_field->addCharacter(302);
    ASSERT_NE(hidden, nullptr);
    m_a->setCharFlagsWord(0x20000);
    m_b->setCharFlagsWord(0);
    // The third character has the event bit and is also hidden by 0x40, which alone must keep it
    // from being changed.
    hidden->setCharFlagsWord(0x20000 | 0x40);
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        for (CharWork* c : {m_a, m_b, hidden}) {
            // Set again in each pass, because the pass before has cleared m_a's target. m_b looks
            // at m_a and the other two look at m_b.
            c->setLookAtObject(m_b == c ? m_a : m_b, 1.0f, true);
        }
        control().resetParticipantLookAt(reset);
        EXPECT_NE(m_a->m_lookTarget, nullptr) << "without a player nothing changes";
        // The player is lent only for this one call and taken away again, so the next pass also
        // starts without one.
        m_field->m_player = m_b;
        control().resetParticipantLookAt(reset);
        m_field->m_player = nullptr;
        EXPECT_EQ(m_a->m_lookTarget, nullptr);
        EXPECT_EQ(m_b->m_lookTarget, m_a) << "not an event character";
        EXPECT_EQ(hidden->m_lookTarget, m_b) << "hidden";
    }
}

TEST_F(EventControlOnMap, ASpritePlacedInViewFacesTheCameraAtItsPointOfTheView) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    // The camera stands at (1, 2, 3), turned about two axes, so a mistake in either angle or in
    // their order moves the expected point.
    const Zizuz::Math::Matrix4 view =
        Zizuz::Math::Matrix4::translation(Vector3(1, 2, 3)) * Zizuz::Math::Matrix4::rotationY(0.8f) *
        Zizuz::Math::Matrix4::rotationX(-0.3f);
    camera.setView(view, Zizuz::Math::Matrix4::identity());
    const Zizuz::Math::Matrix4 toView = Zizuz::Math::affineInverse(view);
    // The camera looks along its negative third axis, hence the sign.
    const Vector3 forward = -view.getCol(2).getXYZ();
    CustomSprite sprite(0);
    // The 2D values are all set to something else than their defaults, so the checks below can see
    // them being cleared.
    sprite.setPosition(30, 40, 0);
    sprite.setAngle(1.0f);
    sprite.setScale(2, 2);
    // Half a pixel of a 1080-line screen at pixel scale 540: half a unit of the scale.
    const float shift = 540.0f * 1.5f * 0.5f / 540.0f;
    // The shift is 540 * 1.5 * 0.5 / 540 = 0.75, taken off both offsets: in view space the sprite
    // lands at (0.4 - 0.75, -0.25 - 0.75, -6), that is (-0.35, -1.0, -6).
    placeSpriteInView(&sprite, 6.0f, 0.4f, -0.25f, 1.5f, 540.0f, false);
    const Vector3 at(sprite.m_position3D[0], sprite.m_position3D[1], sprite.m_position3D[2]);
    // Taken back into view space, the point can be compared with the very numbers given to the
    // call, whatever way the camera is turned.
    const Vector3 inView = (toView * Zizuz::Math::Vector4(at, 1.0f)).getXYZ();
    EXPECT_NEAR(inView.getX(), 0.4f - shift, 1e-4f);
    EXPECT_NEAR(inView.getY(), -0.25f - shift, 1e-4f);
    EXPECT_NEAR(inView.getZ(), -6.0f, 1e-4f) << "in front of the camera";
    // Facing the camera: its third axis points back at the eye.
    EXPECT_NEAR(sprite.m_rotation3D[0], std::asin(forward.getY()), 1e-5f);
    // The sprite's third axis is the reverse of the view direction, so the yaw is taken from both
    // components negated.
    EXPECT_NEAR(sprite.m_rotation3D[1], std::atan2(-forward.getX(), -forward.getZ()), 1e-5f);
    EXPECT_EQ(sprite.m_scale3D[2], 1.5f);
    EXPECT_EQ(sprite.m_position[0], 0.0f) << "the 2D placement is cleared";
    EXPECT_EQ(sprite.m_angle, 0.0f);
    EXPECT_EQ(sprite.m_scale[0], 1.0f);

    // At a character: the direction from the eye to it is the forward axis, no pitch.
    m_a->setPosition(Vector3(4, 0, 9));
    // From the eye to the character is (3, -2, 6), of length 7. One unit further along that line
    // puts x at 4 + 3/7 = 4.43 and z at 9 + 6/7 = 9.86.
    placeSpriteAtCharacter(&sprite, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, m_a);
    const Vector3 toCharacter = Zizuz::Math::normalize(Vector3(4, 0, 9) - Vector3(1, 2, 3));
    EXPECT_NEAR(sprite.m_position3D[0], 4.0f + toCharacter.getX(), 1e-4f);
    EXPECT_NEAR(sprite.m_position3D[2], 9.0f + toCharacter.getZ(), 1e-4f);
    // The line from the eye falls by 2 over its length of 7, yet the sprite stays upright and only
    // turns about the vertical axis.
    EXPECT_EQ(sprite.m_rotation3D[0], 0.0f);
    EXPECT_NEAR(sprite.m_rotation3D[1], std::atan2(-toCharacter.getX(), -toCharacter.getZ()), 1e-5f);

    // The transform by kind; other kinds and no sprite do nothing.
    setSpriteTransform(1, &sprite, 90.0f, 0.0f, 180.0f);
    EXPECT_NEAR(sprite.m_rotation3D[0], 1.5707963f, 1e-5f);
    EXPECT_NEAR(sprite.m_rotation3D[2], 3.1415927f, 1e-5f);
    setSpriteTransform(2, &sprite, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(sprite.m_scale3D[1], 3.0f);
    setSpriteTransform(0, &sprite, 7.0f, 8.0f, 9.0f);
    EXPECT_EQ(sprite.m_position3D[1], 8.0f);
    // The zeros would show in the position's 8 and the scale's 3 if an unknown kind were taken for
    // one of those two.
    setSpriteTransform(3, &sprite, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(sprite.m_position3D[1], 8.0f);
    EXPECT_EQ(sprite.m_scale3D[1], 3.0f);
    setSpriteTransform(0, nullptr, 1.0f, 1.0f, 1.0f);
}

TEST_F(EventControlOnMap, OnlyATimedTurnOfMoreThanADegreePlaysTheTurn) {
    ASSERT_TRUE(m_a->loadAniScript("chr_turner", false, false));
    struct Case {
        float yaw;
        float time;
        std::uint32_t flags;
        bool turns;
    };
    // Each of the first three rows breaks one condition: a time above 0, a turn of more than a
    // degree, and bit 0x1 not set. The last two meet them all and differ only in bit 0x2.
    const Case cases[] = {
        {1.5f, 0.0f, 0, false},           // at once
        {0.5f * 0.017453292f, 0.5f, 0, false},  // half a degree
        {1.5f, 0.5f, 0x1, false},         // asked not to
        {1.5f, 0.5f, 0, true},
        {1.5f, 0.5f, 0x2, true},          // the plain timed turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        m_a->stopScriptThread(4);
        m_a->stopTurn();
        // The character faces 0 again without a turn under way, so the angle left to turn is
        // exactly the row's yaw.
        m_a->setRotation(Vector3(0, 0, 0));
        const float to[3] = {0.0f, c.yaw, 0.0f};
        control().turnCharacter(m_a, to, c.time, c.flags);
        EXPECT_EQ(m_a->isAniFunctionRunning(0, "AniTurn"), c.turns);
        // Bit 0x2 selects a turn at a constant rate; it has no say in whether the animation plays.
        EXPECT_EQ(m_a->m_constantRateTurn, (c.flags & 0x2) != 0 ? 1 : 0);
        if (c.time == 0.0f) {
            // With a time of 0 the angle is already reached when the call returns, without a step
            // of the field.
            EXPECT_FLOAT_EQ(m_a->getRotation().getY(), c.yaw);
        }
    }
}

}  // namespace
