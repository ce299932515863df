// The selection and the find command: the document holds at most one
// selection (an element and its range) and tells the host when it goes
// and comes; find walks the text of the tree, through use-element
// instances, from the current selection on.
#include "SVGDrawDocument.h"

#include <climits>
#include <vector>

#include "SVGContext.h"
#include "SVGElementImpl.h"
#include "SVGTextSelectionData.h"
#include "UDirectoryOperations.h"
#include "XPNamespace.h"
#include "XPUString.h"

namespace {

// The element a use instance's directory shows: the use element's
// reference. Null for the document's own directory, and for a use element
// that names itself or nothing.
XPNode* instanceBoundary(UDirectory* directory)
{
    const UDirectoryOperations* operations = UDirectoryOperations::installed();
    SVGElementImpl* owner = directory && operations ? operations->drawNodeOf(directory) : nullptr;
    if (!owner || !owner->isUseElement())
        return nullptr;
    const XPString href =
        owner->getAttributeNS(kNamespaceTypeXLink, kAnyNamespaceVersion, XPString("href"), nullptr);
    XPElement* target = owner->getElementByURL(href);
    return target == owner ? nullptr : target;
}

UDirectory* parentDirectory(UDirectory* directory)
{
    const UDirectoryOperations* operations = UDirectoryOperations::installed();
    return directory && operations ? operations->parentOf(directory) : nullptr;
}

SVGElementImpl* directoryOwner(UDirectory* directory)
{
    const UDirectoryOperations* operations = UDirectoryOperations::installed();
    return directory && operations ? operations->drawNodeOf(directory) : nullptr;
}

// Whether the element is already shown by an instance the directory lies
// in: entering it again would never end (a use element inside what it
// references, directly or through other use elements).
bool showsAlready(UDirectory* directory, const XPNode* element)
{
    for (UDirectory* d = directory; d; d = parentDirectory(d)) {
        if (instanceBoundary(d) == element)
            return true;
    }
    return false;
}

} // namespace

// --- The selection ---------------------------------------------------------------

void SVGDrawDocument::setSelection(SVGElementImpl* element, SVGSelectionData* data)
{
    SVGContext* context = getSVGContext();
    if (context && m_selection)
        context->selectionClear(element == m_selection);
    if (data != m_selectionData)
        delete m_selectionData;
    m_selection = element;
    m_selectionData = data;
    if (context && element)
        context->selectionShow();
}

void SVGDrawDocument::copySelectionToClipboard(SystemClipboard* clipboard)
{
    if (m_selection)
        m_selection->copyToClipboard(clipboard, m_selectionData);
}

bool SVGDrawDocument::isTextSelected() const
{
    return m_selection && m_selection->isTextSelected(m_selectionData);
}

SVGInt16Rect SVGDrawDocument::getSelectionBoundsDev(SVGPort* port, SVGInt16Point* offset) const
{
    if (!m_selection || !port)
        return SVGInt16Rect::emptyRect;
    port->GSave();
    const SVGInt16Rect bounds = m_selection->getSelectionBoundsDev(port, m_selectionData, offset);
    port->GRestore();
    return bounds;
}

// --- Find ------------------------------------------------------------------------

bool SVGDrawDocument::findAndSelectNext(const XPUString* text, unsigned int flags)
{
    // An empty pattern matches everywhere and selects nothing.
    if (!text || text->unicodeLength() == 0)
        return false;
    XPNode* node = nullptr;
    UDirectory* directory = nullptr;
    int position = 0;
    const auto* selected = dynamic_cast<const SVGTextSelectionData*>(m_selectionData);
    if (m_selection && selected && !selected->isEmpty()) {
        node = m_selection;
        directory = selected->getUDirectory();
        position = selected->getStart();
    }
    XPUString pattern(*text);
    if (!(flags & kFindMatchCase))
        pattern.inplace_lowercase();

    if (!findInTree(&pattern, flags, &node, &directory, &position)) {
        setSelection(nullptr, nullptr);
        if (flags & kFindWrap)
            return findAndSelectNext(text, flags & ~kFindWrap);
        return false;
    }
    SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node);
    if (!element) {
        setSelection(nullptr, nullptr);
        return false;
    }
    const UDirectoryOperations* operations = UDirectoryOperations::installed();
    UDirectoryEntry* entry =
        directory && operations ? operations->findEntry(directory, element, false) : nullptr;
    const int32_t end = position + static_cast<int32_t>(pattern.unicodeLength());
    setSelection(element, new SVGTextSelectionData(entry, directory, position, end));
    return true;
}

bool SVGDrawDocument::findInTree(const XPUString* text, unsigned int flags, XPNode** node,
                                 UDirectory** directory, int* position)
{
    if (!text || !node || !directory || !position)
        return false;
    resetExpansionBudgets();
    const bool backwards = (flags & kFindBackwards) != 0;
    const int before = backwards ? INT_MAX : -1;
    if (!*directory)
        *directory = getUDirectoryRoot();
    if (!*node) {
        *node = getSVGDocumentElement();
        if (!*node)
            return false;
        *position = before;
    }
    // Past the current match, so that it is not found again.
    if (backwards)
        *position = *position > INT_MIN ? *position - 1 : INT_MIN;
    else
        *position = *position < INT_MAX ? *position + 1 : INT_MAX;

    XPNode* boundary = instanceBoundary(*directory);
    XPNode* current = *node;
    bool descending = true;
    for (;;) {
        if (descending) {
            if (SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(current)) {
                if (element->findNext(nullptr, *text, flags, position)) {
                    *node = current;
                    return true;
                }
                *position = before;
                XPNode* subtree = current;
                UDirectory* subDirectory = *directory;
                const bool searchSubtree = element->haveToSearchSubtree(&subtree, &subDirectory);
                const bool entersInstance = subDirectory != *directory;
                // Another node is only searched in an instance of its own.
                if (searchSubtree && subtree
                    && (entersInstance ? !showsAlready(*directory, subtree) : subtree == current)) {
                    if (entersInstance) {
                        // Into a use instance: its content ends at the
                        // element the use element references.
                        *directory = subDirectory;
                        boundary = instanceBoundary(subDirectory);
                        current = subtree;
                    }
                    XPNode* child = backwards ? subtree->getXPLastChild() : subtree->getXPFirstChild();
                    if (child) {
                        current = child;
                        continue;
                    }
                }
            }
            descending = false;
        }
        // On to the next node in the walk's direction, climbing as needed.
        if (boundary && current == boundary) {
            // The end of a use instance: on after its use element.
            current = directoryOwner(*directory);
            *directory = parentDirectory(*directory);
            boundary = instanceBoundary(*directory);
            if (!current)
                return false;
            continue;
        }
        XPNode* sibling = backwards ? current->getXPPreviousSibling() : current->getXPNextSibling();
        if (sibling) {
            current = sibling;
            descending = true;
            continue;
        }
        current = current->getXPParentNode();
        if (!current || current == this)
            return false;
    }
}
