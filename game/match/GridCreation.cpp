/*
 * Builds the hexagonal arena and keeps its settings on the HexGrid singleton. CreateGrid runs the
 * whole build in order: it picks the palette, tags tiles, prepares the tile archetype, clears the
 * old arena, makes one transform entity per side, and adds an instanced floor group. It then makes
 * each side's tiles in side order, so a tile's number is the count of tiles on earlier sides plus
 * its index within its own side. TileColumns and RandomTile both rely on that numbering. Level
 * records carry the settings and palette between machines, and applied settings take effect at the
 * next CreateGrid.
 */
#include "game/match/GridCreation.h"

#include "engine/collision/CollisionTable.h"
#include "engine/collision/SpatialCollisionMgr.h"
#include "engine/core/ArchetypeRegistry.h"
#include "engine/core/EntityManager.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformCompManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/net/NetworkMgr.h"
#include "engine/render/InstancedRenderableManager.h"
#include "game/arena/HexGrid.h"
#include "game/arena/Palette.h"
#include "game/components/tile/TileColumns.h"
#include "game/components/tile/TileLogicComponent.h"
#include "game/match/FloorTileArchetype.h"
#include "game/match/LevelRecord.h"

#include <GL/glew.h>
#include <algorithm>
#include <iostream>

namespace GridCreation {
namespace {

constexpr std::uint32_t kDefaultRows = 10;
constexpr HexGrid::SideValues kDefaultCols = {19, 34, 19, 19, 34, 19};
// x is the hexagon size used for spacing and TileColumns' reach, and y is the column height. With
// 2.5, rows sit 5 units apart.
const glm::vec3 kDefaultTileScale{2.5f, 40.0f, 2.5f};

bool ValidSide(int side) { return side >= 0 && side < HexLayout::kSideCount; }

// Tiles pass through each other: they are never tested against one another.
void EnsureTileTag()
{
    // Both SetDefaultSettings and CreateGrid call this, so an arena built from applied record
    // settings also has the tag.
    Engine::CollisionTable& table = Engine::CollisionTable::GetInstance();
    table.AddTag("Tile");
    table.SetPair("Tile", "Tile", Engine::CollisionTable::kIgnore);
}

// Without a GL context (tools, benchmarks) the arena is built all the same;
// only its instance buffers wait for the first draw.
bool GraphicsReady() { return glGenBuffers != nullptr; }

Engine::EntityHandle CreateFloor()
{
    // The group entity is returned even without its renderable, so grid.floor still names an
    // entity for ClearGrid to destroy.
    const Engine::EntityHandle group = Engine::EntityMgr::GetInstance().CreateEntity();
    Engine::InstancedRenderable* floor = Engine::InstancedRenderableManager::GetInstance().AddComponent(group).component;
    if (!floor)
        return group;
    floor->mModelName.value = "Hexagon";
    floor->mShaderName.value = "Default_Instanced";
    floor->mMaterialName.value = "TileNoBlur";
    floor->mCameraTarget.value = -1;
    floor->ResolveResources();
    return group;
}

// Every tile becomes an instance of the floor and learns its number.
void NumberTiles(HexGrid& grid)
{
    Engine::InstancedRenderable* floor = Engine::InstancedRenderableManager::GetInstance().GetCompPtr(grid.floor);
    // The loop index is the tile number, and it is valid because CreateGrid appended the sides'
    // tiles in side order.
    for (std::size_t i = 0; i < grid.tiles.size(); ++i) {
        if (floor)
            floor->AddInstance(grid.tiles[i]);
        if (TileLogicComponent* tile = Engine::LogicManager::GetCompPtr<TileLogicComponent>(grid.tiles[i]))
            tile->mTileNumber = i;
    }
    // Instances are all added before the buffers are set up. Without GL, the buffers wait for the
    // first draw.
    if (floor && GraphicsReady())
        floor->SetupInstanceBuffers();
}

// A tile made from the archetype, placed on its side; null when no entity
// is free or the archetype is missing.
Engine::EntityHandle MakeTile(const std::string& archetype, const glm::vec3& position, const SideAxes& axes,
                              Engine::EntityHandle sideEntity)
{
    Engine::EntityHandle tile = Engine::EntityMgr::GetInstance().CreateEntity();
    if (tile.IsNull())
        return tile;
    // When the archetype fails to load, the entity is discarded at once and a null handle is
    // returned. CreateTiles takes that null as the signal to stop the side.
    if (!Engine::ArchetypeRegistry::GetInstance().LoadArchetype(archetype, tile)) {
        FloorTileArchetype::DiscardNow(tile);
        return Engine::EntityHandle();
    }
    Engine::Transform::PositionRef(tile) = position;
    Engine::Transform::UpRef(tile) = axes.up;
    Engine::Transform::ForwardRef(tile) = axes.forward;
    Engine::Transform::SetParent(tile, sideEntity);
    // The collider is updated last, after position, axes and parent are set, so it matches the
    // placed tile.
    Engine::SpatialCollisionMgr::GetInstance().UpdateCollider(tile);
    return tile;
}

} // namespace

void LoadArenaPalette()
{
    const NetworkMgr& network = NetworkMgr::GetInstance();
    // Only a host or an offline game rolls the palette. A client keeps the index it got from
    // ApplyLevelSettings.
    const bool client = network.connected && !network.server;
    if (!client)
        PaletteIndex = Engine::Random::Next() % static_cast<int>(kArenaPaletteCount);
    // A negative remainder or a bad index from a record lands here and leaves the current colours
    // unchanged.
    if (PaletteIndex < 0 || PaletteIndex >= static_cast<std::int32_t>(kArenaPaletteCount)) {
        std::cerr << "[GridCreation] No arena palette " << PaletteIndex << "; the colours stay as they were.\n";
        return;
    }
    CurrentPalette.LoadFromFile(kArenaPaletteFiles[PaletteIndex]);
}

void SetDefaultSettings()
{
    HexGrid& grid = HexGrid::GetInstance();
    grid.rows.fill(kDefaultRows);
    grid.cols = kDefaultCols;
    grid.sideOffset.fill(0.0f);
    for (int side = 0; side < HexLayout::kSideCount; ++side)
        grid.sideCentres[side] = HexLayout::kSides[side].centre;
    grid.tileScale = kDefaultTileScale;
    grid.immovableTiles.clear();
    // Setting the goal to -1 means there is no goal tile. CreateTiles refills the edge lists
    // below.
    grid.goalTile = -1;
    EnsureTileTag();
    for (std::vector<std::int32_t>& edges : grid.edgeTiles)
        edges.clear();
}

void CreateGrid()
{
    HexGrid& grid = HexGrid::GetInstance();
    LoadArenaPalette();
    EnsureTileTag();
    FloorTileArchetype::CreateFloorTiles(kTileArchetype, grid.tileScale);
    // ClearGrid must run before InitSideSlots, which replaces grid.sides with fresh entities.
    ClearGrid();
    InitSideSlots();
    grid.floor = CreateFloor();
    for (int side = 0; side < HexLayout::kSideCount; ++side) {
        const std::vector<Engine::EntityHandle> made = CreateTiles(grid.rows[side], grid.cols[side], grid.sideOffset[side],
                                                                   grid.sideCentres[side], side, kTileArchetype,
                                                                   grid.sides[side]);
        grid.tiles.insert(grid.tiles.end(), made.begin(), made.end());
    }
    // The side frames are read only after every side's tiles exist, in the order forward, up,
    // right.
    for (int side = 0; side < HexLayout::kSideCount; ++side) {
        const Engine::EntityHandle entity = grid.sides[side];
        grid.sideFrames[side] = {*Engine::Transform::ForwardPtr(entity), *Engine::Transform::UpPtr(entity),
                                 Engine::Transform::GetRight(entity)};
    }
    NumberTiles(grid);
    // Resetting the notice lets TileColumns report a tile-count mismatch once more for this new
    // arena.
    TileColumns::ForgetTheSaidMismatch();
    NetworkMgr::GetInstance().tile_count = static_cast<std::uint32_t>(grid.tiles.size());
}

void ClearGrid()
{
    HexGrid& grid = HexGrid::GetInstance();
    if (grid.tiles.empty())
        return;
    Engine::EntityMgr& entities = Engine::EntityMgr::GetInstance();
    for (const Engine::EntityHandle& tile : grid.tiles) {
        if (tile.IsValid())
            entities.DestroyEntity(tile);
    }
    for (const Engine::EntityHandle& side : grid.sides) {
        if (!side.IsNull())
            entities.DestroyEntity(side);
    }
    entities.DestroyEntity(grid.floor);
    // The floor is reset to a null handle so no later code reaches the destroyed entity.
    grid.floor = Engine::EntityHandle();
    grid.tiles.clear();
    grid.sides.clear();
}

void InitSideSlots()
{
    HexGrid& grid = HexGrid::GetInstance();
    grid.sides.assign(HexLayout::kSideCount, Engine::EntityHandle());
    grid.sideFrames.assign(HexLayout::kSideCount, HexGrid::Frame{});
    // Each side gets its own transform so its tiles can be parented to it. RotateSide then turns
    // them all by turning the side.
    for (Engine::EntityHandle& side : grid.sides) {
        side = Engine::EntityMgr::GetInstance().CreateEntity();
        Engine::TransformCompManager::GetInstance().AddComponent(side);
    }
}

SideAxes ComputeSideAxes(int side, const std::string& archetype)
{
    glm::vec3 scale = HexGrid::GetInstance().tileScale;
    // A throwaway entity is loaded from the archetype to read its real scale. If no entity is free
    // or the load fails, the grid's tileScale is kept.
    const Engine::EntityHandle probe = Engine::EntityMgr::GetInstance().CreateEntity();
    if (!probe.IsNull()) {
        if (Engine::ArchetypeRegistry::GetInstance().LoadArchetype(archetype, probe))
            scale = *Engine::Transform::ScalePtr(probe);
        FloorTileArchetype::DiscardNow(probe);
    }
    // An out-of-range side falls back to side 0's frame.
    const HexLayout::SideFrame& frame = HexLayout::kSides[ValidSide(side) ? side : 0];
    // The steps are twice the scale. With x = z = 2.5, neighbouring rows and neighbouring columns
    // are 5 units apart.
    return {scale.x, frame.up, frame.forward, glm::normalize(frame.rowAxis) * 2.0f * scale.x,
            glm::normalize(frame.columnAxis) * 2.0f * scale.z};
}

std::vector<Engine::EntityHandle> CreateTiles(std::uint32_t rows, std::uint32_t cols, float /*offset*/,
                                              const glm::vec3& centre, int side, const std::string& archetype,
                                              Engine::EntityHandle sideEntity)
{
    HexGrid& grid = HexGrid::GetInstance();
    const SideAxes axes = ComputeSideAxes(side, archetype);
    const std::uint64_t first = grid.tiles.size();
    std::vector<Engine::EntityHandle> made;
    std::vector<std::int32_t> edges;
    for (std::uint32_t j = 0; j < cols; ++j) {
        for (std::uint32_t i = 0; i < rows; ++i) {
            // Odd columns hold one tile fewer. With 10 rows and 19 columns, the 10 even columns
            // hold 100 tiles and the 9 odd ones hold 81, for 181 in all.
            if (j % 2 == 1 && i + 1 == rows)
                continue;
            const glm::vec3 position =
                HexLayout::TilePosition(centre, axes.rowAxis, axes.columnAxis, axes.tileSize, rows, cols, j, i);
            const Engine::EntityHandle tile = MakeTile(archetype, position, axes, sideEntity);
            // A failed tile ends the side early: it keeps the tiles and edge list made so far, and
            // the numbers of later sides shift.
            if (tile.IsNull()) {
                std::cerr << "GRIDCREATION: Not able to load an archetype into the entity " << j << " " << i << "\n";
                if (ValidSide(side))
                    grid.edgeTiles[side] = std::move(edges);
                return made;
            }
            made.push_back(tile);
            if (HexLayout::IsEdgeTile(rows, cols, j, i))
                edges.push_back(static_cast<std::int32_t>(first + HexLayout::TileIndexInSide(rows, j, i)));
        }
    }
    if (ValidSide(side))
        grid.edgeTiles[side] = std::move(edges);
    return made;
}

Engine::EntityHandle RandomTile()
{
    const HexGrid& grid = HexGrid::GetInstance();
    const int side = Engine::Random::RangeInt(0, HexLayout::kSideCount - 1);
    const std::uint32_t rows = grid.rows[side];
    const std::uint32_t cols = grid.cols[side];
    // The picks need columns 2 to K - 3 and rows 1 to R - 3.
    if (cols < 5 || rows < 4)
        return Engine::EntityHandle();
    // With the defaults of 10 rows and 19 columns, the column is drawn from 2 to 16 and the row
    // from 1 to 7.
    const auto column = static_cast<std::uint32_t>(Engine::Random::RangeInt(2, static_cast<int>(cols) - 3));
    const auto row = static_cast<std::uint32_t>(Engine::Random::RangeInt(1, static_cast<int>(rows) - 3));
    // The number is counted the same way CreateGrid appends tiles: this side's index plus every
    // earlier side's count.
    std::uint64_t number = HexLayout::TileIndexInSide(rows, column, row);
    for (int before = 0; before < side; ++before)
        number += HexLayout::SideTileCount(grid.rows[before], grid.cols[before]);
    return grid.Tile(number);
}

void RotateSide(int side, const glm::vec3& axis, float angle)
{
    const HexGrid& grid = HexGrid::GetInstance();
    // The size check matters because sides are empty before InitSideSlots and after ClearGrid.
    if (ValidSide(side) && static_cast<std::size_t>(side) < grid.sides.size())
        Engine::Transform::Rotate(grid.sides[side], angle, axis);
}

void CopySettings(Net::LevelRecord& record)
{
    const HexGrid& grid = HexGrid::GetInstance();
    LevelRecord::Settings settings;
    settings.tileScale = grid.tileScale;
    settings.rows = grid.rows;
    settings.cols = grid.cols;
    settings.sideOffset = grid.sideOffset;
    settings.sideCentres = grid.sideCentres;
    settings.immovableTiles = grid.immovableTiles;
    settings.paletteIndex = static_cast<std::uint32_t>(PaletteIndex);
    // These fields mirror the ones ApplyLevelSettings writes back.
    LevelRecord::WriteArena(record, settings);
}

bool ApplyLevelSettings(const Net::LevelRecord& record)
{
    const Net::Decoded<LevelRecord::Settings> decoded = LevelRecord::Read(record);
    // A refused record leaves the grid's settings and palette untouched.
    if (!decoded) {
        std::cerr << "[GridCreation] Level record refused: " << decoded.problem << ".\n";
        return false;
    }
    const LevelRecord::Settings& settings = decoded.record;
    HexGrid& grid = HexGrid::GetInstance();
    grid.tileScale = settings.tileScale;
    grid.rows = settings.rows;
    grid.cols = settings.cols;
    grid.sideOffset = settings.sideOffset;
    grid.sideCentres = settings.sideCentres;
    grid.immovableTiles = settings.immovableTiles;
    // Nothing is rebuilt here; the new settings reach the arena at the next CreateGrid.
    PaletteIndex = static_cast<std::int32_t>(settings.paletteIndex);
    return true;
}

} // namespace GridCreation
