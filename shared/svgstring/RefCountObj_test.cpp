/*
 * Follows the count across the limits that Exists and IsShared test, with a flag set by the
 * destructor to show the moment of deletion.
 */
#include <gtest/gtest.h>

#include "RefCountObj.h"

namespace {

class Counted : public RefCountObj {
public:
    explicit Counted(bool* deleted) : m_deleted(deleted) {}
    ~Counted() override { *m_deleted = true; }

private:
    // Points outside the object, so the flag can still be read after the deletion.
    bool* m_deleted;
};

TEST(RefCountObj, LastReferenceDeletes)
{
    bool deleted = false;
    Counted* object = new Counted(&deleted);
    EXPECT_FALSE(object->Exists());
    object->AddReference();
    EXPECT_TRUE(object->Exists());
    EXPECT_FALSE(object->IsShared());
    object->AddReference();
    EXPECT_TRUE(object->IsShared());
    object->RemoveReference();
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(object->IsShared());
    object->RemoveReference();
    EXPECT_TRUE(deleted);
}

TEST(RefCountObj, CopiesStartUnreferencedAndAssignmentKeepsTheCount)
{
    bool deletedA = false, deletedB = false;
    // Lives on the stack, so its references are never given back: reaching zero would delete it.
    Counted a(&deletedA);
    a.AddReference();
    a.AddReference();
    Counted copy(a);
    EXPECT_FALSE(copy.Exists());

    Counted b(&deletedB);
    b.AddReference();
    // The count of b stays 1 although a has 2.
    b = a;
    EXPECT_TRUE(b.Exists());
    EXPECT_FALSE(b.IsShared());
    a = copy;
    EXPECT_TRUE(a.IsShared());
}

} // namespace
