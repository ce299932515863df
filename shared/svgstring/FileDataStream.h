// A file named by path and mode word, opened later: the stream record the
// dictionary reader works on. Every function answers a status of
// FileRecord.h; failures of the file underneath all become
// kFileStreamFailed.
#ifndef FILE_DATA_STREAM_H
#define FILE_DATA_STREAM_H

#include "FileRecord.h"

#include <cstdint>

struct FileDataStream {
    static constexpr int kPathCapacity = 1024;
    static constexpr int kModeCapacity = 66;

    int16_t reserved;
    char path[kPathCapacity];     // NUL-terminated
    char modeWord[kModeCapacity]; // NUL-terminated: "read", "write" or "append"
    int32_t option1;              // kept for the caller, no effect
    int32_t option2;
    FileRecord file;
};

extern "C" {
// A path or mode word too long for the record is refused with
// kFileBadArgument rather than cut short, so the wrong file is never opened.
int NewFileDataStream(const char* path, const char* modeWord, long option1, long option2,
                      FileDataStream** out);
int OpenFileDataStream(FileDataStream* stream);
int ReadFileDataStream(FileDataStream* stream, void* buffer, long* count);
int SeekFileDataStream(FileDataStream* stream, long* offset);
// Closes the file and frees the record, whatever the close answers.
int CloseFileDataStream(FileDataStream* stream);
}

#endif // FILE_DATA_STREAM_H
