#pragma once
// A page worker over one page of a phone (320 x 568) or desktop project with the
// program's own kinds, the interaction player installed and the fake clock driving its
// animations, for the popup panels and the composite components.
#include <QPainter>

#include "components/containers/VantCompositeComs.h"
#include "components/containers/VantPopupPanel.h"
#include "editor/PageWorkerFixture.h"
#include "foundation/core/VantClock.h"
#include "interactions/InteractiveEntries.h"
#include "player/InteractionPlayer.h"
#include "support/FakeClockAnimationDriver.h"

namespace vantplex::test {

// A page file of that platform and size holding AControls.
inline QByteArray PopupPage(const QByteArray& AControls, const char* APlatform = "MtMobile", int AWidth = 320,
                            int AHeight = 568)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="%1" )"
                          R"(defaultW="%2" defaultH="%3" measureW="%2" measureH="%3" from="FmLocal"><controls>)")
               .arg(QLatin1String(APlatform))
               .arg(AWidth)
               .arg(AHeight)
               .toUtf8() +
        AControls + "</controls></vantup>";
}

class PopupTestBase : public PageWorkerTest {
protected:
    void SetUp() override
    {
        PageWorkerTest::SetUp();
        InstallInteractionPlayer();
        Driver = std::make_unique<TFakeClockAnimationDriver>(0);
    }
    void TearDown() override
    {
        if (Worker->IsPreview())
            Worker->SetIsPreview(false);
        Worker->Clear(false, false);
        Driver.reset();
        PageWorkerTest::TearDown();
    }
    // Shows a page of that platform holding the controls.
    void Load(const QByteArray& AControls = QByteArray(), bool APhone = true)
    {
        delete Worker;
        if (APhone)
            Document->ProjectParam.Params.Create(MtMobile, QSizeF(320, 568));
        else
            Document->ProjectParam.Params.Create(MtDesktop, QSizeF(1024, 768));
        Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        Page = AddPage(APhone ? PopupPage(AControls) : PopupPage(AControls, "MtDesktop", 1024, 768));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        Worker->SetVisible(true);
    }
    TVantRootGroup* Root() const { return Worker->RootGroup(); }
    TVantComponent* Com(const QString& AID) const { return Root()->GetComByID(AID, true); }
    template <class T>
    T* Make(const char* AKind, const QPointF& APos = QPointF(40, 40))
    {
        return qobject_cast<T*>(Root()->CreateNewCom(QString::fromLatin1(AKind), APos, false));
    }
    // Lets the fake clock run on.
    static void Run(qint64 AMs)
    {
        for (qint64 i = 0; i < AMs; ++i)
            TVantClock::Advance(1);
    }
    // The commands of the panel's "atFire" interaction as "target alias:command", in order.
    static QStringList Commands(TVantComponent* APanel)
    {
        QStringList result;
        TInteractiveEntry* entry = APanel->InteractiveEntries().Items.First();
        TInteractiveEvent* event = entry ? entry->Data.GetEvent(EventFire) : nullptr;
        if (!event)
            return result;
        auto* group = qobject_cast<TVantGroup*>(APanel);
        for (TInteractiveBehaviour* behaviour : event->BehaviourItems)
            for (TInteractiveTarget* target : behaviour->TargetItems) {
                TVantComponent* com = group->GetComByID(target->TargetID, true);
                for (TInteractiveCommand* cmd : target->CommandItems)
                    result << (com ? com->Alias() : target->TargetID) + QLatin1Char(':') + cmd->CmdName;
            }
        return result;
    }
    // The commands of that target alias, in order.
    static QList<TInteractiveCommand*> CommandsOf(TVantComponent* APanel, const QString& AAlias)
    {
        QList<TInteractiveCommand*> result;
        TInteractiveEntry* entry = APanel->InteractiveEntries().Items.First();
        TInteractiveEvent* event = entry ? entry->Data.GetEvent(EventFire) : nullptr;
        if (!event)
            return result;
        auto* group = qobject_cast<TVantGroup*>(APanel);
        for (TInteractiveBehaviour* behaviour : event->BehaviourItems)
            for (TInteractiveTarget* target : behaviour->TargetItems) {
                TVantComponent* com = group->GetComByID(target->TargetID, true);
                if (com && com->Alias() == AAlias)
                    for (TInteractiveCommand* cmd : target->CommandItems)
                        result << cmd;
            }
        return result;
    }
    // Fires the panel's command with that value, as "Popup State Change" does.
    static void Fire(TVantPopupPanelBase* APanel, int AValue)
    {
        APanel->SetCurrentCmdParamValue(AValue);
        APanel->StartInteraction(EventFire, APanel->InteractiveEntries().Items.First(), nullptr);
    }
    // Whether the part is drawn: visible with some opacity.
    static bool Shown(TVantComponent* ACom) { return ACom && ACom->Visible() && ACom->Opacity() > 0.5; }

    TVantPage* Page = nullptr;
    std::unique_ptr<TFakeClockAnimationDriver> Driver;
};

} // namespace vantplex::test
