#pragma once
// The catalogue of web control types: each web type name of the package gives a new
// descriptor of its class, which decides the kind id written into the project and the
// rules layered on its family's (ControlDescriptor.h).

#include <QString>
#include <QStringList>
#include <memory>

#include "services/webimport/ControlDescriptor.h"

// A new descriptor for the web type name (compared exactly, letter case included), owned
// by the caller; nullptr for a name outside the table, whose control is left out.
std::unique_ptr<TControlDescriptor> GetControlDescriptor(const QString& ATypeName, TDescriptorOwner* AOwner);

// Every web type name of the table, in its order.
const QStringList& WebControlTypeNames();
