/*
 * Exercises the array, list and map containers through their public calls and compares the results
 * with plain strings or standard containers. The Make helpers build a string container from
 * literals, and the Join helpers flatten one to comma-separated text, so a single comparison
 * checks content and order together. Pointer containers hold CItem objects that the tests delete
 * themselves, because taking an entry out of a container leaves its object alive. Misuse such as a
 * bad index or a null position is expected to throw CNotSupportedException.
 */
#include "platform/base/Collections.h"
#include "platform/base/Exceptions.h"
#include "platform/base/List.h"
#include "platform/base/Map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The comma depends on the index, not on the text so far, so empty elements still show: "" and "a"
// give ",a".
std::string Join(const CStringArray& arr)
{
    std::string s;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        s += (i ? "," : "") + arr[i].str();
    return s;
}

// GetNext returns the element at pos and moves pos on; after the tail pos becomes null, which ends
// the loop. The comma depends on the text so far, so leading empty strings leave no trace here.
std::string Join(const CStringList& list)
{
    std::string s;
    for (POSITION pos = list.GetHeadPosition(); pos;)
    {
        if (!s.empty()) s += ",";
        s += list.GetNext(pos).str();
    }
    return s;
}

// Walks from the tail with GetPrev, so comparing it with Join checks that the backward links agree
// with the forward ones.
std::string JoinBackwards(const CStringList& list)
{
    std::string s;
    for (POSITION pos = list.GetTailPosition(); pos;)
    {
        if (!s.empty()) s += ",";
        s += list.GetPrev(pos).str();
    }
    return s;
}

CStringArray MakeArray(std::initializer_list<const char*> items)
{
    CStringArray arr;
    for (const char* p : items)
        arr.Add(p);
    return arr;
}

CStringList MakeList(std::initializer_list<const char*> items)
{
    CStringList list;
    for (const char* p : items)
        list.AddTail(p);
    return list;
}

// A CObject whose number tells the tests which object came back. The tests reach it with
// static_cast, which checks nothing, so containers read that way must hold only CItem objects.
class CItem : public CObject
{
public:
    explicit CItem(int n) : m_n(n) {}
    int m_n;
};
} // namespace

// ---- Arrays ----

TEST(CArrayTest, AddInsertAndRemoveKeepOrder)
{
    CStringArray arr = MakeArray({"a", "b", "c"});
    EXPECT_EQ(arr.GetSize(), 3);
    EXPECT_EQ(arr.GetUpperBound(), 2);
    // Add returns the index of the new element, which equals the old size: 3.
    EXPECT_EQ(arr.Add("d"), 3);

    // Two copies go in at index 1 and push "b" to index 3; RemoveAt(1, 2) takes the same two out
    // again.
    arr.InsertAt(1, "x", 2);
    EXPECT_EQ(Join(arr), "a,x,x,b,c,d");
    arr.RemoveAt(1, 2);
    EXPECT_EQ(Join(arr), "a,b,c,d");
    arr.RemoveAt(3);
    EXPECT_EQ(Join(arr), "a,b,c");

    CStringArray other = MakeArray({"p", "q"});
    arr.InsertAt(1, &other);
    EXPECT_EQ(Join(arr), "a,p,q,b,c");
    // Append returns the index of the first element it added, here 5 because the array held five.
    EXPECT_EQ(arr.Append(other), 5);
    EXPECT_EQ(Join(arr), "a,p,q,b,c,p,q");

    arr.RemoveAll();
    EXPECT_TRUE(arr.IsEmpty());
    EXPECT_EQ(arr.GetUpperBound(), -1);
    EXPECT_EQ(arr.GetData(), nullptr);
}

TEST(CArrayTest, InsertPastEndGrowsWithEmptyElements)
{
    CUIntArray arr;
    arr.Add(7);
    // The array holds one element, so inserting at 3 must create zeros at 1 and 2, and the size
    // becomes 4.
    arr.InsertAt(3, 9u);
    ASSERT_EQ(arr.GetSize(), 4);
    EXPECT_EQ(arr[0], 7u);
    EXPECT_EQ(arr[1], 0u);
    EXPECT_EQ(arr[2], 0u);
    EXPECT_EQ(arr[3], 9u);
}

TEST(CArrayTest, SetSizeZeroFillsAndSetAtGrowExtends)
{
    CByteArray bytes;
    // The second argument only steers how storage grows; the size is 3, not 10.
    bytes.SetSize(3, 10);
    EXPECT_EQ(bytes.GetSize(), 3);
    for (INT_PTR i = 0; i < bytes.GetSize(); ++i)
        EXPECT_EQ(bytes[i], 0);
    // Writing to index 5 makes the size 6, and the skipped elements 3 and 4 must read as zero.
    bytes.SetAtGrow(5, 1);
    EXPECT_EQ(bytes.GetSize(), 6);
    EXPECT_EQ(bytes[5], 1);
    EXPECT_EQ(bytes[4], 0);
    bytes.SetSize(2);
    EXPECT_EQ(bytes.GetSize(), 2);
    // ElementAt returns a reference into the storage, so the write shows through both GetAt and
    // GetData.
    bytes.ElementAt(1) = 5;
    EXPECT_EQ(bytes.GetAt(1), 5);
    EXPECT_EQ(bytes.GetData()[1], 5);

    CObArray obs;
    obs.SetSize(2);
    EXPECT_EQ(obs[0], nullptr);
    EXPECT_EQ(obs[1], nullptr);
}

TEST(CArrayTest, OperationsWithTheirOwnElementsAreSafe)
{
    // An argument that refers into the array itself must survive the growth.
    CStringArray arr = MakeArray({"first", "second"});
    arr.SetAtGrow(40, arr[0]);
    EXPECT_EQ(arr[40], "first");
    // The size is 41 by now, so two copies placed at 50 bring it to 52, while the argument still
    // refers to element 1 of the same array.
    arr.InsertAt(50, arr[1], 2);
    EXPECT_EQ(arr[50], "second");
    EXPECT_EQ(arr[51], "second");

    CStringArray small = MakeArray({"a", "b"});
    small.Append(small);
    EXPECT_EQ(Join(small), "a,b,a,b");
    // The array goes in as it stood before the call: "a", then "a,b,a,b", then the remaining
    // "b,a,b".
    small.InsertAt(1, &small);
    EXPECT_EQ(Join(small), "a,a,b,a,b,b,a,b");
    // Copying an array onto itself must not clear the source before reading it; all eight elements
    // stay.
    small.Copy(small);
    EXPECT_EQ(small.GetSize(), 8);
}

TEST(CArrayTest, BadIndexThrowsInsteadOfTouchingMemory)
{
    CStringArray arr = MakeArray({"a", "b"});
    // Calls through the const reference pick the const overloads, so both forms of GetAt and
    // operator[] are checked.
    const CStringArray& carr = arr;
    EXPECT_THROW(arr.GetAt(2), CNotSupportedException);
    EXPECT_THROW(carr.GetAt(-1), CNotSupportedException);
    EXPECT_THROW(arr[2], CNotSupportedException);
    EXPECT_THROW(carr[5], CNotSupportedException);
    EXPECT_THROW(arr.ElementAt(2), CNotSupportedException);
    EXPECT_THROW(arr.SetAt(2, "x"), CNotSupportedException);
    // SetAtGrow and InsertAt accept an index past the end, as earlier tests show, but not a
    // negative one.
    EXPECT_THROW(arr.SetAtGrow(-1, "x"), CNotSupportedException);
    EXPECT_THROW(arr.InsertAt(-1, "x"), CNotSupportedException);
    // Index 1 exists, but two elements from there would run past the end; the call must throw and
    // remove nothing, not just trim the count.
    EXPECT_THROW(arr.RemoveAt(1, 2), CNotSupportedException);
    EXPECT_THROW(arr.RemoveAt(-1), CNotSupportedException);
    EXPECT_THROW(arr.SetSize(-1), CNotSupportedException);
    EXPECT_EQ(Join(arr), "a,b"); // nothing changed by the failed calls

    try
    {
        arr.GetAt(7);
        FAIL();
    }
    catch (const CException& e)
    {
        // Find returns -1 when the text is missing, so these lines require the message to name
        // both the index and the size.
        EXPECT_NE(e.GetErrorMessage().Find("index 7"), -1) << e.GetErrorMessage().GetString();
        EXPECT_NE(e.GetErrorMessage().Find("size 2"), -1);
    }
}

TEST(CArrayTest, TemplateHoldsCallerTypes)
{
    struct Cell
    {
        // This member has no initializer, so the zero expected for the gap at index 1 has to come
        // from the array value-initializing new elements.
        int nCol;
        CString strText;
    };
    CArray<Cell, const Cell&> cells;
    cells.Add({1, "x"});
    cells.SetAtGrow(2, {3, "z"});
    EXPECT_EQ(cells[1].nCol, 0);
    EXPECT_TRUE(cells[1].strText.IsEmpty());
    EXPECT_EQ(cells[2].strText, "z");

    // The gap element counts as 0, so the sum is 1 + 0 + 3.
    int sum = 0;
    for (const Cell& c : cells)
        sum += c.nCol;
    EXPECT_EQ(sum, 4);
}

TEST(CArrayTest, TypedArraysKnowTheirRuntimeClass)
{
    // A CObArray of CByteArray rows, as a matrix control keeps its cells.
    CObArray rows;
    rows.Add(new CByteArray);
    rows.Add(new CItem(1));
    EXPECT_NE(DYNAMIC_DOWNCAST(CByteArray, rows[0]), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CByteArray, rows[1]), nullptr);
    EXPECT_TRUE(rows.IsKindOf(RUNTIME_CLASS(CObArray)));
    EXPECT_FALSE(rows.IsKindOf(RUNTIME_CLASS(CPtrArray)));
    // The array holds bare pointers, so the objects have to be freed here, through their CObject
    // base.
    for (CObject* p : rows)
        delete p;
}

// ---- Lists ----

TEST(CListTest, AddAndWalkBothWays)
{
    // The argument is a block size for allocating nodes, not a length; the list starts empty.
    CStringList list(10);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail("b");
    list.AddHead("a");
    list.AddTail("c");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Join(list), "a,b,c");
    EXPECT_EQ(JoinBackwards(list), "c,b,a");
    EXPECT_EQ(list.GetHead(), "a");
    EXPECT_EQ(list.GetTail(), "c");

    CStringList other = MakeList({"x", "y"});
    list.AddTail(&other);
    // Adding a whole list at the head keeps its order, x before y, where adding its elements one
    // by one would reverse them.
    list.AddHead(&other);
    EXPECT_EQ(Join(list), "x,y,a,b,c,x,y");
    // The list is its own source here, so the copy must stop at the old tail and not chase the
    // nodes it is adding: 7 + 7 = 14.
    list.AddTail(&list);
    EXPECT_EQ(list.GetCount(), 14);
}

TEST(CListTest, InsertBeforeAfterAndSetAt)
{
    CStringList list = MakeList({"a", "c"});
    POSITION posC = list.Find("c");
    ASSERT_NE(posC, nullptr);
    POSITION posB = list.InsertBefore(posC, "b");
    list.InsertAfter(posC, "d");
    // A null position stands for the outer end: InsertBefore then adds at the head and InsertAfter
    // at the tail.
    list.InsertBefore(nullptr, "start");
    list.InsertAfter(nullptr, "end");
    EXPECT_EQ(Join(list), "start,a,b,c,d,end");
    list.SetAt(posB, "B");
    EXPECT_EQ(list.GetAt(posB), "B");
    EXPECT_EQ(list.GetAt(posC), "c"); // still valid after the inserts around it
}

TEST(CListTest, PositionsSurviveRemovalOfOtherElements)
{
    CStringList list = MakeList({"a", "b", "c", "d"});
    POSITION posA = list.FindIndex(0);
    POSITION posC = list.FindIndex(2);
    list.RemoveAt(list.FindIndex(1));
    list.RemoveTail();
    list.AddHead("z");
    EXPECT_EQ(list.GetAt(posA), "a");
    EXPECT_EQ(list.GetAt(posC), "c");
    // The list is now z, a, c, so the step from "a" must land on the node that held "c" from the
    // start.
    POSITION pos = posA;
    list.GetNext(pos);
    EXPECT_EQ(pos, posC);
}

TEST(CListTest, RemoveWhileWalking)
{
    // The caller keeps the position of the element GetNext returned and
    // removes it; the walk goes on with the next one.
    CObList list;
    for (int i = 0; i < 6; ++i)
        list.AddTail(new CItem(i));
    std::vector<int> seen;
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        POSITION cur = pos;
        auto* p = static_cast<CItem*>(list.GetNext(pos));
        seen.push_back(p->m_n);
        if (p->m_n % 2 == 0)
        {
            list.RemoveAt(cur);
            delete p;
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(list.GetCount(), 3);
    std::vector<int> left;
    // RemoveHead drops the node and hands back the pointer, which leaves the object for the caller
    // to delete.
    while (!list.IsEmpty())
    {
        auto* p = static_cast<CItem*>(list.RemoveHead());
        left.push_back(p->m_n);
        delete p;
    }
    EXPECT_EQ(left, (std::vector<int>{1, 3, 5}));
}

TEST(CListTest, FindAndFindIndex)
{
    CStringList list = MakeList({"a", "b", "a"});
    POSITION first = list.Find("a");
    // The search starts after the given position, so the match at first is not found again.
    POSITION second = list.Find("a", first);
    EXPECT_EQ(first, list.GetHeadPosition());
    EXPECT_EQ(second, list.GetTailPosition());
    EXPECT_EQ(list.Find("a", second), nullptr);
    EXPECT_EQ(list.Find("A"), nullptr); // exact compare
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    CPtrList ptrs;
    int x = 0, y = 0;
    ptrs.AddTail(&x);
    ptrs.AddTail(&y);
    // Pointers are matched by address: x and y are both 0, yet &y finds the second node.
    EXPECT_EQ(ptrs.Find(&y), ptrs.GetTailPosition());
    EXPECT_EQ(ptrs.Find(nullptr), nullptr);
}

TEST(CListTest, CopyHasItsOwnNodes)
{
    CStringList list = MakeList({"a", "b"});
    CStringList copy(list);
    copy.RemoveHead();
    copy.AddTail("c");
    EXPECT_EQ(Join(list), "a,b");
    EXPECT_EQ(Join(copy), "b,c");
    POSITION pos = copy.GetHeadPosition();
    // Moving hands over the nodes themselves, so a position taken from copy still works in moved.
    CStringList moved(std::move(copy));
    EXPECT_EQ(moved.GetAt(pos), "b");
}

TEST(CListTest, MisuseThrows)
{
    CStringList list;
    EXPECT_THROW(list.GetHead(), CNotSupportedException);
    EXPECT_THROW(list.GetTail(), CNotSupportedException);
    EXPECT_THROW(list.RemoveHead(), CNotSupportedException);
    EXPECT_THROW(list.RemoveTail(), CNotSupportedException);
    POSITION pos = nullptr;
    EXPECT_THROW(list.GetNext(pos), CNotSupportedException);
    EXPECT_THROW(list.GetAt(nullptr), CNotSupportedException);
    EXPECT_THROW(list.RemoveAt(nullptr), CNotSupportedException);
    EXPECT_THROW(list.AddTail(static_cast<const CStringList*>(nullptr)), CNotSupportedException);
}

// ---- Maps ----

TEST(CMapTest, LookupSetAtRemoveKey)
{
    CMapStringToString map;
    EXPECT_TRUE(map.IsEmpty());
    map.SetAt("Code", "A01");
    map["Name"] = "Steel";
    map.SetAt("Code", "A02");
    EXPECT_EQ(map.GetCount(), 2);

    CString value = "untouched";
    EXPECT_TRUE(map.Lookup("Code", value));
    EXPECT_EQ(value, "A02");
    // Reset first, so the check below proves that a failed lookup leaves the output argument
    // alone.
    value = "untouched";
    EXPECT_FALSE(map.Lookup("code", value)); // keys are case-sensitive
    EXPECT_EQ(value, "untouched");

    EXPECT_TRUE(map.RemoveKey("Code"));
    EXPECT_FALSE(map.RemoveKey("Code"));
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapTest, IterationVisitsEveryEntryOnce)
{
    CMapStringToPtr map;
    std::map<std::string, void*> expected;
    static int cells[50];
    for (int i = 0; i < 50; ++i)
    {
        CString key;
        key.Format("K%02d", i);
        map.SetAt(key, &cells[i]);
        expected[key.str()] = &cells[i];
    }
    // The map promises no order, so entries are gathered in a sorted std::map before comparing;
    // emplace reports false if a key turns up twice.
    std::map<std::string, void*> seen;
    POSITION pos = map.GetStartPosition();
    while (pos)
    {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.emplace(key.str(), value).second) << "twice: " << key.GetString();
    }
    EXPECT_EQ(seen, expected);
}

TEST(CMapTest, RemovingTheReturnedEntryWhileWalking)
{
    // Owners free their objects this way: walk, delete, remove the key.
    CMapStringToOb map;
    for (int i = 0; i < 20; ++i)
    {
        CString key;
        key.Format("%d", i);
        map[key] = new CItem(i);
    }
    int visited = 0;
    POSITION pos = map.GetStartPosition();
    while (pos)
    {
        CString key;
        CObject* p = nullptr;
        map.GetNextAssoc(pos, key, p);
        ++visited;
        // Multiples of three stay: 0, 3, 6, 9, 12, 15 and 18, seven of the twenty.
        if (static_cast<CItem*>(p)->m_n % 3 != 0)
        {
            delete p;
            // The key is a local copy, and pos has already moved on, so removing this entry
            // disturbs neither.
            map.RemoveKey(key);
        }
    }
    EXPECT_EQ(visited, 20);
    EXPECT_EQ(map.GetCount(), 7);
    pos = map.GetStartPosition();
    while (pos)
    {
        CString key;
        CObject* p = nullptr;
        map.GetNextAssoc(pos, key, p);
        EXPECT_EQ(static_cast<CItem*>(p)->m_n % 3, 0);
        delete p;
    }
    // The objects are already deleted, so the map holds stale pointers here; RemoveAll drops the
    // entries without using them.
    map.RemoveAll();
}

TEST(CMapTest, PointerAndWordKeys)
{
    CMapPtrToPtr byPtr;
    int a = 0, b = 0;
    byPtr.SetAt(&a, &b);
    void* found = nullptr;
    EXPECT_TRUE(byPtr.Lookup(&a, found));
    EXPECT_EQ(found, &b);
    EXPECT_FALSE(byPtr.Lookup(&b, found));

    CMapWordToPtr byWord;
    // 40001 is above 32767, so this fails if the key is ever treated as a signed 16-bit number.
    byWord[40001] = &a;
    EXPECT_TRUE(byWord.Lookup(40001, found));
    EXPECT_EQ(found, &a);
    EXPECT_EQ(byWord[7], nullptr); // operator[] adds a null entry
    EXPECT_EQ(byWord.GetCount(), 2);

    CMap<int, int, CString, const CString&> custom;
    custom[3] = "three";
    CString s;
    EXPECT_TRUE(custom.Lookup(3, s));
    EXPECT_EQ(s, "three");

    POSITION pos = nullptr;
    WORD key = 0;
    void* value = nullptr;
    // The map has two entries, yet a null position still throws: it marks the end of a walk and
    // does not restart one.
    EXPECT_THROW(byWord.GetNextAssoc(pos, key, value), CNotSupportedException);
}
