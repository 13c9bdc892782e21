/*
 * Turns the page tree of a project into one JSON document plus image files, then hands both to
 * ExportHtml2 to become a folder or a ZIP. DoExport drives the run: CreateMeta and the player's
 * settings open the document, ExportItems walks the tree, and ExportPage appends an element for a
 * page once its snapshot is written to the temp folder. The steps share FDataJson, FProjectManager
 * and FPageScale, so the project must be resolved before the document is begun, and a page's scale
 * settled before its numbers are written. The images must stay in place until the package is
 * built, because the document refers to them by local path.
 */
#include "render/export/ExportHtml.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <stdexcept>

#include "editor/VantPageWorker.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/FileNames.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/EncryptUtils.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "render/VantCache.h"

namespace {

// The package builder's fixed words for what went wrong, as the user reads them; other
// words are passed on as they are.
QString HtmlBuilderFailureText(const char* AText)
{
    namespace m = ExportHtmlMessages;
    // A text matches when it equals an entry or goes on after it with a space; the check of the
    // next character keeps a longer word that merely begins alike from matching. The first match
    // wins.
    const std::pair<const char*, const char*> texts[] = {
        {m::TemplateMissing, "演示模板文件不存在"},
        {m::TemplateRefused, "演示模板文件无效"},
        {m::ImageCopy, "页面数据无效或图片文件复制失败"},
        {m::DataScript, "演示数据写入失败"},
        {m::ViewerMissing, "未找到演示播放程序"},
        {m::ViewerCopy, "演示播放程序复制失败"},
        {m::LogoCopy, "标志图片复制失败"},
        {m::Compression, "演示文件压缩失败"},
    };
    // A fixed text may carry the library's details after it (they go to the log).
    for (const auto& [builder, user] : texts)
        if (const size_t length = std::strlen(builder);
            std::strncmp(builder, AText, length) == 0 && (AText[length] == '\0' || AText[length] == ' '))
            return QString::fromUtf8(user);
    // Words that match no entry are taken as UTF-8, the encoding the table's own texts are in.
    return QString::fromUtf8(AText);
}

std::string HtmlUtf8(const QString& AText)
{
    return AText.toStdString();
}

// "a,b,c,d" of the numbers in their JSON text form.
std::string HtmlJoinNumbers(std::initializer_list<double> AValues)
{
    // Rectangles and sizes go into the document as one text, not as JSON arrays, so the numbers
    // pass through FloatText here: 10, 20.5 and 100 become "10,20.5,100".
    QStringList parts;
    for (double value : AValues)
        parts << TExportHtml::FloatText(value);
    return HtmlUtf8(parts.join(QLatin1Char(',')));
}

std::string HtmlRectText(const QRectF& ARect)
{
    // Writes left, top, width, height. The clip area in ExportPage has another layout, left, top,
    // right, bottom, so this helper does not fit there.
    return HtmlJoinNumbers({ARect.left(), ARect.top(), ARect.width(), ARect.height()});
}

[[noreturn]] void RaiseHtmlInUse(const QString& AFileName)
{
    throw TVantException(QStringLiteral("%1 文件正在被其他程序使用。").arg(AFileName));
}

// Deletes a file (read-only or not); an undeletable one is "in use".
void RemoveHtmlExisting(const QString& AFileName)
{
    // exists() follows a symbolic link and is false for one whose target is gone, so the link
    // itself is tested too; otherwise a dangling link would stay and occupy the name.
    const QFileInfo info(AFileName);
    if (!info.exists() && !info.isSymLink())
        return;
    // The result is ignored on purpose of the next check: what counts is whether the removal
    // works. A folder of that name cannot be removed by QFile and so ends in the same "in use"
    // message.
    QFile::setPermissions(AFileName, QFile::permissions(AFileName) | QFileDevice::WriteOwner);
    if (!QFile::remove(AFileName))
        RaiseHtmlInUse(AFileName);
}

const char* HtmlPlatformName(TVantPlatform APlatform)
{
    // These words are values of the document's "platform" key, independent of the enum's names and
    // numbers. A platform without a case of its own is written as "free".
    switch (APlatform) {
    case MtMobile:
        return "phone";
    case MtPad:
        return "tablet";
    case MtDesktop:
        return "desktop";
    case MtWeb:
        return "web";
    default:
        return "free";
    }
}

[[noreturn]] void RaiseHtmlImageFailed(const QString& ATitle)
{
    throw std::runtime_error((QStringLiteral("图片创建失败。 ") + ATitle).toStdString());
}

} // namespace

QString HtmlEncodeExternalUrl(const QString& AAddress)
{
    // A blank address gives an empty result, which LinkEntries treats as no outside address at
    // all.
    const QString text = AAddress.trimmed();
    if (text.isEmpty())
        return QString();
    // What a person typed (spaces, Chinese) is percent-encoded first; the program's rule
    // for outside links then decides the scheme and what may go out at all.
    const QUrl typed(text, QUrl::TolerantMode);
    if (!typed.isValid())
        return QStringLiteral("http://") + text;
    // The rule is applied to the encoded form, and the result is encoded once more because it is a
    // new QUrl. An invalid QUrl from the rule means refusal and gives the empty text.
    const QUrl target = ExternalLinkUrl(QString::fromUtf8(typed.toEncoded()));
    return target.isValid() ? QString::fromUtf8(target.toEncoded()) : QString();
}

// ---------------------------------------------------------------------------------------
// TPlayConfig

void TPlayConfig::SetLogo(const QString& APath)
{
    FLogoPath = APath;
    // The name in the package is fixed whatever the source file is called. Both paths are set
    // together, so AsJSON can tell from the package name alone whether there is a logo.
    FLogoZipPath = APath.isEmpty() ? QString() : QStringLiteral("logo.png");
}

TJson TPlayConfig::AsJSON() const
{
    TJson config = TJson::object();
    config["showLinks"] = ShowLinks;
    config["showLinkWhenHovered"] = ShowLinkWhenHovered;
    config["showRemarkWhenHovered"] = ShowRemarkWhenHovered;
    config["showCommentComs"] = ShowCommentComs;
    config["showOverBoundCommentComs"] = ShowOverBoundCommentComs;
    config["showLeftPanel"] = ShowLeftPanel;
    // A shell that is neither iOS nor Android is written as an empty text; the key itself is
    // present either way.
    config["shellOS"] = ShellOS == SoIOS ? "IOS" : ShellOS == SoAndroid ? "Android" : "";
    config["shellDrawMode"] = ShellDrawMode == SmNormal ? "normal"
        : ShellDrawMode == SmWireframe                  ? "wireframe"
                                                        : "none";
    config["backgroundColor"] = HtmlUtf8(ColorToHTMLColor(BackgroundColor));
    config["loadInfo"] = HtmlUtf8(LoadInfo);
    // Without a logo the key is left out, unlike the other settings, which are written even when
    // empty.
    if (!FLogoZipPath.isEmpty())
        config["logoPath"] = HtmlUtf8(FLogoZipPath);
    // Modes without a case below, PzNoScale among them unless it shares a value with one, keep
    // "normal".
    const char* zoom = "normal";
    switch (ZoomMode) {
    case PzFit:
        zoom = "fit";
        break;
    case PzMiddle:
        zoom = "middle";
        break;
    case PzSmall:
        zoom = "small";
        break;
    default:
        break;
    }
    config["zoomMode"] = zoom;
    config["isCenter"] = IsCenterThemeWithWebPlatform;
    return config;
}

// ---------------------------------------------------------------------------------------
// TExportHtml

QString TExportHtml::FloatText(double AValue)
{
    // JSON has no form for infinity or NaN, so both become 0 instead of spoiling the text they are
    // joined into.
    if (!std::isfinite(AValue))
        return QStringLiteral("0");
    // Single precision, as the page units are kept: the shortest text that reads back to
    // the same single, never in exponent form.
    const float value = float(AValue) + 0.0f;
    // Fixed notation can be long for tiny values, but the shortest digits of a single fit: the
    // smallest ones need about 50 characters. For example, the double 0.30000000000000004 is
    // narrowed to a single and written as "0.3". The two-decimal form below covers a failed
    // conversion.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString::number(double(value), 'f', 2);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // Adding 0.0f above already turns a negative zero into a positive one; this comparison keeps
    // "-0" out of the document even if that addition is dropped.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString TExportHtml::AnimationName(int AAnimate)
{
    // The position in the table is the numeric value of the animation, so the entries must keep
    // the order of that enumeration: 1 gives "pushLeft", 10 gives "iris". A value outside 0 to 10
    // gives "none".
    static const char* const names[] = {"none",       "pushLeft", "pushRight", "pushUp", "pushDown", "slideLeft",
                                        "slideRight", "slideUp",  "slideDown", "fade",   "iris"};
    if (AAnimate < 0 || AAnimate >= int(std::size(names)))
        return QStringLiteral("none");
    return QString::fromLatin1(names[AAnimate]);
}

void TExportHtml::Start()
{
    // Pending UI events are handled before the run begins. The scales are then reset, so a job
    // does not start with what an earlier page left in FPageScale.
    ProcessMessages();
    FPageScale = 1.0f;
    FScreenScale = 1.0f;
    TExportAlertBase::Start();
}

QString TExportHtml::ProjectFileName() const
{
    // Tries the cleaned name, then the cleaned ID, then "demo". DoExport uses the result to delete
    // the old archive and CreateExportHtmlOption uses it to name the new one, so both must get it
    // from here to mean the same file.
    if (!FProjectManager)
        return QStringLiteral("demo");
    QString name = VerifyFileName(FProjectManager->GetName()).trimmed();
    if (name.isEmpty())
        name = VerifyFileName(FProjectManager->GetID()).trimmed();
    return name.isEmpty() ? QStringLiteral("demo") : FitPackageName(name);
}

QString TExportHtml::FitPackageName(const QString& AName)
{
    // The folder of that name and the archive "<name>.zip" both within 255 bytes.
    const QString fitted = FitFileName(AName, QStringLiteral(".zip"), KMaxWrittenFileNameBytes);
    // The fitted name comes back with its extension, and the four characters of ".zip" are cut off
    // again: "Shop.zip" gives "Shop". The limit is thus met by the archive's name, which is the
    // longer of the two.
    return fitted.isEmpty() ? QStringLiteral("demo") : fitted.chopped(4);
}

void TExportHtml::DoExport()
{
    // first() needs a list that is not empty, which holds because Start does not run the job for
    // an empty one. The project is taken from the first item and serves the whole list. It is
    // needed by the file name, the meta data and the link targets below.
    FProjectManager = dynamic_cast<TProjectManager*>(FList.first()->Manager());
    if (!FProjectManager)
        throw std::runtime_error("The pages belong to no project.");

    // 1. A ZIP of an earlier export goes first.
    if (FExportSetting.IsCompressZip)
        RemoveHtmlExisting(FExportSetting.TargetFloder + QLatin1Char('/') + ProjectFileName() + QStringLiteral(".zip"));

    // 2. The document.
    FDataJson = TJson::object();
    // The meta data is made before the walk, while the page that was open at the start still
    // decides the size for projects that are not mobile.
    FDataJson["meta"] = CreateMeta();
    FDataJson["config"] = FExportSetting.RunCfg.AsJSON();
    FDataJson["pages"] = TJson::array();
    ExportItems(FList, FDataJson["pages"]);

    // 3. The package (no page of its own: a failure there names its file).
    FExportingTitle.clear();
    // The title was cleared just before, so a failure from here on is not blamed on the last page
    // exported.
    SetPromptText(QStringLiteral("共：%1页").arg(FPageTotalCount), QStringLiteral("正在打包演示文件..."));
    TExportHtmlOption option = CreateExportHtmlOption();
    option.JsonData = FDataJson;
    try {
        ExportHtml2(option);
    } catch (const EExportHtmlWriteError& error) {
        // A write error keeps its own words. Other builder errors take the branch below, where the
        // original text goes to the log and the user gets the translated one.
        throw TVantException(QString::fromUtf8(error.what()));
    } catch (const EExportHtmlError& error) {
        // Still unexpected (and reported), but told in the user's words.
        qWarning().noquote() << "The HTML package was not built:" << QString::fromUtf8(error.what());
        throw EExportFault(HtmlBuilderFailureText(error.what()));
    }
    // The builder works on the option's copy; taking it back lets DataJson() return the document
    // as it stood after packaging. If the builder throws, FDataJson still holds the document made
    // by the walk.
    FDataJson = std::move(option.JsonData);
}

TJson TExportHtml::CreateMeta()
{
    TJson meta = TJson::object();
    meta["title"] = HtmlUtf8(FProjectManager->GetName());
    TVantPageWorker* worker = PageWorker();
    // The worker's parameters are preferred; the project's own stand in when the worker is gone.
    const TVantProjectParams params = worker ? worker->ProjectParams() : FProjectManager->Properities.Params();
    const QSize ratio = GetMobilePageRatio(params.PageScale);
    // A zero in either number would make a useless ratio, so the product is tested and "3:5" is
    // written instead. A ratio of 9 by 16 gives "9:16".
    meta["ratio"] = ratio.width() * ratio.height() == 0
        ? std::string("3:5")
        : HtmlUtf8(QStringLiteral("%1:%2").arg(ratio.width()).arg(ratio.height()));
    meta["platform"] = HtmlPlatformName(params.VantPlatform);
    QSizeF size;
    if (params.IsMobilePlatform()) {
        // Mobile sizes are stated for portrait whatever the pages use; a landscape page says so in
        // its own "orientation".
        size = TVantPageWorker::ConvertMobilePageSizeByOrientation(MoPortrait, QSizeF(params.DefaultPageSize()));
    } else {
        // Other platforms take the size of the page that was open when the job began, then of the
        // worker's current page, and the project's default if neither has a document.
        TVantPage* page = FCurrentPage ? FCurrentPage : (worker ? worker->CurrentPage() : nullptr);
        TVantBasePageDocument* document = page ? page->GetPageDocument() : nullptr;
        size = document ? QSizeF(document->GetPageSize()) : QSizeF(params.DefaultPageSize());
    }
    meta["size"] = HtmlJoinNumbers({size.width(), size.height()});
    meta["homeUrl"] = HtmlUtf8(GetAppOption().GetWebSiteURL());
    return meta;
}

void TExportHtml::ExportItems(const QList<TVantPageItem*>& AList, TJson& APages)
{
    for (TVantPageItem* item : AList) {
        // Tested before each item, at every depth, so a cancel pressed during a page takes effect
        // once that page is complete. A module that was begun is still appended with the pages it
        // has so far.
        if (FIsCancel)
            return;
        if (item->IsModule()) {
            TJson module = TJson::object();
            // Module IDs are random and so differ from one export to the next; pages, in contrast,
            // keep their own IDs, which links refer to.
            module["id"] = HtmlUtf8(GetRandomString(10));
            module["title"] = HtmlUtf8(item->GetTitle());
            module["isDir"] = true;
            module["pages"] = TJson::array();
            // The expanded state is remembered and put back, so that the walk through the children
            // leaves the tree as the user had it.
            const bool expanded = item->GetIsExpanded();
            // A copy: the walk lets the UI run, and the tree may not change under it.
            const QList<TVantPageItem*> children = item->Items();
            ExportItems(children, module["pages"]);
            item->SetIsExpanded(expanded);
            APages.push_back(std::move(module));
            continue;
        }
        if (!item->IsPage())
            continue;
        ExportPage(static_cast<TVantPage*>(item), APages);
        // Child pages follow their page, so that every page counted is in the document.
        if (!item->Items().isEmpty()) {
            // Children go into the same array as their parent page, not into a nested one. A
            // module holding page A with child B gives "pages" the elements A, B. The list is
            // copied for the same reason as a module's.
            const QList<TVantPageItem*> children = item->Items();
            ExportItems(children, APages);
        }
    }
}

void TExportHtml::DoExportProgress(TVantPageItem* AItem)
{
    if (FShowPrompt)
        SetPromptText(QStringLiteral("共：%1页").arg(FPageTotalCount),
                      QStringLiteral("正在导出第%1个页面[%2]...")
                          .arg(FCurrentExportIndex)
                          .arg(AItem->GetTreePath(QStringLiteral("/"))));
    // The prompt is updated first, then the base reports to FExportProgress. FCurrentExportIndex
    // must already count this page, which ExportPage sees to before calling.
    TExportAlertBase::DoExportProgress(AItem);
}

void TExportHtml::WritePageImage(TVantPageCache& AEntry, const QString& AFileName)
{
    // Without enciphering the cached file is copied as it is, with no decoding or encoding in
    // between.
    if (!IsEncryptContent) {
        if (!AEntry.CopyFileTo(AFileName))
            RaiseHtmlImageFailed(AEntry.Title);
        return;
    }
    const QByteArray plain = AEntry.GetResourceStream();
    // An empty image is not enciphered but treated like a failed cipher, so neither case leaves a
    // file that the document would refer to.
    const std::optional<QByteArray> cipher =
        plain.isEmpty() ? std::nullopt : TDesUtil::EncryptBytes(plain, EncryptDESKey);
    if (!cipher)
        throw std::runtime_error("The page image cannot be enciphered.");
    SaveFileSafely(AFileName, *cipher);
}

TJson TExportHtml::RemarkEntry(const TVantComCache& AItem)
{
    TJson entry = TJson::object();
    entry["coords"] = HtmlRectText(AItem.BoundsRect);
    entry["comment"] = HtmlUtf8(AItem.RemarkText);
    return entry;
}

TJson TExportHtml::LinkEntries(TVantComCache& AItem)
{
    TJson entries = TJson::array();
    // Worked out once for the component, as its links share the address. A refused address counts
    // as none, so links without a valid target page are then dropped.
    const QString externalHref = AItem.ExternalURL.isEmpty() ? QString() : HtmlEncodeExternalUrl(AItem.ExternalURL);
    const bool external = !externalHref.isEmpty();
    const QPointF origin = AItem.BoundsRect.topLeft();
    // The entries come from the link areas: an outside address on a component without links yields
    // nothing. When a link has a valid page, the page wins over the address.
    for (const TVantLink* link : AItem.Links.Items()) {
        const bool valid = link->IsValidLink();
        if (!valid && !external)
            continue;
        const TVantPage* target = FProjectManager->Finder.FindPageByID(link->TargetPageID());
        const QRectF& area = link->Area.Coords;
        TJson entry = TJson::object();
        // A target that the project does not find gives an empty name, while "href" is still
        // written.
        entry["targetName"] = target ? HtmlUtf8(target->GetTitle()) : std::string();
        entry["effect"] = HtmlUtf8(AnimationName(int(AItem.Links.Animate())));
        entry["href"] = HtmlUtf8(valid ? link->TargetPageID() : externalHref);
        // Link areas are relative to their component, so its corner is added. With the component
        // at 100,50, an area at 10,5 of size 40 by 20 becomes "110,55,40,20". Width and height are
        // unchanged.
        entry["coords"] =
            HtmlJoinNumbers({area.left() + origin.x(), area.top() + origin.y(), area.width(), area.height()});
        entry["duration"] = AItem.Links.AnimateDuration();
        entries.push_back(std::move(entry));
    }
    return entries;
}

void TExportHtml::ExportPage(TVantPage* APage, TJson& APages)
{
    // 1. The image file in the temp folder.
    ++FCurrentExportIndex;
    // Set before anything here can throw, so that a failure text names this page and not the one
    // before.
    FExportingTitle = APage->GetTitle();
    const QString temp = GetTempPath();
    // The page's ID serves as file name only when it is plain enough for one; otherwise a new GUID
    // does. An image left under the same name by an earlier export is removed below.
    const QString name = IsPlainCacheName(APage->GetID()) ? APage->GetID() : GetGUID();
    const QString fileName = temp + QLatin1Char('/') + name + QStringLiteral(".png");
    QDir().mkpath(temp);
    RemoveHtmlExisting(fileName);

    // 2. - 4. Progress, the settings of the platform, the render scale.
    DoExportProgress(APage);
    TVantPageWorker* worker = PageWorker();
    // Without a worker the page is treated as a desktop page. For other platforms the job's
    // settings themselves are changed, so they stay off for the pages that follow too.
    const TVantPlatform platform = worker ? worker->ProjectParams().VantPlatform : MtDesktop;
    if (platform != MtDesktop) {
        FExportSetting.Transparent = false;
        FExportSetting.ShowBorder = false;
    }
    // Set anew for each page, because TakeMadeScale may have lowered it for the previous one;
    // without this a single large page would shrink all later ones.
    FPageScale = FExportSetting.Scale;

    // 5. The snapshot with the data of its components.
    TVantPageCacheQueryParameter query(APage);
    query.Transparent = FExportSetting.Transparent;
    query.OnlyContent = !FExportSetting.ShowBorder;
    query.Scale = FPageScale;
    query.MaxImageSide = PageImageSideBound();
    query.IncludeOverBoundsCom = FExportSetting.IncludeOutComs;
    query.IsExportHtml = true;
    // Comment components are left out of the page image because they get images of their own in
    // step 6. The component data asked for below is what that step reads.
    query.IncludeComment = false;
    query.IncludeComData = true;
    const std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true);
    if (!entry)
        RaiseHtmlImageFailed(APage->GetTitle());
    // A page beyond the picture budget was drawn smaller: its data follow that scale.
    TakeMadeScale(APage, entry->Scale);
    WritePageImage(*entry, fileName);

    // 6. The page element.
    TVantBasePageDocument* document = APage->GetPageDocument();
    TJson page = TJson::object();
    page["id"] = HtmlUtf8(APage->GetID());
    page["title"] = HtmlUtf8(APage->GetTitle());
    // A local path in the temp folder at this point, not an address inside the package.
    page["URL"] = HtmlUtf8(fileName);
    // A page without a document still gets an element, with colour 0, an empty clip area and
    // "vertical".
    const TAlphaColor background = document ? document->GetBackgroundColor() : 0;
    page["background"] = HtmlUtf8(ColorToHTMLColor(background));
    const QRectF clip = document ? document->GetClipArea() : QRectF();
    const double s = FPageScale;
    // Edges, not a size, and in pixels of the image: a clip area at 10,20 of size 100 by 50 at
    // scale 2 gives "20,40,220,140". The scale used is the one the image was really made at, so
    // this must come after TakeMadeScale.
    page["bitmapClipAreaRect"] =
        HtmlJoinNumbers({clip.left() * s, clip.top() * s, clip.right() * s, clip.bottom() * s});
    page["orientation"] = document && document->GetScreenOrientation() == MoLandscape ? "horizontal" : "vertical";
    TJson comments = TJson::array();
    TJson links = TJson::array();
    TJson outer = TJson::array();
    for (const std::unique_ptr<TVantComCache>& item : entry->ComCacheItems()) {
        // A comment component carries its links and remark inside its own element. The continue at
        // the end of this branch keeps them from being listed a second time at page level.
        if (item->IsCommentCom) {
            const QImage bitmap = item->GetSnapBitmap();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            // A component image that is missing or cannot be encoded fails the export, rather than
            // leaving an element whose file does not exist.
            if (bitmap.isNull() || !buffer.open(QIODevice::WriteOnly) || !bitmap.save(&buffer, "PNG"))
                RaiseHtmlImageFailed(APage->GetTitle());
            // A new GUID per component keeps the images of one page, and of different pages, from
            // overwriting each other.
            const QString comFile = temp + QLatin1Char('/') + GetGUID() + QStringLiteral(".png");
            SaveFileSafely(comFile, bytes);
            TJson component = TJson::object();
            component["coords"] = HtmlRectText(item->BoundsRect);
            component["overBoundsComment"] = item->IsOverBoundsComment;
            component["URL"] = HtmlUtf8(comFile);
            component["linkData"] = LinkEntries(*item);
            TJson own = TJson::array();
            if (!item->RemarkText.isEmpty())
                own.push_back(RemarkEntry(*item));
            component["commentData"] = std::move(own);
            outer.push_back(std::move(component));
            continue;
        }
        if (!item->RemarkText.isEmpty())
            comments.push_back(RemarkEntry(*item));
        for (TJson& link : LinkEntries(*item))
            links.push_back(std::move(link));
    }
    page["commentData"] = std::move(comments);
    page["linkData"] = std::move(links);
    page["outerComponents"] = std::move(outer);
    // The same short form as the numbers in the texts: 1.6, not 1.600000023841858.
    page["scale"] = FloatText(FPageScale).toDouble();
    APages.push_back(std::move(page));
    // Gives the UI its turn once the page is complete, so a press of cancel here is seen by
    // ExportItems before its next item.
    ProcessMessages();
}

TExportHtmlOption TExportHtml::CreateExportHtmlOption()
{
    TExportHtmlOption option;
    const QString project = ProjectFileName();
    // A ZIP goes straight into the chosen folder, while loose files get a subfolder named after
    // the project. With "/out" and "Shop" that is "/out" with the archive name "Shop", or
    // "/out/Shop".
    option.TargetFolder = FExportSetting.IsCompressZip ? FExportSetting.TargetFloder
                                                       : FExportSetting.TargetFloder + QLatin1Char('/') + project;
    option.TargetHtmlName = QStringLiteral("index");
    option.IsZipPack = FExportSetting.IsCompressZip;
    option.IsProcessImageRes = true;
    option.IsShowFolderAfterExport = FExportSetting.IsOpenFloder;
    option.IsShowProgress = false;
    option.IsAllowViewOnPC = true;
    option.IsAddRuningExe = FExportSetting.IsAddRuningExe;
    option.ZIPFileName = project;
    option.LogoLocalPath = FExportSetting.RunCfg.FLogoPath;
    option.LogoZipPath = FExportSetting.RunCfg.FLogoZipPath;
    // The working folder is named by the cleaned project ID, not by the name, with "export" when
    // there is no project or nothing is left of the ID.
    QString id = FProjectManager ? VerifyFileName(FProjectManager->GetID()).trimmed() : QString();
    if (id.isEmpty())
        id = QStringLiteral("export");
    option.ExtractFolder = GetTempPath() + QLatin1Char('/') + id;
    return option;
}
