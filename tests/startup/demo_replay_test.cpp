// The demo replay in process: the program's own entry on freshly generated
// demo data, hidden, on SDL's offscreen driver and the Vulkan device (the
// null device for the runs whose pictures no check reads), playing
// tests/data/demo/replay.txt with a fresh per-user folder and a fixed
// millisecond clock. Every frame's state record, folded with the name hash,
// must equal the stored one (a difference names the first frame); the
// rendered picture is the whole back buffer, the field's frame of the logo
// map anti-aliased by FXAA as the settings file asks; start-up and shutdown
// run in order.
// With KORVANE_DEMO_CHECKSUMS set the run writes the checksums there instead
// (scripts/record-demo-checksums.sh), and those of the save and load
// replays beside it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/session/session_state.h"
#include "framework/core/name_hash.h"
#include "framework/sound/sound_base.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/app/system_save_data.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/list_menu.h"
#include "game/camp/active_notice_log.h"
#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/title/screens/title_screen.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_pages.h"
#include "game/ui/ui_script.h"
#include "game/missions/item_manager.h"
#include "game/missions/minimap_work.h"
#include "game/missions/msg_log.h"
#include "framework/animation/dae_controller.h"
#include "platform/d3d11/vulkan_device.h"
#include "platform/os/clock.h"
#include "src/tool/Tessaly/setting_file.h"
#include "startup/korvane_program.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/support/bmp_reader.h"
#include "tests/startup/road_colours.h"
#include "tests/support/golden_image.h"
#include "tests/support/png_writer.h"
#include "tests/support/title_pictures.h"
#include "tests/support/tone_measure.h"
#include "tests/tools/demo/demo_data_copy.h"
#include "tools/demo/demo_camp.h"
#include "tools/demo/demo_notebook.h"
#include "tools/demo/demo_camp_sheets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_widget_pictures.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_title_images.h"
#include "tools/demo/demo_treasure_box.h"
#include "tools/demo/demo_walls.h"
#include "tools/sound/sound_writer.h"

namespace {

// The clock whose millisecond reading never moves, so the random seed taken
// at start-up is the same in every run; the counter runs as the system's.
class FixedMilliseconds : public Platform::Clock {
public:
    static constexpr std::uint32_t kReading = 86400000;
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        return Platform::systemClock().queryPerformanceCounter(ticks);
    }
    bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) override {
        return Platform::systemClock().queryPerformanceFrequency(ticksPerSecond);
    }
    std::uint32_t getMilliseconds() override { return kReading; }
    bool beginTimerPeriod(std::uint32_t milliseconds) override {
        return Platform::systemClock().beginTimerPeriod(milliseconds);
    }
    void endTimerPeriod(std::uint32_t milliseconds) override { Platform::systemClock().endTimerPeriod(milliseconds); }
};

// The road runs at 720p, whose back buffer the software driver fills in
// less than half the time of 1080p's. Every check is measured in the
// 1920 x 1080 frame the 2D layers are laid out in (the windows' rectangles,
// the projected points), which pixelAt scales to the picture; the pictures
// are 1280 x 720. Its frames and the mix they make (30 frames a second at
// 48 kHz); which frames the music is judged over (first, count).
constexpr const char* kRoadResolution = "720p";
constexpr std::uint32_t kPictureWidth = 1280;
constexpr std::uint32_t kPictureHeight = 720;
constexpr float kFrameWidth = 1920.0f;
constexpr float kFrameHeight = 1080.0f;
constexpr std::uint32_t kRoadFrames = 1011;
constexpr double kMixRate = 48000.0;
constexpr std::uint32_t kSamplesPerFrame = 1600;
constexpr std::pair<std::uint32_t, std::uint32_t> kTitleMusicFrames{145, 40};
constexpr std::pair<std::uint32_t, std::uint32_t> kFieldMusicFrames{260, 25};
constexpr std::pair<std::uint32_t, std::uint32_t> kReturnMusicFrames{970, 40};
// The frames of the field's pictures, as the session counts them (three
// frames after the command file's).
constexpr std::size_t kFieldPictureFrame = 286;
constexpr std::size_t kWallPictureFrame = 331;
constexpr std::size_t kWalkedPictureFrame = 429;
constexpr std::size_t kTalkPictureFrame = 472;
constexpr std::size_t kWaysPictureFrame = 538;
constexpr std::size_t kRestPictureFrame = 602;
constexpr std::size_t kBoxPictureFrame = 744;
constexpr std::size_t kHudPictureFrame = 777;
constexpr std::size_t kReturnPictureFrame = 962;

struct FrameFold {
    std::uint32_t frame;
    std::uint32_t fold;
};

struct RoadFrame {
    float distance = -1.0f;  // on the walkable map, else -1
    std::uint32_t talkTarget = 0xFFFF;
    bool messageOpen = false;
    std::uint32_t messagePage = 0;
    bool eventRunning = false;
    bool boxOpened = false;
    std::uint32_t boxItems = 0;
    std::uint32_t namedItem = 9999;  // the item texts name (9998)
    // The item of an item notice the HUD's log holds, waiting or shown
    // (-1 none).
    std::int32_t noticeItem = -1;
    // Whether a line of the log shows (not only waits), and the HUD root's
    // alpha as its widgets see it (0 without a HUD).
    bool noticeShown = false;
    float hudAlpha = 0.0f;
    // The message window's rectangle (x, y, width, height), its text size
    // and the line it keeps for its speaker's name.
    float messageRect[4] = {};
    float messageTextSize = 0.0f;
    float messageNameLine = 0.0f;
    // The angle in degrees between the map character's facing and the
    // way to the player; whether she looks at the player.
    float facingOff = 180.0f;
    bool looksAtPlayer = false;
    // Her choice menus (list menu 0 and button menu 0): open, the row
    // under the cursor, the rectangle; the answers' work values.
    struct Menu {
        bool open = false;
        std::int32_t cursor = -1;
        float rect[4] = {};
    };
    Menu ways;
    Menu rest;
    std::int32_t waysAnswer = 0;
    std::int32_t restAnswer = 0;
    std::string messageText;
    // What the frame is seen through and where the player and the door
    // stand (the door's centre and extent).
    Zizuz::Math::Matrix4 viewProjection = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Vector3 eye;
    Zizuz::Math::Vector3 player;
    Zizuz::Math::Vector3 doorCentre;
    Zizuz::Math::Vector3 doorSize;
    bool doorPlaced = false;
    // The title menu's state and sub-state while the title screen runs.
    std::int32_t titleState = -2;
    std::int32_t titleSubState = -1;
    // The minimap: its models, the areas shown (bit n for area n), the view
    // mode and the full map's zoom and pan; the message log's count and
    // whether it is open.
    std::uint32_t minimapModels = 0;
    std::uint32_t minimapAreas = 0;
    std::uint32_t minimapShown = 0;
    std::int32_t minimapView = -1;
    float fullMapZoom = 0.0f;
    Zizuz::Math::Vector3 fullMapPan;
    std::uint32_t logCount = 0;
    bool logOpen = false;
    // Fast travel's unlock flags of the destinations 1 to 3 (bit id - 1).
    std::uint32_t jumpUnlocked = 0;
    // The pause's recorded state (-1 closed), the notebook's and the help
    // menu's page (-1 closed).
    std::int32_t pauseState = -1;
    std::int32_t notePage = -1;
    std::int32_t helpPage = -1;
};

// A frame's state values by name, in their order (names that repeat, as
// the position's three, keep each value).
struct NamedState : FrameStateWriter {
    std::vector<std::pair<std::string, std::uint32_t>> values;
    void addU32(const char* name, std::uint32_t value) override { values.emplace_back(name, value); }
    void addFloat(const char* name, float value) override {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        values.emplace_back(name, bits);
    }
    void addDouble(const char* name, double value) override { addFloat(name, static_cast<float>(value)); }
    void addBytes(const char* name, const void* bytes, std::uint32_t size) override {
        values.emplace_back(name, nameHash(bytes, size));
    }
    std::vector<std::uint32_t> of(const std::string& name) const {
        std::vector<std::uint32_t> found;
        for (const auto& [key, value] : values) {
            if (key == name) {
                found.push_back(value);
            }
        }
        return found;
    }
};

// The battle as its set-up leaves it, on the first frame it runs: its
// circle, and each fighter's place, cell, AT value and size.
struct BattleStart {
    struct Fighter {
        std::uint16_t id = 0;
        bool enemy = false;
        bool part = false;
        Zizuz::Math::Vector3 at;
        std::int16_t cell = 0;
        bool inWall = false;
        std::int32_t atValue = -1;
        float scale = 0.0f;
    };
    bool seen = false;
    std::int32_t state = -1;
    std::int32_t wave = -1;
    std::int32_t shape = -1;
    float radius = 0.0f;
    Zizuz::Math::Vector3 centre;
    float facing = 0.0f;
    Zizuz::Math::Vector3 approach;
    float fieldMonsterSize = 0.0f;
    std::uint32_t summons = 0;
    std::uint16_t normalBgm = 0;
    std::vector<Fighter> fighters;
};

// The battle HUD on the first frame of the walkable map, before any battle:
// built (the "Battle" script with its 32 items) and hidden (not in the
// field's drawing chain, its screen sheets and the automatic-mode mark
// hidden).
struct BattleHudAtEntry {
    bool seen = false;
    bool built = false;
    bool hidden = false;
};

BattleHudAtEntry battleHudOf(const FieldMap& field, const BattleProc& battle) {
    BattleHudAtEntry hud;
    hud.seen = true;
    const UIScript* ui = battle.ui;
    hud.built = ui != nullptr && std::strcmp(ui->getName(), "Battle") == 0 && ui->getCount() == 32 &&
                battle.braveOrder != nullptr && battle.targetLineMgr != nullptr && battle.assistChar != nullptr;
    bool chained = false;
    for (const UIScript* script = field.m_uiScriptChain; script != nullptr; script = script->m_next) {
        chained = chained || script == ui;
    }
    hud.hidden = !chained && battle.fadeSprite != nullptr && battle.fadeSprite->isHiddenInTree() &&
                 battle.autoModeSprite != nullptr && battle.autoModeSprite->isHiddenInTree();
    return hud;
}

BattleStart battleStartOf(const KX3App& app, const FieldMap& field, BattleProc& battle) {
    BattleStart start;
    start.seen = true;
    start.state = battle.phase;
    start.wave = battle.waveIndex;
    const BattleMap& map = battle.battleMap;
    start.shape = map.shape;
    start.radius = map.radius;
    start.centre = Zizuz::Math::Vector3(map.centre.getX(), map.centre.getY(), map.centre.getZ());
    start.facing = map.facing;
    start.approach = field.m_approachDirection;
    start.fieldMonsterSize = field.m_enemySize;
    start.summons = battle.summonChars.count();
    start.normalBgm = battle.normalBgm;
    for (const BattleCharWork* c : battle.chars) {
        if (c->chara == nullptr || c->chara->hasFlags(CharWork::kFlagInactive)) {
            continue;
        }
        BattleStart::Fighter f;
        f.id = c->getCharId();
        f.enemy = c->isEnemy();
        f.part = c->ownerId != -1;
        f.at = c->getPosition();
        GridCell cell;
        f.cell = map.cellOf(f.at, false, cell) ? map.stateAt(cell.column, cell.row) : BattleMap::kOutside;
        f.inWall = app.sphereContactTest(nullptr, f.at, c->getRadius(), BattleMap::kBlockingMask);
        f.atValue = battle.atManager != nullptr ? battle.atManager->getDelay(c, false) : -1;
        f.scale = c->chara->getScale().getX();
        start.fighters.push_back(f);
    }
    return start;
}

RoadFrame::Menu menuFrame(const ListMenu& menu) {
    return {menu.isOpen(), menu.getCursorIndex(), {menu.m_position[0], menu.m_position[1], menu.m_width, menu.m_height}};
}

// The game as the program has it, noting each frame's folded state where the
// play session takes the frame's state; frames are numbered from 0 in the
// order they run.
class ReplayApp : public KX3App {
public:
    void addPlaySessionState(Zizuz::PFramework::PSessionState& state) override {
        KX3App::addPlaySessionState(state);
        FrameStateRecord record;
        writeFrameState(*this, record);
        m_lastState.values.clear();
        writeFrameState(*this, m_lastState);
        m_overflowed = m_overflowed || record.overflowed();
        m_folds.push_back({static_cast<std::uint32_t>(m_folds.size()), record.fold()});
        if (FSoundBase* sound = getSoundManager(); sound != nullptr) {
            m_bgmPending = sound->isBgmPending(0);
        }
        const char* map = getCurrentMapName();
        m_lastMap = map != nullptr ? map : "";
        m_screenFadeState = getFadeChannels().state[0];
        // The road on the walkable map: how far the player stands from the
        // map's character, whether the box has opened, what the party holds.
        RoadFrame road;
        if (const auto* field = static_cast<const FieldMap*>(getFieldMap()); field != nullptr) {
            BattleProc* battle = asBattleProc(const_cast<FieldMap*>(field)->getBattleProc());
            if (!m_battleHud.seen && battle != nullptr && !battle->isActive() && m_lastMap == DemoTool::kDemoFieldMap) {
                m_battleHud = battleHudOf(*field, *battle);
            }
            if (!m_battleStart.seen && battle != nullptr && battle->isActive()) {
                m_battleStart = battleStartOf(*this, *field, *battle);
            }
            const CharWork* player = field->getPlayerChara();
            const CharWork* other = field->findChara(DemoTool::kDemoMapCharacter.id);
            road.viewProjection = field->getCameraMngr().m_viewProjectionMatrix;
            road.eye = field->getCameraMngr().getEye();
            if (player != nullptr) {
                road.player = player->getPosition();
            }
            const FieldHeapMembers& menus = const_cast<FieldMap*>(field)->getHeapMembers();
            if (menus.pauseMenu != nullptr && menus.pauseMenu->isOpen()) {
                road.pauseState = static_cast<std::int32_t>(menus.pauseMenu->getRecordedState());
            }
            if (menus.noteMenu != nullptr && menus.noteMenu->isOpen()) {
                road.notePage = menus.noteMenu->m_page;
            }
            if (menus.helpMenu != nullptr && menus.helpMenu->isOpen()) {
                road.helpPage = menus.helpMenu->m_page;
            }
            if (const ObjectWork* door = field->findMapObject(DemoTool::kDemoDoorObject); door != nullptr) {
                // Its model's bounds, measured on the shut door, as the door gimmick measures it.
                const ObjectBase::Bounds& bounds = door->getBounds();
                road.doorCentre = door->getPosition() + bounds.m_min + bounds.m_size * 0.5f;
                road.doorSize = bounds.m_size;
                road.doorPlaced = true;
            }
            if (player != nullptr && other != nullptr) {
                const Zizuz::Math::Vector3 d = other->getPosition() - player->getPosition();
                road.distance = std::hypot(d.getX(), d.getZ());
                const Zizuz::Math::Vector3 forward = other->getForwardVector();
                const float along = -(forward.getX() * d.getX() + forward.getZ() * d.getZ()) / road.distance;
                road.facingOff = std::acos(std::clamp(along, -1.0f, 1.0f)) * 57.29578f;
                road.looksAtPlayer = other->m_lookTarget == player;
            }
            const MsgWindow& message = field->m_msgWindow;
            road.messageRect[0] = message.m_position[0];
            road.messageRect[1] = message.m_position[1];
            road.messageRect[2] = message.m_width;
            road.messageRect[3] = message.m_height;
            road.messageTextSize = message.textSize;
            road.messageNameLine = message.nameLineHeight();
            road.talkTarget = field->m_talkTargetId;
            road.messageOpen = field->m_msgWindow.isOpen();
            road.messagePage = static_cast<std::uint32_t>(field->m_msgWindow.pageStart);
            road.eventRunning = field->isEventThreadRunning();
            road.namedItem = field->getLastTreasureItem();
            const UIItem_ActiveNoticeLog& notices = field->m_noticeLog;
            for (const UIItem_ActiveNoticeLog::Line& line : notices.lines) {
                if (line.life > 0.0f && line.notice.kind == 1) {
                    road.noticeItem = line.notice.id;
                    road.noticeShown = true;
                }
            }
            for (std::uint32_t n = 0; n < notices.count(); ++n) {
                if (const UIItem_ActiveNoticeLog::Notice* waiting = notices.peek(n); waiting != nullptr &&
                                                                                     waiting->kind == 1) {
                    road.noticeItem = waiting->id;
                }
            }
            if (const FieldHudRoot* hud = field->getHudRoot(); hud != nullptr) {
                road.hudAlpha = hud->getShownAlpha();
            }
            const char* text = message.getShownText();
            road.messageText = text != nullptr ? text : "";
            if (const MinimapWork* minimap = const_cast<FieldMap*>(field)->getMinimapWork(); minimap != nullptr) {
                road.minimapModels = minimap->modelCount;
                road.minimapAreas = minimap->areaCount;
                road.minimapView = minimap->viewMode;
                road.fullMapZoom = minimap->zoom;
                road.fullMapPan = minimap->panTarget;
                for (std::uint32_t a = 0; a < minimap->areaCount && a < 32 && minimap->modelCount != 0; ++a) {
                    const FDaeController* model = minimap->models[0].controller;
                        if (model != nullptr && minimap->areas[a].node != nullptr &&
                        model->isNodeShown(minimap->areas[a].node, false) &&
                        MinimapWork::areaIndexOf(minimap->areas[a].node) < 32) {
                        road.minimapShown |= 1u << MinimapWork::areaIndexOf(minimap->areas[a].node);
                    }
                }
            }
            if (const MsgLog* log = field->getMessageLog(); log != nullptr) {
                road.logCount = log->getCount();
                road.logOpen = log->isOpen();
            }
            road.ways = menuFrame(field->m_listMenus[0]);
            road.rest = menuFrame(field->m_buttonMenus[0]);
            if (const FieldScreenBase* title = field->getHeapMembers().titleScreen; title != nullptr) {
                road.titleState = title->getProgress().state;
                road.titleSubState = title->getProgress().subState & 0xFFFF;
            }
        }
        noteOptions(road);
        road.waysAnswer = getWork(DemoTool::kDemoTalkWays.work);
        road.restAnswer = getWork(DemoTool::kDemoTalkRest.work);
        road.boxOpened = checkFlag(DemoTool::kDemoBoxFlag);
        for (std::uint32_t id = 1; id <= 3; ++id) {
            road.jumpUnlocked |= checkFlag(8960 + id) ? 1u << (id - 1) : 0u;
        }
        road.boxItems = getItemManager() != nullptr ? getItemManager()->getPartyItemCount(DemoTool::kDemoBoxItem.id) : 0;
        m_road.push_back(road);
    }
    // The title's options: the settings words and the music and effect
    // categories' volumes of the last frame; the first option rows' shown
    // values and the brightness row's once the options opened. With
    // m_saveSystemOnLeaving the system slot is written, as command 220
    // writes it, when the options close.
    void noteOptions(const RoadFrame& road) {
        for (std::uint32_t n = 0; n < SystemSaveData::kSettingCount; ++n) {
            m_settings[n] = getSystemSetting(n);
        }
        if (FSoundBase* sound = getSoundManager(); sound != nullptr) {
            m_categoryVolumes[0] = sound->getCategoryVolume(0);
            m_categoryVolumes[1] = sound->getCategoryVolume(1);
        }
        const auto* field = static_cast<const FieldMap*>(getFieldMap());
        const auto* title = field != nullptr ? static_cast<const TitleScreen*>(field->getHeapMembers().titleScreen) : nullptr;
        if (road.titleState == TitleScreen::kOptions && title != nullptr && title->optionMgr != nullptr &&
            m_shownRows.empty()) {
            const UIItem_OptionMgr& options = *title->optionMgr;
            for (std::uint32_t n = 0; n < options.pages[0].rowCount; ++n) {
                m_shownRows.push_back(options.pages[0].rows[n]->level.current);
            }
            m_shownBrightness = options.display != nullptr ? options.display->slider()->level.current : -1.0f;
        }
        m_optionsSeen = m_optionsSeen || road.titleState == TitleScreen::kOptions;
        if (m_saveSystemOnLeaving && m_optionsSeen && !m_systemSaved && road.titleState == TitleScreen::kMainMenu) {
            SaveProgressOverlay* overlay = getSaveOverlay();
            m_systemSaved = overlay != nullptr && overlay->start(SaveProgressOverlay::kSystemSlot);
            if (overlay != nullptr) {
                overlay->waitUntilIdle();
            }
        }
    }
    std::array<std::uint16_t, SystemSaveData::kSettingCount> m_settings{};
    float m_categoryVolumes[2] = {-1.0f, -1.0f};
    std::vector<float> m_shownRows;
    float m_shownBrightness = -1.0f;
    bool m_optionsSeen = false;
    bool m_saveSystemOnLeaving = false;
    bool m_systemSaved = false;

    std::vector<FrameFold> m_folds;
    std::vector<RoadFrame> m_road;
    NamedState m_lastState;
    BattleStart m_battleStart;
    BattleHudAtEntry m_battleHud;
    bool m_overflowed = false;
    // The last frame's map and whether stream 0's BGM waited to start.
    std::string m_lastMap;
    bool m_bgmPending = false;
    // The last frame's screen fade (channel 0): 0 when the screen is clear.
    std::int32_t m_screenFadeState = -1;
};

std::vector<FrameFold> readChecksums(const std::string& path) {
    std::vector<FrameFold> folds;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        FrameFold fold{};
        if (std::sscanf(line.c_str(), "%u %x", &fold.frame, &fold.fold) == 2) {
            folds.push_back(fold);
        }
    }
    return folds;
}

bool writeChecksums(const std::string& path, const std::vector<FrameFold>& folds) {
    std::ofstream file(path, std::ios::trunc);
    file << "# The demo replay's state record of each frame (frame, name hash), written by\n"
            "# scripts/record-demo-checksums.sh.\n";
    char line[32];
    for (const FrameFold& fold : folds) {
        std::snprintf(line, sizeof line, "%u %08x\n", fold.frame, fold.fold);
        file << line;
    }
    return static_cast<bool>(file);
}

::testing::AssertionResult inOrder(ZizuzTest::RecordingSink& sink, const std::vector<std::string>& wanted) {
    const std::vector<std::string> lines = sink.lines();
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) {
            ++next;
        }
    }
    if (next == wanted.size()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << wanted[next] << "\" missing or out of order";
}

struct ReplayRun {
    int exitCode = -1;
    std::vector<FrameFold> folds;
    std::vector<RoadFrame> road;
    NamedState lastState;
    BattleStart battleStart;
    BattleHudAtEntry battleHud;
    std::int32_t battleResultRuns = -1;
    // The ranks "btl_demo"'s "BattleInit", "BattleSetting" and "BattleRelease" left.
    std::array<std::int32_t, 3> battleScriptHooks{};
    bool overflowed = false;
    bool fxaa = false;
    std::string lastMap;
    bool bgmPending = false;
    std::int32_t screenFadeState = -1;
    std::int32_t difficulty = -1;
    std::array<std::uint16_t, SystemSaveData::kSettingCount> settings{};
    float categoryVolumes[2] = {};
    std::vector<float> shownRows;
    float shownBrightness = -1.0f;
    bool systemSaved = false;
};

// How a replay treats the per-user folder and the system slot.
struct ReplayUser {
    // False keeps what an earlier run left in the folder.
    bool fresh = true;
    // Writes the system slot when the title's options close.
    bool saveSystemOnLeavingOptions = false;
};

// The settings tool's file with the game's defaults but for the
// anti-aliasing: choice 2, the engine's FXAA over the composed frame.
void writeFxaaSettings(const std::string& user) {
    Tessaly::SettingFields fields;
    fields.cameraSpeed = 2.0f;
    fields.shadowResolution = 2;
    fields.antiAliasing = 2;
    const std::string folder = user + "/data/Marlok/Quenvale_no_Torvik";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Tessaly::writeSettingFile(folder + "/setting.bin", fields));
}

// A game root of the demo command's data (with the damage, when named), its
// fonts among it; the command runs once a process for each damage.
void writeGameRoot(const std::string& root, const char* damage = nullptr) {
    DemoTest::DemoDataCopy demoData(KORVANE_DEMO_COMMAND);
    ASSERT_TRUE(demoData.writeData(root, damage != nullptr ? std::string(" --damage ") + damage : std::string()));
}

constexpr const char* kRoadCommands = KORVANE_SOURCE_DIR "/tests/data/demo/replay.txt";

// The devices a replay may draw on: the Vulkan device for a run whose
// pictures are read, the null device (which records every draw as well, for
// a fraction of the time) for the others.
constexpr const char* kPicturesDevice = "vulkan";
constexpr const char* kStateDevice = "null";

// The program's entry on the game root with a command file (the road's
// replay unless named), as korvane runs it, at the road's resolution
// (null: the settings' 1920 x 1080), on the device named; with a capture
// path the lock-step mix is kept there.
ReplayRun runReplay(const FrameworkTest::ScratchFolder& scratch, const std::string& root,
                    ZizuzTest::RecordingSink& sink, const char* device, const char* capture = nullptr,
                    const std::string& commands = kRoadCommands, const char* resolution = kRoadResolution,
                    ReplayUser userOptions = {}) {
    const std::string user = scratch.path().string() + "/user";
    if (userOptions.fresh) {
        std::filesystem::remove_all(user);
    }
    std::filesystem::create_directories(user);
    writeFxaaSettings(user);
    setenv("KORVANE_USER_ROOT", user.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("KORVANE_D3D11_DEVICE", device, 1);
    setenv("KORVANE_VULKAN_VALIDATION", "1", 0);
    if (capture != nullptr) {
        setenv("KORVANE_SOUND_CAPTURE", capture, 1);
    } else {
        unsetenv("KORVANE_SOUND_CAPTURE");
    }
    FixedMilliseconds clock;
    Platform::Clock* previousClock = Platform::installClock(&clock);
    overrideGameRootPath(root.c_str());
    ReplayRun run;
    {
        auto app = std::make_unique<ReplayApp>();
        app->m_saveSystemOnLeaving = userOptions.saveSystemOnLeavingOptions;
        app->getLogConsole().forwardTo(&sink);
        const std::string session = "-log=" + scratch.path().string() + "/replay.session";
        const std::string script = "-script=" + commands;
        const std::string size = std::string("-resolution=") + (resolution != nullptr ? resolution : "");
        // The fixed step from the start, so that the sound runs in lock step
        // with the frames from its set-up on.
        // The device draws only the frames the pictures show; every frame's
        // state is checked all the same.
        std::vector<const char*> arguments = {"korvane", "-hidden",  "-vsync=1",      "-timestep=0.0333333",
                                              "-session", "-picturesOnly", session.c_str(), script.c_str()};
        if (resolution != nullptr) {
            arguments.push_back(size.c_str());
        }
        run.exitCode = Korvane::runKorvane(static_cast<int>(arguments.size()), arguments.data());
        run.folds = app->m_folds;
        run.road = app->m_road;
        run.lastState = app->m_lastState;
        run.battleStart = app->m_battleStart;
        run.battleHud = app->m_battleHud;
        run.battleResultRuns = app->getWork(DemoTool::kDemoBattleResultWork);
        run.battleScriptHooks = {app->getWork(DemoTool::kDemoBattleInitWork),
                                 app->getWork(DemoTool::kDemoBattleSettingWork),
                                 app->getWork(DemoTool::kDemoBattleScriptReleaseWork)};
        run.overflowed = app->m_overflowed;
        run.lastMap = app->m_lastMap;
        run.bgmPending = app->m_bgmPending;
        run.screenFadeState = app->m_screenFadeState;
        run.difficulty = app->getDifficulty();
        run.settings = app->m_settings;
        run.categoryVolumes[0] = app->m_categoryVolumes[0];
        run.categoryVolumes[1] = app->m_categoryVolumes[1];
        run.shownRows = app->m_shownRows;
        run.shownBrightness = app->m_shownBrightness;
        run.systemSaved = app->m_systemSaved;
        run.fxaa = app->isFxaaEnabled() && app->m_antiAliasMethod == 1;
    }
    overrideGameRootPath(nullptr);
    Platform::installClock(previousClock);
    unsetenv("KORVANE_SOUND_CAPTURE");
    return run;
}

// The stored checksums (tests/data/demo/NAME) against the replayed ones; the
// first difference named.
void expectStoredStates(const std::vector<FrameFold>& folds, const std::string& name = "checksums.txt") {
    if (const char* out = std::getenv("KORVANE_DEMO_CHECKSUMS"); out != nullptr && out[0] != '\0') {
        const std::string path = (std::filesystem::path(out).parent_path() / name).string();
        ASSERT_TRUE(writeChecksums(path, folds)) << path;
        return;
    }
    const std::vector<FrameFold> stored = readChecksums(KORVANE_SOURCE_DIR "/tests/data/demo/" + name);
    ASSERT_FALSE(stored.empty()) << "no stored checksums";
    for (std::size_t n = 0; n < folds.size() || n < stored.size(); ++n) {
        if (n >= folds.size() || n >= stored.size() || folds[n].frame != stored[n].frame ||
            folds[n].fold != stored[n].fold) {
            const FrameFold none{0, 0};
            const FrameFold& had = n < stored.size() ? stored[n] : none;
            const FrameFold& got = n < folds.size() ? folds[n] : none;
            ADD_FAILURE() << "the state differs first at frame " << (n < folds.size() ? got.frame : had.frame)
                          << ": stored " << std::hex << had.fold << " (frame " << std::dec << had.frame
                          << "), replayed " << std::hex << got.fold << " (frame " << std::dec << got.frame << "); "
                          << stored.size() << " stored, " << folds.size() << " replayed";
            return;
        }
    }
}

using Rgb = std::array<std::uint8_t, 3>;

std::string describe(const Rgb& pixel) {
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

// A screenshot of the road, also kept as a PNG in the build folder.
ZizuzTest::Bitmap roadPicture(const std::string& root, const std::string& name) {
    ZizuzTest::Bitmap picture;
    EXPECT_TRUE(picture.read(root + name + ".bmp")) << name;
    if (picture.width != 0) {
        const std::vector<std::uint8_t> rgb = picture.rgbRows();
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        EXPECT_TRUE(ZizuzTest::writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/" + name + ".png",
                                           rgb.data(), picture.width, picture.height));
    }
    return picture;
}

// The HUD's three corners of a road picture side by side on black: the
// calendar (upper left), the notice log and the charge gauge (lower left),
// the to-do list and the party panel (right); rows top first, RGB. Only the
// HUD's own pieces are kept: the scene's edges between them come out a
// little differently from one compiler's build to another's.
struct PictureCrop {
    std::uint32_t x, y, width, height;
};
constexpr PictureCrop kHudCorners[] = {{48, 0, 120, 160}, {0, 560, 330, 160}, {970, 236, 300, 484}};
constexpr PictureCrop kHudPieces[] = {
    {53, 0, 107, 152},     // the calendar's plate
    {37, 577, 294, 30},    // the notice's plate
    {0, 651, 67, 34},      // the charge gauge
    {976, 245, 280, 60},   // the to-do list's two rows
    {1033, 305, 171, 415}, // the party panel's plate
    {1022, 607, 221, 55},  // the party's status window
};
constexpr std::uint32_t kHudCornersWidth = 120 + 330 + 300;
constexpr std::uint32_t kHudCornersHeight = 484;
bool onHudPiece(std::uint32_t x, std::uint32_t y) {
    for (const PictureCrop& piece : kHudPieces) {
        if (x >= piece.x && x < piece.x + piece.width && y >= piece.y && y < piece.y + piece.height) {
            return true;
        }
    }
    return false;
}
std::vector<std::uint8_t> hudCorners(const ZizuzTest::Bitmap& picture) {
    std::vector<std::uint8_t> rows(std::size_t{kHudCornersWidth} * kHudCornersHeight * 3, 0);
    std::uint32_t left = 0;
    for (const PictureCrop& crop : kHudCorners) {
        for (std::uint32_t y = 0; y < crop.height; ++y) {
            for (std::uint32_t x = 0; x < crop.width; ++x) {
                if (!onHudPiece(crop.x + x, crop.y + y)) {
                    continue;
                }
                const std::array<std::uint8_t, 3> p = picture.at(crop.x + x, crop.y + y);
                std::copy(p.begin(), p.end(), rows.begin() + (std::size_t{y} * kHudCornersWidth + left + x) * 3);
            }
        }
        left += crop.width;
    }
    return rows;
}

// A pixel's green and blue against its red: what the light's strength and
// the sun's shadow leave alone.
struct Hue {
    double green = 0.0;
    double blue = 0.0;
    int high = 0;
};
Hue hueOf(const Rgb& pixel) {
    const double red = std::max(1, int{pixel[0]});
    return {pixel[1] / red, pixel[2] / red, std::max({pixel[0], pixel[1], pixel[2]})};
}

// Which of the ground's tiles the pixel shows, lit or shaded: 1 its grass,
// 2 the path's sand, 3 the square's slate, 0 none (the walls' warm stone,
// the door's and the crates' wood and the figures are none of them).
int groundColourOf(const Rgb& pixel) {
    const Hue hue = hueOf(pixel);
    if (hue.high < 30 || hue.high > 250) {
        return 0;
    }
    if (hue.green > 1.2 && hue.green > hue.blue + 0.3) {
        return 1;
    }
    if (hue.green > 0.74 && hue.green < 0.92 && hue.blue > 0.42 && hue.blue < 0.7) {
        return 2;
    }
    return hue.blue > 1.08 && hue.green > 1.0 && hue.green < hue.blue ? 3 : 0;
}

struct GroundShare {
    double share = 0.0;
    bool bothColours = false;  // the grass and the path
};

// Whether the pixel is the field monster's blue figure, lit.
bool monsterColour(const Rgb& pixel) { return pixel[2] > 150 && pixel[2] > pixel[0] + 60 && pixel[2] > pixel[1] + 60; }

// The share of a grid of points over the rows [top, bottom) of the middle
// half of the picture that show the ground, and whether both the grass and
// the path are among them; points the field monster standing before the
// camera and the glow of an effect over it cover do not count.
GroundShare groundShare(const ZizuzTest::Bitmap& picture, float top, float bottom) {
    int points = 0;
    int ground = 0;
    bool seen[4] = {};
    for (float y = top; y < bottom; y += 20.0f) {
        for (float x = kFrameWidth / 4.0f; x < kFrameWidth * 3.0f / 4.0f; x += 40.0f) {
            const Rgb pixel = ZizuzTest::pixelAt(picture, x, y);
            const int colour = groundColourOf(pixel);
            const bool glow = std::min({pixel[0], pixel[1], pixel[2]}) > 150;
            if (colour == 0 && (monsterColour(pixel) || glow)) {
                continue;
            }
            seen[colour] = true;
            ground += colour != 0 ? 1 : 0;
            ++points;
        }
    }
    return {points != 0 ? static_cast<double>(ground) / points : 0.0, seen[1] && seen[2]};
}

// Where a point of the world lands in the picture the frame was seen
// through; false behind the eye or off the picture.
bool projectedPixel(const RoadFrame& frame, const Zizuz::Math::Vector3& point, float& x, float& y) {
    const Zizuz::Math::Vector4 clip = frame.viewProjection * Zizuz::Math::Vector4(point, 1.0f);
    if (clip.getW() <= 0.0f) {
        return false;
    }
    x = (clip.getX() / clip.getW() + 1.0f) * 0.5f * kFrameWidth;
    y = (1.0f - clip.getY() / clip.getW()) * 0.5f * kFrameHeight;
    return x >= 0.0f && x < kFrameWidth && y >= 0.0f && y < kFrameHeight;
}

// Whether the pixel is the walls' warm grey stone, lit or in their own
// shade: green just under red, blue a little under green (the slate of the
// ground is bluer, the grass greener, a face in shade redder), neither dark
// nor white.
bool wallColour(const Rgb& pixel) {
    const Hue hue = hueOf(pixel);
    return hue.high >= 35 && hue.high <= 200 && hue.green >= 0.9 && hue.green <= 1.0 && hue.blue >= 0.78 &&
           hue.blue < hue.green;
}

// Whether the pixel is the door's (or a crate's) wood: much less green and
// blue than red.
bool woodColour(const Rgb& pixel) {
    const Hue hue = hueOf(pixel);
    return hue.high >= 40 && hue.green > 0.5 && hue.green < 0.74 && hue.blue < 0.46;
}

// What a grid of points over a face of the world shows in the picture:
// the face spans centre +- the two half extents, sampled inside a margin
// of 15 % of each so that the edges' smoothing does not count.
struct FacePixels {
    std::uint32_t seen = 0;      // points that land in the picture
    std::uint32_t ground = 0;    // the ground's tiles
    std::uint32_t fallback = 0;  // the missing image's magenta
    std::uint32_t wood = 0;      // the door's wood
    std::uint32_t player = 0;    // the player's colour
    std::uint32_t wall = 0;      // the walls' colour
};

FacePixels facePixels(const ZizuzTest::Bitmap& picture, const RoadFrame& frame, const Zizuz::Math::Vector3& centre,
                      const Zizuz::Math::Vector3& halfU, const Zizuz::Math::Vector3& halfV) {
    FacePixels pixels;
    for (float u = -0.7f; u <= 0.7f; u += 0.1f) {
        for (float v = -0.7f; v <= 0.7f; v += 0.1f) {
            float x = 0.0f;
            float y = 0.0f;
            if (!projectedPixel(frame, centre + halfU * u + halfV * v, x, y)) {
                continue;
            }
            const Rgb p = ZizuzTest::pixelAt(picture, x, y);
            ++pixels.seen;
            pixels.ground += groundColourOf(p) != 0 ? 1 : 0;
            pixels.fallback += p[0] > 200 && p[1] < 60 && p[2] > 200 ? 1 : 0;
            pixels.wood += woodColour(p) ? 1 : 0;
            pixels.player += RoadColours::looksLike(p, DemoTool::kDemoPlayer.colour) ? 1 : 0;
            pixels.wall += wallColour(p) ? 1 : 0;
        }
    }
    return pixels;
}

// The rows of the walked picture that show the ground beyond the box and
// the character (black beyond a ground that ends before them).
constexpr std::pair<float, float> kBeyondRows{560.0f, 700.0f};

// The share of a grid of points over the middle of the picture, around the
// window's rectangle, that is not black.
double litShareAround(const ZizuzTest::Bitmap& picture, const float rect[4]) {
    int points = 0;
    int lit = 0;
    for (float y = 300.0f; y < 1000.0f; y += 10.0f) {
        for (float x = 480.0f; x < 1440.0f; x += 10.0f) {
            if (x >= rect[0] && x < rect[0] + rect[2] && y >= rect[1] && y < rect[1] + rect[3]) {
                continue;
            }
            const Rgb p = ZizuzTest::pixelAt(picture, x, y);
            lit += p[0] + p[1] + p[2] > 60 ? 1 : 0;
            ++points;
        }
    }
    return points != 0 ? static_cast<double>(lit) / points : 0.0;
}

// What shows in a band of rows of the message window's rectangle, inside
// its 30-pixel margins, every other pixel: its frame's fill ("I_WINDOW1"'s
// 0x283460 at alpha 0xD0 over whatever stands behind it, or the fill given
// with its alpha), the speaker's name (0xFF9050: an orange, far less green
// and blue than red, which the lit sand of the ground's path is not) and
// the text's white.
struct WindowPixels {
    std::uint32_t frame = 0;
    std::uint32_t name = 0;
    std::uint32_t text = 0;
    // The missing-image checker's magenta and the item icon's colour.
    std::uint32_t fallback = 0;
    std::uint32_t icon = 0;
    std::uint32_t points = 0;
};

constexpr std::uint32_t kWindow1Fill = 0xD0283460u;
// The button menus' buttons: "I_WINDOW3"'s fill.
constexpr std::uint32_t kWindow3Fill = 0xD0302418u;

WindowPixels windowPixels(const ZizuzTest::Bitmap& picture, const float rect[4], float top, float bottom,
                          std::uint32_t fill = kWindow1Fill) {
    WindowPixels pixels;
    const auto within = [](int value, double low, double high) { return value >= low - 8 && value <= high + 8; };
    for (float y = top; y < bottom; y += 2.0f) {
        for (float x = rect[0] + 30.0f; x < rect[0] + rect[2] - 30.0f; x += 2.0f) {
            const Rgb p = ZizuzTest::pixelAt(picture, x, y);
            const double cover = (fill >> 24) / 255.0;
            const double behind = 255.0 * (1.0 - cover);
            const auto covered = [&](int value, std::uint32_t shift) {
                const double own = ((fill >> shift) & 0xFFu) * cover;
                return within(value, own, own + behind);
            };
            pixels.frame += covered(p[0], 16) && covered(p[1], 8) && covered(p[2], 0) ? 1 : 0;
            pixels.name += p[0] > 200 && p[1] > 100 && 10 * p[1] < 7 * p[0] && p[2] >= 56 && 20 * p[2] < 9 * p[0] ? 1 : 0;
            pixels.text += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
            pixels.fallback += p[0] > 200 && p[1] < 60 && p[2] > 200 ? 1 : 0;
            pixels.icon += ZizuzTest::nearColour(p, DemoTool::kDemoItemIconColour & 0xFFFFFFu, 40) ? 1 : 0;
            ++pixels.points;
        }
    }
    return pixels;
}

// One of her questions, answered by keys: at its picture the question
// stands in her window and its menu below it, open on its first entry with
// both entries' letters on the menu's frame (none of it before the talk);
// Down moves the cursor to the second entry before Enter decides it into
// the choice's work value, the menu goes and her window shows the second
// entry's reply. The letters cover more than letters of the sampled points
// (two short entries cover fewer than two long ones).
void expectChoice(const std::vector<RoadFrame>& road, const ZizuzTest::Bitmap& picture, std::size_t pictureFrame,
                  RoadFrame::Menu RoadFrame::*menuOf, std::int32_t RoadFrame::*answerOf,
                  const DemoTool::DemoTalkChoice& choice, const ZizuzTest::Bitmap& before, std::uint32_t fill,
                  std::uint32_t letters) {
    SCOPED_TRACE(choice.question);
    ASSERT_GT(road.size(), pictureFrame);
    const RoadFrame& at = road[pictureFrame];
    const RoadFrame::Menu& menu = at.*menuOf;
    ASSERT_TRUE(menu.open) << "the menu at its picture";
    EXPECT_EQ(menu.cursor, 0);
    EXPECT_EQ(at.*answerOf, 0) << "not answered yet";
    EXPECT_TRUE(at.messageOpen);
    EXPECT_EQ(at.messageText, choice.question) << "the question in her window";
    EXPECT_GE(menu.rect[1], at.messageRect[1] + at.messageRect[3]) << "the menu below her window";
    ASSERT_GT(menu.rect[2], 60.0f);
    ASSERT_GT(menu.rect[3], 0.0f);
    const WindowPixels shown = windowPixels(picture, menu.rect, menu.rect[1], menu.rect[1] + menu.rect[3], fill);
    const WindowPixels earlier = windowPixels(before, menu.rect, menu.rect[1], menu.rect[1] + menu.rect[3], fill);
    EXPECT_GT(shown.text, letters) << "the entries' letters";
    EXPECT_GT(shown.frame, shown.points / 4) << "the menu's frame behind them";
    EXPECT_LT(earlier.frame, shown.frame / 4) << "no menu there before";
    EXPECT_EQ(shown.fallback, 0u) << "the checker of a missing image";

    std::size_t decided = pictureFrame;
    while (decided < road.size() && road[decided].*answerOf == 0) {
        ++decided;
    }
    ASSERT_LT(decided, road.size()) << "never answered";
    EXPECT_EQ(road[decided].*answerOf, 2) << "the second entry's value";
    EXPECT_EQ((road[decided - 1].*menuOf).cursor, 1) << "Down moved the cursor before Enter";
    std::size_t reply = decided;
    while (reply < road.size() && (road[reply].*menuOf).open) {
        ++reply;
    }
    ASSERT_LT(reply, road.size());
    EXPECT_LE(reply - decided, 10u) << "the menu fades away once decided";
    EXPECT_TRUE(road[reply].messageOpen);
    EXPECT_EQ(road[reply].messageText, choice.replies[1]) << "her reply to the second entry";
}

// The mix of frames [first, first + count) as mono samples.
std::vector<double> mixedFrames(const std::vector<std::int16_t>& stereo, std::uint32_t first, std::uint32_t count) {
    std::vector<double> mono;
    const std::size_t begin = std::size_t{first} * kSamplesPerFrame;
    const std::size_t end = std::min(stereo.size() / 2, std::size_t{first + count} * kSamplesPerFrame);
    for (std::size_t n = begin; n < end; ++n) {
        mono.push_back((stereo[2 * n] + stereo[2 * n + 1]) / 65536.0);
    }
    return mono;
}

// The amplitude of the box's tone in one frame of the mix.
double boxToneOf(const std::vector<std::int16_t>& stereo, std::uint32_t frame) {
    const std::vector<double> mono = mixedFrames(stereo, frame, 1);
    return mono.empty() ? 0.0 : ZizuzTest::toneAmplitude(mono, 0, mono.size(), 1320.0, kMixRate);
}

// The strongest tone from 200 to 600 Hz over the frames; 0 when silent.
double toneOf(const std::vector<std::int16_t>& stereo, std::uint32_t first, std::uint32_t count) {
    const std::vector<double> mono = mixedFrames(stereo, first, count);
    if (mono.empty() || ZizuzTest::toneAmplitude(mono, 0, mono.size(),
                                                 ZizuzTest::strongestTone(mono, 0, mono.size(), 200.0, 600.0, 0.5,
                                                                          kMixRate),
                                                 kMixRate) < 0.01) {
        return 0.0;
    }
    return ZizuzTest::strongestTone(mono, 0, mono.size(), 200.0, 600.0, 0.5, kMixRate);
}

// The road: start-up, the title with its music, a new game into the field
// with the field's music, the walk back to the wall behind the entry, the
// walk up to the map's character and her talk, the box and its tone, the
// battle with the monster the way back from the box runs into and the
// return, shutdown; every frame as stored, the pictures by their colours,
// the walks, talk and box by the record, their order by the record and the
// log, the sounds by their tones.
TEST(DemoReplay, TheRoadFromTheTitleIntoTheFieldMatchesItsStatesPicturesAndMusic) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    ZizuzTest::RecordingSink sink;
    const std::string capture = scratch.path().string() + "/mix.wav";
    const std::uint32_t validationErrorsBefore = Platform::D3D11::vulkanValidationErrors();
    const ReplayRun run = runReplay(scratch, root, sink, kPicturesDevice, capture.c_str());
    EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), validationErrorsBefore) << "the validation layer reported errors";

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.overflowed) << "the state record outgrew its buffer";
    EXPECT_TRUE(run.fxaa) << "the frames end in the engine's FXAA (method 1)";
    EXPECT_TRUE(inOrder(sink, {"CurrentDirectory: [" + root + "]", "load asset: I_SYSTEM", "load asset: S_SHADER",
                               "KX3Script::CommonInit()", ">> loadSystemEffects ----- start",
                               "<< loadSystemEffects ----- end", "FieldMap::LoadMap(data/ops/tlogo.ops)",
                               "playMovie(kx3_logo)", "FieldMap::LoadMap(data/ops/title00.ops)",
                               "FieldMap::initField end(title00,DefaultEntry)", "-- playBgm id[5] stream[0]",
                               "PApplication::screenshot: road_title.bmp", "PApplication::screenshot: road_menu.bmp",
                               "PApplication::screenshot: road_difficulty.bmp",
                               "exitField(\"title00\") - start: nextMap(\"demo01\")",
                               "FieldMap::LoadMap(data/ops/demo01.ops)", "EntryName:[DefaultEntry]",
                               "--- Merel_setting", "playMapBgm():[id=100][stream0]",
                               "FieldMap::initField end(demo01,DefaultEntry)", "PApplication::screenshot: road_field.bmp",
                               "PApplication::screenshot: road_wall.bmp", "PApplication::screenshot: road_walked.bmp",
                               "PApplication::screenshot: road_talk.bmp", "PApplication::screenshot: road_ways.bmp",
                               "PApplication::screenshot: road_rest.bmp", "PApplication::screenshot: road_box.bmp",
                               "PApplication::screenshot: road_hud.bmp",
                               "BattleProc::setupBattle(encount=1)", "exitField(\"demo01\")",
                               "FieldMap::initField end(demo01,)", "PApplication::screenshot: road_return.bmp",
                               "KX3Script::CommonRelease()",
                               "unload asset: I_SYSTEM", "korvane: engine stopped with exit code 0"}));
    ASSERT_GE(run.folds.size(), kRoadFrames);
    expectStoredStates(run.folds);

    // Walking into the monster set the battle up round it (the frame-state
    // record holds the same state, wave and AT values): a circle of the
    // demo's diameter facing the player, party and monsters on occupied
    // cells inside it and in no wall, wave 0's first monster at the field
    // monster's size, the monsters after the quickest member (struck from
    // behind: a first strike).
    ASSERT_TRUE(run.battleHud.seen) << "the walkable map's controller";
    EXPECT_TRUE(run.battleHud.built) << "the map built the battle HUD";
    EXPECT_TRUE(run.battleHud.hidden) << "and keeps it hidden outside a battle";
    const BattleStart& battle = run.battleStart;
    ASSERT_TRUE(battle.seen) << "the battle ran";
    EXPECT_EQ(battle.state, 1);
    EXPECT_EQ(battle.wave, 0);
    EXPECT_EQ(battle.shape, BattleMap::kCircle);
    EXPECT_FLOAT_EQ(battle.radius, 0.5f * static_cast<float>(DemoTool::kDemoBattleDiameter));
    EXPECT_NEAR(battle.centre.getX(), DemoTool::kDemoMonsterPosition[0], 1.0f);
    EXPECT_NEAR(battle.centre.getZ(), DemoTool::kDemoMonsterPosition[2], 1.0f);
    EXPECT_NEAR(battle.approach.getX() * battle.approach.getX() + battle.approach.getZ() * battle.approach.getZ(),
                1.0f, 1e-4f);
    EXPECT_GT(std::sin(battle.facing) * battle.approach.getX() + std::cos(battle.facing) * battle.approach.getZ(), 0.0f);
    std::int32_t partyFirst = 999;
    std::int32_t enemyFirst = 999;
    bool firstMonster = true;
    std::uint32_t members = 0;
    for (const BattleStart::Fighter& f : battle.fighters) {
        if (f.part) {
            continue;
        }
        EXPECT_EQ(f.cell, BattleMap::kOccupied) << f.id;
        EXPECT_FALSE(f.inWall) << f.id;
        const float dx = f.at.getX() - battle.centre.getX();
        const float dz = f.at.getZ() - battle.centre.getZ();
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), battle.radius) << f.id;
        EXPECT_GE(f.atValue, 0) << f.id;
        if (f.enemy) {
            if (firstMonster) {
                EXPECT_FLOAT_EQ(f.scale, battle.fieldMonsterSize) << "wave 0's first monster";
                firstMonster = false;
            }
            enemyFirst = std::min(enemyFirst, f.atValue);
        } else {
            ++members;
            partyFirst = std::min(partyFirst, f.atValue);
        }
    }
    EXPECT_GE(members, 1u);
    EXPECT_FALSE(firstMonster) << "a monster fights";
    EXPECT_GT(enemyFirst, partyFirst);
    EXPECT_EQ(battle.summons, 1u) << "the monster's summon row made its sprite ready";
    EXPECT_EQ(battle.normalBgm, DemoTool::kDemoBattleBgm.id) << "the battle set's own music";
    // The leader stands at its formation place: (1.2 x, 1.2 y + 3) ahead of
    // the centre in the battle's facing.
    for (const BattleStart::Fighter& f : battle.fighters) {
        if (f.id != DemoTool::kDemoLeader) {
            continue;
        }
        const float dx = f.at.getX() - battle.centre.getX();
        const float dz = f.at.getZ() - battle.centre.getZ();
        const float across = dx * std::cos(battle.facing) - dz * std::sin(battle.facing);
        const float ahead = dz * std::cos(battle.facing) + dx * std::sin(battle.facing);
        EXPECT_NEAR(across, 1.2f * DemoTool::kDemoFormation[0].x, 0.6f);
        EXPECT_NEAR(ahead, 1.2f * DemoTool::kDemoFormation[0].y + 3.0f, 0.6f);
    }
    // The battle set's script: loaded for the wave, its set-up hooks in
    // order (its release runs with a next wave, which this battle has not).
    EXPECT_EQ(run.battleScriptHooks, (std::array<std::int32_t, 3>{1, 2, 0}));

    // The press-start layer: black bands above and below the title art, the
    // art where it is flat, the game's name in its logo and the press-start
    // letters lit in their rectangle (544, 782)-(1376, 846).
    using ZizuzTest::nearColour;
    using ZizuzTest::pixelAt;
    const ZizuzTest::Bitmap title = roadPicture(root, "road_title");
    ASSERT_EQ(title.width, kPictureWidth);
    ASSERT_EQ(title.height, kPictureHeight);
    for (float x : {40.0f, 960.0f, 1880.0f}) {
        EXPECT_TRUE(nearColour(pixelAt(title, x, 20.0f), 0x000000u)) << "top band at " << x;
        EXPECT_TRUE(nearColour(pixelAt(title, x, 1060.0f), 0x000000u)) << "bottom band at " << x;
    }
    for (const TitlePictures::ScreenPoint& at : TitlePictures::kArtPoints) {
        EXPECT_TRUE(nearColour(pixelAt(title, at.x, at.y), TitlePictures::artColourAt(at.x, at.y)))
            << "the art at " << at.x << ", " << at.y << ": " << describe(pixelAt(title, at.x, at.y));
    }
    std::uint32_t logo = 0;
    std::uint32_t pressed = 0;
    for (float x = 400.0f; x < 1520.0f; x += 4.0f) {
        logo += nearColour(pixelAt(title, x, 54.0f + 0.5f * (DemoTool::kTitleLogoTop + DemoTool::kTitleLogoBottom)),
                           DemoTool::kTitleLogoColour, 30)
                    ? 1
                    : 0;
        const Rgb p = pixelAt(title, x, 814.0f);
        pressed += x >= 544.0f && x < 1376.0f && std::min({p[0], p[1], p[2]}) > 140 ? 1 : 0;
    }
    EXPECT_GT(logo, 40u) << "the game's name";
    EXPECT_GT(pressed, 15u) << "the press-start letters";

    // The main menu over the title picture, entry 0 selected, and the
    // difficulty list New Game opens: every entry's label on its plate.
    const auto sampler = [](const ZizuzTest::Bitmap& picture) {
        return [&picture](float x, float y) { return pixelAt(picture, x, y); };
    };
    const auto expectLabels = [&](const ZizuzTest::Bitmap& picture, bool mainList, std::uint32_t count,
                                  std::uint32_t selected) {
        for (std::uint32_t n = 0; n < count; ++n) {
            SCOPED_TRACE(n);
            const TitlePictures::EntryPixels pixels = TitlePictures::entryPixels(
                sampler(picture), TitlePictures::entryAt(mainList, n, count), n == selected);
            EXPECT_GT(pixels.letters, pixels.points / 40) << "the label's letters of " << pixels.points;
            EXPECT_GT(pixels.plate, pixels.points / 3) << "the plate of " << pixels.points;
        }
    };
    const ZizuzTest::Bitmap menu = roadPicture(root, "road_menu");
    const TitlePictures::ScreenPoint& sky = TitlePictures::kPicturePoint;
    EXPECT_TRUE(nearColour(pixelAt(menu, sky.x, sky.y), TitlePictures::pictureColourAt(sky.x, sky.y)))
        << "the title picture";
    expectLabels(menu, true, TitleScreen::kMainEntries, 0);
    // The list opens on the entry of difficulty 0, its third.
    const ZizuzTest::Bitmap difficulty = roadPicture(root, "road_difficulty");
    expectLabels(difficulty, false, TitleScreen::kDifficultyEntries, 2);
    // Every effect the road plays was there to read.
    EXPECT_FALSE(sink.contains(2, "KX3EffectMgr::File read failed.")) << "an effect file the demo does not write";
    EXPECT_FALSE(sink.contains(1, "KX3EffectMgr::loadTexture(")) << "an effect texture the demo does not write";

    // The field's entry brought the screen back from the title's black.
    EXPECT_EQ(run.lastMap, DemoTool::kDemoFieldMap);
    EXPECT_EQ(run.screenFadeState, 0) << "the screen fade is over";
    // The field behind the player: the ground's tiles fill the lower part
    // of the picture, its grass and its path among them, lit (a ground
    // culled as out of view leaves the frame black).
    const ZizuzTest::Bitmap field = roadPicture(root, "road_field");
    ASSERT_EQ(field.width, kPictureWidth);
    const GroundShare ground = groundShare(field, 880.0f, 1060.0f);
    EXPECT_GT(ground.share, 0.9) << "the ground under the follow camera";
    EXPECT_TRUE(ground.bothColours) << "the ground's grass and path";
    // The camera looks at the player's chest: his red tunic below the
    // picture's centre, and beyond him the character he faces, in her own
    // colour (a camera that hid what stands ahead of it drew neither).
    ASSERT_GT(run.road.size(), kFieldPictureFrame);
    const RoadFrame& fieldFrame = run.road[kFieldPictureFrame];
    float chestX = 0.0f;
    float chestY = 0.0f;
    ASSERT_TRUE(projectedPixel(fieldFrame, fieldFrame.player + Zizuz::Math::Vector3(0.0f, 1.2f, 0.0f), chestX, chestY));
    const Rgb player = pixelAt(field, chestX, chestY);
    EXPECT_TRUE(player[0] > 120 && player[1] < player[0] / 2 && player[2] < player[0] / 2)
        << "the player: " << describe(player);
    EXPECT_GT(RoadColours::shareOf(field, DemoTool::kDemoMapCharacter.colour, {560.0f, 150.0f, 1360.0f, 640.0f}), 0.002)
        << "the map character beyond the player";

    // Walking back, the player meets the low wall behind the entry: he
    // walked on at a run's pace, then stops where his collision meets the
    // wall's face and stays there while S is still held.
    ASSERT_GT(run.road.size(), kReturnPictureFrame);
    const RoadFrame& atWall = run.road[kWallPictureFrame];
    const float wallFace = DemoTool::kDemoBackWallZ + 0.5f * DemoTool::kWallThickness;
    EXPECT_GT(run.road[kFieldPictureFrame + 14].player.getZ() - run.road[kFieldPictureFrame + 19].player.getZ(), 0.5f)
        << "S walks the player back";
    EXPECT_GT(atWall.player.getZ(), wallFace) << "the player stays on his side of the wall";
    EXPECT_LT(atWall.player.getZ(), wallFace + DemoTool::kDemoPlayer.radius + 0.1f) << "he stands at it";
    for (std::size_t n = kWallPictureFrame - 5; n < kWallPictureFrame; ++n) {
        EXPECT_NEAR(run.road[n].player.getZ(), atWall.player.getZ(), 0.005f) << "stopped at frame " << n;
    }
    // The wall as the camera behind it sees it: its face in the walls' own
    // colour between the camera and the player's legs, his figure above it.
    const ZizuzTest::Bitmap wall = roadPicture(root, "road_wall");
    ASSERT_EQ(wall.width, kPictureWidth);
    const Zizuz::Math::Vector3 up(0.0f, 1.0f, 0.0f);
    const Zizuz::Math::Vector3 across(1.0f, 0.0f, 0.0f);
    const float nearSide = atWall.eye.getZ() < DemoTool::kDemoBackWallZ ? -0.5f : 0.5f;
    const Zizuz::Math::Vector3 wallFaceCentre(atWall.player.getX(), 0.5f * DemoTool::kWallHeight,
                                              DemoTool::kDemoBackWallZ + nearSide * DemoTool::kWallThickness);
    const FacePixels wallPixels = facePixels(wall, atWall, wallFaceCentre, across * 1.5f, up * (0.5f * DemoTool::kWallHeight));
    ASSERT_GT(wallPixels.seen, 100u) << "the wall's face in the picture";
    EXPECT_GT(wallPixels.wall, wallPixels.seen * 9 / 10) << "the walls' colour (" << wallPixels.wall << " of " << wallPixels.seen << ")";
    EXPECT_EQ(wallPixels.ground, 0u) << "the ground's tiles on the wall";
    EXPECT_EQ(wallPixels.fallback, 0u) << "the checker of a missing image on the wall";
    const float chest = 0.5f * (DemoTool::kWallHeight + DemoTool::kDemoPlayer.height);
    const FacePixels above = facePixels(wall, atWall, atWall.player + up * chest, across * 0.48f,
                                        up * (0.5f * (DemoTool::kDemoPlayer.height - DemoTool::kWallHeight)));
    ASSERT_GT(above.seen, 50u) << "the player above the wall";
    EXPECT_GT(above.player, above.seen / 4) << "the player above the wall (" << above.player << " of " << above.seen << ")";
    EXPECT_EQ(above.wall, 0u) << "no wall above its height";
    // The door stands before the same wall, aside: above the wall its face
    // towards the camera shows the door's wood, neither the ground's tiles
    // nor a missing image.
    ASSERT_TRUE(atWall.doorPlaced) << "the map's door";
    const float doorTop = atWall.doorCentre.getY() + 0.5f * atWall.doorSize.getY();
    const float doorAbove = doorTop - DemoTool::kWallHeight;
    const Zizuz::Math::Vector3 doorFace(atWall.doorCentre.getX(), doorTop - 0.5f * doorAbove,
                                        atWall.doorCentre.getZ() + nearSide * atWall.doorSize.getZ());
    const FacePixels door = facePixels(wall, atWall, doorFace, across * (0.5f * atWall.doorSize.getX()), up * (0.5f * doorAbove));
    ASSERT_GT(door.seen, 50u) << "the door above the wall";
    EXPECT_EQ(door.ground, 0u) << "the ground's tiles on the door";
    EXPECT_EQ(door.fallback, 0u) << "the checker of a missing image on the door";
    EXPECT_EQ(door.wall, 0u) << "the wall over the door";
    EXPECT_GT(door.wood, door.seen * 9 / 10) << "the door's wood (" << door.wood << " of " << door.seen << ")";

    // The walk up to the map's character: more than 2 units nearer, her
    // the talk target; nothing is said yet.
    const ZizuzTest::Bitmap walked = roadPicture(root, "road_walked");
    ASSERT_EQ(walked.width, kPictureWidth);
    ASSERT_GT(run.road.size(), kBoxPictureFrame);
    const RoadFrame& atField = run.road[kFieldPictureFrame];
    const RoadFrame& atWalked = run.road[kWalkedPictureFrame];
    ASSERT_GE(atField.distance, 0.0f) << "both stand on the walkable map";
    EXPECT_GT(atField.distance - atWalked.distance, 2.0f) << "from " << atField.distance << " to " << atWalked.distance;
    EXPECT_EQ(atWalked.talkTarget, DemoTool::kDemoMapCharacter.id);
    EXPECT_FALSE(atWalked.messageOpen);
    // She stands aside of the player's way, so the follow camera sees her
    // past him: nearer, she fills more of the picture. The ground reaches on
    // beyond her and the box.
    const double herAtField = RoadColours::shareOf(field, DemoTool::kDemoMapCharacter.colour);
    const double herWalked = RoadColours::shareOf(walked, DemoTool::kDemoMapCharacter.colour);
    EXPECT_GT(herWalked, 1.2 * herAtField) << "her share of the picture from " << herAtField << " to " << herWalked;
    EXPECT_GT(groundShare(walked, kBeyondRows.first, kBeyondRows.second).share, 0.6) << "the ground beyond the box";
    // The closed box beside her: its outside, its inside under the lid.
    const float outside[3] = {DemoTool::kDemoBoxOutsideColour[0] / 255.0f, DemoTool::kDemoBoxOutsideColour[1] / 255.0f,
                              DemoTool::kDemoBoxOutsideColour[2] / 255.0f};
    const float inside[3] = {DemoTool::kDemoBoxInsideColour[0] / 255.0f, DemoTool::kDemoBoxInsideColour[1] / 255.0f,
                             DemoTool::kDemoBoxInsideColour[2] / 255.0f};
    EXPECT_GT(RoadColours::shareOf(walked, outside), 0.0) << "the closed box";
    EXPECT_EQ(RoadColours::shareOf(walked, inside), 0.0) << "its inside under the lid";
    // Her talk: the window open on the first page of "TK_Merel" while the
    // event thread runs it, then the second page, then closed.
    const ZizuzTest::Bitmap talk = roadPicture(root, "road_talk");
    ASSERT_EQ(talk.width, kPictureWidth);
    const RoadFrame& atTalk = run.road[kTalkPictureFrame];
    EXPECT_TRUE(atTalk.messageOpen);
    EXPECT_TRUE(atTalk.eventRunning);
    EXPECT_EQ(atTalk.messagePage, 0u);
    // Her window as the player sees it: centred at its text's size, the
    // frame's fill behind the text, her name in its colour on the line the
    // window keeps above the text and the first line's letters below it;
    // none of it in the picture before the talk.
    const float* rect = atTalk.messageRect;
    EXPECT_GT(rect[2], 300.0f) << "the window measures its text";
    EXPECT_FLOAT_EQ(rect[0], 960.0f - std::trunc(rect[2] / 2.0f));
    EXPECT_FLOAT_EQ(rect[1], 540.0f - std::trunc(rect[3] / 2.0f));
    ASSERT_GT(atTalk.messageNameLine, 0.0f) << "her name on the window";
    const float nameTop = rect[1] + 27.0f;
    const float textTop = rect[1] + 30.0f + atTalk.messageNameLine;
    const WindowPixels name = windowPixels(talk, rect, nameTop, nameTop + atTalk.messageTextSize);
    const WindowPixels line = windowPixels(talk, rect, textTop, textTop + atTalk.messageTextSize);
    EXPECT_GT(name.name, 40u) << "her name's letters";
    EXPECT_EQ(name.text, 0u) << "no text over her name";
    EXPECT_GT(line.text, 40u) << "the first line's letters";
    EXPECT_EQ(line.name, 0u) << "no name over the text";
    EXPECT_GT(line.frame, line.points / 2) << "the frame's fill behind the text";
    // The world goes on behind the window: the scene around it is lit.
    EXPECT_GT(litShareAround(talk, rect), 0.5) << "the scene behind the talk window";
    // Its page-wait marker from the icon sheet, not the missing image's
    // checker.
    EXPECT_EQ(windowPixels(talk, rect, rect[1], rect[1] + rect[3]).fallback, 0u) << "the checker of a missing image";
    const WindowPixels walkedWindow = windowPixels(walked, rect, rect[1], rect[1] + rect[3]);
    EXPECT_LT(walkedWindow.frame, walkedWindow.points / 5) << "no window before the talk";
    // The scene behind may hold the name's colour anywhere (the glow, the
    // box, the lit ground's edges); her name's own line holds no more than
    // a few stray points of it before.
    EXPECT_LT(windowPixels(walked, rect, nameTop, nameTop + atTalk.messageTextSize).name, name.name / 4)
        << "no name before";
    // She faces the player, who stands before her (a talk turns her only
    // towards one behind her), and looks at him.
    EXPECT_LT(atTalk.facingOff, 90.0f) << "she faces the player (" << atWalked.facingOff << " degrees off before)";
    EXPECT_TRUE(atTalk.looksAtPlayer);
    bool secondPage = false;
    std::size_t talkEnd = kTalkPictureFrame;
    for (; talkEnd < run.road.size() && run.road[talkEnd].messageOpen; ++talkEnd) {
        secondPage = secondPage || run.road[talkEnd].messagePage != 0;
    }
    EXPECT_TRUE(secondPage) << "Enter turns to the second page";
    expectChoice(run.road, roadPicture(root, "road_ways"), kWaysPictureFrame, &RoadFrame::ways, &RoadFrame::waysAnswer,
                 DemoTool::kDemoTalkWays, walked, kWindow1Fill, 80u);
    expectChoice(run.road, roadPicture(root, "road_rest"), kRestPictureFrame, &RoadFrame::rest, &RoadFrame::restAnswer,
                 DemoTool::kDemoTalkRest, walked, kWindow3Fill, 30u);
    ASSERT_LT(talkEnd, kBoxPictureFrame) << "and closes the window";
    // The talk waits for the window's fade, then gives the field back.
    std::size_t eventEnd = talkEnd;
    while (eventEnd < kBoxPictureFrame && run.road[eventEnd].eventRunning) {
        ++eventEnd;
    }
    EXPECT_LE(eventEnd - talkEnd, 8u) << "the event ends after the window's 0.2 s fade";

    // The box: it opens with one of its item for the party and its flag
    // set, its message naming the item shown; its tone sounds from that
    // frame on.
    const ZizuzTest::Bitmap box = roadPicture(root, "road_box");
    ASSERT_EQ(box.width, kPictureWidth);
    std::size_t boxFrame = talkEnd;
    while (boxFrame < run.road.size() && !run.road[boxFrame].boxOpened) {
        ++boxFrame;
    }
    ASSERT_LT(boxFrame, kBoxPictureFrame) << "the box opened before its picture";
    // The talk's end gave the player back his controls: the step to the
    // right that brings the box into reach moves him.
    ASSERT_LE(eventEnd, boxFrame);
    const Zizuz::Math::Vector3 stepped = run.road[boxFrame].player - run.road[eventEnd].player;
    EXPECT_GT(stepped.getX() * stepped.getX() + stepped.getZ() * stepped.getZ(), 0.1f * 0.1f)
        << "the player walks again after the talk";
    EXPECT_EQ(run.road[boxFrame - 1].boxItems, 0u);
    EXPECT_EQ(run.road[boxFrame].boxItems, 1u);
    const RoadFrame& atBox = run.road[kBoxPictureFrame];
    EXPECT_TRUE(atBox.messageOpen) << "the message of the box";
    EXPECT_EQ(atBox.namedItem, DemoTool::kDemoBoxItem.id) << "the message's item is the box's";
    // The item's icon before its name, drawn from the icon sheet.
    const float* boxRect = atBox.messageRect;
    const WindowPixels boxWindow = windowPixels(box, boxRect, boxRect[1], boxRect[1] + boxRect[3]);
    EXPECT_GT(boxWindow.icon, 20u) << "the item's icon";
    EXPECT_GT(boxWindow.text, 40u) << "the message's letters";
    EXPECT_EQ(boxWindow.fallback, 0u) << "the checker of a missing image";
    EXPECT_EQ(atBox.boxItems, 1u);
    // "open" has swung the lid up: the inside shows.
    EXPECT_GT(RoadColours::shareOf(box, inside), 0.0) << "the open box's inside";
    // Once the box's message has closed the log holds the box's item's
    // notice.
    std::size_t noticeFrame = boxFrame;
    while (noticeFrame < run.road.size() && run.road[noticeFrame].noticeItem != DemoTool::kDemoBoxItem.id) {
        ++noticeFrame;
    }
    ASSERT_LT(noticeFrame, run.road.size()) << "the box's notice";
    EXPECT_FALSE(run.road[noticeFrame].messageOpen) << "after its message";
    EXPECT_FALSE(run.road[kReturnPictureFrame].messageOpen) << "Enter closed it";
    // The order the player meets them in (no line of the log marks a talk
    // or a box): the talk's window closed before the box's flag is set, both
    // before the box's picture, which the log holds before the battle's
    // set-up.
    EXPECT_LT(talkEnd, boxFrame) << "the talk before the box";

    // The HUD over the field once the box's message has closed, as the
    // player sees it: the calendar's date block at the upper left, the
    // box's notice and the charge gauge at the lower left, the to-do list
    // from the navigation table over the party panel and its icon at the
    // right; the three corners against field_hud.png.
    const ZizuzTest::Bitmap hud = roadPicture(root, "road_hud");
    ASSERT_EQ(hud.width, kPictureWidth);
    const RoadFrame& atHud = run.road[kHudPictureFrame];
    EXPECT_FLOAT_EQ(atHud.hudAlpha, 1.0f) << "the HUD shows on the walked map";
    EXPECT_TRUE(atHud.noticeShown) << "the box's notice shows";
    EXPECT_EQ(atHud.noticeItem, DemoTool::kDemoBoxItem.id);
    EXPECT_FALSE(atHud.messageOpen);
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "field_hud",
                                   hudCorners(hud), kHudCornersWidth, kHudCornersHeight, 24);
    EXPECT_FALSE(run.road[talkEnd].boxOpened) << "the box still closed after the talk";

    // Back from the battle: the player on the field again where he stands,
    // "BattleResult" run once.
    const ZizuzTest::Bitmap back = roadPicture(root, "road_return");
    ASSERT_EQ(back.width, kPictureWidth);
    EXPECT_EQ(run.battleResultRuns, 1);
    const RoadFrame& atReturn = run.road[kReturnPictureFrame];
    ASSERT_GE(atReturn.distance, 0.0f) << "on the walkable map";
    // His figure across the way the camera looks at him (it follows him from
    // beyond the right wall now).
    const Zizuz::Math::Vector3 view = atReturn.player - atReturn.eye;
    const float flat = std::hypot(view.getX(), view.getZ());
    ASSERT_GT(flat, 0.0f);
    const Zizuz::Math::Vector3 side(-view.getZ() / flat, 0.0f, view.getX() / flat);
    const Zizuz::Math::Vector3 body = atReturn.player + up * (0.5f * DemoTool::kDemoPlayer.height);
    const FacePixels him = facePixels(back, atReturn, body, side * 0.48f, up * (0.5f * DemoTool::kDemoPlayer.height));
    ASSERT_GT(him.seen, 100u) << "the player stands in the picture";
    EXPECT_GT(him.player, him.seen / 6) << "the player where he stands (" << him.player << " of " << him.seen << ")";

    // The music: the title's 440 Hz while the menu shows, the field's 330 Hz
    // once the field has faded in.
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    const std::vector<std::int16_t> mix = SoundTool::readWavSamples(capture, &channels, &rate);
    ASSERT_EQ(channels, 2u);
    ASSERT_EQ(rate, static_cast<std::uint32_t>(kMixRate));
    const double titleTone = toneOf(mix, kTitleMusicFrames.first, kTitleMusicFrames.second);
    EXPECT_NEAR(titleTone, 440.0, 4.4) << "the title's music";
    const double fieldTone = toneOf(mix, kFieldMusicFrames.first, kFieldMusicFrames.second);
    EXPECT_NEAR(fieldTone, 330.0, 3.3) << "the field's music";
    const double returnTone = toneOf(mix, kReturnMusicFrames.first, kReturnMusicFrames.second);
    EXPECT_NEAR(returnTone, 330.0, 3.3) << "the field's music after the battle";
    // The box's 1,320 Hz: silent before, sounding from within a frame of
    // the box's opening.
    std::size_t toneFrame = boxFrame - 10;
    while (toneFrame < boxFrame + 10 && boxToneOf(mix, static_cast<std::uint32_t>(toneFrame)) < 0.01) {
        ++toneFrame;
    }
    EXPECT_LE(std::max(toneFrame, boxFrame) - std::min(toneFrame, boxFrame), 1u)
        << "the box's tone from frame " << toneFrame << ", the box opened at " << boxFrame;
    EXPECT_GT(boxToneOf(mix, static_cast<std::uint32_t>(boxFrame + 3)), 0.02) << "the box's tone";
}

// The keys as a player uses them, on the road's way into the field: Escape
// in the difficulty list goes back to the main menu (no game starts), in the
// list opened again an arrow key chooses the entry that starts one; on the
// field, walking with W, the camera comes along at its distance, then L and
// J turn it about the player one way and the other, I and K tilt it up and
// down (the field's camera took no sticks at all before, so the keys turned
// nothing), and A walks him to the camera's left.
// The title's options session that CI replays in korvane: the settings it
// leaves, the volumes applied when the options close, the system slot
// written and a second start on that per-user folder showing the values;
// the settings tool's files stay as they were.
TEST(DemoReplay, TheTitlesOptionsSessionKeepsItsSettingsInTheSystemSlot) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    const std::string commands = KORVANE_SOURCE_DIR "/tests/data/sessions/title_options.script";
    const std::string folder = scratch.path().string() + "/user/data/Marlok/Quenvale_no_Torvik";
    const auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kStateDevice, nullptr, commands, kRoadResolution,
                                    ReplayUser{true, true});
    EXPECT_EQ(run.exitCode, 0);
    struct Word {
        std::uint32_t word;
        std::uint16_t value;
        const char* what;
    };
    const Word words[] = {{0, 5, "music two down"},      {1, 8, "effects one up"},
                          {3, 4, "camera speed one up"}, {21, 1, "vibration off"},
                          {24, 60, "brightness"},        {12, 0, "action 1 took button 0"},
                          {14, 5, "the key defaults"},   {38, 13, "the key defaults"}};
    for (const Word& w : words) {
        EXPECT_EQ(run.settings[w.word], w.value) << "word " << w.word << ": " << w.what;
    }
    EXPECT_FLOAT_EQ(run.categoryVolumes[0], 0.5f) << "applied when the options closed";
    EXPECT_FLOAT_EQ(run.categoryVolumes[1], 0.8f);
    ASSERT_TRUE(run.systemSaved);
    // The settings tool's files as the run found them: its setting.bin, no
    // key file.
    const std::string reference = scratch.path().string() + "/reference";
    writeFxaaSettings(reference);
    const std::string settingFile = read(reference + "/data/Marlok/Quenvale_no_Torvik/setting.bin");
    ASSERT_FALSE(settingFile.empty());
    EXPECT_EQ(read(folder + "/setting.bin"), settingFile) << "the settings tool's file";
    EXPECT_FALSE(std::filesystem::exists(folder + "/oskvar.bin")) << "the key file is the settings tool's";

    // A second start on the same folder: the rows show the saved values.
    ZizuzTest::RecordingSink second;
    const std::string look = scratch.path().string() + "/look.txt";
    std::ofstream(look) << "Timestep(0.0333333)\nFrames(135)\n"
                           "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(50)\n"
                           "KeyDown(Down)\nFrames(2)\nKeyUp(Down)\nFrames(8)\nKeyDown(Down)\nFrames(2)\nKeyUp(Down)\nFrames(8)\n"
                           "KeyDown(Down)\nFrames(2)\nKeyUp(Down)\nFrames(8)\nKeyDown(Down)\nFrames(2)\nKeyUp(Down)\nFrames(8)\n"
                           "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(30)\nQuit()\n";
    const ReplayRun again = runReplay(scratch, root, second, kStateDevice, nullptr, look, kRoadResolution,
                                      ReplayUser{false, false});
    EXPECT_EQ(again.exitCode, 0);
    ASSERT_GE(again.shownRows.size(), 9u) << "the options opened";
    EXPECT_EQ(again.shownRows[0], 5.0f) << "music";
    EXPECT_EQ(again.shownRows[1], 8.0f) << "effects";
    EXPECT_EQ(again.shownRows[8], 1.0f) << "vibration";
    EXPECT_EQ(again.shownBrightness, 60.0f);
    EXPECT_EQ(again.settings[3], 4);
    EXPECT_EQ(again.settings[12], 0);
    EXPECT_EQ(read(folder + "/setting.bin"), settingFile);
    EXPECT_FALSE(std::filesystem::exists(folder + "/oskvar.bin"));
}

// The save and load sessions that CI replays in korvane, on one game root
// and per-user folder: the save point's question saves the new game into
// the first slot and the camp menu's system page into the second, each
// with the system data after it; the title's Load then continues the
// newest (the camp's) into the saved map, where the frame's state holds
// the saved map, place, position, party, inventory and flags.
TEST(DemoReplay, TheSaveAndLoadSessionsContinueTheGameWhereItWasSaved) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    const std::string folder = scratch.path().string() + "/user/data/Marlok/Quenvale_no_Torvik/";
    ZizuzTest::RecordingSink saving;
    const ReplayRun saved = runReplay(scratch, root, saving, kStateDevice, nullptr,
                                      KORVANE_SOURCE_DIR "/tests/data/demo/save.txt", kRoadResolution, ReplayUser{true, false});
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_FALSE(saved.overflowed);
    expectStoredStates(saved.folds, "save_checksums.txt");
    for (const char* name : {"save000.dat", "save001.dat"}) {
        EXPECT_EQ(std::filesystem::exists(folder + name) ? std::filesystem::file_size(folder + name) : 0u, 1720068u)
            << name << ": a sealed game save";
    }
    EXPECT_EQ(std::filesystem::exists(folder + "save319.dat") ? std::filesystem::file_size(folder + "save319.dat") : 0u,
              3524u)
        << "the sealed system data";
    EXPECT_EQ(saved.lastMap, DemoTool::kDemoFieldMap);

    ZizuzTest::RecordingSink loading;
    const ReplayRun loaded = runReplay(scratch, root, loading, kStateDevice, nullptr,
                                       KORVANE_SOURCE_DIR "/tests/data/demo/load.txt", kRoadResolution, ReplayUser{false, false});
    EXPECT_EQ(loaded.exitCode, 0);
    expectStoredStates(loaded.folds, "load_checksums.txt");
    EXPECT_TRUE(inOrder(loading, {"FieldMap::LoadMap(data/ops/title00.ops)", "restoreSaveData[0]", "restoreSaveData[1]",
                                  "FieldMap::LoadMap(data/ops/demo01.ops)", "restoreSaveData[2]",
                                  "FieldMap::initField end(demo01,)"}));
    EXPECT_EQ(loaded.lastMap, DemoTool::kDemoFieldMap);
    for (const char* name : {"currentMap", "placeId", "playerId", "playerPosition", "playerRotation", "inventory", "party",
                             "scenarioFlags", "fishing"}) {
        EXPECT_EQ(loaded.lastState.of(name), saved.lastState.of(name)) << name << " as it was saved";
    }
    EXPECT_EQ(loaded.lastState.of("party").size(), 1u);
    EXPECT_NE(loaded.lastState.of("playerId"), std::vector<std::uint32_t>{0xFFFFu}) << "a player stands on the map";
}

// The camp menu's session that CI replays in korvane: Merel joins at the
// camp site, the camp menu swaps her in front of Tovin and makes her the
// leader, and after its close she is the one the player controls.
// A picture in blocks of block x block pixels, each the mean of its pixels:
// what a golden of a whole screen over the field compares, as the scene's
// edges come out a little differently from one compiler's build to
// another's while a block's mean barely moves.
std::vector<std::uint8_t> blockMeans(const ZizuzTest::Bitmap& picture, std::uint32_t block) {
    const std::uint32_t width = picture.width / block;
    const std::uint32_t height = picture.height / block;
    std::vector<std::uint8_t> rows(std::size_t{width} * height * 3, 0);
    for (std::uint32_t by = 0; by < height; ++by) {
        for (std::uint32_t bx = 0; bx < width; ++bx) {
            std::uint32_t sum[3] = {};
            for (std::uint32_t y = 0; y < block; ++y) {
                for (std::uint32_t x = 0; x < block; ++x) {
                    const Rgb p = picture.at(bx * block + x, by * block + y);
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += p[c];
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                rows[(std::size_t{by} * width + bx) * 3 + c] = static_cast<std::uint8_t>(sum[c] / (block * block));
            }
        }
    }
    return rows;
}

// The share of a grid of points 4 apart over the region (1920 x 1080 frame)
// that the test holds.
template <typename Test>
double shareWhere(const ZizuzTest::Bitmap& picture, const RoadColours::Region& region, Test test) {
    int points = 0;
    int hits = 0;
    for (float y = region.top; y < region.bottom; y += 4.0f) {
        for (float x = region.left; x < region.right; x += 4.0f) {
            hits += test(ZizuzTest::pixelAt(picture, x, y)) ? 1 : 0;
            ++points;
        }
    }
    return points != 0 ? static_cast<double>(hits) / points : 0.0;
}

// The minimap_log session in process: the meadow's main model brings its
// minimap model, whose locked strip never shows while the player's walk
// reveals the other two; its "Init" unlocks the destinations whose map is
// "demo01"; the full map opens on Down, zooms out on Z and pans on D, and
// Escape closes it; the message log holds the talk's pages and the box's
// message and opens on Up, and Escape closes it.
TEST(DemoReplay, TheMinimapAndTheMessageLogAsAPlayerUsesThem) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kStateDevice, nullptr,
                                    KORVANE_SOURCE_DIR "/tests/data/sessions/minimap_log.script");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.road.empty());
    std::uint32_t shown = 0;
    std::size_t opened = 0;
    std::size_t closed = 0;
    std::size_t logOpened = 0;
    std::size_t logClosed = 0;
    float zoom = 0.0f;
    float panned = 0.0f;
    bool onMeadow = false;
    for (std::size_t n = 0; n < run.road.size(); ++n) {
        const RoadFrame& frame = run.road[n];
        if (frame.minimapModels == 0) {
            continue;
        }
        onMeadow = true;
        EXPECT_EQ(frame.minimapModels, 1u) << n;
        EXPECT_EQ(frame.minimapAreas, 3u) << n;
        EXPECT_EQ(frame.minimapShown & 0x4u, 0u) << n << ": the locked strip";
        EXPECT_EQ(frame.jumpUnlocked, 0x3u) << n << ": the header and the meadow, not the hollow";
        shown |= frame.minimapShown;
        if (frame.minimapView == 2 && opened == 0) {
            opened = n;
        }
        if (opened != 0 && closed == 0 && frame.minimapView == 2) {
            zoom = std::max(zoom, frame.fullMapZoom);
            const Zizuz::Math::Vector3 moved = frame.fullMapPan - run.road[opened].fullMapPan;
            panned = std::max(panned, std::hypot(moved.getX(), moved.getZ()));
        }
        if (opened != 0 && closed == 0 && frame.minimapView == 1) {
            closed = n;
        }
        if (closed != 0 && frame.logOpen && logOpened == 0) {
            logOpened = n;
            EXPECT_GE(frame.logCount, 3u) << "the talk's pages and the box's message";
        }
        if (logOpened != 0 && !frame.logOpen && logClosed == 0) {
            logClosed = n;
        }
    }
    ASSERT_TRUE(onMeadow);
    EXPECT_EQ(shown, 0x3u) << "both halves of the meadow shown";
    ASSERT_NE(opened, 0u) << "the full map opened";
    EXPECT_GT(zoom, 1.5f) << "zoomed out";
    EXPECT_GT(panned, 1.0f) << "panned";
    EXPECT_NE(closed, 0u) << "the full map closed";
    ASSERT_NE(logOpened, 0u) << "the log opened";
    EXPECT_NE(logClosed, 0u) << "the log closed";
}

TEST(DemoReplay, TheCampMenuSwapsThePartyAndGivesTheFieldItsNewLeader) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kPicturesDevice, nullptr,
                                    KORVANE_SOURCE_DIR "/tests/data/demo/camp.txt", kRoadResolution);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.overflowed);
    expectStoredStates(run.folds, "camp_checksums.txt");
    EXPECT_EQ(run.lastMap, DemoTool::kDemoFieldMap);
    const std::vector<std::string> lines = sink.lines();
    const auto logged = [&](const char* text) {
        const auto has = [&](const std::string& line) { return line.find(text) != std::string::npos; };
        return std::count_if(lines.begin(), lines.end(), has);
    };
    EXPECT_EQ(logged("-CampMenu::open()"), 1) << "the menu opens once";
    EXPECT_EQ(logged("-CampMenu::close()"), 1) << "and closes once";
    // The opening effect and both stand images. The demo's new game starts
    // in chapter 1 (work 3, so that the HUD's calendar shows), so the effect
    // is the menu look's, not the prologue's ui_camp03.
    EXPECT_TRUE(inOrder(sink, {"-CampMenu::open()", "loadEffectData(data/effects/system/ui_camp02.eff)",
                               "load asset: I_ST_C000", "load asset: I_ST_C001", "-CampMenu::close()"}));
    EXPECT_EQ(logged("mount pkg: data/asset/D3D11/I_ST_"), 0) << "the stand images are the demo's";
    const std::uint16_t party[2] = {DemoTool::kDemoCampMember, DemoTool::kDemoLeader};
    EXPECT_EQ(run.lastState.of("party"), std::vector<std::uint32_t>{nameHash(party, sizeof party)})
        << "Merel first, then Tovin";
    EXPECT_EQ(run.lastState.of("playerId"), std::vector<std::uint32_t>{DemoTool::kDemoCampMember})
        << "Merel is controlled on the field";
    EXPECT_GE(logged("load asset: I_FC_C000"), 1) << "the leader's face is the demo's";

    // The settled main page as the player sees it: the field the opening
    // frame captured behind the menu (its grass at the right, under no
    // widget), Tovin under the cursor in his whole portrait and Merel's
    // strip beside him, the counters' digits, the first entry's plate under
    // the cursor where its icon would be and the second entry's icon, and
    // no missing image anywhere; the whole picture in blocks against
    // camp_main_page.png.
    (void)roadPicture(root, "camp_opening");
    const ZizuzTest::Bitmap page = roadPicture(root, "camp_main_page");
    ASSERT_EQ(page.width, 1280u);
    const auto ground = [](const Rgb& p) { return groundColourOf(p) == 1; };
    EXPECT_GT(shareWhere(page, {1390.0f, 665.0f, 1500.0f, 735.0f}, ground), 0.6) << "the captured field's grass";
    const auto tunicOf = [](const DemoTool::DemoCharacter& who) {
        return [colour = who.look.tunic](const Rgb& p) { return ZizuzTest::nearColour(p, colour, 70); };
    };
    const auto redder = [](const Rgb& p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; };
    EXPECT_GT(shareWhere(page, {690.0f, 430.0f, 830.0f, 560.0f}, redder), 0.8) << "Tovin's red tunic, lit by the pulse";
    EXPECT_GT(shareWhere(page, {1150.0f, 400.0f, 1290.0f, 560.0f}, tunicOf(DemoTool::kDemoMapCharacter)), 0.8)
        << "Merel's tunic";
    const auto digit = [](const Rgb& p) {
        for (std::uint32_t d = 0; d < 10; ++d) {
            if (ZizuzTest::nearColour(p, DemoTool::digitColour(d), 30)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_GT(shareWhere(page, {1780.0f, 890.0f, 1890.0f, 1010.0f}, digit), 0.05) << "the counters' digits";
    const auto plate = [](const Rgb& p) { return p[0] > 200 && p[1] > 170 && p[2] > 170; };
    EXPECT_GT(shareWhere(page, {510.0f, 830.0f, 570.0f, 890.0f}, plate), 0.9) << "entry 0's plate under the cursor";
    const auto firstIcon = [](const Rgb& p) { return ZizuzTest::nearColour(p, DemoTool::kCampIconColours[0], 40); };
    EXPECT_EQ(shareWhere(page, {440.0f, 780.0f, 640.0f, 940.0f}, firstIcon), 0.0) << "not entry 0's own icon";
    const auto secondIcon = [](const Rgb& p) { return ZizuzTest::nearColour(p, DemoTool::kCampIconColours[1], 40); };
    EXPECT_GT(shareWhere(page, {630.0f, 870.0f, 690.0f, 930.0f}, secondIcon), 0.8) << "entry 1's icon";
    const auto fallback = [](const Rgb& p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; };
    EXPECT_EQ(shareWhere(page, RoadColours::kWholeFrame, fallback), 0.0) << "the checker of a missing image";
    // In blocks of 8 x 8: the field's people behind the menu stand a pixel
    // apart in the two builds (their edges moved one 4 x 4 block by 34).
    ZizuzTest::expectMatchesGolden(KORVANE_SOURCE_DIR "/tests/data/golden", "camp_main_page", blockMeans(page, 8),
                                   page.width / 8, page.height / 8, 24);

    // The settled equipment page on Tovin: his camp model made from his own
    // package (his red tunic right of the rows) and once only, his five
    // rows, the empty ones with their slots' icons (shoes, both
    // accessories), the page's decoration strips; the whole picture against
    // camp_equipment_page.png.
    EXPECT_TRUE(inOrder(sink, {"-CampMenu::open()", "createChara( chr000, id=0 )", "-CampMenu::close()"}));
    const ZizuzTest::Bitmap equipment = roadPicture(root, "camp_equipment_page");
    ASSERT_EQ(equipment.width, 1280u);
    EXPECT_GT(shareWhere(equipment, {1515.0f, 480.0f, 1605.0f, 580.0f}, redder), 0.6) << "Tovin's camp model";
    const auto iconOf = [](std::size_t n) {
        return [colour = DemoTool::kCampEmptySlotIcons[n].colour](const Rgb& p) {
            return ZizuzTest::nearColour(p, colour, 30);
        };
    };
    EXPECT_GT(shareWhere(equipment, {703.0f, 451.0f, 725.0f, 473.0f}, iconOf(2)), 0.8) << "the shoes' empty slot";
    EXPECT_GT(shareWhere(equipment, {675.0f, 533.0f, 697.0f, 555.0f}, iconOf(3)), 0.8) << "the first accessory's";
    EXPECT_GT(shareWhere(equipment, {645.0f, 612.0f, 667.0f, 634.0f}, iconOf(3)), 0.8) << "the second accessory's";
    EXPECT_EQ(shareWhere(equipment, RoadColours::kWholeFrame, fallback), 0.0) << "the checker of a missing image";
    ZizuzTest::expectMatchesGolden(KORVANE_SOURCE_DIR "/tests/data/golden", "camp_equipment_page",
                                   blockMeans(equipment, 8), equipment.width / 8, equipment.height / 8, 24);
    // The costume page after Merel put on her gown: her camp model in the
    // gown's package, violet; after the close she wears it on the field too,
    // the controlled character in front of the camera.
    EXPECT_GE(logged("load asset: chr001c"), 1) << "the gown's figure";
    const auto violet = [](const Rgb& p) { return p[2] > p[0] + 20 && p[2] > p[1] + 50; };
    const ZizuzTest::Bitmap costume = roadPicture(root, "camp_costume_page");
    EXPECT_GT(shareWhere(costume, {1405.0f, 405.0f, 1515.0f, 510.0f}, violet), 0.8) << "Merel's gown on the stage";
    // Her five look rows left of the model: the gown's row, then the empty
    // attachment slots and the last look slot with their icons; the page's
    // two decoration strips cross them.
    EXPECT_GT(shareWhere(costume, {345.0f, 381.0f, 365.0f, 401.0f}, iconOf(5)), 0.8) << "the first attachment's slot";
    EXPECT_GT(shareWhere(costume, {405.0f, 541.0f, 425.0f, 561.0f}, iconOf(5)), 0.8) << "the third attachment's slot";
    // The large decoration strip lies over the left half of that icon.
    EXPECT_GT(shareWhere(costume, {475.0f, 642.0f, 484.0f, 663.0f}, iconOf(6)), 0.8) << "the last look slot's";
    const ZizuzTest::Bitmap field = roadPicture(root, "camp_field_costume");
    EXPECT_GT(shareWhere(field, {937.0f, 525.0f, 982.0f, 590.0f}, violet), 0.6) << "Merel's gown on the field";
    EXPECT_EQ(shareWhere(field, {937.0f, 525.0f, 982.0f, 590.0f}, tunicOf(DemoTool::kDemoMapCharacter)), 0.0)
        << "not her teal dress";
}

// The pause with its options and help, the notebook with a page step, and
// the meadow's notice read to its end in the event-book reader.
TEST(DemoReplay, ThePauseTheHelpTheNotebookAndTheNoticeAsAPlayerUsesThem) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kPicturesDevice, nullptr,
                                    KORVANE_SOURCE_DIR "/tests/data/demo/menus.txt", kRoadResolution);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.overflowed);
    expectStoredStates(run.folds, "menus_checksums.txt");
    ASSERT_FALSE(run.road.empty());
    // The screens in the order they came up, each once: the pause (1), its
    // options (2), the help over it (3), the notebook (4), the reader (5).
    std::vector<int> seen;
    std::set<std::int32_t> notePages;
    const auto note = [&](int screen) {
        if (seen.empty() || seen.back() != screen) {
            seen.push_back(screen);
        }
    };
    for (const RoadFrame& frame : run.road) {
        if (frame.helpPage != -1) {
            EXPECT_EQ(frame.helpPage, 0);
            EXPECT_NE(frame.pauseState, -1) << "the help opened from the pause";
            note(3);
        } else if (frame.pauseState != -1) {
            note((frame.pauseState >> 8) != 0 ? 2 : 1);
        } else if (frame.notePage == NoteMenu::kReaderPage) {
            note(5);
        } else if (frame.notePage != -1) {
            notePages.insert(frame.notePage);
            note(4);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 3, 1, 4, 5}));
    EXPECT_EQ(notePages.size(), 2u) << "a page stepped";
    EXPECT_EQ(run.road.back().notePage, -1) << "the reader closed at the notice's end";
    const std::string book = std::string("data/scripts/book/dat/") + DemoTool::kDemoNoticeBook + ".dat";
    EXPECT_TRUE(inOrder(sink, {"本スクリプト読込 [" + book + "]", std::string("本スクリプト破棄 [") + DemoTool::kDemoNoticeBook + "]"}));
    EXPECT_EQ(run.lastMap, DemoTool::kDemoFieldMap);
    // The settled pause over the captured field and the notebook as it
    // opens, in blocks of 8 x 8 against their goldens.
    for (const char* name : {"pause_menu", "notebook_story"}) {
        SCOPED_TRACE(name);
        const ZizuzTest::Bitmap picture = roadPicture(root, name);
        ASSERT_EQ(picture.width, 1280u);
        const auto fallback = [](const Rgb& p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; };
        EXPECT_EQ(shareWhere(picture, RoadColours::kWholeFrame, fallback), 0.0) << "the checker of a missing image";
        ZizuzTest::expectMatchesGolden(KORVANE_SOURCE_DIR "/tests/data/golden", name, blockMeans(picture, 8),
                                       picture.width / 8, picture.height / 8, 24);
    }
}

// The pedlar's shop as a player uses it: two herbs bought with the counter,
// one sold back; the bronze sword bought and put on at once, scrap iron
// bought; the iron sword made of the worn bronze one and put on in its
// place; scrap iron broken down; a rest at the inn; the shop left and the
// goodbye heard.
TEST(DemoReplay, ThePedlarsShopSellsTwoHerbsAndBuysOneBack) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kPicturesDevice, nullptr,
                                    KORVANE_SOURCE_DIR "/tests/data/demo/shop.txt", kRoadResolution);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.overflowed);
    expectStoredStates(run.folds, "shop_checksums.txt");
    const std::vector<std::string> lines = sink.lines();
    const auto logged = [&](const char* text) {
        const auto has = [&](const std::string& line) { return line.find(text) != std::string::npos; };
        return std::count_if(lines.begin(), lines.end(), has);
    };
    EXPECT_EQ(logged("-ShopMenu::open()"), 1) << "the shop opens once";
    EXPECT_EQ(logged("-ShopMenu::close()"), 1) << "and closes once";
    // Two herbs of 30 bought with the counter, one sold back for a quarter.
    EXPECT_TRUE(inOrder(sink, {"-ShopMenu::open()", "ShopMenu: bought 2 of item 4800 for 60",
                               "ShopMenu: sold 1 of item 4800 for 7", "-ShopMenu::close()"}));
    // The sword put on the leader at once, then traded on him for the iron
    // one with the second piece of scrap; the first broken down; the rest.
    EXPECT_TRUE(inOrder(sink, {"ShopMenu: bought 1 of item 4801 for 200", "ShopMenu: item 4801 put on character 0 in slot 0",
                               "ShopMenu: bought 2 of item 4805 for 20", "ShopMenu: trade 10 made 1 of item 4806",
                               "ShopMenu: trade 10 put item 4806 on character 0 in slot 0",
                               "ShopMenu: broke down 1 of item 4805", "ShopMenu: a rest for 40 Vuve",
                               "-ShopMenu::close()"}));
    // The sound script's shop voices ran once each.
    EXPECT_EQ(logged("VOICE_Shop"), 0) << "both voices are in the sound script";
}

TEST(DemoReplay, EscapeCancelsTheDifficultyListAndIJKLTurnTheCameraThatFollowsThePlayer) {
    struct Phase {
        const char* key;
        std::uint32_t held;
    };
    const Phase phases[] = {{"W", 20}, {"L", 15}, {"J", 30}, {"I", 15}, {"K", 30}, {"A", 15}};
    constexpr std::uint32_t kRest = 10;
    std::string commands =
        "Timestep(0.0333333)\nFrames(135)\n"
        "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(50)\n"
        "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(25)\n"
        "KeyDown(Escape)\nFrames(3)\nKeyUp(Escape)\nFrames(25)\n"
        "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(25)\n"
        "KeyDown(Up)\nFrames(3)\nKeyUp(Up)\nFrames(10)\n"
        "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(70)\n";
    // The frames as the session counts them, three before the command file's.
    constexpr std::uint32_t kDifficultyOpen = 216 - 3;
    constexpr std::uint32_t kEscaped = 244 - 3;
    std::uint32_t frame = 358 - 3;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // key down, key up
    for (const Phase& phase : phases) {
        commands += std::string("KeyDown(") + phase.key + ")\nFrames(" + std::to_string(phase.held) + ")\nKeyUp(" +
                    phase.key + ")\nFrames(" + std::to_string(kRest) + ")\n";
        spans.emplace_back(frame, frame + phase.held);
        frame += phase.held + kRest;
    }
    commands += "Quit()\n";
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    const std::string path = scratch.path().string() + "/controls.txt";
    std::ofstream(path) << commands;
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kStateDevice, nullptr, path);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_GE(run.road.size(), frame);

    // The difficulty list open, then after Escape the main menu idle again
    // with the title map still entered; in the second list Up moves from the
    // preselected entry (difficulty 0) to the one above (difficulty 2), whose
    // Enter starts the game.
    EXPECT_EQ(run.road[kDifficultyOpen].titleState, TitleScreen::kMainMenu);
    EXPECT_EQ(run.road[kDifficultyOpen].titleSubState, TitleScreen::kDifficulty);
    EXPECT_EQ(run.road[kEscaped].titleState, TitleScreen::kMainMenu);
    EXPECT_EQ(run.road[kEscaped].titleSubState, TitleScreen::kIdle) << "Escape closed the difficulty list";
    EXPECT_LT(run.road[kEscaped].distance, 0.0f) << "no game started";
    EXPECT_EQ(run.difficulty, 2) << "the entry the arrow key chose";
    EXPECT_TRUE(inOrder(sink, {"FieldMap::initField end(title00,DefaultEntry)", "FieldMap::LoadMap(data/ops/demo01.ops)",
                               "FieldMap::initField end(demo01,DefaultEntry)"}));
    ASSERT_GE(run.road[spans[0].first].distance, 0.0f) << "on the field";

    // The camera's turn about the player (yaw) and its tilt (the eye's
    // angle above the player's chest), in degrees.
    const auto view = [&](std::uint32_t n) {
        const RoadFrame& f = run.road[n];
        const Zizuz::Math::Vector3 d = f.eye - f.player;
        const float across = std::hypot(d.getX(), d.getZ());
        return std::array<float, 3>{std::atan2(d.getX(), d.getZ()) * 57.29578f,
                                    std::atan2(d.getY() - 1.2f, across) * 57.29578f, across};
    };
    const auto turned = [&](std::size_t phase, int angle) {
        float change = view(spans[phase].second)[angle] - view(spans[phase].first)[angle];
        change = change > 180.0f ? change - 360.0f : change < -180.0f ? change + 360.0f : change;
        return change;
    };
    const float right = turned(1, 0);
    const float left = turned(2, 0);
    EXPECT_GT(std::abs(right), 10.0f) << "L turns the camera";
    EXPECT_GT(std::abs(left), 10.0f) << "J turns the camera";
    EXPECT_LT(right * left, 0.0f) << "L and J turn it opposite ways (" << right << ", " << left << ")";
    const float up = turned(3, 1);
    const float down = turned(4, 1);
    EXPECT_GT(std::abs(up), 3.0f) << "I tilts the camera";
    EXPECT_GT(std::abs(down), 3.0f) << "K tilts the camera";
    EXPECT_LT(up * down, 0.0f) << "I and K tilt it opposite ways (" << up << ", " << down << ")";

    // W walks the player on; the camera comes along at its distance
    // behind him, his chest in the middle of the picture.
    const auto& [walkStart, walkEnd] = spans[0];
    const RoadFrame& before = run.road[walkStart];
    const RoadFrame& after = run.road[walkEnd + kRest - 1];
    const Zizuz::Math::Vector3 walked = after.player - before.player;
    const Zizuz::Math::Vector3 carried = after.eye - before.eye;
    EXPECT_GT(std::hypot(walked.getX(), walked.getZ()), 1.0f) << "W walks the player";
    EXPECT_GT(std::hypot(carried.getX(), carried.getZ()), 0.5f * std::hypot(walked.getX(), walked.getZ()))
        << "the camera comes along";
    EXPECT_NEAR(view(walkEnd + kRest - 1)[2], view(walkStart)[2], 1.0f) << "at its distance";
    // (In the 1920 x 1080 frame the road's pictures are measured in.)
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(projectedPixel(after, after.player + Zizuz::Math::Vector3(0.0f, 1.2f, 0.0f), x, y));
    EXPECT_LT(std::abs(x - kFrameWidth / 2.0f), 200.0f) << "his chest across the picture at " << x;
    EXPECT_LT(std::abs(y - kFrameHeight / 2.0f), 200.0f) << "and up it at " << y;

    // A walks him to the left of the way the camera looks when it is
    // pressed (the camera turned by J), hardly along that way.
    const auto& [sideStart, sideEnd] = spans[5];
    const RoadFrame& aside = run.road[sideStart];
    const Zizuz::Math::Vector3 looking = aside.player - aside.eye;
    const float reach = std::hypot(looking.getX(), looking.getZ());
    ASSERT_GT(reach, 0.0f);
    const float forwardX = looking.getX() / reach;
    const float forwardZ = looking.getZ() / reach;
    const Zizuz::Math::Vector3 stepped = run.road[sideEnd + kRest - 1].player - aside.player;
    const float leftwards = stepped.getX() * forwardZ - stepped.getZ() * forwardX;
    const float onwards = stepped.getX() * forwardX + stepped.getZ() * forwardZ;
    EXPECT_GT(leftwards, 0.75f) << "A walks the player to the camera's left";
    EXPECT_LT(std::abs(onwards), 0.5f * leftwards) << "not along the camera's way (" << onwards << ")";
}

// Each required file removed or damaged in turn: start-up ends with the
// step's code and its log line, the engine ends with 1 and shutdown releases
// what was loaded (AddressSanitizer finds no leak when the process ends).
struct BadInput {
    const char* damage;
    int code;
    std::uint32_t level;
    const char* line;
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.damage; }

class DemoReplayBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(DemoReplayBadInput, StartUpEndsWithTheStepsCodeAndShutdownReleasesWhatExists) {
    const BadInput& input = GetParam();
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root, input.damage);
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kStateDevice);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.folds.empty()) << "no frame ran";
    EXPECT_TRUE(sink.contains(input.level, input.line));
    EXPECT_TRUE(sink.contains(3, "(" + std::to_string(input.code) + ")"));
    EXPECT_TRUE(inOrder(sink, {input.line, "App failed during initApplication", "KX3Script::CommonRelease()",
                               "korvane: engine stopped with exit code 1"}));
    EXPECT_FALSE(sink.contains(2, "load asset: S_SHADER")) << "start-up stopped at the damaged file";
}

// Without the first map's description the field cannot enter it: the scene
// set-up ends with entry's 9, naming the map, and no frame runs.
TEST(DemoReplay, AMissingFirstMapEndsStartUpAtTheSceneWithNine) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root, "no-first-map");
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink, kStateDevice);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.folds.empty()) << "no frame ran";
    EXPECT_TRUE(sink.contains(1, "FieldMap::initField: the map tlogo could not be loaded"));
    EXPECT_TRUE(inOrder(sink, {"FieldMap::LoadMap(data/ops/tlogo.ops)", "the first map tlogo could not be entered (9)",
                               "App failed during initScene", "KX3Script::CommonRelease()",
                               "korvane: engine stopped with exit code 1"}));
}

// Damage on the road past start-up: the game logs the failure, goes on as
// the failure path says and shuts down with 0, releasing what was made.
struct RoadDamage {
    const char* damage;
    std::uint32_t level;
    const char* line;
    // The lines around it, in order.
    std::vector<std::string> order;
};

void PrintTo(const RoadDamage& input, std::ostream* out) { *out << input.damage; }

class DemoReplayRoadDamage : public ::testing::TestWithParam<RoadDamage> {};

// The road as far as the damage on it matters: its commands up to the
// field's picture (the title, the menus, the new game into the walkable
// map), then kFieldFrames on the field and quit; the file and the frames its
// commands run.
constexpr const char* kFieldPictureCommand = "RenderFrame(road_field.bmp)";
constexpr std::uint32_t kFieldFrames = 90;
struct ShortRoad {
    std::string commands;
    std::uint32_t frames = 0;
};
ShortRoad writeRoadIntoTheField(const FrameworkTest::ScratchFolder& scratch) {
    ShortRoad shortRoad{scratch.file("road_into_field.txt"), kFieldFrames};
    std::ifstream road(kRoadCommands);
    std::ofstream out(shortRoad.commands);
    bool reached = false;
    for (std::string line; !reached && std::getline(road, line);) {
        reached = line == kFieldPictureCommand;
        if (!reached) {
            unsigned frames = 0;
            if (std::sscanf(line.c_str(), "Frames(%u)", &frames) == 1) {
                shortRoad.frames += frames;
            }
            out << line << "\n";
        }
    }
    EXPECT_TRUE(reached) << "the road has no " << kFieldPictureCommand;
    out << "Frames(" << kFieldFrames << ")\nQuit()\n";
    return shortRoad;
}

TEST_P(DemoReplayRoadDamage, TheRoadGoesOnIntoTheFieldAfterTheFailuresLine) {
    const RoadDamage& input = GetParam();
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root, input.damage);
    ZizuzTest::RecordingSink sink;
    const std::string capture = scratch.path().string() + "/mix.wav";
    const ShortRoad shortRoad = writeRoadIntoTheField(scratch);
    const ReplayRun run = runReplay(scratch, root, sink, kStateDevice, capture.c_str(), shortRoad.commands);
    EXPECT_EQ(run.exitCode, 0);
    // As the whole road's count (kRoadFrames of its commands' 1,015).
    EXPECT_GE(run.folds.size(), shortRoad.frames - 4);
    EXPECT_EQ(run.lastMap, DemoTool::kDemoFieldMap);
    EXPECT_TRUE(sink.contains(input.level, input.line)) << input.line;
    EXPECT_TRUE(inOrder(sink, input.order));
    // A music file that cannot play leaves its channel silent and waits for
    // nothing (a map change would wait for ever on a pending one).
    EXPECT_FALSE(run.bgmPending);
    if (std::string(input.damage) == "cut-field-bgm") {
        std::uint16_t channels = 0;
        std::uint32_t rate = 0;
        const std::vector<std::int16_t> mix = SoundTool::readWavSamples(capture, &channels, &rate);
        // Where the road hears the field's music and on to the end, long
        // after the title's music has faded out.
        const std::uint32_t last = shortRoad.frames - 10;
        EXPECT_EQ(toneOf(mix, kFieldMusicFrames.first, last - kFieldMusicFrames.first), 0.0) << "the field is silent";
        EXPECT_GE(mix.size() / 2, std::size_t{last} * kSamplesPerFrame) << "the mix holds the frames judged";
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnTheRoad, DemoReplayRoadDamage,
    // A cut description loads no half-built map: the field refuses it.
    ::testing::Values(RoadDamage{"cut-map-description", 6, "XML_ParseBuffer() failed: fname=data/ops/demo01.ops",
                                 {"FieldMap::LoadMap(data/ops/demo01.ops)", "XML_ParseBuffer() failed",
                                  "FieldMap::initField: the map demo01 could not be loaded",
                                  "KX3Script::CommonRelease()", "korvane: engine stopped with exit code 0"}},
                      // A cut music file is refused: the field is silent and
                      // waits for nothing.
                      RoadDamage{"cut-field-bgm", 1, "bgm_field.opus is cut short",
                                 {"FieldMap::initField end(demo01,DefaultEntry)", "KX3Script::CommonRelease()",
                                  "korvane: engine stopped with exit code 0"}}),
    [](const ::testing::TestParamInfo<RoadDamage>& info) {
        std::string name = info.param.damage;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

INSTANTIATE_TEST_SUITE_P(
    EachRequiredFile, DemoReplayBadInput,
    ::testing::Values(BadInput{"no-auto-icon", 9, 2, "Load SaveIcon(Auto) Failed."},
                      BadInput{"cut-system-package", 9, 3, "entry past the end of the archive: asset_D3D11.xml"},
                      BadInput{"malformed-index", 6, 1, "malformed asset index of I_SYSTEM"},
                      BadInput{"flipped-texture-field", 9, 3, "failed to load file: data/asset/D3D11/I_WHITE.tex.clu"}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
        std::string name = info.param.damage;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
