/*
 * Keeps a fixed pool of pictures that scripts open, ease, restack and close by key. The key is the
 * index into portraits, which owns the objects, while order points at the open ones, front first
 * and without gaps. Lookups go through order, so a closed picture is not found even though its
 * object remains. Opening loads a texture, sets up the quad and puts the picture in front;
 * commands then start eases, update advances them and render draws from back to front.
 */
#include "game/draw/windows/portrait_set.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/app/game_application.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/name_hash.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/tables/small_tables.h"

using Zizuz::PRendering::PTexture2D;
using Zizuz::Math::kDegreesToRadians;

namespace {

// The comparison is exact, so an ease ends only when its elapsed time lands on the duration
// itself.
template <class T>
bool running(const LerpedValue<T>& ease) {
    return ease.elapsed != ease.duration;
}

// The texture of the image out of the package, loaded at once; null when
// the package or the image cannot be had.
PTexture2D* loadImage(const char* package, const char* image) {
    FAssetLoader* loader = getAssetLoader();
    if (loader == nullptr) {
        return nullptr;
    }
    Zizuz::PArray<const char*> contents;
    if (contents.pushBack(image) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // Only the wanted image is requested from the package, and any result other than 0 counts as a
    // failure.
    if (loader->load(package, nullptr, &contents, nullptr) != 0) {
        return nullptr;
    }
    const FAsset* asset = loader->findAsset(image);
    return asset != nullptr ? findFirstObject<PTexture2D>(getFirstCluster(asset)) : nullptr;
}

}  // namespace

// Clears packageName without unloading anything, so releaseSprite has to run first while the name
// is still there.
void Portrait::reset() {
    init(kSpriteVertexFormat);
    m_moveEase.set(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    m_angleEase.set(Zizuz::Math::Vector2(0.0f, 0.0f), 0.0f, 0);
    m_scaleEase.set(Zizuz::Math::Vector2(1.0f, 1.0f), 0.0f, 0);
    setScale(1.0f, 1.0f);
    colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    packageName[0] = '\0';
    key = 0;
    group = 0;
    flags = 0;
}

bool Portrait::isEasing(std::int32_t kind) const {
    switch (kind) {
        case 0: return running(m_moveEase);
        case 1: return running(m_scaleEase);
        case 2: return running(m_angleEase);
        case 3: return running(m_colourEase);
        case 255: return isAnimating();
        default: return false;
    }
}

void Portrait::render() {
    if (m_colour[3] == 0.0f || (flags & kHidden) != 0 || m_texture == nullptr) {
        return;
    }
    // The second blend call follows the draw so that additive mixing does not carry over to the
    // sprites after this one.
    if ((flags & kAdditive) != 0) {
        setSpriteBlendMode(6, 1);
        CustomSprite::render();
        setSpriteBlendMode(6, 7);
    } else {
        CustomSprite::render();
    }
    if (packageName[0] != '\0') {
        if (KX3App* app = getApp()) {
            (void)app->drawButtonGuide(packageName, m_position[0], m_position[1], m_colour);
        }
    }
}

// The stored name is what marks a loaded package. Clearing it keeps a second call from unloading
// again, and a picture on the application's own texture has no name and unloads nothing.
void Portrait::releaseSprite() {
    if (packageName[0] != '\0') {
        if (FAssetLoader* loader = getAssetLoader()) {
            (void)loader->unload(nameHashText(packageName), 0);
        }
    }
    m_texture = nullptr;
    packageName[0] = '\0';
    CustomSprite::releaseSprite();
}

PortraitSet::PortraitSet() : portraits(new Portrait[kCount]) {}

void PortraitSet::init() {
    for (std::uint32_t n = 0; n < kCount; ++n) {
        portraits[n].releaseSprite();
        portraits[n].reset();
        order[n] = nullptr;
    }
}

std::int32_t PortraitSet::placeOf(const Portrait* portrait) const {
    for (std::int32_t n = static_cast<std::int32_t>(kCount) - 1; n >= 0; --n) {
        // A null portrait would match the empty places of order, so it is refused and gives -1.
        if (order[n] == portrait && portrait != nullptr) {
            return n;
        }
    }
    return -1;
}

Portrait* PortraitSet::find(std::int32_t key) const {
    for (std::int32_t n = static_cast<std::int32_t>(kCount) - 1; n >= 0; --n) {
        if (order[n] != nullptr && order[n]->key == key) {
            return order[n];
        }
    }
    return nullptr;
}

// With A, B, C in order, bringing C forward shifts A and B one place back and gives C, A, B. A new
// portrait starts from the last place, so the whole list shifts.
void PortraitSet::bringToFront(Portrait* portrait) {
    std::int32_t at = placeOf(portrait);
    if (at < 0) {
        // A new one: the others move one place back, none when all are taken.
        if (order[kCount - 1] != nullptr) {
            return;
        }
        at = static_cast<std::int32_t>(kCount) - 1;
    }
    for (std::int32_t n = at; n > 0; --n) {
        order[n] = order[n - 1];
    }
    order[0] = portrait;
}

bool PortraitSet::open(std::int32_t key, float left, float top, float right, float bottom, float x, float y,
                       float texLeft, float texTop, float texRight, float texBottom, const float colour[4],
                       std::uint32_t newFlags, const char* package, std::int32_t newGroup, const char* imageName) {
    if (key < 0 || key >= static_cast<std::int32_t>(kCount)) {
        return false;
    }
    // Has to come before reset: close finds the old picture by its key, and reset sets that to 0.
    // The old picture is therefore gone even when the new image fails to load.
    close(key);
    Portrait& portrait = portraits[key];
    portrait.releaseSprite();
    portrait.reset();
    PTexture2D* texture = nullptr;
    // An image name under two characters counts as none, and the picture is cut from the
    // application's sprite texture.
    if (imageName != nullptr && std::strlen(imageName) >= 2) {
        char image[Portrait::kNameLength + 1];
        std::snprintf(image, sizeof image, "%s", imageName);
        KX3App* app = getApp();
        const FGameApplication* game = getGameApplication();
        const VisualImageTable* visuals = app != nullptr ? app->getTables().visualImage : nullptr;
        char alternate[Portrait::kNameLength + 1];
        // With the alternate button layout, an image that has an entry in the table is swapped for
        // its counterpart before the package is chosen.
        if (game != nullptr && game->isAlternateButtonLayout() && visuals != nullptr &&
            visuals->findImage(imageName, alternate, sizeof alternate) != nullptr) {
            std::snprintf(image, sizeof image, "%s", alternate);
        }
        // Without a usable package name the image's name serves for both, including an alternate
        // name chosen above.
        const char* name = package != nullptr && std::strlen(package) >= 2 ? package : image;
        char stored[Portrait::kNameLength + 1];
        std::snprintf(stored, sizeof stored, "%s", name);
        texture = loadImage(stored, image);
        // The name is kept only after a successful load, cut to the same length as the one loaded,
        // so releaseSprite later unloads by the same text.
        if (texture != nullptr) {
            std::memcpy(portrait.packageName, stored, sizeof stored);
        }
    } else {
        texture = getApplicationSpriteTexture();
    }
    if (texture == nullptr) {
        return false;
    }
    // Texels become fractions of the texture: a left edge at 64 in a 256 wide image is 0.25.
    const float w = static_cast<float>(texture->m_width);
    const float h = static_cast<float>(texture->m_height);
    (void)portrait.setQuad(left, top, right, bottom, texLeft / w, texTop / h, texRight / w, texBottom / h, texture);
    portrait.CustomSprite::setPosition(x, y, 0.0f);
    portrait.moveTo(x, y, 0.0f, 0);
    portrait.key = static_cast<std::uint8_t>(key);
    if (colour != nullptr) {
        portrait.colorTo(colour[0], colour[1], colour[2], colour[3], 0.0f, 0);
    }
    portrait.flags = static_cast<std::uint16_t>(portrait.flags | newFlags);
    bringToFront(&portrait);
    portrait.group = static_cast<std::uint8_t>(newGroup);
    return true;
}

// The meaning of p1 to p5 depends on the kind: a move has its time in p3, a rotation in p2, a
// colour in p5. Times are divided by 1000 before they reach the eases.
void PortraitSet::command(std::int32_t key, std::int32_t kind, float p1, float p2, float p3, float p4, float p5,
                          std::int32_t curve) {
    const bool all = (key & 0xFF) == kAllKeys;
    // Keys are visited in rising order and the first closed one ends the run: with 0, 1 and 3
    // open, 3 is not reached. Bringing all to the front leaves the highest key visited on top.
    for (std::int32_t k = all ? 0 : key; k < static_cast<std::int32_t>(kCount); ++k) {
        Portrait* portrait = find(k);
        if (portrait == nullptr) {
            return;
        }
        switch (kind) {
            case kMove: portrait->moveTo(p1, p2, p3 / 1000.0f, curve); break;
            case kScale: portrait->scaleTo(p1, p2, p3 / 1000.0f, curve); break;
            case kRotate: portrait->rotateTo(p1 * kDegreesToRadians, p2 / 1000.0f, curve); break;
            case kColour: portrait->colorTo(p1, p2, p3, p4, p5 / 1000.0f, curve); break;
            case kToFront: bringToFront(portrait); break;
            case kClose: close(k); break;
            // Here curve carries flag bits instead of an easing curve. They are added to those
            // already set, so this command cannot clear a flag.
            case kSetFlags:
            case kSetFlags2: portrait->flags = static_cast<std::uint16_t>(portrait->flags | curve); break;
            default: break;
        }
        if (!all) {
            return;
        }
    }
}

void PortraitSet::close(std::int32_t key) {
    if ((key & 0xFF) == 0xFF) {
        for (std::uint32_t n = 0; n < kCount; ++n) {
            portraits[n].releaseSprite();
            order[n] = nullptr;
        }
        return;
    }
    Portrait* portrait = find(key);
    if (portrait == nullptr) {
        return;
    }
    const std::int32_t at = placeOf(portrait);
    portrait->releaseSprite();
    // Closes the gap so that the open portraits stay packed: A, B, C without B becomes A, C, and
    // the last place is emptied.
    for (std::int32_t n = at; n + 1 < static_cast<std::int32_t>(kCount); ++n) {
        order[n] = order[n + 1];
    }
    order[kCount - 1] = nullptr;
}

void PortraitSet::render(std::int32_t group) {
    // Goes from the oldest to the newest, so the portrait at place 0 is drawn over the others.
    for (std::int32_t n = static_cast<std::int32_t>(kCount) - 1; n >= 0; --n) {
        Portrait* portrait = order[n];
        if (portrait != nullptr && (group == -1 || portrait->group == group)) {
            portrait->render();
        }
    }
}

// Hidden portraits and those of every group advance too, so an ease goes on while its picture is
// not drawn.
void PortraitSet::update(float dt) {
    for (std::int32_t n = static_cast<std::int32_t>(kCount) - 1; n >= 0; --n) {
        if (order[n] != nullptr) {
            order[n]->update(dt);
        }
    }
}

bool PortraitSet::isAnimating(std::int32_t key, std::int32_t kind) const {
    if (key == -1 || (key & 0xFF) == 0xFF) {
        for (const Portrait* portrait : order) {
            if (portrait != nullptr && portrait->isEasing(kind)) {
                return true;
            }
        }
        return false;
    }
    // A key without an open portrait counts as not animating, so a script waiting on it does not
    // hang.
    const Portrait* portrait = find(key);
    return portrait != nullptr && portrait->isEasing(kind);
}
