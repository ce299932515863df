// Given to the build's test programs by tamber_build_paths (see
// TamberHelpers.cmake): where the build's own files lie (the libraries a
// test loads, the test fonts, the checkout's fixtures), worked out from the
// folder of the running program, the build's bin/, instead of absolute
// paths compiled in. The compiler cache then finds a test program that a
// clone at another path compiled: nothing of the clone's place is in its
// command line.
#ifndef TAMBER_BUILD_PATH_H
#define TAMBER_BUILD_PATH_H

#ifdef __cplusplus
#include <climits>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <unistd.h>

// `fromPrograms`, a path relative to the running program's folder, made
// absolute and without ".." steps (tests compare it with the paths other
// programs print); the text lives as long as the process.
inline const char* tamberBuildPath(const char* fromPrograms)
{
    static std::mutex lock;
    // Kept until the process ends (never freed, so that a path handed out
    // stays valid for destructors of other statics).
    static auto* kept = new std::list<std::string>();
    const std::lock_guard<std::mutex> hold(lock);
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    std::string folder = length > 0 ? std::string(program, static_cast<size_t>(length)) : std::string();
    const size_t slash = folder.rfind('/');
    folder.erase(slash == std::string::npos ? 0 : slash + 1);
    kept->push_back(std::filesystem::path(folder + fromPrograms).lexically_normal().string());
    return kept->back().c_str();
}
#endif

#endif // TAMBER_BUILD_PATH_H
