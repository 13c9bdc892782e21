#pragma once
// The toolbars: the edit and the formatting toolbar, fixed pictures of a desktop toolbar
// that stretch horizontally, and the quick toolbar, a container that fills itself, when
// newly placed, with four icon-and-label pairs the user can neither move, add nor delete.

#include <QList>

#include "components/VantComponent.h"
#include "components/containers/VantGroupExts.h"

class TVantIcon;
class TVantLabel;

// An edit or formatting toolbar: the catalogue picture on white, never smaller than the
// picture, widened only by its middle column.
class TVantPictureToolbar : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;

    void DrawComSkin(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
};

class TVantEditToolbar : public TVantPictureToolbar {
    Q_OBJECT

public:
    using TVantPictureToolbar::TVantPictureToolbar;
};

class TVantFormatToolbar : public TVantPictureToolbar {
    Q_OBJECT

public:
    using TVantPictureToolbar::TVantPictureToolbar;
};

class TVantQuickToolbar : public TVantPanelGroupBase {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)

public:
    TVantQuickToolbar(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // The pairs made when the toolbar was placed (empty for one read from a page).
    const QList<TVantIcon*>& IconList() const { return FIconList; }
    const QList<TVantLabel*>& LabelList() const { return FLabelList; }

    // The panel's children, then the colour and the four pairs.
    void doCreateNewComChildren() override;

protected:
    void DoInitialize() override;

private:
    QList<TVantIcon*> FIconList;
    QList<TVantLabel*> FLabelList;
};
