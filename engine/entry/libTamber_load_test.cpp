// Loads the built engine library the way the plug-in does: by path, then
// the one entry point by name.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SOMRecords.h"

namespace {

typedef const SOMEntryPoints_s* (*GetEntryPointsProc)(int version);

// A library file read whole, with its section headers.
class LibraryFile {
public:
    explicit LibraryFile(const char* path)
    {
        std::ifstream file(path, std::ios::binary);
        m_image.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Calls visit(section, the section it links to) for every section of
    // the type whose bytes lie inside the file.
    template <typename Visit>
    void forEachSection(uint32_t type, Visit&& visit) const
    {
        if (m_image.size() < sizeof(Elf64_Ehdr))
            return;
        const Elf64_Ehdr* header = reinterpret_cast<const Elf64_Ehdr*>(m_image.data());
        if (header->e_shoff + std::size_t(header->e_shnum) * sizeof(Elf64_Shdr) > m_image.size())
            return;
        const Elf64_Shdr* sections = reinterpret_cast<const Elf64_Shdr*>(m_image.data() + header->e_shoff);
        for (unsigned i = 0; i < header->e_shnum; ++i) {
            if (sections[i].sh_type == type && sections[i].sh_link < header->e_shnum
                && sections[i].sh_offset + sections[i].sh_size <= m_image.size())
                visit(sections[i], sections[sections[i].sh_link]);
        }
    }

    // The text at a file offset; null past the end.
    const char* text(std::size_t offset) const { return offset < m_image.size() ? m_image.data() + offset : nullptr; }
    template <typename Record>
    const Record* records(const Elf64_Shdr& section) const
    {
        return reinterpret_cast<const Record*>(m_image.data() + section.sh_offset);
    }

private:
    std::vector<char> m_image;
};

// The loaded library's address of a symbol that it does not export, read
// from the library file's full symbol table. This lets a test ask the
// library's own code, with the library's own static state, for answers
// that no package function gives yet.
class LibrarySymbols {
public:
    LibrarySymbols(const char* path, void* library) : m_file(path)
    {
        link_map* map = nullptr;
        if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map)
            m_base = map->l_addr;
    }

    void* find(const char* name) const
    {
        void* found = nullptr;
        if (!m_base)
            return found;
        m_file.forEachSection(SHT_SYMTAB, [&](const Elf64_Shdr& table, const Elf64_Shdr& names) {
            const Elf64_Sym* symbols = m_file.records<Elf64_Sym>(table);
            for (std::size_t s = 0; s < table.sh_size / sizeof(Elf64_Sym) && !found; ++s) {
                const char* symbolName = m_file.text(names.sh_offset + symbols[s].st_name);
                if (symbols[s].st_value && symbolName && std::strcmp(symbolName, name) == 0)
                    found = reinterpret_cast<void*>(m_base + symbols[s].st_value);
            }
        });
        return found;
    }

private:
    LibraryFile m_file;
    ElfW(Addr) m_base = 0;
};

// The libraries the library file names as needed (its DT_NEEDED entries).
std::vector<std::string> neededLibraries(const char* path)
{
    const LibraryFile file(path);
    std::vector<std::string> needed;
    file.forEachSection(SHT_DYNAMIC, [&](const Elf64_Shdr& dynamic, const Elf64_Shdr& names) {
        const Elf64_Dyn* entries = file.records<Elf64_Dyn>(dynamic);
        for (std::size_t e = 0; e < dynamic.sh_size / sizeof(Elf64_Dyn); ++e) {
            const char* name = file.text(names.sh_offset + entries[e].d_un.d_val);
            if (entries[e].d_tag == DT_NEEDED && name)
                needed.emplace_back(name);
        }
    });
    return needed;
}

template <typename Function>
Function symbol(const LibrarySymbols& symbols, const char* name)
{
    return reinterpret_cast<Function>(symbols.find(name));
}

TEST(LibTamberLoad, ResolvesTheEntryPointAndNothingElse)
{
    void* library = dlopen(TAMBER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();

    const GetEntryPointsProc getEntryPoints =
        reinterpret_cast<GetEntryPointsProc>(dlsym(library, "SOMPackageGetEntryPoints"));
    ASSERT_NE(nullptr, getEntryPoints);
    EXPECT_EQ(nullptr, dlsym(library, "SOMFindMethod"));
    EXPECT_EQ(nullptr, dlsym(library, "svg_malloc"));

    const SOMEntryPoints_s* descriptor = getEntryPoints(1);
    ASSERT_NE(nullptr, descriptor);
    EXPECT_EQ(descriptor, getEntryPoints(1));
    EXPECT_EQ(nullptr, getEntryPoints(0));
    EXPECT_EQ(nullptr, getEntryPoints(2));
    EXPECT_STREQ("Kelvo", descriptor->maker);
    EXPECT_STREQ("Vistane", descriptor->product);
    EXPECT_STREQ("derizedi", descriptor->package);
    EXPECT_STREQ("3.01z88", descriptor->version);
    EXPECT_EQ(3, descriptor->majorVersion);
    EXPECT_EQ(0, descriptor->minorVersion);
    EXPECT_EQ(136, descriptor->build);

    typedef const char* (*GetClassNameProc)(int classId);
    const GetClassNameProc getClassName = reinterpret_cast<GetClassNameProc>(descriptor->functions[15]);
    EXPECT_STREQ("SVGRenderer", getClassName(137));
    EXPECT_EQ(nullptr, getClassName(138));
    dlclose(library);
}

// The engine decodes JPEG with its own code: it needs no JPEG library
// (while it does need libpng, which shows the entries were read).
TEST(LibTamberLoad, NeedsNoJPEGLibrary)
{
    const std::vector<std::string> needed = neededLibraries(TAMBER_LIBRARY_PATH);
    bool png = false;
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("jpeg"), std::string::npos) << library;
        png = png || library.find("libpng") == 0;
    }
    EXPECT_TRUE(png);
}

// Loading the library builds the atom table inside it, before anything can
// ask; unloading takes it down again, and a second load builds it anew.
TEST(LibTamberLoad, BuildsTheAtomTableAtEveryLoad)
{
    for (int load = 0; load < 2; ++load) {
        void* library = dlopen(TAMBER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library) << dlerror();
        const LibrarySymbols symbols(TAMBER_LIBRARY_PATH, library);

        typedef long (*AtomCountProc)();
        typedef const void* (*AtomProc)(long id);
        typedef int16_t (*StringIDProc)(const void* name);
        const AtomCountProc atomCount = symbol<AtomCountProc>(symbols, "_ZN6XPAtom9atomCountEv");
        const AtomProc atom = symbol<AtomProc>(symbols, "_ZN6XPAtom4atomEl");
        // An XPString is one pointer to its first character byte (null for
        // a null string); its accessors are inline, so the text is read
        // through that pointer.
        const auto cStr = [](const void* string) {
            const char* text = *static_cast<const char* const*>(string);
            return text ? text : "";
        };
        const StringIDProc stringID = symbol<StringIDProc>(symbols, "_ZN6XPAtom8stringIDERK8XPString");
        ASSERT_NE(nullptr, atomCount) << "the library has no symbol table";
        ASSERT_NE(nullptr, atom);
        ASSERT_NE(nullptr, stringID);

        EXPECT_EQ(746, atomCount());
        EXPECT_STREQ("svg", cStr(atom(588)));
        EXPECT_STREQ("DOMException", cStr(atom(729)));
        // Names find their ids through the library's name index.
        EXPECT_EQ(588, stringID(atom(588)));
        EXPECT_EQ(729, stringID(atom(729)));
        EXPECT_EQ(0, dlclose(library));
    }
}

// The element trait tables are built at every load, after the atoms, the
// same each time, and taken down at every unload (the sanitizers watch
// for what a second load or an unload would leak or touch twice).
TEST(LibTamberLoad, BuildsTheTraitTablesAtEveryLoad)
{
    unsigned int firstCount = 0;
    for (int load = 0; load < 2; ++load) {
        void* library = dlopen(TAMBER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library) << dlerror();
        const LibrarySymbols symbols(TAMBER_LIBRARY_PATH, library);

        typedef unsigned int (*CountProc)();
        const CountProc containerCount =
            symbol<CountProc>(symbols, "_ZN21SVGElementTraitTables17getContainerCountEv");
        auto* const* circleList = static_cast<void* const*>(
            symbols.find("_ZN22SVGCircleElementValues17m_pClassTraitListE"));
        auto* const* properties = static_cast<void* const*>(
            symbols.find("_ZN16SVGElementValues33m_CSSPropertiesTraitContainerListE"));
        // Checked without leaving the test early, so that the library is
        // always closed again.
        EXPECT_NE(nullptr, containerCount) << "the library has no symbol table";
        EXPECT_NE(nullptr, circleList);
        EXPECT_NE(nullptr, properties);
        if (containerCount && circleList && properties) {
            EXPECT_NE(nullptr, *circleList);
            EXPECT_NE(nullptr, *properties);
            if (load == 0)
                firstCount = containerCount();
            EXPECT_GT(containerCount(), 500u);
            EXPECT_EQ(firstCount, containerCount());
        }
        EXPECT_EQ(0, dlclose(library));
    }
}

// At unload the package lets go of every framework that is still
// registered, as it would when the plug-in forgot to: the binding's record
// is handed back with its id cleared.
TEST(LibTamberLoad, UnregistersEveryFrameworkAtUnload)
{
    void* library = dlopen(TAMBER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    const GetEntryPointsProc getEntryPoints =
        reinterpret_cast<GetEntryPointsProc>(dlsym(library, "SOMPackageGetEntryPoints"));
    ASSERT_NE(nullptr, getEntryPoints);
    const SOMEntryPoints_s* descriptor = getEntryPoints(1);
    ASSERT_NE(nullptr, descriptor);

    typedef int (*RegisterProc)(SOMFramework_s* framework);
    typedef int (*FindMethodProc)(int classId, const char* name, int kindMask);
    const RegisterProc registerFramework = reinterpret_cast<RegisterProc>(descriptor->functions[3]);
    const FindMethodProc findMethod = reinterpret_cast<FindMethodProc>(descriptor->functions[23]);

    SOMFramework_s framework = {};
    framework.size = sizeof framework;
    framework.name = "unload test";
    framework.stringEncoding = 1;
    ASSERT_EQ(3, registerFramework(&framework));
    EXPECT_EQ(3, framework.id);
    // Builds a method-name table, which unloading frees as well.
    EXPECT_EQ(6, findMethod(3, "nodeValue", 4));

    EXPECT_EQ(0, dlclose(library));
    EXPECT_EQ(0, framework.id);
}

// Every layer installs its classes' procedures and bindings when the
// library loads: objects of each creatable class can be made and called,
// and host objects imported, through the descriptor alone.
TEST(LibTamberLoad, EveryLayerWiresItsClassesAtLoad)
{
    void* library = dlopen(TAMBER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    const GetEntryPointsProc getEntryPoints =
        reinterpret_cast<GetEntryPointsProc>(dlsym(library, "SOMPackageGetEntryPoints"));
    const SOMEntryPoints_s* descriptor = getEntryPoints(1);
    ASSERT_NE(nullptr, descriptor);

    typedef int (*RegisterProc)(SOMFramework_s* framework);
    typedef int (*ClassFlagsProc)(int classId);
    typedef const void* (*CInterfaceProc)(int classId, const char* name, int version);
    typedef SOMHandle_s (*CreateProc)(int classId, int framework, SOMErrorInfo_s* error, void* data);
    typedef SOMHandle_s (*ImportProc)(int classId, int framework, void* peer);
    typedef bool (*InvokeProc)(int framework, SOMHandle_s handle, int method, int argc,
                               SOMVariant_s* argv, SOMVariant_s* result, SOMErrorInfo_s* error,
                               void* data);
    const auto registerFramework = reinterpret_cast<RegisterProc>(descriptor->functions[3]);
    const auto classFlags = reinterpret_cast<ClassFlagsProc>(descriptor->functions[21]);
    const auto cInterface = reinterpret_cast<CInterfaceProc>(descriptor->functions[22]);
    const auto create = reinterpret_cast<CreateProc>(descriptor->functions[26]);
    const auto import = reinterpret_cast<ImportProc>(descriptor->functions[27]);
    const auto invoke = reinterpret_cast<InvokeProc>(descriptor->functions[55]);

    for (int creatable : {47, 63, 64, 128, 135, 137})
        EXPECT_EQ(1, classFlags(creatable)) << creatable;
    for (int hostInterface : {20, 109, 111, 127, 131})
        EXPECT_EQ(2, classFlags(hostInterface)) << hostInterface;
    EXPECT_NE(nullptr, cInterface(128, "core.binary", 1));
    EXPECT_NE(nullptr, cInterface(137, "SharedOffscreen", 2));

    SOMFramework_s framework = {};
    framework.size = sizeof framework;
    framework.name = "wiring test";
    framework.stringEncoding = 1;
    const int id = registerFramework(&framework);
    ASSERT_GT(id, 0);
    SOMErrorInfo_s error = {};
    // Left to the package's unload, which cleans them up.
    EXPECT_NE(nullptr, create(137, id, &error, nullptr));
    int peer = 0;
    EXPECT_NE(nullptr, import(111, id, &peer));
    SOMHandle_s matrix = create(64, id, &error, nullptr);
    ASSERT_NE(nullptr, matrix);
    SOMVariant_s scale = {};
    scale.type = -13;
    scale.value.f = 3;
    SOMVariant_s result = {};
    ASSERT_TRUE(invoke(id, matrix, 258, 1, &scale, &result, &error, nullptr)) << error.code;
    SOMVariant_s a = {};
    ASSERT_TRUE(invoke(id, result.value.handle, 244, 0, nullptr, &a, &error, nullptr)) << error.code;
    EXPECT_EQ(3.0f, a.value.f);

    EXPECT_EQ(0, dlclose(library));
}

} // namespace
