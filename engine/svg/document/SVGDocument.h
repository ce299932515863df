// The XML document of one SVG image: the namespaces an SVG document knows,
// the expected DOCTYPE, a byte-stream front end that picks a decompressor
// from the stream's first two bytes and feeds the XML parser, parse-error
// texts on the host's status line, the element factories' key rule, and
// the link to the host context. Elements waiting for external resources
// attach to it (its ExternalObserverObserver part). Once parsed and with
// every required resource in, it runs its scripts and fires its load
// events (SVGDocumentLoad.cpp); it answers what its root svg element says
// of its view box, what its font-face elements and rules register
// (SVGDocumentFontFaces.cpp) and what its color-profile rules say
// (SVGDocumentColorProfiles.cpp).
#ifndef SVG_DOCUMENT_H
#define SVG_DOCUMENT_H

#include <cstdint>
#include <memory>

#include "ExternalObserverObserver.h"
#include "ExternalURLType.h"
#include "SVGRectangle.h"
#include "SVGTraitDocument.h"
#include "XPDocument.h"

class CAnimationCallback;
class CSSStyleDeclaration;
class CSSPropertyDeclaration;
class CSSStyleAttributeMemo;
class CSSStyleDeclarationContainerList;
class SVGPort;
class CSSStyleSheet;
class Decoder;
class SVGCache;
class SVGContext;
class SVGElementImpl;
class SVGExternalDocuments;
class SVGFontManager;
class SVGIdManager;
class SVGImportedSheets;
class SVGURLManager;
class StyleSheet;
class StyleSheetList;
class XPEvent;
class XPParser;
class XPZString;

class SVGDocument : public XPDocument,
                    public ExternalObserverObserver,
                    public SVGTraitDocument {
public:
    // The namespace id of SVG (all its spellings) and of the maker's
    // extensions.
    static constexpr ENamespaceType kSVGNamespace = kNamespaceTypeRootElement;
    static constexpr ENamespaceType kExtensionNamespace = kNamespaceTypeKelvo;
    // The client word of every SVG document: asking an element's owner
    // whether it is one costs a comparison, not a dynamic cast.
    static constexpr uint16_t kSVGDocumentKind = 0x5644;
    // What a document may bring unless the host's preferences say
    // otherwise ("Parsing" "MaxDocumentSize" and "MaxElementCount"): far
    // beyond any drawing people make, and refused before what it holds
    // passes a gigabyte. An unfinished token (a long comment) is held whole
    // by the tokenizer, in a buffer up to twice its size beside the one it
    // grows out of; an empty element holds about 500 bytes.
    static constexpr uint64_t kDefaultMaxDocumentBytes = uint64_t(256) << 20;
    static constexpr uint64_t kDefaultMaxElements = 1000000;
    // The parse errors of the document's own limits (codes the parser
    // leaves to the document): a gradient with more stops than its table
    // holds (SVGGradient::kMaxStops), whose stop elements would otherwise
    // all be held, to be left out of the drawing.
    static constexpr int32_t kParseErrorTooManyGradientStops = 200;

    // The document as an SVG document, or null.
    static SVGDocument* toSVGDocument(XPDocument* document)
    {
        return document && document->getClientTypeInfo() == kSVGDocumentKind
            ? static_cast<SVGDocument*>(document)
            : nullptr;
    }

    // The context is the host's; the document keeps it without owning it.
    explicit SVGDocument(SVGContext* context);
    // For cloneNodeShallow: the same context and user style sheet, fresh
    // registries, every flag false (not interactive), no parser.
    SVGDocument(const SVGDocument& other);
    SVGDocument& operator=(const SVGDocument&) = delete;
    ~SVGDocument() override;

    // Of the DOM document.
    bool supports(const XPString& feature, const XPString& version) const override;
    XPNode* cloneNodeShallow() const override;
    XPElement* getElementById(const XPString& id) override;
    using XPDocument::getXPElementFactory;
    // SVG names are keyed by their local name, extension names by ">:"
    // and the name, any other namespace by its URI, ":" and the name; the
    // default factory for namespace id 2 and for any key not registered.
    XPElementFactory* getXPElementFactory(ENamespaceType type, ENamespaceVersion version,
                                          const char* name) override;
    // An unrecognised public id goes to the status line at priority 20.
    void docTypeChanged() override;

    // Title and addresses.
    virtual XPString getTitle();
    virtual void setTitle(XPString& title);
    void setTitle_som(const XPString& title)
    {
        XPString copy(title);
        setTitle(copy);
    }
    virtual XPString getReferrer();
    virtual XPString getDomain();
    // The domain as scripts read it (document.domain): the bare host name.
    XPString getDomainName();
    virtual XPString getURL();
    // The host context becomes the given one when it is an SVGContext,
    // else null.
    virtual void setXPContext(XPContext* context);
    virtual SVGRectangle getViewBox() const;
    virtual bool needLayoutOnResize() const;
    virtual int getPreserveAspectRatioAlign() const;
    virtual bool getPreserveAspectRatioMeet() const;
    // The element a reference names: a fragment ("#" and an id) in this
    // document, "other.svg#id" in the other document once it has been
    // loaded (the first look-up starts the load); null for any other URL.
    virtual XPElement* getElementByURL(const XPString& url) const;
    // The documents references point into.
    SVGExternalDocuments& externalDocuments() const { return *m_externalDocuments; }
    // The render cache its elements keep their drawn items in: a drawing
    // document's; none here.
    virtual SVGCache* getSVGCache() const { return nullptr; }

    // Parsing.
    virtual bool createParser();
    virtual bool destroyParser();
    // Feeds one block of the document's bytes; false without a parser or
    // when the data is in error (the message is then on the status line).
    virtual bool parse(const char* data, int length, bool last);
    virtual void abortParse();
    // A node being parsed passes one of the document's own limits: the
    // parse stops there with the code (above). Nothing when no parse runs.
    void refuseWhileParsing(int32_t code);
    virtual bool parserHitError();
    virtual int getErrorCode();
    // Latched at the first failure; the parser's current position before.
    virtual int getErrorLineNumber();
    virtual int getErrorColumnNumber();
    virtual int getErrorByteIndex();
    // The localised text of the parser's error code; valid until the next
    // call.
    virtual const unsigned short* getErrorString();

    virtual SVGElementImpl* getSVGDocumentElement() const;
    // The element leaves the id registry.
    virtual void elementBeingRemoved(SVGElementImpl* element);
    // Appends what the cascade weighs for the element: the presentation
    // declaration, the matching rules of the document's sheets (in order)
    // and of the user sheet for the host's medium, then the style
    // attribute's declaration.
    virtual void getSelectingDeclarations(CSSStyleDeclarationContainerList* list,
                                          const XPElement* element,
                                          CSSStyleDeclaration* styleDeclaration,
                                          CSSStyleDeclaration* presentationDeclaration);
    // Whether a document or user sheet takes part in the cascade: without
    // one, only an element's own declarations select it.
    bool hasStyleSheets() const;
    // Parses a sheet (not added to the document); the parser's complaint
    // goes to the status line at priority 10.
    virtual StyleSheet* createStyleSheetFromString(const XPString& text);
    virtual void appendStyleSheet(StyleSheet* sheet, bool noRecascade);
    virtual void removeStyleSheet(StyleSheet* sheet, bool noRecascade);
    virtual bool waitingForExternalStyleSheet() const { return m_waitingForExternalStyleSheet; }
    bool containsStyleSheet(StyleSheet* sheet) const;

    // Load completion. Once the parse is complete, the document not yet
    // loaded and nothing required pending: runs the scripts and fires the
    // load events (when told to), then marks the document loaded.
    virtual void onAfterParse(bool runScripts);
    void performLoadCompletion(bool runScripts);
    // Evaluates the script elements below the node in document order.
    void evaluateAllScripts(XPNode* node);
    // Sends "SVGLoad" to every SVG and extension element below the node,
    // each after all of its descendants.
    void fireLoadEvent(XPNode* node);
    // Sends a bubbling, cancelable event of the type to the root element;
    // nothing before the document is loaded and its load event has fired.
    void fireDocumentEvent(const XPString& type);

    // The animation clock: nothing in a plain document; the drawing
    // document runs one.
    virtual void setAnimationClockSlaveMode(bool) {}
    virtual void setHost(CAnimationCallback*) {}
    virtual long getAnimationDuration() { return 0; }
    virtual long getAnimationClockTime() { return 0; }
    virtual long getAnimationFrameRenderTime() { return 0; }
    virtual void pauseAnimationClock(bool) {}
    virtual void setAnimationClockTime(long, long, long, bool) {}
    virtual void documentLoaded() { m_documentLoaded = true; }

    // The byte-decoding step of parse.
    bool decodeAndParse(const char* data, int length, bool last);

    // Load state.
    SVGContext* getSVGContext() const { return m_context; }
    // Attaches a host context and takes its URL manager; unless told not
    // to, recascades when the media type changes.
    void setSVGContext(SVGContext* context, bool noRecascade);
    SVGURLManager* getURLManager() const { return m_urlManager; }
    SVGIdManager* getIDManager() const { return m_idManager; }
    SVGFontManager* getFontManager() const { return m_fontManager; }
    StyleSheetList* getStyleSheets() const { return m_styleSheets; }
    CSSStyleSheet* getUserStyleSheet() const { return m_userStyleSheet; }
    XPParser* getParser() const override { return m_parser; }
    bool isParseCompleted() const { return m_parseCompleted; }
    bool isDocumentLoaded() const { return m_documentLoaded; }
    bool hasLoadEventFired() const { return m_loadEventFired; }
    bool hasBaseValueChanged() const { return m_baseValueChanged; }
    void setFlagBaseValueChanged(bool changed) { m_baseValueChanged = changed; }
    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive) { m_interactive = interactive; }
    // A style sheet needed before the document can be drawn is missing.
    void couldNotRetrieveURL() { m_waitingForExternalStyleSheet = true; }

    // External resources.
    // Counts one more resource the load event waits for; false (and no
    // wait) without a host or once the load event has fired.
    bool resourcePending();
    bool resourceArrived();
    // Something counted is missing, or an element waiting for a resource
    // of its own lies below an element that requires external resources.
    bool areRequiredExternalResourcesPending();
    bool allExternalURLsRequiredBeforeOnloadAreAvailable();
    // A resource arrived: asks for the after-parse call once nothing the
    // load event needs is missing.
    void externalResourceHasArrived();
    void scriptHasArrived() { externalResourceHasArrived(); }
    // Asks the URL manager for the URL on this document's behalf (nothing
    // without a manager).
    void requestExternalURL(const XPString& url, unsigned int type);
    // Whether the URL manager holds all of the URL's bytes.
    bool externalURLIsAvailable(const XPString& url) const;
    // The URL's bytes once available, else an empty string.
    XPString getExternalURLData(const XPString& url) const;
    // Whether every style sheet the parse needs has settled; clears the
    // waiting flag when it has. True without a manager.
    bool allExternalURLsRequiredBeforeParsingAreAvailable();
    // "data:", "http:" and "ftp:" URLs as they are; the host resolves
    // every other one.
    XPString makeAbsoluteURL(const XPString& url) const;

    // The id registry's forwarders.
    void addNamedElement(SVGElementImpl* element);
    void removeNamedElement(SVGElementImpl* element);
    void changedNamedElement(const XPString& id) const;
    void addReferencingElement(Changeable* element, const XPString& id, SVGIdType type) override;
    void removeReferencingElement(Changeable* element, const XPString& id,
                                  SVGIdType type) override;
    bool isReferencingElement(const Changeable* element, const XPString& id) const;
    int32_t getMainTimelineTime() const override { return 0; }

    // Whether the URL names a paint server (getElementByURL).
    bool urlIsValidPaintServer(const XPString& url) const;
    // Recomputes the styles of the whole tree and marks it changed.
    void recascadeEntireDocument();

    // Font faces: those of font-face elements inside font elements below
    // the node, and (collectFontFaces) those of the document sheets'
    // @font-face rules, registered with the font manager.
    void processFontFaceElements(XPNode* node);
    void collectFontFaces();

    // What the document sheets' @color-profile rules say of a profile
    // name. The declaration of the first rule that names it, or null.
    CSSStyleDeclaration* getColorProfileCSSStyleDecl(const XPString& name) const;
    // Its "rendering-intent" (a string or identifier), else empty.
    XPString getColorProfileIntent(const XPString& name) const;
    // Fills in the profile name, URL and local name its "src" gives; false
    // without a rule, for a src item that is no single value, or when src
    // gave nothing. A rule without src answers true and fills in nothing.
    bool getColorProfileSRC(const XPString& name, XPString& profileName, XPString& url,
                            XPString& localName) const;

    // CSSParser::parseStyleAttribute for the texts of the document's style
    // and presentation attributes, which repeat: a text parsed before is
    // copied from that parse.
    CSSStyleDeclaration* parseStyleAttribute(const XPString& text, XPZString& errorMessage);
    // A copy of the one declaration a text parsed into before (without a
    // message); null when it is not known so.
    CSSPropertyDeclaration* copyOfParsedDeclaration(const XPString& text) const;
    // A copy of the block a text parsed into before (without a message);
    // null when it is not known so.
    CSSStyleDeclaration* copyOfParsedStyleAttribute(const XPString& text) const;

    // The document element's optimisation flags for printing.
    int getOptimizationFlags(SVGPort* port, int flags);

protected:
    // Deletes the documents references point into, which draw under this
    // document's directory and cache: once this document's elements are
    // gone, and while its directory is whole.
    void dropExternalDocuments();

private:
    void registerSVGNamespaces();
    // Shows the text on the host's status line (nothing without a host).
    void showStatus(const XPZString& text, unsigned long priority) const;
    // Drops the decoder chain; the parser stays.
    void dropDecoder();
    void latchErrorPosition();
    // Sends one "SVGLoad" event to the element, which the caller holds.
    void dispatchLoadEvent(XPElement* element);

    XPParser* m_parser = nullptr;
    SVGIdManager* m_idManager;
    CSSStyleSheet* m_userStyleSheet;
    StyleSheetList* m_styleSheets;
    bool m_waitingForExternalStyleSheet = false;
    bool m_parseCompleted = false;
    bool m_documentLoaded = false;
    bool m_loadEventFired = false;
    bool m_baseValueChanged = false;
    bool m_interactive;
    XPZString* m_errorString;
    Decoder* m_decoder = nullptr;
    int32_t m_heldByte = -1;
    int32_t m_errorLine;
    int32_t m_errorColumn;
    SVGContext* m_context;
    SVGURLManager* m_urlManager;
    int32_t m_pendingResources = 0;
    SVGFontManager* m_fontManager;
    XPString m_checkedPublicId;
    std::unique_ptr<CSSStyleAttributeMemo> m_styleAttributeMemo;
    std::unique_ptr<SVGImportedSheets> m_importedSheets;
    std::unique_ptr<SVGExternalDocuments> m_externalDocuments;
};

#endif // SVG_DOCUMENT_H
