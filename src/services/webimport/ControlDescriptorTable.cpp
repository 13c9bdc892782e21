/*
 * Turns the name of a web control type into an object that writes that control's properties in the
 * project's own terms. Table() pairs web names with makers, GetControlDescriptor picks the maker,
 * and the object is later filled and written through the FromXML and ToXML of its base. Each
 * PropertiesToXML here calls its base class first and then writes its own children, so the order
 * of calls decides which value is written last, and some steps read back text that the base has
 * just written. The classes differ mainly in their kind id, their default values and the hooks
 * they override for colour, selection and default text. Apart from constructor arguments they hold
 * no state; the control's data lives in TControlDescriptor.
 */
#include "services/webimport/ControlDescriptorTable.h"

#include <functional>
#include <utility>

#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"

namespace WebImportDescriptors {

// Literals go through UTF-8 because several default texts are Chinese; reading them as Latin-1
// would garble them.
QString Txt(const char* AText)
{
    return QString::fromUtf8(AText);
}

// AProps may be any element, not just the properties node: the filter and scroll bar rules pass
// their own sub-elements here.
void Put(pugi::xml_node AProps, const char* AName, const QString& AValue)
{
    XmlSetChildText(AProps, AName, AValue);
}

// The property's text, ADefault when it is missing or empty.
QString Prop(const TControlDescriptor& ADes, const char* AName, const char* ADefault = "")
{
    return ADes.GetProperty(Txt(AName), Txt(ADefault));
}

// Up to 15 significant digits without trailing zeros, so 50.0 gives "50" and 12.5 gives "12.5".
// QString::number ignores the user's locale, so the decimal sign stays a dot and cannot be
// mistaken for the comma between the coordinates of a point.
QString DecimalText(double AValue)
{
    return QString::number(AValue, 'g', 15);
}

// Builds the "(x,y)" form of a point from two ready texts, for example "(200,0)". Nothing is
// checked, so the caller must pass plain numbers.
QString PointText(const QString& AX, const QString& AY)
{
    return QLatin1Char('(') + AX + QLatin1Char(',') + AY + QLatin1Char(')');
}

// "backgroundColor" from the property "color" with a default.
void FillColor(const TControlDescriptor& ADes, pugi::xml_node AProps, const char* ADefault)
{
    // The default is a package colour, not a project colour, because it goes through the same red
    // and blue swap as a value that was read. A default of "16776960" (0xFFFF00) is therefore
    // written as "65535" (0x00FFFF).
    Put(AProps, "backgroundColor", GetColorBGRValue(Prop(ADes, "color", ADefault)));
}

// The picture of an image or cover flow: a key of the package's own pictures ("RES/…")
// stays a key; any other address is fetched into the project file by the import.
void PictureSource(const TControlDescriptor& ADes, const TProjectInfo& AProject, pugi::xml_node AProps)
{
    // The escapes are decoded before the prefix test, so an escaped slash in "RES%2Fa.png" still
    // counts as a package key and gives "a.png". The test is case-sensitive. A bad escape raises
    // EFormatError from URLDecode.
    QString source = URLDecode(Prop(ADes, "src"));
    if (source.startsWith(QLatin1String("RES/")))
        source.remove(0, 4);
    else if (!source.isEmpty())
        source = AProject.LoadResource ? AProject.LoadResource(source) : QString();
    // The source is empty here when the property is missing, when the key is just "RES/", when no
    // loader is set in the conversion record or when the loader gave nothing. The control is then
    // written without a "URL" element.
    if (!source.isEmpty())
        Put(AProps, "URL", source);
}

// append_child adds a new "filter" element at each call, so a descriptor must call this once per
// control. The pencil and sketch values are written even when the filter is off.
void FilterElement(const TControlDescriptor& ADes, pugi::xml_node AProps)
{
    pugi::xml_node filter = AProps.append_child("filter");
    Put(filter, "filterType", Prop(ADes, "filter", "false") == QLatin1String("true") ? Txt("1") : Txt("0"));
    Put(filter, "filterPencilValue", Txt("3"));
    Put(filter, "filterSketchValue", Txt("3.75"));
}

// A descriptor of a family with a fixed kind id and no rules of its own.
template <class TBase>
class TFixedKindDes : public TBase {
public:
    // Keeps the pointer and not a copy of the text, so AKind must outlive the descriptor. The
    // makers in the table pass string literals.
    TFixedKindDes(TDescriptorOwner* AOwner, const char* AKind) : TBase(AOwner), FKind(AKind) {}

protected:
    // Decides the kind id written to the project, which often differs from the web name:
    // "LinkHotArea" is made with the kind "HotSpot".
    QString GetControlTypeID() const override { return Txt(FKind); }

private:
    // Not owned; points to a string literal.
    const char* FKind;
};

// Overrides the kind id with a string literal, which QStringLiteral requires. The macro ends in a
// public section, so a class that goes on with overrides has to open "protected:" again after it.
#define WEB_DES_KIND(AKind)                                                                                            \
protected:                                                                                                             \
    QString GetControlTypeID() const override                                                                          \
    {                                                                                                                  \
        return QStringLiteral(AKind);                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
public:

// A push button whose icon takes the colour of its text. Its text colour comes from the automatic
// foreground rules of the base, so the icon colour can be set only after the base has run.
class TButtonDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("Button")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        IconToXML(AProps);
        // A missing state, or one other than "selected" and "focused", gives the normal status; a
        // disabled button is therefore written as BsNormal.
        const QString state = Prop(*this, "state");
        Put(AProps, "buttonStatus",
            state == QLatin1String("selected")      ? Txt("BsSelected")
                : state == QLatin1String("focused") ? Txt("BsFocused")
                                                    : Txt("BsNormal"));
        // Only the exact style "none" hides the border. The default merely has to differ from
        // "none", so a button without the property gets a border.
        Put(AProps, "borderVisiable",
            Prop(*this, "borderStyle", "squra") == QLatin1String("none") ? Txt("false") : Txt("true"));
        // Prop gives an empty text for a missing as well as for an empty "align", so both cases
        // are centred. An alignment that is present is left as the base rules wrote it.
        if (Prop(*this, "align").isEmpty())
            Put(AProps, "textAlign", Txt("HaCenter"));
        EnsureText(AProps);
        // Reads back the element written above instead of working the colour out again, so icon
        // and text cannot drift apart. When there is no such element the icon is black ("0").
        const pugi::xml_node textColor = AProps.child("textColor");
        Put(AProps, "iconColor", textColor ? QString::fromUtf8(textColor.text().get()) : Txt("0"));
    }
};

// Written as the same kind as a plain button, but with its text flattened to a single line and
// without the icon, status and border rules of TButtonDes.
class TMultilineButtonDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("Button")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        // The text must be decoded before line breaks can be found and removed, then encoded again
        // for the project. URLDecode turns code 10 into CR LF, so both characters have to go:
        // "Save%0Aall" becomes "Save", CR, LF, "all" and then "Saveall", with no space put in
        // place of the break.
        QString text = Prop(*this, "text");
        if (!text.isEmpty()) {
            text = URLDecode(text);
            text.remove(QLatin1Char('\r'));
            text.remove(QLatin1Char('\n'));
            text = TextToUrlEncode(text);
        }
        // Written even when empty, so a button without text gets an empty "text" here.
        Put(AProps, "text", text);
        // The default makes a missing alignment count as centred; another value keeps what the
        // base wrote.
        if (Prop(*this, "align", "center") == QLatin1String("center"))
            Put(AProps, "textAlign", Txt("HaCenter"));
    }
};

// Adds only the kind and the text for a label that has none; the rest is the work of the text
// label base.
class TLabelDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("Label")
protected:
    QString GetDefaultText() const override { return Txt("标签一"); }
};

// Serves several web types that differ only in the kind passed in: the table uses it for "Icon",
// "IconLabel" and "AlarmIcon", and TIconButtonDes builds on it.
class TIconDes : public TIconBase {
public:
    // AKind is kept as a pointer, so it must be a literal or live as long as the descriptor.
    TIconDes(TDescriptorOwner* AOwner, const char* AKind = "Icon") : TIconBase(AOwner), FKind(AKind) {}

protected:
    QString GetControlTypeID() const override { return Txt(FKind); }

private:
    const char* FKind;
};

// An icon on a filled shape: the icon rules first, then the fill, border and outline of the button
// around it.
class TIconButtonDes : public TIconDes {
public:
    explicit TIconButtonDes(TDescriptorOwner* AOwner) : TIconDes(AOwner, "IconButton") {}

protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TIconDes::PropertiesToXML(AProps);
        // White is the default fill here and also the default that ColorToXML uses to choose the
        // icon colour; the two defaults must stay equal or the icon would be matched to a fill
        // that is not written.
        FillColor(*this, AProps, "16777215");
        Put(AProps, "borderVisiable",
            Prop(*this, "borderStyle", "square") == QLatin1String("none") ? Txt("false") : Txt("true"));
        // A missing shape counts as a circle, while an unknown name falls through to the round
        // rectangle.
        const QString shape = Prop(*this, "shape", "circle");
        Put(AProps, "buttonStyle",
            shape == QLatin1String("circle")          ? Txt("ISCircle")
                : shape == QLatin1String("rectangle") ? Txt("ISRectangle")
                                                      : Txt("ISRoundRectangle"));
    }
    // Overrides the colour hook of the icon family, so the icon contrasts with the button's fill.
    void ColorToXML(pugi::xml_node AProps) override
    {
        TIconDes::ColorToXML(AProps);
        // GetForeground expects the unconverted package colour and answers "0" or "16777215".
        // Taking the larger of that and 6710886 (0x666666) turns black into dark grey and leaves
        // white as it is: on a white fill the result is 6710886, on a dark one 16777215.
        const quint32 foreground = GetForeground(Prop(*this, "color", "16777215"), 1).toUInt();
        Put(AProps, "iconColor", QString::number(std::max<quint32>(foreground, 6710886)));
    }
};

// A single-line input whose border colour shows its state.
class TTextInputDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("TextInput")
protected:
    QString GetDefaultText() const override { return Txt("输入框"); }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        // The state picks the source of the border colour: the selection colour of the current
        // look when focused, a fixed grey when disabled, and otherwise the control's own
        // "borderColor". The own colour is thus ignored in the first two states.
        const QString state = Prop(*this, "state");
        QString color;
        if (state == QLatin1String("focused")) {
            color = GetDefaultSelectColorWithStyle(Project());
        } else if (state == QLatin1String("disabled")) {
            // 12829635 is 0xC3C3C3, which reads the same in either byte order, so it needs no
            // GetColorBGRValue. The text is greyed too, and this has to come after the base has
            // written its automatic text colour.
            color = Txt("12829635");
            Put(AProps, "textColor", color);
        } else {
            // This is the one branch that takes a package colour, so it alone converts. The
            // default 4473924 is 0x444444.
            color = GetColorBGRValue(Prop(*this, "borderColor", "4473924"));
        }
        Put(AProps, "borderColor", color);
        Put(AProps, "borderAlpha", Txt("1"));
        EnsureText(AProps);
    }
};

// A multi-line input. Unlike TTextInputDes it has a transparent background and no border unless
// the package says otherwise.
class TTextAreaDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("TextArea")
protected:
    QString GetDefaultText() const override { return Txt("这是多行文本，\r\n你可以输入多行文字"); }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        Put(AProps, "backgroundAlpha", Prop(*this, "backgroundAlpha", "0"));
        // A missing style counts as "none" here, the opposite of a button. For other styles
        // nothing is written, so the base's border setting stands.
        if (Prop(*this, "borderStyle", "none") == QLatin1String("none"))
            Put(AProps, "borderVisiable", Txt("false"));
        // Written after the base so that black replaces the colour the automatic foreground rules
        // chose.
        Put(AProps, "textColor", Txt("0"));
        EnsureText(AProps);
    }
};

// A block of rich text written as a text area, with a sample text in the project's markup for a
// control that has none.
class TParagraphDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("TextArea")
protected:
    QString GetDefaultText() const override
    {
        QString text = Txt("免费，够用，敏捷，{color:#ff0000} *Vantplex，国内最专业的原型图工具*{color}");
        // The address line is added only when the conversion record holds an address, so that the
        // sample does not end in an empty pair of brackets.
        if (!Project().WebSiteURL.isEmpty())
            text += Txt("\r\n访问地址， [") + Project().WebSiteURL + QLatin1Char(']');
        return text;
    }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        // Border and background are switched off without looking at the package's properties, so a
        // paragraph appears as bare text.
        Put(AProps, "borderVisiable", Txt("false"));
        Put(AProps, "backgroundAlpha", Txt("0"));
    }
};

// A paragraph with another sample text. It has no kind of its own and so is written as "TextArea",
// like its base.
class TTagCloud : public TParagraphDes {
public:
    using TParagraphDes::TParagraphDes;

protected:
    QString GetDefaultText() const override
    {
        return Txt(
            "原型 原型图 原型图工具 {color:#FF0000}Vantplex{color} 原型设计 草图 UI设计 Vantup Sketch Prototype");
    }
};

// A picture with an optional crop and filter on a fixed white background; the package's own
// "color" does not decide that fill.
class TImageDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("Image")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        Put(AProps, "backgroundColor", Txt("16777215"));
        PictureSource(*this, Project(), AProps);
        const QString crop = Prop(*this, "crop");
        if (!crop.isEmpty()) {
            // The crop is a rectangle and, after a bar, the shape of the cut. It is decoded first
            // because the bar may itself be escaped. "10,20,100,80%7Cellipse" gives
            // "(10,20,100,80)" and SbEllipse. QStringList::value returns an empty text for a
            // missing part, so a crop without a shape is cut as a rectangle.
            const QStringList parts = URLDecode(crop).split(QLatin1Char('|'));
            Put(AProps, "cropRect", QLatin1Char('(') + parts.value(0) + QLatin1Char(')'));
            Put(AProps, "clipShapeType",
                parts.value(1) == QLatin1String("ellipse") ? Txt("SbEllipse") : Txt("SbRectangle"));
        }
        FilterElement(*this, AProps);
        Put(AProps, "borderVisiable",
            Prop(*this, "borderStyle", "none") == QLatin1String("none") ? Txt("false") : Txt("true"));
    }
};

// Shares the picture and filter rules with TImageDes, so its source is resolved in the same way.
class TCoverFlowDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("CoverFlow")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        PictureSource(*this, Project(), AProps);
        pugi::xml_node scrollbar = XmlForceChild(AProps, "scrollbar");
        RemoveNode(scrollbar, "verticalScrollbar");
        if (Prop(*this, "verticalScrollbar", "false") == QLatin1String("true")) {
            pugi::xml_node bar = scrollbar.append_child("horizontalScrollbar");
            Put(bar, "isShow", Txt("true"));
            Put(bar, "progress", Prop(*this, "value", "0"));
        }
        FilterElement(*this, AProps);
    }
};

// A rule; a dashed or dotted one becomes a straight line across its middle.
class THRuleDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("HRule")
protected:
    // Hook that lets TVRuleDes reuse the drawing rules below with the line running down instead of
    // across.
    virtual bool Vertical() const { return false; }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        FillColor(*this, AProps, "0");
        Put(AProps, "backgroundAlpha", Prop(*this, "backgroundAlpha", "1"));
        // A solid rule ends here with a fill and an opacity. The remaining part turns the control
        // into an arrow, so elements added below the return do not reach solid rules.
        const QString stroke = Prop(*this, "stroke", "solid");
        if (stroke == QLatin1String("solid"))
            return;
        // A rule has two sizes but a line needs two points, so the middle of the short side is
        // used. A horizontal rule of 200 by 10 runs from "(0,5)" to "(200,5)", a vertical one of
        // 10 by 200 from "(5,0)" to "(5,200)". Halves of odd sizes are rounded to whole numbers by
        // RoundHalfEven.
        const int w = FW.toInt();
        const int h = FH.toInt();
        QString start;
        QString end;
        if (Vertical()) {
            const QString x = QString::number(RoundHalfEven(w / 2.0));
            start = PointText(x, Txt("0"));
            end = PointText(x, QString::number(h));
        } else {
            const QString y = QString::number(RoundHalfEven(h / 2.0));
            start = PointText(Txt("0"), y);
            end = PointText(QString::number(w), y);
        }
        // An arrow element carries more properties than a rule, so fixed values fill them in. Both
        // arrow heads are off, which leaves a plain line.
        Put(AProps, "showStartArrow", Txt("0"));
        Put(AProps, "showEndArrow", Txt("0"));
        Put(AProps, "textColor", Txt("0"));
        Put(AProps, "textAlpha", Txt("1"));
        Put(AProps, "textSize", Txt("12"));
        Put(AProps, "textAlign", Txt("HaLeft"));
        Put(AProps, "selectedColor", Txt("14403393"));
        Put(AProps, "selectedAlpha", Txt("1"));
        Put(AProps, "startPoint", start);
        Put(AProps, "endPoint", end);
        Put(AProps, "Alpha", Txt("1"));
        Put(AProps, "isCurved", Txt("true"));
        Put(AProps, "textBackgroundColor", Txt("16777215"));
        Put(AProps, "textBackgroundAlpha", Txt("0"));
        Put(AProps, "textBorderColor", Txt("4473924"));
        Put(AProps, "textBorderAlpha", Txt("1"));
        Put(AProps, "thickness", Txt("2"));
        // A stroke that is neither dashed nor dotted gets no dash mode here, although the control
        // still becomes an arrow.
        if (stroke == QLatin1String("dashed"))
            Put(AProps, "dashMode", Txt("SdDash"));
        else if (stroke == QLatin1String("dotted"))
            Put(AProps, "dashMode", Txt("SdDot"));
        // The kind is an attribute of the control element, the parent of AProps, so AProps must
        // already be attached to it. Only the XML changes: ControlTypeID() still answers "HRule"
        // or "VRule" for this object.
        XmlSetAttr(AProps.parent(), "controlTypeID", Txt("Arrow"));
        Put(AProps, "controlPoint", Txt("(0,0)"));
    }
};

// Changes the kind and the direction only; the dashed and dotted forms come from THRuleDes through
// Vertical().
class TVRuleDes : public THRuleDes {
public:
    using THRuleDes::THRuleDes;
    WEB_DES_KIND("VRule")
protected:
    bool Vertical() const override { return true; }
};

// A box with a caption. TRadioDes inherits all of its property rules, so a change here changes
// radio buttons too.
class TCheckBoxDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("CheckBox")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        SetStateNode(AProps, Prop(*this, "state"));
        Put(AProps, "isAutoSize", Txt("true"));
        // Copies the text colour that the base has just written, so this line must stay after the
        // base call.
        Put(AProps, "backgroundColor", XmlChildText(AProps, "textColor"));
        // Prop cannot tell a missing property from an empty one, so HasProperty is asked as well.
        // A control without "text" gets the sample caption, while one whose text was cleared stays
        // without a caption.
        QString text = URLDecode(Prop(*this, "text"));
        if (text.isEmpty() && !HasProperty(Txt("text")))
            text = Txt("复选框");
        Put(AProps, "text", TextToUrlEncode(text));
    }
};

// Differs from the check box in its kind alone.
class TRadioDes : public TCheckBoxDes {
public:
    using TCheckBoxDes::TCheckBoxDes;
    WEB_DES_KIND("RadioButton")
};

// The package's state word is copied as it is, with "enabled" for a missing one, rather than
// passed through one of the shared state forms.
class TLabelTextInputDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("LabelTextInput")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        Put(AProps, "state", Prop(*this, "state", "enabled"));
    }
};

// A drop-down field; its colours depend on the state and its measured height on its real height.
class TComboBoxDes : public TLabelBase {
public:
    using TLabelBase::TLabelBase;
    WEB_DES_KIND("ComboBox")
protected:
    void AttributesToXML(pugi::xml_node AControl) override
    {
        TLabelBase::AttributesToXML(AControl);
        // Set after the base has written its attributes, so the measured height in the project is
        // the control's actual height and not the one measured by the web edition.
        XmlSetAttr(AControl, "measuredH", FH);
    }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TLabelBase::PropertiesToXML(AProps);
        // Only in the state "up", also the default, are border and fill both taken from "color".
        // In other states the colours written by the base stand.
        const QString state = Prop(*this, "state", "up");
        if (state == QLatin1String("up")) {
            const QString color = GetColorBGRValue(Prop(*this, "color", "0"));
            Put(AProps, "borderColor", color);
            Put(AProps, "backgroundColor", color);
        }
        SetStatusNode(AProps, state);
        Put(AProps, "unfolded", Prop(*this, "popup", "false"));
        EnsureText(AProps);
    }
};

// A list with a fixed row height of 21 unless the package gives one; the grid in TDataGridDes
// starts from 30.
class TListDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("List")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TListBase::PropertiesToXML(AProps);
        // The flag is written under both spellings, so both must change together. For "none"
        // neither is written here and the base's result stands.
        if (Prop(*this, "borderStyle", "square") != QLatin1String("none")) {
            Put(AProps, "borderVisiable", Txt("true"));
            Put(AProps, "borderVisible", Txt("true"));
        }
        Put(AProps, "itemHeight", Prop(*this, "rowHeight", "21"));
    }
};

// White and centred whatever the package says, because both values are written after the base.
class TToolTipDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("ToolTip")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        Put(AProps, "backgroundColor", Txt("16777215"));
        Put(AProps, "textAlign", Txt("HaCenter"));
    }
};

// A descriptor whose one rule is its fill from "color".
template <class TBase>
class TFilledDes : public TBase {
public:
    // Both pointers are kept, not copied, so they must be literals. ADefaultColor is a decimal
    // package colour: "15843890" for a sticky note is 0xF1C232 and is written as 3326705
    // (0x32C2F1).
    TFilledDes(TDescriptorOwner* AOwner, const char* AKind, const char* ADefaultColor)
        : TBase(AOwner), FKind(AKind), FDefaultColor(ADefaultColor)
    {
    }

protected:
    QString GetControlTypeID() const override { return Txt(FKind); }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TBase::PropertiesToXML(AProps);
        FillColor(*this, AProps, FDefaultColor);
    }

private:
    const char* FKind;
    const char* FDefaultColor;
};

// Serves the web type "RoundButton": a filled outline with centred text.
class TShapeDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("Shape")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        const QString shape = Prop(*this, "shape", "circle");
        // Starting from the web name means that a shape outside the list is passed on unchanged
        // rather than replaced by a default. An added shape needs a branch of its own to get a
        // project name.
        QString name = shape;
        if (shape == QLatin1String("circle")) {
            name = Txt("SbEllipse");
        } else if (shape == QLatin1String("dottedrect")) {
            // "dottedrect" and "roundrect" both become a rectangle with radius 5; only the dash
            // mode tells them apart. A plain "rectangle" gets no radius here.
            name = Txt("SbRectangle");
            Put(AProps, "radius", Txt("5"));
            Put(AProps, "dashMode", Txt("SdDash"));
        } else if (shape == QLatin1String("parallelogram")) {
            name = Txt("SbParallelogram");
        } else if (shape == QLatin1String("diamond")) {
            name = Txt("SbDiamond");
        } else if (shape == QLatin1String("roundrect")) {
            name = Txt("SbRectangle");
            Put(AProps, "radius", Txt("5"));
        } else if (shape == QLatin1String("rectangle")) {
            name = Txt("SbRectangle");
        } else if (shape == QLatin1String("star")) {
            name = Txt("SbStar");
        } else if (shape == QLatin1String("triangle")) {
            name = Txt("SbTriangle");
        }
        Put(AProps, "shapeBorderType", name);
        Put(AProps, "textAlign", Txt("HaCenter"));
    }
};

// Slider on the rules of the progress family, with its state added. TVSliderDes reuses it for two
// further web types.
class THSliderDes : public TProgressBase {
public:
    using TProgressBase::TProgressBase;
    WEB_DES_KIND("HSlider")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TProgressBase::PropertiesToXML(AProps);
        SetStatusNode(AProps, Prop(*this, "state"));
    }
};

// The vertical slider, also the vertical splitter: its kind is the web name.
class TVSliderDes : public THSliderDes {
public:
    using THSliderDes::THSliderDes;

protected:
    // The call is qualified on purpose: it skips the "HSlider" of THSliderDes and reaches the
    // base, which returns the web type read. One class can thus serve "VSlider" and "VSplitter",
    // but its kind is empty until that type has been read.
    QString GetControlTypeID() const override { return TControlDescriptor::GetControlTypeID(); }
};

// A dimming layer: black unless the package names a colour, with an opacity fixed at 0.4.
class TModalScreenDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("ModalScreen")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        FillColor(*this, AProps, "0");
        Put(AProps, "backgroundAlpha", Txt("0.4"));
    }
};

// A progress bar whose "indeterminate" flag selects stripes in place of a bar. The progress comes
// from "scrollBarValue" and is 30 when that is missing, even for the striped form.
class TProgressDes : public TProgressBase {
public:
    using TProgressBase::TProgressBase;
    WEB_DES_KIND("ProgressBar")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TProgressBase::PropertiesToXML(AProps);
        Put(AProps, "barStyle",
            Prop(*this, "indeterminate", "false") == QLatin1String("true") ? Txt("MfStripe") : Txt("MfBar"));
        Put(AProps, "progress", Prop(*this, "scrollBarValue", "30"));
        FillColor(*this, AProps, "14540253");
    }
};

// A search field, which uses the edit form of the state.
class TSearchBoxDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("Search")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        SetEditStateNode(AProps, Prop(*this, "state"));
        // Applies only when the property is absent, and writes one space. A "text" that is present
        // but empty is left as the base wrote it.
        if (!HasProperty(Txt("text")))
            Put(AProps, "text", Txt(" "));
    }
};

// A message box from the list family, whose selected item is one of its buttons.
class TAlertDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("Alert")
protected:
    void SelectionToXML(pugi::xml_node AProps) override
    {
        TListBase::SelectionToXML(AProps);
        // The index counts from 1: "1" is yes, "2" is no, and another value selects neither. A
        // missing index counts as "1", so yes is preselected.
        const QString index = Prop(*this, "selectedIndex", "1");
        Put(AProps, "selection",
            index == QLatin1String("1")       ? Txt("MBYes")
                : index == QLatin1String("2") ? Txt("MBNo")
                                              : Txt("MBNone"));
    }
};

// A row of links, reached through two web names, "LinkBar" and "Link Bar".
class TLinkBarDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("LinkBar")
protected:
    void ColorToXML(pugi::xml_node AProps) override
    {
        TListBase::ColorToXML(AProps);
        // The two package colours change roles: "borderColor" becomes the fill and "color" the
        // text. The default text colour "545684" is 0x085394 and is written as 9720584 (0x945308).
        Put(AProps, "backgroundColor", GetColorBGRValue(Prop(*this, "borderColor", "0")));
        Put(AProps, "textColor", GetColorBGRValue(Prop(*this, "color", "545684")));
    }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TListBase::PropertiesToXML(AProps);
        Put(AProps, "isAutoSize", Txt("true"));
        // The underline is an attribute of "textStyle", and its value is the style name, not a
        // flag. XmlForceChild supplies the element to set it on.
        XmlSetAttr(XmlForceChild(AProps, "textStyle"), "underLine", Txt("fsUnderline"));
    }
};

// The text colour depends on the state alone: grey when disabled, otherwise the fixed link colour.
// Being written after the base, it replaces a colour taken from the package.
class TLinkDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("Link")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        Put(AProps, "textColor",
            Prop(*this, "state", "enabled") == QLatin1String("disabled") ? Txt("12829635")
                                                                         : GetColorBGRValue(Txt("545684")));
        Put(AProps, "isAutoSize", Txt("true"));
    }
};

// Coloured like an enabled link, but without a disabled form.
class TBreadCrumbs : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("BreadCrumbs")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        Put(AProps, "textColor", GetColorBGRValue(Txt("545684")));
        Put(AProps, "isAutoSize", Txt("true"));
    }
};

class TTreeDes : public TAutoForegroundListBase {
public:
    using TAutoForegroundListBase::TAutoForegroundListBase;
    WEB_DES_KIND("Tree")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundListBase::PropertiesToXML(AProps);
        Put(AProps, "borderStyle",
            Prop(*this, "borderStyle", "square") == QLatin1String("none") ? Txt("false") : Txt("true"));
    }
};

// A heading; size 40 and centred when the package does not say otherwise.
class TTitleDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("BigTitle")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        Put(AProps, "textSize", Prop(*this, "size", "40"));
        if (Prop(*this, "align", "center") == QLatin1String("center"))
            Put(AProps, "textAlign", Txt("HaCenter"));
    }
};

// Like the big title with size 24, but its alignment is left to the base.
class TSubTitleDes : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    WEB_DES_KIND("Subtitle")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        Put(AProps, "textSize", Prop(*this, "size", "24"));
    }
};

// The stand-alone scroll bars.
class TScrollBarDes : public TControlDescriptor {
public:
    TScrollBarDes(TDescriptorOwner* AOwner, bool AHorizontal) : TControlDescriptor(AOwner), FHorizontal(AHorizontal) {}

protected:
    QString GetControlTypeID() const override
    {
        return FHorizontal ? Txt("HorizontalScrollBar") : Txt("VerticalScrollbar");
    }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        // The same value is written twice, inside the bar element and directly among the
        // properties, so the two must be kept equal.
        const QString value = Prop(*this, "value", "0");
        // append_child adds a new "scrollbar" element and does not look for an existing one.
        pugi::xml_node bar =
            AProps.append_child("scrollbar").append_child(FHorizontal ? "horizontalScrollbar" : "verticalScrollbar");
        Put(bar, "isShow", Txt("true"));
        Put(bar, "progress", value);
        Put(AProps, "progress", value);
    }

private:
    bool FHorizontal;
};

class THScrollBarDes : public TScrollBarDes {
public:
    explicit THScrollBarDes(TDescriptorOwner* AOwner) : TScrollBarDes(AOwner, true) {}
};

class TVScrollBarDes : public TScrollBarDes {
public:
    explicit TVScrollBarDes(TDescriptorOwner* AOwner) : TScrollBarDes(AOwner, false) {}
};

// Tabs along the left or right side. A position other than "left" counts as right.
class TVTabDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("VerticalTabBar")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TListBase::PropertiesToXML(AProps);
        Put(AProps, "direction",
            Prop(*this, "position", "left") == QLatin1String("left") ? Txt("HdLeft") : Txt("HdRight"));
        QString text = URLDecode(Prop(*this, "text"));
        if (!text.isEmpty()) {
            // The web text has one tab per line, while the project divides tabs by commas. Commas
            // inside a caption must become full-width ones before the line breaks become commas,
            // otherwise the dividers would be replaced as well: "A,B%0AC" gives the two tabs "A，B"
            // and "C".
            text.replace(QLatin1Char(','), Txt("，"));
            text.replace(QLatin1String("\r\n"), QLatin1String(","));
        }
        Put(AProps, "text", text);
    }
};

// Tabs along the top or bottom. "tabVPosition" gives the side and "tabHPosition" the place of the
// tabs on it; unknown values end up at the bottom and at the right.
class THTabDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("Tab")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TListBase::PropertiesToXML(AProps);
        Put(AProps, "direction",
            Prop(*this, "tabVPosition", "top") == QLatin1String("top") ? Txt("VdTop") : Txt("VdBottom"));
        const QString position = Prop(*this, "tabHPosition", "left");
        Put(AProps, "tabPosition",
            position == QLatin1String("left")         ? Txt("HaLeft")
                : position == QLatin1String("center") ? Txt("HaCenter")
                                                      : Txt("HaRight"));
    }
};

// A phone frame. The table uses it for the web type "IOSPhone", and TAndroidPhoneDes passes
// another kind.
class TIphoneDes : public TLabelBase {
public:
    TIphoneDes(TDescriptorOwner* AOwner, const char* AKind = "IPhone") : TLabelBase(AOwner), FKind(AKind) {}

protected:
    QString GetControlTypeID() const override { return Txt(FKind); }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TLabelBase::PropertiesToXML(AProps);
        // A missing pattern counts as all white, but an unknown one falls through to
        // PtTopAndBottom.
        const QString pattern = Prop(*this, "bgPattern", "allWhite");
        Put(AProps, "phoneType",
            pattern == QLatin1String("allWhite")       ? Txt("PtAllWhite")
                : pattern == QLatin1String("allBlack") ? Txt("PtAllBlack")
                : pattern == QLatin1String("topOnly")  ? Txt("PtTopOnly")
                                                       : Txt("PtTopAndBottom"));
        // The flag is reversed: a visible top bar means that the screen is not full. A missing
        // "topBar" counts as "true" and so gives "false".
        Put(AProps, "fullScreen", Prop(*this, "topBar", "true") == QLatin1String("true") ? Txt("false") : Txt("true"));
    }

private:
    const char* FKind;
};

// The table uses this for the web type "iPhone", which is written as the kind "Phone"; the kind
// "IPhone" belongs to "IOSPhone".
class TAndroidPhoneDes : public TIphoneDes {
public:
    explicit TAndroidPhoneDes(TDescriptorOwner* AOwner) : TIphoneDes(AOwner, "Phone") {}
};

// A disabled stepper is grey whatever its "color" says; in other states the colour is used, with
// 0x444444 as the default.
class TNumriceDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("NumericStepper")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        if (Prop(*this, "state") == QLatin1String("disabled"))
            Put(AProps, "backgroundColor", Txt("12829635"));
        else
            FillColor(*this, AProps, "4473924");
    }
};

// The package's "color" is the text colour here and not the fill, which is fixed at white. Used
// for the web type "AndroidList".
class TTabelViewDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("TableView")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TListBase::PropertiesToXML(AProps);
        Put(AProps, "backgroundColor", Txt("16777215"));
        Put(AProps, "textColor", GetColorBGRValue(Prop(*this, "color", "0")));
    }
};

// Used for the web type "EditText". Black text is written after the base and so replaces the
// automatic foreground colour.
class TTextFieldDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("TextField")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        SetStatusNode(AProps, Prop(*this, "state"));
        Put(AProps, "showIcon", Prop(*this, "showIcon", "true"));
        Put(AProps, "textColor", Txt("0"));
    }
};

// Tab rows whose selection starts at the first item.
class TSelectFirstDes : public TAutoForegroundListBase {
public:
    // ASelection tells whether the index is also written as "selection": the scope bar asks for
    // it, the Android tabs do not.
    TSelectFirstDes(TDescriptorOwner* AOwner, const char* AKind, bool ASelection)
        : TAutoForegroundListBase(AOwner), FKind(AKind), FSelection(ASelection)
    {
    }

protected:
    QString GetControlTypeID() const override { return Txt(FKind); }
    void SelectionToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundListBase::SelectionToXML(AProps);
        // Items count from 1, so a missing or empty index selects the first one. The text is not
        // checked against the number of items.
        const QString index = Prop(*this, "selectedIndex", "1");
        Put(AProps, "selectedIndex", index);
        if (FSelection)
            Put(AProps, "selection", index);
    }

private:
    const char* FKind;
    bool FSelection;
};

class TTabDes : public TSelectFirstDes {
public:
    explicit TTabDes(TDescriptorOwner* AOwner) : TSelectFirstDes(AOwner, "Tabs", false) {}
};

class TScopeDes : public TSelectFirstDes {
public:
    explicit TScopeDes(TDescriptorOwner* AOwner) : TSelectFirstDes(AOwner, "ScopeBar", true) {}
};

// On unless the package says otherwise; the state is written as "true" or "false", unlike
// TISwitchDes.
class TASwitchDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("Switch")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        Put(AProps, "isOpen", Prop(*this, "onOffState", "on") == QLatin1String("on") ? Txt("true") : Txt("false"));
    }
};

// The same package property as in TASwitchDes, but this kind takes "-1" for on and "0" for off.
class TISwitchDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("SwitchIOS")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        Put(AProps, "switchStatus", Prop(*this, "onOffState", "on") == QLatin1String("on") ? Txt("-1") : Txt("0"));
    }
};

// Used for the web type "AndroidProgressBar". The fill is opaque, and its default 4310998
// (0x41C7D6) is written as 14075713 (0xD6C741).
class TASliderDes : public TProgressBase {
public:
    using TProgressBase::TProgressBase;
    WEB_DES_KIND("Slider")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TProgressBase::PropertiesToXML(AProps);
        FillColor(*this, AProps, "4310998");
        Put(AProps, "backgroundAlpha", Txt("1"));
    }
};

// Passes "enabled" for a missing state, where the sliders and the text field hand on an empty one.
class TDropDownListDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("Spinner")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        SetStatusNode(AProps, Prop(*this, "state", "enabled"));
    }
};

class TTopActionBarDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("Top ActionBar")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        // Kept as the package colour because it is needed twice: GetColorBGRValue converts it for
        // the fill, while GetForeground must get it unconverted to choose black or white icons
        // that can be read on that fill.
        const QString color = Prop(*this, "color", "14540253");
        Put(AProps, "backgroundColor", GetColorBGRValue(color));
        Put(AProps, "backgroundAlpha", Txt("1"));
        Put(AProps, "iconColor", GetForeground(color, 1));
        Put(AProps, "iconAlpha", Txt("1"));
    }
};

// The white text is written after the list rules and does not depend on the package's colour.
class TControlPopOverDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("Control PopOver")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TListBase::PropertiesToXML(AProps);
        Put(AProps, "textColor", Txt("16777215"));
    }
};

// A button with a pointed side, with the same icon rules as TButtonDes.
class TPointyButtonDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("PointyButton")
protected:
    QString GetDefaultText() const override { return Txt("确定"); }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        IconToXML(AProps);
        // The three known words become the codes 0, 1 and 2, with "right" for a missing one.
        // Another text is passed on unchanged, so a value that is already a code survives.
        const QString direction = Prop(*this, "direction", "right");
        Put(AProps, "direction",
            direction == QLatin1String("left")         ? Txt("0")
                : direction == QLatin1String("center") ? Txt("1")
                : direction == QLatin1String("right")  ? Txt("2")
                                                       : direction);
        Put(AProps, "iconAlpha", Txt("1"));
        // Taken from the text colour that the base has written, so the icon follows the automatic
        // choice of black or white.
        Put(AProps, "iconColor", XmlChildText(AProps, "textColor"));
    }
};

// A line across the diagonal of the control's box. The direction chooses the diagonal, the
// curvature places the control point, and the arrow heads are named by side in the package but by
// start and end in the project.
class TArrowDes : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    WEB_DES_KIND("Arrow")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TControlDescriptor::PropertiesToXML(AProps);
        const int w = FW.toInt();
        const int h = FH.toInt();
        const QString curvature = Prop(*this, "curvature", "1");
        const QString direction = Prop(*this, "direction", "bottom");
        const bool bottom = direction == QLatin1String("bottom");
        // These values stay for a curvature other than "0", "1" and "-1": the control point is
        // then "(0,0)" and isCurved "false".
        double x = 0;
        double y = 0;
        bool curved = false;
        if (curvature == QLatin1String("0")) {
            curved = true;
            // The middle of the box lies on either diagonal, so the control point does not pull
            // the line to a side.
            x = w * 0.5;
            y = h * 0.5;
        } else if (curvature == QLatin1String("-1")) {
            // Quarter points lie beside the diagonal, and the two curvatures take opposite sides.
            // In a box of 200 by 100 with the direction "bottom", "-1" gives "(150,75)" and "1"
            // gives "(50,25)"; for another direction the x values are swapped, to "(50,75)" and
            // "(150,25)".
            x = bottom ? w * 0.75 : w * 0.25;
            y = h * 0.75;
        } else if (curvature == QLatin1String("1")) {
            x = bottom ? w * 0.25 : w * 0.75;
            y = h * 0.25;
        }
        Put(AProps, "controlPoint", PointText(DecimalText(x), DecimalText(y)));
        Put(AProps, "isCurved", curved ? Txt("true") : Txt("false"));
        // "bottom" runs from the top right corner to the bottom left one, other directions from
        // the top left to the bottom right. The control points above rely on the same test, so
        // both must change together.
        if (bottom) {
            Put(AProps, "startPoint", PointText(QString::number(w), Txt("0")));
            Put(AProps, "endPoint", PointText(Txt("0"), QString::number(h)));
        } else {
            Put(AProps, "startPoint", Txt("(0,0)"));
            Put(AProps, "endPoint", PointText(QString::number(w), QString::number(h)));
        }
        Put(AProps, "thickness", Txt("2"));
        const QString stroke = Prop(*this, "stroke", "solid");
        Put(AProps, "dashMode",
            stroke == QLatin1String("solid")        ? Txt("SdSolid")
                : stroke == QLatin1String("dashed") ? Txt("SdDash")
                                                    : Txt("SdDot"));
        const QString right = Prop(*this, "rightArrow", "true") == QLatin1String("true") ? Txt("1") : Txt("0");
        const QString left = Prop(*this, "leftArrow", "true") == QLatin1String("true") ? Txt("1") : Txt("0");
        // For "bottom" the line starts at the right, so the right head is the start head and the
        // left one the end head; for "top" it starts at the left and the two change places. A head
        // counts as shown when its property is missing.
        Put(AProps, direction == QLatin1String("top") ? "showEndArrow" : "showStartArrow", right);
        Put(AProps, bottom ? "showEndArrow" : "showStartArrow", left);
        Put(AProps, "Alpha", Prop(*this, "backgroundAlpha", "1"));
        // Converted once and written to both elements, so line and fill have the same colour.
        const QString color = GetColorBGRValue(Prop(*this, "color", "0"));
        Put(AProps, "Color", color);
        Put(AProps, "backgroundColor", color);
        Put(AProps, "textColor", Txt("0"));
        Put(AProps, "textAlpha", Txt("1"));
        Put(AProps, "textBackgroundColor", Txt("16777215"));
        Put(AProps, "textBackgroundAlpha", Txt("1"));
        Put(AProps, "textBorderColor", Txt("4473924"));
        Put(AProps, "textBorderAlpha", Txt("1"));
    }
};

// A half transparent yellow note unless the package gives an opacity or a colour. The default
// 16776960 is 0xFFFF00 in the package's byte order.
class TCallOutDes : public TAutoForegroundBase {
public:
    using TAutoForegroundBase::TAutoForegroundBase;
    WEB_DES_KIND("CallOut")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TAutoForegroundBase::PropertiesToXML(AProps);
        Put(AProps, "backgroundAlpha", Prop(*this, "backgroundAlpha", "0.5"));
        FillColor(*this, AProps, "16776960");
        EnsureText(AProps);
    }
};

// The curly braces.
class TCurlyDes : public TTextLabelBase {
public:
    TCurlyDes(TDescriptorOwner* AOwner, bool AHorizontal) : TTextLabelBase(AOwner), FHorizontal(AHorizontal) {}

protected:
    // The direction fixed at construction gives the kind, so the web type read plays no part in
    // it.
    QString GetControlTypeID() const override { return FHorizontal ? Txt("HCurly") : Txt("VCurly"); }
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TTextLabelBase::PropertiesToXML(AProps);
        // The package and the project name opposite sides of the brace, so each word is turned
        // round: "bottom" becomes DrTop and "right" becomes DrLeft. These two are also the
        // defaults.
        if (FHorizontal)
            Put(AProps, "direction",
                Prop(*this, "direction", "bottom") == QLatin1String("bottom") ? Txt("DrTop") : Txt("DrBottom"));
        else
            Put(AProps, "direction",
                Prop(*this, "direction", "right") == QLatin1String("right") ? Txt("DrLeft") : Txt("DrRight"));
        // The brace is drawn in its fill colour, which is taken from the text colour written by
        // the base; the call order matters.
        Put(AProps, "backgroundColor", XmlChildText(AProps, "textColor"));
        Put(AProps, "backgroundAlpha", Txt("1"));
        // The base rules may have written an alignment, which is not wanted for a brace, so the
        // removal has to follow them.
        RemoveNode(AProps, "textAlign");
    }

private:
    bool FHorizontal;
};

class THCurlyDes : public TCurlyDes {
public:
    explicit THCurlyDes(TDescriptorOwner* AOwner) : TCurlyDes(AOwner, true) {}
};

class TVCurlyDes : public TCurlyDes {
public:
    explicit TVCurlyDes(TDescriptorOwner* AOwner) : TCurlyDes(AOwner, false) {}
};

// A freehand line, given as a list of points with a thickness and a colour.
class TFreeDrawDes : public TLabelBase {
public:
    using TLabelBase::TLabelBase;
    WEB_DES_KIND("Graffiti")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TLabelBase::PropertiesToXML(AProps);
        // The points are divided by bars and each gets its brackets: "1,2|3,4" becomes
        // "(1,2)|(3,4)". The test for an empty path is needed because splitting an empty text
        // gives one empty part, which would be written as "()".
        const QString path = URLDecode(Prop(*this, "path"));
        QStringList points;
        if (!path.isEmpty())
            for (const QString& part : path.split(QLatin1Char('|')))
                points.append(QLatin1Char('(') + part + QLatin1Char(')'));
        Put(AProps, "pointList", points.join(QLatin1Char('|')));
        Put(AProps, "strokeThickness", Prop(*this, "weight", "6"));
        FillColor(*this, AProps, "16392206");
    }
};

// A list with header, grid line and row settings. A missing property shows the header and the
// vertical lines but hides the horizontal ones.
class TDataGridDes : public TListBase {
public:
    using TListBase::TListBase;
    WEB_DES_KIND("DataGrid")
protected:
    void PropertiesToXML(pugi::xml_node AProps) override
    {
        TListBase::PropertiesToXML(AProps);
        Put(AProps, "showHeader", Prop(*this, "hasHeader", "true"));
        Put(AProps, "showVLine", Prop(*this, "vLines", "true"));
        Put(AProps, "showHLine", Prop(*this, "hLines", "false"));
        Put(AProps, "interlaceColor", Prop(*this, "alternateRowColor", "15790320"));
        Put(AProps, "interlaceAlpha", Txt("1"));
        Put(AProps, "itemHeight", Prop(*this, "rowHeight", "30"));
    }
};

using TMaker = std::function<std::unique_ptr<TControlDescriptor>(TDescriptorOwner*)>;

// Needs a T that can be built from the owner alone, so further constructor arguments must have
// defaults, as in TIphoneDes. The new object belongs to the caller; the owner is only pointed to.
template <class T>
TMaker Make()
{
    return [](TDescriptorOwner* AOwner) { return std::make_unique<T>(AOwner); };
}

// A family base with a fixed kind id and no rules of its own.
template <class TBase>
TMaker Plain(const char* AKind)
{
    // The lambda keeps the pointer for as long as the table lives, that is, to the end of the
    // program, so AKind must be a literal.
    return [AKind](TDescriptorOwner* AOwner) { return std::make_unique<TFixedKindDes<TBase>>(AOwner, AKind); };
}

template <class TBase>
TMaker Filled(const char* AKind, const char* ADefaultColor)
{
    // Both captured pointers must be literals for the same reason as in Plain.
    return [AKind, ADefaultColor](TDescriptorOwner* AOwner) {
        return std::make_unique<TFilledDes<TBase>>(AOwner, AKind, ADefaultColor);
    };
}

// Passes the kind explicitly, where Make would take the default kind "Icon" for each row.
TMaker IconKind(const char* AKind)
{
    return [AKind](TDescriptorOwner* AOwner) { return std::make_unique<TIconDes>(AOwner, AKind); };
}

struct TTableRow {
    // The web type name exactly as the package spells it, compared with case.
    const char* Name;
    TMaker Maker;
};

// The single list of known web types; the lookup and the list of names both read it, so a new type
// needs one row here and nothing in those two functions.
const std::vector<TTableRow>& Table()
{
    // Built on the first call and kept afterwards, so the returned reference stays valid. The
    // order of the rows is the order of WebControlTypeNames(), and of two rows with the same name
    // the lookup would find the first.
    static const std::vector<TTableRow> rows = {
        {"__group__", Plain<TControlDescriptor>("__group__")},
        {"Button", Make<TButtonDes>()},
        {"Label", Make<TLabelDes>()},
        {"Icon", IconKind("Icon")},
        {"Canvas", Plain<TLabelBase>("Canvas")},
        {"TextInput", Make<TTextInputDes>()},
        {"TextArea", Make<TTextAreaDes>()},
        {"Paragraph", Make<TParagraphDes>()},
        {"Image", Make<TImageDes>()},
        {"HRule", Make<THRuleDes>()},
        {"VRule", Make<TVRuleDes>()},
        {"CheckBox", Make<TCheckBoxDes>()},
        {"CheckBoxGroup", Plain<TTextLabelBase>("CheckBoxGroup")},
        {"LabelTextInput", Make<TLabelTextInputDes>()},
        {"RadioButton", Make<TRadioDes>()},
        {"RadioButtonGroup", Plain<TTextLabelBase>("RadioButtonGroup")},
        {"ComboBox", Make<TComboBoxDes>()},
        {"LinkHotArea", Plain<TControlDescriptor>("HotSpot")},
        {"List", Make<TListDes>()},
        {"ButtonBar", Plain<TAutoForegroundListBase>("ButtonBar")},
        {"Menu", Plain<TListBase>("Menu")},
        {"MenuBar", Plain<TListBase>("MenuBar")},
        {"Tooltip", Make<TToolTipDes>()},
        {"DateChooser", Filled<TControlDescriptor>("DateTimePicker", "4473924")},
        {"ColorPicker", Filled<TControlDescriptor>("ColorPicker", "2848996")},
        {"RoundButton", Make<TShapeDes>()},
        {"IconButton", Make<TIconButtonDes>()},
        {"IconLabel", IconKind("IconLabel")},
        {"HSlider", Make<THSliderDes>()},
        {"VSlider", Make<TVSliderDes>()},
        {"ModalScreen", Make<TModalScreenDes>()},
        {"ProgressBar", Make<TProgressDes>()},
        {"SearchBox", Make<TSearchBoxDes>()},
        {"Alert", Make<TAlertDes>()},
        {"LinkBar", Make<TLinkBarDes>()},
        {"Link Bar", Make<TLinkBarDes>()},
        {"Link", Make<TLinkDes>()},
        {"BreadCrumbs", Make<TBreadCrumbs>()},
        {"Tree", Make<TTreeDes>()},
        {"SiteMap", Plain<TListBase>("SiteMap")},
        {"Title", Make<TTitleDes>()},
        {"SubTitle", Make<TSubTitleDes>()},
        {"HSplitter", Plain<TControlDescriptor>("HSplitter")},
        {"VSplitter", Make<TVSliderDes>()},
        {"FieldSet", Plain<TLabelBase>("GroupBox")},
        {"HorizontalScrollBar", Make<THScrollBarDes>()},
        {"VerticalScrollBar", Make<TVScrollBarDes>()},
        {"PageNavigation", Plain<TControlDescriptor>("PageControl")},
        {"VerticalTabBar", Make<TVTabDes>()},
        {"TabBar", Make<THTabDes>()},
        {"Accordion", Plain<TListBase>("Accordion")},
        {"TitleWindow", Plain<TLabelBase>("TitleWindow")},
        {"BrowserWindow", Plain<TLabelBase>("BrowserWindow")},
        {"IOSPhone", Make<TIphoneDes>()},
        {"NumericStepper", Make<TNumriceDes>()},
        {"iPad", Plain<TLabelBase>("IPad")},
        {"iPhone", Make<TAndroidPhoneDes>()},
        {"AndroidPad", Plain<TLabelBase>("TabletPC")},
        {"AndroidList", Make<TTabelViewDes>()},
        {"EditText", Make<TTextFieldDes>()},
        {"AndroidTab", Make<TTabDes>()},
        {"Switch", Make<TASwitchDes>()},
        {"IOSSwitch", Make<TISwitchDes>()},
        {"AndroidProgressBar", Make<TASliderDes>()},
        {"IOSTabBar", Make<TScopeDes>()},
        {"DropDownList", Make<TDropDownListDes>()},
        {"AlarmIcon", IconKind("AlarmIcon")},
        {"ActionBar", Make<TTopActionBarDes>()},
        {"ContextBar", Plain<TTextLabelBase>("Contexual ActionBar")},
        {"IOSSelecter", Make<TControlPopOverDes>()},
        {"AndroidStateBar", Plain<TControlDescriptor>("StatusBar(Android)")},
        {"IOSStateBar", Plain<TControlDescriptor>("StatusBar(IOS)")},
        {"AndroidBar", Plain<TControlDescriptor>("NavigationBar")},
        {"iPhoneKeyboard", Plain<TControlDescriptor>("Keyboard")},
        {"PointyButton", Make<TPointyButtonDes>()},
        {"iPhonePicker", Plain<TControlDescriptor>("TimePicker")},
        {"LatterNavigation", Plain<TControlDescriptor>("LetterNavigation")},
        {"AndroidHeadIcon", Plain<TControlDescriptor>("Avatar(Mobile)")},
        {"CallScreen", Plain<TControlDescriptor>("QuickContact")},
        {"Block", Plain<TControlDescriptor>("TimePicker2")},
        {"StickyNote", Filled<TAutoForegroundBase>("StickyNote", "15843890")},
        {"Arrow", Make<TArrowDes>()},
        {"CallOut", Make<TCallOutDes>()},
        {"HCurly", Make<THCurlyDes>()},
        {"VCurly", Make<TVCurlyDes>()},
        {"FreeDrawing", Make<TFreeDrawDes>()},
        {"RedX", Plain<TControlDescriptor>("RedX")},
        {"ScratchOut", Plain<TControlDescriptor>("ScratchOut")},
        {"QRCode", Plain<TControlDescriptor>("QRCode")},
        {"Calendar", Plain<TControlDescriptor>("Calendar")},
        {"Webcam", Plain<TControlDescriptor>("Webcam")},
        {"VolumeSlider", Plain<TControlDescriptor>("VolumeSlider")},
        {"VideoPlayer", Plain<TControlDescriptor>("VideoPlayer")},
        {"MediaControls", Plain<TControlDescriptor>("Media_Control")},
        {"BarChart", Plain<TControlDescriptor>("BarChart")},
        {"ColumnChart", Plain<TControlDescriptor>("ColumnChart")},
        {"LineChart", Plain<TControlDescriptor>("LineChart")},
        {"PieChart", Plain<TControlDescriptor>("PieChart")},
        {"Map", Plain<TControlDescriptor>("Map")},
        {"CoverFlow", Make<TCoverFlowDes>()},
        {"DataGrid", Make<TDataGridDes>()},
        {"TagCloud", Make<TTagCloud>()},
        {"MultilineButton", Make<TMultilineButtonDes>()},
        {"HelpButton", Plain<TControlDescriptor>("HelpButton")},
        {"EditToolbar", Plain<TControlDescriptor>("EditToolbar")},
        {"FormattingToolbar", Plain<TControlDescriptor>("FormattingToolbar")},
    };
    return rows;
}

} // namespace WebImportDescriptors

// Returns a new, still empty descriptor that the caller owns, or null for a name outside the
// table, so the result must be tested before use. AOwner is kept as a plain pointer and must
// outlive the descriptor.
std::unique_ptr<TControlDescriptor> GetControlDescriptor(const QString& ATypeName, TDescriptorOwner* AOwner)
{
    // A linear search that stops at the first exact match: "iPhone" is found, "IPhone" is not.
    for (const auto& row : WebImportDescriptors::Table())
        if (ATypeName == QLatin1String(row.Name))
            return row.Maker(AOwner);
    return nullptr;
}

// Gives the names in table order, including the group type "__group__" and both spellings of the
// link bar, so it is not a list of distinct control kinds.
const QStringList& WebControlTypeNames()
{
    // Made once from the table on the first call; later calls return the same list.
    static const QStringList names = [] {
        QStringList made;
        for (const auto& row : WebImportDescriptors::Table())
            made.append(QString::fromUtf8(row.Name));
        return made;
    }();
    return names;
}
