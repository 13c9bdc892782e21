#include "editor/VantPageWorker.h"
#include "editor/curves/CurvedLineAdjuster.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QMap>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <utility>
#include <pugixml.hpp>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantPropertyAccess.h"
#include "components/VantRootGroup.h"
#include "editor/ComXmlHelper.h"
#include "editor/CopyHelper.h"
#include "editor/VantLinkDragButtonBar.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/links/LinkTargetPageThumbPanel.h"
#include "editor/assist/AssistToolbar.h"
#include "editor/inspector/VantTextInputer.h"
#include "editor/shell/PageWorkerSizer.h"
#include "editor/shell/VantShellFrame.h"
#include "editor/undo/UndoCommands.h"
#include "editor/undo/UndoManager.h"
#include "editor/undo/UndoValues.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/bus/MessageCenter.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/settings/AppOption.h"
#include "project/ProjectIndex.h"
#include "project/ProjectXml.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"

namespace {

// b / a, and 1 when either is 0.
qreal PageWorkerRatio(qreal A, qreal B)
{
    return (A == 0 || B == 0) ? 1.0 : B / A;
}

// Sets a flag for the duration of a scope.
class TPageWorkerFlagScope {
public:
    explicit TPageWorkerFlagScope(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
    ~TPageWorkerFlagScope() { FFlag = false; }
    TPageWorkerFlagScope(const TPageWorkerFlagScope&) = delete;
    TPageWorkerFlagScope& operator=(const TPageWorkerFlagScope&) = delete;

private:
    bool& FFlag;
};

// Counts the use of masters in one root component's element: the element itself and
// every "control" element below it, each with a non-empty "masterID".
void ComputeMasterRef(const pugi::xml_node& AComNode, QMap<QString, int>& ACounts)
{
    auto count = [&ACounts](const pugi::xml_node& ANode) {
        const QString id = XmlAttrText(ANode.attribute("masterID"));
        if (!id.isEmpty())
            ++ACounts[id];
    };
    count(AComNode);
    for (const pugi::xml_node& node : ProjectXml::Descendants(AComNode, "control"))
        count(node);
}

TUndoRecord PageWorkerRecord(TUndoRecordKind AKind, const TUndoEntry& AEntry)
{
    TUndoRecord record;
    record.Kind = AKind;
    record.Entries.append(AEntry);
    return record;
}

} // namespace

// =======================================================================================
// construction and destruction

TVantPageWorker::TVantPageWorker(QObject* AOwner, const QSizeF& AViewAreaSize, const TVantProjectParams& AProjectParams)
{
    FScrollArea = qobject_cast<TVantPageWorkScrollArea*>(AOwner);
    if (!FScrollArea)
        throw TVantException(QStringLiteral("TVantPageWorker must be created in a TScrollArea container."));
    // The bottom-most control of the area: what the area adds later lies above it.
    FScrollArea->AreaControl()->InsertControl(this, 0);
    FScrollArea->SetWorker(this);
    SetVisible(false);
    FIsShowComLinkFlag =
        GetAppOption().Read(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app")).toBool();

    SetCurrentPageWorker(this);
    FUndoManager = new TUndoManager(this);
    FUndoManager->OnUndoHappened = [this](TUndoManager*) {
        // A shown assist toolbar reads the names and the colour the undo gave back.
        if (FAssistToolbar && FAssistToolbar->IsShown())
            RefreshAssistToolbar();
        if (OnContentChanged)
            OnContentChanged(nullptr, CcUndo);
    };
    SetCopyHelper(GetCopyHelper());

    FProjectParams = AProjectParams;
    SetViewAreaSize(AViewAreaSize);

    // The device frame, then the content with the root group on it.
    FShellFrame = new TVantShellFrame(this);
    FShellFrame->SetProjectPlatform(FProjectParams.VantPlatform);
    FShellFrame->SetScreenOrientation(FProjectParams.ScreenOrientation);
    FShellFrame->SetGridSize(FSnapGridSize);
    FShellFrame->SetGridColor(FGridLineColor);
    FShellFrame->SetIsShowGrid(FIsShowGrid);
    FShellFrame->SetPageworkerScale(1);
    FShellFrame->SetDefaultShellSize(FProjectParams.PageShellSize);
    FShellFrame->OnShellChange = [this](TVantShellFrame*) { DoShellFrameChange(); };
    FContent = new TVantPageWorkerContent(this);
    {
        TPageWorkerFlagScope changing(FIsCanChangeContentSize);
        FContent->SetSize(QSizeF(0, 0));
    }
    SetSize(QSizeF(0, 0));
    FRootGroup = new TVantRootGroup(FContent, this);
    FActiveGroup = FRootGroup;
    // Above the root group, hidden until something is selected.
    FSelFrame = new TVantSelectFrame(this, FContent);
    FPageWorkerSizer = new TPageWorkerSizer(this);
    // On the content, closed until one arrow or line is selected.
    FArrowCurveAdjuster = new TCurvedLineAdujster(this);
    CreateSnapAlignlines();
    CreateOverlays();
    // Entering a master shared with other pages asks first (not when undo or redo enters
    // it again: the user answered then); leaving one updates it.
    OnBeforeEditGroup = [this](QObject*, TVantGroup* AGroup, bool& ACanGoon, bool AIsAddUndo) {
        if (AGroup && AGroup->TypeID() == QLatin1String("Master") && AIsAddUndo && !IsRunningUndoCommand())
            ACanGoon = ConfirmMasterEdit(AGroup);
    };
    OnAfterEndEditGroup = [this](QObject*, TVantGroup* AGroup, bool&, bool) { MasterAfterEndEditGroup(AGroup); };

    FWorkerStatus = WsNormal;
}

TVantPageWorker::~TVantPageWorker()
{
    FWorkerStatus = WsDestroy;
    CloseGraffitiEdit();
    delete FTextInputer.data();
    delete FLinkTargetPagethumbPanel.data();
    try {
        Clear(false, true);
    } catch (...) {
        // Reported by Clear; nothing may leave a destructor.
    }
    // Forget both pages first: UnwatchPage keeps watching a page that is still shown or
    // remembered, and a page outliving its worker must not call it back.
    TVantPage* shown = FCurrentPage;
    TVantPage* remembered = FOldLoadPage;
    FCurrentPage = nullptr;
    FOldLoadPage = nullptr;
    UnwatchPage(shown);
    UnwatchPage(remembered);
    RemoveLinkDragButtonbars();
    FreeOverlays();
    // The root group's children still reach the worker while they go.
    delete FRootGroup;
    FRootGroup = nullptr;
    FActiveGroup = nullptr;
    delete FPageWorkerSizer;
    FPageWorkerSizer = nullptr;
    delete FContent; // the selection frame and the curve adjuster with it
    FSelFrame = nullptr;
    FArrowCurveAdjuster = nullptr;
    FContent = nullptr;
    delete FShellFrame;
    FShellFrame = nullptr;
    delete FUndoManager;
    FUndoManager = nullptr;
    if (CurrentPageWorker() == this)
        SetCurrentPageWorker(nullptr);
    if (FScrollArea && FScrollArea->Worker() == this)
        FScrollArea->SetWorker(nullptr);
}

// =======================================================================================
// watching pages

void TVantPageWorker::WatchPage(TVantPage* APage)
{
    if (APage)
        APage->RemoveFreeNotification(this);
}

void TVantPageWorker::UnwatchPage(TVantPage* APage)
{
    // The same page may be both shown and remembered.
    if (APage && APage != FCurrentPage && APage != FOldLoadPage)
        APage->FreeNotification(this);
}

void TVantPageWorker::SetCurrentPageField(TVantPage* APage)
{
    TVantPage* old = FCurrentPage;
    FCurrentPage = APage;
    ++FPageSerial;
    FMasterReloadIDs.clear();
    UnwatchPage(old);
    WatchPage(APage);
}

void TVantPageWorker::DoFreeNotification(TCommonInterfaced* ASender)
{
    if (FCurrentPage && static_cast<TCommonInterfaced*>(FCurrentPage) == ASender) {
        FCurrentPage = nullptr;
        if (FShellFrame)
            FShellFrame->SetCurrentPage(nullptr);
        // The components of a page that is gone can be written nowhere; left on the
        // canvas they would join the next page loaded.
        if (FRootGroup && FWorkerStatus == WsNormal) {
            DiscardLoadedComs();
            FWorkerStatus = WsNormal;
        }
    }
    if (FOldLoadPage && static_cast<TCommonInterfaced*>(FOldLoadPage) == ASender)
        FOldLoadPage = nullptr;
    if (FOldPageBeforePreivew && static_cast<TCommonInterfaced*>(FOldPageBeforePreivew) == ASender)
        FOldPageBeforePreivew = nullptr;
}

void TVantPageWorker::SavePageState()
{
    TVantPage* old = FOldLoadPage;
    FOldLoadPage = FCurrentPage;
    UnwatchPage(old);
    WatchPage(FOldLoadPage);
}

// =======================================================================================
// loading

bool TVantPageWorker::LoadPage(TVantPage* APage, bool ADelayFreeCom, bool ANeedSave)
{
    if (FIsPreview)
        throw TVantException(QStringLiteral("Can not use this method in preview state."));
    try {
        DoLoadPage(APage, ADelayFreeCom, ANeedSave);
    } catch (...) {
        if (OnError)
            OnError(this, QStringLiteral("ErrLoadPage"));
        return false;
    }
    return APage != nullptr;
}

bool TVantPageWorker::Reload()
{
    return LoadPage(FCurrentPage, false, false);
}

void TVantPageWorker::DoLoadPage(TVantPage* APage, bool ADelayFreeCom, bool ANeedSave)
{
    struct TStatusBack {
        TVantPageWorker* W;
        ~TStatusBack() { W->FWorkerStatus = WsNormal; }
    } statusBack{this};

    if (OnBeforePageLoad)
        OnBeforePageLoad(this, APage);
    TVantPage* left = FCurrentPage;
    Clear(ADelayFreeCom, ANeedSave);
    // The scene polishes added items from the event loop, and a removed item leaves an
    // empty place in its list of items to polish until then: page switches with no event
    // loop in between (scripted switches, exports) would grow that list and make every
    // removal search it. The scene's pending work is done now instead.
    if (QGraphicsScene* scene = FRootGroup->scene())
        QCoreApplication::sendPostedEvents(scene, QEvent::MetaCall);
    // The page left stays loaded, compactly, until it is shown again.
    if (left && left != APage && left->GetIsLoaded())
        if (TVantBasePageDocument* leftDocument = left->GetPageDocument())
            leftDocument->Compact();

    FWorkerStatus = WsLoadingPage;
    // What the load writes into the elements read in place of the page's (below), for the
    // page's own tree; a load that fails leaves there what it wrote all the same.
    QList<TLoadWrite> pageWrites;
    TVantBasePageDocument* writesDocument = nullptr;
    try {
        // A page kept since it was last checked is not walked for the limits again. A page
        // kept compactly stays so: its text is read once, into the components' element
        // store, and each component takes its element from there (moved) instead of a copy
        // out of the page's tree; the page's own attributes and parameters are read from
        // that reading meanwhile, and what the load writes into the components' elements
        // is written into the page's tree afterwards. Hence the page's tree is asked for
        // first: reading the page's parameters would read it back. Only the page's own
        // attributes and parameters are read or written before the components are made.
        TVantBasePageDocument* document = APage ? APage->GetPageDocument() : nullptr;
        // What the components leave of the reading goes once they are made (or fail).
        struct TTwinPlace {
            TVantBasePageDocument* Document;
            pugi::xml_node Place;
            void Remove()
            {
                if (Document)
                    Document->ReleaseTwin();
                if (Place)
                    Place.parent().remove_child(Place);
                Place = pugi::xml_node();
            }
            ~TTwinPlace() { Remove(); }
        } twinPlace{document, document ? FRootGroup->RenewElementStoreForLoad() : pugi::xml_node()};
        bool withinLimits = false;
        pugi::xml_node twin;
        // In preview the page is read flattened (its includes resolved), apart from its
        // own document, which the load leaves as it is.
        std::unique_ptr<pugi::xml_document> flattened;
        if (FIsPreview && document)
            flattened = TComXmlHelper::GetRealPageXmlSource(APage);
        const pugi::xml_node controls = flattened ? flattened->document_element().child("controls")
            : document                            ? document->ControlsForLoad(withinLimits, twinPlace.Place, &twin)
                                                  : pugi::xml_node();
        writesDocument = document;
        SetCurrentPageField(APage);
        FShellFrame->SetCurrentPage(APage);
        if (!APage)
            return;
        if (!document)
            throw EWorkerLoadPageException(QStringLiteral("The page has no document."));
        SetPageSizeForLoad(document->GetPageSize());
        UpdatePageDocument();

        QList<TVantComponent*> created;
        FRootGroup->CreateComItemsByXMLNode(controls, &created, QPointF(0, 0), zmForceEqual, false, FReloadKeepsTargets,
                                            withinLimits, twin, &pageWrites);
        if (flattened)
            pageWrites.clear();
        if (!pageWrites.isEmpty())
            ApplyLoadWrites(document->GetControlsData(), std::exchange(pageWrites, {}));
        twinPlace.Remove();
        FUndoManager->SetPageID(APage->GetID());
        SetComsPreview();
        if (OnAfterPageLoad)
            OnAfterPageLoad(this, APage);
    } catch (...) {
        if (!pageWrites.isEmpty() && writesDocument) {
            try {
                ApplyLoadWrites(writesDocument->GetControlsData(), pageWrites);
            } catch (...) {
                // The page could not be read back: it stays as it was kept.
            }
        }
        SetVisible(false);
        TVantLogger::Submit(QStringLiteral("TVantPageWorker.Load"));
        DiscardLoadedComs();
        SetCurrentPageField(nullptr);
        FShellFrame->SetCurrentPage(nullptr);
        throw EWorkerLoadPageException(QStringLiteral("Parse page XML data error!"));
    }
}

void TVantPageWorker::DiscardLoadedComs()
{
    // Deleting is allowed whatever is selected only while the worker clears its page.
    FWorkerStatus = WsClearingPage;
    RemoveLinkDragButtonbars();
    FSelFrame->HideFrame();
    try {
        FRootGroup->DestroyDelayedFreeComs();
        FRootGroup->DeleteAllComs(false, false);
    } catch (...) {
        // What cannot be removed is at least not written anywhere: the page is let go.
    }
}

void TVantPageWorker::SetComsPreview()
{
    // Every component is told, both ways: those that entered preview leave it (their
    // scroll layers go, open containers close); those just made ignore the state they have.
    // In preview each also hands its followed links to the worker's link event.
    QList<TVantComponent*> all;
    FRootGroup->GetAllChildComs(all);
    for (TVantComponent* com : std::as_const(all)) {
        com->SetIsPreview(FIsPreview);
        if (FIsPreview)
            com->OnTriggerLinkEvent = [this](TVantComponent* ASender, TVantLink* ALink) {
                if (OnTriggerLinkEvent)
                    OnTriggerLinkEvent(ASender, ALink);
            };
    }
    FRootGroup->SetIsPreview(FIsPreview);
}

void TVantPageWorker::SetPageSizeForLoad(const QSize& APageSize)
{
    const TShellPadding& pad = FShellFrame->Padding();
    QSizeF size;
    bool loading = true;
    if (static_cast<qint64>(APageSize.width()) * APageSize.height() <= 0) {
        if (FProjectParams.IsMobilePlatform()) {
            size = FProjectParams.DefaultPageSize();
            loading = !size.isEmpty();
            if (!loading)
                size = QSizeF(0, 0);
        } else if (FProjectParams.VantPlatform == MtWeb) {
            size = QSizeF(FProjectParams.PageShellSize.width(), 6000);
            FShellFrame->RefreshSize(size);
        } else {
            size = QSizeF(0, 0);
            loading = false;
        }
    } else {
        size = QSizeF(APageSize);
        const QSizeF framed = FIsPreview ? QSizeF(FProjectParams.DefaultPageSize()) : size;
        FShellFrame->RefreshSize(framed + QSizeF(pad.Right, pad.Bottom));
    }
    SetContentSize(size, loading);
}

void TVantPageWorker::UpdatePageDocument()
{
    TVantBasePageDocument* document = FCurrentPage ? FCurrentPage->GetPageDocument() : nullptr;
    if (!document)
        return;
    const QSizeF content = GetContentSize();
    if (FIsPreview) {
        FPageScale = QSizeF(1, 1);
    } else {
        const QSize page = document->GetPageSize();
        FPageScale = QSizeF(PageWorkerRatio(page.width(), RoundHalfEven(content.width())),
                            PageWorkerRatio(page.height(), RoundHalfEven(content.height())));
    }
    if (document->GetDefaultPageSize().isEmpty() && !FProjectParams.DefaultPageSize().isEmpty())
        document->SetDefaultPageSize(FProjectParams.DefaultPageSize());
    if (document->GetPageSize().isEmpty())
        document->SetPageSize(QSize(RoundHalfEven(content.width()), RoundHalfEven(content.height())));
    if (document->GetMobilePageScale() == 0)
        document->SetMobilePageScale(FProjectParams.PageScale);
}

// =======================================================================================
// clearing and saving

void TVantPageWorker::Clear(bool ADelayFreeCom, bool ANeedSave)
{
    // Pastes count again from the next page shown.
    GetCopyHelper()->ResetCounter();
    StopAutoScroll();
    // Snap candidates belong to the page that goes.
    FSnapAlignList.clear();
    if (!FCurrentPage)
        return;
    // Leaving an edited master updates it for every page: that runs while the page is
    // still whole, before the worker counts as clearing.
    if (ANeedSave && FWorkerStatus == WsNormal)
        EndEditAllGroup();
    // What was queued for the page that goes is dropped.
    ++FPageSerial;
    FMasterReloadIDs.clear();
    const TPageWorkerStatus entered = FWorkerStatus;
    FWorkerStatus = WsClearingPage;
    // A doodle being drawn on belongs to the page that goes.
    CloseGraffitiEdit();
    // The link bars point at links of components that go.
    RemoveLinkDragButtonbars();
    FSelFrame->HideFrame();
    // The bar served a component that goes with the page.
    HideAssistToolbar();
    try {
        // Components that run on their own (playing sliders) stop before the page goes.
        GetMessageCenter()->SendMessage(ClearPageWorkerMessage, static_cast<QObject*>(this));
        // A page that could not be written keeps its components on the canvas: deleting
        // them would lose what the user changed.
        if (ANeedSave && !SavePageComsData(true))
            throw TVantException(QStringLiteral("The page could not be saved."));
        ResetEditGroupState();
        FRootGroup->DestroyDelayedFreeComs();
        FRootGroup->DeleteAllComs(ADelayFreeCom, false);
        FUndoManager->ReleasePage(FCurrentPage->GetID());
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TVantPageWorker.Clear"));
        FWorkerStatus = entered == WsDestroy ? WsDestroy : WsNormal;
        throw;
    }
    // The closing clear of a worker that goes leaves it going.
    FWorkerStatus = entered == WsDestroy ? WsDestroy : WsNormal;
}

bool TVantPageWorker::SavePageComsData(bool AEndGroupEdit)
{
    if (!FCurrentPage)
        return true;
    // Children of an edited group sit in page coordinates until its editing ends.
    if (AEndGroupEdit)
        EndEditAllGroup();
    TVantBasePageDocument* document = FCurrentPage->GetPageDocument();
    // The new element is built apart and put in place only when complete: for a page kept
    // compactly, in the tree it is to have (the kept one with the element emptied), which
    // the page then takes as it is, without reading the page back; else apart, and copied.
    quint64 kept = 0;
    std::unique_ptr<pugi::xml_document> rewritten = document ? document->TreeToRewrite(kept) : nullptr;
    pugi::xml_document built;
    pugi::xml_node fresh = rewritten ? rewritten->document_element().child("controls") : built.append_child("controls");
    QMap<QString, int> masterCounts;
    pugi::xml_node controls;
    bool adopted = false;
    try {
        // A page file without the element gets one: the components are written all the same.
        if (!rewritten) {
            controls = document ? document->ControlsToRewrite() : pugi::xml_node();
            if (!controls)
                throw TVantException(QStringLiteral("The page has no document to write to."));
        }
        for (TVantComponent* com : FRootGroup->Items()) {
            pugi::xml_node element = fresh.append_child("control");
            com->PropertyToXML(element);
            ComputeMasterRef(element, masterCounts);
        }
        // A page read back meanwhile (by a component asking its values) is written as one.
        if (rewritten) {
            adopted = document->AdoptRewritten(rewritten, kept);
            if (!adopted)
                controls = document->ControlsToRewrite();
        }
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TVantPageWorker.SavePageComsData"));
        if (OnError)
            OnError(this, QStringLiteral("ErrSavePage"));
        return false;
    }

    if (adopted) {
        document->SetComponentCount(FRootGroup->GetComCount());
    } else {
        XmlClearNode(controls);
        document->SetComponentCount(FRootGroup->GetComCount());
        for (pugi::xml_node child = fresh.first_child(); child; child = child.next_sibling())
            controls.append_copy(child);
    }

    // The page is written; a master that the project no longer has is only reported.
    try {
        if (TVantProjectIndex* project = FCurrentPage->GetDocument())
            if (TVantMasterModule* masters = project->MasterModule())
                masters->RefreshReference(FCurrentPage->GetID(), masterCounts);
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TVantPageWorker.SavePageComsData"));
    }
    return true;
}

// =======================================================================================
// sizes

QSizeF TVantPageWorker::GetContentSize() const
{
    return FContent->Size();
}

void TVantPageWorker::SetContentSize(const QSizeF& AValue, bool AIsLoading)
{
    if ((AValue.width() == 0) != (AValue.height() == 0))
        throw TVantException(QStringLiteral("Invalid page size."));
    QSizeF shell;
    QSizeF oldSize;
    {
        TPageWorkerFlagScope changing(FIsCanChangeContentSize);
        oldSize = GetContentSize();
        const TShellPadding pad = FShellFrame->Padding();
        const QSizeF padSums(pad.Right, pad.Bottom);
        QSizeF content = AValue;
        TVantBasePageDocument* document = FCurrentPage ? FCurrentPage->GetPageDocument() : nullptr;
        if (FIsPreview) {
            shell = FShellFrame->ShellSize();
            if (document) {
                if (FProjectParams.IsMobilePlatform()) {
                    const QSizeF d = document->GetDefaultPageSize();
                    content = document->GetScreenOrientation() == FProjectParams.ScreenOrientation ? d : d.transposed();
                } else {
                    content = document->GetPageSize();
                }
            }
        } else if (!AValue.isEmpty()) {
            shell = AValue + padSums;
            if (AIsLoading && document && !document->GetPageSize().isEmpty())
                shell = QSizeF(document->GetPageSize()) + padSums;
        } else {
            shell = FShellFrame->ShellSize();
            content = FShellFrame->ContentSize();
        }
        FRootGroup->SetBounds(0, 0, content.width(), content.height());
        FContent->SetBounds(RoundHalfEven(pad.Left), RoundHalfEven(pad.Top), content.width(), content.height());
    }
    DoAdjustSize(shell, oldSize);
}

void TVantPageWorker::DoAdjustSize(const QSizeF& AShellSize, const QSizeF& AOldContentSize)
{
    SetSize(AShellSize);
    FShellFrame->SetSize(AShellSize);
    FShellFrame->FollowSize(AShellSize, GetContentSize());
    FProjectParams.PageShellSize = Size();
    if (OnContentSizeChanging)
        OnContentSizeChanging(this);
    if (!FIsAutoScrolling && !FIsPreview && OnContentSizeChanged) {
        const QSizeF now = GetContentSize();
        OnContentSizeChanged(this, AOldContentSize.width(), AOldContentSize.height(), now.width(), now.height());
    }
    ContentChanged(CcContentPropChanged, this);
}

void TVantPageWorker::RefreshSize(const QPointF& ASize)
{
    FShellFrame->RefreshSize(QSizeF(ASize.x(), ASize.y()));
    const TShellPadding& pad = FShellFrame->Padding();
    SetContentSize(QSizeF(ASize.x() - pad.Right, ASize.y() - std::ceil(pad.Bottom)), false);
}

void TVantPageWorker::SetViewAreaSize(const QSizeF& AValue)
{
    if (AValue.width() == 0 || AValue.height() == 0)
        return;
    FViewAreaSize = AValue;
    // A low area keeps its proportions when it is raised.
    if (FProjectParams.IsMobilePlatform() && AValue.height() < 700)
        FViewAreaSize = QSizeF(AValue.width() * 700 / AValue.height(), 700);
}

// =======================================================================================
// notifications

void TVantPageWorker::DispatchPropertiesChange(const QStringList& APropNames, bool AForceUpdate)
{
    if (!DispatchesPropertyChanges())
        return;
    const QList<TVantComponent*> selection = FActiveGroup ? FActiveGroup->SelItems() : QList<TVantComponent*>();
    if (AForceUpdate || !IsValueFromInspector) {
        if (OnComPropertiesChange)
            OnComPropertiesChange(selection, APropNames);
        ContentChanged(CcComProperyChanged, this);
        return;
    }
    if (selection.size() == 1 &&
        (APropNames.contains(QStringLiteral("IsAutoSize")) || APropNames.contains(QStringLiteral("SizeLocked"))) &&
        OnComProperitesEnableChanged) {
        const TComSizeModes modes = selection.first()->SizeModes();
        OnComProperitesEnableChanged(FActiveGroup, QStringLiteral("Width"), modes.Contains(SmHori));
        OnComProperitesEnableChanged(FActiveGroup, QStringLiteral("Height"), modes.Contains(SmVert));
    }
}

void TVantPageWorker::DispatchLibraryChange(TLibType ALibType)
{
    if (OnLibraryChange)
        OnLibraryChange(ALibType);
}

void TVantPageWorker::ContentChanged(TPageContentChangedType AType, QObject* ASender)
{
    if (OnContentChanged)
        OnContentChanged(ASender ? ASender : this, AType);
}

void TVantPageWorker::UpdateInteractiveFaceData()
{
    if (OnComInteractiveDataChanged)
        OnComInteractiveDataChanged(this);
}

void TVantPageWorker::SetIsShowComLinkFlag(bool AValue)
{
    FIsShowComLinkFlag = AValue;
    // Every component of the page, through its groups, shows or hides its flags at once;
    // those made later take the stored setting.
    if (FRootGroup) {
        QList<TVantComponent*> all;
        FRootGroup->GetAllChildComs(all);
        for (TVantComponent* com : std::as_const(all)) {
            if (!com || com == FRootGroup)
                continue;
            com->SetLinkFlagVisible(AValue);
            com->SetRemarkFlagVisible(AValue);
            com->SetInteractiveFlagVisible(AValue);
        }
    }
    if (OnComLinkFlagVisibleChanged)
        OnComLinkFlagVisibleChanged(this);
}

void TVantPageWorker::SetScrollClipWorkerVisible(bool AValue)
{
    FScrollClipWorkerVisible = AValue;
    if (FProjectParams.IsMobilePlatform() && OnChangeClipManagerVisible)
        OnChangeClipManagerVisible(this);
}

void TVantPageWorker::SetBackgroundColor(TAlphaColor AValue)
{
    FBackgroundColor = AValue;
    Repaint();
}

void TVantPageWorker::SetContentBorderColor(TAlphaColor AValue)
{
    FContentBorderColor = AValue;
    Repaint();
}

// =======================================================================================
// placing components

QRectF TVantPageWorker::GetComsAvailablePositionArea() const
{
    const QPointF workerOrigin = FContent->mapFromItem(this, QPointF(0, 0));
    const QPointF areaOrigin = FContent->mapFromItem(FScrollArea->AreaControl(), QPointF(0, 0));
    QRectF area(std::min(workerOrigin.x(), areaOrigin.x()), std::min(workerOrigin.y(), areaOrigin.y()), 0, 0);
    area.setSize(FScrollArea->ContentSize());
    const bool centred = FProjectParams.IsMobilePlatform() || FProjectParams.VantPlatform == MtWeb;
    if (ScaleX() < 1 && centred)
        area.moveLeft((FContent->Width() - area.width()) / 2);
    return area;
}

QSizeF TVantPageWorker::ScrollExtent() const
{
    QSizeF extent = Size();
    // The worker binds itself to the area before its root group is made.
    if (FIsPreview || !FRootGroup)
        return extent;
    for (const TVantComponent* com : FRootGroup->Items()) {
        const QRectF r = com->mapRectToItem(this, com->LocalRect());
        if (!std::isfinite(r.right()) || !std::isfinite(r.bottom()))
            continue;
        extent = extent.expandedTo(QSizeF(r.right() + FAreaHoriMargin, r.bottom() + FAreaHoriMargin));
    }
    return extent;
}

// =======================================================================================
// undo records

void TVantPageWorker::AddUndoRecord(const TUndoRecord& ARecord)
{
    if (!ARecord.HoldsChange())
        return;
    if (FUndoStepDepth > 0) {
        FUndoStepParts.push_back({ARecord, nullptr});
        return;
    }
    if (OnUndoRecord)
        OnUndoRecord(ARecord);
    FUndoManager->AddRecord(ARecord);
}

void TVantPageWorker::AddUndoCommand(std::unique_ptr<TCommandBase> ACmd)
{
    if (!ACmd)
        return;
    if (FUndoStepDepth > 0) {
        FUndoStepParts.push_back({TUndoRecord(), std::move(ACmd)});
        return;
    }
    FUndoManager->AddCommand(std::move(ACmd));
}

void TVantPageWorker::EndUndoStep()
{
    if (FUndoStepDepth == 0 || --FUndoStepDepth > 0)
        return;
    std::vector<TUndoStepPart> parts = std::exchange(FUndoStepParts, {});
    if (parts.empty())
        return;
    // Called from scopes that end: a failure is logged, never passed on.
    try {
        const bool recordsOnly = std::none_of(parts.cbegin(), parts.cend(),
                                              [](const TUndoStepPart& APart) { return APart.Command != nullptr; });
        if (recordsOnly) {
            TUndoRecord step = parts.front().Record;
            if (parts.size() > 1) {
                step = TUndoRecord();
                step.Kind = UrCompound;
                for (const TUndoStepPart& part : parts)
                    step.SubRecords.append(part.Record);
            }
            AddUndoRecord(step);
            return;
        }
        // A command of the editor's own among them: one array of commands, in order.
        auto array = std::make_unique<TCmdArray>();
        for (TUndoStepPart& part : parts) {
            if (!part.Command && OnUndoRecord)
                OnUndoRecord(part.Record);
            array->AddCommand(part.Command ? std::move(part.Command) : MakeUndoCommand(part.Record));
        }
        FUndoManager->AddCommand(std::move(array));
    } catch (const std::exception& e) {
        qWarning() << "An editing step could not be recorded for undo:" << e.what();
    }
}

void TVantPageWorker::AddComponentToOrderCmd(TVantComponent* ACom, int AOldZOrder)
{
    if (!ACom)
        return;
    TUndoEntry entry = UndoEntryOf(ACom, false);
    entry.OldZOrder = AOldZOrder;
    entry.NewZOrder = ACom->ZOrder();
    AddUndoRecord(PageWorkerRecord(UrOrder, entry));
}

void TVantPageWorker::AddComponentToPropertyCmd(TVantComponent* ACom, const QString& APropName,
                                                const QVariant& AOldValue, const QVariant& ANewValue)
{
    if (!ACom || UndoValuesEqual(AOldValue, ANewValue) || !TVantPropertyResolver::Find(ACom, APropName).IsValid())
        return;
    TUndoEntry entry = UndoEntryOf(ACom, false);
    entry.PropName = APropName;
    entry.OldValue = AOldValue;
    entry.NewValue = ANewValue;
    AddUndoRecord(PageWorkerRecord(UrProperty, entry));
}

void TVantPageWorker::AddComponentToAddCmd(TVantComponent* ACom)
{
    if (ACom)
        AddUndoRecord(PageWorkerRecord(UrAdd, UndoEntryOf(ACom, true)));
}

void TVantPageWorker::AddComponentToLockCmd(TVantComponent* ACom, TLockType ALockType)
{
    AddLockRecord(ACom, ALockType, UrLock, QStringLiteral("Locked"));
}

void TVantPageWorker::AddComponentToLockSizeCmd(TVantComponent* ACom, TLockType ALockType)
{
    AddLockRecord(ACom, ALockType, UrLockSize, QStringLiteral("SizeLocked"));
}

void TVantPageWorker::AddLockRecord(TVantComponent* ACom, TLockType ALockType, TUndoRecordKind AKind,
                                    const QString& APropName)
{
    if (!ACom)
        return;
    TUndoEntry entry = UndoEntryOf(ACom, false);
    entry.PropName = APropName;
    entry.OldValue = ALockType == LtUnLock;
    entry.NewValue = ALockType == LtLock;
    TUndoRecord record = PageWorkerRecord(AKind, entry);
    record.LockType = ALockType;
    AddUndoRecord(record);
}

// =======================================================================================
// control

float TVantPageWorker::GetGripSize2() const
{
    return FGripSize / (ScaleX() == 0 ? 1.0f : ScaleX());
}

QRectF TVantPageWorker::GetAbsoluteRect() const
{
    const float zoom = ScaleX() == 0 ? 1.0f : ScaleX();
    const qreal d = (GetGripSize2() + 4) / zoom;
    return TSizeMoveControl::GetAbsoluteRect().adjusted(-d, -d, d, d);
}

void TVantPageWorker::DoMouseLeave()
{
    TSizeMoveControl::DoMouseLeave();
    unsetCursor();
}
