// CArray: the framework's dynamic array. Elements are held by value and stay contiguous; storage
// grows geometrically, as the standard containers do, so that adding n elements moves them
// O(log n) times, or by the growth step a caller set. Large storage is taken in huge pages
// (largeblocks.h). Every index is checked: a bad one throws the invalid-argument exception instead
// of touching memory outside the array.
#pragma once

#include "cstring.h"
#include "exceptions.h"
#include "largeblocks.h"
#include "types.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    // Size.
    INT_PTR GetSize() const { return INT_PTR(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }

    // New elements are value-initialised (numbers 0, classes by their default constructor).
    // growBy -1 keeps the current growth step; 0 grows geometrically. Size 0 frees the storage.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (newSize < 0)
            AfxThrowInvalidArgException();
        if (growBy >= 0)
            m_growBy = growBy;
        if (newSize == 0) {
            m_data.clear();
            m_data.shrink_to_fit();
            return;
        }
        Grow(newSize);
        m_data.resize(size_t(newSize));
    }
    // Room for capacity elements at once, so that a reader that knows about how many it will add
    // moves them never; the size stays. A negative capacity is an invalid argument.
    void Reserve(INT_PTR capacity)
    {
        if (capacity < 0)
            AfxThrowInvalidArgException();
        m_data.reserve(size_t(capacity));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Exchanges the elements with other's, without copying them; each keeps its growth step.
    void Swap(CArray& other) noexcept { m_data.swap(other.m_data); }
    void RemoveAll() { SetSize(0); }

    // Checked access.
    const TYPE& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
    TYPE& ElementAt(INT_PTR index) { return m_data[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_data[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE newElement) { m_data[Checked(index)] = newElement; }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    // Growing. The new element is copied before the storage may move, so it may be an element
    // of this same array.
    void SetAtGrow(INT_PTR index, ARG_TYPE newElement)
    {
        if (index < 0)
            AfxThrowInvalidArgException();
        if (index < GetSize()) {
            m_data[size_t(index)] = newElement;
            return;
        }
        TYPE value(newElement);
        if (index > GetSize())
            SetSize(index);
        Grow(index + 1);
        m_data.push_back(std::move(value));
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        const INT_PTR index = GetSize();
        // Into room made before, the element is copied once: nothing moves, so an element of the
        // array itself stays where newElement finds it.
        if (m_data.size() < m_data.capacity())
            m_data.push_back(newElement);
        else
            SetAtGrow(index, newElement);
        return index;
    }
    // Appends the other array's elements; returns the index of the first of them.
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR first = GetSize();
        InsertAt(first, &src);
        return first;
    }
    void Copy(const CArray& src)
    {
        if (&src == this)
            return;
        SetSize(src.GetSize());
        std::copy(src.m_data.begin(), src.m_data.end(), m_data.begin());
    }

    // Inserting at or past the end pads the array with new elements up to the index.
    void InsertAt(INT_PTR index, ARG_TYPE newElement, INT_PTR count = 1)
    {
        if (index < 0 || count <= 0)
            AfxThrowInvalidArgException();
        TYPE value(newElement);
        if (index >= GetSize()) {
            SetSize(index + count);
            std::fill_n(m_data.begin() + index, count, value);
            return;
        }
        Grow(GetSize() + count);
        m_data.insert(m_data.begin() + index, size_t(count), value);
    }
    void InsertAt(INT_PTR startIndex, const CArray* newArray)
    {
        if (newArray == nullptr || startIndex < 0)
            AfxThrowInvalidArgException();
        if (newArray->IsEmpty())
            return;
        const Storage items(newArray->m_data);  // the source may be this array
        if (startIndex > GetSize())
            SetSize(startIndex);
        Grow(GetSize() + INT_PTR(items.size()));
        m_data.insert(m_data.begin() + startIndex, items.begin(), items.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (index < 0 || count < 0 || count > GetSize() - index)
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

private:
    size_t Checked(INT_PTR index) const
    {
        if (index < 0 || index >= GetSize())
            AfxThrowInvalidArgException();
        return size_t(index);
    }

    // Makes room for newSize elements, by at least the growth step (without one, the storage
    // doubles) when the storage must grow.
    void Grow(INT_PTR newSize)
    {
        const INT_PTR capacity = INT_PTR(m_data.capacity());
        if (newSize <= capacity)
            return;
        INT_PTR step = m_growBy;
        if (step == 0)
            step = std::max<INT_PTR>(capacity, 4);
        m_data.reserve(size_t(std::max(newSize, capacity + step)));
    }

    using Storage = std::vector<TYPE, LargeBlockAllocator<TYPE>>;

    Storage m_data;
    INT_PTR m_growBy = 0;
};

class CStringArray : public CArray<CString, const CString&> {};
