/*
 * Exercises the platform layer's text and file types: CString and CStringArray bounds handling,
 * the round trip between byte strings and QString, CStdioFile's line endings and open errors,
 * WholeFile's all-or-nothing write, and message boxes caught by a MessageRecorder. Files live
 * inside a TempDir, and a recorder catches every box shown while it is alive.
 */
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "platform/CString.h"
#include "platform/Codec.h"
#include "platform/Messages.h"
#include "platform/StdioFile.h"

#include "TestUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace test_files_and_text {

using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

// Out-of-range arguments are clamped. Left(10) on six characters gives all six, Mid(-3, 2) starts
// at 0, and GetAt past the end gives a NUL instead of reading beyond the buffer. Trim works in
// place and returns the result, so a second Trim changes nothing.
TEST(CStringTest, SlicesClampInsteadOfReadingPast)
{
    const CString s("abcdef");
    EXPECT_EQ(s.Left(10), "abcdef");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Mid(4), "ef");
    EXPECT_EQ(s.Mid(10), "");
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.GetAt(99), '\0');
    EXPECT_EQ(s.Find("cd"), 2);
    EXPECT_EQ(s.Find('z'), -1);
    CString t("  a b \t");
    EXPECT_EQ(t.Trim(), "a b");
    EXPECT_EQ(t.Trim(), "a b");
    CString blank(" \t ");
    EXPECT_EQ(blank.Trim(), "");
    CString nul(std::string("a\0", 2));
    EXPECT_EQ(nul.Trim().GetLength(), 2) << "a NUL byte is no white space";
    // MakeUpper raises only the ASCII letters; the byte 0x96 passes through unchanged.
    CString u("x\x96y");
    EXPECT_EQ(u.MakeUpper(), "X\x96Y");
}

// A read past the end gives an empty string. SetAtGrow and operator[] grow the array to index + 1,
// so 3 gives 4 entries and 6 gives 7. RemoveAt with a count beyond the size stops at the end, and
// SetAt at a negative index changes nothing.
TEST(CStringArrayTest, OutsideReadsAreEmptyAndWritesGrow)
{
    CStringArray a;
    EXPECT_EQ(a.GetAt(5), "");
    a.SetAtGrow(3, "c");
    EXPECT_EQ(a.GetSize(), 4);
    a[6] = "x";
    EXPECT_EQ(a.GetSize(), 7);
    a.RemoveAt(0, 100);
    EXPECT_EQ(a.GetSize(), 0);
    a.SetAt(-1, "ignored");
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(CodecTest, EnDashSurvivesTheRoundTrip)
{
    const CString dash("A\x96Z");
    const QString shown = ToQString(dash);
    EXPECT_EQ(shown, QString::fromUtf8("A\u2013Z"));
    EXPECT_EQ(FromQString(shown), dash);
    // Every non-zero byte must come back unchanged from QString, and its QString must pass
    // FitsCodePage; streaming b names the byte that fails.
    for (int b = 1; b < 256; ++b) {
        const CString one(static_cast<char>(b), 1);
        EXPECT_EQ(FromQString(ToQString(one)), one) << b;
        EXPECT_TRUE(FitsCodePage(ToQString(one))) << b;
    }
}

TEST(StdioFileTest, WritesCrLfAndReadsEitherLineEnd)
{
    TempDir dir;
    const std::string path = dir.file("t.txt");
    // WriteString writes each "\n" as "\r\n" on disk.
    ASSERT_TRUE(WriteWholeFile(path.c_str(), [](CStdioFile& out) { out.WriteString("one\ntwo\n"); }));
    EXPECT_EQ(ReadFile(path), "one\r\ntwo\r\n");

    // An LF ends a line, the CRs before it part of its line end. A lone CR ends a line only in a
    // file that holds no LF; elsewhere it stays in its line, the first line's too.
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\rb\rc\r", {"a", "b", "c"}},
        {"a\r\rb\rc", {"a", "", "b", "c"}},
        {"a\r\rb\n\nc", {"a\r\rb", "", "c"}},
        {"a\rb\r\nc\r\n", {"a\rb", "c"}},
        {"a\rb\rc\r\nd\n", {"a\rb\rc", "d"}},
        {"# x\ry\r\nf|\r|g\r\n", {"# x\ry", "f|\r|g"}},
        {"\r", {""}},
        {"\r\n", {""}},
        {"a\r\nb\rc\r\n", {"a", "b\rc"}},
        {"a\r\r\nb\rc", {"a", "b\rc"}},
        {"a\nb\rc", {"a", "b\rc"}},
        {"a\r\r\nb\n\r", {"a", "b", "\r"}},
        {"a\r\r\r\n\r\nb\r\r", {"a", "", "b\r\r"}},
        {"ab\r", {"ab"}},
        {"", {}},
    };
    // Each case is written raw, read line by line, then reread from the start to check that
    // SeekToBegin resets reading; an empty file makes ReadString report false at once. Example:
    // "a\r\r\nb\n\r" holds LFs, so the trailing lone CR is not a line end and becomes the last
    // line, "\r".
    for (const auto& c : cases) {
        WriteFile(path, c.bytes);
        CStdioFile in;
        ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead | CFile::typeText));
        CString line;
        std::vector<std::string> lines;
        while (in.ReadString(line))
            lines.push_back(line.str());
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.bytes);
        in.SeekToBegin();
        EXPECT_EQ(in.ReadString(line), !c.lines.empty());
        if (!c.lines.empty()) {
            EXPECT_EQ(line.str(), c.lines.front());
        }
    }
}

TEST(StdioFileTest, AValueHoldingANulByteDoesNotCutItsLineShort)
{
    TempDir dir;
    const std::string path = dir.file("nul.txt");
    ASSERT_TRUE(WriteWholeFile(path.c_str(), [](CStdioFile& out) {
        out.WriteString(CString(std::string("a\0b|\n", 5)));
        out.WriteString(CString("next\n"));
    }));
    EXPECT_EQ(ReadFile(path), std::string("a\0b|\r\nnext\r\n", 12));
}

// Each failing Open fills m_cause. A missing file gives fileNotFound, a missing parent folder
// gives badPath for both reading and creating, and a folder or a FIFO gives accessDenied.
TEST(StdioFileTest, OpenFailuresGiveTheCauseCode)
{
    TempDir dir;
    CFileException e;
    CStdioFile f;
    EXPECT_FALSE(f.Open(dir.file("missing.mv5").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(f.Open(dir.file("nodir/x.mv5").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    EXPECT_FALSE(f.Open(dir.file("nodir/x.mv5").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    EXPECT_FALSE(f.Open(dir.path().c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    ASSERT_EQ(::mkfifo(dir.file("pipe.mv5").c_str(), 0600), 0);
    EXPECT_FALSE(f.Open(dir.file("pipe.mv5").c_str(), CFile::modeRead, &e)); // would block
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);

    platform::MessageRecorder recorder;
    ShowCantOpenFile("/x/y.mv5", e);
    ASSERT_EQ(recorder.count(), 1);
    // Not the cause's number: a pipe is not a file that access could be granted to.
    EXPECT_EQ(recorder.last().text, "Can't open file /x/y.mv5: it is a folder, pipe or device, not a plain file.\n");
    EXPECT_EQ(recorder.last().caption, "Error");
}

TEST(StdioFileTest, AnUnfinishedWriteLeavesThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.file("keep.mv5");
    WriteFile(path, "old\r\n");
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        out.WriteString("half");
        // destroyed without Close: abandoned
    }
    // Opening with modeCreate left the old content in place, and the folder's single entry shows
    // that the abandoned write left no other file behind.
    EXPECT_EQ(ReadFile(path), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(StdioFileTest, AFolderRemovedWhileWritingIsAFailureNotASuccess)
{
    TempDir dir;
    const std::string path = dir.file("t.mv5");
    platform::MessageRecorder recorder;
    // Removing the folder inside the writer makes WriteWholeFile return false, report the failure
    // in one message and leave no file at the path.
    EXPECT_FALSE(WriteWholeFile(path.c_str(), [&](CStdioFile& out) {
        out.WriteString("data\n");
        std::filesystem::remove_all(dir.path());
    }));
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MessagesTest, RecorderKeepsCaptionTextIconAndAnswers)
{
    platform::MessageRecorder recorder;
    // The recorder hands back the queued IDNO for the next box. AfxMessageBox, with nothing
    // queued, gets IDOK and carries a default caption, not one passed in.
    recorder.setNextAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Really exit Morvel?", "Warning", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Code MDB connetion fails!"), IDOK);
    ASSERT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.messages()[1].caption, "Vehicle Impact Data Morvel");
    EXPECT_EQ(recorder.messages()[0].buttons(), MB_YESNO);
}

} // namespace test_files_and_text
