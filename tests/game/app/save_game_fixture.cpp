/*
 * Loads a game with values drawn from one seeded generator, so that what a save and restore bring
 * back can be compared with what went in. The application and its areas are filled first, then the
 * field, and last the field's characters with their script threads. The draws share one state and
 * run in a fixed order, so adding, removing or moving one changes every random value after it.
 * Some values are fixed or masked where a restore would not return arbitrary ones.
 */
#include "tests/game/app/save_game_fixture.h"

namespace SaveGameTest {

namespace {

// A small deterministic generator, so two fills of a seed agree.
struct Values {
    std::uint32_t state;
    // A linear congruential step that relies on unsigned wraparound at 32 bits. The low eight
    // bits, the least random ones in such a generator, are dropped, so a draw is at most 0xFFFFFF
    // and a 32-bit field set from it has a zero top byte. With state 0 the first draw is
    // 1013904223 >> 8, or 3960563.
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }
    // Uses one draw per byte, so a change in the size of a filled area also shifts the values of
    // the areas filled later.
    void fill(std::uint8_t* out, std::size_t size) {
        for (std::size_t n = 0; n < size; ++n) {
            out[n] = byte();
        }
    }
};

// Steps of 7 modulo 64 give no repeats within the first 64 ids, since 7 and 64 share no factor. A
// start of 60 and a count of 3 give 60, 3, 10.
CharacterList idList(Values& v, std::uint32_t count) {
    CharacterList list;
    const std::uint32_t start = v.next() % 64;
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)list.add(static_cast<std::uint16_t>((start + 7 * n) % 64));
    }
    return list;
}

}  // namespace

// Needs a game that still has its field and has not been filled before, since several lists are
// appended to and not cleared first. The ASSERT macros return from this function on failure, which
// leaves the game partly filled, so a caller that must not go on has to check for a fatal failure.
void fillGame(SaveGame& game, std::uint32_t seed, std::uint32_t characters) {
    Values v{seed};
    KX3App& app = game.app();
    FieldMap& field = game.field();
    KX3App::SaveAreas& areas = game.areas();
    ItemArea& items = areas.itemArea;

    app.setStateFlags(v.next());
    app.setCurrentMapName("c0110");
    app.setPlaceId(5);
    app.setPlayTime(12345.25);
    // Gaps of 1 to 40 leave a mix of set and clear flags.
    for (std::uint16_t flag = 0; flag < KX3App::kFlagCount; flag += 1 + v.next() % 40) {
        app.setFlag(flag);
    }
    app.setFlag(791);  // a restore sets it
    // The loop above may have hit this flag; clearing it here makes its state the same for every
    // seed.
    app.resetFlag(29256);
    for (std::uint32_t n = 0; n < KX3App::kWorkCount; ++n) {
        app.setWork(n, static_cast<std::int32_t>(v.next()));
    }
    v.fill(areas.dlcReceivedBits, sizeof areas.dlcReceivedBits);

    // Not in numeric order, so a list that came back sorted would differ.
    for (const std::uint16_t id : {3, 1, 4, 15, 9, 26}) {
        (void)app.addPartyMember(id);
    }
    app.setFixedMemberList(idList(v, 3));
    app.setAltPartyList(idList(v, 9));
    areas.altFixedMembers = idList(v, 2);
    for (std::uint32_t team = 0; team < KX3App::kTeamCount; ++team) {
        // Lengths run from 0 to 4, so teams 0, 5 and 10 cover the empty list.
        app.setTeamList(team, idList(v, team % 5));
    }

    for (std::uint32_t id = 0; id < KX3App::kCharacterCount; ++id) {
        KX3App::CharacterStatus* status = app.getCharacterStatus(id);
        // Written as raw bytes over the whole struct, so members added to it later are filled
        // without a change here.
        v.fill(reinterpret_cast<std::uint8_t*>(status), sizeof *status);
        v.fill(reinterpret_cast<std::uint8_t*>(app.getStatusBonus(id)), sizeof(KX3App::StatusBonus));
        v.fill(reinterpret_cast<std::uint8_t*>(&areas.carryStatus[id]), sizeof areas.carryStatus[id]);
        v.fill(reinterpret_cast<std::uint8_t*>(&areas.carryBonus[id]), sizeof areas.carryBonus[id]);
        // Distinct values in all ten equipment slots and nine quartz slots.
        for (std::uint32_t slot = 0; slot < ItemArea::kEquipSlots; ++slot) {
            items.equipment[id][slot] = static_cast<std::uint16_t>(v.next());
            items.equipmentSnapshot[id][slot] = static_cast<std::uint16_t>(v.next());
        }
        for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
            items.quartz[id][slot] = static_cast<std::uint16_t>(v.next());
            items.quartzSnapshot[id][slot] = static_cast<std::uint16_t>(v.next());
            items.quartzSlotLevel[id][slot] = static_cast<std::uint16_t>(v.next());
            items.quartzSlotLevelSnapshot[id][slot] = static_cast<std::uint16_t>(v.next());
        }
        items.specialItem[id] = static_cast<std::uint16_t>(v.next());
        items.battleStyle[id] = static_cast<std::uint16_t>(v.next());
        items.sCraft[id] = static_cast<std::uint16_t>(v.next());
        items.sCraftSnapshot[id] = static_cast<std::uint16_t>(v.next());
        // Craft lists hold 0 to 19 entries, and their lengths vary by character. The live list
        // counts from 100 and the carried one from 200, so the two cannot be swapped unnoticed.
        for (std::uint32_t n = 0; n < id % 20; ++n) {
            app.learnCraft(id, static_cast<std::uint16_t>(100 + n));
            (void)areas.carryCraftLists[id].add(static_cast<std::uint16_t>(200 + n));
        }
        // Character 10 gets 89 arts, while the others get at most 59. The modulo keeps ids below
        // 0xFFF0 and so clear of 0xFFFF, the mark of an empty slot in the saved id lists.
        for (std::uint32_t n = 0; n < (id == 10 ? 89u : id % 60); ++n) {
            (void)items.arts[id].pushBack(static_cast<std::uint16_t>(v.next() % 0xFFF0));
            (void)areas.carryArtsLists[id].add(static_cast<std::uint16_t>(v.next() % 0xFFF0));
        }
    }
    v.fill(areas.characterBlockRest, sizeof areas.characterBlockRest);

    LinkDataMgr& link = areas.linkData;
    link.setMaxLinkLevel(5);
    areas.carryLinkByte = 4;
    v.fill(areas.bravePointBytes, 4);
    for (std::uint32_t a = 0; a < 64; ++a) {
        for (std::uint32_t b = 0; b < 64; ++b) {
            // Levels run from 1 to 200, so no pair is left at zero.
            link.setLinkLevel(a, b, static_cast<std::uint8_t>(1 + v.next() % 200), false);
            link.setRestriction(a, b, v.byte() % 3);
            link.setLinkExp(a, b, v.next(), false);
            areas.carryLinkLevels[a][b] = v.byte();
            areas.carryLinkExp[a][b] = v.next();
        }
    }
    for (std::uint32_t team = 0; team < 3; ++team) {
        // The link and edit calls below take no team argument; the index has to be set before
        // them.
        link.setTeamIndex(team);
        // Steps of two keep the pairs apart within a team: team 1 links 1-2, 3-4, 5-6 and 7-8.
        for (std::uint32_t id = 0; id < 8; id += 2) {
            (void)link.link(id + team, id + 1 + team, false, LinkDataMgr::kNoColour, true);
        }
        for (std::uint32_t id = 0; id < 64; ++id) {
            link.setEditPartnerId(id, static_cast<std::uint16_t>(v.next() % 64));
            const std::uint8_t colour = v.byte() % 5;
            // A draw of 4 stands for no colour, so both coloured and uncoloured entries occur.
            link.setEditColour(id, colour < 4 ? colour : LinkDataMgr::kNoColour);
        }
    }
    // The loop ends on team 2. Choosing 1 makes the saved index differ from both the first team
    // and the last one used.
    link.setTeamIndex(1);
    link.resetCampLinkPages();
    for (std::int32_t page = 1; page <= 7; ++page) {
        // Page p gets p entries counted from 100 * p, so page 3 holds 300, 301 and 302, and an
        // entry on the wrong page is easy to spot.
        for (std::int32_t n = 0; n < page; ++n) {
            (void)link.addToCampLinkPage(page, static_cast<std::uint16_t>(100 * page + n));
        }
    }

    // More orders than the image keeps: the first 64 are saved.
    for (std::uint32_t n = 0; n < 70; ++n) {
        BraveOrder entry;
        entry.magicId = 7;
        // The id doubles as the position, so the cut is visible: 0 to 63 are kept and 64 to 69 are
        // dropped.
        entry.chrId = static_cast<std::uint16_t>(n);
        entry.reserved0 = v.next();
        entry.reserved1 = std::uint64_t{v.next()} << 32 | v.next();
        (void)items.braveOrders.pushBack(entry);
    }
    for (std::uint32_t n = 0; n < 5; ++n) {
        BraveOrder& entry = areas.carryBraveOrder[areas.carryBraveOrderCount++];
        entry.magicId = 0;
        entry.chrId = static_cast<std::uint16_t>(n);
        entry.reserved1 = std::uint64_t{9} << 32;
    }
    for (std::uint32_t n = 0; n < ItemArea::kItemInfoCapacity; ++n) {
        // Adds a full capacity of entries on top of the current count, so the list has to be empty
        // beforehand. The flags start at 1, which leaves no entry with a zero value.
        items.itemInfoFlags[items.itemInfoCount++] = {static_cast<std::uint16_t>(n), 1u + n};
    }

    // The inventory and the four stores, each of its own length.
    ItemList* lists[5] = {&items.partyItems, &items.itemStores[3], &items.itemStores[0], &items.itemStores[1],
                          &items.itemStores[2]};
    for (std::uint32_t list = 0; list < 5; ++list) {
        for (std::uint32_t n = 0; n < 50 + 40 * list; ++n) {
            ItemStack entry;
            // Ids rise by 3 from the list's own index, so they are distinct within a list: list 1
            // holds 1, 4, 7 and so on.
            entry.itemId = static_cast<std::uint16_t>(n * 3 + list);
            entry.count = 1 + v.next() % 99;
            entry.reserved0 = v.next();
            entry.reserved1 = v.next();
            ASSERT_EQ(lists[list]->pushBack(entry), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    for (std::uint16_t item = 0; item < 5000; item += 13) {
        app.setItemObtained(item);
    }
    for (MasterQuartzProgress& record : items.masterQuartzRecords) {
        // A braced list is evaluated left to right, so the byte is drawn before the word whichever
        // compiler is used. Function arguments would not promise that order.
        record = {v.byte(), v.next()};
    }
    for (MasterQuartzProgress& record : items.masterQuartzSnapshot) {
        record = {v.byte(), v.next()};
    }
    for (MasterQuartzProgress& record : items.masterQuartzRecords2) {
        record = {v.byte(), v.next()};
    }
    // Every counter distinct: Shardel, money, medals and their four stored
    // copies (store 2's medals among them), the two values and the three AP.
    for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
        items.shardel[n] = v.next();
        for (std::uint32_t store = 0; store < ItemArea::kStores; ++store) {
            items.storedShardel[store][n] = v.next();
        }
    }
    items.vuve = v.next();
    items.medals = v.next();
    for (std::uint32_t store = 0; store < ItemArea::kStores; ++store) {
        items.storedVuve[store] = v.next();
        items.storedMedals[store] = v.next();
    }
    items.appValues[0] = static_cast<std::uint16_t>(v.next());
    items.appValues[1] = static_cast<std::uint16_t>(v.next());
    for (std::uint16_t& ap : items.ap) {
        ap = static_cast<std::uint16_t>(v.next());
    }
    for (std::uint16_t& slot : items.vardanEquipment) {
        slot = static_cast<std::uint16_t>(v.next());
    }
    v.fill(areas.markedItemBits, sizeof areas.markedItemBits);
    v.fill(&areas.lotteryObtainedBits[0][0], sizeof areas.lotteryObtainedBits);
    // Starts at 1, so id 0 gets no purchase count.
    for (std::uint32_t id = 1; id <= 255; ++id) {
        app.setRewardPurchaseCount(id, v.byte());
    }
    for (std::uint32_t n = 0; n < KX3App::kRecipeCount; ++n) {
        app.setRecipeWord(n, v.next());
    }
    for (std::uint32_t id = 0; id < 64; ++id) {
        for (std::int32_t set = 0; set < 3; ++set) {
            app.set_menu_chr_flag(id, v.next(), set);
        }
    }

    v.fill(areas.flagEntryTable, sizeof areas.flagEntryTable);
    v.fill(areas.applicationTables, sizeof areas.applicationTables);
    v.fill(areas.cardDecks, sizeof areas.cardDecks);
    v.fill(areas.secondPairTable, sizeof areas.secondPairTable);
    v.fill(areas.notebookData, sizeof areas.notebookData);
    v.fill(areas.block84F7C, sizeof areas.block84F7C);
    for (std::uint32_t& record : app.m_battleRecords) {
        record = v.next();
    }
    v.fill(areas.recipeBlockRest, sizeof areas.recipeBlockRest);
    v.fill(areas.noteStates, sizeof areas.noteStates);
    v.fill(areas.questRecords, sizeof areas.questRecords);
    v.fill(areas.shortRecords, sizeof areas.shortRecords);
    v.fill(areas.block94D80, sizeof areas.block94D80);
    v.fill(areas.namedRecords, sizeof areas.namedRecords);
    for (std::uint32_t n = 0; n < 4; ++n) {
        // Random bytes may hold no zero. Clearing byte 15 of each 144-byte record makes a text at
        // its start end within 16 bytes.
        areas.namedRecords[144 * n + 15] = 0;
    }
    v.fill(&areas.teamRecords[0][0], sizeof areas.teamRecords);
    for (auto& record : areas.teamRecords) {
        // Ends the map name within its first eight bytes, for the same reason.
        record[TeamRecord::kMapName + 7] = 0;
    }
    v.fill(areas.notebookStates, sizeof areas.notebookStates);
    v.fill(areas.block1A38E0, sizeof areas.block1A38E0);
    areas.riderSeats.setRidePoint(3, 1, 2, RiderSeats::kHorse);
    areas.riderSeats.setRidePoint(9, 2, 0, RiderSeats::kBike);
    for (std::uint32_t n = 0; n < LikeLvMgr::kSlots; ++n) {
        areas.likeLv.setSlotPoints(n, static_cast<std::uint32_t>(v.next()));
    }
    for (std::uint32_t n = 0; n < MonsDataInfoManager::kEntryCount; ++n) {
        // Leaves out entries 0, 3, 6 and so on, so the table is neither full nor empty.
        if (n % 3 == 0) {
            continue;
        }
        MonsInfo record;
        // The number makes each name unique even where the leading letter repeats: 1 gives "B
        // enemy 1" and 27 gives "B enemy 27".
        std::snprintf(record.name, sizeof record.name, "%c enemy %u", static_cast<char>('A' + n % 26), n);
        record.defeatCount = v.byte();
        record.analyzeBits = static_cast<std::uint8_t>(v.byte() & 127);
        record.level = static_cast<std::uint16_t>(v.next());
        areas.monsInfo.setInfo(&record);
    }
    std::uint8_t ranks[TeamRoster::kTeams * TeamRoster::kCharacters];
    v.fill(ranks, sizeof ranks);
    areas.teamRoster.importRanks(ranks, TeamRoster::kTeams, TeamRoster::kCharacters);
    std::uint8_t supportSlots[2][TeamSupportSlots::kTeams * TeamSupportSlots::kSlots];
    for (std::uint8_t& byte : supportSlots[0]) {
        // About one slot in five is 0 and the rest are 1 to 200, so zero and nonzero slots are
        // mixed.
        byte = v.next() % 5 == 0 ? 0 : static_cast<std::uint8_t>(1 + v.next() % 200);
    }
    v.fill(supportSlots[1], sizeof supportSlots[1]);
    areas.supportSlots.importSlots(supportSlots[0], supportSlots[1], TeamSupportSlots::kTeams, TeamSupportSlots::kSlots);
    std::uint8_t missions[MissionMgr::kSavedBytes];
    // Random bytes go in through the tracker's own restore, so it holds whatever state that call
    // makes of them.
    v.fill(missions, sizeof missions);
    app.getMissionTracker().restore(missions);
    // A run block of any bytes: the restore keeps what the run can use.
    std::vector<std::uint8_t> infinity(Infinity::kRunBlockSize);
    v.fill(infinity.data(), infinity.size());
    areas.infinity.restoreRun(infinity.data());

    field.m_previousPlayerChrId = 17;
    field.m_furtherChrId = 23;
    field.m_modeFlagA = 1;
    // The flag byte at 0x469 is the map's own and not read back.
    field.m_furtherFlag = 0;
    // Negative, so a lost sign or a narrowed field would show.
    field.m_fieldValue = -12345;
    for (std::uint16_t& value : field.m_savedU16Values) {
        value = static_cast<std::uint16_t>(v.next());
    }
    for (std::uint32_t n = 0; n < KX3Script::kVarCount; ++n) {
        field.getSceneScript().setVar(n, static_cast<std::int32_t>(v.next()));
    }
    MinimapWork* minimap = field.createMinimapWork();
    v.fill(&minimap->m_small[0][0], sizeof minimap->m_small);
    v.fill(reinterpret_cast<std::uint8_t*>(minimap->revealRecords), sizeof minimap->revealRecords);
    for (std::uint32_t n = 0; n < MinimapWork::kLargeRecords; n += 3) {
        // Puts every third record back to its default after the random fill, so default and filled
        // records alternate through the table.
        minimap->revealRecords[n] = RevealRecord{};
    }
    minimap->m_values[0] = 1;
    minimap->m_values[1] = -2;
    minimap->m_values[2] = 3;
    minimap->m_value = 44;
    // Five pages of two parts each.
    MsgLog* log = field.createMessageLog();
    for (std::uint32_t n = 0; n < 10; ++n) {
        MsgLogEntry line;
        line.voice = n;
        std::snprintf(line.name, 32, "speaker %u", n);
        std::snprintf(line.text, 32, "line %u", n);
        // An even entry has link 0 and the odd one after it has no link, which pairs 0 with 1, 2
        // with 3, up to 8 with 9.
        line.link = n % 2 == 0 ? 0 : MsgLog::kNoLink;
        log->append(&line);
    }

    for (std::uint32_t k = 0; k < characters; ++k) {
        // Ids from 64 up are outside the character range, so later ones move to 1000 + k: index 63
        // keeps id 63 and index 64 becomes 1064.
        CharWork* c = field.addCharacter(static_cast<std::uint16_t>(k < 64 ? k : 1000 + k));
        ASSERT_NE(c, nullptr);
        // The factors 1.5 and 3.25 are exact in binary, so these coordinates are exact for small
        // k: index 2 stands at 3, 2, -6.5.
        c->setPosition(Zizuz::Math::Vector3(1.5f * k, 2.0f, -3.25f * k));
        c->setRotation(Zizuz::Math::Vector3(0.0f, 0.1f * k, 0.0f));
        c->setScale(Zizuz::Math::Vector3(1.0f, 1.0f + 0.01f * k, 1.0f));
        for (std::uint32_t n = 0; n < 3; ++n) {
            c->m_position2[n] = v.next();
            c->m_position3[n] = v.next();
            c->m_position4[n] = v.next();
            c->m_vector140[n] = v.next();
            c->m_rotationB[n] = v.next();
            c->m_u16Values[n] = static_cast<std::uint16_t>(v.next());
            v.fill(c->m_values864[n], 16);
        }
        c->setCharFlagsWord(v.next() & 0xEFFCFFFFu);  // a restore clears 0x10000000 and 0x20000
        c->m_charFlags2 = v.next();
        c->m_value104 = v.next();
        for (std::uint32_t& value : c->m_values116) {
            value = v.next();
        }
        c->m_value156 = v.next();
        // Needs more than 32 bits from k = 1 on, so a field cut to its low half would not match.
        c->m_value912 = 0x123456789ull * k;
        c->m_value920 = v.next();
        // Even indexes wait on the scene script in thread 0, and multiples of three wait on the
        // second script in thread 2. Index 0 has both, 2 and 3 have one each, and 1 has neither.
        // Both scripts must already be loaded with FC_Wait, which the SaveGame constructor does.
        if (k % 2 == 0) {
            ASSERT_TRUE(startScriptFunction(&field.getSceneScript(), &c->getThread(0), "FC_Wait", true, true, false,
                                            true));
        }
        if (k % 3 == 0) {
            ASSERT_TRUE(startScriptFunction(&field.getSecondScript(), &c->getThread(2), "FC_Wait", true, true, false,
                                            true));
        }
        // Gives one character a script of its own, with squares as variables to tell them from the
        // random ones of the scene script. It takes at least two characters to get here. The new
        // script is handed to the character and not deleted here.
        if (k == 1) {
            auto* own = new KX3Script();
            for (std::uint32_t n = 0; n < KX3Script::kVarCount; ++n) {
                own->setVar(n, static_cast<std::int32_t>(n * n));
            }
            c->setOwnScript(own);
        }
    }
    // Id 2 exists from three characters up; with fewer, the player is set to 0xFFFF.
    field.setPlayerChr(characters > 2 ? 2 : 0xFFFF);
}

}  // namespace SaveGameTest
