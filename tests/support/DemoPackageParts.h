#pragma once
// The Linux demo package by its parts: the program, which the sanitizers' instrumentation
// makes several times larger, apart from the rest (the launcher, the libraries and
// plug-ins, the icons and the demo), which is the same in every build. The whole package
// is bounded in a build without the sanitizers and the rest in every build, CI's sanitizer
// build included, so that a package growing back is seen in either.
#include <QString>
#include <QtGlobal>

namespace vantplex::test {

struct TDemoPackageParts {
    // The archive's bytes.
    qint64 Whole = 0;
    // The bytes the program's entry takes in the archive.
    qint64 Program = 0;
    // The entry that unpacks to the most bytes, with its size unpacked.
    QString LargestEntry;
    qint64 LargestEntryBytes = 0;
    // The archive's bytes without the program's entry.
    qint64 Rest() const { return Whole - Program; }
};

// The parts of the package AZip whose program is the entry AProgramEntry ("Demo/bin/Demo");
// all 0 when the archive cannot be read, Program 0 when it holds no such entry.
TDemoPackageParts DemoPackagePartsOf(const QString& AZip, const QString& AProgramEntry);

// A package is small enough to send around: the whole under 45 MB, no file over 40 MB
// unpacked (a program without debugging information).
inline constexpr qint64 KDemoPackageBound = qint64(45) << 20;
inline constexpr qint64 KDemoPackageLargestFileBound = qint64(40) << 20;
// Everything but the program: 36 MB with the program's icon libraries (the libraries and
// plug-ins of Qt take most of it), the program itself about 4 MB.
inline constexpr qint64 KDemoPackageRestBound = qint64(40) << 20;

} // namespace vantplex::test
