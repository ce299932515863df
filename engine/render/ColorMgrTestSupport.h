// What the colour manager's tests share: the maker's libraries of one test
// directory started as a port starts them, the manager's factory
// installed, and everything given back after each test.
#ifndef COLOR_MGR_TEST_SUPPORT_H
#define COLOR_MGR_TEST_SUPPORT_H

#include "GraphicsTestSupport.h"
#include "SVGPimColorMgr.h"

#include <memory>
#include <string>

namespace rendertest {

inline std::string text(XPString* owned)
{
    const std::unique_ptr<XPString> name(owned);
    return name ? name->c_str() : "<null>";
}

class ColorMgrTest : public ::testing::Test {
protected:
    explicit ColorMgrTest(const char* directory) : m_directory(directory) {}

    void SetUp() override
    {
        SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf(m_directory));
        ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
        SVGPimColorMgr::installFactory();
    }

    void TearDown() override
    {
        while (SVGColorMgr::referenceCount() > 0)
            SVGColorMgr::ReleaseInstance();
        SVGColorMgr::setFactory(nullptr);
        graphicstest::releaseEverything();
    }

    // The manager, whose reference TearDown gives back.
    static SVGPimColorMgr* manager()
    {
        return static_cast<SVGPimColorMgr*>(SVGColorMgr::GetInstance());
    }

private:
    const char* m_directory;
};

} // namespace rendertest

#endif // COLOR_MGR_TEST_SUPPORT_H
