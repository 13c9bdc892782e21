/*
 * Checks the general helper routines: files and folders, names and identifiers, text splitting,
 * pinyin initials, URL encoding, sets as text, windows, deferred calls, the debug log and external
 * links. File cases work in a temporary folder of their own, while the log file, the main form,
 * the trace output and the link opener belong to the process, so cases clear or reset them.
 * Deferred calls run only while the event loop turns, which WaitUntil does for the cases that need
 * it.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <iconv.h>
#include <thread>

#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "support/TestEnv.h"

using vantplex::test::ReadFileBytes;
using vantplex::test::WriteFileBytes;

namespace {

// Runs the event loop until the condition holds or the time is up, and says which. The condition
// is tested first, so one that already holds returns without processing events. Calls queued for
// the UI thread can run only inside this loop, so a plain sleep would never see them.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

// ---- files and folders ----

TEST(ForceCreateDirectory, CreatesMissingLevelsAndAcceptsExisting)
{
    QTemporaryDir tmp;
    const QString deep = tmp.path() + "/a/b/c";
    ForceCreateDirectory(deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_NO_THROW(ForceCreateDirectory(deep));
    EXPECT_NO_THROW(ForceCreateDirectory(tmp.path()));
    // The last part counts as a file name, so folders are made up to y.
    ForceFileDirectory(tmp.path() + "/x/y/file.txt");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/x/y").isDir());
}

TEST(ForceCreateDirectory, FailureUnderAFileThrows)
{
    QTemporaryDir tmp;
    WriteFileBytes(tmp.path() + "/plain", "x");
    // A plain file stands where a folder is needed, so no folder can be made below it and the
    // failure has to reach the caller.
    EXPECT_THROW(ForceCreateDirectory(tmp.path() + "/plain/sub"), TVantException);
}

TEST(ForceCopyFile, ReplacesReadOnlyTargetAndLeavesCopyWritable)
{
    QTemporaryDir tmp;
    const QString src = tmp.path() + "/src.txt";
    const QString dst = tmp.path() + "/out/dst.txt";
    WriteFileBytes(src, "new");
    WriteFileBytes(dst, "old");
    QFile::setPermissions(dst, QFile::ReadOwner);
    // The source is read-only as well: a copy that took over its permissions would leave the
    // target read-only, which the WriteOwner check would catch.
    QFile::setPermissions(src, QFile::ReadOwner);
    ForceCopyFile(src, dst);
    EXPECT_EQ(ReadFileBytes(dst), "new");
    EXPECT_TRUE(QFileInfo(dst).permissions() & QFile::WriteOwner);

    // Missing folders of the target are created.
    ForceCopyFile(src, tmp.path() + "/p/q/r.txt");
    EXPECT_EQ(ReadFileBytes(tmp.path() + "/p/q/r.txt"), "new");
}

TEST(ForceCopyFile, SameFileUnderAnySpellingIsLeftAlone)
{
    QTemporaryDir tmp;
    const QString src = tmp.path() + "/dir/a.txt";
    WriteFileBytes(src, "keep me");
    // The link gives the source folder a second path, so comparing path texts is not enough to see
    // that source and target are one file. Clearing the target first would then destroy the only
    // copy.
    QFile::link(tmp.path() + "/dir", tmp.path() + "/alias");
    const QStringList spellings = {src, tmp.path() + "/dir/./a.txt", tmp.path() + "/dir/../dir/a.txt",
                                   tmp.path() + "/alias/a.txt"};
    for (const QString& target : spellings) {
        EXPECT_NO_THROW(ForceCopyFile(src, target)) << target.toStdString();
        EXPECT_EQ(ReadFileBytes(src), "keep me") << target.toStdString();
    }
}

TEST(ForceCopyFile, MissingSourceThrowsAndKeepsTarget)
{
    QTemporaryDir tmp;
    const QString dst = tmp.path() + "/dst.txt";
    WriteFileBytes(dst, "precious");
    // The source has to be found missing before the target is touched, otherwise the old content
    // would be gone with nothing to replace it.
    EXPECT_THROW(ForceCopyFile(tmp.path() + "/nothing.txt", dst), EFileNotFound);
    EXPECT_EQ(ReadFileBytes(dst), "precious");
}

TEST(ForceDeleteFile, DeletesReadOnlyAndIgnoresMissing)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + "/ro.txt";
    WriteFileBytes(f, "x");
    QFile::setPermissions(f, QFile::ReadOwner);
    ForceDeleteFile(f, true);
    EXPECT_FALSE(QFileInfo::exists(f));
    // The file is already gone: deleting it again is not an error.
    EXPECT_NO_THROW(ForceDeleteFile(f, true));
    // A folder is not a file: left alone.
    ForceDeleteFile(tmp.path(), true);
    EXPECT_TRUE(QFileInfo(tmp.path()).isDir());
}

TEST(ClearDirectory, FlatRecursiveAndRemoveSelf)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/root";
    WriteFileBytes(root + "/a.txt", "1");
    WriteFileBytes(root + "/.hidden", "1");
    WriteFileBytes(root + "/sub/b.txt", "1");
    WriteFileBytes(root + "/sub/deeper/c.txt", "1");

    // The second argument asks for subfolders too, the third for the folder itself. With both off
    // only the files directly inside go, hidden ones included, and sub keeps its content.
    ClearDirectory(root, false, false);
    EXPECT_FALSE(QFileInfo::exists(root + "/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(root + "/.hidden"));
    EXPECT_TRUE(QFileInfo::exists(root + "/sub/b.txt"));

    ClearDirectory(root, true, false);
    EXPECT_TRUE(QFileInfo(root).isDir());
    // Hidden has to be named in the filter, or a hidden file left behind would go unnoticed.
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // The call before removed sub, so this relies on WriteFileBytes making missing folders.
    WriteFileBytes(root + "/sub/b.txt", "1");
    ClearDirectory(root, true, true);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_NO_THROW(ClearDirectory(root, true, true));
}

TEST(ClearDirectory, LinkedFolderIsRemovedNotEmptied)
{
    QTemporaryDir tmp;
    WriteFileBytes(tmp.path() + "/outside/keep.txt", "1");
    WriteFileBytes(tmp.path() + "/root/a.txt", "1");
    // Clearing must remove the link itself; walking through it would delete keep.txt, which lies
    // outside the root.
    ASSERT_TRUE(QFile::link(tmp.path() + "/outside", tmp.path() + "/root/link"));
    ClearDirectory(tmp.path() + "/root", true, true);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/root"));
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/outside/keep.txt"));
}

TEST(FileSizes, DirectoryAndFile)
{
    QTemporaryDir tmp;
    WriteFileBytes(tmp.path() + "/a", QByteArray(10, 'x'));
    WriteFileBytes(tmp.path() + "/s/b", QByteArray(5, 'x'));
    WriteFileBytes(tmp.path() + "/s/t/c", QByteArray(7, 'x'));
    EXPECT_EQ(GetDirectorySize(tmp.path(), false), 10);
    // All levels together: 10 + 5 + 7 = 22 bytes, while the flat call counts only the 10 directly
    // inside.
    EXPECT_EQ(GetDirectorySize(tmp.path(), true), 22);
    EXPECT_EQ(GetDirectorySize(tmp.path() + "/missing", true), 0);
    EXPECT_EQ(GetFileSizeEx(tmp.path() + "/s/t/c"), 7);
    // Missing files and folders give 0 like empty ones, so the size cannot tell whether something
    // exists.
    EXPECT_EQ(GetFileSizeEx(tmp.path() + "/missing"), 0);
    EXPECT_EQ(GetFileSizeEx(tmp.path()), 0);
}

TEST(PathTexts, EndianSlashAndFirstName)
{
    EXPECT_EQ(ValidPathEndian("/a/b"), "/a/b/");
    EXPECT_EQ(ValidPathEndian("/a/b/"), "/a/b/");
    // An empty path turns into the root folder, not into a relative path.
    EXPECT_EQ(ValidPathEndian(""), "/");
    EXPECT_EQ(ConvertFilePathSlash("a\\b\\c/d"), "a/b/c/d");

    // The name starts after the last slash of either kind and ends at its first dot, so
    // report.final.txt gives report, dots in folder names do not count, and .hidden gives an empty
    // text.
    const std::pair<const char*, const char*> names[] = {
        {"C:\\x\\report.final.txt", "report"},
        {"/home/u/report.final.txt", "report"},
        {"a.b.c", "a"},
        {"noext", "noext"},
        {"/dir.with.dots/name", "name"},
        {".hidden", ""},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(ExtractFileFirstName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// ---- file-name checks ----

TEST(FileNameChecks, CharacterClasses)
{
    // An empty name passes, since the check looks at characters only.
    EXPECT_TRUE(CheckFileName("", true));
    EXPECT_TRUE(CheckFileName("首页 page-1_(a)", true));
    const QString forbidden = "\\,/:?*\"<>|";
    for (QChar c : forbidden) {
        EXPECT_FALSE(CheckFileName(QString("a") + c + "b", true)) << QString(c).toStdString();
        EXPECT_FALSE(CheckFileName(QString("a") + c + "b", false)) << QString(c).toStdString();
    }
    // The dot is the one character here that depends on the second argument: true refuses it,
    // false lets it through.
    EXPECT_FALSE(CheckFileName("a.b", true));
    EXPECT_TRUE(CheckFileName("a.b", false));
    // The forbidden characters and the dot are dropped, not replaced, while the blank stays;
    // different names can therefore end up the same.
    EXPECT_EQ(VerifyFileName("a\\b,c/d:e?f*g\"h<i>j|k.l m"), "abcdefghijkl m");
}

// ---- identifiers and random texts ----

TEST(Identifiers, GuidForm)
{
    // Random (version 4, variant 1) identifiers in upper case, none repeated.
    const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = GetGUID();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000);
    const QString braced = GetBracedGUID();
    EXPECT_TRUE(braced.startsWith('{') && braced.endsWith('}')) << braced.toStdString();
    // Without its first and last character the braced text must have the same form as the plain
    // one.
    EXPECT_TRUE(form.match(braced.mid(1, braced.size() - 2)).hasMatch()) << braced.toStdString();
}

TEST(Identifiers, RandomStringsUseTheWholeAlphabet)
{
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
    EXPECT_EQ(GetRandomString(0), "");
    EXPECT_EQ(GetRandomString(-3), "");
    const QString a = GetRandomString(10);
    const QString b = GetRandomString(10);
    EXPECT_EQ(a.size(), 10);
    // With 62 possible characters in 10 places, two equal texts by chance are about 1 in 8 *
    // 10^17.
    EXPECT_NE(a, b); // quick successive calls must differ
    QSet<QChar> seen;
    // Each character is expected more than 300 times in 20000 draws, so one missing from the set
    // means that it cannot be drawn.
    for (QChar c : GetRandomString(20000)) {
        ASSERT_TRUE(alphabet.contains(c));
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 62); // "0" included
}

TEST(Identifiers, NewRandomStringDiffers)
{
    // One character repeats by chance once in 62 draws. Over 50 rounds a routine that did not
    // compare with the old text would fail more often than not.
    for (int i = 0; i < 50; ++i) {
        const QString old = GetRandomString(1);
        const QString fresh = GetNewRandomString(old, 1);
        EXPECT_EQ(fresh.size(), 1);
        EXPECT_NE(fresh, old);
    }
    EXPECT_EQ(GetNewRandomString("", 0), ""); // returns instead of looping for ever
    EXPECT_EQ(GetSystemPlatform(), "windows");
}

// ---- text routines ----

TEST(DelimiteText, CommaMode)
{
    const QChar fw(0xFF0C);
    // The wide comma separates only when the text has no plain comma: with both present, "b" and
    // "c" stay joined by the wide one. Quotes protect commas and a doubled quote inside them
    // stands for one. An empty text gives no entries, but "a," gives two.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QString("a") + fw + "b", {"a", "b"}},
        {"a,b", {"a", "b"}},
        {"ab", {"ab"}},
        {"", {}},
        {"a b,c", {"a b", "c"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
        {QString("a,b") + fw + "c", {"a", QString("b") + fw + "c"}},
        {"id1,id2,id3", {"id1", "id2", "id3"}},
    };
    for (const auto& [text, expected] : cases) {
        // The old entry must disappear: the result replaces the list and is not appended to it.
        QStringList list{"stale"};
        DelimiteText(list, 1, text);
        EXPECT_EQ(list, expected) << text.toStdString();
    }
}

TEST(DelimiteText, LineMode)
{
    // Only \n ends a line and \r is dropped wherever it stands, so "x\ry" becomes xy. A final line
    // end adds no empty entry: "x\n" gives one line and "\n\n" gives two empty ones.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"x\r\ny", {"x", "y"}}, {"\n\n", {"", ""}}, {"x\r", {"x"}},   {"x\ry", {"xy"}},
        {"x\n", {"x"}},         {"", {}},           {"one", {"one"}}, {"a\n\nb", {"a", "", "b"}},
    };
    for (const auto& [text, expected] : cases) {
        QStringList list{"stale"};
        DelimiteText(list, 0, text);
        EXPECT_EQ(list, expected) << text.toStdString();
    }
}

TEST(DelimiteText, OtherModeRaises)
{
    QStringList list;
    // Caught by hand because the message is checked as well as the type; FAIL is reached only when
    // nothing was thrown.
    try {
        DelimiteText(list, 2, "a,b");
        FAIL() << "no error";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Delimite mode error.");
    }
}

TEST(TextRoutines, SmallOnes)
{
    // The cut is made at \n alone, so the \r of a Windows line end stays in the result.
    EXPECT_EQ(GetFirstLineText("one\r\ntwo"), "one\r");
    EXPECT_EQ(GetFirstLineText("single"), "single");
    EXPECT_EQ(GetFirstLineText("\nx"), "");
    EXPECT_TRUE(IsURL("http://x"));
    EXPECT_TRUE(IsURL("https://x"));
    EXPECT_FALSE(IsURL("HTTP://x"));
    EXPECT_FALSE(IsURL("ftp://x"));
    EXPECT_TRUE(IsCtrlKeyPress(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(IsCtrlKeyPress(Qt::ShiftModifier | Qt::AltModifier));
    EXPECT_EQ(GetDesktopNormalPromptDlgSize(), QSize(500, 200));
}

TEST(TextRoutines, MobilePageRatio)
{
    // The value is height divided by width and the answer is the pair as width and height: 1.775
    // is 71 / 40 and gives (40, 71). Small deviations are accepted, 1.500009 still counting as 3 /
    // 2 but 1.50002 not. A size of (0, 0) says that no known ratio fits, as for 1.0.
    const std::pair<double, QSize> cases[] = {
        {1.5, {2, 3}},      {5.0 / 3, {3, 5}}, {16.0 / 9, {9, 16}},     {1.775, {40, 71}},
        {4.0 / 3, {3, 4}},  {1.6, {5, 8}},     {128.0 / 75, {75, 128}}, {667.0 / 375, {0, 0}},
        {1.500009, {2, 3}}, {1.50002, {0, 0}}, {1.0, {0, 0}},
    };
    for (const auto& [value, size] : cases)
        EXPECT_EQ(GetMobilePageRatio(value), size) << value;
}

// ---- pinyin ----

static QString FromGbk(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    // iconv wants a writable input pointer, so the bytes are copied first.
    QByteArray in = bytes;
    char out[16];
    char* ip = in.data();
    char* op = out;
    // iconv moves the pointers and lowers the counts as it works, so op - out afterwards is the
    // number of bytes written.
    size_t il = in.size(), ol = sizeof out;
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return QString::fromUtf8(out, op - out);
}

TEST(Pinyin, Initials)
{
    // Each Chinese character gives the capital initial of its pinyin, while Latin letters, blanks
    // and digits pass through unchanged.
    EXPECT_EQ(ConvertStringToEnString("按钮ab"), "ANab");
    EXPECT_EQ(ConvertStringToEnString("中文标签"), "ZWBQ");
    EXPECT_EQ(ConvertStringToEnString("图片 Image 1"), "TP Image 1");
    // Not in any range: punctuation, a code in the gap, characters without GBK form.
    EXPECT_EQ(ConvertStringToEnString("，"), "，");
    const QString gap = FromGbk(QByteArray("\xD1\xA1"));
    // Makes sure that the conversion gave one character; with an empty text the next check would
    // hold without testing anything.
    ASSERT_EQ(gap.size(), 1);
    EXPECT_EQ(ConvertStringToEnString(gap), gap);
    EXPECT_EQ(ConvertStringToEnString("😀é"), "😀é");
    EXPECT_EQ(ConvertCharToEnChar(U'阿'), "A");
    EXPECT_EQ(ConvertCharToEnChar(U'座'), "Z");
}

TEST(Pinyin, WorksOnWorkerThreads)
{
    QString result;
    // join comes before result is read, so the two threads never touch it at the same time.
    std::thread([&] { result = ConvertStringToEnString("按钮"); }).join();
    EXPECT_EQ(result, "AN");
}

// ---- encodings ----

TEST(UrlEncoding, EncodeAndDecode)
{
    // A blank becomes + and other characters become their UTF-8 bytes in upper-case hex, three of
    // them for 中.
    EXPECT_EQ(TextToUrlEncode("a b/中"), "a+b%2F%E4%B8%AD");
    EXPECT_EQ(UrlDecodeToText("a+b%2F%E4%B8%AD"), "a b/中");
    EXPECT_EQ(TextToUrlEncode("AZaz09!$'()*-.@_"), "AZaz09!$'()*-.@_");
    // A real plus sign has to be escaped as %2B, since the decoder turns a bare + into a blank.
    EXPECT_EQ(TextToUrlEncode("~#&=+%,\n"), "%7E%23%26%3D%2B%25%2C%0A");
    EXPECT_EQ(TextToUrlEncode("😀"), "%F0%9F%98%80");
    // Half of a surrogate pair has no valid UTF-8 form, so it is passed through as it is.
    const QString lone(QChar(0xD800));
    EXPECT_EQ(TextToUrlEncode(lone), lone);

    // Escapes that are cut short or hold other characters than hex digits stay in the text
    // literally and raise no error.
    EXPECT_EQ(UrlDecodeToText("%G1"), "%G1");
    EXPECT_EQ(UrlDecodeToText("ab%4"), "ab%4");
    EXPECT_EQ(UrlDecodeToText("%"), "%");
    EXPECT_EQ(UrlDecodeToText("%e4%b8%ad"), "中");
    EXPECT_EQ(UrlDecodeToText("中 x"), "中 x");

    const QString samples[] = {"", "plain", "页面 1\r\n备注 \"引号\" & 100%", "😀 ~ é"};
    for (const QString& s : samples)
        EXPECT_EQ(UrlDecodeToText(TextToUrlEncode(s)), s) << s.toStdString();
}

TEST(Md5, FileAndString)
{
    QTemporaryDir tmp;
    WriteFileBytes(tmp.path() + "/abc.txt", "abc");
    // The digest is written in upper-case hex, so comparing it as text with a lower-case one needs
    // care.
    EXPECT_EQ(GetFileMD5(tmp.path() + "/abc.txt"), "900150983CD24FB0D6963F7D28E17F72");
    WriteFileBytes(tmp.path() + "/empty", "");
    EXPECT_EQ(GetFileMD5(tmp.path() + "/empty"), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_THROW(GetFileMD5(tmp.path() + "/missing"), EFileNotFound);
    EXPECT_EQ(GetStringMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The string version hashes é as a question mark, so texts that differ only in such characters
    // share a digest. It also differs from GetFileMD5 of a UTF-8 file holding the same text.
    EXPECT_EQ(GetStringMD5("é"), GetStringMD5("?"));
}

// ---- set texts ----

TEST(SetTexts, RoundTripThroughValueNames)
{
    TVantPlatforms p{MtMobile, MtWeb};
    EXPECT_EQ(SetValueToString(p), "[MtMobile,MtWeb]");
    EXPECT_EQ(SetValueToString(TVantPlatforms{}), "[]");

    TVantPlatforms read;
    // The order of the names does not matter for the set that is read.
    StringToSetValue(read, "[MtWeb,MtMobile]");
    EXPECT_EQ(read, p);
    // Names are read without regard to case or surrounding blanks, and the values from the call
    // before do not remain in the set.
    StringToSetValue(read, "[ mtpad , MTBLANK ]");
    EXPECT_EQ(read, (TVantPlatforms{MtPad, MtBlank}));
    StringToSetValue(read, "[]");
    EXPECT_TRUE(read.IsEmpty());
    StringToSetValue(read, "");
    EXPECT_TRUE(read.IsEmpty());
    StringToSetValue(read, "MtDesktop");
    EXPECT_EQ(read, TVantPlatforms{MtDesktop});
    // One unknown name is enough to refuse the text, even after a known one.
    EXPECT_THROW(StringToSetValue(read, "[MtMobile,MtPhone]"), EFormatError);
}

TEST(SetTexts, OrdinalWidths)
{
    // The filler bytes show whether a write goes past its width: one byte of 0x1234 stores 0x34
    // and must leave buf[1] at 0xAA.
    unsigned char buf[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    SetOrdValue(buf, 1, 0x1234);
    EXPECT_EQ(buf[0], 0x34);
    EXPECT_EQ(buf[1], 0xAA);
    EXPECT_EQ(GetOrdValue(buf, 1), 0x34u);
    SetOrdValue(buf, 2, 0x1234);
    EXPECT_EQ(GetOrdValue(buf, 2), 0x1234u);
    EXPECT_EQ(buf[2], 0xAA);
    SetOrdValue(buf, 4, 0x89ABCDEF);
    EXPECT_EQ(GetOrdValue(buf, 4), 0x89ABCDEFu);
    // Three bytes is not a width the routine handles, so it raises instead of reading part of a
    // value.
    EXPECT_THROW(GetOrdValue(buf, 3), TVantException);
}

// ---- window routines ----

TEST(Windows, FormsOfControlsAndModalForm)
{
    EXPECT_EQ(FindControlParentForm(nullptr), nullptr);
    QWidget form;
    // Two levels deep, so the search has to climb past the direct parent. The form owns both
    // widgets through Qt's parent links and deletes them at the end of the case.
    QWidget* inner = new QWidget(new QWidget(&form));
    EXPECT_EQ(FindControlParentForm(inner), &form);

    EXPECT_EQ(GetApplicationMainForm(), nullptr);
    {
        QWidget main;
        SetApplicationMainForm(&main);
        EXPECT_EQ(GetApplicationMainForm(), &main);
        // An active window can come from the surroundings of the run, so the modal form is checked
        // only when there is none.
        if (!QApplication::activeWindow()) {
            EXPECT_EQ(GetCurrentModalForm(), nullptr);
        }
    }
    EXPECT_EQ(GetApplicationMainForm(), nullptr); // forgotten when destroyed
}

// ---- deferred calls ----

TEST(DeferredCalls, ZeroTimeOutRunsAtOnce)
{
    int runs = 0;
    // With no delay the call runs before CallByTimeOut returns, without waiting for the event
    // loop.
    CallByTimeOut(0, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(DeferredCalls, TimeOutRunsOnceLaterOnTheUIThread)
{
    std::atomic<int> runs = 0;
    QThread* where = nullptr;
    QElapsedTimer clock;
    clock.start();
    qint64 firedAt = -1;
    CallByTimeOut(100, [&] {
        ++runs;
        where = QThread::currentThread();
        firedAt = clock.elapsed();
    });
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(WaitUntil([&] { return runs > 0; }));
    // elapsed() counts whole milliseconds, so the limit lies one below the 100 asked for.
    EXPECT_GE(firedAt, 99);
    EXPECT_EQ(where, qApp->thread());
    // The condition never holds, so this simply turns the event loop for 300 ms, long enough for a
    // repeating 100 ms timer to fire again and be counted.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(runs, 1);
}

TEST(DeferredCalls, TimeOutFromAWorkerStillRunsOnTheUIThread)
{
    std::atomic<int> runs = 0;
    QThread* where = nullptr;
    // The worker runs no event loop and ends right after asking, so a timer that belonged to it
    // could never fire. join waits for the request, not for the call.
    std::thread([&] {
        CallByTimeOut(20, [&] {
            where = QThread::currentThread();
            // Raised last: the waiting loop looks at runs, so where must be set by then.
            ++runs;
        });
    }).join();
    ASSERT_TRUE(WaitUntil([&] { return runs > 0; }));
    EXPECT_EQ(where, qApp->thread());
}

TEST(DeferredCalls, AsyncCallsRunLaterOnTheUIThreadInOrder)
{
    std::vector<int> order;
    std::vector<QThread*> threads;
    AsyncCallInUIThread([&] {
        order.push_back(1);
        threads.push_back(QThread::currentThread());
    });
    EXPECT_TRUE(order.empty()); // cannot run before the caller returns to the event loop
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 1; }));
    CallBySyncThread([&] {
        order.push_back(2);
        threads.push_back(QThread::currentThread());
    });
    // CallBySyncThread queues its procedure too: nothing is added until the event loop turns
    // again.
    EXPECT_EQ(order.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    for (QThread* t : threads)
        EXPECT_EQ(t, qApp->thread());
}

TEST(DeferredCalls, AFailingProcedureDoesNotStopTheLoop)
{
    bool after = false;
    // The exception is thrown from inside the event loop, where no caller can catch it. The later
    // call still running shows that the loop goes on.
    CallByTimeOut(5, [] { throw TVantException("boom"); });
    CallByTimeOut(30, [&] { after = true; });
    EXPECT_TRUE(WaitUntil([&] { return after; }));
}

TEST(Disposal, DisposeOfAndNil)
{
    struct Probe {
        // The flag lives outside the object, so it can still be read after the destructor has run.
        bool* Flag;
        ~Probe() { *Flag = true; }
    };
    bool destroyed = false;
    Probe* p = new Probe{&destroyed};
    DisposeOfAndNil(p);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(p, nullptr);
    // The pointer is null by now, so disposing twice through the same variable does nothing.
    EXPECT_NO_THROW(DisposeOfAndNil(p));
}

// ---- debug logs ----

TEST(DebugLog, WriteLogCreatesAndAppends)
{
    const QString file = GetDebugLogFileName();
    EXPECT_EQ(file, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Vantplex/log.txt");
    QFile::remove(file); // written by an earlier case of this process
    ASSERT_FALSE(QFileInfo::exists(file));
    // The first write creates the file with a byte order mark and its opening line; the second
    // only appends.
    WriteLog("first 中");
    WriteLog("second");
    LogElapsedTime("nothing pending"); // no start tick: writes nothing
    const QByteArray data = ReadFileBytes(file);
    ASSERT_TRUE(data.startsWith("\xEF\xBB\xBFlog initialization.\r\n"));
    // mid(3) skips the three bytes of the mark. The four parts are the opening line, the two
    // entries and the empty rest after the last line end, so LogElapsedTime has added nothing.
    const QStringList lines = QString::fromUtf8(data.mid(3)).split("\r\n");
    ASSERT_EQ(lines.size(), 4) << data.toStdString();
    // The date is written with colons like the time, so this stamp does not fit the pattern of
    // TimeStampFormat.
    const QRegularExpression stamp(R"(^\d{4}:\d{2}:\d{2} \d{2}:\d{2}:\d{2} : )");
    EXPECT_TRUE(stamp.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" : first 中"));
    EXPECT_TRUE(lines[2].endsWith(" : second"));
    EXPECT_EQ(lines[3], "");
}

TEST(DebugLog, LineFormat)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(FormatLogLine(t, "x"), "2024:03:05 07:08:09 : x");
}

TEST(DebugLog, WriteLogFailureReachesTheCallerAndReleasesTheLock)
{
    const QString dir = QFileInfo(GetDebugLogFileName()).path();
    QDir(dir).removeRecursively(); // left by an earlier case of this process
    QDir().mkpath(QFileInfo(dir).path());
    WriteFileBytes(dir, "a file where the folder should be");
    // Unlike AppendSysLog, which hides the same failure, WriteLog passes it on.
    EXPECT_THROW(WriteLog("x"), TVantException);
    QFile::remove(dir);
    EXPECT_NO_THROW(WriteLog("y")); // the lock was released
}

// Qt takes a plain function as message handler, which cannot capture a local list, so the messages
// are gathered here.
static QStringList g_traced;
static void CaptureMessages(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    g_traced.append(msg);
}

TEST(DebugLog, TraceJoinsValues)
{
    QStringList lines;
    SetTraceOutput([&lines](const QString& ALine) { lines.append(ALine); });
    Trace(QVariantList{"FActiveGroup.GetAllChildComCount", 3});
    Trace(QVariant(2.5));
    // The output function refers to the local list, so it has to be taken away before the list
    // goes out of scope.
    SetTraceOutput(nullptr);
    EXPECT_EQ(lines, (QStringList{"FActiveGroup.GetAllChildComCount , 3", "2.5"}));
}

TEST(DebugLog, TraceWritesNothingToTheProgramsOwnOutput)
{
    // The lines go to the system log, not to Qt's message channel (the program's error
    // output).
    g_traced.clear();
    QtMessageHandler previous = qInstallMessageHandler(CaptureMessages);
    Trace(QVariantList{"FOldPositionPoint..........", 10, 20});
    Trace(QVariant("create................"));
    // Put back before the check, so that later messages reach their usual handler whatever the
    // result.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_traced.isEmpty()) << g_traced.join('\n').toStdString();
}

TEST(Numbers, DotFormatSettings)
{
    QLocale::setDefault(QLocale(QLocale::German));
    const QLocale& dot = DotFormatSettings();
    // The German default must not show through: a point for decimals and no separator between
    // thousands.
    EXPECT_EQ(dot.toString(1234.5), "1234.5");
    bool ok = false;
    EXPECT_DOUBLE_EQ(dot.toDouble("3.25", &ok), 3.25);
    EXPECT_TRUE(ok);
    // Grouped digits are refused when reading, so 1,234.5 is an error and not 1234.5.
    dot.toDouble("1,234.5", &ok);
    EXPECT_FALSE(ok);
}

TEST(ExternalLinks, OnlyWebAndMailAddressesAreOpened)
{
    struct Case {
        const char* text;
        const char* opened; // nullptr: refused
    };
    const Case cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"HTTP://Example.com", "http://example.com"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///usr/bin/xterm", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"javascript:alert(1)", nullptr},
        {"c:\\windows\\system32\\cmd.exe", nullptr},
        {"ftp://example.com", nullptr},
        {"mailto:", nullptr},
        {"http://", nullptr},
        {"   ", nullptr},
    };
    QList<QUrl> opened;
    // Takes the place of the real opener, so no browser starts and the case sees exactly which
    // address would have been handed over.
    SetExternalLinkOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    for (const Case& c : cases) {
        opened.clear();
        const bool handed = OpenExternalLink(QString::fromUtf8(c.text));
        if (c.opened) {
            EXPECT_TRUE(handed) << c.text;
            ASSERT_EQ(opened.size(), 1) << c.text;
            EXPECT_EQ(opened.first().toString(), QString::fromUtf8(c.opened)) << c.text;
        } else {
            EXPECT_FALSE(handed) << c.text;
            EXPECT_TRUE(opened.isEmpty()) << c.text;
        }
    }
    // The opener refers to the local list and must not outlive it.
    SetExternalLinkOpener({});
}

// Text with nothing to decode comes back as it is; the characters below are those that a
// pass through UTF-8 could change (the cases are what the decoding of every character
// gives).
TEST(UrlEncoding, TextWithNothingToDecodeComesBackAsItIs)
{
    const QChar bom(QChar::ByteOrderMark);
    // A byte order mark is dropped only at the very start of the text: alone it leaves an empty
    // text, but between a and b, or after the decoded %41, it stays.
    const struct {
        QString Text;
        QString Expected;
    } cases[] = {
        {"", ""},
        {"Button 1", "Button 1"},
        {"中文 é\t\r\n", "中文 é\t\r\n"},
        {QString(QChar(0)) + "a", QString(QChar(0)) + "a"},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFDD0),
         QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFDD0)},
        {"😀x", "😀x"},
        {QString(bom) + "ab", "ab"},
        {QString(bom), ""},
        {"a" + QString(bom) + "b", "a" + QString(bom) + "b"},
        {"a+b", "a b"},
        {"%41" + QString(bom), "A" + QString(bom)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlDecodeToText(c.Text), c.Expected) << c.Text.toStdString();
}

// Texts decoded one after another, the same again and on another thread, each get their own
// answer.
TEST(UrlEncoding, RepeatedAndAlternatingTextsDecodeEachToItsOwn)
{
    // The same text comes twice in a row and again after others, so an answer kept from an earlier
    // call and given to the wrong text would show.
    const std::pair<QString, QString> cases[] = {{"%41+b", "A b"}, {"%E4%B8%AD", "中"}, {"%41+b", "A b"},
                                                 {"%41+b", "A b"}, {"%", "%"},          {"%E4%B8%AD", "中"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(UrlDecodeToText(text), expected) << text.toStdString();
    // More texts in turn than the decoder keeps answers for.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(UrlDecodeToText("%3" + QString::number(i) + "+x"), QString::number(i) + " x");
    QString other;
    // Decodes on a second thread, then again on the first, so answers kept by one thread must not
    // disturb the other; join makes other ready to read.
    std::thread([&] { other = UrlDecodeToText("%E4%B8%AD%41"); }).join();
    EXPECT_EQ(other, "中A");
    EXPECT_EQ(UrlDecodeToText("%E4%B8%AD"), "中");
}

// Decoding the UTF-8 bytes of an attribute answers what decoding the text they make answers,
// also for odd escapes, bytes that are no UTF-8, a byte order mark and the empty text.
TEST(UrlEncoding, DecodingUtf8BytesMatchesDecodingTheirText)
{
    // No results are listed: the byte decoder is held against UrlDecodeToText for each text. Some
    // literals are split in two because a hex escape takes in all hex digits that follow, so the
    // "ab" after \xBF would become part of the escape.
    const char* const cases[] = {
        "",
        "plain",
        "%E9%93%BE%E6%8E%A5",
        "%e9%93%be%e6%8e%a5",
        "a+b%2F%E4%B8%AD",
        "+",
        "%",
        "%4",
        "ab%4",
        "%G1",
        "%41%",
        "%00x",
        "%FF%FE",
        "%EF%BB%BFab",
        "\xEF\xBB\xBF"
        "ab",
        "\xEF\xBB\xBF"
        "%41",
        "中 x",
        "中%41+b",
        "\xC3\xA9%E4%B8%AD",
        "\xFF"
        "ab%41",
        "\xE4\xB8"
        "%41",
        "\xED\xA0\x80%41",
        "😀%20x",
        "100% sure",
        "a+b",
        "%41",
        "%e7%A1%ae",
        "%E7%A1%AE%0D%0A%3F",
        "100%",
        "%4g",
        "ab%",
        "%%41",
        "%C3",
        "\t%20\x7f",
        "\xef\xbb\xbf%41",
        "\xef\xbb\xbfplain",
        "中%41",
        "%41中+",
        "%\xe4\xb8\xad",
        "%4\xe4\xb8\xad",
        "\xff%41",
        "a%2Bb+c%25",
        "%zz\xe4\xb8\xad",
        "%41%zz%42\xc3\xa9",
        "+%4",
        "%4",
        "%",
        "%00a",
        "%2B%2b%fF",
        "a%4G\xff",
        "%41+\xc3\xa9%41",
    };
    for (const char* text : cases)
        EXPECT_EQ(UrlDecodeUtf8ToText(text), UrlDecodeToText(QString::fromUtf8(text))) << text;
    // == treats a null text and an empty one as equal, so whether the result is null is compared
    // separately.
    EXPECT_EQ(UrlDecodeUtf8ToText("").isNull(), UrlDecodeToText(QString::fromUtf8("")).isNull());
    const QString samples[] = {"", "plain", "页面 1\r\n备注 \"引号\" & 100%", "😀 ~ é"};
    // The encoder writes only escapes and plain characters for these samples, so this closes the
    // circle from text to bytes and back.
    for (const QString& sample : samples)
        EXPECT_EQ(UrlDecodeUtf8ToText(TextToUrlEncode(sample).toUtf8().constData()), sample) << sample.toStdString();
}
