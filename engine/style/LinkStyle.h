// The style element's role: the sheet its content parsed into. The element
// sets the sheet and owns it (the document's sheet list only refers to
// it); this role never deletes it. The element supplies the object
// operations besides the class id.
#ifndef LINK_STYLE_H
#define LINK_STYLE_H

#include "SOMObject.h"

class StyleSheet;

class LinkStyle : public SOMObject {
public:
    int getClass() const override { return 29; }
    StyleSheet* getStyleSheet() const { return m_sheet; }

protected:
    void setStyleSheet(StyleSheet* sheet) { m_sheet = sheet; }

private:
    StyleSheet* m_sheet = nullptr;
};

#endif // LINK_STYLE_H
