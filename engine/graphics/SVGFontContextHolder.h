// Whoever keeps a font context of the font engine (the downloaded-font
// manager, which lives above this layer) registers here, so that the font
// context goes before the font engine stops.
#ifndef SVG_FONT_CONTEXT_HOLDER_H
#define SVG_FONT_CONTEXT_HOLDER_H

class SVGFontContextHolder {
public:
    // Frees what the holder made in the context, deletes the context with
    // the font engine and forgets it; nothing when it holds none.
    virtual void releaseFontContext() = 0;

protected:
    ~SVGFontContextHolder() = default;
};

#endif // SVG_FONT_CONTEXT_HOLDER_H
