// Draws the kinds into one sheet, build/gallery/kinds.png, for a reviewer to look at: each
// kind in both looks on phone and desktop pages, the button in its three states, with and
// without an icon, dark and light, lists and bread crumbs, tool tips in eight directions,
// call-outs, check boxes and radio buttons in four states and the text area, with Chinese
// and English texts, sliders, splitters and rules, scroll bars and progress bars as
// bar and as stripes, titles, braces, sticky notes and the map, group boxes, picture
// kinds, placeholders and annotation marks, tab bars, menu, button and link bars, combo
// boxes closed, open and disabled, search boxes in their three states, steppers, date
// pickers, alerts with two, one and a chosen button, icon buttons in their three shapes
// and icon labels with the caption on each side. The sheet is
// compared with its committed reference (tests/fixtures/gallery/kinds.png); a deliberate
// change updates it in the same commit:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='KindsGallery.*'
#include <QDir>
#include <functional>

#include "KindsFixture.h"
#include "components/kinds/forms/VantAlert.h"
#include "components/kinds/bars/VantBars.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/forms/VantCheckBox.h"
#include "components/kinds/forms/VantComboBox.h"
#include "components/kinds/pictures/VantIconKinds.h"
#include "components/kinds/forms/VantInputBoxes.h"
#include "components/kinds/lists/VantItemBars.h"
#include "components/kinds/lists/VantList.h"
#include "components/kinds/annotations/VantPlaceholders.h"
#include "components/kinds/bars/VantSliders.h"
#include "components/kinds/lists/VantTabBar.h"
#include "components/kinds/text/VantTextArea.h"
#include "components/kinds/text/VantTextInput.h"
#include "components/kinds/annotations/VantTitleAndNotes.h"
#include "components/kinds/annotations/VantTooltip.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

// Adds nothing to the base fixture. Its name is what gtest_filter matches, so renaming it changes
// the command that updates the reference.
class KindsGallery : public KindsTestBase {};

// Scans row by row and stops at the first pixel that is not opaque white. The comparison covers
// the alpha byte too, so a transparent pixel counts as ink. An image without pixels has none and
// gives false.
bool HasInk(const QImage& AImage)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (AImage.pixel(x, y) != 0xFFFFFFFFu)
                return true;
    return false;
}

// Works in four stages: build a table of cells, draw the whole table once for each pair of look
// and page, compare the renders of the two looks kind by kind, then save the sheet and hold it
// against the reference. The table is shared by the four blocks, so a cell has the same index in
// each of them, and the comparison of the looks relies on that.
TEST_F(KindsGallery, DrawsEachKindInBothLooksOnPhoneAndDesktopPages)
{
    // One picture of the sheet, in aggregate form so that the table can be written with braces. A
    // cell that leaves out the last value is rendered at zoom 1.5.
    struct TCell {
        QString Label;
        const char* Kind;
        bool Chinese;
        // Runs once per block, each time on a newly made component, so four times in all. It must
        // therefore give the same result on each run and keep no state between runs.
        std::function<void(TVantComponent*)> Setup;
        qreal Zoom = 1.5;
    };
    // qobject_cast gives null when the component is of another class, and the setups use the
    // result unchecked. The Kind string of a cell and the cast in its Setup therefore have to
    // agree. The same holds for the other cast helpers below.
    const auto button = [](TVantComponent* c) { return qobject_cast<TVantButton*>(c); };
    // Buttons with an icon take the size of their content.
    const auto withIcon = [button](TVantComponent* c) {
        // The icon is set by property name through the general component interface, so this works
        // without a setter on the button class, and icon buttons and icon labels below use the
        // same call.
        button(c)->SetComponentPropValue("IconAsset", "HomeMobile.png");
        button(c)->SetIsAutoSize(true);
    };
    // The order of the table is the order on the sheet, left to right and then down. A cell put in
    // the middle moves those after it, in all four blocks, and so changes the reference picture; a
    // cell added at the end leaves the places of the others within their block alone.
    QList<TCell> cells = {
        {"button", "Button", true, [](TVantComponent*) {}},
        {"selected", "Button", true, [button](TVantComponent* c) { button(c)->SetButtonStatus(BsSelected); }},
        {"focused", "Button", true, [button](TVantComponent* c) { button(c)->SetButtonStatus(BsFocused); }},
        {"with icon", "Button", false,
         [button, withIcon](TVantComponent* c) {
             withIcon(c);
             button(c)->SetText(QStringLiteral("Home"));
         }},
        {"dark, icon", "Button", false,
         [button, withIcon](TVantComponent* c) {
             withIcon(c);
             // Colours are written as alpha, red, green, blue. The leading FF makes them opaque,
             // and leaving it out would give a fully transparent colour.
             button(c)->SetColor(0xFF2F4F8F);
             button(c)->SetIconColor(0xFFFFFFFF);
             button(c)->SetBorderColor(0xFF1F3566);
             button(c)->SetText(QStringLiteral("Sign in"));
         }},
        {"light", "Button", false,
         [button](TVantComponent* c) {
             button(c)->SetColor(0xFFF2F2F2);
             button(c)->SetText(QStringLiteral("Cancel"));
         }},
        {"text input", "TextInput", true, [](TVantComponent*) {}},
        {"text input", "TextInput", false,
         [](TVantComponent* c) { qobject_cast<TVantTextComponent*>(c)->SetText(QStringLiteral("Your name")); }},
        {"label", "Label", true, [](TVantComponent*) {}},
        {"label", "Label", false, [](TVantComponent*) {}},
        {"link", "Link", true, [](TVantComponent*) {}},
        {"link", "Link", false, [](TVantComponent*) {}},
    };
    // The text helper casts to the common base of the kinds that carry a text, so one helper
    // serves lists of words, bars, alerts and plain labels alike.
    const auto text = [](TVantComponent* c) { return qobject_cast<TVantTextComponent*>(c); };
    const auto list = [](TVantComponent* c) { return qobject_cast<TVantList*>(c); };
    // The page of a cell is 228 by 122 pixels. At zoom 1 a list of 168 by 100 fits, while at the
    // default 1.5 it would need 252 by 150. Larger sizes below come with a smaller zoom for the
    // same reason.
    cells.append({"list", "List", true, [](TVantComponent* c) { c->SetSize(QSizeF(168, 100)); }, 1});
    cells.append({"selected, lines", "List", false,
                  [list](TVantComponent* c) {
                      // Entries of a list are separated by line breaks, whereas the bread crumbs,
                      // tabs and bars below take commas.
                      list(c)->SetText(QStringLiteral("Inbox\nDrafts\nSent\nArchive\nSpam"));
                      list(c)->SetSelectedIndex(1);
                      list(c)->SetShowHLine(true);
                      list(c)->SetIsInterlace(false);
                      c->SetSize(QSizeF(168, 100));
                  },
                  1});
    cells.append({"bread crumbs", "BreadCrumbs", true, [](TVantComponent*) {}});
    cells.append({"bread crumbs", "BreadCrumbs", false,
                  [text](TVantComponent* c) { text(c)->SetText(QStringLiteral("Home,Library,Data")); }});
    // Indexed with the enumerator itself, so the names must stand in the order of TAroundDirection
    // from AdLeftTop, and that enumerator must be 0. A change to the enum has to be followed here,
    // or the captions no longer fit the pictures.
    const char* const tipNames[] = {"left top",     "top",    "right top",   "right",
                                    "right bottom", "bottom", "left bottom", "left"};
    // An enum has no increment, so the loop counts in int and casts back in the setup. The
    // direction is captured by value because the setup runs long after the loop has ended.
    for (int d = AdLeftTop; d <= AdLeft; ++d)
        cells.append({QStringLiteral("tip ") + tipNames[d], "ToolTip", d == AdLeftBottom, [d, text](TVantComponent* c) {
                          qobject_cast<TVantTooltip*>(c)->SetTipDirection(static_cast<TAroundDirection>(d));
                          // The left bottom tip is the one Chinese cell of the eight and keeps the
                          // text it was made with; the other seven get an English text.
                          if (d != AdLeftBottom)
                              text(c)->SetText(QStringLiteral("Saved to drafts"));
                          // At the default zoom this is 225 by 66 pixels, just inside the page
                          // width of 228.
                          c->SetSize(QSizeF(150, 44));
                      }});
    cells.append({"call-out", "CallOut", false, [](TVantComponent*) {}});
    cells.append({"call-out, grown", "CallOut", false, [text](TVantComponent* c) {
                      // The leading 2 is part of the text, as a call-out holds its number and its
                      // words in one string.
                      text(c)->SetText(QStringLiteral("2 Check the totals"));
                      c->SetSize(QSizeF(110, 44));
                  }});
    // Shared by the check boxes and the radio buttons, so a state added here gives one more cell
    // to each of them and moves the cells that follow.
    const std::pair<TVantComStatus, const char*> statuses[] = {{MfEnabled, "unchecked"},
                                                               {MfSelected, "checked"},
                                                               {MfDisabled, "disabled"},
                                                               {MfSelectedAndDisabled, "checked, disabled"}};
    for (const auto& entry : statuses) {
        // A plain copy for the setup to capture by value, so that it does not depend on the loop
        // variable when it runs later.
        const TVantComStatus status = entry.first;
        // Of the four states the checked one is drawn in Chinese and keeps its default caption;
        // the setup replaces the caption of the other three.
        cells.append({QStringLiteral("check box ") + entry.second, "CheckBox", status == MfSelected,
                      [status, text](TVantComponent* c) {
                          qobject_cast<TVantCheckBox*>(c)->SetCheckBoxStatus(status);
                          if (status != MfSelected)
                              text(c)->SetText(QStringLiteral("Remember me"));
                      }});
    }
    for (const auto& entry : statuses) {
        const TVantComStatus status = entry.first;
        cells.append({QStringLiteral("radio ") + entry.second, "RadioButton", status == MfSelected,
                      [status, text](TVantComponent* c) {
                          qobject_cast<TVantRadioButton*>(c)->SetCheckBoxStatus(status);
                          if (status != MfSelected)
                              text(c)->SetText(QStringLiteral("Monthly plan"));
                      }});
    }
    cells.append({"radio, circle right", "RadioButton", false, [text](TVantComponent* c) {
                      qobject_cast<TVantRadioButton*>(c)->SetRadioDirection(rdRadioRight);
                      text(c)->SetText(QStringLiteral("Yearly plan"));
                  }});
    cells.append({"text area", "TextArea", true,
                  [](TVantComponent* c) {
                      auto* area = qobject_cast<TVantTextArea*>(c);
                      // The seed must come before AutoFill. With a fixed seed the filler text is
                      // the same on each run and in each block; without it the sheet would differ
                      // from its reference from one run to the next.
                      area->AutoFiller()->Generator().seed(3);
                      area->AutoFill(1);
                      c->SetSize(QSizeF(210, 100));
                  },
                  1});
    cells.append({"text area, border", "TextArea", false,
                  [text](TVantComponent* c) {
                      c->SetBorderVisible(true);
                      // One text for three cases: a pair of asterisks, a hard line break written
                      // as CR LF, and a second sentence too long for the width of 210.
                      text(c)->SetText(QStringLiteral("*Marks* are not shown.\r\nLong lines wrap to the width of "
                                                      "the area."));
                      c->SetSize(QSizeF(210, 100));
                  },
                  1});
    // Sliders, splitters and rules.
    const auto slider = [](TVantComponent* c) { return qobject_cast<TVantSlider*>(c); };
    cells.append({"slider", "Slider", false, [](TVantComponent* c) { c->SetWidth(200); }, 1});
    cells.append({"slider 75, red", "Slider", false,
                  [slider](TVantComponent* c) {
                      // Takes a copy of the current range and changes the value alone, so the
                      // other fields stay as the slider had them. The setter gets the address of
                      // this local, which ends with the lambda.
                      TRange progress = *slider(c)->Progress();
                      progress.FValue = 75;
                      slider(c)->SetProgress(&progress);
                      c->SetColor(0xFFD0433A);
                      c->SetWidth(200);
                  },
                  1});
    cells.append({"volume slider", "VolumeSlider", false, [](TVantComponent* c) { c->SetWidth(140); }});
    cells.append({"h. splitter", "HSplitter", false, [](TVantComponent* c) { c->SetWidth(200); }, 1});
    cells.append({"v. splitter", "VSplitter", false, [](TVantComponent* c) { c->SetHeight(100); }, 1});
    cells.append({"h. rule", "HRule", false, [](TVantComponent* c) { c->SetWidth(200); }, 1});
    cells.append({"v. rule, blue", "VRule", false,
                  [](TVantComponent* c) {
                      c->SetHeight(100);
                      c->SetColor(0xFF2F6FD0);
                  },
                  1});
    // Scroll bars and progress bars.
    const auto progressTo = [](auto* ABar, float AValue) {
        TRange progress = *ABar->Progress();
        progress.FValue = AValue;
        ABar->SetProgress(&progress);
    };
    cells.append({"h. scroll bar 40", "HorizontalScrollBar", false,
                  [progressTo](TVantComponent* c) { progressTo(qobject_cast<TVantHorizontalScrollBar*>(c), 40); }, 1});
    // This kind is spelled with a small b, unlike HorizontalScrollBar. Kind names are compared
    // letter by letter further down, so both places must use the same spelling.
    cells.append({"v. scroll bar 70", "VerticalScrollbar", false,
                  [progressTo](TVantComponent* c) {
                      c->SetHeight(110);
                      progressTo(qobject_cast<TVantVerticalScrollbar*>(c), 70);
                  },
                  1});
    cells.append({"progress 60", "ProgressBar", false,
                  [progressTo](TVantComponent* c) {
                      c->SetWidth(180);
                      progressTo(qobject_cast<TVantProgressBar*>(c), 60);
                  },
                  1});
    // Leaves the progress at its default and changes the style only, while the cell before it sets
    // the value and leaves the style.
    cells.append({"progress, stripes", "ProgressBar", false,
                  [](TVantComponent* c) {
                      c->SetWidth(180);
                      qobject_cast<TVantProgressBar*>(c)->SetBarStyle(MfStripe);
                  },
                  1});
    // The title, the braces, the sticky note and the map.
    cells.append({"title", "BigTitle", true, [](TVantComponent*) {}, 1});
    cells.append(
        {"title", "BigTitle", false, [text](TVantComponent* c) { text(c)->SetText(QStringLiteral("Overview")); }, 1});
    cells.append({"h. brace", "HCurly", true, [](TVantComponent*) {}, 1});
    cells.append({"h. brace, bottom", "HCurly", false,
                  [text](TVantComponent* c) {
                      qobject_cast<TVantHCurly*>(c)->SetDirection(DrBottom);
                      text(c)->SetText(QStringLiteral("Shown after sign-in"));
                  },
                  1});
    // A brace that runs vertically gets a height of 100, which at zoom 1 leaves some room in the
    // 122 pixels of the page.
    cells.append({"v. brace", "VCurly", true, [](TVantComponent* c) { c->SetSize(QSizeF(120, 100)); }, 1});
    cells.append({"v. brace, right, red", "VCurly", false,
                  [text](TVantComponent* c) {
                      qobject_cast<TVantVCurly*>(c)->SetDirection(DrRight);
                      c->SetColor(0xFFD0433A);
                      text(c)->SetText(QStringLiteral("Same height as the list"));
                      c->SetSize(QSizeF(120, 100));
                  },
                  1});
    cells.append({"sticky note", "StickyNote", false, [](TVantComponent*) {}, 1});
    cells.append({"sticky note, wide", "StickyNote", true,
                  [text](TVantComponent* c) {
                      // The note says in Chinese that the colour scheme of the home page is to be
                      // confirmed before next Monday. It is wide so that the longer line has room.
                      text(c)->SetText(QStringLiteral("下周一前确认首页的配色方案"));
                      c->SetSize(QSizeF(200, 100));
                  },
                  1});
    cells.append({"map", "Map", false, [](TVantComponent* c) { c->SetSize(QSizeF(150, 112)); }, 1});
    // Group boxes, picture kinds, placeholders and annotation marks.
    cells.append({"group box", "GroupBox", true, [](TVantComponent* c) { c->SetSize(QSizeF(200, 110)); }, 1});
    cells.append({"group box, long caption", "GroupBox", false,
                  [text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("Shipping and billing address"));
                      c->SetSize(QSizeF(150, 110));
                  },
                  1});
    // Small kinds are enlarged instead: the picker of 48 by 32 in the next cell comes to 96 by 64
    // at zoom 2.
    cells.append({"colour picker", "ColorPicker", false, [](TVantComponent*) {}, 2});
    cells.append({"colour picker, blue", "ColorPicker", false,
                  [](TVantComponent* c) {
                      c->SetColor(0xFF2F6FD0);
                      c->SetSize(QSizeF(48, 32));
                  },
                  2});
    // On a phone page the sheet covers the page; here it has the desktop size.
    cells.append({"modal screen", "ModalScreen", false, [](TVantComponent* c) { c->SetSize(QSizeF(320, 240)); }, 0.45});
    cells.append({"calendar", "Calendar", false, [](TVantComponent*) {}, 0.75});
    cells.append({"video player", "VideoPlayer", false, [](TVantComponent*) {}, 0.6});
    // Sets a shape much wider than it is high, to show how the player fills it; 420 by 200 at zoom
    // 0.5 gives 210 by 100.
    cells.append(
        {"video player, wide", "VideoPlayer", false, [](TVantComponent* c) { c->SetSize(QSizeF(420, 200)); }, 0.5});
    cells.append({"QR code", "QRCode", false, [](TVantComponent*) {}, 0.9});
    cells.append({"webcam", "Webcam", false, [](TVantComponent*) {}, 0.6});
    cells.append({"media control", "Media_Control", false, [](TVantComponent*) {}, 1.5});
    cells.append({"pie chart", "PieChart", false, [](TVantComponent*) {}, 0.6});
    cells.append({"red X", "RedX", false, [](TVantComponent*) {}, 0.9});
    cells.append({"scratch-out", "ScratchOut", false, [](TVantComponent*) {}, 0.8});
    cells.append({"help button", "HelpButton", false, [](TVantComponent*) {}, 3});
    // Tabs above and below a panel at its left, centre and right, and vertical tabs on
    // either side; the second tab selected.
    const char* const tabPlaces[] = {"left", "centre", "right"};
    // Two sides by three places give six cells. Those at the left are Chinese with their default
    // captions, the other four have English ones.
    for (int below = 0; below < 2; ++below)
        for (int place = HaLeft; place <= HaRight; ++place)
            cells.append({QStringLiteral("tabs %1, %2").arg(below ? "below" : "above", tabPlaces[place]), "Tab",
                          place == HaLeft,
                          [below, place, text](TVantComponent* c) {
                              auto* tabs = qobject_cast<TVantTabBar*>(c);
                              tabs->SetDirection(below ? VdBottom : VdTop);
                              tabs->SetTabPosition(static_cast<THoriAlign>(place));
                              if (place != HaLeft)
                                  text(c)->SetText(QStringLiteral("Home,Profile,Settings"));
                              // Indexes count from 0, so 1 picks Profile out of Home, Profile and
                              // Settings.
                              tabs->SetSelectedIndex(1);
                              c->SetSize(QSizeF(224, 110));
                          },
                          1});
    // The side decides three things at once: the direction, the label, and whether the captions
    // are the default Chinese ones or the English ones set in the setup.
    for (THoriDirection side : {HdLeft, HdRight})
        cells.append({side == HdLeft ? "vertical tabs, left" : "vertical tabs, right", "VerticalTabBar", side == HdLeft,
                      [side, text](TVantComponent* c) {
                          qobject_cast<TVantVerticalTabBar*>(c)->SetDirection(side);
                          if (side == HdRight)
                              text(c)->SetText(QStringLiteral("Mail,Calendar,Notes"));
                          // The selected index belongs to the text base class, so the tabs, menu
                          // bars, button bars and link bars can all be set through the text
                          // helper.
                          text(c)->SetSelectedIndex(1);
                          c->SetSize(QSizeF(200, 118));
                      },
                      1});
    // Menu bars, button bars and link bars, each with a selected item.
    cells.append({"menu bar", "MenuBar", true,
                  [text](TVantComponent* c) {
                      text(c)->SetSelectedIndex(1);
                      c->SetWidth(220);
                  },
                  1});
    cells.append({"menu bar, auto size", "MenuBar", false,
                  [text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("File,Edit,View,Help"));
                      text(c)->SetSelectedIndex(0);
                      // No width is set here, in contrast to the cell before, as the bar is to
                      // find its own size from its captions.
                      c->SetIsAutoSize(true);
                  },
                  1});
    cells.append({"button bar", "ButtonBar", true,
                  [text](TVantComponent* c) {
                      text(c)->SetSelectedIndex(0);
                      c->SetWidth(220);
                  },
                  1});
    cells.append({"button bar, dark", "ButtonBar", false,
                  [text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("Day,Week,Month,Year"));
                      // Index 2 is Month. The selected colour is set along with the border colour
                      // so that the chosen button can be told from the others.
                      text(c)->SetSelectedIndex(2);
                      c->SetBorderColor(0xFF2F4F8F);
                      text(c)->SetSelectedColor(0xFFB9CBEB);
                      c->SetWidth(220);
                  },
                  1});
    // A single caption without a comma shows the bar with one button, the case with no divider
    // between items. The width of 120 stays inside the page at the default zoom, where it comes to
    // 180.
    cells.append({"button bar, one", "ButtonBar", false, [text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("Refresh"));
                      c->SetWidth(120);
                  }});
    cells.append({"link bar", "LinkBar", true, [text](TVantComponent* c) { text(c)->SetSelectedIndex(0); }, 1});
    cells.append({"link bar", "LinkBar", false,
                  [text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("Home,About,Blog,Contact"));
                      text(c)->SetSelectedIndex(2);
                  },
                  1});
    // Combo boxes, input boxes, alerts, icon buttons and icon labels.
    const auto combo = [](TVantComponent* c) { return qobject_cast<TVantComboBox*>(c); };
    // The text is Beijing, a value a closed box might show.
    cells.append(
        {"combo box", "ComboBox", true, [text](TVantComponent* c) { text(c)->SetText(QStringLiteral("北京")); }});
    cells.append({"combo box, open", "ComboBox", false,
                  [combo](TVantComponent* c) {
                      // The entries are separated by line breaks as in the list. Index 2 selects
                      // Large, the last of the three, and unfolding the box brings all entries
                      // into the picture.
                      combo(c)->SetText(QStringLiteral("Small\nMedium\nLarge"));
                      combo(c)->SetSelectedIndex(2);
                      combo(c)->SetIsUnfolded(true);
                  },
                  1});
    cells.append({"combo box, disabled", "ComboBox", false, [combo, text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("Medium"));
                      combo(c)->SetStatus(MsDisabled);
                  }});
    const auto search = [](TVantComponent* c) { return qobject_cast<TVantSearchBox*>(c); };
    cells.append({"search", "Search", false, [](TVantComponent*) {}, 1});
    cells.append({"search, in focus", "Search", false,
                  [search, text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("Flights"));
                      search(c)->SetStatus(CsInFocus);
                      c->SetWidth(140);
                  },
                  1});
    cells.append({"search, disabled", "Search", true,
                  [search, text](TVantComponent* c) {
                      // The text is the Chinese word for search.
                      text(c)->SetText(QStringLiteral("搜索"));
                      search(c)->SetStatus(CsDisabled);
                  },
                  1});
    cells.append({"stepper", "NumericStepper", false, [](TVantComponent*) {}});
    cells.append({"stepper, blue", "NumericStepper", false, [text](TVantComponent* c) {
                      text(c)->SetText(QStringLiteral("120"));
                      c->SetBorderColor(0xFF2F6FB0);
                  }});
    cells.append({"date picker", "DateTimePicker", false, [](TVantComponent* c) { c->SetWidth(200); }, 1});
    cells.append(
        {"date picker, tall", "DateTimePicker", false, [](TVantComponent* c) { c->SetSize(QSizeF(200, 56)); }, 1});
    cells.append({"alert", "Alert", true, [](TVantComponent*) {}, 1});
    cells.append({"alert, yes chosen", "Alert", false,
                  [text](TVantComponent* c) {
                      // An alert takes its parts from the lines of one text: the title, the
                      // message, and last the button captions separated by commas.
                      text(c)->SetText(QStringLiteral("Delete file?\nThe file will be gone for good.\nCancel,Delete"));
                      qobject_cast<TVantAlert*>(c)->SetBtnSelection(MBYes);
                  },
                  1});
    cells.append({"alert, one button", "Alert", false,
                  [text](TVantComponent* c) {
                      // The last line has no comma here, which is what makes this the alert with
                      // one button.
                      text(c)->SetText(QStringLiteral("Saved\nYour changes are saved.\nOK"));
                      qobject_cast<TVantAlert*>(c)->SetBtnSelection(MBNo);
                  },
                  1});
    const auto iconButton = [](TVantComponent* c) { return qobject_cast<TVantIconButton*>(c); };
    // Pairs each border shape with the word for its label; the loop below turns each pair into one
    // cell.
    const std::pair<TVantIconButtonStyle, const char*> shapes[] = {
        {ISCircle, "circle"}, {ISRectangle, "square"}, {ISRoundRectangle, "rounded"}};
    for (const auto& shape : shapes) {
        const TVantIconButtonStyle style = shape.first;
        cells.append({QStringLiteral("icon button, ") + shape.second, "IconButton", false,
                      [iconButton, style](TVantComponent* c) {
                          iconButton(c)->SetRectangleBorderMode(style);
                          c->SetComponentPropValue("IconAsset", "HomeMobile.png");
                          // The setter takes a pointer to a range, so a local one is built first.
                          // It lives until the end of the setup.
                          TRange size(48, 8, 64, 4);
                          iconButton(c)->SetIconSize(&size);
                      }});
    }
    // Sets no icon asset, so this cell shows what the kind draws without one.
    cells.append({"icon button, no icon", "IconButton", false, [iconButton](TVantComponent* c) {
                      TRange size(32, 8, 64, 4);
                      iconButton(c)->SetIconSize(&size);
                  }});
    cells.append({"icon button, dark", "IconButton", false, [iconButton](TVantComponent* c) {
                      c->SetComponentPropValue("IconAsset", "HomeMobile.png");
                      c->SetColor(0xFF2F4F8F);
                      // The icon is turned white as the fill is dark, and the border is switched
                      // off so that the shape is shown by the fill alone.
                      iconButton(c)->SetIconColor(0xFFFFFFFF);
                      c->SetBorderVisible(false);
                      iconButton(c)->SetRectangleBorderMode(ISRoundRectangle);
                      TRange size(48, 8, 64, 4);
                      iconButton(c)->SetIconSize(&size);
                  }});
    const auto iconLabel = [](TVantComponent* c) { return qobject_cast<TVantIconLabel*>(c); };
    const std::pair<TVantIconLabelDirection, const char*> sides[] = {
        {MiTextBottom, "caption below"}, {MiTextRight, "caption right"}, {MiTextLeft, "caption left"}};
    for (const auto& side : sides) {
        const TVantIconLabelDirection direction = side.first;
        cells.append({QStringLiteral("icon label, ") + side.second, "IconLabel", direction == MiTextBottom,
                      [iconLabel, direction](TVantComponent* c) {
                          iconLabel(c)->SetTextDirection(direction);
                          c->SetComponentPropValue("IconAsset", "HomeMobile.png");
                          TRange size(32, 8, 64, 4);
                          iconLabel(c)->SetIconSize(&size);
                          // The cell with the caption below is the Chinese one and keeps its
                          // default text.
                          if (direction != MiTextBottom)
                              iconLabel(c)->SetText(QStringLiteral("Home"));
                      }});
    }
    // No icon asset is set here either; the frame, the size and the text are all that differ from
    // a new icon label.
    cells.append({"icon label, framed", "IconLabel", false, [iconLabel](TVantComponent* c) {
                      c->SetBorderVisible(true);
                      TRange size(40, 8, 64, 4);
                      iconLabel(c)->SetIconSize(&size);
                      iconLabel(c)->SetText(QStringLiteral("Add photo"));
                  }});
    // The order matters: sketch comes before wireframe, and phone before desktop within each. The
    // comparison of the looks finds its partner two blocks further on, so swapping rows here would
    // compare pages instead of looks.
    struct TBlock {
        TVantComponentSkinType Look;
        TVantPlatform Platform;
        QString Title;
    } const blocks[] = {{McSketch, MtMobile, "sketch, phone page"},
                        {McSketch, MtDesktop, "sketch, desktop page"},
                        {McWireframe, MtMobile, "wireframe, phone page"},
                        {McWireframe, MtDesktop, "wireframe, desktop page"}};

    const int cols = 8, cellW = 240, cellH = 150, titleH = 34;
    // Division rounded up, so that a last row that is not full still gets its place. With 109
    // cells in 8 columns it gives (109 + 7) / 8 = 14 rows, where plain division would give 13 and
    // lose five cells.
    const int rowsPerBlock = (cells.size() + cols - 1) / cols;
    const int blockH = titleH + rowsPerBlock * cellH;
    // Four blocks of equal height stand one below the other, and the 4 must match the number of
    // entries in blocks. With 14 rows a block is 34 + 14 * 150 = 2134 pixels high and the sheet
    // 1920 by 8536.
    QImage sheet(cols * cellW, 4 * blockH, QImage::Format_ARGB32);
    sheet.fill(0xFFEEEEEE);
    // Declared after the sheet, so it is destroyed before it when an assertion leaves the test
    // early; a painter must not outlive the image it paints on.
    QPainter p(&sheet);
    QFont font = p.font();
    // A size in pixels rather than points keeps the captions independent of the screen resolution.
    font.setPixelSize(13);
    p.setFont(font);
    // Renders by block, for comparing the looks.
    QList<QList<QImage>> renders;
    for (int b = 0; b < 4; ++b) {
        const TBlock& block = blocks[b];
        // Look and platform are set before the components of the block are made, and they hold for
        // all its cells.
        UseLook(block.Look);
        UsePlatform(block.Platform);
        const int top = b * blockH;
        p.setPen(0xFF333333);
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRect(12, top, sheet.width() - 24, titleH), Qt::AlignLeft | Qt::AlignVCenter, block.Title);
        p.setFont(font);
        renders.append(QList<QImage>());
        for (int i = 0; i < cells.size(); ++i) {
            const TCell& cell = cells[i];
            // Set before Make, as the component is to be created under this language; cells that
            // set no text of their own depend on it for their wording.
            Language = cell.Chinese ? QStringLiteral("中文简体") : QStringLiteral("English");
            TVantComponent* com = Make(cell.Kind);
            // A null component has to stop the test here, because Setup and Render would use it.
            // The assertion returns from the whole test, so no sheet is saved in that case.
            ASSERT_TRUE(com) << cell.Kind;
            cell.Setup(com);
            const QImage image = Render(com, cell.Zoom);
            // An expectation, not an assertion: an empty picture is reported with its block and
            // label, and the rest of the sheet is still drawn and saved.
            EXPECT_TRUE(HasInk(image)) << block.Title.toStdString() << ": " << cell.Label.toStdString();
            renders.last().append(image);

            // The index gives column and row: cell 10 is at 10 % 8 = 2 and 10 / 8 = 1, so its area
            // starts 480 pixels from the left and 150 below the title strip.
            const QRect area((i % cols) * cellW, top + titleH + (i / cols) * cellH, cellW, cellH);
            // Leaves 6 pixels free on either side and 28 below for the caption, which makes a page
            // of 228 by 122.
            const QRect page = area.adjusted(6, 0, -6, -28);
            p.fillRect(page, Qt::white);
            // Centres the picture in whole pixels, since both divisions are integer ones. Nothing
            // clips it, so a render larger than the page would run over its caption and into the
            // cells around it. The zoom of a cell has to prevent that.
            p.drawImage(QPointF(page.center().x() - image.width() / 2, page.center().y() - image.height() / 2), image);
            p.setPen(0xFF555555);
            p.drawText(QRect(area.left(), area.bottom() - 26, cellW, 22), Qt::AlignCenter,
                       cell.Label + (cell.Chinese ? QStringLiteral(" (中文)") : QString()));
            // Comes after the render has been taken and drawn, so that the next component starts
            // on an empty page. The component is not used after this call.
            ClearPage();
        }
    }
    // Ends painting before the sheet is saved and compared.
    p.end();
    // Each kind's two looks differ on both pages (in some of its cells: under the Chinese
    // interface both looks write with the system font).
    for (const char* kind : {"Button",
                             "TextInput",
                             "Label",
                             "Link",
                             "List",
                             "BreadCrumbs",
                             "ToolTip",
                             "CallOut",
                             "CheckBox",
                             "RadioButton",
                             "TextArea",
                             "Slider",
                             "VolumeSlider",
                             "HSplitter",
                             "VSplitter",
                             "HRule",
                             "VRule",
                             "HorizontalScrollBar",
                             "VerticalScrollbar",
                             "ProgressBar",
                             "BigTitle",
                             "HCurly",
                             "VCurly",
                             "StickyNote",
                             "Map",
                             "GroupBox",
                             "ColorPicker",
                             "Calendar",
                             "VideoPlayer",
                             "QRCode",
                             "Webcam",
                             "Media_Control",
                             "PieChart",
                             "RedX",
                             "ScratchOut",
                             "HelpButton",
                             "Tab",
                             "VerticalTabBar",
                             "MenuBar",
                             "ButtonBar",
                             "LinkBar",
                             "ComboBox",
                             "Search",
                             "NumericStepper",
                             "DateTimePicker",
                             "Alert",
                             "IconButton",
                             "IconLabel"}) {
        // Platform 0 is the phone page and 1 the desktop page, as in blocks. Block 0 is thus
        // compared with block 2, and block 1 with block 3.
        for (int platform = 0; platform < 2; ++platform) {
            int differing = 0;
            // Adds 1 for each cell of this kind whose two renders are unequal. The kind is tested
            // first, so images of other kinds are not compared. QImage compares size and content,
            // so a change in either counts.
            for (int i = 0; i < cells.size(); ++i)
                differing += QLatin1String(cells[i].Kind) == QLatin1String(kind) &&
                    renders[platform][i] != renders[2 + platform][i];
            // One differing cell is enough. A name in the list that matches no cell also ends with
            // 0 and fails, which catches a misspelled kind.
            EXPECT_GT(differing, 0) << kind << " platform " << platform;
        }
    }

    // The directory comes from a macro that must be a string literal, as it is joined to the rest
    // when the test is compiled.
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    // Creates missing parent directories too, and does no harm when the directory is already
    // there.
    QDir().mkpath(dir);
    // Saved before the comparison, so that the new sheet is on disk to look at when it does not
    // match the reference.
    ASSERT_TRUE(sheet.save(dir + "/kinds.png"));
    // Returns a description of the difference, and an empty string when there is none; the
    // description becomes the message of the failed test.
    const QString difference = CheckAgainstReference(sheet, QStringLiteral("gallery/kinds"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
