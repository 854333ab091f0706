#include "keyboard/platform/system/named_event.h"

#include "keyboard/platform/system/format.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>
#include <string>

namespace {

std::u16string UniqueName(const char* tag) {
    return Utf8ToUtf16("ZarvexTest_" + std::to_string(getpid()) + "_" + tag);
}

bool OpenableByName(const std::u16string& name) {
    sem_t* s = sem_open(NamedEvent::SystemName(name).c_str(), 0);
    if (s == SEM_FAILED)
        return false;
    sem_close(s);
    return true;
}

TEST(NamedEvent, ExistsByNameWhileOpenAndIsNotSignalled) {
    const std::u16string name = UniqueName("a");
    EXPECT_EQ(NamedEvent::SystemName(name), "/" + Utf16ToUtf8(name));
    EXPECT_EQ(NamedEvent::SystemName(u"a/b"), "/a_b");
    {
        NamedEvent event;
        ASSERT_TRUE(event.Create(name));
        EXPECT_TRUE(event.IsOpen());
        EXPECT_TRUE(OpenableByName(name));
        sem_t* s = sem_open(NamedEvent::SystemName(name).c_str(), 0);
        ASSERT_NE(s, SEM_FAILED);
        EXPECT_EQ(sem_trywait(s), -1);  // created not signalled
        sem_close(s);
    }
    EXPECT_FALSE(OpenableByName(name));  // the creator removed the name
}

TEST(NamedEvent, SecondCreateOpensTheSameEventAndLeavesTheName) {
    const std::u16string name = UniqueName("b");
    NamedEvent first;
    ASSERT_TRUE(first.Create(name));
    {
        NamedEvent second;
        ASSERT_TRUE(second.Create(name));
    }
    EXPECT_TRUE(OpenableByName(name));
    first.Close();
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(OpenableByName(name));
    first.Close();  // closing twice is harmless
}

TEST(NamedEvent, RefusedNames) {
    NamedEvent event;
    EXPECT_FALSE(event.Create(u""));
    EXPECT_FALSE(event.Create(std::u16string(300, u'x')));
    EXPECT_FALSE(event.IsOpen());
}

}  // namespace
