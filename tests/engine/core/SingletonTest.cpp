/*
 * Checks that singletons are created on first access, register in one destroy list and are
 * destroyed in reverse order of creation. Each destructor appends its tag to a shared string,
 * which shows the order.
 */
#include "engine/core/Singleton.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_destroyed;

// Each tag makes a separate class with an instance of its own, so one template supplies as many
// singletons as a test needs.
template <char Tag>
struct Managed : Singleton<Managed<Tag>> {
    virtual ~Managed() { g_destroyed += Tag; }
    virtual void Touch() {}
};

TEST(SingletonTest, DestroysLastCreatedFirstAndCanBeMadeAgain)
{
    g_destroyed.clear();
    EXPECT_FALSE(Managed<'A'>::Exists());
    Managed<'A'>::Instance();
    Managed<'B'>::Instance();
    Managed<'C'>::Instance();
    EXPECT_TRUE(Managed<'B'>::Exists());
    SingletonDestroyList::Get().DestroyAll();
    EXPECT_EQ(g_destroyed, "CBA");
    EXPECT_FALSE(Managed<'A'>::Exists());

    // After the run an accessor makes a fresh instance, registered again.
    Managed<'A'>::Instance();
    EXPECT_FALSE(SingletonDestroyList::Get().IsEmpty());
    SingletonDestroyList::Get().DestroyAll();
    EXPECT_EQ(g_destroyed, "CBAA");
}

struct Reviver : Singleton<Reviver> {
    // Creates another singleton while DestroyAll is running, so the list must allow additions
    // during the run and go on until it is empty.
    virtual ~Reviver() { Managed<'R'>::Instance(); }
};

TEST(SingletonTest, ASingletonMadeDuringTheRunIsDestroyedInTheSameRun)
{
    g_destroyed.clear();
    Reviver::Instance();
    SingletonDestroyList::Get().DestroyAll();
    EXPECT_EQ(g_destroyed, "R");
    EXPECT_TRUE(SingletonDestroyList::Get().IsEmpty());
}

} // namespace
