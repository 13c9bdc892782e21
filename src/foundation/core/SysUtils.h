#pragma once
// Everyday routines: files and folders, file-name checks, identifiers and random texts,
// text splitting and encodings, pinyin initials, set texts, resource pictures,
// deferred calls, debug logs and small window routines.
// Paths use "/"; strings are QString.

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QMetaEnum>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/core/VantTypes.h"

class QWidget;

// ---------------------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------------------

// Creates the folder and every missing parent, outermost first; nothing when it exists.
// Throws TVantException when a folder cannot be created.
void ForceCreateDirectory(const QString& dir);
// ForceCreateDirectory of the folder of a file path.
void ForceFileDirectory(const QString& fileName);
// Makes the file writable and deletes it; nothing when it does not exist. A failing delete
// throws EDeleteFileError only when raiseErrors is true.
void ForceDeleteFile(const QString& fileName, bool raiseErrors = false);
// Copies source onto target (target folder created, an existing target replaced, the copy
// left writable). Nothing when both name the same file. Throws on failure.
void ForceCopyFile(const QString& source, const QString& target);
// Deletes the files of a folder; with recursive also clears and removes its subfolders;
// with removeSelf finally removes the folder. Nothing when the folder does not exist.
void ClearDirectory(const QString& dir, bool recursive, bool removeSelf);
// Total size of the files of a folder (and its subfolders when recursive); 0 on any error.
// Symbolic links are neither followed nor counted.
qint64 GetDirectorySize(const QString& dir, bool recursive);
// Size of a file; 0 when there is none.
qint64 GetFileSizeEx(const QString& fileName);
// The folder path with a trailing "/" ("/" for an empty path).
QString ValidPathEndian(const QString& path);
// The path with every "\" turned into the "/" separator.
QString ConvertFilePathSlash(const QString& path);
// The file name without folder and without everything from its first ".".
QString ExtractFileFirstName(const QString& fileName);
// Opens a folder in the desktop's file manager.
bool OpenFolder(const QString& dir);
// Starts a program with the single argument "-s" (a downloaded installer).
bool ExecuteApplication(const QString& program);

// ---------------------------------------------------------------------------------------
// File-name checks
// ---------------------------------------------------------------------------------------

// The character class of characters a file name must not hold (with or without the dot).
QString doCreateVerifyFileNameRegStr(bool withDot);
// True when the name holds no character of the chosen class.
bool CheckFileName(const QString& name, bool withDot);
// The name with every character of the with-dot class removed.
QString VerifyFileName(const QString& name);

// ---------------------------------------------------------------------------------------
// Identifiers and random texts
// ---------------------------------------------------------------------------------------

// A new random GUID: 36 upper-case characters 8-4-4-4-12, without braces.
QString GetGUID();
// The same in braces: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
QString GetBracedGUID();
// N characters drawn uniformly from A-Z, a-z and 0-9; empty for N <= 0.
QString GetRandomString(int length);
// A random text of the length that differs from oldText.
QString GetNewRandomString(const QString& oldText, int length);
// The platform name the web service knows this program by.
QString GetSystemPlatform();

// The operating system for error reports: the system's one-line description, then the
// lines "Architecture: ", "Platform: ", "Build: ", "Major: ", "Minor: ", "Name: ",
// "Service Pack - Major: " and "Service Pack - Minor: ", every line ending with CR LF.
QString GetOSVersionStr();
// "IntelX86", "IntelX64" or "UNKNOWN OS architecture" for a CPU architecture name of
// QSysInfo ("i386", "x86_64", ...).
QString OSArchitectureToStr(const QString& architecture);
// "Windows", "MacOS", "Linux" or "UNKNOWN OS Platform" for a kernel type of QSysInfo
// ("winnt", "darwin", "linux", ...).
QString OSPlatformToStr(const QString& kernelType);

// ---------------------------------------------------------------------------------------
// Text routines
// ---------------------------------------------------------------------------------------

// Clears the list and fills it from the text. Mode 1: comma-delimited items (strict, items
// in double quotes may hold commas; one item is split again at the full-width comma).
// Mode 0: lines. Other modes throw EFormatError("Delimite mode error.").
void DelimiteText(QStringList& list, int mode, const QString& text);
// The text up to its first LF (exclusive); the whole text when it has none.
QString GetFirstLineText(const QString& text);
// True when the text starts with "http://" or "https://" (case-sensitive).
bool IsURL(const QString& text);
// True when Ctrl is held in the modifiers.
bool IsCtrlKeyPress(Qt::KeyboardModifiers shift);
// The width:height ratio of a mobile page from its height/width value; 0:0 when unknown.
QSize GetMobilePageRatio(double value);
// The size of a normal prompt dialog on the desktop (500 x 200).
QSize GetDesktopNormalPromptDlgSize();

// ---------------------------------------------------------------------------------------
// Pinyin initials
// ---------------------------------------------------------------------------------------

// The upper-case pinyin initial of a Chinese character (through its GBK code); any other
// character unchanged.
QString ConvertCharToEnChar(char32_t ch);
// ConvertCharToEnChar of every character of the text.
QString ConvertStringToEnString(const QString& text);

// Whether the texts are equal when the ASCII letters A to Z are taken as a to z; every
// other character must be the same (no Unicode case folding).
bool SameTextAscii(QStringView a, QStringView b);

// ---------------------------------------------------------------------------------------
// Encodings
// ---------------------------------------------------------------------------------------

// URL form encoding ("+" for space, UTF-8 bytes as %XX); the input on an encoding error.
QString TextToUrlEncode(const QString& text);
// The reverse of TextToUrlEncode; the input when a "%" is not followed by two hex digits.
QString UrlDecodeToText(const QString& text);
// UrlDecodeToText of the text that the UTF-8 bytes decode to (an attribute's or an element's
// text); ASCII text is decoded from its bytes.
QString UrlDecodeUtf8ToText(const char* AText);
// MD5 of a file's bytes as 32 upper-case hex digits. Throws EFileNotFound / TVantException.
QString GetFileMD5(const QString& fileName);
// MD5 of the text as ASCII bytes ("?" for other characters), 32 upper-case hex digits.
QString GetStringMD5(const QString& text);

// ---------------------------------------------------------------------------------------
// Set texts ("[a,b]") over Qt's meta-enum
// ---------------------------------------------------------------------------------------

// Reads or writes an ordinal value of 1, 2 or 4 bytes at the address.
uint32_t GetOrdValue(const void* data, int size);
void SetOrdValue(void* data, int size, uint32_t value);

// The bits of the set text "[a,b]" by the enumeration's value names (ignoring case).
// Throws EFormatError for an unknown name.
uint32_t StringToSetValue(const QMetaEnum& type, const QString& text);
// The set as "[a,b]": value names in ordinal order, "[]" when empty.
QString SetValueToString(const QMetaEnum& type, uint32_t bits);

template <typename E>
void StringToSetValue(TSet<E>& value, const QString& text)
{
    value = TSet<E>::FromBits(StringToSetValue(QMetaEnum::fromType<E>(), text));
}

template <typename E>
QString SetValueToString(const TSet<E>& value)
{
    return SetValueToString(QMetaEnum::fromType<E>(), value.Bits());
}

// ---------------------------------------------------------------------------------------
// Resource pictures (compiled in under ":/resources/")
// ---------------------------------------------------------------------------------------

// The resource name of a resource path: "//", "\\", " ", "(", ")", "\" and "/" become "_".
QString ConvertResourcePathToResourceKey(const QString& path);
// Decodes the picture of a resource name (letter case ignored); nullptr when there is none
// or it does not decode. The decoding runs on the UI thread: a worker thread waits for it
// (so the UI thread must not be waiting for that worker). The caller owns the picture.
std::unique_ptr<QImage> LoadBitmapFromResourceKey(const QString& key);
// LoadBitmapFromResourceKey of ConvertResourcePathToResourceKey of the path.
std::unique_ptr<QImage> LoadBitmapFromResourcePath(const QString& path);

// ---------------------------------------------------------------------------------------
// Window routines
// ---------------------------------------------------------------------------------------

// The window that holds the control (nullptr for none).
QWidget* FindControlParentForm(QWidget* control);
// nullptr without an active window; the active window when it is modal; otherwise the
// application's main form.
QWidget* GetCurrentModalForm();
// The application's main form, announced by the shell when it creates its main window
// (nullptr until then; forgotten when the form is destroyed).
QWidget* GetApplicationMainForm();
void SetApplicationMainForm(QWidget* form);
// Opens a web address or a file with the desktop's handler. Browser windows are sized by
// the browser; the maximised flag is a wish the desktop may ignore.
bool OpenBrowser(const QString& url, bool maximized = false);

// Opens an address that came from outside the program (a page's external link, a dialog's
// link label) in the desktop's browser or mail program. Only http, https and mailto
// addresses are opened; text without a scheme is taken as an http address
// ("www.example.com" opens "http://www.example.com"). Anything else (file:, javascript:,
// a program path, ...) is refused and logged. True when the address was handed on.
bool OpenExternalLink(const QString& url);
// The address a text names for OpenExternalLink, or an invalid QUrl when it is refused.
QUrl ExternalLinkUrl(const QString& url);
// Replaces the desktop hand-off (tests record the addresses instead); an empty
// procedure restores the desktop's.
void SetExternalLinkOpener(std::function<bool(const QUrl&)> opener);

// ---------------------------------------------------------------------------------------
// Deferred and background calls
// ---------------------------------------------------------------------------------------

// A one-shot timer that calls FTimerProc when it fires.
class TVantTimer : public QTimer {
    Q_OBJECT
public:
    explicit TVantTimer(QObject* owner = nullptr);
    std::function<void()> FTimerProc;

private:
    void DoTimer();
};

// Runs the procedure once on the UI thread at least ms milliseconds later; at once for 0.
void CallByTimeOut(int ms, std::function<void()> proc);
// Hands the procedure to the UI thread from a short-lived thread; returns at once.
void AsyncCallInUIThread(std::function<void()> proc);
void CallBySyncThread(std::function<void()> proc);

// ---------------------------------------------------------------------------------------
// Object disposal
// ---------------------------------------------------------------------------------------

template <typename T>
void DisposeOfAndNil(T*& object)
{
    T* p = object;
    object = nullptr;
    delete p;
}

// ---------------------------------------------------------------------------------------
// Debug logs
// ---------------------------------------------------------------------------------------

// The debug log file: the per-user data folder + "/Vantplex/log.txt".
QString GetDebugLogFileName();
// Appends a time-stamped line to the debug log (created with a first line when missing).
void WriteLog(const QString& text);
// Writes the text and the time since the last start tick; nothing while no tick is pending.
void LogElapsedTime(const QString& text);
// Writes the value(s) to the debug output channel, several joined by " , ": the system log
// (syslog, debug priority, as "vantplex"), never the program's standard output or error.
void Trace(const QVariant& value);
void Trace(const QVariantList& values);
// Where Trace lines go instead of the system log (tests); an empty procedure puts the
// system log back.
void SetTraceOutput(std::function<void(const QString& line)> output);

// The time-stamp line of the log files: "yyyy:MM:dd HH:mm:ss : text".
QString FormatLogLine(const QDateTime& time, const QString& text);
// Appends a line to a log file, creating it (with the line "log initialization.", UTF-8
// with BOM) when missing. Throws on failure. Callers hold their own lock.
void AppendLogLine(const QString& fileName, const QString& text);

// ---------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------

// The number format with "." as decimal separator and no group separator.
const QLocale& DotFormatSettings();
