// The exported functions as a browser calls them: table checks and copies
// of NP_Initialize, the plug-in's name, description and MIME types.
#include "testing/PloverTestSupport.h"

namespace {

using PloverTest::Plover;

// Full tables: a browser table that ends at forceredraw and a plug-in
// table of the classic size.
struct Tables {
    NPNetscapeFuncs browser;
    NPPluginFuncs plugin;
    Tables()
    {
        // Starting from zeros lets the tests tell which plug-in entries were filled in and whether
        // a refused table was touched.
        std::memset(&browser, 0, sizeof browser);
        std::memset(&plugin, 0, sizeof plugin);
        browser.size = sizeof browser;
        browser.version = 13;
        plugin.size = sizeof plugin;
    }
};

TEST(PloverEntryPoints, TablesOfTheClassicSizesInitialise)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    // With 8-byte pointers both structs begin with two 16-bit fields padded to 8 bytes. The
    // browser table adds 21 pointers, 8 + 168 = 176, and the plug-in table 14, 8 + 112 = 120. A
    // changed size means a layout that browsers do not share.
    EXPECT_EQ(176u, sizeof(NPNetscapeFuncs));
    EXPECT_EQ(120u, sizeof(NPPluginFuncs));
    Tables tables;
    // A value that cannot pass for the right one, to show that the version is written by the
    // library and not taken from the caller.
    tables.plugin.version = 99;
    EXPECT_EQ(NPERR_NO_ERROR, plover.initialize(&tables.browser, &tables.plugin));
    EXPECT_EQ(13, tables.plugin.version);
    EXPECT_EQ(120, tables.plugin.size);
    // Every entry but the Java class is filled.
    EXPECT_NE(nullptr, tables.plugin.newp);
    EXPECT_NE(nullptr, tables.plugin.destroy);
    EXPECT_NE(nullptr, tables.plugin.setwindow);
    EXPECT_NE(nullptr, tables.plugin.newstream);
    EXPECT_NE(nullptr, tables.plugin.destroystream);
    EXPECT_NE(nullptr, tables.plugin.asfile);
    EXPECT_NE(nullptr, tables.plugin.writeready);
    EXPECT_NE(nullptr, tables.plugin.write);
    EXPECT_NE(nullptr, tables.plugin.print);
    EXPECT_NE(nullptr, tables.plugin.event);
    EXPECT_NE(nullptr, tables.plugin.urlnotify);
    EXPECT_EQ(nullptr, tables.plugin.javaClass);
    EXPECT_NE(nullptr, tables.plugin.getvalue);
    EXPECT_NE(nullptr, tables.plugin.setvalue);
}

TEST(PloverEntryPoints, ShortNullOrForeignTablesAreRefused)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    {
        Tables tables;
        // The offset of the last entry is the size of a table that ends just before it, 168 bytes
        // instead of 176.
        tables.browser.size = offsetof(NPNetscapeFuncs, forceredraw);
        EXPECT_EQ(NPERR_INVALID_FUNCTABLE_ERROR, plover.initialize(&tables.browser, &tables.plugin));
    }
    {
        Tables tables;
        tables.plugin.size = sizeof(NPPluginFuncs) - 1;
        EXPECT_EQ(NPERR_INVALID_FUNCTABLE_ERROR, plover.initialize(&tables.browser, &tables.plugin));
        EXPECT_EQ(nullptr, tables.plugin.newp) << "a refused table is left alone";
    }
    {
        Tables tables;
        EXPECT_EQ(NPERR_INVALID_FUNCTABLE_ERROR, plover.initialize(nullptr, &tables.plugin));
        EXPECT_EQ(NPERR_INVALID_FUNCTABLE_ERROR, plover.initialize(&tables.browser, nullptr));
    }
    {
        Tables tables;
        // The high byte is the major version, so this is 1.13. Sizes and pointers are valid, which
        // leaves the version as the reason for refusal.
        tables.browser.version = 0x0100 | 13;
        EXPECT_EQ(NPERR_INCOMPATIBLE_VERSION_ERROR, plover.initialize(&tables.browser, &tables.plugin));
    }
}

TEST(PloverEntryPoints, ALongerBrowserTableIsCopiedUpToItsClassicEntries)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    // A newer browser's table with entries after forceredraw.
    struct LongerTable {
        NPNetscapeFuncs classic;
        void* later[8];
    } longer;
    // The pattern makes the remaining entries non-null but unusable, so initialising must copy
    // them without calling them.
    std::memset(&longer, 0xA5, sizeof longer);
    longer.classic.size = sizeof longer;
    // 19 is 0x0013: the major version is still 0, so a newer minor version is accepted.
    longer.classic.version = 19;
    longer.classic.uagent = [](NPP) { return "Opera/9.0"; };
    Tables tables;
    EXPECT_EQ(NPERR_NO_ERROR, plover.initialize(&longer.classic, &tables.plugin));
    EXPECT_EQ(120, tables.plugin.size);
}

TEST(PloverEntryPoints, NameDescriptionAndMIMETypes)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    // Asked before NP_Initialize: the name and description need no browser table.
    auto getValue = plover.exported<NPError (*)(void*, NPPVariable, void*)>("NP_GetValue");
    const char* text = nullptr;
    EXPECT_EQ(NPERR_NO_ERROR, getValue(nullptr, NPPVpluginNameString, &text));
    EXPECT_STREQ("Kelvo Vistane plug-in version 3.01z88", text);
    EXPECT_EQ(NPERR_NO_ERROR, getValue(nullptr, NPPVpluginDescriptionString, &text));
    EXPECT_STREQ("Enables viewing files in W3C Scalable Vector Graphics format", text);
    const char* untouched = "untouched";
    text = untouched;
    // A variable the library does not answer gives an error and leaves the caller's pointer as it
    // was.
    EXPECT_EQ(NPERR_GENERIC_ERROR, getValue(nullptr, NPPVpluginWindowBool, &text));
    EXPECT_EQ(untouched, text);

    // The plug-in table's entry answers the same.
    Tables tables;
    ASSERT_EQ(NPERR_NO_ERROR, plover.initialize(&tables.browser, &tables.plugin));
    EXPECT_EQ(NPERR_NO_ERROR, tables.plugin.getvalue(nullptr, NPPVpluginNameString, &text));
    EXPECT_STREQ("Kelvo Vistane plug-in version 3.01z88", text);

    auto mime = plover.exported<const char* (*)()>("NP_GetMIMEDescription");
    EXPECT_STREQ("image/svg+xml:svg,svgz:Scalable Vector Graphics;"
                 "image/svg-xml:svg:Scalable Vector Graphics;"
                 "image/vnd.kelvo.svg+xml:svg_kelvo:Scalable Vector Graphics;",
                 mime());
    EXPECT_EQ(NPERR_NO_ERROR, plover.exported<NPError (*)()>("NP_Shutdown")());
}

TEST(PloverEntryPoints, EntriesWithoutAnInstanceAnswerTheGenericError)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    Tables tables;
    ASSERT_EQ(NPERR_NO_ERROR, plover.initialize(&tables.browser, &tables.plugin));
    // The null pdata marks a handle with no instance behind it. The entries must notice this
    // before they use it.
    NPP_t instance = {nullptr, nullptr};
    NPStream stream = {};
    char data[] = "x";
    EXPECT_EQ(NPERR_GENERIC_ERROR, tables.plugin.destroy(&instance, nullptr));
    EXPECT_EQ(NPERR_GENERIC_ERROR, tables.plugin.setwindow(&instance, nullptr));
    EXPECT_EQ(NPERR_GENERIC_ERROR, tables.plugin.destroystream(&instance, &stream, NPRES_DONE));
    // The write reports its one byte as consumed, and writeready offers room. A browser then lets
    // the data run off instead of holding it back and trying again.
    EXPECT_EQ(1, tables.plugin.write(&instance, &stream, 0, 1, data));
    EXPECT_EQ(0xF000, tables.plugin.writeready(&instance, &stream));
    EXPECT_EQ(NPERR_GENERIC_ERROR, tables.plugin.newp(nullptr, nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr));
}

} // namespace
