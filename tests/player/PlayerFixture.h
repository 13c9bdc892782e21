#pragma once
// A page in preview on the fake clock with the interaction player installed: plain
// components and stand-ins for the panels that commands drive, helpers that add
// interactions the way the interaction editor does, and a clock read from the moment a
// behaviour's deferred start ran.
#include <QGraphicsScene>
#include <QPainter>
#include <memory>

#include "components/InteractionServices.h"
#include "components/InteractivePanels.h"
#include "components/VantGroupFakes.h"
#include "foundation/core/VantClock.h"
#include "player/InteractionPlayer.h"
#include "player/InteractiveManager.h"
#include "support/FakeClockAnimationDriver.h"
#include "support/FakeInteractivePanels.h"
#include "support/SceneMouse.h"

namespace vantplex::test {

// Sets a parameter of a command, adding it when the command has none of that name.
inline void SetParam(TInteractiveCommand* ACommand, const QString& AName, const QVariant& AValue)
{
    if (TInteractiveCommandParam* param = ACommand->Params.Find(AName)) {
        param->Value = AValue;
        return;
    }
    auto* param = new TInteractiveCommandParam;
    param->ParamName = AName;
    param->Value = AValue;
    ACommand->Params.Add(param);
}

using TParams = QList<std::pair<QString, QVariant>>;

// A left click through the scene at the middle of the component.
inline void ClickThroughScene(QGraphicsScene& AScene, TVantComponent* ACom)
{
    ClickScene(AScene, ACom->LocalToAbsolute(QPointF(ACom->Width() / 2, ACom->Height() / 2)));
}

// Every component of the page, and its root group, enters or leaves preview.
inline void SetPagePreview(TVantGroup* ARoot, bool AValue)
{
    QList<TVantComponent*> all;
    ARoot->GetAllChildComs(all);
    for (TVantComponent* com : std::as_const(all))
        com->SetIsPreview(AValue);
    ARoot->SetIsPreview(AValue);
}

class PlayerTest : public GroupTestBase {
protected:
    void SetUp() override
    {
        GroupTestBase::SetUp();
        Factory.RegisterClass<TFakePopupPanel>("PopupPanel");
        Factory.RegisterClass<TFakeHoverPanel>("HoverPanel");
        Factory.RegisterClass<TFakeStackPanel>("StackPanel");
        Factory.RegisterClass<TFakeContentPanel>("ContentPanel");
        Driver = std::make_unique<TFakeClockAnimationDriver>(0);
        InstallInteractionPlayer();
        Manager()->Reset();
    }
    void TearDown() override
    {
        Manager()->Reset();
        SetInteractionStartProc({});
        Driver.reset();
        GroupTestBase::TearDown();
    }

    static TInteractiveManager* Manager() { return GetInteractiveManager(); }

    // A plain component at a place, with its default entry's area over it.
    TVantComponent* Box(const QString& ACaption, QPointF APos = {0, 0}, QSizeF ASize = {100, 40},
                        TVantGroup* AGroup = nullptr, const QString& AKind = QStringLiteral("Button"))
    {
        TVantComponent* com = Make(AGroup ? AGroup : Root, AKind, ACaption, APos);
        com->SetPosition(APos);
        com->SetSize(ASize);
        if (TInteractiveEntry* entry = com->InteractiveEntries().Items.First())
            entry->Area.SetCoords(0, 0, ASize.width(), ASize.height());
        return com;
    }
    // Adds to the source's first entry, under the event, a command on the target with the
    // target's default parameters overridden by AParams.
    TInteractiveCommand* AddCommand(TVantComponent* ASource, TVantComponent* ATarget, const QString& ACmdName,
                                    const TParams& AParams = {}, const QString& AEvent = EventClick)
    {
        TInteractiveEntry* entry = ASource->InteractiveEntries().Items.First();
        const TInteractiveRecord rec = ASource->AddInteractiveCmd(entry, AEvent, ATarget, ACmdName, true);
        TInteractiveCommand* command = rec.Command;
        for (const auto& [name, value] : AParams)
            SetParam(command, name, value);
        return command;
    }
    static TInteractiveBehaviour* Behaviour(TVantComponent* ASource, const QString& AEvent = EventClick)
    {
        return ASource->InteractiveEntries().Items.First()->Data.GetEvent(AEvent)->FirstBehaviour();
    }
    static TInteractiveTarget* Target(TVantComponent* ASource, TVantComponent* ATarget,
                                      const QString& AEvent = EventClick)
    {
        return ASource->InteractiveEntries().Items.First()->Data.FindTarget(AEvent, ATarget->ID());
    }
    void EnterPreview()
    {
        Worker.Preview = true;
        SetPagePreview(Root, true);
    }
    void LeavePreview()
    {
        Manager()->TerminateFinishProc = nullptr;
        Manager()->TerminateAll();
        Worker.Preview = false;
        SetPagePreview(Root, false);
    }
    // Starts the source's interaction of the event as a preview event does.
    static void Fire(TVantComponent* ASource, const QString& AEvent = EventClick)
    {
        ASource->StartInteraction(AEvent, ASource->InteractiveEntries().Items.First(), nullptr);
    }
    // Fires the event, lets the 10 ms deferral pass and makes that moment time 0.
    void FireAndStart(TVantComponent* ASource, const QString& AEvent = EventClick)
    {
        Fire(ASource, AEvent);
        TVantClock::Advance(10);
        T0 = TVantClock::NowMs();
    }
    // The time since the deferred start.
    static qint64 Now() { return TVantClock::NowMs() - T0; }
    // Moves the clock to time T after the deferred start.
    static void At(qint64 T) { TVantClock::Advance(T0 + T - TVantClock::NowMs()); }
    void Click(TVantComponent* ACom) { ClickThroughScene(Scene, ACom); }

    std::unique_ptr<TFakeClockAnimationDriver> Driver;
    static inline qint64 T0 = 0;
};

} // namespace vantplex::test
