// What each balloon kind shows: its effect, height, facing test, placement
// and sound.
#include "game/draw/popups/popup.h"

namespace {

// Shared by the rows that use a small negative height delta; the other rows use 0.
constexpr float kLow = -0.015f;

// The index is the kind, so a row's position is part of its meaning and inserting one renumbers
// those after it. Effect numbers can't be worked out from the kind: 1072 at kind 22 is followed by
// 1030 at kind 23. Kinds 23 to 39 share placement 2, no facing test and sound 0.
constexpr PopupKind kKinds[Popup::kKindCount] = {
    {1050, 0.0f, false, 1, 12052}, {1051, 0.0f, false, 1, 12051}, {1052, 0.0f, false, 1, 12053},
    {1053, 0.0f, true, 1, 12062},  {1054, 0.0f, true, 1, 12062},  {1055, 0.0f, true, 1, 12050},
    {1056, 0.0f, true, 1, 12050},  {1057, 0.0f, true, 0, 12061},  {1058, 0.0f, true, 1, 12060},
    {1059, 0.0f, false, 1, 0},     {1060, 0.0f, false, 1, 0},     {1061, 0.0f, false, 1, 0},
    {1062, 0.0f, true, 1, 12059},  {1063, 0.0f, true, 1, 0},      {1064, 0.0f, true, 1, 12063},
    {1065, 0.0f, true, 1, 12050},  {1066, 0.0f, true, 1, 12050},  {1067, 0.0f, false, 1, 12051},
    {1068, 0.0f, false, 0, 12055}, {1069, 0.0f, false, 1, 0},     {1070, 0.0f, true, 1, 12056},
    {1071, 0.0f, false, 1, 12051}, {1072, 0.0f, true, 1, 65535},  {1030, kLow, false, 2, 0},
    {1031, kLow, false, 2, 0},     {1032, 0.0f, false, 2, 0},     {1034, 0.0f, false, 2, 0},
    {1035, 0.0f, false, 2, 0},     {1038, kLow, false, 2, 0},     {1039, kLow, false, 2, 0},
    {1040, kLow, false, 2, 0},     {1037, kLow, false, 2, 0},     {1036, 0.0f, false, 2, 0},
    {1041, 0.0f, false, 2, 0},     {1042, kLow, false, 2, 0},     {1043, kLow, false, 2, 0},
    {1044, kLow, false, 2, 0},     {1045, kLow, false, 2, 0},     {1046, kLow, false, 2, 0},
    {1047, kLow, false, 2, 0},
};

}  // namespace

// Negative kinds and kinds from 40 up give null, kFree (255) included, so the result must be
// tested before the row is read.
const PopupKind* Popup::findKind(std::int32_t kind) {
    return kind >= 0 && static_cast<std::uint32_t>(kind) < kKindCount ? &kKinds[kind] : nullptr;
}
