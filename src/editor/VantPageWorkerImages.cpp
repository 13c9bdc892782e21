// The page worker's templates, library additions and page images: a template's components
// added at the page's scale, the selection, an image or a page handed to an asset library,
// and the page rendered into a thumbnail or a scaled screenshot.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <pugixml.hpp>

#include "components/ComSheetText.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "components/kinds/pictures/VantImage.h"
#include "controls/dialogs/Alert.h"
#include "editor/ComSheetPacker.h"
#include "editor/SnapshotHooks.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/library/VantAssetEntry.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/UiHooks.h"
#include "foundation/platform/AppUtils.h"
#include "project/VantPageDocument.h"

namespace {

constexpr qreal KLibraryThumbSide = 200;
constexpr qreal KPageThumbSide = 160;

// b / a; 1 when either is 0.
qreal TemplateRatio(qreal A, qreal B)
{
    // A template measured 375 wide on content 750 wide gives 2. Where the caller takes the smaller
    // of two ratios, a missing measure counts as 1, so it also caps the result at 1.
    return (A == 0 || B == 0) ? 1.0 : B / A;
}

// Paints a control with its children for the thumbnail routines; with AOnlyChildren set,
// only those of its direct children (the rest of the control's tree as it is).
class TWorkerPaintable : public IPaintableControl {
public:
    // Keeps plain pointers and takes no ownership, so the control and the listed children must
    // outlive this object. The callers build it on the stack for a single thumbnail.
    explicit TWorkerPaintable(TVantControl* AControl, QList<TVantControl*> AOnlyChildren = {})
        : FControl(AControl), FOnlyChildren(std::move(AOnlyChildren))
    {
    }
    QSizeF PaintSize() const override { return FControl->Size(); }
    QPointF PaintPosition() const override { return FControl->Position(); }
    void PaintTo(QPainter& APainter, const QRectF& ATarget) override
    {
        APainter.save();
        APainter.translate(ATarget.topLeft());
        const QSizeF size = FControl->Size();
        // Maps the control's own coordinates onto the target: a control of 800 by 600 painted into
        // 200 by 150 is scaled by 0.25 both ways. A control without width or height skips this,
        // which avoids a division by zero.
        if (size.width() > 0 && size.height() > 0)
            APainter.scale(ATarget.width() / size.width(), ATarget.height() / size.height());
        if (FOnlyChildren.isEmpty()) {
            FControl->PaintTo(APainter);
        } else {
            // The control's own surface is painted apart from its children, because PaintTo would
            // bring in the whole tree. The inner save and restore keep the opacity set here off
            // the children painted below.
            APainter.save();
            APainter.setOpacity(APainter.opacity() * FControl->Opacity());
            FControl->Paint(APainter);
            APainter.restore();
            // Read after the inner restore, so it holds the move and scale onto the target.
            // setWorldTransform replaces the painter's matrix, so each child has to be combined
            // with this base or it would land outside the picture.
            const QTransform base = APainter.worldTransform();
            for (TVantControl* child : FControl->Controls()) {
                // The list only filters: painting follows the order of Controls(), so the stacking
                // stays as in the editor whatever order the caller named the children in.
                if (!FOnlyChildren.contains(child) || !child->isVisible())
                    continue;
                APainter.save();
                APainter.setWorldTransform(child->LocalMatrix() * base);
                child->PaintTo(APainter);
                APainter.restore();
            }
        }
        APainter.restore();
    }

private:
    TVantControl* FControl;
    QList<TVantControl*> FOnlyChildren;
};

// Sets the page scale for the length of a scope, restoring it on every way out. The
// components read both sides (x and widths by the first, y and heights by the second):
// a template scales evenly.
class TPageScaleScope {
public:
    // FOld is initialised from the scale before the body overwrites it. The scale is held by
    // reference, so the referenced variable must outlive this scope.
    TPageScaleScope(QSizeF& AScale, qreal AValue) : FScale(AScale), FOld(AScale) { FScale = QSizeF(AValue, AValue); }
    ~TPageScaleScope() { FScale = FOld; }
    // Gives back the pair as it was, for a caller that needs the two sides to differ inside the
    // scope.
    QSizeF Old() const { return FOld; }

private:
    QSizeF& FScale;
    const QSizeF FOld;
};

// Called from catch blocks, so it reports and returns instead of throwing on. A missing file gets
// its own message, and every other exception gets a general one without its text.
void ShowAddToLibraryError(const std::exception& AError)
{
    if (dynamic_cast<const EFileNotFound*>(&AError))
        TAlert::Ok(QStringLiteral("无法找到该图片资源，请检查是否已经删除。"), QStringLiteral("提示"));
    else
        TAlert::Ok(QStringLiteral("抱歉，添加资源发生异常，请重启软件后再试！"), QStringLiteral("提示"));
}

// Wraps the XML node of one component in the library's root element, without going through the
// sheet packer. The text is what the node holds at the time of the call.
QString ImageSource(TVantComponent* ACom)
{
    return QStringLiteral("<") + KComLibraryRootName + QLatin1Char('>') + XmlNodeText(ACom->GetXmlNode()) +
        QStringLiteral("</") + KComLibraryRootName + QLatin1Char('>');
}

} // namespace

// =======================================================================================
// templates

bool TVantPageWorker::AddTemplate(const QString& APage)
{
    // Empty input throws, while a wrong platform, unreadable text or a failed creation shows a
    // message and returns false. Callers have to be ready for both.
    if (APage.isEmpty())
        throw TVantException(QStringLiteral("TVantPage data cannot be nil!"));
    if (!TAssetTools::ComparePlatform(APage, FProjectParams.VantPlatform)) {
        TAlert::Ok(QStringLiteral("模版的平台类型和当前项目不同，不能添加此模版。"), QStringLiteral("提示"));
        return false;
    }
    // A template is outside input: read as bounded as a pasted sheet.
    const QByteArray text = APage.toUtf8();
    pugi::xml_document doc;
    // The size is tested first, so text over the limit never reaches the parser. Either failure
    // leaves created false and ends in the message at the bottom.
    const bool parsed = text.size() <= KMaxComSheetBytes &&
        XmlLoadBounded(doc, text.constData(), size_t(text.size()), pugi::encoding_utf8);
    // Taken before anything is created: the clean-up below tells new components from old ones by
    // comparing with this list.
    const QList<TVantComponent*> before = FRootGroup->Items();
    bool created = false;
    if (parsed) {
        const pugi::xml_node root = doc.document_element();
        // Starts as the project's platform, which stands unless the name read from the attribute
        // replaces it.
        TVantPlatform platform = FProjectParams.VantPlatform;
        EnumValueFromName(XmlAttrText(root.attribute("platform")), platform);
        // Measures below 0 count as none: no template turns its components inside out.
        const int measureW = std::max(0, root.attribute("measureW").as_int(0));
        const int measureH = std::max(0, root.attribute("measureH").as_int(0));
        const QSizeF content = GetContentSize();
        qreal scale;
        if (platform == MtMobile || platform == MtPad) {
            // The smaller ratio makes the template fit both ways. A template of 375 by 667 on
            // content of 750 by 1000 gives 2 and about 1.5, so 1.5 is used and nothing runs past
            // the bottom.
            scale = std::min(TemplateRatio(measureW, RoundHalfEven(content.width())),
                             TemplateRatio(measureH, RoundHalfEven(content.height())));
        } else if (platform == MtWeb) {
            // Only the width decides here, so the height of a web template has no say in the
            // scale.
            scale = TemplateRatio(measureW, RoundHalfEven(content.width()));
        } else {
            // On other platforms the components keep the page's present scale, and the content
            // takes the template's size instead, provided both measures are above 0.
            scale = FPageScale.width();
            if (measureW > 0 && measureH > 0)
                SetContentSize(QSizeF(measureW, measureH), false);
        }
        const bool keepScale = !(platform == MtMobile || platform == MtPad || platform == MtWeb);
        try {
            // The scale must be in place while the components are created, since they read it
            // then. The scope sets both sides to one value.
            TPageScaleScope scope(FPageScale, keepScale ? FPageScale.width() : scale);
            // Puts back the exact former pair. A page scale of 1.5 by 1.2 would otherwise be 1.5
            // by 1.5 during the creation.
            if (keepScale)
                FPageScale = scope.Old();
            QList<TVantComponent*> list;
            FRootGroup->CreateComItemsByXMLNode(root.child("controls"), &list, QPointF(0, 0), zmAuto, false);
            created = true;
        } catch (const std::exception&) {
            // The scope has already restored the page scale when this runs. The exception stops
            // here so that a failed creation takes the same clean-up and message as text that did
            // not parse.
            created = false;
        }
    }
    if (created)
        return true;
    // Whatever this call made before it failed goes again.
    const QList<TVantComponent*> after = FRootGroup->Items();
    // Walks a list of its own, so deleting components does not disturb the loop. When parsing
    // failed nothing is new and nothing is deleted.
    for (TVantComponent* com : after) {
        if (!before.contains(com))
            FRootGroup->DeleteCom2(com, false, false, false);
    }
    ShowMessageBox(QStringLiteral("Load vantup data fail."), QString());
    return false;
}

// =======================================================================================
// library additions

void TVantPageWorker::AddComToLibrary(IVantAssetLib* AAssetComLib)
{
    if (!AAssetComLib)
        return;
    try {
        SavePageComsData(false);
        const QList<TVantComponent*> selection = FActiveGroup->SelItems();
        if (selection.isEmpty())
            return;
        TVantAssetEntry entry;
        entry.Source = GetComSheetPacker()->PackLibraryData(this, selection);
        const QImage shot = FActiveGroup->MakeScreenShotForSelComs();
        entry.Thumb = CreateThumbForBitmap(shot, QRectF(QPointF(0, 0), shot.size()),
                                           QSizeF(KLibraryThumbSide, KLibraryThumbSide));
        entry.VantPlatform = FProjectParams.VantPlatform;
        // The entry is handed over last, so an exception while packing or drawing leaves the
        // library as it was.
        AAssetComLib->Add(entry);
    } catch (const std::exception& error) {
        ShowAddToLibraryError(error);
    }
}

void TVantPageWorker::AddImageToLibrary(IVantAssetLib* AImageAssetLib)
{
    if (!AImageAssetLib)
        return;
    try {
        // Keep this ahead of reading the source: ImageSource takes whatever the component's XML
        // node holds at that moment.
        SavePageComsData(false);
        const QList<TVantComponent*> selection = FActiveGroup->SelItems();
        if (selection.isEmpty())
            return;
        // One component of another kind refuses the whole selection, before any entry is built.
        for (TVantComponent* com : selection) {
            if (!dynamic_cast<TVantImage*>(com)) {
                ShowMessageBox(QStringLiteral("有控件不是image控件，无法添加"), QString());
                return;
            }
        }
        TVantAssetEntry entry;
        entry.Source = ImageSource(selection.first());
        const QImage shot = FActiveGroup->MakeScreenShotForSelComs();
        entry.Thumb = CreateThumbForBitmap(shot, QRectF(QPointF(0, 0), shot.size()),
                                           QSizeF(KLibraryThumbSide, KLibraryThumbSide));
        entry.VantPlatform = FProjectParams.VantPlatform;
        AImageAssetLib->Add(entry);
    } catch (const std::exception& error) {
        ShowAddToLibraryError(error);
    }
}

// Places the picture on the page as a temporary component, takes its source and thumbnail from
// there, and deletes it again. The user's selection is not brought back: the call ends with
// nothing selected.
void TVantPageWorker::AddImageToLibrary(IVantAssetLib* AImageAssetLib, const QString& AFilename)
{
    if (!AImageAssetLib)
        return;
    SavePageComsData(false);
    FActiveGroup->SelNone();
    // The picture is taken from a copy in the temp folder: pages show no other local file.
    QString url = AFilename;
    const QFileInfo source(AFilename);
    // A web address or a missing file fails this test and is passed on unchanged, as is a file
    // that could not be copied.
    if (source.isFile()) {
        QDir().mkpath(GetTempPath());
        // A fresh unique name with the old suffix keeps two pictures of the same name apart;
        // QFile::copy does not overwrite an existing file.
        const QString copy =
            QDir(GetTempPath())
                .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + source.suffix());
        if (QFile::copy(AFilename, copy))
            url = copy;
    }
    // QPointer turns null if the component is destroyed meanwhile, which the test before the
    // deletion relies on. This call stands outside the try block, so its exceptions reach the
    // caller.
    QPointer<TVantComponent> image = FActiveGroup->ImportImage(url, QPointF(0, 0), false);
    if (!image)
        return;
    // The screenshot below is made of the selected components, so the new picture has to be the
    // only one selected.
    FActiveGroup->SelOneItem(image);
    try {
        TVantAssetEntry entry;
        entry.Source = ImageSource(image);
        const QImage shot = FActiveGroup->MakeScreenShotForSelComs();
        entry.Thumb = CreateThumbForBitmap(shot, QRectF(QPointF(0, 0), shot.size()),
                                           QSizeF(KLibraryThumbSide, KLibraryThumbSide));
        entry.VantPlatform = FProjectParams.VantPlatform;
        AImageAssetLib->Add(entry);
    } catch (const std::exception&) {
        // The picture simply does not join the library.
    }
    // Reached after success and after a caught failure alike, so the temporary component does not
    // stay on the page.
    if (image) {
        FActiveGroup->SelOneItem(image);
        FActiveGroup->DeleteCom2(image, false, false, false);
    }
    FActiveGroup->SelNone();
}

void TVantPageWorker::AddTemplateToLibrary(IVantAssetLib* ATemplateAssetLib, TVantPage* APage)
{
    if (!ATemplateAssetLib || !APage || !APage->GetPageDocument())
        return;
    try {
        SavePageComsData(false);
        TVantAssetEntry entry;
        entry.Source = APage->GetPageDocument()->WriteToString();
        FActiveGroup->SelNone();
        UpdateSelection(false);
        const QSizeF content = GetContentSize();
        const TVantPlatform platform = FProjectParams.VantPlatform;
        // Mobile pages show their whole content. Others are cropped to their components: with
        // components from (100, 100) to (500, 400), the thumbnail covers that area of 400 by 300.
        // Without a usable bound the whole content is taken.
        QRectF scope(QPointF(0, 0), content);
        if (!FProjectParams.IsMobilePlatform()) {
            const QRectF bound = GetComsValidBound();
            if (!bound.isEmpty())
                scope = bound;
        }
        TWorkerPaintable paintable(FRootGroup);
        const QImage thumb =
            CreateThumbnailInScope(&paintable, scope, QSizeF(KLibraryThumbSide, KLibraryThumbSide), 1, 0);
        // The root group is drawn first and the page's background colour is added to the finished
        // thumbnail.
        entry.Thumb = PaintBitmapBackground(thumb, APage->GetPageDocument()->GetBackgroundColor());
        entry.VantPlatform = platform;
        // Mobile templates record both sides and web templates only the width, the same split
        // AddTemplate uses to choose its scale. The max keeps a negative size from turning into a
        // huge unsigned number.
        if (FProjectParams.IsMobilePlatform()) {
            entry.Width = quint32(std::max(0, RoundHalfEven<int>(content.width())));
            entry.Height = quint32(std::max(0, RoundHalfEven<int>(content.height())));
        } else if (platform == MtWeb) {
            entry.Width = quint32(std::max(0, RoundHalfEven<int>(content.width())));
        }
        ATemplateAssetLib->Add(entry);
    } catch (const std::exception& error) {
        ShowAddToLibraryError(error);
    }
}

// =======================================================================================
// page images

QImage TVantPageWorker::CreatePageThumb()
{
    // The editor's state is noted before it is changed, so that a frame or grid that was already
    // hidden stays hidden afterwards.
    const bool frameShown = FSelFrame->Visible();
    const bool grid = FIsShowGrid;
    const QList<TVantComponent*> selection = FActiveGroup ? FActiveGroup->SelItems() : QList<TVantComponent*>();
    FSelFrame->SetVisible(false);
    // The same list is used to clear the flag after painting, so exactly the components marked
    // here are unmarked.
    for (TVantComponent* com : selection)
        com->SetIsMakingSnapShot(true);
    if (grid)
        SetIsShowGrid(false);
    QImage thumb;
    const QSizeF side(KPageThumbSide, KPageThumbSide);
    if (FProjectParams.VantPlatform == MtWeb || FProjectParams.VantPlatform == MtBlank) {
        // These pages are cropped to their components. An empty page falls back to the root
        // group's full area, so there is still an area to draw.
        QRectF scope = GetComsValidBound();
        if (scope.isEmpty())
            scope = FRootGroup->LocalRect();
        TWorkerPaintable paintable(FRootGroup);
        thumb = CreateThumbnailInScope(&paintable, scope, side, 1, 0);
    } else {
        // The page in its device frame; the editor's own layers over it (the scroll-area
        // marks and zones, the size handles) stay out of the picture.
        TWorkerPaintable paintable(this, {FShellFrame, FContent});
        thumb = CreateThumbnailInScope(&paintable, LocalRect(), side, 1, 0);
    }
    for (TVantComponent* com : selection)
        com->SetIsMakingSnapShot(false);
    FSelFrame->SetVisible(frameShown);
    if (grid)
        SetIsShowGrid(true);
    return thumb;
}

QImage TVantPageWorker::CreateScreenShotByScale(float AScale, TVantPage* APage, bool AOnlyContent, bool IsBgTransparent,
                                                bool IsAddBorder, bool IsIncludeOutComs, bool IsIncludeCommentComs,
                                                bool IsIncludeOutCommentComs)
{
    // Remembered because LoadPage may change the current page; the way back, after success or
    // failure, depends on it.
    TVantPage* shown = FCurrentPage;
    bool otherLoaded = false;
    try {
        FRootGroup->SelNone();
        UpdateSelection(false);
        // Has to run before another page is loaded in place of the one being shown.
        SavePageComsData(true);
        TPageShotOptions options;
        options.Scale = AScale;
        options.IsTransparentBackground = IsBgTransparent;
        options.IsIncludeBorderLine = IsAddBorder;
        options.IsIncludeDeviceShell = !AOnlyContent;
        options.IsIncludeOverBoundsComs = IsIncludeOutComs;
        options.IsIncludeCommentComs = IsIncludeCommentComs;
        options.IsIncludeOverBoundsCommentComs = IsIncludeOutCommentComs;
        // No page, or the one already shown, is captured directly by the return below, without any
        // loading.
        if (APage && APage != shown) {
            // Set before the load, so that a load failing half way also makes the catch block
            // return to the former page.
            otherLoaded = true;
            if (!LoadPage(APage, false, true))
                throw TVantException(QStringLiteral("ErrLoadPage"));
            const QImage image = SnapPageBitmap(this, options);
            // Cleared once the image is taken: the catch block reloads the former page only for a
            // failure in loading or capturing the other one.
            otherLoaded = false;
            // The image is already held by now, so the page can be swapped back. If no page was
            // shown before, the worker is emptied instead.
            if (shown)
                LoadPage(shown, false, true);
            else
                Clear(false, true);
            SavePageComsData(false);
            return image;
        }
        return SnapPageBitmap(this, options);
    } catch (const std::exception& error) {
        TVantLogger::LogException(QStringLiteral("TVantPageWorker.CreateScreenShotByScale"),
                                  QString::fromUtf8(error.what()));
        // The editor goes back to the page it showed.
        if (otherLoaded && shown && FCurrentPage != shown) {
            // A second failure is swallowed here, so the caller still gets the null image that
            // stands for a failed screenshot.
            try {
                LoadPage(shown, false, false);
            } catch (const std::exception&) {
            }
        }
        return QImage();
    }
}
