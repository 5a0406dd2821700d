/*
 * Tests how CSyasenCheckBlockParam records and lists are written and read back. Byte-exact round
 * trips must use the whole byte budget. Old stored records from the test data must load into
 * current fields and kinds. Archive versions below each gate must drop the fields added later.
 * Every corpus input of the record fuzz target must read without throwing. Filled builds a record
 * touching every stored part, ReadList and SavedList pass a list through a temporary file, and
 * Load reads one named data file into a Migrated result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../CorpusInputs.h"
#include "KelTestSupport.h"
#include "SlantFixtures.h"
#include "SlantFuzzSupport.h"

namespace {

using namespace slant_test;
using Type = CKelCoord3DCrsPnt::TYPE;

// Reads the whole named file from TEST_DATA_DIR, so the byte count is the file's exact size.
kel_test::Bytes DataFile(const std::string& name) { return kel_test::ReadBytes(std::string(TEST_DATA_DIR) + "/" + name); }

// A record with something in every part the binary record holds.
CSyasenCheckBlockParam Filled()
{
  // EdgeZeroCheck supplies the begin and end points; every later line sets one more stored field
  // to a value other than its default.
  CSyasenCheckBlockParam p = EdgeZeroCheck();
  p.m_SiteNo = 2;
  p.m_SiteNo2 = 3;
  p.m_GrdHeight = 1.25;
  p.m_OptNo = -4;
  p.m_Value1 = 0.5;
  p.m_Value3 = -2;
  p.m_RoadDistance.Add(6.5);
  p.m_CalcKind.m_CalcType = 1;
  p.m_CalcKind.m_BegBaseKind = 4;
  p.m_BaseBlock.AddBlock(Kind(Box(0, 0, 4, 3, 9), true));
  p.m_SrcBlock.AddBlock(Box(0, 0, 20, 15, 10));
  p.m_YouhekiBlock.AddBlock(Box(0, 0, 20, 1, 0));
  p.m_SphereRatio2.resize(1);
  p.m_SphereRatio2[0].m_RatioRecord.m_x = 3;
  p.m_SphereRatio2[0].m_bUsePoint = true;
  p.m_SphereRatio2[0].m_EndPoint = CKelCoord2D(20, 0);
  p.m_SphereRatio2[0].m_BlockList.AddBlock(Kind(Box(1, 1, 2, 2, 3), false));
  // Copying m_SphereRatio2 gives both ratio lists the same single entry, so both are checked by
  // the equality tests below.
  p.m_SphereRatio = p.m_SphereRatio2;
  CKelCoord3DCrsPntArray line;
  // The middle entry is an arc centre marked counter-clockwise; a current record keeps that sense,
  // while record_1022 reads its centre back as clockwise.
  line.assign({CKelCoord3DCrsPnt(CKelCoord3D(0, 0, 1)), CKelCoord3DCrsPnt(CKelCoord3D(5, 0, 1), Type::TYPE_CCW),
               CKelCoord3DCrsPnt(CKelCoord3D(10, 0, 1))});
  p.m_Cpntline.push_back(line);
  p.m_CpntDistance = 4;
  p.m_CpntPitch = 1.5;
  p.m_GrdLevel1 = 0.5;
  p.m_CheckLength = 20;
  p.m_CheckEnd = 12;
  p.m_bFlag = true;
  p.m_TgtPitch = 1.4;
  p.m_DataType = 2;
  return p;
}

// Writes the bytes to a file, then reads them with size as the budget. The inner scope closes the
// ofstream so every byte is on disk before CKelFileIO opens the file. Returns ReadData's own
// result.
bool ReadList(const kel_test::Bytes& bytes, int size, CSyasenCheckBlockParamArray& list)
{
  const std::string path = kel_test::TestFilePath("list.bin");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  CKelFileIO f;
  EXPECT_TRUE(f.Open(path.c_str()));
  const bool ok = CSyasenCheckBlockParamArray::ReadData(f, size, &list, nullptr);
  f.Close();
  return ok;
}

// Saves the list to a fresh file through SaveData and returns the file's bytes, which ReadList
// then reads back.
kel_test::Bytes SavedList(CSyasenCheckBlockParamArray& list)
{
  const std::string path = kel_test::TestFilePath("saved.bin");
  CKelFileIO f;
  EXPECT_TRUE(f.Create(path.c_str()));
  EXPECT_TRUE(CSyasenCheckBlockParamArray::SaveData(f, &list, nullptr));
  f.Close();
  return kel_test::ReadBytes(path);
}

TEST(CheckRecord, TheListRoundTripsThroughItsRecordsUsingTheSizeExactly)
{
  CSyasenCheckBlockParamArray list;
  list.push_back(Filled());
  list.push_back(EdgeZeroCheck());
  list[0].m_No = 0;
  list[1].m_No = 1;
  list[1].m_RoadDistance.Add(0.25);
  list[0].m_RefPoint = CKelCoord3D(1, 2, 3);
  const kel_test::Bytes bytes = SavedList(list);
  CSyasenCheckBlockParamArray back;
  // Five default entries beforehand show that a read replaces the list's contents instead of
  // appending: two records come back.
  back.resize(5);
  ASSERT_TRUE(ReadList(bytes, static_cast<int>(bytes.size()), back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(back[0] == list[0]);
  EXPECT_TRUE(back[1] == list[1]);
  // The record keeps the reference point; copies leave it out.
  EXPECT_EQ(back[0].m_RefPoint, CKelCoord3D(1, 2, 3));
  // Copy construction leaves m_RefPoint at its default even though operator== reports back[0]
  // equal to list[0].
  EXPECT_EQ(CSyasenCheckBlockParam(back[0]).m_RefPoint, CKelCoord3D());
  // One byte more or less than the records hold fails.
  EXPECT_FALSE(ReadList(bytes, static_cast<int>(bytes.size()) + 1, back));
  EXPECT_FALSE(ReadList(bytes, static_cast<int>(bytes.size()) - 1, back));
  // An empty list reads only with a size of exactly its count.
  CSyasenCheckBlockParamArray empty;
  const kel_test::Bytes none = SavedList(empty);
  // Four bytes: the saved form of an empty list is the record count alone.
  ASSERT_EQ(none.size(), 4u);
  EXPECT_TRUE(ReadList(none, 4, back));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(ReadList(none, 5, back));
}

TEST(CheckRecord, ReadingTheSameRecordTwiceKeepsOneRoadDistance)
{
  CSyasenCheckBlockParam p = Filled();
  // A second road distance is added to show that only the first (6.5) is written.
  p.m_RoadDistance.Add(8.0);  // the record holds the first only
  const kel_test::Bytes bytes = kel_test::SavedRecord(p);
  CSyasenCheckBlockParam back;
  // The second round loads into the already filled object and still finds one distance, so loading
  // replaces m_RoadDistance instead of appending to it.
  for (int round = 0; round < 2; ++round) {
    int left = -1;
    ASSERT_TRUE(kel_test::LoadRecord(back, bytes, static_cast<int>(bytes.size()), &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back.m_RoadDistance, (std::vector<double>{6.5}));
  }
  CSyasenCheckBlockParam none = Filled();
  none.m_RoadDistance.clear();
  CSyasenCheckBlockParam zero;
  // With no road distance saved, the loaded list holds a single 0.0, not an empty list. The budget
  // here is far above the record's size and no remaining count is asked for.
  ASSERT_TRUE(kel_test::LoadRecord(zero, kel_test::SavedRecord(none), 1 << 20));
  EXPECT_EQ(zero.m_RoadDistance, (std::vector<double>{0.0}));
}

TEST(CheckRecord, EqualEndsClearTheEdgeAndTheArcSensesTurnBeforeTheLastRecord)
{
  CSyasenCheckBlockParam p = Filled();
  // With this end point the loaded record's m_SiteNo comes back as -1.
  p.m_EndPoint = CKelCoord2D(1e-5, 0);
  CSyasenCheckBlockParam back;
  ASSERT_TRUE(kel_test::LoadRecord(back, kel_test::SavedRecord(p), 1 << 20));
  EXPECT_EQ(back.m_SiteNo, -1);

  CSyasenCheckBlockParam kept;
  ASSERT_TRUE(kel_test::LoadRecord(kept, kel_test::SavedRecord(Filled()), 1 << 20));
  EXPECT_EQ(kept.m_Cpntline[0][1].m_Type, Type::TYPE_CCW);
  CSyasenCheckBlockParam old;
  int left = -1;
  // An old record whose arc centre type reads clockwise. Its data type, first road distance,
  // pitch, first distance and flag carry over.
  const kel_test::Bytes r1022 = DataFile("record_1022.bin");
  ASSERT_TRUE(kel_test::LoadRecord(old, r1022, static_cast<int>(r1022.size()), &left));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(old.m_Cpntline[0][1].m_Type, Type::TYPE_CW);
  EXPECT_EQ(old.m_DataType, 3);
  EXPECT_EQ(old.m_RoadDistance, (std::vector<double>{7.5}));
  EXPECT_EQ(old.m_CpntPitch, 0.75);
  EXPECT_EQ(old.m_CpntDistance, 10.0);  // the second distance is dropped
  EXPECT_TRUE(old.m_bFlag);
}

// The result of loading one data file: the record, LoadRecord's result, and the budget left, which
// stays -1 unless LoadRecord sets it.
struct Migrated {
  CSyasenCheckBlockParam p;
  bool ok = false;
  int left = -1;
};

Migrated Load(const std::string& name)
{
  Migrated m;
  const kel_test::Bytes bytes = DataFile(name);
  m.ok = kel_test::LoadRecord(m.p, bytes, static_cast<int>(bytes.size()), &m.left);
  return m;
}

// Each old record is checked twice: read whole it must succeed with nothing left over, and read
// one byte short it must fail.
TEST(CheckRecordMigration, EveryOldRecordReadsWithItsBudgetUsedUp)
{
  for (const char* name : {"record_1000.bin", "record_1003.bin", "record_1004.bin", "record_1009.bin",
                           "record_1012.bin", "record_1016.bin", "record_1020.bin", "record_1022.bin"}) {
    const Migrated m = Load(name);
    EXPECT_TRUE(m.ok) << name;
    EXPECT_EQ(m.left, 0) << name;
    // Cut one byte short, every one of them is refused.
    kel_test::Bytes shortened = DataFile(name);
    shortened.pop_back();
    CSyasenCheckBlockParam p;
    EXPECT_FALSE(kel_test::LoadRecord(p, shortened, static_cast<int>(shortened.size()))) << name;
  }
}

TEST(CheckRecordMigration, PlannedBuildingsOfTheOldestRecordBecomePlanBlocks)
{
  const Migrated m = Load("record_1000.bin");
  ASSERT_TRUE(m.ok);
  // The oldest record yields two base blocks: one base only, and one plan only with area 4 whose
  // first vertex stands at height 5.
  ASSERT_EQ(m.p.m_BaseBlock.Size(), 2);
  EXPECT_TRUE(CSyasenCheckBlockParam::IsBaseOnly(m.p.m_BaseBlock[0]));
  EXPECT_TRUE(CSyasenCheckBlockParam::IsPlanOnly(m.p.m_BaseBlock[1]));
  EXPECT_DOUBLE_EQ(m.p.m_BaseBlock[1].CalcArea(), 4);
  EXPECT_EQ(m.p.m_BaseBlock[1].m_Coord[0].m_z, 5);
  // Begin and end were not stored: both at the origin, so no edge.
  EXPECT_EQ(m.p.m_SiteNo, -1);
  EXPECT_FALSE(m.p.m_CalcKind.m_bUniform);
}

TEST(CheckRecordMigration, OldKindsMapToCalculationKinds)
{
  const Migrated k3 = Load("record_1003.bin");
  ASSERT_TRUE(k3.ok);
  const CSyasenCheckCalcKind& k = k3.p.m_CalcKind;
  EXPECT_EQ(k.m_CalcType, 0);
  EXPECT_EQ(k.m_BegCpntKind, 0);
  EXPECT_EQ(k.m_BegCutKind, 1);
  EXPECT_EQ(k.m_EndCutKind, 1);
  EXPECT_EQ(k.m_BegBaseKind, 2);
  EXPECT_EQ(k.m_EndBaseKind, 2);
  // Half cuts: the two old lists are not taken.
  EXPECT_EQ(k3.p.m_BaseBlock.Size(), 0);
  const Migrated k2 = Load("record_1004.bin");
  ASSERT_TRUE(k2.ok);
  EXPECT_EQ(k2.p.m_CalcKind.m_BegCutKind, 0);
  ASSERT_EQ(k2.p.m_BaseBlock.Size(), 2);
  // Of the two blocks kept from this record, CountPlan finds exactly one plan block.
  EXPECT_EQ(CountPlan(k2.p.m_BaseBlock), 1);
  // An old kind above 3 is refused, not asserted.
  kel_test::Bytes bad = DataFile("record_1003.bin");
  bad[16] = 4;
  CSyasenCheckBlockParam p;
  EXPECT_FALSE(kel_test::LoadRecord(p, bad, static_cast<int>(bad.size())));
}

TEST(CheckRecordMigration, LaterRecordsEraseRepeatsAndTurnRadialBaseLines)
{
  // Record 1009 carries one base block, two source blocks, option 5, site 1, and the flag cleared.
  const Migrated r1009 = Load("record_1009.bin");
  ASSERT_TRUE(r1009.ok);
  EXPECT_EQ(r1009.p.m_BaseBlock.Size(), 1);
  EXPECT_EQ(r1009.p.m_SrcBlock.Size(), 2);
  EXPECT_EQ(r1009.p.m_OptNo, 5);
  EXPECT_EQ(r1009.p.m_SiteNo, 1);
  EXPECT_FALSE(r1009.p.m_bFlag);

  const Migrated r1012 = Load("record_1012.bin");
  ASSERT_TRUE(r1012.ok);
  // In record 1012 both base kinds become 4, and the record has no check-point lines.
  EXPECT_EQ(r1012.p.m_CalcKind.m_BegBaseKind, 4);
  EXPECT_EQ(r1012.p.m_CalcKind.m_EndBaseKind, 4);
  EXPECT_EQ(r1012.p.m_TgtPitch, 1.25);
  EXPECT_EQ(r1012.p.m_YouhekiBlock.Size(), 1);
  EXPECT_TRUE(r1012.p.m_Cpntline.empty());
  EXPECT_TRUE(r1012.p.m_bFlag);

  const Migrated r1016 = Load("record_1016.bin");
  ASSERT_TRUE(r1016.ok);
  ASSERT_EQ(r1016.p.m_Cpntline.size(), 1u);
  ASSERT_EQ(r1016.p.m_Cpntline[0].size(), 3u);
  EXPECT_EQ(r1016.p.m_Cpntline[0][1].m_Type, Type::TYPE_CW);
  EXPECT_EQ(r1016.p.m_SiteNo2, 4);
  EXPECT_EQ(r1016.p.m_Value3, 3);

  const Migrated r1020 = Load("record_1020.bin");
  ASSERT_TRUE(r1020.ok);
  EXPECT_EQ(r1020.p.m_DataType, 2);
  // GetDataTypeName on the object reports the name for its own m_DataType, here 2.
  EXPECT_EQ(r1020.p.GetDataTypeName(), "複合隣地");
  EXPECT_TRUE(r1020.p.m_RoadDistance.empty());
}

TEST(CheckRecord, ArchivesRoundTripOnBothSidesOfEveryGate)
{
  CSyasenCheckBlockParam p = Filled();
  p.m_RoadDistance.Add(9.0);
  p.m_Extra1 = 4;
  p.m_Extra3 = 2;
  p.m_ExtraNo = 7;
  // The versions sit on both sides of each gate (15/16, 25/26, 26/27), with early and late
  // versions around them. Below 16 only the first road distance survives. Below 26, m_Extra1 and
  // m_Extra3 fall back to 0 and 1.0. Below 27, m_ExtraNo falls back to -1.
  for (int version : {1, 2, 13, 14, 15, 16, 25, 26, 27, 30}) {
    CSyasenCheckBlockParam expected = p;
    if (version < 16)
      expected.m_RoadDistance.assign(1, 6.5);
    if (version < 26)
      expected.m_Extra1 = 0, expected.m_Extra3 = 1.0;
    if (version < 27)
      expected.m_ExtraNo = -1;
    CSyasenCheckBlockParam back;
    ASSERT_TRUE(kel_test::Unarchive(back, kel_test::Archived(p, version), version)) << version;
    EXPECT_TRUE(back == expected) << version;
  }
  CSyasenCheckBlockParamArray list;
  list.push_back(p);
  list.push_back(EdgeZeroCheck());
  // Of Filled (data type 2) and EdgeZeroCheck, exactly one counts as an automatic block.
  EXPECT_EQ(list.GetCurrentAutoBlockSize(), 1);
  CSyasenCheckBlockParamArray back;
  ASSERT_TRUE(kel_test::Unarchive(back, kel_test::Archived(list, 27), 27));
  EXPECT_EQ(back.size(), 2u);
  EXPECT_TRUE(back[1] == list[1]);
}

TEST(CheckRecord, NamesCopiesAndComparisons)
{
  EXPECT_EQ(CSyasenCheckBlockParam::GetDataTypeName(0), "自動");
  EXPECT_EQ(CSyasenCheckBlockParam::GetDataTypeName(1), "任意");
  EXPECT_EQ(CSyasenCheckBlockParam::GetDataTypeName(3), "再地区");
  // Data types outside the named ones, above or below, get the same fallback name.
  EXPECT_EQ(CSyasenCheckBlockParam::GetDataTypeName(4), "不明");
  EXPECT_EQ(CSyasenCheckBlockParam::GetDataTypeName(-1), "不明");
  CSyasenCheckBlockParamArray manual;
  manual.resize(2);
  manual[0].m_DataType = manual[1].m_DataType = 1;
  EXPECT_EQ(manual.GetCurrentAutoBlockSize(), 0);

  CSyasenCheckBlockParam a = Filled();
  a.m_RefPoint = CKelCoord3D(5, 5, 5);
  CSyasenCheckBlockParam b;
  // Assignment also leaves m_RefPoint at its default while comparing equal to a.
  b = a;
  EXPECT_TRUE(b == a);
  EXPECT_EQ(b.m_RefPoint, CKelCoord3D());
  // One step in the last bit of a double breaks equality, so pitches compare exactly, unlike
  // points, which compare within a tolerance.
  b.m_TgtPitch = std::nextafter(b.m_TgtPitch, 2.0);
  EXPECT_FALSE(b == a);
  b = a;
  b.m_EndPoint.m_x += 2e-5;  // points compare within the tolerance
  EXPECT_TRUE(b == a);
  // A flag inside the ratio list takes part in the comparison, so operator== walks m_SphereRatio2
  // entry by entry.
  b.m_SphereRatio2[0].m_bBaseCut = false;
  EXPECT_FALSE(b == a);
}

}  // namespace

namespace {

// A stored block with both kind flags is neither base nor plan: it is kept
// through a plan run and takes no plan blocks.
TEST(CheckRecord, AStoredBlockWithBothFlagsIsNeitherBaseNorPlan)
{
  CSyasenCheckBlockParam p = slant_test::EdgeZeroCheck();
  CKelBlockCube both = slant_test::Box(0, 0, 10, 10, 12);
  both.SetSyasen(true);
  both.SetHikage(true);
  p.m_BaseBlock.AddBlock(both);
  CSyasenCheckBlockParam back;
  ASSERT_TRUE(kel_test::LoadRecord(back, kel_test::SavedRecord(p), 1 << 20));
  ASSERT_EQ(back.m_BaseBlock.Size(), 1);
  EXPECT_TRUE(back.m_BaseBlock[0].IsSyasen() && back.m_BaseBlock[0].IsHikage());
  CKelHSite site = slant_test::Rect20x15();
  slant_test::TestCheckBlock blk;
  CKelBlockCubeArray plan, plan2;
  plan.AddBlock(slant_test::Box(2, 2, 4, 4, 5));
  // Called with no driver. It must return false and leave the single stored block in place.
  EXPECT_FALSE(back.CreatePlanBlock(nullptr, &site, &blk, plan, 1, 0, plan2));
  EXPECT_EQ(back.m_BaseBlock.Size(), 1);
}

}  // namespace

namespace {

TEST(CheckRecord, OldOutlineListsWrittenHereReadBackAsOldOutlines)
{
  const CSphereRatioParam::OldOutlines outlines{{CKelCoord3DEx(0, 0, 5, 1), CKelCoord3DEx(4, 0, 5, 1),
                                                 CKelCoord3DEx(4, 3, 6, 1)},
                                                {}};
  const std::string path = kel_test::TestFilePath("outlines.bin");
  CKelFileIO out;
  ASSERT_TRUE(out.Create(path.c_str()));
  ASSERT_TRUE(CSyasenCheckBlockParam::SaveBlockData(out, outlines));
  out.Close();
  const kel_test::Bytes bytes = kel_test::ReadBytes(path);
  // The byte count is 4 for the list count, 4 for the first outline's count, 32 for each of its
  // three points, and 4 for the empty outline's count.
  ASSERT_EQ(bytes.size(), 4u + 4 + 3 * 32 + 4);
  CKelFileIO in;
  ASSERT_TRUE(in.Open(path.c_str()));
  int budget = static_cast<int>(bytes.size());
  CSphereRatioParam::OldOutlines back;
  ASSERT_TRUE(CSphereRatioParam::LoadBlockData(in, &budget, back));
  in.Close();
  // LoadBlockData takes the bytes it reads from the budget, so exactly zero remains after both
  // outlines.
  EXPECT_EQ(budget, 0);
  EXPECT_EQ(back, outlines);
}

// Every input of fuzz_slant_records's corpus keeps every check the target
// makes: a list that was read writes and reads back as itself, and a block
// with a number not finite fails the block check (blocks_not_finite: a
// stored block with such numbers). One test an input.
class SlantRecordsCorpus : public testing::TestWithParam<std::string> {};

TEST_P(SlantRecordsCorpus, KeepsTheRecordChecks)
{
  // The checks object is held for the whole read; ReadCheckRecords must not throw on any corpus
  // input.
  const KernelFuzz::ChecksThrow checks;
  const std::vector<std::uint8_t> input = pln_test::CorpusBytes(GetParam());
  bool read = false;
  EXPECT_NO_THROW(read = SlantFuzz::ReadCheckRecords(input.data(), input.size()));
  // Inputs the target does not read are skipped instead of passing, so the report shows how many
  // were actually checked.
  if (!read)
    GTEST_SKIP() << "an input of a size the target leaves unread";
}

// One test per file in the fuzz_slant_records corpus, each named through InputTestName.
INSTANTIATE_TEST_SUITE_P(Inputs, SlantRecordsCorpus,
                         testing::ValuesIn(pln_test::CorpusInputs(PLN_FUZZ_CORPUS "/fuzz_slant_records")),
                         pln_test::InputTestName<testing::TestParamInfo<std::string>>);

}  // namespace
