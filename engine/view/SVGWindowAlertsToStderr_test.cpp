// With the engine option "msgtostderr" a script's alert is also written to
// standard error, its text printed as given. The option is read once per
// process, so this program sets it before any alert runs.
#include "SVGWindowObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ViewTestSupport.h"

namespace {

using viewtest::HostCall;

class WindowAlertsToStderrTest : public viewtest::ViewTest {};

TEST_F(WindowAlertsToStderrTest, AlertsAreWrittenAsGivenAndStillShown)
{
    ASSERT_EQ(0, setenv("KELVO_SVG_OPTIONS", "verbose=0;msgtostderr", 1));
    SVGScriptableRenderer* view = makeListenedView();
    SVGWindowObject* window = view->getWindow();

    // Without a message box the text still reaches standard error.
    testing::internal::CaptureStderr();
    window->alert(XPString("100%s%n \"done\""));
    EXPECT_EQ("Vistane: alert \"100%s%n \"done\"\"\n", testing::internal::GetCapturedStderr());

    view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
    testing::internal::CaptureStderr();
    window->alert(XPString("shown"));
    EXPECT_EQ("Vistane: alert \"shown\"\n", testing::internal::GetCapturedStderr());
    const std::vector<HostCall> boxes = host->callsOf("messageBox");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ((std::vector<std::string>{"", "Alert", "shown"}), boxes[0].texts);
}

} // namespace
