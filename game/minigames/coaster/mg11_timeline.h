// A timeline of the coaster ride: the main ("MG11Time") or the event
// ("MG11EVTime") rows of the ride's table, sorted by time, fired one a
// frame against the ride's time. Events bring targets into play, let a
// rider speak, open map objects, change the ride's speed, play sounds,
// show the finish, and stop the timeline (so that the event timeline takes
// over from the main one).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/minigames/coaster/mg11_data_table.h"

// What a timeline asks of its ride.
class Mg11TimelineOwner {
public:
    virtual ~Mg11TimelineOwner() = default;
    // The ride's time (stands still while paused) and work value 36.
    virtual float rideTime() const = 0;
    virtual std::uint32_t rideWork() const = 0;
    // The character on seat 1 or 2.
    virtual std::int16_t seatCharaId(std::int32_t seat) const = 0;
    virtual const Mg11DataTable* table() const = 0;
    // The target at the list index comes into play with its hit points
    // reset; false for an index the list does not hold.
    virtual bool activateTarget(std::int32_t index, float appearTime, float leaveTime) = 0;
    // Whether the target at the list index is the gargoyle (its row's
    // character id 4173).
    virtual bool isGargoyle(std::int32_t index) const = 0;
    // A script hook of the kind; the ride's script is busy while it runs.
    virtual void startScriptHook(std::int32_t kind) = 0;
    virtual void playVoice(std::int16_t voiceId, std::int16_t charaId) = 0;
    // The named map object plays "open1" at the speed with SE 35514 at it;
    // false when the map holds no such object.
    virtual bool openMapObject(const char* name, float speed) = 0;
    // The named map object (when there) plays "wait".
    virtual void resetMapObject(const char* name) = 0;
    virtual void playSe(std::uint16_t id) = 0;
    // A sound at the car, faded in over the seconds (0 at once).
    virtual void playSeAtCar(std::uint16_t id, float fadeIn) = 0;
    virtual void stopSe(std::uint16_t id, float fadeOut) = 0;
    // The scene's playback speed moves to the speed over the seconds
    // (easing kind 3; at once for 0) and becomes the last play speed.
    virtual void moveScenePlaySpeed(float speed, float seconds) = 0;
    virtual float lastPlaySpeed() const = 0;
    // A 2D effect at the screen point: its play work, or -1 when it could
    // not start; whether it still plays; its stop (not at once).
    virtual std::int32_t startScreenEffect(const char* file, float x, float y, float scale) = 0;
    virtual bool isEffectPlaying(std::int32_t work) const = 0;
    virtual void stopEffect(std::int32_t work) = 0;
};

class Mg11Timeline {
public:
    static constexpr std::int16_t kFirstTargetId = 4103;
    static constexpr std::int16_t kGargoyleId = 4173;
    static constexpr std::uint32_t kStopBit = 0x20000000;
    static constexpr std::uint32_t kBothSeatsSpeak = 0x8;
    static constexpr std::int32_t kGargoyleHook = 4;

    explicit Mg11Timeline(Mg11TimelineOwner* owner) : owner(owner) {}
    ~Mg11Timeline() { release(); }
    Mg11Timeline(const Mg11Timeline&) = delete;
    Mg11Timeline& operator=(const Mg11Timeline&) = delete;

    // Takes the rows in table order (the first count of them), sets the last
    // index and sorts them; stopped as asked.
    void create(const MG11TimeData* rows, std::uint16_t count, bool startStopped);
    // One step of a frame; true when the ride is finished: past the last
    // event, or a finish event whose effect has ended.
    bool advance();
    // Back to the first event; every open-object event's object plays
    // "wait"; running again when there are events.
    void reset();
    // Ascending time by an exchange sort (not stable).
    void sortByTime();
    // Frees the event list and stops the finish effect.
    void release();

    Mg11TimelineOwner* owner;
    Zizuz::PArray<const MG11TimeData*> events;
    std::uint16_t currentIndex = 0;
    std::int16_t lastIndex = -1;
    // The finish effect's play work while a finish event waits for it.
    std::int32_t effect = -1;
    bool stopped = false;

private:
    std::int16_t speaker() const;
    void changeSpeed(const MG11TimeData& e);
};
