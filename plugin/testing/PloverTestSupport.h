// What the plug-in's tests share: the built libPlover loaded the way a
// browser loads it, a browser function table of the test's own, standard
// error captured around a call, temporary installation directories, and
// the engine's package as the test itself reaches it.
//
// Code inside the library that no exported function reaches is called
// through the library's own symbol table, by the demangled name of the
// function; member functions are called as functions whose first argument
// is the object, as the platform's C++ ABI passes them.
//
// Libraries opened here stay open for the life of the test process (see
// PloverTestMain.cpp), so every test of a process shares one plug-in and
// one engine.
#ifndef PLOVER_TEST_SUPPORT_H
#define PLOVER_TEST_SUPPORT_H

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SOMRecords.h"
#include "npapi/npfunctions.h"

namespace PloverTest {

// The installation directory of the build: the engine and the maker's
// libraries side by side.
inline std::string buildInstallation()
{
    return PLOVER_INSTALLATION_DIR;
}

// The library's non-exported functions, found in its symbol table.
class LibrarySymbols {
public:
    LibrarySymbols(const std::string& path, void* library)
    {
        std::ifstream file(path, std::ios::binary);
        m_image.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        link_map* map = nullptr;
        if (library && dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map)
            m_base = map->l_addr;
    }

    // The address of the function whose demangled name is `name`
    // ("Class::member(argument types)"), or null.
    void* find(const char* name) const
    {
        if (!m_base || m_image.size() < sizeof(Elf64_Ehdr))
            return nullptr;
        const auto* header = reinterpret_cast<const Elf64_Ehdr*>(m_image.data());
        if (header->e_shoff + std::size_t(header->e_shnum) * sizeof(Elf64_Shdr) > m_image.size())
            return nullptr;
        const auto* sections = reinterpret_cast<const Elf64_Shdr*>(m_image.data() + header->e_shoff);
        for (unsigned i = 0; i < header->e_shnum; ++i) {
            const Elf64_Shdr& table = sections[i];
            if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum)
                continue;
            const Elf64_Shdr& names = sections[table.sh_link];
            const auto* symbols = reinterpret_cast<const Elf64_Sym*>(m_image.data() + table.sh_offset);
            for (std::size_t s = 0; s < table.sh_size / sizeof(Elf64_Sym); ++s) {
                if (!symbols[s].st_value || ELF64_ST_TYPE(symbols[s].st_info) != STT_FUNC)
                    continue;
                const std::size_t offset = names.sh_offset + symbols[s].st_name;
                if (offset >= m_image.size())
                    continue;
                int status = 0;
                char* demangled = abi::__cxa_demangle(m_image.data() + offset, nullptr, nullptr, &status);
                const bool match = demangled && std::strcmp(demangled, name) == 0;
                std::free(demangled);
                if (match)
                    return reinterpret_cast<void*>(m_base + symbols[s].st_value);
            }
        }
        return nullptr;
    }

private:
    std::vector<char> m_image;
    ElfW(Addr) m_base = 0;
};

// libPlover, opened by `path` (by default the built file itself).
class Plover {
public:
    explicit Plover(const std::string& path = PLOVER_LIBRARY_PATH)
        : m_library(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)), m_symbols(PLOVER_LIBRARY_PATH, m_library)
    {
    }
    // The library stays loaded (see PloverTestMain.cpp).
    ~Plover() = default;
    Plover(const Plover&) = delete;
    Plover& operator=(const Plover&) = delete;

    bool loaded() const { return m_library != nullptr; }

    template <typename Function>
    Function exported(const char* name) const
    {
        return reinterpret_cast<Function>(dlsym(m_library, name));
    }

    template <typename Function>
    Function internal(const char* demangledName) const
    {
        void* address = m_symbols.find(demangledName);
        EXPECT_NE(nullptr, address) << demangledName;
        return reinterpret_cast<Function>(address);
    }

    NPError initialize(NPNetscapeFuncs* browser, NPPluginFuncs* plugin) const
    {
        return exported<NPError (*)(NPNetscapeFuncs*, NPPluginFuncs*)>("NP_Initialize")(browser, plugin);
    }

private:
    void* m_library;
    LibrarySymbols m_symbols;
};

// A browser's function table with the user agent of the test's choice;
// memory through malloc and free.
class TestBrowser {
public:
    TestBrowser()
    {
        std::memset(&m_functions, 0, sizeof m_functions);
        m_functions.size = sizeof(NPNetscapeFuncs);
        m_functions.version = 13;
        m_functions.uagent = &userAgentOf;
        m_functions.memalloc = [](uint32_t size) { return std::malloc(size); };
        m_functions.memfree = [](void* block) { std::free(block); };
        std::memset(&m_plugin, 0, sizeof m_plugin);
        m_plugin.size = sizeof(NPPluginFuncs);
    }

    // Initialises the plug-in with this browser; false when it refuses.
    bool initialize(const Plover& plover) { return plover.initialize(&m_functions, &m_plugin) == NPERR_NO_ERROR; }

    // The user agent ends right before a page that cannot be read, so that
    // reading past its end stops the test (the C library's own reads are
    // not watched by the sanitizer).
    static void setUserAgent(const std::string& agent) { guardedAgent().set(agent); }

    NPPluginFuncs& plugin() { return m_plugin; }

    // A new instance in embed mode; the answer of the plug-in's new entry.
    NPError newInstance(NPP_t& instance)
    {
        char mime[] = "image/svg+xml";
        return m_plugin.newp(mime, &instance, NP_EMBED, 0, nullptr, nullptr, nullptr);
    }

private:
    class GuardedText {
    public:
        GuardedText()
        {
            m_page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
            void* pages = mmap(nullptr, 2 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            m_block = pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
            if (m_block)
                mprotect(m_block + m_page, m_page, PROT_NONE);
            set("Mozilla/5.0 (X11; Linux x86_64) Gecko/20031007");
        }
        void set(const std::string& text)
        {
            if (!m_block || text.size() + 1 > m_page)
                return;
            m_text = m_block + m_page - (text.size() + 1);
            std::memcpy(m_text, text.c_str(), text.size() + 1);
        }
        const char* text() const { return m_text; }

    private:
        std::size_t m_page = 0;
        char* m_block = nullptr;
        char* m_text = nullptr;
    };
    static GuardedText& guardedAgent()
    {
        static GuardedText s_agent;
        return s_agent;
    }
    static const char* userAgentOf(NPP) { return guardedAgent().text(); }

    NPNetscapeFuncs m_functions;
    NPPluginFuncs m_plugin;
};

// Everything written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(2);
        dup2(fileno(m_file), 2);
    }
    ~StderrCapture() { restore(); }

    std::string text()
    {
        restore();
        std::string captured;
        if (!m_file)
            return captured;
        std::rewind(m_file);
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            captured.append(buffer, read);
        return captured;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

inline int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A fresh directory under the temporary directory, removed with its
// contents at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory()
    {
        char pattern[] = "/tmp/ploverXXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "";
    }
    ~TemporaryDirectory()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    const std::string& path() const { return m_path; }

    std::string makeDirectory(const std::string& name) const
    {
        const std::string made = m_path + "/" + name;
        mkdir(made.c_str(), 0700);
        return made;
    }
    // A symbolic link `name` (absolute, or relative to the directory) to
    // `target`.
    void link(const std::string& name, const std::string& target) const
    {
        const std::string linkPath = name[0] == '/' ? name : m_path + "/" + name;
        unlink(linkPath.c_str());
        EXPECT_EQ(0, symlink(target.c_str(), linkPath.c_str())) << linkPath;
    }
    // Links to the build's five libraries in `directory`, so that it holds
    // a working installation.
    void linkInstallation(const std::string& directory) const
    {
        for (const char* library : {"libBrix.so", "libZyg.so", "libFontane.so", "libPim.so", "libTamber.so"})
            link(directory + "/" + library, buildInstallation() + "/" + library);
    }

private:
    std::string m_path;
};

// The engine as the test reaches it: the library the plug-in opened (the
// same file gives the same library) and the plug-in's framework in it.
class Engine {
public:
    explicit Engine(const std::string& directory = buildInstallation())
        : m_library(dlopen((directory + "/libTamber.so").c_str(), RTLD_NOW))
    {
        typedef const SOMEntryPoints_s* (*Entry)(int);
        auto entry = m_library ? reinterpret_cast<Entry>(dlsym(m_library, "SOMPackageGetEntryPoints")) : nullptr;
        m_descriptor = entry ? entry(1) : nullptr;
    }
    // The library stays loaded (see PloverTestMain.cpp).
    ~Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    template <typename Function>
    Function function(int index) const
    {
        return reinterpret_cast<Function>(m_descriptor->functions[index]);
    }

    // The plug-in's registration record, or null before it registered.
    SOMFramework_s* pluginFramework() const
    {
        typedef void* (*Find)(const char*, const char*, int);
        return static_cast<SOMFramework_s*>(function<Find>(5)("Plover", "*Framework", 1));
    }
    int pluginFrameworkId() const
    {
        SOMFramework_s* framework = pluginFramework();
        return framework ? framework->id : 0;
    }

    SOMHandle_s createInstance(int classId) const
    {
        SOMErrorInfo_s error{};
        typedef SOMHandle_s (*Create)(int, int, SOMErrorInfo_s*, void*);
        return function<Create>(26)(classId, pluginFrameworkId(), &error, nullptr);
    }
    int handleClass(SOMHandle_s handle) const
    {
        return function<int (*)(int, SOMHandle_s)>(45)(pluginFrameworkId(), handle);
    }
    void* handlePeer(SOMHandle_s handle) const
    {
        return function<void* (*)(int, SOMHandle_s)>(42)(pluginFrameworkId(), handle);
    }
    void setHandlePeer(SOMHandle_s handle, void* peer) const
    {
        function<void (*)(int, SOMHandle_s, void*)>(43)(pluginFrameworkId(), handle, peer);
    }
    void releaseHandle(SOMHandle_s handle) const
    {
        function<void (*)(int, SOMHandle_s)>(41)(pluginFrameworkId(), handle);
    }
    const char* methodName(int method) const { return function<const char* (*)(int)>(28)(method); }
    int findMethod(int classId, const char* name, int kinds) const
    {
        return function<int (*)(int, const char*, int)>(23)(classId, name, kinds);
    }
    void makeString(SOMVariant_s* variant, const char* text) const
    {
        function<bool (*)(SOMVariant_s*, const char*, int)>(52)(variant, text, -1);
    }
    void releaseString(SOMVariant_s* variant) const { function<void (*)(SOMVariant_s*)>(49)(variant); }

    // An object-valued getter called directly on the engine.
    SOMHandle_s getObject(SOMHandle_s handle, const char* getter) const
    {
        typedef bool (*InvokeV)(int, SOMHandle_s, int, int, void*, SOMErrorInfo_s*, void*, ...);
        const int method = findMethod(handleClass(handle), getter, kSOMGetter);
        SOMHandle_s result = nullptr;
        SOMErrorInfo_s error{};
        if (!function<InvokeV>(56)(pluginFrameworkId(), handle, method, 0, &result, &error, nullptr))
            return nullptr;
        return result;
    }

private:
    void* m_library;
    const SOMEntryPoints_s* m_descriptor = nullptr;
};

// Class ids of the object model that the tests use.
enum { kBinaryDataClass = 128, kSVGRendererClass = 137 };

} // namespace PloverTest

#endif // PLOVER_TEST_SUPPORT_H
