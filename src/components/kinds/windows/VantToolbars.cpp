/*
 * Sets up two kinds of toolbar: a stretchable picture on white, and a panel that fills itself with
 * icon-and-label pairs. The picture toolbar takes its size from the model's picture. The quick
 * toolbar denies the creation and deletion of children from its constructor on, so
 * doCreateNewComChildren() has to lift that ban for as long as it adds its own.
 */
#include "components/kinds/windows/VantToolbars.h"

#include <QPainter>

#include "assets/VantIconAsset.h"
#include "components/VantComModels.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/text/VantLabel.h"

namespace {

constexpr TAlphaColor QuickToolbarColor = 0xFFF2F2F2;
constexpr int QuickToolbarPairs = 4;
constexpr qreal QuickToolbarPairStep = 80;
constexpr qreal QuickToolbarLabelTop = 40;

} // namespace

// =======================================================================================
// TVantPictureToolbar

void TVantPictureToolbar::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSizeModes(TComSizeModes{SmHori});
    // Without a picture the size stays as the base class left it and no minimum is set.
    if (FModel && FModel->AssetBmp && !FModel->AssetBmp->isNull()) {
        const QSizeF size = FModel->AssetBmp->deviceIndependentSize();
        SetSize(size);
        SetMinSize(size);
    }
}

void TVantPictureToolbar::DrawComSkin(QPainter& ACanvas)
{
    // The white goes down first, so it shows through transparent parts of the picture.
    ACanvas.fillRect(LocalRect(), Qt::white);
    TVantComponent::DrawComSkin(ACanvas);
}

// =======================================================================================
// TVantQuickToolbar

TVantQuickToolbar::TVantQuickToolbar(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
    SetEditMode(emCreateDeleteChildDeny);
}

void TVantQuickToolbar::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    SetSize(QSizeF(300, static_cast<float>(GetDefaultBarHeight())));
}

void TVantQuickToolbar::doCreateNewComChildren()
{
    TVantPanelGroupBase::doCreateNewComChildren();
    SetColor(QuickToolbarColor);
    const TVantIconAsset* emoticon = FindIconAsset(QStringLiteral("Emoticon.png"));
    // The toolbar refuses new children from the user; its own pairs are let through.
    const bool force = IsForceCreateChild();
    SetIsForceCreateChild(true);
    qreal x = 0;
    // The pairs start at x 0, 80, 160 and 240, within the initial width of 300.
    for (int i = 0; i < QuickToolbarPairs; ++i) {
        // A child that could not be created is left out of its list, while x still advances, so
        // the other pairs keep their places.
        if (auto* icon = qobject_cast<TVantIcon*>(CreateNewCom(QStringLiteral("Icon"), QPointF(x, 0), false))) {
            icon->SetIconAsset(const_cast<TVantIconAsset*>(emoticon));
            icon->SetCanMove(false);
            FIconList.append(icon);
        }
        if (auto* label = qobject_cast<TVantLabel*>(
                CreateNewCom(QStringLiteral("Label"), QPointF(x, QuickToolbarLabelTop), false))) {
            label->SetText(QStringLiteral("文字"));
            label->SetCanMove(false);
            FLabelList.append(label);
        }
        x += QuickToolbarPairStep;
    }
    SetIsForceCreateChild(force);
}
