#pragma once
// TEMPORARY: stand-ins for shared foundation types that are being added to
// VantTypes.h and ColorValue.h at the same time. Removed once those land.

#include "foundation/VantTypes.h"

#include <QSize>
#include <QSizeF>
#include <QString>

using TAlphaColor = quint32;

struct TVantProjectParams {
    QSize FDefaultPageSize;
    TVantPlatform VantPlatform = MtMobile;
    float PageScale = 0;
    TVantScreenOrientation ScreenOrientation = MoPortrait;
    QSizeF PageShellSize;
    TAlphaColor BackgroundColor = 0;
    int DefaultFontSize = 0;
    QString DefaultFontFamily;
    bool IsMobilePlatform() const { return VantPlatform == MtMobile || VantPlatform == MtPad; }
};

struct TGuideLineValue {
    bool IsHori = false;
    bool IsLocked = false;
    float Value = 0;
};

struct TFillGradient {
    TAlphaColor Color = 0;
    TAlphaColor Color1 = 0;
    float ColorRatio = 0;
    float ColorRatio1 = 0;
    int Angle = 0;
};

class TColorValue {
public:
    TAlphaColor Color = 0;
    TColorFillKind FillKind = FtSolid;
    TFillGradient Gradient;
};
