// The viewer mode on a real field whose characters are made of the model
// kit: entering it, the tutorial that holds input and the missing one, an
// attachment refused for its element, the character changes (also one
// the field cannot make), the action cooldown, a photo refused while the
// indicator runs, and the map change that makes the script start it again.
#include "game/title/viewer/viewer_mode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/asset_loader.h"
#include "game/app/viewer_progress.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_object.h"
#include "game/missions/item_manager.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using CharaViewer::Chara;
using CharaViewer::ViewerMode;
using N = std::int64_t;
using S = std::string;

TblTool::Row chara(N id, const S& name, double vrRadius = 0.5) {
    return TblTool::schemaRow("CharaParam", {{"id", id},
                                             {"name", name},
                                             {"altName", S("alt ") + name},
                                             {"cameraHigh", 1.7},
                                             {"cameraLow", 0.4},
                                             {"vrRadius", vrRadius},
                                             {"unlockFlag", N{0}},
                                             {"altNameFlag", N{0}}});
}

TblTool::Row action(N id, const S& function) {
    return TblTool::schemaRow("ActionParam", {{"charaId", id},
                                              {"vrWarning", N{0}},
                                              {"aniFunction", function},
                                              {"displayName", S("do ") + function},
                                              {"unlockFlag", N{0}}});
}

TblTool::Row stage(const S& map) {
    return TblTool::schemaRow("MapParam", {{"mapName", map},
                                           {"displayName", S("stage ") + map},
                                           {"maxDistance", 6.0},
                                           {"focusDistance", 4.0},
                                           {"blurLevel", N{2}},
                                           {"blurStrength", 0.5},
                                           {"unlockFlag", N{0}}});
}

class ViewerModeTest : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        m_nameRows = {nameRow(29, "Lead", "CH_LEAD", "chr_lead"), nameRow(5, "Second", "CH_SECOND")};
        FieldChrCommands::writeFiles();
        writeScript("scripts/ani/dat/chr_lead.dat", ".script chr_lead\n.function AniWave\nAniWave:\n  wait 1000\n  end\n");
        writeMap("m0200", "Ops version=1\n  MapSetting\n");
        // Character 40 has no name row: the field cannot make it.
        // Character 5 fades in VR from any eye: its radius holds the map.
        writeTable("t_charaviewer", {chara(29, "Lead"), chara(5, "Second", 500.0), chara(40, "Nobody"), action(29, "AniWave"),
                                     stage("m0100"), stage("m0200")});
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The application read the table at its start.
        ASSERT_NE(m_app.getTables().charaViewer, nullptr);
        ASSERT_EQ(m_app.getTables().charaViewer->charaParams.count(), 3u);
        CharaViewer::installCharaViewer();
    }
    void TearDown() override {
        CharaViewer::Viewer::setImplMaker(nullptr);
        FieldChrCommands::TearDown();
    }
    ViewerMode& mode() { return *static_cast<ViewerMode*>(m_field->getCharaViewer()->getImpl()); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
        }
    }
    const CharaViewer::DataTable::CharaParam* row(std::int32_t id) {
        return m_app.getTables().charaViewer->findChara(id);
    }
    std::size_t count(std::uint32_t level, const std::string& text) {
        const std::vector<std::string> lines = m_sink.lines();
        const std::vector<std::uint32_t> levels = m_sink.levels();
        std::size_t n = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            n += levels[i] == level && lines[i].find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // One frame with the framework action pressed (2 confirms, 1 cancels).
    void press(std::uint32_t action) {
        m_app.setActionHoldFrames(action, 1);
        frames(1);
        m_app.setActionHoldFrames(action, 0);
    }
    // The field passes no input to the system dialog: the test steps its
    // choice menu, moving the cursor down `downs` rows before deciding.
    void answer(int downs) {
        ListMenu& choice = m_app.choiceMenu;
        for (int k = 0; k < 30; ++k) {
            choice.update(1.0f / 60.0f);
        }
        for (int n = 0; n < downs; ++n) {
            m_app.setActionHoldFrames(14, 1);
            choice.update(1.0f / 60.0f);
            m_app.setActionHoldFrames(14, 0);
            choice.update(1.0f / 60.0f);
        }
        m_app.setActionHoldFrames(2, 1);
        choice.update(1.0f / 60.0f);
        m_app.setActionHoldFrames(2, 0);
        for (int k = 0; k < 30 && choice.isOpen(); ++k) {
            choice.update(1.0f / 60.0f);
        }
    }
    // A frame as the game runs it: the field, then the windows' step, in
    // which the system dialog reads the presses the field left.
    void gameFrame() {
        frames(1);
        updateDrawList(m_app.windowLists[0], 1.0f / 60.0f);
    }
    bool settle(Chara& chara, int limit = 120) {
        for (int k = 0; k < limit && chara.isBusy(); ++k) {
            frames(1);
        }
        return !chara.isBusy();
    }
};

TEST_F(ViewerModeTest, StartingShowsCharacterTwentyNineAndAMissingTutorialLeavesInputOn) {
    m_field->startCharaViewer();
    ASSERT_NE(m_field->getCharaViewer(), nullptr);
    ASSERT_NE(m_field->getCharaViewer()->getImpl(), nullptr) << "the installed viewer mode";
    frames(1);
    EXPECT_EQ(mode().getState(), ViewerMode::kMain);
    ASSERT_NE(mode().getChara(), nullptr);
    CharWork* shown = mode().getChara()->getCharacter();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getId(), 29);
    EXPECT_EQ(m_field->getViewerChara(), shown);
    EXPECT_EQ(mode().getMapRow(), &m_app.getTables().charaViewer->mapParams[0]);
    // No system script holds the tutorial: it counts as seen and the
    // camera takes input.
    EXPECT_TRUE(m_sink.contains(1, "TU_CharaViewer cannot be started"));
    EXPECT_TRUE(m_app.isTutorialSeen(ViewerProgress::kViewerTutorial));
    EXPECT_TRUE(mode().getCamera().isInputEnabled());
    EXPECT_FALSE(m_field->isCharaViewerDone());
}

// With "TU_CharaViewer" in the system script the first entry runs it:
// neither the menu nor the camera takes input until it ends; the entry
// after that goes straight to input.
TEST_F(ViewerModeTest, TheFirstEntryRunsTheTutorialWithInputOffUntilItEnds) {
    using CharaViewer::Menu;
    writeScript("scripts/scena/dat/system.dat",
                ".script system\n.function \"TU_CharaViewer\" @Tutorial\nTutorial:\n  wait 500\n  return\n");
    ASSERT_NE(m_app.getSystemScript(), nullptr);
    ASSERT_NE(Script::Load(m_app.getSystemScript(), "data/scripts/scena/dat/system.dat", 3, true), nullptr);
    ASSERT_FALSE(m_app.isTutorialSeen(ViewerProgress::kViewerTutorial));

    m_field->startCharaViewer();
    frames(20);
    ASSERT_TRUE(mode().isTutorialRunning());
    EXPECT_FALSE(mode().getCamera().isInputEnabled());
    Menu& menu = *mode().getMenu();
    ASSERT_EQ(menu.getState(), Menu::kNavigate);
    press(14);
    EXPECT_EQ(menu.getRow(), 0) << "the menu ignores the press";
    press(10);
    frames(1);
    EXPECT_EQ(mode().getState(), ViewerMode::kMain) << "no help while the tutorial runs";
    EXPECT_FALSE(m_app.isTutorialSeen(ViewerProgress::kViewerTutorial));

    for (int k = 0; k < 120 && mode().isTutorialRunning(); ++k) {
        frames(1);
    }
    ASSERT_FALSE(mode().isTutorialRunning());
    EXPECT_TRUE(m_app.isTutorialSeen(ViewerProgress::kViewerTutorial));
    EXPECT_TRUE(mode().getCamera().isInputEnabled());
    press(14);
    EXPECT_EQ(menu.getRow(), 1) << "input from the frame it ended";
    EXPECT_FALSE(m_sink.contains(1, "TU_CharaViewer cannot be started"));

    EXPECT_TRUE(m_field->finishCharaViewer());
    m_field->startCharaViewer();
    frames(20);
    EXPECT_FALSE(mode().isTutorialRunning()) << "seen once";
    EXPECT_TRUE(mode().getCamera().isInputEnabled());
    EXPECT_TRUE(m_field->finishCharaViewer());
}

// The second attachment's list while the first slot holds an element-1
// ribbon: the items of that element are listed marked as clashing, and
// choosing one is refused with text 378 (the list stays, the slot keeps
// its item); the message closes on confirm; an item of another element is
// put on, though not while the character is still changing.
TEST_F(ViewerModeTest, AnAttachmentSharingAnElementIsListedMarkedAndRefusedWithItsMessage) {
    using CharaViewer::Menu;
    const auto attachment = [](N id, const char* name, N element) {
        return TblTool::schemaRow("item", {{"id", id},
                                           {"ownerId", N{0xFFFF}},
                                           {"stackMax", N{1}},
                                           {"category", N{194}},
                                           {"area", element},
                                           {"name", S(name)}});
    };
    writeTable("t_item", {attachment(301, "Ribbon", 1), attachment(302, "Bow", 1), attachment(303, "Pin", 2)});
    writeTable("t_text", {TblTool::schemaRow("TextTableData", {{"id", N{378}}, {"text", S("It clashes")}})});
    GameDataTables& tables = m_app.getTables();
    delete tables.item;
    tables.item = new ItemTable();
    delete tables.text;
    tables.text = new TextTable();
    for (const std::uint32_t id : {301u, 302u, 303u}) {
        m_app.getSystemSaveData().setItemObtained(id);
    }
    ItemManager& items = *m_app.getItemManager();
    items.area().equipment[29][6] = 301;
    items.area().equipment[29][7] = Chara::kEmpty;
    items.area().equipment[29][8] = Chara::kEmpty;

    m_field->startCharaViewer();
    frames(20);
    Menu& menu = *mode().getMenu();
    ASSERT_EQ(menu.getState(), Menu::kNavigate);
    for (int n = 0; n < 3; ++n) {
        press(14);
    }
    ASSERT_EQ(menu.getRow(), 3) << "the second attachment";
    press(2);
    frames(1);
    ASSERT_EQ(menu.getState(), Menu::kAttachmentList);
    const ListMenu& list = menu.getList()->menu;
    ASSERT_EQ(list.getCount(), 4) << "none, ribbon, bow, pin";
    const struct {
        std::int64_t value;
        bool clashes;
    } kEntries[] = {{-1, false}, {301, true}, {302, true}, {303, false}};
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(list.getEntry(i), nullptr);
        EXPECT_EQ(list.getEntry(i)->value, kEntries[i].value);
        EXPECT_EQ((list.getEntry(i)->flags & Menu::kClashEntry) != 0, kEntries[i].clashes);
    }

    press(14);
    press(14);
    ASSERT_EQ(list.getCursorData(), 302);
    press(2);
    frames(1);
    EXPECT_TRUE(m_app.isSystemMessageOpen(false)) << "refused with its message";
    EXPECT_EQ(menu.getState(), Menu::kAttachmentList) << "the list stays";
    EXPECT_EQ(menu.requestCode(), 0);
    EXPECT_EQ(items.getEquip(29, 7), Chara::kEmpty);
    press(2);
    frames(1);
    EXPECT_FALSE(m_app.isSystemMessageOpen(false)) << "confirm closes it";
    EXPECT_EQ(menu.getState(), Menu::kAttachmentList);

    // While the character is changing a decision is refused: the list stays.
    Chara& chara = *mode().getChara();
    chara.setCostume(4999);
    frames(1);
    ASSERT_TRUE(chara.isBusy());
    press(14);
    ASSERT_EQ(list.getCursorData(), 303);
    press(2);
    frames(1);
    ASSERT_TRUE(chara.isBusy());
    EXPECT_EQ(menu.getState(), Menu::kAttachmentList);
    EXPECT_EQ(menu.requestCode(), 0);
    EXPECT_EQ(items.getEquip(29, 7), Chara::kEmpty);
    ASSERT_TRUE(settle(chara));

    press(2);
    frames(1);
    ASSERT_TRUE(settle(chara));
    EXPECT_EQ(items.getEquip(29, 7), 303);
    EXPECT_EQ(items.getEquip(29, 6), 301) << "the ribbon stays on";
    EXPECT_FALSE(m_app.isSystemMessageOpen(false));
}

TEST_F(ViewerModeTest, WhileItRunsTheViewerHoldsTheFieldCameraOnTheCharacterAndHidesTheHud) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    m_field->showFieldHud(0.0f, 0xFF);
    ASSERT_EQ(m_field->getActionMenu().getShownParts(), 0xFFu);
    const std::uint32_t flagsBefore = camera.getFlags();
    m_field->startCharaViewer();
    EXPECT_EQ(m_field->getActionMenu().getShownParts(), 0u) << "the HUD fades while the viewer runs";
    frames(30);
    ASSERT_EQ(mode().getState(), ViewerMode::kMain);
    ASSERT_EQ(mode().getMenu()->getState(), CharaViewer::Menu::kNavigate);
    const CharWork* shown = mode().getChara()->getCharacter();
    ASSERT_NE(shown, nullptr);
    // Her middle as the view shows it: an eighth of the view's width right
    // of the screen's middle while the menu holds the left, at the height
    // the viewer looks at, from the viewer's distance.
    const auto onScreen = [&]() {
        const Zizuz::Math::Vector3 middle(shown->getPosition().getX(), mode().getCamera().getHeight(),
                                          shown->getPosition().getZ());
        const Zizuz::Math::Vector4 clip = camera.m_viewProjectionMatrix * Zizuz::Math::Vector4(middle, 1.0f);
        return Zizuz::Math::Vector3(clip.getX() / clip.getW(), clip.getY() / clip.getW(),
                                    Zizuz::Math::length(camera.getEye() - middle));
    };
    const Zizuz::Math::Vector3 framed = onScreen();
    EXPECT_NEAR(framed.getX(), 0.25f, 0.01f) << "across";
    EXPECT_NEAR(framed.getY(), 0.0f, 0.01f) << "up";
    const float side = mode().getCamera().getDistance() * std::tan(camera.getParam().fov * 0.5f) * camera.m_aspect * 0.25f;
    EXPECT_NEAR(framed.getZ(), std::sqrt(mode().getCamera().getDistance() * mode().getCamera().getDistance() + side * side),
                0.01f)
        << "from the viewer's distance";
    // The exit question takes the input; the camera stays where the viewer
    // put it.
    press(9);
    frames(10);
    ASSERT_EQ(mode().getState(), ViewerMode::kExitConfirm);
    EXPECT_NEAR(onScreen().getX(), framed.getX(), 0.001f);
    EXPECT_NEAR(onScreen().getY(), framed.getY(), 0.001f);
    answer(0);
    for (int k = 0; k < 60 && !m_field->isCharaViewerDone(); ++k) {
        frames(1);
    }
    ASSERT_TRUE(m_field->finishCharaViewer());
    // The finish gives back what the start took.
    EXPECT_EQ(camera.getFlags() & 0x54u, flagsBefore & 0x54u) << "the field's follow and smoothing";
    EXPECT_EQ(m_field->getActionMenu().getShownParts(), 0xFFu) << "the HUD";
    frames(2);
    // The field's follow again: its look-ahead puts the target a tenth
    // before the followed point.
    EXPECT_NEAR(Zizuz::Math::length(camera.getLiveTarget() - camera.getFollowTarget()), 0.1f, 0.001f);
}

TEST_F(ViewerModeTest, ACharacterChangeEmptiesTheOldSlotsAndAFailedOneKeepsTheCharacter) {
    m_field->startCharaViewer();
    frames(1);
    Chara& chara = *mode().getChara();
    ItemManager& items = *m_app.getItemManager();
    for (std::uint32_t n = Chara::kCostumeSlot; n <= Chara::kColorSlot; ++n) {
        items.area().equipment[29][n] = static_cast<std::uint16_t>(100 + n);
    }
    chara.requestChara(row(29));
    EXPECT_FALSE(chara.isBusy()) << "the row already shown: nothing";

    chara.requestChara(row(5));
    EXPECT_TRUE(chara.isBusy());
    // The next character, once made, comes with a control word on its
    // model: the swap clears it.
    for (int k = 0; k < 120 && m_field->findChara(5) == nullptr; ++k) {
        frames(1);
    }
    ASSERT_NE(m_field->findChara(5), nullptr);
    ASSERT_NE(m_field->findChara(5)->getModel(), nullptr);
    m_field->findChara(5)->setControllerWord(0x21);
    EXPECT_EQ(m_field->findChara(5)->getControllerWord(), 0x21u);
    ASSERT_TRUE(settle(chara));
    ASSERT_NE(chara.getCharacter(), nullptr);
    EXPECT_EQ(chara.getCharacter()->getId(), 5);
    EXPECT_EQ(chara.getCharacter()->getControllerWord(), 0u) << "the swapped-in model's control word";
    EXPECT_EQ(m_field->findChara(29), nullptr) << "the old character left the field";
    for (std::uint32_t n = Chara::kCostumeSlot; n <= Chara::kColorSlot; ++n) {
        EXPECT_EQ(items.getEquip(29, n), Chara::kEmpty) << n;
    }

    CharWork* before = chara.getCharacter();
    m_sink.clear();
    chara.requestChara(row(40));
    ASSERT_TRUE(settle(chara)) << "a character the field cannot make does not hold the viewer";
    EXPECT_EQ(chara.getCharacter(), before);
    EXPECT_EQ(chara.getRow(), row(5));
    EXPECT_TRUE(m_sink.contains(1, "character 40 could not be made"));
    EXPECT_EQ(chara.getState(), Chara::kIdle);
}

// A costume whose model is the one worn fades the character out and in
// again without a rebuild; one with another model goes through the
// rebuild (its release state) and changes the model.
TEST_F(ViewerModeTest, ACostumeOfTheSameModelFadesWithoutARebuild) {
    const auto costumeRow = [](N item, const char* model) {
        return TblTool::schemaRow("AttachTableData", {{"chrId", N{29}},
                                                      {"slotKind", N{5}},
                                                      {"itemId", item},
                                                      {"textA", S("null")},
                                                      {"textB", S(model)},
                                                      {"textC", S("")}});
    };
    writeTable("t_attach", {costumeRow(900, "CH_LEAD"), costumeRow(901, "CH_LEAD2")});
    GameDataTables& tables = m_app.getTables();
    delete tables.attachEquip;
    tables.attachEquip = new AttachEquipTable();
    // The packages only need to be there: the kit makes every model.
    writeText("data/asset/D3D11/CH_LEAD.pkg", "-");
    writeText("data/asset/D3D11/CH_LEAD2.pkg", "-");

    m_field->startCharaViewer();
    frames(15);
    Chara& chara = *mode().getChara();
    CharWork* shown = chara.getCharacter();
    ASSERT_NE(shown, nullptr);
    ASSERT_STREQ(shown->getModelName(), "CH_LEAD");
    ASSERT_FLOAT_EQ(chara.getFade(), 1.0f);
    // A loader that finds the packages, given back however the test ends.
    FAssetLoader loader;
    loader.setPresentedFrameSource([](void*) -> std::uint16_t { return 0; }, nullptr);
    struct Installed {
        KX3App& app;
        ~Installed() { app.m_assetLoader = nullptr; }
    } installed{m_app};
    m_app.m_assetLoader = &loader;
    ASSERT_TRUE(loader.exists("CH_LEAD2", nullptr));
    // The states met and the lowest fade until the character is idle.
    const auto change = [&](std::uint16_t item, std::vector<std::int32_t>& states) {
        float lowest = 1.0f;
        chara.setCostume(item);
        for (int k = 0; k < 200 && (chara.isBusy() || chara.getFade() < 1.0f); ++k) {
            if (chara.getState() != Chara::kIdle && (states.empty() || states.back() != chara.getState())) {
                states.push_back(chara.getState());
            }
            frames(1);
            loader.processAsyncLoads();
            lowest = std::min(lowest, chara.getFade());
        }
        return lowest;
    };
    const FDaeController* model = shown->getModel();
    std::vector<std::int32_t> same;
    EXPECT_FLOAT_EQ(change(900, same), 0.0f) << "faded out";
    EXPECT_FALSE(chara.isBusy());
    EXPECT_FLOAT_EQ(chara.getFade(), 1.0f) << "and in again";
    EXPECT_EQ(same, (std::vector<std::int32_t>{Chara::kChangeCostume}));
    EXPECT_EQ(chara.getCharacter(), shown);
    EXPECT_EQ(shown->getModel(), model) << "not rebuilt";
    // The packages hold no asset: their loads fail, are logged and count as
    // finished, so the change did not wait for ever.
    EXPECT_TRUE(m_sink.contains(1, "CH_LEAD did not load"));

    std::vector<std::int32_t> other;
    (void)change(901, other);
    EXPECT_FALSE(chara.isBusy());
    ASSERT_GE(other.size(), 2u);
    EXPECT_EQ(other[0], Chara::kChangeCostume);
    EXPECT_EQ(other[1], Chara::kReleaseCostume) << "rebuilt";
    EXPECT_STREQ(shown->getModelName(), "CH_LEAD2");
}

TEST_F(ViewerModeTest, TwoActionPressesWithinASecondPlayOnce) {
    m_field->startCharaViewer();
    frames(1);
    Chara& chara = *mode().getChara();
    CharWork* shown = chara.getCharacter();
    chara.playAction(0);
    EXPECT_TRUE(shown->isAniFunctionRunning(0, "AniWave"));
    EXPECT_FLOAT_EQ(chara.getCooldown(), 1.0f);
    frames(30);
    shown->stopScriptThread(0);
    chara.playAction(0);
    EXPECT_FALSE(shown->isAniFunctionRunning(0, "AniWave")) << "the second press within the second";
    EXPECT_NEAR(chara.getCooldown(), 0.5f, 0.02f);
    frames(31);
    EXPECT_FLOAT_EQ(chara.getCooldown(), 0.0f);
    chara.playAction(0);
    EXPECT_TRUE(shown->isAniFunctionRunning(0, "AniWave"));
    frames(61);
    chara.playAction(1);
    chara.playAction(-1);
    EXPECT_FLOAT_EQ(chara.getCooldown(), 0.0f) << "indexes past the actions play nothing";
}

TEST_F(ViewerModeTest, AMapChosenEndsTheModeAndTheFinishAsksForTheMapThenStartsAgain) {
    m_field->startCharaViewer();
    frames(1);
    const CharaViewer::Menu* menu = mode().getMenu();
    const CharaViewer::Help* help = mode().getHelp();
    mode().applyRequest(8, nullptr, 1);
    frames(1);
    EXPECT_TRUE(m_field->isCharaViewerDone());
    EXPECT_EQ(m_app.viewerFlag, 1) << "the viewer runs";
    EXPECT_FALSE(m_field->finishCharaViewer()) << "a map is pending";
    EXPECT_EQ(m_app.viewerFlag, 1) << "the viewer goes on on the next map";
    ASSERT_NE(m_field->getCharaViewer(), nullptr) << "kept for the start on the new map";
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_EQ(mode().getChara(), nullptr);
    EXPECT_EQ(m_field->getViewerChara(), nullptr);
    EXPECT_EQ(mode().getState(), ViewerMode::kIdle);
    for (int step = 0; step < 10 && m_app.isMapChangeRequested(); ++step) {
        frames(1);
    }
    EXPECT_STREQ(m_app.getCurrentMapName(), "m0200");
    ASSERT_NE(m_field->getCharaViewer(), nullptr) << "the waiting viewer outlives the map";
    m_field->startCharaViewer();
    frames(1);
    EXPECT_EQ(mode().getMenu(), menu) << "the widgets are kept across the map change";
    EXPECT_EQ(mode().getHelp(), help);
    EXPECT_EQ(mode().getMapRow(), &m_app.getTables().charaViewer->mapParams[1]);
    ASSERT_NE(mode().getChara(), nullptr);
    EXPECT_NE(mode().getChara()->getCharacter(), nullptr) << "a new character on the new map";
    // Choosing a map past the table ends the mode without a change.
    mode().applyRequest(8, nullptr, 7);
    frames(1);
    EXPECT_TRUE(m_field->finishCharaViewer());
    EXPECT_EQ(m_field->getCharaViewer(), nullptr);
    EXPECT_EQ(m_app.viewerFlag, 0) << "over for good";
}

TEST_F(ViewerModeTest, TheExitQuestionsSecondAnswerGoesBackToMainAndItsFirstLeaves) {
    m_field->startCharaViewer();
    frames(20);
    EXPECT_EQ(m_field->getCameraMngr().getSecondFlags() & 0x20u, 0x20u) << "the camera's mark while the viewer runs";
    press(9);
    frames(1);
    ASSERT_EQ(mode().getState(), ViewerMode::kExitConfirm);
    ASSERT_TRUE(m_app.isChoiceOpen());
    frames(5);
    EXPECT_EQ(mode().getState(), ViewerMode::kExitConfirm) << "no answer yet";

    answer(1);
    std::vector<std::int32_t> seen;
    for (int k = 0; k < 60 && mode().getState() != ViewerMode::kMain; ++k) {
        frames(1);
        if (mode().getState() != -1 && (seen.empty() || seen.back() != mode().getState())) {
            seen.push_back(mode().getState());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{ViewerMode::kExitConfirm, ViewerMode::kShowUi, ViewerMode::kMain}));
    EXPECT_FALSE(m_field->isCharaViewerDone());
    EXPECT_TRUE(mode().getKeyHelp()->isVisible());
    // Input is back: the exit input asks again, and yes leaves.
    press(9);
    frames(1);
    ASSERT_EQ(mode().getState(), ViewerMode::kExitConfirm);
    answer(0);
    for (int k = 0; k < 60 && !m_field->isCharaViewerDone(); ++k) {
        frames(1);
    }
    EXPECT_TRUE(m_field->isCharaViewerDone());
    EXPECT_TRUE(m_field->finishCharaViewer());
    EXPECT_EQ(m_field->getCharaViewer(), nullptr);
    EXPECT_EQ(m_field->getCameraMngr().getSecondFlags() & 0x20u, 0u) << "cleared when the viewer is over";
}

// In VR the exit input asks only once it is let go, and only when it was
// held fewer than 30 frames; a photo is refused; the question hides the
// menu and its second answer gives it back.
TEST_F(ViewerModeTest, InVrTheExitAsksOnAShortPressLetGoAndAPhotoIsRefused) {
    using CharaViewer::Menu;
    m_field->startCharaViewer();
    frames(20);
    (void)m_field->setVrMode(true);
    ASSERT_TRUE(m_field->isVrMode());
    frames(2);
    ASSERT_EQ(mode().getMenu()->getState(), Menu::kNavigate);
    // Held for the frames given, then let go (the release lasts one frame).
    const auto holdExit = [&](std::uint32_t held) {
        for (std::uint32_t k = 1; k <= held; ++k) {
            m_app.setActionHoldFrames(9, k);
            frames(1);
            ASSERT_EQ(mode().getState(), ViewerMode::kMain) << "nothing while it is held, frame " << k;
        }
        m_app.setActionHoldFrames(9, 0);
        frames(1);
        m_app.resetInputState();
    };

    press(0);
    m_app.resetInputState();
    frames(1);
    EXPECT_EQ(mode().getState(), ViewerMode::kMain) << "no photo in VR";
    EXPECT_FALSE(mode().getSaveIcon()->m_visibleMark);

    holdExit(40);
    frames(2);
    EXPECT_EQ(mode().getState(), ViewerMode::kMain) << "held too long";
    EXPECT_FALSE(m_app.isChoiceOpen());

    holdExit(29);
    for (int k = 0; k < 30 && mode().getState() != ViewerMode::kExitConfirm; ++k) {
        frames(1);
    }
    ASSERT_EQ(mode().getState(), ViewerMode::kExitConfirm);
    EXPECT_EQ(mode().getMenu()->getState(), Menu::kClosed) << "the question hides the menu";
    answer(1);
    for (int k = 0; k < 60 && mode().getState() != ViewerMode::kMain; ++k) {
        frames(1);
    }
    ASSERT_EQ(mode().getState(), ViewerMode::kMain);
    for (int k = 0; k < 60 && mode().getMenu()->getState() != Menu::kNavigate; ++k) {
        frames(1);
    }
    EXPECT_EQ(mode().getMenu()->getState(), Menu::kNavigate) << "the menu it hid comes back";
    EXPECT_FALSE(m_field->isCharaViewerDone());
    (void)m_field->setVrMode(false);
}

TEST_F(ViewerModeTest, TheMenusEndRowAsksAndTheQuestionGetsThePressThatAnswersIt) {
    m_field->startCharaViewer();
    frames(20);
    press(12);
    ASSERT_EQ(mode().getMenu()->getRow(), 8);
    press(2);
    frames(2);
    ASSERT_EQ(mode().getState(), ViewerMode::kExitConfirm);
    for (int k = 0; k < 40; ++k) {
        gameFrame();
    }
    // Yes is the first choice: one press, which the menu must leave alone.
    m_app.setActionHoldFrames(2, 1);
    gameFrame();
    m_app.setActionHoldFrames(2, 0);
    for (int k = 0; k < 60 && !m_field->isCharaViewerDone(); ++k) {
        gameFrame();
    }
    EXPECT_TRUE(m_field->isCharaViewerDone()) << "state " << mode().getState();
    EXPECT_EQ(mode().getMenu()->getState(), CharaViewer::Menu::kNavigate) << "no list opened by the answer";
}

TEST_F(ViewerModeTest, APhotoClosesTheMenuAndIsRefusedWhileTheIndicatorRuns) {
    m_field->startCharaViewer();
    frames(20);
    ASSERT_EQ(mode().getMenu()->getState(), CharaViewer::Menu::kNavigate) << "opened and settled";
    m_app.setActionHoldFrames(0, 1);
    frames(1);
    m_app.setActionHoldFrames(0, 0);
    EXPECT_FALSE(mode().getCamera().isInputEnabled()) << "no camera input during the photo";
    std::vector<std::int32_t> seen;
    for (int k = 0; k < 120 && mode().getState() != ViewerMode::kMain; ++k) {
        frames(1);
        // A state just pushed or resumed shows -1 until its first run.
        if (mode().getState() != -1 && (seen.empty() || seen.back() != mode().getState())) {
            seen.push_back(mode().getState());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{ViewerMode::kPhotoPrepare, ViewerMode::kPhoto, ViewerMode::kMain}));
    EXPECT_EQ(mode().getMenu()->getState(), CharaViewer::Menu::kClosed) << "the menu stays closed after the photo";
    EXPECT_FLOAT_EQ(mode().getCamera().getFramingOffset(), 0.0f) << "the character centred for the photo";
    EXPECT_GT(mode().getPhotoTimer(), 2.0f);
    EXPECT_TRUE(mode().getCamera().isInputEnabled());
    m_app.setActionHoldFrames(0, 1);
    frames(1);
    m_app.setActionHoldFrames(0, 0);
    EXPECT_EQ(mode().getState(), ViewerMode::kMain) << "the indicator still runs";
}

TEST_F(ViewerModeTest, TheMenuWrapsItsRowsAndRequestsOnlyWhatChanges) {
    using CharaViewer::Menu;
    m_field->startCharaViewer();
    frames(20);
    Menu& menu = *mode().getMenu();
    ASSERT_EQ(menu.getState(), Menu::kNavigate);
    EXPECT_STREQ(menu.rowText(0), "Lead");
    EXPECT_STREQ(menu.rowText(6), "do AniWave");
    EXPECT_TRUE(menu.isNewIconShown(0)) << "characters not looked at yet";
    EXPECT_TRUE(menu.isNewIconShown(7));
    EXPECT_FALSE(menu.isNewIconShown(8));

    press(12);
    EXPECT_EQ(menu.getRow(), 8) << "up from the first row";
    press(14);
    EXPECT_EQ(menu.getRow(), 0);

    // The character already shown: the list closes without a request.
    press(2);
    frames(1);
    ASSERT_EQ(menu.getState(), Menu::kCharaList);
    ASSERT_NE(menu.getList(), nullptr);
    EXPECT_EQ(menu.getList()->menu.getCount(), 3);
    press(2);
    frames(1);
    EXPECT_EQ(menu.getState(), Menu::kNavigate);
    EXPECT_FALSE(mode().getChara()->isBusy()) << "no change asked for";
    EXPECT_TRUE(ViewerProgress(m_app.getSystemSaveData()).isCharaSeen(0)) << "the entry decided on was seen";
    EXPECT_TRUE(menu.isNewIconShown(0)) << "two characters are still new";

    // An action is always played, also the one selected.
    for (int n = 0; n < 6; ++n) {
        press(14);
    }
    ASSERT_EQ(menu.getRow(), 6);
    press(2);
    frames(1);
    ASSERT_EQ(menu.getState(), Menu::kActionList);
    press(2);
    EXPECT_EQ(menu.requestCode(), 7);
    frames(1);
    EXPECT_TRUE(mode().getChara()->getCharacter()->isAniFunctionRunning(0, "AniWave")) << "applied the next frame";
    EXPECT_FALSE(menu.isNewIconShown(6)) << "its only action was seen";

    // Another character: the menu asks, the stage changes.
    for (int n = 0; n < 3; ++n) {
        press(14);
    }
    ASSERT_EQ(menu.getRow(), 0);
    press(2);
    frames(1);
    press(14);
    press(2);
    EXPECT_EQ(menu.requestCode(), 1);
    frames(1);
    ASSERT_TRUE(settle(*mode().getChara()));
    EXPECT_EQ(mode().getChara()->getCharacter()->getId(), 5);
    EXPECT_EQ(mode().getCharaId(), 5) << "kept for the next start";
    EXPECT_STREQ(menu.rowText(0), "Second");
}

TEST_F(ViewerModeTest, TheHelpOpensOnItsButtonAndClosesBackToMain) {
    m_field->startCharaViewer();
    frames(20);
    press(10);
    frames(1);
    EXPECT_EQ(mode().getState(), ViewerMode::kHelp);
    ASSERT_NE(mode().getHelp(), nullptr);
    EXPECT_TRUE(mode().getHelp()->isActive());
    EXPECT_FALSE(mode().getCamera().isInputEnabled());
    EXPECT_STREQ(mode().getHelp()->getPictureName(), CharaViewer::Help::kPicture);
    for (int k = 0; k < 30 && mode().getHelp()->getState() != CharaViewer::Help::kShown; ++k) {
        frames(1);
    }
    ASSERT_EQ(mode().getHelp()->getState(), CharaViewer::Help::kShown);
    press(1);  // cancel closes it
    for (int k = 0; k < 60 && mode().getState() != ViewerMode::kMain; ++k) {
        frames(1);
    }
    EXPECT_EQ(mode().getState(), ViewerMode::kMain);
    EXPECT_EQ(mode().getHelp()->getState(), CharaViewer::Help::kIdle);
    EXPECT_TRUE(mode().getCamera().isInputEnabled());
}

// Turning VR on moves the help and switches the key guide's bar on the
// next update, and back; in VR the help hides a shown menu and gives it
// back when it closes, but opens no menu that was closed before it.
TEST_F(ViewerModeTest, VrMovesTheHelpAndTheGuideAndTheHelpGivesBackOnlyAShownMenu) {
    using CharaViewer::Menu;
    m_field->startCharaViewer();
    frames(20);
    CharaViewer::Help& help = *mode().getHelp();
    CharaViewer::KeyHelp& keys = *mode().getKeyHelp();
    Menu& menu = *mode().getMenu();
    const auto expectLayout = [&](bool vr) {
        EXPECT_FLOAT_EQ(help.getPosition().getX(), vr ? 40.0f : 370.0f);
        EXPECT_FLOAT_EQ(help.getPosition().getY(), vr ? 100.0f : 75.0f);
        EXPECT_EQ(keys.getBar(false)->isHiddenInTree(), vr) << "the flat screen's bar";
        EXPECT_EQ(keys.getBar(true)->isHiddenInTree(), !vr) << "the VR bar";
    };
    expectLayout(false);
    (void)m_field->setVrMode(true);
    frames(1);
    expectLayout(true);

    const auto helpOpenAndClose = [&] {
        press(10);
        for (int k = 0; k < 60 && help.getState() != CharaViewer::Help::kShown; ++k) {
            frames(1);
        }
        ASSERT_EQ(help.getState(), CharaViewer::Help::kShown);
        EXPECT_NE(menu.getState(), Menu::kNavigate) << "no menu under the help";
        press(1);
        for (int k = 0; k < 60 && mode().getState() != ViewerMode::kMain; ++k) {
            frames(1);
        }
        ASSERT_EQ(mode().getState(), ViewerMode::kMain);
        frames(30);
    };
    ASSERT_EQ(menu.getState(), Menu::kNavigate);
    helpOpenAndClose();
    EXPECT_EQ(menu.getState(), Menu::kNavigate) << "the menu it hid is back";

    press(1);  // closes the menu
    for (int k = 0; k < 60 && menu.getState() != Menu::kClosed; ++k) {
        frames(1);
    }
    ASSERT_EQ(menu.getState(), Menu::kClosed);
    helpOpenAndClose();
    EXPECT_EQ(menu.getState(), Menu::kClosed) << "a closed menu stays closed";

    (void)m_field->setVrMode(false);
    frames(1);
    expectLayout(false);
}

TEST_F(ViewerModeTest, InVrAnEyeWithinTheRadiusFadesTheIdleCharacterOut) {
    m_field->startCharaViewer();
    frames(1);
    Chara& chara = *mode().getChara();
    chara.requestChara(row(5));
    ASSERT_TRUE(settle(chara));
    frames(15);
    EXPECT_FLOAT_EQ(chara.getFade(), 1.0f) << "faded in after the change";
    (void)m_field->setVrMode(true);
    ASSERT_TRUE(m_field->isVrMode());
    frames(2);
    EXPECT_LT(chara.getFade(), 1.0f);
    frames(12);
    EXPECT_FLOAT_EQ(chara.getFade(), 0.0f) << "0.2 s";
    // A change is not faded by the eyes: it runs its own fades first.
    chara.requestChara(row(29));
    frames(2);
    EXPECT_TRUE(chara.isBusy());
    ASSERT_TRUE(settle(chara));
    EXPECT_EQ(chara.getCharacter()->getId(), 29);
    frames(15);
    EXPECT_FLOAT_EQ(chara.getFade(), 1.0f) << "character 29's eyes stand outside its small radius";
    (void)m_field->setVrMode(false);
}

TEST_F(ViewerModeTest, TheAlternateLayoutTakesTheOtherPicture) {
    m_app.setButtonLayout(1);
    CharaViewer::Help help;
    help.build();
    EXPECT_STREQ(help.getPictureName(), CharaViewer::Help::kAlternatePicture);
    m_app.setButtonLayout(0);
}

TEST_F(ViewerModeTest, ThePhotoIndicatorShowsFourSecondsWithItsStripCycling) {
    m_field->startCharaViewer();
    frames(20);
    press(0);
    for (int k = 0; k < 120 && mode().getState() != ViewerMode::kMain; ++k) {
        frames(1);
    }
    CharaViewer::SaveIcon& icon = *mode().getSaveIcon();
    EXPECT_TRUE(icon.m_visibleMark);
    EXPECT_FLOAT_EQ(icon.getWorldAlpha(true), 1.0f);
    // 0.175 s a frame, four frames a cycle of 0.7 s.
    std::vector<std::int32_t> strip;
    for (int k = 0; k < 42; ++k) {
        frames(1);
        if (strip.empty() || strip.back() != icon.getStripFrame()) {
            strip.push_back(icon.getStripFrame());
        }
    }
    EXPECT_GE(strip.size(), 4u);
    for (std::size_t n = 1; n < strip.size(); ++n) {
        EXPECT_EQ(strip[n], (strip[n - 1] + 1) % 4) << n;
    }
    // The frames move the strip's texture coordinates; its quad stays.
    EXPECT_EQ(count(6, "createSprite is failed"), 0u);
    EXPECT_GE(icon.getRingAngle(), 0.0f);
    EXPECT_LT(icon.getRingAngle(), 360.0f);
    frames(4 * 60);
    EXPECT_FALSE(icon.m_visibleMark) << "four seconds after the photo";
    frames(30);
    EXPECT_FLOAT_EQ(icon.getWorldAlpha(true), 0.0f);
}

}  // namespace
