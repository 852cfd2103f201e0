// The script portraits: 48 pictures cut from loaded images, placed on the
// virtual screen, eased in position, scale, rotation and colour and drawn in
// three groups at fixed points of the scene's frame. Scripts address them by
// their key; the newest opened is drawn on top.
#pragma once

#include <cstdint>
#include <memory>

#include "game/draw/anime_sprite.h"

class Portrait : public AnimeSprite {
public:
    static constexpr std::uint32_t kNameLength = 25;
    static constexpr std::uint16_t kHidden = 0x1;
    static constexpr std::uint16_t kAdditive = 0x2;

    void render() override;
    void releaseSprite() override;
    // Back to a fresh sprite: defaults, white, no image, key and group 0.
    void reset();
    // Kind 0 position, 1 scale, 2 rotation, 3 colour, 255 any of them.
    bool isEasing(std::int32_t kind) const;

    char packageName[kNameLength + 1] = {};
    std::uint8_t key = 0;
    std::uint8_t group = 0;
    std::uint16_t flags = 0;
};

class PortraitSet {
public:
    static constexpr std::uint32_t kCount = 48;
    static constexpr std::int32_t kAllKeys = 255;
    // Script commands.
    static constexpr std::int32_t kMove = 0;
    static constexpr std::int32_t kScale = 1;
    static constexpr std::int32_t kRotate = 2;
    static constexpr std::int32_t kColour = 3;
    static constexpr std::int32_t kToFront = 4;
    static constexpr std::int32_t kClose = 6;
    static constexpr std::int32_t kSetFlags = 9;
    static constexpr std::int32_t kSetFlags2 = 10;

    // The portraits live on the heap: the application that holds the set is
    // already large, and tests keep it on the stack.
    PortraitSet();
    PortraitSet(const PortraitSet&) = delete;
    PortraitSet& operator=(const PortraitSet&) = delete;

    void init();
    // The rectangle on screen is (left, top)-(right, bottom) around (x, y),
    // the image rectangle in texels; false for a key of 48 or more or an
    // image that gives no texture.
    bool open(std::int32_t key, float left, float top, float right, float bottom, float x, float y, float texLeft,
              float texTop, float texRight, float texBottom, const float colour[4], std::uint32_t flags,
              const char* packageName, std::int32_t group, const char* imageName);
    // Times in milliseconds; key 255 applies it to keys 0, 1, 2 ... up to the
    // first without an open portrait.
    void command(std::int32_t key, std::int32_t command, float p1, float p2, float p3, float p4, float p5,
                 std::int32_t curve);
    // Key -1 (255) closes all.
    void close(std::int32_t key);
    // Group -1 draws all groups; the newest is drawn last.
    void render(std::int32_t group);
    void update(float dt);
    // Key -1: whether any open portrait is animating.
    bool isAnimating(std::int32_t key, std::int32_t kind) const;

    Portrait* find(std::int32_t key) const;
    Portrait* getOrder(std::uint32_t place) const { return place < kCount ? order[place] : nullptr; }

    std::unique_ptr<Portrait[]> portraits;
    // The open portraits, newest first; null past the last.
    Portrait* order[kCount] = {};

private:
    void bringToFront(Portrait* portrait);
    std::int32_t placeOf(const Portrait* portrait) const;
};
