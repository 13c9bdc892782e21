#pragma once
// IDs paired with others under a key: a component made again from the same stored one
// under the same owner gets the same ID every time.
#include <QString>

// The ID paired with another under a key: the same for the same two texts, and pairing
// the result again under that key gives the ID back. Distinct IDs paired under one key
// stay distinct. A GUID in upper case stays one, of the same version and variant (its
// other digits flipped by a mask the key gives); any other ID takes or loses a suffix
// "~" and eight hexadecimal digits of the key's.
QString PairedID(const QString& AKey, const QString& AID);
