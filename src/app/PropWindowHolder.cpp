/*
 * Switches one area between three stacked pages: an empty one, the page properties and a scrolled
 * layout panel. The Load methods and DeActive each fill or clear the panels first and then choose
 * the page, and ShownPanel derives its answer from the stack's current page, so no separate state
 * has to be kept in step. The page panel holds a page only while it is the one chosen.
 */
#include "app/PropWindowHolder.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "components/VantComponent.h"
#include "editor/inspector/FrameComLayout.h"
#include "editor/inspector/FramePageProperty.h"

TPropWindowHolder::TPropWindowHolder(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("PropWindowHolder"));
    // A QWidget subclass needs this attribute to paint its style sheet background. The last
    // selector reaches through the scroll area's viewport to the content widget.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#PropWindowHolder, #LayoutScroll, #LayoutScroll > QWidget > QWidget "
                                 "{ background: #E5E5E5; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FStack = new QStackedWidget(this);
    layout->addWidget(FStack);
    FEmpty = new QWidget(FStack);
    FStack->addWidget(FEmpty);
    FPagePanel = new TFrame_PageProperty(FStack);
    FStack->addWidget(FPagePanel);
    FLayoutScroll = new QScrollArea(FStack);
    FLayoutScroll->setObjectName(QStringLiteral("LayoutScroll"));
    FLayoutScroll->setFrameShape(QFrame::NoFrame);
    FLayoutScroll->setWidgetResizable(true);
    FLayoutScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area. The stretch under the
    // panel keeps it at the top when the view is taller.
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(6, 0, 6, 0);
    FLayoutPanel = new TLayoutPanel(content);
    contentLayout->addWidget(FLayoutPanel);
    contentLayout->addStretch(1);
    FLayoutScroll->setWidget(content);
    FStack->addWidget(FLayoutScroll);
    FStack->setCurrentWidget(FEmpty);
}

// Answers the panel inside the scroll area, not the scroll area itself, so callers can compare
// with LayoutPanel().
QWidget* TPropWindowHolder::ShownPanel() const
{
    QWidget* current = FStack->currentWidget();
    if (current == FLayoutScroll)
        return FLayoutPanel;
    return current == FPagePanel ? current : nullptr;
}

void TPropWindowHolder::LoadPageProperties(TVantPage* APage)
{
    FPagePanel->SetPage(APage);
    // A null page shows the empty page.
    FStack->setCurrentWidget(APage ? static_cast<QWidget*>(FPagePanel) : FEmpty);
}

// An empty list returns before anything is touched, so the current panel and its page stay.
void TPropWindowHolder::LoadProperties(const QList<TVantComponent*>& AComs)
{
    if (AComs.isEmpty())
        return;
    FPagePanel->SetPage(nullptr);
    const bool several = AComs.size() > 1;
    // Both start false for a single component; otherwise one component lacking a mode switches
    // that row off. Of three, if one lacks SmVert and all have SmHori, hori stays true and vert
    // ends false.
    bool hori = several;
    bool vert = several;
    for (const TVantComponent* com : AComs) {
        hori = hori && com->SizeModes().Contains(SmHori);
        vert = vert && com->SizeModes().Contains(SmVert);
    }
    FLayoutPanel->SetHSizingLayEnable(hori);
    FLayoutPanel->SetVSizingLayEnable(vert);
    FLayoutPanel->SetSizingLayVisble(several);
    FStack->setCurrentWidget(FLayoutScroll);
}

void TPropWindowHolder::DeActive()
{
    FPagePanel->SetPage(nullptr);
    FStack->setCurrentWidget(FEmpty);
}

void TPropWindowHolder::SetOnPagePropApplyChange(TApplyPagePropertiesEvent AHandler)
{
    FPagePanel->OnApply = std::move(AHandler);
}
