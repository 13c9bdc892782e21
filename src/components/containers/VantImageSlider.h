#pragma once
// The image slider: a stack panel whose sub-panels each show one picture. The user fills
// it from the multi-image dialog; in preview it advances by itself every PlayInterval
// milliseconds (counted from the end of each switch) and shows an indicator row of
// marks and two arrows over the pictures, through which the user jumps and swipes.

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <functional>

#include "components/containers/VantStackPanel.h"
#include "foundation/bus/MessageCenter.h"

class TClockTimer;
class TVantImageSlider;

// The indicator over a slider in preview: its marks, arrows and the swipe over it.
class TSliderIndicator : public TVantControl {
    Q_OBJECT

public:
    explicit TSliderIndicator(TVantImageSlider* ASlider);

    static constexpr float ArrowSize = 48;
    static constexpr int SwipeDistance = 20;

    int Count() const { return FCount; }
    // Replaces the mark rectangles by that many empty ones.
    void SetCount(int AValue);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int AValue);
    TImageSliderIndicatorType IndicatorType() const { return FIndicatorType; }
    void SetIndicatorType(TImageSliderIndicatorType AValue);
    TAlphaColor IndicatorColor() const { return FIndicatorColor; }
    void SetIndicatorColor(TAlphaColor AValue);
    TImageSliderIndicatorDirection IndicatorDirection() const { return FIndicatorDirection; }
    void SetIndicatorDirection(TImageSliderIndicatorDirection AValue);
    // The marks as last painted.
    const QList<QRectF>& IndicatorRects() const { return FIndicatorRects; }
    // The arrows' rectangles as last painted (empty while not hovered or without arrows).
    QRectF BackRect() const { return FBackRect; }
    QRectF NextRect() const { return FNextRect; }
    bool IsBackHovered() const { return FBackHovered; }
    bool IsNextHovered() const { return FNextHovered; }
    // The index the user picked.
    std::function<void(int AIndex)> OnIndexChange;

    void Paint(QPainter& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseLeave() override;

private:
    // Where the first mark lies (whole numbers).
    QPointF FirstMarkPos() const;
    bool HasArrows() const { return FIndicatorDirection == sidTop || FIndicatorDirection == sidBottom; }
    // The component a press or release that selects nothing goes to.
    TVantComponent* PassTarget(const QPointF& ALocal) const;
    void PassMouse(bool ADown, Qt::MouseButton AButton, TShiftState AShift, const QPointF& ALocal);

    QPointer<TVantImageSlider> FSlider;
    int FCount = 0;
    int FItemIndex = 0;
    TImageSliderIndicatorType FIndicatorType = SiCircle;
    TAlphaColor FIndicatorColor = 0xFFFAFAFA;
    TImageSliderIndicatorDirection FIndicatorDirection = sidBottom;
    QList<QRectF> FIndicatorRects;
    QRectF FBackRect;
    QRectF FNextRect;
    bool FBackHovered = false;
    bool FNextHovered = false;
    bool FIsSwiping = false;
    QPointF FDownPos;
};

class TVantImageSlider : public TVantStackPanel, public IMessageObservable {
    Q_OBJECT
    Q_PROPERTY(TRange* PlayInterval READ PlayInterval WRITE SetPlayInterval)
    Q_PROPERTY(bool IsAutoPlay READ IsAutoPlay WRITE SetIsAutoPlay)
    Q_PROPERTY(VantEnums::TImageSliderIndicatorType IndicatorType READ IndicatorType WRITE SetIndicatorType)
    Q_PROPERTY(uint IndicatorColor READ IndicatorColor WRITE SetIndicatorColor)
    Q_PROPERTY(VantEnums::TImageSliderIndicatorDirection IndicatorDirection READ IndicatorDirection WRITE
                   SetIndicatorDirection)

public:
    TVantImageSlider(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantImageSlider() override;

    // The alias of the picture in each sub-panel.
    static const QString& BackgroundImageAlias();

    TRange* PlayInterval() { return &FPlayInterval; }
    void SetPlayInterval(TRange* AValue);
    bool IsAutoPlay() const { return FIsAutoPlay; }
    void SetIsAutoPlay(bool AValue);
    TImageSliderIndicatorType IndicatorType() const { return FIndicatorType; }
    void SetIndicatorType(TImageSliderIndicatorType AValue);
    TAlphaColor IndicatorColor() const { return FIndicatorColor; }
    void SetIndicatorColor(TAlphaColor AValue);
    TImageSliderIndicatorDirection IndicatorDirection() const { return FIndicatorDirection; }
    void SetIndicatorDirection(TImageSliderIndicatorDirection AValue);
    // The indicator; only in preview.
    TSliderIndicator* Indicator() const { return FIndicator; }
    // Whether automatic playing may run (inside a stack panel: while its sub-panel shows).
    bool MayStart() const { return FMayStart; }
    // Whether the play timer is armed.
    bool IsPlaying() const;

    // Adds the pictures as one undo step (the first into an empty only sub-panel, each
    // further one into a new sub-panel) and empties the list.
    void AppendImage(QStringList& AFiles);
    // Automatic playing: Start arms the timer (with more than one sub-panel), Pause
    // disarms it, Stop also frees it.
    void Start();
    void Pause();
    void Stop();
    // Switches to that sub-panel with the switch interaction.
    void Jump(int AIndex);
    // The picture of the sub-panel; nullptr when it has none.
    TVantComponent* BackgroundImageOf(TVantGroup* AItem) const;
    // How many pictures the multi-image dialog counts as there already.
    int ExistingPictureCount() const;

    // Asks the user for the pictures (the multi-image dialog by default); returns the
    // chosen files, empty when cancelled. Tests put their own in.
    using TPictureChooser = std::function<QStringList(TVantImageSlider* ASlider, int AExisting)>;
    static void SetPictureChooser(TPictureChooser AChooser);

    TVantScrollView* AppendItem() override;
    void ExecuteAssistActionKind(TVantComAssistActionKind AActionKind) override;
    void DoPreviewModeChanged(bool AValue) override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    void doAfterInteractionFinish(bool AIsByTerminate) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;

    // ---- the command bus ----
    void DoCommand(TCommand* ACommand) override;
    QStringList DoGetMessageFilter() override;

protected:
    void DoInitialize() override;

private:
    // The picture into a sub-panel; nullptr when it could not be made.
    TVantComponent* PutPicture(TVantScrollView* AItem, const QString& AFile);
    // Fits a sub-panel (and its pictures) to the slider.
    void FitItem(TVantGroup* AItem);
    void Tick();
    void DoIndicatorIndexChange(int AIndex);
    void DoOuterIndexChange(TVantComponent* AOuter);
    // The nearest stack panel the slider sits in; nullptr when none.
    TVantStackPanel* OuterStack() const;
    bool Contains(TVantComponent* AGroup) const;

    TRange FPlayInterval{3000, 1000, 1000000, 500};
    bool FIsAutoPlay = true;
    TImageSliderIndicatorType FIndicatorType = SiCircle;
    TAlphaColor FIndicatorColor = 0xFFFFFFFF;
    TImageSliderIndicatorDirection FIndicatorDirection = sidBottom;
    QPointer<TSliderIndicator> FIndicator;
    TClockTimer* FPlayTimer = nullptr;
    bool FMayStart = false;
    QPointer<TVantStackPanel> FOuterStack;
};
