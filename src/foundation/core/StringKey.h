#pragma once
// A text as the key of a hash table that many lookups go through in a row (ids while a
// project opens).
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <cstddef>

// Hashes as Qt hashes the text itself (the same value, so a table of them is in the same
// order), then clears the processor's upper vector registers. Qt's string hash runs
// 256-bit AES instructions where the processor has them and leaves those registers in
// use; the next instruction of the older vector kind, which Qt's and this program's code
// are full of, then waits for the processor to save them, and the next hash for it to
// restore them: about 120 ns per hash instead of 5.
struct TStringKey {
    QString Text;

    TStringKey() = default;
    TStringKey(const QString& AText) : Text(AText) {}
    TStringKey(QString&& AText) : Text(std::move(AText)) {}
    friend bool operator==(const TStringKey& A, const TStringKey& B) noexcept { return A.Text == B.Text; }
    friend bool operator!=(const TStringKey& A, const TStringKey& B) noexcept { return A.Text != B.Text; }
};

size_t qHash(const TStringKey& AKey, size_t ASeed = 0) noexcept;

// The same for a table that refers to texts it does not hold: each text must stay where it
// is, unchanged, as long as it is a key (the ids of the items of a tree that takes an item
// out of the table before the item goes). Making and letting go of such keys touches
// neither the texts' reference counts nor their memory.
struct TStringViewKey {
    QStringView Text;

    TStringViewKey() = default;
    TStringViewKey(QStringView AText) : Text(AText) {}
    friend bool operator==(const TStringViewKey& A, const TStringViewKey& B) noexcept { return A.Text == B.Text; }
    friend bool operator!=(const TStringViewKey& A, const TStringViewKey& B) noexcept { return A.Text != B.Text; }
};

size_t qHash(const TStringViewKey& AKey, size_t ASeed = 0) noexcept;

// The hash of a short text in a small table of fixed keys that is asked once per item made
// (kind ids while a page loads): FNV-1a over its UTF-16 code units. A plain short loop costs
// less there than Qt's string hash (as measured when loading pages).
struct TShortTextHash {
    std::size_t operator()(QStringView AText) const noexcept;
};
