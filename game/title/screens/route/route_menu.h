// The story-route selection screen: the three routes as slanted lanes of
// story sections, a cursor over the sections with each route's to-do list,
// and the two ways out, a switch to another route (a system-script function
// performs the jump) or the entry into the Infinity mode. The field owns one
// through the maker the title screens install; the map model, layout and
// cursor movement are in route_menu_map.cpp, the drawing in
// route_menu_render.cpp.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menus.h"
#include "framework/core/lerped_value.h"
#include "game/tables/quest_tables.h"
#include "game/tables/route_menu_table.h"
#include "game/title/field_screens.h"

class EffectPlayWork;
class FieldMap;
struct TextureEntry;
class UIItem_Effect;
class UIItem_LineV;
class UIItem_Sprite;
class UIItem_WaveSprite;
class UIItem_WheelTrim;

// One lane: a route with the pictures of its last active lane row.
struct RouteEntry {
    std::uint16_t route = 0;
    // Borrowed from the table's lane row (valid while the table lives).
    const char* laneImage = "";
    const char* highlightImage = "";
    static constexpr std::uint32_t kTodoCapacity = 8;
    const NaviTextTable::NaviTextData* todo[kTodoCapacity] = {};
    std::uint32_t todoCount = 0;
    float panelAlpha = 0.0f;
};

struct RouteNode {
    static constexpr std::uint32_t kMaxLinks = 2;
    std::uint16_t stepIndex = 0;
    // The route of the lane at this slot's index (lane 0's with fewer lanes).
    std::int16_t laneRoute = 0;
    const RouteMenuTable::SectionData* section = nullptr;
    std::uint16_t chapter = 0;
    // The other slots of the step holding the very same section.
    RouteNode* links[kMaxLinks] = {};
    std::uint32_t linkCount = 0;
    // Layout position for cursor movement: y is three times the screen y.
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    std::uint8_t visible = 0;
};

// One row of the map: a node per route, slot r for route r.
struct RouteStep {
    RouteNode nodes[3];
};

enum RouteMenuState : std::uint32_t { Closed = 0, Switching = 1, EnteringInfinity = 2, Browsing = 3 };

class RouteMenu : public RouteMenuBase {
public:
    static constexpr std::uint32_t kLaneCapacity = 3;

    explicit RouteMenu(FieldMap* field);
    ~RouteMenu() override;
    RouteMenu(const RouteMenu&) = delete;
    RouteMenu& operator=(const RouteMenu&) = delete;

    // A fresh table and the widgets; the field calls it with its scene.
    void create();
    void open(bool nowipe) override;
    void update(float dt) override;
    void render() override;
    // Back to the field (cancel and the hand-over).
    void closeScreen();
    void release() override;
    void releaseAssets();
    bool isActive() const override { return state != Closed; }
    std::uint32_t getState() const override { return state; }
    Progress getProgress() const override;

    const char* getRouteName(std::uint16_t route) const;
    const char* getCurrentRouteName(std::int32_t work);
    bool isRoute2Stage2();
    bool isRoute2Stage3();
    void refreshProgress();
    void playWipe(std::int32_t index);
    void stopWipe(std::int32_t index);

    // The map (route_menu_map.cpp).
    void buildRouteEntries();
    void buildSteps();
    void appendStep(const RouteStep& step);
    void linkSteps();
    void buildTodoLists();
    void findLowestChapter();
    void placeCursorOnOpen();
    void layoutNodes(float moveTime, bool moveCursor, RouteNode* target);
    RouteNode* findNodeInDirection(float horizontal, float vertical);
    void updateCurrentNode();
    void updateHeldBackMarks();
    bool isHeldBack(std::uint16_t route, std::uint16_t order) const;
    std::uint16_t lastReachableStep(std::uint16_t route, std::uint16_t step) const;
    bool isBeforeProgress(std::uint16_t route, std::uint16_t order) const;
    bool isBeyondProgress(std::uint16_t route, std::uint16_t order) const;
    bool isRouteChrActive(const RouteMenuTable::RouteChrData* record) const;
    // The lane carrying the route, or -1.
    std::int32_t laneOf(std::int32_t route) const;
    bool isLaneLockedOut(std::uint16_t route) const;
    bool isLaneClosed(std::uint16_t route) const;
    // 1 past, 2 held back, 0 current, 3 ahead.
    std::uint32_t nodeStatus(std::uint16_t route, std::uint16_t order) const;
    static bool isHidden(const RouteMenuTable::SectionData& section);

    FieldMap* field = nullptr;
    // The field-menu part: the field state the screen saves and gives back.
    FieldMenuBase menuPart;
    RouteMenuTable* table = nullptr;
    UIItem_WaveSprite* background = nullptr;
    TextureEntry* sheets[2] = {};
    TextureEntry* laneTextures[kLaneCapacity] = {};
    TextureEntry* highlightTextures[kLaneCapacity] = {};
    std::uint8_t nowipe = 0;
    std::uint8_t switchConfirm = 0;
    std::uint8_t infinityConfirm = 0;
    RouteMenuState state = Closed;
    float openTime = 0.0f;
    float transitionTime = 0.0f;
    std::uint16_t progress[3] = {};
    std::uint32_t laneIntro = 0;
    float introTimer = 0.0f;
    float highlightPhase = 0.0f;
    float screenFade = -1.5f;
    float laneAlpha[kLaneCapacity] = {};
    float panelAlpha = 0.0f;
    float laneOffset[kLaneCapacity] = {};
    LerpedValue<float> laneSlide[kLaneCapacity];
    LerpedValue<float> scroll;
    LerpedValue<float> screenSlide;
    LerpedValue<float> dim;
    EffectPlayWork* wipes[2] = {};
    UIItem_WaveSprite* cursor = nullptr;
    UIItem_LineV* scrollTrack = nullptr;
    UIItem_LineV* scrollThumb = nullptr;
    UIItem_WheelTrim* wheels[2] = {};
    UIItem_Sprite* captureSprite = nullptr;
    UIItem_Effect* routeEffect = nullptr;
    UIItem_Effect* selectEffects[kLaneCapacity] = {};
    UIItem_Effect* infinityEffect = nullptr;
    std::uint8_t heldBack[3] = {};
    float glow = 0.0f;
    Zizuz::PArray<RouteEntry> lanes;
    Zizuz::PArray<RouteStep> steps;
    std::uint8_t infinityAllowed = 0;
    std::uint8_t infinityPromptShown = 0;
    std::uint16_t currentRoute = 0;
    std::uint16_t lowestChapter = 0;
    std::uint16_t scrollStep = 0;
    std::uint16_t cursorLane = 0;
    std::uint16_t cursorStep = 0;
    std::uint16_t stepExtent = 0;
    RouteNode* currentNode = nullptr;

private:
    void createWidgets();
    void deleteWidgets();
    void updateBrowsing();
    void updateTransition(float dt);
    void confirm();
    void askRouteQuestion(std::uint16_t route, const RouteMenuTable::SectionData* section);
    void startSystemFunction(const char* name);
    void moveCursor(float horizontal, float vertical);
    void message(std::int32_t text);
    // Drawing (route_menu_render.cpp).
    void drawLanes(float baseAlpha, float shift);
    void drawNodes(float baseAlpha, float shift, float (*todoAt)[2]);
    void drawChapterMarks(float baseAlpha, float shift);
    void drawTodoPanels(float baseAlpha, const float (*todoAt)[2]);
    void drawBottomPanel();
    void drawInfinityPrompt();
};

// The field's maker of the screen (installed with the title's objects).
RouteMenuBase* makeRouteMenuScreen(FieldScene* field);
