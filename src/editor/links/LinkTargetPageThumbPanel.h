#pragma once
// The thumbnail and title of a link's target page, shown beside a link bar while the
// pointer rests on its skip-to-link button. A click on the panel asks to jump to the page.

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class TVantPage;
class TVantLinkDragButtonBar;

class TVantLinkTargetPageThumbPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelSize = 220;

    explicit TVantLinkTargetPageThumbPanel(QWidget* AParent = nullptr);

    // Shows the page's thumbnail (empty when it has none) and title at APos of the parent,
    // in front. Does nothing more when the bar or the page is missing.
    void Show(TVantLinkDragButtonBar* ABar, TVantPage* ATargetPage, const QPointF& APos);
    void Hide() { hide(); }

    TVantLinkDragButtonBar* Bar() const { return FLinkDragButtonBar; }
    TVantPage* TargetPage() const { return FTargetPage; }
    QLabel* ThumbImage() const { return FThumbImage; }
    QLabel* TitleLabel() const { return FLabel; }

    // (Sender, component ID (empty), target page ID).
    std::function<void(QObject* Sender, const QString& AComID, const QString& ATargetPageID)> OnSkip;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QLabel* FThumbImage = nullptr;
    QLabel* FLabel = nullptr;
    QPointer<TVantLinkDragButtonBar> FLinkDragButtonBar;
    TVantPage* FTargetPage = nullptr;
};
