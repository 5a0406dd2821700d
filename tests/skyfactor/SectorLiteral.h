/*
 * Computes the sector method's sky ratio for a check point in its slow, step-by-step form.
 * SectorRatio moves the blocks into the check point's frame and calls DivideBlock to split them
 * into one group per sector. For each non-empty group it projects the faces through
 * RegistSphereRatio2, which lowers each block via GetSpherePieces and AppendBlockFaces, then
 * measures the group and appends its blocks to the result. The sphere carries state between these
 * steps: DivideBlock fills its corner cuts once, and its sector cuts are reset before each group
 * is registered.
 */
#pragma once
// The sector method's steps as first written, kept only so that tests can
// check that the faster forms give the same groups, projected faces and
// ratios, bit for bit: the sweep that divided every remaining block by
// every ray, and the projection that copied each block and fitted its
// planes whatever its top.

#include <algorithm>
#include <cmath>
#include <vector>

#include "CKelBlockCube.h"
#include "CKelBlockCubeArray.h"
#include "CSphereA.h"
#include "CSphereBlkDataArrayNew.h"
#include "CSphereRatioBlock.h"
#include "KelTolerance.h"

namespace sector_literal {

// The point one unit from p in direction angle; with p it gives the dividing line through p at
// that angle.
inline CKelCoord2D Along(const CKelCoord2D& p, double angle)
{
  return CKelCoord2D(p.m_x + std::cos(angle), p.m_y + std::sin(angle));
}

// corners and cornerCuts, when given, receive the joined corners and the
// edges cut beside a corner near the joining band, as the calculation's
// division gives them to tell its cuts.
inline std::vector<CKelBlockCubeArray> DivideBlock(const CKelBlockCubeArray& blocks, const CKelCoord3D& chkpnt,
                                                   double Angle, int step,
                                                   std::vector<CKelCoord2D>* corners = nullptr,
                                                   std::vector<CSphereCornerCut>* cornerCuts = nullptr)
{
  const CKelCoord2D p1(chkpnt.m_x, chkpnt.m_y);
  // The plane equations and joined corners are made on this copy, so the caller's blocks stay as
  // they were.
  CKelBlockCubeArray work = blocks;
  for (CKelBlockCube& block : work) {
    if (!block.IsPlaneEuqationSet(false))
      block.GetPlaneEquation(false);
    if (!block.IsPlaneEuqationSet(true))
      block.GetPlaneEquation(true);
  }
  // The corners beside the rays are joined to them first, as the calculation joins them.
  CSphereRatioBlock::JoinCornersToLines(work, p1, Angle, step);
  if (corners != nullptr) {
    corners->clear();
    for (const CKelBlockCube& block : work) {
      for (const CKelBlockCoord& v : block.m_Coord)
        corners->emplace_back(v.m_x, v.m_y);
    }
    // Corners are sorted by x, then by y.
    std::sort(corners->begin(), corners->end(), [](const CKelCoord2D& a, const CKelCoord2D& b) {
      return a.m_x < b.m_x || (a.m_x == b.m_x && a.m_y < b.m_y);
    });
  }
  if (cornerCuts != nullptr)
    *cornerCuts = CSphereRatioBlock::CornerCuts(work, p1, Angle, step);
  // Divided enlarged, as the calculation divides them, and shrunk back.
  const double scale = CSphereRatioBlock::DivisionScale(work, p1);
  // Scaling happens only above 1, and shrunk applies 1 / scale to every group, so groups come back
  // at the blocks' own size.
  if (scale > 1)
    CSphereRatioBlock::ScaleAbout(work, p1, scale);
  const auto shrunk = [&](std::vector<CKelBlockCubeArray> groups) {
    for (CKelBlockCubeArray& group : groups) {
      if (scale > 1)
        CSphereRatioBlock::ScaleAbout(group, p1, 1 / scale);
    }
    return groups;
  };
  constexpr CKelBlockCube::ChainArea kChains = CKelBlockCube::ChainArea::kKeepSlivers;
  CKelBlockCubeArray left, right;
  // The first cut, along Angle itself, splits the blocks into two halves that the sweep then cuts
  // separately.
  work.DivideBlock(nullptr, p1, Along(p1, Angle), left, right, kChains);
  // A step outside 1..179 leaves only these two halves, right first.
  if (step < 1 || step >= 180)
    return shrunk({right, left});
  std::vector<CKelBlockCubeArray> groups;
  const auto sweep = [&](CKelBlockCubeArray rest, bool rightHalf) {
    // With step 10, rays fall at Angle + 10 through Angle + 170 degrees: 17 cuts per half and 18
    // groups per half, 36 in all, right half first. Each cut pushes the side already swept and
    // keeps cutting the other.
    for (int a = step; a < 180; a += step) {
      CKelBlockCubeArray l, r;
      rest.DivideBlock(nullptr, p1, Along(p1, Angle + a * KelAngle::Pi / 180), l, r, kChains);
      groups.push_back(rightHalf ? l : r);
      rest = rightHalf ? r : l;
    }
    groups.push_back(rest);
  };
  sweep(right, true);
  sweep(left, false);
  return shrunk(groups);
}

inline bool AppendBlockFaces(const CSphereA& sphere, const CKelBlockCube& piece, int which, bool expand0,
                             std::vector<CSphereCoordD2DArray>& out)
{
  CKelBlockCoordArray local = piece.m_Coord;
  bool upper = false;
  for (CKelBlockCoord& v : local) {
    const CKelCoord2D p = sphere.ToLocal(CKelCoord2D(v.m_x, v.m_y));
    v.m_x = p.m_x;
    v.m_y = p.m_y;
    // A face counts as upper if any of its local vertices lies at or above the tolerance; that
    // side is passed to CalcSide for every edge.
    upper = upper || v.m_y >= KelTol::BlockPoint;
  }
  const int side = upper ? 1 : -1;
  const std::size_t n = local.size();
  for (std::size_t k = 0; k < n; ++k) {
    CSphereCoordD2DArray outline;
    // Each edge runs from the previous vertex, wrapping from the first back to the last. A
    // negative result fails the whole block, 1 adds an outline, and any other value adds nothing.
    const int r = sphere.CalcSide(local[k == 0 ? n - 1 : k - 1], local[k], side, which, expand0, outline);
    if (r < 0)
      return false;
    if (r == 1)
      out.push_back(outline);
  }
  return true;
}

inline std::vector<std::vector<CSphereCoordD2DArray>> GetSpherePieces(const CSphereA& sphere,
                                                                      const CKelBlockCube& block, int which,
                                                                      bool expand0)
{
  std::vector<std::vector<CSphereCoordD2DArray>> out;
  // Without a check point or with a step below 1, the result is no pieces.
  if (!sphere.m_bChkPnt || sphere.m_AngleStep < 1)
    return out;
  CKelBlockCube lowered = block;
  for (CKelBlockCoord& v : lowered.m_Coord) {
    // Both heights are taken relative to the check point, so the projection sees the eye at height
    // zero.
    v.m_z -= sphere.m_ChkPnt.m_z;
    v.m_zL -= sphere.m_ChkPnt.m_z;
  }
  lowered.GetPlaneEquation(false);
  lowered.GetPlaneEquation(true);
  CKelBlockCubeList pieces;
  // A sloped top is cut into pieces, and each piece is projected on its own. One failed piece
  // empties the whole result.
  if (lowered.IsTopSlope())
    lowered.CutTopSlope(nullptr, 0, pieces, false, true);
  else
    pieces.push_back(lowered);
  for (const CKelBlockCube& piece : pieces) {
    out.emplace_back();
    if (!AppendBlockFaces(sphere, piece, which, expand0, out.back()))
      return {};
  }
  return out;
}

inline int RegistSphereRatio2(const CSphereA& sphere, int which, bool expand0, const CKelBlockCubeArray& blocks,
                              CSphereBlkDataArrayNew& store)
{
  // Without a check point this returns 0 and registers nothing. Non-finite input or a step below 1
  // gives code 1.
  if (!sphere.m_bChkPnt)
    return 0;
  const CKelCoord3D& chk = sphere.m_ChkPnt;
  const auto finite = [](double v) { return std::isfinite(v); };
  if (sphere.m_AngleStep < 1 || !finite(chk.m_x) || !finite(chk.m_y) || !finite(chk.m_z))
    return 1;
  for (const CKelBlockCube& block : blocks) {
    for (const CKelBlockCoord& v : block.m_Coord) {
      if (!finite(v.m_x) || !finite(v.m_y) || !finite(v.m_z) || !finite(v.m_zL))
        return 1;
    }
    // A block rising more than the sky tolerance above the check point, whose plan contains the
    // point, also gives code 1.
    if (block.ZMax() - chk.m_z > KelTol::SkyHeight) {
      CKelBlockCube plan = block;
      plan.SetMinMax();
      if (plan.InArea(CKelCoord2D(chk.m_x, chk.m_y)) != 0)
        return 1;
    }
    for (const std::vector<CSphereCoordD2DArray>& piece : GetSpherePieces(sphere, block, which, expand0)) {
      // Chords are joined only when the sphere asks for it and the expansion kind is 2 or more.
      const int r = CSphereA::RegistSphereRatioCommon(piece, store, sphere.m_bChordUnion && which >= 2);
      if (r != 0)
        return r;
    }
  }
  return 0;
}

// The sector method's ratio (CalcSphereRatio with bSansya) through the
// steps above; -100 less the code when it fails.
inline double SectorRatio(const CSphereRatioBlock& settings, int nRound, double Angle, bool bMirror,
                          const CKelBlockCubeArray& blocks, const CKelCoord3D& chkpnt)
{
  CSphereRatioBlock result = settings;
  result.m_FunShape.clear();
  result.m_Block.clear();
  if (result.m_AngleStep < 1)
    return -101;
  // The unsigned cast makes negative kinds fail the test, so post holds only for kinds 0 and 1
  // without expansion in the projection. In that case the projection runs at step 1 and
  // BlockExpand widens the result afterwards.
  const bool post = static_cast<unsigned>(result.m_ExpandKind) <= 1 && !result.m_bExpandInProjection;
  // The calculation starts by taking the blocks into the check point's frame.
  CSphereA sphere;
  sphere.SetChkPnt(&chkpnt, Angle);
  const CKelBlockCubeArray local = sphere.ToLocal(blocks);
  const CKelCoord3D origin(0, 0, chkpnt.m_z);
  // The blocks are already local, so the sphere sits at the origin at the check point's height
  // with angle 0, matching DivideBlock's zero angle.
  sphere.SetChkPnt(&origin, 0);
  sphere.m_AngleStep = post ? 1 : result.m_AngleStep;
  sphere.m_Kind = 1;
  sphere.m_bMirror = bMirror;
  sphere.m_bChordUnion = true;
  std::vector<CKelCoord2D> corners;
  for (const CKelBlockCubeArray& group :
       DivideBlock(local, origin, 0, result.m_AngleStep, &corners, &sphere.m_CornerCuts)) {
    CSphereRatioBlock part;
    part.m_AngleStep = post ? 1 : result.m_AngleStep;
    part.m_ExpandKind = post ? -1 : result.m_ExpandKind;
    part.m_bSide2 = result.m_bSide2;
    part.m_bExpandInProjection = result.m_bExpandInProjection;
    int r = 0;
    // An empty group keeps r at 0 and adds no blocks.
    if (!group.empty()) {
      // The projection marks the ends the division cut, as in the calculation.
      sphere.m_SectorCuts = CSphereRatioBlock::SectorCuts(group, corners);
      CSphereBlkDataArrayNew united;
      r = RegistSphereRatio2(sphere, part.m_ExpandKind, result.m_bExpandInProjection, group, united);
      if (r == 0 && part.m_ExpandKind >= 2)
        united.InsertChordPoints();
      if (r == 0)
        r = united.CalcRatio(nullptr, result.m_AngleStep, part.m_Block);
      if (r == 0) {
        if (post) {
          part.m_AngleStep = result.m_AngleStep;
          part.m_ExpandKind = result.m_ExpandKind;
          part.BlockExpand();
        }
        r = united.CalcSansya(nRound, part.m_Block, part.m_AngleStep, part.m_bSide2, part.m_bMergeFlag,
                              result.m_FunShape);
      }
    }
    // The part's blocks are added even when r failed, before returning. For example, r = 4 gives
    // -104.
    result.m_Block.insert(result.m_Block.end(), part.m_Block.begin(), part.m_Block.end());
    if (r != 0)
      return -100.0 - r;
  }
  // The overall ratio is calculated from every group's blocks together.
  result.CalcRatio(true, nRound);
  return result.m_Ratio;
}

}  // namespace sector_literal
