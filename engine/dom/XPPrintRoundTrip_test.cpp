// Printed markup reads back as the tree it was printed from: the print of
// the re-read tree is the same, and so is the tree itself.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPDocumentType.h"
#include "XPEntity.h"
#include "XPNamedNodeMap.h"
#include "XPParser.h"
#include "XPText.h"

namespace {

using domtest::str;
using domtest::TestDocument;

// A document with a document type node, so that a DOCTYPE has somewhere
// to go.
std::unique_ptr<TestDocument> newDocument()
{
    auto document = std::make_unique<TestDocument>();
    document->setDoctype(
        new XPDocumentType(document.get(), XPString(), XPString(), XPString(), XPString()));
    return document;
}

std::unique_ptr<TestDocument> parse(const std::string& markup)
{
    auto document = newDocument();
    XPParser parser(document.get(), XPString());
    EXPECT_TRUE(parser.parse(markup.data(), static_cast<int32_t>(markup.size()), true))
        << "does not parse: " << markup << " (error " << parser.getErrorCode() << ")";
    return document;
}

std::string print(const XPNode* node)
{
    XPString out;
    node->printNode(out);
    return str(out);
}

// Every name, namespace, value and attribute of a branch, in order.
std::string describe(const XPNode* node)
{
    std::string out = std::to_string(node->getXPNodeType()) + "<" + str(node->getNodeName()) + "|"
                      + str(node->getNamespaceURI()) + "|" + str(node->getNodeValue());
    if (node->getXPNodeType() == DOCUMENT_TYPE_NODE) {
        auto* doctype = static_cast<const XPDocumentType*>(node);
        out += "|" + str(doctype->getPublicId()) + "|" + str(doctype->getSystemId());
        XPNamedNodeMap* entities = const_cast<XPDocumentType*>(doctype)->getEntities();
        for (uint32_t i = 0; i < entities->getLength(); ++i)
            out += describe(entities->item(i));
    }
    XPNamedNodeMapIterator attributes(node->getXPAttributes());
    XPNodeOrNameValuePair entry;
    while (attributes.nextNodeOrNameValuePair(entry)) {
        entry.fillNameValuePair(false);
        out += " @" + str(entry.m_name) + "{"
               + (entry.m_namespace ? str(entry.m_namespace->getURI()) : std::string()) + "}="
               + str(entry.m_value);
    }
    for (const XPNode* child = node->getXPFirstChild(); child; child = child->getXPNextSibling())
        out += describe(child);
    return out + ">";
}

std::string describeDocument(const XPDocument& document)
{
    std::string out;
    if (const XPDocumentType* doctype = const_cast<XPDocument&>(document).getXPDoctype()) {
        if (!doctype->getNodeName().empty())
            out += describe(doctype);
    }
    for (const XPNode* child = document.getXPFirstChild(); child; child = child->getXPNextSibling())
        out += describe(child);
    return out;
}

// Prints the document, reads the print back, and checks that the new
// tree is the same and prints the same.
void expectReadsBackTheSame(const XPDocument& original, const std::string& label)
{
    const std::string printed = print(&original);
    auto reread = parse(printed);
    EXPECT_EQ(describeDocument(*reread), describeDocument(original)) << label << "\nprinted: " << printed;
    EXPECT_EQ(print(reread.get()), printed) << label;
}

TEST(XPPrintRoundTrip, ParsedDocumentsPrintAsMarkupThatReadsBackTheSame)
{
    const char* const cases[] = {
        // White space the parser would fold into blanks, or turn into LF.
        "<r a='x&#9;y&#10;z&#13;w' b='&#13;&#10;'>t&#13;u&#13;&#10;v</r>",
        // Markup characters and quotes.
        "<r a='&lt;&amp;&gt;&quot;&apos;\"'>&lt;&amp;&gt;\"'</r>",
        // Declarations stay in their order: each print used to reverse them.
        "<r xmlns='urn:d' xmlns:a='urn:a' xmlns:b='urn:b'><a:c b:d='1'/></r>",
        // An entity whose text holds the characters of references.
        "<!DOCTYPE r [<!ENTITY e \"&#37;\"><!ENTITY f \"&#38;#60;&#34;'\">]><r>&e;&f;</r>",
        // Identifiers with a double quote, and an empty system literal.
        "<!DOCTYPE r SYSTEM 'a\"b'><r/>",
        "<!DOCTYPE r PUBLIC \"p\" \"\"><r/>",
        "<!DOCTYPE r PUBLIC \"p\" 's\"q'><r/>",
        // Text around CDATA sections, comments and processing instructions.
        "<r>a<![CDATA[<&>]]>b<!--c--><?pi d?></r>",
    };
    for (const char* markup : cases) {
        auto document = parse(markup);
        expectReadsBackTheSame(*document, markup);
    }
}

TEST(XPPrintRoundTrip, TreesBuiltByScriptsPrintAsMarkupThatReadsBack)
{
    // A document type without a name cannot be declared: it is left out.
    {
        auto document = newDocument();
        document->appendChild(document->createElement(XPString("r")));
        EXPECT_EQ(print(document.get()).find("DOCTYPE"), std::string::npos);
        expectReadsBackTheSame(*document, "nameless document type");
    }
    // Identifiers that hold both quotes.
    {
        auto document = newDocument();
        XPDocumentType* doctype = document->getXPDoctype();
        doctype->setName(XPString("r"));
        doctype->setSystemId(XPString("a\"b'c"));
        document->appendChild(document->createElement(XPString("r")));
        EXPECT_NE(print(document.get()).find("\"a%22b'c\""), std::string::npos);
        auto reread = parse(print(document.get()));
        EXPECT_EQ(print(reread.get()), print(document.get()));
    }
    // Values set through the DOM with every character that needs escaping.
    {
        auto document = newDocument();
        XPElement* root = document->createElement(XPString("r"));
        document->appendChild(root);
        root->setAttribute(XPString("v"), XPString("\t\n\r \"<&>' %"));
        root->appendChild(document->createTextNode(XPString("\r\n\t<&>\"' %")));
        expectReadsBackTheSame(*document, "values set through the DOM");
    }
}

} // namespace
