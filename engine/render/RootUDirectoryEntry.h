// The root of a drawing document's cache directory: the context of the
// document tree itself. It has no parent and no element.
#ifndef ROOT_U_DIRECTORY_ENTRY_H
#define ROOT_U_DIRECTORY_ENTRY_H

#include "UDirectory.h"

class SVGDrawDocument;

class RootUDirectoryEntry : public UDirectory {
public:
    explicit RootUDirectoryEntry(SVGDrawDocument* document)
        : UDirectory(nullptr, nullptr)
        , m_document(document)
    {
    }

    SVGDrawDocument* getSVGDocument() const { return m_document; }

private:
    SVGDrawDocument* m_document;
};

#endif // ROOT_U_DIRECTORY_ENTRY_H
