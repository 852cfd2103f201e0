/*
 * Builds, deletes and counts the game's data tables through the pointers in GameDataTables. A null
 * pointer means "not built": create fills only null ones, destroy sets them back to null, and
 * count tallies the rest. The table headers are included here because the struct's header only
 * forward-declares the classes, and building or deleting one needs its full type. The order is
 * spelled out twice, in forEachTable and in create, and the two lists must name the same tables.
 */
#include "game/app/game_data_tables.h"

#include <type_traits>

#include "engine/core/memory_base.h"
#include "game/tables/character_tables.h"
#include "game/tables/chara_viewer_table.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/inf_rf_table.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/shop_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/sound_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

namespace {

// The engine heap answers null when it has no room, and nothing is built.
template <class T, class... Arguments>
void make(T*& pointer, Arguments... arguments) {
    static_assert(std::is_base_of_v<Zizuz::PMemoryBase, T>, "tables live on the engine heap");
    if (pointer == nullptr) {
        pointer = new T(arguments...);
    }
}

// Deleting null does nothing, and clearing the pointer lets destroy run twice or create build the
// table again.
template <class T>
void drop(T*& pointer) {
    delete pointer;
    pointer = nullptr;
}

// Visits every pointer in creation order.
template <class Tables, class Visit>
void forEachTable(Tables& t, Visit&& visit) {
    visit(t.item);
    visit(t.magic);
    visit(t.bgm);
    visit(t.se);
    visit(t.voice);
    visit(t.reverbPreset);
    visit(t.dlc);
    visit(t.horse);
    visit(t.voiceTiming);
    visit(t.name);
    visit(t.nameChange);
    visit(t.text);
    visit(t.itemHelp);
    visit(t.charData);
    visit(t.status);
    visit(t.sCraftLv);
    visit(t.place);
    visit(t.mapBgm);
    visit(t.attachEquip);
    visit(t.lumicoreLine);
    visit(t.masterQuartz);
    visit(t.linkAbility);
    visit(t.likeLv);
    visit(t.naviText);
    visit(t.quest);
    visit(t.noteChars);
    visit(t.noteCook);
    visit(t.noteFish);
    visit(t.fishPointData);
    visit(t.noteMons);
    visit(t.noteCard);
    visit(t.noteBook);
    visit(t.noteHelp);
    visit(t.noteSynopsis);
    visit(t.visualImage);
    visit(t.shop);
    visit(t.infRf);
    visit(t.trade);
    visit(t.quartzCost);
    visit(t.slot);
    visit(t.footStepData);
    visit(t.title);
    visit(t.nameVis);
    visit(t.assetCache);
    visit(t.charaViewer);
    visit(t.replaceVoice);
    visit(t.buttonIconPosition);
}

}  // namespace

void GameDataTables::create() {
    make(item);
    make(magic);
    make(bgm);
    // se and voice share one class; the argument, 0 or 1, is what differs between them.
    make(se, 0);
    make(voice, 1);
    make(reverbPreset);
    make(dlc);
    make(horse);
    make(voiceTiming);
    make(name);
    make(nameChange);
    make(text);
    make(itemHelp);
    make(charData);
    make(status);
    make(sCraftLv);
    make(place);
    make(mapBgm);
    make(attachEquip);
    make(lumicoreLine);
    make(masterQuartz);
    make(linkAbility);
    make(likeLv);
    make(naviText);
    make(quest);
    make(noteChars);
    make(noteCook);
    make(noteFish);
    make(fishPointData);
    make(noteMons);
    make(noteCard);
    make(noteBook);
    make(noteHelp);
    make(noteSynopsis);
    make(visualImage);
    make(shop);
    make(infRf);
    make(trade);
    make(quartzCost);
    make(slot);
    make(footStepData);
    // Runs on every create, even when the foot-step table already exists and is kept.
    footStepValue = 0.0;
    make(title);
    make(nameVis);
    make(assetCache);
    make(charaViewer);
    make(replaceVoice);
    make(buttonIconPosition);
}

void GameDataTables::destroy() {
    // Tables go in creation order, not in reverse, with hikitugi last.
    forEachTable(*this, [](auto*& pointer) { drop(pointer); });
    drop(hikitugi);
}

unsigned GameDataTables::count() const {
    unsigned n = 0;
    forEachTable(*this, [&n](auto* pointer) { n += pointer != nullptr ? 1u : 0u; });
    return n;
}
