// The view host's core with the engine's real view object: buffer sizes,
// the view rectangle, the zoom outline around blits, and the URL that sets
// a page property.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseOffscreen.h"
#include "BaseVistane.h"
#include "EnginePackage.h"
#include "JSAssignmentURL.h"
#include "MemoryOffscreen.h"

namespace {

// One recorded call; the comparison lets a test check a whole list of calls, order included.
struct Blit {
    int x, y, width, height;
    bool operator==(const Blit& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// Takes the place of a window: nothing is drawn, and the blits are kept in the order in which they
// were asked for.
class RecordingVistane : public BaseVistane {
public:
    void blitToScreen(int x, int y, int width, int height) override { blits.push_back(Blit{x, y, width, height}); }
    std::vector<Blit> blits;
};

// The view is reference counted. SetUp() takes a reference once the framework is registered and
// TearDown() gives it back, so a test must not delete the view itself.
class Vistane : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnginePackage::registerFramework());
        m_vistane = new RecordingVistane;
        m_vistane->addRef();
    }
    void TearDown() override { m_vistane->release(); }

    // Needs a buffer, so setSize() has to come first, and counts on that buffer being a
    // MemoryOffscreen.
    std::vector<uint8_t> bufferBytes() const
    {
        auto* memory = static_cast<MemoryOffscreen*>(m_vistane->getOffscreen());
        const SVGOffscreenRect* all = memory->getOffscreenRect();
        return std::vector<uint8_t>(all->data, all->data + all->byteWidth * all->height);
    }

    RecordingVistane* m_vistane = nullptr;
};

TEST_F(Vistane, SizesAreAppliedOnceAndNotWhileLocked)
{
    EXPECT_EQ(nullptr, m_vistane->getOffscreen());
    ASSERT_TRUE(m_vistane->setSize(20, 10));
    ASSERT_NE(nullptr, m_vistane->getOffscreen());
    EXPECT_EQ(20, m_vistane->getOffscreen()->getWidth());
    EXPECT_EQ(10, m_vistane->getOffscreen()->getHeight());
    // The answer tells whether the size changed, so repeating a size gives false without being a
    // failure.
    EXPECT_FALSE(m_vistane->setSize(20, 10));

    BaseOffscreen* locked = m_vistane->getOffscreen();
    // The second flag is the one that forbids changing the buffer; the first is the image lock.
    locked->setLocks(false, true);
    EXPECT_FALSE(m_vistane->setSize(30, 12));
    // A refused size must not be taken for the current one, so that the same call can still
    // succeed after the lock is gone.
    EXPECT_EQ(20, m_vistane->getWidth());
    EXPECT_EQ(locked, m_vistane->getOffscreen());
    locked->setLocks(false, false);
    EXPECT_TRUE(m_vistane->setSize(30, 12));
    EXPECT_EQ(30, m_vistane->getOffscreen()->getWidth());

    m_vistane->setResizeable(false);
    EXPECT_FALSE(m_vistane->setSize(40, 12));
}

TEST_F(Vistane, AViewRectangleLimitsTheBuffer)
{
    ASSERT_TRUE(m_vistane->setSize(20, 10));
    // The view rectangle lies inside the 20 × 10 client, so the buffer takes over its position as
    // well as its size.
    m_vistane->setViewRect(2, 3, 8, 5);
    BaseOffscreen* buffer = m_vistane->getOffscreen();
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(2, buffer->getX());
    EXPECT_EQ(3, buffer->getY());
    EXPECT_EQ(8, buffer->getWidth());
    EXPECT_EQ(5, buffer->getHeight());
    // The same rectangle again changes nothing.
    m_vistane->setViewRect(2, 3, 8, 5);
    EXPECT_EQ(buffer, m_vistane->getOffscreen());
    // A view rectangle larger than the client leaves the client's size.
    m_vistane->setViewRect(0, 0, 50, 50);
    EXPECT_EQ(20, m_vistane->getOffscreen()->getWidth());
    EXPECT_EQ(10, m_vistane->getOffscreen()->getHeight());
}

TEST_F(Vistane, ReleasingTheChangeLockAppliesWhatWasRecorded)
{
    ASSERT_TRUE(m_vistane->setSize(20, 10));
    // A size that arrives while locked is applied on release, the image
    // lock kept.
    m_vistane->lockOffscreen(true, true);
    BaseOffscreen* locked = m_vistane->getOffscreen();
    EXPECT_FALSE(m_vistane->setSize(30, 12));
    EXPECT_EQ(locked, m_vistane->getOffscreen());
    EXPECT_EQ(20, locked->getWidth());
    // Only the second flag is dropped here. That alone must bring in the recorded 30 × 12, while
    // the first flag has to survive the change of buffer.
    m_vistane->lockOffscreen(true, false);
    ASSERT_NE(nullptr, m_vistane->getOffscreen());
    EXPECT_EQ(30, m_vistane->getWidth());
    EXPECT_EQ(30, m_vistane->getOffscreen()->getWidth());
    EXPECT_EQ(12, m_vistane->getOffscreen()->getHeight());
    EXPECT_TRUE(m_vistane->offscreenImageIsLocked());

    // So is a view rectangle; a lock that is not released, or a release
    // with nothing recorded, keeps the buffer.
    m_vistane->lockOffscreen(false, true);
    m_vistane->setViewRect(3, 4, 10, 5);
    // Locking again while still locked is no release, so the recorded rectangle has to wait and
    // the width stays 30.
    m_vistane->lockOffscreen(false, true);
    EXPECT_EQ(30, m_vistane->getOffscreen()->getWidth());
    m_vistane->lockOffscreen(false, false);
    EXPECT_EQ(10, m_vistane->getOffscreen()->getWidth());
    EXPECT_EQ(4, m_vistane->getOffscreen()->getY());
    BaseOffscreen* kept = m_vistane->getOffscreen();
    m_vistane->lockOffscreen(false, true);
    m_vistane->lockOffscreen(false, false);
    EXPECT_EQ(kept, m_vistane->getOffscreen());
}

TEST_F(Vistane, MovingTheZoomRectangleBlitsBothAreas)
{
    m_vistane->setZoomRect(1, 1, 4, 3);
    m_vistane->setZoomRect(2, 2, 3, 3);
    m_vistane->setZoomRect(0, 0, -1, -1);
    // An outline reaches one pixel beyond its width and height, so 4 × 3 is blitted as 5 × 4. The
    // first call blits the new area, the second the old area and then the new one, and the third,
    // whose size of -1 removes the outline, the area it leaves.
    const std::vector<Blit> expected = {{1, 1, 5, 4}, {1, 1, 5, 4}, {2, 2, 4, 4}, {2, 2, 4, 4}};
    EXPECT_EQ(expected, m_vistane->blits);
}

TEST_F(Vistane, TheInvertedOutlineIsGoneAfterTheBlit)
{
    ASSERT_TRUE(m_vistane->setSize(12, 9));
    const std::vector<uint8_t> painted = bufferBytes();
    m_vistane->setZoomRect(2, 2, 5, 4);
    // The outline is in the buffer only between the save and the restore. The bytes must differ in
    // between and match exactly afterwards.
    BaseOffscreen* saved = m_vistane->saveSelectedRectAndDrawSelection();
    EXPECT_NE(painted, bufferBytes());
    m_vistane->restoreSelectedRect(saved);
    EXPECT_EQ(painted, bufferBytes());
}

// Also checks that each unit is below 0x7F, as whatever lies outside plain ASCII has to arrive
// escaped.
std::string ascii(const std::vector<unsigned short>& units)
{
    std::string text;
    for (unsigned short unit : units) {
        EXPECT_LT(unit, 0x7F);
        text += static_cast<char>(unit);
    }
    return text;
}

std::string url(const std::u16string& property, const std::u16string& value)
{
    // Lengths are passed along with the units, so the text is not measured by a terminator.
    return ascii(makeJSAssignmentUnits(reinterpret_cast<const unsigned short*>(property.data()),
                                       static_cast<int>(property.size()),
                                       reinterpret_cast<const unsigned short*>(value.data()),
                                       static_cast<int>(value.size())));
}

TEST(JSAssignmentURL, ValuesStayOneLiteral)
{
    // A bare apostrophe would end the literal, so it is written in octal: 047 is 4 × 8 + 7 = 39.
    EXPECT_EQ("javascript:document.title='it\\047s';undefined", url(u"document.title", u"it's"));
    const std::string hostile = url(u"document.title", u"%27);alert(1)//");
    EXPECT_EQ(std::string::npos, hostile.find('%')) << hostile;
    // Decoding the URL could turn %27 into an apostrophe, so the percent sign is itself escaped as
    // 045. An octal escape has at most three digits, which leaves the 27 after it as text.
    EXPECT_EQ("javascript:document.title='\\04527);alert(1)//';undefined", hostile);
    // A line break would cut the literal short, and U+2028 may count as one. The backslash becomes
    // 134 (92) and the newline 012 (10).
    EXPECT_EQ("javascript:t='a\\u2028b\\u00E9\\134\\012';undefined", url(u"t", u"a\u2028b\u00e9\\\n"));
    const unsigned short t[] = {'t'};
    EXPECT_EQ("javascript:t='';undefined", ascii(makeJSAssignmentUnits(t, 1, nullptr, 0)));
}

TEST_F(Vistane, TheURLIsMadeFromEngineStrings)
{
    SOM_STR made = BaseVistane::makeJSAssignmentURL(SOM_STR("document.title"), SOM_STR("it's"));
    EXPECT_STREQ("javascript:document.title='it\\047s';undefined", made.getUTF8Str());
    // A string made without text has to give an empty literal, as a null pointer of length 0 does
    // above.
    SOM_STR empty = BaseVistane::makeJSAssignmentURL(SOM_STR("t"), SOM_STR());
    EXPECT_STREQ("javascript:t='';undefined", empty.getUTF8Str());
}

TEST(CharCodes, BytesReadAsPlatformText)
{
    EXPECT_EQ('A', BaseVistane::charCodeToUnicode('A'));
    // Zero has to stay zero and not turn into some character.
    EXPECT_EQ(0, BaseVistane::charCodeToUnicode(0));
}

} // namespace
