// The framework's linked lists: CPtrList (untyped pointers), CTypedPtrList over it, CStringList.
// A POSITION names one node and stays valid until that node is removed, so a loop may remove
// the element it is on after GetNext has moved the position past it. Nodes come from blocks of
// the list's block size and are reused; the blocks are freed when the list becomes empty.
#pragma once

#include "cstring.h"
#include "exceptions.h"
#include "types.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform_detail {

template <class TYPE, class ARG_TYPE>
class NodeList {
public:
    explicit NodeList(INT_PTR blockSize = 10) : m_blockSize(blockSize > 0 ? blockSize : 10) {}
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Head and tail; an empty list throws the invalid-argument exception.
    TYPE& GetHead() { return NonNull(m_head)->data; }
    const TYPE& GetHead() const { return NonNull(m_head)->data; }
    TYPE& GetTail() { return NonNull(m_tail)->data; }
    const TYPE& GetTail() const { return NonNull(m_tail)->data; }
    TYPE RemoveHead() { return Unlink(NonNull(m_head)); }
    TYPE RemoveTail() { return Unlink(NonNull(m_tail)); }
    POSITION AddHead(ARG_TYPE newElement) { return Link(nullptr, m_head, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return Link(m_tail, nullptr, newElement); }
    void RemoveAll()
    {
        m_head = m_tail = m_free = nullptr;
        m_count = 0;
        m_blocks.clear();
    }

    // Iteration: GetNext and GetPrev return the element at the position and move the position
    // on; it becomes NULL past either end. A NULL position throws.
    POSITION GetHeadPosition() const { return ToPosition(m_head); }
    POSITION GetTailPosition() const { return ToPosition(m_tail); }
    TYPE& GetNext(POSITION& position) { return Step(position, true)->data; }
    const TYPE& GetNext(POSITION& position) const { return Step(position, true)->data; }
    TYPE& GetPrev(POSITION& position) { return Step(position, false)->data; }
    const TYPE& GetPrev(POSITION& position) const { return Step(position, false)->data; }

    // At a position.
    TYPE& GetAt(POSITION position) { return At(position)->data; }
    const TYPE& GetAt(POSITION position) const { return At(position)->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { At(position)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(At(position)); }
    // A NULL position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddHead(newElement);
        Node* node = At(position);
        return Link(node->prev, node, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddTail(newElement);
        Node* node = At(position);
        return Link(node, node->next, newElement);
    }

    // Searching; NULL when there is no such element.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        for (Node* node = startAfter ? At(startAfter)->next : m_head; node; node = node->next) {
            if (node->data == searchValue)
                return ToPosition(node);
        }
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* node = m_head;
        while (index-- > 0)
            node = node->next;
        return ToPosition(node);
    }

private:
    struct Node {
        Node* next = nullptr;
        Node* prev = nullptr;
        TYPE data{};
    };

    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* NonNull(Node* node)
    {
        if (node == nullptr)
            AfxThrowInvalidArgException();
        return node;
    }
    static Node* At(POSITION position) { return NonNull(reinterpret_cast<Node*>(position)); }
    static Node* Step(POSITION& position, bool forward)
    {
        Node* node = At(position);
        position = ToPosition(forward ? node->next : node->prev);
        return node;
    }

    POSITION Link(Node* prev, Node* next, ARG_TYPE newElement)
    {
        if (m_free == nullptr) {
            m_blocks.push_back(std::make_unique<Node[]>(size_t(m_blockSize)));
            Node* block = m_blocks.back().get();
            for (INT_PTR i = 0; i < m_blockSize; ++i) {
                block[i].next = m_free;
                m_free = &block[i];
            }
        }
        Node* node = m_free;
        node->data = newElement;
        m_free = node->next;
        node->prev = prev;
        node->next = next;
        (prev ? prev->next : m_head) = node;
        (next ? next->prev : m_tail) = node;
        ++m_count;
        return ToPosition(node);
    }

    TYPE Unlink(Node* node)
    {
        TYPE value = std::move(node->data);
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        if (--m_count == 0) {
            RemoveAll();
            return value;
        }
        node->data = TYPE();
        node->prev = nullptr;
        node->next = m_free;
        m_free = node;
        return value;
    }

    INT_PTR m_blockSize;
    INT_PTR m_count = 0;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
};

}  // namespace platform_detail

class CPtrList : public platform_detail::NodeList<void*, void*> {
public:
    using NodeList::NodeList;
};

class CStringList : public platform_detail::NodeList<CString, const CString&> {
public:
    using NodeList::NodeList;
};

// A pointer list whose elements are TYPE pointers; the list does not own what they point to.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    using BASE_CLASS::BASE_CLASS;

    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    TYPE GetNext(POSITION& position) const { return static_cast<TYPE>(BASE_CLASS::GetNext(position)); }
    TYPE GetPrev(POSITION& position) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION position, TYPE newElement) { BASE_CLASS::SetAt(position, newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const
    {
        return BASE_CLASS::Find(searchValue, startAfter);
    }
};
