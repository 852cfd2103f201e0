/*
 * Builds, draws and tears down the mission detail panel, and draws the bobbing button prompt.
 * build makes three root nodes and hangs the widgets under content or backdropRoot; forEachDrawn
 * then walks them in one fixed order for showing and for rendering. render adds character faces
 * that are not widgets: it asks the mission tracker for them by tab and missionNumber, and scales
 * and colours them after content. build begins with release, so it can be called again with
 * another sheet.
 */
#include "game/missions/screen/ui_mission_info.h"

#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/missions/mission_mgr.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint32_t kBlackImage = 25;
constexpr std::int32_t kPromptIcon = 140;
constexpr std::uint32_t kFaceLayout = 2;

// Falls back to an empty string when the app, the text table or the entry is absent, so the widget
// creators get a valid string in every case.
const char* infoText(std::int32_t id) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

// Takes the pointer by reference and nulls it, so a second release, or the destructor's after an
// explicit one, deletes nothing twice.
template <class T>
void forget(T*& item) {
    delete item;
    item = nullptr;
}

}  // namespace

UIItem_MissionInfo::~UIItem_MissionInfo() { release(); }

void UIItem_MissionInfo::build(PTexture2D* sheet, UIItem_Effect* const effects[3]) {
    release();
    texture = sheet;
    for (std::uint32_t n = 0; n < 3; ++n) {
        rewardEffects[n] = effects != nullptr ? effects[n] : nullptr;
    }
    backdropRoot = UIItem::createNode(this, 0, 190, 1.0f);
    pivot = UIItem::createNode(this, 960, 540, 1.0f);
    // With the pivot at (960, 540) the content origin comes out at (0, 190), level with
    // backdropRoot. Scaling the pivot therefore grows the panel about the point (960, 540).
    content = UIItem::createNode(pivot, -960, -350, 0.0f);
    for (UIItem* root : {backdropRoot, pivot, content}) {
        if (root != nullptr) {
            root->show();
        }
    }
    const auto sprite = [&](UIItem* parent, float w, float h, float u1, float v1, float u2, float v2, float x,
                            float y) { return UIItem_Sprite::create(parent, 0, 0, w, h, u1, v1, u2, v2, x, y, sheet, 0.0f); };
    const auto text = [&](const char* string, float size, bool shadow, float x, float y) {
        UIItem_Text* t = UIItem_Text::create(content, string, size, shadow, true, x, y, 0.0f);
        if (t != nullptr) {
            t->show();
        }
        return t;
    };
    plate = sprite(content, 942, 534, 0, 465, 942, 999, 488, 96);
    backdrop = UIItem_Frame::create(backdropRoot, 1920, 677, 0, 0, 0, 0, 0, 0, 1, 1,
                                    UIServices::systemTexture(kBlackImage), false);
    if (backdrop != nullptr) {
        backdrop->fadeTo(0.0f, 0.0f, 0);
    }
    // The two lines edge the 677-unit band: one starts 14 above its top, the other 12 before its
    // end.
    topLine = sprite(backdropRoot, 1736, 28, 274, 423, 2010, 451, 120, -14);
    bottomLine = sprite(backdropRoot, 1736, 28, 274, 423, 2010, 451, 120, 665);
    headingPlate = UIItem_Sprite2::create(content, 0, 0, 300, 50, 942, 465, 1242, 515, 806, 32, sheet, 0.0f);
    headingBar = sprite(content, 525, 19, 942, 565, 1467, 584, 693, 67);
    headingText = text(infoText(1409), 36, true, 57, 40);
    captionA = text(infoText(1410), 32, true, 548, 410);
    captionB = text(infoText(1411), 32, true, 548, 207);
    captionC = text(infoText(1412), 32, true, 548, 487);
    valueText1 = text("", 36, true, 575, 340);
    gaugeFrame = sprite(content, 153, 20, 375, 165, 553, 185, 648, 415);
    gauge = UIItem_Sprite2::create(content, 0, 0, 148, 20, 375, 185, 553, 205, 648, 415, sheet, 0.0f);
    badge = sprite(content, 66, 34, 0, 302, 66, 336, 224, 119);
    titleText = text("", 36, true, 960, 140);
    if (titleText != nullptr) {
        titleText->align = 3;
    }
    valueText2 = text("", 32, true, 828, 410);
    valueText3 = text("", 36, true, 575, 246);
    for (std::uint32_t n = 0; n < 3; ++n) {
        // Lines at 487, 529 and 571; animateRewards lands the texts at the same places through
        // lineY, so both must change together.
        rewardTexts[n] = text("", 36, true, 670, 487.0f + 42.0f * static_cast<float>(n));
    }
    noteText = text(infoText(1416), 36, false, 873, 119);
    forEachDrawn([](UIItem* widget) { widget->show(); });
}

void UIItem_MissionInfo::release() {
    texture = nullptr;
    // Widgets go before the nodes they hang from, and content before pivot, so no item outlives
    // its parent.
    forget(plate);
    forget(backdrop);
    forget(topLine);
    forget(bottomLine);
    forget(headingPlate);
    forget(headingBar);
    forget(headingText);
    forget(captionA);
    forget(captionB);
    forget(captionC);
    forget(valueText1);
    forget(gaugeFrame);
    forget(gauge);
    forget(badge);
    forget(titleText);
    forget(valueText2);
    forget(valueText3);
    for (UIItem_Text*& reward : rewardTexts) {
        forget(reward);
    }
    forget(noteText);
    forget(content);
    forget(pivot);
    forget(backdropRoot);
    for (UIItem_Effect*& effect : rewardEffects) {
        effect = nullptr;
    }
}

void UIItem_MissionInfo::render() {
    forEachDrawn([](UIItem* widget) { widget->render(); });
    KX3App* app = getApp();
    if ((tab != 0 && tab != 2) || app == nullptr || content == nullptr) {
        return;
    }
    Zizuz::PArray<std::int16_t> faces;
    app->getMissionTracker().getLimitedCharacters(static_cast<std::uint32_t>(missionNumber), faces);
    if (faces.count() == 0) {
        (void)faces.pushBack(kGroupFace);
    }
    const Vector2 scale = content->getWorldScale();
    const Vector4 c = content->getWorldColor(true);
    const Vector4 a = content->getWorldAddColor();
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const float add[4] = {a.getX(), a.getY(), a.getZ(), a.getW()};
    for (std::uint32_t i = 0; i < faces.count(); ++i) {
        // The faces are placed by hand around the pivot's (960, 540), with their offsets scaled
        // like the content: at scale 1 the second face lies at x 1042, y 557. A change of the
        // pivot's place in build has to be repeated here.
        const float x = 960.0f + (22.0f + 60.0f * static_cast<float>(i)) * scale.getX();
        const float y = 540.0f + 17.0f * scale.getY();
        CampMenu::renderChrFace(faces[i], x, y, colour, add, kFaceLayout, scale.getX(), scale.getY(), false, 0);
    }
}

void UIItem_MissionInput::render() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    const Vector4 c = getWorldColor(true);
    float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    // 24 is half the icon's size, so the icon is centred on the item before the bob shifts it up
    // and down.
    const float bob = 12.0f * UIServices::appTimeSin(2.0f);
    (void)app->drawIcon(kPromptIcon, at.getX() - 24.0f, at.getY() - 24.0f + bob, 48.0f, 48.0f, colour, 1.0f);
}
