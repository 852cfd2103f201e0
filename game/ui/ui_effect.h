// The effect widget: plays a node of an effect file, in the world at the
// widget's place or on the 2D screen, tints it with the widget's colour and
// draws it at once in the widget's render. The play is held only through a
// {work, serial} handle: the effect manager reuses its play works, and a
// work given to another effect must be left alone.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

struct EffectHandle;
class EffectPlayWork;
class KX3EffectData;

class UIItem_Effect : public UIItem {
public:
    UIItem_Effect();
    // As releaseEffect, then the handle record goes.
    ~UIItem_Effect() override;
    UIItem_Effect(const UIItem_Effect&) = delete;
    UIItem_Effect& operator=(const UIItem_Effect&) = delete;

    static UIItem_Effect* create(UIItem* parent);

    // The widget's own file (the manager releases what it held before);
    // false when it cannot be read, and the widget stays empty.
    bool loadEffect(const char* name);
    // Starts a node of the id's file (else the widget's own): by name when
    // one is given, node 0 for a negative index, else the node of that id.
    // Flag 0x10 starts the widget's own file on the screen instead.
    void play(std::int32_t nodeIndex, const char* nodeName, std::uint32_t playFlags);
    void playScreen(std::int32_t nodeIndex, const char* nodeName, std::uint32_t playFlags);
    // Plays from the effect registered under the id (none when absent).
    void playById(std::uint32_t id, std::int32_t nodeIndex, const char* nodeName, std::uint32_t playFlags);
    // A stop request still counts as playing until the effect ends.
    bool isPlaying() const;
    // Asks the play to end; a work reused by another effect is left alone.
    void stop();
    // Stops the play at once and gives the file back.
    void releaseEffect();
    // Asks the play and its child plays to stop: a frozen play stops at
    // once, the others end as their particles die out.
    void requestStop();
    // Moves the running play on by the seconds at once, in steps of 1/30 s.
    void advance(float seconds);
    void skipAhead(float seconds) { advance(seconds); }
    // The play follows the widget: its colour, its place and scale, and its
    // own step when its owner updates it.
    void syncEffect(float dt);
    // A borrowed effect file that play takes instead of the widget's own;
    // never released by the widget.
    void setSharedEffect(KX3EffectData* file) { altFile = file; }
    bool update(float dt) override;
    void render() override;

    // The play while the handle still names it, else null.
    EffectPlayWork* getPlay() const;
    const EffectHandle& getHandle() const { return *handle; }
    KX3EffectData* getEffectFile() const { return effectFile; }
    KX3EffectData* getAltFile() const { return altFile; }
    bool isScreenMode() const { return screenMode != 0; }
    // A screen play keeps to the widget's place and scale.
    bool followItem() const { return isScreenMode(); }
    std::int32_t getPlayIndex() const { return playIndex; }
    // The widget's world point and scale as a world play takes them.
    Vector3 getEffectPosition() const;
    Vector3 getEffectScale() const;

private:
    void resetPlayState();

    EffectHandle* handle = nullptr;
    KX3EffectData* effectFile = nullptr;
    KX3EffectData* altFile = nullptr;
    std::uint8_t screenMode = 0;
    std::int32_t playCounters[2] = {};
    std::int32_t playIndex = -1;
};
