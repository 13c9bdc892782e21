// The inspector and its drop-downs as a designer meets them in the main window: every
// enumeration value shown by its caption, drop-downs kept on the screen and closed by
// Escape, the link tab laid out on its first showing with its auto-delay row, the font size
// taken as typed, and values outside a field's range kept at the nearest bound with the
// range told.
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGraphicsDropShadowEffect>
#include <QMetaEnum>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/FrameStartup.h"
#include "assets/VantComAssets.h"
#include "components/kinds/annotations/VantTitleAndNotes.h"
#include "components/kinds/bars/VantBars.h"
#include "components/kinds/pictures/VantIconKinds.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/kinds/shapes/VantArrow.h"
#include "controls/ControlEx.h"
#include "controls/HintManager.h"
#include "controls/Uxlabel.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/edits/NumberEdits.h"
#include "controls/tabs/UxTabButtons.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/interactions/CmdFrames.h"
#include "editor/interactions/FrameCmdControls.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "foundation/core/EnumTexts.h"
#include "foundation/forms/DialogForm.h"
#include "foundation/platform/Compositing.h"
#include "interactions/VantInteractiveTypes.h"
#include "interactions/VantLinksData.h"
#include "project/VantFactory.h"
#include "project/tree/ProjectTreePopups.h"
#include "project/tree/VantProjectTree.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Every value name of the enumerations a user could be shown.
    QSet<QString> EnumerationValueNames()
    {
        QSet<QString> names;
        for (const QMetaObject* meta :
             {&VantEnums::staticMetaObject, &VantInteractiveEnums::staticMetaObject, &VantLinkEnums::staticMetaObject,
              &VantArrowEnums::staticMetaObject, &VantIconKindEnums::staticMetaObject, &VantBarEnums::staticMetaObject,
              &VantCurlyEnums::staticMetaObject}) {
            for (int e = 0; e < meta->enumeratorCount(); ++e) {
                const QMetaEnum en = meta->enumerator(e);
                for (int k = 0; k < en.keyCount(); ++k)
                    names.insert(QString::fromLatin1(en.key(k)));
            }
        }
        return names;
    }

    // The texts a user reads in a panel: the lists' entries and the check boxes' captions.
    QStringList ShownTexts(const QWidget* APanel)
    {
        QStringList texts;
        for (const QComboBox* combo : APanel->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                texts.append(combo->itemText(i));
        for (const QAbstractButton* button : APanel->findChildren<QAbstractButton*>())
            texts.append(button->text());
        for (const QListWidget* list : APanel->findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                texts.append(list->item(i)->text());
        return texts;
    }

    class MainWindowInspectorEdgesTest : public MainWindowTest {
    protected:
        void TearDown() override
        {
            DesktopCompositingOverride().reset();
            MainWindowTest::TearDown();
        }
        TVantComponent* AddButton(TVantPlatform APlatform = MtDesktop)
        {
            Start(MakeProject(QStringLiteral("edges"), APlatform));
            Form->ScrollArea()->setFocus();
            PointAt(QPointF(100, 100));
            Type(Qt::Key_B);
            EXPECT_EQ(PageComponents().size(), 1);
            return PageComponents().isEmpty() ? nullptr : PageComponents().first();
        }
        // A project named AName with a component of AKind made on its page and selected.
        TVantComponent* AddSelectedCom(const QString& AName, const QString& AKind)
        {
            Start(MakeProject(AName));
            TVantComponent* com = Form->PageWorker()->RootGroup()->CreateNewCom(AKind, QPointF(60, 60), false);
            EXPECT_NE(com, nullptr) << AKind.toStdString();
            if (com) {
                Form->PageWorker()->ActiveGroup()->SelNone();
                Form->PageWorker()->ActiveGroup()->SelOneItem(com);
            }
            return com;
        }
        // The interaction panel, when it shows ACom's entries (null otherwise).
        TFrame_InteractivePanel* PanelShowing(TVantComponent* ACom) const
        {
            TFrame_InteractivePanel* panel = Form->InteractivePanel();
            return ACom && panel && panel->CurrentCom() == ACom ? panel : nullptr;
        }
        TVantPropPanelContainer* Container() const { return Form->PropPanelContainer(); }
        template <typename T>
        T* EditorOf(TVantPropPanelBase* APanel, const QString& AName) const
        {
            TVantPropObject* object = APanel->PropObjectOf(AName);
            return object ? dynamic_cast<T*>(object->PropControl.data()) : nullptr;
        }
        // Types the text into a number box and commits it with Enter.
        static void TypeNumber(QWidget* ABox, QLineEdit* AEdit, const QString& AText)
        {
            ABox->setFocus();
            AEdit->selectAll();
            QTest::keyClicks(AEdit, AText);
            QTest::keyClick(AEdit, Qt::Key_Return);
        }
        // Moves the window until the widget's point APoint lies at the global point AWanted
        // (the window system may place a window a little off the place asked for).
        bool MoveWindowSoThat(QWidget* AWidget, const QPoint& APoint, const QPoint& AWanted)
        {
            for (int i = 0; i < 5; ++i) {
                const QPoint delta = AWanted - AWidget->mapToGlobal(APoint);
                if (delta.isNull())
                    return true;
                Form->move(Form->pos() + delta);
                QApplication::processEvents();
            }
            return AWidget->mapToGlobal(APoint) == AWanted;
        }
        static QString ShownHint()
        {
            THintManager* hints = GetHintManager();
            return hints->IsShowing() && hints->Label() ? hints->Label()->Text() : QString();
        }
    };

    TEST_F(MainWindowInspectorEdgesTest, NoEnumerationValueOfAnyKindOrOfTheLinkAndInteractionPanelsShowsItsCodeName)
    {
        const QSet<QString> codeNames = EnumerationValueNames();
        QSet<QString> kinds;
        int enumerations = 0;
        // A desktop and a phone project: some kinds are made only on one of them.
        for (const TVantPlatform platform : {MtDesktop, MtMobile}) {
            // One main window at a time: the project is made without the last one.
            Form.reset();
            Start(
                MakeProject(platform == MtDesktop ? QStringLiteral("kinds") : QStringLiteral("phone kinds"), platform));
            TVantRootGroup* root = Form->PageWorker()->RootGroup();
            for (const TVantFactory::TKindRow& row : TVantFactory::KindTable()) {
                const QString kind = QString::fromLatin1(row.TypeID);
                if (!GetVantFactory()->IsRegistered(kind))
                    continue;
                TVantComponent* com = nullptr;
                try {
                    com = root->CreateNewCom(kind, QPointF(40, 40), false);
                } catch (const TVantException&) {
                    // A kind this platform does not take.
                }
                if (!com)
                    continue;
                kinds.insert(kind);
                Form->PageWorker()->ActiveGroup()->SelNone();
                Form->PageWorker()->ActiveGroup()->SelOneItem(com);
                for (TVantPropPanelBase* panel :
                     {static_cast<TVantPropPanelBase*>(Container()->PropertyPanel()),
                      static_cast<TVantPropPanelBase*>(Container()->SizePosPropPanel()),
                      static_cast<TVantPropPanelBase*>(Container()->LinkContainer()->LinkPropPanel())}) {
                    for (const auto& object : panel->Builder()->PropObjects()) {
                        const TPropInfo& info = object->Info;
                        const bool listed = (info.Kind == TkEnumeration && info.TypeName != QLatin1String("Boolean")) ||
                            info.Kind == TkSet;
                        if (!listed || !object->PropControl)
                            continue;
                        ++enumerations;
                        // Every value of the enumeration has a caption of its own.
                        for (int i = 0; i < info.Enum.keyCount(); ++i) {
                            const std::optional<QString> caption =
                                FindEnumNameTranslation(info.Enum, info.Enum.value(i));
                            EXPECT_TRUE(caption && !caption->isEmpty())
                                << row.TypeID << "." << info.Name.toStdString() << " " << info.Enum.key(i);
                        }
                        for (const QString& text : ShownTexts(object->PropControl))
                            EXPECT_FALSE(codeNames.contains(text))
                                << row.TypeID << "." << info.Name.toStdString() << " shows " << text.toStdString();
                    }
                }
                for (const QString& text : ShownTexts(Container()->LinkContainer()))
                    EXPECT_FALSE(codeNames.contains(text)) << row.TypeID << " link tab shows " << text.toStdString();
                if (Form->InteractivePanel()) {
                    for (const QString& text : ShownTexts(Form->InteractivePanel()))
                        EXPECT_FALSE(codeNames.contains(text))
                            << row.TypeID << " interaction panel shows " << text.toStdString();
                }
                Form->PageWorker()->ActiveGroup()->SelNone();
                com->deleteLater();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        EXPECT_GE(kinds.size(), 100);
        EXPECT_GE(enumerations, 30);
    }

    TEST_F(MainWindowInspectorEdgesTest, TheLinkTabShowsTheTriggersCaptionAndItsRowsLaidOutOnFirstShow)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        TLinkPropertyPanel* links = Container()->LinkContainer()->LinkPropPanel();
        // Loaded while the Properties tab shows, then shown for the first time.
        Container()->SwitchBar()->setFocus();
        Container()->ShowPanel(PtLinks, true);
        QApplication::processEvents();
        auto* trigger = EditorOf<QComboBox>(links, QStringLiteral("LinkEvent"));
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->currentText(), QStringLiteral("单击"));
        EXPECT_EQ(trigger->count(), 3);
        ASSERT_NE(links->PropObjectOf(QStringLiteral("LinkAniAutoDelay")), nullptr);
        const QStringList rows = {QStringLiteral("LinkEvent"), QStringLiteral("LinkAniAutoDelay"),
                                  QStringLiteral("LinkAniDuration")};
        for (const QString& name : rows) {
            TPropLayout* row = links->RowOf(name);
            ASSERT_NE(row, nullptr) << name.toStdString();
            EXPECT_EQ(row->width(), links->width()) << name.toStdString();
            QWidget* editor = links->PropObjectOf(name)->PropControl;
            ASSERT_NE(editor, nullptr);
            EXPECT_GE(editor->width(), 60) << name.toStdString();
        }
        // The auto delay typed in the tab reaches the links and is saved with them.
        auto* delay = links->PropObjectOf(QStringLiteral("LinkAniAutoDelay"))->PropControl.data();
        auto* spin = delay->findChild<QLineEdit*>();
        if (!spin)
            spin = qobject_cast<QLineEdit*>(delay);
        ASSERT_NE(spin, nullptr);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("500"));
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_EQ(button->Links().AnimateAutoDelay(), 500);
    }

    TEST_F(MainWindowInspectorEdgesTest, APhoneProjectsTriggerOffersOnlyTheClick)
    {
        ASSERT_NE(AddButton(MtMobile), nullptr);
        Container()->ShowPanel(PtLinks, true);
        auto* trigger = EditorOf<QComboBox>(Container()->LinkContainer()->LinkPropPanel(), QStringLiteral("LinkEvent"));
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->count(), 1);
        EXPECT_EQ(trigger->currentText(), QStringLiteral("单击"));
    }

    TEST_F(MainWindowInspectorEdgesTest, TheColourDropDownNearTheScreensCornerStaysOnTheScreenAndEscapeClosesIt)
    {
        ASSERT_NE(AddButton(), nullptr);
        auto* box = EditorOf<TUxComboColorBox>(Container()->PropertyPanel(), QStringLiteral("Color"));
        ASSERT_NE(box, nullptr);
        QScreen* screen = box->screen();
        ASSERT_NE(screen, nullptr);
        const QRect area = screen->availableGeometry();
        // The window moved so that the swatch ends 10 pixels from the bottom-right corner.
        const QPoint wanted = area.bottomRight() - QPoint(10, 10);
        ASSERT_TRUE(MoveWindowSoThat(box, QPoint(box->width() - 1, box->height() - 1), wanted));
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(box->IsDropDownOpen());
        QWidget* dropDown = box->Popup()->PopupForm();
        ASSERT_NE(dropDown, nullptr);
        EXPECT_TRUE(area.contains(dropDown->frameGeometry()))
            << dropDown->frameGeometry().x() << "," << dropDown->frameGeometry().y() << " "
            << dropDown->frameGeometry().width() << "x" << dropDown->frameGeometry().height() << " geometry "
            << dropDown->geometry().x() << "," << dropDown->geometry().y() << " area " << area.x() << "," << area.y()
            << " " << area.width() << "x" << area.height();
        // Above the swatch, which it does not cover.
        EXPECT_LE(dropDown->frameGeometry().bottom(), box->mapToGlobal(QPoint(0, 0)).y());
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == dropDown ? focus : dropDown, Qt::Key_Escape);
        EXPECT_FALSE(box->IsDropDownOpen());
    }

    TEST_F(MainWindowInspectorEdgesTest, ListsOfTheInspectorDropDownFromTheirBoxWithinTheScreen)
    {
        ASSERT_NE(AddButton(), nullptr);
        QComboBox* list = nullptr;
        for (const auto& object : Container()->PropertyPanel()->Builder()->PropObjects())
            if (auto* combo = qobject_cast<TUxComboBox*>(object->PropControl.data()); combo && combo->count() > 1)
                list = combo;
        ASSERT_NE(list, nullptr);
        const QRect area = list->screen()->availableGeometry();
        struct TCase {
            const char* Where;
            QPoint BoxTopLeft;
        };
        for (const TCase& c :
             {TCase{"top left", area.topLeft() + QPoint(20, 20)},
              TCase{"bottom right", area.bottomRight() - QPoint(list->width() + 4, list->height() + 4)}}) {
            ASSERT_TRUE(MoveWindowSoThat(list, QPoint(0, 0), c.BoxTopLeft)) << c.Where;
            list->showPopup();
            QWidget* popup = list->view()->window();
            ASSERT_TRUE(popup->isVisible()) << c.Where;
            const QRect shown = popup->frameGeometry();
            EXPECT_TRUE(area.contains(shown)) << c.Where;
            // Aligned with the box: at its left edge (shifted left just enough for a list
            // wider than the room to the screen's edge), under it or (no room) above it.
            EXPECT_EQ(shown.left(), std::min(c.BoxTopLeft.x(), area.right() + 1 - shown.width())) << c.Where;
            EXPECT_TRUE(shown.top() == c.BoxTopLeft.y() + list->height() || shown.bottom() + 1 == c.BoxTopLeft.y())
                << c.Where << " " << shown.top();
            list->hidePopup();
        }
    }

    TEST_F(MainWindowInspectorEdgesTest, ATypedFontSizeIsTheNumberTypedKeptAtTheMinimumWithItsHint)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        auto* size = EditorOf<TNumberComboEdit>(Container()->PropertyPanel(), QStringLiteral("TextSize"));
        ASSERT_NE(size, nullptr);
        EXPECT_GE(size->count(), 10);
        struct TCase {
            const char* Typed;
            int Size;
            bool Hint;
        };
        for (const TCase& c :
             {TCase{"3", 8, true}, TCase{"1", 8, true}, TCase{"15", 15, false}, TCase{"500", 300, true}}) {
            GetHintManager()->HideHint();
            TypeNumber(size, size->lineEdit(), QLatin1String(c.Typed));
            EXPECT_EQ(button->GetComponentPropValue(QStringLiteral("TextSize")).toInt(), c.Size) << c.Typed;
            EXPECT_EQ(size->lineEdit()->text(), QString::number(c.Size)) << c.Typed;
            EXPECT_EQ(ShownHint(), c.Hint ? QStringLiteral("取值范围：8 ~ 300") : QString()) << c.Typed;
        }
    }

    TEST_F(MainWindowInspectorEdgesTest, PositionAndSizeOutsideThePageKeepTheNearestValueAndTellTheRange)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        // A tall component: 600 high on the 800-high page.
        button->SetComponentPropValue(QStringLiteral("Height"), 600);
        Form->PageWorker()->ActiveGroup()->SelNone();
        Form->PageWorker()->ActiveGroup()->SelOneItem(button);
        TSizePosPropertyPanel* panel = Container()->SizePosPropPanel();
        const QRectF area = Form->PageWorker()->GetComsAvailablePositionArea();

        auto* y = EditorOf<TNumberEdit>(panel, QStringLiteral("Y"));
        ASSERT_NE(y, nullptr);
        GetHintManager()->HideHint();
        TypeNumber(y, y, QStringLiteral("500"));
        const int lowestY = int(area.bottom() - 600);
        EXPECT_EQ(int(button->Y()), lowestY);
        EXPECT_EQ(y->text(), QString::number(lowestY));
        EXPECT_EQ(ShownHint(), QStringLiteral("取值范围：%1 ~ %2").arg(int(area.top())).arg(lowestY));

        auto* width = EditorOf<TNumberEdit>(panel, QStringLiteral("Width"));
        ASSERT_NE(width, nullptr);
        GetHintManager()->HideHint();
        TypeNumber(width, width, QStringLiteral("-50"));
        const int minWidth = int(button->MinSize().width());
        EXPECT_EQ(int(button->Width()), minWidth);
        EXPECT_EQ(width->text(), QString::number(minWidth));
        EXPECT_TRUE(ShownHint().startsWith(QStringLiteral("取值范围：%1 ~ ").arg(minWidth)))
            << ShownHint().toStdString();

        // A value inside the range is taken without a word.
        GetHintManager()->HideHint();
        TypeNumber(width, width, QStringLiteral("150"));
        EXPECT_EQ(int(button->Width()), 150);
        EXPECT_EQ(ShownHint(), QString());
    }

    // X, Y, Width and Height take their ranges again after every change of place or size:
    // typed in the inspector, dragged on the page, undone. A value typed past the page's
    // area is kept at the room the component has where it is now, and the hint tells it.
    TEST_F(MainWindowInspectorEdgesTest, PositionAndSizeRangesFollowTheComponentAfterEveryMoveAndResize)
    {
        Start(MakeProject(QStringLiteral("web"), MtWeb));
        Form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_S);
        ASSERT_EQ(PageComponents().size(), 1);
        TVantComponent* shape = PageComponents().first();
        TVantPageWorker* worker = Form->PageWorker();
        TSizePosPropertyPanel* panel = Container()->SizePosPropPanel();
        ASSERT_GE(worker->GetComsAvailablePositionArea().right(), 1100);
        const auto edit = [&](const char* AName) { return EditorOf<TNumberEdit>(panel, QLatin1String(AName)); };
        // Types a value; answers the hint the box showed for it.
        const auto type = [&](const char* AName, const QString& AText) {
            TNumberEdit* box = edit(AName);
            EXPECT_NE(box, nullptr) << AName;
            if (!box)
                return QString();
            GetHintManager()->HideHint();
            TypeNumber(box, box, AText);
            const QString hint = ShownHint();
            QApplication::processEvents();
            return hint;
        };
        // A width (or X) typed far past the page: the room right of the component (or
        // left for it) as the page is now, told in the hint.
        const auto expectTooMuchKeptAtTheRoom = [&](const char* AWhen) {
            SCOPED_TRACE(AWhen);
            const double oldWidth = shape->Width();
            const int room = int(std::floor(worker->GetComsAvailablePositionArea().right() - shape->X()));
            const QString hint = type("Width", QStringLiteral("5000"));
            EXPECT_EQ(int(shape->Width()), room);
            EXPECT_TRUE(hint.endsWith(QStringLiteral(" ~ %1").arg(room))) << hint.toStdString();
            type("Width", QString::number(int(oldWidth)));
            EXPECT_EQ(int(shape->Width()), int(oldWidth));
            const int rightmost = int(std::floor(worker->GetComsAvailablePositionArea().right() - shape->Width()));
            const double oldX = shape->X();
            type("X", QStringLiteral("5000"));
            EXPECT_EQ(int(shape->X()), rightmost);
            type("X", QString::number(int(oldX)));
            EXPECT_EQ(int(shape->X()), int(oldX));
        };

        type("X", QStringLiteral("243"));
        ASSERT_EQ(int(shape->X()), 243);
        type("X", QStringLiteral("0"));
        // The width the whole page takes, typed right after X: it is kept.
        EXPECT_EQ(type("Width", QStringLiteral("1100")), QString());
        EXPECT_EQ(int(shape->Width()), 1100);
        EXPECT_EQ(edit("Width")->text(), QStringLiteral("1100"));
        type("Width", QStringLiteral("300"));
        expectTooMuchKeptAtTheRoom("typed");

        // A drag 200 to the right and 100 down.
        QWidget* viewport = Form->ScrollArea()->viewport();
        const auto send = [&](QEvent::Type AType, const QPointF& AContent, Qt::MouseButton AButton,
                              Qt::MouseButtons AButtons) {
            const QPoint at = Form->ScrollArea()->mapFromScene(worker->Content()->LocalToAbsolute(AContent));
            QMouseEvent event(AType, QPointF(at), QPointF(viewport->mapToGlobal(at)), AButton, AButtons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        const QPointF from(shape->X() + 20, shape->Y() + 20);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + QPointF(50, 25) * step, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPointF(200, 100), Qt::LeftButton, Qt::NoButton);
        ASSERT_GT(shape->X(), 100);
        expectTooMuchKeptAtTheRoom("dragged");

        // Undone back to before the drag (the four typed values of the check, then the
        // drag): the room of the place before.
        for (int i = 0; i < 5; ++i)
            Form->Action(QStringLiteral("Act_Undo"))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(int(shape->X()), 0);
        expectTooMuchKeptAtTheRoom("undone");
    }

    // Enter commits a typed value and gives the keys back to the page: the next Enter is
    // the page's (it opens the selected button's caption).
    TEST_F(MainWindowInspectorEdgesTest, EnterAfterATypedValueGivesTheKeysBackToThePage)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        auto* width = EditorOf<TNumberEdit>(Container()->SizePosPropPanel(), QStringLiteral("Width"));
        auto* size = EditorOf<TNumberComboEdit>(Container()->PropertyPanel(), QStringLiteral("TextSize"));
        ASSERT_NE(width, nullptr);
        ASSERT_NE(size, nullptr);
        struct TCase {
            const char* What;
            QWidget* Box;
            QLineEdit* Edit;
            const char* Typed;
            std::function<int()> Value;
        };
        for (const TCase& c : {TCase{"width", width, width, "150", [&] { return int(button->Width()); }},
                               TCase{"text size", size, size->lineEdit(), "20", [&] {
                                         return button->GetComponentPropValue(QStringLiteral("TextSize")).toInt();
                                     }}}) {
            SCOPED_TRACE(c.What);
            TypeNumber(c.Box, c.Edit, QLatin1String(c.Typed));
            QApplication::processEvents();
            EXPECT_EQ(c.Value(), QString::fromLatin1(c.Typed).toInt());
            EXPECT_FALSE(Container()->isAncestorOf(QApplication::focusWidget()));
            Type(Qt::Key_Return);
            ASSERT_NE(Form->PageWorker()->TextInputer(), nullptr);
            EXPECT_TRUE(Form->PageWorker()->TextInputer()->isVisible());
            Form->PageWorker()->HideTextInputer(0);
            QApplication::processEvents();
        }
    }

    // The close mode list of a popup panel: it opens at its box's left edge, as wide as its
    // longest item (never hundreds of pixels wider), and the closed box shows the long mode
    // elided with its whole name as the tooltip, never cut to another word.
    TEST_F(MainWindowInspectorEdgesTest, TheCloseModeListOpensAtItsBoxAndItsLongCaptionIsElidedNotCut)
    {
        TVantComponent* popup = AddSelectedCom(QStringLiteral("popup"), QStringLiteral("PopupPanel"));
        ASSERT_NE(popup, nullptr);
        popup->SetComponentPropValue(QStringLiteral("CloseByClickMode"), QStringLiteral("cmClickOutSizeArea"));
        Form->PageWorker()->ActiveGroup()->SelNone();
        Form->PageWorker()->ActiveGroup()->SelOneItem(popup);
        auto* list = EditorOf<TUxComboBox>(Container()->PropertyPanel(), QStringLiteral("CloseByClickMode"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->currentText(), QStringLiteral("点击有效内容区之外"));
        list->resize(106, list->height());
        QApplication::processEvents();
        const QString shown = list->ShownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(QStringLiteral("点击有效内容区之外").startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(list->toolTip(), QStringLiteral("点击有效内容区之外"));
        // Rendered, the caption ends inside the box's text field.
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        EXPECT_LE(list->fontMetrics().horizontalAdvance(shown), field.width());
        // The rendered box shows it there: the caption's ink fills a good part of the field
        // (a box that drew no caption, or the caption elsewhere, would leave it blank).
        QImage rendered(list->size(), QImage::Format_ARGB32);
        rendered.fill(Qt::white);
        list->render(&rendered);
        int ink = 0;
        int inkRight = -1;
        const QRect inside = field.adjusted(1, 1, -1, -1);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (qGray(rendered.pixel(x, y)) < 128) {
                    ++ink;
                    inkRight = std::max(inkRight, x);
                }
        EXPECT_GT(ink, 30) << "the caption is drawn in the field";
        // It reaches across the field, as the elided caption does: its last glyph stands
        // near the field's end, not a few characters in.
        EXPECT_GT(inkRight, field.left() + field.width() / 2);
        // A wide box shows the whole caption, without a tooltip.
        list->resize(400, list->height());
        QApplication::processEvents();
        EXPECT_EQ(list->ShownText(), QStringLiteral("点击有效内容区之外"));
        EXPECT_TRUE(list->toolTip().isEmpty());

        // Open: at the box's left edge, as wide as the box, 140, or the longest item.
        for (const int boxWidth : {106, 200}) {
            SCOPED_TRACE(boxWidth);
            list->resize(boxWidth, list->height());
            ASSERT_TRUE(
                MoveWindowSoThat(list, QPoint(0, 0), list->screen()->availableGeometry().topLeft() + QPoint(40, 40)));
            list->showPopup();
            QWidget* popupList = list->view()->window();
            ASSERT_TRUE(popupList->isVisible());
            int longest = 0;
            for (int i = 0; i < list->count(); ++i)
                longest = std::max(longest, list->view()->fontMetrics().horizontalAdvance(list->itemText(i)));
            const QRect opened = popupList->frameGeometry();
            EXPECT_EQ(opened.left(), list->mapToGlobal(QPoint(0, 0)).x());
            EXPECT_GE(opened.width(), std::max({boxWidth, 140, longest}));
            EXPECT_LE(opened.width(), std::max({boxWidth, 140, longest + 60}));
            list->hidePopup();
        }
    }

    TEST_F(MainWindowInspectorEdgesTest, WithoutACompositorADialogIsOpaqueAndTakesNoRoomForAShadow)
    {
        Start(MakeProject(QStringLiteral("dialogs")));
        struct TCase {
            bool Compositing;
            bool Translucent;
            QMargins Room;
        };
        for (const TCase& c : {TCase{true, true, QMargins(36, 10, 36, 64)}, TCase{false, false, QMargins()}}) {
            DesktopCompositingOverride() = c.Compositing;
            TFrm_Dialog dialog(Form.get());
            dialog.resize(300, 120);
            dialog.DoCreateInitia(TDialogButtonTypes{BtYes, BtNo, BtCancel}, TDialogShortKeyTypes{});
            EXPECT_EQ(dialog.testAttribute(Qt::WA_TranslucentBackground), c.Translucent) << c.Compositing;
            EXPECT_EQ(dialog.IsOpaque(), !c.Compositing);
            EXPECT_EQ(dialog.PanelMargins(), c.Room) << c.Compositing;
            EXPECT_EQ(dialog.ShadowEffect()->isEnabled(), c.Compositing);
            // The window is the panel and the room around it, nothing more.
            EXPECT_EQ(dialog.ContentSize(), QSize(300, 120)) << c.Compositing;
            if (!c.Compositing) {
                // Every pixel of the window is painted: no see-through (black) margin.
                const QImage picture = GrabWindow(&dialog).convertToFormat(QImage::Format_ARGB32);
                for (const QPoint& p : {QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1),
                                        QPoint(picture.width() / 2, picture.height() - 1)})
                    EXPECT_EQ(qAlpha(picture.pixel(p)), 255) << p.x() << "," << p.y();
            }
        }
    }

    TEST_F(MainWindowInspectorEdgesTest, ALongProjectTitleLeavesTheWindowsWidthAndIsCutInTheStatusLine)
    {
        Start(MakeProject(QStringLiteral("title")));
        const int width = Form->width();
        // The status line names the project while it is saved.
        const QString title = QString(126, QChar(0x957F));
        Form->StatusLabel()->setText(QStringLiteral("正在保存 %1 ...").arg(title));
        QApplication::processEvents();
        EXPECT_LE(Form->minimumSizeHint().width(), width);
        EXPECT_LE(Form->minimumWidth(), width);
        EXPECT_EQ(Form->width(), width);
        auto* status = qobject_cast<TElidedLabel*>(Form->StatusLabel());
        ASSERT_NE(status, nullptr);
        EXPECT_LT(status->ShownText().size(), status->text().size());
        EXPECT_TRUE(status->ShownText().endsWith(QChar(0x2026)));
        QImage picture(status->size(), QImage::Format_ARGB32);
        status->render(&picture);
        EXPECT_EQ(status->toolTip(), status->text());
    }

    TEST_F(MainWindowInspectorEdgesTest, TheStartPageIsOpaqueWithoutACompositor)
    {
        // The start page's card and what lies behind it are parts of the main window, never
        // a see-through window of their own: nothing of them turns black without compositing.
        DesktopCompositingOverride() = false;
        const bool shown = GetAppOption().GetIsShowStartupForm();
        GetAppOption().SetIsShowStartupForm(true);
        Start();
        GetAppOption().SetIsShowStartupForm(shown);
        QWidget* start = Form->StartupFrame();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isVisible());
        EXPECT_FALSE(start->isWindow());
        const QImage picture = GrabWindow(Form.get()).convertToFormat(QImage::Format_ARGB32);
        const QRect card(start->mapTo(Form.get(), QPoint(0, 0)), start->size());
        for (const QPoint& p : {card.topLeft(), card.bottomRight(), card.center(), card.topLeft() - QPoint(20, 20),
                                card.bottomRight() + QPoint(20, 20)})
            EXPECT_EQ(qAlpha(picture.pixel(p)), 255) << p.x() << "," << p.y();
    }

    TEST_F(MainWindowInspectorEdgesTest, AProjectWithALongTitleOpensAndSavesInTheWindowsWidth)
    {
        // A title of 126 wide letters (a file name takes 255 bytes, so not 126 Chinese ones).
        const QString title(126, QLatin1Char('W'));
        const QString project = MakeProject(title);
        Start(MakeProject(QStringLiteral("short")));
        const int width = Form->width();
        const int hint = Form->minimumSizeHint().width();
        Form->OpenProjectFromFile(project, true);
        ASSERT_TRUE(Form->PageWorker());
        ASSERT_EQ(Form->ProjectManager()->GetName(), title);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(Form->width(), width);
        EXPECT_EQ(Form->minimumSizeHint().width(), hint);
        EXPECT_LE(Form->minimumWidth(), width);
        // The status line names the project, cut with the whole title as its tool tip.
        auto* status = qobject_cast<TElidedLabel*>(Form->StatusLabel());
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->text().contains(title));
        EXPECT_TRUE(status->ShownText().endsWith(QChar(0x2026)));
        status->repaint();
        EXPECT_EQ(status->toolTip(), status->text());
        EXPECT_EQ(Form->windowTitle(), title);
    }

    TEST_F(MainWindowInspectorEdgesTest, DeletingAPageTakesItsThumbnailCardOffTheCanvasAtOnce)
    {
        Start(MakeProject(QStringLiteral("cards")));
        IProjectDisplay* display = Form->ProjectDisplay();
        auto* page = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPage, nullptr));
        ASSERT_NE(page, nullptr);
        QApplication::processEvents();
        QImage thumb(120, 90, QImage::Format_ARGB32);
        thumb.fill(Qt::darkCyan);
        page->SetThumb(thumb);
        auto* tree = dynamic_cast<TVantProjectTree*>(display->GetControl());
        ASSERT_NE(tree, nullptr);
        TVantTreeViewItem* row = tree->FindTreeViewItem(page);
        ASSERT_NE(row, nullptr);
        display->SetSelectedPages({page});
        const QString id = page->GetID();
        const QPoint rowCentre = tree->ItemRect(row).center();
        // The pointer rests on the page's row: its card shows beside the tree, over the canvas.
        QTest::mouseMove(tree->viewport(), rowCentre);
        QApplication::processEvents();
        TPageZoomer* card = tree->PageZoomer();
        ASSERT_TRUE(card->isVisible());
        ASSERT_EQ(card->PageID(), id);
        const QRect cardArea(card->mapTo(Form.get(), QPoint(0, 0)), card->size());
        // Delete pressed over the tree, the question answered yes.
        Log.Answer = mrYes;
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Delete);
        ASSERT_FALSE(Form->ProjectManager()->Finder.FindPageByID(id));
        EXPECT_FALSE(card->isVisible());
        // The pointer moving on over the rows left shows no card of the deleted page.
        QTest::mouseMove(tree->viewport(), rowCentre + QPoint(1, 0));
        QApplication::processEvents();
        EXPECT_TRUE(!card->isVisible() || card->PageID() != id);
        // No card left drawn on the window where it was.
        const QImage after = Form->grab(cardArea).toImage();
        EXPECT_NE(after.pixel(after.width() / 2, after.height() / 2), QColor(Qt::darkCyan).rgb());
    }

    TEST_F(MainWindowInspectorEdgesTest, TheInteractionPanelsItemTabsAndTitleFollowTheComponentAtOnce)
    {
        TVantComponent* list = AddSelectedCom(QStringLiteral("items"), QStringLiteral("List"));
        TFrame_InteractivePanel* panel = PanelShowing(list);
        ASSERT_NE(panel, nullptr);
        const int before = panel->EntriesBar()->Count();
        EXPECT_GT(before, 3);
        // The list's text edited in the inspector: three items, three tabs.
        TVantPropObject* text = Container()->PropertyPanel()->PropObjectOf(QStringLiteral("Text"));
        ASSERT_NE(text, nullptr);
        Form->PageWorker()->InspectorValueToProperty({list}, text->Info, QStringLiteral("甲\n乙\n丙"), nullptr, nullptr,
                                                     true);
        EXPECT_EQ(panel->EntriesBar()->Count(), 3);
        EXPECT_EQ(panel->EntriesBar()->Text(), TFrame_InteractivePanel::EntriesBarText(list));
        // Undone: the tabs of the items before.
        Form->ScrollArea()->setFocus();
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(panel->EntriesBar()->Count(), before);
    }

    // A table's rows show on the item tabs by their words: no sort marks, check marks or
    // column line.
    TEST_F(MainWindowInspectorEdgesTest, TheItemTabsOfATableShowItsWordsNotItsMarkup)
    {
        TVantComponent* grid = AddSelectedCom(QStringLiteral("table"), QStringLiteral("DataGrid"));
        TFrame_InteractivePanel* panel = PanelShowing(grid);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->EntriesBar()->Text(),
                  QStringLiteral("姓名 年龄 拼音 职位,张三 43 zhang san 总经理,李四 43 li si 设计师,"
                                 "王五 25 wang wu 工程师,赵六 :) zhao liu 工程师,周七 :) zhou qi 人事经理"));
        for (const QChar mark : {QLatin1Char('^'), QLatin1Char('['), QLatin1Char('{')})
            EXPECT_FALSE(panel->EntriesBar()->Text().contains(mark)) << mark.toLatin1();
    }

    TEST_F(MainWindowInspectorEdgesTest, UndoOfAnItemsParametersShowsThatItemsTab)
    {
        Start(MakeProject(QStringLiteral("itemundo")));
        TMainManager* manager = Form->MainManager();
        TVantComponent* list = manager->CreateComponentAt(QStringLiteral("List"), QPointF(20, 20), true);
        TVantComponent* b = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(300, 20), true);
        ASSERT_TRUE(list && b);
        const auto& entries = list->InteractiveEntries().Items;
        ASSERT_GT(entries.Count(), 3);
        TInteractiveEntry* third = entries[2];
        TInteractiveCommand* move = list->AddInteractiveCmd(third, EventClick, b, QStringLiteral("Move"), true).Command;
        ASSERT_NE(move, nullptr);
        move->Params.Find(QStringLiteral("Delay"))->Value = 100;
        Form->PageWorker()->ActiveGroup()->SelOneItem(list);
        QApplication::processEvents();
        TFrame_InteractivePanel* panel = Form->InteractivePanel();
        TUxTabButtonBar* tabs = panel->EntriesBar();
        // The third item's tab, its command's delay typed.
        tabs->SetSelectedIndex(2);
        tabs->OnChange(tabs);
        QApplication::processEvents();
        auto* frame = dynamic_cast<TFrame_CmdMove*>(panel->ParamPanel());
        ASSERT_NE(frame, nullptr);
        TCmdSpinBox* delay = frame->Helper()->DelayFrame()->Spn_delay();
        delay->selectAll();
        QTest::keyClicks(delay, QStringLiteral("120"));
        QTest::keyClick(delay, Qt::Key_Return);
        ASSERT_EQ(move->GetValue(QStringLiteral("Delay")).toInt(), 120);
        // The first item's tab shown, then the change undone and redone: each time the third
        // item's tab shows with its command.
        // (Undo and redo rebuild the item's commands: the panel shows the ones of now.)
        for (const auto& [action, value] : {std::pair{"Act_Undo", 100}, std::pair{"Act_Redo", 120}}) {
            tabs->SetSelectedIndex(0);
            tabs->OnChange(tabs);
            QApplication::processEvents();
            Form->Action(QLatin1String(action))->trigger();
            QApplication::processEvents();
            EXPECT_EQ(tabs->SelectedIndex(), 2) << action;
            ASSERT_NE(panel->SelectedCommand(), nullptr) << action;
            EXPECT_EQ(panel->SelectedCommand()->CmdName, QStringLiteral("Move")) << action;
            EXPECT_EQ(panel->SelectedCommand()->GetValue(QStringLiteral("Delay")).toInt(), value) << action;
        }
    }

    TEST_F(MainWindowInspectorEdgesTest, APageKeptAsATemplateShowsTheTemplateLibrary)
    {
        Start(MakeProject(QStringLiteral("keep")));
        ASSERT_NE(Form->MainManager()->CreateComponentAt(QStringLiteral("Button"), QPointF(40, 40), true), nullptr);
        Form->ShowLeftPanel(LtCom);
        ASSERT_EQ(Form->CurrentLibType(), LtCom);
        Form->ActionListUpdate();
        TAcrossAction* keep = Form->Action(QStringLiteral("Act_AddPageToTemplateLib"));
        ASSERT_TRUE(keep && keep->isEnabled());
        keep->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Form->CurrentLibType(), LtTemplete);
    }

    TEST_F(MainWindowInspectorEdgesTest, AKeptPictureShowsTheImageLibrary)
    {
        QDir(GetUserLibPath()).removeRecursively();
        Start(MakeProject(QStringLiteral("keep-picture")));
        auto* image = dynamic_cast<TVantImage*>(
            Form->MainManager()->CreateComponentAt(QStringLiteral("Image"), QPointF(40, 40), true));
        ASSERT_NE(image, nullptr);
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        QDir().mkpath(GetTempPath());
        const QString png = QDir(GetTempPath()).filePath(QStringLiteral("keep-picture.png"));
        ASSERT_TRUE(picture.save(png, "PNG"));
        image->SetURL(png);
        Form->PageWorker()->ActiveGroup()->SelOneItem(image);
        Form->ShowLeftPanel(LtCom);
        ASSERT_EQ(Form->CurrentLibType(), LtCom);
        Form->ActionListUpdate();
        TAcrossAction* keep = Form->Action(QStringLiteral("Act_AddImageToLib"));
        ASSERT_TRUE(keep && keep->isVisible() && keep->isEnabled());
        keep->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Form->CurrentLibType(), LtImage);
        TVantAssetLib* lib = Form->ImageAssetLibGroup()->CurrentLib();
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(lib->Count(), 1);
    }

    TEST_F(MainWindowInspectorEdgesTest, APanelsRadiusIsNotOfferedAndTheTreesThumbnailGoesWithItsMenu)
    {
        Start(MakeProject(QStringLiteral("small")));
        // A panel's corner radius is not kept with the page: no row for it.
        TVantComponent* panel =
            Form->PageWorker()->RootGroup()->CreateNewCom(QStringLiteral("Panel"), QPointF(60, 60), false);
        ASSERT_NE(panel, nullptr);
        Form->PageWorker()->ActiveGroup()->SelNone();
        Form->PageWorker()->ActiveGroup()->SelOneItem(panel);
        TVantPropObject* radius = Container()->PropertyPanel()->PropObjectOf(QStringLiteral("Radius"));
        EXPECT_TRUE(!radius || !radius->Visible);
        // The page tree's thumbnail goes when the tree's menu opens.
        auto* tree = dynamic_cast<TVantProjectTree*>(Form->ProjectManager()->Display());
        ASSERT_NE(tree, nullptr);
        QImage thumb(80, 60, QImage::Format_ARGB32);
        thumb.fill(Qt::gray);
        tree->PageZoomer()->SetBitmap(&thumb);
        ASSERT_TRUE(tree->PageZoomer()->HasBitmap());
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), tree->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tree, &menu);
        EXPECT_FALSE(tree->PageZoomer()->HasBitmap());
        if (QMenu* popup = tree->PopupMenu())
            popup->close();
    }

} // namespace
} // namespace vantplex::test
