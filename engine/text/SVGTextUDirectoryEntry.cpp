/*
 * Keeps the text layout of one use instance and drops it on changes and on destruction, with
 * setDrawRecord as the place where a record is deleted.
 */
#include "SVGTextUDirectoryEntry.h"

#include "SVGDrawDocument.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGSelectionData.h"
#include "SVGTextDrawRecord.h"

SVGTextUDirectoryEntry::SVGTextUDirectoryEntry(UDirectory* parent, SVGElementImpl* drawNode)
    : UDirectoryEntry(parent, drawNode)
{
}

SVGTextUDirectoryEntry::~SVGTextUDirectoryEntry()
{
    if (dynamic_cast<SVGDrawTextContainerElement*>(getDrawNode())) {
        auto* document = dynamic_cast<SVGDrawDocument*>(getDrawNode()->getXPOwnerDocument());
        const SVGSelectionData* selection = document ? document->getSelectionData() : nullptr;
        // Only a selection naming this very entry is cleared; it would otherwise point at a
        // destroyed object.
        if (selection && selection->getUDirectoryEntry() == this)
            document->setSelection(nullptr, nullptr);
    }
    setDrawRecord(nullptr);
}

void SVGTextUDirectoryEntry::markAsChanged()
{
    UDirectoryEntry::markAsChanged();
    setDrawRecord(nullptr);
}

void SVGTextUDirectoryEntry::markAsMoved()
{
    // The record leaves the member first, because markAsChanged deletes whatever it finds there.
    SVGTextDrawRecord* kept = m_drawRecord && !m_drawRecord->hinted ? m_drawRecord : nullptr;
    if (kept)
        m_drawRecord = nullptr;
    markAsChanged();
    m_drawRecord = kept;
}

void SVGTextUDirectoryEntry::setDrawRecord(SVGTextDrawRecord* record)
{
    // Setting the current record again must not delete it.
    if (record == m_drawRecord)
        return;
    delete m_drawRecord;
    m_drawRecord = record;
}
