// A document's style sheets, in order; owned.
#ifndef STYLE_SHEET_LIST_H
#define STYLE_SHEET_LIST_H

#include "CSSList.h"
#include "CSSObject.h"

class StyleSheet;

class StyleSheetList : public CSSObject {
public:
    StyleSheetList() = default;
    StyleSheetList(const StyleSheetList&) = delete;
    StyleSheetList& operator=(const StyleSheetList&) = delete;
    ~StyleSheetList() override;

    int getClass() const override { return 27; }

    unsigned long getLength() const { return m_sheets.getLength(); }
    StyleSheet* item(unsigned long index) const
    {
        return static_cast<StyleSheet*>(m_sheets.item(index));
    }
    // The list takes ownership; CSSListIndexError beyond the end.
    void insertStyleSheet(StyleSheet* sheet, unsigned long index);
    void appendStyleSheet(StyleSheet* sheet);
    // Take a sheet out without deleting it.
    void removeStyleSheet(StyleSheet* sheet);
    StyleSheet* removeStyleSheet(unsigned long index);
    bool containsStyleSheet(StyleSheet* sheet) const;
    void removeAllStyleSheets();

private:
    CSSList m_sheets;
};

#endif // STYLE_SHEET_LIST_H
