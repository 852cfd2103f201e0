// Counts over the game data's member lists.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

// How many of the first three records of a giant-robot member list hold a
// member (a partner).
std::uint32_t countFilledMembers(const KX3App::VardanList& list);
