// The automatic-area list of the calculation-tree page: one row per
// automatic area of the active story, in record order. The selected tree
// element takes areas in (pop-up 32, the target dialog of button 33, a
// drop onto the tree) or gives them back; taking one in merges its figures
// into the element's entries, giving it back removes them again.

#include "CPlenimetraFunc2.h"

#include "CArea1Object.h"
#include "CArea2Object.h"
#include "CAreaTree.h"
#include "CAutoAreaParam.h"
#include "CDGDlgCore.h"
#include "CDlgEditArea2Target.h"
#include "CFloorParam.h"
#include "CGSUtil.h"
#include "CPlenimetraParam.h"
#include "GSWriteReport.h"
#include "host_assert.h"
#include "host_errors.h"
#include "host_notify.h"

#include <algorithm>

namespace {

// Every target lookup, add and remove on this page reads the floor record of this story, asking
// for it again on each call.
short ActStory() { return CGSUtil::GetActStory(); }

// Report written when the element's floor record on the active story has a mode that takes no
// automatic areas. The pop-up, a single add and a drop onto the tree all write it and then stop.
const char16_t* const kNotAutoArea = u"計算要素の集計面積タイプが、自動作成区画に設定されていません";
// An automatic area taken in or given back moves every figure cut from it,
// read or not, and recolours those read on the plan.
constexpr CommandReach kTargetChange{u"自動作成区画の対象の変更", Reach::Figures};

// True only for MODE_AUTO and MODE_BOTH. A floor record in any other mode refuses automatic areas,
// and target lookups skip it even when its guid array still holds the record.
bool TakesAutoAreas(CArea2ObjectFloor::MODE mode)
{
  return mode == CArea2ObjectFloor::MODE_AUTO || mode == CArea2ObjectFloor::MODE_BOTH;
}

// Scales a channel given in 0..1 onto the dialog's 16-bit range and truncates the result. For
// example, 1.0 gives 65535 and 0.5 gives 32767.
UInt16 Channel16(double channel) { return static_cast<UInt16>(static_cast<unsigned int>(channel * 65535.0)); }

// Copies the record's figures into an array of their own, so they can be handed to a floor's
// entries or appended to a set of moving figures.
CArea1ObjectPtrArray FiguresOf(const CAutoAreaParam& record, const CPlenimetraParam* param)
{
  CArea1ObjectPtrArray figures;
  for (auto& figure : record.GetAutoArea(param))
    figures.push_back(figure);
  return figures;
}

}  // namespace

// Answers null when no tree item is selected or when the node's code is zero or above. Only
// negative codes stand for calculation elements here, and the assertion holds that such a code
// always resolves to one.
CArea2Object* CPlenimetraFunc2::GetSelectedElement(short dialId) const
{
  const CAreaTree* node = GetSelectedTreeItem(dialId);
  if (node == nullptr || node->m_AreaCode >= 0)
    return nullptr;
  auto* element = dynamic_cast<CArea2Object*>(m_pParam->GetAreaObject(node->m_AreaCode));
  PLN_ASSERT(element != nullptr);
  return element;
}

// ---------------------------------------------------------------------------
// Rows

void CPlenimetraFunc2::SetAutoAreaListItem(short dialId, short row, CAutoAreaParam* record)
{
  // Rows are numbered from 1. A row outside the list's current count is left untouched.
  if (row < 1 || row > DGListGetItemCount(dialId, ITEM_AUTO_LIST))
    return;
  // The record pointer becomes the row's user data. AutoAreaRecord reads it back, so every later
  // action on the row works on this record.
  DGListSetItemUserData(dialId, ITEM_AUTO_LIST, row, reinterpret_cast<DGUserData>(record));
  const API_RGBColor rgb = record->GetColor();
  const DGColor16 background{Channel16(rgb.f_red), Channel16(rgb.f_green), Channel16(rgb.f_blue)};
  // Each column is tinted with the record's colour. Columns whose info has an edit item are
  // refreshed through its Func before the texts are written.
  const short columns = static_cast<short>(m_pAutoAreaListInfoParam->size());
  for (short column = 1; column <= columns; ++column) {
    DGListSetTabItemBackgroundColor(dialId, ITEM_AUTO_LIST, row, column, background);
    CDGListItemParamCore& info = *(*m_pAutoAreaListInfoParam)[static_cast<std::size_t>(column - 1)];
    if (info.HasEditItem())
      info.Func(row, column, true);
  }
  GS::UniString layer;
  if (CGSUtil::GetAttrName(API_LayerID, record->m_ElemHead.layer, layer) != NoError)
    layer.Clear();  // a layer that is gone shows no name
  // Column 4 gets no text here. Column 5 shows the elements that take this record, joined by
  // GetAutoAreaTarget.
  DGListSetTabItemText(dialId, ITEM_AUTO_LIST, row, 1, record->GetName());
  DGListSetTabItemText(dialId, ITEM_AUTO_LIST, row, 2, record->GetZoneCategory());
  DGListSetTabItemText(dialId, ITEM_AUTO_LIST, row, 3, layer);
  DGListSetTabItemText(dialId, ITEM_AUTO_LIST, row, 5, GetAutoAreaTarget(record));
}

CAutoAreaParam* CPlenimetraFunc2::AutoAreaRecord(short dialId, short row) const
{
  return reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId, ITEM_AUTO_LIST, row));
}

CSelectList CPlenimetraFunc2::GetSelAutoAreaList(short dialId) const { return ListSelection(dialId, ITEM_AUTO_LIST); }

// ---------------------------------------------------------------------------
// Targets

void CPlenimetraFunc2::GetAutoAreaTarget(short story, const CAutoAreaParam* record, const CAreaTree* node,
                                         CArea2ObjectPtrArray& elements) const
{
  // Walks the subtree depth first, so elements are appended in tree order. A child with a negative
  // code is listed only when it has a floor record for the story, that record's mode takes
  // automatic areas, and the record's guid is in its array. Every child is then searched in turn,
  // whatever its code.
  for (const CAreaTree& child : node->m_Child) {
    if (child.m_AreaCode < 0) {
      auto* element = dynamic_cast<CArea2Object*>(m_pParam->GetAreaObject(child.m_AreaCode));
      PLN_ASSERT(element != nullptr);
      const CArea2ObjectFloor* floor = element->m_FloorArray.FindFloor(story);
      if (floor != nullptr && TakesAutoAreas(floor->m_Mode) &&
          CArea2Object::SearchAutoAreaIndex(record, &floor->m_AutoAreaGuidArray) >= 0)
        elements.push_back(element);
    }
    GetAutoAreaTarget(story, record, &child, elements);
  }
}

// Joins the names of the elements taking the record with commas, in tree order. For example,
// elements A then B give "A,B", and none gives an empty text. The assertions hold that the tree
// has exactly one top child.
GS::UniString CPlenimetraFunc2::GetAutoAreaTarget(const CAutoAreaParam* record) const
{
  const CAreaTree* pCurTree = m_pParam->GetTree();
  PLN_ASSERT(pCurTree != nullptr);
  PLN_ASSERT(pCurTree->m_Child.size() == 1);
  CArea2ObjectPtrArray elements;
  GetAutoAreaTarget(ActStory(), record, pCurTree, elements);
  GS::UniString text;
  for (std::size_t e = 0; e < elements.size(); ++e)
    text += (e == 0 ? GS::UniString() : GS::UniString(u",")) + elements[e]->m_Name.m_DefaultName;
  return text;
}

void CPlenimetraFunc2::AddTarget(const CAutoAreaParam* record, CArea2Object* element)
{
  // Records the area's guid on the element's active-story floor record and merges the area's
  // figures into that floor's entries. A floor whose mode refuses automatic areas gets the report
  // and is left as it was.
  CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(ActStory());
  if (!TakesAutoAreas(floor->m_Mode)) {
    GSWriteReport(GS::UniString(kNotAutoArea));
    return;
  }
  floor->m_AutoAreaGuidArray.Add(ToGSGuid(record->GetGuid()));
  floor->m_List.SetAutoArea(FiguresOf(*record, m_pParam));
}

// Reverses AddTarget on the active-story floor: the guid leaves the array and the area's figures
// leave the entries. The removed array is handed to the entries' Remove, which appends what it
// takes out.
void CPlenimetraFunc2::RemoveTarget(const CAutoAreaParam* record, CArea2Object* element, CArea1ObjectPtrArray& removed)
{
  CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(ActStory());
  floor->m_AutoAreaGuidArray.Remove(ToGSGuid(record->GetGuid()));
  floor->m_List.Remove(FiguresOf(*record, m_pParam), &removed);
}

// Asks the teamwork layer to receive every figure whose colour the change may touch, before any
// record changes. Any answer other than NoError stops the action.
GSErrCode CPlenimetraFunc2::ReserveRecolouring(const std::vector<CArea2Object*>& elements,
                                               const CArea1ObjectPtrArray& moving) const
{
  return m_pParam->DoTeamworkReceive(RecolouringGuids(elements, moving));
}

// Gathers the guids of every figure read into the given elements' floor entries, then those of the
// moving figures. A figure that is both an entry and moving is pushed twice. Every call on this
// page passes no elements, so only moving figures are gathered.
GS::Array<API_Guid> CPlenimetraFunc2::RecolouringGuids(const std::vector<CArea2Object*>& elements,
                                                       const CArea1ObjectPtrArray& moving)
{
  GS::Array<API_Guid> guids;
  for (const CArea2Object* element : elements)
    for (const CArea2ObjectFloor& record : element->m_FloorArray)
      for (const CArea2List& entry : record.m_List)
        if (entry.m_pArea1 != nullptr)
          guids.Push(entry.m_pArea1->m_Element.header.guid);
  for (const auto& figure : moving)
    guids.Push(figure->m_Element.header.guid);
  return guids;
}

// Dry run of a change. It notes each moving figure's colour and copies each element's floor array,
// runs change, and keeps the figures whose colour now differs. It then puts the floor arrays back.
// For example, with three moving figures where only the second changes colour, only the second is
// returned; a figure listed twice is returned once.
CArea1ObjectPtrArray CPlenimetraFunc2::Recoloured(const std::vector<CArea2Object*>& elements,
                                                  const CArea1ObjectPtrArray& moving,
                                                  const std::function<void()>& change) const
{
  std::vector<int> colours;
  for (const auto& figure : moving)
    colours.push_back(figure->GetColor(m_pParam));
  std::vector<CArea2ObjectFloorArray> records;
  for (const CArea2Object* element : elements)
    records.push_back(element->m_FloorArray);
  // Only the given elements' floor arrays are restored afterwards, so change must alter nothing
  // else, or that alteration stays.
  change();
  CArea1ObjectPtrArray recoloured;
  for (std::size_t i = 0; i < moving.size(); ++i)
    if (moving[i]->GetColor(m_pParam) != colours[i] &&
        std::find(recoloured.begin(), recoloured.end(), moving[i]) == recoloured.end())
      recoloured.push_back(moving[i]);
  for (std::size_t i = 0; i < elements.size(); ++i)
    elements[i]->m_FloorArray = records[i];
  return recoloured;
}

// Recolours each element, then each removed figure. It goes on after a failure and returns only
// the first error, so one failing figure does not stop the rest.
GSErrCode CPlenimetraFunc2::RecolourFigures(const std::vector<CArea2Object*>& elements,
                                            const CArea1ObjectPtrArray& removed)
{
  GSErrCode first = NoError;
  const auto keep = [&first](GSErrCode err) {
    if (first == NoError)
      first = err;
  };
  for (CArea2Object* element : elements)
    keep(ChangeAreaColor(element));
  // Figures taken out lose the element's colour.
  for (const auto& figure : removed)
    keep(figure->ChangeParam(m_pParam, false));
  return first;
}

// ---------------------------------------------------------------------------
// Messages

void CPlenimetraFunc2::DoMsgChangeAutoAreaList(short dialId)
{
  FollowListSelection(*m_pAutoAreaListInfoParam, [&] { return AutoAreaListChangeSelection(dialId); });
}

// Collects the guid of the record behind each selected row, in selection order, and selects those
// on the plan.
GSErrCode CPlenimetraFunc2::AutoAreaListChangeSelection(short dialId)
{
  std::vector<API_Guid> guids;
  for (int row : GetSelAutoAreaList(dialId)) {
    const CAutoAreaParam* pAutoArea = AutoAreaRecord(dialId, static_cast<short>(row));
    PLN_ASSERT(pAutoArea != nullptr);
    guids.push_back(pAutoArea->GetGuid());
  }
  return SelectOnPlan(guids);
}

void CPlenimetraFunc2::DoMsgChangeAutoAreaOperator(short dialId)
{
  // The pop-up acts only while a tree item showing an element is selected.
  CArea2Object* element = GetSelectedElement(dialId);
  if (element == nullptr)
    return;
  const CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(ActStory());
  // Said as a drop of the rows onto the element says it.
  if (!TakesAutoAreas(floor->m_Mode)) {
    GSWriteReport(GS::UniString(kNotAutoArea));
    // Each early return calls SetList(false) on the automatic-area list info, as the path that
    // completes does.
    m_pAutoAreaListInfoParam->SetList(false);
    return;
  }
  if (RefusesWhileLoadIncomplete(kTargetChange)) {
    m_pAutoAreaListInfoParam->SetList(false);
    return;
  }
  // Any operator other than OPERATOR_NONE takes the rows in; OPERATOR_NONE gives them back.
  const bool take = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AUTO_OPERATOR) != COperatorTable::OPERATOR_NONE;
  const auto listed = [&](const CAutoAreaParam* record) {
    return CArea2Object::SearchAutoAreaIndex(record, &floor->m_AutoAreaGuidArray) >= 0;
  };
  // The areas taken in or out move their figures in or out of the element.
  CArea1ObjectPtrArray moving;
  std::vector<const CAutoAreaParam*> toggled;
  // A row counts only when its state differs from the wanted one. When taking in, rows already
  // listed are skipped; when giving back, rows not listed are skipped.
  for (int row : GetSelAutoAreaList(dialId))
    if (const CAutoAreaParam* record = AutoAreaRecord(dialId, static_cast<short>(row));
        record != nullptr && listed(record) != take) {
      toggled.push_back(record);
      for (const auto& figure : FiguresOf(*record, m_pParam))
        moving.push_back(figure);
    }
  // No row taken in or out: nothing changes, and nothing is taken.
  if (toggled.empty()) {
    m_pAutoAreaListInfoParam->SetList(false);
    return;
  }
  // The dry run narrows moving to the figures whose colour the toggle changes. Its local out array
  // is discarded along with the restored floors.
  moving = Recoloured({element}, moving, [&] {
    CArea1ObjectPtrArray out;
    for (const CAutoAreaParam* record : toggled)
      take ? AddTarget(record, element) : RemoveTarget(record, element, out);
  });
  // Reservation comes before any real change, so a refusal leaves the element's floor record as it
  // was.
  if (const GSErrCode reserved = ReserveRecolouring({}, moving); reserved != NoError) {
    m_pAutoAreaListInfoParam->SetList(false);
    GSWriteFailure(GS::UniString(kTargetNotChanged), reserved);
    return;
  }
  CArea1ObjectPtrArray removed;
  CAutoAreaParam* pAutoAreaParam = nullptr;
  // StepRows takes the selected rows again and applies each add or remove against the live floor
  // record, then redraws the row. pAutoAreaParam is shared, so the second callback draws the
  // record the first one handled.
  StepRows(
      GetSelAutoAreaList(dialId),
      [&](short row) {
        pAutoAreaParam = AutoAreaRecord(dialId, row);
        PLN_ASSERT(pAutoAreaParam != nullptr);
        const bool wasListed = listed(pAutoAreaParam);
        if (wasListed && !take)
          RemoveTarget(pAutoAreaParam, element, removed);
        else if (!wasListed && take)
          AddTarget(pAutoAreaParam, element);
        return true;
      },
      [&](short row) { SetAutoAreaListItem(dialId, row, pAutoAreaParam); });
  // The recolouring and the refill and save are run by RunAsOneStep under kRecolourStep. Any error
  // it returns is written under kTargetNotChanged.
  GSWriteFailure(GS::UniString(kTargetNotChanged), RunAsOneStep(
      GS::UniString(kRecolourStep), [&] { return RecolourFigures({}, moving); },
      [&] {
        m_pAutoAreaListInfoParam->SetList(false);
        SetAreaListItem(dialId);
        m_pAreaListInfoParam->SetList(false);
        return m_pParam->SaveData();
      }));
}

GSErrCode CPlenimetraFunc2::DoMsgClickAutoAreaTarget(short dialId)
{
  const CSelectList rows = GetSelAutoAreaList(dialId);
  // The target dialog works on exactly one selected row; with none or several, nothing happens.
  if (rows.size() != 1)
    return NoError;
  if (RefusesWhileLoadIncomplete(kTargetChange))
    return NoError;
  const CAutoAreaParam* record = AutoAreaRecord(dialId, static_cast<short>(rows.front()));
  PLN_ASSERT(record != nullptr);
  const CAreaTree* pCurTree = m_pParam->GetTree();
  PLN_ASSERT(pCurTree != nullptr && pCurTree->m_Child.size() == 1);
  CArea2ObjectPtrArray targets;
  GetAutoAreaTarget(ActStory(), record, pCurTree, targets);
  CDlgEditArea2Target dialog;
  CSelectList ids;
  // Lists every element shown in the tree. Each is checked when it already takes the record:
  // m_bTarget keeps that starting state, and m_bCheck holds the user's choice.
  SetTreeID(dialId, DG_TVI_ROOT, ids);
  for (int id : ids) {
    const CAreaTree* node = NodeOf(dialId, id);
    if (node == nullptr || node->m_AreaCode >= 0)
      continue;
    auto* element = dynamic_cast<CArea2Object*>(m_pParam->GetAreaObject(node->m_AreaCode));
    PLN_ASSERT(element != nullptr);
    const bool target = std::find(targets.begin(), targets.end(), element) != targets.end();
    dialog.m_WorkArray.push_back({element, target, target});
  }
  // Only a result of 1 goes on; any other result closes the dialog without change.
  if (dialog.DoModal() != 1)
    return NoError;
  // The area's figures move when an element takes it in or gives it back;
  // OK with no element checked or unchecked changes nothing.
  const bool moves = std::any_of(dialog.m_WorkArray.begin(), dialog.m_WorkArray.end(),
                                 [](const CDlgEditArea2TargetWork& work) { return work.m_bTarget != work.m_bCheck; });
  if (!moves)
    return NoError;
  // Every listed element goes to the dry run, so whichever floor the change edits gets its floor
  // array restored.
  std::vector<CArea2Object*> elements;
  for (const CDlgEditArea2TargetWork& work : dialog.m_WorkArray)
    elements.push_back(work.m_pArea2);
  CArea1ObjectPtrArray removed;
  const auto change = [&] {
    for (const CDlgEditArea2TargetWork& work : dialog.m_WorkArray) {
      if (!work.m_bTarget && work.m_bCheck)
        AddTarget(record, work.m_pArea2);
      else if (work.m_bTarget && !work.m_bCheck)
        RemoveTarget(record, work.m_pArea2, removed);
    }
  };
  // Only the record's own figures are candidates for recolouring.
  const CArea1ObjectPtrArray moving = Recoloured(elements, FiguresOf(*record, m_pParam), change);
  if (const GSErrCode reserved = ReserveRecolouring({}, moving); reserved != NoError)
    return reserved;
  // The change runs for real only once the reservation has succeeded.
  change();
  RecolourAndSave(dialId, {}, moving);
  return NoError;
}

short CPlenimetraFunc2::DoDragDropAutoAreaListToTree(short dialId, DG::DragDropEventArg* event)
{
  // Only a drop onto an item, not between items, with a nonzero insert position is taken.
  if (event->relativePos != DG_DRAG_INSERT_ON || event->insertPos == 0)
    return 0;
  const CAreaTree* node = NodeOf(dialId, event->insertPos);
  CAreaObject* object = node != nullptr ? m_pParam->GetAreaObject(node->m_AreaCode) : nullptr;
  if (object == nullptr)
    return 0;
  // Only a node with a negative code whose object is an element takes the rows. A drop onto any
  // other object runs RecolourAndSave with nothing to recolour.
  if (auto* element = dynamic_cast<CArea2Object*>(object); element != nullptr && node->m_AreaCode < 0) {
    // Refused before anything is taken: the element takes no automatic
    // areas here, or already takes every row dropped.
    const CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(ActStory());
    if (!TakesAutoAreas(floor->m_Mode)) {
      GSWriteReport(GS::UniString(kNotAutoArea));
      return 0;
    }
    if (RefusesWhileLoadIncomplete(kTargetChange))
      return 0;
    std::vector<const CAutoAreaParam*> added;
    CArea1ObjectPtrArray moving;
    for (int row : GetSelAutoAreaList(dialId))
      if (const CAutoAreaParam* record = AutoAreaRecord(dialId, static_cast<short>(row));
          CArea2Object::SearchAutoAreaIndex(record, &floor->m_AutoAreaGuidArray) < 0) {
        added.push_back(record);
        for (const auto& figure : FiguresOf(*record, m_pParam))
          moving.push_back(figure);
      }
    if (added.empty())
      return 0;
    const auto change = [&] {
      for (const CAutoAreaParam* record : added)
        AddTarget(record, element);
    };
    // As with the pop-up, only the figures whose colour the dry run changes are reserved and later
    // recoloured.
    moving = Recoloured({element}, moving, change);
    if (const GSErrCode reserved = ReserveRecolouring({}, moving); reserved != NoError) {
      GSWriteFailure(GS::UniString(kTargetNotChanged), reserved);
      return 0;
    }
    change();
    RecolourAndSave(dialId, {}, moving);
    return 0;
  }
  RecolourAndSave(dialId, {}, {});
  return 0;
}

// With nothing to recolour the step holds the save alone.
void CPlenimetraFunc2::RecolourAndSave(short dialId, const std::vector<CArea2Object*>& elements,
                                       const CArea1ObjectPtrArray& removed)
{
  // Recolouring and the refill and save are run together by RunAsOneStep. Any error it returns is
  // written under kTargetNotChanged.
  GSWriteFailure(GS::UniString(kTargetNotChanged), RunAsOneStep(
      GS::UniString(kRecolourStep), [&] { return RecolourFigures(elements, removed); },
      [&] {
        RefillLists(dialId);
        return m_pParam->SaveData();
      }));
}

// Refreshes the detail list info, the area rows, the automatic-area rows and the area list info,
// in that order, after targets have changed.
void CPlenimetraFunc2::RefillLists(short dialId)
{
  m_pDetailListInfoParam->SetList(false);
  SetAreaListItem(dialId);
  SetAutoAreaListItem(dialId);
  m_pAreaListInfoParam->SetList(false);
}
