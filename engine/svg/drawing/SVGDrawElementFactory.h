// The element factories of a drawing document and the table that binds
// each element name and processing-instruction target to its factory and
// element class. The document never builds an element itself: for every
// start tag it asks the factory registered under the tag's key (an SVG
// name alone, an extension name after ">:", a target as an SVG name).
#ifndef SVG_DRAW_ELEMENT_FACTORY_H
#define SVG_DRAW_ELEMENT_FACTORY_H

#include <vector>

#include "SVGElementClasses.h"
#include "XPElementFactory.h"
#include "XPMemory.h"

class CTraitContainer;
class SVGDrawDocument;

// One row of the element table.
struct SVGElementFactoryRow {
    const char* factoryName;
    SVGElementClassId elementClass;
    // The value class whose trait list the element is given, and where
    // that list lives (null until the tables are built).
    const char* valuesClassName;
    CTraitContainer* const* traitList;
    // Element names; those of the extension namespace carry ">:".
    std::vector<const char*> names;
    // The element keeps the name as parsed (several names share the
    // class) instead of the factory's interned name.
    bool keepsParsedName;
};

// The 66 rows, in the table's order; 78 names in all.
const std::vector<SVGElementFactoryRow>& SVGElementFactoryTable();
// The trait list of unknown elements.
CTraitContainer* SVGUnknownElementTraitList();
// The two processing-instruction targets.
extern const char* const kSVGXMLStyleSheetTarget;
extern const char* const kSVGKelvoVistaneTarget;

// Everything that reaches no registered factory: unknown elements, other
// namespaces, plain processing instructions, and the document's text.
class SVGDefaultDrawElementFactory : public XPElementFactory {
public:
    explicit SVGDefaultDrawElementFactory(SVGDrawDocument* document);

    // An unknown element; an svg element that ends up here (so in an
    // unknown namespace) also puts a message on the status line.
    XPElement* createElement(const XPString& localName, XPNamedNodeMap* attributes,
                             const XPString& prefix, const XPNamespace* ns) override;
    XPText* createText(const char* data, int32_t count) override;
    XPText* createCDATASection(const char* data, int32_t count) override;
    XPProcessingInstruction* createProcessingInstruction(const XPString& target,
                                                         const XPString& data) override;

private:
    SVGDrawDocument* m_drawDocument;
};

// The base of the other factories: bound to no document as far as the DOM
// knows, so whatever they do not make themselves they refuse (a processing
// instruction named like an element makes no node).
class SVGDrawBaseElementFactory : public XPElementFactory {
public:
    explicit SVGDrawBaseElementFactory(SVGDrawDocument* document) : m_drawDocument(document) {}
    SVGDrawDocument* getDrawDocument() const { return m_drawDocument; }

private:
    SVGDrawDocument* m_drawDocument;
};

// The factory of one row of the element table.
class SVGDrawTableElementFactory : public SVGDrawBaseElementFactory {
public:
    // `ownName` is the interned name given to elements that do not keep
    // the parsed one.
    SVGDrawTableElementFactory(SVGDrawDocument* document, const SVGElementFactoryRow& row,
                               const XPString& ownName);

    XPElement* createElement(const XPString& localName, XPNamedNodeMap* attributes,
                             const XPString& prefix, const XPNamespace* ns) override;

    const SVGElementFactoryRow& getRow() const { return m_row; }

private:
    const SVGElementFactoryRow& m_row;
    XPString m_ownName;
};

// The script factory starts the download of an external script as soon
// as the element's end tag is read.
class SVGDrawScriptElementFactory : public SVGDrawTableElementFactory {
public:
    using SVGDrawTableElementFactory::SVGDrawTableElementFactory;
    void endElement(XPElement* element, int32_t line) override;
};

// The style factory builds the sheet once the element's text is complete.
class SVGDrawStyleElementFactory : public SVGDrawTableElementFactory {
public:
    using SVGDrawTableElementFactory::SVGDrawTableElementFactory;
    void endElement(XPElement* element, int32_t line) override;
};

// The base of the processing-instruction factories. Targets share the
// element names' keys, so an element named like a target reaches this
// factory too: it becomes an unknown element, as any name without a class
// does, rather than stopping the parse.
class SVGDrawPIElementFactory : public SVGDrawBaseElementFactory {
public:
    using SVGDrawBaseElementFactory::SVGDrawBaseElementFactory;
    XPElement* createElement(const XPString& localName, XPNamedNodeMap* attributes,
                             const XPString& prefix, const XPNamespace* ns) override;
};

class SVGXMLStyleSheetPIFactory : public SVGDrawPIElementFactory {
public:
    using SVGDrawPIElementFactory::SVGDrawPIElementFactory;
    XPProcessingInstruction* createProcessingInstruction(const XPString& target,
                                                         const XPString& data) override;
};

class SVGKelvoVistanePIFactory : public SVGDrawPIElementFactory {
public:
    using SVGDrawPIElementFactory::SVGDrawPIElementFactory;
    XPProcessingInstruction* createProcessingInstruction(const XPString& target,
                                                         const XPString& data) override;
};

// One set per drawing document, made by its constructor and destroyed with
// it; it registers its factories with the document (the registry entries
// are not removed again).
class SVGDrawElementFactory : public XPAllocated {
public:
    explicit SVGDrawElementFactory(SVGDrawDocument* document);
    SVGDrawElementFactory(const SVGDrawElementFactory&) = delete;
    SVGDrawElementFactory& operator=(const SVGDrawElementFactory&) = delete;
    virtual ~SVGDrawElementFactory();

    void initDocument();
    void registerElementFactory(XPElementFactory* factory, const XPString& name);
    void registerPIFactory(XPElementFactory* factory, const XPString& target);

    SVGDefaultDrawElementFactory* getDefaultFactory() { return &m_defaultFactory; }
    // 69: the default factory, 66 element factories, 2 for processing
    // instructions.
    size_t getFactoryCount() const { return 1 + m_elementFactories.size() + 2; }

private:
    SVGDrawDocument* m_document;
    SVGDefaultDrawElementFactory m_defaultFactory;
    std::vector<SVGDrawTableElementFactory*> m_elementFactories;
    SVGXMLStyleSheetPIFactory m_xmlStyleSheetFactory;
    SVGKelvoVistanePIFactory m_kelvoVistaneFactory;
};

#endif // SVG_DRAW_ELEMENT_FACTORY_H
