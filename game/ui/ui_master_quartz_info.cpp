/*
 * Lays out a panel of child widgets at fixed pixel positions, steps them each update and draws
 * them. create fills a constructed panel with a frame, four static meshes, ten numbers with a text
 * each, and three bars for each of seven rows. The numbers start blank; setMasterQuartz later
 * writes values, bar widths and rank letters through the same arrays, so the index order set up
 * here is shared with it. render mixes these children with parts drawn straight from the sheet,
 * and releaseChildren, which the destructor also calls, deletes them.
 */
#include "game/ui/ui_master_quartz_info.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/missions/item_manager.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_quad_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_text.h"

using Zizuz::PRendering::PTexture2D;

UIItem_MasterQuartzInfo::~UIItem_MasterQuartzInfo() { releaseChildren(); }

// Expects a panel without children: the pointers are overwritten, not deleted, so a panel that was
// already built needs releaseChildren first.
void UIItem_MasterQuartzInfo::create(UIItem_MasterQuartzInfo* panel) {
    if (panel == nullptr) {
        return;
    }
    PTexture2D* window4 = UIServices::systemTexture(UIServices::kImageWindow4);
    PTexture2D* window5 = UIServices::systemTexture(UIServices::kImageWindow5);
    // Kept on the panel because render and drawHeader cut their nine-slices and the style plate
    // from it.
    panel->sheet = window5;
    panel->frame = UIItem_Frame::create(panel, 946, 646, 144, 144, 48, 48, 48, 48, 48, 48,
                                        UIServices::systemTexture(UIServices::kImageWindow1), true);
    if (panel->frame != nullptr) {
        panel->frame->addFlags(kParentAddColour);
    }
    const float sw = UIDraw::textureWidth(window5);
    const float sh = UIDraw::textureHeight(window5);
    // Mesh 1: the row strips, the row label cells and the panel's corner
    // pieces; mesh 2 the pieces around the picture; meshes 3 and 4 the bar
    // frames below and above the bars.
    UIQuadList<19> first(sw, sh);
    for (std::uint32_t k = 0; k < kRows; ++k) {
        // Rows are 33 pixels apart here and for the bar frames, bars and numbers below, so a new
        // spacing has to be applied to all of them. The label cells are stacked 32 texels apart:
        // row 3 takes 96 to 128.
        const float y = 69.0f + 33.0f * static_cast<float>(k);
        (void)first.add(567, y, 168, 12, 560, 656, 832, 664);
        (void)first.add(548, y - 22.0f, 32, 32, 1472, 32.0f * static_cast<float>(k), 1504,
                        32.0f * static_cast<float>(k) + 32.0f);
    }
    // The first four sit 16 pixels inside the 946 by 646 frame: 946 - 16 - 32 = 898 and 646 - 16 -
    // 32 = 598. The fifth lies within the panel.
    const float corners[5][2] = {{16, 16}, {898, 16}, {16, 598}, {898, 598}, {540, 300}};
    for (const auto& corner : corners) {
        (void)first.add(corner[0], corner[1], 32, 32, 1184, 720, 1216, 752);
    }
    UIQuadList<3> second(sw, sh);
    (void)second.add(317, 174, 192, 48, 560, 672, 752, 720);
    (void)second.add(30, 380, 404, 16, 560, 720, 964, 736);
    (void)second.add(30, 20, 404, 16, 560, 720, 964, 736);
    UIQuadList<7> third(sw, sh);
    UIQuadList<7> fourth(sw, sh);
    // Each frame is 200 wide from x 692 and its bar 192 wide from 696, which leaves 4 pixels on
    // either side.
    for (std::uint32_t k = 0; k < kRows; ++k) {
        const float y = 52.0f + 33.0f * static_cast<float>(k);
        (void)third.add(692, y, 200, 16, 560, 528, 760, 544);
        (void)fourth.add(692, y, 200, 16, 560, 544, 760, 560);
    }
    panel->meshes[0] = UIItem_Sprite::createMesh(panel, first.vertices, first.vertexCount(), window5);
    panel->meshes[1] = UIItem_Sprite::createMesh(panel, second.vertices, second.vertexCount(), window5);
    panel->meshes[2] = UIItem_Sprite::createMesh(panel, third.vertices, third.vertexCount(), window5);
    panel->meshes[3] = UIItem_Sprite::createMesh(panel, fourth.vertices, fourth.vertexCount(), window5);
    for (UIItem_Sprite* mesh : panel->meshes) {
        if (mesh != nullptr) {
            mesh->addFlags(kParentAddColour);
        }
    }
    const struct {
        float x, y, scale;
        std::int16_t align;
    } places[kNumbers] = {{678, 44, 0.5f, 2},  {678, 77, 0.5f, 2},  {678, 110, 0.5f, 2}, {678, 143, 0.5f, 2},
                          {678, 176, 0.5f, 2}, {678, 209, 0.5f, 2}, {678, 242, 0.5f, 2}, {463, 164, 1.0f, 1},
                          {491, 232, 0.5f, 2}, {491, 262, 0.5f, 2}};
    for (std::uint32_t n = 0; n < kNumbers; ++n) {
        UIItem_Num* number = UIItem_Num::create(panel, 0, 904, 40, 56, 24, places[n].align, places[n].x, places[n].y,
                                                window4, 1.0f);
        if (number != nullptr) {
            number->numScale = places[n].scale;
            // The same texts setMasterQuartz writes for kNoQuartz, so a new panel, whose quartzId
            // starts at that value, already looks empty.
            if (n + 1 == kNumbers) {
                number->setText("%s", "----");
            } else {
                number->setText("%s", "");
            }
        }
        panel->numbers[n] = number;
        // The text is a child of its number, not of the panel, so its place is relative to that
        // number.
        panel->labels[n] = UIItem_Text::create(number, "", 32.0f, false, false, 430.0f, 16.0f, 1.0f);
        if (panel->labels[n] != nullptr) {
            panel->labels[n]->textApp = getApp();
        }
    }
    // Texel row of each layer: 0 the top level's bonus, 1 the middle layer, 2 the current bonus.
    // Bars are rendered in index order, so the current bonus lies over the top level's; swapped,
    // the longer bar would cover it.
    const float rows[3] = {560, 592, 576};
    for (std::uint32_t k = 0; k < kRows; ++k) {
        for (std::uint32_t layer = 0; layer < 3; ++layer) {
            panel->bars[k * 3 + layer] =
                UIItem_Sprite2::create(panel, 0, 0, 192, 16, 564, rows[layer], 756, rows[layer] + 16.0f, 696,
                                       53.0f + 33.0f * static_cast<float>(k), window5, 1.0f);
        }
    }
}

// The panel owns its children through these pointers. Each is set to null after its delete, so the
// destructor finds nothing left to delete when this was called before.
void UIItem_MasterQuartzInfo::releaseChildren() {
    delete frame;
    frame = nullptr;
    for (UIItem_Sprite*& mesh : meshes) {
        delete mesh;
        mesh = nullptr;
    }
    for (UIItem_Sprite2*& bar : bars) {
        delete bar;
        bar = nullptr;
    }
    for (std::uint32_t n = 0; n < kNumbers; ++n) {
        delete numbers[n];
        delete labels[n];
        numbers[n] = nullptr;
        labels[n] = nullptr;
    }
}

float UIItem_MasterQuartzInfo::getBarFraction(const MasterQuartzRecord* record, std::int32_t row) {
    if (record == nullptr) {
        return 1.0f;
    }
    // A row outside 0-6 counts as rank 0 and gives the full share, as a missing record does.
    const float v = row >= 0 && row < 7 ? static_cast<float>(record->statusKinds[row]) : 0.0f;
    // Runs evenly from 1 at rank 0 to 1/6 at rank 5; rank 3 gives 1 - 5/6 * 3/5 = 0.5.
    return 1.0f + (1.0f / 6.0f - 1.0f) * (v / 5.0f);
}

bool UIItem_MasterQuartzInfo::update(float dt) {
    // When the base update returns false the children are not stepped either, so their animations
    // and the picture's fade stand still.
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    for (UIItem_Sprite* mesh : meshes) {
        if (mesh != nullptr) {
            (void)mesh->update(dt);
        }
    }
    for (UIItem_Sprite2* bar : bars) {
        if (bar != nullptr) {
            (void)bar->update(dt);
        }
    }
    for (std::uint32_t n = 0; n < kNumbers; ++n) {
        if (numbers[n] != nullptr) {
            (void)numbers[n]->update(dt);
        }
        if (labels[n] != nullptr) {
            (void)labels[n]->update(dt);
        }
    }
    (void)pictureFade.update(dt);
    // The fade stepped just above is a plain value and not a child item, so no loop here covers
    // it; drawHeader reads its current value.
    return true;
}

void UIItem_MasterQuartzInfo::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    const UIItem::WorldState& state = getWorldState();
    // Read once for the two nine-slices below; the draw methods called later fetch the panel's
    // colours and position themselves.
    const float colour[4] = {state.color.getX(), state.color.getY(), state.color.getZ(), state.alpha};
    const float add[4] = {state.addColor.getX(), state.addColor.getY(), state.addColor.getZ(), state.addColor.getW()};
    const Vector2 at = state.positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    if (frame != nullptr) {
        frame->render();
    }
    // The two backgrounds, left for the picture and right for the chart, come before the meshes
    // and bars that lie on them.
    drawNineSliceEx(sheet, x + 30.0f, y + 30.0f, 500.0f, 272.0f, 1568.0f, 48.0f, 40.0f, 32.0f, 0.0f, 0.0f, 216.0f,
                    32.0f, colour, add);
    drawNineSliceEx(sheet, x + 540.0f, y + 30.0f, 380.0f, 272.0f, 1824.0f, 48.0f, 184.0f, 32.0f, 0.0f, 0.0f, 40.0f,
                    32.0f, colour, add);
    for (UIItem_Sprite* mesh : {meshes[0], meshes[1]}) {
        if (mesh != nullptr) {
            mesh->render();
        }
    }
    for (UIItem_Sprite2* bar : bars) {
        if (bar != nullptr) {
            bar->render();
        }
    }
    if (meshes[2] != nullptr) {
        meshes[2]->render();
    }
    drawHeader();
    if (meshes[3] != nullptr) {
        meshes[3]->render();
    }
    // A virtual call: a derived panel can replace the name, effects and arts while the rest of
    // this order stays.
    drawDetails();
    drawFace();
    // Numbers and their texts come last so that no plate, picture or face covers them.
    for (UIItem_Num* number : numbers) {
        if (number != nullptr) {
            number->render();
        }
    }
    for (UIItem_Text* label : labels) {
        if (label != nullptr) {
            label->render();
        }
    }
}
