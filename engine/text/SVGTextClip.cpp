// Text as clip-path content: the outlines of its glyphs join the clip.
#include "SVGDrawTextContainerElement.h"

#include <memory>

#include "DrawUtils.h"
#include "SVGTextDrawRecord.h"
#include "SavedPortMatrix.h"

bool SVGDrawTextContainerElement::clip(SVGPort* port, ValuesBlockSelector block)
{
    if (!port)
        return false;
    // The matrix is put back as it was found rather than undone with the
    // inverse of a transform that may have none.
    const SavedPortMatrix matrix(port);
    port->Concat(getStoredTransform(block));
    DrawUtils::doClip(*this, port, block);

    // Laid out in the clip path's context, which the record of the
    // document tree does not share; the record goes afterwards.
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    CTextParentTree tree;
    const std::unique_ptr<SVGTextDrawRecord> record(createDrawRecord(port, tree, link));
    if (!record)
        return false;
    const _SVGFloatTextRecord* list = nullptr;
    for (int32_t index = record->spanRecords.count() - 1; index >= 0; --index) {
        _SVGFloatTextRecord* graphics = record->spanRecords[index].graphicsRecord;
        if (!graphics || record->spanRecords[index].hidden)
            continue;
        graphics->next = list;
        list = graphics;
    }
    if (list) {
        DrawUtils::setRenderingPolicy(*this, link, port);
        port->Show(list, tree, nullptr);
    } else {
        // Text without glyphs to show leaves nothing of the clip.
        port->ClipEverything();
    }
    for (int32_t index = 0; index < record->spanRecords.count(); ++index) {
        if (_SVGFloatTextRecord* graphics = record->spanRecords[index].graphicsRecord)
            graphics->next = nullptr;
    }
    return true;
}
