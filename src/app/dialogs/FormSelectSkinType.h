#pragma once
// The look chooser shown with the first project: two previews, sketch and wireframe; the
// caller reads the chosen look after the dialog closes.

#include <QPointer>
#include <QWidget>

#include "foundation/forms/DialogForm.h"

class QGraphicsDropShadowEffect;
class QLabel;
class QPropertyAnimation;

// A clickable preview picture.
class TSkinPreview : public QWidget {
    Q_OBJECT
public:
    explicit TSkinPreview(const QImage& APicture, QWidget* AParent = nullptr);
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QImage FPicture;
};

class TFrm_SelectSkinType : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr int KLift = 6;
    static constexpr int KSlideMs = 200;
    static constexpr int KPreviewTop = 104;

    explicit TFrm_SelectSkinType(QWidget* AOwner = nullptr);
    ~TFrm_SelectSkinType() override;

    TVantComponentSkinType SelectedSkinType() const { return FSelectedSkinType; }
    // Chooses a look as a click on its picture does.
    void SelectSkin(TVantComponentSkinType AValue);

    TSkinPreview* Img_Sketch() const { return FImg_Sketch; }
    TSkinPreview* Img_Wireframe() const { return FImg_Wireframe; }
    QWidget* Line_Sketch() const { return FLine_Sketch; }
    QWidget* Line_Wireframe() const { return FLine_Wireframe; }
    QGraphicsDropShadowEffect* ShadowOf(TSkinPreview* APreview) const;
    // The lift animations that run or ran last.
    QList<QPropertyAnimation*> Animations() const;

protected:
    void InitStringResource() override;

private:
    void MoveTo(TSkinPreview* APreview, int ATop);

    TVantComponentSkinType FSelectedSkinType = McWireframe;
    QLabel* FLbl_Title = nullptr;
    TSkinPreview* FImg_Sketch = nullptr;
    TSkinPreview* FImg_Wireframe = nullptr;
    QWidget* FLine_Sketch = nullptr;
    QWidget* FLine_Wireframe = nullptr;
    QLabel* FLbl_Sketch = nullptr;
    QLabel* FLbl_Wireframe = nullptr;
    QLabel* FLbl_SketchNote = nullptr;
    QLabel* FLbl_WireframeNote = nullptr;
    QLabel* FLbl_Later = nullptr;
    QList<QPointer<QPropertyAnimation>> FAnimations;
};
