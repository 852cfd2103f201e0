// Fuzz target of the field HUD: a real field scene with the HUD's widgets
// (the root with its party panel, calendar, to-do list, action menu and
// notice log, the charge gauge, the place windows, the item window and the
// button-mashing window) driven by operations read from the input: notices
// of any type and values, the works and flags the widgets read, fades of
// the HUD's groups, the party, to-do refreshes and removals, place names
// and overrides, the field timer, the gauge's AP, the item window and the
// mashing window, with frames of the field's UI script between them. The
// notice log's texts come from the input too (its formats among them), and
// every line the log shows is described as it would be drawn. Nothing may
// crash, read out of bounds or leave a text unterminated.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/active_menu.h"
#include "game/camp/active_notice_log.h"
#include "game/camp/charge_gauge.h"
#include "game/camp/item_explain.h"
#include "game/camp/renda_window.h"
#include "game/draw/custom_sprite.h"
#include "game/field/field_map.h"
#include "game/field/mg_timer.h"
#include "game/menu/hud/field_hud_maker.h"
#include "game/menu/hud/ui_item_notice_log_view.h"
#include "game/tables/quest_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_script.h"
#include "platform/os/process.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// The input, byte by byte; 0 past its end.
class Ops {
public:
    Ops(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::int32_t i16() { return static_cast<std::int16_t>(byte() | byte() << 8); }
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(i16()) << 16 | (i16() & 0xFFFF)); }
    // 0 to 4 seconds.
    float seconds() { return static_cast<float>(byte()) / 64.0f; }
    // A text of at most limit bytes, its length first.
    std::string text(std::size_t limit) {
        std::string out;
        const std::size_t length = byte() % (limit + 1);
        for (std::size_t n = 0; n < length && more(); ++n) {
            out.push_back(static_cast<char>(byte()));
        }
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The scene's folder: the first map the game enters, the user folder, and
// the text table each input writes.
struct Scene {
    Scene() : folder(FuzzSupport::scratchPath("field_hud_fuzz")) {
        std::filesystem::create_directories(folder / "data/ops");
        std::filesystem::create_directories(folder / "data/text/dat");
        std::filesystem::create_directories(folder / "user");
        std::ofstream(folder / "data/ops/tlogo.ops") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Ops version=\"1\"/>\n";
        setenv("KORVANE_USER_ROOT", (folder / "user").c_str(), 1);
        (void)Platform::setCurrentDirectory(folder.c_str());
        Zizuz::setTTYCallback(&sink);
        installFieldMap();
        installFieldUiScriptStep();
        installFieldHud();
        app = new KX3App();
        app->requestScene(0);
        if (app->initScene() != Zizuz::ZE_RESULT_NO_ERROR) {
            FuzzSupport::fail("the field scene does not start");
        }
        field = static_cast<FieldMap*>(app->getFieldMap());
        if (field == nullptr) {
            FuzzSupport::fail("the scene has no field");
        }
        if (field->getHudRoot() == nullptr || field->getChargeGauge() == nullptr) {
            FuzzSupport::fail("the field has no HUD");
        }
    }

    FuzzSupport::DiscardingSink sink;
    std::filesystem::path folder;
    KX3App* app = nullptr;
    FieldMap* field = nullptr;
};

constexpr std::uint16_t kWorks[] = {3, 4, 5, 6, 9, 10, 11, 37, 38, 39, 92, 121};
constexpr std::uint16_t kFlags[] = {784, 785, 826, 851, 852, 889, 920, 922, 923, 935, 941, 942, 943};
constexpr std::uint16_t kTextIds[] = {335, 344, 1106, 1107, 1108, 1109, 1112, 1114, 1115, 1116, 1118, 1119, 1169};

// The texts of the table, from the input: formats included.
void writeTexts(Scene& scene, Ops& ops) {
    TblTool::Table table;
    for (const std::uint16_t id : kTextIds) {
        table.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", std::int64_t{id}}, {"text", ops.text(48)}}));
    }
    const TblTool::Bytes bytes = TblTool::writeTable(table);
    (void)TblTool::writeFileBytes((scene.folder / "data/text/dat/t_text.tbl").string(), bytes);
    GameDataTables& tables = scene.app->getTables();
    delete tables.text;
    tables.text = new TextTable();
}

// Every line the log shows, described as it is drawn.
void describeLines(KX3App& app, const UIItem_ActiveNoticeLog& log) {
    for (const UIItem_ActiveNoticeLog::Line& line : log.lines) {
        if (line.life <= 0.0f) {
            continue;
        }
        UIItem_NoticeLogView::Look look;
        UIItem_NoticeLogView::describe(app, line.notice, look);
        if (std::strlen(look.text.c_str()) != look.text.size()) {
            FuzzSupport::fail("a notice's text is not what its length says");
        }
    }
}

void frames(Scene& scene, std::uint32_t count, float dt) {
    for (std::uint32_t n = 0; n < count; ++n) {
        scene.field->updateUiScripts(dt);
        scene.field->getTimer().update(dt);
        if (ItemExplainView* item = scene.field->getItemExplainView(); item != nullptr) {
            item->updateWindow(dt);
        }
        describeLines(*scene.app, scene.field->getNoticeLog());
    }
}

void run(Scene& scene, Ops& ops) {
    KX3App& app = *scene.app;
    FieldMap& field = *scene.field;
    FieldHudRoot& hud = *field.getHudRoot();
    for (std::uint32_t step = 0; step < 256 && ops.more(); ++step) {
        switch (ops.byte() % 16) {
            case 0: {
                const auto type = static_cast<std::int8_t>(ops.byte());
                std::int32_t values[8];
                for (std::int32_t& value : values) {
                    value = ops.i32();
                }
                (void)field.getNoticeLog().addNotice(type, values[0], values[1], values[2], values[3], values[4],
                                                     values[5], values[6], values[7]);
                break;
            }
            case 1:
                app.setWork(kWorks[ops.byte() % std::size(kWorks)], ops.i32());
                break;
            case 2: {
                const std::uint16_t flag = kFlags[ops.byte() % std::size(kFlags)];
                if ((ops.byte() & 1) != 0) {
                    app.setFlag(flag);
                } else {
                    app.resetFlag(flag);
                }
                break;
            }
            case 3:
                field.showFieldHud(ops.seconds(), ops.byte());
                break;
            case 4:
                field.hideFieldHud(ops.seconds(), ops.byte());
                break;
            case 5: {
                CharacterList party;
                const std::uint32_t members = ops.byte() % 9;
                for (std::uint32_t n = 0; n < members; ++n) {
                    (void)party.add(static_cast<std::uint16_t>(ops.byte() % 72));
                }
                app.setPartyList(party);
                app.refreshFieldPartyStatus();
                break;
            }
            case 6:
                switch (ops.byte() % 3) {
                    case 0:
                        app.refreshTodo(field.getActiveTodo());
                        break;
                    case 1:
                        field.getActiveTodo().removeEntry(app.getTables().naviText,
                                                          static_cast<std::uint16_t>(ops.i16()));
                        break;
                    default:
                        field.getActiveTodo().clear();
                        break;
                }
                break;
            case 7: {
                const std::uint8_t kind = ops.byte();
                if (kind % 3 == 0) {
                    const std::int32_t index = static_cast<std::int8_t>(ops.byte());
                    field.showPlaceName(index, (kind & 8) != 0, (kind & 16) != 0);
                } else if (kind % 3 == 1) {
                    const std::string name = ops.text(40);
                    field.setPlaceOverride(name.c_str(), ops.i16());
                } else {
                    field.hidePlaceWindows(ops.seconds());
                }
                break;
            }
            case 8:
                if ((ops.byte() & 1) != 0) {
                    const std::uint32_t work = ops.byte();
                    const std::int32_t hundredths = ops.i32();
                    const std::string name = ops.text(40);
                    (void)field.startTimer(static_cast<std::int32_t>(work), hundredths, name.c_str());
                } else {
                    field.stopTimer();
                }
                break;
            case 9:
                field.getNoticeLog().clearNotices((ops.byte() & 1) != 0);
                break;
            case 10:
                (void)field.getChargeGauge()->setAp(ops.i32(), (ops.byte() & 1) != 0);
                break;
            case 11:
                hud.flashStatusMeters(static_cast<std::uint16_t>(ops.i16()), ops.byte() % 4 - 1, ops.byte());
                break;
            case 12:
                hud.clearStatusWindows(static_cast<std::uint16_t>(ops.i16()));
                hud.refreshStatusWindows((ops.byte() & 1) != 0);
                break;
            case 13:
                if (ItemExplainView* item = field.getItemExplainView(); item != nullptr) {
                    if ((ops.byte() & 1) != 0) {
                        item->open((ops.byte() & 1) != 0 ? -488 : -489, static_cast<std::uint16_t>(ops.i16()));
                    } else {
                        item->close();
                    }
                }
                break;
            case 14:
                if (field.getHeapMembers().mashWindow == nullptr) {
                    if (UIItem_RendaWindow* mash = field.openMashWindow(); mash != nullptr) {
                        mash->m_input = ops.byte() & 1;
                        mash->fadeTo(1.0f, ops.seconds());
                    }
                } else {
                    field.closeMashWindow();
                }
                break;
            default:
                frames(scene, ops.byte() % 8 + 1, ops.seconds() / 16.0f);
                break;
        }
    }
    frames(scene, 4, 0.05f);
}

// What one input leaves goes before the next: the notices, the timer, the
// to-do entries, the overrides, the windows, the party and the works.
void reset(Scene& scene) {
    FieldMap& field = *scene.field;
    field.getNoticeLog().clearNotices(false);
    field.stopTimer();
    field.getActiveTodo().clear();
    field.clearPlaceOverrides();
    field.hidePlaceWindows(0.0f);
    if (field.getHeapMembers().mashWindow != nullptr) {
        field.closeMashWindow();
    }
    if (ItemExplainView* item = field.getItemExplainView(); item != nullptr) {
        item->close();
    }
    scene.app->setPartyList(CharacterList());
    scene.app->getFieldMap()->getHudRoot()->clearStatusWindows(0xFFFF);
    scene.app->initGameData(0);
    // The game's frame lets go of released sprites a few frames later, once
    // no draw can still hold them; these inputs run no such frame.
    purgeDeferredReleases(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scene* scene = new Scene();
    if (size > 1u << 14) {
        return 0;
    }
    Ops ops(data, size);
    writeTexts(*scene, ops);
    run(*scene, ops);
    reset(*scene);
    return 0;
}
