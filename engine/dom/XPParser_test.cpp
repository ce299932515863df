// The XML parser front end over a small document class whose root-element
// namespace is SVG's.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XMLEncoding.h"
#include "XPAttr.h"
#include "XPDocumentFragment.h"
#include "XPDocumentType.h"
#include "XPEntity.h"
#include "XPNamedNodeMap.h"
#include "XPParser.h"
#include "XPParserSink.h"
#include "XPProcessingInstruction.h"
#include "XPText.h"
#include "ZLibTestSupport.h"

namespace {

using domtest::str;

// The namespace SVGLikeDocument registers for its root element. Elements in it carry type 64 in
// the dumped trees below.
const char* const kSVG = "http://www.w3.org/2000/svg";

// An element that runs out of memory as it enters the document, as one
// taking in a long attribute may.
class HungryElement : public XPElement {
public:
    using XPElement::XPElement;
    // The element is already constructed when this throws, so the failure strikes at insertion
    // into the tree, later than one raised inside createElement.
    void OnInsertionInDocument() override { throw std::bad_alloc(); }
};

// Records the end hooks it is given; refuses to build "broken" elements by
// throwing, the way a failing element constructor would.
class RecordingFactory : public XPElementFactory {
public:
    explicit RecordingFactory(XPDocument* document) : XPElementFactory(document) {}
    XPElement* createElement(const XPString& localName, XPNamedNodeMap* attributes,
                             const XPString& prefix, const XPNamespace* ns) override
    {
        if (localName.compare("broken") == 0) {
            // The factory is handed the attribute map and here makes no element to take it over,
            // so it must delete the map itself before throwing, or the map would leak.
            delete attributes;
            XPCheckErr::ThrowDOMException(NOT_FOUND_ERR);
        }
        if (localName.compare("nothing") == 0) {
            // Null is the other way to fail: no exception, just no element. The map is deleted
            // here for the same reason as above.
            delete attributes;
            return nullptr;
        }
        if (localName.compare("hungry") == 0)
            return new HungryElement(getDocument(), localName, attributes, localName, prefix, ns, 0);
        return XPElementFactory::createElement(localName, attributes, prefix, ns);
    }
    void endElement(XPElement* element, int32_t line) override
    {
        // The hook may be called with no element; it is then recorded as "(none)" so the two lists
        // stay in step.
        ended.push_back(element ? str(element->getNodeName()) : "(none)");
        endLines.push_back(line);
    }
    // Both lists grow by one entry in the same endElement call, so ended[i] and endLines[i]
    // describe the same end.
    std::vector<std::string> ended;
    std::vector<int32_t> endLines;
};

// A document that knows the SVG namespace without any declaration in the markup, and whose default
// factory records ends. A bare "<svg/>" therefore yields an element of type 64.
class SVGLikeDocument : public XPDocument {
public:
    SVGLikeDocument()
        : XPDocument(nullptr)
        , factory(this)
    {
        // The namespace is registered under the empty prefix, which is what lets undeclared,
        // unprefixed element names resolve to it.
        getNamespaceCatalog()->addFamiliarNamespace(XPString::emptyNonNullXPString(), XPString(kSVG),
                                                    kNamespaceTypeRootElement, 1);
        setDefaultXPElementFactory(&factory);
    }
    // The factory member is destroyed before the XPDocument base, so the pointer to it is
    // withdrawn first; otherwise the base destructor would run with a dangling factory.
    ~SVGLikeDocument() override { setDefaultXPElementFactory(nullptr); }
    RecordingFactory factory;
};

// Writes a subtree as one line, recursively: T for text, C for CDATA, ! for a comment, ? for a
// processing instruction, and name(namespace type){attributes}[children] for an element. Parsing
// "<svg>a<!--d--></svg>" and dumping the document gives "[svg(64)[T'a', !'d']]".
std::string dump(XPNode* node)
{
    std::string out;
    switch (node->getXPNodeType()) {
    case TEXT_NODE:
        return "T'" + str(static_cast<XPText*>(node)->getData()) + "'";
    case CDATA_SECTION_NODE:
        return "C'" + str(static_cast<XPText*>(node)->getData()) + "'";
    case COMMENT_NODE:
        return "!'" + str(node->getNodeValue()) + "'";
    case PROCESSING_INSTRUCTION_NODE:
        return "?" + str(node->getNodeName()) + " " + str(node->getNodeValue());
    case ELEMENT_NODE: {
        const XPNamespace* ns = node->getNamespace();
        out = str(node->getNodeName()) + "(" + (ns ? std::to_string(ns->getType()) : "-") + ")";
        XPNamedNodeMap* map = node->getXPAttributes();
        // The map may be null or empty; both print no braces, so an element without attributes
        // looks the same either way.
        if (map && map->getLength()) {
            out += "{";
            for (uint32_t i = 0; i < map->getLength(); ++i) {
                auto* attribute = static_cast<XPAttr*>(map->item(i));
                const XPNamespace* ans = attribute->getNamespace();
                out += (i ? " " : "") + str(attribute->getNodeName()) + "("
                       + (ans ? std::to_string(ans->getType()) : "-") + ")=" + str(attribute->getValue());
            }
            out += "}";
        }
        break;
    }
    // Other nodes, the document among them, add no text of their own. That is why a whole
    // document's dump starts with the bracket around its children.
    default:
        break;
    }
    if (node->getXPFirstChild()) {
        out += "[";
        for (XPNode* child = node->getXPFirstChild(); child; child = child->getXPNextSibling())
            out += (child == node->getXPFirstChild() ? "" : ", ") + dump(child);
        out += "]";
    }
    return out;
}

std::string gzip(const std::string& data, bool gzipWrapper)
{
    // With false the result is a zlib stream, not a gzip one, so one helper covers both wrappers
    // the decoder chain must recognise.
    return gzipWrapper ? ziptest::gzipOf(data) : ziptest::zlibOf(data);
}

// Parses a whole text in one call, marked as the last, and keeps document and parser for
// inspection. The document is declared first because the parser is built on it; members are
// destroyed in reverse, so the parser also goes first.
struct Parsed {
    std::unique_ptr<SVGLikeDocument> document = std::make_unique<SVGLikeDocument>();
    std::unique_ptr<XPParser> parser = std::make_unique<XPParser>(document.get(), XPString());
    bool ok = false;

    explicit Parsed(const std::string& text, const char* expectedDocType = nullptr, bool withDoctype = false)
    {
        // An empty doctype node is placed before the parse, which fills in its name, identifiers
        // and entities. Tests that read those must ask for it.
        if (withDoctype)
            document->setDoctype(new XPDocumentType(document.get(), XPString(), XPString(), XPString(), XPString()));
        // The expected name has to be set before any bytes are fed, since the check happens when
        // the DOCTYPE is met during the parse.
        if (expectedDocType)
            parser->setExpectedDocTypeName(XPString(expectedDocType));
        ok = parser->parse(text.data(), static_cast<int32_t>(text.size()), true);
    }
    std::string tree() { return dump(document.get()); }
};

const char* const kAcceptance = "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>x&amp;y<![CDATA[z]]></g></svg>";
// Type 6 marks the xmlns declaration, which stays visible as an attribute. The entity reference
// does not split its text, giving one T'x&y', while the CDATA section remains a node of its own.
const char* const kAcceptanceTree = "[svg(64){xmlns(6)=http://www.w3.org/2000/svg}[g(64)[T'x&y', C'z']]]";

TEST(XMLParser, BuildsTheTreeWhateverWayTheBytesArrive)
{
    Parsed whole(kAcceptance);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(kAcceptanceTree, whole.tree());
    EXPECT_EQ(0, whole.parser->getErrorCode());
    EXPECT_FALSE(whole.parser->getDamage().damaged);

    // Each block size cuts the same document in different places. One byte at a time splits every
    // tag and the entity reference; 2 and 3 split the compressed streams; 4096 exceeds the gzip
    // stream, so that one arrives whole.
    struct Feed {
        std::string bytes;
        size_t block;
    } const feeds[] = {
        {kAcceptance, 1},
        {gzip(kAcceptance, true), 3},
        {gzip(kAcceptance, true), 4096},
        {gzip(kAcceptance, false), 2},
    };
    for (const Feed& feed : feeds) {
        SVGLikeDocument document;
        XPParser parser(&document, XPString());
        XPParserSink* sink = new XPParserSink(&parser);
        // The first two bytes tell a gzip or zlib stream from plain markup, so they are read
        // before anything is fed. Every feed here has at least two bytes.
        Decoder* chain = Decoder::findDecoder(feed.bytes[0], feed.bytes[1], sink);
        bool ok = true;
        for (size_t at = 0; at < feed.bytes.size() && ok; at += feed.block) {
            // The final block may be shorter than the rest. The last flag is true only when at + n
            // reaches the end, so it is sent exactly once, and a failed decode ends the loop
            // before any further block.
            const size_t n = std::min(feed.block, feed.bytes.size() - at);
            ok = chain->decode(feed.bytes.data() + at, static_cast<int>(n), at + n == feed.bytes.size());
        }
        EXPECT_TRUE(ok) << feed.block;
        EXPECT_EQ(kAcceptanceTree, dump(&document)) << feed.block;
        delete chain;  // an inflating stage deletes the sink it owns
    }

    // Character data on either side of a CDATA section is not merged with it: a, b and c come out
    // as three nodes.
    Parsed mixed("<svg>a<![CDATA[b]]>c<!--d--><?pi e?></svg>");
    EXPECT_EQ("[svg(64)[T'a', C'b', T'c', !'d', ?pi e]]", mixed.tree());
}

TEST(XMLParser, NamespacesPrefixesAndDeclarations)
{
    // Neither prefix is declared in this markup. Both are known anyway, xlink as type 5 and xml as
    // type 4, and the type applies to elements and attributes alike.
    Parsed xlink("<svg><xlink:foo/><use xlink:href='#a' xml:space='preserve'/></svg>");
    EXPECT_TRUE(xlink.ok);
    XPNode* foo = xlink.document->getDocumentElement()->getXPFirstChild();
    EXPECT_EQ(5, foo->getNamespace()->getType());
    EXPECT_EQ("xlink:foo", str(foo->getNodeName()));
    EXPECT_EQ("foo", str(foo->getLocalName()));
    EXPECT_NE(std::string::npos,
              xlink.tree().find("use(64){xlink:href(5)=#a xml:space(4)=preserve}"))
        << xlink.tree();

    // The factory of an undeclared xlink element sees both of its tags.
    {
        SVGLikeDocument document;
        RecordingFactory xlinkFactory(&document);
        // A factory is registered under the namespace URI, a colon and the local name, so this one
        // serves only foo elements in the XLink namespace.
        XPString key(kXLinkNamespaceURI);
        key.append(":foo");
        document.setXPElementFactory(&xlinkFactory, key);
        XPParser parser(&document, XPString());
        ASSERT_TRUE(parser.parse("<svg><xlink:foo/></svg>", 23, true));
        EXPECT_EQ(std::vector<std::string>{"xlink:foo"}, xlinkFactory.ended);
        // The default factory hears only svg: an end goes to the factory that made the element,
        // not to both.
        EXPECT_EQ(std::vector<std::string>{"svg"}, document.factory.ended);
    }

    Parsed declared("<svg xmlns='http://www.w3.org/2000/svg' xmlns:p='urn:p'><p:a p:b='1'><c/></p:a></svg>");
    EXPECT_TRUE(declared.ok);
    const std::string tree = declared.tree();
    EXPECT_NE(std::string::npos, tree.find("xmlns:p(6)=urn:p")) << tree;
    EXPECT_NE(std::string::npos, tree.find("xmlns(6)=http://www.w3.org/2000/svg")) << tree;
    // A namespace declared by the document gets type 256. The unprefixed c inside p:a still takes
    // the default namespace, 64, because a prefix on the parent does not carry over to its
    // children.
    EXPECT_NE(std::string::npos, tree.find("p:a(256){p:b(256)=1}[c(64)]")) << tree;
    // Scopes end with their element.
    EXPECT_EQ(kNamespaceTypeUnbound, declared.parser->getNamespaceTypeFromPrefix(XPString("p")));
    // xlink is built in rather than declared by an element, so no end tag takes it out of scope.
    EXPECT_EQ(kNamespaceTypeXLink, declared.parser->getNamespaceTypeFromPrefix(XPString("xlink")));

    // An unbound prefix ends the parse: the element is dropped, the
    // attribute skipped (its element still built).
    Parsed badElement("<svg><q:a/><b/></svg>");
    EXPECT_FALSE(badElement.ok);
    EXPECT_EQ(2, badElement.parser->getErrorCode());
    // The sibling b is absent as well: nothing after the unbound prefix is built.
    EXPECT_EQ("[svg(64)]", badElement.tree());
    Parsed badAttribute("<svg><a q:b='1' c='2'/></svg>");
    EXPECT_FALSE(badAttribute.ok);
    // c comes after the faulty attribute and is still kept. Type 3 is what an attribute without a
    // prefix gets.
    EXPECT_EQ("[svg(64)[a(64){c(3)=2}]]", badAttribute.tree());
}

TEST(XMLParser, DocTypeAndDeclarations)
{
    const std::string html = "<?xml version='1.0'?>\n<!DOCTYPE html PUBLIC 'pub' 'sys'>\n<svg/>";
    Parsed wrong(html, "svg", true);
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(23, wrong.parser->getErrorCode());
    // The extended code is set for this error, while a tag mismatch, tested further down, leaves
    // it at 0.
    EXPECT_EQ(1023, wrong.parser->getExtErrorCode());
    EXPECT_STREQ("$$$/Error/XML_ERROR_UNEXPECTED_DOCTYPE_NAME=DOCTYPE name doesn't match root element name.  No image drawn.",
                 XPParser::errorMessageKey(wrong.parser->getErrorCode()));
    // The position of the name that does not match.
    EXPECT_EQ(2, wrong.parser->getErrorLineNumber());
    EXPECT_EQ(10, wrong.parser->getErrorColumnNumber());
    EXPECT_EQ(32, wrong.parser->getErrorByteIndex());
    Parsed nameOnNextLine("<!DOCTYPE\n  html>\n<svg/>", "svg", true);
    EXPECT_EQ(23, nameOnNextLine.parser->getErrorCode());
    EXPECT_EQ(2, nameOnNextLine.parser->getErrorLineNumber());
    EXPECT_EQ(2, nameOnNextLine.parser->getErrorColumnNumber());
    EXPECT_EQ(12, nameOnNextLine.parser->getErrorByteIndex());
    // The name is stored in the doctype node even though it is the one refused.
    EXPECT_EQ("html", str(wrong.document->getXPDoctype()->getName()));
    EXPECT_EQ(nullptr, wrong.document->getDocumentElement()) << "nothing built after the error";

    // The entity is decoded in two steps. Its declaration turns "&#38;" into "&", storing
    // "a&#38;b"; expanding &e; in the content decodes that again, giving "a&b".
    Parsed right("<!DOCTYPE svg PUBLIC 'pub' 'sys' [<!ENTITY e 'a&#38;#38;b'>]><svg>&e;</svg>", "svg", true);
    EXPECT_TRUE(right.ok);
    XPDocumentType* doctype = right.document->getXPDoctype();
    EXPECT_EQ("pub", str(doctype->getPublicId()));
    EXPECT_EQ("sys", str(doctype->getSystemId()));
    ASSERT_NE(nullptr, doctype->getEntities()->getNamedItem(XPString("e")));
    EXPECT_EQ("svg(64)[T'a&b']", dump(right.document->getDocumentElement()));

    // The expected name is only compared with a DOCTYPE that is present; a document without one
    // passes.
    Parsed none("<svg/>", "svg");
    EXPECT_TRUE(none.ok);

    Parsed declaration("<?xml version='1.0'?><svg/>");
    EXPECT_EQ("1.0", str(declaration.document->getVersion()));
    // Declared and actual encoding are kept apart. With none declared the first is empty and the
    // second says UTF-8; with ISO-8859-1 declared, below, it is the other way round.
    EXPECT_TRUE(declaration.document->getEncoding().empty());
    EXPECT_EQ("UTF-8", str(declaration.document->getActualEncoding()));
    Parsed latin("<?xml version='1.0' encoding='ISO-8859-1' standalone='yes'?><svg>\xe9</svg>");
    EXPECT_TRUE(latin.ok);
    EXPECT_EQ("ISO-8859-1", str(latin.document->getEncoding()));
    EXPECT_TRUE(latin.document->getActualEncoding().empty());
    EXPECT_EQ(1, latin.document->getStandalone());
    // The Latin-1 byte E9 must come out as the UTF-8 pair C3 A9, showing that the text was
    // converted and not copied.
    EXPECT_NE(std::string::npos, latin.tree().find("\xc3\xa9"));
}

TEST(XMLParser, MalformedInputKeepsWhatWasBuilt)
{
    Parsed broken("<svg>\n  <g><rect/></svg>");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(7, broken.parser->getErrorCode());
    EXPECT_STREQ("$$$/Error/XML_ERROR_TAG_MISMATCH=mismatched tag", XPParser::errorMessageKey(7));
    EXPECT_EQ(2, broken.parser->getErrorLineNumber());
    EXPECT_EQ(14, broken.parser->getErrorColumnNumber());
    EXPECT_EQ(0, broken.parser->getExtErrorCode());
    EXPECT_EQ("[svg(64)[T'\n  ', g(64)[rect(64)]]]", broken.tree());
    // An earlier error stops every later parse.
    EXPECT_FALSE(broken.parser->parse("<x/>", 4, true));
    // The refused call leaves the first error in place instead of replacing it.
    EXPECT_EQ(7, broken.parser->getErrorCode());

    // A fresh parser refuses a document that already has its root.
    XPParser again(broken.document.get(), XPString());
    EXPECT_FALSE(again.parse("<svg/>", 6, true));
    // A refusal is not a parse error: the result is false while the code stays 0, so a caller has
    // to look at the result and not at the code alone.
    EXPECT_EQ(0, again.getErrorCode());

    // Every error names its reason, also the tokenizer's later codes and
    // codes no table knows.
    EXPECT_STREQ("", XPParser::errorMessageKey(0));
    EXPECT_STREQ("$$$/Error/XML_ERROR_ENTITY_DECLARED_IN_PE=entity declared in parameter entity",
                 XPParser::errorMessageKey(24));
    EXPECT_STREQ("$$$/Error/XML_ERROR_AMPLIFICATION_LIMIT_BREACH=the entities expand too far "
                 "(limit on input amplification breached)",
                 XPParser::errorMessageKey(43));
    // Code 44 lies past the last named one and gets the general message, never a null pointer.
    EXPECT_STREQ("$$$/Error/XML_ERROR_OTHER=the XML parser stopped", XPParser::errorMessageKey(44));
}

TEST(XMLParser, FactoryFailuresAreRecorded)
{
    // A factory that makes nothing is the front end's own error 1.
    Parsed nothing("<svg><nothing/><after/></svg>");
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(1, nothing.parser->getErrorCode());
    EXPECT_EQ("[svg(64)]", nothing.tree());

    // Memory running out as the element enters the tree is that same
    // error (the tokenizer's out of memory), not one of the document.
    Parsed hungry("<svg><hungry/><after/></svg>");
    EXPECT_FALSE(hungry.ok);
    EXPECT_EQ(1, hungry.parser->getErrorCode());
    EXPECT_STREQ("$$$/Error/XML_ERROR_NO_MEMORY=out of memory", XPParser::errorMessageKey(1));

    // One that throws loses the element, and the parse says so.
    Parsed thrown("<svg><broken><x/></broken><after/></svg>");
    const XPParserDamage& damage = thrown.parser->getDamage();
    EXPECT_TRUE(damage.damaged);
    // The record holds the DOM code that was thrown and the place of the lost element's start tag:
    // "<svg>" fills columns 0 to 4, so "<broken>" is at column 5.
    EXPECT_EQ(NOT_FOUND_ERR, damage.domCode);
    EXPECT_EQ(1, damage.line);
    EXPECT_EQ(5, damage.column);
}

TEST(XMLParser, AnEndIsHeardWithTheLineOfItsEndTag)
{
    SVGLikeDocument document;
    XPParser parser(&document, XPString());
    const std::string text = "<svg>\n<a>\r\n\n</a><b/>\n</svg>";
    ASSERT_TRUE(parser.parse(text.data(), static_cast<int32_t>(text.size()), true));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "svg"}), document.factory.ended);
    EXPECT_EQ((std::vector<int32_t>{4, 4, 5}), document.factory.endLines);
}

TEST(XMLParser, AbortClosesOpenElementsInnermostFirst)
{
    SVGLikeDocument document;
    XPParser parser(&document, XPString());
    // Passing false for the last flag leaves all three elements open; with true the parse would
    // fail for the missing end tags.
    ASSERT_TRUE(parser.parse("<svg><a><b>", 11, false));
    parser.abortParse();
    EXPECT_EQ((std::vector<std::string>{"b", "a", "svg"}), document.factory.ended);
    // After the abort the parser stands at the document again, no longer inside b.
    EXPECT_EQ(&document, parser.getCurrentNode());

    // A prefixed element's end reaches the factory that made it.
    {
        SVGLikeDocument prefixed;
        RecordingFactory pFactory(&prefixed);
        // The key is the URI "urn:p", a colon and the local name a; the prefix used in the markup
        // plays no part in it.
        prefixed.setXPElementFactory(&pFactory, XPString("urn:p:a"));
        XPParser open(&prefixed, XPString());
        ASSERT_TRUE(open.parse("<svg xmlns:p='urn:p'><p:a>", 26, false));
        open.abortParse();
        EXPECT_EQ(std::vector<std::string>{"p:a"}, pFactory.ended);
        EXPECT_EQ(std::vector<std::string>{"svg"}, prefixed.factory.ended);
    }

    // Into a fragment chosen by the caller.
    SVGLikeDocument owner;
    // Declared between the document and the parser, so it is destroyed after the parser that
    // points at it and before the document that made it.
    std::unique_ptr<XPDocumentFragment> fragment(owner.createDocumentFragment());
    XPParser into(&owner, XPString());
    // Set before the first block, this sends the new nodes into the fragment, and the document is
    // left without a root element.
    into.setCurrentNode(fragment.get());
    EXPECT_TRUE(into.parse("<a/>", 4, false));
    EXPECT_EQ("a", str(fragment->getXPFirstChild()->getNodeName()));
    EXPECT_EQ(nullptr, owner.getDocumentElement());
}

// Elements and text nodes made with equal short texts share buffers; a
// change through any of them reaches none of the others.
TEST(XMLParser, EqualTextsOfDifferentNodesStayApart)
{
    Parsed parsed("<svg><a x='10' y='10'/>\n<b x='10'/>\n</svg>");
    ASSERT_TRUE(parsed.ok);
    XPElement* root = parsed.document->getDocumentElement();
    auto* a = static_cast<XPElement*>(root->getXPFirstChild());
    auto* text = static_cast<XPText*>(a->getXPNextSibling());
    // Three ways to change a value are tried: through the element, through the attribute's node
    // and by appending to a text. The x of b and the second newline text began with the same
    // contents and must keep them.
    a->setAttribute(XPString("x"), XPString("11"));
    a->getAttributeNode(XPString("y"))->setValue(XPString("12"));
    text->appendData(XPString(" "));
    EXPECT_EQ("[svg(64)[a(64){x(3)=11 y(3)=12}, T'\n ', b(64){x(3)=10}, T'\n']]", parsed.tree());
}

// A start tag's records share their map's block; the map still grows,
// turns records into nodes and lets them go like any other.
TEST(XMLParser, ParsedAttributesGrowAndBecomeNodes)
{
    Parsed parsed("<svg a='1' b='2'><g c='3'/></svg>");
    ASSERT_TRUE(parsed.ok);
    XPElement* root = parsed.document->getDocumentElement();
    for (int i = 0; i < 20; ++i)
        root->setAttribute(XPString(("n" + std::to_string(i)).c_str()), XPString("v"));
    root->removeAttribute(XPString("a"));
    EXPECT_EQ("2", str(root->getAttributeNode(XPString("b"))->getValue()));
    // Two parsed attributes plus twenty added ones, less the removed a, make 21.
    EXPECT_EQ(21u, root->getXPAttributes()->getLength());
    auto* g = static_cast<XPElement*>(root->getXPFirstChild());
    // c becomes a node before d is set, so this map has to serve both; d, set later, is listed
    // ahead of c.
    g->getXPAttributes()->convertAllToXPNodes();
    g->setAttribute(XPString("d"), XPString("4"));
    // Cutting at "[g" drops the root's own 21 attributes from the comparison.
    EXPECT_EQ("[g(64){d(3)=4 c(3)=3}]", dump(root).substr(dump(root).find("[g")));
}

// Tokens long enough that the feed keeps bytes back while they are
// incomplete (a value, a comment and a processing instruction of some
// kilobytes) give the same tree, errors and end hooks however the bytes are
// cut, through parse and through the tokenizer's own buffer.
TEST(XMLParser, LongTokensGiveTheSameResultWhateverTheBlocks)
{
    const std::string value(5000, 'v');
    const std::string good = "<svg><a d='" + value + "'/><!--" + std::string(3000, 'c') + "--><?pi "
        + std::string(2500, 'p') + "?><b>t</b>" + std::string(1500, ' ') + "<c/></svg>";
    // "</c>" closes b, and it stands on the second line after the long value, so a wrong count of
    // the bytes kept back would show in the reported line, column or byte index.
    const std::string bad = "<svg><a d='" + value + "'/>\n<b></c></svg>";
    for (const std::string& text : {good, bad}) {
        Parsed whole(text);
        const std::string tree = whole.tree();
        for (bool useBuffer : {false, true}) {
            for (size_t block : {size_t(1), size_t(7), size_t(1000), size_t(2048)}) {
                SVGLikeDocument document;
                XPParser parser(&document, XPString());
                bool ok = true;
                for (size_t at = 0; at < text.size() && ok; at += block) {
                    const size_t n = std::min(block, text.size() - at);
                    const bool last = at + n == text.size();
                    if (useBuffer) {
                        // The buffer is asked for anew in every round and filled with exactly the
                        // n bytes that parseBuffer is then told about.
                        void* buffer = parser.getBuffer(static_cast<int32_t>(n));
                        ASSERT_NE(nullptr, buffer);
                        std::memcpy(buffer, text.data() + at, n);
                        ok = parser.parseBuffer(static_cast<int32_t>(n), last);
                    } else {
                        ok = parser.parse(text.data() + at, static_cast<int32_t>(n), last);
                    }
                }
                const std::string how = std::to_string(block) + (useBuffer ? " buffer" : " parse");
                EXPECT_EQ(whole.ok, ok) << how;
                EXPECT_EQ(tree, dump(&document)) << how;
                EXPECT_EQ(whole.parser->getErrorCode(), parser.getErrorCode()) << how;
                EXPECT_EQ(whole.parser->getErrorLineNumber(), parser.getErrorLineNumber()) << how;
                EXPECT_EQ(whole.parser->getErrorColumnNumber(), parser.getErrorColumnNumber()) << how;
                EXPECT_EQ(whole.parser->getErrorByteIndex(), parser.getErrorByteIndex()) << how;
                // The end hooks are compared too, since a tree can match while an end was reported
                // twice, late or not at all.
                EXPECT_EQ(whole.document->factory.ended, document.factory.ended) << how;
            }
        }
    }

    // Bytes that arrived after a long incomplete token are parsed before an
    // abort closes the open elements.
    SVGLikeDocument document;
    XPParser parser(&document, XPString());
    // The text stops inside the attribute's value. Its 5011 bytes go in as five blocks of 1000 and
    // one of 11, and each call must succeed although the start tag is still incomplete.
    const std::string head = "<svg><a d='" + value;
    for (size_t at = 0; at < head.size(); at += 1000) {
        const size_t n = std::min<size_t>(1000, head.size() - at);
        ASSERT_TRUE(parser.parse(head.data() + at, static_cast<int32_t>(n), false));
    }
    ASSERT_TRUE(parser.parse("'/><b>", 6, false));
    EXPECT_TRUE(document.factory.ended.empty());  // a's end is still kept back
    parser.abortParse();
    // The end of a comes first because its own tag had closed it; b and svg follow as the abort
    // closes them from the inside out.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "svg"}), document.factory.ended);
    EXPECT_EQ("[svg(64)[a(64){d(3)=" + value + "}, b(64)]]", dump(&document));
}

// A made-up single-byte encoding: ASCII, 0x80 to 0xFE map to U+0400 up,
// and 0xFF starts a two-byte sequence.
class TestTranscoder : public XMLEncoding {
public:
    // Counts living instances in an integer of the test, which must outlive every transcoder. The
    // test uses it to see when the parser deletes one.
    explicit TestTranscoder(int& alive) : m_alive(alive) { ++m_alive; }
    ~TestTranscoder() override { --m_alive; }
    void initMap(XML_Encoding* record) override
    {
        for (int i = 0; i < 256; ++i)
            record->map[i] = i < 0x80 ? i : 0x400 + (i - 0x80);
        // A negative entry tells Expat that the byte leads a sequence of that many bytes, to be
        // passed to convert. It must follow the loop, which would otherwise overwrite it with
        // 0x47F.
        record->map[0xFF] = -2;
    }
    // Only the second byte matters: FF 3A gives U+263A. The cast keeps bytes above 0x7F from
    // turning negative where char is signed.
    int convert(const char* bytes) override { return 0x2600 + static_cast<unsigned char>(bytes[1]); }
    void addRef() override { ++references; }
    // Releasing only counts and deletes nothing, as the parser holds the transcoder by ownership
    // and deletes it itself.
    void release() override { --references; }
    int references = 0;

private:
    int& m_alive;
};

TEST(XMLParser, UnknownEncodingsNeedARegisteredTranscoder)
{
    const std::string text = "<?xml version='1.0' encoding='x-test'?><svg>\x80\xff\x3a</svg>";
    Parsed unknown(text);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(18, unknown.parser->getErrorCode());

    int alive = 0;
    {
        SVGLikeDocument document;
        XPParser parser(&document, XPString());
        // The parser takes ownership of what it is given. Names are matched without regard to
        // case, so "x-test" replaces this entry and "X-TEST" finds the replacement.
        parser.setTranscoder("X-Test", new TestTranscoder(alive));
        auto* transcoder = new TestTranscoder(alive);
        parser.setTranscoder("x-test", transcoder);
        EXPECT_EQ(1, alive) << "the replaced transcoder is deleted";
        EXPECT_EQ(transcoder, parser.getTranscoder("X-TEST"));
        EXPECT_EQ(nullptr, parser.getTranscoder("other"));
        ASSERT_TRUE(parser.parse(text.data(), static_cast<int32_t>(text.size()), true));
        // Byte 80 maps to U+0400, which is D0 80 in UTF-8, and the pair FF 3A to U+263A, which is
        // E2 98 BA.
        EXPECT_EQ("svg(64)[T'\xd0\x80\xe2\x98\xba']", dump(document.getDocumentElement()));
    }
    // The parser has gone out of scope with the block, and its remaining transcoder with it.
    EXPECT_EQ(0, alive);
}

TEST(XMLParser, EntityExpansionStaysBounded)
{
    // Each entity refers ten times to the one before it. From the three letters of a0, a9 would
    // grow to 3 * 10^9 characters out of a few hundred bytes of input.
    std::string laughs = "<!DOCTYPE svg [<!ENTITY a0 'lol'>";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY a" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j)
            laughs += "&a" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "]><svg>&a9;</svg>";
    Parsed bomb(laughs);
    EXPECT_FALSE(bomb.ok);
    // The parse must end with the tokenizer's amplification error, not by running out of memory or
    // time.
    EXPECT_EQ(XML_ERROR_AMPLIFICATION_LIMIT_BREACH, bomb.parser->getErrorCode());
}

} // namespace
