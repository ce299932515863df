#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPNamespace.h"

using namespace domtest;

TEST(XPNamespaceCollection, StandardRegistrationsAndVersionQueries)
{
    TestDocument document;
    XPNamespaceCollection* catalog = document.getNamespaceCatalog();

    const XPNamespace* xlink = catalog->getNamespace(kNamespaceTypeXLink, 0);
    ASSERT_NE(xlink, nullptr);
    EXPECT_EQ(xlink->getVersion(), 2);
    EXPECT_EQ(str(xlink->getURI()), kXLinkNamespaceURI);
    EXPECT_EQ(str(catalog->getNamespace(kNamespaceTypeXLink, 1)->getURI()),
              kXLinkDraftNamespaceURI);
    EXPECT_EQ(catalog->findHighestNamespaceVersion(77), 1);

    XPDocument bare(nullptr);
    EXPECT_EQ(bare.getNamespaceCatalog()->getNamespace(kNamespaceTypeRootElement, 0), nullptr);
}

TEST(XPNamespaceCollection, RootElementCacheAnswersEveryVersion)
{
    XPNamespaceCollection catalog;
    const XPNamespace* draft = catalog.addFamiliarNamespace("", "urn:draft", 64, 1);
    const XPNamespace* final = catalog.addFamiliarNamespace("", "urn:final", 64, 2);
    EXPECT_EQ(catalog.getNamespace(64, 0), final);
    // Once cached, the highest record answers whatever version is asked.
    EXPECT_EQ(catalog.getNamespace(64, 1), final);
    EXPECT_NE(draft, final);

    catalog.makeUnfamiliar(64, 2);
    EXPECT_EQ(final->getType(), 256);
    EXPECT_EQ(catalog.getNamespace(64, 0), draft);
}

TEST(XPNamespaceCollection, UnfamiliarNamespacesReuseOrNumberInOrder)
{
    XPNamespaceCollection catalog;
    catalog.addFamiliarNamespace("xlink", kXLinkNamespaceURI, kNamespaceTypeXLink, 2);

    const XPNamespace* known = catalog.addUnfamiliarNamespace("x", kXLinkNamespaceURI, true);
    EXPECT_EQ(known->getType(), kNamespaceTypeXLink);
    EXPECT_EQ(str(known->getPrefix()), "xlink");

    EXPECT_EQ(catalog.addUnfamiliarNamespace("a", "urn:a", true)->getType(), 256);
    EXPECT_EQ(catalog.addUnfamiliarNamespace("b", "urn:b", true)->getType(), 257);
    // Without reuse a record is always added.
    const XPNamespace* again = catalog.addUnfamiliarNamespace("a", "urn:a", false);
    EXPECT_EQ(again->getType(), 258);
    EXPECT_EQ(catalog.getFirstNamespace(), again);
}

TEST(XPNamespaceCollection, ReleaseFirstAndDeepCopy)
{
    XPNamespaceCollection catalog;
    catalog.addFamiliarNamespace("p", "urn:one", 3, 1);
    catalog.addUnfamiliarNamespace("q", "urn:two", false);
    catalog.getNamespace(3, 0);  // fills the cache

    XPNamespaceCollection copy(catalog);
    const XPNamespace* a = catalog.getFirstNamespace();
    const XPNamespace* b = copy.getFirstNamespace();
    for (; a && b; a = a->getNext(), b = b->getNext()) {
        EXPECT_NE(a, b);
        EXPECT_EQ(str(a->getURI()), str(b->getURI()));
        EXPECT_EQ(a->getType(), b->getType());
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    // The copy's counter continues from the source's.
    EXPECT_EQ(copy.registerUnfamiliarNamespaceType(), 257);

    catalog.releaseFirstNamespace();
    EXPECT_EQ(str(catalog.getFirstNamespace()->getURI()), "urn:one");
    catalog.releaseFirstNamespace();
    catalog.releaseFirstNamespace();  // empty: nothing happens
    EXPECT_EQ(catalog.getFirstNamespace(), nullptr);
    EXPECT_EQ(catalog.getNamespace(3, 0), nullptr);
}

// Lookups by URI answer the newest record of that URI, also after the
// newest is released (the parser's scopes end innermost first) and in a
// copy; an empty URI is a URI like any other.
TEST(XPNamespaceCollection, FindByURIFollowsShadowingAndRelease)
{
    XPNamespaceCollection scopes;
    const XPNamespace* outer = scopes.addUnfamiliarNamespace("a", "urn:x", false);
    scopes.addUnfamiliarNamespace("e", "", false);
    const XPNamespace* inner = scopes.addUnfamiliarNamespace("b", "urn:x", false);
    EXPECT_EQ(scopes.find(XPString("urn:x")), inner);
    EXPECT_EQ(str(scopes.find(XPString())->getPrefix()), "e");

    XPNamespaceCollection copy(scopes);
    EXPECT_EQ(str(copy.find("urn:x")->getPrefix()), "b");

    scopes.releaseFirstNamespace();
    EXPECT_EQ(scopes.find(XPString("urn:x")), outer);
    scopes.releaseFirstNamespace();
    EXPECT_EQ(scopes.find(XPString("")), nullptr);
    scopes.releaseFirstNamespace();
    EXPECT_EQ(scopes.find("urn:x"), nullptr);
    EXPECT_EQ(str(copy.find("urn:x")->getPrefix()), "b");
}
