// Opening the palette on the example's saved house when the load does not
// complete: the record cannot be read, a host read fails while the figures
// and automatic areas are rebuilt, or the user cancels the progress. The
// user is told what was not loaded, the next save leaves the stored record
// byte for byte, and a later opening shows the stored totals again.

#include "../AlertWords.h"
#include "CDlgAutoAreaCreate.h"
#include "CPlenimetraFunc3.h"
#include "CPlenimetraPalette.h"
#include "PlenimetraEntry.h"
#include "Workflow.h"
#include "dg_manager.h"
#include "dg_user.h"
#include "host_errors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr short kMenu = 32500;
const char16_t* const kTold = u"求積データを最後まで読み込めませんでした（";
const char16_t* const kKept =
    u"）。\n表示している集計は読み込めた分だけのものです。保存されている求積データはそのまま残し、"
    u"読み込みが終わるまで変更を保存しません。パレットを開き直すと読み込み直します";

class IncompleteLoadTest : public ::testing::Test {
protected:
  // Whatever a test made fail, the user is told in words.
  void TearDown() override { ExpectAlertsInWords(host.Alerts()); }
  // The house with its patterns and automatic areas, saved and closed;
  // stored and totals as a clean opening and save leave them.
  IncompleteLoadTest()
  {
    flow.OpenProject();
    flow.Settings();
    flow.InsertPatterns();
    flow.CreateAutomaticAreas();
    host.UserSaveProject();
    host.UserCloseProject();
    EXPECT_EQ(Open(), NoError);
    totals = flow.Totals();
    host.UserSaveProject();
    stored = Record();
    host.UserCloseProject();
  }

  // The project reopened and the palette opened from the menu; the alerts
  // this showed.
  GSErrCode Open()
  {
    const std::size_t before = host.Alerts().size();
    GSErrCode err = host.UserReopenProject();
    if (err == NoError && !PlenimetraPalette().IsToolPaletteOpened())
      err = host.UserChooseMenuItem(kMenu, 1);
    shown.clear();
    for (std::size_t i = before; i < host.Alerts().size(); ++i)
      shown.push_back(host.Alerts()[i].largeText);
    return err;
  }
  std::vector<char> Record() const
  {
    const auto record = host.ModulData(GS::UniString(CPlenimetraParam::kRecordName));
    return record.has_value() ? record->bytes : std::vector<char>{};
  }
  static GS::UniString Told(const char16_t* part, const char16_t* reason)
  {
    return GS::UniString(kTold) + part + u"：" + reason + kKept;
  }
  // The opening showed one alert: what it did not load, and why.
  void ExpectToldOnce(const char16_t* part, const char16_t* reason) const
  {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Told(part, reason));
  }
  // After the load that did not complete: the user saves, closes and opens
  // again with nothing failing.
  void ExpectStoredKeptBySaveAndReopen()
  {
    host.UserSaveProject();
    EXPECT_EQ(Record(), stored);
    host.UserCloseProject();
    ASSERT_EQ(Open(), NoError);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(flow.Totals(), totals);
    EXPECT_EQ(Record(), stored);
  }

  // The automatic-area page, opened from the palette.
  pln::host::DialogUser AutoAreaPage()
  {
    pln::host::DialogUser(PlenimetraPalette().m_PaletteID).Click(10);
    return pln::host::DialogUser(pln::host::OpenDialogId(CPlenimetraFunc3::ResourceId));
  }
  // The page's command was refused with one alert in the load's words and
  // placed no figure.
  void ExpectNotCut(std::size_t alerts, std::size_t objects, const char16_t* action, const char16_t* part,
                    const char16_t* reason) const
  {
    ASSERT_EQ(host.Alerts().size(), alerts + 1);
    EXPECT_EQ(host.Alerts().back().largeText, GS::UniString(action) + u"ができません。" + Told(part, reason));
    EXPECT_EQ(host.ElementsOfType(API_ObjectID).size(), objects);
  }

  HostFixture host;
  Workflow flow{host, [](const std::string&) {}};
  std::string totals;
  std::vector<char> stored;
  std::vector<GS::UniString> shown;
};

TEST_F(IncompleteLoadTest, ACancelWhileTheFiguresAreReadIsToldAndSavesNothing)
{
  host.QueueProgressCancel(0);
  ASSERT_EQ(Open(), NoError);
  ExpectToldOnce(u"求積区画", u"中止しました");
  // What was read before the cancel is shown, no more: the first figure.
  const std::string partial = flow.Totals();
  EXPECT_NE(partial.find("    延べ面積: 1階 24.84 2階 0.00 合計 24.84\n"), std::string::npos) << partial;
  EXPECT_NE(partial.find("    敷地面積: 1階 0.00 合計 0.00\n"), std::string::npos) << partial;
  EXPECT_NE(totals.find("    延べ面積: 1階 66.24 2階 66.24 合計 132.48\n"), std::string::npos) << totals;
  ExpectStoredKeptBySaveAndReopen();
}

// The automatic areas whose figures were not read show as changed; cut
// again, the figures still placed would count twice once read.
TEST_F(IncompleteLoadTest, AfterACancelledOpeningNoAutomaticAreaIsCutAgain)
{
  host.QueueProgressCancel(0);
  ASSERT_EQ(Open(), NoError);
  const std::size_t objects = host.ElementsOfType(API_ObjectID).size();
  pln::host::DialogUser page = AutoAreaPage();
  ASSERT_NE(page.DialogId(), 0);
  const std::size_t rows = pln::host::DialogItemState(page.DialogId(), CPlenimetraFunc3::kList)->list.rows.size();
  ASSERT_GT(rows, 0u);
  std::vector<short> all;
  for (std::size_t row = 1; row <= rows; ++row)
    all.push_back(static_cast<short>(row));
  page.SelectRows(CPlenimetraFunc3::kList, all);
  const std::size_t alerts = host.Alerts().size();
  page.Click(CPlenimetraFunc3::kUpdate);
  ExpectNotCut(alerts, objects, u"自動作成区画の更新", u"求積区画", u"中止しました");
  ExpectStoredKeptBySaveAndReopen();
}

// The automatic areas were not all read, so a zone shows as having none;
// cut anew, its figures still placed would count twice. The cut is refused
// before its dialog.
TEST_F(IncompleteLoadTest, AfterAnOpeningThatMissedTheAutomaticAreasNoZoneIsCutAnew)
{
  host.FailOnce("ACAPI_Element_GetUserData", APIERR_GENERAL);
  ASSERT_EQ(Open(), NoError);
  ExpectToldOnce(u"自動作成区画", u"(-2130313215)APIERR_GENERAL");
  const std::size_t objects = host.ElementsOfType(API_ObjectID).size();
  pln::host::DialogUser page = AutoAreaPage();
  ASSERT_NE(page.DialogId(), 0);
  ASSERT_EQ(host.UserSelect(host.ElementsOfType(API_ZoneID)), NoError);
  bool asked = false;
  host.QueueDialogScript(CDlgAutoAreaCreate::ResourceId, [&asked](pln::host::DialogUser& dialog) {
    asked = true;
    dialog.SetLong(CDlgAutoAreaCreate::kItemCutFirst + 1, 1);
    dialog.Click(1);
  });
  const std::size_t alerts = host.Alerts().size();
  page.Click(CPlenimetraFunc3::kCreate);
  EXPECT_FALSE(asked);
  ExpectNotCut(alerts, objects, u"自動作成区画の作成", u"自動作成区画", u"(-2130313215)APIERR_GENERAL");
  ExpectStoredKeptBySaveAndReopen();
}

TEST_F(IncompleteLoadTest, AFailedReadOfAFigureIsToldByPartAndCode)
{
  for (const char* call : {"ACAPI_Element_GetUserData", "ACAPI_LibPart_Search"}) {
    SCOPED_TRACE(call);
    host.UserCloseProject();
    // The automatic areas' sources are read first; the figures' reads are
    // the last of their name.
    const int reads = std::string(call) == "ACAPI_LibPart_Search" ? 1 : 40;
    for (int i = 1; i < reads; ++i)
      host.FailOnce(call, NoError);
    host.FailOnce(call, APIERR_GENERAL);
    ASSERT_EQ(Open(), NoError);
    ExpectToldOnce(u"求積区画", u"(-2130313215)APIERR_GENERAL");
    EXPECT_NE(flow.Totals(), totals);
    ExpectStoredKeptBySaveAndReopen();
  }
}

TEST_F(IncompleteLoadTest, ARecordTheHostCannotGiveIsKeptAsStored)
{
  host.FailOnce("ACAPI_ModulData_Get", APIERR_MEMFULL);
  ASSERT_EQ(Open(), NoError);
  ExpectToldOnce(u"保存されている求積データ", u"(-2130313214)APIERR_MEMFULL");
  // Nothing of the record was read: an empty pattern is shown.
  EXPECT_EQ(PlenimetraPalette().m_Param.m_AreaTree2.m_Child.size(), 1u);
  EXPECT_NE(flow.Totals(), totals);
  ExpectStoredKeptBySaveAndReopen();
}

// Undo puts back the record of the step before; the document reads it
// again (at the latest before the project is saved), and that reading is
// cut short too.
TEST_F(IncompleteLoadTest, ARereadAfterUndoThatDoesNotCompleteKeepsTheRecordUndoLeft)
{
  ASSERT_EQ(Open(), NoError);
  const short palette = PlenimetraPalette().m_PaletteID;
  ASSERT_GE(DGPopUpGetItemCount(palette, CPlenimetraPalette::kPatterns), 2);
  const short other = DGPopUpGetSelected(palette, CPlenimetraPalette::kPatterns) == 1 ? 2 : 1;
  pln::host::DialogUser(palette).SelectPopUp(CPlenimetraPalette::kPatterns, other);
  ASSERT_NE(Record(), stored);
  // The automatic areas' sources are read first, then the figures.
  for (int i = 1; i < 20; ++i)
    host.FailOnce("ACAPI_Element_Get", NoError);
  host.FailOnce("ACAPI_Element_Get", APIERR_GENERAL);
  const std::size_t before = host.Alerts().size();
  ASSERT_EQ(host.UserUndo(), NoError);
  EXPECT_EQ(Record(), stored);
  host.UserSaveProject();
  ASSERT_EQ(host.Alerts().size(), before + 1);
  EXPECT_EQ(host.Alerts().back().largeText, Told(u"求積区画", u"(-2130313215)APIERR_GENERAL"));
  EXPECT_EQ(Record(), stored);
  ExpectStoredKeptBySaveAndReopen();
}

// Every occurrence of the host's reads during the opening failed in turn,
// and the progress cancelled at each of its questions: whatever the load
// shows, the save that follows leaves the stored record; every failed read
// (and a refused observer, which ends the automatic areas' collection), and
// a cancel that leaves other totals, is told once.
TEST_F(IncompleteLoadTest, NoFailureOrCancelOfTheOpeningChangesTheStoredRecord)
{
  host.ClearCallLog();
  ASSERT_EQ(Open(), NoError);
  std::map<std::string, int> calls;
  for (const std::string& call : host.CallLog())
    ++calls[call];
  host.UserCloseProject();
  struct Case {
    std::string call;  // empty: a cancel
    int occurrence;
  };
  std::vector<Case> cases;
  for (const char* call : {"ACAPI_ModulData_GetInfo", "ACAPI_ModulData_Get", "ACAPI_LibPart_Search",
                           "ACAPI_Element_GetElemList", "ACAPI_Element_Get", "ACAPI_Element_GetUserData",
                           "ACAPI_Element_AttachObserver"}) {
    ASSERT_GT(calls[call], 0) << call;
    for (int k = 1; k <= calls[call]; ++k)
      cases.push_back({call, k});
  }
  for (int k = 0; k < calls["ACAPI_Interface:CANC"]; ++k)
    cases.push_back({"", k});
  int told = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call + "#" + std::to_string(c.occurrence));
    if (c.call.empty()) {
      host.QueueProgressCancel(c.occurrence);
    } else {
      for (int i = 1; i < c.occurrence; ++i)
        host.FailOnce(c.call, NoError);
      host.FailOnce(c.call, APIERR_GENERAL);
    }
    ASSERT_EQ(Open(), NoError);
    const bool incomplete = !shown.empty() && shown.back().GetPrefix(GS::UniString(kTold).GetLength()) == kTold;
    told += incomplete ? 1 : 0;
    // Each of these reads belongs to the record, the automatic areas or
    // the figures; the check of the automatic areas, which only marks, asks
    // the progress too.
    if (!c.call.empty() || flow.Totals() != totals) {
      EXPECT_TRUE(incomplete);
      EXPECT_EQ(shown.size(), 1u);
    }
    host.UserSaveProject();
    EXPECT_EQ(Record(), stored);
    host.UserCloseProject();
  }
  EXPECT_GT(cases.size(), 150u);
  EXPECT_GT(told, 130);
}

}  // namespace
