// Sprites placed in front of the field camera by the event scripts: facing
// the camera at a depth and an offset in its plane, or at a character.
#pragma once

#include <cstdint>

class CharWork;
class CustomSprite;
class KX3CameraMngr;

// The field's camera; nothing without a field.
void placeSpriteInView(CustomSprite* sprite, float depth, float x, float y, float scale, float pixelScale,
                       bool useVrCamera);
void placeSpriteAtCharacter(CustomSprite* sprite, float depth, float x, float y, float scale, float pixelScale,
                            const CharWork* character);
// The same on a given camera.
void placeSpriteInView(const KX3CameraMngr& camera, CustomSprite* sprite, float depth, float x, float y, float scale,
                       float pixelScale);
void placeSpriteAtCharacter(const KX3CameraMngr& camera, CustomSprite* sprite, float depth, float x, float y,
                            float scale, float pixelScale, const CharWork& character);
// Kind 0 the position, 1 the rotation (degrees), 2 the scale; others nothing.
void setSpriteTransform(std::int32_t kind, CustomSprite* sprite, float a, float b, float c);
