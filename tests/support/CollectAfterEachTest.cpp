// Deletes the managed objects a test created once it ends, as the program
// entry does at exit, so that one test's objects never reach the next and
// the leak checker sees none of them.
#include "core/MMObject.h"

#include <gtest/gtest.h>

namespace {

class CollectObjects : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        DeleteAllObjects();
        MMObject::collecting = false;
    }
};

struct Register {
    Register() { ::testing::UnitTest::GetInstance()->listeners().Append(new CollectObjects); }
} registerCollector;

} // namespace
