// The character viewer the field starts for its scripts. The viewer mode
// itself sits above the field and the widgets (game/title/viewer) and
// installs its maker at start-up; without a maker a start finishes the
// viewer at once, so that a script waiting for it goes on.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FieldMap;

namespace CharaViewer {

class Viewer : public Zizuz::PMemoryBase {
public:
    // The viewer states a replay and a script see: Idle before a start and
    // after a finish, Ended once the player has left it.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kFinished = 20;

    // The viewer mode's work: started, stepped, drawn and finished by the
    // viewer that owns it.
    class Impl : public Zizuz::PMemoryBase {
    public:
        virtual ~Impl() = default;
        virtual void start() = 0;
        // False when a map change was requested instead of the end.
        virtual bool finish() = 0;
        virtual void update(float dt) = 0;
        virtual void render() = 0;
        // The current state of the viewer's state stack.
        virtual std::int32_t getState() const = 0;
        // Where the viewer stands, as replays record it.
        struct Progress {
            std::int32_t state = 0;
            std::int32_t menuState = 0;
            std::int32_t menuRow = 0;
            std::int32_t charaState = 0;
            float yaw = 0.0f;
            float pitch = 0.0f;
            float distance = 0.0f;
        };
        virtual Progress getProgress() const { return {}; }
    };
    using ImplMaker = Impl* (*)(FieldMap* field);
    // Null takes the maker away.
    static void setImplMaker(ImplMaker maker);

    explicit Viewer(FieldMap* field = nullptr);
    virtual ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    void start();
    bool finish();
    void update(float dt);
    void render();
    bool isDone() const { return getState() == kFinished; }
    // From its start to its finish the viewer places the field camera
    // itself: the field's camera step leaves it alone.
    bool drivesCamera() const { return m_impl != nullptr && m_impl->getState() != kIdle; }
    bool isFinished() const { return isDone(); }
    std::int32_t getState() const { return m_impl != nullptr ? m_impl->getState() : m_state; }
    Impl::Progress getProgress() const;
    Impl* getImpl() const { return m_impl; }

private:
    Impl* m_impl = nullptr;
    std::int32_t m_state = kIdle;
};

}  // namespace CharaViewer
