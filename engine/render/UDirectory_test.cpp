// The per-element cache directory: look-ups and slots, making entries in
// use, mask and filter directories, marking changed, and destroying
// elements and directories in either order.
#include "UDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CacheTestSupport.h"
#include "RecordingSVGContext.h"
#include "RootUDirectoryEntry.h"
#include "SVGCache.h"
#include "SVGDrawDocument.h"
#include "SVGElementTestSupport.h"
#include "SVGSavedFilterOffscreen.h"
#include "SVGTestTables.h"
#include "SVGUseUDirectoryEntry.h"
#include "UDirectoryEntryList.h"
#include "UDirectoryOperations.h"

using rendertest::CountingItem;

namespace {

// An element whose render cache is the test's; a use element makes its
// instance directory as its entry.
class DirectoryElement : public svgtest::TestElement {
public:
    using TestElement::TestElement;

    SVGCache* getSVGCache() const override { return cache; }
    // With drawsInstances set, the entry made is itself a directory. That is what lets the tests
    // cast the result of findEntry to UDirectory* for use elements.
    UDirectoryEntry* createUDirectoryEntry(UDirectory* directory) override
    {
        if (drawsInstances)
            return new SVGUseUDirectoryEntry(directory, this);
        return TestElement::createUDirectoryEntry(directory);
    }

    // Not owned; make() points it at the fixture's cache.
    SVGCache* cache = nullptr;
    bool drawsInstances = false;
};

// The four cached items of one entry.
struct EntryItems {
    // In the order cacheItemsOf stores them: fill paint server, stroke paint server, fill run,
    // stroke run.
    CountingItem* items[4];

    // Asks for exactly one removal each, so an item taken out twice fails the test just as one
    // left in the cache does.
    bool allRemoved() const
    {
        for (CountingItem* item : items) {
            if (item->removals != 1)
                return false;
        }
        return true;
    }
    bool noneRemoved() const
    {
        for (CountingItem* item : items) {
            if (item->removals != 0)
                return false;
        }
        return true;
    }
};

bool hasNoKeys(const UDirectoryEntry* entry)
{
    return entry->getFillPaintServer() == SVGCacheKey::kNone
           && entry->getStrokePaintServer() == SVGCacheKey::kNone
           && entry->getFillRun() == SVGCacheKey::kNone
           && entry->getStrokeRun() == SVGCacheKey::kNone;
}

// The entries a list holds, in slot order.
std::vector<UDirectoryEntry*> held(const UDirectoryEntryList* list)
{
    std::vector<UDirectoryEntry*> entries;
    // A null list counts as an empty one, and emptied slots are left out, so tests compare only
    // the entries that live.
    for (uint32_t slot = 0; list && slot < list->getCount(); ++slot) {
        if (UDirectoryEntry* entry = list->getEntry(slot))
            entries.push_back(entry);
    }
    return entries;
}

// Member order matters here. Members are destroyed from the last to the first, so the root
// directory goes before the document it was made for, and both go before the cache and the pool.
// Entries that the root still holds can therefore take their items out of a cache that exists.
// Elements a test holds in local variables are gone even earlier, before any fixture member.
class Directory : public ::testing::Test {
protected:
    Directory()
    {
        svgtest::buildLibraryTables();
        // Needed before any entry is asked for: an element without installed operations has no
        // entry list, as the last test shows.
        UDirectoryEntry::installOperations();
        document = std::make_unique<SVGDrawDocument>(&context);
        svgNamespace = document->getNamespaceCatalog()->find(SVGDocument::kSVGNamespace, 0);
        root = std::make_unique<RootUDirectoryEntry>(document.get());
    }
    // Ends any planned allocation failure, even when an assertion left the test early, so that it
    // cannot strike in the next test.
    ~Directory() override { svgFailNthAllocation(0); }

    // Outside the document tree: the test deletes it, or it leaks.
    DirectoryElement* make(const char* name, bool drawsInstances = false)
    {
        auto* element = new DirectoryElement(XPString(name), XPString(), svgNamespace, nullptr,
                                             document.get(), nullptr);
        element->cache = &cache;
        element->drawsInstances = drawsInstances;
        return element;
    }
    // Owned by the document.
    DirectoryElement* makeInTree(const char* name)
    {
        // The svg root is made for the first element that needs it and belongs to the document
        // from then on.
        if (!svgRoot) {
            svgRoot = make("svg");
            document->appendChild(svgRoot);
        }
        DirectoryElement* element = make(name);
        svgRoot->appendChild(element);
        return element;
    }

    // Gives the entry four fresh items and returns them, so that a test can see through their
    // removal counts whether the entry dropped them.
    EntryItems cacheItemsOf(const UDirectoryEntry* entry)
    {
        EntryItems result;
        for (CountingItem*& item : result.items)
            item = pool.make();
        entry->setFillPaintServer(add(result.items[0]));
        entry->setStrokePaintServer(add(result.items[1]));
        entry->setFillRun(add(result.items[2]));
        entry->setStrokeRun(add(result.items[3]));
        return result;
    }
    SVGCacheKey add(CountingItem* item)
    {
        const SVGCacheKey key = cache.AddCacheItem(item, 1);
        // Unlocked at once, so that the test holds no lock on the item when its entry later drops
        // it.
        cache.UnLockCacheItem(key);
        return key;
    }

    rendertest::ItemPool pool;
    SVGCache cache{1 << 20, 1 << 19};
    svgtest::RecordingSVGContext context;
    std::unique_ptr<SVGDrawDocument> document;
    const XPNamespace* svgNamespace = nullptr;
    DirectoryElement* svgRoot = nullptr;
    std::unique_ptr<RootUDirectoryEntry> root;
};

TEST_F(Directory, ANewEntry)
{
    std::unique_ptr<DirectoryElement> element(make("rect"));
    // In the root a flag of 0 only looks up; the entry appears with kCreate on the next line.
    EXPECT_EQ(nullptr, root->findEntry(element.get(), 0));
    UDirectoryEntry* entry = root->findEntry(element.get(), UDirectory::kCreate);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(root.get(), entry->getParent());
    EXPECT_EQ(element.get(), entry->getDrawNode());
    EXPECT_TRUE(entry->isChanged());
    // The empty rectangle is inverted, with the largest int16_t in its first pair and the smallest
    // in its second. Taking minima and maxima with a real rectangle then gives that rectangle
    // unchanged.
    EXPECT_EQ(SVGInt16Rect(32767, 32767, -32768, -32768), *entry->getBoundsDev());
    EXPECT_EQ(0, entry->getLayoutStatus());
    EXPECT_TRUE(hasNoKeys(entry));
    EXPECT_EQ(nullptr, entry->getSavedFilterOffscreen());
    EXPECT_EQ(std::vector<UDirectoryEntry*>{entry}, held(element->getUDirectoryEntryList()));
    // The same look-up that gave null above now finds the entry, so it was listed as well as made.
    EXPECT_EQ(entry, root->findEntry(element.get(), 0));

    entry->setLayout(SVGLayout{SVGInt16Rect(1, 2, 3, 4), 3});
    entry->markAsUnchanged();
    EXPECT_FALSE(entry->isChanged());
    EXPECT_EQ(SVGInt16Rect(1, 2, 3, 4), entry->getLayout().rect);
    EXPECT_EQ(3, entry->getLayout().status);
    EXPECT_EQ(document.get(), root->getSVGDocument());
    EXPECT_EQ(nullptr, root->getParent());
    EXPECT_EQ(nullptr, root->getDrawNode());
}

TEST_F(Directory, UseDirectoriesMakeEntriesUnlessForbidden)
{
    std::unique_ptr<DirectoryElement> use(make("use", true));
    std::unique_ptr<DirectoryElement> target(make("rect"));
    // The dynamic cast proves that the directory asked the element for its entry, since a plain
    // UDirectoryEntry would give null here.
    auto* instance = dynamic_cast<SVGUseUDirectoryEntry*>(
        root->findEntry(use.get(), UDirectory::kCreate));
    ASSERT_NE(nullptr, instance);
    // In a use directory a flag of 0 makes the missing entry, the reverse of the root, so
    // kDoNotCreate is needed for a pure look-up.
    EXPECT_EQ(nullptr, instance->findEntry(target.get(), UDirectory::kDoNotCreate));
    UDirectoryEntry* entry = instance->findEntry(target.get(), 0);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(instance, entry->getParent());
    EXPECT_EQ(entry, instance->findEntry(target.get(), UDirectory::kDoNotCreate));
}

TEST_F(Directory, LookUpsStartWhereTheLastOneSucceeded)
{
    std::vector<std::unique_ptr<DirectoryElement>> elements;
    std::vector<UDirectoryEntry*> entries;
    // Fifty children outgrow the first array of 4 slots, so the list is also moved to larger
    // arrays while entries are being added.
    for (int i = 0; i < 50; ++i) {
        elements.emplace_back(make("rect"));
        entries.push_back(root->findEntry(elements.back().get(), UDirectory::kCreate));
        ASSERT_NE(nullptr, entries.back());
    }
    const UDirectoryEntryList& children = root->getChildren();
    EXPECT_EQ(50u, children.getCount());
    EXPECT_GE(children.getCapacity(), 50u);

    for (uint32_t i = 0; i < 50; ++i) {
        ASSERT_EQ(entries[i], root->findEntry(elements[i].get(), 0));
        // The children's search position must follow each success, even if the look-up was
        // answered from the element's own list; startNextSearchAt exists for that case.
        EXPECT_EQ(i, children.getSearchPosition());
        // Again: the first slot tried holds it.
        ASSERT_EQ(entries[i], root->findEntry(elements[i].get(), 0));
        EXPECT_EQ(i, children.getSearchPosition());
    }
    // From the last position round to the first.
    ASSERT_EQ(entries[3], root->findEntry(elements[3].get(), 0));
    // The last success was in slot 49, so the position has to go back and not only forward.
    EXPECT_EQ(3u, children.getSearchPosition());
}

TEST_F(Directory, EachDirectoryFindsItsOwnEntryWhicheverListIsShorter)
{
    // One shape drawn in ten use instances and in a root of many children:
    // a look-up in the root goes through the shape's shorter list, one in
    // an instance through the instance's; each finds its own entry, and
    // finds it again rather than making another.
    std::vector<std::unique_ptr<DirectoryElement>> others;
    // These 30 and the 10 use elements below give the root 40 children before the shape joins
    // them, against 10 entries in the shape's list by then. Each instance, on the other hand, has
    // a single child, so the shorter list is the other one there.
    for (int i = 0; i < 30; ++i) {
        others.emplace_back(make("rect"));
        ASSERT_NE(nullptr, root->findEntry(others.back().get(), UDirectory::kCreate));
    }
    std::unique_ptr<DirectoryElement> shape(make("path"));
    std::vector<std::unique_ptr<DirectoryElement>> uses;
    std::vector<UDirectory*> instances;
    std::vector<UDirectoryEntry*> inInstances;
    for (int i = 0; i < 10; ++i) {
        uses.emplace_back(make("use", true));
        instances.push_back(static_cast<UDirectory*>(root->findEntry(uses.back().get(), UDirectory::kCreate)));
        inInstances.push_back(instances.back()->findEntry(shape.get(), 0));
        ASSERT_NE(nullptr, inInstances.back());
    }
    UDirectoryEntry* inRoot = root->findEntry(shape.get(), UDirectory::kCreate);
    ASSERT_NE(nullptr, inRoot);
    EXPECT_EQ(root.get(), inRoot->getParent());
    EXPECT_EQ(inRoot, root->findEntry(shape.get(), UDirectory::kDoNotCreate));
    // However the entry was found, the root's own search position must now stand on its slot.
    EXPECT_EQ(inRoot, root->getChildren().getEntry(root->getChildren().getSearchPosition()));
    for (size_t i = 0; i < instances.size(); ++i) {
        // kCreate must return the entry already there; a second one would show in the count of 11
        // below, which is ten instances plus the root.
        EXPECT_EQ(inInstances[i], instances[i]->findEntry(shape.get(), UDirectory::kCreate)) << i;
        EXPECT_EQ(instances[i], inInstances[i]->getParent()) << i;
    }
    EXPECT_EQ(11u, held(shape->getUDirectoryEntryList()).size());
    // This element has an entry, but in the root. A look-up that went by the element alone would
    // wrongly return it here.
    EXPECT_EQ(nullptr, instances[0]->findEntry(others[0].get(), UDirectory::kDoNotCreate));
}

TEST_F(Directory, AnEmptiedSlotIsFilledFirst)
{
    std::unique_ptr<DirectoryElement> a(make("rect"));
    std::unique_ptr<DirectoryElement> b(make("rect"));
    std::unique_ptr<DirectoryElement> c(make("rect"));
    std::unique_ptr<DirectoryElement> d(make("rect"));
    for (DirectoryElement* element : {a.get(), b.get(), c.get()})
        root->findEntry(element, UDirectory::kCreate);
    // Deleting the element destroys its entry, which empties slot 1 of the root's children. The
    // count stays 3 because it includes emptied slots, and the entry of c keeps slot 2.
    b.reset();
    const UDirectoryEntryList& children = root->getChildren();
    EXPECT_EQ(3u, children.getCount());
    EXPECT_EQ(nullptr, children.getEntry(1));

    // The first hole is slot 1, so the entry goes there and the next search for a hole starts at
    // slot 2.
    UDirectoryEntry* entry = root->findEntry(d.get(), UDirectory::kCreate);
    EXPECT_EQ(entry, children.getEntry(1));
    EXPECT_EQ(3u, children.getCount());
    // No hole left: the next entry goes to the end.
    std::unique_ptr<DirectoryElement> e(make("rect"));
    // Slot 2 is taken and slot 3 is the count, so the list is compact again and the entry is
    // appended.
    entry = root->findEntry(e.get(), UDirectory::kCreate);
    EXPECT_EQ(4u, children.getCount());
    EXPECT_EQ(entry, children.getEntry(3));
}

TEST_F(Directory, MarkingTheRootChangedDropsTheCachedItemsBelowIt)
{
    std::unique_ptr<DirectoryElement> shape(make("rect"));
    std::unique_ptr<DirectoryElement> use(make("use", true));
    std::unique_ptr<DirectoryElement> inUse(make("circle"));
    std::unique_ptr<DirectoryElement> inMask(make("path"));
    std::unique_ptr<DirectoryElement> inFilter(make("ellipse"));

    UDirectoryEntry* shapeEntry = root->findEntry(shape.get(), UDirectory::kCreate);
    auto* instance = static_cast<UDirectory*>(root->findEntry(use.get(), UDirectory::kCreate));
    UDirectoryEntry* useEntry = instance->findEntry(inUse.get(), 0);
    UDirectoryEntry* maskEntry = shapeEntry->getMaskUDirectory()->findEntry(inMask.get(), 0);
    UDirectoryEntry* filterEntry =
        shapeEntry->getFilterUDirectory()->findEntry(inFilter.get(), 0);
    // The mask directory sits beside the entry it serves, as another child of the root, and has no
    // element of its own.
    EXPECT_EQ(root.get(), shapeEntry->getMaskUDirectory()->getParent());
    EXPECT_EQ(nullptr, shapeEntry->getMaskUDirectory()->getDrawNode());

    // The instance directory is listed too, because a directory is an entry with cached items of
    // its own.
    const std::vector<UDirectoryEntry*> entries{shapeEntry, instance, useEntry, maskEntry,
                                                filterEntry};
    std::vector<EntryItems> items;
    for (UDirectoryEntry* entry : entries) {
        items.push_back(cacheItemsOf(entry));
        entry->setLayout(SVGLayout{SVGInt16Rect(0, 0, 1, 1), 3});
        entry->markAsUnchanged();
    }
    auto* saved = new SVGSavedFilterOffscreen(SVGRectangle{0, 0, 1, 1}, 1, 1, 4,
                                              static_cast<unsigned char*>(svg_malloc(4)));
    shapeEntry->setSavedFilterOffscreen(saved);
    // Five entries with four items each.
    EXPECT_EQ(20, cache.getEntryCount());

    // What the mask and filter hold can be reached twice: through the shape's entry, which marks
    // its two directories, and through the root's children, where those directories also sit.
    // allRemoved still expects one removal per item, so a second marking has to find the keys
    // already cleared.
    root->markAsChanged();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(entries[i]->isChanged());
        EXPECT_EQ(0, entries[i]->getLayoutStatus());
        EXPECT_TRUE(hasNoKeys(entries[i]));
        EXPECT_TRUE(items[i].allRemoved());
    }
    // The items have left the cache itself; the entries have not merely forgotten their keys.
    EXPECT_EQ(0, cache.getEntryCount());
    // Marking keeps the saved filter result, which goes only when it is replaced or its entry is
    // destroyed.
    EXPECT_EQ(saved, shapeEntry->getSavedFilterOffscreen());
}

TEST_F(Directory, MarkingAnElementChangedMarksEveryInstanceOfIt)
{
    std::unique_ptr<DirectoryElement> use(make("use", true));
    std::unique_ptr<DirectoryElement> shape(make("rect"));
    std::unique_ptr<DirectoryElement> other(make("rect"));
    auto* instance = static_cast<UDirectory*>(root->findEntry(use.get(), UDirectory::kCreate));
    const EntryItems inRoot = cacheItemsOf(root->findEntry(shape.get(), UDirectory::kCreate));
    const EntryItems inInstance = cacheItemsOf(instance->findEntry(shape.get(), 0));
    const EntryItems untouched = cacheItemsOf(root->findEntry(other.get(), UDirectory::kCreate));

    // Marking goes through the shape's own list and so reaches its entries in both directories.
    // The other rectangle shares the root with it and must keep its items, which shows that the
    // root as a whole was not marked.
    shape->markAsChanged();
    EXPECT_TRUE(inRoot.allRemoved());
    EXPECT_TRUE(inInstance.allRemoved());
    EXPECT_TRUE(untouched.noneRemoved());
}

TEST_F(Directory, ASavedFilterResultBelongsToItsEntry)
{
    std::unique_ptr<DirectoryElement> shape(make("rect"));
    UDirectoryEntry* entry = root->findEntry(shape.get(), UDirectory::kCreate);
    EXPECT_EQ(nullptr, entry->getSavedFilterOffscreen());
    // Setting null on an entry that has no result must be harmless.
    entry->setSavedFilterOffscreen(nullptr);
    EXPECT_EQ(nullptr, entry->getSavedFilterOffscreen());

    const auto result = [] {
        // The buffer matches the figures passed with it: 4 times 12 is 48 bytes.
        return new SVGSavedFilterOffscreen(SVGRectangle{1, 2, 3, 4}, 3, 4, 12,
                                           static_cast<unsigned char*>(svg_malloc(48)));
    };
    SVGSavedFilterOffscreen* first = result();
    entry->setSavedFilterOffscreen(first);
    // Setting the same result again must not free it as the previous one; the width read below
    // would otherwise come from freed memory.
    entry->setSavedFilterOffscreen(first);
    EXPECT_EQ(first, entry->getSavedFilterOffscreen());
    EXPECT_EQ(3, first->getPixelWidth());
    // A new result frees the one before; the entry frees the last (the
    // leak checker sees any that stays).
    entry->setSavedFilterOffscreen(result());
    EXPECT_NE(nullptr, entry->getSavedFilterOffscreen());
}

TEST_F(Directory, AnElementWithEntriesInThreeDirectoriesLeavesThemAll)
{
    // A plain pointer, because the test itself deletes this element while the directories are
    // still in use.
    DirectoryElement* shape = make("rect");
    std::unique_ptr<DirectoryElement> use(make("use", true));
    std::unique_ptr<DirectoryElement> masked(make("g"));

    UDirectoryEntry* inRoot = root->findEntry(shape, UDirectory::kCreate);
    auto* instance = static_cast<UDirectory*>(root->findEntry(use.get(), UDirectory::kCreate));
    UDirectoryEntry* inInstance = instance->findEntry(shape, 0);
    UDirectory* mask = root->findEntry(masked.get(), UDirectory::kCreate)->getMaskUDirectory();
    UDirectoryEntry* inMask = mask->findEntry(shape, 0);
    // Slot order is the order of making, as no slot has been emptied yet.
    EXPECT_EQ((std::vector<UDirectoryEntry*>{inRoot, inInstance, inMask}),
              held(shape->getUDirectoryEntryList()));

    // The element's list destroys all three entries and takes each out of its directory, so
    // inRoot, inInstance and inMask must not be followed afterwards. The comparisons below read
    // only entries the directories still hold.
    delete shape;
    for (const UDirectory* directory : {static_cast<UDirectory*>(root.get()), instance, mask}) {
        for (UDirectoryEntry* entry : held(&directory->getChildren()))
            EXPECT_NE(shape, entry->getDrawNode());
    }
    EXPECT_EQ(0u, held(&mask->getChildren()).size());
    // The directories go later without touching the dead entries.
    root.reset();
}

TEST_F(Directory, ADirectoryTakesItsEntriesOutOfTheirElements)
{
    std::unique_ptr<DirectoryElement> use(make("use", true));
    std::unique_ptr<DirectoryElement> shape(make("rect"));
    std::unique_ptr<DirectoryElement> masked(make("g"));
    auto* instance = static_cast<UDirectory*>(root->findEntry(use.get(), UDirectory::kCreate));
    instance->findEntry(shape.get(), 0);
    UDirectoryEntry* maskedEntry = instance->findEntry(masked.get(), 0);
    // The mask directory becomes a child of the instance, next to maskedEntry. The shape thus has
    // entries at three depths: in the root, in the instance and in the mask directory inside the
    // instance.
    maskedEntry->getMaskUDirectory()->findEntry(shape.get(), 0);
    const EntryItems items = cacheItemsOf(root->findEntry(shape.get(), UDirectory::kCreate));
    EXPECT_EQ(3u, held(shape->getUDirectoryEntryList()).size());

    // Destruction runs down from the root: the instance goes as its child, and the instance's own
    // children go with it. Each entry leaves its element's list on the way, while the elements
    // live on.
    root.reset();
    for (DirectoryElement* element : {use.get(), shape.get(), masked.get()})
        EXPECT_TRUE(held(element->getUDirectoryEntryList()).empty());
    EXPECT_TRUE(items.allRemoved());
    // The elements' lists take new entries as before.
    RootUDirectoryEntry again(document.get());
    // The lists are now all holes, and a new entry must find a place in them. The second root is
    // declared after the elements, so it is destroyed before them.
    EXPECT_NE(nullptr, again.findEntry(shape.get(), UDirectory::kCreate));
}

TEST_F(Directory, AUseDrawnInsideItsOwnInstance)
{
    // Its list holds its instance directory and its entry inside that
    // directory; either side can go first.
    for (bool elementFirst : {true, false}) {
        SCOPED_TRACE(elementFirst);
        auto directory = std::make_unique<RootUDirectoryEntry>(document.get());
        std::unique_ptr<DirectoryElement> use(make("use", true));
        auto* instance =
            static_cast<UDirectory*>(directory->findEntry(use.get(), UDirectory::kCreate));
        // The use element now holds its instance directory in slot 0 and this inner entry in slot
        // 1 of the same list.
        UDirectoryEntry* inner = instance->findEntry(use.get(), 0);
        ASSERT_NE(nullptr, inner);
        EXPECT_EQ(2u, held(use->getUDirectoryEntryList()).size());
        if (elementFirst) {
            // Deleting slot 0 destroys the instance directory and with it the inner entry, which
            // empties slot 1 of the list being destroyed. The destructor then reads null there and
            // skips it; a pointer read earlier would be deleted twice.
            use.reset();
            EXPECT_TRUE(held(&directory->getChildren()).empty());
        } else {
            // The root takes the instance out of the element's list and deletes it, and the
            // instance does the same for the inner entry.
            directory.reset();
            EXPECT_TRUE(held(use->getUDirectoryEntryList()).empty());
        }
    }
}

TEST_F(Directory, AnElementLeavingTheDocumentDropsItsEntries)
{
    DirectoryElement* shape = makeInTree("rect");
    UDirectoryEntry* entry = root->findEntry(shape, UDirectory::kCreate);
    const EntryItems items = cacheItemsOf(entry);
    // The element is still alive in `removed`, so it is leaving the document, and not its
    // destruction, that drops the entries. `entry` is dangling from here on.
    std::unique_ptr<XPNode> removed(svgRoot->removeChild(shape));
    EXPECT_TRUE(held(&root->getChildren()).empty());
    EXPECT_TRUE(items.allRemoved());
}

TEST_F(Directory, AnEntryThatCannotBeListedTwiceIsListedNowhere)
{
    std::unique_ptr<DirectoryElement> shape(make("rect"));
    std::unique_ptr<DirectoryElement> other(make("rect"));
    std::unique_ptr<DirectoryElement> use(make("use", true));
    UDirectoryEntry* first = root->findEntry(other.get(), UDirectory::kCreate);
    auto* instance = static_cast<UDirectory*>(root->findEntry(use.get(), UDirectory::kCreate));
    // Asking for the list now has it made in advance, so that it is not among the allocations
    // counted below.
    ASSERT_NE(nullptr, shape->getUDirectoryEntryList());

    // Making the entry fails.
    svgFailNthAllocation(1);
    EXPECT_EQ(nullptr, root->findEntry(shape.get(), UDirectory::kCreate));
    // The element's list cannot get its first slots.
    svgFailNthAllocation(2);
    // The first allocation makes the entry and the second would be the array of the shape's list.
    // The entry must then be destroyed without staying in either list.
    EXPECT_EQ(nullptr, root->findEntry(shape.get(), UDirectory::kCreate));
    svgFailNthAllocation(0);
    EXPECT_TRUE(held(shape->getUDirectoryEntryList()).empty());
    // The root's children are the same two entries as before the failures.
    EXPECT_EQ((std::vector<UDirectoryEntry*>{first, instance}), held(&root->getChildren()));

    // The instance directory cannot get its first slots, after the
    // element's list took the entry.
    UDirectoryEntry* inRoot = root->findEntry(shape.get(), UDirectory::kCreate);
    svgFailNthAllocation(2);
    // The shape's list has room left in its first array of 4, so the second allocation is the
    // instance's first array. The shape's list has to give the entry back, which leaves only the
    // one in the root.
    EXPECT_EQ(nullptr, instance->findEntry(shape.get(), 0));
    svgFailNthAllocation(0);
    EXPECT_EQ(std::vector<UDirectoryEntry*>{inRoot}, held(shape->getUDirectoryEntryList()));
    EXPECT_TRUE(held(&instance->getChildren()).empty());

    // The instance goes first, then the element: nothing dangles.
    root.reset();
    // The shape's list must be free of entries that died with the root, or its destructor would
    // delete them again.
    shape.reset();
}

TEST_F(Directory, EntriesKnowTheirSlotsSoLongListsAreLeftWithoutSearches)
{
    // One element drawn in many instances (a symbol used everywhere) has
    // a long list of entries; a document closing takes every entry out of
    // it one at a time. That stays linear only while every entry knows the
    // slot it holds, through removals and the reuse of emptied slots.
    std::unique_ptr<DirectoryElement> shape(make("rect"));
    std::vector<std::unique_ptr<SVGUseUDirectoryEntry>> instances;
    const auto addInstances = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Made directly and owned by the vector: the root is named as parent, but its children
            // list does not hold these directories. They have no element either, so only the
            // shape's list grows long.
            instances.emplace_back(new SVGUseUDirectoryEntry(root.get(), nullptr));
            ASSERT_NE(nullptr, instances.back()->findEntry(shape.get(), 0));
        }
    };
    addInstances(500);
    // Every third index from 0 to 498 goes, which makes 167 holes in the shape's list.
    for (size_t i = 0; i < instances.size(); i += 3)
        instances[i].reset();
    // The first 167 new entries fill the holes and the other 33 are appended in slots 500 to 532,
    // so slots no longer follow the order of the instances.
    addInstances(200);

    const UDirectoryEntryList* entries = shape->getUDirectoryEntryList();
    ASSERT_NE(nullptr, entries);
    uint32_t heldCount = 0;
    for (uint32_t slot = 0; slot < entries->getCount(); ++slot) {
        if (const UDirectoryEntry* entry = entries->getEntry(slot)) {
            // Both remembered slots are checked, the one in the element's list and the one among
            // the directory's children, because each list relies on its own.
            EXPECT_EQ(slot, entry->getSlotInElementList());
            const UDirectoryEntryList& siblings = entry->getParent()->getChildren();
            EXPECT_EQ(entry, siblings.getEntry(entry->getSlotInDirectory()));
            ++heldCount;
        }
    }
    EXPECT_EQ(700u - 167u, heldCount);
    // Each instance destroys its one entry, which leaves the shape's list through its remembered
    // slot.
    instances.clear();
    EXPECT_TRUE(held(shape->getUDirectoryEntryList()).empty());
}

TEST_F(Directory, WithoutInstalledOperationsAnElementHasNoEntries)
{
    UDirectoryOperations::install(nullptr);
    std::unique_ptr<DirectoryElement> shape(make("rect"));
    EXPECT_EQ(nullptr, shape->getUDirectoryEntryList());
    EXPECT_EQ(nullptr, shape->createUDirectoryEntry(root.get()));
    // The root cannot make the entry itself; it needs the element for that, so kCreate gives null
    // too.
    EXPECT_EQ(nullptr, root->findEntry(shape.get(), UDirectory::kCreate));
    // With no list to mark, this must simply do nothing.
    shape->markAsChanged();
    // Put back before the shape, the root and the document are destroyed, so their clean-up runs
    // with the operations in place.
    UDirectoryEntry::installOperations();
}

} // namespace
