#pragma once
// The work area: the editor pane in the middle of the main window. It holds the scroll
// area in which the page worker of the open project is shown, and follows the worker's
// size and the scroll area's bars. The main window binds each new worker (SetWorker),
// shows it and empties the pane when the project closes. The rulers run along the pane's
// top and left edges; the pane owns the guide lines and the list of their positions in
// page-content coordinates, which the bound worker's snapping reads.

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class QMenu;
class TGuideLineButton;
class TGuideLineDefaultButton;
class TGuideLineValueShower;
class TVantPageWorker;
class TVantPageWorkScrollArea;
class TVantRulerManager;

class TVantPageWorkContainer : public QWidget {
    Q_OBJECT
public:
    explicit TVantPageWorkContainer(QWidget* AParent = nullptr);
    ~TVantPageWorkContainer() override;

    TVantPageWorker* Worker() const { return FWorker; }
    TVantPageWorkScrollArea* ScrollArea() const { return FScrollArea; }
    // Binds a new worker (never nullptr): its content-size changes reach the pane, and the
    // scroll area shows it with its bars realigned.
    void SetWorker(TVantPageWorker* AValue);
    void ShowWorker();
    void Close();

    // The scrollable drawing area in screen pixels: the larger of the zoomed content and
    // the area (its full size with AIsIncludeScrollBar, else its client size).
    QSizeF ContentAreaSize(bool AIsIncludeScrollBar) const;
    QSizeF GetViewAreaSize() const;
    // The view area with the rulers when they are shown.
    QSizeF GetViewAreaWithRuler() const;
    // Top-left at the bars' values, the view area's size.
    QRectF GetViewRect() const;
    // The worker's content size times the zoom.
    QSizeF GetWorkerVirtualZoomSize() const;
    // Follows the bars and the worker's size: the guide-line layer, then the ruler strips.
    void UpdateRulersAndGuideLines();
    void WorkerContentSizeChanging(QObject* ASender);

    // ---- rulers ----
    TVantRulerManager* RulerManager() const { return FRulerManager; }
    bool IsShowRuler() const { return FIsShowRuler; }
    void SetIsShowRuler(bool AValue);
    QMenu* RulerPopupMenu() const;
    void SetRulerPopupMenu(QMenu* AValue);
    // Places the ruler strips for the bars' values and the zoom.
    void UpdateRulerContents();

    // ---- guide lines ----
    const QList<TGuideLineButton*>& Buttons() const { return FButtons; }
    QList<TGuideLineDefaultButton*> DefaultButtons() const { return {FHoriDefaultButton, FVertDefaultButton}; }
    TGuideLineDefaultButton* HoriDefaultButton() const { return FHoriDefaultButton; }
    TGuideLineDefaultButton* VertDefaultButton() const { return FVertDefaultButton; }
    // The guide lines in page-content coordinates (the worker's snapping reads this list).
    const QList<TGuideLineValue>& GuideLineValueList() const { return FGuideLineValueList; }
    TGuideLineValueShower* ValueShower() const { return FValueShower; }
    TGuideLineButton* CurrentGuidelineButton() const;
    void SetCurrentGuidelineButton(TGuideLineButton* AValue);
    QMenu* GuideLinePopupMenu() const;
    void SetGuideLinePopupMenu(QMenu* AValue);
    bool IsShowGuideLines() const { return FIsShowGuideLines; }
    void SetIsShowGuideLines(bool AValue);
    TAlphaColor GuideLineColor() const { return FGuideLineColor; }
    void SetGuideLineColor(TAlphaColor AValue);

    // Adds a guide line at AValue (strip coordinates); with AShowIfHidden hidden guide lines
    // are shown. New guide lines are visible whatever IsShowGuideLines says.
    TGuideLineButton* DoAddGuideLine(const TGuideLineValue& AValue, bool AShowIfHidden);
    TGuideLineButton* AddGuideLine(const TGuideLineValue& AValue) { return DoAddGuideLine(AValue, false); }
    // Adds the stored guide lines (values as AbsoluteOffsetValue gives them).
    void LoadGuideLines(const QList<TGuideLineValue>& AList);
    // Places every guide line again from its stored value (after a zoom or a resize).
    void ResetGuideLines(float AOldWorkerScale = 1.0f);
    void DeleteGuideLine();
    void LockGuideLine();
    void DeleteAllGuideLines();
    void RemoveGuideLine(TGuideLineButton* AButton);
    void ToggleGuideLineLock(TGuideLineButton* AButton);
    void UpdateGuideLineValueList();
    void UpdateGuideLineLayer();
    // Strip position <-> stored value (the page centred on mobile, pad and web pages).
    float RulerPosToAbsolute(bool AIsHori, float AValue) const;
    float AbsoluteToRulerPos(bool AIsHori, float AValue) const;
    // A strip position as a position on the guide-line layer.
    float StripToLayer(bool AIsHori, float AValue) const;
    bool IsLineInsideContentArea(const TGuideLineButton* AButton) const;

    // Scene ("absolute") coordinates <-> the pane's coordinates.
    QPointF AbsoluteToPane(const QPointF& APoint) const;
    QPointF PaneToAbsolute(const QPointF& APoint) const;
    QWidget* ScrollAreaViewport() const;
    float OldWorkerScale() const { return FOldWorkerScale; }
    void SetOldWorkerScale(float AValue) { FOldWorkerScale = AValue; }
    TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TAlphaColor AValue);

    // Sender: the scroll area.
    std::function<void(QObject* Sender)> OnScrollPosValueChange;
    std::function<void(QObject* Sender)> OnScrollResize;
    // A guide line was released after a drag (Sender: its marker; the line's value).
    std::function<void(QObject* Sender, float Value)> OnGuideLineValueChange;
    std::function<void(QObject* Sender, bool Value)> OnIsShowGuideLineChanged;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // The scroll area's bars moved the worker, or the area changed its size.
    void ScrollerChanged();
    void ScrollAreaResized();
    bool HasWorkerWithContent() const;
    void LayoutChildren();
    void ClearGuideLineButtons();
    bool IsCenteredPlatform() const;
    // The page content's left edge on the horizontal ruler's strip.
    float PageLeftOnStrip() const;

    TVantPageWorkScrollArea* FScrollArea = nullptr;
    TVantRulerManager* FRulerManager = nullptr;
    QList<TGuideLineButton*> FButtons;
    QList<TGuideLineValue> FGuideLineValueList;
    TGuideLineDefaultButton* FHoriDefaultButton = nullptr;
    TGuideLineDefaultButton* FVertDefaultButton = nullptr;
    TGuideLineValueShower* FValueShower = nullptr;
    QPointer<TGuideLineButton> FCurrentGuidelineButton;
    QPointer<QMenu> FGuideLinePopupMenu;
    QPointer<QMenu> FRulerPopupMenu;
    QPointer<TVantPageWorker> FWorker;
    bool FIsShowRuler = false;
    bool FIsShowGuideLines = false;
    TAlphaColor FGuideLineColor = 0xFF41C7D6;
    float FOldWorkerScale = 1.0f;
    TAlphaColor FBackgroundColor = 0xFFF0F0F0;
};
