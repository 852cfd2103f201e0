// Scene commands on the application's 48 script portraits: create, ease,
// wait for and release them. Only the wait yields; a missing portrait or a
// key of 48 or more changes nothing.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/draw/windows/portrait_set.h"
#include "game/script/command_support.h"

namespace ScriptCommands {

namespace {

int portraitCreateCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto key = thread.readCode<std::uint8_t>(pos);
    float rectangle[6];
    for (float& value : rectangle) {
        value = thread.readCode<std::int16_t>(pos);
    }
    float texels[4];
    for (float& value : texels) {
        value = thread.readCode<std::uint16_t>(pos);
    }
    float colour[4];
    for (float& value : colour) {
        value = thread.readCode<float>(pos);
    }
    const auto group = thread.readCode<std::uint8_t>(pos);
    const auto flags = thread.readCode<std::uint8_t>(pos);
    const char* image = thread.readCodeString(pos);
    const char* package = thread.readCodeString(pos);
    KX3App* app = getApp();
    if (!thread.m_codeFault && app != nullptr && key < PortraitSet::kCount) {
        (void)app->portraits.open(key, rectangle[0], rectangle[1], rectangle[2], rectangle[3], rectangle[4],
                                  rectangle[5], texels[0], texels[1], texels[2], texels[3], colour, flags, package,
                                  group, image);
    }
    return next(thread, pos);
}

// The operand that holds each kind's duration in milliseconds (-1: none).
std::int32_t durationOperand(std::uint8_t kind) {
    switch (kind) {
        case PortraitSet::kMove:
        case PortraitSet::kScale: return 2;
        case PortraitSet::kRotate: return 1;
        case PortraitSet::kColour: return 4;
        default: return -1;
    }
}

int portraitAnimeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto key = thread.readCode<std::uint8_t>(pos);
    const auto kind = thread.readCode<std::uint8_t>(pos);
    const auto curve = thread.readCode<std::uint8_t>(pos);
    float p[5];
    for (float& value : p) {
        value = thread.readCode<float>(pos);
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    // Whole milliseconds; none under the skip flag. A duration past the
    // integer range is cut in the float, never converted through an int.
    if (const std::int32_t at = durationOperand(kind); at >= 0) {
        p[at] = script.m_skip == 1 || !std::isfinite(p[at]) ? 0.0f : std::trunc(p[at]);
    }
    PortraitSet& set = app->portraits;
    if (key != PortraitSet::kAllKeys) {
        set.command(key, kind, p[0], p[1], p[2], p[3], p[4], curve);
        return next(thread, pos);
    }
    // Every open portrait, also past keys that are not open: the keys are
    // taken from the draw order first, as raising and releasing reorder it.
    std::uint8_t keys[PortraitSet::kCount];
    std::uint32_t count = 0;
    for (std::uint32_t place = 0; place < PortraitSet::kCount; ++place) {
        if (const Portrait* portrait = set.getOrder(place)) {
            keys[count++] = portrait->key;
        }
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        set.command(keys[n], kind, p[0], p[1], p[2], p[3], p[4], curve);
    }
    return next(thread, pos);
}

int portraitWaitCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto key = thread.readCode<std::uint8_t>(pos);
    const auto kind = thread.readCode<std::uint8_t>(pos);
    const KX3App* app = getApp();
    if (!thread.m_codeFault && app != nullptr && app->portraits.isAnimating(key, kind)) {
        return 0;
    }
    return next(thread, pos);
}

int portraitReleaseCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto key = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    if (!thread.m_codeFault && app != nullptr) {
        app->portraits.close(key);
    }
    return next(thread, pos);
}

}  // namespace

void registerPortraitCommands(ScriptCommand* scene) {
    scene[85] = portraitCreateCommand;
    scene[86] = portraitAnimeCommand;
    scene[87] = portraitWaitCommand;
    scene[88] = portraitReleaseCommand;
}

}  // namespace ScriptCommands
