#pragma once
// The interaction panel over a page worker, bound the way the main window binds it: a
// chosen target is completed through the target selector, and changed interaction data
// (undo, redo) shows the selected component again where it last stood. The page holds
// buttons, a shape, a group, a group that may not be a target, and stand-ins for a popup
// panel and a stack panel.
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

#include "components/VantGroup.h"
#include "editor/ForwardingTestFactory.h"
#include "editor/PageWorkerFixture.h"
#include "editor/interactions/FormInteractionSet.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/interactions/InteractiveTargetSelectors.h"
#include "editor/undo/GroupingFixture.h"
#include "editor/undo/UndoManager.h"
#include "interactions/InteractiveCommandMap.h"
#include "support/FakeInteractivePanels.h"
#include "support/ModalDriver.h"

namespace vantplex::test {

// A component without a display name of its own.
class TNamelessCom : public TVantComponent {
public:
    using TVantComponent::TVantComponent;

protected:
    QString GetDisplayName() const override { return QString(); }
};

class TInteractionTestFactory : public TForwardingTestFactory {
protected:
    TVantComponent* CreateOwnKind(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
    {
        if (ATypeID == QLatin1String("PopupPanel"))
            return NewComponent<TFakePopupPanel>(AParentGroup, ATypeID, AZOrder);
        if (ATypeID == QLatin1String("StackPanel"))
            return NewComponent<TFakeStackPanel>(AParentGroup, ATypeID, AZOrder);
        if (ATypeID == QLatin1String("Nameless"))
            return NewComponent<TNamelessCom>(AParentGroup, ATypeID, AZOrder);
        return nullptr;
    }
    bool HasOwnKind(const QString& ATypeID) const override
    {
        return ATypeID == QLatin1String("PopupPanel") || ATypeID == QLatin1String("StackPanel") ||
            ATypeID == QLatin1String("Nameless");
    }
};

inline QByteArray InteractionShape(const char* AID, const char* ACaption, int AX, int AY, int AZOrder)
{
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="Shape" isShow="True" caption="%2" x="%3" )"
                          R"(y="%4" w="80" h="60" zOrder="%5"/>)")
        .arg(QLatin1String(AID), QString::fromUtf8(ACaption))
        .arg(AX)
        .arg(AY)
        .arg(AZOrder)
        .toUtf8();
}

// The page: buttons A, B, C; the shape S ("形状"); the group G holding G1; the group N
// holding N1 (N refuses to be a target); the popup panel P holding P1; the stack panel K
// holding K1.
inline QByteArray InteractionPage()
{
    return GroupingPage(GroupingButton("A", 10, 10, 0) + GroupingButton("B", 110, 10, 1) +
                        GroupingButton("C", 210, 10, 2) + InteractionShape("S", "形状", 10, 100, 3) +
                        GroupingGroup("__group__", "G", 300, 10, 80, 30, 4, GroupingButton("G1", 0, 0, 0)) +
                        GroupingGroup("__group__", "N", 400, 10, 80, 30, 5, GroupingButton("N1", 0, 0, 0)) +
                        GroupingGroup("PopupPanel", "P", 500, 10, 80, 30, 6, GroupingButton("P1", 0, 0, 0)) +
                        GroupingGroup("StackPanel", "K", 600, 10, 80, 30, 7, GroupingButton("K1", 0, 0, 0)));
}

class InteractivePanelTest : public PageWorkerTest {
protected:
    void SetUp() override
    {
        PageWorkerTest::SetUp();
        SetComFactory(&Factory);
        Page = AddPage(InteractionPage(), QStringLiteral("Home"));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        Com("N")->SetIsSupportSetAsTarget(false);
        Selector.SetPageWorker(Worker);
        Panel = std::make_unique<TFrame_InteractivePanel>();
        Panel->resize(900, 180);
        Panel->SetPageWorker(Worker);
        Panel->OnInteractiveTargetSelect = [this](QObject*, TVantComponent* ASource, TInteractiveEntry* AEntry,
                                                  const QString& AID, const QString& AParam, const QVariant& AValue) {
            ++TargetSelects;
            CompleteInteractiveTargetSelect(Selector, Panel.get(), ASource, AEntry, AID, AParam, AValue);
        };
        Worker->OnComInteractiveDataChanged = [this](QObject*) {
            const QList<TVantComponent*>& selection = Worker->ActiveGroup()->SelItems();
            if (selection.size() == 1)
                Panel->Update(selection.first(), selection.first()->LastInteractiveRecord(), true);
        };
        Panel->Enable();
    }
    void TearDown() override
    {
        Panel.reset();
        Worker->OnComInteractiveDataChanged = nullptr;
        Worker->Clear(false, false);
        SetComFactory(GetVantFactory());
        PageWorkerTest::TearDown();
    }

    TVantComponent* Com(const QString& AID) const { return Worker->RootGroup()->GetComByID(AID, true); }
    TUndoManager* Undo() const { return Worker->UndoManager(); }
    int Commands() const { return Undo()->CurrentPage() ? Undo()->CurrentPage()->Count() : 0; }
    static TInteractiveEntry* Entry(TVantComponent* ACom, int AIndex = 0)
    {
        return ACom->InteractiveEntries().Items[AIndex];
    }
    // The component becomes the selection and the panel shows it, as after a click on it.
    void Show(const QString& AID)
    {
        TVantComponent* com = Com(AID);
        Worker->ActiveGroup()->SelOneItem(com);
        Panel->Update(com, TInteractiveRecord(), true);
    }
    // Adds a command (checked) to the source's entry under the event, as the dialog does.
    TInteractiveCommand* Add(const QString& ASource, const QString& ATarget, const QString& ACmd,
                             const QString& AEvent = EventClick, int AEntry = 0)
    {
        TVantComponent* source = Com(ASource);
        return source->AddInteractiveCmd(Entry(source, AEntry), AEvent, Com(ATarget), ACmd, true).Command;
    }
    // The entry's interactions as their XML text.
    static std::string Xml(TVantComponent* ACom)
    {
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("interactiveData");
        ACom->InteractiveEntries().ExportXml(node, ACom->ID());
        return ElementText(node);
    }
    std::string Controls()
    {
        EXPECT_TRUE(Worker->SavePageComsData(false));
        return ElementText(Page->GetPageDocument()->GetControlsData());
    }
    static QStringList Texts(const QListWidget* AList)
    {
        QStringList texts;
        for (int i = 0; i < AList->count(); ++i)
            texts << AList->item(i)->text();
        return texts;
    }
    static QString CurrentText(const QListWidget* AList)
    {
        return AList->currentItem() ? AList->currentItem()->text() : QString();
    }
    // Answers the event and command dialog with the rows of that event caption and command
    // name (the first ones when empty); any other box gets AOther.
    TAlertResponder AnswerDialog(const QString& AEventCaption, const QString& ACmdName, int AResult = mrOk,
                                 int AOther = mrYes)
    {
        return [=, this](const TAlertRequest& ARequest) {
            TAlertAnswer answer;
            auto* form = qobject_cast<TFrm_InteractionSet*>(ARequest.Form);
            if (!form) {
                OtherBoxes << ARequest.Text;
                answer.ModalResult = AOther;
                return answer;
            }
            ++Dialogs;
            for (int i = 0; i < form->lst_Event()->count(); ++i)
                if (form->lst_Event()->item(i)->text() == AEventCaption)
                    form->lst_Event()->setCurrentRow(i);
            if (!ACmdName.isEmpty()) {
                for (int i = 0; i < form->Lst_Command()->count(); ++i)
                    if (form->Lst_Command()->item(i)->text() == GetCommandTitle(ACmdName))
                        form->Lst_Command()->setCurrentRow(i);
            }
            LastInfo = form->Lab_Info()->text();
            answer.ModalResult = AResult;
            return answer;
        };
    }
    // The selector's choice of a component, as a double click in its tree gives it.
    void ChooseInTree(const QString& AID)
    {
        Panel->Act_AddTarget()->trigger();
        TInteractiveComSelector* selector = Panel->TargetComSelector();
        ASSERT_NE(selector, nullptr);
        QTreeWidgetItem* item = selector->Tree()->ItemOfCom(Com(AID));
        ASSERT_NE(item, nullptr) << AID.toStdString();
        emit selector->Tree()->itemDoubleClicked(item, 0);
    }

    TInteractionTestFactory Factory;
    TVantPage* Page = nullptr;
    TInteractiveTargetComSelector Selector;
    std::unique_ptr<TFrame_InteractivePanel> Panel;
    int TargetSelects = 0;
    int Dialogs = 0;
    QStringList OtherBoxes;
    QString LastInfo;
};

} // namespace vantplex::test
