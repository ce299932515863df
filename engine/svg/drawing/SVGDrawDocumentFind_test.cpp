// The drawing document's selection and find command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InputDocumentTestSupport.h"
#include "SVGTextSelectionData.h"
#include "UDirectoryOperations.h"
#include "XPBranchWalk.h"
#include "XPNamespace.h"
#include "XPUString.h"

using svgtest::InputDocumentTest;

namespace {

const unsigned int kBackwards = SVGDrawDocument::kFindBackwards;
const unsigned int kMatchCase = SVGDrawDocument::kFindMatchCase;
const unsigned int kWrap = SVGDrawDocument::kFindWrap;

// The text elements of these documents search their character data, the
// data of every text and CDATA node below them in document order, as one
// text (the text layer searches its laid-out characters); their spans are
// searched with them. What is tested here is the document's walk.
class SearchedText : public SVGElementImpl {
public:
    // Takes over every field of the maker's arguments, so these elements are built from the parsed
    // document just as the base class would be.
    explicit SearchedText(const SVGElementArguments& arguments)
        : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                         arguments.document, arguments.traitList)
    {
    }
    SearchedText(const SearchedText& other) = default;
    // Clones stay SearchedText, so a copied text element still answers findNext from its own
    // character data.
    XPNode* cloneNodeShallow() const override { return new SearchedText(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    // Works on one element at a time: position comes in as the index to start from and goes out as
    // the index of the match. On a miss it is left alone, since findInTree resets it before it
    // moves to another node.
    bool findNext(SVGPort*, const XPUString& pattern, unsigned int flags, int* position) override
    {
        if (!position || pattern.unicodeLength() == 0)
            return false;
        XPString data = XPString::emptyNonNullXPString();
        // The walk is bounded by this element, so text of a following sibling never joins the
        // string. A span adds nothing itself, but the text nodes inside it do, which lets a match
        // run across a span's edge.
        for (const XPNode* node = getXPFirstChild(); node;
             node = XPNextInBranch(node, this, true)) {
            const uint16_t type = node->getXPNodeType();
            if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
                data += node->getNodeValue();
        }
        // Indexes are counted in XPUString units, the same units in which findAndSelectNext adds
        // the pattern's length to get the end of the range.
        XPUString text(data.c_str(), static_cast<long>(data.length()));
        const int length = static_cast<int>(text.unicodeLength());
        if (length == 0)
            return false;
        // Only the text is lowered here, because findAndSelectNext has already lowered the pattern
        // when the match-case flag is absent. Without this line, "abc" would miss "ABC" in a
        // search that ignores case.
        if (!(flags & SVGDrawDocument::kFindMatchCase))
            text.inplace_lowercase();
        const bool backwards = (flags & SVGDrawDocument::kFindBackwards) != 0;
        // Stops when the previous match was at the edge. Forwards in "abc", a match at 0 resumes
        // at 1; backwards, it resumes at -1 and ends here. An element the walk reaches later gets
        // -1 forwards or INT_MAX backwards, and these go on to find() as they are.
        if (backwards ? *position < 0 : *position >= length)
            return false;
        const int found = text.find(pattern, *position, backwards);
        if (found < 0)
            return false;
        *position = found;
        return true;
    }
    static SVGElementImpl* make(const SVGElementArguments& arguments)
    {
        return new SearchedText(arguments);
    }
};

// Swaps the text container's maker for SearchedText while a test runs, so load() must come after
// construction for the text elements to be searchable.
class DrawDocumentFind : public InputDocumentTest {
protected:
    DrawDocumentFind()
    {
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawTextContainerElement, &SearchedText::make);
    }
    ~DrawDocumentFind() override
    {
        // The document goes first, while the maker its elements came from is still registered. The
        // base fixture would otherwise destroy it only after this destructor has finished.
        document.reset();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawTextContainerElement, nullptr);
    }
    bool find(const char* text, unsigned int flags)
    {
        const XPUString pattern(text, -1);
        return document->findAndSelectNext(&pattern, flags);
    }
    // The selected element's id and range.
    std::pair<std::string, std::pair<int, int>> selection() const
    {
        // A missing selection, or selection data of another kind, reads as an empty id with the
        // range 0 to 0.
        const auto* data = dynamic_cast<const SVGTextSelectionData*>(document->getSelectionData());
        if (!document->getSelection() || !data)
            return {"", {0, 0}};
        return {svgtest::utf8(document->getSelection()->getAttribute(XPString("id"))),
                {data->getStart(), data->getEnd()}};
    }
    std::vector<std::string> findAll(const char* text, unsigned int flags)
    {
        std::vector<std::string> found;
        // Each round continues from the selection the last one made. The limit of 20 keeps a walk
        // that never ends from hanging the test; a normal end is a failed find, which also clears
        // the selection, so the next call starts afresh.
        while (find(text, flags) && found.size() < 20) {
            const auto selected = selection();
            found.push_back(selected.first + ":" + std::to_string(selected.second.first));
        }
        return found;
    }
};

// The data of t1 joins to "x abc ABC", with matches at 2 and 6 when case is ignored and at 2 alone
// when it counts. The mixed case of t3 matches only without the flag, and t4 checks that CDATA is
// read.
const char kTexts[] = "<text id='t1'>x abc <tspan>ABC</tspan></text>"
                      "<g><text id='t2'>no match</text><text id='t3'>aBc</text></g>"
                      "<text id='t4'><![CDATA[abc]]></text>";

TEST_F(DrawDocumentFind, CaseMattersOnlyWhenAskedFor)
{
    load("<text id='t'>xABC</text>");
    ASSERT_TRUE(find("abc", 0));
    EXPECT_EQ(std::make_pair(std::string("t"), std::make_pair(1, 4)), selection());
    EXPECT_EQ(1, context.selectionShows);

    // Clearing makes the next search start at the root. With the match at 1 still selected it
    // would resume at 2 and could not see that match again.
    document->setSelection(nullptr, nullptr);
    EXPECT_FALSE(find("abc", kMatchCase));
    EXPECT_TRUE(find("ABC", kMatchCase));
    // The empty pattern returns before anything is touched, so the selection made by the line
    // above stays.
    EXPECT_FALSE(find("", 0)) << "an empty pattern finds nothing";
}

TEST_F(DrawDocumentFind, RepeatedFindsWalkTheMatchesInDocumentOrderOrItsReverse)
{
    load(kTexts);
    EXPECT_EQ((std::vector<std::string>{"t1:2", "t1:6", "t3:0", "t4:0"}), findAll("abc", 0));
    // The failed find that ended the forward run cleared the selection, which is why the backward
    // run below starts from the document's end.
    EXPECT_EQ(nullptr, document->getSelection());
    EXPECT_EQ((std::vector<std::string>{"t4:0", "t3:0", "t1:6", "t1:2"}),
              findAll("abc", kBackwards));
    EXPECT_EQ((std::vector<std::string>{"t1:2", "t4:0"}), findAll("abc", kMatchCase));
}

TEST_F(DrawDocumentFind, AfterTheLastMatchTheSelectionClearsOrWrapsToTheFirst)
{
    load(kTexts);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(find("abc", 0));
    EXPECT_EQ("t4", selection().first);
    // Drops the notices of the four finds above, leaving just the one that the failing find
    // causes.
    context.selectionClears.clear();
    EXPECT_FALSE(find("abc", 0));
    EXPECT_EQ(nullptr, document->getSelection());
    EXPECT_EQ(nullptr, document->getSelectionData());
    // The notice carries whether the new element is the old one. Here the new element is null and
    // the old one is t4, so it is false.
    EXPECT_EQ(std::vector<bool>{false}, context.selectionClears);

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(find("abc", 0));
    // The search past t4 fails, clears the selection and runs once more without the wrap flag,
    // finding t1 at 2 to 5.
    EXPECT_TRUE(find("abc", kWrap));
    EXPECT_EQ(std::make_pair(std::string("t1"), std::make_pair(2, 5)), selection());

    // Backwards the wrap starts again at the end.
    EXPECT_TRUE(find("abc", kBackwards | kWrap));
    EXPECT_EQ("t4", selection().first);
}

TEST_F(DrawDocumentFind, TheHostHearsTheSelectionGoAndCome)
{
    load("<text id='t'>abc abc</text><text id='u'>abc</text>");
    ASSERT_TRUE(find("abc", 0));
    ASSERT_TRUE(find("abc", 0));
    ASSERT_TRUE(find("abc", 0));
    // The second find stayed in the element, the third left it.
    EXPECT_EQ((std::vector<bool>{true, false}), context.selectionClears);
    // Each successful find shows its selection again, even when it stays in the same element. The
    // first one had nothing to clear, hence three shows but two clears.
    EXPECT_EQ(3, context.selectionShows);
    // The element base selects no text of its own.
    EXPECT_FALSE(document->isTextSelected());

    // A plain press of the middle button keeps the selection; of another
    // button, or with a modifier, only the plain one clears it.
    document->mouseDown(&port, SVGDrawDocument::kButton1Held, 1, 200, 200);
    document->mouseDown(&port, SVGDrawDocument::kButton1Held | SVGDrawDocument::kShiftKey, 0,
                        200, 200);
    EXPECT_NE(nullptr, document->getSelection());
    document->mouseDown(&port, SVGDrawDocument::kButton1Held, 0, 200, 200);
    EXPECT_EQ(nullptr, document->getSelection());
    // With nothing selected the search starts over and selects the first match in t, the element
    // removed next.
    ASSERT_TRUE(find("abc", 0));

    // Removing the selected element clears the selection.
    document->getXPDocumentElement()->removeChild(byId("t"));
    EXPECT_EQ(nullptr, document->getSelection());
    EXPECT_EQ(nullptr, document->getSelectionData());
    EXPECT_EQ(SVGInt16Rect::emptyRect, document->getSelectionBoundsDev(&port, nullptr));
    document->garbageCollect();
}

TEST_F(DrawDocumentFind, ADocumentWithoutTextOrRootFindsNothing)
{
    load("<rect id='r' x='0' y='0' width='9' height='9'/>");
    // The wrap flag is taken off for the second pass, so a document without matches ends after two
    // walks instead of repeating them.
    EXPECT_FALSE(find("abc", kWrap));
    EXPECT_FALSE(find("abc", kWrap | kBackwards));
    // This document was never loaded and has no root element, so findInTree gives up before it
    // walks.
    document = std::make_unique<SVGDrawDocument>(&context);
    EXPECT_FALSE(find("abc", kWrap));
}

// --- Use-element instances --------------------------------------------------------

// A directory of the cache: its parent and the use element that owns it.
struct FakeDirectory {
    FakeDirectory* parent;
    SVGElementImpl* owner;
};

// It has no owner, so the walk sees no instance boundary there, and no parent, which ends the
// climb in showsAlready and depthOf.
FakeDirectory g_rootDirectory{nullptr, nullptr};
// Held by pointer so that a directory keeps its address when the vector grows: selections and
// child directories refer to it between finds.
std::vector<std::unique_ptr<FakeDirectory>> g_instanceDirectories;

UDirectory* asDirectory(FakeDirectory* directory)
{
    return reinterpret_cast<UDirectory*>(directory);
}

FakeDirectory* asFake(const UDirectory* directory)
{
    return reinterpret_cast<FakeDirectory*>(const_cast<UDirectory*>(directory));
}

// Counts the parents above a directory: 0 for the root, 1 inside a use element's instance, 2 for
// an instance within that one.
int depthOf(const UDirectory* directory)
{
    int depth = 0;
    for (FakeDirectory* d = asFake(directory); d && d->parent; d = d->parent)
        ++depth;
    return depth;
}

// Entries are matched to the table's members by position, so their order must follow
// UDirectoryOperations. The parent and owner lookups read through the pointer unchecked; the find
// code tests it for null first. No entry is ever found, so selections here carry a null entry.
const UDirectoryOperations kFakeDirectories = {
    []() -> UDirectoryEntryList* { return nullptr; },
    [](UDirectoryEntryList*) {},
    [](UDirectoryEntryList*) {},
    [](UDirectory*, SVGElementImpl*) -> UDirectoryEntry* { return nullptr; },
    [](SVGDrawDocument*) { return asDirectory(&g_rootDirectory); },
    [](UDirectory*) {},
    [](UDirectory*, const SVGElementImpl*, bool) -> UDirectoryEntry* { return nullptr; },
    [](const UDirectory* d) { return asDirectory(asFake(d)->parent); },
    [](const UDirectory* d) { return asFake(d)->owner; },
    [](const UDirectoryEntry*) { return SVGLayout::tightEmptyLayout; },
    [](UDirectoryEntry*, const SVGLayout&) {},
    [](UDirectoryEntry*) -> UDirectory* { return nullptr; },
};

// A use element whose search enters an instance of what it references.
class SearchedUse : public svgtest::HitRoot {
public:
    using HitRoot::HitRoot;
    XPNode* cloneNodeShallow() const override { return new SearchedUse(*this); }
    bool isUseElement() const override { return true; }
    // Opens a new directory below the current one, owned by this element, and hands back the
    // referenced element. The walk works out the instance's end from the owner's href, so the
    // target here must be resolved the same way. A missing or self-referencing target leaves both
    // arguments unchanged.
    bool haveToSearchSubtree(XPNode** node, UDirectory** directory) override
    {
        XPElement* target = getElementByURL(
            getAttributeNS(kNamespaceTypeXLink, kAnyNamespaceVersion, XPString("href"), nullptr));
        if (!target || target == this)
            return false;
        g_instanceDirectories.push_back(
            std::make_unique<FakeDirectory>(FakeDirectory{asFake(*directory), this}));
        *directory = asDirectory(g_instanceDirectories.back().get());
        *node = target;
        return true;
    }
    static SVGElementImpl* make(const SVGElementArguments& arguments)
    {
        return new SearchedUse(arguments);
    }
};

class DrawDocumentFindInInstances : public DrawDocumentFind {
protected:
    DrawDocumentFindInInstances()
    {
        UDirectoryOperations::install(&kFakeDirectories);
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawUseElement, &SearchedUse::make);
    }
    ~DrawDocumentFindInInstances() override
    {
        // The selection may hold a pointer to an instance directory, so the document is destroyed
        // before the table is uninstalled and the directories are freed.
        document.reset();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawUseElement, nullptr);
        UDirectoryOperations::install(nullptr);
        g_instanceDirectories.clear();
    }
    // Each match as its element's id and the depth of its instance.
    std::vector<std::string> findAllWithDepth(const char* text, unsigned int flags)
    {
        std::vector<std::string> found;
        while (find(text, flags) && found.size() < 20) {
            const auto* data =
                dynamic_cast<const SVGTextSelectionData*>(document->getSelectionData());
            // The data needs no null check, because a successful find has just set a text
            // selection.
            found.push_back(selection().first + "/" + std::to_string(depthOf(data->getUDirectory())));
        }
        return found;
    }
};

TEST_F(DrawDocumentFindInInstances, MatchesInAnInstanceAreFoundInItInOrder)
{
    load("<text id='a'>abc</text><g id='g'><text id='t'>abc</text></g>"
         "<use id='u' xlink:href='#g'/><text id='z'>abc</text>");
    // The text t is found twice: in its own place at depth 0, then at depth 1 through u. On
    // reaching g inside the instance, the walk returns to u and goes on to z.
    EXPECT_EQ((std::vector<std::string>{"a/0", "t/0", "t/1", "z/0"}), findAllWithDepth("abc", 0));
    EXPECT_EQ((std::vector<std::string>{"z/0", "t/1", "t/0", "a/0"}),
              findAllWithDepth("abc", kBackwards));
}

TEST_F(DrawDocumentFindInInstances, AUseElementInsideWhatItShowsIsEnteredOnce)
{
    load("<g id='loop'><text id='in'>abc</text><g><use xlink:href='#loop'/></g></g>"
         "<use id='u1' xlink:href='#loop2'/><g id='loop2'><use xlink:href='#loop3'/></g>"
         "<g id='loop3'><text id='deep'>abc</text><use xlink:href='#loop2'/></g>");
    // Each instance stops where its content would show itself again.
    EXPECT_EQ((std::vector<std::string>{"in/0", "in/1", "deep/2", "deep/1", "deep/0", "deep/2"}),
              findAllWithDepth("abc", 0));
}

} // namespace
