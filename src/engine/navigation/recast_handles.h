/*
 * Ties each Recast or Detour object to a unique_ptr whose deleter type names the matching free
 * function, so a handle that is reset, reassigned or goes out of scope releases its object through
 * the library that allocated it.
 */
#pragma once
// Owning pointers for Recast and Detour objects, each freed with the library's own call.

#include <memory>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace lurk {

// Free is part of the type, so the deleter stores no function pointer.
template <class T, void (*Free)(T*)>
struct LibraryFree {
    // unique_ptr skips its deleter when it holds null, so Free gets no null from these handles.
    void operator()(T* p) const { Free(p); }
};

using HeightfieldPtr = std::unique_ptr<rcHeightfield, LibraryFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfieldPtr =
    std::unique_ptr<rcCompactHeightfield, LibraryFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSetPtr = std::unique_ptr<rcContourSet, LibraryFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, LibraryFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetailPtr = std::unique_ptr<rcPolyMeshDetail, LibraryFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using NavMeshPtr = std::unique_ptr<dtNavMesh, LibraryFree<dtNavMesh, dtFreeNavMesh>>;
using NavMeshQueryPtr = std::unique_ptr<dtNavMeshQuery, LibraryFree<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdPtr = std::unique_ptr<dtCrowd, LibraryFree<dtCrowd, dtFreeCrowd>>;

}  // namespace lurk
