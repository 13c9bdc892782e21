#pragma once
// Fuzz targets: each hands bytes from outside to one of the program's readers. An error
// of the program's own classes is the expected answer to bad bytes; anything else that
// leaves a reader (another exception, a crash, a sanitizer report, memory running out) is
// a finding, and so is a broken check of FuzzCheck.
//
// With clang every target file also builds into a libFuzzer program, fuzz/fuzz_<Name>
// (CMake option VANTPLEX_FUZZ); the test program test_fuzz replays each target's seed
// corpus, tests/fuzz/corpus/<Name>/, under GoogleTest.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

using TFuzzTarget = void (*)(const QByteArray& bytes);

bool RegisterFuzzTarget(const char* name, TFuzzTarget target);
QStringList FuzzTargetNames();
TFuzzTarget FindFuzzTarget(const QString& name);

// Runs the reader; the program's own errors are swallowed, everything else passes on.
void ExpectOwnErrors(const std::function<void()>& reader);
// A property every input must keep: when it fails the process aborts with the message.
void FuzzCheck(bool condition, const char* message);

#define VANTPLEX_FUZZ_TARGET(Name)                                                                                     \
    static void Fuzz##Name(const QByteArray& bytes);                                                                   \
    [[maybe_unused]] static const bool Fuzz##Name##Registered = RegisterFuzzTarget(#Name, Fuzz##Name);                 \
    static void Fuzz##Name(const QByteArray& bytes)
