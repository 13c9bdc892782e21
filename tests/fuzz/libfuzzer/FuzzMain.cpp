// The entry points of a libFuzzer program made of one fuzz target: a headless
// application and per-user folders in a temporary folder of its own, as the tests have.
#include "FuzzTarget.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
TFuzzTarget Target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home;
    vantplex::test::PrepareUserFolders(home.path());
    static QApplication app(*argc, *argv);
    const QStringList names = FuzzTargetNames();
    if (names.size() != 1) {
        std::fprintf(stderr, "A fuzz program holds exactly one target, not %d.\n", int(names.size()));
        std::abort();
    }
    Target = FindFuzzTarget(names.first());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Target(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
