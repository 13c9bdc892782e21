/*
 * Edits one property of one component for its interactive states, in a callout panel that Open
 * builds anew. Popup looks at the component list in the builder and either closes the panel or
 * goes on to Open, which sizes and places the panel before filling it. AddRow then ties a check
 * box, an editor and a property object to one state; ticking the box changes that state and sends
 * it through the builder. Close only hides the panel, and the next Open or the destructor releases
 * it. The caller has to give the builder its components before calling Popup.
 */
#include "editor/proppanels/VantPropStatePanel.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <cmath>

#include "components/VantComStates.h"
#include "components/VantComponent.h"
#include "components/VantPropConsts.h"
#include "controls/HintManager.h"
#include "controls/RootUIManger.h"
#include "controls/dialogs/Alert.h"
#include "editor/inspector/VantPropertyBuilder.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"

namespace {

constexpr int KStatePanelWidth = 300;
// The height for up to two rows. Open adds 34 (22 + 2 * 6) for each further one, so three rows
// make 140 and four make 174.
constexpr int KStatePanelHeight = 106;
constexpr int KStateCalloutLength = 6;
constexpr int KStateCalloutWidth = 10;
constexpr int KStateTitleHeight = 20;
constexpr int KStateRowHeight = 22;
constexpr int KStateRowGap = 6;
constexpr TAlphaColor KStatePanelFill = 0xFF505050u;
constexpr TAlphaColor KStatePanelStroke = 0xFF494949u;

// The title bar: a click on it (not on its help button) closes the popup.
class TStateTitleBar : public QWidget {
public:
    TStateTitleBar(QWidget* AOwner, TVantPropStatePanel* AMaster) : QWidget(AOwner), FMaster(AMaster) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        const QRectF r = QRectF(rect());
        path.moveTo(r.left(), r.bottom() + 1);
        path.lineTo(r.left(), r.top() + 6);
        path.quadTo(r.left(), r.top(), r.left() + 6, r.top());
        path.lineTo(r.right() + 1 - 6, r.top());
        path.quadTo(r.right() + 1, r.top(), r.right() + 1, r.top() + 6);
        path.lineTo(r.right() + 1, r.bottom() + 1);
        path.closeSubpath();
        painter.fillPath(path, QColor::fromRgba(KStatePanelFill));
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        AEvent->accept();
        // Acting on a release inside the bar lets the user back out by dragging off it before
        // letting go.
        if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
            FMaster->Close();
    }

private:
    TVantPropStatePanel* FMaster;
};

void SetWhiteText(QWidget* AControl)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    AControl->setPalette(palette);
}

} // namespace

// =======================================================================================
// the callout panel

TMainPanel::TMainPanel(QWidget* AOwner) : TCalloutRectangle(AOwner)
{
    setObjectName(QStringLiteral("PropStatePanel"));
    SetFillColor(KStatePanelFill);
    SetStrokeColor(KStatePanelStroke);
    SetCalloutLength(KStateCalloutLength);
    SetCalloutWidth(KStateCalloutWidth);
    SetCalloutOffset(12);
}

// Box and arrow are united into one path before the stroke, so no line crosses the arrow's base.
// With an offset of 16 and a width of 10 the arrow spans x 16 to 26 and has its tip at 21.
void TMainPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel inwards puts the 1 wide line on pixel centres, which keeps the straight edges
    // sharp.
    const QRectF box = BoxRect().adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, Radius(), Radius());
    QPainterPath arrow;
    const qreal offset = CalloutOffset();
    if (CalloutPosition() == TCalloutPosition::Top) {
        arrow.moveTo(offset, box.top() + 1);
        arrow.lineTo(offset + CalloutWidth() / 2, box.top() - CalloutLength());
        arrow.lineTo(offset + CalloutWidth(), box.top() + 1);
    } else {
        arrow.moveTo(offset, box.bottom() - 1);
        arrow.lineTo(offset + CalloutWidth() / 2, box.bottom() + CalloutLength());
        arrow.lineTo(offset + CalloutWidth(), box.bottom() - 1);
    }
    arrow.closeSubpath();
    path = path.united(arrow);
    painter.setPen(QPen(QColor::fromRgba(StrokeColor()), 1));
    painter.setBrush(QColor::fromRgba(FillColor()));
    painter.drawPath(path);
}

// =======================================================================================
// the popup object

TVantPropStatePanel::TVantPropStatePanel() : FBuilder(std::make_unique<TPropertyValueBuidler>())
{
}

// The hub has to drop the hook before this object goes, or a later press would call into a
// destroyed object.
TVantPropStatePanel::~TVantPropStatePanel()
{
    if (FHooked)
        GetRootUIManger()->UnHookMouseDown(this, &TVantPropStatePanel::MouseDownHook);
    ReleasePanel();
}

TVantPropStatePanel* GetPropStatePanel()
{
    static TVantPropStatePanel* panel = [] {
        auto* made = new TVantPropStatePanel;
        // Goes with the application, before the widgets it may still own are gone.
        if (QCoreApplication::instance())
            made->setParent(QCoreApplication::instance());
        return made;
    }();
    return panel;
}

TStateButton* TVantPropStatePanel::SourceButton() const
{
    return FSourceButton;
}

// For a button the result is its own window or an ancestor of it, which mapTo in Open needs.
// Without a button it is the main form, which may be null.
QWidget* TVantPropStatePanel::MainForm(QWidget* AButton)
{
    QWidget* form = RootUIMainForm();
    if (form && AButton && form->isAncestorOf(AButton))
        return form;
    return AButton ? AButton->window() : form;
}

QString TVantPropStatePanel::HelpURL()
{
    QString site = GetAppOption().GetWebSiteURL().trimmed();
    if (site.isEmpty())
        return QString();
    // KHelpPath begins with a slash, so those at the end of the site address are dropped first;
    // two at the end still leave one at the join.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QLatin1String(KHelpPath);
}

QList<TStateCheckBox*> TVantPropStatePanel::CheckBoxes() const
{
    return FPanel ? FPanel->findChildren<TStateCheckBox*>() : QList<TStateCheckBox*>();
}

void TVantPropStatePanel::Popup(const QString& APropName, TStateButton* ASourceButton, const QPointF& APosition)
{
    const QList<TVantComponent*>& coms = FBuilder->ComList();
    if (coms.isEmpty())
        return;
    if (coms.size() > 1) {
        TAlert::Ok(QStringLiteral("请仅对一个组件设置交互状态。"));
        return;
    }
    // The same property again is a second click on its state button. MouseDownHook ignores presses
    // on that button; otherwise the press would close the panel and the click would open it again.
    if (FIsPopup && FPropertyName == APropName) {
        Close();
        return;
    }
    Open(APropName, ASourceButton, APosition);
}

void TVantPropStatePanel::Close()
{
    // Comes before the FIsPopup test, so a hook is released even if the popup already counts as
    // closed.
    if (FHooked) {
        GetRootUIManger()->UnHookMouseDown(this, &TVantPropStatePanel::MouseDownHook);
        FHooked = false;
    }
    if (!FIsPopup)
        return;
    if (FSourceButton)
        FSourceButton->RefreshFlag();
    if (FPanel)
        FPanel->hide();
    FIsPopup = false;
}

void TVantPropStatePanel::ReleasePanel()
{
    if (!FPanel)
        return;
    // FPanel is cleared first, so Panel() returns null from here on. deleteLater keeps the widget
    // until the event loop runs, so a handler inside the panel can still return.
    TMainPanel* panel = FPanel;
    FPanel = nullptr;
    panel->hide();
    panel->deleteLater();
}

void TVantPropStatePanel::Open(const QString& APropName, TStateButton* ASourceButton, const QPointF& APosition)
{
    // Refused while the builder has this flag up, because the steps below release the panel and
    // clear the property objects.
    if (FBuilder->IsPropNotifyPageWorker)
        return;
    TVantComponent* com = FBuilder->ComList().first();
    QWidget* form = MainForm(ASourceButton);
    if (!form)
        return;
    // Going straight from one property to another does not pass through Close, so the previous
    // button gets its flag refreshed here.
    if (FSourceButton && FSourceButton != ASourceButton)
        FSourceButton->RefreshFlag();
    FIsPopup = true;
    FSourceButton = ASourceButton;
    // Kept in the form's coordinates for MouseDownHook. Without a button it stays empty, and then
    // the hook closes nothing.
    FSourceButtonRect =
        ASourceButton ? QRectF(ASourceButton->mapTo(form, QPoint(0, 0)), QSizeF(ASourceButton->size())) : QRectF();
    FPropertyName = APropName;
    ReleasePanel();
    FBuilder->ClearPropObjects();

    auto* panel = new TMainPanel(form);
    panel->Master = this;
    FPanel = panel;
    FBuilder->Master = panel;
    const QList<TVantComStateReco>& states = com->StatesSupported();
    const int rows = int(states.size());
    panel->resize(KStatePanelWidth, KStatePanelHeight + std::max(0, rows - 2) * (KStateRowHeight + 2 * KStateRowGap));
    panel->hide();
    // Place needs the final height to choose a side, and the inner area below depends on the side
    // chosen, so the call has to stand between the two.
    Place(form, APosition, ASourceButton ? ASourceButton->width() : 0, ASourceButton ? ASourceButton->height() : 0);

    // The inner area: 1 inside the box, the callout's side 1 beyond the callout.
    const bool calloutTop = panel->CalloutPosition() == TCalloutPosition::Top;
    const int top = calloutTop ? KStateCalloutLength + 1 : 1;
    const int bottom = calloutTop ? 1 : KStateCalloutLength + 1;
    auto* inner = new QWidget(panel);
    inner->setObjectName(QStringLiteral("StateInner"));
    inner->setGeometry(1, top, panel->width() - 2, panel->height() - top - bottom);

    auto* titleBar = new TStateTitleBar(inner, this);
    titleBar->setObjectName(QStringLiteral("StateTitleBar"));
    titleBar->setGeometry(0, 0, inner->width(), KStateTitleHeight);
    auto* title = new QLabel(titleBar);
    title->setObjectName(QStringLiteral("StateTitle"));
    TPropMapEntry entry;
    const QString propTitle = GetPropNameEntry(APropName, entry) ? entry.Title : APropName;
    title->setText(QStringLiteral("状态 - ") + propTitle);
    SetWhiteText(title);
    title->setWordWrap(false);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    title->setGeometry(6, 0, inner->width() - 6 - 24 - 6, KStateTitleHeight);
    auto* help = new TUXSpeedButton(titleBar);
    help->setObjectName(QStringLiteral("StateHelpButton"));
    help->setGeometry(inner->width() - 6 - 24, 0, 24, KStateTitleHeight);
    help->SetBitmapSize(12);
    if (const QImage* picture = TResourceManager::GetPicRes(QStringLiteral("help")))
        help->SetBitmap(*picture);
    help->setCursor(Qt::PointingHandCursor);
    help->setFocusPolicy(Qt::NoFocus);
    GetHintManager()->SetHint(help, QStringLiteral("什么是交互状态"));
    const QString url = HelpURL();
    help->setVisible(!url.isEmpty());
    // The address is read again at the click, so a site setting changed while the panel is open is
    // followed. Whether the button shows is settled at opening.
    QObject::connect(help, &QAbstractButton::clicked, help, [] {
        const QString address = HelpURL();
        if (!address.isEmpty())
            QDesktopServices::openUrl(QUrl(address));
    });
    FHelpButton = help;

    // Starts at 26. With 6 added before a row and 28 after it, the rows lie at 32, 66, 100 and so
    // on.
    int y = KStateTitleHeight + KStateRowGap;
    for (const TVantComStateReco& state : states) {
        y += KStateRowGap;
        AddRow(inner, y, state.StateType, state.Caption);
        y += KStateRowHeight + KStateRowGap;
    }

    panel->show();
    panel->raise();
    GetRootUIManger()->HookMouseDown(this, &TVantPropStatePanel::MouseDownHook);
    FHooked = true;
}

void TVantPropStatePanel::AddRow(QWidget* AParent, int AY, const QString& AStateType, const QString& ACaption)
{
    TVantComponent* com = FBuilder->ComList().first();
    auto* row = new QWidget(AParent);
    row->setObjectName(QStringLiteral("StateRow_") + AStateType);
    row->setGeometry(0, AY, AParent->width(), KStateRowHeight);
    auto* box = new TStateCheckBox(row);
    box->setGeometry(6, 0, 24, KStateRowHeight);
    auto* layout = new TPropLayout(row);
    layout->setGeometry(6 + 24 + 6, 0, AParent->width() - (6 + 24 + 6) - 6, KStateRowHeight);
    auto* caption = new QLabel(ACaption, layout);
    caption->setFixedWidth(90);
    caption->setWordWrap(false);
    SetWhiteText(caption);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->RowLayout()->addWidget(caption);
    layout->RowLayout()->addSpacing(4);

    TVantComState* entry = com->States().FindItem(FPropertyName, AStateType);
    // Asked for once per row although the property is the same, because SetState below ties the
    // object to a single state.
    TVantPropObject* object = FBuilder->AddPropObjectToList(com, FPropertyName);
    // The row works on a copy of the stored entry. SetState comes before Build, so the editor is
    // built for an object that already has its state.
    if (object->IsSupportState) {
        auto state = std::make_unique<TVantComState>(FPropertyName, AStateType);
        if (entry) {
            state->IsChecked = entry->IsChecked;
            state->Value = entry->Value;
        }
        object->SetState(std::move(state));
    }
    FBuilder->Build(layout, object);
    // A state with no stored entry had nothing copied into it before Build. It starts unchecked,
    // with the value the object holds after Build.
    if (object->IsSupportState && !entry) {
        object->State()->IsChecked = false;
        object->State()->Value = object->Value;
    }
    box->Obj = object;
    box->ItemLayout = layout;
    const bool checked = object->State() && object->State()->IsChecked;
    // Setting the box from code must not count as the user's change: CheckBoxChanged returns while
    // this is false, and OnChange is attached last.
    FIsNeedCheckBoxChange = false;
    box->SetIsChecked(checked);
    layout->setEnabled(checked);
    FIsNeedCheckBoxChange = true;
    box->OnChange = [this, box](QObject*) { CheckBoxChanged(box); };
}

void TVantPropStatePanel::CheckBoxChanged(TStateCheckBox* ABox)
{
    if (!FIsNeedCheckBoxChange || !ABox->Obj)
        return;
    const bool checked = ABox->IsChecked();
    if (ABox->ItemLayout)
        ABox->ItemLayout->setEnabled(checked);
    if (TVantComState* state = ABox->Obj->State())
        state->IsChecked = checked;
    // Sent last, when the state already holds the new IsChecked.
    FBuilder->DispatchPropStateChange(ABox->Obj);
}

// APosition is the button's lower left corner in the form. In a form 1000 wide, x 800 would end at
// 1100, so the panel moves to 696; baseOffset is then 104, an 18 wide button adds 4, and the
// arrow's tip at 108 + 5 lands on 809, the middle of the button.
void TVantPropStatePanel::Place(QWidget* AForm, const QPointF& APosition, int AButtonWidth, int AButtonHeight)
{
    TMainPanel* panel = FPanel;
    if (!panel)
        return;
    const int clientWidth = AForm ? AForm->width() : 0;
    const int clientHeight = AForm ? AForm->height() : 0;
    qreal x = APosition.x();
    qreal y = APosition.y();
    if (y + panel->height() > clientHeight - 2) {
        y = APosition.y() - panel->height() - AButtonHeight;
        panel->SetCalloutPosition(TCalloutPosition::Bottom);
    } else {
        panel->SetCalloutPosition(TCalloutPosition::Top);
    }
    if (x + panel->width() > clientWidth - 4)
        x = clientWidth - panel->width() - 4;
    panel->move(int(std::round(x)), int(std::round(y)));
    qreal baseOffset = APosition.x() - panel->x();
    // With no shift, an 18 wide button would put the arrow at offset 4, in the rounded corner. So
    // the panel goes 12 left and the arrow 12 right. The 1 added on both sides is there because
    // qFuzzyCompare does not work against zero.
    if (qFuzzyCompare(APosition.x() + 1, panel->x() + 1)) {
        panel->move(panel->x() - 12, panel->y());
        baseOffset = 12;
    }
    panel->SetCalloutOffset(std::round((AButtonWidth - KStateCalloutWidth) / 2.0) + baseOffset);
}

void TVantPropStatePanel::MouseDownHook(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float AX, float AY)
{
    if (!FIsPopup || FSourceButtonRect.isEmpty())
        return;
    // AX and AY have to be in the form's coordinates, as the panel's geometry and the button's
    // rectangle are.
    const QPointF point(AX, AY);
    if (FPanel && QRectF(FPanel->geometry()).contains(point))
        return;
    if (FSourceButtonRect.contains(point))
        return;
    Close();
}
