/*
 * Checks that a parameter set writes and reads its configuration file. SaveToFile emits a
 * [SETTING] section of P<code>=<text> rows in walk order, then [HEAD] with MODEL. LoadFromFile,
 * LoadParam and ReadFileModelCode read that file back. A load can fail on a wrong model, a cut or
 * oversized file, a path that cannot be opened, or a value the set refuses; in each case the set's
 * rows must stay as they were, which the tests check by comparing Rows before and after. A failing
 * save must leave the old file and no other file behind. Two small subclasses each override one
 * method to cause a refused value and embedded line ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/private_exception.h"
#include "model/rtd/par_type_r.h"
#include "support/par_probe.h"
#include "support/temp_folder.h"

namespace {

// Renders each walk row's value as text in walk order, so two sets compare equal when every
// displayed value matches.
std::vector<std::string> Rows(const CParBase& set) {
    std::vector<std::string> rows;
    for (int32_t code : set.GetWalkCodes()) rows.push_back(set.GetValueString(code));
    return rows;
}

// The lines of a text whose every line ends in CR LF; a text that does not gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    for (size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(text.substr(pos, end - pos));
    // Bytes after the last CR LF leave pos short of the end: for "a\r\nb" pos stops at 3 against a
    // size of 4, so no lines are returned and the size assertions fail instead of reading part of
    // the text.
    return pos == text.size() ? lines : std::vector<std::string>{};
}

TEST(ParBaseFile, DefaultSetSavesEveryWalkRowAndTheModel) {
    CTempFolder dir;
    CParTypeV set;
    set.SaveToFile(dir / "a.cfg");
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(dir / "a.cfg"));
    const std::vector<int32_t> codes = set.GetWalkCodes();
    // One section line, the 219 walk rows and the two head lines; each row's own text is checked
    // below at index 1 + i.
    ASSERT_EQ(lines.size(), 1 + 219 + 2u);
    EXPECT_EQ(lines.front(), "[SETTING]");
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(lines[1 + i], "P" + std::to_string(codes[i]) + "=" + set.GetValueString(codes[i]));
    EXPECT_EQ(lines[220], "[HEAD]");
    EXPECT_EQ(lines[221], "MODEL=K9R");
    // Spot checks of defaults as saved text; an empty header row still saves as "P65000=".
    for (const char* line :
         {"P65000=", "P0=0", "P1=0.0000", "P2=100.0000", "P51=0.0", "P100=0", "P101=4.0000", "P102=20.0000",
          "P10002=1.0000", "P20001=3", "P20002=-2.0000", "P20004=50.0000"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

    // Values unlike the defaults, which the load must overwrite so that every row ends equal to
    // the saved set's.
    CParTypeV changed;
    changed.SetValue(0, 2, false);
    changed.SetValue(51, 2500, false);
    changed.SetValue(20001, 9, false);
    changed.SetValue(20203, 5, false);
    changed.LoadFromFile(dir / "a.cfg");
    EXPECT_EQ(Rows(changed), Rows(set));
}

TEST(ParBaseFile, WindowsStyleFileLoadsTypeDefaultsFirstAndMissingKeysAsEmpty) {
    CTempFolder dir;
    // The ranges stand before the type choice, which must still be applied first; P20001 is missing.
    WriteBytes(dir / "w.cfg",
               "; written on Windows\r\n[setting]\r\np1 = -500.0000 \r\nP2=\"500.0000\"\r\nP51=0.5\r\n"
               "P10002=2.0000\r\nP0=1\r\n\r\n[Head]\r\nmodel=K9R");
    CParTypeV set;
    // Set before the load so the missing P20001 can be seen to become 0 rather than keep 7.
    set.SetValue(20001, 7, false);
    set.LoadFromFile(dir / "w.cfg");
    struct Case {
        int32_t code, value;
    } cases[] = {{0, 1},         {1, -5000000}, {2, 5000000}, {51, 5000},
                 {10002, 20000}, {20001, 0},    {100, 0},     {101, 0}};
    // Worked values: "p1 = -500.0000 " with its spaces trimmed reads as -5000000, the quoted
    // "500.0000" as 5000000 and P51=0.5 as 5000. Lowercase section and key names still match. P100
    // and P101, absent from the file, read as 0.
    for (const auto& c : cases) EXPECT_EQ(set.GetValue(c.code), c.value) << c.code;
}

TEST(ParBaseFile, ModelMismatchChangesNothing) {
    CTempFolder dir;
    const std::string body = "[SETTING]\r\nP0=1\r\nP51=0.5\r\nP20001=9\r\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"other model", body + "[HEAD]\r\nMODEL=K9U2\r\n"},
        {"case differs", body + "[HEAD]\r\nMODEL=k9r\r\n"},
        {"neither section", "MODEL=K9R\r\n[OTHER]\r\nMODEL=K9R\r\n"},
    };
    // The model value is compared case by case even though section and key names are not, so "k9r"
    // is refused. A MODEL key outside [HEAD] does not count either.
    for (const auto& c : cases) {
        WriteBytes(dir / "m.cfg", c.text);
        CParTypeV set;
        set.SetValue(51, 1234, false);
        const std::vector<std::string> before = Rows(set);
        EXPECT_EQ(ThrownMessage([&] { set.LoadFromFile(dir / "m.cfg"); }),
                  "This parameter file is not match this model.")
            << c.name;
        EXPECT_EQ(Rows(set), before) << c.name;
    }
}

// Saved again on Windows as UTF-16 (Notepad's "Unicode", a PowerShell redirect), a file reads as its text.
TEST(ParBaseFile, FileInUtf16LoadsAsItsText) {
    CTempFolder dir;
    CParTypeV saved;
    saved.SetValue(51, 5000, false);
    saved.SaveToFile(dir / "s.cfg");
    for (const bool bigEndian : {false, true}) {
        // A byte order mark starts the file, then each saved byte is widened to two with a zero
        // byte on the side the order gives: 'P' becomes 'P',0 little-endian and 0,'P' big-endian.
        std::string utf16 = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char c : ReadBytes(dir / "s.cfg"))
            utf16 += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        WriteBytes(dir / "u.cfg", utf16);
        CParTypeV loaded;
        loaded.LoadFromFile(dir / "u.cfg");
        EXPECT_EQ(Rows(loaded), Rows(saved)) << bigEndian;
    }
}

// The model code stands at the end, so a file cut short lacks it: the cause given is what is missing.
TEST(ParBaseFile, FileCutShortOrTooLargeIsSaidSoAndChangesNothing) {
    CTempFolder dir;
    CParTypeV saved;
    saved.SaveToFile(dir / "whole.cfg");
    const std::string whole = ReadBytes(dir / "whole.cfg");
    const std::string noHead = "The parameter file is incomplete: the section [HEAD] is missing.";
    const std::string noModel =
        "The parameter file is incomplete: the key MODEL is missing from the section [HEAD].";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"cut in the settings", whole.substr(0, whole.find("P20100")), noHead},
        {"cut in the head line", whole.substr(0, whole.find("[HEAD]") + 3), noHead},
        {"cut after the head line", whole.substr(0, whole.find("MODEL")), noModel},
        {"model in the wrong section", "[SETTING]\r\nMODEL=K9R\r\nP0=1\r\n", noHead},
        {"a byte beyond the largest file", std::string((1 << 20) - 1 - whole.size(), ';') + "\r\n" + whole,
         "The file is larger than a parameter file can be (at most 1048576 bytes) and was not read."},
    };
    // Sizes traced: the oversized case holds (1<<20) - 1 - size padding bytes, two line-end bytes
    // and the whole file, 1048577 bytes in all. Cutting at "[HEAD]" + 3 leaves "[HE", which is no
    // section, so [HEAD] is reported missing rather than MODEL.
    for (const auto& c : cases) {
        WriteBytes(dir / "c.cfg", c.text);
        CParTypeV set;
        set.SetValue(51, 1234, false);
        const std::vector<std::string> before = Rows(set);
        EXPECT_EQ(ThrownMessage([&] { set.LoadFromFile(dir / "c.cfg"); }), c.message) << c.name;
        // The static ReadFileModelCode reads only the file, yet must give the same cause as a full
        // load.
        EXPECT_EQ(ThrownMessage([&] { CParBase::ReadFileModelCode(dir / "c.cfg"); }), c.message) << c.name;
        EXPECT_EQ(Rows(set), before) << c.name;
    }
    // With one padding byte fewer the file is exactly 1048576 bytes, which must still be read.
    WriteBytes(dir / "c.cfg", std::string((1 << 20) - 2 - whole.size(), ';') + "\r\n" + whole);
    EXPECT_NO_THROW(CParTypeV().LoadFromFile(dir / "c.cfg"));
}

TEST(ParBaseFile, FileThatCannotBeOpenedIsSaidSoAndChangesNothing) {
    CTempFolder dir;
    WriteBytes(dir / "locked.cfg", "[SETTING]\r\nP51=0.5\r\n[HEAD]\r\nMODEL=K9R\r\n");
    std::filesystem::permissions(dir / "locked.cfg", std::filesystem::perms::none);
    // A missing file and a path naming the folder itself must both fail as files that cannot be
    // opened.
    std::vector<std::string> paths = {dir / "missing.cfg", dir.Path()};
    // Permissions do not stop the superuser, so the unreadable case needs an ordinary user.
    if (geteuid() != 0) paths.push_back(dir / "locked.cfg");
    for (const std::string& path : paths) {
        CParTypeV set;
        set.SetValue(51, 1234, false);
        const std::vector<std::string> before = Rows(set);
        const std::string cannotOpen = "Can not open the parameter file.";
        EXPECT_EQ(ThrownMessage([&] { set.LoadFromFile(path); }), cannotOpen) << path;
        // LoadParam, which reads one key, fails with the same text and leaves the set unchanged as
        // well.
        EXPECT_EQ(ThrownMessage([&] { set.LoadParam(path, 51); }), cannotOpen) << path;
        EXPECT_EQ(ThrownMessage([&] { CParBase::ReadFileModelCode(path); }), cannotOpen) << path;
        EXPECT_EQ(Rows(set), before) << path;
    }
    WriteBytes(dir / "head.cfg", "[HEAD]\r\nMODEL=K9U2\r\n");
    // A file holding only [HEAD] is enough for ReadFileModelCode, which needs no [SETTING]
    // section.
    EXPECT_EQ(CParBase::ReadFileModelCode(dir / "head.cfg"), "K9U2");
    WriteBytes(dir / "empty.cfg", "");
    EXPECT_EQ(ThrownMessage([&] { CParBase::ReadFileModelCode(dir / "empty.cfg"); }),
              "The file holds no configuration: it is not a parameter file.");
}

TEST(ParBaseFile, InputsOutOfOrderLoadAsTheFileHoldsThem) {
    CTempFolder dir;
    // P1 above P2 is kept as written: the load neither swaps nor rejects the pair.
    WriteBytes(dir / "r.cfg",
               "[SETTING]\r\nP0=0\r\nP1=10.0000\r\nP2=0.0000\r\nP51=0.5\r\n[HEAD]\r\nMODEL=K9R\r\n");
    CParTypeV set;
    set.LoadFromFile(dir / "r.cfg");
    // 10.0000 reads as 100000, scaled by 10000.
    EXPECT_EQ(set.GetValue(1), 100000);
    EXPECT_EQ(set.GetValue(2), 0);
    EXPECT_EQ(set.GetValue(51), 5000);
}

// A set whose load fails at the damping key, as one whose rules refused a stored value would.
class CRefusingSet : public CParTypeV {
public:
    // Overridden so that an instance the set creates of its own kind is also a CRefusingSet and
    // refuses code 51 too.
    std::unique_ptr<CParBase> CreateInstance() const override { return std::make_unique<CRefusingSet>(); }
    void SetValueFromString(int32_t code, const std::string& text, bool check) override {
        // The file holds P0, P1 and P2 before P51, so the load fails part-way through the rows.
        if (code == 51) throw CPrivateException("refused");
        CParTypeV::SetValueFromString(code, text, check);
    }
};

TEST(ParBaseFile, RefusedLoadChangesNothing) {
    CTempFolder dir;
    WriteBytes(dir / "r.cfg",
               "[SETTING]\r\nP0=1\r\nP1=-5.0000\r\nP2=5.0000\r\nP51=0.5\r\nP10002=0.9700\r\n"
               "[HEAD]\r\nMODEL=K9R\r\n");
    CRefusingSet set;
    // A non-default value that a completed load would have replaced, since the file lacks P20001.
    set.SetValue(20001, 7, false);
    const std::vector<std::string> before = Rows(set);
    EXPECT_EQ(ThrownMessage([&] { set.LoadFromFile(dir / "r.cfg"); }), "refused");
    EXPECT_EQ(Rows(set), before);
}

TEST(ParBaseFile, TextsTheFileWouldTrimOrUnquoteLoadBackAsTheyWere) {
    CTempFolder dir;
    // Texts with leading or trailing blanks or quotes, a lone quote, an inner space and the empty
    // text. Each must come back unchanged through code 62003 of CParTypeR.
    for (const char* text : {" lead", "trail\t", "\"both\"", "'one'", "\" ", "'", "mid dle", ""}) {
        CParTypeR set;
        set.SetValueFromString(62003, text, false);
        set.SaveToFile(dir / "t.cfg");
        CParTypeR loaded;
        loaded.LoadFromFile(dir / "t.cfg");
        EXPECT_EQ(loaded.GetValueString(62003), text);
    }
}

TEST(ParBaseFile, FailedSaveKeepsTheOldFileAndSaysWhereAndWhy) {
    CTempFolder dir;
    const std::string old = "[SETTING]\r\nP0=2\r\n[HEAD]\r\nMODEL=K9R\r\n";
    WriteBytes(dir / "old.cfg", old);
    struct Case {
        const char* name;
        std::string target;
        // File size limit held by CFileSizeLimit for the scope of each case; with RLIM_INFINITY
        // the vanished-folder case fails on its path alone.
        rlim_t sizeLimit;
        const char* reason;
    } cases[] = {
        {"disk full half-way", dir / "old.cfg", 16, "The file would be larger than the system allows."},
        {"vanished folder", dir / "gone/a.cfg", RLIM_INFINITY, "The folder does not exist."},
    };
    CParTypeV set;
    for (const auto& c : cases) {
        CFileSizeLimit limit(c.sizeLimit);
        // The message has one line each for the operation, the target path and the reason, e.g.
        // "Save parameter file failed.\n<dir>/gone/a.cfg\nThe folder does not exist."
        const std::string message = "Save parameter file failed.\n" + c.target + "\n" + c.reason;
        EXPECT_EQ(ThrownMessage([&] { set.SaveToFile(c.target); }), message) << c.name;
        // SaveParam, which rewrites one key, must fail with the same message.
        EXPECT_EQ(ThrownMessage([&] { set.SaveParam(c.target, 51); }), message) << c.name;
    }
    EXPECT_EQ(ReadBytes(dir / "old.cfg"), old);
    // No temporary or partly written file may remain beside the old one.
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"old.cfg"}));
}

// A set whose header row text carries line ends, as texts decoded from a device may.
class CLineEndProbe : public CParTypeV {
public:
    std::string GetValueString(int32_t code) const override {
        // A header row text that, written as it is, would start a second [HEAD] with another
        // model.
        return code == 65000 ? "a\r\n[HEAD]\r\nMODEL=X\n" : CParTypeV::GetValueString(code);
    }
};

TEST(ParBaseFile, LineEndsInValuesCannotShadowTheModel) {
    CTempFolder dir;
    CLineEndProbe set;
    set.SaveToFile(dir / "e.cfg");
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(dir / "e.cfg"));
    ASSERT_GE(lines.size(), 2u);
    // Each CR and each LF becomes one space: "a\r\n[HEAD]\r\nMODEL=X\n" saves as "a  [HEAD]
    // MODEL=X ", so the row stays on one line.
    EXPECT_EQ(lines[1], "P65000=a  [HEAD]  MODEL=X ");
    CParTypeV other;
    // The load succeeds because the only [HEAD] it sees names the right model.
    EXPECT_NO_THROW(other.LoadFromFile(dir / "e.cfg"));
}

TEST(ParBaseFile, SingleKeysReplaceInPlaceAndLoadAlone) {
    CTempFolder dir;
    WriteBytes(dir / "k.cfg", "; keep\r\n[SETTING]\r\nP51=0.5\r\nP0=1\r\n[HEAD]\r\nMODEL=K9R\r\n");
    CParTypeV set;
    set.SetValue(51, 12500, false);
    set.SaveParam(dir / "k.cfg", 51);
    set.SaveParam(dir / "k.cfg", 102);
    // P51 is replaced where it stood, and 12500 prints as 1.2. P102, absent from the file, is
    // added at the end of [SETTING], before [HEAD]. The comment line stays.
    EXPECT_EQ(ReadBytes(dir / "k.cfg"),
              "; keep\r\n[SETTING]\r\nP51=1.2\r\nP0=1\r\nP102=20.0000\r\n[HEAD]\r\nMODEL=K9R\r\n");
    CParTypeV other;
    other.LoadParam(dir / "k.cfg", 0);
    other.LoadParam(dir / "k.cfg", 51);
    EXPECT_EQ(other.GetValue(0), 1);
    // The file's 1.2 reads back as 12000, not the 12500 that was saved.
    EXPECT_EQ(other.GetValue(51), 12000);
    EXPECT_EQ(other.GetValue(1), -10000000);  // the type's default range came with P0
}

}  // namespace
