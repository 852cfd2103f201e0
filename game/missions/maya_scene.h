// One of the field's eight animated scenes as the scripts drive it: what is
// loaded, the clip played with its range, speed and flags, the camera and
// the objects bound to its nodes, and where its root stands. The scene
// assets and their animation controller come with the animated scenes
// themselves; until then a scene keeps what it was asked and, having no
// controller, counts as finished.
#pragma once

#include <cstdint>

class MayaScene {
public:
    static constexpr std::uint32_t kNameSize = 64;
    static constexpr std::uint32_t kAttachmentCount = 16;

    struct Attachment {
        const void* object = nullptr;  // a character, a map object, or none
        char node[kNameSize] = {};
        std::uint32_t flags = 0;
    };

    // Refused when loaded ("MayaScene::load(): scene is already loaded.").
    bool load(const char* asset, const char* symbol);
    // The character's own clip scene.
    bool loadByChr(std::uint16_t character, const char* clip);
    bool isLoaded() const { return m_loaded; }
    const char* getAsset() const { return m_asset; }
    const char* getSymbol() const { return m_symbol; }
    std::uint16_t getCharacter() const { return m_character; }
    // Stops the clip, lets the camera and every object go and empties the scene.
    void release(std::uint32_t flags);

    // A negative start or end is the clip's own bound, a negative third -1.
    bool play(const char* clip, float start, float end, float third, std::uint32_t flags);
    const char* getClip() const { return m_clip; }
    const float* getRange() const { return m_range; }
    std::uint32_t getPlayFlags() const { return m_playFlags; }
    void stop() { m_playing = false; }
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    // Without a controller a scene has nothing left to play.
    bool isFinished() const { return true; }
    // The speed moves to the value over the time with the easing curve (time 0: at once).
    void setSpeed(float speed, float time, std::uint8_t curve);
    float getTargetSpeed() const { return m_speed; }
    float getSpeedTime() const { return m_speedTime; }
    std::uint8_t getSpeedCurve() const { return m_speedCurve; }
    void update(float) {}

    void setRoot(const float position[3], float yawDegrees);
    const float* getRootPosition() const { return m_root; }
    float getRootYaw() const { return m_rootYaw; }

    // A second camera logs "camera is already attached".
    void attachCamera(const char* node);
    void detachCamera(std::uint32_t flags);
    bool isCameraAttached() const { return m_cameraNode[0] != 0; }
    const char* getCameraNode() const { return m_cameraNode; }
    // False when every attachment is taken.
    bool attachObj(const void* object, const char* node);
    void detachObj(const void* object, std::uint32_t flags);
    Attachment* findAttachment(const char* node);
    std::uint32_t getAttachmentCount() const { return m_attachmentCount; }

private:
    bool m_loaded = false;
    bool m_playing = false;
    bool m_paused = false;
    char m_asset[kNameSize] = {};
    char m_symbol[kNameSize] = {};
    char m_clip[kNameSize] = {};
    char m_cameraNode[kNameSize] = {};
    std::uint16_t m_character = 0xFFFF;
    float m_range[3] = {};
    std::uint32_t m_playFlags = 0;
    float m_speed = 1.0f;
    float m_speedTime = 0.0f;
    std::uint8_t m_speedCurve = 0;
    float m_root[3] = {};
    float m_rootYaw = 0.0f;
    Attachment m_attachments[kAttachmentCount];
    std::uint32_t m_attachmentCount = 0;
};
