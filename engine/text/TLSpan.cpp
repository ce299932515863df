/*
 * Manages the glyph array a span owns: allocating replaces it, taking hands it over, and
 * destruction frees what is left.
 */
#include "TLSpan.h"

#include <new>

TLSpan::TLSpan(int spanType) : m_spanType(spanType) {}

// The advance, the pen end and the atomic flag are not copied either and start at their defaults.
TLSpan::TLSpan(const TLSpan& other)
    : XPAllocated(),
      m_wordSpacing(other.m_wordSpacing),
      m_letterSpacing(other.m_letterSpacing),
      m_rotationCode(other.m_rotationCode),
      m_bidiLevel(other.m_bidiLevel),
      m_spanType(other.m_spanType)
{
}

TLSpan::~TLSpan()
{
    releaseGlyphs();
}

bool TLSpan::allocateGlyphs(int count)
{
    releaseGlyphs();
    if (count <= 0)
        return false;
    void* block = svg_calloc(static_cast<size_t>(count), sizeof(TLGlyph));
    if (!block)
        return false;
    m_glyphs = static_cast<TLGlyph*>(block);
    for (int i = 0; i < count; ++i)
        new (&m_glyphs[i]) TLGlyph();
    m_glyphCount = count;
    return true;
}

TLGlyph* TLSpan::takeGlyphs()
{
    TLGlyph* glyphs = m_glyphs;
    // Cleared so that the destructor cannot free an array the caller now owns.
    m_glyphs = nullptr;
    m_glyphCount = 0;
    return glyphs;
}

void TLSpan::releaseGlyphs()
{
    svg_free(m_glyphs);
    m_glyphs = nullptr;
    m_glyphCount = 0;
}
