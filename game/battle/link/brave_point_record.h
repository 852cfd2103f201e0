// The brave points the link data keep between battles, as a record with a
// maximum: 5 once scenario flag 1027 is set, else 2 (a giant-robot battle,
// which sets its own maximum, is the battle's). Setting and adding never
// exceed the maximum.
#pragma once

#include <cstdint>

class LinkDataMgr;

struct BravePointLimits {
    bool flag1027 = false;
};

std::uint8_t getMaxBravePoints(const BravePointLimits& limits);
std::uint8_t getBravePoints(const LinkDataMgr& link);
void setBravePoints(LinkDataMgr& link, std::uint32_t points, const BravePointLimits& limits);
void addBravePoints(LinkDataMgr& link, std::uint32_t points, const BravePointLimits& limits);
