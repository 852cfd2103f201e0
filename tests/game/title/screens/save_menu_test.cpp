// The save menu on the demo field, stepped as its owners step it under a
// fixed time step: saves into empty and occupied slots and the system save
// that follows them, cancels, loads of whole and damaged saves chained into
// the system-data load and its question, the slot list's cursor, scrolling
// and thumbnails over a hand-written slot file, and deleting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/app/save_data_manager.h"
#include "framework/app/save_slot_files.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/app/system_save_data.h"
#include "game/title/save_seal.h"
#include "game/tables/small_tables.h"
#include "game/title/screens/dlc_loader.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_text.h"
#include "tests/game/title/screens/title_demo_fixture.h"
#include "tools/demo/demo_dlc.h"
#include "tools/demo/demo_tables.h"
#include "tools/save/save_image_tool.h"

namespace {

// One frame at 60 per second, used both as the app's fixed step and as the time handed to the
// menu, so frame counts in the tests convert directly: 240 frames are four seconds.
constexpr float kFrame = 1.0f / 60.0f;
// These four are plain action numbers for setActionHoldFrames, not bit masks, so they can't be
// combined with an or.
constexpr std::uint32_t kPadCancel = 1;
constexpr std::uint32_t kPadConfirm = 2;
constexpr std::uint32_t kPadRight = 13;
constexpr std::uint32_t kPadDown = 14;

using Bytes = std::vector<std::uint8_t>;

// Searches by id, not by position. An id that isn't in the table gives an empty string instead of
// null, so callers can pass the result straight to snprintf or a string comparison.
const char* demoText(std::int32_t id) {
    for (const DemoTool::DemoTitleText& text : DemoTool::kDemoSaveMenuTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    return "";
}

// Runs the field's own SaveMenu inside a started application. The tests press pads and step
// frames; the menu reports its end through finished(), which leaves the result and a call count in
// the fixture. Slot files are written through the app's save manager, and what the menu wrote is
// read straight from the folder.
class SaveMenuOnField : public TitleTest::TitleOnDemo {
protected:
    void SetUp() override {
        TitleOnDemo::SetUp();
        startApplication();
        // The menu belongs to the field, so the demo map has to be up before menu() can be used.
        // The wait gives up after 1200 steps.
        ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoFieldMap, "DefaultEntry", 0, false, false));
        ASSERT_TRUE(stepUntilMap(DemoTool::kDemoFieldMap, 1200));
        m_app->fixedTimestep = kFrame;
        // The folder as the platform layer names it on this system.
        m_folder = manager().getSaveFolder();
        // file() joins with a forward slash, so the folder is brought to the same separator.
        std::replace(m_folder.begin(), m_folder.end(), '\\', '/');
    }
    // Looked up through the field on each call instead of being kept. It dereferences the cast
    // without a check, so it needs a running field that has its save menu.
    SaveMenu& menu() { return *dynamic_cast<SaveMenu*>(field().getHeapMembers().saveMenu); }
    FSaveDataManager& manager() { return *m_app->getSaveDataManager(); }
    std::string file(const char* name) const { return m_folder + "/" + name; }

    // One frame as an owner runs it: the field's frame, then the menu.
    void frame() {
        // The field's step comes first and may itself close or change the menu, so isActive() is
        // asked after it and a closed menu gets no update.
        step(kFrame);
        if (menu().isActive()) {
            menu().update(kFrame);
        }
    }
    // A press takes two frames: one with a hold count of 1, then one with 0. The released frame
    // separates two presses of the same pad, so repeated calls count as repeated presses and not
    // as one long hold.
    void press(std::uint32_t pad) {
        m_app->setActionHoldFrames(pad, 1);
        frame();
        m_app->setActionHoldFrames(pad, 0);
        frame();
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame and one met on the final frame still counts.
    bool runUntil(const std::function<bool()>& done, int frames = 240) {
        for (int n = 0; n < frames && !done(); ++n) {
            frame();
        }
        return done();
    }
    // The question's window takes input once it has opened.
    void waitForChoice() {
        // 30 frames are half a second of menu time. A pad pressed earlier could be lost while the
        // window is still opening.
        for (int n = 0; n < 30; ++n) {
            frame();
        }
    }
    // The menu takes a plain function and a user pointer, so this is static and gets the fixture
    // back from user. Calls are counted so that runToClose() can tell one report from none or from
    // two.
    static void finished(bool result, void* user) {
        auto* self = static_cast<SaveMenuOnField*>(user);
        ++self->m_calls;
        self->m_result = result;
    }
    void open(std::int32_t kind) {
        // The count restarts with each opening, while m_result keeps its old value until the
        // callback comes. Read m_result after runToClose(), whose check for exactly one call shows
        // that the value belongs to this opening.
        m_calls = 0;
        ASSERT_TRUE(menu().open(kind, &finished, this));
        ASSERT_TRUE(runUntil([&] { return menu().getState() == SaveMenu::kBusy; }));
    }
    void runToClose() {
        // Allows ten seconds, more than runUntil's default, because closing can include the
        // system-data write or load that follows the list.
        ASSERT_TRUE(runUntil([&] { return !menu().isActive(); }, 600)) << "state " << menu().getState();
        EXPECT_EQ(m_calls, 1);
    }
    // The save image of the running game, as the menu seals it.
    Bytes sealedGame(const std::vector<std::int32_t>& dlcs = {}) {
        // Works on the app's own image, not on a copy: the DLC bits set below stay in it until
        // buildSaveImage() runs again. The bytes returned are a separate copy.
        m_app->buildSaveImage(0);
        std::uint8_t* image = m_app->getSaveImage();
        for (const std::int32_t dlc : dlcs) {
            // One bit per DLC number, lowest bit first: DLC 7 is bit 7 of byte 0, and DLC 9 is bit
            // 1 of byte 1.
            image[SaveImage::kDlcReceivedBits.offset + dlc / 8] |= static_cast<std::uint8_t>(1u << (dlc % 8));
        }
        // Comes after the last change to the image, so that the seal covers the DLC bits as well.
        // SaveTool::seal then wraps the finished image for the file.
        sealSaveImage(image);
        return SaveTool::seal(Bytes(image, image + kSaveImageSize));
    }
    // Stores the bytes exactly as given, damaged ones included, through the real manager, so the
    // slot's record is written along with the file. A return of 0 only means that the job was
    // accepted; the outcome is known after the worker has been waited for.
    void writeSlot(int slot, const Bytes& bytes, const char* title) {
        manager().setSlotTitle(title);
        ASSERT_EQ(manager().writeSlotFile(slot, bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
        manager().waitForWorker();
        ASSERT_FALSE(manager().isBusy());
        ASSERT_TRUE(manager().getResult());
    }
    void writeSystemData() {
        m_app->sealSystemSaveData();
        const std::uint8_t* bytes = m_app->getSystemSaveData().bytes;
        // Slot 319 holds the system data, which is why the tests look for save319.dat. It lies
        // outside the 250 slots of the game list.
        writeSlot(319, SaveTool::seal(Bytes(bytes, bytes + SystemSaveData::kSize)), "System");
    }
    // A file that can't be opened reads as an empty vector, so the caller's size or seal check
    // fails instead of the read.
    static Bytes readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keeps two answers apart: whether the check could run at all is expected here, while the
    // verdict on the bytes goes back to the caller, who may ask for accepted() or sealed.
    static SaveSeal::CheckResult check(const Bytes& bytes, std::int32_t kind) {
        SaveSeal::CheckResult result;
        const std::uint8_t* payload = nullptr;
        EXPECT_TRUE(SaveSeal::checkImageBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()), kind, result,
                                              &payload));
        return result;
    }
    std::string shownText() const {
        return m_app->messageWindow.getShownText();
    }
    const char* itemText(std::int32_t item) {
        // The cast is unchecked, so pass numbers of text items only. An absent item or one without
        // text gives an empty string.
        auto* text = static_cast<UIItem_Text*>(menu().getSlotList().getScript()->getItem(item));
        return text != nullptr && text->getText() != nullptr ? text->getText() : "";
    }

    std::string m_folder;
    int m_calls = 0;
    bool m_result = false;
};

TEST_F(SaveMenuOnField, SavesIntoAnEmptySlotAtOnceAndThenWritesTheSystemData) {
    open(SaveMenu::kSaveGame);
    SaveSlotList& list = menu().getSlotList();
    EXPECT_EQ(list.getSlotNumber(), 0) << "no save yet: the first slot";
    EXPECT_STREQ(itemText(SaveSlotList::kHeaderItem), demoText(863));
    // The counter shows the cursor's slot and the number of the last slot, not how many there are:
    // 250 slots end at 249.
    EXPECT_STREQ(itemText(SaveSlotList::kCounterItem), "000/249");
    EXPECT_STREQ(itemText(SaveSlotList::kTitleItem), demoText(785));

    press(kPadConfirm);
    EXPECT_FALSE(m_app->isChoiceOpen()) << "an empty slot is written without a question";
    // The thumbnail count going from 0 to 1 is the sign that the write has finished and the list
    // has been refreshed, so the file is read only after this wait.
    ASSERT_TRUE(runUntil([&] { return list.getThumbnailCount() == 1; })) << "the new save's picture is shown";
    EXPECT_EQ(menu().getState(), SaveMenu::kBusy) << "the list stays open for another choice";
    EXPECT_NE(list.getThumbnail(0), nullptr);
    const Bytes saved = readFile(file("save000.dat"));
    ASSERT_EQ(saved.size(), kSaveImageSize + SaveSeal::kHeaderSize) << m_folder;
    EXPECT_TRUE(check(saved, SaveSeal::kCheckGame).accepted());
    EXPECT_TRUE(check(saved, SaveSeal::kCheckGame).sealed);
    EXPECT_FALSE(std::filesystem::exists(file("save319.dat"))) << "the system data follows the list";

    // Leaving the list after a save starts the system-data write. The callback comes after that
    // second write, so m_result speaks for it and not for the game save.
    press(kPadCancel);
    runToClose();
    EXPECT_TRUE(m_result) << "the system write's result";
    const Bytes system = readFile(file("save319.dat"));
    EXPECT_TRUE(check(system, SaveSeal::kCheckSystem).accepted());
    EXPECT_TRUE(check(system, SaveSeal::kCheckSystem).sealed);
    EXPECT_EQ(list.getThumbnailCount(), 0) << "thumbnails live only while the list is open";
}

TEST_F(SaveMenuOnField, AnOccupiedSlotAsksAndOnlyTheFirstAnswerWrites) {
    // Kept for a byte-for-byte comparison with the file later, which shows whether the menu has
    // written over the slot.
    const Bytes old = SaveTool::makePayload(SaveTool::PayloadKind::Game, 5, 8);
    writeSlot(2, old, "Old save");
    open(SaveMenu::kSaveGame);
    EXPECT_EQ(menu().getSlotList().getSlotNumber(), 2) << "the cursor opens on the newest save";

    press(kPadConfirm);
    ASSERT_TRUE(m_app->isChoiceOpen()) << "question 1589";
    EXPECT_TRUE(menu().getSlotList().isWaitingForOverwriteAnswer());
    waitForChoice();
    press(kPadDown);
    press(kPadConfirm);  // the second choice
    // Half a second more, so that a write wrongly started by the second choice would have time to
    // reach the file before it is compared.
    for (int n = 0; n < 30; ++n) {
        frame();
    }
    EXPECT_FALSE(menu().getSlotList().isWaitingForOverwriteAnswer());
    EXPECT_EQ(readFile(file("save002.dat")), old) << "the second choice writes nothing";
    EXPECT_EQ(menu().getState(), SaveMenu::kBusy);

    // The list is still open on the same slot, so confirming asks the question again; a refusal is
    // not remembered.
    press(kPadConfirm);
    ASSERT_TRUE(m_app->isChoiceOpen());
    waitForChoice();
    press(kPadConfirm);  // the first choice
    ASSERT_TRUE(runUntil([&] { return readFile(file("save002.dat")) != old; }));
    EXPECT_TRUE(check(readFile(file("save002.dat")), SaveSeal::kCheckGame).sealed);
    press(kPadCancel);
    runToClose();
    EXPECT_TRUE(m_result);
}

TEST_F(SaveMenuOnField, CancelledAtOnceOrOpenedUnderTheOverlayNothingIsWritten) {
    open(SaveMenu::kSaveGame);
    press(kPadCancel);
    runToClose();
    // Without a save in this opening there is no system-data write to follow, and the callback
    // reports false.
    EXPECT_FALSE(m_result);
    EXPECT_FALSE(std::filesystem::exists(file("save319.dat")));
    EXPECT_FALSE(std::filesystem::exists(file("save000.dat")));

    // The automatic saver holds its image: the menu does not open at all.
    ASSERT_TRUE(m_app->getSaveOverlay()->start(SaveProgressOverlay::kAutoSaveSlot));
    // The open() helper insists on success, so the count is reset by hand. The extra frame below
    // shows that a refused opening doesn't report later either.
    m_calls = 0;
    EXPECT_FALSE(menu().open(SaveMenu::kSaveGame, &finished, this));
    EXPECT_EQ(menu().getState(), SaveMenu::kClosed);
    frame();
    EXPECT_EQ(m_calls, 0);
    // The overlay started its own save above; the test ends once that has run out.
    m_app->getSaveOverlay()->waitUntilIdle();
}

TEST_F(SaveMenuOnField, LoadsChecksTheImageAndGoesOnToTheSystemData) {
    struct Case {
        const char* name;
        // Applied to the sealed bytes just before they are written, so the damage is in the file
        // and not in the running game.
        std::function<void(Bytes&)> damage;
        std::int32_t text;  // 0: none shown
        bool checksumLine;
        bool result;
        // DLCs the save has received; the first it lacks fills the text.
        std::vector<std::int32_t> dlcs = {};
        std::int32_t missing = -1;
    };
    // The last three cases cover the DLC check. Packs 1 and 2 are installed. With {2, 7} one pack
    // is lacking, which gives text 858 with the number 7. With {9, 1, 7} two are lacking, which
    // gives 1572, again with 7: the bits carry no order, so the lowest number is named first, not
    // the first in the list.
    const Case cases[] = {
        {"whole", [](Bytes&) {}, 0, false, true},
        {"flipped digest", [](Bytes& b) { ASSERT_TRUE(SaveTool::damage(b, SaveTool::Damage::FlipDigest, 4, nullptr)); },
         855, true, false},
        {"flipped payload", [](Bytes& b) { ASSERT_TRUE(SaveTool::damage(b, SaveTool::Damage::FlipPayload, 900, nullptr)); },
         855, true, false},
        {"version 9", [](Bytes& b) { ASSERT_TRUE(SaveTool::damage(b, SaveTool::Damage::Version, 9, nullptr)); }, 852,
         false, false},
        {"the demo's packs", [](Bytes&) {}, 0, false, true, {1, 2}},
        {"a pack not installed", [](Bytes&) {}, 858, false, false, {2, 7}, 7},
        {"two packs not installed", [](Bytes&) {}, 1572, false, false, {9, 1, 7}, 7},
    };
    // The DLC check of a loaded game against the demo's DLC folders.
    GameDataTables& tables = m_app->getTables();
    loadDlcContent({tables.dlc, tables.item, tables.attachEquip, m_app->getLanguage(), nullptr});
    ASSERT_EQ(tables.dlc->m_records.count(), std::size(DemoTool::kDemoDlcs));
    // Written once for the whole loop, so that an accepted game finds system data to load and ends
    // with true.
    writeSystemData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes save = sealedGame(c.dlcs);
        c.damage(save);
        writeSlot(1, save, "Saved");
        m_app->setWork(40, 1234);
        // Rebuilt because sealedGame() left its DLC bits in the app's image. The copy taken next
        // is the running game's image, which a refused file must leave as it is.
        m_app->buildSaveImage(0);
        const Bytes before(m_app->getSaveImage(), m_app->getSaveImage() + kSaveImageSize);
        // Emptied for each case, so that the log checks at the end see this case's lines alone.
        m_sink.clear();

        open(SaveMenu::kLoadGame);
        ASSERT_EQ(menu().getSlotList().getSlotNumber(), 1);
        press(kPadConfirm);
        if (c.text != 0) {
            ASSERT_TRUE(runUntil([&] { return menu().getState() == SaveMenu::kFinalMessage; }));
            char expected[256];
            // The demo text serves as the format and the pack's number fills it. Where no pack is
            // lacking, missing is -1 and the text is compared as it stands.
            std::snprintf(expected, sizeof expected, demoText(c.text), c.missing);
            EXPECT_EQ(shownText(), c.missing < 0 ? demoText(c.text) : std::string(expected));
            EXPECT_EQ(menu().getKind(), SaveMenu::kLoadGame) << "a refused game goes no further";
            // The image is compared for damaged files; the DLC cases make no demand on it.
            if (c.dlcs.empty()) {
                EXPECT_EQ(Bytes(m_app->getSaveImage(), m_app->getSaveImage() + kSaveImageSize), before)
                    << "a refused image leaves the game's own";
            }
            press(kPadConfirm);
        }
        runToClose();
        EXPECT_EQ(m_result, c.result);
        EXPECT_EQ(menu().isGameLoaded(), c.result);
        // The kind tells how far the chain went: an accepted game moves the menu on to
        // kLoadSystem, a refused one stays at kLoadGame.
        EXPECT_EQ(menu().getKind(), c.result ? SaveMenu::kLoadSystem : SaveMenu::kLoadGame);
        // Comparing with the expected flag also proves that the line stays out of the log where it
        // doesn't belong.
        EXPECT_EQ(m_sink.contains(1, "Error: SaveData checksum.\n"), c.checksumLine);
        EXPECT_EQ(m_sink.contains(1, "SaveMenu::checkSavedataDlc Failure\n"), c.missing >= 0);
    }
}

TEST_F(SaveMenuOnField, SystemDataMissingAfterALoadAsksWhetherToKeepTheGame) {
    // At start-up, with no game loaded, a missing file closes quietly.
    m_calls = 0;
    // Opened directly, since the open() helper would wait for kBusy and here the menu is expected
    // to close by itself.
    ASSERT_TRUE(menu().open(SaveMenu::kLoadSystem, &finished, this));
    runToClose();
    EXPECT_FALSE(m_result);
    EXPECT_FALSE(m_app->isChoiceOpen());

    struct Case {
        const char* name;
        std::vector<std::uint32_t> pads;
        bool result;
    };
    // Cancelling counts as the first choice and keeps the loaded game; only the second choice
    // turns the result to false.
    const Case cases[] = {
        {"first choice", {kPadConfirm}, true},
        {"second choice", {kPadDown, kPadConfirm}, false},
        {"cancel", {kPadCancel}, true},
    };
    // One game save serves all three cases. No system data is written in this test, and each case
    // relies on save319.dat staying absent.
    writeSlot(1, sealedGame(), "Saved");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(SaveMenu::kLoadGame);
        press(kPadConfirm);
        ASSERT_TRUE(runUntil([&] { return menu().getState() == SaveMenu::kKeepQuestion; }));
        EXPECT_EQ(menu().getKind(), SaveMenu::kLoadSystem);
        ASSERT_TRUE(m_app->isChoiceOpen()) << "question 845";
        waitForChoice();
        for (std::uint32_t pad : c.pads) {
            press(pad);
        }
        runToClose();
        EXPECT_EQ(m_result, c.result);
    }
}

TEST_F(SaveMenuOnField, PackImageSealsIntoAZeroTailedBufferAndRefusesWhatDoesNotFit) {
    const Bytes payload = SaveTool::makePayload(SaveTool::PayloadKind::Game, 3, 8);
    const auto length = static_cast<std::uint32_t>(payload.size());
    // Whatever an earlier buffer left in the memory, the tail reads zero.
    ASSERT_TRUE(menu().allocateImageBuffer());
    std::memset(menu().getImageBuffer(), 0xEE, SaveSeal::kBufferSize);
    ASSERT_EQ(menu().packImage(payload.data(), length), length + SaveSeal::kHeaderSize);
    // Fetched again after packing, not kept from before: packImage() decides which buffer the menu
    // holds, and the refused call below leaves it with none.
    const std::uint8_t* buffer = menu().getImageBuffer();
    ASSERT_NE(buffer, nullptr);
    std::uint32_t nonZero = 0;
    for (std::uint32_t at = length + SaveSeal::kHeaderSize; at < SaveSeal::kBufferSize; ++at) {
        nonZero += buffer[at] != 0 ? 1 : 0;
    }
    EXPECT_EQ(nonZero, 0u);
    EXPECT_TRUE(check(Bytes(buffer, buffer + length + SaveSeal::kHeaderSize), SaveSeal::kCheckGame).accepted());

    m_sink.clear();
    // One byte more than fits beside the header. The length also goes past the end of payload, so
    // the refusal has to come from the length alone, before anything is read.
    EXPECT_EQ(menu().packImage(payload.data(), SaveSeal::kBufferSize - SaveSeal::kHeaderSize + 1), 0u);
    EXPECT_EQ(menu().getImageBuffer(), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "does not fit the image buffer"));
}

// A slot file written by hand: records with chosen times, and thumbnails.
class SaveSlotListOnField : public SaveMenuOnField {
protected:
    // Replaces the whole slot file. Slots that aren't named stay all zero, and the records differ
    // only in their day of March 2026, so the day alone decides which save is newest.
    void writeRecords(std::initializer_list<std::pair<int, std::uint16_t>> slots) {
        Bytes table(kSaveSlotFileSize, 0);
        for (const auto& [slot, day] : slots) {
            Platform::LocalTime time = {2026, 3, 0, day, 10, 20, 30, 0};
            buildSaveSlotRecord(&table[std::size_t{kSaveSlotRecordSize} * slot], "Saved", "Place", "Detail", time);
        }
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a menu opens.
        std::ofstream(file("sdslot.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    }
    void closeList() {
        press(kPadCancel);
        runToClose();
    }
};

TEST_F(SaveSlotListOnField, TheCursorOpensOnTheNewestGameSave) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::initializer_list<std::pair<int, std::uint16_t>> slots;
        std::int32_t column, cursorRow, scrollRow;
    };
    // Rows hold five slots. Slots 7 and 11 share day 9 and the lower one wins: 7 is row 1, column
    // 2. Slot 260 lies beyond the game list and is passed over. Slot 47 is row 9, shown as cursor
    // row 7 with two rows scrolled away. The clear-data list starts at its first slot although 290
    // within it has a save.
    const Case cases[] = {
        {"newest of three", SaveMenu::kLoadGame, {{42, 2}, {7, 9}, {11, 9}}, 2, 1, 0},
        {"a later automatic save does not count", SaveMenu::kLoadAnyGame, {{7, 3}, {260, 20}}, 2, 1, 0},
        {"below the eighth row", SaveMenu::kSaveGame, {{47, 5}, {3, 1}}, 2, 7, 2},
        {"clear-data list at its first slot", SaveMenu::kSaveClearGame, {{3, 5}, {290, 9}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecords(c.slots);
        open(c.kind);
        const SaveSlotList& list = menu().getSlotList();
        EXPECT_EQ(list.getColumn(), c.column);
        EXPECT_EQ(list.getCursorRow(), c.cursorRow);
        EXPECT_EQ(list.getScrollRow(), c.scrollRow);
        closeList();
    }
}

TEST_F(SaveSlotListOnField, TheCursorStaysInsideTheListAndScrollsOnlyLongLists) {
    writeRecords({{12, 4}});
    open(SaveMenu::kSaveGame);
    EXPECT_STREQ(itemText(SaveSlotList::kDateItem), "2026/03/04 10:20:30");
    EXPECT_STREQ(itemText(SaveSlotList::kPlaceItem), "Place");
    // More presses than the 49 steps to the last row, so the cursor has to stop there and not
    // wrap: scroll row 42 plus cursor row 7 is row 49.
    for (int n = 0; n < 60; ++n) {
        press(kPadDown);
    }
    SaveSlotList& list = menu().getSlotList();
    EXPECT_EQ(list.getScrollRow(), 42) << "row 49 is the last of 250 slots";
    EXPECT_EQ(list.getCursorRow(), 7);
    // Again more than needed: four steps reach the last column, and 49 * 5 + 4 is slot 249.
    for (int n = 0; n < 8; ++n) {
        press(kPadRight);
    }
    EXPECT_EQ(list.getSlotNumber(), 249);
    EXPECT_STREQ(itemText(SaveSlotList::kCounterItem), "249/249");
    closeList();

    open(SaveMenu::kSaveClearGame);
    // Thirty slots make six rows, so ten presses stop at row 5. The list begins at slot 285, and
    // 285 + 5 * 5 gives 310.
    for (int n = 0; n < 10; ++n) {
        press(kPadDown);
    }
    EXPECT_EQ(menu().getSlotList().getScrollRow(), 0) << "30 slots fit the screen";
    EXPECT_EQ(menu().getSlotList().getCursorRow(), 5);
    EXPECT_EQ(menu().getSlotList().getSlotNumber(), 310);
    closeList();
}

TEST_F(SaveSlotListOnField, ThumbnailsLoadUntilOneFailsToDecode) {
    writeRecords({{7, 1}, {20, 2}, {42, 3}});
    Bytes picture = readFile(m_root + "data/system/win32/saveicon.bmp");
    ASSERT_GT(picture.size(), 54u);
    std::ofstream(file("thumb007.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    std::ofstream(file("thumb042.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    // Byte 28 is the low byte of a BMP's bits per pixel. Nothing else changes, so slot 20's
    // picture is refused for its depth alone, while the whole picture of slot 42, next in order,
    // is no longer reached.
    picture[28] = 32;  // not 24-bit
    std::ofstream(file("thumb020.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    open(SaveMenu::kLoadGame);
    const SaveSlotList& list = menu().getSlotList();
    EXPECT_NE(list.getThumbnail(7), nullptr);
    EXPECT_EQ(list.getThumbnail(20), nullptr);
    EXPECT_EQ(list.getThumbnail(42), nullptr) << "loading ends at the picture that failed";
    EXPECT_TRUE(m_sink.contains(1, "save thumbnail refused: not a 24-bit uncompressed picture"));
    // The cells keep their quads and change only the texture they draw.
    const std::int32_t cell = 7 - list.getFirstSlot() - SaveSlotList::kColumns * list.getScrollRow();
    ASSERT_GE(cell, 0);
    ASSERT_LT(cell, SaveSlotList::kCells);
    UIItem* item = list.getScript()->getItem(SaveSlotList::kFirstCellItem + cell);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getSprite(), nullptr);
    EXPECT_EQ(item->getSprite()->m_texture, list.getThumbnail(7));
    // This line would be logged if a cell were given a second sprite while it still had its mesh.
    EXPECT_FALSE(m_sink.contains(6, "createSprite is failed. mesh is not NULL"));
    closeList();
}

TEST_F(SaveSlotListOnField, DeletingRemovesTheChosenSave) {
    writeSlot(4, SaveTool::makePayload(SaveTool::PayloadKind::Game, 1, 8), "To delete");
    open(SaveMenu::kDeleteGame);
    EXPECT_STREQ(itemText(SaveSlotList::kHeaderItem), demoText(865));
    ASSERT_EQ(menu().getSlotList().getSlotNumber(), 4);
    press(kPadConfirm);
    // No answer is pressed between the confirm and this wait: the file has to go without a
    // question.
    ASSERT_TRUE(runUntil([&] { return !std::filesystem::exists(file("save004.dat")); }));
    press(kPadCancel);
    runToClose();
    EXPECT_TRUE(m_result) << "the delete job's result";
    // Asked after the menu has closed, so the list's own record must be gone too, not just the
    // file.
    EXPECT_FALSE(menu().getSlotList().hasSave(4));
}

}  // namespace
