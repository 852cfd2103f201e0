#include "game/battle/battle_afterimage.h"

#include <cstring>

namespace {

void copyName(char (&to)[32], const char* from) {
    std::strncpy(to, from != nullptr ? from : "", sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

}  // namespace

AfterimageSet* AfterimageMgr::findSet(const CharWork* owner) {
    for (AfterimageSet& set : sets) {
        if (set.owner == owner) {
            return &set;
        }
    }
    return nullptr;
}

void afterimageCreate(AfterimageMgr* manager, const CharWork* character, std::int32_t count) {
    if (manager == nullptr || character == nullptr) {
        return;
    }
    AfterimageSet* set = manager->findSet(character);
    if (set == nullptr) {
        AfterimageSet fresh;
        fresh.owner = character;
        if (manager->sets.pushBack(fresh) != Zizuz::ZE_RESULT_NO_ERROR) {
            return;
        }
        set = &manager->sets[manager->sets.count() - 1];
    }
    set->count = count;
}

void afterimageAddAnimeClip(AfterimageMgr* manager, const CharWork* character, const char* clipSet,
                            const char* secondName) {
    AfterimageSet* set = manager != nullptr ? manager->findSet(character) : nullptr;
    if (set != nullptr) {
        copyName(set->clipSet, clipSet);
        copyName(set->secondName, secondName);
    }
}

void afterimageReset(AfterimageMgr* manager, const CharWork* owner) {
    if (manager == nullptr) {
        return;
    }
    for (AfterimageSet& set : manager->sets) {
        if (owner == nullptr || set.owner == owner) {
            set.parameters[0] = -1.0f;
            set.parameters[1] = 0.0f;
        }
    }
}
