#include "src/tool/Tessaly/tessaly_dlg.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/driver.h"
#include "src/tool/Tessaly/game_assign_dlg.h"
#include "src/tool/Tessaly/game_pad_dlg.h"
#include "src/tool/Tessaly/input_dlg.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/src/tool/Tessaly/tool_test_support.h"

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

namespace Driver = Platform::Ui::Driver;
using Tessaly::CTessalyDlg;
using Tessaly::SettingFields;
using TestSupport::ModalScript;

// Facts that raise no specification warning, so scripts that expect only the dialog are not met by
// a message box. The warning test starts from these facts and lowers the two memory figures.
Tessaly::SystemFacts goodMachine() {
    Tessaly::SystemFacts facts;
    facts.version = {true, true, 10, 0};
    facts.memoryKnown = true;
    // 16 GiB in bytes, 17,179,869,184. The ull suffix matters, since shifting a plain 32-bit int
    // this far would overflow.
    facts.physicalMemory = 16ull << 30;
    facts.videoMemoryMiB = 4095;
    return facts;
}

class TessalyDlgTest : public TestSupport::ToolFixture {
protected:
    // The base SetUp must run first because it creates m_root and m_state, which the lines below
    // and the helpers use. The per-user folder is made here, so a test that finds no settings file
    // knows that the dialog wrote none, not that the folder was missing.
    void SetUp() override {
        ToolFixture::SetUp();
        ASSERT_TRUE(Platform::Ui::initialize());
        makeFolder();
        m_environment.programFolder = (m_root / "install").string();
        m_environment.systemFacts = [] { return goodMachine(); };
        m_environment.displayModes = [] {
            // Tests depend on this order: item 2 of the resolution list is expected to be 2560 x
            // 1440. They also depend on 3840 x 2160 being absent, as it serves as the unsupported
            // size.
            return std::vector<Platform::Ui::DisplayModeInfo>{{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}, {1280, 1024, 60}};
        };
        // The desktop size equals one of the modes above, so the fallback for an unsupported size
        // can be seen in the list as 1920 x 1080.
        m_environment.desktopSize = [](int& width, int& height) {
            width = 1920;
            height = 1080;
            return true;
        };
    }
    // Encodes the fields with the tool's own writer. Tests call it before they construct the
    // dialog that is to show these values.
    void writeSettings(const SettingFields& fields) {
        const auto bytes = Tessaly::settingFileBytes(fields);
        TestSupport::writeBytes(m_state->settingPath, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    // Reads through the tool's own reader, so a saved value is checked by a round trip. The locale
    // is the one the fixture puts in the tool state.
    SettingFields savedSettings() {
        return Tessaly::readSettingFile(m_state->settingPath, "ja-JP");
    }
    // A stand-in game program that leaves a file when it starts.
    std::filesystem::path installStandIn() {
        // The path below the install folder must agree with what gameProgramPath builds from
        // programFolder, or the dialog would not find the script.
        const std::filesystem::path program = m_root / "install" / "bin" / "Win64" / "korvane";
        std::filesystem::create_directories(program.parent_path());
        const std::filesystem::path marker = m_root / "game_started";
        // The script writes its argument count to a .tmp file and then renames it, so the marker
        // never exists half written for a test that polls for it. The stream is a temporary and
        // closes at the end of this statement, before the program can be run.
        std::ofstream(program) << "#!/bin/sh\necho \"$#\" > '" << marker.string() << ".tmp'\nmv '" << marker.string()
                               << ".tmp' '" << marker.string() << "'\n";
        ::chmod(program.c_str(), 0755);
        return marker;
    }

    // Handed to each dialog's constructor. A test that needs other facts replaces the member
    // before constructing the dialog.
    Tessaly::ToolEnvironment m_environment;
};

TEST_F(TessalyDlgTest, OpensInEachLanguageWithItsTexts) {
    const struct {
        int language;
        const char* caption;
        const char* screenModeLabel;
        const char* windowed;
        const char* saveAndStart;
        const char* presetHighest;
    } cases[] = {
        {0, "Quenvale no Torvik コンフィグ", "スクリーンモード", "ウィンドウ", "保存して起動", "最高"},
        {1, "Quenvale之Torvik 遊戲設定", "螢幕模式", "視窗", "保存並啟動", "最高"},
        {2, "Quenvale의 Torvik 컨피그", "스크린 모드", "윈도우", "저장 후 시작", "매우 높음"},
    };
    const char* testDir = std::getenv("KORVANE_TEST_BINARY_DIR");
    for (const auto& testCase : cases) {
        SettingFields fields = Tessaly::toolDefaultSettings("");
        fields.language = testCase.language;
        writeSettings(fields);
        // Constructed inside the loop, so each round opens with the language just written to the
        // file.
        CTessalyDlg dialog(m_environment);
        ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView* box) {
            // The streamed text is evaluated only when the assertion fails, so box is not
            // dereferenced while it is null.
            ASSERT_EQ(box, nullptr) << "unexpected box: " << box->text();
            EXPECT_EQ(dialog.caption(), testCase.caption);
            EXPECT_EQ(dialog.itemText(1042), testCase.screenModeLabel);
            EXPECT_EQ(dialog.itemText(1000), testCase.windowed);
            EXPECT_EQ(dialog.itemText(1), testCase.saveAndStart);
            EXPECT_EQ(dialog.itemText(1129), testCase.presetHighest);
            // The language list names each language by string 132 plus its number, looked up with
            // language 0 whatever the dialog's language: for language 2 that is string 134.
            EXPECT_EQ(dialog.itemText(1008), Tessaly::localizedString(132 + testCase.language, 0));
            EXPECT_EQ(dialog.itemText(1002), "1920 x 1080");
            EXPECT_FALSE(dialog.isItemVisible(1010));
            EXPECT_FALSE(dialog.isItemVisible(1019));
            EXPECT_TRUE(dialog.isItemEnabled(1011));
            if (testDir != nullptr) {
                Platform::Ui::pumpEvents(50);
                const std::string picture = std::string(testDir) + "/tessaly_main_dialog_" +
                                            std::to_string(testCase.language) + ".png";
                EXPECT_TRUE(Driver::saveWindowImage(dialog, picture));
            }
            // Button 2 cancels without saving. Button 3 saves and closes, and button 1 saves and
            // starts the game.
            Driver::click(dialog, 2);
        });
        dialog.doModal();
    }
}

// Every shown text of a dialog whole once GTK has laid it out, as GTK
// reports it (a loaded machine may take a while to size the window again);
// the picture is kept in the build folder to look at.
void expectWholeTexts(Platform::Ui::Dialog& dialog, const std::string& name) {
    std::vector<int> cutControls;
    // cutControls keeps the latest reading, so if the wait runs out the message below names the
    // controls that were still cut.
    TestSupport::pumpUntil([&] {
        cutControls = Driver::controlsWithCutText(dialog);
        return cutControls.empty();
    }, 10000);
    std::string cut;
    for (int control : cutControls) {
        cut += " " + std::to_string(control) + " \"" + dialog.itemText(control) + "\"";
    }
    EXPECT_TRUE(cut.empty()) << name << " cuts the texts of" << cut;
    if (const char* testDir = std::getenv("KORVANE_TEST_BINARY_DIR")) {
        EXPECT_TRUE(Driver::saveWindowImage(dialog, std::string(testDir) + "/tessaly_whole_texts_" + name + ".png"));
    }
}

// The templates' places are the least: controls grow to their texts, in
// each language, also after the language is changed on screen.
TEST_F(TessalyDlgTest, EveryDialogShowsEveryTextWholeInEachLanguage) {
    // One main dialog goes through the three languages on screen, while the smaller dialogs below
    // take their language in the constructor and are built anew for each.
    CTessalyDlg dialog(m_environment);
    ModalScript mainScript([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView* box) {
        ASSERT_EQ(box, nullptr);
        for (int language : {0, 1, 2}) {
            Driver::chooseListItem(dialog, 1008, language);
            expectWholeTexts(dialog, "main_" + std::to_string(language));
        }
        Driver::click(dialog, 2);
    });
    dialog.doModal();
    for (int language : {0, 1, 2}) {
        const std::string suffix = "_" + std::to_string(language);
        Tessaly::CGamePadDlg pad(language);
        ModalScript padScript([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
            expectWholeTexts(pad, "pad" + suffix);
            Driver::click(pad, 2);
        });
        pad.doModal();
        Tessaly::CGameAssignDlg keys(language);
        ModalScript keyScript([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
            expectWholeTexts(keys, "keys" + suffix);
            Driver::click(keys, 2);
        });
        keys.doModal();
        Tessaly::CInputDlg input(language, 0, {700, 500}, 1.0f);
        ModalScript inputScript([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
            input.showItem(1123, true);  // the note that a key is taken
            expectWholeTexts(input, "input" + suffix);
            Driver::click(input, 2);
        });
        input.doModal();
    }
}

TEST_F(TessalyDlgTest, PresetsSetTheirFieldsAndRefillTheControls) {
    const struct {
        int button;
        const char* frameRate;
        const char* antiAliasing;
        const char* shadow;
        // These are the expected ticks of boxes 1015 and 1017. Button 1125, for example, leaves
        // 1015 clear and ticks 1017.
        bool ssao, noMotionBlur;
    } presets[] = {
        {1125, "30fps", "なし", "低", false, true},
        {1126, "60fps", "FXAA", "中", false, false},
        {1127, "60fps", "4xMSAA", "高", true, false},
        {1129, "60fps", "8xMSAA", "最高", true, false},
    };
    CTessalyDlg dialog(m_environment);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        for (const auto& preset : presets) {
            // A resolution chosen on screen returns to the stored one.
            Driver::chooseListItem(dialog, 1002, 2);
            // The list was just moved to 2560 x 1440, so the 1920 x 1080 check below passes only
            // if the preset refilled the resolution too.
            Driver::click(dialog, preset.button);
            EXPECT_EQ(dialog.itemText(1001), preset.frameRate) << preset.button;
            EXPECT_EQ(dialog.itemText(1003), preset.antiAliasing) << preset.button;
            EXPECT_EQ(dialog.itemText(1004), preset.shadow) << preset.button;
            EXPECT_EQ(dialog.isChecked(1015), preset.ssao) << preset.button;
            EXPECT_EQ(dialog.isChecked(1017), preset.noMotionBlur) << preset.button;
            EXPECT_EQ(dialog.itemText(1002), "1920 x 1080") << preset.button;
        }
        Driver::click(dialog, 2);
    });
    dialog.doModal();
}

TEST_F(TessalyDlgTest, ChangingTheLanguageKeepsEveryOtherChoice) {
    CTessalyDlg dialog(m_environment);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        Driver::chooseListItem(dialog, 1000, 1);
        Driver::chooseListItem(dialog, 1002, 2);
        Driver::click(dialog, 1012);
        // One slider step is 0.2 of camera speed, so position 7 is saved as 1.4.
        Driver::moveSlider(dialog, 1011, 7);
        Driver::chooseListItem(dialog, 1008, 2);
        EXPECT_EQ(dialog.currentLanguage(), 2);
        EXPECT_EQ(dialog.caption(), "Quenvale의 Torvik 컨피그");
        EXPECT_EQ(dialog.itemText(1000), "전체 화면");
        EXPECT_EQ(dialog.itemText(1002), "2560 x 1440");
        // This and the shadow text were not touched by the script; they show that values the
        // dialog opened with survive the change as well.
        EXPECT_EQ(dialog.itemText(1003), "FXAA");
        EXPECT_EQ(dialog.itemText(1004), "최고");
        EXPECT_TRUE(dialog.isChecked(1012));
        Driver::click(dialog, 3);
    });
    EXPECT_EQ(dialog.doModal(), 3);
    SettingFields saved = savedSettings();
    EXPECT_EQ(saved.language, 2);
    // The saved value is not the list position: item 1 is stored as 3, and item 0 as 1 in the next
    // test.
    EXPECT_EQ(saved.screenMode, 3);
    EXPECT_EQ(saved.width, 2560);
    EXPECT_EQ(saved.height, 1440);
    EXPECT_TRUE(saved.skipLogos);
    EXPECT_FLOAT_EQ(saved.cameraSpeed, 1.4f);
    // Byte 28 stays 0 although item 2 of the resolution list was chosen; the choice is carried by
    // the width and height, 2560 and 1440.
    EXPECT_EQ(TestSupport::readBytes(m_state->settingPath)[28], 0) << "resolution index written";
}

TEST_F(TessalyDlgTest, ValuesWithoutAListItemShowAndSaveTheFirstItem) {
    SettingFields fields = Tessaly::toolDefaultSettings("");
    // Neither this screen mode nor the frame rate below has a list item. Both lists fall back to
    // their first item, and saving then stores that item's value, 1, in place of 2 and 4.
    fields.screenMode = 2;
    fields.frameRate = 4;
    fields.cameraSpeed = 3.0f;
    fields.width = 3840;
    fields.height = 2160;
    writeSettings(fields);
    CTessalyDlg dialog(m_environment);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        EXPECT_EQ(dialog.itemText(1000), "ウィンドウ");
        EXPECT_EQ(dialog.itemText(1001), "30fps");
        EXPECT_EQ(dialog.itemText(1002), "1920 x 1080") << "an unsupported size shows the desktop size";
        Driver::moveSlider(dialog, 1011, 25);
        Driver::click(dialog, 3);
    });
    dialog.doModal();
    SettingFields saved = savedSettings();
    EXPECT_EQ(saved.screenMode, 1);
    EXPECT_EQ(saved.frameRate, 1);
    EXPECT_EQ(saved.width, 1920);
    EXPECT_FLOAT_EQ(saved.cameraSpeed, 5.0f);
}

TEST_F(TessalyDlgTest, SliderFollowsTheCameraSpeed) {
    SettingFields fields = Tessaly::toolDefaultSettings("");
    writeSettings(fields);
    CTessalyDlg dialog(m_environment);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        Driver::moveSlider(dialog, 1011, 2);
        Driver::click(dialog, 3);
    });
    dialog.doModal();
    // Position 2 times 0.2. The float comparison allows for rounding, as 0.2 has no exact binary
    // form.
    EXPECT_FLOAT_EQ(savedSettings().cameraSpeed, 0.4f);
}

TEST_F(TessalyDlgTest, ConfirmWritesTheFilesAndStartsTheGame) {
    const std::filesystem::path marker = installStandIn();
    CTessalyDlg dialog(m_environment);
    // The script is called for the main dialog and again for the pad dialog that button 1006
    // opens, so it tells them apart by the window it is given.
    ModalScript script([&](Platform::Ui::Dialog* shown, Platform::Ui::MessageBoxView*) {
        if (shown == &dialog) {
            Driver::click(dialog, 1006);  // the pad dialog saves oskvar.bin on its confirm
            Driver::click(dialog, 1);
            return;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->templateId(), Tessaly::CGamePadDlg::kTemplateId);
        // Control numbers belong to their dialog: 1002 is the resolution list in the main dialog
        // but a different list here. Choosing item 13 must end as value 2 in padMap[12].
        Driver::chooseListItem(*shown, 1002, 13);
        Driver::click(*shown, 1);
    });
    EXPECT_EQ(dialog.doModal(), Platform::Ui::kResultOk);
    EXPECT_EQ(TestSupport::readBytes(m_state->settingPath).size(), 84u);
    EXPECT_EQ(TestSupport::readBytes(m_state->assignPath).size(), 216u);
    EXPECT_EQ(m_state->padMap[12], 2);
    // The game runs as its own process and may leave the marker after doModal has returned, so the
    // test polls for up to 400 times 5 ms, about two seconds.
    for (int i = 0; i < 400 && !std::filesystem::exists(marker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(std::filesystem::exists(marker)) << "the game was not started";
    std::ifstream in(marker);
    // An empty marker would leave -1 in place, so it cannot pass for a start without arguments.
    int arguments = -1;
    in >> arguments;
    EXPECT_EQ(arguments, 0);
}

TEST_F(TessalyDlgTest, CancelAndTheCloseCommandWriteNothing) {
    const std::filesystem::path marker = installStandIn();
    for (bool close : {false, true}) {
        CTessalyDlg dialog(m_environment);
        ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
            // Changes are made before leaving, so there is something that a wrong save would
            // write.
            Driver::click(dialog, 1129);
            Driver::click(dialog, 1013);
            if (close) Driver::requestClose(dialog);
            else Driver::click(dialog, 2);
        });
        EXPECT_EQ(dialog.doModal(), Platform::Ui::kResultCancel);
    }
    // Gives a wrongly started game a moment to leave its marker before its absence is checked.
    Platform::Ui::pumpEvents(100);
    EXPECT_FALSE(std::filesystem::exists(m_state->settingPath));
    EXPECT_FALSE(std::filesystem::exists(m_state->assignPath));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(TessalyDlgTest, AMissingGameEndsTheToolQuietly) {
    CTessalyDlg dialog(m_environment);
    int boxes = 0;
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView* box) {
        if (box != nullptr) {
            ++boxes;
            box->answer(Platform::kAnswerOk);
            return;
        }
        Driver::click(dialog, 1);
    });
    EXPECT_EQ(dialog.doModal(), Platform::Ui::kResultOk);
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(std::filesystem::exists(m_state->settingPath));
}

TEST_F(TessalyDlgTest, AMachineBelowTheSpecificationIsWarnedOnceBeforeTheDialogShows) {
    m_environment.systemFacts = [] {
        Tessaly::SystemFacts facts = goodMachine();
        facts.physicalMemory = 4ull << 30;
        facts.videoMemoryMiB = 512;
        return facts;
    };
    SettingFields fields = Tessaly::toolDefaultSettings("");
    fields.language = 1;
    writeSettings(fields);
    std::vector<std::string> shown;
    CTessalyDlg dialog(m_environment);
    ModalScript script([&](Platform::Ui::Dialog* window, Platform::Ui::MessageBoxView* box) {
        if (box != nullptr) {
            shown.push_back("box");
            EXPECT_EQ(box->text(), "由於未達最低規格，有可能無法正常執行遊戲");
            EXPECT_EQ(box->caption(), Platform::Ui::applicationName());
            EXPECT_EQ(box->flags(), Platform::kMessageBoxOk);
            box->answer(Platform::kAnswerOk);
            return;
        }
        shown.push_back("dialog");
        Driver::click(*window, 2);
    });
    dialog.doModal();
    // Comparing the whole list checks order and number together: a second warning would make three
    // entries.
    EXPECT_EQ(shown, (std::vector<std::string>{"box", "dialog"}));
}

TEST(GameProgramPath, MapsToTheInstallLayoutAndRefusesLongPaths) {
    std::string path;
    ASSERT_TRUE(Tessaly::gameProgramPath("/opt/game", path));
    EXPECT_EQ(path, "/opt/game/bin/Win64/korvane");
    ASSERT_TRUE(Tessaly::gameProgramPath("", path));
    // With an empty folder the front of the path depends on where the test runs, so only the tail
    // is looked for.
    EXPECT_NE(path.find("/bin/Win64/korvane"), std::string::npos);
    // 259 characters fit with the terminator; 260 do not.
    const std::string tail = "/bin/Win64/korvane";
    // The tail has 18 characters, so 240 letters and the leading slash make 259 in all. The next
    // line uses one letter more, is refused, and must also clear the path left by this call.
    EXPECT_TRUE(Tessaly::gameProgramPath("/" + std::string(259 - tail.size() - 1, 'a'), path));
    EXPECT_FALSE(Tessaly::gameProgramPath("/" + std::string(260 - tail.size() - 1, 'a'), path));
    EXPECT_TRUE(path.empty());
}

}  // namespace
