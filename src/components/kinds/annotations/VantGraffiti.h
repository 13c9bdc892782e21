#pragma once
// The doodle: a comment of freehand strokes laid over a page. Its strokes are a list of
// points in its own coordinates, stored in the page as one text ("(x,y,type)|..."); a
// double click on the selected doodle opens its drawing canvas over the page editor,
// whose OK stores the drawing as one undoable change of "PointListContent".

#include <QImage>
#include <QPointer>

#include "components/VantComponent.h"
#include "components/VantGroup.h" // IGraffitiCom
#include "components/kinds/annotations/GraffitiCanvas.h"
#include "components/kinds/annotations/GraffitiPoints.h"

// The doodle comment component (kind "Graffiti").
class TVantGraffiti : public TVantComponent, public ICommentCom, public IGraffitiCom {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TRange* StrokeThickness READ StrokeThickness WRITE SetStrokeThickness)
    Q_PROPERTY(QString PointListContent READ PointListContent WRITE SetPointListContent)

public:
    // The outline and the prompt of a doodle without strokes.
    static constexpr TAlphaColor EmptyOutlineColor = 0xFF41C7D6;
    static inline const QString EmptyPrompt = QStringLiteral("双击开始涂鸦");
    // Points move by this much from the doodle into the canvas (minus) and back (plus).
    static constexpr float CanvasShift = 2;

    TVantGraffiti(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantGraffiti() override;

    // ---- properties ----
    TRange* StrokeThickness() { return &FStrokeThickness; }
    // Takes the range's value only, held within 1..20.
    void SetStrokeThickness(TRange* AValue);
    QString PointListContent() const { return FPointListContent; }
    // Replaces the points by those of the text and writes the text again from them.
    void SetPointListContent(const QString& AValue);
    // Drops the cached strokes.
    void SetColor(TAlphaColor AValue) override;
    const TGraffitiPointList& PointList() const { return FPointList; }
    // The drawing canvas's commit: the points moved back by +2, +2; a changed text is
    // recorded as one "PointListContent" step. Switches undo recording back on.
    void SetPointList(const TGraffitiPointList& APoints);
    // The cached strokes; null when there are no points or they are stale, and for strokes
    // reaching beyond the picture budget, which are drawn directly (DrawsStrokes).
    const QImage& StrokeCache() const { return FBitmap; }
    bool DrawsStrokes() const { return FDrawsStrokes; }

    // ---- the drawing canvas ----
    bool IsEditStatus() const { return FGraCanvas != nullptr; }
    bool GetIsEditStatus() const override { return IsEditStatus(); }
    TGraffitiCanvas* GraCanvas() const { return FGraCanvas; }
    // Opens the canvas over the page editor (closing an open one first).
    void DoEditCanvas();
    // Closes the canvas: undo recording on, no current doodle, the page told.
    void ExitEdit() override;
    // Places the open canvas over the page's area and its drawing area over the doodle.
    void DoAdjustContent() override;

    bool IsComment() override { return true; }

    // ---- overrides ----
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoDoubleClickBySel() override;

protected:
    void DoInitialize() override;

private:
    // The canvas's close event: frees it and gives the page its undo recording back.
    void CanvasClosed();
    // Frees the canvas (later when it is the one calling) and ends the editing state.
    void ReleaseCanvas(bool ADeferred);
    void DropCache();

    TGraffitiPointList FPointList;
    TRange FStrokeThickness{6, 1, 20, 1};
    QPointer<TGraffitiCanvas> FGraCanvas;
    QImage FBitmap;
    // The strokes reach beyond the picture budget: no cache, they are drawn directly.
    bool FDrawsStrokes = false;
    QString FPointListContent;
    // The page editor the canvas lies on while it is open.
    IVantPageWorker* FEditWorker = nullptr;
};
