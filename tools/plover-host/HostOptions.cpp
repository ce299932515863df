/*
 * Reads the command line in one left-to-right pass, writing each recognised option straight into
 * the caller's HostOptions, so whatever is not named keeps its default and a repeated option takes
 * its last value. The first bad argument ends the pass with the usage text, leaving the earlier
 * settings in place. A document is the one thing that must be given.
 */
#include "HostOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: plover-host [--plugin LIB] [--mode embed|full] [--size WxH] [--user-agent TEXT]\n"
    "                   [--missing error|notify] [--http] [--late-data] [--chunk BYTES] [--log FILE]\n"
    "                   [--screenshot OUT.png] [--exit-after-paint] [--idle-exit MS] [--timeout MS]\n"
    "                   [--print full|embed=PAGE.ps]\n"
    "                   FILE.svg\n";

// Accepts a whole decimal number within low to high, both included, and leaves out untouched
// otherwise. "12a" fails because end stops at the a; a number too big for long comes back clamped
// by strtol and fails the range check.
bool readNumber(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

bool parseHostOptions(int argc, char** argv, HostOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves i on to the option's value, so call it once per option and only after hasValue. An
        // option missing its value matches no branch and ends in the final else as bad.
        auto value = [&]() { return argv[++i]; };
        bool good = true;
        if (std::strcmp(option, "--plugin") == 0 && hasValue) {
            options.plugin = value();
        } else if (std::strcmp(option, "--mode") == 0 && hasValue) {
            const char* mode = value();
            good = std::strcmp(mode, "embed") == 0 || std::strcmp(mode, "full") == 0;
            options.fullPage = std::strcmp(mode, "full") == 0;
        } else if (std::strcmp(option, "--size") == 0 && hasValue) {
            const char* size = value();
            const char* x = std::strchr(size, 'x');
            // Splits at the first x: 640x480 gives 640 and 480, while 640x480x2 fails because
            // "480x2" is not a whole number.
            good = x && readNumber(std::string(size, x).c_str(), 1, 8192, options.width)
                   && readNumber(x + 1, 1, 8192, options.height);
        } else if (std::strcmp(option, "--user-agent") == 0 && hasValue) {
            options.userAgent = value();
        } else if (std::strcmp(option, "--missing") == 0 && hasValue) {
            const char* missing = value();
            good = std::strcmp(missing, "error") == 0 || std::strcmp(missing, "notify") == 0;
            options.missingAsErrorStream = std::strcmp(missing, "error") == 0;
        } else if (std::strcmp(option, "--http") == 0) {
            options.http = true;
        } else if (std::strcmp(option, "--late-data") == 0) {
            options.lateData = true;
        } else if (std::strcmp(option, "--chunk") == 0 && hasValue) {
            good = readNumber(value(), 1, 1 << 20, options.chunk);
        } else if (std::strcmp(option, "--log") == 0 && hasValue) {
            options.log = value();
        } else if (std::strcmp(option, "--screenshot") == 0 && hasValue) {
            options.screenshot = value();
        } else if (std::strcmp(option, "--exit-after-paint") == 0) {
            options.exitAfterPaint = true;
        } else if (std::strcmp(option, "--idle-exit") == 0 && hasValue) {
            good = readNumber(value(), 1, 3600000, options.idleExitMs);
        } else if (std::strcmp(option, "--timeout") == 0 && hasValue) {
            good = readNumber(value(), 1, 3600000, options.timeoutMs);
        } else if (std::strcmp(option, "--print") == 0 && hasValue) {
            const std::string print = value();
            if (print == "full") {
                options.print = HostOptions::Print::kFull;
            } else if (print.compare(0, 6, "embed=") == 0 && print.size() > 6) {
                // The size check refuses a bare "embed=", so an embedded print has a page name.
                options.print = HostOptions::Print::kEmbed;
                options.printPage = print.substr(6);
            } else {
                good = false;
            }
        } else if (option[0] != '-' && options.document.empty()) {
            // Only the first argument without a leading dash lands here; a second one is refused
            // as bad.
            options.document = option;
        } else {
            good = false;
        }
        if (!good) {
            // option still points at the option's name even when its value was the bad part.
            std::fprintf(stderr, "plover-host: bad argument '%s'\n%s", option, kUsage);
            return false;
        }
    }
    if (options.document.empty()) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}
