// Builds every table class from whatever the data folder holds and asks each
// a few questions: the start-up test and the fuzz target share it.
#pragma once

#include <cstdint>

#include "game/battle/win_link/btl_win_tbl.h"
#include "game/field/field_map_tables.h"
#include "game/missions/map_jump_table.h"
#include "game/missions/mission_table_reader.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_game_table.h"
#include "game/minigames/boat/mg12_data_table.h"
#include "game/minigames/coaster/mg11_data_table.h"
#include "game/minigames/game07/mg07_table_data.h"
#include "game/minigames/mg14/mg14_data_table.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/tables/fish_data_table.h"
#include "game/missions/mission_table_set.h"
#include "game/tables/active_voice_table.h"
#include "game/tables/battle_table.h"
#include "game/tables/character_tables.h"
#include "game/tables/chara_viewer_table.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/inf_rf_table.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/maze_make_data_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/route_menu_table.h"
#include "game/tables/shop_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/sound_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

namespace TableTest {

// File names of the tables built at start-up and by their modes.
inline const char* const kEveryTableFile[] = {
    "t_text",    "t_name",      "t_namechange", "t_namevis",      "t_status",  "t_mons",        "t_chrdata",
    "t_likelv",  "t_linkab",    "t_bgm",        "t_se",           "t_voice",   "t_reverb",      "t_vctiming",
    "t_voicereplace", "t_mapbgm", "t_item",     "t_itemset",      "t_magic",   "t_battle",      "t_btlsys",
    "t_itemhelp", "t_attach",   "t_mstqrt",     "t_orb",          "t_qu_cost", "t_slot",        "t_scraftlevel",
    "t_place",   "t_title",     "t_visual",     "t_dspicon",      "t_assetcache", "t_dlc",      "t_horse",
    "t_hikitugi", "t_footstep", "t_trade",      "t_shop",         "t_quest",   "t_navi",        "t_notebook",
    "t_notesynp", "t_notecard", "t_notehelp",   "t_notechar",     "t_notecook", "t_notefish",   "t_fish",
    "t_notemons", "t_infrf",    "t_infinity",   "t_evtable",      "t_face",    "t_marker",    "t_active",
    "t_mission", "t_charaviewer", "t_route", "t_mg_result", "t_mg07",   "t_mg08",      "t_mg11",      "t_mg12",      "t_mg14",      "t_mg16",      "t_jump",
    "t_naviicon", "t_btlwin",
};

// The number of records all tables hold together, so callers can check that
// something was read; every table is created and destroyed in here.
inline std::uint64_t buildEveryTable() {
    // Sums record counts, and also the hits of some lookups. Each block below destroys its tables
    // before the next block builds its own.
    std::uint64_t records = 0;
    {
        // Tables with no load call are read in their constructors, so they can be queried straight
        // after the declaration. The lookup results are mostly thrown away: the calls are made to
        // run the search code on whatever rows were read.
        TextTable text;
        text.find(0);
        records += text.m_records.count();
        NameTable names;
        names.findBaseEntry(1);
        names.findByName("x");
        records += names.m_records.count();
        NameChangeTable changes;
        changes.findName(1, 0);
        NameVisTable vis;
        vis.find("x");
        records += changes.m_records.count() + vis.m_records.count();
    }
    {
        StatusTable status;
        // applyLevelRevise works on these starting stats and on whatever find(1) gives for the
        // data at hand. The outcome is not checked or counted.
        StatusLevelStats stats{20, 100, 0, {1, 2, 3, 4}};
        status.applyLevelRevise(stats, status.find(1));
        CharReviseValues values;
        status.getCharRevise("x", values);
        records += status.statusRows.count() + status.fieldAttackRows.count() + status.levelReviseRows.count();
        CharDataTable chars;
        chars.findPilot(1);
        LikeLvTable likes;
        LinkAbilityTable links;
        links.getRateA(1, true);
        records += chars.m_chars.count() + likes.m_charas.count() + links.m_abilities.count();
    }
    {
        BgmTable bgm;
        // The same class is built twice, with 0 and with 1, and both sets of records go into the
        // total. The label search is made on the first one only.
        SeTable se(0);
        SeTable voice(1);
        se.findIdByLabel("x", false);
        ReverbPresetTable reverb;
        VoiceTimingTable timing;
        // isSpeaking takes the record by reference, so it can be called only when the id was
        // found; with other data there may be no record 1.
        if (const VoiceTimingTable::Record* r = timing.find(1)) {
            timing.isSpeaking(*r, 0.5f);
        }
        ReplaceVoiceTable replace;
        replace.replace(1);
        MapBgmTable maps;
        maps.getBgm(1);
        records += bgm.m_records.count() + se.m_records.count() + voice.m_records.count() + reverb.m_records.count() +
                   timing.m_records.count() + replace.m_records.count() + maps.m_records.count();
    }
    {
        // This table is created on the heap, so it has to be deleted in this block, and its counts
        // have to be added before that.
        auto* items = new ItemTable();
        if (items != nullptr) {
            items->find(1);
            items->findItemSet(10000);
            records += items->items.count() + items->itemSets.count();
            delete items;
        }
        MagicTable magic;
        magic.find(1);
        magic.getBtCalc(1);
        BattleTable battle;
        records += magic.magicRows.count() + magic.btCalcRows.count() + battle.uiRows.count();
        ItemHelpTable help;
        // The help and attach lookups take fixed small ids and short names. Whether they match
        // depends on the data, and either way only the row counts are added.
        help.findCompare(1, 1);
        AttachEquipTable attach;
        attach.findTransform(1, "x", "model");
        records += help.helpRows.count() + attach.attachRows.count() + attach.transformRows.count();
    }
    {
        auto* quartz = new MasterQuartzTable();
        if (quartz != nullptr) {
            // The buffer takes its size from the table's own constant, so it follows along if the
            // capacity is changed there.
            char text[MasterQuartzTable::kTextCapacity];
            // Builds the text of four ids, 3570 to 3573, into the same buffer. Nothing reads the
            // text afterwards; only the number of memos is counted.
            for (std::uint16_t id = 3570; id < 3574; ++id) {
                quartz->buildAbilityText(id, 0, 1, 0, text, 0);
            }
            records += quartz->abilityMemos.count();
            delete quartz;
        }
        LumicoreLineTable lines;
        lines.getMainElement(1);
        QuartzCostTable costs;
        SlotTable slots;
        std::uint16_t out[8];
        // The slot cost lookup takes the line table as an argument, so lines has to be built
        // before this call and still be alive during it.
        slots.getSlotCost(1, 1, out, 4, 0, lines);
        SCraftLvTable boxes;
        boxes.getUpgrade(1, 1);
        records += lines.baseRows.count() + costs.costRows.count() + slots.costRows.count() + boxes.boxes.count();
    }
    {
        PlaceTable places;
        TitleTable titles;
        // Starts as null so that the release below gets a defined pointer even if no title was
        // written to it. Once a name has been fetched, it is up to this function to release it.
        char* name = nullptr;
        titles.getTitleName(1, name);
        Zizuz::PString::release(name);
        VisualImageTable visual;
        ButtonIconPosition icons;
        AssetCacheTable cache;
        DlcTable dlc;
        // This table is filled by an explicit append with the table's name, and sorted only after
        // that: sorting first would leave the appended records in the order they were read.
        dlc.appendFrom("t_dlc");
        dlc.sortByOrder();
        HorseTable horses;
        HikitugiDataTable carry;
        FootStepDataTable steps;
        // m_filled is itself a number and is added as it stands; the other tables give the count
        // of an array.
        records += places.m_records.count() + titles.m_records.count() + visual.m_filled + icons.m_entries.count() +
                   cache.m_records.count() + dlc.m_records.count() + horses.m_records.count() +
                   carry.m_records.count() + steps.m_records.count();
    }
    {
        TradeTable trades;
        ShopTable shops;
        Zizuz::PArray<std::uint16_t> items;
        // The shop calls need the running app, which is fetched once and passed to both. It must
        // exist before this function is called.
        const KX3App* app = getApp();
        // The matching items are written to the array, whose content is not counted: the total
        // takes only the rows of the trade and shop tables.
        shops.getShopItemData(1, 9999, items, app, nullptr, false, 0);
        shops.pickBargainItem(1, app, nullptr);
        records += trades.trades.count() + shops.goods.count() + shops.shops.count() + shops.conversions.count() +
                   shops.shopItems.count() + shops.pointItems.count();
    }
    {
        QuestTable quests;
        quests.find(1, 1);
        quests.findText(1, 31, 1);
        quests.getGradeForPoints(100);
        NaviTextTable navi;
        // Asks for the active entry of the numbers 0, 1 and 2, whether or not the table has rows
        // for them.
        for (std::uint16_t n = 0; n < 3; ++n) {
            navi.getActive(n);
        }
        // Chapters, titles and texts are each split into several arrays, and index 1 is the one
        // counted here.
        records += quests.chapters[1].count() + quests.titles[1].count() + quests.texts[1].count() +
                   quests.partResults.count() + quests.ranks.count() + quests.grades.count() +
                   navi.chapters.count() + navi.entries.count();
    }
    {
        NoteBookTable books;
        NoteSynopsisTable synopsis;
        NoteCardTable cards;
        NoteHelpTable helps;
        NoteCharsTable chars;
        // The top page lookup runs before the counts are taken, and the top pages are then added
        // along with the characters.
        chars.getTopPage(0);
        records += books.chapters.count() + books.books.count() + synopsis.books.count() + cards.cards.count() +
                   helps.helps.count() + chars.characters.count() + chars.topPage.count();
        NoteCookTable cook;
        NoteFishTable fish;
        fish.countListedFish();
        FishPointDataTable spots;
        spots.find(1);
        NoteMonsTable mons;
        // The first enemy's own name is used when there is one, so the alias search runs on a name
        // from the data. The count is tested first because an empty table has no element 0, and
        // the name x stands in then.
        mons.resolveAlias(mons.enemies.count() != 0 ? mons.enemies[0].name.text() : "x", false);
        records += cook.recipes.count() + cook.coolVoices.count() + fish.fish.count() + spots.points.count() +
                   mons.enemies.count() + mons.aliases.count();
        // The minigame tables from here on are mostly heap objects. Each is created, queried,
        // counted and deleted before the next one, so no two of these exist at the same time.
        auto* fishing = new FishDataTable();
        if (fishing != nullptr) {
            fishing->findChr(1);
            fishing->getText(14);
            records += fishing->texts.count() + fishing->rods.count() + fishing->rodParts.count() +
                       fishing->voices.count() + fishing->characters.count();
            delete fishing;
        }
        auto* puzzle = new MG07TableData();
        if (puzzle != nullptr) {
            puzzle->findChr(14);
            puzzle->getText(10);
            records += puzzle->texts.count() + puzzle->characters.count();
            delete puzzle;
        }
        auto* cardGame = new Mg08DataTable();
        if (cardGame != nullptr) {
            cardGame->findCard(99);
            cardGame->findText(120);
            records += cardGame->cards.count() + cardGame->texts.count() + cardGame->presetDecks.count() +
                       cardGame->chrList.count();
            delete cardGame;
        }
        auto* match = new Mg08GameTable();
        if (match != nullptr) {
            match->findEnemy(9, 0);
            match->findTitle(9);
            match->findMessage(9, 0);
            records += match->enemies.count() + match->titles.count() + match->messages.count();
            delete match;
        }
        auto* coaster = new Mg11DataTable();
        if (coaster != nullptr) {
            // This table keeps its totals in plain number fields, so they are added directly and
            // not through count().
            records += coaster->targetCount + coaster->textCount + coaster->mainTimeCount + coaster->eventTimeCount +
                       coaster->charaCount;
            delete coaster;
        }
        auto* boat = new Mg12::DataTable();
        if (boat != nullptr) {
            (void)boat->load();
            // Goes through every pair of course and difficulty, even when the load above did not
            // succeed. The record pointer is used without a test, so courseRecord has to return a
            // record for each pair in this range.
            for (std::int32_t course = 0; course < Mg12::kCourseCount; ++course) {
                for (std::int32_t level = 0; level < Mg12::kDifficultyCount; ++level) {
                    const Mg12::CourseRecord* r = boat->courseRecord(course, level);
                    // A playable pair adds one on top of its points and flags, so isPlayable is
                    // run for every pair and its answer goes into the total.
                    records += r->points.count() + r->flags.count() + (boat->isPlayable(course, level) ? 1 : 0);
                }
            }
            delete boat;
        }
        auto* mech = new MG14DataTable();
        if (mech != nullptr) {
            (void)mech->read();
            (void)mech->findPilot(1, "x");
            (void)mech->findStage(1);
            (void)mech->findAction(3, "x");
            // The result of the read is dropped, so these counts and the three lookups above also
            // run on a table that could not be read.
            records += mech->pilots.count() + mech->actions.count() + mech->algos.count() + mech->stages.count() +
                       mech->charMsgs.count();
            delete mech;
        }
        auto* shooter = new Mg16::DataTable();
        if (shooter != nullptr) {
            (void)shooter->load();
            (void)shooter->findChara(1, "x");
            (void)shooter->findComposition(1);
            (void)shooter->findMapSet(1);
            // As with the table before it, a failed load does not stop the lookups or the
            // counting. The arrays simply add whatever they hold at that point.
            records += shooter->charas.count() + shooter->ataris.count() + shooter->assists.count() +
                       shooter->shots.count() + shooter->arranges.count() + shooter->mapPieces.count() +
                       shooter->mapSets.count() + shooter->mapColors.count() + shooter->compositions.count();
            delete shooter;
        }
        BtlWinTbl wins;
        wins.findChr(1);
        // The first pair found by its two members the other way round (its
        // condition run when it is not "-"), and its lines by its pair id.
        if (wins.pairs.count() != 0) {
            // The reference points into the pairs array and is taken only after the count test,
            // because an empty table has no first pair.
            const BtlWinLinkPair& pair = wins.pairs[0];
            records += wins.findPair(pair.member2, pair.member1) != nullptr ? 1 : 0;
            records += wins.findOnlyPairOf(pair.pairId) != nullptr ? 1 : 0;
        }
        records += wins.chrs.count() + wins.pairs.count() + wins.onlyPairs.count();
        MGResultRewardDataTable results;
        // Unlike the three minigame tables above with a load or read step, this one is queried and
        // counted only if the load succeeded.
        if (results.load()) {
            results.rankForScore(107, 0, 100);
            results.findStage(107, 0);
            results.getTextData(16);
            records += results.ranks.count() + results.stages.count() + results.texts.count();
        }
    }
    {
        EventTable events;
        events.findEvent(1);
        events.findEventByName("x");
        FaceTable faces;
        // A negative id is passed on purpose next to the plain 0 for the cut-in, so the face
        // search also meets a value below zero.
        faces.findFace(-1);
        faces.findCutin(0);
        MarkerTable markers;
        ActiveVoiceTable chatter;
        chatter.findForSpeaker(1, 1);
        chatter.findGroupLine(1, 1);
        records += chatter.m_entries.count();
        CharaViewer::DataTable viewer;
        viewer.findChara(29);
        viewer.findMap("x");
        // Each character holds pointers to action records. Reading a field through every one of
        // them touches the link itself, which a bare count of the list would not do. An action
        // adds one when its function name is not empty.
        for (const CharaViewer::DataTable::CharaParam& c : viewer.charaParams) {
            for (const CharaViewer::DataTable::ActionParam* a : c.actions) {
                records += a->aniFunction.empty() ? 0 : 1;
            }
        }
        records += viewer.charaParams.count() + viewer.mapParams.count() + viewer.actionParams.count();
        RouteMenuTable routes;
        // Takes the route bits 1, 2 and 4 in turn and stops at 8. The progress values are added to
        // the total, so the total is more than a count of rows.
        for (std::uint16_t bits = 1; bits < 8; bits <<= 1) {
            records += routes.getRouteProgress(bits);
        }
        // The loop variable is a reference, so the address passed on is that of the record inside
        // the table and not of a copy.
        for (const RouteMenuTable::RouteChrData& lane : routes.routeChrs) {
            records += routes.isRouteChrActive(&lane) ? 1 : 0;
        }
        records += routes.sections.count() + routes.sectionDefs.count() + routes.chapters.count() +
                   routes.routeChrs.count();
        MapJumpTable jumps;
        // Looks up each destination by its own id, group and region. One destination can add up to
        // three to the total, besides being counted as a row below.
        for (const MapJumpData& d : jumps.destinations) {
            records += jumps.findDestination(d.id) != nullptr ? 1 : 0;
            records += jumps.findGroupHeader(d.group) != nullptr ? 1 : 0;
            records += jumps.hasOverviewPosition(d.region) ? 1 : 0;
        }
        // Receives pointers to jump records. It is declared after the table and so goes away
        // before it; its entries must not be used any longer than that.
        Zizuz::PArray<const MapJumpData*> episode;
        jumps.collectEpisode(1, episode);
        NaviIconTable icons;
        records += jumps.destinations.count() + jumps.regions.count() + icons.icons.count() + episode.count();
        records += events.groups.count() + events.events.count() + faces.popupFaces.count() + faces.cutins.count() +
                   markers.markers.count();
    }
    {
        InfRFTable facilities;
        facilities.getMaxLevel(1);
        records += facilities.facilities.count() + facilities.heals.count() + facilities.battleSets.count();
        auto* maze = new Infinity::MazeMakeDataTable();
        if (maze != nullptr) {
            // The result is not looked at: without a table the lookups below give empty results,
            // and the counts are zero.
            maze->load();
            // The pool gets pointers to records inside the maze table, so it must not be read
            // through once the maze is deleted. Here it is only counted, and before that point.
            Zizuz::PArray<const InfinityPosData*> pool;
            maze->getPosBreakPool(1, pool);
            Zizuz::PArray<InfinityLayoutBlock> blocks;
            maze->getLayoutEntries(1, 1, blocks);
            Zizuz::PArray<const InfinityMonsData*> monsters;
            maze->collectMonsterGroups(monsters, 1, 1, 0);
            // With a null name the search goes by the app's current map, so this call needs the
            // app as well.
            maze->findHills(nullptr);
            records += maze->layers.count() + maze->items.count() + maze->posBreak.count() + maze->monsters.count() +
                       maze->hills.count() + maze->defines.count() + pool.count();
            // The chips the mode builds from the table's position rows and layouts.
            if (auto* maker = new MazeMaker(); maker != nullptr) {
                // Builds the chips from the maze table, which therefore has to be loaded before
                // this and still exist. The maker is deleted first and the maze after it.
                maker->buildChips(maze, nullptr);
                Zizuz::PArray<std::int32_t> kinds;
                (void)maker->findChips(5, 0x1, 0, kinds);
                // Adds the four kinds of sets of every chip, so the total also depends on what the
                // maker built and not only on the rows read.
                for (const MazeChip& chip : maker->chips) {
                    records += chip.breakSets.count() + chip.crystalSets.count() + chip.monsterSets.count() +
                               chip.tboxSets.count();
                }
                delete maker;
            }
            delete maze;
        }
    }
    {
        auto* missions = new MissionTableSet();
        if (missions != nullptr) {
            // The set is created empty and filled by a separate function. The lookups run only if
            // that reports success, but the set is deleted in both cases.
            if (readMissionTable(*missions, "t_mission")) {
                // Tries the ids 0 to 3 in three lookups, so these can add at most 4 * 3 = 12. No
                // other mission data goes into the total.
                for (std::int16_t id = 0; id < 4; ++id) {
                    records += missions->findLimitedMission(id) != nullptr ? 1 : 0;
                    records += missions->findCharGroup(id) != nullptr ? 1 : 0;
                    records += missions->findCharPersonal(id) != nullptr ? 1 : 0;
                }
                (void)missions->getItemRate();
                (void)missions->isLimitedKindEnabled(0);
            }
            delete missions;
        }
    }
    // Since hits, route progress and built sets are mixed in, the number is good for telling that
    // something was read, but not for comparing with an exact count of rows.
    return records;
}

}  // namespace TableTest
