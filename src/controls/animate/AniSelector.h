#pragma once
// The picker of a link's page-transition animation: a flow of small square tiles, one per
// offered animation, each showing a picture of it. Hovering a tile plays the animation in
// miniature (a blue square for the current page replaced by a yellow one for the target
// page); clicking it selects the animation. TAniUtil plays such a transition between two
// controls.

#include <QImage>
#include <QList>
#include <set>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class TAniSelector;
class TFlowLayout;

using TVantLinkAnimateTypes = std::set<TVantLinkAnimateType>;

class TAniUtil {
public:
    // Plays the transition from ACurrent to ATarget (siblings in one parent): ACurrent is
    // put at (0, 0), ATarget where it comes from, in front. ADuration in milliseconds; an
    // animation of the same property on the same control is stopped first. AIsWait keeps
    // the events flowing until the last animation has ended.
    static void Play(TVantLinkAnimateType AAniType, QWidget* ACurrent, QWidget* ATarget, int ADuration, bool AIsWait);
    // Stops the control's running transition animations (where they are).
    static void Stop(QWidget* AControl);
    // The opacity a control is drawn with (1 without a fade).
    static qreal Opacity(const QWidget* AControl);
};

// A square of one colour with a picture in its middle.
class TAniSquare : public QWidget {
    Q_OBJECT
public:
    TAniSquare(TAlphaColor AFill, QWidget* AParent);
    TAlphaColor Fill() const { return FFill; }
    void SetFill(TAlphaColor AValue);
    void SetPicture(const QImage& AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TAlphaColor FFill;
    QImage FPicture;
};

class TAniSelectorItem : public TAniSquare {
    Q_OBJECT
public:
    // 32 x 32, #FF41C7D6.
    TAniSelectorItem(TAniSelector* ASelector, TVantLinkAnimateType AAniType, const QImage& APicture);

    TVantLinkAnimateType AniType() const { return FAniType; }
    void SetAniType(TVantLinkAnimateType AValue) { FAniType = AValue; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue);
    // The squares of the preview: the current page at (0, 0), the target just right of the
    // tile; both hidden until the pointer is over the tile.
    TAniSquare* Current() const { return FCurrent; }
    TAniSquare* Target() const { return FTarget; }

protected:
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void ResetPreview();

    TAniSelector* FSelector;
    TVantLinkAnimateType FAniType;
    bool FSelected = false;
    TAniSquare* FCurrent;
    TAniSquare* FTarget;
};

class TAniSelector : public QWidget {
    Q_OBJECT
public:
    explicit TAniSelector(QWidget* AOwner = nullptr);

    const TVantLinkAnimateTypes& Data() const { return FData; }
    // Builds the tiles anew: the offered types in the picker's order, "none" last; AmIris
    // gets no tile.
    void SetData(const TVantLinkAnimateTypes& AValue);
    const QList<TAniSelectorItem*>& Items() const { return FItems; }
    TVantLinkAnimateType AniType() const { return FAniType; }
    // Selects the tile of that type when there is one.
    void SetAniType(TVantLinkAnimateType AValue);
    TAniSelectorItem* SelItem() const { return FSelItem; }
    // The picture key of a type's tile ("pushLeft" ... "none"); empty for AmIris.
    static QString PictureKey(TVantLinkAnimateType AType);

    std::function<void(QObject* Sender, TAniSelectorItem* AItem)> OnItemSelectedChange;

private:
    friend class TAniSelectorItem;
    void ItemSelected(TAniSelectorItem* AItem);

    TFlowLayout* FLayout;
    TVantLinkAnimateType FAniType = AmNone;
    QList<TAniSelectorItem*> FItems;
    TVantLinkAnimateTypes FData;
    TAniSelectorItem* FSelItem = nullptr;
};
