// The field's queries over a real application: characters by id, alias
// and menu, entry boxes and look points by name, popup windows, the menu
// table, the next leader, encounter kinds and the battle sets of a map
// script assembled by our own tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

// The order of the boxes matters: EN_first becomes box 0, which a lookup of "DefaultEntry" falls
// back to, EN_second becomes box 1, and index 2 is already out of range.
constexpr const char* kQueryMap = R"(Ops version=1
  MapSetting
  Entrys
    EntryBox name="EN_first" pos=1.0,0.0,4.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_second" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
)";

// Without an Entrys section even "DefaultEntry" has no box to fall back on. Entering this map
// after m0100 also shows that the first map's objects are gone.
constexpr const char* kBareMap = R"(Ops version=1
  MapSetting
)";

// Little-endian bytes as the assembler's .bytes text.
struct Bytes {
    // Each byte is written with a leading space, so the text can follow ".bytes" directly and
    // pieces can be joined without a separator.
    std::string text;
    void u8(std::uint32_t v) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", v & 0xFF);
        text += " ";
        text += b;
    }
    // The cast to unsigned keeps the shifts well defined for negative tags: -2 becomes " FE FF FF
    // FF".
    void s32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) {
            u8(u >> (8 * k));
        }
    }
    void zeros(std::uint32_t n) {
        for (std::uint32_t k = 0; k < n; ++k) {
            u8(0);
        }
    }
};

// A battle set: the header (flag word at 44), then the entries.
std::string battleSetHeader(std::uint32_t flags) {
    Bytes b;
    b.zeros(44);
    b.s32(static_cast<std::int32_t>(flags));
    // Brings the header to 44 + 4 + 44 = 92 bytes, the distance from a set's start to its first
    // entry. The cut-image checks below count on this size.
    b.zeros(44);
    return b.text;
}
// One entry is 4 + 128 + 4 + 12 = 148 bytes, with the marker at offset 132, where markerOf reads
// it. Two entries with the same id can be told apart only by that marker.
std::string monsterSet(std::int32_t id, std::uint32_t marker) {
    Bytes b;
    b.s32(id);
    b.zeros(128);
    b.s32(static_cast<std::int32_t>(marker));  // rates carry the marker
    b.zeros(12);
    return b.text;
}
// The tag -2 stands where a monster set has its id, and the id of the set it belongs to follows at
// offset 4. The whole entry is 80 bytes.
std::string levelEntry(std::int32_t set) {
    Bytes b;
    b.s32(-2);
    b.s32(set);
    b.zeros(72);
    return b.text;
}
// A lone -1 in the place of an id ends the list of entries.
std::string endTag() {
    Bytes b;
    b.s32(-1);
    return b.text;
}

// Copies the word out instead of casting the pointer, since a record inside the script image need
// not be aligned. The offset must stay in step with monsterSet.
std::uint32_t markerOf(const std::uint8_t* monsterSetRecord) {
    std::uint32_t v = 0;
    std::memcpy(&v, monsterSetRecord + 132, sizeof v);
    return v;
}

// Supplies the map files and the script; each test enters the map it needs before it queries
// anything.
class FieldQueries : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kQueryMap);
        writeMap("m0200", kBareMap);
        std::string source = ".script m0100\n";
        // Battle sets are asked for by their place in this function table: BS0 is 0, BS1 is 1, and
        // "Nothing" is 2, an entry that exists but has no code.
        source += ".function \"BS0\" @bs0\n.function \"BS1\" @bs1\n.function \"Nothing\" 0\n";
        // Set 0: two sets with id 3 (the last wins), a level entry for 3 and one for 7.
        source += "bs0:\n  .bytes" + battleSetHeader(0) + monsterSet(3, 0xA1) + levelEntry(3) + monsterSet(5, 0xB1) +
                  monsterSet(3, 0xA2) + levelEntry(7) + endTag() + "\n";
        // Set 1: bit 23 in the flags, one set, no end tag inside the set: the
        // walk stops at 255 entries or at the image's end.
        source += "bs1:\n  .bytes" + battleSetHeader(0x800000) + monsterSet(4, 0xC1) + endTag() + "\n";
        writeScript("scripts/scena/dat/m0100.dat", source);
    }
    // Places a character on the ground plane, with yaw in radians about Y. The null check is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    CharWork* add(std::uint16_t id, float x, float z, float yaw) {
        CharWork* character = m_field->addCharacter(id);
        EXPECT_NE(character, nullptr);
        character->setPosition(Zizuz::Math::Vector3(x, 0.0f, z));
        character->setRotation(Zizuz::Math::Vector3(0.0f, yaw, 0.0f));
        return character;
    }
};

TEST_F(FieldQueries, CharactersByIdAliasAndMenu) {
    enter("m0100", "EN_first");
    CharWork* plain = add(10, 0, 0, 0);
    CharWork* alias = add(5, 1, 0, 0);
    alias->m_modelChrId = 5;  // created for 5, now an alias id
    alias->m_chrId = 3401;
    CharWork* beyond = add(6, 2, 0, 0);
    beyond->m_modelChrId = 6;
    beyond->m_chrId = 3410;
    struct Case {
        const char* what;
        std::uint16_t id;
        std::uint32_t flags;
        CharWork* expected;
    };
    // The flags combine: 1 searches the map, 2 an open camp menu, and 4 lets an alias answer to
    // its first id. So 5 is the map with aliases and 7 is all three.
    const Case cases[] = {
        {"id -1 with any flags", 0xFFFF, 7, nullptr},
        {"on the map", 10, 1, plain},
        {"flags 2 alone without an open menu", 10, 2, nullptr},
        {"no search flag", 10, 0, nullptr},
        {"an alias by its first id with flag 4", 5, 5, alias},
        {"an alias by its first id with flag 1", 5, 1, nullptr},
        {"the alias id itself", 3401, 1, alias},
        {"3410 is not an alias", 6, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_field->findChara(c.id, c.flags), c.expected);
    }
    // An open camp menu answers for flag 2 alone, and never falls back to the map.
    CampMenu* camp = m_field->getHeapMembers().campMenu;
    ASSERT_NE(camp, nullptr);
    // Shares id 10 with the character on the map, so the returned pointer shows which of the two
    // was found. It lives on the stack and was never added to the field, so it must leave
    // m_figures before the test ends.
    CharWork figure(10);
    ASSERT_EQ(camp->m_figures.pushBack(&figure), Zizuz::ZE_RESULT_NO_ERROR);
    camp->open();
    EXPECT_EQ(m_field->findChara(10, 3), &figure);
    // Flags 5 found this alias on the map above; with bit 2 added and the menu open, the map is no
    // longer asked.
    EXPECT_EQ(m_field->findChara(5, 7), nullptr) << "the menu's answer stands, null included";
    (void)camp->close();
    (void)camp->m_figures.reset();
    EXPECT_EQ(m_field->findChara(10, 3), plain);
    EXPECT_EQ(m_field->hasChara(plain), plain);
    // The figure has the same id as plain but is not found, so the check goes by the object and
    // not by its id.
    EXPECT_EQ(m_field->hasChara(&figure), nullptr);
    EXPECT_EQ(m_field->hasChara(nullptr), nullptr);
}

TEST_F(FieldQueries, EntryBoxesLookPointsAndRoutePoints) {
    enter("m0100", "EN_first");
    // The start value 99 is no valid index here, so a call that left it unwritten would show.
    std::uint32_t index = 99;
    ASSERT_NE(m_field->findEntryBox("EN_second", &index), nullptr);
    EXPECT_EQ(index, 1u);
    index = 99;
    EntryBox* fallback = m_field->findEntryBox("DefaultEntry", &index);
    EXPECT_EQ(fallback, m_field->getEntryBox(0)) << "no box of that name: the first one";
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(m_field->findEntryBox("en_second"), nullptr) << "names compare with case";
    EXPECT_EQ(m_field->getEntryBox(2), nullptr);
    fallback->flags = 0xFF;
    // The name reaches box 0 by the same fallback, and only the given bits are cleared: 0xFF
    // without 0x0F leaves 0xF0.
    m_field->clearEntryBoxFlags("DefaultEntry", 0x0F);
    EXPECT_EQ(fallback->flags, 0xF0u);

    enter("m0200", "DefaultEntry");
    EXPECT_EQ(m_field->findEntryBox("DefaultEntry"), nullptr) << "a map without boxes";
    EXPECT_EQ(m_field->removeLookPointByChr(5), 0xFFFFu) << "no look points";
    EXPECT_EQ(m_field->findNearestRoutePoint(0, 0), nullptr);
}

TEST_F(FieldQueries, PopupWindowsByCharacterAndFree) {
    enter("m0100", "EN_first");
    CharWork* speaker = add(20, 0, 0, 0);
    m_field->m_popupWindows[2].speaker = speaker;
    EXPECT_EQ(m_field->getPopupWindow(20), &m_field->m_popupWindows[2]);
    // Emptied first so that the next check sees only messages from the lookup of 21.
    m_sink.clear();
    EXPECT_EQ(m_field->getPopupWindow(21), nullptr);
    EXPECT_FALSE(m_sink.contains(1, "popupウィンドウが足りない")) << "an unbound id is not reported";
    m_field->m_popupWindows[0].m_flags = Window::kOpen;
    // Id 0xFFFF asks for a free window. Window 0 is open, so window 1 is the first that qualifies.
    EXPECT_EQ(m_field->getPopupWindow(0xFFFF), &m_field->m_popupWindows[1]);
    for (PopupMsgWindow& window : m_field->m_popupWindows) {
        // A closing window still counts as taken, so with all of them closing the request fails
        // and is reported.
        window.m_flags = Window::kClosing;
    }
    EXPECT_EQ(m_field->getPopupWindow(0xFFFF), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "popupウィンドウが足りないため表示できません。最大6個"));
    for (PopupMsgWindow& window : m_field->m_popupWindows) {
        window.m_flags = 0;
        window.speaker = nullptr;
    }
}

TEST_F(FieldQueries, TheMenuTable) {
    enter("m0100", "EN_first");
    const FieldHeapMembers& heap = m_field->getHeapMembers();
    EXPECT_FALSE(m_field->isMenuOpen(0));
    // -1 sets every bit, yet the answer is false as long as no menu is open.
    EXPECT_FALSE(m_field->isMenuOpen(-1));
    heap.noteMenu->open();
    heap.noteMenu->m_page = 10;
    EXPECT_FALSE(m_field->isMenuOpen(0x8)) << "page 10 leaves the field running";
    heap.noteMenu->m_page = 3;
    EXPECT_TRUE(m_field->isMenuOpen(0x8));
    EXPECT_FALSE(m_field->isMenuOpen(0x1));
    (void)heap.noteMenu->close();
    heap.partySelectMenu->open();
    EXPECT_TRUE(m_field->isMenuOpen(0x200));
    EXPECT_TRUE(m_field->isMenuOpen(0x400)) << "both bits test the party selection";
    (void)heap.partySelectMenu->close();
    m_field->m_listMenus[3].m_flags = Window::kOpen;
    EXPECT_TRUE(m_field->isMenuOpen(0x1000));
    EXPECT_FALSE(m_field->isMenuOpen(0x2000));
    m_field->m_listMenus[3].m_flags = 0;
}

TEST_F(FieldQueries, TheNextLeaderSkipsNobodyInAOneMemberParty) {
    enter("m0100", "EN_first");
    ASSERT_TRUE(m_app.addPartyMember(1));
    m_field->setPlayerChr(1);
    EXPECT_EQ(m_field->getNextLeaderChrId(0), 1);
    EXPECT_EQ(m_field->getNextLeaderChrId(1), 1);
    // 77 was never added to the party, so there is no position to step on from.
    m_field->setPlayerChr(77);
    EXPECT_EQ(m_field->getNextLeaderChrId(0), 77) << "a leader outside the party stays";
}

TEST_F(FieldQueries, EncounterKindsBehindFacingAndWanted) {
    enter("m0100", "EN_first");
    CharWork* player = add(1, 0, 0, 0);
    m_field->setPlayerChr(1);
    m_field->m_player = player;
    // The monster 2 ahead of the player (+Z).
    CharWork* monster = add(2500, 0, 2, 0);
    struct Case {
        const char* what;
        std::int32_t mode;
        float playerYaw, monsterYaw;
        std::int32_t kind;
    };
    const float pi = 3.14159265f;
    // Yaw 0 looks along +Z and pi along -Z. The player stands at z 0 and the monster at z 2, so a
    // monster with yaw 0 has its back to the player and one with yaw pi looks at the player. With
    // both at pi the player has its back to the monster, which gives 4.
    const Case cases[] = {
        {"mode 1 behind the monster", 1, 0, 0, 1},
        {"mode 1 in front of it", 1, 0, pi, 0},
        {"facing its back", 0, 0, 0, 1},
        {"turned away while it faces the player", 0, pi, pi, 4},
        {"face to face", 0, 0, pi, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->setRotation(Zizuz::Math::Vector3(0, c.playerYaw, 0));
        monster->setRotation(Zizuz::Math::Vector3(0, c.monsterYaw, 0));
        EXPECT_EQ(m_field->getEncounterKind(c.mode, monster, false), c.kind);
    }
    // A wanted monster is neutral even from behind, with the message.
    player->setRotation(Zizuz::Math::Vector3(0, 0, 0));
    monster->setRotation(Zizuz::Math::Vector3(0, 0, 0));
    monster->m_charFlags2 |= 0x40000000u;
    m_sink.clear();
    // The same mode and rotations gave 1 in the first case; only the flag changes the answer to 0.
    EXPECT_EQ(m_field->getEncounterKind(1, monster, false), 0);
    EXPECT_TRUE(m_sink.contains(2, "■手配魔獣系は強制通常エンカウント"));
    // A kind-6 actor gives 2 or 3 by the delayed strike.
    monster->m_charFlags2 = 0;
    // The flags were cleared just before, or the wanted rule could decide. Both still have yaw 0,
    // which gave 1 in mode 0, so the role takes precedence over the facing.
    monster->m_characterRole = 6;
    EXPECT_EQ(m_field->getEncounterKind(0, monster, true), 3);
    EXPECT_EQ(m_field->getEncounterKind(0, monster, false), 2);
    m_field->m_player = nullptr;
}

TEST_F(FieldQueries, MonsterSetsOfAssembledBattleSets) {
    enter("m0100", "EN_first");
    const std::uint8_t* level = nullptr;
    const std::uint8_t* found = m_field->findMonsterSet(0, 3, &level);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(markerOf(found), 0xA2u) << "the last set with the id wins";
    ASSERT_NE(level, nullptr);
    std::int32_t levelSet = 0;
    std::memcpy(&levelSet, level + 4, sizeof levelSet);
    // The level entry handed back is the one written for set 3, not the later one for set 7.
    EXPECT_EQ(levelSet, 3);
    EXPECT_EQ(m_field->findMonsterSet(0, 9, nullptr), nullptr);
    ASSERT_NE(m_field->findMonsterSet(1, 4, nullptr), nullptr);
    EXPECT_EQ(m_field->getBattleSet(-1), nullptr);
    EXPECT_EQ(m_field->getBattleSet(2), nullptr) << "a function without code";
    EXPECT_EQ(m_field->getBattleSet(40), nullptr) << "beyond the function table";

    // The same image cut inside set 1's entry: the walk refuses it.
    KX3Script& script = m_field->getScript(FieldMap::kMapScript);
    // Taken while the image still has its full size, because both cuts are measured from this
    // address.
    const std::uint8_t* set1 = m_field->getBattleSet(1);
    ASSERT_NE(set1, nullptr);
    const std::uint32_t full = script.m_imageSize;
    // Leaves the 92-byte header and 100 of the entry's 148 bytes. The id 4 can still be read, but
    // the record is incomplete and must not be returned.
    script.m_imageSize = static_cast<std::uint32_t>(set1 - script.m_image) + 92 + 100;
    EXPECT_EQ(m_field->findMonsterSet(1, 4, nullptr), nullptr);
    // 50 bytes still cover the flag word at 44 to 47, but not the whole header of 92, so the set
    // itself is refused.
    script.m_imageSize = static_cast<std::uint32_t>(set1 - script.m_image) + 50;
    EXPECT_EQ(m_field->getBattleSet(1), nullptr) << "a header past the end";
    // The script belongs to the field, so its true size is put back before teardown.
    script.m_imageSize = full;
}

TEST_F(FieldQueries, CollectedObjectsFollowTheMapsObjects) {
    enter("m0100", "EN_first");
    // Objects added as a description adds them.
    const auto addObject = [this](const char* name) {
        // An ASSERT that fails in here leaves only the lambda; the test itself runs on.
        OpsTool::Element root;
        std::string error;
        ASSERT_TRUE(OpsTool::parseSource(std::string("Ops version=1\n  MapObjects\n    AssetObject asset=\"O_BOX\" "
                                                     "name=\"") + name + "\" flag=0x0\n",
                                         root, &error))
            << error;
        const std::string text = OpsTool::writeDocument(root);
        ASSERT_TRUE(m_field->readDescription(nullptr, text.data(), static_cast<std::uint32_t>(text.size()), false));
    };
    addObject("box_a");
    Zizuz::PArray<ObjectWork*> out;
    EXPECT_EQ(m_field->collectMapObjects(out, "box_*").count(), 1u);
    addObject("box_b");
    // The same array is passed again and the count is 2, not 1 + 2, so earlier results do not pile
    // up.
    EXPECT_EQ(m_field->collectMapObjects(out, "box_*").count(), 2u) << "an added object is seen";
    ASSERT_NE(m_field->findMapObject("BOX_B"), nullptr) << "names compare without case";
    // The name comes back as it was written, though the lookup ignored case.
    EXPECT_STREQ(m_field->findMapObject("BOX_B")->getName(), "box_b");
    enter("m0200", "DefaultEntry");
    EXPECT_EQ(m_field->collectMapObjects(out, "box_*").count(), 0u) << "released objects are forgotten";
}

}  // namespace
