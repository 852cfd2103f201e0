/*
 * Sets up a plate element under its menu and gives all its looks the same image and widths.
 */
#include "game/minigames/widgets/ui_plate_line.h"

#include "game/ui/ui_plate_menu.h"

void setPlateLine(UIItem_PlateMenuElement& element, UIItem* menu, float width, float height, float texelX,
                  float texelY, std::int16_t left, std::int16_t centre, std::int16_t right,
                  Zizuz::PRendering::PTexture2D* texture) {
    element.setParent(menu);
    element.setData(width, height, texelX, texelY, left, centre, right, texture);
    // This follows setData, so the looks end with these values whatever it stored.
    for (UIItem_PlateMenuElement::Look& look : element.looks) {
        look.texture = texture;
        look.imageU = texelX;
        look.imageV = texelY;
        look.leftWidth = left;
        look.centreWidth = centre;
        look.rightWidth = right;
    }
}
