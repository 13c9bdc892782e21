#pragma once
// A small JSON document kept in a file of its own and edited in memory: the base of the
// settings store, the recent projects and the user profile. A subclass supplies the file
// name and the text of a new document.
//
// Opening never fails: a missing file becomes the default document, written at once; a
// file that cannot be read, deciphered or parsed is kept aside as "<name>.bad" before the
// defaults replace it. Saving goes through a temporary file renamed over the old one, so
// a crash or a second instance never leaves a half-written file; temporary files that a
// killed save left behind are removed when the store opens. The file's folder is
// created private to the user (0700), the file itself 0600.

#include "foundation/settings/JsonUtils.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>

class TAppOptionBase {
public:
    virtual ~TAppOptionBase() = default;
    TAppOptionBase(const TAppOptionBase&) = delete;
    TAppOptionBase& operator=(const TAppOptionBase&) = delete;

    // Constructs a store and opens it; afterwards Data() holds a document. (A constructor
    // cannot reach the subclass's overrides, so stores are made through this.)
    template <typename T, typename... TArgs>
    static std::unique_ptr<T> Create(TArgs&&... args)
    {
        std::unique_ptr<T> store(new T(std::forward<TArgs>(args)...));
        store->Open();
        return store;
    }

    // The whole document (a JSON object). References into it stay valid only until the
    // document changes shape; look members up again rather than keeping them.
    TJson& Data() { return FData; }
    const TJson& Data() const { return FData; }

    // Reloads the document from the file, discarding the one in memory. Never raises.
    virtual void Open();
    // Writes the document to the file. Never raises; false when the file could not be written.
    virtual bool Save();
    // Whether the stored document is of an older layout; the base answers false.
    virtual bool CheckUpdate();
    // Brings an older document up to date; nothing in the base.
    virtual void Update();

    // The full path of the file.
    virtual QString GetOptionFileName() const = 0;

protected:
    TAppOptionBase() = default;

    // Builds the document of a new file from GetDefaultOptionText and saves it.
    virtual void CreateDefaultData();
    // The JSON text of a new document.
    virtual QString GetDefaultOptionText() const = 0;

    // The file's bytes to the document's text bytes and back; the plain store passes them
    // through, the enciphered one deciphers and enciphers. nullopt on failure.
    virtual std::optional<QByteArray> DecodeFileBytes(const QByteArray& Bytes) const;
    virtual std::optional<QByteArray> EncodeFileBytes(const QByteArray& Text) const;

private:
    TJson FData = TJson::object();
};
