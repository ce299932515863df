/*
 * Wraps POSIX descriptors in a small record whose descriptor field doubles as the open flag.
 * openFile fills the record in only after its checks have passed; the other calls test that flag
 * first, and reads and writes then test the stored mode. The long passed by pointer carries the
 * result out, and for reads, writes and seeks also the request in; a failure sets it to 0.
 * openFile resets the record without closing what it held, so an open record goes through
 * closeFile before it is opened again.
 */
#include "FileRecord.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void clearRecord(FileRecord* record)
{
    record->reserved = 0;
    record->mode = kFileModeRead;
    record->descriptor = 0;
    record->reserved2 = -1;
}

bool isOpen(const FileRecord* record)
{
    return record && record->descriptor > 0;
}

// Descriptor 0 is the record's "not open" mark, so a file the system hands
// out as 0 (standard input closed) is moved to a higher number.
int avoidDescriptorZero(int fd)
{
    if (fd != 0)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
    close(fd);
    return moved;
}

} // namespace

extern "C" int openFile(FileRecord* record, int, const char* path, const char* modeWord, long, long)
{
    if (!record)
        return kFileSystemError;
    // Reset before the other arguments are judged, so each failing return below leaves the record
    // not open.
    clearRecord(record);
    if (!modeWord)
        return kFileBadMode;

    int flags;
    int16_t mode;
    if (std::strcmp(modeWord, "read") == 0) {
        flags = O_RDONLY;
        mode = kFileModeRead;
    } else if (std::strcmp(modeWord, "write") == 0) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
        mode = kFileModeWrite;
    } else if (std::strcmp(modeWord, "append") == 0) {
        // There is no O_CREAT here, so appending to a missing file fails. O_APPEND sends each
        // write to the current end of the file, whatever seekFile did before.
        flags = O_RDWR | O_APPEND;
        mode = kFileModeAppend;
    } else {
        return kFileBadMode;
    }
    if (!path)
        return kFileSystemError;

    int fd;
    do
        fd = open(path, flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return (errno == EACCES || errno == EEXIST) ? kFileAccessDenied : kFileSystemError;
    fd = avoidDescriptorZero(fd);
    // Catches a failed duplication in avoidDescriptorZero, which has closed the original by then.
    if (fd < 0)
        return kFileSystemError;
    // The record stores 16 signed bits: 32767 fits, while 32768 would turn negative and read as
    // not open.
    if (fd > 0x7FFF) {
        close(fd);
        return kFileDescriptorTooLarge;
    }
    record->mode = mode;
    record->descriptor = static_cast<int16_t>(fd);
    return kFileNoError;
}

extern "C" int closeFile(FileRecord* record)
{
    if (!isOpen(record))
        return kFileNoError;
    const int result = close(record->descriptor);
    // Cleared even when close fails, so a second closeFile does nothing instead of closing a
    // number the system may have handed out again.
    clearRecord(record);
    return result == 0 ? kFileNoError : kFileSystemError;
}

// Reading, writing and positioning a record that is not open claim no bytes
// and report a failure, so a caller that skipped the open cannot mistake
// stale buffer contents for file data.

extern "C" int readFile(FileRecord* record, void* buffer, long* count)
{
    if (!count)
        return kFileSystemError;
    if (!isOpen(record)) {
        *count = 0;
        return kFileSystemError;
    }
    if (record->mode != kFileModeRead) {
        *count = 0;
        return kFileAccessDenied;
    }
    if (*count < 0 || (*count > 0 && !buffer)) {
        *count = 0;
        return kFileSystemError;
    }
    // One successful read is enough: the count may come back smaller than asked, and 0 for a
    // non-empty request marks the end of the file.
    ssize_t got;
    do
        got = read(record->descriptor, buffer, static_cast<std::size_t>(*count));
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        *count = 0;
        return kFileSystemError;
    }
    *count = static_cast<long>(got);
    return kFileNoError;
}

extern "C" int writeFile(FileRecord* record, const void* data, long* count)
{
    if (!count)
        return kFileSystemError;
    if (!isOpen(record)) {
        *count = 0;
        return kFileSystemError;
    }
    if (record->mode == kFileModeRead) {
        *count = 0;
        return kFileAccessDenied;
    }
    if (*count < 0 || (*count > 0 && !data)) {
        *count = 0;
        return kFileSystemError;
    }
    // A short write is not the end: keep going until everything is out or
    // the system reports why it cannot take more.
    const char* bytes = static_cast<const char*>(data);
    long written = 0;
    while (written < *count) {
        const ssize_t put = write(record->descriptor, bytes + written, static_cast<std::size_t>(*count - written));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            // Bytes that earlier rounds wrote stay in the file although the count comes back as 0.
            const int status = errno == ENOSPC ? kFileDiskFull : kFileSystemError;
            *count = 0;
            return status;
        }
        written += static_cast<long>(put);
    }
    *count = written;
    return kFileNoError;
}

extern "C" int seekFile(FileRecord* record, long* offset)
{
    if (!offset)
        return kFileSystemError;
    if (!isOpen(record)) {
        *offset = 0;
        return kFileSystemError;
    }
    // In a 20-byte file -10 lands on 10 and 3 on 3; an offset of 0 is the start, not the end.
    const off_t position = lseek(record->descriptor, *offset, *offset < 0 ? SEEK_END : SEEK_SET);
    if (position < 0) {
        *offset = 0;
        return kFileSystemError;
    }
    *offset = static_cast<long>(position);
    return kFileNoError;
}

extern "C" int markFile(FileRecord* record, long* position)
{
    if (!position)
        return kFileSystemError;
    const off_t at = isOpen(record) ? lseek(record->descriptor, 0, SEEK_CUR) : -1;
    if (at < 0) {
        *position = 0;
        return kFileSystemError;
    }
    *position = static_cast<long>(at);
    return kFileNoError;
}

extern "C" int lengthFile(FileRecord* record, long* length)
{
    if (!length)
        return kFileSystemError;
    *length = 0;
    if (!isOpen(record))
        return kFileSystemError;
    const off_t here = lseek(record->descriptor, 0, SEEK_CUR);
    if (here < 0)
        return kFileSystemError;
    const off_t end = lseek(record->descriptor, 0, SEEK_END);
    // The old position must be restored before the length is reported, or the caller's next read
    // would start at the end.
    if (end < 0 || lseek(record->descriptor, here, SEEK_SET) != here)
        return kFileSystemError;
    *length = static_cast<long>(end);
    return kFileNoError;
}
