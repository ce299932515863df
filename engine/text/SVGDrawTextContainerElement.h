// The text content elements text, tspan, tref, textPath and altGlyph: one
// element class whose type comes from its name. The text element owns
// everything its line needs: the characters of its whole subtree after
// layout, the draw record built by layout, the downloaded fonts it waits
// for. Child spans own no layout: they reach their text element's record
// through their element index.
//
// Drawing, layout, bounds, hit tests and clipping all work on the text
// element's draw record of the drawing context (its own, or its entry's in
// a use instance), made again after every change.
#ifndef SVG_DRAW_TEXT_CONTAINER_ELEMENT_H
#define SVG_DRAW_TEXT_CONTAINER_ELEMENT_H

#include <cstdint>

#include "Clippable.h"
#include "List.h"
#include "SVGElementClasses.h"
#include "SVGElementImpl.h"
#include "SVGGenericTextSpan.h"
#include "XPUString.h"

class CTextParentTree;
class SVGRectangle;
class SVGScriptablePoint;
class SVGScriptableRect;
class SVGTextSelectionData;
class SVGTextDrawRecord;
class SVGTextUDirectoryEntry;
class Subject;

class SVGDrawTextContainerElement : public SVGElementImpl,
                                    public SVGGenericTextSpan,
                                    public Clippable {
public:
    // The type comes from the local name; a name that is none of the five
    // gets no type (kSVGTextTypeNone) and parses no presentation
    // attributes.
    explicit SVGDrawTextContainerElement(const SVGElementArguments& arguments);
    // Keeps the type; starts without text, record or subscriptions.
    SVGDrawTextContainerElement(const SVGDrawTextContainerElement& other);
    SVGDrawTextContainerElement& operator=(const SVGDrawTextContainerElement&) = delete;
    ~SVGDrawTextContainerElement() override;

    // The type of a text content element's local name, or kSVGTextTypeNone.
    static int32_t textTypeOfName(const XPString& localName);

    // The element base.
    // SVGTextElement 74 ... SVGAltGlyphElement 78; SVGTextContentElement 72
    // for an element without a type.
    int getClass() const override;
    XPNode* cloneNodeShallow() const override;
    int getSVGElementType() const override { return 1; }
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    SVGCursor getCursor() const override { return kSVGCursorText; }
    bool isAllowedInsideTextElement() const override { return false; }
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    // An SVGTextUDirectoryEntry, which keeps the instance's draw record.
    UDirectoryEntry* createUDirectoryEntry(UDirectory* directory) override;
    // Searches the text element's laid-out characters from `position`
    // (flag 1 backwards, flag 2 match case, flag 4 whole words only); the
    // pattern comes folded to lower case unless case is matched. A match
    // moves the position to its first character.
    bool findNext(SVGPort* port, const XPUString& pattern, unsigned int flags,
                  int* position) override;

    // Selection. A drag across the text (button 0, no Control, Alt or
    // Meta) selects from the character at the press to the one under the
    // pointer; a double click selects everything.
    void handleInternalEvent(SVGPort* port, const XPEvent& event,
                             const HitDetails& details) override;
    // The highlight: the selected part of each span boxed in the
    // selection background (filled with focus, outlined without) and, with
    // focus and unless `plain`, the selected glyphs drawn again in the
    // foreground.
    void drawSelected(SVGPort* port, SVGSelectionData* selection, bool plain) override;
    // The device bounds of the highlight, and in `caret` the device point
    // at the moving end of the selection, half-way across the line.
    SVGInt16Rect getSelectionBoundsDev(SVGPort* port, SVGSelectionData* selection,
                                       SVGInt16Point* caret) override;
    void copyToClipboard(SystemClipboard* clipboard, SVGSelectionData* selection) const override;
    bool isTextSelected(SVGSelectionData* selection) const override;
    // The selected characters, start and end ordered and clamped to the
    // text; false for a selection of nothing or of no text selection.
    bool getSelectedText(XPUString& text, SVGSelectionData* selection) const;
    // The caret position nearest the user-space point in the record of the
    // instance `entry` (or the element's own, or one laid out now); 0 when
    // there is none.
    int32_t hitCharIndex(SVGPort* port, float x, float y, SVGTextUDirectoryEntry* entry);
    // The character at the user-space point among this element's span
    // records: exact mode the one whose glyph holds it, nearest mode the
    // caret position closest to it; -1 when none.
    int32_t getCharIndexAt(const SVGTextDrawRecord* record, bool nearest, float x, float y) const;
    // The glyph of this element's character `index` (and its span record),
    // or -1.
    int32_t getGlyphIndex(const SVGTextDrawRecord* record, int32_t index,
                          int32_t& spanRecord) const;

    // The text-content methods of scripts. Character numbers count from
    // this element's first character; nothing fails: an index outside the
    // element answers 0, -1 or a zero point or rectangle. Objects
    // answered are new and the caller's.
    int32_t getNumberOfChars();
    // getSubStringLength over every character.
    float getComputedTextLength();
    // A negative count (an unsigned one past 2^31) reaches the end.
    virtual float getSubStringLength(int32_t charnum, int32_t nchars);
    SVGScriptablePoint* getStartPositionOfChar(int32_t charnum);
    SVGScriptablePoint* getEndPositionOfChar(int32_t charnum);
    SVGScriptableRect* getExtentOfChar(int32_t charnum);
    float getRotationOfChar(int32_t charnum);
    // The character whose glyph holds the point, when it is one of this
    // element's; -1 otherwise and for no point.
    int32_t getCharNumAtPosition(SVGScriptablePoint* point);
    // Makes the range the document's selection (of the text element);
    // indices past the text are clamped when the selection is read.
    void selectSubString(int32_t charnum, int32_t nchars);

    // Change propagation. While the element is being laid out, changes it
    // causes itself are ignored; a change drops the element's own draw
    // record and reaches the text element.
    void setElementChanged(bool changed, bool notifyParent) override;
    void childElementChanged(const SVGInt16Rect& area) override;
    // A downloaded font the element waited for has come: the text is laid
    // out again (unless it is being laid out now) and the subscription
    // ends.
    void Update(Subject* subject, bool finished) override;

    // Replaces every child by one text node holding `text`; a tref, whose
    // characters come from elsewhere, is left alone.
    void setText(const XPUString& text);

    // The clip role: the text's glyph outlines.
    bool clip(SVGPort* port, ValuesBlockSelector block) override;
    bool canBeClippedViaUseElement() const override { return true; }
    bool canBeClippedViaClipPathElement() const override { return true; }

    // The span role.
    XPNode* getSVGDrawNode() const override;
    SVGElementImpl* getSVGElementImpl() const override;
    int32_t getTextType() const override { return m_textType; }
    bool isTextSpan() const override { return m_textType != kSVGTextTypeNone; }

    // Downloaded fonts the element waits for; each subscription is one
    // entry, and removal takes every entry of the subject.
    void addObservedSubject(Subject* subject);
    void removeObservedSubject(Subject* subject);
    int32_t observedSubjectCount() const;

    // The characters of the whole text after layout, in logical order
    // (UTF-16); empty for child spans and before layout.
    const XPUString& getLayoutText() const { return m_text; }
    void setLayoutText(const XPUString& text) { m_text = text; }

    // The element's own draw record (outside any use instance); null until
    // made. The element owns it.
    SVGTextDrawRecord* getDrawRecord() const { return m_drawRecord; }
    void setDrawRecord(SVGTextDrawRecord* record);
    bool isInLayout() const { return m_inLayout; }

    // Lays the text element out into a new record (the caller owns it), or
    // null when it has no characters or layout fails. `tree` receives the
    // parent tree of the record's elements; `link` is the element's own
    // parent link.
    SVGTextDrawRecord* createDrawRecord(SVGPort* port, CTextParentTree& tree,
                                        const CParentLink* link);
    // How many layouts createDrawRecord has begun in the process: the work
    // tests count.
    static uint64_t layoutsMade() { return s_layoutsMade; }
    // The element's own record (made = false), or one laid out now on a
    // port of its own (made = true: the caller deletes it); null when the
    // text lays out to nothing.
    SVGTextDrawRecord* createTemporaryDrawRecord(bool& made);

    // Of the layout engine: fills the record, the layout text and the tree
    // from the characters of the text; false when there are none.
    bool doTextLineLayout(SVGPort* port, SVGTextDrawRecord* record, const CParentLink* link,
                          CTextParentTree& tree);

    // Turns the layout's glyph positions into final locations (text on a
    // path included; a glyph that cannot be placed on its path hides its
    // span record) and the span records' origins and ink boxes.
    void calculateLocations(SVGPort* port, SVGTextDrawRecord* record, CTextParentTree& tree);
    // Makes the graphics text records the port shows: one per run of span
    // records of one element, rotation and orientation; hidden span
    // records get none. A record that cannot be made is noted on the port
    // as a drawing failure.
    void makeZygTextRecords(SVGPort* port, SVGTextDrawRecord* record, CTextParentTree& tree);
    // Draws the underline, overline and line-through of one span element
    // (`layout` null), or unites their device bounds into `layout`.
    // Vertical text, text on a path and export ports get none.
    void drawOrLayoutTextDecoration(SVGPort* port, ValuesBlockSelector block,
                                    SVGGenericTextSpan* span, SVGTextDrawRecord* record,
                                    CTextParentTree& tree, SVGLayout* layout);

    // The rendering passes of the text element for one of its spans (the
    // element itself or a span below it), in the context of the port's
    // parent-link chain.
    //
    // The draw record of the context: the entry's of the port's current
    // use-instance directory, else the element's own. A record is laid out
    // when the context has none (a change drops it), unless `noBuild`;
    // `tree` receives the parent tree under `link`, the element's parent
    // link. True only when there is a record and the text has characters.
    bool setupDrawRecord(SVGPort* port, SVGTextDrawRecord*& record, const CParentLink* link,
                         CTextParentTree& tree, bool& changed, SVGTextUDirectoryEntry*& entry,
                         bool noBuild);
    // Draws the span's records (`layout` null), or unites their device
    // bounds into `layout`: decorations, then the runs drawn in line, with
    // span children that need a group, a clip or a filter of their own
    // handled as elements of their own. False when there is nothing.
    bool innerDrawOrDoLayout(SVGPort* port, ValuesBlockSelector block, SVGLayout* layout,
                             SVGGenericTextSpan* span, bool forced, SVGLayoutStatusValue status);
    void innerDraw(SVGPort* port, ValuesBlockSelector block, SVGGenericTextSpan* span);
    SVGLayout innerDoLayout(SVGPort* port, ValuesBlockSelector block, SVGGenericTextSpan* span,
                            bool forced, SVGLayoutStatusValue status);
    // The user-space box of the span's visible glyph ink without the
    // stroke; the empty rectangle and false when there is none.
    bool innerGetUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                        ValuesBlockSelector block, SVGGenericTextSpan* span);
    // What playPaths does with the box of each painted span record.
    enum PlayPathOp { kPlayPathBounds = 1, kPlayPathHitTest = 2 };
    // Plays the ink box of every span record from `first` to `stop` that
    // counts as painted (for hits also text its pointer-events catch when
    // invisible) as a path: kPlayPathBounds unites the boxes' device
    // bounds, grown by a pixel, into `layout`; kPlayPathHitTest answers
    // true, with the span in `hitSpan`, at the first box the device
    // rectangle `area` meets.
    bool playPaths(SVGPort* port, const SVGTextDrawRecord* record, const CTextParentTree& tree,
                   PlayPathOp op, SVGLayout* layout, SVGInt16Rect* area, int32_t first,
                   int32_t stop, SVGGenericTextSpan*& hitSpan);
    // Whether showing `run`, the graphics record of the span records from
    // `first` to `stop`, can mark no pixel of the port: it is set in a
    // font-engine font and the boxes of its glyphs, with room for the
    // corners of its stroke, lie wholly outside the port's clip.
    bool runLiesOutsideClip(SVGPort* port, const SVGTextDrawRecord* record,
                            const CTextParentTree& tree, const _SVGFloatTextRecord* run,
                            int32_t first, int32_t stop);
    // The parent link of this text element as the port's chain holds it:
    // the link above the one naming the element, or the chain itself when
    // no link names it.
    const CParentLink* textParentLink(const SVGPort* port) const;

private:
    // Draws the highlight (`bounds` null) or measures it.
    void drawOrGetBoundsSelected(SVGPort* port, SVGSelectionData* selection, bool plain,
                                 SVGInt16Rect* bounds, SVGInt16Point* caret);
    // The element's own part of a change: the flag, its instances, the
    // subtree below it and its record.
    void markOwnChange(bool changed);
    // The change reaches the text element and the ancestors above it.
    void propagateChange();

    int32_t m_textType;
    XPUString m_text;
    SVGTextDrawRecord* m_drawRecord = nullptr;
    List<Subject*>* m_observedSubjects = nullptr;
    bool m_inLayout = false;
    // Everything runs on the one drawing thread.
    static uint64_t s_layoutsMade;
};

#endif // SVG_DRAW_TEXT_CONTAINER_ELEMENT_H
