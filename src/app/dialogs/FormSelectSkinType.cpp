/*
 * Lets the user pick one of two looks by clicking its picture and keeps the choice for the caller.
 * A left click on a preview runs its OnClick, which calls SelectSkin; that slides the chosen
 * picture up and the other back down, swaps shadows and underlines, and stores the value. MoveTo
 * does the sliding and keeps the animations in FAnimations as guarded pointers, because a replaced
 * animation is deleted later by the event loop. The constructor puts the wireframe look into its
 * chosen state directly, without a slide.
 */
#include "app/dialogs/FormSelectSkinType.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

#include "foundation/drawing/AppRes.h"

namespace {

// The previews stand side by side: the sketch one spans x 60 to 300, the wireframe one starts at
// 328, so 28 pixels stay free between them.
constexpr int KPreviewWidth = 240;
constexpr int KPreviewHeight = 150;
constexpr int KSketchLeft = 60;
constexpr int KWireframeLeft = 328;

QLabel* MakeLabel(QWidget* AParent, const char* AName, const QString& AStyle, const QRect& AGeometry,
                  Qt::Alignment AAlign = Qt::AlignHCenter | Qt::AlignVCenter)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setStyleSheet(AStyle);
    label->setAlignment(AAlign);
    label->setGeometry(AGeometry);
    return label;
}

// A null pointer from the resource manager becomes a null image, which TSkinPreview shows as an
// empty white box with its frame.
QImage PreviewPicture(const char* AName)
{
    const QImage* picture = TResourceManager::GetPicRes(QLatin1String(AName));
    return picture ? *picture : QImage();
}

} // namespace

TSkinPreview::TSkinPreview(const QImage& APicture, QWidget* AParent) : QWidget(AParent), FPicture(APicture)
{
    setCursor(Qt::PointingHandCursor);
}

void TSkinPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.fillRect(rect(), Qt::white);
    if (!FPicture.isNull())
        p.drawImage(QRectF(rect()), FPicture);
    p.setPen(QColor(0xE4, 0xE4, 0xE4));
    // A one-pixel pen draws the right and bottom edges just past the rectangle's size. For a 240 x
    // 150 preview the rectangle is cut to 239 x 149, so all four edges stay inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSkinPreview::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // Only a left release inside the picture counts, so dragging off it before letting go chooses
    // nothing. OnClick is tested because calling an empty std::function throws.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
        OnClick();
    QWidget::mouseReleaseEvent(AEvent);
}

TFrm_SelectSkinType::TFrm_SelectSkinType(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_SelectSkinType"));
    const QString heading = QStringLiteral("color: #333333; font-size: 16px; background: transparent;");
    const QString caption =
        QStringLiteral("color: #1A1A1A; font-size: 15px; font-weight: bold; background: transparent;");
    const QString note = QStringLiteral("color: #8C8C8C; font-size: 12px; background: transparent;");
    FLbl_Title = MakeLabel(this, "Lbl_Title", heading, QRect(60, 62, 500, 28), Qt::AlignLeft | Qt::AlignVCenter);

    FImg_Sketch = new TSkinPreview(PreviewPicture("skin_preview_sketch"), this);
    FImg_Sketch->setObjectName(QStringLiteral("Img_Sketch"));
    FImg_Sketch->setGeometry(KSketchLeft, KPreviewTop, KPreviewWidth, KPreviewHeight);
    FImg_Wireframe = new TSkinPreview(PreviewPicture("skin_preview_wireframe"), this);
    FImg_Wireframe->setObjectName(QStringLiteral("Img_Wireframe"));
    FImg_Wireframe->setGeometry(KWireframeLeft, KPreviewTop, KPreviewWidth, KPreviewHeight);
    for (TSkinPreview* preview : {FImg_Sketch, FImg_Wireframe}) {
        // Direction 90 (down), distance 18, opacity 0.1, softness 0.6.
        auto* shadow = new QGraphicsDropShadowEffect(preview);
        shadow->setOffset(0, 18);
        shadow->setBlurRadius(30);
        // An alpha of 26 out of 255 is the opacity of 0.1.
        shadow->setColor(QColor(0, 0, 0, 26));
        // The shadow is created once and later only switched on and off, so ShadowOf finds it on
        // both pictures whichever look is chosen.
        shadow->setEnabled(false);
        preview->setGraphicsEffect(shadow);
    }
    FImg_Sketch->OnClick = [this] { SelectSkin(McSketch); };
    FImg_Wireframe->OnClick = [this] { SelectSkin(McWireframe); };

    // The rows below hang on this value: the lines at 104 + 150 + 10 = 264, the captions at 278,
    // the notes at 302 and the closing hint at 340.
    const int lineTop = KPreviewTop + KPreviewHeight + 10;
    for (QWidget** line : {&FLine_Sketch, &FLine_Wireframe}) {
        *line = new QWidget(this);
        (*line)->setAttribute(Qt::WA_StyledBackground, true);
        (*line)->setStyleSheet(QStringLiteral("background-color: #41C7D6;"));
    }
    FLine_Sketch->setObjectName(QStringLiteral("Line_Sketch"));
    FLine_Sketch->setGeometry(KSketchLeft, lineTop, KPreviewWidth, 3);
    FLine_Wireframe->setObjectName(QStringLiteral("Line_Wireframe"));
    FLine_Wireframe->setGeometry(KWireframeLeft, lineTop, KPreviewWidth, 3);

    const int captionTop = lineTop + 14;
    FLbl_Sketch = MakeLabel(this, "Lbl_Sketch", caption, QRect(KSketchLeft, captionTop, KPreviewWidth, 22));
    FLbl_Wireframe = MakeLabel(this, "Lbl_Wireframe", caption, QRect(KWireframeLeft, captionTop, KPreviewWidth, 22));
    FLbl_SketchNote = MakeLabel(this, "Lbl_SketchNote", note, QRect(KSketchLeft, captionTop + 24, KPreviewWidth, 20));
    FLbl_WireframeNote =
        MakeLabel(this, "Lbl_WireframeNote", note, QRect(KWireframeLeft, captionTop + 24, KPreviewWidth, 20));
    FLbl_Later = MakeLabel(this, "Lbl_Later", note, QRect(60, captionTop + 62, 508, 20));

    // The window's own size, its shadow margins included.
    FIsAdjustSize = false;
    resize(700, 530);
    DoCreateInitia({BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    // On show the wireframe look is chosen.
    FImg_Wireframe->move(KWireframeLeft, KPreviewTop - KLift);
    // The picture already rests at 104 - 6 = 98. This agrees with FSelectedSkinType, which starts
    // as McWireframe, so closing without a click gives the look that is shown as chosen.
    ShadowOf(FImg_Wireframe)->setEnabled(true);
    FLine_Sketch->hide();
    FLine_Wireframe->show();
}

// The pictures and the animations are children of the dialog and are deleted only later, by the
// base destructors; stopping the slides first keeps them from moving pictures during that
// teardown.
TFrm_SelectSkinType::~TFrm_SelectSkinType()
{
    for (const QPointer<QPropertyAnimation>& animation : FAnimations)
        if (animation)
            animation->stop();
}

// Writes to the labels without a null test, so they must exist before this runs; only the OK
// button may be absent.
void TFrm_SelectSkinType::InitStringResource()
{
    TFrm_Dialog::InitStringResource();
    if (ButtonOK())
        ButtonOK()->setText(QStringLiteral("确定"));
    SetTitle(QStringLiteral("提示"));
    FLbl_Title->setText(QStringLiteral("请选择喜欢的风格："));
    FLbl_Sketch->setText(QStringLiteral("素描"));
    FLbl_Wireframe->setText(QStringLiteral("线框"));
    FLbl_SketchNote->setText(QStringLiteral("自然随意，折射灵感"));
    FLbl_WireframeNote->setText(QStringLiteral("简约严谨，彰显风范"));
    FLbl_Later->setText(QStringLiteral("之后，你也可以在“主菜单 -> 风格”中重新选择"));
}

// Gives null for a null preview or one without a drop shadow. SelectSkin uses the result unchecked
// and relies on the constructor having given both pictures one.
QGraphicsDropShadowEffect* TFrm_SelectSkinType::ShadowOf(TSkinPreview* APreview) const
{
    return APreview ? qobject_cast<QGraphicsDropShadowEffect*>(APreview->graphicsEffect()) : nullptr;
}

// Finished slides are listed too, since start() keeps a stopped animation by default; they go when
// MoveTo replaces them.
QList<QPropertyAnimation*> TFrm_SelectSkinType::Animations() const
{
    QList<QPropertyAnimation*> list;
    for (const QPointer<QPropertyAnimation>& animation : FAnimations)
        if (animation)
            list.append(animation);
    return list;
}

// Slides a picture from where it is now to the given top and leaves its x alone. An earlier slide
// of the same picture is stopped first, otherwise two animations would write "pos" in turn.
void TFrm_SelectSkinType::MoveTo(TSkinPreview* APreview, int ATop)
{
    for (const QPointer<QPropertyAnimation>& animation : FAnimations)
        if (animation && animation->targetObject() == APreview) {
            animation->stop();
            animation->deleteLater();
        }
    // deleteLater has not run yet, so the guarded pointers of the stopped slides are still set;
    // they are matched by their target, and those already null are dropped as well.
    FAnimations.removeIf([APreview](const QPointer<QPropertyAnimation>& AAnimation) {
        return !AAnimation || AAnimation->targetObject() == APreview;
    });
    // The lift is measured from the picture's first place, never added to where it is.
    auto* animation = new QPropertyAnimation(APreview, "pos", this);
    animation->setDuration(KSlideMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    // Starting at the current place avoids a jump when the choice changes in mid-slide: a picture
    // caught at 101 on its way to 98 goes back from 101 to 104.
    animation->setStartValue(APreview->pos());
    animation->setEndValue(QPoint(APreview->x(), ATop));
    FAnimations.append(animation);
    animation->start();
}

// Both tops are fixed values, so choosing the same look twice does no harm: its picture slides
// from 98 to 98. A value that is neither look changes nothing, the stored choice included.
void TFrm_SelectSkinType::SelectSkin(TVantComponentSkinType AValue)
{
    if (AValue != McSketch && AValue != McWireframe)
        return;
    const bool sketch = AValue == McSketch;
    TSkinPreview* chosen = sketch ? FImg_Sketch : FImg_Wireframe;
    TSkinPreview* other = sketch ? FImg_Wireframe : FImg_Sketch;
    MoveTo(chosen, KPreviewTop - KLift);
    MoveTo(other, KPreviewTop);
    ShadowOf(chosen)->setEnabled(true);
    ShadowOf(other)->setEnabled(false);
    (sketch ? FLine_Sketch : FLine_Wireframe)->show();
    (sketch ? FLine_Wireframe : FLine_Sketch)->hide();
    FSelectedSkinType = AValue;
}
