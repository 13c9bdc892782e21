/*
 * Describes one project backup in two forms, the name of its file and a small property text, and
 * reads its pages on request. MakeFileName builds the name that MomentOfFileName and
 * ProjectIDOfFileName take apart, and PropertyText writes the lines that ReadPropertyText parses,
 * so each pair has to change together. LoadProject fills the page names, the thumbnail bytes and
 * the framing flag. Thumb decodes from those bytes, so it gives null images until a load has
 * succeeded and again after Clear.
 */
#include "project/backups/BackupEntry.h"

#include "foundation/core/VantException.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/FileNames.h"
#include "foundation/settings/JsonUtils.h"
#include "project/VantDocument.h"

#include <QFileInfo>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Name is stored in backups and must stay stable: a stored name no longer in the table is read
// back as bmNormal. Text is only for display.
struct TModeRow {
    TBackupMode Mode;
    const char* Name;
    const char* Text;
};

const TModeRow kModes[] = {
    {bmNormal, "bmNormal", "正常备份"},
    {bmProjectCovert, "bmProjectCovert", "项目转换备份"},
    {bmAdjustment, "bmAdjustment", "项目调整备份"},
    {bmSynchronize, "bmSynchronize", "项目同步备份"},
};

const TModeRow& ModeRow(TBackupMode mode)
{
    for (const TModeRow& row : kModes)
        if (row.Mode == mode)
            return row;
    // A value without a row falls back to the first one, so bmNormal has to stay at the top.
    return kModes[0];
}

// Used for both writing and reading the property text; with another format, the times in existing
// backups would no longer parse.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The moment in a backup's file name.
const QString kStampFormat = QStringLiteral("yyyyMMddHHmmss");

// Property texts of older versions were written in the system's 8-bit code page.
QString DecodePropertyText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodeFileText(bytes);
    // Strict UTF-8 goes first because text in another encoding rarely passes as valid UTF-8, while
    // GB18030 accepts many UTF-8 byte sequences and would garble them.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Looked up by name, as this codec is not available in every Qt build; hence the validity
    // check.
    QStringDecoder gb18030("GB18030");
    if (gb18030.isValid()) {
        QString legacy = gb18030.decode(bytes);
        if (!gb18030.hasError())
            return legacy;
    }
    // Neither encoding fits: the UTF-8 result with replacement characters still leaves the ASCII
    // field names and the time readable.
    return text;
}

} // namespace

QString BackupModeName(TBackupMode mode)
{
    return QString::fromLatin1(ModeRow(mode).Name);
}

bool BackupModeFromName(const QString& name, TBackupMode& mode)
{
    for (const TModeRow& row : kModes) {
        if (name == QLatin1String(row.Name)) {
            mode = row.Mode;
            return true;
        }
    }
    // mode stays untouched here, which lets ReadPropertyText preset its default.
    return false;
}

QString BackupModeText(TBackupMode mode)
{
    return QString::fromUtf8(ModeRow(mode).Text);
}

// ---------------------------------------------------------------------------------

TBackupEntry::TBackupEntry(TBackupManager* manager, const QString& backupFilename)
    : BackupFilename(backupFilename), FManager(manager)
{
}

TBackupEntry::~TBackupEntry() = default;

std::unique_ptr<TBackupEntry> TBackupEntry::Clone() const
{
    auto copy = std::make_unique<TBackupEntry>(FManager, BackupFilename);
    copy->ProjectID = ProjectID;
    copy->ProjectName = ProjectName;
    copy->BackupTime = BackupTime;
    copy->ProjectPath = ProjectPath;
    return copy;
}

bool TBackupEntry::Validate() const
{
    // Asks the disk on every call and looks at existence only, not at the content.
    return QFileInfo(BackupFilename).isFile();
}

void TBackupEntry::Clear()
{
    NameList.clear();
    FThumbBytes.clear();
}

bool TBackupEntry::LoadProject()
{
    Clear();
    if (!Validate())
        return false;
    try {
        TVantDocument document;
        document.DocumentType = dtBackup;
        document.Open(BackupFilename, nullptr, omRead);
        const TVantPlatform platform = document.ProjectParam.Params.VantPlatform;
        FFramedThumbs = platform == MtWeb || platform == MtBlank;
        // Both lists grow by one per page, so an index into NameList also finds its thumbnail.
        for (TVantPage* page : document.MainModule()->GetAllChildPages(false)) {
            NameList.append(page->GetTreePath(QStringLiteral("/")));
            FThumbBytes.append(page->GetThumbBytes());
        }
        return true;
    } catch (const std::exception&) {
        // A failure part way through the pages would otherwise leave a partial list behind.
        Clear();
        return false;
    }
}

QImage TBackupEntry::Thumb(int AIndex, const QSize& ASize) const
{
    if (AIndex < 0 || AIndex >= FThumbBytes.size() || ASize.isEmpty())
        return QImage();
    const QByteArray& bytes = FThumbBytes.at(AIndex);
    const QImage thumb = bytes.isEmpty() ? QImage() : ReadPictureBytesFittingWithin(bytes, ASize);
    // A missing or undecodable thumbnail goes on to the framed placeholder, even in a project
    // whose thumbnails are shown unframed.
    if (!thumb.isNull() && !FFramedThumbs)
        return thumb;
    // The placeholder's side is at most 160: a size of 200 x 120 gives 120, and 300 x 400 gives
    // 160.
    const int side = std::min({ASize.width(), ASize.height(), 160});
    QImage picture(thumb.isNull() ? QSize(side, side) : thumb.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    // A new QImage has uninitialised pixels, and the white also shows through transparent parts of
    // the thumbnail.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    if (!thumb.isNull())
        painter.drawImage(0, 0, thumb);
    // A frame two pixels wide along the bounds.
    const QColor frame(0xE0, 0xE0, 0xE0);
    const int w = picture.width(), h = picture.height();
    painter.fillRect(0, 0, w, 2, frame);
    painter.fillRect(0, h - 2, w, 2, frame);
    painter.fillRect(0, 0, 2, h, frame);
    painter.fillRect(w - 2, 0, 2, h, frame);
    return picture;
}

QString TBackupEntry::MakeFileName(const QString& projectID, const QString& projectName, const QDateTime& moment)
{
    const QString prefix = QLatin1Char('{') + projectID + QStringLiteral("}-");
    // The complete file is written as "<name>.part", through a temporary file beside it.
    const QString name = FitFileNameInFolder(GetBackupPath(), prefix + projectName,
                                             QLatin1Char('-') + moment.toString(kStampFormat) + KBackupExt,
                                             KMaxWrittenFileNameBytes - int(KBackupPartExt.size()));
    // The list finds a project's backups by the id and orders them by the moment.
    return name.startsWith(prefix) ? name : QString();
}

QDateTime TBackupEntry::MomentOfFileName(const QString& AFileName)
{
    // The shortest accepted name has 21 characters: a dash, 14 for the moment and 6 for the
    // extension. This keeps the index below from going negative.
    if (!AFileName.endsWith(KBackupExt) || AFileName.size() < KBackupExt.size() + kStampFormat.size() + 1)
        return QDateTime();
    const QString stem = AFileName.chopped(KBackupExt.size());
    // Counted from the end, so dashes in the project's name do no harm: "{7}-Demo-" plus 14 digits
    // is a stem of 23, and the dash is expected at index 8.
    if (stem.at(stem.size() - kStampFormat.size() - 1) != QLatin1Char('-'))
        return QDateTime();
    return QDateTime::fromString(stem.right(kStampFormat.size()), kStampFormat);
}

QString TBackupEntry::ProjectIDOfFileName(const QString& AFileName)
{
    // In "{7}-Demo-..." the first "}-" is at 2, which gives the id "7". An empty id puts it at 1
    // and a missing one gives -1; both return an empty string.
    const qsizetype close = AFileName.indexOf(QStringLiteral("}-"));
    return AFileName.startsWith(QLatin1Char('{')) && close > 1 ? AFileName.mid(1, close - 1) : QString();
}

QByteArray TBackupEntry::PropertyText() const
{
    QString time = BackupTime.toString(kTimeFormat);
    if (BackupTime.time() != QTime(0, 0))
        time += QLatin1Char(' ');
    const QString text = QStringLiteral("ProjectName=") + ProjectName + QStringLiteral("\r\nProjectID=") + ProjectID +
        QStringLiteral("\r\nBackupMode=") + BackupModeName(BackupMode) + QStringLiteral("\r\nBackupTime=") + time +
        QStringLiteral("\r\nProjectPath=") + ProjectPath + QStringLiteral("\r\n");
    return text.toUtf8();
}

void TBackupEntry::ReadPropertyText(const QByteArray& bytes)
{
    QString timeText;
    // Reset first, so that a missing or unknown mode does not keep the value of an earlier read.
    // The other text fields keep theirs when their line is missing.
    BackupMode = bmNormal;
    for (QString line : DecodePropertyText(bytes).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only the first "=" separates, so a path or name may contain more of them. Lines without
        // one, such as the empty piece after the last line break, are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (name == QLatin1String("ProjectName"))
            ProjectName = value;
        else if (name == QLatin1String("ProjectID"))
            ProjectID = value;
        else if (name == QLatin1String("ProjectPath"))
            ProjectPath = value;
        else if (name == QLatin1String("BackupMode"))
            BackupModeFromName(value, BackupMode);
        else if (name == QLatin1String("BackupTime"))
            timeText = value;
    }
    // The time is written with a blank after it.
    const QDateTime time = QDateTime::fromString(timeText.trimmed(), kTimeFormat);
    // A missing time line ends here too, as empty text does not parse. The other fields are
    // already set by now, but BackupTime keeps its old value. LoadList leaves such a backup out of
    // the list without deleting it, since this is not EBackupDamaged.
    if (!time.isValid())
        throw TVantException(QStringLiteral("\"%1\" is not a valid date and time").arg(timeText));
    BackupTime = time;
}
