/*
 * Builds and paints the shared pieces of list dialogs. The Make functions create widgets under the
 * given parent, so Qt's object tree owns them and the returned structs are mere handles. Message
 * panel and progress row start hidden, and showing them is up to the caller. The message label
 * sits in no layout, so LayoutListMessagePanel has to run again when the area or the text changes.
 */
#include "controls/dialogs/ListParts.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include "controls/Uxlabel.h"

QScrollArea* MakeListView(QWidget* AParent, const char* AName, const char* AHostName)
{
    auto* view = new QScrollArea(AParent);
    view->setObjectName(QLatin1String(AName));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host keeps the size that LayoutListRows gives it; a resizable view would set the size
    // itself.
    view->setWidgetResizable(false);
    auto* host = new QWidget;
    host->setObjectName(QLatin1String(AHostName));
    host->setAttribute(Qt::WA_StyledBackground, true);
    // The name selector confines the colour to the host; a bare QWidget rule would also reach the
    // rows inside it.
    host->setStyleSheet(QStringLiteral("QWidget#%1 { background-color: #FFFFFF; }").arg(QLatin1String(AHostName)));
    view->setWidget(host);
    return view;
}

void PaintListRowBack(QPainter& APainter, const QRect& ARect, bool ASelected)
{
    APainter.fillRect(ARect, ASelected ? QColor(0xE3, 0xF5, 0xF8) : QColor(0xFF, 0xFF, 0xFF));
    // Drawn second, over the background: in a row with top 0 and height 40, bottom() is 39, the
    // last pixel line.
    APainter.fillRect(QRect(ARect.left(), ARect.bottom(), ARect.width(), 1), QColor(0xEE, 0xEE, 0xEE));
}

TListMessagePanel MakeListMessagePanel(QWidget* AParent, const char* AName, const char* AColour)
{
    TListMessagePanel message;
    message.Panel = new QWidget(AParent);
    message.Panel->setObjectName(QLatin1String(AName));
    message.Panel->setAttribute(Qt::WA_StyledBackground, true);
    message.Panel->setStyleSheet(
        QStringLiteral("QWidget#%1 { background-color: %2; }").arg(QLatin1String(AName), QLatin1String(AColour)));
    message.Label = new TUxlabel(message.Panel);
    message.Label->setObjectName(QStringLiteral("Lbl_Msg"));
    message.Label->SetFontNormalColor(0xFF666666u);
    message.Label->SetLinkColor(0xFFEB6840u);
    message.Panel->hide();
    return message;
}

void LayoutListMessagePanel(const TListMessagePanel& AMessage, const QRect& AGeometry)
{
    AMessage.Panel->setGeometry(AGeometry);
    // The size must be current before centring: a label 100 wide in a panel 300 wide goes to x =
    // 100.
    AMessage.Label->adjustSize();
    AMessage.Label->move((AGeometry.width() - AMessage.Label->width()) / 2,
                         (AGeometry.height() - AMessage.Label->height()) / 2);
}

TListProgressRow MakeListProgressRow(QWidget* AParent, const char* ABoxName, const char* ABarName,
                                     const char* ALabelName)
{
    TListProgressRow row;
    row.Box = new QWidget(AParent);
    row.Box->setObjectName(QLatin1String(ABoxName));
    row.Bar = new QProgressBar(row.Box);
    row.Bar->setObjectName(QLatin1String(ABarName));
    row.Bar->setProperty("StyleLookup", QStringLiteral("progressbarSmallstyle"));
    row.Bar->setRange(0, 100);
    row.Bar->setTextVisible(false);
    // Nothing links this text to the bar, so a change of progress has to be written to both.
    row.Label = new QLabel(QStringLiteral("0%"), row.Box);
    row.Label->setObjectName(QLatin1String(ALabelName));
    row.Label->setProperty("StyleLookup", QStringLiteral("labelstyle"));
    row.Box->hide();
    return row;
}
