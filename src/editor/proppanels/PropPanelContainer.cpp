/*
 * Builds the inspector's panels, switches between them and passes loads, property states and
 * handlers on to them. Selecting components leads through LoadProperties, which brings back the
 * tabs and fills the link, size and common panels; a page leads through LoadPageProperties, which
 * puts the page panel in place of the tabs. Edits travel the other way, from a panel's builder
 * through the installed handler to the receiver. Several heights are set by hand rather than by a
 * layout, so Relayout and FitPropertyPanel have to run after a load or a change of width.
 */
#include "editor/proppanels/PropPanelContainer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "components/VantComponent.h"
#include "controls/HintManager.h"
#include "controls/tabs/UxTabButtons.h"
#include "editor/VantPageWorker.h"
#include "editor/inspector/FrameComLayout.h"
#include "editor/inspector/FramePageProperty.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "project/VantPageItem.h"

namespace {

// The box leaves its widget's size alone unless the caller turns on setWidgetResizable: the
// properties host is sized by FitPropertyPanel, while the layout content follows its scroll area.
QScrollArea* MakePropScrollBox(QWidget* AOwner, const QString& AName)
{
    auto* box = new QScrollArea(AOwner);
    box->setObjectName(AName);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return box;
}

} // namespace

// =======================================================================================
// the Links tab

TLinkContainer::TLinkContainer(QWidget* AOwner) : QScrollArea(AOwner), FContent(new QWidget)
{
    setObjectName(QStringLiteral("LinkContainer"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Relayout sets the content's size; a resizable widget would have it set by the scroll area as
    // well.
    setWidgetResizable(false);
    FContent->setObjectName(QStringLiteral("LinkContent"));
    FAniSelector = new TAniSelector(FContent);
    FAniSelector->setObjectName(QStringLiteral("AniSelector"));
    // FSettingAniType is raised while code sets the picker, so a value loaded from a component is
    // not reported as the user's choice.
    FAniSelector->OnItemSelectedChange = [this](QObject*, TAniSelectorItem* AItem) {
        if (!FSettingAniType && OnAniSelectedChange)
            OnAniSelectedChange(this, AItem);
    };
    FLinkPropPanel = new TLinkPropertyPanel(FContent);
    // OnPropertyChange is read when a change arrives, not now, so it may be assigned or replaced
    // after construction.
    FLinkPropPanel->Builder()->OnPropertyValueChange =
        [this](const QList<TVantComponent*>& ASender, const TPropInfo& AInfo, const QVariant& AValue,
               TVantComState* AState, std::unique_ptr<TUndoValue> AUndo, bool AIsUpdateSelection) {
            // A copy: the receiver may reload the panel, and with it the builder's list.
            const QList<TVantComponent*> sender = ASender;
            if (OnPropertyChange)
                OnPropertyChange(sender, AInfo, AValue, AState, std::move(AUndo), AIsUpdateSelection);
        };
    setWidget(FContent);
    // Has to come last: it fills the picker and places both panels, so they must exist.
    SetIsMobilePlatForm(false);
}

QString TLinkContainer::HintOf(TVantLinkAnimateType AType)
{
    switch (AType) {
    case AmNone:
        return QStringLiteral("无动画");
    case AmPushLeft:
        return QStringLiteral("向左推入");
    case AmPushRight:
        return QStringLiteral("向右推入");
    case AmPushUp:
        return QStringLiteral("向上推入");
    case AmPushDown:
        return QStringLiteral("向下推入");
    case AmSlideLeft:
        return QStringLiteral("向左滑入");
    case AmSlideRight:
        return QStringLiteral("向右滑入");
    case AmSlideUp:
        return QStringLiteral("向上滑入");
    case AmSlideDown:
        return QStringLiteral("向下滑入");
    case AmFade:
        return QStringLiteral("淡出");
    case AmIris:
        return QStringLiteral("扩展");
    }
    // A value with no case above gets an empty hint.
    return QString();
}

// Replaces the set of animations on offer, puts the previous choice back without reporting it, and
// lays the tab out again because the picker's height changes.
void TLinkContainer::SetIsMobilePlatForm(bool AValue)
{
    FIsMobilePlatForm = AValue;
    TVantLinkAnimateTypes types;
    if (AValue) {
        // Relies on the enumerators running without gaps from AmNone to AmIris; one added outside
        // that span would not be offered.
        for (int i = AmNone; i <= AmIris; ++i)
            types.insert(static_cast<TVantLinkAnimateType>(i));
    } else {
        types.insert(AmNone);
    }
    // Read before the set is replaced, so that the same choice can be set again afterwards.
    const TVantLinkAnimateType current = FAniSelector->AniType();
    FAniSelector->SetData(types);
    FSettingAniType = true;
    FAniSelector->SetAniType(current);
    FSettingAniType = false;
    // Relayout adds the picker's height even when it is hidden, so the height must really drop to
    // 0. The link panel then starts at 6 + 0 + 6 = 12, against 6 + 80 + 6 = 92 on mobile.
    FAniSelector->setFixedHeight(AValue ? 80 : 0);
    FAniSelector->setVisible(AValue);
    THintManager* hints = GetHintManager();
    // Hints belong to the tiles the picker holds now, so this must follow SetData.
    for (TAniSelectorItem* item : FAniSelector->Items())
        hints->SetHint(item, HintOf(item->AniType()));
    Relayout();
}

// Stacks the picker and the link panel by their present heights and sizes the content to their
// sum, which gives the scroll area its range. It does not measure the panels, so call it after
// anything that changes a height. With a viewport 300 wide the link panel starts at x = 6 and is
// 288 wide; below 12 the width stays at 0.
void TLinkContainer::Relayout()
{
    const int width = viewport()->width();
    int y = 6;
    FAniSelector->setGeometry(0, y, width, FAniSelector->height());
    y += FAniSelector->height() + 6;
    FLinkPropPanel->setGeometry(6, y, std::max(0, width - 12), FLinkPropPanel->height());
    y += FLinkPropPanel->height();
    FContent->resize(width, y);
}

void TLinkContainer::resizeEvent(QResizeEvent* AEvent)
{
    QScrollArea::resizeEvent(AEvent);
    Relayout();
}

void TLinkContainer::ActiveLinkPropPanel(const QList<TVantComponent*>& AComs)
{
    FLinkPropPanel->show();
    // The width is set before loading, so the properties are loaded into a panel of its final
    // width; Relayout comes after, to use the height the panel has once loaded.
    FLinkPropPanel->resize(std::max(0, viewport()->width() - 12), FLinkPropPanel->height());
    FLinkPropPanel->LoadProperties(AComs);
    Relayout();
}

void TLinkContainer::ActiveTargetLinkPanel(TVantPage* APage, const QList<TVantPage*>& APages,
                                           const QList<TVantComponent*>& AComs)
{
    Q_UNUSED(APage);
    Q_UNUSED(APages);
    // With no component or several, the picker keeps what it showed before.
    if (AComs.size() != 1)
        return;
    FSettingAniType = true;
    FAniSelector->SetAniType(AComs.first()->Links().Animate());
    FSettingAniType = false;
}

void TLinkContainer::Clear()
{
    FLinkPropPanel->ClearPropInspector();
}

void TLinkContainer::SetPropEnable(const QString& APropName, bool AEnabled)
{
    FLinkPropPanel->SetPropEnable(APropName, AEnabled);
}

void TLinkContainer::SetPropVisible(const QString& APropName, bool AVisible)
{
    FLinkPropPanel->SetPropVisible(APropName, AVisible);
    // The panel may have another height now, so the stack is placed again.
    Relayout();
}

void TLinkContainer::UpdateProperties(const QStringList& APropNames)
{
    FLinkPropPanel->UpdateProperties(APropNames);
}

// =======================================================================================
// the page's own properties

TPagePropertyPanel::TPagePropertyPanel(QWidget* AOwner) : QWidget(AOwner), FContent(new TFrame_PageProperty(this))
{
    setObjectName(QStringLiteral("PagePropertyPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FContent);
}

void TPagePropertyPanel::SetPage(TVantPage* APage)
{
    FPage = APage;
    FContent->SetPage(APage);
}

void TPagePropertyPanel::SetOnApply(TApplyPagePropertiesEvent AHandler)
{
    FContent->OnApply = std::move(AHandler);
}

// isVisibleTo stays true when only a parent was hidden, so the page is dropped when this panel
// itself is hidden and kept when the whole inspector merely disappears. DeActive covers that
// second case.
void TPagePropertyPanel::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    // A hidden panel holds no page (it may go while the panel is not shown).
    if (!isVisibleTo(parentWidget()) && FPage) {
        FPage = nullptr;
        FContent->SetPage(nullptr);
    }
}

QImage TPagePropertyPanel::MakeScreenshotWithNotScenceScale()
{
    return grab().toImage();
}

// A scale of zero or less, or an empty shot, returns the picture unscaled. The sides are cut to
// whole pixels but never below 1: 101 x 50 at 0.5 gives 50 x 25, and at 0.01 it gives 1 x 1.
QImage TPagePropertyPanel::MakeScreenshotScaleSize(float AScale)
{
    const QImage shot = grab().toImage();
    if (AScale <= 0 || shot.isNull())
        return shot;
    return shot.scaled(QSize(qMax(1, int(shot.width() * AScale)), qMax(1, int(shot.height() * AScale))),
                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// =======================================================================================
// the container

TVantPropPanelContainer::TVantPropPanelContainer(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("PropPanelContainer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // 1. the tab bar
    FHeadContainer = new QWidget(this);
    FHeadContainer->setObjectName(QStringLiteral("HeadContainer"));
    FHeadContainer->setFixedHeight(46);
    auto* headLayout = new QHBoxLayout(FHeadContainer);
    headLayout->setContentsMargins(0, 6, 0, 6);
    FSwitchBar = new TUxTabButtonBar(FHeadContainer);
    FSwitchBar->setObjectName(QStringLiteral("SwitchBar"));
    FSwitchBar->setFixedWidth(240);
    FSwitchBar->SetText(QStringLiteral("属性,布局,链接"));
    FSwitchBar->SetRadius(0);
    FSwitchBar->SetStyle(TUxTabButtonBarStyle::tsFlat);
    FSwitchBar->SetBottomLineVisible(true);
    headLayout->addStretch(1);
    headLayout->addWidget(FSwitchBar);
    headLayout->addStretch(1);
    // The tab's index is cast straight to the panel type, so the order of the names in SetText
    // must match the enumerators' values. The bar already shows the choice, hence false.
    FSwitchBar->OnSelected = [this](QObject*, int AIndex) {
        if (AIndex >= 0)
            ShowPanel(static_cast<TVantPanelType>(AIndex), false);
    };
    layout->addWidget(FHeadContainer);

    // 2. the Properties tab
    FPropLayout = new QWidget(this);
    FPropLayout->setObjectName(QStringLiteral("PropLayout"));
    auto* propLayout = new QVBoxLayout(FPropLayout);
    propLayout->setContentsMargins(0, 0, 0, 0);
    propLayout->setSpacing(0);
    // The size row: 18 in from the left, its rows placed by the panel itself.
    auto* sizePosRow = new QWidget(FPropLayout);
    sizePosRow->setFixedHeight(26);
    FSizePosPropPanel = new TSizePosPropertyPanel(sizePosRow);
    FSizePosPropPanel->setGeometry(18, 0, FSizePosPropPanel->width(), 26);
    propLayout->addWidget(sizePosRow);
    FPropPanelScrollBox = MakePropScrollBox(FPropLayout, QStringLiteral("PropPanelScrollBox"));
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    FPropPanelHost = new QWidget;
    FPropPanelHost->setObjectName(QStringLiteral("PropPanelHost"));
    FPropertyPanel = new TCommonPropertyPanel(FPropPanelHost);
    // The 6 above the panel is half of the 12 that FitPropertyPanel adds to the host; the other
    // half is left below.
    FPropertyPanel->move(0, 6);
    FPropPanelScrollBox->setWidget(FPropPanelHost);
    // Two sizes matter to FitPropertyPanel: the viewport's width, which also changes when the
    // scroll bar comes or goes, and the panel's own height, which changes with its rows. Both are
    // watched through eventFilter.
    FPropPanelScrollBox->viewport()->installEventFilter(this);
    FPropertyPanel->installEventFilter(this);
    propLayout->addWidget(FPropPanelScrollBox, 1);
    // The tab bodies share this column with equal stretch. ShowPanel keeps just one of them
    // visible, and that one takes the whole height under the bar.
    layout->addWidget(FPropLayout, 1);

    // 3. the Links tab
    FLinkContainer = new TLinkContainer(this);
    FLinkContainer->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(FLinkContainer, 1);

    // 4. the Layout tab
    FLayouPanelScrollbox = MakePropScrollBox(this, QStringLiteral("LayouPanelScrollbox"));
    // Here the content takes the viewport's width from the scroll area, and the stretch below the
    // panel keeps it at the top.
    FLayouPanelScrollbox->setWidgetResizable(true);
    auto* layoutContent = new QWidget;
    layoutContent->setObjectName(QStringLiteral("LayoutContent"));
    auto* contentLayout = new QVBoxLayout(layoutContent);
    contentLayout->setContentsMargins(6, 0, 6, 0);
    FLayoutPanel = new TLayoutPanel(layoutContent);
    contentLayout->addWidget(FLayoutPanel);
    contentLayout->addStretch(1);
    FLayouPanelScrollbox->setWidget(layoutContent);
    layout->addWidget(FLayouPanelScrollbox, 1);

    // The panels' grey behind everything (a palette, not a style sheet: a sheet would be
    // applied again to every editor of every load).
    for (QWidget* area :
         {static_cast<QWidget*>(this), FPropPanelScrollBox->viewport(), FPropPanelHost, FLinkContainer->viewport(),
          FLinkContainer->widget(), FLayouPanelScrollbox->viewport(), layoutContent}) {
        QPalette palette = area->palette();
        palette.setColor(QPalette::Window, QColor(0xE5, 0xE5, 0xE5));
        area->setPalette(palette);
        area->setAutoFillBackground(true);
    }

    // 5.
    ShowPanel(PtProperty, true);
}

// The child widgets outlive this body and are deleted by the base class, so the filters come off
// while this class's part of the object still exists.
TVantPropPanelContainer::~TVantPropPanelContainer()
{
    if (FPropPanelScrollBox)
        FPropPanelScrollBox->viewport()->removeEventFilter(this);
    if (FPropertyPanel)
        FPropertyPanel->removeEventFilter(this);
}

// Watches without consuming: the resize still reaches the widget it was meant for.
bool TVantPropPanelContainer::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::Resize &&
        (AWatched == FPropertyPanel || (FPropPanelScrollBox && AWatched == FPropPanelScrollBox->viewport())))
        FitPropertyPanel();
    return QWidget::eventFilter(AWatched, AEvent);
}

// Gives the panel the viewport's width and the host the panel's height plus 12, so a panel 300
// high makes a host of 312. Resizing the panel can send a resize event that comes back here
// through eventFilter; the width test ends that loop, since on the second pass the widths agree.
void TVantPropPanelContainer::FitPropertyPanel()
{
    if (!FPropertyPanel || !FPropPanelHost)
        return;
    const int width = FPropPanelScrollBox->viewport()->width();
    if (FPropertyPanel->width() != width)
        FPropertyPanel->resize(width, FPropertyPanel->height());
    FPropPanelHost->resize(width, FPropertyPanel->height() + 12);
}

// Shows the body of one tab and hides the others. AChangeBar is true when code picks the tab and
// the bar has to follow, false when the bar itself is the source.
void TVantPropPanelContainer::ShowPanel(TVantPanelType APanelType, bool AChangeBar)
{
    FPanelType = APanelType;
    if (AChangeBar) {
        // The handler is taken off while the index is set, so that a selection reported by the bar
        // does not run ShowPanel a second time, and is put back afterwards.
        const auto onSelected = std::move(FSwitchBar->OnSelected);
        FSwitchBar->OnSelected = nullptr;
        FSwitchBar->SetSelectedIndex(int(APanelType));
        FSwitchBar->OnSelected = onSelected;
    }
    FPropLayout->setVisible(APanelType == PtProperty);
    FLinkContainer->setVisible(APanelType == PtLinks);
    FLayouPanelScrollbox->setVisible(APanelType == PtLayout);
}

void TVantPropPanelContainer::ShowTabBar()
{
    FHeadContainer->setVisible(true);
    // The bar keeps its index while hidden, so the user returns to the tab last used; a negative
    // index, meaning none selected, falls back to the properties.
    const int selected = FSwitchBar->SelectedIndex();
    ShowPanel(selected >= 0 ? static_cast<TVantPanelType>(selected) : PtProperty, false);
    if (FPagePropertyPanel)
        FPagePropertyPanel->setVisible(false);
}

// Hides the bodies directly and leaves FPanelType and the bar's index alone, which is what lets
// ShowTabBar restore the same tab.
void TVantPropPanelContainer::HideTabBar()
{
    FHeadContainer->setVisible(false);
    FPropLayout->setVisible(false);
    FLinkContainer->setVisible(false);
    FLayouPanelScrollbox->setVisible(false);
    if (FPagePropertyPanel)
        FPagePropertyPanel->setVisible(true);
}

// Leaves the inspector as it is for an empty selection. Otherwise the tabs come back first, then
// each panel is loaded, and the heights are fitted once the rows are there.
void TVantPropPanelContainer::LoadProperties(TVantPage* ACurrentPage, const QList<TVantPage*>& APages,
                                             const QList<TVantComponent*>& AComs)
{
    if (AComs.isEmpty())
        return;
    show();
    ShowTabBar();
    // Drops the page outright rather than rely on a hide event having reached the panel.
    if (FPagePropertyPanel)
        FPagePropertyPanel->SetPage(nullptr);
    FLinkContainer->ActiveLinkPropPanel(AComs);
    FLinkContainer->ActiveTargetLinkPanel(ACurrentPage, APages, AComs);
    FSizePosPropPanel->LoadProperties(AComs);
    FPropertyPanel->LoadProperties(AComs);
    // Called directly because a panel on a hidden tab gets its resize event only when it is shown.
    FitPropertyPanel();
    UpdateLayoutSizing(AComs);
}

// A direction is enabled when more than one component is selected and each of them has that size
// mode. With two components, one having SmHori and SmVert and the other only SmHori, horizontal is
// enabled and vertical is not.
void TVantPropPanelContainer::UpdateLayoutSizing(const QList<TVantComponent*>& AComs)
{
    const bool several = AComs.size() > 1;
    // Starting from "several" makes an empty or single selection come out as false without a
    // separate test.
    bool hori = several;
    bool vert = several;
    for (const TVantComponent* com : AComs) {
        hori = hori && com->SizeModes().Contains(SmHori);
        vert = vert && com->SizeModes().Contains(SmVert);
    }
    FLayoutPanel->SetHSizingLayEnable(hori);
    FLayoutPanel->SetVSizingLayEnable(vert);
    // Hidden for exactly one component; an empty list would leave it visible, though
    // LoadProperties does not pass one.
    FLayoutPanel->SetSizingLayVisble(AComs.size() != 1);
}

// The page panel is built on first use and kept. It receives its page before HideTabBar makes it
// visible, so it does not appear empty first.
void TVantPropPanelContainer::LoadPageProperties(TVantPage* APage)
{
    show();
    if (!FPagePropertyPanel) {
        FPagePropertyPanel = new TPagePropertyPanel(this);
        // Hands over the handler known so far; SetOnPagePropApplyChange passes a later one on to
        // the existing panel.
        FPagePropertyPanel->SetOnApply(OnPagePropApplyChange);
        // The cast holds because the constructor installed a QVBoxLayout; replacing that layout
        // type means changing this line.
        static_cast<QVBoxLayout*>(layout())->addWidget(FPagePropertyPanel, 1);
    }
    FPagePropertyPanel->SetPage(APage);
    HideTabBar();
}

void TVantPropPanelContainer::CleanPropInspector()
{
    FPropertyPanel->ClearPropInspector();
    FSizePosPropPanel->ClearPropInspector();
    FLinkContainer->Clear();
}

void TVantPropPanelContainer::Active()
{
    show();
    update();
}

void TVantPropPanelContainer::DeActive()
{
    hide();
    // Hiding the container does not make the page panel drop its page, as its hideEvent tells a
    // hidden parent from being hidden itself. Without this it would keep pointing at a page that
    // may be deleted.
    if (FPagePropertyPanel)
        FPagePropertyPanel->SetPage(nullptr);
}

// The caller need not know which panel holds the property: the name goes to the common, size and
// link panels alike.
void TVantPropPanelContainer::SetPropEnable(const QString& APropName, bool AEnabled)
{
    FPropertyPanel->SetPropEnable(APropName, AEnabled);
    FSizePosPropPanel->SetPropEnable(APropName, AEnabled);
    FSizePosPropPanel->update();
    FLinkContainer->SetPropEnable(APropName, AEnabled);
}

void TVantPropPanelContainer::SetPropVisible(const QString& APropName, bool AVisible)
{
    FPropertyPanel->SetPropVisible(APropName, AVisible);
    FSizePosPropPanel->SetPropVisible(APropName, AVisible);
    FLinkContainer->SetPropVisible(APropName, AVisible);
}

void TVantPropPanelContainer::UpdateProperties(const QStringList& APropNames)
{
    FLinkContainer->UpdateProperties(APropNames);
    FSizePosPropPanel->UpdateProperties(APropNames);
    FPropertyPanel->UpdateProperties(APropNames);
}

// Supplies the size panel with the worker's area and offset, asked for at each use rather than
// stored. A null worker is allowed and counts as not mobile.
void TVantPropPanelContainer::SetPageWorker(TVantPageWorker* AWorker)
{
    FPageWorker = AWorker;
    // The callbacks hold a guarded pointer, so once the worker is deleted they give an empty area
    // and a zero offset instead of reaching into it.
    QPointer<TVantPageWorker> worker(AWorker);
    FSizePosPropPanel->Builder()->PositionArea = [worker] {
        return worker ? worker->GetComsAvailablePositionArea() : QRectF();
    };
    FSizePosPropPanel->Builder()->PositionOffset = [worker] {
        return worker && worker->ActiveGroup() ? worker->ActiveGroup()->PosOffset() : QPointF();
    };
    FPropertyPanel->resize(FPropPanelScrollBox->viewport()->width(), FPropertyPanel->height());
    FLinkContainer->SetIsMobilePlatForm(AWorker && AWorker->ProjectParams().IsMobilePlatform());
}

// Installs one handler for edits from the size, common and state panels and the Links tab. The
// handler is captured by value, so the caller's own object may go away.
void TVantPropPanelContainer::SetOnPropPanelValueChangeEvents(const TVantPropertyChangeEvent& AHandler)
{
    // The receiver may reload the panels, and with them the builder's list: it gets a copy.
    const TVantPropertyChangeEvent handler = [AHandler](const QList<TVantComponent*>& ASender, const TPropInfo& AInfo,
                                                        const QVariant& AValue, TVantComState* AState,
                                                        std::unique_ptr<TUndoValue> AUndo, bool AIsUpdateSelection) {
        const QList<TVantComponent*> sender = ASender;
        if (AHandler)
            AHandler(sender, AInfo, AValue, AState, std::move(AUndo), AIsUpdateSelection);
    };
    FSizePosPropPanel->Builder()->OnPropertyValueChange = handler;
    FPropertyPanel->Builder()->OnPropertyValueChange = handler;
    // The state panel is not a child of this container but is fetched through a global function,
    // so its edits are routed here too.
    GetPropStatePanel()->Builder()->OnPropertyValueChange = handler;
    // Passed on unwrapped: TLinkContainer already copies the list before it calls this.
    FLinkContainer->OnPropertyChange = AHandler;
}

void TVantPropPanelContainer::SetOnDeactiveShortCutEvents(const std::function<void(QObject*, bool)>& AHandler)
{
    FSizePosPropPanel->Builder()->OnDeactiveShortCut = AHandler;
    FPropertyPanel->Builder()->OnDeactiveShortCut = AHandler;
}

void TVantPropPanelContainer::SetOnReturnToPageEvents(const std::function<void()>& AHandler)
{
    FSizePosPropPanel->Builder()->OnReturnToPage = AHandler;
    FPropertyPanel->Builder()->OnReturnToPage = AHandler;
}

// Kept in the member as well, because the page panel may not exist yet; LoadPageProperties gives
// it the handler when it creates it.
void TVantPropPanelContainer::SetOnPagePropApplyChange(TApplyPagePropertiesEvent AHandler)
{
    OnPagePropApplyChange = std::move(AHandler);
    if (FPagePropertyPanel)
        FPagePropertyPanel->SetOnApply(OnPagePropApplyChange);
}
