// The route screen's map: lanes from the lane rows, steps from the sections
// in story order, the links of shared sections, the per-lane to-do lists and
// extent, the layout of the nodes, being held back and the cursor's moves.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camp/active_todo.h"
#include "game/script/script_world.h"
#include "game/title/screens/route/route_menu.h"
#include "game/ui/ui_wave.h"

namespace {

using Section = RouteMenuTable::SectionData;

// Builds and queries the grid the cursor moves over: lanes come from the active lane rows, steps
// from the shown sections sorted by order, and the other methods work on those two arrays and on
// progress. Lanes and steps must exist before linkSteps, and layoutNodes must have placed the
// nodes before findNodeInDirection or updateCurrentNode can give useful answers. Section pointers
// are borrowed from the table, while links and currentNode point into the steps array, so
// rebuilding the steps ends their life.
constexpr std::uint32_t kMapRouteWork = 92;
constexpr std::uint16_t kInfinityModeFlag = 29256;
// Start value of the previous order in buildSteps, before a section has been seen.
constexpr std::uint16_t kNoOrder = 0xFFFF;
constexpr std::uint16_t kFirstLowestChapter = 6;

// Only a requirement with a route set counts; B is looked at only with A.
bool hasUnmetNeed(const RouteMenuTable& table, const Section& s) {
    if (s.needMaskA == 0) {
        return false;
    }
    if (!table.isRequirementMet(s.needMaskA, s.needOrderA)) {
        return true;
    }
    // Both requirements must hold: with A met, an unmet B still answers true, and a B mask of 0
    // means there is no second requirement.
    return s.needMaskB != 0 && !table.isRequirementMet(s.needMaskB, s.needOrderB);
}

}  // namespace

bool RouteMenu::isRouteChrActive(const RouteMenuTable::RouteChrData* record) const {
    return table != nullptr && table->isRouteChrActive(record);
}

// Lane indices and route numbers differ, since lanes stand in the order their first active row was
// met; a caller holding a route needs this search before indexing lanes.
std::int32_t RouteMenu::laneOf(std::int32_t route) const {
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        if (lanes[i].route == route) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// progress[route] holds the order the route has reached. With progress 20, order 10 is before it,
// 30 is beyond it and 20 is neither; a route above 2 answers false both here and in
// isBeyondProgress.
bool RouteMenu::isBeforeProgress(std::uint16_t route, std::uint16_t order) const {
    return route < 3 && order < progress[route];
}

bool RouteMenu::isBeyondProgress(std::uint16_t route, std::uint16_t order) const {
    return route < 3 && order > progress[route];
}

void RouteMenu::buildRouteEntries() {
    (void)lanes.reset();
    if (table == nullptr) {
        return;
    }
    for (const RouteMenuTable::RouteChrData& row : table->routeChrs) {
        if (!isRouteChrActive(&row)) {
            continue;
        }
        // A route that already has a lane takes the pictures of this later row but keeps its
        // place, so the last active row decides the pictures and the first one the lane's
        // position.
        const std::int32_t lane = laneOf(row.route);
        if (lane >= 0) {
            lanes[lane].laneImage = row.laneImage.text();
            lanes[lane].highlightImage = row.highlightImage.text();
            continue;
        }
        // Routes 0 to 2 only, one lane each.
        if (row.route > 2 || lanes.count() == kLaneCapacity) {
            continue;
        }
        RouteEntry entry;
        entry.route = row.route;
        entry.laneImage = row.laneImage.text();
        entry.highlightImage = row.highlightImage.text();
        (void)lanes.pushBack(entry);
    }
}

void RouteMenu::appendStep(const RouteStep& step) { (void)steps.pushBack(step); }

void RouteMenu::buildSteps() {
    (void)steps.reset();
    // currentNode points into the steps just dropped, so it must not outlive them.
    currentNode = nullptr;
    if (table == nullptr) {
        return;
    }
    Zizuz::PArray<const Section*> shown;
    for (const Section& s : table->sections) {
        if (s.isShown()) {
            (void)shown.pushBack(&s);
        }
    }
    // An exchange sort: every later record with a strictly smaller order is
    // swapped into the position.
    for (std::uint32_t i = 0; i < shown.count(); ++i) {
        // Equal orders need not keep their table order: 2a, 2b, 1 becomes 1, 2b, 2a. As the last
        // record of an order wins a slot below, another sorting method can change the map.
        for (std::uint32_t j = i + 1; j < shown.count(); ++j) {
            if (shown[j]->order < shown[i]->order) {
                const Section* swap = shown[i];
                shown[i] = shown[j];
                shown[j] = swap;
            }
        }
    }
    std::uint16_t previous = kNoOrder;
    for (const Section* s : shown) {
        // The count check opens the first step even if the first section's order equals kNoOrder;
        // without it, steps[count - 1] below would index an empty array.
        if (s->order != previous || steps.count() == 0) {
            RouteStep step;
            for (RouteNode& node : step.nodes) {
                // Read before the append, so the count is the index this step is about to get.
                node.stepIndex = static_cast<std::uint16_t>(steps.count());
            }
            appendStep(step);
            previous = s->order;
        }
        RouteStep& last = steps[steps.count() - 1];
        // Bit r fills slot r: a mask of 5 puts the same section pointer into slots 0 and 2, which
        // linkSteps later recognises as shared.
        for (std::uint32_t bit = 0; bit < 3; ++bit) {
            // A later section of the same order takes the slot over.
            if ((s->routeMask & (1u << bit)) != 0) {
                last.nodes[bit].section = s;
            }
        }
    }
}

// Needs the finished lanes and steps, because laneRoute is copied from a lane and the links are
// addresses of nodes inside steps. Derived fields are reset first, so a second run on the same
// steps does not double the links.
void RouteMenu::linkSteps() {
    for (RouteStep& step : steps) {
        for (std::uint32_t k = 0; k < 3; ++k) {
            RouteNode& node = step.nodes[k];
            const std::uint32_t lane = k < lanes.count() ? k : 0;
            node.laneRoute = lanes.count() != 0 ? static_cast<std::int16_t>(lanes[lane].route) : 0;
            node.visible = 0;
            node.linkCount = 0;
            node.scale = 1.0f;
            node.chapter = 0;
        }
        for (std::uint32_t k = 0; k < 3; ++k) {
            RouteNode& node = step.nodes[k];
            if (node.section == nullptr) {
                continue;
            }
            if (table != nullptr) {
                // The first definition with the section's order gives the chapter; without a match
                // it stays 0.
                for (const RouteMenuTable::SectionDefData& def : table->sectionDefs) {
                    if (def.order == node.section->order) {
                        node.chapter = def.chapter;
                        break;
                    }
                }
            }
            for (std::uint32_t other = 0; other < 3; ++other) {
                // Compares record addresses, so two different sections of equal order are not
                // linked. A section on two routes gives both nodes one link; one on all three
                // gives two each, the capacity of links.
                if (other != k && step.nodes[other].section == node.section && node.linkCount < RouteNode::kMaxLinks) {
                    node.links[node.linkCount++] = &step.nodes[other];
                }
            }
        }
    }
}

// Walks the route's sections in story order and answers true at the first unmet need before the
// asked one. With orders 10, 20, 30 and an unmet need on 20, order 20 is free and 30 is held back.
bool RouteMenu::isHeldBack(std::uint16_t route, std::uint16_t order) const {
    if (route > 2 || table == nullptr) {
        return false;
    }
    for (const RouteStep& step : steps) {
        const Section* s = step.nodes[route].section;
        if (s == nullptr) {
            continue;
        }
        // The section's own requirements hold back only what follows it.
        if (s->order == order) {
            return false;
        }
        if (hasUnmetNeed(*table, *s)) {
            return true;
        }
    }
    return false;
}

// Answers the step itself if the route has a section there within its progress, else the nearest
// earlier step that does, else 0. With sections at steps 0, 2 and 5 and progress reaching step 2,
// asking for 5 gives 2. A step past the end comes back unchanged.
std::uint16_t RouteMenu::lastReachableStep(std::uint16_t route, std::uint16_t step) const {
    std::uint16_t last = 0;
    for (std::uint32_t j = 0; j < steps.count(); ++j) {
        const Section* s = route < 3 ? steps[j].nodes[route].section : nullptr;
        const bool reachable = s != nullptr && !isBeyondProgress(route, s->order);
        if (j == step) {
            return reachable ? step : last;
        }
        if (reachable) {
            last = static_cast<std::uint16_t>(j);
        }
    }
    return step;
}

// Uses the field's to-do widget as a calculator: per lane it sets that route as the current one,
// rebuilds the widget and keeps pointers to the resulting rows. The saved route work, the widget's
// list and the Infinity flag are put back at the end, so an early return added in between must
// restore them too. The same pass finds stepExtent, the number of steps the farthest lane reaches.
void RouteMenu::buildTodoLists() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const std::int32_t savedRoute = app->getWork(kMapRouteWork);
    const bool infinity = app->checkFlag(kInfinityModeFlag);
    if (infinity) {
        app->resetFlag(kInfinityModeFlag);
    }
    stepExtent = 0;
    ScriptFieldMap* scriptField = getFieldMap();
    UIItem_ActiveTodo* todo = scriptField != nullptr ? scriptField->getActiveTodo() : nullptr;
    const NaviTextTable* navi = app->getTables().naviText;
    for (RouteEntry& lane : lanes) {
        const std::uint16_t r = lane.route;
        std::uint32_t extent = 0;
        for (std::uint32_t j = 0; j < steps.count(); ++j) {
            const Section* s = steps[j].nodes[r].section;
            if (s == nullptr) {
                continue;
            }
            if (isBeyondProgress(r, s->order)) {
                break;
            }
            // The first held-back section still counts towards the extent, but the walk ends
            // there: if it is at step 2, the extent is 3.
            if (isHeldBack(r, s->order)) {
                extent = j + 1;
                break;
            }
            extent = j + 1;
        }
        if (extent > stepExtent) {
            stepExtent = static_cast<std::uint16_t>(extent);
        }
        // The work holds a bit mask, not a route number: route 2 is written as 4. It has to be set
        // before the rebuild below.
        app->setWork(kMapRouteWork, static_cast<std::int32_t>(1u << r));
        lane.panelAlpha = 0.0f;
        lane.todoCount = 0;
        if (todo == nullptr || navi == nullptr) {
            continue;
        }
        todo->rebuild(navi);
        for (std::uint32_t n = 0; n < todo->count; ++n) {
            const NaviTextTable::NaviTextData* row = navi->find(todo->at(n));
            // Rows without text and rows past the eighth are dropped.
            if (row != nullptr && !row->text.empty() && lane.todoCount < RouteEntry::kTodoCapacity) {
                lane.todo[lane.todoCount++] = row;
            }
        }
    }
    app->setWork(kMapRouteWork, savedRoute);
    if (todo != nullptr && navi != nullptr) {
        // Runs after the saved route is back, so the widget does not keep the last lane's list.
        todo->rebuild(navi);
    }
    if (infinity) {
        app->setFlag(kInfinityModeFlag);
    }
}

// Takes the smallest chapter among the lanes' current sections; drawChapterMarks leaves out
// chapters above it. Lanes at chapters 4 and 2 and one with kNoChapter give 2.
void RouteMenu::findLowestChapter() {
    lowestChapter = kFirstLowestChapter;
    if (table == nullptr) {
        return;
    }
    for (const RouteEntry& lane : lanes) {
        if (lane.route > 2) {
            continue;
        }
        const RouteMenuTable::SectionDefData* found = nullptr;
        for (const RouteMenuTable::SectionDefData& def : table->sectionDefs) {
            if (def.order == progress[lane.route]) {
                found = &def;
                break;
            }
        }
        // Progress that matches no definition forces 0, and a later lane cannot raise it again.
        if (found == nullptr) {
            lowestChapter = 0;
        } else if (found->chapter != RouteMenuTable::kNoChapter && found->chapter < lowestChapter) {
            lowestChapter = found->chapter;
        }
    }
}

void RouteMenu::placeCursorOnOpen() {
    const std::int32_t lane = laneOf(currentRoute);
    if (lane >= 0) {
        cursorLane = static_cast<std::uint16_t>(lane);
    }
    cursorStep = 0;
    scrollStep = 0;
    if (currentRoute > 2) {
        return;
    }
    for (std::uint32_t j = 0; j < steps.count(); ++j) {
        const Section* s = steps[j].nodes[currentRoute].section;
        if (s != nullptr && s->order == progress[currentRoute]) {
            cursorStep = lastReachableStep(currentRoute, static_cast<std::uint16_t>(j));
            break;
        }
    }
    // A start farther down than the fourth row is scrolled so that the cursor sits in that row:
    // step 6 gives scroll 3, which is row 3 at y 742.
    if (cursorStep >= 4) {
        scrollStep = static_cast<std::uint16_t>(cursorStep - 3);
        scroll.set(static_cast<float>(scrollStep), 0.0f, 0);
    }
}

// With a target, the pass looks up the target's lane and step and stores them as the cursor;
// without one, moveCursor sends the cursor widget to the stored place. Positions follow
// scrollStep, not the animated scroll value.
void RouteMenu::layoutNodes(float moveTime, bool moveCursor, RouteNode* target) {
    const float n = static_cast<float>(lanes.count());
    // Centres the lane block: lanes are 976 wide and overlap by 576, so they sit 400 apart. Three
    // lanes span 1776, giving base 387 and node x of 770, 1170 and 1570.
    const float base = 1275.0f - (n * 976.0f - (n - 1.0f) * 576.0f) / 2.0f;
    for (const RouteEntry& lane : lanes) {
        for (RouteStep& step : steps) {
            step.nodes[lane.route].visible = 0;
        }
    }
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        const std::uint16_t r = lanes[i].route;
        for (std::uint32_t j = 0; j < steps.count(); ++j) {
            RouteNode& node = steps[j].nodes[r];
            if (node.section == nullptr) {
                continue;
            }
            if (isBeyondProgress(r, node.section->order)) {
                break;
            }
            float x = base + 400.0f * static_cast<float>(i) + 383.0f;
            if (node.linkCount != 0) {
                float direction = 1.0f;
                // A section shared by two neighbouring lanes sits between them: 770 + 202 = 972
                // seen from lane 0, 1170 - 202 = 968 from lane 1. A linked route without a lane
                // counts as lane 0 here.
                for (std::uint32_t k = node.linkCount; k-- > 0;) {
                    const std::int32_t other = laneOf(node.links[k]->laneRoute);
                    if ((other < 0 ? 0 : other) < static_cast<std::int32_t>(i)) {
                        direction = -1.0f;
                        break;
                    }
                }
                x = node.linkCount > 1 ? 1170.0f : x + 202.0f * direction;
            }
            const float row = static_cast<float>(j) - static_cast<float>(scrollStep);
            const float screenY = 322.0f + 140.0f * row;
            node.x = x;
            // Tripling y puts steps 420 units apart against 400 between lanes, so the distances in
            // findNodeInDirection weigh both directions about alike.
            node.y = 3.0f * screenY;
            node.visible = 1;
            if (target != nullptr) {
                if (&node == target) {
                    cursorLane = static_cast<std::uint16_t>(i);
                    cursorStep = static_cast<std::uint16_t>(j);
                    // Ends this lane only: its later steps keep visible 0 and their former
                    // position, while the remaining lanes are still laid out.
                    break;
                }
            } else if (moveCursor && i == cursorLane && j == cursorStep) {
                if (cursor != nullptr) {
                    cursor->moveTo(x - 38.0f * row - 248.0f, screenY - 32.0f, moveTime, 2);
                }
                break;
            }
        }
    }
}

// A node not visible in its own lane is replaced by the first visible node sharing its section; if
// there is none, it stays current. A cursor outside the arrays leaves null, which
// findNodeInDirection and drawBottomPanel check for.
void RouteMenu::updateCurrentNode() {
    currentNode = nullptr;
    if (cursorLane >= lanes.count() || cursorStep >= steps.count()) {
        return;
    }
    RouteNode* node = &steps[cursorStep].nodes[lanes[cursorLane].route];
    currentNode = node;
    if (node->visible != 0) {
        return;
    }
    for (std::uint32_t k = 0; k < node->linkCount; ++k) {
        if (node->links[k]->visible != 0) {
            currentNode = node->links[k];
            return;
        }
    }
}

// The marks are a snapshot read by drawNodes, so they need a new run when progress or the
// requirements change.
void RouteMenu::updateHeldBackMarks() {
    for (const RouteEntry& lane : lanes) {
        const std::uint16_t r = lane.route;
        heldBack[r] = 0;
        for (const RouteStep& step : steps) {
            const Section* s = step.nodes[r].section;
            if (s == nullptr) {
                continue;
            }
            if (isBeyondProgress(r, s->order)) {
                break;
            }
            if (isHeldBack(r, s->order)) {
                heldBack[r] = 1;
                break;
            }
        }
    }
}

// The axes are compared with exactly 0, so a purely sideways or vertical move must pass a true
// zero on the other one. Sideways prefers the nearest node on the same step, vertical the nearest
// in the same lane; failing that, the nearest node in the direction is taken. Null means there is
// no current node or nothing lies that way.
RouteNode* RouteMenu::findNodeInDirection(float h, float v) {
    RouteNode* current = currentNode;
    if (current == nullptr) {
        return nullptr;
    }
    struct Best {
        RouteNode* node = nullptr;
        // Also a cut-off: a candidate 10000 or more units away is not taken. On equal distances
        // the first one met stays.
        float distance = 10000.0f;
        void offer(RouteNode* candidate, float d) {
            if (d < distance) {
                node = candidate;
                distance = d;
            }
        }
    };
    Best any;
    Best sameLane;
    Best sameStep;
    // Walks the candidates in lane and step order.
    const auto eachCandidate = [&](auto&& visit) {
        for (const RouteEntry& lane : lanes) {
            const std::uint16_t r = lane.route;
            for (RouteStep& step : steps) {
                RouteNode& node = step.nodes[r];
                if (node.section == nullptr) {
                    continue;
                }
                if (isBeyondProgress(r, node.section->order)) {
                    break;
                }
                // A linked node remains a candidate while not visible, since updateCurrentNode can
                // resolve it to a visible partner.
                if ((node.visible == 0 && node.linkCount == 0) || &node == current ||
                    (v == 0.0f && node.laneRoute == current->laneRoute)) {
                    continue;
                }
                const float dy = node.y - current->y;
                const float dx = node.x - current->x;
                // The dot product is positive for nodes ahead: with v = 1 and h = 0, a node 420
                // below and 400 aside passes, while one on the same row gives 0 and is dropped.
                if (dy * v + dx * h <= 0.0f) {
                    continue;
                }
                visit(node, std::sqrt(dx * dx + dy * dy));
            }
        }
    };
    eachCandidate([&](RouteNode& node, float d) {
        any.offer(&node, d);
        if (node.laneRoute == current->laneRoute) {
            sameLane.offer(&node, d);
        }
        if (node.stepIndex == current->stepIndex) {
            sameStep.offer(&node, d);
        }
    });
    if (v == 0.0f && sameStep.node != nullptr) {
        return sameStep.node;
    }
    if (h == 0.0f && sameLane.node != nullptr) {
        return sameLane.node;
    }
    RouteNode* answer = any.node;
    if (answer != nullptr && v == 0.0f) {
        const float bestDistance = any.distance;
        // Near ties on a sideways move go to the lower row: of distances 580 and 595, the larger
        // step index wins. Comparing with the fixed best distance keeps the 20-unit window from
        // drifting as the answer changes.
        eachCandidate([&](RouteNode& node, float d) {
            if (std::fabs(d - bestDistance) <= 20.0f && node.stepIndex > answer->stepIndex) {
                answer = &node;
            }
        });
    }
    return answer;
}
