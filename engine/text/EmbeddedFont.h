// A downloaded font as the manager lists it: counted references beyond the
// manager's own (the engine fonts handed to font objects).
#ifndef EMBEDDED_FONT_H
#define EMBEDDED_FONT_H

#include "EmbeddedFontCore.h"

class EmbeddedFont final : public EmbeddedFontCore {
public:
    using EmbeddedFontCore::EmbeddedFontCore;

    void acquire() { ++m_refCount; }
    // One reference less; true when none is left.
    bool release() { return --m_refCount <= 0; }
    int32_t getRefCount() const { return m_refCount; }
    // Used by a font object or awaited by a text element.
    bool isShared() const { return m_refCount >= 2 || getObserverCount() > 0; }

private:
    // The manager's own reference.
    int32_t m_refCount = 1;
};

#endif // EMBEDDED_FONT_H
