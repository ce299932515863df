// The host context's origin rule and the default answers of the adapter.
#include "SVGContext.h"

#include <gtest/gtest.h>

#include <string>

#include "RecordingSVGContext.h"
#include "SVGAtom.h"
#include "SVGContextAdapter.h"
#include "SVGURLManager.h"

using svgtest::utf8;

namespace {

// A host that supplies only its document, as every concrete host must.
class MinimalHost : public SVGContextAdapter {
public:
    SVGDocument* getDocument() override { return nullptr; }
};

TEST(SVGContext, TheDomainOfAnAbsoluteURL)
{
    struct Case {
        const char* url;
        const char* domain;  // null: a null string
    } const cases[] = {
        // The origin: scheme, lower-cased host and port, no user part.
        {"http://U@Example.COM:8080/a", "http://example.com:8080"},
        {"http://example.com/index.svg", "http://example.com"},
        {"https://example.com/index.svg", "https://example.com"},
        {"ftp://files.example.com/x", "ftp://files.example.com"},
        {"http://user:secret@host:81/x?y", "http://host:81"},
        {"http://host?q/x", "http://host"},
        // Any file URL is one domain.
        {"file:x", "/"},
        {"file:///home/u/a.svg", "/"},
        // No origin: an unknown or capitalised scheme, no path, no host.
        {"HTTP://h/", nullptr},
        {"http://h", nullptr},
        {"http:///x", nullptr},
        {"http://u@/x", nullptr},
        {"data:,x", nullptr},
        {"a.svg", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const XPString domain = SVGContext::getDomainOfAbsoluteURL(XPString(c.url));
        if (!c.domain)
            EXPECT_TRUE(domain.isNull()) << c.url << " gave " << utf8(domain);
        else
            EXPECT_EQ(c.domain, utf8(domain)) << c.url;
    }
    EXPECT_TRUE(SVGContext::getDomainOfAbsoluteURL(XPString()).isNull());
    // http and https on one host are different origins.
    EXPECT_NE(utf8(SVGContext::getDomainOfAbsoluteURL(XPString("http://h/a"))),
              utf8(SVGContext::getDomainOfAbsoluteURL(XPString("https://h/a"))));
}

TEST(SVGContext, ScriptsReadADomainAsItsBareHostName)
{
    struct Case {
        const char* domain;  // null: a null string
        const char* name;    // null: a null string
    } const cases[] = {
        {"http://example.com", "example.com"},
        {"https://example.com:8443", "example.com"},
        {"ftp://files.example.com", "files.example.com"},
        {"http://[::1]:8080", "[::1]"},
        {"http://[::1]", "[::1]"},
        {"/", ""},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const XPString name = SVGContext::getHostNameOfDomain(c.domain ? XPString(c.domain) : XPString());
        if (!c.name)
            EXPECT_TRUE(name.isNull()) << utf8(name);
        else
            EXPECT_EQ(c.name, utf8(name)) << c.domain;
    }
}

TEST(SVGContextAdapter, DefaultAnswers)
{
    static SVGAtom atoms;
    MinimalHost host;
    SVGContext& context = host;
    EXPECT_EQ(1, context.getClass());
    EXPECT_EQ(nullptr, context.getDOMImplementation());
    EXPECT_EQ(nullptr, context.createEventListener(nullptr, XPString("click"), XPString("f()")));
    EXPECT_FALSE(context.isEmbeddedSVGContext());
    const SVGLength width = context.getEmbeddedWidth();
    EXPECT_EQ(0, width.value);
    EXPECT_EQ(kSVGLengthUserUnits, width.unit);
    EXPECT_EQ(1, width.isDefault);
    EXPECT_EQ("ArialMT", utf8(context.getDefaultFontFamily()));
    EXPECT_EQ(12, context.getDefaultFontSize());
    EXPECT_EQ(4, context.getDefaultGreekTextSize());
    EXPECT_STREQ("UTF-8", context.getEncoding());
    EXPECT_EQ("screen", utf8(context.getMediaType()));
    EXPECT_EQ("en,eng", utf8(context.getUserSystemLanguage()));
    EXPECT_EQ(16.0f, context.getMaxScale());
    EXPECT_EQ(1.0f / 16, context.getMinScale());
    EXPECT_EQ(90.0f, context.getResolution());
    EXPECT_EQ(SVGInt16Rect(0, 0, 0, 0), context.getVisibleRect(1));
    EXPECT_TRUE(context.changeIsSafe());
    EXPECT_TRUE(context.hasFocus());
    EXPECT_FALSE(context.internetConnectionIsPresent());
    EXPECT_TRUE(context.autoUpdateIsPermittedOnHostInThisSituation());
    EXPECT_EQ(1, context.getByteOrdering());
    EXPECT_EQ(0, context.getAnomalyCount());

    // The status line is empty, never null; nothing is fetched; a relative
    // URL stays as it was given.
    ASSERT_NE(nullptr, context.getDefaultStatus());
    EXPECT_EQ(0, context.getDefaultStatus()[0]);
    EXPECT_EQ(nullptr, context.getData(XPString("http://h/x.png"), nullptr));
    EXPECT_EQ(nullptr, context.getCacheData(XPString("http://h/x.png"), nullptr, nullptr));
    EXPECT_EQ("a/b.svg", utf8(context.getAbsoluteURL(XPString("a/b.svg"))));

    // The adapter owns a URL manager that knows its context.
    ASSERT_NE(nullptr, context.getSVGURLManager());
    EXPECT_EQ(&context, context.getSVGURLManager()->getContext());

    // An anomaly read back leaves the outputs as they were.
    long code = 7;
    XPString text("kept");
    context.getNthAnomaly(0, nullptr, &code, nullptr, nullptr, &text);
    EXPECT_EQ(7, code);
    EXPECT_EQ("kept", utf8(text));
}

TEST(SVGContextAdapter, EvalScriptReachesAnOverriddenEvaluateScript)
{
    svgtest::RecordingSVGContext context;
    SVGContext& host = context;
    context.scriptResult = false;
    EXPECT_FALSE(host.evalScript(3, true, XPString("text/ecmascript"), XPString("go()")));
    ASSERT_EQ(1u, context.scripts.size());
    EXPECT_EQ("go()", context.scripts[0]);

    // The adapter's own evaluation runs nothing and succeeds.
    MinimalHost plain;
    EXPECT_TRUE(static_cast<SVGContext&>(plain).evalScript(0, false, XPString(), XPString("x")));
}

TEST(SVGContextAdapter, ARemovedListenerIsDeleted)
{
    svgtest::RecordingSVGContext context;
    XPEventListener* listener =
        context.createEventListener(nullptr, XPString("click"), XPString("f()"));
    ASSERT_NE(nullptr, listener);
    EXPECT_EQ(1, context.liveListeners);
    context.eventListenerRemoved(listener);
    EXPECT_EQ(0, context.liveListeners);
    // A null listener is ignored.
    context.eventListenerRemoved(nullptr);
    EXPECT_EQ(1, context.listenersRemoved);
}

} // namespace
