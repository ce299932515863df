/*
 * Makes the DOM nodes of a drawing document while it is parsed. SVGDrawElementFactory builds one
 * factory for each row of the element table, keeps a default factory and two for processing
 * instructions as members, and registers them all with the document. A table factory passes its
 * row's class and trait list to SVGMakeElement, and the script and style variants do further work
 * when the end tag arrives. The set owns its factories and gives the document plain pointers, so
 * it has to outlive every use the document makes of them.
 */
#include "SVGDrawElementFactory.h"

#include <cstring>

#include "SVGContext.h"
#include "SVGDocumentAtoms.h"
#include "SVGDrawDocument.h"
#include "SVGDrawTextNode.h"
#include "SVGElementImpl.h"
#include "SVGElementTexts.h"
#include "SVGPlaceholderElements.h"
#include "SVGKelvoVistanePIImpl.h"
#include "SVGScriptElementImpl.h"
#include "SVGStyleElementImpl.h"
#include "SVGXMLStyleSheetPIImpl.h"
#include "SVGUnknownElementImpl.h"
#include "XPAtom.h"
#include "XPNamedNodeMap.h"
#include "XPZString.h"

namespace {

const char kSVGInUnknownNamespace[] = "$$$/Error/SVGDOM_SVGElementInUnknownNamespace=SVG root "
                                      "element in unknown namespace.  No image drawn.";
const unsigned long kUnknownNamespacePriority = 20;

// The script kind of the URLs a document asks for.
const unsigned int kScriptURL = kExternalURLRequiredBeforeOnload;

// The interned text of a name of the table, or the text itself when the
// atom table lacks it.
XPString internedName(const char* name)
{
    const XPString text(name);
    const int16_t id = XPAtom::stringID(text);
    return id == XPAtom::kNotAnAtom ? text : XPAtom::atom(id);
}

// The element name as the element is given it: an extension name without
// its ">:".
XPString elementNameOf(const XPString& key)
{
    const size_t prefix = std::strlen(XPAtom::kKelvoNSPrefix);
    // The length must exceed the prefix, so a key consisting of the prefix alone is returned whole
    // instead of as an empty name. An extension key ">:a" becomes "a", while "rect" is unchanged.
    if (key.length() > prefix && key.compare(0, static_cast<XPString::size_type>(prefix),
                                             XPAtom::kKelvoNSPrefix) == 0)
        return key.substr(static_cast<XPString::size_type>(prefix));
    return key;
}

XPString textOf(const char* data, int32_t count)
{
    // A null pointer is answered here whatever the count says, so it is not handed on to XPText.
    if (!data)
        return XPString::emptyNonNullXPString();
    return XPText::textOf(data, count);
}

} // namespace

// --- The default factory -------------------------------------------------

SVGDefaultDrawElementFactory::SVGDefaultDrawElementFactory(SVGDrawDocument* document)
    : XPElementFactory(document)
    , m_drawDocument(document)
{
}

XPElement* SVGDefaultDrawElementFactory::createElement(const XPString& localName,
                                                       XPNamedNodeMap* attributes,
                                                       const XPString& prefix,
                                                       const XPNamespace* ns)
{
    if (localName == XPAtom::atom(kAtomSvg)) {
        // The message needs a context to show it, but the element does not: without one the
        // message is skipped and the unknown element is still made.
        if (SVGContext* context = m_drawDocument->getSVGContext()) {
            const XPZString message(kSVGInUnknownNamespace, std::strlen(kSVGInUnknownNamespace));
            context->setDefaultStatus(message.unicode_str(), kUnknownNamespacePriority);
        }
    }
    return new SVGUnknownElementImpl(localName, prefix, ns, attributes, m_drawDocument,
                                     SVGUnknownElementTraitList());
}

XPText* SVGDefaultDrawElementFactory::createText(const char* data, int32_t count)
{
    // The parser's text, never empty, becomes the node's data as it is;
    // other calls get an empty text as a null one.
    if (data && count > 0)
        return new SVGDrawTextNode(m_drawDocument, data, count);
    const XPString text = textOf(data, count);
    return new SVGDrawTextNode(m_drawDocument, text, 0, static_cast<int>(text.length()));
}

XPText* SVGDefaultDrawElementFactory::createCDATASection(const char* data, int32_t count)
{
    // Goes through createText and then changes the node's kind, so null and empty data are treated
    // just as they are for plain text.
    XPText* node = createText(data, count);
    node->coerceToCDATASection();
    return node;
}

XPProcessingInstruction* SVGDefaultDrawElementFactory::createProcessingInstruction(
    const XPString& target, const XPString& data)
{
    return new XPProcessingInstruction(m_drawDocument, target, data);
}

// --- Element factories ---------------------------------------------------

SVGDrawTableElementFactory::SVGDrawTableElementFactory(SVGDrawDocument* document,
                                                       const SVGElementFactoryRow& row,
                                                       const XPString& ownName)
    : SVGDrawBaseElementFactory(document)
    , m_row(row)
    , m_ownName(ownName)
{
}

XPElement* SVGDrawTableElementFactory::createElement(const XPString& localName,
                                                     XPNamedNodeMap* attributes,
                                                     const XPString& prefix,
                                                     const XPNamespace* ns)
{
    // The row stores the address of the trait list pointer, not the list. Reading it at each
    // creation picks up a list built after this factory was constructed, and a row with no such
    // address passes null.
    const SVGElementArguments arguments{m_row.keepsParsedName ? localName : m_ownName,
                                        prefix,
                                        ns,
                                        attributes,
                                        getDrawDocument(),
                                        m_row.traitList ? *m_row.traitList : nullptr};
    return SVGMakeElement(m_row.elementClass, arguments);
}

void SVGDrawScriptElementFactory::endElement(XPElement* element, int32_t line)
{
    // The inherited end-tag handling runs for whatever element arrives; the script steps below
    // apply only if it really is a script element.
    SVGDrawTableElementFactory::endElement(element, line);
    auto* script = dynamic_cast<SVGScriptElementImpl*>(element);
    if (!script)
        return;
    script->setEndTagLine(line);
    const XPString href = SVGXLinkHref(*element);
    // A script without an href has nothing to download, so no request is made for it.
    if (!href.empty())
        getDrawDocument()->requestExternalURL(href, kScriptURL);
}

void SVGDrawStyleElementFactory::endElement(XPElement* element, int32_t line)
{
    SVGDrawTableElementFactory::endElement(element, line);
    // The sheet cannot be built in createElement, because the element's text is parsed only after
    // the element exists.
    if (auto* style = dynamic_cast<SVGStyleElementImpl*>(element)) {
        style->createStyleSheetFromText();
        style->createMediaListFromMediaAttribute();
    }
}

// Gives the same unknown element as the default factory, but without the status message for an svg
// name.
XPElement* SVGDrawPIElementFactory::createElement(const XPString& localName,
                                                  XPNamedNodeMap* attributes,
                                                  const XPString& prefix, const XPNamespace* ns)
{
    return new SVGUnknownElementImpl(localName, prefix, ns, attributes, getDrawDocument(),
                                     SVGUnknownElementTraitList());
}

XPProcessingInstruction* SVGXMLStyleSheetPIFactory::createProcessingInstruction(
    const XPString& target, const XPString& data)
{
    return new SVGXMLStyleSheetPIImpl(getDrawDocument(), target, data);
}

XPProcessingInstruction* SVGKelvoVistanePIFactory::createProcessingInstruction(
    const XPString& target, const XPString& data)
{
    return new SVGKelvoVistanePIImpl(getDrawDocument(), target, data);
}

// --- The factory set -----------------------------------------------------

SVGDrawElementFactory::SVGDrawElementFactory(SVGDrawDocument* document)
    : m_document(document)
    , m_defaultFactory(document)
    , m_xmlStyleSheetFactory(document)
    , m_kelvoVistaneFactory(document)
{
    const std::vector<SVGElementFactoryRow>& table = SVGElementFactoryTable();
    // Reserving room for every row means push_back below does not reallocate. A reallocation that
    // threw would lose the factory just made, as the vector would not hold it yet.
    m_elementFactories.reserve(table.size());
    try {
        for (const SVGElementFactoryRow& row : table) {
            // The first name of a row serves as the own name of its elements, so each row needs at
            // least one name. The prefix is removed here only; registration uses the full key.
            const XPString ownName = elementNameOf(internedName(row.names.front()));
            SVGDrawTableElementFactory* factory;
            if (row.elementClass == SVGElementClassId::SVGScriptElementImpl)
                factory = new SVGDrawScriptElementFactory(document, row, ownName);
            else if (row.elementClass == SVGElementClassId::SVGStyleElementImpl)
                factory = new SVGDrawStyleElementFactory(document, row, ownName);
            else
                factory = new SVGDrawTableElementFactory(document, row, ownName);
            m_elementFactories.push_back(factory);
        }
        initDocument();
    } catch (...) {
        // When a constructor throws, its object's destructor does not run, so the factories made
        // so far are deleted here before the exception goes on. The member factories are destroyed
        // by the language.
        for (SVGDrawTableElementFactory* factory : m_elementFactories)
            delete factory;
        throw;
    }
}

SVGDrawElementFactory::~SVGDrawElementFactory()
{
    // The vector holds plain pointers and would not delete what they point to. The default and
    // processing-instruction factories are members and need no delete.
    for (SVGDrawTableElementFactory* factory : m_elementFactories)
        delete factory;
}

// Called by the constructor once all the factories exist, since it walks the finished vector.
// Without a document it registers nothing.
void SVGDrawElementFactory::initDocument()
{
    if (!m_document)
        return;
    m_document->setDefaultXPElementFactory(&m_defaultFactory);
    for (SVGDrawTableElementFactory* factory : m_elementFactories) {
        // Every name of a row leads to the same factory. The names keep their ">:" here, because
        // the document looks factories up by the full key.
        for (const char* name : factory->getRow().names)
            registerElementFactory(factory, internedName(name));
    }
    registerPIFactory(&m_xmlStyleSheetFactory, internedName(kSVGXMLStyleSheetTarget));
    registerPIFactory(&m_kelvoVistaneFactory, internedName(kSVGKelvoVistaneTarget));
}

void SVGDrawElementFactory::registerElementFactory(XPElementFactory* factory,
                                                   const XPString& name)
{
    if (m_document)
        m_document->setXPElementFactory(factory, name);
}

// Targets go into the same registry as element names, through the same call, which is why the
// processing-instruction factories also have to answer createElement.
void SVGDrawElementFactory::registerPIFactory(XPElementFactory* factory, const XPString& target)
{
    if (m_document)
        m_document->setXPElementFactory(factory, target);
}
