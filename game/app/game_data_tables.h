// The data tables and table-driven managers the game creates once at the
// field map's first entry, in their fixed order, and deletes at shutdown.
#pragma once

class AssetCacheTable;
class AttachEquipTable;
class BgmTable;
class ButtonIconPosition;
class CharDataTable;
class DlcTable;
class FishPointDataTable;
class FootStepDataTable;
class HorseTable;
class InfRFTable;
class ItemHelpTable;
class ItemTable;
class LikeLvTable;
class LinkAbilityTable;
class LumicoreLineTable;
class MagicTable;
class MapBgmTable;
class MasterQuartzTable;
class NameChangeTable;
class NameTable;
class NameVisTable;
class NaviTextTable;
class NoteBookTable;
class NoteCardTable;
class NoteCharsTable;
class NoteCookTable;
class NoteFishTable;
class NoteHelpTable;
class NoteMonsTable;
class NoteSynopsisTable;
class PlaceTable;
class QuartzCostTable;
class QuestTable;
class ReplaceVoiceTable;
class ReverbPresetTable;
class SCraftLvTable;
class SeTable;
class ShopTable;
class SlotTable;
class StatusTable;
class TextTable;
class TitleTable;
class HikitugiDataTable;
class TradeTable;
class VisualImageTable;
class VoiceTimingTable;

namespace CharaViewer {
class DataTable;
}

struct GameDataTables {
    // Creates every table in order; an allocation that fails leaves its
    // pointer null and the next table is still made. Tables that exist stay.
    void create();
    // Deletes every table and clears its pointer.
    void destroy();
    // How many pointers are set.
    unsigned count() const;

    ItemTable* item = nullptr;
    MagicTable* magic = nullptr;
    BgmTable* bgm = nullptr;
    SeTable* se = nullptr;
    SeTable* voice = nullptr;
    ReverbPresetTable* reverbPreset = nullptr;
    DlcTable* dlc = nullptr;
    HorseTable* horse = nullptr;
    VoiceTimingTable* voiceTiming = nullptr;
    NameTable* name = nullptr;
    NameChangeTable* nameChange = nullptr;
    TextTable* text = nullptr;
    ItemHelpTable* itemHelp = nullptr;
    CharDataTable* charData = nullptr;
    StatusTable* status = nullptr;
    SCraftLvTable* sCraftLv = nullptr;
    PlaceTable* place = nullptr;
    MapBgmTable* mapBgm = nullptr;
    AttachEquipTable* attachEquip = nullptr;
    LumicoreLineTable* lumicoreLine = nullptr;
    MasterQuartzTable* masterQuartz = nullptr;
    LinkAbilityTable* linkAbility = nullptr;
    LikeLvTable* likeLv = nullptr;
    NaviTextTable* naviText = nullptr;
    QuestTable* quest = nullptr;
    NoteCharsTable* noteChars = nullptr;
    NoteCookTable* noteCook = nullptr;
    NoteFishTable* noteFish = nullptr;
    FishPointDataTable* fishPointData = nullptr;
    NoteMonsTable* noteMons = nullptr;
    NoteCardTable* noteCard = nullptr;
    NoteBookTable* noteBook = nullptr;
    NoteHelpTable* noteHelp = nullptr;
    NoteSynopsisTable* noteSynopsis = nullptr;
    VisualImageTable* visualImage = nullptr;
    ShopTable* shop = nullptr;
    InfRFTable* infRf = nullptr;
    TradeTable* trade = nullptr;
    QuartzCostTable* quartzCost = nullptr;
    SlotTable* slot = nullptr;
    FootStepDataTable* footStepData = nullptr;
    // Cleared with the foot-step table's creation.
    double footStepValue = 0.0;
    TitleTable* title = nullptr;
    NameVisTable* nameVis = nullptr;
    AssetCacheTable* assetCache = nullptr;
    CharaViewer::DataTable* charaViewer = nullptr;
    ReplaceVoiceTable* replaceVoice = nullptr;
    ButtonIconPosition* buttonIconPosition = nullptr;
    // The carry-over table of the title screen, which makes and deletes it
    // (destroy drops it as well).
    HikitugiDataTable* hikitugi = nullptr;
};
