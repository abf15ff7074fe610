#pragma once
#include <glm/glm.hpp>

// When a tile is floor. Two questions, asked of two vectors, so two
// thresholds: which of the arena's faces a tile belongs to, and whether a
// floor column stands upright enough, right now, to be stood on.
namespace FloorRule {

// A tile of the floor, not of a wall or the ceiling, told by the way it rises
// in its side's frame (TileProbe::RiseDirection): the floor's tiles rise
// straight up, the walls' across, the ceiling's straight down, so half-way
// tells them apart. That frame keeps still while the arena turns, so the
// floor's tiles stay the floor's through the turn.
inline bool IsFloorTile(const glm::vec3& rise) { return rise.y > 0.5f; }

// The cosine of a degree.
inline constexpr float kUprightCosine = 0.99985f;

// A floor column is stood on only while its top face, in the world, points
// up within a degree. While the arena turns, the floor's columns tilt and
// sweep sideways through the players the event holds, and are left as a
// wall's are: lifted onto the top, a player would be carried far along the
// tilt, up against the ceiling, and one close by would have its eyes across
// the column's side. The floor at rest stands exactly upright.
inline bool StandsUpright(const glm::vec3& topNormal) { return topNormal.y > kUprightCosine; }

} // namespace FloorRule
