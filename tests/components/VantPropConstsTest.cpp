// The property table: the inspector's rows, titles, sections and per-state flags, and the
// tie between every published property of the component classes and its row.
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/VantRootGroup.h"
#include "components/VantTextComponent.h"
#include "components/containers/VantContentPanel.h"
#include "components/containers/VantImageCarousel.h"
#include "components/containers/VantImageSlider.h"
#include "components/containers/VantMaster.h"
#include "components/containers/VantPanel.h"
#include "components/containers/VantScrollArea.h"
#include "components/containers/VantScrollView.h"
#include "components/containers/VantStackPanel.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/pictures/VantCoverFlow.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/kinds/text/VantLabel.h"
#include "components/kinds/text/VantTextInput.h"
#include "components/kinds/forms/VantCheckBox.h"
#include "components/kinds/lists/VantItemBars.h"
#include "components/kinds/lists/VantDataGrid.h"
#include "components/kinds/lists/VantList.h"
#include "components/kinds/lists/VantMenus.h"
#include "components/kinds/lists/VantSiteMap.h"
#include "components/kinds/lists/VantTableView.h"
#include "components/kinds/lists/VantTree.h"
#include "components/kinds/annotations/VantPlaceholders.h"
#include "components/kinds/lists/VantTabBar.h"
#include "components/kinds/text/VantTextArea.h"
#include "components/kinds/annotations/VantTooltip.h"
#include "components/kinds/forms/VantAlert.h"
#include "components/kinds/forms/VantComboBox.h"
#include "components/kinds/pictures/VantIconKinds.h"
#include "components/kinds/forms/VantInputBoxes.h"
#include "components/kinds/bars/VantCircleProgresser.h"
#include "components/kinds/shapes/VantArrow.h"
#include "components/kinds/shapes/VantHotSpot.h"
#include "components/kinds/shapes/VantShape.h"
#include "components/kinds/annotations/VantBrowserKinds.h"
#include "components/kinds/bars/VantSliders.h"
#include "components/kinds/forms/VantForm.h"
#include "components/kinds/forms/VantOptionGroups.h"
#include "components/kinds/forms/VantTextFields.h"
#include "components/kinds/pictures/VantAlarmIcon.h"
#include "components/kinds/mobile/VantDeviceFrames.h"
#include "components/kinds/mobile/VantMobileBars.h"
#include "components/kinds/annotations/VantGraffiti.h"
#include "components/kinds/mobile/VantMobileKinds.h"
#include "components/kinds/text/VantPointyButton.h"
#include "components/kinds/windows/VantAccordion.h"
#include "components/kinds/windows/VantControlPopOver.h"
#include "components/kinds/windows/VantTitleWindow.h"
#include "components/kinds/windows/VantToolbars.h"

// Never made: only its published properties are looked at.
class TUntiedKind : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(int Wobble READ Wobble)         // no row
    Q_PROPERTY(QString Caption READ Caption)   // tied
    Q_PROPERTY(int Tooltip READ Wobble)        // row without a type yet
    Q_PROPERTY(int RotationCenter READ Wobble) // row of another type
public:
    // Three of the four properties read through this getter, so they are published as int. That is
    // what clashes with the QPointF row of RotationCenter. Caption reads a getter that the class
    // inherits.
    int Wobble() const { return 0; }
};

// Pins the totals of the table, so a row that is added, dropped or moved to another category fails
// here. A new row changes the total in three places, the count of its category and, if it has the
// per-state flag, the count of 44. The last test uses the total as well.
TEST(PropConstsTest, TableShape)
{
    const QList<TPropMapEntry>& rows = PropMapEntries();
    // Stops the test on a wrong total, because the counts below would then fail as well and hide
    // the real cause.
    ASSERT_EQ(rows.size(), 117);
    QMap<QString, int> perCategory;
    QSet<QString> names;
    int perState = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // A row's Index must be its position in the list. Inserting a row in the middle therefore
        // shifts the later ones: a row put in before Text, at 31, would move Text to 32 and break
        // the indexes listed in LookUpByName.
        EXPECT_EQ(rows[i].Index, i);
        // operator[] creates a missing category with a count of 0 before adding one, so the map
        // ends with one key for each category in use.
        ++perCategory[rows[i].CategoryID];
        // The flag is a bool and adds 1 or 0.
        perState += rows[i].IsSupportState;
        names.insert(rows[i].Name);
    }
    // A set drops duplicates, so two rows sharing a name would leave fewer than 117 entries. The
    // comparison is exact: names that differ only in case would pass here, although the lookup
    // ignores ASCII case.
    EXPECT_EQ(names.size(), 117); // no name twice
    // The five counts add up to the whole table: 16 + 73 + 13 + 12 + 3 = 117. value() is used
    // because it doesn't insert a key, which keeps the size check below honest.
    EXPECT_EQ(perCategory.value(PropCategoryBasic), 16);
    EXPECT_EQ(perCategory.value(PropCategoryExtended), 73);
    EXPECT_EQ(perCategory.value(PropCategoryText), 13);
    EXPECT_EQ(perCategory.value(PropCategoryInteraction), 12);
    EXPECT_EQ(perCategory.value(PropCategoryNotes), 3);
    // A row with a misspelt or new category would add a sixth key.
    EXPECT_EQ(perCategory.size(), 5);
    EXPECT_EQ(perState, 44);
}

// Looks up known rows by name and checks each field that comes back, then checks that a failed
// lookup returns false and leaves the caller's entry as it was.
TEST(PropConstsTest, LookUpByName)
{
    struct Case {
        const char* Name;
        int Index;
        // Held as UTF-8 bytes and decoded with fromUtf8 when compared, since the titles are not
        // ASCII.
        const char* Title;
        QString Category;
        bool PerState;
    };
    // The first and third names are written in the wrong case on purpose, to show that it is
    // ignored. Other cases are near twins: titles repeat between rows, as with Color at 15 and
    // BackgroundColor at 20, so a title can't identify a row. PhoneStatus and ButtonStatus, like
    // the two scroll values, differ in their per-state flag. RadioDirection at 116 is the last of
    // the 117 rows.
    const Case cases[] = {
        {"isshow", 1, "可见", PropCategoryBasic, true},
        {"Caption", 0, "名称", PropCategoryBasic, false},
        {"BACKGROUNDCOLOR", 20, "颜色", PropCategoryExtended, true},
        {"Color", 15, "颜色", PropCategoryBasic, true},
        {"PhoneStatus", 76, "状态", PropCategoryExtended, true},
        {"ButtonStatus", 55, "状态", PropCategoryExtended, false},
        {"Text", 31, "文字", PropCategoryText, true},
        {"AniType_Mobile", 104, "动画效果", PropCategoryInteraction, false},
        {"ExternalURL", 114, "外部链接", PropCategoryNotes, false},
        {"RadioDirection", 116, "按钮方向", PropCategoryExtended, false},
        {"HScrollProgress", 53, "水平滚动值", PropCategoryExtended, true},
        {"VScrollProgress", 51, "垂直滚动值", PropCategoryExtended, false},
    };
    for (const Case& c : cases) {
        // A fresh entry for each case, so nothing left from the previous lookup can make a check
        // pass.
        TPropMapEntry entry;
        // Without a row the fields of entry mean nothing, so the test ends here and prints the
        // name that failed.
        ASSERT_TRUE(GetPropNameEntry(c.Name, entry)) << c.Name;
        EXPECT_EQ(entry.Index, c.Index) << c.Name;
        EXPECT_EQ(entry.Title, QString::fromUtf8(c.Title)) << c.Name;
        EXPECT_EQ(entry.CategoryID, c.Category) << c.Name;
        EXPECT_EQ(entry.IsSupportState, c.PerState) << c.Name;
    }
    TPropMapEntry entry;
    // A marker value: the misses below all get this same entry, and the last line checks that none
    // of them wrote to its name.
    entry.Name = "kept";
    EXPECT_FALSE(GetPropNameEntry("", entry));
    // "opacity" is the element name of Alpha100, as the last test shows. The lookup goes by
    // property name, so an element name finds nothing.
    EXPECT_FALSE(GetPropNameEntry("Opacity", entry));
    // The trailing space counts: names are not trimmed before they are compared.
    EXPECT_FALSE(GetPropNameEntry("IsShow ", entry));
    // Only ASCII letters ignore their case: the long s and the Kelvin sign, which Unicode
    // folds to "s" and "k", name no row.
    EXPECT_FALSE(GetPropNameEntry(QString::fromUtf8("Is\u017Fhow"), entry));
    EXPECT_FALSE(GetPropNameEntry(QString::fromUtf8("Trac\u212AColor"), entry));
    EXPECT_EQ(entry.Name, "kept");
}

TEST(PropConstsTest, EveryPublishedPropertyOfTheComponentClassesIsTiedToItsRow)
{
    // A kind adds its class here when it publishes properties.
    const QMetaObject* classes[] = {
        &TVantComponent::staticMetaObject,
        &TVantGroupBase::staticMetaObject,
        &TVantGroup::staticMetaObject,
        &TVantRootGroup::staticMetaObject,
        &TVantTextComponent::staticMetaObject,
        &TVantStyleTextComponent::staticMetaObject,
        &TVantButton::staticMetaObject,
        &TVantTextInput::staticMetaObject,
        &TVantLabel::staticMetaObject,
        &TVantALink::staticMetaObject,
        // Lists, bread crumbs, bubbles, check boxes and the text area.
        &TVantList::staticMetaObject,
        &TVantBreadCrumbs::staticMetaObject,
        &TVantTooltip::staticMetaObject,
        &TVantCallOut::staticMetaObject,
        &TVantCheckBox::staticMetaObject,
        &TVantRadioButton::staticMetaObject,
        &TVantTextArea::staticMetaObject,
        // Pictures and icons.
        &TVantImage::staticMetaObject,
        &TVantCoverFlow::staticMetaObject,
        &TVantIcon::staticMetaObject,
        // Combo box, input boxes, alert, icon button and icon label.
        &TVantComboBox::staticMetaObject,
        &TVantSearchBox::staticMetaObject,
        &TVantFramedTextBox::staticMetaObject,
        &TVantNumericStepper::staticMetaObject,
        &TVantDateTimePicker::staticMetaObject,
        &TVantAlert::staticMetaObject,
        &TVantIconButton::staticMetaObject,
        &TVantIconLabel::staticMetaObject,
        // Group box, picture kinds, placeholders and annotation marks.
        &TVantGroupBox::staticMetaObject,
        &TVantColorPicker::staticMetaObject,
        &TVantModalScreen::staticMetaObject,
        // Tab bars.
        &TVantTabBar::staticMetaObject,
        &TVantVerticalTabBar::staticMetaObject,
        // Menu bar, button bar and link bar.
        &TVantMenuBar::staticMetaObject,
        &TVantButtonBar::staticMetaObject,
        &TVantLinkBar::staticMetaObject,
        // Kinds laid out from text markup.
        &TVantMenu::staticMetaObject,
        &TVantSiteMap::staticMetaObject,
        &TVantTree::staticMetaObject,
        &TVantTableView::staticMetaObject,
        &TVantAndroidTabs::staticMetaObject,
        &TVantDataGrid::staticMetaObject,
        // Shapes, arrows and lines, the hot spot and the circular progress bar.
        &TVantShapeBase::staticMetaObject,
        &TVantShape::staticMetaObject,
        &TVantArrowBase::staticMetaObject,
        &TVantArrow::staticMetaObject,
        &TVantLine::staticMetaObject,
        &TVantHotSpot::staticMetaObject,
        &TVantCircleProgresser::staticMetaObject,
        // Option groups, the form, input look-alikes, sliders, the letter index, the
        // browser window, the line chart and the alarm icon.
        &TVantRadioButtonGroup::staticMetaObject,
        &TVantCheckBoxGroup::staticMetaObject,
        &TVantFormComponent::staticMetaObject,
        &TVantTextField::staticMetaObject,
        &TVantLabelTextInput::staticMetaObject,
        &TVantSpinner::staticMetaObject,
        &TVantTrackSlider::staticMetaObject,
        &TVantLetterNavigation::staticMetaObject,
        &TVantBrowserWindow::staticMetaObject,
        &TVantLineChart::staticMetaObject,
        &TVantAlarmIcon::staticMetaObject,
        // Device frames, mobile bars and keyboard, switches.
        &TVantDeviceFrameBase::staticMetaObject,
        &TVantPhoneBase::staticMetaObject,
        &TVantForegroundBar::staticMetaObject,
        &TVantTopActionBar::staticMetaObject,
        &TVantContextBar::staticMetaObject,
        &TVantKeyboard::staticMetaObject,
        &TVantSwitchBase::staticMetaObject,
        // Containers.
        &TVantCreateChildableGroup::staticMetaObject,
        &TVantCanEmptyGroup::staticMetaObject,
        &TVantPanelGroupBase::staticMetaObject,
        &TVantInvisualInteractiveCom::staticMetaObject,
        &TVantScrollView::staticMetaObject,
        &TVantScrollViewPanelContent::staticMetaObject,
        &TVantPanel::staticMetaObject,
        &TVantStackPanel::staticMetaObject,
        &TVantImageSlider::staticMetaObject,
        &TVantScrollArea::staticMetaObject,
        &TVantScrollViewPort::staticMetaObject,
        &TVantContentPanelBase::staticMetaObject,
        &TVantContentPanel::staticMetaObject,
        &TVantImageCarousel::staticMetaObject,
        &TVantImageBackground::staticMetaObject,
        &TVantMaster::staticMetaObject,
        // The title window, the accordion, the pointy button, the subtitle, the control
        // popover and the toolbars.
        &TVantTitleWindow::staticMetaObject,
        &TVantAccordion::staticMetaObject,
        &TVantPointyButton::staticMetaObject,
        &TVantSubtitle::staticMetaObject,
        &TVantControlPopOver::staticMetaObject,
        &TVantPictureToolbar::staticMetaObject,
        &TVantEditToolbar::staticMetaObject,
        &TVantFormatToolbar::staticMetaObject,
        &TVantQuickToolbar::staticMetaObject,
        // The doodle.
        &TVantGraffiti::staticMetaObject,
    };
    // EXPECT rather than ASSERT lets one run report every class at fault. The problems of a class
    // are joined with line breaks into one string, so the failure message lists them all, and an
    // empty string means that each property is tied.
    for (const QMetaObject* c : classes)
        EXPECT_EQ(UntiedComProperties(*c).join(QLatin1Char('\n')).toStdString(), "") << c->className();
}

// Proves that the check used in the test above can fail, since an empty report there would also
// come from a function that finds nothing.
TEST(PropConstsTest, APropertyWithoutItsRowOrOfAnotherTypeIsReported)
{
    // Compares the whole report, so wording and order both count: the lines follow the order in
    // which the properties are declared. Caption is missing because its row exists and agrees in
    // type.
    EXPECT_EQ(UntiedComProperties(TUntiedKind::staticMetaObject).join(QLatin1Char('\n')).toStdString(),
              "TUntiedKind::Wobble has no row\n"
              "TUntiedKind::Tooltip: its row names no type (int)\n"
              "TUntiedKind::RotationCenter is int, its row says QPointF");
}

// Checks the constants made from the rows: the property names in VantProps and the element names
// in VantComXml.
TEST(PropConstsTest, NamesAndElementNamesComeFromTheRows)
{
    EXPECT_EQ(VantProps::SizeLocked, QStringLiteral("SizeLocked"));
    EXPECT_EQ(VantProps::AniType_Mobile, QStringLiteral("AniType_Mobile"));
    // The element names are C strings, so EXPECT_STREQ is needed to compare their text; EXPECT_EQ
    // would compare pointers.
    EXPECT_STREQ(VantComXml::Width, "w");
    EXPECT_STREQ(VantComXml::Alpha100, "opacity");
    // An element name can be empty, so code that uses these constants can't count on having one.
    EXPECT_STREQ(VantComXml::RotateAngle, "");
    EXPECT_STREQ(VantComXml::TextColor, "textColor");
    // An element name need not follow its property name: here the H is dropped, and Width above is
    // cut to "w".
    EXPECT_STREQ(VantComXml::TextHAlign, "textAlign");
    EXPECT_EQ(VantProps::TextFontStyles, QStringLiteral("TextFontStyles"));
    // Hidden rows are in ComPropertyRows but not among the 117 entries that PropMapEntries gives.
    int hidden = 0;
    for (const TComPropertyRow& row : ComPropertyRows())
        hidden += row.Section == TPropSection::Hidden;
    // The hidden rows must account for the whole difference between the two lists. With 3 hidden
    // rows, for example, ComPropertyRows would have to hold 120. The cast keeps both sides int.
    EXPECT_EQ(static_cast<int>(ComPropertyRows().size()), 117 + hidden);
}

#include "VantPropConstsTest.moc"
