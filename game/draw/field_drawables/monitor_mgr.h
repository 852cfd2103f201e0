// Character monitors: screens in the field (a television, a picture frame)
// that show a character live. Each monitor binds a character to a field
// object; the character is drawn from a camera of its own into a render
// target every frame, that target is the texture of the object's screen,
// and the character's speech bubble points at the monitor.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class CharWork;
class ObjectBase;
class PopupMsgWindow;

// What the monitors' update reads of the field: the speech window bound to
// a character and the camera's view-projection.
struct MonitorFieldView {
    PopupMsgWindow* (*popupWindow)(void* field, std::uint16_t characterId) = nullptr;
    void* field = nullptr;
    const float* viewProjection = nullptr;
};

class MonitorMgr {
public:
    static constexpr std::uint32_t kCount = 10;
    // Flag bits of a monitor.
    static constexpr std::uint8_t kOpen = 0x1;
    static constexpr std::uint8_t kStarted = 0x2;
    static constexpr std::uint8_t kRenderedOnce = 0x4;
    static constexpr std::uint8_t kBubblePlaced = 0x8;
    static constexpr std::uint8_t kBubbleMotion = 0x10;
    // The monitor camera.
    static constexpr float kFieldOfView = 0.20129463f;
    static constexpr float kNearClip = 0.1f;
    static constexpr float kFarClip = 20.0f;

    struct Monitor {
        CharWork* character = nullptr;
        ObjectBase* object = nullptr;
        char* screenNode = nullptr;  // owned; null for none
        Zizuz::Math::Vector3 eyeOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        float angles[4] = {};
        float zoom = 1.0f;
        Zizuz::Math::Vector3 bubblePoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        std::uint8_t flags = 0;
    };

    MonitorMgr() = default;
    ~MonitorMgr();
    MonitorMgr(const MonitorMgr&) = delete;
    MonitorMgr& operator=(const MonitorMgr&) = delete;

    void open(std::int32_t no, CharWork* character, ObjectBase* object, const char* screenNode,
              std::int32_t materialId);
    void setCamera(std::int32_t no, const float eyeOffset[3], const float angles[4], float zoom);
    void setBubblePoint(std::int32_t no, const float point[3]);
    void start(std::int32_t no);
    void close(std::int32_t no);
    // No above 9 releases all ten.
    void release(std::int32_t no);
    Monitor* findByCharacter(std::int32_t characterId);
    // The number of the monitor showing the character, -1 for none.
    std::int32_t findNumberByCharacter(std::int32_t characterId) const;
    // At the start of the scene's render: each started monitor, and an
    // opened one once, draws its character into its slot's target.
    void render();
    void update(const MonitorFieldView& view);

    const Monitor& get(std::uint32_t no) const { return m_monitors[no % kCount]; }

private:
    Monitor m_monitors[kCount];
};
