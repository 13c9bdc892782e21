#pragma once
// The actions of the assist toolbar that the page editor shows at a selected component:
// one control per item, in list order (a drop-down for atCombo, a button for atBtn, a
// colour choice for atColor); the chosen kind goes to the selected component.

#include <QList>
#include <QObject>
#include <QString>

#include "foundation/core/VantTypes.h"

namespace VantAssistEnums {
Q_NAMESPACE
enum TVantComAssistActionKind {
    asList,
    asPlay,
    asAdd,
    asCrop,
    asBreak,
    asImg,
    asMultiImage,
    asColor,
    asRotation,
    asHFlip,
    asVFlip,
    asDelete,
    asFront,
    asBack
};
Q_ENUM_NS(TVantComAssistActionKind)
enum TVantAssitsItemType { atBtn, atCombo, atColor };
Q_ENUM_NS(TVantAssitsItemType)
} // namespace VantAssistEnums
using namespace VantAssistEnums;

using TVantComAssistActionKinds = TSet<TVantComAssistActionKind>;

struct TVantComAssistItem {
    TVantComAssistActionKind Kind = asList;
    TVantAssitsItemType ItemType = atBtn;
    QString IconAssets; // picture name; empty for none
    QString Tooltip;
};

class TVantComAssistConfig {
public:
    // The program's one list, made on first use and kept until the program ends.
    static const TVantComAssistConfig& Instance();
    const QList<TVantComAssistItem>& AssistConfig() const { return FItems; }

private:
    TVantComAssistConfig();
    QList<TVantComAssistItem> FItems;
};
