#pragma once
// The group classes the containers stand on. A childable group builds its own default
// children when the user creates it (never when it is read: the element holds them). A
// panel group draws a background and, while it is edited, a dashed outline, and keeps
// its children in its own coordinates, cut at its rectangle. An invisible interactive
// container stays closed on the page, a small labelled card, and opens over the page
// while it is edited or when an interaction opens it in preview.

#include <QBrush>
#include <QPen>

#include "components/VantGroup.h"

// The prompts of an empty panel: while it is edited, and while it waits to be.
const QString& PanelEditingPrompt();
const QString& PanelIdlePrompt();
// Draws a prompt centred and wrapped in ARect at the canvas's opacity: black on a light
// ABackColor, white on a dark one.
void DrawPanelPrompt(QPainter& ACanvas, const QRectF& ARect, const QString& AText, TAlphaColor ABackColor);

class TVantCreateChildableGroup : public TVantGroup {
    Q_OBJECT

public:
    TVantCreateChildableGroup(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // The inherited step, then the default children.
    void DoCreatedAsNew() override;
    // Makes the default children of a group the user has just created; none here.
    virtual void doCreateNewComChildren() {}
};

// A plain group that may stay empty.
class TVantCanEmptyGroup : public TVantCreateChildableGroup {
    Q_OBJECT

public:
    TVantCanEmptyGroup(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
};

class TVantPanelGroupBase : public TVantCreateChildableGroup {
    Q_OBJECT
    Q_PROPERTY(float Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(QBrush Fill READ Fill)
    Q_PROPERTY(QPen Stroke READ Stroke)
    Q_PROPERTY(bool BackgroundVisible READ BackgroundVisible WRITE SetBackgroundVisible)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)

public:
    TVantPanelGroupBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    float Radius() const { return FRadius; }
    void SetRadius(float AValue);
    QBrush Fill() const { return FFill; }
    QPen Stroke() const { return FStroke; }
    bool BackgroundVisible() const { return FBackgroundVisible; }
    void SetBackgroundVisible(bool AValue);

    // The background (unless hidden or colour 0) and, outside preview, the dashed
    // outline inside the rectangle.
    void DrawFace(QPainter& ACanvas) override;
    // Leaving editing cuts the children again; entering shows them whole (the parent
    // panel's too) and lays each child out once more.
    void DoEditingChanged(bool AValue) override;
    // The corner radius is not kept with the page: the inspector does not offer it.
    void UpdateInspectorProps() override;

protected:
    void DoInitialize() override;

    float FRadius = 0;
    QBrush FFill;
    QPen FStroke;
    bool FBackgroundVisible = true;
};

class TVantInvisualInteractiveCom : public TVantCreateChildableGroup {
    Q_OBJECT

public:
    TVantInvisualInteractiveCom(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // The card's size.
    static constexpr float CardSize = 46;

    bool IsOpened() const { return FIsOpened; }
    // The bounds the container had while closed.
    QRectF OldBound() const { return FOldBound; }
    // Covers the editing rectangle with the children shown; nothing when open.
    virtual void Open();
    // Back to the card with the children hidden; nothing when closed.
    virtual void Close();

    void DoEditingChanged(bool AValue) override;
    void DoPreviewModeChanged(bool AValue) override;
    void DoBeforeStartInteraction() override;
    bool doBeforeSkipPage() override;
    void UpdateInspectorProps() override;
    // Widened to take in the caption under the card.
    QRectF GetAbsoluteRect() const override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    // The card and its caption while closed outside preview.
    void DrawFace(QPainter& ACanvas) override;
    // The caption's band is drawn, not hit.
    QRectF boundingRect() const override;

protected:
    void DoInitialize() override;

    bool FIsOpened = false;
    QBrush FFill;
    QPen FStroke;
    QRectF FOldBound;
};
