// The stage shooter's table "t_mg16": its characters with their hit spheres
// and shots, the assists, the enemy formations and, per stage, the course,
// its lighting, the pieces along it and the camera compositions. A few
// values are corrected while the rows are read (speeds, shot sizes, the
// player characters' spheres, sizes scaled by the character's scale); every
// reader sees the corrected values.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

// One character: a player character, an enemy, a boss or a plain one.
struct MG16Chara {
    // charaKind values.
    static constexpr std::int32_t kPlayer = 1;
    static constexpr std::int32_t kEnemy = 2;
    static constexpr std::int32_t kBoss = 3;
    // charaFlags bits from the letters S, D, L, E, F, M and A.
    static constexpr std::uint32_t kFlagS = 0x4;
    static constexpr std::uint32_t kFlagD = 0x8;
    static constexpr std::uint32_t kDropsKind1 = 0x10;
    static constexpr std::uint32_t kDropsKind2 = 0x20;
    static constexpr std::uint32_t kDropsKind3 = 0x40;
    static constexpr std::uint32_t kShielded = 0x80;
    static constexpr std::uint32_t kIntangible = 0x100;

    TableString key;
    TableString modelName;
    TableString aniScriptName;
    float scale = 0.0f;
    float shadowScale = 0.0f;
    float height = 0.0f;
    float aimHeight = 0.0f;
    float markerHeight = 0.0f;
    float standHeight = 0.0f;
    float standDepth = 0.0f;
    // At difficulty 1, 2 and 3.
    std::int32_t maxHp[3] = {};
    float moveScale = 0.0f;
    float knockbackRate = 0.0f;
    std::int32_t moveSpeed = 0;
    std::int32_t points = 0;
    std::int16_t levelValues[4] = {};
    std::int32_t charaKind = 0;
    std::uint32_t charaFlags = 0;
    std::int16_t charaId = -1;
    bool used = false;
};

// One hit sphere of the character with the key.
struct MG16Atari {
    TableString key;
    TableString nodeName;
    TableString nodeName2;
    float radius = 0.0f;
    float offset[3] = {};
    bool used = false;
};

// One support character.
struct MG16Assist {
    std::int32_t assistId = 0;
    float gaugeAmount = 0.0f;
    float duration = 0.0f;
    float shotPowerScale = 0.0f;
    float moveSpeedScale = 0.0f;
    std::int16_t voiceId = 0;
    std::int32_t column7 = 0;
    bool used = false;
};

// One shot of a character.
struct MG16Shot {
    // Any of the low four bits: a player character's shot.
    static constexpr std::uint32_t kPlayerBits = 0xF;
    // How the shot moves and what it hits (shotFlags).
    static constexpr std::uint32_t kNoAim = 0x10;
    static constexpr std::uint32_t kTurnedOffset = 0x20;
    static constexpr std::uint32_t kHoming = 0x40;
    static constexpr std::uint32_t kLobbed = 0x80;
    static constexpr std::uint32_t kLobbedStraight = 0x100;
    static constexpr std::uint32_t kNoSideways = 0x00200000;
    static constexpr std::uint32_t kLevelAim = 0x00400000;
    static constexpr std::uint32_t kAttached = 0x00800000;
    static constexpr std::uint32_t kPiercing = 0x01000000;
    // A player character's special shot.
    static constexpr std::uint32_t kSpecial = 0x02000000;
    static constexpr std::uint32_t kUncancellable = 0x04000000;
    static constexpr std::uint32_t kCharge = 0x08000000;
    static constexpr std::uint32_t kGrouped = 0x10000000;
    static constexpr std::uint32_t kFollowsNode = 0x20000000;
    static constexpr std::uint32_t kAtOnce = 0x40000000;
    static constexpr std::uint32_t kOffsetDirection = 0x80000000;

    // The first character row read before this one with the file's key; null when none.
    const MG16Chara* owner = nullptr;
    std::uint32_t shotFlags = 0;
    std::int32_t bodyEffectId = 0;
    std::int32_t muzzleEffectId = 0;
    std::int32_t hitEffectId = 0;
    std::int32_t shadowEffectId = 0;
    std::int32_t damage = 0;
    TableString startNode;
    TableString aimNode;
    float lifetime = 0.0f;
    float offset[3] = {};
    float speed = 0.0f;
    float power = 0.0f;
    float muzzleEffectScale = 0.0f;
    float hitEffectScale = 0.0f;
    float hitRadius = 0.0f;
    float shadowEffectScale = 0.0f;
    std::int16_t fireSeId = 0;
    std::int16_t hitSeId = 0;
    float fireSeVolume = 0.0f;
    float hitSeVolume = 0.0f;
    float vibrationStrength = 0.0f;
    float vibrationTime = 0.0f;
    bool used = false;

    bool isPlayerShot() const { return (shotFlags & kPlayerBits) != 0; }
    bool has(std::uint32_t bits) const { return (shotFlags & bits) == bits; }
    bool hasAny(std::uint32_t bits) const { return (shotFlags & bits) != 0; }
};

// One enemy of a formation line, from one column string.
struct ArrangeCell {
    std::uint8_t enemyType = 0;
    std::int8_t column = 0;
    std::int8_t heightStep = 0;
    std::uint8_t depthStep = 0;
    std::uint8_t count = 0;
};

// One line of an enemy formation: its group, the second it enters at and
// the enemies of its nine columns (-4 to +4), empty columns left out.
struct MG16Arrange {
    static constexpr std::uint32_t kColumns = 9;

    std::uint16_t group = 0;
    std::uint16_t interval = 0;
    ArrangeCell cells[kColumns];
    std::uint32_t cellCount = 0;
    bool used = false;
};

// A floor strip, an object or an effect along a stage's course.
struct MG16MapPiece {
    static constexpr std::int32_t kFloor = 0;
    static constexpr std::int32_t kObject = 1;
    static constexpr std::int32_t kEffect = 2;

    std::uint16_t stageId = 0;
    std::int32_t pieceKind = 0;
    std::uint8_t blendKind = 0;
    float uSpan = 0.0f;
    float vStep = 0.0f;
    float uScrollSpeed = 0.0f;
    float speed = 0.0f;
    float wrapParam = 0.0f;
    float halfWidth = 0.0f;
    float color[4] = {};
    float addColor[4] = {};
    float offset[3] = {};
    float scale[3] = {};
    float yawDegrees = 0.0f;
    float rightSide = 0.0f;
    float leftSide = 0.0f;
    TableString pieceName;
    std::int32_t pieceEffectId = 0;
    bool used = false;
};

// The course of a stage.
struct MG16MapSet {
    std::uint16_t stageId = 0;
    TableString mapSetName;
    std::int32_t rowCount = 0;
    float rowSpacing = 0.0f;
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    float swayMaxX = 0.0f;
    float swayMaxY = 0.0f;
    float swayHoldY = 0.0f;
    float swayOffsetY = 0.0f;
    float swayMinX = 0.0f;
    float swayMinY = 0.0f;
    float swaySpeed = 0.0f;
    float swaySpeedLimit = 0.0f;
    bool used = false;
};

// The lighting and fog of a stage.
struct MG16MapColor {
    std::uint16_t stageId = 0;
    float fogColor[3] = {};
    float fogNear = 0.0f;
    float fogFar = 0.0f;
    float fogRate = 0.0f;
    float dofRatio = 0.0f;
    float dofRange = 0.0f;
    float lightRotation[3] = {};
    float chrLightRotation[3] = {};
    float lightColor[3] = {};
    float ambientColor[3] = {};
    float glowScale = 0.0f;
    bool used = false;
};

// A camera and lighting composition.
struct MG16Composition {
    static constexpr std::uint32_t kValues = 24;

    std::int32_t compositionId = 0;
    float compositionValues[kValues] = {};
    bool used = false;
};

namespace Mg16 {

class DataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kFormationGroups = 6;

    // Reads "t_mg16"; false (nothing changed) when the file cannot be read.
    bool load();
    // The rows of a table already loaded into the base (load's second half).
    void readRows();

    // The first row, in file order, whose id (not -1) is charaId or whose
    // key equals key (when given); null when none.
    const MG16Chara* findChara(std::int16_t id, const char* key) const;
    // The row of the id; when none, a warning and the row of id 0 (null when
    // there is none either).
    const MG16Composition* findComposition(std::int32_t id) const;
    // A stage's first course and lighting rows; null when none.
    const MG16MapSet* findMapSet(std::uint32_t stage) const;
    const MG16MapColor* findMapColor(std::uint32_t stage) const;
    // Every map piece of a stage, in file order.
    void collectMapPieces(std::uint32_t stage, Zizuz::PArray<const MG16MapPiece*>& pieces) const;
    // The first assist row of the id; null when none.
    const MG16Assist* findAssist(std::int32_t assistId) const;

    Zizuz::PArray<MG16Chara> charas;
    Zizuz::PArray<MG16Atari> ataris;
    Zizuz::PArray<MG16Assist> assists;
    Zizuz::PArray<MG16Shot> shots;
    Zizuz::PArray<MG16Arrange> arranges;
    // The rows of each formation group 0 to 5, in reverse file order.
    Zizuz::PArray<const MG16Arrange*> formationGroups[kFormationGroups];
    // Floors, objects and effects together, in file order.
    Zizuz::PArray<MG16MapPiece> mapPieces;
    Zizuz::PArray<MG16MapSet> mapSets;
    Zizuz::PArray<MG16MapColor> mapColors;
    Zizuz::PArray<MG16Composition> compositions;
};

// The bits of a flag string's letters (other letters set nothing).
std::uint32_t charaFlagLetters(const char* text);
// One formation column string at a column (-4 to +4); false for an empty column.
bool parseArrangeCell(const char* text, std::int8_t column, ArrangeCell& cell);
// The four keys of the party's characters.
bool isPlayerKey(const char* key);

}  // namespace Mg16
