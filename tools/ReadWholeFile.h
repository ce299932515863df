// The whole content of a file, for the tools. Header only.
#ifndef READ_WHOLE_FILE_H
#define READ_WHOLE_FILE_H

#include <cstdio>
#include <string>

// Appends the file's bytes; false, with errno telling why, when it cannot
// be opened or read.
inline bool readWholeFile(const char* path, std::string& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

#endif // READ_WHOLE_FILE_H
