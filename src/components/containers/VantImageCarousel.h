#pragma once
// The image carousel: a content panel whose items are image backgrounds. The user fills
// it from the multi-image dialog; in preview it plays by itself every PlayInterval
// milliseconds (counted from the end of each switch) and shows an indicator layer of
// marks and two arrows through which the user jumps and swipes.

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <functional>

#include "components/containers/VantContentPanel.h"
#include "foundation/bus/MessageCenter.h"

class TClockTimer;
class TVantImageCarousel;

// The indicator layer of a carousel in preview; the carousel paints it and handles its
// pointer.
class TCarouselIndicatorLayer : public TVantControl {
    Q_OBJECT

public:
    explicit TCarouselIndicatorLayer(TVantImageCarousel* ACarousel);

    void Paint(QPainter& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;

private:
    QPointer<TVantImageCarousel> FCarousel;
};

class TVantImageCarousel : public TVantContentPanelBase, public IMessageObservable {
    Q_OBJECT
    Q_PROPERTY(TRange* PlayInterval READ PlayInterval WRITE SetPlayInterval)
    Q_PROPERTY(bool IsAutoPlay READ IsAutoPlay WRITE SetIsAutoPlay)
    Q_PROPERTY(bool IsShowIndicator READ IsShowIndicator WRITE SetIsShowIndicator)
    Q_PROPERTY(VantEnums::TImageSliderIndicatorType IndicatorType READ IndicatorType WRITE SetIndicatorType)
    Q_PROPERTY(uint IndicatorColor READ IndicatorColor WRITE SetIndicatorColor)
    Q_PROPERTY(VantEnums::TImageSliderIndicatorDirection IndicatorDirection READ IndicatorDirection WRITE
                   SetIndicatorDirection)

public:
    TVantImageCarousel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantImageCarousel() override;

    // A swipe switches when the pointer travelled more than this.
    static constexpr float SwipeDistance = 50;
    static constexpr float ArrowSize = 48;
    static const QString& EmptyPrompt();

    bool IsAutoPlay() const { return FIsAutoPlay; }
    void SetIsAutoPlay(bool AValue);
    bool IsShowIndicator() const { return FIsShowIndicator; }
    void SetIsShowIndicator(bool AValue);
    TImageSliderIndicatorType IndicatorType() const { return FIndicatorType; }
    void SetIndicatorType(TImageSliderIndicatorType AValue);
    TAlphaColor IndicatorColor() const { return FIndicatorColor; }
    void SetIndicatorColor(TAlphaColor AValue);
    TImageSliderIndicatorDirection IndicatorDirection() const { return FIndicatorDirection; }
    void SetIndicatorDirection(TImageSliderIndicatorDirection AValue);

    TCarouselIndicatorLayer* IndicatorLayer() const { return FIndicatorLayer; }
    const QList<QRectF>& MarkRects() const { return FMarkRects; }
    QRectF BackRect() const { return FBackRect; }
    QRectF NextRect() const { return FNextRect; }
    bool MaySkip() const { return FMaySkip; }
    bool IsStopped() const { return FStopped; }
    // Whether the play timer is armed.
    bool IsPlaying() const;
    TClockTimer* PlayTimer() const { return FPlayTimer; }

    // Adds the pictures as one undo step: each readable one is shrunk to the page, saved
    // in the temp folder and shown by a new item. The list is emptied.
    void AppendImages(QStringList& AFiles);
    void Start();
    void Pause();
    // Frees the indicator layer and the timer; a stopped carousel no longer plays.
    void Stop();
    void Switch(int AIndex);
    void Jump(int AIndex);

    // Asks the user for the pictures (the multi-image dialog by default); returns the
    // chosen files, empty when cancelled. Tests put their own in.
    using TPictureChooser = std::function<QStringList(TVantImageCarousel* ACarousel, int AExisting)>;
    static void SetPictureChooser(TPictureChooser AChooser);

    // ---- the indicator layer ----
    void PaintIndicator(QPainter& ACanvas);
    void IndicatorMouseDown(const QPointF& APos);
    void IndicatorMouseMove(const QPointF& APos, bool APressed);
    void IndicatorMouseUp(const QPointF& APos);

    void DrawFace(QPainter& ACanvas) override;
    void DoPreviewModeChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    void DoDoubleClickBySel() override;
    void ExecuteAssistActionKind(TVantComAssistActionKind AActionKind) override;
    void doAfterInteractionFinish(bool AIsByTerminate) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    void DoSelectedIndexChanged(int AIndex) override;
    void AddNewItem() override;
    void DeleteSelectedItem() override;
    void Refresh() override;

    // ---- the command bus ----
    void DoCommand(TCommand* ACommand) override;
    QStringList DoGetMessageFilter() override;

protected:
    void DoInitialize() override;

private:
    void OpenPictureDialog();
    void Tick();
    void SelectAloneInParent();

    bool FIsAutoPlay = true;
    bool FIsShowIndicator = true;
    TImageSliderIndicatorType FIndicatorType = SiCircle;
    TAlphaColor FIndicatorColor = 0xFFFFFFFF;
    TImageSliderIndicatorDirection FIndicatorDirection = sidBottom;
    TClockTimer* FPlayTimer = nullptr;
    QPointer<TCarouselIndicatorLayer> FIndicatorLayer;
    QList<QRectF> FMarkRects;
    QRectF FBackRect;
    QRectF FNextRect;
    bool FBackHovered = false;
    bool FNextHovered = false;
    bool FPressed = false;
    bool FSwiping = false;
    QPointF FPressPos;
    bool FMaySkip = false;
    bool FStopped = false;
};
