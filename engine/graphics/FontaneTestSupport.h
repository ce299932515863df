// What the tests of our own font engine share: the libraries of the
// "fontane/" test directory (our binder, graphics manager, font engine and
// colour engine) started as a port starts them, over the test fonts, with
// a font context.
#ifndef FONTANE_TEST_SUPPORT_H
#define FONTANE_TEST_SUPPORT_H

#include "GraphicsTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace graphicstest {

// The folder of a face with ideographs and vertical metrics, beside the
// test fonts' (see cmake/TestFonts.cmake).
inline std::string cjkTestFontsFolder()
{
    return std::string(TEST_FONTS_DIR) + "../cjk";
}

// A fontconfig configuration of its own for the font contexts made while it
// lives: the folders and rules given, with a cache of its own. The
// process's configuration comes back at its end.
class ScopedFontConfiguration {
public:
    explicit ScopedFontConfiguration(const std::vector<std::string>& folders, const std::string& rules = "")
    {
        const char* before = std::getenv("FONTCONFIG_FILE");
        m_hadBefore = before != nullptr;
        m_before = before ? before : "";
        char folder[] = "/tmp/fontconfig-test-XXXXXX";
        if (!mkdtemp(folder))
            return;
        m_folder = folder;
        std::ofstream file(m_folder + "/fonts.conf");
        file << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
        for (const std::string& each : folders)
            file << "  <dir>" << each << "</dir>\n";
        file << "  <cachedir>" << m_folder << "/cache</cachedir>\n" << rules << "\n</fontconfig>\n";
        file.close();
        setenv("FONTCONFIG_FILE", (m_folder + "/fonts.conf").c_str(), 1);
    }
    ~ScopedFontConfiguration()
    {
        if (m_hadBefore)
            setenv("FONTCONFIG_FILE", m_before.c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    ScopedFontConfiguration(const ScopedFontConfiguration&) = delete;
    ScopedFontConfiguration& operator=(const ScopedFontConfiguration&) = delete;

private:
    std::string m_folder;
    std::string m_before;
    bool m_hadBefore = false;
};

class StartedFontaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Only the test fonts, whatever the machine has installed.
        setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1);
    }

    void SetUp() override
    {
        SVGZygPortStatics::registerVelmarFunctions(entryPointsOf("fontane/"));
        ASSERT_NE(SVGZygPortStatics::s_VelmarFunctionTable.WynCreateFontContext, nullptr) << dlerror();
        ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
        m_context = SVGZygPortStatics::WynCreateFontContext();
        ASSERT_NE(m_context, nullptr);
    }

    void TearDown() override
    {
        SVGZygPortStatics::WynDeleteFontContext(m_context);
        releaseEverything();
    }

    // The font of exactly this name, or null.
    WynFontDict* font(const char* name) const
    {
        return SVGZygPortStatics::WynFindOrFauxFont(m_context, name, nullptr, nullptr, nullptr);
    }

    // A font value as count numbers; empty when the font does not answer.
    template <class T>
    static std::vector<T> values(WynFontDict* font, const char* key, size_t count)
    {
        std::vector<T> result(count);
        const int32_t written = SVGZygPortStatics::WynGetVal(font, key, result.data(),
                                                             static_cast<uint32_t>(count * sizeof(T)));
        if (written != static_cast<int32_t>(count * sizeof(T)))
            result.clear();
        return result;
    }

    static std::string text(WynFontDict* font, const char* key, uint32_t size = 512)
    {
        std::vector<char> buffer(size, 'x');
        if (SVGZygPortStatics::WynGetVal(font, key, buffer.data(), size) == 0)
            return "<absent>";
        return buffer.data();
    }

    // An instance at the 16.16 matrix (scale, 0, 0, scale) in the host's
    // UTF-16.
    static WynFontInst* instance(WynFontDict* font, double scale, bool vertical = false)
    {
        int32_t matrix[4] = {static_cast<int32_t>(scale * 65536), 0, 0, static_cast<int32_t>(scale * 65536)};
        return SVGZygPortStatics::WynCreateFontInstance(
            font, matrix, nullptr, SVGZygPortStatics::WynGetPreDefinedEncoding(kWynEncodingUTF16HostOrder),
            vertical ? 1 : 0);
    }

    void* m_context = nullptr;
};

} // namespace graphicstest

#endif // FONTANE_TEST_SUPPORT_H
