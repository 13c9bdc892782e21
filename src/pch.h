#pragma once
// Precompiled header of the core library: the standard and Qt headers that most units
// use, nothing more. Every unit still includes what it uses itself; a header that only a
// few units need (the JSON library, the network classes) stays out, as every unit pays
// for loading what is in here.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsObject>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaEnum>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <pugixml.hpp>
