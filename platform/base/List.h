// Doubly linked lists walked with POSITION: the CList template and the typed
// lists the system's code uses (CPtrList, CObList, CStringList).
//
// A POSITION names one element. It stays valid while other elements are
// inserted or removed, so a caller may remove the element it just passed
// while walking:
//
//     POSITION pos = list.GetHeadPosition();
//     while (pos)
//     {
//         POSITION cur = pos;
//         CObject* p = list.GetNext(pos);
//         if (IsDone(p)) { list.RemoveAt(cur); delete p; }
//     }
//
// A null POSITION, or taking the head or tail of an empty list, throws
// CNotSupportedException (see Collections.h). A POSITION of an element that
// was removed must not be used again.
//
// CPtrList and CObList hold pointers they do not own.
#pragma once

#include "platform/base/Collections.h"

#include <list>

template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject
{
    struct Node;
    using NodeList = std::list<Node>;
    struct Node
    {
        template <class V> explicit Node(V&& v) : value(std::forward<V>(v)) {}
        TYPE value;
        typename NodeList::iterator
            self; // where this node sits, to turn a POSITION back into an iterator
    };

public:
    // nBlockSize is accepted for the callers' sake; nodes are allocated one by one.
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    // Copies get nodes of their own; a move keeps the nodes, so POSITIONs
    // taken before the move stay valid in the new list.
    CList(const CList& other) : CObject(other) { AppendFrom(other); }
    CList(CList&&) noexcept = default;
    CList& operator=(CList&&) noexcept = default;
    CList& operator=(const CList& other)
    {
        if (&other != this)
        {
            m_nodes.clear();
            AppendFrom(other);
        }
        return *this;
    }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_nodes.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_nodes.empty(); }

    // Head and tail; an empty list throws.
    TYPE& GetHead() { return NonEmpty("GetHead").front().value; }
    const TYPE& GetHead() const { return NonEmpty("GetHead").front().value; }
    TYPE& GetTail() { return NonEmpty("GetTail").back().value; }
    const TYPE& GetTail() const { return NonEmpty("GetTail").back().value; }
    TYPE RemoveHead()
    {
        TYPE value = std::move(NonEmpty("RemoveHead").front().value);
        m_nodes.pop_front();
        return value;
    }
    TYPE RemoveTail()
    {
        TYPE value = std::move(NonEmpty("RemoveTail").back().value);
        m_nodes.pop_back();
        return value;
    }

    // Adding; each returns the new element's position.
    POSITION AddHead(ARG_TYPE newElement) { return Emplace(m_nodes.begin(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return Emplace(m_nodes.end(), newElement); }
    // Copies all elements of pNewList (which may be this list) to the front or back.
    void AddHead(const CList* pNewList)
    {
        CList copy(CheckedList(pNewList));
        m_nodes.splice(m_nodes.begin(), copy.m_nodes);
    }
    void AddTail(const CList* pNewList)
    {
        CList copy(CheckedList(pNewList));
        m_nodes.splice(m_nodes.end(), copy.m_nodes);
    }
    void RemoveAll() { m_nodes.clear(); }

    // Walking. GetNext/GetPrev return the element at rPosition and move
    // rPosition on (null past the end).
    POSITION GetHeadPosition() const { return m_nodes.empty() ? nullptr : ToPos(m_nodes.front()); }
    POSITION GetTailPosition() const { return m_nodes.empty() ? nullptr : ToPos(m_nodes.back()); }
    TYPE& GetNext(POSITION& rPosition)
    {
        Node& node = ToNode(rPosition, "GetNext");
        rPosition = Neighbour(node, +1);
        return node.value;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        const Node& node = ToNode(rPosition, "GetNext");
        rPosition = Neighbour(node, +1);
        return node.value;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        Node& node = ToNode(rPosition, "GetPrev");
        rPosition = Neighbour(node, -1);
        return node.value;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        const Node& node = ToNode(rPosition, "GetPrev");
        rPosition = Neighbour(node, -1);
        return node.value;
    }

    // Access and change at a position.
    TYPE& GetAt(POSITION position) { return ToNode(position, "GetAt").value; }
    const TYPE& GetAt(POSITION position) const { return ToNode(position, "GetAt").value; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ToNode(pos, "SetAt").value = newElement; }
    void RemoveAt(POSITION position) { m_nodes.erase(ToNode(position, "RemoveAt").self); }
    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (!position) return AddHead(newElement);
        return Emplace(ToNode(position, "InsertBefore").self, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (!position) return AddTail(newElement);
        return Emplace(std::next(ToNode(position, "InsertAfter").self), newElement);
    }

    // Searching. Find starts after startAfter (from the head when null) and
    // compares with ==; FindIndex counts from the head. Null when not found.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        auto it = startAfter ? std::next(ToNode(startAfter, "Find").self) : m_nodes.begin();
        for (; it != m_nodes.end(); ++it)
            if (it->value == searchValue) return ToPos(*it);
        return nullptr;
    }
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
        auto it = m_nodes.begin();
        std::advance(it, nIndex);
        return ToPos(*it);
    }

private:
    static POSITION ToPos(const Node& node)
    {
        return reinterpret_cast<POSITION>(const_cast<Node*>(&node));
    }
    static Node& ToNode(POSITION pos, const char* pszOperation)
    {
        if (!pos || pos == BEFORE_START_POSITION) ThrowCollectionUsageError(pszOperation);
        return *reinterpret_cast<Node*>(pos);
    }
    POSITION Neighbour(const Node& node, int nDirection) const
    {
        auto it = node.self;
        if (nDirection > 0) return ++it == m_nodes.end() ? nullptr : ToPos(*it);
        return it == m_nodes.begin() ? nullptr : ToPos(*--it);
    }
    template <class V> POSITION Emplace(typename NodeList::const_iterator where, V&& v)
    {
        auto it = m_nodes.emplace(where, std::forward<V>(v));
        it->self = it;
        return ToPos(*it);
    }
    NodeList& NonEmpty(const char* pszOperation)
    {
        if (m_nodes.empty()) ThrowCollectionUsageError(pszOperation);
        return m_nodes;
    }
    const NodeList& NonEmpty(const char* pszOperation) const
    {
        if (m_nodes.empty()) ThrowCollectionUsageError(pszOperation);
        return m_nodes;
    }
    static const CList& CheckedList(const CList* pList)
    {
        if (!pList) ThrowCollectionUsageError("CList: null list");
        return *pList;
    }
    void AppendFrom(const CList& other)
    {
        for (const Node& node : other.m_nodes)
            Emplace(m_nodes.end(), node.value);
    }

    NodeList m_nodes;
};

extern template class CList<void*, void*>;
extern template class CList<CObject*, CObject*>;
extern template class CList<CString, const CString&>;

// Pointers not owned by the list.
class CPtrList : public CList<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// Object pointers not owned by the list.
class CObList : public CList<CObject*, CObject*>
{
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class CStringList : public CList<CString, const CString&>
{
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
