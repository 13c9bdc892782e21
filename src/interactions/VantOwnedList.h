#pragma once
// An owning, ordered list: removing an item from it or clearing it frees the item.

#include <QVarLengthArray>
#include <QtAlgorithms>
#include <utility>

// An owning, ordered list of items. Most lists hold one item (a component's link, its
// interaction entry): that one is kept within the list, without a block of its own.
template <typename T>
class TVantOwnedList {
public:
    TVantOwnedList() = default;
    ~TVantOwnedList() { Clear(); }
    TVantOwnedList(const TVantOwnedList&) = delete;
    TVantOwnedList& operator=(const TVantOwnedList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.isEmpty(); }
    T* Items(int AIndex) const { return FItems.at(AIndex); }
    T* operator[](int AIndex) const { return FItems.at(AIndex); }
    // The first item, nullptr when the list is empty.
    T* First() const { return FItems.isEmpty() ? nullptr : FItems.first(); }
    int IndexOf(const T* AItem) const { return static_cast<int>(FItems.indexOf(const_cast<T*>(AItem))); }
    // Appends the item; the list owns it from now on.
    T* Add(T* AItem)
    {
        FItems.append(AItem);
        return AItem;
    }
    // Inserts the item at AIndex (0..Count()); the list owns it from now on.
    T* Insert(int AIndex, T* AItem)
    {
        FItems.insert(AIndex, AItem);
        return AItem;
    }
    // Takes the item out without freeing it; the caller owns it from now on.
    T* Take(int AIndex)
    {
        T* item = FItems.at(AIndex);
        FItems.remove(AIndex);
        return item;
    }
    void Delete(int AIndex) { delete Take(AIndex); }
    // Frees the item when the list holds it.
    bool Remove(T* AItem)
    {
        const qsizetype i = FItems.indexOf(AItem);
        if (i < 0)
            return false;
        Delete(static_cast<int>(i));
        return true;
    }
    void Clear()
    {
        if (FItems.isEmpty())
            return;
        const QVarLengthArray<T*, 1> items = std::exchange(FItems, {});
        qDeleteAll(items);
    }
    auto begin() const { return FItems.cbegin(); }
    auto end() const { return FItems.cend(); }

private:
    QVarLengthArray<T*, 1> FItems;
};
