#pragma once
// Precompiled header of the core library and the tests: the heavy, stable headers only.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QtCore>
#include <QtGui>
#include <QtWidgets>
