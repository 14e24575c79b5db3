/*
 * Exercises the run-time class records that the macros attach to CObject classes: lookup and
 * creation by name, the recorded facts, the base chain, and serialization through a base
 * reference. The three classes differ in their macros: CShape can only be identified, CMark can
 * also be created from its record, and CDisk can be serialized too.
 */
#include "platform/core/archive.h"
#include "platform/core/memfile.h"
#include "platform/core/object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CDisk : public CShape {
    DECLARE_SERIAL(CDisk)
public:
    void Serialize(CArchive& ar) override
    {
        // One method serves both directions, so the two branches must handle the same fields in
        // the same order.
        if (ar.IsStoring())
            ar << radius;
        else
            ar >> radius;
    }
    // A default other than zero lets a test tell a constructed disk from merely zeroed memory.
    float radius = -999.0f;
};
IMPLEMENT_SERIAL(CDisk, CShape, 0)

class CMark : public CObject {
    DECLARE_DYNCREATE(CMark)
public:
    int kind = 7;
};
IMPLEMENT_DYNCREATE(CMark, CObject)

TEST(RuntimeClass, CreatesRegisteredClassesByName)
{
    // The caller owns the created object, so it goes straight into a unique_ptr.
    std::unique_ptr<CObject> disk(CRuntimeClass::CreateObject("CDisk"));
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->GetRuntimeClass(), RUNTIME_CLASS(CDisk));
    EXPECT_EQ(static_cast<CDisk*>(disk.get())->radius, -999.0f);  // constructed, not just allocated

    std::unique_ptr<CObject> mark(RUNTIME_CLASS(CMark)->CreateObject());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(static_cast<CMark*>(mark.get())->kind, 7);

    EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);  // known, but not creatable
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    // Names are matched with their case.
    EXPECT_EQ(CRuntimeClass::CreateObject("cdisk"), nullptr);
}

TEST(RuntimeClass, RecordsNameSizeSchemaAndBase)
{
    const CRuntimeClass* disk = RUNTIME_CLASS(CDisk);
    EXPECT_STREQ(disk->m_lpszClassName, "CDisk");
    EXPECT_EQ(disk->m_nObjectSize, int(sizeof(CDisk)));
    EXPECT_EQ(disk->m_wSchema, 0u);
    EXPECT_EQ(disk->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    // CObject ends the chain with a null base.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);

    CDisk d;
    CMark m;
    // Schema 0 is a valid schema and does not mark the class as not serializable.
    EXPECT_TRUE(d.IsSerializable());
    EXPECT_FALSE(m.IsSerializable());
}

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain)
{
    CDisk disk;
    const CObject& asObject = disk;
    EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(CDisk));
    EXPECT_TRUE(asObject.IsKindOf(RUNTIME_CLASS(CDisk)));
    EXPECT_TRUE(asObject.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(asObject.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(asObject.IsKindOf(RUNTIME_CLASS(CMark)));
    // The walk goes only upwards: a disk is a shape, but a shape is not a disk.
    CShape shape;
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CDisk)));
}

TEST(RuntimeClass, SerializeIsDispatchedThroughTheBase)
{
    CMemFile file;
    {
        CDisk disk;
        disk.radius = 2.5f;
        CArchive ar(&file, CArchive::store);
        static_cast<CObject&>(disk).Serialize(ar);
        // Closing flushes the archive, so the length check below sees the float's four bytes in
        // the file.
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 4u);
    file.SeekToBegin();
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CDisk"));
    CArchive ar(&file, CArchive::load);
    created->Serialize(ar);
    EXPECT_EQ(static_cast<CDisk*>(created.get())->radius, 2.5f);

    CMark mark;  // the base's Serialize takes nothing from the archive
    mark.Serialize(ar);
    // The disk's float used up the four bytes, so reading one more meets the end of the file.
    BYTE beyond;
    EXPECT_THROW(ar >> beyond, CArchiveException);
}

}  // namespace
