#pragma once
// The system bars of a phone screen and its on-screen keyboard: the two status bars and
// the navigation bar (pictures recoloured to stay readable on the bar's colour), the top
// action bar (a back and a menu icon, each its own click area with its own link and
// interaction), the contextual action bar and the keyboard, upright or wide.

#include <QImage>
#include <QString>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

// The bars whose picture takes a foreground colour: chosen from the bar's colour (black
// on light, white on dark) or set.
class TVantForegroundBar : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool IsAutoTextColor READ IsAutoTextColor WRITE SetIsAutoTextColor)
    Q_PROPERTY(TAlphaColor ForegroundColor READ ForegroundColor WRITE SetForegroundColor)

public:
    using TVantComponent::TVantComponent;

    bool IsAutoTextColor() const { return FIsAutoTextColor; }
    void SetIsAutoTextColor(bool AValue);
    TAlphaColor ForegroundColor() const { return FForegroundColor; }
    void SetForegroundColor(TAlphaColor AValue);
    // The colour the picture and text take: the automatic one or ForegroundColor.
    TAlphaColor DrawingForeground() const;
    // The recoloured picture (null until the next paint makes it).
    const QImage& DrawingPicture() const { return FDrawingBmp; }

    void SetColor(TAlphaColor AValue) override;
    void PrepareCache() override;
    // ForegroundColor is editable only while the automatic colour is off.
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;
    // The source picture stretched or nine-sliced into (0, (height - h) / 2, width, h), h
    // the smaller of the picture's and the bar's height.
    QRectF PictureRect() const;

    QImage FSourceBmp;
    QImage FDrawingBmp;

private:
    TAlphaColor FForegroundColor = 0xFFFFFFFF;
    bool FIsAutoTextColor = true;
};

// A status bar: its picture nine-sliced, the middle left clear.
class TVantStatusBarBase : public TVantForegroundBar {
    Q_OBJECT

public:
    using TVantForegroundBar::TVantForegroundBar;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
    // The text in the middle of the bar (none).
    virtual QString BarText() const { return QString(); }

private:
    QRectF FScale9;
};

class TVantIosStatusBar : public TVantStatusBarBase {
    Q_OBJECT

public:
    using TVantStatusBarBase::TVantStatusBarBase;

protected:
    QString BarText() const override { return QStringLiteral("4:20 PM"); }
};

class TVantAndroidStatusBar : public TVantStatusBarBase {
    Q_OBJECT

public:
    using TVantStatusBarBase::TVantStatusBarBase;
};

// The row of the three system buttons at the bottom of the screen.
class TVantNavigationBar : public TVantForegroundBar, public IRatioHeightCom {
    Q_OBJECT

public:
    using TVantForegroundBar::TVantForegroundBar;
    void DrawFace(QPainter& ACanvas) override;
    // The height that keeps the picture's proportions at that width (the current height
    // without a picture).
    float CalRatioHeightBySpecifiedWidth(float AWidth) override;

protected:
    void DoInitialize() override;
};

// A bar with a back icon on the left and a menu icon on the right, each the area of its
// own link ("返回", "菜单") and interaction entry.
class TVantTopActionBar : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ShowBack READ ShowBack WRITE SetShowBack)
    Q_PROPERTY(bool ShowMenu READ ShowMenu WRITE SetShowMenu)
    Q_PROPERTY(TAlphaColor IconColor READ IconColor WRITE SetIconColor)

public:
    using TVantComponent::TVantComponent;

    bool ShowBack() const { return FShowBack; }
    void SetShowBack(bool AValue);
    bool ShowMenu() const { return FShowMenu; }
    void SetShowMenu(bool AValue);
    TAlphaColor IconColor() const { return FIconColor; }
    void SetIconColor(TAlphaColor AValue);
    // Where the icons go (top rounded to whole pixels).
    QRectF BackRect() const;
    QRectF MenuRect() const;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;
    // The link areas are set while drawing.
    void UpdateLinkAreas(QPainter& ACanvas) override { Q_UNUSED(ACanvas); }

private:
    // The first link titled exactly ATitle; -1 when none.
    int LinkIndexByTitle(const QString& ATitle) const;

    QImage FBackBmp;
    QImage FMenuBmp;
    QImage FBackDrawing;
    QImage FMenuDrawing;
    TAlphaColor FIconColor = 0xFF000000;
    float FIconSize = 24;
    bool FShowBack = true;
    bool FShowMenu = true;
};

// The bar shown while something is selected: a check mark, a divider, the count text and
// the select-all, cut and paste icons.
class TVantContextBar : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;
    void LoadLookFromModel() override;
    void SetDefaultText() override;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;

private:
    QImage FVRuleBmp;
    QImage FCutBmp;
    QImage FPasteBmp;
    QImage FSelectAllBmp;
    QImage FCheckMarkBmp;
};

// The keyboard's orientation choice (icon buttons: wide, standard).
class TKeyboardEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(VantEnums::TDirection Direction READ Direction WRITE SetDirection)
public:
    explicit TKeyboardEnum(QObject* AParent = nullptr);
    TDirection Direction() const { return FDirection; }
    void SetDirection(TDirection AValue) { FDirection = AValue; }

private:
    TDirection FDirection = SmVert;
};

// An on-screen keyboard picture, upright or wide.
class TVantKeyboard : public TVantComponent, public IRatioHeightCom {
    Q_OBJECT
    Q_PROPERTY(TKeyboardEnum* Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)

public:
    TVantKeyboard(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantKeyboard() override;

    TKeyboardEnum* Direction() const { return FDirectionEnum; }
    // Acts on the value held in the keyboard's own choice.
    void SetDirection(TKeyboardEnum* AValue);
    TDirection KeyboardDirection() const { return FDirectionEnum->Direction(); }
    void SetKeyboardDirection(TDirection AValue);
    const QImage& Picture() const { return FPicture; }
    // The catalogue's size of an orientation.
    QSizeF CatalogueSize(TDirection ADirection) const;

    float CalRatioHeightBySpecifiedWidth(float AWidth) override;
    void DoIsAutoSizeChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    void ApplyDirection();

    TKeyboardEnum* FDirectionEnum = nullptr;
    QImage FPicture;
    bool FShowDefaultSize = true;
};
