// The application object: construction, the scene it makes, activation,
// the program-wide pointers and the flag and work areas.
#include "game/app/kx3_app.h"

#include "game/app/active_voice_manager.h"
#include "game/app/services/save_progress_overlay.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine_string.h"
#include "framework/app/window_position.h"
#include "game/app/field_scene.h"
#include "game/app/victory_talk_base.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/util/multil_utils.h"

namespace {

// Set at the end of construction.
KX3App* g_app = nullptr;
// Published by initApplication.
KX3App* g_startedApp = nullptr;

}  // namespace

ZIZUZ_DEFINE_CLASS(KX3App, PClassDescriptorAbstract, FGameApplication, "KX3App")
void KX3App::describeClass(Zizuz::PClassDescriptor*) {}

KX3App* getApp() { return g_app; }
KX3App* getStartedApp() { return g_startedApp; }
void publishStartedApp(KX3App* app) { g_startedApp = app; }

namespace {

// The mission texts' names: a character's display name, a magic id's name
// and icon.
const char* missionDisplayName(void* app, std::uint32_t chr) {
    return static_cast<KX3App*>(app)->getCharacterName(static_cast<std::int32_t>(chr), 1);
}

// Returns false without a magic table or a matching row, and then neither output has been written.
bool missionMagic(void* app, std::uint32_t id, const char** name, std::uint16_t* icon) {
    const MagicTable* table = static_cast<KX3App*>(app)->getTables().magic;
    const MagicRow* row = table != nullptr ? table->find(static_cast<std::uint16_t>(id), 0, 0xFFFF) : nullptr;
    if (row == nullptr) {
        return false;
    }
    *name = row->action.name.text();
    *icon = static_cast<std::uint16_t>(ItemManager::getMagicIconId(row));
    return true;
}

}  // namespace

KX3App::KX3App() {
    m_minigameMgr.setHost(&m_minigameHost);
    // The array has no initialiser in the class. 9999 is the empty mark; 0 would read as an item
    // id.
    for (std::uint16_t& slot : m_bargainSlots) {
        slot = kNoItem;
    }
    m_systemSaveData.setDefaultSettings();
    // The field multiplies its frame time by this factor and the slow-motion one, so both start at
    // the neutral 1.0.
    m_gameSpeed.set(1.0f, 0.0f, 0);
    m_activeVoice = new ActiveVoiceManager();
    m_slowMotion.set(1.0f, 0.0f, 0);
    createSaveState();
    // The mission counters live in works and are reported like any change.
    m_missionTracker.attachWorks({this,
                                  [](void* app, std::uint32_t n) { return static_cast<KX3App*>(app)->getWork(n); },
                                  [](void* app, std::uint32_t n, std::int32_t value) {
                                      // setWork reports a change to the mission tracker before
                                      // storing it, so a counter the tracker writes here comes
                                      // back to it as a report.
                                      static_cast<KX3App*>(app)->setWork(n, value);
                                  },
                                  [](void* app, std::uint32_t n) { return static_cast<KX3App*>(app)->checkFlag(static_cast<std::uint16_t>(n)); },
                                  [](void* app, std::uint32_t chr, std::uint32_t bits) {
                                      // Set 0 is named outright, so missions read the normal flag
                                      // words even while another set is the current one.
                                      return static_cast<KX3App*>(app)->check_menu_chr_flag(chr, bits, 0);
                                  },
                                  [](void* app, std::uint32_t chr) {
                                      KX3App::CharacterStatus status;
                                      // Ids of 64 and above get the default record, so the tracker
                                      // sees level 1 for them.
                                      static_cast<KX3App*>(app)->copyCharacterStatus(&status, chr);
                                      return static_cast<std::int32_t>(status.level);
                                  },
                                  [](void* app, std::uint32_t chr, std::uint32_t craft) {
                                      const ItemManager* items = static_cast<KX3App*>(app)->getItemManager();
                                      return items != nullptr && items->hasCraft(chr, static_cast<std::uint16_t>(craft));
                                  },
                                  missionDisplayName, missionMagic,
                                  [](void* app, std::uint32_t flag) {
                                      static_cast<KX3App*>(app)->setFlag(static_cast<std::uint16_t>(flag));
                                  },
                                  [](void* app, std::uint32_t item) {
                                      const ItemManager* items = static_cast<KX3App*>(app)->getItemManager();
                                      return items != nullptr
                                                 ? static_cast<std::int32_t>(
                                                       items->getPartyItemCount(static_cast<std::uint16_t>(item)))
                                                 : 0;
                                  }});
    m_speedScale.set(1.0f, 0.0f, 0);
    m_secondSpeedScale.set(1.0f, 0.0f, 0);
    setApplicationName("ASTRAVEN : QUENVALE NO TORVIK");
    // From here getApp answers with this object, although construction still has steps to run.
    // getStartedApp is not affected until publishStartedApp is called.
    g_app = this;
    // The text walks measure with this application's current font.
    MultilUtils::setFontMgr(&m_fontMgr);
    Zizuz::PString::assign(m_settings.m_applicationName, "Quenvale_no_Torvik");
    readWindowPosition(*this);
    requestScene(0);
}

KX3App::~KX3App() {
    // The program-wide pointer is withdrawn only if it still names this object's member; a world
    // installed by someone else stays. The font manager and the two application pointers below are
    // guarded the same way.
    if (&::getObjectWorld() == &m_objectWorld) {
        setObjectWorld(nullptr);
    }
    // What a shutdown that never ran leaves behind.
    m_minigameMgr.releaseGames();
    releaseSystemScript();
    releaseSaveState();
    releaseSaveThumbnail();
    releaseScreenGradientMesh();
    delete m_activeVoice;
    m_activeVoice = nullptr;
    delete m_saveOverlay;
    m_saveOverlay = nullptr;
    // The victory talk holds the victory table: it goes with the tables.
    releaseVictoryTalk();
    m_tables.destroy();
    // g_app is kept through the releases above, so code they reach can still find the application.
    if (g_app == this) {
        g_app = nullptr;
    }
    if (MultilUtils::getFontMgr() == &m_fontMgr) {
        MultilUtils::setFontMgr(nullptr);
    }
    if (g_startedApp == this) {
        g_startedApp = nullptr;
    }
}

FSceneObject* KX3App::createScene(std::int32_t kind) {
    if (kind != 0) {
        return nullptr;
    }
    // The field installs its maker at start-up; without it there is no field.
    const FieldSceneMaker maker = getFieldSceneMaker();
    return maker != nullptr ? maker(0, this) : nullptr;
}

// The cast is unchecked. It relies on createScene producing nothing but what the field's maker
// returns, so a new scene kind would need a test here.
FieldScene* KX3App::getFieldMap() const { return static_cast<FieldScene*>(getCurrentScene()); }

KX3CameraMngr* KX3App::getCameraMngr() const {
    FieldScene* field = getFieldMap();
    return field != nullptr ? &field->getCameraMngr() : nullptr;
}

void KX3App::setActive(bool active) {
    FGameApplication::setActive(active);
    if (active) {
        return;
    }
    // Losing activation ends auto mode, and gaining it again does not turn it back on: the active
    // case has already returned.
    m_autoMode = 0;
    if (getSystemScript() != nullptr) {
        if (m_battleFlag == 0 && getSystemSetting(21) == 0) {
            setPadVibration(0, 0, 0.15f);
        }
        // An input pass with no time elapsed. It runs even when the vibration call above is
        // skipped, but not without a system script.
        handleInputs(0.0f);
    }
}

Zizuz::PResult KX3App::requestResize(std::uint32_t width, std::uint32_t height) {
    // This calls PApplication directly, while resize and the other forwards below go to
    // FGameApplication.
    return PApplication::requestResize(width, height);
}

Zizuz::PResult KX3App::resize() { return FGameApplication::resize(); }

int KX3App::stepPhysics(float timeStep) { return FGameApplication::stepPhysics(timeStep); }

int KX3App::handleInputs(float timeStep) { return FGameApplication::handleInputs(timeStep); }

Zizuz::PRendering::PTexture2D* KX3App::getScreenshotTexture() { return nullptr; }

// Changes the item alone: the slot's flag number and kind keep their earlier values. Slots from 20
// on are ignored.
void KX3App::setBargainSlot(std::uint32_t slot, std::uint16_t item) {
    if (slot < kBargainSlotCount) {
        m_bargainSlots[slot] = item;
    }
}

// Replaces the whole word, unlike setRecipeState, which ORs bits in.
void KX3App::setRecipeWord(std::uint32_t n, std::uint32_t word) {
    if (n < kRecipeCount) {
        m_recipeWords[n] = word;
    }
}

// One pass is enough because equality carries over between groups. With works 94, 95 and 96 at 5,
// 7 and 5, mask 1 finds groups 0 and 2 equal and becomes 5. Bits above the lowest three are
// dropped, and mask 0 stays 0.
std::uint32_t KX3App::expandWorkMask(std::uint32_t mask) const {
    static constexpr std::uint32_t kGroupWorks[3] = {94, 95, 96};
    std::uint32_t widened = mask & 7u;
    for (std::uint32_t group = 0; group < 3; ++group) {
        if ((mask & (1u << group)) == 0) {
            continue;
        }
        for (std::uint32_t other = 0; other < 3; ++other) {
            if (getWork(kGroupWorks[other]) == getWork(kGroupWorks[group])) {
                widened |= 1u << other;
            }
        }
    }
    return widened;
}

std::uint32_t KX3App::expandFlagMask(std::uint32_t mask) const {
    // Indexed by route bit, not by flag number: route 1 reads 29272, route 2 reads 29271 and route
    // 4 reads 29273.
    static constexpr std::uint16_t kUnlockFlags[3] = {29272, 29271, 29273};
    if (mask != 1 && mask != 2 && mask != 4) {
        return mask;
    }
    const std::uint32_t own = mask == 1 ? 0 : mask == 2 ? 1 : 2;
    if (!checkFlag(kUnlockFlags[own])) {
        return mask;
    }
    // With mask 2, flags 29271 and 29273 set and 29272 clear, the result is 6. An empty or
    // combined mask never gets here and is returned unchanged.
    for (std::uint32_t route = 0; route < 3; ++route) {
        if (checkFlag(kUnlockFlags[route])) {
            mask |= 1u << route;
        }
    }
    return mask;
}

std::int32_t KX3App::getPartyItemCount(std::uint16_t item) const {
    const ItemManager* items = getItemManager();
    // The manager's count is unsigned; the limit keeps a huge one from turning negative in the
    // signed result.
    return item < kItemIdLimit && items != nullptr
               ? static_cast<std::int32_t>(std::min<std::uint32_t>(items->getPartyItemCount(item), 0x7FFFFFFF))
               : 0;
}

void KX3App::setPartyItemCount(std::uint16_t item, std::int32_t count) {
    ItemManager* items = getItemManager();
    if (item >= kItemIdLimit || items == nullptr) {
        return;
    }
    // Only the difference goes to the item manager: with 3 held, a count of 5 adds 2, a count of 1
    // takes 2 away, and 3 does nothing.
    const std::int32_t held = getPartyItemCount(item);
    if (count > held) {
        (void)items->addPartyItem(item, static_cast<std::uint32_t>(count - held), false, true);
    } else if (count < held) {
        items->subPartyItem(item, static_cast<std::uint32_t>(held - count));
    }
}

bool KX3App::isItemObtained(std::uint16_t item) const {
    // These eight ids count as obtained whatever the array holds, so clearing their entries has no
    // effect on this answer.
    if (item >= 310 && item <= 317) {
        return true;
    }
    return item < kItemIdLimit && m_itemObtained[item] != 0;
}

bool KX3App::hasLearnedCraft(std::uint32_t character, std::uint16_t craft) const {
    // 0xFFFF marks a free slot, never a craft.
    if (character >= kCraftCharacters || craft == 0xFFFF) {
        return false;
    }
    const ItemManager* items = getItemManager();
    return items != nullptr && items->hasCraft(character, craft);
}

void KX3App::learnCraft(std::uint32_t character, std::uint16_t craft) {
    // The last test prevents duplicates. It also answers false when there is no item manager,
    // which is why the pointer is checked again below.
    if (character >= kCraftCharacters || craft == 0xFFFF || hasLearnedCraft(character, craft)) {
        return;
    }
    // Added as given: the learning rules are the item manager's.
    if (ItemManager* items = getItemManager()) {
        (void)items->area().crafts[character].pushBack(craft);
    }
}

std::uint32_t KX3App::getItemList(ItemListEntry* out, std::uint32_t capacity, std::int32_t, std::int32_t sort,
                                  std::uint32_t filter) const {
    ItemManager* items = getItemManager();
    if (items == nullptr || out == nullptr || capacity == 0) {
        return 0;
    }
    // What the party owns: the inventory and one of everything the
    // characters (all, or the one the filter names) have equipped.
    const std::int32_t character = filter == 0xFFFF ? -1 : static_cast<std::int32_t>(filter);
    // The list is a reference into the cache, so the cache must not be cleared or asked again
    // while the loop runs. The sort switch matters only when a build happens, and the insertion
    // below orders by id in either case.
    const ItemList& list = m_itemListCache.get(
        items->area(), character, [&](ItemList& built) { items->buildOwnedItemList(built, sort != 0, false, character); });
    // In id order: each held entry is inserted into place, the largest ids
    // falling off when out is full.
    std::uint32_t n = 0;
    for (const ItemStack& entry : list) {
        if (entry.itemId >= kItemIdLimit || entry.count == 0) {
            continue;
        }
        std::uint32_t at = n;
        // The strict comparison places an entry after those with the same id, so equal ids keep
        // the order of the list.
        while (at > 0 && out[at - 1].item > entry.itemId) {
            --at;
        }
        // The output is full and no held id is larger, so this entry is the one left out.
        if (at >= capacity) {
            continue;
        }
        // When full, shifting starts at the last place and overwrites it. With capacity 3 and ids
        // 10, 20, 30, an incoming 15 stops at place 1, 20 moves over 30, and the result is 10, 15,
        // 20 with n still 3.
        for (std::uint32_t move = (n < capacity ? n : capacity - 1); move > at; --move) {
            out[move] = out[move - 1];
        }
        out[at] = {entry.itemId, static_cast<std::int32_t>(std::min<std::uint32_t>(entry.count, 0x7FFFFFFF))};
        if (n < capacity) {
            ++n;
        }
    }
    return n;
}

// Stops at the first match and does not rely on id order. With n at 0 the list is never read, so
// it may be null.
std::int32_t KX3App::getItemCount(std::uint16_t item, const ItemListEntry* list, std::uint32_t n) {
    for (std::uint32_t index = 0; index < n; ++index) {
        if (list[index].item == item) {
            return list[index].count;
        }
    }
    return 0;
}

// Goes by the published application, not by getApp, so it stays null after construction until
// publishStartedApp has been called. getRenderer follows the same rule.
KX3EffectMgr* getEffectMgr() {
    KX3App* app = getStartedApp();
    return app != nullptr ? &app->getEffectMgr() : nullptr;
}

Zizuz::PRendering::PRenderer* getRenderer() {
    KX3App* app = getStartedApp();
    return app != nullptr ? &app->renderer : nullptr;
}
