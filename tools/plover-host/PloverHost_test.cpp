// The plug-in in the test browser, on a private Xvfb at 24 bits: what the
// instance asks of the browser, as the browser's call log records it, and
// a clean end after NP_Shutdown.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/XvfbServer.h"

namespace {

std::string fixture(const char* name)
{
    return std::string(PLOVER_HOST_TESTDATA) + "/" + name;
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class PloverHost : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_server.name().empty()); }

    // Runs the host on `document` with `options`; answers its exit status
    // and leaves its call log in m_log.
    int run(const char* document, std::vector<std::string> options)
    {
        char folder[] = "/tmp/plover-hostXXXXXX";
        const std::string made = mkdtemp(folder) ? folder : "/tmp";
        const std::string log = made + "/calls.log";
        std::vector<std::string> arguments = {PLOVER_HOST_PATH, "--log", log, "--idle-exit", "3000",
                                              "--timeout", "60000"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(fixture(document));
        const pid_t child = fork();
        if (child == 0) {
            setenv("DISPLAY", m_server.name().c_str(), 1);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(&argument[0]);
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = -1;
        waitpid(child, &status, 0);
        std::ifstream in(log);
        m_log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::system(("rm -rf '" + made + "'").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    XvfbServer m_server{24, "640x480"};
    std::string m_log;
};

TEST_F(PloverHost, AMissingImageNotifiedOnlyLetsTheDocumentStart)
{
    EXPECT_EQ(0, run("missing-image.svg", {"--missing", "notify"}));
    EXPECT_EQ(1, countOf(m_log, "NPN_GetURLNotify url=file://"));
    EXPECT_EQ(1, countOf(m_log, "/missing.png reason=1"));
    // The image never had a stream; the document started all the same.
    EXPECT_EQ(0, countOf(m_log, "NPP_NewStream url=file://" + fixture("missing.png")));
    EXPECT_EQ(1, countOf(m_log, "NPP_Destroy -> 0"));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

TEST_F(PloverHost, AMissingImageAsAnErrorStream)
{
    EXPECT_EQ(0, run("missing-image.svg", {"--missing", "error"}));
    EXPECT_EQ(1, countOf(m_log, "NPP_DestroyStream url=file://" + fixture("missing.png") + " reason=1"));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

} // namespace
