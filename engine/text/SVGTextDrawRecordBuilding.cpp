// The making of a text element's draw record: layout of its characters
// into a new record, on the caller's port or on a measuring port of its
// own.
#include <new>

#include "CParentLinkPath.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGMatrix.h"
#include "SVGTextDrawRecord.h"
#include "SVGZygPort.h"

namespace {

// Set while the element lays itself out: changes that reach it meanwhile
// come from its own reading of values and are already taken in.
class InLayout {
public:
    explicit InLayout(bool& flag) : m_flag(flag) { m_flag = true; }
    InLayout(const InLayout&) = delete;
    InLayout& operator=(const InLayout&) = delete;
    ~InLayout() { m_flag = false; }

private:
    bool& m_flag;
};

SVGTextDrawRecord* newDrawRecord()
{
    try {
        return new SVGTextDrawRecord;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

uint64_t SVGDrawTextContainerElement::s_layoutsMade = 0;

SVGTextDrawRecord* SVGDrawTextContainerElement::createDrawRecord(SVGPort* port,
                                                                 CTextParentTree& tree,
                                                                 const CParentLink* link)
{
    const InLayout inLayout(m_inLayout);
    ++s_layoutsMade;
    m_text = XPUString();
    SVGTextDrawRecord* record = newDrawRecord();
    if (!record)
        return nullptr;
    if (port) {
        SVGMatrix matrix;
        port->GetMatrix(&matrix);
        // Hinted measures hold for a plain scale only.
        if (matrix.b == 0 && matrix.c == 0) {
            record->deviceScaleX = matrix.a;
            record->deviceScaleY = matrix.d;
        }
    }
    bool laidOut = false;
    try {
        laidOut = doTextLineLayout(port, record, link, tree);
    } catch (const std::bad_alloc&) {
        laidOut = false;
    }
    if (laidOut && m_text.unicodeLength() != 0) {
        calculateLocations(port, record, tree);
        makeZygTextRecords(port, record, tree);
        record->owner = this;
        // Placing the glyphs can still find nothing to show.
        if (m_text.unicodeLength() != 0)
            return record;
    }
    m_text = XPUString();
    tree.freeTree();
    delete record;
    return nullptr;
}

SVGTextDrawRecord* SVGDrawTextContainerElement::createTemporaryDrawRecord(bool& made)
{
    made = false;
    if (m_drawRecord)
        return m_drawRecord;
    SVGZygPort port;
    port.GSave();
    SVGTextDrawRecord* record = nullptr;
    {
        const CParentLinkPath path(&port, this, nullptr);
        const CParentLink* own = path.getLink();
        CTextParentTree tree;
        record = createDrawRecord(&port, tree, own ? own->next : nullptr);
    }
    port.GRestore();
    made = record != nullptr;
    return record;
}
