// The buttons of the calculation-tree page. Every command that changes the
// tree pushes one tree undo snapshot after the user confirmed and before
// the first change, and ends with the document's save result. That save is
// the command's host undo step too, beside the page's own tree undo.

#include "CPlenimetraFunc2.h"

#include "CArea2Object.h"
#include "CArea4Object.h"
#include "CAreaTree.h"
#include "CDlgCreateTreeItem.h"
#include "CDlgEditArea2.h"
#include "CDlgEditArea4.h"
#include "CDlgEditAreaListItem.h"
#include "CDlgEditCr.h"
#include "CDlgEditTreeShowItem.h"
#include "CElementChange.h"
#include "CFloorParam.h"
#include "CGSUtil.h"
#include "CPlenimetraFunc2Items.h"
#include "CPlenimetraParam.h"
#include "host_alert.h"
#include "host_assert.h"
#include "host_errors.h"

#include <cstdio>

namespace {

// Runs the calculation-tree page's commands: inserting, copying, deleting and editing tree nodes,
// editing line breaks, undoing, and two display dialogs. A node with an area code of 1 or more is
// handled as a folder (CArea4Object), and a lower code as an element (CArea2Object). Each command
// reaches its area object through the node's code. A command whose dialog is not closed with kOk
// returns NoError and changes nothing. After a change, the tree and area list are refilled from
// m_pParam before SaveAsStep runs.
constexpr short kAlertKind = -3;
// The result DoModal gives for a confirmed dialog; any other value ends the command without a
// change.
constexpr short kOk = 1;

short ActStory() { return CGSUtil::GetActStory(); }

// Asks a yes/no question under the page's title; true only when DGAlert returns 1, and any other
// result counts as a refusal.
bool Confirm(const GS::UniString& text)
{
  return DGAlert(kAlertKind, GS::UniString(u"メンセラ"), text, GS::UniString(), GS::UniString(u"はい"),
                 GS::UniString(u"いいえ"), GS::UniString()) == 1;
}

}  // namespace

// Inserts a new node under the selected node, which must have a code of 1 or more, so nothing
// happens for an element or an empty selection. The dialog opens with the values last confirmed,
// and those are kept only when the user confirms.
GSErrCode CPlenimetraFunc2::DoItemInsert(short dialId)
{
  const CAreaTree* folder = GetSelectedTreeItem(dialId);
  if (folder == nullptr || folder->m_AreaCode < 1)
    return NoError;
  const int parentCode = folder->m_AreaCode;
  CDlgCreateTreeItem dialog(m_pParam);
  dialog.m_Name = m_LastItemName;
  dialog.m_Kind = m_LastItemType;
  dialog.m_RoundTypeItem1 = m_LastBldRoundType;
  dialog.m_RoundTypeItem2 = m_LastFlrRoundType;
  if (dialog.DoModal() != kOk)
    return NoError;
  m_LastItemName = dialog.m_Name;
  m_LastItemType = dialog.m_Kind;
  m_LastBldRoundType = dialog.m_RoundTypeItem1;
  m_LastFlrRoundType = dialog.m_RoundTypeItem2;
  m_pParam->SetUndo2();
  // Only the dialog's folder kind makes a folder; every other dialog kind becomes an element with
  // a formula list.
  const int kind = dialog.m_Kind == CDlgCreateTreeItem::KIND_FOLDER ? CAreaTree::KIND_FOLDER
                                                                     : CAreaTree::KIND_ELEMENT_FORMULA;
  CAreaTree* tree = m_pParam->GetTree();
  // The counter is increased before use: with m_LastAreaCode at 12, the new node gets 13 and the
  // counter stays at 13.
  tree->Insert(m_pParam, dialog.m_Name, ++m_pParam->m_LastAreaCode, parentCode, kind, dialog.m_RoundTypeItem1,
               dialog.m_RoundTypeItem2);
  // Renumbers the tree after the insert, before the dialog tree and lists are refilled from it.
  tree->SetItemNo(m_pParam);
  SetTreeItem(dialId);
  SetAreaListItem(dialId);
  DeselectAreaRows(dialId);
  return SaveAsStep(*m_pParam, u"メンセラ[項目挿入]");
}

// Copies the selected folder-code node without a dialog or confirmation; an element node or an
// empty selection does nothing.
GSErrCode CPlenimetraFunc2::DoItemCopy(short dialId)
{
  const CAreaTree* source = GetSelectedTreeItem(dialId);
  if (source == nullptr || source->m_AreaCode < 1)
    return NoError;
  // The copied elements would take the figures their originals list.
  if (RefusesWhileLoadIncomplete({u"項目のコピー", Reach::Figures}))
    return NoError;
  m_pParam->SetUndo2();
  CAreaTree copy = *source;
  // The code is read before the tree changes, and MoveUnder places the copy by that code rather
  // than through the source pointer.
  const int sourceCode = source->m_AreaCode;
  copy.Duplicate(m_pParam);
  CAreaTree* tree = m_pParam->GetTree();
  tree->MoveUnder(sourceCode, copy);
  tree->Delete();
  tree->SetItemNo(m_pParam);
  SetTreeItem(dialId);
  SetAreaListItem(dialId);
  return SaveAsStep(*m_pParam, u"メンセラ[項目コピー]");
}

// Deletes every selected tree node after a confirmation that states how many there are. Unlike
// insert and copy, it has no code check, so element nodes are deleted too.
GSErrCode CPlenimetraFunc2::DoItemDelete(short dialId)
{
  const CSelectList selection = GetSelTree(dialId);
  // The figures of the elements deleted would belong to none.
  if (RefusesWhileLoadIncomplete({u"項目の削除", Reach::Figures}))
    return NoError;
  char count[32];
  // The count gets a space on each side, so three selected nodes put " 3 " between the two halves
  // of the question.
  std::snprintf(count, sizeof count, " %ld ", static_cast<long>(selection.size()));
  if (!Confirm(GS::UniString(u"選択された") + GS::UniString(count, CC_Default) +
               GS::UniString(u"個の項目を削除します。\nよろしいですか？")))
    return NoError;
  m_pParam->SetUndo2();
  CAreaTree* tree = m_pParam->GetTree();
  PLN_ASSERT(tree != nullptr);
  // Each selected node is only marked here, and the tree is cut in the one Delete call afterwards,
  // so NodeOf still finds every selected item in the unchanged tree.
  for (int treeItem : selection)
    tree->DeleteMask(NodeOf(dialId, treeItem)->m_AreaCode);
  tree->Delete();
  SetTreeItem(dialId);
  tree->SetItemNo(m_pParam);
  SetAreaListItem(dialId);
  return SaveAsStep(*m_pParam, u"メンセラ[項目削除]");
}

// With no selection nothing happens; one node opens the full editor in EditOne, and several nodes
// open only the rounding editor.
GSErrCode CPlenimetraFunc2::DoItemEdit(short dialId)
{
  const CSelectList selection = GetSelTree(dialId);
  if (selection.empty())
    return NoError;
  if (selection.size() > 1) {
    // Several nodes: only their rounding, and only the values the user
    // changed.
    CDlgEditArea4 dialog(m_pParam, false, false);
    // The rounding dialog opens with the first selected node's values.
    const CAreaTree* first = NodeOf(dialId, selection.front());
    dialog.m_RoundTypeItem1 = first->m_RoundTypeTotal;
    dialog.m_RoundTypeItem2 = first->m_RoundTypeFloor;
    if (dialog.DoModal() != kOk)
      return NoError;
    m_pParam->SetUndo2();
    for (int treeItem : selection) {
      CAreaTree* node = NodeOf(dialId, treeItem);
      CDlgEditArea4::ApplyRounding(dialog.m_RoundTypeItem1, node->m_RoundTypeTotal);
      CDlgEditArea4::ApplyRounding(dialog.m_RoundTypeItem2, node->m_RoundTypeFloor);
    }
    UpdateTreeItem(dialId, DG_TVI_ROOT);
    SetAreaListItem(dialId);
    return SaveAsStep(*m_pParam, u"メンセラ[項目編集]");
  }
  return EditOne(dialId, selection.front());
}

// Edits one node's name, its parent's pattern name and its rounding. Folder-code nodes use
// CDlgEditArea4; elements use CDlgEditArea2, which also edits the active story's area type and
// manual area. Nothing happens when the node, its parent in m_AreaTree2 or either area object is
// missing.
GSErrCode CPlenimetraFunc2::EditOne(short dialId, int treeItem)
{
  CAreaTree* node = NodeOf(dialId, treeItem);
  CAreaTree* parent = node != nullptr ? m_pParam->m_AreaTree2.GetParent(node) : nullptr;
  CAreaObject* parentObject = parent != nullptr ? m_pParam->FindAreaObject(parent->m_AreaCode) : nullptr;
  CAreaObject* object = node != nullptr ? m_pParam->FindAreaObject(node->m_AreaCode) : nullptr;
  if (parentObject == nullptr || object == nullptr)
    return NoError;
  // A tree item with no parent item is top level, and only for such an item does takeBack write
  // the pattern name to the parent object.
  const bool top = DGTreeViewGetItem(dialId, ITEM_TREE, treeItem, DG_TVG_PARENT) == 0;
  // Both dialogs share CDlgEditAreaCore, so one preset and one takeBack serve both branches.
  const auto preset = [&](CDlgEditAreaCore& dialog) {
    dialog.m_Name = object->m_Name;
    dialog.m_PatternName = parentObject->m_Name.m_DefaultName;
    dialog.m_RoundTypeItem1 = node->m_RoundTypeTotal;
    dialog.m_RoundTypeItem2 = node->m_RoundTypeFloor;
  };
  const auto takeBack = [&](const CDlgEditAreaCore& dialog) {
    object->m_Name = dialog.m_Name;
    if (top)
      parentObject->m_Name.m_DefaultName = dialog.m_PatternName;
    node->m_RoundTypeTotal = dialog.m_RoundTypeItem1;
    node->m_RoundTypeFloor = dialog.m_RoundTypeItem2;
  };
  if (node->m_AreaCode >= 1) {
    CDlgEditArea4 dialog(m_pParam, true, top);
    preset(dialog);
    if (dialog.DoModal() != kOk)
      return NoError;
    m_pParam->SetUndo2();
    takeBack(dialog);
  } else {
    auto* element = dynamic_cast<CArea2Object*>(object);
    PLN_ASSERT(element != nullptr);
    CDlgEditArea2 dialog(m_pParam, true, top);
    preset(dialog);
    // A story without a record is shown in automatic mode. The manual fields are preset only when
    // the stored mode is manual, and stored is non-null in that case.
    const CArea2ObjectFloor* stored = element->m_FloorArray.FindFloor(ActStory());
    const CArea2ObjectFloor::MODE mode = stored != nullptr ? stored->m_Mode : CArea2ObjectFloor::MODE_AUTO;
    dialog.m_Mode = mode;
    if (mode == CArea2ObjectFloor::MODE_MANUAL) {
      dialog.m_ManualArea = stored->m_ManualArea;
      dialog.m_ManualEquation = stored->m_ManualEquation;
    }
    if (dialog.DoModal() != kOk)
      return NoError;
    // Another area type gives the element other figures.
    if (dialog.m_Mode != mode && RefusesWhileLoadIncomplete({u"集計面積タイプの変更", Reach::Figures}))
      return NoError;
    m_pParam->SetUndo2();
    takeBack(dialog);
    // The record is fetched again with SearchFloor after the undo snapshot, and both the type
    // change and the manual values are written to it.
    CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(ActStory());
    // ChangeAreaType runs only for a changed mode, so confirming with the same mode keeps the
    // element's figure list as it is.
    if (dialog.m_Mode != mode)
      ChangeAreaType(record, FloorOnDemand(m_pParam, ActStory()), static_cast<CArea2ObjectFloor::MODE>(dialog.m_Mode));
    // These values are written after ChangeAreaType, so a switch to manual keeps the values typed
    // in the dialog.
    if (dialog.m_Mode == CArea2ObjectFloor::MODE_MANUAL) {
      record->m_ManualArea = dialog.m_ManualArea;
      record->m_ManualEquation = dialog.m_ManualEquation;
    }
  }
  UpdateTreeItem(dialId, DG_TVI_ROOT);
  SetAreaListItem(dialId);
  SetAutoAreaListItem(dialId);
  const GSErrCode err = SaveAsStep(*m_pParam, u"メンセラ[項目編集]");
  // The list-info refresh comes after the save, and the save's result is still what the method
  // returns.
  m_pAreaListInfoParam->SetList(false);
  return err;
}

// Sets a story record's mode and adjusts its content. Any non-manual mode clears the manual
// equation and area. The figure and manual modes drop the automatic-area links. Every other mode
// rebuilds the figure list from the automatic areas its current entries came from.
void CPlenimetraFunc2::ChangeAreaType(CArea2ObjectFloor* record, CFloorParam* floor, CArea2ObjectFloor::MODE mode)
{
  record->m_Mode = mode;
  if (mode != CArea2ObjectFloor::MODE_MANUAL) {
    record->m_ManualEquation = GS::UniString();
    record->m_ManualArea = 0;
  }
  if (mode == CArea2ObjectFloor::MODE_FIGURE || mode == CArea2ObjectFloor::MODE_MANUAL) {
    record->m_AutoAreaGuidArray.clear();
    return;
  }
  // The entries are rebuilt from the automatic areas their figures were
  // cut from; figures placed by hand leave.
  std::vector<GS::Guid> sources;
  // Sources are kept in first-seen order without repeats, and entries with a null guid are
  // skipped: entries from A, A, a hand-placed figure and B give [A, B].
  for (const CArea2List& entry : record->m_List) {
    const GS::Guid& guid = entry.m_pArea1->m_AutoArea.m_ElemGuid;
    if (!guid.IsNull() && std::find(sources.begin(), sources.end(), guid) == sources.end())
      sources.push_back(guid);
  }
  record->m_List.clear();
  // Every source guid is linked even when floor is null or has no record for it; such a source
  // then adds no figures.
  for (const GS::Guid& guid : sources) {
    record->m_AutoAreaGuidArray.Add(guid);
    const API_Guid apiGuid = ToAPIGuid(guid);
    if (const CAutoAreaParam* area = floor != nullptr ? floor->m_AutoAreaParamArray.Search(&apiGuid) : nullptr) {
      CArea1ObjectPtrArray figures;
      for (auto& figure : area->GetAutoArea(m_pParam))
        figures.push_back(figure);
      record->m_List.SetAutoArea(figures);
    }
  }
}

// Restores the last tree snapshot, refills the tree and area list, saves the restored state as its
// own host step, and re-enables the page's items.
GSErrCode CPlenimetraFunc2::DoUndo(short dialId)
{
  // The guard below sets the ignore flag itself, so the flag must be clear on entry.
  PLN_ASSERT(!*m_bIgnoreSelection);
  m_pParam->DoUndo2();
  {
    // While this guard lives, selection messages raised by the refill are ignored, so refilling
    // does not count as a user selection.
    IgnoreSelection ignore(*m_bIgnoreSelection);
    SetTreeItem(dialId);
    SetAreaListItem(dialId);
  }
  const GSErrCode err = SaveAsStep(*m_pParam, u"メンセラ[元に戻す]");
  EnableItem(dialId);
  return err;
}

// Edits the line-break marks of the selected node's formula for the active story. A folder-code
// node goes through CDlgEditCr4 with a copy of its children, and an element goes through
// CDlgEditCr2.
GSErrCode CPlenimetraFunc2::DoEditCr(short dialId)
{
  CAreaTree* node = GetSelectedTreeItem(dialId);
  if (node == nullptr)
    return NoError;
  CAreaObject* object = m_pParam->GetAreaObject(node->m_AreaCode);
  if (node->m_AreaCode >= 1) {
    auto* folder = dynamic_cast<CArea4Object*>(object);
    PLN_ASSERT(folder != nullptr);
    // The dialog gets a copy of the children, so node->m_Child changes only in TakeFolderBreaks,
    // after OK.
    CDlgEditCr4 dialog(m_pParam, folder, CAreaTreeArray(node->m_Child.begin(), node->m_Child.end()));
    if (dialog.DoModal() != kOk)
      return NoError;
    m_pParam->SetUndo2();
    TakeFolderBreaks(*node, *folder, dialog);
  } else {
    auto* element = dynamic_cast<CArea2Object*>(object);
    PLN_ASSERT(element != nullptr);
    const CArea2ObjectFloor* record = element->m_FloorArray.FindFloor(ActStory());
    // One term has no gap to break, and a list sums no formula.
    if (record == nullptr || record->m_List.size() < 2 ||
        element->m_ListType != CArea2ListTypeTable::LISTTYPE_FORMULA)
      return NoError;
    CDlgEditCr2 dialog(m_pParam, element);
    if (dialog.DoModal() != kOk)
      return NoError;
    m_pParam->SetUndo2();
    element->m_AutoCr = dialog.m_bAutoCr;
    CArea2ObjectFloor* stored = element->m_FloorArray.SearchFloor(ActStory());
    // Marks are copied only when automatic breaks are off, pair by pair up to the shorter list: a
    // dialog with 4 entries and a record with 3 copies 3.
    if (!element->m_AutoCr)
      for (std::size_t i = 0; i < stored->m_List.size() && i < dialog.m_AreaFloor.m_List.size(); ++i)
        stored->m_List[i].m_CrMark = dialog.m_AreaFloor.m_List[i].m_CrMark;
  }
  // Only the area-list rows showing this node are redrawn, not the whole list.
  RefillAreaRow(dialId, node);
  return SaveAsStep(*m_pParam, u"メンセラ[改行]");
}

// Stores a folder's break settings for the active story. A manual equation is stored for that
// story and leaves m_AutoCr and the children's marks unchanged. Otherwise the story's manual
// equation is erased, and the automatic flag and the marks are taken from the dialog, with marks
// copied pairwise up to the shorter list.
void CPlenimetraFunc2::TakeFolderBreaks(CAreaTree& node, CArea4Object& folder, const CDlgEditCr4& dialog)
{
  if (dialog.m_bManualEquation) {
    folder.m_ManualEquationArray.Add(ActStory(), dialog.m_ManualEquation);
    return;
  }
  folder.m_ManualEquationArray.Erase(ActStory());
  folder.m_AutoCr = dialog.m_pArea4Object->m_AutoCr;
  if (!folder.m_AutoCr)
    for (std::size_t i = 0; i < node.m_Child.size() && i < dialog.m_AreaTreeArray.size(); ++i)
      node.m_Child[i].m_CrMark = dialog.m_AreaTreeArray[i].m_CrMark;
}

// Refills every area-list row whose user data equals the node's code, counting rows from 1; a node
// shown in no row changes nothing.
void CPlenimetraFunc2::RefillAreaRow(short dialId, CAreaTree* node)
{
  for (short row = 1; row <= DGListGetItemCount(dialId, ITEM_AREA_LIST); ++row)
    if (DGListGetItemUserData(dialId, ITEM_AREA_LIST, row) == node->m_AreaCode)
      FillAreaRow(dialId, row, node);
}

// Sets which values the tree shows. It takes no tree undo snapshot, but the change is still saved
// as a host step.
GSErrCode CPlenimetraFunc2::DoTreeEdit(short /*dialId*/)
{
  CTreeShowItem& flags = m_pParam->m_EnvParam.m_TreeShowItem;
  CDlgEditTreeShowItem dialog;
  // The dialog's floor-area, total-area and mark flags map to m_bShowArea, m_bShowTotal and
  // m_bShowMarkNo, in both directions.
  dialog.m_bShowFloorArea = flags.m_bShowArea;
  dialog.m_bShowTotalArea = flags.m_bShowTotal;
  dialog.m_bShowMark = flags.m_bShowMarkNo;
  if (dialog.DoModal() != kOk)
    return NoError;
  flags.m_bShowArea = dialog.m_bShowFloorArea;
  flags.m_bShowTotal = dialog.m_bShowTotalArea;
  flags.m_bShowMarkNo = dialog.m_bShowMark;
  OnUpdate(kHintTreeShown);
  return SaveAsStep(*m_pParam, u"メンセラ[ツリー表示]");
}

// Edits the area list's item definitions on a copy; they replace m_AreaListItemArray only when
// confirmed, and no tree undo snapshot is taken.
GSErrCode CPlenimetraFunc2::DoEditAreaListItem(short dialId)
{
  CDlgEditAreaListItem dialog(m_pParam->m_AreaListItemArray);
  if (dialog.DoModal() != kOk)
    return NoError;
  m_pParam->m_AreaListItemArray = dialog.m_AreaListItemArray;
  // The save runs before the header and rows are rebuilt, and its result is returned after them,
  // so a failed save still leaves the list showing the new items.
  const GSErrCode saved = SaveAsStep(*m_pParam, u"メンセラ[リスト項目]");
  SetAreaListHeader(dialId);
  SetAreaListItem(dialId);
  m_pAreaListInfoParam->SetList(false);
  return saved;
}
