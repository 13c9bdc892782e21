// Memory and file downloads and multipart uploads against the local server: bodies,
// progress, saving and renaming, pre-sized files, truncated bodies, cancelling.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include "network/NetworkFixture.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Gathers what one transfer reports. The handlers keep references to it, so it must outlive every
// report still to come: a test waits for Done() or, after a cancel, for the downloader to
// disappear before the struct leaves scope.
struct TTransfer {
    bool Completed = false;
    bool Failed = false;
    // Only ever and-ed with the thread check, so a single report from another thread leaves it
    // false for good. With no report at all it stays true and proves nothing.
    bool OnUi = true;
    QList<QPair<int, qint64>> Progress;
    // Holds the events and the completion proc in order of arrival. OnFailedProc adds no entry, so
    // a failure shows in Failed alone.
    QStringList Order;
    // True for either end, so a wait on it stops at a failure too instead of running into its
    // timeout. The test must then check which end it was.
    bool Done() const { return Completed || Failed; }
};

// Must run before Start(), or early reports are missed. A test that assigns its own OnCompleteProc
// afterwards replaces the one set here: it has to set Completed itself, and Order then gets no
// "complete-proc" and OnUi no check at completion.
void Watch(TDownloader* D, TTransfer& T)
{
    D->OnProgress = [&T](TDownloader*, int, qint64) { T.Order << "progress-event"; };
    D->OnProgressProc = [&T](int percent, qint64 speed) {
        T.OnUi = T.OnUi && OnUiThread();
        T.Progress.append({percent, speed});
    };
    D->OnComplete = [&T](TDownloader*) { T.Order << "complete-event"; };
    D->OnCompleteProc = [&T] {
        T.OnUi = T.OnUi && OnUiThread();
        T.Order << "complete-proc";
        T.Completed = true;
    };
    D->OnFailedProc = [&T] {
        T.OnUi = T.OnUi && OnUiThread();
        T.Failed = true;
    };
}

// Equal neighbours are allowed: 0, 0, 40, 100 passes and 0, 40, 39 does not. An empty list passes
// as well, so callers that expect progress check that separately.
bool NeverBackwards(const QList<QPair<int, qint64>>& progress)
{
    for (qsizetype i = 1; i < progress.size(); ++i)
        if (progress[i].first < progress[i - 1].first)
            return false;
    return true;
}

// Starts a memory download of URL that keeps its body in Body (and its size in TotalBytes) when it
// completes; the downloader frees itself after that report, so nothing may be read from it later.
TMemoryDownload* StartMemoryDownload(const QString& URL, TTransfer& T, QByteArray& Body, qint64* TotalBytes = nullptr)
{
    auto* d = new TMemoryDownload(nullptr, URL);
    Watch(d, T);
    // Replaces the proc that Watch just set. The pointer d is captured by value because the local
    // variable is gone when the handler runs, while T, Body and TotalBytes belong to the caller
    // and must still exist then.
    d->OnCompleteProc = [&T, &Body, d, TotalBytes] {
        T.Completed = true;
        Body = d->Data();
        if (TotalBytes)
            *TotalBytes = d->TotalBytes();
    };
    d->Start();
    return d;
}

// Downloads URL straight into Path and waits for the end report; false when none came.
bool SaveImmediately(const QString& URL, const QString& Path, TTransfer& T)
{
    auto* d = new TFileDownloader(nullptr, URL);
    d->SetDownloaderSaveType(dmImmediatelySave);
    d->SavePath = Path;
    Watch(d, T);
    d->Start();
    // True only means that the transfer ended, perhaps in failure, so callers still look at
    // Completed and Failed.
    return WaitUntil([&] { return T.Done(); });
}

class DownloadTest : public NetworkTest {};

} // namespace

TEST_F(DownloadTest, MemoryDownloadDeliversBodyWithWholePercentSteps)
{
    constexpr int Size = 200000;
    TTransfer t;
    QByteArray body;
    // In chunks of 8192 the 200000 bytes make 25 pieces, 24 full ones and a last one of 3392, each
    // about 4 percent of the whole. That leaves ample room for the five reports demanded below.
    auto* d =
        new TMemoryDownload(nullptr, Server->HttpUrl(QStringLiteral("/bytes?n=%1&chunk=8192&delay=15").arg(Size)));
    d->SetDownloaderSaveType(dmImmediatelySave); // a memory download always collects in memory
    EXPECT_EQ(d->DownloaderSaveType(), dmMemoryCache);
    Watch(d, t);
    // Assigned after Watch and so in place of its proc. The body is copied here because the
    // downloader may be gone once the wait returns.
    d->OnCompleteProc = [&, d] {
        t.Completed = true;
        body = d->Data();
    };
    d->Start();
    ASSERT_TRUE(WaitUntil([&] { return t.Done(); }));
    ASSERT_TRUE(t.Completed);
    EXPECT_EQ(body, Pattern(Size));
    EXPECT_TRUE(t.OnUi);
    // The plain HTTP client: a report per whole-percent change, speed always 0.
    ASSERT_GE(t.Progress.size(), 5);
    EXPECT_TRUE(NeverBackwards(t.Progress));
    // Calling last() on an empty list is undefined, so the size check above has to be an ASSERT
    // that ends the test.
    EXPECT_EQ(t.Progress.last().first, 100);
    for (qsizetype i = 0; i < t.Progress.size(); ++i) {
        EXPECT_EQ(t.Progress[i].second, 0);
        // The first report has no predecessor to compare with.
        if (i > 0) {
            EXPECT_NE(t.Progress[i].first, t.Progress[i - 1].first);
        }
    }
}

TEST_F(DownloadTest, BodyWithoutLengthCompletesWithoutPercentages)
{
    TTransfer t;
    QByteArray body;
    StartMemoryDownload(Server->HttpUrl("/bytes?n=50000&nolength=1&chunk=5000"), t, body);
    ASSERT_TRUE(WaitUntil([&] { return t.Done(); }));
    ASSERT_TRUE(t.Completed);
    EXPECT_EQ(body, Pattern(50000));
    // Without an announced length there is no total to take a percentage of, so not even a final
    // 100 may appear.
    EXPECT_TRUE(t.Progress.isEmpty());
}

TEST_F(DownloadTest, MemoryBodyPastItsLimitFailsAsItArrives)
{
    // Announced or not, a body longer than the limit never completes; one of exactly the
    // limit does.
    const struct {
        const char* Path;
        // Zero means no limit, as the last row shows: all 50000 bytes arrive and the download
        // completes. The row with 50000 pins the edge, where a body as long as the limit is still
        // accepted.
        qint64 MaxSize;
        bool Completes;
    } cases[] = {
        {"/bytes?n=50000&nolength=1&chunk=5000", 20000, false},
        {"/bytes?n=50000&chunk=5000", 20000, false},
        {"/bytes?n=50000&nolength=1&chunk=5000", 50000, true},
        {"/bytes?n=50000&nolength=1&chunk=5000", 0, true},
    };
    for (const auto& c : cases) {
        TTransfer t;
        QByteArray body;
        auto* d = new TMemoryDownload(nullptr, Server->HttpUrl(QString::fromLatin1(c.Path)));
        Watch(d, t);
        // Set before Start(), since the limit has to act while the body is arriving.
        d->MaxSize = c.MaxSize;
        d->OnCompleteProc = [&t, &body, d] {
            t.Completed = true;
            body = d->Data();
        };
        d->Start();
        ASSERT_TRUE(WaitUntil([&] { return t.Done(); })) << c.Path;
        EXPECT_EQ(t.Completed, c.Completes) << c.Path << " " << c.MaxSize;
        // Together with the line above this demands exactly one of the two ends, so a download
        // that reported both would be caught.
        EXPECT_EQ(t.Failed, !c.Completes) << c.Path << " " << c.MaxSize;
        if (c.Completes) {
            EXPECT_EQ(body, Pattern(50000));
        }
    }
}

TEST_F(DownloadTest, FailuresReportFailedAndNeverComplete)
{
    // Four ways to fail: no address, a body that stops at 4000 of 10000 bytes, an error status,
    // and a port where nothing answers. All must come out the same way, through OnFailedProc on
    // the UI thread.
    const QString urls[] = {
        QString(), // empty address: at once
        Server->HttpUrl("/truncated?n=10000&send=4000"),
        Server->HttpUrl("/status?code=404"),
        QStringLiteral("http://127.0.0.1:%1/").arg(Server->Closed),
    };
    for (const QString& url : urls) {
        TTransfer t;
        auto* d = new TMemoryDownload(nullptr, url);
        Watch(d, t);
        d->Start();
        ASSERT_TRUE(WaitUntil([&] { return t.Done(); })) << url.toStdString();
        EXPECT_TRUE(t.Failed) << url.toStdString();
        EXPECT_FALSE(t.Completed) << url.toStdString();
        EXPECT_TRUE(t.OnUi);
    }
}

TEST_F(DownloadTest, FileDownloadReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("deep/er/setup.exe");
    QDir().mkpath(dir.filePath("deep/er"));
    // The old file is far longer than the new body. If the download wrote over it without
    // truncating, 97000 old bytes would remain after the 3000 new ones and the comparison would
    // fail.
    WriteFileBytes(path, QByteArray(100000, 'x'));
    // An ordinary user cannot open the file for writing now, so the download has to do more than
    // write into it.
    QFile::setPermissions(path, QFile::ReadOwner);

    TTransfer t;
    auto* d = new TFileDownloader(nullptr, Server->HttpUrl("/bytes?n=3000"));
    d->SavePath = path;
    Watch(d, t);
    d->Start();
    ASSERT_TRUE(WaitUntil([&] { return t.Done(); }));
    ASSERT_TRUE(t.Completed);
    EXPECT_EQ(ReadFileBytes(path), Pattern(3000));
    // How many progress events come depends on how the body arrives, so they are taken out before
    // the exact order is compared.
    t.Order.removeAll("progress-event");
    // The event handler runs before the proc, and each runs once.
    EXPECT_EQ(t.Order, (QStringList{"complete-event", "complete-proc"}));
}

TEST_F(DownloadTest, FileThatCannotBeReplacedIsSavedUnderAFreeName)
{
    QTemporaryDir dir;
    // A folder under the wanted name cannot be deleted.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("setup.exe/inside")));
    struct {
        bool autoRename;
        // With setup(1).exe already there the search has to go on to the next number, giving
        // setup(2).exe.
        bool secondTaken;
        QString expected;
    } cases[] = {
        {true, false, dir.filePath("setup(1).exe")},
        {true, true, dir.filePath("setup(2).exe")},
        {false, false, QString()},
    };
    for (const auto& c : cases) {
        // The rows share one folder. Without this the file saved by the first row would still
        // occupy setup(1).exe in the later ones.
        QFile::remove(dir.filePath("setup(1).exe"));
        QFile::remove(dir.filePath("setup(2).exe"));
        if (c.secondTaken)
            WriteFileBytes(dir.filePath("setup(1).exe"), "taken");
        TTransfer t;
        QString savedAt;
        auto* d = new TFileDownloader(nullptr, Server->HttpUrl("/bytes?n=777"));
        d->SavePath = dir.filePath("setup.exe");
        d->AutoRename = c.autoRename;
        Watch(d, t);
        // SavePath is read inside the handler, while the downloader still exists. It must hold the
        // name really used and not the one asked for.
        d->OnCompleteProc = [&, d] {
            t.Completed = true;
            savedAt = d->SavePath;
        };
        d->Start();
        ASSERT_TRUE(WaitUntil([&] { return t.Done(); }));
        // An empty expected path marks the row without renaming, where the blocked name must end
        // in a failure.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(t.Failed);
            continue;
        }
        ASSERT_TRUE(t.Completed);
        EXPECT_EQ(savedAt, c.expected);
        EXPECT_EQ(ReadFileBytes(c.expected), Pattern(777));
        // A free name is only worth something if the taken file keeps its content.
        if (c.secondTaken) {
            EXPECT_EQ(ReadFileBytes(dir.filePath("setup(1).exe")), "taken");
        }
    }
}

// The number goes before the last dot only, so a.tar.gz becomes a.tar(1).gz, and a name without a
// dot gets it at the end. Neither file exists in the fresh folder: the call adds a number without
// needing the plain name to be taken.
TEST_F(DownloadTest, AdjustedPathsKeepFolderAndExtension)
{
    QTemporaryDir dir;
    EXPECT_EQ(TFileDownloader::AdjustSavePath(dir.filePath("a.tar.gz")), dir.filePath("a.tar(1).gz"));
    EXPECT_EQ(TFileDownloader::AdjustSavePath(dir.filePath("noext")), dir.filePath("noext(1)"));
}

// The plain HTTP client asks HEAD first; a server that refuses HEAD still gets its body saved.
TEST_F(DownloadTest, ImmediateSaveToResumableServerPreSizesFromHead)
{
    QTemporaryDir dir;
    const struct {
        const char* url;
        int size;
    } cases[] = {
        {"/bytes?n=120000&ranges=1&chunk=4096", 120000},
        {"/bytes?n=9000&ranges=1&headstatus=405", 9000},
    };
    for (const auto& c : cases) {
        // The test never creates new/folder, so the first row also shows that the download makes
        // missing folders itself.
        const QString path = dir.filePath("new/folder/data.bin");
        // Clears the 120000 bytes of the first row, so the second row starts without a file as
        // well.
        QFile::remove(path);
        // The server's counter runs on from one request to the next, so only the difference to
        // this value counts.
        const int heads = Server->Stat("head_requests");
        TTransfer t;
        ASSERT_TRUE(SaveImmediately(Server->HttpUrl(QString::fromLatin1(c.url)), path, t)) << c.url;
        ASSERT_TRUE(t.Completed) << c.url;
        // Exactly one HEAD per download: the row answered with 405 must go on to its body without
        // asking again.
        EXPECT_EQ(Server->Stat("head_requests"), heads + 1) << c.url;
        EXPECT_EQ(ReadFileBytes(path), Pattern(c.size)) << c.url;
        EXPECT_TRUE(NeverBackwards(t.Progress)) << c.url;
    }
}

TEST_F(DownloadTest, ImmediateSaveCutsBackToWhatArrivedAndFails)
{
    QTemporaryDir dir;
    struct {
        const char* url;
        // Bytes that may remain on disk after the failure. For the truncated rows that is 1500 of
        // the 5000 announced, with no padding behind them.
        int arrived;
        bool headAsked; // only the plain HTTP client asks HEAD first
    } cases[] = {
        // HEAD announces more than the body holds: the pre-sized file must not keep its tail.
        {"/bytes?n=1000&ranges=1&headlen=5000", 1000, true},
        // The body stops short of its announced length.
        {"/truncated?n=5000&send=1500&ranges=1", 1500, false},
        {"/truncated?n=5000&send=1500", 1500, false},
        // An error page is no body.
        {"/status?code=404", 0, false},
    };
    // Default parameters lead to the plain HTTP client and the SOCKS proxy to the socket client,
    // so both must leave the same file behind.
    for (const TProxyParams& proxy : {TProxyParams{}, SocksProxy()}) {
        SetGlobalProxyParams(proxy);
        for (const auto& c : cases) {
            // The wrong length of that row is announced by HEAD alone. A client that never asks
            // HEAD does not learn of it, so the row's failure cannot be expected there.
            if (c.headAsked && proxy.ProxyType == PtSocksProxy)
                continue;
            const QString path = dir.filePath("part.bin");
            QFile::remove(path);
            TTransfer t;
            ASSERT_TRUE(SaveImmediately(Server->HttpUrl(QString::fromLatin1(c.url)), path, t)) << c.url;
            EXPECT_TRUE(t.Failed) << c.url;
            EXPECT_FALSE(t.Completed) << c.url;
            // QFileInfo gives size 0 for a missing file too, so the error page row accepts an
            // empty file as well as none.
            EXPECT_EQ(QFileInfo(path).size(), c.arrived) << c.url;
            if (c.arrived > 0) {
                EXPECT_EQ(ReadFileBytes(path), Pattern(c.arrived)) << c.url;
            }
        }
    }
}

TEST_F(DownloadTest, CancelledDownloadReportsNothing)
{
    QTemporaryDir dir;
    TTransfer t;
    // 400 chunks with a delay of 20 each leave plenty of transfer to interrupt.
    auto* d = new TFileDownloader(nullptr, Server->HttpUrl("/bytes?n=400000&chunk=1000&delay=20"));
    d->SavePath = dir.filePath("never.bin");
    Watch(d, t);
    // The downloader frees itself after the cancel. The QPointer turns null at that moment, while
    // d would be left dangling.
    QPointer<TFileDownloader> alive(d);
    d->Start();
    // Waiting for a first report makes sure that the cancel hits a running transfer and not one
    // that has yet to begin.
    ASSERT_TRUE(WaitUntil([&] { return !t.Progress.isEmpty(); }));
    d->Cancel();
    // Taken before events are pumped again, so any report delivered after Cancel() makes the count
    // grow and fails the test.
    const qsizetype reports = t.Progress.size();
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 5000));
    // Gives reports that were still queued when the downloader went away a chance to show up.
    PumpEvents(100);
    EXPECT_FALSE(t.Done());
    EXPECT_EQ(t.Progress.size(), reports);
    EXPECT_FALSE(QFile::exists(dir.filePath("never.bin")));
}

TEST_F(DownloadTest, UploadStoresReplyBeforeCompletionAndReportsSendProgress)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.bin");
    const QByteArray bytes = Pattern(300000);
    WriteFileBytes(path, bytes);

    TTransfer t;
    QString response;
    auto* u = new TFileUploader(nullptr, Server->HttpUrl("/form"));
    EXPECT_EQ(u->WorkMode(), wmWrite);
    u->AddFormHeader("project", "名称", FhText);
    u->AddFormHeader("file", path, FhFile);
    Watch(u, t);
    // Response is read inside the handler, so the reply must already be stored when completion is
    // reported. Filling it in later would leave the JSON below empty.
    u->OnCompleteProc = [&, u] {
        t.Completed = true;
        response = u->Response;
    };
    u->Start();
    ASSERT_TRUE(WaitUntil([&] { return t.Done(); }));
    ASSERT_TRUE(t.Completed);
    const QJsonArray parts = Json(response).value("parts").toArray();
    ASSERT_EQ(parts.size(), 2);
    // The parts keep the order in which the fields were added, so index 1 is the file. Its bytes
    // come back as base64 because JSON text cannot hold raw binary.
    EXPECT_EQ(QByteArray::fromBase64(parts[1].toObject().value("base64").toString().toLatin1()), bytes);
    EXPECT_FALSE(t.Progress.isEmpty());
    EXPECT_TRUE(NeverBackwards(t.Progress));
    EXPECT_EQ(t.Progress.last().first, 100);
}

TEST_F(DownloadTest, UploadOfMissingFileOrToErrorStatusFails)
{
    QTemporaryDir dir;
    const QString cases[][2] = {
        {Server->HttpUrl("/form"), dir.filePath("missing.bin")},
        {Server->HttpUrl("/status?code=500"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        TTransfer t;
        auto* u = new TFileUploader(nullptr, c[0]);
        // An empty path adds no file field, so the last two rows must fail through their address
        // alone.
        if (!c[1].isEmpty())
            u->AddFormHeader("file", c[1], FhFile);
        Watch(u, t);
        u->Start();
        ASSERT_TRUE(WaitUntil([&] { return t.Done(); }));
        EXPECT_TRUE(t.Failed);
        EXPECT_FALSE(t.Completed);
    }
}

TEST_F(DownloadTest, SocketClientReportsEveryChunkWithSpeed)
{
    // The proxy setting is what selects the socket client here, so it has to be in place before
    // the download starts.
    SetGlobalProxyParams(SocksProxy());
    TTransfer t;
    QByteArray body;
    // Starts at a value no real size can have, so a size that was never written is noticed.
    qint64 totalBytes = -1;
    StartMemoryDownload(Server->HttpUrl("/bytes?n=100000&chunk=10000&delay=20"), t, body, &totalBytes);
    ASSERT_TRUE(WaitUntil([&] { return t.Done(); }));
    ASSERT_TRUE(t.Completed);
    EXPECT_EQ(body, Pattern(100000));
    // Work begins with (0, 0), then every chunk gives a percentage and a speed.
    ASSERT_GE(t.Progress.size(), 3);
    EXPECT_EQ(t.Progress.first(), (QPair<int, qint64>{0, 0}));
    EXPECT_TRUE(NeverBackwards(t.Progress));
    EXPECT_EQ(t.Progress.last().first, 100);
    // One speed above zero is enough: the opening report is (0, 0) by rule, so not every entry can
    // have one.
    bool anySpeed = false;
    for (const auto& p : t.Progress)
        anySpeed = anySpeed || p.second > 0;
    EXPECT_TRUE(anySpeed);
    EXPECT_EQ(totalBytes, 100000);
}

TEST_F(DownloadTest, ServerFileNamesAreReducedToABaseName)
{
    // Slashes and backslashes both count as separators and only the part after the last one is
    // kept, so "..\\..\\evil.exe" becomes evil.exe. Where nothing usable remains, as with "..",
    // "dir/" or an empty name, "download" takes its place. The result therefore always lies
    // directly in the given folder.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"setup.exe", "/d/setup.exe"},
        {"../../etc/passwd", "/d/passwd"},
        {"..\\..\\evil.exe", "/d/evil.exe"},
        {"/abs/name.bin", "/d/name.bin"},
        {"..", "/d/download"},
        {"dir/", "/d/download"},
        {"", "/d/download"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THttpService::SavePathForServerName("/d", QString::fromUtf8(c.name)), QString::fromUtf8(c.path))
            << c.name;
}
