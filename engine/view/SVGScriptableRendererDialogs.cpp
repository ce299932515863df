// What the Save, Help and About commands open outside the view: the
// host's save dialog, the installed help page and the About box, an SVG
// document of the installation shown in a dialog view of its own.
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "FileURL.h"
#include "SVGFileNameFromURL.h"
#include "SVGKeywordStream.h"
#include "SVGSaveReceiver.h"
#include "XPZString.h"
#include "ZString.h"

namespace {

// The maker's help site and product page are not ours to name: their
// built-in texts are empty, so with the installed files missing nothing
// opens (a message dictionary may still name a help site).
const char kHelpURLPattern[] = "$$$/String/Shared/SVG_HELP_URL_ROOT=";
const char kProductPage[] = "";

const char kHelpFile[] = "SVGHelp.html";
const char kAboutFile[] = "SVGAbout.svg";
// The longest path the About box reads.
const size_t kMaxAboutPath = 2048;

// The About box's dialog size: the document's own, kept within these.
const long kMinDialogSize = 100;
const long kMaxDialogWidth = 800;
const long kMaxDialogHeight = 600;
const long kDialogPosition = 200;

XPString localised(const char* key)
{
    return XPZString(key, std::strlen(key)).xp_string();
}

ZString keyed(const char* key)
{
    return ZString(key, std::strlen(key));
}

XPString fileURL(const XPString& path)
{
    XPString url;
    pathToCanonicalURL(path.c_str(), path.length(), url);
    return url;
}

long dialogSize(float natural, long maximum)
{
    if (!(natural >= float(kMinDialogSize)))
        return kMinDialogSize;
    return natural >= float(maximum) ? maximum : static_cast<long>(natural);
}

class Held {
public:
    explicit Held(SOMObject* object) : m_object(object) { SOMAddRef(m_object); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { SOMRelease(m_object); }

private:
    SOMObject* m_object;
};

} // namespace

void SVGScriptableRenderer::showSaveAsDialog()
{
    if (CommonDialogSupport* support = m_commonDialogSupport) {
        Held hold(support);
        XPString filter("");
        for (const char* part : {"$$$/String/Windows/IDS_SAVE_AS_FORMAT/1/part1=Scalable Vector Graphics (*.svg)",
                                 "$$$/String/Windows/IDS_SAVE_AS_FORMAT/1/part2=*.svg",
                                 "$$$/String/Windows/IDS_SAVE_AS_FORMAT/2/part1=Compressed Scalable Vector Graphics "
                                 "(*.svgz)",
                                 "$$$/String/Windows/IDS_SAVE_AS_FORMAT/2/part2=*.svgz"}) {
            filter += localised(part);
            filter += "\n";
        }
        support->showSaveAsDialog(localised("$$$/String/Windows/IDS_SAVE_AS_TITLE=Save SVG As"),
                                  fileNameFromURL(m_documentURL), filter);
        return;
    }
    // Without a dialog the document goes to a fixed file in the user's
    // home; with no home named there is no place to put it. Nobody chose
    // to replace what is there: a file of that name is kept, the save
    // takes the next free name and the status line says which.
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return;
    XPString path(home);
    path += "/saved.svg";
    saveDocument(path, XPString("svg"), SAVE_DEFAULT, SVGSaveTarget::kNewFile);
}

void SVGScriptableRenderer::showHelpPage()
{
    XPString path = getTamberLocation();
    path += kHelpFile;
    if (::access(path.c_str(), R_OK) == 0) {
        gotoLocation(fileURL(path), XPString("_blank"));
        return;
    }
    XPZString help(kHelpURLPattern, sizeof kHelpURLPattern - 1);
    help.zstring().Replace(1, keyed("$$$/version=3.01"));
    help.zstring().Replace(2, keyed("$$$/String/Windows/IDS_HELP_LANGUAGE_CODE=enu"));
    help.zstring().Replace(3, keyed("$$$/String/Unix/IDS_HELP_PLATFORM_TARGET=unix"));
    const XPString url = help.xp_string();
    if (!url.empty())
        gotoLocation(url, XPString("_blank"));
}

void SVGScriptableRenderer::showAboutBox()
{
    SVGDialogSupport* support = m_svgDialogSupport;
    if (!support)
        return;
    Held holdSupport(support);
    XPString path = getTamberLocation();
    path += kAboutFile;
    FILE* file = path.length() <= kMaxAboutPath ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!file) {
        if (*kProductPage)
            gotoLocation(XPString(kProductPage), XPString("_new"));
        return;
    }
    struct Close {
        FILE* file;
        ~Close() { std::fclose(file); }
    } close{file};

    SVGScriptableRenderer* dialog = support->createSVGDialog();
    if (!dialog)
        return;
    Held holdDialog(dialog);
    dialog->banishMenuAction(XPString("About"), true);
    dialog->setDocumentURL(fileURL(path));
    dialog->setNavigationSupport(m_navigationSupport);
    dialog->setURLLoader(m_urlLoader);
    dialog->documentOpen();

    XPZString label(
        "$$$/String/Shared/VersionString=^1^2, Build ", sizeof "$$$/String/Shared/VersionString=^1^2, Build " - 1);
    label.zstring().Replace(1, keyed("$$$/version=3.01"));
    label.zstring().Replace(2, keyed("$$$/String/Shared/VersionStage= Beta Release 1"));
    const XPString versionLabel = label.xp_string();
    const SVGKeyword keywords[] = {
        {"%MEMORY-LABEL%", ""},
        {"%MEMORY-STATE%", ""},
        {"%VERSION-LABEL%", versionLabel.c_str()},
        {"%VERSION-CODE%", "88"},
    };
    SVGKeywordStream::copy(file, keywords, sizeof keywords / sizeof keywords[0],
                           [dialog](const char* bytes, size_t length) { dialog->documentWriteData(bytes, length); });
    dialog->documentClose(false);
    support->showSVGDialog(dialog, kDialogPosition, kDialogPosition,
                           dialogSize(dialog->getNaturalWidth(), kMaxDialogWidth),
                           dialogSize(dialog->getNaturalHeight(), kMaxDialogHeight), 0);
}
