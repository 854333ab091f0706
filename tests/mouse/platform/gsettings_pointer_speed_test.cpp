// GNOME's pointer-speed key through the gsettings program, on the keyfile backend in the test's
// own configuration folder.
#include "mouse/platform/gsettings_pointer_speed.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class GSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("gsettings").isEmpty())
            GTEST_SKIP() << "gsettings is not installed";
        qputenv("GSETTINGS_BACKEND", "keyfile");
    }
    void TearDown() override { qunsetenv("GSETTINGS_BACKEND"); }

    // The key's value as the keyfile holds it, through gsettings itself.
    static QString keyValue() {
        QProcess p;
        p.start("gsettings", {"get", "org.gnome.desktop.peripherals.mouse", "speed"});
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

TEST(GSettingsMapping, SpeedsAndKeyValues) {
    struct Row {
        int speed;
        double key;
    };
    for (const Row& r : {Row{1, -0.9}, Row{5, -0.5}, Row{10, 0.0}, Row{11, 0.1}, Row{20, 1.0}}) {
        EXPECT_DOUBLE_EQ(GSettingsPointerSpeed::keyValue(r.speed), r.key) << r.speed;
        EXPECT_EQ(GSettingsPointerSpeed::speedOf(r.key), r.speed) << r.key;
    }
    EXPECT_EQ(GSettingsPointerSpeed::speedOf(-1.0), 1) << "the slowest key value is speed 1";
    EXPECT_EQ(GSettingsPointerSpeed::speedOf(0.34), 13);
    EXPECT_EQ(GSettingsPointerSpeed::speedOf(0.36), 14);
    EXPECT_EQ(GSettingsPointerSpeed::speedOf(5.0), 20);
    EXPECT_EQ(GSettingsPointerSpeed::speedOf(-1e300), 1);
}

TEST_F(GSettingsTest, SetAndGetRoundTripThroughTheKey) {
    GSettingsPointerSpeed pointer;
    EXPECT_EQ(pointer.get(), 10) << "the key's default";
    for (int speed : {1, 7, 10, 13, 20}) {
        ASSERT_EQ(pointer.set(speed), 0) << speed;
        EXPECT_EQ(pointer.get(), speed);
    }
    ASSERT_EQ(pointer.set(3), 0);
    EXPECT_DOUBLE_EQ(keyValue().toDouble(), -0.7);
}

TEST_F(GSettingsTest, SpeedsOutsideTheRangeAreRefusedAndChangeNothing) {
    GSettingsPointerSpeed pointer;
    ASSERT_EQ(pointer.set(15), 0);
    for (int speed : {0, -1, 21, 255})
        EXPECT_EQ(pointer.set(speed), EINVAL) << speed;
    EXPECT_EQ(pointer.get(), 15);
}

TEST_F(GSettingsTest, WithoutGSettingsNothingIsSetOrRead) {
    GSettingsPointerSpeed pointer(QDir::homePath() + "/no/gsettings");
    EXPECT_EQ(pointer.set(12), ENODEV);
    EXPECT_EQ(pointer.get(), 0);
}

TEST_F(GSettingsTest, ARefusingOrSilentGSettingsIsAFailure) {
    const QString fake = QDir::homePath() + "/fake-gsettings";
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho 'not a number'\nexit ${FAKE_EXIT:-1}\n");
    f.close();
    QFile::setPermissions(fake, QFile::permissions(fake) | QFileDevice::ExeUser);
    GSettingsPointerSpeed pointer(fake);
    EXPECT_EQ(pointer.set(12), EIO);
    EXPECT_EQ(pointer.get(), 0);
    qputenv("FAKE_EXIT", "0");
    EXPECT_EQ(pointer.set(12), 0);
    EXPECT_EQ(pointer.get(), 0) << "no number printed";
    qunsetenv("FAKE_EXIT");
}

}  // namespace
