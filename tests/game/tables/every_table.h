// Builds every table class from whatever the data folder holds and asks each
// a few questions: the start-up test and the fuzz target share it.
#pragma once

#include <cstdint>

#include "game/tables/battle_table.h"
#include "game/tables/character_tables.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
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
    "t_hikitugi", "t_footstep",
};

// The number of records all tables hold together, so callers can check that
// something was read; every table is created and destroyed in here.
inline std::uint64_t buildEveryTable() {
    std::uint64_t records = 0;
    {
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
        SeTable se(0);
        SeTable voice(1);
        se.findIdByLabel("x", false);
        ReverbPresetTable reverb;
        VoiceTimingTable timing;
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
        help.findCompare(1, 1);
        AttachEquipTable attach;
        attach.findTransform(1, "x", "model");
        records += help.helpRows.count() + attach.attachRows.count() + attach.transformRows.count();
    }
    {
        auto* quartz = new MasterQuartzTable();
        if (quartz != nullptr) {
            char text[MasterQuartzTable::kTextCapacity];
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
        slots.getSlotCost(1, 1, out, 4, 0, lines);
        SCraftLvTable boxes;
        boxes.getUpgrade(1, 1);
        records += lines.baseRows.count() + costs.costRows.count() + slots.costRows.count() + boxes.boxes.count();
    }
    {
        PlaceTable places;
        TitleTable titles;
        char* name = nullptr;
        titles.getTitleName(1, name);
        Zizuz::PString::release(name);
        VisualImageTable visual;
        ButtonIconPosition icons;
        AssetCacheTable cache;
        DlcTable dlc;
        dlc.appendRows("t_dlc");
        dlc.sort();
        HorseTable horses;
        HikitugiDataTable carry;
        FootStepDataTable steps;
        records += places.m_records.count() + titles.m_records.count() + visual.m_filled + icons.m_entries.count() +
                   cache.m_records.count() + dlc.m_records.count() + horses.m_records.count() +
                   carry.m_records.count() + steps.m_records.count();
    }
    return records;
}

}  // namespace TableTest
