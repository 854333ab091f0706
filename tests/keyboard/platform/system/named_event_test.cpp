#include "keyboard/platform/system/named_event.h"

#include "keyboard/platform/system/format.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <semaphore.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const std::string user = ".u" + std::to_string(geteuid());
    EXPECT_EQ(NamedEvent::SystemName(name), "/" + Utf16ToUtf8(name) + user);
    EXPECT_EQ(NamedEvent::SystemName(u"a/b"), "/a_b" + user);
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

std::string FileBytes(const std::u16string& name) {
    std::ifstream in("/dev/shm/sem." + NamedEvent::SystemName(name).substr(1), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Another process opens a made event by name and signals it: the event is a process-shared
// semaphore, byte for byte the file sem_open makes.
TEST(NamedEvent, AnotherProcessOpensAndSignalsTheEventAsSemOpenMakesIt) {
    const std::u16string name = UniqueName("shared");
    const std::u16string reference = UniqueName("reference");
    NamedEvent event;
    ASSERT_TRUE(event.Create(name));
    sem_t* made = sem_open(NamedEvent::SystemName(reference).c_str(), O_CREAT | O_EXCL, 0600, 0);
    ASSERT_NE(made, SEM_FAILED);
    EXPECT_EQ(FileBytes(name).size(), sizeof(sem_t));
    EXPECT_EQ(FileBytes(name), FileBytes(reference));
    sem_close(made);
    sem_unlink(NamedEvent::SystemName(reference).c_str());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sem_t* s = sem_open(NamedEvent::SystemName(name).c_str(), 0);
        _exit(s != SEM_FAILED && sem_post(s) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    sem_t* s = sem_open(NamedEvent::SystemName(name).c_str(), 0);
    ASSERT_NE(s, SEM_FAILED);
    EXPECT_EQ(sem_trywait(s), 0) << "signalled once by the other process";
    EXPECT_EQ(sem_trywait(s), -1);
    sem_close(s);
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

// Another user's event of the same name (here one this user cannot open) is never met: each
// user's name carries the user's id, and only the user may open it.
TEST(NamedEvent, EachUserHasNamesOfItsOwnOnlyItCanOpen) {
    const std::u16string name = UniqueName("user");
    const std::string machineWide = "/" + Utf16ToUtf8(name);
    sem_t* other = sem_open(machineWide.c_str(), O_CREAT | O_EXCL, 0400, 0);
    ASSERT_NE(other, SEM_FAILED);
    sem_close(other);
    {
        NamedEvent event;
        ASSERT_TRUE(event.Create(name));
        EXPECT_NE(NamedEvent::SystemName(name), machineWide);
        struct stat st {};
        ASSERT_EQ(::stat(("/dev/shm/sem." + NamedEvent::SystemName(name).substr(1)).c_str(), &st),
                  0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_uid, geteuid());
    }
    EXPECT_FALSE(OpenableByName(name));
    sem_unlink(machineWide.c_str());
}

TEST(NamedEvent, RefusedNames) {
    NamedEvent event;
    EXPECT_FALSE(event.Create(u""));
    EXPECT_FALSE(event.Create(std::u16string(300, u'x')));
    EXPECT_FALSE(event.IsOpen());
}

}  // namespace

// Events a killed creator left behind go; those some process still has open, missing ones
// and other names stay.
TEST(NamedEvent, RemoveUnheldTakesOnlyTheNamesNobodyHasOpen) {
    const std::u16string left = UniqueName("left");
    const std::u16string held = UniqueName("held");
    const std::u16string other = UniqueName("other");
    const std::u16string missing = UniqueName("missing");
    // Made and closed without being removed, as by a creator that was killed.
    for (const std::u16string& name : {left, held, other}) {
        sem_t* s = sem_open(NamedEvent::SystemName(name).c_str(), O_CREAT | O_EXCL, 0600, 0);
        ASSERT_NE(s, SEM_FAILED);
        sem_close(s);
    }
    sem_t* holding = sem_open(NamedEvent::SystemName(held).c_str(), 0);
    ASSERT_NE(holding, SEM_FAILED);

    EXPECT_EQ(NamedEvent::RemoveUnheld({left, held, missing}), 1);
    EXPECT_FALSE(OpenableByName(left));
    EXPECT_TRUE(OpenableByName(held));
    EXPECT_TRUE(OpenableByName(other)) << "a name not asked for stays";
    EXPECT_FALSE(OpenableByName(missing));

    // Once nobody has it open, it goes too.
    sem_close(holding);
    EXPECT_EQ(NamedEvent::RemoveUnheld({held}), 1);
    EXPECT_FALSE(OpenableByName(held));
    sem_unlink(NamedEvent::SystemName(other).c_str());
}
