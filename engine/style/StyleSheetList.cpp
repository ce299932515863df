/*
 * Keeps sheets as untyped pointers in a CSSList and casts them back on the way out. Sheets still
 * listed at destruction are deleted; removed ones belong to the caller.
 */
#include "StyleSheetList.h"

#include "StyleSheet.h"

StyleSheetList::~StyleSheetList()
{
    retirePeers();
    while (m_sheets.getLength() != 0)
        delete static_cast<StyleSheet*>(m_sheets.remove(m_sheets.getLength() - 1));
}

void StyleSheetList::insertStyleSheet(StyleSheet* sheet, unsigned long index)
{
    if (sheet != nullptr)
        m_sheets.insert(sheet, index);
}

void StyleSheetList::appendStyleSheet(StyleSheet* sheet)
{
    if (sheet != nullptr)
        m_sheets.append(sheet);
}

void StyleSheetList::removeStyleSheet(StyleSheet* sheet)
{
    // The cast to void* makes this a removal by pointer, not by index.
    m_sheets.remove(static_cast<void*>(sheet));
}

StyleSheet* StyleSheetList::removeStyleSheet(unsigned long index)
{
    return static_cast<StyleSheet*>(m_sheets.remove(index));
}

bool StyleSheetList::containsStyleSheet(StyleSheet* sheet) const
{
    return m_sheets.contains(sheet);
}

void StyleSheetList::removeAllStyleSheets()
{
    // Unlike the destructor, this deletes no sheet.
    while (m_sheets.getLength() != 0)
        m_sheets.remove(m_sheets.getLength() - 1);
}
