// How the field spreads the front members' link positions. The link data
// sits with the widget library above the field, which installs the spread
// at start-up; until it does, the positions stay where they are.
#pragma once

#include <cstdint>

// Moves the listed members' positions apart, all but the fixed one (-1
// none).
using LinkPositionSpread = void (*)(const std::uint16_t* members, std::uint32_t count, std::int32_t fixed);
void setLinkPositionSpread(LinkPositionSpread spread);
LinkPositionSpread getLinkPositionSpread();
