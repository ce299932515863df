// svgdoc-dump FILE [--trait NAME]... [--block BYTES]
//
// Parses an SVG or SVGZ file as the engine does for a viewed document and
// prints the tree: each node on its own line, indented by depth, with the
// element's class, namespace, flag bits, change state and id, and for
// every --trait the value the element has chosen for it. What the
// document put on the host's status line follows, one line each, as
// "status <priority>: <text>".
//
// The file is fed in blocks of --block bytes (the whole file at once by
// default), then an empty last block. Exit status: 0 when the parse
// succeeded, 1 when it failed, 2 for a usage or file error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "RecordingSVGContext.h"
#include "SVGDocumentDump.h"
#include "SVGDrawDocument.h"
#include "SVGTestTables.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: svgdoc-dump FILE [--trait NAME]... [--block BYTES]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = nullptr;
    std::vector<std::string> traits;
    size_t block = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trait") == 0 && i + 1 < argc) {
            traits.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--block") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end || value <= 0)
                return usage();
            block = static_cast<size_t>(value);
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (!path)
        return usage();
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        std::fprintf(stderr, "svgdoc-dump: cannot read %s: %s\n", path, std::strerror(errno));
        return 2;
    }

    svgtest::LibraryTables tables;
    svgtest::RecordingSVGContext context;
    bool parsed = true;
    {
        SVGDrawDocument document(&context);
        context.document = &document;
        document.createParser();
        if (block == 0)
            block = bytes.size() ? bytes.size() : 1;
        for (size_t at = 0; parsed && at < bytes.size(); at += block) {
            const size_t count = bytes.size() - at < block ? bytes.size() - at : block;
            parsed = document.parse(bytes.data() + at, static_cast<int>(count), false);
        }
        if (parsed)
            parsed = document.parse(bytes.data(), 0, true);
        std::fputs(svgdump::dump(document, traits).c_str(), stdout);
        context.document = nullptr;
    }
    for (const auto& status : context.statuses)
        std::printf("status %lu: %s\n", status.priority, status.text.c_str());
    return parsed ? 0 : 1;
}
