#pragma once
// A group of pictures of which the user picks one by clicking (the new-project dialog's
// platforms): the picked one is brightened, the one under the pointer a little less.

#include <QGraphicsEffect>
#include <QImage>
#include <QList>
#include <QWidget>

#include "foundation/core/VantTypes.h"

// Adds a brightness to every colour channel of what it draws (brightness x 255, alpha
// kept); 0 draws the source unchanged.
class TBrightnessEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit TBrightnessEffect(QObject* AParent = nullptr) : QGraphicsEffect(AParent) {}
    qreal Brightness() const { return FBrightness; }
    void SetBrightness(qreal AValue);
    // A picture with the brightness added.
    static QImage Brighten(const QImage& AImage, qreal ABrightness);

protected:
    void draw(QPainter* APainter) override;

private:
    qreal FBrightness = 0;
};

// One picture of a group, drawn centred and shrunk to fit.
class TSelectImage : public QWidget {
    Q_OBJECT
public:
    explicit TSelectImage(const QImage& APicture = QImage(), QWidget* AParent = nullptr);
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& AValue);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QImage FPicture;
};

class TCustomImageSelectGroup : public QWidget {
    Q_OBJECT
public:
    explicit TCustomImageSelectGroup(QWidget* AOwner = nullptr);
    ~TCustomImageSelectGroup() override;

    // The group's pictures, in order; the group owns them (as its children).
    const QList<QWidget*>& Items() const { return FItems; }
    // Adds a picture control (made a child of the group); the group watches its pointer
    // and clicks.
    void AddItem(QWidget* AImage);
    TSelectImage* AddImage(const QImage& APicture);
    // -1: none picked.
    int ItemIndex() const { return FItemIndex; }
    // Moves the picked look; OnChange when the index changed.
    void SetItemIndex(int AValue);
    QWidget* GetSelectedItem() const;
    // The picture the hover look is on (nullptr: none).
    QWidget* HoverItem() const { return FHoverItem; }
    // The brightness added to the picture under the pointer (0.3) and to the picked one (0.6).
    qreal HoverBrighteess() const { return FHoverBrightness; }
    void SetHoverBrighteess(qreal AValue);
    qreal SelectedBrighteess() const { return FSelectedBrightness; }
    void SetSelectedBrighteess(qreal AValue);
    // The brightness a picture is drawn with now.
    qreal BrightnessOf(const QWidget* AImage) const;

    TNotifyEvent OnChange;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ApplyLooks();

    QList<QWidget*> FItems;
    int FItemIndex = -1;
    QWidget* FHoverItem = nullptr;
    qreal FHoverBrightness = 0.3;
    qreal FSelectedBrightness = 0.6;
};

// The published form.
class TUXImageSelectedGroup : public TCustomImageSelectGroup {
    Q_OBJECT
public:
    using TCustomImageSelectGroup::TCustomImageSelectGroup;
};
