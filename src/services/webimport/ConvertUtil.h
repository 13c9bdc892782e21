#pragma once
// The import of a web-edition project: the package the web service hands out for one
// project (a ZIP archive of a main index "Main.vxk", page files "RUV/<id>.vbx" and page
// pictures "IMG/<id>.png") becomes a project file of ours.
//
// TConvertUtil runs one import. OpenRemoteProject starts a worker thread that downloads
// the package, converts every page and control (TPageDescriptor and the control
// descriptors), fetches the pictures controls point to, makes the page thumbnails,
// rewrites the main index and writes the project file safely. Progress and the result
// reach the UI thread by queued calls; the converter frees itself once its run has
// ended. RunPackage converts bytes already at hand on the calling thread and reports
// directly (the worker uses it, and so do tests).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "foundation/core/VantException.h"
#include "foundation/http/HttpClient.h"
#include "services/webimport/ControlDescriptor.h"
#include "services/webimport/ProjectInfo.h"

class QThread;
class TConvertUtil;
class TVantDocumentDesktopStrategy;

// A failed import step; the message is the one the user is shown.
VANT_DECLARE_EXCEPTION(EConvertError, TVantException)

// The folders of the project file that pictures and thumbnails go into.
inline const QString KConvertImageFolder = QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA");
inline const QString KConvertThumbFolder = QStringLiteral("9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E");

// One page of the package while it is converted.
class TPageDescriptor {
public:
    explicit TPageDescriptor(TConvertUtil* AOwner);
    ~TPageDescriptor();
    TPageDescriptor(const TPageDescriptor&) = delete;
    TPageDescriptor& operator=(const TPageDescriptor&) = delete;

    // Reads the package's page document; raises EConvertError "读取页面数据出错啦 #…".
    void FromXML(const pugi::xml_document& ADoc);
    // The page document of the project file; raises EConvertError "转换页面数据出错啦 #…".
    // The first page written of a project without a size sets the project's size.
    std::unique_ptr<pugi::xml_document> ToXML();

    const QString& PageID() const { return FPageID; }
    void SetPageID(const QString& AValue);
    TConvertUtil* Owner() const { return FOwner; }
    const std::vector<std::unique_ptr<TControlDescriptor>>& Controls() const { return FControls; }

private:
    void DoFromXML(const pugi::xml_document& ADoc);
    void DoToXML(pugi::xml_document& ADoc);

    TConvertUtil* FOwner;
    TDescriptorOwner FDescriptorOwner;
    std::vector<std::unique_ptr<TControlDescriptor>> FControls;
    TVantPlatform FPlatform = MtMobile;
    QString FScreenModel;
    double FMobileScreenScale = 0;
    QString FMeasureW;
    QString FMeasureH;
    QString FPageID;
};

class TConvertUtil : public QObject {
    Q_OBJECT
public:
    // One picture fetched in a run: its key in the image folder and where it came from.
    struct TRes {
        QString ID;
        QString URL;
    };

    // Limits of a run. A package beyond MaxPackageSize and a picture beyond
    // MaxPictureSize are refused as they arrive; a picture that would decode to more than
    // the picture reader's bound is refused before it is decoded. Every transfer has a
    // connection time-out and a time-out for the whole transfer.
    static constexpr qint64 MaxPackageSize = qint64(256) << 20;
    static constexpr qint64 MaxPictureSize = qint64(20) << 20;
    // All pictures of a run together; later ones are refused.
    static constexpr qint64 MaxPicturesSize = qint64(512) << 20;
    static constexpr int ConnectTimeoutMs = 15000;
    static constexpr int PictureTimeoutMs = 60000;
    static constexpr int PackageTimeoutMs = 15 * 60000;

    // AProjectVersion and APageVersion are written into the project file.
    TConvertUtil(const QString& AProjectVersion, const QString& APageVersion, QObject* AParent = nullptr);
    // Stops a running worker (nothing is reported afterwards) and waits for it.
    ~TConvertUtil() override;

    // Starts a run on a worker thread: downloads AURL and writes the project AFileName.
    // Returns at once; OnProgress, then OnCompleted or OnError follow on this object's
    // thread, and the converter frees itself afterwards.
    void OpenRemoteProject(const QString& AURL, const QString& AFileName, const QString& ProjectID);
    // Converts a downloaded package into FileOutPath on the calling thread, reporting to
    // the handlers directly (the worker's reports are queued). Never raises.
    void RunPackage(const QByteArray& APackage);

    // The steps of a run (each raises EConvertError or the failure's own error).
    void ConvertPackage(const QByteArray& APackage);
    // Fetches one picture (http or https only) into the project file's image folder and
    // returns its new key; an empty address gives an empty key. A picture that cannot be
    // fetched or decoded keeps its key but gets no entry.
    QString LoadResource(const QString& AURL);
    // The name of the page of that id in the package's page list; empty when absent.
    QString GetPageName(const QString& PageID) const;
    // OnCompleted with FileOutPath, unless the run failed.
    void Finish();

    TProjectInfo& Info() { return FInfo; }
    const TProjectInfo& Info() const { return FInfo; }
    const std::vector<TRes>& ResList() const { return FResList; }
    const QString& MobileScreenOrition() const { return FMobileScreenOrition; }
    // Frees itself once a run started by OpenRemoteProject has reported (default true).
    bool AutoFree = true;

    std::function<void(const QString& AMessage)> OnError;
    std::function<void(const QString& AFileName)> OnCompleted;
    std::function<void(int AValue, int ATotal)> OnProgress;

    // An error report for a failed step, sent from the UI thread.
    void SubmitReport(const QString& AModule, const QString& AText);

private:
    // The transfer settings of the request layer as they stand now (UI thread).
    static THttpClientSettings TransferSettings();
    void LoadMainIndex();
    void LoadProjectParams();
    void LoadPageList();
    void SetProgress();
    void LoadPage(const QString& AID, TPageDescriptor& APage);
    void SavePage(TPageDescriptor& APage);
    void SaveThumbnail(const QString& AID);
    void SaveMainInfo();
    // The bytes at AURL (at most ALimit), or an exception; AOnPercent gets the share
    // done when the size is known.
    QByteArray Fetch(const QString& AURL, qint64 ALimit, int ATimeoutMs,
                     const std::function<void(int)>& AOnPercent = {});
    void RunDownload();
    // Runs AProc on this object's thread: at once there, else queued (dropped when the
    // converter is gone or stopped).
    void Report(std::function<void()> AProc);
    void ReportError(const QString& AMessage);
    void Ended();

    TProjectInfo FInfo;
    QString FMobileScreenOrition;
    std::vector<TPageInfo> FPageIDs;
    std::unique_ptr<TVantDocumentDesktopStrategy> FZIPFile;
    std::unique_ptr<TVantDocumentDesktopStrategy> DestZipFile;
    QByteArray FPackage;
    QByteArray FDestStream;
    std::unique_ptr<pugi::xml_document> FMainXML;
    pugi::xml_node FMainRootNode;
    std::vector<TRes> FResList;
    qint64 FPicturesSize = 0;
    int FProgressTotal = 0;
    int FProgressStep = 0;
    bool FFailed = false;

    THttpClientSettings FSettings;
    QThread* FThread = nullptr;
    std::shared_ptr<std::atomic<bool>> FStopped = std::make_shared<std::atomic<bool>>(false);
};

// The scale of a "mobileScreenScale" text: "A:B" gives B / A, any other text is read as
// a decimal number; empty gives 0. Raises EFormatError for what is neither.
double ParseMobileScreenScale(const QString& AText);
