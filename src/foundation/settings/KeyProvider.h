#pragma once
// The key texts of the program's enciphered files, kept in one place.
//
// Each key has a built-in value, assembled at run time from a character table, and can be
// replaced without rebuilding: first by an environment variable, then by a file in the
// config folder holding the key text (UTF-8; a final line break is ignored). An empty
// override counts as none. The cipher these keys feed hides file contents from casual
// reading; it does not protect secrets from someone who has the program.

#include <QString>

enum class TBuiltInKey {
    OptionsFile,   // enciphered option files (44 characters)
    IconLibrary,   // icon library files (36 characters)
    PageCache,     // page cache files (8 characters)
    ProfileRecord, // records of the user profile (40 characters)
};

class TKeyProvider {
public:
    TKeyProvider() = delete;

    // The key text in effect: the environment variable, else the override file, else the
    // built-in value.
    static QString Key(TBuiltInKey Which);
    // The value used when nothing overrides it.
    static QString BuiltInKey(TBuiltInKey Which);
    // "VANTPLEX_OPTIONS_KEY", ...
    static QString EnvironmentName(TBuiltInKey Which);
    // <config folder>/options.key, ...
    static QString OverrideFileName(TBuiltInKey Which);
};
