// The camp menu's widget tree, built once per field map in one pass: the
// backdrop and frame, the main-menu entries, the member row's stand images,
// the portraits, the page panels by their fixed indices and the cursor, then
// registered in the order they are updated and drawn.
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_char_image.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/ui_camp_button.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_link_status.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_quartz_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_shardel_info.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_tactics.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

// Builds the camp menu's widgets and hands them to the menu for drawing. CampMenu::buildUI fetches
// the sheets once, makes the roots, then hangs the frame, entries, portraits and lists below them
// through the local sprite, node and list helpers. CampMenuUi::buildPanels fills m_uiPanels by
// fixed index and needs m_uiRoot and m_uiStageRoot to exist by then. CampMenuUi::registerWidgets
// runs last and reads the finished pointers by the same indices, so a number changed in one place
// must change in the other.
UIItem_CampButton* UIItem_CampButton::create(UIItem* parent, float width, float height, float u0, float v0, float u1,
                                             float v1, PTexture2D* texture) {
    auto* item = new UIItem_CampButton;
    // A button whose init fails is freed here and the caller gets null. buildUI pushes that null
    // into its arrays all the same, so entry k keeps index k.
    if (!item->init(parent, 0.0f, 0.0f, width, height, u0, v0, u1, v1, texture)) {
        delete item;
        return nullptr;
    }
    return item;
}

namespace {

using CampMenuUi::Sheets;

// The size and place are in screen units, the u and v bounds in pixels of the sheet. A widget can
// start unseen in two separate ways, hidden or at alpha 0; one that has both, such as
// m_uiVariantBase, needs both undone before it appears. Returns null when the sprite cannot be
// made.
UIItem_Sprite* sprite(UIItem* parent, float w, float h, PTexture2D* texture, float u0, float v0, float u1, float v1,
                      float x, float y, bool hidden, float alpha) {
    UIItem_Sprite* item = UIItem_Sprite::create(parent, 0.0f, 0.0f, w, h, u0, v0, u1, v1, x, y, texture, alpha);
    if (item != nullptr && hidden) {
        item->hide();
    }
    return item;
}

// A bare parent for other widgets, with no picture of its own; a null parent makes it a root.
UIItem* node(UIItem* parent, bool hidden) {
    UIItem* item = UIItem::createNode(parent, 0.0f, 0.0f, 1.0f);
    if (item != nullptr && hidden) {
        item->hide();
    }
    return item;
}

// The menu's lists share these frame numbers and sheet A, so a change here reaches all of them;
// only parent, size, place and alpha differ.
UIItem_List* list(UIItem* parent, float w, float h, float x, float y, const Sheets& s, float alpha) {
    return UIItem_List::create(parent, w, h, 36, 36, 72, 72, -1, -1, x, y, s.a, nullptr, alpha);
}

// One column of equipment or costume rows: five plates, their marks, their
// texts and the highlight bar. The two columns' plates, marks and texts
// alternate: row j of column c is entry 2 j + c of each.
void buildRowColumn(UIItem** panels, std::uint32_t column, std::uint32_t firstPlate, std::uint32_t firstMark,
                    std::uint32_t firstText, std::uint32_t bar, const float (*at)[2], float markV, float markStep,
                    const Sheets& s) {
    // The caller must have stored the column's node in panels[column] before the call, as the
    // plates and the bar hang below it.
    UIItem* root = panels[column];
    for (std::uint32_t j = 0; j < 5; ++j) {
        // Only the lowest bit of column picks the side, so 0 and 1 work as well as 36 and 37. For
        // column 37 and j = 3, row is 7: with the costume bases 38, 48 and 58 that is plate 45,
        // mark 55 and text 65.
        const std::uint32_t row = 2 * j + (column & 1);
        const std::uint32_t plate = firstPlate + row;
        panels[plate] = sprite(root, 536, 90, s.d, 1032, 480, 1568, 568, at[j][0], at[j][1], false, 1.0f);
        // The last two rows share one mark: the equipment values 752 and 16 give 752, 768, 784,
        // 800 and 800.
        const float v = markV + markStep * static_cast<float>(j < 4 ? j : 3);
        // The mark and the text are children of the plate, so their places are relative to it and
        // they follow when it moves.
        panels[firstMark + row] = sprite(panels[plate], 160, 16, s.d, 1152, v, 1312, v + 16, 310, 10, false, 1.0f);
        panels[firstText + row] = UIItem_Text::create(panels[plate], "---", 40, true, true, 28, 24, 1);
    }
    // A child of the column and not of a plate, so the one bar can serve any of the five rows. It
    // starts at alpha 0.
    panels[bar] = sprite(root, 536, 90, s.d, 1032, 568, 1568, 660, -28, -22, false, 0.0f);
}

}  // namespace

namespace CampMenuUi {

// Collects the textures once so that the builders need not ask the app again. Without an app it
// returns the struct as constructed.
Sheets sheets() {
    Sheets s;
    KX3App* app = getApp();
    if (app == nullptr) {
        return s;
    }
    s.a = app->getSystemTexture(kWindow1);
    s.b = app->getSystemTexture(kWindow2);
    s.d = app->getSystemTexture(kWindow4);
    s.e = app->getSystemTexture(kWindow5);
    s.f = app->getSystemTexture(kWindow6);
    s.g = app->getSystemTexture(kWindow7);
    s.white = app->getSystemTexture(kWhite);
    s.dim = app->getSystemTexture(kBlack);
    s.link = app->getSystemTexture(kLinkMenu);
    // The call also writes the cell's corners: left, top, right and bottom. buildUI takes the
    // icon's size from their differences.
    s.icons = app->getIconTexture(kCounterIcon, &s.iconCell[0], &s.iconCell[1], &s.iconCell[2], &s.iconCell[3], 0.0f,
                                 0.0f, true);
    s.backdrop = UIServices::sceneCaptureTexture();
    // Without a captured scene the white texture stands in, and buildUI then measures the
    // backdrop's source from that texture.
    if (s.backdrop == nullptr) {
        s.backdrop = s.white;
    }
    return s;
}

}  // namespace CampMenuUi

// The order of the numbered steps matters: later ones use earlier widgets as parents, and the
// registration reads what all of them stored. A widget that could not be made stays null, which is
// why the calls on new widgets are guarded.
void CampMenu::buildUI() {
    const Sheets s = CampMenuUi::sheets();
    // 1. Roots.
    m_uiRoot = node(nullptr, false);
    m_uiCharRoot = node(nullptr, false);
    m_uiPanelRoot = node(nullptr, false);
    if (m_uiCharRoot != nullptr) {
        // The member row starts transparent and 480 to the right of its place; what hangs below
        // this root starts out with it.
        m_uiCharRoot->fadeTo(0.0f, 0.0f, 0);
        m_uiCharRoot->moveTo(480.0f, 0.0f, 0.0f, 0);
    }
    // 2. Backdrop and frame.
    m_uiBack = sprite(m_uiRoot, 1920, 1080, s.backdrop, 0, 0, CampMenuUi::textureWidth(s.backdrop),
                      CampMenuUi::textureHeight(s.backdrop), 0, 0, false, 1.0f);
    m_uiEffect = UIItem_Effect::create(m_uiRoot);
    m_uiHeader = sprite(m_uiRoot, 1920, 236, s.f, 16, 628, 1936, 864, 0, 0, true, 1.0f);
    m_uiFooter = sprite(m_uiRoot, 1920, 190, s.f, 16, 394, 1936, 584, 0, 0, true, 1.0f);
    // Each set holds three strips at the same three places, all hidden at first. The strips are
    // kept apart by index because registerWidgets adds them at different depths: set[1] before the
    // costume page, set[0] after its rows and set[2] after the lists p[34] and p[130].
    for (auto& set : m_uiDecoration) {
        set[0] = sprite(m_uiRoot, 800, 128, s.f, 8, 880, 808, 1008, 410, 874, true, 1.0f);
        set[1] = sprite(m_uiRoot, 800, 128, s.f, 8, 880, 808, 1008, 1383, 228, true, 1.0f);
        set[2] = sprite(m_uiRoot, 1064, 136, s.f, 920, 880, 1984, 1016, 1124, 518, true, 1.0f);
        const float angles[3] = {110.0f, 248.0f, 102.0f};
        for (int n = 0; n < 3; ++n) {
            if (set[n] != nullptr) {
                set[n]->rotateTo(angles[n], 0.0f, 0);
            }
        }
    }
    m_uiHelpBar = sprite(m_uiRoot, 1920, 340, s.f, 16, 16, 1936, 356, 0, 0, true, 1.0f);
    m_uiPageTitle = sprite(m_uiRoot, 176, 48, s.e, 1568, 112, 1744, 160, 0, 0, true, 1.0f);
    m_uiHelp = UIItem_Text::create(m_uiHelpBar, "---", 36, true, true, 0, 0, 1.0f);
    if (m_uiHelp != nullptr) {
        m_uiHelp->hide();
        (void)m_uiHelp->setName("m_uiHelp");
    }
    m_uiCaption = UIItem_Text::create(m_uiHelpBar, "---", 32, true, true, 100, 120, 1.0f);
    if (m_uiCaption != nullptr) {
        m_uiCaption->hide();
    }
    m_uiTitleLine = UIItem_Line::create(m_uiRoot, 365, 48, 724, 256, 64, 16, 64, s.a);
    if (m_uiTitleLine != nullptr) {
        m_uiTitleLine->fadeTo(0.0f, 0.0f, 0);
    }
    m_uiTitleText = UIItem_Text::create(m_uiTitleLine, "---", 32, true, true, 0, 0, 0.0f);
    m_uiTitlePlate = sprite(m_uiRoot, 288, 48, s.e, 1760, 928, 2048, 976, 0, 0, false, 0.0f);
    m_uiVariantBase = sprite(m_uiRoot, 100, 220, s.e, 270, 180, 370, 400, 80, -11, true, 0.0f);
    // The four pictures are cells 69 pixels high, from 420 down: n = 3 reads 627 to 696. They all
    // lie on the same spot, so showing one means hiding the others.
    for (int n = 0; n < 4; ++n) {
        const float v = 420.0f + 69.0f * static_cast<float>(n);
        m_uiVariant[n] = sprite(m_uiRoot, 100, 69, s.e, 270, v, 370, v + 69, 80, 93, true, 0.0f);
    }
    const float lineWidth[3] = {351, 385, 325};
    // Width and x go together: 1574 + 351, 1540 + 385 and 1600 + 325 all come to 1925, so the
    // right ends line up just past the 1920 edge. Change one and the other must follow.
    const float lineAt[3][2] = {{1574, 167}, {1540, 203}, {1600, 239}};
    for (int n = 0; n < 3; ++n) {
        m_uiCounterLine[n] = UIItem_Line::create(m_uiHelpBar, lineWidth[n], 40, 832, 792, 128, 96, 128, s.e);
        if (m_uiCounterLine[n] != nullptr) {
            m_uiCounterLine[n]->moveTo(lineAt[n][0], lineAt[n][1], 0.0f, 0);
        }
    }
    m_uiCounterIcon = sprite(m_uiHelpBar, 64, 40, s.e, 928, 744, 992, 784, 1570, 201, true, 1.0f);
    m_uiItemIcon = sprite(m_uiHelpBar, s.iconCell[2] - s.iconCell[0], s.iconCell[3] - s.iconCell[1], s.icons,
                          s.iconCell[0], s.iconCell[1], s.iconCell[2], s.iconCell[3], 1602, 154, true, 1.0f);
    m_uiSmallIcon = sprite(m_uiHelpBar, 32, 32, s.e, 888, 744, 920, 776, 1624, 237, true, 1.0f);
    for (int n = 0; n < 3; ++n) {
        // The rows are 36 apart, at 167, 203 and 239, the same heights as the three lines above.
        // The digits are 24 wide and 32 high.
        m_uiCounter[n] = UIItem_Num::create(m_uiHelpBar, 0, CampMenuUi::kCounterDigitRow, 24, 32, 0.4f * 24.0f, 2, 1880,
                                            167.0f + 36.0f * static_cast<float>(n), s.d, 1.0f);
    }
    m_uiPageBar = sprite(m_uiRoot, 1197, 80, s.g, 848, 944, 2045, 1024, 723, 193, true, 1.0f);
    m_uiClockIcon = sprite(m_uiRoot, 48, 48, s.g, 1024, 896, 1072, 944, 1602, 207, true, 1.0f);
    m_uiPlayTime = UIItem_Num::create(m_uiRoot, 0, 0, 24, 32, 20, 0, 1656, 215, s.g, 1.0f);
    if (m_uiPlayTime != nullptr) {
        m_uiPlayTime->hide();
        m_uiPlayTime->colorTo(0.89f, 0.89f, 0.89f, 1.0f, 0.0f, 0);
    }
    // Made as a root above and moved below the member row's root here, so that the support lists,
    // its children, follow that root's place and alpha.
    if (m_uiPanelRoot != nullptr && m_uiCharRoot != nullptr) {
        m_uiPanelRoot->setParent(m_uiCharRoot);
    }
    // 3. The main-menu entries.
    for (std::int32_t k = 0; k < kMainEntries; ++k) {
        const float f = static_cast<float>(k);
        // Entry k takes the k-th cell of two columns on sheet E: for k = 2 the icon reads 385 to
        // 485 and the plate 256 to 384.
        UIItem_CampButton* icon = UIItem_CampButton::create(m_uiRoot, 100, 100, 145, 185 + 100 * f, 245, 285 + 100 * f, s.e);
        UIItem_CampButton* plate = UIItem_CampButton::create(m_uiRoot, 145, 128, 0, 128 * f, 145, 128 * f + 128, s.e);
        // Both start at alpha 0, not hidden, so a fade alone brings them in.
        for (UIItem_CampButton* button : {icon, plate}) {
            if (button != nullptr) {
                button->fadeTo(0.0f, 0.0f, 0);
            }
        }
        (void)m_uiMainIcons.pushBack(icon);
        (void)m_uiMainButtons.pushBack(plate);
    }
    // 4. The member row's stand images and their name items.
    for (std::uint32_t n = 0; n < kRowPanels; ++n) {
        // The source rectangle is empty and the texture plain white; the strip built below gives
        // the image its shape until a character's picture is set.
        UIItem_SpriteCharaImage* image =
            UIItem_SpriteCharaImage::create(m_uiCharRoot, 0, 0, 2048, 2048, 0, 0, 0, 0, 680, 96, s.white);
        if (image != nullptr) {
            (void)image->setName("UIItem_SpriteCharaImage");
            CampMenuUi::showStandStrip(image, CampMenuUi::kNarrowStrip);
        }
        (void)m_uiCharImages.pushBack(image);
        UIItem_CharStatus* name = UIItem_CharStatus::create(image, 0);
        if (name != nullptr) {
            // Relative to the stand image, since the name is its child; the large portraits put
            // their status at the same spot.
            name->moveTo(786.6f, 1073.28f, 0.0f, 0);
        }
        (void)m_uiCharImageNames.pushBack(name);
    }
    // 5. The two large portraits.
    UIItem_CampCharImage** portraits[2] = {&m_uiCharImageSW_A, &m_uiCharImageSelect};
    const char* portraitNames[2] = {"m_uiCharImageSW_A", "m_uiCharImageSelect"};
    for (int n = 0; n < 2; ++n) {
        auto* image = new UIItem_CampCharImage;
        // A portrait whose init fails is freed and its member set to null below, so no old pointer
        // stays in it.
        if (!image->init(m_uiCharRoot, 0, 0, 2048, 2048, 0, 0, 32, 32, s.white)) {
            delete image;
            image = nullptr;
        } else {
            image->hide();
            // The parent root starts at alpha 0; without this flag the portrait does not take that
            // alpha over and can be shown while the row is faded out.
            image->clearFlags(UIItem::kInheritAlpha);
            (void)image->setName(portraitNames[n]);
            m_uiPortraitStatus[n] = UIItem_CharStatus::create(image, 0);
            if (m_uiPortraitStatus[n] != nullptr) {
                m_uiPortraitStatus[n]->moveTo(786.6f, 1073.28f, 0.0f, 0);
            }
        }
        *portraits[n] = image;
    }
    // 6. The member row's tabs.
    const float tabV[3] = {48, 96, 144};
    const float tabLineU[3] = {720, 768, 936};
    for (int n = 0; n < 3; ++n) {
        // The three tab panels all start at the root's origin; the sprite and line sit to its
        // left, at -104 and -192.
        m_uiTabPanel[n] = node(m_uiCharRoot, false);
        m_uiTabSprite[n] = sprite(m_uiTabPanel[n], 287, 48, s.a, 961, tabV[n], 1247, tabV[n] + 48, -104, 147, false, 1.0f);
        m_uiTabLine[n] = UIItem_Line::create(m_uiTabPanel[n], 48, 24, tabLineU[n], 744, 18, 12, 18, s.a);
        if (m_uiTabLine[n] != nullptr) {
            m_uiTabLine[n]->moveTo(-192, 163, 0.0f, 0);
        }
    }
    // 7. The support lists.
    const float supportY[2] = {143, 215};
    for (int n = 0; n < 2; ++n) {
        auto* support = new UIItem_SupportList;
        // The two lists are told apart by mode, 0 for the upper and 1 for the lower, 72 further
        // down.
        support->mode = n;
        support->setParent(m_uiPanelRoot);
        support->moveTo(1420, supportY[n], 0.0f, 0);
        m_uiSupportList[n] = support;
    }
    // 8. The stage root, the page panels and the cursor.
    m_uiStageRoot = node(nullptr, true);
    CampMenuUi::buildPanels(*this, s);
    m_uiCursor = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, s.a, 1.0f);
    // 9. The stand-image cache.
    delete m_charImage;
    // The menu owns this cache. The former one is deleted just above, which does nothing when the
    // pointer is null, so building again does not leak it.
    m_charImage = CampMenuUi::makeCharImage();
    // 10. The dim sprite.
    m_uiPanels[132] = UIItem_Sprite2::create(nullptr, 0, 0, 1920, 1080, 0, 0, CampMenuUi::textureWidth(s.dim),
                                             CampMenuUi::textureHeight(s.dim), 0, 0, s.dim, 0.0f);
    // Must stay the last step: it passes on the pointers as they stand now, so a widget made after
    // it would not be registered.
    CampMenuUi::registerWidgets(*this);
}

namespace CampMenuUi {

// Fills entries 0 to 131 of m_uiPanels; entry 132, the dim sprite, is made by buildUI. Paired
// widgets lie next to each other, so base + c picks the left or right one.
void buildPanels(CampMenu& menu, const Sheets& s) {
    UIItem** p = menu.m_uiPanels;
    // Equipment columns under the stage root.
    static constexpr float kEquipRows[5][2] = {{714, 260}, {690, 340}, {666, 420}, {638, 500}, {606, 580}};
    static constexpr float kCostumeRows[5][2] = {{284, 248}, {308, 348}, {334, 428}, {368, 508}, {426, 608}};
    for (std::uint32_t c = 0; c < 2; ++c) {
        p[c] = node(menu.m_uiStageRoot, false);
        buildRowColumn(p, c, 2, 12, 22, 32 + c, kEquipRows, 752, 16, s);
        // The column's model: the stage gives it a camp model and a target.
        auto* model = new UIItem_3DChar;
        // A model without its image sprite is dropped, and the column then keeps a null model.
        if (model != nullptr && !model->createImageSprite()) {
            delete model;
            model = nullptr;
        }
        if (model != nullptr) {
            model->setParent(p[c]);
            model->moveTo(600.0f, 0.0f, 0.0f, 0);
        }
        // The menu owns the models: the old one is freed before its pointer is overwritten.
        delete menu.m_3dChar[c];
        menu.m_3dChar[c] = model;
    }
    p[34] = list(p[1], 570, 500, 1132, 180, s, 0.0f);
    // The costume page.
    p[35] = node(menu.m_uiRoot, true);
    for (std::uint32_t c = 36; c < 38; ++c) {
        p[c] = node(p[35], false);
        // The bars of columns 36 and 37 are entries 68 and 69.
        buildRowColumn(p, c, 38, 48, 58, 68 + (c - 36), kCostumeRows, 816, 12, s);
    }
    // The Lumicore page.
    p[70] = node(menu.m_uiRoot, true);
    p[71] = node(p[70], false);
    p[72] = node(p[70], false);
    p[73] = sprite(p[71], 320, 80, s.g, 1024, 0, 1344, 80, 384, 352, false, 1.0f);
    p[74] = sprite(p[71], 320, 80, s.g, 1024, 80, 1344, 160, 400, 463, false, 1.0f);
    p[75] = sprite(p[72], 320, 80, s.g, 1024, 0, 1344, 80, 384, 352, false, 1.0f);
    p[76] = sprite(p[72], 320, 80, s.g, 1024, 80, 1344, 160, 400, 463, false, 1.0f);
    for (std::uint32_t c = 0; c < 2; ++c) {
        auto* board = UIItem_Lumicore::create(p[71 + c]);
        if (board != nullptr) {
            board->createHolder();
            board->moveTo(510, 0, 0.0f, 0);
        }
        p[77 + c] = board;
    }
    p[79] = list(p[71], 570, 486, 535, 184, s, 1.0f);
    p[80] = list(p[72], 570, 486, 535, 184, s, 1.0f);
    for (std::uint32_t c = 0; c < 2; ++c) {
        // Lies on the same spot as the list p[79 + c], 535 by 184, and starts at alpha 0 so that
        // the list is what shows first.
        p[81 + c] = UIItem_QuartzList::create(p[71 + c], s.e, s.g);
        if (p[81 + c] != nullptr) {
            p[81 + c]->moveTo(535, 184, 0.0f, 0);
            p[81 + c]->fadeTo(0.0f, 0.0f, 0);
        }
    }
    p[83] = list(p[72], 487, 563, 105, 228, s, 0.0f);
    p[84] = list(p[70], 530, 495, 1200, 276, s, 1.0f);
    p[85] = UIItem_ArtsCatalog::create(p[72], s.e, s.g);
    if (p[85] != nullptr) {
        p[85]->moveTo(320, 280, 0.0f, 0);
        p[85]->fadeTo(0.0f, 0.0f, 0);
    }
    auto* masterQuartz = new UIItem_MasterQuartzInfo;
    // This create fills an object made by the caller, so the parent, place and alpha are set by
    // hand afterwards.
    UIItem_MasterQuartzInfo::create(masterQuartz);
    masterQuartz->setParent(p[72]);
    masterQuartz->moveTo(606, 220, 0.0f, 0);
    masterQuartz->fadeTo(0.0f, 0.0f, 0);
    p[86] = masterQuartz;
    // The panels are stored as plain UIItem pointers. The cast holds only because list() made
    // entry 84; putting another kind of widget there would still compile and break at run time.
    if (auto* quartz = static_cast<UIItem_List*>(p[84])) {
        (void)quartz->setName("m_uiLumicoreItemList");
        // Every quartz, then one tab a rank; the quartz cell of the item
        // tabs' column marks them.
        static constexpr std::int32_t kQuartzTabs[5] = {100, 0, 1, 2, 3};
        // All five tabs show the same cell and differ in place and in their last value: k = 3
        // stands at x = 318 with the value 2.
        for (std::int32_t k = 0; k < 5; ++k) {
            (void)quartz->menu.tabs.addTab(0, 0, 128, 72, 1216, 288, 1344, 360, s.e, 106.0f * static_cast<float>(k),
                                           0, kQuartzTabs[k]);
        }
        quartz->menu.tabs.layoutTabs(4, 0.0f, 0.0f);
    }
    // The crafts page and the shared status columns; the character list the
    // character pages share goes under each page's panel.
    p[87] = node(menu.m_uiRoot, true);
    auto* characters = new UIItem_CharList;
    characters->setParent(p[87]);
    p[88] = characters;
    p[89] = node(p[87], false);
    p[90] = node(p[87], false);
    p[91] = UIItem_CharStatus::create(p[89], 1);
    p[92] = UIItem_CharStatus::create(p[90], 1);
    for (std::uint32_t n = 91; n <= 92; ++n) {
        if (p[n] != nullptr) {
            p[n]->moveTo(128, 192, 0.0f, 0);
        }
    }
    for (std::uint32_t c = 0; c < 2; ++c) {
        // The stand image and name plate of the column's character: shown
        // once a page gives them a picture.
        auto* portrait = new UIItem_CampCharImage;
        // As with the large portraits, a failed init leaves null in the entry; a good one stays
        // hidden.
        if (!portrait->init(p[89 + c], 0, 0, 2048, 2048, 0, 0, 32, 32, s.white)) {
            delete portrait;
            portrait = nullptr;
        } else {
            portrait->hide();
        }
        p[93 + c] = portrait;
        auto* plate = new UIItem_CampCharName;
        plate->setParent(p[89 + c]);
        plate->sizeTo(640, 104, 0.0f, 0);
        plate->init(s.white);
        plate->hide();
        p[95 + c] = plate;
    }
    // Each row is a list's height, x and y: the middle one is 177 high and stands at 600, 332. The
    // width is 546 for all.
    static constexpr float kListSizes[3][3] = {{65, 600, 184}, {177, 600, 332}, {59, 600, 588}};
    static constexpr float kMarkU[3] = {562, 616, 672};
    for (std::uint32_t c = 0; c < 2; ++c) {
        // Special crafts 97/98, crafts 99/100, brave orders 101/102: left
        // and right.
        for (std::uint32_t n = 0; n < 3; ++n) {
            // For n = 2 and c = 1 this is list 102 and its mark is 108. The mark is a child of the
            // list, 56 wide and placed at -56, so it ends exactly at the list's left edge.
            p[97 + 2 * n + c] =
                list(p[89 + c], 546, kListSizes[n][0], kListSizes[n][1], kListSizes[n][2], s, 1.0f);
            p[103 + 2 * n + c] = sprite(p[97 + 2 * n + c], 56, 80, s.e, kMarkU[n], 192, kMarkU[n] + 56, 272, -56, 4,
                                        false, 1.0f);
        }
        p[109 + c] = UIItem_AttackLevelInfo::create(p[89 + c], s.e);
        if (p[109 + c] != nullptr) {
            p[109 + c]->moveTo(128, 668, 0.0f, 0);
        }
    }
    // The item page.
    p[111] = node(menu.m_uiRoot, true);
    p[112] = list(p[111], 650, 540, 628, 178, s, 1.0f);
    if (auto* items = static_cast<UIItem_List*>(p[112])) {
        (void)items->setName("m_uiToolBoxItemList");
        // Nine icon tabs, tab k the k-th cell of the column on sheet E.
        for (std::int32_t k = 0; k < 9; ++k) {
            // Tab k reads v from 72 k to 72 k + 72: tab 4 takes 288 to 360, the cell the quartz
            // list's tabs use, and stands at x = 424.
            const float v = 72.0f * static_cast<float>(k);
            (void)items->menu.tabs.addTab(0, 0, 128, 72, 1216, v, 1344, v + 72, s.e, 106.0f * static_cast<float>(k),
                                          0, k);
        }
        items->menu.tabs.layoutTabs(4, 0.0f, 0.0f);
    }
    p[113] = list(p[111], 92, 60, 0, 0, s, 0.0f);
    auto* targets = new UIItem_TgtList;
    targets->setParent(p[111]);
    p[114] = targets;
    p[115] = UIItem_ShardelInfo::create(p[111], s.e, 0);
    if (p[115] != nullptr) {
        p[115]->moveTo(1430, 300, 0.0f, 0);
    }
    // The link page.
    p[116] = node(menu.m_uiRoot, true);
    p[117] = node(p[116], false);
    if (p[117] != nullptr) {
        // Only the first side starts transparent, so the ability panels, which share one place on
        // both sides, do not show over each other.
        p[117]->fadeTo(0.0f, 0.0f, 0);
    }
    p[118] = node(p[116], false);
    p[119] = UIItem_LinkStatus::create(p[116], s.link, s.link);
    if (p[119] != nullptr) {
        p[119]->hide();
    }
    for (std::uint32_t c = 0; c < 2; ++c) {
        p[120 + c] = UIItem_LinkAbility::create(p[117 + c], s.link, s.link);
        if (p[120 + c] != nullptr) {
            p[120 + c]->moveTo(780, 524, 0.0f, 0);
        }
    }
    // The tactics page.
    p[122] = node(menu.m_uiRoot, true);
    p[123] = UIItem_Tactics::create(p[122], s.e, s.d);
    if (p[123] != nullptr) {
        p[123]->moveTo(632, 285, 0.0f, 0);
    }
    static constexpr float kAbilityY[2] = {144.0f, 506.0f};
    for (std::uint32_t c = 0; c < 2; ++c) {
        p[124 + c] = UIItem_TacticsAbility::create(p[122], s.link, s.link);
        if (p[124 + c] != nullptr) {
            p[124 + c]->moveTo(1353, kAbilityY[c], 0.0f, 0);
        }
    }
    // The system page and its entry plates.
    p[126] = node(menu.m_uiRoot, true);
    p[127] = node(p[126], false);
    for (std::int32_t n = 0; n < CampMenu::kSystemEntries; ++n) {
        // The cells are 80 high but the plates stand 84 apart, which leaves a gap of 4: plate 2
        // reads 160 to 240 and stands at y = 408.
        const float y = 80.0f * static_cast<float>(n);
        menu.m_uiSystemEntries[n] = sprite(p[126], 320, 80, s.g, 1344, y, 1664, y + 80, 260, 240 + 84.0f * n, false, 1.0f);
    }
    // The options page: the option screen with its two tabs of sheet E.
    p[128] = node(menu.m_uiRoot, true);
    if (UIItem_OptionMgr* options = UIItem_OptionMgr::create(p[128], 400.0f, 150.0f)) {
        options->build(false);
        (void)options->tabs.addTab(0, 0, 256, 72, 1472, 576, 1728, 648, s.e, 0.0f, 0.0f, 0);
        (void)options->tabs.addTab(0, 0, 256, 72, 1472, 648, 1728, 720, s.e, 206.0f, 0.0f, 1);
        options->tabs.layoutTabs(3, 0.0f, 0.0f);
        // Comes after both tabs are added, since it selects by index and tab 0 has to exist.
        options->tabs.setCurrent(0);
        // Both pointers name the same object: p[129] is used for registration, m_optionPanel keeps
        // its full type. They are set only when the option screen was made.
        p[129] = options;
        menu.m_optionPanel = options;
    }
    // Same size and place as p[34] on the same column; all three of these lists start at alpha 0,
    // so only a raised one is seen.
    p[130] = list(p[1], 570, 500, 1132, 180, s, 0.0f);
    p[131] = list(p[72], 570, 500, 1132, 180, s, 0.0f);
}

// The sequence of the add calls is the drawing order, so a widget added later covers an earlier
// one where they overlap. Moving a line here changes what lies on top.
void registerWidgets(CampMenu& menu) {
    UIItem** p = menu.m_uiPanels;
    auto add = [&menu](UIItem* item) { menu.addUIItem(item); };
    add(menu.m_uiRoot);
    add(menu.m_uiCharRoot);
    add(menu.m_uiPanelRoot);
    if (p[87] != nullptr) {
        // The page was made hidden and is faded out too, so showing it is not enough: its alpha
        // must be raised as well.
        p[87]->fadeTo(0.0f, 0.0f, 0);
    }
    add(p[87]);
    add(menu.m_uiStageRoot);
    // The model comes first, so the rows lie over it. For column 1 the plates are 3 to 11 in steps
    // of two, then bar 33, then texts 23 to 31 and marks 13 to 21; the bar thus covers its plate
    // but not the writing.
    for (std::uint32_t c = 0; c < 2; ++c) {
        add(menu.m_3dChar[c]);
        add(p[c]);
        for (std::uint32_t j = 0; j < 5; ++j) {
            add(p[2 + 2 * j + c]);
        }
        add(p[32 + c]);
        for (std::uint32_t j = 0; j < 5; ++j) {
            add(p[22 + 2 * j + c]);
        }
        for (std::uint32_t j = 0; j < 5; ++j) {
            add(p[12 + 2 * j + c]);
        }
    }
    for (auto& set : menu.m_uiDecoration) {
        add(set[1]);
    }
    add(p[35]);
    // The costume columns with their rows as the equipment columns: the
    // plates, the highlight bar, the texts and the marks (a node draws
    // nothing of its children).
    for (std::uint32_t c = 0; c < 2; ++c) {
        add(p[36 + c]);
        for (std::uint32_t j = 0; j < 5; ++j) {
            add(p[38 + 2 * j + c]);
        }
        add(p[68 + c]);
        for (std::uint32_t j = 0; j < 5; ++j) {
            add(p[58 + 2 * j + c]);
        }
        for (std::uint32_t j = 0; j < 5; ++j) {
            add(p[48 + 2 * j + c]);
        }
    }
    for (auto& set : menu.m_uiDecoration) {
        add(set[0]);
    }
    add(p[34]);
    add(p[130]);
    for (auto& set : menu.m_uiDecoration) {
        add(set[2]);
    }
    for (UIItem* entry : menu.m_uiSystemEntries) {
        add(entry);
    }
    // Listed by depth, not by index: the lists 79 and 80 come before the quartz lists 81 and 82,
    // which lie on the same spots and must cover them.
    for (std::uint32_t n : {73u, 75u, 74u, 76u, 88u, 70u, 71u, 77u, 79u, 81u, 72u, 78u, 80u, 82u, 84u, 83u, 85u, 86u,
                            131u, 116u, 119u}) {
        add(p[n]);
    }
    // Added after the pages above, so the stand images lie over them; their names follow the
    // portraits so that no image covers a name.
    for (std::uint32_t n = 0; n < menu.m_uiCharImages.count(); ++n) {
        add(menu.m_uiCharImages[n]);
    }
    add(menu.m_uiCharImageSW_A);
    add(menu.m_uiCharImageSelect);
    for (std::uint32_t n = 0; n < menu.m_uiCharImageNames.count(); ++n) {
        add(menu.m_uiCharImageNames[n]);
    }
    add(menu.m_uiPortraitStatus[0]);
    add(menu.m_uiPortraitStatus[1]);
    for (std::uint32_t n : {111u, 112u, 113u, 114u, 115u, 117u, 118u, 120u, 121u, 122u, 123u, 124u, 125u, 126u, 91u,
                            92u}) {
        add(p[n]);
    }
    // The casts give the braced list one element type, which the loop needs to deduce it. The bar
    // and line come before their texts, or they would cover them.
    for (UIItem* item : {static_cast<UIItem*>(menu.m_uiTitleLine), static_cast<UIItem*>(menu.m_uiTitleText),
                         static_cast<UIItem*>(menu.m_uiTitlePlate), static_cast<UIItem*>(menu.m_uiHeader),
                         static_cast<UIItem*>(menu.m_uiFooter), static_cast<UIItem*>(menu.m_uiHelpBar),
                         static_cast<UIItem*>(menu.m_uiSupportList[1]), static_cast<UIItem*>(menu.m_uiPageTitle),
                         static_cast<UIItem*>(menu.m_uiHelp), static_cast<UIItem*>(menu.m_uiCaption)}) {
        add(item);
    }
    // The lines go in before the icons and numbers that stand on them.
    for (UIItem_Line* line : menu.m_uiCounterLine) {
        add(line);
    }
    add(menu.m_uiItemIcon);
    add(menu.m_uiCounterIcon);
    add(menu.m_uiSmallIcon);
    for (UIItem_Num* counter : menu.m_uiCounter) {
        add(counter);
    }
    add(menu.m_uiPageBar);
    add(menu.m_uiClockIcon);
    add(menu.m_uiPlayTime);
    // All icons come before the plates, so a plate lies over its icon where the two overlap.
    for (std::uint32_t n = 0; n < menu.m_uiMainIcons.count(); ++n) {
        add(menu.m_uiMainIcons[n]);
    }
    for (std::uint32_t n = 0; n < menu.m_uiMainButtons.count(); ++n) {
        add(menu.m_uiMainButtons[n]);
    }
    add(p[128]);
    add(p[129]);
    // The cursor lies over the pages, and the dim sprite, added last, covers even the cursor once
    // its alpha is raised.
    add(menu.m_uiCursor);
    add(p[132]);
    // These go to the menu's separate back list and not through add. The variant base comes before
    // the four pictures so that they lie on it.
    menu.addBackItem(menu.m_uiBack);
    menu.addBackItem(menu.m_uiEffect);
    menu.addBackItem(menu.m_uiVariantBase);
    for (UIItem_Sprite* variant : menu.m_uiVariant) {
        menu.addBackItem(variant);
    }
}

}  // namespace CampMenuUi
