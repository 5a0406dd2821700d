// Random sequences of the user's commands on the example's house (figure
// list, automatic areas, a figure deleted on the plan, Undo, Redo, reopening
// with the load cancelled or not), in a plain project and in a shared one where another user holds some of the
// figures and the connection comes and goes. After every step:
// - what saving, closing and reopening loads is what is shown (totals, and
//   every story's figures in list order with their numbers); while a load
//   is incomplete, the complete reopen has no number twice;
// - a step that leaves no undo step takes no element and stores nothing;
// - a command stopped at a cancel point of its progress is undone by one
//   Undo to what was shown before it.
// Then every command of the automatic-area and calculation-tree pages, the
// figure list's orders and the palette's commands that reach the figures
// or hand in a document, each after a load cancelled early, midway and
// late: saved, closed and opened again completely, the project is as it
// was before the command, or as the same command leaves it after a
// complete load; a command refused says so in the load's own words.

#include "../AlertWords.h"
#include "CDlgAutoAreaCreate.h"
#include "CDlgAutoAreaRelease.h"
#include "CDlgCreateTreeItem.h"
#include "CDlgEditArea2.h"
#include "CDlgEditArea2Target.h"
#include "CDlgEditAreaListItem.h"
#include "CDlgEditCr.h"
#include "CDlgEditTreeShowItem.h"
#include "CDlgEnvironment.h"
#include "CDlgFloorCopy.h"
#include "CDlgOutputToWorksheet.h"
#include "CArchive.h"
#include "CDlgRenumbering.h"
#include "CPlenimetraFunc2.h"
#include "CPlenimetraFunc3.h"
#include "CPlenimetraPalette.h"
#include "FigureListTestSupport.h"
#include "HousePages.h"
#include "PlenimetraEntry.h"
#include "Workflow.h"
#include "dg_user.h"
#include "host_errors.h"
#include "host_model.h"
#include "host_progress.h"
#include "../SweepScale.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using pln::host::DialogUser;
using Page = CPlenimetraFunc1;

constexpr short kMenu = 32500, kAutoAreaPage = 10, kFigurePage = 11, kTreePage = 12;
constexpr short kMe = 3, kOther = 5;

CPlenimetraPalette& Palette() { return PlenimetraPalette(); }
CPlenimetraParam& Doc() { return Palette().m_Param; }

// Numbers two figures of one story and kind share.
std::string Twice()
{
  std::string text;
  for (const CFloorParam& floor : Doc().m_FloorParamArray) {
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& figure : floor.m_Area1ObjectArray)
      if (figure->m_No >= 0 && !seen.insert({figure->m_ItemType1, figure->m_ItemType2, figure->m_No}).second)
        text += " story " + std::to_string(floor.m_FloorNo) + " no " + std::to_string(figure->m_No);
  }
  return text;
}

// The house after its workflow, 1階 active, and the user's steps on it.
class SequenceTest : public ::testing::Test {
public:
  void TearDown() override { ExpectAlertsInWords(host.Alerts()); }
  SequenceTest(unsigned seed, bool isShared) : random(seed), shared(isShared)
  {
    host.SetUndoDepth(1000);
    flow.OpenProject();
    flow.Settings();
    flow.InsertPatterns();
    flow.CreateAutomaticAreas();
    ClosePages();
    static_cast<void>(host.UserChangeStory(0));
    // The figures' layer shown and open, so that the user may delete one on
    // the plan.
    const auto& first = Doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.front();
    static_cast<void>(host.SetLayerFlags(host.Element(first->m_Element.header.guid)->element.header.layer, 0));
    if (!shared)
      return;
    host.SetTeamwork(true, true, kMe);
    OpenPalette();
    // Every element free but 1階's figures from row 6 on.
    for (const auto& [guid, stored] : pln::host::TheModel().elements)
      if (!stored.deleted && stored.database == pln::host::FloorPlanDatabaseId())
        static_cast<void>(host.SetOwner(guid, 0));
    const auto& figures = Doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray;
    for (std::size_t i = 5; i < figures.size(); ++i)
      static_cast<void>(host.SetOwner(figures[i]->m_Element.header.guid, kOther));
  }

  std::string Shown() const { return flow.Totals() + FigureOrder(Doc()); }
  std::vector<char> Record() const
  {
    const auto record = host.ModulData(GS::UniString(CPlenimetraParam::kRecordName));
    return record.has_value() ? record->bytes : std::vector<char>{};
  }
  std::size_t Held() const
  {
    std::size_t held = 0;
    for (const auto& [guid, stored] : pln::host::TheModel().elements)
      held += !stored.deleted && stored.element.header.userId == kMe;
    return held;
  }
  int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  void OpenPalette()
  {
    if (!Palette().IsToolPaletteOpened())
      static_cast<void>(host.UserChooseMenuItem(kMenu, 1));
  }
  void ClosePages()
  {
    for (short resource : {Page::ResourceId, CPlenimetraFunc2::ResourceId, CPlenimetraFunc3::ResourceId})
      if (short id = pln::host::OpenDialogId(resource); id != 0)
        DialogUser(id).Click(1);
  }
  DialogUser OpenPage(short button, short resource)
  {
    OpenPalette();
    if (pln::host::OpenDialogId(resource) == 0)
      DialogUser(Palette().m_PaletteID).Click(button);
    return DialogUser(pln::host::OpenDialogId(resource));
  }
  short Rows() const
  {
    const CFloorParam* floor = Doc().m_FloorParamArray.Search(0);
    return floor != nullptr ? static_cast<short>(floor->m_Area1ObjectArray.size()) : 0;
  }
  short AnyRow() { return static_cast<short>(1 + Draw(std::max<short>(Rows(), 1))); }

  // cancelAt: the progress question of the load that the user answers with
  // Cancel; -1 lets the load complete.
  void SaveCloseReopen(int cancelAt)
  {
    host.UserSaveProject();
    host.UserCloseProject();
    if (cancelAt >= 0)
      host.QueueProgressCancel(cancelAt);
    ASSERT_EQ(host.UserReopenProject(), NoError);
    OpenPalette();
    pln::host::internal::ResetProgress();
    static_cast<void>(host.UserChangeStory(0));
  }

  // What the body answers, run in a child process so that this session
  // goes on as it is; a failure the body met is said in the answer.
  std::string InChild(const std::function<std::string()>& body)
  {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const bool failedBefore = HasFailure();
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      std::string out = body();
      if (HasFailure() && !failedBefore)
        out += "\n(the child failed)";
      const bool written = write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
      _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child process failed";
    return out;
  }

  // What a save, close and reopen loads; then the numbers it has twice.
  std::pair<std::string, std::string> Reopened()
  {
    const std::string out = InChild([&] {
      host.UserSaveProject();
      host.UserCloseProject();
      std::string loaded = host.UserReopenProject() == NoError ? "" : "reopen failed";
      OpenPalette();
      return loaded + Shown() + "\x1f" + Twice();
    });
    const std::size_t cut = out.find('\x1f');
    return {out.substr(0, cut), cut == std::string::npos ? "?" : out.substr(cut + 1)};
  }

  // The pattern of the name shown, as the user chooses it in the palette.
  void ShowPattern(const char16_t* name)
  {
    const short palette = Palette().m_PaletteID;
    const auto& patterns = pln::host::DialogItemState(palette, CPlenimetraPalette::kPatterns)->entries;
    for (std::size_t entry = 0; entry < patterns.size(); ++entry)
      if (patterns[entry].text == GS::UniString(name) || patterns[entry].text == GS::UniString(u"*") + name)
        DialogUser(palette).SelectPopUp(CPlenimetraPalette::kPatterns, static_cast<short>(entry + 1));
  }

  // 1階's figures copied, with 床面積 shown (the pattern that calculates
  // 2階), to one or more of the stories the dialog offers, drawn.
  void CopyFloor()
  {
    ClosePages();
    OpenPalette();
    ShowPattern(u"床面積");
    // A script a refused copy left waits for the next dialog.
    const short dialog = CDlgFloorCopy::ResourceId;
    if (pln::host::PendingDialogScripts(dialog) == 0)
      host.QueueDialogScript(dialog, [this](DialogUser& user) {
        const auto rows = static_cast<int>(pln::host::DialogItemState(user.DialogId(), 7)->list.rows.size());
        std::vector<short> chosen;
        for (int row = 1; row <= rows; ++row)
          if (Draw(2))
            chosen.push_back(static_cast<short>(row));
        if (chosen.empty() && rows > 0)
          chosen.push_back(static_cast<short>(1 + Draw(rows)));
        user.SelectRows(7, chosen);
        user.Check(6, true);
        user.Click(1);
      });
    DialogUser(Palette().m_PaletteID).Click(CPlenimetraPalette::kFloorCopy);
    EXPECT_EQ(pln::host::PendingDialogScripts(dialog), Doc().IsLoadIncomplete() ? 1u : 0u)
        << "the copy's dialog opened while a load is incomplete, or did not open after a complete one";
  }

  // One command of the figure page or the automatic-area page; true when
  // a cancel was queued for its progress.
  bool Command(char kind)
  {
    switch (kind) {
    case 'p': {
      DialogUser page = OpenPage(kFigurePage, Page::ResourceId);
      const double x = 30.0 + 6.0 * placed++;
      host.QueuePick({x, 0, 0});
      host.QueuePick({x + 4, 0, 0});
      host.QueuePick({x + 1, 3, 0});
      page.Click(Page::kTriangle);
      return false;
    }
    case 'e':
    case 'E': {  // the figure of a row (E: the second) deleted on the plan
      const short row = kind == 'E' ? 2 : AnyRow();
      std::vector<API_Guid> chosen;
      for (const auto& figure : Doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray)
        if (figure->m_SortIndex == row - 1)
          chosen.push_back(figure->m_Element.header.guid);
      static_cast<void>(host.UserDelete(chosen));
      return false;
    }
    case 'd':
    case 'm':
    case 'n':
    case 'a':
    case 'g': {
      DialogUser page = OpenPage(kFigurePage, Page::ResourceId);
      page.SelectRows(Page::kList, kind == 'a' ? std::vector<short>{} : std::vector<short>{AnyRow()});
      if (kind == 'd')
        page.Click(Page::kDelete);
      if (kind == 'm')
        page.SelectPopUp(Page::kMarkEditor, PopUpEntry(page.DialogId(), Page::kMarkEditor, Draw(2) ? u"□" : u"○"));
      if (kind == 'g')
        page.DragAndDrop(Page::kList, Page::kList, 0, DG_DRAG_INSERT_ABOVE);
      if (kind == 'a')
        host.QueueAlertAnswer(1);
      if (kind == 'n') {
        const int start = 1 + Draw(30);
        host.QueueDialogScript(CDlgRenumbering::ResourceId, [start](DialogUser& dialog) {
          dialog.SetLong(CDlgRenumbering::kItemStartNo, start);
          dialog.Click(1);
        });
      }
      if (kind == 'n' || kind == 'a')
        page.Click(Page::kRenumber);
      return false;
    }
    case 'f':
      CopyFloor();
      return false;
    default: {  // the automatic areas of one or two zones cut again (C: the first, cancelled after it)
      DialogUser page = OpenPage(kAutoAreaPage, CPlenimetraFunc3::ResourceId);
      std::vector<API_Guid> zones;
      for (const API_Guid& zone : host.ElementsOfType(API_ZoneID))
        if (host.Element(zone)->element.header.floorInd == 0)
          zones.push_back(zone);
      std::vector<API_Guid> chosen{kind == 'C' ? zones.front()
                                               : zones[static_cast<std::size_t>(Draw(static_cast<int>(zones.size())))]};
      if (kind == 'C' || Draw(2))
        chosen.push_back(zones.back());
      static_cast<void>(host.UserSelect(chosen));
      host.QueueDialogScript(CDlgAutoAreaCreate::ResourceId, [](DialogUser& dialog) {
        dialog.SetLong(CDlgAutoAreaCreate::kItemCutFirst + 1, 1);
        dialog.Click(1);
      });
      const int cancelAt = kind == 'C' ? 0 : Draw(3) - 1;
      if (cancelAt >= 0)
        host.QueueProgressCancel(cancelAt);
      page.Click(CPlenimetraFunc3::kCreate);
      pln::host::internal::ResetProgress();
      return cancelAt >= 0;
    }
    }
  }

  HostFixture host;
  Workflow flow{host, [](const std::string&) {}};
  std::minstd_rand random;
  bool shared;
  bool online = true;
  int placed = 0;
};

class RandomSequenceTest : public SequenceTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, unsigned, bool>> {
protected:
  RandomSequenceTest() : SequenceTest(std::get<1>(GetParam()), std::get<2>(GetParam())) {}
};

TEST_P(RandomSequenceTest, AReopenLoadsWhatIsShownAndNoStepWithoutUndoTakesOrStores)
{
  // A sequence given spells its steps, a '?' drawing one; else 14 are drawn.
  const std::string given = std::get<0>(GetParam());
  const std::string kinds = shared ? "pdemnagcurlof" : "pdemnagcurlf";
  std::string steps;
  for (std::size_t i = 0; i < (given.empty() ? 14 : given.size()); ++i) {
    const char kind = given.empty() || given[i] == '?'
                          ? kinds[static_cast<std::size_t>(Draw(static_cast<int>(kinds.size())))]
                          : given[i];
    steps += kind;
    SCOPED_TRACE("steps " + steps);
    const std::string before = Shown();
    const std::vector<char> record = Record();
    const std::size_t undoSteps = host.UndoNames().size(), held = Held();
    bool cancelled = false;
    if (kind == 'u' || kind == 'r')
      static_cast<void>(kind == 'u' ? host.UserUndo() : host.UserRedo());
    else if (kind == 'l' || kind == 'L')
      SaveCloseReopen((kind == 'L' || Draw(3) == 0) ? 0 : -1);
    else if (kind == 'o')
      host.SetTeamwork(true, online = !online, kMe);
    else
      cancelled = Command(kind);
    ClosePages();
    if (std::string("urolL").find(kind) == std::string::npos && host.UndoNames().size() == undoSteps) {
      EXPECT_LE(Held(), held) << "a step without an undo step took an element";
      EXPECT_TRUE(Record() == record) << "a step without an undo step stored the record";
    }
    if (cancelled && host.UndoNames().size() > undoSteps) {
      ASSERT_EQ(host.UserUndo(), NoError);
      EXPECT_EQ(Shown(), before) << "Undo after the cancel";
    }
    const auto [reopened, twice] = Reopened();
    EXPECT_EQ(twice, "") << "numbers given twice";
    if (!Doc().IsLoadIncomplete()) {
      EXPECT_EQ(reopened, Shown()) << "the reopen differs from what is shown";
    }
  }
}

// The letters of the steps: p place a triangle, d delete a row, e (E: row 2)
// delete a row's figure on the plan, m a row's mark, n renumber a row, a
// renumber all, g drag a row to the top, c (C: cancelled after the first
// zone) cut automatic areas again, u Undo, r Redo, l (L: the load
// cancelled) save, close and reopen, o go offline or online, f copy 1階's
// figures to the stories the copy offers.
INSTANTIATE_TEST_SUITE_P(Given, RandomSequenceTest,
                         ::testing::Values(std::make_tuple("CrCu", 0u, false), std::make_tuple("Ln", 0u, false),
                                           std::make_tuple("EEp", 0u, true), std::make_tuple("CEEpm", 0u, true),
                                           std::make_tuple("oan", 0u, true), std::make_tuple("fucfur", 0u, false),
                                           std::make_tuple("Lflf", 0u, false), std::make_tuple("fEcu", 0u, true),
                                           std::make_tuple("Lfolf", 0u, true)),
                         [](const auto& row) {
                           return std::string(std::get<0>(row.param)) + (std::get<2>(row.param) ? "_Shared" : "_Plain");
                         });

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSequenceTest,
                         ::testing::Combine(::testing::Values(""),
                                            ::testing::Range(1u, 1u + static_cast<unsigned>(pln_test::Swept(3))),
                                            ::testing::Bool()),
                         [](const auto& row) {
                           return "Seed" + std::to_string(std::get<1>(row.param)) +
                                  (std::get<2>(row.param) ? "_Shared" : "_Plain");
                         });

// The first nine steps seed 36 drew in teamwork before the floor copy was
// among the steps, spelt out: after a row dragged to the top, a
// renumbering, a cut and its Undo, the deletion writes figures whose places
// closed gaps in memory only, and a reopen must list them as shown.
INSTANTIATE_TEST_SUITE_P(TeamworkSeeds, RandomSequenceTest, ::testing::Values(std::make_tuple("ppcgareod", 36u, true)),
                         [](const auto& row) {
                           return "Seed" + std::to_string(std::get<1>(row.param)) + "FirstNineSteps_Shared";
                         });

}  // namespace

namespace {

// Cut again with 作成, the zones and the slab of 1階, whose areas the
// calculation elements take, leave every total as it was, also after a
// reopen: the new figures take the places of those the cut deleted.
class CutAgainTest : public SequenceTest {
public:
  CutAgainTest() : SequenceTest(0, false) {}
};

TEST_F(CutAgainTest, AssignedAreasCutAgainKeepEveryTotal)
{
  const std::string before = flow.Totals();
  pln::host::DialogUser page = OpenPage(kAutoAreaPage, CPlenimetraFunc3::ResourceId);
  std::vector<API_Guid> chosen;
  for (const API_ElemTypeID type : {API_ZoneID, API_SlabID})
    for (const API_Guid& element : host.ElementsOfType(type))
      if (host.Element(element)->element.header.floorInd == 0)
        chosen.push_back(element);
  ASSERT_GE(chosen.size(), 3u);
  static_cast<void>(host.UserSelect(chosen));
  host.QueueDialogScript(CDlgAutoAreaCreate::ResourceId, [](pln::host::DialogUser& dialog) { dialog.Click(1); });
  page.Click(CPlenimetraFunc3::kCreate);
  EXPECT_EQ(flow.Totals(), before);
  ClosePages();
  SaveCloseReopen(-1);
  EXPECT_EQ(flow.Totals(), before);
}

// A floor copy replaces 2階's figures with copies of 1階's and releases the
// automatic areas whose figures it deleted there: one Undo gives back
// 2階's figures and areas, and after the copy a 2階 zone widened, checked
// and updated cuts nothing beside the copies.
TEST_F(CutAgainTest, AFloorCopyLeavesNoAreaOfItsTargetToCutAgain)
{
  const auto upper = [] { return Doc().m_FloorParamArray.Search(1); };
  const std::string before = Shown();
  ASSERT_EQ(upper()->m_AutoAreaParamArray.size(), 9u);
  ASSERT_NE(before.find("延べ面積: 1階 66.24 2階 66.24 合計 132.48"), std::string::npos) << before;
  CopyFloor();
  EXPECT_TRUE(upper()->m_AutoAreaParamArray.empty());
  for (const CArea2Object& element : Doc().m_Area2ObjectArray) {
    if (const CArea2ObjectFloor* story = element.m_FloorArray.FindFloor(1)) {
      EXPECT_TRUE(story->m_AutoAreaGuidArray.empty()) << element.m_Code;
    }
  }
  const std::string copied = Shown();
  // The sources' own records went with the copy: a reopen reads none back.
  EXPECT_EQ(InChild([&] {
              SaveCloseReopen(-1);
              return std::to_string(upper()->m_AutoAreaParamArray.size()) + " areas\n" + Shown();
            }),
            "0 areas\n" + copied);
  ASSERT_EQ(host.UserUndo(), NoError);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(upper()->m_AutoAreaParamArray.size(), 9u);
  ASSERT_EQ(host.UserRedo(), NoError);
  ASSERT_EQ(Shown(), copied);

  std::vector<API_Guid> rooms;
  for (const API_Guid& zone : host.ElementsOfType(API_ZoneID))
    if (host.Element(zone)->element.header.floorInd == 1 && host.Element(zone)->element.zone.catInd != 0)
      rooms.push_back(zone);
  ASSERT_FALSE(rooms.empty());
  const auto& coords = host.Element(rooms.front())->memo.coords;
  std::vector<API_Coord> wider(coords.begin() + 1, coords.end() - 1);
  wider[1].x += 0.3;
  wider[2].x += 0.3;
  PolygonMemo outline({wider});
  ASSERT_EQ(host.UserSetOutline(rooms.front(), outline), NoError);
  static_cast<void>(host.UserChangeStory(1));
  DialogUser page = OpenPage(kAutoAreaPage, CPlenimetraFunc3::ResourceId);
  page.Click(CPlenimetraFunc3::kCheck);
  const std::size_t rows = pln::host::DialogItemState(page.DialogId(), CPlenimetraFunc3::kList)->list.rows.size();
  EXPECT_EQ(rows, 0u);
  std::vector<short> all;
  for (std::size_t row = 1; row <= rows; ++row)
    all.push_back(static_cast<short>(row));
  page.SelectRows(CPlenimetraFunc3::kList, all);
  page.Click(CPlenimetraFunc3::kUpdate);
  ClosePages();
  EXPECT_EQ(Shown(), copied);
  EXPECT_NE(copied.find("延べ面積: 1階 66.24 2階 66.24 合計 132.48"), std::string::npos) << copied;
}

// ---- The pages' commands after a load the user cancelled --------------------

using pln::host::DialogUser;

class CancelledLoadTest;
using PageAction = std::function<void(CancelledLoadTest&)>;

// A command of the automatic-area or calculation-tree page on 1階, the
// pattern 床面積 shown.
struct PageCommand {
  const char* name;
  // What its refusal names while a load is incomplete ("…ができません。"
  // and the load's words); null for a command that goes on then.
  const char16_t* refused;
  // The user's steps before it, after the load; may be empty.
  PageAction prepare;
  PageAction act;
  // Goes on, but leaves the document as it was: it only marks records, or
  // takes back the edit made before it.
  bool unchanged = false;
};

// Where the user cancels the load. It asks once a figure read, 21 of them
// in the house, before it checks the automatic areas (which only marks
// them): the first question leaves 20 figures unread, the eleventh 10, the
// twentieth one.
enum class CancelPoint { Early, Middle, Late };
int Question(CancelPoint point) { return point == CancelPoint::Early ? 0 : point == CancelPoint::Middle ? 10 : 19; }

// The folder's line-break dialog: the radio button of a formula typed by
// hand, and the formula's text after it.
constexpr short kFormulaByHand = 5;

std::string Digest(const std::string& bytes) { return std::to_string(std::hash<std::string>{}(bytes)); }

// Takes what an archive writes, as the project record would hold it.
class MemoryArchive : public CArchiveStream {
public:
  MemoryArchive() { m_bOpen = false; }
  int GetVersion() override { return CPlenimetraParam::kRecordVersion; }
  int GetFilePointer() override { return static_cast<int>(bytes.size()); }
  std::uint64_t RemainingBytes() override { return UINT64_MAX; }
  std::string bytes;

protected:
  void Write(const void* data, int size) override
  {
    bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  }
  void Read(void*, int) override { throw CArchive::kNoData; }
  void OnBadText() override { throw CArchive::kTooLong; }
};

class CancelledLoadTest : public SequenceTest, public ::testing::WithParamInterface<CancelPoint> {
public:
  // The house with 床面積 shown and its 非居室 taking placed figures (so
  // that the detail list's commands reach it), saved.
  CancelledLoadTest() : SequenceTest(0, false)
  {
    ShowPattern(u"床面積");
    DialogUser page = TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
    SelectAreaRow(page, u"非居室");
    const short areaType = CPlenimetraFunc2::ITEM_AREA_TYPE;
    page.SelectPopUp(areaType, EntryNamed(page, areaType, u"求積区画"));
    ClosePages();
    host.UserSaveProject();
  }

  DialogUser AutoAreaPage()
  {
    ClosePages();
    return OpenPage(kAutoAreaPage, CPlenimetraFunc3::ResourceId);
  }
  DialogUser FigureList()
  {
    ClosePages();
    return OpenPage(kFigurePage, Page::ResourceId);
  }
  // The tree page with the list of the radio button.
  DialogUser TreeList(short radio)
  {
    ClosePages();
    DialogUser page = OpenPage(kTreePage, CPlenimetraFunc2::ResourceId);
    page.SetLong(radio, 1);
    return page;
  }

  // What a complete opening shows and the host keeps: the totals and
  // figures, each story's automatic areas with their figures (and figures
  // linked to a source that has none), the stored record and the plan
  // elements' own records and parameters.
  std::string Stored() const
  {
    std::string text = Shown();
    for (const CFloorParam& floor : Doc().m_FloorParamArray) {
      text += std::to_string(floor.m_FloorNo) + " areas:";
      for (const CAutoAreaParam& record : floor.m_AutoAreaParamArray)
        text += " " + record.GetName().ToStdString(CC_UTF8) + "=" + std::to_string(record.GetAutoArea(&Doc()).size());
      for (const auto& figure : floor.m_Area1ObjectArray) {
        const API_Guid source = ToAPIGuid(figure->m_AutoArea.m_ElemGuid);
        if (!figure->m_AutoArea.m_ElemGuid.IsNull() && floor.m_AutoAreaParamArray.Search(&source) == nullptr)
          text += " linked without area " + std::to_string(figure->m_Code);
      }
      text += "\n";
    }
    const std::vector<char> record = Record();
    return text + "record " + Digest(std::string(record.begin(), record.end())) + ", elements " + Digest(Elements()) +
           "\n";
  }
  static std::string Elements()
  {
    std::string bytes;
    const API_DatabaseUnId plan = pln::host::FloorPlanDatabaseId();
    for (const auto& [guid, element] : pln::host::TheModel().elements) {
      if (element.deleted || !(element.database == plan))
        continue;
      bytes += APIGuidToString(guid).ToStdString(CC_UTF8);
      if (element.userData.has_value())
        bytes.append(element.userData->bytes.begin(), element.userData->bytes.end());
      for (const pln::host::StoredParam& param : element.memo.params) {
        bytes += param.record.name + std::to_string(param.record.realValue) +
                 GS::UniString(param.record.uStrValue).ToStdString(CC_UTF8);
        bytes.append(param.arrayBytes.begin(), param.arrayBytes.end());
      }
    }
    return bytes;
  }

  std::size_t FigureCount() const
  {
    std::size_t count = 0;
    for (const CFloorParam& floor : Doc().m_FloorParamArray)
      count += floor.m_Area1ObjectArray.size();
    return count;
  }

  // The project record a save would write now, in memory only, and each
  // story's automatic areas in list order.
  static std::string Image()
  {
    MemoryArchive archive;
    EXPECT_TRUE(Doc().Serialize(archive));
    for (const CFloorParam& floor : Doc().m_FloorParamArray)
      for (const CAutoAreaParam& record : floor.m_AutoAreaParamArray)
        archive.bytes += APIGuidToString(record.GetGuid()).ToStdString(CC_UTF8);
    return archive.bytes;
  }
};

// Selects the tree element, then the rows of the list of the radio button.
DialogUser ElementRows(CancelledLoadTest& t, short radio, const char16_t* element, const std::vector<short>& rows);
// The same, then the entry of the list's editor.
PageAction ListPopUp(short radio, const char16_t* element, std::vector<short> rows, short item, const char16_t* entry);

// Chooses in the area list's editor, for 居室's row, the last entry, or the
// one before it when the last is shown.
PageAction AreaEditor(short item);
PageAction AreaText(short item, const char16_t* text);
PageAction Release(const char16_t* row, bool deleteFigures);
PageAction PaletteDialog(short item, short dialog, std::function<void(DialogUser&)> script);
PageAction Output(bool csv);
PageAction TreeDialog(short item, const char16_t* element, short dialog, std::function<void(DialogUser&)> script);

// The insert dialog answered with an element 倉庫, or a folder 共用,
// rounding as the others.
void NewItem(DialogUser& dialog, short kind, const char16_t* name)
{
  dialog.SetLong(kind, 1);
  dialog.SetText(CDlgCreateTreeItem::ITEM_NAME, name);
  for (short item : {CDlgCreateTreeItem::ITEM_TYPE1, CDlgCreateTreeItem::ITEM_TYPE2})
    dialog.SelectPopUp(item, EntryNamed(dialog, item, u"切り捨て"));
  for (short item : {CDlgCreateTreeItem::ITEM_DIGIT1, CDlgCreateTreeItem::ITEM_DIGIT2})
    dialog.SelectPopUp(item, EntryNamed(dialog, item, u"小数点第2位"));
  dialog.Click(1);
}
void NewStorehouse(DialogUser& dialog) { NewItem(dialog, CDlgCreateTreeItem::ITEM_ELEMENT, u"倉庫"); }
void NewFolder(DialogUser& dialog) { NewItem(dialog, CDlgCreateTreeItem::ITEM_FOLDER, u"共用"); }

// Every command of the two pages, refused while a load is incomplete when it
// would change what figures belong to, a record covering them, or the
// figures on the plan; the others change the document alone, which is not
// saved until a load completes.
const PageCommand kPageCommands[] = {
    {"Create", u"自動作成区画の作成", {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.AutoAreaPage();
       ASSERT_EQ(t.host.UserSelect({Doc().m_FloorParamArray.Search(0)->m_AutoAreaParamArray.front().GetGuid()}),
                 NoError);
       t.host.QueueDialogScript(CDlgAutoAreaCreate::ResourceId, [](DialogUser& dialog) {
         dialog.SetLong(CDlgAutoAreaCreate::kItemCutFirst, 1);
         dialog.Click(1);
       });
       page.Click(CPlenimetraFunc3::kCreate);
     }},
    {"ReleaseDeleting", u"自動作成区画の解除", {}, Release(u"(LDK)", true)},
    {"ReleaseKeeping", u"自動作成区画の解除", {}, Release(u"(ｽﾗﾌﾞ)", false)},
    {"Check", nullptr, {}, [](CancelledLoadTest& t) { t.AutoAreaPage().Click(CPlenimetraFunc3::kCheck); }, true},
    {"Update", u"自動作成区画の更新", {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.AutoAreaPage();
       page.SelectRows(CPlenimetraFunc3::kList, {1, 2, 3});
       page.Click(CPlenimetraFunc3::kUpdate);
     }},
    {"AutoAreaSort", nullptr, {},
     [](CancelledLoadTest& t) { t.AutoAreaPage().HeaderClick(CPlenimetraFunc3::kList, 1); }},
    {"Insert", nullptr, {},
     TreeDialog(CPlenimetraFunc2::ITEM_INSERT, u"延べ面積", CDlgCreateTreeItem::ResourceId, NewStorehouse)},
    // A folder 共用 holding 居室 is copied.
    {"Copy", u"項目のコピー",
     [](CancelledLoadTest& t) {
       TreeDialog(CPlenimetraFunc2::ITEM_INSERT, u"延べ面積", CDlgCreateTreeItem::ResourceId, NewFolder)(t);
       DialogUser page(pln::host::OpenDialogId(CPlenimetraFunc2::ResourceId));
       page.SelectTreeItems(CPlenimetraFunc2::ITEM_TREE, {TreeElement(page, u"居室")});
       page.DragAndDrop(CPlenimetraFunc2::ITEM_TREE, CPlenimetraFunc2::ITEM_TREE, TreeElement(page, u"共用"),
                        DG_DRAG_INSERT_ON);
     },
     [](CancelledLoadTest& t) {
       DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
       page.SelectTreeItems(CPlenimetraFunc2::ITEM_TREE, {TreeElement(page, u"共用")});
       ASSERT_TRUE(pln::host::DialogItemState(page.DialogId(), CPlenimetraFunc2::ITEM_COPY)->enabled);
       page.Click(CPlenimetraFunc2::ITEM_COPY);
     }},
    {"Delete", u"項目の削除", {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
       page.SelectTreeItems(CPlenimetraFunc2::ITEM_TREE, {TreeElement(page, u"居室")});
       t.host.QueueAlertAnswer(1);
       page.Click(CPlenimetraFunc2::ITEM_DELETE);
     }},
    {"Edit", nullptr, {},
     TreeDialog(CPlenimetraFunc2::ITEM_EDIT, u"居室", CDlgEditArea2::ResourceId,
                [](DialogUser& dialog) {
                  dialog.SetText(CDlgEditAreaCore::ITEM_NAME, u"居室等");
                  dialog.Click(1);
                })},
    {"EditAreaType", u"集計面積タイプの変更", {},
     TreeDialog(CPlenimetraFunc2::ITEM_EDIT, u"居室", CDlgEditArea2::ResourceId,
                [](DialogUser& dialog) {
                  dialog.SetLong(CDlgEditArea2::ITEM_MODE_FIGURES, 1);
                  dialog.Click(1);
                })},
    // Takes back an insert on the page still open.
    {"TreeUndo", nullptr,
     TreeDialog(CPlenimetraFunc2::ITEM_INSERT, u"延べ面積", CDlgCreateTreeItem::ResourceId, NewStorehouse),
     [](CancelledLoadTest&) {
       DialogUser(pln::host::OpenDialogId(CPlenimetraFunc2::ResourceId)).Click(CPlenimetraFunc2::ITEM_UNDO);
     }},
    {"LineBreaks", nullptr, {},
     TreeDialog(CPlenimetraFunc2::ITEM_EDIT_CR, u"延べ面積", CDlgEditCr4::ResourceId,
                [](DialogUser& dialog) {
                  dialog.SetLong(kFormulaByHand, 1);
                  dialog.SetText(kFormulaByHand + 1, u"居室+非居室");
                  dialog.Click(1);
                })},
    {"TreeDisplay", nullptr, {},
     TreeDialog(CPlenimetraFunc2::ITEM_TREE_SHOW, u"居室", CDlgEditTreeShowItem::ResourceId,
                [](DialogUser& dialog) {
                  const short item = CDlgEditTreeShowItem::ITEM_MARK;
                  dialog.Check(item, DGGetItemValLong(dialog.DialogId(), item) == 0);
                  dialog.Click(1);
                })},
    {"AreaColumns", nullptr, {},
     TreeDialog(CPlenimetraFunc2::ITEM_AREA_COLUMNS, u"居室", CDlgEditAreaListItem::ResourceId,
                [](DialogUser& dialog) {
                  dialog.SelectRows(CDlgEditAreaListItem::ITEM_LIST, {3});
                  dialog.Check(CDlgEditAreaListItem::ITEM_CHECK, true);
                  dialog.Click(1);
                })},
    {"AreaMark", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_ITEMTYPE1)},
    {"AreaNumbering", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_ITEMTYPE2)},
    {"AreaRounding", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_ROUND_TYPE)},
    {"AreaOperator", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_OPERATOR)},
    {"AreaName", nullptr, {}, AreaText(CPlenimetraFunc2::ITEM_AREA_NAME, u"居室等")},
    {"AreaShowTotal", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_SHOW_TOTAL)},
    {"AreaListType", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_LIST_TYPE)},
    {"AreaLineBreak", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_AUTO_CR)},
    {"AreaBuildingKind", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_BLD_ROUND_TYPE)},
    {"AreaBuildingDigits", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_BLD_ROUND_DIGIT)},
    {"AreaStoryKind", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_FLR_ROUND_TYPE)},
    {"AreaStoryDigits", nullptr, {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_FLR_ROUND_DIGIT)},
    {"AreaType", u"集計面積タイプの変更", {}, AreaEditor(CPlenimetraFunc2::ITEM_AREA_TYPE)},
    {"AreaEquation", nullptr, {}, AreaText(CPlenimetraFunc2::ITEM_AREA_EQUATION, u"1.0×2.0")},
    {"AreaManualArea", nullptr, {}, AreaText(CPlenimetraFunc2::ITEM_AREA_ORG_AREA, u"12.5")},
    {"AreaColour", u"色の変更", {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
       SelectAreaRow(page, u"居室");
       page.SetLong(CPlenimetraFunc2::ITEM_AREA_COLOR, 5);
     }},
    {"DetailRounding", nullptr, {},
     ListPopUp(CPlenimetraFunc2::ITEM_RADIO_DETAIL, u"居室", {1}, CPlenimetraFunc2::ITEM_DETAIL_ROUND, u"切り上げ")},
    {"DetailOperator", u"演算子の変更", {},
     ListPopUp(CPlenimetraFunc2::ITEM_RADIO_DETAIL, u"非居室", {1, 2}, CPlenimetraFunc2::ITEM_DETAIL_OPERATOR, u"+")},
    {"DetailDrop", u"求積図形の移動", {},
     [](CancelledLoadTest& t) {
       DialogUser page = ElementRows(t, CPlenimetraFunc2::ITEM_RADIO_DETAIL, u"非居室", {1, 2});
       page.DragAndDrop(CPlenimetraFunc2::ITEM_DETAIL_LIST, CPlenimetraFunc2::ITEM_TREE, TreeElement(page, u"非居室"),
                        DG_DRAG_INSERT_ON);
     }},
    {"DetailSort", u"求積図形の並べ替え", {},
     [](CancelledLoadTest& t) {
       t.TreeList(CPlenimetraFunc2::ITEM_RADIO_DETAIL).HeaderClick(CPlenimetraFunc2::ITEM_DETAIL_LIST, 6);
     }},
    {"AutoAreaOperator", u"自動作成区画の対象の変更", {},
     ListPopUp(CPlenimetraFunc2::ITEM_RADIO_AUTO, u"居室", {1}, CPlenimetraFunc2::ITEM_AUTO_OPERATOR, u"未定義")},
    {"AutoAreaTarget", u"自動作成区画の対象の変更", {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AUTO);
       page.SelectRows(CPlenimetraFunc2::ITEM_AUTO_LIST, {1});
       t.host.QueueDialogScript(CDlgEditArea2Target::ResourceId, [](DialogUser& dialog) {
         const short list = CDlgEditArea2Target::ITEM_LIST;
         dialog.SelectRows(list, {RowNamed(dialog.DialogId(), list, u"居室")});
         dialog.Check(CDlgEditArea2Target::ITEM_CHECK, false);
         dialog.Click(1);
       });
       page.Click(CPlenimetraFunc2::ITEM_AUTO_TARGET);
     }},
    {"AutoAreaDrop", u"自動作成区画の対象の変更", {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AUTO);
       page.SelectRows(CPlenimetraFunc2::ITEM_AUTO_LIST, {1, 2, 3, 4, 5, 6});
       page.DragAndDrop(CPlenimetraFunc2::ITEM_AUTO_LIST, CPlenimetraFunc2::ITEM_TREE, TreeElement(page, u"居室"),
                        DG_DRAG_INSERT_ON);
     }},
    {"AutoAreaListSort", nullptr, {},
     [](CancelledLoadTest& t) {
       t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AUTO).HeaderClick(CPlenimetraFunc2::ITEM_AUTO_LIST, 1);
     }},
    {"TreeDrag", nullptr, {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
       page.SelectTreeItems(CPlenimetraFunc2::ITEM_TREE, {TreeElement(page, u"非居室")});
       page.DragAndDrop(CPlenimetraFunc2::ITEM_TREE, CPlenimetraFunc2::ITEM_TREE, TreeElement(page, u"居室"),
                        DG_DRAG_INSERT_ABOVE);
     }},
    {"AreaRowsDrag", nullptr, {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
       SelectAreaRow(page, u"非居室");
       page.DragAndDrop(CPlenimetraFunc2::ITEM_AREA_LIST, CPlenimetraFunc2::ITEM_AREA_LIST,
                        RowNamed(page.DialogId(), CPlenimetraFunc2::ITEM_AREA_LIST, u"延べ面積"), DG_DRAG_INSERT_UNDER);
     }},
    {"AreaSort", nullptr, {},
     [](CancelledLoadTest& t) {
       t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA).HeaderClick(CPlenimetraFunc2::ITEM_AREA_LIST, 5);
     }},
    // The figure page's orders write the same sort indices as the detail
    // list's sort.
    {"FigureListSort", u"求積図形の並べ替え", {},
     [](CancelledLoadTest& t) { t.FigureList().HeaderClick(Page::kList, 2); }},
    {"FigureListDrag", u"求積図形の並べ替え", {},
     [](CancelledLoadTest& t) {
       DialogUser page = t.FigureList();
       page.SelectRows(Page::kList, {2});
       page.DragAndDrop(Page::kList, Page::kList, 0, DG_DRAG_INSERT_ABOVE);
     }},
    // The palette's commands that replace a story's figures or write what
    // the user hands in, refused before their dialogs.
    {"FloorCopy", u"基準階のコピー", {},
     PaletteDialog(CPlenimetraPalette::kFloorCopy, CDlgFloorCopy::ResourceId,
                   [](DialogUser& dialog) {
                     dialog.SelectRows(7, {1});
                     dialog.Check(6, true);
                     dialog.Click(1);
                   })},
    {"OutputCsv", u"出力", {}, Output(true)},
    {"OutputWorksheets", u"出力", {}, Output(false)},
    // Both rewrite every placed figure; the refused table goes back into
    // its pop-up.
    {"Settings", u"環境設定", {},
     PaletteDialog(CPlenimetraPalette::kSettings, CDlgEnvironment::ResourceId,
                   [](DialogUser& dialog) { dialog.Click(1); })},
    {"RoundingTable", u"端数処理の変更", {},
     [](CancelledLoadTest& t) {
       t.ClosePages();
       const short palette = Palette().m_PaletteID;
       const short item = CPlenimetraPalette::kRounding;
       ASSERT_GE(DGPopUpGetItemCount(palette, item), 2);
       const short shown = DGPopUpGetSelected(palette, item);
       DialogUser(palette).SelectPopUp(item, shown == 1 ? 2 : 1);
       EXPECT_EQ(DGPopUpGetSelected(palette, item), shown);
     }},
};

DialogUser ElementRows(CancelledLoadTest& t, short radio, const char16_t* element, const std::vector<short>& rows)
{
  DialogUser page = t.TreeList(radio);
  page.SelectTreeItems(CPlenimetraFunc2::ITEM_TREE, {TreeElement(page, element)});
  page.SelectRows(radio == CPlenimetraFunc2::ITEM_RADIO_AUTO ? CPlenimetraFunc2::ITEM_AUTO_LIST
                                                             : CPlenimetraFunc2::ITEM_DETAIL_LIST,
                  rows);
  return page;
}

PageAction ListPopUp(short radio, const char16_t* element, std::vector<short> rows, short item, const char16_t* entry)
{
  return [=](CancelledLoadTest& t) {
    DialogUser page = ElementRows(t, radio, element, rows);
    page.SelectPopUp(item, EntryNamed(page, item, entry));
  };
}

PageAction AreaEditor(short item)
{
  return [item](CancelledLoadTest& t) {
    DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
    SelectAreaRow(page, u"居室");
    const short id = page.DialogId();
    const short shown = DGPopUpGetSelected(id, item);
    const short last = DGPopUpGetItemCount(id, item);
    page.SelectPopUp(item, shown == last ? last - 1 : last);
  };
}

PageAction AreaText(short item, const char16_t* text)
{
  return [item, text](CancelledLoadTest& t) {
    DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
    SelectAreaRow(page, u"居室");
    page.SetText(item, GS::UniString(text));
  };
}

PageAction Release(const char16_t* row, bool deleteFigures)
{
  return [row, deleteFigures](CancelledLoadTest& t) {
    DialogUser page = t.AutoAreaPage();
    page.SelectRows(CPlenimetraFunc3::kList, {RowNamed(page.DialogId(), CPlenimetraFunc3::kList, row)});
    t.host.QueueDialogScript(CDlgAutoAreaRelease::ResourceId, [deleteFigures](DialogUser& dialog) {
      dialog.Check(CDlgAutoAreaRelease::kItemDeleteFigures, deleteFigures);
      dialog.Click(1);
    });
    page.Click(CPlenimetraFunc3::kRelease);
  };
}

// The palette's button, with the dialog it would open answered by the
// script: a refused command never opens it.
PageAction PaletteDialog(short item, short dialog, std::function<void(DialogUser&)> script)
{
  return [=](CancelledLoadTest& t) {
    t.ClosePages();
    const std::size_t waiting = pln::host::PendingDialogScripts(dialog);
    t.host.QueueDialogScript(dialog, script);
    DialogUser(Palette().m_PaletteID).Click(item);
    EXPECT_EQ(pln::host::PendingDialogScripts(dialog), waiting + 1) << "the command's dialog opened";
  };
}

// The output of the CSV table or the worksheets: neither is written.
PageAction Output(bool csv)
{
  return [csv](CancelledLoadTest& t) {
    const auto csvFile = [&t] {
      return std::filesystem::exists(t.flow.CsvPath()) ? ReadBytes(t.flow.CsvPath()) : std::string("(none)");
    };
    const std::string csvBefore = csvFile();
    const std::size_t sheets = t.flow.Worksheets().size();
    PaletteDialog(CPlenimetraPalette::kOutput, CDlgOutputToWorksheet::ResourceId, [csv](DialogUser& dialog) {
      dialog.Check(csv ? 4 : 5, true);
      dialog.Click(1);
    })(t);
    EXPECT_EQ(csvFile(), csvBefore);
    EXPECT_EQ(t.flow.Worksheets().size(), sheets);
  };
}

// The tree page's button with the tree element selected and the dialog it
// opens answered by the script.
PageAction TreeDialog(short item, const char16_t* element, short dialog, std::function<void(DialogUser&)> script)
{
  return [=](CancelledLoadTest& t) {
    DialogUser page = t.TreeList(CPlenimetraFunc2::ITEM_RADIO_AREA);
    page.SelectTreeItems(CPlenimetraFunc2::ITEM_TREE, {TreeElement(page, element)});
    t.host.QueueDialogScript(dialog, script);
    page.Click(item);
  };
}

// While the load is incomplete each command is refused, changing nothing,
// or changes the document alone; either way the complete opening after a
// save shows and stores what it did before.
TEST_P(CancelledLoadTest, EveryPageCommandLeavesTheStoredStateAsBefore)
{
  const int cancelAt = Question(GetParam());
  // Each step below saves a record read back by a complete opening, as
  // this one is.
  SaveCloseReopen(-1);
  SaveCloseReopen(-1);
  const std::string before = Stored();
  const std::size_t figures = FigureCount();
  for (const PageCommand& command : kPageCommands) {
    SCOPED_TRACE(command.name);
    SaveCloseReopen(cancelAt);
    ASSERT_TRUE(Doc().IsLoadIncomplete());
    ASSERT_LT(FigureCount(), figures);
    const std::string loadWords = Doc().IncompleteLoadText().ToStdString(CC_UTF8);
    if (command.prepare)
      command.prepare(*this);
    const std::string image = Image();
    const std::size_t alerts = host.Alerts().size();
    command.act(*this);
    std::string said;
    for (std::size_t a = alerts; a < host.Alerts().size(); ++a)
      said += host.Alerts()[a].largeText.ToStdString(CC_UTF8) + "\n";
    if (command.refused != nullptr) {
      EXPECT_EQ(said, GS::UniString(command.refused).ToStdString(CC_UTF8) + "ができません。" + loadWords + "\n");
      EXPECT_TRUE(Image() == image) << "a refused command changed the document";
    } else {
      EXPECT_EQ(said.find(loadWords), std::string::npos) << said;
      EXPECT_EQ(Image() == image, command.unchanged) << "the command did not act on the document";
    }
    ClosePages();
    SaveCloseReopen(-1);
    const std::string stored = Stored();
    ASSERT_TRUE(stored == before) << "stored after the command:\n" << stored << "before:\n" << before;
  }
}

INSTANTIATE_TEST_SUITE_P(Points, CancelledLoadTest,
                         ::testing::Values(CancelPoint::Early, CancelPoint::Middle, CancelPoint::Late),
                         [](const auto& row) {
                           return row.param == CancelPoint::Early    ? std::string("Early")
                                  : row.param == CancelPoint::Middle ? std::string("Middle")
                                                                     : std::string("Late");
                         });

}  // namespace
