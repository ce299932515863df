// Finding the draw record of a text element for the drawing context: the
// entry's in a use instance (whose computed values may differ from the
// document tree's), else the element's own.
#include "SVGDrawTextContainerElement.h"

#include "SVGTextDrawRecord.h"
#include "SVGTextUDirectoryEntry.h"
#include "UDirectory.h"

bool SVGDrawTextContainerElement::setupDrawRecord(SVGPort* port, SVGTextDrawRecord*& record,
                                                  const CParentLink* link, CTextParentTree& tree,
                                                  bool& changed, SVGTextUDirectoryEntry*& entry,
                                                  bool noBuild)
{
    UDirectory* directory = port ? port->getUDirectory() : nullptr;
    entry = directory ? dynamic_cast<SVGTextUDirectoryEntry*>(directory->findEntry(this, 0))
                      : nullptr;
    changed = entry ? entry->isChanged() : elementChanged();
    record = entry ? entry->getDrawRecord() : m_drawRecord;
    tree.freeTree();
    // Every change drops the record of its context, so a record that is
    // there was laid out since the last change: the passes of one drawing
    // (group bounds, drawing, bounds again) share one layout.
    if (!record && !noBuild) {
        record = createDrawRecord(port, tree, link);
        if (entry)
            entry->setDrawRecord(record);
        else
            setDrawRecord(record);
    } else if (record && !tree.buildTree(record->elementRecords, link)) {
        // Without the tree no span has its context.
        record = nullptr;
    }
    return record && m_text.unicodeLength() != 0;
}

const CParentLink* SVGDrawTextContainerElement::textParentLink(const SVGPort* port) const
{
    const CParentLink* chain = port ? port->getCSSPropertyInheritParentLink() : nullptr;
    for (const CParentLink* link = chain; link; link = link->next) {
        if (link->parent == this)
            return link->next;
    }
    return chain;
}
