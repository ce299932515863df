#include "SVGSaveReceiver.h"

#include <cstring>

#include "SVGFileCopy.h"
#include "SVGReplacingFile.h"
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

bool SVGSaveReceiver::wantsCompression(const XPString& path, const XPString& type)
{
    if (hasSuffixIgnoringCase(type, "svgz"))
        return true;
    if (hasSuffixIgnoringCase(type, "svg"))
        return false;
    return hasSuffixIgnoringCase(path, "svgz");
}

bool SVGSaveReceiver::save(const XPString& source, const XPString& path, const XPString& type)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return false;
    // The bytes tell whether they are compressed: the host may have
    // inflated a document whose name ends in "svgz", or served a
    // compressed one under another name.
    unsigned char magic[2] = {0, 0};
    const bool sourceCompressed = std::fread(magic, 1, 2, in) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
    const XPString target = platformPath(path);
    bool saved = false;
    if (!target.empty()) {
        SVGReplacingFile out(target.c_str());
        saved = out.stream() && copyWithCompression(in, out.stream(), sourceCompressed, wantsCompression(path, type))
                && out.commit();
    }
    std::fclose(in);
    return saved;
}

void SVGSaveReceiver::useFile(SVGScriptableRenderer*, const XPString& path)
{
    if (!path.empty())
        save(path, m_path, m_type);
}
