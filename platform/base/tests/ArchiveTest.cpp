// The archive's byte format against hand-computed bytes, schema handling,
// and loading of truncated and damaged archives.
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "testing/FuzzSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <unistd.h>
#include <vector>

// The archive fuzz target's body (fuzz/ArchiveFuzz.cpp, built into these
// tests too).
void FuzzArchive(const uint8_t* pData, size_t nSize);

namespace archtest
{
using Bytes = std::vector<BYTE>;

// A versionable class with a number and a text; notes the schema it was
// handed (asked twice: the second answer must be "no schema").
class CArchItem : public CObject
{
    DECLARE_SERIAL(CArchItem)
public:
    // The two macros rebuild objects from a class name found in an archive, which needs a
    // constructor without arguments.
    CArchItem() = default;
    CArchItem(int n, const CString& str) : m_n(n), m_str(str) {}

    // One record is a 4-byte number followed by a length-prefixed text, with no field names or end
    // mark. Both directions must therefore keep the same order. With an empty text the record is
    // five bytes: 7 and "" give 07 00 00 00 00.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_n << m_str;
            return;
        }
        // The first call takes the schema and the second must then answer kNoSchema. Both calls
        // come before the fields are read, as a class would need in order to choose a layout by
        // schema.
        m_nSchema = ar.GetObjectSchema();
        m_nSchemaAgain = ar.GetObjectSchema();
        ar >> m_n >> m_str;
    }

    int m_n = 0;
    CString m_str;
    // Set by loading only. The initial 0 differs from the 19, 20 or kNoSchema that the tests
    // expect, so a Serialize that never asked for the schema would show up.
    UINT m_nSchema = 0;
    UINT m_nSchemaAgain = 0;
};
// The flag makes loading accept other stored schemas, such as 19, and leaves it to Serialize to
// look at the number. The archive holds just the number itself: 32 appears as the bytes 20 00.
IMPLEMENT_SERIAL(CArchItem, CObject, VERSIONABLE_SCHEMA | 32)

// A class with a fixed schema: any other stored schema is an error.
class CArchFixed : public CObject
{
    DECLARE_SERIAL(CArchFixed)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_w;
        else
            ar >> m_w;
    }
    WORD m_w = 0;
};
// Without the versionable flag the stored schema must equal 5. The archive compares it before the
// record is used and raises badSchema for 4.
IMPLEMENT_SERIAL(CArchFixed, CObject, 5)

// A node that owns a list of objects (a repeated reference is owned once)
// and asks for its schema only after its children were read.
class CArchNode : public CObject
{
    DECLARE_SERIAL(CArchNode)
public:
    ~CArchNode() override
    {
        // The set folds repeated pointers into one, because a child listed twice would otherwise
        // be deleted twice. A null child is harmless, since deleting null does nothing.
        std::set<CObject*> owned(m_children.begin(), m_children.end());
        for (CObject* p : owned)
            delete p;
    }

    // A record is the name, the child count and then each child as a tagged object. A child may
    // itself be a node, so storing and loading recurse through the archive's object operators.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_name;
            ar.WriteCount(m_children.size());
            for (CObject* p : m_children)
                ar << p;
            return;
        }
        ar >> m_name;
        DWORD_PTR n = ar.ReadCount();
        for (DWORD_PTR i = 0; i < n; ++i)
        {
            CObject* p = nullptr;
            ar >> p;
            // Each child is attached as soon as it is read. If a later child throws, the
            // destructor then frees the ones already read.
            m_children.push_back(p);
        }
        // Nested reads have set and used up schemas of their own by now, so this gives the node's
        // own number only if the archive restores it after each child.
        m_nSchema = ar.GetObjectSchema();
    }

    CString m_name;
    std::vector<CObject*> m_children;
    UINT m_nSchema = 0;
};
IMPLEMENT_SERIAL(CArchNode, CObject, VERSIONABLE_SCHEMA | 32)

// Fails while reading its record when the stored WORD is 0xDEAD.
class CArchFailing : public CObject
{
    DECLARE_SERIAL(CArchFailing)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_w;
            return;
        }
        // The whole two-byte record is read before the throw. The archive then stands at the next
        // tag, and a caller that catches the exception can go on with the object that follows.
        ar >> m_w;
        if (m_w == 0xDEAD) AfxThrowArchiveException(CArchiveException::genericException);
    }
    WORD m_w = 0;
};
IMPLEMENT_SERIAL(CArchFailing, CObject, 1)

// Dynamic but not serialisable.
class CArchPlain : public CObject
{
    // This gives the class a name and a way to be created, but no schema. The archive refuses it
    // with badClass both when storing and when loading.
    DECLARE_DYNCREATE(CArchPlain)
};
IMPLEMENT_DYNCREATE(CArchPlain, CObject)

Bytes Hex(const char* psz)
{
    Bytes out;
    for (const char* p = psz; *p;)
    {
        // Spaces are for the reader and may stand between whole bytes. The digits must come in
        // pairs, since each step below takes two characters.
        if (*p == ' ')
        {
            ++p;
            continue;
        }
        // The pair is copied out with its own terminator so that strtoul stops after two digits.
        // "5634" thus becomes 0x56, 0x34, which as a little-endian WORD is 0x3456.
        char sz[3] = {p[0], p[1], 0};
        out.push_back(static_cast<BYTE>(std::strtoul(sz, nullptr, 16)));
        p += 2;
    }
    return out;
}

Bytes Ascii(const char* psz)
{
    // The terminator is left out, because class names in the archive carry a length and no closing
    // zero byte.
    return Bytes(psz, psz + std::strlen(psz));
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& b : parts)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    // The archive buffers its output, so it is closed before the length is taken; otherwise the
    // last bytes could still be missing from the file.
    ar.Close();
    size_t n = static_cast<size_t>(file.GetLength());
    // Detach hands over the memory block, which is copied into the vector and released with free.
    // The length has to be taken first, while the file still has its block.
    BYTE* p = file.Detach();
    Bytes out(p, p + n);
    std::free(p);
    return out;
}

void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    // The file works directly on this call's own copy of the bytes, so the vector must outlive
    // both the file and the archive. Being declared later, those two are destroyed first.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The cause of the CArchiveException that loading raises; -1 when none.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    // Only archive exceptions are turned into a cause. Any other exception type leaves this
    // function and fails the calling test.
    try
    {
        Load(bytes, read);
    }
    catch (const CArchiveException& e)
    {
        return e.m_cause;
    }
    return -1;
}

void ReadOneObject(CArchive& ar)
{
    CObject* p = nullptr;
    ar >> p;
    delete p;
}

// A class seen for the first time is written as the tag FFFF, the schema, the name's length and
// the name. Here that is schema 0x0020 = 32 and length 9.
const Bytes kItemClass = Cat({Hex("ffff 2000 0900"), Ascii("CArchItem")});
const Bytes kFixedClass = Cat({Hex("ffff 0500 0a00"), Ascii("CArchFixed")});
const Bytes kNodeClass = Cat({Hex("ffff 2000 0900"), Ascii("CArchNode")});

TEST(ArchiveFormat, ScalarsAreLittleEndianOfTheirSize)
{
    Bytes bytes = Store(
        [](CArchive& ar)
        {
            ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << -2 << 0x89ABCDEFu
               << static_cast<short>(-3) << 'A' << true << 1.5f << 2.25
               << static_cast<LONGLONG>(-5);
        });
    // No tags or padding stand between the values. The number -2 takes four bytes, the short -3
    // two, and the bool and the char one each. 1.5f is 0x3FC00000 and therefore appears as 00 00
    // c0 3f.
    EXPECT_EQ(bytes, Hex("12 5634 feffffff efcdab89 fdff 41 01 0000c03f 0000000000000240 "
                         "fbffffffffffffff"));

    Load(bytes,
         [](CArchive& ar)
         {
             BYTE by;
             WORD w;
             int n;
             UINT u;
             short s;
             char ch;
             bool b;
             float f;
             double d;
             LONGLONG ll;
             ar >> by >> w >> n >> u >> s >> ch >> b >> f >> d >> ll;
             EXPECT_EQ(by, 0x12);
             EXPECT_EQ(w, 0x3456);
             EXPECT_EQ(n, -2);
             EXPECT_EQ(u, 0x89ABCDEFu);
             EXPECT_EQ(s, -3);
             EXPECT_EQ(ch, 'A');
             EXPECT_TRUE(b);
             EXPECT_EQ(f, 1.5f);
             EXPECT_EQ(d, 2.25);
             EXPECT_EQ(ll, -5);
         });
}

TEST(ArchiveFormat, TextLengthPrefixTakesTheLongFormsAtTheirLimits)
{
    struct Case
    {
        size_t nLength;
        const char* pszPrefix;
    };
    // One byte holds lengths up to 254, because FF announces a WORD. The WORD form ends at 65533:
    // FFFE there marks 16-bit text and FFFF announces a DWORD. So 65534 is written in seven bytes,
    // and 70000 = 0x11170 ends in 70 11 01 00.
    const Case cases[] = {
        {0, "00"},
        {254, "fe"},
        {255, "ff ff00"},
        {65533, "ff fdff"},
        {65534, "ff ffff feff0000"},
        {65535, "ff ffff ffff0000"},
        {70000, "ff ffff 70110100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLength);
        CString str(std::string(c.nLength, 'x'));
        Bytes bytes = Store([&](CArchive& ar) { ar << str; });
        Bytes prefix = Hex(c.pszPrefix);
        // This has to stop the test on a mismatch, because the next check takes prefix.size()
        // bytes from the result and would run past the end of a shorter one.
        ASSERT_EQ(bytes.size(), prefix.size() + c.nLength);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(prefix.size())), prefix);
        Load(bytes,
             [&](CArchive& ar)
             {
                 CString back;
                 ar >> back;
                 EXPECT_EQ(back, str);
                 // Shows that loading used exactly the bytes that storing produced, with nothing
                 // left over.
                 EXPECT_TRUE(ar.IsBufferEmpty());
             });
    }
}

TEST(ArchiveFormat, TextIsStoredAsGb18030AndCountedInThoseBytes)
{
    // The prefix counts encoded bytes and not characters: two ideographs of two bytes each give 4,
    // and one emoji of four bytes gives 4 as well.
    EXPECT_EQ(Store([](CArchive& ar) { ar << CString("中文"); }), Hex("04 d6d0 cec4"));
    EXPECT_EQ(Store([](CArchive& ar) { ar << CString("😀"); }), Hex("04 9439fc36"));

    // 128 Chinese characters: 384 UTF-8 bytes, 256 GB18030 bytes.
    CString strLong;
    // The length is chosen to tell the two encodings apart. 256 needs the long prefix ff 00 01,
    // while a count of the UTF-8 bytes would have given ff 80 01.
    for (int i = 0; i < 128; ++i)
        strLong += "报";
    Bytes bytes = Store([&](CArchive& ar) { ar << strLong << CString("表😀") << "a"; });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), Hex("ff 0001"));
    // The sum is the long prefix and its 256 bytes, then a one-byte prefix with 2 + 4 bytes, then
    // a one-byte prefix with the single letter.
    EXPECT_EQ(bytes.size(), 3u + 256u + 1u + 6u + 2u);

    Load(bytes,
         [&](CArchive& ar)
         {
             CString a, b, c;
             ar >> a >> b >> c;
             EXPECT_EQ(a, strLong);
             EXPECT_EQ(b, "表😀");
             EXPECT_EQ(c, "a");
         });
}

TEST(ArchiveFormat, CountsTakeTheLongFormFrom0xFFFF)
{
    Bytes bytes = Store(
        [](CArchive& ar)
        {
            ar.WriteCount(0);
            ar.WriteCount(0xFFFE);
            ar.WriteCount(0xFFFF);
            ar.WriteCount(0x12345);
        });
    // A count is a WORD, and FFFF announces a DWORD after it. 0xFFFE is thus the last short count,
    // and 0xFFFF itself needs six bytes: the marker and then ff ff 00 00.
    EXPECT_EQ(bytes, Hex("0000 feff ffff ffff0000 ffff 45230100"));
    // The archive holds fewer bytes than these counts promise elements, so
    // read the counts back from a longer stream.
    bytes.resize(bytes.size() + 0x20000);
    Load(bytes,
         [](CArchive& ar)
         {
             EXPECT_EQ(ar.ReadCount(), 0u);
             EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
             EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
             EXPECT_EQ(ar.ReadCount(), 0x12345u);
         });
}

TEST(ArchiveFormat, ClassesAndObjectsAreNumberedTogether)
{
    CArchItem a(1, "a"), b(2, "b");
    CArchFixed c;
    c.m_w = 0x0102;
    Bytes bytes = Store([&](CArchive& ar)
                        { ar << &a << &b << &a << static_cast<CObject*>(nullptr) << &c << &b; });
    // A new class and a new object each take the next index, while null and repeated references
    // take none. The high bit of a tag marks a class: 01 80 is 0x8001, class 1 followed by a new
    // object, whereas 02 00 is object 2 itself and has no record after it.
    Bytes expected = Cat({kItemClass, Hex("01000000 01 61"), // class 1, object 2
                          Hex("0180 02000000 01 62"),        // known class 1, object 3
                          Hex("0200"),                       // object 2 again
                          Hex("0000"),                       // no object
                          kFixedClass, Hex("0201"),          // class 4, object 5
                          Hex("0300")});                     // object 3 again
    EXPECT_EQ(bytes, expected);

    Load(bytes,
         [](CArchive& ar)
         {
             CObject* p[6] = {};
             for (CObject*& q : p)
                 ar >> q;
             // Three distinct objects were created, so three owners are enough. p[2] and p[5] are
             // the same pointers as p[0] and p[1] and must not be deleted again.
             std::unique_ptr<CObject> own0(p[0]), own1(p[1]), own4(p[4]);
             auto* a2 = DYNAMIC_DOWNCAST(CArchItem, p[0]);
             auto* b2 = DYNAMIC_DOWNCAST(CArchItem, p[1]);
             ASSERT_TRUE(a2 && b2);
             EXPECT_EQ(a2->m_n, 1);
             EXPECT_EQ(b2->m_str, "b");
             EXPECT_EQ(p[2], p[0]);
             EXPECT_EQ(p[3], nullptr);
             ASSERT_NE(DYNAMIC_DOWNCAST(CArchFixed, p[4]), nullptr);
             EXPECT_EQ(static_cast<CArchFixed*>(p[4])->m_w, 0x0102);
             EXPECT_EQ(p[5], p[1]);
         });
}

TEST(ArchiveFormat, IndicesAbove0x7FFETakeTheLongForm)
{
    // Directly serialised objects take indices 1 .. 0x7FFC through MapObject,
    // so the class is 0x7FFD and the objects after it 0x7FFE and up.
    constexpr int kFillers = 0x7FFC;
    // The vector gets its full size at once, so each filler has a fixed address of its own. The
    // archive tells objects apart by address.
    std::vector<CArchFixed> fillers(kFillers);
    CArchItem x1(1, ""), x2(2, "");
    CArchFixed y1, y2;
    Bytes bytes = Store(
        [&](CArchive& ar)
        {
            // MapObject takes an index without writing a byte, which is why the expected bytes
            // begin with the class tag although 0x7FFC indices are already used.
            for (CArchFixed& f : fillers)
                ar.MapObject(&f);
            ar << &x1 << &x1 << &x2 << &x2 << &y1 << &y2 << &y2;
        });
    // 7FFF as a tag announces a DWORD index, so object 0x7FFF cannot use the short form. In the
    // DWORD the top bit marks a class: 00 80 00 80 is 0x80008000, class 0x8000, while 02 80 00 00
    // is object 0x8002.
    Bytes expected = Cat({kItemClass, Hex("01000000 00"), // class 0x7FFD, x1 = 0x7FFE
                          Hex("fe7f"),                    // x1: the last short index
                          Hex("fdff 02000000 00"),        // class 0x7FFD again, x2 = 0x7FFF
                          Hex("ff7f ff7f0000"),           // x2: long object index
                          kFixedClass, Hex("0000"),       // class 0x8000, y1 = 0x8001
                          Hex("ff7f 00800080 0000"),      // long class index, y2 = 0x8002
                          Hex("ff7f 02800000")});         // y2: long object index
    EXPECT_EQ(bytes, expected);

    Load(bytes,
         [&](CArchive& ar)
         {
             // The loading side must map the same number of objects first. The indices in the
             // bytes count from there, and without the fillers 0x7FFE would name nothing.
             for (CArchFixed& f : fillers)
                 ar.MapObject(&f);
             CObject* p[7] = {};
             for (CObject*& q : p)
                 ar >> q;
             std::unique_ptr<CObject> own0(p[0]), own2(p[2]), own4(p[4]), own5(p[5]);
             EXPECT_EQ(p[1], p[0]);
             EXPECT_EQ(p[3], p[2]);
             EXPECT_EQ(static_cast<CArchItem*>(p[2])->m_n, 2);
             EXPECT_NE(DYNAMIC_DOWNCAST(CArchFixed, p[5]), nullptr);
             EXPECT_EQ(p[6], p[5]);
         });
}

TEST(ArchiveFormat, SerializeClassWritesAndReadsTheClassTag)
{
    Bytes bytes = Store(
        [](CArchive& ar)
        {
            ar.SerializeClass(RUNTIME_CLASS(CArchItem));
            ar.SerializeClass(RUNTIME_CLASS(CArchItem));
        });
    // No object follows these tags, yet the class still takes index 1, so the second call writes
    // the short reference 01 80.
    EXPECT_EQ(bytes, Cat({kItemClass, Hex("0180")}));
    Load(bytes,
         [](CArchive& ar)
         {
             // Loading compares the stored class with the one given, and also makes the stored
             // schema available to the next question.
             ar.SerializeClass(RUNTIME_CLASS(CArchItem));
             EXPECT_EQ(ar.GetObjectSchema(), 32u);
             // Asking for the base class accepts a derived one, and the result is the class
             // actually stored.
             EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject)), RUNTIME_CLASS(CArchItem));
         });
}

TEST(ArchiveSchema, StoredSchemaIsHandedToTheObjectOnce)
{
    // An item stored with schema 19, a second one by class index, and an
    // item serialised directly (no tag, so no schema).
    Bytes bytes = Cat({Hex("ffff 1300 0900"), Ascii("CArchItem"), Hex("07000000 00"),
                       Hex("0180 08000000 00"), Hex("09000000 00")});
    Load(bytes,
         [](CArchive& ar)
         {
             CArchItem* p1 = nullptr;
             CArchItem* p2 = nullptr;
             ar >> p1 >> p2;
             std::unique_ptr<CArchItem> own1(p1), own2(p2);
             ASSERT_TRUE(p1 && p2);
             EXPECT_EQ(p1->m_nSchema, 19u);
             EXPECT_EQ(p1->m_nSchemaAgain, CArchive::kNoSchema);
             // The second item's tag is just 01 80 and carries no schema, so the 19 must have been
             // remembered with the class when its full entry was read.
             EXPECT_EQ(p2->m_nSchema, 19u);
             CArchItem direct;
             // Serialize is called without the object operator, so no tag is read and no schema is
             // set. The kNoSchema value seen here also proves that nothing remains from the second
             // item.
             direct.Serialize(ar);
             EXPECT_EQ(direct.m_n, 9);
             EXPECT_EQ(direct.m_nSchema, 0xFFFFFFFFu);
         });
}

TEST(ArchiveSchema, AnObjectKeepsItsSchemaWhileItsChildrenAreRead)
{
    // A node stored with schema 20 holding an item stored with schema 19;
    // the node asks for its schema after reading the item.
    Bytes bytes = Cat({Hex("ffff 1400 0900"), Ascii("CArchNode"), Hex("00 0100"),
                       Hex("ffff 1300 0900"), Ascii("CArchItem"), Hex("01000000 00")});
    Load(bytes,
         [](CArchive& ar)
         {
             CArchNode* p = nullptr;
             ar >> p;
             std::unique_ptr<CArchNode> own(p);
             ASSERT_TRUE(p);
             // The node's record is an empty name and the count 1, then the item. Were the item's
             // schema to replace the node's, this would be 19, or kNoSchema once the item had used
             // it up.
             EXPECT_EQ(p->m_nSchema, 20u);
             ASSERT_EQ(p->m_children.size(), 1u);
             EXPECT_EQ(static_cast<CArchItem*>(p->m_children[0])->m_nSchema, 19u);
             // With the outermost object finished, no schema may be left for whoever asks next.
             EXPECT_EQ(ar.GetObjectSchema(), CArchive::kNoSchema);
         });
}

TEST(ArchiveSchema, AnotherSchemaOfAFixedClassIsRefused)
{
    Bytes same = Cat({Hex("ffff 0500 0a00"), Ascii("CArchFixed"), Hex("0000")});
    // Differs from the accepted bytes in the schema word alone, so the refusal can have no other
    // reason.
    Bytes older = Cat({Hex("ffff 0400 0a00"), Ascii("CArchFixed"), Hex("0000")});
    EXPECT_EQ(LoadCause(same, ReadOneObject), -1);
    EXPECT_EQ(LoadCause(older, ReadOneObject), CArchiveException::badSchema);
}

TEST(ArchiveDamage, BadReferencesAndClassesRaiseTheirCause)
{
    const Bytes fixed = Cat({kFixedClass, Hex("0000")}); // class 1, object 2
    auto readTwo = [](CArchive& ar)
    {
        CObject* p1 = nullptr;
        ar >> p1;
        // The first object is owned while the second is read. It stays alive for as long as
        // references to it may be resolved, and is freed when the second read throws.
        std::unique_ptr<CObject> own(p1);
        ReadOneObject(ar);
    };
    auto readItem = [](CArchive& ar)
    {
        // The typed pointer is what makes the archive check the class. ReadOneObject asks for any
        // CObject and would accept a CArchFixed here.
        CArchItem* p = nullptr;
        ar >> p;
        delete p;
    };
    struct Case
    {
        const char* pszName;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int nCause;
    };
    // Each input is wrong in one respect, and the expected cause tells which check caught it. An
    // index is tested for its kind as well as its range: after a CArchFixed, class 1 and object 2
    // exist, yet 02 80 (class 2) and 01 00 (object 1) both give badIndex. A length is tested
    // against the data: e8 03 promises 1000 bytes where three follow.
    const Case cases[] = {
        {"unknown class", Cat({Hex("ffff 2000 0900"), Ascii("CArchNone"), Hex("00")}),
         ReadOneObject, CArchiveException::badClass},
        {"class not serialisable", Cat({Hex("ffff ffff 0a00"), Ascii("CArchPlain")}), ReadOneObject,
         CArchiveException::badClass},
        {"empty class name", Hex("ffff 2000 0000"), ReadOneObject, CArchiveException::badClass},
        {"class name too long", Cat({Hex("ffff 2000 c800"), Bytes(200, 'A')}), ReadOneObject,
         CArchiveException::badClass},
        {"class name with a zero byte",
         Cat({Hex("ffff 2000 0b00"), Ascii("CArchFixed"), Hex("00")}), ReadOneObject,
         CArchiveException::badClass},
        {"object index never read", Hex("0900"), ReadOneObject, CArchiveException::badIndex},
        {"long object index never read", Hex("ff7f 00000100"), ReadOneObject,
         CArchiveException::badIndex},
        {"class index never read", Hex("0580"), ReadOneObject, CArchiveException::badIndex},
        {"class index naming an object", Cat({fixed, Hex("0280")}), readTwo,
         CArchiveException::badIndex},
        {"object index naming a class", Cat({fixed, Hex("0100")}), readTwo,
         CArchiveException::badIndex},
        {"class other than asked for", fixed, readItem, CArchiveException::badClass},
        {"known object other than asked for", Cat({fixed, Hex("0200")}),
         [&](CArchive& ar)
         {
             CObject* p1 = nullptr;
             ar >> p1;
             std::unique_ptr<CObject> own(p1);
             CArchItem* p2 = nullptr;
             ar >> p2;
         },
         CArchiveException::badClass},
        {"16-bit text marker", Hex("ff feff 0100 4100"),
         [](CArchive& ar)
         {
             CString s;
             ar >> s;
         },
         CArchiveException::badIndex},
        {"text above the limit", Hex("ff ffff ffffff7f"),
         [](CArchive& ar)
         {
             CString s;
             ar >> s;
         },
         CArchiveException::genericException},
        {"text longer than the file", Hex("ff e803 414243"),
         [](CArchive& ar)
         {
             CString s;
             ar >> s;
         },
         CArchiveException::endOfFile},
        {"count larger than the file", Hex("ffff 00001000 0000"),
         [](CArchive& ar) { ar.ReadCount(); }, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(LoadCause(c.bytes, c.read), c.nCause);
    }
}

TEST(ArchiveDamage, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // Each level is a node with an empty name and one child, and the child's tag refers back to
    // class 1. Five bytes per level are enough to nest as deep as wanted.
    Bytes bytes = Cat({kNodeClass, Hex("00 0100")});
    for (int i = 0; i < 2 * kArchiveMaxObjectDepth; ++i)
    {
        Bytes level = Hex("0180 00 0100");
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    // The data also ends with a promised child missing, which would give endOfFile. Getting
    // badIndex shows that the depth limit stopped the reading before the end was reached.
    EXPECT_EQ(LoadCause(bytes, ReadOneObject), CArchiveException::badIndex);
}

TEST(ArchiveDamage, ReadingGoesOnAfterAFailedObjectButNeverReachesIt)
{
    // A list of three: an item, an object whose record fails, then a
    // reference to the failed object (index 4), then a good item again.
    Bytes bytes =
        Cat({Hex("0400"), kItemClass, Hex("05000000 00"),               // class 1, object 2
             Hex("ffff 0100 0c00"), Ascii("CArchFailing"), Hex("adde"), // class 3, object 4
             Hex("0400"), Hex("0180 06000000 00")});
    // Declared outside the callback, so that the objects outlive the archive and can be checked
    // after it is gone.
    std::vector<std::unique_ptr<CObject>> kept;
    std::vector<int> causes;
    Load(bytes,
         [&](CArchive& ar)
         {
             DWORD_PTR n = ar.ReadCount();
             for (DWORD_PTR i = 0; i < n; ++i)
             {
                 // The try block is inside the loop, so one failed object costs one element and
                 // not the rest. The count 04 00 leads to four reads, of which two succeed and two
                 // add a cause.
                 try
                 {
                     CObject* p = nullptr;
                     ar >> p;
                     kept.emplace_back(p);
                 }
                 catch (const CArchiveException& e)
                 {
                     causes.push_back(e.m_cause);
                 }
             }
         });
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(static_cast<CArchItem*>(kept[0].get())->m_n, 5);
    EXPECT_EQ(static_cast<CArchItem*>(kept[1].get())->m_n, 6);
    // The order matters: first the record's own failure, then the refused index 4. Handing out
    // index 4 would have returned a pointer to an object that was already deleted.
    EXPECT_EQ(causes,
              (std::vector<int>{CArchiveException::genericException, CArchiveException::badIndex}));
}

TEST(ArchiveDamage, ChildrenOfAFailedObjectAreNeverReachedAgain)
{
    // A node that has read one child (object 4) before its second child
    // fails: the node is deleted with the child it owns, so a later
    // reference to object 4 must be refused, not handed out.
    Bytes bytes = Cat({Hex("0200"), kNodeClass, Hex("00 0200"), kItemClass, Hex("07000000 00"),
                       Hex("ffff 0100 0c00"), Ascii("CArchFailing"), Hex("adde"), Hex("0400")});
    std::vector<std::unique_ptr<CObject>> kept;
    std::vector<int> causes;
    Load(bytes,
         [&](CArchive& ar)
         {
             DWORD_PTR n = ar.ReadCount();
             for (DWORD_PTR i = 0; i < n; ++i)
             {
                 try
                 {
                     CObject* p = nullptr;
                     ar >> p;
                     kept.emplace_back(p);
                 }
                 catch (const CArchiveException& e)
                 {
                     causes.push_back(e.m_cause);
                 }
             }
         });
    // Both outer reads have to fail. An entry here would mean that the deleted item was returned,
    // and it would then be deleted a second time.
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(causes,
              (std::vector<int>{CArchiveException::genericException, CArchiveException::badIndex}));
}

TEST(ArchiveDamage, EveryTruncationRaisesAnArchiveException)
{
    auto* pRoot = new CArchNode;
    pRoot->m_name = "根节点";
    auto* pItem = new CArchItem(1, "a");
    auto* pChild = new CArchNode;
    pChild->m_children = {new CArchItem(3, "子")};
    auto* pFixed = new CArchFixed;
    pFixed->m_w = 7;
    // Covers the different kinds of reference in one list: new objects, a null, the same item
    // twice, a second class and a nested node. The 300-letter text adds a long length prefix.
    pRoot->m_children = {
        pItem, new CArchItem(2, CString(std::string(300, 'z'))), nullptr, pItem, pFixed, pChild};
    // Taking ownership of the root is enough, since its destructor deletes the children and the
    // nested node deletes its own.
    std::unique_ptr<CArchNode> own(pRoot);

    Bytes bytes = Store(
        [&](CArchive& ar)
        {
            ar << pRoot;
            ar.WriteCount(3);
            ar << 1.25;
        });

    auto read = [](CArchive& ar)
    {
        CArchNode* p = nullptr;
        ar >> p;
        // Ownership is taken before the next reads, because with truncated bytes those throw and
        // the loaded tree must still be freed.
        std::unique_ptr<CArchNode> own(p);
        EXPECT_EQ(ar.ReadCount(), 3u);
        double d;
        ar >> d;
        // The checks of the content come after the last read, so a truncated input leaves by
        // exception before it gets to them.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->m_name, "根节点");
        ASSERT_EQ(p->m_children.size(), 6u);
        EXPECT_EQ(p->m_children[3], p->m_children[0]);
        EXPECT_EQ(static_cast<CArchItem*>(p->m_children[1])->m_str.GetLength(), 300);
        auto* pChild2 = DYNAMIC_DOWNCAST(CArchNode, p->m_children[5]);
        ASSERT_TRUE(pChild2);
        EXPECT_EQ(static_cast<CArchItem*>(pChild2->m_children[0])->m_str, "子");
    };
    EXPECT_EQ(LoadCause(bytes, read), -1);
    // Runs from the empty input to one byte short of the whole. Wherever the cut falls, in a tag,
    // a class name, a prefix or a value, the cause must be endOfFile and no other.
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        SCOPED_TRACE(n);
        int nCause = LoadCause(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)), read);
        EXPECT_EQ(nCause, CArchiveException::endOfFile);
    }
}

TEST(ArchiveDamage, StreamOfUnknownLengthIsReadPieceByPiece)
{
    // A pipe cannot tell its length: a text promising 10 MB that ends after
    // a few bytes still ends in a clean exception.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The DWORD 00 00 a0 00 is 0xA00000 = 10485760, but four letters follow. With no file length
    // to compare against, the shortage can show only while reading.
    Bytes bytes = Hex("ff ffff 0000a000 41424344");
    // All the bytes go into the pipe before anyone reads. The write end is then closed, which lets
    // the reader see an end of data instead of waiting for more.
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    CFile file;
    file.m_hFile = fds[0];
    CArchive ar(&file, CArchive::load);
    CString s;
    try
    {
        ar >> s;
        FAIL() << "no exception";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(ArchiveUse, WrongDirectionAndUnserialisableObjectsAreRefused)
{
    // The inner block ends the storing archive's life before the file it writes to goes away.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        BYTE by;
        try
        {
            // Direction is checked on each operation, and the causes name what the archive can do:
            // reading from a storing one gives writeOnly, writing to a loading one readOnly.
            ar >> by;
            FAIL();
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
        }
        CArchPlain plain;
        try
        {
            ar << &plain;
            FAIL();
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    }
    Bytes bytes = Hex("01");
    CMemFile in(bytes.data(), 1);
    CArchive ar(&in, CArchive::load);
    try
    {
        ar << static_cast<BYTE>(1);
        FAIL();
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(ArchiveUse, DiskFileRoundTripAndFlushGivesBackTheReadAhead)
{
    // mkdtemp replaces the six X characters in place, so the name must be a writable array and not
    // a pointer to a literal.
    char szDir[] = "/tmp/archtestXXXXXX";
    ASSERT_NE(::mkdtemp(szDir), nullptr);
    CString strPath = CString(szDir) + "/a.rpt";
    {
        CFile file(strPath, CFile::modeCreate | CFile::modeWrite);
        // The 16-byte buffer is far smaller than the 1000-letter text, so storing has to get past
        // a full buffer.
        CArchive ar(&file, CArchive::store, 16);
        ar << 42 << CString(std::string(1000, 'q')) << CString("尾");
        // The archive writes what it holds when it goes out of scope.
    }
    {
        CFile file(strPath, CFile::modeRead);
        // The number takes 4 bytes, the prefix ff e8 03 takes 3 before the 1000 letters, and the
        // last text is a one-byte prefix with two GB18030 bytes.
        EXPECT_EQ(file.GetLength(), 4u + 3u + 1000u + 3u);
        CArchive ar(&file, CArchive::load);
        int n;
        ar >> n;
        EXPECT_EQ(n, 42);
        // Reading the number fetched more than its four bytes, so the file's own position is
        // already beyond 4 here.
        EXPECT_FALSE(ar.IsBufferEmpty());
        // On a loading archive Flush drops the unread bytes and moves the file back to where the
        // caller has got to. The reads that follow fetch the same bytes again and must find the
        // texts undamaged.
        ar.Flush();
        EXPECT_EQ(file.GetPosition(), 4u);
        CString a, b;
        ar >> a >> b;
        EXPECT_EQ(a.GetLength(), 1000);
        EXPECT_EQ(b, "尾");
        ar.Close();
        // After Close the archive no longer refers to the file, though the file object itself
        // lives on to the end of the block.
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    std::filesystem::remove_all(szDir);
}

TEST(ArchiveUse, AnEmptyBlockNeedsNoBuffer)
{
    // An empty vector's data() is null: reading or writing no bytes from it
    // must not reach the copy.
    std::vector<BYTE> none;
    Bytes bytes = Store(
        [&](CArchive& ar)
        {
            ar.Write(none.data(), 0);
            ar << BYTE{7};
        });
    EXPECT_EQ(bytes, Hex("07"));
    Load(bytes,
         [&](CArchive& ar)
         {
             // Reading nothing must also leave the position alone, so that the byte 7 is still the
             // next one to come.
             EXPECT_EQ(ar.Read(none.data(), 0), 0u);
             BYTE by = 0;
             ar >> by;
             EXPECT_EQ(by, 7);
         });
}

TEST(ArchiveDamage, SavedFuzzInputsReplayWithoutFault)
{
    // The result must be above zero, so a replay that reports no inputs fails instead of passing
    // unnoticed.
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_ARCHIVE_CORPUS_DIR, FuzzArchive), 0u);
}
} // namespace archtest
