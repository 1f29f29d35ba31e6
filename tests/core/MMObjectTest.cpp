// Managed objects (MMObject.cpp), the pointers that count them
// (MMPointer.h) and the collector.
#include "core/MMPointer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> deleted;

class Tracked : public MMObject {
public:
    explicit Tracked(std::string initialName) : name(std::move(initialName)) {}
    ~Tracked() override { deleted.push_back(name); }
    MMPointer<Tracked> other;
    std::string name;
};

class Collector : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start every test with an empty list and counting switched on.
        DeleteAllObjects();
        // DeleteAllObjects leaves this flag set, and pointers do not count while it is set, so it
        // has to be cleared after the call, not before.
        MMObject::collecting = false;
        deleted.clear();
    }
    void TearDown() override
    {
        DeleteAllObjects();
        MMObject::collecting = false;
    }
};

TEST_F(Collector, PointersKeepTheCountEqualToTheirNumber)
{
    Tracked* t = new Tracked("t");
    EXPECT_EQ(t->GetRefCount(), 0);
    {
        MMPointer<Tracked> a(t);
        MMPointer<Tracked> b(a);
        MMPointer<Tracked> c;
        c = b;
        EXPECT_EQ(t->GetRefCount(), 3);
        MMPointer<Tracked>& same = c;
        c = same; // self-assignment changes nothing
        EXPECT_EQ(t->GetRefCount(), 3);
        b = nullptr;
        EXPECT_EQ(t->GetRefCount(), 2);
        EXPECT_TRUE(b.IsNull());
        EXPECT_TRUE(a == c);
    }
    EXPECT_EQ(t->GetRefCount(), 0);
    EXPECT_TRUE(deleted.empty()) << "a release never deletes";
}

TEST_F(Collector, CollectGarbageDeletesOnlyUnreferencedObjects)
{
    new Tracked("never held");
    Tracked* dropped = new Tracked("dropped");
    {
        MMPointer<Tracked> p(dropped);
    }
    Tracked* over = new Tracked("over-released");
    over->Release();
    over->Release();
    // Releasing without a pointer takes the count below zero, and the object must still be
    // collected.
    EXPECT_EQ(over->GetRefCount(), -2);
    Tracked* held = new Tracked("held");
    MMPointer<Tracked> keep(held);
    Tracked* a = new Tracked("pair a");
    Tracked* b = new Tracked("pair b");
    // Each of the pair holds the other at a count of 1, so CollectGarbage never frees them,
    // although nothing else points to them.
    a->other = b;
    b->other = a;

    CollectGarbage();
    EXPECT_EQ(deleted, (std::vector<std::string>{"never held", "dropped", "over-released"}));
    // Left are the held object and the pair.
    EXPECT_EQ(MMObject::objectList.size(), 3u);

    deleted.clear();
    DeleteAllObjects();
    EXPECT_EQ(deleted, (std::vector<std::string>{"held", "pair a", "pair b"}));
    EXPECT_TRUE(MMObject::objectList.empty());
    EXPECT_TRUE(MMObject::collecting);
    // Counting stays off: the pointer's later release touches nothing.
    keep = nullptr;
}

TEST_F(Collector, OnePassDoesNotReconsiderEarlierObjects)
{
    // b is earlier in the list and is held only by c; deleting c releases b,
    // but the single pass has already passed it.
    Tracked* b = new Tracked("b");
    Tracked* c = new Tracked("c");
    c->other = b;
    CollectGarbage();
    EXPECT_EQ(deleted, (std::vector<std::string>{"c"}));
    // Deleting c destroyed its pointer member, which released b to zero too late for this pass.
    EXPECT_EQ(b->GetRefCount(), 0);
    CollectGarbage();
    EXPECT_EQ(deleted, (std::vector<std::string>{"c", "b"}));
}

TEST_F(Collector, DeleteAllObjectsOnEmptyListOnlySetsTheFlag)
{
    DeleteAllObjects();
    EXPECT_TRUE(MMObject::collecting);
    EXPECT_TRUE(deleted.empty());
}

} // namespace
