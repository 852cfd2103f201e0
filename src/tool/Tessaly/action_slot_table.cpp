// The key button ids of the key assignment dialog.
#include "src/tool/Tessaly/action_slot_table.h"

namespace Tessaly {

const int kActionSlotTable[kActionCount][kKeyColumnCount] = {
    {1025, 1104, 1119}, {1026, 1105, 1120}, {1092, 1107, 1170}, {1093, 1108, 1171}, {1094, 1109, 1172},
    {1095, 1110, 1173}, {1098, 1113, 1176}, {1099, 1114, 1177}, {1096, 1111, 1174}, {1097, 1112, 1175},
    {1100, 1115, 1178}, {1101, 1116, 1179}, {1029, 1039, 1158}, {1030, 1040, 1159}, {1031, 1041, 1160},
    {1032, 1042, 1161}, {1033, 1043, 1162}, {1034, 1151, 1163}, {1035, 1152, 1164}, {1036, 1153, 1165},
    {1044, 1154, 1166}, {1045, 1155, 1167}, {1046, 1156, 1168}, {1047, 1157, 1169}, {1102, 1117, 1180},
    {1103, 1118, 1181},
};

bool findActionSlot(int controlId, int& action, int& column) {
    // Columns are searched first to last, as the capture stores codes.
    for (int c = 0; c < kKeyColumnCount; ++c) {
        for (int a = 0; a < kActionCount; ++a) {
            if (kActionSlotTable[a][c] == controlId) {
                action = a;
                column = c;
                return true;
            }
        }
    }
    return false;
}

}  // namespace Tessaly
