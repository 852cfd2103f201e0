// The render state the cut-in pictures switch between their draws: the
// sprite view the draws go to and blending with separate colour and alpha
// factors.
#pragma once

#include <cstdint>

// The sprite view the draws go to (0 the screen, 1 the second view); 0
// without the application's selector.
void setSpriteViewIndex(std::uint32_t index);
std::uint32_t getSpriteViewIndex();

// Colour and alpha with their own factors: (0, 2) over (1, 1) multiplies the
// picture beneath by the colour and keeps its alpha.
void setSpriteBlendModeSeparate(std::uint32_t colourSource, std::uint32_t colourDestination,
                                std::uint32_t alphaSource, std::uint32_t alphaDestination);
