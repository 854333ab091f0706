// The XDG default applications on a folder tree of the test's own: which desktop entry handles a
// type, in which order the lists count, and what the desktop links start.
#include "mouse/platform/xdg_default_apps.h"

#include "mouse/platform/xdg_desktop_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

namespace {

void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text.toUtf8());
}

// Sets an environment variable for the object's life.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<QByteArray> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = QByteArray(old);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

class XdgTest : public ::testing::Test {
protected:
    const QString home = QDir::homePath();
    const QString configHome = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    const QString sysConfig = home + "/sys/etc/xdg";
    const QString sysData1 = home + "/sys/local/share";
    const QString sysData2 = home + "/sys/share";
    EnvVar configDirs{"XDG_CONFIG_DIRS", sysConfig.toLocal8Bit()};
    EnvVar dataDirs{"XDG_DATA_DIRS", (sysData1 + ":relative/share:" + sysData2).toLocal8Bit()};
    EnvVar desktop{"XDG_CURRENT_DESKTOP", std::nullopt};

    void entry(const QString& dataFolder, const QString& relative, const QString& exec,
               const QString& extra = {}) {
        writeFile(dataFolder + "/applications/" + relative,
                  "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\n" + extra);
    }
};

TEST_F(XdgTest, FoldersFollowTheBaseDirectoryVariables) {
    EXPECT_EQ(xdg::configFolders(), QStringList({configHome, sysConfig}));
    EXPECT_EQ(xdg::dataFolders(), QStringList({dataHome, sysData1, sysData2}));
    EnvVar noDirs("XDG_DATA_DIRS", std::nullopt);
    EnvVar relativeHome("XDG_DATA_HOME", QByteArray("relative"));
    EXPECT_EQ(xdg::dataFolders(),
              QStringList({home + "/.local/share", "/usr/local/share", "/usr/share"}));
}

TEST_F(XdgTest, ListsCountUserFirstAndDesktopSpecificBeforeGeneral) {
    EnvVar gnome("XDG_CURRENT_DESKTOP", QByteArray("ubuntu:GNOME"));
    const QStringList files = xdg::mimeappsListFiles();
    ASSERT_GE(files.size(), 6);
    EXPECT_EQ(files.mid(0, 3),
              QStringList({configHome + "/ubuntu-mimeapps.list",
                           configHome + "/gnome-mimeapps.list", configHome + "/mimeapps.list"}));
    EXPECT_EQ(files.mid(3, 3),
              QStringList({sysConfig + "/ubuntu-mimeapps.list", sysConfig + "/gnome-mimeapps.list",
                           sysConfig + "/mimeapps.list"}));
    EXPECT_EQ(files.back(), sysData2 + "/applications/mimeapps.list");

    entry(sysData2, "usermail.desktop", "usermail %u");
    entry(sysData2, "gnomemail.desktop", "gnomemail %u");
    entry(sysData2, "sysmail.desktop", "sysmail %u");
    const QString type = "x-scheme-handler/mailto";
    writeFile(sysConfig + "/mimeapps.list",
              "[Default Applications]\n" + type + "=sysmail.desktop\n");
    EXPECT_EQ(xdg::defaultApplication(type), "sysmail.desktop");
    writeFile(configHome + "/mimeapps.list",
              "[Default Applications]\n" + type + "=usermail.desktop;\n");
    EXPECT_EQ(xdg::defaultApplication(type), "usermail.desktop");
    writeFile(configHome + "/gnome-mimeapps.list",
              "# desktop's own\n[Default Applications]\n" + type + " = gnomemail.desktop\n");
    EXPECT_EQ(xdg::defaultApplication(type), "gnomemail.desktop");
}

TEST_F(XdgTest, DefaultIsTheFirstInstalledEntryNamed) {
    const QString type = "x-scheme-handler/mailto";
    entry(dataHome, "second.desktop", "second");
    entry(sysData1, "third.desktop", "third");
    writeFile(configHome + "/mimeapps.list",
              "[Added Associations]\n" + type + "=third.desktop\n" +  //
                  "[Default Applications]\n" + type +
                  "=gone.desktop;../x.desktop;second.desktop\n" +
                  "x-scheme-handler/http=third.desktop\n");
    EXPECT_EQ(xdg::defaultApplication(type), "second.desktop");
    EXPECT_EQ(xdg::defaultApplication("x-scheme-handler/http"), "third.desktop");
    EXPECT_EQ(xdg::defaultApplication("x-scheme-handler/ftp"), "");
    EXPECT_EQ(xdg::defaultApplication(""), "");
}

TEST_F(XdgTest, WithoutADefaultTheAssociationsAndCachesServe) {
    const QString type = "x-scheme-handler/mailto";
    entry(sysData2, "added.desktop", "added");
    entry(sysData2, "cached.desktop", "cached");
    entry(sysData2, "removed.desktop", "removed");
    writeFile(sysData2 + "/applications/mimeinfo.cache",
              "[MIME Cache]\n" + type + "=removed.desktop;cached.desktop;\n");
    writeFile(configHome + "/mimeapps.list",
              "[Removed Associations]\n" + type + "=removed.desktop\n");
    EXPECT_EQ(xdg::defaultApplication(type), "cached.desktop");
    writeFile(sysConfig + "/mimeapps.list", "[Added Associations]\n" + type + "=added.desktop\n");
    EXPECT_EQ(xdg::defaultApplication(type), "added.desktop");
}

TEST_F(XdgTest, DesktopEntriesAreFoundByTheirIds) {
    entry(sysData2, "org/example/Mail.desktop", "nested");
    entry(sysData2, "kde-mail.desktop", "flat");
    entry(sysData1, "hidden.desktop", "hidden", "Hidden=true\n");
    entry(sysData2, "hidden.desktop", "shadowed");
    entry(sysData2, "tryexec.desktop", "x", "TryExec=/nonexistent/program\n");
    entry(sysData2, "tryexec-ok.desktop", "x", "TryExec=sh\n");
    writeFile(home + "/outside.desktop", "[Desktop Entry]\nExec=outside\n");

    EXPECT_EQ(xdg::desktopEntryFile("org-example-Mail.desktop"),
              sysData2 + "/applications/org/example/Mail.desktop");
    EXPECT_EQ(xdg::desktopEntryFile("kde-mail.desktop"),
              sysData2 + "/applications/kde-mail.desktop");
    EXPECT_EQ(xdg::desktopEntryFile("hidden.desktop"), "") << "the first one found decides";
    EXPECT_EQ(xdg::desktopEntryFile("tryexec.desktop"), "");
    EXPECT_EQ(xdg::desktopEntryFile("tryexec-ok.desktop"),
              sysData2 + "/applications/tryexec-ok.desktop");
    for (const char* id : {"../../outside.desktop", "sub/x.desktop", ".desktop", "mail", ""})
        EXPECT_EQ(xdg::desktopEntryFile(id), "") << id;
}

TEST_F(XdgTest, EntryValuesDecodeTheirEscapes) {
    const QString file = dataHome + "/applications/v.desktop";
    writeFile(file,
              "[Other Group]\nExec=wrong\n"
              "[Desktop Entry]\n"
              "Name[de]=Post\nExec = \"/opt/My\\sMail/mail\" a\\tb \\\\x \\q\nExec=second\n");
    EXPECT_EQ(xdg::desktopEntryValue(file, "Exec"), "\"/opt/My Mail/mail\" a\tb \\x \\q");
    EXPECT_EQ(xdg::desktopEntryValue(file, "Name"), "");
    EXPECT_EQ(xdg::desktopEntryValue(file + ".missing", "Exec"), "");
}

TEST_F(XdgTest, MailCommandIsTheHandlersExecLine) {
    XdgDesktopLinks links;
    EXPECT_EQ(links.mailCommand(), "");
    entry(dataHome, "mail.desktop", "\"/opt/Mail\\sApp/mail\" -compose %u");
    writeFile(configHome + "/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n");
    EXPECT_EQ(links.mailCommand(), "\"/opt/Mail App/mail\" -compose %u");
}

// A program that writes its arguments, one a line, into a file; shows what was started.
QString argumentRecorder(const QString& folder) {
    const QString script = folder + "/recorder.sh";
    // Written aside and renamed, so that the record appears whole.
    writeFile(script,
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
              "mv \"$0.tmp\" \"$0.out\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeUser);
    return script;
}

// The recorder's whole record once it is there; at most 20 s.
QString waitForFile(const QString& path) {
    for (int i = 0; i < 2000; ++i) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(not started)";
}

TEST_F(XdgTest, BrowserHomeStartsTheBrowserWithItsFixedArgumentsOnly) {
    XdgDesktopLinks links;
    EXPECT_FALSE(links.openBrowserHome()) << "no browser set";
    const QString recorder = argumentRecorder(home + "/bin");
    entry(dataHome, "browser.desktop",
          "\"" + recorder + "\" --new-window \"a b\" ;$(touch\\s" + home + "/pwned) %u");
    writeFile(configHome + "/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/https=browser.desktop\n");
    ASSERT_TRUE(links.openBrowserHome()) << "https serves when http has no browser";
    EXPECT_EQ(waitForFile(recorder + ".out"), "--new-window\na b\n;$(touch\n" + home + "/pwned)\n");
    EXPECT_FALSE(QFileInfo::exists(home + "/pwned"));
}

TEST_F(XdgTest, StartDetachedRunsExactlyTheArguments) {
    XdgDesktopLinks links;
    const QString recorder = argumentRecorder(home + "/bin");
    ASSERT_TRUE(links.startDetached(recorder, {"-a", "b c", "", "$HOME"}));
    EXPECT_EQ(waitForFile(recorder + ".out"), "-a\nb c\n\n$HOME\n");
    EXPECT_FALSE(links.startDetached("", {}));
    EXPECT_FALSE(links.startDetached(home + "/no/such/program", {}));
}

}  // namespace
