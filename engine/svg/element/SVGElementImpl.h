// The base of every element of the SVG and extension namespaces: a DOM
// element that owns its values (the trait part it derives), the parent of
// its style declaration, a node of the change-propagation tree and an
// observer of external resources. It keeps the element's id, its
// conditional-processing and rendering flags, its last layout in the
// document tree, and the hooks through which the drawing document lays
// out, hit-tests, draws, selects and searches; element classes override
// them.
//
// The element's per-instance cache entries are the rendering layer's
// (UDirectoryOperations.h); the drawing frame reaches the rendering
// layer's helpers through SVGDrawingOperations.h.
//
// Also here: the presentation attributes, style attribute and cascade
// (SVGElementCascade.cpp), the converters from cascaded CSS values into
// trait values and the storing of one property value (SVGElementCSS*.cpp,
// SVGElementProperties.cpp), attribute changes and event attributes
// (SVGElementAttributes.cpp), conditional processing
// (SVGElementConditions.cpp), the transform-list, unit and angle parsers
// with length conversion (SVGElementTransforms.cpp, SVGElementGeometry.cpp)
// and the computed property getters (SVGElementPropertyGetters.cpp); the
// drawing frame and the drawing hooks (SVGElementDrawing.cpp), the
// questions drawing code asks (SVGElementDrawingQueries.cpp), the sprite
// marks (SVGElementSprites.cpp) and the export of the DOM structure
// (SVGElementExport.cpp).
#ifndef SVG_ELEMENT_IMPL_H
#define SVG_ELEMENT_IMPL_H

#include <cstdint>

#include "ExternalResourceObserver.h"
#include "ICSSStyleParentElement.h"
#include "SVGCacheKey.h"
#include "SVGCursor.h"
#include "SVGInt16Point.h"
#include "SVGLayout.h"
#include "SVGPort.h"
#include "SVGPropertyKeywords.h"
#include "SVGTraitElement.h"

struct CEnableBackground;
struct CParentLink;
class ChangedAreas;
class CSSExtendedPropertyDeclarationList;
class CSSPropertyDeclaration;
class CSSRGBColor;
class CSSStyleDeclaration;
class CSSStyleDeclarationContainer;
class CSSStyleDeclarationContainerList;
class CSSValue;
class CTraitContainer;
class HitDetails;
class SVGCache;
class SVGDashArray;
class SVGDocument;
class SVGFilterElementBase;
class SVGLinkDest;
class SVGPointerStack;
class SVGRectangle;
class SVGScriptableMatrix;
class SVGScriptableRect;
class SVGSelectionData;
class SVGStringList;
struct SVGSpriteRecord;
class SystemClipboard;
class UDirectory;
class UDirectoryEntry;
class UDirectoryEntryList;
class XPEvent;
class XPUString;
class XPZString;
struct SVGLength;
struct SVGRGBAQuad;

class SVGElementImpl : public SVGTraitElement,
                       public ICSSStyleParentElement,
                       public ExternalResourceObserver {
public:
    enum Flag : unsigned int {
        kBaseValueChanged = 0x0001,
        kSVGViewport = 0x0002,
        kContainer = 0x0004,
        kFilterPrimitive = 0x0008,
        kFailedRequiredFeatures = 0x0010,
        kFailedRequiredExtensions = 0x0020,
        kFailedSystemLanguage = 0x0040,
        kDisabledByAncestor = 0x0080,
        kSpriteRunMember = 0x0100,
        kSpriteRunHead = 0x0200,
        kSpriteRunEnd = 0x0400,
        kSpriteContent = 0x0800,
        kAnimationTarget = 0x1000,
        kHasAnimatedContents = 0x2000,
        kNonRendering = 0x4000,
        // Any of these disables the element.
        kDisabledMask = 0x00f0,
        // What a copy keeps: what the element is, not what happened to it.
        kCopiedFlags = 0x400e
    };

    // The element's own values are parsed when it enters a document; each
    // element class names the presentation-attribute groups it accepts in
    // its own constructor.
    SVGElementImpl(const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                   XPNamedNodeMap* attributes, SVGDocument* document,
                   CTraitContainer* traitList);
    // Keeps the DOM part, the values, the id, the presentation groups,
    // copies of both declarations and the flag bits 0x400e; everything
    // else starts as in a new element.
    SVGElementImpl(const SVGElementImpl& other);
    SVGElementImpl& operator=(const SVGElementImpl&) = delete;
    ~SVGElementImpl() override;

    // The node as an SVG element, or null.
    static SVGElementImpl* toSVGElementImpl(XPNode* node);
    static const SVGElementImpl* toSVGElementImpl(const XPNode* node);

    // Of the DOM element.
    int getClass() const override { return 46; }
    bool supports(const XPString& feature, const XPString& version) const override;
    // Brackets the insertion with the host's change calls and marks this
    // element as changed below.
    XPNode* insertXPBefore(XPNode* newChild, XPNode* refChild) override;
    void removeFromParent() override;
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    // Keeps the element in step with a changed attribute: presentation
    // attributes, the style attribute, id and class, the conditions, event
    // attributes and the element's own traits.
    void attributeChangedNS(const XPNamespace* ns, const XPString& name, const XPString& value,
                            bool removed) override;
    // The declaration of the style attribute, made on first request.
    CSSStyleDeclaration* getStyle() override;
    const CSSStyleDeclaration* getStyle() const override;

    // The element base's own table.
    virtual int getSVGElementType() const { return 0; }
    // The nearest ancestor svg or symbol element of an SVG namespace; never
    // the element itself.
    virtual SVGElementImpl* getViewportElement() const;
    // The owner document's answer; null without one.
    virtual XPElement* getElementByURL(const XPString& url) const;
    // Whether the element is a gradient or pattern that can paint.
    virtual bool isPaintServer() const { return false; }
    virtual int getOptimizationFlags(SVGPort* port, int flags);
    // Calls valuesChanged, drops a sprite the element is drawn in and
    // marks the element changed.
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    void valuesChanged(ValuesBlockSelector) override {}
    virtual SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                               bool forced, SVGLayoutStatusValue status);
    virtual bool hitTest(SVGPort*, short, short, HitDetails*) { return false; }
    virtual void draw(SVGPort* port, ValuesBlockSelector block);
    // Writes the empty rectangle; false.
    virtual bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                           ValuesBlockSelector block) const;
    virtual void drawSelected(SVGPort* port, SVGSelectionData* selection, bool fill);
    // The bounds of the selection's instance, or of the element in the
    // document tree; zeroes the point when given.
    virtual SVGInt16Rect getSelectionBoundsDev(SVGPort* port, SVGSelectionData* selection,
                                               SVGInt16Point* offset);
    virtual SVGCursor getCursor() const { return kSVGCursorArrow; }
    virtual void copyToClipboard(SystemClipboard*, SVGSelectionData*) const {}
    virtual bool isTextSelected(SVGSelectionData*) const { return false; }
    virtual bool isAllowedInsideTextElement() const { return false; }
    // Whether the element is laid out as a span of a text element (text,
    // tspan, tref, textPath, altGlyph and the text layer's a element).
    virtual bool isTextSpan() const { return false; }
    virtual bool transformLayout(SVGPort& port, const SVGMatrix& matrix);
    // A plain entry of this element in the directory (element classes with
    // drawing state of their own make their own kind); null when none can
    // be made.
    virtual UDirectoryEntry* createUDirectoryEntry(UDirectory* directory);
    virtual void handleInternalEvent(SVGPort*, const XPEvent&, const HitDetails&) {}
    virtual void moveUpTheTree(SVGPort* port) const;
    virtual void moveDownTheTree(SVGPort* port) const;
    virtual bool findNext(SVGPort*, const XPUString&, unsigned int, int*) { return false; }
    virtual bool haveToSearchSubtree(XPNode**, UDirectory**) { return false; }
    // The namespace id is 64 (SVG in any of its spellings), 65 (the
    // maker's extensions), or either; false without a namespace.
    virtual bool isInAnySVGNamespace() const;
    virtual bool isInAnyDerizEDINamespace() const;
    virtual bool isInAnySVGOrDerizEDINamespace() const;
    // The render cache of the owner drawing document; null otherwise.
    virtual SVGCache* getSVGCache() const;

    // Stores one cascaded property value (the atom names the property)
    // into the base block through the property's converter, or its
    // default when the converter rejects the value; inherit marks the
    // property inherited. False for an atom that is no property.
    bool setInternalProperty(long id, const CSSValue& value);
    // The same by the property's name.
    bool setInternalProperty(const XPString& name, const CSSValue& value);
    // The atom of a property name: a plain name, else a name of the
    // extension namespace; -1 for neither.
    static long getPropertyStringID(const XPString& name);
    // The descriptor of the CSS property with that atom, or null.
    static const CTraitContainer* getPropertyDescriptor(long id);
    // Resets the property and marks it inherited; false when it already
    // was, or is no property.
    bool setPropertyToBeInherited(long id);

    // Converters from cascaded CSS values; each answers false when the
    // value does not fit.
    static bool getSVGLengthFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getFontSizeFromKeyword(const XPString& keyword, SVGLength* out);
    static bool getFontSizeFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getBaselineShiftFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getKerningFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getSpacingFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getOpacityFromCSSValue(const CSSValue& value, float* out);
    static bool getStrokeMiterLimitFromCSSValue(const CSSValue& value, float* out);
    static bool getFontSizeAdjustFromCSSValue(const CSSValue& value, float* out);
    static bool getSVGRGBAQuadFromCSSValue(const CSSValue& value, SVGRGBAQuad* out);
    // Components from 0 to 255 (a percentage of 255); a missing or other
    // component gives 0.
    static void getRGBFloatsFromCSSRGBColor(const CSSRGBColor* color, float* r, float* g,
                                            float* b);
    bool getSVGColorFromCSSValue(const CSSValue& value, SVGColor* out) const override;
    bool getSVGPaintFromCSSValue(const CSSValue& value, SVGPaint* out) const override;
    static bool getXPStringFromCSSValue(const CSSValue& value, XPString* out);
    static bool getSVGStringListFromCSSValue(const CSSValue& value, SVGStringList* out);
    static bool getNoneOrURIFromCSSValue(const CSSValue& value, XPString* out);
    static bool getStrokeDashArrayFromCSSValue(const CSSValue& value, SVGDashArray* out);
    static bool getTextDecorationFromCSSValue(const CSSValue& value, unsigned char* out);
    static bool getEnableBackgroundFromCSSValue(const CSSValue& value, CEnableBackground* out);
    static bool getSVGFillRuleFromCSSValue(const CSSValue& value, SVGFillRule* out);
    static bool getShapeRenderingFromCSSValue(const CSSValue& value, SVGShapeRendering* out);
    static bool getColorInterpolationFromCSSValue(const CSSValue& value,
                                                  SVGColorInterpolation* out);
    static bool getColorRenderingFromCSSValue(const CSSValue& value, SVGColorRendering* out);
    static bool getTextRenderingFromCSSValue(const CSSValue& value, SVGTextRendering* out);
    static bool getImageRenderingFromCSSValue(const CSSValue& value, SVGImageRendering* out);
    static bool getStrokeLineCapFromCSSValue(const CSSValue& value, SVGLineCap* out);
    static bool getStrokeLineJoinFromCSSValue(const CSSValue& value, SVGLineJoin* out);
    static bool getVisibilityFromCSSValue(const CSSValue& value, SVGCSSVisibility* out);
    static bool getOverflowFromCSSValue(const CSSValue& value, SVGOverflow* out);
    static bool getDisplayFromCSSValue(const CSSValue& value, SVGCSSDisplay* out);
    static bool getSVGPointerEventsFromCSSValue(const CSSValue& value, SVGPointerEvents* out);
    static bool getWritingModeFromCSSValue(const CSSValue& value, SVGWritingMode* out);
    static bool getGlyphOrientationHorizontalFromCSSValue(const CSSValue& value,
                                                          SVGGlyphOrientation* out);
    static bool getGlyphOrientationVerticalFromCSSValue(const CSSValue& value,
                                                        SVGGlyphOrientation* out);
    static bool getDirectionFromCSSValue(const CSSValue& value, SVGDirection* out);
    static bool getUnicodeBidiFromCSSValue(const CSSValue& value, SVGUnicodeBidi* out);
    static bool getTextAnchorFromCSSValue(const CSSValue& value, SVGTextAnchor* out);
    static bool getFontStyleFromCSSValue(const CSSValue& value, SVGFontStyle* out);
    static bool getFontVariantFromCSSValue(const CSSValue& value, SVGFontVariant* out);
    static bool getFontWeightFromCSSValue(const CSSValue& value, SVGFontWeight* out);
    static bool getFontStretchFromCSSValue(const CSSValue& value, SVGFontStretch* out);

    // Transform lists, units and angles of attribute texts. A transform
    // error is shown on the host's status line.
    bool getMatrixFromTransformString(const XPString& text, SVGMatrix& result) const override;
    // The same, handing back the error message (empty for a skew whose
    // tangent is infinite) instead of showing it.
    static bool parseTransformList(const XPString& text, SVGMatrix& result, XPZString* error);
    // The unit code of a number's suffix: 1 none, 2 "%", 3 "em", 4 "ex",
    // 5 "px", 6 "cm", 7 "mm", 8 "in", 9 "pt", 10 "pc", 11 "deg", 12 "rad",
    // 13 "grad", 14 "ms", 15 "s", 16 "hz", 17 "khz", 0 anything else.
    static unsigned short getUnitsFromString(const XPString& text);
    // The text's number (as XPStringUtils::parseNumber reads it) and its
    // unit code (as getUnitsFromString gives it).
    static float getNumberAndUnitsFromString(const XPString& text, float defaultValue,
                                             unsigned short& unit);
    // Degrees; the default for an empty text or an unknown unit.
    static float getAngleFromString(const XPString& text, float defaultValue);

    // A length in user units: absolute units at the host's resolution
    // (90 pixels per inch without a host), percentages of the port's
    // viewport (0 without a port), em and ex of the font size.
    float convertSVGLengthUnits(SVGPort* port, const CParentLink* link, const SVGLength& length,
                                SVGPort::LengthType type) const;
    // The computed font size in user units; 12 when nothing sets one.
    float getFontSizeInUserUnits(SVGPort* port, const CParentLink* link) const;

    // The element's transform in the block (its default when not given),
    // or null when the element type has none.
    virtual const SVGMatrix* getTransform(ValuesBlockSelector block) const;
    virtual const SVGMatrix* getTransform() const;
    virtual void setTransform(const SVGMatrix* matrix, ValuesBlockSelector block);
    // Stores the value through the trait's container; a change marks the
    // element changed. Answers false.
    bool setTraitValueOpaque(ValuesBlockSelector block, int atom, bool isCSS, const void* value);
    // The smallest rectangle holding the rectangle's corners mapped by the
    // matrix.
    static void transformBBox(const SVGMatrix& matrix, float x0, float y0, float x1, float y1,
                              SVGRectangle& out);
    // A new script matrix of the element's own base transform (identity
    // without one).
    SVGScriptableMatrix* getCTM() const;
    // A new script rectangle of the element's unclipped bounding box in
    // user space, measured on a port of its own.
    SVGScriptableRect* getBBox() const;

    // The end of the element base's table.
    // The nearest enclosing link's destination, written into `dest` and
    // answered; null outside any link.
    virtual SVGLinkDest* getInheritedLinkDest(SVGLinkDest& dest) const;
    virtual bool isUseElement() const { return false; }
    // Clears the bits of `clear`, then sets those of `set`.
    virtual void setDisableFlags(unsigned int clear, unsigned int set);
    virtual bool InstallCachedPaintServer(SVGPort*, bool) const { return false; }
    virtual bool RecordCachedPaintServer(SVGCacheKey, SVGPort*, bool) const { return false; }

    // The style-parent role: a script changed the style declaration. The
    // style attribute takes the declaration's text without parsing it
    // again. A whole new text recascades the element and its descendants
    // (selectors may test the attribute); one changed property is
    // recomputed alone.
    void setStyleAttribute(const XPString& text) override;
    void recomputeProperty(const XPString& name) override;

    // Change propagation. The change climbs to the ancestors without one
    // nested call per tree level (see childElementChanged).
    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool notifyParent) override = 0;
    bool elementChanged() const override { return m_changed; }
    // Stores the flag; going from unchanged to changed resets the layout
    // status and tells those who reference the element's id.
    void baseSetElementChanged(bool changed);

    // External resources: the observer count is the number of resources
    // still pending in the element or below it. A load that ends, arrived
    // or failed, no longer counts.
    void Update(Subject* subject, bool finished) override;
    bool IncrementAncestors() override;
    bool DecrementAncestors() override;
    int32_t externalResourcesPending() const { return CountObserved(); }
    bool isExternalResourcesPending() const { return CountObserved() > 0; }
    // The attribute externalResourcesRequired reads exactly "true".
    bool isExternalResourcesRequired() const;

    // Owner and context.
    // Null when the owner is not an SVG document.
    SVGDocument* getSVGOwnerDocument() const;
    SVGContext* getSVGContext() const override;
    void setDefaultStatus(const unsigned short* text, unsigned long priority) const override;
    bool urlIsValidPaintServer(const XPString& uri) const override;
    SVGTraitDocument* getTraitDocument() const override;
    void removeDocumentAnimators() override;
    // The first element from this one up (itself included) that is an svg
    // element; null when none.
    SVGElementImpl* getAncestorSVG() const;
    SVGElementImpl* getParentSVGElementImpl() const
    {
        return static_cast<SVGElementImpl*>(getParentTraitElement());
    }
    // The element's namespace id is below `id`; false without a namespace.
    bool myNamespaceIsBefore(int id) const;
    void addNamedElement();
    void removeNamedElement();
    // The id the element is registered under while in a document; a new
    // one marks the element changed.
    void setId(const XPString& id);
    XPString getId() const { return m_id; }
    // The script-visible id: sets the attribute.
    void setIdAttribute(const XPString& id);

    // Flags.
    unsigned int getFlags() const { return m_flags; }
    void setFlags(unsigned int bits) { m_flags |= bits; }
    void setFlags(unsigned int mask, unsigned int value) { m_flags = (m_flags & ~mask) | value; }
    bool getFlagBaseValueChanged() const { return (m_flags & kBaseValueChanged) != 0; }
    void clearFlagBaseValueChanged() { m_flags &= ~kBaseValueChanged; }
    // Sets the flag and the document's flag that a base value changed.
    void setFlagBaseValueChanged() override;
    bool elementIsDisabled() const { return (m_flags & kDisabledMask) != 0; }
    unsigned long getPresentationAttributeFlags() const override
    {
        return m_presentationAttributeFlags;
    }
    SVGSpriteRecord* getSpriteRecord() const { return m_spriteRecord; }
    // The element owns the record from here on (a previous one is freed).
    void setSpriteRecord(SVGSpriteRecord* record);

    // The layout of the element in the document tree.
    const SVGInt16Rect& getBoundsDev() const { return m_boundsDev; }
    SVGLayoutStatusValue getLayoutStatus() const { return m_layoutStatus; }
    SVGLayout getLayout() const;
    void setLayout(const SVGLayout& layout);
    // The element's entries in the cache directory, one per place it is
    // drawn; made on first request (null when none can be made).
    UDirectoryEntryList* getUDirectoryEntryList() const;
    // Every instance of the element changed.
    void markAsChanged();

    // The drawing frame of every element: its transform, clip path, mask
    // and filter around its own draw. A null port (an earlier allocation
    // failed) shows the out-of-memory message instead.
    void drawElement(SVGPort* port, ValuesBlockSelector block);
    // The transform shortcut over the element children (mask content uses
    // it too): each child's own, or its filter's.
    void containerDoTransformLayout(SVGPort& port, const SVGMatrix& matrix);
    // The element's transform in the block when the block stores one (a
    // default identity does not count), else null.
    const SVGMatrix* getStoredTransform(ValuesBlockSelector block) const;

    // Questions drawing code asks, with the use-instance links.
    // The filter element the computed "filter" names, unless the blending
    // mode comes from its equivalentFilter attribute.
    SVGFilterElementBase* getFilterElement(const CParentLink* link) const;
    // The computed "kelvo-blending-mode"; without one, the equivalentFilter
    // of the filter element (0 without it).
    SVGBlendingMode getBlendingMode(const CParentLink* link) const;
    bool isShapeRenderingAntiAlias(const CParentLink* link) const;
    bool isTextRenderingAntiAlias(const CParentLink* link) const;
    // The same for a computed "text-rendering" already looked up.
    bool isTextRenderingAntiAlias(SVGTextRendering rendering) const;
    bool isImageRenderingAntiAlias(const CParentLink* link) const;
    bool isFill(const CParentLink* link) const;
    bool isStroke(const CParentLink* link) const;
    // The computed "stroke-dasharray"'s entries (null for none), with their
    // number.
    const SVGLength* getStrokeDashArray(const CParentLink* link, unsigned long* count) const;
    // The xml:space of the element or its nearest SVG ancestor that has
    // one (0 default, 1 preserve).
    int32_t getXMLSpace() const;

    // The element's entry in the port's current directory (the document's
    // root directory when the port has none), made when missing; null
    // when there is none and none can be made.
    UDirectoryEntry* getOrCreateUDirectoryEntry(SVGPort* port);
    // The port's current directory becomes its parent, or none when the
    // parent is the root.
    void popUDirectory(SVGPort* port) const;

    // Sprites. Each walk visits an element at most once per call, without
    // one nested call per tree level or reference, so reference cycles
    // (a pattern whose content uses the shape it fills) end.
    // Marks the element, its children that render and everything they
    // reference as drawn into a sprite.
    void markSpriteContents(void* argument);
    // The reverse, stopping at elements still referenced from sprite
    // content and below a parent that still is sprite content.
    void unmarkSpriteContents(void* argument);
    // Counts this element in the int the argument points to when it is
    // sprite content.
    void countSpriteReferences(void* argument);
    // The element's content changed: the sprites drawn from it are drawn
    // anew.
    void invalidateSprite(void* argument);
    // The sprite runs the element is drawn in are no longer cached.
    void cancelSprite(void* argument);
    // The element and its ancestors, and whoever references any of them,
    // hold animated content.
    void markAncestorsAnimatedContents(void* argument);
    // Calls the function on every element the element's values reference
    // (properties first, then attributes).
    void callForReferencedElements(void (SVGElementImpl::*function)(void*), void* argument);

    // Export of the DOM structure to an exporting port.
    void drawNodeAndChildrenForImport(SVGPort* port, ValuesBlockSelector block, XPNode* node);
    void drawChildrenForImport(SVGPort* port, ValuesBlockSelector block, XPNode* node);

    // "out of memory" on the host's status line at priority 5.
    void showOutOfMemoryMessage() const;

    // Styling. The style attribute's declaration; a changed text resets
    // every property first.
    void parseStyleAttribute();
    // The declaration of a style attribute's text, for an element whose
    // declaration holds nothing yet.
    void parseStyleText(const XPString& text);
    // Records the presentation-attribute groups the element type accepts
    // and builds the presentation declaration from the attributes. Each
    // attribute is parsed alone as the value of its own property: a value
    // that would close it or start another declaration is refused.
    void setAndParseAllowedPresentationAttributes(unsigned long allowedGroups);
    const CSSStyleDeclaration* getPresentationStyle() const { return m_presentationStyle; }
    // The cascade's winners for one property (with its shorthand or
    // longhands), or for all when `property` is null.
    void getCascadedPropertyDeclarations(CSSExtendedPropertyDeclarationList* result,
                                         const XPString* property) const;
    // The winning value of one property, or null.
    const CSSValue* getCascadedPropertyCSSValue(CSSExtendedPropertyDeclarationList& result,
                                                const XPString& property) const;
    // Weighs the declarations of the list, visited in order; a shorthand
    // enters as its longhands (which the result keeps).
    static void executeCascade(CSSStyleDeclarationContainerList& list,
                               CSSExtendedPropertyDeclarationList* result,
                               const XPString* property);
    static void executeOnePropertyCascade(CSSExtendedPropertyDeclarationList* result,
                                          CSSStyleDeclarationContainer* container,
                                          const XPString& property,
                                          CSSPropertyDeclaration* declaration);
    // Recomputes every property of the element.
    void setCascadedProperties();
    void resetAllPropertiesToDefaultValues();
    // setCascadedProperties on every SVG element of the branch, walked
    // without one nested call per level.
    void recascadeSelfAndChildrenWithoutMarkingAsChanged();
    // Recomputes one property (a shorthand: all it covers).
    void recomputePropertyWithoutModifyingStyleAttribute(const XPString& name);

    // Event attributes: installs those present at construction.
    void parseEventHandlers();
    // Takes the id, the style attribute and the event attributes the
    // element is built with.
    void readAttributesAtConstruction();
    // Installs the attribute's (no namespace) script for the event type
    // when it is not empty.
    void parseEventHandler(const XPString& attribute, const XPString& eventType);
    // The host's listener for the script becomes the element's default
    // listener of the type; an empty script removes it. A listener the
    // host does not make changes nothing.
    void setEventHandler(const XPString& eventType, const XPString& script);

    // Conditional processing: an empty list fails.
    // Every token is an SVG 1.0 feature string.
    static bool isRequiredFeaturesSupported(const XPString& features);
    // Every token names the extension namespace.
    static bool isRequiredExtensionsSupported(const XPString& extensions);
    // Some language of the list is one of the user's, or a region of it.
    // Fails without a host.
    bool isSystemLanguageSupported(const XPString& languages) const;

    // Computed values of the animated block, with inheritance (along the
    // use-instance links when given). `foundOn` receives the element the
    // value was found on.
    const void* getComputedTraitValue(int atom, const CParentLink* link, bool isCSS,
                                      bool unused) const;
    const void* getComputedTraitValue(int atom, const CParentLink* link, bool isCSS, bool unused,
                                      const SVGElementImpl** foundOn) const;
    // A length trait of the animated block (its default when absent) in
    // user units.
    float getSVGLengthTrait(SVGPort* port, const CParentLink* link, int atom, bool isCSS,
                            SVGPort::LengthType type) const;
    // A plain number as it is, other units through convertSVGLengthUnits.
    float convertSVGLength(SVGPort* port, const CParentLink* link, const SVGLength& length,
                           SVGPort::LengthType type) const;

    // The computed CSS properties (number getters answer the number,
    // keyword getters the stored code, the others a pointer to the value).
    float getFillOpacity(const CParentLink* link) const;
    float getStrokeOpacity(const CParentLink* link) const;
    float getOpacity(const CParentLink* link) const;
    const void* getKnockout(const CParentLink* link) const;
    const void* getKelvoFillOpacityShare(const CParentLink* link) const;
    const void* getKelvoStrokeOpacityShare(const CParentLink* link) const;
    const void* getKelvoOpacityShare(const CParentLink* link) const;
    float getFloodOpacity(const CParentLink* link) const;
    float getStopOpacity(const CParentLink* link) const;
    float getStrokeMiterLimit(const CParentLink* link) const;
    float getFontSizeAdjust(const CParentLink* link) const;
    const SVGLength* getStrokeWidth(const CParentLink* link) const;
    const SVGLength* getBaselineShift(const CParentLink* link) const;
    const SVGLength* getKerning(const CParentLink* link) const;
    const void* getClip(const CParentLink* link) const;
    const SVGLength* getStrokeDashOffset(const CParentLink* link) const;
    const SVGDashArray* getStrokeDashArray(const CParentLink* link) const;
    const SVGLength* getFontSize(const CParentLink* link) const;
    const SVGLength* getLetterSpacing(const CParentLink* link) const;
    const SVGLength* getWordSpacing(const CParentLink* link) const;
    SVGCSSVisibility getVisibility(const CParentLink* link) const;
    SVGOverflow getOverflow(const CParentLink* link) const;
    SVGCSSDisplay getDisplay(const CParentLink* link) const;
    SVGPointerEvents getPointerEvents(const CParentLink* link) const;
    SVGLineCap getStrokeLineCap(const CParentLink* link) const;
    SVGLineJoin getStrokeLineJoin(const CParentLink* link) const;
    SVGFillRule getClipRule(const CParentLink* link) const;
    SVGFillRule getFillRule(const CParentLink* link) const;
    SVGShapeRendering getShapeRendering(const CParentLink* link) const;
    SVGColorInterpolation getColorInterpolation(const CParentLink* link) const;
    SVGColorInterpolation getColorInterpolationFilters(const CParentLink* link) const;
    SVGColorRendering getColorRendering(const CParentLink* link) const;
    SVGTextRendering getTextRendering(const CParentLink* link) const;
    SVGImageRendering getImageRendering(const CParentLink* link) const;
    SVGWritingMode getWritingMode(const CParentLink* link) const;
    SVGDirection getDirection(const CParentLink* link) const;
    SVGUnicodeBidi getUnicodeBidi(const CParentLink* link) const;
    SVGTextAnchor getTextAnchor(const CParentLink* link) const;
    const void* getDominantBaseline(const CParentLink* link) const;
    const void* getAlignmentBaseline(const CParentLink* link) const;
    SVGFontStyle getFontStyle(const CParentLink* link) const;
    SVGFontVariant getFontVariant(const CParentLink* link) const;
    unsigned char getTextDecoration(const CParentLink* link) const;
    const XPString* getFilter(const CParentLink* link) const;
    const XPString* getClipPath(const CParentLink* link) const;
    const XPString* getMask(const CParentLink* link) const;
    const SVGStringList* getFontFamily(const CParentLink* link) const;
    SVGGlyphOrientation getGlyphOrientationHorizontal(const CParentLink* link) const;
    SVGGlyphOrientation getGlyphOrientationVertical(const CParentLink* link) const;
    const SVGColor* getStopColor(const CParentLink* link) const;
    const SVGRGBAQuad* getFloodColor(const CParentLink* link) const;
    const SVGRGBAQuad* getColor(const CParentLink* link) const;
    const SVGPaint* getFill(const CParentLink* link) const;
    const SVGPaint* getStroke(const CParentLink* link) const;
    const XPString* getMarkerStart(const CParentLink* link) const;
    const XPString* getMarkerMid(const CParentLink* link) const;
    const XPString* getMarkerEnd(const CParentLink* link) const;
    const CEnableBackground* getEnableBackground(const CParentLink* link) const;
    // The computed weight and stretch: bolder, lighter, narrower and wider
    // resolved against the parent's computed value.
    SVGFontWeight getFontWeight(const CParentLink* link) const;
    SVGFontStretch getFontStretch(const CParentLink* link) const;
    // The paint is not of type none.
    bool isFill(const SVGPaint& paint) const;
    // The width is above 0 and the paint not of type none.
    bool isStroke(const SVGPaint& paint, const SVGLength& width) const;

protected:
    // A changed element drawn outside any use instance forgets its cached
    // bounds, and those of its changed descendants, and counts as
    // unchanged.
    void resetBranchIfChanged(SVGPort* port);
    // For element classes that build the presentation declaration.
    void setPresentationStyle(CSSStyleDeclaration* declaration);
    // The change rule of the simple element classes: the flag is stored,
    // and a change the element did not have yet climbs to the ancestors
    // when they are to be told.
    void setSimpleElementChanged(bool changed, bool notifyParent);

private:
    // Appends the element to the ElementList the argument points to (the
    // walks' callback).
    void collectInto(void* list);
    // Appends what the element's values reference, and who references the
    // element's id, to the ElementList the argument points to.
    void collectReferencedElements(void* list);
    void collectReferencingElements(void* list) const;
    // Calls the function with the head of every sprite run that draws the
    // element, found through parents and referencing elements.
    template <class Function>
    static void forEachSpriteRunDrawing(SVGElementImpl* start, Function onRunHead);

    // The CSS property a presentation attribute of this element sets.
    struct PresentationAttribute {
        long id;
        XPString property;
        const CTraitContainer* descriptor;
    };

    // Converts the value for the property and stores it (its default when
    // the converter rejects it); false when the id is no property the
    // element base stores.
    bool convertAndStoreProperty(long id, const CSSValue& value, bool* changed);
    // A stored property value changed: the element is marked changed.
    void storedPropertyChanged(long id);
    // Stores the cascaded value of the property, or its default without
    // one.
    void storeCascadedValue(long id, const CSSValue* value);
    // Whether an attribute (by namespace type, qualified name and, for no
    // namespace, its atom when known) is a presentation attribute the
    // element accepts.
    bool findPresentationAttribute(ENamespaceType type, const XPString& name, long atom,
                                   PresentationAttribute& out) const;
    // executeOnePropertyCascade for a declaration whose property has the
    // id (-1: none known); the result's entry keeps the id.
    static void cascadeKnownProperty(CSSExtendedPropertyDeclarationList* result,
                                     CSSStyleDeclarationContainer* container, long id,
                                     CSSPropertyDeclaration* declaration);
    // Stores each winning value of the cascade's result.
    void storeCascadeWinners(const CSSExtendedPropertyDeclarationList& result);
    // The attribute's value parsed as the property's declaration; null,
    // with the reason on the status line, when it is no single valid
    // declaration.
    CSSPropertyDeclaration* parsePresentationAttribute(const XPString& property,
                                                       const XPString& value) const;
    // The attribute changed to `value` (empty: removed); false when
    // nothing needed doing.
    bool presentationAttributeChanged(const PresentationAttribute& attribute,
                                      const XPString& value);
    bool plainAttributeChanged(const XPString& name, long atom, const XPString& value,
                               bool removed);
    bool namespacedAttributeChanged(ENamespaceType type, const XPString& localName, long atom,
                                    const XPString& value);
    // Selectors may match through the element: it and its descendants are
    // cascaded again and marked changed.
    void recascadeBranch();
    // Whether the value fails the condition whose failed bit is given.
    bool conditionFails(unsigned int bit, const XPString& value) const;
    // Sets the bit when the value fails its condition, else clears it.
    void updateConditionFlag(unsigned int bit, const XPString& value, bool removed);
    // Sets the bit of each condition attribute the element fails.
    void testConditionsOnInsertion();
    // A new declaration whose parent links are this element.
    CSSStyleDeclaration* makeStyleDeclaration(const CSSStyleDeclaration* copyOf) const;
    // The false-to-true step of a change: the layout status goes and
    // whoever references the element's id is told.
    void noteBecameChanged();
    // Marks everything after `candidate` in document order, outside its
    // own subtree, as changed (the content held back while resources it
    // required were missing).
    void releaseFollowingContent(SVGElementImpl* candidate);
    void detachFromWaitingDocument();
    // Deletes the entry list with its entries, which leave their
    // directories.
    void deleteUDirectoryEntries();

    CSSStyleDeclaration* m_style = nullptr;
    CSSStyleDeclaration* m_presentationStyle = nullptr;
    XPString m_id;
    SVGPointerStack* m_pointerStacks[2] = {nullptr, nullptr};
    unsigned int m_flags = 0;
    bool m_changed = true;
    bool m_inStyleUpdate = false;
    SVGLayoutStatusValue m_layoutStatus = 0;
    unsigned long m_presentationAttributeFlags = ~0ul;
    SVGInt16Rect m_boundsDev;
    mutable UDirectoryEntryList* m_udirectoryEntries = nullptr;
    SVGSpriteRecord* m_spriteRecord = nullptr;
};

// Resets the cached bounds of a subtree: when `self` is true the element is
// marked unchanged with the tight empty layout; then every changed SVG
// element below it the same way (unchanged ones and their subtrees are
// left alone).
void resetBranchBoundsDevAndMarkUnchanged(SVGElementImpl* element, bool self);

#endif // SVG_ELEMENT_IMPL_H
