/*
 * Exercises four parts of the document model: feature queries and the creators that answer with an
 * exception code, the texts of exception codes, the element factory with and without a document,
 * and the paired start and stop that govern the shared node names. domCode runs a callable and
 * yields the code of the DOM exception it throws, and str makes an XPString comparable with a
 * literal. The last test changes process-wide state, so it relies on no other start being
 * outstanding when it runs.
 */
#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPCharacterData.h"
#include "XPDOMImplementation.h"
#include "XPDocumentFragment.h"
#include "XPAttr.h"
#include "XPNamedNodeMap.h"
#include "XPText.h"

using namespace domtest;

TEST(XPDOMImplementation, FeatureTable)
{
    XPDOMImplementation implementation;
    struct Case {
        const char* feature;
        const char* version;
        bool expected;
    };
    // Names match regardless of case, and an empty version asks for the feature in whichever
    // version is known: "XML" with "" is true, while "xml" with "3.0" is false.
    const Case cases[] = {
        {"XML", "", true},        {"xml", "1.0", true},    {"xml", "3.0", false},
        {"Core", "2.0", true},    {"core", "1.0", false},  {"events", "", true},
        {"UIEvents", "2.0", true}, {"stylesheets", "2.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(implementation.hasFeature(XPString(c.feature), XPString(c.version)), c.expected)
            << c.feature << " " << c.version;
    }
    EXPECT_EQ(domCode([&] { implementation.createDocument(XPString("u"), XPString("q"), nullptr); }),
              UNIMPLEMENTED_DOM_ERR);
    EXPECT_EQ(domCode([&] { implementation.createDocumentType(XPString("q"), XPString(),
                                                              XPString()); }),
              UNIMPLEMENTED_DOM_ERR);
}

TEST(XPDOMException, MessagesByCode)
{
    EXPECT_EQ(str(XPDOMException(0).getMessage()), "DOMException");
    EXPECT_EQ(str(XPDOMException(8).getMessage()), "NOT_FOUND_ERR");
    EXPECT_EQ(str(XPDOMException(16).getMessage()), "UNIMPLEMENTED_DOM_ERR");
    // 16 still has its own name, so 17 pins the step to the fallback text.
    EXPECT_EQ(str(XPDOMException(17).getMessage()), "Unknown DOM exception code");
    EXPECT_EQ(domCode([] { XPCheckErr::ThrowDOMException(12); }), 12);
}

TEST(XPElementFactory, BaseFactory)
{
    XPElementFactory orphan;
    EXPECT_EQ(orphan.createElement(XPString("a"), nullptr, XPString("p"), nullptr), nullptr);
    EXPECT_EQ(orphan.createText("t", -1), nullptr);
    EXPECT_EQ(orphan.createDocumentFragment(), nullptr);
    EXPECT_EQ(orphan.createAttr(XPString("a"), XPString(), nullptr), nullptr);
    // The handed-over map is not leaked when nothing is made.
    EXPECT_EQ(orphan.createElement(XPString("a"), new XPNamedNodeMap(nullptr), XPString(),
                                   nullptr),
              nullptr);

    TestDocument document;
    XPElementFactory& factory = document.factory();
    XPElement* prefixed = factory.createElement(XPString("a"), nullptr, XPString("p"), nullptr);
    EXPECT_EQ(str(prefixed->getNodeName()), "p:a");
    EXPECT_EQ(prefixed->getClientTypeInfo(), 0);
    EXPECT_EQ(str(factory.createElement(XPString("a"), nullptr, XPString(), nullptr)
                      ->getNodeName()),
              "a");
    // The explicit length wins over the terminator: 3 of the 6 characters are taken.
    EXPECT_EQ(str(factory.createText("abcdef", 3)->getData()), "abc");
    XPAttr* attribute = factory.createAttr(XPString("l"), XPString("p"), nullptr);
    EXPECT_EQ(str(attribute->getNodeName()), "p:l");
    // An attribute made without a value must still read as a non-null string.
    EXPECT_FALSE(attribute->getNodeValue().isNull());
}

TEST(XPDOMInit, LastTerminateReleasesTheSharedNames)
{
    // References to the shared strings themselves, so that a release shows
    // without filling them again.
    const XPString& text = XPCharacterData::poundText();
    const XPString& comment = XPCharacterData::poundComment();
    const XPString& cdata = XPCharacterData::poundCDATASection();
    EXPECT_EQ(str(text), "#text");
    EXPECT_EQ(str(comment), "#comment");
    EXPECT_EQ(str(cdata), "#cdata-section");

    // Two starts need two stops: the first stop leaves the names filled, and only the second
    // empties them.
    EXPECT_EQ(XPDOMInit(), 1);
    XPDOMInit();
    EXPECT_EQ(XPDOMTerminate(), 1);
    EXPECT_EQ(str(text), "#text");
    EXPECT_EQ(str(comment), "#comment");
    EXPECT_EQ(str(cdata), "#cdata-section");

    EXPECT_EQ(XPDOMTerminate(), 1);
    EXPECT_TRUE(text.isNull());
    EXPECT_TRUE(comment.isNull());
    EXPECT_TRUE(cdata.isNull());
    // The next use fills them again.
    EXPECT_EQ(str(XPCharacterData::poundText()), "#text");
    // The refill goes into the same string object, so references taken before the release stay
    // usable.
    EXPECT_EQ(&text, &XPCharacterData::poundText());
}
