// A named phase group: objects drawing random, ever-advancing phases from
// it so that their animations do not run in step. A group owns its name and
// its member array; the field map's list owns the groups.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class ObjectBase;

struct PhaseGroup : Zizuz::PMemoryBase {
    PhaseGroup() = default;
    ~PhaseGroup() { delete[] name; }
    PhaseGroup(const PhaseGroup&) = delete;
    PhaseGroup& operator=(const PhaseGroup&) = delete;
    // A null member matches any object.
    bool hasMember(const ObjectBase* object) const;

    char* name = nullptr;
    float phase = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    Zizuz::PArray<ObjectBase*> members;
};

// The field map's list of groups; it deletes what it still holds.
struct PhaseGroupList {
    PhaseGroupList() = default;
    ~PhaseGroupList() { clear(); }
    PhaseGroupList(const PhaseGroupList&) = delete;
    PhaseGroupList& operator=(const PhaseGroupList&) = delete;
    void clear() {
        for (PhaseGroup* group : groups) {
            delete group;
        }
        groups.reset();
    }
    Zizuz::PArray<PhaseGroup*> groups;
};
