#include "project/VantKinds.h"

#include "components/VantGroup.h"
#include "components/containers/VantMaster.h"
#include "components/containers/VantPanel.h"
#include "components/containers/VantContentPanel.h"
#include "components/containers/VantImageCarousel.h"
#include "components/containers/VantImageSlider.h"
#include "components/containers/VantScrollArea.h"
#include "components/containers/VantScrollView.h"
#include "components/containers/VantStackPanel.h"
#include "components/containers/VantCompositeComs.h"
#include "components/containers/VantPopupPanel.h"
#include "components/kinds/shapes/VantConnector.h"
#include "components/kinds/forms/VantAlert.h"
#include "components/kinds/bars/VantBars.h"
#include "components/kinds/bars/VantCircleProgresser.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/forms/VantCheckBox.h"
#include "components/kinds/forms/VantComboBox.h"
#include "components/kinds/pictures/VantCoverFlow.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/pictures/VantIconKinds.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/kinds/forms/VantInputBoxes.h"
#include "components/kinds/lists/VantItemBars.h"
#include "components/kinds/text/VantLabel.h"
#include "components/kinds/lists/VantDataGrid.h"
#include "components/kinds/lists/VantList.h"
#include "components/kinds/lists/VantMenus.h"
#include "components/kinds/lists/VantSiteMap.h"
#include "components/kinds/lists/VantTableView.h"
#include "components/kinds/lists/VantTree.h"
#include "components/kinds/annotations/VantGraffiti.h"
#include "components/kinds/annotations/VantPlaceholders.h"
#include "components/kinds/bars/VantSliders.h"
#include "components/kinds/lists/VantTabBar.h"
#include "components/kinds/shapes/VantArrow.h"
#include "components/kinds/shapes/VantHotSpot.h"
#include "components/kinds/shapes/VantShape.h"
#include "components/kinds/text/VantTextArea.h"
#include "components/kinds/text/VantTextInput.h"
#include "components/kinds/annotations/VantTitleAndNotes.h"
#include "components/kinds/annotations/VantTooltip.h"
#include "components/kinds/annotations/VantBrowserKinds.h"
#include "components/kinds/forms/VantForm.h"
#include "components/kinds/forms/VantOptionGroups.h"
#include "components/kinds/forms/VantTextFields.h"
#include "components/kinds/pictures/VantAlarmIcon.h"
#include "components/kinds/annotations/VantCharts.h"
#include "components/kinds/mobile/VantDeviceFrames.h"
#include "components/kinds/mobile/VantMobileBars.h"
#include "components/kinds/mobile/VantMobileKinds.h"
#include "components/kinds/text/VantPointyButton.h"
#include "components/kinds/windows/VantAccordion.h"
#include "components/kinds/windows/VantControlPopOver.h"
#include "components/kinds/windows/VantTitleWindow.h"
#include "components/kinds/windows/VantToolbars.h"
#include "project/VantFactory.h"

void RegisterVantKinds(TVantFactory& AFactory)
{
    // Groups and containers.
    AFactory.RegisterClass<TVantGroup>(QStringLiteral("__group__"));
    AFactory.RegisterClass<TVantCanEmptyGroup>(QStringLiteral("CanEmptyGroup"));
    AFactory.RegisterClass<TVantMaster>(QStringLiteral("Master"));
    AFactory.RegisterClass<TVantPanel>(QStringLiteral("Panel"));
    AFactory.RegisterClass<TVantScrollView>(QStringLiteral("ScrollView"));
    AFactory.RegisterClass<TVantStackPanel>(QStringLiteral("StackPanel"));
    AFactory.RegisterClass<TVantImageSlider>(QStringLiteral("ImageSlider"));
    AFactory.RegisterClass<TVantScrollViewPanelContent>(QStringLiteral("ScrollViewContentPanel"));
    AFactory.RegisterClass<TVantScrollArea>(QStringLiteral("ScrollArea"));
    AFactory.RegisterClass<TVantScrollViewPort>(QStringLiteral("ScrollViewPort"));
    AFactory.RegisterClass<TVantContentPanel>(QStringLiteral("ContentPanel"));
    AFactory.RegisterClass<TVantImageCarousel>(QStringLiteral("ImageCarousel"));
    AFactory.RegisterClass<TVantImageBackground>(QStringLiteral("ImageBackground"));
    // Buttons, inputs and texts.
    AFactory.RegisterClass<TVantButton>(QStringLiteral("Button"));
    AFactory.RegisterClass<TVantTextInput>(QStringLiteral("TextInput"));
    AFactory.RegisterClass<TVantLabel>(QStringLiteral("Label"));
    AFactory.RegisterClass<TVantALink>(QStringLiteral("Link"));
    // Lists, bread crumbs, bubbles, check boxes and the text area.
    AFactory.RegisterClass<TVantList>(QStringLiteral("List"));
    AFactory.RegisterClass<TVantBreadCrumbs>(QStringLiteral("BreadCrumbs"));
    AFactory.RegisterClass<TVantTooltip>(QStringLiteral("ToolTip"));
    AFactory.RegisterClass<TVantCallOut>(QStringLiteral("CallOut"));
    AFactory.RegisterClass<TVantCheckBox>(QStringLiteral("CheckBox"));
    AFactory.RegisterClass<TVantRadioButton>(QStringLiteral("RadioButton"));
    AFactory.RegisterClass<TVantTextArea>(QStringLiteral("TextArea"));
    // Pictures and icons.
    AFactory.RegisterClass<TVantImage>(QStringLiteral("Image"));
    AFactory.RegisterClass<TVantCoverFlow>(QStringLiteral("CoverFlow"));
    AFactory.RegisterClass<TVantIcon>(QStringLiteral("Icon"));
    // Combo box, input boxes, alert, icon button and icon label.
    AFactory.RegisterClass<TVantComboBox>(QStringLiteral("ComboBox"));
    AFactory.RegisterClass<TVantSearchBox>(QStringLiteral("Search"));
    AFactory.RegisterClass<TVantNumericStepper>(QStringLiteral("NumericStepper"));
    AFactory.RegisterClass<TVantDateTimePicker>(QStringLiteral("DateTimePicker"));
    AFactory.RegisterClass<TVantAlert>(QStringLiteral("Alert"));
    AFactory.RegisterClass<TVantIconButton>(QStringLiteral("IconButton"));
    AFactory.RegisterClass<TVantIconLabel>(QStringLiteral("IconLabel"));
    // Sliders, splitters and rules.
    AFactory.RegisterClass<TVantSlider>(QStringLiteral("Slider"));
    AFactory.RegisterClass<TVantVolumeSlider>(QStringLiteral("VolumeSlider"));
    AFactory.RegisterClass<TVantHSplitter>(QStringLiteral("HSplitter"));
    AFactory.RegisterClass<TVantVSplitter>(QStringLiteral("VSplitter"));
    AFactory.RegisterClass<TVantHRule>(QStringLiteral("HRule"));
    AFactory.RegisterClass<TVantVRule>(QStringLiteral("VRule"));
    // Scroll bars and the progress bar.
    AFactory.RegisterClass<TVantHorizontalScrollBar>(QStringLiteral("HorizontalScrollBar"));
    AFactory.RegisterClass<TVantVerticalScrollbar>(QStringLiteral("VerticalScrollbar"));
    AFactory.RegisterClass<TVantProgressBar>(QStringLiteral("ProgressBar"));
    // The title, the braces, the sticky note and the map.
    AFactory.RegisterClass<TVantTitle>(QStringLiteral("BigTitle"));
    AFactory.RegisterClass<TVantHCurly>(QStringLiteral("HCurly"));
    AFactory.RegisterClass<TVantVCurly>(QStringLiteral("VCurly"));
    AFactory.RegisterClass<TVantStickyNote>(QStringLiteral("StickyNote"));
    AFactory.RegisterClass<TVantMap>(QStringLiteral("Map"));
    // Group box, picture kinds, placeholders and annotation marks.
    AFactory.RegisterClass<TVantGroupBox>(QStringLiteral("GroupBox"));
    AFactory.RegisterClass<TVantColorPicker>(QStringLiteral("ColorPicker"));
    AFactory.RegisterClass<TVantModalScreen>(QStringLiteral("ModalScreen"));
    AFactory.RegisterClass<TVantCalendar>(QStringLiteral("Calendar"));
    AFactory.RegisterClass<TVantVideoPlayer>(QStringLiteral("VideoPlayer"));
    AFactory.RegisterClass<TVantQRCode>(QStringLiteral("QRCode"));
    AFactory.RegisterClass<TVantAvatar>(QStringLiteral("Webcam"));
    AFactory.RegisterClass<TVantMediaControl>(QStringLiteral("Media_Control"));
    AFactory.RegisterClass<TVantPieChart>(QStringLiteral("PieChart"));
    AFactory.RegisterClass<TVantRedX>(QStringLiteral("RedX"));
    AFactory.RegisterClass<TVantScratchOut>(QStringLiteral("ScratchOut"));
    AFactory.RegisterClass<TVantHelpButton>(QStringLiteral("HelpButton"));
    // Tab bars.
    AFactory.RegisterClass<TVantTabBar>(QStringLiteral("Tab"));
    AFactory.RegisterClass<TVantVerticalTabBar>(QStringLiteral("VerticalTabBar"));
    // Menu bar, button bar and link bar.
    AFactory.RegisterClass<TVantMenuBar>(QStringLiteral("MenuBar"));
    AFactory.RegisterClass<TVantButtonBar>(QStringLiteral("ButtonBar"));
    AFactory.RegisterClass<TVantLinkBar>(QStringLiteral("LinkBar"));
    // Kinds laid out from text markup.
    AFactory.RegisterClass<TVantMenu>(QStringLiteral("Menu"));
    AFactory.RegisterClass<TVantScopeBar>(QStringLiteral("ScopeBar"));
    AFactory.RegisterClass<TVantSiteMap>(QStringLiteral("SiteMap"));
    AFactory.RegisterClass<TVantTree>(QStringLiteral("Tree"));
    AFactory.RegisterClass<TVantTableView>(QStringLiteral("TableView"));
    AFactory.RegisterClass<TVantAndroidTabs>(QStringLiteral("Tabs"));
    AFactory.RegisterClass<TVantDataGrid>(QStringLiteral("DataGrid"));
    // Shapes, arrows and lines, the hot spot and the circular progress bar.
    AFactory.RegisterClass<TVantShape>(QStringLiteral("Shape"));
    AFactory.RegisterClass<TVantArrow>(QStringLiteral("Arrow"));
    AFactory.RegisterClass<TVantLine>(QStringLiteral("Line"));
    AFactory.RegisterClass<TVantHotSpot>(QStringLiteral("HotSpot"));
    AFactory.RegisterClass<TVantCircleProgresser>(QStringLiteral("CircleProgressBar"));
    // Option groups, the form, input look-alikes, sliders, the letter index, the browser
    // window, the line chart and the alarm icon.
    AFactory.RegisterClass<TVantRadioButtonGroup>(QStringLiteral("RadioButtonGroup"));
    AFactory.RegisterClass<TVantCheckBoxGroup>(QStringLiteral("CheckBoxGroup"));
    AFactory.RegisterClass<TVantFormComponent>(QStringLiteral("Form"));
    AFactory.RegisterClass<TVantTextField>(QStringLiteral("TextField"));
    AFactory.RegisterClass<TVantLabelTextInput>(QStringLiteral("LabelTextInput"));
    AFactory.RegisterClass<TVantSpinner>(QStringLiteral("Spinner"));
    AFactory.RegisterClass<TVantHSlider>(QStringLiteral("HSlider"));
    AFactory.RegisterClass<TVantVSlider>(QStringLiteral("VSlider"));
    AFactory.RegisterClass<TVantLetterNavigation>(QStringLiteral("LetterNavigation"));
    AFactory.RegisterClass<TVantBrowserWindow>(QStringLiteral("BrowserWindow"));
    AFactory.RegisterClass<TVantLineChart>(QStringLiteral("LineChart"));
    AFactory.RegisterClass<TVantAlarmIcon>(QStringLiteral("AlarmIcon"));
    // Popup panels, composite components and the connector.
    AFactory.RegisterClass<TVantPopupPanel>(QStringLiteral("PopupPanel"));
    AFactory.RegisterClass<TVantHoverPanel>(QStringLiteral("HoverPanel"));
    AFactory.RegisterClass<TVantAlertWindow>(QStringLiteral("AlertWindow"));
    AFactory.RegisterClass<TVantPopupMenu>(QStringLiteral("PopupMenu"));
    AFactory.RegisterClass<TVantSlidingDrawer>(QStringLiteral("SlidingDrawer"));
    AFactory.RegisterClass<TVantPopupPanelContent>(QStringLiteral("PopupPanelContent"));
    AFactory.RegisterClass<TCompositeComboBox>(QStringLiteral("CompositeComboBox"));
    AFactory.RegisterClass<TCompositeCheckBox>(QStringLiteral("CompositeCheckBox"));
    AFactory.RegisterClass<TCompositeRadioButton>(QStringLiteral("CompositeRadioButton"));
    AFactory.RegisterClass<TVantConnector>(QStringLiteral("Connector"));
    // Device frames, mobile bars and keyboard, switches, mock screens, charts and the page
    // indicator.
    AFactory.RegisterClass<TVantIPad>(QStringLiteral("IPad"));
    AFactory.RegisterClass<TVantAndroidPad>(QStringLiteral("TabletPC"));
    AFactory.RegisterClass<TVantIPhone>(QStringLiteral("IPhone"));
    AFactory.RegisterClass<TVantAndroidPhone>(QStringLiteral("Phone"));
    AFactory.RegisterClass<TVantIosStatusBar>(QStringLiteral("StatusBar(IOS)"));
    AFactory.RegisterClass<TVantAndroidStatusBar>(QStringLiteral("StatusBar(Android)"));
    AFactory.RegisterClass<TVantNavigationBar>(QStringLiteral("NavigationBar"));
    AFactory.RegisterClass<TVantTopActionBar>(QStringLiteral("Top ActionBar"));
    AFactory.RegisterClass<TVantContextBar>(QStringLiteral("Contexual ActionBar"));
    AFactory.RegisterClass<TVantKeyboard>(QStringLiteral("Keyboard"));
    AFactory.RegisterClass<TVantSwitch>(QStringLiteral("Switch"));
    AFactory.RegisterClass<TVantIosSwitch>(QStringLiteral("SwitchIOS"));
    AFactory.RegisterClass<TVantAvatarMobile>(QStringLiteral("Avatar(Mobile)"));
    AFactory.RegisterClass<TVantQuickContact>(QStringLiteral("QuickContact"));
    AFactory.RegisterClass<TVantTimePicker>(QStringLiteral("TimePicker"));
    AFactory.RegisterClass<TVantTimePicker2>(QStringLiteral("TimePicker2"));
    AFactory.RegisterClass<TVantColumnChart>(QStringLiteral("ColumnChart"));
    AFactory.RegisterClass<TVantBarChart>(QStringLiteral("BarChart"));
    AFactory.RegisterClass<TVantPageControl>(QStringLiteral("PageControl"));
    // The title window, the accordion, the pointy button, the subtitle, the control
    // popover and the toolbars.
    AFactory.RegisterClass<TVantTitleWindow>(QStringLiteral("TitleWindow"));
    AFactory.RegisterClass<TVantAccordion>(QStringLiteral("Accordion"));
    AFactory.RegisterClass<TVantPointyButton>(QStringLiteral("PointyButton"));
    AFactory.RegisterClass<TVantSubtitle>(QStringLiteral("Subtitle"));
    AFactory.RegisterClass<TVantControlPopOver>(QStringLiteral("Control PopOver"));
    AFactory.RegisterClass<TVantEditToolbar>(QStringLiteral("EditToolbar"));
    AFactory.RegisterClass<TVantFormatToolbar>(QStringLiteral("FormattingToolbar"));
    AFactory.RegisterClass<TVantQuickToolbar>(QStringLiteral("QuickToolbar"));
    // The doodle comment.
    AFactory.RegisterClass<TVantGraffiti>(QStringLiteral("Graffiti"));
}
