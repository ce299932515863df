// The color-profile element starts one download per profile name and
// waits for it only while it is counted in it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ExternalResourceObserver.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGColorMgr.h"
#include "SVGColorProfileElementImpl.h"
#include "Subject.h"

namespace {

// A started manager whose downloads never finish on their own: each name
// has a loader the observers wait on, as the real manager's do.
class LoadingColorMgr : public SVGColorMgr {
public:
    LoadingColorMgr()
    {
        setInitialized(true);
        s_current = this;
    }
    ~LoadingColorMgr() override { s_current = nullptr; }
    static SVGColorMgr* make() { return new LoadingColorMgr; }

    // A loader stays in the map until it is flushed. A name therefore counts as loading even after
    // arrive.
    bool IsProfileLoading(XPString& name) override { return m_loaders.count(name.c_str()) != 0; }
    bool DownloadProfile(SVGContext*, XPString& name, XPString& source, XPString& local,
                         XPString&, ExternalResourceObserver* observer) override
    {
        // Name, source and local name are joined by single spaces, and an empty part leaves its
        // space: "p p.icc " has no local name, "p  Local Profile" no source.
        downloads.push_back(std::string(name.c_str()) + " " + source.c_str() + " "
                            + local.c_str());
        // The first request for a name makes its loader; a later one joins the same Subject.
        auto& loader = m_loaders[name.c_str()];
        if (!loader)
            loader = std::make_unique<Subject>();
        loader->Attach(observer);
        // Attaching and counting go together: this call makes the element mark itself as waiting.
        observer->IncrementAncestors();
        return true;
    }
    bool DetachFromProfileLoader(const XPString& name, Observer* observer) override
    {
        const auto found = m_loaders.find(name.c_str());
        if (found == m_loaders.end())
            return false;
        found->second->Detach(observer);
        return true;
    }
    void FlushProfileLoader(const XPString& name) override
    {
        flushed.push_back(name.c_str());
        // Destroys the loader without a word to its observers, which is why resetProfile has to
        // end its wait beforehand.
        m_loaders.erase(name.c_str());
    }
    // The loader of the name tells its observers the profile is there.
    void arrive(const std::string& name) { m_loaders.at(name)->Notify(true); }

    static LoadingColorMgr* s_current;
    std::vector<std::string> downloads;
    std::vector<std::string> flushed;

private:
    std::map<std::string, std::unique_ptr<Subject>> m_loaders;
};

LoadingColorMgr* LoadingColorMgr::s_current = nullptr;

class ColorProfileElementTest : public svgtest::LoadedDocumentTest {
protected:
    ColorProfileElementTest()
    {
        // Must come before GetInstance: the static_cast below relies on the instance having been
        // made by this factory.
        SVGColorMgr::setFactory(&LoadingColorMgr::make);
        // One reference for the test's length, so that the manager and its
        // loaders outlive the elements' own uses.
        manager = static_cast<LoadingColorMgr*>(SVGColorMgr::GetInstance());
    }
    ~ColorProfileElementTest() override
    {
        // The document goes first, because its elements detach from the manager's loaders as they
        // are destroyed. Then the references are released down to zero, so that the next test gets
        // a new manager with empty records.
        document.reset();
        while (SVGColorMgr::referenceCount() > 0)
            SVGColorMgr::ReleaseInstance();
        SVGColorMgr::setFactory(nullptr);
    }

    SVGColorProfileElementImpl* profile(const char* id) const
    {
        return dynamic_cast<SVGColorProfileElementImpl*>(byId(id));
    }
    // The count of loads pending in the element and below it. The id must exist, since the result
    // of byId is used unchecked.
    int32_t pending(const char* id) const { return byId(id)->externalResourcesPending(); }

    LoadingColorMgr* manager;
};

TEST_F(ColorProfileElementTest, TheBuiltInProfileIsNeverDownloaded)
{
    // The href is there to show that the built-in name wins over a given source.
    load("<color-profile id='c' name='sRGB' xlink:href='srgb.icc'/>");
    EXPECT_TRUE(profile("c")->isStarted());
    EXPECT_TRUE(manager->downloads.empty());
    EXPECT_EQ(82, profile("c")->getClass());
}

TEST_F(ColorProfileElementTest, WithoutANameOrASourceNothingStartsAndALaterInsertionRetries)
{
    // The two stop at different points: the unnamed one before m_started is set, the other after
    // it, when the missing source clears it again.
    load("<g id='g'><color-profile id='unnamed' xlink:href='a.icc'/>"
         "<color-profile id='nowhere' name='p'/></g>");
    EXPECT_FALSE(profile("unnamed")->isStarted());
    EXPECT_FALSE(profile("nowhere")->isStarted());
    EXPECT_TRUE(manager->downloads.empty());

    SVGColorProfileElementImpl* element = profile("nowhere");
    XPNode* parent = element->getParentNode();
    // The removed element stays alive, so the raw pointer can be changed and inserted again below.
    parent->removeChild(element);
    element->setAttribute(XPString("local"), XPString("Local Profile"));
    parent->appendChild(element);
    EXPECT_TRUE(element->isStarted());
    EXPECT_EQ(std::vector<std::string>{"p  Local Profile"}, manager->downloads);
    EXPECT_EQ(1, pending("g"));
}

TEST_F(ColorProfileElementTest, TwoElementsOfOneNameMakeOneDownload)
{
    load("<g id='g1'><color-profile id='first' name='p' xlink:href='p.icc'/></g>"
         "<g id='g2'><color-profile id='second' name='p' xlink:href='p.icc'/></g>");
    // The first insertion makes the loader of "p"; the second finds IsProfileLoading true and asks
    // for nothing.
    EXPECT_EQ(std::vector<std::string>{"p p.icc "}, manager->downloads);
    EXPECT_TRUE(profile("first")->isStarted());
    EXPECT_FALSE(profile("second")->isStarted());
    EXPECT_EQ(1, pending("g1"));
    EXPECT_EQ(0, pending("g2"));

    // The second never joined the load: its removal changes no count.
    delete byId("g2")->removeChild(profile("second"));
    EXPECT_EQ(0, pending("g2"));
    EXPECT_EQ(1, pending("g1"));

    // The first's removal ends its wait, and the loader no longer holds it.
    SVGColorProfileElementImpl* first = profile("first");
    byId("g1")->removeChild(first);
    EXPECT_EQ(0, pending("g1"));
    EXPECT_FALSE(first->isWaitingForProfile());
    // Detaching left the loader itself in the map, so it can still notify. Were the element still
    // attached, its wait would be ended a second time.
    manager->arrive("p");
    EXPECT_EQ(0, pending("g1"));
    delete first;
}

TEST_F(ColorProfileElementTest, AnArrivedProfileEndsTheWaitOnceAndRemovalChangesNothingMore)
{
    load("<g id='g' externalResourcesRequired='true'>"
         "<color-profile id='c' name='p' xlink:href='p.icc'/></g>");
    // The g requires its external resources and one is pending, so the load event is held back.
    // The same call after the arrival lets it fire.
    document->onAfterParse(true);
    EXPECT_FALSE(document->hasLoadEventFired());
    manager->arrive("p");
    EXPECT_EQ(0, pending("g"));
    document->onAfterParse(true);
    EXPECT_TRUE(document->hasLoadEventFired());
    // The manager still reports "p" as loading here, so only the cleared wait flag keeps the
    // removal from lowering the count again.
    delete byId("g")->removeChild(profile("c"));
    EXPECT_EQ(0, pending("g"));
}

TEST_F(ColorProfileElementTest, ResettingTheProfileForgetsItsLoadAndAllowsAnotherDownload)
{
    load("<g id='g'><color-profile id='c' name='p' xlink:href='p.icc'/></g>"
         "<color-profile id='s' name='sRGB'/>");
    // Nothing is flushed for the built-in name, yet the started mark is cleared.
    profile("s")->resetProfile();
    EXPECT_TRUE(manager->flushed.empty());
    EXPECT_FALSE(profile("s")->isStarted());

    profile("c")->resetProfile();
    // One entry: the single loader was flushed, and resetProfile did so once.
    EXPECT_EQ(std::vector<std::string>{"p"}, manager->flushed);
    EXPECT_FALSE(profile("c")->isStarted());
    EXPECT_EQ(0, pending("g"));
    // Called directly, without a new insertion. It gets through because the reset cleared
    // m_started and the flush removed the loader, so "p" no longer counts as loading.
    profile("c")->startDownload();
    EXPECT_EQ(2u, manager->downloads.size());
    EXPECT_EQ(1, pending("g"));
}

TEST_F(ColorProfileElementTest, NothingIsLaidOutAndAChangeIsForgotten)
{
    load("<color-profile id='c' name='sRGB'/>");
    // With notifyParent false only this element is marked, which leaves a change for doLayout to
    // forget.
    profile("c")->setElementChanged(true, false);
    // The 3 passed in is ignored: the status checked next belongs to the fixed empty layout. No
    // port is needed, as nothing is drawn.
    const SVGLayout layout = profile("c")->doLayout(nullptr, nullptr, kAnimatedValues, false, 3);
    EXPECT_EQ(3, layout.status);
    EXPECT_TRUE(layout.rect.isEmpty());
    EXPECT_FALSE(profile("c")->elementChanged());
}

TEST_F(ColorProfileElementTest, ADocumentDestroyedWhileAProfileLoadsLeavesNoObserverBehind)
{
    load("<color-profile name='p' xlink:href='p.icc'/>");
    // The fixture's own reference keeps the manager and its loader alive past the document, so a
    // forgotten observer would be a dangling pointer when the arrival is told.
    document.reset();
    // An arrival now reaches nobody.
    manager->arrive("p");
    // Still the one download from loading the document; the arrival starts no other.
    EXPECT_EQ(1u, manager->downloads.size());
}

} // namespace
