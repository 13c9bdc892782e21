// The interaction vocabulary of the component base: the events it offers as a trigger
// and as a target, the commands it supports with their default parameters, and the
// operations that add commands, clear entries and check targets.
#include "components/VantComponent.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Integer defaults are small integers (written with the integer "varType").
QVariant SmallInt(int AValue)
{
    return QVariant::fromValue<qint16>(static_cast<qint16>(AValue));
}

const QString CmdChangeVisibility = QStringLiteral("Change Visibility");
const QString CmdMove = QStringLiteral("Move");
const QString CmdScale = QStringLiteral("Scale");
const QString CmdResize = QStringLiteral("Resize");
const QString CmdRotate = QStringLiteral("Rotate");
const QString CmdTerminate = QStringLiteral("Terminate");

} // namespace

// ---------------------------------------------------------------------------------------
// events

void TVantComponent::AddSupportedEvent(TEventRecoList& AList, const QString& AEventType, const QString& ACaption,
                                       TEventCategory ACategory, bool AIsMust)
{
    TEventReco reco;
    reco.EventType = AEventType;
    reco.EventCaption = ACaption;
    reco.EventCategory = ACategory;
    reco.IsMust = AIsMust;
    AList.append(reco);
}

QString TVantComponent::InteractiveEntryCaption(int AIndex)
{
    const TVantOwnedList<TInteractiveEntry>& entries = FInteractiveEntries.Items;
    return AIndex >= 0 && AIndex < entries.Count() ? entries[AIndex]->Title : QString();
}

void TVantComponent::GetInteractiveEventsSupported(TEventRecoList& AList)
{
    AddSupportedEvent(AList, EventClick, QStringLiteral("点击时"), ecBasic, false);
    if (IsMobilePlatform()) {
        AddSupportedEvent(AList, EventLongPress, QStringLiteral("长按时"), ecBasic, false);
    } else {
        AddSupportedEvent(AList, EventRightClick, QStringLiteral("右键点击时"), ecBasic, false);
        AddSupportedEvent(AList, EventDoubleClick, QStringLiteral("双击时"), ecBasic, false);
    }
    AddSupportedEvent(AList, EventLoad, QStringLiteral("载入时"), ecBasic, false);
}

void TVantComponent::GetEventsSupportedAsTarget(TEventRecoList& AList)
{
    GetInteractiveEventsSupported(AList);
}

void TVantComponent::QueryInteractiveEventsSupported(TEventRecoList& AEvents, TVantComponent* ATargetCom)
{
    AEvents.clear();
    TEventRecoList events;
    GetInteractiveEventsSupported(events);
    if (ATargetCom) {
        TEventRecoList targetEvents;
        ATargetCom->GetEventsSupportedAsTarget(targetEvents);
        for (qsizetype i = events.size() - 1; i >= 0; --i) {
            const QString& caption = events[i].EventCaption;
            const bool accepted = std::any_of(targetEvents.begin(), targetEvents.end(),
                                              [&caption](const TEventReco& R) { return R.EventCaption == caption; });
            if (!accepted && !events[i].IsMust)
                events.removeAt(i);
        }
    }
    AEvents = events;
}

QString TVantComponent::QueryCanSetAsInteractiveTarget(TInteractiveEntry* AEntry, const QString& AEventType,
                                                       TVantComponent* ATargetCom, const QString& ACmdName)
{
    Q_UNUSED(ACmdName);
    QString result;
    if (!ATargetCom)
        return result;
    if (!ATargetCom->IsSupportSetAsTarget())
        result = QStringLiteral("组件不能设为交互目标。");
    // A popup panel is the target of one event of an entry at most.
    if (AEntry && IsInvisualInteractiveCom(ATargetCom) && AEntry->Data.FindTarget(AEventType, ATargetCom->ID())) {
        if (FInteractiveEntries.Items.Count() == 1)
            result = QStringLiteral("组件''%1''已经把此面板设为交互目标了。").arg(DisplayName());
        else
            result = QStringLiteral("在组件''%1''的''%2''中，已经把此面板设为交互目标了。")
                         .arg(DisplayName(), AEntry->Title);
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// commands

namespace {

void AddDefaultAniParamsTo(TInteractiveCommandList& ACmds, const QString& ACmdName)
{
    ACmds.AssignParam(ACmdName, QStringLiteral("AniInterpolation"), SmallInt(aiLinear));
    ACmds.AssignParam(ACmdName, QStringLiteral("AniDuration"), SmallInt(200));
    ACmds.AssignParam(ACmdName, QStringLiteral("AniAutoReverse"), false);
    ACmds.AssignParam(ACmdName, QStringLiteral("AniLoop"), false);
    ACmds.AssignParam(ACmdName, QStringLiteral("AniInterpolationTypeOut"), false);
    ACmds.AssignParam(ACmdName, QStringLiteral("Delay"), SmallInt(0));
}

// The base's commands with their default parameters, built once and shared by every
// component that does not change them.
std::shared_ptr<TInteractiveCommandList> BuildBaseInteractiveCmdTable()
{
    auto cmds = std::make_shared<TInteractiveCommandList>();
    using TParams = std::initializer_list<std::pair<const char*, QVariant>>;
    const auto command = [&cmds](const QString& AName, TParams AParams) {
        AddDefaultAniParamsTo(*cmds, AName);
        for (const auto& [param, value] : AParams)
            cmds->AssignParam(AName, QLatin1String(param), value);
    };
    const QVariant yes(true);
    const QVariant no(false);
    command(
        CmdChangeVisibility,
        {{"ValueFromCurrent", yes}, {"ForceFromInitValue", no}, {"Value", SmallInt(2)}, {"TerminateLoopByClick", yes}});
    command(CmdMove,
            {{"MoveMode", SmallInt(0)},
             {"ValueFromCurrent", yes},
             {"FromX", SmallInt(0)},
             {"FromY", SmallInt(0)},
             {"ToX", SmallInt(0)},
             {"ToY", SmallInt(0)},
             {"ByX", SmallInt(200)},
             {"ByY", SmallInt(0)},
             {"TerminateLoopByClick", yes},
             {"MovePlaceVert", SmallInt(3)},
             {"MovePlaceHori", SmallInt(1)}});
    command(CmdScale,
            {{"ValueFromCurrent", yes},
             {"ScaleDirection", SmallInt(smCenter)},
             {"ValueMode", SmallInt(0)},
             {"FromScaleX", SmallInt(1)},
             {"FromScaleY", SmallInt(1)},
             {"ToScaleX", QVariant(1.2)},
             {"ToScaleY", QVariant(1.2)},
             {"ToX", SmallInt(0)},
             {"ToY", SmallInt(0)},
             {"TerminateLoopByClick", yes}});
    command(CmdResize,
            {{"ValueFromCurrent", yes},
             {"ResizeDirection", SmallInt(rdCenter)},
             {"ValueMode", SmallInt(0)},
             {"ResizeType", SmallInt(0)},
             {"FromWidth", SmallInt(100)},
             {"FromHeight", SmallInt(100)},
             {"ToWidth", SmallInt(100)},
             {"ToHeight", SmallInt(100)},
             {"ToX", SmallInt(0)},
             {"ToY", SmallInt(0)},
             {"TerminateLoopByClick", yes}});
    command(CmdRotate,
            {{"ValueFromCurrent", yes},
             {"RotateDirection", SmallInt(0)},
             {"ValueMode", SmallInt(0)},
             {"CenterMode", SmallInt(4)},
             {"FromAngle", SmallInt(0)},
             {"ToAngle", SmallInt(90)},
             {"RotateCenterX", SmallInt(0)},
             {"RotateCenterY", SmallInt(0)},
             {"TerminateLoopByClick", yes}});
    command(CmdTerminate, {{"AniInterpolation", SmallInt(aiNone)}});
    return cmds;
}

} // namespace

const TInteractiveCommandList& TVantComponent::InteractiveCmdsSupported() const
{
    static const TInteractiveCommandList none;
    return FInteractiveCmdsSupported ? *FInteractiveCmdsSupported : none;
}

TInteractiveCommandList& TVantComponent::EditInteractiveCmdsSupported()
{
    if (!FInteractiveCmdsSupported) {
        FInteractiveCmdsSupported = std::make_shared<TInteractiveCommandList>();
    } else if (FInteractiveCmdsSupported.use_count() > 1) {
        auto own = std::make_shared<TInteractiveCommandList>();
        for (const TInteractiveCommand* cmd : std::as_const(*FInteractiveCmdsSupported)) {
            auto* copy = new TInteractiveCommand;
            copy->Assign(*cmd);
            own->Add(copy);
        }
        FInteractiveCmdsSupported = std::move(own);
    }
    return *FInteractiveCmdsSupported;
}

void TVantComponent::AddDefaultAniParams(const QString& ACmdName)
{
    AddDefaultAniParamsTo(EditInteractiveCmdsSupported(), ACmdName);
}

void TVantComponent::InitInteractiveCmdsSupported()
{
    static const std::shared_ptr<TInteractiveCommandList> base = BuildBaseInteractiveCmdTable();
    FInteractiveCmdsSupported = base;
}

TInteractiveRecord TVantComponent::AddInteractiveCmd(TInteractiveEntry* AEntry, const QString& AEventType,
                                                     TVantComponent* ATargetCom, const QString& ACmdName,
                                                     bool IsChecked)
{
    if (!AEntry || !ATargetCom)
        throw TVantException(QStringLiteral("A Entry parameter must be assigned."));
    TInteractiveRecord result = AEntry->CreateNewTarget(AEventType, ATargetCom->ID(), IsChecked);
    auto* command = new TInteractiveCommand;
    if (const TInteractiveCommand* supported = ATargetCom->InteractiveCmdsSupported().FindByName(ACmdName))
        command->Assign(*supported);
    else
        command->CmdName = ACmdName;
    if (IsChecked)
        command->IsChecked = true;
    result.Entry = AEntry;
    result.Command = command;
    // Appended before binding, so that the new command is bound to the target as well.
    result.Target->CommandItems.Add(command);
    result.Target->SetTargetCom(ATargetCom);
    return result;
}

bool TVantComponent::HasTerminteCmd(const TVantComponent* ATargetCom) const
{
    return FInteractiveEntries.HasTerminateCmd(ATargetCom);
}

// ---------------------------------------------------------------------------------------
// entries

void TVantComponent::ClearInteractiveDatas()
{
    FInteractiveEntries.Clear();
    AddDefaultEntry();
}

void TVantComponent::RemoveInteractiveTargetByID(const QString& ATargetID)
{
    if (FLastInteractiveRecord.Target && FLastInteractiveRecord.Target->TargetID == ATargetID)
        InitiaInteractiveRecord(FLastInteractiveRecord);
    for (TInteractiveEntry* entry : FInteractiveEntries.Items)
        entry->RemoveTargetByID(ATargetID);
}

bool TVantComponent::HasInteractiveTarget(const QString& ATargetID) const
{
    return FInteractiveEntries.HasTargetID(ATargetID);
}

QString TVantComponent::InteractionsXmlText() const
{
    // Inside a "controlProperties" element, as the component's own element holds it.
    pugi::xml_document document;
    pugi::xml_node properties = document.append_child("controlProperties");
    FInteractiveEntries.WriteToXml(properties, FID);
    return XmlNodeText(properties);
}

void TVantComponent::SetInteractionsXmlText(const QString& AText)
{
    pugi::xml_document document;
    const QByteArray utf8 = AText.toUtf8();
    if (!XmlLoadBounded(document, utf8.constData(), size_t(utf8.size()), pugi::encoding_utf8))
        return;
    InitiaInteractiveRecord(FLastInteractiveRecord);
    FInteractiveEntries.ReadFromXml(document.document_element(), FID);
    Repaint();
}
