// The plate look of a plate menu's element: one line look stored as both
// the normal and the selected look.
#pragma once

#include <cstdint>

class UIItem;
class UIItem_PlateMenuElement;
namespace Zizuz::PRendering {
class PTexture2D;
}

void setPlateLine(UIItem_PlateMenuElement& element, UIItem* menu, float width, float height, float texelX,
                  float texelY, std::int16_t left, std::int16_t centre, std::int16_t right,
                  Zizuz::PRendering::PTexture2D* texture);
