// The document's style role: it keeps the document's sheets, which die with
// the document. The document class it is mixed into supplies the object
// operations besides the class id.
#ifndef DOCUMENT_STYLE_H
#define DOCUMENT_STYLE_H

#include "SOMObject.h"
#include "StyleSheetList.h"

class DocumentStyle : public SOMObject {
public:
    int getClass() const override { return 30; }
    StyleSheetList* getStyleSheetList() { return &m_styleSheets; }
    const StyleSheetList* getStyleSheetList() const { return &m_styleSheets; }

private:
    StyleSheetList m_styleSheets;
};

#endif // DOCUMENT_STYLE_H
