#pragma once
// Finding what the example house's pages show: a tree element by its
// label, a pop-up entry or a list row by its text.

#include "CPlenimetraFunc2.h"
#include "dg_user.h"

#include <gtest/gtest.h>

// The calculation-tree page's item of the element named so.
inline Int32 TreeElement(pln::host::DialogUser page, const char16_t* name)
{
  const GS::UniString prefix = GS::UniString(name) + u"[";
  for (const auto& [id, item] : pln::host::DialogItemState(page.DialogId(), CPlenimetraFunc2::ITEM_TREE)->tree.items)
    if (item.text.GetPrefix(prefix.GetLength()) == prefix)
      return id;
  ADD_FAILURE() << "no tree element " << GS::UniString(name).ToStdString(CC_UTF8);
  return 0;
}

inline short EntryNamed(pln::host::DialogUser page, short item, const char16_t* text)
{
  const auto& entries = pln::host::DialogItemState(page.DialogId(), item)->entries;
  for (std::size_t entry = 0; entry < entries.size(); ++entry)
    if (entries[entry].text == GS::UniString(text))
      return static_cast<short>(entry + 1);
  ADD_FAILURE() << "no entry " << GS::UniString(text).ToStdString(CC_UTF8);
  return 1;
}

// The row (from 1) of the list item whose some column reads the text.
inline short RowNamed(short dialogId, short list, const char16_t* text)
{
  const auto& rows = pln::host::DialogItemState(dialogId, list)->list.rows;
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (const auto& [column, cell] : rows[row].texts)
      if (cell == GS::UniString(text))
        return static_cast<short>(row + 1);
  ADD_FAILURE() << "no row " << GS::UniString(text).ToStdString(CC_UTF8);
  return 1;
}

inline void SelectAreaRow(pln::host::DialogUser page, const char16_t* name)
{
  const short list = CPlenimetraFunc2::ITEM_AREA_LIST;
  page.SelectRows(list, {RowNamed(page.DialogId(), list, name)});
}
