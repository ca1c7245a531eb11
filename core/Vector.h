// Guarded containers. cVector and cList add to the standard containers element access that
// checks the index: a bad index is reported ("err V[%d] ( %d , %d )" / "err L[...]") and
// closes the main window, and the caller goes on with element 0, or with one shared default
// element of the type when there is no element 0, so nothing outside the container is touched.
#pragma once
#include "core/DataStream.h"
#include "core/Report.h"
#include <list>
#include <type_traits>
#include <vector>

template<class T>
T& SharedDefaultElement()
{
    static T s_Default{};
    return s_Default;
}

template<class T, class Allocator = std::allocator<T>>
class cVector : public std::vector<T, Allocator> {
public:
    using std::vector<T, Allocator>::vector;
    using std::vector<T, Allocator>::size;
    using std::vector<T, Allocator>::begin;

    T& At(int index)
    {
        if (index >= 0 && (size_t)index < size()) return (*this)[index];
        ReportBadIndex('V', index, size(), sizeof(T));
        return size() ? (*this)[0] : SharedDefaultElement<T>();
    }
    const T& At(int index) const { return const_cast<cVector*>(this)->At(index); }

    int Count() const { return (int)size(); }

    void Assign(const cVector& other)
    {
        this->resize(other.size());
        for (size_t i = 0; i < other.size(); ++i) (*this)[i] = other[i];
    }
    // Clears the vector and fills it with n default elements.
    void Reset(size_t n)
    {
        this->clear();
        this->resize(n);
    }
    size_t Fill(const T& value)
    {
        for (size_t i = 0; i < size(); ++i) At((int)i) = value;
        return size();
    }
    // Moves the elements from k one place up (the last drops out) so element k can be set.
    void MakeRoom(size_t k)
    {
        if (k >= size()) return;
        for (size_t i = size() - 1; i > k; --i) (*this)[i] = (*this)[i - 1];
    }
    bool EraseAt(size_t index)
    {
        if (index >= size()) return false;
        this->erase(begin() + index);
        return true;
    }
    void InsertAt(size_t index, const T& value)
    {
        if (index < size()) this->insert(begin() + index, value);
        else this->push_back(value);
    }
    // Erases up to n elements from index on; returns how many went.
    size_t EraseCount(size_t index, size_t n)
    {
        if (index >= size()) return 0;
        if (n > size() - index) n = size() - index;
        this->erase(begin() + index, begin() + index + n);
        return n;
    }
    typename std::vector<T, Allocator>::iterator IterAt(size_t n) { return begin() + n; }

    // A whole list in a data file: u32 count, then the elements (records by their own Read
    // and Write, numbers raw). Reading keeps the existing first elements.
    bool Read(cDataStream& stream)
    {
        uint32_t count;
        if (!stream.ReadCount(count, MinStoredSize())) return false;
        this->resize(count);
        if constexpr (std::is_arithmetic<T>::value) {
            if (count) stream.Read(this->data(), count * sizeof(T));      // numbers are stored as held
        } else {
            for (size_t i = 0; i < count && stream.Good(); ++i) (*this)[i].Read(stream);
        }
        return stream.Good();
    }
    void Write(cDataStream& stream)
    {
        stream.WriteU32((uint32_t)size());
        if constexpr (std::is_arithmetic<T>::value) {
            if (size()) stream.Write(this->data(), size() * sizeof(T));
        } else {
            for (size_t i = 0; i < size(); ++i) (*this)[i].Write(stream);
        }
    }

private:
    // A stored record is at least its two registry counts.
    static size_t MinStoredSize() { return std::is_arithmetic<T>::value ? sizeof(T) : 8; }
};

template<class T, class Allocator = std::allocator<T>>
class cList : public std::list<T, Allocator> {
public:
    using std::list<T, Allocator>::list;
    using std::list<T, Allocator>::size;

    T& At(int index)
    {
        if (index >= 0 && (size_t)index < size()) {
            auto it = this->begin();
            std::advance(it, index);
            return *it;
        }
        ReportBadIndex('L', index, size(), sizeof(T));
        return SharedDefaultElement<T>();
    }
    void Assign(const cList& other)
    {
        this->resize(other.size());
        auto src = other.begin();
        for (auto it = this->begin(); it != this->end(); ++it, ++src) *it = *src;
    }
};
