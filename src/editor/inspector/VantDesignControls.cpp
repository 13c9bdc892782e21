/*
 * Implements three small editors: a group of icon buttons, a border selector with a popup, and a
 * font field. The icon group finds the property it edits by reflection in SetIconEnum, and
 * DataValue turns the state of the buttons back into a value for that property. In the border
 * selector a press on a side runs through callbacks from shower to panel to selector, and the
 * showers' own flags are the one place where the border is stored. The font field paints itself
 * and lays a combo box over itself when clicked, with a flag that tells filling the list from a
 * choice by the user.
 */
#include "editor/inspector/VantDesignControls.h"

#include <QAbstractItemView>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "components/VantPropertyAccess.h"
#include "controls/ControlEx.h"
#include "foundation/core/VantException.h"

// =======================================================================================
// icon buttons

TIconEnumGroup::TIconEnumGroup(QWidget* AOwner) : TUxButtonGroup(AOwner)
{
}

// Works in a fixed order: find the property, choose single or multiple choice, collect the value
// names, make the buttons, then check those that match the value. DataValue relies on the names,
// the smallest value and the property kind stored here.
void TIconEnumGroup::SetIconEnum(TIconEnum* AValue)
{
    FIconEnum = AValue;
    // Null drops the reference alone; buttons, names and data property of the previous choice
    // stay.
    if (!AValue)
        return;
    const QMetaObject* meta = AValue->metaObject();
    FDataProp = QMetaProperty();
    FDataKind = TkUnknown;
    // Starting behind QObject's own properties leaves out objectName. The first property that fits
    // wins, so the declaration order in the TIconEnum class decides. Booleans also have the kind
    // TkEnumeration and are ruled out by their type name.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const TPropInfo info = PropInfoOf(meta->property(i));
        if ((info.Kind == TkEnumeration && info.TypeName != QLatin1String("Boolean")) || info.Kind == TkSet) {
            FDataProp = info.Prop;
            FDataKind = info.Kind;
            FDataEnum = info.Enum;
            break;
        }
    }
    if (FDataKind == TkUnknown || !FDataEnum.isValid())
        throw TVantException(QStringLiteral("TUxSpeedButtnGroup:Enumeration or Set type properites not found in "
                                            "TIconEnum, please check your class."));
    const bool isSet = FDataKind == TkSet;
    if (isSet != IsMultiSelect() || ItemCount() == 0) {
        try {
            SetIsMultiSelect(isSet);
        } catch (const TVantException&) {
            // Chosen once: a group is given one kind of choice.
        }
    }
    // With no values at all, 0 and -1 make the loops below run zero times and the button count 0.
    int min = 0;
    int max = -1;
    for (int i = 0; i < FDataEnum.keyCount(); ++i) {
        const int v = FDataEnum.value(i);
        min = i == 0 ? v : std::min(min, v);
        max = i == 0 ? v : std::max(max, v);
    }
    FMin = min;
    FSetValueStringList.clear();
    FValueNames.clear();
    // Gaps in the numbering get an empty name, so that button index and value always differ by
    // min. Values 1, 2 and 4 give four names, the third of them empty.
    for (int v = min; v <= max; ++v) {
        const char* key = FDataEnum.valueToKey(v);
        FValueNames.append(key ? QString::fromLatin1(key) : QString());
    }
    if (isSet)
        FSetValueStringList = FValueNames;
    // Pictures are looked up by value, not by button position: values 1 to 3 make three buttons
    // but need four entries.
    if (AValue->Icons().size() < max + 1)
        throw TVantException(QStringLiteral("TUxSpeedButtnGroup:Icons''s count not enough."));
    SetItemCount(max - min + 1);
    for (int v = min; v <= max; ++v) {
        TUXSpeedButton* button = Items().at(v - min);
        button->resize(ButtonSize, ButtonSize);
        button->SetBitmapSize(ButtonBitmapSize);
        if (const QImage* icon = AValue->Icons().at(v))
            button->SetBitmap(*icon);
        button->SetGroupIndex(isSet ? v : 0);
    }
    // The rows depend on the button sizes set in the loop above.
    LayoutRows();
    // The value shown.
    const QVariant value = TVantPropertyResolver::Read(AValue, QString::fromLatin1(FDataProp.name()));
    if (isSet) {
        // The set's text without its brackets, as a comma list.
        QString text = value.toString();
        // "[a,b]" becomes "a,b" and "[]" becomes an empty text, which leaves every named button
        // unchecked.
        if (text.size() >= 2)
            text = text.mid(1, text.size() - 2);
        QStringList names = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString& name : names)
            name = name.trimmed();
        for (int v = min; v <= max; ++v)
            Items().at(v - min)->SetIsChecked(names.contains(FValueNames.at(v - min)));
    } else {
        // keyToValue gives -1 for a text that is no key; the value is then read as a number. With
        // min 1, value 3 selects button 2.
        const int ordinal = FDataEnum.keyToValue(value.toString().toLatin1().constData());
        SetSelectedIndex((ordinal >= 0 ? ordinal : value.toInt()) - min);
    }
}

QVariant TIconEnumGroup::DataValue() const
{
    if (FDataKind == TkSet) {
        QStringList names;
        for (int i = 0; i < Items().size(); ++i)
            if (Items().at(i)->IsChecked())
                names.append(FValueNames.value(i));
        return QStringLiteral("[") + names.join(QLatin1Char(',')) + QStringLiteral("]");
    }
    // Reverses the shift made in SetIconEnum: with a smallest value of 1, button 2 stands for
    // value 3.
    const int ordinal = SelectedIndex() + FMin;
    return QVariant::fromValue(ordinal);
}

void TIconEnumGroup::LayoutRows()
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (TUXSpeedButton* button : Items()) {
        // The test on x keeps a button wider than the group from wrapping for ever onto new rows,
        // and a width of 0 means no wrapping yet. With buttons of 20 and a width of 60 the third
        // would end at 64, so it moves to x 0, y 22.
        if (x > 0 && width() > 0 && x + button->width() > width()) {
            x = 0;
            y += rowHeight + 2;
        }
        button->move(x, y);
        rowHeight = button->height();
        x += button->width() + 2;
    }
    const int height = Items().isEmpty() ? 0 : y + rowHeight;
    setMinimumHeight(height);
    // Resizing brings resizeEvent and this method back in; the width is unchanged, so the second
    // pass finds the height already right and stops.
    if (this->height() != height)
        resize(width(), height);
}

void TIconEnumGroup::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutRows();
}

// =======================================================================================
// border sides

TRectangleBorderShower::TRectangleBorderShower(bool AIsVertical, QWidget* AOwner)
    : QWidget(AOwner), FIsVertical(AIsVertical)
{
    setCursor(Qt::PointingHandCursor);
}

QPen TRectangleBorderShower::LinePen() const
{
    // Hovering takes precedence over the selected state. The shower draws nothing itself: the
    // panel uses this pen as it is, the selector replaces its colour.
    if (FHovered)
        return QPen(QColor::fromRgba(0xFF41C7D6), 1, Qt::SolidLine);
    if (FSelected)
        return QPen(QColor::fromRgba(0xFF000000), 1, Qt::SolidLine);
    return QPen(QColor::fromRgba(0x33000000), 1, Qt::DashLine);
}

void TRectangleBorderShower::SetSelected(bool AValue)
{
    // An equal value is not filtered out, so OnSelected is raised on each call. The parent is
    // repainted because it is the panel that draws the line.
    FSelected = AValue;
    if (parentWidget())
        parentWidget()->update();
    if (OnSelected)
        OnSelected(this);
}

void TRectangleBorderShower::enterEvent(QEnterEvent* AEvent)
{
    QWidget::enterEvent(AEvent);
    FHovered = true;
    if (parentWidget())
        parentWidget()->update();
}

void TRectangleBorderShower::leaveEvent(QEvent* AEvent)
{
    QWidget::leaveEvent(AEvent);
    FHovered = false;
    if (parentWidget())
        parentWidget()->update();
}

void TRectangleBorderShower::mousePressEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
    SetSelected(!FSelected);
}

TRectanglePanel::TRectanglePanel(QWidget* AOwner) : QWidget(AOwner)
{
    // Left, right, top, bottom.
    for (bool vertical : {true, true, false, false}) {
        // The position in FShowers is a contract: the layout, the painting, Border and SetBorder
        // address the sides by index 0 to 3.
        auto* shower = new TRectangleBorderShower(vertical, this);
        shower->OnSelected = [this](QObject*) {
            if (OnChange)
                OnChange(this);
        };
        FShowers.append(shower);
    }
}

void TRectanglePanel::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    const int w = width();
    const int h = height();
    // The upright sides take the corners. In a panel of 100 by 100 the right strip starts at 76,
    // and the top and bottom strips run from 24 to 76.
    FShowers.at(0)->setGeometry(0, 0, 24, h);
    FShowers.at(1)->setGeometry(w - 24, 0, 24, h);
    FShowers.at(2)->setGeometry(24, 0, w - 48, 24);
    FShowers.at(3)->setGeometry(24, h - 24, w - 48, 24);
}

void TRectanglePanel::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(r, Qt::white);
    painter.setPen(QPen(QColor::fromRgba(0xFF444444), 1));
    painter.drawRect(r);
    // An inset of 12 puts each line in the middle of its 24 wide strip, where the mouse finds it.
    const QRectF in = r.adjusted(12, 12, -12, -12);
    painter.setPen(FShowers.at(0)->LinePen());
    painter.drawLine(in.topLeft(), in.bottomLeft());
    painter.setPen(FShowers.at(1)->LinePen());
    painter.drawLine(in.topRight(), in.bottomRight());
    painter.setPen(FShowers.at(2)->LinePen());
    painter.drawLine(in.topLeft(), in.topRight());
    painter.setPen(FShowers.at(3)->LinePen());
    painter.drawLine(in.bottomLeft(), in.bottomRight());
}

TRectangleBorderModeSelector::TRectangleBorderModeSelector(QWidget* AOwner) : QWidget(AOwner)
{
    setFixedSize(20, 20);
    FPopup = new TUxPopup(this);
    FPopup->resize(100, 100);
    FPanel = new TRectanglePanel(FPopup);
    FPanel->setGeometry(0, 0, 100, 100);
    FPanel->OnChange = [this](QObject*) {
        update();
        if (OnChange)
            OnChange(this);
    };
}

TRectangleBorderModeSelector::~TRectangleBorderModeSelector()
{
    // Child widgets are deleted in ~QWidget, after this object's own members are gone; a late
    // callback from the panel must not reach them.
    FPanel->OnChange = nullptr;
}

TRectangleBorderMode TRectangleBorderModeSelector::Border() const
{
    TRectangleBorderMode mode;
    mode.IsLeftVisible = FPanel->Showers().at(0)->Selected();
    mode.IsRightVisible = FPanel->Showers().at(1)->Selected();
    mode.IsTopVisible = FPanel->Showers().at(2)->Selected();
    mode.IsBottomVisible = FPanel->Showers().at(3)->Selected();
    return mode;
}

void TRectangleBorderModeSelector::SetBorder(const TRectangleBorderMode& AValue)
{
    // Setting the sides is not an edit.
    const TNotifyEvent change = OnChange;
    // Without this each of the four calls below would report a change, the first three with a
    // half-set border.
    OnChange = nullptr;
    FPanel->Showers().at(0)->SetSelected(AValue.IsLeftVisible);
    FPanel->Showers().at(1)->SetSelected(AValue.IsRightVisible);
    FPanel->Showers().at(2)->SetSelected(AValue.IsTopVisible);
    FPanel->Showers().at(3)->SetSelected(AValue.IsBottomVisible);
    OnChange = change;
    update();
}

void TRectangleBorderModeSelector::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.fillRect(r, QColor::fromRgba(isEnabled() ? 0xFFF0F0F0 : 0xFFEDEDED));
    const QColor colour = QColor::fromRgba(isEnabled() ? 0xFF444444 : 0xFFA0A0A0);
    // Takes solid or dashed from the shower's pen but sets its own colour, so the small picture
    // can look disabled and shows no hover colour.
    const auto pen = [&](int AIndex) {
        QPen p = FPanel->Showers().at(AIndex)->LinePen();
        QColor c = colour;
        if (!FPanel->Showers().at(AIndex)->Selected())
            c.setAlpha(0x33);
        p.setColor(c);
        return p;
    };
    painter.setPen(pen(0));
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(pen(1));
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(pen(2));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.setPen(pen(3));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void TRectangleBorderModeSelector::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton || !rect().contains(AEvent->position().toPoint()))
        return;
    if (FPopup->IsOpen())
        FPopup->ClosePopup();
    else {
        FPopup->SetPlacementTarget(this);
        FPopup->Popup(false);
    }
}

// =======================================================================================
// font names

TFontSelector::TFontSelector(QWidget* AOwner) : QWidget(AOwner)
{
    resize(80, 22);
    setMinimumHeight(22);
    setCursor(Qt::PointingHandCursor);
    FCombobox = new QComboBox(this);
    FCombobox->setObjectName(QStringLiteral("comboboxstyle"));
    FCombobox->setMaxVisibleItems(20);
    FCombobox->hide();
    connect(FCombobox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // Clearing and filling the list move the current index too; neither that nor an index of
        // -1 is a choice by the user.
        if (FFilling || AIndex < 0)
            return;
        FFontName = FCombobox->itemText(AIndex);
        update();
        if (OnChanged)
            OnChanged(this);
    });
}

void TFontSelector::SetFontName(const QString& AValue)
{
    FFontName = AValue;
    update();
}

QString TFontSelector::SelectedName() const
{
    return FCombobox->currentIndex() >= 0 ? FCombobox->currentText() : QString();
}

void TFontSelector::OpenList()
{
    FFilling = true;
    FCombobox->clear();
    FCombobox->addItems(Data);
    // A font missing from Data gives -1, so nothing is selected and picking the first entry still
    // counts as a change.
    FCombobox->setCurrentIndex(FCombobox->findText(FFontName));
    FFilling = false;
    FCombobox->setGeometry(rect());
    FCombobox->view()->setMinimumWidth(200);
    FCombobox->show();
    FCombobox->showPopup();
}

void TFontSelector::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    FCombobox->setGeometry(rect());
}

void TFontSelector::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    if (FCombobox->isVisible())
        return;
    QPainter painter(this);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(r, Qt::white);
    painter.setPen(QPen(QColor::fromRgba(0xFFB9B9B9), 1));
    painter.drawRect(r);
    painter.setPen(Qt::black);
    // The text stops 25 before the right edge: 24 for the arrow area and 1 for the border.
    const QRectF textRect = QRectF(rect()).adjusted(5, 4, -(1 + 24), -4);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FFontName);
    // The arrow button: a black triangle 8 wide and 6 high.
    const QRectF arrow(width() - 24, 0, 24, height());
    // The triangle starts 9 into the 24 wide area, (24 - 8) / 2 + 1, and at a height of 22 it
    // starts 8 from the top.
    const QPointF at(arrow.left() + (arrow.width() - 8) / 2 + 1, arrow.top() + (arrow.height() - 6) / 2);
    QPainterPath triangle;
    triangle.moveTo(at);
    triangle.lineTo(at + QPointF(8, 0));
    triangle.lineTo(at + QPointF(4, 6));
    triangle.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle, Qt::black);
}

void TFontSelector::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        OpenList();
}
