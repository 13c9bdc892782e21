// Downloads and uploads of whole bodies with progress reports.
#include "foundation/http/HttpServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/core/SysUtils.h"

namespace {
// Wall-clock milliseconds: a clock set back between two calls gives a negative difference, which
// Work has to allow for.
qint64 NowTicks()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A memory buffer that refuses every write taking it past Limit bytes.
class TBoundedBuffer : public QBuffer {
public:
    // ALimit is measured from the start of the buffer, since the check in writeData goes by the
    // write position and not by a separate count.
    explicit TBoundedBuffer(qint64 ALimit) : FLimit(ALimit) {}

protected:
    qint64 writeData(const char* AData, qint64 ALength) override
    {
        // With FLimit 100 and the position at 90, a write of 20 bytes reaches 110 and is refused
        // whole, while a write of 10 still fits. The -1 tells the writer that the device failed,
        // and nothing is stored.
        if (pos() + ALength > FLimit)
            return -1;
        return QBuffer::writeData(AData, ALength);
    }

private:
    qint64 FLimit;
};

} // namespace

// ---------------------------------------------------------------- TDownloader

TDownloader::TDownloader(QObject* AOwner) : TBaseRequest(AOwner)
{
}

TDownloader::TDownloader(QObject* AOwner, const QString& AURL) : TBaseRequest(AOwner, AURL)
{
}

// Runs as part of Cancel, after the cancelled flag is up. Dropping the handlers also releases
// whatever their closures hold.
void TDownloader::DoCancel()
{
    OnProgress = nullptr;
    OnComplete = nullptr;
    OnFailed = nullptr;
    OnProgressProc = nullptr;
    OnCompleteProc = nullptr;
    OnFailedProc = nullptr;
}

// The values are captured by copy because the closure may run later on the UI thread. Report holds
// the worker until the handlers are done, so progress reports arrive in order and a slow handler
// slows the transfer.
void TDownloader::ReportProgress(int Percent, qint64 Speed)
{
    Report([this, Percent, Speed] {
        if (OnProgress)
            OnProgress(this, Percent, Speed);
        if (OnProgressProc)
            OnProgressProc(Percent, Speed);
    });
}

void TDownloader::ReportComplete()
{
    Report([this] {
        if (OnComplete)
            OnComplete(this);
        if (OnCompleteProc)
            OnCompleteProc();
    });
}

void TDownloader::ReportFailed()
{
    Report([this] {
        if (OnFailed)
            OnFailed(this);
        if (OnFailedProc)
            OnFailedProc();
    });
}

// ---------------------------------------------------------------- THttpDownloader

THttpDownloader::~THttpDownloader()
{
    // The worker uses the client and the stream: let it end before they go.
    StopWorker();
}

// The frame around every transfer: Body runs with a fresh client, and every exception ends in
// ReportFailed. The working flag falls and the client is freed before the outcome is reported, so
// a handler meets a request at rest. After a cancel neither outcome reaches a handler, because
// Report stays silent.
void THttpDownloader::Transfer(const std::function<void()>& Body)
{
    if (URL.isEmpty()) {
        SetWorking(false);
        ReportFailed();
        return;
    }
    try {
        SetWorking(true);
        InitClient();
        Body();
        SetWorking(false);
        FreeClient();
        if (!IsCancel())
            ReportComplete();
    } catch (...) {
        SetWorking(false);
        // FreeClient is virtual and may raise; a second exception here must not keep ReportFailed
        // from being called.
        try {
            FreeClient();
        } catch (...) {
        }
        ReportFailed();
    }
}

void THttpDownloader::Download()
{
    // The order matters: InitClient has already run, and CreateStream may need that client for a
    // HEAD request. FinishStream checks what arrived before SaveResult uses it, and an exception
    // in either turns the download into a failure.
    Transfer([this] {
        FStream.reset();
        FStream = CreateStream();
        FClient->Get(URL, FStream.get());
        FinishStream();
        if (!IsCancel())
            SaveResult();
    });
}

void THttpDownloader::InitClient()
{
    // Goes through the virtual FreeClient, so a file that an earlier run left open is closed
    // before a new client is made.
    FreeClient();
    // No real percentage equals -1, so the first report of the plain HTTP client goes out even
    // when it is 0.
    FPreviousPercent = -1;
    FClient = MakeClient();
    FClient->OnReceiveBegin = [this](qint64 total) { WorkBegin(wmRead, total); };
    FClient->OnSendBegin = [this](qint64 total) { WorkBegin(wmWrite, total); };
    FClient->OnReceive = [this](qint64 done, qint64 total) { Work(wmRead, done, total); };
    FClient->OnSend = [this](qint64 done, qint64 total) { Work(wmWrite, done, total); };
}

void THttpDownloader::FreeClient()
{
    FClient.reset();
}

std::unique_ptr<QIODevice> THttpDownloader::CreateStream()
{
    std::unique_ptr<QBuffer> buffer;
    // A MaxSize of 0 or less means no limit. With a limit, the buffer refuses the write that would
    // pass it.
    if (MaxSize > 0)
        buffer = std::make_unique<TBoundedBuffer>(MaxSize);
    else
        buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

void THttpDownloader::WorkBegin(TServiceWorkMode Direction, qint64 Total)
{
    // FWorkMode names the one direction that counts: an upload watches the bytes it sends and
    // ignores those of the reply.
    if (Direction != FWorkMode || ClientKind() != HcSocketClient)
        return;
    // An unknown size arrives as -1 and is kept as 0, which Work takes as "no percentage".
    FTotalBytes = qMax<qint64>(Total, 0);
    FLastWorkCount = 0;
    FLastTicks = NowTicks();
    ReportProgress(0, 0);
}

void THttpDownloader::Work(TServiceWorkMode Direction, qint64 Count, qint64 Total)
{
    if (Direction != FWorkMode || IsCancel())
        return;
    if (ClientKind() == HcSocketClient) {
        // Every report: the percentage of the announced size and the speed since the last one.
        qint64 elapsed = NowTicks() - FLastTicks;
        // Two reports within the same millisecond, or a clock set back, would otherwise divide by
        // zero or give a negative speed.
        if (elapsed <= 0)
            elapsed = 1;
        const qint64 total = FTotalBytes;
        const int percent = total > 0 ? int(qMin<qint64>(Count * 100 / total, 100)) : 0;
        // Bytes per second since the previous report: 50000 new bytes in 250 ms give 50000 * 1000
        // / 250 = 200000.
        const qint64 speed = (Count - FLastWorkCount) * 1000 / elapsed;
        ReportProgress(percent, speed);
        FLastWorkCount = Count;
        FLastTicks = NowTicks();
        return;
    }
    // The plain HTTP client reports only whole-percent steps of a known length.
    if (Total <= 0)
        return;
    // With a Total of 1000, counts from 100 to 109 all give 10, so only the first of them is
    // reported. The cap keeps a count above the announced size at 100.
    const int percent = int(qMin<qint64>(Count * 100 / Total, 100));
    if (percent != FPreviousPercent) {
        FPreviousPercent = percent;
        ReportProgress(percent, 0);
    }
}

// ---------------------------------------------------------------- TMemoryDownload

TMemoryDownload::TMemoryDownload(QObject* AOwner) : THttpDownloader(AOwner)
{
}

TMemoryDownload::TMemoryDownload(QObject* AOwner, const QString& AURL) : THttpDownloader(AOwner, AURL)
{
}

// Empty as long as there is no memory stream. The worker writes into that buffer during a
// transfer, so read it after the completion report.
QByteArray TMemoryDownload::Data() const
{
    QBuffer* stream = MemoryStream();
    return stream ? stream->data() : QByteArray();
}

// ---------------------------------------------------------------- TFileDownloader

TFileDownloader::TFileDownloader(QObject* AOwner) : THttpDownloader(AOwner)
{
}

TFileDownloader::TFileDownloader(QObject* AOwner, const QString& AURL) : THttpDownloader(AOwner, AURL)
{
}

// Counts up until a name is free: "report.tar.gz" becomes "report.tar(1).gz", then
// "report.tar(2).gz", because only the last suffix is split off.
QString TFileDownloader::AdjustSavePath(const QString& Path)
{
    const QFileInfo info(Path);
    const QString folder = info.path();
    const QString name = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = folder + "/" + name + "(" + QString::number(n) + ")" + ext;
        // exists() follows links and is false for a link whose target is gone, so the link itself
        // is tested too.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

// Only dmImmediatelySave writes straight to disk; the other save types collect the body in the
// base class's buffer. Needs FClient, so it must run after InitClient.
std::unique_ptr<QIODevice> TFileDownloader::CreateStream()
{
    FExpectedLength = -1;
    if (FSaveType != dmImmediatelySave)
        return THttpDownloader::CreateStream();
    if (SavePath.isEmpty())
        throw EHttpError(QStringLiteral("No file to save into"), hEUnKnown);
    // The plain HTTP client asks whether the server can resume this address and then
    // sizes the file to the announced length up front.
    qint64 length = -1;
    if (ClientKind() == HcHttpClient) {
        try {
            const THttpHeadInfo head = FClient->Head(URL);
            if (head.AcceptsRanges)
                length = head.ContentLength;
        } catch (const EHttpError& e) {
            // A server that refuses HEAD cannot resume; the GET still decides the outcome.
            if (e.Status() == 0)
                throw;
        }
    }
    ForceFileDirectory(SavePath);
    auto file = std::make_unique<QFile>(SavePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EHttpError(QStringLiteral("Cannot write the file %1").arg(SavePath), hEUnKnown);
    if (length > 0) {
        // Writing has to start at position 0, because FinishStream and FreeClient take the
        // position as the number of bytes that arrived.
        if (!file->resize(length) || !file->seek(0))
            throw EHttpError(QStringLiteral("Cannot size the file %1").arg(SavePath), hEUnKnown);
        FExpectedLength = length;
    }
    return file;
}

// For a file stream only; a memory buffer fails the cast and is left alone. If HEAD announced 1000
// bytes and 600 arrived, the file is cut to 600 and the download then fails. Without an announced
// length the count is not checked.
void TFileDownloader::FinishStream()
{
    auto* file = qobject_cast<QFile*>(FStream.get());
    if (!file || !file->isOpen())
        return;
    const qint64 arrived = file->pos();
    if (!file->resize(arrived) || !file->flush())
        throw EHttpError(QStringLiteral("Cannot write the file %1").arg(SavePath), hEUnKnown);
    if (FExpectedLength >= 0 && arrived != FExpectedLength)
        throw EHttpError(QStringLiteral("%1: %2 of %3 bytes arrived")
                             .arg(THttpClient::ShownAddress(URL))
                             .arg(arrived)
                             .arg(FExpectedLength),
                         hEUnKnown);
}

// Runs on success and failure alike, and does nothing to a memory stream, which SaveResult and
// later readers still need.
void TFileDownloader::FreeClient()
{
    // A file written as the body arrived keeps only what did arrive (a pre-sized file
    // is cut back), whatever the outcome.
    if (auto* file = qobject_cast<QFile*>(FStream.get()); file && file->isOpen()) {
        file->resize(file->pos());
        file->close();
        FStream.reset();
    }
    THttpDownloader::FreeClient();
}

void TFileDownloader::SaveResult()
{
    // With dmImmediatelySave the body is already in its file.
    if (FSaveType != dmMemoryCache)
        return;
    if (SavePath.isEmpty())
        throw EHttpError(QStringLiteral("No file to save into"), hEUnKnown);
    ForceFileDirectory(SavePath);
    // The link test catches a dangling link, which exists() does not see.
    const QFileInfo existing(SavePath);
    if (existing.exists() || existing.isSymLink()) {
        try {
            if (existing.isDir())
                throw EDeleteFileError(QStringLiteral("Cannot replace the folder %1").arg(SavePath));
            ForceDeleteFile(SavePath, true);
        } catch (const EDeleteFileError&) {
            if (!AutoRename)
                throw;
            // SavePath itself changes, so a completion handler reads the name the file really got.
            SavePath = AdjustSavePath(SavePath);
        }
    }
    auto* buffer = qobject_cast<QBuffer*>(FStream.get());
    QSaveFile out(SavePath);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves no partial file under SavePath.
    if (!buffer || !out.open(QIODevice::WriteOnly) || out.write(buffer->data()) != buffer->data().size() ||
        !out.commit())
        throw EHttpError(QStringLiteral("Cannot write the file %1").arg(SavePath), hEUnKnown);
}

// ---------------------------------------------------------------- TFileUploader

TFileUploader::TFileUploader(QObject* AOwner) : THttpDownloader(AOwner)
{
    // Makes Work and WorkBegin report the bytes sent instead of the bytes received.
    FWorkMode = wmWrite;
}

TFileUploader::TFileUploader(QObject* AOwner, const QString& AURL) : THttpDownloader(AOwner, AURL)
{
    FWorkMode = wmWrite;
}

void TFileUploader::Download()
{
    // Response is set before Transfer reports completion, so the handler can read it. PostForm has
    // returned before DecodeText starts, which then uses the charset of that reply.
    Transfer([this] { Response = FClient->DecodeText(FClient->PostForm(FullURL(), FormHeaders())); });
}
