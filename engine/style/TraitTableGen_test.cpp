// The trait table generator on the real table file and on altered copies:
// what the engine relies on (counts, one container per atom in a list)
// stops the build, with a message that names what is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the table generator as a separate program through the shell and judges it by exit status
// and printed text. Table text passes from readAll, through replaced for the altered copies, to
// generate, which returns both results. The alterations search for exact pieces of the real table
// file, so their spacing has to match it.
std::string readAll(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GeneratorRun {
    int status;
    std::string output;
};

// Runs the generator on a table text; its output files go to the test's
// temporary folder.
GeneratorRun generate(const std::string& tables)
{
    const std::string dir = ::testing::TempDir();
    const std::string input = dir + "trait_tables_test.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // generator opens it.
    std::ofstream(input) << tables;
    // Messages go to standard error, so 2>&1 is needed for them to reach the pipe.
    const std::string command = std::string("'") + TRAIT_TABLEGEN + "' '" + input + "' '"
                                + TRAIT_ATOM_TEXTS + "' '" + dir + "classes_test.h' '" + dir
                                + "builders_test.cpp' 2>&1";
    // If popen fails, the status stays -1 and the output empty, which fails both tests.
    GeneratorRun run{-1, std::string()};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    // This is a wait status, not the plain exit code, so the tests only compare it with zero.
    run.status = pclose(pipe);
    return run;
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    EXPECT_NE(std::string::npos, at) << what;
    // EXPECT_NE does not return, and replacing at npos would throw.
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

TEST(TraitTableGen, TheTablesOfTheEngineGenerate)
{
    const GeneratorRun run = generate(readAll(TRAIT_TABLES_FILE));
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", run.output);
}

TEST(TraitTableGen, AlteredTablesStopTheBuildNamingWhatIsWrong)
{
    const std::string tables = readAll(TRAIT_TABLES_FILE);
    const std::string lighting = "property -  lighting-color";
    const std::string groupClass =
        "class SVGGroupElementValues: g\n  transform             transform\nend\n";
    // The extra property has "-" for its bit, so later inherit bits keep their numbers; the count
    // check runs before the duplicate check and reports 66.
    const struct {
        const char* what;
        std::string tables;
        const char* message;
    } cases[] = {
        {"a 66th property",
         replaced(tables, lighting, lighting + " color 1 1 1 1 flags=0x01\n" + lighting),
         "expected 65 CSS properties, found 66"},
        {"a trait twice in a list",
         replaced(tables, "  r                     length 0 min=0\n",
                  "  r                     length 0 min=0\n  cx length 0\n"),
         "\"cx\" is in SVGCircleElementValues twice"},
        {"a missing class", replaced(tables, groupClass, ""),
         "expected 67 element value classes, found 66"},
        {"an inherit bit out of order", replaced(tables, "property 62 clip", "property 61 clip"),
         "inherit bit 62 comes here, not 61"},
        {"a name not in the atom table",
         replaced(tables, "  d                     path\nend", "  dd                    path\nend"),
         "\"dd\" is not in the atom table"},
        {"a transform for svg",
         replaced(tables, "class SVGSVGElementValues: svg\n",
                  "class SVGSVGElementValues: svg\n  transform transform\n"),
         "SVGSVGElementValues has no transform"},
    };
    for (const auto& c : cases) {
        const GeneratorRun run = generate(c.tables);
        EXPECT_NE(0, run.status) << c.what;
        // The generator exits at its first failure and puts the path before the message, hence a
        // search.
        EXPECT_NE(std::string::npos, run.output.find(c.message)) << c.what << ": " << run.output;
    }
}

} // namespace
