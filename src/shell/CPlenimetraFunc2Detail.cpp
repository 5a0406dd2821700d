// The detail list of the calculation-tree page: one row per figure of the
// active story, row = sort index + 1. For the selected tree element each
// row shows how the figure enters it; the editors put figures in, take them
// out, turn them to subtraction and set their rounding kind.

#include "CPlenimetraFunc2.h"

#include "CArea1Object.h"
#include "CArea2Object.h"
#include "CAreaTree.h"
#include "CAutoAreaParam.h"
#include "CDGDlgCore.h"
#include "CDlgProgress.h"
#include "CFloorParam.h"
#include "CGSUtil.h"
#include "CPlenimetraParam.h"
#include "GSWriteReport.h"
#include "host_assert.h"
#include "host_errors.h"

namespace {

// Fills and edits the detail list, where each row's user data holds a pointer to one figure. The
// selected tree element's active-story record decides what columns 3 and 5 show. Selecting rows
// selects the figures' elements on the plan. The round-type, operator and drop handlers walk the
// selected rows through EachSelectedFigure, which changes each figure and redraws its row. The
// operator and drop handlers first find the figures entering or leaving the element, pass them
// through Recoloured and reserve their recolouring before editing the record. RunAsOneStep then
// runs the recolouring and the save together.
short ActStory() { return CGSUtil::GetActStory(); }

// Reported when the element's active-story mode takes no figures; the command then stops.
const char16_t* const kNotFigures = u"計算要素の集計面積タイプが、求積区画に設定されていません";

// Rows of figures on the document's layer are drawn black, and figures on any other layer in the
// equal-channel grey below.
constexpr DGColor16 kOwnLayer{0, 0, 0};
constexpr DGColor16 kOtherLayer{50000, 50000, 50000};

// Only MODE_FIGURE and MODE_BOTH let the operator and drop commands put figures into an element.
bool TakesFigures(CArea2ObjectFloor::MODE mode)
{
  return mode == CArea2ObjectFloor::MODE_FIGURE || mode == CArea2ObjectFloor::MODE_BOTH;
}

}  // namespace

// Reads back the figure pointer that the row's user data holds.
CArea1Object* CPlenimetraFunc2::DetailFigure(short dialId, short row) const
{
  return reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, ITEM_DETAIL_LIST, row));
}

// ---------------------------------------------------------------------------
// Rows

void CPlenimetraFunc2::SetDetailListItem(short dialId, short row, CArea1Object* figure)
{
  // Rows outside 1 to the row count are ignored, so a stale row number redraws nothing.
  if (row < 1 || row > DGListGetItemCount(dialId, ITEM_DETAIL_LIST))
    return;
  DGListSetTabItemText(dialId, ITEM_DETAIL_LIST, row, 1, figure->GetMarkStr(m_pParam) + figure->GetItemNoStr(m_pParam));
  DGListSetItemColor(dialId, ITEM_DETAIL_LIST, row,
                     figure->m_Element.header.layer == m_pParam->GetLayer() ? kOwnLayer : kOtherLayer);
  const short columns = static_cast<short>(m_pDetailListInfoParam->size());
  // Only columns with an edit item are refreshed through their info entry; columns count from 1
  // and the info array from 0.
  for (short column = 1; column <= columns; ++column) {
    CDGListItemParamCore& info = *(*m_pDetailListInfoParam)[static_cast<std::size_t>(column - 1)];
    if (info.HasEditItem())
      info.Func(row, column, true);
  }
  CArea2Object* element = GetSelectedElement(dialId);
  // Columns 3 and 5 show the entry's original and rounded area. They stay blank when no element is
  // selected, its story record is missing, or the figure is not in its list.
  CArea2ObjectFloor* record = element != nullptr ? element->m_FloorArray.FindFloor(ActStory()) : nullptr;
  const CArea2List* entry = record != nullptr ? record->m_List.Search(figure) : nullptr;
  DGListSetTabItemText(dialId, ITEM_DETAIL_LIST, row, 3, entry != nullptr ? entry->GetOrgAreaStr(m_pParam) : GS::UniString());
  DGListSetTabItemText(dialId, ITEM_DETAIL_LIST, row, 5,
                       entry != nullptr ? entry->GetRoundAreaStr(m_pParam) : GS::UniString());
  DGListSetTabItemText(dialId, ITEM_DETAIL_LIST, row, 6, GetArea1AutoAreaName(*figure));
  DGListSetTabItemText(dialId, ITEM_DETAIL_LIST, row, 7, GetArea1Target(dialId, figure));
}

// Names the automatic area a figure was cut from. It is blank when the active story has no floor
// record, the figure's source guid is null, or that source has no record on the floor.
GS::UniString CPlenimetraFunc2::GetArea1AutoAreaName(const CArea1Object& figure) const
{
  const CFloorParam* floor = m_pParam->m_FloorParamArray.Search(ActStory());
  if (floor == nullptr || figure.m_AutoArea.m_ElemGuid.IsNull())
    return GS::UniString();
  const API_Guid guid = ToAPIGuid(figure.m_AutoArea.m_ElemGuid);
  const CAutoAreaParam* record = floor->m_AutoAreaParamArray.Search(&guid);
  return record != nullptr ? record->GetName() : GS::UniString();
}

// Lists, in tree order, the default names of all element nodes whose active-story record contains
// the figure, joined by commas: two such elements named A and B give "A,B".
GS::UniString CPlenimetraFunc2::GetArea1Target(short dialId, const CArea1Object* figure) const
{
  CSelectList ids;
  SetTreeID(dialId, DG_TVI_ROOT, ids);
  GS::UniString text;
  for (int id : ids) {
    const CAreaTree* node = NodeOf(dialId, id);
    if (node == nullptr || node->m_AreaCode >= 0)
      continue;
    auto* element = dynamic_cast<CArea2Object*>(m_pParam->GetAreaObject(node->m_AreaCode));
    CArea2ObjectFloor* record = element != nullptr ? element->m_FloorArray.FindFloor(ActStory()) : nullptr;
    if (record == nullptr || record->m_List.Search(figure) == nullptr)
      continue;
    text += (text.IsEmpty() ? GS::UniString() : GS::UniString(u",")) + element->m_Name.m_DefaultName;
  }
  return text;
}

CSelectList CPlenimetraFunc2::GetSelDetailList(short dialId) const { return ListSelection(dialId, ITEM_DETAIL_LIST); }

// Finds the shared pointer that owns a raw figure by a linear search of the active story's
// figures; null when the story has no floor record or the figure is not among them.
std::shared_ptr<CArea1Object> CPlenimetraFunc2::SharedFigure(const CArea1Object* figure) const
{
  const CFloorParam* floor = m_pParam->m_FloorParamArray.Search(ActStory());
  if (floor != nullptr)
    for (const auto& shared : floor->m_Area1ObjectArray)
      if (shared.get() == figure)
        return shared;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Messages

void CPlenimetraFunc2::DoMsgChangeDetailList(short dialId)
{
  FollowListSelection(*m_pDetailListInfoParam, [&] { return DetailListChangeSelection(dialId); });
}

// Sends one guid per selected row, that of its figure's element, to the plan selection.
GSErrCode CPlenimetraFunc2::DetailListChangeSelection(short dialId)
{
  std::vector<API_Guid> guids;
  for (int row : GetSelDetailList(dialId)) {
    const CArea1Object* pObject = DetailFigure(dialId, static_cast<short>(row));
    PLN_ASSERT(pObject != nullptr);
    guids.push_back(pObject->m_Element.header.guid);
  }
  return SelectOnPlan(guids);
}

// Runs change on each row under a progress window sized to all rows; only a row whose change
// returns true advances the progress and gets show.
void CPlenimetraFunc2::StepRows(const CSelectList& rows, const std::function<bool(short)>& change,
                                const std::function<void(short)>& show)
{
  CDlgProgress progress;
  progress.OpenProgress("", false);
  progress.SetPhase(1, "");
  progress.SetRange(static_cast<int>(rows.size()), "");
  for (int row : rows) {
    if (!change(static_cast<short>(row)))
      continue;
    progress.StepIt();
    show(static_cast<short>(row));
  }
  progress.Close();
}

// Applies change to the figure of every selected detail row and redraws each row, then refreshes
// the detail list info once.
void CPlenimetraFunc2::EachSelectedFigure(short dialId, const std::function<void(CArea1Object&)>& change)
{
  // pObject carries the figure from change to show, because StepRows calls show right after a
  // successful change of the same row.
  CArea1Object* pObject = nullptr;
  StepRows(
      GetSelDetailList(dialId),
      [&](short row) {
        pObject = DetailFigure(dialId, row);
        PLN_ASSERT(pObject != nullptr);
        change(*pObject);
        return true;
      },
      [&](short row) { SetDetailListItem(dialId, row, pObject); });
  m_pDetailListInfoParam->SetList(false);
}

// Sets the chosen rounding kind on the selected element's entries for the selected figures;
// figures not in its list are left as they are.
void CPlenimetraFunc2::DoMsgChangeDetailRoundType(short dialId)
{
  CArea2Object* element = GetSelectedElement(dialId);
  if (element == nullptr)
    return;
  const auto kind = static_cast<CRoundTypeTable::ROUNDTYPE>(CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_DETAIL_ROUND));
  // The none choice changes nothing; only the list info is refreshed.
  if (kind == CRoundTypeTable::ROUNDTYPE_NONE) {
    m_pDetailListInfoParam->SetList(false);
    return;
  }
  CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(ActStory());
  EachSelectedFigure(dialId, [&](CArea1Object& figure) {
    if (CArea2List* entry = record->m_List.Search(&figure); entry != nullptr)
      entry->m_RoundType = kind;
  });
  SetAreaListItem(dialId);
  m_pAreaListInfoParam->SetList(false);
  // A failed save is reported, not returned, and no tree undo snapshot is taken for this change.
  GSWriteFailure(GS::UniString(u"端数処理の変更を保存できませんでした。"), SaveAsStep(*m_pParam, u"メンセラ[端数処理]"));
}

// Shared pointers of the selected rows' figures; a figure not on the active story's floor is left
// out.
CArea1ObjectPtrArray CPlenimetraFunc2::SelectedFigures(short dialId) const
{
  CArea1ObjectPtrArray figures;
  for (int row : GetSelDetailList(dialId))
    if (auto shared = SharedFigure(DetailFigure(dialId, static_cast<short>(row))); shared != nullptr)
      figures.push_back(shared);
  return figures;
}

// Sets the operator of the selected figures in the element's active-story record. The none
// operator takes them out; any other operator appends absent figures or changes the operator of
// present ones.
void CPlenimetraFunc2::DoMsgChangeDetailOperator(short dialId)
{
  CArea2Object* element = GetSelectedElement(dialId);
  if (element == nullptr)
    return;
  CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(ActStory());
  if (!TakesFigures(record->m_Mode)) {
    GSWriteReport(GS::UniString(kNotFigures));
    m_pDetailListInfoParam->SetList(false);
    return;
  }
  // A figure entering or leaving the element is recoloured on the plan.
  if (RefusesWhileLoadIncomplete({u"演算子の変更", Reach::Figures})) {
    m_pDetailListInfoParam->SetList(false);
    return;
  }
  const GS::UniString notDone(u"演算子の変更を完了できませんでした。");
  const auto op = static_cast<COperatorTable::OPERATOR>(CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_DETAIL_OPERATOR));
  // Only a figure that enters or leaves the element changes its colour; a
  // new operator is the record's alone.
  CArea1ObjectPtrArray moving;
  // A figure moves when its membership flips: present with the none operator, or absent with
  // another operator. A present figure set to minus, or an absent one set to none, does not move.
  for (const auto& figure : SelectedFigures(dialId))
    if ((record->m_List.SearchIndex(figure.get()) >= 0) == (op == COperatorTable::OPERATOR_NONE))
      moving.push_back(figure);
  // Recoloured gets the moving figures and a function that toggles each one's membership in the
  // record, and its result replaces moving.
  moving = Recoloured({element}, moving, [&] {
    for (const auto& figure : moving)
      if (const int index = record->m_List.SearchIndex(figure.get()); index >= 0)
        record->m_List.erase(record->m_List.begin() + index);
      else
        record->m_List.push_back(CArea2List(figure, op));
  });
  // When reserving fails, the per-row edit below does not run; the list is refreshed and the
  // failure reported.
  if (const GSErrCode reserved = ReserveRecolouring({}, moving); reserved != NoError) {
    m_pDetailListInfoParam->SetList(false);
    GSWriteFailure(notDone, reserved);
    return;
  }
  // A present figure with a new operator gets that operator, and a present one with none is
  // removed. An absent one with an operator is appended when its shared pointer is found, and an
  // absent one with none is left alone.
  EachSelectedFigure(dialId, [&](CArea1Object& figure) {
    const int index = record->m_List.SearchIndex(&figure);
    if (index >= 0 && op != COperatorTable::OPERATOR_NONE) {
      record->m_List[static_cast<std::size_t>(index)].m_Operator = op;
    } else if (index >= 0) {
      record->m_List.erase(record->m_List.begin() + index);
    } else if (op != COperatorTable::OPERATOR_NONE) {
      if (auto shared = SharedFigure(&figure); shared != nullptr)
        record->m_List.push_back(CArea2List(shared, op));
    }
  });
  SetAreaListItem(dialId);
  m_pAreaListInfoParam->SetList(false);
  // A figure taken out would otherwise keep the element's colour.
  GSWriteFailure(notDone, RunAsOneStep(
      GS::UniString(kRecolourStep), [&] { return RecolourFigures({}, moving); },
      [&] { return m_pParam->SaveData(); }));
}

// Handles a drop of detail rows onto a tree node, and every path returns 0. On an element node,
// the selected figures end in its active-story record with the plus operator. On a folder node,
// nothing changes, but the lists are refilled and the document is saved.
short CPlenimetraFunc2::DoDragDropDetailListToTree(short dialId, DG::DragDropEventArg* event)
{
  // Drops between items and drops on item 0 are refused.
  if (event->relativePos != DG_DRAG_INSERT_ON || event->insertPos == 0)
    return 0;
  const CAreaTree* node = NodeOf(dialId, event->insertPos);
  CAreaObject* object = node != nullptr ? m_pParam->GetAreaObject(node->m_AreaCode) : nullptr;
  if (object == nullptr)
    return 0;
  // Only negative codes are elements; a drop onto a folder code leaves element null.
  auto* element = node->m_AreaCode < 0 ? dynamic_cast<CArea2Object*>(object) : nullptr;
  const GS::UniString notDone(u"求積図形の移動を完了できませんでした。");
  // Only the figures that enter the element change their colour.
  CArea1ObjectPtrArray entering;
  if (element != nullptr) {
    const CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(ActStory());
    if (!TakesFigures(record->m_Mode)) {
      GSWriteReport(GS::UniString(kNotFigures));
      return 0;
    }
    if (RefusesWhileLoadIncomplete({u"求積図形の移動", Reach::Figures}))
      return 0;
    // Only figures absent from the list enter. Figures already present keep their colour, but
    // PutFigures still resets their operator to plus.
    for (const auto& figure : SelectedFigures(dialId))
      if (record->m_List.SearchIndex(figure.get()) < 0)
        entering.push_back(figure);
    entering = Recoloured({element}, entering, [&] {
      CArea2ObjectFloor* entries = element->m_FloorArray.SearchFloor(ActStory());
      for (const auto& figure : entering)
        entries->m_List.push_back(CArea2List(figure, COperatorTable::OPERATOR_PLUS));
    });
    if (const GSErrCode reserved = ReserveRecolouring({}, entering); reserved != NoError) {
      GSWriteFailure(notDone, reserved);
      return 0;
    }
  }
  // For a folder drop, the first step returns NoError at once, so the step only refills and saves.
  GSWriteFailure(notDone, RunAsOneStep(
      GS::UniString(kRecolourStep),
      [&] { return element != nullptr ? PutFigures(dialId, *element, entering) : NoError; },
      [&] {
        RefillLists(dialId);
        return m_pParam->SaveData();
      }));
  return 0;
}

// Gives every selected figure the plus operator in the element's active-story record, appending
// absent figures when their shared pointer is found. It then recolours only the entering figures.
GSErrCode CPlenimetraFunc2::PutFigures(short dialId, CArea2Object& element, const CArea1ObjectPtrArray& entering)
{
  CArea2ObjectFloor* record = element.m_FloorArray.SearchFloor(ActStory());
  EachSelectedFigure(dialId, [&](CArea1Object& figure) {
    if (CArea2List* entry = record->m_List.Search(&figure); entry != nullptr)
      entry->m_Operator = COperatorTable::OPERATOR_PLUS;
    else if (auto shared = SharedFigure(&figure); shared != nullptr)
      record->m_List.push_back(CArea2List(shared, COperatorTable::OPERATOR_PLUS));
  });
  return RecolourFigures({}, entering);
}
