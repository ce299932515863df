// The engine's thin layer over file descriptors. Every operation answers a
// numeric status (0 for success) rather than throwing, so callers in C and
// C++ alike decide what a failure means to them.
#ifndef FILE_RECORD_H
#define FILE_RECORD_H

#include <cstdint>

enum FileStatus {
    kFileNoError = 0,
    kFileDiskFull = 6,            // a write failed with ENOSPC
    kFileDescriptorTooLarge = 13, // the descriptor does not fit the record
    kFileBadMode = 14,            // the mode word is not "read", "write" or "append"
    kFileSystemError = 18,        // any other failure
    kFileAccessDenied = 19,       // EACCES/EEXIST, or reading/writing against the open mode
    kFileStreamFailed = 21,       // the stream layer's flattening of every file failure
    kFileBadArgument = 22         // a null or oversized argument to the stream layer
};

enum FileMode { kFileModeRead = 0, kFileModeWrite = 1, kFileModeAppend = 2 };

// A descriptor of 0 means the record is not open.
struct FileRecord {
    int16_t reserved;   // always 0
    int16_t mode;       // FileMode
    int16_t descriptor;
    int16_t reserved2;  // always -1
};

extern "C" {
int openFile(FileRecord* record, int reserved, const char* path, const char* modeWord, long option1,
             long option2);
int closeFile(FileRecord* record);
int readFile(FileRecord* record, void* buffer, long* count);
int writeFile(FileRecord* record, const void* data, long* count);
// A negative offset counts back from the end of the file.
int seekFile(FileRecord* record, long* offset);
int markFile(FileRecord* record, long* position);
int lengthFile(FileRecord* record, long* length);
}

#endif // FILE_RECORD_H
