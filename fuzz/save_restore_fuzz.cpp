// Fuzz target of the save image's restore: the input (a sealed file gives
// the payload behind its header, as the save menu takes it), zero-padded to
// a whole image, is restored in phases 0, 1 and 2 into a field with characters and
// then built again; the endless dungeon's run it restored is written, read
// and asked every question on the image's map. Between the two, three
// frames of the restored field resume its script threads where the image
// left them; the missions it restored are evaluated and listed as the
// mission screen lists them; every restored message-log page is joined and
// its height taken as the log window walks it; the minimap's restored
// reveal records are walked (a free record holds no shown area) and the
// reveal asked at the restored player's
// place and the current place's record looked up; the character viewer is
// started, stepped and finished on the restored game; the giant-robot party
// menu and equipment screen open on the restored crew lists, step and close
// (the party menu writing the lists back); the camp menu opens on the
// restored party (its member lists, party snapshot and equipment copy come
// from the image), runs a few frames and closes; then it opens again on each
// of the equipment, Lumicore, item (and its pack tab), crafts, tactics, link
// status, costume, system and options pages and plays
// an input stream taken from the input's last bytes (a pressed button a
// frame), and closes; the notebook opens on each of its seven pages over the
// restored items, recipes, quests and characters, plays the same stream and
// closes. The restore trusts nothing
// of the image: no id, count or text in it may lead a write or a read
// outside its area.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/save_game_setup.h"
#include "game/app/field_scene.h"
#include "game/app/save/save_image_layout.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/draw/custom_sprite.h"
#include "game/menu/note/note_menu.h"
#include "game/menu/note/note_screens.h"
#include "game/menu/party/party_select_menu.h"
#include "game/missions/minimap_work.h"
#include "game/missions/msg_log.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/missions/vardan/vardan_equip_menu.h"
#include "game/missions/vardan/vardan_party_screen.h"
#include "game/title/save_seal.h"
#include "game/title/viewer/viewer_mode.h"
#include "game/ui/ui_list.h"

namespace {

// The field's camp menu, built once with its widgets.
CampMenu& campMenu() {
    static CampMenu* const menu = [] {
        installCampMenu();
        CampMenu* made = new CampMenu();
        (void)made->setup();
        return made;
    }();
    return *menu;
}

void openAndCloseCampMenu() {
    CampMenu& menu = campMenu();
    menu.open(CampMenu::kMainPage, 0);
    for (int frame = 0; frame < 3 && menu.isOpen(); ++frame) {
        menu.update(1.0f / 30.0f);
    }
    if (menu.isOpen()) {
        menu.closeMenu();
    }
    if (menu.isOpen() || menu.m_page != CampMenu::kClosed) {
        __builtin_trap();
    }
}

// A menu driven by the stream for up to 48 frames while it stays open:
// byte b holds action actions[b % count] down for the frame (the confirm and
// cancel buttons among them).
template <typename Menu>
void playStream(KX3App& app, Menu& menu, const std::uint8_t* stream, std::size_t length, std::size_t& next) {
    const std::uint32_t actions[] = {static_cast<std::uint32_t>(KX3App::getActionButton(1000)),
                                     static_cast<std::uint32_t>(KX3App::getActionButton(1001)), 3, 4, 5, 6, 7,
                                     11, 12, 13, 14, 15};
    constexpr std::size_t kFrames = 48;
    for (std::size_t frame = 0; frame < kFrames && menu.isOpen() && length > 0; ++frame) {
        const std::uint8_t b = stream[next++ % length];
        const std::uint32_t action = actions[b % (sizeof actions / sizeof actions[0])];
        app.setActionHoldFrames(action, 1);
        menu.update(1.0f / 30.0f);
        app.setActionHoldFrames(action, 0);
    }
}

// The pages over the restored party, equipment, items (with the pack tab),
// Lumicore boards, links and costume views, and the system and options
// pages, each driven by the stream.
void playCampPages(KX3App& app, const std::uint8_t* stream, std::size_t length) {
    // The item page opened on its pack tab.
    constexpr std::int32_t kPackTab = -2;
    static constexpr std::int32_t kPages[] = {CampMenu::kEquipPage,   CampMenu::kLumicorePage, CampMenu::kItemPage,
                                              kPackTab,               CampMenu::kCraftsPage,   CampMenu::kTacticsPage,
                                              CampMenu::kLinkPage,    CampMenu::kCostumePage,  CampMenu::kSystemPage,
                                              CampMenu::kOptionsPage};
    CampMenu& menu = campMenu();
    std::size_t next = 0;
    for (const std::int32_t page : kPages) {
        menu.open(CampMenu::kMainPage, 0);
        if (!menu.isOpen()) {
            continue;
        }
        menu.setPage(page == kPackTab ? CampMenu::kItemPage : page);
        if (auto* list = dynamic_cast<UIItem_List*>(menu.m_uiPanels[CampItemList::kListPanel]); page == kPackTab && list) {
            list->menu.selectTab(CampItemList::kPackTab);
            menu.buildItemList(false, false, false);
        }
        playStream(app, menu, stream, length, next);
        if (menu.isOpen()) {
            menu.closeMenu();
        }
        if (menu.isOpen() || menu.m_page != CampMenu::kClosed) {
            __builtin_trap();
        }
    }
}

// The notebook, built once with its widgets.
NoteMenuScreen& noteMenu() {
    static NoteMenuScreen* const menu = [] {
        installNoteScreens();
        auto* made = new NoteMenuScreen();
        (void)made->setup();
        return made;
    }();
    return *menu;
}

// Each page of the notebook over the restored game, driven by the stream.
void playNotePages(KX3App& app, const std::uint8_t* stream, std::size_t length) {
    NoteMenuScreen& menu = noteMenu();
    std::size_t next = 0;
    for (std::int16_t page = 0; page < NoteMenuScreen::kPageCount; ++page) {
        if (!menu.open(false, page)) {
            continue;
        }
        playStream(app, menu, stream, length, next);
        // A book or the cooking the stream opened closes first.
        for (int n = 0; n < 3 && menu.isOpen(); ++n) {
            (void)menu.close();
            menu.update(1.0f / 30.0f);
        }
        if (menu.isOpen() || menu.m_page != NoteMenu::kClosedPage) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KX3App& app = SaveFuzz::fuzzGame();
    std::uint8_t* image = app.getSaveImage();
    if (image == nullptr) {
        return 0;
    }
    if (size >= SaveSeal::kHeaderSize && data[0] == (SaveSeal::kMagic & 0xFF) && data[1] == (SaveSeal::kMagic >> 8) &&
        data[2] == 0 && data[3] == 0) {
        data += SaveSeal::kHeaderSize;
        size -= SaveSeal::kHeaderSize;
    }
    const std::size_t used = size < kSaveImageSize ? size : kSaveImageSize;
    std::memcpy(image, data, used);
    std::memset(image + used, 0, kSaveImageSize - used);
    for (std::int32_t phase = 0; phase < 3; ++phase) {
        (void)app.restoreSaveData(phase);
    }
    SaveFuzz::runRestoredFrames();
    SaveFuzz::askTheRun(app, image + SaveImage::kMapName.offset);
    SaveFuzz::askTheMissions(app);
    // The mission screen's four lists made from what was restored.
    for (std::int16_t tab = 0; tab < 4; ++tab) {
        UIItem_MissionList list;
        list.tab = tab;
        list.rebuild();
        Zizuz::PArray<std::uint64_t> completed;
        list.collectCompleted(completed);
        list.cursorDown();
        list.pageDown();
    }
    if (const FieldScene* field = app.getFieldMap(); field != nullptr && field->getMessageLog() != nullptr) {
        const MsgLog& log = *field->getMessageLog();
        char page[MsgLog::kPageSize];
        for (std::uint32_t n = 0; n < log.getCount(); ++n) {
            log.joinText(log.slotOf(n), page);
            if (page[MsgLog::kPageSize - 1] != 0 || log.entryHeight(n) < 0.0f) {
                __builtin_trap();
            }
        }
    }
    if (const FieldScene* field = app.getFieldMap(); field != nullptr && field->getMinimapWork() != nullptr) {
        MinimapWork& minimap = *field->getMinimapWork();
        for (const RevealRecord& record : minimap.revealRecords) {
            std::uint32_t shown = 0;
            for (const std::uint8_t area : record.shown) {
                shown |= area;
            }
            if (record.placeGroup == 0 && shown != 0) {
                __builtin_trap();
            }
        }
        minimap.restoreReveals();
        FieldCharacterState player;
        if (field->findCharacterState(field->getPlayerChrId(), player)) {
            const Zizuz::Math::Vector3 at(player.position[0], player.position[1], player.position[2]);
            (void)minimap.revealAt(at);
            (void)minimap.isInShownArea(at);
        }
        const RevealRecord* current = minimap.getRevealRecord(app.getPlaceId());
        if (current != nullptr &&
            current->placeGroup != static_cast<std::uint32_t>(app.getPlaceId() / 10 * 10)) {
            __builtin_trap();
        }
    }
    {
        // The viewer reads the restored equipment slots and party.
        CharaViewer::ViewerMode viewer(&SaveFuzz::fuzzField());
        viewer.start();
        for (int frame = 0; frame < 3; ++frame) {
            viewer.update(1.0f / 30.0f);
        }
        (void)viewer.finish();
    }
    {
        // The crew lists, the pool and the giant-robot slots come from the
        // image; the party menu writes them back before the image is built.
        VardanPartyScreen party;
        (void)party.setup();
        party.open(0, 0);
        for (int frame = 0; frame < 3 && party.isOpen(); ++frame) {
            party.update(1.0f / 30.0f);
            party.render();
        }
        if (party.isOpen()) {
            party.commit();
        }
        if (app.getVardanParty().count > KX3App::kVardanRecordCapacity ||
            app.getVardanPartyExtra().count > KX3App::kVardanRecordCapacity) {
            __builtin_trap();
        }
        VardanEquipMenu equip;
        equip.open(false, false);
        for (int frame = 0; frame < 3 && equip.isOpen(); ++frame) {
            equip.update(1.0f / 30.0f);
            equip.render();
        }
        equip.close();
    }
    {
        // The party menu over the restored team lists, works and support
        // slots, with option flags 899-916 from the input's first bytes: its
        // rows built, a few frames stepped and drawn, the formation committed.
        const std::uint32_t options = size >= 3 ? static_cast<std::uint32_t>(data[0]) |
                                                      static_cast<std::uint32_t>(data[1]) << 8 |
                                                      static_cast<std::uint32_t>(data[2]) << 16
                                                : 0u;
        for (std::uint16_t n = 0; n < 18; ++n) {
            if ((options >> n & 1u) != 0) {
                app.setFlag(static_cast<std::uint16_t>(899 + n));
            }
        }
        PartySelectMenuScreen party;
        (void)party.createUi();
        if (party.open(0, static_cast<std::uint8_t>(options >> 18 & 7u))) {
            for (int frame = 0; frame < 3 && party.isOpen(); ++frame) {
                party.update(1.0f / 30.0f);
                party.render(0);
                party.render(1);
            }
            party.commitBothWorlds();
            (void)party.close();
        }
        party.releaseUi();
        for (std::uint32_t team = 0; team < KX3App::kTeamCount; ++team) {
            if (app.getTeamList(team).m_count > CharacterList::kCapacity) {
                __builtin_trap();
            }
        }
    }
    openAndCloseCampMenu();
    {
        constexpr std::size_t kStream = 96;
        const std::size_t length = size < kStream ? size : kStream;
        playCampPages(app, data + size - length, length);
        playNotePages(app, data + size - length, length);
    }
    app.buildSaveImage(0);
    // The screens' sprites wait for a game frame that would let go of them
    // once no draw can hold them; these inputs run none.
    purgeDeferredReleases(true);
    return 0;
}
