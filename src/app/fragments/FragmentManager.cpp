/*
 * Writes and reads component fragments and asks for the file names of fragments in general. A
 * component fragment is an archive with the component sheet as index.xml and the pictures named by
 * its URL elements as further entries. Writing swaps each picture path for a new GUID name and
 * packs the bytes under it; reading unpacks the pictures into the temp folder and puts their full
 * paths back into the sheet. For project fragments only the path is chosen here, and the caller's
 * function does the work. WriteComFragment and ReadComFragment report failure by throwing; the
 * methods that call them turn this into a log line and a message.
 */
#include "app/fragments/FragmentManager.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstring>
#include <pugixml.hpp>

#include "components/kinds/pictures/VantPictureKinds.h"
#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "foundation/platform/FileNames.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectIndex.h"

namespace {

// "项目碎片|*.mx" as a file dialog's filter: "项目碎片 (*.mx)".
QString DialogFilter(const QString& AFilter)
{
    return AFilter.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (") + AFilter.section(QLatin1Char('|'), 1) +
        QLatin1Char(')');
}

const char* const KIndexEntry = "index.xml";
const char* const KUrlElement = "URL";

// Every element named "URL" at any depth whose text is not empty.
QList<pugi::xml_node> UrlElements(const pugi::xml_document& ADoc)
{
    QList<pugi::xml_node> list;
    for (const pugi::xpath_node& found : ADoc.select_nodes("//URL")) {
        const pugi::xml_node node = found.node();
        // pugixml gives an empty string, not null, for an element without text, so its first
        // character can be read in any case.
        if (node && std::strcmp(node.name(), KUrlElement) == 0 && node.text().get()[0] != '\0')
            list.append(node);
    }
    return list;
}

void SetElementText(pugi::xml_node ANode, const QString& AText)
{
    // Setting the text alone would replace one text node and leave other children standing. An
    // empty text leaves the element without children, so UrlElements no longer lists it.
    while (pugi::xml_node child = ANode.first_child())
        ANode.remove_child(child);
    if (!AText.isEmpty())
        ANode.text().set(AText.toUtf8().constData());
}

// The extension a picture keeps: the value's own when it is 1 to 5 letters or digits and
// nothing else (not even a line break).
QString SafeExtension(const QString& AName)
{
    static const QRegularExpression extension(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{1,5}")));
    // Only the part after the last dot counts: "a.b.PNG" gives "PNG", while "photo.jpeg2000" gives
    // nothing, as eight characters are too many.
    const QString suffix = QFileInfo(AName).suffix();
    return extension.match(suffix).hasMatch() ? suffix : QString();
}

// A new GUID name with the value's extension when it is a safe one.
QString NewPictureName(const QString& AValue)
{
    const QString extension = SafeExtension(AValue);
    return GetGUID() + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

// The name a picture of the archive is written under in the temp folder: the name the
// archive gives when it is a GUID with a short extension (and nothing after it, not even
// a line break), otherwise a new GUID name.
QString TempPictureName(const QString& AValue)
{
    static const QRegularExpression guidName(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f-]{36}\\.[A-Za-z0-9]{1,5}")));
    // The pattern admits no slash, backslash or colon, so a name taken over from the archive is a
    // bare file name. "photo.png" does not match and gets a new GUID name ending in ".png".
    return guidName.match(AValue).hasMatch() ? AValue : NewPictureName(AValue);
}

// The file of the temp folder that takes a picture of the archive: its own name, unless a
// file of that name holds other bytes (a picture some page shows); then a new name.
QString TempPictureTarget(const QString& ATempFolder, const QString& AValue, const QByteArray& ABytes)
{
    const QString target = ATempFolder + QLatin1Char('/') + TempPictureName(AValue);
    QFile existing(target);
    if (!existing.exists())
        return target;
    // The sizes are compared first, so a file of another length is never read. Equal bytes mean
    // that importing the same fragment again reuses the file instead of adding a copy.
    if (existing.size() == ABytes.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == ABytes)
        return target;
    return ATempFolder + QLatin1Char('/') + NewPictureName(AValue);
}

bool IsInsideFolder(const QString& ACanonicalFile, const QString& AFolder)
{
    const QString folder = QFileInfo(AFolder).canonicalFilePath();
    // The closing slash keeps out neighbours: "/tmp/preview" does not contain
    // "/tmp/preview2/a.png". A folder that does not exist has an empty canonical path, and the
    // bare slash would then match every absolute Unix path, hence the first test. The file's path
    // must already be canonical.
    return !folder.isEmpty() && ACanonicalFile.startsWith(folder + QLatin1Char('/'));
}

QByteArray SheetText(const pugi::xml_document& ADoc)
{
    struct TWriter : pugi::xml_writer {
        QByteArray Out;
        void write(const void* AData, size_t ASize) override
        {
            // pugixml may hand over the document in several pieces, so each one is appended.
            Out.append(static_cast<const char*>(AData), qsizetype(ASize));
        }
    } writer;
    ADoc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return writer.Out;
}

} // namespace

TFragmentManager::TFragmentManager(QWidget* AParent) : FParent(AParent)
{
}

TFragmentManager::~TFragmentManager()
{
    Finish();
}

QString TFragmentManager::FilterOf(TFragmentType AType)
{
    return AType == FtCom ? QStringLiteral("组件碎片|*.cx") : QStringLiteral("项目碎片|*.mx");
}

QString TFragmentManager::AskSaveFileName(const QString& AFilter)
{
    // The proposed name is one the file system takes, extension included.
    const QString extension = QLatin1Char('.') + AFilter.section(QLatin1Char('.'), -1);
    const QString kind = AFilter.section(QLatin1Char('|'), 0, 0);
    // From "组件碎片|*.cx" come the kind "组件碎片" and the extension ".cx". The extension takes part in
    // forming the name and is then cut off again, because the dialog adds its default suffix
    // itself.
    const QString name =
        ProposedFileName(FDefaultName.isEmpty() ? kind : FDefaultName, extension, kind).chopped(extension.size());
    if (OnAskSaveFileName)
        return OnAskSaveFileName(AFilter, name);
    QFileDialog dialog(FParent, QString(), name, DialogFilter(AFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(AFilter.section(QLatin1Char('.'), -1));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().first();
    // An empty name means the user cancelled; the callers then stop without a message.
    return QString();
}

// Nothing is written here: AProc gets the chosen path and does the export. An exception from it
// goes on to the caller, unlike in Merger.
void TFragmentManager::ExportFragmentForProject(TFragmentType AType, const std::function<void(const QString&)>& AProc)
{
    const QString fileName = AskSaveFileName(FilterOf(AType));
    if (!fileName.isEmpty() && AProc)
        AProc(fileName);
}

void TFragmentManager::Merger(TFragmentType AType, const std::function<void(const QString&)>& AProc)
{
    const QString filter = FilterOf(AType);
    const QString fileName = OnAskOpenFileName
        ? OnAskOpenFileName(filter)
        : QFileDialog::getOpenFileName(FParent, QString(), QString(), DialogFilter(filter));
    if (fileName.isEmpty())
        return;
    if (!QFileInfo(fileName).isFile()) {
        TAlert::Ok(QStringLiteral("文件不存在"));
        return;
    }
    try {
        // AProc gets the sheet's XML for a component fragment but the file's path for a project
        // fragment. If reading failed with a std::exception, LoadComFragment has already shown its
        // message and AProc gets an empty text. The handler below therefore mainly covers
        // exceptions from AProc itself.
        const QString text = AType == FtCom ? LoadComFragment(fileName) : fileName;
        if (AProc)
            AProc(text);
    } catch (...) {
        TAlert::Ok(QStringLiteral("导入碎片出现异常。"));
    }
}

// False means either cancelled or failed; a message appears only on failure. A TVantException is
// caught first so that its own text can be shown, while other standard exceptions are only logged
// in detail and end in the general message.
bool TFragmentManager::ExportFragmentForControl(const QString& ASheet, const QImage& ASnapshot)
{
    const QString fileName = AskSaveFileName(FilterOf(FtCom));
    if (fileName.isEmpty())
        return false;
    try {
        WriteComFragment(fileName, ASheet, ASnapshot);
        return true;
    } catch (const TVantException& e) {
        qWarning().noquote() << "The component fragment" << fileName << "was not written:" << e.Message();
        TAlert::Ok(QStringLiteral("导出碎片出现异常：%1").arg(e.Message()));
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "The component fragment" << fileName << "was not written:" << e.what();
    }
    TAlert::Ok(QStringLiteral("导出碎片出现异常。"));
    return false;
}

// Gives the file to pack for a URL value, or an empty path when the picture may not travel. What
// ReadablePictureFile turns down can still be an absolute path in the preview folder. The test
// uses the canonical path, with links and ".." resolved, so a path that merely begins with that
// folder's name and then leaves it is refused.
QString TFragmentManager::FragmentPictureSource(const QString& AURL)
{
    QString path = ReadablePictureFile(AURL);
    if (path.isEmpty()) {
        const QFileInfo file(AURL);
        const QString canonical = file.canonicalFilePath();
        if (file.isAbsolute() && file.isFile() && IsInsideFolder(canonical, GetPreviewPath()))
            path = canonical;
    }
    return path;
}

// Builds the whole archive in memory and touches the target file only at the end, so a failure
// while packing leaves an existing fragment as it was.
void TFragmentManager::WriteComFragment(const QString& AFileName, const QString& ASheet, const QImage& ASnapshot)
{
    pugi::xml_document doc;
    const QByteArray sheet = ASheet.toUtf8();
    if (!doc.load_buffer(sheet.constData(), size_t(sheet.size()), pugi::parse_default, pugi::encoding_utf8) ||
        !doc.document_element())
        throw TVantException(QStringLiteral("The component sheet is no XML."));

    QByteArray stream;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(stream, omReadWrite);
    try {
        const QString imageFolder = TVantProjectIndex::GetImagePath() + QLatin1Char('\\');
        for (pugi::xml_node url : UrlElements(doc)) {
            const QString value = QString::fromUtf8(url.text().get());
            const QString source = FragmentPictureSource(value);
            if (source.isEmpty()) {
                // Only the program's own pictures travel: any other file stays where it is.
                qWarning().noquote() << "The fragment leaves out the picture" << value
                                     << ": it is no picture of the project, the temp or the preview folder.";
                SetElementText(url, QString());
                continue;
            }
            QFile file(source);
            if (file.size() > TVantDocumentDesktopStrategy::MaxEntrySize || !file.open(QIODevice::ReadOnly))
                throw TVantException(QStringLiteral("The picture could not be read: ") + source);
            const QByteArray bytes = file.readAll();
            // readAll gives no error of its own when reading breaks off, so a short result is
            // noticed by comparing lengths.
            if (bytes.size() != file.size())
                throw TVantException(QStringLiteral("The picture could not be read: ") + source);
            const QString extension = SafeExtension(value);
            // Each element gets its own name, so a picture named by two elements is packed twice.
            // Only the extension of the original file name goes into the fragment.
            const QString name = GetGUID() + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
            zip.AddResource(imageFolder + name, bytes);
            SetElementText(url, name);
        }
        // The index is added after the loop, because its URL texts must already be the entry
        // names.
        zip.AddResource(QString::fromLatin1(KIndexEntry), SheetText(doc));
        if (!ASnapshot.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!ASnapshot.save(&buffer, "PNG"))
                throw TVantException(QStringLiteral("The thumbnail could not be written."));
            zip.AddResource(TVantProjectIndex::GetThumbPath() + QLatin1Char('\\') + GetGUID() + QStringLiteral(".png"),
                            png);
        }
    } catch (...) {
        // An exception from closing the archive is swallowed so that the one that stopped the
        // packing is what reaches the caller.
        try {
            zip.AfterSave();
        } catch (...) {
        }
        throw;
    }
    // The stream is used only after this call has finished the archive. It stands outside the try
    // block, so a failure here does not lead to a second AfterSave.
    zip.AfterSave();

    if (const QString failure = MakeFolderPath(QFileInfo(AFileName).absolutePath()); !failure.isEmpty())
        throw TVantException(failure);
    // QSaveFile writes to a temporary file and replaces the target on commit; if any step fails,
    // the earlier file stays in place.
    QSaveFile out(AFileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(stream) != stream.size() || !out.commit())
        throw TVantException(QStringLiteral("无法写入“%1”：%2")
                                 .arg(QDir::toNativeSeparators(AFileName),
                                      FileWriteFailureReason(AFileName, out.errorString(), stream.size())));
}

QString TFragmentManager::ReadComFragment(const QString& AFileName)
{
    QFile file(AFileName);
    // A missing file has size 0, passes the size test and is then caught by the failing open.
    if (file.size() > TVantDocumentDesktopStrategy::MaxArchiveSize || !file.open(QIODevice::ReadOnly))
        throw TVantException(QStringLiteral("The fragment could not be read: ") + AFileName);
    QByteArray stream = file.readAll();
    file.close();

    const QString temp = GetTempPath();
    if (!QDir().mkpath(temp))
        throw TVantException(QStringLiteral("The temp folder could not be made: ") + temp);
    // A canonical path exists only for an existing folder, so this must follow mkpath. The check
    // on each picture's target compares against it.
    const QString tempFolder = QFileInfo(temp).canonicalFilePath();

    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(stream, omRead);
    pugi::xml_document doc;
    try {
        const QByteArray index = zip.GetResource(QString::fromLatin1(KIndexEntry));
        if (!doc.load_buffer(index.constData(), size_t(index.size()), pugi::parse_default, pugi::encoding_utf8) ||
            !doc.document_element())
            throw TVantException(QStringLiteral("The fragment's index is no XML."));
        const QString image = TVantProjectIndex::GetImagePath();
        // Each picture named is unpacked and written once, however many elements name it:
        // what the fragment writes stays within what its archive may unpack to.
        QHash<QString, QString> written;
        for (pugi::xml_node url : UrlElements(doc)) {
            const QString value = QString::fromUtf8(url.text().get());
            // An empty result means this value has not been unpacked yet, since a stored target is
            // never empty. Ten elements naming one picture thus share one file.
            QString target = written.value(value);
            if (target.isEmpty()) {
                // The value only names an entry (both separators are found); it never
                // becomes a path unless it is a plain GUID name.
                QString entry = image + QLatin1Char('\\') + value;
                if (!zip.IsExist(entry))
                    entry = image + QLatin1Char('/') + value;
                const QByteArray bytes = zip.GetResource(entry);
                target = TempPictureTarget(tempFolder, value, bytes);
                // Last check before writing: the file must lie directly in the temp folder, not in
                // a subfolder or elsewhere.
                if (QFileInfo(target).absolutePath() != tempFolder)
                    throw TVantException(QStringLiteral("A picture name leads out of the temp folder: ") + value);
                QSaveFile out(target);
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
                    throw TVantException(QStringLiteral("The picture could not be written: ") + target);
                // Remembered only after the commit succeeded, so later elements never point to a
                // half-written file.
                written.insert(value, target);
            }
            SetElementText(url, target);
        }
    } catch (...) {
        zip.AfterSave();
        throw;
    }
    zip.AfterSave();
    return QString::fromUtf8(SheetText(doc));
}

// An empty text stands for failure and cannot be mistaken for a sheet, because ReadComFragment
// throws when the index has no root element.
QString TFragmentManager::LoadComFragment(const QString& AFileName)
{
    try {
        return ReadComFragment(AFileName);
    } catch (const std::exception& e) {
        qWarning().noquote() << "The component fragment" << AFileName << "was not read:" << e.what();
    }
    TAlert::Ok(QStringLiteral("导入碎片出现异常。"));
    return QString();
}

void TFragmentManager::UpdateProgress(const QString& ATitle, const QString& ADetail)
{
    if (!FProgressWin) {
        FProgressWin = new TFullScreenAlertWindow(FParent);
        FProgressWin->show();
    }
    FProgressWin->SetPrompt(ATitle, ADetail);
    // Lets the window paint while the caller keeps the thread busy. Other waiting events, user
    // input included, are handled here too, so callers must expect other code to run during this
    // call.
    QApplication::processEvents();
}

// Also called by the destructor. Deleting a null pointer does nothing, so no window needs to be
// open.
void TFragmentManager::Finish()
{
    delete FProgressWin.data();
}
