/*
 * Checks the run-time class records and the exceptions that use them. A small hierarchy is
 * declared first, with one macro pair for each level of support: type checks only, creation by
 * name, and a schema for archives. The tests then follow the base chain, cast down it, create
 * objects from their class names and read the records. The exception tests throw through the
 * AfxThrow functions, catch by base class, and check message copying and the mapping from errno.
 */
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

// Three levels, as a form's controls are: a base that cannot be created by
// name, a creatable control, and a creatable, versioned control below it.
class CTestShape : public CObject
{
    // Provides a class record but no way to create an object, so FromName finds this class while
    // CreateObject returns null for it.
    DECLARE_DYNAMIC(CTestShape)
};
IMPLEMENT_DYNAMIC(CTestShape, CObject)

class CTestPolygon : public CTestShape
{
    // Creation by name calls the constructor without arguments, so such a class has to have one.
    DECLARE_DYNCREATE(CTestPolygon)
public:
    int m_nCorners = 3;
};
IMPLEMENT_DYNCREATE(CTestPolygon, CTestShape)

class CTestSquare : public CTestPolygon
{
    DECLARE_SERIAL(CTestSquare)
public:
    // Overrides the 3 set by the base, so a count of 4 proves that the whole object was built and
    // not just its polygon part.
    CTestSquare() { m_nCorners = 4; }
};
// The version number 2 and the versionable flag share one word in the record; the flag has to be
// masked off to get the number.
IMPLEMENT_SERIAL(CTestSquare, CTestPolygon, VERSIONABLE_SCHEMA | 2)

// A sibling branch, to show IsKindOf does not cross over.
class CTestLabel : public CObject
{
    DECLARE_DYNCREATE(CTestLabel)
};
IMPLEMENT_DYNCREATE(CTestLabel, CObject)

TEST(ObjectTest, IsKindOfFollowsTheBaseChain)
{
    CTestShape shape;
    CTestPolygon polygon;
    CTestSquare square;
    CTestLabel label;
    const CObject* objects[] = {&shape, &polygon, &square, &label};
    const CRuntimeClass* classes[] = {RUNTIME_CLASS(CTestShape), RUNTIME_CLASS(CTestPolygon),
                                      RUNTIME_CLASS(CTestSquare), RUNTIME_CLASS(CTestLabel)};
    // kind[o][c]: object o is a kind of class c.
    const bool kind[4][4] = {
        {true, false, false, false},
        {true, true, false, false},
        {true, true, true, false},
        {false, false, false, true},
    };
    for (int o = 0; o < 4; ++o)
    {
        EXPECT_TRUE(objects[o]->IsKindOf(RUNTIME_CLASS(CObject)));
        // A null class is answered with false and not followed.
        EXPECT_FALSE(objects[o]->IsKindOf(nullptr));
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(objects[o]->IsKindOf(classes[c]), kind[o][c])
                << objects[o]->GetRuntimeClass()->m_lpszClassName << " / "
                << classes[c]->m_lpszClassName;
    }
}

TEST(ObjectTest, DynamicDowncastChecksTheRuntimeClass)
{
    CTestSquare square;
    CTestPolygon polygon;
    // Pointers to the base type hide the real class, so the casts below have to find it at run
    // time.
    CObject* pSquare = &square;
    CObject* pPolygon = &polygon;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestShape, pSquare), &square);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestPolygon, pSquare), &square);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestSquare, pSquare), &square);
    // The object really is a plain polygon, so casting down to the class derived from it gives
    // null.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestSquare, pPolygon), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestLabel, pSquare), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestSquare, static_cast<CObject*>(nullptr)), nullptr);

    // The cast accepts a pointer to const, and the result stays const.
    const CObject* pConst = &square;
    const CTestPolygon* p = DYNAMIC_DOWNCAST(CTestPolygon, pConst);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nCorners, 4);
    // A pointer to a derived class converts without a cast.
    CTestShape* pShape = &square;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestSquare, pShape), &square);
}

TEST(ObjectTest, CreatesRegisteredClassesByName)
{
    // The caller owns the new object, hence the unique_ptr.
    std::unique_ptr<CObject> square(CRuntimeClass::CreateObject("CTestSquare"));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetRuntimeClass(), RUNTIME_CLASS(CTestSquare));
    EXPECT_EQ(static_cast<CTestSquare*>(square.get())->m_nCorners, 4);

    std::unique_ptr<CObject> polygon(RUNTIME_CLASS(CTestPolygon)->CreateObject());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetRuntimeClass(), RUNTIME_CLASS(CTestPolygon));

    // Known but not creatable, unknown, wrong case, no name.
    EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), RUNTIME_CLASS(CTestShape));
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchControl"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("ctestsquare"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(nullptr), nullptr);

    // Registering again (as start-up code does for every control class) is harmless.
    AfxRegisterClass(RUNTIME_CLASS(CTestSquare));
    // A null class is ignored, and the lookup afterwards still finds the one record.
    AfxRegisterClass(nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTestSquare"), RUNTIME_CLASS(CTestSquare));
}

TEST(ObjectTest, RuntimeClassRecords)
{
    const CRuntimeClass* square = RUNTIME_CLASS(CTestSquare);
    EXPECT_STREQ(square->m_lpszClassName, "CTestSquare");
    EXPECT_EQ(square->m_nObjectSize, static_cast<int>(sizeof(CTestSquare)));
    EXPECT_EQ(square->m_pBaseClass, RUNTIME_CLASS(CTestPolygon));
    // Three steps up from the square: polygon, shape, CObject. The null base of CObject ends the
    // chain.
    EXPECT_EQ(square->m_pBaseClass->m_pBaseClass->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_TRUE(square->IsSerializable());
    EXPECT_EQ(square->m_wSchema, VERSIONABLE_SCHEMA | 2);
    EXPECT_EQ(square->m_wSchema & ~VERSIONABLE_SCHEMA, 2u);
    // Being serializable belongs to each class itself; the square's support says nothing about its
    // base.
    EXPECT_FALSE(RUNTIME_CLASS(CTestPolygon)->IsSerializable());
    EXPECT_FALSE(RUNTIME_CLASS(CTestShape)->IsSerializable());
    EXPECT_TRUE(square->IsDerivedFrom(RUNTIME_CLASS(CTestShape)));
    EXPECT_FALSE(RUNTIME_CLASS(CTestShape)->IsDerivedFrom(square));
}

TEST(ExceptionTest, CaughtByBaseReferenceWithTheirRuntimeClass)
{
    try
    {
        AfxThrowFileException(CFileException::fileNotFound, ENOENT, "/tmp/报表.rpt");
    }
    catch (const CException& e)
    {
        ASSERT_TRUE(e.IsKindOf(RUNTIME_CLASS(CFileException)));
        // Casts the address, because a pointer can come back null where the class does not match.
        const auto* fe = DYNAMIC_DOWNCAST(CFileException, &e);
        ASSERT_NE(fe, nullptr);
        EXPECT_EQ(fe->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(fe->m_strFileName, "/tmp/报表.rpt");
        EXPECT_NE(e.GetErrorMessage().Find("/tmp/报表.rpt"), -1);
    }
    EXPECT_THROW(AfxThrowArchiveException(CArchiveException::badSchema), CArchiveException);
    EXPECT_THROW(AfxThrowNotSupportedException(), CException);
    // The library's exceptions can also be caught as std::exception, so a general handler sees
    // them too.
    EXPECT_THROW(AfxThrowMemoryException(), std::exception);
}

TEST(ExceptionTest, MessageCopyNeverSplitsACharacter)
{
    const CNotSupportedException e(CString("物料编码重复"));
    char buf[8];
    // Starts at a value that the call must replace, which shows that 0 was really written.
    UINT help = 99;
    EXPECT_TRUE(e.GetErrorMessage(buf, sizeof(buf), &help));
    EXPECT_STREQ(buf, "物料"); // six bytes; a third character would not fit with the terminator
    EXPECT_EQ(help, 0u);
    // A buffer of size 0 has no room even for the terminator, so the call fails.
    EXPECT_FALSE(e.GetErrorMessage(buf, 0));
    // The base class has no message. The call returns false but still empties the buffer, so a
    // caller does not show the previous text.
    EXPECT_FALSE(CException().GetErrorMessage(buf, sizeof(buf)));
    EXPECT_STREQ(buf, "");
}

TEST(ExceptionTest, OsErrorsMapToFileCauses)
{
    struct Case
    {
        int err;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {ENOSPC, CFileException::diskFull},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENOTDIR, CFileException::badPath},
        {EXDEV, CFileException::genericException},
    };
    // EXDEV stands for the codes without a cause of their own, which come out as genericException.
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.err), c.cause) << c.err;
}
