#include "keyboard/platform/system/ini_file.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

std::string TempPath(const std::string& name) {
    return std::string(std::getenv("HOME")) + "/" + name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::u16string U(const std::string& s) {
    return Utf8ToUtf16(s);
}

const char kFixture[] =
    "; skin of the main dialog\n"
    "top=outside any section\n"
    "[SCREEN]\n"
    "Main = main.jpg \n"
    "Mask=\"mask.bmp\"\n"
    "Link='https://example.org/a b'\n"
    "Half=\"quoted\n"
    "Mixed=\"a'\n"
    "Inner=a \"b\" c\n"
    "Empty=\n"
    "Blank=   \n"
    "Quotes=\"\"\n"
    "Comment=value ; not a comment\n"
    "Dup=first\n"
    "dup=second\n"
    "Equals=a=b=c\n"
    "NoEquals\n"
    "  Indented  =  yes  \n"
    ";Hidden=comment\n"
    "Long=0123456789\n"
    "Texto=Configuração\n"
    "[  Spaced Section  ]\n"
    "k=spaced\n"
    "[screen]\n"
    "Main=second section\n"
    "Only=in second\n"
    "[BUTTONINFO]\n"
    "KEY_001=10,20,30,40\n";

struct ReadCase {
    const char* what;
    const char16_t* section;
    const char16_t* key;
    const char16_t* def;
    size_t size;
    const char16_t* expected;
};

TEST(IniReadString, FollowsPrivateProfileRules) {
    const std::string path = TempPath("rules.ini");
    WriteBytes(path, kFixture);
    const std::u16string file = U(path);
    const ReadCase cases[] = {
        {"plain value, blanks trimmed", u"SCREEN", u"Main", u"#", 260, u"main.jpg"},
        {"section in other case", u"screen", u"Main", u"#", 260, u"main.jpg"},
        {"key in other case", u"SCREEN", u"mAiN", u"#", 260, u"main.jpg"},
        {"double quotes stripped", u"SCREEN", u"Mask", u"#", 260, u"mask.bmp"},
        {"single quotes stripped", u"SCREEN", u"Link", u"#", 260, u"https://example.org/a b"},
        {"unmatched quote kept", u"SCREEN", u"Half", u"#", 260, u"\"quoted"},
        {"different quotes kept", u"SCREEN", u"Mixed", u"#", 260, u"\"a'"},
        {"inner quotes kept", u"SCREEN", u"Inner", u"#", 260, u"a \"b\" c"},
        {"empty value is not the default", u"SCREEN", u"Empty", u"#Error", 260, u""},
        {"blank value is empty", u"SCREEN", u"Blank", u"#Error", 260, u""},
        {"empty quotes give empty", u"SCREEN", u"Quotes", u"#Error", 260, u""},
        {"no inline comments", u"SCREEN", u"Comment", u"#", 260, u"value ; not a comment"},
        {"first duplicate key wins", u"SCREEN", u"DUP", u"#", 260, u"first"},
        {"value holds further =", u"SCREEN", u"Equals", u"#", 260, u"a=b=c"},
        {"line without = is no key", u"SCREEN", u"NoEquals", u"#Error", 260, u"#Error"},
        {"indented key", u"SCREEN", u"Indented", u"#", 260, u"yes"},
        {"comment line is no key", u"SCREEN", u";Hidden", u"#Error", 260, u"#Error"},
        {"key outside sections is not found", u"", u"top", u"#Error", 260, u"#Error"},
        {"first duplicate section wins", u"SCREEN", u"Only", u"#Error", 260, u"#Error"},
        {"section name trimmed", u"Spaced Section", u"k", u"#", 260, u"spaced"},
        {"missing key gives default", u"SCREEN", u"Nothing", u"#Error", 260, u"#Error"},
        {"missing section gives default", u"NOPE", u"Main", u"1,1,1,1,x", 260, u"1,1,1,1,x"},
        {"default loses trailing blanks", u"NOPE", u"Main", u"dflt  \t", 260, u"dflt"},
        {"cut to size - 1", u"SCREEN", u"Long", u"#", 4, u"012"},
        {"exact fit", u"SCREEN", u"Long", u"#", 11, u"0123456789"},
        {"default cut too", u"NOPE", u"x", u"#Error", 3, u"#E"},
        {"size 1 gives empty", u"SCREEN", u"Long", u"#", 1, u""},
        {"non-ASCII value", u"SCREEN", u"Texto", u"#", 260, u"Configuração"},
        {"non-ASCII value cut in units", u"SCREEN", u"Texto", u"#", 12, u"Configuraçã"},
        {"last section", u"BUTTONINFO", u"KEY_001", u"#", 260, u"10,20,30,40"},
    };
    for (const ReadCase& c : cases) {
        char16_t buffer[300];
        std::fill(std::begin(buffer), std::end(buffer), u'?');
        size_t n = IniReadString(file, c.section, c.key, c.def, buffer, c.size);
        EXPECT_EQ(std::u16string(buffer), c.expected) << c.what;
        EXPECT_EQ(n, std::u16string_view(c.expected).size()) << c.what;
        EXPECT_EQ(buffer[c.size], u'?') << c.what << ": wrote past the buffer";
        EXPECT_EQ(IniReadString(file, c.section, c.key, c.def, c.size), c.expected) << c.what;
        EXPECT_EQ(IniReadKeptString(file, c.section, c.key, c.def, c.size), c.expected)
            << c.what << " (kept copy)";
    }
}

// Lookups in one document answer from its lines as they are after each edit.
TEST(IniDocument, LookupsFollowEveryEdit) {
    IniDocument document;
    document.Parse("[Mode0]\nTool=1\n[Ärger]\nSchlüssel=a\n[mode0]\nLater=x\n");
    EXPECT_EQ(document.Get(u"MODE0", u"tool"), std::u16string(u"1"));
    EXPECT_EQ(document.Get(u"ärger", u"SCHLüSSEL"), std::u16string(u"a"));
    EXPECT_EQ(document.Get(u"Mode0", u"Later"), std::nullopt);  // in the later duplicate
    EXPECT_FALSE(document.HasSection(u"Mode1"));

    ASSERT_TRUE(document.Set(u"Mode0", u"Later", u"y"));
    ASSERT_TRUE(document.Set(u"Mode0", u"TOOL", u"2"));
    ASSERT_TRUE(document.Set(u"Mode1", u"Tool", u"3"));
    ASSERT_TRUE(document.AddSection(u"Empty"));
    EXPECT_EQ(document.Get(u"Mode0", u"Later"), std::u16string(u"y"));
    EXPECT_EQ(document.Get(u"Mode0", u"Tool"), std::u16string(u"2"));
    EXPECT_EQ(document.Get(u"Mode1", u"Tool"), std::u16string(u"3"));
    EXPECT_TRUE(document.HasSection(u"empty"));
    EXPECT_EQ(document.Get(u"Empty", u"Tool"), std::nullopt);

    const IniDocument copy = document;
    document.Parse("[Mode0]\nTool=9\n");
    EXPECT_EQ(document.Get(u"Mode0", u"Tool"), std::u16string(u"9"));
    EXPECT_FALSE(document.HasSection(u"Mode1"));
    EXPECT_EQ(copy.Get(u"Mode0", u"Tool"), std::u16string(u"2"));
    EXPECT_EQ(copy.Get(u"Mode1", u"Tool"), std::u16string(u"3"));
}

// The kept copy never answers with a file's old contents: whoever changed the file, it is read
// again; a file that cannot be read gives the default until it can.
TEST(IniReadKeptString, ReadsTheFileAgainOnceItChanged) {
    const std::string path = TempPath("kept.ini");
    const std::u16string file = U(path);
    const auto read = [&] { return IniReadKeptString(file, u"SCREEN", u"Main", u"#Error", 260); };
    EXPECT_EQ(read(), u"#Error") << "missing file";
    WriteBytes(path, "[SCREEN]\nMain=a.jpg\n");
    EXPECT_EQ(read(), u"a.jpg") << "file made after a read that found none";
    EXPECT_EQ(read(), u"a.jpg");
    ASSERT_TRUE(IniWriteString(file, u"SCREEN", u"Main", u"b.jpg"));
    EXPECT_EQ(read(), u"b.jpg") << "written by this process";
    // Another writer, in place (the inode stays) and at once: within the file system's clock
    // tick only the size tells.
    {
        std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(std::string("[SCREEN]\nMain=").size()));
        out << "cc.jpg\n";
    }
    EXPECT_EQ(read(), u"cc.jpg") << "changed in place by another writer";
    WriteBytes(path + ".next", "[SCREEN]\nMain=d.jpg\n");
    ASSERT_EQ(std::rename((path + ".next").c_str(), path.c_str()), 0);
    EXPECT_EQ(read(), u"d.jpg") << "replaced by a rename";
    std::filesystem::remove(path);
    EXPECT_EQ(read(), u"#Error") << "removed";
}

TEST(IniReadString, MissingFileOrZeroSize) {
    const std::u16string missing = U(TempPath("no/such.ini"));
    EXPECT_EQ(IniReadString(missing, u"TEXT", u"A", u"#Error", 260), u"#Error");
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(IniReadString(missing, u"TEXT", u"A", u"#Error", buffer, 0), 0u);
    EXPECT_EQ(buffer[0], u'x');
    // A folder in place of the file reads as missing as well.
    EXPECT_EQ(IniReadString(U(std::getenv("HOME")), u"TEXT", u"A", u"d", 260), u"d");
}

TEST(IniReadString, AcceptsByteOrderMarksAndCrLf) {
    const std::string utf8 = TempPath("bom8.ini");
    WriteBytes(utf8, "\xEF\xBB\xBF[TEXT]\r\nA=Olá\r\n");
    EXPECT_EQ(IniReadString(U(utf8), u"TEXT", u"A", u"#", 260), u"Olá");

    const std::string utf16 = TempPath("bom16.ini");
    std::u16string text = u"[TEXT]\r\nA=Olá \U0001F600\r\nB=2\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    WriteBytes(utf16, bytes);
    EXPECT_EQ(IniReadString(U(utf16), u"text", u"a", u"#", 260), u"Olá \U0001F600");
    // A cut never leaves half a surrogate pair behind.
    EXPECT_EQ(IniReadString(U(utf16), u"TEXT", u"A", u"#", 6), u"Olá ");
    // Written back in its own encoding, the rest kept.
    ASSERT_TRUE(IniWriteString(U(utf16), u"TEXT", u"B", u"três"));
    std::string after = ReadBytes(utf16);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(IniReadString(U(utf16), u"TEXT", u"B", u"#", 260), u"três");
    EXPECT_EQ(IniReadString(U(utf16), u"TEXT", u"A", u"#", 260), u"Olá \U0001F600");
}

TEST(IniWriteString, EditsInPlaceKeepingCommentsAndOrder) {
    const std::string path = TempPath("edit.ini");
    WriteBytes(path,
               "; user modes\n"
               "[PRESENTMODE]\n"
               "mode=0\n"
               "\n"
               "[Mode0]\n"
               "; colours\n"
               "tool = 0\n"
               "jcolor=0,0,0\n"
               "\n"
               "[Mode1]\n"
               "tool=1\n");
    const std::u16string file = U(path);
    ASSERT_TRUE(IniWriteString(file, u"mode0", u"TOOL", u"2"));       // replaces the first line
    ASSERT_TRUE(IniWriteString(file, u"Mode0", u"color", u"1,2,3"));  // new key ends the section
    ASSERT_TRUE(IniWriteString(file, u"Mode2", u"tool", u"0"));       // new section at the end
    EXPECT_EQ(ReadBytes(path),
              "; user modes\n"
              "[PRESENTMODE]\n"
              "mode=0\n"
              "\n"
              "[Mode0]\n"
              "; colours\n"
              "TOOL=2\n"
              "jcolor=0,0,0\n"
              "color=1,2,3\n"
              "\n"
              "[Mode1]\n"
              "tool=1\n"
              "[Mode2]\n"
              "tool=0\n");
}

TEST(IniWriteString, KeepsLineEndingsAndMissingFinalNewline) {
    const std::string path = TempPath("crlf.ini");
    WriteBytes(path, "[A]\r\nx=1\r\n[B]\r\ny=2");
    ASSERT_TRUE(IniWriteString(U(path), u"A", u"x", u"9"));
    ASSERT_TRUE(IniWriteString(U(path), u"B", u"z", u"3"));
    EXPECT_EQ(ReadBytes(path), "[A]\r\nx=9\r\n[B]\r\ny=2\r\nz=3");
}

TEST(IniWriteString, CreatesTheFileButNotTheFolder) {
    const std::string path = TempPath("new.ini");
    ASSERT_TRUE(IniWriteString(U(path), u"MODENAME", u"0", u"Modo 1"));
    EXPECT_EQ(ReadBytes(path), "[MODENAME]\n0=Modo 1\n");
    EXPECT_FALSE(IniWriteString(U(TempPath("missing/new.ini")), u"S", u"k", u"v"));
    EXPECT_FALSE(std::filesystem::exists(TempPath("missing")));
}

TEST(IniWriteString, NeverWritesLineBreaksOrUnreadableNames) {
    const std::string path = TempPath("hostile.ini");
    WriteBytes(path, "[S]\nk=old\n[Other]\nsecret=1\n");
    const std::u16string file = U(path);
    ASSERT_TRUE(IniWriteString(file, u"S", u"k", u"line1\r\n[Other]\nsecret=2"));
    EXPECT_EQ(IniReadString(file, u"S", u"k", u"#", 260), u"line1  [Other] secret=2");
    EXPECT_EQ(IniReadString(file, u"Other", u"secret", u"#", 260), u"1");

    EXPECT_FALSE(IniWriteString(file, u"S", u"a\nb", u"v"));
    EXPECT_FALSE(IniWriteString(file, u"S", u"a=b", u"v"));
    EXPECT_FALSE(IniWriteString(file, u"S", u"[x", u"v"));
    EXPECT_FALSE(IniWriteString(file, u"S", u";x", u"v"));
    EXPECT_FALSE(IniWriteString(file, u"S", u"", u"v"));
    EXPECT_FALSE(IniWriteString(file, u"S", u"  ", u"v"));
    EXPECT_FALSE(IniWriteString(file, u"a]b", u"k", u"v"));
    EXPECT_FALSE(IniWriteString(file, u"a\rb", u"k", u"v"));
    EXPECT_EQ(ReadBytes(path), "[S]\nk=line1  [Other] secret=2\n[Other]\nsecret=1\n");
}

std::string Utf16LeFile(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

TEST(IniWriteString, KeepsEveryByteOfTheLinesItDoesNotChange) {
    struct Case {
        const char* what;
        std::string before;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        std::string after;
    };
    const std::u16string lone = u"x=\xD800 \xDC01\xDC00\xD800";  // unpaired surrogates
    const Case cases[] = {
        {"UTF-16LE, unpaired surrogates elsewhere",
         Utf16LeFile(u"[A]\r\n" + lone + u"\r\n[B]\r\ny=1\r\n"), u"B", u"y", u"2",
         Utf16LeFile(u"[A]\r\n" + lone + u"\r\n[B]\r\ny=2\r\n")},
        {"UTF-16LE, odd last byte", Utf16LeFile(u"[B]\r\ny=1\r\n") + "Z", u"B", u"z", u"3",
         Utf16LeFile(u"[B]\r\ny=1\r\nz=3\r\n") + "Z"},
        {"UTF-16LE, an odd byte alone, lines added before it", Utf16LeFile(u"") + ",", u"B", u"y",
         u"2", Utf16LeFile(u"[B]\ny=2\n") + ","},
        {"UTF-16LE, new section after a line without its end", Utf16LeFile(u"[A]\r\nx=1"), u"B",
         u"y", u"2", Utf16LeFile(u"[A]\r\nx=1\r\n[B]\r\ny=2")},
        {"UTF-8, each line keeps its own ending", "[A]\nx=1\r\n[B]\ny=1\n\n", u"B", u"y", u"2",
         "[A]\nx=1\r\n[B]\ny=2\n\n"},
        {"UTF-8, malformed bytes elsewhere", "[A]\nx=\xC3\x28\xFF\n[B]\r\ny=1\r", u"B", u"y", u"2",
         "[A]\nx=\xC3\x28\xFF\n[B]\r\ny=2\r"},
        {"UTF-8, an added line after a lone CR at the end", "[B]\r\ny=1\r", u"B", u"z", u"2",
         "[B]\r\ny=1\r\nz=2"},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath("bytes.ini");
        WriteBytes(path, c.before);
        ASSERT_TRUE(IniWriteString(U(path), c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(ReadBytes(path), c.after) << c.what;
        EXPECT_EQ(IniReadString(U(path), c.section, c.key, u"#", 260), c.value) << c.what;
    }
}

TEST(IniWriteString, BlanksAroundNamesAreIgnoredOnWriteAndLookup) {
    const std::string path = TempPath("blanks.ini");
    WriteBytes(path, "[  Mode0 ]\n  tool =1\n");
    const std::u16string file = U(path);
    ASSERT_TRUE(IniWriteString(file, u" Mode0", u"tool\t", u"2"));
    ASSERT_TRUE(IniWriteString(file, u"\tMode1 ", u" color ", u"1,2,3"));
    ASSERT_TRUE(IniWriteString(file, u"Mode1", u"color", u"4,5,6"));
    ASSERT_TRUE(IniWriteString(file, u" Mode1 ", u" color", u"7,8,9"));
    EXPECT_EQ(ReadBytes(path), "[  Mode0 ]\ntool=2\n[Mode1]\ncolor=7,8,9\n");
    EXPECT_EQ(IniReadString(file, u"Mode0", u"tool", u"#", 260), u"2");
    EXPECT_EQ(IniReadString(file, u" Mode1\t", u"\tcolor ", u"#", 260), u"7,8,9");
}

// Refuses the temporary file of every write while set.
int RefuseTemporary(WriteStep step) {
    return step == WriteStep::CreateTemporary ? ENOSPC : 0;
}

TEST(IniWriteString, NoRoomForTheTemporaryKeepsTheOldFile) {
    const std::string path = TempPath("full.ini");
    std::string old = "[S]\n";
    for (int i = 0; i < 2000; ++i)
        old += "key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
    WriteBytes(path, old);
    SetWriteFaultHookForTesting(RefuseTemporary);
    const bool written = IniWriteString(U(path), u"S", u"key7", u"new");
    const int error = errno;
    SetWriteFaultHookForTesting(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_TRUE(ReadBytes(path) == old) << "the old file was changed";
}

TEST(IniWriteString, KeepsPermissionsAndFollowsSymlinks) {
    const std::string real = TempPath("real.ini");
    const std::string link = TempPath("link.ini");
    WriteBytes(real, "[S]\nk=1\n");
    chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(IniWriteString(U(link), u"S", u"k", u"2"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "[S]\nk=2\n");
    struct stat st;
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left behind.
    for (auto& e : std::filesystem::directory_iterator(std::getenv("HOME")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(IniWriteString, ConcurrentWritersLoseNothing) {
    const std::u16string file = U(TempPath("threads.ini"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &file] {
            for (int i = 0; i < 25; ++i) {
                std::u16string key = U("k" + std::to_string(t) + "_" + std::to_string(i));
                IniWriteString(file, u"S", key, key);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            std::u16string key = U("k" + std::to_string(t) + "_" + std::to_string(i));
            EXPECT_EQ(IniReadString(file, u"S", key, u"#", 260), key);
        }
    }
}

}  // namespace
