#include "SVGSaveReceiver.h"

#include <cstring>

#include "SVGFileCopy.h"
#include "SVGNewFile.h"
#include "SVGReplacingFile.h"
#include "SVGScriptableRenderer.h"
#include "XPUString.h"

XPString platformPath(const XPString& path)
{
    char* converted = XPUString(path.c_str(), -1).createPlatformString();
    if (!converted)
        return XPString();
    // A path the locale cannot spell comes back as "?": saving there would
    // write some other file.
    XPString result(converted);
    XPUString::deletePlatformString(converted);
    if (std::strcmp(result.c_str(), "?") == 0 && std::strcmp(path.c_str(), "?") != 0)
        return XPString();
    return result;
}

XPString writeSavedFile(const XPString& path, SVGSaveTarget target, const std::function<bool(std::FILE*)>& write)
{
    const XPString local = platformPath(path);
    if (local.empty())
        return XPString();
    if (target == SVGSaveTarget::kReplace) {
        SVGReplacingFile out(local.c_str());
        return out.stream() && write(out.stream()) && out.commit() ? path : XPString();
    }
    SVGNewFile out(local.c_str());
    if (!out.stream() || !write(out.stream()) || !out.commit())
        return XPString();
    // The number goes after the same name in either spelling.
    return XPString(SVGNewFile::numberedName(path.c_str(), out.number()).c_str());
}

bool SVGSaveReceiver::wantsCompression(const XPString& path, const XPString& type)
{
    if (hasSuffixIgnoringCase(type, "svgz"))
        return true;
    if (hasSuffixIgnoringCase(type, "svg"))
        return false;
    return hasSuffixIgnoringCase(path, "svgz");
}

XPString SVGSaveReceiver::save(const XPString& source, const XPString& path, const XPString& type,
                               SVGSaveTarget target)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return XPString();
    // The bytes tell whether they are compressed: the host may have
    // inflated a document whose name ends in "svgz", or served a
    // compressed one under another name.
    unsigned char magic[2] = {0, 0};
    const bool sourceCompressed = std::fread(magic, 1, 2, in) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
    const bool compress = wantsCompression(path, type);
    const XPString written = writeSavedFile(
        path, target, [&](std::FILE* out) { return copyWithCompression(in, out, sourceCompressed, compress); });
    std::fclose(in);
    return written;
}

void SVGSaveReceiver::useFile(SVGScriptableRenderer* view, const XPString& path)
{
    if (path.empty())
        return;
    const XPString written = save(path, m_path, m_type, m_target);
    if (!written.empty() && m_target == SVGSaveTarget::kNewFile)
        view->reportSavedFile(written);
}
