/*
 * Runs the record calls against real files and checks both the status and what a call leaves in
 * the record or the count. The fixture gives each test a fresh folder and a closed record, and the
 * tests then open, transfer or seek, and close. One test forks to provoke a refused open, and
 * another needs a device that is always full.
 */
#include "FileRecord.h"
#include "FileTestDirectory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileRecordTest : public ::testing::Test {
protected:
    FileTestDirectory dir;
    FileRecord record{};

    // Runs while dir still exists, and also after a failed assertion. On a record already closed,
    // closeFile does nothing and answers 0.
    void TearDown() override { closeFile(&record); }
};

TEST_F(FileRecordTest, ModeWordsAreMatchedExactly)
{
    const std::string path = dir.write("a.svg", "<svg/>");
    struct Case {
        const char* mode;
        int status;
    } cases[] = {{"read", 0}, {"write", 0}, {"append", 0}, {"Read", 14}, {"", 14}, {"readx", 14}, {nullptr, 14}};
    for (const Case& c : cases) {
        EXPECT_EQ(openFile(&record, 0, path.c_str(), c.mode, 0, 0), c.status) << (c.mode ? c.mode : "null");
        // A refused mode word must leave the descriptor at 0, which the closeFile below then takes
        // as nothing to close.
        EXPECT_EQ(record.descriptor != 0, c.status == 0);
        EXPECT_EQ(closeFile(&record), 0);
        EXPECT_EQ(record.descriptor, 0);
    }
}

TEST_F(FileRecordTest, OpenFailuresGiveTheirCodes)
{
    EXPECT_EQ(openFile(&record, 0, dir.file("missing.svg").c_str(), "read", 0, 0), kFileSystemError);
    EXPECT_EQ(record.descriptor, 0);
    EXPECT_EQ(openFile(&record, 0, dir.file("missing.svg").c_str(), "append", 0, 0), kFileSystemError);
    EXPECT_EQ(openFile(&record, 0, nullptr, "read", 0, 0), kFileSystemError);

    // Permission is refused to an unprivileged user; root ignores file
    // modes, so the check runs in a child that gives root up.
    const std::string locked = dir.write("locked.svg", "x");
    chmod(locked.c_str(), 0);
    // A child that gave up root is already refused at this folder, which only its owner may enter;
    // a child that kept its user is refused by the file's own mode of 0. Both end in EACCES.
    chmod(dir.path().c_str(), 0700);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 100 is no FileStatus value, so a failure to give up root cannot pass for an answer from
        // openFile.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(100);
        FileRecord r{};
        // The status travels as the exit code, whose 8 bits are enough for 19. _exit skips the
        // destructors, so the child does not remove the folder the parent still uses.
        _exit(openFile(&r, 0, locked.c_str(), "read", 0, 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kFileAccessDenied);
}

TEST_F(FileRecordTest, WriteThenReadBack)
{
    const std::string path = dir.file("out.svg");
    ASSERT_EQ(openFile(&record, 0, path.c_str(), "write", 0, 0), 0);
    long count = 6;
    EXPECT_EQ(writeFile(&record, "<svg/>", &count), 0);
    EXPECT_EQ(count, 6);
    count = 4;
    char buffer[16] = {};
    EXPECT_EQ(readFile(&record, buffer, &count), kFileAccessDenied) << "read on a file opened for writing";
    EXPECT_EQ(count, 0);
    ASSERT_EQ(closeFile(&record), 0);

    ASSERT_EQ(openFile(&record, 0, path.c_str(), "append", 0, 0), 0);
    count = 1;
    EXPECT_EQ(writeFile(&record, "\n", &count), 0);
    ASSERT_EQ(closeFile(&record), 0);
    EXPECT_EQ(FileTestDirectory::read(path), "<svg/>\n");

    ASSERT_EQ(openFile(&record, 0, path.c_str(), "read", 0, 0), 0);
    // Asks for 16 bytes of a 7-byte file; the count comes back as 7 and sets the length of the
    // string compared below.
    count = sizeof buffer;
    EXPECT_EQ(readFile(&record, buffer, &count), 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)), "<svg/>\n");
    count = 1;
    EXPECT_EQ(writeFile(&record, "x", &count), kFileAccessDenied) << "write on a file opened for reading";
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(readFile(&record, buffer, &count), kFileSystemError);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(openFile(&record, 0, path.c_str(), "write", 0, 0), 0);
    ASSERT_EQ(closeFile(&record), 0);
    EXPECT_EQ(FileTestDirectory::read(path), "") << "write mode truncates";
}

TEST_F(FileRecordTest, SeekMarkAndLength)
{
    const std::string path = dir.write("digits.txt", "0123456789ABCDEFGHIJ");
    ASSERT_EQ(openFile(&record, 0, path.c_str(), "read", 0, 0), 0);
    // Ten back from the end of 20 bytes is position 10, where 'A' follows the ten digits.
    long offset = -10;
    ASSERT_EQ(seekFile(&record, &offset), 0);
    EXPECT_EQ(offset, 10);
    char c = 0;
    long count = 1;
    ASSERT_EQ(readFile(&record, &c, &count), 0);
    EXPECT_EQ(c, 'A');

    offset = 3;
    ASSERT_EQ(seekFile(&record, &offset), 0);
    long length = 0;
    ASSERT_EQ(lengthFile(&record, &length), 0);
    EXPECT_EQ(length, 20);
    long position = 0;
    ASSERT_EQ(markFile(&record, &position), 0);
    EXPECT_EQ(position, 3) << "measuring the length keeps the position";

    // This would be position 20 - 100 = -80, before the start, which lseek refuses.
    offset = -100;
    EXPECT_EQ(seekFile(&record, &offset), kFileSystemError);
    EXPECT_EQ(offset, 0);
}

TEST_F(FileRecordTest, FullDiskIsReported)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    ASSERT_EQ(openFile(&record, 0, "/dev/full", "append", 0, 0), 0);
    long count = 3;
    EXPECT_EQ(writeFile(&record, "abc", &count), kFileDiskFull);
    EXPECT_EQ(count, 0);
}

TEST_F(FileRecordTest, RecordThatIsNotOpenClaimsNothing)
{
    char buffer[4] = {'s', 't', 'a', 'l'};
    long count = 4;
    EXPECT_EQ(closeFile(&record), 0);
    EXPECT_NE(readFile(&record, buffer, &count), 0);
    EXPECT_EQ(count, 0);
    count = 4;
    EXPECT_NE(writeFile(&record, buffer, &count), 0);
    EXPECT_EQ(count, 0);
    // One variable serves all three calls: the first already turns 7 into 0, and the later ones
    // must leave it there.
    long value = 7;
    EXPECT_NE(seekFile(&record, &value), 0);
    EXPECT_NE(markFile(&record, &value), 0);
    EXPECT_NE(lengthFile(&record, &value), 0);
    EXPECT_EQ(value, 0);
}

} // namespace
