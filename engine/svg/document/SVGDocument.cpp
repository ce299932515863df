#include "SVGDocument.h"

#include <cstring>

#include "CSSCascade.h"
#include "CSSParser.h"
#include "CSSStyleAttributeMemo.h"
#include "CTraitContainer.h"
#include "CTraitList.h"
#include "Decoder.h"
#include "SVGContext.h"
#include "SVGDecimalText.h"
#include "SVGDocumentAtoms.h"
#include "SVGDocumentType.h"
#include "SVGElementImpl.h"
#include "SVGExtensionFeature.h"
#include "SVGExternalDocuments.h"
#include "SVGGradient.h"
#include "SVGFontManager.h"
#include "SVGIdManager.h"
#include "SVGImportedSheets.h"
#include "SVGLength.h"
#include "SVGURLManager.h"
#include "URLHolder.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"
#include "XPAtom.h"
#include "XPElementFactory.h"
#include "XPParser.h"
#include "XPParserAdapter.h"
#include "XPText.h"
#include "XPZString.h"

namespace {

const char* const kRecognisedPublicIds[] = {
    "-//W3C//DTD SVG 1.0//EN",
    "-//W3C//DTD SVG 20010904//EN",
    "-//W3C//DTD SVG 20001102//EN",
    "-//W3C//DTD SVG 20000802//EN",
    SVGDocumentType::kStylablePublicId,
};

const char kUnrecognisedDocType[] = "$$$/Error/SVGDOM_UnrecognizedDOCTYPE=Unrecognized DOCTYPE "
                                    "declaration. Image might not display correctly.";
const char kBadDocTypeName[] = "$$$/Error/SVGDOM_BadDOCTYPEName=DOCTYPE name doesn't match root "
                               "element name.  No image drawn.";
static_assert(SVGDocument::kParseErrorTooManyGradientStops >= kParserErrorDocumentsOwn,
              "the document's own parse errors are numbered apart from the parser's");

const char kLineAndColumn[] = "$$$/Error/SVGDocument_LineAndColumn=^1: line ^2, column ^3";
const char kTooManyGradientStops[] =
    "$$$/Error/SVGDocument_TooManyGradientStops=a gradient has more stops than the limit of ^1";
const char kRetrieving[] = "$$$/SVGDOM/SVGDocument_Retrieving=Retrieving referenced files...";

// Status-line priorities: a smaller number wins.
const unsigned long kRetrievingPriority = 1;
const unsigned long kParseErrorPriority = 2;
const unsigned long kStyleSheetErrorPriority = 10;
const unsigned long kUnrecognisedDocTypePriority = 20;

// A positive whole number of the "Parsing" preferences, or the fallback.
uint64_t parsingLimit(const SVGContext* context, const char* key, uint64_t fallback)
{
    if (!context)
        return fallback;
    const XPString text = context->getPreferenceString(XPString("Parsing"), XPString(key));
    const long value = text.empty() ? 0 : SVGReadLong(text);
    return value > 0 ? static_cast<uint64_t>(value) : fallback;
}

XPZString localised(const char* key)
{
    return XPZString(key, std::strlen(key));
}

CSSStyleSheet* userStyleSheetOf(SVGContext* context)
{
    return context ? context->getUserStyleSheet() : nullptr;
}

SVGURLManager* urlManagerOf(SVGContext* context)
{
    return context ? context->getSVGURLManager() : nullptr;
}

} // namespace

SVGDocument::SVGDocument(SVGContext* context)
    : XPDocument(context)
    , m_idManager(new SVGIdManager())
    , m_userStyleSheet(userStyleSheetOf(context))
    , m_styleSheets(new StyleSheetList())
    , m_interactive(true)
    , m_errorString(new XPZString())
    , m_errorLine(-1)
    , m_errorColumn(-1)
    , m_context(context)
    , m_urlManager(urlManagerOf(context))
    , m_fontManager(SVGFontManager::create(this))
    , m_importedSheets(std::make_unique<SVGImportedSheets>(*this))
    , m_externalDocuments(std::make_unique<SVGExternalDocuments>(*this))
{
    setClientTypeInfo(kSVGDocumentKind);
    const XPString empty = XPString::emptyNonNullXPString();
    setDoctype(new SVGDocumentType(this, XPAtom::atom(kAtomSvg), empty, empty, empty));
    registerSVGNamespaces();
}

SVGDocument::SVGDocument(const SVGDocument& other)
    : XPDocument(other)
    , ExternalObserverObserver()
    , SVGTraitDocument()
    , m_idManager(new SVGIdManager())
    , m_userStyleSheet(other.m_userStyleSheet)
    , m_styleSheets(new StyleSheetList())
    , m_interactive(false)
    , m_errorString(new XPZString())
    , m_errorLine(other.m_errorLine)
    , m_errorColumn(other.m_errorColumn)
    , m_context(other.m_context)
    , m_urlManager(urlManagerOf(other.m_context))
    , m_fontManager(SVGFontManager::create(this))
    , m_importedSheets(std::make_unique<SVGImportedSheets>(*this))
    , m_externalDocuments(std::make_unique<SVGExternalDocuments>(*this))
{
    setClientTypeInfo(kSVGDocumentKind);
    registerSVGNamespaces();
}

SVGDocument::~SVGDocument()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    markBeingDestructed();
    m_importedSheets.reset();
    // The elements leave while the document they call back is whole.
    removeAndDeleteAllChildren();
    dropExternalDocuments();
    delete m_idManager;
    m_idManager = nullptr;
    delete m_parser;
    m_parser = nullptr;
    delete m_decoder;
    m_decoder = nullptr;
    m_styleSheets->removeAllStyleSheets();
    delete m_styleSheets;
    m_styleSheets = nullptr;
    delete m_fontManager;
    m_fontManager = nullptr;
    delete m_errorString;
    m_errorString = nullptr;
    // What the document base deletes from here on (its removed nodes) no
    // longer finds an SVG document, as a dynamic cast would not.
    setClientTypeInfo(0);
}

void SVGDocument::dropExternalDocuments()
{
    m_externalDocuments.reset();
}

void SVGDocument::registerSVGNamespaces()
{
    XPNamespaceCollection* namespaces = getNamespaceCatalog();
    const XPString none = XPString::emptyNonNullXPString();
    const XPString extension(">");
    namespaces->addFamiliarNamespace(none, XPAtom::atom(kAtomSVGStylableNamespaceURI),
                                     kSVGNamespace, 1);
    namespaces->addFamiliarNamespace(none, XPAtom::atom(kAtomSVGNamespaceURI), kSVGNamespace, 2);
    namespaces->addFamiliarNamespace(extension, XPAtom::atom(kAtomExtensionNamespaceURI),
                                     kExtensionNamespace, 1);
    namespaces->addFamiliarNamespace(extension, XPAtom::atom(kAtomExtensionNamespace2URI),
                                     kExtensionNamespace, 2);
    namespaces->addFamiliarNamespace(extension, XPAtom::atom(kAtomExtensionNamespace3URI),
                                     kExtensionNamespace, 3);
}

void SVGDocument::showStatus(const XPZString& text, unsigned long priority) const
{
    if (m_context)
        m_context->setDefaultStatus(text.unicode_str(), priority);
}

// --- DOM document -------------------------------------------------------

bool SVGDocument::supports(const XPString& feature, const XPString& version) const
{
    return (SVGIsExtensionFeature(feature) && SVGIsVersionOneNumber(version))
        || XPNode::supports(feature, version);
}

XPNode* SVGDocument::cloneNodeShallow() const
{
    return new SVGDocument(*this);
}

XPElement* SVGDocument::getElementById(const XPString& id)
{
    return m_idManager->getElementById(id);
}

XPElementFactory* SVGDocument::getXPElementFactory(ENamespaceType type, ENamespaceVersion version,
                                                   const char* name)
{
    if (type == kNamespaceTypeNoRecord)
        return getDefaultXPElementFactory();
    // Elements of the SVG namespace, nearly all of them, are filed under
    // their bare name.
    if (type == kSVGNamespace) {
        XPElementFactory* factory = findXPElementFactory(name ? name : "");
        return factory ? factory : getDefaultXPElementFactory();
    }
    XPString key;
    if (type == kExtensionNamespace) {
        key = XPString(XPAtom::kKelvoNSPrefix);
        key += name ? name : "";
    } else {
        const XPNamespace* record = getNamespaceCatalog()->getNamespace(type, version);
        if (!record)
            return getDefaultXPElementFactory();
        key = record->getURI();
        key += ':';
        key += name ? name : "";
    }
    XPElementFactory* factory = findXPElementFactory(key);
    return factory ? factory : getDefaultXPElementFactory();
}

void SVGDocument::docTypeChanged()
{
    XPDocumentType* doctype = getXPDoctype();
    if (!doctype)
        return;
    const XPString publicId = doctype->getPublicId();
    // The document type tells of each of its parts; one identifier is
    // judged once.
    if (publicId.empty() || publicId == m_checkedPublicId)
        return;
    m_checkedPublicId = publicId;
    for (const char* recognised : kRecognisedPublicIds) {
        if (publicId.compare(recognised) == 0)
            return;
    }
    showStatus(localised(kUnrecognisedDocType), kUnrecognisedDocTypePriority);
}

// --- Title and addresses ------------------------------------------------

namespace {

XPElement* titleElementOf(XPElement* root)
{
    const XPString& title = XPAtom::atom(kAtomTitle);
    for (XPNode* child = root ? root->getXPFirstChild() : nullptr; child;
         child = child->getXPNextSibling()) {
        if (child->getXPNodeType() == ELEMENT_NODE
            && child->isInNamespace(SVGDocument::kSVGNamespace) && child->isLocalNameEqual(title))
            return static_cast<XPElement*>(child);
    }
    return nullptr;
}

} // namespace

XPString SVGDocument::getTitle()
{
    XPElement* title = titleElementOf(getXPDocumentElement());
    XPNode* first = title ? title->getXPFirstChild() : nullptr;
    return first ? first->gatherTextFromNodes() : XPString::emptyNonNullXPString();
}

void SVGDocument::setTitle(XPString& text)
{
    XPElement* root = getXPDocumentElement();
    if (!root)
        return;
    XPElement* title = titleElementOf(root);
    if (!title) {
        title = createElement(XPAtom::atom(kAtomTitle));
        if (!title)
            return;
        root->insertBefore(title, root->getXPFirstChild());
    }
    title->removeAndDeleteAllChildren();
    if (XPText* section = createCDATASection(text))
        title->appendChild(section);
}

XPString SVGDocument::getReferrer()
{
    return m_context ? m_context->getReferrer() : XPString();
}

XPString SVGDocument::getDomain()
{
    return m_context ? m_context->getDomain() : XPString();
}

XPString SVGDocument::getDomainName()
{
    return SVGContext::getHostNameOfDomain(getDomain());
}

XPString SVGDocument::getURL()
{
    return m_context ? m_context->getURL() : XPString();
}

void SVGDocument::setXPContext(XPContext* context)
{
    XPDocument::setXPContext(context);
    m_context = dynamic_cast<SVGContext*>(context);
}

void SVGDocument::setSVGContext(SVGContext* context, bool noRecascade)
{
    const XPString oldMedia = m_context ? m_context->getMediaType() : XPString();
    m_urlManager = urlManagerOf(context);
    setXPContext(context);
    if (noRecascade)
        return;
    const XPString newMedia = context ? context->getMediaType() : XPString();
    if (newMedia.compare(oldMedia) != 0)
        recascadeEntireDocument();
}

// --- What the root svg element says -------------------------------------

namespace {

const void* rootValue(const SVGElementImpl* root, int atom)
{
    return root->getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
}

bool isPercentage(const void* length)
{
    return length && static_cast<const SVGLength*>(length)->unit == kSVGLengthPercentage;
}

// preserveAspectRatio's value: the alignment keyword, then the linked
// meet-or-slice keyword behind it.
const ProxyEnum* aspectRatioOf(const SVGElementImpl* root)
{
    return static_cast<const ProxyEnum*>(rootValue(root, kAtomPreserveAspectRatio));
}

const ProxyEnum* meetOrSliceOf(const SVGElementImpl* root)
{
    const CTraitContainer* container =
        root->getTraitList().getTraitContainer(kAtomPreserveAspectRatio, false);
    const CTraitContainer* linked = container ? container->getLinkedTraitContainer() : nullptr;
    const auto* pair = static_cast<const unsigned char*>(rootValue(root, kAtomPreserveAspectRatio));
    if (!linked || !pair)
        return nullptr;
    const unsigned int offset =
        container->getTraitValueByteSize() - linked->getTraitValueByteSize();
    return reinterpret_cast<const ProxyEnum*>(pair + offset);
}

const ProxyEnum kAlignXMidYMid = 5;
const ProxyEnum kMeet = 0;

} // namespace

SVGRectangle SVGDocument::getViewBox() const
{
    const SVGElementImpl* root = getSVGDocumentElement();
    const void* viewBox = root ? rootValue(root, kAtomViewBox) : nullptr;
    return viewBox ? *static_cast<const SVGRectangle*>(viewBox) : SVGRectangle{0, 0, 0, 0};
}

bool SVGDocument::needLayoutOnResize() const
{
    const SVGElementImpl* root = getSVGDocumentElement();
    if (!root)
        return false;
    const SVGRectangle viewBox = getViewBox();
    if (viewBox.width != 0 && viewBox.height != 0)
        return true;
    return isPercentage(rootValue(root, kAtomWidth)) || isPercentage(rootValue(root, kAtomHeight));
}

int SVGDocument::getPreserveAspectRatioAlign() const
{
    const SVGElementImpl* root = getSVGDocumentElement();
    const ProxyEnum* align = root ? aspectRatioOf(root) : nullptr;
    return align ? *align : kAlignXMidYMid;
}

bool SVGDocument::getPreserveAspectRatioMeet() const
{
    const SVGElementImpl* root = getSVGDocumentElement();
    const ProxyEnum* meetOrSlice = root ? meetOrSliceOf(root) : nullptr;
    return !meetOrSlice || *meetOrSlice == kMeet;
}

XPElement* SVGDocument::getElementByURL(const XPString& url) const
{
    if (url.length() < 2)
        return nullptr;
    if (url[0] == '#')
        return const_cast<SVGDocument*>(this)->getElementById(url.substr(1));
    return m_externalDocuments ? m_externalDocuments->getElementByURL(url) : nullptr;
}

bool SVGDocument::urlIsValidPaintServer(const XPString& url) const
{
    const SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(getElementByURL(url));
    return element && element->isPaintServer();
}

void SVGDocument::requestExternalURL(const XPString& url, unsigned int type)
{
    if (m_urlManager)
        m_urlManager->request(url, this, type);
}

bool SVGDocument::externalURLIsAvailable(const XPString& url) const
{
    return m_urlManager && m_urlManager->getState(url, this) == URLHolder::kAvailable;
}

XPString SVGDocument::getExternalURLData(const XPString& url) const
{
    return m_urlManager ? m_urlManager->getURLData(url, this) : XPString();
}

bool SVGDocument::allExternalURLsRequiredBeforeParsingAreAvailable()
{
    if (!m_urlManager)
        return true;
    if (!m_urlManager->allMatchingURLsAreAvailable(this, kExternalURLRequiredBeforeParsing))
        return false;
    m_waitingForExternalStyleSheet = false;
    return true;
}

XPString SVGDocument::makeAbsoluteURL(const XPString& url) const
{
    if (url.length() > 4
        && (url.compare(0, 5, "data:") == 0 || url.compare(0, 5, "http:") == 0
            || url.compare(0, 4, "ftp:") == 0))
        return url;
    return m_context ? m_context->getAbsoluteURL(url) : url;
}

// --- Elements and style sheets ------------------------------------------

SVGElementImpl* SVGDocument::getSVGDocumentElement() const
{
    SVGElementImpl* root = SVGElementImpl::toSVGElementImpl(getXPDocumentElement());
    if (!root || !root->isInNamespace(kSVGNamespace)
        || !root->isLocalNameEqual(XPAtom::atom(kAtomSvg)))
        return nullptr;
    return root;
}

void SVGDocument::elementBeingRemoved(SVGElementImpl* element)
{
    // The registry goes with a document that is going; whoever referred
    // to the element may be gone already.
    if (element && !isBeingDestructed() && !element->getId().empty())
        removeNamedElement(element);
}

void SVGDocument::getSelectingDeclarations(CSSStyleDeclarationContainerList* list,
                                           const XPElement* element,
                                           CSSStyleDeclaration* styleDeclaration,
                                           CSSStyleDeclaration* presentationDeclaration)
{
    if (!list)
        return;
    // The host is asked for the medium only when a sheet or @media rule
    // depends on it (once per element then), not for each element of a
    // document whose sheets apply to every medium.
    class HostMedium : public CSSCascadeMedium {
    public:
        explicit HostMedium(const SVGContext* context) : m_context(context) {}

    private:
        XPString find() override { return m_context ? m_context->getMediaType() : XPString(); }
        const SVGContext* m_context;
    };
    HostMedium medium(m_context);
    CSSCascade::appendSelectingDeclarations(*list, element, styleDeclaration,
                                            presentationDeclaration, m_styleSheets,
                                            m_userStyleSheet, medium);
}

bool SVGDocument::hasStyleSheets() const
{
    return m_userStyleSheet || (m_styleSheets && m_styleSheets->getLength() != 0);
}

StyleSheet* SVGDocument::createStyleSheetFromString(const XPString& text)
{
    XPZString error;
    CSSStyleSheet* sheet =
        CSSParser::parseString(text.c_str(), static_cast<long>(text.length()), error, nullptr,
                               nullptr, XPString(), XPString(), nullptr);
    if (!error.xp_string().empty())
        showStatus(error, kStyleSheetErrorPriority);
    return sheet;
}

void SVGDocument::appendStyleSheet(StyleSheet* sheet, bool noRecascade)
{
    m_styleSheets->appendStyleSheet(sheet);
    if (m_importedSheets)
        m_importedSheets->loadImportsOf(sheet);
    if (!noRecascade)
        recascadeEntireDocument();
}

void SVGDocument::removeStyleSheet(StyleSheet* sheet, bool noRecascade)
{
    m_styleSheets->removeStyleSheet(sheet);
    if (m_importedSheets)
        m_importedSheets->forget(sheet);
    if (!noRecascade)
        recascadeEntireDocument();
}

void SVGDocument::recascadeEntireDocument()
{
    SVGElementImpl* root = getSVGDocumentElement();
    if (!root)
        return;
    root->recascadeSelfAndChildrenWithoutMarkingAsChanged();
    root->setElementChanged(true, true);
}

bool SVGDocument::containsStyleSheet(StyleSheet* sheet) const
{
    return m_styleSheets->containsStyleSheet(sheet);
}

int SVGDocument::getOptimizationFlags(SVGPort* port, int flags)
{
    // Printing asks only of a document that has an element to print.
    SVGElementImpl* root = SVGElementImpl::toSVGElementImpl(getXPDocumentElement());
    return root ? root->getOptimizationFlags(port, flags) : flags;
}

// --- External resources -------------------------------------------------

bool SVGDocument::resourcePending()
{
    if (!m_context || m_loadEventFired)
        return false;
    ++m_pendingResources;
    return true;
}

bool SVGDocument::resourceArrived()
{
    if (!m_context || m_loadEventFired)
        return false;
    --m_pendingResources;
    if (m_parseCompleted && !areRequiredExternalResourcesPending())
        m_context->requestAfterParse();
    return true;
}

bool SVGDocument::areRequiredExternalResourcesPending()
{
    if (m_pendingResources > 0)
        return true;
    List<Observer*>* observers = GetObservers();
    for (long i = observers->Count() - 1; i >= 0; --i) {
        Observer* observer = nullptr;
        if (!observers->Get(i, observer))
            continue;
        const auto* element = dynamic_cast<SVGElementImpl*>(observer);
        if (!element || !element->isExternalResourcesPending())
            continue;
        for (const SVGElementImpl* ancestor = element->getParentSVGElementImpl(); ancestor;
             ancestor = ancestor->getParentSVGElementImpl()) {
            if (ancestor->isExternalResourcesRequired())
                return true;
        }
    }
    return false;
}

bool SVGDocument::allExternalURLsRequiredBeforeOnloadAreAvailable()
{
    if (!m_urlManager)
        return true;
    if (areRequiredExternalResourcesPending())
        return false;
    return m_urlManager->allMatchingURLsAreAvailable(this, kExternalURLRequiredBeforeOnload);
}

void SVGDocument::externalResourceHasArrived()
{
    if (m_urlManager && m_context && m_parseCompleted && !m_documentLoaded
        && allExternalURLsRequiredBeforeOnloadAreAvailable())
        m_context->requestAfterParse();
}

// --- Id registry forwarders ---------------------------------------------

void SVGDocument::addNamedElement(SVGElementImpl* element)
{
    m_idManager->addNamedElement(element);
}

void SVGDocument::removeNamedElement(SVGElementImpl* element)
{
    m_idManager->removeNamedElement(element);
}

void SVGDocument::changedNamedElement(const XPString& id) const
{
    if (!isBeingDestructed())
        m_idManager->changedNamedElement(id);
}

void SVGDocument::addReferencingElement(Changeable* element, const XPString& id, SVGIdType type)
{
    m_idManager->addReferencingElement(element, id, type);
}

void SVGDocument::removeReferencingElement(Changeable* element, const XPString& id,
                                           SVGIdType type)
{
    m_idManager->removeReferencingElement(element, id, type);
}

bool SVGDocument::isReferencingElement(const Changeable* element, const XPString& id) const
{
    return !id.empty() && m_idManager->isReferencingElement(element, id);
}

// --- Parsing ------------------------------------------------------------

bool SVGDocument::createParser()
{
    delete m_parser;
    m_parser = nullptr;
    dropDecoder();
    m_parser = new XPParser(this, XPString());
    m_parser->setExpectedDocTypeName(XPAtom::atom(kAtomSvg));
    m_parser->setLimits(parsingLimit(m_context, "MaxDocumentSize", kDefaultMaxDocumentBytes),
                        parsingLimit(m_context, "MaxElementCount", kDefaultMaxElements));
    return true;
}

bool SVGDocument::destroyParser()
{
    dropDecoder();
    delete m_parser;
    m_parser = nullptr;
    return true;
}

void SVGDocument::dropDecoder()
{
    delete m_decoder;
    m_decoder = nullptr;
}

void SVGDocument::latchErrorPosition()
{
    getErrorLineNumber();
    getErrorColumnNumber();
}

bool SVGDocument::parse(const char* data, int length, bool last)
{
    // A failed parse stays failed: later blocks, the empty last one too,
    // neither complete it nor repeat its message.
    if (!m_parser || parserHitError())
        return false;
    const bool parsed = decodeAndParse(data, length, last);
    if (!parsed) {
        XPZString message;
        if (getErrorCode() == kParserErrorUnexpectedDocType) {
            message = localised(kBadDocTypeName);
        } else {
            message = localised(kLineAndColumn);
            getErrorString();
            message.zstring().Replace(1, m_errorString->zstring());
            message.zstring().Replace(2, ZString(static_cast<long>(getErrorLineNumber())));
            message.zstring().Replace(3, ZString(static_cast<long>(getErrorColumnNumber())));
        }
        showStatus(message, kParseErrorPriority);
    } else if (waitingForExternalStyleSheet()) {
        showStatus(localised(kRetrieving), kRetrievingPriority);
    } else if (last) {
        m_parseCompleted = true;
        if (m_context && !areRequiredExternalResourcesPending())
            m_context->requestAfterParse();
    }
    return parsed;
}

bool SVGDocument::decodeAndParse(const char* data, int length, bool last)
{
    if (!m_decoder) {
        if (length <= 0) {
            // Nothing to choose a decoder by; a byte still held when the
            // stream ends is no document.
            if (last)
                m_heldByte = -1;
            return true;
        }
        if (length == 1 && m_heldByte < 0) {
            m_heldByte = static_cast<unsigned char>(data[0]);
            return true;
        }
        char first;
        char second;
        if (m_heldByte >= 0) {
            first = static_cast<char>(m_heldByte);
            second = data[0];
            m_heldByte = -1;
        } else {
            first = data[0];
            second = data[1];
            ++data;
            --length;
        }
        m_decoder = Decoder::findDecoder(first, second, new XPParserAdapter(m_parser));
        if (!m_decoder->decode(&first, 1, false)) {
            latchErrorPosition();
            dropDecoder();
            return false;
        }
    }
    const bool decoded = m_decoder->decode(data, length, last);
    if (!decoded)
        latchErrorPosition();
    if (!decoded || last)
        dropDecoder();
    return decoded;
}

void SVGDocument::abortParse()
{
    if (m_parser)
        m_parser->abortParse();
    m_parseCompleted = true;
}

void SVGDocument::refuseWhileParsing(int32_t code)
{
    if (m_parser)
        m_parser->stopWithError(code);
}

bool SVGDocument::parserHitError()
{
    return m_parser && m_parser->getErrorCode() != 0;
}

int SVGDocument::getErrorCode()
{
    return m_parser ? m_parser->getErrorCode() : 0;
}

int SVGDocument::getErrorLineNumber()
{
    if (m_errorLine < 0 && m_parser)
        m_errorLine = m_parser->getErrorLineNumber();
    return m_errorLine < 0 ? 0 : m_errorLine;
}

int SVGDocument::getErrorColumnNumber()
{
    if (m_errorColumn < 0 && m_parser)
        m_errorColumn = m_parser->getErrorColumnNumber();
    return m_errorColumn < 0 ? 0 : m_errorColumn;
}

int SVGDocument::getErrorByteIndex()
{
    return m_parser ? m_parser->getErrorByteIndex() : 0;
}

const unsigned short* SVGDocument::getErrorString()
{
    if (getErrorCode() == kParseErrorTooManyGradientStops) {
        *m_errorString = localised(kTooManyGradientStops);
        m_errorString->zstring().Replace(1, ZString(static_cast<long>(SVGGradient::kMaxStops)));
    } else {
        *m_errorString = localised(XPParser::errorMessageKey(getErrorCode()));
    }
    return m_errorString->unicode_str();
}

CSSStyleDeclaration* SVGDocument::parseStyleAttribute(const XPString& text,
                                                      XPZString& errorMessage)
{
    if (!m_styleAttributeMemo)
        m_styleAttributeMemo.reset(new (std::nothrow) CSSStyleAttributeMemo());
    return m_styleAttributeMemo ? m_styleAttributeMemo->parseStyleAttribute(text, errorMessage)
                                : CSSParser::parseStyleAttribute(text, errorMessage);
}

CSSPropertyDeclaration* SVGDocument::copyOfParsedDeclaration(const XPString& text) const
{
    return m_styleAttributeMemo ? m_styleAttributeMemo->copyOfLoneDeclaration(text) : nullptr;
}

CSSStyleDeclaration* SVGDocument::copyOfParsedStyleAttribute(const XPString& text) const
{
    return m_styleAttributeMemo ? m_styleAttributeMemo->copyOfKnownParse(text) : nullptr;
}
