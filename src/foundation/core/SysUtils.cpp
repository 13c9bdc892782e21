/*
 * Collects free helper functions for files, texts, encodings, resource pictures, windows, deferred
 * calls and logs. Most stand alone, but the file helpers build on one another: copying deletes the
 * target and creates its folder, and a first log line creates the folder of the log. Shared state
 * lives in function-local statics made on first use, among them the picture index, the main
 * window, the link opener and the trace output. The last three can be replaced while the program
 * runs and have no lock of their own, so set them while no other thread uses them. Failing file
 * work mostly raises an exception, while lookups that find nothing answer with an empty or null
 * value.
 */
#include "foundation/core/SysUtils.h"
#include "foundation/core/SysLogger.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QSvgRenderer>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>
#include <QWidget>

#include <iconv.h>
#include <syslog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

// ---------------------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------------------

void ForceCreateDirectory(const QString& dir)
{
    if (dir.isEmpty())
        return;
    // A cleaned path has no doubled or trailing slash, so cutting at the last slash below gives
    // the parent folder each time.
    const QString path = QDir::cleanPath(dir);
    if (QFileInfo(path).isDir())
        return;
    // Collect the missing folders, innermost first, then create them outermost first.
    QStringList missing;
    QString current = path;
    // With only "/a" present, "/a/b/c" collects "/a/b" and "/a/b/c". The walk stops at the first
    // folder that exists, at an empty rest (the root) or at a relative name without a slash.
    while (!current.isEmpty() && !QFileInfo(current).isDir()) {
        missing.prepend(current);
        const qsizetype cut = current.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            break;
        current = current.left(cut);
    }
    for (const QString& folder : std::as_const(missing)) {
        // When mkdir fails because another process made the folder in the meantime, the second
        // test accepts it; only a folder that is still absent raises.
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            throw TVantException(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
    }
}

void ForceFileDirectory(const QString& fileName)
{
    const qsizetype cut = fileName.lastIndexOf(QLatin1Char('/'));
    if (cut == 0)
        return; // a file directly in the root folder
    // "a/b.txt" creates "a". A bare name has no slash (cut is -1) and needs no folder.
    if (cut > 0)
        ForceCreateDirectory(fileName.left(cut));
}

void ForceDeleteFile(const QString& fileName, bool raiseErrors)
{
    const QFileInfo info(fileName);
    // isFile() follows links, so a link to a folder or to nothing is recognised only by
    // isSymLink(). A missing file or a folder ends here quietly, even with raiseErrors.
    if (!info.isSymLink() && !info.isFile())
        return;
    // Changing permissions through a link would change the file it points to, so a link is removed
    // without this step.
    if (!info.isSymLink())
        QFile::setPermissions(fileName, info.permissions() | QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::remove(fileName) && raiseErrors)
        throw EDeleteFileError(QStringLiteral("Cannot delete the file \"%1\".").arg(fileName));
}

void ForceCopyFile(const QString& source, const QString& target)
{
    if (source == target)
        return;
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    // Two spellings of one file: deleting the target would delete the source.
    if (sourceInfo.exists() && targetInfo.exists() && sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath())
        return;
    // Tested before the target is deleted, so that a missing source does not cost the file already
    // there.
    if (!sourceInfo.isFile())
        throw EFileNotFound(QStringLiteral("The file \"%1\" does not exist.").arg(source));
    // QFile::copy refuses to overwrite, so the old target has to go first. If the copy then fails,
    // the target is gone.
    ForceDeleteFile(target, true);
    ForceFileDirectory(target);
    if (!QFile::copy(source, target))
        throw EFileSaveError(QStringLiteral("Cannot copy \"%1\" to \"%2\".").arg(source, target));
    // The copy takes over the permissions of its source; without this a copy of a read-only file
    // could not be written later. A failure here is not reported.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
}

static QFileInfoList FolderEntries(const QString& dir)
{
    // Hidden entries and, through QDir::System, broken links are listed too. If they were left
    // out, a folder that looks empty could not be removed.
    return QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// A symbolic link counts as a file: it is removed, never followed.
static bool IsRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

void ClearDirectory(const QString& dir, bool recursive, bool removeSelf)
{
    // A missing folder and a link to a folder are both left alone, without an error.
    if (!IsRealFolder(QFileInfo(dir)))
        return;
    const QFileInfoList entries = FolderEntries(dir);
    // Files and links of this level go before the subfolders. An error stops the work at once and
    // leaves the rest of the tree in place.
    for (const QFileInfo& entry : entries) {
        if (!IsRealFolder(entry))
            ForceDeleteFile(entry.filePath(), true);
    }
    if (recursive) {
        for (const QFileInfo& entry : entries) {
            // Subfolders are removed along with their content, whatever removeSelf says about the
            // outermost folder.
            if (IsRealFolder(entry))
                ClearDirectory(entry.filePath(), true, true);
        }
    }
    // rmdir takes only an empty folder, so removeSelf without recursive raises when a subfolder is
    // left.
    if (removeSelf && QFileInfo(dir).isDir() && !QDir().rmdir(dir))
        throw TVantException(QStringLiteral("Cannot remove the folder \"%1\".").arg(dir));
}

qint64 GetDirectorySize(const QString& dir, bool recursive)
{
    // Sums the lengths of the files, not the space they take on disk. Links add nothing and are
    // not entered, so a link back to a parent cannot make the walk endless.
    if (!IsRealFolder(QFileInfo(dir)))
        return 0;
    qint64 size = 0;
    for (const QFileInfo& entry : FolderEntries(dir)) {
        if (IsRealFolder(entry)) {
            if (recursive)
                size += GetDirectorySize(entry.filePath(), true);
        } else if (entry.isFile() && !entry.isSymLink()) {
            size += entry.size();
        }
    }
    return size;
}

qint64 GetFileSizeEx(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A missing file and a folder give 0, the same as an empty file. A link to a file gives the
    // size of that file.
    return info.isFile() ? info.size() : 0;
}

QString ValidPathEndian(const QString& path)
{
    // An empty path becomes "/", the root folder, so a caller for whom empty means "none" has to
    // test that first.
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString ConvertFilePathSlash(const QString& path)
{
    QString result = path;
    return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString ExtractFileFirstName(const QString& fileName)
{
    // Names stored by the Windows edition carry "\" separators; both end the folder part.
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const QString name = fileName.mid(slash + 1);
    // Cuts at the first dot, not the last: "a/b.tar.gz" gives "b" and ".profile" gives an empty
    // text. Without a separator slash is -1 and the whole name is kept.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool OpenFolder(const QString& dir)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

bool ExecuteApplication(const QString& program)
{
    // True tells only that the process was started. It runs on by itself, and neither its end nor
    // its exit code is seen here.
    return QProcess::startDetached(program, {QStringLiteral("-s")});
}

// ---------------------------------------------------------------------------------------
// File-name checks
// ---------------------------------------------------------------------------------------

QString doCreateVerifyFileNameRegStr(bool withDot)
{
    // The commas between the characters belong to the class as well, so a comma in a name is
    // refused or removed like the other characters.
    return withDot ? QStringLiteral(R"([\\,\/,:,\?,\*,",\<,\>,\|,\.])")
                   : QStringLiteral(R"([\\,\/,:,\?,\*,",\<,\>,\|])");
}

static const QRegularExpression& FileNameClass(bool withDot)
{
    // Both patterns are compiled once, at the first call, and shared by the check and the removal,
    // so the two agree on what is forbidden.
    static const QRegularExpression with(doCreateVerifyFileNameRegStr(true));
    static const QRegularExpression without(doCreateVerifyFileNameRegStr(false));
    return withDot ? with : without;
}

bool CheckFileName(const QString& name, bool withDot)
{
    // The name passes when no forbidden character is found anywhere in it, so an empty name passes
    // too.
    return !FileNameClass(withDot).match(name).hasMatch();
}

QString VerifyFileName(const QString& name)
{
    // Removes with the class that includes the dot: "a:b.c" becomes "abc". A name made only of
    // forbidden characters comes back empty, which the caller has to expect.
    QString result = name;
    return result.remove(FileNameClass(true));
}

// ---------------------------------------------------------------------------------------
// Identifiers and random texts
// ---------------------------------------------------------------------------------------

namespace {

QString NewGUIDText(QUuid::StringFormat AFormat)
{
    // A version 4 identifier from the program's securely seeded generator: asking the
    // system's source for each of the many identifiers a page load makes costs far more.
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    // The masks set the marks of a random identifier: the third group starts with 4 and the top
    // two bits of the fourth are 10. A second word of 0x1234ABCD gives the groups 1234 and 4BCD,
    // and a top byte of 0xFF in the third word becomes 0xBF.
    const QUuid uuid(words[0], ushort(words[1] >> 16), ushort((words[1] & 0x0FFF) | 0x4000),
                     uchar(((words[2] >> 24) & 0x3F) | 0x80), uchar(words[2] >> 16), uchar(words[2] >> 8),
                     uchar(words[2]), uchar(words[3] >> 24), uchar(words[3] >> 16), uchar(words[3] >> 8),
                     uchar(words[3]));
    QString id = uuid.toString(AFormat);
    // Hexadecimal digits, hyphens and braces only: upper case by hand, without the full
    // Unicode case mapping.
    for (QChar& c : id) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return id;
}

} // namespace

QString GetGUID()
{
    return NewGUIDText(QUuid::WithoutBraces);
}

QString GetBracedGUID()
{
    return NewGUIDText(QUuid::WithBraces);
}

QString GetRandomString(int length)
{
    static const QLatin1StringView alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890");
    QString result;
    if (length <= 0)
        return result;
    result.reserve(length);
    // The global generator is seeded once per process; every character is uniform over all 62.
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < length; ++i)
        result += QLatin1Char(alphabet[random->bounded(static_cast<int>(alphabet.size()))]);
    return result;
}

QString GetNewRandomString(const QString& oldText, int length)
{
    if (length <= 0)
        return QString(); // no other text of that length exists
    QString result;
    // Draws again only when the old text comes up. For a length of 1 that is one draw in 62; an
    // old text of another length ends the loop at the first draw.
    do {
        result = GetRandomString(length);
    } while (result == oldText);
    return result;
}

QString GetSystemPlatform()
{
    // A fixed answer that does not depend on the system the program runs on; OSPlatformToStr names
    // the real one from the kernel type.
    return QStringLiteral("windows");
}

QString OSArchitectureToStr(const QString& architecture)
{
    // Takes the names QSysInfo::currentCpuArchitecture() gives. Others, such as "arm64", fall
    // through to the unknown text.
    if (architecture == QLatin1String("i386"))
        return QStringLiteral("IntelX86");
    if (architecture == QLatin1String("x86_64"))
        return QStringLiteral("IntelX64");
    return QStringLiteral("UNKNOWN OS architecture");
}

QString OSPlatformToStr(const QString& kernelType)
{
    if (kernelType == QLatin1String("winnt"))
        return QStringLiteral("Windows");
    if (kernelType == QLatin1String("darwin"))
        return QStringLiteral("MacOS");
    if (kernelType == QLatin1String("linux"))
        return QStringLiteral("Linux");
    return QStringLiteral("UNKNOWN OS Platform");
}

QString GetOSVersionStr()
{
    // The kernel's version gives the numbers: "6.1.0-18-amd64" is major 6, minor 1, build 0.
    const QString kernel = QSysInfo::kernelVersion();
    const QStringList numbers = kernel.section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'));
    // A part that is absent or is not a plain number counts as 0, so "6.1" gives build 0.
    auto number = [&numbers](int i) { return i < numbers.size() ? numbers.at(i).toInt() : 0; };
    const QString crlf = QStringLiteral("\r\n");
    QString text =
        QStringLiteral("%1 (%2 %3)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), kernel) + crlf;
    text += QStringLiteral("Architecture: ") + OSArchitectureToStr(QSysInfo::currentCpuArchitecture()) + crlf;
    text += QStringLiteral("Platform: ") + OSPlatformToStr(QSysInfo::kernelType()) + crlf;
    text += QStringLiteral("Build: ") + QString::number(number(2)) + crlf;
    text += QStringLiteral("Major: ") + QString::number(number(0)) + crlf;
    text += QStringLiteral("Minor: ") + QString::number(number(1)) + crlf;
    text += QStringLiteral("Name: ") + QSysInfo::prettyProductName() + crlf;
    text += QStringLiteral("Service Pack - Major: 0") + crlf;
    text += QStringLiteral("Service Pack - Minor: 0") + crlf;
    return text;
}

// ---------------------------------------------------------------------------------------
// Text routines
// ---------------------------------------------------------------------------------------

// Strict delimited-text splitting: only the delimiter splits; an item starting with a double
// quote runs to the closing quote ("" inside stands for one quote); a delimiter at the very
// end adds an empty item.
static void SplitDelimitedText(QStringList& list, const QString& text, QChar delimiter)
{
    // Example with a comma: a,"b,""c""", gives three items: a, then b,"c" and an empty one for the
    // comma at the end. An empty text gives no item at all.
    list.clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            // Inside quotes the delimiter is ordinary text. A quote that is not closed takes
            // everything up to the end of the text.
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        list.append(item);
        // i now stands on a delimiter, at the end, or just behind a closing quote. Text that
        // follows a closing quote directly is read as an item of its own in the next round.
        if (i < n && text[i] == delimiter) {
            if (i + 1 == n)
                list.append(QString());
            ++i;
        }
    }
}

static void SplitLines(QStringList& list, const QString& text)
{
    list.clear();
    QString line;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A line is added when its line feed is reached, so "a\nb" gives two lines and "a\n" only
        // one, while "\n\n" gives two empty ones.
        if (c == QLatin1Char('\n')) {
            list.append(line);
            line.clear();
        } else if (c == QLatin1Char('\r')) {
            // A carriage return is dropped, which makes "\r\n" one line end and turns "a\rb" into
            // "ab". Only as the very last character does it end a line itself.
            if (i == n - 1) {
                list.append(line);
                line.clear();
            }
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        list.append(line);
}

void DelimiteText(QStringList& list, int mode, const QString& text)
{
    if (mode == 1) {
        SplitDelimitedText(list, text, QLatin1Char(','));
        // One item means no ASCII comma split the text, so the original text is split again at the
        // full-width comma (U+FF0C) of Chinese input. Where both kinds occur, the ASCII comma wins
        // and the full-width one stays inside the items.
        if (list.size() == 1)
            SplitDelimitedText(list, text, QChar(0xFF0C));
    } else if (mode == 0) {
        SplitLines(list, text);
    } else {
        // Cleared before raising, so a caller that catches the error does not go on with old
        // items.
        list.clear();
        throw EFormatError(QStringLiteral("Delimite mode error."));
    }
}

QString GetFirstLineText(const QString& text)
{
    // Only the line feed ends the line: the first line of "a\r\nb" comes back with its carriage
    // return.
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    return lf < 0 ? text : text.left(lf);
}

bool IsURL(const QString& text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

bool IsCtrlKeyPress(Qt::KeyboardModifiers shift)
{
    return shift.testFlag(Qt::ControlModifier);
}

QSize GetMobilePageRatio(double value)
{
    struct Ratio {
        double Value;
        int Width;
        int Height;
    };
    // Each value is height divided by width, stored beside the whole numbers it stands for: 71 /
    // 40 is 1.775.
    static const Ratio ratios[] = {
        {1.5, 2, 3},       {5.0 / 3.0, 3, 5}, {16.0 / 9.0, 9, 16},     {1.775, 40, 71},
        {4.0 / 3.0, 3, 4}, {1.6, 5, 8},       {128.0 / 75.0, 75, 128},
    };
    for (const Ratio& r : ratios) {
        // The tolerance has to stay small: 1.775 and 16/9 (1.77778) lie only 0.0028 apart. A value
        // rounded to 1.7778 misses 16/9 by 0.00002 and gives the 0 by 0 size that means no match.
        if (std::fabs(value - r.Value) <= 0.00001)
            return QSize(r.Width, r.Height);
    }
    return QSize(0, 0);
}

QSize GetDesktopNormalPromptDlgSize()
{
    return QSize(500, 200);
}

// ---------------------------------------------------------------------------------------
// Pinyin initials
// ---------------------------------------------------------------------------------------

namespace {

// Owns one iconv conversion from UTF-8 to GBK. The handle is closed by the destructor, hence no
// copies, and it keeps state between calls, so two threads must not use one object at the same
// time.
class GbkConverter {
public:
    GbkConverter() : FHandle(iconv_open("GBK", "UTF-8")) {}
    ~GbkConverter()
    {
        if (Valid())
            iconv_close(FHandle);
    }
    GbkConverter(const GbkConverter&) = delete;
    GbkConverter& operator=(const GbkConverter&) = delete;

    // iconv_open reports failure as -1 cast to the handle type, not as null. This happens where
    // the system has no GBK conversion; Convert then gives empty results.
    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

    // The GBK bytes of one character; empty when it has no GBK form.
    QByteArray Convert(char32_t ch)
    {
        if (!Valid())
            return {};
        QByteArray in = QString::fromUcs4(&ch, 1).toUtf8();
        // Room to spare: a GBK character takes one or two bytes.
        char out[8];
        char* inPtr = in.data();
        char* outPtr = out;
        size_t inLeft = static_cast<size_t>(in.size());
        size_t outLeft = sizeof(out);
        // Puts the conversion back into its initial state, so that nothing left by an earlier
        // failed character affects this one.
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        // iconv moves outPtr behind the bytes it writes, so the distance from out is the length of
        // the result.
        if (iconv(FHandle, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return {};
        return QByteArray(out, static_cast<qsizetype>(outPtr - out));
    }

private:
    iconv_t FHandle;
};

struct PinyinRange {
    int First;
    int Last;
    char Letter;
};

// Codes are the two GBK bytes read as one number, high byte first. The common characters in this
// part of the table are ordered by pronunciation, so a range of codes shares one initial. No
// syllable starts with I, U or V, so those letters have no row.
const PinyinRange kPinyinRanges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'}, {46826, 47009, 'E'},
    {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'}, {48119, 49061, 'J'}, {49062, 49323, 'K'},
    {49324, 49895, 'L'}, {49896, 50370, 'M'}, {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'},
    {50906, 51386, 'Q'}, {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53640, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
};

} // namespace

QString ConvertCharToEnChar(char32_t ch)
{
    const QString original = QString::fromUcs4(&ch, 1);
    if (ch < 0x80)
        return original;
    // One converter for each thread: opening one for each character would be slow, and sharing one
    // would mix the states of the threads.
    thread_local GbkConverter converter;
    const QByteArray gbk = converter.Convert(ch);
    // Only two-byte codes can be in the table. A character without a GBK form, or any character
    // when the converter could not be opened, comes back unchanged.
    if (gbk.size() != 2)
        return original;
    // The casts matter where char is signed, as a byte above 127 would count as negative. The
    // bytes B0 A1 give 176 * 256 + 161 = 45217, the first code of 'A'.
    const int code = static_cast<uchar>(gbk[0]) * 256 + static_cast<uchar>(gbk[1]);
    for (const PinyinRange& range : kPinyinRanges) {
        if (code >= range.First && code <= range.Last)
            return QString(QLatin1Char(range.Letter));
    }
    return original;
}

QString ConvertStringToEnString(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A character beyond U+FFFF takes two units and has to be looked up as one, so both are
        // consumed here: the loop steps over the first and the line below over the second.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            result += ConvertCharToEnChar(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            result += c; // a lone half stays as it is
        } else {
            result += ConvertCharToEnChar(c.unicode());
        }
    }
    return result;
}

bool SameTextAscii(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // Only A to Z are folded, by adding 32 ('A' is 65, 'a' is 97). Other characters must be
    // identical, so an accented capital differs from its small letter, and the language settings
    // have no influence.
    const auto lower = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i].unicode()) != lower(b[i].unicode()))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Encodings
// ---------------------------------------------------------------------------------------

static void AppendPercentByte(QString& out, uchar byte)
{
    // The high four bits come first: the byte 0x2F becomes "%2F".
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(hex[byte >> 4]);
    out += QLatin1Char(hex[byte & 0x0F]);
}

QString TextToUrlEncode(const QString& text)
{
    // Letters, digits and these marks pass as they are, a space becomes "+", and the rest is
    // escaped byte by byte. So "a b/c" gives "a+b%2Fc", and "~", which is not listed, gives "%7E".
    static const QLatin1StringView kept("!$'()*-.@_");
    QString out;
    out.reserve(text.size() * 3);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            (u < 0x80 && kept.contains(QLatin1Char(char(u))))) {
            out += c;
        } else if (u == ' ') {
            out += QLatin1Char('+');
        } else if (u < 0x80) {
            AppendPercentByte(out, static_cast<uchar>(u));
        } else {
            char32_t code = u;
            if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, text[i + 1]);
                ++i;
            } else if (c.isSurrogate()) {
                // The whole original text is returned, not the part encoded so far, so the result
                // is either fully encoded or not at all.
                return text; // a lone surrogate has no UTF-8 form
            }
            // Each UTF-8 byte gets its own escape: U+00E9 has the bytes C3 A9 and becomes
            // "%C3%A9".
            const QByteArray bytes = QString::fromUcs4(&code, 1).toUtf8();
            for (char b : bytes)
                AppendPercentByte(out, static_cast<uchar>(b));
        }
    }
    return out;
}

static int HexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

namespace {

QString DecodeUrlText(const QString& text)
{
    // Bytes are gathered first and read as UTF-8 only at the end, since one character can be
    // spread over several escapes: "%C3%A9" is a single character.
    QVarLengthArray<char, 256> bytes;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('%')) {
            // A digit position past the end counts as no digit, so "%4" at the end is treated like
            // "%zz": the whole text comes back undecoded, with its "+" signs too.
            const int high = i + 1 < n ? HexDigitValue(text[i + 1]) : -1;
            const int low = i + 2 < n ? HexDigitValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return text;
            bytes.append(static_cast<char>(high * 16 + low));
            i += 3;
        } else if (c == QLatin1Char('+')) {
            bytes.append(' ');
            ++i;
        } else if (c.unicode() < 0x80) {
            bytes.append(static_cast<char>(c.unicode()));
            ++i;
        } else {
            // Takes the whole run of non-ASCII characters at once, so that the two halves of a
            // surrogate pair are converted together.
            const qsizetype start = i;
            while (i < n && text[i].unicode() >= 0x80)
                ++i;
            const QByteArray run = QStringView(text).mid(start, i - start).toUtf8();
            bytes.append(run.constData(), run.size());
        }
    }
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

} // namespace

QString UrlDecodeToText(const QString& text)
{
    // Text without "%", "+" or surrogates decodes to itself: the loop below copies ASCII as
    // it is and passes the rest through UTF-8 and back, which keeps every other character
    // but a byte order mark at the start.
    const auto plain = [](QChar c) { return c != QLatin1Char('%') && c != QLatin1Char('+') && !c.isSurrogate(); };
    // Reading UTF-8 drops a byte order mark at the start, so a text that begins with one must take
    // the general way to give the same result as before this shortcut.
    if ((text.isEmpty() || text.front() != QChar(QChar::ByteOrderMark)) &&
        std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    return DecodeUrlText(text);
}

namespace {

// For each byte: the value of a hexadecimal digit of either case, -1 for any other byte.
struct THexValues {
    // Index it with an unsigned char: a plain char above 127 may be negative and would point
    // before the table.
    qint8 Of[256];
    constexpr THexValues() : Of()
    {
        for (int c = 0; c < 256; ++c)
            Of[c] = -1;
        for (int c = '0'; c <= '9'; ++c)
            Of[c] = static_cast<qint8>(c - '0');
        for (int c = 'A'; c <= 'F'; ++c)
            Of[c] = static_cast<qint8>(c - 'A' + 10);
        for (int c = 'a'; c <= 'f'; ++c)
            Of[c] = static_cast<qint8>(c - 'a' + 10);
    }
};
constexpr THexValues HexValues;

} // namespace

// Needs a text that ends with NUL; a null pointer is not allowed, as strlen reads it at once.
QString UrlDecodeUtf8ToText(const char* AText)
{
    // An ASCII text has the same characters as its bytes, so the escapes are read from the
    // bytes as UrlDecodeToText reads them from the characters, in one walk: a byte of a
    // non-ASCII character sends the text the general way; an escape without two hexadecimal
    // digits leaves the whole text as it is, as the general way does whatever follows it (a
    // byte of a non-ASCII character is no digit); a text without escapes is itself.
    const auto n = static_cast<qsizetype>(std::strlen(AText));
    // The decoded bytes are never more than the text's.
    QVarLengthArray<char, 256> bytes(n);
    char* out = bytes.data();
    bool escaped = false;
    for (qsizetype i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(AText[i]);
        // What was decoded so far is dropped and the general way starts again from the original
        // bytes.
        if (c >= 0x80)
            return UrlDecodeToText(QString::fromUtf8(AText, n));
        if (c == '%') {
            // The NUL that ends the text is no digit, so nothing past it is read.
            const int high = HexValues.Of[static_cast<unsigned char>(AText[i + 1])];
            const int low = high < 0 ? -1 : HexValues.Of[static_cast<unsigned char>(AText[i + 2])];
            if (low < 0)
                return QString::fromUtf8(AText, n);
            *out++ = static_cast<char>(high * 16 + low);
            escaped = true;
            i += 3;
        } else {
            // A "+" counts as an escape as well, because it turns into a space and the text is
            // then no longer itself.
            escaped = escaped || c == '+';
            *out++ = c == '+' ? ' ' : static_cast<char>(c);
            ++i;
        }
    }
    if (!escaped)
        return QString::fromUtf8(AText, n);
    // The length comes from the pointers and not from a closing NUL: nothing terminates the
    // buffer, and "%00" may put a NUL in the middle.
    return QString::fromUtf8(bytes.constData(), out - bytes.constData());
}

QString GetFileMD5(const QString& fileName)
{
    QFile file(fileName);
    // A folder or a missing file is reported as not found; a file that exists but cannot be opened
    // raises the more general error below.
    if (!QFileInfo(fileName).isFile())
        throw EFileNotFound(QStringLiteral("The file \"%1\" does not exist.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw TVantException(QStringLiteral("Cannot read the file \"%1\".").arg(fileName));
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the open file piece by piece up to its end, so a large file is not held in memory. The
    // result is 32 upper-case hexadecimal digits, as in GetStringMD5.
    if (!hash.addData(&file))
        throw TVantException(QStringLiteral("Cannot read the file \"%1\".").arg(fileName));
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

QString GetStringMD5(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// ---------------------------------------------------------------------------------------
// Set texts
// ---------------------------------------------------------------------------------------

uint32_t GetOrdValue(const void* data, int size)
{
    // The bytes are copied instead of read through a cast pointer, so data needs no alignment.
    // Smaller sizes are widened with zeros: a byte FF gives 255, not -1.
    switch (size) {
    case 1: {
        uint8_t v;
        std::memcpy(&v, data, 1);
        return v;
    }
    case 2: {
        uint16_t v;
        std::memcpy(&v, data, 2);
        return v;
    }
    case 4: {
        uint32_t v;
        std::memcpy(&v, data, 4);
        return v;
    }
    default:
        throw TVantException(QStringLiteral("Ordinal size %1 is not supported.").arg(size));
    }
}

void SetOrdValue(void* data, int size, uint32_t value)
{
    // The counterpart of GetOrdValue. High bits that do not fit are cut off, so 0x1FF stored in
    // one byte becomes 0xFF. An unsupported size raises before anything is written.
    switch (size) {
    case 1: {
        const uint8_t v = static_cast<uint8_t>(value);
        std::memcpy(data, &v, 1);
        break;
    }
    case 2: {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(data, &v, 2);
        break;
    }
    case 4:
        std::memcpy(data, &value, 4);
        break;
    default:
        throw TVantException(QStringLiteral("Ordinal size %1 is not supported.").arg(size));
    }
}

// The ordinal of a value name, ignoring case; -1 when the enumeration has no such value.
static int EnumOrdinalOfName(const QMetaEnum& type, const QString& name)
{
    bool ok = false;
    // The exact name is tried first, and success is told by ok, because -1 may itself be the value
    // of a name. Only then are the names compared without regard to case.
    const int exact = type.keyToValue(name.toLatin1().constData(), &ok);
    if (ok)
        return exact;
    int value = -1;
    return EnumValueFromNameNoCase(type, name, value) ? value : -1;
}

uint32_t StringToSetValue(const QMetaEnum& type, const QString& text)
{
    // The brackets are optional, and commas and blanks separate alike. With A as ordinal 0 and C
    // as ordinal 2, "[A, C]" gives 1 | 4 = 5.
    auto isSeparator = [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char(']'); };
    uint32_t bits = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == QLatin1Char('[') || text[i] == QLatin1Char(' ')))
        ++i;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !isSeparator(text[i]))
            ++i;
        const QString name = text.mid(start, i - start);
        while (i < n && isSeparator(text[i]))
            ++i;
        // A name is empty only when a separator comes first, as in "[]", since the separators
        // behind each name are skipped together. Reading ends there, and "[]" gives 0.
        if (name.isEmpty())
            break;
        const int ordinal = EnumOrdinalOfName(type, name);
        // Covers both an unknown name (-1) and an ordinal without a place in the 32 bits. The
        // error leaves no partial result, as the bits are returned only at the end.
        if (ordinal < 0 || ordinal > 31)
            throw EFormatError(QStringLiteral("Invalid property element: %1").arg(name));
        bits |= 1u << ordinal;
    }
    return bits;
}

QString SetValueToString(const QMetaEnum& type, uint32_t bits)
{
    QStringList names;
    // Names come out in the order of their ordinals, whatever order they were read in: 5 gives
    // "[A,C]" and 0 gives "[]". A set bit that has no name is left out, so it is lost when the
    // text is read back.
    for (int ordinal = 0; ordinal < 32; ++ordinal) {
        if (!(bits & (1u << ordinal)))
            continue;
        if (const char* key = type.valueToKey(ordinal))
            names.append(QLatin1String(key));
    }
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// ---------------------------------------------------------------------------------------
// Resource pictures
// ---------------------------------------------------------------------------------------

QString ConvertResourcePathToResourceKey(const QString& path)
{
    QString key = path;
    // Doubled separators are replaced before single ones, so that "a//b" becomes "a_b" and not
    // "a__b". The single characters follow: "icons/add (1)" gives "icons_add__1_".
    key.replace(QLatin1String("//"), QLatin1String("_"));
    key.replace(QLatin1String("\\\\"), QLatin1String("_"));
    for (QChar c : {QLatin1Char(' '), QLatin1Char('('), QLatin1Char(')'), QLatin1Char('\\'), QLatin1Char('/')})
        key.replace(c, QLatin1Char('_'));
    return key;
}

static bool IsSvgFile(const QString& file)
{
    return file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
        file.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
}

// Every file under ":/resources", keyed by the upper-cased resource name of its path without
// extension. Where two files give one name, a PNG wins, else the first in path order.
static const QHash<QString, QString>& ResourcePictureIndex()
{
    // Built once, at the first lookup, so resources registered after that are not found.
    static const QHash<QString, QString> index = [] {
        const QString root = QStringLiteral(":/resources");
        QStringList files;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        // The iterator promises no order. Sorting makes the choice between files of one name the
        // same in every run.
        files.sort();
        QHash<QString, QString> result;
        for (const QString& file : std::as_const(files)) {
            // Cuts off ":/resources/", so ":/resources/icons/add.png" ends as the key "ICONS_ADD".
            // For a file directly in the root, path() gives "." and the folder part is left out.
            const QFileInfo info(file.mid(root.size() + 1));
            const QString folder = info.path();
            const QString path = folder == QLatin1String(".") ? info.completeBaseName()
                                                              : folder + QLatin1Char('/') + info.completeBaseName();
            const QString key = ConvertResourcePathToResourceKey(path).toUpper();
            const auto found = result.constFind(key);
            const bool isPng = file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
            // A PNG replaces an entry of another type but not an earlier PNG, so among several PNG
            // files the first in path order stays.
            if (found == result.constEnd() ||
                (isPng && !found.value().endsWith(QLatin1String(".png"), Qt::CaseInsensitive)))
                result.insert(key, file);
        }
        return result;
    }();
    return index;
}

static std::unique_ptr<QImage> DecodeResourcePicture(const QString& file)
{
    if (IsSvgFile(file)) {
        QSvgRenderer renderer(file);
        const QSize size = renderer.defaultSize();
        // A drawing that cannot be read or has no size of its own gives null, like a picture that
        // does not load.
        if (!renderer.isValid() || size.isEmpty())
            return nullptr;
        auto image = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the drawing need not cover them all; without the
        // fill, random pixels could show through.
        image->fill(Qt::transparent);
        QPainter painter(image.get());
        renderer.render(&painter);
        painter.end();
        return image;
    }
    auto image = std::make_unique<QImage>();
    if (!image->load(file) || image->isNull())
        return nullptr;
    return image;
}

std::unique_ptr<QImage> LoadBitmapFromResourceKey(const QString& key)
{
    const QHash<QString, QString>& index = ResourcePictureIndex();
    // The index holds upper-case names, so the key may come in any case.
    const auto found = index.constFind(key.toUpper());
    if (found == index.constEnd())
        return nullptr;
    const QString file = found.value();
    QCoreApplication* app = QCoreApplication::instance();
    // On the UI thread the blocking call below would wait for itself. Without an application there
    // is no UI thread to ask, so the picture is decoded here.
    if (!app || QThread::currentThread() == app->thread())
        return DecodeResourcePicture(file);
    // Pictures are decoded on the UI thread; the worker waits for the result.
    std::unique_ptr<QImage> image;
    // The references to image and file stay valid because this thread waits until the call is
    // done. The UI thread must be running its event loop and must not be waiting for this worker,
    // or both would stand still.
    QMetaObject::invokeMethod(
        app, [&image, &file] { image = DecodeResourcePicture(file); }, Qt::BlockingQueuedConnection);
    return image;
}

std::unique_ptr<QImage> LoadBitmapFromResourcePath(const QString& path)
{
    return LoadBitmapFromResourceKey(ConvertResourcePathToResourceKey(path));
}

// ---------------------------------------------------------------------------------------
// Window routines
// ---------------------------------------------------------------------------------------

static QPointer<QWidget>& MainFormRef()
{
    // A QPointer turns null when the window is destroyed, so readers get null and not a pointer to
    // a deleted window.
    static QPointer<QWidget> form;
    return form;
}

QWidget* FindControlParentForm(QWidget* control)
{
    // For a control that is in no window, window() gives the outermost parent, or the control
    // itself when it has none.
    return control ? control->window() : nullptr;
}

QWidget* GetApplicationMainForm()
{
    return MainFormRef().data();
}

void SetApplicationMainForm(QWidget* form)
{
    MainFormRef() = form;
}

QWidget* GetCurrentModalForm()
{
    // A program with only a QCoreApplication has no windows to ask about.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    // An active window that is not modal is not returned itself: the answer is then the main
    // window, which may be null.
    if (active->isModal())
        return active;
    return GetApplicationMainForm();
}

bool OpenBrowser(const QString& url, bool maximized)
{
    Q_UNUSED(maximized)
    const QUrl parsed(url, QUrl::TolerantMode);
    // A scheme of one letter is taken for a drive, so "C:/x" is opened as a local file, as is a
    // text without any scheme.
    const bool hasScheme = parsed.isValid() && parsed.scheme().size() > 1;
    return QDesktopServices::openUrl(hasScheme ? parsed : QUrl::fromLocalFile(url));
}

namespace {
std::function<bool(const QUrl&)>& ExternalLinkOpener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}
} // namespace

QUrl ExternalLinkUrl(const QString& url)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return QUrl();
    // Text without a scheme is an http address. "example.com:8080/x" reads as a host with a
    // port rather than as the scheme "example.com".
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch scheme = schemePattern.match(text);
    QString candidate = text;
    if (!scheme.hasMatch() || (scheme.captured(1).contains(QLatin1Char('.')) && !text.contains(QLatin1String("://"))))
        candidate = QStringLiteral("http://") + text;
    // Strict parsing turns down malformed addresses, where the tolerant mode would repair them
    // into something the user did not write.
    const QUrl parsed(candidate, QUrl::StrictMode);
    const QString kind = parsed.scheme().toLower();
    if (!parsed.isValid())
        return QUrl();
    // The recipient of a mail address is the path of the URL; without one there is nobody to write
    // to.
    if (kind == QLatin1String("mailto"))
        return parsed.path().isEmpty() ? QUrl() : parsed;
    if ((kind == QLatin1String("http") || kind == QLatin1String("https")) && !parsed.host().isEmpty())
        return parsed;
    // Other schemes, such as "file", end here, as does a web address without a host. The empty URL
    // is not valid, which is how OpenExternalLink notices the refusal.
    return QUrl();
}

bool OpenExternalLink(const QString& url)
{
    const QUrl target = ExternalLinkUrl(url);
    if (!target.isValid()) {
        // The line is written whatever the log switches say, and at most 200 characters of the
        // address go into it.
        AppendSysLog(QStringLiteral("Refused to open the address \"%1\": only http, https and mailto are opened.")
                         .arg(url.left(200)));
        return false;
    }
    // An installed opener takes the place of the desktop's and decides the result. It gets the
    // checked URL, so it does not see refused addresses.
    if (const auto& opener = ExternalLinkOpener())
        return opener(target);
    return QDesktopServices::openUrl(target);
}

void SetExternalLinkOpener(std::function<bool(const QUrl&)> opener)
{
    // An empty function brings the desktop's opener back.
    ExternalLinkOpener() = std::move(opener);
}

// ---------------------------------------------------------------------------------------
// Deferred and background calls
// ---------------------------------------------------------------------------------------

TVantTimer::TVantTimer(QObject* owner) : QTimer(owner)
{
    setSingleShot(true);
    setTimerType(Qt::PreciseTimer); // never fires before its interval
    connect(this, &QTimer::timeout, this, &TVantTimer::DoTimer);
}

void TVantTimer::DoTimer()
{
    // The procedure is looked up when the timer fires, so it can be set after construction; a
    // timer without one does nothing.
    if (FTimerProc)
        FTimerProc();
}

// Runs a deferred procedure from the event loop: an error cannot travel back to the caller,
// which has long returned, so it is reported on the debug channel.
static void RunDeferred(const std::function<void()>& proc)
{
    try {
        if (proc)
            proc();
    } catch (const std::exception& e) {
        qWarning("Deferred call failed: %s", e.what());
    } catch (...) {
        qWarning("Deferred call failed.");
    }
}

static bool IsUIThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void CallByTimeOut(int ms, std::function<void()> proc)
{
    // Without a delay the procedure runs right here, in the calling thread, before this returns,
    // and its errors reach the caller. With a delay it runs on the UI thread and its errors are
    // only reported.
    if (ms <= 0) {
        if (proc)
            proc();
        return;
    }
    // The timer is made inside this closure, which runs on the UI thread: a timer fires only
    // through the event loop of the thread it was created in.
    auto start = [ms, proc = std::move(proc)]() {
        auto* timer = new TVantTimer();
        timer->setInterval(ms);
        timer->FTimerProc = [timer, proc]() {
            timer->setInterval(0);
            timer->stop();
            RunDeferred(proc);
            // The timer has no owner and frees itself. It does so through deleteLater, because its
            // own signal and the closure it holds are still running here. RunDeferred lets no
            // exception out, so this line is reached.
            timer->deleteLater();
        };
        timer->start();
    };
    // From a worker the delay starts when the UI thread takes up the queued call, not at the time
    // of this call. Without an application the procedure is dropped.
    if (IsUIThread())
        start();
    else if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, start, Qt::QueuedConnection);
}

void AsyncCallInUIThread(std::function<void()> proc)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !proc)
        return;
    // The waiting is left to a thread of its own, so the caller goes on at once, even on the UI
    // thread, and the procedure runs in a later turn of the event loop. As each call has its own
    // thread, several calls may run in another order than they were made.
    std::thread([app, proc = std::move(proc)]() {
        std::this_thread::yield();
        // The thread's closure owns proc and blocks until the call is done, so the reference stays
        // valid while the UI thread uses it.
        QMetaObject::invokeMethod(
            app, [&proc] { RunDeferred(proc); }, Qt::BlockingQueuedConnection);
    }).detach();
}

void CallBySyncThread(std::function<void()> proc)
{
    // Does not wait for the procedure either: the caller goes on as with the direct call.
    AsyncCallInUIThread(std::move(proc));
}

// ---------------------------------------------------------------------------------------
// Debug logs
// ---------------------------------------------------------------------------------------

namespace {

std::recursive_mutex& SysUtilsLock()
{
    // Recursive because LogElapsedTime holds it while it calls WriteLog, which takes it again; a
    // plain mutex would lock up there.
    static std::recursive_mutex lock;
    return lock;
}

// Start ticks of timed sections (milliseconds, 32 bits as the tick counter wraps).
std::vector<uint32_t>& TimingStack()
{
    static std::vector<uint32_t> stack;
    return stack;
}

uint32_t TickCount()
{
    using namespace std::chrono;
    // The steady clock is not moved when the system time is set. In 32 bits the count starts again
    // at 0 after about 49.7 days.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

QString GetDebugLogFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vantplex/log.txt");
}

QString FormatLogLine(const QDateTime& time, const QString& text)
{
    return time.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")) + QStringLiteral(" : ") + text;
}

void AppendLogLine(const QString& fileName, const QString& text)
{
    // Takes no lock itself, so callers that may write at the same time have to hold one around it,
    // as WriteLog does.
    if (!QFileInfo::exists(fileName)) {
        ForceFileDirectory(fileName);
        QFile file(fileName);
        // A new file starts with the UTF-8 byte order mark, which tells editors how to read the
        // lines that follow. This file object closes at the end of the block, so the heading is on
        // disk before the line is appended.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("\xEF\xBB\xBF"
                       "log initialization.\r\n") < 0)
            throw EFileSaveError(QStringLiteral("Cannot write the log file \"%1\".").arg(fileName));
    }
    QFile file(fileName);
    const QByteArray line = (FormatLogLine(QDateTime::currentDateTime(), text) + QStringLiteral("\r\n")).toUtf8();
    // Append mode puts the line behind what is there. A write cut short counts as a failure, just
    // like a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size())
        throw EFileSaveError(QStringLiteral("Cannot write the log file \"%1\".").arg(fileName));
}

void WriteLog(const QString& text)
{
    // Unlike AppendSysLog this lets a write error through to the caller.
    std::lock_guard guard(SysUtilsLock());
    AppendLogLine(GetDebugLogFileName(), text);
}

void LogElapsedTime(const QString& text)
{
    std::lock_guard guard(SysUtilsLock());
    std::vector<uint32_t>& stack = TimingStack();
    if (stack.empty())
        return;
    const uint32_t start = stack.back();
    stack.pop_back();
    // The unsigned difference stays right when the counter has wrapped: from 0xFFFFFFF0 to 0x10
    // gives 0x20, which is 32 ms.
    WriteLog(text + QStringLiteral(" ") + QString::number(TickCount() - start) + QStringLiteral("ms"));
}

namespace {

std::function<void(const QString&)>& TraceOutput()
{
    static std::function<void(const QString&)> output;
    return output;
}

void WriteTraceLine(const QString& line)
{
    // An installed output receives the line in place of the system's log, not in addition to it.
    if (const std::function<void(const QString&)>& output = TraceOutput()) {
        output(line);
        return;
    }
    // The static makes openlog run once, before the first line that goes to the system's log.
    // openlog keeps the pointer to the name, so that has to be a text that lives as long as the
    // program, such as this literal.
    static const bool opened = [] {
        ::openlog("vantplex", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    ::syslog(LOG_DEBUG, "%s", line.toUtf8().constData());
}

} // namespace

void SetTraceOutput(std::function<void(const QString& line)> output)
{
    // An empty function sends the lines to the system's log again.
    TraceOutput() = std::move(output);
}

void Trace(const QVariant& value)
{
    // A value whose type has no text form gives an empty line.
    WriteTraceLine(value.toString());
}

void Trace(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& v : values)
        texts.append(v.toString());
    // The values 1 and "a" give the line "1 , a"; an empty list still writes an empty line.
    WriteTraceLine(texts.join(QStringLiteral(" , ")));
}

// ---------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------

const QLocale& DotFormatSettings()
{
    static const QLocale settings = [] {
        QLocale locale = QLocale::c();
        // Numbers are written without grouping, as 1234.5, and a text such as "1,234.5" is refused
        // when read. With the C locale below it the decimal sign is a dot whatever the user's
        // language.
        locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return locale;
    }();
    return settings;
}
