/*
 * Checks a chained catalogue of namespace records through fixed scenarios and one long
 * pseudo-random run. The fixed tests add records, change them and release them, and compare the
 * answers before and after, so the order of calls inside a test is part of what it proves. New
 * records go to the head of the chain, and a release takes the head away. The last test changes a
 * catalogue step by step and compares its lookups, and those of a fresh copy, with simple walks
 * over the same chain.
 */
#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPNamespace.h"

using namespace domtest;

TEST(XPNamespaceCollection, StandardRegistrationsAndVersionQueries)
{
    TestDocument document;
    XPNamespaceCollection* catalog = document.getNamespaceCatalog();

    // Version 0 asks for the highest version on record, which is why the answer here is version 2
    // while the query for version 1 below finds the draft URI.
    const XPNamespace* xlink = catalog->getNamespace(kNamespaceTypeXLink, 0);
    ASSERT_NE(xlink, nullptr);
    EXPECT_EQ(xlink->getVersion(), 2);
    EXPECT_EQ(str(xlink->getURI()), kXLinkNamespaceURI);
    EXPECT_EQ(str(catalog->getNamespace(kNamespaceTypeXLink, 1)->getURI()),
              kXLinkDraftNamespaceURI);
    EXPECT_EQ(catalog->findHighestNamespaceVersion(77), 1);

    // A document made with a null context still has a catalogue to query, but no root element
    // record in it.
    XPDocument bare(nullptr);
    EXPECT_EQ(bare.getNamespaceCatalog()->getNamespace(kNamespaceTypeRootElement, 0), nullptr);
}

TEST(XPNamespaceCollection, RootElementCacheAnswersEveryVersion)
{
    XPNamespaceCollection catalog;
    const XPNamespace* draft = catalog.addFamiliarNamespace("", "urn:draft", 64, 1);
    const XPNamespace* final = catalog.addFamiliarNamespace("", "urn:final", 64, 2);
    // This query comes before the one for version 1 because it is the one that caches the record.
    EXPECT_EQ(catalog.getNamespace(64, 0), final);
    // Once cached, the highest record answers whatever version is asked.
    EXPECT_EQ(catalog.getNamespace(64, 1), final);
    EXPECT_NE(draft, final);

    // The record is renumbered in place, so the pointer held in final stays usable and shows the
    // new type. The cached answer has to go as well, or the query for version 0 would still return
    // final instead of draft.
    catalog.makeUnfamiliar(64, 2);
    EXPECT_EQ(final->getType(), 256);
    EXPECT_EQ(catalog.getNamespace(64, 0), draft);
}

TEST(XPNamespaceCollection, UnfamiliarNamespacesReuseOrNumberInOrder)
{
    XPNamespaceCollection catalog;
    catalog.addFamiliarNamespace("xlink", kXLinkNamespaceURI, kNamespaceTypeXLink, 2);

    // With reuse allowed, a known URI returns the existing record unchanged: the prefix stays
    // "xlink" and the "x" passed in is not stored.
    const XPNamespace* known = catalog.addUnfamiliarNamespace("x", kXLinkNamespaceURI, true);
    EXPECT_EQ(known->getType(), kNamespaceTypeXLink);
    EXPECT_EQ(str(known->getPrefix()), "xlink");

    // Generated types count up from 256. The reused record above took no number, so the first new
    // one still gets 256.
    EXPECT_EQ(catalog.addUnfamiliarNamespace("a", "urn:a", true)->getType(), 256);
    EXPECT_EQ(catalog.addUnfamiliarNamespace("b", "urn:b", true)->getType(), 257);
    // Without reuse a record is always added.
    const XPNamespace* again = catalog.addUnfamiliarNamespace("a", "urn:a", false);
    EXPECT_EQ(again->getType(), 258);
    // The newest record is the head of the chain, which the release order and the shadowing rules
    // in the later tests build on.
    EXPECT_EQ(catalog.getFirstNamespace(), again);
}

TEST(XPNamespaceCollection, ReleaseFirstAndDeepCopy)
{
    XPNamespaceCollection catalog;
    catalog.addFamiliarNamespace("p", "urn:one", 3, 1);
    catalog.addUnfamiliarNamespace("q", "urn:two", false);
    catalog.getNamespace(3, 0);  // fills the cache

    // The copy is taken while the source has a cached answer and a chain of two records, "q" with
    // generated type 256 ahead of "p" with type 3.
    XPNamespaceCollection copy(catalog);
    const XPNamespace* a = catalog.getFirstNamespace();
    const XPNamespace* b = copy.getFirstNamespace();
    // The loop stops as soon as either chain ends, so the two null checks after it are what prove
    // that the chains have the same length.
    for (; a && b; a = a->getNext(), b = b->getNext()) {
        EXPECT_NE(a, b);
        EXPECT_EQ(str(a->getURI()), str(b->getURI()));
        EXPECT_EQ(a->getType(), b->getType());
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    // The copy's counter continues from the source's.
    EXPECT_EQ(copy.registerUnfamiliarNamespaceType(), 257);

    // This removes "q", the later addition, and leaves "urn:one" at the head.
    catalog.releaseFirstNamespace();
    EXPECT_EQ(str(catalog.getFirstNamespace()->getURI()), "urn:one");
    catalog.releaseFirstNamespace();
    catalog.releaseFirstNamespace();  // empty: nothing happens
    EXPECT_EQ(catalog.getFirstNamespace(), nullptr);
    // The lookup for type 3 was cached before its record was released, so a cache that is not
    // cleared on release would return a pointer to a dead record here.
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
    // The copy has records of its own, so the test compares the prefix and not the pointer to
    // inner.
    EXPECT_EQ(str(copy.find("urn:x")->getPrefix()), "b");

    scopes.releaseFirstNamespace();
    EXPECT_EQ(scopes.find(XPString("urn:x")), outer);
    // This removes "e", the only record with an empty URI, so the next lookup finds nothing
    // although "a" is still in the chain.
    scopes.releaseFirstNamespace();
    EXPECT_EQ(scopes.find(XPString("")), nullptr);
    scopes.releaseFirstNamespace();
    EXPECT_EQ(scopes.find("urn:x"), nullptr);
    // The source is empty by now. The copy can still answer only because its lookup leads to its
    // own record and not to one the source has released.
    EXPECT_EQ(str(copy.find("urn:x")->getPrefix()), "b");
}

namespace {

// The answers of the plain walks the lookups stand for.
const XPNamespace* walkURI(const XPNamespaceCollection& c, const XPString& uri, bool preferPrefixed)
{
    // Holds the newest record without a prefix, returned only if no prefixed one turns up. With an
    // unprefixed "urn:a" record ahead of a "p" record for the same URI, preferPrefixed returns the
    // "p" record, and otherwise the first one wins.
    const XPNamespace* newest = nullptr;
    for (const XPNamespace* r = c.getFirstNamespace(); r; r = r->getNext()) {
        if (r->getURI() != uri)
            continue;
        if (!preferPrefixed || !r->getPrefix().empty())
            return r;
        if (!newest)
            newest = r;
    }
    return newest;
}

// Walks from the head, so of several records with one prefix the newest is returned, and null if
// there is none.
const XPNamespace* walkPrefix(const XPNamespaceCollection& c, const XPString& prefix)
{
    for (const XPNamespace* r = c.getFirstNamespace(); r; r = r->getNext()) {
        if (r->getPrefix() == prefix)
            return r;
    }
    return nullptr;
}

// Version 0 asks for the highest version of the type, and any other value must match exactly.
const XPNamespace* walkType(const XPNamespaceCollection& c, ENamespaceType type, ENamespaceVersion version)
{
    const XPNamespace* highest = nullptr;
    for (const XPNamespace* r = c.getFirstNamespace(); r; r = r->getNext()) {
        if (r->getType() != type)
            continue;
        if (version != 0 && r->getVersion() == version)
            return r;
        // The strict comparison keeps the record nearer the head when two have the same version,
        // so the newest wins a tie.
        if (version == 0 && (!highest || r->getVersion() > highest->getVersion()))
            highest = r;
    }
    return version == 0 ? highest : nullptr;
}

} // namespace

// The indexes and remembered answers behind the lookups must answer as the
// walks of the chain do, whatever order records come, change and go in.
TEST(XPNamespaceCollection, IndexedLookupsAnswerAsTheWalksDo)
{
    // The value pools are small so that URIs, prefixes and types collide often. 300 lies above
    // 256, where generated types begin, so a generated type can also come to equal a listed one.
    const XPString uris[] = {XPString("urn:a"), XPString("urn:b"), XPString("urn:c"), XPString("")};
    const XPString prefixes[] = {XPString(""), XPString("p"), XPString("q")};
    const ENamespaceType types[] = {5, 6, 70, 300};
    // The seed is fixed, so a step number printed by a failed assertion can be reached again by
    // rerunning the same build.
    uint32_t state = 99;
    const auto next = [&](uint32_t n) {
        // A linear congruential generator that relies on unsigned wraparound. Its low bits repeat
        // after short periods, so the low eight are dropped before the remainder gives a value
        // from 0 to n - 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    XPNamespaceCollection catalog;
    for (int step = 0; step < 2000; ++step) {
        switch (next(6)) {
        case 0:
        case 1:
            catalog.addFamiliarNamespace(prefixes[next(3)], uris[next(4)], types[next(4)],
                                         static_cast<ENamespaceVersion>(1 + next(3)));
            break;
        case 2:
            catalog.addUnfamiliarNamespace(prefixes[next(3)], uris[next(4)], next(2) == 0);
            break;
        case 3:
            catalog.releaseFirstNamespace();
            break;
        case 4: {
            XPNamespace* record = catalog.getFirstNamespace();
            // On a chain shorter than the skip, record ends up null: with two records and a skip
            // of 3 the loop stops after two moves. retype is therefore also exercised with null.
            for (uint32_t skip = next(4); record && skip; --skip)
                record = record->getNext();
            catalog.retype(record, types[next(4)], static_cast<ENamespaceVersion>(1 + next(3)));
            break;
        }
        default:
            // The version runs from 0 to 3 here, and the type and version picked may have no
            // record at all.
            catalog.makeUnfamiliar(types[next(4)], static_cast<ENamespaceVersion>(next(4)));
            break;
        }
        const XPNamespaceCollection copy(catalog);
        // The cast gives both list entries the same pointer type, which the braced list needs.
        // Both catalogues are queried after each step, so an answer remembered from an earlier
        // step shows up as soon as it is stale.
        for (const XPNamespaceCollection* c : {static_cast<const XPNamespaceCollection*>(&catalog), &copy}) {
            for (const XPString& uri : uris) {
                ASSERT_EQ(c->find(uri), walkURI(*c, uri, false)) << "step " << step;
                ASSERT_EQ(c->findPrefixedFirst(uri), walkURI(*c, uri, true)) << "step " << step;
            }
            for (const XPString& prefix : prefixes)
                ASSERT_EQ(c->findByPrefix(prefix), walkPrefix(*c, prefix)) << "step " << step;
            for (ENamespaceType type : types) {
                for (ENamespaceVersion version = 0; version <= 3; ++version)
                    ASSERT_EQ(c->find(type, version), walkType(*c, type, version)) << "step " << step;
            }
        }
    }
}
