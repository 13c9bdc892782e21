#pragma once
// TFrame_PageProperty: the page's own properties, shown by the inspector while nothing on
// the page's top level is selected: the page size, the background colour, the default font
// size and family, whether the web demo centres its theme, and the page's remark. Each of
// the four style values has a row "应用到所有页面" (shown or hidden by the small toggle at
// the end of its line) that asks for it to go to every page of the project.
//
// The frame never changes the page itself, except for the remark: leaving the remark's
// memo with a changed text writes it into the page at once. The other values are handed,
// by the Apply button, to OnApply as a TPageProperties value with the four apply flags;
// the handler (the main window) writes them into the page or the project and the frame
// then shows the page's values again.
//
// Rules by the page's platform: phone and tablet pages have no size row and default to
// font size 14; desktop pages edit width and height (at least 200) and may apply the size
// to all pages; web pages edit only the width (500 to 3000), always apply it to all pages
// (the box is checked and disabled) and show the centre-theme row; desktop, web and blank
// pages default to font size 12. An empty family means the catalogue's family.
//
// Apply is enabled only while a shown value differs from the page, the web centre theme is
// ticked, or an apply box is checked.

#include <QPointer>
#include <QWidget>

#include "foundation/core/CommonInterfaced.h"
#include "foundation/core/VantTypes.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TNumberEdit;
class TUXSpeedButton;
class TUxCheckBox;
class TUxComboColorBox;
class TUxLine;
class TUxSpinBox;
class TVantPage;

// The default font size of pages of a platform: 14 on phones and tablets, 12 elsewhere.
int DefaultPageFontSize(TVantPlatform APlatform);

class TFrame_PageProperty : public QWidget, public ICommonNotification {
    Q_OBJECT
public:
    explicit TFrame_PageProperty(QWidget* AOwner = nullptr);
    ~TFrame_PageProperty() override;

    // Shows the page's values (nothing when it is the page shown; nullptr shows nothing
    // and forgets the page). The frame is told when the page goes and forgets it.
    void SetPage(TVantPage* APage);
    TVantPage* Page() const { return FPage; }
    // False while the frame loads values from the page: changes then enable nothing.
    bool IsCanResponseChanged() const { return FIsCanResponseChanged; }

    // Enables Apply by the rule above (disabled while IsCanResponseChanged is false).
    void UpdateApplyEnabled();
    // Apply: with OnApply set and Apply enabled, hands the shown values and the apply
    // flags to OnApply, then shows the page's values again.
    void Apply();
    // Shows or hides the "应用到所有页面" row of a style value (0 size, 1 colour, 2 font size,
    // 3 family), as its toggle does; true when the row is shown afterwards.
    bool ToggleApplyRow(int AIndex);
    bool IsApplyRowShown(int AIndex) const;
    // The platform of the page shown (MtMobile without a page).
    TVantPlatform Platform() const;

    // Raised by Apply; the handler receives a value it may keep or drop, nothing to free.
    TApplyPagePropertiesEvent OnApply;

    // ---- the controls (owned by the frame) ----
    QLabel* Lbl_Properties = nullptr;
    TUxLine* Line1 = nullptr;
    QWidget* Lyt_PageSize = nullptr;
    QLabel* Lbl_Size = nullptr;
    TNumberEdit* Edt_W = nullptr;
    TNumberEdit* Edt_H = nullptr;
    TUXSpeedButton* UXSpeedButton1 = nullptr;
    QWidget* Lay_ApplySizeToAllPage = nullptr;
    TUxCheckBox* Chk_Apply_PageSize = nullptr;
    QWidget* Lyt_BG = nullptr;
    QLabel* Lbl_Bg = nullptr;
    TUxComboColorBox* Cob_BgColor = nullptr;
    TUXSpeedButton* UXSBtn_BGColor = nullptr;
    TUXSpeedButton* UXSpeedButton2 = nullptr;
    QWidget* Lay_ApplyColorToAllPage = nullptr;
    TUxCheckBox* Chk_Apply_BgColor = nullptr;
    QWidget* Lyt_FontSize = nullptr;
    QLabel* Lbl_FontSize = nullptr;
    TUxSpinBox* Sb_FontSize = nullptr;
    TUXSpeedButton* UXSBtn_DefaultFontSize = nullptr;
    TUXSpeedButton* UXSpeedButton3 = nullptr;
    QWidget* Lay_AppllyFontSizeToAllPage = nullptr;
    TUxCheckBox* Chk_Apply_FontSize = nullptr;
    QWidget* Lay_Family = nullptr;
    QLabel* Lab_Family = nullptr;
    QComboBox* Cmb_FontFamily = nullptr;
    TUXSpeedButton* Btn_DefaultFontFamily = nullptr;
    TUXSpeedButton* UXSpeedButton4 = nullptr;
    QWidget* Lay_ApplyFamilyToAllPage = nullptr;
    TUxCheckBox* Chk_Apply_FontFamily = nullptr;
    QWidget* Lay_IsCenterTheme = nullptr;
    TUxCheckBox* Chk_IsCenterTheme = nullptr;
    QPushButton* Btn_Apply = nullptr;
    QLabel* Lab_Remark = nullptr;
    TUxLine* Line2 = nullptr;
    QWidget* Rectangle2 = nullptr;
    QLabel* Text1 = nullptr;
    QPlainTextEdit* Mem_Remark = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QWidget* Lyt_Context = nullptr;

protected:
    void DoFreeNotification(TCommonInterfaced* ASender) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildControls();
    // The page's values into the controls (IsCanResponseChanged false meanwhile).
    void LoadPageValues();
    // The row group of a style value: its line and its apply row.
    QWidget* RowGroup(int AIndex) const;
    QWidget* ApplyRow(int AIndex) const;
    TUXSpeedButton* RowToggle(int AIndex) const;
    // Sets a toggle's picture and tag, and the row it stands for.
    void SetToggle(int AIndex, bool AShowRow);
    void UpdateRowGroupHeight(int AIndex);
    // The page's own values, with the defaults of its platform and the catalogue.
    int PageFontSize() const;
    QString PageFontFamily() const;
    // The memo: editable or read-only, the placeholder, the frame around it.
    void SetRemarkEditable(bool AEditable);
    void UpdateRemarkPlaceholder();
    // Cuts the remark down to its 5000 characters.
    void TrimRemark();
    void RemarkExit();

    TVantPage* FPage = nullptr;
    bool FIsCanResponseChanged = false;
    bool FApplyRowShown[4] = {true, true, true, true};
};
