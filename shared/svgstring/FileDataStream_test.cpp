/*
 * Runs stream records through their whole life on real files, then through failures of the file
 * and of the arguments. Every record that was made is closed again, even when its open failed,
 * because closing is what frees it.
 */
#include "FileDataStream.h"
#include "FileTestDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileDataStream, ReadsAndSeeksAFile)
{
    FileTestDirectory dir;
    const std::string path = dir.write("dict.txt", "$$$/A/B=hello\n");
    FileDataStream* stream = nullptr;
    ASSERT_EQ(NewFileDataStream(path.c_str(), "read", 1, 2, &stream), 0);
    EXPECT_STREQ(stream->path, path.c_str());
    EXPECT_STREQ(stream->modeWord, "read");
    EXPECT_EQ(stream->file.descriptor, 0) << "made, not yet opened";
    ASSERT_EQ(OpenFileDataStream(stream), 0);

    char buffer[8] = {};
    // A count of 0 reads nothing and does not move the position, so the next read still starts at
    // the first "$".
    long count = 0;
    EXPECT_EQ(ReadFileDataStream(stream, buffer, &count), 0);
    count = 3;
    ASSERT_EQ(ReadFileDataStream(stream, buffer, &count), 0);
    EXPECT_EQ(std::string(buffer, 3), "$$$");
    // A negative offset counts back from the end: the file has 14 bytes, so -6 leads to position
    // 8, the "h" of "hello".
    long offset = -6;
    ASSERT_EQ(SeekFileDataStream(stream, &offset), 0);
    count = 5;
    ASSERT_EQ(ReadFileDataStream(stream, buffer, &count), 0);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(CloseFileDataStream(stream), 0);
}

TEST(FileDataStream, FailuresAreFlattened)
{
    FileTestDirectory dir;
    FileDataStream* stream = nullptr;
    ASSERT_EQ(NewFileDataStream(dir.file("missing").c_str(), "read", 0, 0, &stream), 0);
    EXPECT_EQ(OpenFileDataStream(stream), kFileStreamFailed);
    char buffer[4];
    long count = 4;
    EXPECT_EQ(ReadFileDataStream(stream, buffer, &count), kFileStreamFailed) << "read before a successful open";
    // After a failed read, count reports that no bytes arrived.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CloseFileDataStream(stream), 0);

    // Making the stream checks only the length of the mode word; its spelling, here with a capital
    // R, is first judged on opening.
    ASSERT_EQ(NewFileDataStream(dir.file("x").c_str(), "Read", 0, 0, &stream), 0);
    EXPECT_EQ(OpenFileDataStream(stream), kFileStreamFailed) << "bad mode word, 14 underneath";
    EXPECT_EQ(CloseFileDataStream(stream), 0);
}

TEST(FileDataStream, ArgumentsThatDoNotFitAreRefused)
{
    FileDataStream* stream = nullptr;
    EXPECT_EQ(NewFileDataStream("a", nullptr, 0, 0, &stream), kFileBadArgument);
    EXPECT_EQ(NewFileDataStream("a", "read", 0, 0, nullptr), kFileBadArgument);
    EXPECT_EQ(NewFileDataStream(nullptr, "read", 0, 0, &stream), kFileBadArgument);
    // 1024 and 66 characters are exactly the field sizes and leave no byte for the NUL.
    EXPECT_EQ(NewFileDataStream(std::string(1024, 'p').c_str(), "read", 0, 0, &stream), kFileBadArgument);
    EXPECT_EQ(NewFileDataStream("a", std::string(66, 'm').c_str(), 0, 0, &stream), kFileBadArgument);
    // The refused calls have not written to the output pointer.
    EXPECT_EQ(stream, nullptr);

    // One character less fits: 1023 and 65 characters plus the NUL fill both fields completely.
    const std::string longest(1023, 'p');
    ASSERT_EQ(NewFileDataStream(longest.c_str(), std::string(65, 'm').c_str(), 0, 0, &stream), 0);
    EXPECT_EQ(std::string(stream->path), longest);
    long count = 1;
    // These arguments are refused before the file is used, so the stream need not be open.
    EXPECT_EQ(ReadFileDataStream(stream, nullptr, &count), kFileBadArgument);
    EXPECT_EQ(SeekFileDataStream(stream, nullptr), kFileBadArgument);
    EXPECT_EQ(ReadFileDataStream(nullptr, &count, &count), kFileBadArgument);
    EXPECT_EQ(CloseFileDataStream(stream), 0);
    EXPECT_EQ(CloseFileDataStream(nullptr), kFileBadArgument);
}

} // namespace
