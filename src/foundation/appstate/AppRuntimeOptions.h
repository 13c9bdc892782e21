#pragma once
// Named flags that live only while the program runs (never stored). The one in use is
// "isLinkDraging": true while a link is being dragged onto a target.

#include <QString>
#include <QVariant>

#include "foundation/settings/JsonUtils.h"

class TAppRuntimeOptions {
public:
    // The value stored under AName (names match ignoring ASCII case); an empty variant
    // when there is none.
    static QVariant GetProperties(const QString& AName);
    // Stores or replaces the value under AName. Booleans, numbers and texts keep their
    // kind; an empty variant is stored as null (read back as an empty variant); any other
    // kind is stored as its text.
    static void SetProperties(const QString& AName, const QVariant& Value);

private:
    static TJson& Map();
};
