#pragma once
// The new-project dialog: the platform of the new project (phone, tablet, desktop, web or
// free-form), for phones and tablets the screen ratio (a preset or a custom one) and the
// orientation, for web projects the page width. The choices are remembered in the
// settings object "newProjectForm".

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "foundation/forms/CalloutRectangle.h"
#include "foundation/forms/DialogForm.h"

class QLabel;
class QPropertyAnimation;
class TNumberEdit;
class TUXImageSelectedGroup;
class TUxCheckBox;

// One line of a preset ratio list: a marker when selected and the ratio's text.
class TBoxItem : public QWidget {
    Q_OBJECT
public:
    static constexpr TAlphaColor KDotFill = 0xFF41C7D6u;
    static constexpr TAlphaColor KSelectedTextColor = 0xFF1A1A1Au;
    static constexpr TAlphaColor KTextColor = 0xFF8C8C8Cu;
    static constexpr int KItemHeight = 22;

    explicit TBoxItem(QWidget* AParent = nullptr);

    QString Text() const { return FText; }
    void SetText(const QString& AValue);
    // The preset code that picks the ratio written into the ratio edits.
    int Scale() const { return FScale; }
    void SetScale(int AValue) { FScale = AValue; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue);

    std::function<void(TBoxItem*)> OnClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QString FText;
    int FScale = 0;
    bool FSelected = false;
};

// A list of preset ratios of which one is selected.
class TMobileScaleGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int KInnerLeft = 15;

    explicit TMobileScaleGroup(QWidget* AParent = nullptr);

    // Appends an item; a click on it selects it.
    TBoxItem* AddItem(const QString& AText, int AScale);
    const QList<TBoxItem*>& Items() const { return FItems; }
    // The list position of the selected item (-1: none).
    int SelectedIndex() const { return FSelectedIndex; }
    // Selects by position without firing OnChanged.
    void SetSelectedIndex(int AValue);
    // The preset code of the selected item (0 when none is selected).
    int GetCurrentScale() const;

    TNotifyEvent OnChanged;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void ItemClicked(TBoxItem* AItem);
    void LayoutItems();

    QList<TBoxItem*> FItems;
    int FSelectedIndex = -1;
};

// The yellow callout that shows a refusal under an edit.
class TNewProjectPrompt : public TCalloutRectangle {
    Q_OBJECT
public:
    explicit TNewProjectPrompt(QWidget* AParent);
    // Shows the text at the bottom-left corner of AControl (a control of this callout's
    // parent), shifted left by the arrow's offset; the box is the text's width plus 18.
    void Prompt(QWidget* AControl, const QString& AText);
    QString Text() const;

private:
    QLabel* FLabel;
};

class TFrm_NewProject : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr int KWebMinWidth = 500;
    static constexpr int KWebMaxWidth = 3000;
    static constexpr int KDefaultWebWidth = 1100;
    static constexpr int KSlideDistance = 18;
    static constexpr int KSlideMs = 200;

    explicit TFrm_NewProject(QWidget* AOwner = nullptr);
    ~TFrm_NewProject() override;

    // Preselects the platform's picture (other values are ignored).
    void SetSelectedPlatform(TVantPlatform AValue);
    TVantProjectParams GetProjectParams() const { return FVantProjectParams; }

    // The checks made before the dialog closes with OK; false keeps it open with a prompt.
    bool FormCloseQuery();

    // ---- parts (tests and the gallery reach them) ----
    TUXImageSelectedGroup* ImageGroup() const { return FImageGroup; }
    // The platform pictures of the look that is shown, in platform order.
    const QList<QWidget*>& PlatformImages() const { return FShownImages; }
    TMobileScaleGroup* MobileGroup() const { return FMobileGroup; }
    TMobileScaleGroup* PadGroup() const { return FPadGroup; }
    TUxCheckBox* Ckb_Custom() const { return FCkb_Custom; }
    TUxCheckBox* Chk_Oritentation() const { return FChk_Oritentation; }
    TNumberEdit* NumberEdit_WidthRatio() const { return FNumberEdit_WidthRatio; }
    TNumberEdit* NumberEdit_HeightRatio() const { return FNumberEdit_HeightRatio; }
    TNumberEdit* Edit_Size() const { return FEdit_Size; }
    QLabel* Lab_Type() const { return FLab_Type; }
    QLabel* Lab_Ratio() const { return FLab_Ratio; }
    QLabel* Lbl_Prompt() const { return FLbl_Prompt; }
    QWidget* Lay_WebPrompt() const { return FLay_WebPrompt; }
    TNewProjectPrompt* Pop_Prompt() const { return FPop_Prompt; }
    // The slide animations of the platform pictures that run or ran last.
    QList<QPropertyAnimation*> SlideAnimations() const;
    // The resting top of the platform pictures.
    static constexpr int KImageTop = 62;

    // The preset table: the ratio of a preset code of the phone or tablet list.
    static QSize PresetRatio(TVantPlatform APlatform, int APresetCode);

public slots:
    void done(int r) override;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void BuildPictures();
    void FillRatioLists();
    void PlatformChanged();
    void Refresh();
    void CustomChanged();
    void OrientationChanged();
    void WritePresetRatio(TMobileScaleGroup* AGroup);
    void ShowPrompt(QWidget* AControl, const QString& AText);
    void StoreOnClose();
    void Slide(QWidget* AImage, int ATop);
    TMobileScaleGroup* CurrentScaleGroup() const;
    bool IsCustomTicked() const;

    TVantProjectParams FVantProjectParams;
    TUXImageSelectedGroup* FImageGroup = nullptr;
    TMobileScaleGroup* FMobileGroup = nullptr;
    TMobileScaleGroup* FPadGroup = nullptr;
    QPointer<QWidget> FOldSelecetdItem;
    QSize FMRatio;
    QList<QWidget*> FShownImages;
    QList<QWidget*> FHiddenImages;
    QList<QPointer<QPropertyAnimation>> FSlides;

    QWidget* FRect_Options = nullptr;
    QLabel* FLab_Type = nullptr;
    TUxCheckBox* FCkb_Custom = nullptr;
    TUxCheckBox* FChk_Oritentation = nullptr;
    QWidget* FLay_Ratio = nullptr;
    QLabel* FLab_Ratio = nullptr;
    QWidget* FLay_CustomRatio = nullptr;
    QLabel* FLbl_AspectRatio = nullptr;
    TNumberEdit* FNumberEdit_WidthRatio = nullptr;
    TNumberEdit* FNumberEdit_HeightRatio = nullptr;
    QLabel* FLbl_Prompt = nullptr;
    QWidget* FLay_WebPrompt = nullptr;
    QLabel* FLabel_EditHint = nullptr;
    TNumberEdit* FEdit_Size = nullptr;
    TNewProjectPrompt* FPop_Prompt = nullptr;
    bool FRefreshing = false;
};
