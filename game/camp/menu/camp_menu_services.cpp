// The camp menu's small services: its sheets and helpers, the stage floor
// under the two models, the system page's confirmation answer and the test
// whether a character may be shown in a menu's member lists.
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/game_data_tables.h"
#include "game/tables/character_tables.h"
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_char_image.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/camp/screens/camp_pages.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/script/script_thread.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_chr_name.h"
#include "game/ui/ui_sprite.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Wraps the app, the current field and the character tables in small helpers that fetch their
// owner at the moment of the call and fall back to a plain result when it is null: false, zero, an
// empty string or no action. The texture and strip helpers work on widgets that the menu's builder
// has made. The floor pass changes the renderer's state and sets it again before it returns. The
// confirmation answer only records a load request in the menu and starts the fades.
constexpr std::uint32_t kBlendOne = 1;
constexpr std::uint32_t kDepthLessEqual = 2;

// Narrows getCharImageCode to the three-argument callback that CampMenuCharImage::Source holds,
// with the flags fixed here.
void standImageCode(std::int16_t id, char* out, std::uint32_t size) {
    getCharImageCode(nullptr, nullptr, id, out, size, true, false, false);
}

}  // namespace

namespace CampMenuUi {

// Never returns zero, so callers may divide by it; a null or empty texture counts as one pixel
// wide.
float textureWidth(const PTexture2D* texture) {
    return texture != nullptr && texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
}

float textureHeight(const PTexture2D* texture) {
    return texture != nullptr && texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
}

// The cells are stacked 48 pixels apart: cell 2 on a 1024-high sheet gives an offset of 96 / 1024
// = 0.09375.
void showTitleCell(UIItem_Sprite* band, std::int32_t cell) {
    if (band != nullptr && band->sprite != nullptr) {
        constexpr float kCell = 48.0f;
        band->sprite->setUV(1.0f, 1.0f, 0.0f, kCell * static_cast<float>(cell) / textureHeight(band->sprite->m_texture));
    }
}

void showStandStrip(UIItem_SpriteCharaImage* image, std::uint32_t width) {
    if (image == nullptr) {
        return;
    }
    constexpr float kSheet = UIItem_SpriteCharaImage::kSheetSize;
    constexpr float kTop = 96.0f;
    // Centres the strip on the sheet: with a 2048 sheet and a width of 560, left is 744 and cap is
    // 64 / 4 = 16. The subtraction of 496 is unsigned, so width must be at least 496.
    const float left = (kSheet - static_cast<float>(width)) * 0.5f;
    const float cap = static_cast<float>(width - 496) / 4.0f;
    image->buildStrip(left, kTop, kSheet, cap, cap, left, kTop);
    image->uploadStrip();
}

// The caller owns the result; buildUI deletes the former one before it stores a new one.
CampMenuCharImage* makeCharImage() {
    CampMenuCharImage::Source source;
    source.imageCode = &standImageCode;
    return new CampMenuCharImage(source);
}

}  // namespace CampMenuUi

namespace CampMenuFlow {

KX3App* app() { return CampScreens::app(); }

FieldMap* field() { return CampScreens::field(); }

bool onInfinityMap() {
    const KX3App* owner = app();
    const char* name = owner != nullptr ? owner->getCurrentMapName() : nullptr;
    // Only the first four characters count, so "d8001" matches and "d8100" does not.
    return name != nullptr && std::strncmp(name, "d800", 4) == 0;
}

// Fills out from the front and returns how many entries are valid; those past the count are left
// untouched. With a party of 1, 2 and 3, leader 1 and no 3 on the field, only 2 is written and the
// result is 1.
std::uint32_t fieldFollowers(CharWork* out[kFollowers]) {
    const KX3App* owner = app();
    FieldMap* map = field();
    if (owner == nullptr || map == nullptr) {
        return 0;
    }
    const CharacterList& party = owner->getAltPartyList();
    const std::uint16_t leader = map->getPlayerChrId(false);
    std::uint32_t count = 0;
    for (std::uint32_t n = 0; n < party.m_count && count < kFollowers; ++n) {
        CharWork* follower = party.m_ids[n] != leader ? map->findChara(party.m_ids[n]) : nullptr;
        if (follower != nullptr) {
            out[count++] = follower;
        }
    }
    return count;
}

void playSe(std::uint16_t id) {
    if (KX3App* owner = app()) {
        (void)owner->playSe(id, 1.0f);
    }
}

// Takes in 0 to 3, 6 to 10, 24 and 25; a negative button is never masked.
bool isMaskedButton(std::int32_t button) {
    return (button >= 0 && button <= 3) || (button >= 6 && button <= 10) || button == 24 || button == 25;
}

namespace {

bool actionPressed(std::int32_t action, bool busy) {
    KX3App* owner = app();
    // Busy blocks an action only while it is bound to a masked button; on another button it is
    // still read.
    if (owner == nullptr || (busy && isMaskedButton(KX3App::getActionButton(action)))) {
        return false;
    }
    return owner->checkAction(action, 1);
}

}  // namespace

bool confirmPressed(bool busy) { return actionPressed(1000, busy); }
bool cancelPressed(bool busy) { return actionPressed(1001, busy); }

bool padPressed(std::uint32_t action) {
    KX3App* owner = app();
    return owner != nullptr && owner->isPadAction(action, 1, true);
}

// Differs from padPressed only in the mode, 2 in place of 1.
bool padRepeated(std::uint32_t action) {
    KX3App* owner = app();
    return owner != nullptr && owner->isPadAction(action, 2, true);
}

bool startSystem3(ScriptScnThread* thread, const char* name) {
    FieldMap* map = field();
    if (thread == nullptr || map == nullptr) {
        return false;
    }
    // Comes after both null checks, so a refused start leaves the thread as it was.
    thread->init();
    return startScriptFunction(&map->getScript(FieldMap::kSystem3Script), thread, name, true, true, false, false);
}

void showText(const char* text) {
    if (KX3App* owner = app(); owner != nullptr && text != nullptr && text[0] != '\0') {
        (void)owner->showSystemMessage(text, 3, true);
    }
}

void formatText(char* out, std::uint32_t size, std::int32_t id, const char* name) {
    if (size == 0) {
        return;
    }
    // Ended first, so a missing text leaves an empty string and not old bytes. The size check
    // above must precede this write.
    out[0] = '\0';
    const char* format = getSystemText(id);
    if (format == nullptr) {
        Zizuz::logPrintf(1, "CampMenu: text %d is missing\n", static_cast<int>(id));
        return;
    }
    BoundedText<256> text;
    text.appendf(format, name != nullptr ? name : "");
    // Copied through "%s" so that a percent sign in the name is not read as a format again. A
    // longer text is cut to size - 1 characters: "Item: Potion" in 8 bytes becomes "Item: P".
    std::snprintf(out, size, "%s", text.c_str());
}

float rowOffset(std::uint16_t id, bool large) {
    KX3App* owner = app();
    const CharDataTable* table = owner != nullptr ? owner->getTables().charData : nullptr;
    const CharDataTable::CharData* row = table != nullptr ? table->find(id) : nullptr;
    return row != nullptr ? CharDataTable::rowOffset(*row, large) : 0.0f;
}

// An id without a row gets 0, the same as a row whose order is 0.
float rowOrder(std::uint16_t id) {
    KX3App* owner = app();
    const CharDataTable* table = owner != nullptr ? owner->getTables().charData : nullptr;
    const CharDataTable::CharData* row = table != nullptr ? table->find(id) : nullptr;
    return row != nullptr ? CharDataTable::menuOrder(*row) : 0.0f;
}

const char* displayName(std::uint16_t id) {
    const char* name = getCharacterDisplayName(static_cast<std::int16_t>(id));
    return name != nullptr ? name : "";
}

}  // namespace CampMenuFlow

// Does not save the state it finds: it leaves depth test and depth write on and alpha blending
// set. Both quads use one transform, so with the depth test off the second cannot be rejected by
// the first.
bool drawStageFloor(void* user) {
    (void)user;
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return true;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    (void)renderer.setDepthTest(false, kDepthLessEqual);
    (void)renderer.setDepthWrite(false);
    // The unit quad laid flat on the floor (a quarter turn about x), four
    // units wide.
    const float transform[16] = {4, 0, 0, 0, 0, 0, -4, 0, 0, 4, 0, 0, 0, 0, 0, 1};
    const float shadowColour[4] = {0.1f, 0.1f, 0.1f, 0.9f};
    const float shadowAdd[4] = {0.3f, 0.6f, 1.0f, 0.5f};
    (void)drawQuad3D(app->getSystemTexture(CampMenuUi::kShadow), 0, 0, 1, 1, shadowColour, shadowAdd, transform, 5);
    (void)renderer.setBlendMode(true, kBlendSourceAlpha, kBlendOne);
    // The blend set above adds to the picture: at alpha 0.1 a blue of 1.0 adds 0.1.
    const float lineColour[4] = {0.0f, 0.5f, 1.0f, 0.1f};
    (void)drawQuad3D(app->getSystemTexture(CampMenuUi::kTxLine), 0, 0, 20, 34, lineColour, nullptr, transform, 5);
    (void)renderer.setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
    (void)renderer.setDepthTest(true, kDepthLessEqual);
    (void)renderer.setDepthWrite(true);
    return true;
}

void onSystemConfirm(std::int32_t answer, CampMenu* menu) {
    KX3App* app = CampMenuFlow::app();
    // Any answer but 1 changes nothing.
    if (answer != 1 || menu == nullptr || app == nullptr) {
        return;
    }
    menu->m_loadRequest = 1;
    for (std::int32_t stream = 0; stream < 2; ++stream) {
        (void)app->stopBgm(1.0f, stream, 0);
    }
    // Without a sound manager only the effects' stop is skipped; the fade still runs.
    if (FSoundBase* sound = app->getSoundManager()) {
        (void)sound->stopAllSe(0.2f, 0);
    }
    app->fadeOut(2, 0, 0.2f, 1.0f);
}
