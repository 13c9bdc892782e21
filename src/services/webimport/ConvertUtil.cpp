/*
 * Turns a downloaded web project package into a project file. OpenRemoteProject starts a worker
 * thread that fetches the package, reads its index, converts the pages one by one into an archive
 * in memory, adds the index and then saves the archive to disk. TPageDescriptor holds one page
 * between reading and writing, and builds its controls through GetControlDescriptor. Pages and
 * converter share FInfo, so the first page written can settle the size used for later ones and for
 * the index. Handlers and log entries are posted back to the thread the converter lives in.
 */
#include "services/webimport/ConvertUtil.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "components/VantComModels.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/http/HttpServices.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectXml.h"
#include "services/ServiceConfig.h"
#include "services/webimport/ControlDescriptorTable.h"
#include "services/webimport/IconCfg.h"

namespace {

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3, and 375.0 as 375
// without a trailing zero.
QString ConvertDecimalText(double AValue)
{
    return QString::number(AValue, 'g', 15);
}

// A decimal number ("." or ","); EFormatError when the text is none.
double ConvertParseDecimal(const QString& AText)
{
    QString text = AText.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e15)
        throw EFormatError(QStringLiteral("'%1' is not a valid floating point value").arg(AText));
    return value;
}

// Surrounding spaces are allowed, but an empty text or a fraction such as "3.5" throws
// EFormatError.
int ConvertParseInt(const QString& AText)
{
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    if (!ok)
        throw EFormatError(QStringLiteral("'%1' is not a valid integer value").arg(AText));
    return value;
}

QString ConvertFailureText(const std::exception& AError)
{
    if (const auto* own = dynamic_cast<const TVantException*>(&AError))
        return own->Message();
    return QString::fromUtf8(AError.what());
}

// The failure of one page: the head, the page's name and the cause.
QString PageFailureText(const char* AHead, const QString& AName, const QString& AMessage)
{
    return QString::fromUtf8(AHead) + AName + QStringLiteral(".\r\n") + QStringLiteral("错误信息") + QLatin1Char(':') +
        AMessage;
}

// An empty result means the picture could not be encoded; callers test for that and store nothing.
QByteArray EncodePng(const QImage& APicture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(APicture))
        return QByteArray();
    return bytes;
}

// Every element named "page" below the root, in document order.
struct TPageWalker : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> Pages;
    bool for_each(pugi::xml_node& ANode) override
    {
        // The walk goes on after a match, so pages nested inside other pages are collected too.
        // Returning false would end it at the first one.
        if (ANode.type() == pugi::node_element && std::strcmp(ANode.name(), "page") == 0)
            Pages.push_back(ANode);
        return true;
    }
};

// An image key of the package may not point out of the image folder.
bool IsSafeImageKey(const QString& AKey)
{
    // A plain text test: a key with a subfolder such as "a/b.png" passes, while two dots in a row
    // are refused anywhere, even in "a..b.png". The colon rules out drive letters and schemes.
    return !AKey.contains(QLatin1String("..")) && !AKey.startsWith(QLatin1Char('/')) &&
        !AKey.startsWith(QLatin1Char('\\')) && !AKey.contains(QLatin1Char(':'));
}

} // namespace

// Reads either a width:height pair or a plain number. "9:16" gives 16 / 9, about 1.78, and "1.78"
// gives itself. An empty text gives 0, and three parts such as "1:2:3" fall through to the decimal
// parser, which throws.
double ParseMobileScreenScale(const QString& AText)
{
    if (AText.isEmpty())
        return 0;
    const QStringList parts = AText.split(QLatin1Char(':'));
    if (parts.size() == 2) {
        const int a = ConvertParseInt(parts[0]);
        const int b = ConvertParseInt(parts[1]);
        // A screen of no width has no scale: refused like any other text that is none.
        if (a == 0)
            throw EFormatError(QStringLiteral("'%1' is not a valid floating point value").arg(AText));
        return double(b) / double(a);
    }
    return ConvertParseDecimal(AText);
}

// =======================================================================================
// TPageDescriptor

TPageDescriptor::TPageDescriptor(TConvertUtil* AOwner) : FOwner(AOwner), FDescriptorOwner(AOwner->Info())
{
}

TPageDescriptor::~TPageDescriptor() = default;

// Must be called before FromXML, whose error text looks up the page's name by this id.
void TPageDescriptor::SetPageID(const QString& AValue)
{
    FPageID = AValue;
    FDescriptorOwner.SetPageID(AValue);
}

void TPageDescriptor::FromXML(const pugi::xml_document& ADoc)
{
    try {
        DoFromXML(ADoc);
    } catch (const std::exception& error) {
        // A page that failed halfway keeps no controls. The cause is wrapped in an EConvertError
        // that names the page, so the user can tell which one stopped the import.
        FControls.clear();
        const QString message = ConvertFailureText(error);
        FOwner->SubmitReport(QStringLiteral("TPageDescritor.FromXML"), QStringLiteral("Page From XML error."));
        throw EConvertError(PageFailureText("读取页面数据出错啦 #", FOwner->GetPageName(FPageID), message));
    }
}

void TPageDescriptor::DoFromXML(const pugi::xml_document& ADoc)
{
    FDescriptorOwner.ResetIDs();
    FControls.clear();
    const pugi::xml_node root = ADoc.document_element();
    if (!root)
        throw EFormatError(QStringLiteral("The page holds no root element."));
    // Fractions are rounded with halves going to the even number: 374.5 gives 374 and 375.5 gives
    // 376. Both measures must be readable numbers even when they are replaced further down,
    // otherwise the page fails.
    FMeasureW = QString::number(RoundHalfEven<qint64>(ConvertParseDecimal(XmlAttrText(root.attribute("measureW")))));
    FMeasureH = QString::number(RoundHalfEven<qint64>(ConvertParseDecimal(XmlAttrText(root.attribute("measureH")))));
    const QString platform = XmlAttrText(root.attribute("platform"));
    const QString direction = XmlAttrText(root.attribute("screenDirection"));
    const TProjectInfo& info = FOwner->Info();
    // Only a page that is neither phone nor tablet counts as free-form here, and only in a blank
    // project. A phone page in a blank project takes the other branch, yet still ends with the
    // fixed measures because FPlatform is the project's.
    if (info.FPlatform == MtBlank && platform != QLatin1String("phone") && platform != QLatin1String("tablet")) {
        FPlatform = MtBlank;
        FScreenModel.clear();
    } else {
        // These replace the rounded measures as plain text. They are parsed only in DoToXML, and
        // only when the project has no size yet.
        if (root.attribute("platformX")) {
            FMeasureW = XmlAttrText(root.attribute("platformX"));
            FMeasureH = XmlAttrText(root.attribute("platformY"));
        }
        FPlatform = info.FPlatform;
        FScreenModel =
            direction == QLatin1String("landscape") ? QStringLiteral("MoLandscape") : QStringLiteral("MoPortrait");
    }
    if (FPlatform == MtBlank) {
        FMeasureW = QStringLiteral("6000");
        FMeasureH = QStringLiteral("6000");
    }
    for (const pugi::xml_node element : root.child("controls").children()) {
        if (element.type() != pugi::node_element)
            continue;
        std::unique_ptr<TControlDescriptor> control =
            GetControlDescriptor(XmlAttrText(element.attribute("controlTypeID")), &FDescriptorOwner);
        // A control of an unknown type is dropped silently and the rest of the page still
        // converts.
        if (!control)
            continue;
        control->FromXML(element);
        control->SetIsInGroup(-1);
        FControls.push_back(std::move(control));
    }
    // Controls with equal z-order keep their document order, which an unstable sort could change.
    std::stable_sort(FControls.begin(), FControls.end(),
                     [](const auto& a, const auto& b) { return a->ZOrder() < b->ZOrder(); });
    // Closes gaps and duplicates after the sort: orders 5, 5, 9 become 0, 1, 2.
    for (size_t i = 0; i < FControls.size(); ++i)
        FControls[i]->SetZOrder(static_cast<int>(i));
}

// Writing uses up the page: the controls are released on the way, so a second call would give a
// page without any. The caller owns the document.
std::unique_ptr<pugi::xml_document> TPageDescriptor::ToXML()
{
    auto doc = std::make_unique<pugi::xml_document>();
    try {
        DoToXML(*doc);
    } catch (const std::exception& error) {
        FControls.clear();
        const QString message = ConvertFailureText(error);
        FOwner->SubmitReport(QStringLiteral("TPageDescriptor.ToXML"), QStringLiteral("Page To XML error."));
        throw EConvertError(PageFailureText("转换页面数据出错啦 #", FOwner->GetPageName(FPageID), message));
    }
    return doc;
}

void TPageDescriptor::DoToXML(pugi::xml_document& ADoc)
{
    // Not const, because a page may set the project's size below.
    TProjectInfo& info = FOwner->Info();
    pugi::xml_node root = ADoc.append_child("vantup");
    XmlAddAttr(root, "version", info.PageVersion);
    XmlAddAttr(root, "ID", FPageID);
    XmlAddAttr(root, "from", EnumValueName(info.FFrom));
    double scale = 0;
    if (info.FPlatform == MtBlank) {
        FMeasureW = QStringLiteral("6000");
        FMeasureH = QStringLiteral("6000");
        FScreenModel.clear();
    } else {
        // Without a size in the index, the first page written supplies it and every later page
        // takes it over. If that page measures 375 by 667, a following page of 414 by 736 is also
        // written as 375 by 667.
        if (info.ProjectSize.x() == 0 && info.ProjectSize.y() == 0) {
            info.ProjectSize = QPointF(ConvertParseDecimal(FMeasureW), ConvertParseDecimal(FMeasureH));
        } else {
            FMeasureW = ConvertDecimalText(info.ProjectSize.x());
            FMeasureH = ConvertDecimalText(info.ProjectSize.y());
        }
        if (FScreenModel.isEmpty())
            FScreenModel = QStringLiteral("MoPortrait");
        // Done after the project size is stored or read, so ProjectSize itself is never swapped.
        // With a size of 375 by 667, a landscape page is written as 667 by 375.
        if (FScreenModel != QLatin1String("MoPortrait"))
            std::swap(FMeasureW, FMeasureH);
        scale = info.FMobileScreenScale;
    }
    FMobileScreenScale = scale;
    // The model is empty only for blank projects, whose pages carry neither attribute.
    if (!FScreenModel.isEmpty()) {
        XmlAddAttr(root, "screenOrientation", FScreenModel);
        XmlAddAttr(root, "mobileScreenScale", ConvertDecimalText(FMobileScreenScale));
    }
    XmlAddAttr(root, "measureW", FMeasureW);
    XmlAddAttr(root, "measureH", FMeasureH);
    XmlAddAttr(root, "platform", GetPlatform(info.FPlatform));
    pugi::xml_node controls = root.append_child("controls");
    std::vector<std::unique_ptr<TControlDescriptor>> written;
    // The list moves to a local one and each control is freed as soon as it is written, so the
    // control objects and the growing document overlap as little as possible. If a control throws,
    // the rest are freed with the local list.
    written.swap(FControls);
    for (auto& control : written) {
        control->ToXML(controls);
        control.reset();
    }
    pugi::xml_node param = root.append_child("param");
    XmlSetChildText(param, "backgroundColor", QStringLiteral("4294967295"));
    XmlSetChildText(param, "fontSize", QStringLiteral("12"));
}

// =======================================================================================
// TConvertUtil

TConvertUtil::TConvertUtil(const QString& AProjectVersion, const QString& APageVersion, QObject* AParent)
    : QObject(AParent)
{
    FInfo.ProjectVersion = AProjectVersion;
    FInfo.PageVersion = APageVersion;
    FInfo.FFrom = FmWeb;
    // What the writers need from the program is taken now, on the UI thread.
    FInfo.ComponentSkinType = ComModelManager()->ComponentSkinType();
    FInfo.WebSiteURL = TServiceConfig::WebSiteURL();
    FInfo.LoadResource = [this](const QString& AURL) { return LoadResource(AURL); };
    FSettings = TransferSettings();
    GetIconCfg();
}

TConvertUtil::~TConvertUtil()
{
    // The flag goes up before the wait, so that a running transfer or conversion ends early
    // instead of being waited out. The wait cannot deadlock, because the worker only queues its
    // calls to this thread and never blocks on them.
    FStopped->store(true);
    if (FThread) {
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
}

void TConvertUtil::OpenRemoteProject(const QString& AURL, const QString& AFileName, const QString& ProjectID)
{
    // One run at a time: a call during a run is ignored. FThread stays set until Ended has cleared
    // it.
    if (FThread)
        return;
    FInfo.FileOutPath = AFileName;
    FInfo.FDownloadURL = AURL;
    FInfo.FFrom = FmWeb;
    FInfo.FProjectID = ProjectID;
    // Taken on the UI thread: the worker's transfers use these.
    FSettings = TransferSettings();
    FThread = QThread::create([this] { RunDownload(); });
    // Ended has to run in this object's thread, since it deletes the QThread. Reports queued by
    // the worker before it finished are delivered first.
    connect(
        FThread, &QThread::finished, this, [this] { Ended(); }, Qt::QueuedConnection);
    FThread->start();
}

THttpClientSettings TConvertUtil::TransferSettings()
{
    return GlobalHttpClientKind() == HcSocketClient ? THttpService::SocketClientSettings({})
                                                    : THttpService::HttpClientSettings({});
}

void TConvertUtil::Ended()
{
    if (FThread) {
        // The finished signal comes shortly before the thread has really ended, and deleting a
        // QThread that still runs aborts the program.
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
    // Deferred, because this method is itself running as a call on the object.
    if (AutoFree)
        deleteLater();
}

void TConvertUtil::RunDownload()
{
    QByteArray package;
    try {
        int last = -1;
        package = Fetch(FInfo.FDownloadURL, MaxPackageSize, PackageTimeoutMs, [this, &last](int APercent) {
            // The download takes the first tenth of the progress bar and SetProgress the rest: 57
            // percent shows as 5. Only a changed value is reported, which keeps the event queue
            // short; starting from -1 lets the 0 through.
            const int value = APercent / 10;
            if (value == last)
                return;
            last = value;
            Report([this, value] {
                if (auto proc = OnProgress)
                    proc(value, 100);
            });
        });
    } catch (const std::exception&) {
        ReportError(QStringLiteral("下载在线版本项目失败。"));
        return;
    }
    // A stop during the transfer need not have raised an exception, so it is checked again before
    // converting.
    if (!FStopped->load())
        RunPackage(package);
}

// Runs the call directly when already in this object's thread, otherwise queues it there. The stop
// flag is tested when the queued call runs, not when it is posted, so reports still waiting at a
// stop are dropped.
void TConvertUtil::Report(std::function<void()> AProc)
{
    if (QThread::currentThread() == thread()) {
        AProc();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [stopped = FStopped, proc = std::move(AProc)] {
            if (!stopped->load())
                proc();
        },
        Qt::QueuedConnection);
}

void TConvertUtil::ReportError(const QString& AMessage)
{
    // The flag keeps RunPackage from calling Finish, so a run reports either an error or its
    // completion, not both.
    FFailed = true;
    FInfo.FileOutPath.clear();
    Report([this, AMessage] {
        if (auto proc = OnError)
            proc(AMessage);
    });
}

void TConvertUtil::SubmitReport(const QString& AModule, const QString& AText)
{
    QMetaObject::invokeMethod(
        this, [AModule, AText] { TVantLogger::Submit(AModule, AText); }, Qt::QueuedConnection);
}

void TConvertUtil::RunPackage(const QByteArray& APackage)
{
    // State of an earlier run must go first: old FResList entries would otherwise be listed in the
    // new index, and old picture sizes would use up the download allowance.
    FFailed = false;
    FResList.clear();
    FPicturesSize = 0;
    try {
        ConvertPackage(APackage);
    } catch (const std::exception& error) {
        ReportError(ConvertFailureText(error));
    }
    // The package and the archive in memory go in every case.
    try {
        // The root node is only a handle into the document and is cleared with it. The two
        // archives go before the buffers they were opened on.
        FMainXML.reset();
        FMainRootNode = pugi::xml_node();
        DestZipFile.reset();
        FZIPFile.reset();
        FDestStream.clear();
        FPackage.clear();
    } catch (...) {
    }
    if (!FFailed)
        Finish();
}

// The order matters: the parameters and page list come from the index, the pages need both, and
// the new index is written last because pages can still add pictures and set the project size. A
// failure at any step but a thumbnail or picture ends the run.
void TConvertUtil::ConvertPackage(const QByteArray& APackage)
{
    FPackage = APackage;
    FZIPFile = std::make_unique<TVantDocumentDesktopStrategy>();
    try {
        FZIPFile->BeforeSave(FPackage, omRead);
    } catch (const std::exception&) {
        throw EConvertError(QStringLiteral("网络链接异常"));
    }
    FDestStream.clear();
    DestZipFile = std::make_unique<TVantDocumentDesktopStrategy>();
    DestZipFile->BeforeSave(FDestStream, omReadWrite);
    LoadMainIndex();
    LoadProjectParams();
    LoadPageList();
    // One step before the pages, one for each page and one after the index: three pages make five
    // steps, matching the calls of SetProgress below.
    FProgressTotal = int(FPageIDs.size()) + 2;
    FProgressStep = 1;
    SetProgress();
    FMobileScreenOrition.clear();
    for (size_t i = 0; i < FPageIDs.size(); ++i) {
        // The throw ends up in ReportError, whose message is not delivered once the flag is set.
        if (FStopped->load())
            throw EConvertError(QStringLiteral("Stopped."));
        const QString id = FPageIDs[i].ID;
        {
            // The page lives only in this block, so the controls of one page at most are in
            // memory.
            TPageDescriptor page(this);
            LoadPage(id, page);
            SavePage(page);
        }
        if (i == 0 && (FInfo.FPlatform == MtMobile || FInfo.FPlatform == MtPad))
            FMobileScreenOrition = QStringLiteral("MoPortrait");
        SaveThumbnail(id);
        SetProgress();
    }
    // A run stopped while its last page was written leaves no file behind.
    if (FStopped->load())
        throw EConvertError(QStringLiteral("Stopped."));
    SaveMainInfo();
    SetProgress();
    // Comes after the last AddResource and before FDestStream is written to disk.
    DestZipFile->AfterSave();
    if (FStopped->load())
        throw EConvertError(QStringLiteral("Stopped."));
    try {
        // The output file is touched only here, so an earlier failure or stop leaves a file
        // already at that path as it was.
        TSafeSaveOptions options;
        options.Checkpoint = QStringLiteral("WebImport.save");
        SaveFileSafely(FInfo.FileOutPath, FDestStream, options);
    } catch (const std::exception&) {
        throw EConvertError(QStringLiteral("文件未能保存成功"));
    }
}

void TConvertUtil::LoadMainIndex()
{
    const QByteArray bytes = FZIPFile->GetResource(QStringLiteral("Main.vxk"));
    FMainXML = std::make_unique<pugi::xml_document>();
    ProjectXml::LoadDocument(*FMainXML, bytes);
    // Points into FMainXML and is valid only as long as that document exists.
    FMainRootNode = FMainXML->document_element();
    if (!FMainRootNode)
        throw EFormatError(QStringLiteral("Main.vxk holds no root element."));
}

void TConvertUtil::LoadProjectParams()
{
    const QString platform = XmlAttrText(FMainRootNode.attribute("platform"));
    // Any other value, a missing one included, counts as mobile.
    FInfo.FPlatform = platform == QLatin1String("free") ? MtBlank
        : platform == QLatin1String("tablet")           ? MtPad
                                                        : MtMobile;
    // Zero by zero means that no size is known yet; DoToXML then takes it from the first page of a
    // mobile or tablet project.
    FInfo.ProjectSize = QPointF();
    if (const pugi::xml_attribute size = FMainRootNode.attribute("size")) {
        const QStringList parts = XmlAttrText(size).split(QLatin1Char(','));
        // Expects whole numbers such as "375,667". With one number only, value(1) gives an empty
        // text, which ConvertParseInt refuses.
        FInfo.ProjectSize = QPointF(ConvertParseInt(parts.value(0)), ConvertParseInt(parts.value(1)));
    }
    FInfo.FMobileScreenScale = ParseMobileScreenScale(XmlAttrText(FMainRootNode.attribute("mobileScreenScale")));
}

void TConvertUtil::LoadPageList()
{
    TPageWalker walker;
    FMainRootNode.traverse(walker);
    FPageIDs.clear();
    for (const pugi::xml_node& node : walker.Pages) {
        const QString id = XmlAttrText(node.attribute("ID"));
        // Ids become entry names of the project file.
        if (!ProjectXml::IsValidItemID(id))
            throw EConvertError(QStringLiteral("页面编号无效 #") + id.left(64));
        FPageIDs.push_back({id, XmlAttrText(node.attribute("name"))});
    }
    FInfo.FPages = FPageIDs;
}

void TConvertUtil::SetProgress()
{
    // Spreads the steps over 10 to 100. With five steps the values are 28, 46, 64, 82 and 100; the
    // last is set outright so that rounding cannot miss it. The total is at least 2, so there is
    // no division by zero.
    int value = FProgressStep == FProgressTotal
        ? 100
        : RoundHalfEven<int>(double(FProgressStep) * 90.0 / double(FProgressTotal)) + 10;
    value = std::min(value, 100);
    ++FProgressStep;
    // The handler is copied before the call, so it may replace or clear OnProgress while it runs.
    Report([this, value] {
        if (auto proc = OnProgress)
            proc(value, 100);
    });
}

void TConvertUtil::LoadPage(const QString& AID, TPageDescriptor& APage)
{
    const QString path = QStringLiteral("RUV/") + AID + QStringLiteral(".vbx");
    // A listed page without its entry fails the whole import, unlike a missing thumbnail.
    if (!FZIPFile->IsExist(path))
        throw EConvertError(QStringLiteral("抱歉,页面找不到啦 #") + AID);
    APage.SetPageID(AID);
    pugi::xml_document doc;
    try {
        ProjectXml::LoadDocument(doc, FZIPFile->GetResource(path));
    } catch (const std::exception& error) {
        SubmitReport(QStringLiteral("TPageDescritor.FromXML"), QStringLiteral("Page From XML error."));
        throw EConvertError(PageFailureText("读取页面数据出错啦 #", GetPageName(AID), ConvertFailureText(error)));
    }
    // Outside the try block, since FromXML already reports its failures with the page's name and
    // would otherwise be wrapped twice.
    APage.FromXML(doc);
}

void TConvertUtil::SavePage(TPageDescriptor& APage)
{
    // Kept out of the try block for the same reason: ToXML words its own failures.
    const std::unique_ptr<pugi::xml_document> doc = APage.ToXML();
    try {
        DestZipFile->AddResource(QStringLiteral("RUV/") + APage.PageID() + QStringLiteral(".vbx"),
                                 ProjectXml::SaveDocument(*doc, false));
    } catch (const std::exception&) {
        SubmitReport(QStringLiteral("TConvertUtil.SavePage"), QStringLiteral("SavePage error."));
        throw EConvertError(QStringLiteral("保存页面数据出错啦 #") + APage.PageID());
    }
}

// Thumbnails are optional: a missing, unreadable or failing picture just leaves the page without
// one, and nothing is thrown to the caller.
void TConvertUtil::SaveThumbnail(const QString& AID)
{
    try {
        const QString path = QStringLiteral("IMG/") + AID + QStringLiteral(".png");
        if (!FZIPFile->IsExist(path))
            return;
        const QByteArray bytes = FZIPFile->GetResource(path);
        if (bytes.size() <= 8)
            return;
        const QImage picture = ReadPictureBytes(bytes);
        if (picture.isNull())
            return;
        const QImage thumb = CreateThumbForBitmap(picture, QRectF(picture.rect()), QSizeF(160, 160));
        const QByteArray png = thumb.isNull() ? QByteArray() : EncodePng(thumb);
        if (png.isEmpty())
            return;
        DestZipFile->AddResource(KConvertThumbFolder + QLatin1Char('/') + AID + QStringLiteral(".png"), png);
    } catch (const std::exception&) {
        // A page without a thumbnail.
    }
}

// Edits the packaged index in place, moving the platform, size and scale from the root into a
// params element and keeping the root's other content. It must run once, after all pages, because
// they fill FResList and may set ProjectSize.
void TConvertUtil::SaveMainInfo()
{
    try {
        pugi::xml_node root = FMainRootNode;
        root.remove_attribute("platform");
        root.remove_attribute("size");
        root.remove_attribute("mobileScreenScale");
        pugi::xml_node params = root.append_child("params");
        XmlAddAttr(params.append_child("pageParam"), "version", FInfo.PageVersion);
        pugi::xml_node project = params.append_child("projectParam");
        XmlAddAttr(project, "ID", FInfo.FProjectID);
        XmlAddAttr(project, "from", EnumValueName(FmWeb));
        XmlAddAttr(project, "platform", GetPlatform(FInfo.FPlatform));
        XmlAddAttr(project, "mobileScreenScale", ConvertDecimalText(FInfo.FMobileScreenScale));
        // Written as "(375,667)", or "(0,0)" for a blank project whose index gives no size.
        XmlAddAttr(project, "pageSize",
                   QLatin1Char('(') + ConvertDecimalText(FInfo.ProjectSize.x()) + QLatin1Char(',') +
                       ConvertDecimalText(FInfo.ProjectSize.y()) + QLatin1Char(')'));
        XmlAddAttr(project, "version", FInfo.ProjectVersion);
        if ((FInfo.FPlatform == MtMobile || FInfo.FPlatform == MtPad) && !FMobileScreenOrition.isEmpty())
            XmlAddAttr(project, "orientation", FMobileScreenOrition);
        pugi::xml_node images = root.append_child("images");
        if (const pugi::xml_node packaged = root.child("_images_")) {
            for (const pugi::xml_node image : packaged.children()) {
                if (image.type() != pugi::node_element)
                    continue;
                QString key = XmlAttrText(image.attribute("key"));
                // Removed before the check, because the removal can itself join characters:
                // ".RES/./x" becomes "../x", which is then refused.
                key.remove(QStringLiteral("RES/"));
                // Keys name pictures of the project: never a way out of its folder.
                if (!IsSafeImageKey(key))
                    throw EConvertError(QStringLiteral("图片名称无效 #") + key.left(200));
                XmlAddAttr(images.append_child("image"), "key", key);
            }
            // Only after the loop, which walks this node's children.
            root.remove_child(packaged);
        }
        // Lists every picture requested by the pages, also those whose download failed, since
        // their keys were already handed out.
        for (const TRes& res : FResList)
            XmlAddAttr(images.append_child("image"), "key", res.ID);
        pugi::xml_document out;
        pugi::xml_node decl = out.append_child(pugi::node_declaration);
        decl.append_attribute("version").set_value("1.0");
        decl.append_attribute("encoding").set_value("utf-8");
        // Copying the root alone into a new document gives exactly one declaration, whatever the
        // package's index had.
        out.append_copy(root);
        DestZipFile->AddResource(QStringLiteral("Main.vxk"), ProjectXml::SaveDocument(out, false));
    } catch (const EConvertError&) {
        // This error already carries its own message, such as the invalid picture name, and goes
        // on unchanged; other failures get the general text below.
        FMainXML.reset();
        throw;
    } catch (const std::exception&) {
        FMainXML.reset();
        SubmitReport(QStringLiteral("TConvertUtil.SaveMainInfo"), QStringLiteral("SaveMainInfo error."));
        throw EConvertError(QStringLiteral("转换项目配置信息出错啦"));
    }
    FMainXML.reset();
    FMainRootNode = pugi::xml_node();
}

// Returns the key under which the picture is filed, even when fetching or decoding fails, so a bad
// address never stops a page. Each call makes a new key, so the same address asked for twice is
// downloaded and stored twice. Only an empty address gives an empty key.
QString TConvertUtil::LoadResource(const QString& AURL)
{
    if (AURL.isEmpty())
        return QString();
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
    FResList.push_back({key, AURL});
    try {
        // The smaller of the limit for one picture and what is left for the whole run. When
        // nothing is left, the key is returned without a transfer.
        const qint64 room = std::min(MaxPictureSize, MaxPicturesSize - FPicturesSize);
        if (room <= 0)
            return key;
        const QByteArray bytes = Fetch(AURL, room, PictureTimeoutMs);
        // Counted before decoding, so data that turns out to be no picture uses up the allowance
        // too.
        FPicturesSize += bytes.size();
        const QImage picture = ReadPictureBytes(bytes);
        if (picture.isNull())
            return key;
        const QByteArray png = EncodePng(picture);
        if (!png.isEmpty() && DestZipFile)
            DestZipFile->AddResource(KConvertImageFolder + QLatin1Char('/') + key, png);
    } catch (const std::exception&) {
        // The key stays without a picture.
    }
    return key;
}

QByteArray TConvertUtil::Fetch(const QString& AURL, qint64 ALimit, int ATimeoutMs,
                               const std::function<void(int)>& AOnPercent)
{
    // Only web addresses: a package may name any address, and a file or another scheme
    // must never be read into the project.
    const QUrl url(AURL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw EConvertError(QStringLiteral("Only web addresses are fetched."));
    // A copy, so the timeouts set here do not change the settings shared by all transfers.
    THttpClientSettings settings = FSettings;
    settings.ConnectTimeout = ConnectTimeoutMs;
    settings.ReadTimeout = ConnectTimeoutMs;
    THttpClient client(settings);
    QElapsedTimer timer;
    timer.start();
    bool tooLarge = false;
    const auto stopped = FStopped;
    // The timer bounds the whole transfer. The read timeout alone would not, as a server sending a
    // few bytes at a time could keep it going.
    client.IsCancelled = [&] { return stopped->load() || tooLarge || timer.elapsed() > ATimeoutMs; };
    // An announced size over the limit cancels before the body is received.
    client.OnReceiveBegin = [&](qint64 ATotal) {
        if (ATotal > ALimit)
            tooLarge = true;
    };
    // The received count is checked as well, because a server may announce no size or one that is
    // too small.
    client.OnReceive = [&](qint64 ADone, qint64 ATotal) {
        if (ADone > ALimit || ATotal > ALimit)
            tooLarge = true;
        // Without a known total no percentage can be given. 50 of 200 bytes give 25, and the cap
        // holds when more arrives than was announced.
        if (AOnPercent && ATotal > 0)
            AOnPercent(int(std::min<qint64>(100, ADone * 100 / ATotal)));
    };
    QByteArray bytes = client.Get(AURL);
    // The final length is measured again, so the limit holds even if no callback saw the excess.
    if (tooLarge || bytes.size() > ALimit)
        throw EConvertError(QStringLiteral("The download is too large."));
    return bytes;
}

// Gives an empty text for an unknown id; error messages then simply lack the name.
QString TConvertUtil::GetPageName(const QString& PageID) const
{
    for (const TPageInfo& page : FPageIDs)
        if (page.ID == PageID)
            return page.Name;
    return QString();
}

void TConvertUtil::Finish()
{
    // Copied, because the queued call runs later, when FInfo may already belong to another run.
    const QString file = FInfo.FileOutPath;
    if (file.isEmpty())
        return;
    Report([this, file] {
        if (auto proc = OnCompleted)
            proc(file);
    });
}
