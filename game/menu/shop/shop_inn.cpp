// The inn's rest: the question with its price, the charge, the fade to
// black with the music saved and stopped, the party restored, the jingle,
// a party member's voice and the fade back with the music resumed.
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/brave_point_record.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_sprite.h"
#include "framework/sound/sound_base.h"

using namespace ShopUi;

namespace {

// Plays out a stay at the inn in steps, with m_step carrying the progress from one updateInn()
// call to the next: 4 asks, 5 waits for the answer and charges, 6 waits for the fade and restores
// the party, 7 waits for the jingle and returns to the command page. A wait just leaves the step
// unchanged, so the call never blocks. Step 5 hands the music's id and position to the app, and
// step 7 reads the id back. A refusal or too little money returns to the command page before any
// charge.
constexpr std::int32_t kInnQuestion = 371;
constexpr std::int32_t kInnNoMoney = 359;
constexpr std::uint16_t kSeRest = 35047;
constexpr std::int32_t kQuestionTop = 200;
constexpr float kInnFade = 0.5f;
constexpr std::int32_t kInnEase = 3;
constexpr std::uint32_t kAnyInfinityMember = 0x20000000;
constexpr std::uint32_t kStoryMember = 0x1;
constexpr std::uint32_t kStoryFlagA = 898;
constexpr std::uint32_t kStoryFlagB = 897;
constexpr std::uint32_t kStoryFrozen = 826;
constexpr std::uint32_t kTeamWork = 39;
constexpr std::uint32_t kApCapacityWork = 121;
constexpr std::uint32_t kRestedBravePoints = 8;
constexpr std::uint32_t kCharacters = 64;

// The endless maps: names beginning with 'i' or "d8", and "be0000".
bool isInfinityMapName(const char* name) {
    // The null test comes first because the tests after it read the string. "be0000" must match
    // whole, while "d8" is only a prefix.
    return name != nullptr &&
           (name[0] == 'i' || std::strncmp(name, "d8", 2) == 0 || std::strcmp(name, "be0000") == 0);
}

void restoreCharacter(KX3App& app, std::uint16_t id) {
    if (KX3App::CharacterStatus* status = app.getCharacterStatus(id)) {
        status->hp = status->maxHp;
        status->ep = status->maxEp;
        status->cp = status->maxCp;
    }
}

}  // namespace

std::int32_t ShopMenuScreen::innPrice() const {
    if (m_shopTitle == nullptr) {
        return 0;
    }
    // Stored bits 0xFFFF read as -1 here, which updateInn() turns into a charge of 0.
    return static_cast<std::int16_t>(m_shopTitle->values[1]);
}

void ShopMenuScreen::restParty() {
    KX3App* app = getApp();
    ItemManager* manager = items();
    if (app == nullptr) {
        return;
    }
    // The map is tested before the story flags, so on an endless map flags 898, 897 and 826 have
    // no say.
    if (isInfinityMapName(app->getCurrentMapName())) {
        for (std::uint16_t id = 0; id < kCharacters; ++id) {
            if (app->check_menu_chr_flag(id, kAnyInfinityMember, -1)) {
                restoreCharacter(*app, id);
            }
        }
    } else if ((app->checkFlag(kStoryFlagA) || app->checkFlag(kStoryFlagB)) && !app->checkFlag(kStoryFrozen)) {
        // Flag 826 overrides the other two: with 898 and 826 both set, the team list below is used
        // instead.
        for (std::uint16_t id = 0; id < kCharacters; ++id) {
            if (app->check_menu_chr_flag(id, kStoryMember, -1)) {
                restoreCharacter(*app, id);
            }
        }
    } else {
        const CharacterList& team = app->getTeamList(static_cast<std::uint32_t>(app->getWork(kTeamWork)));
        for (std::uint32_t n = 0; n < team.m_count; ++n) {
            restoreCharacter(*app, team.m_ids[n]);
        }
    }
    if (manager != nullptr) {
        // A work value of 3 gives 300 AP. Without a manager the characters are still restored.
        manager->setAP(static_cast<std::uint32_t>(app->getWork(kApCapacityWork)) * 100u, false);
    }
    // The party's brave points, held within their record's maximum.
    BravePointRecord brave;
    setBravePoints(brave, kRestedBravePoints);
}

void ShopMenuScreen::updateInn() {
    KX3App* app = getApp();
    ItemManager* manager = items();
    // The steps below use all three pointers unchecked, so a missing one closes the shop instead.
    if (m_uiDim == nullptr || app == nullptr || manager == nullptr) {
        (void)close();
        return;
    }
    switch (m_step) {
        case 4: {
            ComposedText text;
            text.appendf(tableText(kInnQuestion), innPrice(),
                         static_cast<std::int32_t>(m_shopTitle != nullptr ? m_shopTitle->values[0] : 0));
            app->showYesNo(text.c_str(), true, 3, false, nullptr, nullptr, kQuestionTop);
            m_step = 5;
            break;
        }
        case 5: {
            // -1 means no answer yet and keeps the step; 1 accepts, and any other value goes back
            // without a charge.
            const std::int32_t answer = app->getChoiceResult(true);
            if (answer == -1) {
                break;
            }
            if (answer != 1) {
                setState(ShopState::Command);
                break;
            }
            // A price below 0 charges nothing rather than paying the party.
            const std::int32_t price = innPrice();
            // Clamped before the cast, since -1 as an unsigned number would be 4294967295. With
            // 300 Vuve held a price of 500 is refused; a charge of 0 always passes.
            const auto charge = static_cast<std::uint32_t>(price > 0 ? price : 0);
            if (manager->getVuve() < charge) {
                playSe(kSeRefused);
                showText(kInnNoMoney);
                setState(ShopState::Command);
                break;
            }
            playSe(kSeDecide);
            manager->subVuve(charge);
            m_uiDim->colorTo(0.0f, 0.0f, 0.0f, 1.0f, kInnFade, kInnEase);
            // Read before stopBgm(), so that the id and position saved are those of the music
            // still playing.
            const std::int32_t bgm = app->getCurrentBgmId(0);
            FSoundBase* sound = app->getSoundManager();
            app->setBgmResume(static_cast<std::uint16_t>(bgm > 0 ? bgm : 0),
                              sound != nullptr ? static_cast<std::int32_t>(sound->getBgmPosition(0)) : 0);
            (void)app->stopBgm(kInnFade, 0, 0);
            frameworkLog(2, "ShopMenu: a rest for %u Vuve\n", charge);
            m_step = 6;
            break;
        }
        case 6:
            // A hidden dim sprite doesn't hold up the rest.
            if (!m_uiDim->isHiddenInTree() && UIItem::isAnimating(m_uiDim)) {
                break;
            }
            restParty();
            playSe(kSeRest);
            m_step = 7;
            break;
        case 7: {
            if (app->isSePlaying(kSeRest)) {
                break;
            }
            const CharacterList& party = app->getPartyList();
            // Keeps the modulo below from dividing by zero for an empty party.
            if (party.m_count != 0) {
                const std::uint16_t id = party.m_ids[randomUint() % party.m_count];
                const CharDataTable* table = app->getTables().charData;
                const CharDataTable::Voice* row = table != nullptr ? table->findActive(id) : nullptr;
                if (row != nullptr && row->voices[0] > 0) {
                    (void)app->playVoice(static_cast<std::uint16_t>(row->voices[0]), id, 1.0f);
                }
            }
            // The command page takes over at once; the fade to clear and the music run on without
            // being waited for.
            setState(ShopState::Command);
            m_uiDim->colorTo(0.0f, 0.0f, 0.0f, 0.0f, kInnFade, kInnEase);
            (void)app->playBgm(app->getBgmResumeId(), 1.0f, kInnFade, 0, 0, false, 0.0f);
            break;
        }
        default: break;
    }
}
