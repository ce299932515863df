// What a test wrote to a temporary file, read back whole.
#ifndef FILE_TEXT_H
#define FILE_TEXT_H

#include <cstdio>
#include <string>

// Everything in `file` from its start; closes it.
inline std::string takeFileText(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, read);
    std::fclose(file);
    return text;
}

#endif // FILE_TEXT_H
