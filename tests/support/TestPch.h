#pragma once
// Precompiled header of the test programs: the core library's, plus GoogleTest.
#include "pch.h"

#include <gtest/gtest.h>
