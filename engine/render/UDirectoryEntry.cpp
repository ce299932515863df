/*
 * Keeps the state of one element drawn in one context: its layout, a changed flag and a record of
 * attachments made on first use. Marking an entry changed resets the layout status, drops its
 * items from its element's cache and passes the mark on to the mask and filter directories it has.
 * The entry owns those directories and the saved filter offscreen and deletes them with itself.
 */
#include "UDirectoryEntry.h"

#include <memory>

#include "SVGCache.h"
#include "SVGSavedFilterOffscreen.h"
#include "SVGUseUDirectoryEntry.h"

UDirectoryEntry::UDirectoryEntry(UDirectory* parent, SVGElementImpl* drawNode)
    : m_drawNode(drawNode)
    , m_parent(parent)
{
}

UDirectoryEntry::~UDirectoryEntry()
{
    dropCachedItems();
    if (m_attachments) {
        delete m_attachments->maskDirectory;
        delete m_attachments->filterDirectory;
        delete m_attachments->savedFilterOffscreen;
        delete m_attachments;
    }
}

void UDirectoryEntry::markAsChanged()
{
    m_changed = true;
    m_layoutStatus = 0;
    dropCachedItems();
    if (m_attachments) {
        if (m_attachments->maskDirectory)
            m_attachments->maskDirectory->markAsChanged();
        if (m_attachments->filterDirectory)
            m_attachments->filterDirectory->markAsChanged();
    }
}

void UDirectoryEntry::dropCachedItems()
{
    // An entry without an element, or whose element has no cache, has nothing to drop.
    SVGCache* cache = m_drawNode ? m_drawNode->getSVGCache() : nullptr;
    if (cache)
        dropDrawnItems(cache);
}

SVGLayout UDirectoryEntry::getLayout() const
{
    return SVGLayout{m_boundsDev, m_layoutStatus};
}

void UDirectoryEntry::setLayout(const SVGLayout& layout)
{
    m_boundsDev = layout.rect;
    m_layoutStatus = static_cast<SVGLayoutStatusValue>(layout.status);
}

UDirectoryEntry::Attachments& UDirectoryEntry::attachments()
{
    if (!m_attachments)
        m_attachments = new Attachments();
    return *m_attachments;
}

SVGSavedFilterOffscreen* UDirectoryEntry::getSavedFilterOffscreen() const
{
    return m_attachments ? m_attachments->savedFilterOffscreen : nullptr;
}

void UDirectoryEntry::setSavedFilterOffscreen(SVGSavedFilterOffscreen* offscreen)
{
    // Clearing what was never set must not create a record.
    if (!offscreen && !m_attachments)
        return;
    // Owned before attachments() is called, which may throw on allocation; the offscreen would
    // leak otherwise. Setting the same pointer again keeps it.
    std::unique_ptr<SVGSavedFilterOffscreen> owned(offscreen);
    Attachments& record = attachments();
    if (record.savedFilterOffscreen != offscreen)
        delete record.savedFilterOffscreen;
    record.savedFilterOffscreen = owned.release();
}

SVGIndirectReferenceUDirectory* UDirectoryEntry::getMaskUDirectory()
{
    Attachments& record = attachments();
    // The directory is given this entry's parent as its own, not the entry, yet the entry owns it.
    if (!record.maskDirectory)
        record.maskDirectory = new SVGIndirectReferenceUDirectory(m_parent);
    return record.maskDirectory;
}

SVGIndirectReferenceUDirectory* UDirectoryEntry::getFilterUDirectory()
{
    Attachments& record = attachments();
    if (!record.filterDirectory)
        record.filterDirectory = new SVGIndirectReferenceUDirectory(m_parent);
    return record.filterDirectory;
}
