// The whole content of a file, for the tools. Header only.
#ifndef READ_WHOLE_FILE_H
#define READ_WHOLE_FILE_H

#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <string>

// Appends the file's bytes; false, with errno telling why, when it cannot
// be opened or read.
inline bool readWholeFile(const char* path, std::string& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    // Room for the whole file at once: growing the string as blocks come
    // would hold up to three times a large file's size while it moves.
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        try {
            bytes.reserve(bytes.size() + static_cast<size_t>(status.st_size));
        } catch (const std::exception&) {
            // Left to grow as the blocks come.
        }
    }
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

#endif // READ_WHOLE_FILE_H
